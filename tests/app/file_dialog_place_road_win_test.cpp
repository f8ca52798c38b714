// The system's open and save dialogs, opened from the keyboard as a user does, stand
// centred on the main window: not at the screen's top-left corner over the menu bar, and
// not at the screen's centre either (the main window does not fill the screen); the open
// dialog takes several files at once.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

// Alt with the key, as a user opens a menu of the bar by its mark.
void AltKey(WORD key) {
  KeyEvent(VK_MENU, true);
  Key(key, false, 50);
  KeyEvent(VK_MENU, false);
  Sleep(600);
}

// The process's file dialog once it shows: a top-level dialog holding the file-type box
// (cmb1, 0x470) of the system's open and save dialogs.
HWND WaitForFileDialog(DWORD processId) { return ShownDialogHolding(processId, 0x470, 8000); }

struct cCase {
  const char* name;
  bool picture;                 // a picture open for editing
  std::function<void()> keys;   // what the user presses
};

}  // namespace

TEST(FileDialogPlaceRoad, TheSystemsFileDialogsStandCentredOnTheMainWindow) {
  const cCase cases[] = {
      {"Ctrl+O on the home page", false, [] { Key('O', true, 300); }},
      {"File > Save As with a picture", true,
       [] {
         AltKey('F');
         Key('A', false, 300);
       }},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    cScratchFolder folder;
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    const std::u16string photo = c.picture ? TestProgram::SavePhoto(folder, "photo.png", 320, 240) : u"";
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", photo, process));
    const cProgramEnd end{process};
    ASSERT_TRUE(WaitForWhere(process, folder).complete);
    HWND main = MainWindowInFront(process.dwProcessId);
    ASSERT_TRUE(main);
    const RECT frame = ScreenRectOf(main);
    // The caption takes the click, so that the keys go to the program.
    Click((frame.left + frame.right) / 2, frame.top + 8, 500);
    c.keys();
    HWND dialog = WaitForFileDialog(process.dwProcessId);
    ASSERT_TRUE(dialog) << "no file dialog opened";
    Sleep(500);
    const RECT placed = ScreenRectOf(dialog);
    const int dx = (placed.left + placed.right) - (frame.left + frame.right);
    const int dy = (placed.top + placed.bottom) - (frame.top + frame.bottom);
    EXPECT_LE(std::abs(dx), 4) << "the dialog stands at " << placed.left << "," << placed.top << ", the main window at "
                               << frame.left << "," << frame.top << " to " << frame.right << "," << frame.bottom;
    EXPECT_LE(std::abs(dy), 4) << "the dialog stands at " << placed.left << "," << placed.top;
    Key(VK_ESCAPE, false, 800);
  }
}

namespace {

// How many MDI children of the window class the main window has.
int ChildrenOfClass(HWND main, const wchar_t* className) {
  int count = 0;
  HWND client = FindWindowExW(main, nullptr, L"MDIClient", nullptr);
  for (HWND child = client ? GetWindow(client, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[64] = {};
    GetClassNameW(child, name, 63);
    count += _wcsicmp(name, className) == 0;
  }
  return count;
}

}  // namespace

// File > Open, two pictures named in the dialog's name box as a user picks several
// ("a" "b"), Enter: both open for editing.
TEST(FileDialogPlaceRoad, OpenTakesSeveralFilesAtOnce) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  for (const char* name : {"first.png", "second.png"})
    ASSERT_FALSE(TestProgram::SavePhoto(folder, name, 120, 90).empty()) << name;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  PostMessageW(main, WM_COMMAND, ID_FILE_OPEN, 0);
  HWND dialog = WaitForFileDialog(process.dwProcessId);
  ASSERT_TRUE(dialog) << "no file dialog opened";
  SetForegroundWindow(dialog);
  Sleep(500);
  HWND name = GetDlgItem(dialog, 0x47c);
  if (!name || !IsWindowVisible(name)) name = GetDlgItem(dialog, 0x480);
  ASSERT_TRUE(name);
  const RECT box = ScreenRectOf(name);
  Click(box.left + 20, (box.top + box.bottom) / 2, 300);
  Key(VK_END);
  KeyEvent(VK_SHIFT, true);
  Key(VK_HOME);
  KeyEvent(VK_SHIFT, false);
  TypeWithKeys(L"\"first.png\" \"second.png\"");
  Key(VK_RETURN, false, 1000);
  int editors = 0;
  for (int waited = 0; waited < 15000 && editors < 2; waited += 250) {
    Sleep(250);
    editors = ChildrenOfClass(main, L"MvSceneFrame");
  }
  EXPECT_EQ(editors, 2) << "the pictures chosen together did not all open";
}
