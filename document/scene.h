#pragma once
// The content of one document: canvas size and resolution, grid and guides, a
// layer style for the whole picture, the layer tree under the root group, the
// quick mask, the Exif record, and the two cached pictures the render fills.
// The scene owns everything it points at and is used by one thread at a time.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/scene_tree.h"
#include "document/styles/style.h"
#include "fileformats/exif/exif_info.h"
#include "foundation/wide_string.h"
#include "raster/picture.h"

namespace Morlaven {

struct cMvGrid {
  cPoint spacing{20, 20};       // between grid lines, in canvas pixels
  cPoint snapDistance{10, 10};  // the view snaps within min(snapDistance, spacing / 2)
};

struct cMvGuide {
  std::int32_t position = 0;  // canvas x of a vertical guide, y of a horizontal one
  std::uint8_t hidden = 0;    // the guide tool hides the guide it moves
  friend bool operator==(const cMvGuide&, const cMvGuide&) = default;
};

struct cMvGuides {
  cPoint snapDistance{10, 10};
  std::uint8_t guideFlags[2] = {1, 1};
  std::vector<cMvGuide> verticalGuides;
  std::vector<cMvGuide> horizontalGuides;
};

class cMvScene : public cMvSceneTree {
 public:
  using cObjectDrawMethod = cMvObject::cObjectDrawMethod;

  // An empty scene: no layers, canvas 0 x 0, no composite, a quick mask
  // without pixels.
  cMvScene();
  cMvScene(const cMvScene&) = delete;
  cMvScene& operator=(const cMvScene&) = delete;
  virtual ~cMvScene();

  // Sets the canvas size and makes the composite at that size (cleared to
  // transparent). False when the composite cannot be made; it is then empty.
  bool SetSize(cPoint size);
  // Deletes every layer, frees the composite, sets the size to 0 x 0 and drops
  // the Exif record.
  void Clear();
  // The root's first child when it is a background, else null.
  cMvBackground* GetBackground();
  // Takes the record (null allowed) in place of the current one.
  void SetExifInfo(std::unique_ptr<PictureFile::cExifInfo> info);
  // The canvas grown by every enabled item of the scene style (whether the
  // style is on or not); the canvas alone when it has no area.
  cRect& GetStyledBounds(cRect& out) const;
  // Composes the layers and the quick-mask overlay into the composite inside
  // the rectangle (the whole canvas without one), clipped to the canvas, then
  // the scene style into the styled composite and the Exif size. Objects whose
  // bounds miss the rectangle are skipped; the pixels are those of drawing
  // every object.
  void Render(const cRect* rect = nullptr, cObjectDrawMethod* hook = nullptr);
  // The same render drawing every visible object whole, clipped only by the
  // canvas: the reference that the skipping is checked against.
  void RenderUnculled(const cRect* rect = nullptr, cObjectDrawMethod* hook = nullptr);

  cMvGrid grid;
  cMvGuides guides;
  Style::cStyle sceneStyle;
  Container::cWideString name;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t resolution = 96;
  // root and quickMask come from cMvSceneTree.
  Painter::cPicture composite;
  // composite through sceneStyle; pixel (0, 0) at the styled bounds' corner.
  // Empty whenever the style is off or has no items.
  Painter::cPicture styledComposite;
  std::unique_ptr<PictureFile::cExifInfo> exifInfo;

 private:
  void RenderRect(const cRect* rect, cObjectDrawMethod* hook, bool cull);
  void RenderSceneStyle(cObjectDrawMethod* hook);
};

}  // namespace Morlaven
