// Stretched source-over and tinting through a grey picture.
#include <gtest/gtest.h>

#include <vector>

#include "raster/canvas.h"
#include "raster/dab_fixture.h"
#include "raster/picture.h"

using namespace Painter;
using dab_test::GuardedTarget;
using dab_test::Solid;

namespace {

std::vector<int> Blues(const cPicture& p, int y) {
  std::vector<int> v;
  for (int x = 0; x < p.width; ++x) v.push_back(ColorBlue(p.GetPixel(x, y)));
  return v;
}

using Ints = std::vector<int>;

TEST(DrawPictureScaled, EqualSizeIgnoresClipOneMorePixelHonoursIt) {
  cPicture source = Solid(3, 2, MakeColor(0, 0, 200));
  cPicture target = Solid(5, 2, 0);
  cCanvas canvas(target);
  canvas.clip = cRect(0, 0, 1, 2);
  canvas.DrawPictureScaled(cRect(1, 0, 4, 2), source, cRect(0, 0, 3, 2), false);
  EXPECT_EQ(Blues(target, 0), (Ints{0, 200, 200, 200, 0}));
  target.Fill(0);
  canvas.clip = cRect(0, 0, 2, 2);
  canvas.DrawPictureScaled(cRect(0, 0, 4, 2), source, cRect(0, 0, 3, 2), false);
  EXPECT_EQ(Blues(target, 1), (Ints{200, 200, 0, 0, 0}));
}

TEST(DrawPictureScaled, DoublingNearestRepeatsEveryPixel) {
  cPicture source = Solid(2, 2, 0);
  source.SetPixel({0, 0}, MakeColor(0, 0, 10));
  source.SetPixel({1, 0}, MakeColor(0, 0, 20));
  source.SetPixel({0, 1}, MakeColor(0, 0, 30));
  source.SetPixel({1, 1}, MakeColor(0, 0, 40));
  cPicture target = Solid(4, 4, 0);
  cCanvas canvas(target);
  canvas.DrawPictureScaled(cRect(0, 0, 4, 4), source, cRect(0, 0, 2, 2), false);
  EXPECT_EQ(Blues(target, 0), (Ints{10, 10, 20, 20}));
  EXPECT_EQ(Blues(target, 1), (Ints{10, 10, 20, 20}));
  EXPECT_EQ(Blues(target, 2), (Ints{30, 30, 40, 40}));
  EXPECT_EQ(Blues(target, 3), (Ints{30, 30, 40, 40}));
}

TEST(DrawPictureScaled, DoublingSmoothHalvesAndKeepsTheEdgeRules) {
  // p = 0, q = 200 on the top row, r = 100, s = 40 below.
  cPicture source = Solid(2, 2, 0);
  source.SetPixel({0, 0}, MakeColor(0, 0, 0));
  source.SetPixel({1, 0}, MakeColor(0, 0, 200));
  source.SetPixel({0, 1}, MakeColor(0, 0, 100));
  source.SetPixel({1, 1}, MakeColor(0, 0, 40));
  cPicture target = Solid(4, 4, 0);
  cCanvas canvas(target);
  canvas.DrawPictureScaled(cRect(0, 0, 4, 4), source, cRect(0, 0, 2, 2), true);
  // fx = 128 on odd columns, fy = 128 on odd rows.
  EXPECT_EQ(Blues(target, 0), (Ints{0, 100, 200, 200}));
  // Row 1: (0 + 200 + 100 + 40) / 4 = 85; at the last column the bottom-right
  // weight goes to p: (3 x 200 + 40) / 4 = 160.
  EXPECT_EQ(Blues(target, 1), (Ints{50, 85, 120, 160}));
  // The last row: r = s = p; with fy = 0 only p and q count, (100 + 40) / 2,
  // and with fy = 128 the odd column gives (3 x 100 + 40) / 4 = 85.
  EXPECT_EQ(Blues(target, 2), (Ints{100, 70, 40, 40}));
  EXPECT_EQ(Blues(target, 3), (Ints{100, 85, 40, 40}));
  EXPECT_EQ(ColorAlpha(target.GetPixel(1, 1)), 255);
}

TEST(DrawPictureScaled, HighZoomStartsAtTheRightSourceColumn) {
  // (x0 - dest left) x sw = 99990 x 30000 passes the 32-bit range.
  cPicture source;
  ASSERT_TRUE(source.Create32(30000, 1));
  for (int x = 0; x < 30000; ++x) source.SetPixel({x, 0}, MakeColor(0, x >> 8, x & 255));
  cPicture target = Solid(10, 1, 0);
  cCanvas canvas(target);
  canvas.DrawPictureScaled(cRect(-99990, 0, 10, 1), source, cRect(0, 0, 30000, 1), false);
  for (int x = 0; x < 10; ++x) {
    const std::int64_t expected = (std::int64_t(x) + 99990) * 30000 / 100000;
    const Color c = target.GetPixel(x, 0);
    EXPECT_EQ(ColorGreen(c) * 256 + ColorBlue(c), expected) << x;
  }
}

TEST(TintScaled, SameSizeAndScaledAgree) {
  // Black paints the full colour, white nothing, 128 about half.
  cPicture grey = Solid(3, 1, 0);
  grey.SetPixel({0, 0}, MakeColor(0, 0, 0));
  grey.SetPixel({1, 0}, MakeColor(255, 255, 255));
  grey.SetPixel({2, 0}, MakeColor(128, 128, 128));
  const Color colour = MakeColor(250, 10, 20, 200);
  const Color expected[3] = {colour, 0u, MakeColor(250, 10, 20, 127 * 200 / 255)};

  cPicture same = Solid(3, 1, 0);
  cCanvas c1(same);
  cRect src(0, 0, 3, 1);
  c1.TintScaled(cRect(0, 0, 3, 1), grey, src, &colour);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(same.GetPixel(x, 0), expected[x]) << x;

  cPicture scaled = Solid(6, 2, 0);
  cCanvas c2(scaled);
  cRect src2(0, 0, 3, 1);
  c2.TintScaled(cRect(0, 0, 6, 2), grey, src2, &colour);
  for (int x = 0; x < 6; x += 2)  // even columns sample one source pixel whole
    for (int y = 0; y < 2; ++y) EXPECT_EQ(scaled.GetPixel(x, y), expected[x / 2]) << x;
  // Odd column 1 mixes black and white: red 127, coverage 128 x 200 / 255.
  EXPECT_EQ(scaled.GetPixel(1, 0), MakeColor(250, 10, 20, 128 * 200 / 255));
}

TEST(TintScaled, ClipCuttingTheEdgesTrimsTheSourceRect) {
  cPicture grey = Solid(4, 2, MakeColor(0, 0, 0));
  const Color colour = MakeColor(1, 2, 3, 255);
  cPicture target = Solid(6, 2, 0);
  cCanvas canvas(target);
  // Cut on the left, top and right: the right edge counts from the source
  // left as it was before the trim.
  canvas.clip = cRect(2, 1, 4, 2);
  cRect src(0, 0, 4, 2);
  canvas.TintScaled(cRect(1, 0, 5, 2), grey, src, &colour);
  EXPECT_EQ(src, cRect(1, 1, 3, 2));
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 2; ++y)
      EXPECT_EQ(target.GetPixel(x, y), (y == 1 && x >= 2 && x < 4) ? colour : 0u) << x << y;
}

TEST(ScaledDrawing, WritesOnlyInsideTheClipAndReadsOnlyInsideTheSource) {
  cPicture source = Solid(4, 4, MakeColor(10, 20, 30, 255));
  const Color colour = MakeColor(200, 0, 0, 255);
  const cRect dests[] = {{-5, -5, 3, 3}, {8, 8, 20, 30}, {-100, 4, 100, 6}, {3, 3, 4, 4}};
  const cRect sources[] = {{0, 0, 4, 4}, {-2, -2, 3, 3}, {2, 2, 9, 9}, {0, 0, 1, 1}};
  for (const cRect& d : dests)
    for (const cRect& s : sources)
      for (int smooth = 0; smooth < 3; ++smooth) {
        GuardedTarget t(14, 14, 2, 0);
        cCanvas canvas(t.pic);
        cRect src = s;
        if (smooth == 2)
          canvas.TintScaled(d, source, src, &colour);
        else
          canvas.DrawPictureScaled(d, source, s, smooth == 1);
        EXPECT_TRUE(t.GuardIntact()) << d.left << "," << d.top << " " << s.left << " " << smooth;
      }
}

}  // namespace
