#include "toolkit/controls/tree_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Window;

namespace {

// Rows of a tree read back through the shown-only walk.
struct cRow {
  const cTreeItem* item;
  std::int32_t x, y, depth, height;
};

class TreeModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    metrics.parentHeight = 24;
    metrics.leafHeight = 20;
    metrics.fontHeight = 16;
    metrics.textRowHeight = 20;
  }
  cTreeItem* Add(cTreeItem* parent, const char16_t* text) {
    return parent->InsertChild(parent->children.size(), text);
  }
  cTreeWalkSource Source(std::uint32_t style = 0) {
    return cTreeWalkSource{&metrics, &root, view, cPoint{0, 0}, style};
  }
  std::vector<cRow> Rows(std::uint32_t style = 0, bool shownOnly = true) {
    std::vector<cRow> rows;
    cTreeItemWalk walk;
    for (BeginItemWalk(walk, metrics, &root, shownOnly, view, cPoint{0, 0}, style); !walk.Ended();
         NextItemWalk(walk)) {
      rows.push_back(cRow{walk.Current(), walk.x, walk.y, walk.depth, walk.RowHeight()});
    }
    return rows;
  }

  cTreeMetrics metrics;
  cTreeItem root;
  cRect view{0, 0, 300, 200};
};

TEST_F(TreeModelTest, WalkShowsExpandedRowsInPreOrderWithIndentAndHeights) {
  cTreeItem* a = Add(&root, u"A");
  cTreeItem* a1 = Add(a, u"a1");
  cTreeItem* a1x = Add(a1, u"a1x");
  cTreeItem* a2 = Add(a, u"a2");
  cTreeItem* b = Add(&root, u"B");
  b->state |= kItemHasChildren;  // only the bit: a parent row without children
  cTreeItem* c = Add(&root, u"C");
  a->state |= kItemExpanded;
  a1->state |= kItemExpanded;

  const std::vector<cRow> rows = Rows();
  ASSERT_EQ(rows.size(), 6u);
  const std::vector<const cTreeItem*> order{a, a1, a1x, a2, b, c};
  const std::vector<std::int32_t> y{0, 24, 48, 68, 88, 112};
  const std::vector<std::int32_t> depth{0, 1, 2, 1, 0, 0};
  const std::vector<std::int32_t> height{24, 24, 20, 20, 24, 20};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].item, order[i]);
    EXPECT_EQ(rows[i].y, y[i]);
    EXPECT_EQ(rows[i].depth, depth[i]);
    EXPECT_EQ(rows[i].height, height[i]);
  }
  // The indent the layout uses: 16 per level.
  cTreeItemWalk walk;
  BeginItemWalk(walk, metrics, &root, true, view, cPoint{0, 0}, 0);
  NextItemWalk(walk);
  NextItemWalk(walk);
  EXPECT_EQ(walk.Current(), a1x);
  EXPECT_EQ(walk.x, 32);

  // Collapsing keeps the children but hides them; the full walk still reaches them.
  a->state &= std::uint8_t(~kItemExpanded);
  const std::vector<cRow> collapsed = Rows();
  ASSERT_EQ(collapsed.size(), 3u);
  EXPECT_EQ(collapsed[1].item, b);
  EXPECT_EQ(collapsed[1].y, 24);
  EXPECT_EQ(collapsed[2].y, 48);
  EXPECT_EQ(Rows(0, false).size(), 6u);
}

