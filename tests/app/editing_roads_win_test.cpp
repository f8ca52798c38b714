// Editing roads a user takes through the real program: layers moved in the Hierarchy bar
// with the mouse, checked on the screen and in the document the program dumps.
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

// The line of document 0 that starts with the head, in the n-th state dump (0 = first).
std::string LineOfDump(const std::vector<std::string>& log, int n, const std::string& head) {
  int dump = -1;
  for (const std::string& line : log) {
    if (line == "state") ++dump;
    if (dump == n && ScreenCheck::StartsWith(line, head)) return line;
  }
  return {};
}

int UndoCount(const std::string& history) {
  const std::size_t at = history.find(" undo ");
  return at == std::string::npos ? -1 : std::atoi(history.c_str() + at + 6);
}

bool SameArea(const cShot& a, cArea in, const cShot& b, cArea at) {
  for (int y = 0; y < in.bottom - in.top; ++y)
    for (int x = 0; x < in.right - in.left; ++x)
      if (a.At(in.left + x, in.top + y) != b.At(at.left + x, at.top + y)) return false;
  return true;
}

// The Hierarchy bar's rows (bar client coordinates): a row is 36 pixels high, the first
// layer's thumbnail at (22, 80) 30 x 30; the document's own row lies just above it.
constexpr int kRow0 = 94, kRowHeight = 36;
cArea Thumbnail(int row) { return cArea{22, 80 + row * kRowHeight, 52, 110 + row * kRowHeight}; }

// ---- a blue photo with two texts typed on it: "Hello" (lower) and "World" (on top)

class LayerOrderRoads : public TestProgram::OneRunSuite<LayerOrderRoads> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    s << "idle\npump\nwait 300\n";
    s << "aim view\nmouse click 300 300\ntap 84\nwait 200\nmouse click 60 200\ntype Hello\nwait 300\n";
    s << "tap 27\nwait 200\nmouse click 300 300\ntap 84\nwait 200\nmouse click 200 300\n";
    s << "type World\nwait 300\ntap 27\nwait 300\n";
    // The lower text's row dragged up to the top of the list: let go over the upper third
    // of the first row, where the list's top marker shows.
    const int from = kRow0 + kRowHeight, to = kRow0 - 12;
    s << "aim bar " << ID_VIEW_HIERARCHY << "\nshot layers-before\n";
    s << "mouse move 60 " << from << "\nmouse down 60 " << from << "\ndump state\n";
    for (int y = from - 6; y >= to; y -= 6) s << "mouse move 60 " << y << "\n";
    s << "mouse move 60 " << to << "\nmouse up 60 " << to << "\nwait 300\naim view\nmouse move 600 10\nwait 200\n";
    s << "aim bar " << ID_VIEW_HIERARCHY << "\nshot layers-after\ndump state\n";
    // The context menus of a layer's row and of the document's row above the layers.
    s << "mouse rclick 60 " << kRow0 << "\nwait 300\nmouse rclick 60 " << kRow0 - 26 << "\nwait 300\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(LayerOrderRoads, ALayerDraggedAboveTheFirstRowGoesToTheTop) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "layers-before"), after = LoadShot(*log, "layers-after");
  ASSERT_TRUE(before.loaded && after.loaded);
  // "World" stands on top (row 0) and "Hello" under it (row 1); after the drag they stand
  // the other way round, the background still last.
  ASSERT_FALSE(SameArea(before, Thumbnail(0), before, Thumbnail(1))) << "the two rows cannot be told apart";
  EXPECT_TRUE(SameArea(after, Thumbnail(0), before, Thumbnail(1)));
  EXPECT_TRUE(SameArea(after, Thumbnail(1), before, Thumbnail(0)));
  EXPECT_TRUE(SameArea(after, Thumbnail(2), before, Thumbnail(2)));
  // In the document: the pressed layer went from place 1 (over the background) to the
  // top, place 2, in one step named as a stacking change.
  EXPECT_EQ(LineOfDump(*log, 0, "selection 0 "), "selection 0 1 region 0 0,0 0x0 quick-mask 0");
  EXPECT_EQ(LineOfDump(*log, 1, "selection 0 "), "selection 0 2 region 0 0,0 0x0 quick-mask 0");
  const std::string history = LineOfDump(*log, 1, "history 0 ");
  EXPECT_EQ(UndoCount(history), UndoCount(LineOfDump(*log, 0, "history 0 ")) + 1) << history;
  EXPECT_NE(history.find("| Z Order"), std::string::npos) << history;
}

