#include "toolkit/core/global_memory_win.h"

namespace Window {

namespace {

HGLOBAL SystemAlloc(UINT flags, SIZE_T bytes) { return GlobalAlloc(flags, bytes); }
void* SystemLock(HGLOBAL block) { return GlobalLock(block); }
HGLOBAL SystemFree(HGLOBAL block) { return GlobalFree(block); }

const cGlobalMemorySource kSystem{SystemAlloc, SystemLock, SystemFree};
cGlobalMemorySource g_source = kSystem;

}  // namespace

void SetGlobalMemorySource(const cGlobalMemorySource* source) { g_source = source ? *source : kSystem; }

HGLOBAL AllocGlobalBlock(UINT flags, SIZE_T bytes) { return g_source.alloc(flags, bytes); }
void* LockGlobalBlock(HGLOBAL block) { return g_source.lock(block); }
void FreeGlobalBlock(HGLOBAL block) { g_source.free(block); }

}  // namespace Window
