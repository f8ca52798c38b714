// The blur centre of the zoom and radial blur dialogs: shown in percent of the canvas,
// kept in percent of a reference rectangle of the edited object. Expected values are
// worked by hand from the integer formulas (truncating division).
#include <gtest/gtest.h>

#include "editor/doc_fixture.h"
#include "filterui/dialogs/blur_centre.h"

using namespace Morlaven;

namespace {

cBlurCentreFrame Frame(cRect r, std::int32_t w = 1000, std::int32_t h = 800) {
  cBlurCentreFrame f;
  f.reference = r;
  f.canvasWidth = w;
  f.canvasHeight = h;
  return f;
}

}  // namespace

TEST(BlurCentre, ShownAndStoredOnA1000By800Canvas) {
  struct Case {
    const char* what;
    cRect reference;
    cPoint stored, shown;      // the rows for the stored centre
    cPoint typed, storedBack;  // what typing the rows stores
  };
  const Case cases[] = {
      // (0 + (500*50+50)/100)*100/1000 = 25; typing 50: cx = 500, (500*100+250)/500 = 100.
      {"left half", {0, 0, 500, 800}, {50, 50}, {25, 50}, {50, 50}, {100, 50}},
      {"whole canvas", {0, 0, 1000, 800}, {50, 50}, {50, 50}, {50, 50}, {50, 50}},
      // (400*13+50)/100 = 52, *100/1000 = 5; typing 5: cx = 50, (5000+200)/400 = 13 (the
      // half-width rounding decides it).
      {"rounds to the nearest", {0, 0, 400, 800}, {13, 50}, {5, 50}, {5, 50}, {13, 50}},
      // (200 + (300*10+50)/100)*100/1000 = 23; (100 + (400*90+50)/100)*100/800 = 57.
      // Typing 23, 57: cx = 230, (30*100+150)/300 = 10; cy = 456, (356*100+200)/400 = 89.
      {"inner rectangle", {200, 100, 500, 500}, {10, 90}, {23, 57}, {23, 57}, {10, 89}},
      // A centre left of the canvas shows 1; typing 1 stores left of the rectangle.
      // cx = (1000+50)/100 = 10: ((10-300)*100+100)/200 = -144 (truncated toward zero).
      {"right part, clamped row", {300, 0, 500, 800}, {-200, 50}, {1, 50}, {1, 50}, {-144, 50}},
  };
  for (const Case& c : cases) {
    const cBlurCentreFrame f = Frame(c.reference);
    const cPoint shown = ShownBlurCentre(&f, c.stored);
    EXPECT_EQ(shown.x, c.shown.x) << c.what;
    EXPECT_EQ(shown.y, c.shown.y) << c.what;
    cPoint stored{-999, -999};
    ASSERT_TRUE(StoredBlurCentre(&f, c.typed, stored)) << c.what;
    EXPECT_EQ(stored.x, c.storedBack.x) << c.what;
    EXPECT_EQ(stored.y, c.storedBack.y) << c.what;
  }
}

TEST(BlurCentre, NoUsableFrameStoresNothingAndShowsTheStoredCentre) {
  const cBlurCentreFrame cases[] = {
      Frame({300, 0, 300, 800}),   // zero width at x 300
      Frame({0, 100, 1000, 100}),  // zero height
      Frame({500, 0, 400, 800}),   // inverted
      Frame({0, 0, 500, 800}, 0, 800),
      Frame({0, 0, 500, 800}, 1000, 0),
  };
  for (const cBlurCentreFrame& f : cases) {
    cPoint stored{7, 8};
    EXPECT_FALSE(StoredBlurCentre(&f, {50, 50}, stored));
    EXPECT_EQ(stored.x, 7);
    EXPECT_EQ(stored.y, 8);
    const cPoint shown = ShownBlurCentre(&f, {150, 40});
    EXPECT_EQ(shown.x, 100);
    EXPECT_EQ(shown.y, 40);
  }
  cPoint stored{};
  EXPECT_FALSE(StoredBlurCentre(nullptr, {50, 50}, stored));
}

TEST(BlurCentre, LargeCanvasesDoNotOverflow) {
  // 30000 x 30000 with a one-pixel rectangle at the far corner: 64-bit products.
  const cBlurCentreFrame f = Frame({29999, 29999, 30000, 30000}, 30000, 30000);
  const cPoint shown = ShownBlurCentre(&f, {100, 100});
  EXPECT_EQ(shown.x, 100);
  cPoint stored{};
  ASSERT_TRUE(StoredBlurCentre(&f, {1, 1}, stored));
  // cx = (30000+50)/100 = 300; ((300-29999)*100 + 0)/1 = -2969900.
  EXPECT_EQ(stored.x, -2969900);
}

class BlurCentreDoc : public EditorTest::DocFixture {};

TEST_F(BlurCentreDoc, FrameComesFromTheEditTargetOrTheSelection) {
  ASSERT_TRUE(doc.NewBlank({1000, 800}));
  auto* half = EditorTest::Add(Root(), EditorTest::MakeImage(u"half", {0, 0, 500, 800}));
  cBlurCentreFrame f;
  EXPECT_FALSE(BlurCentreFrameOf(nullptr, true, f));
  doc.SelectionVector().clear();
  EXPECT_FALSE(BlurCentreFrameOf(&doc, true, f)) << "no edit target";
  doc.SelectionVector().push_back(half);
  ASSERT_TRUE(BlurCentreFrameOf(&doc, true, f));
  EXPECT_EQ(f.reference.left, 0);
  EXPECT_EQ(f.reference.right, 500);
  EXPECT_EQ(f.reference.bottom, 800);
  EXPECT_EQ(f.canvasWidth, 1000);
  EXPECT_EQ(f.canvasHeight, 800);
  ASSERT_TRUE(BlurCentreFrameOf(&doc, false, f));
  EXPECT_EQ(f.reference.right, 500);
  const cPoint shown = ShownBlurCentre(&f, {50, 50});
  EXPECT_EQ(shown.x, 25);
  EXPECT_EQ(shown.y, 50);

  // A selection wins over the object's rectangle.
  Painter::cRegionMask& region = doc.GetRegion();
  ASSERT_TRUE(region.Create(200, 100));
  region.x = 100;
  region.y = 50;
  region.empty = false;
  ASSERT_TRUE(BlurCentreFrameOf(&doc, false, f));
  EXPECT_EQ(f.reference.left, 100);
  EXPECT_EQ(f.reference.top, 50);
  EXPECT_EQ(f.reference.right, 300);
  EXPECT_EQ(f.reference.bottom, 150);
}
