// Tool switches by real clicks in the program's test build (win64 under Wine; a disabled
// test, so the test runs never time anything):
//
//   wine build/win64/tests/test_app.exe --gtest_also_run_disabled_tests
//        --gtest_filter='ToolSwitchBench.*'
//
// Ours: the program with a 1200 x 800 JPEG open for editing, its script's `switchtrace 40`
// (clicks on the edit tool bar's brush and select buttons by turns, each timed from the
// press to the end of the last messages that painted), in three runs; the log's parts of
// a switch (the frame's part, the main tool bar's rebuild, the command states, the
// options bar's page switch) and its sent messages (all, active-child queries, to the
// shared tool tip), medians of each run's switches. Each run is followed by one of
// `switchtrace 40 bare`, the same clicks with no hooks installed: under Wine a hook makes
// every message sent a server call, which the user's program does not pay. Beside it, in the same run: the
// system's own tool bar with tips refilled with the same two sets of buttons by turns and
// drawn, the floor of any tool bar rebuild.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainframe/core/frame_model.h"
#include "app/test_program_win.h"
#include "bench/win/message_profile_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using MessageProfile::Now;

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The words after a line's head, as numbers where they are numbers.
std::vector<double> Numbers(const std::string& line) {
  std::istringstream words(line);
  std::vector<double> out;
  for (std::string word; words >> word;) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (end && *end == 0 && end != word.c_str()) out.push_back(value);
  }
  return out;
}

// The system's tool bar refilled with the main tool bar's buttons for the tool, as the
// frame's rebuild does: every button removed, the plan's buttons added, laid out, drawn.
double SystemRefill(HWND bar, std::int32_t tool) {
  const std::vector<MainFrameModel::cToolButtonPlan> plan =
      MainFrameModel::MainToolBarFor(ChildKind::Editing, tool, false);
  const double start = Now();
  while (SendMessageW(bar, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(bar, TB_DELETEBUTTON, 0, 0);
  std::vector<TBBUTTON> buttons;
  for (const MainFrameModel::cToolButtonPlan& p : plan) {
    TBBUTTON b{};
    b.iBitmap = I_IMAGENONE;
    b.idCommand = p.zoomBox ? 0 : std::max(0, p.command);
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = BYTE(p.command <= 0 || p.zoomBox ? BTNS_SEP : p.group.empty() ? BTNS_BUTTON : BTNS_DROPDOWN);
    buttons.push_back(b);
  }
  SendMessageW(bar, TB_ADDBUTTONSW, WPARAM(buttons.size()), LPARAM(buttons.data()));
  SendMessageW(bar, TB_AUTOSIZE, 0, 0);
  RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return Now() - start;
}

TEST(ToolSwitchBench, DISABLED_ClicksBesideTheSystemsToolBarRefill) {
  for (int run = 0; run < 6; ++run) {
    const bool bare = run % 2 == 1;
    cScratchFolder folder;
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 1200, 800);
    ASSERT_FALSE(jpeg.empty());
    PROCESS_INFORMATION process;
    ASSERT_TRUE(TestProgram::Start(folder, bare ? "idle\npump\nwait 500\nswitchtrace 40 bare\nquit\n"
                                                : "idle\npump\nwait 500\nswitchtrace 40\nquit\n",
                                   jpeg, process));
    TestProgram::WaitForEnd(process);
    const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
    const std::vector<std::string> ms = ScreenCheck::LinesStarting(log, "switchtrace-ms");
    const std::vector<std::string> parts = ScreenCheck::LinesStarting(log, "switchtrace-parts-us");
    const std::vector<std::string> sent = ScreenCheck::LinesStarting(log, "switchtrace-sent");
    ASSERT_TRUE(ms.size() == 1 && parts.size() == 1 && sent.size() == 1) << "run " << run;
    const std::vector<double> clicks = Numbers(ms[0]);
    ASSERT_FALSE(clicks.empty());
    const auto [low, high] = std::minmax_element(clicks.begin(), clicks.end());
    const std::vector<double> p = Numbers(parts[0]), s = Numbers(sent[0]);
    ASSERT_EQ(p.size(), 4u);
    ASSERT_EQ(s.size(), 3u);
    if (bare) {
      std::printf("run %d, no hooks: click switch median %.0f ms (%.0f-%.0f) of %zu; parts (medians, ms): frame %.1f, "
                  "main tool bar %.1f, command states %.1f, options page %.1f\n",
                  run / 2, Median(clicks), *low, *high, clicks.size(), p[0] / 1000, p[1] / 1000, p[2] / 1000,
                  p[3] / 1000);
      continue;
    }
    std::printf("run %d: click switch median %.0f ms (%.0f-%.0f) of %zu; parts (medians, ms): frame %.1f, main tool "
                "bar %.1f, command states %.1f, options page %.1f; sent a switch: %.0f, active child %.0f, tip %.0f\n",
                run / 2, Median(clicks), *low, *high, clicks.size(), p[0] / 1000, p[1] / 1000, p[2] / 1000, p[3] / 1000,
                s[0], s[1], s[2]);
  }

  // The system's own tool bar with tips, the same buttons refilled by turns.
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  HWND owner = CreateWindowExW(0, L"STATIC", L"bar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1200, 200, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT, 0, 0,
                             1200, 40, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(bar);
  SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  std::vector<double> system;
  for (int i = 0; i < 40; ++i) {
    system.push_back(SystemRefill(bar, i % 2 ? ID_TOOL_SELECT : ID_TOOL_BRUSH));
    Pump();
  }
  DestroyWindow(owner);
  std::printf("the system's tool bar refilled with the same buttons: median %.2f ms (%.2f-%.2f)\n", Median(system),
              *std::min_element(system.begin(), system.end()), *std::max_element(system.begin(), system.end()));
}

}  // namespace
