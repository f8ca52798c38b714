/*
 * Runs a real 800 by 600 frame window and checks how its MDI client, tab bar, dock rows and
 * skinned scroll bars follow the children opened in it. The fixture brings up the toolkit with a
 * test skin, creates the frame, and owns the child objects that the tests open in the client.
 * Tests act through window messages, clicks and calls on the frame, then compare tabs, the active
 * child and rectangles in frame coordinates. Messages are pumped before scroll bars are inspected,
 * so that posted work is done by then. The skin, the language and the application object are
 * shared state outside the fixture.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/application.h"
#include "foundation/text_table.h"
#include "raster/picture.h"
#include "test_skin_win.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/mdi_frame.h"

using namespace Window;

namespace {

constexpr const char16_t* kChildClass = u"MvTestMDIChild";

class cTestChild : public cMDIChildFrame {
 public:
  const char16_t* GetClassName() const override { return kChildClass; }
  const Painter::cPicture* GetTabIcon() override { return icon; }
  // Records each id whether or not it is taken, so a test can tell a command that was refused here
  // from one that did not arrive. With takes at 700, id 700 returns true and 701 returns false,
  // and both are in the list.
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    commands.push_back(id);
    return id == takes;
  }
  const Painter::cPicture* icon = nullptr;
  std::vector<std::uint32_t> commands;
  std::uint32_t takes = 0;
  // The base call comes first, then the close entry of the child's own system menu is greyed. The
  // closable field is read here, during window creation, so it has to be set before Create is
  // called.
  LResult OnCreate(tagCREATESTRUCTW* create) override {
    const LResult result = cMDIChildFrame::OnCreate(create);
    if (!closable) EnableMenuItem(GetSystemMenu(m_handle, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    return result;
  }
  bool closable = true;
};

class cTestForm : public cMDIChildForm {
 public:
  const char16_t* GetClassName() const override { return kChildClass; }
};

// Records the tab bar's selections before the frame acts on them.
class cTestFrame : public cMDIFrameWnd {
 public:
  void OnTabSelected() override {
    ++selected;
    cMDIFrameWnd::OnTabSelected();
  }
  int selected = 0;
};

// A bar of a fixed size, for the dock rows.
class cFixedBar : public cControlBar {
 public:
  cPoint CalcSize(cPoint, bool, bool, bool) override { return {100, 30}; }
};

// Takes the window's outer rectangle in screen coordinates and maps it to the parent's client
// coordinates. A null source window means the screen, and the RECT is passed as two points, its
// top left and bottom right corners.
cRect RectIn(HWND window, HWND parent) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return cRect(r.left, r.top, r.right, r.bottom);
}

// Reads the window's own style bit. IsWindowVisible would also need every ancestor to be visible,
// which would mix the frame's state into the answer.
bool Visible(cWindow& window) { return (GetWindowLongPtrW(window.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0; }

cPoint Centre(const cRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Built on the first call and shared by the tests of this program, so it outlives each fixture.
Application::cWinApp& App() {
  static Application::cWinApp app;
  return app;
}

class MDIFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { Make(kWindowListTabs); }
  // The toolkit and the window classes come before the frame, and the flags and tab bar id are set
  // before Create so that the first layout already uses them. A failed ASSERT returns only from
  // this function.
  void Make(std::uint32_t flags) {
    Window::InitWindowToolkit(App(), &skin, nullptr, 133);
    cControlBar::RegisterClass();
    // A function-local static registers the class once per process. Later fixtures reuse the
    // registered name, since registering it a second time would fail.
    static const std::uint32_t atom = cMDIChildFrame::RegisterChildClass(kChildClass, nullptr, nullptr);
    (void)atom;
    // The expected rectangles rest on this height: 12 + 10 gives the 22 pixels that the tab bar
    // takes.
    skin.FontHeight = 12;
    frame.windowListFlags = flags;
    frame.tabBarId = 0xE900;
    ASSERT_TRUE(frame.Create(0, u"Frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 800, 600), nullptr, 0,
                             nullptr));
    ASSERT_NE(frame.GetClient().GetHandle(), nullptr);
    ASSERT_NE(frame.GetTabBar()->GetHandle(), nullptr);
  }
  // The frame's window goes first and takes its child windows with it while their C++ objects
  // still exist; only then are the objects freed. The skin is a member of this fixture, so the
  // earlier skin becomes current again before this one is destroyed.
  void TearDown() override {
    frame.Destroy();
    children.clear();
    TestSkin::PumpMessages();
    Skin::SetCurrentSkin(previous);
  }
  // The vector owns the child, and the returned pointer stays valid when the vector grows because
  // only the unique_ptr moves. The child outlives its window until TearDown, so a test may still
  // ask a closed child for its null handle. The failure message copies three units of the title,
  // so a title must not be shorter than that.
  cTestChild* Open(const char16_t* title, cRect rect = cRect(10, 10, 210, 160), std::uint32_t style = 0,
                   bool closable = true) {
    children.push_back(std::make_unique<cTestChild>());
    cTestChild* child = children.back().get();
    child->closable = closable;
    EXPECT_TRUE(child->Create(style, 0, title, rect, &frame.GetClient())) << std::string(title, title + 3);
    return child;
  }
  cTabWindow& Tabs() { return *frame.GetTabBar(); }
  // The cast trusts that the tab's data is the cWindow pointer of its child, and the index must
  // name an existing tab because the item is dereferenced at once.
  cWindow* TabChild(std::int32_t i) { return static_cast<cWindow*>(Tabs().GetItem(i)->data); }
  // The point is in the tab bar's client coordinates. SendMessageW returns after the message is
  // handled, so the effects of the whole click can be checked on the next line.
  void Click(cPoint p) {
    SendMessageW(Tabs().GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageW(Tabs().GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  }
  // One pixel inside the left edge of the caption and halfway down it, so the click selects the
  // tab and does not hit its close button.
  cPoint TextPoint(std::int32_t tab) {
    cTabParts parts;
    Tabs().GetTabRect(tab, &parts);
    return {parts.text.left + 1, Centre(parts.text).y};
  }
  // The skinned bar's state against the client's own, field by field.
  void ExpectBarMatchesClient(int axis) {
    // Axis 0 is horizontal and 1 is vertical. The client is asked through its standard bars and
    // the skinned bar by message, and cbSize must be filled in for both queries to be answered.
    SCROLLINFO client{};
    client.cbSize = sizeof(client);
    client.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(frame.GetClient().GetHandle(), axis == 0 ? SB_HORZ : SB_VERT, &client));
    SCROLLINFO bar{};
    bar.cbSize = sizeof(bar);
    bar.fMask = SIF_ALL;
    SendMessageW(frame.GetClientBar(axis).GetHandle(), SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&bar));
    EXPECT_EQ(bar.nMin, client.nMin) << axis;
    EXPECT_EQ(bar.nMax, client.nMax) << axis;
    EXPECT_EQ(bar.nPage, client.nPage) << axis;
    EXPECT_EQ(bar.nPos, client.nPos) << axis;
  }

  // Members are initialised in this order, so the current skin is saved before SetUp installs the
  // test one. Destruction runs backwards: children, frame, then the skin they were drawn with.
  Skin::cSkin* previous = Skin::GetCurrentSkin();
  TestSkin::cTestSkin skin;
  cTestFrame frame;
  std::vector<std::unique_ptr<cTestChild>> children;
};

// Checks both directions. ActivateChild moves the current tab and leaves the selection count at 0,
// while a click raises it to 1 and changes the active child.
TEST_F(MDIFrameTest, OneTabPerChildAndTheTabsFollowActivation) {
  const HWND f = frame.GetHandle();
  // Without tabs the client fills the frame.
  EXPECT_EQ(RectIn(frame.GetClient().GetHandle(), f), (cRect{0, 0, 800, 600}));
  cTestChild* a = Open(u"Alpha");
  cTestChild* b = Open(u"Beta");
  cTestChild* c = Open(u"Gamma");
  ASSERT_EQ(Tabs().GetTabCount(), 3);
  EXPECT_EQ(std::u16string(Tabs().GetItem(0)->caption.c_str()), u"Alpha");
  EXPECT_EQ(std::u16string(Tabs().GetItem(2)->caption.c_str()), u"Gamma");
  EXPECT_EQ(TabChild(0), a);
  EXPECT_EQ(TabChild(1), b);
  EXPECT_EQ(Tabs().GetCurSel(), 2);
  EXPECT_EQ(frame.GetActiveChild(), c);
  // The tab bar (font height + 10) sits above the client.
  EXPECT_EQ(RectIn(Tabs().GetHandle(), f), (cRect{0, 0, 800, 22}));
  EXPECT_EQ(RectIn(frame.GetClient().GetHandle(), f), (cRect{0, 22, 800, 600}));
  EXPECT_EQ(frame.GetMDIArea(), (cRect{0, 22, 800, 600}));

  // Activation elsewhere moves the current tab without a selection notification.
  frame.ActivateChild(a);
  EXPECT_EQ(frame.GetActiveChild(), a);
  EXPECT_EQ(Tabs().GetCurSel(), 0);
  EXPECT_EQ(frame.selected, 0);

  // Clicking a tab activates its child.
  Click(TextPoint(1));
  EXPECT_EQ(frame.selected, 1);
  EXPECT_EQ(frame.GetActiveChild(), b);
  EXPECT_EQ(Tabs().GetCurSel(), 1);

  // A new title reaches the tab.
  SetWindowTextW(b->GetHandle(), L"Beta 2");
  EXPECT_EQ(std::u16string(Tabs().GetItem(1)->caption.c_str()), u"Beta 2");
}

TEST_F(MDIFrameTest, ClosingATabBeforeTheCurrentKeepsTheCurrentChild) {
  cTestChild* a = Open(u"Alpha");
  Open(u"Beta");
  cTestChild* c = Open(u"Gamma");
  ASSERT_EQ(Tabs().GetCurSel(), 2);
  cTabParts parts;
  Tabs().GetTabRect(0, &parts);
  // An empty rectangle would make the click below land on some other spot, so the test stops here
  // if there is no close button.
  ASSERT_FALSE(RectIsEmpty(parts.close));
  Click(Centre(parts.close));
  EXPECT_EQ(a->GetHandle(), nullptr);  // closed through SC_CLOSE
  ASSERT_EQ(Tabs().GetTabCount(), 2);
  // Gamma was tab 2; with tab 0 gone the later tabs move down by one, so the same child is now tab
  // 1.
  EXPECT_EQ(Tabs().GetCurSel(), 1);
  EXPECT_EQ(TabChild(1), c);
  EXPECT_EQ(frame.GetActiveChild(), c);
}

TEST_F(MDIFrameTest, AChildWithoutAnEnabledCloseGetsNoCloseButton) {
  Open(u"Open");
  Open(u"Locked", cRect(10, 10, 210, 160), 0, false);
  ASSERT_EQ(Tabs().GetTabCount(), 2);
  EXPECT_TRUE(Tabs().GetItem(0)->closable);
  EXPECT_FALSE(Tabs().GetItem(1)->closable);
  cTabParts parts;
  Tabs().GetTabRect(1, &parts);
  EXPECT_TRUE(RectIsEmpty(parts.close));
  Tabs().GetTabRect(0, &parts);
  EXPECT_FALSE(RectIsEmpty(parts.close));
}

TEST_F(MDIFrameTest, ANewChildOpensMaximisedWhenTheActiveOneIs) {
  // The client is 800 by 578 under the tab bar, and this child reaches to 900 and 700, past both
  // edges.
  cTestChild* a = Open(u"Alpha", cRect(500, 400, 900, 700));  // reaches outside: the bars show
  TestSkin::PumpMessages();
  EXPECT_TRUE(Visible(frame.GetClientBar(0)));
  SendMessageW(frame.GetClient().GetHandle(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a->GetHandle()), 0);
  ASSERT_TRUE(IsZoomed(a->GetHandle()));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Visible(frame.GetClientBar(i))) << i;
  cTestChild* b = Open(u"Beta");  // the style asks nothing: the active child decides
  EXPECT_TRUE(IsZoomed(b->GetHandle()));
  TestSkin::PumpMessages();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Visible(frame.GetClientBar(i))) << i;
  // And a new child opens normal when the active one is.
  SendMessageW(frame.GetClient().GetHandle(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(b->GetHandle()), 0);
  ASSERT_FALSE(IsZoomed(b->GetHandle()));
  // WS_MAXIMIZE is asked for here and still has no effect, because the active child is in its
  // normal state.
  cTestChild* c = Open(u"Gamma", cRect(10, 10, 210, 160), WS_MAXIMIZE);
  EXPECT_FALSE(IsZoomed(c->GetHandle()));
}

TEST_F(MDIFrameTest, RemovingTheLastTabLaysTheClientOutAgain) {
  const HWND f = frame.GetHandle();
  cTestChild* a = Open(u"Alpha");
  EXPECT_EQ(RectIn(frame.GetClient().GetHandle(), f), (cRect{0, 22, 800, 600}));
  // Only the window is destroyed. The object stays in the children list, so its handle can be read
  // afterwards.
  a->Destroy();
  EXPECT_EQ(a->GetHandle(), nullptr);
  EXPECT_EQ(Tabs().GetTabCount(), 0);
  EXPECT_EQ(RectIn(frame.GetClient().GetHandle(), f), (cRect{0, 0, 800, 600}));
  // The empty tab bar takes no room over the client.
  const cRect bar = RectIn(Tabs().GetHandle(), f);
  EXPECT_EQ(bar.bottom, bar.top);
}

TEST_F(MDIFrameTest, SkinnedClientBarsShowTheClientsScrollState) {
  const HWND client = frame.GetClient().GetHandle();
  cTestChild* a = Open(u"Alpha");
  TestSkin::PumpMessages();
  EXPECT_FALSE(Visible(frame.GetClientBar(0)));
  EXPECT_FALSE(Visible(frame.GetClientBar(1)));
  // Partly outside on both axes.
  SetWindowPos(a->GetHandle(), nullptr, 700, 500, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
  TestSkin::PumpMessages();
  // Run once after the move and once after the restore, so the bars must come back with the same
  // places and scroll state as before the child was maximised.
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    ExpectBarMatchesClient(0);
    ExpectBarMatchesClient(1);
    EXPECT_TRUE(Visible(frame.GetClientBar(0)));
    EXPECT_TRUE(Visible(frame.GetClientBar(1)));
    EXPECT_TRUE(Visible(frame.GetClientBar(2)));
    const HWND f = frame.GetHandle();
    // The system's own bar sizes are used, so the expected rectangles hold whatever the display
    // settings are.
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    EXPECT_EQ(RectIn(frame.GetClientBar(0).GetHandle(), f), (cRect{0, 600 - cy, 800 - cx, 600}));
    EXPECT_EQ(RectIn(frame.GetClientBar(1).GetHandle(), f), (cRect{800 - cx, 22, 800, 600 - cy}));
    EXPECT_EQ(RectIn(frame.GetClientBar(2).GetHandle(), f), (cRect{800 - cx, 600 - cy, 800, 600}));
    // The client's own bars are cut off by its region.
    const LONG_PTR style = GetWindowLongPtrW(client, GWL_STYLE);
    ASSERT_EQ(style & (WS_HSCROLL | WS_VSCROLL), LONG_PTR(WS_HSCROLL | WS_VSCROLL));
    RECT box{};
    ASSERT_NE(GetWindowRgnBox(client, &box), ERROR);
    // The region is in the client's own coordinates, where the 22 pixels of the tab bar do not
    // count: 600 - 22 = 578, less the horizontal bar.
    EXPECT_EQ((cRect{box.left, box.top, box.right, box.bottom}), (cRect{0, 0, 800 - cx, 578 - cy}));
  };
  check("moved");
  SendMessageW(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a->GetHandle()), 0);
  TestSkin::PumpMessages();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Visible(frame.GetClientBar(i))) << i;
  SendMessageW(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a->GetHandle()), 0);
  TestSkin::PumpMessages();
  check("restored");
  // Back inside: the bars go.
  SetWindowPos(a->GetHandle(), nullptr, 10, 10, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
  TestSkin::PumpMessages();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Visible(frame.GetClientBar(i))) << i;
}

}  // namespace

namespace {

constexpr std::int32_t kHomeCommand = 52800;

struct cTextRow {
  std::uint32_t id;
  const char16_t* text;
};

// The caption is the part of the text before the bar character, without its ampersand: "&Home|The
// home page." becomes "Home", and the title passed to Create is not used.
TEST_F(MDIFrameTest, CommandTitlesTabIconsAndTheActiveChildFirst) {
  const cTextRow rows[] = {{std::uint32_t(kHomeCommand), u"&Home|The home page."}};
  cLanguage language;
  language.LoadFallbackTable(rows, std::size(rows));
  cLanguage* before = g_language;
  g_language = &language;
  children.push_back(std::make_unique<cTestChild>());
  cTestChild* home = children.back().get();
  Painter::cPicture picture;
  // Set before Create, as the tab is made during creation. The tab keeps the picture's address,
  // which is compared below.
  home->icon = &picture;
  ASSERT_TRUE(home->Create(0, kHomeCommand, u"Ignored", cRect(0, 0, 300, 200), &frame.GetClient()));
  g_language = before;
  wchar_t title[64] = {};
  GetWindowTextW(home->GetHandle(), title, 64);
  EXPECT_EQ(std::wstring(title), L"Home");
  ASSERT_EQ(Tabs().GetTabCount(), 1);
  EXPECT_EQ(Tabs().GetItem(0)->textId, kHomeCommand);
  EXPECT_EQ(Tabs().GetItem(0)->picture, &picture);
  EXPECT_EQ(home->GetCommandId(), kHomeCommand);

  // Commands reach the active child before the frame's bars.
  home->takes = 700;
  EXPECT_TRUE(frame.OnCommand(700, 0, nullptr));
  EXPECT_FALSE(frame.OnCommand(701, 0, nullptr));
  EXPECT_EQ(home->commands, (std::vector<std::uint32_t>{700, 701}));
}

// The page is created 5 by 5 and is not resized by the test itself. Resizing the form has to
// stretch it over the form's whole client area.
TEST_F(MDIFrameTest, AFormFillsItsChildFrame) {
  children.clear();
  cTestForm form;
  ASSERT_TRUE(form.Create(0, 0, u"Form", cRect(10, 10, 310, 210), &frame.GetClient()));
  cWindow page;
  ASSERT_TRUE(page.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 5, 5), form.GetHandle(), 1, nullptr));
  MoveWindow(form.GetHandle(), 10, 10, 320, 240, TRUE);
  RECT client{};
  GetClientRect(form.GetHandle(), &client);
  EXPECT_EQ(RectIn(page.GetHandle(), form.GetHandle()), (cRect{0, 0, client.right, client.bottom}));
  EXPECT_EQ(form.GetInnerArea(), (cRect{0, 0, client.right, client.bottom}));
  form.Destroy();
  EXPECT_EQ(Tabs().GetTabCount(), 0);
}

// The tab bar across the frame's top, always shown, with the dock rows below it.
class MDIFullWidthTest : public MDIFrameTest {
 protected:
  // Replaces the base SetUp instead of calling it, so Make runs once and the frame is created with
  // both flags from the start.
  void SetUp() override { Make(kWindowListTabs | kWindowListFullWidth); }
};

TEST_F(MDIFullWidthTest, DockRowsStartBelowTheTabBar) {
  const HWND f = frame.GetHandle();
  frame.RecalcLayout();
  EXPECT_EQ(RectIn(Tabs().GetHandle(), f), (cRect{0, 0, 800, 22}));
  EXPECT_EQ(RectIn(frame.GetClient().GetHandle(), f), (cRect{0, 22, 800, 600}));
  cFixedBar bar;
  ASSERT_TRUE(bar.Create(0, u"Bar", WS_CHILD | WS_VISIBLE, cRect(0, 0, 100, 30), f, 0xE820, nullptr));
  // The number of rows is used as the index, which places the bar in a new row after the existing
  // ones. Its fixed height of 30 gives a row from 22 to 52.
  frame.DockBarOnSide(&bar, frame.GetRows().size(), kDockTop, true);
  EXPECT_EQ(frame.GetRows()[0]->rect, (cRect{0, 22, 800, 52}));
  // The row's one-pixel edge lies between it and the client.
  EXPECT_EQ(frame.GetInnerArea(), (cRect{0, 53, 800, 600}));
  EXPECT_EQ(RectIn(frame.GetClient().GetHandle(), f), (cRect{0, 53, 800, 600}));
  // Tabs do not move the client in this mode.
  Open(u"Alpha");
  EXPECT_EQ(RectIn(Tabs().GetHandle(), f), (cRect{0, 0, 800, 22}));
  EXPECT_EQ(RectIn(frame.GetClient().GetHandle(), f), (cRect{0, 53, 800, 600}));
  // The bar is a local object, so its window is destroyed before the object goes out of scope and
  // before TearDown destroys the frame.
  bar.Destroy();
}

}  // namespace

namespace {

WNDPROC g_clientProc = nullptr;
int g_activeQueries = 0;
// Counts the queries and passes every message on to the client's former procedure. CallWindowProcW
// is needed because the value from SetWindowLongPtrW may be a handle and not a plain function
// address.
LRESULT CALLBACK CountActiveQueries(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MDIGETACTIVE) ++g_activeQueries;
  return CallWindowProcW(g_clientProc, window, message, wParam, lParam);
}

}  // namespace

// Every shown command of a state refresh asks for the active child: the refresh asks the
// client once, and a child activated or closed meanwhile is seen at once.
TEST_F(MDIFrameTest, AStateRefreshAsksForTheActiveChildOnceAndSeesItChange) {
  cTestChild* a = Open(u"Alpha");
  cTestChild* b = Open(u"Beta");
  const HWND client = frame.GetClient().GetHandle();
  g_clientProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountActiveQueries)));
  {
    Window::cStateRefreshScope refresh;
    // Reset only now, so the queries made while the children were opened are not counted.
    g_activeQueries = 0;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame.GetActiveChild(), b);
    EXPECT_EQ(g_activeQueries, 1);
    frame.ActivateChild(a);
    EXPECT_EQ(frame.GetActiveChild(), a);
    frame.ActivateChild(b);
    EXPECT_EQ(frame.GetActiveChild(), b);
    // With the active child destroyed inside the scope, the next call must give the remaining
    // child and not the remembered pointer.
    b->Destroy();
    EXPECT_EQ(frame.GetActiveChild(), a);
  }
  // Outside a refresh every call asks.
  g_activeQueries = 0;
  frame.GetActiveChild();
  frame.GetActiveChild();
  EXPECT_EQ(g_activeQueries, 2);
  // The former procedure is put back before TearDown destroys the client.
  SetWindowLongPtrW(client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_clientProc));
}
