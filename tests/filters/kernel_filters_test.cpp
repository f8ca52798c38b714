// What the blur, convolution, rank and morphology filters share: the factory
// makes them, damaged parameters run as their nearest valid values, a cancel
// answers false, and the thread count never changes a pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "filter_test_util.h"
#include "filters/blur_filters.h"
#include "filters/convolution_filters.h"
#include "filters/core/catalogue.h"
#include "filters/morphology_filters.h"
#include "filters/path_blur_filters.h"
#include "filters/portrait_glow_filter.h"
#include "filters/rank_filters.h"

using namespace Morlaven;
using namespace FilterTest;

namespace {

// The cast makes this a plain function pointer per type that the table below can hold. A null
// filter answers false, and a class derived from T passes too, so true means "T or a subclass of
// it".
template <class T>
bool IsA(const cFilter* f) {
  return dynamic_cast<const T*>(f) != nullptr;
}

// Pairs a factory index with the check that the filter made from it must pass.
struct cMade {
  int index;
  bool (*is)(const cFilter*);
};
// These rows drive the factory test, both cancel tests and the thread test, so a filter added here
// must meet all four. The index is the one CreateFilter takes, and the numbers have gaps.
const cMade kMade[] = {
    {1, IsA<cBlurFilter>},          {2, IsA<cBoxBlurFilter>},      {3, IsA<cGaussianBlurFilter>},
    {12, IsA<cSpatialFilter>},      {13, IsA<cEdgeFilter>},        {20, IsA<cPortraitGlowFilter>},
    {26, IsA<cMedianFilter>},       {27, IsA<cMinimumFilter>},     {28, IsA<cMaximumFilter>},
    {29, IsA<cOpeningFilter>},      {30, IsA<cClosingFilter>},     {31, IsA<cOutliningFilter>},
    {32, IsA<cSharpenFilter>},      {33, IsA<cSharpenEdgeFilter>}, {37, IsA<cZoomBlurFilter>},
    {38, IsA<cMotionBlurFilter>},   {39, IsA<cRadialBlurFilter>},  {50, IsA<cHighPassFilter>},
};

TEST(KernelFilters, FactoryMakesThem) {
  for (const auto& m : kMade) {
    auto f = CreateFilter(m.index);
    // A missing filter ends the whole test here, while a wrong type is only recorded and the loop
    // goes on to the next row.
    ASSERT_NE(f, nullptr) << m.index;
    EXPECT_TRUE(m.is(f.get())) << m.index;
    // Goes from the index to the stored number and back to a filter. Both mappings must agree on
    // every row, or a stored number would bring back another kind of filter.
    auto g = CreateFilterFromStoredNumber(StoredNumberFromFactoryIndex(m.index));
    ASSERT_NE(g, nullptr) << m.index;
    EXPECT_TRUE(m.is(g.get())) << m.index;
  }
}

// Pins both the values a new filter starts with and those of its sample preset. A changed default
// shows up here even where the pixel tests would still pass.
TEST(KernelFilters, PresetsOfTheDesign) {
  cBoxBlurFilter box;
  box.SetSampleParameters();
  EXPECT_EQ(box.radius, 2);
  cHighPassFilter high;
  EXPECT_EQ(high.radius, 1.0f);
  high.SetSampleParameters();
  EXPECT_EQ(high.radius, 2.0f);
  cZoomBlurFilter zoom;
  zoom.SetSampleParameters();
  EXPECT_EQ(zoom.radius, 50);
  // Reset has to replace the sample value 50 with 20, not leave the preset in place.
  zoom.ResetParameters();
  EXPECT_EQ(zoom.radius, 20);
  cRadialBlurFilter radial;
  radial.SetSampleParameters();
  EXPECT_EQ(radial.radius, 20);
  cMotionBlurFilter motion;
  motion.SetSampleParameters();
  EXPECT_EQ(motion.angle, 20);
  cMedianFilter median;
  median.SetSampleParameters();
  EXPECT_EQ(median.size, 9);
  cMinimumFilter minimum;
  EXPECT_EQ(minimum.radius, 3);
  minimum.SetSampleParameters();
  EXPECT_EQ(minimum.radius, 9);
  cPortraitGlowFilter glow;
  EXPECT_EQ(glow.depth, 80);
  cSpatialFilter spatial;
  // The eight -1 weights cancel the 8 in the middle, so the default kernel sums to 0. The sample
  // kernel sums to 9 and its divisor is 9, which makes it a plain average.
  EXPECT_EQ(spatial.kernel, (std::vector<std::int32_t>{-1, -1, -1, -1, 8, -1, -1, -1, -1}));
  spatial.SetSampleParameters();
  EXPECT_EQ(spatial.kernel, std::vector<std::int32_t>(9, 1));
  EXPECT_EQ(spatial.divisor, 9);
}

// A damaged value runs as the nearest end of its range: the result equals the
// run with that value, the whole target is written and nothing is read out of
// bounds (the native build runs under AddressSanitizer).
TEST(KernelFilters, DamagedParametersRunClamped) {
  const auto source = Random(23, 19, 71);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each case holds two makers, not two filters, so both filters are built fresh inside the loop.
  // std::function is needed because the nan case captures a value, which a plain function pointer
  // cannot carry. Several Gaussian cases set the radius without calling BuildKernel, so Apply
  // meets a kernel made for another radius.
  struct cCase {
    const char* name;
    std::function<std::unique_ptr<cFilter>()> damaged, clamped;
  } cases[] = {
      {"gaussian 0",
       [] { auto f = std::make_unique<cGaussianBlurFilter>(); f->radius = 0; return f; },
       [] { return std::make_unique<cGaussianBlurFilter>(0.1f); }},
      {"gaussian -5",
       [] { auto f = std::make_unique<cGaussianBlurFilter>(); f->radius = -5; f->BuildKernel(); return f; },
       [] { return std::make_unique<cGaussianBlurFilter>(0.1f); }},
      {"gaussian nan",
       [nan] { auto f = std::make_unique<cGaussianBlurFilter>(); f->radius = nan; return f; },
       [] { return std::make_unique<cGaussianBlurFilter>(0.1f); }},
      {"gaussian 1e6 with a stale kernel",
       [] { auto f = std::make_unique<cGaussianBlurFilter>(); f->radius = 1e6f; return f; },
       [] { return std::make_unique<cGaussianBlurFilter>(250.0f); }},
      {"high pass 0",
       [] { auto f = std::make_unique<cHighPassFilter>(); f->radius = 0; return f; },
       [] { auto f = std::make_unique<cHighPassFilter>(); f->radius = 0.1f; return f; }},
      {"box 0", [] { auto f = std::make_unique<cBoxBlurFilter>(); f->radius = 0; return f; },
       [] { auto f = std::make_unique<cBoxBlurFilter>(); f->radius = 1; return f; }},
      {"box 1e6", [] { auto f = std::make_unique<cBoxBlurFilter>(); f->radius = 1000000; return f; },
       [] { auto f = std::make_unique<cBoxBlurFilter>(); f->radius = 100; return f; }},
      {"median 0", [] { auto f = std::make_unique<cMedianFilter>(); f->size = 0; return f; },
       [] { auto f = std::make_unique<cMedianFilter>(); f->size = 1; return f; }},
      {"median 1e6", [] { auto f = std::make_unique<cMedianFilter>(); f->size = 1000000; return f; },
       [] { auto f = std::make_unique<cMedianFilter>(); f->size = 100; return f; }},
      {"motion 1e6",
       [] { auto f = std::make_unique<cMotionBlurFilter>(); f->radius = 1000000; f->distance = -7; return f; },
       [] { auto f = std::make_unique<cMotionBlurFilter>(); f->radius = 500; f->distance = 1; return f; }},
      {"zoom 1e6",
       [] { auto f = std::make_unique<cZoomBlurFilter>(); f->radius = 1000000; f->centerX = -3; return f; },
       [] { auto f = std::make_unique<cZoomBlurFilter>(); f->radius = 100; f->centerX = 1; return f; }},
      {"radial -1",
       [] { auto f = std::make_unique<cRadialBlurFilter>(); f->radius = -1; f->centerY = 1000; return f; },
       [] { auto f = std::make_unique<cRadialBlurFilter>(); f->radius = 1; f->centerY = 100; return f; }},
      {"minimum repeat -3",
       [] { auto f = std::make_unique<cMinimumFilter>(); f->repeat = -3; return f; },
       [] { auto f = std::make_unique<cMinimumFilter>(); f->repeat = 1; return f; }},
      {"maximum repeat 1e6",
       [] { auto f = std::make_unique<cMaximumFilter>(); f->repeat = 1000000; return f; },
       [] { auto f = std::make_unique<cMaximumFilter>(); f->repeat = 100; return f; }},
      {"opening repeat 0",
       [] { auto f = std::make_unique<cOpeningFilter>(); f->repeat = 0; return f; },
       [] { auto f = std::make_unique<cOpeningFilter>(); f->repeat = 1; return f; }},
      {"portrait glow",
       [] { auto f = std::make_unique<cPortraitGlowFilter>(); f->radius = -9; f->depth = 900; f->brightness = 1 << 30; return f; },
       [] { auto f = std::make_unique<cPortraitGlowFilter>(); f->radius = 1; f->depth = 100; f->brightness = 100; return f; }},
  };
  // The expected picture comes from the same filter class set to the limit itself. Box radius
  // 1000000 must match radius 100, for example, and box radius 0 must match radius 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto damaged = c.damaged();
    auto clamped = c.clamped();
    // Starts false, so the check fails unless ApplyTo reports success.
    bool ok = false;
    const auto out = ApplyTo(*damaged, source, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(SamePixels(out, ApplyTo(*clamped, source)));
    cRect area;
    // Asks what source a single pixel needs while the damaged values are still in the fields. The
    // answer must contain column 5. A radius of -5 used raw would give a left side of 5 + 5 = 10
    // and fail the check.
    damaged->RequiredArea(area, cRect(5, 5, 6, 6), {23, 19});  // defined, no overflow
    EXPECT_LE(area.left, 5);
    EXPECT_GE(area.right, 6);
  }
}

// The cancel is set before Apply starts, so a filter has to look at the flag even on a picture
// this small. Target and progress are made anew for each run, so nothing carries over between
// thread settings.
TEST(KernelFilters, CancelAnswersFalse) {
  const auto source = Random(12, 30, 8);
  for (const auto& m : kMade) {
    SCOPED_TRACE(m.index);
    auto f = CreateFilter(m.index);
    for (int threads : {1, 0}) {
      cThreadCount count(threads);
      Painter::cPicture target = Filled(12, 30, 0);
      Pattern::cProgress progress;
      progress.SetCancelled(true);
      const cRect r(0, 0, 12, 30);
      EXPECT_FALSE(f->Apply(target, source, r, r, progress));
    }
  }
}

// A progress object that cancels itself after a number of steps, part way
// through a later pass.
class cCancelAfter : public Pattern::cProgress {
 public:
  // The cancel comes on call number steps + 1: with 25, calls 1 to 25 pass and the 26th sets the
  // flag.
  explicit cCancelAfter(int steps) : steps_(steps) {}
  // Counts calls and ignores the value of p, so the moment of the cancel does not depend on how a
  // filter scales its progress. The base class still receives the position first.
  void SetPos(std::int32_t p) override {
    cProgress::SetPos(p);
    if (++seen_ > steps_) SetCancelled(true);
  }

