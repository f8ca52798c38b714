#include "dialogs/online/transport.h"

namespace Online {

// The native build is for tests and fuzzing: it never reaches a network.
std::unique_ptr<cTransport> MakeSystemTransport() { return nullptr; }

}  // namespace Online
