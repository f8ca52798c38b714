// Buttons and statics driven with SendMessageW on a parent that records its commands.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "toolkit/controls/color_box.h"
#include "toolkit/controls/slider.h"
#include "toolkit/controls/spin_button.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/icon_set.h"
#include "toolkit/core/parent_paint.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_buttons.h"
#include "toolkit/core/window_toolkit_win.h"
#include "test_skin_win.h"

using Window::cButton;
using Window::cLinkStatic;
using Window::cStatic;
using Window::cWindow;

namespace {

// One command as the parent object heard it. The defaulted comparison goes member by member, and
// sender is compared as a pointer, so an expectation also proves which object sent the command.
struct cCommand {
  std::uint32_t id, code;
  cWindow* sender;
  friend bool operator==(const cCommand&, const cCommand&) = default;
};

class cParent : public cWindow {
 public:
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    // Commands pile up in order of arrival, so a test clears the list before a step whose commands
    // it wants to see alone.
    commands.push_back({id, code, sender});
    return true;
  }
  std::vector<cCommand> commands;
};

// A parent window without an object: what a system parent would hear.
std::vector<std::pair<WPARAM, LPARAM>> g_plainCommands;
// Keeps the raw WPARAM and LPARAM, so a test can check how id, code and handle were packed. Each
// message still goes on to DefWindowProcW, which window creation depends on.
LRESULT CALLBACK PlainParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) g_plainCommands.push_back({wParam, lParam});
  return DefWindowProcW(window, message, wParam, lParam);
}

// Packs client coordinates the way mouse messages carry them, x in the low word and y in the high
// word. A negative x such as -3 becomes 0xFFFD there, so the receiver has to read the words as
// signed.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColors(nullptr);
    // The current skin is a pointer to a member of this fixture, so TearDown has to withdraw it
    // before the fixture goes.
    Skin::SetCurrentSkin(&skin);
    cWindow::RegisterClass();
    cButton::RegisterClass();
    // The parent is created without WS_VISIBLE. Tests that read pixels or need the focus show it
    // themselves. If creation fails here, the test body does not run.
    ASSERT_TRUE(parent.Create(0, u"Parent", WS_OVERLAPPEDWINDOW, cRect(10, 10, 310, 250), nullptr, 0,
                              nullptr));
  }
  void TearDown() override {
    // The windows go first and the skin pointer after them, so a child window still under the
    // parent is destroyed while its skin is set.
    parent.Destroy();
    Skin::SetCurrentSkin(nullptr);
  }
  // Makes a button 80 wide and 24 high, so client points run from (0, 0) to (79, 23): At(5, 5) is
  // inside and At(200, 5) is outside. WS_TABSTOP is not among the styles given, which the radio
  // and focus tests rely on.
  bool MakeButton(cButton& button, std::uint32_t style, int id, int top) {
    return button.Create(0, u"Button", WS_CHILD | WS_VISIBLE | style, cRect(10, top, 90, top + 24),
                         parent.GetHandle(), std::uintptr_t(id), nullptr);
  }
  // On the thread that owns the window, SendMessageW calls the window procedure directly and
  // returns when it is done. The tests can therefore check the effect on the next line without a
  // message loop.
  static LRESULT Send(const cWindow& window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(window.GetHandle(), message, wParam, lParam);
  }
  Skin::cSkin skin;
  cParent parent;
};

}  // namespace

