#include <windows.h>

#include <string>

#include "panels/colour/colour_dialog.h"
#include "panels/colour/colour_host.h"
#include "resources/resource_ids.h"
#include "toolkit/core/ui_text.h"

using ColourModel::AreaFromHSV;
using ColourModel::HSVOf;

cColourHost& ColourHost() {
  static cColourHost host;
  return host;
}

namespace {

const char16_t* Text(std::int32_t id) {
  const char16_t* t = GetUITextOrEmpty(id);
  return t ? t : u"";
}

constexpr std::int32_t kBoxIds[7] = {cColorDialog::kRedBox,        cColorDialog::kGreenBox,
                                     cColorDialog::kBlueBox,       cColorDialog::kHueBox,
                                     cColorDialog::kSaturationBox, cColorDialog::kBrightnessBox,
                                     cColorDialog::kOpacityBox};
constexpr std::int32_t kBoxMax[7] = {255, 255, 255, 360, 100, 100, 255};

cRect ChildRect(HWND dialog, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

void Place(Window::cWindow& w, const cRect& r) {
  if (w.GetHandle()) SetWindowPos(w.GetHandle(), nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

std::u16string TextOf(HWND window) {
  wchar_t buffer[64] = {};
  GetWindowTextW(window, buffer, 64);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

void SetText(HWND window, const std::u16string& text) {
  SetWindowTextW(window, reinterpret_cast<const wchar_t*>(text.c_str()));
}

// A template placeholder replaced by a toolkit window of its own class, same id and place.
HWND TakePlaceholder(HWND dialog, int id, cRect& rect, DWORD& style) {
  HWND old = GetDlgItem(dialog, id);
  if (!old) return nullptr;
  rect = ChildRect(dialog, old);
  style = DWORD(GetWindowLongPtrW(old, GWL_STYLE));
  return old;
}

}  // namespace

cColorDialog::cColorDialog() { m_templateId = IDD_COLOR; }
cColorDialog::~cColorDialog() = default;

Painter::cHueSatColor cColorDialog::GetPickHSV() const {
  Painter::cHueSatColor hsv = m_pickArea.GetHSV();
  hsv.hue = std::int16_t(m_hueBar.GetHue());
  return hsv;
}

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

void cColorDialog::ShowPreview() {
  if (m_preview.GetHandle()) m_preview.SetColor(m_color);
}

void cColorDialog::TakeHSVIntoArea(const Painter::cHueSatColor& hsv) {
  m_pickArea.SetHSV(AreaFromHSV(m_pickArea.GetHSV(), hsv));
}

void cColorDialog::ApplyHSV(const Painter::cHueSatColor& hsv, bool) {
  m_hueBar.SetHue(hsv.hue);
  // The area takes the hue first, then the rest as a grey or a colour.
  Painter::cHueSatColor area = m_pickArea.GetHSV();
  area.hue = hsv.hue;
  m_pickArea.SetHSV(AreaFromHSV(area, hsv));
  m_alphaBar.SetAlpha(Painter::ColorAlpha(m_color));
  UpdateComponentBoxes(0, false, false);
  ShowPreview();
}

void cColorDialog::SetColor(std::uint32_t argb) {
  m_color = m_startColor = argb;
  if (m_handle) ApplyHSV(HSVOf(argb), true);
}

void cColorDialog::SetColorWithHue(std::uint32_t argb, const Painter::cHueSatColor& hsv) {
  m_color = m_startColor = argb;
  if (m_handle) ApplyHSV(hsv, true);
}

void cColorDialog::Notify(std::uint32_t code) {
  if (!m_handle) return;
  if (m_notifyTarget) {
    if (m_notifyTarget->GetHandle())
      SendMessageW(m_notifyTarget->GetHandle(), WM_COMMAND, MAKEWPARAM(IDD_COLOR, code), reinterpret_cast<LPARAM>(m_handle));
    return;
  }
  HWND owner = GetWindow(m_handle, GW_OWNER);
  if (!owner) owner = GetParent(m_handle);
  if (!owner || !Window::cWindow::FromHandle(owner)) return;
  SendMessageW(owner, WM_COMMAND, MAKEWPARAM(IDD_COLOR, code), reinterpret_cast<LPARAM>(m_handle));
}

void cColorDialog::NotifyIfImmediate() {
  if (m_immediate.GetHandle() && m_immediate.GetCheck()) Notify(kNotifyApply);
}

void cColorDialog::FillSwatches() {
  const std::int64_t type = m_paletteCombo.GetHandle() ? m_paletteCombo.GetCurSel() : 0;
  m_swatches.Fill(ColourModel::PaletteColors(int(type < 0 ? 0 : type)));
}

void cColorDialog::ShowTabPage() {
  const bool colour = m_tabs.GetCurSel() != 1;
  m_pickArea.Show(colour);
  m_hueBar.Show(colour);
  m_paletteCombo.Show(!colour);
  m_swatches.Show(!colour);
  m_scrollBar.Show(!colour);
}

void cColorDialog::OnBoxChanged(std::int32_t id) {
  Window::cNumberEditBox* box = Box(id);
  const std::int32_t max = kBoxMax[box - m_boxes];
  const int value = ColourModel::ClampBox(Window::GetWindowIntClamped(box->GetHandle(), max), max);
  if (id == kRedBox || id == kGreenBox || id == kBlueBox) {
    const int shift = id == kRedBox ? 16 : id == kGreenBox ? 8 : 0;
    m_color = (m_color & ~(0xFFu << shift)) | (std::uint32_t(value) << shift);
    const Painter::cHueSatColor hsv = HSVOf(m_color);
    TakeHSVIntoArea(hsv);
    m_hueBar.SetHue(hsv.hue);
    UpdateComponentBoxes(0, true, false);
  } else if (id == kHueBox || id == kSaturationBox || id == kBrightnessBox) {
    Painter::cHueSatColor hsv = HSVOf(m_color);
    if (id == kHueBox) hsv.hue = std::int16_t(value);
    if (id == kSaturationBox) hsv.saturation = std::uint8_t(ColourModel::ByteOfPercent(value));
    if (id == kBrightnessBox) hsv.lightness = std::uint8_t(ColourModel::ByteOfPercent(value));
    m_color = ColourModel::ColorOf(hsv, Painter::ColorAlpha(m_color));
    TakeHSVIntoArea(hsv);
    if (id == kHueBox) m_hueBar.SetHue(value);
    UpdateComponentBoxes(0, false, true);
  } else {  // opacity
    m_color = (m_color & 0x00FFFFFFu) | (std::uint32_t(value) << 24);
    m_alphaBar.SetAlpha(value);
    m_updating = true;
    SetHexText();
    m_updating = false;
  }
  ShowPreview();
  NotifyIfImmediate();
}

void cColorDialog::OnHexChanged() {
  std::uint32_t rgb = 0;
  if (!ColourModel::ParseHex(TextOf(m_hexBox.GetHandle()), rgb)) return;
  m_color = ColourModel::WithRGB(m_color, rgb);
  const Painter::cHueSatColor hsv = HSVOf(m_color);
  TakeHSVIntoArea(hsv);
  m_hueBar.SetHue(hsv.hue);
  UpdateComponentBoxes(kHexBox, false, false);
  ShowPreview();
  NotifyIfImmediate();
}

void cColorDialog::OnSwatch() {
  const std::int64_t current = m_swatches.GetCurrentIndex();
  if (current < 0) return;
  m_color = ColourModel::WithRGB(m_color, m_swatches.ColorAt(current));
  const Painter::cHueSatColor hsv = HSVOf(m_color);
  TakeHSVIntoArea(hsv);
  m_hueBar.SetHue(hsv.hue);
  ShowPreview();
  UpdateComponentBoxes(0, false, false);
  NotifyIfImmediate();
}

bool cColorDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  switch (id) {
    case IDC_COLOR_RECT: {
      if (code != 0) return false;
      Painter::cHueSatColor hsv = m_pickArea.GetHSV();
      hsv.hue = std::int16_t(m_hueBar.GetHue());
      m_color = ColourModel::ColorOf(hsv, Painter::ColorAlpha(m_color));
      ShowPreview();
      UpdateComponentBoxes(0, false, false);
      NotifyIfImmediate();
      return true;
    }
    case IDC_COLOR_BAR: {
      if (code != 0) return false;
      Painter::cHueSatColor hsv = HSVOf(m_color);
      hsv.hue = std::int16_t(m_hueBar.GetHue());
      m_color = ColourModel::ColorOf(hsv, Painter::ColorAlpha(m_color));
      Painter::cHueSatColor area = m_pickArea.GetHSV();
      area.hue = hsv.hue;
      m_pickArea.SetHSV(area);
      ShowPreview();
      UpdateComponentBoxes(0, false, false);
      NotifyIfImmediate();
      return true;
    }
    case IDC_ALPHA_BAR:
      if (code != 0) return false;
      m_color = (m_color & 0x00FFFFFFu) | (std::uint32_t(m_alphaBar.GetAlpha()) << 24);
      ShowPreview();
      m_updating = true;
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
  if (m_handle && (GetWindowLongPtrW(m_handle, GWL_STYLE) & WS_POPUP)) EndDialog(m_handle, IDOK);
}

void cColorDialog::OnCancel() {
  Notify(kNotifyCancel);
  if (m_handle && (GetWindowLongPtrW(m_handle, GWL_STYLE) & WS_POPUP)) EndDialog(m_handle, IDCANCEL);
}

void cColorDialog::UpdateTexts() {
  cDialog::UpdateTexts();
  if (auto* tab = m_tabs.GetItem(0)) tab->caption.Assign(Text(IDS_COLOR));
  if (auto* tab = m_tabs.GetItem(1)) tab->caption.Assign(Text(IDS_SWATCHES));
  if (m_tabs.GetHandle()) InvalidateRect(m_tabs.GetHandle(), nullptr, FALSE);
}

bool cColorDialog::OnInitDialog() {
  HWND d = m_handle;
  auto bind = [&](Window::cWindow& w, int id, std::uint32_t extra) {
    if (HWND child = GetDlgItem(d, id)) w.Subclass(child, extra);
  };
  bind(m_pickArea, IDC_COLOR_RECT, 0);
  bind(m_alphaBar, IDC_ALPHA_BAR, 0);
  bind(m_hueBar, IDC_COLOR_BAR, 0);
  bind(m_paletteCombo, IDC_PALETTE_PRESET, 0);
  bind(m_preview, IDC_COLOR, 0);
  for (int i = 0; i < 7; ++i) bind(m_boxes[i], kBoxIds[i], 0);
  bind(m_hexBox, kHexBox, 0);
  bind(m_immediate, IDC_IMMEDIATE, 0);
  // The swatch list, its scroll bar and the tab strip replace their placeholders.
  cRect rect;
  DWORD style = 0;
  if (HWND old = TakePlaceholder(d, IDC_PALETTE, rect, style)) {
    DestroyWindow(old);
    m_swatches.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x61, rect, d, IDC_PALETTE, nullptr);
  }
  if (HWND old = TakePlaceholder(d, kScrollBar, rect, style)) {
    DestroyWindow(old);
    m_scrollBar.CreateControl(0, u"", WS_CHILD | WS_VISIBLE | SBS_VERT, rect, this, kScrollBar, true);
  }
  if (HWND old = TakePlaceholder(d, IDC_PALETTE_TAB, rect, style)) {
    DestroyWindow(old);
    m_tabs.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | Window::kTabFlatStyle, rect, d, IDC_PALETTE_TAB,
                  nullptr);
    if (m_tabs.GetHandle()) SetWindowPos(m_tabs.GetHandle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // Raised before the texts go in, so no edit's text reads as a user's change.
  m_updating = true;
  cDialog::OnInitDialog();
  if (m_swatches.GetHandle() && m_scrollBar.GetHandle()) {
    m_swatches.SetLinkedScrollBars(nullptr, &m_scrollBar);
    m_swatches.ModifyStyle(WS_VSCROLL, 0);
  }
  for (int i = 0; i < 7; ++i)
    if (m_boxes[i].GetHandle()) m_boxes[i].SetRangeAndValue(0, kBoxMax[i], 0);
  m_tabs.InsertTab(0, Text(IDS_COLOR));
  m_tabs.InsertTab(1, Text(IDS_SWATCHES));
  m_tabs.SetCurrentQuietly(0);
  ShowTabPage();
  {
    const Painter::cHueSatColor hsv = HSVOf(m_color);
    Painter::cHueSatColor area = m_pickArea.GetHSV();
    area.hue = hsv.hue;
    m_pickArea.SetHSV(AreaFromHSV(area, hsv));
  }
  m_immediate.SetCheck(1);
  Layout();
  for (int i = 0; i < ColourModel::kPaletteCount; ++i) m_paletteCombo.AddItem(Text(ColourModel::kPaletteTextIds[i]));
  m_paletteCombo.SetCurSel(0);
  FillSwatches();
  SetColor(m_color);
  m_updating = false;
  return true;
}

void cColorDialog::Layout() {
  if (!m_tabs.GetHandle()) return;
  HWND d = m_handle;
  cRect r = ChildRect(d, m_tabs.GetHandle());
  r = {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
  cRect p = m_tabs.AdjustRect(false, r);
  p.top -= 4;
  const int wb = ChildRect(d, m_hueBar.GetHandle()).Width();
  const int ha = ChildRect(d, m_alphaBar.GetHandle()).Height();
  const int hc = m_paletteCombo.GetHandle() ? ChildRect(d, m_paletteCombo.GetHandle()).Height() : 20;
  const int s = GetSystemMetrics(SM_CXVSCROLL);
  const ColourModel::cDialogLayout l = ColourModel::ColorDialogLayout(p, wb, ha, hc, s);
  Place(m_pickArea, l.pickArea);
  Place(m_hueBar, l.hueBar);
  Place(m_alphaBar, l.alphaBar);
  Place(m_paletteCombo, l.paletteCombo);
  Place(m_swatches, l.swatches);
  Place(m_scrollBar, l.scrollBar);
  // Sixteen swatches a row: the cell side from the list's client width.
  if (m_swatches.GetHandle()) {
    RECT c{};
    GetClientRect(m_swatches.GetHandle(), &c);
    const int side = ColourModel::SwatchCellSide(c.right);
    m_swatches.SetItemLayout({side - 1, side - 1}, {side - 1, side - 1}, {side, side});
  }
}
