// The select tool in the built test program: a copy of the picture dragged across the
// canvas moves as one "Move" step, and Undo puts it back where it was.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

using TestProgram::Windows;

struct cDocDump {
  std::string hash, history, selection, placement, view;
  int tool = 0;
  int aheadTaken = -1;
};

// One record per dump: the first document's composite hash, history and selection.
std::vector<cDocDump> ReadDumps(const std::string& bytes) {
  // The log is UTF-16 with a byte-order mark; the dump is ASCII.
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<cDocDump> dumps;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("documents ", 0) == 0) {
      dumps.emplace_back();
    } else if (dumps.empty()) {
      continue;
    } else if (line.rfind("document 0 ", 0) == 0) {
      const std::size_t at = line.find(" hash ");
      if (at != std::string::npos) dumps.back().hash = line.substr(at + 6, 8);
    } else if (line.rfind("history 0 ", 0) == 0) {
      dumps.back().history = line;
    } else if (line.rfind("selection 0", 0) == 0) {
      dumps.back().selection = line;
    } else if (line.rfind("placement 0", 0) == 0) {
      dumps.back().placement = line;
    } else if (line.rfind("view zoom-permille ", 0) == 0) {
      dumps.back().view = line;
    } else if (line.rfind("current-tool ", 0) == 0) {
      dumps.back().tool = std::stoi(line.substr(13));
    } else if (line.rfind("renders-ahead-taken ", 0) == 0) {
      dumps.back().aheadTaken = std::stoi(line.substr(20));
    }
  }
  return dumps;
}

// The program run on the picture with the script, and the first `count` dumps of its log.
std::vector<cDocDump> RunScript(const cScratchFolder& folder, const std::string& script, const std::u16string& picture,
                                std::size_t count) {
  PROCESS_INFORMATION process;
  if (!TestProgram::Start(folder, script, picture, process)) return {};
  return TestProgram::RunUntil(process, TestProgram::LogOf(folder), count, ReadDumps);
}

TEST(SelectToolProgram, ADragMovesTheCopyAndUndoPutsItBack) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  // Two halves, so that a moved copy changes what the canvas shows.
  Painter::cPicture photo;
  ASSERT_TRUE(photo.Create32(640, 480));
  photo.Fill(0xFF4080C0u);
  for (std::int32_t y = 0; y < 480; ++y) {
    std::uint32_t* row = reinterpret_cast<std::uint32_t*>(photo.Row(y));
    for (std::int32_t x = 320; x < 640; ++x) row[x] = 0xFFC04020u;
  }
  PictureFile::cPictureFileFactory factory;
  const std::u16string png = Windows(folder.File("halves.png"));
  ASSERT_TRUE(factory.SavePicture(photo, png.c_str(), PictureFile::cPictureSaveOptions()));

  std::ostringstream script;
  script << "idle\ndump\n";
  script << "post " << 1137 << "\npump\ndump\n";  // the background copied into an image above it
  script << "press 300 250\nmove 320 260\nmove 340 270\nrelease 340 270\npump\ndump\n";
  script << "post " << ID_EDIT_UNDO << "\npump\ndump\n";
  const std::vector<cDocDump> dumps = RunScript(folder, script.str(), png, 4);
  ASSERT_EQ(dumps.size(), 4u);

  EXPECT_EQ(dumps[0].tool, ID_TOOL_SELECT);
  const std::string copied = dumps[1].hash;
  EXPECT_EQ(copied, dumps[0].hash) << "the copy lies exactly over the background";
  EXPECT_NE(dumps[1].history.find("undo 1 "), std::string::npos) << dumps[1].history;
  // The drag: one "Move" step, and the canvas shows the copy moved.
  EXPECT_NE(dumps[2].history.find("undo 2 redo 0 | "), std::string::npos) << dumps[2].history;
  EXPECT_EQ(dumps[2].history.substr(dumps[2].history.size() - 7), " | Move") << dumps[2].history;
  EXPECT_NE(dumps[2].hash, copied);
  // Undo: back where it was.
  EXPECT_NE(dumps[3].history.find("undo 1 redo 1"), std::string::npos) << dumps[3].history;
  EXPECT_EQ(dumps[3].hash, copied);
}

