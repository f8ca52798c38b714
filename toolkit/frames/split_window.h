#pragma once
// The draggable bar between two panes of one parent: the bar is a child of the
// parent, the panes are its other children, moved whenever the bar moves.
#include <cstdint>

#include "toolkit/core/window.h"

namespace Window {

class cSplitWindow : public cWindow {
 public:
  static constexpr std::uint32_t kControlId = 0x81CA;
  static constexpr std::uint32_t kVertical = 0x1;      // panes side by side
  static constexpr std::uint32_t kProportional = 0x2;  // drags store the proportion

  cSplitWindow();
  ~cSplitWindow() override;

  // The bar as a visible child with id 0x81CA; an initial split other than {0, 0}
  // replaces the split position. The owner then sets the area and calls RecalcLayout.
  bool Create(cWindow* parent, std::uint32_t style, cWindow* first, cWindow* second, cPoint split);
  // Places the bar in the area, then the panes, and repaints the parent with its children.
  void RecalcLayout() override;
  void PlacePanes();

  LResult OnCreate(tagCREATESTRUCTW* create) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;

  cPoint split{100, 150};
  float proportionX = 0.5f;
  float proportionY = 0.5f;
  std::int32_t thickness = 8;
  cWindow* first = nullptr;
  cWindow* second = nullptr;
  cRect area;

  bool IsDragging() const { return m_dragging; }
  bool HasMoved() const { return m_moved; }

 private:
  bool IsVertical() const;
  bool m_dragging = false;
  cPoint m_start;
  cPoint m_current;
  bool m_moved = false;
};

}  // namespace Window
