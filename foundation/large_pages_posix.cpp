#include <sys/mman.h>

#include <cstdint>

#include "foundation/large_pages.h"

namespace Memory {

void AdviseLargePages(void* buffer, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  // Only whole pages inside the buffer, and only buffers spanning several
  // large pages: the kernel backs the aligned 2 MB stretches inside them.
  constexpr std::uintptr_t kPage = 4096;
  if (!buffer || bytes < (std::size_t(8) << 20)) return;
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(buffer) + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(buffer) + bytes) & ~(kPage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)buffer;
  (void)bytes;
#endif
}

}  // namespace Memory
