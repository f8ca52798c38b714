// The canvas record, its mapping and its pixel-by-pixel primitives.
#include <gtest/gtest.h>

#include <string>

#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/picture.h"
#include "raster/region_mask.h"

using namespace Painter;

namespace {

constexpr Color kPaper = MakeColor(0, 0, 0, 255);
constexpr Color kInk = MakeColor(255, 255, 255, 255);

cPicture Paper(int w, int h, Color c = kPaper) {
  cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  p.Fill(c);
  return p;
}

// Rows of the picture, '#' where the pixel is c, '.' elsewhere.
std::string Rows(const cPicture& p, Color c) {
  std::string s;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) s += p.GetPixel(x, y) == c ? '#' : '.';
    s += '\n';
  }
  return s;
}

TEST(Canvas, SetUpStates) {
  cCanvas d;
  EXPECT_EQ(d.picture, nullptr);
  EXPECT_EQ(d.mask, nullptr);
  EXPECT_EQ(d.mapping.windowExtCx, 1);
  EXPECT_EQ(d.mapping.viewportExtCy, 1);
  EXPECT_EQ(d.clip, cRect());
  EXPECT_EQ(d.antiAlias, 0);
  EXPECT_EQ(d.useMask, 1);

  cPicture p = Paper(7, 5);
  p.rect = {1, 1, 6, 4};
  cCanvas c(p);
  EXPECT_EQ(c.picture, &p);
  EXPECT_EQ(c.clip, cRect(1, 1, 6, 4));
  EXPECT_EQ(c.mapping.windowExtCx, 7);
  EXPECT_EQ(c.mapping.viewportExtCx, 7);
  EXPECT_EQ(c.mapping.windowExtCy, 5);
  EXPECT_EQ(c.mapping.viewportExtCy, 5);
  cRect r(1, 2, 3, 4);
  c.MapRect(r);
  EXPECT_EQ(r, cRect(1, 2, 3, 4));

  cRegionMask region;
  region.x = 3;
  region.y = -2;
  c.SetRegionMask(&region);
  EXPECT_EQ(c.useMask, 0);  // no pixel data
  ASSERT_TRUE(region.CreateFilled(2, 2, 255));
  c.SetRegionMask(&region);
  EXPECT_EQ(c.useMask, 1);
  EXPECT_EQ(c.maskX, 3);
  EXPECT_EQ(c.maskY, -2);
  EXPECT_EQ(c.MaskRect(), cRect(3, -2, 5, 0));
}

TEST(Canvas, MappingFormulas) {
  cCanvas c;
  c.mapping = {10, 20, 3, 4, 100, 200, 7, -9};
  struct Case {
    cRect in, out;
  };
  // origin + extent * (v - windowOrigin) / windowExtent, truncating towards zero.
  const Case cases[] = {
      {{10, 20, 13, 24}, {100, 200, 107, 191}},
      {{11, 21, 9, 19}, {100 + 7 / 3, 200 - 9 / 4, 100 - 7 / 3, 200 + 9 / 4}},
      {{12, 23, 8, 17}, {100 + 14 / 3, 200 - 27 / 4, 100 - 14 / 3, 200 + 27 / 4}},
  };
  for (const Case& k : cases) {
    cRect r = k.in;
    c.MapRect(r);
    EXPECT_EQ(r, k.out);
    cPoint a{k.in.left, k.in.top}, b{k.in.right, k.in.bottom};
    c.MapPoint(a);
    c.MapPoint(b);
    EXPECT_EQ(a, (cPoint{k.out.left, k.out.top}));
    EXPECT_EQ(b, (cPoint{k.out.right, k.out.bottom}));
  }
  // A zoom whose products leave 32 bits: 40000 * 60000 = 2.4e9.
  c.mapping = {0, 0, 3, 3, 0, 0, 40000, 40000};
  cRect r(0, 0, 60000, 60000);
  c.MapRect(r);
  EXPECT_EQ(r, cRect(0, 0, 800000000, 800000000));
  cPoint p{60000, -60000};
  c.MapPoint(p);
  EXPECT_EQ(p, (cPoint{800000000, -800000000}));
  // Results past the 32-bit range saturate instead of wrapping.
  c.mapping = {0, 0, 1, 1, 0, 0, 1 << 20, 1 << 20};
  r = cRect(-(1 << 12), 0, 1 << 12, 1);
  c.MapRect(r);
  EXPECT_EQ(r, cRect(INT32_MIN, 0, INT32_MAX, 1 << 20));
  // A zero window extent maps onto the viewport origin.
  c.mapping = {0, 0, 0, 0, 5, 6, 7, 8};
  r = cRect(1, 2, 3, 4);
  c.MapRect(r);
  EXPECT_EQ(r, cRect(5, 6, 5, 6));
}

