// The skinned edit box, the rename box and the column header driven through real
// windows and sent messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_skin_win.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/edit_box.h"
#include "toolkit/core/header_window.h"
#include "toolkit/core/skin/skin.h"

using Window::cEditBox;
using Window::cHeaderWindow;
using Window::cPopupNameEditBox;
using Window::cWindow;

namespace {

constexpr int kControlsTemplate = 48100;
constexpr int kTemplateEdit = 48116;
// Both command ids fit in 16 bits, which is all that ACCEL and WM_COMMAND can carry.
constexpr std::uint32_t kCopyAccelerator = 49400;
constexpr std::uint32_t kBoldAccelerator = 49401;

// Gives each skin index its own colour, so a matching pixel names one entry. Index 2 gives red
// 0x1E, green 0x3A and blue 0xDA, that is 0xFF1E3ADA. Red stays within its byte up to index 34 (16
// + 238 = 254).
Skin::cSkinColorSet DistinctColors() {
  Skin::cSkinColorSet set{};
  for (int i = 0; i < Skin::kSkinColorCount; ++i)
    set[std::size_t(i)] = 0xFF000000u | std::uint32_t(0x10 + 7 * i) << 16 | std::uint32_t(0x30 + 5 * i) << 8 |
                          std::uint32_t(0xE0 - 3 * i);
  return set;
}

struct cCommand {
  std::uint32_t id, code;
  cWindow* sender;
};

// Stands in for the frame: it notes each command in order and reports it as handled. Tests clear
// the list before the step they measure.
class cRecorder : public cWindow {
 public:
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    commands.push_back({id, code, sender});
    return true;
  }
  // Ignores sender and order, so one old entry is enough for a match.
  bool Saw(std::uint32_t id, std::uint32_t code) const {
    for (const cCommand& c : commands)
      if (c.id == id && c.code == code) return true;
    return false;
  }
  std::vector<cCommand> commands;
};

// The window's whole rectangle as shown, 0xRRGGBB.
std::uint32_t WindowPixel(HWND window, int x, int y) {
  // The window DC includes the border, so (0, 0) is the corner of the frame and not of the client
  // area.
  HDC source = GetWindowDC(window);
  const COLORREF c = GetPixel(source, x, y);
  ReleaseDC(window, source);
  // COLORREF keeps red in the low byte, so the channels are put in the order the skin uses. A
  // failed GetPixel comes out as 0xFFFFFF.
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

class EditHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColors(nullptr);
    // Replaces the colours set just before, so the tests compare against known, distinct values.
    skin.SkinColors = DistinctColors();
    Skin::SetCurrentSkin(&skin);
    cWindow::RegisterClass();
    // WS_CLIPCHILDREN keeps the owner's painting off the child controls whose pixels are read
    // back.
    ASSERT_TRUE(owner.Create(0, u"Owner", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(40, 40, 340, 200),
                             nullptr, 0, nullptr));
    SetForegroundWindow(owner.GetHandle());
  }
  void TearDown() override {
    // The owner goes and the leftover messages are handled while the skin is still current; only
    // then is the skin detached, before the fixture that holds it is destroyed.
    owner.Destroy();
    TestSkin::PumpMessages();
    Skin::SetCurrentSkin(nullptr);
  }
  // Drops the alpha byte, which pixels read from the screen do not carry.
  std::uint32_t C(int index) const { return skin.GetColor(index) & 0xFFFFFF; }
  // Sent directly, so the handler has finished when this returns. The button flag is left out for
  // the release because wParam describes the state after the event. A negative x travels as a
  // signed 16-bit value in the low word.
  void Mouse(cWindow& window, UINT message, int x, int y) {
    SendMessageW(window.GetHandle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
  }

  Skin::cSkin skin;
  cRecorder owner;
};

