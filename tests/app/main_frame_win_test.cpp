// The main window in this process: keys posted to it, the command chain and states,
// the bars it creates, its menus, closing and the tablet-mode poll. The tool, the
// documents and the colour dialog are doubles installed through the frame's seams.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/mainframe/core/main_frame_keys.h"
#include "app/mainframe/library_folders.h"
#include "app/mainframe/main_frame.h"
#include "app/mainframe/main_tool_bars.h"
#include "app/mainframe/mv_splash_window.h"
#include "app/mv_app.h"
#include "editor/tools/tool.h"
#include "panels/tool/tool_attr_bar.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/core/skin/skin.h"
#include "app/watchdog_win.h"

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

// Holds (or releases) modifier keys in this thread's key state, as the system's
// accelerator translation reads them.
void HoldKeys(std::initializer_list<int> keys, bool down) {
  BYTE state[256];
  GetKeyboardState(state);
  for (int key : keys) state[key] = down ? 0x80 : 0;
  SetKeyboardState(state);
}

// A window that takes one key in its pre-translation while it is shown: the colour
// dialog's double.
class cKeyTaker : public Window::cWindow {
 public:
  bool PreTranslateMessage(tagMSG* message) override {
    if (message->message == WM_KEYDOWN && message->wParam == key) {
      ++taken;
      return true;
    }
    return false;
  }
  WPARAM key = VK_TAB;
  int taken = 0;
};

// A child frame that records the keys and commands offered to it and takes some.
constexpr const char16_t* kChildClass = u"MvTestMainFrameChild";
class cTestChildFrame : public Window::cMDIChildFrame {
 public:
  const char16_t* GetClassName() const override { return kChildClass; }
  bool PreTranslateMessage(tagMSG* message) override {
    if (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) keys.push_back(int(message->wParam));
    return Window::cMDIChildFrame::PreTranslateMessage(message);
  }
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override {
    offered.push_back(id);
    return std::find(takes.begin(), takes.end(), id) != takes.end();
  }
  void UpdateControlStates(Window::cWindow* target) override {
    if (refreshed) refreshed();
    Window::cMDIChildFrame::UpdateControlStates(target);
  }
  std::vector<int> keys;
  std::vector<std::uint32_t> offered, takes;
  // Told of each refresh of the frame's states that reaches the child.
  std::function<void()> refreshed;
};

class MainFrameWin : public ::testing::Test {
 protected:
  void SetUp() override {
    cMainFrame::Seams() = cMainFrame::cSeams{};
    // The tools the commands below switch to (plain base tools until theirs exist).
    for (ToolKind kind : {ToolKind::Select, ToolKind::Text})
      RegisterToolMaker(kind, [] { return std::make_unique<cTool>(); });
    app = std::make_unique<cMvApp>();
    // The program's resources are this executable's, as in the program.
    app->GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)), false);
    app->InitSkinAndWindowClasses();
    app->LoadLanguage(false, u"English");
    toolKeys.clear();
    cMainFrame::Seams().toolPreTranslate = [this](tagMSG* m) {
      if (m->message == WM_KEYDOWN || m->message == WM_SYSKEYDOWN) toolKeys.push_back(int(m->wParam));
      return false;
    };
  }
  void TearDown() override {
    HoldKeys({VK_CONTROL, VK_SHIFT, VK_MENU}, false);
    if (frame) frame->Destroy();
    children.clear();
    frame.reset();
    cMainFrame::Seams() = cMainFrame::cSeams{};
    ClearToolMakers();
    app.reset();
  }
  cMainFrame& Make() {
    frame = std::make_unique<cMainFrame>();
    g_mainFrame = frame.get();
    EXPECT_TRUE(frame->Create(u"Morlaven Pro", false));
    ShowWindow(frame->GetHandle(), SW_SHOWNORMAL);
    Pump(*frame);
    return *frame;
  }
  cTestChildFrame* Open(cMainFrame& f, std::uint32_t style) {
    static const std::uint32_t atom = Window::cMDIChildFrame::RegisterChildClass(kChildClass, nullptr, nullptr);
    (void)atom;
    children.push_back(std::make_unique<cTestChildFrame>());
    cTestChildFrame* child = children.back().get();
    EXPECT_TRUE(child->Create(style, 0, u"Child", cRect(10, 10, 300, 200), &f.GetClient()));
    Pump(f);
    return child;
  }
  // Registers a recorder for the id in the application's table.
  void Record(std::uint32_t id) {
    app->GetCommands().Register(id, [this](std::uint32_t i, std::uint32_t, Window::cWindow*) {
      commands.push_back(i);
      return true;
    }, [](Window::cControlModifier& m) { return StateEnabled(m); });
  }
  void PostKey(UINT message, WPARAM key) {
    const LPARAM alt = message == WM_SYSKEYDOWN ? 0x20000000 : 0;
    PostMessageW(frame->GetHandle(), message, key, 1 | alt);
    Pump(*frame);
  }

  std::unique_ptr<cMvApp> app;
  std::unique_ptr<cMainFrame> frame;
  std::vector<std::unique_ptr<cTestChildFrame>> children;
  std::vector<int> toolKeys;
  std::vector<std::uint32_t> commands;
};

UINT MenuState(HMENU menu, UINT id) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE;
  if (!GetMenuItemInfoW(menu, id, FALSE, &info)) return 0xFFFFFFFFu;
  return info.fState;
}

}  // namespace

