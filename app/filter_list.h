#pragma once
// The filter list in the program (app/filter_list_win.cpp).
class cMainFrame;

// Before the main window is made: the filter table's builder, the filter tool, the
// list panel's maker on the attribute bar's filter page and the menu's entries.
void InstallFilterList(cMainFrame& frame);
// After the documents are connected: the document hooks and the filter list page.
void ConnectFilterList(cMainFrame& frame);
// Before the main window goes: the panel's worker stopped, the panel destroyed.
void CloseFilterList();
namespace Container {
class cWideString;
}
// The test build's dump: the list's current filter, its preview state and runs, and
// what the stroke work picture holds in the shown area against the edited object.
void DumpFilterList(Container::cWideString& log);
