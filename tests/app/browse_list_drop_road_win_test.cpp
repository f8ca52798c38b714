// A picture dragged with the real mouse inside the browse list: dropped on the list's empty
// part, in the folder it already lies in, it asks nothing and stays as it was; dragged over
// a folder of the list and out again, no folder stays drawn as the drop's target.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/screen_check_win.h"
#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

int Differing(const cShot& a, const cShot& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
  return count;
}

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A shown standard dialog of the process other than the main window; null when none.
HWND ShownQuestion(DWORD processId, HWND main) {
  struct cFind {
    DWORD process;
    HWND main;
    HWND found = nullptr;
  } find{processId, main};
  EnumWindows(
      [](HWND window, LPARAM data) {
        auto* f = reinterpret_cast<cFind*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[32] = {};
        GetClassNameW(window, name, 32);
        if (owner != f->process || window == f->main || !IsWindowVisible(window) ||
            std::wstring(name) != L"#32770")
          return TRUE;
        f->found = window;
        return FALSE;
      },
      LPARAM(&find));
  return find.found;
}

// Drags with the left button held along the points, pausing on each.
void DragAlong(std::initializer_list<POINT> points, int steps = 10) {
  POINT at = Cursor();
  Button(true);
  Sleep(100);
  for (const POINT& to : points) {
    for (int i = 1; i <= steps; ++i) {
      MoveTo(at.x + (to.x - at.x) * i / steps, at.y + (to.y - at.y) * i / steps);
      Sleep(40);
    }
    at = to;
    Sleep(150);
  }
}

struct cListSetup {
  HWND main = nullptr;
  RECT listArea{};
  POINT thumb{-1, -1};
};

class BrowseListDropRoad : public ::testing::TestWithParam<const wchar_t*> {
 protected:
  // Starts the program on pics/green.png (pics also holding the folder "sub") and opens the
  // browse window; the list's area and a point on the picture's thumbnail.
  void Open() {
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    std::filesystem::create_directories(folder.Path() / "pics" / "sub");
    const std::u16string photo = TestProgram::SavePhoto(folder, "pics/green.png", 96, 72, 0xFF20C040u);
    ASSERT_FALSE(photo.empty());
    ASSERT_NO_FATAL_FAILURE(OpenBrowseWindow(folder, photo, program, GetParam()));
    setup.main = program.main;
    HWND list = VisibleChildWithId(program.browse, IDC_FILE_LIST);
    ASSERT_TRUE(list);
    setup.listArea = ClientScreenRectOf(list);
    for (int wait = 0; wait < 30 && setup.thumb.x < 0; ++wait) {
      Sleep(200);
      const cShot shot = Grab(setup.listArea);
      for (int y = setup.listArea.top; y < setup.listArea.bottom && setup.thumb.x < 0; ++y)
        for (int x = setup.listArea.left; x < setup.listArea.right; ++x)
          if (ScreenCheck::Near(shot.At(x, y), 0x20C040, 24)) {
            setup.thumb = POINT{x + 20, y + 20};
            break;
          }
    }
    ASSERT_GE(setup.thumb.x, 0) << "the list shows no thumbnail to drag";
  }

  cScratchFolder folder;
  cBrowseWindow program;
  cListSetup setup;
};

TEST_P(BrowseListDropRoad, DropIntoItsOwnFolderAsksNothingAndKeepsThePicture) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const std::filesystem::path picture = folder.Path() / "pics" / "green.png";
  const std::string before = Bytes(picture);
  ASSERT_FALSE(before.empty());

  // From the thumbnail to the list's empty lower right corner, released there.
  MoveTo(setup.thumb.x, setup.thumb.y);
  Sleep(150);
  DragAlong({POINT{setup.listArea.right - 30, setup.listArea.bottom - 30}});
  Button(false);
  HWND question = nullptr;
  for (int wait = 0; wait < 15 && !question; ++wait) {
    Sleep(200);
    question = ShownQuestion(program.process.dwProcessId, setup.main);
  }
  if (question) {
    wchar_t title[256] = {};
    GetWindowTextW(question, title, 256);
    ADD_FAILURE() << "the drop asked a question: " << std::filesystem::path(title).string();
    // Answered Yes, as a user would, to see what it does to the picture.
    if (HWND yes = GetDlgItem(question, IDYES)) PostMessageW(yes, BM_CLICK, 0, 0);
    Sleep(1500);
    if (HWND again = ShownQuestion(program.process.dwProcessId, setup.main)) PostMessageW(again, WM_CLOSE, 0, 0);
  }
  Sleep(500);
  EXPECT_TRUE(std::filesystem::exists(picture)) << "the picture is gone";
  EXPECT_EQ(Bytes(picture), before) << "the picture changed";
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "pics")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u) << "the drop made or lost a file";
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path() / "pics" / "sub")) << "the picture went into the folder";
  PostMessageW(setup.main, WM_CLOSE, 0, 0);
}

