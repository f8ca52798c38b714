// A thread that ran a filter leaves nothing to destroy as it ends: with MinGW's
// run-time a thread's thread_local objects were destroyed after their storage had
// been freed (the program faulted at quit after a histogram), so the filters keep
// their scratch in stores that outlive every thread.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "filter_test_util.h"
#include "filters/blur_filters.h"
#include "filters/core/catalogue.h"
#include "filters/core/random.h"
#include "support/thread_exit_destructors.h"

using namespace Morlaven;
using namespace FilterTest;

namespace {

// Destructors registered while `run` ran alone on a thread of its own.
int RegisteredOnAThreadOfItsOwn(const std::function<void()>& run) {
  cThreadCount count(1);  // every row on that thread, none on the pool's
  const int before = ThreadExitDestructors::Registered();
  std::thread thread(run);
  thread.join();
  return ThreadExitDestructors::Registered() - before;
}

Painter::cPicture Opaque(Painter::cPicture p) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.PixelAt(x, y)[3] = 255;
  return p;
}

TEST(ThreadExit, NoFilterLeavesADestructorForItsThreadsEnd) {
  const Painter::cPicture translucent = Random(131, 67, 41);
  const Painter::cPicture opaque = Opaque(translucent);
  for (int index = 0; index < kFilterCount; ++index)
    for (bool sample : {false, true})
      for (const Painter::cPicture* source : {&opaque, &translucent}) {
        auto f = CreateFilter(index);
        if (!f) continue;
        if (sample) f->SetSampleParameters();
        EXPECT_EQ(RegisteredOnAThreadOfItsOwn([&] {
                    SeedRandom(0);
                    ApplyTo(*f, *source);
                  }),
                  0)
            << FindFilterByIndex(index)->className << (sample ? " (sample)" : "")
            << (source == &opaque ? " on an opaque picture" : " on a translucent one");
      }
}

// The blurs' paths by radius: weights too small to pair (0.5), paired taps (2), the
// kernel as boxes along rows and down columns (40); translucent pictures take the
// general rule, through runs of equal weight at the larger radii.
TEST(ThreadExit, NoBlurPathLeavesADestructorForItsThreadsEnd) {
  const Painter::cPicture translucent = Random(97, 211, 7);
  const Painter::cPicture opaque = Opaque(translucent);
  for (const Painter::cPicture* source : {&opaque, &translucent}) {
    const std::string kind = source == &opaque ? " opaque" : " translucent";
    for (float sigma : {0.5f, 2.0f, 12.0f, 40.0f}) {
      cGaussianBlurFilter f(sigma);
      EXPECT_EQ(RegisteredOnAThreadOfItsOwn([&] { ApplyTo(f, *source); }), 0)
          << "Gaussian " << sigma << kind;
    }
    for (int radius : {1, 9, 60}) {
      cBoxBlurFilter f;
      f.radius = radius;
      EXPECT_EQ(RegisteredOnAThreadOfItsOwn([&] { ApplyTo(f, *source); }), 0) << "box " << radius << kind;
    }
  }
}

}  // namespace
