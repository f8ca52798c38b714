#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "foundation/parallel.h"
#include "raster/picture.h"

using namespace Painter;

namespace {

// A picture whose pixels are all given, row by row.
cPicture Make(std::int32_t w, std::int32_t h, const std::vector<std::uint32_t>& px) {
  cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) StorePixel(p.PixelAt(x, y), px[std::size_t(y * w + x)]);
  return p;
}

cPicture Filled(std::int32_t w, std::int32_t h, std::uint32_t v) {
  return Make(w, h, std::vector<std::uint32_t>(std::size_t(w * h), v));
}

cPicture Random(std::int32_t w, std::int32_t h, unsigned seed, bool randomAlpha = true) {
  std::mt19937 rng(seed);
  std::vector<std::uint32_t> px(std::size_t(w * h));
  for (auto& v : px) {
    v = rng();
    if (!randomAlpha) v |= 0xFF000000u;
    else if ((v & 7) == 0) v &= 0x00FFFFFFu;  // some fully transparent pixels
  }
  return Make(w, h, px);
}

std::vector<std::uint32_t> Row(const cPicture& p, std::int32_t y) {
  std::vector<std::uint32_t> r;
  for (std::int32_t x = 0; x < p.width; ++x) r.push_back(p.GetPixel(x, y));
  return r;
}

constexpr std::uint32_t P0 = 0xFF102030, P1 = 0xFF506070;

TEST(Stretch, NearestColumns) {
  const cPicture src = Make(2, 1, {P0, P1});
  struct Case {
    std::int32_t w;
    std::vector<std::uint32_t> expected;
  } cases[] = {{4, {P0, P0, P1, P1}}, {3, {P0, P0, P1}}, {1, {P0}}};
  for (const auto& c : cases) {
    cPicture dst = Filled(c.w, 1, 0);
    dst.StretchFrom({0, 0, c.w, 1}, src, {0, 0, 2, 1}, 0);
    EXPECT_EQ(Row(dst, 0), c.expected) << c.w;
  }
}

TEST(Stretch, BilinearLastColumnRepeatsItself) {
  const cPicture src = Make(2, 2, {P0, P1, P1, P0});
  cPicture dst = Filled(4, 4, 0);
  dst.StretchFrom({0, 0, 4, 4}, src, {0, 0, 2, 2}, 1);
  // Half of P0 and half of P1 per byte, rounded down.
  const std::uint32_t mix = 0xFF304050;
  EXPECT_EQ(Row(dst, 0), (std::vector<std::uint32_t>{P0, mix, P1, P1}));
}

TEST(Stretch, AreaAverageValues) {
  struct Case {
    const char* name;
    std::int32_t sw, dw;
    std::vector<std::uint32_t> src, before, expected;
  } cases[] = {
      {"shrink weights 256 and 255", 4, 2, {0xFF000000, 0xFF000064, 0xFF0000C8, 0xFF0000FF},
       {0, 0}, {0xFF000031, 0xFF0000E3}},
      {"enlarge walks half a pixel", 2, 4, {P0, P1}, {0, 0, 0, 0}, {P0, P0, 0xFF304050, P1}},
      {"transparent shrink keeps old colour", 4, 2,
       {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF}, {0x11223344, 0x55667788},
       {0x00223344, 0x00667788}},
      {"transparent enlarge writes colour 0", 2, 4, {0x00FFFFFF, 0x00FFFFFF},
       {0x11223344, 0x11223344, 0x11223344, 0x11223344}, {0, 0, 0, 0}},
      {"alpha weighs the colour", 2, 1, {0xFF0000FF, 0x00000000}, {0}, {0x7F0000FF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const cPicture src = Make(c.sw, 1, c.src);
    cPicture dst = Make(c.dw, 1, c.before);
    dst.StretchFrom({0, 0, c.dw, 1}, src, {0, 0, c.sw, 1}, 2);
    EXPECT_EQ(Row(dst, 0), c.expected);
  }
}

// Vertical and horizontal passes must agree: a transposed source stretched with
// transposed rectangles gives the transposed result for the symmetric cases.
TEST(Stretch, AreaAverageColumnsMatchRows) {
  const cPicture row = Make(4, 1, {0xFF000000, 0xFF000064, 0xFF0000C8, 0xFF0000FF});
  const cPicture col = Make(1, 4, {0xFF000000, 0xFF000064, 0xFF0000C8, 0xFF0000FF});
  for (std::int32_t d : {1, 2, 3, 6, 9}) {
    cPicture a = Filled(d, 1, 0), b = Filled(1, d, 0);
    a.StretchFrom({0, 0, d, 1}, row, {0, 0, 4, 1}, 2);
    b.StretchFrom({0, 0, 1, d}, col, {0, 0, 1, 4}, 2);
    for (std::int32_t i = 0; i < d; ++i) EXPECT_EQ(a.GetPixel(i, 0), b.GetPixel(0, i)) << d;
  }
}

// A destination partly outside the picture samples exactly what the unclipped
// stretch puts at the same place, for every quality and every axis mode.
TEST(Stretch, ClippedDestinationMatchesUnclipped) {
  const cPicture src = Random(37, 23, 7);
  struct Case {
    cRect dst, srcRect;
  } cases[] = {
      {{-30, -11, 70, 52}, {0, 0, 37, 23}},   // enlarge both
      {{-5, -7, 12, 9}, {0, 0, 37, 23}},      // shrink both
      {{-9, -4, 28, 80}, {3, 2, 34, 21}},     // shrink x, enlarge y, part of the source
      {{-13, -3, 24, 20}, {0, 0, 37, 23}},    // equal x, shrink y
      {{-6, -2, 94, 21}, {5, 0, 30, 23}},     // enlarge x, equal y
  };
  const cRect view{0, 0, 40, 30};
  for (const auto& c : cases) {
    for (int quality : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "quality " << quality << " dst " << c.dst.left << ","
                                      << c.dst.top << "," << c.dst.right << "," << c.dst.bottom);
      // Unclipped: into a picture placed so that the whole destination fits.
      cPicture full = Filled(c.dst.Width(), c.dst.Height(), 0x01020304);
      full.StretchFrom({0, 0, c.dst.Width(), c.dst.Height()}, src, c.srcRect, quality);
      cPicture clipped = Filled(view.right, view.bottom, 0x01020304);
      clipped.StretchFrom(c.dst, src, c.srcRect, quality);
      for (std::int32_t y = 0; y < view.bottom; ++y)
        for (std::int32_t x = 0; x < view.right; ++x) {
          const bool inside = x >= c.dst.left && x < c.dst.right && y >= c.dst.top && y < c.dst.bottom;
          const std::uint32_t want = inside ? full.GetPixel(x - c.dst.left, y - c.dst.top) : 0x01020304u;
          ASSERT_EQ(clipped.GetPixel(x, y), want) << x << "," << y;
        }
    }
  }
}

// Straight per-pixel evaluation of the bilinear weights, for comparison with the
// incremental worker. Each neighbour is read only when its column lies before
// S.right and its row before S.bottom; P00 stands in for every one that does not.
std::uint32_t ReferenceBilinear(const cPicture& src, const cRect& S, std::int64_t dw,
                                std::int64_t dh, std::int64_t i, std::int64_t j) {
  const std::int64_t sw = S.Width(), sh = S.Height();
  const std::int64_t x = S.left + i * sw / dw, y = S.top + j * sh / dh;
  const std::uint32_t fx = std::uint32_t(256 * (i * sw % dw) / dw);
  const std::uint32_t fy = std::uint32_t(256 * (j * sh % dh) / dh);
  const std::uint32_t p00 = src.GetPixel(std::int32_t(x), std::int32_t(y));
  auto neighbour = [&](std::int64_t dx, std::int64_t dy) {
    const std::int64_t nx = x + dx, ny = y + dy;
    return nx < S.right && ny < S.bottom ? src.GetPixel(std::int32_t(nx), std::int32_t(ny)) : p00;
  };
  const std::uint32_t p[4] = {p00, neighbour(1, 0), neighbour(0, 1), neighbour(1, 1)};
  const std::uint32_t w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    std::uint32_t sum = 0;
    for (int k = 0; k < 4; ++k) sum += ((p[k] >> shift) & 255) * w[k];
    out |= (sum >> 16) << shift;
  }
  return out;
}

