#pragma once
// The toolkit's self-drawn horizontal slider, with an optional reset button at its
// right end and a linear or square-law mapping of positions to values, and the
// self-drawn progress bar that can hide itself at the ends of its range. A slider
// reports to its owner (slot 42 directly), a linked combo box or a linked window, and
// sends SB_THUMBPOSITION to its parent's object when a drag ends.
#include <cstdint>

#include "toolkit/controls/value_controls_model.h"
#include "toolkit/core/window.h"

namespace Window {

class cComboBox;

class cSlider : public cWindow {
 public:
  cSlider();
  ~cSlider() override;

  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  void OnEnable(bool enabled) override;
  void OnMouseLeave() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;

  std::int32_t ValueToPosition(std::int32_t value) const;
  std::int32_t PositionToValue(std::int32_t position) const;
  float PositionToValueFloat(std::int32_t position) const;
  // Value and float value, the position recomputed, a repaint; nothing is sent.
  void SetValue(std::int32_t value);
  // Square law: values 0..255 over 0..client width; else positions 0..255. Reset 255.
  void SetByteRange();
  // The change to the owner, the linked combo box or the linked window (never for
  // SB_THUMBPOSITION); false when none took it.
  bool Notify(std::uint32_t code, std::int32_t position);
  std::int32_t HitTest(cPoint point) const;
  cSliderGeometry GetGeometry() const;
  std::int32_t GetClientWidth() const;
  // Kills a drag and clears the states (the owner resets an embedded one).
  void Reset();

  cWindow* owner = nullptr;
  cComboBox* linkedCombo = nullptr;
  cWindow* linkedWindow = nullptr;
  bool hasResetButton = false;
  bool squareLaw = false;
  std::int32_t valueMin = 0, valueMax = 100;
  std::int32_t positionMin = 0, positionMax = 100;
  std::int32_t resetValue = 0;
  float resetValueFloat = 0;
  std::int32_t value = 0;
  float floatValue = 0;
  std::int32_t position = 0;
  std::int32_t dragMode = 0;
  cDragRecord drag;
  std::int32_t dragStartPosition = 0;
  bool reportingPress = false;
  bool leaveTracking = false;
  std::int32_t hotPart = 0;
  std::int32_t buttonState = 0;
  std::int32_t thumbState = 0;

 private:
  cSliderRange Range() const;
  // Notify, and without a taker SB_THUMBTRACK to the parent's object.
  void NotifyTrack();
  void SendToParent(std::uint32_t code);
  void OwnerSelectsAll();
  void Repaint(bool now);
};

class cProgressCtrl : public cWindow {
 public:
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  // Stores the position (unclamped); with auto-hide a position at either end hides the
  // bar and one above the minimum shows it. The previous position.
  std::int32_t SetPos(std::int32_t position);

  bool autoHide = false;
  std::int32_t minimum = 0;
  std::int32_t maximum = 100;
  std::int32_t position = 0;
};

}  // namespace Window
