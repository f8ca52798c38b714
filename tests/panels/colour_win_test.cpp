// Colour choosing as a user meets it: presses on the pick area and bars, typed
// numbers and codes, swatches, the colour dialog modeless and modal, the tool colour
// page and its pop-up under a colour box, and the blend-mode combo.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/application.h"
#include "panels/colour/blend_combo.h"
#include "panels/colour/colour_box.h"
#include "panels/colour/colour_dialog.h"
#include "panels/colour/colour_host.h"
#include "panels/colour/stroke_combo.h"
#include "toolkit/core/skin/skin_colors.h"
#include "panels/colour/tool_colour_page.h"
#include "resources/resource_ids.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/test_skin_win.h"

namespace {

// GoogleTest runs SetUp once before the first test, so all tests share one initialised toolkit.
// The skin is a member because the toolkit is given its address and the tests run after SetUp has
// returned.
class cToolkitEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The height is set before the toolkit receives the skin. The default expectations here count
    // on 12, which makes a row F + 8 = 20.
    skin.FontHeight = 12;
    Window::InitWindowToolkit(App(), &skin, nullptr, 133);
  }
  static Application::cWinApp& App() {
    // A function static is built on first use and lives until the program ends, so the reference
    // handed to the toolkit stays valid through all the tests.
    static Application::cWinApp app;
    return app;
  }
  TestSkin::cTestSkin skin;
};
// The variable exists so that its initialiser runs before main starts the tests. GoogleTest takes
// ownership of the environment and deletes it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new cToolkitEnvironment);

// A top-level window that records the commands it receives.
class cRecorder : public Window::cWindow {
 public:
  struct cCommand {
    std::uint32_t id, code;
    Window::cWindow* sender;
  };
  // The command is stored before the callback runs, so the callback can find it in the list. It
  // runs inside the sender's notification, where a test can read state that holds just for that
  // moment. Returning true reports the command as handled.
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override {
    commands.push_back({id, code, sender});
    if (onCommand) onCommand(id, code, sender);
    return true;
  }
  // Left and right presses share one counter; a test that needs to tell them apart must not rely
  // on it.
  void OnLButtonDown(std::uint32_t, tagPOINT*) override { ++clicks; }
  void OnRButtonDown(std::uint32_t, tagPOINT*) override { ++clicks; }
  std::size_t Count(std::uint32_t id) const {
    std::size_t n = 0;
    for (const cCommand& c : commands) n += c.id == id;
    return n;
  }
  std::vector<cCommand> commands;
  std::function<void(std::uint32_t, std::uint32_t, Window::cWindow*)> onCommand;
  int clicks = 0;
};

// WS_CLIPCHILDREN keeps the parent from painting over its controls, which matters to the tests
// that read pixels. The window is visible from the start, since a child counts as visible only
// when its ancestors are.
bool MakeTop(cRecorder& w, const cRect& r) {
  return w.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, r, nullptr, 0, nullptr);
}

// Text beyond 127 characters is cut off. The cast holds because wchar_t has 16 bits on Windows.
std::u16string TextOf(HWND window) {
  wchar_t buffer[128] = {};
  GetWindowTextW(window, buffer, 128);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}
// Decimal digits and the minus sign are ASCII, so widening each char gives the right UTF-16 text.
std::u16string U16(int value) {
  const std::string s = std::to_string(value);
  return std::u16string(s.begin(), s.end());
}
std::u16string Item(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }
// The whole text is replaced in one step. A single-line edit control then sends its parent
// EN_CHANGE as it does for typing, so the handlers have finished when this returns.
void Type(HWND control, const wchar_t* text) {
  SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}
// SendMessage calls the window procedure directly, so the effects can be checked on the next line
// without pumping messages. It also bypasses the message queue, which is why the pop-up tests post
// their presses instead.
void Press(HWND window, int x, int y, bool right = false) {
  SendMessageW(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(x, y));
}
void Release(HWND window, int x, int y, bool right = false) {
  SendMessageW(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
void Click(HWND window, int x, int y, bool right = false) {
  Press(window, x, y, right);
  Release(window, x, y, right);
}
// The move carries MK_LBUTTON even during a right drag and after a release. The controls therefore
// have to go by the press they remember, and the tests below depend on that.
void Drag(HWND window, int x, int y) {
  SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
}
// A client rectangle starts at 0, 0, so its right and bottom are the width and height.
SIZE ClientSize(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.right, r.bottom};
}

// --- the picking controls ---

TEST(PickControls, PressesPickAndNotifyTheParent) {
  cRecorder parent;
  ASSERT_TRUE(MakeTop(parent, {0, 0, 300, 200}));
  cColorPickRectWnd area;
  cColorPickBarWnd hue;
  cAlphaPickBarWnd alpha;
  // The sizes fit the worked numbers: an area of 100 x 50, a vertical hue bar 180 high and an
  // alpha bar 102 wide.
  ASSERT_TRUE(area.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, {0, 0, 100, 50}, &parent, IDC_COLOR_RECT, false));
  ASSERT_TRUE(hue.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, {110, 0, 120, 180}, &parent, IDC_COLOR_BAR, false));
  ASSERT_TRUE(alpha.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, {0, 60, 102, 70}, &parent, IDC_ALPHA_BAR, false));
  // These are sampled inside the notification, because the area's pressed flag tells a first press
  // from a drag only while the parent is being told.
  bool pressDuringPick = false, rightDuringPick = false;
  parent.onCommand = [&](std::uint32_t id, std::uint32_t, Window::cWindow*) {
    if (id == IDC_COLOR_RECT) {
      pressDuringPick = area.pressed;
      rightDuringPick = area.rightButton;
    }
  };
  // Half of each side: 50 x 255 / 100 and (50 - 25) x 255 / 50 both round down to 127. The right
  // button picks like the left one and is remembered in rightButton.
  Press(area.GetHandle(), 50, 25, true);
  ASSERT_EQ(parent.Count(IDC_COLOR_RECT), 1u);
  EXPECT_EQ(parent.commands.back().code, 0u);
  EXPECT_EQ(parent.commands.back().sender, &area);
  EXPECT_TRUE(pressDuringPick);
  EXPECT_TRUE(rightDuringPick);
  EXPECT_EQ(area.GetHSV().saturation, 127);
  EXPECT_EQ(area.GetHSV().lightness, 127);
  // Dragging beyond the area clamps: right of it 255, below it 0; no longer a press.
  Drag(area.GetHandle(), 150, 80);
  EXPECT_EQ(parent.Count(IDC_COLOR_RECT), 2u);
  EXPECT_FALSE(pressDuringPick);
  EXPECT_EQ(area.GetHSV().saturation, 255);
  EXPECT_EQ(area.GetHSV().lightness, 0);
  Release(area.GetHandle(), 150, 80, true);
  // The press captured the mouse so that the drag could leave the area. If the capture stayed
  // after the release, other windows would get no mouse messages.
  EXPECT_NE(GetCapture(), area.GetHandle());
  Drag(area.GetHandle(), 10, 10);
  EXPECT_EQ(parent.Count(IDC_COLOR_RECT), 2u) << "no pick without the button";

  Click(hue.GetHandle(), 5, 45);  // (180 - 45) x 360 / 180
  EXPECT_EQ(hue.GetHue(), 270);
  EXPECT_EQ(parent.Count(IDC_COLOR_BAR), 1u);
  // 51 x 255 / 102 = 127.5, which rounds down to 127.
  Click(alpha.GetHandle(), 51, 5);
  EXPECT_EQ(alpha.GetAlpha(), 127);
  EXPECT_EQ(parent.Count(IDC_ALPHA_BAR), 1u);
  // Destroying the parent window destroys the child windows too, while the control objects are
  // still in scope.
  parent.Destroy();
}

