/*
 * Builds the version, link and library texts as plain strings, and holds the one table of web
 * hooks, created on first use and returned by reference so that whoever fills it and whoever calls
 * it share it.
 */
#include "dialogs/about_texts.h"

#include <cstdio>

namespace {

constexpr std::u16string_view kShortName = u"Zelvik Morlaven";
constexpr std::u16string_view kFullName = u"Zelvik MorlavenPro";
constexpr std::u16string_view kKoreanName = u"젤빅 모를라벤";

// Every occurrence of from becomes to, leaving the full name as it stands.
bool ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  bool replaced = false;
  for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at)) {
    // The short name begins the full name, so a match may already be complete. Skipping it avoids
    // a doubled ending, and counting it as replaced keeps LibraryLine from trying the Korean name.
    if (text.compare(at, kFullName.size(), kFullName) == 0) {
      at += kFullName.size();
      replaced = true;
      continue;
    }
    text.replace(at, from.size(), to);
    at += to.size();
    replaced = true;
  }
  return replaced;
}

}  // namespace

std::u16string FormatVersionText(std::uint32_t ms, std::uint32_t ls) {
  char line[64];
  std::snprintf(line, sizeof line, "v%d.%d.%d.%d", int(std::int16_t(ms >> 16)), int(std::int16_t(ms & 0xFFFF)),
                int(std::int16_t(ls >> 16)), int(std::int16_t(ls & 0xFFFF)));
  std::u16string out;
  for (const char* c = line; *c; ++c) out += char16_t(*c);
  return out;
}

std::u16string AboutLinkTarget(const char16_t* productUrl) {
  std::u16string link = productUrl ? productUrl : u"";
  return link + u"pro";
}

std::u16string LibraryLine(std::u16string text) {
  if (!ReplaceAll(text, kShortName, kFullName)) ReplaceAll(text, kKoreanName, kFullName);
  return text;
}

cAboutWebLinks& AboutWebLinks() {
  static cAboutWebLinks links;
  return links;
}
