// Box, Gaussian and high-pass blurs and the portrait glow, against the
// designed numbers and slow references written from the rules.
#include "filters/blur_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "filter_test_util.h"
#include "filters/core/pixel_rows.h"
#include "filters/portrait_glow_filter.h"

using namespace Morlaven;
using namespace FilterTest;
using Painter::Color;

namespace {

int Clamp(long long i, int n) { return static_cast<int>(i < 0 ? 0 : i >= n ? n - 1 : i); }

Painter::cPicture Opaque(int w, int h, unsigned seed) {
  Painter::cPicture p = Random(w, h, seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.PixelAt(x, y)[3] = 255;
  return p;
}

// --- box blur ---

// Every window position summed afresh (no running sum), positions outside the
// line repeating its end sample, rows then columns.
Painter::cPicture BoxReference(const Painter::cPicture& s, int r) {
  const float scale = 1.0f / static_cast<float>(2 * r + 1);
  Painter::cPicture rows = s, out = s;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int j = -r; j <= r; ++j) sum += s.PixelAt(Clamp(x + j, s.width), y)[c];
        rows.PixelAt(x, y)[c] = static_cast<std::uint8_t>(std::lround(static_cast<float>(sum) * scale));
      }
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int j = -r; j <= r; ++j) sum += rows.PixelAt(x, Clamp(y + j, s.height))[c];
        out.PixelAt(x, y)[c] = static_cast<std::uint8_t>(std::lround(static_cast<float>(sum) * scale));
      }
  return out;
}

TEST(BoxBlur, RowOfThreeRepeatsItsEnds) {
  cBoxBlurFilter f;  // radius 1
  const auto out = ApplyTo(f, Row({0xFF0A0A0A, 0xFF141414, 0xFF1E1E1E}));
  EXPECT_EQ(out.GetPixel(0, 0), 0xFF0D0D0Du);  // 13
  EXPECT_EQ(out.GetPixel(1, 0), 0xFF141414u);  // 20
  EXPECT_EQ(out.GetPixel(2, 0), 0xFF1B1B1Bu);  // 27
}

TEST(BoxBlur, MatchesWindowAverages) {
  struct cCase {
    int w, h, radius;
  } cases[] = {
      {23, 17, 1}, {23, 17, 4}, {40, 9, 7},
      // Windows longer than the lines (2r + 1 > w and > h): in bounds, ends repeated.
      {3, 2, 100}, {1, 1, 5}, {5, 30, 9},
      // Wide enough for the columns to go in several strips, the last one short.
      {64, 12, 2}, {65, 12, 2}, {197, 21, 3},
  };
  for (int threads : {1, 3}) {
    cThreadCount count(threads);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " r" << c.radius << ", "
                                      << threads << " threads");
      const auto source = Random(c.w, c.h, c.w * 31 + c.radius);
      cBoxBlurFilter f;
      f.radius = c.radius;
      bool ok = false;
      const auto out = ApplyTo(f, source, &ok);
      EXPECT_TRUE(ok);
      EXPECT_TRUE(SamePixels(out, BoxReference(source, c.radius)));
      // One step per row, then one per column, every one reported.
      Painter::cPicture target = Filled(c.w, c.h, 0);
      Pattern::cProgress progress;
      const cRect whole(0, 0, c.w, c.h);
      ASSERT_TRUE(f.Apply(target, source, whole, whole, progress));
      EXPECT_EQ(progress.GetRange(), c.w + c.h);
      EXPECT_EQ(progress.GetPos(), c.w + c.h);
    }
  }
}

TEST(BoxBlur, RequiredAreaGrowsByTheRadius) {
  cBoxBlurFilter f;
  f.radius = 7;
  cRect out;
  f.RequiredArea(out, cRect(10, 20, 30, 40), {100, 100});
  EXPECT_EQ(out, cRect(3, 13, 37, 47));
}

// --- Gaussian kernel ---