TEST(PickControls, AControlLaidOutEmptyPicksNothing) {
  cRecorder parent;
  ASSERT_TRUE(MakeTop(parent, {0, 0, 100, 100}));
  cColorPickRectWnd area;
  cColorPickBarWnd hue;
  cAlphaPickBarWnd alpha;
  // Each control lacks one dimension, the one its pick would divide by; the area lacks its width.
  ASSERT_TRUE(area.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, {0, 0, 0, 50}, &parent, IDC_COLOR_RECT, false));
  ASSERT_TRUE(hue.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, {0, 0, 10, 0}, &parent, IDC_COLOR_BAR, false));
  ASSERT_TRUE(alpha.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, {0, 0, 0, 10}, &parent, IDC_ALPHA_BAR, false));
  for (HWND w : {area.GetHandle(), hue.GetHandle(), alpha.GetHandle()}) {
    Click(w, 3, 3);
    Click(w, 0, 0, true);
    // Painting is tried as well as clicking, since the pictures also depend on the size.
    UpdateWindow(w);
  }
  EXPECT_TRUE(parent.commands.empty());
  parent.Destroy();
}

TEST(PickControls, TheAreaPictureIsCachedPerHue) {
  cRecorder parent;
  ASSERT_TRUE(MakeTop(parent, {0, 0, 200, 200}));
  cColorPickRectWnd area;
  ASSERT_TRUE(area.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, {0, 0, 64, 64}, &parent, IDC_COLOR_RECT, false));
  // Three forced repaints with the same hue and size must share one picture.
  for (int i = 0; i < 3; ++i) {
    InvalidateRect(area.GetHandle(), nullptr, FALSE);
    UpdateWindow(area.GetHandle());
  }
  EXPECT_EQ(area.CacheRebuilds(), 1u);
  Painter::cHueSatColor hsv = area.GetHSV();
  hsv.hue = 120;
  // The test does not invalidate the area itself here. SetHSV has to do so, because UpdateWindow
  // paints nothing when there is no update region.
  area.SetHSV(hsv);
  UpdateWindow(area.GetHandle());
  EXPECT_EQ(area.CacheRebuilds(), 2u);
  parent.Destroy();
}

// --- the colour dialog ---

class ColourDialogTest : public ::testing::Test {
 protected:
  // The owner receives the dialog's notices as commands with the id IDD_COLOR. SW_SHOWNA shows the
  // dialog without activating it; unless it is shown, the visibility checks on its controls would
  // all fail.
  void SetUp() override {
    ASSERT_TRUE(MakeTop(owner, {0, 0, 50, 50}));
    ASSERT_TRUE(dialog.CreateModeless(IDD_COLOR, owner.GetHandle()));
    d = dialog.GetHandle();
    ShowWindow(d, SW_SHOWNA);
  }
  // The dialog goes before the window that owns it. Pumping afterwards drains messages still in
  // the queue, so they do not reach the next test.
  void TearDown() override {
    dialog.Destroy();
    owner.Destroy();
    TestSkin::PumpMessages();
  }
  HWND Hex() const { return GetDlgItem(d, cColorDialog::kHexBox); }
  // Sends what a clicked button sends its parent, with the id and BN_CLICKED in one word each and
  // the button's handle.
  void PressButton(int id) {
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, id)));
  }
  cRecorder owner;
  cColorDialog dialog;
  HWND d = nullptr;
};

TEST_F(ColourDialogTest, TypedHexKeepsAlphaAndFillsTheBoxes) {
  // Setting the colour from the program fills the boxes and records the start colour, but sends
  // the owner nothing: the count further down is 1 after a single edit.
  dialog.SetColor(0x80102030u);
  EXPECT_EQ(Item(d, cColorDialog::kHexBox), u"102030");
  Type(Hex(), L"ff8000");
  EXPECT_EQ(dialog.GetColor(), 0x80FF8000u);
  EXPECT_EQ(Item(d, cColorDialog::kRedBox), u"255");
  EXPECT_EQ(Item(d, cColorDialog::kGreenBox), u"128");
  EXPECT_EQ(Item(d, cColorDialog::kBlueBox), u"0");
  // 0xFF8000 has full red and no blue, so its hue is 60 x 128 / 255 = 30. The saturation box shows
  // a percentage, while the opacity box shows the byte itself, 128.
  EXPECT_EQ(Item(d, cColorDialog::kHueBox), u"30");
  EXPECT_EQ(Item(d, cColorDialog::kSaturationBox), u"100");
  EXPECT_EQ(Item(d, cColorDialog::kOpacityBox), u"128");
  // One edit gives one command, although the handler rewrites other boxes. Those rewrites must not
  // count as edits, or the change would be reported several times.
  EXPECT_EQ(owner.Count(IDD_COLOR), 1u) << "applied at once";
  Type(Hex(), L"zz");
  // Text that cannot be read as a code leaves the colour alone and sends no notice.
  EXPECT_EQ(dialog.GetColor(), 0x80FF8000u) << "junk changes nothing";
  EXPECT_EQ(owner.Count(IDD_COLOR), 1u);
  EXPECT_EQ(dialog.GetStartColor(), 0x80102030u) << "edits leave the start colour";
}

