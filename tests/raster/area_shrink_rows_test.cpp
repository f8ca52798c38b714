// The row-fed area average against the whole-picture stretch it stands in for:
// the same pixels for every shrink, whatever bands the rows come in.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/area_shrink_rows.h"

using Painter::cAreaShrinkRows;
using Painter::cPicture;

namespace {

// An opaque picture of noise over gradients, so that every weight shows.
cPicture Noise(int w, int h, std::uint32_t seed) {
  cPicture p;
  p.Create32(w, h);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t n = rng();
      Painter::StorePixel(p.PixelAt(x, y), 0xFF000000u | (((x * 255 / w + (n & 63)) & 255) << 16) |
                                               (((y * 255 / h + ((n >> 8) & 63)) & 255) << 8) | ((n >> 16) & 255));
    }
  return p;
}

// Its rows as B, G, R bytes.
std::vector<std::uint8_t> Bgr(const cPicture& p) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) out.insert(out.end(), p.PixelAt(x, y), p.PixelAt(x, y) + 3);
  return out;
}

}  // namespace

TEST(AreaShrinkRows, GivesTheWholeStretchsPixelsInAnyBands) {
  const struct {
    int sw, sh, dw, dh;
  } cases[] = {
      {4000 / 8, 3000 / 8, 800 / 8, 600 / 8},  // whole factors (5 across and down)
      {403, 301, 100, 74},                     // fractions on both axes
      {1001, 7, 1000, 7},                      // barely smaller across, equal down
      {7, 1001, 7, 1000},                      // equal across, barely smaller down
      {97, 89, 97, 89},                        // equal both ways
      {257, 255, 1, 1},                        // everything into one pixel
      {300, 2, 299, 1},
      {5, 640, 3, 17},
  };
  std::mt19937 rng(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " + std::to_string(c.dw) + "x" +
                 std::to_string(c.dh));
    const cPicture source = Noise(c.sw, c.sh, std::uint32_t(c.sw * 31 + c.sh));
    cPicture expected;
    ASSERT_TRUE(expected.Create32(c.dw, c.dh));
    expected.Fill(0);
    expected.StretchFrom(cRect(0, 0, c.dw, c.dh), source, cRect(0, 0, c.sw, c.sh), 2);
    const std::vector<std::uint8_t> bgr = Bgr(source);
    cAreaShrinkRows shrink;  // reused: every run starts afresh
    for (int bytes : {3, 4}) {
      for (int band : {1, 16, 1000}) {
        SCOPED_TRACE("bytes " + std::to_string(bytes) + ", band " + std::to_string(band));
        cPicture got;
        ASSERT_TRUE(got.Create32(c.dw, c.dh));
        got.Fill(0x12345678u);
        ASSERT_TRUE(shrink.Begin(got, c.sw, c.sh));
        for (int top = 0; top < c.sh;) {
          // Bands of the given height, or of random heights for band 1000.
          const int n = std::min(c.sh - top, band == 1000 ? int(rng() % 40) + 1 : band);
          std::vector<const std::uint8_t*> rows;
          for (int k = 0; k < n; ++k)
            rows.push_back(bytes == 4 ? source.PixelAt(0, top + k) : bgr.data() + std::size_t(top + k) * c.sw * 3);
          EXPECT_FALSE(shrink.Done());
          shrink.AddRows(rows.data(), n, bytes);
          top += n;
        }
        EXPECT_TRUE(shrink.Done());
        int wrong = 0;
        for (int y = 0; y < c.dh; ++y)
          for (int x = 0; x < c.dw; ++x)
            if (got.GetPixel(x, y) != expected.GetPixel(x, y) && wrong++ < 3)
              ADD_FAILURE() << x << "," << y << ": " << std::hex << got.GetPixel(x, y) << " not "
                            << expected.GetPixel(x, y);
        EXPECT_EQ(wrong, 0);
      }
    }
  }
}

TEST(AreaShrinkRows, RefusesEnlargingAndOtherFormats) {
  cAreaShrinkRows shrink;
  cPicture target;
  target.Create32(10, 10);
  EXPECT_FALSE(shrink.Begin(target, 9, 20));   // wider than the source
  EXPECT_FALSE(shrink.Begin(target, 20, 9));   // taller
  EXPECT_TRUE(shrink.Begin(target, 10, 10));
  cPicture rgb;
  rgb.Create(5, 5, Painter::Rgb24);
  EXPECT_FALSE(shrink.Begin(rgb, 10, 10));
  EXPECT_FALSE(shrink.Done());
}

// The SSE2 sums against the scalar loops: the same bytes for every ratio of small odd
// and even widths, for long rows cut at many ratios, for spans past what one load or
// the packed sums hold, with 3 bytes a pixel and 4 (the fourth byte, noise, unread).
// Every row is a buffer of its own exact size, so a load past a row's end shows.
TEST(AreaShrinkRows, SimdAndScalarGiveTheSameBytes) {
  std::vector<std::pair<int, int>> widths;  // source, target
  for (int sw = 1; sw <= 41; ++sw)
    for (int dw = 1; dw <= sw; ++dw) widths.push_back({sw, dw});
  for (int sw : {257, 1001, 4003, 9001})
    for (int dw : {1, 2, 3, 7, sw / 5, sw / 4 + 1, sw / 2 + 1, sw - 1, sw}) widths.push_back({sw, dw});
  std::mt19937 rng(3);
  for (int bytes : {3, 4}) {
    for (const auto& [sw, dw] : widths) {
      const int sh = 5, dh = 1 + (sw + dw) % 5;
      std::vector<std::vector<std::uint8_t>> rows(sh, std::vector<std::uint8_t>(std::size_t(sw) * bytes));
      for (auto& row : rows)
        for (std::uint8_t& b : row) b = std::uint8_t(rng() % 4 == 0 ? 255 : rng());  // 255s fill the sums
      std::vector<const std::uint8_t*> pointers;
      for (const auto& row : rows) pointers.push_back(row.data());
      cPicture got[2];
      for (int simd = 0; simd < 2; ++simd) {
        cAreaShrinkRows shrink;
        shrink.simd = simd == 1;
        ASSERT_TRUE(got[simd].Create32(dw, dh));
        ASSERT_TRUE(shrink.Begin(got[simd], sw, sh));
        shrink.AddRows(pointers.data(), sh, bytes);
        ASSERT_TRUE(shrink.Done());
      }
      int wrong = 0;
      for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
          if (got[1].GetPixel(x, y) != got[0].GetPixel(x, y) && wrong++ < 3)
            ADD_FAILURE() << bytes << " bytes, " << sw << " to " << dw << ", " << x << "," << y << ": " << std::hex
                          << got[1].GetPixel(x, y) << " not " << got[0].GetPixel(x, y);
      if (wrong) return;
    }
  }
}
