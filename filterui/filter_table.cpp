/*
 * Joins filters, menu ids and dialogs into one table addressed by factory index. Makers are kept
 * apart from the table and read only while it is built, so one registered later has no effect
 * until the next build. Dialogs are made in a second pass, when the filters and ids of the whole
 * table are in place.
 */
#include "filterui/filter_table.h"

#include <array>

#include "filters/core/catalogue.h"

cFilterEntry::cFilterEntry() = default;
cFilterEntry::cFilterEntry(cFilterEntry&&) noexcept = default;
cFilterEntry& cFilterEntry::operator=(cFilterEntry&&) noexcept = default;
cFilterEntry::~cFilterEntry() { dialog.reset(); }

namespace {

std::array<FilterDialogMaker, kFilterTableSize>& Makers() {
  static std::array<FilterDialogMaker, kFilterTableSize> makers;
  return makers;
}

cFilterTable* g_table = nullptr;

}  // namespace

void RegisterFilterDialogMaker(std::int32_t index, FilterDialogMaker maker) {
  if (index < 0 || index >= kFilterTableSize) return;
  Makers()[std::size_t(index)] = std::move(maker);
}

bool HasFilterDialogMaker(std::int32_t index) {
  return index >= 0 && index < kFilterTableSize && bool(Makers()[std::size_t(index)]);
}

void ClearFilterDialogMakers() {
  for (auto& maker : Makers()) maker = nullptr;
}

std::unique_ptr<Morlaven::cFilter> CreateFilterByIndex(std::uint32_t index) {
  if (index >= std::uint32_t(kFilterTableSize)) return nullptr;
  return Morlaven::CreateFilter(std::int32_t(index));
}

bool BuildFilterTable(cFilterTable& table) {
  // Destroys the old entries, so pointers to their filters or dialogs dangle after a rebuild.
  table.clear();
  table.resize(kFilterTableSize);
  for (std::int32_t i = 0; i < kFilterTableSize; ++i) {
    cFilterEntry& entry = table[std::size_t(i)];
    entry.filter = CreateFilterByIndex(std::uint32_t(i));
    // The first row of the groups, in menu order, that carries the index.
    bool found = false;
    for (const Morlaven::cFilterMenuGroup& group : Morlaven::FilterMenuGroups()) {
      for (const std::int32_t row : group.rows)
        if (row == i) {
          found = true;
          break;
        }
      if (found) break;
    }
    if (found)
      if (const Morlaven::cFilterInfo* info = Morlaven::FindFilterByIndex(i)) {
        entry.commandId = std::int32_t(info->command);
        entry.textId = std::int32_t(info->textId);
      }
  }
  for (std::int32_t i = 0; i < kFilterTableSize; ++i)
    if (const FilterDialogMaker& maker = Makers()[std::size_t(i)]) table[std::size_t(i)].dialog = maker();
  return true;
}

std::int32_t FindFilterRecord(const cFilterTable& table, std::int32_t commandId) {
  // Entries found in no menu group keep command 0; without this test a search for 0 would match
  // the first of them.
  if (commandId <= 0) return -1;
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].commandId == commandId) return std::int32_t(i);
  return -1;
}

bool CanSaveFilterSettings(std::int32_t index) {
  const std::int32_t stored = Morlaven::StoredNumberFromFactoryIndex(index);
  return (stored >= 0 && stored <= 15) || (stored >= 79 && stored <= 87);
}

std::u16string CleanFilterName(const std::u16string& text) {
  std::u16string name;
  bool inParentheses = false;
  for (const char16_t c : text) {
    // Tested before the parentheses, so a bar ends the name even inside them; an unclosed "("
    // drops the rest. "&Blur (soft)...|x" collects "Blur ..." and returns "Blur " with its space.
    if (c == u'|') break;
    if (inParentheses) {
      if (c == u')') inParentheses = false;
      continue;
    }
    if (c == u'(') {
      inParentheses = true;
      continue;
    }
    if (c == u'&') continue;
    name.push_back(c);
  }
  if (name.size() > 255) name.resize(255);
  // Runs after the cut to 255, so it sees the shortened end; a name of just three dots becomes
  // empty.
  if (name.size() > 2 && name.compare(name.size() - 3, 3, u"...") == 0) name.resize(name.size() - 3);
  return name;
}

void SetFilterTable(cFilterTable* table) { g_table = table; }
cFilterTable* GetFilterTable() { return g_table; }
