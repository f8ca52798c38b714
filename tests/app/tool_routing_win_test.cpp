// The canvas hands its clicks and keys to the current tool, through the built test
// program: a right click opens the menu of the current tool, Escape goes back to the
// select tool, and a marker dragged out of the top ruler makes one "Guide" that Undo
// takes back; the thumbnail panel frames the zoomed view and drops the frame at fit.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "app/test_program_win.h"
#include "resources/resource_ids.h"

namespace {

using TestProgram::Windows;

struct cToolDump {
  int tool = 0, bound = 0, toolsViewActive = 0;
  std::vector<int> menu;
  int menusShown = 0;
  int thumbnailLinked = -1, thumbnailFrame = -1;
  int verticalGuides = -1, horizontalGuides = -1, undoCount = -1;
  std::string undoLabel;
  int toolsDocument = -2, guidesVisible = -1;
  std::vector<int> outlineTimers;  // by document
  int downs = -1, moves = -1, ups = -1;
  std::vector<int> ime;
  std::string typed;
  std::vector<int> commands;
  int originX = 0, originY = 0;
  bool Saw(int command) const { return std::count(commands.begin(), commands.end(), command) > 0; }
};

std::vector<cToolDump> ReadDumps(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<cToolDump> dumps;
  std::istringstream in(text);
  std::string line;
  int originX = 0, originY = 0;  // the view line comes before the tool's
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word, skip;
    words >> word;
    if (word == "view") {
      words >> skip >> skip >> skip >> originX >> originY;
    } else if (word == "current-tool") {
      dumps.emplace_back();
      words >> dumps.back().tool >> skip >> dumps.back().bound >> skip >> dumps.back().toolsViewActive;
      dumps.back().originX = originX;
      dumps.back().originY = originY;
    } else if (dumps.empty()) {
      continue;
    } else if (word == "outline-timer") {
      int document = 0, running = 0;
      words >> document >> running;
      dumps.back().outlineTimers.resize(std::max<std::size_t>(dumps.back().outlineTimers.size(), document + 1), -1);
      dumps.back().outlineTimers[document] = running;
    } else if (word == "tools-view-document") {
      words >> dumps.back().toolsDocument >> skip >> dumps.back().guidesVisible;
    } else if (word == "test-tool") {
      cToolDump& d = dumps.back();
      words >> skip >> d.downs >> skip >> d.moves >> skip >> d.ups >> skip;
      for (std::string item; words >> item && item != "typed";) d.ime.push_back(std::stoi(item));
      words >> d.typed;
    } else if (word == "commands") {
      for (int id; words >> id;) dumps.back().commands.push_back(id);
    } else if (word == "menu" && !dumps.empty()) {
      for (std::string item; words >> item;) {
        if (item == "shown") {
          words >> dumps.back().menusShown;
          break;
        }
        dumps.back().menu.push_back(std::stoi(item));
      }
    } else if (word == "thumbnail" && !dumps.empty()) {
      words >> skip >> dumps.back().thumbnailLinked >> skip >> dumps.back().thumbnailFrame;
    } else if (word == "guides" && !dumps.empty()) {
      words >> dumps.back().verticalGuides >> dumps.back().horizontalGuides >> skip >> dumps.back().undoCount >>
          dumps.back().undoLabel;
    }
  }
  return dumps;
}