// Holds Ctrl down in the thread's keyboard state for its lifetime.
class cControlHeld {
 public:
  cControlHeld() {
    GetKeyboardState(m_saved);
    BYTE keys[256];
    std::memcpy(keys, m_saved, sizeof(keys));
    // The high bit marks a key as down. Accelerator translation reads this thread state, so no
    // real key press is needed.
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys);
  }
  ~cControlHeld() { SetKeyboardState(m_saved); }

 private:
  BYTE m_saved[256];
};

// Returns an empty string when the clipboard cannot be opened or holds no text. The data handle
// stays the clipboard's, so it is unlocked but not freed.
std::u16string ClipboardText() {
  std::u16string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const char16_t*>(GlobalLock(data))) {
      text = p;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

TEST_F(EditHeaderTest, EditingShortcutsComeBeforeTheFramesAccelerators) {
  cEditBox edit;
  ASSERT_TRUE(edit.CreateControl(0, u"hello", WS_CHILD | WS_VISIBLE, cRect(5, 5, 150, 25), &owner, 7, true));
  // Both keys are in the frame's table, so only the order of the steps in deliver decides who gets
  // Ctrl+C.
  ACCEL keys[] = {{FCONTROL | FVIRTKEY, 'C', WORD(kCopyAccelerator)},
                  {FCONTROL | FVIRTKEY, 'B', WORD(kBoldAccelerator)}};
  HACCEL table = CreateAcceleratorTableW(keys, 2);
  ASSERT_NE(table, nullptr);
  // The frame's part of the loop: the focused control's pre-translation first, then
  // the accelerators, then the usual translation.
  auto deliver = [&](WPARAM key) {
    MSG message{edit.GetHandle(), WM_KEYDOWN, key, 0x00000001, 0, {}};
    if (edit.PreTranslateMessage(&message)) return;
    if (TranslateAcceleratorW(owner.GetHandle(), table, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  };
  if (OpenClipboard(nullptr)) {
    // Emptied first, so text from an earlier copy cannot satisfy the last check.
    EmptyClipboard();
    CloseClipboard();
  }
  SetFocus(edit.GetHandle());
  // From 0 to -1 selects the whole text, which Ctrl+C should then copy.
  SendMessageW(edit.GetHandle(), EM_SETSEL, 0, -1);
  {
    cControlHeld control;
    deliver('C');
    deliver('B');
    // Pumped before the guard ends, so messages posted by the two keys are handled with Ctrl still
    // down.
    TestSkin::PumpMessages();
  }
  // The code 1 is what WM_COMMAND carries for an accelerator.
  EXPECT_FALSE(owner.Saw(kCopyAccelerator, 1)) << "Ctrl+C went to the frame's accelerator";
  EXPECT_TRUE(owner.Saw(kBoldAccelerator, 1)) << "other Ctrl keys stay the frame's";
  EXPECT_EQ(ClipboardText(), u"hello");
  DestroyAcceleratorTable(table);
  edit.Destroy();
}

TEST_F(EditHeaderTest, ProgrammaticNumbersRaiseNoChangeAtTheParent) {
  cEditBox edit;
  ASSERT_TRUE(edit.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, cRect(5, 5, 150, 25), &owner, 7, true));
  owner.commands.clear();
  EXPECT_TRUE(edit.SetInt(42));
  EXPECT_EQ(edit.GetInt(), 42);
  EXPECT_FALSE(owner.Saw(7, EN_CHANGE));
  EXPECT_FALSE(owner.Saw(7, EN_UPDATE));
  EXPECT_TRUE(edit.SetInt(-90));
  EXPECT_EQ(edit.GetInt(), -90);
  EXPECT_FALSE(owner.Saw(7, EN_CHANGE));
  // The user's own change (or any other text setting) still reaches the parent.
  SetWindowTextW(edit.GetHandle(), L"17");
  // A single-line edit reports EN_CHANGE when its text is set, so the silence after SetInt comes
  // from SetInt and not from the control.
  EXPECT_TRUE(owner.Saw(7, EN_CHANGE));
  EXPECT_EQ(edit.GetInt(), 17);
  // The skin's normal font was given on attaching.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(edit.GetHandle(), WM_GETFONT, 0, 0)),
            skin.GetFont(Skin::FontNormal));
  edit.Destroy();
}

TEST_F(EditHeaderTest, ReturnSendsOkUnlessTheControlWantsIt) {
  cEditBox edit;
  ASSERT_TRUE(edit.CreateControl(0, u"x", WS_CHILD | WS_VISIBLE, cRect(5, 5, 150, 25), &owner, 7, true));
  owner.commands.clear();
  SendMessageW(edit.GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
  ASSERT_EQ(owner.commands.size(), 1u);
  EXPECT_EQ(owner.commands[0].id, std::uint32_t(IDOK));
  EXPECT_EQ(owner.commands[0].sender, &edit);
  // A typed Return arrives as a key and then a character. Sending the key skips TranslateMessage,
  // so the character is sent by hand.
  SendMessageW(edit.GetHandle(), WM_CHAR, '\r', 1);
  wchar_t text[8] = {};
  GetWindowTextW(edit.GetHandle(), text, 8);
  EXPECT_EQ(std::wstring(text), L"x") << "the Return character is swallowed";
  edit.Destroy();

  // A multi-line edit that wants Return keeps it.
  cEditBox lines;
  ASSERT_TRUE(lines.CreateControl(0, u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN,
                                  cRect(5, 30, 150, 80), &owner, 8, true));
  owner.commands.clear();
  SendMessageW(lines.GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_FALSE(owner.Saw(IDOK, 0));
  lines.Destroy();

  // The rename box only hides: no OK reaches its owner; Escape marks it cancelled.
  cPopupNameEditBox box;
  ASSERT_TRUE(box.CreateControl(0, u"Layer", WS_CHILD | WS_VISIBLE, cRect(5, 5, 150, 25), &owner, 9, true));
  // By claiming all keys the box keeps a dialog manager from taking Return and Escape for itself.
  EXPECT_EQ(SendMessageW(box.GetHandle(), WM_GETDLGCODE, VK_RETURN, 0), DLGC_WANTALLKEYS);
  SetFocus(box.GetHandle());
  owner.commands.clear();
  SendMessageW(box.GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_FALSE(IsWindowVisible(box.GetHandle()));
  EXPECT_FALSE(owner.Saw(IDOK, 0));
  // Checked before Escape is tried, so the flag seen at the end can only come from Escape.
  EXPECT_FALSE(box.cancelled);
  // Return has hidden the box, so it must be shown and focused again before the second key.
  ShowWindow(box.GetHandle(), SW_SHOW);
  SetFocus(box.GetHandle());
  SendMessageW(box.GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_FALSE(IsWindowVisible(box.GetHandle()));
  EXPECT_TRUE(box.cancelled);
  box.Destroy();
}

namespace {
// Sent straight to the edit, past the dialog's own key handling.
void CALLBACK PressReturn(HWND dialog, UINT, UINT_PTR timer, DWORD) {
  // Stopped first, so Return is sent only once.
  KillTimer(dialog, timer);
  SendMessageW(GetDlgItem(dialog, kTemplateEdit), WM_KEYDOWN, VK_RETURN, 1);
}

// Attaches the template's edit and presses Return in it once the dialog runs.
class cReturnDialog : public Window::cDialog {
 public:
  bool OnInitDialog() override {
    const bool result = Window::cDialog::OnInitDialog();
    HWND item = GetDlgItem(m_handle, kTemplateEdit);
    // The timer fires from the dialog's message loop, so Return arrives after OnInitDialog has
    // returned and the dialog is running.
    if (item && edit.Subclass(item, 0)) SetTimer(m_handle, 1, 10, PressReturn);
    return result;
  }
  // Notes who sent OK but returns false, leaving the command to the normal handling that ends the
  // dialog.
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    if (id == IDOK) okSender = sender;
    return false;
  }
  cEditBox edit;
  cWindow* okSender = nullptr;
};
}  // namespace

TEST_F(EditHeaderTest, ReturnInADialogsEditEndsItWithOk) {
  cReturnDialog dialog;
  // An IDOK result needs the whole path: the timer, the edit's Return key, the command and the end
  // of the dialog.
  EXPECT_EQ(dialog.DoModal(kControlsTemplate, &owner), IDOK);
  EXPECT_EQ(dialog.okSender, &dialog.edit) << "the OK came from the edit box";
}

TEST_F(EditHeaderTest, SpinBuddyAndBorderedEdits) {
  cEditBox edit;
  ASSERT_TRUE(edit.CreateControl(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE, cRect(10, 10, 150, 34), &owner,
                                 7, true));
  cWindow spin;
  ASSERT_TRUE(
      spin.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(150, 10, 166, 34), owner.GetHandle(), 8, nullptr));
  // Static, so that the lambda below can use it without a capture.
  static cWindow* s_spin = nullptr;
  s_spin = &spin;
  // The spin buddy flag takes the hot frame colour of the skin.
  Window::SetSpinBuddyTest([](cWindow* window, const cEditBox*) { return window == s_spin; });
  // Focus also gives the hot colour, so it is moved away and only the spin buddy test can cause it
  // here.
  SetFocus(owner.GetHandle());
  // RDW_FRAME together with RDW_UPDATENOW repaints the border before the pixel is read.
  RedrawWindow(edit.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  EXPECT_EQ(WindowPixel(edit.GetHandle(), 0, 0), C(Skin::HotColor));
  // Removes the test function, which refers to a local window. The same edit then falls back to
  // the line colour.
  Window::SetSpinBuddyTest(nullptr);
  RedrawWindow(edit.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  EXPECT_EQ(WindowPixel(edit.GetHandle(), 0, 0), C(Skin::LineColor));
  spin.Destroy();
  edit.Destroy();
}

TEST_F(EditHeaderTest, OwnFrameFollowsTheFocus) {
  cEditBox edit;
  ASSERT_TRUE(edit.CreateControl(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE, cRect(10, 10, 150, 34), &owner,
                                 7, true));
  cEditBox other;
  ASSERT_TRUE(other.CreateControl(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE, cRect(10, 50, 150, 74),
                                  &owner, 8, true));
  SetFocus(other.GetHandle());
  RedrawWindow(edit.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  EXPECT_EQ(WindowPixel(edit.GetHandle(), 0, 0), C(Skin::LineColor));
  // The edit is 140 by 24, so this is its bottom right pixel.
  EXPECT_EQ(WindowPixel(edit.GetHandle(), 139, 23), C(Skin::LineColor));
  EXPECT_EQ(WindowPixel(edit.GetHandle(), 1, 1), C(Skin::FaceColor));
  SetFocus(edit.GetHandle());
  // No redraw is requested here, unlike above: the focus change itself must have led to the new
  // frame.
  UpdateWindow(edit.GetHandle());
  EXPECT_EQ(WindowPixel(edit.GetHandle(), 0, 0), C(Skin::HotColor));
  EXPECT_EQ(WindowPixel(edit.GetHandle(), 70, 23), C(Skin::HotColor));
  SetFocus(other.GetHandle());
  UpdateWindow(edit.GetHandle());
  EXPECT_EQ(WindowPixel(edit.GetHandle(), 0, 0), C(Skin::LineColor));
  other.Destroy();
  edit.Destroy();
}

namespace {
class HeaderTest : public EditHeaderTest {
 protected:
  void SetUp() override {
    EditHeaderTest::SetUp();
    ASSERT_TRUE(
        header.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 200, 20), owner.GetHandle(), 5, nullptr));
    // Widths of 50, 80 and 30 put the boundaries at 50, 130 and 160 and leave 160 to 200 empty.
    // The tests below count on these numbers.
    header.InsertColumn(0, u"Name", 0, 50, 0);
    header.InsertColumn(1, u"Size", 4, 80, 0);
    header.InsertColumn(2, u"Date", 0, 30, 0);
    // Starts each test with an empty list, so the counts cover only its own actions.
    owner.commands.clear();
  }
  void TearDown() override {
    header.Destroy();
    EditHeaderTest::TearDown();
  }
  cHeaderWindow header;
};
}  // namespace

TEST_F(HeaderTest, ColumnsInsertAndMeasure) {
  header.InsertColumn(1, u"Kind", 0, 10, 77);
  ASSERT_EQ(header.columns.size(), 4u);
  EXPECT_EQ(header.columns[1]->userData, 77u);
  // The insertion at 1 moved the 80-pixel column on to index 2.
  EXPECT_EQ(header.columns[2]->width, 80);
  cRect r;
  // It starts after 50 + 10 = 60 and ends at 60 + 80 = 140.
  EXPECT_EQ(header.GetColumnRect(r, 2), cRect(60, 0, 140, 20));
  EXPECT_EQ(header.GetTotalWidth(), 170);
  header.DeleteAllColumns();
  EXPECT_EQ(header.GetTotalWidth(), 200) << "the client width without columns";
}

TEST_F(HeaderTest, DividerWithinTwoPixelsAndTheLeftColumnOnTheBoundary) {
  Window::cHeaderHit hit;
  EXPECT_EQ(header.HitTest(cPoint{50, 5}, hit), Window::HeaderHitDivider);
  // A boundary belongs to the column on its left, the one a drag there resizes.
  EXPECT_EQ(hit.column, 0);
  EXPECT_EQ(header.HitTest(cPoint{131, 5}, hit), Window::HeaderHitDivider);
  EXPECT_EQ(hit.column, 1);
  EXPECT_EQ(header.HitTest(cPoint{100, 5}, hit), Window::HeaderHitColumn);
  EXPECT_EQ(hit.column, 1);
  EXPECT_EQ(header.HitTest(cPoint{180, 5}, hit), Window::HeaderHitNothing);
}

TEST_F(HeaderTest, PressesWithinTwoPixelsTakeTheDivider) {
  // Kind 2 is a divider, 1 a column and 0 nothing. Around the boundary at 50 the divider takes 48
  // to 51; 47 falls to the left column and 52 to the right one.
  struct Case {
    int x, kind, column;
  } cases[] = {{48, 2, 0}, {50, 2, 0}, {51, 2, 0}, {47, 1, 0}, {52, 1, 1}, {128, 2, 1}, {170, 0, -1}};
  for (const Case& c : cases) {
    Mouse(header, WM_LBUTTONDOWN, c.x, 5);
    // A press past the last column starts no tracking, so its hit is not compared.
    EXPECT_EQ(header.tracking, c.kind != 0) << c.x;
    if (c.kind != 0) {
      EXPECT_EQ(header.hit.kind, c.kind) << c.x;
      EXPECT_EQ(header.hit.column, c.column) << c.x;
    }
    Mouse(header, WM_LBUTTONUP, c.x, 5);
  }
  // The sizing cursor over a divider, the arrow elsewhere.
  POINT at{50, 5};
  ClientToScreen(header.GetHandle(), &at);
  // WM_SETCURSOR carries no coordinates, so the real pointer has to be over the spot being tested.
  SetCursorPos(at.x, at.y);
  SendMessageW(header.GetHandle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(header.GetHandle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
  at = POINT{100, 5};
  ClientToScreen(header.GetHandle(), &at);
  SetCursorPos(at.x, at.y);
  SendMessageW(header.GetHandle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(header.GetHandle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(HeaderTest, DraggingPastTheLeftEdgeLeavesWidthZero) {
  // One pixel right of the boundary at 50. The drag counts from here, so moving to 20 changes the
  // width by -31, from 50 to 19.
  Mouse(header, WM_LBUTTONDOWN, 51, 5);
  EXPECT_TRUE(header.tracking);
  EXPECT_EQ(header.hit.kind, Window::HeaderHitDivider);
  Mouse(header, WM_MOUSEMOVE, 20, 5);
  cRect live;
  EXPECT_EQ(header.GetColumnRect(live, 1), cRect(19, 0, 99, 20)) << "the next column follows the live width";
  // 91 pixels left of the press would give 50 - 91 = -41; the width stops at 0.
  Mouse(header, WM_MOUSEMOVE, -40, 5);
  Mouse(header, WM_LBUTTONUP, -40, 5);
  EXPECT_FALSE(header.tracking);
  EXPECT_EQ(header.columns[0]->width, 0);
  // Two moves and a release give a single notice, with the final width already stored.
  ASSERT_EQ(owner.commands.size(), 1u);
  EXPECT_EQ(owner.commands[0].code, Window::kHeaderWidthChanged);
  EXPECT_EQ(owner.commands[0].id, 5u);
  EXPECT_EQ(owner.commands[0].sender, &header);
  // The mouse capture must be gone after the release, or later mouse input would still go to the
  // header.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HeaderTest, ScrolledClickIsReportedForTheVisibleColumn) {
  header.scrollOffset = cPoint{50, 0};
  // Client x 20 is content x 70: inside the second column (50 to 130).
  Mouse(header, WM_LBUTTONDOWN, 20, 5);
  EXPECT_EQ(header.hit.kind, Window::HeaderHitColumn);
  EXPECT_EQ(header.hit.column, 1);
  EXPECT_TRUE(header.pressedLook);
  // Client 100 is content 150, past the column: the pressed look goes...
  Mouse(header, WM_MOUSEMOVE, 100, 5);
  EXPECT_FALSE(header.pressedLook);
  // ...and comes back over it.
  Mouse(header, WM_MOUSEMOVE, 70, 5);
  EXPECT_TRUE(header.pressedLook);
  Mouse(header, WM_LBUTTONUP, 30, 5);
  ASSERT_EQ(owner.commands.size(), 1u);
  EXPECT_EQ(owner.commands[0].code, Window::kHeaderClicked);
  EXPECT_EQ(header.hit.column, 1);

  // Released outside the pressed column: no click.
  owner.commands.clear();
  Mouse(header, WM_LBUTTONDOWN, 20, 5);
  // Client 120 is content 170, beyond the column that ends at 130.
  Mouse(header, WM_LBUTTONUP, 120, 5);
  EXPECT_TRUE(owner.commands.empty());
}

TEST_F(HeaderTest, PaintsBackgroundItemsAndFrame) {
  RedrawWindow(header.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  TestSkin::cClientPixels pixels(header.GetHandle());
  ASSERT_EQ(pixels.width, 200);
  EXPECT_EQ(pixels.At(100, 19), C(Skin::LineColor)) << "the frame's bottom line";
  EXPECT_EQ(pixels.At(100, 0), C(Skin::FaceLightColor)) << "the frame's top line";
  // A divider is drawn on the last pixel of its column: 50 - 1 = 49, and 130 - 1 = 129 for the
  // second.
  EXPECT_EQ(pixels.At(49, 10), C(Skin::LineColor)) << "the first column's divider";
  EXPECT_EQ(pixels.At(129, 10), C(Skin::LineColor)) << "the second column's divider";
  // Scrolled by 50: the first divider is gone from x 49, the second moves to 79.
  header.scrollOffset = cPoint{50, 0};
  // The offset was assigned directly to the field, so the repaint is asked for here.
  RedrawWindow(header.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  TestSkin::cClientPixels scrolled(header.GetHandle());
  EXPECT_EQ(scrolled.At(79, 10), C(Skin::LineColor));
  // Client 129 is now content 179, past the last column's end at 160, so no divider belongs there.
  EXPECT_NE(scrolled.At(129, 10), C(Skin::LineColor));
}
