// Editing roads a user takes through the real program with real pointer and key input:
// a zoom typed into the zoom box, a selection dragged with the select tool, and Escape
// out of the text tool. One program run does every step; each test reads its part of
// the state dumps.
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

using TestProgram::LineOfDump;
using TestProgram::NumberAfter;

// The zoom box's text in the n-th "texts" report: the first combo box 80 pixels wide
// ("w ComboBox l t w h "<text>"").
std::string ZoomBoxText(const std::vector<std::string>& log, int n) {
  int report = -1;
  for (const std::string& line : log) {
    if (line == "texts") ++report;
    if (report != n || !ScreenCheck::StartsWith(line, "w ComboBox ")) continue;
    std::istringstream words(line.substr(11));
    int left = 0, top = 0, width = 0;
    words >> left >> top >> width;
    const std::size_t open = line.find('"');
    if (width == 80 && open != std::string::npos) return line.substr(open + 1, line.size() - open - 2);
  }
  return "\x01 none";
}

// The word after the word in the line; empty when the word is missing.
std::string WordAfter(const std::string& line, const std::string& word) {
  std::istringstream words(line);
  std::string w;
  while (words >> w)
    if (w == word && words >> w) return w;
  return {};
}

std::string Tool(int id) { return "current-tool " + std::to_string(id) + " "; }

class EditOpsRoads : public TestProgram::OneRunSuite<EditOpsRoads> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    // Larger than the view, so that it opens fitted below 100 %; a JPEG opens as the
    // background, which the select tool does not move.
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.jpg", 2400, 1800);
    std::ostringstream s;
    s << "idle\npump\nwait 300\ndump state\n";
    // 310 typed into the zoom box after the mouse pressed into its text and swept over
    // part of it, then Return; then 50% typed after a click into it (the view has the
    // keys again after Return).
    s << "aim id " << ID_VIEW_ZOOM_RATE << "\nmouse move 58 9\nmouse down 58 9\nmouse move 50 9\nmouse move 44 9\nmouse up 44 9\n";
    s << "wait 200\ntype 310\nwait 200\ntexts\n";
    s << "tap 13\nwait 500\ndump state\ntexts\n";
    s << "aim id " << ID_VIEW_ZOOM_RATE << "\nmouse click 30 9\nwait 200\ntype 50%\ntap 13\nwait 500\ndump state\n";
    // A rubber band dragged with the select tool over the photo.
    s << "aim view\nmouse click 300 300\ntap 83\nwait 300\n";
    s << "mouse move 100 100\nmouse down 100 100\nmouse move 150 150\nmouse move 250 200\nmouse up 250 200\nwait 300\n";
    s << "dump state\n";
    // A rectangle dragged with the Rectangular Select tool, then undone and redone.
    s << "post " << ID_TOOL_REGION_RECT << "\nwait 300\naim view\n";
    s << "mouse move 100 100\nmouse down 100 100\nmouse move 150 150\nmouse move 250 200\nmouse up 250 200\nwait 300\n";
    s << "dump state\ntap 90 ctrl\nwait 300\ndump state\ntap 89 ctrl\nwait 300\ndump state\n";
    // The text tool: a text typed, Escape, then the brush's letter.
    s << "tap 84\nwait 300\nmouse click 200 300\ntype ab\nwait 300\ntap 27\nwait 300\ndump state\n";
    s << "tap 66\nwait 300\ndump state\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

// Pressing into the zoom box's text left the caret or a part of the text selected there,
// so "310" typed made "60.310%", and Return did nothing.
TEST_F(EditOpsRoads, AZoomTypedIntoTheBoxReplacesItsTextAndReturnAppliesIt) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const std::string opened = LineOfDump(*log, 0, "view ");
  ASSERT_FALSE(opened.empty());
  EXPECT_LT(NumberAfter(opened, "zoom-permille"), 1000) << opened;
  EXPECT_EQ(ZoomBoxText(*log, 0), "310") << "what was typed did not replace the text";
  EXPECT_EQ(NumberAfter(LineOfDump(*log, 1, "view "), "zoom-permille"), 3100) << LineOfDump(*log, 1, "view ");
  EXPECT_EQ(ZoomBoxText(*log, 1), "310%");
  EXPECT_EQ(NumberAfter(LineOfDump(*log, 2, "view "), "zoom-permille"), 500) << LineOfDump(*log, 2, "view ");
}

