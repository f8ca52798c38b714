// Numbers a user reads in the real program: the viewer's place in the folder when the
// command line names a folder that looks like a picture, and the largest size New
// Picture takes when more is typed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

using namespace ScreenProgram;
using TestProgram::Windows;

namespace {

// The status line of the last state dump; empty when none.
std::string LastStatus(const std::vector<std::string>& log) {
  std::string status;
  for (const std::string& line : log) TestProgram::Keep(line, "status mode ", status);
  return status;
}

// The text of the status cell of the id in a status line ("... <id>=[<text>] ..").
std::string Cell(const std::string& status, int id) {
  const std::string head = " " + std::to_string(id) + "=[";
  const std::size_t at = status.find(head);
  if (at == std::string::npos) return "?";
  const std::size_t from = at + head.size();
  return "[" + status.substr(from, status.find(']', from) - from) + "]";
}

}  // namespace

// A folder named "x.jpg" given to the viewer as a file argument, with a slash after
// it or without: the viewer shows no picture of the listed ones, so its place reads
// 0 of the pictures listed (two inside the folder with the slash, three beside it
// without). It read "3/2" and "4/3", one past the count.
TEST(ViewerCountRoad, AFolderNamedLikeAPictureHasNoPlaceInTheList) {
  struct cCase {
    const char* argument;
    const char* place;
  };
  const cCase cases[] = {{"pics/x.jpg/", "[0/2]"}, {"pics/x.jpg", "[0/3]"}};
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.argument);
    cScratchFolder folder;
    ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
    std::filesystem::create_directories(folder.Path() / "pics" / "x.jpg");
    for (const char* name : {"pics/a.png", "pics/b.png", "pics/c.png", "pics/x.jpg/p.png", "pics/x.jpg/q.png"})
      ASSERT_FALSE(TestProgram::SavePhoto(folder, name, 32, 24).empty()) << name;
    std::u16string argument = Windows(folder.File("pics/x.jpg"));
    if (std::string(c.argument).back() == '/') argument += u'/';

    // Shown as a file argument without "/e" is shown; the script closes the message
    // that it cannot be read.
    PROCESS_INFORMATION process;
    ASSERT_TRUE(TestProgram::Start(folder,
                                   "idle\ncancel\nviewopen " + Utf16ToUtf8(argument) +
                                       "\npump\nidle\ndump state\naim main\nshot viewer\nquit\n",
                                   u"", process));
    TestProgram::WaitForEnd(process);
    const std::vector<std::string> log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
    const std::string status = LastStatus(log);
    ASSERT_FALSE(status.empty()) << "no status line";
    EXPECT_EQ(Cell(status, 33228), std::string(c.place)) << status;
  }
}

namespace {

// The process's shown message box (a dialog holding the static of id 0xFFFF) other than
// the given dialog, waiting up to `ms`; null when none.
HWND MessageBoxBesides(DWORD processId, HWND dialog, int ms) {
  struct cFind {
    DWORD process;
    HWND besides, found = nullptr;
  };
  for (int waited = 0; waited <= ms; waited += 100) {
    cFind find{processId, dialog};
    EnumWindows(
        [](HWND window, LPARAM data) {
          auto* f = reinterpret_cast<cFind*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner != f->process || window == f->besides || !IsWindowVisible(window) || !GetDlgItem(window, 0xFFFF))
            return TRUE;
          f->found = window;
          return FALSE;
        },
        LPARAM(&find));
    if (find.found) return find.found;
    Sleep(100);
  }
  return nullptr;
}

}  // namespace

// New Picture with 400 typed after the 8000 in its width box and Enter: the dialog says
// the largest size, stays up and shows it in the box; a second Enter makes the picture
// at that size, which the settings keep. The width was taken as 10000 without a word.
TEST(NewPictureLimitRoad, AWidthTypedBeyondTheLimitIsSaid) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\nwhere\n", u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);

  Key('N', true, 800);
  HWND dialog = ShownDialogHolding(process.dwProcessId, IDC_IMAGE_NAME);
  ASSERT_TRUE(dialog) << "Ctrl+N did not open the New Picture dialog";
  HWND width = GetDlgItem(dialog, IDC_SIZE_WIDTH);
  ASSERT_TRUE(width);
  // Alt+W selects the width box's text; 8000, then End and 400 after it.
  KeyEvent(VK_MENU, true);
  Key('W', false, 0);
  KeyEvent(VK_MENU, false);
  Sleep(400);
  Type("8000");
  Key(VK_END, false, 100);
  Type("400");
  EXPECT_EQ(TextOf(width), L"8000400");
  Key(VK_RETURN, false, 800);

  HWND box = MessageBoxBesides(process.dwProcessId, dialog, 3000);
  ASSERT_TRUE(box) << "the dialog took the width without a word";
  const std::wstring said = TextOf(GetDlgItem(box, 0xFFFF));
  EXPECT_NE(said.find(L"from 1 to 10000 pixels"), std::wstring::npos) << Utf16ToUtf8(AsChar16(said.c_str()));
  Key(VK_RETURN, false, 800);
  EXPECT_FALSE(IsWindow(box) && IsWindowVisible(box));
  ASSERT_TRUE(IsWindow(dialog) && IsWindowVisible(dialog)) << "the dialog went on the first Enter";
  EXPECT_EQ(TextOf(width), L"10000");

  // Taken as shown: the picture is made, and the exit keeps its size in the settings.
  Key(VK_RETURN, false, 1500);
  EXPECT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog)) << "the second Enter left the dialog up";
  EXPECT_FALSE(MessageBoxBesides(process.dwProcessId, dialog, 500)) << "said twice";
  PostMessageW(main, WM_CLOSE, 0, 0);
  if (HWND question = MessageBoxBesides(process.dwProcessId, nullptr, 3000)) PostMessageW(question, WM_COMMAND, IDNO, 0);
  TestProgram::WaitForEnd(process, 30000);
  // The NewImage block's Size: its first number is the width.
  const std::string settings = Narrow(cScratchFolder::ReadBytes(folder.File("MorlavenProConfig.asl")));
  const std::size_t block = settings.find("NewImage");
  ASSERT_NE(block, std::string::npos) << "no NewImage block in the settings";
  const std::size_t size = settings.find("Size", block);
  ASSERT_NE(size, std::string::npos);
  const std::size_t digit = settings.find_first_of("0123456789", size);
  ASSERT_NE(digit, std::string::npos);
  EXPECT_EQ(std::atoi(settings.c_str() + digit), 10000) << settings.substr(size, 80);
}
