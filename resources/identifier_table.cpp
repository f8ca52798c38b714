/*
 * Finds table entries by binary search, names to identifiers and numbers to texts. Both searches
 * depend on the sorted order of the tables and answer null on a miss.
 */
#include "resources/identifier_table.h"

#include <algorithm>
#include <string_view>

const IdentifierName* FindIdentifier(const char16_t* name) {
  if (name == nullptr) return nullptr;
  const IdentifierName* first = kIdentifierNames;
  const IdentifierName* last = kIdentifierNames + kIdentifierNameCount;
  // char16_t is unsigned, so views compare unit by unit as unsigned 16-bit values.
  const std::u16string_view key(name);
  // Gives the first entry not below the key, which may be a different name or the end, hence both
  // tests after it.
  const IdentifierName* it = std::lower_bound(
      first, last, key, [](const IdentifierName& entry, std::u16string_view k) { return entry.name < k; });
  if (it != last && it->name == key) return it;
  return nullptr;
}

const char16_t* FindBuiltinText(const BuiltinText* table, size_t count, uint32_t id) {
  // With a count of 0 this equals `table`, and the answer is null.
  const BuiltinText* last = table + count;
  const BuiltinText* it = std::lower_bound(
      table, last, id, [](const BuiltinText& entry, uint32_t key) { return entry.id < key; });
  if (it != last && it->id == id) return it->text;
  return nullptr;
}