TEST(GaussianKernel, DesignedWeights) {
  struct cCase {
    float sigma;
    std::vector<std::int32_t> weights;  // computed in single precision by an outside script
  } cases[] = {
      {1.0f, {290, 3539, 15862, 26152, 15862, 3539, 290}},
      {0.5f, {0, 6980, 51575, 6980, 0}},  // i = +-2: 4 > 2.25, weight 0
      {0.1f, {0, 65536, 0}},
      {2.9f, {0, 201, 491, 1063, 2045, 3493, 5296, 7130, 8522, 9044, 8522, 7130, 5296, 3493, 2045,
              1063, 491, 201, 0}},
      {3.0f, {96, 249, 573, 1181, 2176, 3588, 5293, 6988, 8256, 8727, 8256, 6988, 5293, 3588, 2176,
              1181, 573, 249, 96}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sigma);
    cGaussianBlurFilter f;
    f.radius = c.sigma;
    f.BuildKernel();
    EXPECT_EQ(f.kernel, c.weights);
    EXPECT_EQ(f.kernelSize, static_cast<int>(c.weights.size()));
  }
  for (float sigma : {0.1f, 0.7f, 1.0f, 13.3f, 100.0f, 250.0f}) {
    const auto k = cGaussianBlurFilter::Kernel(sigma);
    EXPECT_EQ(k.size(), 2 * std::size_t(std::ceil(3.0f * sigma)) + 1) << sigma;
    long long sum = 0;
    for (auto w : k) sum += w;
    EXPECT_LE(sum, 65536) << sigma;
    EXPECT_GT(sum, 65536 - static_cast<long long>(k.size())) << sigma;
  }
  EXPECT_EQ(cGaussianBlurFilter::Kernel(250.0f).size(), 1501u);
}

TEST(GaussianKernel, PresetsAndCopiesRebuildIt) {
  cGaussianBlurFilter f;
  EXPECT_EQ(f.kernelSize, 19);  // constructed sigma 3
  f.ResetParameters();          // sigma 2
  EXPECT_EQ(f.radius, 2.0f);
  EXPECT_EQ(f.kernel, cGaussianBlurFilter::Kernel(2.0f));
  f.SetSampleParameters();
  EXPECT_EQ(f.kernel, cGaussianBlurFilter::Kernel(3.0f));
  cGaussianBlurFilter other;
  other.radius = 1.0f;
  other.BuildKernel();
  f.Assign(other);
  EXPECT_EQ(f.kernelSize, 7);
  auto clone = f.Clone();
  EXPECT_EQ(static_cast<cGaussianBlurFilter&>(*clone).kernel, other.kernel);
}

TEST(GaussianKernel, RequiredAreaTruncatesTheRadiusFirst) {
  cGaussianBlurFilter f;
  f.radius = 2.9f;
  cRect out;
  f.RequiredArea(out, cRect(10, 10, 20, 20), {50, 50});
  EXPECT_EQ(out, cRect(4, 4, 26, 26));  // 3 x 2 = 6, not 8
}

// --- Gaussian blur ---

// Both passes per pixel as the rule reads: clamped positions, a_j = A k,
// t = a / 255, colours weighted by t.
Painter::cPicture GaussianReference(const Painter::cPicture& s, const std::vector<std::int32_t>& k) {
  const int n = static_cast<int>(k.size() / 2);
  long long ksum = 0;
  for (auto w : k) ksum += w;
  auto pass = [&](const Painter::cPicture& in, bool vertical) {
    Painter::cPicture out = in;
    for (int y = 0; y < in.height; ++y)
      for (int x = 0; x < in.width; ++x) {
        long long sa = 0, st = 0, sr = 0, sg = 0, sb = 0;
        for (int j = -n; j <= n; ++j) {
          const std::uint8_t* p = vertical ? in.PixelAt(x, Clamp(y + j, in.height))
                                           : in.PixelAt(Clamp(x + j, in.width), y);
          const long long a = static_cast<long long>(p[3]) * k[j + n];
          const long long t = a / 255;
          sa += a;
          st += t;
          sr += t * p[2];
          sg += t * p[1];
          sb += t * p[0];
        }
        std::uint8_t* o = out.PixelAt(x, y);
        if (st == 0) {
          o[0] = o[1] = o[2] = o[3] = 0;
        } else {
          o[0] = static_cast<std::uint8_t>(sb / st);
          o[1] = static_cast<std::uint8_t>(sg / st);
          o[2] = static_cast<std::uint8_t>(sr / st);
          o[3] = static_cast<std::uint8_t>(sa / ksum);
        }
      }
    return out;
  };
  return pass(pass(s, false), true);
}

