/*
 * Collects language names without repeats and finds them again regardless of case.
 * AppendLanguageNames asks FindLanguageIndexIn before each addition, and it skips the empty name
 * that LanguageNameOfFile gives for a file of another kind.
 */
#include "app/core/language_list.h"

namespace {

bool SameName(const Container::cWideString& a, const char16_t* b) {
  return b && a.CompareNoCase(b) == 0;
}

}  // namespace

void AppendLanguageNames(Container::cStringList& list, const Container::cStringList& names) {
  for (std::size_t i = 0; i < names.GetCount(); ++i) {
    if (names[i].GetLength() == 0) continue;
    // The search covers names added earlier in this loop, so repeats within names are dropped too
    // and the first spelling stays.
    if (FindLanguageIndexIn(list, names[i].c_str()) < 0) list.Add(names[i]);
  }
}

int FindLanguageIndexIn(const Container::cStringList& list, const char16_t* name) {
  for (std::size_t i = 0; i < list.GetCount(); ++i)
    if (SameName(list[i], name)) return static_cast<int>(i);
  return -1;
}

Container::cWideString LanguageNameOfFile(const char16_t* fileName) {
  Container::cWideString name(fileName ? fileName : u"");
  const std::u16string_view view = name.View();
  // A bare ".txt" has no name before it, so five characters are the least accepted.
  if (view.size() <= 4) return Container::cWideString();
  Container::cWideString extension(name.Mid(view.size() - 4, 4));
  if (extension.CompareNoCase(u".txt") != 0) return Container::cWideString();
  return Container::cWideString(name.Left(view.size() - 4));
}
