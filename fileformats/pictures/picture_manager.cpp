/*
 * Keeps decoded pictures by path under a byte limit and, separately, resizes, rotates or flips one
 * picture into another. Acquire finds or loads an entry and counts its use, Release ends the use,
 * and Trim drops unused entries from the oldest. ReadAhead decodes on a worker whose result waits
 * in a future until the calling thread passes it to Keep, so the worker never touches the entries.
 * One spare picture buffer circulates between holder, cache and decoder. byteTotal has to change
 * with each entry added or dropped.
 */
#include "fileformats/pictures/picture_manager.h"

#include <chrono>
#include <cmath>

#include "fileformats/pictures/jpeg_file.h"
#include "foundation/matrix.h"
#include "raster/canvas.h"

namespace PictureFile {

namespace {

// Only A to Z are folded; other letters must match exactly. The test of y stops at b's terminator,
// so a shorter b is never read past its end.
bool SamePath(const std::u16string& a, const char16_t* b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (!y) return false;
    if (x >= 'A' && x <= 'Z') x = char16_t(x + 32);
    if (y >= 'A' && y <= 'Z') y = char16_t(y + 32);
    if (x != y) return false;
  }
  return b[i] == 0;
}

// A JPEG decodes upright straight into Argb32 (no 24-bit picture to convert and turn
// afterwards), into the spare's pages when they fit; any other file as its reader
// gives it. A file refused before its pixels leaves the spare as it was. `error` says
// why a load failed.
bool LoadEntry(cPictureFileFactory& factory, cPictureManager::cEntry& entry, const char16_t* path,
               Painter::cPicture& spare, PictureError* error = nullptr) {
  std::unique_ptr<cPictureFile> file = factory.CreateFile(path);
  if (!file) {
    if (error) *error = PictureError::BadFormat;
    return false;
  }
  bool loaded = false;
  if (auto* jpeg = dynamic_cast<cJpegFile*>(file.get())) {
    entry.upright = true;
    // The spare's pages are lent to the entry for the decode; after a failure whatever the entry
    // holds goes back to the spare.
    entry.picture.TransferFrom(spare);
    loaded = jpeg->LoadUpright(entry.picture, path);
    if (!loaded) spare.TransferFrom(entry.picture);
  } else {
    loaded = file->Load(entry.picture, path);
  }
  // A reader that failed without saying why could not read the file.
  if (error) *error = loaded ? PictureError::None : file->error == PictureError::None ? PictureError::CannotOpen : file->error;
  return loaded;
}

}  // namespace

// byteLimit stays 0 until SetUp, so before that a Trim with any bytes counted drops all unused
// entries.
cPictureManager::cPictureManager() : ownFactory(std::make_unique<cPictureFileFactory>()) {
  loadFactory = ownFactory.get();
}

cPictureManager::~cPictureManager() { ClearEntries(); }

// An empty path marks a failed read-ahead that only brings the spare back; it is freed if another
// spare is already held. If the path was cached meanwhile, as Prefetch can do, the first entry
// stays and the new one is freed. No Trim follows, as it could drop the new entry, whose uses is
// 0, before anyone acquires it.
void cPictureManager::Keep(std::unique_ptr<cEntry> entry) {
  if (!entry) return;
  if (entry->path.empty()) {
    if (m_spare.IsEmpty()) m_spare.TransferFrom(entry->picture);
    return;
  }
  for (const auto& e : entries)
    if (SamePath(e->path, entry->path.c_str())) return;
  byteTotal += EntryBytes(*entry);
  entries.push_back(std::move(entry));
}

