// File > Page Setup... chosen from the keyboard with a picture open: the page setup runs (its
// dialog, or the system's word that a printer is needed first, on a machine without one),
// where the item used to stay grey for good.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"

namespace {

using namespace ScreenProgram;

// A shown dialog-class window of the process; null after the wait.
HWND ShownDialog(DWORD processId, int waitMs) {
  for (int waited = 0; waited <= waitMs; waited += 100) {
    if (HWND dialog = TopWindow(processId, L"#32770")) return dialog;
    Sleep(100);
  }
  return nullptr;
}

}  // namespace

TEST(PageSetupRoad, PageSetupFromTheFileMenuRunsWithAPictureOpen) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
  PROCESS_INFORMATION process{};
  const std::string script = "idle\npump\nopen " + Utf16ToUtf8(photo) + "\nsettle\npump\nwhere\n";
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  ASSERT_FALSE(ShownDialog(process.dwProcessId, 0)) << "a dialog is up before the command";

  // Alt+F opens the File menu; G is Pa&ge Setup's mark.
  KeyEvent(VK_MENU, true);
  Key('F', false, 50);
  KeyEvent(VK_MENU, false);
  Sleep(600);
  Key('G', false, 300);
  HWND dialog = ShownDialog(process.dwProcessId, 4000);
  EXPECT_TRUE(dialog) << "Page Setup did nothing";
  if (dialog) {
    Key(VK_ESCAPE, false, 500);
    if (IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  } else {
    Key(VK_ESCAPE, false, 200);
    Key(VK_ESCAPE, false, 200);
  }
}