// The neighbours past the last column or row are P00 itself, never the other
// neighbour: a 2 x 1 grey source [0, 200] into 3 x 2 gives row 1 (fy = 128, last
// source row) the value 200 x 170 x 128 >> 16 = 66 in the middle.
TEST(Stretch, BilinearMissingNeighboursAreTopLeft) {
  const cPicture src = Make(2, 1, {0xFF000000, 0xFFC8C8C8});
  cPicture dst = Filled(3, 2, 0);
  dst.StretchFrom({0, 0, 3, 2}, src, {0, 0, 2, 1}, 1);
  EXPECT_EQ(Row(dst, 0), (std::vector<std::uint32_t>{0xFF000000, 0xFF848484, 0xFFC8C8C8}));
  EXPECT_EQ(Row(dst, 1), (std::vector<std::uint32_t>{0xFF000000, 0xFF424242, 0xFFC8C8C8}));
  // Last column (fx = 128) of a 1 x 2 column [0, 200] into 2 x 3, fy = 170 in row 1:
  // P10 and P11 are P00, so 200 x 128 x 170 >> 16 = 66 (not the row mix 132).
  const cPicture col = Make(1, 2, {0xFF000000, 0xFFC8C8C8});
  cPicture out = Filled(2, 3, 0);
  out.StretchFrom({0, 0, 2, 3}, col, {0, 0, 1, 2}, 1);
  EXPECT_EQ(out.GetPixel(0, 1), 0xFF848484u);
  EXPECT_EQ(out.GetPixel(1, 1), 0xFF424242u);
}

TEST(Stretch, BilinearMatchesPerPixelWeights) {
  const cPicture src = Random(29, 17, 21);
  struct Case {
    std::int32_t dw, dh;
    cRect s;
  } cases[] = {{58, 34, {0, 0, 29, 17}}, {100, 7, {0, 0, 29, 17}}, {13, 40, {2, 3, 25, 16}},
               {29, 17, {0, 0, 29, 17}}, {3, 2, {0, 0, 29, 17}},   {77, 51, {10, 5, 11, 6}},
               // Integer reductions: every sample on a source pixel.
               {7, 17, {1, 0, 29, 17}},  {14, 4, {1, 1, 29, 17}}};
  for (const auto& c : cases) {
    cPicture dst = Filled(c.dw, c.dh, 0);
    dst.StretchFrom({0, 0, c.dw, c.dh}, src, c.s, 1);
    for (std::int32_t j = 0; j < c.dh; ++j)
      for (std::int32_t i = 0; i < c.dw; ++i)
        ASSERT_EQ(dst.GetPixel(i, j), ReferenceBilinear(src, c.s, c.dw, c.dh, i, j))
            << c.dw << "x" << c.dh << " at " << i << "," << j;
  }
}

// Non-integer ratios run the general path: reductions (0.3, 0.37, just over 0.5,
// 0.99), enlargements (1.01, 2.5), odd sizes, sub-rectangles, destinations placed
// off the origin and clipped by rect, over a source whose alpha runs from 0 to 255
// in hard edges, at one thread and several.
TEST(Stretch, BilinearNonIntegerRatiosMatchTheFormula) {
  cPicture src = Random(201, 121, 54);
  // Alpha edges: a transparent band, an opaque band and a single-pixel frame.
  for (std::int32_t y = 0; y < src.height; ++y)
    for (std::int32_t x = 0; x < src.width; ++x) {
      const std::uint32_t p = src.GetPixel(x, y) & 0x00FFFFFFu;
      if (x < 9) src.SetPixel({x, y}, p);
      else if (x >= 100 && x < 111) src.SetPixel({x, y}, p | 0xFF000000u);
      else if (y == 0 || y == src.height - 1 || x == src.width - 1) src.SetPixel({x, y}, p | (x & 1 ? 0xFF000000u : 0));
    }
  struct Case {
    cRect d, s, clip;  // destination, source rectangle, rect of the destination picture
  } cases[] = {
      {{0, 0, 60, 36}, {0, 0, 200, 120}, {0, 0, 60, 36}},        // 0.3
      {{0, 0, 74, 44}, {0, 0, 200, 119}, {0, 0, 74, 44}},        // 0.37
      {{0, 0, 101, 61}, {0, 0, 201, 121}, {0, 0, 101, 61}},      // 0.5 + epsilon
      {{0, 0, 198, 119}, {0, 0, 200, 120}, {0, 0, 198, 119}},    // 0.99
      {{0, 0, 202, 121}, {0, 0, 200, 120}, {0, 0, 202, 121}},    // 1.01
      {{0, 0, 105, 55}, {3, 7, 45, 29}, {0, 0, 105, 55}},        // 2.5 of a sub-rectangle
      {{0, 0, 23, 29}, {5, 2, 72, 43}, {0, 0, 23, 29}},          // odd sizes, sub-rectangle
      {{0, 0, 61, 37}, {0, 0, 201, 121}, {0, 0, 61, 37}},        // 0.3 reaching the last column and row
      {{0, 0, 67, 40}, {93, 80, 201, 121}, {0, 0, 67, 40}},      // reduction ending on the edges
      {{-37, -11, 63, 53}, {7, 5, 190, 110}, {0, 0, 41, 29}},    // 0.55, clipped on the left and top
      {{-5, 3, 55, 39}, {0, 0, 200, 120}, {13, 7, 50, 30}},      // 0.3, clipped on every side
      {{0, 0, 7, 100}, {0, 0, 23, 121}, {0, 0, 7, 100}},         // narrow, reduced across only
      {{0, 0, 30, 50}, {0, 101, 100, 121}, {0, 0, 30, 50}},      // 0.3 across, 2.5 down to the last row
  };
  // A 0.3 reduction large enough to be cut into bands of rows across threads.
  const cPicture large = Random(2011, 1207, 55);
  const Case bands[] = {{{-29, -3, 574, 359}, {0, 0, 2011, 1207}, {0, 0, 520, 340}}};
  auto check = [](const cPicture& source, const Case& c, int threads) {
    const std::int32_t w = std::max(c.clip.right, c.d.right) + 2, h = std::max(c.clip.bottom, c.d.bottom) + 2;
    cPicture dst = Filled(w, h, 0x5A5A5A5A);
    dst.rect = c.clip;
    dst.StretchFrom(c.d, source, c.s, 1);
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) {
        const bool inside = c.clip.Contains(x, y) && c.d.Contains(x, y);
        const std::uint32_t want =
            inside ? ReferenceBilinear(source, c.s, c.d.Width(), c.d.Height(), x - c.d.left, y - c.d.top)
                   : 0x5A5A5A5Au;
        ASSERT_EQ(dst.GetPixel(x, y), want)
            << threads << " threads, " << c.d.Width() << "x" << c.d.Height() << " from " << c.s.left << ","
            << c.s.top << " " << c.s.Width() << "x" << c.s.Height() << " at " << x << "," << y;
      }
  };
  for (int threads : {1, 3}) {
    Parallel::SetThreadCount(threads);
    for (const auto& c : cases) check(src, c, threads);
    for (const auto& c : bands) check(large, c, threads);
  }
  Parallel::SetThreadCount(0);
}

