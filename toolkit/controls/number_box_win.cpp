/*
 * Joins an edit box or combo box holding a number to a spin button and a slider beside it, and
 * gives the toolkit core the hooks it needs for them. In the edit box a value set by the program
 * is clamped, stored as integer and float, printed, and passed to the buddies by ShowValue. A
 * typed change runs the other way: EN_CHANGE reaches OnCommand, which parses the text and moves
 * the buddies, and their scroll messages come back through the setters. Flags guard the loops: one
 * mutes the notifications of a silent text change, another keeps the buddies from being placed
 * while they are still being made. The edit box also remembers its text, font and measured widths,
 * and its DefaultProc is where the remembered text and font are dropped.
 */
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "raster/gdi_win.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/controls/number_change.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/skin/skin.h"

namespace Window {

namespace {

// The window's rectangle in its parent's client coordinates.
cRect RectInParent(HWND window) {
  // GetWindowRect answers in screen coordinates. Mapping both corners from the null window to the
  // parent gives the coordinates in which MoveWindow and SetWindowPos place a child.
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return GDI::FromRECT(rect);
}

// The buffer has one place more than the length for the terminator, and is then cut to the count
// really copied. An empty text or a failed read gives an empty string.
std::u16string TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::u16string text(std::size_t(length > 0 ? length : 0) + 1, u'\0');
  const int got = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(std::size_t(got > 0 ? got : 0));
  return text;
}

// What reaches the system edit without touching its text or its font: asked, placed,
// shown, painted, pointed at. Anything else may (typing, pasting, undo, a replaced
// selection, the focus lost amid a composition), or is not known not to.
bool LeavesTextAndFont(UINT message) {
  // A message belongs in this list only if it surely changes neither text nor font: one listed
  // wrongly leaves a stale text in m_kept, while one left out merely costs another read.
  // WM_SETTEXT and WM_SETFONT stay out because DefaultProc has to see them.
  switch (message) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETFONT:
    case EM_GETRECT:
    case EM_GETSEL:
    case EM_GETMARGINS:
    case EM_GETLIMITTEXT:
    case EM_GETMODIFY:
    case EM_POSFROMCHAR:
    case EM_CHARFROMPOS:
    case EM_SETSEL:
    case EM_SCROLLCARET:
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_NCCALCSIZE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_MOVE:
    case WM_SIZE:
    case WM_SHOWWINDOW:
    case WM_SETREDRAW:
    case WM_ENABLE:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_GETDLGCODE:
      return true;
    default:
      return false;
  }
}

// A text the edit holds as given: no line break or other control character (a
// single-line edit may cut or show them otherwise) and no case the style converts to.
bool HeldAsGiven(HWND edit, const wchar_t* text) {
  // Setting a null text is legal, but leaves nothing to keep.
  if (text == nullptr) return false;
  if (GetWindowLongW(edit, GWL_STYLE) & (ES_UPPERCASE | ES_LOWERCASE)) return false;
  // Stops at the first control character: "12" passes, while "12" followed by a carriage return
  // (13, below 0x20) fails and is read back from the edit when next needed.
  for (; *text; ++text)
    if (*text < 0x20) return false;
  return true;
}

// With the square law the slider has two scales: values run from min to max, while positions are
// pixels from 0 to its client width as it is at this call. Otherwise positions are the values
// themselves and the value range is left untouched.
void SetSquareLawRange(cSlider& slider, bool squareLaw, std::int32_t min, std::int32_t max) {
  if (squareLaw) {
    slider.valueMin = min;
    slider.valueMax = max;
    slider.positionMin = 0;
    slider.positionMax = slider.GetClientWidth();
  } else {
    slider.positionMin = min;
    slider.positionMax = max;
  }
}

// The slider stands at a whole value.
void SetSliderValue(cSlider& slider, std::int32_t value) {
  // The position is derived from the value by the slider itself, so callers set the range before
  // the value.
  slider.value = value;
  slider.floatValue = float(value);
  slider.position = slider.ValueToPosition(value);
}

void RepaintSlider(cSlider& slider) {
  if (slider.GetHandle()) InvalidateRect(slider.GetHandle(), nullptr, FALSE);
}

