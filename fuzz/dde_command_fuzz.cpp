// DDE execute commands from other processes: any bytes, a text up to the first NUL or a
// refusal, never read past the block.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "toolkit/frames/dde_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so the sanitizer sees any read past the end.
  std::vector<std::uint8_t> block(data, data + size);
  Container::cWideString text;
  const bool taken = Window::CopyDdeCommandText(block.data(), block.size(), text);
  const std::size_t length = std::size_t(text.GetLength());
  if (!taken) {
    FUZZ_CHECK(length == 0);
    return 0;
  }
  // The text is the block's units before its first NUL, which lies inside the block.
  FUZZ_CHECK((length + 1) * 2 <= size);
  for (std::size_t i = 0; i <= length; ++i) {
    char16_t unit;
    std::memcpy(&unit, data + i * 2, 2);
    FUZZ_CHECK(i == length ? unit == 0 : (unit != 0 && unit == text.c_str()[i]));
  }
  return 0;
}
