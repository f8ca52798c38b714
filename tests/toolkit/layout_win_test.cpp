/*
 * Checks how trees of cLayout nodes size and place real child windows. The tests take windows from
 * the fixture, hang them on nodes, call Arrange with a rectangle in the parent's client
 * coordinates and compare where the windows ended up. Arrange needs no earlier Measure: several
 * tests go straight to it, and fixed children then take the size their window was created with.
 * Measure is checked through the width and height it leaves in the nodes.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "toolkit/core/layout.h"
#include "toolkit/core/window.h"

using Window::cLayout;
using Window::cWindow;

namespace {

class LayoutTest : public ::testing::Test {
 protected:
  // The parent is created without WS_VISIBLE, so IsWindowVisible would be false for its children
  // too; that they are still given places shows that a child's own visible flag is what counts.
  void SetUp() override {
    cWindow::RegisterClass();
    ASSERT_TRUE(parent.Create(0, u"", WS_POPUP, cRect(0, 0, 400, 300), nullptr, 0, nullptr));
  }
  void TearDown() override { parent.Destroy(); }
  // Held by unique_ptr, so the returned pointers stay valid when the vector grows. The push comes
  // before Create, so control ids start at 1. EXPECT is used because ASSERT cannot return from a
  // function with a result.
  cWindow* Child(int width, int height) {
    children.push_back(std::make_unique<cWindow>());
    cWindow* child = children.back().get();
    EXPECT_TRUE(child->Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, width, height), parent.GetHandle(),
                              children.size(), nullptr));
    return child;
  }
  static cRect Place(cWindow* window) {
    RECT r;
    GetWindowRect(window->GetHandle(), &r);
    // Converts from screen to parent client coordinates, treating the RECT as two POINTs, hence
    // the count of 2.
    MapWindowPoints(nullptr, GetParent(window->GetHandle()), reinterpret_cast<POINT*>(&r), 2);
    return cRect(r.left, r.top, r.right, r.bottom);
  }
  cWindow parent;
  std::vector<std::unique_ptr<cWindow>> children;
};

}  // namespace

TEST_F(LayoutTest, StretchingChildrenShareTheFreeLengthAndTheLastTakesTheRest) {
  cLayout row(nullptr, cLayout::kHorizontal);
  cWindow* a = Child(5, 5);
  cWindow* b = Child(5, 5);
  cWindow* c = Child(5, 5);
  for (cWindow* w : {a, b, c}) cLayout::AddWindow(&row, w, cLayout::kStretch);
  // 100 / 3 gives 33 each for a and b; c takes the remaining 34.
  cLayout::Arrange(&row, cRect(0, 0, 100, 50), 0);
  EXPECT_EQ(Place(a), cRect(0, 0, 33, 50));
  EXPECT_EQ(Place(b), cRect(33, 0, 66, 50));
  EXPECT_EQ(Place(c), cRect(66, 0, 100, 50));

  // A hidden stretching child gives its share up.
  ShowWindow(b->GetHandle(), SW_HIDE);
  cLayout::Arrange(&row, cRect(0, 0, 100, 50), 0);
  EXPECT_EQ(Place(a), cRect(0, 0, 50, 50));
  EXPECT_EQ(Place(c), cRect(50, 0, 100, 50));

  cLayout column(nullptr, 0);
  cWindow* d = Child(5, 5);
  cWindow* e = Child(7, 9);
  cLayout::AddWindow(&column, d, cLayout::kStretch);
  cLayout::AddWindow(&column, e, 0);
  // Must stay the last window created: its place is read below through children.back().
  cLayout::AddWindow(&column, Child(5, 5), cLayout::kStretch);
  cLayout::Arrange(&column, cRect(10, 20, 60, 120), 0);
  // Free height 100 - 9 = 91: shares 45 and 46 around the fixed 9.
  EXPECT_EQ(Place(d), cRect(10, 20, 60, 65));
  EXPECT_EQ(Place(e), cRect(10, 65, 60, 74));
  EXPECT_EQ(Place(children.back().get()), cRect(10, 74, 60, 120));
}

TEST_F(LayoutTest, RowSpacingInsetsFixedChildrenWhileTheyTouch) {
  cLayout row(nullptr, cLayout::kHorizontal);
  row.spacing = 4;
  cWindow* a = Child(10, 6);
  cWindow* b = Child(10, 6);
  cWindow* s = Child(5, 5);
  cLayout::AddWindow(&row, a, 0);
  cLayout::AddWindow(&row, b, 0);
  cLayout::AddWindow(&row, s, cLayout::kStretch);
  // Used: 2 x 4 + (10 + 4) x 2 = 36, so the stretching child gets 64.
  cLayout::Arrange(&row, cRect(0, 0, 100, 50), 0);
  EXPECT_EQ(Place(a), cRect(4, 4, 14, 46));
  // Starts at a's right edge 14: no gap is left between the two, although the used length counts 4
  // for each.
  EXPECT_EQ(Place(b), cRect(14, 4, 24, 46));
  EXPECT_EQ(Place(s), cRect(24, 0, 88, 50));
}

TEST_F(LayoutTest, MeasureAddsSpacingAcrossRowsOnlyAndKeepsFixedSizes) {
  cLayout root(nullptr, 0);
  auto* row = new cLayout(&root, cLayout::kHorizontal);
  row->spacing = 2;
  cLayout::AddWindow(row, Child(10, 5), 0);
  cLayout::AddWindow(row, Child(20, 7), 0);
  cLayout::AddWindow(&root, Child(30, 4), 0);
  cLayout::Measure(&root);
  EXPECT_EQ(row->width, 2 + 12 + 22);
  EXPECT_EQ(row->height, 7 + 4);
  // A column is as wide as its widest child, max(36, 30), and adds up the heights, 11 + 4.
  EXPECT_EQ(root.width, 36);
  EXPECT_EQ(root.height, 11 + 4);
  // Measured once, the node keeps its size when children change.
  cLayout::AddWindow(row, Child(50, 50), 0);
  // Measuring the row afresh would give 36 + 50 + 2 = 88 wide and 54 high.
  cLayout::Measure(&root);
  EXPECT_EQ(row->width, 36);
  EXPECT_EQ(root.height, 15);
}

TEST_F(LayoutTest, ControlRowPlacesEditSpinAndAStretchingSlider) {
  cLayout root(nullptr, 0);
  cWindow* edit = Child(40, 20);
  cWindow* spin = Child(16, 20);
  cWindow* slider = Child(100, 24);
  cLayout* row = cLayout::AddControlRow(&root, {edit, spin, slider});
  ASSERT_EQ(root.children.size(), 1u);
  ASSERT_EQ(root.children[0], row);
  EXPECT_EQ(row->flags, cLayout::kHorizontal | cLayout::kStretch);
  ASSERT_EQ(row->children.size(), 3u);
  EXPECT_EQ(row->children[0]->window, edit);
  EXPECT_EQ(row->children[0]->flags, 0);
  EXPECT_EQ(row->children[1]->window, spin);
  EXPECT_EQ(row->children[1]->flags, 0);
  EXPECT_EQ(row->children[2]->window, slider);
  EXPECT_EQ(row->children[2]->flags, cLayout::kStretch);
  EXPECT_EQ(row->children[2]->spacing, 2);
  EXPECT_EQ(row->spacing, 0);

  cLayout::Measure(&root);
  // The slider's own spacing of 2 is not part of the measured width.
  EXPECT_EQ(row->width, 40 + 16 + 100);
  EXPECT_EQ(row->height, 24);
  EXPECT_EQ(root.width, 156);
  EXPECT_EQ(root.height, 24);

  // Used width 40 + 16 leaves 144 for the slider, placed after its own 2-pixel gap,
  // which the used width does not count.
  cLayout::Arrange(&root, cRect(10, 5, 210, 35), 0);
  EXPECT_EQ(Place(edit), cRect(10, 5, 50, 35));
  EXPECT_EQ(Place(spin), cRect(50, 5, 66, 35));
  EXPECT_EQ(Place(slider), cRect(68, 5, 212, 35));

  // A spin button without a window takes no place.
  cWindow noSpin;
  cWindow* edit2 = Child(30, 20);
  cWindow* slider2 = Child(50, 20);
  cLayout column(nullptr, 0);
  cLayout::AddControlRow(&column, {edit2, &noSpin, slider2});
  ASSERT_EQ(column.children[0]->children.size(), 2u);
  // The edit uses 30, so the slider gets 70 and, after its gap of 2, spans 32 to 102.
  cLayout::Arrange(&column, cRect(0, 0, 100, 20), 0);
  EXPECT_EQ(Place(edit2), cRect(0, 0, 30, 20));
  EXPECT_EQ(Place(slider2), cRect(32, 0, 102, 20));

  // A slider without a window leaves a row of the edit alone.
  cLayout single(nullptr, 0);
  // Covers both forms of an absent control: a null pointer and a cWindow that was never created.
  cLayout::AddControlRow(&single, {edit2, nullptr, &noSpin});
  EXPECT_EQ(single.children[0]->children.size(), 1u);
}
