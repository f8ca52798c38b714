// The number boxes, spin button, slider, progress bar and combo box over real windows:
// system "Edit" and "ComboBox" controls in a dialog made from an in-memory template,
// taken over by the toolkit, with WM_COMMAND and WM_xSCROLL recorded at the dialog.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "test_skin_win.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/controls/slider.h"
#include "toolkit/controls/spin_button.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/skin/skin.h"

using namespace Window;

namespace {

// Indexed by virtual-key code. Sent key messages do not change the system's key state, so a test
// sets Shift, Ctrl or Alt here just around the message that needs it and clears it after. SetUp
// clears the whole table, so a test that stops halfway leaves no key held for the next one.
bool g_keys[256];
// The range check comes before the index, so a code outside 0 to 255 reads as a key that is not
// held.
bool FakeKeys(int key) { return key >= 0 && key < 256 && g_keys[key]; }

// One notification as the dialog got it. Commands leave position at 0 and scrolls leave id at 0.
// The sender is a borrowed pointer, good for comparing while the control lives.
struct cRecord {
  UINT message;
  std::uint32_t id, code, position;
  cWindow* sender;
};

// The parent of the controls under test. Tests clear the records after their set-up calls, so a
// count covers just the messages of the step being tested.
class cRecordingDialog : public cDialog {
 public:
  // The record goes in before the answer runs. An answer that changes a control can cause a
  // further command inside this one, and that record then follows the one that caused it.
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    records.push_back({WM_COMMAND, id, code, 0, sender});
    if (answer) answer(id, code);
    return cDialog::OnCommand(id, code, sender);
  }
  // Scrolls stop here and are not handed to cDialog. A scroll passed on to a number box instead of
  // this slot leaves no record, which is how tests tell the two routes apart.
  void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override {
    records.push_back({WM_HSCROLL, 0, code, position, bar});
  }
  void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override {
    records.push_back({WM_VSCROLL, 0, code, position, bar});
  }
  // The default id matches every sender. Scroll records carry id 0, so they are counted by message
  // and code without giving an id.
  int Count(UINT message, std::uint32_t code, std::uint32_t id = 0xFFFFFFFF) const {
    int n = 0;
    for (const cRecord& r : records)
      if (r.message == message && r.code == code && (id == 0xFFFFFFFF || r.id == id)) ++n;
    return n;
  }
  std::vector<cRecord> records;
  // What the dialog does on a command, beside recording it.
  std::function<void(std::uint32_t id, std::uint32_t code)> answer;
};

// Holds up to 255 characters and the terminator; longer text is cut. The cast relies on wchar_t
// being 16 bits wide on Windows. For a window of this process the call sends WM_GETTEXT, so a
// control that answers it differently is read through its own answer.
std::u16string TextOf(HWND window) {
  wchar_t buffer[256] = {};
  GetWindowTextW(window, buffer, 256);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

// Gives the rectangle in the parent's client coordinates, the same ones used to create a child, so
// it can be compared with the creation rectangle. The null source window means screen coordinates,
// and the 2 converts the RECT as its two corner points.
cRect RectInParent(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return cRect(rect.left, rect.top, rect.right, rect.bottom);
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// Each test gets a fresh dialog. The controls are locals of the test body, so these objects are
// gone before TearDown destroys the dialog.
class ValueControlsTest : public ::testing::Test {
 protected:
  // The skin, window classes and key reader are in place before the dialog is created, so its
  // first messages already find them.
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    cWindow::RegisterClass();
    cListBox::RegisterClass();
    for (bool& k : g_keys) k = false;
    SetKeyStateReader(FakeKeys);
    // The dialog must be visible: IsWindowVisible on a child also needs its parents shown, and the
    // paint checks need update regions, which hidden windows do not collect. A failure here skips
    // the test body, but TearDown still runs.
    ASSERT_TRUE(dialog.CreateFromTemplate(0, u"Values", WS_POPUP | WS_VISIBLE, cRect(40, 40, 520, 360), nullptr, -1));
    SetForegroundWindow(dialog.GetHandle());
  }
  // The order matters: the dialog goes first, then the messages still queued are handled, and only
  // then are the readers, the work area source and the skin taken away, so no late handler runs
  // without them.
  void TearDown() override {
    dialog.Destroy();
    TestSkin::PumpMessages();
    SetKeyStateReader(nullptr);
    SetKeyboardRepeatReader(nullptr);
    SetWorkAreaSource(nullptr);
    Skin::SetCurrentSkin(nullptr);
  }
  // A system "Edit" of the dialog taken over by the box with the attach flags.
  HWND MakeEdit(cNumberEditBox& box, const cRect& rect, std::uint32_t flags, int id = 50801) {
    // For a child window the menu argument carries the control id, which later arrives in
    // WM_COMMAND. It goes through uintptr_t to get the width of a pointer.
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rect.left,
                                rect.top, rect.Width(), rect.Height(), dialog.GetHandle(),
                                reinterpret_cast<HMENU>(std::uintptr_t(id)), GetModuleHandleW(nullptr), nullptr);
    // EXPECT and not ASSERT, because the fatal checks of GoogleTest can stand only in functions
    // that return void.
    EXPECT_NE(edit, nullptr);
    EXPECT_TRUE(box.Subclass(edit, flags));
    return edit;
  }

  // Declared before the dialog and so destroyed after it.
  TestSkin::cTestSkin skin;
  cRecordingDialog dialog;
};

// --- number edit box ---

TEST_F(ValueControlsTest, NumberBoxFormatsAndParsesLikeItsFormat) {
  cNumberEditBox box;
  HWND edit = MakeEdit(box, cRect(10, 10, 130, 32), 0);
  // digits pads with zeros on the left, so 7 with 3 digits shows "007". Decimals above 0 choose
  // the float setter. 12.25 is exact in binary, halfway between 12.2 and 12.3, and one decimal
  // shows the even neighbour, 12.2.
  struct Case {
    std::int32_t digits, decimals;
    const char16_t* unit;
    std::int32_t intValue;
    float floatValue;
    const char16_t* text;
  } cases[] = {
      {3, 0, u"", 7, 0, u"007"},        {0, 2, u"", 0, 1.5f, u"1.50"},
      {0, 0, u"", 7, 0, u"7"},          {0, 0, u"px", 42, 0, u"42"},  // the unit is drawn beside the text
      {0, 1, u"%", 0, 12.25f, u"12.2"},
  };
  for (const Case& c : cases) {
    cNumberFormat format;
    format.digits = c.digits;
    format.decimals = c.decimals;
    format.unit = c.unit;
    // The same box serves all cases, so each format has to replace the one before it fully. The
    // format is set first because the text is made from it when the value is set.
    box.SetFormat(format);
    if (c.decimals > 0) {
      box.SetRangeAndValueFloat(0.0f, 100.0f, c.floatValue);
    } else {
      box.SetRangeAndValue(0, 100, c.intValue);
    }
    EXPECT_EQ(TextOf(edit), c.text) << c.digits << "." << c.decimals;
  }
  // The unit narrows the client area by its width.
  cNumberFormat plain;
  box.SetFormat(plain);
  RECT without{};
  // A client rectangle starts at 0, so right is its width. The window keeps its size between the
  // two readings, so a smaller width comes from the room set aside for the unit.
  GetClientRect(edit, &without);
  cNumberFormat suffix;
  suffix.unit = u"pixels";
  box.SetFormat(suffix);
  RECT with{};
  GetClientRect(edit, &with);
  EXPECT_LT(with.right, without.right);

  // Pasted text: "12a" stays as typed and stores 12; "abc" stores the minimum.
  box.SetFormat(plain);
  // The minimum is 5 and not 0, so the "abc" case below can tell "falls to the minimum" from
  // "parses as zero".
  box.SetRangeAndValue(5, 100, 50);
  // The new text is read back before the call returns, so intValue can be checked at once. The
  // text is not rewritten while it is being edited, or the user could not pass through unfinished
  // input.
  SetWindowTextW(edit, L"12a");
  EXPECT_EQ(box.intValue, 12);
  EXPECT_EQ(TextOf(edit), u"12a");
  SetWindowTextW(edit, L"abc");
  EXPECT_EQ(box.intValue, 5);
  // Parsing clamps to the range in force: 250 against 5 to 100 gives 100.
  EXPECT_EQ(box.ParseInt(u"250"), 100);
  // Letters cannot be typed; digits can.
  SetWindowTextW(edit, L"");
  SendMessageW(edit, WM_CHAR, 'x', 0);
  SendMessageW(edit, WM_CHAR, '4', 0);
  EXPECT_EQ(TextOf(edit), u"4");
  // Ctrl shortcuts such as Ctrl+C also arrive as WM_CHAR, so a filter that dropped every character
  // but digits would break them.
  g_keys[VK_CONTROL] = true;  // with Ctrl every character passes
  SendMessageW(edit, WM_CHAR, 'y', 0);
  g_keys[VK_CONTROL] = false;
  EXPECT_EQ(TextOf(edit), u"4y");
}

