#pragma once
// The leaf dialogs reach the main window: the histogram and image information
// panels follow the active document, several files open with a progress
// dialog, and Help > About shows the About dialog.
class cMainFrame;

void InstallLeafDialogs(cMainFrame& frame);
