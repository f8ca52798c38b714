#include "dialogs/web_link.h"

namespace {

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebLink(std::u16string_view link) {
  std::size_t start = 0;
  if (StartsWithNoCase(link, u"https://"))
    start = 8;
  else if (StartsWithNoCase(link, u"http://"))
    start = 7;
  else
    return false;
  for (char16_t c : link)
    if (c <= u' ' || c == 0x7F || c == u'"' || c == u'\\') return false;
  // A host must follow: not empty, not starting with a separator.
  return start < link.size() && link[start] != u'/' && link[start] != u'?' && link[start] != u'#' &&
         link[start] != u'@';
}
