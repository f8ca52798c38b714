#pragma once
// A picture scaled to fit the box, centred, with a checkerboard behind transparent
// pixels. Linked to a scrolling view, it frames the part of the picture the view shows
// (the owner keeps that rectangle current) and dragging in the box scrolls the view.
// The box keeps only the rendered thumbnail, so the owner calls SetPicture again
// after a size change. Without a linked view, mouse presses do nothing.
#include <cstdint>

#include "raster/picture.h"
#include "toolkit/core/window.h"
#include "toolkit/frames/scroll_wnd.h"

namespace Window {

class cThumbnailBox : public cWindow {
 public:
  cThumbnailBox();
  ~cThumbnailBox() override;

  // Renders the picture (or clears the box for null) and invalidates.
  void SetPicture(const Painter::cPicture* picture);

  void OnAttach(std::uint32_t extraStyle) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;

  void SetLinkedView(cScrollWnd* view) { m_view = view; }
  // The part of the picture the linked view shows, in picture pixels.
  void SetShownRect(const cRect& rect) { m_shown = rect; }
  // XOR frame, or a one-pixel frame of the colour.
  void SetFrame(bool xorFrame, Painter::Color color) {
    m_frameXor = xorFrame;
    m_frameColor = color;
  }
  const cPlacement& GetPlacement() const { return m_placement; }
  const Painter::cPicture& GetBuffer() const { return m_buffer; }
  bool IsDragging() const { return m_dragging; }
  bool HasMoved() const { return m_moved; }

 protected:
  cRect ClientRect() const;
  // The shown rectangle in box pixels.
  cRect MappedFrame() const;
  // A distance in box pixels as a distance in the view's scroll extent.
  cPoint BoxToExtent(cPoint distance) const;

  Painter::cPicture m_buffer;
  cScrollWnd* m_view = nullptr;
  cPlacement m_placement;
  cRect m_shown;
  bool m_frameXor = true;
  Painter::Color m_frameColor = 0xFFFFFFFFu;
  Painter::Color m_background = 0xFFFFFFFFu;
  bool m_dragging = false;
  cPoint m_dragStart;
  cPoint m_lastPoint;
  bool m_moved = false;
  cPoint m_viewStart;
};

}  // namespace Window
