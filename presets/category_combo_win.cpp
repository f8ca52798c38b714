/*
 * Draws category entries as an icon followed by text, both in the open list and in the closed box.
 * The list's notification reaches OnNotify, which calls DrawListItem; the list then draws its row
 * and hands the text part back to DrawItem through its owner pointer. DrawListItem adds the
 * separator line last, on top of the finished row. The closed box uses DrawItem too, with an index
 * that is no entry.
 */
#include <windows.h>

#include "foundation/application.h"
#include "presets/category_combo.h"
#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_colors.h"

namespace {

// The resource module is tried first and the executable second. Without an application object it
// fails, and the icon list stays empty.
bool LoadIconStrip(Painter::cPicture& strip) {
  Application::cWinApp* app = Application::g_app;
  if (!app) return false;
  return app->GetResourceModule().LoadBitmapPicture(strip, cCategoryComboBox::kIconBitmap) ||
         app->GetExecutableModule().LoadBitmapPicture(strip, cCategoryComboBox::kIconBitmap);
}

}  // namespace

void cCategoryComboListBox::DrawItemText(GDI::cPictureDC& dc, std::int64_t index, cItem*, const cItemRects& rects,
                                         bool selected) {
  if (owner) owner->DrawItem(dc, index, rects.cell, selected ? 1u : 0u);
}

cCategoryComboBox::cCategoryComboBox() : cComboBox(new cCategoryComboListBox) {
  // The list is made before this object's own members exist, so its owner can only be set here.
  // The cast holds because the base was just given a list of this type.
  static_cast<cCategoryComboListBox&>(GetList()).owner = this;
  Painter::cPicture strip;
  if (LoadIconStrip(strip)) icons.AddSlices(strip, 2);
}

void cCategoryComboBox::OnAttach(std::uint32_t extraStyle) { cComboBox::OnAttach(extraStyle | 0x10); }

std::int64_t cCategoryComboBox::AddCategory(const char16_t* text, std::int64_t kind, std::int32_t textId) {
  const std::int64_t index = AddItem(text ? text : u"");
  if (Window::cListBox::cItem* item = index >= 0 ? GetList().GetItem(index) : nullptr) {
    item->imageIndex = kind;
    item->textId = textId;
  }
  return index;
}

void cCategoryComboBox::DrawIcon(GDI::cDC& dc, const Painter::cPicture& icon, cPoint at) {
  if (!icon.pixels || icon.width <= 0 || icon.height <= 0) return;
  cRect source(0, 0, icon.width, icon.height);
  // A picture DC is blended into directly, so the icon's transparent pixels keep the
  // row's background; its points are logical, the picture's pixels are device ones.
  if (auto* picture = dynamic_cast<GDI::cPictureDC*>(&dc)) {
    POINT device{at.x, at.y};
    LPtoDP(dc.hdc, &device, 1);
    // GDI may still hold batched drawing for this bitmap. It has to be finished before the canvas
    // touches the pixels directly, or it could land on top of the icon.
    GdiFlush();
    Painter::cCanvas canvas(picture->picture);
    cPoint point{device.x, device.y};
    canvas.BlendNormal(point, icon, source, 255);
    return;
  }
  dc.DrawPicture(at, icon, source);
}

void cCategoryComboBox::DrawItem(GDI::cDC& dc, std::int64_t index, const cRect& rect, std::uint32_t flags) {
  Window::cComboListBox& list = GetList();
  const bool closedBox = index < 0 || index >= list.GetItemCount();
  // With nothing selected the index is still no entry, so the item below is null and nothing is
  // drawn.
  if (closedBox) index = GetCurSel();
  Window::cListBox::cItem* item = index >= 0 && index < list.GetItemCount() ? list.GetItem(index) : nullptr;
  if (!item) return;
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  const bool enabled = m_handle && IsWindowEnabled(m_handle);
  Skin::SkinColorIndex colour = Skin::WindowTextColor;
  if (closedBox)
    colour = enabled ? Skin::FaceTextColor : Skin::DisabledTextColor;
  else if (flags & 1)
    colour = Skin::SelectedTextColor;
  else
    colour = enabled ? Skin::WindowTextColor : Skin::DisabledTextColor;
  const Container::cWideString& text = list.GetItemText(index);
  // This comes before the icon, so an entry with empty text shows no icon either.
  if (text.IsEmpty()) return;
  const std::int64_t kind = item->imageIndex;
  // The size test also covers a missing strip, where the list has no icons. The icon is centred in
  // the row: from 100 to 120 its top is (220 - 16) / 2 = 102, with 2 pixels free above and below.
  if ((kind == kUserCategory || kind == kDefaultCategory) && std::size_t(kind) < icons.Size())
    DrawIcon(dc, icons[std::size_t(kind)], cPoint{rect.left, (rect.top + rect.bottom - kIconSize) / 2});
  const cRect textRect(rect.left + kTextIndent, rect.top, rect.right, rect.bottom);
  dc.DrawTextInRect(text.c_str(), textRect, skin ? skin->GetColor(colour) : 0xFF000000u);
}

void cCategoryComboBox::DrawListItem(GDI::cPictureDC& dc, std::int64_t index, Window::cListBox::cItem* item,
                                     const Window::cListBox::cItemRects& rects) {
  GetList().DrawItem(dc, index, item, rects);
  // The second test matters when both indexes are -1, which would otherwise match and draw a line.
  if (index != separatorIndex || separatorIndex < 0) return;
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  const Painter::Color line = skin ? skin->GetColor(Skin::LineColor) : 0xFF808080u;
  const cRect& cell = rects.cell;
  // The bottom edge is exclusive, so a cell ending at 40 gets its line on row 39 alone.
  RECT bottomRow{cell.left, cell.bottom - 1, cell.right, cell.bottom};
  // An opaque ExtTextOutW without text fills the rectangle with the background colour, so no brush
  // is needed. The old colour goes back afterwards because the DC belongs to the caller.
  const COLORREF previous = SetBkColor(dc.hdc, GDI::ToColorRef(line));
  ExtTextOutW(dc.hdc, 0, 0, ETO_OPAQUE, &bottomRow, nullptr, 0, nullptr);
  SetBkColor(dc.hdc, previous);
}

bool cCategoryComboBox::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (header && header->code == Window::cListBox::kNotifyOwnerDraw && header->hwndFrom == GetList().GetHandle()) {
    auto* record = reinterpret_cast<Window::cListBox::cDrawNotify*>(header);
    if (record->dc) DrawListItem(*record->dc, record->index, record->item, record->rects);
    if (result) *result = 1;
    return true;
  }
  return cComboBox::OnNotify(header, result);
}
