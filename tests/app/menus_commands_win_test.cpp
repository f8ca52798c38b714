// The main window's live menus, the application's commands, the zoom box and the edit
// tool bar, in this process: the menus read back through GetMenuItemInfoW, the
// commands sent as a user's clicks are, the outside services through their seams.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/acquisition_wiring.h"
#include "app/app_commands.h"
#include "app/mainframe/main_frame.h"
#include "app/mainframe/navigation_dialog.h"
#include "app/mainframe/main_tool_bars.h"
#include "app/mv_app.h"
#include "dialogs/fake_wia_device.h"
#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/scene_frame.h"
#include "editor/view/scene_view.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/controls/tool_window.h"

namespace {

void Pump(DWORD ms = 50) {
  const DWORD end = GetTickCount() + ms;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      if (g_mainFrame && g_mainFrame->GetHandle() && g_mainFrame->PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (GetTickCount() < end);
}

class cStateRecorder : public Window::cControlModifier {
 public:
  void Enable(bool on) override { enabled = on; }
  void Check(bool on) override { checked = on; }
  bool enabled = true, checked = false;
};

struct cItem {
  UINT id = 0;
  HMENU sub = nullptr;
  UINT state = 0;
  std::u16string text;
};

cItem ItemAt(HMENU menu, int position) {
  cItem item;
  wchar_t buffer[300] = {};
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STATE | MIIM_STRING;
  info.dwTypeData = buffer;
  info.cch = 299;
  if (!GetMenuItemInfoW(menu, UINT(position), TRUE, &info)) return item;
  item.id = info.wID;
  item.sub = info.hSubMenu;
  item.state = info.fState;
  item.text = reinterpret_cast<const char16_t*>(buffer);
  return item;
}

std::vector<cItem> Items(HMENU menu) {
  std::vector<cItem> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) items.push_back(ItemAt(menu, i));
  return items;
}

// The commands of the language menu's English and Korean items (0 when missing).
struct cLanguageCommands {
  UINT english = 0, korean = 0;
};
cLanguageCommands LanguageCommands(HMENU languageMenu) {
  cLanguageCommands commands;
  for (const cItem& item : Items(languageMenu)) {
    if (item.text == u"ENGLISH") commands.english = item.id;
    if (item.text == u"\uD55C\uAD6D\uC5B4") commands.korean = item.id;
  }
  return commands;
}

// The pop-up holding the command (depth first) and the item.
HMENU Holder(HMENU menu, UINT id, cItem* found = nullptr) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const cItem item = ItemAt(menu, i);
    if (item.sub) {
      if (HMENU h = Holder(item.sub, id, found)) return h;
    } else if (item.id == id) {
      if (found) *found = item;
      return menu;
    }
  }
  return nullptr;
}

// A menu as text, depth first: each item's type, command or pop-up and caption; the
// one recent-file pop-up as a mark of its own.
std::u16string Dump(HMENU menu, HMENU recent, int depth = 0) {
  std::u16string text;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t buffer[300] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
    info.dwTypeData = buffer;
    info.cch = 299;
    if (!GetMenuItemInfoW(menu, UINT(i), TRUE, &info)) continue;
    text += std::u16string(std::size_t(depth) * 2, u' ') + Utf8ToUtf16(std::to_string(info.fType)) + u" " +
            (info.hSubMenu ? (info.hSubMenu == recent ? u"recent" : u"popup") : Utf8ToUtf16(std::to_string(info.wID))) +
            u" " + reinterpret_cast<const char16_t*>(buffer) + u"\n";
    if (info.hSubMenu) text += Dump(info.hSubMenu, recent, depth + 1);
  }
  return text;
}

// Runs once the next modal window shows: the callback gets the window.
std::function<void(HWND)> g_onDialog;
void CALLBACK WatchForDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND main = g_mainFrame ? g_mainFrame->GetHandle() : nullptr;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w) || GetWindow(w, GW_OWNER) != main || w == main) continue;
    wchar_t name[32] = {};
    GetClassNameW(w, name, 32);
    if (std::wstring(name) != L"#32770") continue;
    KillTimer(nullptr, timer);
    auto act = std::move(g_onDialog);
    g_onDialog = nullptr;
    if (act) act(w);
    return;
  }
}
void OnNextDialog(std::function<void(HWND)> act) {
  g_onDialog = std::move(act);
  SetTimer(nullptr, 0, 50, WatchForDialog);
}

// A 24-bit BMP page of the size in memory ("BM" header first), as a scanner hands it over.
std::vector<std::uint8_t> PackedPage(int width, int height) {
  const int stride = (width * 3 + 3) & ~3;
  const std::size_t head = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  std::vector<std::uint8_t> page(head + std::size_t(stride * height), 0x80);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfSize = DWORD(page.size());
  file.bfOffBits = DWORD(head);
  memcpy(page.data(), &file, sizeof file);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(page.data() + sizeof file);
  *header = {};
  header->biSize = sizeof *header;
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = 24;
  return page;
}

// What the system does to the frame while a hook is set on this thread: its layouts
// (WM_NCCALCSIZE) and the bar's pop-ups opened.
struct cFrameWatch {
  HWND frame = nullptr;
  int layouts = 0;
  std::vector<HMENU> opened;
};
cFrameWatch g_watch;

LRESULT CALLBACK WatchFrame(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->hwnd == g_watch.frame) {
    if (sent->message == WM_NCCALCSIZE) ++g_watch.layouts;
    if (sent->message == WM_INITMENUPOPUP) g_watch.opened.push_back(HMENU(sent->wParam));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The screen rectangles of the frame's bar items as the system laid them out last.
std::vector<RECT> BarItemRects(HWND frame) {
  std::vector<RECT> rects;
  HMENU bar = GetMenu(frame);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    RECT r{};
    GetMenuItemRect(frame, bar, UINT(i), &r);
    rects.push_back(r);
  }
  return rects;
}

