// The region pages' document actions on a real document: stroke band and fill as one
// "Flood Fill" step, expand, contract and border as one undoable step each, the select
// buttons' rule, the mode texts and the colour range switch.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor/doc_fixture.h"
#include "panels/tool/region_page_model.h"
#include "raster/region_mask.h"
#include "resources/resource_ids.h"

namespace {

using namespace EditorTest;
using RegionPages::Modify;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kRed = 0xFFFF0000u;

std::uint32_t PixelOf(const Painter::cPicture& p, int x, int y) {
  const std::uint8_t* q = p.PixelAt(x, y);
  return std::uint32_t(q[3]) << 24 | std::uint32_t(q[2]) << 16 | std::uint32_t(q[1]) << 8 | q[0];
}

// A region of the canvas rectangle (all 255).
void SetSquareRegion(cMvDoc& doc, cRect r) {
  Painter::cRegionMask& region = doc.GetRegion();
  region.CreateFilled(r.right - r.left, r.bottom - r.top, 255);
  region.x = r.left;
  region.y = r.top;
  region.empty = false;
}

std::vector<std::uint8_t> Bytes(const Painter::cRegionMask& m) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < m.height; ++y) out.insert(out.end(), m.Row(y), m.Row(y) + m.width);
  return out;
}

class RegionPagesTest : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    background = Add(Root(), MakeBackground({100, 80}, kWhite));
    doc.Select(background, false, false);
    doc.SetModified(false);
  }
  const Painter::cPicture& Target() {
    return static_cast<Morlaven::cMvPicture*>(doc.GetPaintTarget(false))->picture;
  }
  std::string NewestLabel() { return Narrow(doc.GetHistory().GetNewestUndo()->GetName().c_str()); }
  cMvBackground* background = nullptr;
};

// Stroke and fill against a reference written from the definitions: the band is the
// region's pixels not in the region shrunk by the width on every side.
TEST_F(RegionPagesTest, StrokeBandAndFillPaintTheRightPixelsAsOneStep) {
  struct cCase {
    const char* name;
    cRect region;
    int width;  // 0: fill
    cRect kept;  // pixels of the region left unpainted
  };
  const cCase cases[] = {
      {"20x20 width 3", {10, 10, 30, 30}, 3, {13, 13, 27, 27}},
      {"4x4 width 3 whole", {40, 40, 44, 44}, 3, {0, 0, 0, 0}},
      {"fill", {10, 10, 30, 30}, 0, {0, 0, 0, 0}},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetSquareRegion(doc, c.region);
    std::vector<std::uint8_t> before(Target().pixels, Target().pixels + std::size_t(Target().stride) * 80);
    const std::size_t entries = doc.GetHistory().GetUndoCount();
    ASSERT_TRUE(c.width ? RegionPages::StrokeRegion(&doc, c.width, kRed, 0) : RegionPages::FillRegion(&doc, kRed, 0));
    EXPECT_EQ(doc.GetHistory().GetUndoCount(), entries + 1);
    EXPECT_EQ(NewestLabel(), "Flood Fill");
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        const bool inRegion = x >= c.region.left && x < c.region.right && y >= c.region.top && y < c.region.bottom;
        const bool kept = x >= c.kept.left && x < c.kept.right && y >= c.kept.top && y < c.kept.bottom;
        ASSERT_EQ(PixelOf(Target(), x, y), inRegion && !kept ? kRed : kWhite) << x << "," << y;
      }
    doc.Undo();
    ASSERT_EQ(std::memcmp(before.data(), Target().pixels, before.size()), 0);
  }
}

TEST_F(RegionPagesTest, StrokeAndFillNeedARegionAndADocument) {
  EXPECT_FALSE(RegionPages::StrokeRegion(nullptr, 3, kRed, 0));
  EXPECT_FALSE(RegionPages::StrokeRegion(&doc, 3, kRed, 0));
  EXPECT_FALSE(RegionPages::FillRegion(&doc, kRed, 0));
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
}

