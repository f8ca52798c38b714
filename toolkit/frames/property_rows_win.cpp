/*
 * Makes the child windows of option-page rows, places them on a three-column grid, shows or hides
 * them and destroys them with their row. Creation follows a fixed order: the row's height is set,
 * the row joins the panel's root, and only then is its rect worked out, because its top is the sum
 * of the visible rows listed before it. Layout later receives a rect and places the controls
 * again, often at other sizes than at creation. Show changes the label's visible style, which
 * IsVisible reads back, so a hidden labeled row gives up its space in GetChildTop. Most rows share
 * this path through OpenLabeledRow and the cLabeledProperty base.
 */
#include <windows.h>

#include <algorithm>

#include "raster/text_runs_win.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/frames/frame_wnd.h"
#include "toolkit/frames/property_model.h"
#include "toolkit/frames/property_tree.h"
#include "toolkit/frames/row_controls_win.h"

namespace Window {

namespace {

using RowControls::ClientOf;
using RowControls::DestroyControl;
using RowControls::Place;
using RowControls::ShowControl;
using RowControls::SkinOf;

// Without a skin or a window the control keeps the font it has; the TRUE makes it redraw at once.
void SetRowFont(cWindow& control, cWindow* panel) {
  if (Skin::cSkin* skin = SkinOf(panel))
    if (control.GetHandle()) SendMessageW(control.GetHandle(), WM_SETFONT, WPARAM(skin->GetFont(Skin::FontNormal)), TRUE);
}

// A row's top and a rect of its width in the panel, from the rows already there.
cRect RowRect(cProperty& row, cWindow* panel) {
  const cRect client = ClientOf(panel);
  // The row must already be in its root's list with its height set. Before AddToPanel there is no
  // parent, and the rect would start at 0, over the first row.
  const std::int32_t top = row.parent ? row.parent->GetChildTop(&row) : 0;
  return {client.left, top, client.right, top + row.GetRowHeight()};
}

// A row of the given height joins the panel; its label goes in the first column of the
// row, or of its first line when the row has one (the label's own height is not kept).
struct cOpenedRow {
  // The whole row, also when the grid beside it covers only the first line.
  cRect rect;
  cRowGrid grid;  // of the first line, or of the whole row
};
// Callers get the rect and grid as they stand before any control but the label exists. With a
// firstLineHeight of 20 and a height of 36 the grid covers the top 20 only, so a control that
// spans both lines needs a new grid made from rect.
cOpenedRow OpenLabeledRow(cLabeledProperty& row, std::int32_t labelId, std::int32_t height, cWindow* panel,
                          std::int32_t firstLineHeight = 0) {
  // RowRect reads the height through GetRowHeight, so it has to be set before the rect is
  // computed.
  row.rowHeight = height;
  row.AddToPanel(panel);
  const cRect rect = RowRect(row, panel);
  const cRowGrid grid =
      ComputeRowGrid(firstLineHeight > 0 ? cRect{rect.left, rect.top, rect.right, rect.top + firstLineHeight} : rect);
  row.CreateRow(labelId, grid.column1, panel);
  // CreateRow has overwritten the height with one and a half lines. At a line height of 16 a
  // check-box row asks for 20, CreateRow sets 24, and this puts 20 back; otherwise the rows below
  // would start 4 lower. The AddToPanel call inside CreateRow changes nothing, as the row has
  // joined by then.
  row.rowHeight = height;
  return {rect, grid};
}

// A control of the row in the panel, with the skin's font; false when it cannot be made.
bool MakeRowControl(cWindow& control, std::uint32_t exStyle, const char16_t* text, std::uint32_t style, const cRect& r,
                    cWindow* panel, std::int32_t id, bool subclass) {
  // The font can be set only once the window exists. On failure the caller decides whether the row
  // as a whole has failed; for labels the result is ignored.
  if (!control.CreateControl(exStyle, text, style, r, panel, std::uint32_t(id), subclass)) return false;
  SetRowFont(control, panel);
  return true;
}

// A number box of the row: a sunken single-line edit with the attach flags.
bool MakeNumberBox(cNumberEditBox& box, const char16_t* text, std::uint32_t extraStyle, std::uint32_t attachFlags,
                   const cRect& r, cWindow* panel, std::int32_t id) {
  // Right-aligned from the start: an edit control takes its alignment when it is made,
  // and under Wine the box's own ES_RIGHT, set after, leaves the number at the left.
  return box.CreateChildControl(WS_EX_CLIENTEDGE, text,
                                extraStyle | WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT, attachFlags,
                                r, panel, std::uint32_t(id));
}

}  // namespace

// Falls back to 16 without a skin or with a font height of 0 or less, so the heights derived from
// it stay positive.
std::int32_t PropertyLineHeight(cWindow* panel) {
  Skin::cSkin* skin = SkinOf(panel);
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 16;
}

// Clears the links in both directions. RemoveChild takes this row out of its root's list, and the
// loop clears the parent of rows that still point here, so a row that outlives its root does not
// call RemoveChild on a destroyed object.
cProperty::~cProperty() {
  if (parent) parent->RemoveChild(this);
  for (cProperty* child : children)
    if (child->parent == this) child->parent = nullptr;
}

// rowHeight is the base value; the height in use also depends on the large-rows mode. Code that
// stacks rows must call this and not read rowHeight.
std::int32_t cProperty::GetRowHeight() const { return RowHeight(rowHeight, GetLargeRowsMode()); }

// The top comes from the row's place in its root, so the result changes when a row above is shown,
// hidden or resized. A row without a parent is measured from 0.
cRect cProperty::GetCellRect(cWindow* panel, std::int32_t first, std::int32_t count, std::int32_t span) const {
  const std::int32_t top = parent ? parent->GetChildTop(this) : 0;
  return CellRect(ClientOf(panel), first, count, span, top, GetRowHeight());
}

// Sums height plus a gap of 4 for the visible rows before the given one. With visible rows of 24
// and 20 the second starts at 28. A null or unlisted row never matches, so the sum runs over the
// whole list: 52 here, with the gap after the last row included.
std::int32_t cProperty::GetChildTop(const cProperty* row) const {
  std::int32_t top = 0;
  for (const cProperty* child : children) {
    if (child == row) break;
    if (child->IsVisible()) top += child->GetRowHeight() + 4;
  }
  return top;
}

// The cast gives null for a null window or one that is not a property panel; the row then stays
// without a parent. A second call for the same panel returns early, which keeps the row from being
// listed twice and counted twice in GetChildTop.
void cProperty::AddToPanel(cWindow* panel) {
  auto* p = dynamic_cast<cPropertyPanel*>(panel);
  if (!p || parent == &p->root) return;
  parent = &p->root;
  p->root.children.push_back(this);
}

// The remaining rows keep their order, which is the display order. The parent is cleared only when
// it is this root, so a row that belongs elsewhere keeps its link.
void cProperty::RemoveChild(cProperty* row) {
  children.erase(std::remove(children.begin(), children.end(), row), children.end());
  if (row && row->parent == this) row->parent = nullptr;
}

// --- labeled rows ---

cLabeledProperty::~cLabeledProperty() {
  // Derived destructors run first, so the row's other controls are gone before the label. The base
  // destructor takes the row off its root's list last.
  DestroyControl(label);
}

// Reads the label's own style bit, which does not depend on whether the panel itself is shown, so
// rows can be stacked while the panel is hidden. A row without a label has no bit to read and
// counts as visible.
bool cLabeledProperty::IsVisible() const {
  if (!label.GetHandle()) return true;
  return (GetWindowLongW(label.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void cLabeledProperty::Show(bool show) { ShowControl(label, show); }

// Only the text width is cached, not the overhang, so a new room costs no new measuring. It may be
// called on each layout.
std::int32_t cLabeledProperty::LabelOverhang(std::int32_t room) {
  HWND window = label.GetHandle();
  if (!window) return 0;
  // Room for 255 characters and the terminator; a longer label is measured by its first 255.
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  // WM_GETFONT answers null when the control has not been given a font; the current skin's normal
  // font is then used for measuring.
  HFONT font = HFONT(SendMessageW(window, WM_GETFONT, 0, 0));
  if (!font)
    if (Skin::cSkin* skin = Skin::GetCurrentSkin()) font = skin->GetFont(Skin::FontNormal);
  const std::u16string shown(reinterpret_cast<const char16_t*>(text));
  // Text and font together are the key of the cached width. A new font at the same handle value
  // with the same text would not be noticed.
  if (shown != m_measuredText || font != m_measuredFont) {
    m_measuredText = shown;
    m_measuredFont = font;
    // An empty label keeps this 0 and needs no device context.
    m_measuredWidth = 0;
    if (!shown.empty()) {
      HDC dc = GetDC(window);
      HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
      RECT r{};
      // Without SS_NOPREFIX a static control takes "&" as a mnemonic mark and does not draw it, so
      // the measuring has to treat it the same way or the width would be too large.
      const bool noPrefix = (GetWindowLongPtrW(window, GWL_STYLE) & SS_NOPREFIX) != 0;
      // Measured as the label draws it: runs of the faces that hold its letters.
      TextRuns::Draw(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE | (noPrefix ? DT_NOPREFIX : 0));
      // The old font goes back before the context is released, so the label's font is not left
      // selected in it.
      if (old) SelectObject(dc, old);
      ReleaseDC(window, dc);
      m_measuredWidth = r.right - r.left;
    }
  }
  // A text 70 wide in a room of 60 gives 10; in a room of 80 the difference is -10 and the answer
  // is 0.
  return std::max(0, m_measuredWidth - room);
}

// Takes the whole row, or the line of it that holds the label, and picks the first column itself.
// Callers must not pass a column, which would be split into three again.
void cLabeledProperty::PlaceLabel(const cRect& row, std::int32_t lineHeight) {
  if (!label.GetHandle()) return;
  const cRowGrid g = ComputeRowGrid(row);
  Place(label, CenteredLabelRect(g.column1, lineHeight));
}

void cLabeledProperty::LayoutLabeledControl(const cRect& row, cWindow& control, std::int32_t dropHeight) {
  PlaceLabel(row, PropertyLineHeight(control.GetParentObject()));
  const cRect c = ComputeRowGrid(row).columns23;
  // dropHeight extends only the bottom edge; the label stays centred on the row without it.
  Place(control, {c.left, c.top, c.right, c.bottom + dropHeight});
}

// Unlike PlaceLabel this centres the label in the full rect and does not split it into columns.
// Rows with more controls override it.
void cLabeledProperty::Layout(const cRect& rect) {
  if (label.GetHandle()) Place(label, CenteredLabelRect(rect, PropertyLineHeight(label.GetParentObject())));
}

// Sets the height to one and a half lines, rounded down: 24 for a line of 16, 22 for 15. Callers
// that want another height set it again afterwards. The result is true even when no label was
// made.
bool cLabeledProperty::CreateRow(std::int32_t id, const cRect& rect, cWindow* panel) {
  rowHeight = PropertyLineHeight(panel) * 3 / 2;
  AddToPanel(panel);
  // Kept also when no label is made: the text, check-box and list rows compare it with -1 in
  // Layout to give their control the whole row.
  labelId = id;
  // Ids outside 1 to 0xFFFE make no label. Both 0 and -1 fall here, but they differ later: with 0
  // a text or check-box row keeps its first column empty, with -1 the control takes it over.
  if (id >= 1 && id <= 0xFFFE) MakeRowControl(label, 0, GetUITextOrEmpty(id), WS_CHILD | WS_VISIBLE, rect, panel, id, false);
  return true;
}

// The text replaces a string id, so labelId becomes -1 although a label may exist. A row created
// this way must not take -1 as "no label" in its Layout; the combo row does not look at it. Null
// or empty text makes no label.
bool cLabeledProperty::CreateRowWithText(const char16_t* text, const cRect& rect, cWindow* panel) {
  rowHeight = PropertyLineHeight(panel) + 4;
  AddToPanel(panel);
  labelId = -1;
  if (text && *text) MakeRowControl(label, 0, text, WS_CHILD | WS_VISIBLE, rect, panel, 0xFFFF, false);
  return true;
}

// --- label row ---

cLabelProperty::~cLabelProperty() {
  DestroyControl(text);
}

bool cLabelProperty::Create(std::int32_t textId, cWindow* panel) {
  const std::int32_t h = PropertyLineHeight(panel);
  // Height first, then the panel, then RowRect, which needs both.
  rowHeight = h + 4;
  AddToPanel(panel);
  MakeRowControl(text, 0, GetUITextOrEmpty(textId), WS_CHILD | WS_VISIBLE, CenteredLabelRect(RowRect(*this, panel), h),
                 panel, textId, false);
  return true;
}

// The text may use the full width, as this row has no other control; only its height is centred.
void cLabelProperty::Layout(const cRect& rect) {
  Place(text, CenteredLabelRect(rect, PropertyLineHeight(text.GetParentObject())));
}
void cLabelProperty::Show(bool show) { ShowControl(text, show); }

// --- text row ---

cTextProperty::~cTextProperty() { DestroyControl(edit); }

// The edit spans from the first column's left to the last column's right when the label id is -1.
// OpenLabeledRow has stored the id in labelId by the time it is tested here.
bool cTextProperty::Create(std::int32_t id, std::int32_t editId, std::uint32_t editStyle, cWindow* panel) {
  const cRowGrid g = OpenLabeledRow(*this, id, PropertyLineHeight(panel) * 3 / 2, panel).grid;
  const cRect place = labelId == -1 ? cRect{g.column1.left, g.column1.top, g.columns23.right, g.column1.bottom}
                                    : g.columns23;
  return edit.CreateChildControl(WS_EX_CLIENTEDGE, u"", editStyle | WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                 0, place, panel, std::uint32_t(editId));
}

// Makes the same choice as Create, so the edit does not jump between columns at the first layout.
void cTextProperty::Layout(const cRect& rect) {
  if (labelId == -1) {
    Place(edit, rect);
    return;
  }
  PlaceLabel(rect, PropertyLineHeight(edit.GetParentObject()));
  Place(edit, ComputeRowGrid(rect).columns23);
}

// The base call has to stay: it changes the label's visible bit, and with it whether the row takes
// up space in its root.
void cTextProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  ShowControl(edit, show);
}

// --- check-box row ---

cBoolProperty::~cBoolProperty() { DestroyControl(check); }

// The box starts in the second column only; Layout widens it over the third, or over the whole row
// when the label id is -1.
bool cBoolProperty::Create(std::int32_t id, std::int32_t checkId, std::uint32_t style, cWindow* panel) {
  const cRowGrid g = OpenLabeledRow(*this, id, PropertyLineHeight(panel) + 4, panel).grid;
  return MakeRowControl(check, 0, GetUITextOrEmpty(checkId), style | WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                        g.column2, panel, checkId, true);
}

void cBoolProperty::Layout(const cRect& rect) {
  if (labelId == -1) {
    Place(check, rect);
    return;
  }
  PlaceLabel(rect, PropertyLineHeight(check.GetParentObject()));
  Place(check, ComputeRowGrid(rect).columns23);
}

// Hiding the check box alone would leave the label visible and the row's height still reserved.
void cBoolProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  ShowControl(check, show);
}

// --- number row ---

cNumberProperty::~cNumberProperty() { DestroyControl(box); }

bool cNumberProperty::HasSliderWindow() { return box.GetSlider().GetHandle() != nullptr; }

// The height depends on whether the box has a slider window, so it can change once Create has made
// the box. Rows below have to be placed after that. The cast only allows the call of the non-const
// HasSliderWindow.
std::int32_t cNumberProperty::GetRowHeight() const {
  auto& self = const_cast<cNumberProperty&>(*this);
  return NumberRowHeight(rowHeight, GetLargeRowsMode(), self.HasSliderWindow());
}

bool cNumberProperty::Create(std::int32_t id, std::int32_t boxId, std::uint32_t extraStyle, std::uint32_t attachFlags,
                             cWindow* panel) {
  // The grid is taken before the box exists, so it rests on the height without a slider; Layout
  // sets the final places.
  const cRowGrid g = OpenLabeledRow(*this, id, PropertyLineHeight(panel) * 3 / 2, panel).grid;
  // kNumberOwnerPlacesSlider is added for every box made here, since this row positions the slider
  // itself.
  const bool ok = MakeNumberBox(box, u"", extraStyle, attachFlags | kNumberOwnerPlacesSlider, g.column2, panel, boxId);
  // The slider is moved here only when the extra style has bit 0x2; in other cases Layout is the
  // first to place it.
  if (ok && (extraStyle & 0x2) && HasSliderWindow()) box.GetSlider().MoveTo(g.column3);
  return ok;
}

void cNumberProperty::Layout(const cRect& rect) {
  const std::int32_t h = PropertyLineHeight(box.GetParentObject());
  const std::int32_t spin = GetSystemMetrics(SM_CXVSCROLL);
  if (GetLargeRowsMode()) {
    // In large-rows mode the row is cut in two: label and box in the upper half, the slider over
    // the full width of the lower. A row from 0 to 48 is cut at 24. The widening steps below are
    // skipped, as here the slider shares no line with the box.
    const std::int32_t mid = (rect.top + rect.bottom) / 2;
    const cRect upper{rect.left, rect.top, rect.right, mid};
    PlaceLabel(upper, h);
    Place(box, NarrowForSpin(ComputeRowGrid(upper).column2, spin));
    if (HasSliderWindow()) box.GetSlider().MoveTo({rect.left, mid, rect.right, rect.bottom});
    return;
  }
  const cRowGrid g = ComputeRowGrid(rect);
  PlaceLabel(rect, h);
  // Room for the spin button is taken off first, so the widths measured below are those the box
  // really gets.
  cRect place = NarrowForSpin(g.column2, spin);
  cRect slider = g.column3;
  // A label wider than the first column ("Temperature:") takes what it lacks from the
  // slider's column, the box moving right with it (the slider keeps a line).
  if (const std::int32_t wider = std::min(LabelOverhang(g.column1.Width()), std::max(0, slider.Width() - h));
      wider > 0) {
    // The box keeps its width and moves right while the slider loses its left part. With an
    // overhang of 10, a slider of 60 and a line of 16, the limit is 44, so all 10 are taken and
    // the slider keeps 50. With an overhang of 50 only 44 are taken, and the label stays 6 short.
    const cRect line = CenteredLabelRect(g.column1, h);
    Place(label, {line.left, line.top, line.right + wider, line.bottom});
    place.left += wider;
    place.right += wider;
    slider.left += wider;
  }
  // A box too narrow for its values takes what it lacks from the slider's column
  // (keeping the slider a line high), so no value is cut. What it lacks at the narrow
  // width is known without placing it there when the box has measured at that width
  // before: placed narrow and widened again on every layout, the box and its spin button
  // moved twice each time.
  std::int32_t missing = box.MissingWidth(place.Width());
  // A negative answer means the box has not been measured at this width; it must be placed there
  // before the call without a width can tell what is missing.
  if (missing < 0) {
    Place(box, place);
    missing = box.MissingWidth();
  }
  // The slider's width already lacks what the label took, so the two together never push it below
  // one line. With 50 left and a line of 16 the box gets at most 34. A slider narrower than a line
  // gives nothing.
  if (const std::int32_t more = std::min(missing, std::max(0, slider.Width() - h)); more > 0) {
    place.right += more;
    slider.left += more;
  }
  Place(box, place);
  // Moved last, after both the label and the box have taken their share of its column.
  if (HasSliderWindow()) box.GetSlider().MoveTo(slider);
}

// The spin button and the slider are windows separate from the box, so each has to be switched
// with it or it would stay on the panel alone.
void cNumberProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  ShowControl(box, show);
  ShowControl(box.GetSpin(), show);
  ShowControl(box.GetSlider(), show);
}

// --- angle row ---

cAngleProperty::~cAngleProperty() {
  DestroyControl(view);
  DestroyControl(box);
}

bool cAngleProperty::Create(std::int32_t id, std::int32_t boxId, std::int32_t viewId, cWindow* panel) {
  const std::int32_t h = PropertyLineHeight(panel);
  firstLineHeight = h + 4;
  const cOpenedRow row = OpenLabeledRow(*this, id, 2 * h + 4, panel, firstLineHeight);
  // Box and view are both attempted before the results are joined, so a failed box does not keep
  // the view from being made.
  const bool boxOk = MakeNumberBox(box, u"", 0, kNumberSpin | kNumberOwnerPlacesSlider, row.grid.column2, panel, boxId);
  const cRect column3 = ComputeRowGrid(row.rect).column3;
  const bool viewOk = view.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, column3, panel, std::uint32_t(viewId), true);
  return boxOk && viewOk;
}

