/*
 * Turns keyboard records into capture requests: a Print Screen press sets a flag, and repeats give
 * None until a release clears it.
 */
#include "browser/capture/capture_keys.h"

cCaptureKeyState::Action cCaptureKeyState::OnKey(std::uint32_t message, std::uint32_t key) {
  switch (message) {
    case kKeyDown:
      if (key == kVkSnapshot && !m_printScreen) {
        m_printScreen = true;
        return Action::AllMonitors;
      }
      break;
    case kKeyUp:
      if (key == kVkSnapshot) m_printScreen = false;
      break;
    case kSysKeyDown:
      if (key == kVkMenu) m_alt = true;
      if (key == kVkSnapshot && !m_printScreen) {
        m_printScreen = true;
        // A system key message alone does not select the window; an Alt press must have been
        // recorded.
        return m_alt ? Action::WindowUnderCursor : Action::AllMonitors;
      }
      break;
    case kSysKeyUp:
      if (key == kVkMenu) m_alt = false;
      if (key == kVkSnapshot) m_printScreen = false;
      break;
    default: break;
  }
  return Action::None;
}