TEST_F(ValueControlsTest, NumberBoxTellsTheDialogOncePerNotifyingChange) {
  cNumberEditBox box;
  HWND edit = MakeEdit(box, cRect(10, 10, 130, 32), 0, 50802);
  box.SetRangeAndValue(0, 100, 95);
  dialog.records.clear();
  // The second argument decides whether the dialog is told. The false form is for showing a value
  // from code, where an EN_CHANGE could send the dialog back into its own update.
  box.SetValue(40, false);
  EXPECT_EQ(dialog.Count(WM_COMMAND, EN_CHANGE, 50802), 0);
  box.SetValue(41, true);
  EXPECT_EQ(dialog.Count(WM_COMMAND, EN_CHANGE, 50802), 1);
  EXPECT_EQ(TextOf(edit), u"41");

  // Up and Down show without telling; Shift steps 10, clamped; Ctrl goes to a bound.
  dialog.records.clear();
  // From 95 a step of 10 would reach 105, so 100 proves both the larger step and the clamp; a
  // plain step would stop at 96.
  box.SetValue(95, false);
  g_keys[VK_SHIFT] = true;
  SendMessageW(edit, WM_KEYDOWN, VK_UP, 0);
  g_keys[VK_SHIFT] = false;
  EXPECT_EQ(box.intValue, 100);
  EXPECT_EQ(TextOf(edit), u"100");
  g_keys[VK_CONTROL] = true;
  SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 0);
  g_keys[VK_CONTROL] = false;
  EXPECT_EQ(box.intValue, 0);
  // Rewriting the text makes a system edit send EN_CHANGE by itself, so a count of zero also shows
  // that those messages are held back from the dialog.
  EXPECT_EQ(dialog.Count(WM_COMMAND, EN_CHANGE), 0);

  // The wheel at the lower limit changes nothing and tells nothing; up it tells once.
  SendMessageW(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, std::uint16_t(-120)), 0);
  EXPECT_EQ(dialog.Count(WM_COMMAND, EN_CHANGE), 0);
  SendMessageW(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(box.intValue, 1);
  EXPECT_EQ(dialog.Count(WM_COMMAND, EN_CHANGE), 1);
  // Typing tells the dialog, with both values read back first.
  SetWindowTextW(edit, L"33");
  EXPECT_EQ(dialog.Count(WM_COMMAND, EN_CHANGE), 2);
  EXPECT_EQ(box.intValue, 33);
  EXPECT_FLOAT_EQ(box.floatValue, 33.0f);
}

TEST_F(ValueControlsTest, NumberBoxStepsItsBuddiesAndKeepsFloatValuesInRange) {
  cNumberEditBox box;
  // With a step set, the spin button and slider count steps and not units: a position of 10 means
  // 10 * 0.5 = 5.0.
  box.step = 0.5f;
  cNumberFormat format;
  format.decimals = 2;
  // Assigned straight to the field because the box has no window yet; the attach that follows
  // works with it.
  box.format = format;
  HWND edit = MakeEdit(box, cRect(10, 10, 210, 32), kNumberSpin | kNumberSlider);
  box.SetRangeAndValueFloat(1.0f, 99.9f, 1.0f);
  // The lower bound is 1.0 / 0.5 = 2. The upper one is 198 because 99.9 is first cut to the whole
  // 99 and then divided by 0.5; dividing 99.9 itself would give 199.
  EXPECT_EQ(box.GetSpin().minimum, 2);
  EXPECT_EQ(box.GetSpin().maximum, 198);
  EXPECT_EQ(box.GetSlider().positionMin, 2);
  EXPECT_EQ(box.GetSlider().positionMax, 198);

  // A spin value of 10 is 5.0, told to the dialog as EN_CHANGE.
  dialog.records.clear();
  // Both the spin button's value and the message position are 10, as after a real step, so the two
  // sources agree. The message goes to the box, and the handle in lParam says which buddy moved.
  box.GetSpin().value = 10;
  SendMessageW(edit, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), reinterpret_cast<LPARAM>(box.GetSpin().GetHandle()));
  EXPECT_FLOAT_EQ(box.floatValue, 5.0f);
  EXPECT_EQ(TextOf(edit), u"5.00");
  EXPECT_EQ(dialog.Count(WM_COMMAND, EN_CHANGE), 1);
  // 12.3 puts the slider at 25 and the spin button at 25 steps.
  box.SetValueFloat(12.3f, false);
  EXPECT_EQ(box.GetSlider().position, 25);
  EXPECT_EQ(box.GetSpin().value, 25);

  // Set float values stay inside the float range (they were cut to the whole bounds).
  box.SetValueFloat(99.5f, false);
  EXPECT_EQ(TextOf(edit), u"99.50");
  EXPECT_EQ(box.intValue, 99);
  box.SetValueFloat(150.0f, false);
  EXPECT_EQ(TextOf(edit), u"99.90");
  // Both bounds of 0.1 to 0.9 cut to 0 as whole numbers, so a value clamped to whole bounds would
  // show 0.00 here. A step of 0 must also not be divided by.
  box.step = 0;
  box.SetRangeAndValueFloat(0.1f, 0.9f, 0.5f);
  EXPECT_EQ(TextOf(edit), u"0.50");
  EXPECT_EQ(box.intValue, 0);
  box.SetValueFloat(0.01f, false);
  EXPECT_EQ(TextOf(edit), u"0.10");
  // NaN compares false with both bounds, so a plain clamp would let it through. The box must still
  // show a number of its range.
  box.SetValueFloat(std::numeric_limits<float>::quiet_NaN(), false);
  EXPECT_EQ(TextOf(edit), u"0.10");
}

// A panel's refresh shows the values it already shows: the box and its slider are left
// unpainted (a frame relayout refreshes every shown page); a new value paints both.
TEST_F(ValueControlsTest, NumberBoxShowingTheSameValueQuietlyPaintsNothing) {
  cNumberEditBox box;
  HWND edit = MakeEdit(box, cRect(10, 10, 210, 32), kNumberSlider, 50804);
  box.SetRangeAndValue(0, 100, 30);
  HWND slider = box.GetSlider().GetHandle();
  ASSERT_NE(slider, nullptr);
  // UpdateWindow paints just the dialog; the pump handles the paint messages of its children. The
  // two checks after it make sure both windows start with nothing to paint, or the later checks
  // would prove nothing.
  UpdateWindow(dialog.GetHandle());
  TestSkin::PumpMessages();
  ASSERT_FALSE(GetUpdateRect(edit, nullptr, FALSE));
  ASSERT_FALSE(GetUpdateRect(slider, nullptr, FALSE));
  // No messages may be pumped between a set and its checks: a paint would empty the update regions
  // and hide a needless repaint.
  box.SetValue(30, false);
  EXPECT_FALSE(GetUpdateRect(edit, nullptr, FALSE));
  EXPECT_FALSE(GetUpdateRect(slider, nullptr, FALSE));
  EXPECT_EQ(TextOf(edit), u"30");
  box.SetValue(31, false);
  EXPECT_TRUE(GetUpdateRect(edit, nullptr, FALSE));
  EXPECT_TRUE(GetUpdateRect(slider, nullptr, FALSE));
  EXPECT_EQ(TextOf(edit), u"31");
  // Told, the same value still reaches the dialog.
  dialog.records.clear();
  // The shortcut for an equal value covers the painting but not the notification, so a caller that
  // asks for EN_CHANGE gets it even when nothing moved.
  box.SetValue(31, true);
  EXPECT_EQ(dialog.Count(WM_COMMAND, EN_CHANGE, 50804), 1);
}

