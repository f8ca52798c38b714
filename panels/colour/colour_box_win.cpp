/*
 * Connects the colour box to the colour pickers and builds the labelled rows that hold such
 * controls. ColourHost supplies one pop-up and one modeless dialog shared by the boxes, and the
 * pop-up's target tells which box it serves. A pick comes back through OnCommand, which stores
 * colour and hue, passes them to the other picker and tells the parent. The Create functions open
 * a row on the panel first and then make the control in the place the layout gives it.
 */
#include <windows.h>

#include "panels/colour/colour_box.h"
#include "panels/colour/colour_dialog.h"
#include "panels/colour/colour_host.h"
#include "panels/colour/stroke_combo.h"
#include "panels/colour/tool_colour_page.h"
#include "resources/resource_ids.h"
#include "toolkit/frames/row_controls_win.h"
#include "toolkit/core/parent_paint.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"

namespace {

// Painted as the toolkit's box paints: a page may draw it with its other plain controls.
const bool g_plainMvColorBox = (Window::AddPlainPaintingClass(typeid(cMvColorBox)), true);

int FontHeight(Window::cWindow* panel) { return Window::PropertyLineHeight(panel); }

cRect PanelClient(Window::cWindow* panel) { return Window::RowControls::ClientOf(panel); }
void Move(Window::cWindow& w, const cRect& r) { Window::RowControls::Place(w, r); }

// The row's rectangle: the panel's width from the panel's next free row position.
cRect OpenRow(Window::cLabeledProperty& row, std::int32_t labelId, Window::cWindow* panel, cRect& labelRect) {
  // The row joins the panel before its top is asked for, because the position comes from
  // row.parent. Without a parent the row starts at 0.
  const int f = FontHeight(panel);
  row.AddToPanel(panel);
  const int top = row.parent ? row.parent->GetChildTop(&row) : 0;
  const cRect c = PanelClient(panel);
  const cRect rect{c.left, top, c.right, top + f + 4};
  labelRect = ColourModel::LabeledRowLayout(rect, f).label;
  row.CreateRow(labelId, labelRect, panel);
  row.rowHeight = f + 4;
  return rect;
}

}  // namespace

// --- colour box ---

cMvColorBox::~cMvColorBox() = default;

// Derives hsv from the colour, overwriting the one held. A caller that has the picker's own hue
// must set hsv after this call, since a grey's ARGB value carries no hue.
void cMvColorBox::SetColor(std::uint32_t argb) {
  cColorBox::SetColor(argb);
  hsv = ColourModel::HSVOf(argb);
}

void cMvColorBox::NotifyChange() {
  // The flag is up just for the length of the call, so code run by the parent's handler can see
  // that the box itself is reporting.
  reportingPress = true;
  if (Window::cWindow* parent = GetParentObject()) parent->SendCommand(2, this);
  reportingPress = false;
}

void cMvColorBox::OpenPopup() {
  cToolColorPopupDialog* popup = ColourHost().popup;
  if (!popup || !popup->GetHandle()) return;
  // Colour and target are set before Toggle, so a pop-up that opens already shows this box's
  // colour and reports to it.
  popup->SetColor(color);
  popup->SetTarget(this);
  popup->Toggle(this);
}

void cMvColorBox::OpenDialog() {
  cColourHost& host = ColourHost();
  Window::cWindow* main = host.mainWindow ? host.mainWindow() : nullptr;
  // While a modal dialog has the main window disabled, the shared modeless dialog is not used; a
  // local modal one is opened below.
  const bool mainEnabled = main && main->GetHandle() && IsWindowEnabled(main->GetHandle());
  if (mainEnabled && host.colorDialog && host.colorDialog->GetHandle()) {
    host.colorDialog->SetColor(color);
    ShowWindow(host.colorDialog->GetHandle(), SW_SHOW);
    return;
  }
  cColorDialog dialog;
  dialog.SetColor(color);
  // Lets the dialog report to this box while it is still open; those reports are handled in
  // OnCommand.
  dialog.SetNotifyTarget(this);
  if (dialog.DoModal(IDD_COLOR, this) == IDOK) {
    cColorBox::SetColor(dialog.GetColor());
    // The dialog's own values replace the held ones, which keeps the hue of a grey or black.
    hsv = dialog.GetPickHSV();
    if (Window::cWindow* parent = GetParentObject()) parent->SendCommand(2, this);
  }
}