TEST(Stretch, WritesOnlyInsideRect) {
  const cPicture src = Random(8, 8, 3);
  for (int quality : {0, 1, 2}) {
    cPicture dst = Filled(10, 10, 0xDEADBEEF);
    dst.rect = {2, 3, 7, 8};
    dst.StretchFrom({0, 0, 10, 10}, src, {0, 0, 8, 8}, quality);
    for (std::int32_t y = 0; y < 10; ++y)
      for (std::int32_t x = 0; x < 10; ++x)
        if (!dst.rect.Contains(x, y)) {
          ASSERT_EQ(dst.GetPixel(x, y), 0xDEADBEEFu) << quality;
        }
  }
  cPicture dst = Filled(4, 4, 0xDEADBEEF);
  dst.StretchFrom({4, 0, 8, 4}, src, {0, 0, 8, 8}, 2);  // does not overlap
  dst.StretchFrom({0, 0, 0, 4}, src, {0, 0, 8, 8}, 2);  // empty destination
  dst.StretchFrom({0, 0, 4, 4}, src, {0, 0, 8, 0}, 2);  // empty source
  EXPECT_EQ(dst.GetPixel(0, 0), 0xDEADBEEFu);
}

// A source rectangle reaching outside the source samples only the part inside.
TEST(Stretch, SourceRectangleOutsideTheSourceIsClipped) {
  const cPicture src = Random(8, 8, 4);
  struct Case {
    cRect given, inside;
  } cases[] = {
      {{-4, -4, 12, 12}, {0, 0, 8, 8}},
      {{5, -3, 30, 6}, {5, 0, 8, 6}},
      {{-100, 2, 3, 400}, {0, 2, 3, 8}},
  };
  for (const auto& c : cases) {
    for (int quality : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "quality " << quality << " left " << c.given.left);
      cPicture got = Filled(11, 7, 0), want = Filled(11, 7, 0);
      got.StretchFrom({0, 0, 11, 7}, src, c.given, quality);
      want.StretchFrom({0, 0, 11, 7}, src, c.inside, quality);
      for (std::int32_t y = 0; y < 7; ++y) ASSERT_EQ(Row(got, y), Row(want, y)) << y;
    }
  }
  cPicture dst = Filled(4, 4, 0xDEADBEEF);
  dst.StretchFrom({0, 0, 4, 4}, src, {8, 0, 16, 8}, 2);  // wholly outside the source
  EXPECT_EQ(dst.GetPixel(0, 0), 0xDEADBEEFu);
}

// Destination rows wider than 8192 columns in a vertical shrink.
TEST(Stretch, AreaAverageShrinkBeyond8192Columns) {
  const std::int32_t sw = 20000, dw = 10000;
  cPicture src;
  ASSERT_TRUE(src.Create32(sw, 3));
  for (std::int32_t y = 0; y < 3; ++y)
    for (std::int32_t x = 0; x < sw; ++x)
      StorePixel(src.PixelAt(x, y), 0xFF000000u | std::uint32_t((x * 7) % 256));
  cPicture dst;
  ASSERT_TRUE(dst.Create32(dw, 1));
  std::memset(dst.pixels, 0, std::size_t(dst.stride));
  dst.StretchFrom({0, 0, dw, 1}, src, {0, 0, sw, 3}, 2);
  for (std::int32_t i : {0, 1, 8191, 8192, 9000, dw - 1}) {
    const std::uint32_t c0 = std::uint32_t((2 * i * 7) % 256), c1 = std::uint32_t(((2 * i + 1) * 7) % 256);
    EXPECT_EQ(dst.GetPixel(i, 0), 0xFF000000u | ((c0 * 256 + c1 * 255) / 511)) << i;
  }
}

// Destination rectangles spanning more than 2^31 pixels over a small picture:
// positions are taken relative to the full rectangle in 64 bits. With D from
// INT32_MIN to INT32_MAX (2^32 - 1 wide) over a 2 x 2 source, pixel 0 lies 2^31
// pixels in: column and row 2^31 x 2 / (2^32 - 1) = 1 with remainder 1.
TEST(Stretch, DestinationAcrossTheInt32Range) {
  constexpr std::int32_t lo = INT32_MIN, hi = INT32_MAX;
  const std::uint32_t c00 = 0xFF102030, c01 = 0xFF405060, c10 = 0xFF708090, c11 = 0xFFA0B0C0;
  const cPicture src = Make(2, 2, {c00, c01, c10, c11});
  for (int quality : {0, 1}) {
    cPicture dst = Filled(8, 8, 0);
    dst.StretchFrom({lo, lo, hi, hi}, src, {0, 0, 2, 2}, quality);
    // fx = 256 x 1 / (2^32 - 1) = 0: nearest and bilinear both give P00.
    for (std::int32_t y = 0; y < 8; ++y) EXPECT_EQ(Row(dst, y), Row(Filled(8, 1, c11), 0)) << quality;
  }
  // Area average, both axes enlarging: the walk of destination pixel o = 2^31 from
  // d / 2 stands at d / 2 + 2o = 3 x 2^31 - 1, one wrap past d = 2^32 - 1, with
  // g = 2^31: columns 0 and 1 weigh 2^31 - 1 and 2^31, rows the same.
  using Wide = unsigned __int128;
  const Wide d = 4294967295u, g = Wide(1) << 31;
  auto mix = [&](std::uint32_t a, std::uint32_t b, Wide wa, Wide wb, int shift) {
    return std::uint32_t((Wide((a >> shift) & 255) * wa + Wide((b >> shift) & 255) * wb) / (wa + wb));
  };
  std::uint32_t want = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    // Opaque pixels: each row's colour weight is (d - g) + g = d, then each row
    // weighs its walk weight x 255 x d / 255.
    const std::uint32_t upper = mix(c00, c01, d - g, g, 0 + shift);
    const std::uint32_t lower = mix(c10, c11, d - g, g, 0 + shift);
    const Wide wq = (d - g) * 255 * d / 255, wr = g * 255 * d / 255;
    want |= std::uint32_t((Wide(upper) * wq + Wide(lower) * wr) / (wq + wr)) << shift;
  }
  cPicture dst = Filled(4, 4, 0);
  dst.StretchFrom({lo, lo, hi, hi}, src, {0, 0, 2, 2}, 2);
  EXPECT_EQ(dst.GetPixel(0, 0), want);
  // A destination whose left edge alone lies near INT32_MIN: width 2^31 + 64.
  cPicture part = Filled(4, 1, 0);
  part.StretchFrom({lo, 0, 64, 1}, src, {0, 0, 2, 1}, 0);
  // Column x samples floor((2^31 + x) x 2 / (2^31 + 64)) = 1 for every x < 64.
  EXPECT_EQ(Row(part, 0), (std::vector<std::uint32_t>{c01, c01, c01, c01}));
}

TEST(Stretch, SameSizeCopies) {
  const cPicture src = Random(9, 5, 11);
  for (int quality : {0, 1, 2}) {
    cPicture dst = Filled(9, 5, 0);
    dst.StretchFrom({0, 0, 9, 5}, src, {0, 0, 9, 5}, quality);
    for (std::int32_t y = 0; y < 5; ++y) EXPECT_EQ(Row(dst, y), Row(src, y)) << quality;
  }
}

