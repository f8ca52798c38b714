/*
 * Runs the tool colour page and its pop-up form. m_color is the state everything follows:
 * OnCommand takes a change from a picker, a box or a swatch, updates m_color, brings the other
 * controls into line and calls NotifyChange, which reports to the target window or, without one,
 * to the host. SetColor and SetColorWithHue load a colour without reporting it. m_updating marks
 * the page's own writes to the boxes, so that the EN_CHANGE they cause is not taken for typing.
 * RecalcLayout places the windows of the tab in view, and the pop-up adds showing, hiding and the
 * filtering of outside mouse messages.
 */
#include <windows.h>
#include <windowsx.h>

#include <string>

#include "panels/colour/colour_dialog.h"
#include "panels/colour/colour_host.h"
#include "panels/colour/tool_colour_page.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"

using ColourModel::AreaFromHSV;
using ColourModel::HSVOf;

namespace {

const char16_t* Text(std::int32_t id) {
  const char16_t* t = GetUITextOrEmpty(id);
  return t ? t : u"";
}

// Same order as m_boxes: red, green, blue, opacity. UpdateControls pairs the two by index, so they
// must be changed together.
constexpr std::int32_t kBoxIds[4] = {cToolColorDialog::kRedBox, cToolColorDialog::kGreenBox,
                                     cToolColorDialog::kBlueBox, cToolColorDialog::kOpacityBox};
constexpr std::int32_t kLabelIds[5] = {IDC_STATIC_R, IDC_STATIC_G, IDC_STATIC_B, IDC_HEX_STATIC, IDC_ALPHA_STATIC};

// Uses the window's skin, then the current one; a missing skin or a height of zero or less gives
// 13. The layout sizes are multiples of this value.
int FontHeight(const Window::cWindow* w) {
  Skin::cSkin* skin = w && w->GetSkin() ? w->GetSkin() : Skin::GetCurrentSkin();
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 13;
}

std::u16string TextOf(HWND window) {
  // Holds 63 characters and the terminator, and longer text is cut. Zeroing it makes a failed read
  // an empty string. The cast below relies on wchar_t having 16 bits on Windows.
  wchar_t buffer[64] = {};
  GetWindowTextW(window, buffer, 64);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer));
}

// Creates a plain ComboBox window and then attaches the C++ object to it. For a child window the
// menu argument carries the control id, and the height of 200 includes the drop-down list.
bool MakeCombo(Window::cComboBox& combo, Window::cWindow* parent, int id, DWORD style) {
  HWND h = CreateWindowExW(0, L"ComboBox", L"", style | WS_CHILD | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 0, 10,
                           200, parent->GetHandle(), reinterpret_cast<HMENU>(INT_PTR(id)),
                           GetModuleHandleW(nullptr), nullptr);
  return h && combo.Subclass(h, 0);
}

}  // namespace

cToolColorDialog::cToolColorDialog() : cToolPage(IDD_TOOL_COLOR) { cDialog::m_templateId = IDD_TOOL_COLOR; }
cToolColorDialog::~cToolColorDialog() = default;

bool cToolColorDialog::CreatePage(Window::cWindow* parent) {
  state = 0;
  return Create(IDD_TOOL_COLOR, parent, WS_CHILD | WS_VISIBLE, 0);
}

Painter::cHueSatColor cToolColorDialog::GetPickHSV() const { return m_pick.PickHSV(); }

// Writes m_color into the boxes except the one whose id is excluded: the box being typed in must
// keep its text and caret. An id of 0 matches no box, so all are refreshed.
void cToolColorDialog::UpdateControls(std::int32_t excluded) {
  m_updating = true;
  const int values[4] = {Painter::ColorRed(m_color), Painter::ColorGreen(m_color), Painter::ColorBlue(m_color),
                         Painter::ColorAlpha(m_color)};
  for (int i = 0; i < 4; ++i)
    if (kBoxIds[i] != excluded && m_boxes[i].GetHandle()) m_boxes[i].SetValue(values[i], false);
  if (excluded != kHexBox && m_hexBox.GetHandle())
    SetWindowTextW(m_hexBox.GetHandle(), reinterpret_cast<const wchar_t*>(ColourModel::HexUpper(m_color).c_str()));
  m_updating = false;
}

