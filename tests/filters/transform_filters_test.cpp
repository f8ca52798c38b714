/*
 * Checks the picture filters that work by moving pixels: each target pixel is mapped to a source
 * position, and the colour there is blended from the pixels around it. The tests take that path in
 * pieces, first the blending at whole, fractional and outside positions, then the mapping of
 * single points through Map, then whole pictures through ApplyTo. Expected values are worked by
 * hand from the filter's size and parameters, or come from comparing two runs. A filter's bounds
 * and parameters have to be set before Prepare, and Prepare has to run before MapPoint.
 */
#include "filters/transform_filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "filter_test_util.h"
#include "filters/core/catalogue.h"
#include "filters/core/random.h"

using namespace Morlaven;
using namespace FilterTest;
using Painter::Color;

namespace {

// Cancels once `after` rows have been reported.
class cCancelAfter : public Pattern::cProgress {
 public:
  explicit cCancelAfter(int after) : after_(after) {}
  void SetPos(std::int32_t position) override {
    cProgress::SetPos(position);
    // Counts the calls, not the positions: with `after` 4 the fourth call since the last Begin
    // cancels, whatever position it carries.
    if (++count_ >= after_) SetCancelled(true);
  }
  void Begin(std::int32_t range, std::int32_t position) override {
    cProgress::Begin(range, position);
    count_ = 0;
  }

 private:
  int after_;
  // Atomic so that no step is lost if rows are reported from more than one thread; after_ needs no
  // such care because it is not written after construction.
  std::atomic<int> count_{0};
};

// Counts the rows whose first pixel no longer holds the fill colour 0x5A5A5A5A. Column 0 alone is
// looked at, so a row counts as written as soon as its first pixel differs.
int RowsWritten(const Painter::cPicture& p) {
  int n = 0;
  for (int y = 0; y < p.height; ++y) n += p.GetPixel(0, y) != 0x5A5A5A5Au;
  return n;
}

// The four bytes of a colour each halved (truncating) after adding.
Color HalfSum(Color a, Color b) {
  Color out = 0;
  // The division binds tighter than the shift, so each byte is halved before it moves back into
  // place. A sum is at most 510 and its half 255, which cannot spill into the next byte; 1 and 2
  // give 3 / 2 = 1.
  for (int s = 0; s < 32; s += 8) out |= (((a >> s) & 255) + ((b >> s) & 255)) / 2 << s;
  return out;
}

TEST(Sampler, WholePointsAndWeights) {
  const Painter::cPicture source = Random(5, 4, 7);
  for (int mode : {0, 1, 2})
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x)
        ASSERT_EQ(cTransformFilter::Sample(source, float(x), float(y), mode), source.GetPixel(x, y));
  // Between four pixels: weights (1-fy)(1-fx), (1-fy)fx, (1-fx)fy, fy fx.
  const Painter::cPicture quad = [] {
    Painter::cPicture p;
    p.Create32(2, 2);
    // The values sit in the lowest byte with the others zero, so the blended colour can be
    // compared as a plain number.
    p.SetPixel({0, 0}, 0x00000000);
    p.SetPixel({1, 0}, 0x00000064);  // 100
    p.SetPixel({0, 1}, 0x000000C8);  // 200
    p.SetPixel({1, 1}, 0x00000028);  // 40
    return p;
  }();
  // At (0.25, 0.75): 100 * 0.0625 + 200 * 0.5625 + 40 * 0.1875 = 126.25.
  EXPECT_EQ(cTransformFilter::Sample(quad, 0.25f, 0.75f, 1), 126u);
  // At (0.75, 0.25): 100 * 0.5625 + 200 * 0.0625 + 40 * 0.1875 = 76.25.
  EXPECT_EQ(cTransformFilter::Sample(quad, 0.75f, 0.25f, 1), 76u);
}