// Bands of rows run on separate threads: every thread count must give the same
// bytes. Odd sizes make uneven bands; each case is large enough to be split.
TEST(Stretch, SameResultAtAnyThreadCount) {
  const cPicture src = Random(601, 457, 31);
  struct Case {
    cRect dst;
    std::int32_t pw, ph;  // the target picture
    cRect srcRect;
  } cases[] = {
      {{0, 0, 201, 151}, 201, 151, {0, 0, 601, 457}},     // shrink both
      {{0, 0, 901, 687}, 901, 687, {0, 0, 601, 457}},     // enlarge both
      {{0, 0, 300, 701}, 300, 701, {0, 0, 601, 457}},     // shrink x, enlarge y
      {{0, 0, 899, 181}, 899, 181, {0, 0, 601, 457}},     // enlarge x, shrink y
      {{0, 0, 601, 201}, 601, 201, {0, 0, 601, 457}},     // equal x, shrink y
      {{0, 0, 601, 911}, 601, 911, {0, 0, 601, 457}},     // equal x, enlarge y
      {{0, 0, 201, 457}, 201, 457, {0, 0, 601, 457}},     // shrink x, equal y
      {{0, 0, 903, 457}, 903, 457, {0, 0, 601, 457}},     // enlarge x, equal y
      {{-37, -21, 864, 666}, 800, 600, {3, 5, 598, 451}},  // clipped, part of the source
      {{117, 93, 917, 693}, 800, 600, {0, 0, 601, 457}},   // starts inside, clipped below
  };
  for (const auto& c : cases) {
    for (int quality : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "quality " << quality << " dst " << c.dst.left << ","
                                      << c.dst.top << "," << c.dst.right << "," << c.dst.bottom);
      std::vector<std::uint8_t> first;
      for (int threads : {1, 2, 0}) {
        Parallel::SetThreadCount(threads);
        cPicture dst = Filled(c.pw, c.ph, 0x01020304);
        dst.StretchFrom(c.dst, src, c.srcRect, quality);
        std::vector<std::uint8_t> bytes;
        for (std::int32_t y = 0; y < dst.height; ++y)
          bytes.insert(bytes.end(), dst.Row(y), dst.Row(y) + std::size_t(dst.width) * 4);
        if (first.empty())
          first = bytes;
        else
          ASSERT_TRUE(bytes == first) << "threads " << threads;
      }
      // A clipped destination holds what the unclipped stretch puts there.
      if (c.dst.left == 0 && c.dst.top == 0) continue;
      cPicture full = Filled(c.dst.Width(), c.dst.Height(), 0x01020304);
      full.StretchFrom({0, 0, c.dst.Width(), c.dst.Height()}, src, c.srcRect, quality);
      for (std::int32_t y = std::max(c.dst.top, 0); y < std::min(c.dst.bottom, c.ph); ++y)
        for (std::int32_t x = std::max(c.dst.left, 0); x < std::min(c.dst.right, c.pw); ++x) {
          std::uint32_t got;
          std::memcpy(&got, &first[(std::size_t(y) * std::size_t(c.pw) + std::size_t(x)) * 4], 4);
          ASSERT_EQ(got, full.GetPixel(x - c.dst.left, y - c.dst.top)) << x << "," << y;
        }
    }
  }
  Parallel::SetThreadCount(0);
}

TEST(Picture, CopyRectClips) {
  const cPicture src = Make(3, 2, {1, 2, 3, 4, 5, 6});
  cPicture dst = Filled(3, 3, 0);
  dst.CopyRect({-1, 2}, src, {0, 0, 3, 2});
  EXPECT_EQ(Row(dst, 2), (std::vector<std::uint32_t>{2, 3, 0}));
  EXPECT_EQ(Row(dst, 1), (std::vector<std::uint32_t>{0, 0, 0}));
  dst.CopyRect({5, 0}, src, {0, 0, 3, 2});  // nothing left
  EXPECT_EQ(Row(dst, 0), (std::vector<std::uint32_t>{0, 0, 0}));
}

