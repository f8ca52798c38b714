// The layer style pages as a user meets them: a picture with see-through parts open in
// Korean, its layer chosen with the select tool, the style tool taken from its button and
// an outline added through the Add menu by a click and the keys.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

using namespace ScreenProgram;

// The outline page shows its width, 2 for a new outline, as ink at the right of the box;
// the box used to hold the 2 scrolled out of its sight, so the page showed an empty width
// box, and the panels' number boxes stood at the left where the dialogs' stand right.
TEST(StylePageRoad, ANewOutlineShowsItsWidth) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "shape.png", 320, 240, 0x804080C0u);
  ASSERT_FALSE(photo.empty());
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nopen " + Utf16ToUtf8(photo) + "\nsettle\npump\nwhere\n", u"",
                                 process, false, L"/language:Korean"));
  const cProgramEnd end{process};
  const cWhere where = WaitForWhere(process, folder);
  ASSERT_TRUE(where.complete);
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  Click((where.view.left + where.view.right) / 2, (where.view.top + where.view.bottom) / 2, 600);
  const cButton* styleTool = where.Button(ID_TOOL_STYLE);
  if (!styleTool) styleTool = where.Button(ID_TOOL_STYLE_LIST);
  ASSERT_TRUE(styleTool) << "no style tool button";
  Click((styleTool->rect.left + styleTool->rect.right) / 2, (styleTool->rect.top + styleTool->rect.bottom) / 2, 1000);
  HWND add = VisibleChildWithId(main, IDC_ADD___);
  ASSERT_TRUE(add) << "the style tool shows no Add button";
  ASSERT_TRUE(IsWindowEnabled(add)) << "Add is grey for the picture's layer";
  const RECT addRect = ScreenRectOf(add);
  Click((addRect.left + addRect.right) / 2, (addRect.top + addRect.bottom) / 2, 800);
  // The Add menu's first item is the outline.
  Key(VK_DOWN, false, 200);
  Key(VK_RETURN, false, 1500);
  HWND width = VisibleChildWithId(main, 1941);
  ASSERT_TRUE(width) << "no outline page with its width box";
  EXPECT_EQ(TextOf(width), L"2");
  // The box's inside on the screen: the 2 drawn in it.
  const RECT inside = ClientScreenRectOf(width);
  const cShot shot = Grab(inside);
  EXPECT_GT(shot.CountDark(inside, 180), 8) << "the outline's width box shows no value";
  // Right-aligned, as the number boxes of the dialogs: the ink in the box's right half.
  const int middle = (inside.left + inside.right) / 2;
  EXPECT_EQ(shot.CountDark(RECT{inside.left, inside.top, middle, inside.bottom}, 180), 0)
      << "the width stands at the box's left";
  EXPECT_GT(shot.CountDark(RECT{middle, inside.top, inside.right, inside.bottom}, 180), 8);
}
