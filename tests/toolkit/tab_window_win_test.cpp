#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "test_skin_win.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin_parts.h"

using namespace Window;

namespace {

struct cTabRecord {
  std::uint32_t code;
  std::int64_t tab;
};

class cTabParent : public cWindow {
 public:
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override {
    if (header->hwndFrom != strip) return false;
    const auto* n = reinterpret_cast<const cTabNotify*>(header);
    records.push_back({n->code, n->tab});
    *result = 0;
    return true;
  }
  std::vector<std::uint32_t> Codes() const {
    std::vector<std::uint32_t> out;
    for (const cTabRecord& r : records) out.push_back(r.code);
    return out;
  }
  HWND strip = nullptr;
  std::vector<cTabRecord> records;
};

class cChooseTracker : public cMenuTracker {
 public:
  std::int32_t Track(MenuHandle menu, std::uint32_t, std::int32_t, std::int32_t, WindowHandle) override {
    items = GetMenuItemCount(reinterpret_cast<HMENU>(menu));
    return choose;
  }
  std::int32_t choose = 0;
  int items = -1;
};

LPARAM At(cPoint p) { return MAKELPARAM(p.x, p.y); }
cPoint Centre(const cRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class TabWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cWindow::RegisterClass();
    Skin::SetCurrentSkin(&skin);
    skin.FontHeight = 12;
    ASSERT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(0, 0, 600, 200), nullptr, 0, nullptr));
    ASSERT_TRUE(strip.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kTabFlatStyle, cRect(0, 0, 600, 24),
                             parent.GetHandle(), 45, nullptr));
    strip.options = 0x3B;
    parent.strip = strip.GetHandle();
    Reset();
  }
  void Reset() {
    strip.DeleteAllTabs();
    for (const char16_t* caption : {u"One", u"Two", u"Three", u"Four"}) strip.InsertTab(strip.GetTabCount(), caption);
    strip.SetCurSel(0);
    parent.records.clear();
  }
  void TearDown() override {
    SetMenuTracker(nullptr);
    strip.Destroy();
    parent.Destroy();
    TestSkin::PumpMessages();
    Skin::SetCurrentSkin(previous);
  }
  void Press(cPoint p) { SendMessageW(strip.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(p)); }
  void Move(cPoint p) { SendMessageW(strip.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(p)); }
  void Release(cPoint p) { SendMessageW(strip.GetHandle(), WM_LBUTTONUP, 0, At(p)); }
  // The text part of a tab, away from its close button.
  cPoint TextPoint(std::int32_t tab) {
    cTabParts parts;
    strip.GetTabRect(tab, &parts);
    return {parts.text.left + 1, Centre(parts.text).y};
  }
  std::vector<std::u16string> Captions() {
    std::vector<std::u16string> out;
    for (std::int32_t i = 0; i < strip.GetTabCount(); ++i) out.emplace_back(strip.GetItem(i)->caption.c_str());
    return out;
  }

  Skin::cSkin* previous = Skin::GetCurrentSkin();
  TestSkin::cTestSkin skin;
  cTabParent parent;
  cTabWindow strip;
};

TEST_F(TabWindowTest, CaptionsAreCutPast23Characters) {
  strip.InsertTab(4, u"abcdefghijklmnopqrstuvw");
  strip.InsertTab(5, u"abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(std::u16string(strip.GetShownCaption(4).c_str()), u"abcdefghijklmnopqrstuvw");
  EXPECT_EQ(std::u16string(strip.GetShownCaption(5).c_str()), u"abcdefghijklmnopqrst...");
}

TEST_F(TabWindowTest, DraggingReordersFromFourPixelsAndTheCurrentFollows) {
  struct Case {
    int from, current, dx;
    std::vector<std::u16string> order;
    int expectedCurrent;
  };
  // Pressed 2 pixels before the first tab's right end, so any move of 3 or 4 pixels
  // ends over the second tab.
  const std::vector<Case> cases = {
      {0, 0, 3, {u"One", u"Two", u"Three", u"Four"}, 0},  // 3 px: nothing moves
      {0, 0, 4, {u"Two", u"One", u"Three", u"Four"}, 1},  // the moved tab was current
  };
  for (const Case& c : cases) {
    Reset();
    const cPoint start{strip.GetTabRect(c.from).right - 2, TextPoint(c.from).y};
    Press(start);
    const cPoint target{start.x + c.dx, start.y};
    Move(target);
    Release(target);
    EXPECT_EQ(Captions(), c.order) << c.dx;
    EXPECT_EQ(strip.GetCurSel(), c.expectedCurrent) << c.dx;
    if (c.dx < 4) {
      ASSERT_FALSE(parent.records.empty());
      EXPECT_EQ(parent.records.back().code, std::uint32_t(kTabNotifyHot));
      EXPECT_EQ(parent.records.back().tab, 1);
    }
  }
}

TEST_F(TabWindowTest, MovingAnotherTabAcrossTheCurrentKeepsTheCurrentOnItsTab) {
  strip.SetCurSel(2);  // Three
  strip.MoveTab(3, 0);
  EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"Two", u"Three", u"Four", u"One"}));
  EXPECT_EQ(strip.GetCurSel(), 1);
  strip.MoveTab(0, 3);
  EXPECT_EQ(strip.GetCurSel(), 2);
  strip.MoveTab(9, 0);  // out of range: nothing
  EXPECT_EQ(strip.GetCurSel(), 2);
}

