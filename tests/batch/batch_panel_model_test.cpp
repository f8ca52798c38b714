// The batch panels' decisions without windows: rows per mode, the rename
// example, the filter list's edits, crop boxes, result paths and run checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_panel_model.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

using namespace Morlaven;

namespace {

// Supplies display names to ApplyBatchRenamePreset in place of the real string resources. Kinds
// without a case here, such as 0 for an unused slot and 4, give an empty string.
std::u16string KindName(std::int32_t kind) {
  switch (kind) {
    case 1: return u"Text";
    case 2: return u"Document Name";
    case 3: return u"Digit Serial Number";
    case 5: return u"Date";
    default: return u"";
  }
}

// A fixed day keeps the expected names independent of the clock. Month and day have one digit
// each, so missing zero padding would show: 20260309, not 202639.
const cBatchDate kDate{2026, 3, 9};

// Reads the stored numbers in list order, so one vector comparison checks order and length
// together. The filter pointers are not looked at, so entries without a filter object count too.
std::vector<std::int32_t> Numbers(const cBatchJob& job) {
  std::vector<std::int32_t> out;
  for (const auto& e : job.filters) out.push_back(e.storedNumber);
  return out;
}

}  // namespace

// One job runs through all the presets here, so its sample path and serial settings carry over
// from step to step.
TEST(BatchRename, ExampleFollowsPiecesSerialCaseAndExtension) {
  cBatchJob job;
  job.samplePath = u"C:\\pics\\holiday.beach.JPG";
  auto& presets = BatchRenamePresets();

  // "Date + Serial", start 7, size 3: the date, a blank, 007, ".ext".
  ApplyBatchRenamePreset(job, presets[1], KindName);
  job.serialStart = 7;
  job.serialDigits = 3;
  EXPECT_EQ(BuildBatchRenameExample(job, kDate), u"20260309 007.ext");
  // The serial piece keeps the kind's display name as its text.
  EXPECT_EQ(std::u16string(job.namePieces[3].text.c_str()), u"Digit Serial Number");
  // The preset's kinds are {1, 5, 1, 3, 0}, which puts the serial in slot 3, behind the date and
  // the text piece holding the blank.
  EXPECT_EQ(job.namePieces[3].kind, 3);

  // "File Name": the sample's title without its last extension.
  ApplyBatchRenamePreset(job, presets[2], KindName);
  // Only the part after the last dot goes, so the earlier dot in "holiday.beach" survives. The
  // ending stays ".ext" until changeFormat is set below.
  EXPECT_EQ(BuildBatchRenameExample(job, kDate), u"holiday.beach.ext");
  // Without a sample the document-name piece shows its text.
  cBatchJob noSample = job;
  // The sample is cleared on a copy because the upper-case check below still needs the job's own
  // path.
  noSample.samplePath = u"";
  EXPECT_EQ(BuildBatchRenameExample(noSample, kDate), u"Document Name.ext");

  // Uppercase with jpg and upper-case extension: capitals and ".JPG".
  job.upperCaseName = true;
  job.changeFormat = true;
  job.formatExtension = u"jpg";
  job.upperCaseExtension = true;
  EXPECT_EQ(BuildBatchRenameExample(job, kDate), u"HOLIDAY.BEACH.JPG");

  // A serial longer than its size is not cut; a date pattern in capitals.
  cBatchJob serial;
  // The text is left empty: the digits come from serialStart and serialDigits, and the date from
  // datePattern.
  serial.namePieces[0] = {3, u""};
  serial.serialStart = 12345;
  serial.serialDigits = 3;
  serial.namePieces[1] = {5, u""};
  serial.datePattern = u"YY.MM";
  // Pieces join without a separator: 12345, then 26.03 from YY.MM, then .ext.
  EXPECT_EQ(BuildBatchRenameExample(serial, kDate), u"1234526.03.ext");
}

TEST(BatchRename, PresetsMatchTheirTable) {
  struct Row {
    std::int32_t nameId;
    // One kind per name slot, in output order; a slot of kind 0 adds nothing to the name.
    std::array<std::int32_t, 5> kinds;
    std::u16string expected;  // with the sample "a.png" and serial 1 of 1 digit
  } rows[] = {
      {IDS_BATCH_RENAME_PRESET_0, {1, 2, 3, 0, 0}, u"Newa1.ext"},
      {IDS_BATCH_RENAME_PRESET_1, {1, 5, 1, 3, 0}, u"20260309 1.ext"},
      {IDS_BATCH_RENAME_PRESET_2, {0, 0, 2, 0, 0}, u"a.ext"},
      {IDS_BATCH_RENAME_PRESET_3, {1, 0, 0, 0, 0}, u"Text.ext"},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const cBatchRenamePreset& p = BatchRenamePresets()[i];
    EXPECT_EQ(p.nameId, rows[i].nameId) << i;
    EXPECT_EQ(p.kinds, rows[i].kinds) << i;
    cBatchJob job;
    // Forward slashes here, backslashes in the test above: the title must be found after either
    // separator.
    job.samplePath = u"D:/x/a.png";
    ApplyBatchRenamePreset(job, p, KindName);
    EXPECT_EQ(BuildBatchRenameExample(job, kDate), rows[i].expected) << i;
  }
  // Item positions are not kind numbers. Kind 4 has no item and kind 5 sits at position 4, so the
  // two must be converted, not swapped freely.
  EXPECT_EQ(BatchRenameKindItem(5), 4);
  EXPECT_EQ(BatchRenameKindItem(4), -1);
}

