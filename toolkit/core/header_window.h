#pragma once
// The self-drawn column header of the list box's report view: captions, the sort
// arrow, clicks and width dragging. The owner scrolls it by setting the scroll offset
// and learns of clicks (code 0) and changed widths (code 1) through WM_COMMAND.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/rect.h"
#include "foundation/wide_string.h"
#include "toolkit/core/edit_header_model.h"
#include "toolkit/core/window.h"

namespace Window {

struct cHeaderColumn {
  Container::cWideString caption;
  std::int32_t width = 0;
  // Bits 2-3 equal to 4 centre the caption; anything else aligns it left.
  std::int32_t format = 0;
  std::uintptr_t userData = 0;
  // 0 none, 1 ascending, other values descending.
  std::int32_t sortDirection = 0;
};

struct cHeaderHit {
  std::int32_t kind = HeaderHitNothing;
  std::int32_t column = -1;
};

constexpr std::uint32_t kHeaderClicked = 0;
constexpr std::uint32_t kHeaderWidthChanged = 1;

class cHeaderWindow : public cWindow {
 public:
  cHeaderWindow() = default;

  // Before the column of the index (at the end when it equals the count); an index
  // outside 0..count appends.
  void InsertColumn(std::int32_t index, const char16_t* caption, std::int32_t format, std::int32_t width,
                    std::uintptr_t userData);
  void DeleteAllColumns();
  // Client rectangle of the column without the scroll offset; the live width counts
  // while its divider is dragged. An index past the columns gives an empty rectangle
  // at the total width.
  cRect& GetColumnRect(cRect& out, std::int32_t index) const;
  // The sum of the widths; the client width without columns.
  std::int32_t GetTotalWidth() const;
  // Point in content coordinates (client plus scroll offset).
  std::int32_t HitTest(cPoint point, cHeaderHit& out) const;

  bool OnEraseBackground(GDI::cDC*) override { return true; }
  bool OnPaint() override;
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;

  std::vector<std::unique_ptr<cHeaderColumn>> columns;
  bool tracking = false;
  cPoint pressPoint;
  cPoint currentPoint;
  bool moved = false;
  // Takes the mouse capture during a press; the header itself when null.
  cWindow* captureWindow = nullptr;
  cHeaderHit hit;
  bool pressedLook = false;
  cPoint scrollOffset;
  std::int32_t sortColumn = -1;

 private:
  std::vector<std::int32_t> Widths() const;
  cHeaderDrag Drag() const;
  cRect ClientRect() const;
  void InvalidateColumn(std::int32_t index, bool erase);
  void Notify(std::uint32_t code);
};

}  // namespace Window
