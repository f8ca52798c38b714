#pragma once
// The history panel in the main window's action list bar: it fills the bar, shows
// the active document's undo and redo entries and follows the active document.
class cMainFrame;
class cActionListDialog;

void InstallHistoryPanel(cMainFrame& frame);
// The panel once it is in the bar; null before (or when the bar could not be made).
cActionListDialog* GetHistoryPanel();
