#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "foundation/parallel.h"
#include "raster/channel.h"

using Painter::cChannel;

namespace {

// Direct definitions, written out the slow way.

std::uint8_t SourceAt(const cChannel& s, int x, int y) {
  return (x >= 0 && y >= 0 && x < s.width && y < s.height) ? s.At(x, y) : 0;
}

// Maximum over the disc whose rows are given by trunc(sqrt(m^2 + k^2)) <= r,
// each disc sample taken as min(S, 255) and missing pixels as 0.
void ReferenceDilate(cChannel& d, cPoint o, const cChannel& s, int r) {
  // The quarter-disc table, rim included.
  std::vector<std::uint8_t> disc(static_cast<size_t>(r + 1) * (r + 1));
  for (int k = 0; k <= r; ++k)
    for (int m = 0; m <= r; ++m)
      disc[k * (r + 1) + m] = static_cast<int>(std::sqrt(static_cast<float>(m * m + k * k))) <= r ? 255 : 0;
  for (int a = -r; a < s.height + r; ++a)
    for (int i = -r; i < s.width + r; ++i) {
      int best = 0;
      for (int k = -r; k <= r; ++k) {
        if (a + k < 0 || a + k >= s.height) continue;
        for (int m = -r; m <= r; ++m)
          best = std::max(best, std::min<int>(SourceAt(s, i + m, a + k), disc[std::abs(k) * (r + 1) + std::abs(m)]));
      }
      if (d.Contains(o.x + i, o.y + a)) d.At(o.x + i, o.y + a) = static_cast<std::uint8_t>(best);
    }
}

void ReferenceErode(cChannel& d, cPoint o, const cChannel& s, int r) {
  for (int a = 0; a < s.height; ++a)
    for (int i = 0; i < s.width; ++i) {
      int g = 255;
      for (int k = -r; k <= r && g > 0; ++k)
        for (int m = -r; m <= r; ++m) {
          int x = i + m, y = a + k;
          if (x < 0 || y < 0 || x >= s.width || y >= s.height) { g = 0; break; }
          g = std::min<int>(g, s.At(x, y));
        }
      if (d.Contains(o.x + i, o.y + a)) d.At(o.x + i, o.y + a) = static_cast<std::uint8_t>(g);
    }
}

void ReferenceBlur(cChannel& d, cPoint o, const cChannel& s, int r) {
  std::vector<std::uint16_t> k(2 * r + 1);
  Painter::GaussianKernel(r, k.data());
  std::vector<std::uint32_t> t(static_cast<size_t>(d.width) * d.height);
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      std::uint32_t sum = 0;
      if (y - o.y >= 0 && y - o.y < s.height)
        for (int j = 0; j <= 2 * r; ++j) sum += k[j] * SourceAt(s, x - r - o.x + j, y - o.y);
      t[static_cast<size_t>(y) * d.width + x] = sum / 65536;
    }
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      std::uint32_t sum = 0;
      for (int j = 0; j <= 2 * r; ++j)
        sum += k[j] * t[static_cast<size_t>(std::clamp(y - r + j, 0, d.height - 1)) * d.width + x];
      d.At(x, y) = static_cast<std::uint8_t>(sum / 65536);
    }
}

void RandomChannel(cChannel& c, int w, int h, std::mt19937& rng, int zeroPercent) {
  ASSERT_TRUE(c.Create(w, h));
  std::uniform_int_distribution<int> v(0, 255), p(0, 99);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.At(x, y) = p(rng) < zeroPercent ? 0 : static_cast<std::uint8_t>(v(rng));
}

::testing::AssertionResult SameBytes(const cChannel& a, const cChannel& b) {
  if (a.width != b.width || a.height != b.height) return ::testing::AssertionFailure() << "sizes differ";
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.At(x, y) != b.At(x, y))
        return ::testing::AssertionFailure() << "(" << x << "," << y << "): " << int(a.At(x, y)) << " vs "
                                             << int(b.At(x, y));
  return ::testing::AssertionSuccess();
}