TEST(GaussianBlur, MatchesThePerPixelRule) {
  struct cCase {
    int w, h;
    float sigma;
    bool opaque;  // opaque pictures take the all-opaque path
  } cases[] = {
      {29, 23, 0.5f, false}, {29, 23, 1.3f, false}, {29, 23, 1.3f, true},
      {40, 7, 4.0f, true},   {7, 40, 4.0f, false},
      // Kernels much longer than the picture: every position clamps.
      {5, 4, 9.0f, true},    {5, 4, 9.0f, false},  {1, 1, 2.0f, false},
      // Rows long enough for the wide path and its tail, at the sigmas of
      // the benchmark and near the largest weight it takes.
      {83, 21, 2.0f, true},  {70, 37, 10.0f, true}, {45, 9, 0.8f, true},
      {45, 9, 0.75f, true},  {83, 21, 2.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " sigma " << c.sigma << " opaque "
                                    << c.opaque);
    const auto source = c.opaque ? Opaque(c.w, c.h, c.w + c.h) : Random(c.w, c.h, c.w * c.h);
    cGaussianBlurFilter f;
    f.radius = c.sigma;
    f.BuildKernel();
    bool ok = false;
    const auto out = ApplyTo(f, source, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(SamePixels(out, GaussianReference(source, cGaussianBlurFilter::Kernel(c.sigma))));
  }
}

TEST(GaussianBlur, VectorPathsMatchThePerPixelRule) {
  // The weighted sums of opaque windows in their baseline form and in the
  // widest the processor has, each against the rule: rows of 32-byte blocks
  // with and without a tail, kernels with an odd tap out and with weights near
  // the 16-bit limit, on one thread and on eight (the tall case runs in
  // bands). One translucent row keeps the columns off the box sums, so the
  // opaque windows away from it take the weighted sums.
  struct cCase {
    int w, h;
    float sigma;
  } cases[] = {{8, 40, 2.0f}, {9, 40, 2.0f},   {24, 40, 1.1f}, {71, 90, 10.0f},
               {64, 33, 0.9f}, {130, 45, 3.3f}, {45, 600, 4.0f}};
  for (const auto& c : cases) {
    auto source = Opaque(c.w, c.h, 3 * c.w + c.h);
    for (int x = 0; x < c.w; ++x) source.PixelAt(x, c.h / 2)[3] = static_cast<std::uint8_t>(x * 5);
    const auto expected = GaussianReference(source, cGaussianBlurFilter::Kernel(c.sigma));
    for (VectorPath path : {VectorPath::Baseline, VectorPath::Avx2, VectorPath::Auto})
      for (int threads : {1, 8}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " sigma " << c.sigma << ", "
                                        << (path == VectorPath::Baseline ? "baseline"
                                            : path == VectorPath::Avx2   ? "at most AVX2"
                                                                         : "widest")
                                        << ", " << threads << " threads");
        SetVectorPath(path);
        cThreadCount count(threads);
        cGaussianBlurFilter f(c.sigma);
        EXPECT_TRUE(SamePixels(ApplyTo(f, source), expected));
      }
  }
  SetVectorPath(VectorPath::Auto);
  if (!Avx2Available()) GTEST_SKIP() << "no AVX2 here: only the baseline path ran";
  if (!Avx512Available()) GTEST_SKIP() << "no AVX-512 here: the baseline and AVX2 paths ran";
}

TEST(GaussianBlur, QuotientsAtAndJustBelowAMultipleOfTheKernelSum) {
  // Opaque rows, each one flat, so that the centre row's result is exactly
  // sum_j k_j X_j / sum k: row values are searched until that sum is a
  // multiple of the kernel sum, or one less, where a quotient taken through a
  // rounded reciprocal goes wrong.
  std::mt19937 rng(5);
  for (float sigma : {0.9f, 1.1f, 1.7f, 2.0f, 2.6f, 3.3f, 4.0f, 5.5f, 7.0f, 10.0f}) {
    const auto k = cGaussianBlurFilter::Kernel(sigma);
    const int taps = static_cast<int>(k.size());
    long long ksum = 0;
    for (auto v : k) ksum += v;
    for (long long residue : {0LL, ksum - 1}) {
      SCOPED_TRACE(testing::Message() << "sigma " << sigma << " residue " << residue);
      std::vector<int> rows(taps);
      long long sum = 0;
      do {
        sum = 0;
        for (int j = 0; j < taps; ++j) {
          rows[j] = 192 + static_cast<int>(rng() % 64);  // quotients near 255: coarse floats
          sum += k[j] * rows[j];
        }
      } while (sum % ksum != residue);
      Painter::cPicture source;
      source.Create32(12, taps);
      for (int y = 0; y < taps; ++y)
        for (int x = 0; x < 12; ++x)
          source.SetPixel({x, y}, 0xFF000000u | 0x010101u * static_cast<Color>(rows[y]));
      cGaussianBlurFilter f;
      f.radius = sigma;
      f.BuildKernel();
      const auto out = ApplyTo(f, source);
      const Color expected = 0xFF000000u | 0x010101u * static_cast<Color>(sum / ksum);
      for (int x = 0; x < 12; ++x) ASSERT_EQ(out.GetPixel(x, taps / 2), expected) << x;
      EXPECT_TRUE(SamePixels(out, GaussianReference(source, k)));
    }
  }
}