// Both number boxes when attached: the box takes its part of the attach layout and the
// slider and spin button the flags ask for are made beside it, each once, below the box
// in Z order. A slider made is linked to its box (link) before the spin button is made.
template <class Link>
void AttachBuddies(HWND box, std::uint32_t flags, cSlider& slider, cSpinButton& spin, cWindow* buddy,
                   std::uint32_t spinStyle, Link link) {
  // Without either buddy flag the box keeps its whole rectangle and nothing is made.
  if (!(flags & (kNumberSpin | kNumberSlider))) return;
  HWND parent = GetParent(box);
  const cNumberBoxLayout layout = ComputeNumberBoxLayout(RectInParent(box), flags, GetSystemMetrics(SM_CXVSCROLL));
  // The move sends WM_WINDOWPOSCHANGED to the box before it returns. Callers hold m_creating
  // meanwhile, so that FollowBox does not place buddies that are only half set up.
  MoveWindow(box, layout.box.left, layout.box.top, layout.box.Width(), layout.box.Height(), TRUE);
  if ((flags & kNumberSlider) && slider.GetHandle() == nullptr) {
    slider.hasResetButton = true;
    slider.squareLaw = (flags & kNumberSquareLaw) != 0;
    if (slider.Create(0, u"", WS_CHILD | WS_VISIBLE | 0x18, layout.slider, parent, 0, nullptr)) {
      // Inserting after the box puts the window directly beneath it. The spin button is inserted
      // the same way later, so the order becomes box, spin button, slider.
      SetWindowPos(slider.GetHandle(), box, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      // Only now does the slider have a window, and with it the client width that square-law
      // positions are counted in.
      if (slider.squareLaw) {
        slider.positionMin = 0;
        slider.positionMax = slider.GetClientWidth();
      }
      // Linking happens only after a successful Create, so a link always starts out naming a
      // slider that has a window.
      link();
    }
  }
  if ((flags & kNumberSpin) && spin.GetHandle() == nullptr) {
    if (spin.Create(0, u"", WS_CHILD | WS_VISIBLE | spinStyle, layout.spin, parent, 0, nullptr)) {
      SetWindowPos(spin.GetHandle(), box, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      // The buddy is what ScrollTargetOf and NumberEditOfSpin follow from the spin button back to
      // its box.
      spin.buddy = buddy;
    }
  }
}

// After the box moved or changed size (not while attaching): the spin button at its right
// edge, and the slider after the spin button plus the gap, unless the owner places it.
void FollowBox(HWND box, const tagWINDOWPOS* position, bool attaching, std::uint32_t flags, cSlider* sliderLink,
               cSpinButton& spin, int sliderGap) {
  // Both flags together mean neither place nor size changed, as when the box is only shown or
  // restacked. With SWP_NOSIZE alone the box has moved, and the buddies follow.
  const bool movedOrSized =
      position != nullptr && (position->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE);
  if (attaching || !movedOrSized || !box) return;
  const cRect r = RectInParent(box);
  const int cx = GetSystemMetrics(SM_CXVSCROLL);
  if (sliderLink && sliderLink->GetHandle() && !(flags & kNumberOwnerPlacesSlider)) {
    // With the box ending at 200, a scroll bar width of 17 and a gap of 2, the slider goes to 219;
    // without a spin button it goes to 200, right at the box. Only its place changes, whereas the
    // spin button below also takes on the height of the box.
    const int x = spin.GetHandle() ? r.right + cx + sliderGap : r.right;
    SetWindowPos(sliderLink->GetHandle(), nullptr, x, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (spin.GetHandle())
    SetWindowPos(spin.GetHandle(), nullptr, r.right, r.top, cx, r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Names the window that scroll messages of a control belong to: the buddy of a spin button, or the
// separate owner of a scroll bar. Null stands for no such window, and a null control ends there
// too, since dynamic_cast passes null through.
HWND ScrollTargetOf(cWindow* control) {
  if (auto* spin = dynamic_cast<cSpinButton*>(control)) return spin->buddy ? spin->buddy->GetHandle() : nullptr;
  if (auto* bar = dynamic_cast<cScrollBar*>(control)) {
    // Only an owner of its own; the parent object is where the message already is.
    cWindow* owner = bar->GetOwnerObject();
    if (owner != nullptr && owner != bar->GetParentObject()) return owner->GetHandle();
  }
  return nullptr;
}

// Null also for the spin button of a number combo box, whose buddy is not a cNumberEditBox.
cWindow* NumberEditOfSpin(cWindow* control) {
  auto* spin = dynamic_cast<cSpinButton*>(control);
  return spin ? dynamic_cast<cNumberEditBox*>(spin->buddy) : nullptr;
}

// The focus may be on the combo box itself or on the edit inside it; the second case reaches the
// combo box through the edit's box pointer.
void CloseDropDownOf(cWindow* focus) {
  cComboBox* combo = dynamic_cast<cComboBox*>(focus);
  if (combo == nullptr) {
    if (auto* edit = dynamic_cast<cComboEditBox*>(focus)) combo = edit->box;
  }
  if (combo != nullptr && combo->DropDownShown()) combo->HideDropDown();
}

bool SpinBuddyOf(cWindow* window, const cEditBox* edit) { return IsSpinButtonOf(window, edit); }

// The wheel over anything goes to the open list of the focused combo box.
int ComboWheel(cWindow* focus, WindowHandle* window) {
  // The focus is resolved as in CloseDropDownOf. The window is written only together with
  // kWheelSendTo; an answer of 0 leaves the caller's variable as it was.
  cComboBox* combo = dynamic_cast<cComboBox*>(focus);
  if (combo == nullptr) {
    if (auto* edit = dynamic_cast<cComboEditBox*>(focus)) combo = edit->box;
  }
  if (combo == nullptr || !combo->DropDownShown()) return 0;
  *window = combo->GetList().GetHandle();
  return kWheelSendTo;
}

}  // namespace

void InstallValueControlHooks() {
  // Built on the first call and static, so the address handed over stays valid for later use.
  static const cDialogControlHooks hooks = [] {
    cDialogControlHooks h;
    h.scrollTarget = ScrollTargetOf;
    h.numberEditOfSpin = NumberEditOfSpin;
    h.closeDropDown = CloseDropDownOf;
    return h;
  }();
  SetDialogControlHooks(&hooks);
  SetSpinBuddyTest(SpinBuddyOf);
  static bool wheelHookAdded = false;
  // The two calls above set the same thing each time, but this hook is added, so the flag keeps
  // repeated attaches from adding it again.
  if (!wheelHookAdded) {
    AddWheelFocusHook(ComboWheel);
    wheelHookAdded = true;
  }
}

// A null window reads as 0. The temporary string lives until the parse in the same expression has
// ended.
std::int32_t GetWindowIntClamped(WindowHandle window, std::int32_t max) {
  if (window == nullptr) return 0;
  return ParseEditInteger(TextOf(window).c_str(), 0, max);
}

// --- number edit box ---

cNumberEditBox::cNumberEditBox() = default;

cNumberEditBox::~cNumberEditBox() {
  // The buddies' windows must not outlive the objects they are bound to.
  if (m_spin.GetHandle()) m_spin.Destroy();
  if (m_slider.GetHandle()) m_slider.Destroy();
  m_spin.Reset();
  m_slider.Reset();
  m_sliderLink = nullptr;
}

LResult cNumberEditBox::DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) {
  // These messages go straight through. ShownText and ShownFont depend on that: their own reads
  // pass here and must not drop what they are about to fill.
  if (LeavesTextAndFont(message)) return cEditBox::DefaultProc(message, wParam, lParam);
  // The counts move before and after: a set outside this one sees that it was nested.
  const bool text = message != WM_SETFONT, font = message != WM_SETTEXT;
  // WM_SETTEXT counts as a change of the text only and WM_SETFONT of the font only; any other
  // message that gets this far counts as both.
  const std::uint32_t textMark = text ? ++m_kept.textChanges : 0;
  const std::uint32_t fontMark = font ? ++m_kept.fontChanges : 0;
  // Dropped before the edit acts, because it can send EN_CHANGE from inside the call, and
  // OnCommand must then read the new text instead of the old one.
  if (text) m_kept.hasText = false;
  if (font) m_kept.hasFont = false;
  const LResult result = cEditBox::DefaultProc(message, wParam, lParam);
  if (text) {
    // With the count at 4, a lone set marks 5 and still finds 5 here. If a handler sets the text
    // again during the call, that inner set moves the count to 6 and then 7, so the outer one
    // finds 7 and does not keep a text already replaced.
    const bool alone = m_kept.textChanges == textMark;
    ++m_kept.textChanges;
    // Dropped once more, as a read made during the call may have filled it with a text that has
    // since changed.
    m_kept.hasText = false;
    const auto* given = reinterpret_cast<const wchar_t*>(lParam);
    // The order of the tests matters: lParam is a text pointer only for WM_SETTEXT, so
    // HeldAsGiven, which reads through it, comes last.
    if (message == WM_SETTEXT && alone && result != FALSE && m_previousProc && HeldAsGiven(m_handle, given)) {
      m_kept.text = reinterpret_cast<const char16_t*>(given);
      m_kept.hasText = true;
    }
  }
  if (font) {
    const bool alone = m_kept.fontChanges == fontMark;
    ++m_kept.fontChanges;
    m_kept.hasFont = false;
    // Only the system edit holds the font it is given (no class procedure: no font).
    if (message == WM_SETFONT && alone && m_previousProc) {
      m_kept.font = reinterpret_cast<HFONT>(wParam);
      m_kept.hasFont = true;
    }
  }
  return result;
}

// The reference is to m_kept.text, which the next change of the text overwrites. A caller that
// sets the text afterwards, or may cause it to be set, takes a copy first. Without a window the
// answer is empty and is not marked as known, so a window attached later is still read.
const std::u16string& cNumberEditBox::ShownText() const {
  if (!m_kept.hasText) {
    m_kept.text = m_handle ? TextOf(m_handle) : std::u16string();
    m_kept.hasText = m_handle != nullptr;
  }
  return m_kept.text;
}

// A null font is a valid answer from an edit that was given none, so hasFont and not the handle
// tells whether the font is known. The const_cast is there only because DefaultProc is not const.
FontHandle cNumberEditBox::ShownFont() const {
  if (!m_kept.hasFont) {
    auto& self = const_cast<cNumberEditBox&>(*this);
    m_kept.font = m_handle ? reinterpret_cast<HFONT>(self.DefaultProc(WM_GETFONT, 0, 0)) : nullptr;
    m_kept.hasFont = m_handle != nullptr;
  }
  return m_kept.font;
}

std::int32_t cNumberEditBox::ParseInt(const char16_t* text) const { return ParseEditInteger(text, intMin, intMax); }
float cNumberEditBox::ParseFloat(const char16_t* text) const { return ParseEditFloat(text, floatMin, floatMax); }

// A change is not final while the gesture behind it goes on: the slider holds the mouse capture
// during a drag, and a spin button held down keeps repeating. Typed and programmed changes meet
// neither test and count as final.
bool IsFinalNumberChange(cNumberEditBox& box) {
  const HWND capture = GetCapture();
  if (capture && capture == box.GetSlider().GetHandle()) return false;
  if (capture && box.GetSliderLink() && capture == box.GetSliderLink()->GetHandle()) return false;
  const cSpinButton* repeating = RepeatingSpinButton();
  return !(repeating && repeating == &box.GetSpin());
}

// The counterpart of the scroll handlers, which turn a buddy's position back into a value by
// multiplying it by step.
std::int32_t cNumberEditBox::BuddyPosition() const {
  return NumberBuddyPosition(IsFloatBox(), floatValue, intValue, step);
}

void cNumberEditBox::MoveSliderTo(std::int32_t position) {
  if (m_sliderLink == nullptr) return;
  // s refers to the live slider, so the test below compares its new state with the copies saved
  // here. The position is compared as well, since after a change of range the same value can stand
  // elsewhere.
  const cSlider& s = *m_sliderLink;
  const std::int32_t value = s.value, at = s.position;
  const float floatValue = s.floatValue;
  SetSliderValue(*m_sliderLink, position);
  // A slider left where it stood keeps its picture.
  if (s.value == value && s.position == at && s.floatValue == floatValue) return;
  RepaintSlider(*m_sliderLink);
}

void cNumberEditBox::RepaintBuddies() {
  if (m_spin.GetHandle()) InvalidateRect(m_spin.GetHandle(), nullptr, FALSE);
  if (m_sliderLink && m_sliderLink->GetHandle()) InvalidateRect(m_sliderLink->GetHandle(), nullptr, FALSE);
}

// The spin button takes the range even before it has a window, the slider only once it is linked.
// The held value is neither clamped nor shown again here; that happens with the next set value, as
// SetRangeAndValue does at once.
void cNumberEditBox::SetRange(std::int32_t min, std::int32_t max) {
  intMin = min;
  intMax = max;
  floatMin = float(min);
  floatMax = float(max);
  m_spin.minimum = min;
  m_spin.maximum = max;
  if (m_sliderLink) SetSquareLawRange(*m_sliderLink, m_sliderLink->squareLaw, min, max);
}

// The ranges of the buddies are derived from step as it is at this call, so step has to be set
// before the range.
void cNumberEditBox::SetRangeFloat(float min, float max) {
  const cNumberRanges r = NumberRangesOfFloat(min, max, step);
  floatMin = r.floatMin;
  floatMax = r.floatMax;
  intMin = r.intMin;
  intMax = r.intMax;
  m_spin.minimum = r.spinMin;
  m_spin.maximum = r.spinMax;
  if (m_sliderLink) SetSquareLawRange(*m_sliderLink, m_sliderLink->squareLaw, r.sliderMin, r.sliderMax);
}

void cNumberEditBox::SetRangeAndValue(std::int32_t min, std::int32_t max, std::int32_t value) {
  SetRange(min, max);
  // The reset value is recorded only on a linked slider, so the box must be attached first to have
  // one.
  if (m_sliderLink) {
    m_sliderLink->resetValue = value;
    m_sliderLink->resetValueFloat = float(value);
    SetSliderValue(*m_sliderLink, value);
  }
  // Clamping needs the range set above: with 1..10 and a value of 25 the box holds 10. ShowValue
  // then moves the slider to the position of this clamped value.
  intValue = ClampInt(value, intMin, intMax);
  floatValue = ClampFloat(float(intValue), floatMin, floatMax);
  ShowValue(false);
}

void cNumberEditBox::SetRangeAndValueFloat(float min, float max, float value) {
  SetRangeFloat(min, max);
  // The slider starts from the whole part of the value as given; ShowValue at the end moves it to
  // its position in steps when step is set.
  if (m_sliderLink) {
    const std::int32_t whole = FloorToInt32(value);
    m_sliderLink->resetValue = whole;
    m_sliderLink->resetValueFloat = value;
    SetSliderValue(*m_sliderLink, whole);
  }
  floatValue = ClampFloat(value, floatMin, floatMax);
  intValue = ClampInt(TruncateToInt32(value), intMin, intMax);
  ShowValue(false);
}

// Integer and float are both stored, so a reader of either, or a later change of format, finds a
// value that agrees.
void cNumberEditBox::SetValue(std::int32_t value, bool notify) {
  intValue = ClampInt(value, intMin, intMax);
  floatValue = ClampFloat(float(intValue), floatMin, floatMax);
  ShowValue(notify);
}

void cNumberEditBox::SetValueFloat(float value, bool notify) {
  floatValue = ClampFloat(value, floatMin, floatMax);
  intValue = ClampInt(TruncateToInt32(value), intMin, intMax);
  ShowValue(notify);
}

void cNumberEditBox::SetFormat(const cNumberFormat& newFormat) {
  format.digits = newFormat.digits;
  format.decimals = newFormat.decimals;
  format.unit = newFormat.unit;
  // SWP_FRAMECHANGED makes the window recalculate its frame, so that OnNcCalcSize reserves the
  // width of the new unit. Without it the client area would keep the room left for the old one.
  if (m_handle)
    SetWindowPos(m_handle, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowValue(false);
}

// Prints the held value and brings the buddies in line. With notify the text is written even when
// it is the same, and the EN_CHANGE it causes makes OnCommand parse it back, so the box then holds
// what its text says. The silent path mutes that notification through m_settingText.
void cNumberEditBox::ShowValue(bool notify) {
  Container::cWideString text;
  if (format.decimals > 0)
    FormatFloatNumber(format, text, floatValue);
  else
    FormatIntegerNumber(format, text, intValue);
  if (m_handle) {
    if (notify) {
      SetWindowTextW(m_handle, reinterpret_cast<const wchar_t*>(text.c_str()));
    } else if (ShownText() != std::u16string_view(text.c_str())) {
      // The same text again would repaint the box (and move its caret) for nothing.
      m_settingText = 1;
      SetWindowTextW(m_handle, reinterpret_cast<const wchar_t*>(text.c_str()));
      m_settingText = 0;
    }
  }
  // Worked out after the text is set, because a handler of the notification may have changed the
  // value meanwhile.
  const std::int32_t p = BuddyPosition();
  if (m_spin.GetHandle()) m_spin.value = p;
  MoveSliderTo(p);
}

std::int32_t cNumberEditBox::MissingWidth(std::int32_t windowWidth) const {
  // Without a window there is nothing to measure. Otherwise the widest of the shown text and the
  // range ends is compared with the room inside: 48 pixels of text in 40 of room give 8.
  if (!m_handle) return 0;
  std::vector<std::u16string> texts{ShownText()};
  // The range's ends, where a range was set (the unset one spans every int).
  Container::cWideString end;
  for (const float v : {floatMin, floatMax}) {
    // Only a box with decimals measures its float ends, and only a whole-number box its integer
    // ends. Ends beyond six digits are passed over: 0..1000 adds "0" and "1000", while the unset
    // integer range adds nothing.
    if (format.decimals <= 0 || v < -999999.0f || v > 999999.0f) continue;
    FormatFloatNumber(format, end, v);
    texts.emplace_back(end.c_str());
  }
  for (const std::int32_t v : {intMin, intMax}) {
    if (format.decimals > 0 || v < -999999 || v > 999999) continue;
    FormatIntegerNumber(format, end, v);
    texts.emplace_back(end.c_str());
  }
  HFONT font = ShownFont();
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  // The same fallback as in OnNcPaint and OnNcCalcSize, so that the measuring and the drawing
  // agree on the font.
  if (font == nullptr && skin) font = skin->GetFont(Skin::FontNormal);
  // The font by what it draws, not by its handle: a handle freed and made again may name
  // another font.
  std::vector<unsigned char> fontKey;
  LOGFONTW logFont{};
  // If the font cannot be described the key stays empty, which makes sameFrame false and so
  // prevents any reuse of earlier measures.
  if (font && GetObjectW(font, sizeof(logFont), &logFont) == sizeof(logFont)) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&logFont);
    fontKey.assign(bytes, bytes + sizeof(logFont));
  }
  const std::uint32_t style = std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE));
  const std::uint32_t exStyle = std::uint32_t(GetWindowLongW(m_handle, GWL_EXSTYLE));
  const std::u16string unit(format.unit.c_str());
  // The unit counts as part of the frame because OnNcCalcSize takes its width from the client
  // area.
  const bool sameFrame = !fontKey.empty() && fontKey == m_measured.font && style == m_measured.style &&
                         exStyle == m_measured.exStyle && unit == m_measured.unit;
  RECT now{};
  GetWindowRect(m_handle, &now);
  const std::int32_t width = now.right - now.left;
  long roomWidth = 0;
  // At its present width the edit can be asked directly. For any other width only the remembered
  // room will do, and only if nothing it depends on has changed.
  if (windowWidth < 0 || windowWidth == width) {
    RECT room = {};
    SendMessageW(m_handle, EM_GETRECT, 0, LPARAM(&room));
    roomWidth = room.right - room.left;
  } else if (sameFrame && windowWidth == m_measured.windowWidth) {
    roomWidth = m_measured.roomWidth;
  } else {
    // Left before anything is stored, so an unanswerable question does not disturb the measures
    // already kept.
    return -1;
  }
  // Measuring needs a device context, so it is skipped when both the texts and the frame are those
  // of last time.
  if (!sameFrame || texts != m_measured.texts) {
    HDC dc = GetDC(m_handle);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    LONG widest = 0;
    for (const std::u16string& text : texts) {
      SIZE size = {};
      if (GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text.c_str()), int(text.size()), &size))
        widest = std::max(widest, size.cx);
    }
    if (old) SelectObject(dc, old);
    ReleaseDC(m_handle, dc);
    m_measured.texts = std::move(texts);
    m_measured.widest = widest;
  }
  // Reaching this point with a width other than the present one implies sameFrame, so the
  // remembered room still belongs to the font, styles and unit stored here.
  m_measured.font = std::move(fontKey);
  m_measured.style = style;
  m_measured.exStyle = exStyle;
  m_measured.unit = unit;
  if (windowWidth < 0 || windowWidth == width) {
    m_measured.windowWidth = width;
    m_measured.roomWidth = roomWidth;
  }
  return std::max<std::int32_t>(0, m_measured.widest - roomWidth);
}

