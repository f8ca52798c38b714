// The crop page's ratio lists, crop and duplicate rectangles, and the option rows'
// layout, from the numbers the pages are given.
#include <gtest/gtest.h>

#include <string>

#include "editor/doc_fixture.h"
#include "panels/tool/crop_page_model.h"
#include "panels/tool/option_rows_model.h"
#include "panels/tool/frame_page_model.h"
#include "panels/tool/ruler_page_model.h"
#include "resources/resource_ids.h"

#include <cmath>

namespace {

using namespace EditorTest;

std::string Text(const char16_t* t) { return Narrow(t); }

// Rows are compared by index, so the order of the list is fixed along with its texts and numbers.
TEST(CropRatios, EveryRowOfBothLayouts) {
  struct cRow {
    const char* text;
    int w, h;
  };
  // The pairs 0, 0 and -1, -1 mark rows that carry no ratio of their own. The others hold whole
  // numbers, so 1.85:1 is stored as 185 by 100.
  const std::vector<cRow> landscape = {{"User definition", 0, 0}, {"Current Aspect", -1, -1}, {"1:1 One-to-one", 1, 1},
                                       {"1.85:1", 185, 100},      {"3:2", 3, 2},              {"4:3 Analog TV", 4, 3},
                                       {"16:9 HDTV", 16, 9},      {"16:10 Wide screen monitor", 16, 10},
                                       {"5:3 Wide screen photo frame", 5, 3}};
  // Half units are doubled to stay whole: 3.5 x 4.5 becomes 7 by 9 and 2.5 x 3 becomes 5 by 6.
  // Equal sides are not reduced, so 5 x 5 stays 5 by 5.
  const std::vector<cRow> portrait = {{"User definition", 0, 0}, {"Current Aspect", -1, -1}, {"3 x 4", 3, 4},
                                      {"3.5 x 4.5", 7, 9},       {"5 x 5", 5, 5},            {"5 x 4", 5, 4},
                                      {"4 x 5", 4, 5},           {"4 x 6", 4, 6},            {"2.5 x 3", 5, 6},
                                      {"5 x 7", 5, 7}};
  for (int layout : {0, 1}) {
    const auto& expected = layout ? portrait : landscape;
    const auto& rows = CropPage::RatioRows(layout);
    // A size mismatch has to end the test here, because the loop indexes expected by the row count
    // of the other list.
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
    // Clearing the flag after the background is added means a later IsModified can only come from
    // the crop.
    doc.SetModified(false);
  }
};

TEST_F(CropPageTest, CropRecordsOneStepAndNothingForAnEmptyBox) {
  // The boxes are, in turn, zero wide, zero high and default-constructed.
  for (cRect empty : {cRect{10, 10, 10, 40}, cRect{10, 10, 40, 10}, cRect{}}) {
    EXPECT_FALSE(CropPage::CropDocument(&doc, empty));
  }
  EXPECT_FALSE(CropPage::CropDocument(nullptr, {0, 0, 10, 10}));
  // Counted after the four refused calls, so a step left by one of them would show here.
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  // Right and bottom are exclusive: 60 - 10 gives the new width 50, and 50 - 20 the new height 30.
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
  // A box with nothing on the canvas must come back as four zeros, not as an empty strip at the
  // edge: clamping {120, 10, 160, 40} alone would leave {100, 10, 100, 40}. The last box only
  // touches the corner at 0, 0 and counts as outside too.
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
  // The 13 high label is centred in the 20 high row: (20 - 13) / 2 truncates to 3, and 3 + 13
  // gives the bottom 16. The buttons take the row's full height.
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
    // The row starts at y 10, so the buttons must keep the row's own top and bottom and not start
    // from 0.
    const cRect b = OptionRows::PictureButtonRect({0, 10, 212, 34}, i);
    EXPECT_EQ(b.left, lefts[i]);
    EXPECT_EQ(b.right, lefts[i] + 36);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.bottom, 34);
  }
  // These pairs fit rounding up to a multiple of 8: 13 goes to 16 and 17 to 24, while 8 and 16
  // stay as they are.
  for (auto [font, cell] : {std::pair{13, 16}, {16, 16}, {17, 24}, {8, 8}}) EXPECT_EQ(OptionRows::RegionPictureHeight(font), cell);
}