namespace {

// What a box lacks to show its text, from the system's answers alone: the edit's text
// in the font it reports (the skin's without one), against its formatting rectangle.
std::int32_t LackedBySystem(HWND edit) {
  wchar_t text[256] = {};
  const int length = GetWindowTextW(edit, text, 256);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
  if (font == nullptr) font = Skin::GetCurrentSkin()->GetFont(Skin::FontNormal);
  HDC dc = GetDC(edit);
  // The old font is selected back before the device context is released, so the context does not
  // go back holding a font the test may delete.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SIZE size{};
  GetTextExtentPoint32W(dc, text, length, &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(edit, dc);
  RECT room{};
  // The formatting rectangle is the client area less the edit's margins, so it is the width the
  // text really has.
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
  return std::max<std::int32_t>(0, size.cx - (room.right - room.left));
}

void SelectAll(HWND edit) { SendMessageW(edit, EM_SETSEL, 0, -1); }

// Sends WM_CHAR alone, with no key-down before it, so this exercises character input and not the
// arrow or delete keys.
void Type(HWND edit, const wchar_t* keys) {
  for (; *keys; ++keys) SendMessageW(edit, WM_CHAR, *keys, 1);
}

// The clipboard is shared by the whole desktop, so opening it fails while another window holds it.
// It must be emptied by the opener before data is set, which also makes that window the owner.
bool PutOnClipboard(HWND owner, const wchar_t* text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  const std::size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory) {
    std::memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    // Once the call succeeds the memory belongs to the system and must not be freed here; it stays
    // ours just when the call fails.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
  }
  CloseClipboard();
  return memory != nullptr;
}

// The box's own asks for its text and font, as the system delivers them.
HWND g_asked = nullptr;
int g_asks = 0;
// This hook runs for messages sent to windows of the thread, before the window procedure gets
// them. It counts the requests made to one edit and passes everything on, so the control behaves
// as it would without the hook.
LRESULT CALLBACK CountAsks(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->hwnd == g_asked &&
      (sent->message == WM_GETTEXT || sent->message == WM_GETTEXTLENGTH || sent->message == WM_GETFONT))
    ++g_asks;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// A layout measures the box without asking the edit its text and font: the box keeps
// them. However they change, the box's measure stays the one the system's answers give.
// Each change is made after a measure, and moves the system's answer.
TEST_F(ValueControlsTest, NumberBoxMeasuresWhatTheSystemShowsHoweverItsTextOrFontChanged) {
  // The two fonts differ in both height and weight, so changing from one to the other moves the
  // measured width of the same text.
  HFONT small = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  HFONT large = CreateFontW(-26, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  ASSERT_TRUE(small && large);
  const std::wstring nines(14, L'9');
  bool answered = false;
  // The dialog sets the box once in answer to its EN_CHANGE.
  auto setInAnswer = [&](HWND edit) {
    answered = false;
    dialog.answer = [&, edit](std::uint32_t, std::uint32_t code) {
      if (code != EN_CHANGE || answered) return;
      answered = true;
      SetWindowTextW(edit, nines.c_str());
    };
  };
  // prepare runs before the first measure and change after it, so a width kept by the box is
  // already there and has to be renewed by the change.
  struct cCase {
    const char* name;
    std::function<void(cNumberEditBox&, HWND)> prepare, change;
  };
  const auto none = [](cNumberEditBox&, HWND) {};
  const cCase cases[] = {
      {"set quietly", none, [](cNumberEditBox& box, HWND) { box.SetValue(12, false); }},
      {"set and told", none, [](cNumberEditBox& box, HWND) { box.SetValue(123456, true); }},
      {"set from outside", none, [](cNumberEditBox&, HWND edit) { SetWindowTextW(edit, L"88"); }},
      {"set from outside, ANSI", none, [](cNumberEditBox&, HWND edit) { SetWindowTextA(edit, "3"); }},
      {"typed over", none,
       [](cNumberEditBox&, HWND edit) {
         SelectAll(edit);
         Type(edit, L"77");
       }},
      {"stepped by the arrow key", none,
       [](cNumberEditBox& box, HWND edit) {
         // 99999 is measured before the key, so the step to 100000 alone must renew the kept
         // width; the sixth digit makes the answer move.
         box.SetValue(99999, false);
         box.MissingWidth();
         SendMessageW(edit, WM_KEYDOWN, VK_UP, 0);
       }},
      {"deleted by the key", none,
       [](cNumberEditBox&, HWND edit) {
         // Everything is deleted, so the text is empty and the missing width falls to 0.
         SelectAll(edit);
         SendMessageW(edit, WM_KEYDOWN, VK_DELETE, 0);
       }},
      {"selection replaced", none,
       [](cNumberEditBox&, HWND edit) {
         SelectAll(edit);
         SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"5"));
       }},
      {"cut", none,
       [](cNumberEditBox&, HWND edit) {
         SelectAll(edit);
         SendMessageW(edit, WM_CUT, 0, 0);
       }},
      {"pasted", none,
       [this](cNumberEditBox&, HWND edit) {
         // In a lambda a failed ASSERT leaves just the lambda. The case then goes on with
         // unchanged text, and the check for a moved width reports it too.
         ASSERT_TRUE(PutOnClipboard(dialog.GetHandle(), L"4"));
         SelectAll(edit);
         SendMessageW(edit, WM_PASTE, 0, 0);
       }},
      {"undone",
       [](cNumberEditBox&, HWND edit) {
         // Typing over the selection gives the edit a change it can undo. The undo then brings the
         // long number back without any call that hands the box a text.
         SelectAll(edit);
         Type(edit, L"1");
       },
       [](cNumberEditBox&, HWND edit) { SendMessageW(edit, EM_UNDO, 0, 0); }},
      {"set by the dialog in answer to typing", [&](cNumberEditBox&, HWND edit) { setInAnswer(edit); },
       [](cNumberEditBox&, HWND edit) {
         // The typed 3 makes the dialog put fourteen nines into the edit while the box is still
         // handling the change. The width must be that of the nines, the last text, and not that
         // of the text which started it.
         SelectAll(edit);
         Type(edit, L"3");
       }},
      {"set by the dialog in answer to a set", [&](cNumberEditBox&, HWND edit) { setInAnswer(edit); },
       [](cNumberEditBox&, HWND edit) { SetWindowTextW(edit, L"2"); }},
      {"set with a line break", none,
       [](cNumberEditBox&, HWND edit) { SetWindowTextW(edit, L"1\r\n23456789012345678"); }},
      {"set in a case the style changes",
       [](cNumberEditBox&, HWND edit) {
         // With this style the edit turns the text it is given into capitals, so a box that
         // measured the string passed in would get the width of lower-case letters.
         SetWindowLongW(edit, GWL_STYLE, GetWindowLongW(edit, GWL_STYLE) | ES_UPPERCASE);
       },
       [](cNumberEditBox&, HWND edit) { SetWindowTextW(edit, L"wwwwwwwwwwww"); }},
      {"a font set from outside", none,
       [&](cNumberEditBox&, HWND edit) { SendMessageW(edit, WM_SETFONT, WPARAM(large), TRUE); }},
      {"a font set by the box's own call", none, [&](cNumberEditBox& box, HWND) { box.SetFont(large, true); }},
  };
  int id = 50900;
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    cNumberEditBox box;
    // The box is only 40 pixels wide, so the ten-digit number set below does not fit and the
    // missing width starts above 0. Each case gets its own control id.
    HWND edit = MakeEdit(box, cRect(10, 10, 50, 32), 0, ++id);
    SendMessageW(edit, WM_SETFONT, WPARAM(small), FALSE);
    box.SetValue(1234567890, false);
    c.prepare(box, edit);
    const std::int32_t before = LackedBySystem(edit);
    // Fatal, because the case means something only if the box and the system agree before the
    // change. This call also makes the box keep its measure.
    ASSERT_EQ(box.MissingWidth(), before);
    c.change(box, edit);
    const std::int32_t after = LackedBySystem(edit);
    // Guards against a case that passes without testing anything: two texts that both fit would
    // lack 0 each, and a stale width would look right.
    EXPECT_NE(after, before) << "the change moves nothing";
    EXPECT_EQ(box.MissingWidth(), after);
    // A box laid out at its width again: the same answer.
    EXPECT_EQ(box.MissingWidth(RectInParent(edit).Width()), after);
    // The answer holds references to locals of this test and the handle of an edit about to be
    // destroyed, so it is removed before the box goes.
    dialog.answer = nullptr;
    box.Destroy();
  }

  // An edit given a text before the box took it over.
  HWND made = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"123456789012", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10,
                              10, 40, 22, dialog.GetHandle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  cNumberEditBox taken;
  ASSERT_TRUE(taken.Subclass(made, 0));
  EXPECT_GT(LackedBySystem(made), 0);
  EXPECT_EQ(taken.MissingWidth(), LackedBySystem(made));
  taken.Destroy();
  DeleteObject(small);
  DeleteObject(large);
}

// With nothing changed, measuring again and showing the value it shows ask the edit
// nothing; a value the box sets itself is known without asking either.
TEST_F(ValueControlsTest, NumberBoxMeasuresAgainWithoutAskingItsTextOrFont) {
  cNumberEditBox box;
  HWND edit = MakeEdit(box, cRect(10, 10, 50, 32), kNumberSpin);
  box.SetValue(100, false);
  // The first measure may ask the edit. It is made before the hook is set so that it is not
  // counted.
  box.MissingWidth();
  g_asked = edit;
  g_asks = 0;
  // The hook is limited to this thread and its procedure lies in this process, so no module handle
  // is needed.
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountAsks, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  const std::int32_t first = box.MissingWidth();
  box.SetValue(100, false);
  EXPECT_EQ(box.MissingWidth(), first);
  EXPECT_EQ(g_asks, 0) << "nothing changed";
  // 99999 is wider than 100, so the kept width cannot simply be reused; the box has to work from
  // the text it has just set.
  box.SetValue(99999, false);
  const std::int32_t wider = box.MissingWidth();
  EXPECT_EQ(g_asks, 0) << "a value the box set";
  // Removed before LackedBySystem and TextOf run, since both ask the edit for its text themselves.
  UnhookWindowsHookEx(hook);
  g_asked = nullptr;
  EXPECT_EQ(wider, LackedBySystem(edit));
  EXPECT_EQ(TextOf(edit), u"99999");
}

