#include "fileformats/native/document_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "document/drawn_box.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "fileformats/native/mv_file.h"
#include "foundation/path.h"
#include "raster/canvas.h"
#include "raster/shrink_span.h"

namespace Morlaven {

namespace {
constexpr char kDocumentMagic[4] = {'t', 'm', 'v', 0};
constexpr std::int32_t kDocumentPictureFormat = 0x12000;
constexpr std::int64_t kTileBytes = std::int64_t(cTMvFile::kReducedTileBytes);

// Composes layers reduced from a canvas to a smaller target. Each layer is drawn
// alone over zeros, a tile at a time, and each tile reduced by the area-average
// stretch of the whole canvas onto the target, clipped to the target pixels whose
// source spans the tile holds; the reduced layer is then blended in the layer's mode
// and opacity, as the composite blends the layer itself.
class cReducedComposer {
 public:
  cReducedComposer(cPoint canvas, Painter::cPicture& target) : m_canvas(canvas), m_target(target) {}

  bool Begin() {
    const std::int32_t dw = m_target.width, dh = m_target.height;
    if (dw < 1 || dh < 1 || dw > m_canvas.x || dh > m_canvas.y) return false;
    for (std::int32_t i = 0; i < dw; ++i) m_across.push_back(Painter::MakeShrinkSpan(i, m_canvas.x, dw));
    for (std::int32_t j = 0; j < dh; ++j) m_down.push_back(Painter::MakeShrinkSpan(j, m_canvas.y, dh));
    // Target pixels a tile: whole rows while they fit, else squares.
    std::int64_t most = 1, mostAcross = 1;
    for (const auto& sp : m_across) mostAcross = std::max<std::int64_t>(mostAcross, sp.last - sp.first + 1);
    for (const auto& sp : m_down) most = std::max<std::int64_t>(most, sp.last - sp.first + 1);
    const std::int64_t rows = kTileBytes / 4 / (std::int64_t(m_canvas.x) * (most + 1));
    if (rows >= 1) {
      m_tile = {dw, std::int32_t(std::min<std::int64_t>(rows, dh))};
    } else {
      const std::int64_t side = std::max<std::int64_t>(1, std::int64_t(std::sqrt(double(kTileBytes / 4) /
                                                                                   double(mostAcross * most))));
      m_tile = {std::int32_t(std::min<std::int64_t>(side, dw)), std::int32_t(std::min<std::int64_t>(side, dh))};
    }
    const std::int64_t tw = std::min<std::int64_t>(m_canvas.x, (m_tile.x + 1) * mostAcross);
    const std::int64_t th = std::min<std::int64_t>(m_canvas.y, (m_tile.y + 1) * most);
    if (!m_drawn.Create32(std::int32_t(tw), std::int32_t(th)) || !m_layer.Create32(dw, dh)) return false;
    m_target.Fill(0);
    return true;
  }