// The context menus' items read as the menu bar's do: the language's texts with their
// shortcuts, never the commands' symbolic names.
TEST_F(LayerOrderRoads, TheLayerListsContextMenusShowTheirItemsTexts) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const std::vector<std::string> menus = ScreenCheck::LinesStarting(*log, "mouse: menu texts ");
  ASSERT_EQ(menus.size(), 2u) << "a right click on a row and on the document row each opened a menu";
  struct {
    const char* what;
    std::vector<const char*> items;
  } const expected[] = {
      {"a layer's row",
       {"|New &Group\tCtrl+Alt+N|", "|&Duplicate\tCtrl+Shift+D|", "|&Merge\tCtrl+E|", "|Layer &Mask|"}},
      {"the document's row", {"|&Resize...\tCtrl+Alt+R|", "|&Canvas Size...\tCtrl+Alt+C|", "|Remove &EXIF|"}},
  };
  for (std::size_t m = 0; m < 2; ++m) {
    SCOPED_TRACE(expected[m].what);
    const std::string& texts = menus[m];
    for (const char* item : expected[m].items) EXPECT_NE(texts.find(item), std::string::npos) << item << " in " << texts;
    EXPECT_EQ(texts.find("|ID"), std::string::npos) << texts;
  }
}

}  // namespace

namespace {

// ---- the Action List shown beside the default bars in the program's first window

class ActionListRoads : public TestProgram::OneRunSuite<ActionListRoads> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    s << "idle\npump\nwait 300\n";
    // View > Bars > Actions, then two strokes of the brush: three steps to list.
    s << "post " << ID_VIEW_ACTION << "\npump\nidle\nwait 300\naim view\nmouse click 20 20\ntap 66\nwait 200\n";
    for (int y : {100, 200}) {
      s << "mouse move 100 " << y << "\nmouse down 100 " << y << "\n";
      for (int x = 120; x <= 300; x += 20) s << "mouse move " << x << " " << y << "\n";
      s << "mouse up 300 " << y << "\nwait 300\n";
    }
    s << "aim bar " << ID_VIEW_ACTION << "\nshot actions\ndump state\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(ActionListRoads, TheActionListShownInTheFirstWindowShowsItsRows) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot actions = LoadShot(*log, "actions");
  ASSERT_TRUE(actions.loaded);
  EXPECT_GE(UndoCount(LineOfDump(*log, 0, "history 0 ")), 2);
  // Under its caption (about 20 pixels) the bar keeps room for a few rows of the list,
  // and their texts are drawn there.
  EXPECT_GE(actions.Height(), 20 + 3 * 16) << "the bar is " << actions.Height() << " pixels high";
  EXPECT_TRUE(ScreenCheck::HoldsInk(actions, cArea{0, 20, actions.Width(), actions.Height()}, 30));
}

}  // namespace

namespace {

// ---- a PNG whose copy lost its second half, dropped on the program

class DamagedFileRoads : public TestProgram::OneRunSuite<DamagedFileRoads> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::string bytes = cScratchFolder::ReadBytes(photo);
    bytes.resize(bytes.size() / 2);
    folder->Write("cut.png", bytes);
    const std::u16string cut = TestProgram::Windows(folder->File("cut.png"));
    std::ostringstream s;
    s << "idle\npump\nwait 300\ncancel\ndrop " << Utf16ToUtf8(cut) << "\npump\nidle\ndump state\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(DamagedFileRoads, APictureCutShortIsReportedSoAndNothingIsLost) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  // One message, naming the file and what is wrong with it: not an unknown format.
  const std::vector<std::string> messages = ScreenCheck::LinesStarting(*log, "window ");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("cut.png"), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("The file is damaged or cut short."), std::string::npos) << messages[0];
  // The photo open before stays, the only document.
  EXPECT_EQ(ScreenCheck::LinesStarting(*log, "documents ").front(), "documents 1");
  EXPECT_NE(LineOfDump(*log, 0, "document 0 ").find("photo.png size 640 480"), std::string::npos);
}

}  // namespace
