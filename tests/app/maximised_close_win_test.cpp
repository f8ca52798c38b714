// Closing a maximised editing frame in the built program, every way a user can: the
// menu bar's close button, Ctrl+W, File > Close, Window > Close, the save question
// answered Cancel (the document stays) and No (it goes), and the last of two frames.
// A run that does not end in time is stopped and fails with the last step it reached,
// instead of hanging. The menu bar keeps the frame's buttons while it is maximised.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

std::string ReadLog(const std::u16string& path) {
  const std::string bytes = cScratchFolder::ReadBytes(path);
  std::u16string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
  return Utf16ToUtf8(text);
}

// The "state" blocks' document and child lines, one string per block.
std::vector<std::string> States(const std::string& log) {
  std::vector<std::string> states;
  std::istringstream in(log);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "state") {
      states.emplace_back();
      inside = true;
    } else if (line == "end") {
      inside = false;
    } else if (inside && (line.rfind("document ", 0) == 0 || line.rfind("child ", 0) == 0)) {
      states.back() += line + "\n";
    }
  }
  return states;
}

int Count(const std::string& text, const std::string& word) {
  int n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(MaximisedClose, EveryWayOfClosingAMaximisedEditingFrameEnds) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  folder.Write("MorlavenProConfig.asl",
               Utf16LeBytes(u"MorlavenPro = {\r\n\tMainFrame = {\r\n\t\tMDIMaximize = true\r\n\t}\r\n};\r\n"));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.jpg", 64, 48);
  const std::u16string second = TestProgram::SavePhoto(folder, "second.jpg", 48, 64);
  ASSERT_FALSE(photo.empty());
  ASSERT_FALSE(second.empty());
  const std::string open = "reset " + Utf16ToUtf8(photo) + "\npump\n";
  // Each way: open the photo maximised, note, close, note.
  const struct {
    const char* name;
    std::string steps;
    bool stays;
  } ways[] = {
      {"the menu bar's close button", "post 61536\n", false},
      {"Ctrl+W", "ctrlkey 87\n", false},
      {"File > Close", "post 1086\n", false},
      {"Window > Close", "post 33094\n", false},
      {"the save question answered Cancel", "post 1120\npump\ncancel\npost 61536\n", true},
      {"the save question answered No", "post 1120\npump\nanswer 7\npost 61536\n", false},
  };
  std::string script = "cancel\nidle\n";
  for (const auto& way : ways) script += open + "dump state\n" + way.steps + "pump\npump\ndump state\n";
  // The last of two: the other one takes over maximised, then goes too.
  script += "cancel\nreset " + Utf16ToUtf8(photo) + "\ndrop " + Utf16ToUtf8(second) +
            "\npump\ndump state\npost 61536\npump\ndump state\npost 61536\npump\ndump state\n";
  script += "answer 7\nreset\nquit\n";

  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  // The watchdog: a program that does not end in time is stopped and the test fails.
  const bool ended = WaitForSingleObject(process.hProcess, 200000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 99);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const std::vector<std::string> states = States(ReadLog(TestProgram::LogOf(folder)));
  ASSERT_TRUE(ended) << "the program hung after " << states.size() << " states, at \""
                     << (states.size() / 2 < std::size(ways) ? ways[states.size() / 2].name : "the last of two")
                     << "\"";
  ASSERT_EQ(states.size(), 2 * std::size(ways) + 3);
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    const std::string& before = states[2 * i];
    const std::string& after = states[2 * i + 1];
    EXPECT_EQ(Count(before, "maximised 1"), 2) << ways[i].name << "\n" << before;  // the document and its frame
    EXPECT_EQ(Count(after, "document "), ways[i].stays ? 1 : 0) << ways[i].name << "\n" << after;
  }
  const std::string* last = &states[2 * std::size(ways)];
  EXPECT_EQ(Count(last[0], "document "), 2) << last[0];
  EXPECT_EQ(Count(last[1], "document "), 1) << last[1];
  EXPECT_EQ(Count(last[1], "maximised 1"), 2) << last[1];
  EXPECT_EQ(Count(last[2], "document "), 0) << last[2];
}

