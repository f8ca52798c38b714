/*
 * Compares the mosaic, cloud, checkerboard and noise filters with results worked out by hand or by
 * a plain second implementation. The random filters are checked by drawing the same numbers from
 * cReferenceRandom in the same order, so both the order and the number of draws are part of what
 * is tested. The cloud tests call SeedRandom(0) before a run to line the filter up with that
 * reference, whereas the noise tests draw extra numbers first to show that earlier draws have no
 * effect.
 */
#include "filters/generator_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "filter_test_util.h"
#include "filters/core/catalogue.h"
#include "filters/core/random.h"
#include "random_reference.h"

using namespace Morlaven;
using namespace FilterTest;
using Painter::Color;

namespace {

// The channels must already lie in 0 to 255, since nothing is masked; the casts come before the
// shifts because an alpha of 255 shifted by 24 does not fit a signed int.
Color Bgra(int b, int g, int r, int a) {
  return static_cast<Color>(a) << 24 | static_cast<Color>(r) << 16 | static_cast<Color>(g) << 8 |
         static_cast<Color>(b);
}

Color Grey(int v) { return Bgra(v, v, v, 255); }

TEST(Mosaic, EdgeCellsCountTheLastPixelsAgain) {
  // B = 10x, G = 10y, A = 255 - x on 10 x 10 with cells of 4: 3 x 3 cells, the
  // right column averaging columns 8, 9, 9, 9 and the bottom row rows 8, 9, 9, 9.
  Painter::cPicture source;
  source.Create32(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) source.SetPixel({x, y}, Bgra(10 * x, 10 * y, 7, 255 - x));
  cMosaicFilter f;
  // The expected averages below hold for cells of 4 only, so a changed default stops the test
  // here.
  ASSERT_EQ(f.cellWidth, 4);
  const Painter::cPicture out = ApplyTo(f, source);
  struct {
    int x, y;
    Color want;
  } cases[] = {
      {0, 0, Bgra(15, 15, 7, 253)},   // (0+10+20+30)/4; alpha (255+254+253+252)/4
      {3, 3, Bgra(15, 15, 7, 253)},
      {5, 2, Bgra(55, 15, 7, 249)},   // columns 4..7
      {8, 0, Bgra(87, 15, 7, 246)},   // (80+90*3)/4 = 87; (247+246*3)/4 = 246
      {9, 9, Bgra(87, 87, 7, 246)},
      {0, 9, Bgra(15, 87, 7, 253)},
  };
  for (const auto& c : cases) EXPECT_EQ(out.GetPixel(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(Mosaic, FlatPictureAndCellSizes) {
  const Painter::cPicture flat = Filled(13, 7, 0x7F102030);
  cMosaicFilter f;
  EXPECT_TRUE(SamePixels(ApplyTo(f, flat), flat));
  // A cell of 0 from a damaged record runs as the smallest cell, 2.
  cMosaicFilter zero, two;
  zero.cellWidth = zero.cellHeight = 0;
  two.cellWidth = two.cellHeight = 2;
  const Painter::cPicture source = Random(9, 5, 1);
  EXPECT_TRUE(SamePixels(ApplyTo(zero, source), ApplyTo(two, source)));
  EXPECT_EQ(zero.cellWidth, 0);  // the object keeps its field
  cRect out;
  // The request grows by one cell on each side: 10 - 4 = 6 and 20 - 4 = 16, 30 + 4 = 34 and 40 + 4
  // = 44.
  f.RequiredArea(out, cRect(10, 20, 30, 40), {100, 100});
  EXPECT_EQ(out, cRect(6, 16, 34, 44));
}

TEST(Cloud, SmallPicturesFromTheCornerValues) {
  // Reference: corners c0..c3, one draw for the centre, then the quadrants of
  // width and height 1 filled with the mean of their corners.
  const Color c1 = 0xFF102030, c2 = 0xFFF0E0D0;
  // Mixes c1 and c2 channel by channel, p = 0 giving c1 and p = 255 giving c2. With p = 51 the
  // blue byte is (48 x 204 + 208 x 51) / 255 = 80.
  const auto colour = [&](int p) {
    Color out = 0xFF000000u;
    for (int s = 0; s < 24; s += 8) {
      const int a = (c1 >> s) & 255, b = (c2 >> s) & 255;
      out |= static_cast<Color>((a * (255 - p) + b * p) / 255) << s;
    }
    return out;
  };
  for (int size : {1, 2}) {
    SCOPED_TRACE(size);
    cReferenceRandom rnd;
    // The draws run from left to right, since the variables of one declaration are initialised in
    // order; the centre's draw must follow all four corners.
    const int k0 = rnd.Next() % 255, k1 = rnd.Next() % 255, k2 = rnd.Next() % 255,
              k3 = rnd.Next() % 255;
    const int r = rnd.Next();
    const int v = std::clamp((k0 + k1 + k2 + k3) / 4 + ((r % 512) - 256), 0, 255);
    const int top = (k0 + k1) / 2, left = (k0 + k2) / 2, right = (k1 + k3) / 2,
              bottom = (k2 + k3) / 2;
    cCloudFilter f;
    f.color1 = c1;
    f.color2 = c2;
    SeedRandom(0);
    const Painter::cPicture out = ApplyTo(f, Filled(size, size, 0));
    // At size 1 the middle falls on 0, so three quadrants are empty and the bottom right one holds
    // the pixel; at size 2 each quadrant is one pixel.
    if (size == 1) {
      EXPECT_EQ(out.GetPixel(0, 0), colour((v + right + bottom + k3) / 4));
    } else {
      EXPECT_EQ(out.GetPixel(0, 0), colour((k0 + top + left + v) / 4));
      EXPECT_EQ(out.GetPixel(1, 0), colour((top + k1 + v + right) / 4));
      EXPECT_EQ(out.GetPixel(0, 1), colour((left + v + k2 + bottom) / 4));
      EXPECT_EQ(out.GetPixel(1, 1), colour((v + right + bottom + k3) / 4));
    }
  }
}

// The subdivision written out plainly: values per pixel, quadrants depth first.
struct cCloudReference {
  int w, h;
  // Starts at -1, which no filled pixel can hold, so the test can tell a pixel the subdivision
  // missed.
  std::vector<int> value;
  cReferenceRandom rnd;
  cCloudReference(int width, int height) : w(width), h(height), value(width * height, -1) {}
  void Run() {
    const int a = rnd.Next() % 255, b = rnd.Next() % 255, c = rnd.Next() % 255,
              d = rnd.Next() % 255;
    Divide(0, 0, w, h, a, b, c, d, 1.0);
  }
  // Draws once for the centre of the box, then handles the quadrants in reading order, going to
  // the bottom of one before the next; another order would hand the draws to other boxes. q scales
  // the random offset and halves at each level, so smaller boxes stray less from the mean of their
  // corners.
  void Divide(int x0, int y0, int x1, int y1, int c0, int c1, int c2, int c3, double q) {
    const int r = rnd.Next();
    int v = (c0 + c1 + c2 + c3) / 4 + static_cast<int>(((r % 512) - 256) * q);
    v = v < 0 ? 0 : v > 255 ? 255 : v;
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    const int top = (c0 + c1) / 2, left = (c0 + c2) / 2, right = (c1 + c3) / 2,
              bottom = (c2 + c3) / 2;
    // Each entry holds left, top, right and bottom, then the corner values top left, top right,
    // bottom left and bottom right.
    const int quads[4][8] = {{x0, y0, mx, my, c0, top, left, v},
                             {mx, y0, x1, my, top, c1, v, right},
                             {x0, my, mx, y1, left, v, c2, bottom},
                             {mx, my, x1, y1, v, right, bottom, c3}};
    for (const auto& k : quads) {
      // A quadrant one pixel wide or high is filled flat along its whole length: 16 x 2 splits
      // into four runs of 8 x 1, each of one value. Quadrants with a zero side, which arise only
      // when the picture itself is one pixel wide or high, hold no pixels and must not divide
      // again, as that would use up a draw.
      const int qw = k[2] - k[0], qh = k[3] - k[1];
      if (qw == 1 || qh == 1) {
        for (int y = std::max(k[1], 0); y < std::min(k[3], h); ++y)
          for (int x = std::max(k[0], 0); x < std::min(k[2], w); ++x)
            value[y * w + x] = (k[4] + k[5] + k[6] + k[7]) / 4;
      } else if (qw != 0 && qh != 0) {
        Divide(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], q / 2);
      }
    }
  }
};

TEST(Cloud, MatchesTheSubdivisionOnOddSizes) {
  for (auto [w, h] : {std::pair{5, 3}, std::pair{9, 7}, std::pair{16, 2}}) {
    SCOPED_TRACE(w * 100 + h);
    cCloudReference ref(w, h);
    ref.Run();
    cCloudFilter f;  // black to white: the grey is the value
    SeedRandom(0);
    const Painter::cPicture out = ApplyTo(f, Filled(w, h, 0));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        ASSERT_GE(ref.value[y * w + x], 0);
        ASSERT_EQ(out.GetPixel(x, y), Grey(ref.value[y * w + x])) << x << "," << y;
      }
  }
}

TEST(Cloud, OpaqueAndDifferentEachRun) {
  cCloudFilter f;
  const Painter::cPicture source = Filled(37, 23, 0);
  SeedRandom(0);
  const Painter::cPicture a = ApplyTo(f, source);
  // Runs on from where the first run left the generator, so it differs; seeding again below brings
  // the first picture back.
  const Painter::cPicture b = ApplyTo(f, source);
  SeedRandom(0);
  EXPECT_TRUE(SamePixels(ApplyTo(f, source), a));
  EXPECT_FALSE(SamePixels(a, b));
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) {
      const Color c = a.GetPixel(x, y);
      ASSERT_EQ(c >> 24, 255u);
      ASSERT_EQ(c & 255, (c >> 8) & 255);  // grey between black and white
    }
}

TEST(CheckerBoard, CellsAlternateFromColorOne) {
  struct {
    int cw, ch;
  } cases[] = {{1, 1}, {3, 2}, {0, 0}};  // 0 runs as 1
  for (const auto& c : cases) {
    cRenderCheckerBoardFilter f;
    f.color1 = 0xFF112233;
    f.color2 = 0x80445566;
    f.cellWidth = c.cw;
    f.cellHeight = c.ch;
    const Painter::cPicture out = ApplyTo(f, Random(7, 5, 2));
    // With cells of 3 x 2, pixel (4, 3) lies in column 1 and row 1; the sum 2 is even, so it takes
    // color1.
    const int cw = std::max(c.cw, 1), ch = std::max(c.ch, 1);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x)
        EXPECT_EQ(out.GetPixel(x, y), (x / cw + y / ch) % 2 ? f.color2 : f.color1)
            << c.cw << " " << x << "," << y;
  }
}

