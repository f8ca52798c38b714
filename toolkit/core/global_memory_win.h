#pragma once
// Global memory blocks handed to other programs (clipboard pictures, DDE commands,
// dropped file lists). Allocation, locking and freeing go through a source that is
// the system's GlobalAlloc, GlobalLock and GlobalFree unless a test installs its own
// to see how the callers take a failure or give a block back; null restores the
// system's.
#include <windows.h>

namespace Window {

struct cGlobalMemorySource {
  HGLOBAL (*alloc)(UINT flags, SIZE_T bytes);
  void* (*lock)(HGLOBAL block);
  HGLOBAL (*free)(HGLOBAL block);
};
void SetGlobalMemorySource(const cGlobalMemorySource* source);

HGLOBAL AllocGlobalBlock(UINT flags, SIZE_T bytes);
void* LockGlobalBlock(HGLOBAL block);
void FreeGlobalBlock(HGLOBAL block);

}  // namespace Window
