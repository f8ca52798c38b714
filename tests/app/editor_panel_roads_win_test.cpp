// Panel roads a user takes through the real program with real pointer and key input:
// the main window's title as the tabs change, an eraser stroke undone from the tool bar, the select tool's Background tab, the
// thumbnail after a cancelled Hue/Saturation preview, a number typed beyond a box's
// range, the eraser over a text layer, a text's layer row while typing, the hierarchy's
// picture row after Save As, a collapsed Tool Options row brought back by F3 and by a
// named layout, and Reset Layout after a splitter drag; the layer list shrunk in a full right column;
// the shape tool's preview after a shape is drawn.
// One program run does every step; each test reads its part of the log and of the
// screenshots (kept in the build folder's road-shots\).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

using ScreenCheck::cArea;
using ScreenCheck::cShot;
using ScreenCheck::LoadShot;

constexpr std::uint32_t kPhotoBlue = 0x4080C0;

using ScreenCheck::TextsBlock;

// The text of the first window of the class in the block ("w <class> l t w h "<text>"").
std::string WindowText(const std::vector<std::string>& block, const std::string& windowClass) {
  for (const std::string& line : block)
    if (ScreenCheck::StartsWith(line, "w " + windowClass + " ")) {
      const std::size_t open = line.find('"');
      return open == std::string::npos ? std::string() : line.substr(open + 1, line.size() - open - 2);
    }
  return "\x01 none";
}

// The texts of every edit box lying inside the screen rectangle.
std::vector<std::string> EditTextsIn(const std::vector<std::string>& block, cArea screen) {
  std::vector<std::string> texts;
  for (const std::string& line : block) {
    if (!ScreenCheck::StartsWith(line, "w Edit ")) continue;
    std::istringstream words(line.substr(7));
    int x = 0, y = 0;
    words >> x >> y;
    const std::size_t open = line.find('"');
    if (x >= screen.left && x < screen.right && y >= screen.top && y < screen.bottom && open != std::string::npos)
      texts.push_back(line.substr(open + 1, line.size() - open - 2));
  }
  return texts;
}

// The colour at the middle of the shot.
std::uint32_t Middle(const cShot& shot) { return shot.At(shot.Width() / 2, shot.Height() / 2); }

class EditorPanelRoads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new cScratchFolder;
    if (!TestProgram::CopyProgram(*folder)) return;
    // A JPEG opens as a background object (a PNG with alpha would be an image layer).
    const std::u16string photo = TestProgram::SavePhoto(*folder, "photo.jpg", 640, 480);
    saved = new std::string(Utf16ToUtf8(TestProgram::Windows(folder->File("a-much-longer-file-name.tmv"))));
    const std::u16string other = TestProgram::SavePhoto(*folder, "other.jpg", 640, 480, 0xFFC04040u);
    std::ostringstream s;
    s << "idle\npump\nwait 300\n";
    // The photo given on the command line, in the thumbnail panel as the program starts;
    // then another file becomes the docked browse list's current one (as the list does
    // when its folder fills) while the photo is edited.
    s << "aim bar " << ID_VIEW_THUMBNAIL << "\nshot thumbnail-start\nlistfocus " << Utf16ToUtf8(other)
      << "\nwait 800\naim bar " << ID_VIEW_THUMBNAIL << "\nshot thumbnail-browsed\n";
    // texts 0..2: the picture in the viewer, the Home tab clicked, the View tab clicked;
    // then back to the editing frame (texts 3).
    s << "viewopen " << Utf16ToUtf8(photo) << "\nwait 800\naim main\ntexts\n";
    s << "mouse click 50 9\nwait 500\ntexts\nmouse click 172 9\nwait 500\ntexts\n";
    s << "post " << ID_WINDOW_EDIT << "\nwait 600\ntexts\n";
    // At 100 %, the pointer on the tool bar: the view; an eraser stroke over the photo, Undo
    // clicked on the tool bar, the view again.
    s << "post " << ID_VIEW_ZOOM_100 << "\nwait 400\naim button " << ID_EDIT_REDO << "\nmouse move 5 5\nwait 300\n";
    s << "aim view\nshot speck-before\ntap 69\nwait 300\naim view\nmouse move 150 150\nmouse down 150 150\n";
    s << "mouse move 190 170\nmouse move 220 180\nmouse up 220 180\nwait 400\naim button " << ID_EDIT_UNDO;
    s << "\nmouse click 5 5\nwait 600\naim view\nshot speck-undone\npost " << ID_VIEW_ZOOM_FIT << "\nwait 400\n";
    // The select tool with the background picked: its own tab (texts 4).
    s << "post " << ID_TOOL_SELECT << "\nwait 300\naim bar " << ID_VIEW_TOOL_ATTR << "\nshot background-tab\ntexts\n";
    // Hue/Saturation previewed with the hue moved, then Cancel clicked.
    s << "post " << ID_FILTER_COLOR_ADJUST << "\npump\nfilterdrag 0 -180 120 10\npump\nwait 600\n";
    s << "aim bar " << ID_VIEW_THUMBNAIL << "\nshot thumbnail-preview\n";
    s << "aim id " << IDCANCEL << "\nmouse click 10 8\nwait 800\naim bar " << ID_VIEW_THUMBNAIL
      << "\nshot thumbnail-cancelled\n";
    // A text typed and picked; 999 typed into the opacity box (0..255), then the mouse
    // goes to the empty part of the layer list under the text's and the photo's rows (texts 5).
    // The text's layer row while typing and once editing ends.
    s << "aim view\nmouse click 300 300\ntap 84\nwait 200\nmouse click 40 300\ntype Hello\nwait 600\n";
    s << "aim bar " << ID_VIEW_HIERARCHY << "\nshot row-typing\n";
    s << "post " << ID_TOOL_SELECT << "\nwait 300\naim bar " << ID_VIEW_HIERARCHY << "\nshot row-ended\n";
    s << "aim id 1703\nmouse click 10 8\ntap 35\ntap 36 shift\ntype 999\n";
    s << "wait 200\naim bar " << ID_VIEW_HIERARCHY << "\nmouse click 100 180\nwait 300\ntexts\n";
    // E over the picked text, one stroke (texts 6).
    s << "aim bar " << ID_VIEW_STATUS_BAR << "\nshot status-before\n";
    s << "tap 69\nwait 300\naim view\nmouse down 100 100\nmouse move 150 120\nmouse move 200 140\nmouse up 200 140\n";
    s << "wait 400\ntexts\naim bar " << ID_VIEW_STATUS_BAR << "\nshot status-erased\n";
    // Save As under a longer name: the hierarchy's picture row before and after.
    s << "aim bar " << ID_VIEW_HIERARCHY << "\nshot hierarchy-before\nsaveas " << *saved << "\nwait 800\n";
    s << "aim bar " << ID_VIEW_HIERARCHY << "\nshot hierarchy-after\n";
    // The Tool Options row collapsed by its splitter's handle (where 0), F3 (where 1);
    // collapsed again and kept in a new named layout, the default layout, then the named
    // one chosen (where 2).
    // The handle lies on the splitter just right of the 229-pixel panel, at its middle,
    // wherever the edit tool bar's columns put the panel.
    s << "aim bar " << ID_VIEW_TOOL_ATTR << "\nmouse click 231 292\nwait 300\nwhere\ntap 114\nwait 300\nwhere\n";
    s << "aim bar " << ID_VIEW_TOOL_ATTR << "\nmouse click 231 292\nwait 300\nanswer " << IDOK << "\npost " << ID_WINDOW_NEW_LAYOUT << "\nwait 800\n";
    // 33311: the first named layout's command.
    s << "post " << ID_WINDOW_DEFAULT_LAYOUT << "\nwait 500\npost 33311\nwait 500\nwhere\n";
    // The Tool Options panel widened by its splitter, then Reset Layout (where 3).
    s << "aim bar " << ID_VIEW_TOOL_ATTR << "\nmouse move 231 196\nmouse down 231 196\nmouse move 330 196\n";
    s << "mouse up 330 196\nwait 400\npost " << ID_WINDOW_RESET_LAYOUT << "\nwait 800\nwhere\n";
    log = new std::vector<std::string>(TestProgram::RunToFinalShot(*folder, s.str(), photo));
  }
  static void TearDownTestSuite() {
    delete log;
    delete saved;
    delete folder;
    log = nullptr;
    saved = nullptr;
    folder = nullptr;
  }
  static cScratchFolder* folder;
  static std::string* saved;
  static std::vector<std::string>* log;
};
cScratchFolder* EditorPanelRoads::folder = nullptr;
std::string* EditorPanelRoads::saved = nullptr;
std::vector<std::string>* EditorPanelRoads::log = nullptr;

