/*
 * Shows the status strip: text cells, icons and a progress bar, painted through an off-screen
 * picture. Setters store values in m_fields, Layout turns the mode into placed cells, and OnPaint
 * draws them and notes in m_drawn which text each cell shows. Repaint compares that note with the
 * current text and invalidates the cells that differ. Progress is kept outside m_fields and merged
 * in by Fields. One dialog can be registered globally, and cStatusProgressDisplay forwards
 * progress to it.
 */
#include <windows.h>

#include "editor/view/status_dialog_win.h"

#include <algorithm>

#include "document/object.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "foundation/application.h"
#include "raster/gdi_win.h"
#include "toolkit/controls/status_bar.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_colors.h"
#include "raster/text_runs_win.h"

namespace {

// A plain pointer without ownership; the dialog's destructor clears it if it still points there.
cStatusDialog* g_statusDialog = nullptr;

constexpr std::int32_t kStatusIconsBitmap = 104;
constexpr int kStatusIconCount = 6;

// COLORREF keeps red in the lowest byte, so the channels change places and alpha is dropped:
// 0xFF102030 becomes 0x00302010.
COLORREF ToColorRef(Painter::Color argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

Skin::cSkin* CurrentSkin() { return Skin::GetCurrentSkin(); }

}  // namespace

cStatusDialog* GetStatusDialog() { return g_statusDialog; }
void SetStatusDialog(cStatusDialog* dialog) { g_statusDialog = dialog; }

void cStatusDialog::cModifier::SetValue(std::int32_t value) {
  // The id tells which value is being answered, so UpdateControlStates must set it before handing
  // the modifier out. Other ids are ignored.
  if (id == kStatusCountCell) m_dialog.SetCount(value);
  else if (id == kStatusIndexCell) m_dialog.SetIndex(value);
}

cStatusDialog::cStatusDialog() = default;

cStatusDialog::~cStatusDialog() {
  // The check keeps a different dialog registered when this one goes away.
  if (g_statusDialog == this) g_statusDialog = nullptr;
}

bool cStatusDialog::Create(Window::cWindow& parent) {
  if (!parent.GetHandle() || !CreateModeless(IDD_STATUS, parent.GetHandle())) return false;
  ShowWindow(m_handle, SW_SHOW);
  return true;
}

bool cStatusDialog::OnInitDialog() {
  cDialog::OnInitDialog();
  Skin::cSkin* skin = CurrentSkin();
  // Icons follow the skin's font height, with 16 as the stand-by when there is no skin. Without a
  // skin they also keep their own colours, since the tint comes from it.
  const int height = Window::SkinIconSize(skin ? skin->FontHeight : 16);
  m_icons.Clear();
  if (Application::g_app &&
      Application::g_app->LoadBitmapStripScaled(m_icons, kStatusIconsBitmap, kStatusIconCount, height) && skin) {
    for (std::size_t i = 0; i < m_icons.Size(); ++i) Skin::TintPicture(m_icons[i], skin->GetColor(Skin::FaceTextColor));
  }
  Layout();
  return true;
}

void cStatusDialog::OnSize(std::uint32_t, int, int) { Layout(); }

void cStatusDialog::Layout() {
  m_cells.clear();
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  Skin::cSkin* skin = CurrentSkin();
  HDC dc = GetDC(m_handle);
  // Cells must be measured in the font OnPaint draws with, or texts would not fit their cells. The
  // old font goes back before the DC is released.
  HGDIOBJ oldFont = skin && dc ? SelectObject(dc, skin->GetFont(0)) : nullptr;
  auto measure = [&](const char16_t* text) -> std::int32_t {
    SIZE size{};
    if (dc) GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text), int(std::u16string(text).size()), &size);
    return size.cx;
  };
  m_cells = StatusCellsForMode(m_fields.mode, std::max<LONG>(client.bottom - 1, 0), skin ? skin->FontHeight : 16,
                               measure);
  if (dc) {
    if (oldFont) SelectObject(dc, oldFont);
    ReleaseDC(m_handle, dc);
  }
  PlaceStatusCells(m_cells, client.right, m_spacing);
  // Forgetting the drawn texts makes the sizes differ whenever there are cells, so Repaint
  // invalidates the whole window instead of comparing texts at outdated places.
  m_drawn.clear();
  Repaint();
}

