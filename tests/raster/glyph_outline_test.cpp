#include "raster/glyph_outline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace Painter;

namespace {

// Hand-made outline buffers, written byte by byte in the native layout.
class cOutlineBytes {
 public:
  // Starts a polygon; its cb is patched by End (or left as given when cb != 0).
  cOutlineBytes& Polygon(std::int32_t x, std::int32_t y) {
    m_polygon = m_bytes.size();
    U32(0);
    U32(kGlyphPolygonType);
    U32(std::uint32_t(x));
    U32(std::uint32_t(y));
    return *this;
  }
  cOutlineBytes& Curve(std::uint16_t type, std::vector<GlyphFixedPoint> points) {
    U16(type);
    U16(std::uint16_t(points.size()));
    for (GlyphFixedPoint p : points) {
      U32(std::uint32_t(p.x));
      U32(std::uint32_t(p.y));
    }
    return *this;
  }
  cOutlineBytes& End() { return EndWithSize(std::uint32_t(m_bytes.size() - m_polygon)); }
  cOutlineBytes& EndWithSize(std::uint32_t cb) {
    for (int i = 0; i < 4; ++i) m_bytes[m_polygon + i] = std::uint8_t(cb >> (8 * i));
    return *this;
  }
  std::vector<std::uint8_t>& Bytes() { return m_bytes; }

 private:
  void U16(std::uint16_t v) {
    m_bytes.push_back(std::uint8_t(v));
    m_bytes.push_back(std::uint8_t(v >> 8));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) m_bytes.push_back(std::uint8_t(v >> (8 * i)));
  }
  std::vector<std::uint8_t> m_bytes;
  std::size_t m_polygon = 0;
};

