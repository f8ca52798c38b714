/*
 * Runs the filter list: a tree of filters with icons, a group box that jumps within it and a lower
 * pane for the chosen filter's page. A click in the tree leads to SelectFilter, which stops the
 * worker, swaps the page and starts a preview; the preview reports back through commands posted to
 * the window. Icons are computed when the tree asks for them, from a base icon that follows the
 * current layer. The filters belong to a shared table, so a clone of the chosen one is kept for
 * Cancel. The worker must stop before the window or the members go.
 */
#include <windows.h>

#include "filterui/filter_list_panel_win.h"

#include <algorithm>

#include "document/picture_object.h"
#include "editor/doc.h"
#include "filters/core/catalogue.h"
#include "toolkit/controls/tree_window.h"
#include "filterui/filter_icons.h"
#include "filterui/filter_panel_layout.h"
#include "filterui/filter_progress_dialog_win.h"
#include "filterui/filter_progress_display.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"

namespace {

// Set once the panel's window exists and cleared by the destructor; it does not own the panel.
cFilterListPanel* g_panel = nullptr;

// Built at the first call, so a maker can be registered from another file's static initialisation,
// whatever the order.
FilterAttrPaneMaker& AttrPaneMaker() {
  static FilterAttrPaneMaker maker;
  return maker;
}

// A filter item carries (position << 16) | factory index; category items carry none.
class cFilterItem : public Window::cTreeItem {
 public:
  std::int32_t data = 0;
};

cFilterItem* AsFilterItem(Window::cTreeItem* item) { return dynamic_cast<cFilterItem*>(item); }

// Every filter item of the tree, in list order.
template <class F>
void ForEachFilterItem(Window::cTreeWindow& tree, F&& f) {
  for (auto& category : tree.GetRoot()->children)
    for (auto& child : category->children)
      if (cFilterItem* item = AsFilterItem(child.get())) f(item, category.get());
}

// Slot 0 keeps the plain base icon and positions start at 1, so 70 filters can have a picture of
// their own. A later position falls back to slot 0 in ComputeIcon.
constexpr std::int32_t kIconCopies = 71;

}  // namespace

void SetFilterAttrPaneMaker(FilterAttrPaneMaker maker) { AttrPaneMaker() = std::move(maker); }

cFilterListHooks& FilterListHooks() {
  static cFilterListHooks hooks;
  return hooks;
}

cFilterListPanel* GetFilterListPanel() { return g_panel; }

// The preview gets the panel twice, as the owner that posts its commands and as the site that
// shows the waiting dialog and answers for the view.
cFilterListPanel::cFilterListPanel() : m_tree(std::make_unique<Window::cTreeWindow>()), m_preview(*this, *this) {}

cFilterListPanel::~cFilterListPanel() {
  if (g_panel == this) g_panel = nullptr;
  // The site is cleared only while it is still this panel, so one registered since then stays in
  // place.
  if (GetFilterToolSite() == static_cast<cFilterToolSite*>(this)) SetFilterToolSite(nullptr);
  // The worker stops here, while the members its run may reach still exist.
  m_preview.Worker().Shutdown();
  m_waiting.reset();
}

bool cFilterListPanel::CreatePanel(Window::cWindow* parent) {
  RECT client{};
  if (parent && parent->GetHandle()) GetClientRect(parent->GetHandle(), &client);
  // A parent with no window or no client area still gives a panel of 1 x 1, which OnSize lays out
  // later.
  if (!CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | DS_CONTROL,
                          cRect(0, 0, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1)), parent,
                          IDD_TOOL_FILTER))
    return false;
  // Registered only after the window is made, so a failure leaves an earlier panel and tool site
  // in place.
  g_panel = this;
  SetFilterToolSite(this);
  return true;
}

