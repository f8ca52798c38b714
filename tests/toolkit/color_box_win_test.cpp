// The colour box over a real window inside a dialog: which request a press, a release
// or Space makes, the alpha slider's round trip and the swatch over its checkerboard.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "test_skin_win.h"
#include "toolkit/controls/color_box.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/skin/skin.h"

using namespace Window;

namespace {

bool g_ctrl = false;
// Stands in for the key state reader, so only g_ctrl decides whether Ctrl is down and every other
// key reads as up, whatever the real keyboard does.
bool FakeKeys(int key) { return key == VK_CONTROL && g_ctrl; }

// Records the notification codes of the control with id 52420 in arrival order and reports them
// handled. Commands of other ids go on to the base dialog, so a box made with a different id
// leaves no trace in codes.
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
  // The skin is made current and the window class registered before the dialog is created. g_ctrl
  // is a global that outlives each fixture, so it is put back here, or a test that set it would
  // leak Ctrl into the next one.
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    cWindow::RegisterClass();
    g_ctrl = false;
    SetKeyStateReader(FakeKeys);
    ASSERT_TRUE(dialog.CreateFromTemplate(0, u"Colour", WS_POPUP | WS_VISIBLE, cRect(40, 40, 400, 200), nullptr, -1));
    SetForegroundWindow(dialog.GetHandle());
    // The expected button strip is measured with the system's scroll bar width, so the press
    // positions in the tests are computed from cx instead of being fixed.
    cx = GetSystemMetrics(SM_CXVSCROLL);
  }
  // The windows go first, while the skin is still current. The global skin pointer is cleared last
  // because it points at a member of this fixture, which dies right after.
  void TearDown() override {
    dialog.Destroy();
    TestSkin::PumpMessages();
    SetKeyStateReader(nullptr);
    Skin::SetCurrentSkin(nullptr);
  }
  // Gives the box a client area of 100 x 20 and the id that cBoxDialog records. Coordinates such
  // as 99 or 100 - cx in the tests are client coordinates of this size. The optional parts follow
  // from the style, so each test calls this once with the bits it needs.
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

// Code 1 is the quick pick and code 0 the edit. A press counts as on the button in an area 2
// pixels wider than the strip, while a release is compared with the exact strip of cx pixels at
// the right edge. With cx = 17 a press at 81 gives 1 and one at 80 gives 0.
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
    // Just the first code is compared, since the release that follows may add one of its own.
    ASSERT_FALSE(dialog.codes.empty());
    EXPECT_EQ(dialog.codes[0], c.code) << c.x;
    SendMessageW(box.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(c.x, 10));
    EXPECT_FALSE(box.rightRequest);
  }
  // A press on the button released outside the exact strip asks for an edit too.
  dialog.codes.clear();
  // With cx = 17 this is x = 82: inside the enlarged area for the press, but left of the strip
  // that starts at 83 for the release. Hence both codes, 1 and then 0.
  SendMessageW(box.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100 - cx - 1, 10));
  // The box holds the mouse capture between press and release, and must give it up on the release.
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

