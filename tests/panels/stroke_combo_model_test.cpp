// The stroke combo's item pictures, drawn on a canvas: the stroke's width and ends by
// the kind of combo, the join preview kept inside its item, and the text beside it.
#include <gtest/gtest.h>

#include "panels/colour/stroke_combo_model.h"
#include "raster/canvas.h"
#include "raster/picture.h"

namespace {

using namespace ColourModel;

constexpr Painter::Color kInk = 0xFF102030u;

struct cItemPicture {
  // An 80 x 12 item at the top of an 80 x 60 picture unless told otherwise.
  explicit cItemPicture(std::int32_t id, std::int64_t index, std::intptr_t data, cRect item = {0, 0, 80, 12},
                        cPoint origin = {0, 0}) {
    picture.Create32(80, 60);
    Painter::cCanvas canvas(picture);
    canvas.Clear(0);
    drawing = StrokeItemDrawing(id, item, index, data, kInk);
    DrawStrokeItem(canvas, drawing, origin);
  }
  bool Inked(int x, int y) const { return picture.GetPixel(x, y) == kInk; }
  bool Blank(int x, int y) const { return (picture.GetPixel(x, y) >> 24) == 0; }
  Painter::cPicture picture;
  cStrokeItemDrawing drawing;
};

TEST(StrokeComboItem, WidthAndEndsByKind) {
  // h = 12: the line runs at y = 6 from x = 6 to 80 / 2 - 6 = 34.
  struct Case {
    std::int32_t id;
    std::int64_t index;
    std::intptr_t data;
    int halfWidth;  // rows 6 - halfWidth .. 6 + halfWidth - 1 inked
    int rightEnd;   // first blank column on the line
  } cases[] = {
      {kStrokeStartCap, 0, 0, 4, 34},   // flat cap, (2h)/3 = 8 wide
      {kStrokeEndCap, 0, 1, 4, 38},     // square end: half the width further
      {kStrokeStartCap, 0, 5, 2, 34},   // an anchor type (above 3): h / 3 = 4 wide
      {kStrokeDashCap, 1, 0, 4, 38},    // the index is both caps
      {kStrokeLineStyle, 0, 0, 2, 34},  // solid, h / 3
      {1234, 0, 0, 1, 34},              // another control: h / 4 = 3, odd: shifted half a pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " data " << c.data);
    const cItemPicture item(c.id, c.index, c.data);
    EXPECT_TRUE(item.Inked(20, 6));
    EXPECT_TRUE(item.Inked(20, 6 - c.halfWidth));
    EXPECT_TRUE(item.Inked(20, 6 + c.halfWidth - 1));
    EXPECT_TRUE(item.Blank(20, 6 - c.halfWidth - 2));
    EXPECT_TRUE(item.Blank(20, 6 + c.halfWidth + 1));
    EXPECT_TRUE(item.Inked(7, 6)) << "the line starts h / 2 in";
    EXPECT_TRUE(item.Blank(c.rightEnd, 6));
    EXPECT_TRUE(item.Inked(c.rightEnd - 1, 6));
    EXPECT_EQ(item.drawing.text, (cRect{42, 0, 80, 12}));
  }
}

TEST(StrokeComboItem, DashStylesLeaveGapsAlongTheLine) {
  const cItemPicture solid(kStrokeLineStyle, 0, 0);
  const cItemPicture dashed(kStrokeLineStyle, 1, 0);
  int solidGaps = 0, dashGaps = 0;
  for (int x = 8; x < 32; ++x) {
    solidGaps += solid.Blank(x, 6);
    dashGaps += dashed.Blank(x, 6);
  }
  EXPECT_EQ(solidGaps, 0);
  EXPECT_GT(dashGaps, 0);
  EXPECT_EQ(dashed.drawing.style.dashStyle, 1);
}

TEST(StrokeComboItem, TheJoinStaysInsideTheLeftHalfOfItsItem) {
  // Item rows 20..31: the leg rises from (12, 44), below the item, to (12, 28), then runs
  // right to (34, 28), h wide (12).
  const cItemPicture join(kStrokeLineJoin, 2, 0, {0, 20, 80, 32});
  EXPECT_EQ(join.drawing.style.join, 2);
  EXPECT_TRUE(join.Inked(12, 30));
  EXPECT_TRUE(join.Inked(25, 28));
  for (int x = 0; x < 80; ++x) {
    EXPECT_TRUE(join.Blank(x, 32)) << "below the item, x " << x;
    EXPECT_TRUE(join.Blank(x, 19)) << "above the item, x " << x;
  }
  for (int y = 20; y < 32; ++y) EXPECT_TRUE(join.Blank(40, y)) << "right half, y " << y;
}

TEST(StrokeComboItem, ListItemsDrawAtTheirPlaceInThePicture) {
  // A scrolled list: item rectangles are in content coordinates, the picture shows the
  // content from the origin on.
  const cItemPicture item(kStrokeStartCap, 0, 0, {0, 100, 80, 112}, {0, 100});
  EXPECT_TRUE(item.Inked(20, 6));
  EXPECT_TRUE(item.Blank(20, 40));
  // The join's clip moves with it.
  const cItemPicture join(kStrokeLineJoin, 0, 0, {0, 100, 80, 112}, {0, 90});
  EXPECT_TRUE(join.Inked(12, 20));
  EXPECT_TRUE(join.Blank(12, 22)) << "below the item";
}

}  // namespace
