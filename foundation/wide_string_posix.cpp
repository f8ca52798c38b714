/*
 * Converts trace text to UTF-8 and writes it to stderr.
 */
#include <cstdio>
#include <string>

#include "foundation/utf.h"
#include "foundation/wide_string.h"

void DebugTraceOutput(const char16_t* text) {
  const std::string line = Utf16ToUtf8(text);
  std::fputs(line.c_str(), stderr);
}
