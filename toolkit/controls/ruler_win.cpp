/*
 * Paints the rulers and handles the mouse and keys of the editable one. OnPaint works out the tick
 * steps, draws ruler and markers into a memory DC, copies that to the window and puts the cursor
 * marks on top with a reversible pen; m_markShown records that they are there to be erased. In the
 * editable ruler a left press selects or creates a marker and starts a drag, moves and the Ctrl
 * key reposition it from its value at the press, and EndDrag closes the drag on release or Escape.
 * The parent is notified at each of these steps.
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "toolkit/controls/ruler.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window_dc_win.h"

namespace Window {

namespace {

// A window without a skin takes its colors from the default table, so painting needs no skin.
Painter::Color SkinColor(Skin::cSkin* skin, int index) {
  return skin ? skin->GetColor(index) : Skin::DefaultSkinColors()[std::size_t(index)];
}

cPoint PointOf(const tagPOINT* point) { return point ? cPoint{point->x, point->y} : cPoint{0, 0}; }

}  // namespace

// --- cRulerWnd ---

cRulerWnd::cRulerWnd() = default;
cRulerWnd::~cRulerWnd() = default;

// The orientation is kept in the window style and not in a field, so a ruler without a window
// counts as horizontal.
bool cRulerWnd::IsVertical() const { return m_handle && (GetWindowLongW(m_handle, GWL_STYLE) & kVertical); }

cRect cRulerWnd::ClientRect() const {
  RECT client = {};
  if (m_handle) GetClientRect(m_handle, &client);
  return GDI::FromRECT(client);
}

LResult cRulerWnd::OnCreate(tagCREATESTRUCTW* create) {
  if (cWindow::OnCreate(create) == -1) return -1;
  // A new ruler starts horizontal even if it was created with the kVertical bit; call
  // SetVertical(true) after creation for a vertical one.
  SetVertical(false);
  m_markShown = false;
  return 0;
}

void cRulerWnd::OnDestroy() {
  GDI::cFont none;
  m_rulerFont.Assign(none);
  cWindow::OnDestroy();
}

void cRulerWnd::SetScale(const cRulerScale& scale) {
  if (scale == m_scale) return;
  m_scale = scale;
  // No erase is requested, because OnPaint covers the whole client area from its memory picture
  // and erasing first would flicker.
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

void cRulerWnd::SetVertical(bool vertical) {
  if (m_handle) {
    if (vertical) {
      ModifyStyle(0, kVertical);
    } else {
      ModifyStyle(kVertical, 0);
    }
  }
  m_smallFactor = 1;
  m_mediumFactor = 5;
  m_base = 10;
  // These defaults last only until the next OnPaint, which calculates the steps from the scale.
  m_steps = cTickSpacing{};
  LOGFONTW description = m_skin ? m_skin->BaseLogFont : LOGFONTW{};
  if (!m_skin) Skin::FallbackLogFont(description);
  description.lfCharSet = DEFAULT_CHARSET;
  std::copy_n(L"tahoma", 7, description.lfFaceName);
  // A negative height asks for the character height without internal leading. Two thirds of a font
  // height of 12 gives -8.
  description.lfHeight = -((m_skin ? m_skin->FontHeight : 12) * 2 / 3);
  description.lfWidth = 0;
  // The angle is in tenths of a degree, so 900 turns the labels to read upward along a vertical
  // ruler.
  description.lfEscapement = vertical ? 900 : 0;
  description.lfOrientation = vertical ? 900 : 0;
  GDI::cFont made(CreateFontIndirectW(&description));
  m_rulerFont.Assign(made);
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

void cRulerWnd::ComputeTickSpacing() {
  const bool vertical = IsVertical();
  // The qualifier is needed: the member function of the same name hides the free one.
  m_steps = Window::ComputeTickSpacing(vertical ? m_scale.multiplierY : m_scale.multiplierX,
                                       vertical ? m_scale.divisorY : m_scale.divisorX, m_smallFactor, m_mediumFactor,
                                       m_base);
}

// Draws the background, the border line and then the ticks from the shortest to the longest, so
// that longer ones cover shorter ones at the same value. It relies on m_steps being up to date for
// the scale, which OnPaint sees to.
void cRulerWnd::DrawRuler(GDI::cDC& dc, const cRect& client) {
  const bool vertical = IsVertical();
  const std::int32_t thickness = vertical ? client.Width() : client.Height();
  const std::int32_t length = vertical ? client.Height() : client.Width();
  dc.FillSolidRect(client, SkinColor(m_skin, Skin::WindowBackColor));
  const Painter::Color border = SkinColor(m_skin, Skin::LineColor);
  if (vertical) {
    dc.FillSolidRect(cRect(client.left, client.top, client.left + 1, client.bottom), border);
  } else {
    dc.FillSolidRect(cRect(client.left, client.top, client.right, client.top + 1), border);
  }
  const Painter::Color text = SkinColor(m_skin, Skin::WindowTextColor);
  HGDIOBJ oldFont = m_rulerFont.handle ? SelectObject(dc.hdc, m_rulerFont.handle) : nullptr;
  const COLORREF oldColor = SetTextColor(dc.hdc, GDI::ToColorRef(text));
  const int oldMode = SetBkMode(dc.hdc, TRANSPARENT);

  const std::int64_t m = vertical ? m_scale.multiplierY : m_scale.multiplierX;
  const std::int64_t d = vertical ? m_scale.divisorY : m_scale.divisorX;
  const std::int32_t first = ValueAt(vertical ? client.top : client.left);
  const std::int32_t last = ValueAt(vertical ? client.bottom : client.right);
  auto tickLine = [&](std::int32_t p, std::int32_t from) {
    if (vertical) {
      dc.FillSolidRect(cRect(client.left + from, p, client.right, p + 1), text);
    } else {
      dc.FillSolidRect(cRect(p, client.top + from, p + 1, client.bottom), text);
    }
  };
  auto ticks = [&](std::int32_t step, std::int32_t tickLength) {
    // Steps less than two pixels apart would merge into a solid bar and are left out: step 10 at
    // multiplier 1 and divisor 10 is one pixel. The sign tests come first so that an unset scale
    // never divides by zero.
    if (m <= 0 || d <= 0 || std::int64_t(step) * m / d <= 1) return;
    // The counter is 64-bit so that adding the step near INT32_MAX cannot wrap and keep the loop
    // running.
    for (std::int64_t v = FirstTick(first, step); v < last; v += step) {
      tickLine(ScreenOf(std::int32_t(v)), thickness - tickLength);
    }
  };
  if (length > 0) {
    // On a ruler 20 pixels thick the small ticks are 5 long and the medium ones 7, while labelled
    // ones start 3 pixels from the edge and are 17 long.
    ticks(m_steps.small, thickness / 5 + 1);
    ticks(m_steps.medium, thickness / 3 + 1);
    const std::int64_t spacing = (m > 0 && d > 0) ? std::int64_t(m_steps.labelled) * m / d : 0;
    if (spacing > 1) {
      for (std::int64_t v = FirstTick(first, m_steps.labelled); v < last; v += m_steps.labelled) {
        const std::int32_t p = ScreenOf(std::int32_t(v));
        // Ticks 23 pixels apart or closer keep their line but get no number, as the labels would
        // run into each other.
        if (spacing > 23) {
          wchar_t label[16];
          const int n = swprintf(label, 16, L"%d", int(v));
          // The turned font runs upward from its origin, so a vertical label begins just above its
          // tick, where a horizontal one begins just right of it.
          if (vertical) {
            TextOutW(dc.hdc, client.left, p - 2, label, n);
          } else {
            TextOutW(dc.hdc, p + 2, client.top + 2, label, n);
          }
        }
        tickLine(p, 3);
      }
    }
  }
  SetBkMode(dc.hdc, oldMode);
  SetTextColor(dc.hdc, oldColor);
  // The ruler font has to leave the DC again, since GDI does not delete a font that is still
  // selected.
  if (oldFont) SelectObject(dc.hdc, oldFont);
}

// Positions are worked out anew from the mark values and m_scale, so a second call removes the
// first one's lines only if neither has changed in between.
void cRulerWnd::DrawCursorMark(GDI::cDC& dc) {
  const cRect client = ClientRect();
  const bool vertical = IsVertical();
  const int oldRop = SetROP2(dc.hdc, R2_NOTXORPEN);
  HGDIOBJ oldPen = SelectObject(dc.hdc, GetStockObject(BLACK_PEN));
  auto line = [&](std::int32_t value) {
    const std::int32_t p = ScreenOf(value);
    if (vertical) {
      MoveToEx(dc.hdc, client.left, p, nullptr);
      LineTo(dc.hdc, client.right, p);
    } else {
      MoveToEx(dc.hdc, p, client.top, nullptr);
      LineTo(dc.hdc, p, client.bottom);
    }
  };
  line(m_markFirst);
  // With equal values a second line would erase the first, so only one is drawn.
  if (m_markSecond != m_markFirst) line(m_markSecond);
  SelectObject(dc.hdc, oldPen);
  SetROP2(dc.hdc, oldRop);
}

void cRulerWnd::MoveCursorMark(std::int32_t first, std::int32_t second) {
  if (!m_handle) return;
  GDI::cClientDC dc(this);
  // The old marks have to go before the fields change, because DrawCursorMark reads its values
  // from them.
  if (m_markShown) DrawCursorMark(dc);
  m_markFirst = first;
  m_markSecond = second;
  DrawCursorMark(dc);
  m_markShown = true;
}

bool cRulerWnd::OnPaint() {
  GDI::cPaintDC paint(this);
  // SetScale only stores the scale, so the steps are brought up to date here before anything is
  // drawn.
  ComputeTickSpacing();
  const cRect client = ClientRect();
  if (client.Width() > 0 && client.Height() > 0) {
    GDI::cMemoryDC memory;
    if (memory.Create(paint.hdc, SIZE{client.Width(), client.Height()})) {
      DrawRuler(memory, client);
      DrawExtra(memory, client);
      BitBlt(paint.hdc, 0, 0, client.Width(), client.Height(), memory.hdc, 0, 0, SRCCOPY);
    }
  }
  // The marks go straight to the window after the copy and never into the memory picture. The copy
  // has just wiped the old ones, so drawing once shows them and MoveCursorMark can later erase
  // them.
  DrawCursorMark(paint);
  m_markShown = true;
  return true;
}

// --- cRulerEditWnd ---

cRulerEditWnd::cRulerEditWnd() {
  // Starting at one pixel per value lets clicks turn into values before any SetScale call.
  m_scale.divisorX = m_scale.divisorY = 1;
  m_scale.multiplierX = m_scale.multiplierY = 1;
  m_drag.owner = this;
}

cRulerEditWnd::~cRulerEditWnd() = default;

void cRulerEditWnd::SendNotify(std::uint32_t code) {
  NMHDR header = {};
  cWindow::SendNotify(code, &header);
}

bool cRulerEditWnd::InsideExtent(cPoint point) const {
  const cRect client = ClientRect();
  if (IsVertical()) return point.x >= client.left && point.y >= client.top && point.y < client.bottom;
  return point.y >= client.top && point.x >= client.left && point.x < client.right;
}

std::ptrdiff_t cRulerEditWnd::HitMarker(cPoint point) const {
  const cRect client = ClientRect();
  const bool vertical = IsVertical();
  const std::int32_t across = vertical ? point.x : point.y;
  const std::int32_t low = vertical ? client.left : client.top;
  const std::int32_t high = vertical ? client.right : client.bottom;
  // A point outside the ruler's thickness hits nothing, even if it is level with a marker.
  if (across < low || across >= high) return kNoMarker;
  return HitRulerMarker(m_markers, m_scale, Axis(), Along(point));
}

void cRulerEditWnd::DrawExtra(GDI::cDC& dc, const cRect& client) {
  const Painter::Color color = SkinColor(m_skin, Skin::ControlLineColor);
  const std::int32_t f = (m_skin ? m_skin->FontHeight : 12) / 3;
  HPEN pen = CreatePen(PS_SOLID, 1, GDI::ToColorRef(color));
  HBRUSH brush = CreateSolidBrush(GDI::ToColorRef(color));
  HGDIOBJ oldPen = SelectObject(dc.hdc, pen);
  HGDIOBJ oldBrush = SelectObject(dc.hdc, brush);
  const bool vertical = IsVertical();
  for (const cRulerMarker& marker : m_markers) {
    if (marker.hidden) continue;
    const std::int32_t p = ScreenOf(marker.value);
    POINT points[3];
    if (vertical) {
      // The triangle's tip touches the far edge at the marker's position. With f = 4 and a
      // horizontal ruler 20 high, a marker at 50 has its tip at (50, 19) and its base from 46 to
      // 54 at height 15.
      points[0] = POINT{client.right - 1, p};
      points[1] = POINT{client.right - f - 1, p - f};
      points[2] = POINT{client.right - f - 1, p + f};
    } else {
      points[0] = POINT{p, client.bottom - 1};
      points[1] = POINT{p - f, client.bottom - f - 1};
      points[2] = POINT{p + f, client.bottom - f - 1};
    }
    Polygon(dc.hdc, points, 3);
  }
  // The old objects go back first, because a pen or brush still selected into a DC cannot be
  // deleted.
  SelectObject(dc.hdc, oldBrush);
  SelectObject(dc.hdc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// Picks the marker under the pointer or appends a new one there, and either way the drag starts
// with it, so a new marker can be placed in one movement. With the list full, a press on an empty
// spot does nothing.
void cRulerEditWnd::OnLButtonDown(std::uint32_t, tagPOINT* point) {
  const cPoint p = PointOf(point);
  std::ptrdiff_t hit = HitMarker(p);
  if (hit == kNoMarker) {
    if (m_markers.size() >= kMaxRulerMarkers) return;
    m_markers.push_back(cRulerMarker{ValueAt(Along(p)), false});
    hit = std::ptrdiff_t(m_markers.size()) - 1;
  }
  m_selected = hit;
  // MoveSelectedMarker adds the pointer's travel to this value, so a marker pressed slightly off
  // its centre does not jump.
  m_startValue = m_markers[std::size_t(hit)].value;
  BeginMouseDrag(m_drag, p, 0);
  // Escape and Ctrl reach the ruler during the drag only while it has the keyboard focus.
  SetFocus();
  InvalidateRect(m_handle, nullptr, FALSE);
  SendNotify(kNotifyChanged);
}

void cRulerEditWnd::MoveSelectedMarker(cPoint point, bool round) {
  if (!HasSelection()) return;
  cRulerMarker& marker = m_markers[std::size_t(m_selected)];
  if (!InsideExtent(point)) {
    // The value stays as it was and only the drawing stops; coming back over the ruler shows the
    // marker again, while releasing here removes it.
    marker.hidden = true;
    return;
  }
  // At one pixel per value, a marker at 50 pressed at pixel 51 and pulled to 64 moves to 63, or to
  // 60 when rounding. Starting from the press each time keeps rounding from adding up over many
  // moves.
  const std::int64_t moved =
      std::int64_t(m_startValue) + (std::int64_t(ValueAt(Along(point))) - ValueAt(Along(m_drag.start)));
  std::int32_t value = std::int32_t(std::clamp<std::int64_t>(moved, INT32_MIN, INT32_MAX));
  if (round) value = RoundToTens(value);
  marker.value = value;
  marker.hidden = false;
}

void cRulerEditWnd::OnMouseMove(std::uint32_t keys, tagPOINT* point) {
  const cPoint p = PointOf(point);
  // If ClearSelectedMarker is called during a drag, there is nothing left to move and the pointer
  // is treated as merely passing over.
  if (m_drag.active && HasSelection()) {
    InvalidateRect(m_handle, nullptr, FALSE);
    MoveSelectedMarker(p, (keys & MK_CONTROL) != 0);
    if (p != m_drag.current) m_drag.moved |= 1;
    m_drag.current = p;
    SendNotify(kNotifyChanged);
    return;
  }
  MoveCursorMark(0, 0);
  InvalidateRect(m_handle, nullptr, FALSE);
  LPCWSTR cursor = IDC_ARROW;
  if (HitMarker(p) != kNoMarker) cursor = IsVertical() ? IDC_SIZENS : IDC_SIZEWE;
  SetCursor(LoadCursorW(nullptr, cursor));
}

// The marker is erased while m_selected still names it, and only then is the selection dropped.
// The notification comes last, so the parent finds the final list and no drag in progress.
void cRulerEditWnd::EndDrag(bool removeSelected) {
  if (removeSelected && HasSelection()) m_markers.erase(m_markers.begin() + m_selected);
  m_selected = kNoMarker;
  // ReleaseCapture sends WM_CAPTURECHANGED at once, so the drag is marked as over before that
  // call.
  m_drag.active = 0;
  if (GetCapture() == m_handle) ReleaseCapture();
  InvalidateRect(m_handle, nullptr, FALSE);
  if (HWND parent = GetParent(m_handle)) ::SetFocus(parent);
  SendNotify(kNotifyEnded);
}

void cRulerEditWnd::OnLButtonUp(std::uint32_t, tagPOINT* point) {
  // A release after Escape, or after a press that the full list turned down, has no drag to end
  // and sends no notification.
  if (!m_drag.active) return;
  m_drag.current = PointOf(point);
  EndDrag(!InsideExtent(m_drag.current));
}

void cRulerEditWnd::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (m_drag.active && key == VK_ESCAPE) {
    // Escape removes the marker, even one that was there before the press; it does not return to
    // its start value.
    EndDrag(true);
    return;
  }
  if (m_drag.active && key == VK_CONTROL && HasSelection()) {
    if (!m_markers[std::size_t(m_selected)].hidden) {
      // Pressing Ctrl sends no mouse message, so the marker is moved from the current pointer
      // position to round it at once. A hidden marker is off the ruler and stays untouched.
      MoveSelectedMarker(GetCursorClientPos(), true);
      InvalidateRect(m_handle, nullptr, FALSE);
    }
    SendNotify(kNotifyChanged);
    return;
  }
  cRulerWnd::OnKeyDown(key, repeat, flags);
}

void cRulerEditWnd::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  if (m_drag.active && key == VK_CONTROL && HasSelection()) {
    if (!m_markers[std::size_t(m_selected)].hidden) {
      // Letting go of Ctrl recalculates from the start value, which brings back the exact position
      // under the pointer.
      MoveSelectedMarker(GetCursorClientPos(), false);
      InvalidateRect(m_handle, nullptr, FALSE);
    }
    SendNotify(kNotifyChanged);
    return;
  }
  cRulerWnd::OnKeyUp(key, repeat, flags);
}

}  // namespace Window
