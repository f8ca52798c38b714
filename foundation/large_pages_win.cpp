#include "foundation/large_pages.h"

namespace Memory {

// Win32 gives large pages only to a privileged process that asks for them at
// allocation; the heap's buffers stay as they are.
void AdviseLargePages(void*, std::size_t) {}

}  // namespace Memory