// The line's values as the measure tool gives them, from the definitions.
float Length(cPoint a, cPoint b) { return float(std::sqrt(double(b.x - a.x) * (b.x - a.x) + double(b.y - a.y) * (b.y - a.y))); }
// The sign is turned because y grows downwards: a line falling to the right, such as 100 across
// and 50 down, gets about -26.6 degrees.
float Angle(cPoint a, cPoint b) { return float(-std::atan2(double(b.y - a.y), double(b.x - a.x)) * 180.0 / 3.14159265358979); }

TEST(RulerPage, ReadoutOfTheLine) {
  const cPoint a{10, 10}, b{110, 60};
  // Length and angle are handed in, while width, height and area come from the two points. Here
  // the length is the root of 100 * 100 + 50 * 50, about 111.8.
  const RulerPage::cReadout r = RulerPage::Readout(a, b, Length(a, b), Angle(a, b));
  EXPECT_EQ(r.width, 100);
  EXPECT_EQ(r.height, 50);
  EXPECT_EQ(r.area, 5000);
  EXPECT_NEAR(r.length, 111.8, 0.05);
  EXPECT_NEAR(r.angle, -26.6, 0.05);
  EXPECT_TRUE(RulerPage::StraightenEnabled(r.angle));
  // An end left of the start: negative width, positive area.
  const RulerPage::cReadout back = RulerPage::Readout({110, 10}, {10, 60}, 0, 0);
  EXPECT_EQ(back.width, -100);
  EXPECT_EQ(back.area, 5000);
  // Ends far apart are held to the boxes' range instead of wrapping.
  const RulerPage::cReadout far = RulerPage::Readout({INT32_MIN, INT32_MIN}, {INT32_MAX, 0}, 0, 0);
  // The true width is 4294967295 and the true height 2147483648, one more than an int32 holds, so
  // the differences need a wider type before they are limited.
  EXPECT_EQ(far.width, INT32_MAX);
  EXPECT_EQ(far.height, INT32_MAX);
  EXPECT_EQ(far.area, INT32_MAX);
  const RulerPage::cReadout zero = RulerPage::Readout({}, {}, 0, 0);
  EXPECT_EQ(zero.area, 0);
  EXPECT_FALSE(RulerPage::StraightenEnabled(zero.angle));
}

TEST(RulerPage, StraightenOnlyForATiltedLine) {
  // Angles less than a tenth of a degree from a multiple of 90 count as straight, on either side:
  // 90.05 is refused just as 0.04 is.
  for (float off : {0.0f, 90.0f, -90.0f, 180.0f, -180.0f, 0.04f, -0.09f, 90.05f})
    EXPECT_FALSE(RulerPage::StraightenEnabled(off)) << off;
  // 0.1 and 89.9 sit on the limit. As a float 89.9 is stored slightly high, so its distance to 90
  // is just under 0.1, and a bare "less than 0.1" test would wrongly refuse it.
  for (float on : {9.0f, 45.0f, -26.6f, 0.1f, 89.9f, 135.0f})
    EXPECT_TRUE(RulerPage::StraightenEnabled(on)) << on;
}

// Keeps the text of each message box and answers 1 at once, so a test can read what was said
// without waiting for a user.
class cMessageHost : public cRecordingHost {
 public:
  std::int32_t ShowMessageBox(const char16_t* text, std::uint32_t) override {
    messages.push_back(Narrow(text));
    return 1;
  }
  std::vector<std::string> messages;
};