// The history line's labels after "undo N redo M".
std::string LabelsOf(const std::string& history) {
  const std::size_t bar = history.find(" | ");
  return bar == std::string::npos ? "" : history.substr(bar);
}

// One program run: a copy of the picture dragged with snapping to guides on (the
// canvas edges and centre attract the copy's edges), then a path drawn point by point
// with the path tool and one anchor dragged, each edit one undo step.
TEST(SelectToolProgram, ASnappedDragAndAPathDrawnAndEditedPointByPoint) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  Painter::cPicture photo;
  // Small enough to show at 100 % in the program's first window.
  ASSERT_TRUE(photo.Create32(400, 300));
  photo.Fill(0xFF4080C0u);
  PictureFile::cPictureFileFactory factory;
  const std::u16string png = Windows(folder.File("plain.png"));
  ASSERT_TRUE(factory.SavePicture(photo, png.c_str(), PictureFile::cPictureSaveOptions()));

  std::ostringstream script;
  script << "idle\npost 1137\npump\npost " << ID_GUIDE_SNAP << "\npump\ndump\n";
  // 8 and 3 view pixels: the copy's left and top edges land within reach of the canvas edges
  // (the canvas centre and far edges are 200 and 400 across, 150 and 300 down).
  script << "press 300 250\nmove 304 252\nmove 308 253\nrelease 308 253\npump\ndump\n";
  // 100 view pixels: nothing within reach across, the top edge stays on the canvas edge.
  script << "press 300 250\nmove 350 250\nmove 400 250\nrelease 400 250\npump\ndump\n";
  // The path tool adding points: two clicks, a drag pulling handles, a click on the first anchor.
  // Snapping off again, so that the anchors lie exactly under the clicks.
  script << "post " << ID_GUIDE_SNAP << "\npump\npost " << ID_TOOL_PATH_ADD << "\npump\n";
  script << "press 250 150\nrelease 250 150\npump\n";
  script << "press 350 150\nrelease 350 150\npump\n";
  script << "press 350 250\nmove 365 250\nmove 380 250\nrelease 380 250\npump\n";
  script << "press 250 150\nrelease 250 150\npump\ndump\n";
  // Select-point mode now: an anchor dragged, then Undo.
  script << "press 350 150\nmove 355 160\nmove 360 170\nrelease 360 170\npump\ndump\n";
  script << "post " << ID_EDIT_UNDO << "\npump\ndump\n";
  const std::vector<cDocDump> dumps = RunScript(folder, script.str(), png, 6);
  ASSERT_EQ(dumps.size(), 6u);

  // The picture shows at 100 %, so view pixels are canvas pixels.
  ASSERT_EQ(dumps[0].view.rfind("view zoom-permille 1000 ", 0), 0u) << dumps[0].view;
  EXPECT_EQ(dumps[0].placement, "placement 0 0,0");
  // Unsnapped the copy would stand at 8,3; the canvas edges hold it at 0,0.
  EXPECT_EQ(LabelsOf(dumps[1].history), LabelsOf(dumps[0].history) + " | Move") << dumps[1].history;
  EXPECT_EQ(dumps[1].placement, "placement 0 0,0");
  EXPECT_EQ(LabelsOf(dumps[2].history), LabelsOf(dumps[1].history) + " | Move") << dumps[2].history;
  EXPECT_EQ(dumps[2].placement, "placement 0 100,0");
  // The path: made by the first click, one "Path" per click or drag, closed by the last.
  EXPECT_EQ(LabelsOf(dumps[3].history), LabelsOf(dumps[2].history) + " | New Path | Path | Path | Path | Path")
      << dumps[3].history;
  EXPECT_NE(dumps[3].placement.find(" path 1 3c"), std::string::npos) << dumps[3].placement;
  EXPECT_EQ(dumps[4].tool, ID_TOOL_PATH);
  EXPECT_EQ(LabelsOf(dumps[4].history), LabelsOf(dumps[3].history) + " | Path") << dumps[4].history;
  EXPECT_NE(dumps[4].hash, dumps[3].hash) << "the dragged anchor changes the canvas";
  EXPECT_NE(dumps[5].history.find(" redo 1 "), std::string::npos) << dumps[5].history;
  EXPECT_EQ(dumps[5].hash, dumps[3].hash) << "Undo puts the anchor back";
}

