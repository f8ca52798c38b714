// The 3 x 3 convolutions and the Sobel edge filter.
#include "filters/convolution_filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "filter_test_util.h"

using namespace Morlaven;
using namespace FilterTest;
using Painter::Color;

namespace {

// The spatial rule per pixel: weights truncate(weight x scale / divisor x
// 65536) in double precision, neighbours outside repeat the centre, sums
// truncated towards zero, then the options, then 0..255.
Painter::cPicture SpatialReference(const Painter::cPicture& s, const std::vector<int>& kernel,
                                   int divisor, double scale, bool subtract, bool minus, bool add) {
  // Starts as a copy because the loops write only channels 0 to 2; the alpha of the result is
  // therefore the source's.
  Painter::cPicture out = s;
  long long w[9];
  // Each weight is cut to 16 fraction bits on its own, so the weights may add up to slightly less
  // than 1. With 1 over 9, 65536 / 9 = 7281.78 becomes 7281, and nine of them give 65529 instead
  // of 65536.
  for (int i = 0; i < 9; ++i)
    w[i] = static_cast<long long>(static_cast<double>(kernel[i]) * scale / divisor * 65536.0);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const std::uint8_t* centre = s.PixelAt(x, y);
      for (int c = 0; c < 3; ++c) {
        long long sum = 0;
        for (int k = 0; k < 3; ++k)
          for (int l = 0; l < 3; ++l) {
            // k counts rows and l columns, so kernel entry 3 x k + l is row by row with the centre
            // at 4.
            const int nx = x + l - 1, ny = y + k - 1;
            const bool inside = nx >= 0 && ny >= 0 && nx < s.width && ny < s.height;
            // A missing neighbour takes the value of the centre pixel, not of the nearest edge
            // pixel. The two differ for a diagonal neighbour along an edge.
            sum += w[3 * k + l] * (inside ? s.PixelAt(nx, ny)[c] : centre[c]);
          }
        // Division, not a shift: a sum of -1 gives 0 here, while an arithmetic shift by 16 would
        // give -1 and change the result once the centre is added.
        long long v = sum / 65536;
        // Subtract gives the sum minus the centre, minus gives the centre minus the sum. With both
        // set, subtract is used.
        if (subtract)
          v -= centre[c];
        else if (minus)
          v = centre[c] - v;
        // Independent of the two above and applied after them; minus with add gives 2 x centre -
        // sum.
        if (add) v += centre[c];
        // Limited once, at the very end. With sum 100, centre 200, subtract and add, the steps are
        // -100 and then 100; limiting in between would give 200.
        out.PixelAt(x, y)[c] = static_cast<std::uint8_t>(std::clamp(v, 0LL, 255LL));
      }
    }
  return out;
}

// On a flat picture only the sum of the weights matters, which makes their rounding visible.
TEST(Spatial, FlatPictures) {
  cSpatialFilter f;  // constructed: the weights sum to 0
  EXPECT_TRUE(SamePixels(ApplyTo(f, Filled(6, 5, 0x80C0C0C0)), Filled(6, 5, 0x80000000)));
  f.ResetParameters();  // nine 1s over 9: 9 x 7281 x 255 / 65536 = 254.97
  EXPECT_EQ(f.scale, 1.0);
  EXPECT_TRUE(SamePixels(ApplyTo(f, Filled(6, 5, 0xFFFFFFFF)), Filled(6, 5, 0xFFFEFEFE)));
  cBlurFilter blur;  // 65534 x 255 / 65536 = 254.99
  EXPECT_TRUE(SamePixels(ApplyTo(blur, Filled(6, 5, 0xFFFFFFFF)), Filled(6, 5, 0xFFFEFEFE)));
  // The weights 117964 and four times -13107 add up to exactly 65536, so white stays 255 here
  // although the blur loses one.
  cSharpenFilter sharpen;
  EXPECT_TRUE(SamePixels(ApplyTo(sharpen, Filled(6, 5, 0x7FFFFFFF)), Filled(6, 5, 0x7FFFFFFF)));
}

// The scale comes from the whole-number quotients weight / divisor. In these cases it is one over
// their sum, and 1 when the sum is 0.
TEST(Spatial, SetKernelScale) {
  cSpatialFilter f;
  const std::int32_t ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  f.SetKernel(ones, 1, false, false, true);
  EXPECT_DOUBLE_EQ(f.scale, 1.0 / 9);  // every quotient 1
  EXPECT_TRUE(f.addSource);
  const std::int32_t sharpen[9] = {0, -2, 0, -2, 18, -2, 0, -2, 0};
  f.SetKernel(sharpen, 10, false, false, false);
  EXPECT_EQ(f.scale, 1.0);  // 18 / 10 = 1, the others 0
  const std::int32_t cancel[9] = {10, -10, 0, 0, 0, 0, 0, 0, 0};
  f.SetKernel(cancel, 5, false, false, false);
  EXPECT_EQ(f.scale, 1.0);  // quotients sum to 0
}