// firstLineHeight is the value fixed in Create, so extra height in the rect goes to the view and
// not to the box.
void cAngleProperty::Layout(const cRect& rect) {
  const cRect first{rect.left, rect.top, rect.right, rect.top + firstLineHeight};
  PlaceLabel(first, PropertyLineHeight(box.GetParentObject()));
  Place(box, NarrowForSpin(ComputeRowGrid(first).column2, GetSystemMetrics(SM_CXVSCROLL)));
  Place(view, ComputeRowGrid(rect).column3);
}

void cAngleProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  ShowControl(box, show);
  ShowControl(box.GetSpin(), show);
  ShowControl(box.GetSlider(), show);
  ShowControl(view, show);
}

// --- buttons row ---

cButtonsProperty::~cButtonsProperty() {
  // The row owns the button objects. Each window is destroyed before its object is deleted, while
  // the object can still answer for it.
  for (cButton* b : buttons) {
    DestroyControl(*b);
    delete b;
  }
  buttons.clear();
}

bool cButtonsProperty::Create(std::int32_t id, const std::int32_t* ids, std::int32_t count, std::uint32_t style,
                              cWindow* panel) {
  const cRect row = OpenLabeledRow(*this, id, PropertyLineHeight(panel) * 3 / 2, panel).rect;
  // Buttons are made only once. Without ids or with a count of 0 or less the row stands with its
  // label alone, which counts as success.
  if (!buttons.empty() || count <= 0 || !ids) return true;
  bool ok = true;
  // Decides where groups start. A style with a bit of 0x9, as BS_AUTORADIOBUTTON has, marks only
  // the first button with WS_GROUP, so the radio buttons exclude one another. With neither bit
  // set, each button forms a group of its own.
  const bool groupEach = (style & 0x9) == 0;
  for (std::int32_t i = 0; i < count; ++i) {
    auto* b = new cButton;
    // Listed before its window is made, so the destructor frees it even if that fails. A failed
    // button still counts in the list, and the others keep the places computed for the full count.
    buttons.push_back(b);
    std::uint32_t s = style | WS_CHILD | WS_VISIBLE;
    if (i == 0 || groupEach) s |= WS_GROUP;
    if (!MakeRowControl(*b, 0, GetUITextOrEmpty(ids[i]), s, ButtonsRect(row, count, i), panel, ids[i], true))
      ok = false;
  }
  return ok;
}

