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
// incremental worker.
std::uint32_t ReferenceBilinear(const cPicture& src, const cRect& S, std::int64_t dw,
                                std::int64_t dh, std::int64_t i, std::int64_t j) {
  const std::int64_t sw = S.Width(), sh = S.Height();
  const std::int64_t x = S.left + i * sw / dw, y = S.top + j * sh / dh;
  const std::uint32_t fx = std::uint32_t(256 * (i * sw % dw) / dw);
  const std::uint32_t fy = std::uint32_t(256 * (j * sh % dh) / dh);
  const std::int64_t x1 = x + 1 < S.right ? x + 1 : x, y1 = y + 1 < S.bottom ? y + 1 : y;
  const std::uint32_t p[4] = {src.GetPixel(std::int32_t(x), std::int32_t(y)),
                              src.GetPixel(std::int32_t(x1), std::int32_t(y)),
                              src.GetPixel(std::int32_t(x), std::int32_t(y1)),
                              src.GetPixel(std::int32_t(x1), std::int32_t(y1))};
  const std::uint32_t w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    std::uint32_t sum = 0;
    for (int k = 0; k < 4; ++k) sum += ((p[k] >> shift) & 255) * w[k];
    out |= (sum >> 16) << shift;
  }
  return out;
}

TEST(Stretch, BilinearMatchesPerPixelWeights) {
  const cPicture src = Random(29, 17, 21);
  struct Case {
    std::int32_t dw, dh;
    cRect s;
  } cases[] = {{58, 34, {0, 0, 29, 17}}, {100, 7, {0, 0, 29, 17}}, {13, 40, {2, 3, 25, 16}},
               {29, 17, {0, 0, 29, 17}}, {3, 2, {0, 0, 29, 17}},   {77, 51, {10, 5, 11, 6}}};
  for (const auto& c : cases) {
    cPicture dst = Filled(c.dw, c.dh, 0);
    dst.StretchFrom({0, 0, c.dw, c.dh}, src, c.s, 1);
    for (std::int32_t j = 0; j < c.dh; ++j)
      for (std::int32_t i = 0; i < c.dw; ++i)
        ASSERT_EQ(dst.GetPixel(i, j), ReferenceBilinear(src, c.s, c.dw, c.dh, i, j))
            << c.dw << "x" << c.dh << " at " << i << "," << j;
  }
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

}  // namespace