bool cMvColorBox::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  cToolColorPopupDialog* popup = ColourHost().popup;
  // Code 0 brings the dialog's present colour, code 1 returns to the colour it started with. For
  // code 1 the hue is derived again from that colour.
  if (id == IDD_COLOR && (code == 0 || code == 1)) {
    auto* dialog = dynamic_cast<cColorDialog*>(sender);
    if (!dialog) return false;
    if (code == 0) {
      // In opacity mode 1 Taken fills the alpha byte: 0x80123456 becomes 0xFF123456.
      SetColor(Taken(dialog->GetColor()));
      hsv = dialog->GetPickHSV();
    } else {
      SetColor(Taken(dialog->GetStartColor()));
    }
    // Keeps the pop-up in step with a pick made in the dialog; the branch below does the same in
    // the other direction.
    if (popup && popup->GetHandle()) popup->SetPickHSV(hsv);
    NotifyChange();
    return code == 0;
  }
  if (id == IDD_TOOL_COLOR && code == 0) {
    auto* page = dynamic_cast<cToolColorDialog*>(sender);
    if (!page) return false;
    SetColor(Taken(page->GetColor()));
    hsv = page->GetPickHSV();
    if (cColorDialog* dialog = ColourHost().colorDialog; dialog && dialog->GetHandle())
      dialog->SetColorWithHue(color, hsv);
    NotifyChange();
    return true;
  }
  return cColorBox::OnCommand(id, code, sender);
}

// An open pop-up gets the message first and its answer is passed on, whichever box it belongs to.
bool cMvColorBox::PreTranslateMessage(tagMSG* message) {
  cToolColorPopupDialog* popup = ColourHost().popup;
  if (popup && popup->IsOpen()) return popup->PreTranslateMessage(message);
  return false;
}

void cMvColorBox::OnDestroy() {
  cToolColorPopupDialog* popup = ColourHost().popup;
  // Only the box that is the target lets go of the pop-up. Clearing the target keeps the pop-up
  // from holding a pointer to a box that is gone.
  if (popup && popup->GetHandle() && popup->GetTarget() == this) {
    ShowWindow(popup->GetHandle(), SW_HIDE);
    popup->SetTarget(nullptr);
  }
  cColorBox::OnDestroy();
}

void cMvColorBox::OnKillFocus(Window::cWindow* next) {
  cColorBox::OnKillFocus(next);
  // Box and slider are separate windows, so each needs its own repaint when the focus leaves.
  if (m_handle) InvalidateRect(m_handle, nullptr, FALSE);
  if (alphaSlider.GetHandle()) InvalidateRect(alphaSlider.GetHandle(), nullptr, FALSE);
  cToolColorPopupDialog* popup = ColourHost().popup;
  // The pop-up itself taking the focus keeps it open.
  HWND to = next ? next->GetHandle() : nullptr;
  // Focus going to no window of the program leaves the handle null, which also hides the pop-up.
  if (popup && popup->GetHandle() && popup->GetTarget() == this && !(to && (to == popup->GetHandle() || IsChild(popup->GetHandle(), to))))
    ShowWindow(popup->GetHandle(), SW_HIDE);
}

// --- rows ---

cMvColorBoxProperty::~cMvColorBoxProperty() {
  // The chooser exists in one form of the row only, hence the test of its handle.
  if (chooser.GetHandle()) chooser.Destroy();
  if (box.GetHandle()) box.Destroy();
}

void cMvColorBoxProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  box.Show(show);
  // The slider does not follow the box by itself; it is shown, hidden and placed separately.
  if (box.alphaSlider.GetHandle()) box.alphaSlider.Show(show);
  if (chooser.GetHandle()) chooser.Show(show);
}

void cMvColorBoxProperty::Layout(const cRect& rect) {
  // Without a label the line height is worked back from the row, which OpenRow makes 4 higher than
  // a line.
  const int f = label.GetHandle() ? Window::PropertyLineHeight(label.GetParentObject()) : rect.Height() - 4;
  ColourModel::cRowLayout l = ColourModel::ColorRowLayout(rect, f);
  // A label wider than the first column (Korean "Shadow:") takes what it lacks from the
  // third column, the colour box moving right with it (the slider keeps a line).
  if (const std::int32_t wider = std::min(LabelOverhang(l.label.Width()), std::max(0, l.third.Width() - f)); wider > 0) {
    // The third column gives up the width from its left side, so its right edge stays. If the
    // label lacks 20, the third column is 60 wide and a line is 13, the shift is min(20, 47) = 20.
    l.label.right += wider;
    l.control.left += wider;
    l.control.right += wider;
    l.third.left += wider;
  }
  Move(label, l.label);
  Move(box, l.control);
  // Slider and chooser share the third column, and the slider takes it when both exist.
  if (box.alphaSlider.GetHandle())
    Move(box.alphaSlider, l.third);
  else if (chooser.GetHandle())
    Move(chooser, l.third);
}

