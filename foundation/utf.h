#pragma once
// Conversions between the program's UTF-16 text and byte texts.
#include <cstddef>
#include <string>
#include <string_view>

// Invalid UTF-8 sequences and lone surrogates become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);
std::string Utf16ToUtf8(std::u16string_view units);

// Bytes in the system's ANSI code page (Windows-1252 outside Windows).
std::u16string AnsiToUtf16(std::string_view bytes);

// Whether the text begins with the prefix, A-Z matching a-z; the prefix is lower case.
inline bool StartsWithAsciiNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

#ifdef _WIN32
// wchar_t is a UTF-16 unit on Windows: the texts are passed through as they stand.
inline const wchar_t* AsWchar(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }
inline wchar_t* AsWchar(char16_t* s) { return reinterpret_cast<wchar_t*>(s); }
inline const char16_t* AsChar16(const wchar_t* s) { return reinterpret_cast<const char16_t*>(s); }
inline char16_t* AsChar16(wchar_t* s) { return reinterpret_cast<char16_t*>(s); }
static_assert(sizeof(wchar_t) == sizeof(char16_t));
#endif