void cButtonsProperty::Layout(const cRect& rect) {
  PlaceLabel(rect, PropertyLineHeight(label.GetParentObject()));
  // The split uses the number of buttons in the list, which equals the count given to Create, so
  // both place them by the same rule.
  const std::int32_t n = std::int32_t(buttons.size());
  for (std::int32_t i = 0; i < n; ++i) Place(*buttons[std::size_t(i)], ButtonsRect(rect, n, i));
}

void cButtonsProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  for (cButton* b : buttons) ShowControl(*b, show);
}

// --- whole-row rows ---

void cWholeRowBoolProperty::Layout(const cRect& rect) { Place(check, rect); }
// Skips the caption measuring of cButtonProperty::Layout, which is not needed when the button has
// the whole row anyway.
void cWholeRowButtonProperty::Layout(const cRect& rect) { Place(button, rect); }
void cWholeRowRadioProperty::Layout(const cRect& rect) { Place(button, rect); }

void cWholeRowButtonsProperty::Layout(const cRect& rect) {
  const std::int32_t n = std::int32_t(buttons.size());
  for (std::int32_t i = 0; i < n; ++i) {
    // The width is taken 4 larger so that each share ends in a gap, and the last gap falls outside
    // the row. For a width of 100 and three buttons the shares start at 0, 34 and 69, giving 0 to
    // 30, 34 to 65 and 69 to 100. Multiplying before dividing spreads the rounding, so the last
    // button ends exactly at the row's edge. With no buttons the loop does not run and nothing is
    // divided by 0.
    const std::int32_t left = rect.left + (rect.Width() + 4) * i / n;
    const std::int32_t right = rect.left + (rect.Width() + 4) * (i + 1) / n - 4;
    Place(*buttons[std::size_t(i)], {left, rect.top, right, rect.bottom});
  }
}

}  // namespace Window