TEST(Sampler, EdgeModesAtEachBorder) {
  // Half a pixel outside each border: the inside pixel mixed half and half
  // with black (0), itself (1) or the opposite edge's pixel (2).
  const Painter::cPicture s = Random(6, 5, 8);
  struct {
    const char* name;
    float x, y;
    int ix, iy;  // the inside pixel
    int ox, oy;  // the opposite edge's pixel
  } cases[] = {
      {"left", -0.5f, 2.0f, 0, 2, 5, 2},
      {"right", 5.5f, 2.0f, 5, 2, 0, 2},
      {"top", 3.0f, -0.5f, 3, 0, 3, 4},
      {"bottom", 3.0f, 4.5f, 3, 4, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Color in = s.GetPixel(c.ix, c.iy);
    // The outside colour is opaque black, so its alpha of 255 enters the average too, where a
    // transparent black would halve the alpha.
    EXPECT_EQ(cTransformFilter::Sample(s, c.x, c.y, 0), HalfSum(in, 0xFF000000u));
    EXPECT_EQ(cTransformFilter::Sample(s, c.x, c.y, 1), in);
    EXPECT_EQ(cTransformFilter::Sample(s, c.x, c.y, 7), in);  // any other value clamps
    EXPECT_EQ(cTransformFilter::Sample(s, c.x, c.y, 2), HalfSum(in, s.GetPixel(c.ox, c.oy)));
  }
  // Far outside and not a number read an edge pixel instead of failing.
  EXPECT_EQ(cTransformFilter::Sample(s, 1.0e30f, NAN, 1), s.GetPixel(5, 0));
}

// Returns the source position that target pixel (x, y) reads from, for a picture of w x h. The
// caller sets the filter's parameters first; Prepare runs anew on each call, so one filter can be
// asked about several sizes.
cPointF Map(cTransformFilter& f, int w, int h, int x, int y) {
  f.bounds = cRect(0, 0, w, h);
  f.Prepare();
  cPointF p;
  return f.MapPoint(p, x, y);
}

TEST(Twirl, RadiusOnTheLargerSide) {
  // 200 x 100, radius 50: R = 100 around (100, 50).
  cTwirlFilter f;
  f.radius = 50;
  f.angle = 90;
  // The offset from the centre is (60, 45), and hypot(60, 45) = 75.
  const cPointF inside = Map(f, 200, 100, 160, 95);  // d = 75
  EXPECT_GT(std::hypot(inside.x - 160, inside.y - 95), 1.0f);
  EXPECT_NEAR(std::hypot(inside.x - 100, inside.y - 50), 75.0f, 1e-3f);  // turns on its circle
  EXPECT_EQ(Map(f, 200, 100, 0, 0), (cPointF{0, 0}));  // d > 100 stays
  const cPointF near = Map(f, 200, 100, 1, 50);  // d = 99, a small turn
  EXPECT_GT(std::fabs(near.y - 50), 0.5f);
  // The twist is `angle` at the centre: a point 1 pixel from it turns ~90 degrees.
  const cPointF centre = Map(f, 200, 100, 101, 50);
  // The offset (1, 0) becomes (0, 1), a quarter turn. The tolerance leaves room for the twist
  // having already faded a little one pixel out.
  EXPECT_NEAR(centre.x, 100.0f, 0.05f);
  EXPECT_NEAR(centre.y, 51.0f, 0.05f);
}

TEST(Twirl, OutsidePixelsKeepTheirColourAndZeroRadiusIsDefined) {
  const Painter::cPicture source = Random(40, 20, 9);
  cTwirlFilter f;
  // The radius is a percentage of the larger side: 40 * 20 / 100 = 8, and the 64 in the loop below
  // is its square.
  f.radius = 20;  // R = 8 around (20, 10)
  f.angle = 300;
  const Painter::cPicture out = ApplyTo(f, source);
  EXPECT_FALSE(SamePixels(out, source));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      if ((x - 20) * (x - 20) + (y - 10) * (y - 10) > 64) {
        ASSERT_EQ(out.GetPixel(x, y), source.GetPixel(x, y)) << x << "," << y;
      }
  // 50 x 50 with radius 1: R works out to 0 and the centre (25, 25) is a pixel.
  const Painter::cPicture square = Random(50, 50, 10);
  cTwirlFilter zero;
  // 50 * 1 / 100 is 0 in whole numbers, so at the centre both the distance and R are 0 and their
  // quotient would be undefined.
  zero.radius = 1;
  zero.angle = 720;
  EXPECT_TRUE(SamePixels(ApplyTo(zero, square), square));
  const cPointF c = Map(zero, 50, 50, 25, 25);
  EXPECT_EQ(c, (cPointF{25, 25}));
}

TEST(Twirl, NoAngleReproducesThePicture) {
  const Painter::cPicture source = Random(61, 37, 17);
  cTwirlFilter f;
  EXPECT_EQ(f.angle, 0);
  EXPECT_TRUE(SamePixels(ApplyTo(f, source), source));
}

TEST(Twirl, SameResultOnOneAndAllThreads) {
  const Painter::cPicture source = Random(64, 48, 11);
  cTwirlFilter f;
  f.angle = 200;
  Painter::cPicture one;
  {
    // The limit lasts as long as this object, so the inner block must end before the comparison
    // run below.
    cThreadCount count(1);
    one = ApplyTo(f, source);
  }
  EXPECT_TRUE(SamePixels(ApplyTo(f, source), one));
}

TEST(Pinch, RadiusOnTheSmallerSideAndCentreFixed) {
  cPinchFilter f;
  f.radius = 50;  // 200 x 100: R = 50 around (100, 50)
  f.amount = 50;
  // The scale used below is 1 / sin(d / R * pi / 2)^0.5, which would divide by zero at d = 0, so
  // the centre has to map to itself.
  EXPECT_EQ(Map(f, 200, 100, 100, 50), (cPointF{100, 50}));
  EXPECT_EQ(Map(f, 200, 100, 155, 50), (cPointF{155, 50}));  // d = 55 stays
  // sin(0.3 * pi) is about 0.809 and its root 0.8995, so x comes to about 133.35.
  const cPointF in = Map(f, 200, 100, 130, 50);              // d = 30, drawn in
  // Positive amounts sample farther out: 30 / sin(0.6 * pi / 2)^0.5.
  EXPECT_NEAR(in.x, 100.0f + 30.0f / std::sqrt(std::sin(0.3f * 3.14159265f)), 1e-3f);
  EXPECT_NEAR(in.y, 50.0f, 1e-4f);
  f.amount = -50;
  EXPECT_LT(Map(f, 200, 100, 130, 50).x, 130.0f);  // a bulge samples nearer
}

TEST(Pinch, ZeroAmountReproducesThePicture) {
  const Painter::cPicture source = Random(30, 22, 12);
  cPinchFilter f;
  EXPECT_TRUE(SamePixels(ApplyTo(f, source), source));
  f.amount = 80;
  EXPECT_FALSE(SamePixels(ApplyTo(f, source), source));
}

TEST(Diffuse, RepeatsAcrossRunsAndThreads) {
  const Painter::cPicture source = Random(33, 21, 13);
  cDiffuseFilter f;
  f.radius = 4;
  const Painter::cPicture first = ApplyTo(f, source);
  EXPECT_FALSE(SamePixels(first, source));
  // Moves the random generator on between the runs; an equal picture then shows that the filter
  // does not start from whatever state was left behind.
  for (int i = 0; i < 3; ++i) NextRandom();
  EXPECT_TRUE(SamePixels(ApplyTo(f, source), first));
  Painter::cPicture other;
  std::thread worker([&] {
    NextRandom();
    cThreadCount count(1);
    cDiffuseFilter g;
    g.radius = 4;
    other = ApplyTo(g, source);
  });
  // The worker writes `other`, so it must have ended before the comparison reads it.
  worker.join();
  EXPECT_TRUE(SamePixels(other, first));
  cRect out;
  // The area grows by 8 on each side, twice the radius of 4, and still lies inside the 100 x 100
  // picture.
  f.RequiredArea(out, cRect(10, 10, 20, 20), {100, 100});
  EXPECT_EQ(out, cRect(2, 2, 28, 28));
}

TEST(Diffuse, FirstPixelFromTheFirstTwoDraws) {
  // Seed 0: r1 = 38, r2 = 7719. e = 38 / 32767 * 2 - 1, k = 7719 % 255 = 69.
  cDiffuseFilter f;
  f.radius = 3;
  f.bounds = cRect(0, 0, 10, 10);
  f.Prepare();
  // Seeded after Prepare and directly before MapPoint, so that the two draws worked out above are
  // the ones the point uses.
  SeedRandom(0);
  cPointF p;
  f.MapPoint(p, 5, 5);
  // e is about -0.9977 and theta about 0.847, which puts the point near (2.76, 3.02).
  const double e = 38.0 / 32767.0 * 2 - 1, theta = 69 * 3.1415927 / 256;
  EXPECT_NEAR(p.x, 5 + e * std::sin(theta) * 3, 1e-5);
  EXPECT_NEAR(p.y, 5 + e * std::cos(theta) * 3, 1e-5);
}

TEST(Marble, SmallPictureSamplesAmplitudeRowsLower) {
  const Painter::cPicture source = Random(20, 10, 14);
  auto f = CreateFilterFromStoredNumber(53);
  ASSERT_NE(dynamic_cast<cMarbleFilter*>(f.get()), nullptr);
  // The whole picture lies in the first band, where the sine is 0 and the cosine 1: x stays and y
  // grows by the amplitude 3. Rows 6 to 9 all read row 9, the last ones by clamping.
  const Painter::cPicture out = ApplyTo(*f, source);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(out.GetPixel(x, y), source.GetPixel(x, std::min(y + 3, 9))) << x << "," << y;
  // Bands of 256: the second band of columns takes table entry 1.
  cMarbleFilter m;
  const cPointF p = Map(m, 600, 300, 300, 10);
  EXPECT_NEAR(p.x, 300 + 3 * std::sin(6.2831855 / 256), 1e-4);
  // Row 10 is still in the first band of rows, so y moves by the full 3; entry 1 would give about
  // 12.9991.
  EXPECT_NEAR(p.y, 13.0f, 1e-6);
}

TEST(Ripple, MovesPixelsKeepsSizeAndRepeats) {
  const Painter::cPicture source = Random(70, 50, 15);
  auto f = CreateFilterFromStoredNumber(67);
  ASSERT_NE(dynamic_cast<cRippleFilter*>(f.get()), nullptr);
  const Painter::cPicture a = ApplyTo(*f, source);
  EXPECT_EQ(a.width, 70);
  EXPECT_EQ(a.height, 50);
  EXPECT_FALSE(SamePixels(a, source));
  EXPECT_EQ(RowsWritten(a), 50);
  EXPECT_TRUE(SamePixels(ApplyTo(*f, source), a));
  cRect out;
  f->RequiredArea(out, cRect(3, 4, 5, 6), {70, 50});
  EXPECT_EQ(out, cRect(3, 4, 5, 6));
}

TEST(TransformFilters, CloneAndAssignCarryEdgeModeAndParameters) {
  cTwirlFilter f;
  f.edgeMode = 2;
  f.angle = 33;
  auto c = f.Clone();
  auto& twirl = dynamic_cast<cTwirlFilter&>(*c);
  EXPECT_EQ(twirl.edgeMode, 2);
  EXPECT_EQ(twirl.angle, 33);
  cPinchFilter p;
  twirl.Assign(p);  // another class: nothing changes
  EXPECT_EQ(twirl.angle, 33);
  // The pinch presets keep the centre.
  p.centerX = 20;
  p.SetSampleParameters();
  EXPECT_EQ(p.centerX, 20);
  EXPECT_EQ(p.amount, 50);
  EXPECT_EQ(p.radius, 50);
}

TEST(TransformFilters, CancelLeavesDoneRowsAndAnswersFalse) {
  const Painter::cPicture source = Random(16, 30, 16);
  for (int kind = 0; kind < 2; ++kind) {
    // With one thread the rows are done in order, so cancelling at the fourth report leaves
    // exactly rows 0 to 3 written.
    cThreadCount count(1);
    std::unique_ptr<cFilter> f = kind == 0 ? CreateFilter(49) : CreateFilter(36);
    Painter::cPicture target = Filled(16, 30, 0x5A5A5A5A);
    cCancelAfter progress(4);
    const cRect r(0, 0, 16, 30);
    EXPECT_FALSE(f->Apply(target, source, r, r, progress)) << kind;
    EXPECT_EQ(RowsWritten(target), 4) << kind;
    EXPECT_NE(target.GetPixel(0, 3), 0x5A5A5A5Au);
    EXPECT_EQ(target.GetPixel(0, 4), 0x5A5A5A5Au);
  }
}

}  // namespace
