#pragma once
// The picture viewer in the program (app/view_frame_wiring_win.cpp).

// Before start-up plans what to open: the view frame's maker and its document and
// opening hooks (so a file argument without "/e" is shown in the viewer), and the
// frame's hooks into the bars, tools and status readouts.
void InstallViewFrame();

namespace Container {
class cWideString;
}
// The test build: the answer of the last opening in the viewer, and a line with the
// view frame's file, size, picture objects, folder place and history.
void NoteViewOpen(bool opened);
void DumpViewFrame(Container::cWideString& log);

// The test build's clock of the interface thread's time in each document panel hook
// (microseconds, summed until the view frame's dump writes and clears them).
enum PanelHookClock { kClockTool, kClockFilterIcons, kClockToolPages, kClockLayers, kClockComposite,
                      kClockInformation, kClockBind, kClockCount };
long long& PanelHookMicros(PanelHookClock clock);
