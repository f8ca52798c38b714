// The region tool in the built test program: a rectangle dragged on the canvas makes
// a region under one "Rectangular Region Select", a polygon closes on its first point,
// a drag inside the region moves its outline, and Undo takes each back. In the same
// run the transform tool lifts a region, turns it by its rotation handle and, left
// for another tool, records one "Transform" that Undo takes back to the same pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <iterator>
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

struct cRegionDump {
  int tool = 0, undoCount = -1;
  std::string undoLabel, hash;
  int x = 0, y = 0, width = 0, height = 0, empty = -1;
};

std::vector<cRegionDump> ReadDumps(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
  std::vector<cRegionDump> dumps;
  std::string hash;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word, skip;
    words >> word;
    if (word == "document") {  // comes before its dump's tool line
      const std::size_t at = line.find(" hash ");
      if (at != std::string::npos) hash = line.substr(at + 6, 8);
    } else if (word == "current-tool") {
      dumps.emplace_back();
      dumps.back().hash = hash;
      words >> dumps.back().tool;
    } else if (word == "guides" && !dumps.empty()) {
      words >> skip >> skip >> skip >> dumps.back().undoCount;
      std::getline(words, dumps.back().undoLabel);
      if (!dumps.back().undoLabel.empty() && dumps.back().undoLabel[0] == ' ') dumps.back().undoLabel.erase(0, 1);
    } else if (word == "region" && !dumps.empty()) {
      cRegionDump& d = dumps.back();
      words >> d.x >> d.y >> d.width >> d.height >> skip >> d.empty;
    }
  }
  return dumps;
}

TEST(RegionToolProgram, RectanglePolygonAndOutlineMove) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string jpeg = TestProgram::SavePhoto(folder, "photo.jpg");
  ASSERT_FALSE(jpeg.empty());

  std::ostringstream script;
  script << "idle\n";
  script << "post " << ID_TOOL_REGION_RECT << "\npump\n";
  script << "press 150 150\nmove 190 170\nmove 250 230\nrelease 250 230\npump\ndump\n";
  // A drag inside the region moves the outline; a second drag joins the same entry.
  script << "press 200 190\nmove 210 195\nrelease 210 195\npress 210 195\nmove 220 200\nrelease 220 200\npump\ndump\n";
  script << "post " << ID_EDIT_UNDO << "\npump\npost " << ID_EDIT_UNDO << "\npump\ndump\n";
  // A polygon of three points, closed on the first.
  script << "post " << ID_TOOL_REGION_POLYGON << "\npump\n";
  // Well inside the canvas however wide the view is.
  script << "press 200 140\nrelease 200 140\npress 260 140\nrelease 260 140\npress 260 200\nrelease 260 200\n"
            "press 201 141\nrelease 201 141\npump\ndump\n";
  // A fresh rectangle, lifted by the transform tool and turned by its bottom-right
  // rotation handle (a metric right and below the corner), then the tool is left.
  script << "post " << ID_TOOL_REGION_RECT << "\npump\n";
  script << "press 150 150\nmove 250 230\nrelease 250 230\npump\ndump\n";
  script << "post " << ID_TOOL_TRANSFORM << "\npump\ndump\n";
  script << "press 257 237\nmove 240 260\nmove 220 290\nrelease 220 290\npump\n";
  script << "post " << ID_TOOL_REGION_RECT << "\npump\ndump\n";
  script << "post " << ID_EDIT_UNDO << "\npump\ndump\n";
  const std::u16string log = TestProgram::LogOf(folder);
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), jpeg, process));
  std::vector<cRegionDump> dumps;
  dumps = TestProgram::RunUntil(process, log, 8, ReadDumps, 240);
  ASSERT_EQ(dumps.size(), 8u);

  const cRegionDump& rectangle = dumps[0];
  EXPECT_EQ(rectangle.tool, ID_TOOL_REGION_SHAPE);
  EXPECT_EQ(rectangle.undoCount, 1);
  EXPECT_EQ(rectangle.undoLabel, "Rectangular Region Select");
  EXPECT_EQ(rectangle.empty, 0);
  EXPECT_GT(rectangle.width, 0);
  EXPECT_GT(rectangle.height, 0);
  // Twice 10 view pixels right and 5 down, in canvas pixels at the view's zoom: one entry.
  const cRegionDump& moved = dumps[1];
  EXPECT_EQ(moved.undoCount, 2);
  EXPECT_EQ(moved.undoLabel, "Region Move");
  EXPECT_GT(moved.x, rectangle.x);
  EXPECT_GT(moved.y, rectangle.y);
  EXPECT_EQ(moved.width, rectangle.width);
  // Undo twice: the move, then the rectangle.
  EXPECT_EQ(dumps[2].undoCount, 0);
  EXPECT_EQ(dumps[2].empty, 1);
  const cRegionDump& polygon = dumps[3];
  EXPECT_EQ(polygon.tool, ID_TOOL_REGION_POLYGON);
  EXPECT_EQ(polygon.undoLabel, "Polygonal Region Select");
  EXPECT_EQ(polygon.empty, 0);
  EXPECT_GT(polygon.width, 0);

  const cRegionDump& fresh = dumps[4];
  EXPECT_EQ(fresh.undoLabel, "Rectangular Region Select");
  const cRegionDump& lifted = dumps[5];
  EXPECT_EQ(lifted.tool, ID_TOOL_TRANSFORM);
  EXPECT_EQ(lifted.undoCount, fresh.undoCount) << "the lift is held until the tool is left";
  const cRegionDump& turned = dumps[6];
  EXPECT_EQ(turned.tool, ID_TOOL_REGION_SHAPE);
  EXPECT_EQ(turned.undoCount, fresh.undoCount + 1);
  EXPECT_EQ(turned.undoLabel, "Transform");
  EXPECT_NE(turned.hash, fresh.hash);
  EXPECT_GT(turned.height, fresh.height) << "the region follows the turned picture";
  const cRegionDump& undone = dumps[7];
  EXPECT_EQ(undone.undoCount, fresh.undoCount);
  EXPECT_EQ(undone.undoLabel, "Rectangular Region Select");
  EXPECT_EQ(undone.hash, fresh.hash) << "Undo puts every pixel back";
  EXPECT_EQ(undone.x, fresh.x);
  EXPECT_EQ(undone.width, fresh.width);
}