TEST_F(TreeModelTest, GridLeavesWrapByColumnsAndAParentAfterAPartialRowStartsANewLine) {
  // Beside the 16-pixel indent 300 - 16 = 284 pixels hold four 68-pixel cells; make it two.
  view = cRect(0, 0, 16 + 2 * 68 + 67, 400);
  cTreeItem* p = Add(&root, u"P");
  p->state |= kItemExpanded;
  std::vector<cTreeItem*> leaves;
  for (int i = 0; i < 3; ++i) leaves.push_back(Add(p, u"leaf"));
  cTreeItem* q = Add(&root, u"Q");
  q->state |= kItemHasChildren;

  const std::vector<cRow> rows = Rows(kTreeGrid);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1].item, leaves[0]);
  EXPECT_EQ((std::pair{rows[1].x, rows[1].y}), (std::pair{16, 24}));
  EXPECT_EQ((std::pair{rows[2].x, rows[2].y}), (std::pair{16 + 68, 24}));
  EXPECT_EQ((std::pair{rows[3].x, rows[3].y}), (std::pair{16, 24 + 68}));
  EXPECT_EQ(rows[3].height, 68);
  // The half-filled second line still ends: Q starts below it.
  EXPECT_EQ(rows[4].item, q);
  EXPECT_EQ(rows[4].y, 24 + 2 * 68);

  // A grid leaf's rectangle is its cell; a parent row spans the view.
  cTreeItemWalk walk;
  BeginItemWalk(walk, metrics, &root, true, view, cPoint{0, 0}, kTreeGrid);
  EXPECT_EQ(GetWalkRowRect(walk), cRect(0, 0, view.right, 24));
  NextItemWalk(walk);
  NextItemWalk(walk);
  EXPECT_EQ(GetWalkRowRect(walk), cRect(84, 24, 84 + 68, 24 + 68));

  // Too narrow for one cell still gives one column.
  view = cRect(0, 0, 10, 400);
  const std::vector<cRow> narrow = Rows(kTreeGrid);
  EXPECT_EQ(narrow[2].y, 24 + 68);
  EXPECT_EQ(narrow[2].x, 16);
}

TEST_F(TreeModelTest, RowLayoutFollowsTheRowGeometry) {
  cTreeItem* p = Add(&root, u"P");
  p->state |= kItemExpanded;
  cTreeItem* child = Add(p, u"child");
  child->state |= kItemHasChildren;
  child->textWidth = 50;
  metrics.hasImages = true;
  metrics.parentHeight = 20;

  cTreeItemWalk walk;
  BeginItemWalk(walk, metrics, &root, true, view, cPoint{0, 0}, kTreeExpandButtons | kTreeCheckBoxes);
  NextItemWalk(walk);
  ASSERT_EQ(walk.Current(), child);
  cTreeItemLayout layout;
  // Row at y 20, depth 1, height 20: middle 30; button size 16 - 3 = 13.
  EXPECT_EQ(ComputeRowLayout(layout, walk), 23 + 16);
  EXPECT_EQ(layout.expandButton, cRect(19, 24, 32, 33));
  EXPECT_EQ(layout.checkBox, cRect(35, 24, 47, 36));
  EXPECT_EQ(layout.image, cRect(49, 22, 65, 38));
  EXPECT_EQ(layout.text, cRect(69, 21, 119, 39));
  EXPECT_EQ(layout.row, cRect(0, 20, 300, 40));
  EXPECT_EQ(layout.content, cRect(16, 20, 300, 40));
  EXPECT_EQ(layout.leftBox, cRect(266, 23, 282, 39));
  EXPECT_EQ(layout.rightBox, cRect(284, 23, 300, 39));

  // Without the styles and images the text follows the indent at once; a wide text
  // widens the row.
  child->textWidth = 400;
  metrics.hasImages = false;
  BeginItemWalk(walk, metrics, &root, true, view, cPoint{0, 0}, 0);
  NextItemWalk(walk);
  ComputeRowLayout(layout, walk);
  EXPECT_EQ(layout.text, cRect(20, 21, 420, 39));
  EXPECT_EQ(layout.row.right, 420);
  // Image index -1 reserves no image even with an image list.
  metrics.hasImages = true;
  child->imageIndex = -1;
  ComputeRowLayout(layout, walk);
  EXPECT_EQ(layout.text.left, 20);
}