bool cNumberEditBox::Show(int showCommand) {
  if (m_spin.GetHandle()) ShowWindow(m_spin.GetHandle(), showCommand);
  if (m_sliderLink && m_sliderLink->GetHandle()) ShowWindow(m_sliderLink->GetHandle(), showCommand);
  return m_handle && ShowWindow(m_handle, showCommand) != FALSE;
}

void cNumberEditBox::SetSkin(Skin::cSkin* skin) {
  cWindow::SetSkin(skin);
  RepaintBuddies();
}

bool cNumberEditBox::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  // Only the box's own notifications are handled here; those of other senders go to the base
  // class.
  if (sender != this) return cEditBox::OnCommand(id, code, sender);
  // Swallows the notifications of a silent text change, so neither the value nor the owner reacts
  // to it.
  if (m_settingText && (code == EN_CHANGE || code == EN_UPDATE)) return true;
  if (code == EN_CHANGE) {
    // Both values come from the one text, and the text itself is not rewritten, which would
    // disturb the caret during typing. With a maximum of 100, a typed "250" holds 100 while "250"
    // stays visible until OnKillFocus.
    const std::u16string text = ShownText();
    intValue = ParseInt(text.c_str());
    floatValue = ParseFloat(text.c_str());
    // The buddies follow in their own units (steps, when a step is set).
    const std::int32_t p = BuddyPosition();
    MoveSliderTo(p);
    m_spin.value = p;
    // Unlike the muted case above, the change is not claimed as handled, so that it can reach the
    // owner.
    return false;
  }
  return cEditBox::OnCommand(id, code, sender);
}

