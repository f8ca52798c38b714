#pragma once
// The picture cache: recently shown pictures by path (ASCII case ignored), so
// that the viewer can step back and forth and load the next picture ahead. Used
// from the user-interface thread only; a read-ahead decodes on a worker of its own.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "fileformats/pictures/picture_file.h"

namespace PictureFile {

class cPictureManager {
 public:
  struct cEntry {
    std::u16string path;
    Painter::cPicture picture;
    std::int64_t uses = 0;  // acquisitions not yet released
    // The pixels are already turned as the record's orientation asks (a JPEG decodes
    // upright into Argb32 in one pass; the record keeps its orientation).
    bool upright = false;
  };

  cPictureManager();
  virtual ~cPictureManager();

  // The cached picture of the path (uses + 1), or a fresh load through
  // loadFactory (uses 1, then Trim). Null when the file cannot be loaded; lastError
  // then says why.
  Painter::cPicture* Acquire(const char16_t* path);
  // Lowers the uses of the entry holding the picture, then Trim.
  void Release(const Painter::cPicture* picture);
  // Acquire and Release for a holder that keeps a copy of its own (the viewer): the
  // path's picture goes into `into` as Argb32, its record with it. When letting the
  // entry go drops it at once (no other holder, the cache above its limit), its Argb32
  // pixels move over instead of being copied. `upright` tells whether they are turned
  // as the record asks already. False, `into` unchanged, when the file cannot be loaded;
  // true with `into` empty when no copy could be made. When the pixels move, the
  // buffer `into` held before (unshared) is kept as the spare.
  bool Take(const char16_t* path, Painter::cPicture& into, bool& upright);
  // The spare: one picture's pages that the next decode (a load or a read-ahead) writes
  // into instead of touching fresh memory, when its size fits. Freed with the entries.
  void FreeSpare();
  const Painter::cPicture& Spare() const { return m_spare; }
  // Loads the path through a plain factory ahead of use (uses 0, no Trim);
  // nothing when it is cached already or cannot be loaded.
  void Prefetch(const char16_t* path);
  // Prefetch on a worker thread: the decoded picture joins the entries when a call
  // looks for the path (Acquire, Remove) or FinishReadAhead. Nothing when the path is
  // cached or being read already.
  void ReadAhead(const char16_t* path);
  // Waits for every read-ahead and keeps what loaded.
  void FinishReadAhead();
  // Forgets the oldest entry of the path.
  void Remove(const char16_t* path);
  // While the cache holds more than byteLimit, drops unused entries from the
  // oldest until it is below the limit.
  void Trim();
  void ClearEntries();
  // The window is up: a 1 MiB limit and the application's factory (may be null).
  void SetUp(cPictureFileFactory* applicationFactory);

  cPictureFileFactory* loadFactory = nullptr;  // not owned
  // Why the last Acquire or Take found no picture: the reader's error, BadFormat when
  // no reader takes the file; None after one that did.
  PictureError lastError = PictureError::None;
  std::unique_ptr<cPictureFileFactory> ownFactory;
  std::vector<std::unique_ptr<cEntry>> entries;  // oldest first
  std::uint64_t byteLimit = 0;
  std::uint64_t byteTotal = 0;

  static constexpr std::uint64_t kWindowByteLimit = 1 << 20;
  static std::uint64_t EntryBytes(const cEntry& e);

 protected:
  void FreeEntry(std::unique_ptr<cEntry>& entry) { entry.reset(); }

 private:
  struct cReading {
    std::u16string path;
    std::future<std::unique_ptr<cEntry>> result;
  };
  // Takes in the read-ahead of the path (waiting for it) and every finished one.
  void CollectReadAhead(const char16_t* path);
  // Trim; the entry of `kept` that it drops moves its picture into `into` (true).
  bool TrimInto(const Painter::cPicture* kept, Painter::cPicture* into);
  void Keep(std::unique_ptr<cEntry> entry);
  // `old` becomes the spare when it owns its unshared Argb32 pages; freed otherwise.
  void KeepSpare(Painter::cPicture& old);
  std::vector<cReading> m_reading;
  Painter::cPicture m_spare;
};

// Turns a source picture into a new destination picture in one call.
class cPictureOperation {
 public:
  virtual ~cPictureOperation() = default;
  virtual bool Apply(Painter::cPicture& destination, const Painter::cPicture& source) = 0;
};

class cPictureResizeOperation : public cPictureOperation {
 public:
  // width x height in Argb32 by StretchFrom; the source's Exif record is copied.
  bool Apply(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int32_t width = 0, height = 0;
  std::int32_t sampling = 1;  // 0 nearest, 1 bilinear, 2 area average
};

class cPictureRotateOperation : public cPictureOperation {
 public:
  // Quarter turns exactly; any other angle turns about the origin into the
  // bounding box of the turned corners, over backgroundColor.
  bool Apply(Painter::cPicture& destination, const Painter::cPicture& source) override;
  std::int32_t mode = 0;  // 0 counter-clockwise quarter, 1 clockwise quarter, 2 by angle
  float angle = 0;        // degrees
  std::uint32_t backgroundColor = 0;
  // The destination size for an angle: the turned corners with truncated radii.
  static void BoundingBox(std::int32_t w, std::int32_t h, float degrees, std::int32_t& minX,
                          std::int32_t& minY, std::int32_t& maxX, std::int32_t& maxY);
};

class cPictureFlipOperation : public cPictureOperation {
 public:
  bool Apply(Painter::cPicture& destination, const Painter::cPicture& source) override;
  bool flipHorizontal = false, flipVertical = false;
};

struct cScreenRect {
  std::int32_t left, top, right, bottom;
};
// Copies a screen rectangle into an opaque Argb32 picture (Windows only; false
// elsewhere). Layered windows (tips, fading pop-ups) are copied too when asked.
bool CaptureScreenRect(const cScreenRect& rect, Painter::cPicture& picture, bool layeredWindows = false);

}  // namespace PictureFile
