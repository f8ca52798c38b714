#include "editor/view/scene_render.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "document/picture_object.h"
#include "document/scene.h"
#include "raster/canvas.h"
#include "raster/picture.h"
#include "raster/region_mask.h"

namespace {

cRect Intersection(const cRect& a, const cRect& b) {
  cRect out;
  RectIntersect(a, out, b);
  return out;
}

bool HasArea(const cRect& r) { return r.right > r.left && r.bottom > r.top; }

// The bottom object is a visible background and the scene has no style of its own.
bool HidesChecker(Morlaven::cMvScene& scene) {
  if (scene.root.children.empty() || scene.sceneStyle.HasItems()) return false;
  const Morlaven::cMvBackground* background = scene.GetBackground();
  return background && background->visible;
}

// Source-over of a colour of alpha 0x80 (BlendColorOntoPixel's result to the bit):
// on opaque pixels, nearly all of a view, each byte's result depends on that byte
// alone, so three tables of 256 give it.
class cMinorBlend {
 public:
  explicit cMinorBlend(Painter::Color color) : m_color(color) {
    constexpr int w = 0x80;
    const int s[3] = {int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)};
    for (int c = 0; c < 3; ++c)
      for (int v = 0; v < 256; ++v) m_table[c][v] = std::uint8_t(v + w * (s[c] - v) / 255);
  }
  void operator()(std::uint8_t* p) const {
    if (p[3] != 255) {
      Painter::BlendColorOntoPixel(p, m_color);
      return;
    }
    p[0] = m_table[0][p[0]];
    p[1] = m_table[1][p[1]];
    p[2] = m_table[2][p[2]];
  }

 private:
  Painter::Color m_color;
  std::uint8_t m_table[3][256];
};

}  // namespace

bool SceneRenderFollowsScroll(Morlaven::cMvScene& scene) { return HidesChecker(scene); }

bool RenderSceneToBuffer(Painter::cPicture& buffer, Morlaven::cMvScene& scene, const cRect& r,
                         const cSceneRenderRequest& request) {
  const cRect& view = request.viewRect;
  if (!HasArea(view)) return false;
  const std::int32_t vw = view.Width(), vh = view.Height();
  if (buffer.IsEmpty() || buffer.width != vw || buffer.height != vh || buffer.format != Painter::Argb32)
    if (!buffer.Create32(vw, vh)) return false;

  const cRect clip = Intersection(Intersection(r, view), cRect(0, 0, vw, vh));
  buffer.rect = clip;
  Painter::cCanvas canvas(buffer);
  canvas.mapping = request.mapping.AsWindowToViewport();
  canvas.clip = clip;
  if (!HasArea(clip)) return true;

  const Painter::cPicture& styled = scene.styledComposite;
  cRect content(0, 0, scene.width, scene.height);
  if (!styled.IsEmpty()) scene.GetStyledBounds(content);
  const cRect onScreen = request.mapping.CanvasToClient(content);

  // Outside colour around the content, then the frame just outside it.
  canvas.FillOutsideRect(Intersection(onScreen, cRect(0, 0, vw, vh)), request.look.outsideColor);
  const cRect frame(onScreen.left - 1, onScreen.top - 1, onScreen.right + 1, onScreen.bottom + 1);
  if (HasArea(Intersection(frame, clip))) {
    buffer.DrawHorizontalLine(frame.left, frame.top, frame.right, 0);
    buffer.DrawHorizontalLine(frame.left, frame.bottom - 1, frame.right, 0);
    if (std::int64_t(frame.bottom) - frame.top > 2) {
      buffer.DrawVerticalLine(frame.left, frame.top + 1, frame.bottom - 1, 0);
      buffer.DrawVerticalLine(frame.right - 1, frame.top + 1, frame.bottom - 1, 0);
    }
  }

  // Where the content is not drawn (no composite, or a render short of memory) the
  // canvas is cleared, so the checker shows there rather than the buffer's old or
  // never-written pixels (black on screen).
  const cRect canvasArea = Intersection(onScreen, clip);
  bool shown = false;
  try {
    const bool drawn = request.hooks && request.hooks->DrawContent(buffer, clip, request.mapping, view);
    if (request.hooks && !drawn) request.hooks->RenderDirty();
    shown = drawn;

    const Painter::cPicture& source = styled.IsEmpty() ? scene.composite : styled;
    if (!drawn && !source.IsEmpty()) {
      // Reduced or equal: bilinear; enlarged: squares, unless smoothing is on.
      const bool smooth = content.Height64() >= onScreen.Height64() || request.look.smoothing;
      const cRect whole(0, 0, source.width, source.height);
      // At 1:1 both filters give the source's own pixels.
      if (onScreen.Width64() == source.width && onScreen.Height64() == source.height)
        buffer.CopyRect(cPoint{onScreen.left, onScreen.top}, source, whole);
      else
        buffer.StretchFrom(onScreen, source, whole, smooth ? 1 : 0);
      shown = true;
    }
  } catch (const std::bad_alloc&) {
    shown = false;
  }
  if (!shown && HasArea(canvasArea)) buffer.FillRect(canvasArea, 0);

  // Cleared, the canvas shows the checker even under a visible background.
  if (!HidesChecker(scene) || !shown) {
    const cRect checker = canvasArea;
    if (HasArea(checker))
      buffer.BlendChecker(checker, request.look.checkerSize, request.look.checkerSize,
                          request.look.checkerColor1, request.look.checkerColor2);
  }

  if (request.hooks) request.hooks->DrawInScene(buffer, clip);
  if (request.gridVisible) DrawSceneGrid(buffer, scene, request.mapping, request.look);
  return true;
}

