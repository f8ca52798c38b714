// Tool roads a user takes through the real program with real pointer and key input:
// the font size box and a picked text, Ctrl+A while typing, with the brush and with
// the browse tool, the lasso's shape on its buttons, and Space held over a drag with
// the crop tool. One program run does every step; each test reads its part of the
// log and of the screenshots (kept in the build folder's road-shots\).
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

using TestProgram::LineOfDump;
using TestProgram::WhereBlock;

// Pixels of the area drawn in near-black: the glyphs of a black text on the blue photo
// (the dark grey around the canvas is lighter).
int DarkPixels(const cShot& shot, cArea a) {
  int count = 0;
  for (int y = a.top; y < a.bottom && y < shot.Height(); ++y)
    for (int x = a.left; x < a.right && x < shot.Width(); ++x) {
      const std::uint32_t c = shot.At(x, y);
      count += ((c >> 16) & 0xFF) < 30 && ((c >> 8) & 0xFF) < 30 && (c & 0xFF) < 30 ? 1 : 0;
    }
  return count;
}

// "view zoom-permille Z origin X Y ...": X.
int OriginX(const std::string& line) {
  const std::size_t at = line.find(" origin ");
  return at == std::string::npos ? -99999 : std::atoi(line.c_str() + at + 8);
}

class ToolRoads : public TestProgram::OneRunSuite<ToolRoads> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    s << "idle\npump\naim view\nmouse click 300 300\n";
    // A text typed low on the canvas, then picked with the select tool.
    s << "tap 84\nwait 200\nmouse click 40 440\ntype Hello\nwait 300\n";
    s << "post " << ID_TOOL_SELECT << "\nwait 300\naim view\nshot font-20\n";
    // 120 typed into the size box over what it shows.
    s << "aim id " << IDC_FONT_HEIGHT << "\nmouse click 20 9\ntap 35\ntap 36 shift\ntype 120\nwait 300\ntexts\n";
    s << "aim view\nshot font-typed\n";
    // The text tool with the text picked but not clicked into; 200 chosen from the list
    // (row 22 of 26, 17 pixels a row below the box).
    s << "post " << ID_TOOL_TEXT << "\nwait 300\naim id " << IDC_FONT_HEIGHT << "\nmouse click -6 9\nwait 500\n";
    s << "mouse click 20 385\nwait 500\naim view\nshot font-chosen\ndump state\n";
    // A second text typed, Ctrl+A, then Z typed over what it selected.
    s << "aim view\nmouse click 300 150\ntype abc\nwait 300\nshot typed-abc\n";
    s << "tap 65 ctrl\nwait 300\ntype Z\nwait 300\nshot typed-z\ndump state\n";
    // Ctrl+A with the brush, then with the browse tool.
    s << "tap 27\nwait 200\ntap 66\nwait 200\ntap 65 ctrl\nwait 300\ndump state\ntap 68 ctrl\nwait 200\n";
    s << "tap 79\nwait 300\naim view\nmouse click 500 130\ntap 65 ctrl\nwait 300\ndump state\ntap 68 ctrl\nwait 200\n";
    // L: the lasso as it comes back, then the free lasso dragged round a loop.
    s << "aim view\nmouse click 500 130\ntap 76\nwait 400\nwhere\n";
    s << "aim button " << ID_TOOL_REGION_FREE << "\nmouse click 8 8\nwait 300\naim view\n";
    s << "mouse move 100 120\nmouse down 100 120\nmouse move 200 120\nmouse move 250 170\nmouse move 200 250\n";
    s << "mouse move 100 250\nmouse move 80 170\nmouse up 90 130\nwait 300\nshot lasso-free\ndump state\n";
    // Zoomed in, the crop tool, Space held over a drag.
    s << "tap 68 ctrl\nwait 200\nwheel 120\nwheel 120\nwait 300\ntap 67\nwait 300\ndump state\n";
    s << "aim view\nmouse move 200 200\nhold 32 down\nmouse down 200 200\nmouse move 150 150\nmouse move 100 100\n";
    s << "mouse up 100 100\nhold 32 up\nwait 300\ndump state\n";
    // The Tool Options splitter dragged far over the panels on the right.
    // The splitter lies just right of the panel (229 pixels wide), wherever the edit tool
    // bar's columns put it.
    s << "aim bar " << ID_VIEW_TOOL_ATTR << "\nmouse move 231 196\nmouse down 231 196\nmouse move 515 196\n";
    s << "mouse move 915 196\nmouse up 915 196\nwait 300\nwhere\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(ToolRoads, TheSizeBoxTakesWhatIsTypedAndAPickedTextTakesTheChosenSize) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot base = LoadShot(*log, "font-20"), typed = LoadShot(*log, "font-typed"),
              chosen = LoadShot(*log, "font-chosen");
  ASSERT_TRUE(base.loaded && typed.loaded && chosen.loaded);
  // The box shows what was typed.
  bool shown = false;
  for (const std::string& line : *log)
    shown = shown || (ScreenCheck::StartsWith(line, "w ComboBox ") && line.find("\"120\"") != std::string::npos);
  EXPECT_TRUE(shown) << "no combo box shows \"120\"";
  // 20 pt, 120 pt, 200 pt: the glyphs grow with the size (the small text's count holds
  // the selection handles' dark edges too).
  const int at20 = DarkPixels(base, ScreenCheck::Whole(base)), at120 = DarkPixels(typed, ScreenCheck::Whole(typed)),
            at200 = DarkPixels(chosen, ScreenCheck::Whole(chosen));
  EXPECT_GT(at20, 50);
  EXPECT_GT(at120, at20 * 3) << at20 << " dark pixels at 20 pt";
  EXPECT_GT(at200 * 10, at120 * 15) << at120 << " dark pixels at 120 pt";
}

