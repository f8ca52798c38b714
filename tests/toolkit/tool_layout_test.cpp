#include <gtest/gtest.h>

#include <vector>

#include "toolkit/controls/tool_window.h"

using Window::cButtonLayoutCursor;
using Window::cToolButton;
using Window::cToolWindow;
using Window::cToolLayoutSource;

namespace {

constexpr int kHide = -100;  // a hidden 20 x 20 button

// A list from ids: > 0 a 20 x 20 button, 0 a 4 x 4 separator, -1 a flexible space.
struct Tools {
  explicit Tools(std::vector<int> ids, std::uint32_t style = 0, int cross = 1) {
    for (int id : ids) {
      auto b = std::make_unique<cToolButton>();
      b->command = id == kHide ? 7 : id;
      if (id == kHide) b->state = Window::kToolButtonHidden;
      b->size = id == 0 ? cPoint{4, 4} : cPoint{20, 20};
      list.buttons.push_back(std::move(b));
    }
    source.list = &list;
    source.style = style;
    source.crossCount = cross;
  }
  struct Walked {
    std::size_t index;
    cRect rect;
  };
  std::vector<Walked> Walk(cRect bounds, bool vertical = false) const {
    std::vector<Walked> out;
    cButtonLayoutCursor c;
    for (Window::BeginToolButtonLayout(c, source, bounds, vertical); !c.AtEnd(); Window::NextToolButtonLayout(c)) {
      out.push_back({c.index, c.rect});
    }
    return out;
  }
  cToolWindow::cButtonList list;
  cToolLayoutSource source;
};

const cRect kUnbounded(0, 0, Window::kUnboundedLayout, Window::kUnboundedLayout);

}  // namespace

TEST(ToolLayout, FlexibleSpacesStretchToTheBound) {
  struct Case {
    std::vector<int> ids;
    cRect bounds;
    int cross;
    std::vector<int> lefts;  // left edges of the walked items, margin 2 included
  } cases[] = {
      // A, space, B in 200: sum 56, stretch 144, B at 28 + 144 plus the margin.
      {{1, -1, 2}, cRect(0, 0, 200, 40), 1, {2, 174}},
      // Two spaces share 144 - 28 = 116 spare: 58 each.
      {{1, -1, 2, -1, 3}, cRect(0, 0, 200, 40), 1, {2, 88, 174}},
      // Unbounded, or more than one per line: no stretch.
      {{1, -1, 2}, cRect(0, 0, Window::kUnboundedLayout, 40), 1, {2, 30}},
      {{1, -1, 2, 3}, cRect(0, 0, 200, 200), 2, {2, 2, 30}},
      // A space at the start moves the first item too.
      {{-1, 1}, cRect(0, 0, 100, 40), 1, {74}},
  };
  for (const auto& c : cases) {
    Tools tools(c.ids, 0, c.cross);
    std::vector<int> lefts;
    for (const auto& w : tools.Walk(c.bounds)) lefts.push_back(w.rect.left);
    EXPECT_EQ(lefts, c.lefts);
  }
}

TEST(ToolLayout, SeparatorsTakeNoRoomAtTheStartAndTwelvePixelsBetween) {
  Tools tools({0, 1, 0, 2});
  const auto walked = tools.Walk(kUnbounded);
  ASSERT_EQ(walked.size(), 3u);
  EXPECT_EQ(walked[0].index, 1u);
  EXPECT_EQ(walked[0].rect, cRect(2, 2, 30, 30));
  // The separator: 2 pixels at its left edge, from the top to the tallest bottom so far.
  EXPECT_EQ(walked[1].index, 2u);
  EXPECT_EQ(walked[1].rect, cRect(30, 2, 32, 30));
  EXPECT_EQ(walked[2].rect, cRect(42, 2, 70, 30));
  // Vertically the same along y.
  const auto down = tools.Walk(kUnbounded, true);
  ASSERT_EQ(down.size(), 3u);
  EXPECT_EQ(down[1].rect, cRect(2, 30, 30, 32));
  EXPECT_EQ(down[2].rect, cRect(2, 42, 30, 70));
}

TEST(ToolLayout, CrossCountTwoFillsColumnsOfTwo) {
  Tools tools({1, 2, 3, 4}, 0, 2);
  std::vector<cRect> rects;
  for (const auto& w : tools.Walk(kUnbounded)) rects.push_back(w.rect);
  EXPECT_EQ(rects, (std::vector<cRect>{cRect(2, 2, 30, 30), cRect(2, 30, 30, 58), cRect(30, 2, 58, 30),
                                       cRect(30, 30, 58, 58)}));
  EXPECT_EQ(Window::CalcToolLayoutSize(tools.source, {}, true, true, false), (cPoint{62, 62}));
}

