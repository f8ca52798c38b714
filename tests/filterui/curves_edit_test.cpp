// Point editing and drawing of the curves control. The control is 268 x 268 with
// margins 6, so the inner area is 256 square and a point (x, y) sits at the
// client pixel (x + 6, 261 - y); its hit box is 6 x 6 from (x + 3, 258 - y).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filterui/dialogs/curves_edit.h"

using CurvesEdit::cModel;
using Morlaven::cCurvesFilter;

namespace {

// Client pixel of a curve point; y is flipped because curve values grow upwards. At(100, 100) is
// (106, 161).
cPoint At(int x, int y) { return {x + 6, 261 - y}; }

std::vector<cPointF> Pts(std::initializer_list<std::pair<float, float>> list) {
  std::vector<cPointF> out;
  for (auto [x, y] : list) out.push_back({x, y});
  return out;
}

// Writes the points as text, so that a mismatch prints both lists readably. Fractions are cut off,
// so points that differ by less than a unit can compare equal.
std::string Str(const std::vector<cPointF>& points) {
  std::string s;
  for (const cPointF& p : points) s += "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
  return s;
}

}  // namespace

TEST(CurvesEditTest, PointerSequencesGiveThePointLists) {
  struct Case {
    const char* what;
    std::vector<cPointF> start;
    // Plays the pointer and key events on a fresh model and returns the codes of the last event;
    // those of earlier events are dropped.
    std::function<std::vector<int>(cModel&)> run;
    std::vector<cPointF> expected;
    // In the rows below 0 goes with an added point, 1 with a removal, 2 with a picked point and 3
    // with a moved one. Delete on the first point answers 1 as well, although the list stays as it
    // was.
    std::vector<int> lastCodes;
  };
  const Case cases[] = {
      {"a click at x 0 beside the default points adds nothing", Pts({{0, 0}, {255, 255}}),
       [](cModel& m) { return m.ButtonDown(At(0, 128)); }, Pts({{0, 0}, {255, 255}}), {}},
      {"a click on empty space adds a point", Pts({{0, 0}, {255, 255}}),
       [](cModel& m) { return m.ButtonDown(At(64, 100)); }, Pts({{0, 0}, {64, 100}, {255, 255}}), {0}},
      {"a click at an existing point's x away from it is refused", Pts({{0, 0}, {100, 100}, {255, 255}}),
       [](cModel& m) { return m.ButtonDown(At(100, 50)); }, Pts({{0, 0}, {100, 100}, {255, 255}}), {}},
      {"a click on a point picks it", Pts({{0, 0}, {100, 100}, {255, 255}}),
       [](cModel& m) { return m.ButtonDown(At(100, 100)); }, Pts({{0, 0}, {100, 100}, {255, 255}}), {2}},
      {"the hit box's top left corner picks the point", Pts({{0, 0}, {100, 100}, {255, 255}}),
       [](cModel& m) { return m.ButtonDown({103, 158}); }, Pts({{0, 0}, {100, 100}, {255, 255}}), {2}},
      {"one pixel left of the hit box adds a point", Pts({{0, 0}, {100, 100}, {255, 255}}),
       [](cModel& m) { return m.ButtonDown({102, 158}); }, Pts({{0, 0}, {96, 103}, {100, 100}, {255, 255}}), {0}},
      {"one pixel above the hit box adds a point", Pts({{0, 0}, {100, 100}, {255, 255}}),
       [](cModel& m) { return m.ButtonDown({103, 157}); }, Pts({{0, 0}, {97, 104}, {100, 100}, {255, 255}}), {0}},
      {"an interior point dragged out is removed", Pts({{0, 0}, {128, 128}, {255, 255}}),
       [](cModel& m) {
         m.ButtonDown(At(128, 128));
         // Column 134 is still x 128, so it is the row alone, 300 in a control 268 high, that
         // takes the point out.
         return m.MouseMove({134, 300});
       },
       Pts({{0, 0}, {255, 255}}), {1}},
      {"the end point dragged out is clamped to the edge", Pts({{0, 0}, {128, 128}, {255, 255}}),
       [](cModel& m) {
         m.ButtonDown(At(255, 255));
         // Row 60 stands for 261 - 60 = 201, and x is held at 255.
         return m.MouseMove({300, 60});  // x beyond the edge, y 255 - 54
       },
       Pts({{0, 0}, {128, 128}, {255, 201}}), {3}},
      {"a drag inside moves the point, sorted", Pts({{0, 0}, {100, 100}, {200, 200}, {255, 255}}),
       [](cModel& m) {
         m.ButtonDown(At(100, 100));
         // The point passes its neighbour at 200, so its place in the list changes during the drag
         // and the model has to keep following it.
         return m.MouseMove(At(220, 90));
       },
       Pts({{0, 0}, {200, 200}, {220, 90}, {255, 255}}), {3, 3}},
      {"a drag onto another point's x is refused", Pts({{0, 0}, {100, 100}, {200, 200}, {255, 255}}),
       [](cModel& m) {
         m.ButtonDown(At(100, 100));
         // Two points with one x would give the spline an interval of zero width, so the point
         // stays at its last valid place.
         return m.MouseMove(At(200, 90));
       },
       Pts({{0, 0}, {100, 100}, {200, 200}, {255, 255}}), {}},
      {"a release 3 units from a neighbour removes the neighbour", Pts({{0, 0}, {100, 100}, {200, 200}, {255, 255}}),
       [](cModel& m) {
         m.ButtonDown(At(100, 100));
         m.MouseMove(At(197, 198));
         // The neighbour is 3 across and 2 up from here. Between interior points the dragged one
         // survives.
         return m.ButtonUp(At(197, 198));
       },
       Pts({{0, 0}, {197, 198}, {255, 255}}), {1}},
      {"a release 3 across but 5 up from a neighbour keeps both", Pts({{0, 0}, {100, 100}, {200, 200}, {255, 255}}),
       [](cModel& m) {
         m.ButtonDown(At(100, 100));
         m.MouseMove(At(197, 195));
         // Here x is 3 away and y 5. Closeness must hold on both axes, as this row and the next
         // show from either side.
         return m.ButtonUp(At(197, 195));
       },
       Pts({{0, 0}, {197, 195}, {200, 200}, {255, 255}}), {}},
      {"a release 5 across but 3 up from a neighbour keeps both", Pts({{0, 0}, {100, 100}, {200, 200}, {255, 255}}),
       [](cModel& m) {
         m.ButtonDown(At(100, 100));
         m.MouseMove(At(195, 197));
         return m.ButtonUp(At(195, 197));
       },
       Pts({{0, 0}, {195, 197}, {200, 200}, {255, 255}}), {}},
      {"a release 3 units from an end point removes the dragged point", Pts({{0, 0}, {100, 100}, {255, 255}}),
       [](cModel& m) {
         m.ButtonDown(At(100, 100));
         m.MouseMove(At(252, 253));
         // The distance is again 3 and 2, but an end point is never the one given up, so the
         // dragged point goes instead.
         return m.ButtonUp(At(252, 253));
       },
       Pts({{0, 0}, {255, 255}}), {1}},
      {"two end points never merge", Pts({{0, 0}, {255, 255}}),
       [](cModel& m) {
         m.ButtonDown(At(0, 0));
         m.MouseMove(At(252, 252));
         // Both points are ends of the curve, which needs two, so they stay although they lie 3
         // apart on both axes.
         return m.ButtonUp(At(252, 252));
       },
       Pts({{252, 252}, {255, 255}}), {}},
      {"Delete on the first point removes nothing", Pts({{0, 0}, {100, 100}, {255, 255}}),
       [](cModel& m) {
         // Hovering is enough to select a point for Delete; no button press is needed.
         m.MouseMove(At(0, 0));
         return m.DeleteSelected();
       },
       Pts({{0, 0}, {100, 100}, {255, 255}}), {1}},
      {"Delete on an interior point removes it", Pts({{0, 0}, {100, 100}, {255, 255}}),
       [](cModel& m) {
         m.MouseMove(At(100, 100));
         return m.DeleteSelected();
       },
       Pts({{0, 0}, {255, 255}}), {1}},
      {"Input typed to another point's x is refused", Pts({{0, 0}, {100, 100}, {255, 255}}),
       [](cModel& m) {
         m.MouseMove(At(100, 100));
         // 255 is the x of the last point, so this is the typed form of a drag onto a neighbour.
         m.SetSelectedX(255);
         return std::vector<int>{};
       },
       Pts({{0, 0}, {100, 100}, {255, 255}}), {}},
      {"Input and Output move the point last under the pointer", Pts({{0, 0}, {100, 100}, {255, 255}}),
       [](cModel& m) {
         m.MouseMove(At(100, 100));
         m.MouseMove({500, 500});  // leaving keeps the point
         m.SetSelectedX(20);
         m.SetSelectedY(30);
         return std::vector<int>{};
       },
       Pts({{0, 0}, {20, 30}, {255, 255}}), {}},
  };
  for (const Case& c : cases) {
    cCurvesFilter filter;
    // The model's channel is left at its default, and the edits are expected in channel 3, the
    // master curve.
    filter.channels[3].curve.Points = c.start;
    // Without a filled table the check for an emptied one at the end of the loop would prove
    // nothing.
    filter.channels[3].curve.Evaluate(10.0f);  // fills the cached table
    cModel m;
    m.filter = &filter;
    // 268 less two margins of 6 leaves 256, one pixel for each curve value from 0 to 255.
    m.SetGeometry(268, 268, 6, 6);
    const std::vector<int> codes = c.run(m);
    EXPECT_EQ(Str(filter.channels[3].curve.Points), Str(c.expected)) << c.what;
    EXPECT_EQ(codes, c.lastCodes) << c.what;
    // A refused edit may keep the table, since the points it was worked out from are unchanged. A
    // changed list must drop it, or the curve would be evaluated with the old slopes.
    if (Str(c.start) != Str(c.expected)) {
      EXPECT_TRUE(filter.channels[3].curve.SecondDerivatives.empty()) << c.what << ": the spline's table is stale";
    }
  }
}

