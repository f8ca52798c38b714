/*
 * Shows the histogram in a window and lets the user choose channel and waveform by clicking the
 * graph or through a tool bar. Counts reach the window from a picture, from a finished count or
 * from a source asked at the next paint; they are drawn into a kept 256 x 256 picture that
 * painting stretches to the window. The dialog lays out the graph above the buttons and turns
 * commands into changes of the window's mode and waveform fields. Those fields are the one place
 * the choice is held, and a change shows once Redraw has drawn the picture again.
 */
#include "dialogs/histogram_dialog.h"

#include <windows.h>

#include <algorithm>

#include "raster/gdi_win.h"
#include "toolkit/core/window_dc_win.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"

namespace {

// Looked up at each call, so a changed skin takes effect the next time the graph is drawn.
Painter::Color SkinColor(int index, Painter::Color fallback) {
  const Skin::cSkin* skin = Skin::GetCurrentSkin();
  return skin ? skin->GetColor(index) : fallback;
}

}  // namespace

cHistogramWnd::cHistogramWnd() = default;
cHistogramWnd::~cHistogramWnd() = default;

// Creates the display picture; until then Render returns at once. Counts set before the window is
// attached are cleared here, while a waiting source stays and is used at the first paint.
void cHistogramWnd::OnAttach(std::uint32_t extraStyle) {
  Window::cStatic::OnAttach(extraStyle);
  m_counts.Clear();
  m_display.Create32(Histogram::kSide, Histogram::kSide);
  m_display.Fill(SkinColor(Skin::WindowBackColor, 0xFFF0F0F0u));
}

void cHistogramWnd::SetPicture(const Painter::cPicture* picture) {
  // Dropped first, so that an older waiting source cannot replace these counts at the next paint.
  m_pendingSource = nullptr;
  m_counts.Count(picture);
  Render();
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

// Stores the source without calling it; a second call replaces the first. Whatever the source
// refers to has to stay valid until the window paints or the source is dropped.
void cHistogramWnd::SetPictureWhenShown(std::function<const Painter::cPicture*()> source) {
  m_pendingSource = std::move(source);
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

void cHistogramWnd::SetCounts(const Histogram::cHistogramCounts& counts) {
  m_pendingSource = nullptr;
  // Copied, so the caller may reuse or destroy its own counts afterwards.
  m_counts = counts;
  Render();
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
}

void cHistogramWnd::Render() {
  if (m_display.IsEmpty()) return;
  Histogram::Render(m_counts, mode, waveform, SkinColor(Skin::WindowBackColor, 0xFFF0F0F0u), m_display);
}

void cHistogramWnd::Redraw(bool children) {
  // The mode and waveform fields are public and set from outside, so the picture is drawn anew
  // before the window repaints.
  Render();
  Window::cStatic::Redraw(children);
}

bool cHistogramWnd::OnPaint() {
  if (m_pendingSource) {
    // Taken out of the member before it is called, so that it runs once even if the call leads to
    // another paint. The explicit null is needed because a moved-from std::function has no
    // guaranteed state.
    const auto source = std::move(m_pendingSource);
    m_pendingSource = nullptr;
    m_counts.Count(source());
    Render();
  }
  GDI::cPaintDC paint(this);
  RECT r{};
  GetClientRect(m_handle, &r);
  const cRect client(r.left, r.top, r.right, r.bottom);
  if (!m_display.IsEmpty() && client.Width() > 0 && client.Height() > 0) {
    // HALFTONE averages pixels when the graph is shrunk, so thin bars do not simply drop out.
    // Windows asks for the brush origin to be set again after choosing this mode.
    SetStretchBltMode(paint.hdc, HALFTONE);
    SetBrushOrgEx(paint.hdc, 0, 0, nullptr);
    paint.StretchPicture(client, m_display, cRect(0, 0, m_display.width, m_display.height));
  }
  const Painter::Color border = SkinColor(Skin::LineColor, 0xFF808080u);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(Painter::ColorRed(border), Painter::ColorGreen(border), Painter::ColorBlue(border)));
  HGDIOBJ oldPen = SelectObject(paint.hdc, pen);
  // The hollow brush keeps the rectangle from painting over the graph. It is a stock object and
  // needs no deleting.
  HGDIOBJ oldBrush = SelectObject(paint.hdc, GetStockObject(HOLLOW_BRUSH));
  Rectangle(paint.hdc, client.left, client.top, client.right, client.bottom);
  SelectObject(paint.hdc, oldBrush);
  // The old pen goes back first, because a pen still selected into a device context must not be
  // deleted.
  SelectObject(paint.hdc, oldPen);
  DeleteObject(pen);
  return true;
}

// From the starting RGB mode, clicks lead to red, green, blue, mono and RGB again.
void cHistogramWnd::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  mode = Histogram::NextMode(mode);
  clicks = mode;
  Redraw(false);
}

cHistogramDialog::cHistogramDialog() = default;
cHistogramDialog::~cHistogramDialog() = default;

