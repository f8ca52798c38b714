#pragma once
// A frame's bar arrangement as plain records: rows in order, the bars of each row in
// order, their sizes, floating places and modes. The frame captures and applies them
// (frame_wnd.h); here they are exchanged with a settings node and checked, so a
// hand-edited or damaged settings file cannot place a bar where nobody can reach it.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/data_accessor.h"
#include "foundation/rect.h"

namespace Window {

struct cBarRecord {
  std::int32_t id = 0;  // the bar window's control id
  std::uint32_t visibleModes = 1;
  std::uint8_t floating = 0;
  std::uint8_t expanded = 1;
  cPoint size;  // docked client size
  cRect rect;   // floating frame rectangle in screen coordinates
};

struct cDockRecord {
  std::vector<std::unique_ptr<cBarRecord>> bars;
  std::uint32_t side = 0;  // 1 top, 2 bottom, 3 left, 4 right
  cPoint size;
  std::uint32_t sizeState = 0;
  // False when a loaded row lacked its side, size or size state, or named no side.
  bool valid = true;
};

using cBarLayout = std::vector<std::unique_ptr<cDockRecord>>;

// Reads the layout from the node's children (appending; pass an empty layout) or writes
// it as the node's children. Loading answers false when a row is invalid.
bool ExchangeBarLayout(bool loading, cDataAccessor::cNode& node, cBarLayout& layout);

// False for an empty layout or one holding an invalid row: the caller builds its
// default layout instead.
bool IsBarLayoutUsable(const cBarLayout& layout);

// Brings a rectangle that lies outside every work area back onto the nearest one
// (moved, and shrunk when larger than it). Rectangles touching a work area and an empty
// list of work areas leave it alone.
cRect PlaceRectOnWorkAreas(const cRect& rect, const std::vector<cRect>& workAreas);

// Clamps every stored size to 0 .. the frame's client size and places every floating
// rectangle on a work area.
void SanitizeBarLayout(cBarLayout& layout, cPoint frameSize, const std::vector<cRect>& workAreas);

}  // namespace Window