TEST(CurvesEditTest, AControlWithoutAnInnerAreaIgnoresThePointer) {
  // 12 - 2 * 6 = 0 leaves no width or no height, and 8 - 12 = -4 makes both negative, so there is
  // no scale to turn a pixel into a curve value.
  for (auto [w, h] : {std::pair{12, 268}, std::pair{268, 12}, std::pair{8, 8}}) {
    cCurvesFilter filter;
    cModel m;
    m.filter = &filter;
    m.SetGeometry(w, h, 6, 6);
    m.ButtonDown({5, 5});
    m.MouseMove({7, 7});
    m.ButtonUp({7, 7});
    EXPECT_EQ(Str(filter.channels[3].curve.Points), "(0,0)(255,255)") << w << " x " << h;
  }
}

TEST(CurvesEditTest, TheBackBufferShowsGridCurvesAndPoints) {
  const CurvesEdit::cColours colours{0xFFFFFFFF, 0xFFC0C0C0, 0xFF808080};
  cCurvesFilter filter;
  // At column 50 this line stands at 205, which is 255 - 205 = 50 rows below the top; the master
  // curve keeps its rising diagonal.
  filter.channels[0].curve.Points = Pts({{0, 255}, {255, 0}});  // red falls
  cModel m;
  m.filter = &filter;
  m.SetGeometry(268, 268, 6, 6);
  Painter::cPicture buffer;
  ASSERT_TRUE(buffer.Create32(268, 268));
  CurvesEdit::Draw(buffer, m, colours, 8);
  // The master curve (current, u 50) at column 100: row offset (255 - 100) = 155.
  EXPECT_EQ(buffer.GetPixel(106, 161), 0xFF323232u);
  // The red curve (not current, u 180) at column 50: offset 50.
  EXPECT_EQ(buffer.GetPixel(56, 56), 0xFFFFB4B4u);
  // The grid line at x = 6 + 256 / 4 is dashed two on, two off from the top.
  EXPECT_EQ(buffer.GetPixel(70, 10), colours.grid);
  EXPECT_EQ(buffer.GetPixel(70, 11), colours.grid);
  EXPECT_EQ(buffer.GetPixel(70, 12), colours.background);
  EXPECT_EQ(buffer.GetPixel(70, 13), colours.background);
  // The frame, and the first point's square centred on (7, 262).
  EXPECT_EQ(buffer.GetPixel(100, 6), colours.frame);
  EXPECT_EQ(buffer.GetPixel(7, 262), CurvesEdit::kPointColour);
  // The square reaches 4 pixels left of and above its centre, 7 - 4 = 3 and 262 - 4 = 258, so
  // column 2 is already background.
  EXPECT_EQ(buffer.GetPixel(3, 258), CurvesEdit::kPointColour);
  EXPECT_EQ(buffer.GetPixel(2, 258), colours.background);

  // Red current, show all off: only the red curve (u 50 now), the master gone.
  m.channel = 0;
  // The same two pixels are read again: the red one must darken from 180 to 50 in green and blue,
  // and the master's must fall back to background.
  m.showAll = false;
  CurvesEdit::Draw(buffer, m, colours, 8);
  EXPECT_EQ(buffer.GetPixel(56, 56), 0xFFFF3232u);
  EXPECT_EQ(buffer.GetPixel(106, 161), colours.background);

  // Without a filter only the background.
  m.filter = nullptr;
  // The buffer still holds the last drawing, so this also shows that Draw clears it first. Steps
  // of 7 meet the dashed grid line at x = 70.
  CurvesEdit::Draw(buffer, m, colours, 8);
  for (int y = 0; y < 268; y += 7)
    for (int x = 0; x < 268; x += 7) ASSERT_EQ(buffer.GetPixel(x, y), colours.background) << x << "," << y;
}

TEST(CurvesEditTest, ActiveAndHoveredPointsHaveTheirColours) {
  const CurvesEdit::cColours colours;
  cCurvesFilter filter;
  filter.channels[3].curve.Points = Pts({{0, 0}, {128, 128}, {255, 255}});
  cModel m;
  m.filter = &filter;
  m.SetGeometry(268, 268, 6, 6);
  Painter::cPicture buffer;
  ASSERT_TRUE(buffer.Create32(268, 268));
  m.ButtonDown(At(128, 128));  // active
  CurvesEdit::Draw(buffer, m, colours, 8);
  // The square's centre is one pixel right of and below the client pixel that At gives; 127 is 255
  // - 128.
  EXPECT_EQ(buffer.GetPixel(6 + 1 + 128, 6 + 1 + 127), CurvesEdit::kActiveColour);
  // The ends are over 100 units away, so the release merges nothing and the point is still there
  // to hover.
  m.ButtonUp(At(128, 128));
  m.MouseMove(At(128, 128));  // hovered: green wins
  CurvesEdit::Draw(buffer, m, colours, 8);
  EXPECT_EQ(buffer.GetPixel(6 + 1 + 128, 6 + 1 + 127), CurvesEdit::kSelectedColour);
}