TEST(Canvas, FillRectReplacesWithoutMaskAndBlendsWithOne) {
  const Color half = MakeColor(200, 100, 50, 128);
  cPicture p = Paper(4, 4, MakeColor(0, 0, 0, 255));
  cCanvas c(p);
  cRect r(-1, 1, 2, 9);
  c.FillRect(r, half);
  EXPECT_EQ(r, cRect(0, 1, 2, 4));  // clipped in place
  EXPECT_EQ(p.GetPixel(1, 3), half);
  EXPECT_EQ(p.GetPixel(2, 3), MakeColor(0, 0, 0, 255));

  // With a mask: byte 255 and alpha 255 write the colour; 128 blends with alpha 128.
  cPicture q = Paper(4, 1, MakeColor(0, 0, 0, 255));
  cChannel mask;
  ASSERT_TRUE(mask.Create(3, 1));
  mask.At(0, 0) = 255, mask.At(1, 0) = 128, mask.At(2, 0) = 0;
  cCanvas m(q);
  m.mask = &mask;
  m.maskX = 1;
  m.maskY = 0;
  cRect all(0, 0, 4, 1);
  m.FillRect(all, MakeColor(255, 255, 255, 255));
  EXPECT_EQ(all, cRect(1, 0, 4, 1));
  EXPECT_EQ(q.GetPixel(0, 0), MakeColor(0, 0, 0, 255));        // outside the mask
  EXPECT_EQ(q.GetPixel(1, 0), MakeColor(255, 255, 255, 255));  // byte 255
  EXPECT_EQ(q.GetPixel(2, 0), MakeColor(128, 128, 128, 255));  // 0 + 255 * 128 / 255
  EXPECT_EQ(q.GetPixel(3, 0), MakeColor(0, 0, 0, 255));        // byte 0
  // The half-transparent colour is blended, not written, through the mask.
  all = cRect(0, 0, 4, 1);
  m.FillRect(all, half);
  EXPECT_EQ(q.GetPixel(1, 0), MakeColor(255 + (200 - 255) * 128 / 255, 255 + (100 - 255) * 128 / 255,
                                        255 + (50 - 255) * 128 / 255, 255));

  // A mask without data draws nothing even where clip covers the rectangle.
  cChannel empty;
  m.mask = &empty;
  const Color before = q.GetPixel(1, 0);
  all = cRect(0, 0, 4, 1);
  m.FillRect(all, kInk);
  EXPECT_EQ(q.GetPixel(1, 0), before);
}

TEST(Canvas, DrawRectOutlineRows) {
  struct Case {
    cRect rect;
    const char* rows;
  };
  const Case cases[] = {
      {{1, 1, 5, 4}, ".....\n.####\n.....\n.####\n.....\n.....\n"},   // 3 rows: no sides
      {{1, 1, 5, 5}, ".....\n.####\n.#..#\n.#..#\n.####\n.....\n"},   // 4 rows: sides
      {{2, 0, 3, 6}, "..#..\n..#..\n..#..\n..#..\n..#..\n..#..\n"},   // one column: left only
      {{1, 2, 4, 3}, ".....\n.....\n.###.\n.....\n.....\n.....\n"},   // one row
      {{1, 1, 1, 5}, ".....\n.....\n.....\n.....\n.....\n.....\n"},   // empty
  };
  for (const Case& k : cases) {
    cPicture p = Paper(5, 6);
    cCanvas c(p);
    cRect r = k.rect;
    c.DrawRect(r, kInk, false);
    EXPECT_EQ(Rows(p, kInk), k.rows) << k.rect.left << "," << k.rect.top << "," << k.rect.right << ","
                                     << k.rect.bottom;
  }
  // The outline is written, not blended; clip cuts rows, columns and spans.
  cPicture p = Paper(5, 6);
  cCanvas c(p);
  c.clip = {0, 2, 3, 6};
  cRect r(1, 1, 5, 6);
  const Color see = MakeColor(9, 9, 9, 7);
  c.DrawRect(r, see, false);
  EXPECT_EQ(Rows(p, see), ".....\n.....\n.#...\n.#...\n.#...\n.##..\n");
}

