#include "dialogs/histogram.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "foundation/parallel.h"
#include "support/histogram_reference.h"
#include "support/thread_exit_destructors.h"

namespace {

using namespace Histogram;

Painter::cPicture Filled(std::int32_t w, std::int32_t h, Painter::Color c) {
  Painter::cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  p.Fill(c);
  return p;
}

TEST(HistogramCount, OneColourGivesOneSpikePerChannelAndOneLinePerChannel) {
  const Painter::cPicture p = Filled(100, 100, 0xFF1E6EC8u);  // R 30, G 110, B 200
  cHistogramCounts counts;
  counts.Count(&p);
  for (int v = 0; v < 256; ++v) {
    const cBin& b = counts.Bins()[v];
    EXPECT_EQ(b.red, v == 30 ? 10000u : 0u) << v;
    EXPECT_EQ(b.green, v == 110 ? 10000u : 0u) << v;
    EXPECT_EQ(b.blue, v == 200 ? 10000u : 0u) << v;
    EXPECT_EQ(b.luminance, v == 113 ? 10000u : 0u) << v;  // (30 + 110 + 200) / 3
  }
  // 100 x 100 stays raw: each of the 256 columns holds the pixels of its x.
  std::uint32_t lineTotal = 0;
  for (int c = 0; c < 256; ++c) lineTotal += counts.Cell(c, 255 - 30).red;
  EXPECT_EQ(lineTotal, 10000u);
  EXPECT_EQ(counts.Cell(0, 255 - 30).red, 100u);   // x = 0 only: 0 x 256 / 100 = 0, 1 x 256 / 100 = 2
  EXPECT_EQ(counts.Cell(1, 255 - 30).red, 0u);
  EXPECT_EQ(counts.Cell(2, 255 - 30).red, 100u);
  EXPECT_EQ(counts.Cell(2, 255 - 31).red, 0u);
  EXPECT_EQ(counts.Scale(), 255);  // max(255, 10000 x 4 / 255 = 156)
}

TEST(HistogramCount, GridIsNormalisedFrom16384Pixels) {
  const Painter::cPicture p = Filled(128, 128, 0xFF808080u);
  cHistogramCounts counts;
  counts.Count(&p);
  // N = 1; a column holds 128 pixels: min(255, 256 x 128 / 1).
  EXPECT_EQ(counts.Cell(4, 127).luminance, 255u);  // columns 2x: x = 2
  EXPECT_EQ(counts.Cell(4, 126).luminance, 0u);
  EXPECT_EQ(counts.Cell(5, 127).luminance, 0u);
  EXPECT_EQ(counts.Scale(), 257);  // 16384 x 4 / 255
}

TEST(HistogramCount, FormulasStayRightAbove32Bits) {
  // 30000 x 30000 of one colour, by formula.
  const std::int64_t n = WaveformDivisor(30000, 30000);
  EXPECT_EQ(n, 54931);  // 900000000 / 16384
  EXPECT_EQ(VerticalScale(30000, 30000), 14117647);  // 3600000000 / 255
  // A column holds 30000 x 30000 / 256 pixels, 3515625: saturates at 255.
  EXPECT_EQ(NormalisedCell(3515625, n), 255u);
  // A spread-out cell: 256 x 13733 / 54931 = 64.
  EXPECT_EQ(NormalisedCell(13733, n), 64u);
  EXPECT_EQ(BarTopRow(14117647, 900000000u), -16064);  // 256 x (S - count) / S
  EXPECT_EQ(BarTopRow(14117647, 0), 256);
  EXPECT_EQ(VerticalScale(10, 10), 255);
}

TEST(HistogramCount, SameCountsAtAnyThreadCount) {
  Painter::cPicture p;
  ASSERT_TRUE(p.Create32(517, 389));
  std::mt19937 rng(7);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) Painter::StorePixel(p.PixelAt(x, y), rng());
  cHistogramCounts one, many;
  one.Count(&p, 1);
  many.Count(&p, 8);
  EXPECT_EQ(one.Bins(), many.Bins());
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 256; ++c) ASSERT_EQ(one.Cell(c, r), many.Cell(c, r)) << c << "," << r;
  // A slow reference of the bins from the pixel rule.
  std::array<std::uint32_t, 256> red{}, lum{};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const Painter::Color c = p.GetPixel(x, y);
      ++red[Painter::ColorRed(c)];
      ++lum[(Painter::ColorRed(c) + Painter::ColorGreen(c) + Painter::ColorBlue(c)) / 3];
    }
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(one.Bins()[v].red, red[v]);
    EXPECT_EQ(one.Bins()[v].luminance, lum[v]);
  }
}

