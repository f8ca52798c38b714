/*
 * Paints a strip of icon tabs, follows the mouse over it and swaps the panel belonging to the
 * chosen tab. A press selects at once and captures the mouse; the tab's command goes out only on
 * release over the same tab. m_hot and m_pressed link the mouse handlers to painting, which
 * derives each tab's look from them. Outside a capture, hovering starts a timer that polls the
 * cursor and clears the highlight after it has left.
 */
#include <windows.h>

#include <commctrl.h>

#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/core/accelerator_table.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/skin/skin_buttons.h"
#include "toolkit/core/ui_text.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/frames/category_window.h"

namespace Window {

// NMHDR takes 24 bytes in a 64-bit build (8 + 8 + 4, plus 4 of padding); a 32-bit build, where it
// takes 12, stops here.
static_assert(sizeof(NMHDR) == sizeof(cCategoryWindow::cNotify::header), "the record starts with an NMHDR");

cCategoryWindow::cCategoryWindow() = default;
cCategoryWindow::~cCategoryWindow() = default;

// The window owns the entry and only borrows the panel. The returned pointer survives later
// additions because the vector holds unique_ptrs, not the entries themselves.
cCategoryWindow::cEntry* cCategoryWindow::AddCategory(const char16_t* text, cWindow* panel, std::int32_t command) {
  auto entry = std::make_unique<cEntry>();
  entry->text = text ? text : u"";
  entry->panel = panel;
  entry->command = command;
  entries.push_back(std::move(entry));
  return entries.back().get();
}

std::size_t cCategoryWindow::IndexOf(const cEntry* entry) const {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].get() == entry) return i;
  }
  return kNone;
}

// The other panels are hidden before the chosen one is shown, so two tabs' panels are not left
// visible together. The selected state lives both in bit 0 of flags and in the selected member,
// and the two must change together. A null entry deselects everything.
bool cCategoryWindow::SelectEntry(cEntry* entry) {
  for (const auto& other : entries) {
    if (other.get() == entry) continue;
    other->flags &= ~1;
    other->selected = false;
    if (other->panel) other->panel->Show(false);
  }
  if (entry) {
    entry->flags |= 1;
    entry->selected = true;
    if (entry->panel) entry->panel->Show(true);
  }
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
  return true;
}

// The selection is already switched when the parent hears of it. The record lives on the stack, so
// a receiver must not keep its address; an entry not in the list is reported as -1.
bool cCategoryWindow::SelectEntryAndNotify(cEntry* entry) {
  SelectEntry(entry);
  cNotify record{};
  // The chosen tab's index: the same as the hot tab for an enabled tab, and the right
  // one for a disabled tab, which never becomes hot.
  const std::size_t index = IndexOf(entry);
  record.index = index == kNone ? -1 : std::int64_t(index);
  return SendNotify(0, reinterpret_cast<NMHDR*>(record.header)) != 0;
}

// Sends no notification. A panel that belongs to no tab leaves the selection as it was.
void cCategoryWindow::SelectEntryOfWindow(cWindow* panel) {
  for (const auto& entry : entries) {
    if (entry->panel == panel) {
      SelectEntry(entry.get());
      return;
    }
  }
}

cPoint cCategoryWindow::ClientSize() const {
  RECT client{};
  if (m_handle) GetClientRect(m_handle, &client);
  // A client rectangle starts at 0,0, so right and bottom are its width and height.
  return cPoint{client.right, client.bottom};
}

cRect cCategoryWindow::GetStripRect() const { return geometry.StripRect(ClientSize()); }

std::size_t cCategoryWindow::HitTest(cPoint point) const {
  return geometry.HitTest(point, ClientSize(), entries.size());
}

cRect cCategoryWindow::GetTabRect(std::size_t index) const {
  if (index >= entries.size()) return cRect();
  return geometry.TabRect(index, ClientSize());
}

// Accepts kNone: as the largest std::size_t it fails the range check, so callers pass m_hot
// without testing it.
void cCategoryWindow::RepaintTab(std::size_t index) {
  if (!m_handle || index >= entries.size()) return;
  const RECT rect = GDI::ToRECT(GetTabRect(index));
  InvalidateRect(m_handle, &rect, FALSE);
}