TEST(Canvas, DrawRectMapsFillsAndBlends) {
  cPicture p = Paper(8, 6);
  cCanvas c(p);
  c.mapping = {0, 0, 1, 1, 1, 0, 2, 2};  // zoom 2, shifted one column
  c.clip = {0, 0, 6, 6};
  cRect r(0, 1, 3, 2);
  c.DrawRect(r, MakeColor(255, 0, 0, 128), true);
  EXPECT_EQ(r, cRect(1, 2, 7, 4));  // written back mapped
  const Color blended = MakeColor(255 * 128 / 255, 0, 0, 255);
  EXPECT_EQ(Rows(p, blended), "........\n........\n.#####..\n.#####..\n........\n........\n");
}

TEST(Canvas, FrameRectCorners) {
  cPicture p = Paper(5, 4);
  cCanvas c(p);
  const Color a = MakeColor(1, 1, 1, 255), b = MakeColor(2, 2, 2, 255);
  c.FrameRect(cRect(0, 0, 5, 4), a, b);
  EXPECT_EQ(Rows(p, a), "#####\n#....\n#....\n#....\n");
  EXPECT_EQ(Rows(p, b), ".....\n....#\n....#\n.####\n");
}

TEST(Canvas, ClearFillsTheViewportIgnoringClip) {
  cPicture p = Paper(6, 5);
  cCanvas c(p);
  c.mapping = {0, 0, 1, 1, 1, 1, 3, 2};
  c.clip = {0, 0, 1, 1};
  cChannel empty;
  c.mask = &empty;  // no data: would stop any masked operation
  c.Clear(kInk);
  EXPECT_EQ(Rows(p, kInk), "......\n.###..\n.###..\n......\n......\n");
  c.mapping = {0, 0, 1, 1, 4, -1, 5, 3};  // reaching outside the picture
  c.Clear(kInk);
  EXPECT_EQ(Rows(p, kInk), "....##\n.#####\n.###..\n......\n......\n");
}

TEST(Canvas, FillOutsideRectAndChecker) {
  cPicture p = Paper(5, 4);
  cCanvas c(p);
  c.clip = {0, 0, 0, 0};  // ignored by FillOutsideRect
  c.FillOutsideRect(cRect(1, 1, 3, 3), kInk);
  EXPECT_EQ(Rows(p, kInk), "#####\n#..##\n#..##\n#####\n");

  cPicture q = Paper(6, 4);
  cCanvas k(q);
  k.clip = {1, 0, 5, 3};
  const Color a = MakeColor(1, 1, 1, 255), b = MakeColor(2, 2, 2, 255);
  k.FillChecker(cRect(0, 0, 6, 4), 2, 2, a, b);
  EXPECT_EQ(Rows(q, a), ".#..#.\n.#..#.\n..##..\n......\n");
  EXPECT_EQ(Rows(q, b), "..##..\n..##..\n.#..#.\n......\n");
}