TEST(Picture, CopyRectClipsTheSourceRectangle) {
  struct Case {
    const char* name;
    cPoint at;
    cRect source;
    std::vector<std::uint32_t> rows;  // the 4 x 2 destination afterwards
  } cases[] = {
      {"left of the source", {0, 0}, {-2, 0, 4, 4}, {0, 0, 1, 2, 0, 0, 4, 5}},
      {"above the source", {1, 0}, {0, -1, 2, 4}, {0, 0, 0, 0, 0, 1, 2, 0}},
      {"past the right and bottom", {0, 0}, {1, 1, 9, 9}, {5, 6, 0, 0, 0, 0, 0, 0}},
      {"wholly outside", {0, 0}, {3, 0, 9, 2}, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  const cPicture src = Make(3, 2, {1, 2, 3, 4, 5, 6});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cPicture dst = Filled(4, 2, 0);
    dst.CopyRect(c.at, src, c.source);
    std::vector<std::uint32_t> got = Row(dst, 0), second = Row(dst, 1);
    got.insert(got.end(), second.begin(), second.end());
    EXPECT_EQ(got, c.rows);
  }
}

TEST(Picture, ContentBounds) {
  cPicture p = Filled(12, 10, 0xFFFFFFFF);
  cRect out{1, 1, 1, 1};
  EXPECT_EQ(p.GetContentBounds(out, p.rect, 0xFFFFFFFF), cRect());
  p.SetPixel({5, 7}, 0xFFFFFFFE);
  EXPECT_EQ(p.GetContentBounds(out, p.rect, 0xFFFFFFFF), (cRect{5, 7, 6, 8}));
  p.SetPixel({9, 2}, 0);
  EXPECT_EQ(p.GetContentBounds(out, p.rect, 0xFFFFFFFF), (cRect{5, 2, 10, 8}));
  EXPECT_EQ(p.GetContentBounds(out, {0, 0, 8, 10}, 0xFFFFFFFF), (cRect{5, 7, 6, 8}));
  // A rectangle beyond the picture reads only the picture.
  EXPECT_EQ(p.GetContentBounds(out, {-50, -50, 500, 500}, 0xFFFFFFFF), (cRect{5, 2, 10, 8}));
  EXPECT_EQ(p.GetContentBounds(out, {20, 0, 30, 10}, 0xFFFFFFFF), cRect());
  EXPECT_EQ(cPicture().GetContentBounds(out, {0, 0, 4, 4}, 0), cRect());
}

TEST(Picture, SampleBilinear) {
  const cPicture p = Make(5, 5, [] {
    std::vector<std::uint32_t> v(25);
    for (int i = 0; i < 25; ++i) v[std::size_t(i)] = 0xFF000000u | std::uint32_t(i * 10) << 8;
    return v;
  }());
  struct Case {
    cPointF at;
    std::uint32_t expected;
  } cases[] = {
      {{3.0f, 4.0f}, p.GetPixel(3, 4)},
      {{3.5f, 4.0f}, 0xFF000000u | ((230u * 128 + 240u * 128) >> 8) << 8},  // last row: P01 = P00
      {{1.25f, 1.75f}, 0xFF000000u | ((60u * 12 * 4 + 70u * 4 * 4 + 110u * 12 * 12 + 120u * 4 * 12) >> 8) << 8},
      {{4.5f, 2.0f}, p.GetPixel(4, 2)},   // last column: right neighbours repeat
      {{4.5f, 4.5f}, p.GetPixel(4, 4)},   // last pixel
  };
  for (const auto& c : cases)
    EXPECT_EQ(p.SampleBilinear(c.at), c.expected) << c.at.x << "," << c.at.y;
}

TEST(Picture, FlipInPlace) {
  struct Case {
    bool h, v;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {true, true, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {true, false, {3, 2, 1, 6, 5, 4, 9, 8, 7}},
      {false, true, {7, 8, 9, 4, 5, 6, 1, 2, 3}},
      {false, false, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const auto& c : cases) {
    cPicture p = Make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_TRUE(p.Flip(c.h, c.v));
    std::vector<std::uint32_t> got;
    for (std::int32_t y = 0; y < 3; ++y)
      for (std::uint32_t v : Row(p, y)) got.push_back(v);
    EXPECT_EQ(got, c.expected) << c.h << c.v;

    cPicture from = Filled(3, 3, 0);
    const cPicture src = Make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    from.FlipFrom(src, c.h, c.v);
    if (c.h || c.v) {
      std::vector<std::uint32_t> got2;
      for (std::int32_t y = 0; y < 3; ++y)
        for (std::uint32_t v : Row(from, y)) got2.push_back(v);
      EXPECT_EQ(got2, c.expected);
    }
  }
}

TEST(Picture, FlipThreeBytePixels) {
  cPicture p;
  ASSERT_TRUE(p.Create(3, 2, Rgb24));
  for (int i = 0; i < 9; ++i) {
    p.Row(0)[i] = std::uint8_t(i);
    p.Row(1)[i] = std::uint8_t(100 + i);
  }
  p.Flip(true, true);
  const std::uint8_t row0[9] = {106, 107, 108, 103, 104, 105, 100, 101, 102};
  const std::uint8_t row1[9] = {6, 7, 8, 3, 4, 5, 0, 1, 2};
  EXPECT_EQ(std::memcmp(p.Row(0), row0, 9), 0);
  EXPECT_EQ(std::memcmp(p.Row(1), row1, 9), 0);
}

// A source of another size or format is refused before a row is read or written (a
// taller or wider source read with the target's size, or a narrower one, ran past the
// buffers); the target keeps its pixels.
TEST(Picture, FlipFromRefusesAnotherSizeOrFormat) {
  const cPicture wide = Filled(5, 3, 7), tall = Filled(3, 5, 7), small = Filled(2, 2, 7);
  cPicture rgb;
  ASSERT_TRUE(rgb.Create(3, 3, Rgb24));
  const cPicture* sources[] = {&wide, &tall, &small, &rgb};
  for (const cPicture* source : sources) {
    for (const bool h : {false, true}) {
      cPicture target = Filled(3, 3, 1);
      EXPECT_FALSE(target.FlipFrom(*source, h, true)) << source->width << "x" << source->height;
      for (std::int32_t y = 0; y < 3; ++y) EXPECT_EQ(Row(target, y), (std::vector<std::uint32_t>{1, 1, 1}));
    }
  }
}

// Three bytes a pixel flip as three bytes, and no flip at all still copies the source.
TEST(Picture, FlipFromThreeBytePixelsAndPlainCopy) {
  cPicture source, target;
  ASSERT_TRUE(source.Create(3, 2, Rgb24));
  ASSERT_TRUE(target.Create(3, 2, Rgb24));
  for (int i = 0; i < 9; ++i) {
    source.Row(0)[i] = std::uint8_t(i);
    source.Row(1)[i] = std::uint8_t(100 + i);
  }
  struct Case {
    bool h, v;
    std::uint8_t row0[9], row1[9];
  } cases[] = {
      {true, true, {106, 107, 108, 103, 104, 105, 100, 101, 102}, {6, 7, 8, 3, 4, 5, 0, 1, 2}},
      {true, false, {6, 7, 8, 3, 4, 5, 0, 1, 2}, {106, 107, 108, 103, 104, 105, 100, 101, 102}},
      {false, true, {100, 101, 102, 103, 104, 105, 106, 107, 108}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {false, false, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {100, 101, 102, 103, 104, 105, 106, 107, 108}},
  };
  for (const auto& c : cases) {
    std::memset(target.Row(0), 0xEE, 9);
    std::memset(target.Row(1), 0xEE, 9);
    ASSERT_TRUE(target.FlipFrom(source, c.h, c.v));
    EXPECT_EQ(0, std::memcmp(target.Row(0), c.row0, 9)) << c.h << c.v;
    EXPECT_EQ(0, std::memcmp(target.Row(1), c.row1, 9)) << c.h << c.v;
  }
}

// For each Exif orientation: the size after turning upright, and which stored
// pixel (sx, sy) shows at displayed (x, y) for a stored picture of w x h.
struct OrientationCase {
  std::uint16_t value;
  bool swaps;
  int (*sx)(int x, int y, int w, int h);
  int (*sy)(int x, int y, int w, int h);
};

const OrientationCase kOrientations[] = {
    {1, false, [](int x, int, int, int) { return x; }, [](int, int y, int, int) { return y; }},
    {2, false, [](int x, int, int w, int) { return w - 1 - x; }, [](int, int y, int, int) { return y; }},
    {3, false, [](int x, int, int w, int) { return w - 1 - x; }, [](int, int y, int, int h) { return h - 1 - y; }},
    {4, false, [](int x, int, int, int) { return x; }, [](int, int y, int, int h) { return h - 1 - y; }},
    {5, true, [](int, int y, int, int) { return y; }, [](int x, int, int, int) { return x; }},
    {6, true, [](int, int y, int, int) { return y; }, [](int x, int, int, int h) { return h - 1 - x; }},
    {7, true, [](int, int y, int w, int) { return w - 1 - y; }, [](int x, int, int, int h) { return h - 1 - x; }},
    {8, true, [](int, int y, int w, int) { return w - 1 - y; }, [](int x, int, int, int) { return x; }},
};

TEST(Orientation, ExifTurnsUprightAndInfoTurnsBack) {
  const std::int32_t w = 4, h = 3;
  const cPicture stored = Random(w, h, 99);
  for (const auto& c : kOrientations) {
    SCOPED_TRACE(c.value);
    cPicture p = stored;
    auto exif = std::make_unique<PictureFile::cExifInfo>();
    exif->SetOrientation(c.value);
    p.SetInfo(std::move(exif));
    EXPECT_TRUE(cPicture::ApplyExifOrientation(p, p.info));
    ASSERT_EQ(p.width, c.swaps ? h : w);
    ASSERT_EQ(p.height, c.swaps ? w : h);
    ASSERT_NE(p.info, nullptr);  // the record stays with the picture
    for (std::int32_t y = 0; y < p.height; ++y)
      for (std::int32_t x = 0; x < p.width; ++x)
        ASSERT_EQ(p.GetPixel(x, y), stored.GetPixel(c.sx(x, y, w, h), c.sy(x, y, w, h)))
            << x << "," << y;
    p.ApplyInfoOrientation();
    ASSERT_EQ(p.width, w);
    ASSERT_EQ(p.height, h);
    ASSERT_NE(p.info, nullptr);
    for (std::int32_t y = 0; y < h; ++y) EXPECT_EQ(Row(p, y), Row(stored, y));
  }
}

TEST(Orientation, SixTurnsClockwiseAndKeepsFormat) {
  cPicture p;
  ASSERT_TRUE(p.Create(4, 2, Rgb24));
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < 12; ++i) p.Row(y)[i] = std::uint8_t(y * 50 + i);
  const std::uint32_t pal[1] = {42};
  p.SetPalette(pal, 1);
  PictureFile::cExifInfo exif;
  exif.SetOrientation(6);
  cPicture::ApplyExifOrientation(p, &exif);
  ASSERT_EQ(p.format, Rgb24);
  ASSERT_EQ(p.width, 2);
  ASSERT_EQ(p.height, 4);
  EXPECT_EQ(p.palette.count, 1u);
  // Top-left is the stored bottom-left pixel.
  EXPECT_EQ(p.Row(0)[0], 50);
  EXPECT_EQ(p.Row(0)[2], 52);
  EXPECT_EQ(p.Row(0)[3], 0);
}

TEST(Orientation, InfoTurnKeepsThreeBytePixels) {
  // Stored 2 x 3 in Rgb24; the info object's 6 turns it counter-clockwise.
  cPicture p;
  ASSERT_TRUE(p.Create(2, 3, Rgb24));
  for (int y = 0; y < 3; ++y)
    for (int i = 0; i < 6; ++i) p.Row(y)[i] = std::uint8_t(y * 10 + i);
  auto exif = std::make_unique<PictureFile::cExifInfo>();
  exif->SetOrientation(6);
  p.SetInfo(std::move(exif));
  p.ApplyInfoOrientation();
  ASSERT_EQ(p.format, Rgb24);
  ASSERT_EQ(p.width, 3);
  ASSERT_EQ(p.height, 2);
  // this(x, y) = stored(W - 1 - y, x): row 0 holds the stored right column.
  const std::uint8_t row0[9] = {3, 4, 5, 13, 14, 15, 23, 24, 25};
  const std::uint8_t row1[9] = {0, 1, 2, 10, 11, 12, 20, 21, 22};
  EXPECT_EQ(std::memcmp(p.Row(0), row0, 9), 0);
  EXPECT_EQ(std::memcmp(p.Row(1), row1, 9), 0);
}

TEST(Orientation, NothingWithoutTagOrRecord) {
  const cPicture stored = Random(4, 2, 5);
  cPicture p = stored;
  PictureFile::cExifInfo noTag;
  cPicture::ApplyExifOrientation(p, &noTag);
  cPicture::ApplyExifOrientation(p, nullptr);
  p.ApplyInfoOrientation();
  ASSERT_EQ(p.width, 4);
  for (std::int32_t y = 0; y < 2; ++y) EXPECT_EQ(Row(p, y), Row(stored, y));
}

// Turning while converting, checked pixel by pixel against the table above:
// a small picture, and large ones of odd sizes that take the tiled, threaded
// path (their edges cut the tiles), from B, G, R bytes and from 32-bit pixels,
// on one thread and on eight. The swapped turns through ApplyExifOrientation
// take the same tiled path for 3-byte pixels.
TEST(Orientation, OrientFromTurnsAndConvertsInOnePass) {
  const int savedThreads = Parallel::ThreadCount();
  struct Size {
    std::int32_t w, h;
  };
  for (const Size size : {Size{4, 3}, Size{611, 437}, Size{97, 3001}}) {
    const std::int32_t w = size.w, h = size.h;
    cPicture bgr;
    ASSERT_TRUE(bgr.Create(w, h, Rgb24));
    std::mt19937 rng(unsigned(w * 31 + h));
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t i = 0; i < w * 3; ++i) bgr.Row(y)[i] = std::uint8_t(rng());
    const cPicture argb = Random(w, h, unsigned(w + h));
    for (const int threads : {1, 8}) {
      Parallel::SetThreadCount(threads);
      for (const auto& c : kOrientations) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << " orientation " << c.value << " threads " << threads);
        const std::int32_t tw = c.swaps ? h : w, th = c.swaps ? w : h;
        cPicture fromBgr, fromArgb;
        ASSERT_TRUE(fromBgr.Create32(tw, th));
        ASSERT_TRUE(fromArgb.Create32(tw, th));
        ASSERT_TRUE(fromBgr.OrientFrom(bgr, c.value));
        ASSERT_TRUE(fromArgb.OrientFrom(argb, c.value));
        cPicture turned;
        ASSERT_TRUE(turned.Create(w, h, Rgb24));
        for (std::int32_t y = 0; y < h; ++y) std::memcpy(turned.Row(y), bgr.Row(y), std::size_t(w) * 3);
        PictureFile::cExifInfo exif;
        exif.SetOrientation(c.value);
        cPicture::ApplyExifOrientation(turned, &exif);
        ASSERT_EQ(turned.width, tw);
        ASSERT_EQ(turned.format, Rgb24);
        for (std::int32_t y = 0; y < th; ++y)
          for (std::int32_t x = 0; x < tw; ++x) {
            const std::int32_t sx = c.sx(x, y, w, h), sy = c.sy(x, y, w, h);
            const std::uint8_t* s = bgr.Row(sy) + sx * 3;
            const std::uint32_t opaque = 0xFF000000u | std::uint32_t(s[2]) << 16 | std::uint32_t(s[1]) << 8 | s[0];
            ASSERT_EQ(fromBgr.GetPixel(x, y), opaque) << x << "," << y;
            ASSERT_EQ(fromArgb.GetPixel(x, y), argb.GetPixel(sx, sy)) << x << "," << y;
            ASSERT_EQ(std::memcmp(turned.Row(y) + x * 3, s, 3), 0) << x << "," << y;
          }
        // The same rows a band of 13 at a time; the last band is cut short
        // and its rows past the end keep their value.
        cPicture band = Filled(tw, 13, 7);
        for (std::int32_t top = 0; top < th; top += 13) {
          ASSERT_TRUE(band.OrientFrom(argb, c.value, top));
          for (std::int32_t y = 0; y < 13; ++y)
            for (std::int32_t x = 0; x < tw; ++x) {
              const std::uint32_t want =
                  top + y < th ? argb.GetPixel(c.sx(x, top + y, w, h), c.sy(x, top + y, w, h)) : 7u;
              ASSERT_EQ(band.GetPixel(x, y), want) << x << "," << top + y;
            }
          band.Fill(7);
        }
        EXPECT_FALSE(band.OrientFrom(argb, c.value, th));
      }
    }
  }
  Parallel::SetThreadCount(savedThreads);
}