TEST_F(ColourDialogTest, PercentBoxesRound) {
  Painter::cHueSatColor hsv{10, 128, 255};
  // SetColorWithHue shows the record it is given instead of deriving one: pure red would have
  // saturation 255, but the box shows 128 x 100 / 255 = 50.
  dialog.SetColorWithHue(0xFFFF0000u, hsv);
  EXPECT_EQ(Item(d, cColorDialog::kSaturationBox), u"50");
  EXPECT_EQ(Item(d, cColorDialog::kBrightnessBox), u"100");
  hsv.saturation = 1;
  dialog.SetColorWithHue(0xFFFF0000u, hsv);
  // 1 x 100 / 255 is below one percent and rounds down to 0.
  EXPECT_EQ(Item(d, cColorDialog::kSaturationBox), u"0");
  // Typed percent: 50 gives 127 of 255.
  Type(GetDlgItem(d, cColorDialog::kSaturationBox), L"50");
  EXPECT_EQ(dialog.PickArea().GetHSV().saturation, 127);
  // Hue 360 gives the colour of 0.
  dialog.SetColor(0xFFFF0000u);
  Type(GetDlgItem(d, cColorDialog::kHueBox), L"360");
  // The box accepts 360 as the closing end of the hue range and draws it like 0, so the colour
  // does not change.
  EXPECT_EQ(dialog.GetColor(), 0xFFFF0000u);
}

TEST_F(ColourDialogTest, AGreySwatchKeepsTheAreasHue) {
  dialog.SetColor(0xFF0000FFu);  // hue 240
  ASSERT_EQ(dialog.PickArea().GetHSV().hue, 240);
  EXPECT_FALSE(IsWindowVisible(dialog.Swatches().GetHandle())) << "the colour tab shows no swatches";
  EXPECT_TRUE(IsWindowVisible(dialog.PickArea().GetHandle()));
  // Tab 1 swaps the picking controls for the swatches. Both sets exist all the time and are merely
  // shown or hidden, so the hidden ones can still be read and updated.
  dialog.Tabs().SetCurSel(1);
  EXPECT_TRUE(IsWindowVisible(dialog.Swatches().GetHandle()));
  EXPECT_FALSE(IsWindowVisible(dialog.PickArea().GetHandle()));
  ASSERT_EQ(dialog.Swatches().GetItemCount(), 224);
  dialog.Swatches().SetCurrentItem(20);  // grey 4 x 255 / 16 = 63
  // Making an item current does not stand for a pick here; activating it does.
  dialog.Swatches().ActivateItem(20);
  EXPECT_EQ(dialog.GetColor(), 0xFF3F3F3Fu);
  // The area keeps hue 240, so a later pick in it continues in blue. The bar and the hue box show
  // the grey's own hue, 0, and so differ from the area here.
  EXPECT_EQ(dialog.PickArea().GetHSV().hue, 240);
  EXPECT_EQ(dialog.PickArea().GetHSV().saturation, 0);
  EXPECT_EQ(dialog.HueBar().GetHue(), 0);
  EXPECT_EQ(Item(d, cColorDialog::kHueBox), u"0");
}

