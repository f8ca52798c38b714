// The select tool in the built test program: a copy of the picture dragged across the
// canvas moves as one "Move" step, and Undo puts it back where it was.
#include <gtest/gtest.h>

#include <windows.h>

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

struct cDocDump {
  std::string hash, history, selection;
  int tool = 0;
};

// One record per dump: the first document's composite hash, history and selection.
std::vector<cDocDump> ReadDumps(const std::string& bytes) {
  // The log is UTF-16 with a byte-order mark; the dump is ASCII.
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<cDocDump> dumps;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("documents ", 0) == 0) {
      dumps.emplace_back();
    } else if (dumps.empty()) {
      continue;
    } else if (line.rfind("document 0 ", 0) == 0) {
      const std::size_t at = line.find(" hash ");
      if (at != std::string::npos) dumps.back().hash = line.substr(at + 6, 8);
    } else if (line.rfind("history 0 ", 0) == 0) {
      dumps.back().history = line;
    } else if (line.rfind("selection 0", 0) == 0) {
      dumps.back().selection = line;
    } else if (line.rfind("current-tool ", 0) == 0) {
      dumps.back().tool = std::stoi(line.substr(13));
    }
  }
  return dumps;
}

TEST(SelectToolProgram, ADragMovesTheCopyAndUndoPutsItBack) {
  cScratchFolder folder;
  const std::u16string program = Windows(folder.File("MorlavenProTestHook.exe"));
  ASSERT_TRUE(CopyFileW(TestProgram::Built().c_str(), AsWchar(program.c_str()), FALSE)) << "no test program beside the tests";
  folder.Write("IsPortable.asl", "");
  // Two halves, so that a moved copy changes what the canvas shows.
  Painter::cPicture photo;
  ASSERT_TRUE(photo.Create32(640, 480));
  photo.Fill(0xFF4080C0u);
  for (std::int32_t y = 0; y < 480; ++y) {
    std::uint32_t* row = reinterpret_cast<std::uint32_t*>(photo.Row(y));
    for (std::int32_t x = 320; x < 640; ++x) row[x] = 0xFFC04020u;
  }
  PictureFile::cPictureFileFactory factory;
  const std::u16string png = Windows(folder.File("halves.png"));
  ASSERT_TRUE(factory.SavePicture(photo, png.c_str(), PictureFile::cPictureSaveOptions()));

  std::ostringstream script;
  script << "idle\ndump\n";
  script << "post " << 1137 << "\npump\ndump\n";  // the background copied into an image above it
  script << "press 300 250\nmove 320 260\nmove 340 270\nrelease 340 270\npump\ndump\n";
  script << "post " << ID_EDIT_UNDO << "\npump\ndump\n";
  const std::u16string log = TestProgram::LogOf(folder);
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), png, process));
  std::vector<cDocDump> dumps;
  for (int wait = 0; wait < 240 && dumps.size() < 4; ++wait) {
    if (WaitForSingleObject(process.hProcess, 500) == WAIT_OBJECT_0) break;
    dumps = ReadDumps(cScratchFolder::ReadBytes(log));
  }
  Sleep(300);
  TerminateProcess(process.hProcess, 0);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  dumps = ReadDumps(cScratchFolder::ReadBytes(log));
  ASSERT_EQ(dumps.size(), 4u);

  EXPECT_EQ(dumps[0].tool, ID_TOOL_SELECT);
  const std::string copied = dumps[1].hash;
  EXPECT_EQ(copied, dumps[0].hash) << "the copy lies exactly over the background";
  EXPECT_NE(dumps[1].history.find("undo 1 "), std::string::npos) << dumps[1].history;
  // The drag: one "Move" step, and the canvas shows the copy moved.
  EXPECT_NE(dumps[2].history.find("undo 2 redo 0 | "), std::string::npos) << dumps[2].history;
  EXPECT_EQ(dumps[2].history.substr(dumps[2].history.size() - 7), " | Move") << dumps[2].history;
  EXPECT_NE(dumps[2].hash, copied);
  // Undo: back where it was.
  EXPECT_NE(dumps[3].history.find("undo 1 redo 1"), std::string::npos) << dumps[3].history;
  EXPECT_EQ(dumps[3].hash, copied);
}

}  // namespace
