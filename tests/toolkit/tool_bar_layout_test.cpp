#include <gtest/gtest.h>

#include <climits>

#include "toolkit/controls/tool_bar_layout.h"

using namespace Window;

TEST(ToolBarLayout, ToolWindowPlacement) {
  const cRect client{0, 0, 300, 40};
  struct Case {
    const char* name;
    bool vertical, gripper, expanded;
    std::int32_t font;
    cRect tool;
  };
  const Case cases[] = {
      // Insets 0, 2, 2, 2 only.
      {"plain", false, false, true, 12, {0, 2, 298, 38}},
      // An expanded gripper takes 11 - 2 off the left, or the top of a column.
      {"gripper", false, true, true, 12, {9, 2, 298, 38}},
      {"gripper column", true, true, true, 12, {0, 11, 298, 38}},
      // Collapsed: the whole gripper, and both edges in by font height + 2.
      {"collapsed", false, false, false, 12, {14, 16, 298, 38}},
      {"collapsed gripper", false, true, false, 16, {29, 20, 298, 38}},
      {"collapsed column", true, true, false, 16, {18, 31, 298, 38}},
  };
  for (const Case& c : cases) {
    cToolBarPlacement bar;
    bar.vertical = c.vertical;
    bar.dockedGripper = c.gripper;
    bar.expanded = c.expanded;
    bar.fontHeight = c.font;
    EXPECT_EQ(ToolBarToolRect(client, bar), c.tool) << c.name;
  }
  // Saturates instead of wrapping.
  cToolBarPlacement far;
  far.expanded = false;
  far.fontHeight = INT32_MAX;
  EXPECT_EQ(ToolBarToolRect(client, far).left, INT32_MAX);
}

TEST(ToolBarLayout, FloatingStylesAndFilledPadding) {
  EXPECT_EQ(ToolBarFloatingStyle(0x1000), 0x82CC0000u);
  EXPECT_EQ(ToolBarFloatingStyle(0x1004), 0x82CC0000u);
  EXPECT_EQ(ToolBarFloatingStyle(0x0C04), 0x82C80000u);
  EXPECT_EQ(ToolBarFilledPadding({16, 24}), (cPoint{4, 6}));
  EXPECT_EQ(ToolBarFilledPadding({18, 3}), (cPoint{4, 0}));
}