// The swatches lie above the tab strip: a click finds them, and the strip's face, when
// it repaints, leaves them on the screen.
TEST_F(ColourDialogTest, TheSwatchesLieAboveTheTabStripForTheMouseAndTheScreen) {
  dialog.Tabs().SetCurSel(1);
  Window::cListBox::cItemRects cell;
  // Item 18 is a grey from the second row. Its rectangle is in client pixels, while
  // WindowFromPoint and GetPixel on the screen need screen coordinates, hence the conversion
  // below.
  ASSERT_TRUE(dialog.Swatches().GetItemRect(18, cell));
  POINT centre{(cell.cell.left + cell.cell.right) / 2, (cell.cell.top + cell.cell.bottom) / 2};
  ClientToScreen(dialog.Swatches().GetHandle(), &centre);
  EXPECT_EQ(WindowFromPoint(centre), dialog.Swatches().GetHandle());
  // RDW_UPDATENOW makes the strip paint before the pixel is read. A strip lying above the
  // swatches, or painting across them, would leave its own face colour at this point.
  RedrawWindow(dialog.Tabs().GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  TestSkin::PumpMessages();
  HDC screen = GetDC(nullptr);
  const COLORREF shown = GetPixel(screen, centre.x, centre.y);
  ReleaseDC(nullptr, screen);
  const Painter::Color swatch = dialog.Swatches().ColorAt(18);
  // A COLORREF holds blue in its high byte and red in its low one, the reverse of Painter's order,
  // so the expected value is built from the components.
  EXPECT_EQ(shown, RGB(Painter::ColorRed(swatch), Painter::ColorGreen(swatch), Painter::ColorBlue(swatch)));
}

TEST_F(ColourDialogTest, SixteenSwatchesARowAndThePalettes) {
  dialog.Tabs().SetCurSel(1);
  Window::cListBox::cItemRects first, last, next;
  ASSERT_TRUE(dialog.Swatches().GetItemRect(0, first));
  ASSERT_TRUE(dialog.Swatches().GetItemRect(15, last));
  ASSERT_TRUE(dialog.Swatches().GetItemRect(16, next));
  // Items 0 and 15 share a row and item 16 starts the next, which fixes the row length at sixteen.
  EXPECT_EQ(first.cell.top, last.cell.top);
  EXPECT_GT(next.cell.top, first.cell.top);
  const int sizes[4] = {224, 64, 128, 288};
  // FromHandle leads from the native window to the toolkit object, and the cast checks that this
  // object really is a combo box before it is used.
  auto* combo = dynamic_cast<Window::cComboBox*>(Window::cWindow::FromHandle(GetDlgItem(d, IDC_PALETTE_PRESET)));
  ASSERT_NE(combo, nullptr);
  for (int i = 0; i < 4; ++i) {
    combo->SetCurSel(i);
    // The test sends the notice that a user's choice would bring. The swatches are refilled when
    // the dialog handles it.
    combo->SendNotification(Window::cComboBox::kNotifyChosen);
    EXPECT_EQ(dialog.Swatches().GetItemCount(), sizes[i]);
  }
}

TEST_F(ColourDialogTest, ClicksOnTheAreaAndBarsChangeTheColour) {
  // White has saturation 0, so the hue click alone leaves the colour white. The click on the area
  // afterwards makes the new hue visible.
  dialog.SetColor(0xFFFFFFFFu);
  HWND bar = dialog.HueBar().GetHandle();
  const SIZE b = ClientSize(bar);
  Click(bar, b.cx / 2, b.cy / 2);  // hue about 180
  HWND area = dialog.PickArea().GetHandle();
  const SIZE a = ClientSize(area);
  // The top row gives value 255 exactly, but the last column gives (cx - 1) x 255 / cx, just under
  // 255. The expected colour therefore takes its saturation from the area.
  Click(area, a.cx - 1, 0);  // full saturation, full value
  const int hue = dialog.HueBar().GetHue();
  // The bar's height comes from the dialog's layout, so the middle pixel can be a few degrees away
  // from 180.
  EXPECT_NEAR(hue, 180, 4);
  const std::uint32_t expected = ColourModel::ColorOf(
      Painter::cHueSatColor{std::int16_t(hue), dialog.PickArea().GetHSV().saturation, 255}, 255);
  EXPECT_EQ(dialog.GetColor(), expected);
  EXPECT_EQ(Item(d, cColorDialog::kRedBox), U16(Painter::ColorRed(expected)));
  EXPECT_EQ(Item(d, cColorDialog::kGreenBox), U16(Painter::ColorGreen(expected)));
  EXPECT_EQ(Item(d, cColorDialog::kBlueBox), U16(Painter::ColorBlue(expected)));
  // Column 0 gives alpha 0, and the opacity box and the top byte of the colour must both follow.
  Click(dialog.AlphaBar().GetHandle(), 0, 2);
  EXPECT_EQ(Item(d, cColorDialog::kOpacityBox), u"0");
  EXPECT_EQ(dialog.GetColor() >> 24, 0u);
  // One notice each from the hue bar, the area and the alpha bar.
  EXPECT_GE(owner.Count(IDD_COLOR), 3u);
}

TEST_F(ColourDialogTest, UncheckedImmediateWaitsForApplyAndCancelSendsOne) {
  dialog.SetColor(0xFF000000u);
  // The box starts checked, so one click clears it. From then on edits change the dialog's own
  // colour, and the owner hears nothing until Apply.
  Click(GetDlgItem(d, IDC_IMMEDIATE), 3, 3);
  Type(Hex(), L"00ff00");
  Click(dialog.HueBar().GetHandle(), 2, 2);
  EXPECT_EQ(owner.Count(IDD_COLOR), 0u);
  PressButton(IDC_APPLY);
  // Two edits were waiting and Apply reports them with one command of code 0. The receiver reads
  // the colour from the sender.
  ASSERT_EQ(owner.Count(IDD_COLOR), 1u);
  EXPECT_EQ(owner.commands.back().code, 0u);
  EXPECT_EQ(owner.commands.back().sender, &dialog);
  const std::uint32_t colour = dialog.GetColor();
  PressButton(IDCANCEL);
  ASSERT_EQ(owner.Count(IDD_COLOR), 2u);
  // Code 1 tells the receiver that the dialog was cancelled, so restoring the earlier colour is
  // the receiver's part.
  EXPECT_EQ(owner.commands.back().code, 1u);
  EXPECT_EQ(dialog.GetColor(), colour) << "cancel leaves the colour to the receiver";
  // Cancelling the modeless dialog hides it. The fixture destroys it later.
  EXPECT_FALSE(IsWindowVisible(d));
}

// --- the tool colour page ---

class ToolPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The colour hooks are shared by the whole program, so the fixture keeps a copy and puts it
    // back at the end. Otherwise later tests would call a lambda whose fixture is gone.
    host = ColourHost();
    ColourHost().setCurrentColor = [this](std::uint32_t c, bool press, Window::cWindow*, bool, bool secondary) {
      changes.push_back({c, press, secondary});
    };
    ASSERT_TRUE(MakeTop(parent, {0, 0, 320, 260}));
    ASSERT_TRUE(page.CreatePage(&parent));
    // The page gets a known size and is then laid out, because presses into controls without an
    // area would pick nothing.
    MoveWindow(page.GetHandle(), 0, 0, 320, 260, TRUE);
    page.RecalcLayout();
  }
  void TearDown() override {
    // The page is destroyed before the hooks are restored, so anything it reports while closing
    // still reaches this fixture while it is alive.
    page.Destroy();
    parent.Destroy();
    ColourHost() = host;
    TestSkin::PumpMessages();
  }
  // One call of setCurrentColor. Press tells a single pick from a drag step, and secondary tells
  // that the right button chose the colour.
  struct cChange {
    std::uint32_t colour;
    bool press, secondary;
  };
  cColourHost host;
  cRecorder parent;
  cToolColorDialog page;
  std::vector<cChange> changes;
};

TEST_F(ToolPageTest, TypedRedShowsUpperCaseHex) {
  page.SetColor(0xFF000000u);
  EXPECT_TRUE(changes.empty()) << "set by the program: no notice";
  Type(page.Box(0).GetHandle(), L"255");
  EXPECT_EQ(TextOf(page.HexBox().GetHandle()), u"FF0000");
  // The typed box causes one change although the hex box is rewritten as well, so the rewrite is
  // not taken for a second edit.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes.back().colour, 0xFFFF0000u);
  EXPECT_EQ(page.HueBar().GetHue(), 0);
  // The page writes codes in upper case but reads lower case too.
  Type(page.HexBox().GetHandle(), L"0000ff");
  EXPECT_EQ(page.GetColor(), 0xFF0000FFu);
  EXPECT_EQ(TextOf(page.Box(2).GetHandle()), u"255");
}

