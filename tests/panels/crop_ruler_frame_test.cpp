// The crop page's ratio lists, crop and duplicate rectangles, and the option rows'
// layout, from the numbers the pages are given.
#include <gtest/gtest.h>

#include <string>

#include "editor/doc_fixture.h"
#include "panels/tool/crop_page_model.h"
#include "panels/tool/option_rows_model.h"

namespace {

using namespace EditorTest;

std::string Text(const char16_t* t) { return Narrow(t); }

TEST(CropRatios, EveryRowOfBothLayouts) {
  struct cRow {
    const char* text;
    int w, h;
  };
  const std::vector<cRow> landscape = {{"User definition", 0, 0}, {"Current Aspect", -1, -1}, {"1:1 One-to-one", 1, 1},
                                       {"1.85:1", 185, 100},      {"3:2", 3, 2},              {"4:3 Analog TV", 4, 3},
                                       {"16:9 HDTV", 16, 9},      {"16:10 Wide screen monitor", 16, 10},
                                       {"5:3 Wide screen photo frame", 5, 3}};
  const std::vector<cRow> portrait = {{"User definition", 0, 0}, {"Current Aspect", -1, -1}, {"3 x 4", 3, 4},
                                      {"3.5 x 4.5", 7, 9},       {"5 x 5", 5, 5},            {"5 x 4", 5, 4},
                                      {"4 x 5", 4, 5},           {"4 x 6", 4, 6},            {"2.5 x 3", 5, 6},
                                      {"5 x 7", 5, 7}};
  for (int layout : {0, 1}) {
    const auto& expected = layout ? portrait : landscape;
    const auto& rows = CropPage::RatioRows(layout);
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(Text(rows[i].text), expected[i].text) << layout << " " << i;
      EXPECT_EQ(rows[i].width, expected[i].w) << layout << " " << i;
      EXPECT_EQ(rows[i].height, expected[i].h) << layout << " " << i;
    }
  }
}

class CropPageTest : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    Add(Root(), MakeBackground({100, 80}));
    doc.SetModified(false);
  }
};

TEST_F(CropPageTest, CropRecordsOneStepAndNothingForAnEmptyBox) {
  for (cRect empty : {cRect{10, 10, 10, 40}, cRect{10, 10, 40, 10}, cRect{}}) {
    EXPECT_FALSE(CropPage::CropDocument(&doc, empty));
  }
  EXPECT_FALSE(CropPage::CropDocument(nullptr, {0, 0, 10, 10}));
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  ASSERT_TRUE(CropPage::CropDocument(&doc, {10, 20, 60, 50}));
  ASSERT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(Narrow(doc.GetHistory().GetNewestUndo()->GetName().c_str()), "Crop");
  EXPECT_EQ(doc.GetScene().width, 50);
  EXPECT_EQ(doc.GetScene().height, 30);
  EXPECT_TRUE(doc.IsModified());
}

TEST(CropDuplicate, BoxCutToTheCanvas) {
  const cPoint canvas{100, 80};
  struct cCase {
    cRect box, expected;
  };
  const cCase cases[] = {
      {{10, 10, 50, 40}, {10, 10, 50, 40}},
      {{-20, -5, 50, 40}, {0, 0, 50, 40}},        // partly outside, top left
      {{60, 50, 140, 120}, {60, 50, 100, 80}},    // partly outside, bottom right
      {{50, 40, 10, 10}, {10, 10, 50, 40}},       // reversed corners
      {{120, 10, 160, 40}, {0, 0, 0, 0}},         // wholly outside
      {{-40, -40, 0, 0}, {0, 0, 0, 0}},
  };
  for (const cCase& c : cases) {
    const cRect r = CropPage::DuplicateRect(c.box, canvas);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

TEST(OptionRowLayout, TwoButtonsPictureButtonsAndCells) {
  // Row 308 wide: w = 300, thirds of 100.
  const OptionRows::cTwoButtons two = OptionRows::TwoButtonsLayout({0, 0, 308, 20}, 13);
  EXPECT_EQ(two.label.left, 0);
  EXPECT_EQ(two.label.right, 100);
  EXPECT_EQ(two.label.top, 3);
  EXPECT_EQ(two.label.bottom, 16);
  EXPECT_EQ(two.first.left, 104);
  EXPECT_EQ(two.first.right, 204);
  EXPECT_EQ(two.second.left, 208);
  EXPECT_EQ(two.second.right, 308);
  EXPECT_EQ(two.second.bottom, 20);
  // Row 212 x 24: label (212 - 8) / 3 = 68, buttons 36 wide from 72, 6 apart.
  const int lefts[4] = {72, 114, 156, 198};
  for (int i = 0; i < 4; ++i) {
    const cRect b = OptionRows::PictureButtonRect({0, 10, 212, 34}, i);
    EXPECT_EQ(b.left, lefts[i]);
    EXPECT_EQ(b.right, lefts[i] + 36);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.bottom, 34);
  }
  for (auto [font, cell] : {std::pair{13, 16}, {16, 16}, {17, 24}, {8, 8}}) EXPECT_EQ(OptionRows::RegionPictureHeight(font), cell);
}

}  // namespace
