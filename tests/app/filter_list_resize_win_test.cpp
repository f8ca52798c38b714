// The filter list as a user sees it after maximising the main window and restoring it:
// the left bars change their widths and the tool options bar moves. What the screen
// shows of the list and its group box must be what they paint when asked again; the bits
// the system carried over from the bar's old place showed a blank list, names cut after
// two letters and a white box over the group box.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <sstream>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

// A double click on the main window's caption, away from its buttons.
void DoubleClickCaption(HWND main) {
  const RECT r = ScreenRectOf(main);
  const int x = r.left + 300, y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  Click(x, y, 0);
  Click(x, y, 1500);
}

}  // namespace

TEST(FilterListResizeProgram, ListAndGroupBoxRepaintAfterMaximiseAndRestore) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 640, 480);
  ASSERT_FALSE(photo.empty());
  std::ostringstream script;
  script << "idle\npost " << ID_FILTER_LIST << "\npump\nwhere\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), photo, process));
  const cWhere where = WaitForWhere(process, folder);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  if (!where.complete || !main) {
    TestProgram::WaitForEnd(process, 0);
    FAIL() << "the program did not reach its message loop";
  }
  SetForegroundWindow(main);
  Sleep(300);
  ASSERT_FALSE(IsZoomed(main)) << "the program started maximised";
  const struct {
    const char* step;
    bool maximised;
  } steps[] = {{"maximised", true}, {"restored", false}};
  for (const auto& step : steps) {
    DoubleClickCaption(main);
    EXPECT_EQ(IsZoomed(main) != FALSE, step.maximised) << step.step;
    HWND tree = VisibleChildWithId(main, IDC_FILTER);
    HWND groups = tree ? VisibleChildWithId(GetParent(GetParent(tree)), 41097) : nullptr;
    ASSERT_NE(tree, nullptr) << "no filter list " << step.step;
    ASSERT_NE(groups, nullptr) << "no group box " << step.step;
    const std::wstring name(step.step, step.step + std::strlen(step.step));
    EXPECT_EQ(PixelsChangedByRepaint(tree, (L"list_" + name).c_str()), 0) << "the list, " << step.step;
    EXPECT_EQ(PixelsChangedByRepaint(groups, (L"groups_" + name).c_str()), 0) << "the group box, " << step.step;
  }
  PostMessageW(main, WM_CLOSE, 0, 0);
  TestProgram::WaitForEnd(process, 20000);
}