class FramePageTest : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    SetDocHost(&asking);
    ASSERT_TRUE(doc.NewBlank({300, 200}));
    Add(Root(), MakeBackground({300, 200}, 0xFF204060u));
    doc.RenderDirtyRect(nullptr);
    // Marking the whole canvas dirty between the two renders makes the second one cover all 300 x
    // 200 pixels, which the frame's source is later compared with.
    doc.AddDirtyRect({0, 0, 300, 200});
    doc.RenderDirtyRect(nullptr);
  }
  // Runs MakeFrame with a callback in place of the dialog. The callback copies the item's values
  // into the fixture, where they stay until the next call that reaches it; a refused call leaves
  // them alone.
  FramePage::Made Make(const FramePage::cChoice& choice) {
    return FramePage::MakeFrame(&doc, choice, [this](Style::cStyle::cFrame& item) {
      ++dialogs;
      kind = item.frameKind;
      stretch = item.stretchEdges;
      mask = item.useAsMask;
      for (int i = 0; i < 4; ++i) margins[i] = item.margins[i], extents[i] = item.extents[i];
      sourceSize = {item.source.width, item.source.height};
      if (!item.source.IsEmpty()) {
        const std::uint8_t* p = item.source.PixelAt(5, 5);
        // The bytes lie in the order blue, green, red, alpha, so p[3] goes to the top to give
        // 0xFF204060 for the background.
        sourcePixel = std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
      }
    });
  }
  cMessageHost asking;
  // Starting at -1 tells a callback that never ran from one that delivered 0.
  int dialogs = 0, kind = -1, stretch = -1, mask = -1;
  int margins[4] = {}, extents[4] = {};
  cPoint sourceSize;
  std::uint32_t sourcePixel = 0;
};

TEST_F(FramePageTest, SliceWithTheCropBoxAtTheEdgesIsRefused) {
  FramePage::cChoice slice;
  slice.type = 1;
  EXPECT_EQ(Make(slice), FramePage::Made::Refused);
  EXPECT_EQ(dialogs, 0);
  ASSERT_EQ(asking.messages.size(), 1u);
  EXPECT_EQ(asking.messages[0], "Could not make the frame. Check the crop box.");
  for (int side = 0; side < 4; ++side) {
    FramePage::cChoice in = slice;
    // The pointers refer to this round's fresh copy, so exactly one side is 1 and the others stay
    // 0. One inset side is enough for a slice.
    int* edges[4] = {&in.crop.left, &in.crop.top, &in.crop.right, &in.crop.bottom};
    *edges[side] = 1;
    EXPECT_EQ(Make(in), FramePage::Made::Dialog) << side;
  }
  FramePage::cChoice resize;  // resize with every inset 0
  EXPECT_EQ(Make(resize), FramePage::Made::Dialog);
  // Four slices with one side set and one resize reached the dialog; the refused slice did not.
  EXPECT_EQ(dialogs, 5);
  EXPECT_EQ(asking.messages.size(), 1u);
  // Without a document the result is Nothing, with neither a dialog nor a message, unlike the
  // refusal above.
  EXPECT_EQ(FramePage::MakeFrame(nullptr, resize, [this](Style::cStyle::cFrame&) { ++dialogs; }),
            FramePage::Made::Nothing);
  EXPECT_EQ(dialogs, 5);
}

TEST_F(FramePageTest, TheItemCarriesThePagesChoices) {
  FramePage::cChoice c;
  c.type = 1;
  c.stretch = true;
  c.invertTransparent = true;
  // The eight numbers differ, so swapped sides, or crop and padding exchanged, would show: crop
  // arrives as margins 1 to 4 and padding as extents 5 to 8.
  c.crop = {1, 2, 3, 4};
  c.padding = {5, 6, 7, 8};
  ASSERT_EQ(Make(c), FramePage::Made::Dialog);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(stretch, 1);
  EXPECT_EQ(mask, 1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(margins[i], i + 1);
    EXPECT_EQ(extents[i], i + 5);
  }
  EXPECT_EQ(sourceSize.x, 300);
  EXPECT_EQ(sourceSize.y, 200);
  EXPECT_EQ(sourcePixel, 0xFF204060u);
  FramePage::cChoice resize;
  // The first call left 1 in kind, stretch and mask, so the zeros below must come from this one.
  ASSERT_EQ(Make(resize), FramePage::Made::Dialog);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(stretch, 0);
  EXPECT_EQ(mask, 0);
  // The two enable rules are opposites for types 0 and 1. They concern the controls only: the
  // slice above still carried its invert choice into the mask although InvertEnabled(1) is false.
  EXPECT_TRUE(FramePage::InvertEnabled(0));
  EXPECT_FALSE(FramePage::BoxControlsEnabled(0));
  EXPECT_FALSE(FramePage::InvertEnabled(1));
  EXPECT_TRUE(FramePage::BoxControlsEnabled(1));
}

}  // namespace