// Source rows handed over a band at a time (as a decoder delivers them) land
// where the whole turn puts them: checked against the table after the first
// band (nothing else written) and after the last (every pixel), from B, G, R
// rows and from 32-bit rows, bands of 13 and of 32, on one thread and eight.
TEST(Orientation, OrientRowsFromPlacesEachBandOfSourceRows) {
  const int savedThreads = Parallel::ThreadCount();
  struct Size {
    std::int32_t w, h;
  };
  for (const Size size : {Size{5, 3}, Size{611, 437}, Size{97, 301}}) {
    const std::int32_t w = size.w, h = size.h;
    const cPicture argb = Random(w, h, unsigned(w * 7 + h));
    cPicture bgr;
    ASSERT_TRUE(bgr.Create(w, h, Rgb24));
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) std::memcpy(bgr.Row(y) + x * 3, argb.PixelAt(x, y), 3);
    for (const int threads : {1, 8})
      for (const std::int32_t bandRows : {13, 32})
        for (const bool threeBytes : {false, true})
          for (const auto& c : kOrientations) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " orientation " << c.value << " threads " << threads
                                            << " band " << bandRows << (threeBytes ? " bgr" : " argb"));
            Parallel::SetThreadCount(threads);
            const cPicture& source = threeBytes ? bgr : argb;
            const std::int32_t tw = c.swaps ? h : w, th = c.swaps ? w : h;
            cPicture turned = Filled(tw, th, 7);
            auto want = [&](std::int32_t x, std::int32_t y) {
              const std::uint32_t v = argb.GetPixel(c.sx(x, y, w, h), c.sy(x, y, w, h));
              return threeBytes ? (v | 0xFF000000u) : v;
            };
            for (std::int32_t top = 0; top < h; top += bandRows) {
              cPicture rows;
              rows.Attach(const_cast<std::uint8_t*>(source.Row(top)), w, std::min(bandRows, h - top), source.format,
                          source.stride);
              ASSERT_TRUE(turned.OrientRowsFrom(rows, top, w, h, c.value));
              if (top == 0) {
                for (std::int32_t y = 0; y < th; ++y)
                  for (std::int32_t x = 0; x < tw; ++x)
                    ASSERT_EQ(turned.GetPixel(x, y), c.sy(x, y, w, h) < bandRows ? want(x, y) : 7u) << x << "," << y;
              }
            }
            for (std::int32_t y = 0; y < th; ++y)
              for (std::int32_t x = 0; x < tw; ++x) ASSERT_EQ(turned.GetPixel(x, y), want(x, y)) << x << "," << y;
          }
  }
  Parallel::SetThreadCount(savedThreads);
  // Rows past the source's end, a width other than the source's, a turned
  // picture of the wrong size, or a 16-bit source are refused untouched.
  const cPicture src = Random(4, 3, 5);
  cPicture turned = Filled(3, 4, 1), rows;
  rows.Attach(const_cast<std::uint8_t*>(src.Row(1)), 4, 2, src.format, src.stride);
  EXPECT_FALSE(turned.OrientRowsFrom(rows, 2, 4, 3, 6));
  EXPECT_FALSE(turned.OrientRowsFrom(rows, -1, 4, 3, 6));
  EXPECT_FALSE(turned.OrientRowsFrom(rows, 1, 5, 3, 6));
  EXPECT_FALSE(turned.OrientRowsFrom(rows, 1, 4, 3, 1));
  cPicture shorts;
  ASSERT_TRUE(shorts.Create(4, 2, Rgb16));
  EXPECT_FALSE(turned.OrientRowsFrom(shorts, 0, 4, 3, 6));
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 3; ++x) EXPECT_EQ(turned.GetPixel(x, y), 1u);
  EXPECT_TRUE(turned.OrientRowsFrom(rows, 1, 4, 3, 6));
}