// Each typed component box changes its own byte and leaves the other two.
TEST_F(ToolPageTest, TypedComponentBoxesChangeTheirOwnBytes) {
  const struct {
    int box;
    std::uint32_t expected;
  } cases[] = {{0, 0xFF5A3C1Eu}, {1, 0xFF105A1Eu}, {2, 0xFF103C5Au}};
  for (const auto& c : cases) {
    // Each case starts again from the same colour, so a byte changed by an earlier case cannot
    // hide a mistake. 90 is 0x5A, so box 1 turns 0xFF103C1E into 0xFF105A1E.
    page.SetColor(0xFF103C1Eu);
    Type(page.Box(c.box).GetHandle(), L"90");
    EXPECT_EQ(page.GetColor(), c.expected) << "box " << c.box;
  }
}

TEST_F(ToolPageTest, ARightDragSetsTheSecondaryFlagAndTypingKeepsIt) {
  HWND area = page.PickArea().GetHandle();
  const SIZE a = ClientSize(area);
  // The area must be wide enough for a half and a third of it to be different points.
  ASSERT_GT(a.cx, 10);
  Press(area, a.cx / 2, a.cy / 2, true);
  Drag(area, a.cx / 3, a.cy / 3);
  Release(area, a.cx / 3, a.cy / 3, true);
  // The press and one move make two changes; the release adds none.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_TRUE(changes[0].press);
  EXPECT_FALSE(changes[1].press);
  EXPECT_TRUE(changes[0].secondary && changes[1].secondary);
  Type(page.Box(1).GetHandle(), L"10");
  ASSERT_EQ(changes.size(), 3u);
  // Typing has no mouse button, so the page goes on with the one used last. The left click below
  // sets it back.
  EXPECT_TRUE(changes.back().secondary);
  Click(area, 1, 1);
  EXPECT_FALSE(changes.back().secondary);
}

TEST_F(ToolPageTest, ASwatchPickMovesTheHiddenAreaAndBar) {
  page.SetColor(0xFF000000u);
  page.Tabs().SetCurSel(1);
  EXPECT_FALSE(IsWindowVisible(page.PickArea().GetHandle()));
  // The hue rows start at index 32 and step by 360 / 15 = 24, so the second entry has hue 24 at
  // full saturation.
  page.Swatches().SetCurrentItem(33);  // first hue row: hue 24
  page.Swatches().ActivateItem(33);
  // The bar and the area are hidden behind the swatches but must follow the pick, or they would
  // show the old colour when their tab returns.
  EXPECT_EQ(page.HueBar().GetHue(), 24);
  EXPECT_EQ(page.PickArea().GetHSV().hue, 24);
  EXPECT_EQ(page.PickArea().GetHSV().saturation, 255);
  ASSERT_FALSE(changes.empty());
  // A swatch is chosen in one step, so it is reported like a press and not like a drag.
  EXPECT_TRUE(changes.back().press);
}

TEST_F(ToolPageTest, TheTabNeverFallsBelowSevenRows) {
  const int f = 12;
  // The page is far smaller than the tab's minimum: seven rows of 12 + 8 need 140 pixels, and it
  // is 40 high.
  MoveWindow(page.GetHandle(), 0, 0, 60, 40, TRUE);
  page.RecalcLayout();
  RECT r{};
  GetWindowRect(page.Tabs().GetHandle(), &r);
  // The height may exceed the page while the width may not. The rectangle is in screen
  // coordinates, so only differences are compared.
  EXPECT_GE(r.bottom - r.top, 7 * (f + 8));
  // Never past the window it is docked in: a box cut off at the bar's edge shows
  // nothing the user can read.
  EXPECT_EQ(r.right - r.left, 60);
}

// --- the pop-up under a colour box ---

class PopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = ColourHost();
    // The two top-level windows do not overlap, so a press meant for the second one lies clearly
    // outside the box and its window.
    ASSERT_TRUE(MakeTop(window, {100, 100, 400, 300}));
    ASSERT_TRUE(MakeTop(other, {500, 100, 700, 300}));
    ASSERT_TRUE(box.CreateControl(0, u"", WS_CHILD | WS_VISIBLE | Window::cColorBox::kStyleButton, {60, 20, 160, 40},
                                  &window, 4001, false));
    box.OnAttach(0);
    ASSERT_TRUE(popup.CreatePopup(&window));
    // The box finds the pop-up through this shared hook, so it has to be set before the first
    // OpenPopup. TearDown restores the old hooks, so the pointer does not outlive the fixture.
    ColourHost().popup = &popup;
  }
  void TearDown() override {
    popup.Destroy();
    window.Destroy();
    other.Destroy();
    ColourHost() = host;
    TestSkin::PumpMessages();
  }
  // The frame's loop: the pop-up sees every message first while it is open.
  void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      // True from PreTranslateMessage means the message is used up. It must then be neither
      // translated nor dispatched, or the window outside would still get it.
      if (popup.IsOpen() && popup.PreTranslateMessage(&m)) continue;
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }
  cColourHost host;
  cRecorder window, other;
  cMvColorBox box;
  cToolColorPopupDialog popup;
};

TEST_F(PopupTest, OpensUnderTheBoxAndTogglesShut) {
  box.SetColor(0xFF336699u);
  box.OpenPopup();
  ASSERT_TRUE(popup.IsOpen());
  // Opening copies the box's colour into the pop-up and makes the box its target, the place where
  // picks are sent.
  EXPECT_EQ(popup.GetColor(), 0xFF336699u);
  EXPECT_EQ(popup.GetTarget(), &box);
  RECT b{}, p{};
  GetWindowRect(box.GetHandle(), &b);
  GetWindowRect(popup.GetHandle(), &p);
  // The placement puts the pop-up's left edge 50 pixels left of the box.
  EXPECT_EQ(p.left, b.left - 50);
  EXPECT_EQ(p.top, b.bottom);
  box.OpenPopup();
  EXPECT_FALSE(popup.IsOpen()) << "the drop part again closes it";
}

