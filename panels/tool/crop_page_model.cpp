/*
 * Supplies the ratio lists and the two rectangle operations behind the crop page, without touching
 * its window. The page indexes the lists by combo row, so their order is also the order on screen.
 */
#include "panels/tool/crop_page_model.h"

#include <algorithm>

#include "editor/doc.h"
#include "editor/update_hints.h"

namespace CropPage {

// Any layout other than 1 gives the landscape list. The lists are static, so the returned
// reference stays valid. Ratios are whole numbers, so 3.5 x 4.5 is stored as 7 : 9.
const std::vector<cRatioRow>& RatioRows(std::int32_t layout) {
  static const std::vector<cRatioRow> landscape = {
      {u"User definition", 0, 0},
      {u"Current Aspect", -1, -1},
      {u"1:1 One-to-one", 1, 1},
      {u"1.85:1", 185, 100},
      {u"3:2", 3, 2},
      {u"4:3 Analog TV", 4, 3},
      {u"16:9 HDTV", 16, 9},
      {u"16:10 Wide screen monitor", 16, 10},
      {u"5:3 Wide screen photo frame", 5, 3},
  };
  // The print sizes keep their own shape (4 x 6 is 4 : 6, not the ID card's 4 : 5).
  static const std::vector<cRatioRow> portrait = {
      {u"User definition", 0, 0},
      {u"Current Aspect", -1, -1},
      {u"3 x 4", 3, 4},
      {u"3.5 x 4.5", 7, 9},
      {u"5 x 5", 5, 5},
      {u"5 x 4", 5, 4},
      {u"4 x 5", 4, 5},
      {u"4 x 6", 4, 6},
      {u"2.5 x 3", 5, 6},
      {u"5 x 7", 5, 7},
  };
  return layout == 1 ? portrait : landscape;
}

bool CropDocument(cMvDoc* document, const cRect& crop) {
  if (!document || crop.left == crop.right || crop.top == crop.bottom) return false;
  document->CropToRect(crop);
  document->SetModified(true);
  document->SetDirtyToCanvas();
  document->UpdateAllViews(nullptr, MvHint::kAll, nullptr);
  return true;
}

cRect DuplicateRect(const cRect& bounds, cPoint canvas) {
  cRect r{std::min(bounds.left, bounds.right), std::min(bounds.top, bounds.bottom), std::max(bounds.left, bounds.right),
          std::max(bounds.top, bounds.bottom)};
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, canvas.x);
  r.bottom = std::min(r.bottom, canvas.y);
  if (r.left >= r.right || r.top >= r.bottom) return {};
  return r;
}

}  // namespace CropPage
