// The split, package and category windows under a recording parent.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <vector>

#include "foundation/text_table.h"
#include "test_skin_win.h"
#include "toolkit/core/accelerator_table.h"
#include "toolkit/frames/category_window.h"
#include "toolkit/frames/package_window.h"
#include "toolkit/frames/split_window.h"

using Window::cCategoryWindow;
using Window::cPackageWindow;
using Window::cSplitWindow;
using Window::cWindow;

namespace {

// Stands in for the owner of the tested windows and keeps what they send, in order, so that a test
// can check both the values and how many arrived.
class cRecorder : public cWindow {
 public:
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    commands.push_back(id);
    return true;
  }
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override {
    // Only a notice with code 0 is read as the category window's structure; for other codes the
    // cast would read fields that may not be there.
    if (header->code == 0) {
      notified.push_back(reinterpret_cast<cCategoryWindow::cNotify*>(header)->index);
      return true;
    }
    return false;
  }
  std::vector<std::uint32_t> commands;
  std::vector<std::int64_t> notified;
};

cRect RectInParent(const cWindow& window) {
  RECT rect{};
  GetWindowRect(window.GetHandle(), &rect);
  // Passing two points makes the call treat them as one rectangle, turning screen coordinates into
  // those of the window's own parent. For a panel inside a package window that is the package, not
  // the recorder.
  MapWindowPoints(nullptr, GetParent(window.GetHandle()), reinterpret_cast<POINT*>(&rect), 2);
  return GDI::FromRECT(rect);
}

class PaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    cWindow::RegisterClass();
    // The parent has to be visible because IsWindowVisible also looks at the ancestors; under a
    // hidden parent the checks for a shown pane would fail. Without caption or border, its client
    // area is the full 400 x 350.
    ASSERT_TRUE(parent.Create(0, u"Parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(50, 50, 450, 400), nullptr,
                              0, nullptr));
    for (cWindow& pane : panes) {
      ASSERT_TRUE(pane.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 10, 10), parent.GetHandle(), 0, nullptr));
    }
  }
  void TearDown() override {
    // Destroying the parent takes its child windows along. The skin stays current until the
    // messages left over have been handled.
    parent.Destroy();
    TestSkin::PumpMessages();
    Skin::SetCurrentSkin(nullptr);
  }
  // Moves the real cursor to a point of the parent's client area.
  void CursorAt(int x, int y) {
    POINT p{x, y};
    ClientToScreen(parent.GetHandle(), &p);
    // Moves the real cursor because sent mouse messages do not: code that asks the system for the
    // cursor's position would otherwise see an unrelated place.
    SetCursorPos(p.x, p.y);
  }

  Skin::cSkin skin;
  cRecorder parent;
  cWindow panes[3];
};

}  // namespace

TEST_F(PaneTest, SplitBarStaysInsideTheAreaAndMovesThePanes) {
  cSplitWindow split;
  ASSERT_TRUE(split.Create(&parent, cSplitWindow::kVertical, &panes[0], &panes[1], cPoint{400, 0}));
  EXPECT_EQ(GetDlgCtrlID(split.GetHandle()), 0x81CA);
  EXPECT_EQ(split.thickness, Window::SplitBarThickness(skin.FontHeight));
  // The thickness made from the font is replaced by 8, so the expected numbers do not depend on
  // the font. The bar then starts at 300 - 8 = 292.
  split.thickness = 8;
  split.area = cRect(0, 0, 300, 200);
  split.RecalcLayout();
  EXPECT_EQ(RectInParent(split), cRect(292, 0, 300, 200));
  EXPECT_EQ(RectInParent(panes[0]), cRect(0, 0, 292, 200));
  EXPECT_EQ(RectInParent(panes[1]).Width(), 0);
}

