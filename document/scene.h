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
  // Empty members, then Assign; throws std::bad_alloc when a layer cannot be copied.
  cMvScene(const cMvScene& other);
  cMvScene& operator=(const cMvScene&) = delete;
  virtual ~cMvScene();

  // Sets the canvas size and makes the composite at that size (cleared to
  // transparent unless clear is false: for a caller whose next render covers
  // it all). False when the composite cannot be made; it is then empty.
  bool SetSize(cPoint size, bool clear = true);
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
  // Render for several rectangles at once: the layers of each (clipped to the
  // canvas), then the scene style and the Exif size once. The pixels are those
  // of rendering each rectangle alone.
  void RenderRects(const std::vector<cRect>& rects, cObjectDrawMethod* hook = nullptr);

  // --- scene-wide operations (scene_operations.cpp); each ends with a full render ---
  // Cuts the canvas to the rectangle: images and the background are cut, every
  // other layer moves by minus its corner. False for an empty rectangle.
  bool Crop(const cRect& rect);
  // A quarter turn of the whole scene. False when the new composite cannot be made.
  bool Rotate90(bool clockwise);
  // Turns every object a quarter about the canvas (W, H) and resets the Exif orientation.
  void RotateObjects90(bool clockwise, std::int32_t w, std::int32_t h);
  // Turns the background by the angle onto a grown canvas filled with the colour,
  // optionally cropped to the largest upright rectangle inside it. Other layers stay.
  bool RotateByAngle(float degrees, bool clockwise, std::uint32_t fillColor, bool crop);
  // Resamples every layer and scales the guides to the new size. False for a
  // side of 0 (or below).
  bool ResizeImage(cPoint size, int quality);
  // Canvas size, composite and the Exif image size. False for a side of 0 or below.
  bool SetSizeAndExif(cPoint size);
  // A new canvas size with the old content placed by the anchor (0 top-left ..
  // 8 bottom-right); the background's new area takes the colour, opaque.
  // False for a side of 0 or below.
  bool ResizeCanvas(cPoint size, std::uint32_t color, std::int32_t anchor);
  // Mirrors every object and the guides.
  void Flip(bool horizontal, bool vertical);
  // A new image of the members drawn together, inserted above the topmost one;
  // the members stay. Null for an empty list.
  cMvObject* MergeIntoImage(const std::vector<cMvObject*>& objects);
  // Draws every layer from the bottom up to last (all without one), hidden ones
  // too, into the background and deletes them. Nothing happens when there are
  // no pixels to draw into (a background without pixels, an empty canvas).
  void MergeObjects(cMvObject* last = nullptr);
  // Copies grid, guides, style, name, size, resolution, layers, composites,
  // quick mask and Exif record. False when something could not be copied.
  bool Assign(const cMvScene& other);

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
  // The layers and the quick mask inside one rectangle of the composite.
  void ComposeRect(cRect r, cObjectDrawMethod* hook, bool cull);
  // The scene style and the Exif size after the layers.
  void FinishRender(cObjectDrawMethod* hook);
  void RenderSceneStyle(cObjectDrawMethod* hook);
};

}  // namespace Morlaven
