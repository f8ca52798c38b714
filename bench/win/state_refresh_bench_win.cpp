// One command-state refresh of a tool bar beside the walk it replaced, in the toolkit test
// executable's bench mode (win64 under Wine; a disabled test, so the test runs never time
// anything):
//
//   wine build/win64/tests/test_toolkit.exe --gtest_also_run_disabled_tests
//        --gtest_filter='StateRefreshBench.*'
//
// A 1280 x 800 frame: a tool bar of 120 command buttons on top and eight panel bars on
// the sides, each with two panels (dialogs) of 18 controls and one nested panel of 8,
// about 370 windows as in the program's main window. Each panel answers the states of
// its own ten commands. Timed, the best of five rounds of 20 passes each:
// - the refresh as it is (cToolWindow::UpdateCommandUI: each window's children read
//   once per pass),
// - the walk per command (the same states asked one command at a time outside a pass,
//   which reads every bar's windows again for each command, as the refresh did before),
// - the floor: reading each window's children and visibility once, nothing asked.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "foundation/application.h"
#include "toolkit/test_skin_win.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/frame_wnd.h"

namespace {

constexpr int kRounds = 5;
constexpr int kPasses = 20;
constexpr int kButtons = 120;
constexpr int kBars = 8;
constexpr int kPanelsPerBar = 2;
constexpr int kControlsPerPanel = 18;
constexpr std::int32_t kFirstCommand = 40000;

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// A panel answering its ten commands: enabled, every other one checked.
class cBenchPanel : public Window::cDialog {
 public:
  bool OnUpdateControl(Window::cControlModifier* modifier) override {
    if (modifier->id < first || modifier->id >= first + 10) return cDialog::OnUpdateControl(modifier);
    modifier->Enable(true);
    modifier->Check((modifier->id & 1) != 0);
    return true;
  }
  std::int32_t first = 0;
};

// Nothing to paint: the walks are what is measured.
class cQuietWindow : public Window::cWindow {
 public:
  bool OnPaint() override {
    PAINTSTRUCT paint;
    BeginPaint(m_handle, &paint);
    EndPaint(m_handle, &paint);
    return true;
  }
};

int CountWindows(HWND parent) {
  int count = 0;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    count += 1 + CountWindows(child);
  return count;
}

// Reads every window's children and visibility once, as one pass at least has to.
int ReadOnce(HWND parent) {
  int visible = 0;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child)) visible += 1 + ReadOnce(child);
  return visible;
}

}  // namespace

TEST(StateRefreshBench, DISABLED_ToolBarRefreshBesideTheWalkPerCommand) {
  static Application::cWinApp app;
  TestSkin::cTestSkin skin;
  Window::InitWindowToolkit(app, &skin, nullptr, 133);
  Window::cControlBar::RegisterClass();
  Window::cToolWindow::RegisterClass();

  Window::cFrameWnd frame;
  ASSERT_TRUE(frame.Create(0, u"Frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 1280, 800), nullptr, 0,
                           nullptr));
  std::vector<std::unique_ptr<Window::cControlBar>> bars;
  std::vector<std::unique_ptr<cBenchPanel>> panels;
  std::vector<std::unique_ptr<cQuietWindow>> controls;
  auto addControls = [&](Window::cWindow& parent, int count) {
    for (int i = 0; i < count; ++i) {
      auto control = std::make_unique<cQuietWindow>();
      control->Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(4, 4 + 10 * i, 120, 12 + 10 * i), parent.GetHandle(),
                      std::uintptr_t(1000 + i), nullptr);
      controls.push_back(std::move(control));
    }
  };
  auto addPanel = [&](Window::cWindow& parent, cRect rect, int count) -> cBenchPanel& {
    auto panel = std::make_unique<cBenchPanel>();
    panel->first = kFirstCommand + std::int32_t(panels.size()) * 10;
    panel->CreateFromTemplate(0, u"", WS_CHILD | WS_VISIBLE, rect, &parent, -1);
    addControls(*panel, count);
    panels.push_back(std::move(panel));
    return *panels.back();
  };

  auto toolBar = std::make_unique<Window::cControlBar>();
  toolBar->floatingRect = cRect(0, 0, 1200, 40);
  ASSERT_TRUE(toolBar->Create(0, u"Tools", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, cRect(0, 0, 1200, 40),
                              frame.GetHandle(), 100, nullptr));
  frame.DockBarInnermost(toolBar.get(), Window::kDockTop, false);
  Window::cToolWindow buttons;
  ASSERT_TRUE(buttons.Create(toolBar.get(), u"Tools", WS_VISIBLE, nullptr, nullptr, &frame));
  for (int i = 0; i < kButtons; ++i) buttons.AddButton(kFirstCommand + i, 0);

  for (int b = 0; b < kBars; ++b) {
    auto bar = std::make_unique<Window::cControlBar>();
    bar->floatingRect = cRect(0, 0, 240, 600);
    ASSERT_TRUE(bar->Create(0, u"Panels", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, cRect(0, 0, 240, 600),
                            frame.GetHandle(), 101 + std::uint32_t(b), nullptr));
    if (b == 0 || b == kBars / 2)
      frame.DockBarInnermost(bar.get(), b == 0 ? Window::kDockLeft : Window::kDockRight, false);
    else
      frame.DockBarAt(bar.get(), frame.GetRows().size() - 1, bars.back().get(), false);
    for (int p = 0; p < kPanelsPerBar; ++p) {
      cBenchPanel& panel = addPanel(*bar, cRect(0, 20 + 200 * p, 240, 210 + 200 * p), kControlsPerPanel);
      if (p == 0) addPanel(panel, cRect(130, 0, 240, 90), 8);
    }
    bars.push_back(std::move(bar));
  }
  frame.RecalcLayout();
  UpdateWindow(frame.GetHandle());
  Pump();
  const int windows = CountWindows(frame.GetHandle());

  double refresh = 1e9, perCommand = 1e9, floor = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    double start = Now();
    for (int pass = 0; pass < kPasses; ++pass) buttons.UpdateCommandUI(&frame);
    refresh = std::min(refresh, (Now() - start) / kPasses);

    start = Now();
    for (int pass = 0; pass < kPasses; ++pass) {
      Window::cToolWindowModifier modifier(&buttons);
      for (int i = 0; i < kButtons; ++i) {
        modifier.id = kFirstCommand + i;
        frame.OnUpdateControl(&modifier);
      }
    }
    perCommand = std::min(perCommand, (Now() - start) / kPasses);

    start = Now();
    volatile int sink = 0;
    for (int pass = 0; pass < kPasses; ++pass) sink = sink + ReadOnce(frame.GetHandle());
    floor = std::min(floor, (Now() - start) / kPasses);
  }
  // Both roads leave the buttons alike: the panels' commands enabled, every odd one checked.
  for (int i = 0; i < kButtons; ++i) {
    const Window::cToolButton* button = buttons.Buttons().FindCommand(kFirstCommand + i);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsDisabled());
    EXPECT_EQ((button->state & Window::kToolButtonChecked) != 0, (i & 1) != 0) << i;
  }
  std::printf("windows %d, buttons %d; ms per pass, best of %d rounds of %d:\n", windows, kButtons, kRounds, kPasses);
  std::printf("  refresh (children read once a pass)   %8.3f\n", refresh);
  std::printf("  walk per command (as before)           %8.3f\n", perCommand);
  std::printf("  floor (every window read once)         %8.3f\n", floor);
  buttons.Destroy();
  frame.Destroy();
  Pump();
}
