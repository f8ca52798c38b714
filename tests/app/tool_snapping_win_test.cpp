// The painting tools snap their points in the built program: with Snap to Grid on (20
// pixel grid, a point moves to the nearest line), a brush line, a shape and a
// gradation drawn from points off the grid leave the same picture as the same strokes
// drawn on the grid lines; with snapping off they do not.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

struct cDump {
  std::string hash;
  std::string lastAction;  // the newest history label
  int zoomPermille = 0, originX = 0, originY = 0;
};

// Each dump's first document hash and the active view's mapping.
std::vector<cDump> ReadDumps(const std::string& bytes) {
  return TestProgram::ReadDumps<cDump>(bytes, [](cDump& d, const std::string& line) {
    const std::size_t hash = line.find(" hash ");
    if (line.rfind("document 0 ", 0) == 0 && hash != std::string::npos) d.hash = line.substr(hash + 6, 8);
    const std::size_t label = line.rfind(" | ");
    if (line.rfind("history 0 ", 0) == 0 && label != std::string::npos) d.lastAction = line.substr(label + 3);
    if (line.rfind("view zoom-permille", 0) == 0)
      std::sscanf(line.c_str(), "view zoom-permille %d origin %d %d", &d.zoomPermille, &d.originX, &d.originY);
  });
}

}  // namespace

TEST(ToolSnapping, BrushLineShapeAndGradationSnapToTheGrid) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program";
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.jpg", 320, 240);
  ASSERT_FALSE(photo.empty());

  // Where the canvas lies in the view.
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, "idle\ndump state\nquit\n", photo, process));
  TestProgram::WaitForEnd(process, 120000);
  const std::vector<cDump> first = ReadDumps(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_EQ(first.size(), 1u);
  ASSERT_GT(first[0].zoomPermille, 0);
  const cDump view = first[0];
  // The view's origin is the canvas point at the client's top left corner.
  auto client = [&](int canvasX, int canvasY) {
    // The middle of the canvas pixel, so the mapping back lands on it at any zoom.
    const int x = ((canvasX - view.originX) * view.zoomPermille + view.zoomPermille / 2) / 1000;
    const int y = ((canvasY - view.originY) * view.zoomPermille + view.zoomPermille / 2) / 1000;
    return std::to_string(x) + " " + std::to_string(y);
  };
  std::ostringstream s;
  // A drag from (43, 47) to (97, 153), off the grid; snapped it runs (40, 40) to (100, 160).
  auto drag = [&](int x0, int y0, int x1, int y1) {
    s << "press " << client(x0, y0) << "\nmove " << client((x0 + x1) / 2, (y0 + y1) / 2) << "\nmove "
      << client(x1, y1) << "\nrelease " << client(x1, y1) << "\npump\ndump state\npost " << ID_EDIT_UNDO << "\npump\n";
  };
  s << "idle\nanswer 7\n";
  const int tools[] = {ID_TOOL_BRUSH_LINE, ID_TOOL_SHAPE, ID_TOOL_GRADATION_FILL};
  for (int tool : tools) {
    s << "post " << tool << "\npump\npost " << ID_GRID_SNAP << "\npump\n";
    drag(43, 47, 97, 153);   // snapped
    drag(40, 40, 100, 160);  // on the grid
    s << "post " << ID_GRID_SNAP << "\npump\n";
    drag(43, 47, 97, 153);  // snapping off
  }
  s << "dump state\nreset\nquit\n";
  ASSERT_TRUE(TestProgram::Start(folder, s.str(), photo, process));
  TestProgram::WaitForEnd(process, 180000);
  const std::vector<cDump> d = ReadDumps(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_EQ(d.size(), 10u);
  const char* names[] = {"brush line", "shape", "gradation fill"};
  // The brush line tool draws a line, not a free-hand stroke.
  EXPECT_EQ(d[0].lastAction, "Line");
  for (int t = 0; t < 3; ++t) {
    const cDump& snapped = d[3 * t];
    const cDump& onGrid = d[3 * t + 1];
    const cDump& free = d[3 * t + 2];
    EXPECT_NE(onGrid.hash, d[9].hash) << names[t] << " painted nothing";
    EXPECT_EQ(snapped.hash, onGrid.hash) << names[t] << " did not snap its points to the grid";
    EXPECT_NE(free.hash, onGrid.hash) << names[t] << " snapped with snapping off";
  }
}
