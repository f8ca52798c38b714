#include <gtest/gtest.h>

#include <vector>

#include "raster/channel.h"
#include "raster/fill.h"
#include "raster/picture.h"

using namespace Painter;

namespace {

using cSpan = cFill::cSpan;

cPicture Solid(int w, int h, Color c) {
  cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  p.Fill(c);
  return p;
}

void FillWith(cFill& fill, void* target, const std::vector<cSpan>& spans) {
  fill.Begin(target, cRect{0, 0, 1, 1});
  fill.FillSpans(int(spans.size()), spans.data());
  fill.End();
  EXPECT_EQ(fill.target, nullptr);
}

TEST(SolidFill, ScalesAlphaByCoverage) {
  struct Case {
    Color color, background;
    std::uint8_t coverage;
    Color expected;
  };
  const Case cases[] = {
      {0xFF0000FF, 0xFFFFFFFF, 255, 0xFF0000FF},  // opaque with full coverage replaces
      {0xFF0000FF, 0x00000000, 128, 0x800000FF},  // transparent pixel takes alpha 128
      // white + 128 * (0 - 255) / 255 on red and green: 255 - 128
      {0xFF0000FF, 0xFFFFFFFF, 128, 0xFF7F7FFF},
      {0x800000FF, 0x00000000, 255, 0x800000FF},  // 128 * 255 / 255
      {0x800000FF, 0x00000000, 128, 0x400000FF},  // 128 * 128 / 255 = 64
      {0x00FF0000, 0xFF336699, 255, 0xFF336699},  // alpha 0 leaves the target
      {0xFF00FF00, 0xFF336699, 0, 0xFF336699},    // coverage 0 is skipped
  };
  for (const Case& c : cases) {
    cPicture p = Solid(6, 3, c.background);
    cSolidFill fill(c.color);
    FillWith(fill, &p, {{1, 1, 4, c.coverage}});
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 6; ++x) {
        const bool in = y == 1 && x >= 1 && x < 5;
        ASSERT_EQ(p.GetPixel(x, y), in ? c.expected : c.background)
            << std::hex << c.color << " cov " << std::dec << int(c.coverage) << " at " << x;
      }
  }
}

TEST(ColorOnGridFill, ShowsTheColourOverTheCheckerboard) {
  cPicture p = Solid(8, 4, 0);
  cColorOnGridFill fill;
  fill.color = 0x00000000;  // transparent: the checkerboard itself
  fill.cellWidth = 2;
  fill.cellHeight = 3;
  fill.gridColorA = 0xFFFFFFFF;
  fill.gridColorB = 0xFF808080;
  FillWith(fill, &p, {{0, 0, 8, 255}, {0, 3, 8, 255}, {0, 1, 8, 0}});
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(p.GetPixel(x, 0), (x / 2) % 2 ? 0xFF808080u : 0xFFFFFFFFu) << x;
    EXPECT_EQ(p.GetPixel(x, 3), (x / 2) % 2 ? 0xFFFFFFFFu : 0xFF808080u) << x;
    EXPECT_EQ(p.GetPixel(x, 1), 0u) << x;  // coverage 0 leaves it
  }
  // Half coverage on a transparent pixel: the cell colour with alpha 255 * 100 / 255.
  cPicture q = Solid(2, 1, 0);
  FillWith(fill, &q, {{0, 0, 2, 100}});
  EXPECT_EQ(q.GetPixel(0, 0), 0x64FFFFFFu);
  // An opaque colour hides the grid; a half-transparent one mixes with each cell:
  // 255 + 128 * (0 - 255) / 255 = 127 over white, 128 + 128 * (0 - 128) / 255 = 64 over grey.
  fill.color = 0x80000000;
  cPicture r = Solid(4, 1, 0);
  FillWith(fill, &r, {{0, 0, 4, 255}});
  EXPECT_EQ(r.GetPixel(0, 0), 0xFF7F7F7Fu);
  EXPECT_EQ(r.GetPixel(2, 0), 0xFF404040u);
  // A zero cell side must not divide by zero: that axis is a single cell.
  fill.color = 0;
  fill.cellWidth = 0;
  cPicture s = Solid(4, 1, 0);
  FillWith(fill, &s, {{0, 0, 4, 255}});
  for (int x = 0; x < 4; ++x) EXPECT_EQ(s.GetPixel(x, 0), 0xFFFFFFFFu);
}

