#include "resources/identifier_table.h"

#include <algorithm>

namespace {

// Unit-by-unit comparison as unsigned 16-bit values; char16_t is unsigned.
int CompareNames(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (*a == 0) return 0;
  }
}

}  // namespace

const IdentifierName* FindIdentifier(const char16_t* name) {
  if (name == nullptr) return nullptr;
  const IdentifierName* first = kIdentifierNames;
  const IdentifierName* last = kIdentifierNames + kIdentifierNameCount;
  const IdentifierName* it = std::lower_bound(
      first, last, name,
      [](const IdentifierName& entry, const char16_t* key) { return CompareNames(entry.name, key) < 0; });
  if (it != last && CompareNames(it->name, name) == 0) return it;
  return nullptr;
}

const char16_t* FindBuiltinText(const BuiltinText* table, size_t count, uint32_t id) {
  const BuiltinText* last = table + count;
  const BuiltinText* it = std::lower_bound(
      table, last, id, [](const BuiltinText& entry, uint32_t key) { return entry.id < key; });
  if (it != last && it->id == id) return it->text;
  return nullptr;
}
