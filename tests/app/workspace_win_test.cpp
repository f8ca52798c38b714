// The main frame's workspace in this process: named layouts with their store and apply
// order, full screen and back, the companion record's gate, and the window switcher's
// choice and activation.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/mainframe/main_frame.h"
#include "app/mainframe/window_switch_dialog.h"
#include "app/mv_app.h"
#include "dialogs/rename_confirm_dialog.h"
#include "editor/tools/tool.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/controls/status_bar.h"
#include "toolkit/core/skin/skin.h"

namespace {

void Pump(cMainFrame& frame, DWORD ms = 50) {
  const DWORD end = GetTickCount() + ms;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      if (frame.GetHandle() && frame.PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (GetTickCount() < end);
}

void HoldKeys(std::initializer_list<int> keys, bool down) {
  BYTE state[256];
  GetKeyboardState(state);
  for (int key : keys) state[key] = down ? 0x80 : 0;
  SetKeyboardState(state);
}

constexpr const char16_t* kChildClass = u"MvTestWorkspaceChild";
class cChild : public Window::cMDIChildFrame {
 public:
  const char16_t* GetClassName() const override { return kChildClass; }
};

class WorkspaceWin : public ::testing::Test {
 protected:
  void SetUp() override {
    cMainFrame::Seams() = cMainFrame::cSeams{};
    RegisterToolMaker(ToolKind::Select, [] { return std::make_unique<cTool>(); });
    app = std::make_unique<cMvApp>();
    app->GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)), false);
    app->InitSkinAndWindowClasses();
    app->LoadLanguage(false, u"English");
    names.clear();
    cRenameConfirmDialog::Answer() = [this](const cRenameConfirmDialog& dialog, std::u16string& name) {
      asked.push_back(dialog.GetInitialName());
      if (names.empty()) return false;
      name = names.front();
      names.erase(names.begin());
      return true;
    };
  }
  void TearDown() override {
    HoldKeys({VK_CONTROL, VK_SHIFT}, false);
    cRenameConfirmDialog::Answer() = nullptr;
    if (frame) frame->Destroy();
    children.clear();
    frame.reset();
    g_mainFrame = nullptr;
    cMainFrame::Seams() = cMainFrame::cSeams{};
    ClearToolMakers();
    app.reset();
  }
  cMainFrame& Make() {
    frame = std::make_unique<cMainFrame>();
    g_mainFrame = frame.get();
    EXPECT_TRUE(frame->Create(u"Morlaven Pro", false));
    frame->RegisterWorkspaceCommands();
    ShowWindow(frame->GetHandle(), SW_SHOWNORMAL);
    Pump(*frame);
    return *frame;
  }
  cChild* Open(const char16_t* title) {
    static const std::uint32_t atom = Window::cMDIChildFrame::RegisterChildClass(kChildClass, nullptr, nullptr);
    (void)atom;
    children.push_back(std::make_unique<cChild>());
    cChild* child = children.back().get();
    EXPECT_TRUE(child->Create(0, 0, title, cRect(10, 10, 300, 200), &frame->GetClient()));
    Pump(*frame);
    return child;
  }
  void Command(std::uint32_t id) {
    SendMessageW(frame->GetHandle(), WM_COMMAND, id, 0);
    Pump(*frame);
  }
  cProgramSettings& S() { return app->GetSettings(); }

  std::unique_ptr<cMvApp> app;
  std::unique_ptr<cMainFrame> frame;
  std::vector<std::unique_ptr<cChild>> children;
  std::vector<std::u16string> names, asked;
};

}  // namespace