// A picture handed over in runs, as a decode turns its rows upright: along its rows, along
// them backwards, down its columns, in any order of runs, and as 3-byte pixels; each way
// gives the counts of the rule over the whole picture (a reference counting each pixel).
// A run that would leave the picture is not counted.
TEST(HistogramTally, RunsInAnyOrderAndDirectionGiveTheWholePicturesCounts) {
  Painter::cPicture p;
  ASSERT_TRUE(p.Create32(517, 389));  // 201113 pixels: cells normalised by 12
  std::mt19937 rng(11);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) Painter::StorePixel(p.PixelAt(x, y), (rng() & 0xFFF0F0F0u) | std::uint32_t(x & 15));
  const HistogramReference::cCounts want = HistogramReference::Count(p);
  std::vector<int> order(std::size_t(std::max(p.width, p.height)));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::shuffle(order.begin(), order.end(), rng);
  struct cWay {
    const char* name;
    int bytes;
    int step;  // 1 along rows, -1 backwards, 0 down columns
  };
  for (const cWay& way : {cWay{"rows", 4, 1}, cWay{"rows of 3 bytes", 3, 1}, cWay{"rows backwards", 3, -1},
                          cWay{"columns", 3, 0}, cWay{"columns of 4 bytes", 4, 0}}) {
    SCOPED_TRACE(way.name);
    cHistogramTally tally(p.width, p.height);
    std::vector<std::uint8_t> run;
    const int runs = way.step == 0 ? p.width : p.height;
    for (int i : order) {
      if (i >= runs) continue;
      const int length = way.step == 0 ? p.height : p.width;
      run.assign(std::size_t(length) * way.bytes, 0);
      for (int k = 0; k < length; ++k) {
        const int x = way.step == 0 ? i : way.step > 0 ? k : p.width - 1 - k;
        const int y = way.step == 0 ? k : i;
        std::copy_n(p.PixelAt(x, y), way.bytes, run.data() + std::size_t(k) * way.bytes);
      }
      tally.AddRun(run.data(), way.bytes, length, way.step == 0 ? i : way.step > 0 ? 0 : p.width - 1, way.step);
    }
    // Outside the picture: nothing counted.
    tally.AddRun(run.data(), way.bytes, 2, p.width - 1, 1);
    tally.AddRun(run.data(), way.bytes, 2, 0, -1);
    tally.AddRun(run.data(), way.bytes, 1, p.width, 0);
    cHistogramCounts counts;
    tally.Finish(counts);
    HistogramReference::ExpectSame(counts, want);
  }
}

// Its counting tables are lent from a store that outlives every thread: a thread's own
// were destroyed as it ended, after the run-time had freed them (a fault at quit).
TEST(HistogramCount, CountingLeavesNoDestructorForItsThreadsEnd) {
  Painter::cPicture p;
  ASSERT_TRUE(p.Create32(300, 200));
  const int before = ThreadExitDestructors::Registered();
  std::thread thread([&] {
    cHistogramCounts counts;
    counts.Count(&p, 1);
    counts.Count(&p, 8);
  });
  thread.join();
  EXPECT_EQ(ThreadExitDestructors::Registered(), before);
}

TEST(HistogramCount, NullPictureLeavesEveryCountZero) {
  const Painter::cPicture p = Filled(10, 10, 0xFFFFFFFFu);
  cHistogramCounts counts;
  counts.Count(&p);
  counts.Count(nullptr);
  for (const cBin& b : counts.Bins()) EXPECT_EQ(b, cBin{});
  EXPECT_EQ(counts.Cell(0, 0), cBin{});
}