TEST_F(TreeModelTest, DropTargetRules) {
  cTreeItem* parent = Add(&root, u"P");  // y 0..24
  parent->state |= kItemHasChildren;
  cTreeItem* leaf = Add(&root, u"L");  // y 24..44
  struct cCase {
    cPoint point;
    cTreeItem* target;
    std::uint8_t position;
  } cases[] = {
      {{10, 6}, parent, 1},    // the middle half starts at a quarter, inclusive
      {{10, 12}, parent, 1},   // the middle
      {{10, 17}, parent, 1},   // last line of the middle half
      {{10, 5}, nullptr, 7},   // top quarter: no target, position untouched
      {{10, 18}, nullptr, 7},  // bottom quarter
      {{10, 30}, leaf, 0},     // a leaf: before it
      {{10, 43}, leaf, 0},
      {{10, 60}, nullptr, 0},  // after the last row: none (the leaf set position 0)
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
    const cTreeDropTarget target = FindDropTarget(Source(), c.point, 7);
    EXPECT_EQ(target.item, c.target);
    EXPECT_EQ(target.position, c.position);
  }
}

TEST_F(TreeModelTest, DragStartsAfterMoreThanFourPixels) {
  struct cCase {
    cPoint to;
    bool drags;
  } cases[] = {{{4, 0}, false}, {{5, 0}, true},  {{0, -4}, false}, {{0, -5}, true},
               {{3, 3}, false}, {{3, 4}, true},  {{-4, -3}, true}, {{-4, 2}, false}};
  for (const cCase& c : cases) {
    EXPECT_EQ(DragDistanceReached(cPoint{100, 100}, cPoint{100 + c.to.x, 100 + c.to.y}), c.drags)
        << c.to.x << "," << c.to.y;
  }
}

TEST_F(TreeModelTest, RangeSelectionRunsFromTheFocusItemEitherWay) {
  std::vector<cTreeItem*> r;
  for (int i = 0; i < 5; ++i) r.push_back(Add(&root, u"r"));
  auto selected = [&] {
    std::string bits;
    for (cTreeItem* item : r) bits += item->IsSelected() ? '1' : '0';
    return bits;
  };

  // Downward: the focus item to the clicked one, both included.
  EXPECT_EQ(SelectRangeInRows(Source(), r[1], r[3], false).size(), 3u);
  EXPECT_EQ(selected(), "01110");

  // Upward: from the clicked item up to the one before the focus item; the focus
  // item's own bit is left as it is, set or not.
  for (auto& item : r) item->state = 0;
  EXPECT_EQ(SelectRangeInRows(Source(), r[3], r[1], false).size(), 2u);
  EXPECT_EQ(selected(), "01100");
  r[3]->state |= kItemSelected;
  SelectRangeInRows(Source(), r[3], r[0], false);
  EXPECT_EQ(selected(), "11110");

  // Toggle flips the selected ones inside the range.
  std::vector<cTreeItem*> changed = SelectRangeInRows(Source(), r[2], r[4], true);
  EXPECT_EQ(changed, (std::vector<cTreeItem*>{r[2], r[3], r[4]}));
  EXPECT_EQ(selected(), "11001");

  // Focus and clicked the same: only that item.
  for (auto& item : r) item->state = 0;
  SelectRangeInRows(Source(), r[2], r[2], false);
  EXPECT_EQ(selected(), "00100");
}

TEST_F(TreeModelTest, AdjacentRows) {
  cTreeItem* a = Add(&root, u"a");
  cTreeItem* hidden = Add(a, u"hidden");  // a stays collapsed
  cTreeItem* b = Add(&root, u"b");
  cTreeItem* c = Add(&root, u"c");
  EXPECT_EQ(FindAdjacentRow(Source(), nullptr, true), c);
  EXPECT_EQ(FindAdjacentRow(Source(), nullptr, false), a);
  EXPECT_EQ(FindAdjacentRow(Source(), a, true), nullptr);
  EXPECT_EQ(FindAdjacentRow(Source(), a, false), b);
  EXPECT_EQ(FindAdjacentRow(Source(), c, false), nullptr);
  EXPECT_EQ(FindAdjacentRow(Source(), c, true), b);
  EXPECT_EQ(FindAdjacentRow(Source(), hidden, true), nullptr);
  EXPECT_EQ(FindAdjacentRow(Source(), hidden, false), nullptr);

  std::int32_t y = -1, h = -1;
  EXPECT_TRUE(FindRow(Source(), c, y, h));
  EXPECT_EQ(y, 44);
  EXPECT_EQ(h, 20);
  EXPECT_FALSE(FindRow(Source(), hidden, y, h));
  EXPECT_EQ(y, 0);
  EXPECT_EQ(h, 20);
  EXPECT_EQ(FindParentItem(&root, hidden), a);
  EXPECT_EQ(FindParentItem(&root, b), &root);
}

