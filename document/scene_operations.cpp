// The image commands that change the whole scene: crop, quarter and free turns,
// resampling, canvas size, mirroring, merging, and copying a scene.
#include <algorithm>
#include <cmath>

#include "document/scene.h"
#include "fileformats/pictures/picture_manager.h"
#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "resources/resource_ids.h"

namespace Morlaven {

namespace {

void ResetExifOrientation(PictureFile::cExifInfo* info) {
  // A scene without an Exif record passes null here, and nothing happens.
  if (info) info->ResetOrientation();
}

// Saturates instead of wrapping. Callers add, subtract and multiply coordinates in 64 bits and
// narrow here, so 2147483647 + 10 stays at 2147483647 and does not turn negative.
std::int32_t ClampToInt32(std::int64_t v) {
  return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// The 64-bit offsets widen the sum as well, and they let a caller negate a corner of INT32_MIN
// without overflow.
void MoveBy(cMvObject& object, std::int64_t dx, std::int64_t dy) {
  object.SetPosition(ClampToInt32(object.transform.position.x + dx),
                     ClampToInt32(object.transform.position.y + dy));
}

// Quarter turn of every object below the group; groups are entered, not turned.
void RotateChildren90(cMvGroup& group, bool clockwise, std::int32_t w, std::int32_t h) {
  // The canvas as it was before the turn; w and h must be the old sizes at each level of the
  // recursion.
  const cRect canvas{0, 0, w, h};
  for (auto& child : group.children) {
    if (auto* inner = dynamic_cast<cMvGroup*>(child.get())) {
      RotateChildren90(*inner, clockwise, w, h);
      // After the recursion, so that the bounds follow the children's turned positions.
      inner->UpdateBounds();
      continue;
    }
    if (dynamic_cast<cMvBackground*>(child.get())) {
      child->Rotate90(clockwise, canvas);
      continue;
    }
    // Read before Rotate90, because the formulas below need the position on the old canvas
    // whatever that call does to the transform.
    const std::int64_t x = child->transform.position.x, y = child->transform.position.y;
    child->Rotate90(clockwise, canvas);
    // The position is turned as a pixel index, hence the - 1. On a 100 x 60 canvas (10, 20) goes
    // clockwise to (60 - 20 - 1, 10) = (39, 10) on the new 60 x 100 canvas; turning that back
    // gives (10, 60 - 39 - 1) = (10, 20) again.
    if (clockwise)
      child->SetPosition(ClampToInt32(h - y - 1), ClampToInt32(x));
    else
      child->SetPosition(ClampToInt32(y), ClampToInt32(w - x - 1));
  }
}

void FlipChildren(cMvGroup& group, bool horizontal, bool vertical, std::int32_t w, std::int32_t h) {
  const cRect canvas{0, 0, w, h};
  for (auto& child : group.children) {
    if (auto* inner = dynamic_cast<cMvGroup*>(child.get())) {
      FlipChildren(*inner, horizontal, vertical, w, h);
      inner->UpdateBounds();
      continue;
    }
    // The background gets no new position from here; its own Flip is the whole change.
    if (dynamic_cast<cMvBackground*>(child.get())) {
      child->Flip(horizontal, vertical, canvas);
      continue;
    }
    const std::int64_t x = child->transform.position.x, y = child->transform.position.y;
    child->Flip(horizontal, vertical, canvas);
    // Here the position is mirrored as a coordinate between pixels, without the - 1 of the quarter
    // turn: at w = 100, x = 30 becomes 70, and a second flip gives 30 again. An axis that is not
    // mirrored gets its old value back.
    child->SetPosition(ClampToInt32(horizontal ? w - x : x), ClampToInt32(vertical ? h - y : y));
  }
}

// Draws the layers of the group from the bottom onto the canvas and deletes them,
// up to and including last. True once last has been merged.
bool MergeChildren(cMvGroup& group, Painter::cCanvas& canvas, const cMvObject* last) {
  const cMatrix3 identity = cMatrix3::Identity();
  std::size_t i = 0;
  // The index moves on only past a child that stays. Erasing a child brings the next one to the
  // same index.
  while (i < group.children.size()) {
    cMvObject* object = group.children[i].get();
    if (auto* inner = dynamic_cast<cMvGroup*>(object)) {
      // Tells a group that this merge emptied, which is deleted, from one that was empty before,
      // which stays.
      const bool hadChildren = !inner->children.empty();
      // The recursion stands first in the || so that it also runs when last is this group itself:
      // its children are merged before the walk stops. The result is stored because the group may
      // be erased before it is used.
      const bool stop = MergeChildren(*inner, canvas, last) || object == last;
      if (hadChildren && inner->children.empty()) {
        group.children.erase(group.children.begin() + std::ptrdiff_t(i));
      } else {
        if (hadChildren) inner->UpdateBounds();
        ++i;
      }
      if (stop) return true;
      continue;
    }
    // The background holds the pixels being drawn into, so it is neither drawn nor deleted.
    if (dynamic_cast<cMvBackground*>(object)) {
      ++i;
      continue;
    }
    object->Draw(canvas, identity);
    group.children.erase(group.children.begin() + std::ptrdiff_t(i));
    if (object == last) return true;
  }
  // False tells the calling level to go on with the siblings above this group.
  return false;
}

// Corner p turned about o by the angle in degrees, written as the turn of the
// vector from p towards o.
cPointF TurnAbout(const cPointF& o, const cPointF& p, float degrees) {
  const double r = std::hypot(double(p.x) - o.x, double(p.y) - o.y);
  const double phi = std::atan2(double(o.y) - p.y, double(o.x) - p.x);
  // The added 180 degrees reverse the vector, so an angle of 0 gives p back. With o = (0, 0), p =
  // (10, 0) and 90 degrees: r = 10, phi = 180 degrees, a = 450 degrees, and the result is (0, 10)
  // up to rounding. When p equals o, r is 0 and the angle has no effect.
  const double a = phi + (double(degrees) + 180.0) * 3.14159265358979323846 / 180.0;
  return {float(o.x + r * std::cos(a)), float(o.y + r * std::sin(a))};
}

double DistanceSquared(const cPointF& a, const cPointF& b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
  return dx * dx + dy * dy;
}

// The crossing of the edge p-q's line with one of B's diagonals, the one nearer to m.
cPointF NearerCrossing(const cPointF& p, const cPointF& q, const cRect& b, const cPointF& m) {
  const cPointF d0a{float(b.left), float(b.top)}, d0b{float(b.right), float(b.bottom)};
  const cPointF d1a{float(b.right), float(b.top)}, d1b{float(b.left), float(b.bottom)};
  cPointF s0, s1;
  const bool h0 = LineIntersection(s0, p, q, d0a, d0b);
  const bool h1 = LineIntersection(s1, p, q, d1a, d1b);
  // On a tie the first diagonal wins. If just one diagonal gives a crossing, that one is taken; if
  // neither does, m itself stands in, so the caller has a point in any case.
  if (h0 && h1) return DistanceSquared(s0, m) <= DistanceSquared(s1, m) ? s0 : s1;
  if (h0) return s0;
  if (h1) return s1;
  return m;
}

std::int32_t FloorToInt(float v) {
  // Rounds towards minus infinity, so -0.5 gives -1. The clamp comes before the cast because
  // converting a double outside the integer's range is undefined; infinities and NaN give 0.
  const double f = std::floor(double(v));
  return ClampToInt32(std::isfinite(f) ? std::int64_t(std::clamp(f, -2147483648.0, 2147483647.0)) : 0);
}

}  // namespace

void CropLayer(cMvObject& layer, const cRect& c) {
  cRect i;
  RectIntersect(c, i, layer.GetBounds(true));
  // A layer wholly outside the rectangle keeps its pixels and is just shifted with the canvas: at
  // x = 50 with c.left = 200 it ends at -150.
  if (RectIsEmpty(i)) {
    if (auto* group = dynamic_cast<cMvGroup*>(&layer)) {
      group->OffsetLeaves({-c.left, -c.top});
      group->UpdateBounds();
    } else {
      MoveBy(layer, -std::int64_t(c.left), -std::int64_t(c.top));
    }
    return;
  }
  // The background takes this path too, since cMvBackground derives from cMvImage.
  if (auto* image = dynamic_cast<cMvImage*>(&layer)) {
    if (image->IsTransformed()) image->BakeTransform(0);
    // Read after baking, which may move the image, and before Crop, so that the new position is
    // worked out from the untouched one.
    const std::int64_t x = image->transform.position.x, y = image->transform.position.y;
    // A cut image starts at the canvas edge or inside it. With c.left = 30, an image at x = 10
    // lost its first 20 columns and goes to 0, while one at x = 50 goes to 20.
    if (image->Crop(c))
      image->SetPosition(ClampToInt32(std::max<std::int64_t>(0, x - c.left)),
                         ClampToInt32(std::max<std::int64_t>(0, y - c.top)));
    return;
  }
  MoveBy(layer, -std::int64_t(c.left), -std::int64_t(c.top));
}

cMvScene::cMvScene(const cMvScene& other) : cMvScene() {
  // The delegated constructor has completed by now, so the throw runs the destructor and the
  // members are released.
  if (!Assign(other)) throw std::bad_alloc();
}

bool cMvScene::Crop(const cRect& c) {
  // Besides flat rectangles this turns away inverted ones. The rectangle is not clipped to the
  // canvas: one that reaches past it gives a canvas of the rectangle's full size.
  if (RectIsEmpty(c) || c.right < c.left || c.bottom < c.top) return false;
  for (auto& layer : root.children) CropLayer(*layer, c);
  // The quick mask is not among the root's children, so it is cut separately, by the same steps as
  // an image layer.
  if (quickMask) {
    if (quickMask->IsTransformed()) quickMask->BakeTransform(0);
    const std::int64_t x = quickMask->transform.position.x, y = quickMask->transform.position.y;
    if (quickMask->Crop(c))
      quickMask->SetPosition(ClampToInt32(std::max<std::int64_t>(0, x - c.left)),
                             ClampToInt32(std::max<std::int64_t>(0, y - c.top)));
  }
  // Comes after the layers are cut and moved, because Render composes them at their new positions
  // into the new composite.
  SetSize({c.Width(), c.Height()});
  Render();
  return true;
}

void cMvScene::RotateObjects90(bool clockwise, std::int32_t w, std::int32_t h) {
  RotateChildren90(root, clockwise, w, h);
  ResetExifOrientation(exifInfo.get());
}

bool cMvScene::Rotate90(bool clockwise) {
  // Needs the old width and height, so it must run before SetSize swaps them.
  RotateObjects90(clockwise, width, height);
  composite.Free();
  // When this fails, the objects are already turned and width and height already swapped; just the
  // composite is empty.
  if (!SetSize({height, width})) return false;
  Render();
  ResetExifOrientation(exifInfo.get());
  return true;
}

bool cMvScene::RotateByAngle(float degrees, bool clockwise, std::uint32_t fillColor, bool crop) {
  cMvBackground* background = GetBackground();
  // Without a background nothing is turned; the call then resets the Exif orientation and still
  // returns true.
  if (background) {
    const cRect b = background->GetBounds(true);
    const cPointF o{float(b.left), float(b.top)};
    const cPointF corners[4] = {o, {float(b.right), float(b.top)}, {float(b.right), float(b.bottom)},
                                {float(b.left), float(b.bottom)}};
    cPointF p[4];
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
      p[i] = TurnAbout(o, corners[i], degrees);
      // The first corner seeds all four limits, so the box does not take in (0, 0) by accident.
      if (i == 0 || p[i].x < minX) minX = p[i].x;
      if (i == 0 || p[i].y < minY) minY = p[i].y;
      if (i == 0 || p[i].x > maxX) maxX = p[i].x;
      if (i == 0 || p[i].y > maxY) maxY = p[i].y;
    }
    // Rounded outwards so that the box holds all the turned corners: -12.3 .. 40.2 becomes -13 ..
    // 41.
    const cRect e{FloorToInt(minX), FloorToInt(minY), FloorToInt(std::ceil(maxX)),
                  FloorToInt(std::ceil(maxY))};
    const cPointF m{float((std::int64_t(e.left) + e.right) / 2), float((std::int64_t(e.top) + e.bottom) / 2)};
    const cPointF q01 = NearerCrossing(p[0], p[1], b, m), q12 = NearerCrossing(p[1], p[2], b, m);
    const cPointF q23 = NearerCrossing(p[2], p[3], b, m), q30 = NearerCrossing(p[3], p[0], b, m);
    // The longer side of the background decides which pair of opposite turned edges supplies the
    // corners of the inner rectangle.
    const bool wide = b.Width64() > b.Height64();
    const cPointF& ca = wide ? q01 : q12;
    const cPointF& cb = wide ? q23 : q30;
    cRect inner{FloorToInt(ca.x), FloorToInt(ca.y), FloorToInt(cb.x), FloorToInt(cb.y)};
    RectNormalize(inner);
    const std::int64_t sw = inner.Width64(), sh = inner.Height64();
    // Of the inner rectangle just the size is kept, centred in a box of e's size that starts at
    // (0, 0), as the new canvas does. With e 200 x 160 and inner 120 x 80, k is (40, 40, 160,
    // 120).
    const std::int64_t kl = e.Width64() / 2 - sw / 2, kt = e.Height64() / 2 - sh / 2;
    const cRect k{ClampToInt32(kl), ClampToInt32(kt), ClampToInt32(kl + sw), ClampToInt32(kt + sh)};

    if (!background->picture.IsEmpty()) {
      PictureFile::cPictureRotateOperation turn;
      turn.mode = 2;
      turn.angle = clockwise ? degrees : -degrees;
      turn.backgroundColor = fillColor;
      Painter::cPicture turned;
      // Turned into a separate picture, so a failed turn leaves the background's pixels as they
      // were.
      if (turn.Apply(turned, background->picture)) background->picture = std::move(turned);
    }
    background->MarkStyleDirty();
    SetSize({background->picture.width, background->picture.height});
    Render();
    // k is measured on the turned canvas, so the crop has to wait until SetSize has installed it.
    // Crop renders again by itself.
    if (crop) Crop(k);
  }
  ResetExifOrientation(exifInfo.get());
  return true;
}

bool cMvScene::ResizeImage(cPoint size, int quality) {
  if (size.x <= 0 || size.y <= 0) return false;
  // SetSize overwrites width and height, and both the layers and the guides are scaled by the
  // ratio of new to old.
  const cPoint old{width, height};
  root.Resize(size, old, quality);
  // A canvas without area has no guides to scale by.
  if (old.x != 0)
    for (cMvGuide& g : guides.verticalGuides)
      g.position = ClampToInt32(std::int64_t(size.x) * g.position / old.x);
  // Multiplied in 64 bits before dividing, which keeps the fraction: from a height of 200 to 300,
  // a guide at 50 moves to 300 * 50 / 200 = 75. The division drops any remainder.
  if (old.y != 0)
    for (cMvGuide& g : guides.horizontalGuides)
      g.position = ClampToInt32(std::int64_t(size.y) * g.position / old.y);
  SetSize(size);
  Render();
  return true;
}

bool cMvScene::SetSizeAndExif(cPoint size) {
  if (size.x <= 0 || size.y <= 0) return false;
  // The composite is left cleared and the layers stay where they are; no render follows in this
  // method.
  SetSize(size);
  if (exifInfo) exifInfo->SetImageSize(std::uint32_t(size.x), std::uint32_t(size.y));
  return true;
}

bool cMvScene::ResizeCanvas(cPoint size, std::uint32_t color, std::int32_t anchor) {
  if (size.x <= 0 || size.y <= 0) return false;
  const std::int64_t w = width, h = height;
  std::int64_t dx = 0, dy = 0;
  // An anchor outside 0 .. 8 leaves both offsets at 0, the same as top-left.
  if (anchor >= 0 && anchor <= 8) {
    // Anchor 5 is column 2, row 1. Going from 100 x 80 to 160 x 60 gives dx = 60 and dy = (60 -
    // 80) / 2 = -10: the content sticks to the right edge and loses height at top and bottom
    // alike.
    const int column = anchor % 3, row = anchor / 3;
    dx = column == 0 ? 0 : column == 1 ? (size.x - w) / 2 : size.x - w;
    dy = row == 0 ? 0 : row == 1 ? (size.y - h) / 2 : size.y - h;
  }
  const std::int32_t ix = ClampToInt32(dx), iy = ClampToInt32(dy);
  for (auto& layer : root.children) {
    if (auto* group = dynamic_cast<cMvGroup*>(layer.get())) {
      group->OffsetLeaves({ix, iy});
    } else if (auto* background = dynamic_cast<cMvBackground*>(layer.get())) {
      Painter::cPicture grown;
      if (grown.Create32(size.x, size.y)) {
        grown.Fill(color | 0xFF000000u);
        if (!background->picture.IsEmpty())
          grown.CopyRect({ix, iy}, background->picture,
                         {0, 0, background->picture.width, background->picture.height});
        else
          grown.FillRect({ix, iy, ClampToInt32(dx + size.x), ClampToInt32(dy + size.y)}, 0xFFFFFFFFu);
        background->picture = std::move(grown);
      }
      // The offset is already in the copied pixels, and the grown picture spans the canvas from
      // its corner.
      background->SetPosition(0, 0);
      background->Invalidate();
    } else {
      MoveBy(*layer, dx, dy);
    }
  }
  SetSize(size);
  Render();
  return true;
}

void cMvScene::Flip(bool horizontal, bool vertical) {
  FlipChildren(root, horizontal, vertical, width, height);
  // A horizontal mirror changes x, which is what vertical guides store: at width 100 a guide at 30
  // goes to 70.
  if (horizontal)
    for (cMvGuide& g : guides.verticalGuides) g.position = ClampToInt32(std::int64_t(width) - g.position);
  if (vertical)
    for (cMvGuide& g : guides.horizontalGuides)
      g.position = ClampToInt32(std::int64_t(height) - g.position);
  ResetExifOrientation(exifInfo.get());
  Render();
}

cMvObject* cMvScene::MergeIntoImage(const std::vector<cMvObject*>& objects) {
  if (objects.empty()) return nullptr;
  std::vector<cMvObject*> members;
  CollectInTreeOrder(members, objects);
  if (members.empty()) return nullptr;
  // In tree order the last member is the topmost. It decides the new image's name, its parent and
  // whether it becomes a background.
  cMvObject* top = members.back();
  cMvObject::tChildren* list = FindChildList(top);
  cMvGroup* parentGroup = FindParentGroup(top);
  if (!list || !parentGroup) return nullptr;
  std::size_t at = 0;
  while (at < list->size() && (*list)[at].get() != top) ++at;

  cRect u;
  // Hidden members count towards the size of the image although they are not drawn below; members
  // without area do not.
  for (cMvObject* member : members) {
    const cRect b = member->GetBounds(true);
    if (!RectIsEmpty(b)) RectUnionInPlace(u, b);
  }
  // A merged background covers the canvas and starts opaque white, while an ordinary image covers
  // the members' union and starts transparent.
  const bool toBackground = dynamic_cast<cMvBackground*>(top) != nullptr;
  std::unique_ptr<cMvImage> merged;
  if (toBackground) {
    merged = std::make_unique<cMvBackground>();
    merged->CreatePicture({width, height});
  } else {
    merged = std::make_unique<cMvImage>();
    merged->locked = 0;
    merged->CreatePicture({u.Width(), u.Height()});
    merged->SetPosition(u.left, u.top);
  }
  merged->name = top->name;
  if (!merged->picture.IsEmpty()) {
    merged->picture.Fill(toBackground ? 0xFFFFFFFFu : 0u);
    Painter::cCanvas canvas(merged->picture);
    const cPoint origin = merged->transform.position;
    for (cMvObject* member : members) {
      if (!member->visible) continue;
      if (auto* group = dynamic_cast<cMvGroup*>(member)) {
        group->DrawChildrenRelativeTo(canvas, *merged);
        continue;
      }
      const cPoint old = member->transform.position;
      // Shifted for the draw so that the image's corner falls on pixel (0, 0): with the origin at
      // x = 40, a member at 55 is drawn at 15. The old position is put back straight after, since
      // the members stay in the scene.
      member->SetPosition(old.x - origin.x, old.y - origin.y);
      member->Draw(canvas, cMatrix3::Identity());
      member->SetPosition(old.x, old.y);
    }
  }
  merged->Invalidate();
  // Inserting into the list directly does not set the parent, so it is done by hand.
  merged->parent = parentGroup;
  merged->UpdateMatrix();
  // Taken before the move below empties merged; the object itself keeps its address.
  cMvObject* result = merged.get();
  // Children run from bottom to top, so at + 1 is the place directly above top. The min keeps the
  // index inside the list.
  list->insert(list->begin() + std::ptrdiff_t(std::min(at + 1, list->size())), std::move(merged));
  return result;
}

void cMvScene::MergeObjects(cMvObject* last) {
  // Without pixels to draw into, merging would only delete the layers: nothing changes.
  cMvBackground* background = GetBackground();
  if (background && background->picture.IsEmpty()) return;
  if (!background) {
    auto made = std::make_unique<cMvBackground>();
    // Named in the interface's language, as a new picture's background is.
    if (const char16_t* local = GetUIText(IDS_BACKGROUND); *local) made->name = local;
    // Checked before anything is inserted, so a failure leaves the scene unchanged.
    if (!made->CreatePicture({width, height}) || made->picture.IsEmpty()) return;
    made->picture.Fill(0xFFFFFFFFu);
    made->SetPosition(0, 0);
    made->parent = &root;
    background = made.get();
    // It has to be the first child, the one place where GetBackground looks.
    root.children.insert(root.children.begin(), std::move(made));
  }
  Painter::cCanvas canvas(background->picture);
  MergeChildren(root, canvas, last);
  background->Invalidate();
}

bool cMvScene::Assign(const cMvScene& other) {
  if (this == &other) return true;
  // Everything that can fail is copied aside first.
  cMvObject::tChildren layers;
  std::unique_ptr<cMvQuickMask> mask;
  std::unique_ptr<PictureFile::cExifInfo> info;
  Painter::cPicture plain, styled;
  Style::cStyle style;
  try {
    // Cloned into a local list; a return from here on down to the style and picture checks leaves
    // this scene untouched.
    for (const auto& layer : other.root.children) {
      std::unique_ptr<cMvObject> copy = layer->Clone();
      if (!copy) return false;
      layers.push_back(std::move(copy));
    }
    if (other.quickMask) {
      std::unique_ptr<cMvObject> copy = other.quickMask->Clone();
      if (!copy) return false;
      // Passes ownership from the base pointer to the mask's own type; the cast relies on Clone
      // returning the same type as its source.
      mask.reset(static_cast<cMvQuickMask*>(copy.release()));
    }
    if (other.exifInfo) {
      info = other.exifInfo->Clone();
      if (!info) return false;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!style.Assign(other.sceneStyle)) return false;
  // The renders are shared until either scene renders again.
  plain.Assign(other.composite);
  styled.Assign(other.styledComposite);
  // An empty copy of a picture that has pixels means the copy failed; empty on both sides is fine.
  if (plain.IsEmpty() != other.composite.IsEmpty() || styled.IsEmpty() != other.styledComposite.IsEmpty())
    return false;

  grid = other.grid;
  guides = other.guides;
  sceneStyle.Assign(style);
  name = other.name;
  width = other.width;
  height = other.height;
  resolution = other.resolution;

  // The root is a member and stays in place, so its fields are copied one by one and its children
  // are replaced by the clones.
  const cMvGroup& r = other.root;
  root.name = r.name;
  root.visible = r.visible;
  root.locked = r.locked;
  root.rowColor = r.rowColor;
  root.transform = r.transform;
  root.expanded = r.expanded;
  root.dropMark = r.dropMark;
  root.tagHue = r.tagHue;
  root.boldName = r.boldName;
  root.italicName = r.italicName;
  root.bounds = r.bounds;
  root.UpdateMatrix();
  // The old layers go before the clones are added, else both sets would end up in the tree.
  root.children.clear();
  for (auto& layer : layers) root.AddChild(std::move(layer));

  plain.rect = other.composite.rect;
  composite = std::move(plain);
  styledComposite = std::move(styled);
  // Replaces and deletes the old mask; it becomes null when the other scene has none, as does the
  // Exif record.
  quickMask = std::move(mask);
  exifInfo = std::move(info);
  return true;
}

}  // namespace Morlaven
