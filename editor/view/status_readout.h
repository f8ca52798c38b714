#pragma once
// The status readouts' values and what they read as: the cells of each layout
// mode, their texts, their placement in the strip, and the selection rectangle
// the scene view works out from the region and the region tool's drag.
// Platform-free; the status dialog (status_dialog_win.h) paints them.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/rect.h"
#include "resources/resource_ids.h"

// Cell ids: a positive id is a field, -2 a flexible gap, -1 a fixed gap.
enum : std::int32_t {
  kStatusFlexibleGap = -2,
  kStatusFixedGap = -1,
  kStatusTextCell = IDC_STATUS_TEXT,
  kStatusNamedTextCell = IDC_STATUS_NAMED_TEXT,
  kStatusPositionCell = IDC_STATUS_POSITION,
  kStatusObjectCell = IDC_STATUS_OBJECT,
  kStatusSelectionCell = IDC_STATUS_SELECTION,
  kStatusSizeCell = IDC_STATUS_SIZE,
  kStatusProgressCell = IDC_STATUS_PROGRESS,
  kStatusIconCell0 = IDC_STATUS_ICON0,  // icons 0 to 3 follow
  kStatusCountCell = 33227,
  kStatusIndexCell = 33228,
};

// The single-line, vertically centred, no-prefix text format of the cells.
constexpr std::uint32_t kStatusTextFormat = 0x824;

struct cStatusFields {
  cPoint position;
  cRect selection;  // left, top, right, bottom
  cPoint pictureSize;
  std::int32_t index = 0;
  std::int32_t count = 0;
  std::int32_t rulerDrag = 0;
  std::int32_t progressPos = 0, progressRange = 0;
  std::int32_t progressStyle = 0;
  std::u16string fileName;
  std::u16string statusText;
  std::int32_t mode = 1;
  bool ShowsProgress() const { return progressPos < progressRange; }
};

struct cStatusCell {
  std::int32_t id = 0;
  std::int32_t width = 0, height = 0;
  std::uint32_t format = kStatusTextFormat;
  cRect rect;  // placed in the client area
};

// The cells of a layout mode (0 home, 1 editing, 2 view frame, 3 browse, 4
// batch) left to right, with their widths: c is the client height - 1, a text
// cell as wide as its template measured by measure, an icon c x c, fontHeight
// the skin font's for the progress cell. Unknown modes have no cells.
template <class Measure>
std::vector<cStatusCell> StatusCellsForMode(std::int32_t mode, std::int32_t c, std::int32_t fontHeight,
                                            Measure measure);
// Places the cells left to right in a client area width x height: a field
// takes its width plus twice the spacing, the width left over goes equally to
// the flexible gaps; a field's rectangle starts one pixel below the top.
void PlaceStatusCells(std::vector<cStatusCell>& cells, std::int32_t width, cPoint spacing);

// The text a cell shows; objectBounds (left, top, right, bottom) is the current
// object's, null without one. Empty for icon, gap and progress cells.
std::u16string StatusCellText(const cStatusFields& fields, std::int32_t id, const cRect* objectBounds);

// The selection rectangle of the readout: the region's rectangle, unless the
// region tool drags in a mode other than the outline move (2), then its start
// and last point unnormalised; without a region the drag's points, else zeros.
struct cStatusRegionDrag {
  bool dragging = false;
  std::int32_t combineMode = 1;
  cPoint start, last;
};
cRect StatusSelectionRect(bool hasRegion, const cRect& regionRect, const cStatusRegionDrag& drag);

// The template texts the cells are measured by: five digits a number, as a picture
// side reaches 32767.
constexpr const char16_t* kStatusPositionTemplate = u"00000,00000";
constexpr const char16_t* kStatusRectTemplate = u"00000,00000,00000,00000";
constexpr const char16_t* kStatusSizeTemplate = u"00000x00000";
constexpr const char16_t* kStatusIndexTemplate = u"0000/0000";

template <class Measure>
std::vector<cStatusCell> StatusCellsForMode(std::int32_t mode, std::int32_t c, std::int32_t fontHeight,
                                            Measure measure) {
  std::vector<cStatusCell> cells;
  auto cell = [&](std::int32_t id, std::int32_t width) {
    cStatusCell added;
    added.id = id;
    added.width = width;
    added.height = c;
    cells.push_back(added);
  };
  auto text = [&](std::int32_t id, const char16_t* templ) { cell(id, measure(templ)); };
  auto wide = [&](std::int32_t id) { cell(id, 20 * c); };
  auto icon = [&](std::int32_t n) { cell(kStatusIconCell0 + n, c); };
  auto gap = [&](std::int32_t id) { cell(id, 0); };
  switch (mode) {
    case 0:
    case 3:
      wide(kStatusTextCell);
      break;
    case 1:
      wide(kStatusTextCell);
      gap(kStatusFlexibleGap);
      icon(1), text(kStatusPositionCell, kStatusPositionTemplate);
      icon(3), text(kStatusObjectCell, kStatusRectTemplate);
      icon(2), text(kStatusSelectionCell, kStatusRectTemplate);
      icon(0), text(kStatusSizeCell, kStatusSizeTemplate);
      break;
    case 2:
      wide(kStatusNamedTextCell);
      gap(kStatusFlexibleGap);
      text(kStatusIndexCell, kStatusIndexTemplate);
      icon(0), text(kStatusSizeCell, kStatusSizeTemplate);
      break;
    case 4:
      wide(kStatusNamedTextCell);
      gap(kStatusFlexibleGap);
      cell(kStatusProgressCell, 20 * fontHeight);
      cell(kStatusFixedGap, c);
      text(kStatusIndexCell, kStatusIndexTemplate);
      icon(0), text(kStatusSizeCell, kStatusSizeTemplate);
      break;
    default:
      break;
  }
  return cells;
}