// Space takes the quick pick on a box with a button, and Ctrl turns the same key into an edit. The
// two codes arrive in the order of the two key presses.
TEST_F(ColorBoxTest, SpaceWithAndWithoutCtrl) {
  Make(cColorBox::kStyleButton);
  SendMessageW(box.GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
  g_ctrl = true;
  SendMessageW(box.GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(dialog.codes, (std::vector<std::uint32_t>{1, 0}));
  // The answer is compared whole, so the box claims no arrow or Tab keys and the dialog keeps them
  // for navigation.
  EXPECT_EQ(box.OnGetDlgCode(0, nullptr), std::uint32_t(DLGC_BUTTON));
}

// With no button there is nothing to pick from, so plain Space asks for the edit without Ctrl.
TEST_F(ColorBoxTest, SpaceWithoutButtonEdits) {
  Make(0);
  SendMessageW(box.GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(dialog.codes, (std::vector<std::uint32_t>{0}));
}

// The alpha is the top byte of the colour and equals the slider's value: 0x80 is 128, 200 is 0xC8.
// Setting the colour or the value from code reports nothing; the codes counted here come from the
// scroll messages.
TEST_F(ColorBoxTest, AlphaRoundTripThroughTheSlider) {
  Make(cColorBox::kStyleAlphaSlider);
  ASSERT_NE(box.alphaSlider.GetHandle(), nullptr);
  ASSERT_EQ(box.sliderLink, &box.alphaSlider);
  box.SetColor(0x80FF0000u);
  EXPECT_EQ(box.alphaSlider.value, 128);
  box.alphaSlider.SetValue(200);
  // This message carries no position in its high word, yet the alpha becomes 200, so for
  // SB_THUMBTRACK the box reads the slider's own value.
  SendMessageW(box.GetHandle(), WM_HSCROLL, SB_THUMBTRACK, LPARAM(box.alphaSlider.GetHandle()));
  EXPECT_EQ(box.color, 0xC8FF0000u);
  EXPECT_EQ(dialog.codes, (std::vector<std::uint32_t>{2}));
  // Here the slider still stands at 200 and the message says 128. The colour takes 0x80, so for
  // SB_THUMBPOSITION the position in the message wins.
  SendMessageW(box.GetHandle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 128), LPARAM(box.alphaSlider.GetHandle()));
  EXPECT_EQ(box.color, 0x80FF0000u);
  // Another sender is ignored.
  SendMessageW(box.GetHandle(), WM_HSCROLL, SB_THUMBTRACK, 0);
  EXPECT_EQ(dialog.codes.size(), 2u);
  // SetAlpha works in both directions at once: it replaces the top byte of the colour and moves
  // the slider along.
  box.SetAlpha(255);
  EXPECT_EQ(box.color, 0xFFFF0000u);
  EXPECT_EQ(box.alphaSlider.value, 255);
}

TEST_F(ColorBoxTest, HalfTransparentColourShowsTheCheckerboard) {
  Make(0);
  box.SetColor(0x80FF0000u);
  // RDW_UPDATENOW paints before the call returns, so the pixels read next already show the new
  // colour.
  RedrawWindow(box.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = GetDC(box.GetHandle());
  // Both points lie in one row, 4 pixels apart, so a difference between them comes from the
  // pattern under the colour.
  const COLORREF a = GetPixel(dc, 5, 9), b = GetPixel(dc, 9, 9);
  ReleaseDC(box.GetHandle(), dc);
  EXPECT_NE(a, b) << "neighbouring checker cells";
  EXPECT_GT(GetRValue(a), GetGValue(a));
  EXPECT_GT(GetRValue(b), GetGValue(b));
}

// The low 16 bits of a window style belong to the window's class. Bits left over from the static
// control would be read as box styles, so subclassing has to replace them with the flags passed
// in, while the general bits in the high half stay.
TEST_F(ColorBoxTest, TakenOverControlLosesItsOwnStyleBitsAndEdges) {
  HWND window = CreateWindowExW(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, L"Static", L"",
                                WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOTIFY | SS_SUNKEN, 10, 40, 100, 20,
                                dialog.GetHandle(), reinterpret_cast<HMENU>(52420), GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  cColorBox taken;
  ASSERT_TRUE(taken.Subclass(window, cColorBox::kStyleButton));
  const DWORD style = DWORD(GetWindowLongW(window, GWL_STYLE));
  EXPECT_EQ(style & 0xFFFFu, std::uint32_t(cColorBox::kStyleButton)) << std::hex << style;
  // WS_TABSTOP lies above the low 16 bits, so the masked comparison before does not cover it. The
  // window was created without it, so the box must have added it.
  EXPECT_TRUE(style & WS_TABSTOP);
  EXPECT_TRUE(style & WS_VISIBLE);
  EXPECT_EQ(DWORD(GetWindowLongW(window, GWL_EXSTYLE)) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE), 0u);
  // The button the flags asked for works on the taken-over window.
  SendMessageW(window, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(dialog.codes, (std::vector<std::uint32_t>{1}));
  // The second box uses the same id and the same dialog, so the first is destroyed before it is
  // made.
  taken.Destroy();

  // A box of the toolkit's own class keeps its low bits and gains the tab stop.
  Make(cColorBox::kStyleButton | cColorBox::kStyleOwnerPlacesSlider);
  const DWORD own = DWORD(GetWindowLongW(box.GetHandle(), GWL_STYLE));
  EXPECT_EQ(own & 0xFFFFu, std::uint32_t(cColorBox::kStyleButton | cColorBox::kStyleOwnerPlacesSlider));
  EXPECT_TRUE(own & WS_TABSTOP);
  EXPECT_EQ(box.pictureButton.GetHandle(), nullptr) << "the base box makes no picture button";
}

namespace {
cRect RectInParent(HWND window) {
  // GetWindowRect answers in screen coordinates. Mapping from a null window means from the screen,
  // and the RECT is passed as its two corner points.
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}
}  // namespace

// The requested rectangle is shared out: the box keeps two fifths of the width, or 50 when twice
// the width is below 255, and the slider gets the rest after a gap of 2. For a width of 200 the
// box spans 10 to 90 and the slider 92 to 210.
TEST_F(ColorBoxTest, AlphaSliderSitsBesideTheNarrowedBoxAndFollowsIt) {
  struct Case {
    int width, kept;
  } cases[] = {
      {100, 50},  // 2 x 100 < 255
      {127, 50},
      {128, 51},  // 2 x 128 / 5
      {200, 80},
  };
  for (const Case& c : cases) {
    // The box lives on the heap so that the test can end its lifetime inside the loop and then
    // look at the slider's window handle.
    auto b = std::make_unique<cColorBox>();
    ASSERT_TRUE(b->CreateControl(0, u"", WS_CHILD | WS_VISIBLE | cColorBox::kStyleAlphaSlider,
                                 cRect(10, 20, 10 + c.width, 40), &dialog, 52422, false));
    b->OnAttach(0);
    const HWND slider = b->alphaSlider.GetHandle();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(RectInParent(b->GetHandle()), (cRect{10, 20, 10 + c.kept, 40})) << c.width;
    EXPECT_EQ(RectInParent(slider), (cRect{10 + c.kept + 2, 20, 10 + c.width, 40})) << c.width;
    EXPECT_EQ(GetWindow(b->GetHandle(), GW_HWNDNEXT), slider) << "the slider follows the box in Z order";
    EXPECT_EQ(DWORD(GetWindowLongW(slider, GWL_STYLE)) & 0x18u, 0x18u);
    EXPECT_TRUE(b->alphaSlider.hasResetButton);
    EXPECT_EQ(b->alphaSlider.resetValue, 255);
    EXPECT_EQ(b->alphaSlider.positionMax, 255);
    // Moving the box takes the slider to its right edge with its size kept.
    const int sliderWidth = RectInParent(slider).Width();
    // The gap of 2 belongs to the first layout only. For a width of 200 the box moves to 30 to 110
    // and the slider, still 118 wide, starts at 110 exactly.
    b->MoveTo({30, 60, 30 + c.kept, 80});
    EXPECT_EQ(RectInParent(slider), (cRect{30 + c.kept, 60, 30 + c.kept + sliderWidth, 80})) << c.width;
    b->Destroy();
    b.reset();
    EXPECT_FALSE(IsWindow(slider)) << "the slider goes with its box";
  }
  // With 0x10 the owner places the slider: moving the box leaves it.
  Make(cColorBox::kStyleAlphaSlider | cColorBox::kStyleOwnerPlacesSlider);
  const cRect before = RectInParent(box.alphaSlider.GetHandle());
  box.MoveTo({30, 60, 80, 80});
  EXPECT_EQ(RectInParent(box.alphaSlider.GetHandle()), before);
}

// Messages go to the slider's window and the effect is read from the box and the dialog, so the
// whole chain from slider to box to owner is covered.
TEST_F(ColorBoxTest, DraggingTheSliderChangesTheAlphaAndReportsEachMove) {
  Make(cColorBox::kStyleAlphaSlider);
  // An alpha of 16 keeps the thumb near the low end, away from the middle of the track where the
  // press lands.
  box.SetColor(0x10FF0000u);
  cSlider& slider = box.alphaSlider;
  EXPECT_EQ(slider.value, 0x10);
  const cSliderGeometry g = slider.GetGeometry();
  const cPoint mid{(g.track.left + g.track.right) / 2, (g.track.top + g.track.bottom) / 2};
  ASSERT_EQ(slider.HitTest(mid), 2) << "a press on the track, not the thumb";
  SendMessageW(slider.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(mid.x, mid.y));
  EXPECT_EQ(box.color >> 24, std::uint32_t(slider.value));
  EXPECT_EQ(box.color & 0xFFFFFFu, 0xFF0000u);
  // The pointer goes 40 pixels past the track's end, and the value stops at the maximum of 255.
  SendMessageW(slider.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(g.track.right + 40, mid.y));
  SendMessageW(slider.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(g.track.right + 40, mid.y));
  EXPECT_EQ(box.color, 0xFFFF0000u);
  // One report for the press and one for the move. The release changes no value and adds none.
  EXPECT_EQ(dialog.codes, (std::vector<std::uint32_t>{2, 2}));
  // The reset button gives full opacity back.
  box.SetColor(0x20FF0000u);
  dialog.codes.clear();
  // The geometry is asked for again here, and the click goes to the centre of the button's
  // rectangle.
  const cRect button = slider.GetGeometry().button;
  const LPARAM at = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  SendMessageW(slider.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(slider.GetHandle(), WM_LBUTTONUP, 0, at);
  EXPECT_EQ(box.color, 0xFFFF0000u);
  EXPECT_EQ(dialog.codes, (std::vector<std::uint32_t>{2}));
}

namespace {
// Source-over of an ARGB colour on an opaque one, per channel, as 0xRRGGBB.
std::uint32_t Over(std::uint32_t top, std::uint32_t under) {
  const std::uint32_t a = top >> 24;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t s = (top >> shift) & 0xFF, d = (under >> shift) & 0xFF;
    // Adding 127 before the division rounds to the nearest value. For 0xFF at alpha 128 over 0x20:
    // (255 * 128 + 32 * 127 + 127) / 255 = 144.
    out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}
// Allows each colour channel to be off by one, as a painter may round the blend differently from
// Over. The top byte is not compared.
bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    if (d < -1 || d > 1) return false;
  }
  return true;
}
}  // namespace

// The expected pixel is computed independently with Over and compared point by point. The cell
// sizes 3, 4 and 5 differ per case, so a size kept from the previous case would show.
TEST_F(ColorBoxTest, SwatchIsTheColourOverItsOwnOrTheSkinsCheckerboard) {
  Make(0);
  struct Case {
    bool own;
    std::int32_t cell;
  } cases[] = {{true, 3}, {false, 4}, {true, 5}};
  for (const Case& c : cases) {
    box.ownCheckerColors = c.own;
    box.checkerSize = c.cell;
    box.checkerColors[0] = 0xFF204080u;
    box.checkerColors[1] = 0xFFE0C0A0u;
    box.SetColor(0x80FF0000u);
    RedrawWindow(box.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const TestSkin::cClientPixels shown(box.GetHandle());
    ASSERT_EQ(shown.width, 100);
    // The box's own colours are set in every case, so the middle case also proves that they are
    // passed over when ownCheckerColors is off.
    const std::uint32_t grid[2] = {c.own ? box.checkerColors[0] : skin.GetColor(Skin::CheckerColor1),
                                   c.own ? box.checkerColors[1] : skin.GetColor(Skin::CheckerColor2)};
    // The swatch's inside, away from the corner mark.
    for (int y = 1; y < 12; ++y)
      for (int x = 1; x < 60; ++x) {
        // The parity of column xor row picks the colour, counted from the client's top left
        // corner. With cells of 3, the point (3, 1) is in cell (1, 0) and takes the second colour,
        // and (3, 3) in cell (1, 1) takes the first.
        const std::uint32_t under = grid[((x / c.cell) ^ (y / c.cell)) & 1];
        ASSERT_TRUE(Near(shown.At(x, y), Over(0x80FF0000u, under)))
            << x << "," << y << " cell " << c.cell << " shows " << std::hex << shown.At(x, y);
      }
  }
}