TEST(GaussianBlur, TallPicturesInBandsMatchTheRule) {
  // Pictures tall enough for both passes to run in bands of rows (each band
  // remaking the first-pass rows at its edges), on 1 and 2 threads: opaque,
  // translucent, and opaque with one translucent row inside a band.
  auto mixed = Opaque(37, 170, 4);
  for (int x = 0; x < 37; ++x) mixed.PixelAt(x, 77)[3] = static_cast<std::uint8_t>(x * 7);
  const Painter::cPicture pictures[] = {Opaque(37, 170, 3), Random(37, 170, 8), mixed};
  for (int threads : {1, 2}) {
    cThreadCount count(threads);
    for (float sigma : {1.3f, 2.0f}) {
      for (const auto& source : pictures) {
        SCOPED_TRACE(testing::Message() << threads << " threads, sigma " << sigma);
        cGaussianBlurFilter f;
        f.radius = sigma;
        f.BuildKernel();
        bool ok = false;
        const auto out = ApplyTo(f, source, &ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(SamePixels(out, GaussianReference(source, f.kernel)));
        // Two steps per row, every one reported.
        Painter::cPicture target = Filled(37, 170, 0);
        Pattern::cProgress progress;
        const cRect r(0, 0, 37, 170);
        ASSERT_TRUE(f.Apply(target, source, r, r, progress));
        EXPECT_EQ(progress.GetRange(), 340);
        EXPECT_EQ(progress.GetPos(), 340);
        // In place, as the sketches blur their working picture: the same bytes.
        Painter::cPicture inPlace = source;
        Pattern::cProgress again;
        ASSERT_TRUE(f.Apply(inPlace, inPlace, r, r, again));
        EXPECT_TRUE(SamePixels(inPlace, out));
      }
    }
  }
}

TEST(GaussianBlur, OpaqueRowsBesideTransparentOnes) {
  // Opaque rows far from and near a translucent band: the all-opaque path and
  // the general one must meet without a seam.
  auto source = Opaque(16, 40, 9);
  for (int x = 0; x < 16; ++x) source.PixelAt(x, 20)[3] = static_cast<std::uint8_t>(x * 16);
  cGaussianBlurFilter f;
  f.radius = 1.5f;
  f.BuildKernel();
  EXPECT_TRUE(SamePixels(ApplyTo(f, source), GaussianReference(source, f.kernel)));
}

TEST(GaussianBlur, LargeRadiiMatchThePerPixelRule) {
  // From about sigma 40 the weights repeat enough that opaque lines are summed
  // as centred boxes over running sums; the bytes must be the direct ones, in
  // pictures shorter and longer than the kernel, beside translucent rows (where
  // the columns take the direct path and the rows still the boxes), and on
  // one thread or all.
  struct cCase {
    int w, h;
    float sigma;
    int translucentRow;  // -1: none
  } cases[] = {
      {90, 70, 45.0f, -1}, {300, 40, 60.0f, -1}, {48, 36, 250.0f, -1},
      {90, 70, 60.0f, 35}, {17, 130, 120.0f, -1}, {1, 1, 250.0f, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " sigma " << c.sigma);
    auto source = Opaque(c.w, c.h, c.w * 3 + c.h);
    if (c.translucentRow >= 0)
      for (int x = 0; x < c.w; ++x) source.PixelAt(x, c.translucentRow)[3] = std::uint8_t(x * 7);
    const auto expected = GaussianReference(source, cGaussianBlurFilter::Kernel(c.sigma));
    for (int threads : {1, 8}) {
      cThreadCount count(threads);
      cGaussianBlurFilter f(c.sigma);
      EXPECT_TRUE(SamePixels(ApplyTo(f, source), expected)) << threads << " threads";
    }
  }
}

TEST(GaussianBlur, LargeRadiiOnTranslucentPicturesMatchThePerPixelRule) {
  // Translucent lines at large sigma sum the general rule's terms run by run
  // of equal weight over running sums; the bytes must be the direct ones.
  struct cCase {
    int w, h;
    float sigma;
  } cases[] = {{130, 40, 120.0f}, {260, 24, 250.0f}, {7, 5, 250.0f}, {9, 1700, 250.0f}, {1700, 5, 250.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " sigma " << c.sigma);
    auto source = Random(c.w, c.h, c.w * 5 + c.h);
    // Some opaque and some fully transparent stretches among the random alphas.
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        if ((x / 9 + y / 7) % 5 == 0) source.PixelAt(x, y)[3] = 255;
        if ((x / 11 + y / 5) % 7 == 0) source.PixelAt(x, y)[3] = 0;
      }
    const auto expected = GaussianReference(source, cGaussianBlurFilter::Kernel(c.sigma));
    for (int threads : {1, 8}) {
      cThreadCount count(threads);
      cGaussianBlurFilter f(c.sigma);
      EXPECT_TRUE(SamePixels(ApplyTo(f, source), expected)) << threads << " threads";
    }
  }
}

