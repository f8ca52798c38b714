/*
 * Fills a buffer from /dev/urandom, opened afresh for each call; a failed open or a short read
 * gives false.
 */
#include <cstdio>

#include "dialogs/online/photo_sign_in.h"

namespace Online {

RandomSource SystemRandomSource() {
  return [](std::uint8_t* bytes, std::size_t size) {
    std::FILE* source = std::fopen("/dev/urandom", "rb");
    if (!source) return false;
    const bool read = std::fread(bytes, 1, size, source) == size;
    std::fclose(source);
    return read;
  };
}

}  // namespace Online
