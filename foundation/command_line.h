#pragma once
// The program's command line split into switches ("/dde", "/nosplash",
// "/language:<name>" and any other "/word") and a file argument (bare or quoted; the
// last one wins).
#include <cstddef>

#include "foundation/wide_string.h"

class CommandLineInfo {
public:
  // Longest token taken; a longer one is dropped whole and reported by TokenTooLong.
  static constexpr std::size_t kMaxTokenLength = 259;

  // Fills the record from the text; every text gives a record.
  bool Parse(const char16_t* commandLine);

  bool IsDDE() const { return m_dde; }
  bool ShowSplash() const { return m_splash; }
  const Container::cWideString& GetFile() const { return m_file; }
  const Container::cWideString& GetLanguage() const { return m_language; }
  // Whether "/language:" was given, also with an empty name.
  bool HasLanguageSwitch() const { return m_languageGiven; }
  const Container::cStringList& GetSwitches() const { return m_switches; }
  // Whether a further switch was given (ASCII case ignored).
  bool HasSwitch(const char16_t* name) const;
  // Whether a token longer than kMaxTokenLength was met and dropped.
  bool TokenTooLong() const { return m_tokenTooLong; }

private:
  void TakeSwitch(const Container::cWideString& token);

  bool m_dde = false;
  bool m_splash = true;
  Container::cWideString m_file;
  Container::cWideString m_language;
  bool m_languageGiven = false;
  Container::cStringList m_switches;
  bool m_tokenTooLong = false;
};