TEST(GaussianBlur, TranslucentPicturesInVectorLanesMatchThePerPixelRule) {
  // The general rule four outputs (SSE2) or eight (AVX2) and two taps at a
  // time, along rows and down columns: sigmas whose weights reach past 255 (split as 255 m + c) and stay
  // below it, rows of every length modulo 4, kernels longer than the picture,
  // and pictures like a soft brush tip: varied alpha (0 and 255 among them)
  // inside a transparent margin, or reaching the edges, where the repeated end
  // samples count. One, three and eight threads give the same bytes.
  struct cCase {
    int w, h;
    float sigma;
    int margin;  // transparent pixels around the content; -1: random alphas everywhere;
                 // -2: alpha 1 everywhere, where A k < 255 makes every t 0 at sigma 120
  } cases[] = {
      {29, 23, 0.9f, -1}, {30, 21, 1.3f, -1}, {31, 26, 3.0f, 4},  {33, 40, 5.5f, -1},
      {7, 5, 3.0f, -1},   {1, 19, 2.0f, -1},  {19, 1, 2.0f, -1},  {61, 47, 12.0f, 9},
      {90, 70, 30.0f, 0}, {74, 66, 120.0f, 20}, {45, 38, 120.0f, -1}, {45, 38, 120.0f, -2},
      {23, 29, 12.0f, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " sigma " << c.sigma << " margin "
                                    << c.margin);
    auto source = Random(c.w, c.h, c.w * 7 + c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        std::uint8_t& a = source.PixelAt(x, y)[3];
        if ((x + 2 * y) % 11 == 0) a = 255;
        if ((3 * x + y) % 13 == 0) a = 0;
        const bool outside =
            c.margin >= 0 && (x < c.margin || y < c.margin || x >= c.w - c.margin || y >= c.h - c.margin);
        if (outside) Painter::StorePixel(source.PixelAt(x, y), 0x00FFFFFFu * ((x + y) & 1));
        if (c.margin == -2) a = 1;
      }
    const auto expected = GaussianReference(source, cGaussianBlurFilter::Kernel(c.sigma));
    for (VectorPath path : {VectorPath::Baseline, VectorPath::Avx2})
      for (int threads : {1, 3, 8}) {
        SetVectorPath(path);
        cThreadCount count(threads);
        cGaussianBlurFilter f(c.sigma);
        EXPECT_TRUE(SamePixels(ApplyTo(f, source), expected))
            << (path == VectorPath::Baseline ? "SSE2, " : "AVX2 where there is one, ") << threads << " threads";
      }
  }
  SetVectorPath(VectorPath::Auto);
  if (!Avx2Available()) GTEST_SKIP() << "no AVX2 here: only the SSE2 lanes ran";
}

