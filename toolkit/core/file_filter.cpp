#include "toolkit/core/file_filter.h"

namespace Window {

std::u16string ConvertFilterText(const char16_t* text) {
  std::u16string list(text ? text : u"");
  for (char16_t& c : list) {
    if (c == u'|') c = u'\0';
  }
  // "a|b|" already ends in one NUL; "a|b" in none. The list needs its empty string.
  while (list.size() < 2 || list[list.size() - 1] != u'\0' || list[list.size() - 2] != u'\0') list.push_back(u'\0');
  return list;
}

std::u16string InitialFileBufferText(const std::u16string& path, std::size_t capacity) {
  if (capacity == 0) return {};
  if (path.size() < capacity) return path;
  const std::size_t slash = path.find_last_of(u"\\/");
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  if (name.size() < capacity) return name;
  return {};
}

}  // namespace Window