TEST_F(WorkspaceWin, NamedLayoutsStoreApplyAndDelete) {
  cMainFrame& f = Make();
  // A cancelled question makes nothing; an empty name is "Layout".
  Command(ID_WINDOW_NEW_LAYOUT);
  EXPECT_TRUE(S().layouts.empty());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], u"Layout");
  names = {u"", u"Paint", u"Wide"};
  for (int i = 0; i < 3; ++i) Command(ID_WINDOW_NEW_LAYOUT);
  ASSERT_EQ(S().layouts.size(), 3u);
  EXPECT_EQ(std::u16string(S().layouts[0]->name.c_str()), u"Layout");
  EXPECT_EQ(std::u16string(S().layouts[1]->name.c_str()), u"Paint");
  EXPECT_EQ(S().currentLayout, 2);
  for (const auto& layout : S().layouts) EXPECT_TRUE(layout->docks != nullptr);

  // The menu stores the outgoing arrangement first; the manager does not.
  const auto beforeMenu = S().layouts[2]->docks;
  Command(33311 + 1);
  EXPECT_EQ(S().currentLayout, 1);
  EXPECT_NE(S().layouts[2]->docks, beforeMenu);  // stored anew
  const auto beforeManager = S().layouts[1]->docks;
  EXPECT_TRUE(f.ApplyNamedLayoutFromManager(0));
  EXPECT_EQ(S().currentLayout, 0);
  EXPECT_EQ(S().layouts[1]->docks, beforeManager);
  // Beyond the list nothing happens.
  Command(33311 + 9);
  EXPECT_EQ(S().currentLayout, 0);

  // Deleting an earlier entry keeps the same layout current; the current one gives -1.
  EXPECT_TRUE(f.ApplyNamedLayoutFromManager(2));
  f.DeleteNamedLayout(0);
  ASSERT_EQ(S().layouts.size(), 2u);
  EXPECT_EQ(S().currentLayout, 1);
  EXPECT_EQ(std::u16string(S().layouts[1]->name.c_str()), u"Wide");
  f.DeleteNamedLayout(1);
  EXPECT_EQ(S().currentLayout, -1);

  // The default layout from a named one stores it and leaves the index at -1.
  EXPECT_TRUE(f.ApplyNamedLayoutFromManager(0));
  const auto paint = S().layouts[0]->docks;
  Command(ID_WINDOW_DEFAULT_LAYOUT);
  EXPECT_EQ(S().currentLayout, -1);
  EXPECT_NE(S().layouts[0]->docks, paint);
}

TEST_F(WorkspaceWin, FifteenLayoutsAtMostAndTabletModeReadsItsOwnList) {
  cMainFrame& f = Make();
  for (int i = 0; i < 15; ++i) names.push_back(u"L");
  for (int i = 0; i < 15; ++i) Command(ID_WINDOW_NEW_LAYOUT);
  ASSERT_EQ(S().layouts.size(), 15u);
  const std::size_t askedBefore = asked.size();
  names = {u"one more"};
  f.NewLayout();
  EXPECT_EQ(S().layouts.size(), 15u);
  EXPECT_EQ(asked.size(), askedBefore);  // not even asked

  // Desktop layout 4 current, two tablet layouts: tablet mode applies none.
  EXPECT_TRUE(f.ApplyNamedLayout(4, true));
  for (int i = 0; i < 2; ++i) {
    auto layout = std::make_unique<cLayoutSettings>();
    layout->docks = S().layouts[0]->docks;
    S().tabletLayouts.push_back(std::move(layout));
  }
  const std::uint32_t appliesBefore = f.GetLayoutApplyCount();
  Command(ID_WINDOW_MODE_TABLET);
  EXPECT_GT(f.GetLayoutApplyCount(), appliesBefore);
  EXPECT_EQ(S().currentLayout, 4);
  f.StoreBarLayout();
  EXPECT_EQ(S().currentLayout, -1);
  Command(ID_WINDOW_MODE_DESKTOP);
}

