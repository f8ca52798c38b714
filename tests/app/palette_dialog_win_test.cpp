// The palette panel's own layout: the sizes it needs and where its controls go, laid
// out vertically and horizontally, from the controls' present sizes.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/mainframe/palette_dialog.h"
#include "resources/resource_ids.h"

namespace {

RECT InParent(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void Resize(HWND dialog, int id, int w, int h) {
  SetWindowPos(GetDlgItem(dialog, id), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TEST(PaletteDialog, LaysItsControlsOutVerticallyAndHorizontally) {
  HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  Window::cWindow parent;
  ASSERT_TRUE(parent.Subclass(host, 0));
  cPaletteDialog palette;
  ASSERT_TRUE(palette.Create(parent));
  HWND d = palette.GetHandle();
  // 20 x 20 colour boxes, 16 x 16 pictures, a 24 x 24 button.
  Resize(d, ID_COLOR_PICK, 20, 20);
  Resize(d, ID_BACKGROUND_COLOR_PICK, 20, 20);
  Resize(d, IDC_DEFAULT_COLOR, 16, 16);
  Resize(d, IDC_CHANGE_COLOR, 16, 16);
  Resize(d, IDC_QUICK_MASK, 24, 24);
  // As wide as the default and swap pictures side by side (16 + 2 + 16), the widest row.
  EXPECT_EQ(palette.CalcSize(true), (cPoint{34, 88}));  // 20 + 20 + 2 + 16 + 2 + 24 + 4
  EXPECT_EQ(palette.CalcSize(false), (cPoint{20 + 2 + 20 + 2 + 16 + 2 + 16 + 2 + 24 + 4, 22}));
  const ToolBarsModel::cPaletteExtents e = palette.Extents();
  EXPECT_EQ(e.Hv(), 88);
  EXPECT_EQ(e.Wh(), 108);

  palette.Place(cPoint{7, 9}, true);
  RECT whole{};
  GetWindowRect(d, &whole);
  MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&whole), 2);
  EXPECT_EQ(whole.left, 7);
  EXPECT_EQ(whole.top, 9);
  EXPECT_EQ(whole.right - whole.left, 34);
  EXPECT_EQ(whole.bottom - whole.top, 88);
  const struct {
    int id, x, y;
  } vertical[] = {{ID_COLOR_PICK, 0, 0}, {IDC_DEFAULT_COLOR, 0, 22}, {IDC_CHANGE_COLOR, 18, 24},
                  {ID_BACKGROUND_COLOR_PICK, 0, 40}, {IDC_QUICK_MASK, 0, 64}};
  for (const auto& c : vertical) {
    const RECT r = InParent(GetDlgItem(d, c.id));
    EXPECT_EQ(r.left, c.x) << c.id;
    EXPECT_EQ(r.top, c.y) << c.id;
  }
  // Horizontal: the panel is 22 high; the pictures centred on 11.
  palette.Layout(false);
  GetWindowRect(d, &whole);
  EXPECT_EQ(whole.right - whole.left, 108);
  EXPECT_EQ(whole.bottom - whole.top, 22);
  const struct {
    int id, x, y;
  } horizontal[] = {{ID_COLOR_PICK, 0, 0}, {IDC_DEFAULT_COLOR, 22, 3}, {IDC_CHANGE_COLOR, 40, 3},
                    {ID_BACKGROUND_COLOR_PICK, 58, 0}, {IDC_QUICK_MASK, 82, 0}};
  for (const auto& c : horizontal) {
    const RECT r = InParent(GetDlgItem(d, c.id));
    EXPECT_EQ(r.left, c.x) << c.id;
    EXPECT_EQ(r.top, c.y) << c.id;
  }
  // The quick-mask button shows a picture and no text; without a document its check
  // stays as it is.
  palette.UpdateControlStates(&palette);
  EXPECT_EQ(palette.GetQuickMaskButton().GetCheck(), 0);
  DestroyWindow(host);
}

}  // namespace
