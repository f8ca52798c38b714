// The clip tool's panel.
#include "presets/clip_browse_panel_win.h"

#include "browser/browser_hooks.h"
#include "foundation/application.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"

namespace {

// Tests the window's own style bit, so a panel counts as shown even while its parent is hidden.
bool IsShown(const Window::cWindow& window) {
  return window.GetHandle() && (GetWindowLongW(window.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

}  // namespace

bool cClipBrowsePanel::Create(Window::cWindow* parent, const cRect& rect) {
  return CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_CLIPCHILDREN | DS_CONTROL, rect, parent, -1);
}

// The order matters: the tree and list panels must exist before the split window that takes both,
// and the list is attached to the trees before it browses its first folder. The settings and
// favourites pointers are read here, so setting them later misses the start state.
bool cClipBrowsePanel::OnInitDialog() {
  const bool result = Window::cDialog::OnInitDialog();
  RECT client{};
  GetClientRect(m_handle, &client);
  const cRect all{0, 0, client.right, client.bottom};
  treePanel.Create(this, all);
  listPanel.Create(this);
  cBrowseListView& list = listPanel.list;
  treePanel.AttachListView(&list);
  if (favorites) treePanel.SetFavoriteSet(favorites);
  // The list starts on the clip folder, the tree's one root.
  cClipTreeView& tree = treePanel.GetClipTree();
  Container::cWideString folder;
  // The child list is tested for emptiness before its front is taken. If any condition fails, the
  // list simply browses nowhere yet.
  if (tree.GetHandle() && !tree.GetRoot()->children.empty() &&
      FolderPathOf(tree, tree.GetRoot()->children.front().get(), folder) && list.GetHandle())
    list.BrowsePath(folder.c_str(), false);
  cPoint splitPoint{0, 300};
  if (settings) splitPoint = (tabletLayout ? settings->tabletLayout : settings->layout7).browseSplitPoint;
  split.Create(this, orientation == 1 ? 0u : Window::cSplitWindow::kVertical, &treePanel, &listPanel, splitPoint);
  // Only the low three bits are used, so the mode stays within 0 to 7: a stored 9 gives 1.
  if (settings && list.GetHandle()) list.SetViewMode(std::uint32_t(settings->browser.viewMode) & 7);
  RecalcLayout();
  return result;
}

void cClipBrowsePanel::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  const cRect all{0, 0, client.right, client.bottom};
  // The split window lays out both panels only while the list panel is a direct child of this one.
  // Otherwise the tree takes the whole area.
  if (listPanel.GetHandle() && GetParent(listPanel.GetHandle()) == m_handle && split.GetHandle()) {
    split.area = all;
    split.RecalcLayout();
  } else if (treePanel.GetHandle()) {
    treePanel.MoveTo(all);
  }
}

bool cClipBrowsePanel::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // The forwarder's own result is returned, so a command it takes but reports as unhandled goes no
  // further.
  if (bool handled; ForwardPanelCommand(id, code, handled)) return handled;
  if (id == kSplitId) {
    // Written to the same layout record that OnInitDialog read it from, chosen by the tablet flag.
    if (settings) (tabletLayout ? settings->tabletLayout : settings->layout7).browseSplitPoint = split.split;
    return true;
  }
  if (treePanel.GetHandle() && treePanel.OnCommand(id, code, sender)) return true;
  if (listPanel.GetHandle() && listPanel.OnCommand(id, code, sender)) return true;
  return Window::cDialog::OnCommand(id, code, sender);
}

bool cClipBrowsePanel::OnUpdateControl(Window::cControlModifier* modifier) {
  if (IsShown(treePanel) && treePanel.OnUpdateControl(modifier)) return true;
  if (IsShown(listPanel) && listPanel.OnUpdateControl(modifier)) return true;
  return Window::cDialog::OnUpdateControl(modifier);
}

void cClipBrowsePanel::UpdateControlStates(Window::cWindow* target) { listPanel.UpdateControlStates(target); }

bool cClipBrowsePanel::PreTranslateMessage(tagMSG* message) {
  // Enter is caught before the tree and the list can see the key, and activates through OnOK.
  if (IsEnterInside(*this, message)) {
    OnOK();
    return true;
  }
  if (IsShown(treePanel) && treePanel.PreTranslateMessage(message)) return true;
  return listPanel.GetHandle() && listPanel.PreTranslateMessage(message);
}

void cClipBrowsePanel::OnOK() { EnterInBrowsePanel(listPanel); }

void cClipBrowsePanel::OnDestroy() {
  // The view mode is read and the links between list and trees are cut before the base class
  // handles the destruction.
  if (settings && listPanel.list.GetHandle()) settings->browser.viewMode = std::int32_t(listPanel.list.GetViewMode() & 7);
  if (listPanel.list.GetHandle()) treePanel.DetachListView(&listPanel.list);
  Window::cDialog::OnDestroy();
}