TEST(ChannelFill, OverwritesWithTheLastCoverage) {
  cChannel ch;
  ASSERT_TRUE(ch.CreateFilled(6, 2, 7));
  cChannelFill fill;
  FillWith(fill, &ch, {{0, 0, 5, 200}, {2, 0, 3, 40}, {1, 1, 2, 0}, {4, 1, 2, 255}});
  const int row0[6] = {200, 200, 40, 40, 40, 7};
  const int row1[6] = {7, 7, 7, 7, 255, 255};
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(ch.At(x, 0), row0[x]) << x;
    EXPECT_EQ(ch.At(x, 1), row1[x]) << x;
  }
}

// Grey of the default gradation's entry k in a table of n entries.
std::uint32_t DefaultEntry(int k, int n) {
  const std::uint32_t grey = std::uint32_t(255 + k * -255 / n);
  return 0xFF000000u | grey * 0x010101u;
}

// Paints through both the span form and FillPicture on transparent pictures,
// where every pixel becomes exactly its table entry (opacity 255).
struct Painted {
  cPicture spans, whole;
  Painted(cGradationFill& fill, int w, int h) {
    spans = Solid(w, h, 0);
    whole = Solid(w, h, 0);
    std::vector<cSpan> rows;
    for (int y = 0; y < h; ++y) rows.push_back({0, std::int16_t(y), std::uint16_t(w), 255});
    FillWith(fill, &spans, rows);
    fill.FillPicture(whole, 255);
  }
};

TEST(GradationFill, LinearUsesEntriesByProjection) {
  cGradationFill fill;
  EXPECT_EQ(fill.fillRule, 0);
  fill.BeginPoint = {50, 0};
  fill.EndPoint = {150, 0};
  Painted p(fill, 220, 2);
  for (int x = 0; x < 220; ++x) {
    const int k = x < 50 ? 0 : x >= 150 ? 99 : x - 50;
    ASSERT_EQ(p.spans.GetPixel(x, 1), DefaultEntry(k, 100)) << x;
    ASSERT_EQ(p.whole.GetPixel(x, 1), DefaultEntry(k, 100)) << x;
  }
  // Along a diagonal: k = ((x - 0) * 30 + (y - 0) * 40) / 50, truncating.
  fill.BeginPoint = {0, 0};
  fill.EndPoint = {30, 40};
  Painted d(fill, 40, 40);
  for (auto [x, y] : {std::pair{0, 0}, {3, 7}, {10, 20}, {39, 39}, {25, 1}}) {
    const int k = std::min(49, (x * 30 + y * 40) / 50);
    EXPECT_EQ(d.spans.GetPixel(x, y), DefaultEntry(k, 50)) << x << "," << y;
    EXPECT_EQ(d.whole.GetPixel(x, y), DefaultEntry(k, 50)) << x << "," << y;
  }
}

