#pragma once
// The tree window's items and the depth-first walk every tree operation is built on:
// shown rows in pre-order, 16 pixels of indent per level, parent and leaf row heights,
// grid leaves wrapping by the columns that fit, the row layout, the drop target of a
// drag, range selection and the adjacent row. Platform-free, so the walk is tested
// natively; the window (tree_window.h) supplies the view, scroll position and fonts.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/rect.h"
#include "foundation/wide_string.h"

namespace Window {

// Window style bits of a tree (low word).
constexpr std::uint32_t kTreeSingleSelection = 0x0004;
constexpr std::uint32_t kTreeDragItems = 0x0008;
constexpr std::uint32_t kTreeCheckBoxes = 0x0010;
constexpr std::uint32_t kTreeGrid = 0x0020;
constexpr std::uint32_t kTreeSeparators = 0x0040;
constexpr std::uint32_t kTreeExpandButtons = 0x0080;
constexpr std::uint32_t kTreeFullRowSelect = 0x0200;
constexpr std::uint32_t kTreeDragOut = 0x0400;
constexpr std::uint32_t kTreeReport = 0x0800;
constexpr std::uint32_t kTreeSortOnHeader = 0x1000;
constexpr std::uint32_t kTreeStriped = 0x2000;

// Item state bits.
constexpr std::uint8_t kItemSelected = 0x01;
constexpr std::uint8_t kItemChecked = 0x02;
constexpr std::uint8_t kItemHasChildren = 0x04;
constexpr std::uint8_t kItemExpanded = 0x08;
constexpr std::uint8_t kItemBold = 0x10;

// Image index asking the owner when the item is drawn.
constexpr std::int16_t kImageAskOwner = -2;
constexpr std::int32_t kTreeIndent = 16;

class cTreeItem;

// Told of every item DeleteChildren removes, before its own children go, so that it
// can drop every reference it keeps to the item.
class cTreeItemHost {
 public:
  virtual void ItemRemoving(cTreeItem* item) = 0;

 protected:
  ~cTreeItemHost() = default;
};

class cTreeItem {
 public:
  cTreeItem() = default;
  cTreeItem(const cTreeItem&) = delete;
  cTreeItem& operator=(const cTreeItem&) = delete;
  // Children first, then the column texts and texts.
  virtual ~cTreeItem();

  bool IsParent() const { return (state & kItemHasChildren) || !children.empty(); }
  bool IsExpanded() const { return (state & kItemExpanded) != 0; }
  bool IsSelected() const { return (state & kItemSelected) != 0; }
  // A child with the text and image 0 before the index (clamped to the end).
  cTreeItem* InsertChild(std::size_t index, const char16_t* text);
  // Appends an existing item; the item becomes owned.
  cTreeItem* AppendChild(cTreeItem* item);
  // Column 1's text; the vector is made when empty.
  void SetColumnText(const char16_t* text);
  // The text; the measured width is forgotten.
  void SetText(const char16_t* newText);
  // Every child recursively; the host (may be null) hears of each before its children go.
  void DeleteChildren(cTreeItemHost* host);

  // Change it through SetText, so that the next layout measures it again.
  Container::cWideString text;
  Container::cWideString secondText;
  Container::cWideString thirdText;
  std::int16_t linkColumn = -1;
  std::int32_t textWidth = 0;
  std::int16_t imageIndex = -1;
  std::int16_t secondImageIndex = -1;
  std::uint8_t state = 0;
  std::vector<std::unique_ptr<cTreeItem>> children;
  std::vector<Container::cWideString> columnTexts;
  // The font generation textWidth was measured with; 0 never measured.
  std::uint32_t measuredGeneration = 0;
};

// Sizes a tree's rows are made of.
struct cTreeMetrics {
  std::int32_t leafHeight = 20;
  std::int32_t parentHeight = 20;
  std::int32_t fontHeight = 0;
  std::int32_t textRowHeight = 0;
  cPoint imageSize{16, 16};
  cPoint gridArea{64, 64};
  cPoint gridCell{68, 68};
  // An image list or a picture list is set.
  bool hasImages = false;
  // Tablet mode: row heights and the expand button grow by 3/2 (grid cells do not).
  bool largeRows = false;
  std::int32_t Scaled(std::int32_t h) const { return largeRows ? h * 3 / 2 : h; }
  std::int32_t ParentRowHeight() const { return Scaled(parentHeight); }
  std::int32_t LeafRowHeight() const { return Scaled(leafHeight); }
};

// The depth-first walk. The current item is parent->children[index]; the walk has
// ended when index is not below the parent's child count.
struct cTreeItemWalk {
  std::int32_t depth = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  cTreeItem* parent = nullptr;
  std::size_t index = 0;
  std::uint32_t style = 0;
  std::int32_t visits = 0;
  const cTreeMetrics* metrics = nullptr;
  bool shownOnly = true;
  cRect view;
  cPoint scroll;
  std::vector<cTreeItem*> parents;
  std::vector<std::size_t> indices;