TEST_F(EditorPanelRoads, TheTitleNamesTheTabShown) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  EXPECT_EQ(WindowText(TextsBlock(*log, 0), "MorlavenPro"), "Morlaven Pro - [View]");
  EXPECT_EQ(WindowText(TextsBlock(*log, 1), "MorlavenPro"), "Morlaven Pro - [Home]");
  EXPECT_EQ(WindowText(TextsBlock(*log, 2), "MorlavenPro"), "Morlaven Pro - [View]");
  EXPECT_EQ(WindowText(TextsBlock(*log, 3), "MorlavenPro"), "Morlaven Pro - [photo.jpg]");
}

TEST_F(EditorPanelRoads, UndoingAnEraserStrokeLeavesNoRingOnTheView) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "speck-before"), undone = LoadShot(*log, "speck-undone");
  ASSERT_TRUE(before.loaded && undone.loaded);
  // The pointer is on the tool bar both times: the brush outline where the stroke ended
  // (a ring about 9 pixels across) is not drawn.
  EXPECT_LE(ScreenCheck::CountChanged(before, undone, ScreenCheck::Whole(before)), 4);
}

TEST_F(EditorPanelRoads, TheBackgroundTabShowsTheCanvasSize) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot shot = LoadShot(*log, "background-tab");
  ASSERT_TRUE(shot.loaded);
  // Below the tab strip (the preview and the tabs take the top 120 pixels) the page draws rows.
  EXPECT_TRUE(ScreenCheck::HoldsInk(shot, cArea{0, 125, shot.Width(), 200}, 100));
  const std::vector<std::string> block = TextsBlock(*log, 4);
  std::string bar;
  for (const std::string& line : block)
    if (ScreenCheck::StartsWith(line, "w ControlBar ") && line.find("\"Tool Options\"") != std::string::npos) bar = line;
  std::istringstream words(bar.substr(bar.empty() ? 0 : 13));
  cArea area{};
  int width = 0, height = 0;
  words >> area.left >> area.top >> width >> height;
  area.right = area.left + width;
  area.bottom = area.top + height;
  EXPECT_EQ(EditTextsIn(block, area), (std::vector<std::string>{"640", "480"})) << bar;
}

// A new layer picked with the select tool opens its own "Image" tab: the tab showed no
// page at all. It shows the layer's picture size, as the Background tab shows the canvas.
TEST(ImageTabRoad, ANewLayersImageTabShowsItsSize) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 640, 480);
  std::ostringstream s;
  // The layer panel's new-layer button, then the select tool's key.
  s << "idle\npump\nwait 300\naim button " << ID_OBJECT_IMAGE_NEW << "\nmouse click 8 8\nidle\npump\nwait 300\n";
  s << "aim view\nmouse move 600 10\ntap 83\nwait 300\naim bar " << ID_VIEW_TOOL_ATTR << "\nshot image-tab\ntexts\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, s.str(), photo);
  ASSERT_FALSE(log.empty()) << "the program did not get through its script";
  const cShot shot = LoadShot(log, "image-tab");
  ASSERT_TRUE(shot.loaded);
  const std::vector<std::string> block = TextsBlock(log, 0);
  std::string bar;
  for (const std::string& line : block)
    if (ScreenCheck::StartsWith(line, "w ControlBar ") && line.find("\"Tool Options\"") != std::string::npos) bar = line;
  ASSERT_FALSE(bar.empty()) << "no Tool Options bar";
  std::istringstream words(bar.substr(13));
  cArea area{};
  int width = 0, height = 0;
  words >> area.left >> area.top >> width >> height;
  area.right = area.left + width;
  area.bottom = area.top + height;
  // The page is there: its header names it.
  bool named = false;
  for (const std::string& line : block) named = named || line.find("\"Image\"") != std::string::npos;
  EXPECT_TRUE(named) << "no Image page";
  // Below the preview and the tab strip the page draws its rows, with the layer's size:
  // a new layer covers the canvas.
  EXPECT_TRUE(ScreenCheck::HoldsInk(shot, cArea{0, 125, shot.Width(), 200}, 100));
  EXPECT_EQ(EditTextsIn(block, area), (std::vector<std::string>{"640", "480"})) << bar;
}

