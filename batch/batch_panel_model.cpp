/*
 * Holds the decisions of the batch feature panels as plain functions over a cBatchJob, with no
 * window calls. Some turn a mode, number or state into the controls to enable or the text or
 * command id to use. Others edit the job in place (rename pieces, filters, crop) and, for filters,
 * hand back the index or selection to make current. An id of 0 or an index of -1 stands for
 * "none". The one shared state is the table of rename presets. The end of the file flattens a
 * picture's alpha onto white.
 */
#include "batch/batch_panel_model.h"

#include <algorithm>
#include <utility>

#include "resources/resource_ids.h"

namespace Morlaven {

namespace {

// The empty case is answered before c_str() is read, so callers may pass unset job fields.
std::u16string Str(const Container::cWideString& s) { return s.IsEmpty() ? std::u16string() : std::u16string(s.c_str()); }

// Only a to z change; accented and other letters stay as they are. The length is kept.
std::u16string Upper(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  return s;
}

// Sizes are compared first, so texts of different length cost no copies. Case is ignored for ASCII
// letters only.
bool SameLetters(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() && Upper(a) == Upper(b);
}

// digits is a minimum width: 7 with 3 digits gives "007", while 1234 with 3 digits stays "1234",
// because nothing is ever cut off.
std::u16string Padded(std::int64_t n, std::int32_t digits) {
  const std::string d = std::to_string(n);
  std::u16string out;
  for (std::int64_t i = std::int64_t(d.size()); i < digits; ++i) out += u'0';
  for (char c : d) out += char16_t(c);
  return out;
}

// The folder is cut off before the dot is searched, so a dot in a folder name does no harm:
// "D:\a.b\cat.x.png" gives "cat.x". Only the last extension goes.
std::u16string Title(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of(u'.');
  if (dot != std::u16string::npos) name.resize(dot);
  return name;
}

// The separator itself is dropped, so callers add their own: "D:\in\a.png" gives "D:\in". A bare
// file name gives an empty text.
std::u16string FolderOf(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

}  // namespace

// ---------------------------------------------------------------- rename

std::array<cBatchRenamePreset, 4>& BatchRenamePresets() {
  // One table for the whole program, handed out by reference: a text changed by one caller is what
  // later callers get. A text counts only where the kind at the same position is 1, so preset 1
  // reads as typed text (empty), date, a space, serial.
  static std::array<cBatchRenamePreset, 4> presets = {
      cBatchRenamePreset{IDS_BATCH_RENAME_PRESET_0, {1, 2, 3, 0, 0}, {u"New", u"", u"", u"", u""}},
      cBatchRenamePreset{IDS_BATCH_RENAME_PRESET_1, {1, 5, 1, 3, 0}, {u"", u"", u" ", u"", u""}},
      cBatchRenamePreset{IDS_BATCH_RENAME_PRESET_2, {0, 0, 2, 0, 0}, {u"", u"", u"", u"", u""}},
      cBatchRenamePreset{IDS_BATCH_RENAME_PRESET_3, {1, 0, 0, 0, 0}, {u"Text", u"", u"", u"", u""}},
  };
  return presets;
}

std::int32_t BatchRenameKindTextId(std::int32_t kind) {
  switch (kind) {
    case 0: return IDS_BATCH_RENAME_NONE;
    case 1: return IDS_BATCH_RENAME_TEXT;
    case 2: return IDS_BATCH_RENAME_NAME;
    case 3: return IDS_BATCH_RENAME_DIGIT;
    case 5: return IDS_BATCH_RENAME_DATE;
    default: return 0;
  }
}

// Position and kind part ways after the gap at 4: kind 5 sits at position 4, and kind 4 gives -1.
std::int32_t BatchRenameKindItem(std::int32_t kind) {
  for (std::size_t i = 0; i < kBatchRenameKinds.size(); ++i)
    if (kBatchRenameKinds[i] == kind) return std::int32_t(i);
  return -1;
}

// Every piece is overwritten, kind and text, so texts typed before are lost.
void ApplyBatchRenamePreset(cBatchJob& job, const cBatchRenamePreset& preset, const cKindName& kindName) {
  for (int i = 0; i < cBatchJob::kNamePieces; ++i) {
    cBatchJob::cNamePiece& piece = job.namePieces[std::size_t(i)];
    piece.kind = preset.kinds[std::size_t(i)];
    // An empty kindName is allowed and gives empty texts; calling it unchecked would throw.
    const std::u16string text = piece.kind == 1 ? preset.texts[std::size_t(i)]
                                                : (kindName ? kindName(piece.kind) : std::u16string());
    piece.text = Container::cWideString(text.c_str());
  }
}

// With the pieces text "New", name and serial, the sample "D:\in\cat.bmp", start 5 and 3 digits,
// the name part is "Newcat005"; format "jpg" makes it "Newcat005.jpg".
std::u16string BuildBatchRenameExample(const cBatchJob& job, const cBatchDate& date) {
  std::u16string name;
  const std::u16string sample = Str(job.samplePath);
  for (const cBatchJob::cNamePiece& piece : job.namePieces) {
    switch (piece.kind) {
      // Without a sample the piece's own text stands in, which after a preset is the display name
      // of the kind.
      case 2: name += sample.empty() ? Str(piece.text) : Title(sample); break;
      case 3: name += Padded(job.serialStart, job.serialDigits); break;
      case 5: name += Str(BatchDateText(job.datePattern, date)); break;
      default: name += Str(piece.text); break;
    }
  }
  // Done on the assembled name, so typed text and date are raised too, and before the extension is
  // attached, so the two upper-case options stay independent.
  if (job.upperCaseName) name = Upper(name);
  std::u16string extension = job.formatExtension.IsEmpty() ? u"ext" : Str(job.formatExtension);
  if (job.upperCaseExtension) extension = Upper(extension);
  return name + u"." + extension;
}

// ---------------------------------------------------------------- feature rows

cResizeRows BatchResizeRows(std::int32_t mode) {
  cResizeRows r;
  r.widthLabelId = IDS_BATCH_RESIZE_WIDTH_STATIC;
  // Both boxes start enabled and the modes take away from that; mode 3 and unknown modes keep
  // both. Modes 4 and 5 hide the height but leave heightEnabled true, so a caller must look at
  // heightShown as well.
  r.widthEnabled = r.heightEnabled = true;
  switch (mode) {
    case 0: r.widthEnabled = r.heightEnabled = false; break;
    case 1: r.heightEnabled = false; break;
    case 2: r.widthEnabled = false; break;
    case 4:
      r.widthLabelId = IDS_BATCH_RESIZE_LONGER_STATIC;
      r.heightShown = false;
      break;
    case 5:
      r.widthLabelId = IDS_BATCH_RESIZE_SHORTER_STATIC;
      r.heightShown = false;
      break;
    default: break;
  }
  return r;
}

bool BatchResizeReady(std::int32_t mode, std::int32_t width, std::int32_t height) {
  const cResizeRows r = BatchResizeRows(mode);
  if (r.widthEnabled && width == 0) return false;
  // A hidden height must not hold up the preview: mode 4 with 800 and 0 is ready, mode 3 with the
  // same values is not.
  if (r.heightEnabled && r.heightShown && height == 0) return false;
  return true;
}

cRotationRows BatchRotationRows(const cBatchJob& job) {
  cRotationRows r;
  // A stored value outside 1 to 3 shows as 0; the job itself is not corrected.
  r.checked = job.rotation >= 1 && job.rotation <= 3 ? job.rotation : 0;
  r.buttonsEnabled = r.flipsEnabled = !job.exifAutoRotate;
  return r;
}

bool BatchQualityEnabled(const std::u16string& extension) {
  return extension.empty() || SameLetters(extension, u"jpg");
}

std::int32_t BatchFormatItem(const cBatchJob& job) {
  // changeFormat decides first, so an extension still stored in the job does not matter while it
  // is off.
  if (!job.changeFormat) return 0;
  const std::u16string ext = Str(job.formatExtension);
  for (std::size_t i = 0; i < kBatchFormats.size(); ++i)
    if (SameLetters(ext, kBatchFormats[i])) return std::int32_t(i + 1);
  return -1;
}

cOutputControls BatchOutputControls(std::int32_t mode) {
  cOutputControls c;
  c.subFolderEdit = mode == 1;
  c.pathEdit = c.chooseButton = mode == 2;
  return c;
}

// ---------------------------------------------------------------- filter list

std::int32_t BatchFilterCommand(std::int32_t n) {
  // Several numbers share a command (3 and 28, 10 and 73, 11 and 66), so a command cannot be
  // turned back into one number. The gaps 38 to 49, 63, 64 and 69 give 0. Jobs refer to filters by
  // these numbers, so giving one a new meaning changes what such a job names.
  switch (n) {
    case 0: return ID_FILTER_CURVES;
    case 1: return ID_FILTER_LEVEL;
    case 2: return ID_FILTER_QUANTIZE;
    case 3:
    case 28: return ID_FILTER_COLOR_ADJUST;
    case 4: return ID_FILTER_BINARY_CONTRAST_ENHANCEMENT;
    case 5: return ID_FILTER_COLOR_BALANCE;
    case 6: return ID_FILTER_ZOOM_BLUR;
    case 7: return ID_FILTER_RADIAL_BLUR;
    case 8: return ID_FILTER_MOTION_BLUR;
    case 9: return ID_FILTER_PORTRAIT_GLOW;
    case 10:
    case 73: return ID_FILTER_USM;
    case 11:
    case 66: return ID_FILTER_RENDER_CLOUD;
    case 12: return ID_FILTER_SPATIAL;
    case 13: return ID_FILTER_ADVANCED_GLOW;
    case 14: return ID_FILTER_MINIATURE;
    case 15: return ID_FILTER_VINTAGE;
    case 16: return ID_FILTER_AUTO_COLOR_BALANCE;
    case 17: return ID_FILTER_AUTO_LEVEL;
    case 18: return ID_FILTER_AUTO_CONTRAST;
    case 19: return ID_FILTER_INVERT;
    case 20: return ID_FILTER_GRAYSCALE;
    case 21: return ID_FILTER_SEPIA;
    case 22: return ID_FILTER_SHARPEN;
    case 23: return ID_FILTER_ADD_NOISE;
    case 24: return ID_FILTER_BLUR;
    case 25: return ID_FILTER_BOX_BLUR;
    case 26: return ID_FILTER_BRIGHTNESS_CONTRAST;
    case 27: return ID_FILTER_CLOSING;
    case 29: return ID_FILTER_COLOR_SKETCH;
    case 30: return ID_FILTER_DESATURATE;
    case 31: return ID_FILTER_DIFFUSE;
    case 32: return ID_FILTER_DOTS_SKETCH;
    case 33: return ID_FILTER_EDGE;
    case 34: return ID_FILTER_EXPOSURE;
    case 35: return ID_FILTER_GAMMA;
    case 36: return ID_FILTER_GAUSSIAN_BLUR;
    case 37: return ID_FILTER_GLOW;
    case 50: return ID_FILTER_GROUP;
    case 51: return ID_FILTER_HIGHPASS;
    case 52: return ID_FILTER_HISTOGRAM_EQUALIZE;
    case 53: return ID_FILTER_MARBLE;
    case 54: return ID_FILTER_MAXIMUM;
    case 55: return ID_FILTER_MEDIAN;
    case 56: return ID_FILTER_MINIMUM;
    case 57: return ID_FILTER_MOSAIC;
    case 58: return ID_FILTER_OPENING;
    case 59: return ID_FILTER_OUTLINING;
    case 60: return ID_FILTER_PENCIL_SKETCH;
    case 61: return ID_FILTER_PINCH;
    case 62: return ID_FILTER_POSTERIZE;
    case 65: return ID_FILTER_RENDER_CHECKER_BOARD;
    case 67: return ID_FILTER_RIPPLE;
    case 68: return ID_FILTER_SHARPEN_EDGE;
    case 70: return ID_FILTER_SOLARIZE;
    case 71: return ID_FILTER_TEMPERATURE;
    case 72: return ID_FILTER_TWIRL;
    case 74: return ID_FILTER_TRITONE;
    case 75: return ID_FILTER_DUOTONE;
    case 76: return ID_FILTER_GRADIENT_MAP;
    case 77: return ID_FILTER_CHANNEL_MIXER;
    case 78: return ID_FILTER_RGB;
    default: return 0;
  }
}

const std::array<std::int32_t, 16>& BatchFilterAddMenu() {
  // Here 0 is a filter number (curves) and not an end mark; only -1 is special. Each other number
  // needs a case in BatchFilterCommand, and the array size must follow the entries.
  static const std::array<std::int32_t, 16> menu = {17, 18, -1, 19, 22, 20, -1, 9, -1, 21, 74, 75, 78, 57, 1, 0};
  return menu;
}

std::int32_t AddBatchFilterAfter(cBatchJob& job, std::int32_t current, std::int32_t storedNumber) {
  // With three entries, current 1 inserts at 2 and current 2 appends at 3. A current of -1 or past
  // the end inserts at 0.
  const std::int32_t position = current >= 0 && current < std::int32_t(job.filters.size()) ? current + 1 : 0;
  return job.AddFilterByNumber(position, storedNumber);
}

std::int32_t DeleteBatchFilter(cBatchJob& job, std::int32_t index) {
  // An index out of range deletes nothing but still names an entry to select, if there is one.
  if (index < 0 || index >= std::int32_t(job.filters.size())) return job.filters.empty() ? -1 : 0;
  job.filters.erase(job.filters.begin() + index);
  if (job.filters.empty()) return -1;
  // Deleting entry 2 selects 1; deleting entry 0 selects the one that moved up into its place.
  return index > 0 ? index - 1 : 0;
}

namespace {

// Takes the selected entries out in order and puts them back before the
// entry that was at `before` among the others.
void PlaceBlock(cBatchJob& job, std::vector<std::int32_t>& selected, std::int32_t before) {
  // `before` counts in the old list and becomes restBefore, the number of unselected entries ahead
  // of it. For A B C D E with {1, 3} selected and before 2, only A is ahead: the result is A B D C
  // E and the selection {1, 2}.
  std::vector<cBatchFilterEntry> block, rest;
  std::int32_t restBefore = 0;
  for (std::int32_t i = 0; i < std::int32_t(job.filters.size()); ++i) {
    // The binary search needs a sorted selection, so CleanSelection has to run first.
    const bool chosen = std::binary_search(selected.begin(), selected.end(), i);
    if (chosen) {
      block.push_back(std::move(job.filters[std::size_t(i)]));
    } else {
      if (i < before) ++restBefore;
      rest.push_back(std::move(job.filters[std::size_t(i)]));
    }
  }
  job.filters.clear();
  for (std::int32_t i = 0; i < restBefore; ++i) job.filters.push_back(std::move(rest[std::size_t(i)]));
  // Cleared only now, since the loop above still searched it; it is refilled with the block's new,
  // adjacent indices.
  selected.clear();
  for (auto& e : block) {
    selected.push_back(std::int32_t(job.filters.size()));
    job.filters.push_back(std::move(e));
  }
  for (std::size_t i = std::size_t(restBefore); i < rest.size(); ++i) job.filters.push_back(std::move(rest[i]));
}

// Sorting comes first because unique drops only neighbouring duplicates. With five entries {3, 1,
// 3, 9} becomes {1, 3}. The caller's list is changed even if the move is then refused.
bool CleanSelection(const cBatchJob& job, std::vector<std::int32_t>& selected) {
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  selected.erase(std::remove_if(selected.begin(), selected.end(),
                                [&](std::int32_t i) { return i < 0 || i >= std::int32_t(job.filters.size()); }),
                 selected.end());
  return !selected.empty();
}

}  // namespace

bool MoveBatchFilterBlock(cBatchJob& job, std::vector<std::int32_t>& selected, bool up) {
  if (!CleanSelection(job, selected)) return false;
  const std::int32_t first = selected.front(), last = selected.back();
  if (up) {
    // A selection that touches the top is refused whole, even if it has gaps that could close.
    if (first == 0) return false;
    PlaceBlock(job, selected, first - 1);
  } else {
    if (last + 1 >= std::int32_t(job.filters.size())) return false;
    // The entry at last + 1 is the one to jump over, so the block goes before last + 2, which may
    // be the list's end. A B C D E with {0, 2} becomes B D A C E, selection {2, 3}.
    PlaceBlock(job, selected, last + 2);
  }
  return true;
}

bool DropBatchFilterBlock(cBatchJob& job, std::vector<std::int32_t>& selected, std::int32_t drop) {
  if (!CleanSelection(job, selected)) return false;
  // Copied after cleaning, so mere sorting does not count as a move. Equal indices mean an
  // unchanged list: {1, 2} dropped at 1, 2 or 3 stays where it is and gives false.
  const std::vector<std::int32_t> before = selected;
  PlaceBlock(job, selected, std::clamp<std::int32_t>(drop, 0, std::int32_t(job.filters.size())));
  return selected != before;
}

// ---------------------------------------------------------------- crop

void SetBatchCropFromBoxes(cBatchJob& job, std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height) {
  // The boxes keep their ranges, so the sums stay inside 32 bits; clamp anyway.
  auto sum = [](std::int64_t a, std::int64_t b) {
    // The addition runs in 64 bits, so it cannot overflow before the clamp pins it to the 32-bit
    // limits.
    return std::int32_t(std::clamp<std::int64_t>(a + b, INT32_MIN, INT32_MAX));
  };
  job.cropLeft = left;
  job.cropTop = top;
  job.cropRight = sum(left, width);
  job.cropBottom = sum(top, height);
}

// Width and height are subtracted in 64 bits from the stored edges; a right edge left of the left
// one shows as width 0.
std::array<std::int32_t, 4> BatchCropBoxes(const cBatchJob& job) {
  auto clamp = [](std::int64_t v, std::int64_t lo, std::int64_t hi) { return std::int32_t(std::clamp(v, lo, hi)); };
  return {clamp(job.cropLeft, -2000, 90000), clamp(job.cropTop, -2000, 90000),
          clamp(std::int64_t(job.cropRight) - job.cropLeft, 0, 90000),
          clamp(std::int64_t(job.cropBottom) - job.cropTop, 0, 90000)};
}

// The edges are compared and not subtracted, which cannot overflow. Equal edges count as empty.
bool BatchCropIsEmpty(const cBatchJob& job) {
  return job.cropRight <= job.cropLeft || job.cropBottom <= job.cropTop;
}

// ---------------------------------------------------------------- runs

std::u16string BatchResultPath(const cBatchJob& job, const std::u16string& rowPath, const std::u16string& newName) {
  // A row without a new name has no result file. For the row "D:\in\a.png" and "b.jpg", mode 0
  // gives "D:\in\b.jpg" and mode 1 with sub-folder "out" gives "D:\in\out\b.jpg".
  if (newName.empty()) return {};
  switch (job.outputFolderMode) {
    case 0: return FolderOf(rowPath) + u"\\" + newName;
    case 1: return FolderOf(rowPath) + u"\\" + Str(job.subFolder) + u"\\" + newName;
    case 2:
      if (job.chosenFolder.IsEmpty()) return {};
      return Str(job.chosenFolder) + u"\\" + newName;
    default: return {};
  }
}

std::int32_t BatchStartRefusal(const cBatchJob& job) {
  // The missing folder is tested first, so it is the one reported when both reasons apply.
  if (job.outputFolderMode == 2 && job.chosenFolder.IsEmpty()) return IDS_BATCH_NO_OUTPUT_PATH;
  if (!job.NamesAreSafe()) return IDS_BATCH_UNSAFE_NAMES;
  return 0;
}

// Idle means a worker exists but is not running, so the command offers to resume; only without a
// worker does it offer a start.
std::int32_t BatchStartTextId(BatchRunState state) {
  switch (state) {
    case BatchRunState::Running: return IDS_BATCH_PAUSE;
    case BatchRunState::Idle: return IDS_BATCH_RESUME;
    default: return IDS_BATCH_START;
  }
}

}  // namespace Morlaven

#include "raster/picture.h"

namespace Morlaven {

void FlattenOnWhiteInPlace(Painter::cPicture& picture) {
  if (picture.IsEmpty() || picture.format != Painter::Argb32) return;
  // An opaque picture keeps a buffer it shares: no copy of a big sample for nothing.
  bool opaque = true;
  // Reading goes through a const reference to get the const Row, which leaves a shared buffer
  // shared; the writing pass below uses the other one.
  const Painter::cPicture& read = picture;
  // The break leaves only the inner loop, so `opaque` is tested here too, ending the scan at the
  // first pixel that is not opaque.
  for (std::int32_t y = 0; y < read.height && opaque; ++y) {
    const std::uint8_t* p = read.Row(y);
    for (std::int32_t x = 0; x < read.width; ++x, p += 4)
      if (p[3] != 255) {
        opaque = false;
        break;
      }
  }
  if (opaque) return;
  for (std::int32_t y = 0; y < picture.height; ++y) {
    std::uint8_t* p = picture.Row(y);
    for (std::int32_t x = 0; x < picture.width; ++x, p += 4) {
      const std::uint32_t a = p[3];
      if (a == 255) continue;
      // The 127 rounds to the nearest value: colour 100 at alpha 128 gives (12800 + 32385 + 127) /
      // 255 = 177. Alpha 0 gives 255 for any colour, and the result never exceeds 255, so the cast
      // loses nothing. White is equal in all three channels, so their order does not matter.
      for (int c = 0; c < 3; ++c) p[c] = std::uint8_t((p[c] * a + 255u * (255u - a) + 127u) / 255u);
      p[3] = 255;
    }
  }
}

}  // namespace Morlaven