TEST_F(MainFrameWin, KeysReachTheirCommandsInOrder) {
  cMainFrame& f = Make();
  cTestChildFrame* child = Open(f, 0);
  child->takes = {ID_FILE_CLOSE, ID_EDIT_UNDO};
  Record(ID_ONLINE_MANUAL);

  // F1 is the main array's: neither the tool nor the child sees the key.
  PostKey(WM_KEYDOWN, VK_F1);
  EXPECT_EQ(commands, (std::vector<std::uint32_t>{ID_ONLINE_MANUAL}));
  EXPECT_TRUE(toolKeys.empty());
  EXPECT_TRUE(child->keys.empty());
  EXPECT_EQ(child->offered, (std::vector<std::uint32_t>{ID_ONLINE_MANUAL}));  // offered the command first

  // Ctrl+W and Alt+Backspace come from the frame-base array, after the tool, and the
  // active child takes them.
  commands.clear();
  child->offered.clear();
  HoldKeys({VK_CONTROL}, true);
  PostKey(WM_KEYDOWN, 'W');
  HoldKeys({VK_CONTROL}, false);
  HoldKeys({VK_MENU}, true);
  PostKey(WM_SYSKEYDOWN, VK_BACK);
  HoldKeys({VK_MENU}, false);
  EXPECT_EQ(child->offered, (std::vector<std::uint32_t>{ID_FILE_CLOSE, ID_EDIT_UNDO}));
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(toolKeys, (std::vector<int>{'W', VK_BACK}));

  // A visible colour dialog takes Tab before the tool; hidden, it does not.
  cKeyTaker dialog;
  ASSERT_TRUE(dialog.Create(WS_EX_TOOLWINDOW, u"Colour", WS_POPUP, cRect(0, 0, 50, 50), f.GetHandle(), 0, nullptr));
  f.SetColorDialog(&dialog);
  toolKeys.clear();
  PostKey(WM_KEYDOWN, VK_TAB);
  EXPECT_EQ(dialog.taken, 0);
  EXPECT_EQ(toolKeys, (std::vector<int>{VK_TAB}));
  ShowWindow(dialog.GetHandle(), SW_SHOWNA);
  toolKeys.clear();
  PostKey(WM_KEYDOWN, VK_TAB);
  EXPECT_EQ(dialog.taken, 1);
  EXPECT_TRUE(toolKeys.empty());
  f.SetColorDialog(nullptr);
  dialog.Destroy();
}

// The editing array through the system's own translation: Z finds the first entry.
TEST_F(MainFrameWin, EditingArrayTranslatesThroughTheSystem) {
  cMainFrame& f = Make();
  const MainFrameKeys::cAccelArray array = MainFrameKeys::EditingArray();
  std::vector<ACCEL> entries(array.count);
  for (std::size_t i = 0; i < array.count; ++i)
    entries[i] = ACCEL{array.entries[i].flags, array.entries[i].key, array.entries[i].command};
  HACCEL table = CreateAcceleratorTableW(entries.data(), int(entries.size()));
  ASSERT_NE(table, nullptr);
  struct Case {
    int key;
    std::initializer_list<int> held;
    WORD command;
  } cases[] = {{'Z', {}, ID_EDIT_DEFAULTCOLOR},
               {'B', {VK_SHIFT}, 33257},
               {'C', {VK_CONTROL, VK_MENU}, ID_IMAGE_CANVAS_SIZE},
               {VK_OEM_6, {VK_CONTROL, VK_SHIFT}, ID_BRUSH_INCREASE},
               {'T', {VK_CONTROL}, ID_TOOL_TRANSFORM}};
  for (const Case& c : cases) {
    HoldKeys(c.held, true);
    MSG msg{f.GetHandle(), WM_KEYDOWN, WPARAM(c.key), 1, 0, {}};
    // The frame hears the command; a recorder in its own table takes it.
    commands.clear();
    f.GetCommands().Register(c.command, [this](std::uint32_t i, std::uint32_t, Window::cWindow*) {
      commands.push_back(i);
      return true;
    }, nullptr);
    EXPECT_TRUE(TranslateAcceleratorW(f.GetHandle(), table, &msg)) << c.key;
    HoldKeys(c.held, false);
    Pump(f, 10);
    EXPECT_EQ(commands, (std::vector<std::uint32_t>{c.command})) << c.key;
  }
  DestroyAcceleratorTable(table);
}

