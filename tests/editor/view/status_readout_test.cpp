// The status readouts' texts and cells: what each cell reads, the selection
// rectangle from the region and the region tool's drag, and the layouts.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "editor/view/status_readout.h"

namespace {

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

TEST(StatusReadout, SelectionCellReadsRegionOrDrag) {
  const cRect region{10, 20, 110, 70};  // (10, 20), 100 x 50
  struct {
    bool hasRegion;
    cStatusRegionDrag drag;
    const char* expected;
  } cases[] = {
      {true, {}, "10,20,100,50"},
      {true, {true, 1, {30, 40}, {10, 15}}, "30,40,-20,-25"},  // a new select drag: start and signed extent
      {true, {true, 3, {1, 2}, {5, 9}}, "1,2,4,7"},            // adding
      {true, {true, 2, {1, 2}, {5, 9}}, "10,20,100,50"},       // moving the outline shows the region
      {false, {true, 2, {1, 2}, {5, 9}}, "1,2,4,7"},
      {false, {}, "0,0,0,0"},                                  // no region and no drag: zeros
  };
  for (const auto& c : cases) {
    cStatusFields fields;
    fields.selection = StatusSelectionRect(c.hasRegion, region, c.drag);
    EXPECT_EQ(Narrow(StatusCellText(fields, kStatusSelectionCell, nullptr)), c.expected);
  }
}

TEST(StatusReadout, FieldTexts) {
  cStatusFields f;
  f.position = {-3, 1234};
  f.pictureSize = {640, 480};
  f.index = 2;
  f.count = 12;
  const cRect object{5, 6, 25, 16};
  EXPECT_EQ(Narrow(StatusCellText(f, kStatusPositionCell, nullptr)), "-3,1234");
  EXPECT_EQ(Narrow(StatusCellText(f, kStatusObjectCell, nullptr)), "0,0,0,0") << "no selected object";
  EXPECT_EQ(Narrow(StatusCellText(f, kStatusObjectCell, &object)), "5,6,20,10");
  EXPECT_EQ(Narrow(StatusCellText(f, kStatusSizeCell, nullptr)), "640x480");
  EXPECT_EQ(Narrow(StatusCellText(f, kStatusIndexCell, nullptr)), "3/12");
  // A file outside the list (a folder named like a picture, the list's end) or no file
  // has no place in it: 0, never one past the count.
  for (const auto& [index, count, text] :
       {std::tuple{12, 12, "0/12"}, {-1, 12, "0/12"}, {0, 0, "0/0"}, {11, 12, "12/12"}}) {
    f.index = index;
    f.count = count;
    EXPECT_EQ(Narrow(StatusCellText(f, kStatusIndexCell, nullptr)), text) << index << " of " << count;
  }
  // Extreme values do not wrap.
  f.selection = {-2147483647 - 1, 0, 2147483647, 0};
  EXPECT_EQ(Narrow(StatusCellText(f, kStatusSelectionCell, nullptr)), "-2147483648,0,4294967295,0");
}

TEST(StatusReadout, ProgressHidesTheTextUntilItReachesTheRange) {
  cStatusFields f;
  f.statusText = u"Saving";
  f.fileName = u"a.png";
  f.progressRange = 12;
  for (const auto& [pos, text] : {std::pair{0, ""}, {11, ""}, {12, "Saving"}}) {
    f.progressPos = pos;
    EXPECT_EQ(f.ShowsProgress(), pos < 12);
    EXPECT_EQ(Narrow(StatusCellText(f, kStatusTextCell, nullptr)), text) << pos;
  }
  EXPECT_EQ(Narrow(StatusCellText(f, kStatusNamedTextCell, nullptr)), "Saving");
  f.statusText.clear();
  EXPECT_EQ(Narrow(StatusCellText(f, kStatusNamedTextCell, nullptr)), "a.png") << "the file name when no text";
}

TEST(StatusReadout, LayoutsAndPlacement) {
  auto measure = [](const char16_t* text) { return std::int32_t(std::u16string(text).size()) * 6; };
  // Editing: the text, a gap, then icon/field pairs.
  std::vector<cStatusCell> cells = StatusCellsForMode(1, 19, 16, measure);
  const std::int32_t ids[] = {kStatusTextCell,      kStatusFlexibleGap,  kStatusIconCell0 + 1, kStatusPositionCell,
                              kStatusIconCell0 + 3, kStatusObjectCell,   kStatusIconCell0 + 2, kStatusSelectionCell,
                              kStatusIconCell0,     kStatusSizeCell};
  ASSERT_EQ(cells.size(), std::size(ids));
  for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i].id, ids[i]) << i;
  EXPECT_EQ(cells[0].width, 380);
  EXPECT_EQ(cells[3].width, 66);
  EXPECT_EQ(cells[2].width, 19);
  // Fields: 380 + 19 + 66 + 19 + 138 + 19 + 138 + 19 + 66 = 864, plus 4 per field (9 fields).
  PlaceStatusCells(cells, 1000, {2, 2});
  EXPECT_EQ(cells[0].rect, (cRect{2, 1, 382, 20}));
  EXPECT_EQ(cells[1].rect.right - cells[1].rect.left, 1000 - 864 - 36);
  EXPECT_EQ(cells.back().rect.right + 2, 1000) << "the gap takes what is left";
  // A strip too narrow gives the gap nothing.
  PlaceStatusCells(cells, 100, {2, 2});
  EXPECT_EQ(cells[1].rect.left, cells[1].rect.right);
  struct {
    std::int32_t mode;
    std::size_t count;
    std::int32_t first;
  } modes[] = {{0, 1, kStatusTextCell}, {2, 5, kStatusNamedTextCell}, {3, 1, kStatusTextCell},
               {4, 7, kStatusNamedTextCell}, {9, 0, 0}};
  for (const auto& m : modes) {
    cells = StatusCellsForMode(m.mode, 19, 16, measure);
    ASSERT_EQ(cells.size(), m.count) << m.mode;
    if (m.count) {
      EXPECT_EQ(cells[0].id, m.first);
    }
  }
  cells = StatusCellsForMode(4, 19, 16, measure);
  EXPECT_EQ(cells[2].id, kStatusProgressCell);
  EXPECT_EQ(cells[2].width, 320) << "20 font heights";
  EXPECT_EQ(cells[4].id, kStatusIndexCell);
}