std::string Rows(const cChannel& c) {
  std::string s;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) s += c.At(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

TEST(ChannelBlur, KernelOfRadiusOneAndImpulseResponse) {
  std::uint16_t k[3];
  Painter::GaussianKernel(1, k);
  EXPECT_EQ(k[0], 17961);
  EXPECT_EQ(k[1], 29613);
  EXPECT_EQ(k[2], 17961);
  for (int r : {1, 2, 5, 20, 50, 100}) {
    std::vector<std::uint16_t> w(2 * r + 1);
    Painter::GaussianKernel(r, w.data());
    std::uint32_t sum = 0;
    for (int i = 0; i <= 2 * r; ++i) {
      sum += w[i];
      EXPECT_EQ(w[i], w[2 * r - i]);
      if (i > 0 && i <= r) {
        EXPECT_GE(w[i], w[i - 1]);
      }
    }
    EXPECT_LE(sum, 65536u) << r;
    EXPECT_GT(sum, 65536u - 2 * r - 1) << r;
  }

  cChannel src, dst;
  ASSERT_TRUE(src.CreateFilled(7, 7, 0));
  src.At(3, 3) = 255;
  ASSERT_TRUE(dst.CreateFilled(7, 7, 99));
  dst.GaussianBlurFrom({0, 0}, src, 1);
  const int expect[3][3] = {{18, 31, 18}, {31, 51, 31}, {18, 31, 18}};
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      bool in = x >= 2 && x <= 4 && y >= 2 && y <= 4;
      EXPECT_EQ(dst.At(x, y), in ? expect[y - 2][x - 2] : 0) << x << "," << y;
    }
}

TEST(ChannelBlur, EdgesFadeSidewaysAndRepeatTopAndBottom) {
  cChannel src, dst;
  ASSERT_TRUE(src.CreateFilled(6, 6, 255));
  ASSERT_TRUE(dst.Create(6, 6));
  dst.GaussianBlurFrom({0, 0}, src, 2);
  // Rows repeat at the top and bottom: the middle column stays nearly full.
  EXPECT_GE(dst.At(3, 0), 250);
  EXPECT_EQ(dst.At(3, 0), dst.At(3, 3));
  // Columns fade into zeros at the left and right.
  EXPECT_LT(dst.At(0, 3), 200);
  EXPECT_EQ(dst.At(0, 3), dst.At(5, 3));
}

TEST(ChannelBlur, RadiusZeroCopies) {
  std::mt19937 rng(5);
  cChannel src, dst;
  RandomChannel(src, 9, 4, rng, 10);
  ASSERT_TRUE(dst.CreateFilled(11, 8, 3));
  dst.GaussianBlurFrom({1, 2}, src, 0);
  EXPECT_EQ(dst.At(1, 2), src.At(0, 0));
  EXPECT_EQ(dst.At(9, 5), src.At(8, 3));
  EXPECT_EQ(dst.At(0, 0), 3);
}

TEST(ChannelBlur, EqualsTheDirectFormulaWithOffsets) {
  std::mt19937 rng(11);
  struct Case { int sw, sh, dw, dh, ox, oy, r; };
  const Case cases[] = {
      {20, 15, 20, 15, 0, 0, 1}, {20, 15, 30, 25, 5, 5, 5}, {13, 40, 30, 30, -4, -6, 3},
      {50, 9, 40, 20, 3, 4, 12}, {5, 5, 7, 7, 1, 1, 6}, {1, 1, 3, 3, 1, 1, 1},
  };
  for (const Case& c : cases) {
    cChannel src, fast, ref;
    RandomChannel(src, c.sw, c.sh, rng, 30);
    ASSERT_TRUE(fast.CreateFilled(c.dw, c.dh, 0));
    ASSERT_TRUE(ref.CreateFilled(c.dw, c.dh, 0));
    fast.GaussianBlurFrom({c.ox, c.oy}, src, c.r);
    ReferenceBlur(ref, {c.ox, c.oy}, src, c.r);
    EXPECT_TRUE(SameBytes(fast, ref)) << "r " << c.r << " offset " << c.ox << "," << c.oy;
  }
}

