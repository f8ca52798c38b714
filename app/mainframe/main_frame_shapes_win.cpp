// The shape half of the attribute changes: the shape pages' records reach the shape
// tool's template or the active document's selection here.
#include "app/mainframe/main_frame.h"

#include "editor/tools/paint_tools.h"
#include "editor/tools/path_tool.h"

namespace {

// One run of changes at a time across the pages (a drag, then its release).
cShapeChangeRun& ShapeRun() {
  static cShapeChangeRun run;
  return run;
}

}  // namespace

bool cMainFrame::ApplyShapeAttributeToObject(const cShapeChange& change, Morlaven::cMvObject& object) {
  return ::ApplyShapeAttributeToObject(change, object);
}

bool cMainFrame::ApplyShapeAttributeChange(const cShapeChange& change, const void* sender, bool final) {
  cShapeChangeTarget target;
  cTool* current = GetCurrentTool();
  auto* shapeTool = dynamic_cast<cShapeTool*>(GetTool(ToolKind::Shape));
  auto* pathTool = dynamic_cast<cPathTool*>(GetTool(ToolKind::Path));
  target.shapeToolCurrent = current && current == shapeTool;
  target.pathToolCurrent = current && current == pathTool;
  target.pathMode = pathTool ? pathTool->GetMode() : 0;
  target.shapeTemplate = shapeTool ? &shapeTool->shapeTemplate : nullptr;
  target.document = GetActiveDocument();
  const bool took = ::ApplyShapeAttributeChange(change, target, sender, final, ShapeRun());
  if (ToolPanels().previewRefresh) ToolPanels().previewRefresh();
  return took;
}
