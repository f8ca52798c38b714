#pragma once
// The object, shape, fill and stroke, font and paragraph pages reach the program's
// tools and the main frame's apply operations.
class cMainFrame;

// Before the main window is made: the pages' makers and their hooks.
void InstallShapePages(cMainFrame& frame);