TEST_F(ValueControlsTest, NumberBoxAttachPlacesSpinAndSlider) {
  const int cx = GetSystemMetrics(SM_CXVSCROLL);
  cNumberEditBox box;
  HWND edit = MakeEdit(box, cRect(10, 10, 210, 32), kNumberSpin | kNumberSlider);
  // The 200 pixels are shared out from the right: the slider takes 118, a gap of 2 follows, and
  // the remaining 80 hold the box and, at their right end, a spin button as wide as a scroll bar.
  EXPECT_EQ(RectInParent(edit), cRect(10, 10, 90 - cx, 32));
  ASSERT_NE(box.GetSpin().GetHandle(), nullptr);
  ASSERT_NE(box.GetSlider().GetHandle(), nullptr);
  EXPECT_EQ(RectInParent(box.GetSpin().GetHandle()), cRect(90 - cx, 10, 90, 32));
  EXPECT_EQ(RectInParent(box.GetSlider().GetHandle()), cRect(92, 10, 210, 32));
  EXPECT_EQ(GetParent(box.GetSpin().GetHandle()), dialog.GetHandle());
  // These two links are the way back from the buddies to the box: the spin button reaches it
  // through buddy, the slider through owner.
  EXPECT_EQ(box.GetSpin().buddy, &box);
  EXPECT_EQ(box.GetSlider().owner, &box);
  EXPECT_TRUE(box.GetSlider().hasResetButton);
  EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_RIGHT);
  // The spin button follows the box in Z order, so the box draws its frame for it.
  EXPECT_EQ(GetWindow(edit, GW_HWNDNEXT), box.GetSpin().GetHandle());
  // Moving the box moves its buddies.
  SetWindowPos(edit, nullptr, 20, 50, 60, 22, SWP_NOZORDER);
  EXPECT_EQ(RectInParent(box.GetSpin().GetHandle()), cRect(80, 50, 80 + cx, 72));
  EXPECT_EQ(RectInParent(box.GetSlider().GetHandle()).left, 82 + cx);

  cNumberEditBox narrow;
  // Without a spin button the box keeps its whole share: of 120 pixels it gets the first 50.
  HWND small = MakeEdit(narrow, cRect(10, 100, 130, 122), kNumberSlider, 50803);
  EXPECT_EQ(RectInParent(small), cRect(10, 100, 60, 122));
  EXPECT_EQ(narrow.GetSpin().GetHandle(), nullptr);

  // The slider drives the box through its slot 42, and the dialog sees EN_CHANGE.
  narrow.SetRangeAndValue(0, 100, 0);
  dialog.records.clear();
  HWND slider = narrow.GetSlider().GetHandle();
  RECT client{};
  GetClientRect(slider, &client);
  SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, At(client.right / 4, 5));
  SendMessageW(slider, WM_LBUTTONUP, 0, At(client.right / 4, 5));
  EXPECT_GT(narrow.intValue, 0);
  EXPECT_EQ(narrow.intValue, narrow.GetSlider().value);
  EXPECT_GE(dialog.Count(WM_COMMAND, EN_CHANGE), 1);
  // While the mouse is down the slider tells its owner, the box, which passes the change on as
  // EN_CHANGE. Just the release goes to the parent as a scroll, hence none of one code and one of
  // the other.
  EXPECT_EQ(dialog.Count(WM_HSCROLL, SB_THUMBTRACK), 0);
  EXPECT_EQ(dialog.Count(WM_HSCROLL, SB_THUMBPOSITION), 1);
}

TEST_F(ValueControlsTest, CreateChildControlMakesAndAttachesOrFailsCleanly) {
  cNumberEditBox box;
  ASSERT_TRUE(box.CreateChildControl(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, kNumberSpin,
                                     cRect(10, 200, 110, 222), &dialog, 50804));
  EXPECT_EQ(GetDlgCtrlID(box.GetHandle()), 50804);
  EXPECT_EQ(cWindow::FromHandle(box.GetHandle()), &box);
  EXPECT_NE(box.GetSpin().GetHandle(), nullptr);
  EXPECT_EQ(box.GetSkin(), &skin);
  cNumberEditBox loose;
  // The path with neither parent nor attach flags: a popup that is a window of its own. Destroying
  // the dialog would not take it along, so the test destroys it itself.
  ASSERT_TRUE(loose.CreateChildControl(0, u"", WS_POPUP, 0, cRect(0, 0, 50, 20), nullptr, 0));
  EXPECT_EQ(GetParent(loose.GetHandle()), nullptr);
  loose.Destroy();
  // Its class name is not registered, so the system refuses to create the window. The call has to
  // report that and leave the handle null.
  class cNoClass : public cWindow {
   public:
    const char16_t* GetClassName() const override { return u"NoSuchClass50800"; }
  } missing;
  EXPECT_FALSE(missing.CreateChildControl(0, u"", WS_CHILD, 0, cRect(0, 0, 5, 5), &dialog, 1));
  EXPECT_EQ(missing.GetHandle(), nullptr);
}

// --- spin button ---

bool FakeRepeat(int which, std::int32_t* value) {
  *value = which == 0 ? 1 : 31;
  return true;
}

TEST_F(ValueControlsTest, SpinButtonStepsAndNotifiesAtLimits) {
  cSpinButton spin;
  ASSERT_TRUE(spin.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(300, 10, 317, 31), dialog.GetHandle(), 0, nullptr));
  spin.minimum = 0;
  spin.maximum = 100;
  spin.value = 100;
  RECT client{};
  GetClientRect(spin.GetHandle(), &client);
  const int middle = client.bottom / 2;
  // The middle row belongs to the upper half. With a client height of 21 the middle is 10: row 10
  // steps up and row 11 steps down.
  EXPECT_EQ(spin.HalfAt({2, middle}), 0);
  EXPECT_EQ(spin.HalfAt({2, middle + 1}), 1);

  // A click on the upper half at the limit still tells the value.
  dialog.records.clear();
  SendMessageW(spin.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(2, 1));
  SendMessageW(spin.GetHandle(), WM_LBUTTONUP, 0, At(2, 1));
  // A press and release together make exactly one notification, even though the value stays at
  // 100.
  ASSERT_EQ(dialog.records.size(), 1u);
  EXPECT_EQ(dialog.records[0].message, UINT(WM_VSCROLL));
  EXPECT_EQ(dialog.records[0].code, std::uint32_t(SB_THUMBPOSITION));
  EXPECT_EQ(dialog.records[0].position, 100u);
  EXPECT_EQ(dialog.records[0].sender, &spin);
  // The Up key at the limit sends nothing; Down steps; Shift+Up from 95 ends at 100.
  dialog.records.clear();
  SendMessageW(spin.GetHandle(), WM_KEYDOWN, VK_UP, 0);
  EXPECT_TRUE(dialog.records.empty());
  spin.value = 95;
  g_keys[VK_SHIFT] = true;
  SendMessageW(spin.GetHandle(), WM_KEYDOWN, VK_UP, 0);
  g_keys[VK_SHIFT] = false;
  EXPECT_EQ(spin.value, 100);
  g_keys[VK_CONTROL] = true;
  SendMessageW(spin.GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  g_keys[VK_CONTROL] = false;
  EXPECT_EQ(spin.value, 0);
  // One for the Shift step and one for the Ctrl jump; setting the value field directly tells
  // nobody.
  EXPECT_EQ(dialog.Count(WM_VSCROLL, SB_THUMBPOSITION), 2);
  // The wheel at a limit still tells.
  dialog.records.clear();
  SendMessageW(spin.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, std::uint16_t(-120)), 0);
  EXPECT_EQ(dialog.Count(WM_VSCROLL, SB_THUMBPOSITION), 1);
  EXPECT_EQ(spin.value, 0);
  SendMessageW(spin.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(spin.value, 1);
  spin.Destroy();
}

