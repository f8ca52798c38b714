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

}  // namespace
