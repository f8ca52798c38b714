// The tool switch of the built test program: Edit-menu tool items posted and the
// tool keys (plain and with Shift) give the tool and its modes in the dump, X and Z
// swap and reset the colours; without tool objects the tool commands are grey and
// nothing switches; the start tool follows whether a document opened.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

using TestProgram::Windows;

struct cDump {
  int tool = 0;
  std::map<std::string, long long> modes;  // the tool-modes and colours words
};

std::string Text(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  return text;
}

std::vector<cDump> ReadDumps(const std::string& text) {
  std::vector<cDump> dumps;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "current-tool") {
      dumps.emplace_back();
      words >> dumps.back().tool;
    } else if ((word == "tool-modes" || word == "colours") && !dumps.empty()) {
      for (std::string key, value; words >> key >> value;) {
        if (key == "quick-mask") {
          std::string second;
          words >> second;
          dumps.back().modes["quick-mask1"] = std::stoll(second, nullptr, 16);
        }
        const bool hex = word == "colours" && key != "slot" && key != "sets";
        dumps.back().modes[key] = std::stoll(value, nullptr, hex ? 16 : 10);
      }
    }
  }
  return dumps;
}

// The state letters of a menu item in the "menu" listing; empty when not listed.
std::string MenuState(const std::string& text, int id) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, state;
    int itemId = 0;
    words >> kind >> itemId >> state;
    if (kind == "item" && itemId == id) return state;
  }
  return "";
}

class ToolSwitchProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    program = Windows(folder.File("MorlavenProTestHook.exe"));
    ASSERT_TRUE(CopyFileW(TestProgram::Built().c_str(), AsWchar(program.c_str()), FALSE)) << "no test program";
    folder.Write("IsPortable.asl", "");
  }
  std::u16string Photo() {
    Painter::cPicture photo;
    EXPECT_TRUE(photo.Create32(320, 240));
    photo.Fill(0xFF4080C0u);
    PictureFile::cPictureFileFactory factory;
    const std::u16string jpeg = Windows(folder.File("photo.jpg"));
    EXPECT_TRUE(factory.SavePicture(photo, jpeg.c_str(), PictureFile::cPictureSaveOptions()));
    return jpeg;
  }
  // Runs the script to its end ("quit" last); the log's text.
  std::string Run(const std::string& script, const std::u16string& file) {
    PROCESS_INFORMATION process;
    const bool started = TestProgram::Start(folder, script, file, process);
    if (!started) return "";
    // Fifteen dumps on a loaded machine: room enough to finish, a hang still ends.
    TestProgram::WaitForEnd(process, 300000);
    return Text(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  }
  cScratchFolder folder;
  std::u16string program;
};

