// The layer style pages as a user meets them: a picture with see-through parts open in
// Korean, its layer chosen with the select tool, the style tool taken from its button and
// an outline added through the Add menu by a click and the keys.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

using namespace ScreenProgram;

// A picture with see-through parts open, its layer chosen by a click on the view, and the
// style tool taken from its button: the program, its main window and the Add button.
class StylePageRoad : public testing::Test {
 protected:
  void OpenStyleTool(const std::wstring& language = L"") {
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    const std::u16string photo = TestProgram::SavePhoto(folder, "shape.png", 320, 240, 0x804080C0u);
    ASSERT_FALSE(photo.empty());
    ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nopen " + Utf16ToUtf8(photo) + "\nsettle\npump\nwhere\n", u"",
                                   process, false, language));
    started = true;
    where = WaitForWhere(process, folder);
    ASSERT_TRUE(where.complete);
    main = MainWindowInFront(process.dwProcessId);
    ASSERT_TRUE(main);
    Click((where.view.left + where.view.right) / 2, (where.view.top + where.view.bottom) / 2, 600);
    const cButton* styleTool = where.Button(ID_TOOL_STYLE);
    if (!styleTool) styleTool = where.Button(ID_TOOL_STYLE_LIST);
    ASSERT_TRUE(styleTool) << "no style tool button";
    Click((styleTool->rect.left + styleTool->rect.right) / 2, (styleTool->rect.top + styleTool->rect.bottom) / 2, 1000);
    HWND add = VisibleChildWithId(main, IDC_ADD___);
    ASSERT_TRUE(add) << "the style tool shows no Add button";
    ASSERT_TRUE(IsWindowEnabled(add)) << "Add is grey for the picture's layer";
    addRect = ScreenRectOf(add);
  }
  ~StylePageRoad() override {
    if (started) TestProgram::WaitForEnd(process, 0);
  }

  cScratchFolder folder;
  PROCESS_INFORMATION process{};
  bool started = false;
  cWhere where;
  HWND main = nullptr;
  RECT addRect{};
};

// The outline page shows its width, 2 for a new outline, as ink at the right of the box;
// the box used to hold the 2 scrolled out of its sight, so the page showed an empty width
// box, and the panels' number boxes stood at the left where the dialogs' stand right.
TEST_F(StylePageRoad, ANewOutlineShowsItsWidth) {
  ASSERT_NO_FATAL_FAILURE(OpenStyleTool(L"/language:Korean"));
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

namespace {

// How far apart two screen colours are: the sum of the channels' differences.
int Distance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift : {0, 8, 16}) sum += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
  return sum;
}

RECT Moved(RECT r, int dy) { return RECT{r.left, r.top + dy, r.right, r.bottom + dy}; }
RECT Inset(RECT r, int d) { return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d}; }
POINT Middle(RECT r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The style list's two rows as the screen shows them: the selected row's band, the other
// row's offset from it and the other row's check box, found by its ink left of the text.
struct cStyleRows {
  std::uint32_t ground = 0, selection = 0;
  int selectedTop = 0, otherOffset = 0;
  RECT otherBox{};
  bool found = false;
};

cStyleRows FindRows(const cShot& shot) {
  cStyleRows rows;
  const RECT& r = shot.rect;
  const int x = r.right - 3;
  rows.ground = shot.At(x, r.bottom - 3);
  int top = -1, bottom = -1;
  for (int y = r.top; y < r.bottom; ++y) {
    if (shot.At(x, y) == rows.ground) {
      if (top >= 0 && bottom < 0) bottom = y;
      continue;
    }
    if (top < 0) top = y, rows.selection = shot.At(x, y);
  }
  if (top < 0 || bottom < 0) return rows;
  const int height = bottom - top;
  rows.selectedTop = top;
  rows.otherOffset = top - r.top >= height ? -height : height;
  const int otherTop = top + rows.otherOffset;
  RECT box{-1, -1, -1, -1};
  for (int cx = r.left; cx < r.right; ++cx) {
    bool ink = false;
    for (int y = otherTop; y < otherTop + height; ++y) {
      if (shot.At(cx, y) == rows.ground) continue;
      ink = true;
      if (box.top < 0 || y < box.top) box.top = y;
      if (y + 1 > box.bottom) box.bottom = y + 1;
    }
    if (ink && box.left < 0) box.left = cx;
    if (!ink && box.left >= 0) {
      box.right = cx;
      break;
    }
  }
  rows.otherBox = box;
  rows.found = box.right > box.left + 4 && box.bottom > box.top + 4;
  return rows;
}

// The box's pixels that differ between two places of the same shot.
int BoxDiffers(const cShot& shot, RECT a, RECT b) {
  int count = 0;
  for (int y = 0; y < a.bottom - a.top; ++y)
    for (int x = 0; x < a.right - a.left; ++x) count += shot.At(a.left + x, a.top + y) != shot.At(b.left + x, b.top + y);
  return count;
}

}  // namespace