TEST_F(ControlsTest, PressAndReleaseInsideClicksOnce) {
  cButton button;
  ASSERT_TRUE(MakeButton(button, BS_PUSHBUTTON, 7, 10));
  EXPECT_EQ(cWindow::FromHandle(button.GetHandle()), &button);

  Send(button, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  EXPECT_EQ(button.GetVisualState(), Skin::ButtonPressed);
  // The capture is what brings moves and the release to the button when the pointer has left it.
  // The command is not due yet: the press alone reports nothing.
  EXPECT_EQ(GetCapture(), button.GetHandle());
  EXPECT_TRUE(parent.commands.empty());
  Send(button, WM_LBUTTONUP, 0, At(6, 6));
  EXPECT_EQ(parent.commands, (std::vector<cCommand>{{7, BN_CLICKED, &button}}));
  EXPECT_EQ(button.GetVisualState(), Skin::ButtonNormal);
  EXPECT_EQ(GetCapture(), nullptr);

  // Pressed, moved out and released outside: no click.
  parent.commands.clear();
  Send(button, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  // x 200 lies past the 80-pixel width, so the button looks released while the press itself stays
  // alive. Moving back in shows it pressed again; where the button is released decides about the
  // click.
  Send(button, WM_MOUSEMOVE, MK_LBUTTON, At(200, 5));
  EXPECT_EQ(button.GetVisualState(), Skin::ButtonNormal);
  Send(button, WM_MOUSEMOVE, MK_LBUTTON, At(10, 10));
  EXPECT_EQ(button.GetVisualState(), Skin::ButtonPressed);
  Send(button, WM_MOUSEMOVE, MK_LBUTTON, At(-3, 10));
  Send(button, WM_LBUTTONUP, 0, At(-3, 10));
  EXPECT_TRUE(parent.commands.empty());
  EXPECT_EQ(GetCapture(), nullptr);

  // A release without a press does nothing either.
  Send(button, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_TRUE(parent.commands.empty());
}

TEST_F(ControlsTest, SpaceClicksAndEscapeCancels) {
  cButton button;
  ASSERT_TRUE(MakeButton(button, BS_PUSHBUTTON, 8, 10));
  // A held key sends several WM_KEYDOWN messages before its one WM_KEYUP. Two downs and one up
  // must give one command, so the click belongs to the release and not to the key going down.
  Send(button, WM_KEYDOWN, VK_SPACE);
  EXPECT_EQ(button.GetVisualState(), Skin::ButtonPressed);
  Send(button, WM_KEYDOWN, VK_SPACE);  // auto-repeat
  Send(button, WM_KEYUP, VK_SPACE);
  EXPECT_EQ(parent.commands, (std::vector<cCommand>{{8, BN_CLICKED, &button}}));
  EXPECT_EQ(button.GetVisualState(), Skin::ButtonNormal);

  parent.commands.clear();
  Send(button, WM_KEYDOWN, VK_SPACE);
  // Escape ends the press while the space bar is still held, so the WM_KEYUP that follows finds
  // nothing to complete.
  Send(button, WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(button.GetVisualState(), Skin::ButtonNormal);
  Send(button, WM_KEYUP, VK_SPACE);
  EXPECT_TRUE(parent.commands.empty());
}

TEST_F(ControlsTest, HoverAndDisable) {
  cButton button;
  ASSERT_TRUE(MakeButton(button, BS_PUSHBUTTON, 9, 10));
  Send(button, WM_MOUSEMOVE, 0, At(5, 5));
  EXPECT_EQ(button.GetVisualState(), Skin::ButtonHot);
  // Sent by hand, because Windows delivers WM_MOUSELEAVE just to a window that asked for it with
  // TrackMouseEvent, and the real pointer plays no part here.
  Send(button, WM_MOUSELEAVE);
  EXPECT_EQ(button.GetVisualState(), Skin::ButtonNormal);
  // EnableWindow sends WM_ENABLE before it returns, so the visual state can be read straight away.
  EnableWindow(button.GetHandle(), FALSE);
  EXPECT_EQ(button.GetVisualState(), Skin::ButtonDisabled);
  EnableWindow(button.GetHandle(), TRUE);
  EXPECT_EQ(button.GetVisualState(), Skin::ButtonNormal);
}

TEST_F(ControlsTest, CheckStateIsWhatTheDialogFunctionsSee) {
  cButton check;
  ASSERT_TRUE(MakeButton(check, BS_AUTOCHECKBOX, 20, 10));
  // IsDlgButtonChecked finds the child by its id and sends it BM_GETCHECK. The toolkit's button
  // has to answer that message from its own check state for dialog code to work with it.
  EXPECT_EQ(IsDlgButtonChecked(parent.GetHandle(), 20), 0u);
  Send(check, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  Send(check, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(check.GetCheck(), 1);
  EXPECT_EQ(IsDlgButtonChecked(parent.GetHandle(), 20), 1u);
  // CheckDlgButton sends BM_SETCHECK. Unlike a click it must not notify the parent, which the
  // command count a few lines below confirms.
  CheckDlgButton(parent.GetHandle(), 20, BST_UNCHECKED);
  EXPECT_EQ(check.GetCheck(), 0);
  EXPECT_EQ(IsDlgButtonChecked(parent.GetHandle(), 20), 0u);
  // The other queries stay silent.
  EXPECT_EQ(Send(check, BM_GETSTATE), 0);
  // Still just the mouse click: setting the state by message and asking for it added no command.
  EXPECT_TRUE(parent.commands.size() == 1);
  // A click by message (a dialog's access key) is a click: the box turns and tells.
  EXPECT_EQ(Send(check, BM_CLICK), 0);
  EXPECT_EQ(check.GetCheck(), 1);
  EXPECT_EQ(parent.commands.back(), (cCommand{20, BN_CLICKED, &check}));
  EnableWindow(check.GetHandle(), FALSE);
  Send(check, BM_CLICK);
  EXPECT_EQ(check.GetCheck(), 1);
  // The two are the mouse click and the BM_CLICK sent while the box was enabled. The BM_CLICK to
  // the disabled box neither turned it nor reached the parent.
  EXPECT_TRUE(parent.commands.size() == 2);
  EnableWindow(check.GetHandle(), TRUE);
  CheckDlgButton(parent.GetHandle(), 20, BST_UNCHECKED);

  // A plain check box does not change itself; its owner does.
  cButton plain;
  ASSERT_TRUE(MakeButton(plain, BS_CHECKBOX, 21, 40));
  Send(plain, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  Send(plain, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(plain.GetCheck(), 0);
  EXPECT_EQ(parent.commands.back(), (cCommand{21, BN_CLICKED, &plain}));
}

TEST_F(ControlsTest, AutomaticRadioClearsItsWholeGroup) {
  cButton first, second, after;
  // A group runs from a control with WS_GROUP up to the next one that has it. So 31, 32 and 33
  // form one group, and 34 starts another.
  ASSERT_TRUE(MakeButton(first, BS_AUTORADIOBUTTON | WS_GROUP, 31, 10));
  ASSERT_TRUE(MakeButton(second, BS_AUTORADIOBUTTON, 32, 40));
  // A system button in the middle of the group has no toolkit object behind it, so clearing the
  // group has to reach it by window handle and message.
  HWND system = CreateWindowExW(0, L"Button", L"System", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 10, 70, 80,
                                24, parent.GetHandle(), reinterpret_cast<HMENU>(33), nullptr, nullptr);
  ASSERT_NE(system, nullptr);
  ASSERT_TRUE(MakeButton(after, BS_AUTORADIOBUTTON | WS_GROUP, 34, 100));
  // Marks go on 34 in the other group and on 33 and 32 in this one, so the check that follows
  // covers a foreign group, a system button and a toolkit button.
  after.SetCheck(1);
  SendMessageW(system, BM_SETCHECK, BST_CHECKED, 0);
  second.SetCheck(1);
  // The button was made without WS_TABSTOP, so finding the style here means that SetCheck(1) put
  // it on.
  EXPECT_TRUE(GetWindowLongPtrW(second.GetHandle(), GWL_STYLE) & WS_TABSTOP);

  first.SelectRadio();
  EXPECT_EQ(first.GetCheck(), 1);
  EXPECT_EQ(second.GetCheck(), 0);
  EXPECT_EQ(SendMessageW(system, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(after.GetCheck(), 1);  // another group
  // Tab enters the group at its checked member.
  EXPECT_TRUE(GetWindowLongPtrW(first.GetHandle(), GWL_STYLE) & WS_TABSTOP);
  // The tab stop moves along with the check: the member that loses its mark loses the style too.
  EXPECT_FALSE(GetWindowLongPtrW(second.GetHandle(), GWL_STYLE) & WS_TABSTOP);

  // A click on the second selects it and notifies.
  parent.commands.clear();
  Send(second, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  Send(second, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(second.GetCheck(), 1);
  EXPECT_EQ(first.GetCheck(), 0);
  ASSERT_FALSE(parent.commands.empty());
  EXPECT_EQ(parent.commands.back(), (cCommand{32, BN_CLICKED, &second}));
  EXPECT_EQ(second.OnGetDlgCode(0, nullptr), std::uint32_t(DLGC_BUTTON | DLGC_RADIOBUTTON));
}

TEST_F(ControlsTest, FocusSelectsAnAutomaticRadio) {
  cButton first, second;
  ASSERT_TRUE(MakeButton(first, BS_AUTORADIOBUTTON | WS_GROUP, 41, 10));
  ASSERT_TRUE(MakeButton(second, BS_AUTORADIOBUTTON, 42, 40));
  first.SetCheck(1);
  // The message is sent directly, so the real focus does not move and the button has to react to
  // WM_SETFOCUS alone. This is how arrow keys select in a dialog: the dialog manager just moves
  // the focus.
  Send(second, WM_SETFOCUS);
  EXPECT_EQ(second.GetCheck(), 1);
  EXPECT_EQ(first.GetCheck(), 0);
  // The button that gained the check reports it. The one that lost it stays silent, or a second
  // command would be in the list.
  EXPECT_EQ(parent.commands, (std::vector<cCommand>{{42, BN_CLICKED, &second}}));
  Send(second, WM_SETFOCUS);  // already checked: no second notification
  EXPECT_EQ(parent.commands.size(), 1u);
}

// The dialog manager uses these answers to decide how to treat a control. The default and
// non-default codes let it move the default button's look, and a group box answers as a static
// because it takes no input.
TEST_F(ControlsTest, DialogCodesByKind) {
  struct Case {
    std::uint32_t style, code;
  } cases[] = {
      {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},    {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {BS_CHECKBOX, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},      {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},   {BS_GROUPBOX, DLGC_STATIC},
      {BS_PUSHBOX, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
  };
  for (const Case& c : cases) {
    cButton button;
    ASSERT_TRUE(MakeButton(button, c.style, 50, 10));
    EXPECT_EQ(Send(button, WM_GETDLGCODE), LRESULT(c.code)) << c.style;
    // The next case reuses id 50 and the same place, so the window goes before the next one is
    // made.
    button.Destroy();
  }
}

TEST_F(ControlsTest, ButtonWithAPlainParentSendsTheSystemCommand) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = PlainParentProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"MorlavenPlainParent";
  // The result is left unchecked because creating the window tells enough. If the class is already
  // registered from an earlier run in the same process, this call fails but the window can still
  // be created.
  RegisterClassExW(&windowClass);
  HWND plain = CreateWindowExW(0, L"MorlavenPlainParent", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(plain, nullptr);
  g_plainCommands.clear();
  cButton button;
  ASSERT_TRUE(button.Create(0, u"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, cRect(0, 0, 50, 20), plain, 61, nullptr));
  Send(button, WM_KEYDOWN, VK_SPACE);
  Send(button, WM_KEYUP, VK_SPACE);
  ASSERT_EQ(g_plainCommands.size(), 1u);
  // The standard layout has the id in the low word and the code in the high word. BN_CLICKED is 0,
  // so the value is simply 61, and LPARAM carries the control's handle.
  EXPECT_EQ(g_plainCommands[0].first, MAKEWPARAM(61, BN_CLICKED));
  EXPECT_EQ(g_plainCommands[0].second, reinterpret_cast<LPARAM>(button.GetHandle()));

  // A static there stays silent.
  g_plainCommands.clear();
  cStatic label;
  // The label has SS_NOTIFY, so its silence comes from the parent having no object and not from a
  // missing style.
  ASSERT_TRUE(label.Create(0, u"Label", WS_CHILD | WS_VISIBLE | SS_NOTIFY, cRect(0, 30, 50, 50), plain, 62, nullptr));
  Send(label, WM_LBUTTONDOWN, MK_LBUTTON, At(2, 2));
  EXPECT_TRUE(g_plainCommands.empty());
  DestroyWindow(plain);
}

TEST_F(ControlsTest, IconFromTheSetHidesTheCaption) {
  Window::cIconInfoSet icons;
  auto* entry = new Window::cIconInfo;
  // The entry's id equals the button's control id, 70. SetIconFromList is given nothing but the
  // set, so this number is what ties the two together.
  entry->id = 70;
  for (int side : {16, 24}) {
    auto* picture = new Painter::cPicture;
    ASSERT_TRUE(picture->Create32(side, side));
    // Each picture is opaque and has its side length as its blue value, 16 or 24, so one pixel
    // read from the screen tells which picture was drawn.
    picture->Fill(0xFF000000u | std::uint32_t(side));
    entry->pictures.push_back(picture);
  }
  icons.entries.push_back(entry);
  cButton button;
  ASSERT_TRUE(button.Create(0, u"Icon", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, cRect(0, 0, 26, 26),
                            parent.GetHandle(), 70, nullptr));
  button.SetIconFromList(&icons);
  ShowWindow(parent.GetHandle(), SW_SHOW);
  // Painted: the 24-pixel picture shows, centred, and no caption.
  RedrawWindow(button.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC screen = GetDC(button.GetHandle());
  // The button is 26 pixels square, so the 24-pixel picture leaves a border of one pixel. The
  // smaller picture would cover this point too, but with blue 16 instead of 24.
  EXPECT_EQ(GetPixel(screen, 13, 13), COLORREF(RGB(0, 0, 24)));
  ReleaseDC(button.GetHandle(), screen);
  // The button's window goes while the icon set it was given still exists.
  button.Destroy();
}

TEST_F(ControlsTest, NotifyingStaticAndLinks) {
  cStatic label;
  ASSERT_TRUE(label.Create(0, u"Label", WS_CHILD | WS_VISIBLE | SS_NOTIFY, cRect(0, 0, 80, 20), parent.GetHandle(),
                           81, nullptr));
  // No release is sent: a static with SS_NOTIFY reports on the button going down, unlike a push
  // button.
  Send(label, WM_LBUTTONDOWN, MK_LBUTTON, At(2, 2));
  EXPECT_EQ(parent.commands, (std::vector<cCommand>{{81, STN_CLICKED, &label}}));
  cStatic quiet;
  ASSERT_TRUE(quiet.Create(0, u"Quiet", WS_CHILD | WS_VISIBLE, cRect(0, 20, 80, 40), parent.GetHandle(), 82, nullptr));
  Send(quiet, WM_LBUTTONDOWN, MK_LBUTTON, At(2, 2));
  EXPECT_EQ(parent.commands.size(), 1u);

  // The opener lambda captures nothing and can reach this list just because it is static. A static
  // also keeps its contents if the test runs again in the same process, hence the clear.
  static std::vector<std::u16string> opened;
  opened.clear();
  Window::SetLinkOpener([](const char16_t* target) { opened.emplace_back(target); });
  cLinkStatic link;
  ASSERT_TRUE(link.Create(0, u"Link", WS_CHILD | WS_VISIBLE, cRect(0, 40, 80, 60), parent.GetHandle(), 83, nullptr));
  EXPECT_TRUE(GetWindowLongPtrW(link.GetHandle(), GWL_STYLE) & SS_NOTIFY);  // added on attach
  parent.commands.clear();
  Send(link, WM_KEYDOWN, VK_SPACE);  // no target: the parent hears it
  EXPECT_EQ(parent.commands, (std::vector<cCommand>{{83, STN_CLICKED, &link}}));

  parent.commands.clear();
  // A target that is set but refused ends the activation there: nothing is opened, and the parent
  // does not hear STN_CLICKED as it does from a link without a target.
  for (const char16_t* refused : {u"file:///C:/Windows/notepad.exe", u"C:\\x.exe", u"javascript:x"}) {
    link.SetTarget(refused);
    link.Activate();
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(parent.commands.empty());
  link.SetTarget(u"https://zelvik.example/help");
  Send(link, WM_KEYDOWN, VK_SPACE);
  EXPECT_EQ(opened, (std::vector<std::u16string>{u"https://zelvik.example/help"}));

  // Pressed and released on the text opens it; released elsewhere does not.
  opened.clear();
  const cRect box = link.GetTextBox();
  ASSERT_GT(box.Width(), 0);
  ASSERT_LT(box.right, 79);  // "Link" is short: the box ends well inside the static
  Send(link, WM_LBUTTONDOWN, MK_LBUTTON, At(box.left + 1, box.top + 1));
  // The point (79, 19) is still inside the 80 by 20 static but right of the text box, so this
  // shows that the text counts and not the window.
  Send(link, WM_LBUTTONUP, 0, At(79, 19));
  EXPECT_TRUE(opened.empty());
  Send(link, WM_LBUTTONDOWN, MK_LBUTTON, At(box.left + 1, box.top + 1));
  Send(link, WM_LBUTTONUP, 0, At(box.left + 1, box.top + 1));
  EXPECT_EQ(opened.size(), 1u);
  // The opener is set for the whole toolkit and would otherwise outlast this test.
  Window::SetLinkOpener(nullptr);
}

TEST_F(ControlsTest, StaticPassesTheFocusOn) {
  cStatic label;
  cButton next;
  ASSERT_TRUE(label.Create(0, u"Label", WS_CHILD | WS_VISIBLE | WS_TABSTOP, cRect(0, 0, 80, 20), parent.GetHandle(),
                           91, nullptr));
  ASSERT_TRUE(MakeButton(next, BS_PUSHBUTTON, 92, 30));
  ShowWindow(parent.GetHandle(), SW_SHOW);
  SetForegroundWindow(parent.GetHandle());
  // SetFocus sends WM_SETFOCUS before it returns, so the label has already passed the focus on
  // when GetFocus is asked. The button receives it although it was made without WS_TABSTOP.
  SetFocus(label.GetHandle());
  EXPECT_EQ(GetFocus(), next.GetHandle());
}

TEST_F(ControlsTest, PictureStaticCanvasFollowsTheSize) {
  Window::cPictureStatic picture;
  ASSERT_TRUE(picture.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 30, 10), parent.GetHandle(), 95, nullptr));
  // The canvas width is rounded up to a multiple of 4, so 30 gives 32 and 41 gives 44, while the
  // height is taken as it is. Pixel (31, 9) lies in the added columns and must read as clear too.
  EXPECT_EQ(picture.GetCanvas().width, 32);
  EXPECT_EQ(picture.GetCanvas().height, 10);
  EXPECT_EQ(picture.GetCanvas().GetPixel(31, 9), 0u);
  MoveWindow(picture.GetHandle(), 0, 0, 41, 7, FALSE);
  EXPECT_EQ(picture.GetCanvas().width, 44);
  EXPECT_EQ(picture.GetCanvas().height, 7);
  // With no width there is no canvas at all, even though the height is still 7.
  MoveWindow(picture.GetHandle(), 0, 0, 0, 7, FALSE);
  EXPECT_TRUE(picture.GetCanvas().IsEmpty());
}

TEST_F(ControlsTest, ShownStaticsPaintThroughTheSkin) {
  // Colours told apart, so the frame's rings can be read back from the screen.
  for (int i = 0; i < Skin::kSkinColorCount; ++i)
    skin.SkinColors[std::size_t(i)] = 0xFF000000u | std::uint32_t(0x20 + 6 * i) << 16 |
                                      std::uint32_t(0x90 - 2 * i) << 8 | std::uint32_t(0x40 + 5 * i);
  static std::vector<cWindow*> asked;
  asked.clear();
  Window::SetLabelEnlargeQuery([](cWindow* on) {
    asked.push_back(on);
    return false;
  });
  ShowWindow(parent.GetHandle(), SW_SHOW);
  cStatic framed;
  ASSERT_TRUE(framed.Create(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | SS_SUNKEN, cRect(10, 10, 60, 40),
                            parent.GetHandle(), 101, nullptr));
  Window::cResizedPictureStatic picture;
  ASSERT_TRUE(picture.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(70, 10, 100, 40), parent.GetHandle(), 102, nullptr));
  Window::cLabelStatic label;
  ASSERT_TRUE(label.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(110, 10, 150, 40), parent.GetHandle(), 103, nullptr));
  // RDW_UPDATENOW has the windows painted before the call returns, and RDW_FRAME includes their
  // non-client parts, where the rings of the framed static are drawn.
  RedrawWindow(parent.GetHandle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);

  auto ref = [&](int index) { return GDI::ToColorRef(skin.GetColor(index)); };
  // A window DC starts at the window's outer corner, so the frame can be read. The static is 50 by
  // 30: the outer ring is column 0 and 49, row 0 and 29, and the inner ring is column 1 and 48.
  HDC frame = GetWindowDC(framed.GetHandle());
  EXPECT_EQ(GetPixel(frame, 0, 5), ref(Skin::LineColor));
  EXPECT_EQ(GetPixel(frame, 5, 0), ref(Skin::LineColor));
  EXPECT_EQ(GetPixel(frame, 49, 5), ref(Skin::FaceLightColor));
  EXPECT_EQ(GetPixel(frame, 5, 29), ref(Skin::FaceLightColor));
  EXPECT_EQ(GetPixel(frame, 1, 5), ref(Skin::FacePressedColor));
  EXPECT_EQ(GetPixel(frame, 48, 5), ref(Skin::FacePressedColor));
  EXPECT_EQ(GetPixel(frame, 10, 10), ref(Skin::FaceColor));  // the client: an empty text static
  ReleaseDC(framed.GetHandle(), frame);

  // The resized picture static's transparent canvas shows colour 7 behind it.
  HDC shown = GetDC(picture.GetHandle());
  EXPECT_EQ(GetPixel(shown, 15, 15), ref(Skin::FacePressedColor));
  ReleaseDC(picture.GetHandle(), shown);
  HDC labelled = GetDC(label.GetHandle());
  EXPECT_EQ(GetPixel(labelled, 20, 20), ref(Skin::FaceColor));
  ReleaseDC(label.GetHandle(), labelled);
  EXPECT_FALSE(asked.empty());
  // The question is put about the label's parent, not about the label itself.
  EXPECT_EQ(asked.front(), &parent);
  Window::SetLabelEnlargeQuery(nullptr);
}

namespace {

// A page that paints nothing of its own: its plain controls are drawn in its paint.
class cPage : public cWindow {
 public:
  bool OnPaint() override { return Window::PaintWithPlainChildren(this); }
};

// A static of a derived class, painting its own way (solid red, straight to its DC).
class cRedPatch : public cStatic {
 public:
  bool OnPaint() override {
    PAINTSTRUCT paint;
    // BeginPaint clears the update region. Without it the window would count as unpainted and get
    // WM_PAINT again.
    HDC dc = BeginPaint(m_handle, &paint);
    RECT area;
    GetClientRect(m_handle, &area);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &area, red);
    DeleteObject(red);
    EndPaint(m_handle, &paint);
    return true;
  }
};

std::map<HWND, int> g_paints;
HHOOK g_paintHook = nullptr;
// This kind of hook sees messages that are sent, not those taken from the queue. It works here
// because RDW_UPDATENOW has WM_PAINT sent directly. A negative code has to be passed on
// unexamined.
LRESULT CALLBACK CountPaints(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && reinterpret_cast<const CWPSTRUCT*>(lParam)->message == WM_PAINT)
    ++g_paints[reinterpret_cast<const CWPSTRUCT*>(lParam)->hwnd];
  return CallNextHookEx(g_paintHook, code, wParam, lParam);
}

}  // namespace

// A page painted whole draws its plain statics, group box, buttons, colour box, slider
// and spin button itself, and the screen shows what each control's own paint in the system's order
// shows: a derived class, a framed static and a plain static under a control that
// paints itself (which must stay over it) still paint themselves.
TEST_F(ControlsTest, APagePaintedWholeDrawsItsPlainControlsAsTheirOwnPaintsWould) {
  ShowWindow(parent.GetHandle(), SW_SHOW);
  cPage page;
  ASSERT_TRUE(page.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 260, 180), parent.GetHandle(),
                          1, nullptr));
  Window::cGroupBox group;
  HWND groupWindow = CreateWindowExW(0, L"Button", L"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 5, 5, 200, 120,
                                     page.GetHandle(), HMENU(10), GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(groupWindow, nullptr);
  // The group box begins as a system button window and gets its object by subclassing, while the
  // other controls are created through their own classes.
  group.Subclass(groupWindow, 0);
  cButton check, push;
  ASSERT_TRUE(check.Create(0, u"Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, cRect(15, 25, 110, 45),
                           page.GetHandle(), 11, nullptr));
  check.SetCheck(1);
  ASSERT_TRUE(push.Create(0, u"Push", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, cRect(15, 90, 95, 114), page.GetHandle(),
                          12, nullptr));
  cStatic text, framed, under;
  ASSERT_TRUE(text.Create(0, u"Label", WS_CHILD | WS_VISIBLE, cRect(15, 55, 110, 75), page.GetHandle(), 13, nullptr));
  ASSERT_TRUE(framed.Create(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | SS_SUNKEN, cRect(215, 10, 250, 40),
                            page.GetHandle(), 14, nullptr));
  cRedPatch patch;
  ASSERT_TRUE(patch.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(120, 30, 180, 70), page.GetHandle(), 15, nullptr));
  // Overlaps the patch from x 150 to 179 and y 50 to 69. Neither has WS_CLIPSIBLINGS, so whichever
  // paints last shows there. That is this static, which lies lower and so paints later.
  ASSERT_TRUE(under.Create(0, u"Under", WS_CHILD | WS_VISIBLE, cRect(150, 50, 240, 100), page.GetHandle(), 16,
                           nullptr));
  Window::cColorBox box;
  ASSERT_TRUE(box.CreateControl(0, u"", WS_CHILD | WS_VISIBLE | Window::cColorBox::kStyleButton,
                                cRect(120, 105, 200, 125), &page, 17, false));
  box.OnAttach(0);
  box.SetColor(0xFF2080C0u);
  // A number row's slider (thumb off its start) and spin button, below the group box.
  Window::cSlider slider;
  ASSERT_TRUE(slider.Create(0, u"", WS_CHILD | WS_VISIBLE | 0x18, cRect(15, 140, 115, 160), page.GetHandle(), 18,
                            nullptr));
  slider.hasResetButton = true;
  slider.position = 30;
  Window::cSpinButton spin;
  ASSERT_TRUE(spin.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(125, 140, 142, 160), page.GetHandle(), 19, nullptr));
  // The Z order from the top: the group box, the controls in it, the patch, the static
  // under it, the colour box, the slider and spin button.
  std::vector<HWND> order{groupWindow,       check.GetHandle(),  push.GetHandle(),  text.GetHandle(),
                          framed.GetHandle(), patch.GetHandle(), under.GetHandle(), box.GetHandle(),
                          slider.GetHandle(), spin.GetHandle()};
  // Places each control directly below the one before it, so the Z order follows the list and not
  // the order of creation.
  for (std::size_t i = 1; i < order.size(); ++i)
    SetWindowPos(order[i], order[i - 1], 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // Each control painting itself, top first, as the system orders the paints of a page.
  RedrawWindow(page.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  for (HWND control : order)
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  // The reference picture has to be taken now, before the page is blanked and painted a second
  // time.
  const TestSkin::cClientPixels alone(page.GetHandle());

  // Blank the page, then paint it whole at once.
  HDC dc = GetDCEx(page.GetHandle(), nullptr, DCX_CACHE);
  RECT all{0, 0, 260, 180};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(page.GetHandle(), dc);
  g_paints.clear();
  // The hook is in place just for this one redraw, so the counts leave out the paints that made
  // the reference picture.
  g_paintHook = SetWindowsHookExW(WH_CALLWNDPROC, CountPaints, nullptr, GetCurrentThreadId());
  RedrawWindow(page.GetHandle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  UnhookWindowsHookEx(g_paintHook);
  const TestSkin::cClientPixels whole(page.GetHandle());

  ASSERT_EQ(alone.pixels.size(), whole.pixels.size());
  std::size_t differ = 0;
  // Each unequal pixel adds 1, so a failure tells how many pixels differ.
  for (std::size_t i = 0; i < alone.pixels.size(); ++i) differ += alone.pixels[i] != whole.pixels[i];
  EXPECT_EQ(differ, 0u);
  // The patch's red shows where the static under it does not reach, and not under it.
  EXPECT_EQ(whole.pixels[std::size_t(40) * 260 + 125] & 0xFFFFFF, 0xFF0000u);
  EXPECT_NE(whole.pixels[std::size_t(60) * 260 + 170] & 0xFFFFFF, 0xFF0000u);

  const struct {
    HWND control;
    int paints;
  } expected[] = {{groupWindow, 0},       {check.GetHandle(), 0}, {push.GetHandle(), 0}, {text.GetHandle(), 0},
                  {framed.GetHandle(), 1}, {patch.GetHandle(), 1}, {under.GetHandle(), 1}, {box.GetHandle(), 0},
                  {slider.GetHandle(), 0}, {spin.GetHandle(), 0}};
  // A control that got no WM_PAINT has no entry in the map, and the lookup then yields 0, which is
  // the expected count for those the page draws.
  for (const auto& e : expected) EXPECT_EQ(g_paints[e.control], e.paints) << "control " << GetDlgCtrlID(e.control);
  EXPECT_EQ(g_paints[page.GetHandle()], 1);
  page.Destroy();
}

namespace {

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakePlainWindow(HWND parent, DWORD style, DWORD exStyle, const RECT& r) {
  // The class is registered on the first call and the atom kept for later ones. If registration
  // fails, each call returns null, which the assertions on the windows catch.
  static const ATOM atom = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = PlainWindowProc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"MvPlainCoverTest";
    return RegisterClassW(&c);
  }();
  if (!atom) return nullptr;
  return CreateWindowExW(exStyle, L"MvPlainCoverTest", L"", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// With no rectangle and no erase, the call merely asks whether something is waiting to be painted
// and leaves that state as it was.
bool Pending(HWND window) { return GetUpdateRect(window, nullptr, FALSE) != FALSE; }

}  // namespace

// A window whose client area its shown, opaque, unshaped children hide whole keeps no
// paint of its own after the whole tree was invalidated; every child keeps its own. One
// pixel left open, a child shown through (transparent), a shaped child, a hidden child or
// a level not looked at leave the window's paint in place.
TEST(PaintsHiddenByChildren, OnlyAWindowHiddenWholeLosesItsPaint) {
  enum Cover { kWhole, kGap, kTransparent, kShaped, kHidden, kBeyondLevels };
  const struct {
    const char* name;
    Cover cover;
    bool parentPaints;
  } cases[] = {{"whole", kWhole, false},           {"one pixel open", kGap, true},
               {"transparent child", kTransparent, true}, {"shaped child", kShaped, true},
               {"hidden child", kHidden, true},    {"beyond the levels", kBeyondLevels, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HWND top = MakePlainWindow(nullptr, WS_POPUP | WS_VISIBLE, 0, RECT{20, 20, 260, 140});
    ASSERT_TRUE(top);
    // The holder fills the top window; two children side by side fill the holder.
    HWND holder = MakePlainWindow(top, WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 240, 120});
    HWND left = MakePlainWindow(holder, WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 100, 120});
    const DWORD style = WS_CHILD | (c.cover == kHidden ? 0 : WS_VISIBLE);
    const DWORD exStyle = c.cover == kTransparent ? WS_EX_TRANSPARENT : 0;
    // The holder is 240 wide: the left child covers x 0 to 99 and this one 100 to 239. Ending at
    // 239 instead leaves one column, x 239, open.
    HWND right = MakePlainWindow(holder, style, exStyle, RECT{100, 0, c.cover == kGap ? 239 : 240, 120});
    ASSERT_TRUE(holder && left && right);
    // The ellipse touches the edges of the 140 by 120 child but leaves its corners open. The
    // system owns the region after this call, so it is not deleted here.
    if (c.cover == kShaped) SetWindowRgn(right, CreateEllipticRgn(0, 0, 140, 120), FALSE);
    // Without RDW_UPDATENOW the paints stay pending, and no message loop runs to deliver them, so
    // they can be looked at before and after the call under test.
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    ASSERT_TRUE(Pending(top) && Pending(holder) && Pending(left));
    // Two levels take in the top window and the holder. With one level just the top window is
    // looked at, so the holder keeps its paint although its children cover it.
    Window::SkipPaintsHiddenByChildren(top, c.cover == kBeyondLevels ? 1 : 2);
    // The top window lies under the holder in every case.
    EXPECT_FALSE(Pending(top));
    EXPECT_EQ(Pending(holder), c.parentPaints);
    EXPECT_TRUE(Pending(left));
    // A hidden window collects no update region, so there is nothing to expect of it in that case.
    if (c.cover != kHidden) EXPECT_TRUE(Pending(right));
    DestroyWindow(top);
  }
}
