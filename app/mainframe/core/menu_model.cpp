/*
 * Builds menu and status-bar texts from plain strings, with no window or resource access; texts
 * with several parts are split at '|'.
 */
#include "app/mainframe/core/menu_model.h"

namespace MenuModel {

namespace {
std::u16string Number(std::size_t n) {
  std::u16string out;
  // The do loop runs once even for 0, giving "0" and not an empty string.
  do {
    out.insert(out.begin(), char16_t(u'0' + n % 10));
    n /= 10;
  } while (n);
  return out;
}
}  // namespace

std::u16string RecentFileCaption(std::size_t index, std::u16string_view path) {
  // Only one digit can be the access key: index 8 gives "&9 ", index 9 gives "10 ".
  std::u16string caption = index < 9 ? u"&" : u"";
  caption += Number(index + 1);
  caption += u' ';
  caption += path;
  return caption;
}

std::u16string StatusDescription(std::u16string_view text) {
  const std::size_t first = text.find(u'|');
  if (first == std::u16string_view::npos) return std::u16string(text);
  const std::size_t second = text.find(u'|', first + 1);
  if (second == std::u16string_view::npos) return std::u16string(text.substr(first + 1));
  // "a|b|c" gives "b".
  return std::u16string(text.substr(first + 1, second - first - 1));
}

std::u16string CaptionPart(std::u16string_view text, std::size_t max) {
  // Without a '|', find returns npos and substr keeps the whole text.
  std::u16string_view part = text.substr(0, text.find(u'|'));
  if (part.size() > max) part = part.substr(0, max);
  return std::u16string(part);
}

std::u16string LayoutCaption(std::u16string_view name, std::u16string_view layoutText, std::size_t j) {
  if (!name.empty()) return std::u16string(name);
  return std::u16string(layoutText) + u" " + Number(j + 1);
}

}  // namespace MenuModel
