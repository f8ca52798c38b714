// Pictures made under cKeepBuffers: a dropped buffer is kept and the next
// picture of the same byte size takes it back; nothing else is kept.
#include <gtest/gtest.h>

#include <thread>

#include "raster/kept_buffers.h"
#include "raster/picture.h"

using namespace Painter;

namespace {

class KeptBuffers : public ::testing::Test {
 protected:
  void SetUp() override { ReleaseKeptBuffers(); }
  void TearDown() override { ReleaseKeptBuffers(); }
};

TEST_F(KeptBuffers, ADroppedBufferComesBackForThatSizeOnly) {
  const std::size_t bytes = 300 * 200 * 4;
  const std::uint8_t* first = nullptr;
  {
    cKeepBuffers keep;
    {
      cPicture p;
      ASSERT_TRUE(p.Create32(300, 200));
      first = p.pixels;
      EXPECT_EQ(KeptBufferBytes(), 0u);  // held, not kept
    }
    EXPECT_EQ(KeptBufferBytes(), bytes);
    // Another size, smaller or larger, takes fresh memory; the same byte size in
    // another shape takes it back.
    cPicture smaller, other, same;
    ASSERT_TRUE(smaller.Create32(299, 200));
    EXPECT_NE(smaller.pixels, first);
    EXPECT_EQ(KeptBufferBytes(), bytes);
    ASSERT_TRUE(other.Create32(301, 200));
    EXPECT_NE(other.pixels, first);
    ASSERT_TRUE(same.Create32(200, 300));
    EXPECT_EQ(same.pixels, first);
    EXPECT_EQ(KeptBufferBytes(), 0u);
  }
  // The three were dropped as the scope ended, still inside it: kept.
  const std::size_t three = bytes + (299 + 301) * 200 * 4;
  EXPECT_EQ(KeptBufferBytes(), three);
  {
    cPicture outside;  // no scope: a buffer of that size is not taken
    ASSERT_TRUE(outside.Create32(300, 200));
    EXPECT_NE(outside.pixels, first);
  }
  EXPECT_EQ(KeptBufferBytes(), three);  // nor kept
  // Made under a scope but dropped after it (a picture that outlived its run):
  // freed, not kept where no one would release it.
  {
    cPicture outlives;
    {
      cKeepBuffers keep;
      ASSERT_TRUE(outlives.Create32(50, 50));
    }
  }
  EXPECT_EQ(KeptBufferBytes(), three);
  ReleaseKeptBuffers();
  EXPECT_EQ(KeptBufferBytes(), 0u);
}

TEST_F(KeptBuffers, SharedClearedAndOversizedBuffersAreNotKeptEarlyOrAtAll) {
  cKeepBuffers keep;
  {
    cPicture a;
    ASSERT_TRUE(a.Create32(64, 64));
    a.Fill(0x11223344u);
    {
      cPicture b(a);  // one buffer, two holders
      EXPECT_TRUE(b.IsShared());
    }
    EXPECT_EQ(KeptBufferBytes(), 0u);  // a still holds it
    EXPECT_EQ(a.GetPixel(63, 63), 0x11223344u);
  }
  EXPECT_EQ(KeptBufferBytes(), 64u * 64 * 4);
  ReleaseKeptBuffers();
  {
    cPicture cleared;  // zeroed memory is freed as it came
    ASSERT_TRUE(cleared.CreateCleared32(64, 64));
  }
  EXPECT_EQ(KeptBufferBytes(), 0u);
  // Beyond the limit a dropped buffer is freed, the kept ones stay.
  const std::int32_t side = 8192, rows = std::int32_t(kKeptBufferBytes / (std::size_t(side) * 4) / 2) + 1;
  {
    cPicture a, b;
    ASSERT_TRUE(a.Create32(side, rows));
    ASSERT_TRUE(b.Create32(side, rows));
  }
  EXPECT_EQ(KeptBufferBytes(), std::size_t(side) * 4 * rows);
}

TEST_F(KeptBuffers, TheScopeIsTheThreadsOwn) {
  cKeepBuffers keep;
  std::thread other([] {
    cPicture p;
    ASSERT_TRUE(p.Create32(32, 32));
  });
  other.join();
  EXPECT_EQ(KeptBufferBytes(), 0u);
  {
    cKeepBuffers inner;
  }
  {
    cPicture p;  // the outer scope still holds after an inner one ends
    ASSERT_TRUE(p.Create32(32, 32));
  }
  EXPECT_EQ(KeptBufferBytes(), 32u * 32 * 4);
  cPicture again;
  ASSERT_TRUE(again.Create32(32, 32));
  FillKeptBuffers(0xA5);  // nothing kept now: no effect on held pictures
  again.Fill(1);
  EXPECT_EQ(again.GetPixel(0, 0), 1u);
}

}  // namespace