void cNumberEditBox::OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  std::int32_t value;
  if (bar == &m_spin && m_spin.GetHandle()) {
    // The spin button keeps its full value in itself, so the message serves only as a signal and
    // other scroll codes are ignored.
    if (code != SB_THUMBPOSITION) return;
    value = m_spin.value;
  } else if (bar != nullptr && bar == m_sliderLink) {
    // The slider's position is taken as a signed 16-bit number, so that 65531 becomes -5 and
    // negative ranges work.
    value = std::int16_t(position);
  } else {
    return;
  }
  // Buddy positions count steps when a step is set: position 7 with a step of 0.5 gives 3.5.
  if (step != 0.0f)
    SetValueFloat(float(value) * step, true);
  else
    SetValue(value, true);
}

void cNumberEditBox::OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  // The null test is needed on its own: without a slider m_sliderLink is null as well, and a
  // message without a bar would compare equal to it.
  if (bar == nullptr || bar != m_sliderLink) return;
  // The slider's float value is used here, so a fraction of a step survives: 2.5 with a step of 4
  // gives 10.
  if (step != 0.0f)
    SetValueFloat(m_sliderLink->floatValue * step, true);
  else
    SetValue(m_sliderLink->value, true);
}

void cNumberEditBox::OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) {
  // With Ctrl held, commands arrive as control characters (copy is 3) that the number filter would
  // drop, so everything is let through. Of the control characters the filter itself accepts only
  // 8, the backspace.
  const bool passAll = IsKeyDown(VK_CONTROL) || IsKeyDown(VK_MENU);
  const bool number = (character >= '0' && character <= '9') || character == '-' || character == '.' ||
                      character == ',' || character == 8;
  if (!passAll && !number) return;
  const bool typing = m_typing;
  // The flag has to be up during the base call, since EN_CHANGE arrives inside it. The earlier
  // state is put back instead of false, so a nested key does not end the typing of an outer one.
  m_typing = true;
  cEditBox::OnChar(character, repeat, flags);
  m_typing = typing;
}

