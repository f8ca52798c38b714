// Filter > Render > Cloud on a new, empty layer, chosen by keys and applied with OK: the
// clouds cover the picture. A layer without pixels gave the filter no area to work in,
// so the page showed no preview and OK did nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

using namespace ScreenProgram;

TEST(RenderFilterRoad, CloudsOnANewEmptyLayerCoverThePicture) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", photo, process));
  const cProgramEnd end{process};
  const cWhere where = WaitForWhere(process, folder);
  ASSERT_TRUE(where.complete);
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);

  // Ctrl+Shift+N: a new layer, transparent, on top.
  KeyEvent(VK_CONTROL, true);
  KeyEvent(VK_SHIFT, true);
  Key('N', false, 50);
  KeyEvent(VK_SHIFT, false);
  KeyEvent(VK_CONTROL, false);
  Sleep(1500);
  const cShot before = Grab(where.view);

  // Filte&r > &Render > Cl&oud.
  KeyEvent(VK_MENU, true);
  Key('R', false, 50);
  KeyEvent(VK_MENU, false);
  Sleep(500);
  Key('R', false, 500);
  Key('O', false, 3000);
  HWND tree = VisibleChildWithId(main, IDC_FILTER);
  HWND panel = tree ? GetParent(GetParent(tree)) : nullptr;
  HWND ok = panel ? VisibleChildWithId(panel, IDOK, L"OK") : nullptr;
  ASSERT_TRUE(ok) << "no filter page with OK";
  const RECT okRect = ScreenRectOf(ok);
  Click((okRect.left + okRect.right) / 2, (okRect.top + okRect.bottom) / 2, 3000);

  const cShot after = Grab(where.view);
  const int changed = PixelsDiffering(before, after);
  if (changed < (where.view.right - where.view.left) * (where.view.bottom - where.view.top) / 10) {
    SaveShot(before, L"render_cloud_before.bmp");
    SaveShot(after, L"render_cloud_after.bmp");
  }
  // The picture is most of the view; the clouds change nearly all of it.
  EXPECT_GT(changed, (where.view.right - where.view.left) * (where.view.bottom - where.view.top) / 10)
      << "the clouds did not appear";
  PostMessageW(main, WM_CLOSE, 0, 0);
  Sleep(500);
  // The question about the changed picture: not saved.
  if (HWND question = TopWindow(process.dwProcessId, L"#32770")) PostMessageW(question, WM_COMMAND, IDNO, 0);
}
