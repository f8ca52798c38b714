// The flat skin on real windows: a dialog of buttons, check boxes and radio buttons
// with a panel that paints a slider, a progress bar and other track controls through
// the skin, read back from the screen. With MV_FLAT_SKIN_LOOK_SECONDS set the dialog
// stays up that long, for a look at it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "raster/canvas.h"
#include "tests/toolkit/test_skin_win.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/skin/flat_skin.h"
#include "toolkit/core/skin/skin_parts.h"

using namespace Skin;
using Window::cWindow;

namespace {

constexpr int kLookTemplate = 49800;

// Where the panel paints its parts, in its client coordinates.
const cRect kProgress(10, 150, 250, 166);
const cRect kSliderChannel(10, 112, 250, 124);
const cRect kScrollBar(10, 180, 250, 197);

class cTrackPanel : public cWindow {
 public:
  explicit cTrackPanel(cSkin& skin) : m_skin(skin) {}
  bool OnEraseBackground(GDI::cDC*) override { return true; }
  bool OnPaint() override {
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(m_handle, &paint);
    RECT client;
    GetClientRect(m_handle, &client);
    GDI::cPictureDC picture;
    if (client.right > 0 && client.bottom > 0 && picture.Create(SIZE{client.right, client.bottom})) {
      Paint(picture, cRect(0, 0, client.right, client.bottom));
      BitBlt(hdc, 0, 0, client.right, client.bottom, picture.hdc, 0, 0, SRCCOPY);
    }
    EndPaint(m_handle, &paint);
    return true;
  }

 private:
  void Paint(GDI::cPictureDC& dc, const cRect& client) {
    // The slider clears the picture it is given, so it comes first.
    cSliderParts slider;
    slider.Channel = kSliderChannel;
    slider.RangeMax = 100;
    slider.Position = 60;
    slider.Focused = true;
    m_skin.DrawSlider(dc, slider);
    // A group of three coloured buttons, then one of each state.
    const char16_t* group[3] = {u"Red", u"Amber", u"Green"};
    for (int i = 0; i < 3; ++i) {
      cButtonState button;
      button.ButtonRect = cRect(10 + 80 * i, 8, 84 + 80 * i, 32);
      button.ButtonText = group[i];
      button.ButtonHueIndex = i;
      button.ButtonHueCount = 3;
      m_skin.DrawButton(dc, BS_PUSHBUTTON, button, false, false);
    }
    const char16_t* states[4] = {u"Normal", u"Hot", u"Pressed", u"Disabled"};
    for (int i = 0; i < 4; ++i) {
      cButtonState button;
      button.ButtonRect = cRect(10 + 60 * i, 40, 66 + 60 * i, 64);
      button.ButtonText = states[i];
      button.ButtonState = i;
      m_skin.DrawButton(dc, BS_PUSHBUTTON | (i == 3 ? WS_DISABLED : 0), button, false, false);
    }
    // An edit frame joined to a spin button, and a combo box.
    {
      GdiFlush();
      Painter::cCanvas canvas(dc.picture);
      m_skin.DrawEditFrame(canvas, cRect(10, 74, 90, 96), 0, WS_EX_CLIENTEDGE, true, false);
      cSpinParts spin;
      spin.Whole = cRect(90, 74, 106, 96);
      spin.First = cRect(90, 74, 106, 85);
      spin.Second = cRect(90, 85, 106, 96);
      m_skin.DrawSpinButton(canvas, spin);
    }
    cComboParts combo;
    combo.Control = cRect(120, 74, 250, 96);
    combo.Edit = cRect(121, 75, 230, 95);
    combo.Button = cRect(230, 75, 249, 95);
    m_skin.DrawComboBox(dc, combo);
    cRect progress = kProgress;
    m_skin.DrawProgressBar(dc, progress, 40, 0, 100);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.nMax = 100;
    info.nPage = 20;
    info.nPos = 30;
    info.nTrackPos = 30;
    m_skin.DrawScrollBar(dc, kScrollBar, 0, info, 0);
  }

  cSkin& m_skin;
};

}  // namespace

TEST(FlatSkinLook, DialogOfButtonsChecksRadiosSliderAndProgress) {
  cFlatSkin skin;
  skin.SetColors(nullptr);
  TestSkin::cSkinScope scope(&skin);
  cWindow::RegisterClass();
  Window::cButton::RegisterClass();
  Window::cDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(kLookTemplate, nullptr));
  const HWND handle = dialog.GetHandle();
  CheckDlgButton(handle, 49802, BST_CHECKED);
  CheckDlgButton(handle, 49804, BST_CHECKED);
  CheckDlgButton(handle, 49805, BST_CHECKED);
  CheckDlgButton(handle, 49808, BST_CHECKED);
  RECT group{};
  GetWindowRect(GetDlgItem(handle, 49801), &group);
  MapWindowPoints(nullptr, handle, reinterpret_cast<POINT*>(&group), 2);
  cTrackPanel panel(skin);
  const cRect area(group.right + 12, group.top + 4, group.right + 272, group.top + 210);
  ASSERT_TRUE(panel.Create(0, u"", WS_CHILD | WS_VISIBLE, area, handle, 49810, nullptr));
  SetWindowPos(handle, HWND_TOP, 60, 60, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  UpdateWindow(handle);
  TestSkin::PumpMessages();

  const TestSkin::cClientPixels pixels(panel.GetHandle());
  ASSERT_GE(pixels.width, kScrollBar.right);
  ASSERT_GE(pixels.height, kScrollBar.bottom);
  auto c = [&](int index) { return skin.GetColor(index) & 0xFFFFFF; };
  // The progress bar: outline, 40 of its 238 inner pixels... (238 x 40 / 100 = 95).
  EXPECT_EQ(pixels.At(kProgress.left, 158), c(LineColor));
  EXPECT_EQ(pixels.At(kProgress.left + 1, 158), c(SelectedBackColor));
  EXPECT_EQ(pixels.At(kProgress.left + 95, 158), c(SelectedBackColor));
  EXPECT_EQ(pixels.At(kProgress.left + 96, 158), c(FacePressedColor));
  // The slider's done part and the focused thumb's outline: h 12, q 3, x = 13 + 234 x 0.6.
  const int x = kSliderChannel.left + 3 + (240 - 6) * 60 / 100;
  EXPECT_EQ(pixels.At(kSliderChannel.left + 10, 118), c(SelectedBackColor));
  EXPECT_EQ(pixels.At(x - 3, 118), c(HotColor));
  EXPECT_EQ(pixels.At(x, 118), c(FacePressedColor));
  EXPECT_EQ(pixels.At(x + 5, 118), c(LineColor));

  if (const char* hold = std::getenv("MV_FLAT_SKIN_LOOK_SECONDS")) {
    const DWORD until = GetTickCount() + DWORD(std::atoi(hold)) * 1000;
    while (GetTickCount() < until) {
      TestSkin::PumpMessages();
      Sleep(20);
    }
  }
  panel.Destroy();
  dialog.Destroy();
}