// The select tool's rubber band over a photo whose background it cannot move changes
// nothing; a region dragged with the Rectangular Select tool is a history step, undone
// and redone, that never touches the picture's pixels.
TEST_F(EditOpsRoads, ASelectionLeavesThePicturesPixels) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  EXPECT_EQ(NumberAfter(LineOfDump(*log, 0, "document 0 "), "modified"), 0);
  EXPECT_EQ(LineOfDump(*log, 3, "current-tool ").rfind(Tool(ID_TOOL_SELECT), 0), 0u) << LineOfDump(*log, 3, "current-tool ");
  EXPECT_EQ(NumberAfter(LineOfDump(*log, 3, "document 0 "), "modified"), 0) << LineOfDump(*log, 3, "document 0 ");
  EXPECT_EQ(LineOfDump(*log, 3, "history 0 "), "history 0 undo 0 redo 0");
  const struct {
    int dump;
    const char* history;
    int region;
  } steps[] = {{4, "history 0 undo 1 redo 0 | Rectangular Region Select", 1},
               {5, "history 0 undo 0 redo 1 > Rectangular Region Select", 0},
               {6, "history 0 undo 1 redo 0 | Rectangular Region Select", 1}};
  for (const auto& step : steps) {
    const std::string document = LineOfDump(*log, step.dump, "document 0 ");
    EXPECT_EQ(LineOfDump(*log, step.dump, "history 0 "), step.history) << step.dump;
    EXPECT_EQ(NumberAfter(LineOfDump(*log, step.dump, "selection 0 "), "region"), step.region) << step.dump;
    EXPECT_EQ(WordAfter(document, "hash"), WordAfter(LineOfDump(*log, 0, "document 0 "), "hash")) << step.dump;
  }
}

// Escape ends the text edit by making the select tool current, as the tool bar then
// shows; the keys after it are that tool's (a letter picks its tool, as with every tool
// but a text being edited) and never reach the text.
TEST_F(EditOpsRoads, EscapeLeavesTheTextToolForTheSelectTool) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  // A text is content: it marks the photo modified.
  const std::string typed = LineOfDump(*log, 7, "document 0 ");
  EXPECT_EQ(NumberAfter(typed, "modified"), 1) << typed;
  EXPECT_EQ(LineOfDump(*log, 7, "current-tool ").rfind(Tool(ID_TOOL_SELECT), 0), 0u) << LineOfDump(*log, 7, "current-tool ");
  EXPECT_EQ(LineOfDump(*log, 8, "current-tool ").rfind(Tool(ID_TOOL_BRUSH), 0), 0u) << LineOfDump(*log, 8, "current-tool ");
  EXPECT_EQ(LineOfDump(*log, 8, "document 0 "), typed);
  EXPECT_EQ(LineOfDump(*log, 8, "history 0 "), LineOfDump(*log, 7, "history 0 "));
}

// A group picked with the select tool opens its own "Group" tab, which showed no page at
// all. It shows the size the group covers, as the Image and Background tabs show theirs.
TEST(GroupTabRoad, AGroupsTabShowsTheSizeItCovers) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 640, 480);
  std::ostringstream s;
  s << "idle\npump\nwait 300\npost " << ID_OBJECT_IMAGE_NEW << "\nidle\npost " << ID_OBJECT_GROUP << "\nidle\npump\n";
  s << "aim view\nmouse move 600 10\ntap 83\nwait 500\ndump state\ntexts\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, s.str(), photo);
  ASSERT_FALSE(log.empty()) << "the program did not get through its script";
  std::vector<std::string> block;
  bool in = false;
  for (const std::string& line : log) {
    if (line == "texts") in = true;
    else if (in) block.push_back(line);
  }
  // The Tool Options bar and the edit boxes inside it.
  RECT bar{};
  for (const std::string& line : block)
    if (ScreenCheck::StartsWith(line, "w ControlBar ") && line.find("\"Tool Options\"") != std::string::npos) {
      std::istringstream words(line.substr(13));
      int width = 0, height = 0;
      words >> bar.left >> bar.top >> width >> height;
      bar.right = bar.left + width;
      bar.bottom = bar.top + height;
    }
  ASSERT_GT(bar.right, bar.left) << "no Tool Options bar";
  bool imagePage = false;
  std::vector<std::string> edits;
  for (const std::string& line : block) {
    imagePage = imagePage || line.find("\"Image\"") != std::string::npos;
    if (!ScreenCheck::StartsWith(line, "w Edit ")) continue;
    std::istringstream words(line.substr(7));
    int x = 0, y = 0;
    words >> x >> y;
    const std::size_t open = line.find('"');
    if (x >= bar.left && x < bar.right && y >= bar.top && y < bar.bottom && open != std::string::npos)
      edits.push_back(line.substr(open + 1, line.size() - open - 2));
  }
  EXPECT_EQ(LineOfDump(log, 0, "current-tool ").rfind(Tool(ID_TOOL_SELECT), 0), 0u) << LineOfDump(log, 0, "current-tool ");
  // The group, above the background, is the one object picked.
  EXPECT_EQ(LineOfDump(log, 0, "selection 0 ").rfind("selection 0 1 region", 0), 0u) << LineOfDump(log, 0, "selection 0 ");
  EXPECT_TRUE(imagePage) << "no page on the Group tab";
  // The new layer covers the canvas, and so does the group of it.
  EXPECT_EQ(edits, (std::vector<std::string>{"640", "480"}));
}

}  // namespace