// A grey has saturation 0 and no hue of its own, so the hue bar normally stays where it was.
// hueAlways is for callers that bring a hue of their own, which is then shown even for a grey.
void cToolColorDialog::ApplyHSV(const Painter::cHueSatColor& hsv, bool hueAlways) {
  UpdateControls(0);
  m_pick.TakeHSVIntoArea(hsv);
  if (hueAlways || hsv.saturation != 0) m_hueBar.SetHue(hsv.hue);
  m_alphaBar.SetAlpha(Painter::ColorAlpha(m_color));
  m_pick.ShowPreview(m_color);
}

void cToolColorDialog::SetColor(std::uint32_t argb) {
  m_color = argb;
  ApplyHSV(HSVOf(argb), false);
}

void cToolColorDialog::SetColorWithHue(std::uint32_t argb, const Painter::cHueSatColor& hsv) {
  m_color = argb;
  ApplyHSV(hsv, true);
}

// Moves the pickers only; m_color stays as it was and the boxes are filled from it again.
void cToolColorDialog::SetPickHSV(const Painter::cHueSatColor& hsv) {
  m_pick.TakeHSVIntoArea(hsv);
  if (hsv.saturation != 0) m_hueBar.SetHue(hsv.hue);
  UpdateControls(0);
}

void cToolColorDialog::NotifyChange(bool press) {
  cColourHost& host = ColourHost();
  // The modeless colour dialog always shows the last tool colour.
  if (host.colorDialog && host.colorDialog->GetHandle() && host.colorDialog != static_cast<void*>(this))
    host.colorDialog->SetColor(m_color);
  // A target takes the change in place of the host. It gets this page's handle in lParam, and
  // SendMessage returns only after it has handled the command.
  if (m_target && m_target->GetHandle()) {
    SendMessageW(m_target->GetHandle(), WM_COMMAND, MAKEWPARAM(IDD_TOOL_COLOR, 0), reinterpret_cast<LPARAM>(m_handle));
    return;
  }
  if (host.setCurrentColor) host.setCurrentColor(m_color, press, this, false, m_secondary);
}

void cToolColorDialog::FillSwatches() { m_pick.FillSwatches(); }

void cToolColorDialog::ShowTabPage() {
  // Only tab 1 shows the swatches; every other selection, including none, counts as the colour
  // tab.
  const bool colour = m_tabs.GetCurSel() != 1;
  for (Window::cWindow* w : {static_cast<Window::cWindow*>(&m_pickArea), static_cast<Window::cWindow*>(&m_hueBar),
                             static_cast<Window::cWindow*>(&m_preview), static_cast<Window::cWindow*>(&m_hexBox)})
    w->Show(colour);
  // The loops stop before the alpha label and the opacity box because those, like the alpha bar,
  // stay visible on both tabs.
  for (int i = 0; i < 4; ++i) m_labels[i].Show(colour);
  for (int i = 0; i < 3; ++i) m_boxes[i].Show(colour ? SW_SHOWNA : SW_HIDE);
  if (m_preview.alphaSlider.GetHandle()) m_preview.alphaSlider.Show(colour);
  m_paletteCombo.Show(!colour);
  m_swatches.Show(!colour);
  m_scrollBar.Show(!colour);
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
  // Must follow the change of tab, since the layout places only the windows of the tab in view.
  RecalcLayout();
}

