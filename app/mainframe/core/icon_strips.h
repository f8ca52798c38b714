#pragma once
// The program's command icons: which bitmap strip holds which command's picture.
#include <cstdint>

#include "toolkit/core/icon_set.h"

namespace MainFrameModel {

// Every strip is one row of square cells of this width.
constexpr std::int32_t kIconCellWidth = 32;

// The strips the main frame's icon set loads (bitmaps in app/res/icons/icons.rc).
const Window::cIconStrip* IconStrips();
std::int32_t IconStripCount();

}  // namespace MainFrameModel