TEST_F(MainFrameWin, ChainRunsChildFrameThenApplication) {
  cMainFrame& f = Make();
  cTestChildFrame* child = Open(f, 0);
  Record(ID_TOOL_OPTIONS);
  bool frameRan = false;
  f.GetCommands().Register(ID_WINDOW_HELP, [&](std::uint32_t, std::uint32_t, Window::cWindow*) {
    frameRan = true;
    return true;
  }, nullptr);
  const std::uint32_t refreshes = f.GetCommandRefreshCount();
  SendMessageW(f.GetHandle(), WM_COMMAND, ID_TOOL_OPTIONS, 0);
  EXPECT_EQ(child->offered, (std::vector<std::uint32_t>{ID_TOOL_OPTIONS}));
  EXPECT_EQ(commands, (std::vector<std::uint32_t>{ID_TOOL_OPTIONS}));
  SendMessageW(f.GetHandle(), WM_COMMAND, ID_WINDOW_HELP, 0);
  EXPECT_TRUE(frameRan);
  EXPECT_EQ(f.GetCommandRefreshCount(), refreshes + 2);
  // The child that takes a command ends the chain.
  child->takes = {ID_TOOL_OPTIONS};
  commands.clear();
  SendMessageW(f.GetHandle(), WM_COMMAND, ID_TOOL_OPTIONS, 0);
  EXPECT_TRUE(commands.empty());
  // A maximised child is remembered at close.
  cTestChildFrame* big = Open(f, 0);
  SendMessageW(f.GetClient().GetHandle(), WM_MDIMAXIMIZE, WPARAM(big->GetHandle()), 0);
  ASSERT_TRUE(IsZoomed(big->GetHandle()));
  app->GetSettings().mdiMaximize = false;
  SendMessageW(f.GetHandle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(app->GetSettings().mdiMaximize);
}

TEST_F(MainFrameWin, OneRefreshPerHandledCommandAndGreyUntilRegistered) {
  cMainFrame& f = Make();
  const std::uint32_t before = f.GetCommandRefreshCount();
  // Not handled by anybody: no refresh.
  SendMessageW(f.GetHandle(), WM_COMMAND, ID_FILE_OPEN, 0);
  EXPECT_EQ(f.GetCommandRefreshCount(), before);
  Record(ID_FILE_OPEN);
  SendMessageW(f.GetHandle(), WM_COMMAND, ID_FILE_OPEN, 0);
  EXPECT_EQ(f.GetCommandRefreshCount(), before + 1);

  // Items of the File pop-up shown with no window: open is grey until registered.
  app->GetCommands().Unregister(ID_FILE_OPEN);
  HMENU file = f.GetTopLevelSubMenu(MainFrameModel::kFileNone);
  ASSERT_NE(file, nullptr);
  Window::UpdateMenuCommandStates(file, &f);
  EXPECT_TRUE(MenuState(file, ID_FILE_OPEN) & MFS_DISABLED);
  EXPECT_TRUE(MenuState(file, ID_FILE_NEW) & MFS_DISABLED);
  EXPECT_FALSE(MenuState(file, ID_APP_EXIT) & MFS_DISABLED);
  Record(ID_FILE_OPEN);
  Window::UpdateMenuCommandStates(file, &f);
  EXPECT_FALSE(MenuState(file, ID_FILE_OPEN) & MFS_DISABLED);
  // The frame's state row enables the manual only once somebody carries it out.
  HMENU help = f.GetTopLevelSubMenu(MainFrameModel::kHelp);
  Window::UpdateMenuCommandStates(help, &f);
  EXPECT_TRUE(MenuState(help, ID_ONLINE_MANUAL) & MFS_DISABLED);
  Record(ID_ONLINE_MANUAL);
  Window::UpdateMenuCommandStates(help, &f);
  EXPECT_FALSE(MenuState(help, ID_ONLINE_MANUAL) & MFS_DISABLED);
  app->GetCommands().Unregister(ID_ONLINE_MANUAL);

  // Ids from 0xD000 up that nobody answers keep their state.
  HMENU scratch = CreatePopupMenu();
  AppendMenuW(scratch, MF_STRING, 0xD300, L"kept");
  AppendMenuW(scratch, MF_STRING, 0xCFFF, L"greyed");
  Window::UpdateMenuCommandStates(scratch, &f);
  EXPECT_FALSE(MenuState(scratch, 0xD300) & MFS_DISABLED);
  EXPECT_TRUE(MenuState(scratch, 0xCFFF) & MFS_DISABLED);
  DestroyMenu(scratch);

  // A tool command is the frame's: radio-marked once it is the current tool.
  HMENU edit = f.GetTopLevelSubMenu(MainFrameModel::kEdit);
  HMENU tools = nullptr;
  for (int i = 0; i < GetMenuItemCount(edit) && !tools; ++i)
    if (HMENU sub = GetSubMenu(edit, i))
      if (GetMenuState(sub, ID_TOOL_SELECT, MF_BYCOMMAND) != 0xFFFFFFFFu) tools = sub;
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(GetMenuState(tools, ID_TOOL_WARP, MF_BYCOMMAND), 0xFFFFFFFFu);  // not offered
  SendMessageW(f.GetHandle(), WM_COMMAND, ID_TOOL_TEXT, 0);
  EXPECT_EQ(f.GetCurrentToolId(), ID_TOOL_TEXT);
  Window::UpdateMenuCommandStates(tools, &f);
  EXPECT_TRUE(MenuState(tools, ID_TOOL_TEXT) & MFS_CHECKED);
  EXPECT_FALSE(MenuState(tools, ID_TOOL_SELECT) & MFS_CHECKED);

  // Exit closes the window without a refresh.
  const std::uint32_t beforeExit = f.GetCommandRefreshCount();
  SendMessageW(f.GetHandle(), WM_COMMAND, ID_APP_EXIT, 0);
  EXPECT_EQ(f.GetCommandRefreshCount(), beforeExit);
  EXPECT_FALSE(IsWindow(f.GetHandle()));
}

TEST_F(MainFrameWin, CreationMakesTheBarsDockedByDefault) {
  cMainFrame& f = Make();
  struct Found {
    UINT id;
    std::wstring caption;
  };
  std::vector<Found> found;
  EnumChildWindows(
      f.GetHandle(),
      [](HWND window, LPARAM data) {
        wchar_t className[64] = {}, text[128] = {};
        GetClassNameW(window, className, 64);
        if (std::wstring(className) == L"ControlBar" && GetParent(window) == GetAncestor(window, GA_ROOT)) {
          GetWindowTextW(window, text, 128);
          reinterpret_cast<std::vector<Found>*>(data)->push_back({UINT(GetDlgCtrlID(window)), text});
        }
        return TRUE;
      },
      LPARAM(&found));
  struct Expected {
    UINT id;
    const wchar_t* caption;
    std::uint32_t modes;
  } expected[] = {{ID_VIEW_TOOLBAR, L"Main Tools", 63},     {ID_VIEW_TOOL_EDIT, L"Edit Tools", 8},
                  {ID_VIEW_TOOL_ATTR, L"Tool Options", 30}, {ID_VIEW_BATCH_FEATURES, nullptr, 16},
                  {ID_VIEW_HIERARCHY, L"Hierarchy", 14},    {ID_VIEW_THUMBNAIL, L"Thumbnail", 14},
                  {ID_VIEW_HISTOGRAM, L"Histogram", 14},    {ID_VIEW_COLOR, L"Color", 8},
                  {ID_VIEW_ACTION, L"Action List", 8},      {ID_VIEW_STATUS_BAR, L"", 63}};
  ASSERT_EQ(found.size(), std::size(expected));
  for (const Expected& e : expected) {
    Window::cControlBar* bar = f.GetBar(e.id);
    ASSERT_NE(bar, nullptr) << e.id;
    EXPECT_EQ(bar->modes, e.modes) << e.id;
    if (e.caption) {
      wchar_t text[128] = {};
      GetWindowTextW(bar->GetHandle(), text, 128);
      EXPECT_EQ(std::wstring(text), e.caption) << e.id;
    }
  }
  // The right side: thumbnail, histogram, colour, action list and hierarchy in one row.
  Window::cDockBar* right = f.FindDockBar(f.GetBar(ID_VIEW_THUMBNAIL));
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->side, Window::kDockRight);
  std::vector<UINT> order;
  for (Window::cControlBar* bar : right->bars) order.push_back(UINT(GetDlgCtrlID(bar->GetHandle())));
  EXPECT_EQ(order, (std::vector<UINT>{ID_VIEW_THUMBNAIL, ID_VIEW_HISTOGRAM, ID_VIEW_COLOR, ID_VIEW_ACTION,
                                      ID_VIEW_HIERARCHY}));
  EXPECT_EQ(f.FindDockBar(f.GetBar(ID_VIEW_TOOLBAR))->side, Window::kDockTop);
  EXPECT_EQ(f.FindDockBar(f.GetBar(ID_VIEW_STATUS_BAR))->side, Window::kDockBottom);
  for (UINT id : {ID_VIEW_TOOL_EDIT, ID_VIEW_BATCH_FEATURES, ID_VIEW_TOOL_ATTR})
    EXPECT_EQ(f.FindDockBar(f.GetBar(id))->side, Window::kDockLeft) << id;
  // Histogram and action list start hidden; the view workspace loses three bars.
  EXPECT_FALSE(IsWindowVisible(f.GetBar(ID_VIEW_HISTOGRAM)->GetHandle()));
  EXPECT_FALSE(IsWindowVisible(f.GetBar(ID_VIEW_ACTION)->GetHandle()));
  EXPECT_TRUE(IsWindowVisible(f.GetBar(ID_VIEW_THUMBNAIL)->GetHandle()));
  EXPECT_EQ(f.GetBar(ID_VIEW_HISTOGRAM)->visibleModes, 2u);
  EXPECT_EQ(f.GetBar(ID_VIEW_THUMBNAIL)->visibleModes, 10u);
  EXPECT_EQ(f.GetBar(ID_VIEW_TOOL_ATTR)->visibleModes, 26u);
  EXPECT_EQ(f.GetBar(ID_VIEW_ACTION)->visibleModes, 0u);

  // With no child: the decided menu bar (File of position 2, Window, Help) and no
  // main tool bar buttons.
  HMENU bar = GetMenu(f.GetHandle());
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(GetSubMenu(bar, 0), f.GetTopLevelSubMenu(MainFrameModel::kFileNone));
  EXPECT_EQ(GetSubMenu(bar, 1), f.GetTopLevelSubMenu(MainFrameModel::kWindow));
  EXPECT_EQ(GetSubMenu(bar, 2), f.GetTopLevelSubMenu(MainFrameModel::kHelp));
  wchar_t caption[64] = {};
  GetMenuStringW(bar, 0, caption, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(caption), L"&File");
  EXPECT_TRUE(f.GetMainToolBarPlan().empty());
  ASSERT_NE(f.GetMainToolBar(), nullptr);
  EXPECT_EQ(f.GetMainToolBar()->GetToolWindow().Buttons().Count(), 0u);
  wchar_t className[64] = {};
  GetClassNameW(f.GetHandle(), className, 64);
  EXPECT_EQ(std::wstring(className), L"MorlavenPro");
}