std::string Text(const std::vector<RECT>& rects) {
  std::string text;
  for (const RECT& r : rects)
    text += std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
            std::to_string(r.bottom) + " ";
  return text;
}

// The bitmaps of the frame's bar items (a maximised child's system menu and buttons).
std::vector<HBITMAP> BarItemBitmaps(HWND frame) {
  std::vector<HBITMAP> bitmaps;
  HMENU bar = GetMenu(frame);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_BITMAP;
    GetMenuItemInfoW(bar, UINT(i), TRUE, &item);
    bitmaps.push_back(item.hbmpItem);
  }
  return bitmaps;
}

// The client area's place on the screen.
RECT ClientOnScreen(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

class MenusCommandsWin : public ::testing::Test {
 protected:
  void SetUp() override {
    cMainFrame::Seams() = cMainFrame::cSeams{};
    cMainFrame::FrameFactories() = cMainFrame::cFrameFactories{};
    cMainFrame::DocumentPanels() = cMainFrame::cDocumentPanels{};
    AppCommandSeams() = cAppCommandSeams{};
    app = std::make_unique<cMvApp>();
    app->GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)), false);
    app->SetProductKeyName(u"MorlavenPro");
    app->InitSkinAndWindowClasses();
    app->LoadLanguage(false, u"English");
    app->GetSettings().mdiMaximize = false;
    frame = std::make_unique<cMainFrame>();
    g_mainFrame = frame.get();
    InstallToolBars(*frame);
    ASSERT_TRUE(frame->Create(u"Morlaven Pro", false));
    app->SetMainWindow(frame.get());
    ShowWindow(frame->GetHandle(), SW_SHOWNORMAL);
    frame->ConnectDocuments();
    InstallAppCommands(*app, *frame);
    ConnectToolBars(*frame);
    Pump();
  }
  void TearDown() override {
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
    EditBarPaletteFactory() = nullptr;
    AppCommandSeams() = cAppCommandSeams{};
    app.reset();
  }
  void Command(UINT id) {
    SendMessageW(frame->GetHandle(), WM_COMMAND, id, 0);
    Pump();
  }
  bool Enabled(UINT id) {
    cStateRecorder state;
    state.id = std::int32_t(id);
    frame->OnUpdateControl(&state);
    return state.enabled;
  }
  cMvDoc* Document(std::size_t i) { return app->GetDocuments().GetDocument(i); }

  std::unique_ptr<cMvApp> app;
  std::unique_ptr<cMainFrame> frame;
};

}  // namespace

TEST_F(MenusCommandsWin, RecentFilesNumberedNineWithKeysThenWithout) {
  HMENU recent = frame->GetRecentFileMenu();
  ASSERT_NE(recent, nullptr);
  // Empty: one grey-able placeholder with the "recent file" text.
  ASSERT_EQ(GetMenuItemCount(recent), 1);
  EXPECT_EQ(ItemAt(recent, 0).id, UINT(ID_FILE_MRU_FILES));
  EXPECT_EQ(ItemAt(recent, 0).text, u"Recent File");
  // Every File pop-up of the template opens the one recent-file pop-up.
  for (int position : {0, 1, 2, 3}) {
    int opening = 0;
    for (const cItem& item : Items(frame->GetTopLevelSubMenu(position))) opening += item.sub == recent;
    EXPECT_EQ(opening, 1) << position;
  }
  for (int i = 12; i >= 1; --i) app->GetRecentFiles().Add((u"C:\\pictures\\" + std::u16string(1, char16_t(u'a' + i - 1)) + u".jpg").c_str());
  frame->RefillRecentFileMenu();
  const std::vector<cItem> items = Items(recent);
  ASSERT_EQ(items.size(), 12u);
  const char16_t* prefixes[] = {u"&1 ", u"&2 ", u"&3 ", u"&4 ", u"&5 ", u"&6 ", u"&7 ", u"&8 ", u"&9 ", u"10 ", u"11 ", u"12 "};
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(items[i].id, 0xD100u + i);
    EXPECT_EQ(items[i].text.substr(0, 3), prefixes[i]) << i;
  }
  EXPECT_EQ(items[0].text, u"&1 C:\\pictures\\a.jpg");
  // The documents' hook refills it.
  app->GetRecentFiles().Clear();
  app->GetDocuments().Hooks().recentFilesChanged();
  EXPECT_EQ(GetMenuItemCount(recent), 1);
}

