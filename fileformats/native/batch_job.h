#pragma once
// The settings of one batch run. The batch panel owns the job; the feature
// panels, the worker, the pipeline and the project file all work on it.
// The record and its project reading and writing live here (fileformats), the
// per-picture pipeline (Apply and its steps) in batch/batch_pipeline.cpp.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/wide_string.h"
#include "filters/core/filter.h"

namespace Painter {
class cPicture;
}

namespace Morlaven {

class cMvScene;

struct cBatchFilterEntry {
  std::int32_t storedNumber = 0;
  std::uint8_t enabled = 0;
  std::unique_ptr<cFilter> filter;  // none when the number names no class here
};

class cBatchJob {
 public:
  using cFilterEntry = cBatchFilterEntry;
  struct cNamePiece {
    std::int32_t kind = 0;  // 1 text, 2 source name, 3 serial number, 5 date, else the text
    Container::cWideString text;
  };
  static constexpr int kNamePieces = 5;

  cBatchJob() { SetDefaults(); }
  // Copies clone every filter, so a worker's copy never shares one with the panels.
  cBatchJob(const cBatchJob& other);
  cBatchJob& operator=(const cBatchJob& other);
  cBatchJob(cBatchJob&&) = default;
  cBatchJob& operator=(cBatchJob&&) = default;
  ~cBatchJob() { ClearFilters(); }

  // Every field back to its default, the filter list emptied.
  void SetDefaults();
  void ClearFilters() { filters.clear(); }
  // Inserts an enabled entry at the position clamped to the list, with a new
  // filter of the number's class reset to its second preset; numbers without a
  // class here (50, 63, 64, 79 and above, below 0) keep their entry without
  // one. Returns the position used.
  std::int32_t AddFilterByNumber(std::int32_t position, std::int32_t storedNumber);
  // The class a number names for the batch filter list; null for none.
  static std::unique_ptr<cFilter> CreateBatchFilter(std::int32_t storedNumber);

  // The sub-folder name and the name pieces come from a project file and go
  // into output paths: true only when none holds a path separator, "..", a
  // drive letter or a rooted name. The batch processor checks before it builds
  // any path.
  bool NamesAreSafe() const;
  static bool IsPlainName(const Container::cWideString& name);
  // The format extension is empty or one of png, jpg, bmp, gif, tga (any case).
  bool FormatIsAllowed() const;

  // --- the per-picture pipeline (batch/batch_pipeline.cpp) ---
  // The whole pipeline into result; the source is not changed. Always true.
  bool Apply(Painter::cPicture& result, const Painter::cPicture& source, cMvScene* insertScene) const;
  // Nothing of the job would change the picture or its name.
  bool IsPlainCopy(const cMvScene* insertScene) const;
  // False when nothing is to be turned or mirrored (target untouched).
  bool RotateAndFlip(Painter::cPicture& target, const Painter::cPicture& source) const;
  // False for resize mode 0 or above 5 (target untouched).
  bool ResizePicture(Painter::cPicture& target, const Painter::cPicture& source) const;
  // The size ResizePicture gives a source of sw x sh; false for resize mode 0 or
  // above 5. A side below 1 or above 32767 means the step leaves no picture.
  bool ResizedSize(std::int64_t sw, std::int64_t sh, std::int64_t& tw, std::int64_t& th) const;
  // Turn, crop and resize in place.
  void RotateAndResize(Painter::cPicture& picture) const;
  // Whether turn and crop leave a picture of w x h as it is, so that the resize
  // alone makes what RotateAndResize makes.
  bool OnlyResizes(std::int32_t w, std::int32_t h) const;
  // The rest of Apply for a picture that has been through RotateAndResize: the
  // Exif removal, the filters and the insert scene. Always true.
  bool ApplyAfterResize(Painter::cPicture& result, Painter::cPicture& picture, cMvScene* insertScene) const;
  // The enabled filters with a class, in list order, in place.
  void ApplyFilters(Painter::cPicture& picture) const;
  // The picture as the insert scene's background, the canvas fitted with the
  // anchor, the scene rendered into result. Changes the scene.
  bool ComposeIntoScene(Painter::cPicture& result, const Painter::cPicture& picture,
                        cMvScene* insertScene) const;
  // True when the scene holds an object other than a background in first place.
  static bool SceneHasOverlays(const cMvScene* scene);

  Container::cWideString samplePath;  // the preview's file; not stored
  std::int32_t resizeMode = 0;
  std::int32_t anchor = 4;
  std::int32_t resizeWidth = 800;
  std::int32_t resizeHeight = 600;
  std::int32_t rotation = 0;
  bool exifAutoRotate = false;
  bool flipHorizontally = false;
  bool flipVertically = false;
  std::array<cNamePiece, kNamePieces> namePieces;
  std::int32_t serialStart = 1;
  std::int32_t serialDigits = 1;
  bool upperCaseName = false;
  Container::cWideString datePattern{u"yyyymmdd"};
  std::int32_t outputFolderMode = 1;
  Container::cWideString subFolder{u"New"};
  Container::cWideString chosenFolder;
  bool changeFormat = false;
  Container::cWideString formatExtension;
  bool upperCaseExtension = false;
  std::int32_t quality = 95;
  bool removeExif = false;  // not stored in projects
  std::int32_t extra = 0;           // the reserved number
  std::vector<cBatchFilterEntry> filters;
  std::uint8_t cropOption = 0;      // the project byte
  std::int32_t cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0;
};

}  // namespace Morlaven