bool cFilterListPanel::OnInitDialog() {
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  // Without a skin the metric is 16, which gives icons of 40 pixels in rows of max(44, 36) = 44.
  const std::int32_t m = skin && skin->FontHeight > 0 ? skin->FontHeight : 16;
  // 1: the group box and the tree.
  if (HWND combo = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0,
                                   80, 3 * m / 2 + 12 * m, m_handle, reinterpret_cast<HMENU>(INT_PTR(kGroupBoxId)),
                                   GetModuleHandleW(nullptr), nullptr))
    m_groupBox.Subclass(combo, 0);
  Window::cTreeWindow::RegisterClass();
  m_tree->Create(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, cRect(0, 0, 10, 10), m_handle, kTreeId,
                nullptr);
  // 2: the base dialog, then the attribute pane.
  Window::cDialog::OnInitDialog();
  if (AttrPaneMaker()) {
    m_attr = AttrPaneMaker()();
    // A pane whose window cannot be made is dropped. From then on a null m_attr means the list has
    // no lower pane, and ShowDialog does nothing.
    if (m_attr && !m_attr->CreatePane(*this)) m_attr.reset();
  }
  // 3: icons.
  m_iconSize = FilterIconSize(m);
  MakeBuiltInBaseIcon(m_baseIcon, m_iconSize, m_iconSize);
  m_tree->SetRowMetrics(cPoint{m_iconSize, m_iconSize}, std::max(m_iconSize + 4, 2 * m + 4));
  // 4-5: the list.
  BuildList();
  // Comes after BuildList because it also marks the items to ask for their icons, and it hands the
  // tree its picture list.
  SetBaseIcon(nullptr);
  // 6: package and split.
  m_package.Create(this, &m_groupBox);
  m_package.AddPanel(&*m_tree, true);
  m_package.Show(true);
  if (m_attr) {
    const cPoint split = FilterListHooks().splitPoint ? FilterListHooks().splitPoint() : cPoint{0, 300};
    m_split.Create(this, 0, &m_package, m_attr.get(), split);
    // Read back from the split window, so later resizing starts from the point it really took.
    m_wantedSplit = m_split.split;
  }
  // 7: no filter, the worker idle, the waiting dialog's bar fed by the progress.
  m_preview.SetCurrentIndex(kNoFilterIndex);
  m_preview.Worker().StartThread();
  SetFilterProgressDisplay(&StoredFilterProgress());
  RECT r{};
  GetClientRect(m_handle, &r);
  // Called by hand because a size message that came before the package and split windows existed
  // had nothing to place.
  OnSize(0, r.right, r.bottom);
  return true;
}

namespace {

// The names the list shows, in the language loaded now.
std::u16string GroupName(const Morlaven::cFilterMenuGroup& group) {
  const char16_t* text = GetUIText(std::int32_t(group.command));
  return text ? CleanFilterName(text) : std::u16string(u"?");
}

std::u16string FilterName(std::int32_t index) {
  const Morlaven::cFilterInfo* info = Morlaven::FindFilterByIndex(index);
  const char16_t* text = info ? GetUIText(std::int32_t(info->command)) : nullptr;
  return text ? CleanFilterName(text) : std::u16string(u"?");
}

}  // namespace

// Fills the group box and the tree from the same groups in the same order. JumpToGroup and
// FollowCategory rely on this, as they match the two by row number alone.
void cFilterListPanel::BuildList() {
  std::int32_t position = 0;
  bool first = true;
  for (const Morlaven::cFilterMenuGroup& group : Morlaven::FilterMenuGroups()) {
    const std::u16string groupName = GroupName(group);
    if (m_groupBox.GetHandle()) m_groupBox.AddItem(groupName.c_str());
    Window::cTreeItem* category = m_tree->AddItem(groupName.c_str(), -1, nullptr);
    if (!category) continue;
    category->state |= Window::kItemHasChildren | Window::kItemBold;
    for (const std::int32_t index : group.rows) {
      if (index < 0 || index >= kFilterTableSize) continue;
      const std::u16string name = FilterName(index);
      auto* item = new cFilterItem;
      item->SetText(name.c_str());
      // No icon is computed here; the tree asks for it through kNotifyImage when it needs one.
      item->imageIndex = Window::kImageAskOwner;
      // Positions run on across the groups and start at 1. The third filter of the list with
      // factory index 5 gets 0x30005: icon slot 3, table entry 5.
      item->data = (++position << 16) | index;
      m_tree->AppendItem(item, category);
    }
    if (first) m_tree->ExpandItem(category, true);
    first = false;
  }
  if (m_groupBox.GetHandle()) m_groupBox.SetCurSel(0);
}