TEST_F(MenusCommandsWin, LanguageSwitchesKeepOneRecentAndOneNewVersionPopUp) {
  frame->AddNewVersionMenu();
  frame->AddNewVersionMenu();
  HMENU recent = frame->GetRecentFileMenu();
  const bool system = app->GetSettings().useSystemDisplayLanguage;
  for (int pass = 0; pass < 2; ++pass) Command(32799);
  EXPECT_EQ(app->GetSettings().useSystemDisplayLanguage, system);  // the system language, on and off
  EXPECT_EQ(frame->GetRecentFileMenu(), recent);
  int opening = 0;
  for (int position = 0; position < 20; ++position)
    for (const cItem& item : Items(frame->GetTopLevelSubMenu(position))) opening += item.sub == recent;
  EXPECT_EQ(opening, 4);  // one in each File pop-up
  // The bar (no child: File, Window, Help) shows the notice once, after Help.
  int notices = 0;
  const std::vector<cItem> bar = Items(frame->GetMenuBar());
  for (const cItem& item : bar) notices += item.text == u"New version available";
  EXPECT_EQ(notices, 1);
  ASSERT_FALSE(bar.empty());
  EXPECT_EQ(bar.back().text, u"New version available");
  cItem updates;
  EXPECT_NE(Holder(bar.back().sub, ID_HELP_UPDATES, &updates), nullptr);
  EXPECT_EQ(updates.text, u"Check for &Updates...");
  // The language list: the system language, a separator, then the languages.
  const std::vector<cItem> languages = Items(frame->GetLanguageMenu());
  ASSERT_GE(languages.size(), 4u);
  EXPECT_EQ(languages[0].id, 32799u);
  EXPECT_EQ(languages[2].id, 32800u);
  // Choosing a listed language stores it and takes it.
  Command(languages[2].id);
  EXPECT_FALSE(app->GetSettings().useSystemDisplayLanguage);
  EXPECT_EQ(std::u16string(app->GetSettings().displayLanguageFileName.c_str()), languages[2].text);
  cStateRecorder state;
  state.id = std::int32_t(languages[2].id);
  frame->OnUpdateControl(&state);
  EXPECT_TRUE(state.checked);
  // What the switch took (the speed is traced, not asserted).
  std::printf("language switch: %u ms\n", unsigned(frame->GetLastLanguageSwitchMs()));
}

TEST_F(MenusCommandsWin, ALanguageSwitchSetsTheMenusTextsInPlaceAsAFreshLoadWould) {
  // Every kind of item: the announcement, recent files, stored layouts, a picture open
  // (the editing bar, the window list).
  frame->AddNewVersionMenu();
  app->GetRecentFiles().Add(u"C:\\pictures\\b.jpg");
  app->GetRecentFiles().Add(u"C:\\pictures\\a.jpg");
  frame->RefillRecentFileMenu();
  for (const char16_t* name : {u"Mine", u""}) {
    app->GetSettings().layouts.push_back(std::make_unique<cLayoutSettings>());
    app->GetSettings().layouts.back()->name.Assign(name);
  }
  frame->BuildLayoutMenu();
  app->GetSettings().newSize = cPoint{40, 30};
  app->NewEmptyPicture();
  Pump();
  HMENU recent = frame->GetRecentFileMenu();
  auto popups = [&] {
    std::vector<HMENU> handles;
    for (int i = 0; frame->GetTopLevelSubMenu(i); ++i) handles.push_back(frame->GetTopLevelSubMenu(i));
    for (const cItem& item : Items(frame->GetMenuBar())) handles.push_back(item.sub);
    return handles;
  };
  auto whole = [&] {
    std::u16string text = u"bar\n" + Dump(frame->GetMenuBar(), recent);
    text += u"languages\n" + Dump(frame->GetLanguageMenu(), recent);
    for (int i = 0; frame->GetTopLevelSubMenu(i); ++i)
      text += u"template\n" + Dump(frame->GetTopLevelSubMenu(i), recent);
    return text;
  };
  const std::u16string english = whole();
  const std::vector<HMENU> before = popups();
  ASSERT_GT(before.size(), 20u);
  const auto [englishCommand, koreanCommand] = LanguageCommands(frame->GetLanguageMenu());
  ASSERT_NE(englishCommand, 0u);
  ASSERT_NE(koreanCommand, 0u);
  Command(koreanCommand);
  const std::u16string korean = whole();
  // The Korean word for "file" on the bar.
  EXPECT_NE(korean.find(u"\uD30C\uC77C"), std::u16string::npos);
  EXPECT_NE(korean, english);
  // The same pop-ups: their texts were set where they are.
  EXPECT_EQ(popups(), before);
  // What the menus and the bar would show loaded and built afresh in this language.
  frame->BuildMenus();
  frame->RebuildMenuBar(frame->GetActiveChildWindow());
  Pump();
  EXPECT_EQ(korean, whole());
  // And back: the English of the start.
  const std::vector<HMENU> fresh = popups();
  Command(englishCommand);
  EXPECT_EQ(whole(), english);
  EXPECT_EQ(popups(), fresh);
}