// The editing pair is (w, w): its height must not cut the tool options bar short of
// the left dock's bottom, while its width still sets the bar's width.
TEST_F(MainFrameWin, ToolOptionsBarFillsTheLeftDockHeight) {
  cMainFrame::BarMakers()[ID_VIEW_TOOL_ATTR] = [] {
    return std::unique_ptr<Window::cControlBar>(std::make_unique<cToolAttrBar>());
  };
  ToolAttrBarHooks().layoutBlock = [this]() -> cLayoutSettings* { return &app->GetSettings().layout7; };
  struct Restore {
    ~Restore() {
      cMainFrame::BarMakers().erase(ID_VIEW_TOOL_ATTR);
      ToolAttrBarHooks().layoutBlock = nullptr;
    }
  } restore;
  cMainFrame& f = Make();
  auto* bar = dynamic_cast<cToolAttrBar*>(f.GetBar(ID_VIEW_TOOL_ATTR));
  ASSERT_NE(bar, nullptr);
  const cPoint pair = app->GetSettings().layout7.toolAttrWidthForEdit;
  ASSERT_GT(pair.x, 0);
  ASSERT_EQ(pair.x, pair.y);
  bar->SetPageKind(2);
  f.RecalcLayout();
  Pump(f);
  ASSERT_TRUE(IsWindowVisible(bar->GetHandle()));
  Window::cControlBar* status = f.GetBar(ID_VIEW_STATUS_BAR);
  ASSERT_NE(status, nullptr);
  auto inFrame = [&f](HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, f.GetHandle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  const RECT barRect = inFrame(bar->GetHandle()), statusRect = inFrame(status->GetHandle());
  // Only the rows' gap (a splitter at most) lies between the bar and the status bar.
  EXPECT_LE(barRect.bottom, statusRect.top);
  EXPECT_GE(barRect.bottom, statusRect.top - 8) << "bar " << barRect.top << ".." << barRect.bottom;
  EXPECT_GT(barRect.bottom - barRect.top, pair.y + 100);
  RECT client{};
  GetClientRect(bar->GetHandle(), &client);
  EXPECT_EQ(client.right, pair.x);
}

// Shown in the default window, the action list bar takes its short panel (about four
// rows under its caption) and leaves the layers the rest of the right side.
TEST_F(MainFrameWin, ActionListBarLeavesTheLayersRoomOnTheRightSide) {
  cMainFrame& f = Make();
  Window::cControlBar* action = f.GetBar(ID_VIEW_ACTION);
  Window::cControlBar* hierarchy = f.GetBar(ID_VIEW_HIERARCHY);
  ASSERT_NE(action, nullptr);
  ASSERT_NE(hierarchy, nullptr);
  SendMessageW(f.GetHandle(), WM_COMMAND, ID_VIEW_ACTION, 0);
  ASSERT_TRUE(IsWindowVisible(action->GetHandle()));
  ASSERT_TRUE(IsWindowVisible(hierarchy->GetHandle()));
  RECT a = {}, l = {};
  GetWindowRect(action->GetHandle(), &a);
  GetWindowRect(hierarchy->GetHandle(), &l);
  const Skin::cSkin* skin = Skin::GetCurrentSkin();
  const int h = skin && skin->FontHeight > 0 ? skin->FontHeight : 15;
  EXPECT_EQ(a.bottom - a.top, 4 * h + 8 + action->PartsSize().y);
  EXPECT_LE(a.bottom, l.top);
  // The tab and value rows (about 4h under the caption) and several layer rows.
  EXPECT_GE(l.bottom - l.top, 10 * h) << "action " << a.top << ".." << a.bottom << " layers " << l.top << ".."
                                      << l.bottom;
}

TEST_F(MainFrameWin, MenuBarPerChildKindKeepsAMaximisedChildsSystemMenu) {
  cMainFrame& f = Make();
  ChildKind kind = ChildKind::Editing;
  cMainFrame::Seams().childKind = [&](Window::cWindow*) { return kind; };
  auto popupsOf = [&] {
    std::vector<HMENU> popups;
    HMENU bar = GetMenu(f.GetHandle());
    for (int i = 0; i < GetMenuItemCount(bar); ++i)
      if (HMENU p = GetSubMenu(bar, i)) popups.push_back(p);
    return popups;
  };
  auto expect = [&](std::vector<int> positions, HMENU first) {
    std::vector<HMENU> want;
    if (first) want.push_back(first);
    for (int p : positions) want.push_back(f.GetTopLevelSubMenu(p));
    EXPECT_EQ(popupsOf(), want);
  };
  cTestChildFrame* child = Open(f, 0);
  expect({0, 5, 13, 8, 10, 11, 18, 19}, nullptr);
  EXPECT_EQ(f.GetWorkspace(), 8u);
  struct Case {
    ChildKind kind;
    std::vector<int> positions;
    std::uint32_t workspace;
  } cases[] = {{ChildKind::Home, {1, 14, 18, 19}, 1},       {ChildKind::Capture, {1, 14, 18, 19}, 32},
               {ChildKind::View, {0, 6, 16, 9, 18, 19}, 4},  {ChildKind::Browse, {3, 6, 15, 9, 18, 19}, 2},
               {ChildKind::Batch, {4, 7, 17, 12, 18, 19}, 16}, {ChildKind::Other, {}, 2}};
  for (const Case& c : cases) {
    kind = c.kind;
    f.RebuildMenuBar(child);
    expect(c.positions, nullptr);
    // The workspace follows the kind on activation (another kind keeps the last).
    SendMessageW(f.GetClient().GetHandle(), WM_MDIACTIVATE, WPARAM(child->GetHandle()), 0);
  }
  // A maximised child: its system menu stays first, the kind's pop-ups follow.
  kind = ChildKind::Editing;
  child->Destroy();
  Pump(f);
  expect({2, 18, 19}, nullptr);
  cTestChildFrame* maximised = Open(f, WS_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(maximised->GetHandle()));
  f.RebuildMenuBar(maximised);
  HMENU bar = GetMenu(f.GetHandle());
  EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(maximised->GetHandle(), FALSE));
  expect({0, 5, 13, 8, 10, 11, 18, 19}, GetSystemMenu(maximised->GetHandle(), FALSE));
  // The main tool bar follows: the editing buttons, the object groups with the select tool.
  const std::size_t plain = f.GetMainToolBarPlan().size();
  Window::cToolWindow& tools = f.GetMainToolBar()->GetToolWindow();
  EXPECT_EQ(tools.Buttons().Count(), plain);  // the zoom box is one of them
  std::size_t zoomAt = plain;
  for (std::size_t i = 0; i < tools.Buttons().Count(); ++i)
    if (tools.Buttons().At(i)->hostedControl) zoomAt = i;
  EXPECT_EQ(zoomAt, plain - 5);  // gap, the box, in, out, fit, 100%
  ASSERT_NE(f.GetZoomBox(), nullptr);
  EXPECT_TRUE(IsWindowVisible(f.GetZoomBox()->GetHandle()));
  EXPECT_EQ(tools.Buttons().At(0)->command, ID_FILE_NEW);
  SendMessageW(f.GetHandle(), WM_COMMAND, ID_TOOL_SELECT, 0);
  EXPECT_EQ(f.GetMainToolBarPlan().size(), plain + 5);
  EXPECT_EQ(tools.Buttons().Count(), plain + 5);
  ASSERT_NE(tools.Buttons().At(8)->subGroup, nullptr);
  EXPECT_EQ(tools.Buttons().At(8)->subGroup->Count(), 5u);
}