TEST_F(PaneTest, DraggingAProportionalBarStoresTheProportion) {
  cSplitWindow split;
  ASSERT_TRUE(split.Create(&parent, cSplitWindow::kVertical | cSplitWindow::kProportional, &panes[0], &panes[1],
                           cPoint{100, 0}));
  split.thickness = 8;
  split.area = cRect(0, 0, 300, 200);
  split.RecalcLayout();
  SendMessageW(split.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  ASSERT_TRUE(split.IsDragging());
  CursorAt(150, 20);
  // Cursor and message name the same point: 50 in a bar standing at 100 is 150 in the parent. The
  // split becomes 150 itself, without taking off the 2 pixels at which the bar was grabbed, and
  // the proportion is 150 / 300 = 0.5.
  SendMessageW(split.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 20));
  EXPECT_EQ(split.split.x, 150);
  EXPECT_FLOAT_EQ(split.proportionX, 0.5f);
  EXPECT_EQ(RectInParent(split), cRect(150, 0, 158, 200));
  // Exactly one command by now: the press sent none and the move sent one.
  EXPECT_EQ(parent.commands, (std::vector<std::uint32_t>{cSplitWindow::kControlId}));
  // Outside the parent's client area the bar stays.
  CursorAt(-30, 20);
  SendMessageW(split.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-180, 20));
  EXPECT_EQ(split.split.x, 150);
  EXPECT_EQ(parent.commands.size(), 1u);
  EXPECT_TRUE(split.HasMoved());
  SendMessageW(split.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_FALSE(split.IsDragging());
  // The capture has to end with the drag, or later mouse input would still go to the bar.
  EXPECT_NE(GetCapture(), split.GetHandle());
}

TEST_F(PaneTest, PackageWindowGivesTheFillPanelTheRest) {
  cPackageWindow package;
  ASSERT_TRUE(package.Create(&parent, nullptr));
  cWindow top, fill, bottom, hidden;
  ASSERT_TRUE(top.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 10, 50), package.GetHandle(), 0, nullptr));
  ASSERT_TRUE(fill.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 10, 10), package.GetHandle(), 0, nullptr));
  // Created without WS_VISIBLE, so it should take no room although it is listed between two shown
  // panels.
  ASSERT_TRUE(hidden.Create(0, u"", WS_CHILD, cRect(0, 0, 10, 40), package.GetHandle(), 0, nullptr));
  ASSERT_TRUE(bottom.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 10, 70), package.GetHandle(), 0, nullptr));
  package.AddPanel(&top, false);
  package.AddPanel(&fill, true);
  package.AddPanel(&hidden, false);
  package.AddPanel(&bottom, false);
  // The new size triggers the layout. The fixed panels keep the heights they were created with,
  // leaving 400 - 50 - 70 = 280 for the fill panel.
  MoveWindow(package.GetHandle(), 0, 0, 300, 400, TRUE);
  EXPECT_EQ(RectInParent(top), cRect(0, 0, 300, 50));
  EXPECT_EQ(RectInParent(fill), cRect(0, 50, 300, 330));  // {0, 50, 300, 280}
  EXPECT_EQ(RectInParent(bottom), cRect(0, 330, 300, 400));
  // A hidden panel is not moved either and keeps its creation rectangle.
  EXPECT_EQ(RectInParent(hidden), cRect(0, 0, 10, 40));
}

class CategoryTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    ASSERT_TRUE(category.Create(0, u"cCategoryWindow", WS_CHILD | WS_VISIBLE, cRect(0, 0, 10, 10), parent.GetHandle(),
                                7, nullptr));
    category.commandTarget = &parent;
    // The returned entries are used after further categories are added, so adding one must not
    // move the earlier ones.
    first = category.AddCategory(u"One", &panes[0], 50130);
    second = category.AddCategory(u"Two", &panes[1], 50131);
    third = category.AddCategory(u"Three", &panes[2], 50132);
    // Bit 2 makes the third tab the disabled one for the click test.
    third->flags |= 2;
    category.SelectEntryOfWindow(&panes[0]);
    // Sized only after the entries exist and one is selected, so this layout covers the three
    // panes.
    MoveWindow(category.GetHandle(), 0, 0, 200, 300, TRUE);
    TestSkin::PumpMessages();
  }
  void Mouse(UINT message, int x, int y) {
    SendMessageW(category.GetHandle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
  }
  cCategoryWindow category;
  cCategoryWindow::cEntry *first = nullptr, *second = nullptr, *third = nullptr;
};

TEST_F(CategoryTest, PanelsFillTheAreaBesideTheStrip) {
  EXPECT_EQ(category.GetStripRect(), cRect(0, 0, 32, 306));
  EXPECT_EQ(category.GetTabRect(0), cRect(3, 3, 29, 29));
  // An index past the last entry gives an empty rectangle, while a point off the icons gives the
  // entry count, 3.
  EXPECT_EQ(category.GetTabRect(3), cRect());
  EXPECT_EQ(category.HitTest({6, 6}), 0u);
  EXPECT_EQ(category.HitTest({6, 32}), 1u);
  EXPECT_EQ(category.HitTest({40, 6}), 3u);
  for (cWindow& pane : panes) EXPECT_EQ(RectInParent(pane), cRect(32, 0, 200, 300));  // {32, 0, 168, 300}
  EXPECT_TRUE(IsWindowVisible(panes[0].GetHandle()));
  EXPECT_FALSE(IsWindowVisible(panes[1].GetHandle()));
}

