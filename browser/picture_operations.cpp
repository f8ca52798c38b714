/*
 * Edits picture files in place: turns, flips, resizes, or drops the Exif segments of a JPEG.
 * ApplyToFile reads the file, refuses it when CountFrames finds more than one frame, then takes
 * the lossless road for a turned or flipped JPEG and the decoded road otherwise. Both roads, and
 * RemoveExifFromFile, write a temporary sibling first and swap it in through Replace, so the
 * target is not touched until the new bytes are complete. cFileRun walks a list of paths, one per
 * Step call, and gathers the outcomes in a report.
 */
#include "browser/picture_operations.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>

#include "browser/browse_list_model.h"
#include "browser/jpeg_lossless.h"
#include "fileformats/exif/exif_block.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"
#include "fileformats/pictures/picture_manager.h"
#include "foundation/atomic_file.h"
#include "foundation/atomic_file_platform.h"
#include "foundation/file.h"
#include "foundation/path.h"

namespace BrowseOperations {

namespace {

// True with an empty vector for an empty file. After a failed read the vector may already have
// been resized, so its content counts only when the answer is true.
bool ReadAll(const char16_t* path, std::vector<std::uint8_t>& bytes) {
  Storage::cFile file;
  if (!file.Open(path, u"rb")) return false;
  const std::int64_t size = file.GetSize();
  // Exactly 2 GiB is still accepted; a negative size is refused before it could become a huge
  // unsigned one in the resize.
  if (size < 0 || size > (std::int64_t(1) << 31)) return false;
  bytes.resize(std::size_t(size));
  return size == 0 || file.ReadBytes(bytes.data(), bytes.size());
}

// A sibling of the target with the same extension, so a factory picks the same writer.
Container::cWideString TemporarySibling(const char16_t* path) {
  // Shared by all threads of the process, so two calls for the same path get different names.
  static std::atomic<std::uint32_t> sequence{0};
  const Container::cWideString extension = PathGetExtension(path);
  std::u16string base(path);
  // The extension comes without its dot, so one more unit is cut: "a.jpg" loses 4 units and
  // becomes "a.~mv1.jpg" on the first call.
  if (!extension.IsEmpty()) base.resize(base.size() - std::size_t(extension.GetLength()) - 1);
  Container::cWideString out;
  out.Format(u"%s.~mv%u.%s", base.c_str(), unsigned(sequence.fetch_add(1) + 1), extension.c_str());
  return out;
}

// Takes over the temporary file: it either becomes the target or is removed, so a caller has
// nothing to clean up after a failure. A replace function in the environment goes before the
// storage layer's own.
bool Replace(const cEnvironment& env, const Container::cWideString& temporary, const char16_t* target) {
  const bool ok = env.replace ? env.replace(temporary.c_str(), target) : Storage::ReplaceFileWith(temporary.c_str(), target);
  if (!ok) Storage::Platform::RemoveFile(std::u16string(temporary.c_str()));
  return ok;
}

// The temporary lies in the target's folder. A failed write removes what there is of it and leaves
// the target as it was.
bool WriteReplacing(const cEnvironment& env, const char16_t* path, const std::vector<std::uint8_t>& bytes) {
  const Container::cWideString temporary = TemporarySibling(path);
  if (!Storage::WriteFileAtomic(temporary.c_str(), bytes.data(), bytes.size())) {
    Storage::Platform::RemoveFile(std::u16string(temporary.c_str()));
    return false;
  }
  return Replace(env, temporary, path);
}

// The record of a turned or resized picture: the program's stamp, no Orientation, the
// new size.
void AdjustRecord(const cEnvironment& env, PictureFile::cExifInfo& record, std::uint32_t width, std::uint32_t height) {
  // The stamp runs first, so the orientation and size set below win over whatever it wrote; the
  // offsets are laid out last, when the fields no longer change.
  if (env.stamp) env.stamp(record);
  record.ResetOrientation();
  record.SetImageSize(width, height);
  record.LayoutOffsets(false);
}

// Only for turns and flips: any kind not listed, Resize included, would come out as a vertical
// flip, so the caller must keep Resize away.
JpegLossless::Turn TurnOf(Kind kind) {
  switch (kind) {
    case Kind::RotateLeft: return JpegLossless::Turn::RotateLeft;
    case Kind::RotateRight: return JpegLossless::Turn::RotateRight;
    case Kind::Rotate180: return JpegLossless::Turn::Rotate180;
    case Kind::FlipHorizontal: return JpegLossless::Turn::FlipHorizontal;
    default: return JpegLossless::Turn::FlipVertical;
  }
}

// The Orientation tag of the file's Exif record; 1 (upright) when there is none.
std::uint32_t ExifOrientationOf(const std::vector<std::uint8_t>& bytes) {
  // Starts behind the two-byte start marker. At the top of each round pos is on a segment's 0xFF,
  // with the marker code, the two length bytes and the payload after it.
  std::size_t pos = 2;
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return 1;
  while (pos + 4 <= bytes.size() && bytes[pos] == 0xFF) {
    const std::uint8_t marker = bytes[pos + 1];
    // Exif stands before the scan, so the search ends at the start of scan or the end of image.
    if (marker == 0xDA || marker == 0xD9) break;
    const std::size_t length = std::size_t(bytes[pos + 2]) << 8 | bytes[pos + 3];
    if (length < 2 || pos + 2 + length > bytes.size()) break;
    const std::uint8_t* payload = bytes.data() + pos + 4;
    // The length counts its own two bytes, so 8 is the least that holds them and the six-byte
    // signature; the block handed to the parser is therefore length - 8 bytes. The first Exif
    // segment decides, and one that does not parse counts as upright.
    if (marker == 0xE1 && length >= 8 && std::memcmp(payload, "Exif\0\0", 6) == 0) {
      PictureFile::cExifInfo record;
      if (!PictureFile::ParseExifBlock(record, payload + 6, length - 8)) return 1;
      return record.Orientation();
    }
    // The two marker bytes are not part of the length: a segment at 2 with length 16 is followed
    // by one at 20.
    pos += 2 + length;
  }
  return 1;
}

// The lossless passes that turn a picture stored with the Orientation upright.
std::vector<JpegLossless::Turn> UprightTurns(std::uint32_t orientation) {
  using T = JpegLossless::Turn;
  // The passes run in list order. For 5, turning right takes (x, y) from (y, H-1-x), and the flip
  // then makes that (y, x), a plain transpose; the other order would give the transpose across the
  // other diagonal. Values outside 2 to 8 need no pass.
  switch (orientation) {
    case 2: return {T::FlipHorizontal};
    case 3: return {T::Rotate180};
    case 4: return {T::FlipVertical};
    case 5: return {T::RotateRight, T::FlipHorizontal};  // across the main diagonal
    case 6: return {T::RotateRight};
    case 7: return {T::RotateLeft, T::FlipHorizontal};  // across the other diagonal
    case 8: return {T::RotateLeft};
    default: return {};
  }
}

bool RunPictureOperation(const cOperation& op, Painter::cPicture& out, const Painter::cPicture& in) {
  switch (op.kind) {
    case Kind::RotateLeft:
    case Kind::RotateRight: {
      PictureFile::cPictureRotateOperation rotate;
      rotate.mode = op.kind == Kind::RotateRight ? 1 : 0;
      return rotate.Apply(out, in);
    }
    case Kind::Rotate180:
    case Kind::FlipHorizontal:
    case Kind::FlipVertical: {
      PictureFile::cPictureFlipOperation flip;
      // Each flag is off only for the opposite flip, so Rotate180 sets both: mirroring across and
      // down is a half turn.
      flip.flipHorizontal = op.kind != Kind::FlipVertical;
      flip.flipVertical = op.kind != Kind::FlipHorizontal;
      return flip.Apply(out, in);
    }
    case Kind::Resize: {
      PictureFile::cPictureResizeOperation resize;
      resize.width = op.width;
      resize.height = op.height;
      resize.sampling = op.sampling;
      return resize.Apply(out, in);
    }
  }
  return false;
}

// Both readers build the value byte by byte, so p needs no alignment; the caller checks that the
// bytes are there.
std::uint16_t Get16(const std::uint8_t* p, bool big) { return big ? std::uint16_t(p[0] << 8 | p[1]) : std::uint16_t(p[1] << 8 | p[0]); }
std::uint32_t Get32(const std::uint8_t* p, bool big) {
  return big ? std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]
             : std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// Answers 0, 1 or 2, not the full count: the walk ends at the second image, which is all the
// caller's test needs.
std::uint32_t CountGifFrames(const std::uint8_t* d, std::size_t n) {
  if (n < 13) return 0;
  std::size_t pos = 13;
  // The low three bits give the colour table's size: 7 means 3 << 8 = 768 bytes, 256 entries of
  // three. An overlong skip needs no check here, as the loops compare pos with n before reading.
  if (d[10] & 0x80) pos += std::size_t(3) << ((d[10] & 7) + 1);
  std::uint32_t frames = 0;
  // Steps over length-prefixed blocks up to the zero-length one that closes them; false when the
  // data ends first.
  auto skipSubBlocks = [&]() -> bool {
    while (pos < n) {
      const std::size_t len = d[pos++];
      if (len == 0) return true;
      pos += len;
    }
    return false;
  };
  while (pos < n) {
    const std::uint8_t b = d[pos++];
    if (b == 0x3B) break;
    if (b == 0x21) {
      if (pos >= n) break;
      ++pos;  // label
      if (!skipSubBlocks()) break;
    } else if (b == 0x2C) {
      if (pos + 9 > n) break;
      const std::uint8_t flags = d[pos + 8];
      pos += 9;
      if (flags & 0x80) pos += std::size_t(3) << ((flags & 7) + 1);
      if (pos >= n) break;
      ++pos;  // LZW code size
      // Counted before its data is walked, so an image cut off in the middle still counts.
      ++frames;
      if (frames > 1) return frames;
      if (!skipSubBlocks()) break;
    } else {
      break;
    }
  }
  return frames;
}

std::uint32_t CountTiffPages(const std::uint8_t* d, std::size_t n) {
  if (n < 8) return 0;
  const bool big = d[0] == 'M';
  // Held in 64 bits so that the sums below cannot wrap for an offset near 4 GiB and slip past the
  // bounds checks.
  std::uint64_t offset = Get32(d + 4, big);
  std::uint32_t pages = 0;
  // A loop of directories ends at the bound, as does a damaged chain.
  while (offset != 0 && pages < 2) {
    if (offset + 2 > n) break;
    const std::uint64_t entries = Get16(d + offset, big);
    // Past the two-byte entry count and 12 bytes per entry lies the offset of the next directory:
    // one at 8 with 10 entries has it at 130.
    const std::uint64_t next = offset + 2 + entries * 12;
    if (next + 4 > n) break;
    ++pages;
    const std::uint64_t following = Get32(d + next, big);
    // A directory that names itself as the next is one page, not two.
    if (following == offset) break;
    offset = following;
  }
  return pages;
}

}  // namespace

// Goes by the leading bytes, not the extension. Data that is neither GIF nor TIFF counts as one
// frame; null data, or a GIF or TIFF without a readable first frame, gives 0, which does not stop
// ApplyToFile.
std::uint32_t CountFrames(const std::uint8_t* data, std::size_t size) {
  if (!data) return 0;
  if (size >= 6 && std::memcmp(data, "GIF8", 4) == 0) return CountGifFrames(data, size);
  if (size >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                    (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42)))
    return CountTiffPages(data, size);
  return 1;
}

