// The slide show in the real program (the test build's script hook): View > Slide Show
// on a picture in a folder of five JPEGs, one broken, stepped by the keys, a file
// deleted, and Esc back to the main window. The script's steps run inside the show's
// own loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/scratch_folder.h"
#include "tests/app/test_program_win.h"

namespace {

struct cShowState {
  std::string show;  // the "slideshow" line
  std::string main;  // the "main enabled" line
};

std::vector<cShowState> ReadShowStates(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<cShowState> states;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("slideshow ", 0) == 0) states.push_back({line, ""});
    if (line.rfind("main enabled ", 0) == 0 && !states.empty()) states.back().main = line;
  }
  return states;
}

std::string ShownName(const std::string& line) {
  // "slideshow <path> index ..."
  const std::size_t end = line.find(" index ");
  if (end == std::string::npos) return line;
  const std::string path = line.substr(10, end - 10);
  return path.substr(path.find_last_of("\\/") + 1);
}

TEST(SlideShowProgram, F5RunsTheFolderAndTheKeysStepDeleteAndReturn) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  std::filesystem::create_directories(folder.Path() / "pics");
  for (const char* name : {"pics/a.jpg", "pics/b.jpg", "pics/d.jpg", "pics/e.jpg"})
    ASSERT_FALSE(TestProgram::SavePhoto(folder, name, 64, 48).empty());
  folder.Write("pics/c.jpg", "not a picture");
  const std::u16string start = TestProgram::Windows(folder.File("pics/b.jpg"));
  std::ostringstream script;
  script << "idle\npost 1254\nidle\n";
  script << "dump state\n";
  // Right over the broken file, Left, Home, End, then Delete on the first.
  for (int key : {VK_RIGHT, VK_LEFT, VK_HOME, VK_END, VK_HOME})
    script << "key " << key << "\nidle\ndump state\n";
  // The shell asks before recycling: Yes.
  script << "answer 6\nkey " << VK_DELETE << "\nidle\npump\ndump state\n";
  script << "key " << VK_ESCAPE << "\nidle\ndump state\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), start, process));
  TestProgram::WaitForEnd(process, 60000);
  const std::vector<cShowState> states = ReadShowStates(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_EQ(states.size(), 8u);
  const char* shown[] = {"b.jpg", "d.jpg", "b.jpg", "a.jpg", "e.jpg", "a.jpg", "b.jpg"};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(ShownName(states[i].show), shown[i]) << i << ": " << states[i].show;
    EXPECT_NE(states[i].show.find(" count 5 "), std::string::npos) << states[i].show;
    EXPECT_EQ(states[i].main, "main enabled 0 focused 0") << i;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "pics" / "a.jpg")) << "recycled";
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "pics" / "b.jpg"));
  EXPECT_EQ(states[7].show, "slideshow none");
  EXPECT_EQ(states[7].main, "main enabled 1 focused 1");
}

}  // namespace
