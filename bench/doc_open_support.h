#pragma once
// The document-open benches' file and paint, natively and under Wine: a photo-like
// JPEG (gradients, soft noise) and the first paint of a 1920 x 1080 view at fit zoom.
#include <algorithm>
#include <cstdint>
#include <string>

#include "editor/doc.h"
#include "editor/view/scene_render.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/parallel.h"

namespace Bench {

// Written at quality 90, sequential (jpegMode 0) or progressive (2).
inline bool WritePhotoJpeg(const std::u16string& path, std::int32_t w, std::int32_t h, std::int32_t jpegMode = 0) {
  Painter::cPicture picture;
  if (!picture.Create32(w, h)) return false;
  Parallel::ForRanges(0, h, 16, [&](std::int64_t a, std::int64_t b) {
    for (std::int64_t y = a; y < b; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(picture.pixels + y * picture.stride);
      std::uint32_t s = std::uint32_t(y) * 2654435761u + 7;
      for (std::int32_t x = 0; x < w; ++x) {
        s = s * 214013u + 2531011u;
        const std::uint32_t n = s >> 28;
        row[x] = 0xFF000000u | ((std::uint32_t(x) * 255 / w + n) & 255) << 16 |
                 ((std::uint32_t(y) * 255 / h + n) & 255) << 8 | ((std::uint32_t(x + y) * 255 / (w + h)) & 255);
      }
    }
  });
  PictureFile::cPictureSaveOptions options;
  options.quality = 90;
  options.jpegMode = jpegMode;
  return PictureFile::cPictureFileFactory().SavePicture(picture, path.c_str(), options);
}

// The first paint of a 1920 x 1080 view showing the whole canvas.
inline void PaintFit(cMvDoc& doc, Painter::cPicture& buffer) {
  Morlaven::cMvScene& scene = doc.GetScene();
  cSceneRenderRequest request;
  const std::int32_t W = 1920, H = 1080;
  const std::int64_t fitW = std::min<std::int64_t>(W, std::int64_t(scene.width) * H / scene.height);
  cCoordMapping& m = request.mapping;
  m.numeratorX = scene.width;
  m.numeratorY = scene.height;
  m.denominatorX = std::int32_t(fitW);
  m.denominatorY = std::int32_t(fitW * scene.height / scene.width);
  m.sourceX = (W - m.denominatorX) / 2;
  m.sourceY = (H - m.denominatorY) / 2;
  request.viewRect = {0, 0, W, H};
  RenderSceneToBuffer(buffer, scene, request.viewRect, request);
}

}  // namespace Bench