TEST(GaussianBlur, BuiltKernelBeyondTheDialogRange) {
  // The looks blur with radii above 250; Apply itself clamps to 250.
  const auto source = Opaque(40, 30, 11);
  cGaussianBlurFilter f;
  f.radius = 400.0f;
  f.BuildKernel();
  Painter::cPicture out = Filled(40, 30, 0);
  Pattern::cProgress progress;
  EXPECT_TRUE(f.ApplyBuiltKernel(out, source, progress));
  EXPECT_TRUE(SamePixels(out, GaussianReference(source, cGaussianBlurFilter::Kernel(400.0f))));
  EXPECT_EQ(progress.GetRange(), 60);
  EXPECT_TRUE(SamePixels(ApplyTo(f, source),
                         GaussianReference(source, cGaussianBlurFilter::Kernel(250.0f))));
}

TEST(GaussianBlur, AlphaWeighting) {
  cGaussianBlurFilter f;  // sigma 3
  // A transparent picture stays 0 in all four bytes, whatever its colours.
  const auto clear = ApplyTo(f, Filled(30, 30, 0x00FF8040));
  EXPECT_TRUE(SamePixels(clear, Filled(30, 30, 0)));
  // A flat opaque area wider than the kernel keeps its colour exactly.
  const auto flat = ApplyTo(f, Filled(30, 30, 0xFF2080C0));
  EXPECT_TRUE(SamePixels(flat, Filled(30, 30, 0xFF2080C0)));
  // An opaque red half beside a transparent black one: the colour does not
  // darken towards the black, only alpha falls.
  Painter::cPicture edge = Filled(30, 5, 0x00000000);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 15; ++x) edge.SetPixel({x, y}, 0xFFC81E32);
  const auto out = ApplyTo(f, edge);
  for (int x = 0; x < 30; ++x) {
    const Color c = out.GetPixel(x, 2);
    if ((c >> 24) == 0) continue;
    EXPECT_EQ(c & 0xFFFFFF, 0xC81E32u) << x;
  }
  EXPECT_LT(out.GetPixel(16, 2) >> 24, 255u);
  EXPECT_GT(out.GetPixel(16, 2) >> 24, 0u);
}

TEST(GaussianBlur, ProgressCoversBothPasses) {
  cGaussianBlurFilter f;
  const auto source = Random(9, 13, 2);
  Painter::cPicture target = Filled(9, 13, 0);
  Pattern::cProgress progress;
  const cRect r(0, 0, 9, 13);
  ASSERT_TRUE(f.Apply(target, source, r, r, progress));
  EXPECT_EQ(progress.GetRange(), 26);
  EXPECT_EQ(progress.GetPos(), 26);
}

// --- high pass ---

TEST(HighPass, FlatIs127AndEdgesFollowTheBlur) {
  cHighPassFilter f;
  EXPECT_EQ(RunOne(f, 0xFF336699), 0xFF7F7F7Fu);
  const auto flat = ApplyTo(f, Filled(12, 12, 0x80102030));
  EXPECT_TRUE(SamePixels(flat, Filled(12, 12, 0x807F7F7F)));

  f.radius = 1.7f;
  const auto source = Random(21, 15, 77);
  const auto blurred = GaussianReference(source, cGaussianBlurFilter::Kernel(1.7f));
  Pattern::cProgress progress;
  Painter::cPicture out = Filled(21, 15, 0);
  const cRect r(0, 0, 21, 15);
  ASSERT_TRUE(f.Apply(out, source, r, r, progress));
  EXPECT_EQ(progress.GetRange(), 3 * 15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 21; ++x)
      for (int c = 0; c < 4; ++c) {
        const int s = source.PixelAt(x, y)[c], b = blurred.PixelAt(x, y)[c];
        const int expected = c == 3 ? s : (s - b + 255) >> 1;
        ASSERT_EQ(out.PixelAt(x, y)[c], expected) << x << "," << y << " byte " << c;
      }
}

// --- portrait glow ---

