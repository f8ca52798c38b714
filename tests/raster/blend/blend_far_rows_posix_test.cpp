// Blending into and from rows beyond 4 GiB: a sparse mapping stands in for a
// very tall picture, so a row address computed in 32 bits lands on the wrong row.
#include <sys/mman.h>

#include <gtest/gtest.h>

#include "raster/blend/blend_reference.h"
#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/picture.h"

using namespace Painter;
using Px = BlendReference::Px;

namespace {

// A Px lists blue, green, red and alpha in that order, the order of the bytes in a pixel.
Px ToPx(Color c) { return {ColorBlue(c), ColorGreen(c), ColorRed(c), ColorAlpha(c)}; }

// Gives each test its own picture over a zeroed mapping of a little more than 4 GiB. Only the
// pages that are touched take memory, so the tests may write single rows but must not fill the
// whole picture.
class FarBlend : public testing::Test {
 protected:
  static constexpr std::int32_t kW = 16, kH = 4100;
  // 4100 rows of 1 MiB make 4,299,161,600 bytes, just above 2^32 = 4,294,967,296. Row 4096 is the
  // first to start past that limit, so the rows used below have to come after it.
  static constexpr std::ptrdiff_t kStride = std::ptrdiff_t(1) << 20;  // kH * kStride > 2^32
  static constexpr std::size_t kBytes = std::size_t(kH) * std::size_t(kStride);

  void SetUp() override {
    void* m = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
    // Skipping in SetUp keeps the test body from running. base_ is still null then, which is why
    // TearDown tests it before unmapping.
    if (m == MAP_FAILED) GTEST_SKIP() << "no address space for a sparse mapping";
    base_ = static_cast<std::uint8_t*>(m);
    pic_.Attach(base_, kW, kH, Argb32, kStride);
  }
  void TearDown() override {
    // The picture lets go of the memory first, so it never points into an unmapped range.
    pic_.Free();
    if (base_) munmap(base_, kBytes);
  }
  // Addressed independently of the picture's own helpers.
  std::uint8_t* At(std::int32_t x, std::int32_t y) {
    return base_ + std::size_t(y) * std::size_t(kStride) + std::size_t(x) * 4;
  }

  std::uint8_t* base_ = nullptr;
  cPicture pic_;
};

TEST_F(FarBlend, LastRowBlendsCorrectly) {
  for (std::int32_t x = 0; x < kW; ++x) StorePixel(At(x, kH - 1), MakeColor(10 * x, 200, 30, 160));
  cPicture source;
  ASSERT_TRUE(source.Create32(kW, 1));
  for (std::int32_t x = 0; x < kW; ++x) StorePixel(source.PixelAt(x, 0), MakeColor(250, 5 * x, 90, 200));

  cChannel mask;
  ASSERT_TRUE(mask.Create(kW, 1));
  // The mask runs from 0 at x = 0 to 15 * 17 = 255 at x = 15, so both extremes are included.
  for (std::int32_t x = 0; x < kW; ++x) mask.At(x, 0) = std::uint8_t(x * 17);
  for (int mode : {14, 29}) {
    for (bool masked : {false, true}) {
      // Taken afresh in each round, because every blend changes the row that the next one starts
      // from.
      std::vector<Px> before;
      for (std::int32_t x = 0; x < kW; ++x) before.push_back(ToPx(LoadPixel(At(x, kH - 1))));
      cCanvas canvas(pic_);
      if (masked) {
        canvas.mask = &mask;
        canvas.maskX = 0;
        // Puts the mask's single row on the last picture row. Left at 0, it would not cover the
        // row being blended.
        canvas.maskY = kH - 1;
      }
      canvas.Blend({0, kH - 1}, source, cRect(0, 0, kW, 1), mode, 222);
      for (std::int32_t x = 0; x < kW; ++x)
        EXPECT_EQ(ToPx(LoadPixel(At(x, kH - 1))),
                  BlendReference::Lay(mode, before[x], ToPx(source.GetPixel(x, 0)), 222, masked ? mask.At(x, 0) : -1))
            << mode << " " << x;
    }
  }
  // The row that a 32-bit offset would wrap to stays untouched.
  const std::size_t wrapped = (std::size_t(kH - 1) * std::size_t(kStride)) & 0xFFFFFFFFu;
  EXPECT_EQ(LoadPixel(base_ + wrapped), 0u);
}

TEST_F(FarBlend, FarSourceRowsAndCanvasPrimitives) {
  for (std::int32_t x = 0; x < kW; ++x) StorePixel(At(x, kH - 2), MakeColor(1, 2, 3 + x, 255));
  cPicture target;
  ASSERT_TRUE(target.Create32(kW, 1));
  target.Fill(0);
  cCanvas canvas(target);
  // Now the far row is the source. Mode 28 at full opacity copies the pixels, so the target has to
  // equal what was stored in row 4098.
  canvas.Blend({0, 0}, pic_, cRect(0, kH - 2, kW, kH - 1), 28, 255);
  for (std::int32_t x = 0; x < kW; ++x) EXPECT_EQ(target.GetPixel(x, 0), MakeColor(1, 2, 3 + x, 255));

  // FillRect and DrawPicture through a mask at the far rows.
  cChannel mask;
  ASSERT_TRUE(mask.CreateFilled(kW, 2, 255));
  cCanvas far(pic_);
  far.mask = &mask;
  far.maskX = 0;
  // The mask's two rows lie on rows 4098 and 4099, and both draws below use the second one.
  far.maskY = kH - 2;
  cRect r(0, kH - 1, 4, kH);
  far.FillRect(r, MakeColor(9, 8, 7, 255));
  EXPECT_EQ(LoadPixel(At(3, kH - 1)), MakeColor(9, 8, 7, 255));
  cPoint p{4, kH - 1};
  cRect s(0, 0, 4, 1);
  far.DrawPicture(p, target, s);
  // The draw starts at x = 4, so x = 5 shows source pixel 1, whose blue is 3 + 1 = 4.
  EXPECT_EQ(LoadPixel(At(5, kH - 1)), MakeColor(1, 2, 4, 255));
}

}  // namespace
