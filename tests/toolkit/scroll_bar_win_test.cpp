/*
 * Sends the scroll bar control its SBM_ messages, mouse, wheel and timer input in real windows,
 * and checks the stored position, the scroll messages its owner gets and the painted pixels. The
 * fixture's bar has the range 0 to 100 and a page of 10, in a parent that logs what it receives.
 * Changes made through SBM_ messages are not reported to the parent, while user input is. Dragging
 * and the wheel move the bar itself, but arrows and page areas only send a code and leave the
 * moving to the owner.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "test_skin_win.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/core/window.h"

using Window::cDefaultScrollBar;
using Window::cScrollBar;
using Window::cWindow;

namespace {

// Logs every WM_HSCROLL and WM_VSCROLL it receives as "H|V code position".
class cScrollLog : public cWindow {
 public:
  // The codes are the SB_ values of Windows: 0 and 1 for a line, 2 and 3 for a page, 4 for the
  // thumb position, 5 for thumb tracking and 8 for the end. In these tests only 4 and 5 carry a
  // position; the rest log 0.
  void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override {
    log.push_back("H " + std::to_string(code) + " " + std::to_string(position));
  }
  void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override {
    log.push_back("V " + std::to_string(code) + " " + std::to_string(position));
  }
  std::vector<std::string> log;
};

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class ScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cWindow::RegisterClass();
    skin.SetColors(nullptr);
    // The arrow length depends on the system, so bar rectangles and click points are built from it
    // instead of fixed numbers.
    arrow = GetSystemMetrics(SM_CYVSCROLL);
    ASSERT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(0, 0, 300, 300), nullptr, 0, nullptr));
    // A vertical bar with a track of exactly 100 pixels.
    ASSERT_TRUE(bar.Create(0, u"", WS_CHILD | WS_VISIBLE | SBS_VERT, cRect(10, 10, 30, 10 + 2 * arrow + 100),
                           parent.GetHandle(), 1, nullptr));
    // With this range and page SBM_SETPOS stops at 100 - 10 = 90, while dragging and the wheel
    // reach 91.
    SetInfo(0, 100, 10, 0);
  }
  void TearDown() override {
    bar.Destroy();
    parent.Destroy();
  }
  // Sets range, page and position in one message; the old position it answers is dropped. Values
  // are stored unclamped, so a caller can set up states that SBM_SETPOS would not allow.
  void SetInfo(int min, int max, unsigned page, int pos) {
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, min, max, page, pos, 0};
    SendMessageW(bar.GetHandle(), SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  }
  int Pos() { return int(SendMessageW(bar.GetHandle(), SBM_GETPOS, 0, 0)); }

  TestSkin::cTestSkin skin;
  TestSkin::cSkinScope scope{&skin};
  cScrollLog parent;
  cScrollBar bar;
  int arrow = 0;
};

}  // namespace

TEST_F(ScrollBarTest, MessageProtocolTable) {
  HWND h = bar.GetHandle();
  // The steps build on each other: each result is the position left by the step before, so they
  // cannot be reordered or run alone.
  struct Step {
    const char* name;
    UINT message;
    WPARAM wParam;
    LRESULT result;
    int position;
  } steps[] = {
      {"setpos clamps to max - page", SBM_SETPOS, 95, 0, 90},
      {"setpos answers the old position", SBM_SETPOS, 40, 90, 40},
      {"setpos clamps to the minimum", SBM_SETPOS, WPARAM(-5), 40, 0},
      {"getpos", SBM_GETPOS, 0, 0, 0},
      {"enable arrows does nothing", SBM_ENABLE_ARROWS, 0, 0, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(SendMessageW(h, s.message, s.wParam, 0), s.result) << s.name;
    EXPECT_EQ(Pos(), s.position) << s.name;
  }
  SendMessageW(h, SBM_SETPOS, 30, 0);
  // Values outside the expected answer show that both ends were really written. The message also
  // returns the current position, 30.
  INT low = -1, high = -1;
  EXPECT_EQ(SendMessageW(h, SBM_GETRANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high)), 30);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 100);
  // SBM_SETRANGE clamps the position into the new range.
  SendMessageW(h, SBM_SETRANGE, 0, 20);
  // The page is still 10, so the last position in 0 to 20 is 10 and the old 30 is pulled back to
  // it.
  EXPECT_EQ(Pos(), 10);

  // An empty mask answers 0 and writes nothing.
  SCROLLINFO info = {sizeof(info), 0, 7, 7, 7, 7, 7};
  EXPECT_EQ(SendMessageW(h, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
  EXPECT_EQ(info.nMin, 7);
  EXPECT_EQ(info.nPos, 7);
  EXPECT_EQ(info.nTrackPos, 7);
  info.fMask = SIF_POS;
  EXPECT_EQ(SendMessageW(h, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info)), 1);
  EXPECT_EQ(info.nPos, 10);
  // nMin keeps its 7, because only the fields named in the mask are filled in.
  EXPECT_EQ(info.nMin, 7);

  // SBM_SETSCROLLINFO stores without clamping and answers the old position.
  SCROLLINFO set = {sizeof(set), SIF_POS, 0, 0, 0, 500, 0};
  EXPECT_EQ(SendMessageW(h, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&set)), 10);
  EXPECT_EQ(Pos(), 500);
  set.fMask = SIF_PAGE | SIF_RANGE;
  // A page of 300 is far larger than the range -4 to 9, and it must still be read back unchanged.
  set.nPage = 300;
  set.nMin = -4;
  set.nMax = 9;
  SendMessageW(h, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&set));
  info.fMask = SIF_ALL;
  EXPECT_EQ(SendMessageW(h, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info)), 1);
  EXPECT_EQ(info.nMin, -4);
  EXPECT_EQ(info.nMax, 9);
  EXPECT_EQ(info.nPage, 300u);
  EXPECT_EQ(info.nPos, 500);
  EXPECT_TRUE(parent.log.empty());
}

TEST_F(ScrollBarTest, ThumbDragClampsOnePastTheLastPageAndReportsOnRelease) {
  HWND h = bar.GetHandle();
  // Thumb of MulDiv(10, 100, 101) = 10 pixels (or the system's least) at the top of the track.
  const int thumbY = arrow + 2;
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(5, thumbY));
  EXPECT_EQ(GetCapture(), h);
  EXPECT_EQ(bar.GetHotPart(), 4);
  // The mouse goes far past the end of the track, and the position stops at 100 - 10 + 1 = 91, one
  // beyond what SBM_SETPOS allows.
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, At(5, thumbY + 1000));
  EXPECT_EQ(Pos(), 91);
  SCROLLINFO info = {sizeof(info), SIF_TRACKPOS, 0, 0, 0, 0, 0};
  SendMessageW(h, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.nTrackPos, 91);
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, At(5, thumbY + 1001));  // no change, no notification
  SendMessageW(h, WM_LBUTTONUP, 0, At(5, thumbY + 1000));
  EXPECT_EQ(GetCapture(), nullptr);
  // One tracking message comes from the first move. The release then sends the final position
  // followed by the end code.
  EXPECT_EQ(parent.log, (std::vector<std::string>{"V 5 91", "V 4 91", "V 8 0"}));
}

TEST_F(ScrollBarTest, WheelMovesAndReportsThePosition) {
  HWND h = bar.GetHandle();
  // The wheel delta sits in the high word and is subtracted from the position: 0 + 120 is cut to
  // 91.
  EXPECT_EQ(SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0), 1);
  EXPECT_EQ(Pos(), 91);
  // At the end nothing changes and nothing is sent; the wheel still counts as handled.
  EXPECT_EQ(SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0), 1);
  SendMessageW(h, WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);
  // Half a notch up takes away its raw delta: 91 - 60 = 31.
  EXPECT_EQ(Pos(), 31);
  EXPECT_EQ(parent.log, (std::vector<std::string>{"V 4 91", "V 4 31"}));
}

TEST_F(ScrollBarTest, PagesAndArrowsRepeatOnlyOverThePressedPart) {
  HWND h = bar.GetHandle();
  // Moves the thumb to the middle, so that the track has a page area on both sides of it.
  SendMessageW(h, SBM_SETPOS, 45, 0);
  const int below = arrow + 100 - 5;  // page area after the thumb
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(5, below));
  EXPECT_EQ(parent.log, (std::vector<std::string>{"V 3 0"}));
  EXPECT_EQ(Pos(), 45);  // the owner moves the bar, not the bar itself
  // The repeat ticks, called directly: with the cursor on the part one more each time.
  POINT screen = {5, below};
  ClientToScreen(h, &screen);
  // OnTimer gets no mouse position, so the real cursor has to be placed, in screen coordinates.
  SetCursorPos(screen.x, screen.y);
  bar.OnTimer(100, 0);
  bar.OnTimer(101, 0);
  POINT off = {5, 2};  // the first arrow
  ClientToScreen(h, &off);
  SetCursorPos(off.x, off.y);
  // With the cursor over another part the tick sends nothing, though the button is still down.
  bar.OnTimer(101, 0);
  SendMessageW(h, WM_LBUTTONUP, 0, At(5, 2));
  EXPECT_EQ(parent.log, (std::vector<std::string>{"V 3 0", "V 3 0", "V 3 0", "V 8 0"}));

  parent.log.clear();
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 2));
  SendMessageW(h, WM_LBUTTONUP, 0, At(5, 2));
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(5, arrow + 100 + 2));
  SendMessageW(h, WM_LBUTTONUP, 0, At(5, 2));
  // The position is still 45, so this point lies in the page area before the thumb. At position 0,
  // as in the drag test, the same point hits the thumb.
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(5, arrow + 2));
  SendMessageW(h, WM_LBUTTONUP, 0, At(5, 2));
  EXPECT_EQ(parent.log, (std::vector<std::string>{"V 0 0", "V 8 0", "V 1 0", "V 8 0", "V 2 0", "V 8 0"}));
}

TEST_F(ScrollBarTest, HorizontalBarsSendHScrollToTheirOwner) {
  cScrollLog owner;
  ASSERT_TRUE(owner.Create(0, u"", WS_POPUP, cRect(0, 0, 10, 10), nullptr, 0, nullptr));
  cScrollBar horizontal;
  const int harrow = GetSystemMetrics(SM_CXHSCROLL);
  ASSERT_TRUE(horizontal.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 200, 2 * harrow + 100, 220),
                                parent.GetHandle(), 2, nullptr));
  // The bar stays a child of parent, but its messages must now go to owner alone. The owner has to
  // outlive the bar's use of it, so the bar is destroyed first.
  horizontal.SetOwner(&owner);
  SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};
  SendMessageW(horizontal.GetHandle(), SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  // Without SBS_VERT the bar is horizontal, and this point is 2 pixels inside its second arrow,
  // which sends code 1.
  SendMessageW(horizontal.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(harrow + 100 + 2, 5));
  SendMessageW(horizontal.GetHandle(), WM_LBUTTONUP, 0, At(0, 0));
  EXPECT_EQ(owner.log, (std::vector<std::string>{"H 1 0", "H 8 0"}));
  EXPECT_TRUE(parent.log.empty());
  horizontal.Destroy();
  owner.Destroy();
}

TEST_F(ScrollBarTest, SizeBoxIgnoresClicksAndDefaultBarFocusesItsParent) {
  cScrollBar box;
  ASSERT_TRUE(box.Create(0, u"", WS_CHILD | WS_VISIBLE | SBS_SIZEBOX, cRect(100, 100, 120, 120), parent.GetHandle(),
                         3, nullptr));
  // A size box has no arrows or thumb, so a point inside it answers the body, part 1. A press
  // there takes no capture and reports nothing.
  EXPECT_EQ(box.HitTest(cPoint{5, 5}), 1);
  SendMessageW(box.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessageW(box.GetHandle(), WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_TRUE(parent.log.empty());
  box.Destroy();

  cDefaultScrollBar focusing;
  ASSERT_TRUE(focusing.Create(0, u"", WS_CHILD | WS_VISIBLE | SBS_VERT, cRect(200, 10, 220, 10 + 2 * arrow + 100),
                              parent.GetHandle(), 4, nullptr));
  // Clears the focus first, so that the parent can only have it through the click.
  SetFocus(nullptr);
  // The click hits the body only (range empty, no thumb): the focus still moves.
  SendMessageW(focusing.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, arrow + 50));
  EXPECT_EQ(GetFocus(), parent.GetHandle());
  focusing.Destroy();
}

TEST_F(ScrollBarTest, PaintsThroughTheSkinWithThePressedState) {
  HWND h = bar.GetHandle();
  SendMessageW(h, SBM_SETPOS, 90, 0);
  SetForegroundWindow(parent.GetHandle());
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  TestSkin::cClientPixels before(h);
  // Thumb of max(MulDiv(10, 100, 101), SM_CYVTHUMB) at MulDiv(90, 100 - thumb, 91), by the system's MulDiv.
  const int thumb = std::max(::MulDiv(10, 100, 101), GetSystemMetrics(SM_CYVTHUMB));
  // Position 90 is scaled by 91, the drag limit, so the thumb stops a little short of the end.
  // With a 17 pixel thumb it starts at MulDiv(90, 83, 91) = 82 of 83, which leaves a row of track
  // below it to read.
  const int top = arrow + ::MulDiv(90, 100 - thumb, 91);
  EXPECT_EQ(before.At(5, top), TestSkin::cTestSkin::kThumb & 0xFFFFFF);
  EXPECT_EQ(before.At(5, top + thumb - 1), TestSkin::cTestSkin::kThumb & 0xFFFFFF);
  EXPECT_EQ(before.At(5, top - 1), TestSkin::cTestSkin::kBar & 0xFFFFFF);
  EXPECT_EQ(before.At(5, top + thumb), TestSkin::cTestSkin::kBar & 0xFFFFFF);
  // Drops the states of earlier paints, so that the last entry belongs to the paint after the
  // press.
  skin.states.clear();
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(5, top + 1));
  UpdateWindow(h);
  ASSERT_FALSE(skin.states.empty());
  // The state holds the pressed part, 4 for the thumb, together with the dragging flag; after the
  // release it is 0.
  EXPECT_EQ(skin.states.back(), 4 | Skin::kScrollBarDragging);
  TestSkin::cClientPixels pressed(h);
  EXPECT_EQ(pressed.At(5, top + 1), TestSkin::cTestSkin::kPressedThumb & 0xFFFFFF);
  SendMessageW(h, WM_LBUTTONUP, 0, At(5, arrow + 99));
  UpdateWindow(h);
  EXPECT_EQ(skin.states.back(), 0);
}
