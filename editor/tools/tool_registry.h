#pragma once
// How the tools reach the main frame and the frame its tools.
//
// The frame owns exactly one object of every tool kind. A tool's own code registers
// a maker for its kind (RegisterToolMaker) from its install function, which gets one
// call in InstallProgramTools (app/mainframe/program_tools.cpp) before the main
// window is created; the frame makes one object per registered kind when it
// connects its tools and builds its command map over them. A kind without a maker
// has no object: its commands have no map entry, nothing switches to it and its
// commands stay grey.
//
// The sub-modes the frame's tool switch writes (region shape, path mode, shape
// kind...) live in one record, cToolVariants, that the tool objects read: the
// variant memories work even while the tool that uses them is not built yet.
//
// The current colours live in cToolColors (the application's record); a tool that
// holds a copy of a colour, a brush, a blend mode or a recolourable selection
// implements cToolFrameHooks beside cTool, and the frame finds it by dynamic_cast.
// What else a tool asks of the program goes through cToolHost (editor/tools/tool.h:
// keys, ChangeTool, cursors, menus) and the frame itself (g_mainFrame: SelectTool
// with the remember flag, SetCurrentColor from a dropper); snapping works on the
// tool's own view and document. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

class cTool;

// The tool objects of the frame. The values index arrays; Count is the number.
enum class ToolKind : std::int32_t {
  Select,          // cSelectTool: ID_TOOL_SELECT, ID_TOOL_BROWSE, ID_TOOL_LIBRARY, ID_TOOL_CLIPS, ID_TOOL_CHARACTERS
  Transform,       // cTransformTool: ID_TOOL_TRANSFORM
  Region,          // cRegionTool: ID_TOOL_REGION and its shape variants
  Crop,            // cCropTool
  Text,            // cTextTool
  Brush,           // cBrushTool
  Eraser,          // cEraseTool
  CloneBrush,      // cCloneBrushTool
  Enhance,         // cEnhanceTool
  Restore,         // cRestoreTool
  Spray,           // cSprayTool
  Path,            // cPathTool: ID_TOOL_PATH and ID_TOOL_LINE
  Shape,           // cShapeTool
  FloodFill,       // cFloodFillTool
  GradationFill,   // cGradationFillTool
  Zoom,            // cZoomTool
  Measure,         // cMeasureTool
  Filter,          // cFilterTool: ID_FILTER_LIST
  Style,           // cStyleTool
  BatchView,       // cBatchViewTool: 33255
  BatchCrop,       // cBatchCropTool: 33253
  BatchSelect,     // cBatchSelectTool: 33256
  View,            // cViewTool (hand): 33252
  Browse,          // cBrowseTool: owned, in no map entry
  Count
};

using cToolMaker = std::function<std::unique_ptr<cTool>()>;

// Registers (or replaces; an empty maker removes) the maker of a tool kind. The
// frame reads the makers when it connects its tools at start-up.
void RegisterToolMaker(ToolKind kind, cToolMaker maker);
// The registered maker; null when the kind has none.
const cToolMaker* FindToolMaker(ToolKind kind);
// Forgets every maker (tests).
void ClearToolMakers();

// The sub-modes the tool switch writes, with their defaults at start. Values:
// region shape 0 automatic, 1 rectangle, 2 ellipse, 3 free lasso, 4 polygon lasso;
// path mode 0 select point, 1 add point, 2 line segment, 3 curve; shape kind 0
// rectangle, 1 ellipse, 2 rounded rectangle, 3 polygon, 4 star, 5 arrow; enhance 0
// blur, 1 sharpen, 2 dodge, 3 burn, 4 saturate, 5 desaturate, 6 smudge; restore 0
// red eye, 1 scratch; measure 0 dropper, 1 ruler; brush stroke 0 free, 1 line, 2
// curve; style 0 style list, 1 frame.
struct cToolVariants {
  std::int32_t regionShape = 1;
  std::int32_t lastShapeRegion = 1;  // 1 or 2
  std::int32_t lastLasso = 4;        // 3 or 4
  std::int32_t pathMode = 1;
  std::int32_t lastPathMode = 1;     // 0 or 1
  std::int32_t lastLineMode = 2;     // 2 or 3
  std::int32_t shapeKind = 0;
  std::int32_t cornerCount = 3;      // of the current polygon or star
  std::int32_t polygonCorners = 3;
  std::int32_t starPoints = 5;
  std::int32_t enhanceMode = 3;
  std::int32_t restoreMode = 0;
  std::int32_t measureMode = 0;
  std::int32_t brushStrokeMode = 0;
  std::int32_t styleMode = 0;
  // The tool the transform tool goes back to (its GetReturnToolId answers this).
  std::int32_t transformReturnId = 0;
  // The frame's pen state: the eraser end of the tablet pen is in use.
  bool eraserEnd = false;
};
// The process-wide record (one frame per process).
cToolVariants& ToolVariants();

// The current colours (0xAARRGGBB). Color0/Color1 and QuickMaskColor0/1 are kept in
// the settings' Tool block, sub-block "Color".
struct cToolColors {
  std::int32_t slot = 0;  // 0 foreground, 1 background, 2 shape colour
  std::uint32_t color[3] = {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u};
  std::uint32_t quickMask[3] = {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u};
};
// The application's record; a default one until the application sets its own.
cToolColors& ToolColors();
void SetToolColorsRecord(cToolColors* record);

// What a tool object offers the frame beyond cTool. Every default does nothing.
class cToolFrameHooks {
 public:
  virtual ~cToolFrameHooks() = default;
  // The colour the tool holds: the brush's colour (brush, eraser, clone, enhance,
  // restore), the spray's, the text tool's; the shape tool's fill (stroke=false) or
  // stroke colour. False when the tool holds none.
  virtual bool GetToolColor(bool stroke, std::uint32_t& argb) const { return false; }
  // Sets that colour (a brush rebuilds its tips). The frame passes the whole value;
  // for the clone, enhance and restore brushes it keeps their red, green and blue.
  virtual void SetToolColor(std::uint32_t argb, bool stroke) {}
  // The selection takes the colour: selected text and shape objects (select tool
  // and its kin) or the selected characters (text tool). With record the change is
  // one undo action; sender goes with the document's update.
  virtual void RecolorSelection(std::uint32_t argb, bool record, const void* sender, bool stroke) {}
  // The font attributes named by mask go to the selected texts or characters.
  virtual void ApplyFontChoice(std::uint32_t mask, bool record, const void* sender) {}
  // The blend mode of the brush tool and the shape tool.
  virtual void SetBlendMode(std::int32_t mode) {}
  // Brush size (pixels, 1..1000) and softness (percent, 0..100); the spray's
  // diameter and softness. False when the tool has no brush. The frame clamps.
  virtual bool GetBrushShape(std::int32_t& size, std::int32_t& softness) const { return false; }
  virtual void SetBrushShape(std::int32_t size, std::int32_t softness) {}
  // True for the select tool and the tools derived from it (path, style, batch select).
  virtual bool IsSelectFamily() const { return false; }
  // The crop tool's rectangle becomes empty (leaving the crop tool).
  virtual void ResetCropRect() {}
};
