// Roads a user takes through the real program, driven with real pointer and key input
// and checked on the screen: one program run per suite does every step, and each test
// reads its part of the log and of the screenshots (kept in the build folder's
// road-shots\ for a look after a failure).
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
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
using ScreenCheck::DistinctColours;
using ScreenCheck::LoadShot;
using ScreenCheck::SameArea;

using TestProgram::LineOfDump;
using TestProgram::NumberAfter;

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
    // The pointer is part of the screen's pixels: it waits where the later click goes,
    // not wherever an earlier program left it (over the corner compared below).
    s << "aim view\nmouse move 20 20\nwait 100\nshot canvas-before\n";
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
  const std::string history = LineOfDump(*log, 1, "history 0 ");
  EXPECT_EQ(NumberAfter(history, "undo"), NumberAfter(LineOfDump(*log, 0, "history 0 "), "undo") + 1) << history;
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

// ---- the panels: a swatch, a layer drag, a filter slider, typing and the browser's
// thumbnails, all in one program run on the blue photo

// Pixels of the area exactly of the colour (0xRRGGBB).
int CountExactly(const cShot& shot, cArea a, std::uint32_t rgb) {
  int count = 0;
  for (int y = a.top; y < a.bottom && y < shot.Height(); ++y)
    for (int x = a.left; x < a.right && x < shot.Width(); ++x) count += shot.At(x, y) == rgb ? 1 : 0;
  return count;
}

// The swatch clicked in the colour dialog's list (client point).
constexpr int kSwatchX = 8, kSwatchY = 42;
// The Hierarchy bar's rows (bar client coordinates): a row is 36 pixels high, the first
// layer's thumbnail at (22, 80) 30 x 30.
constexpr int kRow0 = 99, kRowHeight = 36;
cArea Thumbnail(int row) { return cArea{22, 85 + row * kRowHeight, 52, 115 + row * kRowHeight}; }
// The hue slider of the Hue/Saturation page in the Tool Options bar (bar client
// coordinates): its thumb at 0 in the middle of the -180..180 track.
constexpr int kHueX = 174, kHueY = 385;

class PanelRoads : public TestProgram::OneRunSuite<PanelRoads> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    // A folder of three pictures of pure colours for the browser.
    std::filesystem::create_directories(folder->Path() / "pics");
    const std::pair<const char*, std::uint32_t> pictures[] = {
        {"pics/red.png", 0xFFFF0000u}, {"pics/lime.png", 0xFF00FF00u}, {"pics/blue.png", 0xFF0000FFu}};
    for (const auto& [name, colour] : pictures) TestProgram::SavePhoto(*folder, name, 120, 90, colour);
    const std::u16string red = TestProgram::Windows(folder->File("pics/red.png"));
    std::ostringstream s;
    s << "idle\npump\nwait 300\n";
    // The foreground box clicked: the colour dialog; its Swatches tab, then a swatch; OK.
    s << "aim id " << ID_COLOR_PICK << "\nshot foreground-before\n";
    s << "click " << ID_COLOR_PICK << "\npump\nwait 500\naim id " << IDC_COLOR << "\nshot colour-before\n";
    s << "aim id " << IDC_PALETTE_TAB << "\nmouse click 70 8\nwait 400\n";
    s << "aim id " << IDC_PALETTE << "\nshot swatches\nmouse click " << kSwatchX << " " << kSwatchY << "\nwait 400\n";
    s << "aim id " << IDC_COLOR << "\nshot colour-after\naim id " << IDOK << "\nmouse click 10 5\nwait 400\n";
    s << "aim id " << ID_COLOR_PICK << "\nshot foreground-after\n";
    // Two texts typed with the text tool (the second typed last is listed second).
    s << "aim view\nmouse click 300 300\nshot canvas-untyped\ntap 84\nwait 200\nmouse click 60 200\ntype Hello\nwait 300\n";
    s << "tap 27\nwait 200\nmouse click 300 300\nshot canvas-typed\ntap 84\nwait 200\nmouse click 200 300\n";
    s << "type World\nwait 300\ntap 27\nwait 300\ndump state\n";
    // The first layer's row dragged below the second.
    s << "aim bar " << ID_VIEW_HIERARCHY << "\nshot layers-before\n";
    s << "mouse move 60 " << kRow0 << "\nmouse down 60 " << kRow0 << "\n";
    for (int y = kRow0 + 10; y <= kRow0 + kRowHeight + 10; y += 10) s << "mouse move 60 " << y << "\n";
    s << "mouse up 60 " << kRow0 + kRowHeight + 10 << "\nwait 300\naim view\nmouse move 600 10\nwait 200\n";
    s << "aim bar " << ID_VIEW_HIERARCHY << "\nshot layers-after\ndump state\n";
    // The background layer clicked in its row, then Hue/Saturation in the filter panel; its
    // hue slider dragged to the right.
    // The row's upper part: the panel may show only part of its third row.
    s << "mouse click 60 " << kRow0 + 2 * kRowHeight - 10 << "\nwait 300\n";
    s << "post " << ID_FILTER_COLOR_ADJUST << "\npump\nwait 1500\naim view\nshot filter-before\n";
    s << "aim bar " << ID_VIEW_TOOL_ATTR << "\nmouse move " << kHueX << " " << kHueY << "\nmouse down " << kHueX << " "
      << kHueY << "\n";
    for (int x = kHueX + 4; x <= kHueX + 20; x += 4) s << "mouse move " << x << " " << kHueY << "\n";
    s << "mouse up " << kHueX + 20 << " " << kHueY << "\nwait 1500\naim view\nshot filter-after\ndump state\n";
    // The browser on the folder.
    s << "post " << ID_WINDOW_BROWSE << "\nidle\naim main\nshot browse-before\n";
    s << "listfocus " << std::string(red.begin(), red.end()) << "\nidle\nwait 2000\naim main\nshot browse-after\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(PanelRoads, AClickedSwatchBecomesTheDialogsColourAndOkTheForegroundColour) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot swatches = LoadShot(*log, "swatches"), before = LoadShot(*log, "colour-before"),
              after = LoadShot(*log, "colour-after"), foregroundBefore = LoadShot(*log, "foreground-before"),
              foregroundAfter = LoadShot(*log, "foreground-after");
  ASSERT_TRUE(swatches.loaded && before.loaded && after.loaded && foregroundBefore.loaded && foregroundAfter.loaded);
  // The swatch page shows its colours, not a white page.
  EXPECT_GT(DistinctColours(swatches, Whole(swatches)), 60);
  const std::uint32_t swatch = swatches.At(kSwatchX, kSwatchY);
  ASSERT_FALSE(ScreenCheck::Near(swatch, 0x000000, 8)) << "the swatch clicked is the black the dialog starts with";
  EXPECT_FALSE(ScreenCheck::CentreIs(before, Whole(before), swatch));
  EXPECT_TRUE(ScreenCheck::CentreIs(after, Whole(after), swatch));
  // OK makes it the foreground colour; the palette's box shows it.
  EXPECT_FALSE(ScreenCheck::CentreIs(foregroundBefore, Whole(foregroundBefore), swatch));
  EXPECT_TRUE(ScreenCheck::CentreIs(foregroundAfter, Whole(foregroundAfter), swatch));
}

