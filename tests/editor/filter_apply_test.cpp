// A filter applied to one object through the document: the region's mix, the
// picture rebuilt to the result's content, an empty result and a cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "doc_fixture.h"
#include "filters/core/filter.h"
#include "editor/filter_progress.h"
#include "foundation/progress.h"

namespace EditorTest {
namespace {

std::uint32_t Pixel(const Painter::cPicture& p, int x, int y) {
  const std::uint8_t* px = p.PixelAt(x, y);
  return std::uint32_t(px[3]) << 24 | std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
}

// Writes opaque blue wherever the pixel or a 4-neighbour is non-zero (grow);
// with clear every pixel becomes 0; with cancel the progress is cancelled.
class cTestFilter : public Morlaven::cFilterOf<cTestFilter> {
 public:
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect&, const cRect&,
             Pattern::cProgress& progress) override {
    if (cancel) progress.SetCancelled(true);
    seen = cRect{source.width, source.height, 0, 0};
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x)
        if (source.PixelAt(x, y)[3]) seen = {std::min(seen.left, x), std::min(seen.top, y),
                                             std::max(seen.right, x + 1), std::max(seen.bottom, y + 1)};
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x) {
        bool on = false;
        const int d[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& o : d) {
          const int sx = x + o[0], sy = y + o[1];
          if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
          if (source.PixelAt(sx, sy)[3]) on = grow || (o[0] == 0 && o[1] == 0);
          if (on) break;
        }
        std::uint8_t* t = target.PixelAt(x, y);
        const std::uint32_t v = on && !clear ? 0xFF0000FFu : 0u;
        t[0] = v & 0xFF, t[1] = v >> 8 & 0xFF, t[2] = v >> 16 & 0xFF, t[3] = v >> 24;
      }
    return true;
  }
  cRect& RequiredArea(cRect& out, const cRect& request, const Morlaven::cPictureSize& whole) const override {
    out = {request.left - reach, request.top - reach, request.right + reach, request.bottom + reach};
    return out;
  }
  bool grow = true, clear = false, cancel = false;
  int reach = 0;  // how far beyond the request the filter says it reads
  cRect seen;  // where the source held non-transparent pixels
};

class FilterApply : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    ASSERT_TRUE(doc.NewBlank({8, 8}));
    host.active = &doc;
    doc.SetModified(false);
  }
  cTestFilter filter;
};