// A copy of a 3000 x 2000 picture dragged in the view that shows it reduced: the drag
// and its release show the view composed at its own scale, and the release hands the
// composite at full resolution to a worker. What lands in the document is what Redo
// renders on the interface thread for the same move, and Undo puts the copy back. A
// second drag rests before its release: the release takes the composite rendered
// while the pointer rested, again what Redo renders.
TEST(SelectToolProgram, ADragInAReducedViewLeavesTheDocumentARenderWouldGive) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  Painter::cPicture photo;
  ASSERT_TRUE(photo.Create32(3000, 2000));
  for (std::int32_t y = 0; y < 2000; ++y) {
    std::uint8_t* row = photo.Row(y);
    for (std::int32_t x = 0; x < 3000; ++x) {
      std::uint8_t* p = row + std::size_t(x) * 4;
      p[0] = std::uint8_t(x / 7 + y / 3), p[1] = std::uint8_t((x ^ y) >> 2), p[2] = std::uint8_t(y / 9), p[3] = 255;
    }
  }
  PictureFile::cPictureFileFactory factory;
  const std::u16string png = Windows(folder.File("large.png"));
  ASSERT_TRUE(factory.SavePicture(photo, png.c_str(), PictureFile::cPictureSaveOptions()));

  std::ostringstream script;
  script << "idle\npost 1137\npump\ndump\n";
  script << "press 300 250\nmove 310 256\nmove 330 262\nmove 347 271\nrelease 347 271\nwait 1500\npump\ndump\n";
  script << "post " << ID_EDIT_UNDO << "\npump\ndump\n";
  script << "post " << ID_EDIT_REDO << "\npump\ndump\n";
  script << "press 347 271\nmove 356 275\nmove 368 280\nmove 379 286\nwait 800\nrelease 379 286\nwait 1500\npump\ndump\n";
  script << "post " << ID_EDIT_UNDO << "\npump\ndump\n";
  script << "post " << ID_EDIT_REDO << "\npump\ndump\n";
  const std::vector<cDocDump> dumps = RunScript(folder, script.str(), png, 7);
  ASSERT_EQ(dumps.size(), 7u);

  ASSERT_EQ(dumps[0].view.rfind("view zoom-permille ", 0), 0u) << dumps[0].view;
  EXPECT_LT(std::stoi(dumps[0].view.substr(19)), 1000) << "the view reduces the canvas: " << dumps[0].view;
  EXPECT_EQ(LabelsOf(dumps[1].history), LabelsOf(dumps[0].history) + " | Move") << dumps[1].history;
  EXPECT_NE(dumps[1].hash, dumps[0].hash) << "the moved copy changes the canvas";
  EXPECT_EQ(dumps[2].hash, dumps[0].hash) << "Undo puts the copy back";
  EXPECT_EQ(dumps[3].hash, dumps[1].hash) << "the release's composite is the one Redo renders";

  EXPECT_EQ(LabelsOf(dumps[4].history), LabelsOf(dumps[3].history) + " | Move") << dumps[4].history;
  EXPECT_NE(dumps[4].hash, dumps[3].hash) << "the second move changes the canvas";
  EXPECT_GT(dumps[4].aheadTaken, dumps[3].aheadTaken) << "the release after the rest took the render ahead";
  EXPECT_EQ(dumps[5].hash, dumps[3].hash) << "Undo puts the copy back after the first move";
  EXPECT_EQ(dumps[6].hash, dumps[4].hash) << "the composite rendered ahead is the one Redo renders";
}

}  // namespace
