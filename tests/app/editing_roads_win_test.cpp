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
using ScreenCheck::DistinctColours;
using ScreenCheck::LoadShot;
using ScreenCheck::SameArea;

using TestProgram::LineOfDump;
using TestProgram::NumberAfter;

// The Hierarchy bar's rows (bar client coordinates): a row is 36 pixels high, the first
// layer's thumbnail at (22, 80) 30 x 30; the document's own row lies just above it.
constexpr int kRow0 = 99, kRowHeight = 36;
cArea Thumbnail(int row) { return cArea{22, 85 + row * kRowHeight, 52, 115 + row * kRowHeight}; }
// Where the pointer stands for the shot in the middle of a drag: the middle third of the
// first row, which the drag's 6-pixel steps up from the second row pass through.
constexpr int kDragShotY = kRow0;
static_assert(kRowHeight % 6 == 0);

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
    // On the way, over the middle of the first row ("World", a text): its floating row.
    for (int y = from - 6; y >= to; y -= 6) {
      s << "mouse move 60 " << y << "\n";
      if (y == kDragShotY) s << "wait 100\nshot layers-dragging\n";
    }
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
  EXPECT_EQ(NumberAfter(history, "undo"), NumberAfter(LineOfDump(*log, 0, "history 0 "), "undo") + 1) << history;
  EXPECT_NE(history.find("| Z Order"), std::string::npos) << history;
}

// The floating row that follows the pointer over another layer's row shows that layer's
// picture, shrunk into a square on a checkerboard: not an empty box.
TEST_F(LayerOrderRoads, TheFloatingRowOfADragShowsALayersPicture) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot dragging = LoadShot(*log, "layers-dragging");
  ASSERT_TRUE(dragging.loaded);
  // The floating row's square is framed in (51, 51, 153) and its top left at 2, 2 in the
  // row, which stands 18 pixels above the pointer; the frame's column is found in that band.
  // The row is 60 % opaque: the frame shows as a grey-blue over the rows under it.
  const int top = kDragShotY - 18 + 2;
  auto frameBlue = [](std::uint32_t c) {
    const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
    return std::abs(r - g) <= 12 && b - r >= 40 && r <= 160;
  };
  int left = -1;
  for (int x = 0; x + 32 <= dragging.Width() && left < 0; ++x)
    if (frameBlue(dragging.At(x, top)) && frameBlue(dragging.At(x, top + 31)) && frameBlue(dragging.At(x + 31, top + 16)))
      left = x;
  ASSERT_GE(left, 0) << "no framed square in the floating row";
  // Inside the frame: the checkerboard's two colours and the text's dark letters, not
  // one flat colour.
  const cArea inside{left + 1, top + 1, left + 31, top + 31};
  EXPECT_GE(DistinctColours(dragging, inside), 3);
  EXPECT_GT(ScreenCheck::CountUnlike(dragging, inside, ScreenCheck::Dominant(dragging, inside), 24), 100);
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
       {"|Ne&w Group\tCtrl+Alt+N|", "|Du&plicate\tCtrl+Shift+D|", "|&Merge\tCtrl+E|", "|La&yer Mask|"}},
      {"the document's row", {"|Res&ize...\tCtrl+Alt+R|", "|Canvas &Size...\tCtrl+Alt+C|", "|Remove &EXIF|"}},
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
  EXPECT_GE(NumberAfter(LineOfDump(*log, 0, "history 0 "), "undo"), 2);
  // Under its caption (about 20 pixels) the bar keeps room for a few rows of the list,
  // and their texts are drawn there.
  EXPECT_GE(actions.Height(), 20 + 3 * 16) << "the bar is " << actions.Height() << " pixels high";
  EXPECT_TRUE(ScreenCheck::HoldsInk(actions, cArea{0, 20, actions.Width(), actions.Height()}, 30));
}

}  // namespace

