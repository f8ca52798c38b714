// The image picker's browse panel.
#include "presets/custom_browse_panel_win.h"

#include <memory>

#include "browser/browser_hooks.h"
#include "foundation/application.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/core/ui_text.h"

namespace {

// Reads the window's own style bit. IsWindowVisible would also require every parent to be visible
// and so say no while the whole picker is hidden.
bool IsShown(const Window::cWindow& window) {
  return window.GetHandle() && (GetWindowLongW(window.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

// Points into the settings record itself, so a split point written through it lands there. Null
// without settings, which both callers check.
cLayoutSettings* LayoutOf(cProgramSettings* settings, bool tablet) {
  return settings ? (tablet ? &settings->tabletLayout : &settings->layout7) : nullptr;
}

}  // namespace

bool cCustomBrowsePanel::Create(Window::cWindow* parent, const cRect& rect) {
  return CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | DS_CONTROL, rect,
                            parent, -1);
}

bool cCustomBrowsePanel::OnInitDialog() {
  const bool result = Window::cDialog::OnInitDialog();
  const std::uint32_t childStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | DS_CONTROL;
  auto tree = std::make_unique<cBrowseTreeView>();
  // The panel takes ownership on the next line; this plain pointer stays usable only as long as
  // fileTreePanel keeps the tree.
  m_folderTree = tree.get();
  fileTreePanel.folderTree = std::move(tree);
  fileTreePanel.CreateFromTemplate(WS_EX_CONTROLPARENT, u"", childStyle, cRect(0, 0, 100, 100), this, IDD_BROWSE_FILE);
  clipTreePanel.Create(this, cRect(0, 0, 100, 100));
  listPanel.Create(this);
  listPanel.passPickedFile = [this](const char16_t* path) { PassPickedFile(path); };
  cBrowseListView& list = listPanel.list;
  // List and folder tree are linked both ways; OnDestroy empties the tree's side again before the
  // windows go.
  m_folderTree->listViews.push_back(&list);
  list.attachedTrees.push_back(m_folderTree);
  if (folderFavorites) fileTreePanel.SetFavoriteSet(folderFavorites);
  clipTreePanel.AttachListView(&list);
  if (clipFavorites) clipTreePanel.SetFavoriteSet(clipFavorites);

  categories.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, cRect(0, 0, 100, 100), m_handle, 0, nullptr);
  if (BrowserHooks().icons) {
    // The strip's tool tips and commands read the main window's icon set.
    if (Window::cWindow* main = Application::g_app ? Application::g_app->GetMainWindow() : nullptr)
      categories.commandTarget = main;
  }
  if (Application::g_app)
    if (const Application::cModule* module = Application::g_app->BitmapModule(kHeaderBitmap))
      module->LoadBitmapPicture(categories.iconStrip, kHeaderBitmap);
  // The order of the two AddCategory calls must match kCategoryFiles = 0 and kCategoryClips = 1,
  // because OnCategoryChanged compares the position of the selected entry with them.
  Window::cCategoryWindow::cEntry* files =
      categories.AddCategory(GetUITextOrEmpty(ID_FILE_PANEL), &fileTreePanel, ID_FILE_PANEL);
  categories.AddCategory(GetUITextOrEmpty(ID_TOOL_CLIPS), &clipTreePanel, ID_TOOL_CLIPS);
  categories.SelectEntry(files);

  // Stands when no settings were given; otherwise the layout's stored point replaces it.
  cPoint splitPoint{300, 0};
  if (cLayoutSettings* layout = LayoutOf(settings, tabletLayout)) splitPoint = layout->brushBrowserSplitPoint;
  split.Create(this, Window::cSplitWindow::kVertical, &categories, &listPanel, splitPoint);
  // The picker's own record, never written to the settings file: it lasts for the run.
  if (settings && list.GetHandle()) list.SetViewMode(std::uint32_t(settings->browsePanels.viewMode) & 7);
  RecalcLayout();
  return result;
}

// Sizes can arrive while the window is still being built, before the split exists; then nothing is
// laid out, and the call at the end of OnInitDialog catches up.
void cCustomBrowsePanel::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  if (split.GetHandle()) {
    split.area = cRect(0, 0, client.right, client.bottom);
    split.RecalcLayout();
  }
}

