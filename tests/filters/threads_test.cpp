// Every filter gives the same pixels on one thread and on all of them, and a
// clone gives what its original gives. A filter writing a picture that shares
// its pixels with others changes only that picture.
#include <gtest/gtest.h>

#include <thread>

#include "filter_test_util.h"
#include "filters/blur_filters.h"
#include "filters/core/catalogue.h"
#include "filters/core/random.h"
#include "raster/kept_buffers.h"

using namespace Morlaven;
using namespace FilterTest;

namespace {

TEST(Threads, SameResultAtAnyThreadCount) {
  const Painter::cPicture source = Random(131, 67, 41);
  int built = 0;
  for (int index = 0; index < kFilterCount; ++index) {
    for (bool sample : {false, true}) {
      auto f = CreateFilter(index);
      if (!f) continue;
      ++built;
      if (sample) f->SetSampleParameters();
      SCOPED_TRACE(FindFilterByIndex(index)->className);
      Painter::cPicture one, all;
      {
        cThreadCount count(1);
        SeedRandom(0);  // the cloud draws from the calling thread's generator
        one = ApplyTo(*f, source);
      }
      {
        cThreadCount count(8);
        SeedRandom(0);
        all = ApplyTo(*f, source);
      }
      EXPECT_TRUE(SamePixels(one, all));
      auto clone = f->Clone();
      SeedRandom(0);
      EXPECT_TRUE(SamePixels(ApplyTo(*clone, source), one));
    }
  }
  EXPECT_GT(built, 0);
}

// Under cKeepBuffers (the preview's runs) a working picture comes back with
// whatever its last run left in it: no filter may read what it did not write.
// Each filter runs once to leave its working pictures kept, then twice over
// kept memory filled with two different values, at 1 and 8 threads.
TEST(Threads, KeptWorkingPicturesChangeNoPixel) {
  const Painter::cPicture source = Random(131, 67, 41);
  Painter::ReleaseKeptBuffers();
  for (int threads : {1, 8}) {
    cThreadCount count(threads);
    for (int index = 0; index < kFilterCount; ++index) {
      for (bool sample : {false, true}) {
        auto f = CreateFilter(index);
        if (!f) continue;
        if (sample) f->SetSampleParameters();
        SCOPED_TRACE(testing::Message() << FindFilterByIndex(index)->className << " sample " << sample
                                        << " threads " << threads);
        SeedRandom(0);
        const Painter::cPicture expected = ApplyTo(*f, source);
        Painter::cKeepBuffers keep;
        SeedRandom(0);
        ApplyTo(*f, source);
        for (std::uint8_t leftover : {std::uint8_t(0xA5), std::uint8_t(0x00), std::uint8_t(0xFF)}) {
          Painter::FillKeptBuffers(leftover);
          SeedRandom(0);
          EXPECT_TRUE(SamePixels(ApplyTo(*f, source), expected)) << int(leftover);
        }
        Painter::ReleaseKeptBuffers();
      }
    }
  }
}

// The target shares the source's pixels: the result is the one a private
// target gets, and the other holders keep their bytes.
TEST(Threads, FiltersWriteOnlyTheirOwnCopyOfSharedPixels) {
  const Painter::cPicture source = Random(53, 29, 7);
  const cRect r(0, 0, source.width, source.height);
  for (int index = 0; index < kFilterCount; ++index) {
    auto f = CreateFilter(index);
    if (!f) continue;
    f->SetSampleParameters();
    SCOPED_TRACE(FindFilterByIndex(index)->className);
    Painter::cPicture held(source), privateTarget;
    ASSERT_TRUE(privateTarget.CreateCopy(source));  // its own buffer
    ASSERT_NE(privateTarget.pixels, source.pixels);
    Pattern::cProgress p1, p2;
    SeedRandom(0);
    f->Apply(privateTarget, source, r, r, p1);
    Painter::cPicture shared(source);
    ASSERT_EQ(shared.pixels, source.pixels);
    SeedRandom(0);
    f->Apply(shared, source, r, r, p2);
    EXPECT_TRUE(SamePixels(shared, privateTarget));
    EXPECT_TRUE(SamePixels(held, Random(53, 29, 7)));
    EXPECT_EQ(held.pixels, source.pixels);
  }
}

// A blur runs on all threads over one copy, in place, while this thread reads
// the original and writes a third copy (ThreadSanitizer runs this too).
TEST(Threads, BlurOnOneCopyWhileOthersAreReadAndWritten) {
  const Painter::cPicture source = Random(97, 211, 3);
  cGaussianBlurFilter f(6.0f);
  const Painter::cPicture expected = ApplyTo(f, source);
  for (int round = 0; round < 4; ++round) {
    Painter::cPicture blurred(source), written(source);
    cThreadCount threads(8);
    std::thread worker([&] {
      Pattern::cProgress progress;
      const cRect r(0, 0, blurred.width, blurred.height);
      f.Apply(blurred, blurred, r, r, progress);
    });
    std::uint64_t sum = 0;
    for (std::int32_t y = 0; y < source.height; ++y) sum += source.Row(y)[y % 97];
    for (std::int32_t y = 0; y < written.height; y += 2) written.Row(y)[0] ^= 0xFF;
    worker.join();
    EXPECT_GT(sum + 1, 0u);
    EXPECT_TRUE(SamePixels(blurred, expected));
    EXPECT_TRUE(SamePixels(source, Random(97, 211, 3)));
    EXPECT_NE(written.GetPixel(0, 0), source.GetPixel(0, 0));
  }
}

}  // namespace