void DrawSceneGrid(Painter::cPicture& buffer, Morlaven::cMvScene& scene, const cCoordMapping& m,
                   const cSceneViewLook& look) {
  const std::int32_t S = look.gridSizeNew;
  if (S < 1 || look.gridDivision < 1) return;
  const std::int32_t D = std::max(1, S / look.gridDivision);
  scene.grid.spacing = cPoint{D, D};
  const std::int32_t W = scene.width, H = scene.height;
  const Painter::Color major = look.gridColor;
  const cMinorBlend blendMinor((look.gridColor & 0x00FFFFFFu) | 0x80000000u);
  const cRect& clip = buffer.rect;

  // Vertical lines, between the canvas top and bottom on screen. Minor columns lie
  // strictly between majors, so no two columns share a pixel and they are drawn row
  // by row.
  const std::int64_t numX = m.numeratorX ? m.numeratorX : 1, numY = m.numeratorY ? m.numeratorY : 1;
  if (std::int64_t(S) * m.denominatorX / numX >= 2) {
    const bool minorOn = std::int64_t(D) * m.denominatorX / numX >= 2;
    const std::int32_t y0 = std::max(m.CanvasToClientY(0), clip.top);
    const std::int32_t y1 = std::min(m.CanvasToClientY(H), clip.bottom);
    std::vector<std::int32_t> majors, minors;
    auto column = [&](std::int64_t k, std::vector<std::int32_t>& list) {
      const std::int32_t x = m.CanvasToClientX(std::int32_t(k));
      if (x >= clip.left && x < clip.right) list.push_back(x);
    };
    for (std::int64_t s = 0; s <= std::int64_t(W) + S; s += S) {
      if (minorOn)
        for (std::int64_t k = s - S + D; k < s && k < W; k += D)
          if (k > 0) column(k, minors);
      if (s < W) column(s, majors);
    }
    for (std::int32_t y = y0; y < y1; ++y) {
      std::uint8_t* row = buffer.Row(y);
      for (std::int32_t x : majors) Painter::StorePixel(row + std::ptrdiff_t(x) * 4, major);
      for (std::int32_t x : minors) blendMinor(row + std::ptrdiff_t(x) * 4);
    }
  }
  // Horizontal lines, between the canvas left and right on screen.
  if (std::int64_t(S) * m.denominatorY / numY >= 2) {
    const bool minorOn = std::int64_t(D) * m.denominatorY / numY >= 2;
    const std::int32_t x0 = std::max(m.CanvasToClientX(0), clip.left);
    const std::int32_t x1 = std::min(m.CanvasToClientX(W), clip.right);
    auto row = [&](std::int64_t k, bool isMajor) {
      const std::int32_t y = m.CanvasToClientY(std::int32_t(k));
      if (y < clip.top || y >= clip.bottom || x0 >= x1) return;
      if (isMajor)
        buffer.DrawHorizontalLine(x0, y, x1, major);
      else
        for (std::uint8_t *p = buffer.PixelAt(x0, y), *end = p + std::ptrdiff_t(x1 - x0) * 4; p < end; p += 4)
          blendMinor(p);
    };
    for (std::int64_t s = 0; s <= std::int64_t(H) + S; s += S) {
      if (minorOn)
        for (std::int64_t k = s - S + D; k < s && k < H; k += D)
          if (k > 0) row(k, false);
      if (s < H) row(s, true);
    }
  }
}

