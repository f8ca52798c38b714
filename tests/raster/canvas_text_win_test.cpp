/*
 * Renders short strings on a transparent picture and measures where ink lands. The helper returns
 * the bounds and number of pixels with non-zero alpha, and the tests judge placement and width
 * from these, without comparing glyph shapes.
 */
#include <gtest/gtest.h>

#include "raster/canvas.h"
#include "raster/font_style.h"
#include "raster/picture.h"

using namespace Painter;

namespace {

// The bounds start inverted so that the first inked pixel sets all four; right and bottom are
// inclusive. Without ink they stay inverted, so check count first.
struct cInk {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

cInk Draw(const char16_t* text, const char16_t* face, std::uint32_t flags, cRect rect = {0, 0, 120, 60}) {
  cPicture picture;
  picture.Create32(120, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) *reinterpret_cast<std::uint32_t*>(picture.PixelAt(x, y)) = 0;
  cCanvas canvas(picture);
  cFontStyle font;
  font.Typeface = face;
  font.Size = 24;
  // Black text differs from the zeroed background only in alpha, hence the test of the top byte
  // below.
  canvas.DrawText(text, rect, font, 0xFF000000u, flags);
  cInk ink;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x)
      if (picture.GetPixel(x, y) >> 24) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ++ink.count;
      }
  return ink;
}

}  // namespace

TEST(CanvasText, InkInsideItsRectangle) {
  cInk ink = Draw(u"Hi", u"Liberation Sans", 0, {10, 10, 110, 50});
  ASSERT_GT(ink.count, 0);
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 10);
  EXPECT_LT(ink.right, 110);
  EXPECT_LT(ink.bottom, 50);
}

TEST(CanvasText, CentringIsSymmetric) {
  cInk ink = Draw(u"H", u"Liberation Sans", 1 | 4);
  ASSERT_GT(ink.count, 0);
  // Compares the blank columns on both sides; 119 is the last column, so ink from 52 to 67 leaves
  // 52 on each.
  EXPECT_LE(std::abs(ink.left - (119 - ink.right)), 1);
  EXPECT_LE(std::abs(ink.top - (59 - ink.bottom)), 4);  // the cell, not the ink, is centred down
}

TEST(CanvasText, EmptyTextDrawsNothing) { EXPECT_EQ(Draw(u"", u"Liberation Sans", 1 | 4).count, 0); }

TEST(CanvasText, KoreanWithNanum) { EXPECT_GT(Draw(u"\uD55C\uAE00", u"NanumGothic", 0).count, 0); }

// A pair is one character: narrower than its two halves drawn as two glyphs.
TEST(CanvasText, SurrogatePairIsOneGlyph) {
  cInk pair = Draw(u"\U00010000", u"Liberation Sans", 0);
  // The low half comes first, so the two units cannot join into a pair.
  cInk halves = Draw(u"\xDC00\xD800", u"Liberation Sans", 0);
  ASSERT_GT(pair.count, 0);
  ASSERT_GT(halves.count, 0);
  EXPECT_LT(pair.right - pair.left, halves.right - halves.left);
}
