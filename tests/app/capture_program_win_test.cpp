// Screen capture in the built test program: Window > Screen Capture opens the capture
// tab, R shows the capture box, and the program still
// closes by itself with the tab open.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"

namespace {

std::string Narrow(const std::string& utf16le) {
  std::string text;
  for (std::size_t i = 2; i + 1 < utf16le.size(); i += 2) text += utf16le[i];
  return text;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CaptureProgram, TheTabOpensTheBoxShowsAndTheProgramCloses) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder,
                                 "post 4010\npump\ndump state\nkey 82\npump\npump\ndump state\nquit\n", u"",
                                 process));
  DWORD exitCode = 1;
  const bool ended = TestProgram::WaitForEnd(process, 120000, &exitCode);
  const std::string log = Narrow(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  EXPECT_TRUE(ended) << log.substr(0, 2000);
  EXPECT_EQ(exitCode, 0u);
  // Both dumps: the capture tab is there and active.
  EXPECT_EQ(Count(log, "child MvCaptureFrame \"Screen Capture\" active 1"), 2u) << log.substr(0, 3000);
  // After R: the box (a dialog without a caption) came up; its move area and handles
  // follow the pointer, which this test does not place.
  const std::string tab = "child MvCaptureFrame";
  const std::size_t second = log.find(tab, log.find(tab) + 1);
  ASSERT_NE(second, std::string::npos);
  const std::string after = log.substr(second);
  EXPECT_NE(after.find("window up #32770 \"\""), std::string::npos);
}

}  // namespace