namespace {

// ---- a PNG whose copy lost its second half, and an empty PNG and document, dropped on the program

class DamagedFileRoads : public TestProgram::OneRunSuite<DamagedFileRoads> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::string bytes = cScratchFolder::ReadBytes(photo);
    bytes.resize(bytes.size() / 2);
    folder->Write("cut.png", bytes);
    // Files of no bytes, as a copy that never started leaves them: a picture and a document.
    folder->Write("empty.png", "");
    folder->Write("empty.tmv", "");
    std::ostringstream s;
    s << "idle\npump\nwait 300\ncancel\n";
    for (const char* name : {"cut.png", "empty.png", "empty.tmv"})
      s << "drop " << Utf16ToUtf8(TestProgram::Windows(folder->File(name))) << "\npump\nidle\n";
    s << "dump state\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

TEST_F(DamagedFileRoads, APictureCutShortIsReportedSoAndNothingIsLost) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  // One message a file, naming it and what is wrong with it: not an unknown format.
  const std::vector<std::string> messages = ScreenCheck::LinesStarting(*log, "window ");
  ASSERT_EQ(messages.size(), 3u);
  const char* expected[][2] = {{"cut.png", "The file is damaged or cut short."},
                               {"empty.png", "The file is empty (0 bytes)."},
                               {"empty.tmv", "The file is empty (0 bytes)."}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(messages[i].find(expected[i][0]), std::string::npos) << messages[i];
    EXPECT_NE(messages[i].find(expected[i][1]), std::string::npos) << messages[i];
  }
  // The photo open before stays, the only document.
  EXPECT_EQ(ScreenCheck::LinesStarting(*log, "documents ").front(), "documents 1");
  EXPECT_NE(LineOfDump(*log, 0, "document 0 ").find("photo.png size 640 480"), std::string::npos);
}

}  // namespace

namespace {

// ---- a region drawn on the blue photo, taken away, drawn again and resized with the
// transform tool's box

// The region's corners in the view: well inside the photo, which the view fits.
constexpr int kRegionLeft = 100, kRegionTop = 150, kRegionRight = 260, kRegionBottom = 300;
// The right edge's handle is pulled this far to the right.
constexpr int kPull = 80;

class SelectionRoads : public TestProgram::OneRunSuite<SelectionRoads> {
 protected:
  static void SetUpTestSuite() {
    if (!Prepare()) return;
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.png", 640, 480);
    std::ostringstream s;
    const auto drawRegion = [&s] {
      s << "aim view\nmouse move " << kRegionLeft << " " << kRegionTop << "\nmouse down " << kRegionLeft << " "
        << kRegionTop << "\n";
      for (int i = 1; i <= 8; ++i)
        s << "mouse move " << kRegionLeft + (kRegionRight - kRegionLeft) * i / 8 << " "
          << kRegionTop + (kRegionBottom - kRegionTop) * i / 8 << "\n";
      s << "mouse up " << kRegionRight << " " << kRegionBottom << "\nwait 200\n";
    };
    // The pointer read at one canvas point, then left over the status bar, where the
    // view no longer follows it.
    const auto park = [&s] { s << "aim view\nmouse move 120 170\nwait 100\naim main\nmouse move -60 -6\nwait 300\n"; };
    // The right edge's handle pulled to the right.
    const auto pull = [&s] {
      const int middle = (kRegionTop + kRegionBottom) / 2;
      s << "aim view\nmouse move " << kRegionRight << " " << middle << "\nmouse down " << kRegionRight << " " << middle
        << "\n";
      for (int x = kRegionRight + 10; x <= kRegionRight + kPull; x += 10) s << "mouse move " << x << " " << middle << "\n";
      s << "mouse up " << kRegionRight + kPull << " " << middle << "\nwait 300\n";
    };
    s << "idle\npump\nwait 300\npost " << ID_TOOL_REGION_RECT << "\npump\nwait 200\n";
    park();
    s << "aim main\nshot status-none\n";
    drawRegion();
    park();
    s << "aim main\nshot status-region\n";
    // Edit > Deselect, the pointer still away from the view.
    s << "post " << ID_DESELECT << "\npump\nwait 300\naim main\nshot status-deselected\ndump state\n";
    // A region again, then the transform tool's box over it and its right edge pulled.
    drawRegion();
    s << "post " << ID_TOOL_TRANSFORM << "\npump\nwait 300\naim view\nshot box-placed\n";
    pull();
    park();
    s << "aim view\nshot box-resized\ndump state\n";
    // Enter leaves the transform tool; the region copied and pasted as a layer of its
    // own, which the select tool's box frames; its right edge pulled the same way.
    s << "tap 13\nwait 300\npost " << ID_DESELECT << "\npump\nwait 200\n";
    drawRegion();
    s << "tap 67 ctrl\nwait 200\ntap 86 ctrl\nwait 500\naim view\nshot layer-placed\n";
    pull();
    park();
    s << "aim view\nshot layer-resized\ndump state\n";
    *log = TestProgram::RunToFinalShot(*folder, s.str(), photo);
  }
};

// The status bar: the bottom rows of the main window.
cArea StatusRow(const cShot& main) { return cArea{0, main.Height() - 22, main.Width(), main.Height()}; }

TEST_F(SelectionRoads, DeselectClearsTheSelectionReadoutWithoutAPointerMove) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot none = LoadShot(*log, "status-none"), region = LoadShot(*log, "status-region"),
              deselected = LoadShot(*log, "status-deselected");
  ASSERT_TRUE(none.loaded && region.loaded && deselected.loaded);
  ASSERT_EQ(none.Height(), deselected.Height());
  // The region shows in the readout; after Deselect the readout is the one without a
  // region again (the pointer's cell reads the same point in every shot).
  EXPECT_GT(ScreenCheck::CountChanged(none, region, StatusRow(none)), 10) << "the region never showed";
  EXPECT_EQ(ScreenCheck::CountChanged(none, deselected, StatusRow(none)), 0) << "the old rectangle stays";
  EXPECT_NE(LineOfDump(*log, 0, "selection 0 ").find("region 0 "), std::string::npos) << LineOfDump(*log, 0, "selection 0 ");
}

