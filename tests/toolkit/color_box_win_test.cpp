// The colour box over a real window inside a dialog: which request a press, a release
// or Space makes, the alpha slider's round trip and the swatch over its checkerboard.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "test_skin_win.h"
#include "toolkit/controls/color_box.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/skin/skin.h"

using namespace Window;

namespace {

bool g_ctrl = false;
bool FakeKeys(int key) { return key == VK_CONTROL && g_ctrl; }

class cBoxDialog : public cDialog {
 public:
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    if (id == 52420) {
      codes.push_back(code);
      return true;
    }
    return cDialog::OnCommand(id, code, sender);
  }
  std::vector<std::uint32_t> codes;
};

class ColorBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    cWindow::RegisterClass();
    g_ctrl = false;
    SetKeyStateReader(FakeKeys);
    ASSERT_TRUE(dialog.CreateFromTemplate(0, u"Colour", WS_POPUP | WS_VISIBLE, cRect(40, 40, 400, 200), nullptr, -1));
    SetForegroundWindow(dialog.GetHandle());
    cx = GetSystemMetrics(SM_CXVSCROLL);
  }
  void TearDown() override {
    dialog.Destroy();
    TestSkin::PumpMessages();
    SetKeyStateReader(nullptr);
    Skin::SetCurrentSkin(nullptr);
  }
  void Make(std::uint32_t style) {
    ASSERT_TRUE(box.CreateControl(0, u"", WS_CHILD | WS_VISIBLE | style, cRect(10, 10, 110, 30), &dialog, 52420, false));
    box.OnAttach(0);
  }
  TestSkin::cTestSkin skin;
  cBoxDialog dialog;
  cColorBox box;
  int cx = 0;
};

}  // namespace

TEST_F(ColorBoxTest, PressesAndReleasesAskForQuickPickOrEdit) {
  Make(cColorBox::kStyleButton);
  struct Case {
    int x;
    std::uint32_t code;
  } cases[] = {
      {100 - cx - 2, 1},  // the button enlarged by 2 pixels
      {100 - cx - 3, 0},
      {99, 1},
      {5, 0},
  };
  for (const Case& c : cases) {
    dialog.codes.clear();
    SendMessageW(box.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, 10));
    ASSERT_FALSE(dialog.codes.empty());
    EXPECT_EQ(dialog.codes[0], c.code) << c.x;
    SendMessageW(box.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(c.x, 10));
    EXPECT_FALSE(box.rightRequest);
  }
  // A press on the button released outside the exact strip asks for an edit too.
  dialog.codes.clear();
  SendMessageW(box.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100 - cx - 1, 10));
  EXPECT_EQ(GetCapture(), box.GetHandle());
  SendMessageW(box.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(100 - cx - 1, 10));
  EXPECT_EQ(dialog.codes, (std::vector<std::uint32_t>{1, 0}));
  EXPECT_NE(GetCapture(), box.GetHandle());
  // Released on the strip: nothing more.
  dialog.codes.clear();
  SendMessageW(box.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100 - cx + 1, 10));
  SendMessageW(box.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(100 - cx + 1, 10));
  EXPECT_EQ(dialog.codes, (std::vector<std::uint32_t>{1}));
  // The right button sets the request flag.
  SendMessageW(box.GetHandle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(99, 10));
  EXPECT_TRUE(box.rightRequest);
}

TEST_F(ColorBoxTest, SpaceWithAndWithoutCtrl) {
  Make(cColorBox::kStyleButton);
  SendMessageW(box.GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
  g_ctrl = true;
  SendMessageW(box.GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(dialog.codes, (std::vector<std::uint32_t>{1, 0}));
  EXPECT_EQ(box.OnGetDlgCode(0, nullptr), std::uint32_t(DLGC_BUTTON));
}

TEST_F(ColorBoxTest, SpaceWithoutButtonEdits) {
  Make(0);
  SendMessageW(box.GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(dialog.codes, (std::vector<std::uint32_t>{0}));
}

TEST_F(ColorBoxTest, AlphaRoundTripThroughTheSlider) {
  Make(cColorBox::kStyleAlphaSlider);
  ASSERT_NE(box.alphaSlider.GetHandle(), nullptr);
  ASSERT_EQ(box.sliderLink, &box.alphaSlider);
  box.SetColor(0x80FF0000u);
  EXPECT_EQ(box.alphaSlider.value, 128);
  box.alphaSlider.SetValue(200);
  SendMessageW(box.GetHandle(), WM_HSCROLL, SB_THUMBTRACK, LPARAM(box.alphaSlider.GetHandle()));
  EXPECT_EQ(box.color, 0xC8FF0000u);
  EXPECT_EQ(dialog.codes, (std::vector<std::uint32_t>{2}));
  SendMessageW(box.GetHandle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 128), LPARAM(box.alphaSlider.GetHandle()));
  EXPECT_EQ(box.color, 0x80FF0000u);
  // Another sender is ignored.
  SendMessageW(box.GetHandle(), WM_HSCROLL, SB_THUMBTRACK, 0);
  EXPECT_EQ(dialog.codes.size(), 2u);
  box.SetAlpha(255);
  EXPECT_EQ(box.color, 0xFFFF0000u);
  EXPECT_EQ(box.alphaSlider.value, 255);
}

TEST_F(ColorBoxTest, HalfTransparentColourShowsTheCheckerboard) {
  Make(0);
  box.SetColor(0x80FF0000u);
  RedrawWindow(box.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = GetDC(box.GetHandle());
  const COLORREF a = GetPixel(dc, 5, 9), b = GetPixel(dc, 9, 9);
  ReleaseDC(box.GetHandle(), dc);
  EXPECT_NE(a, b) << "neighbouring checker cells";
  EXPECT_GT(GetRValue(a), GetGValue(a));
  EXPECT_GT(GetRValue(b), GetGValue(b));
}