bool cToolColorDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  switch (id) {
    case IDC_COLOR_RECT: {
      if (code != 0) return false;
      m_color = m_pick.ColourFromArea(m_color);
      m_secondary = m_pickArea.rightButton;
      UpdateControls(0);
      m_pick.ShowPreview(m_color);
      if (ColourHost().colorDialog && ColourHost().colorDialog->GetHandle())
        ColourHost().colorDialog->SetColorWithHue(m_color, m_pick.PickHSV());
      const bool press = m_pickArea.pressed;
      // The colour dialog has just been given the colour together with its hue. With the pointer
      // cleared, NotifyChange skips its plain SetColor, which would work the hue out from the
      // colour again and lose it for a grey. The pointer is put back straight after.
      cColorDialog* keep = ColourHost().colorDialog;
      ColourHost().colorDialog = nullptr;  // already set with the page's hue
      NotifyChange(press);
      ColourHost().colorDialog = keep;
      return true;
    }
    case IDC_COLOR_BAR: {
      if (code != 0) return false;
      m_color = m_pick.ColourFromHueBar(m_color);
      m_secondary = m_hueBar.rightButton;
      m_pick.ShowPreview(m_color);
      UpdateControls(0);
      NotifyChange(m_hueBar.pressed);
      return true;
    }
    case IDC_ALPHA_BAR:
      if (code != 0) return false;
      m_color = m_pick.ColourFromAlphaBar(m_color);
      m_secondary = m_alphaBar.rightButton;
      m_pick.ShowPreview(m_color);
      // Setting the opacity box can raise EN_CHANGE, which would come back here as a typed value
      // and report the change twice.
      m_updating = true;
      m_boxes[3].SetValue(m_alphaBar.GetAlpha(), false);
      m_updating = false;
      NotifyChange(m_alphaBar.pressed);
      return true;
    case kRedBox:
    case kGreenBox:
    case kBlueBox: {
      if (code != EN_CHANGE) return false;
      if (m_updating) return true;
      const int i = id == kRedBox ? 0 : id == kGreenBox ? 1 : 2;
      const int value = Window::GetWindowIntClamped(m_boxes[i].GetHandle(), 255);
      // Gives 16 for red, 8 for green and 0 for blue. Typing 200 (0xC8) in the green box turns
      // 0xFF102030 into 0xFF10C830.
      const int shift = 16 - 8 * i;
      m_color = (m_color & ~(0xFFu << shift)) | (std::uint32_t(value) << shift);
      m_pick.FollowColour(m_color, true);
      m_pick.ShowPreview(m_color);
      UpdateControls(std::int32_t(id));
      // Only the hexadecimal box follows a typed component.
      NotifyChange(true);
      return true;
    }
    case kOpacityBox: {
      if (code != EN_CHANGE) return false;
      if (m_updating) return true;
      const int value = Window::GetWindowIntClamped(m_boxes[3].GetHandle(), 255);
      // Replaces the top byte only: an opacity of 128 turns 0xFF102030 into 0x80102030.
      m_color = (m_color & 0x00FFFFFFu) | (std::uint32_t(value) << 24);
      m_alphaBar.SetAlpha(value);
      m_pick.ShowPreview(m_color);
      NotifyChange(true);
      return true;
    }
    case kHexBox: {
      if (code != EN_CHANGE) return false;
      if (m_updating) return true;
      std::uint32_t rgb = 0;
      // Text that does not parse, as can happen halfway through typing, leaves the colour alone
      // and reports nothing.
      if (!ColourModel::ParseHex(TextOf(m_hexBox.GetHandle()), rgb)) return true;
      m_color = ColourModel::WithRGB(m_color, rgb);
      UpdateControls(kHexBox);
      m_pick.FollowColour(m_color, false);
      m_pick.ShowPreview(m_color);
      NotifyChange(true);
      return true;
    }
    case IDC_PALETTE: {
      if (code != 0) return false;
      // Without a swatch to take the colour from, the command counts as handled but nothing
      // changes.
      if (!m_pick.ColourFromSwatch(m_color)) return true;
      m_pick.FollowColour(m_color, true);
      m_pick.ShowPreview(m_color);
      UpdateControls(0);
      NotifyChange(true);
      return true;
    }
    case IDC_PALETTE_PRESET:
      if (code != Window::cComboBox::kNotifyChosen) return false;
      FillSwatches();
      return true;
    case IDC_COLOR:
      if (code != Window::cColorBox::kCodeEdit) return false;
      // The preview's edit request only brings up a colour dialog that already has a window; none
      // is created here.
      if (cColorDialog* dialog = ColourHost().colorDialog; dialog && dialog->GetHandle()) {
        dialog->SetColor(m_color);
        ShowWindow(dialog->GetHandle(), SW_SHOW);
      }
      return true;
    case IDD_COLOR: {
      auto* dialog = dynamic_cast<cColorDialog*>(sender);
      if (!dialog) return false;
      // Code 0 takes over the dialog's present colour along with its hue, so a grey keeps its
      // place on the hue bar. Code 1 goes back to the colour the dialog started with. Both are
      // then reported onward.
      if (code == 0) {
        SetColorWithHue(dialog->GetColor(), dialog->GetPickHSV());
      } else if (code == 1) {
        m_color = dialog->GetStartColor();
        SetColor(m_color);
      } else {
        return false;
      }
      cColorDialog* keep = ColourHost().colorDialog;
      ColourHost().colorDialog = nullptr;  // that dialog is the source
      NotifyChange(true);
      ColourHost().colorDialog = keep;
      return true;
    }
    default:
      break;
  }
  return cToolPage::OnCommand(id, code, sender);
}

