// The capture box's arithmetic, the capture file names and the Print Screen key states
// (both builds). Expected values are worked out from the rules by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/capture/capture_geometry.h"
#include "browser/capture/capture_keys.h"
#include "browser/capture/capture_naming.h"
#include "settings/program_settings.h"

namespace {

using namespace CaptureGeometry;

bool Same(const cRect& a, const cRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::string Text(const cRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST(CaptureGeometry, HitTestFindsEachBandAndCornerAndNothingInside) {
  const cRect client(0, 0, 100, 80);
  struct {
    cPoint p;
    bool inset;
    std::int32_t zone;
  } cases[] = {
      // Without the inset the outer 8 pixels are the band.
      {{2, 40}, false, 0},  {{2, 2}, false, 1},   {{50, 2}, false, 2},  {{97, 2}, false, 3},
      {{97, 40}, false, 4}, {{99, 79}, false, 5}, {{50, 77}, false, 6}, {{0, 79}, false, 7},
      {{7, 40}, false, 0},  {{8, 40}, false, -1}, {{92, 40}, false, 4}, {{91, 40}, false, -1},
      {{50, 40}, false, -1}, {{100, 40}, false, -1}, {{-1, 40}, false, -1}, {{50, 80}, false, -1},
      // With the inset the margin hits nothing and the band lies 8..15 from the edge.
      {{4, 40}, true, -1},  {{8, 40}, true, 0},   {{15, 40}, true, 0},  {{16, 40}, true, -1},
      {{8, 8}, true, 1},    {{91, 8}, true, 3},   {{91, 71}, true, 5},  {{8, 71}, true, 7},
      {{92, 71}, true, -1}, {{50, 71}, true, 6},  {{50, 8}, true, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HitTest(client, c.p, c.inset), c.zone) << c.p.x << "," << c.p.y << " inset " << c.inset;
}

TEST(CaptureGeometry, ResizeKeepsTheMarginToThePointerAndTheSmallestBox) {
  const cRect client(0, 0, 200, 150);
  struct {
    std::int32_t zone;
    cPoint p;
    cRect expected;
  } cases[] = {
      {5, {10, 10}, {0, 0, 32, 32}},        // dragged past the far corner: 32 x 32
      {1, {190, 140}, {168, 118, 200, 150}},
      {1, {20, 30}, {12, 22, 200, 150}},    // 8 pixels between the edge and the pointer
      {0, {50, 5}, {42, 0, 200, 150}},
      {2, {5, 50}, {0, 42, 200, 150}},
      {3, {120, 60}, {0, 52, 129, 150}},
      {4, {100, 75}, {0, 0, 109, 150}},
      {6, {100, 90}, {0, 0, 200, 99}},
      {7, {-30, 300}, {-38, 0, 200, 309}},
  };
  for (const auto& c : cases) {
    const cRect r = ResizeByZone(client, c.zone, c.p);
    EXPECT_TRUE(Same(r, c.expected)) << "zone " << c.zone << " gave " << Text(r);
  }
}

TEST(CaptureGeometry, ClampAndNudgeKeepTheBoxOnTheScreenPlusItsMargin) {
  const cRect screen(0, 0, 1280, 800);
  struct {
    cRect in, expected;
  } clamps[] = {
      {{-20, 10, 180, 110}, {-8, 10, 192, 110}},
      {{1200, 10, 1300, 110}, {1188, 10, 1288, 110}},
      {{100, -30, 300, 70}, {100, -8, 300, 92}},
      {{100, 750, 300, 850}, {100, 708, 300, 808}},
      {{-8, -8, 1288, 808}, {-8, -8, 1288, 808}},        // exactly the widened screen
      {{100, 100, 1500, 1000}, {-8, -8, 1288, 808}},     // oversize: cut, then shifted back
      {{300, 200, 500, 400}, {300, 200, 500, 400}},
  };
  for (const auto& c : clamps) {
    const cRect r = ClampToScreen(c.in, screen);
    EXPECT_TRUE(Same(r, c.expected)) << Text(c.in) << " gave " << Text(r);
  }
  struct {
    cRect in;
    std::int32_t arrow;
    bool shift, ctrl;
    cRect expected;
  } nudges[] = {
      {{100, 100, 300, 200}, 2, false, false, {101, 100, 301, 200}},
      {{100, 100, 300, 200}, 0, true, false, {90, 100, 290, 200}},
      {{100, 100, 300, 200}, 1, false, false, {100, 99, 300, 199}},
      {{100, 100, 300, 200}, 3, true, false, {100, 110, 300, 210}},
      {{100, 100, 300, 200}, 3, true, true, {100, 100, 300, 210}},   // Ctrl sizes by the bottom edge
      {{100, 100, 300, 200}, 0, false, true, {100, 100, 299, 200}},  // ... and the right edge
      {{100, 100, 140, 140}, 1, true, true, {100, 100, 140, 132}},   // never under 32
      {{100, 100, 140, 140}, 0, true, true, {100, 100, 132, 140}},
      {{-8, 100, 192, 200}, 0, true, false, {-8, 100, 192, 200}},    // held at the left edge
      {{1088, 100, 1288, 200}, 2, false, false, {1088, 100, 1288, 200}},
      {{100, 100, 1288, 200}, 2, true, true, {90, 100, 1288, 200}},  // grown past the edge: shifted back
  };
  for (const auto& c : nudges) {
    const cRect r = NudgeRect(c.in, c.arrow, c.shift, c.ctrl, screen);
    EXPECT_TRUE(Same(r, c.expected)) << Text(c.in) << " arrow " << c.arrow << " gave " << Text(r);
  }
}

TEST(CaptureGeometry, HandlesMoveAreaAndCaptureRectangleSitInsideTheMargin) {
  const cRect window(100, 50, 300, 170);  // inset by the margin: 108,58 - 292,162
  const auto h = PlaceHandles(window);
  const cRect expected[8] = {{108, 66, 116, 154}, {108, 58, 116, 66},  {116, 58, 284, 66},
                             {284, 58, 292, 66},  {284, 66, 292, 154}, {284, 154, 292, 162},
                             {116, 154, 284, 162}, {108, 154, 116, 162}};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_TRUE(Same(h[i], expected[i])) << i << ": " << Text(h[i]);
  EXPECT_TRUE(Same(InsideRect(window), cRect(116, 66, 284, 154)));
  EXPECT_TRUE(Same(CaptureRect(window), cRect(108, 58, 292, 162)));
  // Samples: 25 x 25 at the corners of the window inset by the band.
  EXPECT_TRUE(Same(SampleRect(window, 0), cRect(108, 58, 133, 83)));
  EXPECT_TRUE(Same(SampleRect(window, 1), cRect(108, 137, 133, 162)));
  EXPECT_TRUE(Same(SampleRect(window, 2), cRect(267, 58, 292, 83)));
  EXPECT_TRUE(Same(SampleRect(window, 3), cRect(267, 137, 292, 162)));
}

TEST(CaptureGeometry, MagnifiersSitOutsideTheirCornersAndComeBackOntoTheScreen) {
  struct {
    const char* what;
    cRect box, screen;
    bool shown[4];
    cPoint at[4];  // only the shown ones are compared
  } cases[] = {
      {"middle", {200, 200, 400, 300}, {0, 0, 1280, 800}, {true, true, true, true},
       {{120, 120}, {120, 300}, {400, 120}, {400, 300}}},
      {"left edge", {-8, 100, 192, 200}, {0, 0, 1280, 800}, {true, true, true, true},
       {{0, 20}, {0, 200}, {192, 20}, {192, 200}}},
      {"right edge", {1100, 100, 1288, 200}, {0, 0, 1280, 800}, {true, true, true, true},
       {{1020, 20}, {1020, 200}, {1200, 20}, {1200, 200}}},
      {"top edge", {200, -8, 400, 100}, {0, 0, 1280, 800}, {true, true, true, true},
       {{120, 0}, {120, 100}, {400, 0}, {400, 100}}},
      {"bottom edge", {200, 700, 400, 808}, {0, 0, 1280, 800}, {true, true, true, true},
       {{120, 620}, {120, 720}, {400, 620}, {400, 720}}},
      // At the left edge the bottom-left one has room exactly down to the last row.
      {"left, bottom row", {-8, 100, 192, 720}, {0, 0, 1280, 800}, {true, true, true, true},
       {{0, 20}, {0, 720}, {192, 20}, {192, 720}}},
      {"whole screen", {-8, -8, 1288, 808}, {0, 0, 1280, 800}, {false, false, false, false}, {}},
      // Two monitors, the first left of 0: the virtual screen runs from -1920.
      {"straddling", {-100, 500, 100, 600}, {-1920, 0, 1280, 1080}, {true, true, true, true},
       {{-180, 420}, {-180, 600}, {100, 420}, {100, 600}}},
      {"far left", {-1928, 500, -1700, 600}, {-1920, 0, 1280, 1080}, {true, true, true, true},
       {{-1920, 420}, {-1920, 600}, {-1700, 420}, {-1700, 600}}},
  };
  for (const auto& c : cases) {
    const auto m = PlaceMagnifiers(c.box, c.screen);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(m[i].shown, c.shown[i]) << c.what << " corner " << i;
      if (!c.shown[i]) continue;
      EXPECT_EQ(m[i].at.x, c.at[i].x) << c.what << " corner " << i;
      EXPECT_EQ(m[i].at.y, c.at[i].y) << c.what << " corner " << i;
    }
  }
}

// ---------------------------------------------------------------- names

cCaptureSettings ShotSettings() {
  cCaptureSettings s;
  s.fileName = u"Shot";
  s.saveFileFormat = u"png";
  s.saveFilePath = u"C:\\Caps";
  return s;
}

TEST(CaptureNames, StampMillisecondsSameNameAndTakenNames) {
  const cCaptureTime time{2024, 3, 7, 9, 5, 2, 7};
  cCaptureSettings s = ShotSettings();
  EXPECT_EQ(std::u16string(MakeCaptureFileName(s, time).View()), u"C:\\Caps\\Shot_2024-03-07_09-05-02_7.png");
  const cCaptureTime late{2031, 12, 25, 23, 59, 58, 999};
  EXPECT_EQ(std::u16string(MakeCaptureFileName(s, late).View()), u"C:\\Caps\\Shot_2031-12-25_23-59-58_999.png");
  // Two digits from 10 on: no zero before them.
  const cCaptureTime tens{2030, 10, 10, 10, 10, 10, 10};
  EXPECT_EQ(std::u16string(MakeCaptureFileName(s, tens).View()), u"C:\\Caps\\Shot_2030-10-10_10-10-10_10.png");
  // Taken names get a number before the extension; the first free one wins.
  int asked = 0;
  auto twoTaken = [&](const Container::cWideString&) { return ++asked > 2; };
  EXPECT_EQ(std::u16string(MakeCaptureFileName(s, time, twoTaken).View()),
            u"C:\\Caps\\Shot_2024-03-07_09-05-02_7_3.png");
  asked = 0;
  auto oneTaken = [&](const Container::cWideString&) { return ++asked > 1; };
  EXPECT_EQ(std::u16string(MakeCaptureFileName(s, time, oneTaken).View()),
            u"C:\\Caps\\Shot_2024-03-07_09-05-02_7_2.png");
  // The same-name option overwrites on purpose: no number, no stamp.
  s.checkedSameFileName = true;
  EXPECT_EQ(std::u16string(MakeCaptureFileName(s, time, oneTaken).View()), u"C:\\Caps\\Shot.png");
  // The program's defaults.
  cCaptureSettings d;
  d.saveFilePath = u"D:\\x";
  EXPECT_EQ(std::u16string(MakeCaptureFileName(d, time).View()), u"D:\\x\\Tollivar_2024-03-07_09-05-02_7.png");
}

TEST(CaptureNames, FilterIndexFindsTheExtensionInDescriptionsToo) {
  struct {
    const char16_t* extension;
    unsigned index;
  } cases[] = {{u"png", 1}, {u"bmp", 2},  {u"gif", 3},  {u"jpg", 5},  {u"jpe", 5},
               {u"jpeg", 5}, {u"pnm", 10}, {u"tga", 13}, {u"tmv", 14}, {u"xyz", 15}};
  for (const auto& c : cases) EXPECT_EQ(CaptureFilterIndex(c.extension), c.index) << std::string(c.extension, c.extension + 3);
}

// ---------------------------------------------------------------- keys

TEST(CaptureKeys, PrintScreenRepeatsAreSwallowedAndAltPicksTheWindow) {
  using A = cCaptureKeyState::Action;
  constexpr std::uint32_t down = 0x100, up = 0x101, sysDown = 0x104, sysUp = 0x105, snap = 0x2C, alt = 0x12;
  struct {
    const char* what;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> keys;
    std::vector<A> actions;
  } cases[] = {
      {"held down three times, then up", {{down, snap}, {down, snap}, {down, snap}, {up, snap}},
       {A::AllMonitors, A::None, A::None, A::None}},
      {"two presses", {{down, snap}, {up, snap}, {down, snap}, {up, snap}},
       {A::AllMonitors, A::None, A::AllMonitors, A::None}},
      {"Alt, Print Screen", {{sysDown, alt}, {sysDown, snap}, {sysUp, snap}, {sysUp, alt}},
       {A::None, A::WindowUnderCursor, A::None, A::None}},
      {"Alt released before the second press", {{sysDown, alt}, {sysDown, snap}, {sysUp, snap}, {sysUp, alt},
        {sysDown, snap}, {sysUp, snap}},
       {A::None, A::WindowUnderCursor, A::None, A::None, A::AllMonitors, A::None}},
      {"Alt repeat of Print Screen", {{sysDown, alt}, {sysDown, snap}, {sysDown, snap}, {sysUp, snap}},
       {A::None, A::WindowUnderCursor, A::None, A::None}},
      {"other keys", {{down, 'A'}, {sysDown, 'F'}, {up, alt}}, {A::None, A::None, A::None}},
  };
  for (const auto& c : cases) {
    cCaptureKeyState state;
    for (std::size_t i = 0; i < c.keys.size(); ++i)
      EXPECT_EQ(state.OnKey(c.keys[i].first, c.keys[i].second), c.actions[i]) << c.what << " record " << i;
  }
}

TEST(CaptureGeometry, TheBoxStartsClearOfTheCaptureDialog) {
  const cRect screen(0, 0, 1280, 800);
  struct Case {
    const char* what;
    cRect box, dialog, screen, placed;
  } cases[] = {
      {"clear already", {0, 0, 100, 100}, {388, 335, 711, 483}, screen, {0, 0, 100, 100}},
      // The box centred on the screen over the dialog in the middle: to its right, 8 apart.
      {"right", {432, 303, 848, 497}, {388, 335, 711, 483}, screen, {719, 303, 1135, 497}},
      // No room right of a dialog at the screen's right edge: to its left.
      {"left", {900, 280, 1200, 480}, {1000, 300, 1280, 500}, screen, {692, 280, 992, 480}},
      // A dialog as wide as the screen: below it.
      {"below", {100, 100, 400, 300}, {0, 50, 1280, 250}, screen, {100, 258, 400, 458}},
      // No room anywhere: kept as it was, inside the screen.
      {"nowhere", {50, 50, 350, 250}, {0, 0, 400, 300}, cRect(0, 0, 400, 300), {50, 50, 350, 250}},
  };
  for (const Case& c : cases) {
    const cRect got = PlaceClearOf(c.box, c.dialog, c.screen);
    EXPECT_EQ(got, c.placed) << c.what << ": " << got.left << "," << got.top << "," << got.right << "," << got.bottom;
  }
}

}  // namespace