TEST_P(BrowseListDropRoad, NoFolderStaysHighlightedAfterTheDragLeft) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const RECT& area = setup.listArea;
  const POINT outside{ScreenRectOf(setup.main).right + 60, area.bottom - 20};
  ASSERT_LT(outside.x, GetSystemMetrics(SM_CXSCREEN)) << "no screen right of the main window";

  // The picture chosen, so the drag changes nothing but the drop target's marking.
  // The pointer stays off the list when it is looked at: coming back it would redraw the
  // item under it.
  Click(setup.thumb.x, setup.thumb.y);
  MoveTo(outside.x, outside.y);
  Sleep(800);
  // The folders' part of the list, right of the picture's cell: the picture's own marking
  // after a drag that ended outside is not what this road looks at.
  const RECT folders{area.left, area.top, setup.thumb.x - 70, area.bottom};
  const cShot before = Grab(folders);

  // Off the list upward (its hover tracking ends there), then back in from above along the
  // picture's row to the folder "sub" listed before it (folders come first), watching the part of the row above
  // the pointer (below it the picture's tip may show).
  MoveTo(setup.thumb.x, setup.thumb.y);
  Sleep(150);
  const int rowY = setup.thumb.y, aboveY = area.top - 25;
  const RECT band{area.left, area.top, setup.thumb.x - 70, rowY - 8};
  ASSERT_GT(band.bottom - band.top, 8) << "no room above the pointer to watch";
  const cShot bandBefore = Grab(band);
  DragAlong({POINT{setup.thumb.x, aboveY}, POINT{setup.thumb.x - 100, aboveY}}, 6);
  Sleep(600);
  bool marked = false;
  int x = setup.thumb.x - 100;
  for (; x > area.left + 10 && !marked; x -= 12) {
    MoveTo(x, rowY);
    Sleep(80);
    marked = Differing(bandBefore, Grab(band)) > 50;
  }
  if (!marked) Button(false);
  ASSERT_TRUE(marked) << "no folder of the list showed as the drop target";
  // Straight up off the folder out of the list, then right past the window's edge.
  const POINT over{x, area.top - 25}, beyond{outside.x, area.top - 25};
  for (int i = 1; i <= 4; ++i) {
    MoveTo(x, rowY + (over.y - rowY) * i / 4);
    Sleep(40);
  }
  for (int i = 1; i <= 8; ++i) {
    MoveTo(over.x + (beyond.x - over.x) * i / 8, over.y);
    Sleep(40);
  }
  Sleep(200);
  Button(false);
  Sleep(1100);
  const cShot after = Grab(folders);
  const int left = Differing(before, after);
  if (left != 0) {
    std::filesystem::create_directories(ScreenCheck::ShotFolder());
    SaveShot(Grab(ScreenRectOf(setup.main)), (ScreenCheck::ShotFolder() + L"\\list-after-drag.bmp").c_str());
  }
  EXPECT_EQ(left, 0) << "the list is not drawn as before the drag";
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "pics" / "green.png"));
  PostMessageW(setup.main, WM_CLOSE, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, BrowseListDropRoad, ::testing::Values(L"", L"/language:Korean"),
                         [](const auto& info) { return std::string(info.index == 0 ? "English" : "Korean"); });

}  // namespace