TEST(PortraitGlow, GlowOfOnePixel) {
  struct cCase {
    std::uint8_t d[4], s[4];
    int factor;
    std::uint8_t expected[4];  // B, G, R, A; from an outside script of the rule
  } cases[] = {
      {{50, 60, 70, 100}, {100, 150, 200, 200}, 204, {99, 141, 179, 197}},
      {{250, 10, 128, 255}, {0, 255, 64, 255}, 204, {250, 206, 154, 255}},
      // Mixed value below the work colour: the quotient truncates towards zero.
      {{250, 10, 128, 30}, {0, 255, 64, 90}, 102, {122, 152, 97, 62}},
      // Transparent work pixel: the blurred colour with alpha t.
      {{1, 2, 3, 0}, {10, 20, 30, 255}, 204, {10, 20, 30, 204}},
      // Depth 1 (F = 2): alpha below 128 gives t = 0 and leaves the pixel.
      {{1, 2, 3, 40}, {10, 20, 30, 127}, 2, {1, 2, 3, 40}},
      // Alpha ((255 - 1) x 128 + 127) / 255 + 1 = 127 + 1: the +127 rounding.
      {{40, 90, 200, 128}, {250, 250, 10, 2}, 204, {40, 90, 200, 128}},
      // Black over black: screen value 1, lifted by 1 x 204 / 255 = 0.
      {{0, 0, 0, 255}, {0, 0, 0, 255}, 204, {0, 0, 0, 255}},
  };
  for (const auto& c : cases) {
    std::uint8_t d[4] = {c.d[0], c.d[1], c.d[2], c.d[3]};
    cPortraitGlowFilter::Glow(d, c.s, c.factor);
    EXPECT_EQ(std::vector<int>(d, d + 4), std::vector<int>(c.expected, c.expected + 4));
  }
}

TEST(PortraitGlow, WhiteAndBlackPictures) {
  cPortraitGlowFilter f;
  Pattern::cProgress progress;
  const cRect r(0, 0, 10, 8);
  Painter::cPicture out = Filled(10, 8, 0);
  ASSERT_TRUE(f.Apply(out, Filled(10, 8, 0xFFFFFFFF), r, r, progress));
  EXPECT_TRUE(SamePixels(out, Filled(10, 8, 0xFFFFFFFF)));
  EXPECT_EQ(progress.GetRange(), 4 * 8);  // outer rows, two Gaussian passes, final pass
  EXPECT_EQ(progress.GetPos(), 4 * 8);
  // Black stays 0 through the glow; the correction maps 0 to
  // truncate(-128 x 1.05 + 133) = -1, limited to 0.
  EXPECT_TRUE(SamePixels(ApplyTo(f, Filled(10, 8, 0xFF000000)), Filled(10, 8, 0xFF000000)));
  EXPECT_TRUE(SamePixels(ApplyTo(f, Filled(10, 8, 0xC0404040)),
                         ApplyTo(f, Filled(10, 8, 0xC0404040))));
}

TEST(PortraitGlow, BlurThenGlowThenCorrection) {
  // Depth 50 (F = 50 x 255 / 100 = 127) and a correction away from the defaults, composed from
  // the Gaussian reference, the glow of each pixel and the byte table.
  cPortraitGlowFilter f;
  f.radius = 2;
  f.depth = 50;
  f.brightness = -30;
  f.contrast = 40;
  const auto source = Random(17, 12, 3);
  const auto blurred = GaussianReference(source, cGaussianBlurFilter::Kernel(2.0f));
  std::uint8_t table[256];
  for (int v = 0; v < 256; ++v) {
    const float y = static_cast<float>(v - 128) * static_cast<float>((40 * 2.56 + 256.0) / 256.0) +
                    static_cast<float>(-30 + 128);
    table[v] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(y), 0, 255));
  }
  const auto out = ApplyTo(f, source);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 17; ++x) {
      std::uint8_t d[4];
      std::memcpy(d, source.PixelAt(x, y), 4);
      cPortraitGlowFilter::Glow(d, blurred.PixelAt(x, y), 127);
      const std::uint8_t* o = out.PixelAt(x, y);
      ASSERT_EQ(o[3], d[3]);
      for (int c = 0; c < 3; ++c) ASSERT_EQ(o[c], table[d[c]]) << x << "," << y;
    }
}

TEST(PortraitGlow, RequiredArea) {
  cPortraitGlowFilter f;
  f.radius = 4;
  cRect out;
  f.RequiredArea(out, cRect(20, 20, 30, 30), {100, 100});
  EXPECT_EQ(out, cRect(8, 8, 42, 42));
}

}  // namespace