TEST_F(FilterApply, NearTheCornerThePictureGrowsToTheResultsContent) {
  cMvImage* a = Add(Root(), MakeImage(u"A", {0, 0, 2, 2}, 0xFFFF0000u));
  ASSERT_TRUE(doc.ApplyFilter(a, filter));
  EXPECT_EQ(a->picture.width, 3);
  EXPECT_EQ(a->picture.height, 3);
  EXPECT_EQ(a->GetBounds(false), (cRect{0, 0, 3, 3}));
  EXPECT_EQ(Pixel(a->picture, 2, 0), 0xFF0000FFu);
  EXPECT_EQ(Pixel(a->picture, 2, 2), 0u);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(FilterApply, AnEmptyResultClearsThePicture) {
  cMvImage* a = Add(Root(), MakeImage(u"A", {2, 2, 4, 4}, 0xFFFF0000u));
  filter.clear = true;
  ASSERT_TRUE(doc.ApplyFilter(a, filter));
  EXPECT_EQ(a->picture.width, 2);
  EXPECT_EQ(Pixel(a->picture, 0, 0), 0u);
}

TEST_F(FilterApply, ACancelLeavesTheObjectUnchangedAndRecordsNothing) {
  cMvImage* a = Add(Root(), MakeImage(u"A", {2, 2, 4, 4}, 0xFFFF0000u));
  filter.cancel = true;
  Pattern::cProgress progress;
  EXPECT_FALSE(doc.ApplyFilter(a, filter, &progress));
  EXPECT_EQ(Pixel(a->picture, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(a->picture.width, 2);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
}

TEST_F(FilterApply, ASoftRegionMixesByItsCoverage) {
  cMvImage* a = Add(Root(), MakeImage(u"A", {0, 0, 8, 8}, 0xFFFF0000u));
  filter.grow = false;
  Painter::cRegionMask& r = doc.GetRegion();
  ASSERT_TRUE(r.Create(4, 4));
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) r.At(i, j) = 0;
  r.At(1, 1) = 255;
  r.At(2, 2) = 51;
  r.x = 2;
  r.y = 2;
  r.empty = false;
  ASSERT_TRUE(doc.ApplyFilter(a, filter));
  EXPECT_EQ(Pixel(a->picture, 3, 3), 0xFF0000FFu);
  // 255 red to 255 blue at 51/255: red (255 x 204 + 127) / 255 = 204, blue 51.
  EXPECT_EQ(Pixel(a->picture, 4, 4), 0xFFCC0033u);
  EXPECT_EQ(Pixel(a->picture, 2, 2), 0xFFFF0000u);
  EXPECT_EQ(Pixel(a->picture, 0, 0), 0xFFFF0000u);
}

// The filter sees a scaled object as the canvas shows it, twice its picture's
// size, not its untransformed picture.
TEST_F(FilterApply, ATransformedObjectIsSeenThroughItsMatrix) {
  cMvImage* a = Add(Root(), MakeImage(u"A", {1, 1, 3, 3}, 0xFFFF0000u));
  a->SetScale(2.0f, 2.0f);
  a->UpdateMatrix();
  const cRect shown = a->GetBounds(false);
  ASSERT_EQ(shown.right - shown.left, 4);
  filter.grow = false;
  ASSERT_TRUE(doc.ApplyFilter(a, filter));
  EXPECT_GT(filter.seen.right - filter.seen.left, 2);
  EXPECT_GT(filter.seen.bottom - filter.seen.top, 2);
  EXPECT_GE(filter.seen.left, shown.left);
  EXPECT_LE(filter.seen.right, shown.right);
  EXPECT_FALSE(a->IsTransformed());  // baked once the result is taken
}

// The work area reaches past the canvas to the object's whole picture, and a
// filter that asks for more than the work area changes only the work area.
TEST_F(FilterApply, AnObjectPartlyOffTheCanvasIsFilteredWhole) {
  cMvImage* a = Add(Root(), MakeImage(u"A", {-2, -3, 2, 2}, 0xFFFF0000u));
  filter.grow = false;
  filter.reach = 3;
  ASSERT_TRUE(doc.ApplyFilter(a, filter));
  EXPECT_EQ(a->GetBounds(false), (cRect{-2, -3, 2, 2}));
  EXPECT_EQ(Pixel(a->picture, 0, 0), 0xFF0000FFu);
  EXPECT_EQ(Pixel(a->picture, 3, 4), 0xFF0000FFu);
}

// A cancelled run leaves a transformed object transformed: it is baked only
// when the result is taken.
TEST_F(FilterApply, ACancelLeavesATransformedObjectUnbaked) {
  cMvImage* a = Add(Root(), MakeImage(u"A", {1, 1, 3, 3}, 0xFFFF0000u));
  a->SetScale(2.0f, 2.0f);
  a->UpdateMatrix();
  filter.cancel = true;
  cMvFilterProgress progress;
  EXPECT_FALSE(doc.ApplyFilter(a, filter, &progress));
  EXPECT_TRUE(a->IsTransformed());
  EXPECT_EQ(a->picture.width, 2);
  EXPECT_EQ(Pixel(a->picture, 1, 1), 0xFFFF0000u);
  EXPECT_FALSE(doc.IsModified());
}

// The region's mix truncates: (128 x 155 + 0 x 100) / 255 = 77.8 gives 77 red,
// 255 x 100 / 255 = 100 blue.
TEST_F(FilterApply, TheRegionMixTruncatesEachChannel) {
  cMvImage* a = Add(Root(), MakeImage(u"A", {0, 0, 8, 8}, 0xFF800000u));
  filter.grow = false;
  Painter::cRegionMask& r = doc.GetRegion();
  ASSERT_TRUE(r.Create(1, 1));
  r.At(0, 0) = 100;
  r.x = 5;
  r.y = 6;
  r.empty = false;
  ASSERT_TRUE(doc.ApplyFilter(a, filter));
  EXPECT_EQ(Pixel(a->picture, 5, 6), 0xFF4D0064u);
  EXPECT_EQ(Pixel(a->picture, 4, 6), 0xFF800000u);
}

TEST(LerpPixel, WeightsAndTruncation) {
  struct Case {
    std::uint32_t old, color, weight, expected;  // pixels as 0xAARRGGBB
  } cases[] = {
      {0x11223344u, 0xFFFFFFFFu, 0, 0x11223344u},    // 0 keeps the pixel
      {0x11223344u, 0x00FFFFFFu, 255, 0x00FFFFFFu},  // 255 replaces all four, alpha too
      {0x00000000u, 0xFFFFFFFFu, 128, 0x80808080u},  // 255 x 128 / 255 = 128
      {0x00000000u, 0x01010101u, 254, 0x00000000u},  // 254 / 255 truncates to 0
      {0xFF000000u, 0x00000000u, 1, 0xFE000000u},    // 255 x 254 / 255 = 254
  };
  for (const Case& c : cases) {
    std::uint8_t px[4] = {std::uint8_t(c.old), std::uint8_t(c.old >> 8), std::uint8_t(c.old >> 16),
                          std::uint8_t(c.old >> 24)};
    LerpPixel(px, c.color, c.weight);
    const std::uint32_t got = std::uint32_t(px[3]) << 24 | std::uint32_t(px[2]) << 16 | std::uint32_t(px[1]) << 8 | px[0];
    EXPECT_EQ(got, c.expected) << std::hex << c.old << " " << c.color << " " << std::dec << c.weight;
  }
}

// The progress shows its range and positions until cancelled, and the cancel
// flag reads back from another thread.
TEST(FilterProgress, DrivesTheDisplayUntilCancelled) {
  struct cLog : cMvFilterProgressDisplay {
    void SetStatusRange(std::int32_t total) override { events.push_back("range " + std::to_string(total)); }
    void SetStatusPos(std::int32_t p) override { events.push_back("pos " + std::to_string(p)); }
    bool HasWaitingDialog() override { return waiting; }
    void SetWaitingRange(std::int32_t total) override { events.push_back("wait range " + std::to_string(total)); }
    void SetWaitingPos(std::int32_t p) override { events.push_back("wait pos " + std::to_string(p)); }
    std::vector<std::string> events;
    bool waiting = false;
  } log;
  SetFilterProgressDisplay(&log);
  cMvFilterProgress progress;
  progress.SetRange(10);
  progress.SetPos(3);
  log.waiting = true;
  progress.SetPos(4);
  std::thread([&] { progress.SetCancelled(true); }).join();
  progress.SetPos(5);
  SetFilterProgressDisplay(nullptr);
  EXPECT_TRUE(progress.IsCancelled());
  EXPECT_EQ(progress.GetPos(), 5);
  EXPECT_EQ(progress.GetRange(), 10);
  EXPECT_EQ(log.events, (std::vector<std::string>{"range 10", "pos 3", "pos 4", "wait pos 4"}));
}

}  // namespace
}  // namespace EditorTest