// True only when at least one Exif segment was left out. False covers both a file without one and
// a file whose segments cannot be followed, and out is then empty.
bool StripExifSegments(const std::uint8_t* d, std::size_t n, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!d || n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  std::vector<std::uint8_t> result(d, d + 2);
  std::size_t pos = 2;
  bool dropped = false;
  while (true) {
    std::size_t start = pos;
    if (pos >= n || d[pos] != 0xFF) return false;
    while (pos < n && d[pos] == 0xFF) ++pos;  // fill bytes
    if (pos >= n) return false;
    const std::uint8_t marker = d[pos++];
    if (marker == 0xD9) return false;  // end before any scan
    // These markers stand alone, without a length field, so reading one would take the following
    // bytes for a size.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      result.insert(result.end(), d + start, d + pos);
      continue;
    }
    if (pos + 2 > n) return false;
    const std::size_t length = std::size_t(d[pos]) << 8 | d[pos + 1];
    if (length < 2 || pos + length > n) return false;
    const std::uint8_t* payload = d + pos + 2;
    // Other APP1 segments, such as XMP, lack this signature and are kept.
    const bool exif = marker == 0xE1 && length >= 8 && std::memcmp(payload, "Exif\0\0", 6) == 0;
    if (marker == 0xDA) {
      // The scan and everything after it are copied as they are.
      result.insert(result.end(), d + start, d + n);
      break;
    }
    pos += length;
    if (exif) {
      dropped = true;
      continue;
    }
    // Copied from start, so fill bytes before the marker are kept with their segment.
    result.insert(result.end(), d + start, d + pos);
  }
  if (!dropped) return false;
  out = std::move(result);
  return true;
}

