#pragma once
// The browser's picture operations behind the progress dialog: one file per timer tick,
// the path shown before its file runs, the bar moved after it, and Cancel stopping the
// run between two files.
#include "browser/picture_operations.h"

namespace Window {
class cWindow;
}

// Runs every file of the run unless cancelled; true when it ran to its end.
bool RunFilesWithProgress(Window::cWindow* owner, BrowseOperations::cFileRun& run);
