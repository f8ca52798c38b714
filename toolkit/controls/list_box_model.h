#pragma once
// The arithmetic of the list box, apart from its window: where each item lies in the
// four views, how large the content is, where the navigation keys move the current
// item, the type-ahead match, the thumbnail zoom step and the in-place quicksort of
// the item pointers. The window fills a cListGeometry once per layout or paint and
// asks these functions; nothing here fails, and every division has a non-zero divisor.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/rect.h"

namespace Window {

// View modes (the low three bits of the list's style).
constexpr std::int32_t kListThumbnails = 0;
constexpr std::int32_t kListIcons = 1;
constexpr std::int32_t kListList = 2;
constexpr std::int32_t kListReport = 3;

// The five rectangles of one item in content coordinates.
struct cListItemRects {
  cRect cell;
  cRect imageArea;
  cRect image;
  cRect text;
  cRect check;
};

// What the geometry of a view depends on, read from the list once.
struct cListGeometry {
  std::int32_t mode = kListThumbnails;
  bool textBelow = false;          // style 0x0008
  bool checkBoxes = false;         // style 0x4000
  std::int32_t textLines = 1;
  std::int32_t lineHeight = 16;    // L
  cPoint cell{24, 24};             // slot 92, the current cell
  cPoint configuredCell;           // the list view's column width
  cPoint imageArea{20, 20};        // slot 91
  cPoint image{16, 16};            // the current image size
  cPoint smallImage;               // the small image list's icon size (list view)
  std::int32_t reportRowHeight = 20;    // tablet factor already applied
  std::int32_t reportAreaHeight = 18;
  std::int32_t reportImageSize = 0;
  std::int32_t viewWidth = 0;      // the view rectangle less the own bars
  std::int32_t clientLeft = 0;
  std::int32_t clientRight = 0;
  bool hasHeader = false;          // the header window exists
  std::int32_t headerTotalWidth = 0;
};

// h x 3 / 2 while the tablet mode is on.
std::int32_t TabletRowHeight(std::int32_t height, bool tablet);

// Columns of a grid or list view: the view width over the cell width (the configured
// one in list view); at least 1, also for a cell width of 0.
std::int32_t ListColumnCount(const cListGeometry& g);

// The row height of the grids: the cell height, plus text lines x L + 2 with text below.
std::int32_t ListGridRowHeight(const cListGeometry& g);

// The rectangles of item a with C columns (ListColumnCount).
cListItemRects ListItemRects(const cListGeometry& g, std::int64_t a, std::int32_t columns);

// The content size of n items. Grids: (n mod C) x cell width by ceil(n / C) rows; list
// view: view width - the vertical bar's width by ceil(n / C) rows of L + 4; report: the
// last header column's right edge (or view width - bar width without columns) by n rows.
// Widths below 0 count as 0.
cPoint ListContentSize(const cListGeometry& g, std::int64_t n, std::int32_t columns, std::int32_t verticalBarWidth,
                       bool headerHasColumns, std::int32_t lastColumnRight);

// The items whose cells can meet the content rows [top, bottom): [first, last). Cells
// lie in whole rows, so only these need their geometry while painting.
void ListRowRange(const cListGeometry& g, std::int32_t columns, std::int64_t n, std::int32_t top,
                  std::int32_t bottom, std::int64_t& first, std::int64_t& last);

// The first index in [0, n) of a content point's image area (right and bottom
// exclusive), or -1: the items are walked in order, the first hit wins.
std::int64_t ListItemFromPoint(const cListGeometry& g, std::int64_t n, cPoint point);

// The current index after a navigation key (virtual-key codes: PRIOR 0x21, NEXT 0x22,
// END 0x23, HOME 0x24, LEFT 0x25, UP 0x26, RIGHT 0x27, DOWN 0x28). c outside [0, n)
// counts as none; P is the number of items a page moves. Needs n >= 1.
std::int64_t ListNavigate(std::uint32_t key, std::int64_t c, std::int64_t n, std::int32_t columns,
                          std::int32_t page, bool report);

// One axis of EnsureVisible: the new scroll position for an item [itemLow, itemHigh)
// against the visible content [viewLow, viewHigh).
std::int32_t EnsureVisibleAxis(std::int32_t itemLow, std::int32_t itemHigh, std::int32_t viewLow,
                               std::int32_t viewHigh);

// The report view scrolls in whole rows, so its top row always stands whole under the
// header. WholeRowHeight: a content height of `height` padded so that the last scroll
// position (height less the view's height) is a whole number of rows too; a content
// that fits, or a row height of 0 or less, stays as it is.
std::int32_t WholeRowHeight(std::int32_t height, std::int32_t viewHeight, std::int32_t rowHeight);

// A scroll position on a whole row: rounded up (an item's bottom brought into view
// stays in view), else to the nearest row, halves up. Unchanged for a row height of 0
// or less; never below 0.
std::int32_t WholeRowPosition(std::int32_t position, std::int32_t rowHeight, bool up);

// One step of the thumbnail zoom: the new image height for a wheel delta or key (sign
// only); -1 when nothing changes (zero delta, 16 or less going down, 256 or more up).
std::int32_t ListZoomHeight(std::int32_t height, std::int32_t delta);

// ASCII letters folded, nothing else: the type-ahead comparison of one unit.
bool TypeAheadEqual(char16_t a, char16_t b);

// The type-ahead search over n texts: the index found, or n. text(i) gives item i's
// text as {pointer, length}.
template <class TextOf>
std::int64_t FindItemByPrefixIn(const char16_t* buffer, std::int64_t k, std::int64_t n, std::int64_t current,
                                TextOf text) {
  if (k <= 0 || n <= 0) return n;
  bool same = true;
  for (std::int64_t i = 1; i < k; ++i) same = same && buffer[i] == buffer[0];
  const std::int64_t compared = same ? 1 : k;
  std::int64_t start = 0;
  if (current >= 0 && current < n) start = same ? (current + 1) % n : current;
  for (std::int64_t step = 0; step < n; ++step) {
    const std::int64_t i = (start + step) % n;
    const std::pair<const char16_t*, std::int64_t> t = text(i);
    if (t.second < compared) continue;
    std::int64_t j = 0;
    while (j < compared && TypeAheadEqual(t.first[j], buffer[j])) ++j;
    if (j == compared) return i;
  }
  return n;
}

// The in-place quicksort of [first, last) with compare(a, b, context): the first
// element is the pivot; every element e with compare(pivot, e) < 0 (descending) or
// > 0 (ascending) joins a block right after the pivot, which then swaps with the
// block's last element. The smaller side is sorted by recursion and the larger by the
// loop, so the stack stays logarithmic; the parts are disjoint, so the order is the
// same as recursing on the left part always. Not stable.
template <class T, class Compare, class Context>
void QuickSortItems(T* first, T* last, Compare compare, Context context, bool descending) {
  while (last - first > 1) {
    T* block = first;
    for (T* e = first + 1; e < last; ++e) {
      const int order = compare(*first, *e, context);
      if (descending ? order < 0 : order > 0) {
        ++block;
        std::swap(*block, *e);
      }
    }
    std::swap(*first, *block);
    if (block - first < last - (block + 1)) {
      QuickSortItems(first, block, compare, context, descending);
      first = block + 1;
    } else {
      QuickSortItems(block + 1, last, compare, context, descending);
      last = block;
    }
  }
}

// Case-insensitive order of two optional texts (null = missing): a missing left text
// is less than a present one and equal to a missing one; present texts compare with
// ASCII letters folded to lower case, as the C run time does.
int CompareOptionalTexts(const char16_t* a, const char16_t* b);

// Takes the flagged elements out in order and inserts them as one block at target
// (-1, a negative value or one beyond the rest: the end), the target first reduced by
// one for each taken element before it. The new index of the element that stood at
// follow (-1 when follow is outside the vector).
template <class T, class IsTaken>
std::int64_t MoveTakenTo(std::vector<T>& items, std::int64_t target, std::int64_t follow, IsTaken taken) {
  const std::int64_t n = std::int64_t(items.size());
  std::vector<T> block, rest;
  std::int64_t followBlock = -1, followRest = -1, before = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    if (taken(items[std::size_t(i)])) {
      if (i == follow) followBlock = std::int64_t(block.size());
      if (target >= 0 && i < target) ++before;
      block.push_back(items[std::size_t(i)]);
    } else {
      if (i == follow) followRest = std::int64_t(rest.size());
      rest.push_back(items[std::size_t(i)]);
    }
  }
  std::int64_t at = target < 0 ? std::int64_t(rest.size()) : target - before;
  if (at > std::int64_t(rest.size())) at = std::int64_t(rest.size());
  items.clear();
  items.insert(items.end(), rest.begin(), rest.begin() + at);
  items.insert(items.end(), block.begin(), block.end());
  items.insert(items.end(), rest.begin() + at, rest.end());
  if (followBlock >= 0) return at + followBlock;
  if (followRest >= 0) return followRest < at ? followRest : followRest + std::int64_t(block.size());
  return -1;
}

// The lines of an icon or thumbnail caption `width` pixels wide, at most `maxLines`: a
// line ends after a blank (dropped), '_', '-', '.', ',', ')' or ']', never inside a run of
// letters and digits ("holiday_2024.jpg" goes "holiday_" / "2024.jpg", not "holiday_20" /
// "24.jpg"). What does not fit the last line, or a part wider than a line with no such
// place in it, stays on its line for the painter to cut with "...", and `whole` is false.
// `measure` answers a text's width in pixels.
struct cCaptionLines {
  std::vector<std::u16string> lines;
  bool whole = true;
};
cCaptionLines CaptionLines(std::u16string_view text, std::int32_t width, std::int32_t maxLines,
                           const std::function<std::int32_t(std::u16string_view)>& measure);

}  // namespace Window