TEST_F(WorkspaceWin, FullScreenAndBackRestoresPlacementAndOnlyVisibleBars) {
  cMainFrame& f = Make();
  SetWindowPos(f.GetHandle(), nullptr, 40, 30, 1000, 700, SWP_NOZORDER);
  Pump(f);
  Window::cControlBar* hidden = f.GetBar(ID_VIEW_HISTOGRAM);
  Window::cControlBar* shown = f.GetBar(ID_VIEW_TOOL_EDIT);
  ASSERT_TRUE(hidden && shown);
  f.SetBarVisible(hidden, false);
  f.SetBarVisible(shown, true);
  Pump(f);
  ASSERT_FALSE(IsWindowVisible(hidden->GetHandle()));
  ASSERT_TRUE(IsWindowVisible(shown->GetHandle()));

  // The menu bar as the screen shows it: a point past its last item.
  auto menuBarPixel = [&f]() -> COLORREF {
    SetForegroundWindow(f.GetHandle());
    Pump(f);
    MENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    if (!GetMenuBarInfo(f.GetHandle(), OBJID_MENU, 0, &bar) || bar.rcBar.bottom <= bar.rcBar.top) return CLR_INVALID;
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, bar.rcBar.right - 6, (bar.rcBar.top + bar.rcBar.bottom) / 2);
    ReleaseDC(nullptr, screen);
    return c;
  };
  const COLORREF windowedMenuBar = menuBarPixel();
  ASSERT_NE(windowedMenuBar, CLR_INVALID);

  Command(ID_VIEW_FULLSCREEN);
  EXPECT_TRUE(f.IsFullScreen());
  EXPECT_EQ(GetWindowLongPtrW(f.GetHandle(), GWL_STYLE) & 0x00C50000, 0);
  // The menu bar keeps being drawn at the top of the screen.
  EXPECT_EQ(menuBarPixel(), windowedMenuBar);
  EXPECT_EQ(S().rect, cRect(40, 30, 1040, 730));
  EXPECT_EQ(S().showCmd, SW_SHOWNORMAL);
  EXPECT_FALSE(IsWindowVisible(shown->GetHandle()));
  RECT whole{};
  GetWindowRect(f.GetHandle(), &whole);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(f.GetHandle(), MONITOR_DEFAULTTONEAREST), &monitor);
  EXPECT_EQ(whole.left, monitor.rcMonitor.left);
  EXPECT_EQ(whole.right, monitor.rcMonitor.right);

  Command(ID_VIEW_FULLSCREEN);
  EXPECT_FALSE(f.IsFullScreen());
  GetWindowRect(f.GetHandle(), &whole);
  EXPECT_EQ(cRect(whole.left, whole.top, whole.right, whole.bottom), cRect(40, 30, 1040, 730));
  EXPECT_TRUE(IsWindowVisible(shown->GetHandle()));
  EXPECT_FALSE(IsWindowVisible(hidden->GetHandle()));
}

TEST_F(WorkspaceWin, CopyDataOnlyFromTheCompanion) {
  cMainFrame& f = Make();
  int taken = 0;
  cMainFrame::Seams().copyData = [&](const COPYDATASTRUCT*) {
    ++taken;
    return true;
  };
  std::vector<unsigned char> record(1780, 0);
  COPYDATASTRUCT data{0, DWORD(record.size()), record.data()};
  // This test process is no companion: refused before the record is read.
  cMainFrame::CompanionProgramPath() = u"C:\\nowhere\\Tollivar.exe";
  EXPECT_EQ(SendMessageW(f.GetHandle(), WM_COPYDATA, WPARAM(f.GetHandle()), LPARAM(&data)), 0);
  EXPECT_EQ(taken, 0);
  // The companion's own path is accepted.
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  cMainFrame::CompanionProgramPath() = reinterpret_cast<char16_t*>(self);
  EXPECT_EQ(SendMessageW(f.GetHandle(), WM_COPYDATA, WPARAM(f.GetHandle()), LPARAM(&data)), 1);
  EXPECT_EQ(taken, 1);
  // The frame's own reader: dwData 1 and a short record are not handled.
  data.dwData = 1;
  EXPECT_FALSE(f.OnCopyData(&data));
  data.dwData = 0;
  data.cbData = 1779;
  EXPECT_FALSE(f.OnCopyData(&data));
  cMainFrame::CompanionProgramPath().clear();
}

