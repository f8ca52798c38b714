#include <windows.h>

#include <algorithm>

#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/frames/frame_wnd.h"
#include "toolkit/frames/property_model.h"
#include "toolkit/frames/property_tree.h"

namespace Window {

namespace {

Skin::cSkin* SkinOf(cWindow* w) {
  Skin::cSkin* s = w ? w->GetSkin() : nullptr;
  return s ? s : Skin::GetCurrentSkin();
}

void SetRowFont(cWindow& control, cWindow* panel) {
  if (Skin::cSkin* skin = SkinOf(panel))
    if (control.GetHandle()) SendMessageW(control.GetHandle(), WM_SETFONT, WPARAM(skin->GetFont(Skin::FontNormal)), TRUE);
}

cRect ClientOf(cWindow* panel) {
  RECT c{};
  if (panel && panel->GetHandle()) GetClientRect(panel->GetHandle(), &c);
  return {c.left, c.top, c.right, c.bottom};
}

void DestroyControl(cWindow& w) {
  if (w.GetHandle() && IsWindow(w.GetHandle())) w.Destroy();
}

void Place(cWindow& w, const cRect& r) {
  if (w.GetHandle()) w.MoveTo(r);
}

void ShowControl(cWindow& w, bool show) {
  if (w.GetHandle()) w.Show(show);
}

// A row's top and a rect of its width in the panel, from the rows already there.
cRect RowRect(cProperty& row, cWindow* panel) {
  const cRect client = ClientOf(panel);
  const std::int32_t top = row.parent ? row.parent->GetChildTop(&row) : 0;
  return {client.left, top, client.right, top + row.GetRowHeight()};
}

}  // namespace

std::int32_t PropertyLineHeight(cWindow* panel) {
  Skin::cSkin* skin = SkinOf(panel);
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 16;
}

cProperty::~cProperty() {
  if (parent) parent->RemoveChild(this);
  for (cProperty* child : children)
    if (child->parent == this) child->parent = nullptr;
}

std::int32_t cProperty::GetRowHeight() const { return RowHeight(rowHeight, GetLargeRowsMode()); }

cRect cProperty::GetCellRect(cWindow* panel, std::int32_t first, std::int32_t count, std::int32_t span) const {
  const std::int32_t top = parent ? parent->GetChildTop(this) : 0;
  return CellRect(ClientOf(panel), first, count, span, top, GetRowHeight());
}

std::int32_t cProperty::GetChildTop(const cProperty* row) const {
  std::int32_t top = 0;
  for (const cProperty* child : children) {
    if (child == row) break;
    if (child->IsVisible()) top += child->GetRowHeight() + 4;
  }
  return top;
}

void cProperty::AddToPanel(cWindow* panel) {
  auto* p = dynamic_cast<cPropertyPanel*>(panel);
  if (!p || parent == &p->root) return;
  parent = &p->root;
  p->root.children.push_back(this);
}

void cProperty::RemoveChild(cProperty* row) {
  children.erase(std::remove(children.begin(), children.end(), row), children.end());
  if (row && row->parent == this) row->parent = nullptr;
}

// --- labeled rows ---

cLabeledProperty::~cLabeledProperty() {
  DestroyControl(label);
}

bool cLabeledProperty::IsVisible() const {
  if (!label.GetHandle()) return true;
  return (GetWindowLongW(label.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void cLabeledProperty::Show(bool show) { ShowControl(label, show); }

void cLabeledProperty::PlaceLabel(const cRect& row, std::int32_t lineHeight) {
  if (!label.GetHandle()) return;
  const cRowGrid g = ComputeRowGrid(row);
  Place(label, CenteredLabelRect(g.column1, lineHeight));
}

void cLabeledProperty::Layout(const cRect& rect) {
  if (label.GetHandle()) Place(label, CenteredLabelRect(rect, PropertyLineHeight(label.GetParentObject())));
}

bool cLabeledProperty::CreateRow(std::int32_t id, const cRect& rect, cWindow* panel) {
  rowHeight = PropertyLineHeight(panel) * 3 / 2;
  AddToPanel(panel);
  labelId = id;
  if (id >= 1 && id <= 0xFFFE) {
    if (label.CreateControl(0, GetUITextOrEmpty(id), WS_CHILD | WS_VISIBLE, rect, panel, std::uint32_t(id), false))
      SetRowFont(label, panel);
  }
  return true;
}

bool cLabeledProperty::CreateRowWithText(const char16_t* text, const cRect& rect, cWindow* panel) {
  rowHeight = PropertyLineHeight(panel) + 4;
  AddToPanel(panel);
  labelId = -1;
  if (text && *text) {
    if (label.CreateControl(0, text, WS_CHILD | WS_VISIBLE, rect, panel, 0xFFFFu, false)) SetRowFont(label, panel);
  }
  return true;
}

// --- label row ---

cLabelProperty::~cLabelProperty() {
  DestroyControl(text);
}

bool cLabelProperty::Create(std::int32_t textId, cWindow* panel) {
  const std::int32_t h = PropertyLineHeight(panel);
  rowHeight = h + 4;
  AddToPanel(panel);
  const cRect row = RowRect(*this, panel);
  if (text.CreateControl(0, GetUITextOrEmpty(textId), WS_CHILD | WS_VISIBLE, CenteredLabelRect(row, h), panel,
                         std::uint32_t(textId), false))
    SetRowFont(text, panel);
  return true;
}

void cLabelProperty::Layout(const cRect& rect) {
  Place(text, CenteredLabelRect(rect, PropertyLineHeight(text.GetParentObject())));
}
void cLabelProperty::Show(bool show) { ShowControl(text, show); }

// --- text row ---

cTextProperty::~cTextProperty() { DestroyControl(edit); }

bool cTextProperty::Create(std::int32_t id, std::int32_t editId, std::uint32_t editStyle, cWindow* panel) {
  const std::int32_t h = PropertyLineHeight(panel);
  rowHeight = h * 3 / 2;
  AddToPanel(panel);
  const cRowGrid g = ComputeRowGrid(RowRect(*this, panel));
  CreateRow(id, CenteredLabelRect(g.column1, h), panel);
  const cRect place = labelId == -1 ? cRect{g.column1.left, g.column1.top, g.columns23.right, g.column1.bottom}
                                    : g.columns23;
  return edit.CreateChildControl(WS_EX_CLIENTEDGE, u"", editStyle | WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                 0, place, panel, std::uint32_t(editId));
}

void cTextProperty::Layout(const cRect& rect) {
  if (labelId == -1) {
    Place(edit, rect);
    return;
  }
  PlaceLabel(rect, PropertyLineHeight(edit.GetParentObject()));
  Place(edit, ComputeRowGrid(rect).columns23);
}

void cTextProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  ShowControl(edit, show);
}

// --- check-box row ---

cBoolProperty::~cBoolProperty() { DestroyControl(check); }

bool cBoolProperty::Create(std::int32_t id, std::int32_t checkId, std::uint32_t style, cWindow* panel) {
  const std::int32_t h = PropertyLineHeight(panel);
  rowHeight = h + 4;
  AddToPanel(panel);
  const cRowGrid g = ComputeRowGrid(RowRect(*this, panel));
  CreateRow(id, CenteredLabelRect(g.column1, h), panel);
  rowHeight = h + 4;
  const bool ok = check.CreateControl(0, GetUITextOrEmpty(checkId),
                                      style | WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, g.column2, panel,
                                      std::uint32_t(checkId), true);
  if (ok) SetRowFont(check, panel);
  return ok;
}

void cBoolProperty::Layout(const cRect& rect) {
  if (labelId == -1) {
    Place(check, rect);
    return;
  }
  PlaceLabel(rect, PropertyLineHeight(check.GetParentObject()));
  Place(check, ComputeRowGrid(rect).columns23);
}

void cBoolProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  ShowControl(check, show);
}

// --- number row ---

cNumberProperty::~cNumberProperty() { DestroyControl(box); }

bool cNumberProperty::HasSliderWindow() { return box.GetSlider().GetHandle() != nullptr; }

std::int32_t cNumberProperty::GetRowHeight() const {
  auto& self = const_cast<cNumberProperty&>(*this);
  return NumberRowHeight(rowHeight, GetLargeRowsMode(), self.HasSliderWindow());
}

bool cNumberProperty::Create(std::int32_t id, std::int32_t boxId, std::uint32_t extraStyle, std::uint32_t attachFlags,
                             cWindow* panel) {
  const std::int32_t h = PropertyLineHeight(panel);
  rowHeight = h * 3 / 2;
  AddToPanel(panel);
  const cRowGrid g = ComputeRowGrid(RowRect(*this, panel));
  CreateRow(id, CenteredLabelRect(g.column1, h), panel);
  const bool ok = box.CreateChildControl(WS_EX_CLIENTEDGE, u"",
                                         extraStyle | WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                         attachFlags | kNumberOwnerPlacesSlider, g.column2, panel,
                                         std::uint32_t(boxId));
  if (ok && (extraStyle & 0x2) && HasSliderWindow()) box.GetSlider().MoveTo(g.column3);
  return ok;
}

void cNumberProperty::Layout(const cRect& rect) {
  const std::int32_t h = PropertyLineHeight(box.GetParentObject());
  const std::int32_t spin = GetSystemMetrics(SM_CXVSCROLL);
  if (GetLargeRowsMode()) {
    const std::int32_t mid = (rect.top + rect.bottom) / 2;
    const cRect upper{rect.left, rect.top, rect.right, mid};
    PlaceLabel(upper, h);
    Place(box, NarrowForSpin(ComputeRowGrid(upper).column2, spin));
    if (HasSliderWindow()) box.GetSlider().MoveTo({rect.left, mid, rect.right, rect.bottom});
    return;
  }
  const cRowGrid g = ComputeRowGrid(rect);
  PlaceLabel(rect, h);
  Place(box, NarrowForSpin(g.column2, spin));
  if (HasSliderWindow()) box.GetSlider().MoveTo(g.column3);
}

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
  rowHeight = 2 * h + 4;
  AddToPanel(panel);
  const cRect row = RowRect(*this, panel);
  const cRect first{row.left, row.top, row.right, row.top + firstLineHeight};
  const cRowGrid g = ComputeRowGrid(first);
  CreateRow(id, CenteredLabelRect(g.column1, h), panel);
  rowHeight = 2 * h + 4;
  const bool boxOk = box.CreateChildControl(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                            kNumberSpin | kNumberOwnerPlacesSlider, g.column2, panel,
                                            std::uint32_t(boxId));
  const cRect column3 = ComputeRowGrid(row).column3;
  const bool viewOk = view.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, column3, panel, std::uint32_t(viewId), true);
  return boxOk && viewOk;
}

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
  for (cButton* b : buttons) {
    DestroyControl(*b);
    delete b;
  }
  buttons.clear();
}

