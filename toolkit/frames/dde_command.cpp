/*
 * Scans the block unit by unit and hands the text over only once a NUL is found, so a refused
 * command leaves nothing behind.
 */
#include "toolkit/frames/dde_command.h"

#include <cstring>
#include <vector>

namespace Window {

bool CopyDdeCommandText(const void* block, std::size_t bytes, Container::cWideString& out) {
  out.AssignChars(u"", 0);
  if (block == nullptr) return false;
  const auto* raw = static_cast<const unsigned char*>(block);
  // An odd last byte is dropped: 7 bytes give 3 units.
  const std::size_t units = bytes / sizeof(char16_t);
  std::vector<char16_t> text;
  for (std::size_t i = 0; i < units; ++i) {
    char16_t unit;
    std::memcpy(&unit, raw + i * sizeof(char16_t), sizeof(unit));  // the block need not be aligned
    if (unit == u'\0') {
      out.AssignChars(text.data(), text.size());
      return true;
    }
    text.push_back(unit);
  }
  return false;
}

}  // namespace Window
