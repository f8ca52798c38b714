/*
 * Keeps one ARGB colour, m_color, in step with the pick area, two bars, seven number boxes,
 * hexadecimal box, swatches and preview. A change by the user arrives in OnCommand or OnNotify,
 * gives a new m_color, moves the other controls and, while the immediate check box is set, is sent
 * to the owner or the notify target. The pickers must move before the boxes are refreshed, because
 * hue, saturation and brightness are read from the pickers. m_updating marks the dialog's own
 * writes to the edits, so their EN_CHANGE is not taken for typing. A colour set before the window
 * exists is only stored; OnInitDialog binds the controls and then shows it.
 */
#include <windows.h>

#include <algorithm>
#include <string>

#include "panels/colour/colour_dialog.h"
#include "panels/colour/colour_host.h"
#include "resources/resource_ids.h"
#include "toolkit/core/ui_text.h"

using ColourModel::AreaFromHSV;
using ColourModel::HSVOf;

// Built on the first call, so code that runs during static initialisation can use it too. Callers
// share the one object and may fill its members.
cColourHost& ColourHost() {
  static cColourHost host;
  return host;
}

namespace {

// The index here is also the index into m_boxes and kBoxMax, and OnCommand reaches the opacity box
// directly as m_boxes[6]. A change of order has to be made in all of these places.
constexpr std::int32_t kBoxIds[7] = {cColorDialog::kRedBox,        cColorDialog::kGreenBox,
                                     cColorDialog::kBlueBox,       cColorDialog::kHueBox,
                                     cColorDialog::kSaturationBox, cColorDialog::kBrightnessBox,
                                     cColorDialog::kOpacityBox};
// Upper limits in the order of kBoxIds: 255 for the byte components, 360 degrees for hue, 100
// percent for saturation and brightness. The lower limit is 0 throughout.
constexpr std::int32_t kBoxMax[7] = {255, 255, 255, 360, 100, 100, 255};

cRect ChildRect(HWND dialog, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  // The RECT is passed as two points, turning screen coordinates into the dialog's client
  // coordinates, which SetWindowPos expects for a child.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

// A window that was not made is passed over, so the layouts can run while controls are absent.
void Place(Window::cWindow& w, const cRect& r) {
  if (w.GetHandle()) SetWindowPos(w.GetHandle(), nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

std::u16string TextOf(HWND window) {
  wchar_t buffer[64] = {};
  // At most 63 characters and the terminator fit; longer text is cut.
  GetWindowTextW(window, buffer, 64);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

void SetText(HWND window, const std::u16string& text) {
  SetWindowTextW(window, reinterpret_cast<const wchar_t*>(text.c_str()));
}

// A template placeholder (made when the template could not be read for leaving it out)
// gives its place to a toolkit window of its own class and id.
bool TakePlaceholderRect(HWND dialog, int id, cRect& rect) {
  HWND old = GetDlgItem(dialog, id);
  if (!old) return false;
  // Read while the window still exists. Destroying it then frees the id for the new control, so
  // GetDlgItem cannot find the old one. With no placeholder, rect is left unchanged.
  rect = ChildRect(dialog, old);
  DestroyWindow(old);
  return true;
}

}  // namespace

cColorDialog::cColorDialog() {
  m_templateId = IDD_COLOR;
  // The swatch tab's controls come with that tab, the tab strip is our own: the first
  // paint waits for none of their windows.
  m_leaveOut = {IDC_PALETTE_PRESET, IDC_PALETTE, kScrollBar, IDC_PALETTE_TAB};
}
cColorDialog::~cColorDialog() = default;

Painter::cHueSatColor cColorDialog::GetPickHSV() const { return m_pick.PickHSV(); }

// The result points into m_boxes, which lets OnBoxChanged get the index by subtraction. An id
// outside kBoxIds gives null, and the callers dereference without a test, so they must pass one of
// those ids.
Window::cNumberEditBox* cColorDialog::Box(std::int32_t id) {
  for (int i = 0; i < 7; ++i)
    if (kBoxIds[i] == id) return &m_boxes[i];
  return nullptr;
}

void cColorDialog::SetBox(Window::cNumberEditBox& box, std::int32_t value) {
  if (box.GetHandle()) box.SetValue(value, false);
}

void cColorDialog::SetHexText() {
  if (m_hexBox.GetHandle()) SetText(m_hexBox.GetHandle(), ColourModel::HexLower(m_color));
}

// excluded names a box whose text must not be replaced while the user types in it; 0 matches no
// box. The skip flags leave out a whole group for the same reason. Hue, saturation and brightness
// come from the bar and the area, not from m_color. m_updating is lowered at the end whatever it
// was on entry.
void cColorDialog::UpdateComponentBoxes(std::int32_t excluded, bool skipRGB, bool skipHSB) {
  m_updating = true;
  auto set = [&](std::int32_t id, int value) {
    if (id != excluded) SetBox(*Box(id), value);
  };
  if (!skipRGB) {
    set(kRedBox, Painter::ColorRed(m_color));
    set(kGreenBox, Painter::ColorGreen(m_color));
    set(kBlueBox, Painter::ColorBlue(m_color));
  }
  if (!skipHSB) {
    set(kHueBox, m_hueBar.GetHue());
    set(kSaturationBox, ColourModel::PercentOfByte(m_pickArea.GetHSV().saturation));
    set(kBrightnessBox, ColourModel::PercentOfByte(m_pickArea.GetHSV().lightness));
  }
  set(kOpacityBox, Painter::ColorAlpha(m_color));
  if (excluded != kHexBox) SetHexText();
  m_updating = false;
}

// m_color must already hold the new colour, since alpha and preview are taken from it. The bar and
// the area are set before the boxes, which read them.
void cColorDialog::ApplyHSV(const Painter::cHueSatColor& hsv) {
  m_hueBar.SetHue(hsv.hue);
  // The area takes the hue first, then the rest as a grey or a colour.
  Painter::cHueSatColor area = m_pickArea.GetHSV();
  area.hue = hsv.hue;
  m_pickArea.SetHSV(AreaFromHSV(area, hsv));
  m_alphaBar.SetAlpha(Painter::ColorAlpha(m_color));
  UpdateComponentBoxes(0, false, false);
  m_pick.ShowPreview(m_color);
}

void cColorDialog::SetColor(std::uint32_t argb) {
  m_color = m_startColor = argb;
  if (m_handle) ApplyHSV(HSVOf(argb));
}

// The caller's HSV record is used only once the window exists. Before that just the colour is
// kept, and OnInitDialog derives HSV from it.
void cColorDialog::SetColorWithHue(std::uint32_t argb, const Painter::cHueSatColor& hsv) {
  m_color = m_startColor = argb;
  if (m_handle) ApplyHSV(hsv);
}

// SendMessageW returns only after the receiver has handled the command, so the receiver can read
// GetColor during the call and may even close the dialog. A notify target without a window means
// no message at all; the owner is not tried instead.
void cColorDialog::Notify(std::uint32_t code) {
  if (!m_handle) return;
  if (m_notifyTarget) {
    if (m_notifyTarget->GetHandle())
      SendMessageW(m_notifyTarget->GetHandle(), WM_COMMAND, MAKEWPARAM(IDD_COLOR, code), reinterpret_cast<LPARAM>(m_handle));
    return;
  }
  HWND owner = GetWindow(m_handle, GW_OWNER);
  // A child window has no owner, so an embedded dialog reports to its parent.
  if (!owner) owner = GetParent(m_handle);
  if (!owner || !Window::cWindow::FromHandle(owner)) return;
  SendMessageW(owner, WM_COMMAND, MAKEWPARAM(IDD_COLOR, code), reinterpret_cast<LPARAM>(m_handle));
}

// OnInitDialog sets the check box, so changes go out at once until the user clears it. After that
// only the apply button, OK and Cancel send anything.
void cColorDialog::NotifyIfImmediate() {
  if (m_immediate.GetHandle() && m_immediate.GetCheck()) Notify(kNotifyApply);
}

void cColorDialog::FillSwatches() { m_pick.FillSwatches(); }

// Any selection other than 1 counts as the colour tab. The swatch windows must be made before they
// can be shown. The alpha bar is not switched, as it serves both tabs.
void cColorDialog::ShowTabPage() {
  const bool colour = m_tabs.GetCurSel() != 1;
  if (!colour) MakeSwatchPage();
  m_pickArea.Show(colour);
  m_hueBar.Show(colour);
  if (!m_swatchPageMade) {
    // The template's stand-ins stay hidden until the tab makes its windows.
    for (int id : {IDC_PALETTE_PRESET, IDC_PALETTE, int(kScrollBar)})
      if (HWND w = m_handle ? GetDlgItem(m_handle, id) : nullptr) ShowWindow(w, SW_HIDE);
    return;
  }
  m_paletteCombo.Show(!colour);
  m_swatches.Show(!colour);
  m_scrollBar.Show(!colour);
}

void cColorDialog::OnBoxChanged(std::int32_t id) {
  Window::cNumberEditBox* box = Box(id);
  // The distance from the start of m_boxes is the index shared with kBoxMax.
  const std::int32_t max = kBoxMax[box - m_boxes];
  const int value = ColourModel::ClampBox(Window::GetWindowIntClamped(box->GetHandle(), max), max);
  if (id == kRedBox || id == kGreenBox || id == kBlueBox) {
    const int shift = id == kRedBox ? 16 : id == kGreenBox ? 8 : 0;
    // Clears one byte and puts the new value there. Green 0x80 on 0xFF102030 uses shift 8 and
    // gives 0xFF108030; alpha and the other components stay.
    m_color = (m_color & ~(0xFFu << shift)) | (std::uint32_t(value) << shift);
    m_pick.FollowColour(m_color, true);
    // The red, green and blue boxes are skipped, so the one being typed in keeps its text, while
    // the other group follows the pickers moved just above.
    UpdateComponentBoxes(0, true, false);
  } else if (id == kHueBox || id == kSaturationBox || id == kBrightnessBox) {
    // One component is replaced in the HSV form of the current colour. HSV carries no alpha, so it
    // is taken from the old m_color when the colour is put together again.
    Painter::cHueSatColor hsv = HSVOf(m_color);
    if (id == kHueBox) hsv.hue = std::int16_t(value);
    if (id == kSaturationBox) hsv.saturation = std::uint8_t(ColourModel::ByteOfPercent(value));
    if (id == kBrightnessBox) hsv.lightness = std::uint8_t(ColourModel::ByteOfPercent(value));
    m_color = ColourModel::ColorOf(hsv, Painter::ColorAlpha(m_color));
    m_pick.TakeHSVIntoArea(hsv);
    if (id == kHueBox) m_hueBar.SetHue(value);
    UpdateComponentBoxes(0, false, true);
  } else {  // opacity
    // Opacity fills the top byte only: 128 on 0xFF102030 gives 0x80102030.
    m_color = (m_color & 0x00FFFFFFu) | (std::uint32_t(value) << 24);
    m_alphaBar.SetAlpha(value);
    m_updating = true;
    SetHexText();
    m_updating = false;
  }
  m_pick.ShowPreview(m_color);
  NotifyIfImmediate();
}

void cColorDialog::OnHexChanged() {
  std::uint32_t rgb = 0;
  // Text without a hexadecimal digit, such as an emptied box, leaves the colour alone and sends
  // nothing.
  if (!ColourModel::ParseHex(TextOf(m_hexBox.GetHandle()), rgb)) return;
  m_color = ColourModel::WithRGB(m_color, rgb);
  m_pick.FollowColour(m_color, true);
  UpdateComponentBoxes(kHexBox, false, false);
  m_pick.ShowPreview(m_color);
  NotifyIfImmediate();
}

// Reached both from the list's command and from its activate notification. When no colour comes
// from the list, nothing changes and no message goes out.
void cColorDialog::OnSwatch() {
  if (!m_pick.ColourFromSwatch(m_color)) return;
  m_pick.FollowColour(m_color, true);
  m_pick.ShowPreview(m_color);
  UpdateComponentBoxes(0, false, false);
  NotifyIfImmediate();
}

// A known control with another code returns false directly; only unknown ids go on to cDialog.
bool cColorDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  switch (id) {
    case IDC_COLOR_RECT:
      if (code != 0) return false;
      m_color = m_pick.ColourFromArea(m_color);
      m_pick.ShowPreview(m_color);
      UpdateComponentBoxes(0, false, false);
      NotifyIfImmediate();
      return true;
    case IDC_COLOR_BAR:
      if (code != 0) return false;
      m_color = m_pick.ColourFromHueBar(m_color);
      m_pick.ShowPreview(m_color);
      UpdateComponentBoxes(0, false, false);
      NotifyIfImmediate();
      return true;
    case IDC_ALPHA_BAR:
      if (code != 0) return false;
      m_color = m_pick.ColourFromAlphaBar(m_color);
      m_pick.ShowPreview(m_color);
      m_updating = true;
      // Index 6 is the opacity box in kBoxIds. The hexadecimal text needs no refresh, because it
      // shows only the low 24 bits.
      SetBox(m_boxes[6], m_alphaBar.GetAlpha());
      m_updating = false;
      NotifyIfImmediate();
      return true;
    case kRedBox:
    case kGreenBox:
    case kBlueBox:
    case kHueBox:
    case kSaturationBox:
    case kBrightnessBox:
    case kOpacityBox:
      if (code != EN_CHANGE) return false;
      // While the flag is up the change is consumed without effect. Otherwise writing the first
      // box would start a new round of updates with the remaining boxes still old.
      if (!m_updating) OnBoxChanged(std::int32_t(id));
      return true;
    case kHexBox:
      if (code != EN_CHANGE) return false;
      if (!m_updating) OnHexChanged();
      return true;
    case IDC_PALETTE:
      if (code != 0) return false;
      OnSwatch();
      return true;
    case IDC_PALETTE_PRESET:
      if (code != Window::cComboBox::kNotifyChosen) return false;
      FillSwatches();
      return true;
    case IDC_APPLY:
      if (code != BN_CLICKED) return false;
      Notify(kNotifyApply);
      return true;
    default:
      break;
  }
  return cDialog::OnCommand(id, code, sender);
}

bool cColorDialog::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header) return false;
  if (header->idFrom == IDC_PALETTE_TAB && header->code == 0) {
    ShowTabPage();
    return true;
  }
  if (header->idFrom == IDC_PALETTE && header->code == Window::cListBox::kNotifyActivate) {
    OnSwatch();
    return true;
  }
  return false;
}

void cColorDialog::OnOK() {
  Notify(kNotifyApply);
  // m_handle is tested again because the receiver ran inside Notify and may have closed the
  // window. Only a pop-up is ended; as a child the dialog stays open.
  if (m_handle && (GetWindowLongPtrW(m_handle, GWL_STYLE) & WS_POPUP)) EndDialog(m_handle, IDOK);
}

// m_color is not set back here. A receiver that wants the earlier colour can read GetStartColor.
void cColorDialog::OnCancel() {
  Notify(kNotifyCancel);
  if (m_handle && (GetWindowLongPtrW(m_handle, GWL_STYLE) & WS_POPUP)) EndDialog(m_handle, IDCANCEL);
}

void cColorDialog::UpdateTexts() {
  cDialog::UpdateTexts();
  cColourPickers::UpdateTabTexts(m_tabs);
}

void cColorDialog::OnShowWindow(bool shown, std::uint32_t status) {
  if (shown && !m_placed && m_handle) {
    m_placed = true;
    HWND owner = GetWindow(m_handle, GW_OWNER);
    RECT on{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner) GetWindowRect(owner, &on);
    RECT own{};
    GetWindowRect(m_handle, &own);
    const int width = own.right - own.left, height = own.bottom - own.top;
    // Half of the spare room goes on each side: an owner from 100 to 900 and a width of 300 give
    // left 350, leaving 250 on both sides.
    int left = (on.left + on.right - width) / 2, top = (on.top + on.bottom - height) / 2;
    // Whole on the owner's screen, its caption reachable.
    MONITORINFO screen{};
    // GetMonitorInfoW fails unless the size is filled in first.
    screen.cbSize = sizeof screen;
    if (GetMonitorInfoW(MonitorFromRect(&on, MONITOR_DEFAULTTONEAREST), &screen)) {
      const RECT& work = screen.rcWork;
      // The lower bound is applied last, so a dialog wider than the work area keeps its left edge
      // visible: work area 0 to 800, width 1000 and left -100 give -200, then 0. The top works
      // alike.
      left = std::max<int>(work.left, std::min<int>(left, work.right - width));
      top = std::max<int>(work.top, std::min<int>(top, work.bottom - height));
    }
    SetWindowPos(m_handle, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  cDialog::OnShowWindow(shown, status);
}

bool cColorDialog::OnInitDialog() {
  HWND d = m_handle;
  // A control the template lacks stays unbound with no handle, hence the handle tests elsewhere.
  auto bind = [&](Window::cWindow& w, int id, std::uint32_t extra) {
    if (HWND child = GetDlgItem(d, id)) w.Subclass(child, extra);
  };
  bind(m_pickArea, IDC_COLOR_RECT, 0);
  bind(m_alphaBar, IDC_ALPHA_BAR, 0);
  bind(m_hueBar, IDC_COLOR_BAR, 0);
  bind(m_preview, IDC_COLOR, 0);
  for (int i = 0; i < 7; ++i) bind(m_boxes[i], kBoxIds[i], 0);
  bind(m_hexBox, kHexBox, 0);
  bind(m_immediate, IDC_IMMEDIATE, 0);
  // The tab strip at its template place (the swatch tab's windows come with that tab).
  cRect rect;
  if (LeftOutRect(IDC_PALETTE_TAB, rect) || TakePlaceholderRect(d, IDC_PALETTE_TAB, rect)) {
    m_tabs.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | Window::kTabFlatStyle, rect, d, IDC_PALETTE_TAB,
                  nullptr);
    if (m_tabs.GetHandle()) SetWindowPos(m_tabs.GetHandle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // Raised before the texts go in, so no edit's text reads as a user's change.
  m_updating = true;
  cDialog::OnInitDialog();
  // Every box shows its value from SetColor below.
  for (int i = 0; i < 7; ++i)
    if (m_boxes[i].GetHandle()) m_boxes[i].SetRange(0, kBoxMax[i]);
  cColourPickers::InsertTabs(m_tabs);
  ShowTabPage();
  {
    const Painter::cHueSatColor hsv = HSVOf(m_color);
    Painter::cHueSatColor area = m_pickArea.GetHSV();
    area.hue = hsv.hue;
    m_pickArea.SetHSV(AreaFromHSV(area, hsv));
  }
  m_immediate.SetCheck(1);
  Layout();
  // Brings the colour stored before the window existed into the controls, and makes it the start
  // colour as well.
  SetColor(m_color);
  m_updating = false;
  return true;
}

void cColorDialog::MakeSwatchPage() {
  if (m_swatchPageMade || !m_handle) return;
  // Set before the work, because LayoutSwatchPage returns at once while it is false.
  m_swatchPageMade = true;
  HWND d = m_handle;
  // Restored at the end rather than lowered, as a caller such as OnInitDialog may have it raised
  // for its own writes.
  const bool updating = m_updating;
  m_updating = true;
  // The palette combo as the template gives it, in its Tab place after the hue bar.
  HWND combo = GetDlgItem(d, IDC_PALETTE_PRESET);
  if (!combo) combo = MakeLeftOutControl(IDC_PALETTE_PRESET, GetDlgItem(d, IDC_COLOR_BAR));
  if (combo) m_paletteCombo.Subclass(combo, 0);
  // The swatch list and its scroll bar at their template places, hidden until shown.
  cRect rect;
  if (LeftOutRect(IDC_PALETTE, rect) || TakePlaceholderRect(d, IDC_PALETTE, rect))
    m_swatches.Create(0, u"", WS_CHILD | WS_TABSTOP | 0x61, rect, d, IDC_PALETTE, nullptr);
  if (LeftOutRect(kScrollBar, rect) || TakePlaceholderRect(d, kScrollBar, rect))
    m_scrollBar.CreateControl(0, u"", WS_CHILD | SBS_VERT, rect, this, kScrollBar, true);
  m_pick.LinkScrollBar(m_scrollBar);
  // New children go under their siblings: the tab strip goes back below the page's
  // windows, or it would take their clicks and paint its face over them.
  if (m_tabs.GetHandle())
    SetWindowPos(m_tabs.GetHandle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  LayoutSwatchPage();
  m_pick.FillPaletteCombo();
  m_pick.FillSwatches();
  m_updating = updating;
}

// Needs the tab strip's window; both layout methods test for it first. The result is in the
// dialog's client coordinates.
cRect cColorDialog::PageRect() {
  cRect r = ChildRect(m_handle, m_tabs.GetHandle());
  r = {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
  cRect p = m_tabs.AdjustRect(false, r);
  p.top -= 4;
  return p;
}

namespace {
// The hue bar's width and the alpha bar's height are read from the windows and handed back
// unchanged by the layout, so repeated calls do not make them drift. The combo may not exist yet,
// in which case 20 stands for its height.
ColourModel::cDialogLayout DialogLayout(HWND d, const cRect& page) {
  auto height = [&](int id, int fallback) {
    HWND w = GetDlgItem(d, id);
    return w ? ChildRect(d, w).Height() : fallback;
  };
  auto width = [&](int id) {
    HWND w = GetDlgItem(d, id);
    return w ? ChildRect(d, w).Width() : 0;
  };
  return ColourModel::ColorDialogLayout(page, width(IDC_COLOR_BAR), height(IDC_ALPHA_BAR, 0),
                                        height(IDC_PALETTE_PRESET, 20), GetSystemMetrics(SM_CXVSCROLL));
}
}  // namespace

void cColorDialog::Layout() {
  if (!m_tabs.GetHandle()) return;
  const ColourModel::cDialogLayout l = DialogLayout(m_handle, PageRect());
  Place(m_pickArea, l.pickArea);
  Place(m_hueBar, l.hueBar);
  Place(m_alphaBar, l.alphaBar);
  LayoutSwatchPage();
}

void cColorDialog::LayoutSwatchPage() {
  if (!m_swatchPageMade || !m_tabs.GetHandle()) return;
  const ColourModel::cDialogLayout l = DialogLayout(m_handle, PageRect());
  Place(m_paletteCombo, l.paletteCombo);
  Place(m_swatches, l.swatches);
  Place(m_scrollBar, l.scrollBar);
  // Sixteen swatches a row: the cell side from the list's client width.
  if (m_swatches.GetHandle()) {
    RECT c{};
    GetClientRect(m_swatches.GetHandle(), &c);
    // A client rectangle starts at 0, so right is the width. The scroll bar is a sibling window
    // and takes nothing from it.
    const int side = ColourModel::SwatchCellSide(c.right);
    m_swatches.SetItemLayout({side - 1, side - 1}, {side - 1, side - 1}, {side, side});
  }
}
