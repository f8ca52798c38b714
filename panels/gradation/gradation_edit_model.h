#pragma once
// What the gradation editor control does with the mouse, without a window: the bar
// inside the client area, the markers' places, the press that chooses or adds a
// stop, the drag that moves, tears off and puts back the chosen stop. The control
// (gradation_edit.h) paints from it and turns its answers into notifications.
// Markers are drawn at (width - 1) x p / 255 and hit at width x p / 255: at 255
// the hit box lies one pixel right of the drawn marker.
#include <cstddef>
#include <cstdint>

#include "foundation/rect.h"
#include "raster/gradation.h"

namespace GradationEdit {

constexpr std::size_t kNone = ~std::size_t(0);

// Notification codes to the owner.
enum Code : std::int32_t { kNoCode = -1, kStopChosen = 0, kStopMoved = 1, kStopTornOff = 2, kStopPutBack = 3 };
// Selection kinds.
enum Selection : std::int32_t { kSelectNone = 0, kSelectAlpha = 1, kSelectColor = 2 };

// The bar between the marker strips; left = right or top = bottom leaves no bar.
cRect BarRect(const cRect& client, std::int32_t markerWidth, std::int32_t markerHeight);
// Column of a drawn marker and the centre of its hit box.
std::int32_t DrawnX(const cRect& bar, std::uint8_t position);
std::int32_t HitX(const cRect& bar, std::uint8_t position);

struct cEditor {
  Painter::cGradation* gradation = nullptr;  // not owned
  std::int32_t markerWidth = 10;
  std::int32_t markerHeight = 15;
  cRect client;
  cRect bar;
  std::uint32_t currentColor = 0xFFFFFFFFu;  // 0xAARRGGBB
  std::int32_t selection = kSelectNone;
  std::size_t colorIndex = kNone;
  std::size_t alphaIndex = kNone;
  bool dragging = false;
  cPoint press;
  cPoint last;
  Painter::cGradation::cColorStop heldColor;
  Painter::cGradation::cAlphaStop heldAlpha;

  void Layout(const cRect& clientRect);
  // True when a stop is now chosen (dragging starts; the owner gets code 0).
  bool Press(std::int32_t x, std::int32_t y);
  // The code for the owner, kNoCode when nothing happened.
  std::int32_t Drag(std::int32_t x, std::int32_t y);
  void Release(std::int32_t x, std::int32_t y);
  // The current colour; the selected colour stop takes kind and RGB, the selected
  // alpha stop the colour's alpha.
  void SetColor(std::uint32_t argb, std::int32_t kind);
  bool ColorSelected() const {
    return selection == kSelectColor && gradation && colorIndex < gradation->ColorPoints.size();
  }
  bool AlphaSelected() const {
    return selection == kSelectAlpha && gradation && alphaIndex < gradation->AlphaPoints.size();
  }

 private:
  std::int32_t DragColor(std::int32_t p, bool inside);
  std::int32_t DragAlpha(std::int32_t p, bool inside);
};

}  // namespace GradationEdit
