/*
 * Draws the stroke combo's face and list items and manages its labelled row. The list passes each
 * item to its owner combo, and both the face and the items end in DrawStroke, which gets the
 * geometry from ColourModel, strokes into the picture behind the DC and then draws the text. The
 * callers differ in index, text colour and origin.
 */
#include <windows.h>

#include "panels/colour/colour_model.h"
#include "panels/colour/stroke_combo.h"
#include "panels/colour/stroke_combo_model.h"
#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_colors.h"

namespace {

// Tries the control's skin, then the current one, and settles for opaque black when there is
// neither.
Painter::Color SkinColour(Skin::cSkin* skin, Skin::SkinColorIndex index) {
  if (!skin) skin = Skin::GetCurrentSkin();
  return skin ? skin->GetColor(index) : 0xFF000000u;
}

}  // namespace

void cStrokeComboListBox::DrawItemText(GDI::cPictureDC& dc, std::int64_t index, cItem*, const cItemRects& rects,
                                       bool selected) {
  if (owner) owner->DrawListItem(dc, index, rects.cell, selected, m_paintOrigin);
}

cStrokeComboBox::cStrokeComboBox() : cComboBox(new cStrokeComboListBox) {
  // The cast holds because this constructor has just given the base a cStrokeComboListBox. Until
  // owner is set, the list draws no items.
  static_cast<cStrokeComboListBox&>(GetList()).owner = this;
}

void cStrokeComboBox::DrawStroke(GDI::cDC& dc, std::int64_t index, const cRect& rect, std::uint32_t colour,
                                 cPoint origin) {
  Window::cComboListBox& list = GetList();
  const std::int64_t count = list.GetItemCount();
  // The control id decides what the stroke shows. Without a window it is 0, which matches none of
  // the combos and gives a plain stroke.
  const std::int32_t id = m_handle ? GetDlgCtrlID(m_handle) : 0;
  std::intptr_t data = 0;
  if (Window::cListBox::cItem* item = index >= 0 && index < count ? list.GetItem(index) : nullptr)
    data = reinterpret_cast<std::intptr_t>(item->userData);
  const ColourModel::cStrokeItemDrawing drawing = ColourModel::StrokeItemDrawing(id, rect, index, data, colour);
  // The stroke goes straight into the picture behind the DC; no current item, no stroke.
  auto* picture = dynamic_cast<GDI::cPictureDC*>(&dc);
  if (picture && index >= 0) {
    // GDI may still hold batched drawing for this bitmap. Flushing it first keeps that drawing
    // from landing on top of the stroke written directly to the pixels.
    GdiFlush();
    Painter::cCanvas canvas(picture->picture);
    ColourModel::DrawStrokeItem(canvas, drawing, origin);
  }
  Container::cWideString text;
  if (index >= 0 && index < count)
    text = list.GetItemText(index);
  else if (m_handle)
    GetText(text);
  if (!text.IsEmpty()) dc.DrawTextInRect(text.c_str(), drawing.text, colour);
}

void cStrokeComboBox::DrawItem(GDI::cDC& dc, std::int64_t index, const cRect& rect, std::uint32_t) {
  if (index != -1) {
    auto* picture = dynamic_cast<GDI::cPictureDC*>(&dc);
    if (picture) DrawListItem(*picture, index, rect, false, {0, 0});
    return;
  }
  const bool enabled = m_handle && IsWindowEnabled(m_handle);
  // The face shows the current selection, so the index passed on is GetCurSel and not the -1
  // received.
  DrawStroke(dc, GetCurSel(), rect, SkinColour(m_skin, enabled ? Skin::FaceTextColor : Skin::DisabledTextColor), {0, 0});
}

void cStrokeComboBox::DrawListItem(GDI::cPictureDC& dc, std::int64_t index, const cRect& rect, bool selected,
                                   cPoint origin) {
  const bool enabled = m_handle && IsWindowEnabled(m_handle);
  const Skin::SkinColorIndex colour =
      selected ? Skin::SelectedTextColor : enabled ? Skin::WindowTextColor : Skin::DisabledTextColor;
  DrawStroke(dc, index, rect, SkinColour(m_skin, colour), origin);
}

// --- row ---

cStrokeComboProperty::~cStrokeComboProperty() {
  // The window is destroyed while combo is still a complete object, since members are destructed
  // after this body.
  if (combo.GetHandle()) combo.Destroy();
}

void cStrokeComboProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  combo.Show(show);
}

void cStrokeComboProperty::Layout(const cRect& rect) { LayoutLabeledControl(rect, combo); }