  // Draws, reduces and composes one layer; false when memory ran short.
  bool Add(cMvObject& object) {
    auto* picture = dynamic_cast<cMvPicture*>(&object);
    if (!picture) return true;
    std::int32_t mode = 0;
    std::uint8_t opacity = picture->opacity;
    if (auto* graphic = dynamic_cast<cMvGraphic*>(picture)) {
      mode = graphic->blendMode;
      // Renders what the layer still has to (a text, a style) before its box is taken.
      const Painter::cPicture* source = nullptr;
      cMatrix3 placed;
      if (!graphic->PrepareDrawSource(cMatrix3::Identity(), source, placed)) return true;
    }
    // The background replaces what lies below it, and nothing does: laid over zeros.
    if (dynamic_cast<cMvBackground*>(picture)) {
      mode = 0;
      opacity = 255;
    }
    cRect box(0, 0, m_canvas.x, m_canvas.y);
    if (DrawnBox(object, box)) RectIntersectInPlace(box, cRect(0, 0, m_canvas.x, m_canvas.y));
    if (RectIsEmpty(box)) return true;
    const std::int32_t dw = m_target.width, dh = m_target.height;
    m_layer.Fill(0);
    for (std::int32_t j0 = 0; j0 < dh; j0 += m_tile.y) {
      const std::int32_t j1 = std::min(dh, j0 + m_tile.y);
      const std::int32_t sy0 = m_down[std::size_t(j0)].first, sy1 = m_down[std::size_t(j1 - 1)].last + 1;
      if (sy1 <= box.top || sy0 >= box.bottom) continue;
      for (std::int32_t i0 = 0; i0 < dw; i0 += m_tile.x) {
        const std::int32_t i1 = std::min(dw, i0 + m_tile.x);
        const std::int32_t sx0 = m_across[std::size_t(i0)].first, sx1 = m_across[std::size_t(i1 - 1)].last + 1;
        if (sx1 <= box.left || sx0 >= box.right) continue;
        Painter::cPicture tile;
        tile.Attach(m_drawn.pixels, sx1 - sx0, sy1 - sy0, Painter::Argb32, m_drawn.stride);
        tile.Fill(0);
        {
          Painter::cCanvas canvas(tile);
          picture->DrawTransformed(canvas, cMatrix3::Translation(-float(sx0), -float(sy0)), 0, 255);
        }
        // The tile seen as the whole canvas: only the rows and columns it holds are read.
        Painter::cPicture whole;
        whole.Attach(m_drawn.pixels - std::ptrdiff_t(sy0) * m_drawn.stride - std::ptrdiff_t(sx0) * 4, m_canvas.x,
                     m_canvas.y, Painter::Argb32, m_drawn.stride);
        m_layer.rect = cRect(i0, j0, i1, j1);
        m_layer.StretchFrom(cRect(0, 0, dw, dh), whole, cRect(0, 0, m_canvas.x, m_canvas.y), 2);
        m_layer.rect = cRect(0, 0, dw, dh);
      }
    }
    Painter::cCanvas canvas(m_target);
    canvas.Blend(cPoint{0, 0}, m_layer, cRect(0, 0, dw, dh), mode, opacity);
    return true;
  }