 private:
  int steps_;
  // Atomic, so no count is lost if worker threads report progress at the same time.
  std::atomic<int> seen_{0};
};

TEST(KernelFilters, CancelInALaterPassAnswersFalse) {
  const auto source = Random(10, 20, 9);
  for (const auto& m : kMade) {
    SCOPED_TRACE(m.index);
    auto f = CreateFilter(m.index);
    Painter::cPicture target = Filled(10, 20, 0);
    // With one step per row, a first pass over 20 rows counts to 20 and stays under the limit. A
    // second pass would reach 26 on its sixth row and be cancelled there.
    cCancelAfter progress(25);  // past the first pass of every two-pass filter
    const cRect r(0, 0, 10, 20);
    // The answer must agree with the flag both ways: false once cancelled, even if that came on
    // the last step, and true when the filter ran to its end.
    const bool ok = f->Apply(target, source, r, r, progress);
    // One-pass filters of 20 rows finish before the cancel.
    EXPECT_EQ(ok, !progress.IsCancelled());
  }
}

TEST(KernelFilters, SameResultOnOneAndAllThreads) {
  // Opaque and translucent pictures (the Gaussian takes another path on
  // opaque rows), with the presets that reach furthest.
  Painter::cPicture opaque = Random(70, 45, 5);
  // Byte 3 of a pixel is its alpha. Setting it to 255 everywhere makes every row opaque and leaves
  // the random colours as they were.
  for (int y = 0; y < 45; ++y)
    for (int x = 0; x < 70; ++x) opaque.PixelAt(x, y)[3] = 255;
  Painter::cPicture translucent = Random(70, 45, 6);
  for (const auto* source : {&opaque, &translucent})
    for (const auto& m : kMade)
      for (bool sample : {false, true}) {
        // Two pictures, 18 filters and two parameter sets make 72 comparisons.
        SCOPED_TRACE(m.index);
        auto f = CreateFilter(m.index);
        if (sample) f->SetSampleParameters();
        Painter::cPicture one, all;
        {
          // The braces end this thread count before the next one is made, so the two settings
          // never overlap.
          cThreadCount count(1);
          one = ApplyTo(*f, *source);
        }
        {
          // 45 rows do not divide evenly by 8, so a split by rows gives bands of unequal height.
          // The same filter object serves both runs, so state left by the first run that alters
          // pixels would show as well.
          cThreadCount count(8);
          all = ApplyTo(*f, *source);
        }
        EXPECT_TRUE(SamePixels(one, all));
      }
}

}  // namespace
