#pragma once
// The sample the tool panel's preview shows for the current tool: a stroke with a
// copy of the tool's brush, a spray burst, a line, shape, fill or the edited object,
// over one of five backgrounds. Platform-free: the program fills a record of what the
// sample reads (the tools, the document's objects, the skin's colours), so the same
// function renders in the program, in tests and in the bench. The tools' own brushes
// are never touched, and the thread's random generator is left as it was.
#include <cstdint>
#include <functional>

#include "foundation/rect.h"
#include "raster/color.h"
#include "resources/resource_ids.h"

namespace Painter {
class cCanvas;
class cPicture;
class cStrokeStyle;
class cGradationFill;
}  // namespace Painter
namespace Morlaven {
class cImageBrush;
class cMvObject;
class cMvStockShape;
struct cSprayDab;
}  // namespace Morlaven

namespace BrushPreview {

// The view's background modes, in its menu's order.
enum Background : std::int32_t { kWhite = 0, kGray = 1, kBlack = 2, kBackgroundColor = 3, kGrid = 4 };
constexpr std::int32_t kBackgroundCount = 5;
// The menu commands of modes 0..4.
constexpr std::int32_t kBackgroundCommands[kBackgroundCount] = {
    ID_PREVIEW_BACKGROUND_COLOR_WHITE, ID_PREVIEW_BACKGROUND_COLOR_GRAY, ID_PREVIEW_BACKGROUND_COLOR_BLACK,
    ID_PREVIEW_BACKGROUND_COLOR_BACKGROUND, ID_PREVIEW_BACKGROUND_COLOR_GRID};
// The mode of a menu command; -1 for another command.
std::int32_t BackgroundOfCommand(std::int32_t command);

// What the sample reads. Null pointers and empty hooks are tools or objects that are
// not there: their sample is left out (the background still shows).
struct cPreviewSources {
  std::int32_t tool = -1;        // the main frame's current tool command
  bool brushErasing = false;     // the brush tool paints with the eraser's brush
  const Morlaven::cImageBrush* brush = nullptr;    // the brush tool's
  const Morlaven::cImageBrush* eraser = nullptr;
  const Morlaven::cImageBrush* clone = nullptr;
  const Morlaven::cImageBrush* enhance = nullptr;
  const Morlaven::cImageBrush* restore = nullptr;
  const Morlaven::cSprayDab* spray = nullptr;
  // The shape tool's stock shape (also the line and path tools' line style).
  const Morlaven::cMvStockShape* shape = nullptr;
  std::int32_t lineMode = 2;     // 2 straight, any other a curve
  bool filled = false;           // the rectangle and circle tools' filled flag
  const Painter::cGradationFill* gradation = nullptr;
  std::uint8_t gradationOpacity = 255;
  std::uint32_t backgroundColor = 0xFFFFFFFFu;  // the eraser's brush colour
  // The active document's floating picture (transform tool) and edit target (select,
  // style and filter list); null without a document.
  std::function<const Painter::cPicture*()> floatingPicture;
  std::function<Morlaven::cMvObject*()> editTarget;
  // The text tool's sample: the program's name in the text tool's attributes with its
  // baseline near (x, y) (it needs the system's fonts).
  std::function<void(Painter::cCanvas& canvas, std::int32_t x, std::int32_t y)> drawText;
  // The skin.
  Painter::Color windowColor = 0xFFFFFFFFu;
  Painter::Color frameColor = 0xFF808080u;
  Painter::Color glyphColor = 0xFF000000u;
  Painter::Color checker1 = 0xFFFFFFFFu, checker2 = 0xFFCCCCCCu;
  std::int32_t fontHeight = 13;
  // The skin's menu glyph (glyph 9) into the rectangle; empty draws none.
  std::function<void(Painter::cPicture& picture, const cRect& rect, Painter::Color color)> drawGlyph;
};

// Whether a document change leaves the sample of the tool stale. A change of the
// selection or current object does for every tool. The tools whose sample draws the
// document (the edit target for select, style and the filter list, the floating
// picture for transform) also follow every change of what they draw: its pixels or
// content (kPixels, kContent), its placement and mask (kAttributes), and for the
// transform tool the floating picture (kFloating). A filter, an Image adjustment or
// a flip changes the layer without a selection change, and the sample must follow.
bool DocumentChangeStalesSample(std::int32_t tool, std::uint32_t hints);

// The dab spacing of a sample stroke: max(1, trunc(size x scale factor x distance /
// 100)) in single precision.
std::int32_t PreviewSpacing(const Morlaven::cImageBrush& brush);

// Renders the whole picture (32-bit, any size): the window colour, the background of
// the mode, the tool's sample, the corner menu button and a one-pixel frame. Nothing
// for a picture without pixels. The thread's random state is the same afterwards.
void RenderStrokePreview(Painter::cPicture& picture, std::int32_t backgroundMode, const cPreviewSources& sources);

// One sample stroke with a copy of the brush from one point to another: a dab at the
// start, then dabs at the preview spacing. Seeded with 0 when seed is set.
void PaintSampleStroke(Painter::cPicture& picture, const Morlaven::cImageBrush& brush, cPoint from, cPoint to,
                       bool rebuild, bool seed);

// ---- the view's drag: left button size, right button softness ----
struct cViewDrag {
  bool dragging = false;
  std::int32_t mode = 0;  // 0 size, 1 softness
  cPoint start, last;
  bool moved = false;
  std::int32_t value = 0;
};
// Whether a left press at (x, y) hits the corner menu button (F the font height).
bool HitsMenuButton(cPoint point, std::int32_t fontHeight);
// A press: the drag starts with 2 x |cy - y|, cy = (top + bottom) / 2 of the client.
void BeginViewDrag(cViewDrag& drag, cPoint point, std::int32_t mode, std::int32_t clientTop,
                   std::int32_t clientBottom);
// A move while dragging: the distance from the centre line on the side the drag
// started, at least 1. False when not dragging.
bool MoveViewDrag(cViewDrag& drag, cPoint point, std::int32_t clientTop, std::int32_t clientBottom);

// The preview panel's arithmetic: the drag value into 1..1000, and the softness of a
// drag value against a size: 100 - clamp(D x 100 / S, 0, 100) (S below 1 counts as 1).
std::int32_t DragSize(std::int32_t dragValue);
std::int32_t DragSoftness(std::int32_t dragValue, std::int32_t size);
// The tools whose brush a drag in the view edits.
bool DragAppliesToTool(std::int32_t tool);

}  // namespace BrushPreview