void cFilterListPanel::UpdateTexts() {
  Window::cDialog::UpdateTexts();
  // Renamed in place: the open groups, the choice and the scroll stay.
  const auto& groups = Morlaven::FilterMenuGroups();
  Window::cTreeItem* root = m_tree && m_tree->GetHandle() ? m_tree->GetRoot() : nullptr;
  // Tree items are renamed by row, so with differing counts the tree is left alone and only the
  // group box gets new names.
  const bool treeMatches = root && root->children.size() == groups.size();
  for (std::size_t row = 0; row < groups.size(); ++row) {
    const std::u16string name = GroupName(groups[row]);
    if (Window::cListBox::cItem* item = m_groupBox.GetHandle() ? m_groupBox.GetList().GetItem(std::int64_t(row)) : nullptr)
      item->text.Assign(name.c_str());
    // The closed box holds its own copy of the chosen name, apart from the list's item, so it is
    // set as well.
    if (m_groupBox.GetHandle() && m_groupBox.GetCurSel() == std::int64_t(row)) m_groupBox.SetText(name.c_str());
    if (!treeMatches) continue;
    Window::cTreeItem* category = root->children[row].get();
    category->SetText(name.c_str());
    for (const auto& child : category->children)
      if (cFilterItem* item = AsFilterItem(child.get())) item->SetText(FilterName(item->data & 0xFFFF).c_str());
  }
  if (m_groupBox.GetHandle()) InvalidateRect(m_groupBox.GetHandle(), nullptr, FALSE);
  if (treeMatches) {
    // New names can have other widths, so the layout is worked out again before the repaint.
    m_tree->RecalcLayout();
    InvalidateRect(m_tree->GetHandle(), nullptr, FALSE);
  }
}

Morlaven::cFilter* cFilterListPanel::GetCurrentFilter() const { return m_preview.RunFilter(); }

// The table keeps ownership; the caller gets a plain pointer, null when there is no table or the
// index lies outside it.
Morlaven::cFilter* cFilterListPanel::GetSharedFilter(std::int32_t index) {
  cFilterTable* table = GetFilterTable();
  if (!table || index < 0 || index >= std::int32_t(table->size())) return nullptr;
  return (*table)[std::size_t(index)].filter.get();
}


// Starts all icons over. Each slot first gets a copy of the base icon, and ComputeIcon later
// paints a filter's result over its own slot.
void cFilterListPanel::SetBaseIcon(const Painter::cPicture* picture) {
  m_icons.Clear();
  const bool useLayer = FilterListHooks().useLayerPreview ? FilterListHooks().useLayerPreview() : true;
  MakeBaseIcon(m_baseIcon, m_iconSize, m_iconSize, picture, useLayer);
  m_workIcon.CreateCopy(m_baseIcon);
  m_iconPointers.clear();
  if (!m_baseIcon.IsEmpty())
    for (std::int32_t i = 0; i < kIconCopies; ++i) m_icons.InsertCopy(m_icons.Size(), m_baseIcon);
  // The pointers are taken after the last insert, so no later insert can move a picture that one
  // of them refers to.
  for (std::size_t i = 0; i < m_icons.Size(); ++i) m_iconPointers.push_back(&m_icons[i]);
  ForEachFilterItem(*m_tree, [](cFilterItem* item, Window::cTreeItem*) { item->imageIndex = Window::kImageAskOwner; });
  if (m_tree->GetHandle()) {
    m_tree->SetPictureList(&m_iconPointers);
    InvalidateRect(m_tree->GetHandle(), nullptr, FALSE);
  }
}

