#pragma once
// The browser's picture operations on files in place: turn, flip, resize and remove
// Exif. A file is never written over directly: the new bytes go to a temporary file in
// the same folder, which replaces the original only when it is whole, so a failed write
// leaves the original as it was. JPEGs are turned and flipped without decoding where the
// frame is whole MCUs; Remove Exif drops the Exif segment and copies every other byte.
// Files with more than one frame (animated GIF, multi-page TIFF) are skipped, since the
// operations would keep only the first.
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/wide_string.h"
#include "raster/picture.h"

namespace PictureFile {
class cExifInfo;
class cPictureFileFactory;
}

namespace BrowseOperations {

enum class Kind { RotateLeft, RotateRight, Rotate180, FlipHorizontal, FlipVertical, Resize };
struct cOperation {
  Kind kind = Kind::RotateRight;
  std::int32_t width = 0, height = 0, sampling = 1;  // Resize
};

enum class Outcome { Done, Unchanged, Skipped, Failed };

struct cEnvironment {
  PictureFile::cPictureFileFactory* factory = nullptr;
  // Stamps the program's "Software" tag into a record that is written again.
  std::function<void(PictureFile::cExifInfo&)> stamp;
  // Moves the finished temporary file over the original; Storage's rename by default.
  std::function<bool(const char16_t* temporary, const char16_t* target)> replace;
};

// The operation on one file; on Done, `result` (when given) holds the new picture for
// the thumbnail.
Outcome ApplyToFile(const char16_t* path, const cOperation& operation, const cEnvironment& environment,
                    Painter::cPicture* result);
// Remove Exif on one file: Unchanged without an Exif segment (nothing is written).
Outcome RemoveExifFromFile(const char16_t* path, const cEnvironment& environment);

// --- the byte-level pieces (outside input: fuzzed) ---
// The JPEG without its Exif APP1 segments; false when the data is not a JPEG whose
// segments can be followed to the scan, or has no Exif segment.
bool StripExifSegments(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out);
// Frames of a GIF (image descriptors) or pages of a TIFF (directories); 1 for any other
// data and 0 when the structure breaks before the first.
std::uint32_t CountFrames(const std::uint8_t* data, std::size_t size);

// The files skipped and failed during a run, reported once at its end.
struct cReport {
  std::vector<Container::cWideString> skipped, failed;
  void Note(const Container::cWideString& path, Outcome outcome);
  bool Empty() const { return skipped.empty() && failed.empty(); }
};

// One operation over a list of files, one file per step, as the progress dialog drives
// it: the dialog shows the next path, runs a step and moves its bar; a cancel simply
// stops the steps between two files. The report holds the files already run.
class cFileRun {
 public:
  using PerFile = std::function<Outcome(const Container::cWideString& path)>;
  // stepsPerFile: the bar's units for one file (the range is that times the files).
  cFileRun(std::vector<Container::cWideString> paths, std::int32_t stepsPerFile, PerFile perFile);

  // Runs the next file; true while more follow.
  bool Step();
  bool Finished() const { return m_next >= m_paths.size(); }
  // The path the next step takes; empty when finished.
  Container::cWideString NextPath() const;
  std::int32_t Range() const;
  std::int32_t Position() const;
  std::size_t FilesRun() const { return m_next; }
  const cReport& Report() const { return m_report; }

 private:
  std::vector<Container::cWideString> m_paths;
  std::int32_t m_stepsPerFile = 1;
  PerFile m_perFile;
  std::size_t m_next = 0;
  cReport m_report;
};

}  // namespace BrowseOperations
