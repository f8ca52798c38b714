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
#include "support/host_home_win.h"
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
  const HostHome::cTrashes trashes;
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
  // Into the tests' own recycle bin; the host's is left as it was.
  if (!HostHome::Home().empty()) {
    EXPECT_EQ(trashes.AddedToTests(L"a.jpg"), 1u) << "XDG_DATA_HOME names the tests' trash (tests/CMakeLists.txt)";
    EXPECT_EQ(HostHome::Names(HostHome::HostTrash()), trashes.host);
  }
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "pics" / "b.jpg"));
  EXPECT_EQ(states[7].show, "slideshow none");
  EXPECT_EQ(states[7].main, "main enabled 1 focused 1");
}

// Delete in the show answered No: the file stays and so does the show, on that picture.
TEST(SlideShowProgram, DeleteAnsweredNoStaysOnThePicture) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  std::filesystem::create_directories(folder.Path() / "pics");
  for (const char* name : {"pics/a.jpg", "pics/b.jpg"})
    ASSERT_FALSE(TestProgram::SavePhoto(folder, name, 64, 48).empty());
  const std::u16string start = TestProgram::Windows(folder.File("pics/a.jpg"));
  std::ostringstream script;
  script << "idle\npost 1254\nidle\ndump state\nanswer 7\nkey " << VK_DELETE << "\nidle\npump\ndump state\n";
  script << "key " << VK_ESCAPE << "\nidle\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), start, process));
  TestProgram::WaitForEnd(process, 60000);
  const std::vector<cShowState> states = ReadShowStates(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_GE(states.size(), 2u);
  EXPECT_EQ(ShownName(states[0].show), "a.jpg") << states[0].show;
  EXPECT_EQ(ShownName(states[1].show), "a.jpg") << "the show left the picture kept: " << states[1].show;
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "pics" / "a.jpg")) << "No deleted the file";
}

// The program closed while the show runs (File > Exit posted to the main window,
// handled inside the show's loop): the main window goes over the show and the program
// ends, as it does with no show.
TEST(SlideShowProgram, TheProgramClosedOverTheShowEnds) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  std::filesystem::create_directories(folder.Path() / "pics");
  for (const char* name : {"pics/a.jpg", "pics/b.jpg"})
    ASSERT_FALSE(TestProgram::SavePhoto(folder, name, 64, 48).empty());
  const std::u16string start = TestProgram::Windows(folder.File("pics/a.jpg"));
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npost 1254\nidle\ndump state\npost 1022\n", start, process));
  DWORD exitCode = 99;
  const bool ended = TestProgram::WaitForEnd(process, 60000, &exitCode);
  const std::vector<cShowState> states = ReadShowStates(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(ShownName(states[0].show), "a.jpg") << "the show runs: " << states[0].show;
  EXPECT_TRUE(ended) << "the program did not end once its window had closed";
  EXPECT_EQ(exitCode, 0u);
}

}  // namespace

namespace {

struct cToolBarButton {
  int id = 0;
  int coloured = 0;
  std::string tip;
};

// The "toolbar-button" lines of each dump, one list per "slideshow" line.
std::vector<std::vector<cToolBarButton>> ReadToolBars(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<std::vector<cToolBarButton>> bars;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("slideshow ", 0) == 0) bars.emplace_back();
    if (line.rfind("toolbar-button ", 0) != 0 || bars.empty()) continue;
    cToolBarButton b;
    std::istringstream fields(line.substr(15));
    std::string word;
    fields >> b.id >> word >> b.coloured;
    const std::size_t open = line.find(" tip ["), close = line.rfind(']');
    if (open != std::string::npos && close != std::string::npos && close > open + 6)
      b.tip = line.substr(open + 6, close - open - 6);
    bars.back().push_back(b);
  }
  return bars;
}

}  // namespace

// The show's floating tool bar as painted: every button shows a coloured icon (a text
// on the grey face has no coloured pixel) and has a tip.
TEST(SlideShowProgram, ToolBarButtonsShowIconsAndTips) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  std::filesystem::create_directories(folder.Path() / "pics");
  for (const char* name : {"pics/a.jpg", "pics/b.jpg"}) ASSERT_FALSE(TestProgram::SavePhoto(folder, name, 64, 48).empty());
  const std::u16string start = TestProgram::Windows(folder.File("pics/a.jpg"));
  std::ostringstream script;
  script << "idle\npost 1254\nidle\npump\ndump state\n";
  script << "key " << VK_ESCAPE << "\nidle\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), start, process));
  TestProgram::WaitForEnd(process, 60000);
  const auto bars = ReadToolBars(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_GE(bars.size(), 1u);
  // Prev, Play, Next, +, -, Actual, Window Fit, Width Fit, Height Fit, -90, +90, Save,
  // Save As, Edit, Delete, Thumbnail, Options, Stop; and Always Show with its text.
  const int buttons[] = {1189, 1188, 1186, 1264, 1265, 1262, 1263, 1250, 1248,
                         1125, 1126, 1190, 1191, 1184, 1183, 1901, 1187, 1185};
  for (int id : buttons) {
    bool found = false;
    for (const cToolBarButton& b : bars[0]) {
      if (b.id != id) continue;
      found = true;
      EXPECT_GT(b.coloured, 20) << "button " << id << " shows no icon";
      EXPECT_FALSE(b.tip.empty()) << "button " << id << " has no tip";
    }
    EXPECT_TRUE(found) << id;
  }
  bool alwaysShow = false;
  for (const cToolBarButton& b : bars[0]) alwaysShow = alwaysShow || (b.id == 1331 && b.tip == "Always Show");
  EXPECT_TRUE(alwaysShow);
}
