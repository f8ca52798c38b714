#include <windows.h>

#include "app/mainframe/navigation_dialog.h"

#include <algorithm>

#include "resources/resource_ids.h"
#include "toolkit/controls/tab_layout.h"
#include "toolkit/core/skin/skin.h"

std::vector<std::int32_t> cNavigationDialog::ButtonsFor(ChildKind kind) {
  switch (kind) {
    case ChildKind::Editing:
      return {ID_VIEW_TOOL_ATTR, ID_VIEW_HIERARCHY, ID_VIEW_THUMBNAIL, ID_VIEW_HISTOGRAM, ID_VIEW_ACTION};
    case ChildKind::View:
    case ChildKind::Browse:
      return {ID_VIEW_TOOL_ATTR, ID_VIEW_HIERARCHY, ID_VIEW_THUMBNAIL, ID_VIEW_HISTOGRAM};
    case ChildKind::Batch:
      return {ID_VIEW_BATCH_FEATURES, ID_VIEW_TOOL_ATTR};
    default:
      return {};
  }
}

std::int32_t cNavigationDialog::FontHeight() const {
  Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
  return skin && skin->FontHeight > 0 ? skin->FontHeight : 15;
}

bool cNavigationDialog::Create(Window::cWindow& frame, const cRect& rect, Window::cIconInfoSet* icons,
                               const cAcceleratorTable* keys) {
  m_frame = &frame;
  m_icons = icons;
  m_keys = keys;
  return CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | DS_CONTROL,
                            rect, &frame, -1) &&
         m_handle != nullptr;
}

bool cNavigationDialog::OnInitDialog() {
  RECT client{};
  GetClientRect(m_handle, &client);
  // 1: the tab strip over the client, reporting to the frame, in the skin's font.
  if (m_tabs.Create(WS_EX_CONTROLPARENT, u"", 0x52000100u,
                    cRect(client.left, client.top, client.right, client.bottom), m_handle, kTabStripId, nullptr)) {
    m_tabs.options |= 0xBB;
    InvalidateRect(m_tabs.GetHandle(), nullptr, FALSE);
    m_tabs.notifyWindow = m_frame;
    if (Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin())
      SendMessageW(m_tabs.GetHandle(), WM_SETFONT, reinterpret_cast<WPARAM>(skin->GetFont(Skin::FontNormal)), TRUE);
  }
  // 2-3: the buttons as high as the tabs, their icons a multiple of 8 below that.
  const std::int32_t h = m_tabs.GetHandle() ? m_tabs.CalcTabsExtent().y : FontHeight() + 10;
  // Labelled buttons without access keys: no key reaches them, so none is shown.
  if (m_tabs.GetHandle() &&
      m_buttons.Create(&m_tabs, u"", 0x50000200u | Window::kToolSkinFlag | kLabelled, nullptr, m_keys, m_frame)) {
    if (m_icons) m_buttons.Buttons().iconSet = m_icons;
    const std::int32_t icon = std::max((h - FontHeight() / 4) / 8 * 8, 8);
    m_buttons.Buttons().iconSize = cPoint{icon, icon};
    m_buttons.SetButtonSize(cPoint{h, h});
    m_buttons.Buttons().spacing = cPoint{0, 0};
  }
  // 4.
  RebuildButtons(m_kind);
  return cDialog::OnInitDialog();
}

void cNavigationDialog::RebuildButtons(ChildKind kind) {
  m_kind = kind;
  if (!m_buttons.GetHandle()) return;
  // Measured with their labels first; RecalcLayout drops the labels when the strip is narrow.
  SetLabelled(true);
  m_labelledWidth = ButtonsWidth();
  RecalcLayout();
  m_buttons.UpdateToolTips();
  if (m_frame) m_buttons.UpdateCommandUI(m_frame);
}

void cNavigationDialog::UpdateTexts() {
  cDialog::UpdateTexts();
  // Shown without labels, their labelled width is measured only by a rebuild with them.
  if (!m_buttons.GetHandle() || !(GetWindowLongPtrW(m_buttons.GetHandle(), GWL_STYLE) & kLabelled)) {
    RebuildButtons(m_kind);
    return;
  }
  // The same buttons, each measured again with its new label: the strip's room for them
  // follows, and the layout repaints only the buttons that changed.
  m_buttons.MeasureAllTexts(m_buttons.Buttons());
  m_labelledWidth = ButtonsWidth();
  RecalcLayout();
}

void cNavigationDialog::SetLabelled(bool labelled) {
  HWND handle = m_buttons.GetHandle();
  const LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE);
  SetWindowLongPtrW(handle, GWL_STYLE, labelled ? style | kLabelled : style & ~LONG_PTR(kLabelled));
  // Each button's width is measured as it is added, with or without its label.
  m_buttons.RemoveAllButtons(m_buttons.Buttons());
  InvalidateRect(handle, nullptr, FALSE);
  for (std::int32_t command : ButtonsFor(m_kind)) m_buttons.AddButton(command, command);
}

std::int32_t cNavigationDialog::ButtonsWidth() {
  if (!m_buttons.Buttons().Count()) return 0;
  const bool vertical = (GetWindowLongPtrW(m_buttons.GetHandle(), GWL_STYLE) & Window::kToolVertical) != 0;
  return m_buttons.CalcLayoutSize(cPoint{}, !vertical, vertical, vertical).x;
}

void cNavigationDialog::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  if (m_tabs.GetHandle())
    SetWindowPos(m_tabs.GetHandle(), nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  if (!m_buttons.GetHandle()) return;
  // The labelled buttons take at most half the strip, the window list keeping the rest;
  // a narrower window shows their icons alone, each button whole.
  const bool labelled = m_labelledWidth * 2 <= client.right;
  if (labelled != ((GetWindowLongPtrW(m_buttons.GetHandle(), GWL_STYLE) & kLabelled) != 0)) {
    SetLabelled(labelled);
    m_buttons.UpdateToolTips();
    if (m_frame) m_buttons.UpdateCommandUI(m_frame);
  }
  const std::int32_t width = ButtonsWidth();
  const std::int32_t inset = (m_buttons.Buttons().Count() ? width : 0) + FontHeight() / 4;
  if (inset != m_tabs.rightInset) {
    m_tabs.rightInset = inset;
    if (m_tabs.GetHandle()) {
      // The tabs' room changed: as a resize does, no tab is left out of reach and the
      // current one shows whole.
      m_tabs.KeepTabsInView();
    }
  }
  SetWindowPos(m_buttons.GetHandle(), HWND_TOP, client.right - width, 0, width, client.bottom, SWP_NOACTIVATE);
  m_buttons.RecalcLayout();
}

void cNavigationDialog::UpdateControlStates(Window::cWindow* target) {
  if (m_buttons.GetHandle()) m_buttons.UpdateCommandUI(target);
}

bool cNavigationDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  switch (id) {
    case ID_APP_ABOUT:
    case ID_TOOL_OPTIONS:
    case IDD_APP_ABOUT:
    case ID_WINDOW_HOME:
    case ID_HELP:
      if (Window::cWindow* target = m_frame) return target->OnCommand(id, code, sender);
      return false;
    default:
      return cDialog::OnCommand(id, code, sender);
  }
}