bool cButtonsProperty::Create(std::int32_t id, const std::int32_t* ids, std::int32_t count, std::uint32_t style,
                              cWindow* panel) {
  const std::int32_t h = PropertyLineHeight(panel);
  rowHeight = h * 3 / 2;
  AddToPanel(panel);
  const cRect row = RowRect(*this, panel);
  CreateRow(id, CenteredLabelRect(ComputeRowGrid(row).column1, h), panel);
  if (!buttons.empty() || count <= 0 || !ids) return true;
  bool ok = true;
  const bool groupEach = (style & 0x9) == 0;
  for (std::int32_t i = 0; i < count; ++i) {
    auto* b = new cButton;
    buttons.push_back(b);
    std::uint32_t s = style | WS_CHILD | WS_VISIBLE;
    if (i == 0 || groupEach) s |= WS_GROUP;
    if (b->CreateControl(0, GetUITextOrEmpty(ids[i]), s, ButtonsRect(row, count, i), panel, std::uint32_t(ids[i]),
                         true))
      SetRowFont(*b, panel);
    else
      ok = false;
  }
  return ok;
}

void cButtonsProperty::Layout(const cRect& rect) {
  PlaceLabel(rect, PropertyLineHeight(label.GetParentObject()));
  const std::int32_t n = std::int32_t(buttons.size());
  for (std::int32_t i = 0; i < n; ++i) Place(*buttons[std::size_t(i)], ButtonsRect(rect, n, i));
}

void cButtonsProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  for (cButton* b : buttons) ShowControl(*b, show);
}

}  // namespace Window
