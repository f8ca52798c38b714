#pragma once
// The picture viewer in the program (app/view_frame_wiring_win.cpp).
#include <chrono>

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
// (microseconds, summed until the view frame's dump writes and clears them), and in the
// parts of a tool switch (summed until the switch trace writes and clears them; the
// command states' clock counts every refresh of the frame's states).
enum PanelHookClock { kClockTool, kClockFilterIcons, kClockToolPages, kClockLayers, kClockComposite,
                      kClockInformation, kClockBind, kClockSwitch, kClockSwitchToolBar, kClockSwitchCommands,
                      kClockSwitchPage, kClockCount };
long long& PanelHookMicros(PanelHookClock clock);

// Adds the time of its scope to its clock (the test build only).
class cHookClock {
 public:
  explicit cHookClock(PanelHookClock clock) : m_clock(clock) {}
  ~cHookClock() {
#ifdef MV_TEST_HOOK
    PanelHookMicros(m_clock) +=
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start).count();
#endif
  }

 private:
  PanelHookClock m_clock;
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