// The client's items of a maximised child: right-justified buttons carrying the
// minimise, restore and close commands, whichever way the client draws them.
std::vector<UINT> MdiButtonsOf(HMENU bar, int* firstAt = nullptr) {
  std::vector<UINT> ids;
  if (firstAt) *firstAt = -1;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_ID;
    if (!GetMenuItemInfoW(bar, UINT(i), TRUE, &item) || !(item.fType & MFT_RIGHTJUSTIFY)) continue;
    if (firstAt && *firstAt < 0) *firstAt = i;
    ids.push_back(item.wID);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST_F(MainFrameWin, MaximisedChildKeepsItsMenuBarButtonsAndTheyWork) {
  cMainFrame& f = Make();
  cMainFrame::Seams().childKind = [](Window::cWindow*) { return ChildKind::Editing; };
  const std::vector<UINT> buttons{SC_MINIMIZE, SC_CLOSE, SC_RESTORE};  // sorted
  HMENU bar = GetMenu(f.GetHandle());
  cTestChildFrame* child = Open(f, WS_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(child->GetHandle()));
  // Activation rebuilt the bar; rebuilding again must not lose or double anything.
  for (int pass = 0; pass < 3; ++pass) {
    int firstButton = -1;
    EXPECT_EQ(MdiButtonsOf(bar, &firstButton), buttons) << pass;
    // System menu, the editing frame's six pop-ups, Window and Help, then the buttons:
    // a pop-up after a right-justified item would be pushed to the right with them.
    EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(child->GetHandle(), FALSE));
    EXPECT_EQ(firstButton, 9) << pass;
    EXPECT_EQ(GetMenuItemCount(bar), 12) << pass;
    f.RebuildMenuBar(child);
    Pump(f);
  }
  // The restore button gives the child back its size; the bar drops the child's items.
  {
    cWatchdog dog("restore by the menu-bar button", 10000);
    SendMessageW(f.GetHandle(), WM_COMMAND, SC_RESTORE, 0);
    Pump(f);
  }
  EXPECT_FALSE(IsZoomed(child->GetHandle()));
  EXPECT_EQ(MdiButtonsOf(bar), std::vector<UINT>{});
  EXPECT_EQ(GetMenuItemCount(bar), 8);
  EXPECT_EQ(GetSubMenu(bar, 0), f.GetTopLevelSubMenu(0));
  // Maximised again, the buttons come back; the close button closes the child.
  SendMessageW(f.GetClient().GetHandle(), WM_MDIMAXIMIZE, WPARAM(child->GetHandle()), 0);
  Pump(f);
  EXPECT_EQ(MdiButtonsOf(bar), buttons);
  EXPECT_EQ(GetMenuItemCount(bar), 12);
  const HWND window = child->GetHandle();
  {
    cWatchdog dog("close by the menu-bar button", 10000);
    SendMessageW(f.GetHandle(), WM_COMMAND, SC_CLOSE, 0);
    Pump(f);
  }
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(MdiButtonsOf(bar), std::vector<UINT>{});
}