// Expand, Contract and Border: one step each under the button's text, the document
// modified, and Undo gives back the exact mask and place.
TEST_F(RegionPagesTest, ModificationsRecordOneStepAndUndoExactly) {
  struct cCase {
    Modify kind;
    int value;
    const char16_t* label;
    std::vector<int> inside, outside;  // columns of row 20 (the region's middle row)
  };
  // The square covers columns 10..29 of rows 10..29.
  const cCase cases[] = {
      {Modify::Expand, 2, u"Expand", {8, 9, 30, 31}, {7, 32}},
      {Modify::Contract, 2, u"Contract", {12, 27}, {10, 11, 28, 29}},
      // Border 3: out by 3 - 1 = 2, in by 1.
      {Modify::Border, 3, u"Border", {8, 9, 10, 29, 30, 31}, {7, 11, 28, 32}},
  };
  for (const cCase& c : cases) {
    SetSquareRegion(doc, {10, 10, 30, 30});
    doc.SetModified(false);
    const std::vector<std::uint8_t> before = Bytes(doc.GetRegion());
    const std::size_t entries = doc.GetHistory().GetUndoCount();
    ASSERT_TRUE(RegionPages::ModifyRegion(&doc, c.kind, c.value, c.label));
    ASSERT_EQ(doc.GetHistory().GetUndoCount(), entries + 1);
    EXPECT_EQ(NewestLabel(), Narrow(c.label));
    EXPECT_TRUE(doc.IsModified());
    for (int x : c.inside) EXPECT_EQ(doc.GetRegionMaskAt({x, 20}), 255) << Narrow(c.label) << " " << x;
    for (int x : c.outside) EXPECT_EQ(doc.GetRegionMaskAt({x, 20}), 0) << Narrow(c.label) << " " << x;
    doc.Undo();
    EXPECT_EQ(Bytes(doc.GetRegion()), before);
    EXPECT_EQ(doc.GetRegion().x, 10);
    EXPECT_EQ(doc.GetRegion().y, 10);
    EXPECT_FALSE(doc.GetRegion().empty);
  }
}

TEST_F(RegionPagesTest, ContractThatEmptiesTheRegionCanBeUndone) {
  SetSquareRegion(doc, {10, 10, 30, 30});
  ASSERT_TRUE(RegionPages::ModifyRegion(&doc, Modify::Contract, 128, u"Contract"));
  EXPECT_FALSE(RegionPages::HasSelectedRegion(&doc));
  doc.Undo();
  EXPECT_TRUE(RegionPages::HasSelectedRegion(&doc));
  EXPECT_EQ(doc.GetRegionMaskAt({10, 10}), 255);
}

TEST_F(RegionPagesTest, ModifyWithoutADocumentDoesNothing) {
  EXPECT_FALSE(RegionPages::ModifyRegion(nullptr, Modify::Expand, 2, u"Expand"));
}

TEST_F(RegionPagesTest, SelectButtonsFollowTheRegion) {
  EXPECT_FALSE(RegionPages::HasSelectedRegion(nullptr));
  EXPECT_FALSE(RegionPages::HasSelectedRegion(&doc));  // none
  SetSquareRegion(doc, {10, 10, 30, 30});
  EXPECT_TRUE(RegionPages::HasSelectedRegion(&doc));
  doc.GetRegion().empty = true;  // deselected
  EXPECT_FALSE(RegionPages::HasSelectedRegion(&doc));
}

TEST(RegionPageModes, TextsAndTheColourRangeSwitch) {
  EXPECT_EQ(RegionPages::ModeTextId(1), IDS_NEW_SELECTION);
  EXPECT_EQ(RegionPages::ModeTextId(3), IDS_ADD_SELECTION);
  EXPECT_EQ(RegionPages::ModeTextId(4), IDS_SUBTRACT_SELECTION);
  EXPECT_EQ(RegionPages::ModeTextId(5), IDS_INTERSECT_SELECTION);
  EXPECT_EQ(RegionPages::ModeTextId(2), 0);  // the text stays
  RegionPages::cColorRangeSwitch range;
  std::int32_t shape = 1;
  range.TurnOn(shape);
  EXPECT_EQ(shape, 5);
  range.TurnOff(shape);
  EXPECT_EQ(shape, 1);
  range.TurnOn(shape);
  shape = 3;  // another tool changed it
  range.TurnOff(shape);
  EXPECT_EQ(shape, 3);
}

}  // namespace