bool cToolColorDialog::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header) return false;
  if (header->idFrom == IDC_PALETTE_TAB && header->code == 0) {
    ShowTabPage();
    return true;
  }
  // Activating a swatch takes the same path as a command from the list, so both have the same
  // effect.
  if (header->idFrom == IDC_PALETTE && header->code == Window::cListBox::kNotifyActivate) {
    OnCommand(IDC_PALETTE, 0, &m_swatches);
    return true;
  }
  return false;
}

void cToolColorDialog::OnOK() {
  if (Window::cWindow* parent = GetParentObject())
    SendMessageW(parent->GetHandle(), WM_COMMAND, MAKEWPARAM(IDD_TOOL_COLOR, 0), reinterpret_cast<LPARAM>(m_handle));
  // The parent has been told by now. Only a pop-up is closed, because EndDialog would hide a
  // docked page.
  if (m_handle && (GetWindowLongPtrW(m_handle, GWL_STYLE) & WS_POPUP)) EndDialog(m_handle, IDOK);
}

void cToolColorDialog::UpdateTexts() {
  cToolPage::UpdateTexts();
  for (int i = 0; i < 5; ++i)
    if (m_labels[i].GetHandle()) Window::SetTextWhenChanged(m_labels[i].GetHandle(), Text(kLabelIds[i]));
  cColourPickers::UpdateTabTexts(m_tabs);
}

bool cToolColorDialog::OnInitDialog() {
  const int f = FontHeight(this);
  // With a font height of 13 this is 168 pixels.
  root.rowHeight = 8 * f + 64;
  // A placeholder for every control; the real positions come from RecalcLayout once the windows
  // exist.
  const cRect z{0, 0, 10, 10};
  auto label = [&](int i) {
    m_labels[i].CreateControl(0, Text(kLabelIds[i]), WS_CHILD | WS_VISIBLE, z, this, std::uint32_t(kLabelIds[i]), false);
    m_labels[i].SetParentBackground(true);
  };
  auto number = [&](int i) {
    m_boxes[i].CreateChildControl(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL, 0, z,
                                  this, std::uint32_t(kBoxIds[i]));
  };
  m_pickArea.CreateControl(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE, z, this, IDC_COLOR_RECT, false);
  m_hueBar.CreateControl(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE, z, this, IDC_COLOR_BAR, false);
  if (m_preview.CreateControl(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE, z, this, IDC_COLOR, false)) m_preview.OnAttach(0);
  label(0);
  number(0);
  label(1);
  number(1);
  label(2);
  number(2);
  label(3);
  m_hexBox.CreateChildControl(WS_EX_CLIENTEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL, 0, z,
                              this, kHexBox);
  MakeCombo(m_paletteCombo, this, IDC_PALETTE_PRESET, 0);
  m_swatches.Create(WS_EX_STATICEDGE, u"", WS_CHILD | WS_TABSTOP | 0x61, z, m_handle, IDC_PALETTE, nullptr);
  m_scrollBar.CreateControl(0, u"", WS_CHILD | SBS_VERT, z, this, kScrollBar, true);
  m_alphaBar.CreateControl(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE, z, this, IDC_ALPHA_BAR, false);
  label(4);
  number(3);
  // Created last, so the tab window lies below its sibling controls, and WS_CLIPSIBLINGS keeps it
  // from painting over them.
  m_tabs.Create(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | Window::kTabFlatStyle, z, m_handle,
                IDC_PALETTE_TAB, nullptr);
  m_tabs.options |= 0x80;
  if (m_tabs.GetHandle()) InvalidateRect(m_tabs.GetHandle(), nullptr, FALSE);
  ModifyStyle(0, WS_CLIPCHILDREN);
  cPropertyPanel::OnInitDialog();
  m_pick.LinkScrollBar(m_scrollBar);
  // Held through the setup so that giving the boxes their ranges and first values is not reported
  // as a colour change made by the user.
  m_updating = true;
  for (int i = 0; i < 4; ++i)
    if (m_boxes[i].GetHandle()) m_boxes[i].SetRangeAndValue(0, 255, 0);
  cColourPickers::InsertTabs(m_tabs);
  ShowTabPage();
  m_swatches.SetItemLayout({f, f}, {f, f}, {f + 1, f + 1});
  m_pick.FillPaletteCombo();
  FillSwatches();
  m_updating = false;
  // Starts from the host's brush colour, or opaque black when the host offers no such function.
  SetColor(ColourHost().currentBrushColor ? ColourHost().currentBrushColor() : 0xFF000000u);
  ShowTabPage();
  return true;
}

