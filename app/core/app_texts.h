#pragma once
// Texts the program builds itself: the answers of its text table for numbers no
// language holds, the coordinate aliases and the file-dialog filters.
#include <cstdint>

class cLanguage;

// The program's own answer for a text number, or null.
const char16_t* BuiltInAppText(std::int32_t number);

// The gradation files' filter; it has no symbolic name.
inline constexpr std::int32_t kGradationFilterText = 45472;

// Adds the "X:"/"Y:" aliases and the five file-dialog filters to the loaded language,
// each only where the table has no text of that number yet.
void AddAliasesAndFilters(cLanguage& table);