TEST_F(PopupTest, WithNoRoomBelowItOpensAbove) {
  const int screen = GetSystemMetrics(SM_CYSCREEN);
  // The window ends at the bottom of the screen, so the box has about 20 pixels below it, too few
  // for the pop-up and its margin.
  MoveWindow(window.GetHandle(), 100, screen - 60, 300, 60, TRUE);
  ASSERT_TRUE(popup.Toggle(&box));
  RECT b{}, p{};
  GetWindowRect(box.GetHandle(), &b);
  GetWindowRect(popup.GetHandle(), &p);
  EXPECT_EQ(p.bottom, b.top);
}

TEST_F(PopupTest, PressesOutsideHideItAndNeverArrive) {
  struct Case {
    UINT down;
    bool hides;
  } cases[] = {{WM_LBUTTONDOWN, true}, {WM_RBUTTONDOWN, true}, {WM_MBUTTONDOWN, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(popup.Toggle(&box));
    other.clicks = 0;
    // The messages are posted because the pop-up sees them in the loop, before dispatch.
    // SendMessage would go straight to the other window and never pass PreTranslateMessage.
    PostMessageW(other.GetHandle(), c.down, 0, MAKELPARAM(10, 10));
    PostMessageW(other.GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(12, 12));
    Pump();
    EXPECT_EQ(other.clicks, 0) << c.down;
    EXPECT_EQ(popup.IsOpen(), !c.hides) << c.down;
    // The middle button leaves the pop-up open, so it is closed here before the last check.
    if (popup.IsOpen()) popup.Toggle(&box);
  }
  // Closed, presses reach their window again.
  PostMessageW(other.GetHandle(), WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
  Pump();
  EXPECT_EQ(other.clicks, 1);
}

TEST_F(PopupTest, OpacityModeOneTakesPicksOpaque) {
  // Mode 1 is for a box that holds no transparency: whatever alpha a pick carries is replaced by
  // 255.
  box.opacityMode = 1;
  box.OpenPopup();
  popup.SetColor(0x80FF0000u);
  window.commands.clear();
  // Passes the box the command that the pop-up would send, with the pop-up as sender, since the
  // box takes the colour from it.
  box.OnCommand(IDD_TOOL_COLOR, 0, &popup);
  EXPECT_EQ(box.color, 0xFFFF0000u);
  ASSERT_EQ(window.Count(4001), 1u);
  // The box reports its new colour to its own parent under its control id, with code 2.
  EXPECT_EQ(window.commands.back().code, 2u);
  box.opacityMode = 0;
  box.OnCommand(IDD_TOOL_COLOR, 0, &popup);
  EXPECT_EQ(box.color, 0x80FF0000u);
}

TEST_F(PopupTest, AGreyPickedInThePopupKeepsItsHueInTheBox) {
  box.SetColor(0xFF00FF00u);  // hue 120
  box.OpenPopup();
  Click(popup.PickArea().GetHandle(), 0, 0);  // the left edge: a grey
  // The left edge has saturation 0, and hue 0 is all that could be read back from the colour. The
  // box keeps the HSV record beside the colour, so reopening can return to 120.
  EXPECT_EQ(box.hsv.hue, 120);
  EXPECT_EQ(box.hsv.saturation, 0);
}

// The modal dialog of a box while the main window is disabled; a thread timer acts
// inside the modal loop.
// The act answers false while the dialog is not up yet; it is tried again a while.
std::function<bool()> g_inside;
// Limits the waiting to about 100 tries of 30 ms each. Each test sets it back to 0 before starting
// its timer.
int g_tries = 0;
void CALLBACK Inside(HWND, UINT, UINT_PTR id, DWORD) {
  // A timer without a window gets a new id each time, so the id passed in is the one to stop. It
  // is stopped before the act runs, because the act sends messages and a second tick must not
  // start it again.
  KillTimer(nullptr, id);
  if (g_inside && !g_inside() && ++g_tries < 100) SetTimer(nullptr, 0, 30, Inside);
}
// The dialog is recognised by two of its controls rather than by its title, and only among visible
// windows of this thread. The handle comes back through the LPARAM because the callback cannot
// capture.
HWND FindColourDialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM out) {
        if (IsWindowVisible(w) && GetDlgItem(w, cColorDialog::kHexBox) && GetDlgItem(w, IDC_IMMEDIATE)) {
          *reinterpret_cast<HWND*>(out) = w;
          // FALSE ends the enumeration at the first match.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

TEST_F(PopupTest, ModalCancelAfterImmediateAppliesRestoresTheStartColour) {
  cRecorder main;
  ASSERT_TRUE(MakeTop(main, {0, 0, 40, 40}));
  // The main window is disabled beforehand to check that the modal dialog still opens and takes
  // input in that state.
  EnableWindow(main.GetHandle(), FALSE);
  ColourHost().mainWindow = [&main]() -> Window::cWindow* { return &main; };
  box.SetColor(0xFF102030u);
  std::vector<std::uint32_t> seen;
  window.onCommand = [&](std::uint32_t id, std::uint32_t code, Window::cWindow*) {
    if (id == 4001 && code == 2) seen.push_back(box.color);
  };
  // The act and its counter have to be ready before the timer starts.
  g_tries = 0;
  g_inside = [&] {
    HWND d = FindColourDialog();
    if (!d) return false;
    // The immediate box is still checked, so the typed code is applied at once and gives the first
    // of the two notices.
    Type(GetDlgItem(d, cColorDialog::kHexBox), L"ff0000");
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, IDCANCEL)));
    return true;
  };
  // OpenDialog does not return until the dialog closes, so the timer must be set first. The modal
  // loop dispatches its ticks, and that is how the act gets to run.
  SetTimer(nullptr, 0, 30, Inside);
  box.OpenDialog();
  // The act refers to local variables of this test, so it is cleared before they go out of scope.
  g_inside = nullptr;
  ASSERT_EQ(seen.size(), 2u) << "the immediate apply, then the cancel";
  EXPECT_EQ(seen[0], 0xFFFF0000u);
  // The cancel sends a second notice, and the box is back at the colour it had when the dialog
  // opened.
  EXPECT_EQ(box.color, 0xFF102030u);
  // The callback refers to seen, which is gone by the time TearDown destroys the window.
  window.onCommand = nullptr;
  main.Destroy();
}

