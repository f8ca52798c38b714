#pragma once
// The settings of one batch job as a batch project stores them. The batch
// processor owns the job; the project file reads and writes it
// (cMvFile::WriteBatchProject / ReadBatchProject).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/wide_string.h"
#include "filters/core/filter.h"

namespace Morlaven {

struct cBatchFilterEntry {
  std::int32_t storedNumber = 0;
  std::uint8_t enabled = 0;
  std::unique_ptr<cFilter> filter;  // none when the record named no class
};

class cBatchJob {
 public:
  struct cNamePiece {
    std::int32_t kind = 0;  // 2 source name, 3 serial number, 5 date, else the text
    Container::cWideString text;
  };
  static constexpr int kNamePieces = 5;

  void ClearFilters() { filters.clear(); }
  // The sub-folder name and the name pieces come from a project file and go
  // into output paths: true only when none holds a path separator, "..", a
  // drive letter or a rooted name. The batch processor checks before it builds
  // any path.
  bool NamesAreSafe() const;
  static bool IsPlainName(const Container::cWideString& name);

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
  std::int32_t extra = 0;
  std::vector<cBatchFilterEntry> filters;
  std::uint8_t cropOption = 0;
  std::int32_t cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0;
};

}  // namespace Morlaven
