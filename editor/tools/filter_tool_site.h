#pragma once
// The filter list as the on-canvas filter tools see it (editor/tools/filter_tool.h),
// kept apart so that the list panel can implement it without the tools' headers.
#include <cstdint>

#include "foundation/rect.h"

namespace Morlaven {
class cFilter;
class cMvGraphic;
}  // namespace Morlaven
namespace Painter {
class cPicture;
}

// What the filter tools reach of the filter list. The list panel implements
// it; tests double it over the real filter classes. Without one the tools do
// nothing.
class cFilterToolSite {
 public:
  virtual ~cFilterToolSite() = default;
  // The list's current filter index; 68 for none.
  virtual std::int32_t GetFilterIndex() = 0;
  // The application's shared instance of the index (the one its dialog edits).
  virtual Morlaven::cFilter* GetSharedFilter(std::int32_t index) = 0;
  // The index's dialog shows the instance's values, repainted at once.
  virtual void RefreshFilterDialog(std::int32_t index) = 0;
  virtual void RestartPreview() = 0;
  virtual bool IsPreviewShown() = 0;
  // While shown: the picture laid inside `area` (canvas coordinates) in place of
  // the stroke work picture, which holds zeros there, with `origin` the canvas
  // point of its top-left pixel; null when the work picture holds the whole preview.
  virtual const Painter::cPicture* ShownResult(cRect& area, cPoint& origin) { return nullptr; }
  // While shown: the canvas rectangle where the preview's pixels replace the object's
  // own (outside it the work picture holds zeros or the unfiltered source); false when none.
  virtual bool ShownArea(cRect& area) { return false; }
  // The preview-shown flag cleared (nothing is applied).
  virtual void HidePreview() = 0;
  // The object the preview is made from.
  virtual void SetPreviewSource(Morlaven::cMvGraphic* object) = 0;
  // Applies the current filter to the selected graphic (after a running preview).
  virtual void ApplyFilter() = 0;
  // Preview cancelled, dialog hidden, index 68.
  virtual void DeselectFilter() = 0;
  // The document's pixels changed while no preview showed (an apply, an undo): the
  // current dialog reads them again.
  virtual void PictureChanged() {}
};
void SetFilterToolSite(cFilterToolSite* site);
cFilterToolSite* GetFilterToolSite();