// Every way of closing a maximised child ends, and leaves the bar without its items;
// with two children the other one takes over maximised, buttons and all.
TEST_F(MainFrameWin, EveryCloseOfAMaximisedChildEnds) {
  cMainFrame& f = Make();
  cMainFrame::Seams().childKind = [](Window::cWindow*) { return ChildKind::Editing; };
  HMENU bar = GetMenu(f.GetHandle());
  const std::vector<UINT> buttons{SC_MINIMIZE, SC_CLOSE, SC_RESTORE};
  const struct {
    const char* name;
    std::function<void(cTestChildFrame&)> close;
  } ways[] = {
      {"the menu bar's close button", [&](cTestChildFrame&) { SendMessageW(f.GetHandle(), WM_COMMAND, SC_CLOSE, 0); }},
      {"Window > Close", [&](cTestChildFrame&) { SendMessageW(f.GetHandle(), WM_COMMAND, ID_WINDOW_CLOSE, 0); }},
      {"the system command", [&](cTestChildFrame& c) { SendMessageW(c.GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"the client's destroy", [&](cTestChildFrame& c) {
         SendMessageW(f.GetClient().GetHandle(), WM_MDIDESTROY, WPARAM(c.GetHandle()), 0);
       }},
  };
  for (const auto& way : ways) {
    for (int others = 0; others < 2; ++others) {
      cTestChildFrame* first = others ? Open(f, WS_MAXIMIZE) : nullptr;
      cTestChildFrame* child = Open(f, WS_MAXIMIZE);
      ASSERT_TRUE(IsZoomed(child->GetHandle())) << way.name;
      const HWND window = child->GetHandle();
      {
        cWatchdog dog(way.name, 10000);
        way.close(*child);
        Pump(f);
      }
      EXPECT_FALSE(IsWindow(window)) << way.name;
      if (first) {
        // The other child is active and maximised, its items on the bar once.
        EXPECT_TRUE(IsZoomed(first->GetHandle())) << way.name;
        EXPECT_EQ(MdiButtonsOf(bar), buttons) << way.name;
        EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(first->GetHandle(), FALSE)) << way.name;
        EXPECT_EQ(GetMenuItemCount(bar), 12) << way.name;
        cWatchdog dog("closing the last of two", 10000);
        const HWND other = first->GetHandle();
        way.close(*first);
        Pump(f);
        EXPECT_FALSE(IsWindow(other)) << way.name;
      }
      EXPECT_EQ(MdiButtonsOf(bar), std::vector<UINT>{}) << way.name;
      EXPECT_EQ(GetMenuItemCount(bar), 3) << way.name;  // no child: File, Window, Help
    }
  }
}

TEST_F(MainFrameWin, CancelKeepsEverythingAndCloseStoresPlacementAndBars) {
  cMainFrame& f = Make();
  cProgramSettings& s = app->GetSettings();
  s.rect = cRect{1, 2, 3, 4};
  s.showCmd = 7;
  s.mdiMaximize = false;
  int asked = 0;
  cMainFrame::Seams().closeAllDocuments = [&] {
    ++asked;
    return false;
  };
  SendMessageW(f.GetHandle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(IsWindow(f.GetHandle()));
  EXPECT_EQ(s.rect.left, 1);
  EXPECT_EQ(s.rect.bottom, 4);
  EXPECT_EQ(s.showCmd, 7);
  EXPECT_FALSE(s.mdiMaximize);
  EXPECT_EQ(s.layout7.docks, nullptr);

  // A critical end of session agrees without asking; another one asks.
  asked = 0;
  EXPECT_EQ(SendMessageW(f.GetHandle(), WM_QUERYENDSESSION, 0, ENDSESSION_CRITICAL), TRUE);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(SendMessageW(f.GetHandle(), WM_QUERYENDSESSION, 0, 0), FALSE);
  EXPECT_EQ(asked, 1);

  // Hide the thumbnail bar, then close normally.
  MoveWindow(f.GetHandle(), 40, 30, 900, 650, TRUE);
  f.SetBarVisible(f.GetBar(ID_VIEW_THUMBNAIL), false);
  Pump(f);
  cMainFrame::Seams().closeAllDocuments = [&] { return true; };
  int discarded = 0;
  cMainFrame::Seams().discardAllDocuments = [&] { ++discarded; };
  SendMessageW(f.GetHandle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(f.GetHandle()));
  EXPECT_EQ(discarded, 1);
  EXPECT_EQ(s.rect.left, 40);
  EXPECT_EQ(s.rect.top, 30);
  EXPECT_EQ(s.rect.right, 940);
  EXPECT_EQ(s.showCmd, SW_SHOWNORMAL);
  ASSERT_NE(s.layout7.docks, nullptr);

  // The next window brings the bars back as they were left.
  frame.reset();
  cMainFrame& again = Make();
  EXPECT_FALSE(IsWindowVisible(again.GetBar(ID_VIEW_THUMBNAIL)->GetHandle()));
  EXPECT_TRUE(IsWindowVisible(again.GetBar(ID_VIEW_COLOR)->GetHandle()));
  EXPECT_EQ(again.FindDockBar(again.GetBar(ID_VIEW_COLOR))->side, Window::kDockRight);
}

TEST_F(MainFrameWin, FailingFilterTableFailsCreation) {
  cMainFrame::Seams().buildFilterTable = [] { return false; };
  cMainFrame f;
  EXPECT_FALSE(f.Create(u"Morlaven Pro", false));
  EXPECT_EQ(f.GetHandle(), nullptr);
}

TEST_F(MainFrameWin, TabletModeBroadcastsAreDebounced) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\ImmersiveShell", 0,
                            nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD on = 1;
  RegSetValueExW(key, L"TabletMode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
  cMainFrame& f = Make();
  ASSERT_FALSE(MainFrame::IsTabletMode());
  const std::uint32_t applies = f.GetLayoutApplyCount();
  for (int i = 0; i < 3; ++i) {
    SendMessageW(f.GetHandle(), WM_SETTINGCHANGE, 0, LPARAM(L"UserInteractionMode"));
    Pump(f, 60);
  }
  EXPECT_EQ(f.GetTabletPollCount(), 0u);  // still inside 300 ms of the last one
  Pump(f, 700);
  EXPECT_EQ(f.GetTabletPollCount(), 1u);
  EXPECT_EQ(f.GetLayoutApplyCount(), applies + 1);
  EXPECT_TRUE(MainFrame::IsTabletMode());
  // A leading part of a name is not the name.
  SendMessageW(f.GetHandle(), WM_SETTINGCHANGE, 0, LPARAM(L"Convertible"));
  SendMessageW(f.GetHandle(), WM_SETTINGCHANGE, 0, LPARAM(L""));
  SendMessageW(f.GetHandle(), WM_SETTINGCHANGE, 0, LPARAM(L"User"));
  Pump(f, 500);
  EXPECT_TRUE(MainFrame::IsTabletMode());
  EXPECT_EQ(f.GetTabletPollCount(), 1u);
  SendMessageW(f.GetHandle(), WM_SETTINGCHANGE, 0, LPARAM(L"ConvertibleSlateMode"));
  EXPECT_FALSE(MainFrame::IsTabletMode());
  EXPECT_EQ(f.GetLayoutApplyCount(), applies + 2);
  RegDeleteValueW(key, L"TabletMode");
  RegCloseKey(key);
}

TEST_F(MainFrameWin, PickedColoursAndStatusText) {
  cMainFrame& f = Make();
  f.PushRecentPickedColor(0x00123456);
  EXPECT_EQ(f.GetPickedColors()[7], 0u);
  for (std::uint32_t i = 1; i <= 9; ++i) f.PushRecentPickedColor(0xFF000000 | i);
  EXPECT_EQ(f.GetPickedColors()[0], 0xFF000002u);
  EXPECT_EQ(f.GetPickedColors()[7], 0xFF000009u);
  f.SetStatusText(u"Ready");
  EXPECT_EQ(f.GetStatusText().View(), std::u16string_view(u"Ready"));
}

TEST(LibraryFolders, SystemMoveOnAScratchTree) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("mv_library_win_" + std::to_string(GetCurrentProcessId()));
  fs::remove_all(root);
  auto write = [](const fs::path& p, const char* text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  };
  auto read = [](const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const fs::path source = root / "a" / "Library" / "User", target = root / "b" / "Library" / "User";
  write(source / "Brushes" / "soft.mvb", "old");
  write(source / "Gradations" / "sky.mvg", "sky");
  write(source / "fonts" / "x.ttf", "x");  // another case: not a library folder
  write(target / "Brushes" / "soft.mvb", "new");
  const std::size_t failed = MoveLibraryFolders(SystemLibraryFileSystem(), Container::cWideString(source.u16string().c_str()),
                                                Container::cWideString(target.u16string().c_str()));
  EXPECT_EQ(failed, 0u);
  EXPECT_EQ(read(target / "Brushes" / "soft.mvb"), "new");
  EXPECT_EQ(read(target / "Brushes" / "soft (2).mvb"), "old");
  EXPECT_EQ(read(target / "Gradations" / "sky.mvg"), "sky");
  EXPECT_TRUE(fs::exists(source / "fonts" / "x.ttf"));
  fs::remove_all(root);
}

// With the splash flag a picture window stands over the frame until its time is up.
TEST_F(MainFrameWin, SplashShowsOverTheFrame) {
  frame = std::make_unique<cMainFrame>();
  ASSERT_TRUE(frame->Create(u"Morlaven Pro", true));
  struct Find {
    HWND owner;
    HWND found = nullptr;
  } find{frame->GetHandle()};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) {
        auto* f = reinterpret_cast<Find*>(data);
        if (GetWindow(window, GW_OWNER) == f->owner && IsWindowVisible(window)) f->found = window;
        return TRUE;
      },
      LPARAM(&find));
  ASSERT_NE(find.found, nullptr);
  RECT r{};
  GetWindowRect(find.found, &r);
  EXPECT_GT(r.right - r.left, 335);  // room for the version text
  EXPECT_EQ(SplashVersionText().View().substr(0, 5), std::u16string_view(u"ver. "));
}