void cNumberEditBox::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (key != VK_UP && key != VK_DOWN) {
    // Delete takes characters away as typing does.
    const bool typing = m_typing;
    m_typing = true;
    cEditBox::OnKeyDown(key, repeat, flags);
    m_typing = typing;
    return;
  }
  // Up and Down never reach the edit, which would move the caret with them; they step the value
  // instead.
  const std::int32_t next =
      SpinKeyValue(intValue, intMin, intMax, key == VK_UP, IsKeyDown(VK_CONTROL), IsKeyDown(VK_SHIFT));
  if (next == intValue) return;
  intValue = next;
  floatValue = ClampFloat(float(next), floatMin, floatMax);
  ShowValue(false);
}

bool cNumberEditBox::OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) {
  // Only the low 16 bits are read, as a signed number: 65416 is -120. Just the sign counts, so a
  // delta of 120 or of 360 is one step up.
  const std::int16_t d = std::int16_t(delta);
  if (d == 0) return true;
  // Added in 64 bits, so that stepping up from INT32_MAX is clamped and does not overflow.
  const std::int32_t next = ClampInt(std::int64_t(intValue) + (d > 0 ? 1 : -1), intMin, intMax);
  if (next != intValue) {
    intValue = next;
    floatValue = ClampFloat(float(next), floatMin, floatMax);
    ShowValue(true);
  }
  // The wheel counts as handled even at the end of the range, where nothing changes.
  return true;
}