TEST_F(TreeModelTest, HitTestFindsTheParts) {
  cTreeItem* p = Add(&root, u"P");
  p->state |= kItemHasChildren;
  p->textWidth = 30;
  metrics.parentHeight = 20;
  const std::uint32_t style = kTreeExpandButtons | kTreeCheckBoxes;
  // Button {3, 4, 16, 13}, check box {19, 4, 31, 16}, text {35, 1, 65, 19}.
  EXPECT_EQ(HitTestRows(Source(style), cPoint{5, 8}).part, kHitExpandButton);
  EXPECT_EQ(HitTestRows(Source(style), cPoint{20, 8}).part, kHitCheckBox);
  EXPECT_EQ(HitTestRows(Source(style), cPoint{40, 8}).part, kHitText);
  const cTreeHitInfo row = HitTestRows(Source(style), cPoint{200, 8});
  EXPECT_EQ(row.part, kHitRow);
  EXPECT_EQ(row.item, p);
  EXPECT_EQ(row.parent, &root);
  EXPECT_EQ(HitTestRows(Source(style), cPoint{200, 30}).item, nullptr);
}

class cRecordingHost : public cTreeItemHost {
 public:
  void ItemRemoving(cTreeItem* item) override {
    removed.push_back(std::u16string(item->text.View()));
    // The item is still whole while the host hears of it.
    EXPECT_EQ(item->text.GetLength(), removed.back().size());
  }
  std::vector<std::u16string> removed;
};

TEST_F(TreeModelTest, DeleteChildrenTellsTheHostParentsFirst) {
  cTreeItem* a = Add(&root, u"a");
  Add(a, u"a1");
  Add(&root, u"b");
  cRecordingHost host;
  root.DeleteChildren(&host);
  EXPECT_EQ(host.removed, (std::vector<std::u16string>{u"a", u"a1", u"b"}));
  EXPECT_TRUE(root.children.empty());
}

TEST_F(TreeModelTest, SortUsesTheOwnersComparisonOrKeepsTheOrder) {
  for (const char16_t* t : {u"d", u"b", u"a", u"c"}) Add(&root, t);
  auto texts = [&] {
    std::u16string s;
    for (auto& child : root.children) s += child->text.View();
    return s;
  };
  SortTreeChildren(root, nullptr);
  EXPECT_EQ(texts(), u"dbac");
  SortTreeChildren(root, [](const cTreeItem* a, const cTreeItem* b) { return a->text.View().compare(b->text.View()); });
  EXPECT_EQ(texts(), u"abcd");
  cTreeItem* inserted = root.InsertChild(1, u"x");
  EXPECT_EQ(inserted->imageIndex, 0);
  EXPECT_EQ(texts(), u"axbcd");
  root.InsertChild(99, u"z");
  EXPECT_EQ(texts(), u"axbcdz");
}

