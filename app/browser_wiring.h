#pragma once
// The file operations of the shell file lists (delete, rename, new folder, paste, verbs,
// context menus, drag and drop) are installed once at start-up for every list.
void InstallShellFileOperations();