void cFilterListPanel::SetSourceFromDocument(cMvDoc* document) {
  // A direct call replaces a source still waiting for the tree's next paint, even when the
  // document is null and the icons stay as they are.
  m_pendingSource = nullptr;
  if (!document) return;
  auto* picture = dynamic_cast<Morlaven::cMvPicture*>(document->GetCurrentObject());
  const Painter::cPicture* pixels = picture ? &picture->picture : nullptr;
  // Only a new document, layer or pixel buffer makes the icons again.
  const void* data = pixels ? static_cast<const void*>(pixels->pixels) : nullptr;
  const cPoint size = pixels ? cPoint{pixels->width, pixels->height} : cPoint{};
  // The buffer address and size are compared, not the pixels. An object that is no picture counts
  // too, with a null buffer, and leads to the built-in icon.
  if (m_iconsMade && document == m_iconDocument && picture == m_iconObject && data == m_iconPixels &&
      size == m_iconPixelSize)
    return;
  m_iconsMade = true;
  m_iconDocument = document;
  m_iconObject = picture;
  m_iconPixels = data;
  m_iconPixelSize = size;
  SetBaseIcon(pixels);
}

void cFilterListPanel::SetSourceWhenShown(std::function<cMvDoc*()> source) {
  if (!source) return;
  // IsWindowVisible also asks the parent windows, so a tree on a hidden page counts as hidden.
  if (m_tree && m_tree->GetHandle() && IsWindowVisible(m_tree->GetHandle())) {
    SetSourceFromDocument(source());
    return;
  }
  // A step through a folder's photos does not shrink every photo for a list nobody sees:
  // every item asks for its icon at the tree's next paint, whose first question takes the
  // source.
  m_pendingSource = std::move(source);
  if (m_tree)
    ForEachFilterItem(*m_tree, [](cFilterItem* item, Window::cTreeItem*) { item->imageIndex = Window::kImageAskOwner; });
}

void cFilterListPanel::ComputeIcon(Window::cTreeItem* treeItem) {
  cFilterItem* item = AsFilterItem(treeItem);
  if (!item) return;
  if (m_pendingSource) {
    // Taken out before it is called, so the source runs once. The explicit null is needed because
    // a moved-from std::function has no specified content.
    const auto source = std::move(m_pendingSource);
    m_pendingSource = nullptr;
    SetSourceFromDocument(source());
  }
  const std::int32_t position = item->data >> 16, index = item->data & 0xFFFF;
  cFilterTable* table = GetFilterTable();
  Morlaven::cFilter* filter = table && index < std::int32_t(table->size()) ? (*table)[std::size_t(index)].filter.get()
                                                                           : nullptr;
  if (m_icons.Size() == 0 || m_baseIcon.IsEmpty() || m_workIcon.IsEmpty() || !filter ||
      position >= std::int32_t(m_icons.Size())) {
    // Slot 0 is the plain base icon. Setting it also ends the asking; otherwise the item would
    // still be marked as having no icon.
    item->imageIndex = 0;
    return;
  }
  ComputeFilterIcon(*filter, m_baseIcon, m_workIcon);
  // The result is copied into the slot in place, so the tree's pointer to that picture stays
  // valid.
  m_icons[std::size_t(position)].CopyRect({0, 0}, m_workIcon, {0, 0, m_workIcon.width, m_workIcon.height});
  item->imageIndex = std::int16_t(position);
}

void cFilterListPanel::SetDocument(cMvDoc* document) { m_preview.SetDocument(document); }

