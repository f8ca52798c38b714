// The per-picture pipeline of a batch run: turn or mirror (as chosen or by the
// Exif orientation), crop, resize, the filters in list order, then the insert
// scene's overlays. A step with nothing to do hands its picture on shared, not
// copied; pictures share buffers copy-on-write, so the source is never changed.
#include <algorithm>
#include <cstdint>

#include "document/group.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "editor/doc.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/native/batch_job.h"
#include "foundation/progress.h"
#include "raster/picture.h"

namespace Morlaven {

namespace {

// Part of the copied record a turn changes: the pixel size tags and the
// orientation (upright now), each only where the record already holds it.
void UpdateTurnedExif(PictureFile::cExifInfo& info, std::int32_t width, std::int32_t height) {
  using PictureFile::cExifInfo;
  if (auto* t = info.exifIfd.Find(cExifInfo::kTagPixelXDimension)) t->SetValue32(std::uint32_t(width));
  if (auto* t = info.exifIfd.Find(cExifInfo::kTagPixelYDimension)) t->SetValue32(std::uint32_t(height));
  info.ResetOrientation();
}

}  // namespace

bool cBatchJob::SceneHasOverlays(const cMvScene* scene) {
  if (!scene) return false;
  const auto& children = scene->root.children;
  if (children.empty()) return false;
  const bool backgroundFirst = dynamic_cast<const cMvBackground*>(children.front().get()) != nullptr;
  return children.size() > (backgroundFirst ? 1u : 0u);
}

bool cBatchJob::IsPlainCopy(const cMvScene* insertScene) const {
  if (rotation != 0 || resizeMode != 0 || outputFolderMode != 0) return false;
  if (flipHorizontally || flipVertically || upperCaseName || changeFormat || upperCaseExtension)
    return false;
  if (exifAutoRotate || removeExif) return false;
  if (cropLeft != cropRight && cropTop != cropBottom) return false;
  for (const cBatchFilterEntry& entry : filters)
    if (entry.enabled && entry.filter) return false;
  return !SceneHasOverlays(insertScene);
}

bool cBatchJob::Apply(Painter::cPicture& result, const Painter::cPicture& source,
                      cMvScene* insertScene) const {
  if (IsPlainCopy(insertScene)) {
    result.Assign(source);
    return true;
  }
  Painter::cPicture work;
  work.Assign(source);
  if (removeExif) work.SetInfo(nullptr);
  RotateAndResize(work);
  return ApplyAfterResize(result, work, insertScene);
}

bool cBatchJob::ApplyAfterResize(Painter::cPicture& result, Painter::cPicture& picture, cMvScene* insertScene) const {
  if (removeExif) picture.SetInfo(nullptr);
  ApplyFilters(picture);
  ComposeIntoScene(result, picture, insertScene);
  return true;
}

bool cBatchJob::OnlyResizes(std::int32_t w, std::int32_t h) const {
  if (exifAutoRotate || rotation != 0 || flipHorizontally || flipVertically) return false;
  // The crop step's own test: a rectangle that does not fit is ignored.
  const bool crops = cropLeft != cropRight && cropTop != cropBottom && cropLeft >= 0 && cropTop >= 0 &&
                     cropRight <= w && cropBottom <= h && cropRight > cropLeft && cropBottom > cropTop;
  return !crops;
}

bool cBatchJob::RotateAndFlip(Painter::cPicture& target, const Painter::cPicture& source) const {
  const PictureFile::cExifInfo* info = source.info;
  bool turned = false;
  if (exifAutoRotate) {
    const std::uint32_t orientation = info ? info->Orientation() : 0;
    if (orientation == 0 || orientation == 1) return false;
    target.Assign(source);
    Painter::cPicture::ApplyExifOrientation(target, info);
    turned = true;
  } else {
    if (rotation == 0 && !flipHorizontally && !flipVertically) return false;
    if (rotation == 1 || rotation == 2) {
      target.Free();
      if (target.Create32(source.height, source.width)) target.RotateFrom(source, rotation == 2);
    } else {
      target.Assign(source);
      if (rotation == 3) target.Flip(true, true);
    }
    if (flipHorizontally) target.Flip(true, false);
    if (flipVertically) target.Flip(false, true);
    turned = rotation != 0;
  }
  if (info) {
    auto copy = info->Clone();
    if (turned) UpdateTurnedExif(*copy, target.width, target.height);
    target.SetInfo(std::move(copy));
  }
  return true;
}

bool cBatchJob::ResizedSize(std::int64_t sw, std::int64_t sh, std::int64_t& tw, std::int64_t& th) const {
  if (resizeMode < 1 || resizeMode > 5) return false;
  // Every product in 64 bits: 32767 x 32767 fits, and so does any width field.
  const std::int64_t W = resizeWidth, H = resizeHeight;
  tw = 0;
  th = 0;
  switch (resizeMode) {
    case 1:
      tw = std::max<std::int64_t>(W, 0);
      th = sw > 0 ? sh * tw / sw : 0;
      break;
    case 2:
      th = H;
      tw = sh > 0 ? H * sw / sh : 0;
      break;
    case 3:
      tw = W;
      th = H;
      break;
    case 4: {
      const std::int64_t L = std::max<std::int64_t>(W, 1);
      if (sw < sh) {
        th = L;
        tw = std::max<std::int64_t>(sw * L / sh, 1);
      } else {
        tw = L;
        th = sw > 0 ? std::max<std::int64_t>(sh * L / sw, 1) : 1;
      }
      break;
    }
    default:
      if (sh <= sw) {
        th = W;
        tw = sh > 0 ? sw * W / sh : 0;
      } else {
        tw = W;
        th = sw > 0 ? sh * W / sw : 0;
      }
      break;
  }
  return true;
}

bool cBatchJob::ResizePicture(Painter::cPicture& target, const Painter::cPicture& source) const {
  std::int64_t tw = 0, th = 0;
  if (!ResizedSize(source.width, source.height, tw, th)) return false;
  target.Free();
  if (tw < 1 || th < 1 || tw > 32767 || th > 32767) return true;  // no picture: an empty step
  if (!target.Create32(std::int32_t(tw), std::int32_t(th))) return true;
  // The area average leaves the colour of a pixel without colour weight as it
  // was: a fresh buffer's bytes must not reach the file.
  target.Fill(0);
  target.StretchFrom(cRect(0, 0, std::int32_t(tw), std::int32_t(th)), source,
                     cRect(0, 0, source.width, source.height), 2);
  if (source.info) target.SetInfo(source.info->Clone());
  return true;
}

void cBatchJob::RotateAndResize(Painter::cPicture& picture) const {
  if (picture.width < 1 || picture.height < 1) return;
  Painter::cPicture turned;
  Painter::cPicture* current = &picture;
  if (RotateAndFlip(turned, picture)) current = &turned;

  // The crop follows the turn; a rectangle that does not fit is ignored.
  Painter::cPicture cropped;
  if (cropLeft != cropRight && cropTop != cropBottom && cropLeft >= 0 && cropTop >= 0 &&
      cropRight <= current->width && cropBottom <= current->height && cropRight > cropLeft &&
      cropBottom > cropTop) {
    if (cropped.Create32(cropRight - cropLeft, cropBottom - cropTop))
      cropped.CopyRect(cPoint{0, 0}, *current, cRect(cropLeft, cropTop, cropRight, cropBottom));
    if (current->info) cropped.SetInfo(current->info->Clone());
    current = &cropped;
  }

  Painter::cPicture resized;
  if (ResizePicture(resized, *current)) current = &resized;

  if (current != &picture) picture = std::move(*current);
}

void cBatchJob::ApplyFilters(Painter::cPicture& picture) const {
  bool any = false;
  for (const cBatchFilterEntry& entry : filters) any = any || (entry.enabled && entry.filter);
  if (!any || picture.IsEmpty()) return;
  const std::int32_t w = picture.width, h = picture.height;
  const cRect whole(0, 0, w, h);
  auto info = picture.TakeInfo();
  Painter::cPicture work;
  for (const cBatchFilterEntry& entry : filters) {
    if (!entry.enabled || !entry.filter) continue;
    // Each filter reads the output of the one before; the two buffers swap roles.
    if (!work.Create32(w, h)) break;
    work.Fill(0);
    Pattern::cProgress progress;
    // A filter is not run twice at once: parallel files work on cloned jobs.
    entry.filter->Apply(work, picture, whole, whole, progress);
    std::swap(picture, work);
  }
  picture.SetInfo(std::move(info));
}

bool cBatchJob::ComposeIntoScene(Painter::cPicture& result, const Painter::cPicture& picture,
                                 cMvScene* insertScene) const {
  if (!insertScene || insertScene->root.children.empty()) {
    result.Assign(picture);
    return true;
  }
  if (picture.IsEmpty()) {
    result.Free();
    return true;
  }
  auto& children = insertScene->root.children;
  std::unique_ptr<cMvObject> taken;
  if (dynamic_cast<cMvBackground*>(children.front().get())) {
    taken = std::move(children.front());
    children.erase(children.begin());
  } else {
    taken = std::make_unique<cMvBackground>();
  }
  auto* background = static_cast<cMvBackground*>(taken.get());
  background->picture.Assign(picture);
  const cPoint size{picture.width, picture.height};
  // The overlays move with the anchor while the background is out of the tree; without
  // any, a canvas render would only clear a full-size composite the background covers.
  if (children.empty())
    insertScene->SetSizeAndExif(size);
  else
    insertScene->ResizeCanvas(size, 0xFFFFFFu, anchor);
  background->parent = &insertScene->root;
  background->SetPosition(0, 0);
  background->UpdateMatrix();
  background->Invalidate();
  children.insert(children.begin(), std::move(taken));
  // A lone background is its own composite: the result shares the picture, no copy.
  if (!ShareBackgroundAsComposite(*insertScene)) insertScene->Render();
  result.Assign(insertScene->composite);
  result.SetInfo(background->picture.info ? background->picture.info->Clone() : nullptr);
  return true;
}

}  // namespace Morlaven