bool cHistogramDialog::OnInitDialog() {
  // The graph takes over a control that the dialog already has, whereas the tool bar is created in
  // code.
  m_histogram.Subclass(GetDlgItem(m_handle, IDC_HISTOGRAM), 0);
  const Window::cToolWindow::cButtonSet* none = nullptr;
  // Buttons carry their texts too: the channel commands have no icons of their own.
  if (m_tools.Create(this, u"", WS_CHILD | WS_VISIBLE | Window::kToolShowTexts, none, nullptr, this)) {
    if (icons) m_tools.Buttons().iconSet = icons;
    Window::cToolButton* group = m_tools.AddSubGroupButton(m_tools.Buttons(), ID_HISTOGRAM_MONO, ID_HISTOGRAM_MONO, true);
    for (std::int32_t command : {ID_HISTOGRAM_MONO, ID_HISTOGRAM_RED, ID_HISTOGRAM_GREEN, ID_HISTOGRAM_BLUE, ID_HISTOGRAM_RGB})
      m_tools.AddButtonToGroup(*group->subGroup, command, command);
    m_tools.AddButton(ID_HISTOGRAM_WAVEFORM, ID_HISTOGRAM_WAVEFORM);
    // The texts are measured before the layout, since the buttons' widths depend on them.
    m_tools.MeasureAllTexts(m_tools.Buttons());
    m_tools.UpdateToolTips();
    m_tools.RecalcLayout();
  }
  Window::cDialog::OnInitDialog();
  // Both children are now in place, so the buttons' height can be taken off the graph.
  RecalcLayout();
  return true;
}

std::int32_t cHistogramDialog::ButtonRowHeight(std::int32_t width) const {
  // Gives 0 without a tool bar, which leaves the graph the whole client area.
  return m_tools.GetHandle() ? m_tools.CalcLayoutSize(cPoint{width, 0}, false, true, false).y : 0;
}

std::int32_t cHistogramDialog::MinimumHeight(std::int32_t width) const {
  // Short of room the graph shrinks; this much of it still shows the picture's tones.
  return 2 * ButtonRowHeight(width);
}

void cHistogramDialog::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  // The bar's height depends on the width, as its buttons wrap. In a client area 200 high, a 40
  // high bar goes to y 160 and the graph gets 160; if the bar is taller than the client area, the
  // graph gets height 0.
  const std::int32_t barHeight = ButtonRowHeight(client.right);
  if (m_tools.GetHandle()) MoveWindow(m_tools.GetHandle(), 0, client.bottom - barHeight, client.right, barHeight, TRUE);
  if (m_histogram.GetHandle())
    MoveWindow(m_histogram.GetHandle(), 0, 0, client.right, std::max<LONG>(0, client.bottom - barHeight), TRUE);
}

bool cHistogramDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // Stays -1 for the waveform command, which flips a flag and leaves the channel mode alone.
  std::int32_t mode = -1;
  switch (id) {
    case ID_HISTOGRAM_MONO: mode = Histogram::kModeMono; break;
    case ID_HISTOGRAM_RGB: mode = Histogram::kModeRgb; break;
    case ID_HISTOGRAM_RED: mode = Histogram::kModeRed; break;
    case ID_HISTOGRAM_GREEN: mode = Histogram::kModeGreen; break;
    case ID_HISTOGRAM_BLUE: mode = Histogram::kModeBlue; break;
    case ID_HISTOGRAM_WAVEFORM: break;
    default: return Window::cDialog::OnCommand(id, code, sender);
  }
  if (mode >= 0) {
    m_histogram.mode = mode;
    m_histogram.clicks = mode;
  } else {
    m_histogram.waveform = !m_histogram.waveform;
  }
  m_histogram.Redraw(false);
  // Comes after the fields have changed, because OnUpdateControl reads them to set the check
  // marks.
  m_tools.UpdateCommandUI(this);
  if (refreshCommandStates) refreshCommandStates();
  return true;
}

// The states are read from the graph window itself, so a mode changed by clicking the graph is
// reported here too.
bool cHistogramDialog::OnUpdateControl(Window::cControlModifier* modifier) {
  switch (modifier->id) {
    case ID_HISTOGRAM_MONO: modifier->CheckRadio(m_histogram.mode == Histogram::kModeMono); return true;
    case ID_HISTOGRAM_RGB: modifier->CheckRadio(m_histogram.mode == Histogram::kModeRgb); return true;
    case ID_HISTOGRAM_RED: modifier->CheckRadio(m_histogram.mode == Histogram::kModeRed); return true;
    case ID_HISTOGRAM_GREEN: modifier->CheckRadio(m_histogram.mode == Histogram::kModeGreen); return true;
    case ID_HISTOGRAM_BLUE: modifier->CheckRadio(m_histogram.mode == Histogram::kModeBlue); return true;
    case ID_HISTOGRAM_WAVEFORM:
      modifier->Enable(true);
      modifier->Check(m_histogram.waveform);
      return true;
    default: return Window::cDialog::OnUpdateControl(modifier);
  }
}