// Traces what a rasterizer would be fed: move to the start, a point per line
// record point, back to the start at the end. Curves are noted by type and count.
class cTrace : public cGlyphOutlineVisitor {
 public:
  explicit cTrace(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
  void BeginPolygon(std::size_t offset, GlyphFixedPoint start) override {
    EXPECT_LE(offset + kGlyphPolygonHeaderBytes, m_bytes.size());
    ++polygons;
    path.push_back({start.x, start.y});
  }
  void Curve(std::uint16_t type, std::size_t pointsOffset, std::uint16_t count) override {
    EXPECT_LE(pointsOffset + kGlyphPointBytes * count, m_bytes.size());
    curves.push_back({type, count});
    if (type != kGlyphLine) return;
    for (std::size_t i = 0; i < count; ++i) {
      GlyphFixedPoint p = ReadGlyphPoint(m_bytes.data(), pointsOffset, i);
      path.push_back({p.x, p.y});
    }
  }
  void EndPolygon(GlyphFixedPoint start) override {
    ++ends;
    path.push_back({start.x, start.y});
  }

  std::vector<std::pair<std::int32_t, std::int32_t>> path;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> curves;
  int polygons = 0;
  int ends = 0;

 private:
  const std::vector<std::uint8_t>& m_bytes;
};

constexpr std::int32_t kOne = 65536;

TEST(GlyphOutlineWalk, LineOnlyGlyphIsItsPolygonClosedBackToTheStart) {
  cOutlineBytes o;
  o.Polygon(0, 0).Curve(kGlyphLine, {{10 * kOne, 0}, {10 * kOne, 20 * kOne}}).Curve(kGlyphLine, {{0, 20 * kOne}}).End();
  cTrace trace(o.Bytes());
  EXPECT_TRUE(WalkGlyphOutline(o.Bytes().data(), o.Bytes().size(), trace));
  std::vector<std::pair<std::int32_t, std::int32_t>> expected = {
      {0, 0}, {10 * kOne, 0}, {10 * kOne, 20 * kOne}, {0, 20 * kOne}, {0, 0}};
  EXPECT_EQ(trace.path, expected);
  EXPECT_EQ(trace.polygons, 1);
  EXPECT_EQ(trace.ends, 1);
}

TEST(GlyphOutlineWalk, PolygonsFollowOneAnotherAndEveryRecordTypeIsReported) {
  cOutlineBytes o;
  o.Polygon(1, 2).Curve(kGlyphQSpline, {{3, 4}, {5, 6}, {7, 8}}).Curve(7, {{9, 9}}).End();
  o.Polygon(11, 12).Curve(kGlyphCSpline, {{1, 1}, {2, 2}, {3, 3}}).Curve(kGlyphLine, {}).End();
  cTrace trace(o.Bytes());
  EXPECT_TRUE(WalkGlyphOutline(o.Bytes().data(), o.Bytes().size(), trace));
  EXPECT_EQ(trace.polygons, 2);
  EXPECT_EQ(trace.ends, 2);
  std::vector<std::pair<std::uint16_t, std::uint16_t>> curves = {{2, 3}, {7, 1}, {3, 3}, {1, 0}};
  EXPECT_EQ(trace.curves, curves);
}

// Damaged buffers: each must stop the walk at the bad record, report nothing
// behind it and read nothing outside the buffer (the test runs under ASan on an
// exactly sized heap copy).
TEST(GlyphOutlineWalk, BadRecordsEndTheWalkSafely) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int polygons;
    int ends;
  };
  std::vector<Case> cases;
  {
    cOutlineBytes o;  // a polygon of size 0 would never move on
    o.Polygon(0, 0).Curve(kGlyphLine, {{1, 1}}).EndWithSize(0);
    cases.push_back({"zero-size polygon", o.Bytes(), 0, 0});
  }
  {
    cOutlineBytes o;  // below its own header
    o.Polygon(0, 0).EndWithSize(15);
    cases.push_back({"polygon smaller than its header", o.Bytes(), 0, 0});
  }
  {
    cOutlineBytes o;  // claims one byte more than the buffer holds
    o.Polygon(0, 0).Curve(kGlyphLine, {{1, 1}}).End();
    o.EndWithSize(std::uint32_t(o.Bytes().size() + 1));
    cases.push_back({"polygon past the end", o.Bytes(), 0, 0});
  }
  {
    cOutlineBytes o;  // a good polygon, then one whose size is huge
    o.Polygon(0, 0).Curve(kGlyphLine, {{1, 1}}).End();
    o.Polygon(5, 5).Curve(kGlyphLine, {{1, 1}}).EndWithSize(0xFFFFFFF0u);
    cases.push_back({"second polygon oversize", o.Bytes(), 1, 1});
  }
  {
    cOutlineBytes o;  // the record's point count reaches past its polygon
    o.Polygon(0, 0).Curve(kGlyphLine, {{1, 1}, {2, 2}}).End();
    o.Bytes()[18] = 0xFF;  // cpfx 0x00FF
    cases.push_back({"curve past its polygon", o.Bytes(), 1, 1});
  }
  {
    cOutlineBytes o;  // one point more than the last polygon (and the buffer) holds
    o.Polygon(0, 0).Curve(kGlyphLine, {{1, 1}, {2, 2}}).End();
    o.Bytes()[18] = 3;
    cases.push_back({"curve one point past the end", o.Bytes(), 1, 1});
  }
  {
    cOutlineBytes o;  // one point more than its polygon holds, reaching into the next
    o.Polygon(0, 0).Curve(kGlyphLine, {{1, 1}, {2, 2}}).End();
    o.Bytes()[18] = 3;
    o.Polygon(5, 5).Curve(kGlyphLine, {{1, 1}, {2, 2}}).End();
    cases.push_back({"curve into the next polygon", o.Bytes(), 1, 1});
  }
  {
    cOutlineBytes o;  // two bytes of a curve header left in the polygon
    o.Polygon(0, 0).Curve(kGlyphLine, {{1, 1}}).End();
    o.Bytes().push_back(1);
    o.Bytes().push_back(0);
    o.EndWithSize(std::uint32_t(o.Bytes().size()));
    cases.push_back({"truncated curve header", o.Bytes(), 1, 1});
  }
  {
    cOutlineBytes o;  // a header cut short by the buffer's end
    o.Polygon(0, 0).End();
    o.Bytes().resize(10);
    cases.push_back({"truncated polygon header", o.Bytes(), 0, 0});
  }
  for (const Case& c : cases) {
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[c.bytes.size()]);
    std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
    cTrace trace(c.bytes);
    EXPECT_FALSE(WalkGlyphOutline(exact.get(), c.bytes.size(), trace)) << c.what;
    EXPECT_EQ(trace.polygons, c.polygons) << c.what;
    EXPECT_EQ(trace.ends, c.ends) << c.what;
  }
}