// Makes a filter current, or none when the index has no table entry. The order matters: the worker
// stops first, then the old page and preview go, then the new page is made, and only then does the
// index change and the preview start.
void cFilterListPanel::SelectFilter(std::int32_t index) {
  m_preview.Worker().CancelAndWait();
  DropDialog();
  // The last filter's preview leaves the canvas before the next dialog is made: the
  // levels dialog counts the document's composite as it opens.
  if (m_preview.IsPreviewShown()) m_preview.Deselect();
  // No filter is current while the pages are swapped, so whatever asks the panel meanwhile does
  // not get the old index.
  m_preview.SetCurrentIndex(kNoFilterIndex);
  cFilterTable* table = GetFilterTable();
  cFilterEntry* entry = table && index >= 0 && index < std::int32_t(table->size()) ? &(*table)[std::size_t(index)]
                                                                                   : nullptr;
  void* view = FilterListHooks().activeSceneView ? FilterListHooks().activeSceneView() : nullptr;
  if (entry && entry->dialog && view) ShowDialog(*entry, view);
  // Cloned after the page is set up, so values the page adjusts while opening count as the
  // starting point for Cancel.
  m_kept = entry && entry->filter ? entry->filter->Clone() : nullptr;
  m_keptIndex = m_kept ? index : -1;
  m_preview.SetCurrentIndex(index);
  if (m_attr) m_attr->UpdateButtons();
  if (cMvDoc* document = m_preview.GetDocument())
    if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(document->GetCurrentObject())) {
      m_preview.SetPreviewObject(graphic);
      m_preview.RefreshPreview();
    }
}

void cFilterListPanel::DeselectFilter() {
  m_preview.Deselect();
  DropDialog();
  if (m_attr) {
    m_attr->UpdateButtons();
    m_attr->RecalcLayout();
  }
}

// An index listed in more than one group is found at its first item. Without an active scene view
// the item is selected in the tree but the filter does not become current, and the answer is still
// true.
bool cFilterListPanel::ShowFilterInTree(std::int32_t index) {
  cFilterItem* found = nullptr;
  Window::cTreeItem* parent = nullptr;
  ForEachFilterItem(*m_tree, [&](cFilterItem* item, Window::cTreeItem* category) {
    if (!found && (item->data & 0xFFFF) == index) {
      found = item;
      parent = category;
    }
  });
  if (!found) return false;
  FollowCategory(parent);
  if (parent && !parent->IsExpanded()) m_tree->ExpandItem(parent, true);
  m_tree->ClearSelection();
  m_tree->SelectItem(found, false, false);
  m_tree->SetFocusItem(found);
  m_tree->EnsureVisible(found);
  if (FilterListHooks().activeSceneView && FilterListHooks().activeSceneView()) SelectFilter(index);
  return true;
}

std::int32_t cFilterListPanel::GetTreeSelectedIndex() {
  cFilterItem* item = AsFilterItem(m_tree->GetFocusItem());
  // The focus can rest on an item that is not selected, or on a category; both count as no filter.
  return item && item->IsSelected() ? (item->data & 0xFFFF) : kNoFilterIndex;
}

void cFilterListPanel::FollowCategory(Window::cTreeItem* category) {
  if (!category || !m_groupBox.GetHandle() || !m_tree->GetHandle()) return;
  const auto& categories = m_tree->GetRoot()->children;
  for (std::size_t row = 0; row < categories.size(); ++row)
    if (categories[row].get() == category) {
      // Set only when it differs, so a click within the same group leaves the box untouched.
      if (m_groupBox.GetCurSel() != std::int64_t(row)) m_groupBox.SetCurSel(std::int64_t(row));
      return;
    }
}

void cFilterListPanel::OnTreeSelection(Window::cTreeItem* treeItem) {
  if (cFilterItem* item = AsFilterItem(treeItem)) {
    // A click can also take the selection away from an item; that must not choose its filter.
    if (!item->IsSelected()) return;
    FollowCategory(m_tree->GetParentItem(item));
    const std::int32_t index = item->data & 0xFFFF;
    // A click on the current filter only renews the preview. Its page stays open, and the values
    // kept for Cancel are not replaced by the edited ones.
    if (index == GetCurrentIndex()) {
      RefreshPreview();
      return;
    }
    if (FilterListHooks().activeSceneView && FilterListHooks().activeSceneView()) SelectFilter(index);
    return;
  }
  if (!treeItem) return;
  // A category: no filter is current; its preview goes.
  if (treeItem->IsSelected()) FollowCategory(treeItem);
  DeselectFilter();
}

