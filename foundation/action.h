#pragma once
// Undoable changes and the undo/redo histories that hold them.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

#include "foundation/wide_string.h"

namespace Pattern {

class cDocument;

// Memory blocks that several holders share (pixel buffers shared by a backup
// and the document, or by several backups). Each block is counted once, and
// only when every one of its holders was added: a block that something outside
// the tally also holds would stay in memory without them.
class cSharedTally {
 public:
  // One holder of the block key; bytes and holders as the block tells them.
  void Add(const void* key, std::uint64_t bytes, std::uint64_t holders);
  std::uint64_t Bytes() const;

 private:
  struct cEntry {
    std::uint64_t bytes = 0, holders = 0, seen = 0;
  };
  std::unordered_map<const void*, cEntry> m_entries;
};

// One undoable change. Do, Undo and Redo return update-hint flags that tell the
// document which parts of its views to refresh.
class cAction {
 public:
  cAction() = default;
  virtual ~cAction() = default;
  cAction(const cAction&) = delete;
  cAction& operator=(const cAction&) = delete;

  virtual std::uint32_t Do() = 0;
  virtual std::uint32_t Undo() = 0;
  virtual std::uint32_t Redo() = 0;
  // Bytes the action holds; derived actions add the memory of their backups,
  // except blocks shared with other holders, which they add to the tally.
  virtual std::uint64_t GetSize() const;
  virtual void TallyShared(cSharedTally&) const {}

  const Container::cWideString& GetName() const { return m_name; }
  void SetName(const char16_t* name) { m_name.Assign(name); }

 private:
  Container::cWideString m_name;
};

// A document's undo and redo histories, bounded by a count and a byte limit.
// Owns every action in both histories.
class cActionManager {
 public:
  static constexpr std::uint64_t kDefaultCountLimit = 16;
  static constexpr std::uint64_t kDefaultByteLimit = 0x4000000;

  cActionManager() = default;
  virtual ~cActionManager();
  cActionManager(const cActionManager&) = delete;
  cActionManager& operator=(const cActionManager&) = delete;

  // Deletes every undo action, oldest first, then every redo action; the base
  // label stays.
  void ClearUndo();
  void ClearRedo();
  // The undo actions' sizes, plus each shared block that only undo actions hold.
  std::uint64_t GetUndoSize() const;
  // Stores the limits and deletes actions at once until both histories
  // together are within the count limit: the oldest undo actions first, then
  // redo actions from the far end, so what is left can still be redone in
  // order. The base label is not changed. The byte limit waits for Trim.
  void SetLimits(std::uint64_t countLimit, std::uint64_t byteLimit);
  // Makes room before a new action is pushed: drops the oldest action once
  // when the count limit is exceeded, then drops old actions while the byte
  // limit is. Each dropped name becomes the base label. Returns the undo size.
  std::uint64_t Trim();
  // Undoes the newest action and moves it to the redo history; 0 when empty.
  std::uint32_t Undo();
  // Redoes the next action and moves it back to the undo history; 0 when
  // empty. Does not trim.
  std::uint32_t Redo();

  // The name of the state the undo history starts from.
  const Container::cWideString& GetBaseLabel() const { return m_baseLabel; }
  void SetBaseLabel(const char16_t* label) {
    m_baseLabel.Assign(label);
    m_baseDropped = false;
  }
  // Whether the base label names a dropped entry: the state it names is the oldest kept,
  // not the one the document started from. Cleared by SetBaseLabel and ClearUndo.
  bool IsBaseDropped() const { return m_baseDropped; }
  // How many entries Trim has dropped for the byte limit so far (it only grows).
  std::uint64_t GetDroppedForBytes() const { return m_droppedForBytes; }
  std::uint64_t GetCountLimit() const { return m_countLimit; }
  std::uint64_t GetByteLimit() const { return m_byteLimit; }

  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  std::size_t GetUndoCount() const { return m_undo.size(); }
  std::size_t GetRedoCount() const { return m_redo.size(); }
  // 0 is the oldest undo action.
  const cAction& GetUndoAction(std::size_t i) const { return *m_undo[i]; }
  // 0 is the action Redo runs next.
  const cAction& GetRedoAction(std::size_t i) const { return *m_redo[i]; }
  cAction* GetNewestUndo() const { return m_undo.empty() ? nullptr : m_undo.back().get(); }
  cAction* GetNextRedo() const { return m_redo.empty() ? nullptr : m_redo.front().get(); }

 protected:
  void PushUndo(std::unique_ptr<cAction> action) { m_undo.push_back(std::move(action)); }

 private:
  void DropOldestUndo();

  Container::cWideString m_baseLabel;
  std::deque<std::unique_ptr<cAction>> m_undo;  // oldest at the front
  std::deque<std::unique_ptr<cAction>> m_redo;  // next to redo at the front
  std::uint64_t m_countLimit = kDefaultCountLimit;
  std::uint64_t m_byteLimit = kDefaultByteLimit;
  std::uint64_t m_droppedForBytes = 0;
  bool m_baseDropped = false;
};

// The history panel as the histories see it: it shows the history of one
// manager and rebuilds its list on request. The panel belongs to the main
// frame; it is registered here so the foundation does not depend on it.
class cActionListView {
 public:
  virtual ~cActionListView() = default;
  virtual void SetManager(cActionManager* manager) = 0;
  virtual cActionManager* GetManager() const = 0;
  virtual void Refill() = 0;
};

// The process-wide history panel; null while there is none. Main thread only.
void SetActionListView(cActionListView* view);
cActionListView* GetActionListView();

}  // namespace Pattern

// A document's history: records each change and shows it in the panel.
class cMvActionManager : public Pattern::cActionManager {
 public:
  explicit cMvActionManager(Pattern::cDocument* document = nullptr) : m_document(document) {}
  ~cMvActionManager() override;

  Pattern::cDocument* GetDocument() const { return m_document; }

  // Names the action, performs it, makes room, records it and discards what
  // could have been redone; then points the history panel at this manager and
  // refills it. Returns the flags of the action's Do; 0 for a null action.
  std::uint32_t Add(std::unique_ptr<Pattern::cAction> action, const char16_t* name);
  // Add for a change already made: names it, makes room, records it, discards
  // the redo history and refills the panel; Do is not run.
  void Record(std::unique_ptr<Pattern::cAction> action, const char16_t* name);
  // The newest undo action; null when there is none.
  Pattern::cAction* PeekUndo() const;
  // Undoes until target is the newest undo action (everything for null).
  // Returns the OR of the undone actions' flags.
  std::uint32_t UndoTo(const Pattern::cAction* target);
  // Redoes up to and including target. Returns the OR of the redone flags;
  // when target is not in the redo history, redoes everything and returns 0.
  std::uint32_t RedoTo(const Pattern::cAction* target);

 private:
  void RefillPanel();

  Pattern::cDocument* m_document;
};
