#pragma once
// The paths of the most recently opened documents and pictures, newest first, kept in
// a text data file (a root "RecentFileList" holding one unnamed string per path).
#include <cstdint>
#include <list>

#include "foundation/wide_string.h"

class cRecentFileList {
public:
  static constexpr std::uint64_t kDefaultMaxCount = 16;

  explicit cRecentFileList(std::uint64_t maxCount = kDefaultMaxCount) { SetMaxCount(maxCount); }

  // Makes the path the newest entry: equal entries (compared with case) are removed and
  // the oldest entries dropped so that at most the maximum count remain.
  void Add(const char16_t* path);
  // Removes the newest entry equal to the path with ASCII case folded; false when none.
  bool Remove(const char16_t* path);
  void Clear() { m_entries.clear(); }

  // Replaces the entries by the non-empty strings stored in the file, all of them but
  // those longer than the reader keeps (AS::cLexer::kMaxTokenLength), which are left
  // out while the others stay. A missing file gives an empty list; a damaged one the
  // entries read before the damage, and the file is moved aside to "<file>.bak"
  // (replacing an older copy) so that a later save cannot overwrite what it still
  // holds. False when the file could not be read or was damaged.
  bool Load(const char16_t* filePath);
  // Writes at most the maximum count of entries, newest first. False when the file could
  // not be written (the previous file then stays as it was).
  bool Save(const char16_t* filePath) const;

  // At least 1: a smaller value is taken as 1.
  void SetMaxCount(std::uint64_t maxCount) { m_maxCount = maxCount < 1 ? 1 : maxCount; }
  std::uint64_t GetMaxCount() const { return m_maxCount; }
  // Drops the oldest entries beyond the maximum count.
  void TrimToMaxCount() {
    while (m_entries.size() > m_maxCount) m_entries.pop_back();
  }
  std::size_t GetCount() const { return m_entries.size(); }
  const std::list<Container::cWideString>& GetEntries() const { return m_entries; }

private:
  std::list<Container::cWideString> m_entries;
  std::uint64_t m_maxCount = kDefaultMaxCount;
};