namespace Window {

namespace {

// A system control of the class taken over by the object with the attach value.
bool MakeSubclassed(cWindow& w, const wchar_t* className, std::uint32_t exStyle, std::uint32_t style, const cRect& r,
                    cWindow* panel, std::int32_t id, std::uint32_t attach) {
  // For a child window the menu argument carries the control id. It is cut to 16 bits, so -1
  // becomes 0xFFFF.
  HWND window = CreateWindowExW(exStyle, className, L"", style, r.left, r.top, r.Width(), r.Height(),
                                panel ? panel->GetHandle() : nullptr,
                                reinterpret_cast<HMENU>(std::uintptr_t(std::uint32_t(id) & 0xFFFF)),
                                GetModuleHandleW(nullptr), nullptr);
  if (!window) return false;
  // If the object cannot take the window over, the window is destroyed again, so that no control
  // is left on the panel without an object that places and hides it.
  if (!w.Subclass(window, attach)) {
    DestroyWindow(window);
    return false;
  }
  SetRowFont(w, panel);
  return true;
}

// The slider may have no window, in which case there is nothing to move.
void PlaceSlider(cSlider& slider, const cRect& r) {
  if (slider.GetHandle()) slider.MoveTo(r);
}

}  // namespace

// --- two texts ---

cLabel2Property::~cLabel2Property() {
  DestroyControl(first);
  DestroyControl(second);
}

// Puts one text over each of the two right columns and leaves the first empty, so they line up
// with controls in the rows around them. The result is true whether or not the texts could be
// made.
bool cLabel2Property::Create(std::int32_t id1, std::int32_t id2, cWindow* panel) {
  rowHeight = PropertyLineHeight(panel) + 4;
  AddToPanel(panel);
  const cRowGrid g = ComputeRowGrid(RowRect(*this, panel));
  MakeRowControl(first, 0, GetUITextOrEmpty(id1), WS_CHILD | WS_VISIBLE | SS_CENTER, g.column2, panel, id1, false);
  MakeRowControl(second, 0, GetUITextOrEmpty(id2), WS_CHILD | WS_VISIBLE | SS_CENTER, g.column3, panel, id2, false);
  return true;
}

void cLabel2Property::Layout(const cRect& rect) {
  const cRowGrid g = ComputeRowGrid(rect);
  Place(first, g.column2);
  Place(second, g.column3);
}

// Neither text is a row label, so IsVisible stays the base's true and the row keeps its height in
// GetChildTop while hidden.
void cLabel2Property::Show(bool show) {
  ShowControl(first, show);
  ShowControl(second, show);
}

// --- static text ---

cStaticProperty::~cStaticProperty() { DestroyControl(text); }

bool cStaticProperty::Create(cWindow* panel) {
  rowHeight = PropertyLineHeight(panel) + 4;
  AddToPanel(panel);
  // Starts with a fixed sample text. The id of -1 marks a text that is not looked up by a resource
  // id.
  MakeRowControl(text, 0, u"y:year m:month d:date", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_CENTER,
                 ComputeRowGrid(RowRect(*this, panel)).columns23, panel, -1, false);
  return true;
}

// Differs from Create in its sunken edge, its text and its fixed id, by which the panel can find
// it.
bool cStaticProperty::CreateRenameExample(cWindow* panel) {
  rowHeight = PropertyLineHeight(panel) + 4;
  AddToPanel(panel);
  MakeRowControl(text, WS_EX_CLIENTEDGE, GetUITextOrEmpty(kRowIdRenameExample), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                 ComputeRowGrid(RowRect(*this, panel)).columns23, panel, kRowIdRenameExample, false);
  return true;
}

// Fills the rect it is given, while both ways of creating it start in the two right columns.
void cStaticProperty::Layout(const cRect& rect) { Place(text, rect); }
void cStaticProperty::Show(bool show) { ShowControl(text, show); }

// --- button rows ---

cButtonProperty::~cButtonProperty() { DestroyControl(button); }

// Shared by push and radio buttons; the caller adds the button type and the tab stop to the style.
bool cButtonProperty::CreateButton(std::int32_t id, std::int32_t buttonId, std::uint32_t style, cWindow* panel) {
  const cRowGrid g = OpenLabeledRow(*this, id, PropertyLineHeight(panel) * 3 / 2, panel).grid;
  return MakeRowControl(button, 0, GetUITextOrEmpty(buttonId), style | WS_CHILD | WS_VISIBLE, g.columns23, panel,
                        buttonId, true);
}

// The first argument is not used: label id 0 makes no label, which is also what lets Layout widen
// the button over the label's column.
bool cButtonProperty::Create(std::int32_t, std::int32_t buttonId, std::uint32_t style, cWindow* panel) {
  return CreateButton(0, buttonId, style | WS_TABSTOP, panel);
}

// Hides the base's Create and does not override it, as neither is virtual. Called through a
// cButtonProperty pointer, the base version would run and make the button without its label or the
// radio style.
bool cRadioButtonProperty::Create(std::int32_t id, std::int32_t buttonId, std::uint32_t style, cWindow* panel) {
  return CreateButton(id, buttonId, style | BS_AUTORADIOBUTTON, panel);
}

void cButtonProperty::Layout(const cRect& rect) {
  // A push button without a label takes the label's column too when its caption, as the
  // skin lays it out, does not fit beside it with a margin (a long Korean caption ran
  // from edge to edge).
  const LONG_PTR style = button.GetHandle() ? GetWindowLongPtrW(button.GetHandle(), GWL_STYLE) : 0;
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  // The button type must be BS_PUSHBUTTON or BS_DEFPUSHBUTTON, the two lowest values; check boxes
  // and radio buttons keep the normal layout, as do buttons beside a label.
  if (!label.GetHandle() && button.GetHandle() && skin && (style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) {
    const cRowGrid g = ComputeRowGrid(rect);
    wchar_t text[256] = {};
    const int length = GetWindowTextW(button.GetHandle(), text, 256);
    HDC dc = GetDC(button.GetHandle());
    HGDIOBJ old = dc ? SelectObject(dc, skin->GetFont(Skin::FontNormal)) : nullptr;
    // Without a device context or a caption the width is 0, and the button normally stays in the
    // two right columns.
    const std::int32_t caption =
        dc && length > 0 ? skin->TabCaptionWidth(dc, reinterpret_cast<const char16_t*>(text), length) : 0;
    // The skin's font is taken out of the context before the release and is not deleted, since it
    // belongs to the skin.
    if (old) SelectObject(dc, old);
    if (dc) ReleaseDC(button.GetHandle(), dc);
    // The margins add up to 8. In columns 120 wide a caption of 112 still fits, and one of 113
    // makes the button start at the label's column.
    if (caption + 4 + 2 * 2 > g.columns23.Width()) {
      Place(button, {g.column1.left, g.columns23.top, g.columns23.right, g.columns23.bottom});
      return;
    }
  }
  LayoutLabeledControl(rect, button);
}

void cButtonProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  ShowControl(button, show);
}

// --- combo rows ---

cComboProperty::~cComboProperty() { DestroyControl(combo); }

// The row must have joined the panel with its final height, because its rect is computed anew
// here.
bool cComboProperty::CreateCombo(std::int32_t comboId, std::uint32_t style, cWindow* panel) {
  const cRowGrid g = ComputeRowGrid(RowRect(*this, panel));
  // The box's list is a window of its own: the box is no taller than its row, or it
  // would cover the rows below it.
  const cRect place = g.columns23;
  return MakeSubclassed(combo, L"ComboBox", 0, style | WS_CHILD | WS_VISIBLE, place, panel, comboId, 0);
}

bool cComboProperty::Create(std::int32_t id, std::int32_t comboId, std::uint32_t style, cWindow* panel) {
  // The rect and grid it returns are not needed, as CreateCombo works them out again.
  OpenLabeledRow(*this, id, PropertyLineHeight(panel) + 4, panel);
  return CreateCombo(comboId, style | WS_TABSTOP, panel);
}

bool cComboProperty::CreateWithText(const char16_t* labelText, std::int32_t comboId, cWindow* panel) {
  const std::int32_t h = PropertyLineHeight(panel);
  // Height and panel are set here although CreateRowWithText does both again: the label's rect is
  // computed before that call and needs them.
  rowHeight = h + 4;
  AddToPanel(panel);
  CreateRowWithText(labelText, ComputeRowGrid(RowRect(*this, panel)).column1, panel);
  return CreateCombo(comboId, WS_TABSTOP | CBS_DROPDOWN, panel);
}

void cComboProperty::Layout(const cRect& rect) { LayoutLabeledControl(rect, combo); }

void cComboProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  ShowControl(combo, show);
}

