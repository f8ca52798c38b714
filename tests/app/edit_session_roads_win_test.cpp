// Editing roads through the real program where the screen or the written file showed
// a user something wrong: the select box after another window, the box's centre after a
// keyboard resize, and a layered document saved into a format without layers.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using ScreenCheck::cArea;
using ScreenCheck::cShot;
using ScreenCheck::LoadShot;

// Pixels of the shot within the tolerance of the colour (0xRRGGBB).
int CountNear(const cShot& shot, std::uint32_t rgb, int tolerance) {
  return shot.Width() * shot.Height() - ScreenCheck::CountUnlike(shot, ScreenCheck::Whole(shot), rgb, tolerance);
}

// ---- the select box of the picture, before and after the batch window

class BatchReturnRoad : public TestProgram::OneRunSuite<BatchReturnRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    // The picture opens with the select tool and its box around the picture.
    s << "idle\npump\nwait 500\naim view\nshot box-before\n";
    // Window > Batch Process, then Window > Close on it.
    s << "post " << ID_WINDOW_BATCH_PROCESS << "\nidle\npump\nwait 800\n";
    s << "post " << ID_WINDOW_CLOSE << "\nidle\npump\nwait 800\naim view\nshot box-after\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(BatchReturnRoad, TheSelectBoxIsDrawnAgainWhenTheBatchWindowCloses) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "box-before"), after = LoadShot(*log, "box-after");
  ASSERT_TRUE(before.loaded && after.loaded);
  ASSERT_EQ(before.Width(), after.Width());
  // The box's handles are the only white on the blue picture and the dark surround:
  // the first shot holds them.
  ASSERT_GT(CountNear(before, 0xFFFFFF, 40), 30);
  // Back in the picture, the same box and handles, without a click.
  EXPECT_LT(ScreenCheck::CountChanged(before, after, ScreenCheck::Whole(after), 24), 12);
}

// ---- the select box resized with Ctrl+arrow keys

// A copy of the blue picture lies over it, so only the box and its marks show on the
// canvas; the canvas is 640 pixels wide.
constexpr int kPictureWidth = 640;
constexpr std::uint32_t kBlue = 0x4080C0;

class BoxKeysRoad : public TestProgram::OneRunSuite<BoxKeysRoad> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", kPictureWidth, 480);
    std::ostringstream s;
    s << "idle\npump\nwait 300\npost " << ID_OBJECT_DUPLICATE << "\npump\nwait 300\n";
    // The copy clicked, so the keys go to the canvas.
    s << "aim view\nmouse click 60 200\nwait 300\nshot before\n";
    // Ten times Ctrl+Shift+Left: the box 100 pixels narrower from its right edge.
    for (int i = 0; i < 10; ++i) s << "tap 37 ctrl shift\n";
    s << "wait 500\nshot after\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

// The canvas's columns in the shot: the first and last column of the blue in its middle row.
std::pair<int, int> CanvasColumns(const cShot& shot) {
  const int y = shot.Height() / 2;
  int first = -1, last = -1;
  for (int x = 0; x < shot.Width(); ++x)
    if (ScreenCheck::Near(shot.At(x, y), kBlue, 8)) {
      if (first < 0) first = x;
      last = x;
    }
  return {first, last};
}

// The middle of the marks (pixels unlike the blue) in the area; (-1, -1) when none.
std::pair<int, int> MarkAt(const cShot& shot, cArea a) {
  long sx = 0, sy = 0, n = 0;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x)
      if (!ScreenCheck::Near(shot.At(x, y), kBlue, 24)) sx += x, sy += y, ++n;
  if (n == 0) return {-1, -1};
  return {int(sx / n), int(sy / n)};
}

TEST_F(BoxKeysRoad, TheCentreMarkStaysInTheMiddleOfABoxResizedByKeys) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "before"), after = LoadShot(*log, "after");
  ASSERT_TRUE(before.loaded && after.loaded);
  const auto [left, right] = CanvasColumns(before);
  ASSERT_GT(right - left, 200) << "no canvas in the shot";
  const double scale = double(right - left + 1) / kPictureWidth;
  const int midX = (left + right) / 2, midY = before.Height() / 2;
  // The mark in the middle of the picture at first, away from the box's edges.
  const int reach = int(120 * scale);
  const cArea middle{midX - reach, midY - reach, midX + reach / 4, midY + reach};
  const auto [x0, y0] = MarkAt(before, middle);
  ASSERT_GE(x0, 0) << "no centre mark at first";
  EXPECT_NEAR(x0, midX, 3);
  // The box 100 pixels narrower: the mark 50 pixels to the left, in the middle again.
  const auto [x1, y1] = MarkAt(after, middle);
  ASSERT_GE(x1, 0) << "no centre mark after the keys";
  EXPECT_NEAR(x1, midX - 50 * scale, 3);
  EXPECT_NEAR(y1, y0, 2);
}

}  // namespace
