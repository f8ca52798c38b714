#pragma once
// The zoom arithmetic of the picture view, its magnifier and the thumbnail box, apart
// from their windows. Products are taken in 64 bits; results keep the integer
// quotients of the picture's own formulas.
#include <cstdint>

#include "foundation/rect.h"
#include "toolkit/frames/scroll_model.h"

namespace Window {

enum PictureZoomMode : std::int32_t {
  ZoomFitWidth = 0,
  ZoomFitHeight = 1,
  ZoomFitPage = 2,
  ZoomFixed = 3,
};

struct cPictureZoom {
  std::int32_t mode = ZoomFitPage;
  std::int32_t percent = 100;
  bool shrinkOnly = true;
};

// {0, 0, w, h} as shown in a client of (cw, ch): unchanged when a fit mode with shrink
// only finds it fitting, else scaled by the fitting side (or percent / 100); a zero
// width or height becomes 1.
cRect ZoomedPictureRect(std::int32_t w, std::int32_t h, std::int32_t cw, std::int32_t ch, const cPictureZoom& zoom);

// The percentage the picture is shown at; 100 for an empty picture or client.
std::int32_t FitZoomPercent(std::int32_t w, std::int32_t h, std::int32_t cw, std::int32_t ch,
                            const cPictureZoom& zoom);

// Ctrl+wheel from a percentage: forward +1 below 10 %, else x 110 / 100 (x 130 / 100
// with Shift), at most 3200; backward -1 at or below 10 %, else x 100 / 110 (100 / 130),
// at least 1. A zero delta keeps the percentage.
std::int32_t WheelZoomPercent(std::int32_t percent, std::int32_t delta, bool shift);

// The position that keeps the point under the anchor: MulDiv(anchor + old position -
// old minimum, new span, old span) + new minimum - anchor, clamped to [new minimum,
// new maximum - page].
std::int32_t AnchoredScrollPosition(std::int32_t anchor, std::int32_t oldPosition, std::int32_t oldMin,
                                    std::int32_t oldMax, const cScrollAreaAxis& axis);

// The magnifier: the source shown at twice its size in the view area, panned by the
// mouse where it is larger than the area, centred where it is smaller.
cPlacement MagnifierPlacement(const cRect& source, const cRect& view, cPoint mouse);

// A w x h picture fitted into a bw x bh box, centred, keeping its aspect ratio; the
// fitted side is at least 1.
cRect ThumbnailFitRect(std::int32_t w, std::int32_t h, std::int32_t bw, std::int32_t bh);

}  // namespace Window