// Supplies tooltip text for the command id carried in lParam, adding the shortcut when an
// accelerator entry is found. Without a text the request still counts as handled.
bool cCategoryWindow::OnNotify(tagNMHDR* header, LResult* result) {
  if (!header || header->code != TTN_GETDISPINFOW) return false;
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
  const std::int32_t command = std::int32_t(info->lParam);
  const char16_t* text = GetUITextOrEmpty(command);
  if (text != nullptr) {
    const cAccelEntry* entry = accelerators ? accelerators->FindByCommand(command) : nullptr;
    FormatCommandTextWithShortcut(reinterpret_cast<char16_t*>(info->szText), std::size(info->szText), text, entry);
    // Pointing at the buffer inside the request keeps the text valid after this method returns.
    info->lpszText = info->szText;
  }
  if (result) *result = 0;
  return true;
}

void cCategoryWindow::OnSize(std::uint32_t type, int width, int height) {
  cWindow::OnSize(type, width, height);
  HWND parent = GetParent(m_handle);
  RECT own{};
  GetWindowRect(m_handle, &own);
  // Panels are siblings, so their place must be in the parent's coordinates. The count of 2
  // converts the rectangle as two corner points: a window at screen 300,200 in a parent whose
  // client area starts at 100,50 maps to 200,150.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&own), 2);
  const cRect panel = geometry.PanelRect(GDI::FromRECT(own));
  // Hidden panels are moved too, so a panel already fits when its tab gets selected.
  for (const auto& entry : entries) {
    if (!entry->panel || !entry->panel->GetHandle()) continue;
    MoveWindow(entry->panel->GetHandle(), panel.left, panel.top, panel.right - panel.left, panel.bottom - panel.top,
               TRUE);
  }
  InvalidateRect(m_handle, nullptr, FALSE);
}

bool cCategoryWindow::OnPaint() {
  GDI::cPaintDC dc(this);
  const cRect strip = GetStripRect();
  const int width = strip.Width(), height = strip.Height();
  if (width <= 0 || height <= 0 || !m_skin) return true;
  GDI::cPictureDC picture;
  if (!picture.Create(SIZE{width, height})) return true;
  // Drawing uses coordinates relative to the strip; its offset in the window enters only in the
  // final BitBlt, which shows the finished picture in one step.
  const cRect local(0, 0, width, height);
  {
    Painter::cCanvas canvas(picture.picture);
    m_skin->DrawCategoryBackground(canvas, local, geometry.edge);
  }
  const cPoint tab = geometry.tabSize;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const cEntry& entry = *entries[i];
    const cRect icon = geometry.IconRect(i);
    Painter::cPicture cut;
    // Icon i is the i-th tile of the strip: with tabs 32 wide, tab 2 uses 64..96. If the strip
    // ends before 96, the tab is drawn without an icon.
    const cRect source(std::int32_t(i) * tab.x, 0, std::int32_t(i + 1) * tab.x, tab.y);
    const bool hasIcon = iconStrip.pixels && source.right <= iconStrip.width && cut.Create32(tab.x, tab.y);
    if (hasIcon) {
      // Blending mixes with what is already there, so the tile starts out as zero pixels.
      cut.Fill(0);
      cut.BlendRect(cPoint{0, 0}, iconStrip, source);
    }
    Skin::cButtonState state;
    state.ButtonRect = cRect(icon.left - geometry.padding.left, icon.top - geometry.padding.top,
                             icon.right + geometry.padding.right, icon.bottom + geometry.padding.bottom);
    state.ButtonChecked = entry.selected ? 1 : 0;
    // Disabled wins over the mouse states. After a press on tab 2 it gets 2; dragging to an
    // enabled tab 3 gives tab 2 state 0, because it is no longer hot, and tab 3 state 1.
    if (entry.IsDisabled())
      state.ButtonState = 3;
    else if (i == m_hot)
      state.ButtonState = i == m_pressed ? 2 : 1;
    else
      state.ButtonState = 0;
    state.ButtonIcon = hasIcon ? &cut : nullptr;
    state.ButtonIconWidth = tab.x;
    state.ButtonIconHeight = tab.y;
    state.ButtonKind = geometry.Horizontal() ? 0x10 : 0;
    m_skin->DrawCategoryItem(picture, 0, 0, state);
  }
  m_skin->DrawCategoryFrame(picture, local);
  BitBlt(dc.hdc, strip.left, strip.top, width, height, picture.hdc, 0, 0, SRCCOPY);
  return true;
}

bool cCategoryWindow::OnSetCursor(cWindow*, std::uint32_t, std::uint32_t) {
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  return true;
}