// The widest texts the largest picture gives fit their cells whole, measured digit by
// digit as the strip measures the templates ("32767x327" was all a 32767 x 32767
// picture showed).
TEST(StatusReadout, TheLargestPictureFitsTheCells) {
  auto measure = [](const char16_t* text) { return std::int32_t(std::u16string(text).size()) * 7; };
  cStatusFields f;
  f.pictureSize = {32767, 32767};
  f.position = {32766, 32766};
  f.selection = {0, 0, 32767, 32767};
  const cRect object{16000, 12000, 32767, 32767};
  const struct {
    std::int32_t id;
    const char* text;
  } expected[] = {{kStatusSizeCell, "32767x32767"},
                  {kStatusPositionCell, "32766,32766"},
                  {kStatusSelectionCell, "0,0,32767,32767"},
                  {kStatusObjectCell, "16000,12000,16767,20767"}};
  for (std::int32_t mode : {1, 2, 4}) {
    for (const cStatusCell& cell : StatusCellsForMode(mode, 19, 16, measure)) {
      for (const auto& e : expected) {
        if (cell.id != e.id) continue;
        const std::u16string text = StatusCellText(f, e.id, &object);
        EXPECT_EQ(Narrow(text), e.text);
        EXPECT_GE(cell.width, measure(text.c_str())) << "mode " << mode << " " << e.text;
      }
    }
  }
}

}  // namespace
