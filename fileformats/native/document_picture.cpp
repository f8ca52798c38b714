#include "fileformats/native/document_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "document/drawn_box.h"
#include "document/group.h"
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
constexpr std::uint64_t kTileBytes = cTMvFile::kReducedTileBytes;

// The composite reduced a piece at a time: the canvas is cut into bands of whole
// target rows (and a band into tiles of target columns when its rows are long),
// each tile rendered with every layer, as the composite is, into a small picture
// seen as the whole canvas, and reduced by the area-average stretch of the whole
// canvas onto the target clipped to the target pixels the tile holds: the pixels of
// reducing the whole composite. Large images whose pixels the read passed over are
// read a band of rows at a time from the file (placed by a whole-pixel shift, no
// style or mask); other layers are held whole.
class cBandComposer {
 public:
  // `room`: the bytes of pixels the held pictures and the streamed rows may take.
  cBandComposer(cMvScene& scene, const char16_t* path, std::uint64_t room)
      : m_scene(scene), m_path(path), m_room(room) {}

  // Takes the passed-over pictures: streamed where they can be, else read whole within
  // heldBudget (0: no limit) beside the heldTaken bytes. False (damaged set or not)
  // when one cannot be had.
  bool Take(std::vector<cMvFile::cDeferredPicture>& blocks, std::uint64_t heldBudget, std::uint64_t heldTaken) {
    // Layers the composite does not show keep no pixels.
    std::vector<const cMvObject*> shown;
    for (cMvObjectWalker walker(m_scene.root); !walker.IsDone(); walker.Next()) shown.push_back(walker.Current());
    for (const cMvFile::cDeferredPicture& block : blocks) {
      if (std::find(shown.begin(), shown.end(), block.image) == shown.end()) continue;
      auto stream = std::make_unique<cStream>();
      stream->block = block;
      if (!stream->rows.Open(m_path, block)) return false;
      cMvImage& image = *block.image;
      if (Shift(image, stream->shift)) {
        m_streams.push_back(std::move(stream));
        continue;
      }
      const std::uint64_t bytes = std::uint64_t(block.width) * std::uint64_t(block.height) * 4;
      heldTaken += bytes;
      if (heldBudget != 0 && heldTaken > heldBudget) return false;
      Painter::cPicture whole;
      if (!whole.Create(block.width, block.height, block.format)) return false;
      if (!stream->rows.ReadRows(whole.pixels, whole.stride, block.height)) {
        damaged = true;
        return false;
      }
      image.picture = std::move(whole);
    }
    m_heldTaken = heldTaken;
    return true;
  }