// The blur runs in strips of columns cut into bands of rows, each recomputing
// the intermediate rows it needs: wide and tall channels (several strips, uneven
// bands, radii beyond a band's height) must still give the direct formula at
// every thread count.
TEST(ChannelBlur, StripsAndBandsEqualTheDirectFormulaAtAnyThreadCount) {
  std::mt19937 rng(23);
  struct Case { int sw, sh, dw, dh, ox, oy, r; };
  const Case cases[] = {
      {1090, 290, 1100, 301, 13, -7, 9},  // three strips, the last one narrow
      {600, 901, 600, 901, 0, 0, 12},     // two strips cut into bands
      {650, 40, 700, 50, 30, 5, 40},      // more taps than rows
      {520, 700, 530, 690, -9, 3, 3},
  };
  for (const Case& c : cases) {
    cChannel src, ref;
    RandomChannel(src, c.sw, c.sh, rng, 30);
    ASSERT_TRUE(ref.CreateFilled(c.dw, c.dh, 0));
    ReferenceBlur(ref, {c.ox, c.oy}, src, c.r);
    for (int threads : {1, 2, 3, 0}) {
      Parallel::SetThreadCount(threads);
      cChannel fast;
      ASSERT_TRUE(fast.CreateFilled(c.dw, c.dh, 77));
      fast.GaussianBlurFrom({c.ox, c.oy}, src, c.r);
      EXPECT_TRUE(SameBytes(fast, ref)) << c.dw << "x" << c.dh << " r " << c.r << " threads " << threads;
    }
  }
  Parallel::SetThreadCount(0);
}

// Alike rows are blurred once and copied: a feathered rectangle, runs of
// repeated rows, and rows that differ from the one above in a single pixel
// anywhere a strip reads (its edges included) must still give the direct
// formula, with offsets, in strips and bands, at every thread count.
TEST(ChannelBlur, RepeatedRowsEqualTheDirectFormulaAtAnyThreadCount) {
  std::mt19937 rng(31);
  struct Case { int sw, sh, dw, dh, ox, oy, r; bool rectangle; };
  const Case cases[] = {
      {716, 316, 716, 316, 0, 0, 8, true},      // the region tool's feathered rectangle
      {1100, 420, 1090, 430, -7, 6, 5, false},  // three strips, uneven offsets
      {600, 700, 620, 690, 12, -9, 20, false},  // runs shorter than the taps, bands
      {530, 90, 540, 100, 5, 5, 30, false},
  };
  for (const Case& c : cases) {
    cChannel src, ref;
    ASSERT_TRUE(src.CreateFilled(c.sw, c.sh, 0));
    if (c.rectangle) {
      for (int y = c.r; y < c.sh - c.r; ++y)
        for (int x = c.r; x < c.sw - c.r; ++x) src.At(x, y) = 255;
    } else {
      cChannel row;
      RandomChannel(row, c.sw, 1, rng, 30);
      std::uniform_int_distribution<int> run(1, 40), kind(0, 3), column(0, c.sw - 1), value(0, 255);
      for (int y = 0; y < c.sh;) {
        const int k = kind(rng);
        if (k == 0) RandomChannel(row, c.sw, 1, rng, 30);  // a new row
        if (k == 1) row.At(column(rng), 0) = static_cast<std::uint8_t>(value(rng));  // one pixel changed
        if (k == 2) row.At(rng() % 2 ? 0 : c.sw - 1, 0) ^= 1;  // an end pixel changed
        for (int n = k == 3 ? run(rng) : 1; n > 0 && y < c.sh; --n, ++y)
          for (int x = 0; x < c.sw; ++x) src.At(x, y) = row.At(x, 0);
      }
    }
    ASSERT_TRUE(ref.CreateFilled(c.dw, c.dh, 0));
    ReferenceBlur(ref, {c.ox, c.oy}, src, c.r);
    for (int threads : {1, 2, 3, 0}) {
      Parallel::SetThreadCount(threads);
      cChannel fast;
      ASSERT_TRUE(fast.CreateFilled(c.dw, c.dh, 77));
      fast.GaussianBlurFrom({c.ox, c.oy}, src, c.r);
      EXPECT_TRUE(SameBytes(fast, ref)) << c.dw << "x" << c.dh << " r " << c.r << " threads " << threads;
    }
  }
  Parallel::SetThreadCount(0);
}

