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

HWND VisibleDescendant(HWND parent, int id) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    if (GetDlgCtrlID(child) == id) return child;
    if (HWND inner = VisibleDescendant(child, id)) return inner;
  }
  return nullptr;
}

// The first visible window of the class under the parent, at any depth.
HWND VisibleOfClass(HWND parent, const wchar_t* className) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (_wcsicmp(name, className) == 0) return child;
    if (HWND inner = VisibleOfClass(child, className)) return inner;
  }
  return nullptr;
}

// How many pixels of the window's place on the screen change when it paints itself again.
int StalePixels(HWND window, const wchar_t* name) {
  const RECT place = ScreenRectOf(window);
  const cShot shown = Grab(place);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(600);
  const cShot painted = Grab(place);
  if (shown.pixels.size() != painted.pixels.size()) return -1;
  int stale = 0;
  for (std::size_t i = 0; i < shown.pixels.size(); ++i) stale += shown.pixels[i] != painted.pixels[i];
  if (stale > 0) {
    SaveShot(shown, (std::wstring(name) + L"_shown.bmp").c_str());
    SaveShot(painted, (std::wstring(name) + L"_painted.bmp").c_str());
  }
  return stale;
}

}  // namespace

TEST(BatchListPaintRoad, TheBatchWindowsListIsPaintedWhenTheWindowOpens) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", u"", process));
  struct cEnd {
    PROCESS_INFORMATION& process;
    ~cEnd() { TestProgram::WaitForEnd(process, 0); }
  } end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(main);
  SetForegroundWindow(main);
  Sleep(300);

  // Window > Batch Process: Home, Browse, View, Edit, then the batch window.
  KeyEvent(VK_MENU, true);
  Key('W', false, 50);
  KeyEvent(VK_MENU, false);
  Sleep(600);
  for (int i = 0; i < 4; ++i) Key(VK_DOWN, false, 100);
  Key(VK_RETURN, false, 2500);

  HWND batch = VisibleOfClass(main, L"MvBatchFrame");
  ASSERT_TRUE(batch) << "the Window menu did not open the batch window";
  HWND list = VisibleDescendant(batch, kBatchList);
  ASSERT_TRUE(list) << "no file list in the batch window";
  EXPECT_EQ(StalePixels(list, L"batch_list"), 0) << "the file list shows what was on the screen before";
  PostMessageW(main, WM_CLOSE, 0, 0);
}
