#pragma once
// The arithmetic of docked control bars over plain rectangles: the bar parts and sizes,
// the frame's rows from the outside in, the bars inside a row, the splitters' hit test
// and drag, and the dock target under a dragged bar. The window classes (frame_wnd.h,
// control_bar.h) describe their rows and bars in these records, call these functions
// and apply the rectangles; nothing here touches a window, so every rule is testable
// without one. All coordinates are the frame's client coordinates unless said.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/rect.h"

namespace Window {

// Bar styles: the low bits of a control bar's window style.
constexpr std::uint32_t kBarVertical = 0x0001;
constexpr std::uint32_t kBarCaption = 0x0002;
constexpr std::uint32_t kBarGripper = 0x0004;
constexpr std::uint32_t kBarSideCaption = 0x0008;
constexpr std::uint32_t kBarOptionButton = 0x0020;
constexpr std::uint32_t kBarSharable = 0x0080;
constexpr std::uint32_t kBarFillChild = 0x0200;
constexpr std::uint32_t kBarSizableWidth = 0x0400;
constexpr std::uint32_t kBarSizableHeight = 0x0800;
constexpr std::uint32_t kBarSizingBorder = 0x1000;
constexpr std::uint32_t kBarStretchWidth = 0x2000;
constexpr std::uint32_t kBarStretchHeight = 0x4000;
constexpr std::uint32_t kBarSizingStyles = 0x1C00;

// Row sides; top and bottom rows are horizontal.
constexpr std::uint32_t kDockTop = 1;
constexpr std::uint32_t kDockBottom = 2;
constexpr std::uint32_t kDockLeft = 3;
constexpr std::uint32_t kDockRight = 4;
constexpr std::uint32_t kRowNormal = 0;
constexpr std::uint32_t kRowCollapsed = 2;
inline bool IsHorizontalSide(std::uint32_t side) { return side == kDockTop || side == kDockBottom; }

// --- one bar's own geometry ---

// Part codes of a bar's hit test.
constexpr std::int32_t kBarPartNone = 0;
constexpr std::int32_t kBarPartCaption = 1;
constexpr std::int32_t kBarPartDrag = 2;
constexpr std::int32_t kBarPartExpand = 3;
constexpr std::int32_t kBarPartOption = 4;
constexpr std::int32_t kBarPartClose = 5;

struct cBarParts {
  cRect caption;
  cRect drag;
  cRect expand;
  cRect option;
  cRect close;
};

// What the parts depend on besides the client rectangle.
struct cBarGeometry {
  std::uint32_t style = 0;
  bool floating = false;
  bool expanded = true;
  // Docked, visible, in a row of the frame that has no visible docked expanded bar.
  bool dockedWithoutExpandedPeer = false;
  std::int32_t fontHeight = 0;  // the skin font height
  std::int32_t gripperSize = 11;
  cRect margins;  // left, top, right, bottom insets of the inner rectangle
};

// C = font height * 3 / 2; B = font height + font height / 3.
inline std::int32_t BarCaptionSize(std::int32_t fontHeight) { return fontHeight * 3 / 2; }
inline std::int32_t BarButtonSize(std::int32_t fontHeight) { return fontHeight + fontHeight / 3; }
// The caption lies as a strip at the bar's left (true) or across its top.
bool BarHasSideCaption(const cBarGeometry& bar);
// Every part empty for a floating bar or a bar with neither caption nor gripper style.
cBarParts ComputeBarParts(const cBarGeometry& bar, const cRect& client);
// Expand, option, close, drag area, caption in that order; 0 outside them all.
std::int32_t HitTestBarParts(const cBarParts& parts, cPoint point);
// The rectangle less the caption or gripper band and the margins; unchanged while floating.
cRect BarInnerRect(const cBarGeometry& bar, const cRect& rect);
// How much the inner rectangle takes off an empty one: {width, height}.
cPoint BarPartsSize(const cBarGeometry& bar);
// The outer size wanted in a row. textLength is the collapsed caption's length (text
// width + (font / 3) * 3 + 3 * font), read only for a collapsed bar without expanded peer.
cPoint BarDockedSize(const cBarGeometry& bar, cPoint dockedSize, std::int32_t textLength);
// CalcSize of the base bar: the base size (the floating frame's or the remembered
// floating rectangle's), the proposed size replacing each component not kept, then at
// least the minimum.
cPoint BarCalcSize(cPoint base, cPoint proposed, bool ownWidth, bool ownHeight, cPoint minimum);

// Fits a floating frame's sizing rectangle to the outer size {W, H} by its moving edges
// (the WMSZ_* code).
void FitSizingRect(std::int32_t edge, cRect& rect, cPoint outer);
// Pushes the moving edges out so the rectangle is at least the minimum; both minimum
// components 0 leaves it alone and answers false.
bool ClampSizingRect(std::int32_t edge, cRect& rect, cPoint minimum);

// --- rows ---

// One bar as its row sees it. Inputs come from the bar; rect is the bar's window
// rectangle, set by LayoutDockRow for visible docked bars.
struct cDockBarModel {
  std::uint32_t style = 0;
  bool visibleDocked = true;  // WS_VISIBLE and not in a floating frame
  bool expanded = true;
  cPoint want;      // BarDockedSize
  cPoint minimum;   // minimum client size
  cPoint parts;     // BarPartsSize
  cPoint nominal;   // the bar's natural size, for dock targets
  cPoint ownSize;   // CalcSize with 0 x 0 proposed and both own-size flags (row size)
  cRect rect;
  bool dragged = false;  // the bar being dragged (dock targets skip it)
};

struct cDockRowModel {
  std::uint32_t side = kDockTop;
  cPoint size;
  cRect rect;
  std::uint32_t sizeState = kRowNormal;
  // Caption thickness of the row's first bar (font height * 3 / 2) for an all-collapsed row.
  std::int32_t captionThickness = 0;
  std::vector<cDockBarModel> bars;
};

bool RowHasVisibleBars(const cDockRowModel& row);
bool RowHasSplitter(const cDockRowModel& row);
std::size_t RowCountVisibleBars(const cDockRowModel& row);
std::size_t RowCountExpandedBars(const cDockRowModel& row);
// Index of the last visible docked bar, or the bar count.
std::size_t RowLastVisibleBar(const cDockRowModel& row);
// Sum along the row and the largest across of each visible docked bar's own size plus parts.
cPoint RowCalcSize(const cDockRowModel& row);
cPoint RowThickness(const cDockRowModel& row);
// The gap after a row: the splitter thickness across it, or 1 pixel.
std::int32_t RowGap(const cDockRowModel& row, cPoint splitter);
// Places each row with visible bars from the outside in (thickness capped so 32 pixels
// remain), lays out its bars and answers the inner area left.
cRect LayoutDockRows(std::vector<cDockRowModel>& rows, const cRect& area, cPoint splitter);
// Places the visible docked bars of a row inside its rectangle.
void LayoutDockRow(cDockRowModel& row, cPoint splitter);
// The row splitter's rectangle (whether or not the row has one).
cRect RowSplitterRect(const cDockRowModel& row, cPoint splitter);

// --- splitters ---

constexpr std::int32_t kSplitNone = 0;
constexpr std::int32_t kSplitVertical = 1;
constexpr std::int32_t kSplitVerticalHandle = 2;
constexpr std::int32_t kSplitHorizontal = 3;
constexpr std::int32_t kSplitHorizontalHandle = 4;

struct cSplitterHit {
  std::int32_t kind = kSplitNone;
  std::int32_t position = 0;
  std::size_t row = 0;
  std::size_t bar = 0;  // the row's bar count for a row splitter
};
cSplitterHit HitTestDockSplitters(const std::vector<cDockRowModel>& rows, cPoint point, cPoint splitter);
// The row's new stored size while its splitter is dragged from start to point, kept
// within low..high on the dragged axis (0..clientSize when not given).
cPoint DragRowSplitter(std::uint32_t side, cPoint startSize, cPoint start, cPoint point, cPoint clientSize,
                       cPoint low = {0, 0}, cPoint high = {INT32_MAX, INT32_MAX});
// What a splitter drag may make of row `index`'s thickness: at least what its widest
// visible bar needs; at most what leaves the other rows of that axis their room and
// the client area 32 pixels.
void RowDragLimits(const std::vector<cDockRowModel>& rows, std::size_t index, cPoint clientSize, cPoint splitter,
                   cPoint& low, cPoint& high);
// Opens a row for a bar being shown in it: a collapsed row becomes normal, and a row
// thinner than the bar's minimum outer size across it takes the bar's docked outer size
// (at least that minimum). True when the row changed.
bool OpenRowForBar(std::uint32_t& sizeState, cPoint& rowSize, bool horizontalRow, cPoint minimumOuter,
                   cPoint dockedOuter);
// The bar's new outer size while the splitter after it is dragged.
cPoint DragBarSplitter(bool horizontalRow, const cRect& barRect, std::int32_t position, cPoint start,
                       cPoint point, cPoint minimumOuter);

// --- dock targets ---

constexpr std::int32_t kDockTargetNone = 0;
constexpr std::int32_t kDockTargetNewRow = 1;
constexpr std::int32_t kDockTargetInRow = 2;
constexpr std::int32_t kDockTargetInnermost = 3;
constexpr std::size_t kNoBar = std::size_t(-1);

struct cDockTarget {
  std::int32_t kind = kDockTargetNone;
  std::size_t row = 0;
  std::size_t bar = kNoBar;  // the bar after which it goes; kNoBar = front of the row
  std::int32_t side = 0;
  cRect hint;  // client coordinates here; the frame converts it to the screen
};

// The sizes of bars the rules ask for: CalcSize of the dragged bar and of a row's bar.
class cDockSizer {
 public:
  virtual ~cDockSizer() = default;
  virtual cPoint DraggedSize(cPoint proposed, bool ownWidth, bool ownHeight, bool vertical) const = 0;
  virtual cPoint BarSize(std::size_t row, std::size_t bar, cPoint proposed, bool ownWidth, bool ownHeight,
                         bool vertical) const = 0;
};

// The first matching rule: outer edge bands, rows (outer and inner bands, sharable bar
// zones, the row start), inner edge bands of the inner area; kind 0 otherwise.
cDockTarget FindDockTargetIn(const std::vector<cDockRowModel>& rows, const cRect& client, const cRect& inner,
                             cPoint point, const cDockSizer& sizer);

}  // namespace Window
