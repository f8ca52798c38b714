// Help > About by its key, then Copyrights... by a click: the credits open at their first
// line with nothing selected, as a text to read, not a block picked for a copy.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

using namespace ScreenProgram;

TEST(AboutDialogRoad, TheCreditsOpenAtTheirFirstLineWithNothingSelected) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);

  Key(VK_F1, true, 1500);
  HWND about = ShownDialogHolding(process.dwProcessId, IDC_COPYRIGHTS);
  ASSERT_TRUE(about) << "Ctrl+F1 did not open the about dialog";
  const RECT button = ScreenRectOf(GetDlgItem(about, IDC_COPYRIGHTS));
  Click((button.left + button.right) / 2, (button.top + button.bottom) / 2, 1500);
  HWND credits = ShownDialogHolding(process.dwProcessId, IDC_COPYRIGHT_TEXT);
  ASSERT_TRUE(credits) << "Copyrights... did not open the credits";
  HWND text = GetDlgItem(credits, IDC_COPYRIGHT_TEXT);

  DWORD_PTR selection = 0, firstLine = 0;
  SendMessageTimeoutW(text, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &selection);
  SendMessageTimeoutW(text, EM_GETFIRSTVISIBLELINE, 0, 0, SMTO_ABORTIFHUNG, 2000, &firstLine);
  EXPECT_EQ(LOWORD(selection), HIWORD(selection)) << "the credits open selected";
  EXPECT_EQ(firstLine, 0u) << "the credits open scrolled away from their first line";

  // On the screen: no pixel of the selection's colour in the box, and ink at its top.
  const RECT inside = ClientScreenRectOf(text);
  const cShot shot = Grab(inside);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const std::uint32_t marked = (std::uint32_t(GetRValue(highlight)) << 16) | (std::uint32_t(GetGValue(highlight)) << 8) |
                               GetBValue(highlight);
  EXPECT_EQ(shot.CountNot(inside, marked), (inside.right - inside.left) * (inside.bottom - inside.top))
      << "the credits are drawn selected";
  EXPECT_GT(shot.CountDark(RECT{inside.left, inside.top, inside.right, inside.top + 16}), 20)
      << "no text on the box's first line";

  Key(VK_RETURN, false, 800);
  EXPECT_FALSE(IsWindow(credits) && IsWindowVisible(credits)) << "Enter did not close the credits";
  if (IsWindow(about)) PostMessageW(about, WM_COMMAND, IDOK, 0);
}
