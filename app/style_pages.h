#pragma once
// The layer-style pages and the fill tools' pages reach the program: their
// rows of the tool panel's page table, the frame's style changes, the tool colours.
class cMainFrame;

// Before the main window is made.
void InstallStylePages(cMainFrame& frame);