TEST(GlyphOutlineWalk, EmptyBufferIsWalkedAtOnce) {
  std::vector<std::uint8_t> none;
  cTrace trace(none);
  EXPECT_TRUE(WalkGlyphOutline(nullptr, 0, trace));
  EXPECT_FALSE(WalkGlyphOutline(nullptr, 16, trace));
  EXPECT_EQ(trace.polygons, 0);
}

// Random bytes, some of them shaped like records: every report must lie inside
// the buffer and the walk must end.
TEST(GlyphOutlineWalk, RandomBytesNeverLeadOutsideTheBuffer) {
  std::mt19937 random(1234);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::uint8_t> bytes(random() % 96);
    for (std::uint8_t& b : bytes) b = std::uint8_t(random());
    if (bytes.size() >= 4 && (round & 1)) {
      const std::uint32_t cb = std::uint32_t(16 + random() % (bytes.size() + 8));
      for (int i = 0; i < 4; ++i) bytes[i] = std::uint8_t(cb >> (8 * i));
    }
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bytes.size() + 1]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    cTrace trace(bytes);
    WalkGlyphOutline(exact.get(), bytes.size(), trace);
    EXPECT_EQ(trace.polygons, trace.ends);
  }
}

// x' = trunc(x / 65536 * sx * 65536), y' = trunc(-y / 65536 * sy * 65536).
TEST(GlyphOutlineScale, ScalesXAndFlipsYInPlace) {
  struct Case {
    std::int32_t x, y;
    float sx, sy;
    std::int32_t ex, ey;
  } cases[] = {
      {3 * kOne, kOne + kOne / 2, 2.0f, 1.0f, 6 * kOne, -(kOne + kOne / 2)},
      {1, 1, 0.5f, 0.5f, 0, 0},                         // half a unit truncates to 0
      {-3, 3, 0.5f, 1.0f, -1, -3},                      // towards zero, not down
      {kOne, -2 * kOne, 1.0f, 3.0f, kOne, 6 * kOne},
      {INT32_MAX, INT32_MIN, 4.0f, 4.0f, INT32_MAX, INT32_MAX},  // saturates
  };
  for (const Case& c : cases) {
    cOutlineBytes o;
    o.Polygon(c.x, c.y).Curve(kGlyphQSpline, {{c.x, c.y}, {c.x, c.y}}).End();
    std::vector<std::uint8_t>& b = o.Bytes();
    EXPECT_TRUE(ScaleGlyphOutline(b.data(), b.size(), c.sx, c.sy));
    for (std::size_t offset : {std::size_t(8), std::size_t(20), std::size_t(28)}) {
      GlyphFixedPoint p = ReadGlyphPoint(b.data(), offset, 0);
      EXPECT_EQ(p.x, c.ex) << c.x << " at " << offset;
      EXPECT_EQ(p.y, c.ey) << c.y << " at " << offset;
    }
    // The record headers stay as they were.
    EXPECT_EQ(b[16], kGlyphQSpline);
    EXPECT_EQ(b[18], 2);
  }
}

}  // namespace