TEST(AddNoise, MixFromTheSeededGenerator) {
  // A transparent pixel first: it draws nothing, so the opaque one takes the
  // first numbers after the seed 0.
  const Painter::cPicture source = Row({0x00123456, Bgra(50, 150, 200, 255)});
  for (bool mono : {false, true}) {
    cAddNoiseFilter f;
    f.amount = 30;
    f.monochrome = mono;
    cReferenceRandom rnd;
    // Monochrome uses one draw for all three channels; otherwise red, green and blue draw in that
    // order.
    int nr = rnd.Next() % 255, ng = nr, nb = nr;
    if (!mono) {
      ng = rnd.Next() % 255;
      nb = rnd.Next() % 255;
    }
    // Each product is divided on its own: x = 55 and n = 33 give 38 + 9 = 47, where a single
    // division at the end would give 48.
    const auto mix = [](int x, int n) { return 70 * x / 100 + 30 * n / 100; };
    NextRandom();  // whatever the thread drew before does not count
    const Painter::cPicture out = ApplyTo(f, source);
    EXPECT_EQ(out.GetPixel(0, 0), 0x00123456u);
    EXPECT_EQ(out.GetPixel(1, 0), Bgra(mix(50, nb), mix(150, ng), mix(200, nr), 255)) << mono;
  }
}