// The selected row of the style list draws its check box as every other row does, on the
// selection's ground, with the mark of a style item that is on plainly apart from that
// ground: the mark used to take the selection's own colour, so on the selected row an item
// that was on looked like an empty box with the ground showing through.
TEST_F(StylePageRoad, TheSelectedRowShowsItsCheckBoxOnAndOff) {
  ASSERT_NO_FATAL_FAILURE(OpenStyleTool());
  // Two items, the Add menu's first and second; the one added last is selected.
  for (int item = 0; item < 2; ++item) {
    Click((addRect.left + addRect.right) / 2, (addRect.top + addRect.bottom) / 2, 800);
    for (int down = 0; down <= item; ++down) Key(VK_DOWN, false, 200);
    Key(VK_RETURN, false, 1500);
  }
  HWND tree = VisibleChildWithId(main, IDC_LIST);
  ASSERT_TRUE(tree) << "no style list";
  const RECT inside = ClientScreenRectOf(tree);
  const POINT away{(where.view.left + where.view.right) / 2, where.view.bottom - 5};

  const cShot on = Grab(inside);
  const cStyleRows rows = FindRows(on);
  ASSERT_TRUE(rows.found) << "no selected row beside another with its check box";
  ASSERT_GT(Distance(rows.selection, rows.ground), 30);
  const RECT otherBox = rows.otherBox;
  const RECT selectedBox = Moved(otherBox, -rows.otherOffset);
  const POINT otherMark = Middle(otherBox), selectedMark = Middle(selectedBox);
  // Both items are on: the other row's mark stands apart from its ground.
  ASSERT_GT(Distance(on.At(otherMark.x, otherMark.y), rows.ground), 60) << "the other row's item is not on";
  // The selected row: the mark in no pixel the selection's colour, plainly apart from it.
  EXPECT_EQ(on.CountNot(Inset(selectedBox, 2), rows.selection),
            (selectedBox.right - selectedBox.left - 4) * (selectedBox.bottom - selectedBox.top - 4))
      << "the mark of an item that is on is the selection's colour";
  EXPECT_GT(Distance(on.At(selectedMark.x, selectedMark.y), rows.selection), 60);
  // Its frame as on the other row: outline and ring alike.
  for (int i = 0; i < 2; ++i) {
    const RECT ring = Inset(selectedBox, i);
    EXPECT_EQ(on.At(ring.left, ring.top), on.At(otherBox.left + i, otherBox.top + i)) << "ring " << i;
    EXPECT_EQ(on.At(ring.right - 1, ring.bottom - 1), on.At(otherBox.right - 1 - i, otherBox.bottom - 1 - i))
        << "ring " << i;
  }

  // A click on each box turns both items off; the selection stays on its row.
  Click(selectedMark.x, selectedMark.y, 1200);
  Click(otherMark.x, otherMark.y, 1200);
  MoveTo(away.x, away.y);
  Sleep(800);
  const cShot off = Grab(inside);
  EXPECT_EQ(off.At(inside.right - 3, rows.selectedTop), rows.selection) << "the selection moved";
  EXPECT_LT(Distance(off.At(otherMark.x, otherMark.y), rows.ground), 30) << "the other row's item stayed on";
  // Off, the selected row's box is pixel for pixel the other row's, and plainly not the same as on.
  EXPECT_EQ(BoxDiffers(off, selectedBox, otherBox), 0);
  EXPECT_GT(Distance(off.At(selectedMark.x, selectedMark.y), on.At(selectedMark.x, selectedMark.y)), 60);
  EXPECT_GT(Distance(off.At(selectedMark.x, selectedMark.y), rows.selection), 30);

  // And on again.
  Click(selectedMark.x, selectedMark.y, 1200);
  MoveTo(away.x, away.y);
  Sleep(800);
  const cShot again = Grab(inside);
  for (int y = selectedBox.top; y < selectedBox.bottom; ++y)
    for (int x = selectedBox.left; x < selectedBox.right; ++x)
      ASSERT_EQ(again.At(x, y), on.At(x, y)) << "on again differs from on at " << x << "," << y;
}

// The list's buttons in Korean show their captions clear of the faces' edges: "아래로 이동"
// (Move Down) was laid out by its GDI width, while the skin lays captions out with GDI+,
// which takes another font for the Hangul, and the caption ran from edge to edge.
TEST_F(StylePageRoad, TheListButtonsCaptionsStandClearOfTheirEdgesInKorean) {
  ASSERT_NO_FATAL_FAILURE(OpenStyleTool(L"/language:Korean"));
  MoveTo((where.view.left + where.view.right) / 2, where.view.bottom - 5);
  Sleep(500);
  for (int id : {IDC_ADD___, IDC_DELETE, IDC_MOVE_UP, IDC_MOVE_DOWN}) {
    HWND button = VisibleChildWithId(main, id);
    ASSERT_TRUE(button) << "no button " << id;
    const RECT r = ScreenRectOf(button);
    const cShot shot = Grab(r);
    const std::uint32_t face = shot.At((r.left + r.right) / 2, r.top + 2);
    // Inside the face's two-pixel edges, two more columns on each side hold no ink.
    int ink = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
      for (int x : {r.left + 2, r.left + 3, r.right - 4, r.right - 3}) ink += Distance(shot.At(x, y), face) > 60;
    EXPECT_EQ(ink, 0) << "the caption of button " << id << " (\"" << Utf16ToUtf8(std::u16string(
                             reinterpret_cast<const char16_t*>(TextOf(button).c_str()))) << "\") reaches its edges";
    // And there is a caption to see.
    int drawn = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
      for (int x = r.left + 4; x < r.right - 4; ++x) drawn += Distance(shot.At(x, y), face) > 60;
    EXPECT_GT(drawn, 10) << "button " << id << " shows no caption";
  }
}
