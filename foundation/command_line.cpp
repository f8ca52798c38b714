/*
 * Splits a command line in one pass from left to right. Text after a slash goes to TakeSwitch,
 * which sets a flag, the language or a list entry; any other token replaces the file name. Parse
 * resets nothing, so a second call adds to the first.
 */
#include "foundation/command_line.h"

#include <string>

namespace {

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

void CommandLineInfo::TakeSwitch(const Container::cWideString& token) {
  constexpr std::u16string_view kLanguage = u"language:";
  if (token.CompareNoCase(u"dde") == 0) {
    m_dde = true;
  } else if (token.CompareNoCase(u"nosplash") == 0) {
    m_splash = false;
  } else if (token.Left(kLanguage.size()).CompareNoCase(kLanguage.data()) == 0) {
    // The name keeps its case: "/language:De" stores "De".
    m_language = token.Mid(kLanguage.size(), token.GetLength());
    m_languageGiven = true;
  } else {
    m_switches.Add(token);
  }
}

bool CommandLineInfo::Parse(const char16_t* commandLine) {
  if (commandLine == nullptr) return true;
  const char16_t* p = commandLine;
  for (;;) {
    while (IsSpace(*p)) ++p;
    if (*p == 0) return true;
    const char16_t first = *p;
    const char16_t* start = p;
    if (first == u'/' || first == u'"') start = ++p;
    if (first == u'"') {
      while (*p != 0 && *p != u'"') ++p;
    } else {
      while (*p != 0 && !IsSpace(*p)) ++p;
    }
    const std::size_t length = static_cast<std::size_t>(p - start);
    // Without this step the closing quote would open a new quoted token. An unclosed quote runs to
    // the end of the text.
    if (first == u'"' && *p == u'"') ++p;
    if (length > kMaxTokenLength) {
      m_tokenTooLong = true;
    } else if (first == u'/') {
      Container::cWideString token;
      token.AssignChars(start, length);
      TakeSwitch(token);
    } else {
      m_file.AssignChars(start, length);
    }
  }
}

bool CommandLineInfo::HasSwitch(const char16_t* name) const {
  for (std::size_t i = 0; i < m_switches.GetCount(); ++i) {
    if (m_switches[i].CompareNoCase(name ? name : u"") == 0) return true;
  }
  return false;
}
