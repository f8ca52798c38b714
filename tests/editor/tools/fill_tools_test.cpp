// The paint bucket and the gradation fill over a real document on a small canvas.
#include <gtest/gtest.h>

#include <string>

#include "editor/doc_fixture.h"
#include "editor/tools/fake_tool_env.h"
#include "editor/tools/fill_tools.h"
#include "raster/region_mask.h"

namespace EditorTest {
namespace {

// Runs both fill tools on one 8 x 8 layer and reads the result back from the document. The flood
// fill works on the press alone, while the gradation needs press, move and release; what they
// change goes into the history, so a test can undo one fill and start the next on the original
// pixels. The fill colour is state shared beyond the fixture, so it is saved in SetUp and put back
// in TearDown.
class FillTools : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    ASSERT_TRUE(doc.NewBlank({8, 8}));
    SetToolHost(&keys);
    view.document = &doc;
    for (cTool* tool : {static_cast<cTool*>(&flood), static_cast<cTool*>(&gradation)}) {
      tool->SetView(&view);
      tool->SetDocument(&doc);
    }
    // A white layer with a black cross splitting it: column 3 and row 3.
    auto image = MakeImage(u"Layer", {0, 0, 8, 8}, 0xFFFFFFFFu);
    for (int i = 0; i < 8; ++i) {
      image->picture.SetPixel({3, i}, 0xFF000000u);
      image->picture.SetPixel({i, 3}, 0xFF000000u);
    }
    image->picture.SetPixel({6, 6}, 0xFFFFFFFEu);  // one unit off white
    layer = Add(Root(), std::move(image));
    doc.Select(layer, false, false);
    saved = ToolColors().color[0];
    // Green occurs nowhere in the layer, so a green pixel can only come from a fill.
    ToolColors().color[0] = 0xFF00FF00u;
  }
  void TearDown() override {
    ToolColors().color[0] = saved;
    SetToolHost(nullptr);
    DocFixture::TearDown();
  }
  // The commit puts a copy in the layer's place: read whatever is current.
  std::uint32_t At(int x, int y) {
    auto* now = dynamic_cast<cMvImage*>(doc.GetEditTarget());
    // Zero is none of the layer's colours, so a missing image fails the comparisons.
    return now ? now->picture.GetPixel(x, y) : 0u;
  }
  std::string NewestLabel() {
    const Pattern::cAction* a = doc.GetHistory().GetNewestUndo();
    return a ? Narrow(a->GetName().c_str()) : "";
  }

  cFakeToolHost keys;
  cFakeToolView view;
  cFloodFillTool flood;
  cGradationFillTool gradation;
  cMvImage* layer = nullptr;
  std::uint32_t saved = 0;
};

TEST_F(FillTools, ToleranceZeroFillsOnlyTheSeedColourReachedThroughFourNeighbours) {
  flood.m_tolerance = 0;
  cPoint click{5, 5};
  flood.OnLButtonDown(1, click);
  EXPECT_EQ(NewestLabel(), "Flood Fill");
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // The cross leaves columns and rows 4 to 7 around the click: 16 pixels, less the off-white
      // one at (6, 6).
      const bool filled = x > 3 && y > 3 && !(x == 6 && y == 6);
      EXPECT_EQ(At(x, y), filled ? 0xFF00FF00u : (x == 3 || y == 3) ? 0xFF000000u : x == 6 && y == 6 ? 0xFFFFFFFEu
                                                                                                    : 0xFFFFFFFFu)
          << x << "," << y;
    }
  doc.GetHistory().Undo();
  EXPECT_EQ(At(5, 5), 0xFFFFFFFFu);
  // The default tolerance 16 takes the pixel one unit off.
  flood.m_tolerance = 16;
  flood.OnLButtonDown(1, click);
  EXPECT_EQ(At(6, 6), 0xFF00FF00u);
  EXPECT_EQ(At(0, 0), 0xFFFFFFFFu) << "the cross keeps the quarters apart";
}

TEST_F(FillTools, ARegionLimitsBothFills) {
  Painter::cRegionMask& region = doc.GetRegion();
  ASSERT_TRUE(region.CreateFilled(2, 8, 255));
  // A mask 2 wide at x 4 covers columns 4 and 5, so column 6 is the first one outside.
  region.x = 4, region.y = 0, region.empty = false;
  cPoint click{5, 5};
  flood.OnLButtonDown(1, click);
  EXPECT_EQ(At(5, 5), 0xFF00FF00u);
  EXPECT_EQ(At(6, 5), 0xFFFFFFFFu);
  // Takes the green back, so that the gradation starts from the white layer.
  doc.GetHistory().Undo();
  cPoint from{0, 0}, to{7, 0};
  gradation.OnLButtonDown(1, from);
  gradation.OnMouseMove(1, to);
  gradation.OnLButtonUp(0, to);
  EXPECT_EQ(NewestLabel(), "Gradation Fill");
  EXPECT_NE(At(4, 0), 0xFFFFFFFFu);
  EXPECT_EQ(At(7, 0), 0xFFFFFFFFu);
  EXPECT_EQ(At(0, 0), 0xFFFFFFFFu);
}

TEST_F(FillTools, ShiftKeepsTheGradationLineToAnAxisOrDiagonal) {
  // With Shift the longer side is kept and the shorter becomes 0 or equal to it, with its sign.
  // Over a length of 10, a side of 3 drops to 0, while 5 and 6 grow to 10.
  struct {
    cPoint to, end;
    bool shift;
  } cases[] = {{{10, 3}, {10, 0}, true}, {{10, 5}, {10, 10}, true}, {{10, 6}, {10, 10}, true}, {{-3, 10}, {0, 10}, true},
               {{-6, 10}, {-10, 10}, true}, {{10, 3}, {10, 3}, false}};
  for (auto& c : cases) {
    cPoint start{0, 0}, to = c.to;
    gradation.OnLButtonDown(1, start);
    // 5 is the button flag 1 plus the Shift flag 4.
    gradation.OnMouseMove(c.shift ? 5 : 1, to);
    EXPECT_EQ(gradation.DragState().current, c.end) << c.to.x << "," << c.to.y;
    // Shift pressed and released mid-drag redoes the line from the pointer.
    view.cursor = c.to;
    // A key call brings no position, so the tool reads the pointer from the view; the cursor must
    // be set first.
    gradation.OnKeyDown(16, 1, 0);
    const cPoint snapped = gradation.DragState().current;
    gradation.OnKeyUp(16, 1, 0);
    EXPECT_EQ(gradation.DragState().current, c.to);
    if (c.shift) {
      EXPECT_EQ(snapped, c.end);
    }
    // Ends the drag, so that the next case starts a new line from its own press.
    gradation.OnLButtonUp(0, to);
  }
}

// Both tools get a complete gesture, so an empty history shows that neither the press nor the
// release committed anything.
TEST_F(FillTools, ALockedLayerIsLeftAlone) {
  layer->locked = true;
  cPoint click{5, 5};
  flood.OnLButtonDown(1, click);
  gradation.OnLButtonDown(1, click);
  cPoint to{0, 0};
  gradation.OnMouseMove(1, to);
  gradation.OnLButtonUp(0, to);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  EXPECT_EQ(At(5, 5), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace EditorTest
