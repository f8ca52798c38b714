// The notice list: items drawn into one off-screen picture per paint, only those the
// clip box meets; a title click opens its link when it is a plain web address.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "dialogs/online/notice_list.h"
#include "dialogs/web_link.h"
#include "raster/canvas.h"
#include "raster/gdi_win.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_dc_win.h"
#include "toolkit/core/window_toolkit_win.h"

namespace Online {

namespace {

// Without a skin the index picks from the default colour table, so the list can be drawn
// unskinned.
Painter::Color SkinColor(Skin::cSkin* skin, int index) {
  return skin ? skin->GetColor(index) : Skin::DefaultSkinColors()[std::size_t(index)];
}

bool IsEmptyRect(const cRect& r) { return r.right <= r.left || r.bottom <= r.top; }

cRect Offset(const cRect& r, cPoint by) {
  return cRect(r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y);
}

void OpenWithShell(const std::u16string& link) {
  ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(link.c_str()), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

std::uint32_t RegisterNoticeListClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // Window classes take a system colour as its index plus one in place of a brush handle.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"NoticeList";
  return Window::RegisterToolkitClass(windowClass);
}

cNoticeList::cNoticeList() : openLink(OpenWithShell) {}
cNoticeList::~cNoticeList() = default;

// The pointer is good only until the next AddItem, since the vector may move its items when it
// grows.
cNoticeList::cItem* cNoticeList::AddItem(const std::u16string& title, const std::u16string& content,
                                         const std::u16string& link) {
  m_items.push_back(cItem{title, content, link, 0});
  return &m_items.back();
}

// Items are stacked without gaps: with an itemHeight of 50, index 2 covers 100 to 150. Without a
// window the width is 0, so HitTest finds nothing.
cRect cNoticeList::ItemRect(std::size_t index) const {
  RECT client = {};
  if (m_handle) GetClientRect(m_handle, &client);
  const std::int32_t h = m_geometry.itemHeight, top = std::int32_t(index) * h;
  return cRect(client.left, top, client.right, top + h);
}

cRect cNoticeList::TitleRect(std::size_t index) const {
  const cRect item = ItemRect(index);
  const std::int32_t m = m_geometry.margin;
  return cRect(item.left + m, item.top + m, item.right - m, item.top + m + m_geometry.titleHeight);
}

// Starts one margin below the title and ends one margin above the item's bottom. With margin 4,
// titleHeight 16 and itemHeight 60 the title covers 4 to 20 and the content 24 to 56.
cRect cNoticeList::ContentRect(std::size_t index) const {
  const cRect item = ItemRect(index);
  const std::int32_t m = m_geometry.margin;
  return cRect(item.left + m, item.top + m_geometry.titleHeight + 2 * m, item.right - m, item.bottom - m);
}

std::int64_t cNoticeList::HitTest(cPoint content) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    const cRect r = ItemRect(i);
    // Right and bottom edges are outside, so a point on the border of two items belongs to the
    // lower one.
    if (content.x >= r.left && content.x < r.right && content.y >= r.top && content.y < r.bottom)
      return std::int64_t(i);
  }
  return -1;
}

// Maps a client point through the current placement. At equal scale, with p.y 0 and logicalY 120,
// client y 10 becomes content y 130. An empty placement returns the point unchanged, which avoids
// a division by zero; the 64-bit product cannot overflow on the way.
cPoint cNoticeList::ToContent(cPoint client) const {
  const Window::cPlacement& p = GetPlacement();
  if (p.width == 0 || p.height == 0) return client;
  return cPoint{std::int32_t((std::int64_t(client.x) - p.x) * p.logicalWidth / p.width + p.logicalX),
                std::int32_t((std::int64_t(client.y) - p.y) * p.logicalHeight / p.height + p.logicalY)};
}

// The skin's font wins over the window's own. A screen DC is enough for measuring, and the line
// stays 16 if no DC or metrics can be had. A tmHeight of 15 with 3 of external leading gives 18,
// from which NoticeGeometry derives the item sizes.
void cNoticeList::MeasureLineHeight() {
  std::int32_t line = 16;
  HFONT font = m_handle ? reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0)) : nullptr;
  if (m_skin) font = m_skin->GetFont(Skin::FontNormal);
  if (HDC dc = GetDC(nullptr)) {
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics = {};
    if (GetTextMetricsW(dc, &metrics)) line = metrics.tmHeight + metrics.tmExternalLeading;
    if (old) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  m_geometry = NoticeGeometry(line);
}

void cNoticeList::UpdateScrollArea() {
  if (!m_handle) return;
  // Showing or hiding a bar changes the view: again until it stays, at most four times.
  for (int pass = 0; pass < 4; ++pass) {
    const cRect before = GetViewRect();
    // The vertical bar's width is taken off even while no bar is shown, so the bar's appearance
    // does not make the content wider than the view.
    const std::int32_t width = std::max(0, before.Width() - GetSystemMetrics(SM_CXVSCROLL));
    const std::int32_t height = std::int32_t(m_items.size()) * m_geometry.itemHeight;
    const cRect content(0, 0, width, height);
    cScrollWnd::UpdateScrollArea(content, content, cPoint{m_geometry.itemHeight, m_geometry.itemHeight});
    if (GetViewRect() == before) break;
  }
}