std::int64_t DrawRegionOutlineInto(Painter::cPicture& target, cPoint origin, const cRect& area,
                                   const Painter::cRegionMask& region, cPoint canvasSize,
                                   const cCoordMapping& m, std::int32_t phase) {
  if (region.empty || !region.HasData() || target.IsEmpty() || target.format != Painter::Argb32) return 0;
  cRect a = area;
  RectIntersectInPlace(a, cRect(origin.x, origin.y, origin.x + target.width, origin.y + target.height));
  const cRect canvasOnScreen = m.CanvasToClient(cRect(0, 0, canvasSize.x, canvasSize.y));
  RectIntersectInPlace(a, canvasOnScreen);
  // Edges on screen round down, yet below 100% the client column at the region's
  // right (bottom) edge on screen can still show its last canvas column (row); one
  // client pixel more on every side keeps that edge in the area.
  const cRect onScreen = m.CanvasToClient(cRect(region.x, region.y, region.x + region.width,
                                                region.y + region.height));
  RectIntersectInPlace(a, cRect(onScreen.left - 1, onScreen.top - 1, onScreen.right + 1, onScreen.bottom + 1));
  if (!HasArea(a)) return 0;

  // Channel column (or -1 outside it) of the canvas pixel under each client column
  // from a.left - 1 to a.right, likewise rows.
  const std::int32_t w = a.Width(), h = a.Height();
  std::vector<std::int32_t> columns(std::size_t(w) + 2), rows(std::size_t(h) + 2);
  for (std::int32_t i = 0; i < w + 2; ++i) {
    cPoint c;
    const std::int32_t x = a.left - 1 + i;
    m.MapPoint(c, cPoint{x, a.top}, false);
    const std::int64_t j = std::int64_t(c.x) - region.x;
    // Columns beyond the canvas shown on screen count as outside, so its edge gets a line.
    columns[i] = j < 0 || j >= region.width || x < canvasOnScreen.left || x >= canvasOnScreen.right
                     ? -1
                     : std::int32_t(j);
  }
  for (std::int32_t i = 0; i < h + 2; ++i) {
    cPoint c;
    const std::int32_t y = a.top - 1 + i;
    m.MapPoint(c, cPoint{a.left, y}, false);
    const std::int64_t j = std::int64_t(c.y) - region.y;
    rows[i] = j < 0 || j >= region.height || y < canvasOnScreen.top || y >= canvasOnScreen.bottom
                  ? -1
                  : std::int32_t(j);
  }
  // Per client row, whether the canvas pixel under each client column (from a.left - 1
  // to a.right) is in the region; three rows roll down the area.
  auto fill = [&](std::vector<std::uint8_t>& out, std::int32_t row) {
    if (row < 0) {
      std::fill(out.begin(), out.end(), std::uint8_t(0));
      return;
    }
    const std::uint8_t* bytes = region.Row(row);
    for (std::int32_t k = 0; k < w + 2; ++k) out[k] = columns[k] >= 0 && bytes[columns[k]] >= 128;
  };
  std::vector<std::uint8_t> above(std::size_t(w) + 2), here(std::size_t(w) + 2), below(std::size_t(w) + 2);
  fill(above, rows[0]);
  fill(here, rows[1]);
  std::int64_t drawn = 0;
  for (std::int32_t i = 0; i < h; ++i) {
    if (rows[i + 2] == rows[i + 1])
      below = here;
    else
      fill(below, rows[i + 2]);
    const std::int32_t y = a.top + i;
    std::uint8_t* out = target.Row(y - origin.y);
    const std::uint8_t *c = here.data(), *u = above.data(), *d = below.data();
    for (std::int32_t k = 0; k < w; ++k) {
      // Eight columns at a time while none of them is an edge pixel.
      while (k + 8 <= w) {
        std::uint64_t centre, left, right, up, down;
        std::memcpy(&centre, c + k + 1, 8);
        std::memcpy(&left, c + k, 8);
        std::memcpy(&right, c + k + 2, 8);
        std::memcpy(&up, u + k + 1, 8);
        std::memcpy(&down, d + k + 1, 8);
        if (centre & ~(left & right & up & down)) break;
        k += 8;
      }
      if (k >= w) break;
      if (!c[k + 1] || (c[k] & c[k + 2] & u[k + 1] & d[k + 1])) continue;
      const std::int32_t x = a.left + k;
      const Painter::Color colour = ((x + y - phase) & 4) ? 0xFFFFFFFFu : 0xFF000000u;
      Painter::StorePixel(out + std::ptrdiff_t(x - origin.x) * 4, colour);
      ++drawn;
    }
    std::swap(above, here);
    std::swap(here, below);
  }
  return drawn;
}

std::vector<std::int32_t> GuideClientPositions(const std::vector<Morlaven::cMvGuide>& guides,
                                               const cCoordMapping& m, bool vertical) {
  std::vector<std::int32_t> out;
  for (const Morlaven::cMvGuide& g : guides) {
    if (g.hidden) continue;
    const std::int32_t c = vertical ? m.CanvasToClientX(g.position) : m.CanvasToClientY(g.position);
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

cSnapLine SnapLineToClient(const cSnapLine& l, const cCoordMapping& m) {
  return cSnapLine{m.CanvasToClientX(l.x1), m.CanvasToClientY(l.y1), m.CanvasToClientX(l.x2),
                   m.CanvasToClientY(l.y2)};
}

cRect PrintPlacement(cPoint canvas, cPoint printerDpi, cPoint screenDpi, cPoint page) {
  auto scale = [](std::int32_t size, std::int32_t printer, std::int32_t screen) {
    const std::int64_t v = std::int64_t(size) * printer / (screen > 0 ? screen : 96);
    return v > INT32_MAX ? INT32_MAX : std::int32_t(v);
  };
  const cRect size(0, 0, scale(canvas.x, printerDpi.x, screenDpi.x), scale(canvas.y, printerDpi.y, screenDpi.y));
  cRect out;
  RectFitAspect(cRect(0, 0, page.x, page.y), out, size, true);
  return out;
}