 private:
  cPoint m_canvas;
  Painter::cPicture& m_target;
  std::vector<Painter::cShrinkSpan> m_across, m_down;
  cPoint m_tile{1, 1};
  Painter::cPicture m_drawn;  // the tiles' pixels
  Painter::cPicture m_layer;  // one layer reduced
};

// Lets go of what a layer holds in pixels once it is composed.
void FreeLayerPixels(cMvObject& object) {
  if (auto* picture = dynamic_cast<cMvPicture*>(&object)) picture->picture.Free();
  if (auto* graphic = dynamic_cast<cMvGraphic*>(&object)) {
    graphic->renderCache.Free();
    graphic->layerMask.reset();
  }
}
}  // namespace

bool IsDocumentExtension(const char16_t* path) {
  return path && PathGetExtension(path).CompareNoCase(u"tmv") == 0;
}

std::unique_ptr<PictureFile::cPictureFile> cMvPictureFileFactory::CreateFile(const char16_t* path) {
  if (IsDocumentExtension(path)) return std::make_unique<cTMvFile>();
  return PictureFile::cPictureFileFactory::CreateFile(path);
}

bool cMvPictureFileFactory::IsSupported(const char16_t* path) {
  // Case ignored as for the other extensions, so every document CreateFile opens
  // is also listed.
  return IsDocumentExtension(path) || PictureFile::cPictureFileFactory::IsSupported(path);
}

bool cTMvFile::GetInfo(PictureFile::cPictureInfo& info, const char16_t* path) {
  cMvFile file;
  if (!file.ReadDocumentInfo(info, path)) return Fail(PictureFile::PictureError::BadFormat);
  return true;
}

bool cTMvFile::Load(Painter::cPicture& picture, const char16_t* path) {
  try {
    cMvScene scene;
    cMvFile file;
    file.pixelByteBudget = pixelByteBudget;
    if (!file.LoadDocument(path, scene)) {
      const bool overBudget = pixelByteBudget != 0 && file.cause == cMvFile::kCauseTooLarge;
      return Fail(file.error == cMvFile::kErrorOpen ? PictureFile::PictureError::CannotOpen
                  : overBudget                      ? PictureFile::PictureError::TooLarge
                                                    : PictureFile::PictureError::BadFormat);
    }
    scene.Render();
    if (scene.width <= 0 || scene.height <= 0) {
      // A document without a canvas is sound and shows nothing (an old file's
      // stored composite does not stand in for the canvas it lacks).
      picture.Free();
      return true;
    }
    if (scene.composite.IsEmpty() || scene.composite.width != scene.width ||
        scene.composite.height != scene.height) {
      // An old file's stored composite that does not fit its canvas.
      picture.Free();
      return Fail(PictureFile::PictureError::BadFormat);
    }
    if (!picture.CreateCopy(scene.composite)) {
      picture.Free();
      return Fail(PictureFile::PictureError::OutOfMemory);
    }
    return true;
  } catch (const std::bad_alloc&) {
    picture.Free();
    return Fail(PictureFile::PictureError::OutOfMemory);
  }
}

bool cTMvFile::LoadReduced(Painter::cPicture& picture, const char16_t* path, cPoint size) {
  try {
    picture.Free();
    cMvScene scene;
    cMvFile file;
    file.pixelByteBudget = pixelByteBudget;
    std::unique_ptr<cReducedComposer> composer;
    bool failed = false;
    file.layerRead = [&](cMvObject& layer, bool shown) {
      if (shown && !failed) {
        if (!composer) {
          composer = std::make_unique<cReducedComposer>(cPoint{scene.width, scene.height}, picture);
          failed = !picture.Create32(size.x, size.y) || !composer->Begin();
        }
        failed = failed || !composer->Add(layer);
      }
      FreeLayerPixels(layer);
    };
    if (!file.LoadDocument(path, scene)) {
      picture.Free();
      const bool overBudget = pixelByteBudget != 0 && file.cause == cMvFile::kCauseTooLarge;
      return Fail(file.error == cMvFile::kErrorOpen ? PictureFile::PictureError::CannotOpen
                  : overBudget                      ? PictureFile::PictureError::TooLarge
                                                    : PictureFile::PictureError::BadFormat);
    }
    if (scene.width <= 0 || scene.height <= 0) {
      picture.Free();
      return true;
    }
    if (!composer && !failed) {
      // No layer shows: the canvas is transparent.
      composer = std::make_unique<cReducedComposer>(cPoint{scene.width, scene.height}, picture);
      failed = !picture.Create32(size.x, size.y) || !composer->Begin();
    }
    if (failed) {
      picture.Free();
      return Fail(PictureFile::PictureError::OutOfMemory);
    }
    return true;
  } catch (const std::bad_alloc&) {
    picture.Free();
    return Fail(PictureFile::PictureError::OutOfMemory);
  }
}

bool cTMvFile::Save(const Painter::cPicture& picture, const char16_t* path) {
  cMvFile file;
  if (!file.SavePictureAsDocument(picture, path)) return Fail(PictureFile::PictureError::WriteFailed);
  return true;
}

bool cMvFile::ReadDocumentInfo(PictureFile::cPictureInfo& info, const char16_t* path) {
  legacy = false;
  const std::int32_t keep = error;
  bool ok = false;
  if (BeginRead(path) && mSize >= 8) {
    char magic[4];
    std::uint32_t version = 0;
    if (ReadBytes(magic, 4) && Read(version) && std::memcmp(magic, kDocumentMagic, 4) == 0) {
      legacy = version == 0;
      std::uint16_t recordVersion = 0;
      Container::cWideString name;
      std::int32_t width = 0, height = 0;
      if (ReadRecordVersion(recordVersion) && ReadString(name) && Read(width) && Read(height)) {
        info.width = width;
        info.height = height;
        info.format = kDocumentPictureFormat;
        ok = true;
      }
    }
  }
  Close();
  error = keep;
  return ok;
}

bool cMvFile::SavePictureAsDocument(const Painter::cPicture& picture, const char16_t* path) {
  try {
    cMvScene scene;
    if (picture.width <= 0 || picture.height <= 0 || !picture.pixels) return false;
    if (!scene.SetSize({picture.width, picture.height})) return false;
    auto image = std::make_unique<cMvImage>();
    if (!image->picture.CreateCopy(picture)) return false;
    scene.root.AddChild(std::move(image));
    return SaveDocument(path, scene);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace Morlaven