TEST(ToolRouting, RightClickEscapeAndARulerGuide) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg");
  ASSERT_FALSE(jpeg.empty());

  std::ostringstream script;
  script << "idle\ndump\n";
  script << "post " << ID_TOOL_ZOOM << "\npump\nrclick 100 100\ndump\n";
  // A switch leaves the focus with the main window; a click gives it back to the view.
  script << "press 5 5\nrelease 5 5\nkey 27\npump\ndump\n";
  script << "rclick 100 100\ndump\n";
  // Guides hidden and rulers on; a marker dragged from the left ruler, then one from
  // the top ruler, into the picture; Undo takes the second back.
  script << "post " << ID_GUIDE_SHOW << "\npost " << ID_RULER_SHOW << "\npump\ndump\n";
  script << "press -8 150\nmove 60 150\nmove 120 150\nrelease 120 150\ndump\n";
  script << "press 150 -8\nmove 150 60\nmove 150 120\nrelease 150 120\ndump\n";
  script << "post " << ID_EDIT_UNDO << "\npump\ndump\n";
  // Zoomed in, the thumbnail frames the visible part; fitted, the frame goes.
  script << "post " << ID_VIEW_ZOOM_IN << "\npost " << ID_VIEW_ZOOM_IN << "\npump\ndump\n";
  script << "post " << ID_VIEW_ZOOM_FIT << "\npump\ndump\n";
  const std::u16string log = TestProgram::LogOf(folder);
  PROCESS_INFORMATION process;
  const bool started = TestProgram::Start(folder, script.str(), jpeg, process);
  ASSERT_TRUE(started);
  // The guide leaves the document changed, so the script ends without closing it.
  std::vector<cToolDump> dumps;
  dumps = TestProgram::RunUntil(process, log, 10, ReadDumps);
  ASSERT_EQ(dumps.size(), 10u);

  // The editing view took the tools at start.
  EXPECT_EQ(dumps[0].bound, 1);
  EXPECT_EQ(dumps[0].toolsViewActive, 1);
  EXPECT_EQ(dumps[0].menusShown, 0);
  // The zoom tool's right click: the Edit menu's tool sub-menu.
  EXPECT_EQ(dumps[1].tool, ID_TOOL_ZOOM);
  EXPECT_EQ(dumps[1].menusShown, 1);
  ASSERT_FALSE(dumps[1].menu.empty());
  EXPECT_EQ(dumps[1].menu.front(), ID_TOOL_SELECT);
  // Escape leaves for the select tool, whose menu is the object menu ending with the
  // Edit menu's clipboard commands in its order.
  EXPECT_EQ(dumps[2].tool, ID_TOOL_SELECT);
  EXPECT_EQ(dumps[3].menusShown, 2);
  const std::vector<int>& object = dumps[3].menu;
  ASSERT_GE(object.size(), 5u);
  EXPECT_EQ(std::vector<int>(object.end() - 4, object.end()),
            (std::vector<int>{ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE}));
  EXPECT_EQ(object[object.size() - 5], 0) << "a separator before them";
  for (int removed : {ID_OBJECT_IMAGE_NEW, ID_OBJECT_BACKGROUND_COLOR, ID_OBJECT_DELETE})
    EXPECT_EQ(std::count(object.begin(), object.end(), removed), 0) << removed;
  for (int once : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE})
    EXPECT_EQ(std::count(object.begin(), object.end(), once), 1) << once;
  // Guides hidden; the first marker dragged out turns them on and records one "Guide".
  EXPECT_EQ(dumps[4].guidesVisible, 0);
  EXPECT_EQ(dumps[5].guidesVisible, 1);
  EXPECT_EQ(dumps[5].verticalGuides, 0);
  EXPECT_EQ(dumps[5].horizontalGuides, 1);
  EXPECT_EQ(dumps[5].undoCount, 1);
  EXPECT_EQ(dumps[5].undoLabel, "Guide");
  EXPECT_EQ(dumps[6].verticalGuides, 1);
  EXPECT_EQ(dumps[6].horizontalGuides, 1);
  EXPECT_EQ(dumps[6].undoCount, 2);
  EXPECT_EQ(dumps[6].undoLabel, "Guide");
  // Undo restores both lists as they were before the second drag.
  EXPECT_EQ(dumps[7].verticalGuides, 0);
  EXPECT_EQ(dumps[7].horizontalGuides, 1);
  EXPECT_EQ(dumps[7].undoCount, 1);
  // The thumbnail panel follows the editing view.
  EXPECT_EQ(dumps[8].thumbnailLinked, 1);
  EXPECT_EQ(dumps[8].thumbnailFrame, 1);
  EXPECT_EQ(dumps[9].thumbnailFrame, 0);
}

