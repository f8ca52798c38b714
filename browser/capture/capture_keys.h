#pragma once
// Print Screen and Alt+Print Screen from raw keyboard records: the flags that swallow
// the key's auto-repeat until it is released, and the capture each record asks for.
#include <cstdint>

class cCaptureKeyState {
 public:
  enum class Action { None, AllMonitors, WindowUnderCursor };
  static constexpr std::uint32_t kKeyDown = 0x0100, kKeyUp = 0x0101, kSysKeyDown = 0x0104, kSysKeyUp = 0x0105;
  static constexpr std::uint32_t kVkMenu = 0x12, kVkSnapshot = 0x2C;

  // One keyboard record: its window message and virtual key.
  Action OnKey(std::uint32_t message, std::uint32_t virtualKey);
  bool PrintScreenDown() const { return m_printScreen; }
  bool AltDown() const { return m_alt; }

 private:
  bool m_printScreen = false;
  bool m_alt = false;
};