// The reference takes the scale from the filter, so this test checks the pixel arithmetic and
// leaves the scale itself to SetKernelScale.
TEST(Spatial, MatchesTheRuleWithEveryOption) {
  const auto source = Random(17, 13, 21);
  struct cCase {
    std::vector<int> kernel;
    int divisor;
    bool subtract, minus, add;
  } cases[] = {
      {{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16, false, false, false},
      {{-1, -1, -1, -1, 8, -1, -1, -1, -1}, 9, false, false, false},
      {{-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1, false, false, true},
      {{0, -1, 0, -1, 5, -1, 0, -1, 0}, 3, true, false, false},
      {{0, -1, 0, -1, 5, -1, 0, -1, 0}, 3, false, true, false},
      {{0, -1, 0, -1, 5, -1, 0, -1, 0}, 3, false, true, true},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, false, false, false},  // scale 1 / 9
      {{3, 0, -7, 11, 2, 0, -5, 1, 4}, 7, true, true, true},   // subtract wins over minus
  };
  for (const auto& c : cases) {
    cSpatialFilter f;
    std::int32_t k[9];
    for (int i = 0; i < 9; ++i) k[i] = c.kernel[i];
    f.SetKernel(k, c.divisor, c.subtract, c.minus, c.add);
    const auto expected =
        SpatialReference(source, c.kernel, c.divisor, f.scale, c.subtract, c.minus, c.add);
    EXPECT_TRUE(SamePixels(ApplyTo(f, source), expected)) << c.kernel[4] << "/" << c.divisor;
  }
}

// Pins the kernels built into the fixed filters: the same pixels must come from the reference with
// the numbers written out.
TEST(Spatial, FixedFiltersUseTheirKernels) {
  const auto source = Random(15, 11, 5);
  cBlurFilter blur;
  EXPECT_TRUE(SamePixels(ApplyTo(blur, source),
                         SpatialReference(source, {1, 2, 1, 2, 2, 2, 1, 2, 1}, 14, 1.0, false,
                                          false, false)));
  cSharpenFilter sharpen;
  cSharpenEdgeFilter sharpenEdge;
  const auto sharpened = ApplyTo(sharpen, source);
  EXPECT_TRUE(SamePixels(sharpened, SpatialReference(source, {0, -2, 0, -2, 18, -2, 0, -2, 0}, 10,
                                                     1.0, false, false, false)));
  // The two flags of sharpen edge cancel: exactly sharpen.
  EXPECT_TRUE(SamePixels(ApplyTo(sharpenEdge, source), sharpened));
  cRect out;
  // The blur needs one more pixel on each side, so the single pixel at 5,5 asks for the 3 x 3 area
  // from 4,4 to 7,7.
  blur.RequiredArea(out, cRect(5, 5, 6, 6), {10, 10});
  EXPECT_EQ(out, cRect(4, 4, 7, 7));
  sharpen.RequiredArea(out, cRect(5, 5, 6, 6), {10, 10});
  EXPECT_EQ(out, cRect(5, 5, 6, 6));
}

TEST(Spatial, DamagedParametersReadOnlyWhatExists) {
  const auto source = Random(9, 7, 33);
  // A kernel of three values from a damaged record: the rest count 0.
  cSpatialFilter shortKernel;
  // The fields are set directly, as SetKernel takes nine values; scale then has to be given by
  // hand too.
  shortKernel.kernel = {1, 2, 3};
  shortKernel.scale = 1.0;
  shortKernel.divisor = 6;
  EXPECT_TRUE(SamePixels(ApplyTo(shortKernel, source),
                         SpatialReference(source, {1, 2, 3, 0, 0, 0, 0, 0, 0}, 6, 1.0, false,
                                          false, false)));
  // An empty kernel gives black with the source's alpha.
  cSpatialFilter empty;
  empty.kernel.clear();
  const auto black = ApplyTo(empty, source);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(black.GetPixel(x, y), source.GetPixel(x, y) & 0xFF000000u);
  // Divisor 0 (or below) as 1, above 20 as 20.
  cSpatialFilter zero;
  // With a lone 1 in the centre the result equals the source when the divisor counts as 1, so the
  // comparison shows how 0 and -4 are treated.
  const std::int32_t k[9] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
  zero.SetKernel(k, 0, false, false, false);
  EXPECT_TRUE(SamePixels(ApplyTo(zero, source), source));
  zero.divisor = -4;
  EXPECT_TRUE(SamePixels(ApplyTo(zero, source), source));
  // Huge weights stay defined: limited to 0..255.
  cSpatialFilter huge;
  // The weights add up to 4294967293, which does not fit in 32 bits.
  const std::int32_t big[9] = {INT32_MAX, INT32_MIN, INT32_MAX, 0, INT32_MAX, 0, 0, 0, 0};
  huge.SetKernel(big, 1, false, false, false);
  bool ok = false;
  // The picture is dropped; only the success flag is checked.
  ApplyTo(huge, source, &ok);
  EXPECT_TRUE(ok);
}

// --- Sobel edge ---

TEST(Edge, FlatStepAndBorders) {
  cEdgeFilter f;
  // Flat: 0 + bias.
  EXPECT_TRUE(SamePixels(ApplyTo(f, Filled(5, 4, 0xC0808080)), Filled(5, 4, 0xC0000000)));
  // The bias goes to the three colour channels and leaves alpha at C0.
  f.bias = 5;
  EXPECT_TRUE(SamePixels(ApplyTo(f, Filled(5, 4, 0xC0808080)), Filled(5, 4, 0xC0050505)));
  f.bias = 0;
  // A vertical step 0 | 255: |Gx| = 4 x 255 beside it, limited to 255.
  Painter::cPicture step = Filled(6, 3, 0xFF000000);
  // Columns 0 to 2 are black and 3 to 5 white, so only columns 2 and 3 have both colours in their
  // 3 x 3 window. In the top and bottom rows the missing neighbours repeat the centre, which
  // leaves |Gx| at 3 x 255 = 765, still limited to 255.
  for (int y = 0; y < 3; ++y)
    for (int x = 3; x < 6; ++x) step.SetPixel({x, y}, 0xFFFFFFFF);
  const auto out = ApplyTo(f, step);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(out.GetPixel(1, y), 0xFF000000u);
    EXPECT_EQ(out.GetPixel(2, y), 0xFFFFFFFFu);
    EXPECT_EQ(out.GetPixel(3, y), 0xFFFFFFFFu);
    EXPECT_EQ(out.GetPixel(4, y), 0xFF000000u);
  }
  // A one-pixel picture is flat under every 3 x 3 filter: its missing
  // neighbours repeat it.
  EXPECT_EQ(RunOne(f, 0x40FF00FF), 0x40000000u);
  cBlurFilter blur;
  EXPECT_EQ(RunOne(blur, 0x40FF00FF), 0x40FE00FEu);
  cSharpenFilter sharpen;
  EXPECT_EQ(RunOne(sharpen, 0x40FF00FF), 0x40FF00FFu);
}

