// Row offsets beyond 4 GiB: a sparse mapping stands in for a very tall picture, so
// that any row address computed in 32 bits would land on the wrong row.
#include <sys/mman.h>

#include <gtest/gtest.h>

#include "raster/picture.h"

using namespace Painter;

namespace {

// Maps 4100 rows of 1 MiB, of which 64 bytes per row hold pixels. Rows 4096 to 4099 start at 4 GiB
// or beyond, so an offset cut to 32 bits would turn row 4099 into row 3.
class FarRows : public testing::Test {
 protected:
  static constexpr std::int32_t kW = 16, kH = 4100;
  static constexpr std::ptrdiff_t kStride = std::ptrdiff_t(1) << 20;  // kH * kStride > 2^32
  static constexpr std::size_t kBytes = std::size_t(kH) * std::size_t(kStride);

  void SetUp() override {
    void* m = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (m == MAP_FAILED) GTEST_SKIP() << "no address space for a sparse mapping";
    base_ = static_cast<std::uint8_t*>(m);
    pic_.Attach(base_, kW, kH, Argb32, kStride);
  }
  // Also runs after SetUp has skipped, when base_ is still null. The picture lets go of the memory
  // before it is unmapped.
  void TearDown() override {
    pic_.Free();
    if (base_) munmap(base_, kBytes);
  }
  // Written independently of the picture's own addressing.
  void Put(std::int32_t x, std::int32_t y, std::uint32_t v) {
    StorePixel(base_ + std::size_t(y) * std::size_t(kStride) + std::size_t(x) * 4, v);
  }
  std::uint32_t Get(std::int32_t x, std::int32_t y) const {
    return LoadPixel(base_ + std::size_t(y) * std::size_t(kStride) + std::size_t(x) * 4);
  }

  std::uint8_t* base_ = nullptr;
  cPicture pic_;
};

TEST_F(FarRows, PointOperationsAndCopies) {
  Put(3, kH - 1, 0xFF112233);
  EXPECT_EQ(pic_.GetPixel(3, kH - 1), 0xFF112233u);
  pic_.SetPixel({5, kH - 2}, 0xFF445566);
  EXPECT_EQ(Get(5, kH - 2), 0xFF445566u);

  cPicture small;
  ASSERT_TRUE(small.Create32(kW, 2));
  // Rows 4098 and 4099 become rows 0 and 1.
  small.CopyRect({0, 0}, pic_, cRect(0, kH - 2, kW, kH));
  EXPECT_EQ(small.GetPixel(5, 0), 0xFF445566u);
  EXPECT_EQ(small.GetPixel(3, 1), 0xFF112233u);

  cPicture copy(pic_);
  EXPECT_EQ(copy.GetPixel(3, kH - 1), 0xFF112233u);
}

TEST_F(FarRows, FlipAndTurn) {
  Put(0, 0, 0xFF0000AA);
  Put(kW - 1, kH - 1, 0xFF0000BB);
  // Reverses the rows and leaves the columns, so row 0 trades places with row 4099.
  pic_.Flip(false, true);
  EXPECT_EQ(Get(0, kH - 1), 0xFF0000AAu);
  EXPECT_EQ(Get(kW - 1, 0), 0xFF0000BBu);

  cPicture turned;
  ASSERT_TRUE(turned.Create32(kH, kW));
  turned.RotateFrom(pic_, true);  // this(x, y) = source(y, H - 1 - x)
  EXPECT_EQ(turned.GetPixel(0, 0), 0xFF0000AAu);
}

TEST_F(FarRows, StretchReadsTheFarRows) {
  // Blue levels 0, 50, 100 and 150, constant along a row. Wrapped offsets would read rows 0 to 3,
  // which are still zero. Source and target have the same size, so all three qualities must return
  // the rows unchanged.
  for (std::int32_t y = kH - 4; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x) Put(x, y, 0xFF000000u | std::uint32_t(y - (kH - 4)) * 50);
  for (int quality : {0, 1, 2}) {
    cPicture dst;
    ASSERT_TRUE(dst.Create32(kW, 4));
    dst.StretchFrom({0, 0, kW, 4}, pic_, cRect(0, kH - 4, kW, kH), quality);
    for (std::int32_t y = 0; y < 4; ++y)
      EXPECT_EQ(dst.GetPixel(7, y), 0xFF000000u | std::uint32_t(y * 50)) << quality;
  }
}

}  // namespace
