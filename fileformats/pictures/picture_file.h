#pragma once
// Picture files other than native documents: one small reader/writer interface
// and a factory that picks the class from the file's extension.
//
// Readers never allocate blindly: a picture whose width x height x 4 exceeds
// cPictureFile::decodeByteLimit is refused before any pixel memory is taken.
// Writers never write over the target directly: the bytes are built in memory and
// go through Storage::cAtomicFile, so a failed save leaves the old file intact and
// answers false.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/picture.h"

namespace PictureFile {

// The ten options a writer may read; callers copy the whole record.
struct cPictureSaveOptions {
  std::int32_t bitsPerPixel = 24;
  std::int32_t colorCount = 26;
  std::uint8_t errorDiffusion = 0;
  std::int32_t quality = 100;  // JPEG 1..100; TGA: non-zero selects run-length packets
  std::uint8_t keepTransparency = 1;
  std::int32_t transparentColor = -1;
  std::int32_t jpegMode = 2;  // 0 baseline, 1 optimised Huffman, 2 optimised and progressive
  std::int32_t chromaSubsampling = 0;  // 1 = 2x1, 2 = 1x1, otherwise 2x2
  std::int32_t paletteMethod = 1;
  std::int32_t pngInterlace = 0;
  friend bool operator==(const cPictureSaveOptions&, const cPictureSaveOptions&) = default;
};

struct cPictureInfo {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t format = 0;  // a Painter::PixelFormat word
};

// Why the last operation of a file object failed (or what a save had to give up).
enum class PictureError {
  None,
  CannotOpen,       // the file could not be opened or read
  BadFormat,        // damaged or not of this format
  Unsupported,      // a variant of the format this reader does not handle
  TooLarge,         // over decodeByteLimit, or a side over 32767
  OutOfMemory,
  WriteFailed,      // the file could not be written; the old one is intact
  NotYetSupported,  // a format recognised by extension that cannot be opened yet
  CutShort,         // the data ends before the picture the header describes
};

// English text for an error, for logs and the caller's message.
const char* PictureErrorText(PictureError error);

class cPictureFile {
 public:
  cPictureFile() = default;
  virtual ~cPictureFile();
  cPictureFile(const cPictureFile&) = delete;
  cPictureFile& operator=(const cPictureFile&) = delete;

  virtual bool GetInfo(cPictureInfo& info, const char16_t* path) = 0;
  virtual bool Load(Painter::cPicture& picture, const char16_t* path) = 0;
  virtual bool Save(const Painter::cPicture& picture, const char16_t* path) = 0;

  cPictureSaveOptions options;
  PictureError error = PictureError::None;
  // Set by a JPEG save that had to shorten (1) or leave out (2) the Exif segment.
  int exifReduced = 0;

  // Largest width x height x 4 a reader accepts (2 GiB by default).
  static std::uint64_t decodeByteLimit;
  static constexpr std::uint64_t kDefaultDecodeByteLimit = std::uint64_t(2) << 30;

 protected:
  bool Fail(PictureError e) {
    error = e;
    return false;
  }
  // TooLarge when width x height x 4 exceeds the limit or a side is outside 1..32767.
  bool CheckSize(std::int64_t width, std::int64_t height);
  // The whole file; CannotOpen when it cannot be read.
  bool ReadWholeFile(const char16_t* path, std::vector<std::uint8_t>& bytes);
  // Through an atomic file: WriteFailed when any step fails.
  bool WriteWholeFile(const char16_t* path, const std::vector<std::uint8_t>& bytes);
};

namespace Kit {
class cImage;
class cRowReceiver;
}

// Every format of the image codec kit (fileformats/pictures/kit/): PNG, GIF, TIFF, JPEG
// 2000, ICO/CUR, PCX, WBMP, PNM, RAS, PGX, PSD (read only), SKA and (on Windows, read
// only) WMF/EMF. Loads give 24 bits (0x1805), or 32 (0x12000) when the file has alpha
// or a transparent colour; saves of GIF and SKA reduce to a palette by the options.
// The format number comes from the path's extension at each call.
class cCxImageFile : public cPictureFile {
 public:
  cCxImageFile() = default;
  // The kit's format number for an extension (case ignored), 0 when none.
  static int GetFormatId(const char16_t* extension);
  // Reads the header only where the format allows: 0x12000 when the file has an alpha
  // channel, else 0x1805 (a transparent index alone still reports 0x1805).
  bool GetInfo(cPictureInfo& info, const char16_t* path) override;
  bool Load(Painter::cPicture& picture, const char16_t* path) override;
  bool Save(const Painter::cPicture& picture, const char16_t* path) override;

  // A PNG's rows handed on as they are decoded, the file read as the decode goes and no
  // picture kept (Kit::DecodePngRows). Unsupported, the receiver not asked, for another
  // format, an interlaced file or one with a key colour.
  bool LoadRows(const char16_t* path, Kit::cRowReceiver& receiver);
  // The picture of a decoded kit image (raised to 24 bits first); false (error set)
  // when the picture cannot be made.
  bool PictureFromImage(Kit::cImage& image, Painter::cPicture& picture);
  // The kit image a save of this extension would write: the options applied.
  bool ImageForSave(const Painter::cPicture& picture, const char16_t* extension, Kit::cImage& image);

  // Test seam: told the colour count and colour bits of each palette quantizer run.
  static void (*quantizeHook)(int colorCount, int colorBits);
};

class cPictureFileFactory {
 public:
  virtual ~cPictureFileFactory() = default;
  // A new reader/writer for the path's extension, holding default options; null
  // for an extension without a class.
  virtual std::unique_ptr<cPictureFile> CreateFile(const char16_t* path);
  // The extension is one of the recognised ones that can be opened: camera raw
  // extensions are recognised but answered false, since nothing opens them.
  virtual bool IsSupported(const char16_t* path);

  // CreateFile, then Load. False without a class; error (when not null) says why.
  bool LoadPicture(Painter::cPicture& picture, const char16_t* path, PictureError* error = nullptr);
  // CreateFile, the whole options record copied in, then Save.
  bool SavePicture(const Painter::cPicture& picture, const char16_t* path,
                   const cPictureSaveOptions& options, PictureError* error = nullptr);
};

// The 36 recognised extensions, lower case, in their fixed order.
extern const char16_t* const kRecognisedExtensions[36];
// In the table, ASCII case ignored.
bool IsSupportedExtension(const char16_t* path);
// One of the sixteen camera raw extensions ("raw" to "sr2").
bool IsCameraRawExtension(const char16_t* path);

}  // namespace PictureFile
