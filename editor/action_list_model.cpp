/*
 * Builds the rows of the history list and turns an activated row into an undo or redo jump. The
 * rows run from the oldest state through the undo entries to the redo entries. They point at
 * actions owned elsewhere, so they hold only until the history changes; a jump therefore ends with
 * a refill.
 */
#include "editor/action_list_model.h"

#include "editor/doc.h"
#include "editor/doc_host.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

void cActionListModel::SetManager(Pattern::cActionManager* manager) {
  // Only document histories are shown; they are the ones that can jump.
  m_manager = dynamic_cast<cMvActionManager*>(manager);
}

void cActionListModel::Refill() {
  if (!HasList()) return;
  m_items.clear();
  m_current = kNone;
  m_visible = kNone;
  if (m_manager) {
    m_items.push_back({});
    // Once entries were dropped the first row is no longer where the document started.
    if (m_manager->IsBaseDropped())
      m_items.back().text.Format(GetUIText(IDS_ACTION_OLDEST_KEPT), m_manager->GetBaseLabel().c_str());
    else
      m_items.back().text.AssignCopy(m_manager->GetBaseLabel());
    const std::size_t undo = m_manager->GetUndoCount();
    const std::size_t redo = m_manager->GetRedoCount();
    for (std::size_t i = 0; i < undo; ++i) {
      const Pattern::cAction& action = m_manager->GetUndoAction(i);
      m_items.push_back({});
      m_items.back().text.AssignCopy(action.GetName());
      m_items.back().action = &action;
    }
    const char16_t* redoPrefix = GetUIText(IDS_ACTION_REDO);
    for (std::size_t i = 0; i < redo; ++i) {
      const Pattern::cAction& action = m_manager->GetRedoAction(i);
      m_items.push_back({});
      m_items.back().text.Assign(redoPrefix);
      m_items.back().text.Append(action.GetName().c_str());
      m_items.back().action = &action;
    }
    // Without undo entries the oldest state is current; with them the first
    // redo entry, or none.
    if (undo == 0) {
      m_current = m_visible = 0;
    } else if (redo > 0) {
      // With 3 undo and 2 redo entries the rows are 0 to 5, and the first redo entry is row 4.
      m_current = m_visible = static_cast<std::ptrdiff_t>(1 + undo);
    } else {
      // Nothing is left to redo: the last undo row is scrolled into view, but no row is current.
      m_visible = static_cast<std::ptrdiff_t>(undo);
    }
  }
  OnRefilled();
}

void cActionListModel::OnItemActivated(std::size_t index) {
  if (index >= m_items.size() || !m_manager) return;
  cMvActionManager* manager = m_manager;
  // Only the address is used, to look for the entry in the history as it is now. A row whose entry
  // is gone leads to no jump and leaves the hints at 0. Null stands for row 0, the oldest state.
  const Pattern::cAction* target = m_items[index].action;
  const std::size_t undoBefore = manager->GetUndoCount();
  std::uint32_t hints = 0;
  auto inUndo = [&] {
    for (std::size_t i = 0; i < manager->GetUndoCount(); ++i)
      if (&manager->GetUndoAction(i) == target) return true;
    return false;
  };
  auto inRedo = [&] {
    for (std::size_t i = 0; i < manager->GetRedoCount(); ++i)
      if (&manager->GetRedoAction(i) == target) return true;
    return false;
  };
  if (!target)
    hints = manager->UndoTo(nullptr);
  else if (inUndo())
    hints = manager->UndoTo(target);
  else if (inRedo())
    hints = manager->RedoTo(target);
  auto* document = dynamic_cast<cMvDoc*>(manager->GetDocument());
  if (document) {
    if (hints) document->UpdateAllViews(nullptr, hints, nullptr);
    // A jump after Save must not leave a changed document looking saved.
    if (manager->GetUndoCount() != undoBefore) document->SetModified(true);
  }
  SetManager(manager);
  Refill();
  if (cMvDocHost* host = GetDocHost()) host->FocusMainWindow();
}