TEST(ChannelDilate, DiscShapesOfSmallRadii) {
  struct Case { int r; const char* shape; };
  const Case cases[] = {
      {1, "###\n###\n###\n"},
      {2, "#####\n#####\n#####\n#####\n#####\n"},
      {3, ".#####.\n#######\n#######\n#######\n#######\n#######\n.#####.\n"},
  };
  for (const Case& c : cases) {
    cChannel src, dst;
    ASSERT_TRUE(src.CreateFilled(1, 1, 255));
    ASSERT_TRUE(dst.CreateFilled(2 * c.r + 1, 2 * c.r + 1, 0));
    dst.DilateFrom({c.r, c.r}, src, c.r);
    EXPECT_EQ(Rows(dst), c.shape) << "radius " << c.r;
  }
  EXPECT_EQ(Painter::DiscRowHalfWidth(3, 3), 2);
  EXPECT_EQ(Painter::DiscRowHalfWidth(3, 0), 3);
}

TEST(ChannelDilate, RadiusZeroCopies) {
  cChannel src, dst;
  ASSERT_TRUE(src.CreateFilled(3, 2, 17));
  ASSERT_TRUE(dst.CreateFilled(3, 2, 0));
  dst.DilateFrom({0, 0}, src, 0);
  EXPECT_EQ(dst.At(2, 1), 17);
}

TEST(ChannelErode, BlockShrinksToItsCentreAndBordersErodeToZero) {
  cChannel src, dst;
  ASSERT_TRUE(src.CreateFilled(3, 3, 255));
  ASSERT_TRUE(dst.CreateFilled(3, 3, 9));
  dst.ErodeFrom({0, 0}, src, 1);
  EXPECT_EQ(Rows(dst), "...\n.#.\n...\n");
  EXPECT_EQ(dst.At(1, 1), 255);
  // Negative offset into a smaller destination, as a shrink does.
  cChannel small;
  ASSERT_TRUE(small.Create(1, 1));
  small.ErodeFrom({-1, -1}, src, 1);
  EXPECT_EQ(small.At(0, 0), 255);
}

// The fast dilation and erosion must equal the direct definitions on random
// channels, sparse and dense, at radii that cover several tiles and bands.
TEST(ChannelMorphology, FastEqualsDirectDefinition) {
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> size(1, 60), radius(1, 14), zeros(0, 100);
  for (int round = 0; round < 60; ++round) {
    const int w = size(rng), h = size(rng), r = round < 4 ? round + 1 : radius(rng);
    cChannel src;
    RandomChannel(src, w, h, rng, zeros(rng));
    cChannel fast, ref;
    ASSERT_TRUE(fast.CreateFilled(w + 2 * r, h + 2 * r, 7));
    ASSERT_TRUE(ref.CreateFilled(w + 2 * r, h + 2 * r, 7));
    fast.DilateFrom({r, r}, src, r);
    ReferenceDilate(ref, {r, r}, src, r);
    ASSERT_TRUE(SameBytes(fast, ref)) << "dilate " << w << "x" << h << " r " << r;

    ASSERT_TRUE(fast.CreateFilled(w + 3, h + 1, 7));
    ASSERT_TRUE(ref.CreateFilled(w + 3, h + 1, 7));
    fast.ErodeFrom({2, 1}, src, r);
    ReferenceErode(ref, {2, 1}, src, r);
    ASSERT_TRUE(SameBytes(fast, ref)) << "erode " << w << "x" << h << " r " << r;
  }
}

