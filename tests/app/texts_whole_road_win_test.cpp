// Texts of the batch window as a user sees them: its status bar does not keep the file
// name the viewer left there when the batch window takes over, and a name piece of the
// rename feature shows "Digit Serial Number" whole in its box.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

int Luma(std::uint32_t c) { return int((c >> 16) & 0xFF) * 3 + int((c >> 8) & 0xFF) * 6 + int(c & 0xFF); }

// The colour most pixels of the shot have.
std::uint32_t Commonest(const cShot& shot) {
  std::vector<std::uint32_t> sorted = shot.pixels;
  std::sort(sorted.begin(), sorted.end());
  std::uint32_t best = 0;
  std::size_t bestCount = 0;
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t j = i;
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    if (j - i > bestCount) {
      best = sorted[i];
      bestCount = j - i;
    }
    i = j;
  }
  return best;
}

// The columns (screen x) of the shot holding ink: a pixel far from its commonest colour.
std::vector<int> InkColumns(const cShot& shot) {
  const int back = Luma(Commonest(shot));
  std::vector<int> columns;
  for (int x = shot.rect.left; x < shot.rect.right; ++x)
    for (int y = shot.rect.top; y < shot.rect.bottom; ++y)
      if (std::abs(Luma(shot.At(x, y)) - back) > 600) {
        columns.push_back(x);
        break;
      }
  return columns;
}

// The status bar's message part: the left of the strip along the main window's bottom.
cShot StatusMessage(HWND main) {
  const RECT client = ClientScreenRectOf(main);
  return Grab(RECT{client.left + 2, client.bottom - 18, client.left + 260, client.bottom - 4});
}

}  // namespace

TEST(TextsWholeRoad, TheBatchWindowsStatusBarDoesNotKeepTheViewersFileName) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwait 500\nwhere\n", photo, process, true));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  // The viewer names its file in the status bar: the strip holds ink.
  ASSERT_GT(InkColumns(StatusMessage(main)).size(), 10u) << "the viewer shows no file name in the status bar";
  const RECT frame = ScreenRectOf(main);
  Click((frame.left + frame.right) / 2, frame.top + 8, 500);
  WindowMenuKeys({'P'});  // Window > Batch Process
  ASSERT_NE(TextOf(main).find(L"Batch Process"), std::wstring::npos) << "the batch window did not open";
  // The status bar as it settles.
  std::size_t ink = InkColumns(StatusMessage(main)).size();
  for (int waited = 0; ink != 0 && waited < 3000; waited += 250) {
    Sleep(250);
    ink = InkColumns(StatusMessage(main)).size();
  }
  EXPECT_EQ(ink, 0u) << "the batch window's status bar shows another window's text";
}

TEST(TextsWholeRoad, ANamePieceShowsDigitSerialNumberWhole) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process{};
  const std::string script = "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\npost " +
                             std::to_string(ID_BATCH_RENAME) + "\nidle\npump\nwhere\n";
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process, false, L"/language:English"));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  HWND piece = VisibleChildWithId(main, IDC_RENAME_1);
  ASSERT_TRUE(piece) << "no name piece on show";
  // The piece's drop-down, its fourth item (none, text, document name, serial number).
  const RECT box = ScreenRectOf(piece);
  Click(box.right - 8, (box.top + box.bottom) / 2, 600);
  Click((box.left + box.right) / 2, box.bottom + 10 + 17 * 3, 800);
  ASSERT_EQ(TextOf(piece), L"Digit Serial Number");
  // The focus goes on, so that the box shows its text unselected.
  Key(VK_TAB, false, 500);
  // The band of the text's letters, clear of the frame, up to where the arrow button
  // starts (its edge left out); a cut text runs into its end.
  const int arrow = GetSystemMetrics(SM_CXVSCROLL), middle = (box.top + box.bottom) / 2;
  const cShot text = Grab(RECT{box.left + 2, middle - 4, box.right - arrow - 4, middle + 5});
  const std::vector<int> ink = InkColumns(text);
  ASSERT_GT(ink.size(), 20u) << "the box shows no text";
  EXPECT_LE(ink.back(), text.rect.right - 6) << "the text runs to the box's edge: cut";
}
