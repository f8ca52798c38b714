// The scene's members and the render of a dirty rectangle.
#include "document/scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/drawn_box.h"
#include "foundation/large_pages.h"
#include "foundation/parallel.h"
#include "raster/canvas.h"

namespace Morlaven {

namespace {

// Beyond this distance from the origin float positions are too coarse for the
// margin below to cover the kernels' rounding, so such objects are always drawn.
constexpr double kCullRange = 1 << 20;
// The kernels map corners in single precision, in their own order of
// operations; two pixels more than the exact box cover any difference.
constexpr std::int32_t kCullMargin = 2;

bool IdentityRows(const cMatrix3& m) {
  return m.m[0] == 1.0f && m.m[1] == 0.0f && m.m[2] == 0.0f && m.m[3] == 0.0f &&
         m.m[4] == 1.0f && m.m[5] == 0.0f;
}

}  // namespace

// The canvas box that an object's own Draw (identity view) can touch: its local
// rectangle (grown by the enabled style items for graphics) through its matrix,
// widened by the margin. False when that cannot be told safely: not a picture
// object, a picture still to be generated, a matrix that is not finite or lies
// far out. An object without pixels gets an empty box: it draws nothing.
bool DrawnBox(cMvObject& object, cRect& box) {
  auto* pic = dynamic_cast<cMvPicture*>(&object);
  if (!pic) return false;
  const std::int32_t w = pic->picture.width, h = pic->picture.height;
  cRect local{0, 0, w, h};
  if (auto* graphic = dynamic_cast<cMvGraphic*>(pic)) {
    if (graphic->needsRender) return false;
    const cPoint o = graphic->pictureOffset;
    local = {o.x, o.y, o.x + w, o.y + h};
    if (w != 0 && h != 0) local = graphic->layerStyle.GetBounds(local);
  }
  if (pic->picture.IsEmpty()) {
    box = cRect();
    return true;
  }
  const float* m = pic->matrix.m;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  const double xs[2] = {double(local.left), double(local.right)};
  const double ys[2] = {double(local.top), double(local.bottom)};
  bool first = true;
  for (double y : ys)
    for (double x : xs) {
      const double X = x * m[0] + y * m[3] + m[6];
      const double Y = x * m[1] + y * m[4] + m[7];
      if (!std::isfinite(X) || !std::isfinite(Y)) return false;
      if (first || X < minX) minX = X;
      if (first || X > maxX) maxX = X;
      if (first || Y < minY) minY = Y;
      if (first || Y > maxY) maxY = Y;
      first = false;
    }
  for (double v : {minX, maxX, minY, maxY})
    if (!(std::fabs(v) < kCullRange)) return false;
  box = {std::int32_t(std::floor(minX)) - kCullMargin, std::int32_t(std::floor(minY)) - kCullMargin,
         std::int32_t(std::ceil(maxX)) + kCullMargin, std::int32_t(std::ceil(maxY)) + kCullMargin};
  return true;
}

namespace {

// True when drawing the object cannot change a pixel of r.
bool MissesRect(cMvObject& object, const cRect& r, cMvObject::cObjectDrawMethod* hook) {
  if (hook && !hook->DrawsAsItself(object)) return false;
  cRect box;
  if (!DrawnBox(object, box)) return false;
  return box.right <= r.left || box.left >= r.right || box.bottom <= r.top || box.top >= r.bottom ||
         box.right <= box.left || box.bottom <= box.top;
}

// True when the background's own drawing replaces every pixel of r: an
// untransformed picture whose copy (at its truncated position) holds r.
bool BackgroundCovers(const cMvBackground& background, const cRect& r) {
  const cMatrix3& m = background.matrix;
  if (background.picture.IsEmpty() || !IdentityRows(m)) return false;
  if (!(std::fabs(m.m[6]) < kCullRange) || !(std::fabs(m.m[7]) < kCullRange)) return false;
  const std::int32_t x = std::int32_t(m.m[6]), y = std::int32_t(m.m[7]);
  return x <= r.left && y <= r.top && x + background.picture.width >= r.right &&
         y + background.picture.height >= r.bottom;
}

void ClearRect(Painter::cPicture& picture, const cRect& r) {
  const std::size_t bytes = std::size_t(r.right - r.left) * 4;
  // Bands of at least 64 K pixels; a small rectangle stays on this thread.
  const std::int64_t grain = std::max<std::int64_t>(1, (std::int64_t(1) << 16) / (r.right - r.left));
  picture.MakeWritable();  // once, before the bands write from other threads
  Parallel::ForRanges(r.top, r.bottom, grain, [&](std::int64_t a, std::int64_t b) {
    for (std::int64_t y = a; y < b; ++y)
      std::memset(picture.PixelAt(r.left, std::int32_t(y)), 0, bytes);
  });
}

}  // namespace

cMvScene::cMvScene() { quickMask = std::make_unique<cMvQuickMask>(); }

cMvScene::~cMvScene() {
  Clear();
  quickMask.reset();
  composite.Free();
  styledComposite.Free();
}

bool cMvScene::SetSize(cPoint size, bool clear) {
  width = size.x;
  height = size.y;
  if (!composite.Create32(size.x, size.y)) {
    composite.Free();
    return false;
  }
  composite.rect = {0, 0, composite.width, composite.height};
  Memory::AdviseLargePages(composite.pixels, std::size_t(composite.stride) * std::size_t(composite.height));
  if (clear) composite.Fill(0);
  return true;
}

void cMvScene::Clear() {
  root.children.clear();
  if (!composite.IsEmpty()) composite.Free();
  width = height = 0;
  exifInfo.reset();
}

cMvBackground* cMvScene::GetBackground() {
  if (root.children.empty()) return nullptr;
  return dynamic_cast<cMvBackground*>(root.children.front().get());
}

void cMvScene::SetExifInfo(std::unique_ptr<PictureFile::cExifInfo> info) { exifInfo = std::move(info); }

cRect& cMvScene::GetStyledBounds(cRect& out) const {
  out = {0, 0, width, height};
  if (width != 0 && height != 0 && sceneStyle.HasItems()) out = sceneStyle.GetBounds(out);
  return out;
}

void cMvScene::Render(const cRect* rect, cObjectDrawMethod* hook) { RenderRect(rect, hook, true); }

void cMvScene::RenderUnculled(const cRect* rect, cObjectDrawMethod* hook) {
  RenderRect(rect, hook, false);
}

void cMvScene::RenderRect(const cRect* rect, cObjectDrawMethod* hook, bool cull) {
  ComposeRect(rect ? *rect : cRect{0, 0, width, height}, hook, cull);
  FinishRender(hook);
}

void cMvScene::RenderRects(const std::vector<cRect>& rects, cObjectDrawMethod* hook) {
  for (const cRect& r : rects) ComposeRect(r, hook, true);
  FinishRender(hook);
}

void cMvScene::ComposeRect(cRect r, cObjectDrawMethod* hook, bool cull) {
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min({r.right, width, composite.width});
  r.bottom = std::min({r.bottom, height, composite.height});
  // An inverted rectangle is as empty as a flat one.
  if (r.right <= r.left || r.bottom <= r.top) r = cRect();
  if (composite.width == 0 || composite.height == 0) return;
  const bool empty = r.right == r.left || r.bottom == r.top;
  if (empty) return;
  composite.rect = r;
  Painter::cCanvas canvas(composite);
  canvas.clip = r;

  // A visible background replaces the pixels it covers; whatever it leaves
  // uncovered (a moved, smaller or turned background) is cleared like the rest,
  // so no pixels of an earlier render stay behind.
  // The clear waits for the first object drawn: a hook that lays it over zeros
  // writes every pixel of the rectangle itself, in one pass instead of two.
  cMvBackground* background = GetBackground();
  bool clear = !(background && background->visible && BackgroundCovers(*background, r));

  const cMatrix3 identity = cMatrix3::Identity();
  for (cMvObjectWalker walker(root); !walker.IsDone(); walker.Next()) {
    cMvObject* object = walker.Current();
    if (dynamic_cast<cMvGroup*>(object)) continue;
    if (cull && MissesRect(*object, r, hook)) continue;
    if (clear) {
      clear = false;
      if (hook && hook->DrawObjectOverZeros(canvas, *object)) continue;
      ClearRect(composite, r);
    }
    if (hook)
      hook->DrawObject(canvas, *object);
    else
      object->Draw(canvas, identity);
  }
  if (clear) ClearRect(composite, r);

  if (quickMask && !quickMask->picture.IsEmpty() && !(cull && MissesRect(*quickMask, r, hook))) {
    if (hook)
      hook->DrawObject(canvas, *quickMask);
    else
      quickMask->DrawOverlay(canvas);
  }
  composite.rect = {0, 0, composite.width, composite.height};
}

void cMvScene::FinishRender(cObjectDrawMethod* hook) {
  if (composite.width == 0 || composite.height == 0) {
    styledComposite.Free();
  } else {
    // The style reads the whole composite, so its valid rectangle is whole again first.
    composite.rect = {0, 0, composite.width, composite.height};
    RenderSceneStyle(hook);
  }

  if (exifInfo) {
    // The size of the picture a save writes: the styled composite while the
    // style is on, else the canvas.
    cRect size{0, 0, width, height};
    if (sceneStyle.enabled && sceneStyle.HasItems()) GetStyledBounds(size);
    exifInfo->SetImageSize(std::uint32_t(size.right - size.left), std::uint32_t(size.bottom - size.top));
  }
}

void cMvScene::RenderSceneStyle(cObjectDrawMethod* hook) {
  if (!sceneStyle.enabled || !sceneStyle.HasItems()) {
    styledComposite.Free();
    return;
  }
  cRect s;
  GetStyledBounds(s);
  const std::int32_t w = s.right - s.left, h = s.bottom - s.top;
  // While a tool drags, only the plain layers are copied into the styled
  // picture; that needs a styled picture made for these bounds, else it is
  // rendered in full.
  if (hook && hook->IsToolBusy() && !styledComposite.IsEmpty() && styledComposite.width == w &&
      styledComposite.height == h) {
    styledComposite.CopyRect({-s.left, -s.top}, composite, {0, 0, composite.width, composite.height});
    return;
  }
  if (w <= 0 || h <= 0) return;
  // A chain that fails part-way hands back a picture of another size, which
  // would be shown at the wrong place: the view shows the composite instead.
  if (!styledComposite.Create32(w, h) || !sceneStyle.Render(styledComposite, composite) ||
      styledComposite.width != w || styledComposite.height != h)
    styledComposite.Free();
}

}  // namespace Morlaven
