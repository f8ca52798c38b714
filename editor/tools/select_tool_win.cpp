/*
 * Draws the select tool's marks over the canvas with the flat GDI+ functions, and takes or gives
 * up the mouse capture. DrawOverlay opens a GDI+ surface on the given device context, draws the
 * selection's outlines, transform handles and rubber band, and passes the same graphics to
 * DrawHandles while a path is being edited. DrawHandles reads the document's selected points and
 * the tool's current hit to choose fills and line widths. The drawing works on copies of the
 * transform box and leaves the tool's own state as it was.
 */
#include <windows.h>

#include <algorithm>

// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
// (objidl.h first)
#include <gdiplus.h>

#include "document/group.h"
#include "editor/doc.h"
#include "editor/tools/gdiplus_ellipse_win.h"
#include "editor/tools/gdiplus_surface_win.h"
#include "editor/tools/path_points.h"
#include "editor/tools/select_tool.h"

namespace {

namespace Gp = Gdiplus::DllExports;

// The corners must come in order round the shape, because the polygon joins neighbours and closes
// from the last to the first. The width is in device pixels, so the line does not thicken with the
// zoom. If the pen cannot be made, nothing is drawn.
void DrawQuad(Gdiplus::GpGraphics* graphics, std::uint32_t color, float width, const cPoint corners[4]) {
  Gdiplus::GpPen* pen = nullptr;
  if (Gp::GdipCreatePen1(color, width, Gdiplus::UnitPixel, &pen) != Gdiplus::Ok) return;
  Gdiplus::Point p[4];
  for (int i = 0; i < 4; ++i) p[i] = Gdiplus::Point(corners[i].x, corners[i].y);
  Gp::GdipDrawPolygonI(graphics, pen, p, 4);
  Gp::GdipDeletePen(pen);
}

}  // namespace

void cSelectTool::DrawOverlay(void* deviceContext, const cCoordMapping& mapping) {
  if (!m_view || !m_doc || !deviceContext || !m_doc->GetFloatingPicture().IsEmpty()) return;
  cGdiplusSurfaceOnDC on(static_cast<HDC>(deviceContext));
  auto* graphics = static_cast<Gdiplus::GpGraphics*>(on.surface.graphics);
  if (!graphics) return;
  const auto& selection = m_doc->GetSelection();
  const std::uint32_t accent = SelectionAccentColor();
  for (Morlaven::cMvObject* object : selection) {
    if (object->TypeNumber() == Morlaven::kMvTypeBackground) continue;
    const bool group = object->TypeNumber() == Morlaven::kMvTypeGroup;
    // Within a multiple selection a group gets no outline of its own. A group selected alone uses
    // m_box as it stands, while other objects put in their own transform and local rectangle
    // below.
    if (group && selection.size() > 1) continue;
    cTransformBox outline = m_box;
    outline.flags = cTransformBox::kFlagOutline;
    if (!group) {
      outline.placement = object->transform;
      outline.rect = object->GetLocalRect();
    }
    // The placement may just have been replaced, so the matrix has to be rebuilt before the
    // corners are computed.
    outline.RebuildMatrix();
    cPoint corners[4];
    outline.CornersToView(corners, outline.rect, mapping);
    // With several objects selected, the last one is outlined in black to tell it from the others;
    // a single object keeps the accent colour.
    const bool current = selection.size() > 1 && object == selection.back();
    DrawQuad(graphics, current ? 0xFF000000u : accent, 1.0f, corners);
  }
  Morlaven::cMvObject* current = m_doc->GetCurrentObject();
  if (selection.size() > 1 ||
      (current && current->TypeNumber() != Morlaven::kMvTypeBackground && !current->locked)) {
    // Works on a copy, so clearing the outline flag does not touch m_box.
    cTransformBox handles = m_box;
    handles.flags &= ~cTransformBox::kFlagOutline;
    handles.Draw(on.surface, mapping, accent, HandleMetric());
  }
  if (IsEditingPath())
    if (Morlaven::cMvPath* path = GetEditedPath()) DrawHandles(graphics, mapping, *path);
  if (m_drag.active && m_dragKind == kDragBand && m_pathDrag == 0) {
    cRect band{mapping.CanvasToClientX(m_drag.start.x), mapping.CanvasToClientY(m_drag.start.y),
               mapping.CanvasToClientX(m_drag.current.x), mapping.CanvasToClientY(m_drag.current.y)};
    // GDI+ draws no rectangle of negative width or height, which a drag up or to the left would
    // give: edges 50 and 20 become 20 and 50, a width of 30.
    RectNormalize(band);
    Gdiplus::GpPen* pen = nullptr;
    if (Gp::GdipCreatePen1(accent, 1.5f, Gdiplus::UnitPixel, &pen) == Gdiplus::Ok) {
      Gp::GdipDrawRectangleI(graphics, pen, band.left, band.top, band.right - band.left, band.bottom - band.top);
      Gp::GdipDeletePen(pen);
    }
  }
}