TEST(BatchPanels, RowsFollowTheJob) {
  struct ResizeRow {
    std::int32_t mode;
    std::int32_t label;
    // Modes 4 and 5 take a single length from the width box. Their height box is hidden but still
    // reported as enabled, so heightEnabled alone does not tell whether the height is used.
    bool width, height, heightShown;
  } resize[] = {
      {0, IDS_BATCH_RESIZE_WIDTH_STATIC, false, false, true},
      {1, IDS_BATCH_RESIZE_WIDTH_STATIC, true, false, true},
      {2, IDS_BATCH_RESIZE_WIDTH_STATIC, false, true, true},
      {3, IDS_BATCH_RESIZE_WIDTH_STATIC, true, true, true},
      {4, IDS_BATCH_RESIZE_LONGER_STATIC, true, true, false},
      {5, IDS_BATCH_RESIZE_SHORTER_STATIC, true, true, false},
  };
  for (const auto& r : resize) {
    const cResizeRows rows = BatchResizeRows(r.mode);
    EXPECT_EQ(rows.widthLabelId, r.label) << r.mode;
    EXPECT_EQ(rows.widthEnabled, r.width) << r.mode;
    EXPECT_EQ(rows.heightEnabled, r.height) << r.mode;
    EXPECT_EQ(rows.heightShown, r.heightShown) << r.mode;
  }
  // A zero only blocks the preview in a box that is in use.
  EXPECT_TRUE(BatchResizeReady(1, 100, 0));
  // Mode 3 uses both boxes, so height 0 blocks. Mode 4 ignores the height, and mode 2 needs the
  // height whatever the width holds.
  EXPECT_FALSE(BatchResizeReady(3, 100, 0));
  EXPECT_TRUE(BatchResizeReady(4, 100, 0));
  EXPECT_FALSE(BatchResizeReady(2, 5, 0));

  cBatchJob job;
  job.rotation = 2;
  job.flipVertically = true;
  EXPECT_EQ(BatchRotationRows(job).checked, 2);
  EXPECT_TRUE(BatchRotationRows(job).buttonsEnabled);
  // Exif mode disables the buttons and flips but leaves the stored rotation at 2, so the manual
  // choice is not lost.
  job.exifAutoRotate = true;
  EXPECT_FALSE(BatchRotationRows(job).buttonsEnabled);
  EXPECT_FALSE(BatchRotationRows(job).flipsEnabled);
  EXPECT_EQ(job.rotation, 2);
  // A rotation outside the known values falls back to button 0 instead of leaving none checked.
  job.rotation = 7;
  EXPECT_EQ(BatchRotationRows(job).checked, 0);

  // An unconverted job shows item 0 with quality enabled. "JPG" finds item 2 despite its capitals,
  // while "tif" has no item and gives -1.
  struct FormatRow {
    bool convert;
    const char16_t* ext;
    std::int32_t item;
    bool quality;
  } formats[] = {{false, u"", 0, true},  {true, u"png", 1, false}, {true, u"JPG", 2, true},
                 {true, u"bmp", 3, false}, {true, u"tga", 5, false}, {true, u"tif", -1, false}};
  for (const auto& f : formats) {
    cBatchJob j;
    j.changeFormat = f.convert;
    j.formatExtension = f.ext;
    EXPECT_EQ(BatchFormatItem(j), f.item) << std::string(f.ext, f.ext + 0);
    EXPECT_EQ(BatchQualityEnabled(f.ext), f.quality);
  }

  struct OutputRow {
    std::int32_t mode;
    bool sub, path;
  } outputs[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, false, false}};
  // The choose button follows the path box, which only mode 2 enables. The unknown mode 3 enables
  // nothing.
  for (const auto& o : outputs) {
    EXPECT_EQ(BatchOutputControls(o.mode).subFolderEdit, o.sub) << o.mode;
    EXPECT_EQ(BatchOutputControls(o.mode).pathEdit, o.path) << o.mode;
    EXPECT_EQ(BatchOutputControls(o.mode).chooseButton, o.path) << o.mode;
  }
}

