// OK on a filter page as a user presses it over a large photo: the filter is applied to
// the whole picture, which the shown preview did not cover, so a run starts and the
// waiting dialog shows its progress over the middle of the main window until the run
// ends, closes by itself, and the document holds the result. The run began a moment
// before the dialog was made; the bar then stayed empty for the whole run while the
// status bar's advanced. The dialog once stood at the main window's top-left corner.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

struct cFindBar {
  DWORD process;
  HWND bar = nullptr;
};

// The progress bar of the process's visible top-level progress dialog; null when none.
HWND WaitingBar(DWORD processId) {
  cFindBar find{processId};
  EnumWindows(
      [](HWND window, LPARAM data) {
        auto* f = reinterpret_cast<cFindBar*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != f->process || !IsWindowVisible(window)) return TRUE;
        if (HWND bar = GetDlgItem(window, IDC_PROGRESS); bar && IsWindowVisible(bar)) {
          f->bar = bar;
          return FALSE;
        }
        return TRUE;
      },
      LPARAM(&find));
  return find.bar;
}

// How many pixels inside the bar's frame differ from its right end, which stays empty
// until the run is nearly done: 0 for an empty bar.
int FilledPixels(const cShot& shot) {
  const RECT inner{shot.rect.left + 3, shot.rect.top + 3, shot.rect.right - 3, shot.rect.bottom - 3};
  if (inner.right <= inner.left || inner.bottom <= inner.top) return 0;
  const std::uint32_t empty = shot.At(inner.right - 1, (inner.top + inner.bottom) / 2);
  return shot.CountNot(inner, empty);
}

}  // namespace

TEST(FilterWaitingProgram, OkOverALargePhotoShowsTheRunInTheWaitingDialogAndApplies) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 3000, 2000);
  ASSERT_FALSE(photo.empty());
  // Zoomed in to a part of the photo, the Gaussian blur's page with a wide radius, its
  // preview of the view left to finish.
  std::ostringstream script;
  script << "idle\n";
  for (int i = 0; i < 4; ++i) script << "post " << ID_VIEW_ZOOM_IN << "\npump\n";
  script << "post " << ID_FILTER_GAUSSIAN_BLUR << "\npump\nfilterdrag 0 150 150 1\npump\nwait 6000\npump\nwhere\n";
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
  HWND ok = VisibleChildWithId(main, IDOK, L"OK");
  ASSERT_NE(ok, nullptr) << "no OK button under the filter page";
  const RECT okRect = ScreenRectOf(ok);
  Click((okRect.left + okRect.right) / 2, (okRect.top + okRect.bottom) / 2, 0);

  bool seen = false;
  int shots = 0, mostFilled = 0;
  cShot last;
  RECT dialogRect{}, mainRect{};
  for (int i = 0; i < 1200; ++i) {
    HWND bar = WaitingBar(process.dwProcessId);
    if (!bar) {
      if (seen) break;
      Sleep(25);
      continue;
    }
    if (!seen) {
      dialogRect = ScreenRectOf(GetAncestor(bar, GA_ROOT));
      mainRect = ScreenRectOf(main);
    }
    seen = true;
    const cShot shot = Grab(ClientScreenRectOf(bar));
    if (shot.pixels.empty()) continue;
    ++shots;
    mostFilled = std::max(mostFilled, FilledPixels(shot));
    last = shot;
    Sleep(40);
  }
  ASSERT_TRUE(seen) << "OK applied without waiting for a run";
  // Centred on the main window (within a pixel of rounding).
  EXPECT_NEAR(dialogRect.left + dialogRect.right, mainRect.left + mainRect.right, 2)
      << "the waiting dialog stands at x " << dialogRect.left << ", the main window spans " << mainRect.left << ".."
      << mainRect.right;
  EXPECT_NEAR(dialogRect.top + dialogRect.bottom, mainRect.top + mainRect.bottom, 2)
      << "the waiting dialog stands at y " << dialogRect.top << ", the main window spans " << mainRect.top << ".."
      << mainRect.bottom;
  EXPECT_GT(shots, 2) << "the run ended before the bar could be seen";
  EXPECT_GT(mostFilled, 0) << "the waiting dialog's bar stayed empty through " << shots << " looks";
  if (mostFilled == 0 && !last.pixels.empty()) SaveShot(last, L"waiting_bar.bmp");
  // The dialog closed by itself and the blur reached the document.
  Sleep(500);
  EXPECT_EQ(WaitingBar(process.dwProcessId), nullptr);
  EXPECT_NE(TextOf(main).find(L"[*"), std::wstring::npos) << "the title shows no change";
  PostMessageW(main, WM_CLOSE, 0, 0);
  TestProgram::WaitForEnd(process, 0);
}