// Paints from back to front: first the curves of the whole path, then for each sub-path the lines
// to the handles, the anchors, and the handle ends on top. Changing the order would let lines run
// across the marks.
void cSelectTool::DrawHandles(void* surface, const cCoordMapping& mapping, const Morlaven::cMvPath& path) {
  auto* graphics = static_cast<Gdiplus::GpGraphics*>(surface);
  if (!graphics || !m_doc) return;
  const std::uint32_t lineColor = SelectionAccentColor();
  Gdiplus::GpPen* thin = nullptr;
  Gdiplus::GpPen* thick = nullptr;
  Gdiplus::GpSolidFill* white = nullptr;
  Gdiplus::GpSolidFill* grey = nullptr;
  Gp::GdipCreatePen1(lineColor, 1.0f, Gdiplus::UnitPixel, &thin);
  Gp::GdipCreatePen1(lineColor, 3.0f, Gdiplus::UnitPixel, &thick);
  Gp::GdipCreateSolidFill(0xFFFFFFFFu, &white);
  Gp::GdipCreateSolidFill(0xFF777777u, &grey);
  // Draws only if the two pens and two brushes were made. The pointers start as null, so after a
  // partial failure the cleanup deletes just those that exist.
  if (thin && thick && white && grey) {
    const auto& subs = path.subPaths;
    const auto& points = m_doc->GetPathPoints();
    auto selected = [&](std::size_t s, std::size_t i) {
      return std::find(points.begin(), points.end(), cMvPathPoint{std::int64_t(s), std::int64_t(i)}) != points.end();
    };
    const cPathHit& hit = m_pathHit;
    for (std::size_t s = 0; s < subs.size(); ++s) {
      if (!subs[s]) continue;
      const std::size_t segments = PathPoints::SegmentCount(*subs[s]);
      for (std::size_t k = 0; k < segments; ++k) {
        cPointF p[4];
        if (!PathPoints::SegmentControls(*subs[s], k, p)) continue;
        // 32 chords need 33 points. HitTestHandles samples the curve in the same steps, so the
        // line on screen is the one that reacts to the pointer.
        Gdiplus::Point line[33];
        for (int j = 0; j <= 32; ++j) {
          const cPointF c = PathPoints::CubicPoint(p, float(j) / 32.0f);
          const cPoint at = PathPointToClient(path, c.x, c.y);
          line[j] = Gdiplus::Point(at.x, at.y);
        }
        const bool hovered = !m_drag.active && hit.kind == 5 && hit.subPath == std::int64_t(s) &&
                             hit.point == std::int64_t(k);
        Gp::GdipDrawLinesI(graphics, hovered ? thick : thin, line, 33);
      }
    }
    const cPoint hs = GetPointHandleSize();
    // Forces an odd size so that the mark has a centre pixel: 8 becomes 9 and reaches 4 pixels to
    // both sides of the point, while 7 stays 7.
    const std::int32_t w = 2 * (hs.x / 2) + 1, h = 2 * (hs.y / 2) + 1;
    for (std::size_t s = 0; s < subs.size(); ++s) {
      if (!subs[s]) continue;
      const auto& anchors = subs[s]->anchors;
      for (std::size_t i = 0; i < anchors.size(); ++i) {
        if (!selected(s, i)) continue;
        const Outline::cAnchor& a = anchors[i];
        const cPoint at = PathPointToClient(path, a.x, a.y);
        const cPoint in = PathPointToClient(path, a.x + a.inHandle.x, a.y + a.inHandle.y);
        const cPoint out = PathPointToClient(path, a.x + a.outHandle.x, a.y + a.outHandle.y);
        Gp::GdipDrawLineI(graphics, thin, at.x, at.y, in.x, in.y);
        Gp::GdipDrawLineI(graphics, thin, at.x, at.y, out.x, out.y);
      }
      for (std::size_t i = 0; i < anchors.size(); ++i) {
        const Outline::cAnchor& a = anchors[i];
        const cPoint at = PathPointToClient(path, a.x, a.y);
        const std::int32_t x = at.x - w / 2, y = at.y - h / 2;
        Gdiplus::GpSolidFill* fill = selected(s, i) ? white : grey;
        // A square marks the first anchor, so the start of the sub-path can be told from the round
        // ones.
        if (i == 0) {
          Gp::GdipFillRectangleI(graphics, fill, x, y, w, h);
          Gp::GdipDrawRectangleI(graphics, thin, x, y, w, h);
        } else {
          FillOverlayEllipse(graphics, fill, float(x), float(y), float(w), float(h));
          DrawOverlayEllipse(graphics, thin, float(x), float(y), float(w), float(h));
        }
      }
      for (std::size_t i = 0; i < anchors.size(); ++i) {
        if (!selected(s, i)) continue;
        const Outline::cAnchor& a = anchors[i];
        for (const cPointF& handle : {a.inHandle, a.outHandle}) {
          // A zero handle lies on its anchor, and its mark would cover the anchor's.
          if (handle.x == 0.0f && handle.y == 0.0f) continue;
          const cPoint at = PathPointToClient(path, a.x + handle.x, a.y + handle.y);
          FillOverlayEllipse(graphics, white, float(at.x - w / 2), float(at.y - h / 2), float(w), float(h));
          DrawOverlayEllipse(graphics, thin, float(at.x - w / 2), float(at.y - h / 2), float(w), float(h));
        }
      }
    }
  }
  if (thin) Gp::GdipDeletePen(thin);
  if (thick) Gp::GdipDeletePen(thick);
  if (white) Gp::GdipDeleteBrush(white);
  if (grey) Gp::GdipDeleteBrush(grey);
}

// Does nothing without a window or a handle. The capture is released only if this window still
// holds it, so one that has since gone to another window is not taken away.
void CaptureToolMouse(Window::cWindow* window, bool capture) {
  if (!window) return;
  if (capture) {
    if (window->GetHandle()) SetCapture(window->GetHandle());
  } else if (window->GetHandle() && GetCapture() == window->GetHandle()) {
    ReleaseCapture();
  }
}