// Two documents side by side and a tool that notes what reaches it.
TEST(ToolRouting, KeysImeSpacePanningAndASecondView) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  Painter::cPicture photo;
  ASSERT_TRUE(photo.Create32(640, 480));
  photo.Fill(0xFF4080C0u);
  PictureFile::cPictureFileFactory factory;
  const std::u16string first = Windows(folder.File("first.jpg"));
  const std::u16string second = Windows(folder.File("second.jpg"));
  ASSERT_TRUE(factory.SavePicture(photo, first.c_str(), PictureFile::cPictureSaveOptions()));
  ASSERT_TRUE(factory.SavePicture(photo, second.c_str(), PictureFile::cPictureSaveOptions()));

  std::ostringstream script;
  script << "idle\nopen " << Utf16ToUtf8(second) << "\npost " << ID_WINDOW_TILE_VERT << "\npump\n";
  // A switch leaves the focus with the main window; a click gives it back to the view.
  script << "watch\ntesttool 1\npress 5 5\nrelease 5 5\ndump\n";
  // Editing text: the letter reaches the tool; Ctrl+A and F4 stay commands.
  script << "key 90\npump\nctrlkey 65\nkey 115\npump\ndump\n";
  // Not editing: "Z" is a command, and so is the IME's key 229 with Z's scan code.
  script << "testtool 0\npress 5 5\nrelease 5 5\nkey 90\npump\ndump\n";
  script << "keydown 229 44\nkeyup 229 44\npump\ndump\n";
  // An IME composition with its result string goes to the tool.
  script << "send 271 0 2048\ndump\n";
  // A region in the second document (its outline animates); then, Space held, a drag
  // pans the zoomed view and the tool sees none of it.
  script << "region 10 10 100 100\npost " << ID_VIEW_ZOOM_IN << "\npost " << ID_VIEW_ZOOM_IN << "\npost "
         << ID_VIEW_ZOOM_IN << "\npump\ndump\n";
  script << "keydown 32 57\npress 60 60\nmove 40 40\nmove 20 20\ndump\nrelease 20 20\nkeyup 32 57\npump\n";
  // A press in the first document's view takes the tools there; the second view's
  // outline animation then stops.
  script << "view 0\npress 30 30\nrelease 30 30\npump\npump\npump\npump\ndump\n";
  const std::u16string log = TestProgram::LogOf(folder);
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), first, process));
  std::vector<cToolDump> dumps;
  dumps = TestProgram::RunUntil(process, log, 8, ReadDumps);
  ASSERT_EQ(dumps.size(), 8u);

  // The second document's view holds the tools; the test tool took the click.
  EXPECT_EQ(dumps[0].toolsDocument, 1);
  EXPECT_EQ(dumps[0].tool, ID_TOOL_TEXT);
  EXPECT_EQ(dumps[0].downs, 1);
  EXPECT_EQ(dumps[0].ups, 1);
  // Editing: "z" typed, no colour command; Ctrl+A and F4 ran.
  EXPECT_EQ(dumps[1].typed, "z");
  EXPECT_FALSE(dumps[1].Saw(ID_EDIT_DEFAULTCOLOR));
  EXPECT_TRUE(dumps[1].Saw(ID_SELECT_ALL));
  EXPECT_TRUE(dumps[1].Saw(ID_VIEW_HIERARCHY));
  // Not editing: "Z" is the default-colour command and types nothing.
  EXPECT_TRUE(dumps[2].Saw(ID_EDIT_DEFAULTCOLOR));
  EXPECT_EQ(dumps[2].typed, "z");
  EXPECT_TRUE(dumps[3].Saw(ID_EDIT_DEFAULTCOLOR)) << "key 229 translated from its scan code";
  EXPECT_EQ(dumps[4].ime, (std::vector<int>{2048}));
  // The region's outline animates in the tools' view.
  EXPECT_EQ(dumps[5].outlineTimers, (std::vector<int>{0, 1}));
  // Space-drag: the view scrolled, the tool saw no button or move (nor, below, the
  // release that ended the drag).
  EXPECT_EQ(dumps[6].downs, dumps[5].downs);
  EXPECT_EQ(dumps[6].moves, dumps[5].moves);
  EXPECT_EQ(dumps[6].ups, dumps[5].ups);
  EXPECT_NE(std::make_pair(dumps[6].originX, dumps[6].originY), std::make_pair(dumps[5].originX, dumps[5].originY));
  // The press in the first view: the tools moved there and the tool got the press.
  EXPECT_EQ(dumps[7].toolsDocument, 0);
  EXPECT_EQ(dumps[7].downs, dumps[6].downs + 1);
  EXPECT_EQ(dumps[7].ups, dumps[6].ups + 1);
  EXPECT_EQ(dumps[7].outlineTimers, (std::vector<int>{0, 0})) << "the second view stopped its outline timer";
}

}  // namespace
