// Roads a user takes through the real program, driven with real pointer and key input
// and checked on the screen: one program run per suite does every step, and each test
// reads its part of the log and of the screenshots (kept in the build folder's
// road-shots\ for a look after a failure).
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

// The history line of document 0 in the n-th state dump (0 = first).
std::string HistoryOfDump(const std::vector<std::string>& log, int n) {
  int dump = -1;
  for (const std::string& line : log) {
    if (line == "state") ++dump;
    if (dump == n && ScreenCheck::StartsWith(line, "history 0 ")) return line;
  }
  return {};
}

int UndoCount(const std::string& history) {
  const std::size_t at = history.find(" undo ");
  return at == std::string::npos ? -1 : std::atoi(history.c_str() + at + 6);
}

// ---- the editor: a photo of one blue, 640 x 480, opened for editing

class EditorRoads : public TestProgram::OneRunSuite<EditorRoads> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    s << "idle\npump\n";
    // The Action List on show, as View > Bars > Actions gives it.
    // Shown and laid out before its first shot, also on a loaded machine.
    s << "post " << ID_VIEW_ACTION << "\npump\nidle\nwait 300\ndump state\n";
    s << "aim view\nshot canvas-before\n";
    s << "aim bar " << ID_VIEW_ACTION << "\nshot actions-before\n";
    s << "aim button " << ID_TOOL_BRUSH << "\nshot brush-idle\n";
    // Hover a tool button and wait past the tip's delay.
    s << "aim button " << ID_TOOL_ERASER << "\nmouse move 0 0\nmouse move 6 6\nwait 1500\ntips\nshot eraser-hover\n";
    // A click in the canvas, then B picks the brush; its button is then drawn pressed.
    s << "aim view\nmouse click 20 20\ntap 66\nwait 200\naim button " << ID_TOOL_BRUSH << "\nshot brush-pressed\n";
    // A stroke dragged across the canvas.
    s << "aim view\nmouse move 100 100\nmouse down 100 100\n";
    for (int x = 110; x <= 300; x += 10) s << "mouse move " << x << " " << 100 + (x - 100) / 4 << "\n";
    s << "mouse up 300 150\nwait 300\nshot canvas-after\ndump state\n";
    s << "aim bar " << ID_VIEW_ACTION << "\nshot actions-after\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(EditorRoads, AStrokeDraggedWithTheBrushShowsOnTheCanvas) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "canvas-before"), after = LoadShot(*log, "canvas-after");
  ASSERT_TRUE(before.loaded && after.loaded);
  // The stroke runs from (100,100) to (300,150): pixels along it changed, and the
  // corner far from it did not.
  EXPECT_GT(ScreenCheck::CountChanged(before, after, cArea{95, 90, 305, 160}), 200);
  EXPECT_EQ(ScreenCheck::CountChanged(before, after, cArea{400, 300, 500, 400}), 0);
  // The model agrees: one more step to undo.
  EXPECT_EQ(UndoCount(HistoryOfDump(*log, 1)), UndoCount(HistoryOfDump(*log, 0)) + 1) << HistoryOfDump(*log, 1);
}

TEST_F(EditorRoads, AStrokeAddsARowWithTextToTheActionList) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "actions-before"), after = LoadShot(*log, "actions-after");
  ASSERT_TRUE(before.loaded && after.loaded);
  EXPECT_GT(ScreenCheck::CountChanged(before, after, ScreenCheck::Whole(after)), 30) << "no new row drawn";
  EXPECT_TRUE(ScreenCheck::HoldsInk(after, cArea{0, after.Height() / 4, after.Width(), after.Height()}, 30));
}

TEST_F(EditorRoads, HoveringAToolButtonShowsItsTip) {
  EXPECT_TRUE(ScreenCheck::TipShown(*log, "Eraser"));
}

TEST_F(EditorRoads, TheChosenToolsButtonLooksPressed) {
  EXPECT_TRUE(ScreenCheck::FacesDiffer(LoadShot(*log, "brush-idle"), LoadShot(*log, "brush-pressed")));
}

}  // namespace