TEST_F(EditorPanelRoads, TheThumbnailKeepsTheEditedPhotoWhileTheBrowseListMoves) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot start = LoadShot(*log, "thumbnail-start"), browsed = LoadShot(*log, "thumbnail-browsed");
  ASSERT_TRUE(start.loaded && browsed.loaded);
  EXPECT_TRUE(ScreenCheck::Near(Middle(start), kPhotoBlue, 8)) << std::hex << Middle(start);
  EXPECT_TRUE(ScreenCheck::Near(Middle(browsed), kPhotoBlue, 8)) << std::hex << Middle(browsed);
}

TEST_F(EditorPanelRoads, ACancelledPreviewLeavesTheThumbnail) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot preview = LoadShot(*log, "thumbnail-preview"), cancelled = LoadShot(*log, "thumbnail-cancelled");
  ASSERT_TRUE(preview.loaded && cancelled.loaded);
  // The preview turned the photo's blue; Cancel brings it back in the thumbnail too.
  EXPECT_FALSE(ScreenCheck::Near(Middle(preview), kPhotoBlue, 40)) << std::hex << Middle(preview);
  EXPECT_TRUE(ScreenCheck::Near(Middle(cancelled), kPhotoBlue, 8)) << std::hex << Middle(cancelled);
}

TEST_F(EditorPanelRoads, ANumberBeyondTheRangeShowsWhatTookEffect) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  // The hierarchy's opacity box (0..255) with 999 typed, once the box is left.
  const std::vector<std::string> block = TextsBlock(*log, 5);
  bool shown = false;
  for (const std::string& line : block) {
    EXPECT_EQ(line.find("\"999\""), std::string::npos) << line;
    shown = shown || (ScreenCheck::StartsWith(line, "w Edit ") && line.find("\"255\"") != std::string::npos);
  }
  EXPECT_TRUE(shown) << "no box shows 255";
}

TEST_F(EditorPanelRoads, TheEraserOverATextSaysWhereItsStrokeWent) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  bool said = false;
  for (const std::string& line : TextsBlock(*log, 6))
    said = said || (ScreenCheck::StartsWith(line, "w ControlBar ") &&
                    line.find("so the new layer \"Image") != std::string::npos);
  EXPECT_TRUE(said) << "the status bar does not name the new layer";
  const cShot before = LoadShot(*log, "status-before"), after = LoadShot(*log, "status-erased");
  ASSERT_TRUE(before.loaded && after.loaded);
  // The message is drawn at the bar's left, where nothing was before.
  const cArea left{0, 0, 280, before.Height()};
  EXPECT_FALSE(ScreenCheck::HoldsInk(before, left, 30));
  EXPECT_TRUE(ScreenCheck::HoldsInk(after, cArea{0, 0, 280, after.Height()}, 30));
}

TEST_F(EditorPanelRoads, TheHierarchyNamesTheFileSavedAs) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot before = LoadShot(*log, "hierarchy-before"), after = LoadShot(*log, "hierarchy-after");
  ASSERT_TRUE(before.loaded && after.loaded);
  EXPECT_NE(GetFileAttributesW(AsWchar(Utf8ToUtf16(*saved).c_str())), INVALID_FILE_ATTRIBUTES) << "nothing saved";
  // The picture row (the first row under the mode strip) reads 'Picture "photo.jpg"',
  // about 110 pixels of text; the new name reaches well past it.
  const cArea tail{130, 58, 205, 76};
  EXPECT_FALSE(ScreenCheck::HoldsInk(before, tail, 15));
  EXPECT_TRUE(ScreenCheck::HoldsInk(after, tail, 15));
}

TEST_F(EditorPanelRoads, ATextsLayerRowFollowsTheTyping) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const cShot typing = LoadShot(*log, "row-typing"), ended = LoadShot(*log, "row-ended");
  ASSERT_TRUE(typing.loaded && ended.loaded);
  // The text's row lies under the picture row: its preview at the left, the name "Text"
  // and below it the first line in quotes, '"Hello"', about 38 pixels wide where '""' is 6.
  EXPECT_TRUE(ScreenCheck::HoldsInk(typing, cArea{68, 88, 110, 108}, 15)) << "the row still reads \"\"";
  // While typing the row (preview and name) shows what it shows once editing ends.
  const cArea row{20, 78, 160, 110};
  EXPECT_LE(ScreenCheck::CountChanged(typing, ended, row), 10);
}

using TestProgram::WhereBlock;

// The Tool Options bar's width in a where report; -1 when it is not shown.
int ToolOptionsWidth(const std::vector<std::string>& block) {
  const std::string head = "bar " + std::to_string(ID_VIEW_TOOL_ATTR) + " ";
  int width = -1;
  for (const std::string& line : block)
    if (ScreenCheck::StartsWith(line, head)) {
      std::istringstream words(line.substr(head.size()));
      int l = 0, t = 0, r = 0, b = 0;
      words >> l >> t >> r >> b;
      width = r - l;
    }
  return width;
}

// The screen rectangle of a bar in a where report; empty when it is not shown.
cArea BarArea(const std::vector<std::string>& block, std::uint32_t id) {
  const std::string head = "bar " + std::to_string(id) + " ";
  cArea area{};
  for (const std::string& line : block)
    if (ScreenCheck::StartsWith(line, head)) {
      std::istringstream words(line.substr(head.size()));
      words >> area.left >> area.top >> area.right >> area.bottom;
    }
  return area;
}

TEST_F(EditorPanelRoads, ResetLayoutGivesThePanelsTheirFirstSizes) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  const std::vector<std::string> reset = WhereBlock(*log, 3);
  const cArea options = BarArea(reset, ID_VIEW_TOOL_ATTR), layers = BarArea(reset, ID_VIEW_HIERARCHY);
  // The widened panel is back at its 229 pixels; the layer panel, last on the right,
  // reaches down to the Tool Options panel's foot, as at the start.
  EXPECT_EQ(options.right - options.left, 229);
  EXPECT_GT(layers.bottom, layers.top);
  EXPECT_EQ(layers.bottom, options.bottom) << "the layer panel ends above the column's foot";
}

TEST_F(EditorPanelRoads, ACollapsedToolOptionsRowComesBackWithF3AndANamedLayout) {
  ASSERT_FALSE(log->empty()) << "the program did not get through its script";
  EXPECT_LT(ToolOptionsWidth(WhereBlock(*log, 0)), 20) << "the handle did not collapse the row";
  EXPECT_GE(ToolOptionsWidth(WhereBlock(*log, 1)), 150) << "F3 left the panel unseen";
  EXPECT_GE(ToolOptionsWidth(WhereBlock(*log, 2)), 150) << "the named layout brought the panel back collapsed";
}

}  // namespace