Outcome ApplyToFile(const char16_t* path, const cOperation& op, const cEnvironment& env, Painter::cPicture* result) {
  if (!path || !env.factory || !env.factory->IsSupported(path)) return Outcome::Skipped;
  std::vector<std::uint8_t> bytes;
  if (!ReadAll(path, bytes)) return Outcome::Failed;
  // The roads below write back a single picture, so the other frames of an animation or a
  // multi-page file would be lost.
  if (CountFrames(bytes.data(), bytes.size()) > 1) return Outcome::Skipped;

  if (op.kind != Kind::Resize && BrowseList::IsJpegExtension(path)) {
    std::vector<std::uint8_t> turned;
    const JpegLossless::ExifRewriter rewrite = [&env](const std::vector<std::uint8_t>& block, std::uint32_t w,
                                                      std::uint32_t h, std::vector<std::uint8_t>& out) {
      // Runs once in each pass with that pass's new size. A false answer, as for a block that does
      // not parse, makes the transform leave the Exif segment out.
      PictureFile::cExifInfo record;
      if (!PictureFile::ParseExifBlock(record, block.data(), block.size())) return false;
      AdjustRecord(env, record, w, h);
      return PictureFile::WriteExifBlock(record, out);
    };
    // The turn is of the picture as shown: a stored Orientation is applied first, in
    // the same lossless passes, and the record then says upright.
    std::vector<JpegLossless::Turn> turns = UprightTurns(ExifOrientationOf(bytes));
    // The requested turn comes last. With orientation 6 and a right turn, a stored 4000 x 3000
    // picture becomes 3000 x 4000, then 4000 x 3000 again.
    turns.push_back(TurnOf(op.kind));
    JpegLossless::Result r = JpegLossless::Result::Done;
    std::vector<std::uint8_t> source = bytes;
    for (JpegLossless::Turn turn : turns) {
      r = JpegLossless::Transform(source.data(), source.size(), turn, rewrite, turned);
      // Passes already done are dropped with it: the decoded road loads the file from disk again,
      // where nothing has changed yet.
      if (r != JpegLossless::Result::Done) break;
      source.swap(turned);
    }
    // The loop moves each pass's output into source as the next input, so the final bytes are
    // there and not in turned.
    turned.swap(source);
    // A file the lossless road cannot take (damaged past its header, or a layout it does
    // not know) is tried on the decoded road, which says whether it can be read at all.
    if (r == JpegLossless::Result::Done) {
      if (!WriteReplacing(env, path, turned)) return Outcome::Failed;
      // By now the file is replaced, so a failed decode only leaves the caller's picture as it
      // was; the outcome stays Done.
      if (result) {
        PictureFile::cJpegFile reader;
        Painter::cPicture decoded;
        if (reader.LoadFromMemory(decoded, turned.data(), turned.size())) result->Assign(decoded);
      }
      return Outcome::Done;
    }
  }

  Painter::cPicture loaded;
  if (!env.factory->LoadPicture(loaded, path) || loaded.width <= 0) return Outcome::Failed;
  if (loaded.format != Painter::Argb32) {
    Painter::cPicture wide;
    if (!wide.Create32(loaded.width, loaded.height) || !wide.CopyPixels(loaded)) return Outcome::Failed;
    loaded = std::move(wide);
  }
  // Turned and flipped as shown: upright by its Orientation first (AdjustRecord clears it).
  if (loaded.info) Painter::cPicture::ApplyExifOrientation(loaded, loaded.info);
  Painter::cPicture out;
  if (!RunPictureOperation(op, out, loaded) || out.width <= 0) return Outcome::Failed;
  if (loaded.info) {
    std::unique_ptr<PictureFile::cExifInfo> record = loaded.info->Clone();
    // The clone gets the size after the operation, so a quarter turn records width and height
    // exchanged.
    AdjustRecord(env, *record, std::uint32_t(out.width), std::uint32_t(out.height));
    out.SetInfo(std::move(record));
  }
  const Container::cWideString temporary = TemporarySibling(path);
  // The temporary's extension picks the writer, so the file keeps its format. A failed save may
  // leave a partial file, hence the removal.
  if (!env.factory->SavePicture(out, temporary.c_str(), PictureFile::cPictureSaveOptions{})) {
    Storage::Platform::RemoveFile(std::u16string(temporary.c_str()));
    return Outcome::Failed;
  }
  if (!Replace(env, temporary, path)) return Outcome::Failed;
  if (result) *result = std::move(out);
  return Outcome::Done;
}