TEST(ChannelMorphology, FastEqualsDirectOnAWideChannelAndAtOddOffsets) {
  std::mt19937 rng(77);
  cChannel src;
  RandomChannel(src, 2100, 40, rng, 95);  // several column tiles and row bands
  for (int r : {1, 7, 26}) {
    cChannel fast, ref;
    ASSERT_TRUE(fast.CreateFilled(2100 + 2 * r, 40 + 2 * r, 0));
    ASSERT_TRUE(ref.CreateFilled(2100 + 2 * r, 40 + 2 * r, 0));
    fast.DilateFrom({r, r}, src, r);
    ReferenceDilate(ref, {r, r}, src, r);
    ASSERT_TRUE(SameBytes(fast, ref)) << "dilate r " << r;
  }
  RandomChannel(src, 2100, 40, rng, 1);
  for (int r : {1, 7, 12}) {
    // Offsets that cut the result on every side.
    cChannel fast, ref;
    ASSERT_TRUE(fast.CreateFilled(2000, 35, 3));
    ASSERT_TRUE(ref.CreateFilled(2000, 35, 3));
    fast.ErodeFrom({-40, -5}, src, r);
    ReferenceErode(ref, {-40, -5}, src, r);
    ASSERT_TRUE(SameBytes(fast, ref)) << "erode r " << r;
    cChannel dfast, dref;
    ASSERT_TRUE(dfast.CreateFilled(2000, 35, 3));
    ASSERT_TRUE(dref.CreateFilled(2000, 35, 3));
    dfast.DilateFrom({-40, -5}, src, r);
    ReferenceDilate(dref, {-40, -5}, src, r);
    ASSERT_TRUE(SameBytes(dfast, dref)) << "cut dilate r " << r;
  }
}

// Long windows take the block-scan path; a ramp with noise keeps the minima
// varied so that a wrong window shows.
TEST(ChannelMorphology, ErosionWithLongWindowsEqualsDirectDefinition) {
  std::mt19937 rng(31);
  std::uniform_int_distribution<int> noise(0, 40);
  cChannel src;
  ASSERT_TRUE(src.Create(150, 95));
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) src.At(x, y) = static_cast<std::uint8_t>(std::min(255, x + y / 2 + noise(rng)));
  for (int r : {32, 40}) {
    cChannel fast, ref;
    ASSERT_TRUE(fast.CreateFilled(150, 95, 9));
    ASSERT_TRUE(ref.CreateFilled(150, 95, 9));
    fast.ErodeFrom({0, 0}, src, r);
    ReferenceErode(ref, {0, 0}, src, r);
    ASSERT_TRUE(SameBytes(fast, ref)) << "erode r " << r;
    EXPECT_NE(fast.At(75, 47), 0);
  }
}

// The row loop must not change results, whatever the number of threads.
TEST(ChannelMorphology, SameResultWithAnyThreadCount) {
  std::mt19937 rng(9);
  cChannel src;
  RandomChannel(src, 300, 257, rng, 60);
  auto run = [&](int threads, int op) {
    Parallel::SetThreadCount(threads);
    cChannel d;
    EXPECT_TRUE(d.CreateFilled(340, 297, 0));
    if (op == 0) d.GaussianBlurFrom({20, 20}, src, 9);
    if (op == 1) d.DilateFrom({20, 20}, src, 13);
    if (op == 2) d.ErodeFrom({20, 20}, src, 4);
    cChannel copy;
    copy.Assign(d);
    return copy.data ? std::vector<std::uint8_t>(copy.data, copy.data + copy.stride * copy.height)
                     : std::vector<std::uint8_t>();
  };
  for (int op = 0; op < 3; ++op) {
    auto one = run(1, op), two = run(2, op), all = run(0, op);
    // Compare only pixels (padding bytes are unset).
    for (int y = 0; y < 297; ++y)
      for (int x = 0; x < 340; ++x) {
        size_t i = static_cast<size_t>(y) * 344 + x;
        ASSERT_EQ(one[i], two[i]) << "op " << op;
        ASSERT_EQ(one[i], all[i]) << "op " << op;
      }
  }
  Parallel::SetThreadCount(0);
}

}  // namespace
