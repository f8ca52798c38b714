// The program's messages are captioned with the name its main window's title shows,
// "Morlaven Pro", not with its settings key "MorlavenPro": a picture that cannot be read,
// opened from the command line as the shell opens it, is reported under that caption.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"

namespace {

using namespace ScreenProgram;

// The process's visible message box (a dialog-class window holding a static text).
HWND WaitForMessage(DWORD processId, int waitMs) {
  for (int waited = 0; waited <= waitMs; waited += 200) {
    if (HWND box = TopWindow(processId, L"#32770"); box && FindWindowExW(box, nullptr, L"Static", nullptr)) return box;
    Sleep(200);
  }
  return nullptr;
}

}  // namespace

TEST(MessageCaptionRoad, AMessageCarriesTheProgramsTitle) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  folder.Write("broken.png", std::string("\x89PNG\r\n\x1a\n not a picture at all", 30));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", folder.File("broken.png"), process));
  struct cEnd {
    PROCESS_INFORMATION& process;
    ~cEnd() { TestProgram::WaitForEnd(process, 0); }
  } end{process};
  HWND box = WaitForMessage(process.dwProcessId, 60000);
  ASSERT_TRUE(box) << "the broken picture was not reported";
  const std::wstring caption = TextOf(box);
  Key(VK_RETURN, false, 500);
  EXPECT_EQ(caption, L"Morlaven Pro");
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(main);
  // The main window's title begins with the same name.
  EXPECT_EQ(TextOf(main).rfind(caption, 0), 0u) << "title " << std::string(TextOf(main).begin(), TextOf(main).end());
}