// The negative bias shows the order of the steps: a gradient of 300 gives 280 and then 255,
// whereas limiting first would give 235.
TEST(Edge, MatchesSobelPerPixel) {
  const auto source = Random(13, 9, 44);
  cEdgeFilter f;
  f.bias = -20;
  // Right minus left, and top minus bottom. The signs do not matter, since absolute values are
  // added.
  const int gxK[9] = {-1, 0, 1, -2, 0, 2, -1, 0, 1}, gyK[9] = {1, 2, 1, 0, 0, 0, -1, -2, -1};
  const auto out = ApplyTo(f, source);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x)
      for (int c = 0; c < 3; ++c) {
        int gx = 0, gy = 0;
        for (int k = 0; k < 3; ++k)
          for (int l = 0; l < 3; ++l) {
            const int nx = x + l - 1, ny = y + k - 1;
            const bool in = nx >= 0 && ny >= 0 && nx < 13 && ny < 9;
            const int v = (in ? source.PixelAt(nx, ny) : source.PixelAt(x, y))[c];
            gx += gxK[3 * k + l] * v;
            gy += gyK[3 * k + l] * v;
          }
        const int expected = std::clamp(std::abs(gx) + std::abs(gy) - 20, 0, 255);
        ASSERT_EQ(out.PixelAt(x, y)[c], expected) << x << "," << y;
      }
  // Presets: bias 5, extra 1.
  f.SetSampleParameters();
  EXPECT_EQ(f.bias, 5);
  EXPECT_EQ(f.extra, 1);
  cEdgeFilter g;
  // Resetting and loading the sample set lead to the same values for this filter.
  g.ResetParameters();
  EXPECT_EQ(g.bias, 5);
  EXPECT_EQ(g.extra, 1);
  // A bias at the end of int32 stays defined.
  g.bias = INT32_MAX;
  // A single pixel has gradient 0, so the bias alone decides: the largest gives white, the
  // smallest black.
  EXPECT_EQ(RunOne(g, 0xFF000000), 0xFFFFFFFFu);
  g.bias = INT32_MIN;
  EXPECT_EQ(RunOne(g, 0xFFFFFFFF), 0xFF000000u);
}

}  // namespace