// Closing several maximised documents at once (File > Close All, Window > Close All, the
// exit): each one's end used to hand the maximised state to the next, which the MDI
// client drew un-maximised and cascaded for a moment, document after document. Nothing of
// the closing documents is drawn now until they are gone: no frame painted un-maximised,
// and the screen over the documents unchanged at each one's end.
TEST(MaximisedClose, ClosingSeveralDrawsNoDocumentUnmaximised) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  folder.Write("MorlavenProConfig.asl",
               Utf16LeBytes(u"MorlavenPro = {\r\n\tMainFrame = {\r\n\t\tMDIMaximize = true\r\n\t}\r\n};\r\n"));
  const std::u16string photos[] = {TestProgram::SavePhoto(folder, "red.png", 400, 300, 0xFFC04040u),
                                   TestProgram::SavePhoto(folder, "green.png", 400, 300, 0xFF40C040u),
                                   TestProgram::SavePhoto(folder, "blue.png", 400, 300, 0xFF4040C0u)};
  for (const std::u16string& photo : photos) ASSERT_FALSE(photo.empty());
  const struct {
    const char* name;
    int command;
  } ways[] = {{"File > Close All", ID_FILE_CLOSE_ALL}, {"Window > Close All", ID_WINDOW_CLOSE_ALL}, {"Exit", ID_APP_EXIT}};
  std::string script = "cancel\nidle\n";
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    script += "reset " + Utf16ToUtf8(photos[0]) + "\ndrop " + Utf16ToUtf8(photos[1]) + "\ndrop " +
              Utf16ToUtf8(photos[2]) + "\npump\nwait 300\ndump state\nclosewatch " +
              Utf16ToUtf8(folder.File(("watch" + std::to_string(i) + ".txt").c_str())) + "\npost " +
              std::to_string(ways[i].command) + "\npump\npump\nclosewatch\ndump state\n";
  }
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  const bool ended = TestProgram::WaitForEnd(process, 200000);
  ASSERT_TRUE(ended) << "the program did not end at the exit";
  const std::vector<std::string> states = States(ReadLog(TestProgram::LogOf(folder)));
  ASSERT_GE(states.size(), 2 * std::size(ways) - 1);
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    SCOPED_TRACE(ways[i].name);
    const std::string& before = states[2 * i];
    ASSERT_EQ(Count(before, "document "), 3) << before;
    EXPECT_GE(Count(before, "active 1 maximised 1"), 1) << before;
    if (i + 1 < std::size(ways)) {
      const std::string& after = states[2 * i + 1];
      EXPECT_EQ(Count(after, "document "), 0) << after;
    }
    const std::string watch = cScratchFolder::ReadBytes(folder.File(("watch" + std::to_string(i) + ".txt").c_str()));
    ASSERT_EQ(watch.rfind("watch ", 0), 0u) << watch;
    EXPECT_EQ(watch.find("no-screen"), std::string::npos) << "the screen could not be read";
    std::istringstream in(watch);
    std::string line;
    int ends = 0;
    while (std::getline(in, line)) {
      if (line.rfind("drawn ", 0) == 0 && line.find(".png") != std::string::npos &&
          line.compare(line.size() - 11, 11, "maximised 0") == 0)
        ADD_FAILURE() << "drawn un-maximised: " << line;
      if (line.rfind("end ", 0) == 0 && line.find(".png") != std::string::npos) {
        ++ends;
        EXPECT_NE(line.find("screen-changed 0"), std::string::npos) << "drawn while closing: " << line;
      }
    }
    EXPECT_EQ(ends, 3) << watch;
  }
}

// After closing several maximised documents at once, the document area draws again: a
// picture opened next shows on the screen. The close holds the area's drawing while the
// documents go; a hold never let go left the area as it was, the new picture unseen.
TEST(MaximisedClose, ThePictureOpenedAfterClosingSeveralIsDrawn) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  folder.Write("MorlavenProConfig.asl",
               Utf16LeBytes(u"MorlavenPro = {\r\n\tMainFrame = {\r\n\t\tMDIMaximize = true\r\n\t}\r\n};\r\n"));
  const std::u16string photos[] = {TestProgram::SavePhoto(folder, "red.png", 400, 300, 0xFFC04040u),
                                   TestProgram::SavePhoto(folder, "green.png", 400, 300, 0xFF40C040u),
                                   TestProgram::SavePhoto(folder, "blue.png", 400, 300, 0xFF4040C0u)};
  for (const std::u16string& photo : photos) ASSERT_FALSE(photo.empty());
  const struct {
    const char* name;
    int command;
    std::uint32_t colour;  // of the picture opened after it
    const char* file;
  } ways[] = {{"File > Close All", ID_FILE_CLOSE_ALL, 0xE0E040u, "yellow.png"},
              {"Window > Close All", ID_WINDOW_CLOSE_ALL, 0x40E0E0u, "cyan.png"}};
  std::string script = "cancel\nidle\n";
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    const std::u16string next = TestProgram::SavePhoto(folder, ways[i].file, 400, 300, 0xFF000000u | ways[i].colour);
    ASSERT_FALSE(next.empty());
    script += "reset " + Utf16ToUtf8(photos[0]) + "\ndrop " + Utf16ToUtf8(photos[1]) + "\ndrop " +
              Utf16ToUtf8(photos[2]) + "\npump\nwait 300\npost " + std::to_string(ways[i].command) +
              "\npump\npump\ndrop " + Utf16ToUtf8(next) + "\npump\nidle\nwait 500\naim view\nshot after" +
              std::to_string(i) + "\n";
  }
  script += "quit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  ASSERT_TRUE(TestProgram::WaitForEnd(process, 200000)) << "the program did not end";
  const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    SCOPED_TRACE(ways[i].name);
    const ScreenCheck::cShot shot = ScreenCheck::LoadShot(log, "after" + std::to_string(i));
    ASSERT_TRUE(shot.loaded) << "no shot of the view";
    // Beside the middle, where the selected picture's centre mark is drawn.
    const int x = shot.Width() / 2, y = shot.Height() / 2;
    const ScreenCheck::cArea beside{x - 60, y - 40, x - 20, y - 10};
    EXPECT_EQ(ScreenCheck::CountUnlike(shot, beside, ways[i].colour), 0)
        << "the picture opened after the close is not on the screen: " << std::hex
        << ScreenCheck::Dominant(shot, beside) << " there";
  }
}