// --- list row ---

cListProperty::~cListProperty() { DestroyControl(list); }

bool cListProperty::Create(cWindow* panel) {
  const std::int32_t h = PropertyLineHeight(panel);
  rowHeight = h * 3 / 2;
  AddToPanel(panel);
  // This row does not go through CreateRow, so -1 is set by hand. It makes Layout give the list
  // the whole row.
  labelId = -1;
  const cRect row = RowRect(*this, panel);
  return list.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x4B, row, panel ? panel->GetHandle() : nullptr,
                     kRowIdList, nullptr);
}

// Without a label the list follows the row's full height, so a taller row shows more lines.
void cListProperty::Layout(const cRect& rect) {
  if (labelId == -1) {
    Place(list, rect);
    return;
  }
  PlaceLabel(rect, PropertyLineHeight(list.GetParentObject()));
  Place(list, ComputeRowGrid(rect).columns23);
}

void cListProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  ShowControl(list, show);
}

// --- number with unit ---

cNumberUnitProperty::~cNumberUnitProperty() { DestroyControl(unit); }

bool cNumberUnitProperty::Create(std::int32_t id, std::int32_t boxId, cWindow* panel) {
  // The box gets neither extra style nor a spin flag, and the unit text takes the third column,
  // where a plain number row has its slider.
  const bool ok = cNumberProperty::Create(id, boxId, 0, kNumberOwnerPlacesSlider, panel);
  const cRowGrid g = ComputeRowGrid(RowRect(*this, panel));
  // The unit's result is ignored: a row without its unit text still works as a number row.
  MakeRowControl(unit, 0, GetUITextOrEmpty(kRowIdPixels), WS_CHILD | WS_VISIBLE, g.column3, panel, kRowIdPixels, false);
  return ok;
}

