#pragma once
// The crop page's data and actions apart from its window: the two ratio lists, the
// crop of the document to the box and the rectangle a duplicate of the boxed part
// takes.
#include <cstdint>
#include <vector>

#include "foundation/rect.h"

class cMvDoc;

namespace CropPage {

struct cRatioRow {
  const char16_t* text;
  std::int32_t width, height;  // 0, 0 free; -1, -1 the canvas's own
};
// Layout 0 landscape (9 rows), 1 portrait (10 rows).
const std::vector<cRatioRow>& RatioRows(std::int32_t layout);

// Crops the document to the rectangle as one "Crop" step and marks it modified;
// false, with nothing recorded, without a document or for a rectangle without area.
bool CropDocument(cMvDoc* document, const cRect& crop);

// The box's bounds in order, cut to the canvas; empty (all zero) when nothing is left.
cRect DuplicateRect(const cRect& bounds, cPoint canvas);

}  // namespace CropPage