// The photo's one colour.
constexpr std::uint32_t kPhotoBlue = 0x4080C0u;

// The centres of the crosses drawn over the photo in the area: pixels unlike it 4 to
// each side across and 3 up and down, as the rotation centre's mark is drawn.
std::vector<std::pair<int, int>> Crosses(const cShot& shot, cArea a) {
  const auto dark = [&](int x, int y) { return !ScreenCheck::Near(shot.At(x, y), kPhotoBlue, 24); };
  std::vector<std::pair<int, int>> found;
  for (int y = a.top + 4; y < a.bottom - 4; ++y)
    for (int x = a.left + 5; x < a.right - 5; ++x) {
      bool cross = true;
      for (int d = -4; d <= 4 && cross; ++d) cross = dark(x + d, y);
      for (int d = -3; d <= 3 && cross; ++d) cross = dark(x, y + d);
      if (cross) found.emplace_back(x, y);
    }
  return found;
}

// The transform tool's box over a region and the select tool's box over a pasted layer:
// pulled 80 pixels wider, each box's rotation centre moves half as far, to its new
// middle, and no mark is left where it was.
TEST_F(SelectionRoads, TheRotationCentreStaysInTheMiddleOfAResizedBox) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const int middle = (kRegionTop + kRegionBottom) / 2;
  // Inside the box, clear of its edges and handles.
  const cArea inside{kRegionLeft + 12, kRegionTop + 12, kRegionRight + kPull - 12, kRegionBottom - 12};
  struct {
    const char *placed, *resized;
    int tool;
  } const boxes[] = {{"box-placed", "box-resized", ID_TOOL_TRANSFORM}, {"layer-placed", "layer-resized", ID_TOOL_SELECT}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(boxes[i].placed);
    const cShot placed = LoadShot(*log, boxes[i].placed), resized = LoadShot(*log, boxes[i].resized);
    ASSERT_TRUE(placed.loaded && resized.loaded);
    // The tool that drew the box was current.
    EXPECT_NE(LineOfDump(*log, int(i) + 1, "current-tool ").find(std::to_string(boxes[i].tool)), std::string::npos)
        << LineOfDump(*log, int(i) + 1, "current-tool ");
    const auto placedCrosses = Crosses(placed, inside), resizedCrosses = Crosses(resized, inside);
    ASSERT_EQ(placedCrosses.size(), 1u) << "no single centre mark in the placed box";
    EXPECT_NEAR(placedCrosses[0].first, (kRegionLeft + kRegionRight) / 2, 3);
    EXPECT_NEAR(placedCrosses[0].second, middle, 3);
    ASSERT_EQ(resizedCrosses.size(), 1u) << "no single centre mark in the resized box";
    EXPECT_NEAR(resizedCrosses[0].first, (kRegionLeft + kRegionRight + kPull) / 2, 3);
    EXPECT_NEAR(resizedCrosses[0].second, middle, 3);
  }
}

}  // namespace