void cNumberUnitProperty::Layout(const cRect& rect) {
  const cRowGrid g = ComputeRowGrid(rect);
  PlaceLabel(rect, PropertyLineHeight(box.GetParentObject()));
  // The box is narrowed only when a spin button really exists; otherwise a gap would stay open
  // beside it. The plain number row narrows its box in all cases.
  const bool spin = box.GetSpin().GetHandle() != nullptr;
  Place(box, spin ? NarrowForSpin(g.column2, GetSystemMetrics(SM_CXVSCROLL)) : g.column2);
  Place(unit, g.column3);
}

void cNumberUnitProperty::Show(bool show) {
  // Switches the label, the box and its spin button and slider; only the unit is left to do here.
  cNumberProperty::Show(show);
  ShowControl(unit, show);
}

// --- x and y ---

cPoint2Property::~cPoint2Property() {
  DestroyControl(x);
  DestroyControl(y);
}

bool cPoint2Property::Create(std::int32_t id, std::int32_t xId, std::int32_t yId, cWindow* panel) {
  const cRowGrid g = OpenLabeledRow(*this, id, PropertyLineHeight(panel) * 3 / 2, panel).grid;
  // Both boxes are made before the results are joined, so y is attempted even when x has failed.
  const bool a = MakeNumberBox(x, u"", 0, kNumberOwnerPlacesSlider, g.column2, panel, xId);
  const bool b = MakeNumberBox(y, u"", 0, kNumberOwnerPlacesSlider, g.column3, panel, yId);
  return a && b;
}

