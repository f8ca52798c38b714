#pragma once
// Documents (".tmv") opened and saved wherever pictures are: a factory that puts
// the native document in front of the general picture-file factory, and the file
// object that measures, flattens and writes documents.
#include <memory>

#include "fileformats/pictures/picture_file.h"

struct HWND__;

namespace Morlaven {

// True when the path's extension is "tmv", ASCII case ignored.
bool IsDocumentExtension(const char16_t* path);

class cMvPictureFileFactory : public PictureFile::cPictureFileFactory {
 public:
  std::unique_ptr<PictureFile::cPictureFile> CreateFile(const char16_t* path) override;
  bool IsSupported(const char16_t* path) override;
};

class cTMvFile : public PictureFile::cPictureFile {
 public:
  bool GetInfo(PictureFile::cPictureInfo& info, const char16_t* path) override;
  // The flattened canvas as one 32-bit picture. A document without a canvas
  // answers true with the picture empty; false when the document cannot be read
  // or an old file's stored composite does not fit its canvas (picture empty).
  bool Load(Painter::cPicture& picture, const char16_t* path) override;
  // The flattened canvas reduced to `size` (no larger than the canvas): the area
  // average of the whole composite, made a tile at a time, every layer rendered into
  // each tile, so no picture of the canvas's size is held. Images whose pictures pass
  // 256 KiB and that are drawn shifted by whole pixels as they are (no style, no
  // enabled mask) are read from the file a band of rows at a time; other layers are
  // held whole, within pixelByteBudget when not 0, and the streamed rows take what
  // twice that leaves. True with the picture empty for a document without a canvas;
  // false as Load (picture empty), TooLarge when it does not fit.
  bool LoadReduced(Painter::cPicture& picture, const char16_t* path, cPoint size);
  // The most bytes of the tile LoadReduced renders into.
  static constexpr std::uint64_t kReducedTileBytes = std::uint64_t(2) << 20;
  bool Save(const Painter::cPicture& picture, const char16_t* path) override;
  // When not 0, Load refuses (TooLarge) a document whose canvas and pictures together
  // pass this many bytes, before they are made (cMvFile::pixelByteBudget).
  std::uint64_t pixelByteBudget = 0;
};

// Shows the message for a native file's error code (1 cannot open, 2 unknown
// format, 3 unknown version) in a box owned by the window (null: none; the caller,
// which knows the windows, passes the main window when it has no other); any other
// code shows nothing.
void ReportFileOpenError(int error, HWND__* owner);

}  // namespace Morlaven