void cFilterListPanel::JumpToGroup() {
  const std::int64_t chosen = m_groupBox.GetHandle() ? m_groupBox.GetCurSel() : -1;
  auto& categories = m_tree->GetRoot()->children;
  if (chosen < 0 || chosen >= std::int64_t(categories.size())) return;
  Window::cTreeItem* category = categories[std::size_t(chosen)].get();
  if (!category->IsExpanded()) {
    m_tree->ExpandItem(category, true);
    // The children need their rows before EnsureVisible can scroll to them.
    m_tree->RecalcLayout();
  }
  // The category's row at the top: make the last row visible, then the category.
  if (!category->children.empty()) m_tree->EnsureVisible(category->children.back().get());
  m_tree->EnsureVisible(category);
}

void cFilterListPanel::OnOK() { m_preview.OnOK(); }

// Restores the kept values only if they belong to the filter still current, so one filter's values
// never reach another. Assign writes into the table's own object, which keeps pointers to it
// valid. The copy is then dropped, and a second Cancel restores nothing.
void cFilterListPanel::OnCancel() {
  cFilterTable* table = GetFilterTable();
  const std::int32_t index = GetCurrentIndex();
  if (m_kept && index == m_keptIndex && table && index >= 0 && index < std::int32_t(table->size()))
    if (Morlaven::cFilter* filter = (*table)[std::size_t(index)].filter.get()) filter->Assign(*m_kept);
  m_kept.reset();
  m_keptIndex = -1;
  DeselectFilter();
}

bool cFilterListPanel::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // This and the next command are the ones PostPreviewCommand posts, so the preview's reports are
  // handled here, in the window's own message loop.
  if (id == std::uint32_t(kPreviewCancelledCommand)) {
    m_preview.OnPreviewCancelled();
    return true;
  }
  if (id == std::uint32_t(kPreviewDoneCommand)) {
    m_preview.OnPreviewDone();
    return true;
  }
  if (id == std::uint32_t(kSplitId) && code == 0) {
    // A drag stops where both panes keep their room; that point is the one kept.
    const cPoint clamped = ClampFilterSplit(m_split.split, m_split.area.Height64(), m_split.thickness);
    if (!(clamped == m_split.split)) {
      m_split.split = clamped;
      m_split.RecalcLayout();
    }
    m_wantedSplit = m_split.split;
    if (FilterListHooks().storeSplitPoint) FilterListHooks().storeSplitPoint(m_split.split);
    return true;
  }
  // Code 0 is accepted beside CBN_SELCHANGE. The command then still goes on to the base class.
  if (id == std::uint32_t(kGroupBoxId) && (code == 0 || code == CBN_SELCHANGE)) JumpToGroup();
  return Window::cDialog::OnCommand(id, code, sender);
}

bool cFilterListPanel::OnUpdateControl(Window::cControlModifier* modifier) {
  if (modifier && (modifier->id == IDOK || modifier->id == IDCANCEL)) {
    // OK and Cancel are enabled only while a filter is current.
    modifier->Enable(GetCurrentIndex() != kNoFilterIndex);
    return true;
  }
  return Window::cDialog::OnUpdateControl(modifier);
}

bool cFilterListPanel::OnNotify(tagNMHDR* header, Window::LResult* result) {
  if (!header || header->idFrom != UINT_PTR(kTreeId)) return Window::cDialog::OnNotify(header, result);
  // The id test above makes this cast valid: notifications under the tree's id carry a cNotify
  // that begins with the NMHDR.
  auto* notify = reinterpret_cast<Window::cTreeWindow::cNotify*>(header);
  switch (header->code) {
    case Window::cTreeWindow::kNotifyImage:
      ComputeIcon(notify->item);
      // Clearing the bit tells the tree its request has been answered.
      notify->request &= ~Window::cTreeWindow::kRequestImage;
      return true;
    case Window::cTreeWindow::kNotifyDoubleClick:
      // A double click applies the filter; on a category it does nothing here.
      if (AsFilterItem(notify->item)) OnOK();
      return true;
    case Window::cTreeWindow::kNotifySelection:
    case Window::cTreeWindow::kNotifyExpand:
      InvalidateRect(m_handle, nullptr, FALSE);
      return true;
    case Window::cTreeWindow::kNotifyClick:
      OnTreeSelection(notify->item);
      return true;
    default:
      return Window::cDialog::OnNotify(header, result);
  }
}

