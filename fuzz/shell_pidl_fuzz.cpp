// Id-list bytes from outside (a drop, a file) checked, then copied, joined and split: every
// accepted list survives the arithmetic with its items intact.
#include <cstdlib>
#include <cstring>

#include "browser/shell_item.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t n = ShellPidlCheckedSize(data, size);
  if (n == 0) return 0;
  if (n < 2 || n > size) std::abort();
  // Aligned task-allocator memory, as the shell hands lists over.
  auto* bytes = static_cast<std::uint8_t*>(ShellPidlAlloc(n));
  if (!bytes) return 0;
  std::memcpy(bytes, data, n);
  cPidl list(reinterpret_cast<ItemIdList*>(bytes));
  if (ShellPidlSize(list.Get()) != n) std::abort();
  const std::size_t count = ShellPidlItemCount(list.Get());

  cPidl copy(ShellPidlCopy(list.Get()));
  if (!copy || std::memcmp(copy.Get(), list.Get(), n) != 0) std::abort();
  cPidl both(ShellPidlConcat(list.Get(), copy.Get()));
  if (!both || ShellPidlItemCount(both.Get()) != 2 * count || ShellPidlSize(both.Get()) != 2 * n - 2) std::abort();

  cPidl parent, child;
  const int split = ShellPidlSplit(list.Get(), parent.Out(), child.Out());
  if (split != int(count) - 1) std::abort();
  if (count > 0) {
    if (ShellPidlItemCount(parent.Get()) != count - 1 || ShellPidlItemCount(child.Get()) != 1) std::abort();
    cPidl again(ShellPidlConcat(parent.Get(), child.Get()));
    if (!again || ShellPidlSize(again.Get()) != n || std::memcmp(again.Get(), list.Get(), n) != 0) std::abort();
  }
  return 0;
}