void cNumberEditBox::OnAttach(std::uint32_t flags) {
  InstallValueControlHooks();
  // A window taken over: what it was given before is not known.
  m_kept.hasText = m_kept.hasFont = false;
  cEditBox::OnAttach(0);
  if (!m_handle) return;
  const LONG style = GetWindowLongW(m_handle, GWL_STYLE);
  // The alignment bits are exclusive, so centring is cleared before right alignment is set.
  const LONG wanted = (style & ~LONG(ES_CENTER)) | ES_RIGHT | WS_VISIBLE;
  if (wanted != style) SetWindowLongW(m_handle, GWL_STYLE, wanted);
  attachFlags = flags;
  m_creating = true;
  AttachBuddies(m_handle, flags, m_slider, m_spin, this, 0xA4, [&] {
    m_slider.owner = this;
    m_sliderLink = &m_slider;
    // The slider has just been made and knows nothing of the value the box may already hold.
    SetSliderValue(m_slider, intValue);
  });
  m_creating = false;
}

LResult cNumberEditBox::OnCreate(tagCREATESTRUCTW* create) {
  // The system edit has to be created before it can be given styles and buddies; a result of -1
  // means creation failed, and nothing is attached.
  const LResult result = DefaultProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(create));
  // The creation style doubles as the attach flags, so its low bits have two meanings: 1 asks for
  // the spin button and is also ES_CENTER, which OnAttach then clears.
  if (result != -1 && create != nullptr) OnAttach(std::uint32_t(create->style));
  return result;
}