TEST(GradationFill, LinearClampsBehindTheStartAndSteps) {
  // Start right of the span, pointing left: numerators are negative behind the
  // start and those pixels clamp to entry 0.
  cGradationFill fill;
  fill.BeginPoint = {100, 0};
  fill.EndPoint = {40, 0};
  fill.gradation.ColorPoints = {{0, 0, 0}, {255, 0xFFFFFF, 0}};
  Painted p(fill, 130, 1);
  for (int x = 0; x < 130; ++x) {
    int k = (x - 100) * -60 / 60;
    k = std::clamp(k, 0, 59);
    ASSERT_EQ(p.spans.GetPixel(x, 0) & 0xFF, std::uint32_t(k * 255 / 60)) << x;
  }
  // A shallow slope: dx = 7 over a table of 25 (dy = 24): k = (7u + 24v) / 25.
  fill.BeginPoint = {20, 20};
  fill.EndPoint = {27, 44};
  Painted q(fill, 60, 60);
  for (int y = 0; y < 60; y += 7)
    for (int x = 0; x < 60; ++x) {
      int k = ((x - 20) * 7 + (y - 20) * 24) / 25;
      k = std::clamp(k, 0, 24);
      ASSERT_EQ(q.spans.GetPixel(x, y) & 0xFF, std::uint32_t(k * 255 / 25)) << x << "," << y;
    }
}

TEST(GradationFill, RadialUsesDistance) {
  cGradationFill fill;
  fill.Type = cGradationFill::Radial;
  fill.BeginPoint = {10, 10};
  fill.EndPoint = {10, 40};  // L = 30
  Painted p(fill, 50, 50);
  struct Case {
    int x, y, k;
  };
  for (const Case& c : {Case{10, 10, 0}, Case{15, 10, 5}, Case{13, 14, 5}, Case{10, 39, 29},
                        Case{31, 31, 29}, Case{30, 10, 20}, Case{11, 11, 1}}) {
    EXPECT_EQ(p.spans.GetPixel(c.x, c.y), DefaultEntry(c.k, 30)) << c.x << "," << c.y;
    EXPECT_EQ(p.whole.GetPixel(c.x, c.y), DefaultEntry(c.k, 30)) << c.x << "," << c.y;
  }
}

TEST(GradationFill, RectangleIsoLinesAreSquares) {
  cGradationFill fill;
  fill.Type = cGradationFill::Rectangle;
  fill.BeginPoint = {20, 20};
  fill.EndPoint = {20, 50};  // straight down: theta 0, sin 0, cos 1
  Painted p(fill, 60, 60);
  // Span form: max(|trunc(v)|, |trunc(u)|); the picture form adds 0.5 first,
  // so negative offsets come half a step closer.
  struct Case {
    int x, y, spanK, wholeK;
  };
  for (const Case& c : {Case{20, 20, 0, 0}, Case{23, 15, 5, 4}, Case{23, 25, 5, 5},
                        Case{10, 22, 10, 9}, Case{55, 20, 29, 29}, Case{0, 0, 20, 19}}) {
    EXPECT_EQ(p.spans.GetPixel(c.x, c.y), DefaultEntry(c.spanK, 30)) << c.x << "," << c.y;
    EXPECT_EQ(p.whole.GetPixel(c.x, c.y), DefaultEntry(c.wholeK, 30)) << c.x << "," << c.y;
  }
  // Turned by 45 degrees the squares are diamonds: (10, 0) lies 7.07 along and across.
  fill.BeginPoint = {0, 0};
  fill.EndPoint = {30, 30};  // L = 42
  Painted q(fill, 30, 30);
  EXPECT_EQ(q.spans.GetPixel(10, 0), DefaultEntry(7, 42));
  EXPECT_EQ(q.spans.GetPixel(10, 10), DefaultEntry(14, 42));
  // A turn where the two signs of the cross term differ: start (20, 20), end (30, 50),
  // L = trunc(sqrt(1000)) = 31, s = 1/sqrt(10) = 0.316, c' = 3/sqrt(10) = 0.949.
  // At (30, 10), u = 10, v = -10: along u*s + v*c' = -6.32, across u*c' - v*s = 12.65.
  // Spans: max(6, 12) = 12. Picture: max(|trunc(-5.82)|, trunc(13.15)) = 13.
  // At (14, 30), u = -6, v = 10: along 7.59, across -8.85: spans 8; picture
  // max(trunc(8.09), |trunc(-8.35)|) = 8. At (27, 33), u = 7, v = 13: along 14.54,
  // across 2.53: spans 14, picture 15.
  fill.BeginPoint = {20, 20};
  fill.EndPoint = {30, 50};
  Painted r(fill, 40, 40);
  struct Turned {
    int x, y, spanK, wholeK;
  };
  for (const Turned& c : {Turned{30, 10, 12, 13}, Turned{14, 30, 8, 8}, Turned{27, 33, 14, 15},
                          Turned{20, 20, 0, 0}}) {
    EXPECT_EQ(r.spans.GetPixel(c.x, c.y), DefaultEntry(c.spanK, 31)) << c.x << "," << c.y;
    EXPECT_EQ(r.whole.GetPixel(c.x, c.y), DefaultEntry(c.wholeK, 31)) << c.x << "," << c.y;
  }
}

