// The text tool in the built test program, one run: a click on the canvas and two
// typed characters leave no step until the tool switch makes them one "New Text";
// then the keystroke trace types into a 2,000-character text of 40 paragraphs, whose
// keys are one "Text" step.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

// Drives the built program through a script and judges it by the state dumps in its log. The log
// is read again while the program runs until three dumps have begun, then once more after it has
// ended, and each dump becomes one record whose tool and history the test compares. A field whose
// line has not arrived keeps its default.
struct cDump {
  std::string history, trace;
  int tool = 0;
};

std::vector<cDump> ReadDumps(const std::string& bytes) {
  std::string text;
  // Keeps the low byte of each two-byte unit after the two-byte mark, so only ASCII survives; a
  // unit half written at the end is left out.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<cDump> dumps;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // This line opens a new dump, so a dump counts before its other lines have arrived.
    if (line.rfind("documents ", 0) == 0)
      dumps.emplace_back();
    else if (dumps.empty())
      continue;
    else if (line.rfind("history 0 ", 0) == 0)
      dumps.back().history = line;
    else if (line.rfind("current-tool ", 0) == 0)
      dumps.back().tool = std::stoi(line.substr(13));
    else if (line.rfind("texttrace ", 0) == 0)
      dumps.back().trace = line;
  }
  return dumps;
}

// The labels keep their leading separator, as in " | New Text"; a history without steps gives an
// empty string.
std::string LabelsOf(const std::string& history) {
  const std::size_t bar = history.find(" | ");
  return bar == std::string::npos ? "" : history.substr(bar);
}

TEST(TextToolProgram, ANewTextIsOneStepAtTheSwitchAndTheTraceTypesIntoALongText) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png");
  std::ostringstream script;
  script << "idle\nreset " << std::string(photo.begin(), photo.end()) << "\npump\n";
  script << "post " << ID_TOOL_TEXT << "\npump\npress 200 150\nrelease 200 150\npump\n";
  // 72 and 105 are the character codes of "Hi".
  script << "send " << WM_CHAR << " 72 1\nsend " << WM_CHAR << " 105 1\npump\ndump state\n";
  script << "post " << ID_TOOL_SELECT << "\npump\ndump state\n";
  script << "texttrace 41\npump\ndump state\nquit\n";
  const std::u16string log = TestProgram::LogOf(folder);
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), u"", process));
  std::vector<cDump> dumps;
  for (int wait = 0; wait < 240 && dumps.size() < 3; ++wait) {
    // The wait is also the polling pause: 240 rounds of 500 ms allow about two minutes.
    if (WaitForSingleObject(process.hProcess, 500) == WAIT_OBJECT_0) break;
    dumps = ReadDumps(cScratchFolder::ReadBytes(log));
  }
  // The third dump may have only begun; this lets its remaining lines reach the log before the
  // process is ended.
  Sleep(300);
  TerminateProcess(process.hProcess, 0);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  dumps = ReadDumps(cScratchFolder::ReadBytes(log));
  ASSERT_EQ(dumps.size(), 3u);

  EXPECT_EQ(dumps[0].tool, ID_TOOL_TEXT);
  EXPECT_EQ(LabelsOf(dumps[0].history), "") << "the new text waits for the run's end: " << dumps[0].history;
  EXPECT_EQ(dumps[1].tool, ID_TOOL_SELECT);
  EXPECT_EQ(LabelsOf(dumps[1].history), " | New Text") << dumps[1].history;
  EXPECT_NE(dumps[2].trace.find("length 2039 paragraphs 40 "), std::string::npos) << dumps[2].trace;
  EXPECT_NE(dumps[2].trace.find(" keys 40 "), std::string::npos) << dumps[2].trace;
  EXPECT_EQ(dumps[2].tool, ID_TOOL_TEXT);
  const std::string labels = LabelsOf(dumps[2].history);
  // " | Text" is seven characters, so a last step "New Text", ending in "ew Text", does not match.
  // The size check keeps substr from throwing on shorter labels.
  EXPECT_EQ(labels.substr(labels.size() < 7 ? 0 : labels.size() - 7), " | Text") << dumps[2].history;
}

}  // namespace
