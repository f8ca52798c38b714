/*
 * Fills the blend-mode combo box and draws the entries of its drop-down list. OnAttach widens the
 * list, then adds the texts and selects the first entry. While the list paints, its owner-draw
 * notices arrive in OnNotify, which draws the entry and, after the last of a group, a line.
 * Filling, drawing and selecting all use ColourModel's entry order, so an index means the same
 * mode throughout.
 */
#include <windows.h>

#include "panels/colour/blend_combo.h"
#include "raster/gdi_win.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_colors.h"
#include "toolkit/core/ui_text.h"

namespace {
// The list's paint origin: its item rectangles are in content coordinates.
struct cListOrigin : Window::cListBox {
  // The member pointer is named through the derived class, which gives access to the protected
  // field of a plain list.
  static cPoint Of(const Window::cListBox& list) { return list.*(&cListOrigin::m_paintOrigin); }
};
}  // namespace

void cBlendModeComboBox::OnAttach(std::uint32_t extraStyle) {
  cComboBox::OnAttach(extraStyle | 0x10);
  RECT r{};
  if (m_handle) GetWindowRect(m_handle, &r);
  const int width = r.right - r.left;
  // Without a window the rectangle stays zero and the minimum width applies.
  dropWidth = width < kMinimumListWidth ? kMinimumListWidth : width;
  UpdateTexts();
  SetCurSel(0);
}

void cBlendModeComboBox::UpdateTexts() {
  // Read before the list is emptied, so the selection can be put back after refilling.
  const std::int64_t current = GetCurSel();
  // Redraw is switched back on only for a shown box: on would show a hidden one.
  const bool shown = m_handle && IsWindowVisible(m_handle);
  if (shown) SendMessageW(m_handle, WM_SETREDRAW, FALSE, 0);
  GetList().RemoveAllItems();
  for (int i = 0; i < ColourModel::kBlendEntries; ++i) {
    const std::int32_t id = ColourModel::BlendModeTextId(ColourModel::BlendModeAt(i));
    const char16_t* text = GetUITextOrEmpty(id);  // null: no table loaded
    // Every entry is added even when its text is missing; skipping one would shift the indexes of
    // all later modes.
    AddItem(!text ? u"?" : id ? text : u"");
  }
  SetCurSel(current);
  if (shown) SendMessageW(m_handle, WM_SETREDRAW, TRUE, 0);
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

bool cBlendModeComboBox::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (header && header->code == Window::cListBox::kNotifyOwnerDraw &&
      header->hwndFrom == GetList().GetHandle()) {
    auto* record = reinterpret_cast<Window::cListBox::cDrawNotify*>(header);
    if (!record->dc) return true;
    GetList().DrawItem(*record->dc, record->index, record->item, record->rects);
    if (ColourModel::BlendSeparatorAfter(int(record->index))) {
      // The line goes on the cell's last pixel row, moved from content to paint coordinates:
      // bottom 40 with origin 20 gives y = 19.
      const cPoint o = cListOrigin::Of(GetList());
      const cRect& c = record->rects.cell;
      Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
      const Painter::Color colour = skin ? skin->GetColor(Skin::WindowTextColor) : 0xFF000000u;
      record->dc->DrawLine({c.left - o.x, c.bottom - 1 - o.y}, {c.right - o.x, c.bottom - 1 - o.y}, colour);
    }
    if (result) *result = 1;
    return true;
  }
  return cComboBox::OnNotify(header, result);
}

void SelectBlendMode(cBlendModeComboBox& combo, int mode) {
  const int index = ColourModel::BlendIndexOfMode(mode);
  if (index < 0 || index == combo.GetCurSel()) return;
  // The flag is put back as it was found, whatever SetCurSel does to it.
  const bool suppressed = combo.editChangesSuppressed;
  combo.SetCurSel(index);
  combo.editChangesSuppressed = suppressed;
}
