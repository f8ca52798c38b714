#pragma once
// The file operations of the shell file lists (delete, rename, new folder, paste, verbs,
// context menus, drag and drop) are installed once at start-up for every list.
void InstallShellFileOperations();

// The image browser: the browse frame's maker and the docked browse panel in the tool
// attribute bar (before the main window is made), then the browser's reach into the
// program and the program's seams it fills (once the window exists).
class cMainFrame;
void InstallBrowser(cMainFrame& frame);
void ConnectBrowser(cMainFrame& frame);

#ifdef MV_TEST_HOOK
#include <string>

#include "foundation/wide_string.h"
// Test build: the item of the path becomes the only selected and the current item of the
// clip panel's list or the docked browse list (the latter browsed to its folder when no
// list shows it), and that list takes the keyboard focus; false when no list shows it.
bool FocusBrowsedItem(const std::u16string& path);
// Test build: the focused list's item and the batch list's files, one line each.
void DumpBrowser(Container::cWideString& log);
// Drops the file on the folder's row of the docked browse tree; false when the row
// cannot be found.
bool DropOnBrowseTree(const std::u16string& folder, const std::u16string& file);
// Drops the path on the batch list's drop target; false without a batch list.
bool DropOnBatchList(const std::u16string& path);
#endif