void cCustomBrowsePanel::OnSize(std::uint32_t type, int width, int height) {
  Window::cDialog::OnSize(type, width, height);
  RecalcLayout();
}

// All of this comes before the base call, while the list still has a window: its view mode is
// saved only with a handle, and the trees must let go of the list before it is destroyed.
void cCustomBrowsePanel::OnDestroy() {
  if (settings && listPanel.list.GetHandle())
    settings->browsePanels.viewMode = std::int32_t(listPanel.list.GetViewMode() & 7);
  if (m_folderTree) {
    m_folderTree->listViews.clear();
    m_folderTree->listeners.clear();
  }
  if (listPanel.list.GetHandle()) clipTreePanel.DetachListView(&listPanel.list);
  Window::cDialog::OnDestroy();
}

// ForwardPanelCommand comes first, and when it takes the command its own handled value is
// returned, which may be false. The split's message stores the new position at once, not at
// closing.
bool cCustomBrowsePanel::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (bool handled; ForwardPanelCommand(id, code, handled)) return handled;
  if (id == kSplitId && code == 0) {
    if (cLayoutSettings* layout = LayoutOf(settings, tabletLayout)) layout->brushBrowserSplitPoint = split.split;
    return true;
  }
  if (fileTreePanel.GetHandle() && fileTreePanel.OnCommand(id, code, sender)) return true;
  return Window::cDialog::OnCommand(id, code, sender);
}

bool cCustomBrowsePanel::OnUpdateControl(Window::cControlModifier* modifier) {
  if (fileTreePanel.GetHandle() && fileTreePanel.OnUpdateControl(modifier)) return true;
  return Window::cDialog::OnUpdateControl(modifier);
}

// Only the category strip's code 0 is taken; other notifications return false without going to the
// base class.
bool cCustomBrowsePanel::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (header && categories.GetHandle() && header->hwndFrom == categories.GetHandle() && header->code == 0) {
    OnCategoryChanged();
    return true;
  }
  return false;
}

// Enter is caught before any child sees it. After that the first shown child to take the message
// wins, and the list panel comes last, asked whenever it has a window.
bool cCustomBrowsePanel::PreTranslateMessage(tagMSG* message) {
  if (IsEnterInside(*this, message)) {
    OnOK();
    return true;
  }
  if (IsShown(categories) && categories.PreTranslateMessage(message)) return true;
  if (IsShown(fileTreePanel) && fileTreePanel.PreTranslateMessage(message)) return true;
  if (IsShown(clipTreePanel) && clipTreePanel.PreTranslateMessage(message)) return true;
  return listPanel.GetHandle() && listPanel.PreTranslateMessage(message);
}

void cCustomBrowsePanel::OnOK() { EnterInBrowsePanel(listPanel); }

// With no category selected, chosen stays -1, and only the layout and the command states are
// refreshed. Otherwise the list follows the source's tree: the folder tree only while it is shown,
// or the clip tree picked by the tab strip.
void cCustomBrowsePanel::OnCategoryChanged() {
  listPanel.RecalcLayout();
  std::int64_t chosen = -1;
  for (std::size_t i = 0; i < categories.entries.size(); ++i)
    if (categories.entries[i]->selected) chosen = std::int64_t(i);
  if (chosen == kCategoryFiles) {
    if (m_folderTree && IsShown(*m_folderTree)) m_folderTree->SyncListViews();
  } else if (chosen == kCategoryClips) {
    if (clipTreePanel.IsShowingFavorites())
      clipTreePanel.GetFavoriteTree().SyncListViews();
    else
      clipTreePanel.GetClipTree().SyncListViews();
  }
  RefreshMainCommandStates();
}

void cCustomBrowsePanel::PassPickedFile(const char16_t* path) {
  if (passPicked && path) passPicked(path);
}