namespace {

// Reset Layout on the home page, where no panel shows, stored the right-hand row with no
// size; the next start squeezed the layer panel to a 26-pixel sliver.
TEST(LayoutRoad, AResetOnTheHomePageLeavesTheLayerPanelItsWidth) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process;
  std::ostringstream reset;
  reset << "idle\npump\nwait 300\npost " << ID_WINDOW_RESET_LAYOUT << "\nwait 800\nquit\n";
  ASSERT_TRUE(TestProgram::Start(folder, reset.str(), u"", process));
  ASSERT_TRUE(TestProgram::WaitForEnd(process, 120000)) << "the first run did not quit";
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.jpg", 640, 480);
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, "idle\npump\nwait 500\nwhere\n", photo);
  ASSERT_FALSE(log.empty()) << "the second run did not get through its script";
  const cArea layers = BarArea(TestProgram::WhereBlock(log, 0), ID_VIEW_HIERARCHY);
  EXPECT_GE(layers.right - layers.left, 150) << "the layer panel is a sliver";
}

}  // namespace

namespace {

// The browse tool picked in the editing frame: the thumbnail panel shows the browse
// list's current file, or the edited photo while the list has none to show; another tool
// gives the panel back to the photo. The panel was left blank, or kept the browsed file,
// until another document was activated.
TEST(ThumbnailRoad, TheBrowseToolInTheEditorLeavesThePhotoInTheThumbnail) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.jpg", 640, 480);
  // A folder of red files only: whichever the list moves to is red.
  std::filesystem::create_directories(std::filesystem::path(folder.File("pics")));
  constexpr std::uint32_t kRed = 0xC04040;
  const std::u16string first = TestProgram::SavePhoto(folder, "pics/a.jpg", 64, 48, 0xFF000000u | kRed);
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/b.jpg", 64, 48, 0xFF000000u | kRed).empty());
  std::ostringstream s;
  // The list taken to the red files' folder has no current file at first.
  s << "idle\npump\nwait 300\npost " << ID_TOOL_BROWSE << "\nwait 300\nlistfocus " << Utf16ToUtf8(first)
    << "\nidle\nwait 1500\naim bar " << ID_VIEW_THUMBNAIL << "\nshot browse-none\n";
  // A key moves the list, as a user's does, and the preview follows.
  s << "listfocus " << Utf16ToUtf8(first) << "\ntap " << VK_END << "\nidle\nwait 2500\naim bar " << ID_VIEW_THUMBNAIL
    << "\nshot browse-file\n";
  for (std::uint32_t tool : {ID_TOOL_BRUSH, ID_TOOL_SELECT})
    s << "post " << tool << "\nwait 500\naim bar " << ID_VIEW_THUMBNAIL << "\nshot tool-" << tool << "\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, s.str(), photo);
  ASSERT_FALSE(log.empty()) << "the program did not get through its script";
  const struct {
    std::string shot;
    std::uint32_t colour;
  } cases[] = {{"browse-none", kPhotoBlue},
               {"browse-file", kRed},
               {"tool-" + std::to_string(ID_TOOL_BRUSH), kPhotoBlue},
               {"tool-" + std::to_string(ID_TOOL_SELECT), kPhotoBlue}};
  for (const auto& c : cases) {
    const cShot shot = LoadShot(log, c.shot);
    ASSERT_TRUE(shot.loaded) << c.shot;
    EXPECT_TRUE(ScreenCheck::Near(Middle(shot), c.colour, 8)) << c.shot << " " << std::hex << Middle(shot);
  }
}

}  // namespace

namespace {

// A photo of two colours side by side, saved lossless: each channel's histogram bar is two
// neighbouring columns, of which a panel narrower than 256 columns (but wider than 128)
// drops at most one.
std::u16string SaveTwoTone(const cScratchFolder& folder, const char* name, std::int32_t width, std::int32_t height,
                           const std::array<std::uint32_t, 2>& colours) {
  Painter::cPicture photo;
  if (!photo.Create32(width, height)) return {};
  photo.Fill(0xFF000000u | colours[0]);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = width / 2; x < width; ++x) photo.SetPixel(cPoint{x, y}, 0xFF000000u | colours[1]);
  PictureFile::cPictureFileFactory factory;
  const std::u16string path = TestProgram::Windows(folder.File(name));
  if (!factory.SavePicture(photo, path.c_str(), PictureFile::cPictureSaveOptions())) return {};
  return path;
}

// The channels with a histogram bar in each third of its width (values 0-85, 86-170,
// 171-255), as "R", "G", "B" in that order.
using cThirds = std::array<std::string, 3>;

cThirds Spelled(const std::array<int, 3>& masks) {
  cThirds thirds;
  for (int t = 0; t < 3; ++t)
    for (int c = 0; c < 3; ++c)
      if (masks[t] & (1 << c)) thirds[t] += "RGB"[c];
  return thirds;
}

// From the rule: a photo of one colour has each channel's bar at that channel's value.
cThirds BarsOfColour(std::uint32_t rgb) {
  std::array<int, 3> masks{};
  for (int c = 0; c < 3; ++c) masks[((rgb >> (16 - 8 * c)) & 0xFF) * 3 / 256] |= 1 << c;
  return Spelled(masks);
}

// Read off the panel's middle row, its frame's columns aside: a column unlike the row's
// background is a bar, and its channels are those standing 10 above its lowest (each bar
// blends its channel's colour over the background).
cThirds BarsInShot(const cShot& shot) {
  std::array<int, 3> masks{};
  const int y = shot.Height() / 2, inner = shot.Width() - 2;
  if (inner < 3) return Spelled(masks);
  const std::uint32_t background = ScreenCheck::Dominant(shot, cArea{1, y, shot.Width() - 1, y + 1});
  for (int x = 1; x <= inner; ++x) {
    const std::uint32_t colour = shot.At(x, y);
    if (ScreenCheck::Near(colour, background, 8)) continue;
    const int channel[3] = {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)};
    const int lowest = std::min({channel[0], channel[1], channel[2]});
    for (int c = 0; c < 3; ++c)
      if (channel[c] >= lowest + 10) masks[(x - 1) * 3 / inner] |= 1 << c;
  }
  return Spelled(masks);
}

std::string Joined(const cThirds& thirds) { return thirds[0] + "|" + thirds[1] + "|" + thirds[2]; }

