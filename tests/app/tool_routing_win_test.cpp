// The canvas hands its clicks and keys to the current tool, through the built test
// program: a right click opens the menu of the current tool, Escape goes back to the
// select tool, and a marker dragged out of the top ruler makes one "Guide" that Undo
// takes back; the thumbnail panel frames the zoomed view and drops the frame at fit.
#include <gtest/gtest.h>

#include <windows.h>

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
};

std::vector<cToolDump> ReadDumps(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<cToolDump> dumps;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word, skip;
    words >> word;
    if (word == "current-tool") {
      dumps.emplace_back();
      words >> dumps.back().tool >> skip >> dumps.back().bound >> skip >> dumps.back().toolsViewActive;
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
  const std::u16string program = Windows(folder.File("MorlavenProTestHook.exe"));
  ASSERT_TRUE(CopyFileW(TestProgram::Built().c_str(), AsWchar(program.c_str()), FALSE)) << "no test program beside the tests";
  folder.Write("IsPortable.asl", "");
  Painter::cPicture photo;
  ASSERT_TRUE(photo.Create32(640, 480));
  photo.Fill(0xFF4080C0u);
  PictureFile::cPictureFileFactory factory;
  const std::u16string jpeg = Windows(folder.File("photo.jpg"));
  ASSERT_TRUE(factory.SavePicture(photo, jpeg.c_str(), PictureFile::cPictureSaveOptions()));

  std::ostringstream script;
  script << "idle\ndump\n";
  script << "post " << ID_TOOL_ZOOM << "\npump\nrclick 100 100\ndump\n";
  // A switch leaves the focus with the main window; a click gives it back to the view.
  script << "press 5 5\nrelease 5 5\nkey 27\npump\ndump\n";
  script << "rclick 100 100\ndump\n";
  // Rulers on, then a marker dragged from the top ruler down into the picture.
  script << "post " << ID_RULER_SHOW << "\npump\npress 150 -8\nmove 150 60\nmove 150 120\nrelease 150 120\ndump\n";
  script << "post " << ID_EDIT_UNDO << "\npump\ndump\n";
  // Zoomed in, the thumbnail frames the visible part; fitted, the frame goes.
  script << "post " << ID_VIEW_ZOOM_IN << "\npost " << ID_VIEW_ZOOM_IN << "\npump\ndump\n";
  script << "post " << ID_VIEW_ZOOM_FIT << "\npump\ndump\n";
  const std::u16string log = TestProgram::LogOf(folder);
  PROCESS_INFORMATION process;
  // The tool objects are not all built yet: a plain base tool stands in for each.
  SetEnvironmentVariableW(L"MORLAVEN_TEST_STAND_IN_TOOLS", L"1");
  const bool started = TestProgram::Start(folder, script.str(), jpeg, process);
  SetEnvironmentVariableW(L"MORLAVEN_TEST_STAND_IN_TOOLS", nullptr);
  ASSERT_TRUE(started);
  // The guide leaves the document changed, so the script ends without closing it.
  std::vector<cToolDump> dumps;
  for (int wait = 0; wait < 240 && dumps.size() < 8; ++wait) {
    if (WaitForSingleObject(process.hProcess, 500) == WAIT_OBJECT_0) break;
    dumps = ReadDumps(cScratchFolder::ReadBytes(log));
  }
  TerminateProcess(process.hProcess, 0);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  dumps = ReadDumps(cScratchFolder::ReadBytes(log));
  ASSERT_EQ(dumps.size(), 8u);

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
  for (int removed : {ID_OBJECT_IMAGE_NEW, ID_OBJECT_BACKGROUND_COLOR})
    EXPECT_EQ(std::count(object.begin(), object.end(), removed), 0) << removed;
  // One guide, one "Guide" entry; Undo restores the empty lists.
  EXPECT_EQ(dumps[4].verticalGuides, 1);
  EXPECT_EQ(dumps[4].horizontalGuides, 0);
  EXPECT_EQ(dumps[4].undoCount, 1);
  EXPECT_EQ(dumps[4].undoLabel, "Guide");
  EXPECT_EQ(dumps[5].verticalGuides, 0);
  EXPECT_EQ(dumps[5].undoCount, 0);
  // The thumbnail panel follows the editing view.
  EXPECT_EQ(dumps[6].thumbnailLinked, 1);
  EXPECT_EQ(dumps[6].thumbnailFrame, 1);
  EXPECT_EQ(dumps[7].thumbnailFrame, 0);
}

}  // namespace