void cPoint2Property::Layout(const cRect& rect) {
  const cRowGrid g = ComputeRowGrid(rect);
  PlaceLabel(rect, PropertyLineHeight(x.GetParentObject()));
  const std::int32_t spin = GetSystemMetrics(SM_CXVSCROLL);
  // Each box is tested for its own spin button, so one may be narrowed while the other fills its
  // column.
  Place(x, x.GetSpin().GetHandle() ? NarrowForSpin(g.column2, spin) : g.column2);
  Place(y, y.GetSpin().GetHandle() ? NarrowForSpin(g.column3, spin) : g.column3);
}

void cPoint2Property::Show(bool show) {
  cLabeledProperty::Show(show);
  for (cNumberEditBox* b : {&x, &y}) {
    ShowControl(*b, show);
    ShowControl(b->GetSpin(), show);
    ShowControl(b->GetSlider(), show);
  }
}

// --- picture and button ---

cImageViewProperty::~cImageViewProperty() {
  DestroyControl(picture);
  DestroyControl(button);
}

bool cImageViewProperty::Create(cWindow* panel) {
  const std::int32_t h = PropertyLineHeight(panel);
  firstLineHeight = h + 4;
  const cOpenedRow row = OpenLabeledRow(*this, kRowIdImage, 2 * h + 4, panel, firstLineHeight);
  const bool a = picture.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, ComputeRowGrid(row.rect).column2, panel,
                                       std::uint32_t(kRowIdPicture), false);
  const bool b = MakeRowControl(button, 0, GetUITextOrEmpty(kRowIdChoose), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                row.grid.column3, panel, kRowIdChoose, true);
  return a && b;
}