// Window commands: the arrangements reach the client; closing leaves the home frame.
TEST_F(MainFrameWin, WindowCommandsCloseAllButTheHomeFrame) {
  cMainFrame& f = Make();
  cTestChildFrame* home = Open(f, 0);
  cMainFrame::Seams().childKind = [home](Window::cWindow* w) {
    return w == home ? ChildKind::Home : ChildKind::Editing;
  };
  cTestChildFrame* a = Open(f, 0);
  cTestChildFrame* b = Open(f, 0);
  SendMessageW(f.GetHandle(), WM_COMMAND, ID_WINDOW_TILE_VERT, 0);
  RECT ra{}, rb{};
  GetWindowRect(a->GetHandle(), &ra);
  GetWindowRect(b->GetHandle(), &rb);
  EXPECT_NE(ra.left, rb.left);  // side by side
  // b is active: close all but this leaves b and home.
  SendMessageW(f.GetHandle(), WM_COMMAND, ID_WINDOW_CLOSE_ALL_BUT_THIS, 0);
  Pump(f);
  EXPECT_FALSE(IsWindow(a->GetHandle()));
  EXPECT_TRUE(IsWindow(b->GetHandle()));
  EXPECT_TRUE(IsWindow(home->GetHandle()));
  SendMessageW(f.GetHandle(), WM_COMMAND, ID_WINDOW_CLOSE_ALL, 0);
  Pump(f);
  EXPECT_FALSE(IsWindow(b->GetHandle()));
  EXPECT_TRUE(IsWindow(home->GetHandle()));
  // The home frame ignores the plain close too.
  SendMessageW(f.GetClient().GetHandle(), WM_MDIACTIVATE, WPARAM(home->GetHandle()), 0);
  SendMessageW(f.GetHandle(), WM_COMMAND, ID_WINDOW_CLOSE, 0);
  Pump(f);
  EXPECT_TRUE(IsWindow(home->GetHandle()));
}

