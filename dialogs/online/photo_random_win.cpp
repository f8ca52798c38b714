/*
 * Fills a buffer from the system's preferred generator; sizes that ULONG would cut short are
 * refused.
 */
#include <windows.h>
#include <bcrypt.h>

#include "dialogs/online/photo_sign_in.h"

namespace Online {

RandomSource SystemRandomSource() {
  return [](std::uint8_t* bytes, std::size_t size) {
    return size <= 0xFFFFFFFFu &&
           BCryptGenRandom(nullptr, bytes, ULONG(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0;
  };
}

}  // namespace Online