void cFilterListPanel::OnDestroy() {
  // Cancelled, waited for and joined: a worker is never cut off inside a run.
  m_preview.Worker().Shutdown();
  // The dialog object outlives this window, so its page is taken down and m_dialog cleared before
  // the base class finishes.
  DropDialog();
  Window::cDialog::OnDestroy();
}

void cFilterListPanel::OnSize(std::uint32_t type, int width, int height) {
  const cRect client{0, 0, width, height};
  // With a lower pane the split window arranges both parts; without one the package fills the
  // panel. Before OnInitDialog has made either, nothing happens.
  if (m_attr && m_split.GetHandle()) {
    m_split.area = client;
    // The stored point may come from a taller window; the panes keep their room here,
    // and the point comes back when the panel grows again.
    m_split.split = ClampFilterSplit(m_wantedSplit, client.Height64(), m_split.thickness);
    m_split.RecalcLayout();
  } else if (m_package.GetHandle()) {
    m_package.MoveTo(client);
  }
}

// --- cFilterPreviewOwner, cFilterPreviewSite ---

void cFilterListPanel::PostPreviewCommand(std::int32_t command) {
  // Posting returns at once and works from any thread, so the sender never waits for the panel.
  // The command sits in the low word and the code is 0; without a window it is dropped.
  if (m_handle) PostMessageW(m_handle, WM_COMMAND, WPARAM(command), 0);
}

// Blocks in a modal loop until the dialog ends. Only 1 is passed on as it is; any other result, a
// failed dialog included, becomes 2.
std::int32_t cFilterListPanel::RunWaitingDialog(const std::u16string& name, std::int32_t range) {
  m_waiting = std::make_unique<cMvFilterProgressDialog>(m_preview);
  m_waiting->message = name;
  m_waiting->minimum = 0;
  m_waiting->maximum = range;
  Window::cWindow* owner = FilterListHooks().mainWindow ? FilterListHooks().mainWindow() : this;
  const Window::LResult ended = m_waiting->DoModal(IDD_PROGRESS, owner);
  // Cleared after the loop has ended, however it ended, so the progress no longer counts the
  // dialog as open.
  StoredFilterProgress().SetWaitingOpen(false);
  return ended == 1 ? 1 : 2;
}

void cFilterListPanel::EndWaitingDialog(std::int32_t result) {
  if (m_waiting && m_waiting->GetHandle()) EndDialog(m_waiting->GetHandle(), result);
}

// The dialog object stays in m_waiting after it closes, so its window handle tells whether it is
// open.
bool cFilterListPanel::WaitingDialogOpen() { return m_waiting && m_waiting->GetHandle(); }

void cFilterListPanel::AfterApply() {
  // What was applied is what a later Cancel goes back to.
  cFilterTable* table = GetFilterTable();
  const std::int32_t index = GetCurrentIndex();
  if (table && index >= 0 && index < std::int32_t(table->size()) && (*table)[std::size_t(index)].filter) {
    // A fresh clone replaces the one made when the filter was chosen, so edits after this apply
    // are what Cancel takes back.
    m_kept = (*table)[std::size_t(index)].filter->Clone();
    m_keptIndex = index;
  }
  if (m_attr) m_attr->RecalcLayout();
}

void cFilterListPanel::AfterPreviewShown() {
  // The view repaints before the page is told, so the page hears of a preview once the repaint has
  // been requested.
  if (FilterListHooks().updateActiveView) FilterListHooks().updateActiveView();
  NotifyDialogPreviewShown();
}

bool cFilterListPanel::ViewRect(cRect& rect) {
  // Without a hook the answer is false and the rectangle is left as it was.
  return FilterListHooks().viewRect && FilterListHooks().viewRect(rect);
}