// A tool switch rebuilds the main tool bar, shows the tool's options and tells the
// document panels, each of which asks for the command states: the frame refreshes them
// once a switch (after a tool command, the route's refresh), and after the switch.
TEST_F(MainFrameWin, AToolSwitchRefreshesTheCommandStatesOnce) {
  cMainFrame& f = Make();
  // The active child's states are refreshed with the frame's: the tool current then.
  cTestChildFrame* child = Open(f, 0);
  std::vector<std::int32_t> refreshed;
  child->refreshed = [&] { refreshed.push_back(f.GetCurrentToolId()); };
  const std::int32_t order[] = {ID_TOOL_TEXT, ID_TOOL_SELECT, ID_TOOL_TEXT};
  for (std::int32_t id : order) {
    const std::uint32_t before = f.GetCommandRefreshCount();
    refreshed.clear();
    SendMessageW(f.GetHandle(), WM_COMMAND, WPARAM(id), 0);
    EXPECT_EQ(f.GetCurrentToolId(), id);
    EXPECT_EQ(f.GetCommandRefreshCount(), before + 1) << id;
    EXPECT_EQ(refreshed, std::vector<std::int32_t>({id})) << id;
  }
  // A switch outside a command (the pen's eraser end re-selects the tool) refreshes once
  // by itself.
  const std::uint32_t before = f.GetCommandRefreshCount();
  refreshed.clear();
  f.SelectTool(ID_TOOL_SELECT, true);
  EXPECT_EQ(f.GetCommandRefreshCount(), before + 1);
  EXPECT_EQ(refreshed, std::vector<std::int32_t>({ID_TOOL_SELECT}));
  child->refreshed = nullptr;
}
