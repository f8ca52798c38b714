#pragma once
// The filter dialogs reach the program: their makers in the filter table's registry
// and the attribute panel in the filter list (before the main window, which builds
// the table), and the settings commands' hooks (icons, the layer preview setting,
// the documents folder).
class cMainFrame;

void InstallFilterDialogs(cMainFrame& frame);

namespace Container {
class cWideString;
}

// The test build: types count values from..to into a number row of the filter
// dialog on show, one every 16 ms, timing the UI thread's handling of each change
// (the row write and the preview request), then asks the list panel for as many
// previews alone at the same pace; the dump writes the last run's times.
void RunFilterDrag(int row, int from, int to, int count);
void DumpFilterDrag(Container::cWideString& log);
// The test build: a mouse drag in a control of the filter dialog on show (the curves
// control, a level slider), count moves one every 16 ms, timing the UI thread's
// handling of each move (the control's edit, its back buffer, the preview request).
void RunControlDrag(int id, int count);
void DumpControlDrag(Container::cWideString& log);
