/*
 * Turns the raw bytes of a language resource into UTF-16 text, choosing the decoder from the first
 * two or three bytes and leaving that signature out of the result.
 */
#include "foundation/application_resources.h"

#include <string>
#include <string_view>

#include "foundation/utf.h"

namespace Application {

bool DecodeLanguageResource(const std::uint8_t* data, std::size_t size, Container::cWideString& out) {
  if (!data || size == 0) return false;
  std::u16string text;
  if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
    const bool bigEndian = data[0] == 0xFE;
    const std::size_t units = (size - 2) / 2;
    text.resize(units);
    for (std::size_t i = 0; i < units; ++i) {
      const std::uint8_t a = data[2 + 2 * i], b = data[3 + 2 * i];
      // Joined from single bytes, so neither the machine's byte order nor the alignment of data
      // matters: 41 00 after FF FE gives 0x0041.
      text[i] = bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    }
  } else if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
    text = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3));
  } else {
    text = AnsiToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  }
  out.AssignChars(text.data(), text.size());
  return true;
}

}  // namespace Application