TEST_F(TabWindowTest, CloseNeedsTheReleaseOnTheButtonWithin20Pixels) {
  cTabParts parts;
  strip.GetTabRect(1, &parts);
  ASSERT_FALSE(RectIsEmpty(parts.close));
  const cPoint close = Centre(parts.close);
  Press(close);
  Release({close.x, close.y + 30});  // off the button
  EXPECT_TRUE(parent.records.empty());
  Press(close);
  Release(close);
  ASSERT_EQ(parent.records.size(), 1u);
  EXPECT_EQ(parent.records[0].code, std::uint32_t(kTabNotifyClose));
  EXPECT_EQ(parent.records[0].tab, 1);
  // A tab that is not closable has no close button.
  strip.GetItem(2)->closable = false;
  strip.GetTabRect(2, &parts);
  EXPECT_TRUE(RectIsEmpty(parts.close));
}

// Records what each painted tab asks the skin for: the style and whether the close
// button is shown, per current or other tab.
class cTabCallSkin : public TestSkin::cTestSkin {
 public:
  struct cCall {
    std::uint32_t style;
    bool current, showClose;
  };
  void DrawTabItem(GDI::cDC&, std::uint32_t style, const Skin::cTabItem& item) override {
    calls.push_back({style, item.Current, item.ShowClose});
  }
  std::vector<cCall> calls;
};

TEST_F(TabWindowTest, TheCurrentClosableTabAsksTheSkinForItsCloseButton) {
  // A strip of its own, made while the recorder is the current skin.
  cTabCallSkin recorder;
  recorder.FontHeight = 12;
  Skin::SetCurrentSkin(&recorder);
  cTabWindow own;
  ASSERT_TRUE(own.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kTabFlatStyle, cRect(0, 30, 600, 54),
                         parent.GetHandle(), 46, nullptr));
  Skin::SetCurrentSkin(&skin);
  for (const char16_t* caption : {u"One", u"Two"}) own.InsertTab(own.GetTabCount(), caption);
  own.SetCurSel(0);
  auto paint = [&] {
    recorder.calls.clear();
    InvalidateRect(own.GetHandle(), nullptr, FALSE);
    UpdateWindow(own.GetHandle());
    for (const cTabCallSkin::cCall& call : recorder.calls)
      if (call.current) return call;
    return cTabCallSkin::cCall{0, false, false};
  };
  // The skin draws the close mark when the style has bit 0x01 and the item shows close.
  struct Case {
    std::int32_t options;
    bool closable, drawn;
  } cases[] = {{0x3B, true, true}, {0x3B, false, false}, {0x3A, true, false}};
  for (const Case& c : cases) {
    own.options = c.options;
    own.GetItem(0)->closable = c.closable;
    const cTabCallSkin::cCall call = paint();
    ASSERT_TRUE(call.current);
    EXPECT_EQ((call.style & 0x01) && call.showClose, c.drawn) << std::hex << c.options << " " << c.closable;
  }
  own.Destroy();
}

TEST_F(TabWindowTest, NotificationCodes) {
  // 0: clicking the current tab notifies again.
  Press(TextPoint(0));
  Release(TextPoint(0));
  EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{0, 5}));
  parent.records.clear();
  // 2: the add button.
  const cTabStripLayout parts = strip.GetStripParts();
  ASSERT_FALSE(RectIsEmpty(parts.add));
  Press(Centre(parts.add));
  Release(Centre(parts.add));
  EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{2}));
  parent.records.clear();
  // 3: the context menu.
  SendMessageW(strip.GetHandle(), WM_CONTEXTMENU, WPARAM(strip.GetHandle()), MAKELPARAM(5, 5));
  EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{3}));
  parent.records.clear();
  // The menu button lists the tabs and the choice becomes current (code 0)...
  strip.options &= ~kTabMenuNotifies;
  cChooseTracker tracker;
  tracker.choose = 3;
  SetMenuTracker(&tracker);
  Press(Centre(parts.menu));
  EXPECT_EQ(tracker.items, 4);
  EXPECT_EQ(strip.GetCurSel(), 2);
  EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{0}));
  parent.records.clear();
  // ... or with 0x20 notifies code 6.
  strip.options |= kTabMenuNotifies;
  Press(Centre(parts.menu));
  EXPECT_EQ(parent.Codes(), (std::vector<std::uint32_t>{6}));
  parent.records.clear();
  // 5: the pointer leaves.
  SendMessageW(strip.GetHandle(), WM_MOUSELEAVE, 0, 0);
  ASSERT_EQ(parent.records.size(), 1u);
  EXPECT_EQ(parent.records[0].code, 5u);
  EXPECT_EQ(parent.records[0].tab, -1);
}

