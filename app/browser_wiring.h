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
