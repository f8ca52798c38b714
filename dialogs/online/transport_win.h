#pragma once
// The WinINet request's open flags: never cached, no cookies, no user interface, and
// TLS for an https server.
#include <cstdint>

#include "dialogs/online/online_protocol.h"

namespace Online {
inline constexpr std::uint32_t kInternetFlagSecure = 0x00800000;
std::uint32_t WinInetRequestFlags(const cServiceAddress& server);
}  // namespace Online