void cNoticeList::RecalcLayout() {
  cScrollWnd::RecalcLayout();
  // Changing the scroll bars can resize the client area and lead back here through OnSize. The
  // nested call stops after the base layout, and the outer one finishes the work.
  if (m_inLayout || !m_handle) return;
  m_inLayout = true;
  UpdateScrollArea();
  m_inLayout = false;
  InvalidateRect(m_handle, nullptr, FALSE);
}

bool cNoticeList::OnNotify(tagNMHDR* header, Window::LResult* result) {
  // Tooltip text requests are answered here with no text filled in; other notifications are left
  // unhandled.
  if (header && header->code == TTN_GETDISPINFOW) {
    if (result) *result = 0;
    return true;
  }
  return false;
}

void cNoticeList::OnAttach(std::uint32_t extraStyle) {
  wchar_t className[64] = {};
  ::GetClassNameW(m_handle, className, 64);
  // A window of another class may carry this list. The low 16 style bits mean something different
  // in each class, so they are replaced while the general window styles above them stay:
  // 0x50000002 with no extraStyle becomes 0x50000100.
  if (lstrcmpiW(className, L"NoticeList") != 0) {
    const DWORD style = DWORD(GetWindowLongW(m_handle, GWL_STYLE));
    SetWindowLongW(m_handle, GWL_STYLE, LONG((style & 0xFFFF0000u) | 0x0100u | extraStyle));
  }
  cScrollWnd::OnAttach(extraStyle);
  // Measured before the layout, because the scroll area is computed from itemHeight.
  MeasureLineHeight();
  RecalcLayout();
}

Window::LResult cNoticeList::OnCreate(tagCREATESTRUCTW* create) {
  // -1 makes Windows abandon the creation, so the base class's failure is passed on.
  if (cScrollWnd::OnCreate(create) == -1) return -1;
  m_pressed = -1;
  MeasureLineHeight();
  return 0;
}

void cNoticeList::OnDestroy() {
  m_items.clear();
  m_pressed = -1;
  cScrollWnd::OnDestroy();
}

void cNoticeList::OnStyleChanged(std::int32_t which, tagSTYLESTRUCT* styles) {
  RecalcLayout();
  cScrollWnd::OnStyleChanged(which, styles);
}

// Inside a dialog the arrow keys and characters then come to the list instead of being used for
// dialog navigation.
std::uint32_t cNoticeList::OnGetDlgCode(std::uint32_t, tagMSG*) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void cNoticeList::OnSize(std::uint32_t type, int width, int height) {
  UpdateScrollArea();
  cScrollWnd::OnSize(type, width, height);
  ComputePlacement(m_placement, false);
  RecalcLayout();
}

// Draws one item at rectangles already moved to picture coordinates. The title gets a temporary
// underlined font; the content uses the font OnPaint selected, so that one must be back in the DC
// before the second DrawTextW.
void cNoticeList::DrawItemTexts(void* dcHandle, std::size_t index, const cRect& title, const cRect& content) {
  HDC dc = static_cast<HDC>(dcHandle);
  const cItem& item = m_items[index];
  const std::uint32_t style = std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE));
  // The title: the default font underlined, single line, aligned as the static bits say.
  LOGFONTW description = {};
  HFONT base = m_skin ? m_skin->GetFont(Skin::FontNormal) : nullptr;
  // Without a usable skin font the description comes from the fallback, so there is a font to
  // underline in either case.
  if (!base || !GetObjectW(base, sizeof description, &description)) Skin::FallbackLogFont(description);
  description.lfUnderline = TRUE;
  HFONT underlined = CreateFontIndirectW(&description);
  HGDIOBJ old = underlined ? SelectObject(dc, underlined) : nullptr;
  const bool enabled = IsWindowEnabled(m_handle) != FALSE;
  SetTextColor(dc, GDI::ToColorRef(SkinColor(m_skin, enabled ? Skin::LinkTextColor : Skin::DisabledTextColor)));
  UINT format = DT_SINGLELINE | DT_VCENTER;
  // Alignment and ellipsis are read from the list's own window style with the static control's bit
  // meanings; unknown values keep left alignment and no ellipsis.
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      format |= DT_CENTER;
      break;
    case SS_RIGHT:
      format |= DT_RIGHT;
      break;
    default:
      break;
  }
  switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS:
      format |= DT_END_ELLIPSIS;
      break;
    case SS_PATHELLIPSIS:
      format |= DT_PATH_ELLIPSIS;
      break;
    case SS_WORDELLIPSIS:
      format |= DT_WORD_ELLIPSIS;
      break;
    default:
      break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  RECT r = GDI::ToRECT(title);
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(item.title.c_str()), -1, &r, format);
  // A font must not be deleted while it is selected in a DC, so the old one goes back first.
  if (old) SelectObject(dc, old);
  if (underlined) DeleteObject(underlined);

  // The content: the current font, the list's text colour.
  const bool selected = (item.state & 1) != 0;
  SetTextColor(dc, GDI::ToColorRef(SkinColor(m_skin, selected ? Skin::SelectedTextColor : Skin::WindowTextColor)));
  r = GDI::ToRECT(content);
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(item.content.c_str()), -1, &r,
            DT_END_ELLIPSIS | DT_NOPREFIX | DT_VCENTER | DT_WORDBREAK);
}