// The windows a region's change reaches, read from the log: the size the region readout
// shows ("w Edit ... "<number>"" lines of "texts"), the classes painted after each click
// ("clicktrace-paints <class> ...") and the view's screen rectangle ("view l t r b").
bool ShowsEditText(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (ScreenCheck::StartsWith(line, "w Edit ") && line.find("\"" + text + "\"") != std::string::npos) return true;
  return false;
}

// Magic wand clicks on a 640 x 480 picture of a 320 x 240 red block on blue: the region
// readout and the status bar's region cell follow each click, the layers' tree is not
// painted again for a change of the region alone, the status strip's bar (whose text, the
// empty status text, stays) is not painted, the MDI client is not asked for the active
// child by every panel of the region's notice, and every window but the view (whose
// outline crawls) is what a full repaint draws from nothing, so no panel was left showing
// the region before the click.
TEST(RegionToolProgram, AWandClickRefreshesWhatTheRegionShowsAndNothingElse) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string png = Windows(folder.File("block.png"));
  {
    Painter::cPicture picture;
    ASSERT_TRUE(picture.Create32(640, 480));
    picture.Fill(0xFF4080C0u);
    ASSERT_TRUE(picture.FillRect(cRect(160, 120, 480, 360), 0xFFC04020u));
    PictureFile::cPictureFileFactory factory;
    ASSERT_TRUE(factory.SavePicture(picture, png.c_str(), PictureFile::cPictureSaveOptions()));
  }
  // The picture fills the width of the 482 x 585 view at fit zoom, centred: its middle
  // is red, 30 pixels from the view's left edge at its middle height is blue.
  const struct {
    const char* name;
    int x, y;
    const char *width, *height, *status;
  } clicks[] = {{"red", 241, 292, "320", "240", "[160,120,320,240]"},
                {"blue", 30, 292, "640", "480", "[0,0,640,480]"},
                {"red-again", 250, 300, "320", "240", "[160,120,320,240]"}};
  std::string script = "idle\npump\npost " + std::to_string(ID_TOOL_REGION_AUTO) + "\npump\nwait 500\nwhere\n";
  for (const auto& c : clicks)
    script += std::string("aim view\nclicktrace ") + std::to_string(c.x) + " " + std::to_string(c.y) +
              " timed\ntexts\ndump state\naim main\nmouse move 300 -60\nwait 500\nshot " + c.name +
              "-shown\nrepaint\nshot " + c.name + "-drawn\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, png);
  ASSERT_FALSE(log.empty()) << "the program did not finish its script";
  ScreenCheck::cArea view{};
  for (const std::string& line : ScreenCheck::LinesStarting(log, "view "))
    std::sscanf(line.c_str(), "view %d %d %d %d", &view.left, &view.top, &view.right, &view.bottom);
  ASSERT_GT(view.right, view.left);

  // Each click's own lines: from its clicktrace to the next.
  std::vector<std::vector<std::string>> parts;
  for (const std::string& line : log) {
    if (ScreenCheck::StartsWith(line, "clicktrace-ms ")) parts.emplace_back();
    if (!parts.empty()) parts.back().push_back(line);
  }
  ASSERT_EQ(parts.size(), std::size(clicks));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto& c = clicks[i];
    EXPECT_TRUE(ShowsEditText(parts[i], c.width) && ShowsEditText(parts[i], c.height))
        << c.name << ": the readout does not show the region's " << c.width << " x " << c.height;
    // The status bar's region cell, with no move of the pointer after the release.
    const std::vector<std::string> status = ScreenCheck::LinesStarting(parts[i], "status mode ");
    ASSERT_EQ(status.size(), 1u) << c.name;
    EXPECT_NE(status[0].find(" " + std::to_string(IDC_STATUS_SELECTION) + "=" + c.status), std::string::npos)
        << c.name << ": " << status[0];
    EXPECT_TRUE(ScreenCheck::LinesStarting(parts[i], "clicktrace-paints MvTreeView ").empty())
        << c.name << ": the layers' tree painted";
    EXPECT_TRUE(ScreenCheck::LinesStarting(parts[i], "clicktrace-paints-window ControlBar N6Window10cStatusBarE").empty())
        << c.name << ": the status bar painted for a status text that did not change";
    // Asked once a dispatched message and once by each of the press's and the release's
    // handling (their page, panel and status refreshes and the region's notice together),
    // about 8 here. The refreshes of one press or release each asking made it 13 or 14;
    // each panel of the notice asking for itself, and a second notice, 21 or more. The
    // first click also marks the document changed: more messages, each asking once.
    const std::vector<std::string> asked = ScreenCheck::LinesStarting(parts[i], "clicktrace-time MDIClient 0x0229 ");
    ASSERT_EQ(asked.size(), 1u) << c.name << ": the click's trace:\n"
                                << [&] {
                                     std::string trace;
                                     for (const std::string& line : parts[i])
                                       if (ScreenCheck::StartsWith(line, "clicktrace")) trace += line + "\n";
                                     return trace;
                                   }();
    double count = 0;
    ASSERT_EQ(std::sscanf(asked[0].c_str(), "clicktrace-time MDIClient 0x0229 count %lf", &count), 1) << asked[0];
    EXPECT_LE(count, i == 0 ? 17 : 10) << c.name << ": " << asked[0];
    EXPECT_FALSE(ScreenCheck::LinesStarting(parts[i], "clicktrace-paints SceneView ").empty()) << c.name;
    const ScreenCheck::cShot shown = ScreenCheck::LoadShot(log, std::string(c.name) + "-shown");
    const ScreenCheck::cShot drawn = ScreenCheck::LoadShot(log, std::string(c.name) + "-drawn");
    ASSERT_TRUE(shown.loaded && drawn.loaded) << c.name;
    ASSERT_EQ(shown.Width(), drawn.Width()) << c.name;
    const ScreenCheck::cArea inView{view.left - shown.left, view.top - shown.top, view.right - shown.left, view.bottom - shown.top};
    EXPECT_EQ(ScreenCheck::CountChanged(shown, drawn, ScreenCheck::Whole(shown), 0) -
                  ScreenCheck::CountChanged(shown, drawn, inView, 0),
              0)
        << c.name;
  }
}

}  // namespace
