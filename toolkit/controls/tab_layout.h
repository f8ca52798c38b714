#pragma once
// The tab strip's geometry and the index bookkeeping of its tabs, over plain numbers:
// the shown caption, the strip's parts (menu, scroll and add buttons, tab area), each
// tab's rectangle and parts, scrolling and reordering. The window (tab_window.h) measures
// captions and fonts and feeds them in; nothing here touches a window.
#include <cstdint>
#include <vector>

#include "foundation/rect.h"
#include "foundation/wide_string.h"

namespace Window {

// Strip options.
constexpr std::int32_t kTabCloseButtons = 0x01;
constexpr std::int32_t kTabAddButton = 0x02;
constexpr std::int32_t kTabReorder = 0x08;
constexpr std::int32_t kTabMenuButton = 0x10;
constexpr std::int32_t kTabMenuNotifies = 0x20;
constexpr std::int32_t kTabLargeRowMargins = 0x80;
// Window style bit of a flat strip.
constexpr std::uint32_t kTabFlatStyle = 0x100;

// Notification codes.
constexpr std::int32_t kTabNotifySelect = 0;
constexpr std::int32_t kTabNotifyClose = 1;
constexpr std::int32_t kTabNotifyAdd = 2;
constexpr std::int32_t kTabNotifyContextMenu = 3;
constexpr std::int32_t kTabNotifyHot = 5;
constexpr std::int32_t kTabNotifyMenu = 6;

// Captions longer than 23 characters show their first 20 and "...".
Container::cWideString ShownTabCaption(const Container::cWideString& caption);

struct cTabMetrics {
  std::int32_t fontHeight = 0;  // f, the skin's font height
  std::int32_t marginX = 4;
  std::int32_t marginY = 3;
  cPoint imageSize{16, 16};
  std::int32_t RowHeight() const { return fontHeight + 2 * marginY; }
};

// What one tab's width depends on besides the metrics.
struct cTabWidthInput {
  std::int32_t captionWidth = 0;  // the shown caption's measured width
  bool hasImage = false;
  bool closeButton = false;  // option 1 and the tab is closable
};
std::int32_t TabWidth(const cTabMetrics& metrics, const cTabWidthInput& tab);

struct cTabStripLayout {
  cRect menu, left, right, add;  // empty when absent
  cRect area;                    // the tab area
};

// C the client rectangle, total the sum of the tab widths.
cTabStripLayout ComputeTabStripParts(const cRect& client, std::int32_t leftInset, std::int32_t rightInset,
                                    std::int32_t options, bool flat, std::int32_t rowHeight, std::int32_t total);

struct cTabParts {
  cRect image, text, close;
};

// The tab rectangle of index i among the widths (index == count: an empty tab after the
// last), with its parts when wanted.
cRect TabRect(const cTabMetrics& metrics, const cTabStripLayout& strip, cPoint offset,
              const std::vector<std::int32_t>& widths, const std::vector<cTabWidthInput>& inputs, std::size_t index,
              cTabParts* parts);

// The offset that brings tab [left, right) into the tab area (never below 0).
std::int32_t ScrollOffsetForTab(std::int32_t offset, const cRect& area, std::int32_t tabLeft, std::int32_t tabRight);
// Scroll buttons: the first tab cut at the area's left comes fully in; the first tab
// reaching past the area's right comes fully in. tabLefts/tabRights are on screen.
std::int32_t ScrollLeftOffset(std::int32_t offset, const cRect& area, const std::vector<cRect>& tabs);
std::int32_t ScrollRightOffset(std::int32_t offset, const cRect& area, const std::vector<cRect>& tabs);
// Offset after a resize: no room is left after the last tab while the tabs fit.
std::int32_t ClampTabOffset(std::int32_t offset, const cRect& area, std::int32_t total);
// The offset moved on to the start of the tab that the area's left edge cuts, so no tab
// shows without its start ("◂ rowse"); unchanged when none is cut there, or when the cut
// tab is wider than the area.
std::int32_t WholeTabOffset(std::int32_t offset, const std::vector<std::int32_t>& widths, std::int32_t areaWidth);
// Where tabs are drawn: the area, ending at the last tab wholly inside it when another
// tab reaches past its right edge (that one is left out, not drawn cut). tabs on screen.
cRect ShownTabArea(const cRect& area, const std::vector<cRect>& tabs);

// AdjustRect: r = f + 2 * marginY + f / 4, s = f / 4 (0 when flat).
cRect AdjustTabPageRect(const cTabMetrics& metrics, bool flat, bool larger, const cRect& rect);

// An index that stays on its tab when the tab at from moves to to (removal then
// insertion). -1 stays -1.
std::int32_t TabIndexAfterMove(std::int32_t index, std::int32_t to, std::int32_t from);

// Truncated Euclidean distance, for the reorder threshold (4) and the close release (20).
std::int32_t TabPointerDistance(cPoint a, cPoint b);
constexpr std::int32_t kTabReorderDistance = 4;
constexpr std::int32_t kTabCloseReleaseDistance = 20;

}  // namespace Window
