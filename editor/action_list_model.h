#pragma once
// The history panel's content without its window: the list it shows for a
// history (the oldest state, one item per undo entry, "[Redo]" items for the
// redo entries), which item is current, and the jump an activated item makes.
// The panel window derives from it, shows the items in its list box and is
// registered as the process's history panel (Pattern::SetActionListView).
#include <cstddef>
#include <vector>

#include "foundation/action.h"
#include "foundation/wide_string.h"

class cActionListModel : public Pattern::cActionListView {
 public:
  static constexpr std::ptrdiff_t kNone = -1;

  struct cItem {
    Container::cWideString text;
    const Pattern::cAction* action = nullptr;  // null for the oldest state
  };

  void SetManager(Pattern::cActionManager* manager) override;
  Pattern::cActionManager* GetManager() const override { return m_manager; }
  // Rebuilds the items from the history shown; nothing while the panel has no
  // list window.
  void Refill() override;

  // Jumps to the state right after the item's entry (the oldest state for the
  // first item), refreshes the document, marks it modified when an entry was
  // undone or redone, refills, and gives the focus to the main window.
  void OnItemActivated(std::size_t index);

  const std::vector<cItem>& GetItems() const { return m_items; }
  // The item made current and anchor; kNone when none.
  std::ptrdiff_t GetCurrentItem() const { return m_current; }
  // The item scrolled into view; kNone when none.
  std::ptrdiff_t GetVisibleItem() const { return m_visible; }

 protected:
  // True while the list window exists.
  virtual bool HasList() const { return true; }
  // The window shows the rebuilt items, keeps its scroll position and brings
  // the visible item into view.
  virtual void OnRefilled() {}

 private:
  cMvActionManager* m_manager = nullptr;
  std::vector<cItem> m_items;
  std::ptrdiff_t m_current = kNone;
  std::ptrdiff_t m_visible = kNone;
};
