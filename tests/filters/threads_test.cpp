// Every filter gives the same pixels on one thread and on all of them, and a
// clone gives what its original gives.
#include <gtest/gtest.h>

#include "filter_test_util.h"
#include "filters/core/catalogue.h"
#include "filters/core/random.h"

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

}  // namespace
