/*
 * Puts the toolkit's tree window behind the index-based interface, so callers never include the
 * tree's own header. The options form a flat list: each is a direct child of the tree's root, and
 * an index is a position among those children, looked up afresh in each call. An index past the
 * end is ignored by the setters and reads as unchecked and unselected.
 */
#include <windows.h>

#include "panels/brush/ex_list_tree.h"

#include "toolkit/controls/tree_window.h"

namespace {

class cTree : public cExListTree {
 public:
  bool Create(Window::cWindow* parent, std::int32_t id, const cRect& rect) override {
    // The window class has to be registered before a window of it can be created.
    Window::cTreeWindow::RegisterClass();
    return m_tree.Create(WS_EX_STATICEDGE, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x211, rect,
                         parent ? parent->GetHandle() : nullptr, std::uintptr_t(id), nullptr);
  }
  Window::cWindow& GetWindow() override { return m_tree; }
  // The tree's own 16 x 16 image size: its check boxes are 3/4 of it (0 hid them).
  void SetRowHeight(std::int32_t height) override { m_tree.SetRowMetrics({16, 16}, height); }
  void Clear() override { m_tree.DeleteChildren(m_tree.GetRoot()); }
  void Add(const char16_t* text) override { m_tree.AddItem(text, -1, nullptr); }
  void SetText(std::size_t i, const char16_t* text) override {
    if (Window::cTreeItem* item = Item(i)) item->SetText(text);
  }
  std::size_t Count() override { return m_tree.GetRoot()->children.size(); }
  // Only the checked bit changes and the other state bits are kept; nothing is redrawn here, so
  // call Repaint afterwards.
  void SetChecked(std::size_t i, bool on) override {
    if (Window::cTreeItem* item = Item(i))
      item->state = std::uint8_t(on ? (item->state | Window::kItemChecked) : (item->state & ~Window::kItemChecked));
  }
  bool IsChecked(std::size_t i) override {
    Window::cTreeItem* item = Item(i);
    return item && (item->state & Window::kItemChecked) != 0;
  }
  bool IsSelected(std::size_t i) override {
    Window::cTreeItem* item = Item(i);
    return item && item->IsSelected();
  }
  void Select(std::size_t i) override {
    if (Window::cTreeItem* item = Item(i)) m_tree.SelectItem(item, false, false);
  }
  std::int32_t NotifiedItem(tagNMHDR* header) override {
    auto* n = reinterpret_cast<Window::cTreeWindow::cNotify*>(header);
    // Matches by item address: the third child gives 2, and an item that is not a direct child of
    // the root gives -1.
    for (std::size_t i = 0; i < Count(); ++i)
      if (Item(i) == n->item) return std::int32_t(i);
    return -1;
  }
  void Repaint() override {
    if (!m_tree.GetHandle()) return;
    m_tree.RecalcContentSize();
    InvalidateRect(m_tree.GetHandle(), nullptr, FALSE);
  }

 private:
  // The tree owns the item, so the pointer is good only until the item is deleted, for instance by
  // Clear.
  Window::cTreeItem* Item(std::size_t i) {
    auto& children = m_tree.GetRoot()->children;
    return i < children.size() ? children[i].get() : nullptr;
  }
  Window::cTreeWindow m_tree;
};

}  // namespace

std::unique_ptr<cExListTree> cExListTree::Make() { return std::make_unique<cTree>(); }
