#pragma once
// What the scene view draws, apart from its window: the back buffer rendered inside
// a client rectangle (outside colour, canvas frame, the scaled composite, the
// transparency checkerboard, the grid), the marching region outline into a 32-bit
// buffer, the guide and snap lines turned into client coordinates, and the page
// placement of printing. The back buffer's pixel (x, y) is client pixel (x, y).
#include <cstdint>
#include <vector>

#include "editor/view/coord_mapping.h"
#include "foundation/rect.h"
#include "raster/color.h"

namespace Painter {
class cPicture;
class cRegionMask;
}  // namespace Painter
namespace Morlaven {
class cMvScene;
struct cMvGuide;
}  // namespace Morlaven

// The settings the view draws with (the program's settings record fills them).
struct cSceneViewLook {
  std::uint32_t outsideColor = 0xFF2E2E2E;
  std::uint32_t gridColor = 0xFFCCCCCC;
  std::int32_t gridSizeNew = 100;  // major grid step, canvas pixels
  std::int32_t gridDivision = 10;  // minor steps per major one
  std::uint32_t guideColor = 0xFFFFFF00;
  bool guideReverseColor = true;
  std::int32_t checkerSize = 8;  // the Background block's GridSize, view pixels
  Painter::Color checkerColor1 = 0xFFFFFFFFu;
  Painter::Color checkerColor2 = 0xFF808080u;
  bool smoothing = false;  // the run-time smoothing flag
};

// The two calls of a render that reach beyond the scene: the document's dirty
// rectangle rendered first, and the current tool drawing into the buffer.
class cSceneRenderHooks {
 public:
  virtual ~cSceneRenderHooks() = default;
  // Re-renders the document's dirty rectangle into the scene's composites.
  virtual void RenderDirty() {}
  // The current tool draws into the back buffer inside the rectangle (client).
  virtual void DrawInScene(Painter::cPicture& buffer, const cRect& rect) {}
  // A drag that shows the content its own way lays it into the buffer inside the
  // clip (client) for this mapping and view rectangle; false: the document's
  // dirty rectangle is rendered and its composite shown.
  virtual bool DrawContent(Painter::cPicture& buffer, const cRect& clip, const cCoordMapping& mapping,
                           const cRect& viewRect) {
    return false;
  }
};

struct cSceneRenderRequest {
  cCoordMapping mapping;  // the view's (or the magnifier's) record
  cRect viewRect;         // the client area less the scroll bars
  bool gridVisible = false;
  cSceneViewLook look;
  cSceneRenderHooks* hooks = nullptr;
};

// Makes the buffer 32-bit at the view rectangle's size when it has no pixels or
// another size, then renders inside rect ∩ view rectangle, which becomes the
// buffer's valid rectangle. Nothing for an empty view rectangle or when the buffer
// cannot be made (false).
bool RenderSceneToBuffer(Painter::cPicture& buffer, Morlaven::cMvScene& scene, const cRect& rect,
                         const cSceneRenderRequest& request);

// Whether a rendered view, moved by whole pixels with its scroll position, equals a
// new render at the new position: everything but the transparency checker (which
// keeps to the view) follows the content.
bool SceneRenderFollowsScroll(Morlaven::cMvScene& scene);

// Major lines every GridSizeNew canvas pixels, minor ones every max(1, GridSizeNew /
// GridDivision) blended at alpha 0x80, each only while its step spans at least two
// view pixels; drawn inside the buffer's valid rectangle between the canvas edges on
// screen. The minor step goes into the scene's grid spacing. A step below 1 or a
// division below 1 draws no grid.
void DrawSceneGrid(Painter::cPicture& buffer, Morlaven::cMvScene& scene, const cCoordMapping& mapping,
                   const cSceneViewLook& look);

// The region outline at the phase into a 32-bit picture whose pixel (x, y) is client
// pixel (x + origin.x, y + origin.y), inside area (client) ∩ the picture ∩ the
// canvas on screen: a client pixel is drawn when its canvas pixel's region byte is
// at least 128 and one of its four neighbours lies outside the canvas on screen or
// shows a canvas pixel outside the region or below 128; white (0xFFFFFFFF) where
// (x + y - phase) & 4, else opaque black. The number of pixels drawn.
std::int64_t DrawRegionOutlineInto(Painter::cPicture& target, cPoint origin, const cRect& area,
                                   const Painter::cRegionMask& region, cPoint canvasSize,
                                   const cCoordMapping& mapping, std::int32_t phase);

// Client coordinates of the guides of one axis (vertical: x of each vertical guide),
// hidden ones left out, each coordinate once, in list order.
std::vector<std::int32_t> GuideClientPositions(const std::vector<Morlaven::cMvGuide>& guides,
                                               const cCoordMapping& mapping, bool vertical);

// A snap line (canvas x1, y1, x2, y2) in client coordinates.
struct cSnapLine {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  friend constexpr bool operator==(const cSnapLine&, const cSnapLine&) = default;
};
cSnapLine SnapLineToClient(const cSnapLine& line, const cCoordMapping& mapping);

// The printed picture on the page: the canvas size x printer dpi / screen dpi per
// axis (64-bit), centred on the page (0, 0, pageWidth, pageHeight) at that size when
// it fits, else shrunk keeping its aspect.
cRect PrintPlacement(cPoint canvas, cPoint printerDpi, cPoint screenDpi, cPoint page);
