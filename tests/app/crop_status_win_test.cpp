// The crop tool and the status readouts in the built test program: a region drag
// reads its start and signed extent in the selection cell, then the region; the
// crop tool's rectangle opens its menu, Enter crops under "Crop", and Undo brings
// back the picture and the rectangle.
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

struct cCropDump {
  int tool = 0, width = 0, height = 0, undo = -1;
  std::string history, status, menu;
  int crop[4] = {-1, -1, -1, -1};
};

// The text of a status cell in the dump's status line ("<id>=[text]").
std::string Cell(const std::string& status, int id) {
  const std::string key = " " + std::to_string(id) + "=[";
  const std::size_t at = status.find(key);
  if (at == std::string::npos) return "?";
  const std::size_t from = at + key.size();
  return status.substr(from, status.find(']', from) - from);
}

std::vector<int> Numbers(const std::string& text) {
  std::vector<int> out;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) out.push_back(std::atoi(part.c_str()));
  return out;
}

std::vector<cCropDump> ReadDumps(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<cCropDump> dumps;
  std::istringstream in(text);
  std::string line;
  cCropDump next;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word, skip;
    words >> word;
    if (word == "document") {
      words >> skip >> skip >> skip >> next.width >> next.height;
    } else if (word == "history") {
      next.history = line;
      words >> skip >> skip >> next.undo;
    } else if (word == "current-tool") {
      words >> next.tool;
    } else if (word == "status") {
      next.status = line;
    } else if (word == "crop") {
      words >> next.crop[0] >> next.crop[1] >> next.crop[2] >> next.crop[3];
    } else if (word == "menu") {
      next.menu = line;
      dumps.push_back(next);
      next = {};
    }
  }
  return dumps;
}

TEST(CropStatusProgram, RegionReadoutCropMenuEnterAndUndo) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string png = TestProgram::SavePhoto(folder, "photo.png");
  ASSERT_FALSE(png.empty());

  std::ostringstream script;
  script << "idle\npost " << ID_TOOL_REGION_RECT << "\npump\n";
  // A rectangle drawn up and to the left: the readout holds the start and a negative extent.
  script << "press 250 230\nmove 200 190\nmove 150 150\ndump state\nrelease 150 150\npump\ndump state\n";
  script << "post " << ID_TOOL_CROP << "\npump\n";
  script << "press 120 100\nmove 200 160\nmove 260 220\nrelease 260 220\npump\nrclick 190 160\npump\ndump state\n";
  script << "key 13\npump\ndump state\n";
  script << "post " << ID_EDIT_UNDO << "\npump\ndump state\nquit\n";
  const std::u16string log = TestProgram::LogOf(folder);
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), png, process));
  std::vector<cCropDump> dumps;
  dumps = TestProgram::RunUntil(process, log, 5, ReadDumps);
  ASSERT_EQ(dumps.size(), 5u);

  // During the drag: start, then the signed extent toward the upper left.
  const std::vector<int> dragging = Numbers(Cell(dumps[0].status, IDC_STATUS_SELECTION));
  ASSERT_EQ(dragging.size(), 4u) << dumps[0].status;
  EXPECT_LT(dragging[2], 0);
  EXPECT_LT(dragging[3], 0);
  EXPECT_EQ(dumps[0].status.substr(0, 13), "status mode 1");
  EXPECT_EQ(Cell(dumps[0].status, IDC_STATUS_SIZE), "640x480");
  // After the release: the region's rectangle, the same area normalised.
  const std::vector<int> region = Numbers(Cell(dumps[1].status, IDC_STATUS_SELECTION));
  ASSERT_EQ(region.size(), 4u) << dumps[1].status;
  EXPECT_EQ(region[0], dragging[0] + dragging[2]);
  EXPECT_EQ(region[1], dragging[1] + dragging[3]);
  EXPECT_EQ(region[2], -dragging[2]);
  EXPECT_EQ(region[3], -dragging[3]);
  EXPECT_NE(dumps[1].history.find("Rectangular Region Select"), std::string::npos) << dumps[1].history;

  // The crop tool: a rectangle on the canvas and its menu.
  const cCropDump& drawn = dumps[2];
  EXPECT_EQ(drawn.tool, ID_TOOL_CROP);
  const int w = drawn.crop[2] - drawn.crop[0], h = drawn.crop[3] - drawn.crop[1];
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  EXPECT_NE(drawn.menu.find(" 41293 41299 41110 "), std::string::npos) << drawn.menu;
  // Enter crops to it under one "Crop"; the rectangle empties.
  const cCropDump& cropped = dumps[3];
  EXPECT_EQ(cropped.width, w);
  EXPECT_EQ(cropped.height, h);
  EXPECT_EQ(cropped.undo, 2);
  EXPECT_NE(cropped.history.find("| Crop"), std::string::npos) << cropped.history;
  EXPECT_EQ(cropped.crop[2] - cropped.crop[0], 0);
  EXPECT_EQ(Cell(cropped.status, IDC_STATUS_SIZE), std::to_string(w) + "x" + std::to_string(h));
  // Undo: the whole picture and the rectangle where it was.
  const cCropDump& undone = dumps[4];
  EXPECT_EQ(undone.width, 640);
  EXPECT_EQ(undone.height, 480);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(undone.crop[i], drawn.crop[i]) << i;
}

}  // namespace
