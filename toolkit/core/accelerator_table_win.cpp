/*
 * Wraps the Win32 calls that destroy an accelerator handle and translate a message through it;
 * both accept a null handle.
 */
#include <windows.h>

#include "toolkit/core/accelerator_table.h"

void DestroyAcceleratorHandle(AcceleratorHandle& handle) {
  if (handle != nullptr) DestroyAcceleratorTable(handle);
}

bool TranslateAcceleratorMessage(AcceleratorHandle& handle, HWND window, const MSG* message) {
  if (handle == nullptr || message == nullptr) return false;
  MSG copy = *message;
  return TranslateAcceleratorW(window, handle, &copy) != 0;
}
