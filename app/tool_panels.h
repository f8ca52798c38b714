#pragma once
// The tool options bar reaches the main window: the frame makes the bar for
// ID_VIEW_TOOL_ATTR, tool switches show the tool's page, document changes refresh
// the pages and the filter menu commands run through the bar.
class cMainFrame;
class cToolAttrBar;

// Before the main window is made: the bar's maker and the panels' hooks.
void InstallToolPanels(cMainFrame& frame);
// After the documents are connected: the tool switch and the document panels' hooks.
void ConnectToolPanels(cMainFrame& frame);
// The bar the frame made; null before the window exists.
cToolAttrBar* GetToolAttrBar();
namespace Container {
class cWideString;
}
// The test build's dump: the bar's kind, sub-tool groups, header and shown pages; timed
// adds what a tool switch and a selection change cost (20 runs each, the tool kept).
void DumpToolPanels(Container::cWideString& log, bool timed);
// The filter menu command of the documents' hooks.
void RunProgramFilterCommand(int index);
// The keyboard focus to the shown filter list (the Filter menu's pages and F9 open it,
// and a keyboard user walks on from there); nothing while it is hidden.
void FocusProgramFilterList();
