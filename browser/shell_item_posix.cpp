// The native build has no shell: id lists live in malloc memory, and the calls that
// would ask the shell answer as a shell that knows nothing.
#include <cstdlib>

#include "browser/shell_item.h"

void* ShellPidlAlloc(std::size_t bytes) { return bytes ? std::malloc(bytes) : nullptr; }

void ShellPidlFree(const ItemIdList* pidl) { std::free(const_cast<ItemIdList*>(pidl)); }

cShellItemInfo::~cShellItemInfo() { Reset(); }

void cShellItemInfo::Assign(ItemIdList* absolute, ItemIdList* relative, IShellFolder* parent) {
  Reset();
  absoluteIdList = absolute;
  relativeIdList = relative;
  parentFolder = parent;
}

void cShellItemInfo::Reset() {
  ShellPidlFree(absoluteIdList);
  ShellPidlFree(relativeIdList);
  absoluteIdList = relativeIdList = nullptr;
  parentFolder = nullptr;
}