TEST_F(PanelRoads, TextTypedWithTheTextToolShowsOnTheCanvas) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "canvas-untyped"), after = LoadShot(*log, "canvas-typed");
  ASSERT_TRUE(before.loaded && after.loaded);
  // "Hello" at (60,200) in the swatch's colour, well inside the canvas however wide the
  // view is; the rest of the canvas as it was.
  EXPECT_GT(ScreenCheck::CountChanged(before, after, cArea{50, 180, 200, 260}), 60);
  EXPECT_EQ(ScreenCheck::CountChanged(before, after, cArea{350, 350, 500, 450}), 0);
}

TEST_F(PanelRoads, ALayerDraggedBelowTheNextChangesTheOrderOnTheScreenAndInTheDocument) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "layers-before"), after = LoadShot(*log, "layers-after");
  ASSERT_TRUE(before.loaded && after.loaded);
  // The two text layers' thumbnails differ ("Hello" near the top, "World" in the middle),
  // and after the drag they stand the other way round; the background stays last.
  ASSERT_FALSE(SameArea(before, Thumbnail(0), before, Thumbnail(1))) << "the two rows cannot be told apart";
  EXPECT_TRUE(SameArea(after, Thumbnail(0), before, Thumbnail(1)));
  EXPECT_TRUE(SameArea(after, Thumbnail(1), before, Thumbnail(0)));
  EXPECT_TRUE(SameArea(after, Thumbnail(2), before, Thumbnail(2)));
  // The document took one more step, and the dragged layer (selected by the press)
  // stands one place lower.
  const std::string history = LineOfDump(*log, 1, "history 0 ");
  EXPECT_EQ(NumberAfter(history, "undo"), NumberAfter(LineOfDump(*log, 0, "history 0 "), "undo") + 1) << history;
  EXPECT_EQ(LineOfDump(*log, 1, "selection 0 "), "selection 0 1 region 0 0,0 0x0 quick-mask 0");
  EXPECT_NE(LineOfDump(*log, 1, "placement 0 "), LineOfDump(*log, 0, "placement 0 "));
}

TEST_F(PanelRoads, TheFilterPanelsHueSliderTurnsThePreviewOnTheCanvasWithoutAStep) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "filter-before"), after = LoadShot(*log, "filter-after");
  ASSERT_TRUE(before.loaded && after.loaded);
  // The photo's blue in the middle of the canvas is turned; the document is unchanged
  // until OK.
  // Below the middle, clear of the two texts typed at 200 and 300 pixels down.
  const int y = before.Height() / 2 + 80;
  const cArea middle{before.Width() / 2 - 40, y - 40, before.Width() / 2 + 40, y + 40};
  EXPECT_TRUE(ScreenCheck::CentreIs(before, middle, 0x4080C0));
  EXPECT_GT(ScreenCheck::CountChanged(before, after, middle), 6000);
  EXPECT_EQ(NumberAfter(LineOfDump(*log, 2, "history 0 "), "undo"),
            NumberAfter(LineOfDump(*log, 1, "history 0 "), "undo"));
}

TEST_F(PanelRoads, TheBrowserShowsTheFoldersPicturesAsThumbnails) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "browse-before"), after = LoadShot(*log, "browse-after");
  ASSERT_TRUE(before.loaded && after.loaded);
  // Each picture's thumbnail (about 96 x 72 of its colour) is drawn.
  for (const std::uint32_t colour : {0xFF0000u, 0x00FF00u, 0x0000FFu}) {
    EXPECT_GT(CountExactly(after, Whole(after), colour), 3000) << std::hex << colour;
    EXPECT_LT(CountExactly(before, Whole(before), colour), 1000) << std::hex << colour;
  }
}

}  // namespace
