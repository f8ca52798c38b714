/*
 * Keeps undo and redo as two queues that meet at the current state: undoing moves the newest undo
 * action to the front of the redo queue, redoing moves it back. New changes enter through the
 * derived manager, which trims the old history, pushes the action and drops the redo queue, then
 * has the registered panel rebuild its list. Memory shared between actions is counted through a
 * tally filled afresh for each size request.
 */
#include "foundation/action.h"

#include <utility>

namespace Pattern {

namespace {
cActionListView* g_actionListView = nullptr;
}  // namespace

void SetActionListView(cActionListView* view) { g_actionListView = view; }

cActionListView* GetActionListView() { return g_actionListView; }

std::uint64_t cAction::GetSize() const {
  return m_name.GetBlockBytes();
}

cActionManager::~cActionManager() { ClearUndo(); }

void cActionManager::ClearUndo() {
  while (!m_undo.empty()) m_undo.pop_front();
  m_baseDropped = false;
  ClearRedo();
}

void cActionManager::ClearRedo() {
  while (!m_redo.empty()) m_redo.pop_front();
}

void cSharedTally::Add(const void* key, std::uint64_t bytes, std::uint64_t holders) {
  cEntry& entry = m_entries[key];
  entry.bytes = bytes;
  entry.holders = holders;
  ++entry.seen;
}

std::uint64_t cSharedTally::Bytes() const {
  std::uint64_t total = 0;
  // A 100-byte block with three holders adds nothing while two of them were tallied, and 100 once
  // the third was.
  for (const auto& [key, entry] : m_entries)
    if (entry.seen >= entry.holders) total += entry.bytes;
  return total;
}

std::uint64_t cActionManager::GetUndoSize() const {
  std::uint64_t size = 0;
  cSharedTally shared;
  for (const auto& action : m_undo) {
    size += action->GetSize();
    action->TallyShared(shared);
  }
  return size + shared.Bytes();
}

void cActionManager::SetLimits(std::uint64_t countLimit, std::uint64_t byteLimit) {
  m_countLimit = countLimit;
  m_byteLimit = byteLimit;
  while (m_undo.size() + m_redo.size() > m_countLimit) {
    if (!m_undo.empty()) {
      m_undo.pop_front();
    } else {
      // The far end: the remaining redo actions still follow one another.
      m_redo.pop_back();
    }
  }
}

void cActionManager::DropOldestUndo() {
  m_baseLabel = m_undo.front()->GetName();
  m_baseDropped = true;
  m_undo.pop_front();
}

std::uint64_t cActionManager::Trim() {
  // Runs before the push, so the history may hold one more than the limit.
  if (m_undo.size() > m_countLimit) DropOldestUndo();
  std::uint64_t size = GetUndoSize();
  while (!m_undo.empty() && size > m_byteLimit) {
    DropOldestUndo();
    ++m_droppedForBytes;
    // Counted anew instead of subtracted, since dropping one holder can change whether a shared
    // block counts.
    size = GetUndoSize();
  }
  return size;
}

std::uint32_t cActionManager::Undo() {
  if (m_undo.empty()) return 0;
  m_redo.push_front(std::move(m_undo.back()));
  m_undo.pop_back();
  // The action has already changed queues here, so it is reached through the redo front.
  return m_redo.front()->Undo();
}

std::uint32_t cActionManager::Redo() {
  if (m_redo.empty()) return 0;
  m_undo.push_back(std::move(m_redo.front()));
  m_redo.pop_front();
  return m_undo.back()->Redo();
}

}  // namespace Pattern

// This body runs before the base destructor deletes the actions, so the panel lets go while they
// still exist.
cMvActionManager::~cMvActionManager() {
  // The panel must not keep showing a history that is about to go.
  Pattern::cActionListView* view = Pattern::GetActionListView();
  if (view && view->GetManager() == this) view->SetManager(nullptr);
}

std::uint32_t cMvActionManager::Add(std::unique_ptr<Pattern::cAction> action, const char16_t* name) {
  if (!action) return 0;
  action->SetName(name);
  const std::uint32_t flags = action->Do();
  // Trim does not see the new action, so its bytes first count against the limit at the next Trim.
  Trim();
  PushUndo(std::move(action));
  ClearRedo();
  RefillPanel();
  return flags;
}

void cMvActionManager::Record(std::unique_ptr<Pattern::cAction> action, const char16_t* name) {
  if (!action) return;
  action->SetName(name);
  Trim();
  PushUndo(std::move(action));
  ClearRedo();
  RefillPanel();
}

void cMvActionManager::RefillPanel() {
  if (Pattern::cActionListView* view = Pattern::GetActionListView()) {
    view->SetManager(this);
    view->Refill();
  }
}

Pattern::cAction* cMvActionManager::PeekUndo() const { return GetNewestUndo(); }

std::uint32_t cMvActionManager::UndoTo(const Pattern::cAction* target) {
  // With A, B and C done, a target of A undoes C and then B; A itself stays.
  std::uint32_t result = 0;
  while (CanUndo() && GetNewestUndo() != target) result |= Undo();
  return result;
}

std::uint32_t cMvActionManager::RedoTo(const Pattern::cAction* target) {
  std::uint32_t result = 0;
  while (CanRedo()) {
    // Compared before Redo, which takes the action off the redo front.
    const bool last = GetNextRedo() == target;
    result |= Redo();
    if (last) return result;
  }
  return 0;
}
