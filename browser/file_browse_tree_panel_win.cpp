/*
 * Creates the tab strip and the two trees below it, lays them out and routes the panel's commands
 * and notifications. Both trees get the same rectangle; the selected tab decides which is shown.
 * Commands, state queries and notifications are offered to the favourite handlers first and go on
 * only if those decline. The folder tree must exist before the window is made, because
 * OnInitDialog uses it without a test.
 */
#include <windows.h>

#include "browser/file_browse_tree_panel.h"

#include "foundation/application.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"

namespace {

// An estimate from the font: a height of 12 gives a control of 20 and a strip of 30. Without a
// skin or a font height the control is also taken as 20.
std::int32_t TabStripHeight() {
  const Skin::cSkin* skin = Skin::GetCurrentSkin();
  const std::int32_t control = skin && skin->FontHeight > 0 ? skin->FontHeight + 8 : 20;
  return control * 3 / 2;
}

}  // namespace

cFileBrowseTreePanel::cFileBrowseTreePanel() : folderTree(std::make_unique<cShellTreeView>()) {}

cFileBrowseTreePanel::~cFileBrowseTreePanel() = default;

bool cFileBrowseTreePanel::OnInitDialog() {
  RECT client{};
  GetClientRect(m_handle, &client);
  const std::int32_t stripHeight = TabStripHeight();
  tabs.Create(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | 0x100, {0, 0, client.right, stripHeight}, m_handle,
              kTabId, nullptr);
  // The bottom is never above the top: in a client area 10 high with a strip of 30, the rectangle
  // runs from 30 to 30 and is empty.
  const cRect below{0, stripHeight, client.right, client.bottom > stripHeight ? client.bottom : stripHeight};
  folderTree->Create(0, u"", 0x5001048C, below, m_handle, kFolderTreeId, nullptr);
  // The style lacks WS_VISIBLE, which the folder tree's has, so the panel opens on the folder
  // tree, in line with tab 0 chosen below.
  favoriteTree.Create(0, u"", 0x40010084, below, m_handle, kFavoriteTreeId, nullptr);
  const bool result = Window::cDialog::OnInitDialog();
  if (Skin::cSkin* skin = Skin::GetCurrentSkin())
    if (tabs.GetHandle()) SendMessageW(tabs.GetHandle(), WM_SETFONT, WPARAM(skin->GetFont(Skin::FontNormal)), FALSE);
  tabs.InsertTab(0, GetUITextOrEmpty(IDS_FOLDER));
  tabs.InsertTab(1, GetUITextOrEmpty(IDS_FAVORITE));
  for (std::int32_t i = 0; i < 2; ++i) {
    tabs.SetTabData(i, reinterpret_cast<void*>(std::intptr_t(i)));
    if (Window::cTabWindow::cItem* item = tabs.GetItem(i)) item->textId = i == 0 ? IDS_FOLDER : IDS_FAVORITE;
  }
  // Bitmap 187 holds the two tab icons; without it the tabs show their texts alone.
  if (Application::g_app && Application::g_app->LoadBitmapStrip(tabIcons, kTabIconsBitmap, 2) && tabIcons.Size() == 2)
    for (std::int32_t i = 0; i < 2; ++i)
      if (Window::cTabWindow::cItem* item = tabs.GetItem(i)) item->picture = &tabIcons[std::size_t(i)];
  tabs.SetCurrentQuietly(0);
  tabs.ClearHotTab();
  // Runs after the tabs have their font, texts and pictures, so the strip is measured in its final
  // state.
  RecalcLayout();
  return result;
}

void cFileBrowseTreePanel::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  std::int32_t stripHeight = TabStripHeight();
  if (tabs.GetHandle()) {
    // The strip is asked where its page would begin within a trial rectangle four times the
    // estimate. With an estimate of 30 the trial is 120 high, and a page top of 26 makes the strip
    // 26 high. An answer outside that range is ignored and the estimate stays.
    const cRect page = tabs.AdjustRect(false, {0, 0, client.right, stripHeight * 4});
    if (page.top > 0 && page.top < stripHeight * 4) stripHeight = page.top;
    tabs.MoveTo({0, 0, client.right, stripHeight});
  }
  const cRect below{0, stripHeight, client.right, client.bottom > stripHeight ? client.bottom : stripHeight};
  if (folderTree && folderTree->GetHandle()) folderTree->MoveTo(below);
  if (favoriteTree.GetHandle()) favoriteTree.MoveTo(below);
}

bool cFileBrowseTreePanel::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (OnFavoriteCommand(id, code)) return true;
  return Window::cDialog::OnCommand(id, code, sender);
}

bool cFileBrowseTreePanel::OnUpdateControl(Window::cControlModifier* modifier) {
  if (OnUpdateFavoriteControl(modifier)) return true;
  return Window::cDialog::OnUpdateControl(modifier);
}

bool cFileBrowseTreePanel::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header) return false;
  if (OnFavoriteNotify(header, result)) return true;
  if (header->idFrom == kTabId && header->code == 0) {
    // The strip has already changed its selection when this arrives, so the current tab names the
    // tree to show.
    if (tabs.GetCurSel() == 1)
      ShowFavorites();
    else
      ShowFolderTree();
    return false;
  }
  if ((header->idFrom == kFolderTreeId || header->idFrom == kFavoriteTreeId) &&
      (header->code == 3 || header->code == 4 || header->code == 6 || header->code == 8))
    RefreshMainCommandStates();
  return false;
}

void cFileBrowseTreePanel::OnDestroy() {
  // The tree holds bare pointers to lists it does not own, so they are dropped before the window
  // goes.
  if (folderTree) folderTree->listViews.clear();
  Window::cDialog::OnDestroy();
}
