#include "foundation/command_line.h"

#include <string>

namespace {

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c; }

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

}  // namespace

void CommandLineInfo::TakeSwitch(std::u16string_view token) {
  constexpr std::u16string_view kLanguage = u"language:";
  if (EqualNoCase(token, u"dde")) {
    m_dde = true;
  } else if (EqualNoCase(token, u"nosplash")) {
    m_splash = false;
  } else if (token.size() >= kLanguage.size() && EqualNoCase(token.substr(0, kLanguage.size()), kLanguage)) {
    const std::u16string_view name = token.substr(kLanguage.size());
    m_language.AssignChars(name.data(), name.size());
  } else {
    m_switches.Add(std::u16string(token).c_str());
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
    const std::u16string_view token(start, static_cast<std::size_t>(p - start));
    if (first == u'"' && *p == u'"') ++p;
    if (token.size() > kMaxTokenLength) {
      m_tokenTooLong = true;
    } else if (first == u'/') {
      TakeSwitch(token);
    } else {
      m_file.AssignChars(token.data(), token.size());
    }
  }
}

bool CommandLineInfo::HasSwitch(const char16_t* name) const {
  const std::u16string_view wanted(name ? name : u"");
  for (std::size_t i = 0; i < m_switches.GetCount(); ++i) {
    if (EqualNoCase(m_switches[i].View(), wanted)) return true;
  }
  return false;
}