// The photo taken from the viewer into the editor keeps the browse tool. The docked browse
// list, with no current file, then had nothing to show and blanked the histogram and the
// information panel the document owned; a browsed file put there stayed after another tool
// was picked. The photo is blue, the browsed files red, so each panel tells whose it shows.
TEST(HistogramRoad, ThePhotoTakenIntoTheEditorKeepsItsHistogramAndInformation) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  constexpr std::array<std::uint32_t, 2> kBlue{0x4080C0, 0x4181C1}, kRed{0xC04040, 0xC14141};
  const std::u16string photo = SaveTwoTone(folder, "photo.png", 640, 480, kBlue);
  std::u16string first[2];
  for (int n = 0; n < 2; ++n) {
    const std::string pics = "pics" + std::to_string(n);
    std::filesystem::create_directories(std::filesystem::path(folder.File(pics.c_str())));
    first[n] = SaveTwoTone(folder, (pics + "/a.png").c_str(), 64, 48, kRed);
    ASSERT_FALSE(first[n].empty() || SaveTwoTone(folder, (pics + "/b.png").c_str(), 64, 48, kRed).empty());
  }
  ASSERT_FALSE(photo.empty());
  const auto shoot = [](const std::string& name) {
    std::ostringstream s;
    s << "aim id " << IDC_HISTOGRAM << "\nshot histogram-" << name << "\naim bar " << ID_VIEW_HIERARCHY
      << "\nshot info-" << name << "\n";
    return s.str();
  };
  std::ostringstream s;
  // The viewer's tool bar button; the list's notice follows the editor's. Then the histogram
  // panel (the editor's workspace starts without it) and the hierarchy bar's Info tab.
  s << "idle\npump\nwait 800\naim button " << ID_FILE_OPEN_TO_EDIT << "\nmouse click 13 13\nidle\nwait 1500\npost "
    << ID_VIEW_HISTOGRAM << "\nwait 800\naim bar " << ID_VIEW_HIERARCHY << "\nmouse click 76 28\nwait 500\n"
    << shoot("edit");
  // The list taken to a folder of red files has no current file at first; a key then moves
  // it onto one. Twice: the second time the panels hold a browsed file when the list
  // has nothing. A name the folder lacks takes the list there with nothing current (a file
  // the hook made current would show once the folder's change notice refreshes the list).
  for (int n = 0; n < 2; ++n) {
    const std::string path = Utf16ToUtf8(first[n]), round = n ? "-again" : "";
    const std::string nothing = path.substr(0, path.rfind('\\') + 1) + "no such file.png";
    s << "listfocus " << nothing << "\nidle\nwait 1500\n" << shoot("none" + round);
    s << "listfocus " << path << "\ntap " << VK_END << "\nidle\nwait 2500\n" << shoot("file" + round);
  }
  for (std::uint32_t tool : {ID_TOOL_BRUSH, ID_TOOL_SELECT})
    s << "post " << tool << "\nwait 600\n" << shoot("tool-" + std::to_string(tool));
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, s.str(), photo, 240, true);
  ASSERT_FALSE(log.empty()) << "the program did not get through its script";
  EXPECT_TRUE(ScreenCheck::LinesStarting(log, "aim").empty()) << "a panel was not found";
  const cShot infoOfPhoto = LoadShot(log, "info-edit");
  ASSERT_TRUE(infoOfPhoto.loaded);
  const struct {
    std::string state;
    bool photo;
  } cases[] = {{"edit", true},
               {"none", true},
               {"file", false},
               {"none-again", true},
               {"file-again", false},
               {"tool-" + std::to_string(ID_TOOL_BRUSH), true},
               {"tool-" + std::to_string(ID_TOOL_SELECT), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    const cShot histogram = LoadShot(log, "histogram-" + c.state), info = LoadShot(log, "info-" + c.state);
    ASSERT_TRUE(histogram.loaded && info.loaded);
    EXPECT_EQ(Joined(BarsInShot(histogram)), Joined(BarsOfColour((c.photo ? kBlue : kRed)[0])));
    // The two pictures' sizes tell their records apart.
    const int changed = ScreenCheck::CountChanged(infoOfPhoto, info, ScreenCheck::Whole(infoOfPhoto));
    if (c.photo) {
      EXPECT_EQ(changed, 0);
    } else {
      EXPECT_GT(changed, 20);
    }
  }
}

}  // namespace