TEST(Orientation, OrientFromRefusesAnotherSizeOrFormat) {
  const cPicture src = Random(4, 3, 7);
  cPicture unturned = Filled(4, 3, 1), grey;
  EXPECT_FALSE(unturned.OrientFrom(src, 6));  // 6 needs 3 x 4
  EXPECT_EQ(unturned.GetPixel(0, 0), 1u);
  cPicture small;
  ASSERT_TRUE(small.Create(4, 3, Rgb32));
  EXPECT_FALSE(unturned.OrientFrom(small, 1));  // neither B, G, R nor the same format
  EXPECT_FALSE(grey.OrientFrom(src, 1));        // no pixels
  cPicture same = Filled(4, 3, 1);
  ASSERT_TRUE(same.OrientFrom(src, 0));  // a value outside 1..8 copies
  for (std::int32_t y = 0; y < 3; ++y) EXPECT_EQ(Row(same, y), Row(src, y));
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// A slow area average written from the sentences that define it, one destination
// pixel at a time, for an unclipped destination at (0, 0) over the source
// rectangle S. It shares nothing with the kernel: spans come from a rounding
// MulDiv, walks are stepped from their start for every pixel.

struct RefSample {
  std::int64_t c[3];
  std::int64_t alpha;
  std::int64_t weight;  // M for a shrink span, Wx for an enlarge pair
};

// a x b / c rounded half away from zero (all operands >= 0 here).
std::int64_t RefMulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  return (2 * a * b + c) / (2 * c);
}

std::int64_t Chan(std::uint32_t p, int k) { return (p >> (8 * k)) & 255; }
std::int64_t Alpha(std::uint32_t p) { return p >> 24; }

// Source columns (or rows) of a shrink span with their weights, and its length L.
std::vector<std::pair<std::int64_t, std::int64_t>> RefSpan(std::int64_t i, std::int64_t s,
                                                           std::int64_t d, std::int64_t& L) {
  const std::int64_t a = RefMulDiv(i * s, 256, d), b = RefMulDiv((i + 1) * s, 256, d) - 1;
  L = b - a;
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  if (a / 256 == b / 256) {
    out.push_back({a / 256, L});
    return out;
  }
  for (std::int64_t k = a / 256; k <= b / 256; ++k)
    out.push_back({k, k == a / 256 ? 256 - a % 256 : (k == b / 256 ? b % 256 : 256)});
  return out;
}

// The enlarge walk stepped to destination pixel i: left and right source index and
// the accumulator g (weights d - g and g).
void RefWalk(std::int64_t i, std::int64_t s, std::int64_t d, std::int64_t& left,
             std::int64_t& right, std::int64_t& g) {
  g = d / 2;
  left = right = 0;
  for (std::int64_t k = 0; k < i; ++k) {
    g += s;
    if (g >= d) {
      g -= d;
      left = right;
      if (right < s - 1) ++right;
    }
  }
}

enum class RefAxis { Equal, Shrink, Enlarge };

RefAxis Mode(std::int64_t s, std::int64_t d) {
  return s == d ? RefAxis::Equal : (d < s ? RefAxis::Shrink : RefAxis::Enlarge);
}

// Horizontal sample of source row y (absolute) for destination column i.
RefSample RefHorizontal(const cPicture& src, const cRect& S, std::int64_t y, std::int64_t i,
                        std::int64_t dw) {
  const std::int64_t sw = S.Width();
  auto px = [&](std::int64_t x) { return src.GetPixel(std::int32_t(S.left + x), std::int32_t(y)); };
  RefSample out{};
  switch (Mode(sw, dw)) {
    case RefAxis::Equal: {
      const std::uint32_t p = px(i);
      for (int k = 0; k < 3; ++k) out.c[k] = Chan(p, k);
      out.alpha = Alpha(p);
      out.weight = -1;  // unused
      break;
    }
    case RefAxis::Shrink: {
      std::int64_t L;
      const auto span = RefSpan(i, sw, dw, L);
      std::int64_t M = 0, sum[3] = {0, 0, 0}, a = 0;
      for (const auto& [k, w] : span) {
        const std::uint32_t p = px(k);
        const std::int64_t m = w * Alpha(p) / 255;
        M += m;
        for (int c = 0; c < 3; ++c) sum[c] += m * Chan(p, c);
        a += w * Alpha(p);
      }
      for (int c = 0; c < 3; ++c) out.c[c] = M > 0 ? sum[c] / M : -1;
      out.alpha = a / L;
      out.weight = M;
      break;
    }
    case RefAxis::Enlarge: {
      std::int64_t l, r, g;
      RefWalk(i, sw, dw, l, r, g);
      const std::uint32_t pl = px(l), pr = px(r);
      const std::int64_t wl = (dw - g) * Alpha(pl) / 255, wr = g * Alpha(pr) / 255;
      for (int c = 0; c < 3; ++c) out.c[c] = wl + wr > 0 ? (Chan(pl, c) * wl + Chan(pr, c) * wr) / (wl + wr) : 0;
      out.alpha = ((dw - g) * Alpha(pl) + g * Alpha(pr)) / dw;
      out.weight = wl + wr;
      break;
    }
  }
  return out;
}