bool cToolColorDialog::DrawChildBackground(GDI::cDC* dc, Window::cWindow* child) {
  if (!dc || !child || !child->GetHandle() || !m_tabs.GetHandle() || !IsWindowVisible(m_tabs.GetHandle())) return false;
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  if (!skin) return false;
  RECT tab{}, own{};
  GetWindowRect(m_tabs.GetHandle(), &tab);
  GetWindowRect(child->GetHandle(), &own);
  RECT common{};
  // The child must lie wholly on the tab window. If the tab spans x 0 to 200 and the child 190 to
  // 210, the common part is 190 to 200, which differs from the child, and the background is left
  // to the caller.
  if (!IntersectRect(&common, &tab, &own) || !EqualRect(&common, &own)) return false;
  const bool flat = (GetWindowLongPtrW(m_tabs.GetHandle(), GWL_STYLE) & Window::kTabFlatStyle) != 0;
  RECT client{};
  // The test above uses screen coordinates, but the fill needs the child's client coordinates, as
  // it paints into the child's own DC.
  GetClientRect(child->GetHandle(), &client);
  const COLORREF colour = GDI::ToColorRef(skin->GetColor(flat ? Skin::FaceLightColor : Skin::FaceColor));
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc->hdc, &client, brush);
  DeleteObject(brush);
  return true;
}

std::int32_t cToolColorDialog::MinimumHeight(std::int32_t) const {
  return ColourModel::ToolColorTabLeastHeight(FontHeight(this));
}

void cToolColorDialog::RecalcLayout() {
  if (!m_handle || !m_tabs.GetHandle()) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  const int f = FontHeight(this);
  const bool colour = m_tabs.GetCurSel() != 1;
  cRect t = ColourModel::ToolColorTabRect({client.left, client.top, client.right, client.bottom}, f, colour);
  // The tab keeps its least height but never reaches past the bar it is docked in:
  // the boxes make room in the page instead (ToolColorPageLayout).
  if (client.right > 0 && t.right > client.right) t.right = client.right;
  const cRect p = m_tabs.AdjustRect(false, t);
  const ColourModel::cPageLayout l = ColourModel::ToolColorPageLayout(p, f, GetSystemMetrics(SM_CXVSCROLL));
  // The count is only a starting size that Windows enlarges when needed. Batching the moves lets
  // the controls change place together.
  HDWP d = BeginDeferWindowPos(20);
  if (!d) return;
  bool moved = false;
  // Only the windows whose place changes are moved: the frame lays this page out on
  // every relayout, and a move of each window costs a server call under Wine.
  auto place = [&](Window::cWindow& w, const cRect& r) {
    // DeferWindowPos returns null when it fails, and the batch is then lost. The remaining calls
    // stop here, and EndDeferWindowPos is skipped at the end.
    if (!d || !w.GetHandle()) return;
    // A tight layout can give negative sizes. They become 0 so that the comparison below matches
    // what the window can really have.
    const std::int32_t width = r.Width() > 0 ? r.Width() : 0, height = r.Height() > 0 ? r.Height() : 0;
    RECT now{};
    GetWindowRect(w.GetHandle(), &now);
    // Converts the screen rectangle to page coordinates by treating the RECT as two points, so
    // that it can be compared with r.
    MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&now), 2);
    if (now.left == r.left && now.top == r.top && now.right - now.left == width && now.bottom - now.top == height)
      return;
    moved = true;
    d = DeferWindowPos(d, w.GetHandle(), nullptr, r.left, r.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  place(m_tabs, t);
  if (colour) {
    place(m_pickArea, l.pickArea);
    place(m_hueBar, l.hueBar);
    place(m_preview, l.preview);
    for (int i = 0; i < 3; ++i) {
      place(m_labels[i], l.labels[i]);
      place(m_boxes[i], l.boxes[i]);
    }
    place(m_labels[3], l.labels[3]);
    // Index 3 differs between the two arrays: l.boxes[3] is the place of the hexadecimal box,
    // while m_boxes[3] is the opacity box, placed below from l.alphaBox.
    place(m_hexBox, l.boxes[3]);
  } else {
    place(m_paletteCombo, l.paletteCombo);
    place(m_swatches, l.swatches);
    place(m_scrollBar, l.scrollBar);
  }
  place(m_alphaBar, l.alphaBar);
  place(m_labels[4], l.alphaLabel);
  place(m_boxes[3], l.alphaBox);
  if (moved) InvalidateRect(m_tabs.GetHandle(), nullptr, FALSE);
  if (d) EndDeferWindowPos(d);
}

