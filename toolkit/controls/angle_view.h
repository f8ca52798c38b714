#pragma once
// The angle dial: the user drags around the centre to set an angle (and a distance);
// every change goes to the parent as WM_COMMAND, code 1 while tracking and code 2 once
// at the release. The focus is borrowed during a drag and handed back.
#include <cstdint>

#include "toolkit/controls/angle_view_model.h"
#include "toolkit/core/window.h"

namespace Window {

class cAngleView : public cWindow {
 public:
  void OnAttach(std::uint32_t extraStyle) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;

  void UpdateFromPoint(cPoint point, bool tracking);

  cDragRecord drag;
  std::int32_t kind = 0;  // 0 a line across, 1 a radius, 2 a dot at the distance
  std::int32_t angle = 0;
  std::int32_t distance = 100;
  cWindow* previousFocus = nullptr;

 private:
  void OnKey(std::uint32_t key);
};

}  // namespace Window