TEST(ImageSizeUserSelect, RunsTheModalDialog) {
  cRecorder owner;
  ASSERT_TRUE(MakeTop(owner, {0, 0, 40, 40}));
  // The same input is ended once with OK and once with Cancel, so the two results differ by the
  // button alone.
  for (bool ok : {true, false}) {
    g_tries = 0;
    g_inside = [ok] {
      HWND d = FindColourDialog();
      if (!d) return false;
      Type(GetDlgItem(d, cColorDialog::kHexBox), L"00ff80");
      const int id = ok ? IDOK : IDCANCEL;
      SendMessageW(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, id)));
      return true;
    };
    SetTimer(nullptr, 0, 30, Inside);
    std::uint32_t colour = 0x80123456u;
    EXPECT_EQ(PickColorWithDialog(colour, &owner), ok);
    // OK writes the typed code but keeps the alpha the caller passed, 0x80. Cancel leaves the
    // caller's colour untouched.
    EXPECT_EQ(colour, ok ? 0x8000FF80u : 0x80123456u);
  }
  g_inside = nullptr;
  owner.Destroy();
}

// --- the blend-mode combo ---

TEST(BlendCombo, OrderSelectionAndListWidth) {
  cRecorder parent;
  ASSERT_TRUE(MakeTop(parent, {0, 0, 300, 300}));
  cBlendModeComboBox combo;
  // The combo starts as a native control, as it would in a dialog template, and Subclass then
  // attaches the toolkit object to it and fills the list.
  HWND h = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 120, 200,
                           parent.GetHandle(), reinterpret_cast<HMENU>(INT_PTR(IDC_BLEND)), GetModuleHandleW(nullptr),
                           nullptr);
  ASSERT_TRUE(combo.Subclass(h, 0));
  EXPECT_EQ(combo.GetList().GetItemCount(), 23);
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(combo.dropWidth, 160) << "a 120-pixel combo opens a 160-pixel list";
  SelectBlendMode(combo, 23);
  // Mode 23 has no row, so the combo stays at row 0 instead of losing its selection.
  EXPECT_EQ(combo.GetCurSel(), 0);
  SelectBlendMode(combo, 21);
  EXPECT_EQ(combo.GetCurSel(), 15);
  EXPECT_EQ(combo.GetSelectedMode(), 21);
  EXPECT_TRUE(parent.commands.empty()) << "selected without a notification";
  combo.SetCurSel(-1);
  // A combo without a current row still answers with a mode that can be used.
  EXPECT_EQ(combo.GetSelectedMode(), 0) << "no current row: Normal, never 28";
  combo.Destroy();
  parent.Destroy();
}

// The drop-down list as the screen shows it, and its item rectangles in client pixels.
struct cShownList {
  // The order matters: the list must be open and painted before its pixels are copied. The copy is
  // made once, so later changes do not appear in it.
  explicit cShownList(Window::cComboBox& combo) : list(combo.GetList()) {
    combo.ShowDropDown();
    UpdateWindow(list.GetHandle());
    pixels = std::make_unique<TestSkin::cClientPixels>(list.GetHandle());
  }
  // Item i's cell when the list shows it whole.
  bool Cell(std::int64_t i, cRect& cell) {
    Window::cListBox::cItemRects rects;
    if (!list.GetItemRect(i, rects)) return false;
    cell = rects.cell;
    // A row cut off at the edge is refused, because its bottom line would lie outside the copied
    // pixels.
    return cell.bottom <= pixels->height && cell.top >= 0;
  }
  Window::cComboListBox& list;
  std::unique_ptr<TestSkin::cClientPixels> pixels;
};

// Drops the alpha byte, so colours from the skin compare equal to pixels read from the window.
std::uint32_t Rgb(Painter::Color c) { return c & 0xFFFFFF; }

TEST(BlendCombo, TheListDrawsALineUnderTheLastModeOfEachGroup) {
  TestSkin::cTestSkin testSkin;
  testSkin.FontHeight = 12;
  // The scope makes this skin the current one. The skin is declared first and is therefore
  // destroyed last, after the scope has ended.
  TestSkin::cSkinScope scope(&testSkin);
  cRecorder parent;
  ASSERT_TRUE(MakeTop(parent, {0, 0, 300, 300}));
  cBlendModeComboBox combo;
  HWND h = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 120, 200,
                           parent.GetHandle(), reinterpret_cast<HMENU>(INT_PTR(IDC_BLEND)), GetModuleHandleW(nullptr),
                           nullptr);
  ASSERT_TRUE(combo.Subclass(h, 0));
  // A highlighted row could be drawn in other colours and upset the comparison with the text
  // colour.
  combo.SetCurSel(-1);  // no highlighted row
  cShownList shown(combo);
  ASSERT_TRUE(IsWindowVisible(shown.list.GetHandle()));
  // A combo may have a skin of its own; otherwise the current one supplies the colours.
  Skin::cSkin* skin = combo.GetSkin() ? combo.GetSkin() : Skin::GetCurrentSkin();
  ASSERT_NE(skin, nullptr);
  const std::uint32_t line = Rgb(skin->GetColor(Skin::WindowTextColor));
  // Under Normal, Color Burn, Average, Dodge, Pin Light and Exclusion.
  const bool separator[23] = {1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
  // Rows out of view are skipped, so the loop could pass without looking at anything. The count
  // proves that at least seven rows were compared.
  int checked = 0;
  for (int i = 0; i < 23; ++i) {
    cRect cell;
    if (!shown.Cell(i, cell)) continue;
    ++checked;
    // Right of every text: only the line can be there.
    const int x = cell.right - 4;
    EXPECT_EQ(shown.pixels->At(x, cell.bottom - 1) == line, separator[i]) << "entry " << i;
    // The pixel above the line must be free of its colour, which shows both that the line is thin
    // and that no text reaches this column.
    EXPECT_NE(shown.pixels->At(x, cell.bottom - 2), line) << "entry " << i << ": one pixel high";
  }
  EXPECT_GE(checked, 7) << "the list shows the first groups";
  combo.HideDropDown();
  combo.Destroy();
  parent.Destroy();
}

