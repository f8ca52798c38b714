// The display-language switch of the main window, in the program test executable's bench
// mode (win64 under Wine; a disabled test, so the test runs never time anything):
//
//   wine build/win64/tests/test_app.exe --gtest_also_run_disabled_tests
//        --gtest_filter='LanguageSwitchBench.*'
//
// Ours: the language command (Korean, then English, five times each) from the command to
// the end of the switch: the menus rebuilt from the template with the language's texts,
// every window's texts, the bar, the tool bar and the layout, as `GetLastLanguageSwitchMs`
// gives it. Beside it, in the same run: the system loading the same menu template into a
// window of the same size and drawing its bar (LoadMenuW, SetMenu, DrawMenuBar), the floor
// of any menu rebuild.
//
// The same in the program (its test build, MorlavenProTestHook.exe): a 4000 x 3000 JPEG
// open for editing, eight switches, each from the posted command to the end of the
// repaint that follows (the log's clock lines), beside the same system menu load.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/app_commands.h"
#include "app/mainframe/main_frame.h"
#include "app/mainframe/main_tool_bars.h"
#include "app/mv_app.h"
#include "app/test_program_win.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"

namespace {

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

constexpr UINT kEnglish = 32800, kKorean = 32801;  // the language list: built-in English, then Korean

// The system's own load of menu template 100 into a window of the size, with its bar drawn;
// the milliseconds of each of ten rounds.
std::vector<double> SystemMenuLoads(const RECT& size) {
  HWND plain = CreateWindowExW(0, L"STATIC", L"menu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, size.left, size.top,
                               size.right - size.left, size.bottom - size.top, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  std::vector<double> system;
  for (int round = 0; round < 10; ++round) {
    const double start = Now();
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(100));
    HMENU old = GetMenu(plain);
    SetMenu(plain, menu);
    DrawMenuBar(plain);
    UpdateWindow(plain);
    system.push_back(Now() - start);
    if (old) DestroyMenu(old);
    Pump();
  }
  DestroyWindow(plain);
  std::sort(system.begin(), system.end());
  return system;
}

TEST(LanguageSwitchBench, DISABLED_SwitchBesideTheSystemsMenuLoad) {
  cMainFrame::Seams() = cMainFrame::cSeams{};
  cMainFrame::FrameFactories() = cMainFrame::cFrameFactories{};
  cMainFrame::DocumentPanels() = cMainFrame::cDocumentPanels{};
  AppCommandSeams() = cAppCommandSeams{};
  auto app = std::make_unique<cMvApp>();
  app->GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)), false);
  app->SetProductKeyName(u"MorlavenPro");
  app->InitSkinAndWindowClasses();
  app->LoadLanguage(false, u"English");
  app->GetSettings().mdiMaximize = false;
  auto frame = std::make_unique<cMainFrame>();
  g_mainFrame = frame.get();
  InstallToolBars(*frame);
  ASSERT_TRUE(frame->Create(u"Morlaven Pro", false));
  app->SetMainWindow(frame.get());
  ShowWindow(frame->GetHandle(), SW_SHOWNORMAL);
  frame->ConnectDocuments();
  InstallAppCommands(*app, *frame);
  ConnectToolBars(*frame);
  frame->AddNewVersionMenu();
  UpdateWindow(frame->GetHandle());
  Pump();

  std::vector<double> ours;
  for (int round = 0; round < 5; ++round)
    for (UINT command : {kKorean, kEnglish}) {
      const double start = Now();
      SendMessageW(frame->GetHandle(), WM_COMMAND, command, 0);
      const double whole = Now() - start;
      ours.push_back(double(frame->GetLastLanguageSwitchMs()));
      std::printf("  %s: switch %u ms, command %.1f ms\n", command == kKorean ? "Korean" : "English",
                  unsigned(frame->GetLastLanguageSwitchMs()), whole);
      Pump();
    }

  // The system's own menu load of the same template, in a window of the frame's size.
  RECT size{};
  GetWindowRect(frame->GetHandle(), &size);
  const std::vector<double> system = SystemMenuLoads(size);
  std::sort(ours.begin(), ours.end());
  std::printf("language switch: ours median %.0f ms (%.0f-%.0f); the system's menu load and bar %.1f ms median "
              "(%.1f-%.1f)\n",
              ours[ours.size() / 2], ours.front(), ours.back(), system[system.size() / 2], system.front(),
              system.back());

  app->DiscardAllDocuments();
  Pump();
  frame->DisconnectDocuments();
  frame->Destroy();
  Pump();
  frame.reset();
  g_mainFrame = nullptr;
  app->SetMainWindow(nullptr);
  cMainFrame::Seams() = cMainFrame::cSeams{};
  cMainFrame::FrameFactories() = cMainFrame::cFrameFactories{};
  cMainFrame::DocumentPanels() = cMainFrame::cDocumentPanels{};
  cMainFrame::BarMakers().erase(ID_VIEW_TOOL_EDIT);
  cMainFrame::ToolPanels().promoteToolButton = nullptr;
  AppCommandSeams() = cAppCommandSeams{};
  app.reset();
}

TEST(LanguageSwitchBench, DISABLED_SwitchInTheProgramWithAPhotoOpen) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg", 4000, 3000);
  ASSERT_FALSE(jpeg.empty());
  std::string script = "idle\nwait 1000\nidle\n";
  for (int round = 0; round < 4; ++round)
    for (UINT command : {kKorean, kEnglish})
      script += "clock\npost " + std::to_string(command) + "\nidle\nclock\n";
  script += "quit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, jpeg, process));
  ASSERT_TRUE(TestProgram::WaitForEnd(process));
  const std::vector<TestProgram::cClock> clocks =
      TestProgram::Clocks(ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder))));
  ASSERT_EQ(clocks.size(), 16u);
  std::vector<double> ours;
  for (std::size_t i = 0; i + 1 < clocks.size(); i += 2) {
    ours.push_back(double(clocks[i + 1].ms - clocks[i].ms));
    std::printf("  %s: %d ms\n", i / 2 % 2 ? "English" : "Korean", clocks[i + 1].ms - clocks[i].ms);
  }
  std::sort(ours.begin(), ours.end());
  const std::vector<double> system = SystemMenuLoads(RECT{0, 0, 1092, 674});
  std::printf("language switch with a photo open: ours median %.0f ms (%.0f-%.0f); the system's menu load and bar "
              "%.1f ms median (%.1f-%.1f)\n",
              (ours[3] + ours[4]) / 2, ours.front(), ours.back(), system[system.size() / 2], system.front(),
              system.back());
}

}  // namespace
