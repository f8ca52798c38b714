#pragma once
// The user's own folders as the program starts, browses and saves in them.
#include "foundation/wide_string.h"

// The folder of the shell's number (CSIDL_DESKTOP, CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL,
// CSIDL_MYPICTURES or any other) as the shell names it; false, `out` unchanged, when the
// shell has none. The test build answers Desktop, Documents and Pictures from the folder
// "TestHome" beside its program file instead, made when first asked for: Wine maps the
// user's folders to the host's home, whose files would change what a test road sees.
bool UserShellFolder(int csidl, Container::cWideString& out);
