// A picture dragged with the real mouse from the browse list across the folder tree: once
// the pointer has left the tree and the drag ended elsewhere, or the drag was cancelled
// with Escape over the tree, no folder of the tree is left drawn as a drop target.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "app/screen_check_win.h"
#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

struct cDragCase {
  const char* name;
  const wchar_t* language;  // the program's command line argument; empty for English
  bool cancel;              // Escape over the tree, else released outside the main window
};

int Differing(const cShot& a, const cShot& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
  return count;
}

class BrowseTreeDropRoad : public ::testing::TestWithParam<cDragCase> {};

TEST_P(BrowseTreeDropRoad, NoFolderStaysHighlightedAfterTheDragLeft) {
  const cDragCase& drag = GetParam();
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "pics");
  const std::u16string photo = TestProgram::SavePhoto(folder, "pics/green.png", 96, 72, 0xFF20C040u);
  ASSERT_FALSE(photo.empty());
  cBrowseWindow program;
  ASSERT_NO_FATAL_FAILURE(OpenBrowseWindow(folder, photo, program, drag.language));
  HWND main = program.main, browse = program.browse;
  HWND list = VisibleChildWithId(browse, IDC_FILE_LIST);
  HWND tree = VisibleChildWithId(main, IDC_FILE_TREE);
  ASSERT_TRUE(list);
  ASSERT_TRUE(tree) << "no folder tree shown";
  const RECT listArea = ClientScreenRectOf(list), treeArea = ClientScreenRectOf(tree);
  ASSERT_GT(treeArea.bottom - treeArea.top, 120) << "the tree is too short to drag across";

  // The thumbnail: where the list shows the picture's green.
  POINT thumb{-1, -1};
  for (int wait = 0; wait < 30 && thumb.x < 0; ++wait) {
    Sleep(200);
    const cShot shot = Grab(listArea);
    for (int y = listArea.top; y < listArea.bottom && thumb.x < 0; ++y)
      for (int x = listArea.left; x < listArea.right; ++x)
        if (ScreenCheck::Near(shot.At(x, y), 0x20C040, 24)) {
          thumb = POINT{x + 20, y + 20};
          break;
        }
  }
  ASSERT_GE(thumb.x, 0) << "the list shows no thumbnail to drag";

  // The tree as shown with the pointer away from it.
  const POINT away{listArea.right - 20, listArea.bottom - 20};
  const POINT outside{ScreenRectOf(main).right + 60, away.y};
  ASSERT_LT(outside.x, GetSystemMetrics(SM_CXSCREEN)) << "no screen right of the main window";
  MoveTo(away.x, away.y);
  Sleep(800);
  const cShot before = Grab(treeArea);

  // Pressed on the thumbnail, then across the tree's rows (each a folder that takes drops).
  MoveTo(thumb.x, thumb.y);
  Sleep(100);
  Button(true);
  Sleep(100);
  const POINT centre{(treeArea.left + treeArea.right) / 2, (treeArea.top + treeArea.bottom) / 2};
  for (int i = 1; i <= 12; ++i) {
    MoveTo(thumb.x + (centre.x - thumb.x) * i / 12, thumb.y + (centre.y - thumb.y) * i / 12);
    Sleep(40);
  }
  for (int dy = -40; dy <= 40; dy += 8) {
    MoveTo(centre.x, centre.y + dy);
    Sleep(60);
  }
  Sleep(300);
  const cShot during = Grab(treeArea);
  EXPECT_GT(Differing(before, during), 50) << "the tree showed no drop target while the picture was over it";

  if (drag.cancel) {
    Key(VK_ESCAPE, false, 300);
    Button(false);
  } else {
    // Out over the list, then past the main window's edge, where nothing takes the drop
    // (the list would move the picture into its own folder).
    for (int i = 1; i <= 8; ++i) {
      MoveTo(centre.x + (away.x - centre.x) * i / 8, centre.y + (away.y - centre.y) * i / 8);
      Sleep(40);
    }
    for (int i = 1; i <= 4; ++i) {
      MoveTo(away.x + (outside.x - away.x) * i / 4, away.y + (outside.y - away.y) * i / 4);
      Sleep(40);
    }
    Sleep(200);
    Button(false);
  }
  Sleep(300);
  MoveTo(away.x, away.y);
  Sleep(800);
  const cShot after = Grab(treeArea);
  const int left = Differing(before, after);
  if (left != 0) {
    std::filesystem::create_directories(ScreenCheck::ShotFolder());
    SaveShot(Grab(ScreenRectOf(main)), (ScreenCheck::ShotFolder() + L"\\after-drag.bmp").c_str());
  }
  EXPECT_EQ(left, 0) << "the tree is not drawn as before the drag";
  PostMessageW(main, WM_CLOSE, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Drags, BrowseTreeDropRoad,
                         ::testing::Values(cDragCase{"ReleasedOutsideTheWindow", L"", false},
                                           cDragCase{"EscapeOverTheTree", L"", true},
                                           cDragCase{"KoreanReleasedOutsideTheWindow", L"/language:Korean", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