void cCategoryWindow::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  const cPoint p{point->x, point->y};
  const cPoint client = ClientSize();
  if (p.x >= 0 && p.y >= 0 && p.x < client.x && p.y < client.y) {
    const std::size_t hit = HitTest(p);
    if (hit < entries.size()) {
      cEntry* entry = entries[hit].get();
      if (!entry->IsDisabled()) {
        // Only an enabled tab is marked pressed and captures the mouse, which brings the release
        // here even from outside the window. A disabled tab is still selected and announced, but
        // its release sends no command.
        m_hot = m_pressed = hit;
        RepaintTab(hit);
        SetCapture();
      }
      SelectEntryAndNotify(entry);
    }
  }
  cWindow::OnLButtonDown(keys, point);
}

void cCategoryWindow::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  const cPoint p{point->x, point->y};
  const cPoint client = ClientSize();
  const bool inside = p.x >= 0 && p.y >= 0 && p.x < client.x && p.y < client.y;
  if (GetCapture() == m_handle) {
    if (!inside) {
      // Repainting before m_hot changes is fine: InvalidateRect only marks the area, and the later
      // paint reads the new value.
      RepaintTab(m_hot);
      m_hot = kNone;
    } else {
      RepaintTab(m_hot);
      const std::size_t hit = HitTest(p);
      m_hot = hit < entries.size() ? hit : kNone;
      RepaintTab(m_hot);
    }
  } else {
    // Moving onto a gap or a disabled tab leaves the old highlight in place here; the timer
    // corrects a gap.
    const std::size_t hit = HitTest(p);
    if (hit < entries.size() && !entries[hit]->IsDisabled()) {
      if (m_hot != kNone) InvalidateRect(m_handle, nullptr, FALSE);
      m_hot = hit;
      RepaintTab(hit);
      // Started only when not running, since setting the same timer again on each move would
      // restart its interval. The first 100, kHoverTimer, is an id; the second is milliseconds.
      if (m_hoverTimer == 0) m_hoverTimer = SetTimer(m_handle, kHoverTimer, 100, nullptr);
    }
  }
  cWindow::OnMouseMove(keys, point);
}

// Polling is needed because a window gets no ordinary mouse moves once the cursor has left it and
// nothing is captured.
bool cCategoryWindow::OnTimer(std::uint32_t id, LParam lParam) {
  if (id != kHoverTimer) return cWindow::OnTimer(id, lParam);
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(m_handle, &cursor);
  const cPoint client = ClientSize();
  const bool inside = cursor.x >= 0 && cursor.y >= 0 && cursor.x < client.x && cursor.y < client.y;
  // ChildWindowFromPointEx returns the window itself where no visible child lies; any other child
  // under the cursor counts as having left the strip.
  HWND child = inside ? ChildWindowFromPointEx(m_handle, cursor, CWP_SKIPINVISIBLE) : nullptr;
  if (inside && (child == nullptr || child == m_handle)) {
    const std::size_t hit = HitTest(cPoint{cursor.x, cursor.y});
    const std::size_t hot = hit < entries.size() ? hit : kNone;
    if (hot != m_hot && (hot != kNone || m_hot != kNone)) InvalidateRect(m_handle, nullptr, FALSE);
    m_hot = hot;
  } else {
    if (m_hot != kNone) InvalidateRect(m_handle, nullptr, FALSE);
    m_hot = kNone;
    KillTimer(m_handle, kHoverTimer);
    // Zero lets the next hover start the timer again.
    m_hoverTimer = 0;
  }
  return true;
}

void cCategoryWindow::OnLButtonUp(std::uint32_t keys, tagPOINT* point) {
  if (GetCapture() == m_handle) {
    // Kept in a local because the state is reset before the command goes out, so whatever the
    // command triggers finds no tab pressed.
    const std::size_t pressed = m_pressed;
    ReleaseCapture();
    m_hot = m_pressed = kNone;
    const cPoint p{point->x, point->y};
    const cPoint client = ClientSize();
    if (p.x >= 0 && p.y >= 0 && p.x < client.x && p.y < client.y) {
      const std::size_t hit = HitTest(p);
      // Releasing elsewhere withholds the command but does not undo the selection made by the
      // press. A command of 0 or less is not sent.
      if (hit < entries.size() && hit == pressed && entries[hit]->command > 0) {
        SendCommandToTarget(entries[hit]->command);
      }
      RepaintTab(hit);
    }
    RepaintTab(pressed);
  }
  cWindow::OnLButtonUp(keys, point);
}

}  // namespace Window