void cStatusDialog::SetMode(std::int32_t mode) {
  m_fields.mode = mode;
  // The mode selects the set of cells, so a repaint alone would keep the old ones.
  Layout();
}

// Under Wine the strip's paint, text by text, cost several milliseconds at every
// release of the mouse, mostly for cells that showed the same text.
void cStatusDialog::Repaint() {
  if (!m_handle) return;
  // Sizes differ until the first paint after a layout. While progress shows, a bar may stand where
  // m_drawn notes a text, so comparing texts would prove nothing.
  if (m_drawn.size() != m_cells.size() || Fields().ShowsProgress()) {
    InvalidateRect(m_handle, nullptr, FALSE);
    return;
  }
  for (std::size_t i = 0; i < m_cells.size(); ++i) {
    const cStatusCell& cell = m_cells[i];
    // An empty entry means the cell's content is unknown, and it is redrawn whatever its text.
    if (cell.id <= 0 || (m_drawn[i] && *m_drawn[i] == CellText(cell.id))) continue;
    const RECT box{cell.rect.left, cell.rect.top, cell.rect.right, cell.rect.bottom};
    InvalidateRect(m_handle, &box, FALSE);
  }
}

void cStatusDialog::SetStatusText(const char16_t* text) {
  m_fields.statusText = text ? text : u"";
  Repaint();
}

void cStatusDialog::SetFileName(const char16_t* name) {
  m_fields.fileName = name ? name : u"";
  Repaint();
}

// These three setters store without repainting. The values appear with the next paint, or when
// another setter calls Repaint, which checks all cells and not just its own.
void cStatusDialog::SetPosition(cPoint position) { m_fields.position = position; }
void cStatusDialog::SetSelection(const cRect& rect) { m_fields.selection = rect; }
void cStatusDialog::SetPictureSize(cPoint size) { m_fields.pictureSize = size; }

void cStatusDialog::SetIndex(std::int32_t index) {
  m_fields.index = index;
  Repaint();
}

void cStatusDialog::SetCount(std::int32_t count) {
  m_fields.count = count;
  Repaint();
}

void cStatusDialog::SetProgressRange(std::int32_t range) {
  m_progressPos.store(0);
  m_progressRange.store(range);
  // Progress invalidates directly instead of through Repaint. When it ends, m_drawn may already
  // hold the cell's current text although the bar is on screen, and Repaint would leave the bar
  // there.
  if (m_handle) InvalidateRect(m_handle, nullptr, TRUE);
}