// The destination pixel (i, j), given its value before the stretch.
std::uint32_t RefAreaAverage(const cPicture& src, const cRect& S, std::int64_t dw,
                             std::int64_t dh, std::int64_t i, std::int64_t j,
                             std::uint32_t before) {
  const std::int64_t sw = S.Width(), sh = S.Height();
  const RefAxis ax = Mode(sw, dw), ay = Mode(sh, dh);
  std::int64_t colour[3] = {Chan(before, 0), Chan(before, 1), Chan(before, 2)};
  std::int64_t alpha = Alpha(before);
  auto pack = [&] {
    return std::uint32_t(colour[0]) | std::uint32_t(colour[1]) << 8 |
           std::uint32_t(colour[2]) << 16 | std::uint32_t(alpha) << 24;
  };
  if (ay == RefAxis::Equal) {  // case A
    const RefSample h = RefHorizontal(src, S, S.top + j, i, dw);
    if (ax == RefAxis::Shrink && h.weight == 0) {
      alpha = h.alpha;  // colour bytes stay
    } else {
      for (int c = 0; c < 3; ++c) colour[c] = h.c[c];
      alpha = h.alpha;
    }
    return pack();
  }
  if (ay == RefAxis::Shrink) {  // case B
    std::int64_t Ly;
    const auto rows = RefSpan(j, sh, dh, Ly);
    std::int64_t Ws = 0, Cs[3] = {0, 0, 0}, As = 0;
    for (const auto& [r, o] : rows) {
      const RefSample h = RefHorizontal(src, S, S.top + r, i, dw);
      const std::int64_t t = h.alpha * o / 255;
      if (ax == RefAxis::Equal) {
        Ws += t;
        for (int c = 0; c < 3; ++c) Cs[c] += t * h.c[c];
      } else if (ax == RefAxis::Shrink) {
        Ws += t;
        if (h.weight > 0)
          for (int c = 0; c < 3; ++c) Cs[c] += t * h.c[c];
      } else if (h.weight > 0) {
        Ws += t;
        for (int c = 0; c < 3; ++c) Cs[c] += t * h.c[c];
      }
      As += o * h.alpha;
    }
    if (Ws > 0)
      for (int c = 0; c < 3; ++c) colour[c] = Cs[c] / Ws;
    alpha = As / Ly;
    return pack();
  }
  // Case C: vertical enlarge between rows q (upper) and r (lower).
  std::int64_t q, r, gy;
  RefWalk(j, sh, dh, q, r, gy);
  const std::int64_t yq = S.top + q, yr = S.top + r;
  if (ax == RefAxis::Shrink) {
    std::int64_t L;
    const auto span = RefSpan(i, sw, dw, L);
    std::int64_t M = 0, up[3] = {0, 0, 0}, low[3] = {0, 0, 0}, saq = 0, sar = 0;
    for (const auto& [k, w] : span) {
      const std::uint32_t pq = src.GetPixel(std::int32_t(S.left + k), std::int32_t(yq));
      const std::uint32_t pr = src.GetPixel(std::int32_t(S.left + k), std::int32_t(yr));
      const std::int64_t m = w * Alpha(pr) / 255;  // the lower row's weights for both
      M += m;
      for (int c = 0; c < 3; ++c) {
        up[c] += m * Chan(pq, c);
        low[c] += m * Chan(pr, c);
      }
      saq += w * Alpha(pq);
      sar += w * Alpha(pr);
    }
    const std::int64_t aq = saq / L, ar = sar / L;
    const std::int64_t wq = (dh - gy) * aq / 255, wr = gy * ar / 255;
    for (int c = 0; c < 3; ++c)
      colour[c] = M > 0 && wq + wr > 0 ? ((up[c] / M) * wq + (low[c] / M) * wr) / (wq + wr) : 0;
    alpha = ((dh - gy) * aq + gy * ar) / dh;
    return pack();
  }
  const RefSample hq = RefHorizontal(src, S, yq, i, dw), hr = RefHorizontal(src, S, yr, i, dw);
  std::int64_t Wq, Wr;
  if (ax == RefAxis::Equal) {
    Wq = (dh - gy) * hq.alpha / 255;
    Wr = gy * hr.alpha / 255;
  } else {
    Wq = (dh - gy) * hq.alpha * hq.weight / 255;
    Wr = gy * hr.alpha * hr.weight / 255;
  }
  for (int c = 0; c < 3; ++c)
    colour[c] = Wq + Wr > 0 ? (hq.c[c] * Wq + hr.c[c] * Wr) / (Wq + Wr) : 0;
  alpha = ((dh - gy) * hq.alpha + gy * hr.alpha) / dh;
  return pack();
}

// A source whose alpha varies from pixel to pixel, with fully transparent and
// fully opaque pixels among them.
cPicture VaryingAlpha(std::int32_t w, std::int32_t h, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint32_t> px(std::size_t(w * h));
  const std::uint32_t alphas[] = {0, 255, 1, 128, 254, 37};
  for (auto& v : px) {
    const std::uint32_t a = rng() % 3 == 0 ? alphas[rng() % 6] : rng() & 255;
    v = (rng() & 0x00FFFFFFu) | a << 24;
  }
  return Make(w, h, px);
}

// All nine combinations of shrinking, equal and enlarging axes, against the
// slow reference, with destination pixels that start out non-zero so that
// kept colour bytes show.
TEST(Stretch, AreaAverageNineAxisCombinations) {
  const cRect S{1, 2, 8, 8};  // 7 x 6 of the source
  const std::int32_t widths[] = {3, 7, 17}, heights[] = {4, 6, 13};
  const char* names[] = {"shrink", "equal", "enlarge"};
  for (int hx = 0; hx < 3; ++hx)
    for (int vy = 0; vy < 3; ++vy) {
      SCOPED_TRACE(testing::Message() << "horizontal " << names[hx] << ", vertical " << names[vy]);
      const std::int32_t dw = widths[hx], dh = heights[vy];
      for (unsigned seed : {1u, 2u, 3u}) {
        const cPicture s2 = VaryingAlpha(11, 9, seed * 7 + unsigned(hx * 3 + vy));
        const cPicture before = Random(dw, dh, seed);
        cPicture dst = before;
        dst.StretchFrom({0, 0, dw, dh}, s2, S, 2);
        for (std::int32_t j = 0; j < dh; ++j)
          for (std::int32_t i = 0; i < dw; ++i)
            ASSERT_EQ(dst.GetPixel(i, j), RefAreaAverage(s2, S, dw, dh, i, j, before.GetPixel(i, j)))
                << "seed " << seed << " at " << i << "," << j;
      }
    }
}

// Brush tips: translucent pictures shrunk by spans of a few hundred to a few
// thousand 1/256 units, where every colour weight a span can take is divided by.
TEST(Stretch, AreaAverageTranslucentShrinksMatchTheFormula) {
  const struct {
    std::int32_t sw, sh, dw, dh;
  } cases[] = {{64, 64, 40, 40}, {64, 48, 23, 17}, {512, 512, 40, 40}, {300, 90, 299, 1}, {97, 3, 5, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh);
    const cPicture source = VaryingAlpha(c.sw, c.sh, unsigned(c.sw + c.dw));
    const cPicture before = Random(c.dw, c.dh, 5);
    cPicture dst = before;
    const cRect S{0, 0, c.sw, c.sh};
    dst.StretchFrom({0, 0, c.dw, c.dh}, source, S, 2);
    int wrong = 0;
    for (std::int32_t j = 0; j < c.dh; ++j)
      for (std::int32_t i = 0; i < c.dw; ++i) {
        const std::uint32_t want = RefAreaAverage(source, S, c.dw, c.dh, i, j, before.GetPixel(i, j));
        if (dst.GetPixel(i, j) != want && wrong++ < 3)
          ADD_FAILURE() << i << "," << j << ": " << std::hex << dst.GetPixel(i, j) << " not " << want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