TEST_F(ValueControlsTest, SpinButtonRepeatsAtTheKeyboardRates) {
  // The fake answers 1 for the delay setting and 31 for the speed. The checks below show what they
  // become: 500 ms before the first repeat and 30 ms between repeats.
  SetKeyboardRepeatReader(FakeRepeat);
  cSpinButton spin;
  ASSERT_TRUE(spin.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(300, 10, 317, 31), dialog.GetHandle(), 0, nullptr));
  spin.value = 50;
  RECT client{};
  GetClientRect(spin.GetHandle(), &client);
  const int low = client.bottom - 2;
  SendMessageW(spin.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(2, low));
  EXPECT_EQ(spin.value, 49);  // the first step at the press
  EXPECT_EQ(spin.GetFirstDelay(), 500u);
  EXPECT_TRUE(spin.FirstDelayRunning());
  // The button must hold the capture, or it would not hear of moves and of a release outside its
  // window and could go on stepping.
  ASSERT_EQ(GetCapture(), spin.GetHandle());
  // The timer handler is called directly, so the test waits for no real time and each step is
  // exact. This first tick steps once and hands over from the delay timer to the repeat timer.
  spin.OnTimer(cSpinButton::kFirstDelayTimer, 0);
  EXPECT_EQ(spin.value, 48);
  EXPECT_FALSE(spin.FirstDelayRunning());
  EXPECT_TRUE(spin.RepeatRunning());
  EXPECT_EQ(spin.GetRepeatDelay(), 30u);
  spin.OnTimer(cSpinButton::kRepeatTimer, 0);
  EXPECT_EQ(spin.value, 47);
  // Onto the other half: stepping pauses; back: it resumes at once at the fast rate.
  SendMessageW(spin.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(2, 1));
  EXPECT_FALSE(spin.RepeatRunning());
  SendMessageW(spin.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(2, low));
  EXPECT_TRUE(spin.RepeatRunning());
  SendMessageW(spin.GetHandle(), WM_LBUTTONUP, 0, At(2, low));
  EXPECT_FALSE(spin.RepeatRunning());
  EXPECT_EQ(spin.GetPressedHalf(), -1);
  // A timer message already in the queue can still arrive after its timer is stopped, so the
  // handler must check that a half is pressed before it steps.
  spin.OnTimer(cSpinButton::kRepeatTimer, 0);  // no half pressed: nothing
  EXPECT_EQ(spin.value, 47);
  // An unreadable setting: the shortest delay and the fastest speed.
  SetKeyboardRepeatReader([](int, std::int32_t*) { return false; });
  SendMessageW(spin.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(2, 1));
  EXPECT_EQ(spin.GetFirstDelay(), 250u);
  spin.OnTimer(cSpinButton::kFirstDelayTimer, 0);
  EXPECT_EQ(spin.GetRepeatDelay(), 30u);
  SendMessageW(spin.GetHandle(), WM_LBUTTONUP, 0, At(2, 1));
  spin.Destroy();
}

// --- slider and progress bar ---

TEST_F(ValueControlsTest, SliderTrackPressTellsTheParent) {
  cSlider slider;
  ASSERT_TRUE(slider.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(10, 100, 111, 120), dialog.GetHandle(), 0, nullptr));
  dialog.records.clear();
  // The press alone moves the thumb and tells once, with no move needed. The release then tells
  // the same position as the final one.
  SendMessageW(slider.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(50, 10));
  EXPECT_EQ(slider.position, 49);
  ASSERT_EQ(dialog.records.size(), 1u);
  EXPECT_EQ(dialog.records[0].message, UINT(WM_HSCROLL));
  EXPECT_EQ(dialog.records[0].code, std::uint32_t(SB_THUMBTRACK));
  EXPECT_EQ(dialog.records[0].position, 49u);
  SendMessageW(slider.GetHandle(), WM_LBUTTONUP, 0, At(50, 10));
  EXPECT_EQ(dialog.Count(WM_HSCROLL, SB_THUMBPOSITION), 1);
  EXPECT_EQ(dialog.records.back().position, 49u);
  slider.Destroy();
}

TEST_F(ValueControlsTest, SliderSquareLawResetButtonAndOwner) {
  cSlider slider;
  slider.squareLaw = true;
  ASSERT_TRUE(slider.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(10, 100, 110, 120), dialog.GetHandle(), 0, nullptr));
  slider.SetByteRange();
  // Positions run from 0 to 100, values to 255, and the value grows with the square of the
  // position. Position 50 gives 0.25 * 255 = 63.75, cut to 63; value 64 gives 100 * sqrt(64 /
  // 255), about 50. So 64 does not survive a round trip.
  EXPECT_EQ(slider.positionMax, 100);
  EXPECT_EQ(slider.ValueToPosition(64), 50);
  EXPECT_EQ(slider.PositionToValue(50), 63);
  slider.SetValue(64);
  EXPECT_EQ(slider.position, 50);
  slider.Destroy();

  cSlider reset;
  reset.hasResetButton = true;
  ASSERT_TRUE(reset.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(10, 130, 130, 150), dialog.GetHandle(), 0, nullptr));
  reset.SetByteRange();
  reset.SetValue(10);
  dialog.records.clear();
  // Pressed and released beside the button: nothing.
  SendMessageW(reset.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(110, 10));
  SendMessageW(reset.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(40, 10));
  SendMessageW(reset.GetHandle(), WM_LBUTTONUP, 0, At(40, 10));
  EXPECT_EQ(reset.value, 10);
  EXPECT_TRUE(dialog.records.empty());
  // Released on it: the reset value, SB_THUMBTRACK and SB_THUMBPOSITION.
  SendMessageW(reset.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(110, 10));
  SendMessageW(reset.GetHandle(), WM_LBUTTONUP, 0, At(110, 10));
  EXPECT_EQ(reset.value, 255);
  EXPECT_EQ(reset.position, 255);
  EXPECT_EQ(dialog.Count(WM_HSCROLL, SB_THUMBTRACK), 1);
  EXPECT_EQ(dialog.Count(WM_HSCROLL, SB_THUMBPOSITION), 1);

  // With an owner the drag goes to its slot 42 only; the release still to the parent.
  class cOwner : public cWindow {
   public:
    void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow*) override { codes.push_back(code); }
    std::vector<std::uint32_t> codes;
  } owner;
  reset.owner = &owner;
  dialog.records.clear();
  const cSliderGeometry g = reset.GetGeometry();
  // The drag starts in the middle of the thumb, which the reset left at the maximum of 255, so 30
  // pixels to the left must lower the position.
  const int thumbX = (g.thumb.left + g.thumb.right) / 2;
  SendMessageW(reset.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(thumbX, 10));
  SendMessageW(reset.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(thumbX - 30, 10));
  SendMessageW(reset.GetHandle(), WM_LBUTTONUP, 0, At(thumbX - 30, 10));
  EXPECT_LT(reset.position, 255);
  EXPECT_EQ(dialog.Count(WM_HSCROLL, SB_THUMBTRACK), 0);
  EXPECT_EQ(dialog.Count(WM_HSCROLL, SB_THUMBPOSITION), 1);
  // One code for the press and one for the move. The release is missing here because it went to
  // the dialog.
  EXPECT_EQ(owner.codes, (std::vector<std::uint32_t>{SB_THUMBTRACK, SB_THUMBTRACK}));
  // The owner is declared after the slider and so destroyed before it; the link is cleared to keep
  // the slider from pointing at a dead object.
  reset.owner = nullptr;
  reset.Destroy();
}

TEST_F(ValueControlsTest, ProgressHidesItselfAtTheEnds) {
  cProgressCtrl progress;
  progress.autoHide = true;
  ASSERT_TRUE(progress.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(10, 160, 210, 175), dialog.GetHandle(), 0, nullptr));
  // Writing the field changes no visibility. SetPos returns the position before the call, so the 5
  // comes back from the next line.
  progress.position = 5;
  EXPECT_EQ(progress.SetPos(0), 5);
  EXPECT_FALSE(IsWindowVisible(progress.GetHandle()));
  EXPECT_EQ(progress.SetPos(1), 0);
  EXPECT_TRUE(IsWindowVisible(progress.GetHandle()));
  EXPECT_EQ(progress.SetPos(100), 1);
  EXPECT_FALSE(IsWindowVisible(progress.GetHandle()));
  // Only the exact ends hide the bar and positions between them show it. -4 is neither, so the bar
  // stays hidden as the 100 before it left it.
  EXPECT_EQ(progress.SetPos(-4), 100);  // below the range: stored, visibility kept
  EXPECT_FALSE(IsWindowVisible(progress.GetHandle()));
  EXPECT_EQ(progress.position, -4);
  progress.Destroy();
}

// --- combo box ---

cRect g_fakeWork;
// Gives the same rectangle for any box, so placement does not depend on the monitor the test runs
// on. A test sets the rectangle before it asks for a placement.
bool FakeWorkArea(const cRect&, cRect* work) {
  *work = g_fakeWork;
  return true;
}