void cStatusDialog::SetProgressPos(std::int32_t position) {
  m_progressPos.store(position);
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

cStatusFields cStatusDialog::Fields() const {
  cStatusFields fields = m_fields;
  // The progress members of m_fields are overwritten in the copy; the separate members are the
  // ones that count.
  fields.progressPos = m_progressPos.load();
  fields.progressRange = m_progressRange.load();
  return fields;
}

std::u16string cStatusDialog::CellText(std::int32_t id) const {
  const cStatusFields fields = Fields();
  if (id != kStatusObjectCell) return StatusCellText(fields, id, nullptr);
  // The last selected object of the active document.
  cMvDocHost* host = GetDocHost();
  cMvDoc* document = host ? host->GetActiveDocument() : nullptr;
  // Without a host, an active document or a selection, the object cell is formatted with null
  // bounds. The selection is read afresh at each call, so Repaint notices a changed object without
  // being told what changed.
  if (!document || document->GetSelection().empty()) return StatusCellText(fields, id, nullptr);
  const cRect bounds = document->GetSelection().back()->GetBounds(false);
  return StatusCellText(fields, id, &bounds);
}

void cStatusDialog::UpdateControlStates(Window::cWindow* target) {
  if (!target) return;
  cModifier modifier(*this);
  for (const cStatusCell& cell : m_cells) {
    if (cell.id <= 0) continue;
    modifier.id = cell.id;
    // The target answers by calling SetValue on the modifier, which reaches SetIndex or SetCount.
    // Those merely invalidate, so m_cells stays intact during the loop; a handler must not cause a
    // Layout, which rebuilds it.
    target->OnUpdateControl(&modifier);
    // The count is asked for together with the index cell, under its own id.
    if (cell.id == kStatusIndexCell) {
      modifier.id = kStatusCountCell;
      target->OnUpdateControl(&modifier);
    }
  }
}

bool cStatusDialog::OnPaint() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(m_handle, &paint);
  RECT client{};
  GetClientRect(m_handle, &client);
  Skin::cSkin* skin = CurrentSkin();
  const cPoint size{client.right, client.bottom};
  // The off-screen picture is kept between paints and rebuilt when the size changes. If creation
  // fails it is reset, nothing is drawn this time, and the next paint tries again.
  if (skin && size.x > 0 && size.y > 0 && (!m_memory || !(m_memorySize == size))) {
    m_memory = std::make_unique<GDI::cPictureDC>();
    m_memorySize = size;
    if (!m_memory->Create(SIZE{size.x, size.y})) m_memory.reset();
  }
  if (skin && size.x > 0 && size.y > 0 && m_memory) {
    GDI::cPictureDC& memory = *m_memory;
    GDI::cDC dc(memory.hdc, false);
    dc.FillSolidRect(GDI::FromRECT(client), skin->GetColor(Skin::FaceColor));
    HGDIOBJ oldFont = SelectObject(memory.hdc, skin->GetFont(0));
    SetBkMode(memory.hdc, TRANSPARENT);
    SetTextColor(memory.hdc, ToColorRef(skin->GetColor(Skin::FaceTextColor)));
    const cStatusFields fields = Fields();
    for (const cStatusCell& cell : m_cells) {
      if (cell.id <= 0) continue;
      cRect r = cell.rect;
      const bool progressCell = cell.id == kStatusProgressCell;
      // The bar takes over the text cell while progress shows, and also fills the progress cell,
      // which otherwise stays blank.
      if ((cell.id == kStatusTextCell && fields.ShowsProgress()) || progressCell) {
        if (!fields.ShowsProgress() && progressCell) continue;
        r = progressCell ? cRect{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}
                         : cRect{r.left, r.top + 2, r.right, r.bottom - 2};
        skin->DrawProgressBar(dc, r, fields.progressPos, 0, fields.progressRange);
        continue;
      }
      const std::int32_t icon = cell.id - kStatusIconCell0;
      if (icon >= 0 && icon < 4) {
        if (std::size_t(icon) < m_icons.Size()) {
          const Painter::cPicture& picture = m_icons[std::size_t(icon)];
          // Centres the icon: a picture 16 wide in a cell 30 wide starts 7 pixels in.
          cPoint at{r.left + (r.right - r.left - picture.width) / 2, r.top + (r.bottom - r.top - picture.height) / 2};
          memory.DrawPicture(at, picture, {0, 0, picture.width, picture.height});
        }
        continue;
      }
      const std::u16string text = CellText(cell.id);
      RECT box{r.left, r.top, r.right, r.bottom};
      TextRuns::Draw(memory.hdc, reinterpret_cast<const wchar_t*>(text.c_str()), int(text.size()), &box, cell.format);
    }
    // The memory DC outlives this paint, so the skin's font must not stay selected in it.
    SelectObject(memory.hdc, oldFont);
    BitBlt(hdc, 0, 0, client.right, client.bottom, memory.hdc, 0, 0, SRCCOPY);
    // A cell wholly inside the update area shows its text now; one partly inside shows
    // a mix, which no text matches.
    m_drawn.resize(m_cells.size());
    // Painting is clipped to the update area even though the whole picture is copied, so the notes
    // may change just for cells that area reaches.
    const cRect updated = GDI::FromRECT(paint.rcPaint);
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
      const cRect& r = m_cells[i].rect;
      const bool inside = r.left >= updated.left && r.top >= updated.top && r.right <= updated.right &&
                          r.bottom <= updated.bottom;
      const bool touched = r.left < updated.right && updated.left < r.right && r.top < updated.bottom &&
                           updated.top < r.bottom;
      if (inside) m_drawn[i] = CellText(m_cells[i].id);
      else if (touched) m_drawn[i].reset();
    }
  }
  // Must run on every path after BeginPaint, even when nothing was drawn; otherwise the area stays
  // invalid and Windows keeps sending paint messages.
  EndPaint(m_handle, &paint);
  return true;
}

void cStatusProgressDisplay::SetStatusRange(std::int32_t total) {
  // Without a registered dialog the progress is silently dropped, so callers need not check for
  // one.
  if (cStatusDialog* dialog = GetStatusDialog()) dialog->SetProgressRange(total);
}

void cStatusProgressDisplay::SetStatusPos(std::int32_t position) {
  if (cStatusDialog* dialog = GetStatusDialog()) dialog->SetProgressPos(position);
}
