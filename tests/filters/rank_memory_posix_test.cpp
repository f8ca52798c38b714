// The minimum and maximum work from the keys of three rows at a time: a pass holds
// no buffer of the whole picture beside its pictures. Such a buffer, one float a
// pixel, was made and zeroed before the first row, a stretch no cancel reached
// (about a second for a 24 MP layer on a loaded machine). Measured in a forked
// child on one thread, with the pictures made before its peak is reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "filter_test_util.h"
#include "filters/core/catalogue.h"
#include "foundation/parallel.h"
#include "support/peak_in_child_posix.h"

using namespace Morlaven;
using namespace FilterTest;

namespace {

struct cOutcome {
  bool ran = false;
  bool applied = false;
  long peakKb = -1;
};

TEST(RankMemory, APassHoldsNoBufferOfTheWholePicture) {
  // 3000 x 2000: a float a pixel would be 23,438 kB.
  const std::int32_t w = 3000, h = 2000;
  const Painter::cPicture source = Random(w, h, 7);
  const cRect all(0, 0, w, h);
  for (std::int32_t index : {27, 28}) {
    SCOPED_TRACE("filter " + std::to_string(index));
    Painter::cPicture target = Filled(w, h, 0);
    std::unique_ptr<cFilter> filter = CreateFilter(index);
    ASSERT_TRUE(filter);
    const cOutcome out = PeakInChild::Run<cOutcome>([&](cOutcome& o) {
      Parallel::SetThreadCount(1);
      Pattern::cProgress progress;
      o.applied = filter->Apply(target, source, all, all, progress);
    });
    ASSERT_TRUE(out.ran);
    EXPECT_TRUE(out.applied);
    if (out.peakKb < 0) GTEST_SKIP() << "the resident high-water mark cannot be reset here";
    EXPECT_LT(out.peakKb, 4096);
  }
}

}  // namespace