TEST_F(ValueControlsTest, ComboPlacesItsListAgainstTheWorkArea) {
  SetWorkAreaSource(FakeWorkArea);
  cComboBox combo;
  ASSERT_TRUE(
      combo.Create(0, u"", WS_CHILD | WS_VISIBLE | 3, cRect(10, 10, 160, 32), dialog.GetHandle(), 50810, nullptr));
  const cRect box(100, 300, 250, 322);
  EXPECT_EQ(combo.PlaceDropDown(box), box);  // no items
  for (int i = 0; i < 12; ++i) combo.AddItem(u"Item");
  combo.dropHeight = 60;
  g_fakeWork = cRect(0, 0, 800, 600);
  // Below is tried first: 322 + 60 = 382 fits in 600.
  EXPECT_EQ(combo.PlaceDropDown(box), cRect(100, 322, 250, 382));
  g_fakeWork = cRect(0, 0, 800, 370);
  // With the bottom at 370 the 382 no longer fits, so the list goes above and ends at the box's
  // top: 300 - 60 = 240.
  EXPECT_EQ(combo.PlaceDropDown(box), cRect(100, 240, 250, 300));
  g_fakeWork = cRect(0, 0, 800, 100);  // neither below nor above: below, cut at the bottom
  // Below would need 62 + 60 = 122 and above 40 - 60 = -20, both outside. The list stays below and
  // is cut at 100, leaving 38 pixels.
  EXPECT_EQ(combo.PlaceDropDown(cRect(100, 40, 250, 62)), cRect(100, 62, 250, 100));
  combo.dropWidth = 300;
  g_fakeWork = cRect(0, 0, 800, 600);
  // A drop width larger than the box's 150 counts, measured from the box's left edge: 100 + 300 =
  // 400.
  EXPECT_EQ(combo.PlaceDropDown(box), cRect(100, 322, 400, 382));
  combo.Destroy();
}

