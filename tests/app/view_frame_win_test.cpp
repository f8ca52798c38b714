// The picture viewer in the real program, as a user meets it: a file argument
// without "/e" shows in the view frame with "3/12" in the status, the keys step
// through the folder, a 640 x 480 clipboard picture pastes as one undo step, the
// tool used in the viewer comes back after an editing frame, and a file that
// cannot be read is reported (a message box) and answered false, the shown picture kept.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

using TestProgram::Windows;

struct cState {
  std::string viewFrame;  // the "viewframe" line
  std::string status;     // the "status mode" line
  int tool = -1;
  std::string shown;      // the windows shown since the last dump
};

std::vector<cState> ReadStates(const std::string& bytes) {
  return TestProgram::ReadDumps<cState>(bytes, [](cState& s, const std::string& line) {
    TestProgram::Keep(line, "viewframe ", s.viewFrame);
    TestProgram::Keep(line, "status mode ", s.status);
    if (line.rfind("current-tool ", 0) == 0) s.tool = std::atoi(line.c_str() + 13);
    if (line.rfind("shown ", 0) == 0 || line.rfind("window ", 0) == 0) s.shown += line + "\n";
  });
}

// Puts a picture of the size on the clipboard as a 24-bit DIB.
bool PutDib(int width, int height) {
  const int stride = (width * 3 + 3) & ~3;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + std::size_t(stride) * height);
  if (!memory) return false;
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(memory));
  *header = {};
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = 24;
  auto* bits = reinterpret_cast<std::uint8_t*>(header + 1);
  for (int i = 0; i < stride * height; ++i) bits[i] = std::uint8_t(i % 3 == 0 ? 200 : 60);
  GlobalUnlock(memory);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  const bool put = SetClipboardData(CF_DIB, memory) != nullptr;
  CloseClipboard();
  if (!put) GlobalFree(memory);
  return put;
}

std::string Field(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(" " + key + " ");
  if (at == std::string::npos) return "?";
  const std::size_t from = at + key.size() + 2;
  return line.substr(from, line.find(' ', from) - from);
}

TEST(ViewFrameProgram, ShowsStepsPastesRemembersAndReports) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  // Twelve pictures in a folder of their own; the third is larger.
  std::vector<std::u16string> pictures;
  std::filesystem::create_directories(folder.Path() / "pics");
  for (char c = 'a'; c <= 'l'; ++c) {
    const std::string name = std::string("pics/") + c + ".png";
    pictures.push_back(TestProgram::SavePhoto(folder, name.c_str(), c == 'c' ? 64 : 32, c == 'c' ? 48 : 24));
    ASSERT_FALSE(pictures.back().empty());
  }
  const std::u16string other = TestProgram::SavePhoto(folder, "edit.png", 40, 30);
  folder.Write("broken.png", "not a picture at all");
  const std::u16string broken = Windows(folder.File("broken.png"));
  ASSERT_TRUE(PutDib(640, 480));

  std::ostringstream script;
  script << "idle\ndump state\n";
  // Space, Right, Page Down forward; Backspace, Left, Page Up back; Home, End.
  for (int key : {VK_SPACE, VK_RIGHT, VK_NEXT, VK_BACK, VK_LEFT, VK_PRIOR, VK_HOME, VK_END})
    script << "key " << key << "\npump\ndump state\n";
  script << "post " << ID_EDIT_PASTE << "\npump\ndump state\n";
  script << "ctrlkey 90\npump\ndump state\n";
  // A tool chosen in the viewer comes back after an editing frame had another.
  script << "post " << ID_TOOL_REGION << "\npump\n";
  script << "open " << std::string(other.begin(), other.end()) << "\npump\n";
  script << "post " << ID_TOOL_SELECT << "\npump\ndump state\n";
  script << "post " << ID_WINDOW_VIEW << "\npump\ndump state\n";
  script << "cancel\nviewopen " << std::string(broken.begin(), broken.end()) << "\npump\ndump state\n";
  script << "reset\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), pictures[2], process, true));
  TestProgram::WaitForEnd(process);
  const std::vector<cState> states = ReadStates(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_EQ(states.size(), 14u);

  // Shown in the viewer, not opened for editing: the file, its size, 3/12.
  const cState& first = states[0];
  EXPECT_EQ(Field(first.viewFrame, "file"), "[c.png]") << first.viewFrame;
  EXPECT_EQ(Field(first.viewFrame, "place"), "2");
  EXPECT_EQ(Field(first.viewFrame, "of"), "12");
  EXPECT_EQ(Field(first.viewFrame, "active"), "1");
  EXPECT_EQ(Field(first.status, "mode"), "2") << first.status;
  EXPECT_NE(first.status.find("[3/12]"), std::string::npos) << first.status;
  EXPECT_NE(first.status.find("[c.png]"), std::string::npos) << first.status;
  EXPECT_NE(first.status.find("[64x48]"), std::string::npos) << first.status;

  const char* steps[] = {"[d.png]", "[e.png]", "[f.png]", "[e.png]", "[d.png]", "[c.png]", "[a.png]", "[l.png]"};
  const char* places[] = {"4/12", "5/12", "6/12", "5/12", "4/12", "3/12", "1/12", "12/12"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(steps[i]);
    EXPECT_EQ(Field(states[1 + i].viewFrame, "file"), steps[i]) << states[1 + i].viewFrame;
    EXPECT_NE(states[1 + i].status.find(std::string("[") + places[i] + "]"), std::string::npos)
        << states[1 + i].status;
  }

  // The paste: one object "Clipboard" on a 640 x 480 canvas, one undo step.
  const cState& pasted = states[9];
  EXPECT_EQ(Field(pasted.viewFrame, "size"), "640") << pasted.viewFrame;
  EXPECT_NE(pasted.viewFrame.find("size 640 480 objects 1 "), std::string::npos);
  EXPECT_NE(pasted.viewFrame.find("first [Clipboard]"), std::string::npos);
  EXPECT_EQ(Field(pasted.viewFrame, "undo"), "1");
  // Ctrl+Z: the picture of the folder again.
  const cState& undone = states[10];
  EXPECT_NE(undone.viewFrame.find("size 32 24 "), std::string::npos) << undone.viewFrame;
  EXPECT_EQ(Field(undone.viewFrame, "undo"), "0");
  EXPECT_EQ(Field(undone.viewFrame, "redo"), "1");

  // The editing frame's tool, then the viewer's again.
  EXPECT_EQ(states[11].tool, ID_TOOL_SELECT);
  EXPECT_EQ(Field(states[11].viewFrame, "active"), "0") << states[11].viewFrame;
  EXPECT_EQ(Field(states[12].viewFrame, "active"), "1");
  EXPECT_EQ(states[12].tool, ID_TOOL_REGION);

  // The broken file: answered false, reported, the shown picture kept.
  const cState& refused = states[13];
  EXPECT_EQ(Field(refused.viewFrame, "opened"), "0") << refused.viewFrame;
  EXPECT_EQ(Field(refused.viewFrame, "file"), "[l.png]");
  EXPECT_NE(refused.shown.find("window #32770"), std::string::npos) << refused.shown;
}

}  // namespace