Outcome RemoveExifFromFile(const char16_t* path, const cEnvironment& env) {
  if (!path || !BrowseList::IsJpegExtension(path)) return Outcome::Skipped;
  std::vector<std::uint8_t> bytes, stripped;
  if (!ReadAll(path, bytes)) return Outcome::Failed;
  if (!StripExifSegments(bytes.data(), bytes.size(), stripped)) {
    // Not a JPEG whose segments can be followed: say so; a clean one is left alone.
    const bool jpeg = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
    return jpeg ? Outcome::Unchanged : Outcome::Failed;
  }
  return WriteReplacing(env, path, stripped) ? Outcome::Done : Outcome::Failed;
}

// Done and Unchanged leave no entry.
void cReport::Note(const Container::cWideString& path, Outcome outcome) {
  if (outcome == Outcome::Skipped) skipped.push_back(path);
  if (outcome == Outcome::Failed) failed.push_back(path);
}

// A step count of zero or less becomes 1, so the bar still has a range and moves with every file.
cFileRun::cFileRun(std::vector<Container::cWideString> paths, std::int32_t stepsPerFile, PerFile perFile)
    : m_paths(std::move(paths)), m_stepsPerFile(stepsPerFile > 0 ? stepsPerFile : 1), m_perFile(std::move(perFile)) {}

// Runs one file and tells whether more remain: the last file's call answers false, and so does a
// call after the end. A failed file does not stop the run.
bool cFileRun::Step() {
  if (Finished()) return false;
  // The index moves on before the file runs, so Position and NextPath called from within the
  // callback already speak of the file after it.
  const Container::cWideString& path = m_paths[m_next++];
  m_report.Note(path, m_perFile ? m_perFile(path) : Outcome::Failed);
  return !Finished();
}

Container::cWideString cFileRun::NextPath() const {
  return Finished() ? Container::cWideString() : m_paths[m_next];
}

// In 64 bits: a bar range past 2^31 units clamps rather than wraps.
std::int32_t cFileRun::Range() const {
  // Three files of 1,000,000,000 steps would make 3,000,000,000 and give 2,147,483,647 instead.
  return std::int32_t(std::min<std::int64_t>(std::int64_t(m_paths.size()) * m_stepsPerFile, INT32_MAX));
}

std::int32_t cFileRun::Position() const {
  // Clamped like Range, so after the last file the two are equal and the bar is full.
  return std::int32_t(std::min<std::int64_t>(std::int64_t(m_next) * m_stepsPerFile, INT32_MAX));
}

}  // namespace BrowseOperations