TEST(BatchFilterList, AddDeleteAndBlockMoves) {
  cBatchJob job;
  // Front of an empty list, then each add follows the one before.
  std::int32_t current = AddBatchFilterAfter(job, -1, 17);
  EXPECT_EQ(current, 0);
  current = AddBatchFilterAfter(job, current, 18);
  current = AddBatchFilterAfter(job, current, 19);
  EXPECT_EQ(current, 2);
  EXPECT_EQ(Numbers(job), (std::vector<std::int32_t>{17, 18, 19}));
  // After the current entry, not at the end.
  current = AddBatchFilterAfter(job, 0, 50);
  EXPECT_EQ(current, 1);
  EXPECT_EQ(Numbers(job), (std::vector<std::int32_t>{17, 50, 18, 19}));
  // Number 50 has no filter class, yet its entry stays in the list with a null pointer; code
  // walking the list must allow for that.
  EXPECT_EQ(job.filters[1].filter, nullptr);
  EXPECT_NE(job.filters[0].filter, nullptr);

  // Delete makes the previous current, the first when the first goes.
  EXPECT_EQ(DeleteBatchFilter(job, 1), 0);
  EXPECT_EQ(Numbers(job), (std::vector<std::int32_t>{17, 18, 19}));
  cBatchJob one;
  one.AddFilterByNumber(0, 22);
  one.AddFilterByNumber(1, 21);
  EXPECT_EQ(DeleteBatchFilter(one, 0), 0);
  // Deleting the last remaining entry returns -1, the same value that stood for "no current entry"
  // in the first add.
  EXPECT_EQ(DeleteBatchFilter(one, 0), -1);

  struct Move {
    std::vector<std::int32_t> selected;
    bool up;
    bool moved;
    std::vector<std::int32_t> order;
    // The block's positions after the move, which the caller needs to keep the same entries
    // selected.
    std::vector<std::int32_t> after;
  } moves[] = {
      {{0}, true, false, {0, 1, 2, 3, 4}, {0}},
      {{4}, false, false, {0, 1, 2, 3, 4}, {4}},
      {{2, 3}, true, true, {0, 2, 3, 1, 4}, {1, 2}},
      {{1, 2}, false, true, {0, 3, 1, 2, 4}, {2, 3}},
      {{1, 3}, true, true, {1, 3, 0, 2, 4}, {0, 1}},
      {{0, 2}, false, true, {1, 3, 0, 2, 4}, {2, 3}},
  };
  // A scattered selection is gathered into one block. Moving {1, 3} up puts both before entry 0,
  // giving 1 3 0 2 4; moving {0, 2} down puts both behind entry 3, giving the same order.
  for (const Move& m : moves) {
    cBatchJob five;
    // Each number equals its starting index, so the resulting list reads directly as a
    // permutation.
    for (int i = 0; i < 5; ++i) five.AddFilterByNumber(i, i);
    // The call rewrites the selection in place, so it works on a copy of the table's row.
    std::vector<std::int32_t> selected = m.selected;
    EXPECT_EQ(MoveBatchFilterBlock(five, selected, m.up), m.moved);
    EXPECT_EQ(Numbers(five), m.order);
    EXPECT_EQ(selected, m.after);
  }
  // A drag puts the block before the entry at the drop point.
  cBatchJob five;
  for (int i = 0; i < 5; ++i) five.AddFilterByNumber(i, i);
  std::vector<std::int32_t> dragged = {0, 1};
  // The drop index counts positions before the block is taken out: index 4 is entry 4, so 0 and 1
  // land at positions 2 and 3.
  EXPECT_TRUE(DropBatchFilterBlock(five, dragged, 4));
  EXPECT_EQ(Numbers(five), (std::vector<std::int32_t>{2, 3, 0, 1, 4}));
  EXPECT_EQ(dragged, (std::vector<std::int32_t>{2, 3}));
  dragged = {4};
  EXPECT_TRUE(DropBatchFilterBlock(five, dragged, 0));
  EXPECT_EQ(Numbers(five), (std::vector<std::int32_t>{4, 2, 3, 0, 1}));
}

