// Brush dabs, erasing, stamping from a picture and the stepping routines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "raster/canvas.h"
#include "raster/channel.h"
#include "raster/dab_fixture.h"
#include "raster/dab_stepping.h"
#include "raster/picture.h"

using namespace Painter;
using dab_test::GuardedTarget;
using dab_test::Solid;

namespace {

// Lays the dab with the mask off, or through a mask of 255 everywhere: both
// paths must resample alike.
struct DabCase {
  const char* name;
  bool masked;
};

// Fixture whose tests each run once per DabCase, reached through GetParam.
class DrawDab : public ::testing::TestWithParam<DabCase> {
 protected:
  // Draws into target in place. The channel is declared beside the canvas because the canvas holds
  // just a pointer to it, so it must live until DrawDabAt returns. A failed ASSERT_TRUE leaves
  // this helper but not the calling test, whose pixel checks still run.
  void Draw(cPicture& target, cPointF at, const cPicture& dab, std::uint8_t opacity) {
    cCanvas canvas(target);
    cChannel mask;
    if (GetParam().masked) {
      ASSERT_TRUE(mask.CreateFilled(target.width, target.height, 255));
      canvas.mask = &mask;
      canvas.useMask = 1;
    }
    // Right and bottom are exclusive, so this rectangle takes in the whole dab.
    cRect r(0, 0, dab.width, dab.height);
    EXPECT_TRUE(canvas.DrawDabAt(at, dab, r, opacity));
  }
};

// Dab of two opaque pixels: red 200 and blue 100.
cPicture TwoPixelDab() {
  cPicture d = Solid(2, 1, 0);
  d.SetPixel({0, 0}, MakeColor(200, 0, 0));
  d.SetPixel({1, 0}, MakeColor(0, 0, 100));
  return d;
}

// With no fractional part in the position, the 2 x 1 dab must land on columns 1 and 2 of row 1 and
// spill nowhere else.
TEST_P(DrawDab, IntegerPositionCopiesEachDabPixelOnce) {
  cPicture target = Solid(5, 3, 0);
  Draw(target, {1.0f, 1.0f}, TwoPixelDab(), 255);
  EXPECT_EQ(target.GetPixel(1, 1), MakeColor(200, 0, 0));
  EXPECT_EQ(target.GetPixel(2, 1), MakeColor(0, 0, 100));
  EXPECT_EQ(target.GetPixel(3, 1), 0u);  // no extra column
  EXPECT_EQ(target.GetPixel(1, 2), 0u);  // no extra row
}

// A dab two pixels wide placed half a pixel off touches three columns, 1 to 3. The transparent
// target lets the resampled colour and alpha be read back directly.
TEST_P(DrawDab, HalfPixelMixesNeighbouringColumnsAndAddsOne) {
  cPicture target = Solid(5, 3, 0);
  Draw(target, {1.5f, 1.0f}, TwoPixelDab(), 255);
  // fx = 8: the edges carry half the weight (S = 128 x 255, alpha 127), the
  // middle pixel mixes both dab pixels half and half.
  EXPECT_EQ(target.GetPixel(1, 1), MakeColor(200, 0, 0, 127));
  // Red is (200 x 128 + 0 x 128) / 256 = 100 and blue is 50. Both dab pixels are opaque, so the
  // two half weights add up to full alpha. At the edges the colour stays whole and the alpha alone
  // drops, because transparent surroundings carry no colour weight.
  EXPECT_EQ(target.GetPixel(2, 1), MakeColor(100, 0, 50, 255));
  EXPECT_EQ(target.GetPixel(3, 1), MakeColor(0, 0, 100, 127));
  EXPECT_EQ(target.GetPixel(4, 1), 0u);
}

TEST_P(DrawDab, TransparentDabPixelsGiveNeitherColourNorAlpha) {
  cPicture dab = TwoPixelDab();
  // The pixel keeps red 200 but has alpha 0. A resampler that averaged colour without weighting it
  // by alpha would let this red leak into column 2.
  dab.SetPixel({0, 0}, MakeColor(200, 0, 0, 0));
  cPicture target = Solid(5, 3, 0);
  Draw(target, {1.5f, 1.0f}, dab, 102);
  EXPECT_EQ(target.GetPixel(1, 1), 0u);  // neighbourhood fully transparent: skipped
  // Only the blue pixel counts: its colour whole, alpha (32640 / 256) x 102 / 255.
  EXPECT_EQ(target.GetPixel(2, 1), MakeColor(0, 0, 100, 127 * 102 / 255));
}

// The weights are products of sixteenths: columns get 16 - 4 = 12 and 4, rows get 16 - 12 = 4 and
// 12. The four products add up to 256, so the dab's coverage is shared out, not gained or lost,
// apart from rounding down.
TEST_P(DrawDab, QuarterPixelWeightsInBothDirections) {
  // With a single dab pixel, each target pixel checked below receives exactly one of the four
  // weights.
  cPicture dab = Solid(1, 1, MakeColor(0, 0, 255));
  cPicture target = Solid(3, 3, 0);
  Draw(target, {0.25f, 0.75f}, dab, 255);
  // fx = 4, fy = 12: weights 48, 16, 144, 48 of 256 on the four pixels.
  EXPECT_EQ(target.GetPixel(0, 0), MakeColor(0, 0, 255, 12 * 4 * 255 / 256));
  EXPECT_EQ(target.GetPixel(1, 0), MakeColor(0, 0, 255, 4 * 4 * 255 / 256));
  EXPECT_EQ(target.GetPixel(0, 1), MakeColor(0, 0, 255, 12 * 12 * 255 / 256));
  EXPECT_EQ(target.GetPixel(1, 1), MakeColor(0, 0, 255, 4 * 12 * 255 / 256));
}

// The lambda turns the case name into the test's suffix, so names must be unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Paths, DrawDab,
                         ::testing::Values(DabCase{"Unmasked", false}, DabCase{"Masked", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawDabMask, MaskByteScalesCoverageAndZeroSkips) {
  // An opaque black target keeps alpha at 255 throughout, so the mask's effect shows purely as how
  // far the colour moves towards red.
  cPicture target = Solid(3, 1, MakeColor(0, 0, 0, 255));
  cChannel mask;
  ASSERT_TRUE(mask.CreateFilled(3, 1, 0));
  mask.Row(0)[1] = 128;
  cCanvas canvas(target);
  canvas.mask = &mask;
  cPicture dab = Solid(3, 1, MakeColor(255, 0, 0));
  cRect r(0, 0, 3, 1);
  canvas.DrawDabAt({0.0f, 0.0f}, dab, r, 255);
  EXPECT_EQ(target.GetPixel(0, 0), MakeColor(0, 0, 0));
  EXPECT_EQ(target.GetPixel(1, 0), MakeColor(128, 0, 0));  // 255 x 128 / 255 of the way
  EXPECT_EQ(target.GetPixel(2, 0), MakeColor(0, 0, 0));
}

// --- EraseRect ---

TEST(EraseRect, LowersAlphaOrZeroesWholePixels) {
  struct Case {
    // The amount to take off is in the top byte: 0x64 is 100, so alpha 150 becomes 50. The first
    // case has all the lower bits set to prove that they have no effect.
    std::uint32_t strength;
    Color before, after;
  } cases[] = {
      {0x00FFFFFF, MakeColor(10, 20, 30, 150), MakeColor(10, 20, 30, 150)},  // alpha 0: nothing
      {0x64000000, MakeColor(10, 20, 30, 150), MakeColor(10, 20, 30, 50)},
      {0x64000000, MakeColor(10, 20, 30, 100), 0u},  // reaches 0: colour goes too
      {0xFF000000, MakeColor(10, 20, 30, 255), 0u},
  };
  for (const Case& c : cases) {
    cPicture target = Solid(4, 4, c.before);
    cCanvas canvas(target);
    // Reaches past the left and bottom of the 4 x 4 target. EraseRect clips the caller's rectangle
    // in place, which is why r is built anew for each case and compared afterwards.
    cRect r(-5, 1, 2, 99);
    canvas.EraseRect(r, c.strength);
    EXPECT_EQ(r, cRect(0, 1, 2, 4)) << std::hex << c.strength;
    EXPECT_EQ(target.GetPixel(1, 2), c.after) << std::hex << c.strength;
    EXPECT_EQ(target.GetPixel(1, 0), c.before);  // outside the rectangle
    // Column 2 is the first one past the exclusive right edge.
    EXPECT_EQ(target.GetPixel(2, 2), c.before);
  }
}

// Full strength 255 is scaled by each mask byte: 0 takes nothing off, 128 takes off 128 and leaves
// 72, and 255 exceeds the alpha of 200, so the pixel must stop at zero instead of wrapping round.
TEST(EraseRect, MaskByteScalesTheStrength) {
  cPicture target = Solid(3, 1, MakeColor(10, 20, 30, 200));
  cChannel mask;
  ASSERT_TRUE(mask.CreateFilled(3, 1, 255));
  mask.Row(0)[0] = 0;
  mask.Row(0)[1] = 128;
  cCanvas canvas(target);
  canvas.mask = &mask;
  cRect r(0, 0, 3, 1);
  canvas.EraseRect(r, 0xFF000000);
  EXPECT_EQ(target.GetPixel(0, 0), MakeColor(10, 20, 30, 200));
  EXPECT_EQ(target.GetPixel(1, 0), MakeColor(10, 20, 30, 200 - 128));
  EXPECT_EQ(target.GetPixel(2, 0), 0u);
}

// --- StampFromPicture ---

TEST(StampFromPicture, CopiesTheSourceAndLeavesOutsidePixelsAlone) {
  // Each source pixel gets its own colour, so a read that is off by one row or column shows up as
  // a mismatch.
  cPicture source = Solid(3, 3, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) source.SetPixel({x, y}, MakeColor(10 * x, 10 * y, 7));
  const Color paper = MakeColor(1, 2, 3, 255);
  cPicture target = Solid(6, 6, paper);
  cCanvas canvas(target);
  // The dab contributes its alpha as coverage; its black must not appear in the result. Placed at
  // (1, 1), it covers target rows and columns 1 to 4.
  cPicture dab = Solid(4, 4, 0xFF000000u);
  cPoint at{1, 1};
  // Target (x, y) reads source (x - 1, y - 1): row and column 0 included, the
  // dab's last row and column fall past the source.
  canvas.StampFromPicture(at, dab, source, {-1, -1}, 255);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      // Row and column 4 lie under the dab but have no source pixel, so they must keep the paper
      // colour.
      const bool inSource = x >= 1 && x <= 3 && y >= 1 && y <= 3;
      EXPECT_EQ(target.GetPixel(x, y), inSource ? source.GetPixel(x - 1, y - 1) : paper)
          << x << "," << y;
    }
}

// Coverage is the product of source alpha, dab alpha and opacity. On the empty target the second
// term is (127 x 0 + 127) / 255 = 0, which leaves 128.
TEST(StampFromPicture, AlphaRules) {
  cPicture source = Solid(1, 1, MakeColor(90, 80, 70, 255));
  cPicture dab = Solid(1, 1, 0x80000000u);  // alpha 128
  struct Case {
    Color target, expected;
  } cases[] = {
      // a = 255 x 255 x 128 / 65025 = 128; onto alpha 100:
      // 128 + (127 x 100 + 127) / 255 = 178, colour replaced.
      {MakeColor(1, 2, 3, 100), MakeColor(90, 80, 70, 178)},
      {MakeColor(1, 2, 3, 0), MakeColor(90, 80, 70, 128)},
  };
  for (const Case& c : cases) {
    cPicture target = Solid(1, 1, c.target);
    cCanvas canvas(target);
    cPoint at{0, 0};
    canvas.StampFromPicture(at, dab, source, {0, 0}, 255);
    EXPECT_EQ(target.GetPixel(0, 0), c.expected);
  }
  // The new alpha never exceeds the source's.
  cPicture faint = Solid(1, 1, MakeColor(90, 80, 70, 60));
  // Coverage here is 60, and the blend alone would give 60 + (195 x 200 + 127) / 255 = 213. The
  // cap brings that down to the source's 60, so stamping can lower the target's alpha from 200.
  cPicture target = Solid(1, 1, MakeColor(1, 2, 3, 200));
  cCanvas canvas(target);
  cPoint at{0, 0};
  canvas.StampFromPicture(at, Solid(1, 1, 0xFF000000u), faint, {0, 0}, 255);
  EXPECT_EQ(target.GetPixel(0, 0), MakeColor(90, 80, 70, 60));
}

// Positions straddle the edges, lie far outside or fall inside, some with fractions. The check is
// on the guard alone, not on the colours drawn.
TEST(DabsAtEdges, WriteOnlyInsideTheClip) {
  const cPointF spots[] = {{-3.5f, -3.5f}, {-1.0f, 4.25f}, {8.5f, 8.5f}, {10.0f, -2.0f},
                           {-40.0f, 3.0f}, {3.0f, 90.0f}, {4.75f, 4.5f}};
  cPicture dab = Solid(5, 5, MakeColor(9, 9, 9, 255));
  cPicture source = Solid(4, 4, MakeColor(50, 60, 70, 255));
  for (const cPointF spot : spots) {
    for (int masked = 0; masked < 2; ++masked) {
      // A fresh target for each spot and mask setting means that a damaged guard can be traced to
      // the combination printed in the message.
      GuardedTarget t(14, 14, 2, MakeColor(1, 1, 1, 200));
      cCanvas canvas(t.pic);
      cChannel mask;
      if (masked) {
        ASSERT_TRUE(mask.CreateFilled(20, 20, 255));
        canvas.mask = &mask;
        canvas.maskX = -3;
        canvas.maskY = -3;
      }
      cRect r(0, 0, 5, 5);
      canvas.DrawDabAt(spot, dab, r, 255);
      // EraseRect and StampFromPicture take whole positions, so the spot is cut towards zero: -3.5
      // becomes -3.
      cRect e(int(spot.x), int(spot.y), int(spot.x) + 5, int(spot.y) + 5);
      canvas.EraseRect(e, 0x40000000);
      cPoint at{int(spot.x), int(spot.y)};
      canvas.StampFromPicture(at, dab, source, {-2, 1}, 255);
      EXPECT_TRUE(t.GuardIntact()) << spot.x << "," << spot.y << " masked " << masked;
    }
  }
}

// --- stepping ---

struct Recorded {
  // Stands in for the canvas: the stepping routines hand their first argument on to the callback,
  // which appends to these lists. RecordEx alone fills deltas.
  std::vector<cPoint> points;
  std::vector<cPoint> deltas;
};

// Stores the position as received, after centring. The rectangle check ties this callback to 1 x 1
// dabs; the 5 x 3 test brings its own lambda.
bool Record(Recorded& log, cPoint& p, const cPicture&, cRect& r) {
  log.points.push_back(p);
  EXPECT_EQ(r, cRect(0, 0, 1, 1));
  return true;
}

// Copies the delta by value and dereferences it unchecked, so the stepping routine must pass a
// valid pointer.
void RecordEx(Recorded& log, cPoint& p, const cPicture&, std::uint8_t, const cPicture&, cPoint,
              const cPoint* delta) {
  log.points.push_back(p);
  log.deltas.push_back(*delta);
}

using Points = std::vector<cPoint>;

// A dab falls when the counter reaches the spacing of 2, which is then subtracted, not reset. From
// (0, 0) to (4, 2) with counter 0: (1, 1) gives 2, a dab, 0 left; (2, 1) gives 1; (3, 2) gives 3,
// a dab, 1 left; (4, 2) gives 2, a dab, 0 left.
TEST(StepDabsAlongLine, PositionsAndCounter) {
  struct Case {
    const char* name;
    cPoint from, to;
    std::int32_t counter;
    Points expected;
    std::int32_t counterAfter;
  } cases[] = {
      {"diagonal counts 2", {0, 0}, {4, 2}, 2, {{0, 0}, {1, 1}, {3, 2}, {4, 2}}, 0},
      {"counter 0 skips the start", {0, 0}, {4, 2}, 0, {{1, 1}, {3, 2}, {4, 2}}, 0},
      {"y major when equal", {0, 0}, {-2, -2}, 2, {{0, 0}, {-1, -1}, {-2, -2}}, 0},
      {"y major", {0, 0}, {1, 3}, 2, {{0, 0}, {1, 2}, {1, 3}}, 0},
      {"from = to draws nothing", {3, 3}, {3, 3}, 5, {}, 5},
  };
  cPicture dab = Solid(1, 1, 0);
  for (const Case& c : cases) {
    Recorded log;
    // Copies, because the call moves the points it is given when it centres the dab.
    cPoint from = c.from, to = c.to;
    std::int32_t k = c.counter;
    StepDabsAlongLine(log, from, to, dab, Record, 2, &k);
    EXPECT_EQ(log.points, c.expected) << c.name;
    EXPECT_EQ(k, c.counterAfter) << c.name;
  }
}

TEST(StepDabsAlongLine, CounterCarriesAcrossSegmentsAndDabsAreCentred) {
  cPicture dab = Solid(5, 3, 0);
  Recorded log;
  std::int32_t k = 2;
  cPoint a{0, 0}, b{3, 0};
  StepDabsAlongLine(log, a, b, dab,
                    [](Recorded& l, cPoint& p, const cPicture&, cRect& r) {
                      l.points.push_back(p);
                      EXPECT_EQ(r, cRect(0, 0, 5, 3));
                    },
                    2, &k);
  // Half the dab size, rounded down, is taken off both ends: 5 / 2 = 2 and 3 / 2 = 1.
  EXPECT_EQ(a, (cPoint{-2, -1}));  // left centred
  EXPECT_EQ(b, (cPoint{1, -1}));
  // The second segment needs fresh uncentred points; reusing b would shift it by the half size
  // twice. The first segment ended with counter 1 at x = 3, so x = 4 brings it to 2 and gets the
  // next dab.
  cPoint c{3, 0}, d{6, 0};
  StepDabsAlongLine(log, c, d, dab,
                    [](Recorded& l, cPoint& p, const cPicture&, cRect&) { l.points.push_back(p); },
                    2, &k);
  // Even spacing over both segments: x = 0, 2, 4, 6 before the centring.
  EXPECT_EQ(log.points, (Points{{-2, -1}, {0, -1}, {2, -1}, {4, -1}}));
  EXPECT_EQ(k, 0);
}

TEST(StepDabsAlongLine, DrawsWithTheCanvasMember) {
  cPicture target = Solid(6, 1, 0);
  cCanvas canvas(target);
  cPicture dab = Solid(1, 1, MakeColor(255, 0, 0));
  cPoint a{0, 0}, b{5, 0};
  std::int32_t k = 2;
  // A member function pointer works as the callback too, with the canvas as its object. The
  // counter starts at the spacing, so the start pixel is drawn.
  StepDabsAlongLine(canvas, a, b, dab, &cCanvas::DrawPicture, 2, &k);
  std::string row;
  for (int x = 0; x < 6; ++x) row += target.GetPixel(x, 0) ? '#' : '.';
  EXPECT_EQ(row, "#.#.#.");
}

TEST(StepDabsAlongLineEx, DiagonalsCountOneAndAHalf) {
  cPicture dab = Solid(1, 1, 0);
  Recorded log;
  cPoint from{0, 0}, to{4, 2};
  std::int32_t k = 0;
  StepDabsAlongLineEx(log, from, to, dab, 255, dab, nullptr, RecordEx, 2, &k, 0);
  // Only the second minor step counts: the same line as above places dabs at
  // (2, 1) and (3, 2) and ends with 1 left over.
  EXPECT_EQ(log.points, (Points{{2, 1}, {3, 2}}));
  // The delta is start minus end for the whole line, the same for both dabs, not the distance
  // between dabs.
  EXPECT_EQ(log.deltas, (Points{{-4, -2}, {-4, -2}}));
  EXPECT_EQ(k, 1);
}

// With equal ends there is nothing to step along, so the last argument decides whether a dab is
// laid. It lands at (10 - 2, 10 - 1).
TEST(StepDabsAlongLineEx, ForceLaysOneDabAtACentredStart) {
  cPicture dab = Solid(5, 3, 0);
  Recorded log;
  cPoint from{10, 10}, to{10, 10};
  std::int32_t k = 0;
  StepDabsAlongLineEx(log, from, to, dab, 255, dab, nullptr, RecordEx, 4, &k, 1);
  EXPECT_EQ(log.points, (Points{{8, 9}}));
  EXPECT_EQ(log.deltas, (Points{{0, 0}}));
  Recorded none;
  // Sets both points again so the second run starts uncentred, whatever the first did to them.
  from = to = cPoint{10, 10};
  StepDabsAlongLineEx(none, from, to, dab, 255, dab, nullptr, RecordEx, 4, &k, 0);
  EXPECT_TRUE(none.points.empty());
}

// Turns brush calls into text, so one comparison checks their order, number and arguments
// together.
struct BrushLog : cDynamicBrush {
  std::vector<std::string> calls;
  // The expected counts equal steps / spacing + 1, and first is 0 when the start is included, 1
  // when not. Count is therefore not the number of stamps: four steps at spacing 2 without the
  // start announce 3 and stamp 2.
  void BeginStroke(std::int32_t count, std::int32_t first) override {
    calls.push_back("begin " + std::to_string(count) + " " + std::to_string(first));
  }
  void StampSegment(void*, cPointF p) override {
    char buf[64];
    // %g prints six significant digits, which hides float rounding, so 1.2f reads as 1.2.
    std::snprintf(buf, sizeof buf, "stamp %g %g", p.x, p.y);
    calls.push_back(buf);
  }
  void EndStroke() override { calls.push_back("end"); }
};

using Calls = std::vector<std::string>;

TEST(StepAlongLine, BrushCalls) {
  struct Case {
    const char* name;
    cPoint from, to;
    std::int32_t spacing, counter;
    // When set, the start is stamped whatever the counter says and counting restarts from 0. In
    // "start included" the incoming 1 is dropped; had it been kept, (1, 0) would have been
    // stamped.
    std::uint8_t includeStart;
    Calls expected;
    std::int32_t counterAfter;
  } cases[] = {
      // The minor axis steps only when the error is above 0.
      {"line", {0, 0}, {4, 2}, 2, 0, 0, {"begin 3 1", "stamp 2 1", "stamp 4 2", "end"}, 0},
      {"every point", {0, 0}, {4, 2}, 1, 0, 1,
       {"begin 5 0", "stamp 0 0", "stamp 1 0", "stamp 2 1", "stamp 3 1", "stamp 4 2", "end"}, 0},
      {"start included", {0, 0}, {4, 2}, 2, 1, 1,
       {"begin 3 0", "stamp 0 0", "stamp 2 1", "stamp 4 2", "end"}, 0},
      {"counter clamped", {0, 0}, {0, 3}, 3, 50, 0, {"begin 2 1", "stamp 0 1", "end"}, 2},
      {"point with start", {5, 5}, {5, 5}, 3, 2, 1, {"begin 1 0", "stamp 5 5", "end"}, 0},
      {"point without start", {5, 5}, {5, 5}, 3, 2, 0, {"begin 1 1", "end"}, 2},
  };
  for (const Case& c : cases) {
    BrushLog brush;
    std::int32_t k = c.counter;
    StepAlongLine(nullptr, c.from, c.to, brush, c.spacing, &k, c.includeStart);
    EXPECT_EQ(brush.calls, c.expected) << c.name;
    EXPECT_EQ(k, c.counterAfter) << c.name;
  }
}

// Steps are even fractions of the line: five steps of (0.6, 0.8) put i = 2 at (1.2, 1.6) and i = 4
// at (2.4, 3.2). The fifth step leaves the counter at 1.
TEST(StepAlongLineF, BrushCallsAndLastPosition) {
  {
    // Length 5: N = 5, dabs at i = 2 and 4 of the five steps.
    BrushLog brush;
    std::int32_t k = 0;
    cPointF last{};
    StepAlongLineF(nullptr, {0, 0}, {3, 4}, &last, brush, 2, &k, 0);
    EXPECT_EQ(brush.calls, (Calls{"begin 3 1", "stamp 1.2 1.6", "stamp 2.4 3.2", "end"}));
    EXPECT_EQ(k, 1);
    // The reported position is the end of the line, not the last stamp, so a following segment can
    // join on without a gap.
    EXPECT_EQ(last, (cPointF{3, 4}));
  }
  {
    // Under one pixel, start excluded: no dab, the counter only clamped.
    BrushLog brush;
    std::int32_t k = 7;
    cPointF last{};
    StepAlongLineF(nullptr, {1, 1}, {1.5f, 1.5f}, &last, brush, 3, &k, 0);
    EXPECT_EQ(brush.calls, (Calls{"begin 1 1", "end"}));
    EXPECT_EQ(k, 2);
    EXPECT_EQ(last, (cPointF{1.5f, 1.5f}));
  }
  {
    // Under one pixel, start included: one dab at the start.
    BrushLog brush;
    std::int32_t k = 2;
    // The last position is optional: a null pointer is passed here.
    StepAlongLineF(nullptr, {1, 1}, {1.5f, 1.5f}, nullptr, brush, 3, &k, 1);
    EXPECT_EQ(brush.calls, (Calls{"begin 1 0", "stamp 1 1", "end"}));
    EXPECT_EQ(k, 0);
  }
  {
    // Zero length without the start: no brush call at all, counter untouched.
    BrushLog brush;
    // 9 is above the spacing, so a clamp would show as 2. The last position is still written.
    std::int32_t k = 9;
    cPointF last{};
    StepAlongLineF(nullptr, {2, 2}, {2, 2}, &last, brush, 3, &k, 0);
    EXPECT_TRUE(brush.calls.empty());
    EXPECT_EQ(k, 9);
    EXPECT_EQ(last, (cPointF{2, 2}));
  }
}

}  // namespace
