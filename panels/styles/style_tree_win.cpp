/*
 * Wraps the toolkit's tree window as a flat list of checkable rows, which are the children of the
 * tree's root. A refill is Clear, then AddRow for each row, then Finish, which measures and
 * repaints once for the whole batch. Decode turns the tree's item pointers into row indexes, so
 * callers never handle tree items.
 */
#include "panels/styles/style_tree.h"

#include "toolkit/controls/tree_window.h"

cStyleTree::cStyleTree() : m_tree(std::make_unique<Window::cTreeWindow>()) {}
cStyleTree::~cStyleTree() {
  if (m_tree && m_tree->GetHandle()) DestroyWindow(m_tree->GetHandle());
}

bool cStyleTree::Create(Window::cWindow* parent, std::int32_t id) {
  // The window class has to be registered before a window of it can be created.
  Window::cTreeWindow::RegisterClass();
  return m_tree->Create(WS_EX_STATICEDGE, u"",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | Window::kTreeCheckBoxes | Window::kTreeDragItems |
                            Window::kTreeFullRowSelect,
                        {0, 0, 10, 10}, parent->GetHandle(), std::uintptr_t(id), nullptr);
}

Window::cWindow* cStyleTree::GetWindow() { return m_tree.get(); }

void cStyleTree::SetRowMetrics(std::int32_t imageSide, std::int32_t rowHeight) {
  if (m_tree->GetHandle()) m_tree->SetRowMetrics({imageSide, imageSide}, rowHeight);
}

void cStyleTree::Clear() {
  if (m_tree->GetHandle()) m_tree->DeleteChildren(m_tree->GetRoot());
}

void cStyleTree::AddRow(const char16_t* text, bool checked, bool selected, bool focus) {
  if (!m_tree->GetHandle()) return;
  Window::cTreeItem* row = m_tree->AddItem(text, -1, nullptr);
  if (!row) return;
  // The state bits are set directly on the item, so nothing is redrawn until Finish.
  if (checked) row->state |= Window::kItemChecked;
  if (selected) row->state |= Window::kItemSelected;
  if (focus) m_tree->SetFocusItem(row);
}

void cStyleTree::Finish() {
  if (!m_tree->GetHandle()) return;
  m_tree->RecalcContentSize();
  InvalidateRect(m_tree->GetHandle(), nullptr, FALSE);
}

std::size_t cStyleTree::RowCount() const { return m_tree->GetRoot()->children.size(); }

std::vector<bool> cStyleTree::SelectedRows() const {
  std::vector<bool> out;
  for (const auto& row : m_tree->GetRoot()->children) out.push_back(row->IsSelected());
  return out;
}

cStyleTree::cNotice cStyleTree::Decode(const tagNMHDR* header) const {
  cNotice n;
  if (!header) return n;
  n.code = header->code;
  const auto& rows = m_tree->GetRoot()->children;
  auto rowOf = [&](const Window::cTreeItem* item) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].get() == item) return i;
    return kNone;
  };
  // The code decides which larger structure the header begins, so it must be tested before either
  // cast.
  if (n.code == Window::cTreeWindow::kNotifyDrop) {
    const auto* drop = reinterpret_cast<const Window::cTreeWindow::cDropNotify*>(header);
    for (Window::cTreeItem* item : drop->items)
      if (const std::size_t r = rowOf(item); r != kNone) n.dropped.push_back(r);
    n.target = drop->target ? rowOf(drop->target) : kNone;
    // Position 1 means after the target row, while n.target means before a row, hence the step.
    // With four rows, after row 1 becomes 2; after row 3 becomes 4, which the next line turns into
    // kNone, the end.
    if (n.target != kNone && drop->position == 1) ++n.target;
    if (n.target >= rows.size()) n.target = kNone;
    return n;
  }
  const auto* notify = reinterpret_cast<const Window::cTreeWindow::cNotify*>(header);
  n.row = rowOf(notify->item);
  if (notify->item) {
    n.checked = (notify->item->state & Window::kItemChecked) != 0;
    n.selected = notify->item->IsSelected();
  }
  return n;
}

void cStyleTree::RowPoint(std::size_t row, bool checkBox, std::int32_t& x, std::int32_t& y) {
  // Stays (-1, -1) when the row does not exist.
  x = y = -1;
  const auto& rows = m_tree->GetRoot()->children;
  if (row >= rows.size()) return;
  const Window::cTreeItemLayout layout = m_tree->GetItemLayout(rows[row].get());
  const cRect r = checkBox ? layout.checkBox : layout.text;
  // The layout is in content coordinates; the centre of the box is converted to client
  // coordinates, which allows for scrolling.
  const cPoint p = m_tree->ClientFromContent({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  x = p.x;
  y = p.y;
}