  bool Ended() const { return !parent || index >= parent->children.size(); }
  cTreeItem* Current() const { return Ended() ? nullptr : parent->children[index].get(); }
  bool IsGridLeaf() const;
  std::int32_t RowHeight() const;
};

void BeginItemWalk(cTreeItemWalk& walk, const cTreeMetrics& metrics, cTreeItem* start, bool shownOnly,
                   const cRect& view, cPoint scroll, std::uint32_t style);
void NextItemWalk(cTreeItemWalk& walk);
// A grid leaf's cell, or {0, y, view right + scroll x - view left, y + row height}.
cRect GetWalkRowRect(const cTreeItemWalk& walk);

struct cTreeItemLayout {
  cRect row;
  cRect content;
  cRect expandButton;
  cRect checkBox;
  cRect image;
  cRect text;
  cRect leftBox;
  cRect rightBox;
};
// The layout of the walk's current item from its stored text width; the bottom of the
// right-edge boxes for rows, 0 for grid leaves.
std::int32_t ComputeRowLayout(cTreeItemLayout& layout, const cTreeItemWalk& walk);

// Hit parts.
constexpr std::int32_t kHitNothing = 0;
constexpr std::int32_t kHitRow = 2;
constexpr std::int32_t kHitExpandButton = 3;
constexpr std::int32_t kHitCheckBox = 4;
constexpr std::int32_t kHitText = 9;

struct cTreeHitInfo {
  std::int32_t part = kHitNothing;
  cTreeItem* parent = nullptr;
  cTreeItem* item = nullptr;
  cRect row;
};

// Everything a walk over the shown rows of a tree needs.
struct cTreeWalkSource {
  const cTreeMetrics* metrics = nullptr;
  cTreeItem* root = nullptr;
  cRect view;
  cPoint scroll;
  std::uint32_t style = 0;
};

// The shown row under a content point (expand button, check box, text, else the row).
cTreeHitInfo HitTestRows(const cTreeWalkSource& source, cPoint point);

struct cTreeDropTarget {
  cTreeItem* item = nullptr;
  // 1 into the item, 0 before it.
  std::uint8_t position = 0;
};
// The drop target under a content point; position keeps lastPosition where no row says.
cTreeDropTarget FindDropTarget(const cTreeWalkSource& source, cPoint point, std::uint8_t lastPosition);

// More than 4 pixels (the integer part of the distance) starts a drag.
bool DragDistanceReached(cPoint start, cPoint point);

// Range selection from the focus item to the clicked one over the shown rows; the
// items whose selected bit changed, in walk order.
std::vector<cTreeItem*> SelectRangeInRows(const cTreeWalkSource& source, cTreeItem* focus, cTreeItem* clicked,
                                          bool toggle);
// The shown row before (previous) or after the focus item; the last or first row
// without a focus item; null at the ends or when the focus item is not shown.
cTreeItem* FindAdjacentRow(const cTreeWalkSource& source, cTreeItem* focus, bool previous);
// The item's row top and height among the shown rows; false (y 0, the leaf height)
// when it is not shown.
bool FindRow(const cTreeWalkSource& source, const cTreeItem* item, std::int32_t& y, std::int32_t& height,
             cRect* row = nullptr);

// Less than 0 when a goes first. A null comparison keeps the order.
using cTreeItemCompare = std::function<int(const cTreeItem* a, const cTreeItem* b)>;
// The children in the order of a selection sort by the comparison (found by a merge
// sort when no two children compare equal).
void SortTreeChildren(cTreeItem& item, const cTreeItemCompare& compare);

// The text rectangle of report column i: from the row's text left (column 0) or the
// widths before it + 2, to the widths up to it - 2, between the text's top and bottom.
cRect ColumnTextRect(const cRect& text, const std::vector<std::int32_t>& widths, std::size_t column);
// The direction a header click on the column asks for: on the remembered sort column
// descending when its arrow shows ascending (1); on another column when it shows
// descending (2).
bool HeaderClickSortsDescending(std::int64_t column, std::int64_t sortColumn, int arrow);

// The parent holding the item among every item (collapsed too); the root for a
// top-level item, null when none holds it.
cTreeItem* FindParentItem(cTreeItem* root, const cTreeItem* item);

}  // namespace Window
