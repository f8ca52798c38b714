/*
 * Runs the pane below the filter list: a tool bar, a host for the current filter's dialog, and OK
 * and Cancel. Commands arrive in OnCommand, OnOK or OnCancel and are mostly passed to the owning
 * list panel, after which the button states are worked out again from the owner's current index.
 * CreatePane has to come first, since it stores the owner and makes the window; OnInitDialog then
 * builds the children. RecalcLayout places them and is repeated after each button update. Layer
 * preview is read and switched through hooks that may be empty.
 */
#include <windows.h>

#include <algorithm>

#include "filterui/filter_attr_panel.h"
#include "filterui/filter_dialog.h"
#include "filterui/filter_panel_layout.h"
#include "filterui/filter_table.h"
#include "filterui/settings_file.h"
#include "resources/resource_ids.h"

namespace {

// Also the order of the buttons in the bar. Each id needs its case in both OnCommand and
// OnUpdateControl.
constexpr std::int32_t kToolCommands[] = {ID_FILTER_FILE_OPEN, ID_FILTER_FILE_SAVE, ID_FILTER_RESET,
                                          ID_FILTER_USE_LAYER_PREVIEW};

// A control missing from the template stays without a handle, which is why later code tests
// GetHandle before using one.
void Bind(Window::cWindow& control, HWND dialog, int id) {
  if (HWND child = GetDlgItem(dialog, id)) control.Subclass(child, 0);
}

void Enable(Window::cWindow& control, bool on) {
  if (control.GetHandle()) EnableWindow(control.GetHandle(), on ? TRUE : FALSE);
}

// The rectangle in the parent's client coordinates, the ones child windows are moved in.
cRect WindowRectIn(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

// The window's own visible style, whatever its parents show.
bool HasVisibleStyle(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// Without a hook to ask, the layer preview counts as on.
bool LayerPreviewOn() { return !FilterListHooks().useLayerPreview || FilterListHooks().useLayerPreview(); }

}  // namespace

cFilterAttrPanel::cFilterAttrPanel() = default;

cFilterAttrPanel::~cFilterAttrPanel() {
  if (m_handle) Destroy();
}

bool cFilterAttrPanel::CreatePane(cFilterListPanel& owner) {
  // Stored before the window is made, so a command or control update that comes during creation
  // already finds the owner.
  m_owner = &owner;
  if (!CreateModeless(IDD_TOOL_FILTER_ATTR, owner.GetHandle())) return false;
  // Shown without being activated, so the active window keeps its place.
  ShowWindow(m_handle, SW_SHOWNA);
  return true;
}

// Null until the host window exists, so callers have to test the result.
Window::cPropertyTree* cFilterAttrPanel::GetDialogHost() { return m_host.GetHandle() ? &m_host.tree : nullptr; }

bool cFilterAttrPanel::OnInitDialog() {
  Bind(m_reset, m_handle, IDC_RESET);
  Bind(m_ok, m_handle, IDOK);
  Bind(m_cancel, m_handle, IDCANCEL);
  Bind(m_load, m_handle, IDC_LOAD);
  Bind(m_save, m_handle, IDC_SAVE);
  const Window::cToolWindow::cButtonSet* none = nullptr;
  if (m_tools.Create(this, u"", WS_CHILD | WS_VISIBLE, none, nullptr, this)) {
    // Both the hook and the icon set it returns may be missing; the bar then keeps the icons it
    // has.
    if (FilterSettingsHooks().icons) {
      if (Window::cIconInfoSet* icons = FilterSettingsHooks().icons()) m_tools.Buttons().iconSet = icons;
    }
    for (std::int32_t command : kToolCommands) m_tools.AddButton(command, command);
    m_tools.UpdateToolTips();
  }
  const bool result = cFilterAttrPane::OnInitDialog();
  RECT client{};
  GetClientRect(m_handle, &client);
  Window::cPropertyTreePanel::RegisterClass();
  // Tab order in a dialog follows the z-order, so raising the host puts the filter's rows ahead of
  // OK and Cancel. WS_EX_CONTROLPARENT lets Tab go inside it.
  if (m_host.Create(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                    cRect(0, 0, client.right, client.bottom), m_handle, 0, nullptr))
    SetWindowPos(m_host.GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Nothing is selected yet, so there is nothing to apply, drop, reset or save.
  for (Window::cButton* b : {&m_reset, &m_ok, &m_save, &m_cancel}) Enable(*b, false);
  // The tool bar offers the same three commands. The hidden buttons stay bound, and UpdateButtons
  // still sets the state of save and reset.
  for (Window::cButton* b : {&m_reset, &m_load, &m_save})
    if (b->GetHandle()) ShowWindow(b->GetHandle(), SW_HIDE);
  // Tall enough for the tool bar's buttons in one row, the margins and 4 pixels.
  if (m_tools.GetHandle()) {
    const cPoint bar = m_tools.CalcLayoutSize(cPoint{0, 0}, true, true, false);
    const cRect now = WindowRectIn(m_handle);
    RECT frame{0, 0, 0, 0};
    // Applied to an empty rectangle, this yields the frame alone: edges of -3 and 3 give 6 pixels,
    // so a bar 100 wide needs 100 + 4 + 6 = 110. The window only grows; a larger one keeps its
    // size.
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongW(m_handle, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongW(m_handle, GWL_EXSTYLE)));
    const int width = std::max<int>(now.Width(), bar.x + 4 + (frame.right - frame.left));
    const int height = std::max<int>(now.Height(), bar.y + 4 + (frame.bottom - frame.top));
    SetWindowPos(m_handle, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Called directly because SetWindowPos sends no size message when the size stays the same.
  RecalcLayout();
  return result;
}

// Measures the tool bar for the present width and the two buttons at their present size, then lets
// LayOutFilterAttrPanel decide the places. Missing controls count as size zero.
void cFilterAttrPanel::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  const int w = client.right, h = client.bottom;
  cPoint bar{0, 0};
  if (m_tools.GetHandle()) bar = m_tools.CalcLayoutSize(cPoint{w, 0}, false, true, false);
  const cRect okNow = m_ok.GetHandle() ? WindowRectIn(m_ok.GetHandle()) : cRect{};
  const cRect cancelNow = m_cancel.GetHandle() ? WindowRectIn(m_cancel.GetHandle()) : cRect{};
  const cFilterAttrLayout place = LayOutFilterAttrPanel(cPoint{w, h}, bar, cPoint{okNow.Width(), okNow.Height()},
                                                        cPoint{cancelNow.Width(), cancelNow.Height()});
  if (m_host.GetHandle()) {
    MoveWindow(m_host.GetHandle(), place.host.left, place.host.top, place.host.Width(), place.host.Height(), TRUE);
    // The tree's layout and scroll area depend on the host's new size, so they follow the move.
    m_host.RecalcLayout();
    m_host.tree.UpdateScrollArea();
  }
  if (m_tools.GetHandle())
    MoveWindow(m_tools.GetHandle(), place.tools.left, place.tools.top, place.tools.Width(), place.tools.Height(), TRUE);
  // Tests the button's own style because IsWindowVisible also answers no while a parent is hidden,
  // and the button would then miss its move.
  if (m_ok.GetHandle() && HasVisibleStyle(m_ok.GetHandle()))
    SetWindowPos(m_ok.GetHandle(), nullptr, place.ok.x, place.ok.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_cancel.GetHandle() && HasVisibleStyle(m_cancel.GetHandle()))
    SetWindowPos(m_cancel.GetHandle(), nullptr, place.cancel.x, place.cancel.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool cFilterAttrPanel::OnPaint() {
  // Nothing is drawn here, but the update region must be cleared or Windows keeps sending paint
  // messages.
  ValidateRect(m_handle, nullptr);
  return true;
}

// Asks for more than a valid index: a dialog must be showing with a filter bound to it, and that
// filter's kind must be one that can be saved.
bool cFilterAttrPanel::CanSaveCurrent() const {
  if (m_owner == nullptr) return false;
  const cFilterDialog* dialog = m_owner->GetCurrentDialog();
  const std::int32_t index = m_owner->GetCurrentIndex();
  return dialog != nullptr && dialog->GetFilter() != nullptr && index >= 0 && index < kNoFilterIndex &&
         CanSaveFilterSettings(index);
}

void cFilterAttrPanel::UpdateButtons() {
  // A missing owner is turned into kNoFilterIndex, so the else branch below can use m_owner
  // without a test.
  const std::int32_t index = m_owner ? m_owner->GetCurrentIndex() : kNoFilterIndex;
  if (index < 0 || index >= kNoFilterIndex) {
    for (Window::cButton* b : {&m_save, &m_reset, &m_ok, &m_cancel}) Enable(*b, false);
  } else {
    Enable(m_save, CanSaveFilterSettings(index));
    Enable(m_reset, m_owner->GetCurrentDialog() != nullptr);
    Enable(m_ok, true);
    Enable(m_cancel, true);
  }
  if (m_tools.GetHandle()) m_tools.UpdateCommandUI(this);
  RecalcLayout();
}

bool cFilterAttrPanel::OnUpdateControl(Window::cControlModifier* modifier) {
  if (modifier == nullptr) return false;
  switch (modifier->id) {
    case ID_FILTER_FILE_OPEN:
      modifier->Enable(m_owner != nullptr);
      return true;
    case ID_FILTER_FILE_SAVE:
      modifier->Enable(CanSaveCurrent());
      return true;
    case ID_FILTER_RESET:
      // Enabled even with nothing selected; ResetSelectedFilter checks the selection itself.
      modifier->Enable(m_owner != nullptr);
      return true;
    case ID_FILTER_USE_LAYER_PREVIEW:
      modifier->Enable(m_owner != nullptr && bool(FilterSettingsHooks().setUseLayerPreview));
      modifier->Check(LayerPreviewOn());
      return true;
    default:
      return cFilterAttrPane::OnUpdateControl(modifier);
  }
}

bool cFilterAttrPanel::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (m_owner != nullptr && code == 0) {
    switch (id) {
      case ID_FILTER_FILE_OPEN:
        m_owner->OpenSettingsFile();
        UpdateButtons();
        return true;
      case ID_FILTER_FILE_SAVE:
        // Checked again here, because the command need not come from a button whose state is up to
        // date.
        if (CanSaveCurrent()) m_owner->SaveSettingsFile();
        return true;
      case ID_FILTER_RESET:
        ResetSelectedFilter();
        return true;
      case ID_FILTER_USE_LAYER_PREVIEW:
        ToggleLayerPreview();
        return true;
      default:
        break;
    }
  }
  return cFilterAttrPane::OnCommand(id, code, sender);
}

// Works on the entry selected in the tree, not on the current index. OnCommand has already made
// sure there is an owner.
void cFilterAttrPanel::ResetSelectedFilter() {
  const std::int32_t index = m_owner->GetTreeSelectedIndex();
  cFilterTable* table = GetFilterTable();
  if (index >= 0 && index < kNoFilterIndex && table && std::size_t(index) < table->size()) {
    if (Morlaven::cFilter* filter = (*table)[std::size_t(index)].filter.get()) {
      filter->ResetParameters();
      // Selecting the same entry again makes the owner take up the filter with its reset values.
      m_owner->SelectFilter(index);
    }
  }
  UpdateButtons();
}

void cFilterAttrPanel::ToggleLayerPreview() {
  if (!FilterSettingsHooks().setUseLayerPreview) return;
  // Read before the setter runs, since the setter changes what LayerPreviewOn returns; the owner
  // is told only afterwards.
  const bool on = !LayerPreviewOn();
  FilterSettingsHooks().setUseLayerPreview(on);
  // On takes the preview source from the open document again; off clears the base icon.
  if (on)
    m_owner->SetSourceFromDocument(m_owner->GetDocument());
  else
    m_owner->SetBaseIcon(nullptr);
  if (m_tools.GetHandle()) m_tools.UpdateCommandUI(this);
  UpdateControlStates(this);
}

void cFilterAttrPanel::OnOK() {
  if (m_owner) m_owner->OnOK();
  // The owner may have changed its current filter by now, so the states are read afresh; OnCancel
  // does the same.
  UpdateButtons();
}

void cFilterAttrPanel::OnCancel() {
  if (m_owner) m_owner->OnCancel();
  UpdateButtons();
}

// Makes no pane itself: it hands over a function that returns a new one, still without a window
// until CreatePane runs.
void RegisterFilterAttrPanel() {
  SetFilterAttrPaneMaker([] { return std::unique_ptr<cFilterAttrPane>(std::make_unique<cFilterAttrPanel>()); });
}
