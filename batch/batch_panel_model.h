#pragma once
// What the batch feature panels decide, apart from their windows: which rows
// show for a mode, the rename presets and example, the filter list's edits,
// the crop boxes, the result path of a row and whether a run may start.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "batch/batch_thread.h"
#include "fileformats/native/batch_job.h"
#include "foundation/wide_string.h"

namespace Morlaven {

// ---------------------------------------------------------------- rename

struct cBatchRenamePreset {
  std::int32_t nameId = 0;
  std::array<std::int32_t, cBatchJob::kNamePieces> kinds{};
  std::array<std::u16string, cBatchJob::kNamePieces> texts{};
};

// The four presets (0 "New + File Name + Serial", 1 "Date + Serial", 2 "File
// Name", 3 "Custom"); the panel puts the UI texts of "New" and "Text" into the
// first pieces of presets 0 and 3 when it is made.
std::array<cBatchRenamePreset, 4>& BatchRenamePresets();
// The piece kinds in the order of every piece combo.
constexpr std::array<std::int32_t, 5> kBatchRenameKinds = {0, 1, 2, 3, 5};
// The text id of a kind's display name (0 for a kind that has none).
std::int32_t BatchRenameKindTextId(std::int32_t kind);
// The position of a kind in the piece combos, -1 for none.
std::int32_t BatchRenameKindItem(std::int32_t kind);

// The display name of a kind, from the text table (tests inject their own).
using cKindName = std::function<std::u16string(std::int32_t kind)>;
// Copies the preset's kinds; text pieces take the preset's text, the others
// the kind's display name.
void ApplyBatchRenamePreset(cBatchJob& job, const cBatchRenamePreset& preset, const cKindName& kindName);
// The example name of the sample file: the serial is the start itself, the
// extension the format's or "ext".
std::u16string BuildBatchRenameExample(const cBatchJob& job, const cBatchDate& date);

// ---------------------------------------------------------------- feature rows

struct cResizeRows {
  std::int32_t widthLabelId = 0;  // "Width:", "Longer:" or "Shorter:"
  bool widthEnabled = false;
  bool heightEnabled = false;
  bool heightShown = true;
};
cResizeRows BatchResizeRows(std::int32_t mode);
// Every enabled box holds a value other than 0 (the preview may run).
bool BatchResizeReady(std::int32_t mode, std::int32_t width, std::int32_t height);

struct cRotationRows {
  std::int32_t checked = 0;  // 0 Normal, 1 -90, 2 +90, 3 180
  bool buttonsEnabled = true;
  bool flipsEnabled = true;
};
cRotationRows BatchRotationRows(const cBatchJob& job);

// The format combo's items after "Original", in order.
constexpr std::array<const char16_t*, 5> kBatchFormats = {u"png", u"jpg", u"bmp", u"gif", u"tga"};
// The quality box is for "Original" (empty) and "jpg" (any case).
bool BatchQualityEnabled(const std::u16string& extension);
// The combo item of the job: 0 "Original", 1.. the formats; -1 for an
// extension that is none of them.
std::int32_t BatchFormatItem(const cBatchJob& job);

struct cOutputControls {
  bool subFolderEdit = false;
  bool pathEdit = false;
  bool chooseButton = false;
};
cOutputControls BatchOutputControls(std::int32_t mode);

// ---------------------------------------------------------------- filter list

// The filter menu command a stored number names (0: no row, an item without text).
std::int32_t BatchFilterCommand(std::int32_t storedNumber);
// The Add menu in order: stored numbers, -1 for a separator.
const std::array<std::int32_t, 16>& BatchFilterAddMenu();
// Adds after the current entry (at the front without one); the new entry's index.
std::int32_t AddBatchFilterAfter(cBatchJob& job, std::int32_t current, std::int32_t storedNumber);
// Deletes the entry; the entry to make current (the one before, else the
// first, -1 for an empty list).
std::int32_t DeleteBatchFilter(cBatchJob& job, std::int32_t index);
// Moves the selected entries (sorted, any gaps) as one block to just before the
// entry above the first (up) or just after the entry below the last (down);
// false when it is at the top or the bottom. `selected` takes the new indices.
bool MoveBatchFilterBlock(cBatchJob& job, std::vector<std::int32_t>& selected, bool up);
// Moves the selected entries as one block so that it starts before the entry
// that was at `drop` (the list's end for drop >= size). `selected` takes the
// new indices; false when nothing moved.
bool DropBatchFilterBlock(cBatchJob& job, std::vector<std::int32_t>& selected, std::int32_t drop);

// ---------------------------------------------------------------- crop

// left = Left, right = Left + Width, top = Top, bottom = Top + Height.
void SetBatchCropFromBoxes(cBatchJob& job, std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height);
// The boxes' values (left, top, width, height) clamped into their ranges.
std::array<std::int32_t, 4> BatchCropBoxes(const cBatchJob& job);
bool BatchCropIsEmpty(const cBatchJob& job);

// ---------------------------------------------------------------- runs

// The written file of a row with a new name: the row's folder (mode 0), its
// sub-folder (mode 1) or the output path (mode 2); empty without one.
std::u16string BatchResultPath(const cBatchJob& job, const std::u16string& rowPath, const std::u16string& newName);
// 0 a run may start; else the text id of why not (mode 2 without a path,
// names that leave the output folder).
std::int32_t BatchStartRefusal(const cBatchJob& job);
// The start command's text by the worker's state.
enum class BatchRunState { NoWorker, Running, Idle };
std::int32_t BatchStartTextId(BatchRunState state);

}  // namespace Morlaven

namespace Painter {
class cPicture;
}

namespace Morlaven {
// Every pixel of a 32-bit picture placed over opaque white:
// c' = (c * a + 255 * (255 - a) + 127) / 255, alpha 255. Other formats stay.
void FlattenOnWhiteInPlace(Painter::cPicture& picture);
}  // namespace Morlaven