void cImageViewProperty::Layout(const cRect& rect) {
  const cRect first{rect.left, rect.top, rect.right, rect.top + firstLineHeight};
  PlaceLabel(first, PropertyLineHeight(button.GetParentObject()));
  Place(picture, ComputeRowGrid(rect).column2);
  // The button stays one line high at the top, whatever height the row is given.
  Place(button, ComputeRowGrid(first).column3);
}

void cImageViewProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  ShowControl(picture, show);
  ShowControl(button, show);
}

// --- number combo ---

cNumberComboProperty::~cNumberComboProperty() { DestroyControl(combo); }

bool cNumberComboProperty::Create(cWindow* panel) {
  const cRowGrid g = OpenLabeledRow(*this, kRowIdSize, PropertyLineHeight(panel) * 3 / 2, panel).grid;
  // The list drops down as a pop-up of its own: the box is the row's height.
  const cRect place = g.column2;
  const bool ok = MakeSubclassed(combo, L"ComboBox", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, place, panel,
                                 kRowIdFontHeight, 0x16);
  // The slider is reached through the combo, so it can be placed only after the combo has taken
  // over its window.
  if (ok) PlaceSlider(combo.GetSlider(), g.column3);
  return ok;
}

void cNumberComboProperty::Layout(const cRect& rect) {
  const cRowGrid g = ComputeRowGrid(rect);
  PlaceLabel(rect, PropertyLineHeight(combo.GetParentObject()));
  // Changes place and size only: the stacking order stays, and the window is not activated by a
  // layout.
  if (combo.GetHandle())
    SetWindowPos(combo.GetHandle(), nullptr, g.column2.left, g.column2.top, g.column2.Width(), g.column2.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceSlider(combo.GetSlider(), g.column3);
}

void cNumberComboProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  ShowControl(combo, show);
  ShowControl(combo.GetSlider(), show);
}

// --- several numbers ---

cNumbersProperty::~cNumbersProperty() {
  // The row owns the box objects; their windows go first, then the objects.
  for (cNumberEditBox* b : boxes) {
    DestroyControl(*b);
    delete b;
  }
  boxes.clear();
}

bool cNumbersProperty::Create(const std::vector<std::int32_t>& ids, cWindow* panel) {
  const cOpenedRow opened = OpenLabeledRow(*this, kRowIdInputRange, PropertyLineHeight(panel) * 3 / 2, panel);
  const cRect& row = opened.rect;
  const cRowGrid& g = opened.grid;
  // On a second call the boxes already made are kept.
  if (!boxes.empty()) return true;
  bool ok = true;
  // Two thirds of the row's width less two gaps of 4, shared by two boxes. For a width of 308, d
  // is 200: each box is 100 wide and the second starts 104 after the first.
  const std::int32_t d = 2 * (row.Width() - 8) / 3;
  // At most two boxes are made; further ids are ignored.
  for (std::size_t i = 0; i < ids.size() && i < 2; ++i) {
    auto* b = new cNumberEditBox;
    // Listed before its window is made, so the destructor deletes it even when that fails.
    boxes.push_back(b);
    const std::int32_t x = g.columns23.left + std::int32_t(i) * d / 2 + 4 * std::int32_t(i);
    const cRect place{x, row.top, x + d / 2, row.bottom};
    if (!MakeNumberBox(*b, GetUITextOrEmpty(ids[i]), 0, kNumberSpin, place, panel, ids[i])) ok = false;
  }
  return ok;
}

void cNumbersProperty::Layout(const cRect& rect) {
  PlaceLabel(rect, PropertyLineHeight(label.GetParentObject()));
  const std::int32_t n = std::int32_t(boxes.size());
  const std::int32_t spin = GetSystemMetrics(SM_CXVSCROLL);
  for (std::int32_t i = 0; i < n; ++i) {
    cNumberEditBox& b = *boxes[std::size_t(i)];
    // The rects are split by the number of boxes held, so a row made with a single id is laid out
    // for one box.
    const cRect r = NumbersBoxRect(rect, n, i);
    Place(b, b.GetSpin().GetHandle() ? NarrowForSpin(r, spin) : r);
  }
}

void cNumbersProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  for (cNumberEditBox* b : boxes) ShowControl(*b, show);
}

}  // namespace Window
