#pragma once
// The menus' texts that need no window: recent-file captions, the status text of a
// highlighted item and the caption of a command up to its first '|'.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace MenuModel {

constexpr std::uint32_t kRecentFirst = 0xD100;
constexpr std::uint32_t kRecentLast = 0xD1FF;
constexpr std::uint32_t kSystemLanguage = 32799;
constexpr std::uint32_t kLanguageFirst = 32800;
constexpr std::uint32_t kLayoutFirst = 33311;
constexpr std::uint32_t kLayoutEnd = 33326;  // the deleted range ends here, inclusive
constexpr std::size_t kMaxLayouts = 15;

// "&%d %s" for the first nine entries (index 0..8), "%d %s" from the tenth on.
std::u16string RecentFileCaption(std::size_t index, std::u16string_view path);
// The description between the first and second '|', the rest after the first '|'
// without a second, the whole text without any.
std::u16string StatusDescription(std::u16string_view text);
// The text up to the first '|', at most max units.
std::u16string CaptionPart(std::u16string_view text, std::size_t max = 127);
// A stored layout's caption: its name, or "<Layout> <j + 1>" when it has none.
std::u16string LayoutCaption(std::u16string_view name, std::u16string_view layoutText, std::size_t j);

}  // namespace MenuModel