TEST_F(CategoryTest, AClickSelectsNotifiesAndSendsTheCommand) {
  // Height 40 lies in the second icon (32 to 52). Selecting and switching panes happen on the
  // press; the command is checked after the release.
  Mouse(WM_LBUTTONDOWN, 10, 40);
  EXPECT_EQ(category.GetPressedIndex(), 1u);
  EXPECT_TRUE(second->selected);
  EXPECT_FALSE(first->selected);
  EXPECT_TRUE(IsWindowVisible(panes[1].GetHandle()));
  EXPECT_FALSE(IsWindowVisible(panes[0].GetHandle()));
  Mouse(WM_LBUTTONUP, 10, 40);
  // The notice carries the entry's index, the command its identifier.
  EXPECT_EQ(parent.notified, (std::vector<std::int64_t>{1}));
  EXPECT_EQ(parent.commands, (std::vector<std::uint32_t>{50131}));
  // Pressing one tab and releasing over another sends nothing.
  Mouse(WM_LBUTTONDOWN, 10, 10);
  Mouse(WM_LBUTTONUP, 10, 40);
  EXPECT_EQ(parent.commands.size(), 1u);
  // A disabled tab is selected and notified but neither pressed nor sent.
  Mouse(WM_LBUTTONDOWN, 10, 65);
  EXPECT_EQ(category.GetPressedIndex(), cCategoryWindow::kNone);
  EXPECT_TRUE(third->selected);
  Mouse(WM_LBUTTONUP, 10, 65);
  EXPECT_EQ(parent.notified.back(), 2);
  EXPECT_EQ(parent.commands.size(), 1u);
}

TEST_F(CategoryTest, HoverEndsWithinATimerTickAfterTheCursorLeaves) {
  POINT p{10, 10};
  ClientToScreen(category.GetHandle(), &p);
  SetCursorPos(p.x, p.y);
  Mouse(WM_MOUSEMOVE, 10, 10);
  EXPECT_EQ(category.GetHotIndex(), 0u);
  EXPECT_TRUE(category.IsHoverTimerRunning());
  // No mouse message reports this move, so the hover can end only if the window's timer looks at
  // the real cursor.
  SetCursorPos(p.x + 500, p.y + 500);
  const DWORD start = GetTickCount();
  // Messages have to be pumped here, since the timer's ticks arrive through the queue. The
  // unsigned difference stays right when the tick count wraps.
  while (GetTickCount() - start < 250) {
    TestSkin::PumpMessages();
    Sleep(5);
  }
  EXPECT_EQ(category.GetHotIndex(), cCategoryWindow::kNone);
  EXPECT_FALSE(category.IsHoverTimerRunning());
}

TEST_F(CategoryTest, TipsNameTheCommandWithItsShortcut) {
  struct cRow {
    std::uint32_t id;
    const char16_t* text;
  } rows[] = {{50131, u"&Two|Second.|Second tab"}};
  cLanguage language;
  language.LoadFallbackTable(rows, 1);
  cAcceleratorTable keys;
  // 0x32 is the virtual key of the digit 2, hence "Ctrl+2" in the tip.
  const cAccelEntry entries[] = {{kAccelVirtKey | kAccelControl, 0x32, 50131}};
  keys.Assign(entries, 1);
  category.accelerators = &keys;
  NMTTDISPINFOW info{};
  info.hdr.code = TTN_GETDISPINFOW;
  // The command's identifier leads to both the text and the shortcut.
  info.lParam = 50131;
  // Without a text table nothing is written.
  info.szText[0] = L'#';
  EXPECT_TRUE(category.OnNotify(&info.hdr, nullptr));
  EXPECT_EQ(info.szText[0], L'#');
  g_language = &language;
  EXPECT_TRUE(category.OnNotify(&info.hdr, nullptr));
  // The global points to a local table, so it is cleared before that table goes away.
  g_language = nullptr;
  // The tip takes the part after the last bar of the text and adds the shortcut in brackets.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.szText)), u"Second tab (Ctrl+2)");
}