  bool Run(Painter::cPicture& target) {
    const std::int32_t W = m_scene.width, H = m_scene.height, dw = target.width, dh = target.height;
    if (dw < 1 || dh < 1 || dw > W || dh > H) return false;
    for (std::int32_t i = 0; i < dw; ++i) m_across.push_back(Painter::MakeShrinkSpan(i, W, dw));
    for (std::int32_t j = 0; j < dh; ++j) m_down.push_back(Painter::MakeShrinkSpan(j, H, dh));
    std::uint64_t streamedWidth = 0, buffers = 0;
    for (const auto& s : m_streams) {
      streamedWidth += std::uint64_t(s->block.width) * 4;
      buffers += cPictureBlockRows::kBufferBytes + std::uint64_t(s->block.width);
    }
    if (m_heldTaken + buffers >= m_room) return false;
    const std::uint64_t windows = m_room - m_heldTaken - buffers;
    auto rowsOf = [&](std::int32_t j0, std::int32_t j1) {
      return std::uint64_t(m_down[std::size_t(j1 - 1)].last + 1 - m_down[std::size_t(j0)].first);
    };
    auto colsOf = [&](std::int32_t i0, std::int32_t i1) {
      return std::uint64_t(m_across[std::size_t(i1 - 1)].last + 1 - m_across[std::size_t(i0)].first);
    };
    // Bands of target rows: as many as the tile holds at the canvas's width and the
    // streamed layers' rows fit beside it.
    std::vector<std::pair<std::int32_t, std::int32_t>> bands;
    std::uint64_t mostRows = 0;
    for (std::int32_t j0 = 0; j0 < dh;) {
      if (rowsOf(j0, j0 + 1) * streamedWidth > windows) return false;
      std::int32_t j1 = j0 + 1;
      while (j1 < dh && rowsOf(j0, j1 + 1) * std::uint64_t(W) * 4 <= kTileBytes &&
             rowsOf(j0, j1 + 1) * streamedWidth <= windows)
        ++j1;
      bands.emplace_back(j0, j1);
      mostRows = std::max(mostRows, rowsOf(j0, j1));
      j0 = j1;
    }
    for (auto& s : m_streams) {
      s->window.resize(std::size_t(mostRows) * std::size_t(s->block.width) * 4);
      s->top0 = s->block.image->matrix.m[7];
    }
    target.Fill(0);
    std::vector<std::uint8_t> tile;
    for (const auto& [j0, j1] : bands) {
      const std::int32_t sy0 = m_down[std::size_t(j0)].first, sy1 = m_down[std::size_t(j1 - 1)].last + 1;
      for (auto& s : m_streams)
        if (!Advance(*s, sy0, sy1)) {
          damaged = true;
          return false;
        }
      const std::uint64_t rows = std::uint64_t(sy1 - sy0);
      for (std::int32_t i0 = 0; i0 < dw;) {
        std::int32_t i1 = i0 + 1;
        while (i1 < dw && colsOf(i0, i1 + 1) * rows * 4 <= kTileBytes) ++i1;
        const std::int32_t sx0 = m_across[std::size_t(i0)].first, sx1 = m_across[std::size_t(i1 - 1)].last + 1;
        const std::ptrdiff_t stride = std::ptrdiff_t(sx1 - sx0) * 4;
        if (tile.size() < std::size_t(stride) * std::size_t(rows)) tile.resize(std::size_t(stride) * std::size_t(rows));
        Painter::cPicture drawn;
        drawn.Attach(tile.data(), sx1 - sx0, std::int32_t(rows), Painter::Argb32, stride);
        Draw(drawn, cRect(sx0, sy0, sx1, sy1));
        // The tile seen as the whole canvas: only the rows and columns it holds are read.
        std::uint8_t* origin = tile.data() - std::ptrdiff_t(sy0) * stride - std::ptrdiff_t(sx0) * 4;
        Painter::cPicture whole;
        whole.Attach(origin, W, H, Painter::Argb32, stride);
        target.rect = cRect(i0, j0, i1, j1);
        target.StretchFrom(cRect(0, 0, dw, dh), whole, cRect(0, 0, W, H), 2);
        target.rect = cRect(0, 0, dw, dh);
        i0 = i1;
      }
    }
    return true;
  }

  bool damaged = false;

 private:
  struct cStream {
    cMvFile::cDeferredPicture block;
    cPictureBlockRows rows;
    cPoint shift;
    std::vector<std::uint8_t> window;
    std::int32_t top = 0, count = 0;  // the picture rows the window holds
    float top0 = 0;                    // where the picture's top row lies
  };

  // Where a layer's picture rows land on the canvas, when it is drawn by a whole-pixel
  // shift of its pixels as they are; false when it is drawn any other way.
  static bool Shift(cMvImage& image, cPoint& shift) {
    const cMatrix3& m = image.matrix;
    if (m.m[0] != 1.0f || m.m[1] != 0.0f || m.m[2] != 0.0f || m.m[3] != 0.0f || m.m[4] != 1.0f || m.m[5] != 0.0f)
      return false;
    if (std::floor(m.m[6]) != m.m[6] || std::floor(m.m[7]) != m.m[7] || std::fabs(m.m[6]) > 1e8f ||
        std::fabs(m.m[7]) > 1e8f)
      return false;
    shift = {std::int32_t(m.m[6]), std::int32_t(m.m[7])};
    if (dynamic_cast<cMvBackground*>(&image)) return true;  // copied as it is
    if (image.layerStyle.enabled && image.layerStyle.HasItems()) return false;
    if (image.layerMask && image.layerMaskEnabled) return false;
    shift.x += image.pictureOffset.x;
    shift.y += image.pictureOffset.y;
    return true;
  }