// --- the stroke combo ---

TEST(StrokeCombo, RowKeepsTheItemsInTheirOrderAndLaysOutOnTheGrid) {
  TestSkin::cTestSkin testSkin;
  testSkin.FontHeight = 12;
  TestSkin::cSkinScope scope(&testSkin);
  cRecorder parent;
  ASSERT_TRUE(MakeTop(parent, {0, 0, 308, 200}));
  cStrokeComboProperty row;
  ASSERT_TRUE(CreateStrokeComboRow(row, IDS_START_CAP_, 3052, &parent));
  HWND box = row.combo.GetHandle();
  EXPECT_EQ(GetDlgCtrlID(box), 3052);
  EXPECT_EQ(row.combo.Kind(), 3u) << "a drop-down list";
  // A sorted combo would place the texts alphabetically, and the index of an item would no longer
  // match the order in which it was added.
  EXPECT_EQ(GetWindowLongW(box, GWL_STYLE) & CBS_SORT, 0);
  EXPECT_EQ(row.rowHeight, Window::PropertyLineHeight(&parent) + 4);
  EXPECT_EQ(row.labelId, IDS_START_CAP_);
  EXPECT_TRUE(IsWindowVisible(row.label.GetHandle()));
  // Out of alphabetical order, as the stroke page adds them.
  const char16_t* texts[3] = {u"Square", u"Flat", u"Arrow"};
  for (int i = 0; i < 3; ++i) {
    row.combo.AddItem(texts[i]);
    // The pointer field carries plain numbers, here 1, 0 and 20, and is not followed as an
    // address.
    row.combo.GetList().GetItem(i)->userData = reinterpret_cast<void*>(std::intptr_t(i == 2 ? 20 : 1 - i));
  }
  for (int i = 0; i < 3; ++i) {
    Container::cWideString text;
    ASSERT_TRUE(row.combo.GetItemText(i, text));
    EXPECT_EQ(std::u16string(text.c_str()), texts[i]);
  }
  // Label over the left third, the combo over (w - 8) x 2/3 + 4 after a gap of 4.
  row.Layout({0, 40, 308, 56});
  RECT r{};
  GetWindowRect(box, &r);
  // GetWindowRect gives screen coordinates. Mapping the rectangle as two points turns both corners
  // into the parent's client pixels, in which the layout was given.
  MapWindowPoints(nullptr, parent.GetHandle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 100 + 4);
  EXPECT_EQ(r.right - r.left, 200 + 4);
  EXPECT_EQ(r.top, 40);
  GetWindowRect(row.label.GetHandle(), &r);
  MapWindowPoints(nullptr, parent.GetHandle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 100);
  // Hiding and showing has to reach the label and the combo together, or half a row would remain.
  row.Show(false);
  EXPECT_FALSE(IsWindowVisible(box));
  EXPECT_FALSE(IsWindowVisible(row.label.GetHandle()));
  row.Show(true);
  EXPECT_TRUE(IsWindowVisible(box));
  parent.Destroy();
}

TEST(StrokeCombo, FaceAndListDrawTheStrokeOfTheirKind) {
  TestSkin::cTestSkin testSkin;
  testSkin.FontHeight = 12;
  TestSkin::cSkinScope scope(&testSkin);
  cRecorder parent;
  ASSERT_TRUE(MakeTop(parent, {0, 0, 308, 300}));
  struct Case {
    std::int32_t id;
    bool join;
  } cases[] = {{3052, false}, {41325, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    cStrokeComboProperty row;
    ASSERT_TRUE(CreateStrokeComboRow(row, IDS_START_CAP_, c.id, &parent));
    // The items have no text, so a pixel in the ink colour can come from the stroke alone.
    for (int i = 0; i < 3; ++i) row.combo.AddItem(u"");
    Skin::cSkin* skin = row.combo.GetSkin() ? row.combo.GetSkin() : Skin::GetCurrentSkin();
    ASSERT_NE(skin, nullptr);
    row.combo.SetCurSel(1);
    // The face: a line through the middle of the item part, in the face text colour.
    RedrawWindow(row.combo.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    {
      const TestSkin::cClientPixels face(row.combo.GetHandle());
      // The stroke is drawn in the left part of the item, and a column one row height in from the
      // left is sure to cross it.
      const cRect e = row.combo.GetLayout().edit;
      const int h = e.Height();
      const std::uint32_t ink = Rgb(skin->GetColor(Skin::FaceTextColor));
      // The two kinds are told apart by where the ink lies: the join has a leg that reaches the
      // bottom row, while the cap is a line through the middle.
      if (c.join)
        EXPECT_EQ(face.At(e.left + h, e.bottom - 1), ink) << "the join's rising leg";
      else
        EXPECT_EQ(face.At(e.left + h, e.top + h / 2), ink) << "the cap's line";
      EXPECT_NE(face.At((e.left + e.right) / 2 + 4, e.top + h / 2), ink) << "no stroke in the text half";
    }
    // The list: a selected item in the selected text colour, the others in the text colour.
    row.combo.GetList().GetItem(1)->state |= Window::cListBox::kSelected;
    cShownList shown(row.combo);
    for (int i = 0; i < 3; ++i) {
      cRect cell;
      ASSERT_TRUE(shown.Cell(i, cell));
      const int h = cell.Height();
      const std::uint32_t ink = Rgb(skin->GetColor(i == 1 ? Skin::SelectedTextColor : Skin::WindowTextColor));
      // At the bottom row the ink must be present for a join and absent for a cap, which the
      // comparison with c.join checks in both directions.
      EXPECT_EQ(shown.pixels->At(cell.left + h, cell.bottom - 1) == ink, c.join) << "item " << i;
      // Both kinds pass through this point just above the middle.
      EXPECT_EQ(shown.pixels->At(cell.left + h, cell.top + h / 2 - 1), ink) << "item " << i;
      EXPECT_NE(shown.pixels->At(cell.right - 2, cell.top + h / 2 - 1), ink) << "item " << i << ": the text half";
    }
    row.combo.HideDropDown();
  }
  parent.Destroy();
}

}  // namespace