// --- pop-up ---

cToolColorPopupDialog::~cToolColorPopupDialog() = default;

// The style has no WS_VISIBLE, so the window stays hidden until Toggle. With a font height of 13
// the outer size is 208 x 156. The owner's font is used because this window does not exist yet.
bool cToolColorPopupDialog::CreatePopup(Window::cWindow* owner) {
  const int f = FontHeight(owner);
  state = 0;
  if (!CreateFromTemplate(WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT, Text(IDD_TOOL_COLOR), WS_POPUP | WS_BORDER,
                          {0, 0, 16 * f, 12 * f}, owner, IDD_TOOL_COLOR))
    return false;
  SetWindowPos(m_handle, nullptr, 0, 0, 16 * f, 12 * f, SWP_NOZORDER | SWP_NOACTIVATE);
  RecalcLayout();
  return true;
}

bool cToolColorPopupDialog::IsOpen() const { return m_handle && IsWindowVisible(m_handle); }

// Only the position changes. The pop-up's present size and the screen height go into the choice of
// place.
void cToolColorPopupDialog::PlaceBelow(Window::cWindow* box) {
  if (!m_handle || !box || !box->GetHandle()) return;
  RECT b{}, self{};
  GetWindowRect(box->GetHandle(), &b);
  GetWindowRect(m_handle, &self);
  const cRect r = ColourModel::PlacePopupBelow({b.left, b.top, b.right, b.bottom},
                                               {self.right - self.left, self.bottom - self.top},
                                               GetSystemMetrics(SM_CYSCREEN));
  SetWindowPos(m_handle, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool cToolColorPopupDialog::Toggle(Window::cWindow* box) {
  if (!m_handle) return false;
  if (IsWindowVisible(m_handle)) {
    ShowWindow(m_handle, SW_HIDE);
    return false;
  }
  // Placed while still hidden, so it does not appear at its old position first. It is shown
  // without activation, which leaves the focus where it was.
  PlaceBelow(box);
  SetWindowPos(m_handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return true;
}

// The order of the tests matters. Horizontal wheel messages go to the page, then dialog keys are
// handled, then messages for the pop-up or its box pass through, and only what is left is judged
// as outside input.
bool cToolColorPopupDialog::PreTranslateMessage(tagMSG* message) {
  if (!message || !m_handle) return false;
  if (message->message == WM_MOUSEHWHEEL) {
    // These macros keep the sign, which matters on a monitor left of or above the primary one,
    // where coordinates are negative.
    POINT p{GET_X_LPARAM(message->lParam), GET_Y_LPARAM(message->lParam)};
    OnMouseWheel(std::uint32_t(LOWORD(message->wParam)), std::uint32_t(message->wParam), &p);
    return true;
  }
  if (IsDialogMessageW(m_handle, message)) return true;
  // The box is exempt so that a press on it still arrives there instead of being swallowed as an
  // outside press.
  HWND boxWindow = m_target ? m_target->GetHandle() : nullptr;
  if (message->hwnd == m_handle || IsChild(m_handle, message->hwnd) || (boxWindow && message->hwnd == boxWindow))
    return false;
  switch (ColourModel::ClassifyOutsideMessage(message->message)) {
    // The press that closes the pop-up is used up and does not also act on the window under the
    // pointer.
    case ColourModel::PopupMouse::HideAndSwallow:
      ShowWindow(m_handle, SW_HIDE);
      return true;
    case ColourModel::PopupMouse::Swallow:
      return true;
    default:
      return false;
  }
}

void cToolColorPopupDialog::OnKillFocus(Window::cWindow* next) {
  cToolColorDialog::OnKillFocus(next);
  if (m_handle) ShowWindow(m_handle, SW_HIDE);
}
