#pragma once
// Where the subsystems that bring tool option and attribute pages register them.
//
//   RegisterToolPageMaker(kPageToolColor, [](cToolPanel& panel) {
//     return std::make_unique<cToolColorDialog>();   // a cToolPage (tool_page.h)
//   });
//
// Register before the main window is created (the program's install functions run
// before it). The tool panel makes its pages once, in row order, when its window is
// made; a row without a maker (or whose maker answers null) gets an empty page with
// the row's template id and caption. The maker's window is created by the panel
// (cToolPage::CreatePage), not by the maker. Rows never change their meaning: the
// order is the stacking order of the sections in the panel.
#include <cstdint>
#include <functional>
#include <memory>

class cToolPage;
class cToolPanel;

enum ToolPageRow : std::int32_t {
  kPageScene = 0,          // IDD_ATTR_IMAGE "Image"
  kPageObject,             // IDD_ATTR_OBJECT
  kPageBrush,              // IDD_TOOL_BRUSH
  kPageShapeTool,          // IDD_TOOL_SHAPE
  kPageRectangle,          // IDD_ATTR_RECTANGLE
  kPagePolygon,            // IDD_ATTR_POLYGON
  kPageTransform,          // IDD_ATTR_TRANSFORM
  kPageFill,               // IDD_ATTR_FILL (check)
  kPageStroke,             // IDD_ATTR_STROKE (check)
  kPageBlending,           // IDD_TOOL_BLENDING
  kPageRegion,             // IDD_TOOL_REGION
  kPageRegionPixel,        // IDD_TOOL_REGION_PIXEL
  kPageRegionModification, // IDD_TOOL_REGION_MODIFICATION
  kPageRegionStroke,       // IDD_TOOL_REGION_STROKE
  kPageRegionColor,        // IDD_TOOL_REGION_COLOR
  kPageFloodFill,          // IDD_TOOL_FLOOD_FILL
  kPageCrop,               // IDD_TOOL_CROP
  kPageFont,               // IDD_TOOL_FONT
  kPageParagraph,          // IDD_TOOL_PARAGRAPH
  kPageGradationFill,      // IDD_TOOL_GRADATION_FILL
  kPageStyleList,          // IDD_STYLE (check)
  kPageStyleOutline,       // IDD_STYLE_OUTLINE
  kPageStyleBorder,        // IDD_STYLE_BORDER
  kPageStyleRound,         // IDD_STYLE_ROUND
  kPageStyleGlassShadow,   // IDD_STYLE_GLASS_SHADOW
  kPageStyleColorFill,     // IDD_STYLE_COLOR_FILL
  kPageStyleShadow,        // IDD_STYLE_SHADOW
  kPageStyleGlow,          // IDD_STYLE_GLOW
  kPageStyleBevel,         // IDD_STYLE_BEVEL_AND_EMBOSS
  kPageStyleFrame,         // IDD_STYLE_FRAME
  kPageStyleTexture,       // IDD_STYLE_TEXTURE
  kPageStyleGradationFill, // IDD_STYLE_GRADATION_FILL
  kPageMakeFrame,          // IDD_TOOL_FRAME
  kPageBrushExList,        // IDD_TOOL_BRUSH_EX_LIST (check)
  kPageBrushImage,         // IDD_TOOL_BRUSH_IMAGE (check)
  kPageBrushRotation,      // IDD_TOOL_BRUSH_ROTATION (check)
  kPageBrushScaling,       // IDD_TOOL_BRUSH_SCALING (check)
  kPageBrushScattering,    // IDD_TOOL_BRUSH_SCATTERING (check)
  kPageBrushColorEffects,  // IDD_TOOL_BRUSH_COLOR_EFFECT (check)
  kPageBrushOpacity,       // IDD_TOOL_BRUSH_OPACITY (check)
  kPageToolColor,          // IDD_TOOL_COLOR
  kPageDropper,            // IDD_TOOL_DROPPER
  kPageRuler,              // IDD_TOOL_RULER
  kPageCount
};

struct cToolPageRowInfo {
  std::int32_t templateId;  // also the caption's text id
  bool headerCheck;         // created with the section header's check box
};
// The row's template and header check; rows 0..kPageCount-1.
const cToolPageRowInfo& GetToolPageRowInfo(std::int32_t row);
// The row of a template id; -1 when no row carries it.
std::int32_t FindToolPageRow(std::int32_t templateId);

// Makes the page object of a row (not its window). The panel is passed so that a
// page can reach its neighbours (cToolPanel::GetPage), e.g. a style item page its
// style list; pages are made in row order, so a lower row already exists.
using ToolPageMaker = std::function<std::unique_ptr<cToolPage>(cToolPanel& panel)>;
// Puts the maker in the row (replacing an earlier one); out-of-range rows are ignored.
void RegisterToolPageMaker(std::int32_t row, ToolPageMaker maker);
// The row's maker; empty when none is registered.
const ToolPageMaker& GetToolPageMaker(std::int32_t row);
// Tests only: forgets every maker.
void ClearToolPageMakers();
