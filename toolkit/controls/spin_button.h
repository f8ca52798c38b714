#pragma once
// The toolkit's self-drawn up/down button pair. It steps an integer value by mouse,
// keyboard and wheel at the system's keyboard repeat rates and reports each step as
// WM_VSCROLL (SB_THUMBPOSITION and the value) to its buddy, or without one to its
// parent's object. Owners set the value and range members directly.
#include <cstdint>

#include "toolkit/core/window.h"

namespace Window {

// Reads the keyboard delay (which 0, SPI_GETKEYBOARDDELAY) or speed (which 1,
// SPI_GETKEYBOARDSPEED); false when it cannot. SystemParametersInfoW by default; tests
// set their own (Wine answers its defaults).
using KeyboardRepeatReader = bool (*)(int which, std::int32_t* value);
void SetKeyboardRepeatReader(KeyboardRepeatReader reader);

class cSpinButton : public cWindow {
 public:
  static constexpr std::uint32_t kFirstDelayTimer = 100;
  static constexpr std::uint32_t kRepeatTimer = 101;

  cSpinButton();
  ~cSpinButton() override;

  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnEnable(bool enabled) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnMouseLeave() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) override;
  bool OnTimer(std::uint32_t id, LParam lParam) override;

  // Half 0 up, 1 down, others nothing; then the notification, also at a limit.
  void Step(std::int32_t half);
  // The half under a client point: 0 upper (the middle row included), 1 lower, -1 none.
  std::int32_t HalfAt(cPoint point) const;
  // Kills both timers and clears the pressed half (the owner resets an embedded one).
  void Reset();

  std::uint32_t GetFirstDelay() const { return m_firstDelay; }
  std::uint32_t GetRepeatDelay() const { return m_repeatDelay; }
  bool FirstDelayRunning() const { return m_firstTimer != 0; }
  bool RepeatRunning() const { return m_repeatTimer != 0; }
  std::int32_t GetHotHalf() const { return m_hot; }
  std::int32_t GetPressedHalf() const { return m_pressed; }

  cWindow* buddy = nullptr;
  std::int32_t value = 0;
  std::int32_t minimum = 0;
  std::int32_t maximum = 100;

 private:
  void SendValue();
  void KillTimers();
  void StartRepeat();

  std::uintptr_t m_firstTimer = 0;
  std::uintptr_t m_repeatTimer = 0;
  std::int32_t m_hot = -1;
  std::int32_t m_pressed = -1;
  bool m_leaveTracking = false;
  std::uint32_t m_firstDelay = 0;
  std::uint32_t m_repeatDelay = 0;
};

// Whether a window is a spin button whose buddy is the given window.
bool IsSpinButtonOf(cWindow* window, const cWindow* buddy);

}  // namespace Window
