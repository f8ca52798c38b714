#pragma once
// The one-time move of the user library folders (core/library_move.h) over the real
// file system: from "<application data>\Library\User" to "<documents>\<key>\Library\User".
#include "app/mainframe/core/library_move.h"

// The file system operations of the move, through the system's calls.
cLibraryFileSystem SystemLibraryFileSystem();
// The move for this user; nothing when both places are the same (portable mode).
void MoveUserLibraryFolders();
