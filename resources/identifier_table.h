#pragma once
// The program's identifiers: every command, control, dialog and text has a
// number and a symbolic name. Language files are keyed by the names; texts are
// looked up by number. The tables are generated from resources/identifiers.tsv.
#include <cstddef>
#include <cstdint>

struct IdentifierName {
  const char16_t* name;
  uint32_t id;
};

// Sorted by name, compared unit by unit as unsigned 16-bit values.
extern const IdentifierName kIdentifierNames[];
extern const size_t kIdentifierNameCount;

// Exact, case-sensitive lookup; null for an unknown name or a null pointer.
const IdentifierName* FindIdentifier(const char16_t* name);

struct BuiltinText {
  uint32_t id;
  const char16_t* text;
};

// The built-in English and Korean texts, sorted by number.
extern const BuiltinText kEnglishTexts[];
extern const size_t kEnglishTextCount;
extern const BuiltinText kKoreanTexts[];
extern const size_t kKoreanTextCount;

// Binary search of one of the tables above; null when the number has no text.
const char16_t* FindBuiltinText(const BuiltinText* table, size_t count, uint32_t id);
