#pragma once
// The core's column header window seen as the list box's and the tree's header: it
// answers both views over one cHeaderWindow, which it owns. The header reports clicks
// (code 0) and changed widths (code 1) to its parent window by WM_COMMAND.
#include <cstdint>
#include <vector>

#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/header_window.h"

namespace Window {

class cColumnHeader final : public cListHeader, public cTreeHeader {
 public:
  cColumnHeader() = default;
  ~cColumnHeader() override;

  cHeaderWindow& Header() { return m_window; }

  // --- both ---
  cWindow* GetWindow() override { return &m_window; }
  std::int32_t GetClickedColumn() const override { return m_window.hit.column; }
  // Centred columns (format bits 2-3 equal to 4) give 1, right-aligned ones (low bits 1)
  // 2; the header draws every caption from the left.
  std::int32_t GetColumnAlignment(std::int32_t column) const override;
  // The column's own direction, shown or not: 0 none, 1 ascending, 2 descending.
  std::int32_t GetSortArrow(std::int32_t column) const override;

  // --- the list's ---
  // A visible child of the owner over the rectangle, with no columns yet.
  bool CreateWindowIn(cWindow* owner, const cRect& rect) override;
  std::int32_t GetColumnCount() const override { return std::int32_t(m_window.columns.size()); }
  cRect GetColumnRect(std::int32_t column) const override;
  void SetSortArrow(std::int32_t column, std::int32_t arrow) override;
  void SetSortColumn(std::int64_t column) override;
  std::int32_t GetTotalWidth() const override { return m_window.GetTotalWidth(); }
  void SetOffset(std::int32_t offset) override { m_window.scrollOffset.x = offset; }

  // --- the tree's ---
  bool IsShown() const override;
  void ShowHeader(bool show) override;
  void PlaceHeader(const cRect& rect) override;
  std::int32_t GetHeaderHeight() const override;
  std::vector<std::int32_t> GetColumnWidths() const override;

 private:
  cHeaderWindow m_window;
};

}  // namespace Window