TEST_F(ToolSwitchProgram, MenuItemsAndKeysGiveTheToolAndItsModes) {
  std::ostringstream s;
  auto post = [&](int id) { s << "post " << id << "\npump\n"; };
  auto key = [&](char k) { s << "key " << int(k) << "\npump\n"; };
  auto shift = [&](char k) { s << "shiftkey " << int(k) << "\npump\n"; };
  s << "idle\ndump\n";                          // 0
  post(ID_TOOL_REGION_CIRCLE), s << "dump\n";   // 1
  post(ID_TOOL_REGION_FREE), s << "dump\n";     // 2
  key('M'), s << "dump\n";                      // 3
  shift('M'), s << "dump\n";                    // 4
  post(ID_TOOL_STAR), s << "dump\n";            // 5
  shift('H'), s << "dump\n";                    // 6
  key('E'), shift('B'), s << "dump\n";          // 7
  shift('B'), s << "dump\n";                    // 8
  key('E'), s << "dump\n";                      // 9
  key('X'), s << "dump\n";                      // 10
  key('Z'), s << "dump\n";                      // 11
  post(ID_TOOL_ENHANCE_DODGE), shift('N'), s << "dump\n";  // 12
  post(ID_TOOL_CURVE), shift('I'), s << "dump\n";          // 13
  post(ID_TOOL_BROWSE), s << "dump\n";                     // 14
  s << "quit\n";
  const std::string log = Run(s.str(), Photo());
  std::vector<cDump> d = ReadDumps(log);
  ASSERT_EQ(d.size(), 15u) << log.substr(0, 1500);

  EXPECT_EQ(d[0].tool, ID_TOOL_SELECT) << "a document opened at start";
  EXPECT_EQ(d[1].tool, ID_TOOL_REGION_SHAPE);
  EXPECT_EQ(d[1].modes["region"], 2);
  EXPECT_EQ(d[1].modes["last-shape"], 2);
  EXPECT_EQ(d[1].modes["slot"], 2);
  EXPECT_EQ(d[2].tool, ID_TOOL_REGION_LASSO);
  EXPECT_EQ(d[2].modes["region"], 3);
  EXPECT_EQ(d[2].modes["last-lasso"], 3);
  EXPECT_EQ(d[3].tool, ID_TOOL_REGION_SHAPE) << "M";
  EXPECT_EQ(d[3].modes["region"], 2) << "the ellipse remembered";
  EXPECT_EQ(d[4].modes["region"], 1) << "Shift+M";
  EXPECT_EQ(d[5].tool, ID_TOOL_SHAPE);
  EXPECT_EQ(d[5].modes["shape"], 4);
  EXPECT_EQ(d[5].modes["corners"], 5);
  EXPECT_EQ(d[6].modes["shape"], 5) << "Shift+H: the arrow";
  EXPECT_EQ(d[7].tool, ID_TOOL_BRUSH) << "Shift+B from the eraser";
  EXPECT_EQ(d[7].modes["brush"], 0);
  EXPECT_EQ(d[7].modes["slot"], 0);
  EXPECT_EQ(d[8].modes["brush"], 1);
  EXPECT_EQ(d[9].tool, ID_TOOL_ERASER);
  EXPECT_EQ(d[9].modes["slot"], 1);
  EXPECT_EQ(d[10].modes["fg"], 0xFFFFFFFF) << "X";
  EXPECT_EQ(d[10].modes["bg"], 0xFF000000);
  EXPECT_EQ(d[10].modes["slot"], 1);
  EXPECT_EQ(d[11].modes["fg"], 0xFF000000) << "Z";
  EXPECT_EQ(d[11].modes["bg"], 0xFFFFFFFF);
  EXPECT_GT(d[11].modes["sets"], d[10].modes["sets"]);
  EXPECT_EQ(d[12].tool, ID_TOOL_ENHANCE);
  EXPECT_EQ(d[12].modes["enhance"], 0) << "Shift+N from dodge: blur";
  EXPECT_EQ(d[13].tool, ID_TOOL_LINE);
  EXPECT_EQ(d[13].modes["path"], 2) << "Shift+I from the curve";
  EXPECT_EQ(d[14].tool, ID_TOOL_BROWSE);
}

TEST_F(ToolSwitchProgram, WithoutADocumentToolsSwitchAndColoursSwap) {
  // Every tool command has its object now: the zoom tool switches without a document.
  const std::string script = "idle\nmenu\ndump\npost " + std::to_string(ID_TOOL_ZOOM) + "\npump\npost " +
                             std::to_string(ID_EDIT_SWITCHCOLOR) + "\npump\ndump\nquit\n";
  const std::string log = Run(script, u"");
  std::vector<cDump> d = ReadDumps(log);
  ASSERT_EQ(d.size(), 2u) << log.substr(0, 1500);
  // The select tool's object serves the browse command, the start tool without a document.
  EXPECT_EQ(d[0].tool, ID_TOOL_BROWSE);
  EXPECT_EQ(d[1].tool, ID_TOOL_ZOOM);
  EXPECT_EQ(d[1].modes["fg"], 0xFFFFFFFF) << "the colours swap without a document";
  EXPECT_EQ(MenuState(log, ID_TOOL_ZOOM).substr(0, 1), "e");
  EXPECT_EQ(MenuState(log, ID_TOOL_SELECT).substr(0, 1), "e");
  EXPECT_EQ(MenuState(log, ID_EDIT_SWITCHCOLOR).substr(0, 1), "e");
  // The colour dialog is there without a document: picking a colour opens it.
  EXPECT_EQ(MenuState(log, ID_COLOR_PICK).substr(0, 1), "e");
}

TEST_F(ToolSwitchProgram, WithoutADocumentTheStartToolIsBrowse) {
  std::vector<cDump> d = ReadDumps(Run("idle\ndump\nquit\n", u""));
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].tool, ID_TOOL_BROWSE);
}

}  // namespace
