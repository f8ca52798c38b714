/*
 * Runs a strip of tool buttons in a Win32 window: loading, measuring, layout, tool tips and
 * painting. Buttons live in m_buttons and in nested sub-group lists, and a text's width must be
 * measured before layout because it becomes the button's width. Painting, hit testing, hosted
 * controls and tool tips all start from the LayoutSource snapshot, so they agree on where a button
 * is. RecalcLayout moves the child windows, updates the tips and invalidates what changed; OnPaint
 * then draws from the same state. m_hotItem and m_pressedItem are indices into m_buttons, so code
 * that removes buttons from it resets them.
 */
#include <windows.h>

#include <commctrl.h>
// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
// (objidl.h first)
#include <gdiplus.h>
#undef DrawText

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/text_table.h"
#include "raster/gdi_win.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/accelerator_table.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_buttons.h"
#include "toolkit/core/tool_tip.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/core/window_toolkit_win.h"

namespace Window {

namespace Gp = Gdiplus::DllExports;

namespace {

// The static initializer runs GdiplusStartup once, on the first call, and later calls return the
// stored result, a failure included. The token is dropped, so GDI+ stays started until the process
// ends.
bool GdiplusStarted() {
  static bool ready = [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return ready;
}

// The measured box {x, width} of a text in the device context's font: no wrapping or
// clipping, hot-key prefixes shown, lines centred, an unbounded layout rectangle.
bool MeasureText(HDC dc, const std::u16string& text, float& x, float& width) {
  // Both results are zeroed before anything can fail, so a caller that ignores the return value
  // still reads defined numbers.
  x = width = 0;
  if (!GdiplusStarted() || dc == nullptr) return false;
  Gdiplus::GpGraphics* graphics = nullptr;
  Gdiplus::GpFont* font = nullptr;
  Gdiplus::GpStringFormat* format = nullptr;
  // The chain stops at the first failure and leaves the later pointers null, which is why the
  // cleanup below tests each one by itself.
  bool ok = Gp::GdipCreateFromHDC(dc, &graphics) == Gdiplus::Ok && Gp::GdipCreateFontFromDC(dc, &font) == Gdiplus::Ok &&
            Gp::GdipCreateStringFormat(0x5000, LANG_NEUTRAL, &format) == Gdiplus::Ok;
  if (ok) {
    Gp::GdipSetStringFormatHotkeyPrefix(format, Gdiplus::HotkeyPrefixShow);
    Gp::GdipSetStringFormatLineAlign(format, Gdiplus::StringAlignmentCenter);
    const Gdiplus::RectF layout(0, 0, 0, 0);
    Gdiplus::RectF box;
    ok = Gp::GdipMeasureString(graphics, reinterpret_cast<const WCHAR*>(text.c_str()), INT(text.size()), font, &layout,
                               format, &box, nullptr, nullptr) == Gdiplus::Ok;
    if (ok) {
      x = box.X;
      width = box.Width;
    }
  }
  // Reached after success and failure alike; an early return placed above would leak the GDI+
  // objects made so far.
  if (format) Gp::GdipDeleteStringFormat(format);
  if (font) Gp::GdipDeleteFont(font);
  if (graphics) Gp::GdipDeleteGraphics(graphics);
  return ok;
}

// A missing skin counts as height 0, so callers can scale by the result without testing the
// pointer first.
std::int32_t FontHeightOf(const Skin::cSkin* skin) { return skin ? skin->FontHeight : 0; }

}  // namespace

// The list points back at its window by address, so the object has to stay where it was
// constructed.
cToolWindow::cToolWindow() { m_buttons.owner = this; }

// Hosted controls are hidden, not destroyed: the buttons only refer to them. The walk also reaches
// controls inside sub-groups.
cToolWindow::~cToolWindow() { HideHostedControls(m_buttons); }

// The temporary object exists only to supply the class name; no window is created for it.
std::uint32_t cToolWindow::RegisterClass() {
  cToolWindow probe;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  // No class redraw: under Wine it invalidates every child of a resized window; the
  // layout that follows a new size repaints the window itself.
  windowClass.style = 0;
  windowClass.hInstance = GetToolkitInstance();
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // Win32 takes a system colour as a background brush when it is passed as the colour index plus
  // one.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = reinterpret_cast<const wchar_t*>(probe.GetClassName());
  return RegisterToolkitClass(windowClass);
}

// The base Create leads to OnCreate, which reads m_creationSet, so the set is stored before that
// call. Keys are stored only once the window exists, so a failed creation leaves m_keys as it was.
bool cToolWindow::Create(cWindow* parent, const char16_t* text, std::uint32_t style, const cButtonSet* buttons,
                         const cAcceleratorTable* keys, cWindow* target) {
  m_commandTarget = target;
  m_creationSet = buttons;
  // Without a parent the window becomes a popup, since a WS_CHILD window cannot be created without
  // one.
  const std::uint32_t kind = parent ? WS_CHILD : WS_POPUP;
  const bool made = cWindow::Create(0, text ? text : u"", style | kind, cRect(), parent ? parent->GetHandle() : nullptr,
                                    0, const_cast<cButtonSet*>(buttons));
  // The set is only borrowed for the creation. Clearing the pointer before the result is tested
  // means that no path keeps it after the caller's set may be gone.
  m_creationSet = nullptr;
  if (!made) return false;
  m_keys = keys;
  m_leaveRequested = false;
  // The window was created with a default rectangle and gets its first real size here. The
  // measurement is for a horizontal strip, whatever the style says about vertical.
  const cPoint size = CalcLayoutSize(cPoint{0, 0}, false, true, false);
  MoveWindow(m_handle, 0, 0, size.x, size.y, TRUE);
  return true;
}

// Returning -1 from WM_CREATE makes Windows abandon the creation, so a refusal by the base class
// is passed on before any button is loaded.
LResult cToolWindow::OnCreate(tagCREATESTRUCTW* create) {
  if (cWindow::OnCreate(create) == -1) return -1;
  const std::int32_t fontHeight = FontHeightOf(m_skin);
  if (m_creationSet != nullptr) {
    LoadButtons(m_buttons, *m_creationSet, m_skin);
    m_hotItem = m_pressedItem = kNoToolItem;
    InvalidateRect(m_handle, nullptr, FALSE);
    // Set values are meant for a font height of 14 and scale with the skin's font. Multiplying
    // first keeps the precision: a padding of 3 at height 20 gives 60 / 14 = 4, while dividing
    // first would give 3.
    m_buttons.padding = cPoint{m_creationSet->padding.x * fontHeight / 14, m_creationSet->padding.y * fontHeight / 14};
    m_buttons.spacing = cPoint{m_creationSet->spacing.x * fontHeight / 14, m_creationSet->spacing.y * fontHeight / 14};
  }
  if (create->style & kToolFontIcons) {
    // Rounds the font height up to a multiple of 8: 14 gives 21 / 8 * 8 = 16, 16 stays 16, and 17
    // gives 24. IconSizeFor and LoadButtons use the same formula; change all three together, or
    // pictures are picked for one size and drawn at another.
    const std::int32_t side = (fontHeight + 7) / 8 * 8;
    m_buttons.iconSize = cPoint{side, side};
  }
  m_leaveRequested = false;
  // Comes after the loading, because setting the tip registers a tool for each command button
  // present at that moment. It also replaces any tip set before the window was created.
  SetToolTip(GetSharedToolTip());
  return 0;
}

// With a null tip UpdateToolTips is not called, so tools already told to the former tip stay in
// it.
void cToolWindow::SetToolTip(cWindow* toolTip) {
  m_toolTip = toolTip;
  if (m_toolTip) UpdateToolTips();
}

// --- items ---

cPoint cToolWindow::IconSizeFor(const cButtonList& list) const {
  // The style is read from the live window on each call, so the answer follows a style change.
  // Before the window exists the list's own size is used.
  if (m_handle && (GetWindowLongW(m_handle, GWL_STYLE) & kToolFontIcons)) {
    const std::int32_t side = (FontHeightOf(m_skin) + 7) / 8 * 8;
    return cPoint{side, side};
  }
  return list.iconSize;
}

// Shared by AddButton and AddButtonToGroup; it neither repaints nor updates tool tips. The list
// owns the button, and the returned pointer is good only until that button is removed.
cToolButton* cToolWindow::NewButton(cButtonList& list, std::int32_t command, std::int32_t textId) {
  auto button = std::make_unique<cToolButton>();
  button->command = command;
  button->textId = textId;
  if (command == kToolSeparator) {
    button->size = cPoint{4, 4};
  } else {
    // Font-sized icons apply to the window's own list only; a sub-group keeps the icon size stored
    // in it.
    const cPoint iconSize = &list == &m_buttons ? IconSizeFor(list) : list.iconSize;
    if (list.iconSet) {
      if (cIconInfo* info = list.iconSet->Find(command)) button->icon = info->GetPictureForSize(iconSize.x, iconSize.y);
    }
    button->size = list.buttonSize;
  }
  // Taken before the move empties the unique_ptr. The button itself stays put on the heap when the
  // vector grows, so the pointer survives later additions.
  cToolButton* added = button.get();
  list.buttons.push_back(std::move(button));
  ForgetLayout();
  // Must follow the size assignment above, because measuring replaces size.x. Passing the list
  // makes the minimum width and icon size come from the list that holds the button.
  if (command != kToolSeparator && textId != 0) MeasureButtonText(*added, nullptr, &list);
  return added;
}

// The whole window is invalidated because a new button can shift the others. Hosted controls are
// not moved here; that waits for the next RecalcLayout.
cToolButton* cToolWindow::AddButton(std::int32_t command, std::int32_t textId) {
  cToolButton* button = NewButton(m_buttons, command, textId);
  UpdateToolTips();
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
  return button;
}

// Unlike AddButton, this leaves tool tips and repainting to the caller.
cToolButton* cToolWindow::AddButtonToGroup(cButtonList& list, std::int32_t command, std::int32_t textId) {
  return NewButton(list, command, textId);
}

// The sub-group starts without buttons; the caller fills it through the returned button's
// subGroup.
cToolButton* cToolWindow::AddSubGroupButton(cButtonList& list, std::int32_t command, std::int32_t textId,
                                            bool dropDownOnClick) {
  cToolButton* button = AddButtonToGroup(list, command, textId);
  button->subGroup = list.MakeSubGroup();
  button->dropDownOnClick = dropDownOnClick ? 1 : 0;
  return button;
}

cToolButton* cToolWindow::AddControlButton(cWindow* control) {
  cToolButton* added = AddControlButtonToGroup(m_buttons, control);
  UpdateToolTips();
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
  return added;
}

// The button takes the control's dialog id as its command and the control's current outer size as
// its own. Create and size the control first: without a handle both keep their defaults. Nothing
// here shows or moves the control.
cToolButton* cToolWindow::AddControlButtonToGroup(cButtonList& list, cWindow* control) {
  auto button = std::make_unique<cToolButton>();
  if (control && control->GetHandle()) {
    button->command = GetDlgCtrlID(control->GetHandle());
    RECT rect{};
    GetWindowRect(control->GetHandle(), &rect);
    button->size = cPoint{rect.right - rect.left, rect.bottom - rect.top};
  }
  button->hostedControl = control;
  cToolButton* added = button.get();
  list.buttons.push_back(std::move(button));
  ForgetLayout();
  return added;
}

// Replaces the list's content with that of the set, going down into sub-groups by recursion, so a
// set must not contain itself. Entries win over the plain command array when both are given.
// Repainting, and tool tips after a later reload, are left to the caller.
bool cToolWindow::LoadButtons(cButtonList& list, const cButtonSet& set, Skin::cSkin* skin) {
  RemoveAllButtons(list);
  list.iconSet = &list.ownIconSet;
  // A negative count is treated as an empty set.
  const std::int64_t count = std::max<std::int64_t>(0, set.count);
  cIconStrip strip;
  strip.bitmapId = set.bitmapId;
  strip.cellWidth = set.iconSize;
  // Ids come either from a plain array or from inside the entry records. For records the address
  // of the first command is paired with a stride of one whole entry, so the same strip description
  // serves both.
  strip.ids = set.entries ? &set.entries[0].command : set.commands;
  strip.count = std::int32_t(count);
  strip.entryStride = set.entries ? std::int32_t(sizeof(cToolButtonSetEntry)) : 4;
  // Loading replaces the set's content; no strip leaves it empty.
  list.ownIconSet.Load(&strip, set.bitmapId != 0 && count > 0 && strip.ids ? 1 : 0);
  const std::int32_t fontHeight = FontHeightOf(skin);
  list.padding = set.padding;
  list.spacing = set.spacing;
  // Scaled from the reference font height of 14: a padding of 6 at height 28 becomes 6 * 28 / 14 =
  // 12. Without a skin the set's values stay as they are.
  if (skin) {
    list.padding = cPoint{set.padding.x * fontHeight / 14, set.padding.y * fontHeight / 14};
    list.spacing = cPoint{set.spacing.x * fontHeight / 14, set.spacing.y * fontHeight / 14};
  }
  const bool fontIcons = m_handle && (GetWindowLongW(m_handle, GWL_STYLE) & kToolFontIcons);
  const std::int32_t side = fontIcons ? (FontHeightOf(skin ? skin : m_skin) + 7) / 8 * 8 : set.iconSize;
  list.iconSize = cPoint{side, side};
  for (std::int64_t i = 0; i < count; ++i) {
    auto button = std::make_unique<cToolButton>();
    button->command = set.entries ? set.entries[i].command : (set.commands ? set.commands[i] : 0);
    button->textId = set.entries ? set.entries[i].textId : 0;
    // Commands below 1 act as separators: a small fixed size, no icon and no text measurement. A
    // set with neither entries nor commands yields only these, since each command is then 0.
    if (button->command < 1) {
      button->size = cPoint{2, 2};
    } else {
      button->size = list.iconSize;
      if (cIconInfo* info = list.iconSet->Find(button->command)) {
        button->icon = info->GetPictureForSize(list.iconSize.x, list.iconSize.y);
      }
    }
    cToolButton* added = button.get();
    list.buttons.push_back(std::move(button));
    // Measured after the icon lookup, because a button with an icon needs extra width for it.
    if (added->command >= 1 && added->textId >= 1) MeasureButtonText(*added, nullptr, &list);
    if (set.entries && set.entries[i].subGroup) {
      added->subGroup = list.MakeSubGroup();
      // The sub-group loads its own icon strip, padding and spacing from its own set; only the
      // skin is handed down.
      LoadButtons(*added->subGroup, *set.entries[i].subGroup, skin);
    }
  }
  return true;
}

// Walks sub-groups as well, since controls may be hosted at any depth. The control in keepShown is
// left visible wherever it is found.
void cToolWindow::HideHostedControls(cButtonList& list, const cWindow* keepShown) {
  for (const auto& button : list.buttons) {
    if (button->hostedControl && button->hostedControl != keepShown && button->hostedControl->GetHandle()) {
      ShowWindow(button->hostedControl->GetHandle(), SW_HIDE);
    }
    if (button->subGroup) HideHostedControls(*button->subGroup, keepShown);
  }
}

// The hiding has to come before Clear, as the buttons hold the only references used here to reach
// the controls. Hot and pressed items are reset just for m_buttons, the list they index. Callers
// refresh tool tips and repaint themselves.
void cToolWindow::RemoveAllButtons(cButtonList& list, const cWindow* keepShown) {
  ForgetLayout();
  HideHostedControls(list, keepShown);
  list.Clear();
  if (&list == &m_buttons) m_hotItem = m_pressedItem = kNoToolItem;
}

void cToolWindow::RemoveButtonAt(std::size_t index) {
  if (index >= m_buttons.Count()) return;
  cToolButton& button = *m_buttons.At(index);
  if (button.hostedControl && button.hostedControl->GetHandle()) ShowWindow(button.hostedControl->GetHandle(), SW_HIDE);
  if (button.subGroup) HideHostedControls(*button.subGroup);
  // Erasing destroys the button and ends the reference taken above, so its controls are hidden
  // first. Later buttons move down by one index, which is why the hot and pressed items are reset
  // below.
  m_buttons.buttons.erase(m_buttons.buttons.begin() + std::ptrdiff_t(index));
  ForgetLayout();
  m_hotItem = m_pressedItem = kNoToolItem;
  UpdateToolTips();
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// Does nothing further when the list reports that no button was removed, so the hot item and the
// picture on screen stay as they are.
void cToolWindow::RemoveLayerMaskButton() {
  if (!m_buttons.RemoveLayerMaskButton()) return;
  ForgetLayout();
  m_hotItem = m_pressedItem = kNoToolItem;
  UpdateToolTips();
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// An index at or beyond Count() means nothing was promoted; it is returned to the caller without
// any repaint.
std::size_t cToolWindow::PromoteSubButton(std::int32_t command) {
  const std::size_t index = m_buttons.PromoteSubButton(command);
  if (index < m_buttons.Count()) {
    UpdateToolTips();
    RepaintItem(index);
  }
  return index;
}

// Overwrites the widths that MeasureButtonText worked out for texts; UpdateTexts brings them back,
// with the new size as the minimum width.
void cToolWindow::SetButtonSize(cPoint size) {
  m_buttons.buttonSize = size;
  for (const auto& button : m_buttons.buttons) {
    if (button->command != kToolSeparator) button->size = size;
  }
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// --- button states ---

void cToolWindow::ShowButton(std::int32_t command, bool show) {
  cToolButton* button = m_buttons.FindCommand(command);
  // Leaves when the button is already as wanted: with show true, a visible button gives false ==
  // false. The XOR below relies on this test, since it would otherwise flip the state the wrong
  // way.
  if (!button || button->IsHidden() == !show) return;
  button->state ^= kToolButtonHidden;
  if (button->attachedWindow && button->attachedWindow->GetHandle()) {
    // SW_SHOWNA shows the attached window without taking activation from the current one.
    ShowWindow(button->attachedWindow->GetHandle(), show ? SW_SHOWNA : SW_HIDE);
  }
  RecalcLayout();
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

void cToolWindow::EnableButton(std::int32_t command, bool enable) {
  std::size_t index = 0;
  cToolButton* button = m_buttons.FindCommand(command, &index);
  if (!button || button->IsDisabled() == !enable) return;
  button->state ^= kToolButtonDisabled;
  // The state bit is changed in every case, but the item at m_askedItem gets no repaint from here.
  if (index != m_askedItem) RepaintItem(index);
}

void cToolWindow::CheckButton(std::int32_t command, bool checked) {
  std::size_t index = 0;
  cToolButton* button = m_buttons.FindCommand(command, &index);
  // The masked bit is turned into a bool before comparing, because the mask's value need not be 1.
  // The XOR below depends on the two being different.
  if (!button || ((button->state & kToolButtonChecked) != 0) == checked) return;
  button->state ^= kToolButtonChecked;
  if (index != m_askedItem) RepaintItem(index);
}

void cToolWindow::SetButtonText(std::int32_t command, const char16_t* text) {
  cToolButton* button = m_buttons.FindCommand(command);
  if (!button) return;
  const std::u16string value(text ? text : u"");
  if (button->hasOwnText && button->ownText == value && button->textId == 0) return;
  // Texts of tool buttons hold at most 255 units.
  button->ownText = value.substr(0, kButtonTextCapacity - 1);
  button->hasOwnText = true;
  // ButtonText prefers a text id over the button's own text, so the id has to be cleared before
  // measuring or the old text would still be used.
  button->textId = 0;
  MeasureButtonText(*button, nullptr);
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// --- geometry ---

cPoint cToolWindow::PaddingInEffect(const cButtonList& list) const {
  // Works on a copy, so the tablet allowance never accumulates in the list. At font height 14 it
  // adds 7 to each axis.
  cPoint padding = list.padding;
  if (s_tabletMode) {
    padding.x += FontHeightOf(m_skin) / 2;
    padding.y += FontHeightOf(m_skin) / 2;
  }
  return padding;
}

// Gathers what the layout functions need at this moment. It points at m_buttons instead of copying
// it, so buttons must not be added or removed while a walk using it is running. Without a handle
// the style is 0.
cToolLayoutSource cToolWindow::LayoutSource() const {
  cToolLayoutSource source;
  source.list = &m_buttons;
  source.style = m_handle ? std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE)) : 0;
  source.margins = margins;
  source.crossCount = crossCount;
  source.padding = PaddingInEffect(m_buttons);
  return source;
}

void cToolWindow::BeginButtonLayout(cButtonLayoutCursor& cursor, const cRect& bounds, bool vertical) const {
  BeginToolButtonLayout(cursor, LayoutSource(), bounds, vertical);
}

cPoint cToolWindow::CalcLayoutSize(cPoint maximum, bool unboundedWidth, bool unboundedHeight, bool vertical) const {
  return CalcToolLayoutSize(LayoutSource(), maximum, unboundedWidth, unboundedHeight, vertical);
}

namespace {

// A null window gives an all-zero rectangle, so layout calls work before creation.
cRect ClientOf(HWND window) {
  RECT client{};
  if (window) GetClientRect(window, &client);
  return GDI::FromRECT(client);
}

}  // namespace

// Uses the same source, client area and direction as HitTest and OnPaint; a change to one has to
// reach the others, or clicks land on the wrong button.
cRect cToolWindow::GetButtonRect(std::size_t index) const {
  const cToolLayoutSource source = LayoutSource();
  return GetToolButtonRect(source, ClientOf(m_handle), (source.style & kToolVertical) != 0, index);
}

std::size_t cToolWindow::HitTest(cPoint point) const {
  const cToolLayoutSource source = LayoutSource();
  return ToolHitTest(source, ClientOf(m_handle), (source.style & kToolVertical) != 0, point);
}

// No background erase is requested, because OnPaint covers the area with a finished picture.
void cToolWindow::RepaintItem(std::size_t index) {
  if (!m_handle || index == kNoToolItem) return;
  const RECT rect = GDI::ToRECT(GetButtonRect(index));
  InvalidateRect(m_handle, &rect, FALSE);
}

namespace {

// A hosted control centred on its button's place; one already there is left alone (a move
// repaints it).
void PlaceHostedControl(const cToolButton& button, const cRect& place) {
  if (!button.hostedControl || !button.hostedControl->GetHandle()) return;
  const HWND control = button.hostedControl->GetHandle();
  RECT own{};
  GetWindowRect(control, &own);
  // GetWindowRect answers in screen coordinates, while MoveWindow expects those of the parent's
  // client area. Both corners are converted so that the comparison below is like with like.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&own), 2);
  const int w = own.right - own.left, h = own.bottom - own.top;
  // Centres by averaging the edges: a place from 10 to 50 and a control 24 wide give (10 + 50 -
  // 24) / 2 = 18, leaving 8 on each side.
  const int x = (place.left + place.right - w) / 2, y = (place.top + place.bottom - h) / 2;
  if (own.left != x || own.top != y) MoveWindow(control, x, y, w, h, TRUE);
}

}  // namespace

// Lays out for the given size, not the current client area, so controls can be placed for a size
// the window does not have yet. Tool tips and the recorded layout are untouched.
void cToolWindow::PlaceHostedControls(cPoint size) {
  if (!m_handle) return;
  const cToolLayoutSource source = LayoutSource();
  cButtonLayoutCursor c;
  for (BeginToolButtonLayout(c, source, cRect(0, 0, size.x, size.y), (source.style & kToolVertical) != 0); !c.AtEnd();
       NextToolButtonLayout(c)) {
    PlaceHostedControl(*c.item, c.rect);
  }
}

// Walks the buttons once, placing child windows and recording what each button would look like,
// then compares this with the previous record to decide what to invalidate. Whatever affects a
// button's look has to be part of the record, or a change to it goes unpainted here.
void cToolWindow::RecalcLayout() {
  if (!m_handle) return;
  ++m_layouts;
  const cToolLayoutSource source = LayoutSource();
  const cLaidOutWindow window{ClientOf(m_handle), source.style, m_skin, blackBackground, GetFocus() == m_handle};
  std::vector<cLaidOutButton> laidOut;
  laidOut.reserve(m_buttons.Count());
  cButtonLayoutCursor c;
  for (BeginToolButtonLayout(c, source, ClientOf(m_handle), (source.style & kToolVertical) != 0); !c.AtEnd();
       NextToolButtonLayout(c)) {
    const cToolButton& button = *c.item;
    // Same coding as ButtonState in OnPaint: 2 for pressed, 1 for hot, 0 otherwise. A pressed item
    // counts only while it is also the hot one.
    const std::int32_t hot = c.index == m_hotItem ? (c.index == m_pressedItem ? 2 : 1) : 0;
    laidOut.push_back(cLaidOutButton{c.index, button.command, c.rect, ButtonText(button), button.icon, button.state, hot,
                                     button.subGroup != nullptr});
    PlaceHostedControl(button, c.rect);
    // An attached window keeps its size and goes to the button's top left corner, unlike a hosted
    // control, which is centred. It is moved only when its position differs.
    if (button.attachedWindow && button.attachedWindow->GetHandle()) {
      const HWND attached = button.attachedWindow->GetHandle();
      RECT own{};
      GetWindowRect(attached, &own);
      MapWindowPoints(nullptr, GetParent(attached), reinterpret_cast<POINT*>(&own), 2);
      if (own.left != c.rect.left || own.top != c.rect.top)
        SetWindowPos(attached, nullptr, c.rect.left, c.rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  UpdateToolTips();
  // A layout that moves and changes nothing paints nothing; otherwise only the buttons that
  // differ, in their old and new places.
  if (!m_laidOutKnown || !(window == m_laidOutWindow) || laidOut.size() != m_laidOut.size()) {
    InvalidateRect(m_handle, nullptr, FALSE);
  } else {
    // Pairing by position is valid because the sizes were found equal above.
    for (std::size_t i = 0; i < laidOut.size(); ++i) {
      if (laidOut[i] == m_laidOut[i]) continue;
      for (const cRect& place : {m_laidOut[i].rect, laidOut[i].rect}) {
        const RECT rect = GDI::ToRECT(place);
        InvalidateRect(m_handle, &rect, FALSE);
      }
    }
  }
  m_laidOut = std::move(laidOut);
  m_laidOutWindow = window;
  m_laidOutKnown = true;
}

// Measuring comes first because the new widths feed the layout.
void cToolWindow::UpdateTexts() {
  MeasureAllTexts(m_buttons);
  RecalcLayout();
}

// Compares m_told, a copy of what the tip already holds for this window, with the current buttons
// and sends only the differences: additions, moved rectangles and emptied ones. Returns early
// until both the tip and this window have handles.
void cToolWindow::UpdateToolTips() {
  if (!m_toolTip || !m_toolTip->GetHandle() || !m_handle) return;
  HWND tip = m_toolTip->GetHandle();
  // The tip identifies a tool by window and id together, so each message about a tool must carry
  // the same pair.
  auto toolFor = [this](std::uintptr_t key, const cRect& rect) {
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = m_handle;
    info.uId = key;
    info.rect = GDI::ToRECT(rect);
    return info;
  };
  // Another tip, or this window made again: what the tip holds for the window is read
  // back from it. A window that told no tip before has no tools in any (nothing is read
  // for each new window, though the shared tip holds the tools of all of them).
  if (m_toldTip != tip || m_toldWindow != m_handle) {
    m_told.clear();
    const LRESULT tools = m_toldTip ? SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < tools; ++i) {
      TTTOOLINFOW info{};
      info.cbSize = sizeof(info);
      // The tip is shared, so tools belonging to other windows are passed over.
      if (!SendMessageW(tip, TTM_ENUMTOOLSW, WPARAM(i), reinterpret_cast<LPARAM>(&info)) || info.hwnd != m_handle)
        continue;
      m_told.push_back(cToldTool{info.uId, std::int32_t(info.lParam), GDI::FromRECT(info.rect)});
    }
    m_toldTip = tip;
    m_toldWindow = m_handle;
  }
  // The buttons' places in one walk (a hidden button's stays empty).
  const std::size_t count = m_buttons.Count();
  std::vector<cRect> places(count);
  {
    const cToolLayoutSource source = LayoutSource();
    cButtonLayoutCursor c;
    for (BeginToolButtonLayout(c, source, ClientOf(m_handle), (source.style & kToolVertical) != 0); !c.AtEnd();
         NextToolButtonLayout(c))
      places[c.index] = c.rect;
  }
  // A command button's tool is keyed by its command and how many buttons of that command
  // come before it.
  std::vector<std::uintptr_t> wanted;
  wanted.reserve(count);
  auto find = [this](std::uintptr_t key) {
    return std::find_if(m_told.begin(), m_told.end(), [key](const cToldTool& t) { return t.key == key; });
  };
  for (std::size_t i = 0; i < count; ++i) {
    const cToolButton* button = m_buttons.At(i);
    if (!button || button->command <= 0) continue;
    const std::int32_t command = button->command;
    // The first button of command 100 gets key 100, the second 100 + 2^32 = 4294967396, and so on.
    // The upper half holds the running number, which relies on a 64-bit uintptr_t.
    std::uintptr_t key = std::uint32_t(command);
    while (std::find(wanted.begin(), wanted.end(), key) != wanted.end()) key += std::uintptr_t(1) << 32;
    wanted.push_back(key);
    auto told = find(key);
    if (told == m_told.end()) {
      TTTOOLINFOW info = toolFor(key, places[i]);
      // Lets the tip subclass the window and see its mouse messages itself, so they need not be
      // relayed.
      info.uFlags = TTF_SUBCLASS;
      info.lParam = command;
      info.hinst = GetToolkitInstance();
      // The tip asks for the text through a notification when it needs it, so a changed text needs
      // no update here.
      info.lpszText = LPSTR_TEXTCALLBACKW;
      SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
      m_told.push_back(cToldTool{key, command, places[i]});
    } else if (told->rect != places[i]) {
      // A button that moved: only its rectangle.
      TTTOOLINFOW info = toolFor(key, places[i]);
      SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
      told->rect = places[i];
    }
  }
  // A tool whose button went keeps its place in the tip with an empty rectangle, where no
  // pointer finds it: deleting a tool unhooks the window for all its tools (the tip stops
  // seeing the mouse), and the command may come back in the next tool's set.
  bool parked = false;
  // Tools already empty are skipped, so they cost no further messages. If the command returns, its
  // key is still in m_told and the loop above merely gives it a new rectangle.
  for (cToldTool& told : m_told) {
    if (RectIsEmpty(told.rect) || std::find(wanted.begin(), wanted.end(), told.key) != wanted.end()) continue;
    told.rect = cRect();
    TTTOOLINFOW info = toolFor(told.key, told.rect);
    SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
    parked = true;
  }
  // A tip shown for a button that went names a command no longer there.
  if (parked && IsWindowVisible(tip)) {
    TTTOOLINFOW current{};
    current.cbSize = sizeof(current);
    // The window is checked too, because the shared tip may be showing a tool of another window,
    // which must stay up.
    if (SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&current)) && current.hwnd == m_handle &&
        std::find(wanted.begin(), wanted.end(), current.uId) == wanted.end())
      SendMessageW(tip, TTM_POP, 0, 0);
  }
}

// Empty unless the style shows texts. A text id comes first; if it yields nothing, the button's
// own text is the fallback. Measuring and painting both call this, so the width always belongs to
// the text drawn.
std::u16string cToolWindow::ButtonText(const cToolButton& button) const {
  const std::uint32_t style = m_handle ? std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE)) : 0;
  if (!(style & kToolShowTexts)) return std::u16string();
  if (button.textId >= 1) {
    if (style & kToolKeepMnemonics) {
      Container::cWideString tip;
      if (GetUIToolTipText(button.textId, tip)) return std::u16string(tip.View());
    } else {
      const char16_t* text = GetUITextOrEmpty(button.textId);
      if (text && *text) {
        char16_t tip[kButtonTextCapacity];
        FormatCommandTextWithShortcut(tip, kButtonTextCapacity, text, nullptr);
        return tip;
      }
    }
  }
  return button.hasOwnText ? button.ownText : std::u16string();
}

// Sets only the width; the height stays as it was. A null device context means one is borrowed
// from the window, and a null list means m_buttons. On any early return the old size remains.
void cToolWindow::MeasureButtonText(cToolButton& button, void* dcHandle, const cButtonList* list) {
  if (!m_handle || !(GetWindowLongW(m_handle, GWL_STYLE) & kToolShowTexts)) return;
  if (button.textId < 1 && !button.hasOwnText) return;
  const std::u16string text = ButtonText(button);
  if (text.empty()) return;
  HDC dc = static_cast<HDC>(dcHandle);
  HDC own = nullptr;
  if (!dc) dc = own = GetDC(m_handle);
  if (!dc) return;
  // OnPaint selects this same font; measuring with another would give widths that do not fit the
  // drawn text.
  HGDIOBJ oldFont = m_skin ? SelectObject(dc, m_skin->GetFont(Skin::FontNormal)) : nullptr;
  float x = 0, width = 0;
  const bool measured = MeasureText(dc, text, x, width);
  if (oldFont) SelectObject(dc, oldFont);
  if (own) ReleaseDC(m_handle, own);
  if (!measured) return;
  const cButtonList& owner = list ? *list : m_buttons;
  const std::int32_t icon = button.icon ? IconSizeFor(owner).x + 4 : 0;
  // With x 2.5, width 40.25 and a 16 pixel icon, this is 42 + 8 + 20 - 2 = 68. The list's button
  // width is the lower limit, so short texts do not shrink a button.
  button.size.x = std::max(owner.buttonSize.x, std::int32_t(x + width) + 8 + icon - std::int32_t(x));
}

// One device context serves all the buttons. The walk goes one level down, to the buttons of
// direct sub-groups.
void cToolWindow::MeasureAllTexts(cButtonList& list) {
  if (!m_handle) return;
  HDC dc = GetDC(m_handle);
  for (const auto& button : list.buttons) {
    MeasureButtonText(*button, dc, &list);
    if (button->subGroup) {
      for (const auto& sub : button->subGroup->buttons) MeasureButtonText(*sub, dc, button->subGroup.get());
    }
  }
  ReleaseDC(m_handle, dc);
}

// --- painting ---

bool cToolWindow::OnPaint() {
  GDI::cPaintDC dc(this);
  const cRect client = ClientOf(m_handle);
  if (client.right <= 0 || client.bottom <= 0 || !m_skin) return true;
  // A picture of the same size is lent again (blank) at the next paint of a button.
  const GDI::cScratchPictureDC scratch(SIZE{client.right, client.bottom});
  if (!scratch.Get()) return true;
  GDI::cPictureDC& picture = *scratch.Get();
  // The picture is borrowed, so its previous font is put back before it is returned.
  HGDIOBJ oldFont = SelectObject(picture.hdc, m_skin->GetFont(Skin::FontNormal));
  const std::uint32_t style = std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE));
  bool painted = false;
  // The parent may decline by returning false, and the window then draws its own background.
  if (style & kToolParentBackground) {
    if (cWindow* parent = GetParentObject()) painted = parent->DrawChildBackground(&picture, this);
  }
  if (!painted) {
    if (blackBackground)
      picture.FillSolidRect(client, 0xFF000000u);
    else
      m_skin->DrawToolWindowBackground(picture, client);
  }
  const bool vertical = (style & kToolVertical) != 0;
  const bool focused = GetFocus() == m_handle;
  const cToolLayoutSource source = LayoutSource();
  const cPoint iconSize = IconSizeFor(m_buttons);
  // A pressed or checked button repaints its own rectangle only; the buttons outside the
  // paint's area would be clipped away, so they are not drawn (a margin for their edges).
  const RECT& area = dc.GetPaintStruct().rcPaint;
  // With a paint area from 30 to 60 the test range is 26 to 64: a button ending at 26 is skipped,
  // one ending at 27 is drawn.
  const cRect dirty(area.left - 4, area.top - 4, area.right + 4, area.bottom + 4);
  cButtonLayoutCursor c;
  for (BeginToolButtonLayout(c, source, client, vertical); !c.AtEnd(); NextToolButtonLayout(c)) {
    if (c.rect.right <= dirty.left || c.rect.left >= dirty.right || c.rect.bottom <= dirty.top ||
        c.rect.top >= dirty.bottom)
      continue;
    const cToolButton& button = *c.item;
    const std::u16string text = ButtonText(button);
    Skin::cButtonState state;
    std::uint32_t kind = 0;
    if (style & kToolSkinFlag) kind |= 0x10;
    if (style & kToolTextBelow) kind |= 0x20;
    // 0x40 is set only when texts are shown and kToolTextBelow is absent.
    if (style & kToolShowTexts) kind |= (style & kToolTextBelow) ? 0x20 : 0x40;
    state.ButtonKind = kind;
    state.ButtonChecked = (button.state & kToolButtonChecked) ? 1 : 0;
    // Disabled wins over hot and pressed, so a disabled button under the pointer does not light
    // up.
    if (button.IsDisabled())
      state.ButtonState = 3;
    else if (c.index == m_hotItem)
      state.ButtonState = c.index == m_pressedItem ? 2 : 1;
    else
      state.ButtonState = 0;
    state.ButtonFocused = focused && c.index == m_hotItem;
    state.ButtonIcon = button.icon;
    state.ButtonIconWidth = iconSize.x;
    state.ButtonIconHeight = iconSize.y;
    // Points into the local string above, which lives until the end of this pass and so outlasts
    // the draw call.
    state.ButtonText = (style & kToolShowTexts) && !text.empty() ? text.c_str() : nullptr;
    state.ButtonRect = c.rect;
    state.ButtonDropDown = button.subGroup ? 1 : 0;
    // Ungrouped buttons all pass as number 0 of 1; grouped ones pass their index and the total,
    // hidden buttons included.
    state.ButtonHueIndex = (style & kToolGrouped) ? std::int32_t(c.index) : 0;
    state.ButtonHueCount = (style & kToolGrouped) ? std::int32_t(m_buttons.Count()) : 1;
    state.ButtonNoBack = blackBackground ? 1 : 0;
    // A 4 by 4 square, one pixel in from the lower right corner: a button ending at 100, 30 gets
    // 95, 25 to 99, 29.
    const cRect marker(c.rect.right - 5, c.rect.bottom - 5, c.rect.right - 1, c.rect.bottom - 1);
    m_skin->DrawToolButton(picture, button.command > 0, state, vertical, marker, cPoint{0, 0});
  }
  // Drawn after the buttons, so the frame lies on top where they meet.
  m_skin->DrawToolWindowFrame(picture, client, focused);
  SelectObject(picture.hdc, oldFont);
  // Only the paint area is copied. Skipped buttons are absent from the picture, so copying more
  // would erase them from the screen.
  BitBlt(dc.hdc, area.left, area.top, area.right - area.left, area.bottom - area.top, picture.hdc, area.left, area.top,
         SRCCOPY);
  return true;
}

// The window class asks for no redraw on resizing, so the repaint after a new size comes from
// RecalcLayout, which sees that the client area changed.
void cToolWindow::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  RecalcLayout();
}

// Focus affects both the frame and the hot button, so the whole window is repainted, here and in
// OnKillFocus.
void cToolWindow::OnSetFocus(cWindow* previous) {
  cWindow::OnSetFocus(previous);
  InvalidateRect(m_handle, nullptr, FALSE);
}

void cToolWindow::OnKillFocus(cWindow* next) {
  cWindow::OnKillFocus(next);
  InvalidateRect(m_handle, nullptr, FALSE);
}

}  // namespace Window
