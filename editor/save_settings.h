#pragma once
// What the save commands read from the settings record and the application:
// the three format blocks, the last JPEG quality, the preferred format, the
// last Save a Copy path, and the answers kept while several documents close.
#include <cstdint>
#include <string>

struct cMvJpegFormatSettings {
  bool alwaysConfirm = false;
  std::int32_t quality = 90;
  std::int32_t formatOption = 0;
  std::int32_t subsampling = 1;
};

struct cMvGifFormatSettings {
  bool alwaysConfirm = false;
  std::int32_t formatOption = 1;
  std::int32_t colors = 256;
  bool diffusion = true;
  bool transparency = false;
  std::int32_t transparentColor = -1;
};

namespace PictureFile {
struct cPictureSaveOptions;
}

// The GIF writer's options from the block: colour count and its colour bits, palette
// method, diffusion and transparency (the match colour only with transparency).
void ApplyGifFormatSettings(const cMvGifFormatSettings& gif, PictureFile::cPictureSaveOptions& options);

struct cMvPngFormatSettings {
  bool alwaysConfirm = false;
  std::int32_t formatOption = 0;
};

struct cMvSaveSettings {
  cMvJpegFormatSettings jpeg;
  cMvGifFormatSettings gif;
  cMvPngFormatSettings png;
  std::int32_t lastJpegQuality = 90;
  // 0 none, 1 jpg, 2 gif, 3 png, 4 tif, 5 bmp, others the native extension.
  std::int32_t preferredFormat = 0;
  std::u16string lastSaveACopyFilePath;
  std::int32_t lastSaveACopyFileFilterIndex = 0;
};

// The application's state while documents close.
struct cMvCloseState {
  bool closingSeveral = false;
  bool yesToAll = false;
  bool noToAll = false;
  // Where the close question stood last while several closed; 0, 0 for none.
  std::int32_t dialogX = 0;
  std::int32_t dialogY = 0;
};

// What the save file dialog opens with, and what it answers.
struct cMvSaveDialogRequest {
  std::u16string filter;        // the save filter text
  std::uint32_t flags = 0x800006;  // overwrite prompt, hide read-only, resizable
  std::u16string fileName;      // without extension
  std::u16string extension;     // the initial extension
  std::u16string folder;        // empty for none
  std::int32_t filterIndex = 0;
  std::int32_t titleCommand = 0;  // the command whose name is the dialog's caption; 0: the system's own
};

// The message of a failed save of the path: "Failed to save the document.", then the
// path in quotes (in lines of at most 40 units, broken after a backslash) and why,
// from the system's answer to the last write of this thread since
// Storage::ClearLastWriteError (read-only file or drive, disk full, folder missing,
// access denied, file in use, another error's code), else from what the path shows (a
// read-only file, a missing folder, a type without writer). The reason line is left
// out when none is known; the path line too when there is no path.
std::u16string SaveFailureMessage(const char16_t* path);

// The extension of a save format number (1 jpg, 2 gif, 3 png, 4 tif, 5 bmp,
// others "tmv").
const char16_t* GetDocumentFileExtension(std::int32_t format);
// The entry of a filter text ("name|pattern|name|pattern|", '|' or NUL
// separated) whose pattern is "*.<extension>" (case ignored), counted from 1;
// 0 when none.
std::int32_t FindFilterEntry(const std::u16string& filter, const char16_t* extension);