TEST(GradationFill, AngleRunsOnceAroundIn256Entries) {
  cGradationFill fill;
  fill.Type = cGradationFill::Angle;
  fill.BeginPoint = {50, 50};
  fill.EndPoint = {50, 80};  // straight down: base 0
  cPicture dummy = Solid(1, 1, 0);
  fill.Begin(&dummy, cRect{0, 0, 1, 1});
  EXPECT_EQ(fill.table.size(), 256u);
  fill.End();
  EXPECT_TRUE(fill.table.empty());
  Painted p(fill, 100, 100);
  // atan2f(10, 5) = 1.107 rad = 45.1 of 256 steps. Spans truncate the negated
  // angle: k = 0 - trunc(-45.1) = 45, and on the other side 0 - 45 + 256 = 211.
  // The picture form floors the angle: 45, and floor(-45.1) + 256 = 210.
  struct Case {
    int x, y, spanK, wholeK;
  };
  for (const Case& c : {Case{50, 60, 0, 0}, Case{60, 55, 45, 45}, Case{40, 55, 211, 210},
                        Case{55, 40, 109, 109}, Case{45, 40, 147, 146}}) {
    EXPECT_EQ(p.spans.GetPixel(c.x, c.y), DefaultEntry(c.spanK, 256)) << c.x << "," << c.y;
    EXPECT_EQ(p.whole.GetPixel(c.x, c.y), DefaultEntry(c.wholeK, 256)) << c.x << "," << c.y;
  }
}

TEST(GradationFill, CoincidentPointsPaintNothing) {
  cGradationFill fill;
  fill.BeginPoint = fill.EndPoint = {5, 5};
  Painted p(fill, 8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(p.spans.GetPixel(x, y), 0u);
      EXPECT_EQ(p.whole.GetPixel(x, y), 0u);
    }
  // Points far apart would ask for a table longer than any picture can use.
  fill.BeginPoint = {-2000000000, 0};
  fill.EndPoint = {2000000000, 0};
  cPicture q = Solid(4, 4, 0);
  fill.FillPicture(q, 255);
  EXPECT_TRUE(fill.table.empty());
  EXPECT_EQ(q.GetPixel(0, 0), 0u);
}

TEST(GradationFill, OpacityAndCopies) {
  cGradationFill fill;
  fill.EndPoint = {4, 0};
  cPicture p = Solid(4, 1, 0xFF000000);
  fill.FillPicture(p, 51);  // white-ish over black at 51 / 255
  // Entry 0 is white: 0 + 51 * 255 / 255 = 51 on each colour byte.
  EXPECT_EQ(p.GetPixel(0, 0), 0xFF333333u);
  EXPECT_EQ(fill.table.size(), 4u);  // FillPicture leaves the table built
  cGradationFill copy(fill);
  EXPECT_EQ(copy.table, fill.table);
  EXPECT_EQ(copy.EndPoint, fill.EndPoint);
  cGradationFill assigned;
  assigned.Name = u"Sunset";
  assigned.Type = 3;
  copy = assigned;
  EXPECT_EQ(copy.Type, 3);
  EXPECT_TRUE(copy.table.empty());
  EXPECT_EQ(copy.Name, assigned.Name);
}

}  // namespace