namespace {

// The histogram shown in the editor's right-hand column took the height the layer panel
// needed: the panel kept about 70 pixels, and its buttons slid up under its tab strip,
// over the blend and opacity row. The bar is shot before the histogram shows, when the
// panel has its room, and again after: a button cut or covered draws otherwise.
constexpr std::int32_t kLayerOpacityBox = 1703;

// The screen rectangles of the buttons with the command that lie inside the area.
std::vector<cArea> ButtonsIn(const std::vector<std::string>& where, std::uint32_t command, cArea area) {
  std::vector<cArea> found;
  const std::string head = "button " + std::to_string(command) + " ";
  for (const std::string& line : where) {
    if (!ScreenCheck::StartsWith(line, head)) continue;
    cArea b{};
    std::istringstream(line.substr(head.size())) >> b.left >> b.top >> b.right >> b.bottom;
    if (b.left >= area.left && b.right <= area.right && b.top >= area.top && b.bottom <= area.bottom) found.push_back(b);
  }
  return found;
}

// Pixels unlike between the same-sized screen areas of two shots.
int CountUnlikeAreas(const cShot& one, cArea a, const cShot& other, cArea b) {
  int count = 0;
  for (int y = 0; y < a.bottom - a.top; ++y)
    for (int x = 0; x < a.right - a.left; ++x) {
      const int ax = a.left - one.left + x, ay = a.top - one.top + y;
      const int bx = b.left - other.left + x, by = b.top - other.top + y;
      const bool inside = ax >= 0 && ay >= 0 && ax < one.Width() && ay < one.Height() && bx >= 0 && by >= 0 &&
                          bx < other.Width() && by < other.Height();
      count += inside && ScreenCheck::Near(one.At(ax, ay), other.At(bx, by), 8) ? 0 : 1;
    }
  return count;
}

TEST(HistogramRoad, TheLayerPanelUnderTheHistogramKeepsItsButtonsWhole) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.jpg", 640, 480);
  const auto shoot = [](const std::string& state) {
    std::ostringstream s;
    s << "where\naim id " << kLayerOpacityBox << "\nshot opacity-" << state << "\naim class MvTreeView\nshot tree-"
      << state << "\naim bar " << ID_VIEW_HIERARCHY << "\nshot bar-" << state << "\n";
    return s.str();
  };
  std::ostringstream s;
  s << "idle\npump\nwait 500\n" << shoot("alone") << "post " << ID_VIEW_HISTOGRAM << "\nidle\nwait 800\n"
    << shoot("histogram");
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, s.str(), photo);
  ASSERT_FALSE(log.empty()) << "the program did not get through its script";
  const std::vector<std::string> alone = TestProgram::WhereBlock(log, 0), shown = TestProgram::WhereBlock(log, 1);
  const cArea histogram = BarArea(shown, ID_VIEW_HISTOGRAM);
  ASSERT_GT(histogram.bottom, histogram.top) << "the histogram is not shown";
  ASSERT_LT(histogram.top, BarArea(shown, ID_VIEW_HIERARCHY).top) << "the histogram is not above the layers";
  const cShot barAlone = LoadShot(log, "bar-alone"), bar = LoadShot(log, "bar-histogram"),
              tree = LoadShot(log, "tree-histogram"), opacity = LoadShot(log, "opacity-histogram");
  ASSERT_TRUE(barAlone.loaded && bar.loaded && opacity.loaded);
  // The list gives way first, yet some of it still shows, under the value row.
  EXPECT_TRUE(tree.loaded) << "the layer list has no height";
  if (tree.loaded) EXPECT_GE(tree.top, opacity.top + opacity.Height());
  const auto area = [](const cShot& shot) {
    return cArea{shot.left, shot.top, shot.left + shot.Width(), shot.top + shot.Height()};
  };
  for (std::uint32_t id : {ID_OBJECT_IMAGE_NEW, ID_GROUP_NEW, ID_ZORDER_FRONT, ID_ZORDER_BACK, ID_OBJECT_DELETE,
                           ID_LAYER_MASK_ADD, ID_OBJECT_DUPLICATE}) {
    SCOPED_TRACE(id);
    const std::vector<cArea> before = ButtonsIn(alone, id, area(barAlone)), after = ButtonsIn(shown, id, area(bar));
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    // Under the value row and the list, and drawn as it was with room to spare.
    EXPECT_GE(after[0].top, opacity.top + opacity.Height());
    if (tree.loaded) EXPECT_GE(after[0].top, tree.top + tree.Height());
    ASSERT_EQ(after[0].right - after[0].left, before[0].right - before[0].left);
    ASSERT_EQ(after[0].bottom - after[0].top, before[0].bottom - before[0].top);
    EXPECT_EQ(CountUnlikeAreas(barAlone, before[0], bar, after[0]), 0);
  }
}

}  // namespace

namespace {

// The histogram shown at the program's first window size took the colour panel's height:
// its page kept only the top of the colour field and the red row, the other rows and the
// alpha strip cut off under the layer panel. Each label and box of the page is shot
// before the histogram shows and again after: one cut or covered draws otherwise.
constexpr std::int32_t kColourLabels[] = {IDC_STATIC_R, IDC_STATIC_G, IDC_STATIC_B, IDC_HEX_STATIC, IDC_ALPHA_STATIC};
// Red, green, blue, the hexadecimal code and the opacity: right-aligned, so a box the
// page widens keeps its right part.
constexpr std::int32_t kColourBoxes[] = {1478, 1462, 1459, 41286, 1457};

cArea AreaOf(const cShot& shot) { return cArea{shot.left, shot.top, shot.left + shot.Width(), shot.top + shot.Height()}; }

bool Inside(cArea inner, cArea outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

TEST(HistogramRoad, TheColourPanelUnderTheHistogramKeepsItsPageWhole) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.jpg", 640, 480);
  const auto shoot = [](const std::string& state) {
    std::ostringstream s;
    s << "where\n";
    for (std::int32_t id : kColourLabels) s << "aim id " << id << "\nshot label" << id << "-" << state << "\n";
    for (std::int32_t id : kColourBoxes) s << "aim id " << id << "\nshot box" << id << "-" << state << "\n";
    s << "aim id " << IDC_ALPHA_BAR << "\nshot alpha-" << state << "\naim id " << IDC_HISTOGRAM << "\nshot graph-"
      << state << "\n";
    return s.str();
  };
  std::ostringstream s;
  s << "idle\npump\nwait 500\n" << shoot("alone") << "post " << ID_VIEW_HISTOGRAM << "\nidle\nwait 800\n"
    << shoot("histogram");
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, s.str(), photo);
  ASSERT_FALSE(log.empty()) << "the program did not get through its script";
  const std::vector<std::string> alone = TestProgram::WhereBlock(log, 0), shown = TestProgram::WhereBlock(log, 1);
  const cArea histogram = BarArea(shown, ID_VIEW_HISTOGRAM), colour = BarArea(shown, ID_VIEW_COLOR),
              colourAlone = BarArea(alone, ID_VIEW_COLOR);
  ASSERT_GT(histogram.bottom, histogram.top) << "the histogram is not shown";
  ASSERT_LT(histogram.top, colour.top) << "the histogram is not above the colour panel";
  ASSERT_GT(colourAlone.bottom, colourAlone.top);

  for (std::int32_t id : kColourLabels) {
    SCOPED_TRACE("label " + std::to_string(id));
    const cShot before = LoadShot(log, "label" + std::to_string(id) + "-alone"),
                after = LoadShot(log, "label" + std::to_string(id) + "-histogram");
    ASSERT_TRUE(before.loaded && after.loaded);
    ASSERT_TRUE(Inside(AreaOf(before), colourAlone));
    EXPECT_TRUE(Inside(AreaOf(after), colour)) << "the row lies outside the colour panel";
    ASSERT_EQ(after.Width(), before.Width());
    ASSERT_EQ(after.Height(), before.Height());
    EXPECT_EQ(CountUnlikeAreas(before, AreaOf(before), after, AreaOf(after)), 0);
  }
  for (std::int32_t id : kColourBoxes) {
    SCOPED_TRACE("box " + std::to_string(id));
    const cShot before = LoadShot(log, "box" + std::to_string(id) + "-alone"),
                after = LoadShot(log, "box" + std::to_string(id) + "-histogram");
    ASSERT_TRUE(before.loaded && after.loaded);
    EXPECT_TRUE(Inside(AreaOf(after), colour)) << "the box lies outside the colour panel";
    ASSERT_EQ(after.Height(), before.Height());
    // The right part both boxes have, short of the narrower one's left edge.
    const int width = std::min(before.Width(), after.Width()) - 2;
    ASSERT_GT(width, 0);
    const cArea a = AreaOf(before), b = AreaOf(after);
    EXPECT_EQ(CountUnlikeAreas(before, cArea{a.right - width, a.top, a.right, a.bottom}, after,
                               cArea{b.right - width, b.top, b.right, b.bottom}),
              0);
  }
  // The alpha strip, last of the page, whole over the panel's foot.
  const cShot alpha = LoadShot(log, "alpha-histogram"), alphaBefore = LoadShot(log, "alpha-alone");
  ASSERT_TRUE(alpha.loaded && alphaBefore.loaded);
  EXPECT_EQ(alpha.Height(), alphaBefore.Height());
  EXPECT_TRUE(Inside(AreaOf(alpha), colour)) << "the alpha strip lies outside the colour panel";

