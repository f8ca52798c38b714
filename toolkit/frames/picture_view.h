#pragma once
// One picture in a scrolling, zoomable window: fitted to the width, the height or the
// whole view, or at a fixed percentage (picture_zoom.h). Ctrl+wheel zooms around the
// mouse, a picture larger than the view pans with the left button, and a fitting one
// shows under a 2x magnifier while the button is held. Transparent pixels show a
// checkerboard. Without a picture the view is all checkerboard and fitting does
// nothing; a zero-sized client keeps 100 % and leaves the buffer alone.
#include <cstdint>

#include "raster/picture.h"
#include "toolkit/frames/picture_zoom.h"
#include "toolkit/frames/scroll_wnd.h"

namespace Window {

class cPictureView;

// Shows the source at twice its size while active, panned by the mouse.
class cMagnifier {
 public:
  virtual ~cMagnifier() = default;
  // Active, the view captures the mouse, placement computed, view invalidated.
  virtual void Begin(cPictureView* view);
  // Inactive, the capture released, view invalidated.
  virtual void End(cPictureView* view);
  virtual void Move(cPictureView* view, std::uint32_t keys, cPoint point);

  cRect source{0, 0, 1, 1};
  bool active = false;
  cPoint mouse;
  cPlacement placement;
};

class cPictureView : public cScrollWnd {
 public:
  cPictureView();
  ~cPictureView() override;

  // Copies the picture (pixels and information) or frees it for null or an empty
  // picture, then fits the zoom keeping the anchor and repaints.
  void SetPicture(const Painter::cPicture* picture);
  // The same, turned upright as the copy's Exif Orientation says.
  void SetPictureWithExif(const Painter::cPicture* picture);
  // Holds the picture's own buffer, shared (a copy only of one in another format or
  // without a buffer of its own), so a big picture shown by several views costs one
  // picture of memory; turned upright as its Exif record says when asked.
  void SharePicture(const Painter::cPicture* picture, bool exifUpright);
  // The picture its owner just put into the view's own (moved in, not copied): turned
  // upright as its record says unless it is already, refitted and repainted.
  void PictureTaken(bool upright);
  std::int32_t GetFitZoomPercent();

  // Renders a rectangle of the view into the view buffer.
  virtual void RenderRect(const cRect& rect);
  // Recomputes the zoom and the scroll area; nothing without a picture.
  virtual void FitZoom(bool keepAnchor);

  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) override;

  // Adds the view area to the dirty rectangle and invalidates it.
  void InvalidateView();

  const Painter::cPicture& GetPicture() const { return m_picture; }
  const Painter::cPicture& GetViewBuffer() const { return m_buffer; }
  cPictureZoom& Zoom() { return m_zoom; }
  cMagnifier& GetMagnifier() { return m_magnifier; }
  void SetZoomAtMouse(bool on) { m_zoomAtMouse = on; }

 protected:
  bool HasPicture() const { return m_picture.pixels != nullptr; }
  void AfterPictureSet();

  cPoint m_checkerCell{4, 4};
  Painter::cPicture m_picture;
  cPictureZoom m_zoom;
  Painter::cPicture m_buffer;
  cRect m_dirty;
  cRect m_lastPainted;
  bool m_zoomAtMouse = true;
  cMagnifier m_magnifier;
};

}  // namespace Window