TEST(ToolLayout, SizesCountTheLeftAndTopMarginsTwice) {
  Tools row({1, 2, 3});
  EXPECT_EQ(Window::CalcToolLayoutSize(row.source, {}, true, true, false), (cPoint{90, 34}));
  EXPECT_EQ(Window::CalcToolLayoutSize(row.source, {}, true, true, true), (cPoint{34, 90}));
  // Nothing visible walks no item and measures to the margins alone.
  Tools hidden({kHide, 0, kHide, 0});
  EXPECT_TRUE(hidden.Walk(kUnbounded).empty());
  EXPECT_EQ(Window::CalcToolLayoutSize(hidden.source, {}, true, true, false), (cPoint{4, 4}));
  Tools empty({});
  EXPECT_EQ(Window::CalcToolLayoutSize(empty.source, {}, true, true, false), (cPoint{4, 4}));
}

TEST(ToolLayout, HitTestAndButtonRectFollowTheWalk) {
  Tools tools({1, kHide, 0, 2});
  const cRect bounds(0, 0, 300, 40);
  EXPECT_EQ(Window::ToolHitTest(tools.source, bounds, false, {2, 2}), 0u);
  EXPECT_EQ(Window::ToolHitTest(tools.source, bounds, false, {29, 29}), 0u);
  EXPECT_EQ(Window::ToolHitTest(tools.source, bounds, false, {30, 2}), 2u);  // the separator line
  EXPECT_EQ(Window::ToolHitTest(tools.source, bounds, false, {32, 2}), Window::kNoToolItem);
  EXPECT_EQ(Window::ToolHitTest(tools.source, bounds, false, {42, 10}), 3u);
  EXPECT_EQ(Window::ToolHitTest(tools.source, bounds, false, {1, 1}), Window::kNoToolItem);
  EXPECT_EQ(Window::GetToolButtonRect(tools.source, bounds, false, 3), cRect(42, 2, 70, 30));
  EXPECT_EQ(Window::GetToolButtonRect(tools.source, bounds, false, 1), cRect());  // hidden
}

TEST(ToolLayout, FlowLinesWrapToTheStartOfTheNextLine) {
  // Flow: x grows by spacing 10 + 28. In 100 pixels the third button would reach the
  // bound (76 + 28 >= 100) and opens the next line at x 0, below the first.
  Tools tools({1, 2, 0, -1, 3, 4}, Window::kToolFlow);
  const auto walked = tools.Walk(cRect(0, 0, 100, 200));
  std::vector<std::size_t> indices;
  std::vector<cRect> rects;
  for (const auto& w : walked) {
    indices.push_back(w.index);
    rects.push_back(w.rect);
  }
  // The separator fits after B (76 + 12 < 100) and is placed; the space after it adds
  // nothing (no stretch in flow across lines of one), then C wraps.
  ASSERT_EQ(indices, (std::vector<std::size_t>{0, 1, 2, 4, 5}));
  EXPECT_EQ(rects[0], cRect(2, 2, 30, 30));
  EXPECT_EQ(rects[1], cRect(40, 2, 68, 30));
  EXPECT_EQ(rects[3], cRect(2, 30, 30, 58));
  EXPECT_EQ(rects[4], cRect(40, 30, 68, 58));
}

TEST(ToolButtons, LayerMaskButtonTakesAnOrphanedSeparatorAlong) {
  struct Case {
    std::vector<int> ids;
    std::vector<int> after;
  } cases[] = {
      {{5, 1127, 0, 0, 6}, {5, 0, 6}},
      {{5, 0, 1127, 0}, {5, 0}},
      {{5, 1127, 0, 6}, {5, 0, 6}},
      {{1127}, {}},
      {{5, 6}, {5, 6}},
  };
  for (const auto& c : cases) {
    Tools tools(c.ids);
    tools.list.RemoveLayerMaskButton();
    std::vector<int> ids;
    for (const auto& b : tools.list.buttons) ids.push_back(b->command);
    EXPECT_EQ(ids, c.after);
  }
}

TEST(ToolButtons, PromotingASubButtonCopiesItIntoItsGroup) {
  Tools tools({5, 10});
  cToolButton& group = *tools.list.At(1);
  group.subGroup = tools.list.MakeSubGroup();
  Painter::cPicture icon;
  for (int id : {10, 11, 12}) {
    auto b = std::make_unique<cToolButton>();
    b->command = id;
    b->textId = id + 100;
    if (id == 12) {
      b->ownText = u"Twelve";
      b->hasOwnText = true;
      b->icon = &icon;
    }
    group.subGroup->buttons.push_back(std::move(b));
  }
  EXPECT_EQ(tools.list.PromoteSubButton(99), 2u);
  EXPECT_EQ(group.command, 10);
  EXPECT_EQ(tools.list.PromoteSubButton(12), 1u);
  EXPECT_EQ(group.command, 12);
  EXPECT_EQ(group.textId, 112);
  EXPECT_EQ(group.ownText, u"Twelve");
  EXPECT_EQ(group.icon, &icon);
  EXPECT_EQ(group.subGroup->Count(), 3u);
}