  // The histogram keeps its buttons whole at its foot and some graph over them.
  const cShot graph = LoadShot(log, "graph-histogram");
  ASSERT_TRUE(graph.loaded) << "the histogram's graph has no height";
  for (std::uint32_t id : {ID_HISTOGRAM_MONO, ID_HISTOGRAM_WAVEFORM}) {
    SCOPED_TRACE(id);
    const std::vector<cArea> buttons = ButtonsIn(shown, id, histogram);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_GE(buttons[0].top, graph.top + graph.Height());
    EXPECT_GE(graph.Height(), buttons[0].bottom - buttons[0].top);
  }
}

}  // namespace

namespace {

// Bands of rows holding something other than the list's background in the left half,
// inside its frame and clear of its scroll bar: the list's rows of text.
int InkBands(const cShot& shot) {
  const cArea text{3, 2, shot.Width() / 2, shot.Height() - 2};
  const std::uint32_t background = ScreenCheck::Dominant(shot, text);
  int bands = 0;
  bool inBand = false;
  for (int y = text.top; y < text.bottom; ++y) {
    bool ink = false;
    for (int x = text.left; x < text.right && !ink; ++x) ink = !ScreenCheck::Near(shot.At(x, y), background, 48);
    if (ink && !inBand) ++bands;
    inBand = ink;
  }
  return bands;
}

// With the histogram and the colour panel shown at the program's first window size, the
// action list came up as a bare caption: the bars above took the column and its list got
// no height at all, so the history was out of sight however many steps it held.
TEST(HistogramRoad, TheActionListUnderTheHistogramShowsSomeOfItsEntries) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.jpg", 640, 480);
  std::ostringstream s;
  s << "idle\npump\npost " << ID_VIEW_HISTOGRAM << "\nidle\npost " << ID_VIEW_ACTION << "\nidle\n";
  for (int i = 0; i < 4; ++i) s << "post " << ID_OBJECT_DUPLICATE << "\npump\n";
  // Other lists may show too (in z-order before it): each is shot, the one in the bar is kept.
  s << "idle\nwait 800\nwhere\naim id 1901\nshot thumbnail\n";
  for (int i = 0; i < 4; ++i) s << "aim class MvList " << i << "\nshot list" << i << "\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, s.str(), photo);
  ASSERT_FALSE(log.empty()) << "the program did not get through its script";
  const std::vector<std::string> shown = TestProgram::WhereBlock(log, 0);
  const cArea actions = BarArea(shown, ID_VIEW_ACTION), histogram = BarArea(shown, ID_VIEW_HISTOGRAM);
  ASSERT_GT(histogram.bottom, histogram.top) << "the histogram is not shown";
  ASSERT_GT(actions.bottom, actions.top) << "the action list is not shown";
  cShot list;
  for (int i = 0; i < 4 && !list.loaded; ++i) {
    const cShot shot = LoadShot(log, "list" + std::to_string(i));
    if (shot.loaded && Inside(AreaOf(shot), actions)) list = shot;
  }
  ASSERT_TRUE(list.loaded) << "the action list's list has no height";
  // Five entries (the opening and four duplicates): three of them in sight at least.
  EXPECT_GE(InkBands(list), 3);
  // The room came from the others without taking theirs: the thumbnail still shows a
  // picture, and the layer panel's buttons stay whole inside it.
  const cShot thumbnail = LoadShot(log, "thumbnail");
  ASSERT_TRUE(thumbnail.loaded) << "the thumbnail has no height";
  EXPECT_GE(thumbnail.Height(), 32);
  const cArea layers = BarArea(shown, ID_VIEW_HIERARCHY);
  for (std::uint32_t id : {ID_OBJECT_IMAGE_NEW, ID_OBJECT_DELETE, ID_OBJECT_DUPLICATE}) {
    SCOPED_TRACE(id);
    // Found only when it lies whole inside the bar.
    EXPECT_EQ(ButtonsIn(shown, id, layers).size(), 1u);
  }
}

}  // namespace

// The colour panel's labels (R:, G:, B:, H:, A:) lie on its tab's page, which the flat tab
// fills lighter than a dialog's face: they drew grey boxes on it. Each label's ground is
// the page's, as the gap left of it shows, and its letter is still drawn.
TEST(ColourPanelRoad, TheLabelsLieOnThePagesOwnGround) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.jpg", 640, 480);
  constexpr int kLabels[] = {1881, 1877, 1871, 41307, 1329};
  std::ostringstream s;
  s << "idle\npump\nwait 300\naim view\nmouse move 600 10\nwait 300\naim id " << IDC_PALETTE_TAB << "\nshot tab\n";
  for (const int id : kLabels) s << "aim id " << id << "\nshot label-" << id << "\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, s.str(), photo);
  ASSERT_FALSE(log.empty()) << "the program did not get through its script";
  const cShot tab = LoadShot(log, "tab");
  ASSERT_TRUE(tab.loaded) << "no colour panel";
  for (const int id : kLabels) {
    const cShot label = LoadShot(log, "label-" + std::to_string(id));
    ASSERT_TRUE(label.loaded) << id;
    const int gapX = label.left - 2 - tab.left, gapY = label.top + label.Height() / 2 - tab.top;
    ASSERT_TRUE(gapX >= 0 && gapX < tab.Width() && gapY >= 0 && gapY < tab.Height()) << id << " lies outside the tab";
    const std::uint32_t ground = tab.At(gapX, gapY);
    EXPECT_TRUE(ScreenCheck::Near(label.At(0, label.Height() - 1), ground, 2))
        << id << std::hex << ": the label's ground " << label.At(0, label.Height() - 1) << ", the page's " << ground;
    EXPECT_TRUE(ScreenCheck::HoldsInk(label, ScreenCheck::Whole(label), 5)) << id << ": no letter";
  }
}