  // The window's rows as the layer's picture, placed where those rows lie.
  static void Attach(cStream& s) {
    cMvImage& image = *s.block.image;
    if (s.count == 0) {
      image.picture.Free();
      return;
    }
    image.picture.Attach(s.window.data(), s.block.width, s.count, s.block.format, std::ptrdiff_t(s.block.width) * 4);
    image.matrix.m[7] = s.top0 + float(s.top);
  }

  // The layers the composite shows, as it draws them, into the tile holding the canvas
  // rectangle r.
  void Draw(Painter::cPicture& tile, const cRect& r) {
    tile.Fill(0);
    Painter::cCanvas canvas(tile);
    const cMatrix3 view = cMatrix3::Translation(-float(r.left), -float(r.top));
    for (cMvObjectWalker walker(m_scene.root); !walker.IsDone(); walker.Next()) {
      cMvObject* object = walker.Current();
      if (dynamic_cast<cMvGroup*>(object)) continue;
      cRect box;
      if (DrawnBox(*object, box) && (box.right <= r.left || box.left >= r.right || box.bottom <= r.top ||
                                     box.top >= r.bottom || box.right <= box.left || box.bottom <= box.top))
        continue;
      object->Draw(canvas, view);
    }
  }

  // The window holds the picture rows that land on canvas rows sy0..sy1.
  bool Advance(cStream& s, std::int32_t sy0, std::int32_t sy1) {
    const std::int32_t h = s.block.height;
    const std::int32_t a = std::clamp<std::int64_t>(std::int64_t(sy0) - s.shift.y, 0, h);
    const std::int32_t b = std::clamp<std::int64_t>(std::int64_t(sy1) - s.shift.y, a, h);
    const std::ptrdiff_t stride = std::ptrdiff_t(s.block.width) * 4;
    if (a > s.top) {
      const std::int32_t drop = std::min(a - s.top, s.count);
      if (drop < s.count)
        std::memmove(s.window.data(), s.window.data() + drop * stride,
                     std::size_t(s.count - drop) * std::size_t(stride));
      s.count -= drop;
      s.top += drop;
      // Rows no band holds are read and let go.
      while (s.top < a) {
        if (!s.rows.ReadRows(s.window.data(), stride, 1)) return false;
        ++s.top;
      }
    }
    if (b > s.top + s.count) {
      if (!s.rows.ReadRows(s.window.data() + std::ptrdiff_t(s.count) * stride, stride, b - s.top - s.count))
        return false;
      s.count = b - s.top;
    }
    Attach(s);
    return true;
  }

  cMvScene& m_scene;
  const char16_t* m_path;
  std::uint64_t m_room;
  std::uint64_t m_heldTaken = 0;
  std::vector<std::unique_ptr<cStream>> m_streams;
  std::vector<Painter::cShrinkSpan> m_across, m_down;
};

// Image pictures above this many bytes are read a band at a time when they can be.
constexpr std::uint64_t kStreamedPictureBytes = std::uint64_t(256) << 10;
// The streamed rows' room beside the held pictures when no budget is set.
constexpr std::uint64_t kDefaultWindowBytes = std::uint64_t(64) << 20;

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
    file.noComposite = true;
    file.deferPixelBytes = kStreamedPictureBytes;
    if (!file.LoadDocument(path, scene)) {
      const bool overBudget = pixelByteBudget != 0 && file.cause == cMvFile::kCauseTooLarge;
      return Fail(file.error == cMvFile::kErrorOpen ? PictureFile::PictureError::CannotOpen
                  : overBudget                      ? PictureFile::PictureError::TooLarge
                                                    : PictureFile::PictureError::BadFormat);
    }
    if (scene.width <= 0 || scene.height <= 0) return true;
    // The held pictures came beside what their read took (about as much again); the
    // streamed rows have what they leave.
    const std::uint64_t taken = file.PixelBytesTaken();
    cBandComposer composer(scene, path, pixelByteBudget == 0 ? kDefaultWindowBytes + taken : 2 * pixelByteBudget);
    if (!composer.Take(file.deferredPictures, pixelByteBudget, taken) || !picture.Create32(size.x, size.y) ||
        !composer.Run(picture)) {
      picture.Free();
      return Fail(composer.damaged ? PictureFile::PictureError::BadFormat : PictureFile::PictureError::TooLarge);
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
