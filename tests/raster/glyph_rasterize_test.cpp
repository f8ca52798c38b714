/*
 * Checks how outline buffers turn into pen moves and filled pixels. Each test writes a buffer by
 * hand, runs it through the flattener into a pen that records its calls, and compares the moves,
 * in 1/64 pixel, with values worked out beforehand; the last one goes through the rasterizer and
 * counts pixels. A polygon must be opened, given its curves and then ended, because its size field
 * is right only after that.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster/glyph_rasterize.h"
#include "raster/rasterizer.h"

using namespace Painter;

namespace {

struct Move {
  bool move;
  cPoint p;
  bool operator==(const Move&) const = default;
};

class cRecordingPen final : public cGlyphPen {
 public:
  void MoveTo(const cPoint& p) override { moves.push_back({true, p}); }
  void LineTo(const cPoint& p) override { moves.push_back({false, p}); }
  std::vector<Move> moves;
};

// Little-endian writer of outline buffers; coordinates in 16.16.
struct cBuffer {
  std::vector<std::uint8_t> bytes;
  std::size_t polygonStart = 0;
  void U16(std::uint32_t v) {
    bytes.push_back(std::uint8_t(v));
    bytes.push_back(std::uint8_t(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Polygon(std::int32_t x, std::int32_t y) {
    // The size is not known yet, so EndPolygon comes back to this offset and overwrites the zero.
    // It counts from here, header included: one curve of two points gives 16 + 4 + 16 = 36.
    polygonStart = bytes.size();
    U32(0);
    U32(24);
    U32(std::uint32_t(x));
    U32(std::uint32_t(y));
  }
  void Curve(std::uint16_t type, std::vector<std::pair<std::int32_t, std::int32_t>> pts) {
    U16(type);
    U16(std::uint16_t(pts.size()));
    for (auto [x, y] : pts) {
      U32(std::uint32_t(x));
      U32(std::uint32_t(y));
    }
  }
  void EndPolygon() {
    const std::uint32_t cb = std::uint32_t(bytes.size() - polygonStart);
    for (int i = 0; i < 4; ++i) bytes[polygonStart + i] = std::uint8_t(cb >> (8 * i));
  }
};

constexpr std::int32_t kOne = 65536;

std::vector<Move> Flatten(const cBuffer& b, cPoint origin = {0, 0}) {
  cRecordingPen pen;
  FlattenGlyphOutline(b.bytes.data(), b.bytes.size(), origin, pen);
  return pen.moves;
}

}  // namespace

TEST(GlyphOutline, LineOnlyGlyphCloses) {
  cBuffer b;
  b.Polygon(0, 0);
  b.Curve(1, {{10 * kOne, 0}, {10 * kOne, 5 * kOne}});
  b.Curve(1, {{0, 5 * kOne}});
  b.EndPolygon();
  cPoint origin{2, 3};
  cRecordingPen pen;
  EXPECT_TRUE(FlattenGlyphOutline(b.bytes.data(), b.bytes.size(), origin, pen));
  // The origin goes in as whole pixels and comes back in 1/64 pixel, 2 * 64 = 128. Outline points
  // are added to it: x = 10 pixels lands at 640 + 128 = 768.
  EXPECT_EQ(origin, (cPoint{128, 192}));
  const std::vector<Move> expected = {{true, {128, 192}},  {false, {768, 192}}, {false, {768, 512}},
                                      {false, {128, 512}}, {false, {128, 192}}};
  EXPECT_EQ(pen.moves, expected);
}

// Three points: two pieces, the first ending at the midpoint of points 0 and 1,
// 16 steps each, P = (G s) s + K s + E.
TEST(GlyphOutline, QuadraticSplineInSixteenSteps) {
  cBuffer b;
  b.Polygon(0, 0);
  b.Curve(2, {{0, 64 * kOne}, {64 * kOne, 64 * kOne}, {64 * kOne, 0}});
  b.EndPolygon();
  std::vector<Move> m = Flatten(b);
  ASSERT_EQ(m.size(), 1u + 32u + 1u);
  // Reference straight from the curve: E, control B, end in 1/64 pixel.
  auto piece = [](double ex, double ey, double bx, double by, double nx, double ny, int j) {
    // Coordinates are multiples of 2048 and the weights multiples of 1/256, so the doubles are
    // exact and the cast drops nothing. At s = 0.5 the first piece is at x = 2048 / 4 = 512, y =
    // 2048 + 1024 = 3072.
    double s = j / 16.0;
    return cPoint{std::int32_t((1 - s) * (1 - s) * ex + 2 * (1 - s) * s * bx + s * s * nx),
                  std::int32_t((1 - s) * (1 - s) * ey + 2 * (1 - s) * s * by + s * s * ny)};
  };
  for (int j = 1; j <= 16; ++j) {
    EXPECT_EQ(m[j].p, piece(0, 0, 0, 4096, 2048, 4096, j)) << j;
    EXPECT_EQ(m[16 + j].p, piece(2048, 4096, 4096, 4096, 4096, 0, j)) << j;
  }
  EXPECT_EQ(m[16].p, (cPoint{2048, 4096}));
  EXPECT_EQ(m[32].p, (cPoint{4096, 0}));
  EXPECT_EQ(m[33], (Move{false, {0, 0}}));
}

TEST(GlyphOutline, CubicGroupsOfThree) {
  cBuffer b;
  b.Polygon(0, 0);
  b.Curve(3, {{0, 64 * kOne}, {64 * kOne, 64 * kOne}, {64 * kOne, 0}});
  b.Curve(3, {{kOne, kOne}, {kOne, kOne}});  // two points: nothing
  b.Curve(9, {{kOne, kOne}});                // unknown type: nothing
  b.EndPolygon();
  std::vector<Move> m = Flatten(b);
  // One move, 16 steps and the closing line; anything drawn for the two skipped records would
  // raise the count.
  ASSERT_EQ(m.size(), 1u + 16u + 1u);
  EXPECT_EQ(m[8].p, (cPoint{2048, 3072}));  // t = 0.5: 3/4 of the control height
  EXPECT_EQ(m[16].p, (cPoint{4096, 0}));
}

TEST(GlyphOutline, FixedMinusOneIsMinusOne) {
  cBuffer b;
  // One 1/64 pixel is 1024 units of 16.16 and the conversion rounds down: -1 gives -1 and -1025
  // gives -2, where truncation would give 0 and -1.
  b.Polygon(-1, -1025);
  b.Curve(1, {{1023, 1024}});
  b.EndPolygon();
  std::vector<Move> m = Flatten(b);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].p, (cPoint{-1, -2}));
  EXPECT_EQ(m[1].p, (cPoint{0, 1}));
}

// Damaged buffers stop at the bad record (under AddressSanitizer natively).
TEST(GlyphOutline, DamagedBuffersStopSafely) {
  cBuffer good;
  good.Polygon(0, 0);
  good.Curve(1, {{kOne, 0}, {kOne, kOne}});
  good.EndPolygon();
  struct Case {
    const char* name;
    std::uint32_t cb;
  };
  for (Case c : {Case{"size 0", 0u}, Case{"size 15", 15u}, Case{"one past the end", 0u}}) {
    cBuffer b = good;
    // Two cases carry 0, so the name tells them apart; the last becomes 36 + 1 = 37.
    std::uint32_t cb = c.cb ? c.cb : std::string(c.name) == "size 0" ? 0u : std::uint32_t(b.bytes.size() + 1);
    for (int i = 0; i < 4; ++i) b.bytes[i] = std::uint8_t(cb >> (8 * i));
    // The buffer ends exactly where its bytes end.
    std::vector<std::uint8_t> exact(b.bytes);
    cRecordingPen pen;
    cPoint origin{0, 0};
    EXPECT_FALSE(FlattenGlyphOutline(exact.data(), exact.size(), origin, pen)) << c.name;
    EXPECT_TRUE(pen.moves.empty()) << c.name;
  }
  // A curve record whose points reach past its polygon.
  cBuffer b = good;
  // Low byte of the point count: 200 points need 1600 bytes where 16 are left. The polygon header
  // is still valid, so the start is reported.
  b.bytes[16 + 2] = 200;
  cRecordingPen pen;
  cPoint origin{0, 0};
  EXPECT_FALSE(FlattenGlyphOutline(b.bytes.data(), b.bytes.size(), origin, pen));
  EXPECT_EQ(pen.moves.size(), 2u);  // start, then closed back to it
  cPoint o{0, 0};
  cRecordingPen empty;
  EXPECT_TRUE(FlattenGlyphOutline(nullptr, 0, o, empty));
  EXPECT_TRUE(empty.moves.empty());
}

TEST(GlyphOutline, RasterizerFillsTheGlyph) {
  cBuffer b;
  b.Polygon(0, 0);
  b.Curve(1, {{4 * kOne, 0}, {4 * kOne, 2 * kOne}, {0, 2 * kOne}});
  b.EndPolygon();
  cRasterizer r;
  r.Reset({8, 8});
  cPoint origin{1, 1};
  r.AddGlyphOutline(b.bytes.data(), b.bytes.size(), origin);
  EXPECT_EQ(origin, (cPoint{64, 64}));
  struct cCount : cFill {
    void FillSpans(int n, const cSpan* s) override {
      // Sums over calls and counts full coverage only. The 4 by 2 rectangle lies on pixel edges,
      // giving 8; a shift by part of a pixel would lower the sum.
      for (int i = 0; i < n; ++i) full += s[i].coverage == 255 ? s[i].length : 0;
    }
    int full = 0;
  } fill;
  r.Render({0, 0}, nullptr, fill);
  EXPECT_EQ(fill.full, 8);
}
