// The hand, zoom and browse tools over a real document and a view that records
// what they ask of it: the band that counts and the click that steps, the
// magnifier on a picture that fits and panning on a larger one, the wheel and
// the arrows stepping through the folder and stopping at its ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/doc_fixture.h"
#include "editor/tools/fake_tool_env.h"
#include "editor/tools/view_tools.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/path.h"
#include "raster/picture.h"

namespace EditorTest {
namespace {

constexpr std::uint32_t kButton = 0x1, kControl = 0x8;

class cNavigationView : public cFakeToolView, public cToolViewNavigation {
 public:
  float GetToolZoom() const override { return zoom; }
  void SetToolZoom(float z, bool atPointer) override {
    zoom = z;
    log.push_back(std::string("zoom ") + std::to_string(z) + (atPointer ? " at pointer" : " at centre"));
  }
  void ToolZoomCommand(std::int32_t id, bool) override { log.push_back("command " + std::to_string(id)); }
  void BeginToolPan(cPoint p) override {
    panning = true;
    log.push_back("pan " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void EndToolPan(cPoint) override {
    panning = false;
    log.push_back("end pan");
  }
  bool IsToolPanning() const override { return panning; }
  void BeginMagnifier(cPoint p) override {
    magnifier = true;
    log.push_back("magnify " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  void MoveMagnifier(cPoint p) override { log.push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y)); }
  void EndMagnifier() override {
    magnifier = false;
    log.push_back("end magnify");
  }
  bool IsMagnifierActive() const override { return magnifier; }
  cPoint GetLastPointer() const override { return last; }
  void SetLastPointer(cPoint p) override { last = p; }
  cRect GetToolViewRect() override { return client; }
  cPoint GetToolContentSize() override { return content; }
  void ScrollToolContent(cPoint position, cPoint) override {
    log.push_back("scroll " + std::to_string(position.x) + "," + std::to_string(position.y));
  }
  void FocusToolView() override { ++focused; }

  float zoom = 1.0f;
  bool panning = false, magnifier = false;
  cPoint last{-1, -1};
  cPoint content{100, 80};
  int focused = 0;
  std::vector<std::string> log;
};

class ViewTools : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    SetToolHost(&keys);
    view.document = &doc;
    view.client = {0, 0, 200, 100};
    for (cTool* t : {static_cast<cTool*>(&hand), static_cast<cTool*>(&zoom), static_cast<cTool*>(&browse)}) {
      t->SetView(&view);
      t->SetDocument(&doc);
    }
  }
  void TearDown() override {
    ViewToolHooks() = {};
    SetToolHost(nullptr);
    DocFixture::TearDown();
  }
  void Band(cPoint from, cPoint to, std::uint32_t keysAtRelease = 0) {
    zoom.OnLButtonDown(kButton, from);
    zoom.OnMouseMove(kButton, to);
    zoom.OnLButtonUp(keysAtRelease, to);
  }
  void Scrollable(bool horizontal, bool vertical) {
    view.bars[0] = {horizontal, 0, horizontal ? 300 : 0, 0};
    view.bars[1] = {vertical, 0, vertical ? 300 : 0, 0};
  }
  cFakeToolHost keys;
  cNavigationView view;
  cViewTool hand;
  cZoomTool zoom;
  cBrowseTool browse;
};

TEST_F(ViewTools, BandZoomFitsTheLongerSideAndSmallBandsAreClicks) {
  struct {
    std::int32_t w, h;
    float expected;
  } cases[] = {
      {8, 3, 25.0f},   // width over 7 counts: 200 / 8
      {3, 8, 12.5f},   // height over 7: 100 / 8
      {7, 7, 1.5f},    // a click: the current zoom
      {0, 0, 1.5f},
      {40, 40, 5.0f},  // square: width rules, 200 / 40
      {20, 50, 2.0f},  // 100 / 50
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(cZoomTool::BandZoom(c.w, c.h, 200, 100, 1.5f), c.expected) << c.w << "x" << c.h;
}

TEST_F(ViewTools, ZoomToolStepsOnClicksAndFitsBands) {
  Band({10, 10}, {17, 17});  // 7 x 7: a click steps in about the pointer
  EXPECT_FLOAT_EQ(view.zoom, 1.2f);
  Band({10, 10}, {12, 11}, kControl);  // Ctrl steps out
  EXPECT_FLOAT_EQ(view.zoom, 0.96f);
  Band({10, 10}, {60, 30}, kControl);  // Ctrl with a band steps out too
  EXPECT_FLOAT_EQ(view.zoom, 0.768f);
  view.log.clear();
  // A 50 x 20 band from (20, 40) of the 100 x 80 canvas: zoom 200 / 50, about
  // the centre, then the band's corner to the view's corner in a 400 x 320 content.
  view.content = {400, 320};
  Band({70, 60}, {20, 40});
  ASSERT_EQ(view.log.size(), 2u);
  EXPECT_EQ(view.log[0], "zoom 4.000000 at centre");
  EXPECT_EQ(view.log[1], "scroll 80,160");
  EXPECT_FALSE(zoom.IsCaptured());
}

TEST_F(ViewTools, ZoomCursorFollowsCtrl) {
  zoom.OnSetCursor(nullptr, 1, 0);
  EXPECT_EQ(keys.cursor, 1951);
  keys.control = true;
  zoom.OnSetCursor(nullptr, 1, 0);
  EXPECT_EQ(keys.cursor, 1952);
}

TEST_F(ViewTools, HandMagnifiesAFittingPictureAndPansALargerOne) {
  cPoint p{30, 40};
  hand.OnLButtonDown(kButton, p);
  cPoint q{35, 40};
  hand.OnMouseMove(kButton, q);
  hand.OnMouseMove(kButton, q);  // the same point: nothing
  hand.OnLButtonUp(0, q);
  EXPECT_EQ(view.log, (std::vector<std::string>{"magnify 30,40", "move 35,40", "end magnify"}));
  EXPECT_EQ(view.focused, 1);

  for (const bool vertical : {false, true}) {
    view.log.clear();
    Scrollable(!vertical, vertical);
    hand.OnLButtonDown(kButton, p);
    EXPECT_FALSE(hand.OnMouseMove(kButton, q = {50, vertical ? 61 : 60}));  // the scroll window pans
    hand.OnLButtonUp(0, q);
    EXPECT_EQ(view.log, (std::vector<std::string>{"pan 30,40", "end pan"}));
  }
}

TEST_F(ViewTools, HandDoubleClickShowsTheBrowserAndCtrlWheelZooms) {
  std::vector<std::int32_t> posted;
  ViewToolHooks().postCommand = [&](std::int32_t id) { posted.push_back(id); };
  cPoint p{1, 1};
  hand.OnLButtonDblClk(kButton, p);
  EXPECT_EQ(posted, (std::vector<std::int32_t>{4009}));
  hand.OnMouseWheel(kControl, 120, p);
  hand.OnMouseWheel(kControl, -120, p);
  hand.OnMouseWheel(kControl, 0, p);
  EXPECT_EQ(view.log, (std::vector<std::string>{"command 1264", "command 1265", "command 1265"}));
}

TEST_F(ViewTools, BatchHandHasItsCursorAndNoMenu) {
  cBatchViewTool batch;
  batch.OnSetCursor(nullptr, 1, 0);
  EXPECT_EQ(keys.cursor, 1732);
  hand.OnSetCursor(nullptr, 1, 0);
  EXPECT_EQ(keys.cursor, 1395);
  EXPECT_EQ(batch.GetCommandId(), 33255);
  EXPECT_EQ(hand.GetCommandId(), 33252);
  std::vector<cPoint> menus;
  ViewToolHooks().showViewerMenu = [&](cPoint at) { menus.push_back(at); };
  view.screenOffset = {500, 300};
  EXPECT_TRUE(hand.OnContextMenu(nullptr, {-1, -1}));  // keyboard: the client's centre
  EXPECT_TRUE(hand.OnContextMenu(nullptr, {7, 8}));
  EXPECT_FALSE(batch.OnContextMenu(nullptr, {7, 8}));
  EXPECT_EQ(menus, (std::vector<cPoint>{{600, 350}, {7, 8}}));
}

// Three pictures in a folder; the document shows the middle one.
class ViewToolsFolder : public ViewTools {
 protected:
  void SetUp() override {
    ViewTools::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("mv_view_tools_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (int i = 0; i < 3; ++i) paths.push_back(Picture("p" + std::to_string(i) + ".bmp", 3 + i));
    ASSERT_TRUE(doc.Open(paths[1].c_str()));
    ListFolderPictures(doc.GetFolderFiles(), Wide(dir.string()).c_str(), paths[1].c_str());
    std::sort(doc.GetFolderFiles().paths.begin(), doc.GetFolderFiles().paths.end(),
              [](const auto& a, const auto& b) { return std::u16string(a.c_str()) < std::u16string(b.c_str()); });
    doc.GetFolderFiles().position = 1;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ViewTools::TearDown();
  }
  static std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }
  std::u16string Picture(const std::string& name, int w) {
    Painter::cPicture p;
    EXPECT_TRUE(p.Create32(w, 2));
    p.Fill(0xFF808080u);
    const std::u16string path = Wide((dir / name).string());
    EXPECT_TRUE(PictureFile::cPictureFileFactory().SavePicture(p, path.c_str(), {}));
    return path;
  }
  // The width tells which picture is shown.
  int Shown() { return doc.GetScene().width - 3; }
  std::filesystem::path dir;
  std::vector<std::u16string> paths;
};

TEST_F(ViewToolsFolder, WheelStepsThroughTheFolderAndStopsAtTheEnds) {
  const cPoint p{1, 1};
  hand.OnMouseWheel(0, 120, p);  // up: the previous file
  EXPECT_EQ(Shown(), 0);
  hand.OnMouseWheel(0, 120, p);  // nothing before the first
  EXPECT_EQ(Shown(), 0);
  hand.OnMouseWheel(0, -120, p);
  hand.OnMouseWheel(0, -120, p);
  EXPECT_EQ(Shown(), 2);
  hand.OnMouseWheel(0, -120, p);  // nothing after the last
  EXPECT_EQ(Shown(), 2);
  // A view that scrolls has scrolled for the wheel: no file opens.
  Scrollable(false, true);
  hand.OnMouseWheel(0, 120, p);
  EXPECT_EQ(Shown(), 2);
}

TEST_F(ViewToolsFolder, BrowseArrowsScrollWhileWiderThenOpenTheNextFile) {
  Scrollable(true, false);
  EXPECT_TRUE(browse.OnKeyDown(39, 1, 0));  // right: the picture is wider, one line
  EXPECT_EQ(Shown(), 1);
  ASSERT_EQ(view.scrolls.size(), 1u);
  EXPECT_EQ(view.scrolls[0], (cFakeToolView::cScroll{false, 1, 0}));
  EXPECT_TRUE(browse.OnKeyDown(40, 1, 0));  // down: no vertical range, the next file
  EXPECT_EQ(Shown(), 2);
  Scrollable(false, false);
  EXPECT_TRUE(browse.OnKeyDown(39, 1, 0));  // past the last: nothing
  EXPECT_EQ(Shown(), 2);
  EXPECT_TRUE(browse.OnKeyDown(37, 1, 0));
  EXPECT_TRUE(browse.OnKeyDown(38, 1, 0));
  EXPECT_EQ(Shown(), 0);
  // The press pans through the view's own handling as well.
  cPoint q{5, 6};
  EXPECT_FALSE(browse.OnLButtonDown(kButton, q));
  EXPECT_FALSE(browse.OnLButtonUp(0, q));
  EXPECT_EQ(view.log, (std::vector<std::string>{"pan 5,6", "end pan"}));
}

}  // namespace
}  // namespace EditorTest