TEST_F(ToolRoads, CtrlAWhileTypingSelectsTheTextsCharacters) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "typed-abc"), after = LoadShot(*log, "typed-z");
  ASSERT_TRUE(before.loaded && after.loaded);
  // Z typed over the selected "abc" leaves one letter where three were.
  const cArea text{290, 90, 420, 200};
  const int abc = DarkPixels(before, text), z = DarkPixels(after, text);
  EXPECT_GT(abc, 40);
  EXPECT_LT(z, abc) << "Z was added to \"abc\" instead of replacing it";
  EXPECT_GT(z, 5);
}

TEST_F(ToolRoads, CtrlASelectsTheCanvasWithTheBrushAndTheBrowseTool) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  EXPECT_EQ(LineOfDump(*log, 2, "current-tool "), "current-tool " + std::to_string(ID_TOOL_BRUSH) + " bound 1 tools-view-active 1");
  EXPECT_EQ(LineOfDump(*log, 2, "region "), "region 0 0 640 480 empty 0");
  EXPECT_EQ(LineOfDump(*log, 3, "region "), "region 0 0 640 480 empty 0");
}

TEST_F(ToolRoads, TheLassoShowsItsShapeAndTheFreeLassoSelectsWhatIsDragged) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  // After L the polygon lasso is drawn checked on the tool bar and on the region page.
  int checked = 0;
  const std::string polygon = "button " + std::to_string(ID_TOOL_REGION_POLYGON) + " ";
  for (const std::string& line : WhereBlock(*log, 0))
    if (ScreenCheck::StartsWith(line, polygon)) {
      const int bits = std::atoi(line.c_str() + line.find_last_of(' ') + 1);
      checked += (bits & 2) ? 1 : 0;
    }
  EXPECT_EQ(checked, 2);
  // The free lasso dragged round a loop leaves a region about the loop's size.
  const std::string region = LineOfDump(*log, 4, "region ");
  std::istringstream words(region);
  std::string head;
  int left = 0, top = 0, width = 0, height = 0;
  words >> head >> left >> top >> width >> height;
  EXPECT_GT(width, 100) << region;
  EXPECT_GT(height, 100) << region;
  EXPECT_NE(region.find("empty 0"), std::string::npos) << region;
  const cShot shot = LoadShot(*log, "lasso-free");
  EXPECT_TRUE(ScreenCheck::HoldsInk(shot, cArea{70, 110, 260, 260}, 100)) << "no outline drawn";
}

TEST_F(ToolRoads, SpaceHeldOverADragPansWithTheCropTool) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  EXPECT_EQ(LineOfDump(*log, 5, "current-tool "), "current-tool " + std::to_string(ID_TOOL_CROP) + " bound 1 tools-view-active 1");
  const int before = OriginX(LineOfDump(*log, 5, "view ")), after = OriginX(LineOfDump(*log, 6, "view "));
  EXPECT_GT(after, before + 40) << LineOfDump(*log, 6, "view ");
  EXPECT_EQ(LineOfDump(*log, 6, "crop "), "crop 0 0 0 0") << "a crop box was drawn";
}

// "bar <id> l t r b" or "view l t r b" of a where report: {l, t, r, b}, all 0 when missing.
// The last such line: the report's own lines follow the state dumps before it.
cArea Placed(const std::vector<std::string>& block, const std::string& head) {
  cArea a{};
  for (const std::string& line : block)
    if (ScreenCheck::StartsWith(line, head)) {
      std::istringstream words(line.substr(head.size()));
      a = cArea{};
      words >> a.left >> a.top >> a.right >> a.bottom;
    }
  return a;
}

TEST_F(ToolRoads, ASplitterDragLeavesTheOtherPanesTheirRoom) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const std::vector<std::string> before = WhereBlock(*log, 0), after = WhereBlock(*log, 1);
  const std::string options = "bar " + std::to_string(ID_VIEW_TOOL_ATTR) + " ",
                    thumbnail = "bar " + std::to_string(ID_VIEW_THUMBNAIL) + " ";
  const cArea optionsBefore = Placed(before, options), optionsAfter = Placed(after, options);
  const cArea right = Placed(before, thumbnail), rightAfter = Placed(after, thumbnail), view = Placed(after, "view ");
  const cArea status = Placed(after, "bar " + std::to_string(ID_VIEW_STATUS_BAR) + " ");
  // The panel grew, the panels on the right kept their width, and the editing view
  // keeps a strip between them (the view window may reach on under the panels).
  EXPECT_GT(optionsAfter.right, optionsBefore.right + 100);
  EXPECT_GT(right.right - right.left, 150);
  EXPECT_EQ(rightAfter.right - rightAfter.left, right.right - right.left);
  EXPECT_GE(rightAfter.left - optionsAfter.right, 20);
  EXPECT_GE(view.left, optionsAfter.right);
  EXPECT_LT(view.left, rightAfter.left);
  EXPECT_LE(optionsAfter.right, status.right);
}

}  // namespace
