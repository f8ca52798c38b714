/*
 * Sends a command id as WM_COMMAND to the window's own command target, else to the parent's target
 * or the parent itself.
 */
#include <windows.h>

#include "toolkit/core/window.h"

namespace Window {

void cWindow::SendCommandToTarget(std::int32_t id) {
  cWindow* target = GetCommandTarget();
  if (target == nullptr) {
    cWindow* parent = GetParentObject();
    if (parent != nullptr) target = parent->GetCommandTarget() ? parent->GetCommandTarget() : parent;
  }
  if (target == nullptr || target->GetHandle() == nullptr) return;
  // Masking keeps the notification code zero: 0x12345 arrives as 0x2345.
  SendMessageW(target->GetHandle(), WM_COMMAND, WPARAM(UINT(id) & 0xFFFF), 0);
}

}  // namespace Window