TEST(BatchFilterList, RowsAndAddMenu) {
  struct Row {
    std::int32_t number, command;
  } rows[] = {{0, ID_FILTER_CURVES},     {3, ID_FILTER_COLOR_ADJUST}, {28, ID_FILTER_COLOR_ADJUST},
              {73, ID_FILTER_USM},       {66, ID_FILTER_RENDER_CLOUD}, {50, ID_FILTER_GROUP},
              {78, ID_FILTER_RGB},       {45, 0},                     {69, 0},
              {63, 0},                   {79, 0},                     {-1, 0}};
  // Having a command and having a filter class are separate matters: 50 has a command but no
  // class, and 69 has a class but no command. Numbers without a command give 0.
  for (const Row& r : rows) EXPECT_EQ(BatchFilterCommand(r.number), r.command) << r.number;
  const auto& menu = BatchFilterAddMenu();
  EXPECT_EQ(menu.front(), 17);
  EXPECT_EQ(menu.back(), 0);
  // The value -1 occurs three times in the menu and is no filter number, so it must be handled
  // apart from the rest.
  EXPECT_EQ(std::count(menu.begin(), menu.end(), -1), 3);
}

TEST(BatchCrop, BoxesAndRectangle) {
  cBatchJob job;
  // The boxes hold left, top, width and height, while the job stores edges. Width 0 makes the crop
  // empty even with height 50; below, -5 + 30 gives right 25 and 20 + 40 gives bottom 60.
  SetBatchCropFromBoxes(job, 10, 20, 0, 50);
  EXPECT_TRUE(BatchCropIsEmpty(job));
  SetBatchCropFromBoxes(job, -5, 20, 30, 40);
  EXPECT_EQ(job.cropLeft, -5);
  EXPECT_EQ(job.cropRight, 25);
  EXPECT_EQ(job.cropBottom, 60);
  EXPECT_FALSE(BatchCropIsEmpty(job));
  job.cropLeft = -5000;
  job.cropTop = 100000;
  job.cropRight = 200000;
  job.cropBottom = 0;
  // Left is held at -2000 and top at 90000. The width exceeds 200000 and is cut to 90000; the
  // height is negative, because bottom lies above top, and becomes 0.
  EXPECT_EQ(BatchCropBoxes(job), (std::array<std::int32_t, 4>{-2000, 90000, 90000, 0}));
}

TEST(BatchRun, ResultPathsStartChecksAndTexts) {
  cBatchJob job;
  const std::u16string row = u"C:\\in\\photo.JPG";
  // A new job writes into the subfolder "New" beside the source picture.
  EXPECT_EQ(BatchResultPath(job, row, u"x.png"), u"C:\\in\\New\\x.png");
  job.outputFolderMode = 0;
  EXPECT_EQ(BatchResultPath(job, row, u"x.png"), u"C:\\in\\x.png");
  EXPECT_EQ(BatchResultPath(job, row, u""), u"");
  job.outputFolderMode = 2;
  // Mode 2 without a chosen folder yields an empty path, and the start check refuses the run for
  // the same reason.
  EXPECT_EQ(BatchResultPath(job, row, u"x.png"), u"");
  EXPECT_EQ(BatchStartRefusal(job), IDS_BATCH_NO_OUTPUT_PATH);
  job.chosenFolder = u"D:\\out";
  EXPECT_EQ(BatchResultPath(job, row, u"x.png"), u"D:\\out\\x.png");
  EXPECT_EQ(BatchStartRefusal(job), 0);
  // A text piece with a folder step would lead the result out of the output folder, so the run is
  // refused before any name is built.
  job.namePieces[1] = {1, u"..\\x"};
  EXPECT_EQ(BatchStartRefusal(job), IDS_BATCH_UNSAFE_NAMES);

  // The button names what a click will do next, not the current state: a running job offers Pause
  // and an idle worker offers Resume.
  EXPECT_EQ(BatchStartTextId(BatchRunState::NoWorker), IDS_BATCH_START);
  EXPECT_EQ(BatchStartTextId(BatchRunState::Running), IDS_BATCH_PAUSE);
  EXPECT_EQ(BatchStartTextId(BatchRunState::Idle), IDS_BATCH_RESUME);
}

TEST(BatchPreview, TransparencyShowsOnWhite) {
  Painter::cPicture p;
  p.Create32(3, 1);
  p.SetPixel({0, 0}, 0x00000000u);  // clear: white
  p.SetPixel({1, 0}, 0x80102030u);  // half: (c * 128 + 255 * 127 + 127) / 255
  p.SetPixel({2, 0}, 0xFF405060u);  // opaque: unchanged
  FlattenOnWhiteInPlace(p);
  EXPECT_EQ(p.GetPixel(0, 0), 0xFFFFFFFFu);
  // Red 0x10 is 16: (16 * 128 + 32385 + 127) / 255 = 135, or 0x87. Green 32 gives 143 and blue 48
  // gives 151. The result's alpha is full.
  EXPECT_EQ(p.GetPixel(1, 0), 0xFF878F97u);
  EXPECT_EQ(p.GetPixel(2, 0), 0xFF405060u);
}