TEST_F(TabWindowTest, ScrollButtonsComeAndGoAndTheOffsetReturnsToZero) {
  for (int i = 0; i < 10; ++i) strip.InsertTab(strip.GetTabCount(), u"A rather long caption");
  cTabStripLayout parts = strip.GetStripParts();
  ASSERT_FALSE(RectIsEmpty(parts.left));
  ASSERT_FALSE(RectIsEmpty(parts.right));
  Press(Centre(parts.left));  // the first tab starts at the area's left: nothing
  EXPECT_EQ(strip.GetScrollOffset().x, 0);
  Press(Centre(parts.right));
  EXPECT_GT(strip.GetScrollOffset().x, 0);
  MoveWindow(strip.GetHandle(), 0, 0, 30000, 24, FALSE);
  parts = strip.GetStripParts();
  EXPECT_TRUE(RectIsEmpty(parts.left));
  EXPECT_TRUE(RectIsEmpty(parts.right));
  EXPECT_EQ(strip.GetScrollOffset().x, 0);
}

// Records the drop marker each paint asks the skin for.
class cTabMarkerSkin : public TestSkin::cTestSkin {
 public:
  void DrawTabButtons(GDI::cDC&, const Skin::cTabButtonsState& state) override {
    index = state.DropIndex;
    x = state.DropX;
  }
  std::int32_t index = -1, x = 0;
};

// While reordering, the marker stands after the tab under the pointer when the pressed
// tab lies before it (where the pressed tab will land), else before it.
TEST_F(TabWindowTest, TheReorderMarkerStandsWhereThePressedTabWillLand) {
  cTabMarkerSkin recorder;
  recorder.FontHeight = 12;
  Skin::SetCurrentSkin(&recorder);
  cTabWindow own;
  ASSERT_TRUE(own.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kTabFlatStyle, cRect(0, 30, 600, 54),
                         parent.GetHandle(), 46, nullptr));
  Skin::SetCurrentSkin(&skin);
  own.options = 0x3B;
  for (const char16_t* caption : {u"One", u"Two", u"Three", u"Four"}) own.InsertTab(own.GetTabCount(), caption);
  own.SetCurSel(0);
  auto textPoint = [&](std::int32_t tab) {
    cTabParts parts;
    own.GetTabRect(tab, &parts);
    return cPoint{parts.text.left + 1, Centre(parts.text).y};
  };
  struct Case {
    std::int32_t pressed, over, marker;
  } cases[] = {{0, 2, 3}, {0, 3, 4}, {1, 2, 3}, {3, 1, 1}, {2, 0, 0}, {2, 2, 2}};
  for (const Case& c : cases) {
    const cPoint from = textPoint(c.pressed);
    cPoint to = textPoint(c.over);
    if (c.over == c.pressed) to.x += 6;  // far enough to start the reorder
    SendMessageW(own.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(from));
    SendMessageW(own.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(to));
    recorder.index = -1;
    InvalidateRect(own.GetHandle(), nullptr, FALSE);
    UpdateWindow(own.GetHandle());
    EXPECT_EQ(recorder.index, c.marker) << c.pressed << " over " << c.over;
    // Past the last tab the marker stands at the last tab's right end.
    EXPECT_EQ(recorder.x, own.GetTabRect(c.marker).left) << c.pressed << " over " << c.over;
    // Released off the strip's tabs the order stays as it was.
    SendMessageW(own.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(cPoint{590, from.y}));
    SendMessageW(own.GetHandle(), WM_LBUTTONUP, 0, At(cPoint{590, from.y}));
    ASSERT_EQ(own.GetTabCount(), 4);
    ASSERT_EQ(std::u16string(own.GetItem(0)->caption.c_str()), u"One");
    ASSERT_EQ(std::u16string(own.GetItem(3)->caption.c_str()), u"Four");
  }
  EXPECT_EQ(own.GetTabRect(4).left, own.GetTabRect(3).right);
  own.Destroy();
}

}  // namespace