cBlendModeProperty::~cBlendModeProperty() {
  if (combo.GetHandle()) combo.Destroy();
}

void cBlendModeProperty::Show(bool show) {
  cLabeledProperty::Show(show);
  combo.Show(show);
}

void cBlendModeProperty::Layout(const cRect& rect) { LayoutLabeledControl(rect, combo); }

bool CreateLabeledPropertyRow(cMvColorBoxProperty& row, std::int32_t labelId, std::int32_t controlId,
                              std::uint32_t style, Window::cWindow* panel) {
  cRect labelRect;
  const cRect rect = OpenRow(row, labelId, panel, labelRect);
  const ColourModel::cRowLayout l = ColourModel::LabeledRowLayout(rect, FontHeight(panel));
  if (!row.box.CreateControl(0, u"", style | WS_CHILD | WS_VISIBLE | WS_TABSTOP, l.control, panel,
                             std::uint32_t(controlId), false))
    return false;
  // Attaching comes after the window has been made, and only if that worked.
  row.box.OnAttach(0);
  return true;
}

bool CreateBlendModeRow(cBlendModeProperty& row, std::uint32_t style, Window::cWindow* panel) {
  cRect labelRect;
  const cRect rect = OpenRow(row, IDS_BLENDING_, panel, labelRect);
  cRect place = ColourModel::LabeledRowLayout(rect, FontHeight(panel)).control;
  // For a drop-down combo box the height given to Windows includes the opened list, so 200 is not
  // the height of the row.
  HWND h = CreateWindowExW(0, L"ComboBox", L"", style | WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x210 | CBS_DROPDOWNLIST,
                           place.left, place.top, place.Width(), 200, panel->GetHandle(),
                           reinterpret_cast<HMENU>(INT_PTR(IDC_BLEND)), GetModuleHandleW(nullptr), nullptr);
  // Subclass runs only for a window that was made; it ties the plain system control to the combo
  // object.
  return h && row.combo.Subclass(h, 0);
}

bool CreateStrokeComboRow(cStrokeComboProperty& row, std::int32_t labelId, std::int32_t controlId,
                          Window::cWindow* panel) {
  // Checked before OpenRow, which already adds the row to the panel.
  if (!panel || !panel->GetHandle()) return false;
  cRect labelRect;
  const cRect rect = OpenRow(row, labelId, panel, labelRect);
  const cRect place = ColourModel::LabeledRowLayout(rect, FontHeight(panel)).control;
  HWND h = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x203, place.left, place.top,
                           place.Width(), place.Height(), panel->GetHandle(),
                           reinterpret_cast<HMENU>(INT_PTR(controlId)), GetModuleHandleW(nullptr), nullptr);
  return h && row.combo.Subclass(h, 0);
}

bool CreateColorChooserRow(cMvColorBoxProperty& row, Window::cWindow* panel) {
  cRect labelRect;
  const cRect rect = OpenRow(row, IDS_COLOR_, panel, labelRect);
  // Uses the three-column layout, because the button needs the third column beside the box.
  const ColourModel::cRowLayout l = ColourModel::ColorRowLayout(rect, FontHeight(panel));
  if (!row.box.CreateControl(0, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | Window::cColorBox::kStyleButton, l.control,
                             panel, IDC_POINT_COLOR, false))
    return false;
  row.box.OnAttach(0);
  row.chooser.CreateWithText(WS_CHILD | WS_VISIBLE, l.third, panel, IDC_COLOR_CHOOSE);
  return true;
}

// The caller's colour is written only on OK; after a cancel it still holds its old value. No
// notify target is set, so the owner gets the result from this call alone.
bool PickColorWithDialog(std::uint32_t& color, Window::cWindow* owner) {
  cColorDialog dialog;
  dialog.SetColor(color);
  if (dialog.DoModal(IDD_COLOR, owner) != IDOK) return false;
  color = dialog.GetColor();
  return true;
}