void cNumberEditBox::OnWindowPosChanged(tagWINDOWPOS* position) {
  FollowBox(m_handle, position, m_creating, attachFlags, m_sliderLink, m_spin, 2);
  cEditBox::OnWindowPosChanged(position);
  // A box given its value while too narrow for it scrolled the value out of sight and
  // stays so when widened (a style page laid out before its panel had a width showed
  // an empty width box): unless the user is typing in it, the value is set again, which
  // scrolls it back to its start.
  if (!m_handle || (position && (position->flags & SWP_NOSIZE)) || GetFocus() == m_handle) return;
  // Asks where the first character stands. Its x is the signed low word, so a scrolled text gives
  // something like -30, left of the formatting rectangle, and is set again; a text that starts
  // inside it is left alone.
  const LRESULT first = SendMessageW(m_handle, EM_POSFROMCHAR, 0, 0);
  RECT room{};
  SendMessageW(m_handle, EM_GETRECT, 0, LPARAM(&room));
  if (GetWindowTextLengthW(m_handle) == 0 || first == -1 || short(LOWORD(first)) >= room.left) return;
  // A copy and not a reference: setting the text overwrites the kept string while its characters
  // are still being read.
  const std::u16string text = ShownText();
  m_settingText = 1;
  SetWindowTextW(m_handle, reinterpret_cast<const wchar_t*>(text.c_str()));
  m_settingText = 0;
}

LResult cNumberEditBox::OnNcCalcSize(bool calcValidRects, LParam lParam) {
  const LResult result = cEditBox::OnNcCalcSize(calcValidRects, lParam);
  RECT* client = reinterpret_cast<RECT*>(lParam);  // rgrc[0] leads NCCALCSIZE_PARAMS too
  if (client == nullptr) return result;
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  if (!format.unit.IsEmpty()) {
    HDC dc = GetDC(m_handle);
    HFONT font = reinterpret_cast<HFONT>(DefaultProc(WM_GETFONT, 0, 0));
    if (font == nullptr && skin) font = skin->GetFont(Skin::FontNormal);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    RECT measure{0, 0, 0, 0};
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(format.unit.c_str()), -1, &measure,
              DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    if (old) SelectObject(dc, old);
    ReleaseDC(m_handle, dc);
    // The unit's width is taken off the right side, where OnNcPaint draws it: a client area of
    // 2..100 and a unit of 14 leave 2..86. In a box narrower than its unit the right side stops at
    // the left one, so the width does not become negative.
    client->right = std::max<LONG>(client->left, client->right - (measure.right - measure.left));
  }
  // A single-line edit draws its text at the top of its client area, so in a tall row the area is
  // cut to one line and centred: a height of 40 with a font height of 16 moves the top down by 12.
  if (IsTabletMode() && skin) {
    const LONG height = client->bottom - client->top;
    const LONG wanted = skin->FontHeight;
    client->top += (height - wanted) / 2;
    client->bottom = client->top + wanted;
  }
  return result;
}