TEST(Canvas, DrawPictureIgnoresClipWithoutMask) {
  cPicture source = Paper(4, 4, kInk);
  cPicture p = Paper(6, 4);
  cCanvas c(p);
  c.clip = {0, 0, 2, 2};
  cPoint at{1, 1};
  cRect s(0, 0, 4, 4);
  EXPECT_TRUE(c.DrawPicture(at, source, s));
  EXPECT_EQ(Rows(p, kInk), "......\n.####.\n.####.\n.####.\n");
  EXPECT_EQ(at, (cPoint{1, 1}));  // handed on as copies

  // With the mask in use it stays inside clip ∩ mask and scales by the mask byte.
  cPicture q = Paper(6, 4);
  cCanvas m(q);
  cChannel mask;
  ASSERT_TRUE(mask.CreateFilled(6, 4, 255));
  mask.At(2, 2) = 128;
  m.mask = &mask;
  m.maskX = m.maskY = 0;
  m.clip = {0, 0, 3, 3};
  at = {1, 1};
  s = cRect(0, 0, 4, 4);
  EXPECT_TRUE(m.DrawPicture(at, source, s));
  EXPECT_EQ(at, (cPoint{1, 1}));
  EXPECT_EQ(s, cRect(0, 0, 2, 2));  // clipped in place
  EXPECT_EQ(Rows(q, kInk), "......\n.##...\n.#....\n......\n");
  EXPECT_EQ(q.GetPixel(2, 2), MakeColor(128, 128, 128, 255));

  // With opacity: a = ⌊⌊255 × 100 / 255⌋ × 128 / 255⌋ = 50.
  cPicture r = Paper(6, 4);
  m.picture = &r;
  at = {1, 1};
  s = cRect(0, 0, 4, 4);
  EXPECT_TRUE(m.DrawPictureWithOpacity(at, source, s, 100));
  EXPECT_EQ(r.GetPixel(2, 2), MakeColor(50, 50, 50, 255));
  EXPECT_EQ(r.GetPixel(1, 1), MakeColor(100, 100, 100, 255));
  EXPECT_EQ(r.GetPixel(3, 3), kPaper);
  // The opacity scales first: ⌊⌊11 × 100 / 255⌋ × 128 / 255⌋ = 2 (the other order gives 1),
  // laid on the 50 grey there: 50 + ⌊205 × 2 / 255⌋ = 51.
  StorePixel(source.PixelAt(1, 1), MakeColor(255, 255, 255, 11));
  at = {1, 1};
  s = cRect(0, 0, 4, 4);
  EXPECT_TRUE(m.DrawPictureWithOpacity(at, source, s, 100));
  EXPECT_EQ(r.GetPixel(2, 2), MakeColor(51, 51, 51, 255));

  // A mask without data: nothing, and still true.
  cChannel empty;
  m.mask = &empty;
  cPicture e = Paper(6, 4);
  m.picture = &e;
  at = {0, 0};
  s = cRect(0, 0, 4, 4);
  EXPECT_TRUE(m.DrawPicture(at, source, s));
  EXPECT_EQ(Rows(e, kPaper), "######\n######\n######\n######\n");
}

TEST(Canvas, LineAndRectEndsMeetUnderZoom) {
  cPicture p = Paper(40, 40);
  cCanvas c(p);
  c.mapping = {2, 1, 5, 5, 3, 0, 17, 13};
  cRect r(3, 2, 9, 8);
  cRect mapped = r;
  c.DrawRect(mapped, kInk, false);
  cPicture q = Paper(40, 40);
  cCanvas l(q);
  l.mapping = c.mapping;
  l.DrawLine({3, 2}, {8, 2}, kInk);
  EXPECT_EQ(q.GetPixel(mapped.left, mapped.top), kInk);
  cPoint end{8, 2};
  l.MapPoint(end);
  EXPECT_EQ(end.x, (3 + 17 * 6 / 5) - 0);
  EXPECT_EQ(p.GetPixel(end.x, mapped.top), kInk);
  EXPECT_EQ(q.GetPixel(end.x, mapped.top), kInk);
  // A zero window extent draws no line.
  cPicture z = Paper(4, 4);
  cCanvas zc(z);
  zc.mapping.windowExtCx = 0;
  zc.DrawLine({0, 0}, {3, 3}, kInk);
  EXPECT_EQ(Rows(z, kInk), "....\n....\n....\n....\n");
}

TEST(Canvas, DrawEllipseMapsAndFillsIgnoringClip) {
  cPicture p = Paper(12, 12);
  cCanvas c(p);
  c.mapping = {0, 0, 1, 1, 0, 0, 2, 2};
  c.clip = {0, 0, 1, 1};
  cRect r(1, 1, 5, 5);
  c.DrawEllipse(r, kInk);
  EXPECT_EQ(r, cRect(2, 2, 10, 10));
  EXPECT_EQ(p.GetPixel(6, 6), kInk);
  EXPECT_EQ(p.GetPixel(0, 0), kPaper);
  EXPECT_EQ(p.GetPixel(2, 2), kPaper);
}

}  // namespace