// A switch whose bar keeps its height draws the bar again where it is: the frame is not
// laid out again (no WM_NCCALCSIZE), the client area stays, and the items sit where the
// system lays them out for a fresh bar, where a click opens them. A bar that wraps to
// another row moves the client area as a fresh layout would. Both with a picture open
// alone and maximised (its system menu and buttons on the bar, the system's own bitmaps
// still).
TEST_F(MenusCommandsWin, ALanguageSwitchLaysTheBarOutAsTheSystemWouldAndTheFrameOnlyWhenTheBarsHeightChanges) {
  app->GetSettings().newSize = cPoint{40, 30};
  app->NewEmptyPicture();
  Pump();
  const auto [englishCommand, koreanCommand] = LanguageCommands(frame->GetLanguageMenu());
  ASSERT_NE(koreanCommand, 0u);
  HWND handle = frame->GetHandle();
  g_watch = cFrameWatch{};
  g_watch.frame = handle;
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchFrame, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  // The items after a switch, against those of the frame laid out again with the same texts.
  auto freshRects = [&] {
    DrawMenuBar(handle);
    UpdateWindow(handle);
    Pump();
    return BarItemRects(handle);
  };
  for (const bool maximised : {false, true}) {
    SCOPED_TRACE(maximised ? "maximised" : "alone");
    if (maximised) {
      SendMessageW(frame->GetClient().GetHandle(), WM_MDIMAXIMIZE, WPARAM(frame->GetActiveChildWindow()->GetHandle()), 0);
      Pump();
    }
    const std::vector<HBITMAP> bitmaps = BarItemBitmaps(handle);
    if (maximised) EXPECT_NE(std::count(bitmaps.begin(), bitmaps.end(), HBMMENU_MBAR_CLOSE), 0);
    for (const UINT command : {koreanCommand, englishCommand, koreanCommand, englishCommand}) {
      const RECT client = ClientOnScreen(handle);
      g_watch.layouts = 0;
      Command(command);
      EXPECT_EQ(g_watch.layouts, 0) << "the frame was laid out again for a bar of the same height";
      // The child's buttons are the system's own again once the bar is drawn.
      EXPECT_EQ(BarItemBitmaps(handle), bitmaps);
      const RECT clientAfter = ClientOnScreen(handle);
      EXPECT_TRUE(EqualRect(&client, &clientAfter));
      const std::vector<RECT> switched = BarItemRects(handle);
      EXPECT_EQ(Text(switched), Text(freshRects())) << command;
      HMENU bar = GetMenu(handle);
      for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        const POINT middle{(switched[i].left + switched[i].right) / 2, (switched[i].top + switched[i].bottom) / 2};
        EXPECT_EQ(MenuItemFromPoint(handle, bar, middle), i);
      }
    }
  }

  // The last pop-up on the bar opens for a click on it, in Korean.
  Command(koreanCommand);
  HMENU bar = GetMenu(handle);
  int last = GetMenuItemCount(bar) - 1;
  while (last >= 0 && !GetSubMenu(bar, last)) --last;
  ASSERT_GE(last, 1);
  RECT item{};
  GetMenuItemRect(handle, bar, UINT(last), &item);
  SetForegroundWindow(handle);
  Pump();
  g_watch.opened.clear();
  // The menu loop handles timers: the menu is closed once it is open.
  const UINT_PTR closer = SetTimer(nullptr, 0, 400, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
  INPUT clicks[3] = {};
  for (INPUT& input : clicks) {
    input.type = INPUT_MOUSE;
    input.mi.dx = LONG(((item.left + item.right) / 2) * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy = LONG(((item.top + item.bottom) / 2) * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  }
  clicks[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
  clicks[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
  SendInput(3, clicks, sizeof(INPUT));
  Pump(800);
  KillTimer(nullptr, closer);
  ASSERT_FALSE(g_watch.opened.empty());
  EXPECT_EQ(g_watch.opened.front(), GetSubMenu(bar, last));

  // A frame as wide as the wider bar's row less half the difference: one language's bar
  // takes a row, the other's two. The client area moves by the bar's new height.
  SendMessageW(frame->GetClient().GetHandle(), WM_MDIRESTORE, WPARAM(frame->GetActiveChildWindow()->GetHandle()), 0);
  Pump();
  auto rowWidth = [&] {
    const std::vector<RECT> rects = BarItemRects(handle);
    return rects.back().right - rects.front().left;
  };
  const LONG korean = rowWidth();
  Command(englishCommand);
  const LONG english = rowWidth();
  ASSERT_NE(korean, english);
  RECT window{};
  GetWindowRect(handle, &window);
  const RECT client = ClientOnScreen(handle);
  const LONG edges = (window.right - window.left) - (client.right - client.left);
  MoveWindow(handle, window.left, window.top, (korean + english) / 2 + edges, window.bottom - window.top, TRUE);
  Pump();
  for (const UINT command : {koreanCommand, englishCommand}) {
    MENUBARINFO before{};
    before.cbSize = sizeof before;
    GetMenuBarInfo(handle, OBJID_MENU, 0, &before);
    const RECT clientBefore = ClientOnScreen(handle);
    g_watch.layouts = 0;
    Command(command);
    EXPECT_GT(g_watch.layouts, 0);
    const RECT clientAfter = ClientOnScreen(handle);
    const std::vector<RECT> switched = BarItemRects(handle);
    EXPECT_NE(clientAfter.top, clientBefore.top);
    EXPECT_EQ(Text(switched), Text(freshRects()));
    EXPECT_EQ(ClientOnScreen(handle).top, clientAfter.top);
  }
  UnhookWindowsHookEx(hook);
  g_watch = cFrameWatch{};
}

// A switch keeps the navigation strip's and the main tool bar's buttons (the same items,
// re-measured with their new labels); what they show and where is what a rebuild in the
// new language gives.
TEST_F(MenusCommandsWin, ALanguageSwitchKeepsTheStripsAndMainBarsButtonsAsARebuildWouldMeasureThem) {
  app->GetSettings().newSize = cPoint{40, 30};
  app->NewEmptyPicture();
  Pump();
  cNavigationDialog* strip = frame->GetNavigationStrip();
  ASSERT_NE(strip, nullptr);
  Window::cToolWindow& buttons = strip->GetButtons();
  ASSERT_NE(buttons.GetHandle(), nullptr);
  ASSERT_NE(frame->GetMainToolBar(), nullptr);
  Window::cToolWindow& mainTools = frame->GetMainToolBar()->GetToolWindow();
  auto items = [](const Window::cToolWindow& tools) {
    std::vector<const Window::cToolButton*> all;
    for (std::size_t i = 0; i < tools.Buttons().Count(); ++i) all.push_back(tools.Buttons().At(i));
    return all;
  };
  struct cLook {
    std::vector<std::int32_t> widths;
    std::vector<LONG> window;  // left, top, right, bottom
    std::int32_t inset = 0;
    bool operator==(const cLook&) const = default;
  };
  auto look = [&] {
    cLook l;
    for (const Window::cToolButton* button : items(buttons)) l.widths.push_back(button->size.x);
    RECT r{};
    GetWindowRect(buttons.GetHandle(), &r);
    l.window = {r.left, r.top, r.right, r.bottom};
    l.inset = strip->GetTabs().rightInset;
    return l;
  };
  std::vector<const Window::cToolButton*> stripBefore = items(buttons);
  const std::vector<const Window::cToolButton*> mainBefore = items(mainTools);
  ASSERT_EQ(stripBefore.size(), cNavigationDialog::ButtonsFor(ChildKind::Editing).size());
  ASSERT_TRUE(GetWindowLongPtrW(buttons.GetHandle(), GWL_STYLE) & Window::kToolShowTexts) << "labels not shown";
  const cLook english = look();
  const auto [englishCommand, koreanCommand] = LanguageCommands(frame->GetLanguageMenu());
  ASSERT_NE(koreanCommand, 0u);
  ASSERT_NE(englishCommand, 0u);
  for (UINT command : {koreanCommand, englishCommand}) {
    Command(command);
    EXPECT_EQ(items(buttons), stripBefore) << command;
    EXPECT_EQ(items(mainTools), mainBefore) << command;
    const cLook kept = look();
    if (command == koreanCommand) {
      EXPECT_NE(kept.widths, english.widths) << "the labels were not measured again";
    }
    // The strip built afresh in this language.
    strip->RebuildButtons(ChildKind::Editing);
    EXPECT_EQ(kept, look()) << command;
    EXPECT_EQ(items(buttons).size(), stripBefore.size());
    // The rebuild made new items: the next switch keeps these.
    stripBefore = items(buttons);
  }
  EXPECT_EQ(look(), english);
}

TEST_F(MenusCommandsWin, StatusTextLayoutsAndBlendMarks) {
  // The highlighted item's description; a pop-up clears it; a closed menu restores.
  SendMessageW(frame->GetHandle(), WM_MENUSELECT, MAKEWPARAM(ID_FILE_SAVE, 0), LPARAM(frame->GetTopLevelSubMenu(0)));
  EXPECT_EQ(std::u16string(frame->GetStatusText().c_str()), u"Save the image.");
  SendMessageW(frame->GetHandle(), WM_MENUSELECT, MAKEWPARAM(3, MF_POPUP), LPARAM(frame->GetTopLevelSubMenu(0)));
  EXPECT_EQ(std::u16string(frame->GetStatusText().c_str()), u"");
  SendMessageW(frame->GetHandle(), WM_MENUSELECT, MAKEWPARAM(0xD105, 0), LPARAM(frame->GetTopLevelSubMenu(0)));
  EXPECT_EQ(std::u16string(frame->GetStatusText().c_str()), u"Open the document.");
  // Fifteen stored layouts, the third without a name.
  auto& layouts = app->GetSettings().layouts;
  for (int j = 0; j < 15; ++j) {
    layouts.push_back(std::make_unique<cLayoutSettings>());
    if (j != 2) layouts.back()->name.Assign((u"Mine " + std::u16string(1, char16_t(u'A' + j))).c_str());
  }
  frame->BuildLayoutMenu();
  frame->BuildLayoutMenu();  // again: nothing doubles
  HMENU menu = Holder(frame->GetTopLevelSubMenu(18), ID_WINDOW_NEW_LAYOUT);
  ASSERT_NE(menu, nullptr);
  std::vector<UINT> ids;
  int defaultAt = -1, firstAt = -1;
  const std::vector<cItem> items = Items(menu);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].id == UINT(ID_WINDOW_DEFAULT_LAYOUT)) defaultAt = int(i);
    if (items[i].id >= 33311 && items[i].id <= 33326) {
      if (firstAt < 0) firstAt = int(i);
      ids.push_back(items[i].id);
    }
  }
  ASSERT_EQ(ids.size(), 15u);
  for (UINT j = 0; j < 15; ++j) EXPECT_EQ(ids[j], 33311u + j);
  EXPECT_EQ(firstAt, defaultAt + 2);
  cItem third;
  Holder(menu, 33313, &third);
  EXPECT_EQ(third.text, u"Layout 3");
  EXPECT_FALSE(Enabled(ID_WINDOW_NEW_LAYOUT));
  // Blend mode 14 checks Multiply alone.
  frame->CheckBlendModeMenu(14);
  HMENU object = frame->GetTopLevelSubMenu(10);
  for (UINT id = 1020; id <= 1045; ++id) {
    cItem item;
    if (!Holder(object, id, &item)) continue;
    EXPECT_EQ((item.state & MFS_CHECKED) != 0, id == UINT(ID_BLENDING_MULTIPLY)) << id;
  }
  cItem add;
  ASSERT_NE(Holder(object, ID_BLENDING_ADD, &add), nullptr);
  EXPECT_FALSE(add.state & MFS_CHECKED);
  // The filter groups stand where "Filters" stood.
  EXPECT_EQ(Holder(frame->GetTopLevelSubMenu(11), ID_FILTERS), nullptr);
  int groups = 0;
  for (const cItem& item : Items(frame->GetTopLevelSubMenu(11))) groups += item.sub != nullptr;
  EXPECT_EQ(groups, 12);
}

TEST_F(MenusCommandsWin, ZoomBoxRowsAndChoices) {
  cMvZoomComboBox* box = frame->GetZoomBox();
  ASSERT_NE(box, nullptr);
  Container::cWideString text;
  const struct {
    int row;
    const char16_t* text;
  } rows[] = {{0, u" 1.0%"}, {5, u"33.3%"}, {9, u"100%"}, {15, u"3200%"},
              {16, u"Fit Width"}, {17, u"Fit Height"}, {18, u"Fit in Window"}};
  for (const auto& r : rows) {
    ASSERT_TRUE(box->GetItemText(r.row, text));
    EXPECT_EQ(std::u16string(text.c_str()), r.text) << r.row;
  }
  EXPECT_FALSE(box->GetItemText(19, text));
  frame->ShowZoom(0.125f);
  wchar_t shown[32] = {};
  GetWindowTextW(box->GetHandle(), shown, 32);
  EXPECT_EQ(std::wstring(shown), L"12.5%");
  // Without a picture the text rows still reach the main window.
  std::vector<std::uint32_t> reached;
  for (UINT id : {UINT(ID_VIEW_ZOOM_100), UINT(ID_VIEW_FIT_WIDTH)})
    app->GetCommands().Register(id, [&](std::uint32_t i, std::uint32_t, Window::cWindow*) {
      reached.push_back(i);
      return true;
    }, nullptr);
  box->ChooseRow(9);
  box->ChooseRow(16);
  EXPECT_EQ(reached, (std::vector<std::uint32_t>{ID_VIEW_ZOOM_100, ID_VIEW_FIT_WIDTH}));
  // With a picture, 33.3% is the float 1/3 itself.
  app->NewEmptyPicture();
  Pump();
  ASSERT_NE(frame->GetLastSceneFrame(), nullptr);
  box->SetCurSel(5);
  SendMessageW(box->GetHandle(), WM_COMMAND, MAKEWPARAM(ID_VIEW_ZOOM_RATE, 0), LPARAM(box->GetHandle()));
  EXPECT_EQ(frame->GetLastSceneFrame()->GetView()->GetZoom(), 1.0f / 3.0f);
  GetWindowTextW(box->GetHandle(), shown, 32);
  EXPECT_EQ(std::wstring(shown), L"33.3%");
}

namespace {
class cPaletteDouble : public cEditBarPalette {
 public:
  bool Create(Window::cWindow&) override { return true; }
  ToolBarsModel::cPaletteExtents Extents() const override {
    ToolBarsModel::cPaletteExtents p;
    p.F = p.B = {30, 30};
    p.D = {12, 12};
    p.S = {14, 14};
    p.Q = {20, 20};
    return p;
  }
  void Place(cPoint, bool vertical) override { ++placed; }
  void Show(bool) override {}
  int placed = 0;
};
}  // namespace

TEST_F(MenusCommandsWin, EditToolBarButtonsRowsAndPaletteRoom) {
  auto* bar = dynamic_cast<cEditToolBar*>(frame->GetBar(ID_VIEW_TOOL_EDIT));
  ASSERT_NE(bar, nullptr);
  const Window::cToolWindow::cButtonList& buttons = bar->GetToolWindow().Buttons();
  ASSERT_EQ(buttons.Count(), 31u);
  int separators = 0, pictures = 0;
  for (std::size_t i = 0; i < buttons.Count(); ++i) {
    separators += buttons.At(i)->command == 0;
    pictures += buttons.At(i)->icon != nullptr;
  }
  EXPECT_EQ(separators, 7);
  EXPECT_EQ(pictures, 24);  // every button has its cell of bitmap 2134
  ASSERT_NE(buttons.At(19)->subGroup, nullptr);
  EXPECT_EQ(buttons.At(19)->subGroup->Count(), 7u);  // the enhance variants
  EXPECT_NE(buttons.At(19)->subGroup->At(6)->icon, nullptr);
  // A variant chosen from the tool switch shows on its group.
  cMainFrame::ToolPanels().promoteToolButton(ID_TOOL_ENHANCE_SMUDGE);
  EXPECT_EQ(buttons.At(19)->command, ID_TOOL_ENHANCE_SMUDGE);
  // Two row toggles give the size back and store the count.
  const cPoint size = bar->dockedSize;
  const std::int32_t rows = bar->GetRowCount();
  bar->ToggleRowCount();
  EXPECT_NE(bar->GetRowCount(), rows);
  EXPECT_NE(bar->dockedSize, size);
  EXPECT_EQ(app->GetSettings().layout7.editToolRowCount, bar->GetRowCount());
  bar->ToggleRowCount();
  EXPECT_EQ(bar->GetRowCount(), rows);
  EXPECT_EQ(bar->dockedSize, size);
}

TEST_F(MenusCommandsWin, EditToolBarReservesThePalettesRoomOnlyWhileExpanded) {
  // A bar made with the palette double.
  frame->Destroy();
  frame.reset();
  EditBarPaletteFactory() = [] { return std::make_unique<cPaletteDouble>(); };
  frame = std::make_unique<cMainFrame>();
  g_mainFrame = frame.get();
  ASSERT_TRUE(frame->Create(u"Morlaven Pro", false));
  frame->ConnectDocuments();
  ShowWindow(frame->GetHandle(), SW_SHOWNORMAL);
  // Tall enough for two columns, narrower than the horizontal palette: a shorter bar
  // lays its buttons out in more.
  SetWindowPos(frame->GetHandle(), nullptr, 0, 0, 1000, 1200, SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  auto* bar = dynamic_cast<cEditToolBar*>(frame->GetBar(ID_VIEW_TOOL_EDIT));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->GetPalette(), nullptr);
  const cPoint buttons = bar->GetToolWindow().CalcLayoutSize(cPoint{}, true, true, true);
  const cRect& m = bar->insets;
  // Vertical: the buttons are narrower than Wh (118), the palette lies below: Hv (102) + 5.
  ASSERT_LT(buttons.x, 118);
  EXPECT_EQ(bar->CalcSize(cPoint{}, true, true, true),
            (cPoint{std::max(buttons.x, 30) + m.left + m.right, buttons.y + 107 + m.top + m.bottom}));
  bar->RecalcLayout();
  EXPECT_TRUE(bar->GetLastLayout().paletteShown);
  EXPECT_TRUE(bar->GetLastLayout().paletteVertical);
  bar->expanded = 0;
  EXPECT_EQ(bar->CalcSize(cPoint{}, true, true, true),
            (cPoint{buttons.x + m.left + m.right, buttons.y + m.top + m.bottom}));
  bar->RecalcLayout();
  EXPECT_FALSE(bar->GetLastLayout().paletteShown);
  EXPECT_EQ(bar->GetLastLayout().extent, (cPoint{0, 0}));
  bar->expanded = 1;
}

TEST_F(MenusCommandsWin, NewPicturesNamesLayersAndTitles) {
  cProgramSettings& s = app->GetSettings();
  s.newSize = cPoint{40, 30};
  // Alpha 0, 128 and 255: an empty image, a filled image, a background.
  const struct {
    std::uint32_t color;
    bool background;
    std::int32_t width;
  } cases[] = {{0x00FFFFFFu, false, 0}, {0x80FF0000u, false, 40}, {0xFF00FF00u, true, 40}};
  app->SetUntitledCounter(0);
  for (const auto& c : cases) {
    s.newBackground = c.color;
    app->NewEmptyPicture();
    Pump();
    cMvDoc* document = Document(app->GetDocuments().GetCount() - 1);
    const auto& children = document->GetScene().root.children;
    ASSERT_EQ(children.size(), 1u);
    auto* image = dynamic_cast<Morlaven::cMvImage*>(children[0].get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(dynamic_cast<Morlaven::cMvBackground*>(image) != nullptr, c.background);
    EXPECT_EQ(image->picture.width, c.width);
    if (c.width) {
      EXPECT_EQ(image->picture.GetPixel(5, 5), c.color);
    }
    if (!c.background) {
      EXPECT_EQ(std::u16string(image->name.c_str()), u"Image 0");
    }
  }
  EXPECT_EQ(app->GetUntitledCounter(), 3);
  EXPECT_EQ(std::u16string(Document(2)->GetTitle().c_str()), u"Untitled 3");
  // The dialog: the proposal consumes 4, an own name leaves the counter.
  OnNextDialog([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); });
  Command(ID_FILE_NEW);
  EXPECT_EQ(app->GetUntitledCounter(), 4);
  EXPECT_EQ(std::u16string(Document(3)->GetTitle().c_str()), u"Untitled 4");
  OnNextDialog([](HWND dialog) {
    SetDlgItemTextW(dialog, IDC_IMAGE_NAME, L"Beach");
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  Command(ID_FILE_NEW);
  EXPECT_EQ(app->GetUntitledCounter(), 4);
  EXPECT_EQ(std::u16string(Document(4)->GetTitle().c_str()), u"Beach");
  OnNextDialog([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
  Command(ID_FILE_NEW);
  EXPECT_EQ(app->GetDocuments().GetCount(), 5u);
  // A 25-unit title shows its first 20 in the frame.
  app->NewPicture(u"abcdefghijklmnopqrstuvwxy");
  Pump();
  cMvSceneFrame* last = frame->GetLastSceneFrame();
  ASSERT_NE(last, nullptr);
  wchar_t caption[64] = {};
  GetWindowTextW(last->GetHandle(), caption, 64);
  EXPECT_EQ(std::wstring(caption), L"abcdefghijklmnopqrst");
}

// A new picture's background is named in the interface's language, as an opened
// picture's is.
TEST_F(MenusCommandsWin, ANewBackgroundIsNamedInTheInterfacesLanguage) {
  cProgramSettings& s = app->GetSettings();
  s.newSize = cPoint{8, 8};
  s.newBackground = 0xFFFFFFFFu;
  cLanguage korean;
  korean.LoadFallbackTable(kKoreanTexts, kKoreanTextCount);
  cLanguage* const english = g_language;
  g_language = &korean;
  app->NewEmptyPicture();
  g_language = english;
  Pump();
  cMvDoc* document = Document(app->GetDocuments().GetCount() - 1);
  const auto& children = document->GetScene().root.children;
  ASSERT_EQ(children.size(), 1u);
  ASSERT_NE(dynamic_cast<Morlaven::cMvBackground*>(children[0].get()), nullptr);
  EXPECT_EQ(std::u16string(children[0]->name.c_str()), u"\uBC30\uACBD");
}

TEST_F(MenusCommandsWin, ClipboardAndScannerPages) {
  // Text alone greys Open from Clipboard, and the command only reports.
  ASSERT_TRUE(OpenClipboard(frame->GetHandle()));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 12);
  memcpy(GlobalLock(memory), L"hello", 12);
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  EXPECT_FALSE(Enabled(ID_FILE_OPEN_CLIPBOARD));
  app->NewDocumentFromClipboard();
  EXPECT_EQ(app->GetDocuments().GetCount(), 0u);
  EXPECT_EQ(std::u16string(frame->GetStatusText().c_str()), u"There is no image on the clipboard.");
  // Without a page source the command is grey; two pages give Image 0 and Image 1.
  EXPECT_FALSE(Enabled(ID_FILE_OPEN_FROM_SCANNER_OR_CAMERA));
  AppCommandSeams().acquirePages = [](std::vector<std::vector<std::uint8_t>>& pages) {
    pages = {PackedPage(20, 10), {1, 2, 3}, PackedPage(8, 6)};  // the middle one is no picture
    return true;
  };
  EXPECT_TRUE(Enabled(ID_FILE_OPEN_FROM_SCANNER_OR_CAMERA));
  Command(ID_FILE_OPEN_FROM_SCANNER_OR_CAMERA);
  ASSERT_EQ(app->GetDocuments().GetCount(), 2u);
  EXPECT_EQ(std::u16string(Document(0)->GetTitle().c_str()), u"Image 0");
  EXPECT_EQ(std::u16string(Document(1)->GetTitle().c_str()), u"Image 2");
  EXPECT_EQ(Document(1)->GetScene().width, 8);
}

TEST_F(MenusCommandsWin, WebLinksGoThroughTheShellSeamEncodedAndGreyWithoutASite) {
  std::vector<std::u16string> opened;
  AppCommandSeams().shellOpen = [&](const std::u16string& target) {
    opened.push_back(target);
    return std::intptr_t(33);
  };
  EXPECT_FALSE(Enabled(ID_HELP_SUPPORT));
  Command(ID_HELP_SUPPORT);
  EXPECT_TRUE(opened.empty());
  app->GetSettings().serviceSite.Assign(u"https://www.example.com");
  app->SetProductKeyName(u"Morlaven \"Pro\" &x");
  EXPECT_TRUE(Enabled(ID_HELP_SUPPORT));
  Command(ID_HELP_SUPPORT);
  Command(ID_ONLINE_MANUAL);
  ASSERT_EQ(opened.size(), 2u);
  const std::u16string prefix = u"https://www.example.com/support/?name=Morlaven%20%22Pro%22%20%26x&version=";
  EXPECT_EQ(opened[0].substr(0, prefix.size()), prefix);
  // The version's four numbers joined by '-'.
  const std::u16string version = opened[0].substr(prefix.size());
  EXPECT_EQ(std::count(version.begin(), version.end(), u'-'), 3);
  EXPECT_EQ(version.find_first_not_of(u"0123456789-"), std::u16string::npos);
  EXPECT_EQ(opened[1], u"https://www.example.com/tutorial/?name=Morlaven%20%22Pro%22%20%26x&version=" + version +
                           u"&lang=en");
  // A setting that is no http origin gives no link.
  app->GetSettings().serviceSite.Assign(u"https://www.example.com\" /x");
  EXPECT_FALSE(Enabled(ID_HELP_SUPPORT));
}

// The whole text of a message box (its statics).
std::u16string BoxText(HWND box) {
  std::u16string text;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM out) -> BOOL {
        wchar_t part[512] = {};
        GetWindowTextW(child, part, 512);
        *reinterpret_cast<std::u16string*>(out) += reinterpret_cast<const char16_t*>(part);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&text));
  return text;
}

TEST_F(MenusCommandsWin, ScannerPagesThroughTheAcquisitionService) {
  using namespace FakeWia;
  InstallAcquisition(*frame);
  cFakeSystem device;
  // A sheet, a scroll-fed strip without height, then a camera's JPEG (no BMP: skipped).
  device.items.push_back(cFakeItem::Bitmap(device.log, {MakeDib(12, 9, 24), MakeDib(1, 0, 24, 30)}));
  device.items.push_back(cFakeItem::Bitmap(device.log, {{0xFF, 0xD8, 0xFF, 0xD9}}, WiaWrap::kWiaImgFmtJpeg));
  SetAcquisitionSystem(&device);
  EXPECT_TRUE(Enabled(ID_FILE_OPEN_FROM_SCANNER_OR_CAMERA));
  Command(ID_FILE_OPEN_FROM_SCANNER_OR_CAMERA);
  ASSERT_EQ(app->GetDocuments().GetCount(), 2u);
  EXPECT_EQ(Document(0)->GetScene().width, 12);
  EXPECT_EQ(Document(0)->GetScene().height, 9);
  EXPECT_EQ(Document(1)->GetScene().height, 30);
  EXPECT_EQ(device.parents, (std::vector<Window::cWindow*>{frame.get(), frame.get()}));

  // A device that cannot be reached is told, and nothing opens.
  cFakeSystem unreachable;
  unreachable.selectResult = WiaWrap::HResult(0x80040154u);
  SetAcquisitionSystem(&unreachable);
  std::u16string told;
  OnNextDialog([&](HWND box) {
    told = BoxText(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  Command(ID_FILE_OPEN_FROM_SCANNER_OR_CAMERA);
  EXPECT_NE(told.find(u"The scanner or camera could not be used (error 0x80040154)."), std::u16string::npos)
      << Utf16ToUtf8(told);
  EXPECT_EQ(app->GetDocuments().GetCount(), 2u);

  // A transfer that stops after a page opens that page and says so.
  cFakeSystem stopping;
  stopping.items.push_back(cFakeItem::Bitmap(stopping.log, {MakeDib(5, 5, 24)}));
  stopping.items.push_back(cFakeItem::Bitmap(stopping.log, {MakeDib(5, 5, 24)}));
  stopping.items[1]->transferResult = WiaWrap::HResult(0x80210006u);
  SetAcquisitionSystem(&stopping);
  told.clear();
  OnNextDialog([&](HWND box) {
    told = BoxText(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  Command(ID_FILE_OPEN_FROM_SCANNER_OR_CAMERA);
  EXPECT_NE(told.find(u"stopped (error 0x80210006). The pages received before it are opened."), std::u16string::npos)
      << Utf16ToUtf8(told);
  EXPECT_EQ(app->GetDocuments().GetCount(), 3u);

  // The user's own cancel is not an error: no message.
  cFakeSystem cancelled;
  cancelled.dialogResult = WiaWrap::kSFalse;
  SetAcquisitionSystem(&cancelled);
  Command(ID_FILE_OPEN_FROM_SCANNER_OR_CAMERA);
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    wchar_t name[32] = {};
    GetClassNameW(w, name, 32);
    EXPECT_FALSE(IsWindowVisible(w) && std::wstring(name) == L"#32770") << "a dialog was left open";
  }
  EXPECT_EQ(app->GetDocuments().GetCount(), 3u);
  SetAcquisitionSystem(nullptr);
}