void cNumberEditBox::OnNcPaint(void* region) {
  cEditBox::OnNcPaint(region);
  const LONG style = GetWindowLongW(m_handle, GWL_STYLE);
  // The unit is drawn only on a child without a border, dialog frame or scroll bars, where the
  // strip beside the client area is free for it.
  if (!(style & WS_CHILD) || (style & (WS_BORDER | WS_DLGFRAME | WS_VSCROLL | WS_HSCROLL))) return;
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  if (format.unit.IsEmpty() || skin == nullptr) return;
  HDC dc = GetWindowDC(m_handle);
  if (dc == nullptr) return;
  RECT window{}, client{};
  GetWindowRect(m_handle, &window);
  GetClientRect(m_handle, &client);
  MapWindowPoints(m_handle, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const bool edge = (GetWindowLongW(m_handle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
  const int inset = edge ? 2 : 0;
  // The window's device context starts at the window's corner, so screen coordinates are reduced
  // by it. For a window from 100 to 200 with a sunken edge and a client area ending at 178, the
  // strip runs from 78 to 98.
  RECT text{client.right - window.left, inset, window.right - window.left - inset, window.bottom - window.top - inset};
  HFONT font = reinterpret_cast<HFONT>(DefaultProc(WM_GETFONT, 0, 0));
  if (font == nullptr) font = skin->GetFont(Skin::FontNormal);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  const Painter::Color color =
      skin->GetColor(IsWindowEnabled(m_handle) ? Skin::WindowTextColor : Skin::DisabledTextColor);
  // The skin keeps red in the high byte, GDI in the low one: 0x102030 is taken apart into red
  // 0x10, green 0x20 and blue 0x30.
  SetTextColor(dc, RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF));
  DrawTextW(dc, reinterpret_cast<const wchar_t*>(format.unit.c_str()), -1, &text,
            DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  SelectObject(dc, old);
  ReleaseDC(m_handle, dc);
}

void cNumberEditBox::OnSetFocus(cWindow* previous) {
  cEditBox::OnSetFocus(previous);
  // RDW_FRAME is needed because the unit lies outside the client area, which is all that a plain
  // invalidation covers.
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  RepaintBuddies();
}

void cNumberEditBox::OnKillFocus(cWindow* next) {
  cEditBox::OnKillFocus(next);
  // A number typed beyond the range took effect only up to it: the box shows what holds.
  if (!IsFloatBox() && m_handle) {
    const std::u16string text = ShownText();
    // A text without a digit, such as a lone minus sign, is left as it is. Otherwise the text is
    // parsed without the box's limits: with a maximum of 100, "250" differs from the held 100 and
    // is replaced, while "100" stays untouched. The held value does not change, so nothing is
    // notified.
    const bool digits = text.find_first_of(u"0123456789") != std::u16string::npos;
    if (digits && ParseEditInteger(text.c_str(), INT32_MIN, INT32_MAX) != intValue) ShowValue(false);
  }
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  RepaintBuddies();
}

void cNumberEditBox::OnEnable(bool enabled) {
  cEditBox::OnEnable(enabled);
  if (m_sliderLink && m_sliderLink->GetHandle()) EnableWindow(m_sliderLink->GetHandle(), enabled);
  if (m_spin.GetHandle()) EnableWindow(m_spin.GetHandle(), enabled);
  // The unit's colour depends on the enabled state, so the frame is redrawn too.
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

// --- number combo box ---

cNumberComboBox::cNumberComboBox() = default;

cNumberComboBox::~cNumberComboBox() {
  // The windows go first, while the objects they are bound to still exist.
  if (m_spin.GetHandle()) m_spin.Destroy();
  if (m_slider.GetHandle()) m_slider.Destroy();
  m_sliderLink = nullptr;
}

std::int32_t cNumberComboBox::ParseInt(const char16_t* text) const { return ParseEditInteger(text, intMin, intMax); }

// While the flag is up OnCommand swallows every notification of the inner edit, so the slider does
// not follow by itself and the callers move it.
void cNumberComboBox::SetShownText(const Container::cWideString& text) {
  m_showingValue = true;
  SetText(text.c_str());
  m_showingValue = false;
}

// Works on the slider member and not on the link, so a range set before attaching is kept for the
// slider made later.
void cNumberComboBox::SetWholeRange(std::int32_t min, std::int32_t max) {
  intMin = min;
  intMax = max;
  m_spin.minimum = min;
  m_spin.maximum = max;
  SetSquareLawRange(m_slider, m_slider.squareLaw, min, max);
}

void cNumberComboBox::SetIntegerFormat() {
  formatText = u"%d";
  SetWholeRange(1, 1000);
  m_slider.resetValue = 20;
  m_slider.resetValueFloat = 20.0f;
  SetSliderValue(m_slider, 20);
  SetIntValue(20);
}

// The value is shown as given, without clamping, so keeping it inside the range is up to the
// caller.
void cNumberComboBox::SetIntValue(std::int32_t value) {
  Container::cWideString text;
  FormatIntegerNumber(cNumberFormat{}, text, value);
  SetShownText(text);
  SetSliderValue(m_slider, value);
  RepaintSlider(m_slider);
}

// The text shows one decimal, while the slider stands at whole values: 12.7 puts it at 12.
void cNumberComboBox::SetFloatValue(float value) {
  Container::cWideString text;
  cNumberFormat format;
  format.decimals = 1;
  FormatFloatNumber(format, text, value);
  SetShownText(text);
  SetSliderValue(m_slider, TruncateToInt32(value));
  RepaintSlider(m_slider);
}

void cNumberComboBox::OnAttach(std::uint32_t flags) {
  InstallValueControlHooks();
  cComboBox::OnAttach(0);
  if (!m_handle) return;
  attachFlags = flags;
  m_creating = true;
  AttachBuddies(m_handle, flags, m_slider, m_spin, this, 0xA6, [&] {
    m_slider.linkedCombo = this;
    m_sliderLink = &m_slider;
    Container::cWideString text;
    // The slider starts from the number already in the combo box, read within the integer range.
    GetText(text);
    SetSliderValue(m_slider, ParseInt(text.c_str()));
  });
  // Numbers are aligned to the right as in the edit box, but only when the combo box has an edit
  // window.
  if (m_edit.GetHandle()) {
    const LONG style = GetWindowLongW(m_edit.GetHandle(), GWL_STYLE);
    if (!(style & ES_RIGHT)) SetWindowLongW(m_edit.GetHandle(), GWL_STYLE, style | ES_RIGHT);
  }
  m_creating = false;
}

void cNumberComboBox::OnWindowPosChanged(tagWINDOWPOS* position) {
  FollowBox(m_handle, position, m_creating, attachFlags, m_sliderLink, m_spin, 0);
  cComboBox::OnWindowPosChanged(position);
}

bool cNumberComboBox::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  if (sender == &m_edit) {
    // The text is being set by SetShownText, whose callers move the slider themselves.
    if (m_showingValue) return true;
    if (code == EN_CHANGE && m_sliderLink) {
      Container::cWideString text;
      m_edit.GetText(text);
      // The slider follows the parsed number, kept to the range, while the typed text stays as it
      // is. The notification then goes on to the base class.
      const std::int32_t value = ParseInt(text.c_str());
      m_sliderLink->value = value;
      m_sliderLink->position = m_sliderLink->ValueToPosition(value);
      if (m_sliderLink->GetHandle()) InvalidateRect(m_sliderLink->GetHandle(), nullptr, FALSE);
    }
  }
  return cComboBox::OnCommand(id, code, sender);
}

}  // namespace Window