TEST(AddNoise, RepeatsAcrossRunsAndThreads) {
  const Painter::cPicture source = Random(31, 17, 3);
  cAddNoiseFilter f;
  f.amount = 60;
  const Painter::cPicture first = ApplyTo(f, source);
  EXPECT_FALSE(SamePixels(first, source));
  for (int i = 0; i < 5; ++i) NextRandom();
  EXPECT_TRUE(SamePixels(ApplyTo(f, source), first));
  Painter::cPicture other;
  std::thread worker([&] {
    for (int i = 0; i < 17; ++i) NextRandom();
    cAddNoiseFilter g;
    g.amount = 60;
    other = ApplyTo(g, source);
  });
  worker.join();
  EXPECT_TRUE(SamePixels(other, first));
}

TEST(AddNoise, NoAmountOrNoAlphaKeepsThePicture) {
  cAddNoiseFilter none;
  none.amount = 0;
  const Painter::cPicture source = Random(11, 4, 4);
  EXPECT_TRUE(SamePixels(ApplyTo(none, source), source));
  cAddNoiseFilter full;
  full.amount = 100;
  Painter::cPicture clear = Random(11, 4, 5);
  // Clears alpha but keeps the colour bytes, so the comparison also shows a change hidden under
  // transparency.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 11; ++x) clear.SetPixel({x, y}, clear.GetPixel(x, y) & 0x00FFFFFF);
  EXPECT_TRUE(SamePixels(ApplyTo(full, clear), clear));
  // Presets leave the parameters alone.
  full.SetSampleParameters();
  full.ResetParameters();
  EXPECT_EQ(full.amount, 100);
}

TEST(GeneratorCatalogue, FactoryMakesTheClasses) {
  EXPECT_NE(dynamic_cast<cMosaicFilter*>(CreateFilter(9).get()), nullptr);
  EXPECT_NE(dynamic_cast<cAddNoiseFilter*>(CreateFilter(35).get()), nullptr);
  // Stored numbers and catalogue indices are separate numberings: stored 11 makes a cloud, while
  // index 11 below makes the checkerboard.
  for (int stored : {11, 66}) {
    auto cloud = CreateFilterFromStoredNumber(stored);
    ASSERT_NE(dynamic_cast<cCloudFilter*>(cloud.get()), nullptr);
    EXPECT_TRUE(cloud->WholePicture());
  }
  auto board = CreateFilter(11);
  ASSERT_NE(dynamic_cast<cRenderCheckerBoardFilter*>(board.get()), nullptr);
  EXPECT_TRUE(board->WholePicture());
  cRect out;
  board->RequiredArea(out, cRect(5, 5, 6, 6), {40, 30});
  EXPECT_EQ(out, cRect(0, 0, 40, 30));
}

}  // namespace