void cPictureManager::CollectReadAhead(const char16_t* path) {
  for (auto it = m_reading.begin(); it != m_reading.end();) {
    const bool wanted = path && SamePath(it->path, path);
    // A zero wait only polls, so an unfinished read of another path stays; the wanted one skips
    // the poll and blocks in get().
    if (!wanted && it->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    Keep(it->result.get());
    it = m_reading.erase(it);
  }
}

void cPictureManager::ReadAhead(const char16_t* path) {
  // Finished reads come in first, so a spare that one of them returns can go to the new worker.
  CollectReadAhead(nullptr);
  for (const auto& e : entries)
    if (SamePath(e->path, path)) return;
  for (const auto& r : m_reading)
    if (SamePath(r.path, path)) return;
  cReading reading;
  reading.path = path;
  // The worker owns its copy of the path and its own plain factory, as Prefetch uses.
  // The spare goes with it: nobody else holds its pages.
  reading.result = std::async(std::launch::async, [own = reading.path, spare = std::move(m_spare)]() mutable
                              -> std::unique_ptr<cEntry> {
    auto entry = std::make_unique<cEntry>();
    cPictureFileFactory plain;
    if (!LoadEntry(plain, *entry, own.c_str(), spare)) {
      // No path: not an entry, only the spare coming back.
      entry->picture.TransferFrom(spare);
      entry->path.clear();
      return entry;
    }
    entry->path = own;
    entry->uses = 0;
    return entry;
  });
  // The future has to be stored: one from std::async blocks in its destructor until the worker
  // ends, which would make this call wait for the decode.
  m_reading.push_back(std::move(reading));
}

void cPictureManager::FinishReadAhead() {
  for (cReading& r : m_reading) Keep(r.result.get());
  m_reading.clear();
}

// Counts pixel memory only. The figure is added once and later subtracted, so a picture's stride
// and height must not change while it is cached.
std::uint64_t cPictureManager::EntryBytes(const cEntry& e) {
  if (e.picture.IsEmpty()) return 0;
  return std::uint64_t(e.picture.stride) * std::uint64_t(e.picture.height);
}

void cPictureManager::SetUp(cPictureFileFactory* applicationFactory) {
  byteLimit = kWindowByteLimit;
  byteTotal = 0;
  for (const auto& e : entries) byteTotal += EntryBytes(*e);
  loadFactory = applicationFactory ? applicationFactory : ownFactory.get();
}

Painter::cPicture* cPictureManager::Acquire(const char16_t* path) {
  CollectReadAhead(path);
  lastError = PictureError::None;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (SamePath((*it)->path, path)) {
      ++(*it)->uses;
      return &(*it)->picture;
    }
  auto entry = std::make_unique<cEntry>();
  if (!LoadEntry(*loadFactory, *entry, path, m_spare, &lastError)) {
    FreeEntry(entry);
    return nullptr;
  }
  entry->path = path;
  // Set before Trim runs, or the fresh entry could be dropped at once. The returned pointer
  // survives growth of the vector, because each entry has its own heap allocation.
  entry->uses = 1;
  byteTotal += EntryBytes(*entry);
  Painter::cPicture* picture = &entry->picture;
  entries.push_back(std::move(entry));
  Trim();
  return picture;
}

void cPictureManager::Release(const Painter::cPicture* picture) {
  for (auto& e : entries)
    if (&e->picture == picture) {
      --e->uses;
      break;
    }
  Trim();
}

bool cPictureManager::Take(const char16_t* path, Painter::cPicture& into, bool& upright) {
  Painter::cPicture* picture = Acquire(path);
  if (!picture) return false;
  cEntry* entry = nullptr;
  for (auto& e : entries)
    if (&e->picture == picture) entry = e.get();
  upright = entry->upright;
  bool moved = false;
  // Moving needs a sole holder. The use is given up so that TrimInto may drop the entry, while the
  // old contents of `into` wait in `kept`. Under a 1048576-byte limit, a 1920 x 1080 picture at
  // four bytes a pixel (8294400) moves out; a 400 x 300 one (480000) alone in the cache stays, so
  // `into` and the use are restored and the pixels copied.
  if (picture->format == Painter::Argb32 && entry->uses == 1) {
    --entry->uses;
    Painter::cPicture kept;
    kept.TransferFrom(into);
    moved = TrimInto(picture, &into);
    if (moved) {
      // What the holder showed until now becomes the next decode's pages.
      KeepSpare(kept);
      return true;
    }
    into.TransferFrom(kept);
    ++entry->uses;
  }
  if (!into.CreateCopy(*picture)) into.Free();
  Release(picture);
  return true;
}

void cPictureManager::KeepSpare(Painter::cPicture& old) {
  m_spare.Free();
  // Shared pages are not taken, because the next decode would write into pixels another picture
  // still uses.
  if (old.Buffer() && old.format == Painter::Argb32 && !old.IsShared()) {
    m_spare.TransferFrom(old);
    m_spare.SetInfo(nullptr);
  }
  old.Free();
}

void cPictureManager::Prefetch(const char16_t* path) {
  for (const auto& e : entries)
    if (SamePath(e->path, path)) return;
  auto entry = std::make_unique<cEntry>();
  cPictureFileFactory plain;
  if (!LoadEntry(plain, *entry, path, m_spare)) {
    FreeEntry(entry);
    return;
  }
  entry->path = path;
  entry->uses = 0;
  byteTotal += EntryBytes(*entry);
  entries.push_back(std::move(entry));
}

void cPictureManager::Remove(const char16_t* path) {
  // Takes in a running read of the path first; otherwise it would bring the path back after the
  // removal.
  CollectReadAhead(path);
  for (auto it = entries.begin(); it != entries.end(); ++it)
    if (SamePath((*it)->path, path)) {
      byteTotal -= EntryBytes(**it);
      entries.erase(it);
      return;
    }
}

void cPictureManager::Trim() { TrimInto(nullptr, nullptr); }

bool cPictureManager::TrimInto(const Painter::cPicture* kept, Painter::cPicture* into) {
  bool moved = false;
  // Starts above the limit but stops only strictly below it. With a limit of 1048576 and unused
  // entries of 600000, 300000 and 500000 bytes, the oldest goes, 800000 remain and the loop ends.
  if (byteTotal <= byteLimit) return moved;
  for (auto it = entries.begin(); it != entries.end();) {
    if ((*it)->uses != 0) {
      ++it;
      continue;
    }
    // Subtracted before the move, while the entry's picture still has its stride and height.
    byteTotal -= EntryBytes(**it);
    if (into && &(*it)->picture == kept) {
      *into = std::move((*it)->picture);
      moved = true;
    }
    it = entries.erase(it);
    if (byteTotal < byteLimit) break;
  }
  return moved;
}

void cPictureManager::ClearEntries() {
  for (cReading& r : m_reading) r.result.wait();
  m_reading.clear();
  entries.clear();
  byteTotal = 0;
  m_spare.Free();
}

void cPictureManager::FreeSpare() { m_spare.Free(); }

bool cPictureResizeOperation::Apply(Painter::cPicture& destination, const Painter::cPicture& source) {
  if (!destination.Create32(width, height)) return false;
  destination.Fill(0);  // the area average may leave a pixel's colour as it was
  destination.StretchFrom(cRect{0, 0, width, height}, source,
                          cRect{0, 0, source.width, source.height}, sampling);
  destination.SetInfo(source.info ? source.info->Clone() : nullptr);
  return true;
}

void cPictureRotateOperation::BoundingBox(std::int32_t w, std::int32_t h, float degrees,
                                          std::int32_t& minX, std::int32_t& minY,
                                          std::int32_t& maxX, std::int32_t& maxY) {
  const float angle = degrees * 3.1415927f / 180.0f;
  // The box starts at the origin, where the first corner stays at any angle. For 100 x 50 at 45
  // degrees the others land at (70, 70), (35, 105) with the radius cut from 111.8 to 111, and
  // (-35, 35), so the box runs from (-35, 0) to (70, 105) and the destination is 105 x 105.
  minX = maxX = minY = maxY = 0;
  const float corners[4][2] = {{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
  for (const auto& c : corners) {
    const float r = std::trunc(std::sqrt(c[0] * c[0] + c[1] * c[1]));
    const float phi = std::atan2(c[1], c[0]);
    const std::int32_t x = std::int32_t(r * std::cos(phi + angle));
    const std::int32_t y = std::int32_t(r * std::sin(phi + angle));
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  }
}

bool cPictureRotateOperation::Apply(Painter::cPicture& destination, const Painter::cPicture& source) {
  int m = mode;
  if (m == 2 && angle == 0.0f) {
    destination.Assign(source);
    return true;
  }
  // Only these exact values become quarter turns; others, 450 say, take the general path below.
  if (m == 2 && angle == 90.0f) m = 1;
  if (m == 2 && (angle == 270.0f || angle == -90.0f)) m = 0;
  if (m == 0 || m == 1) {
    if (!destination.Create32(source.height, source.width)) return false;
    Painter::cPicture argb;
    const Painter::cPicture* s = &source;
    if (source.format != Painter::Argb32) {
      argb.Assign(source);
      s = &argb;
    }
    return destination.RotateFrom(*s, m == 1);
  }
  if (m != 2) return true;
  std::int32_t minX, minY, maxX, maxY;
  BoundingBox(source.width, source.height, angle, minX, minY, maxX, maxY);
  if (!destination.Create32(maxX - minX, maxY - minY)) return false;
  destination.Fill(backgroundColor);
  Painter::cPicture argb;
  const Painter::cPicture* s = &source;
  if (source.format != Painter::Argb32) {
    argb.Assign(source);
    s = &argb;
  }
  // The source turned about the origin, shifted so that the box's corner lands
  // at (0, 0); a matrix without a turn is a plain blend at its translation.
  cMatrix3 matrix;
  matrix.SetRotation(angle * 3.1415927f / 180.0f);
  // BoundingBox never returns a minimum above 0, so this adds the distance from the box's corner
  // to the origin: 35 across and 0 down for 100 x 50 at 45 degrees.
  matrix.m[6] += float(minX < 0 ? -minX : minX);
  matrix.m[7] += float(minY < 0 ? -minY : minY);
  Painter::cCanvas canvas(destination);
  const cRect whole{0, 0, s->width, s->height};
  if (matrix.m[1] == 0.0f && matrix.m[3] == 0.0f)
    canvas.Blend({std::int32_t(matrix.m[6]), std::int32_t(matrix.m[7])}, *s, whole, 0, 255);
  else
    canvas.BlendTransformedNormal(matrix, *s, whole, 255);
  return true;
}

bool cPictureFlipOperation::Apply(Painter::cPicture& destination, const Painter::cPicture& source) {
  // Destination and source must be different objects, since the destination is created anew before
  // the source's pixels are read.
  if (!destination.Create32(source.width, source.height)) return false;
  Painter::cPicture argb;
  const Painter::cPicture* s = &source;
  if (source.format != Painter::Argb32) {
    argb.Assign(source);
    s = &argb;
  }
  // Without a flag the flip writes nothing: the fresh picture gets the pixels as they are.
  if (!flipHorizontal && !flipVertical) return destination.CopyPixels(*s);
  return destination.FlipFrom(*s, flipHorizontal, flipVertical);
}

}  // namespace PictureFile