TEST_F(WorkspaceWin, SwitcherChoosesCyclesActivatesAndCancels) {
  cMainFrame& f = Make();
  cChild* a = Open(u"A");
  cChild* b = Open(u"B");
  cChild* c = Open(u"C");
  ASSERT_EQ(f.GetActiveChild(), c);
  // Ctrl+Tab: the window after the active one in Z order (B).
  HoldKeys({VK_CONTROL}, true);
  f.SwitchWindow();
  Pump(f);
  cWindowSwitchDialog* switcher = f.GetWindowSwitcher();
  ASSERT_NE(switcher, nullptr);
  ASSERT_TRUE(switcher->IsShown());
  Window::cListBox& list = switcher->GetList();
  ASSERT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetItem(list.GetCurrentIndex())->userData, static_cast<void*>(b));
  // Further Tabs move on and wrap.
  f.SwitchWindow();
  EXPECT_EQ(list.GetItem(list.GetCurrentIndex())->userData, static_cast<void*>(a));
  f.SwitchWindow();
  EXPECT_EQ(list.GetItem(list.GetCurrentIndex())->userData, static_cast<void*>(c));
  f.SwitchWindow();
  EXPECT_EQ(list.GetItem(list.GetCurrentIndex())->userData, static_cast<void*>(b));
  // Releasing Ctrl activates the choice.
  HoldKeys({VK_CONTROL}, false);
  SendMessageW(list.GetHandle(), WM_KEYUP, VK_CONTROL, 0xC0000001);
  Pump(f);
  EXPECT_FALSE(switcher->IsShown());
  EXPECT_EQ(f.GetActiveChild(), b);

  // Ctrl+Shift+Tab starts backwards from the active one: the last window.
  HoldKeys({VK_CONTROL, VK_SHIFT}, true);
  f.SwitchWindow();
  Pump(f);
  EXPECT_EQ(list.GetItem(list.GetCurrentIndex())->userData, static_cast<void*>(a));
  HoldKeys({VK_CONTROL, VK_SHIFT}, false);
  // Esc hides it and activates nothing.
  SendMessageW(list.GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
  Pump(f);
  EXPECT_FALSE(switcher->IsShown());
  EXPECT_EQ(f.GetActiveChild(), b);

  // Opened without Ctrl (the list button): the active window stays chosen and a
  // Ctrl release activates nothing.
  f.OnTabMenu();
  Pump(f);
  ASSERT_TRUE(switcher->IsShown());
  EXPECT_EQ(list.GetItem(list.GetCurrentIndex())->userData, static_cast<void*>(b));
  SendMessageW(list.GetHandle(), WM_KEYUP, VK_CONTROL, 0xC0000001);
  Pump(f);
  EXPECT_TRUE(switcher->IsShown());
  SendMessageW(list.GetHandle(), WM_KEYDOWN, VK_TAB, 1);
  SendMessageW(list.GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
  Pump(f);
  EXPECT_FALSE(switcher->IsShown());
  EXPECT_EQ(f.GetActiveChild(), c);  // B, C, A in Z order: one Tab from B
}

// ---------------------------------------------------------------- two processes

#include "app/test_program_win.h"

namespace {

// Starts the folder's copy of the program with "/m" (and "/e" for editing) and the file (no script).
bool StartHandOff(const cScratchFolder& folder, const std::u16string& file, PROCESS_INFORMATION& process,
                  bool edit = false) {
  const std::u16string program = TestProgram::Windows(folder.File("MorlavenProTestHook.exe"));
  std::wstring commandLine = L"\"" + std::wstring(AsWchar(program.c_str())) + L"\" /nosplash /m " +
                             (edit ? L"/e " : L"") + L"\"" + std::wstring(AsWchar(file.c_str())) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  process = {};
  return CreateProcessW(AsWchar(program.c_str()), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.Path().wstring().c_str(), &startup, &process) != FALSE;
}

// Waits for the handle while this thread answers sent messages: the hand-off's DDE
// initiate is a broadcast that every top-level window, this process's too, must answer.
DWORD WaitPumping(HANDLE handle, DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  for (;;) {
    const DWORD now = GetTickCount();
    const DWORD left = now < end ? end - now : 0;
    const DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, left, QS_ALLINPUT);
    if (result != WAIT_OBJECT_0 + 1) return result;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

struct cFound {
  DWORD process = 0;
  HWND main = nullptr;
};
BOOL CALLBACK FindMain(HWND window, LPARAM data) {
  auto* found = reinterpret_cast<cFound*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 63);
  if (process == found->process && std::wstring(name) == L"MorlavenPro" && IsWindowVisible(window)) {
    found->main = window;
    return FALSE;
  }
  return TRUE;
}

// The main window of the process once it shows; null after the time.
HWND WaitForMainWindow(DWORD processId, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    cFound found{processId};
    EnumWindows(FindMain, reinterpret_cast<LPARAM>(&found));
    if (found.main) return found.main;
    WaitPumping(GetCurrentThread(), 100);
  }
  return nullptr;
}

// The captions of the MDI children of a main window (another process's).
std::vector<std::wstring> ChildCaptions(HWND main) {
  std::vector<std::wstring> captions;
  HWND client = FindWindowExW(main, nullptr, L"MDIClient", nullptr);
  for (HWND child = client ? GetWindow(client, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t text[260] = {};
    GetWindowTextW(child, text, 259);
    captions.push_back(text);
  }
  return captions;
}

// How many MDI children of the window class a main window (another process's) has.
int ChildrenOfClass(HWND main, const wchar_t* className) {
  int count = 0;
  HWND client = FindWindowExW(main, nullptr, L"MDIClient", nullptr);
  for (HWND child = client ? GetWindow(client, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[64] = {};
    GetClassNameW(child, name, 63);
    count += _wcsicmp(name, className) == 0;
  }
  return count;
}

}  // namespace

TEST(SingleInstanceWin, HandOffEndsTheSecondStartAFailedOneStartsIt) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "handed.png", 64, 48);
  ASSERT_FALSE(photo.empty());

  // Alone, the second start is a normal instance.
  PROCESS_INFORMATION alone{};
  ASSERT_TRUE(StartHandOff(folder, photo, alone));
  EXPECT_NE(WaitForMainWindow(alone.dwProcessId, 30), nullptr);
  TestProgram::WaitForEnd(alone, 0);

  // A running first instance takes the file over; the second ends.
  PROCESS_INFORMATION first{};
  ASSERT_TRUE(TestProgram::Start(folder, "cancel\n", u"", first));
  HWND main = WaitForMainWindow(first.dwProcessId, 30);
  ASSERT_NE(main, nullptr);
  // The first shows its home page; the handed file opens the viewer beside it.
  std::size_t before = 0;
  for (int i = 0; i < 50 && before == 0; ++i, WaitPumping(GetCurrentThread(), 100)) before = ChildCaptions(main).size();
  PROCESS_INFORMATION second{};
  ASSERT_TRUE(StartHandOff(folder, photo, second));
  EXPECT_EQ(WaitPumping(second.hProcess, 30000), WAIT_OBJECT_0);
  TestProgram::WaitForEnd(second, 0);
  bool shown = false;
  for (int i = 0; i < 50 && !shown; ++i, WaitPumping(GetCurrentThread(), 100))
    shown = ChildCaptions(main).size() == before + 1;
  EXPECT_TRUE(shown);
  EXPECT_EQ(ChildrenOfClass(main, L"MvViewFrame"), 1) << "the handed file is not in the viewer";

  // With "/e" the running instance opens the handed file for editing, not in the viewer.
  const int editors = ChildrenOfClass(main, L"MvSceneFrame");
  PROCESS_INFORMATION editing{};
  ASSERT_TRUE(StartHandOff(folder, photo, editing, true));
  EXPECT_EQ(WaitPumping(editing.hProcess, 30000), WAIT_OBJECT_0);
  TestProgram::WaitForEnd(editing, 0);
  bool edited = false;
  for (int i = 0; i < 50 && !edited; ++i, WaitPumping(GetCurrentThread(), 100))
    edited = ChildrenOfClass(main, L"MvSceneFrame") == editors + 1;
  EXPECT_TRUE(edited) << "the file handed with /e did not open for editing";

  // A file the first instance cannot open: the second starts with it after all.
  PROCESS_INFORMATION third{};
  ASSERT_TRUE(StartHandOff(folder, TestProgram::Windows(folder.File("missing.png")), third));
  EXPECT_NE(WaitForMainWindow(third.dwProcessId, 30), nullptr);
  TestProgram::WaitForEnd(third, 0);
  TestProgram::WaitForEnd(first, 0);
}
