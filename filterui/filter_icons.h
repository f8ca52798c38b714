#pragma once
// The pictures of the filter list's icons: the built-in base icon (three
// half-transparent red, green and blue discs on white), the base icon cut from
// a layer's middle at the icon's aspect ratio, and one filter's icon computed
// from the base icon with the filter's sample setting.
#include <cstdint>

#include "filters/core/filter.h"
#include "foundation/rect.h"
#include "raster/picture.h"

// ((2 x m + 15) / 8) x 8 for the skin's row metric m.
std::int32_t FilterIconSize(std::int32_t rowMetric);
// The built-in base icon of the size; false when the picture cannot be made.
bool MakeBuiltInBaseIcon(Painter::cPicture& icon, std::int32_t width, std::int32_t height);
// The part of a W x H picture the icon shows: the middle at the icon's aspect.
cRect BaseIconSourceRect(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t iconWidth,
                         std::int32_t iconHeight);
// The base icon from a picture (area averaging), or the built-in one when the
// picture has no pixels or is smaller than the icon either way or use is off.
bool MakeBaseIcon(Painter::cPicture& icon, std::int32_t width, std::int32_t height, const Painter::cPicture* picture,
                  bool useLayerPreview);
// The filter's icon into work (the base icon's size): a clone in its sample
// setting applied over the whole icon. False when the pictures are not ready.
bool ComputeFilterIcon(const Morlaven::cFilter& filter, const Painter::cPicture& base, Painter::cPicture& work);