namespace {

// The longest run of rows down the column whose pixel is near the colour.
int LongestRun(const cShot& shot, int x, std::uint32_t rgb) {
  int best = 0, run = 0;
  for (int y = 0; y < shot.Height(); ++y) {
    run = ScreenCheck::Near(shot.At(x, y), rgb, 12) ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// Dark pixels (an arrow's chevron) in the rows of the scroll bar's column.
int DarkPixels(const cShot& shot, int top, int bottom) {
  const int left = shot.Width() - GetSystemMetrics(SM_CXVSCROLL);
  int count = 0;
  for (int y = std::max(0, top); y < std::min(bottom, shot.Height()); ++y)
    for (int x = left; x < shot.Width(); ++x)
      if (const std::uint32_t c = shot.At(x, y); ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60)
        ++count;
  return count;
}

// Two new layers, then the histogram and the action list shown at the first window size:
// the layer list, last of five panels in the right column, shrank to a strip of 44
// pixels that kept the document row and the top half of the current layer's row, and its
// scroll bar kept the height it was made with, its lower arrow out of sight.
TEST(ShortColumnRoad, TheShrunkLayerListShowsTheCurrentRowWholeAndBothArrows) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 640, 480);
  std::ostringstream s;
  s << "idle\npump\n";
  for (int i = 0; i < 2; ++i) s << "post " << ID_OBJECT_IMAGE_NEW << "\npump\nidle\n";
  s << "post " << ID_VIEW_HISTOGRAM << "\nidle\npost " << ID_VIEW_ACTION << "\nidle\nwait 800\nwhere\n";
  s << "aim class MvTreeView\nshot tree\n";
  // The lower arrow, pressed until the list's end: the background's row comes in sight.
  for (int i = 0; i < 12; ++i) s << "mouse click -8 -8\nwait 100\n";
  s << "wait 300\nshot tree-end\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, s.str(), photo);
  ASSERT_FALSE(log.empty()) << "the program did not get through its script";
  const std::vector<std::string> shown = TestProgram::WhereBlock(log, 0);
  ASSERT_GT(BarArea(shown, ID_VIEW_ACTION).bottom, 0) << "the action list is not shown";
  ASSERT_LT(BarArea(shown, ID_VIEW_HISTOGRAM).top, BarArea(shown, ID_VIEW_HIERARCHY).top);
  const cShot tree = LoadShot(log, "tree"), end = LoadShot(log, "tree-end");
  ASSERT_TRUE(tree.loaded && end.loaded);
  // Short of room, as the column leaves it: less than the document row and two layers.
  ASSERT_LT(tree.Height(), 26 + 2 * 36) << "the list has its room: the case does not arise";
  // The clicks 8 pixels in from the list's lower right corner fall on the lower arrow.
  ASSERT_GT(tree.Height(), 38) << "the list is " << tree.Height() << " pixels high";
  // The current layer's row, in the selection's colour, stands whole: 36 pixels less its
  // separator line, beside its thumbnail (left of the name).
  const std::uint32_t selected = tree.At(56, tree.Height() / 2);
  EXPECT_GE(LongestRun(tree, 56, selected), 34) << "the current layer's row is cut";
  // Both arrows of the scroll bar show: a chevron at its top and one at its foot.
  EXPECT_GE(DarkPixels(tree, 0, 17), 4);
  EXPECT_GE(DarkPixels(tree, tree.Height() - 17, tree.Height()), 4) << "the lower arrow is out of sight";
  // Scrolled to the end by that arrow, the background's row at the foot shows the blue photo.
  EXPECT_LT(ScreenCheck::CountUnlike(end, cArea{24, end.Height() - 30, 50, end.Height() - 8}, kPhotoBlue, 24), 40)
      << "the list did not scroll to the background's row";
}

}  // namespace

namespace {

// The shape tool's sample in the Tool Options preview: after a shape was drawn on the
// canvas, the sample moved off by the shape's place on the canvas (its square cut at the
// view's foot, or gone), since the tool's template keeps where it last drew.
TEST(ShapePreviewRoad, TheSampleStaysInThePreviewAfterAShapeIsDrawn) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 640, 480);
  std::ostringstream s;
  s << "idle\npump\nwait 300\naim view\nmouse click 300 300\ntap 72\nwait 300\n";
  s << "aim id " << IDC_PREVIEW << "\nshot fresh\naim view\n";
  s << "mouse move 250 220\nmouse down 250 220\nmouse move 300 280\nmouse move 360 330\nmouse up 360 330\nwait 300\n";
  s << "dump state\naim id " << IDC_PREVIEW << "\nshot drawn\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, s.str(), photo);
  ASSERT_FALSE(log.empty()) << "the program did not get through its script";
  const cShot fresh = LoadShot(log, "fresh"), drawn = LoadShot(log, "drawn");
  ASSERT_TRUE(fresh.loaded && drawn.loaded);
  ASSERT_EQ(fresh.Width(), drawn.Width());
  ASSERT_EQ(fresh.Height(), drawn.Height());
  // A shape was drawn: the history holds more than the opening.
  bool drew = false;
  for (const std::string& line : log) drew = drew || (ScreenCheck::StartsWith(line, "history 0 ") && line.find(" undo 0") == std::string::npos);
  ASSERT_TRUE(drew) << "no shape was drawn";
  // The sample is a square of four fifths of the view's height in its middle: the fresh
  // one differs from the background there, and the one after the drawing is the same.
  const int side = 4 * std::min(fresh.Width(), fresh.Height()) / 5;
  const cArea square{fresh.Width() / 2 - side / 2, fresh.Height() / 2 - side / 2, fresh.Width() / 2 + side / 2,
                     fresh.Height() / 2 + side / 2};
  ASSERT_GT(side, 10);
  // The fresh sample shows: one fill inside the square, the checkerboard beside it.
  const cArea inner{square.left + 3, square.top + 3, square.right - 3, square.bottom - 3};
  const cArea beside{2, 2, square.left - 2, fresh.Height() - 2};
  ASSERT_LT(ScreenCheck::CountUnlike(fresh, inner, ScreenCheck::Dominant(fresh, inner), 8), 10) << "no sample";
  ASSERT_GT(ScreenCheck::CountUnlike(fresh, beside, ScreenCheck::Dominant(fresh, beside), 8), 20) << "no checkerboard";
  EXPECT_EQ(ScreenCheck::CountChanged(fresh, drawn, square, 8), 0) << "the sample moved";
  EXPECT_EQ(ScreenCheck::CountChanged(fresh, drawn, ScreenCheck::Whole(fresh), 8), 0);
}

}  // namespace
