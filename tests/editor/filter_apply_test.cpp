// A filter applied to one object through the document: the region's mix, the
// picture rebuilt to the result's content, an empty result and a cancel.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "filters/core/filter.h"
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
  bool grow = true, clear = false, cancel = false;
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

}  // namespace
}  // namespace EditorTest
