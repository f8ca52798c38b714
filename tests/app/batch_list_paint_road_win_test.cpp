// The batch window opened from the Window menu by its keys, over the home page: its file
// list shows what it paints (its header and an empty list), not the pixels of the window
// that was there before, which stayed on the screen until something asked the list again.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"

namespace {

using namespace ScreenProgram;

constexpr int kBatchList = 41093;

}  // namespace

TEST(BatchListPaintRoad, TheBatchWindowsListIsPaintedWhenTheWindowOpens) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);

  // Window > Batch Process: Home, Browse, View, Edit, then the batch window.
  WindowMenuKeys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});

  HWND batch = VisibleChildOfClass(main, L"MvBatchFrame");
  ASSERT_TRUE(batch) << "the Window menu did not open the batch window";
  HWND list = VisibleChildWithId(batch, kBatchList);
  ASSERT_TRUE(list) << "no file list in the batch window";
  EXPECT_EQ(PixelsChangedByRepaint(list, L"batch_list"), 0) << "the file list shows what was on the screen before";
  PostMessageW(main, WM_CLOSE, 0, 0);
}