constexpr Painter::Color kBase = 0xFFF0F0F0u;

TEST(HistogramRender, BarsLeaveRowZeroAndShowBin254Rightmost) {
  Painter::cPicture p;
  ASSERT_TRUE(p.Create32(300, 300));
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) Painter::StorePixel(p.PixelAt(x, y), x < 150 ? 0xFFFEFEFEu : 0xFFFFFFFFu);
  cHistogramCounts counts;
  counts.Count(&p);
  Painter::cPicture out;
  Render(counts, kModeMono, false, kBase, out);
  ASSERT_EQ(out.width, 256);
  // Column 255 shows bin 255 x 255 / 256 = 254: 45000 pixels, over the scale.
  EXPECT_EQ(out.GetPixel(255, 1), 0xFF404040u);
  EXPECT_EQ(out.GetPixel(255, 0), kBase);  // row 0 is never painted
  EXPECT_EQ(out.GetPixel(254, 255), kBase);  // column 254 shows bin 253: empty
  // An empty column paints nothing: t = 256, limited to 255, rows from 256.
  EXPECT_EQ(out.GetPixel(10, 255), kBase);
}

TEST(HistogramRender, GreyBarsCoincideAndMix) {
  const Painter::cPicture p = Filled(100, 100, 0xFF808080u);  // bin 128, column 129 (129 x 255 / 256 = 128)
  cHistogramCounts counts;
  counts.Count(&p);
  Painter::cPicture rgb, red;
  Render(counts, kModeRgb, false, kBase, rgb);
  Render(counts, kModeRed, false, kBase, red);
  // Scale 255 < 10000: the bar reaches row 1.
  Painter::cPicture expect = Filled(1, 1, kBase);
  Painter::BlendColorOntoPixel(expect.PixelAt(0, 0), 0x32800000u);
  EXPECT_EQ(red.GetPixel(129, 1), expect.GetPixel(0, 0));
  Painter::BlendColorOntoPixel(expect.PixelAt(0, 0), 0x32008000u);
  Painter::BlendColorOntoPixel(expect.PixelAt(0, 0), 0x32000080u);
  EXPECT_EQ(rgb.GetPixel(129, 200), expect.GetPixel(0, 0));
  EXPECT_EQ(rgb.GetPixel(129, 0), kBase);
  EXPECT_EQ(rgb.GetPixel(128, 200), kBase);  // column 128 shows bin 127
}

TEST(HistogramRender, WaveformWritesCellsByMode) {
  const Painter::cPicture p = Filled(256, 10, 0xFF1E6EC8u);
  cHistogramCounts counts;
  counts.Count(&p);
  Painter::cPicture out;
  Render(counts, kModeRgb, true, kBase, out);
  EXPECT_EQ(out.GetPixel(3, 255 - 30), 0xFF0A0000u);  // ten pixels of red 30 in column 3
  EXPECT_EQ(out.GetPixel(3, 255 - 110), 0xFF000A00u);
  EXPECT_EQ(out.GetPixel(3, 255 - 200), 0xFF00000Au);
  EXPECT_EQ(out.GetPixel(3, 0), 0xFF000000u);
  Render(counts, kModeMono, true, kBase, out);
  EXPECT_EQ(out.GetPixel(3, 255 - 113), 0xFF0A0A0Au);
  EXPECT_EQ(out.GetPixel(3, 255 - 30), 0xFF000000u);
  Render(counts, kModeBlue, true, kBase, out);
  EXPECT_EQ(out.GetPixel(3, 255 - 30), 0xFF000000u);
  EXPECT_EQ(out.GetPixel(3, 255 - 200), 0xFF00000Au);
}

TEST(HistogramMode, ClicksCycleBlueToMono) {
  EXPECT_EQ(NextMode(kModeBlue), kModeMono);
  EXPECT_EQ(NextMode(kModeMono), kModeRgb);
  EXPECT_EQ(NextMode(kModeRgb), kModeRed);
  EXPECT_EQ(NextMode(kModeGreen), kModeBlue);
}

}  // namespace
