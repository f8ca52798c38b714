/*
 * Converts ANSI code page bytes to UTF-16 by asking Windows for the length first, then converting
 * into a buffer of that size.
 */
#include <windows.h>

#include <climits>

#include "foundation/utf.h"

std::u16string AnsiToUtf16(std::string_view bytes) {
  std::u16string out;
  // The API takes int lengths, so larger input gives an empty text.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return out;
  const int n = static_cast<int>(bytes.size());
  const int units = MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, nullptr, 0);
  if (units <= 0) return out;
  out.resize(static_cast<std::size_t>(units));
  const int got = MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, AsWchar(out.data()), units);
  out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return out;
}