bool cNoticeList::OnPaint() {
  GDI::cPaintDC paint(this);
  if (!paint.hdc) return true;
  const cRect view = GetViewRect();
  // Brings the update rectangle from client to picture coordinates: with the view at top 10, a
  // dirty range of 30 to 60 becomes 20 to 50. It is then cut to the view, and nothing is drawn if
  // nothing remains.
  cRect clip = Offset(GDI::FromRECT(paint.GetPaintStruct().rcPaint), cPoint{-view.left, -view.top});
  RectIntersectInPlace(clip, cRect(0, 0, view.Width(), view.Height()));
  if (IsEmptyRect(clip)) return true;
  GDI::cPictureDC dc;
  if (!dc.Create(SIZE{view.Width(), view.Height()})) return true;
  const std::uint32_t style = std::uint32_t(GetWindowLongW(m_handle, GWL_STYLE));
  const cRect whole(0, 0, view.Width(), view.Height());
  Window::cWindow* parent = GetParentObject();
  bool painted = false;
  if (parentPaintsBackground && parent) {
    painted = parent->DrawChildBackground(&dc, this);
    if (painted) {
      // GDI may queue its calls, so they are flushed before the pixels are touched directly. GDI
      // does not maintain alpha, hence SetOpaque before a canvas draws over the background.
      GdiFlush();
      dc.picture.SetOpaque();
    }
  }
  // The skin's background is also the fallback when the parent declines to paint.
  if (!painted && m_skin) m_skin->DrawListBackground(dc, whole, style, 0, GetFocus() == m_handle);

  HFONT font = reinterpret_cast<HFONT>(SendMessageW(m_handle, WM_GETFONT, 0, 0));
  if (!font && m_skin) font = m_skin->GetFont(Skin::FontNormal);
  HGDIOBJ oldFont = font ? SelectObject(dc.hdc, font) : nullptr;
  SetBkMode(dc.hdc, TRANSPARENT);
  SetStretchBltMode(dc.hdc, HALFTONE);

  // Content to picture pixels: shown 1:1 from the shown position.
  const cRect visible = GetVisibleLogicalRect();
  const cPoint origin{visible.left, visible.top};
  // With the content scrolled to 100, a clip of 0 to 200 covers content 100 to 300. At an
  // itemHeight of 50, items 2 to 5 are drawn and the rest skipped.
  const cRect contentClip = Offset(clip, origin);
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    const cRect item = ItemRect(i);
    if (item.bottom <= contentClip.top || contentClip.bottom <= item.top) continue;
    const cPoint back{-origin.x, -origin.y};
    if ((m_items[i].state & 1) || std::int64_t(i) == m_pressed) {
      if (m_skin) {
        // The canvas writes to the same pixels as GDI, so the text of earlier items has to be
        // finished first.
        GdiFlush();
        Painter::cCanvas canvas(dc.picture);
        m_skin->DrawListItem(canvas, Offset(item, back), true, false);
      }
    }
    DrawItemTexts(dc.hdc, i, Offset(TitleRect(i), back), Offset(ContentRect(i), back));
  }
  if (oldFont) SelectObject(dc.hdc, oldFont);
  // Drawn after the items so that they do not cover the focus mark.
  if (m_skin)
    m_skin->DrawListFocus(dc, whole, style, std::uint32_t(GetWindowLongW(m_handle, GWL_EXSTYLE)),
                          GetFocus() == m_handle);
  GdiFlush();
  // Only the clipped part is copied, moved back by the view's corner; the screen never shows a
  // half-drawn list.
  BitBlt(paint.hdc, view.left + clip.left, view.top + clip.top, clip.Width(), clip.Height(), dc.hdc, clip.left,
         clip.top, SRCCOPY);
  return true;
}

// The focus is taken before the hit test, so a click on empty space also gives the list the focus.
// Only the title rectangle opens a link, not the content or the margins.
void cNoticeList::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  if (!point) return;
  const cPoint content = ToContent(cPoint{point->x, point->y});
  ::SetFocus(m_handle);
  const std::int64_t hit = HitTest(content);
  if (hit < 0) return;
  const cRect title = TitleRect(std::size_t(hit));
  if (content.x < title.left || content.x >= title.right || content.y < title.top || content.y >= title.bottom)
    return;
  // A reply no one vouches for: only a plain web address goes to the browser.
  const std::u16string& link = m_items[std::size_t(hit)].link;
  // An owner may have emptied openLink, and calling an empty std::function would throw. The
  // handler gets a reference into m_items, so it must not add or clear items while it still uses
  // the link.
  if (IsWebLink(link) && openLink) openLink(link);
}

}  // namespace Online
