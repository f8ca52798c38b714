#pragma once
// What the region, crop, frame and ruler pages reach outside the panel: the tools
// they edit and the program's document services. The program fills these when it
// registers the pages; tests fill their own. An empty hook answers "none".
#include <cstdint>
#include <functional>

#include "foundation/rect.h"

class cMvDoc;
class cRegionTool;
class cCropTool;
class cStyleTool;
class cMeasureTool;
namespace Style {
class cStyle;
}

struct cOptionPageHooks {
  std::function<cRegionTool*()> regionTool;
  std::function<cCropTool*()> cropTool;
  std::function<cStyleTool*()> styleTool;
  std::function<cMeasureTool*()> measureTool;
  // A new document of the scene cut to the rectangle (cMvApp::CreateDocumentFromScene).
  std::function<void(cMvDoc& document, const cRect& rect)> createDocumentFromScene;
};
cOptionPageHooks& OptionPageHooks();