TEST_F(ValueControlsTest, ComboChoosesFromItsLiftedList) {
  cComboBox combo;
  ASSERT_TRUE(
      combo.Create(0, u"", WS_CHILD | WS_VISIBLE | 3, cRect(10, 10, 160, 32), dialog.GetHandle(), 50811, nullptr));
  EXPECT_FALSE(combo.HasEditPart());
  // No items: a click captures and highlights but opens nothing; the wheel does nothing.
  SendMessageW(combo.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  EXPECT_TRUE(combo.highlighted);
  EXPECT_FALSE(combo.DropDownShown());
  SendMessageW(combo.GetHandle(), WM_LBUTTONUP, 0, At(5, 5));
  // Hovered, the box is highlighted; the mouse leaving clears it.
  SendMessageW(combo.GetHandle(), WM_MOUSEMOVE, 0, At(140, 10));
  EXPECT_TRUE(combo.highlighted);
  SendMessageW(combo.GetHandle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(combo.highlighted);
  dialog.records.clear();
  SendMessageW(combo.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, std::uint16_t(-120)), 0);
  EXPECT_TRUE(dialog.records.empty());

  for (const char16_t* text : {u"Multiply", u"Normal", u"Overlay", u"Screen"}) combo.AddItem(text);
  combo.SetCurSel(1);
  EXPECT_EQ(TextOf(combo.GetHandle()), u"Normal");
  combo.SetText(u"Other");
  EXPECT_TRUE(dialog.records.empty());  // SetCurSel and SetText tell nobody

  // Open: the list's parent is the desktop; a move and a release on item 2 choose it once.
  SendMessageW(combo.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  ASSERT_TRUE(combo.DropDownShown());
  HWND list = combo.GetList().GetHandle();
  // The list is lifted out of the box while open, because a child window would be clipped to the
  // box. Once it closes, the same window becomes the box's child again, which is checked with this
  // handle below.
  EXPECT_EQ(GetAncestor(list, GA_PARENT), GetDesktopWindow());
  cListBox::cItemRects rects;
  // The item's cell is in the list's client coordinates, and so are the mouse messages, which go
  // to the list and not to the box.
  ASSERT_TRUE(combo.GetList().GetItemRect(2, rects));
  const int x = (rects.cell.left + rects.cell.right) / 2, y = (rects.cell.top + rects.cell.bottom) / 2;
  SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, At(x, y));
  SendMessageW(list, WM_LBUTTONUP, 0, At(x, y));
  EXPECT_EQ(dialog.Count(WM_COMMAND, 0, 50811), 1);
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(TextOf(combo.GetHandle()), u"Overlay");
  EXPECT_FALSE(combo.DropDownShown());
  EXPECT_EQ(GetAncestor(list, GA_PARENT), combo.GetHandle());

  // Keys move the selection while closed, one code 0 each.
  dialog.records.clear();
  SendMessageW(combo.GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(combo.GetCurSel(), 3);
  EXPECT_EQ(dialog.Count(WM_COMMAND, 0, 50811), 1);
  // The wheel at the last item changes nothing; towards the user at the first it moves.
  dialog.records.clear();
  SendMessageW(combo.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, std::uint16_t(-120)), 0);
  EXPECT_TRUE(dialog.records.empty());
  SendMessageW(combo.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(dialog.Count(WM_COMMAND, 0, 50811), 1);

  // A typed character picks by type-ahead, told once.
  dialog.records.clear();
  // The selection is on "Overlay", so S moves on to "Screen", the one item that starts with it.
  SendMessageW(combo.GetHandle(), WM_CHAR, 'S', 0);
  EXPECT_EQ(combo.GetCurSel(), 3);
  EXPECT_EQ(TextOf(combo.GetHandle()), u"Screen");
  EXPECT_EQ(dialog.Count(WM_COMMAND, 0, 50811), 1);

  // A press in another window closes the open list and is swallowed.
  SendMessageW(combo.GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
  ASSERT_TRUE(combo.DropDownShown());
  MSG press{};
  press.hwnd = dialog.GetHandle();
  press.message = WM_LBUTTONDOWN;
  // The message is built by hand and offered as a message loop would do it. True means it was used
  // up and must not be dispatched, so the press that closes the list does not also act on the
  // window under it.
  EXPECT_TRUE(combo.PreTranslateMessage(&press));
  EXPECT_FALSE(combo.DropDownShown());
  EXPECT_FALSE(combo.PreTranslateMessage(&press));  // closed: left alone
  combo.Destroy();
}

TEST_F(ValueControlsTest, OwnerDrawnComboWithoutItsOwnDrawingShowsItsItems) {
  cComboBox combo;
  ASSERT_TRUE(combo.Create(0, u"", WS_CHILD | WS_VISIBLE | 0x213, cRect(10, 10, 160, 32), dialog.GetHandle(), 50816,
                           nullptr));
  for (const char16_t* text : {u"WWWWWWWW", u"MMMMMMMM"}) combo.AddItem(text);
  combo.SetCurSel(0);
  SendMessageW(combo.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageW(combo.GetHandle(), WM_LBUTTONUP, 0, At(5, 5));
  ASSERT_TRUE(combo.DropDownShown());
  HWND list = combo.GetList().GetHandle();
  // Paints the list now and not at the next paint message, so the pixels read below are there.
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  cListBox::cItemRects rects;
  // Row 1 is used because row 0 is the current item and may be drawn as selected.
  ASSERT_TRUE(combo.GetList().GetItemRect(1, rects));
  // The second row holds its text: some pixel differs from the row's background.
  HDC dc = GetDC(list);
  // The background is taken from the cell's top right pixel, which the short text does not reach.
  // More than 20 pixels must differ, so a few stray ones do not pass for text.
  const COLORREF background = GetPixel(dc, rects.cell.right - 1, rects.cell.top);
  int inked = 0;
  for (int y = rects.cell.top; y < rects.cell.bottom; ++y)
    for (int x = rects.cell.left; x < rects.cell.right; ++x) inked += GetPixel(dc, x, y) != background;
  ReleaseDC(list, dc);
  EXPECT_GT(inked, 20);
  combo.HideDropDown();
  combo.Destroy();
}

TEST_F(ValueControlsTest, ComboEditPartTypesAheadAndCompletes) {
  cComboBox combo;
  ASSERT_TRUE(
      combo.Create(0, u"", WS_CHILD | WS_VISIBLE | 2, cRect(10, 10, 160, 32), dialog.GetHandle(), 50812, nullptr));
  ASSERT_TRUE(combo.HasEditPart());
  for (const char16_t* text : {u"Multiply", u"Normal", u"Overlay"}) combo.AddItem(text);
  HWND edit = combo.GetEdit().GetHandle();
  dialog.records.clear();
  combo.SetCurSel(0);
  EXPECT_EQ(TextOf(edit), u"Multiply");
  EXPECT_TRUE(dialog.records.empty());
  // Typing: code 1 per change, and the type-ahead match becomes current.
  SetWindowTextW(edit, L"Nor");
  EXPECT_EQ(dialog.Count(WM_COMMAND, 1, 50812), 1);
  EXPECT_EQ(combo.GetCurSel(), 1);
  // Down after "Nor" first restores "Normal", telling code 0.
  dialog.records.clear();
  // The text is not yet that of the current item, so the key completes it and the index stays 1.
  // It counts as a choice, code 0, and not as typing, code 1.
  SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(TextOf(edit), u"Normal");
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_EQ(dialog.Count(WM_COMMAND, 0, 50812), 1);
  EXPECT_EQ(dialog.Count(WM_COMMAND, 1, 50812), 0);
  // With the whole text, Down moves on.
  SendMessageW(edit, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(TextOf(edit), u"Overlay");
  combo.Destroy();
}

TEST_F(ValueControlsTest, ComboTakesOverADialogComboBox) {
  HWND system =
      CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 200, 150, 200, dialog.GetHandle(),
                      reinterpret_cast<HMENU>(std::uintptr_t(50813)), GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(system, nullptr);
  cComboBox combo;
  ASSERT_TRUE(combo.Subclass(system, 0));
  EXPECT_TRUE(combo.IsSystemCombo());
  ASSERT_TRUE(combo.HasEditPart());
  EXPECT_EQ(GetParent(combo.GetEdit().GetHandle()), system);
  combo.AddItem(u"Alpha");
  combo.AddItem(u"Beta");
  combo.SetCurSel(1);
  EXPECT_EQ(TextOf(system), u"Beta");  // WM_GETTEXT goes to the edit part
  dialog.records.clear();
  // A combo box's own edit tells typed changes only.
  SendMessageW(combo.GetEdit().GetHandle(), EM_SETSEL, 0, -1);
  SendMessageW(combo.GetEdit().GetHandle(), WM_CHAR, 'A', 0);
  SendMessageW(combo.GetEdit().GetHandle(), WM_CHAR, 'l', 0);
  EXPECT_EQ(TextOf(system), u"Al");
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(dialog.Count(WM_COMMAND, 1, 50813), 2);
  combo.Destroy();
}

TEST_F(ValueControlsTest, NumberComboBoxShowsItsValueAndSlider) {
  cNumberComboBox combo;
  ASSERT_TRUE(combo.CreateChildControl(0, u"", WS_CHILD | WS_VISIBLE | 2, kNumberSlider | kNumberSpin,
                                       cRect(10, 10, 210, 32), &dialog, 50814));
  const int cx = GetSystemMetrics(SM_CXVSCROLL);
  // The same layout as for the number edit box: 80 of the 200 pixels for the box and spin button,
  // the rest for the slider.
  EXPECT_EQ(RectInParent(combo.GetHandle()), cRect(10, 10, 90 - cx, 32));
  ASSERT_NE(combo.GetSlider().GetHandle(), nullptr);
  EXPECT_EQ(combo.GetSpin().buddy, &combo);
  dialog.records.clear();
  combo.SetIntegerFormat();
  EXPECT_EQ(TextOf(combo.GetEdit().GetHandle()), u"20");
  EXPECT_EQ(combo.GetSlider().value, 20);
  combo.SetFloatValue(12.25f);
  // One decimal is shown, with the half going to the even digit as in the number edit box. The
  // slider holds whole values, so it gets 12.
  EXPECT_EQ(TextOf(combo.GetEdit().GetHandle()), u"12.2");
  EXPECT_EQ(combo.GetSlider().value, 12);
  EXPECT_EQ(dialog.Count(WM_COMMAND, 1, 50814), 0);  // shown values tell nobody
  // The slider writes its value into the box and tells a selection change.
  HWND slider = combo.GetSlider().GetHandle();
  SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, At(3, 5));
  SendMessageW(slider, WM_LBUTTONUP, 0, At(3, 5));
  EXPECT_EQ(dialog.Count(WM_COMMAND, 1, 50814), 1);
  EXPECT_GT(combo.GetSlider().value, 1);
  // The expected text comes from the slider's own value, because the value at x = 3 depends on the
  // slider's width and so on the system's scroll bar width. The digits are plain ASCII, so they
  // widen one for one.
  const std::string shown = std::to_string(combo.GetSlider().value);
  EXPECT_EQ(TextOf(combo.GetEdit().GetHandle()), std::u16string(shown.begin(), shown.end()));
  combo.Destroy();
}

TEST_F(ValueControlsTest, DialogHooksReachTheControls) {
  cNumberEditBox box;
  HWND edit = MakeEdit(box, cRect(10, 10, 130, 32), kNumberSpin, 50805);
  box.SetRangeAndValue(0, 100, 3);
  // The edit box's frame knows its spin buddy.
  EXPECT_TRUE(IsSpinButtonOf(&box.GetSpin(), &box));
  EXPECT_FALSE(IsSpinButtonOf(&box.GetSpin(), &dialog));
  EXPECT_FALSE(IsSpinButtonOf(&dialog, &box));
  // A spin button's scrolling that reaches the dialog goes to its number edit box.
  dialog.records.clear();
  box.GetSpin().value = 9;
  // Sent to the dialog and not to the box. The dialog finds the spin button from the handle in
  // lParam and hands the scroll to its buddy, so the recording slot never sees it and the box
  // tells an EN_CHANGE instead.
  SendMessageW(dialog.GetHandle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 9),
               reinterpret_cast<LPARAM>(box.GetSpin().GetHandle()));
  EXPECT_EQ(box.intValue, 9);
  EXPECT_EQ(TextOf(edit), u"9");
  EXPECT_EQ(dialog.Count(WM_VSCROLL, SB_THUMBPOSITION), 0);
  EXPECT_EQ(dialog.Count(WM_COMMAND, EN_CHANGE, 50805), 1);

  // A press in the dialog closes the open list of the focused combo box.
  cComboBox combo;
  ASSERT_TRUE(combo.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 3, cRect(10, 60, 160, 82), dialog.GetHandle(),
                           50815, nullptr));
  combo.AddItem(u"One");
  SendMessageW(combo.GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
  ASSERT_TRUE(combo.DropDownShown());
  SetFocus(combo.GetHandle());
  ASSERT_EQ(GetFocus(), combo.GetHandle());
  // Checked again after the focus change, so that the close below is due to the press and not to
  // the focus.
  ASSERT_TRUE(combo.DropDownShown());
  SendMessageW(dialog.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(400, 300));
  EXPECT_FALSE(combo.DropDownShown());
  combo.Destroy();
}

TEST_F(ValueControlsTest, ComboBoxBaseOpensAndClosesItsOwnDropDown) {
  SetWorkAreaSource(FakeWorkArea);
  g_fakeWork = cRect(0, 0, 800, 600);
  // The smallest drop-down of its own: it counts the calls and shows or hides the popup, so each
  // check can tell that the base class called the hook exactly once.
  class cPresetCombo : public cComboBoxBase {
   public:
    cRect PlaceDropDownSlot(const cRect& box, std::int32_t minimumHeight) override {
      return PlaceDropDown(box, minimumHeight);
    }
    void OpenDropDown() override {
      ++opened;
      // Shown without activating it, so the keyboard stays with the box.
      ShowWindow(dropDown->GetHandle(), SW_SHOWNA);
    }
    void CloseDropDown() override {
      ++closed;
      ShowWindow(dropDown->GetHandle(), SW_HIDE);
    }
    void DrawCurrentItem(GDI::cDC&, std::int64_t, const cRect&, std::uint32_t) override { ++drawn; }
    int opened = 0, closed = 0, drawn = 0;
  } combo;
  cWindow popup;
  ASSERT_TRUE(popup.Create(WS_EX_TOOLWINDOW, u"", WS_POPUP, cRect(0, 0, 120, 90), nullptr, 0, nullptr));
  ASSERT_TRUE(
      combo.Create(0, u"", WS_CHILD | WS_VISIBLE | 3, cRect(10, 10, 160, 32), dialog.GetHandle(), 50816, nullptr));
  EXPECT_EQ(combo.PlaceDropDown(cRect(0, 0, 150, 22), 40), cRect(0, 0, 150, 22));  // no drop-down window
  combo.dropDown = &popup;
  // Height: max(the window's 90, the minimum); below, else above.
  EXPECT_EQ(combo.PlaceDropDown(cRect(10, 100, 160, 122), 40), cRect(10, 122, 160, 212));
  EXPECT_EQ(combo.PlaceDropDown(cRect(10, 100, 160, 122), 120), cRect(10, 122, 160, 242));
  EXPECT_EQ(combo.PlaceDropDown(cRect(10, 550, 160, 572), 40), cRect(10, 460, 160, 550));
  SendMessageW(combo.GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(combo.opened, 1);
  EXPECT_TRUE(IsWindowVisible(popup.GetHandle()));
  SendMessageW(combo.GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(combo.closed, 1);
  EXPECT_FALSE(IsWindowVisible(popup.GetHandle()));
  SendMessageW(combo.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  EXPECT_EQ(combo.opened, 2);
  EXPECT_TRUE(combo.highlighted);
  SendMessageW(combo.GetHandle(), WM_LBUTTONUP, 0, At(5, 5));
  // The same press that opened the drop-down closes it when it is open.
  SendMessageW(combo.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  EXPECT_EQ(combo.closed, 2);
  SendMessageW(combo.GetHandle(), WM_LBUTTONUP, 0, At(5, 5));
  // The first update clears what is pending; the invalidation then makes sure there is something
  // to paint. How often the system painted before is not fixed, hence the check for at least one.
  UpdateWindow(combo.GetHandle());
  InvalidateRect(combo.GetHandle(), nullptr, FALSE);
  UpdateWindow(combo.GetHandle());
  EXPECT_GE(combo.drawn, 1);
  combo.Destroy();
  // The popup has no parent, so the dialog does not destroy it. It goes after the combo box, which
  // points to it.
  popup.Destroy();
}

TEST_F(ValueControlsTest, TheWheelGoesToTheOpenListOfTheFocusedCombo) {
  cComboBox combo;
  ASSERT_TRUE(combo.Create(0, u"", WS_CHILD | WS_VISIBLE | 3, cRect(10, 10, 160, 32), dialog.GetHandle(), 50817,
                           nullptr));
  for (int i = 0; i < 40; ++i) combo.AddItem(u"Row");
  // 40 rows cannot fit into 80 pixels, so the list has something to scroll.
  combo.dropHeight = 80;
  SetFocus(combo.GetHandle());
  ASSERT_EQ(GetFocus(), combo.GetHandle());
  MSG wheel{};
  wheel.hwnd = combo.GetHandle();
  wheel.message = WM_MOUSEWHEEL;
  wheel.wParam = MAKEWPARAM(0, std::uint16_t(-120));
  // Closed: the wheel walks the windows under the cursor as before.
  EXPECT_EQ(combo.GetList().GetScrollPosition().y, 0);
  SendMessageW(combo.GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
  ASSERT_TRUE(combo.DropDownShown());
  // The message names the box and not the list, so the scrolling shows that the route looks for
  // the focused box's open list. The list stays open while it scrolls.
  EXPECT_TRUE(Window::RouteMouseWheel(nullptr, &wheel));
  EXPECT_GT(combo.GetList().GetScrollPosition().y, 0);
  EXPECT_TRUE(combo.DropDownShown());
  combo.Destroy();
}

// Alt+Down opens the list without moving the selection; Down alone moves it while the
// list stays closed. The same for a combo with a drop-down window of its own.
TEST_F(ValueControlsTest, AltDownOpensTheListAndDownAloneMoves) {
  cComboBox combo;
  ASSERT_TRUE(
      combo.Create(0, u"", WS_CHILD | WS_VISIBLE | 3, cRect(10, 10, 160, 32), dialog.GetHandle(), 50818, nullptr));
  g_keys[VK_MENU] = true;
  SendMessageW(combo.GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_FALSE(combo.DropDownShown());  // no items: nothing to open
  for (const char16_t* text : {u"Multiply", u"Normal", u"Overlay"}) combo.AddItem(text);
  combo.SetCurSel(0);
  dialog.records.clear();
  // Alt is still held from above. The same key now opens the list because there are items, and the
  // unchanged index and the missing code 0 show that it did not also move the selection.
  SendMessageW(combo.GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_TRUE(combo.DropDownShown());
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(dialog.Count(WM_COMMAND, 0, 50818), 0);
  g_keys[VK_MENU] = false;
  SendMessageW(combo.GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_FALSE(combo.DropDownShown());
  SendMessageW(combo.GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_FALSE(combo.DropDownShown());
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_EQ(dialog.Count(WM_COMMAND, 0, 50818), 1);
  combo.Destroy();

  // Counts the openings and never shows the popup, so to the box its drop-down stays closed.
  class cOwnDropDown : public cComboBoxBase {
   public:
    cRect PlaceDropDownSlot(const cRect& box, std::int32_t minimumHeight) override {
      return PlaceDropDown(box, minimumHeight);
    }
    void OpenDropDown() override { ++opened; }
    void CloseDropDown() override {}
    void DrawCurrentItem(GDI::cDC&, std::int64_t, const cRect&, std::uint32_t) override {}
    int opened = 0;
  } own;
  cWindow popup;
  ASSERT_TRUE(popup.Create(WS_EX_TOOLWINDOW, u"", WS_POPUP, cRect(0, 0, 120, 90), nullptr, 0, nullptr));
  ASSERT_TRUE(
      own.Create(0, u"", WS_CHILD | WS_VISIBLE | 3, cRect(10, 40, 160, 62), dialog.GetHandle(), 50819, nullptr));
  own.dropDown = &popup;
  SendMessageW(own.GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(own.opened, 0);
  g_keys[VK_MENU] = true;
  SendMessageW(own.GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(own.opened, 1);
  g_keys[VK_MENU] = false;
  own.Destroy();
  popup.Destroy();
}

// In a dialog or panel, Enter and Esc with the list open reach the box, which closes the
// list (keeping the item chosen by the keys); the dialog's OK and Cancel never see them.
TEST_F(ValueControlsTest, EnterAndEscCloseTheOpenListBeforeTheDialogTakesThem) {
  // Builds the message a loop would have fetched, for the window with the focus.
  auto key = [](HWND window, WPARAM vk) {
    MSG message{};
    message.hwnd = window;
    message.message = WM_KEYDOWN;
    message.wParam = vk;
    return message;
  };
  cComboBox plain;
  ASSERT_TRUE(
      plain.Create(0, u"", WS_CHILD | WS_VISIBLE | 3, cRect(10, 10, 160, 32), dialog.GetHandle(), 50820, nullptr));
  HWND system =
      CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 200, 150, 200, dialog.GetHandle(),
                      reinterpret_cast<HMENU>(std::uintptr_t(50821)), GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(system, nullptr);
  cComboBox edited;
  ASSERT_TRUE(edited.Subclass(system, 0));
  ASSERT_TRUE(edited.HasEditPart());
  for (cComboBox* combo : {&plain, &edited}) {
    for (const char16_t* text : {u"Original", u"png", u"jpg", u"bmp"}) combo->AddItem(text);
    combo->SetCurSel(0);
  }
  struct Case {
    cComboBox* combo;
    HWND focus;
    WPARAM vk;
  } cases[] = {{&plain, plain.GetHandle(), VK_RETURN},
               {&plain, plain.GetHandle(), VK_ESCAPE},
               {&edited, edited.GetEdit().GetHandle(), VK_RETURN},
               {&edited, edited.GetEdit().GetHandle(), VK_ESCAPE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(GetDlgCtrlID(c.combo->GetHandle())) + (c.vk == VK_RETURN ? " Enter" : " Esc"));
    SetFocus(c.focus);
    // Each case starts at item 0, since the case before it left the same box at item 1.
    c.combo->SetCurSel(0);
    SendMessageW(c.combo->GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
    // Opens the list directly if the space key did not, so both kinds of box start the case with
    // an open list.
    if (!c.combo->DropDownShown()) c.combo->ShowDropDown();
    ASSERT_TRUE(c.combo->DropDownShown());
    SendMessageW(c.combo->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(c.combo->GetCurSel(), 1);
    dialog.records.clear();
    MSG message = key(c.focus, c.vk);
    // The order of a dialog's message loop. IsDialogMessage asks the focused control whether it
    // wants the key and otherwise turns Enter into IDOK and Esc into IDCANCEL, so the box has to
    // claim both while its list is open.
    if (!IsDialogMessageW(dialog.GetHandle(), &message) && !c.combo->PreTranslateMessage(&message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    EXPECT_FALSE(c.combo->DropDownShown());
    // Both keys keep the item that Down chose; Esc does not go back to item 0.
    EXPECT_EQ(c.combo->GetCurSel(), 1);
    EXPECT_EQ(dialog.Count(WM_COMMAND, 0, IDOK) + dialog.Count(WM_COMMAND, 0, IDCANCEL), 0);
  }
  edited.Destroy();
  plain.Destroy();
}

// Runs without the fixture, on a plain system window, so it needs neither skin nor dialog. 300
// with a letter after it is clamped to 255, the space before 17 is skipped, and -5 is raised to 0.
TEST(ValueControlsText, GetWindowIntClampedReadsAnyWindow) {
  HWND window = CreateWindowExW(0, L"Static", L"300x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetWindowIntClamped(window, 255), 255);
  SetWindowTextW(window, L" 17");
  EXPECT_EQ(GetWindowIntClamped(window, 255), 17);
  SetWindowTextW(window, L"-5");
  EXPECT_EQ(GetWindowIntClamped(window, 255), 0);
  DestroyWindow(window);
}

}  // namespace
