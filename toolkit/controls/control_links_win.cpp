/*
 * Supplies the functions through which the option dialog drives a tree window as its page list,
 * and gives list boxes their column header. The dialog sees windows and items as plain pointers,
 * which these functions cast back to tree types. InstallControlLinks registers the tree's class
 * and hands over the hooks and the header factory.
 */
#include <windows.h>

#include "toolkit/controls/control_links.h"

#include "toolkit/controls/column_header.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tree_window.h"

namespace Window {

namespace {

// A root item of the page tree; the dialog owns the page, the item only points at it.
class cOptionPageItem : public cTreeItem {
 public:
  cOptionPanel* page = nullptr;
};

// Gives null for a window that is not a tree; the callers test for that.
cTreeWindow* TreeOf(cWindow* window) { return dynamic_cast<cTreeWindow*>(window); }
// Relies on cTreeItem being the sole base of cOptionPageItem: the pointer was stored as the
// derived type.
cTreeItem* ItemOf(void* item) { return static_cast<cTreeItem*>(item); }

void* AddPageItem(cWindow* window, const char16_t* text, cOptionPanel* page) {
  cTreeWindow* tree = TreeOf(window);
  if (tree == nullptr) return nullptr;
  auto* item = new cOptionPageItem;
  item->SetText(text);
  item->page = page;
  tree->AppendItem(item, nullptr);
  // A new row changes the content size.
  tree->RecalcContentSize();
  return item;
}

void SetPageItemText(cWindow* window, void* item, const char16_t* text) {
  ItemOf(item)->SetText(text);
  if (cTreeWindow* tree = TreeOf(window)) {
    tree->RecalcContentSize();
    tree->Redraw(false);
  }
}

void SelectPageItem(cWindow* window, void* item) {
  cTreeWindow* tree = TreeOf(window);
  if (tree == nullptr) return;
  tree->SetSelectedItem(ItemOf(item));
  tree->SetFocusItem(ItemOf(item));
  tree->EnsureVisible(ItemOf(item));
  tree->Redraw(false);
}

bool IsPageItemSelected(cWindow*, void* item) { return ItemOf(item)->IsSelected(); }

cOptionPanel* PageOfItem(cWindow*, void* item) {
  auto* page = dynamic_cast<cOptionPageItem*>(ItemOf(item));
  // Null for a tree item that carries no page.
  return page ? page->page : nullptr;
}

void* NotifiedPageItem(cWindow*, const tagNMHDR* header) {
  return reinterpret_cast<const cTreeWindow::cNotify*>(header)->item;
}

void SetPageTreeMetrics(cWindow* window, std::int32_t imageSide, std::int32_t rowHeight) {
  if (cTreeWindow* tree = TreeOf(window)) tree->SetRowMetrics(cPoint{imageSide, imageSide}, rowHeight);
}

// Filled by position, so the order has to match the members of cOptionTreeHooks.
const cOptionTreeHooks kTreeWindowHooks{AddPageItem,      SetPageItemText,  SelectPageItem,    IsPageItemSelected,
                                        PageOfItem,       NotifiedPageItem, SetPageTreeMetrics};

cListHeader* MakeListHeader() { return new cColumnHeader; }

}  // namespace

const cOptionTreeHooks& GetTreeWindowOptionHooks() { return kTreeWindowHooks; }

void InstallControlLinks() {
  AddClassRegistration(u"MvTree", cTreeWindow::RegisterClass);
  // Passes an address, which stays valid because the table has static lifetime.
  SetOptionTreeHooks(&kTreeWindowHooks);
  SetListHeaderFactory(MakeListHeader);
}

}  // namespace Window