// The order a selection sort gives (the first smallest of the rest swapped into place),
// beside the sort on many children: distinct keys, and keys with ties whose placing is
// the selection sort's own. The comparison counts show the merge road ran.
TEST_F(TreeModelTest, SortOfManyChildrenKeepsTheSelectionSortsOrder) {
  struct cCase {
    int count;
    int keys;  // sort keys among the children; 0: each its own
  };
  for (const cCase c : {cCase{300, 0}, cCase{300, 7}, cCase{3, 2}, cCase{40, 0}}) {
    cTreeItem parent;
    std::vector<std::u16string> names;
    std::uint32_t seed = 99u + unsigned(c.keys);
    for (int i = 0; i < c.count; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // The key is the first letters; the index after the bar tells equal keys apart.
      const int key = c.keys ? int((seed >> 8) % unsigned(c.keys)) : (i * 7919) % c.count;
      names.push_back(std::u16string(1, char16_t(u'A' + key % 26)) + std::u16string(1, char16_t(u'A' + key / 26 % 26)) +
                      std::u16string(1, char16_t(u'A' + key / 676 % 26)) + u"|" +
                      std::u16string(1, char16_t(u'a' + i % 26)) + std::u16string(1, char16_t(u'a' + i / 26)));
      parent.AppendChild(new cTreeItem)->SetText(names.back().c_str());
    }
    auto key = [](const std::u16string& s) { return s.substr(0, s.find(u'|')); };
    long comparisons = 0;
    const cTreeItemCompare compare = [&](const cTreeItem* a, const cTreeItem* b) {
      ++comparisons;
      return key(std::u16string(a->text.View())).compare(key(std::u16string(b->text.View())));
    };
    std::vector<std::u16string> expected = names;
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
      std::size_t best = i;
      for (std::size_t j = i + 1; j < expected.size(); ++j)
        if (key(expected[j]).compare(key(expected[best])) < 0) best = j;
      std::swap(expected[i], expected[best]);
    }
    SortTreeChildren(parent, compare);
    std::vector<std::u16string> got;
    for (const auto& child : parent.children) got.push_back(std::u16string(child->text.View()));
    EXPECT_EQ(got, expected) << c.count << " children, " << c.keys << " keys";
    if (c.count == 300 && c.keys == 0) {
      EXPECT_LT(comparisons, 10000) << "a selection sort takes 44,850";
    }
  }
}

TEST(TreeColumns, ColumnRectanglesAndHeaderSortDirection) {
  const cRect text(40, 3, 90, 17);
  const std::vector<std::int32_t> widths{100, 60, 80};
  EXPECT_EQ(ColumnTextRect(text, widths, 0), cRect(40, 3, 98, 17));
  EXPECT_EQ(ColumnTextRect(text, widths, 1), cRect(102, 3, 158, 17));
  EXPECT_EQ(ColumnTextRect(text, widths, 2), cRect(162, 3, 238, 17));
  // A column past the header's is empty.
  const cRect past = ColumnTextRect(text, widths, 3);
  EXPECT_LE(past.right, past.left);

  EXPECT_TRUE(HeaderClickSortsDescending(2, 2, 1));
  EXPECT_FALSE(HeaderClickSortsDescending(2, 2, 2));
  EXPECT_FALSE(HeaderClickSortsDescending(2, 2, 0));
  EXPECT_TRUE(HeaderClickSortsDescending(1, 2, 2));
  EXPECT_FALSE(HeaderClickSortsDescending(1, -1, 1));
}

TEST_F(TreeModelTest, LargeRowsGrowRowsAndButtonsButNotGridCells) {
  metrics.largeRows = true;
  cTreeItem* p = Add(&root, u"P");
  p->state |= kItemExpanded;
  Add(p, u"leaf");
  Add(&root, u"Q");
  const std::vector<cRow> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].height, 36);  // 24 * 3 / 2
  EXPECT_EQ(rows[1].y, 36);
  EXPECT_EQ(rows[1].height, 30);  // 20 * 3 / 2
  EXPECT_EQ(rows[2].y, 66);
  cTreeItemWalk walk;
  BeginItemWalk(walk, metrics, &root, true, view, cPoint{0, 0}, kTreeExpandButtons);
  cTreeItemLayout layout;
  ComputeRowLayout(layout, walk);
  // Button size (16 - 3) * 3 / 2 = 19, from the middle 18 less 9, its bottom 19 below the top.
  EXPECT_EQ(layout.expandButton, cRect(3, 9, 22, 19));
  const std::vector<cRow> grid = Rows(kTreeGrid);
  EXPECT_EQ(grid[1].height, 68);
  EXPECT_EQ(grid[2].y, 36 + 68);
}

}  // namespace
