#include "dialogs/web_link.h"

#include "foundation/utf.h"

bool IsWebLink(std::u16string_view link) {
  std::size_t start = 0;
  if (StartsWithAsciiNoCase(link, u"https://"))
    start = 8;
  else if (StartsWithAsciiNoCase(link, u"http://"))
    start = 7;
  else
    return false;
  for (char16_t c : link)
    if (c <= u' ' || c == 0x7F || c == u'"' || c == u'\\') return false;
  // A host must follow: not empty, not starting with a separator.
  return start < link.size() && link[start] != u'/' && link[start] != u'?' && link[start] != u'#' &&
         link[start] != u'@';
}
