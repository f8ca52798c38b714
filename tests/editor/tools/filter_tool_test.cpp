// The on-canvas filter tools over a real 100 x 80 document at 1:1 and the real
// filter classes behind a double of the filter list: what a drag writes into
// each filter, the centres' frame, the overlay's shape, the drag pattern,
// dispatch by the list's index, Enter, Escape and the document's changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "editor/doc_fixture.h"
#include "editor/tools/fake_tool_env.h"
#include "editor/tools/filter_tool.h"
#include "filters/blur_filters.h"
#include "filters/path_blur_filters.h"
#include "filters/sketch_filters.h"
#include "filters/transform_filters.h"
#include "raster/picture.h"

namespace EditorTest {
namespace {

// The list panel's part the tools reach, over one real instance per filter.
class cSite : public cFilterToolSite {
 public:
  std::int32_t GetFilterIndex() override { return index; }
  Morlaven::cFilter* GetSharedFilter(std::int32_t i) override {
    if (wrongClass) return &box;
    switch (i) {
      case 2: return &box;
      case 3: return &gaussian;
      case 37: return &zoom;
      case 38: return &motion;
      case 39: return &radial;
      case 48: return &pinch;
      case 49: return &twirl;
      case 51: return &miniature;
      default: return nullptr;
    }
  }
  void RefreshFilterDialog(std::int32_t i) override { log.push_back("dialog " + std::to_string(i)); }
  void RestartPreview() override { log.push_back("restart"); }
  void PictureChanged() override { log.push_back("picture"); }
  bool IsPreviewShown() override { return shown; }
  void HidePreview() override {
    shown = false;
    log.push_back("hide");
  }
  void SetPreviewSource(Morlaven::cMvGraphic* object) override {
    source = object;
    log.push_back("source");
  }
  void ApplyFilter() override { log.push_back("apply"); }
  void DeselectFilter() override {
    index = 68;
    log.push_back("deselect");
  }

  std::int32_t index = 68;
  bool shown = false;
  bool wrongClass = false;
  Morlaven::cMvGraphic* source = nullptr;
  std::vector<std::string> log;
  Morlaven::cBoxBlurFilter box;
  Morlaven::cGaussianBlurFilter gaussian;
  Morlaven::cZoomBlurFilter zoom;
  Morlaven::cMotionBlurFilter motion;
  Morlaven::cRadialBlurFilter radial;
  Morlaven::cPinchFilter pinch;
  Morlaven::cTwirlFilter twirl;
  Morlaven::cMiniatureFilter miniature;
};

class FilterTool : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();  // 100 x 80, nothing selected: the canvas is the frame
    SetToolHost(&keys);
    SetFilterToolSite(&site);
    view.document = &doc;
    view.client = {0, 0, 200, 160};
    tool.SetView(&view);
    tool.Activate();
  }
  void TearDown() override {
    SetFilterToolSite(nullptr);
    SetToolHost(nullptr);
    DocFixture::TearDown();
  }
  // Press at a, move to b, release at b.
  void Drag(cPoint a, cPoint b) {
    cPoint p = a;
    tool.OnLButtonDown(1, p);
    p = b;
    tool.OnMouseMove(1, p);
    p = b;
    tool.OnLButtonUp(0, p);
  }
  void SetRegion(const cRect& r) {
    Painter::cRegionMask& m = doc.GetRegion();
    ASSERT_TRUE(m.CreateFilled(r.right - r.left, r.bottom - r.top, 255));
    m.x = r.left;
    m.y = r.top;
    m.empty = false;
  }

  cSite site;
  cFakeToolView view;
  cFakeToolHost keys;
  cFilterTool tool;
};

// What one drag writes: the Part's caps, angles and centres, with a slow
// reference of each value worked out by hand in the comment.
TEST_F(FilterTool, DragsWriteTheFiltersParameters) {
  struct cCase {
    const char* name;
    std::int32_t index;
    cPoint from, to;
    std::function<std::vector<double>(cSite&)> read;
    std::vector<double> expected;
  };
  const cCase cases[] = {
      {"box 250 pixels caps at 100", 2, {10, 10}, {260, 10}, [](cSite& s) { return std::vector<double>{double(s.box.radius)}; }, {100}},
      {"box 3-4-5", 2, {10, 10}, {40, 50}, [](cSite& s) { return std::vector<double>{double(s.box.radius)}; }, {50}},
      {"box 7.07 truncates", 2, {0, 0}, {5, 5}, [](cSite& s) { return std::vector<double>{double(s.box.radius)}; }, {7}},
      {"gaussian stops at 250.0", 3, {0, 0}, {0, 400}, [](cSite& s) { return std::vector<double>{s.gaussian.radius}; }, {250.0}},
      {"gaussian keeps the fraction", 3, {0, 0}, {1, 1}, [](cSite& s) { return std::vector<double>{s.gaussian.radius}; },
       {double(float(std::sqrt(2.0)))}},
      // Centre (50, 40); straight up and straight down are both 90.
      {"motion up, distance capped", 38, {50, 40}, {50, -600},
       [](cSite& s) { return std::vector<double>{double(s.motion.angle), double(s.motion.radius)}; }, {90, 500}},
      {"motion down", 38, {50, 40}, {50, 70},
       [](cSite& s) { return std::vector<double>{double(s.motion.angle), double(s.motion.radius)}; }, {90, 30}},
      {"motion right", 38, {50, 40}, {80, 40},
       [](cSite& s) { return std::vector<double>{double(s.motion.angle), double(s.motion.radius)}; }, {0, 30}},
      // atan2(1, -30) = 178.09; atan2(-1, -30) = -178.09, whole -178, + 180 = 2.
      {"motion left, a little down", 38, {50, 40}, {20, 41},
       [](cSite& s) { return std::vector<double>{double(s.motion.angle), double(s.motion.radius)}; }, {178, 30}},
      {"motion left, a little up", 38, {50, 40}, {20, 39},
       [](cSite& s) { return std::vector<double>{double(s.motion.angle), double(s.motion.radius)}; }, {2, 30}},
      // y 7: 7 x 100 / 80 = 8.75 -> 8 % -> 6.4 -> 6 px -> 6 x 100 / 80 = 7.5 -> 8 rounded.
      {"zoom centre from the start, amount capped", 37, {33, 7}, {33, 207},
       [](cSite& s) { return std::vector<double>{double(s.zoom.centerX), double(s.zoom.centerY), double(s.zoom.radius)}; },
       {33, 8, 100}},
      // The radial centre truncates: 7.5 -> 7; it follows the current point.
      {"radial centre truncated", 39, {90, 70}, {33, 7},
       [](cSite& s) { return std::vector<double>{double(s.radial.centerX), double(s.radial.centerY)}; }, {33, 7}},
      // 61 x 100 / 80 = 76.25 -> 76.
      {"pinch centre in canvas percent", 48, {0, 0}, {33, 61},
       [](cSite& s) { return std::vector<double>{double(s.pinch.centerX), double(s.pinch.centerY)}; }, {33, 76}},
      {"twirl centre in canvas percent", 49, {0, 0}, {99, 79},
       [](cSite& s) { return std::vector<double>{double(s.twirl.centerX), double(s.twirl.centerY)}; }, {99, 98}},
      // From (50, 40) by (30, 40): length 50, atan2(40, 30) = 53.13 -> 53; the canvas
      // as frame takes the length itself.
      {"miniature", 51, {50, 40}, {80, 80},
       [](cSite& s) {
         return std::vector<double>{double(s.miniature.centerX), double(s.miniature.centerY), double(s.miniature.angle),
                                    double(s.miniature.radius)};
       },
       {50, 50, 53, 50}},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    site = {};
    site.index = c.index;
    Drag(c.from, c.to);
    EXPECT_EQ(c.read(site), c.expected);
    ASSERT_FALSE(site.log.empty());
    EXPECT_EQ(site.log.front(), "dialog " + std::to_string(c.index));
    EXPECT_EQ(site.log.back(), "restart");
  }
}

// The gaussian's kernel follows the dragged radius at once.
TEST_F(FilterTool, GaussianRebuildsItsKernel) {
  site.index = 3;
  Drag({0, 0}, {0, 12});
  EXPECT_EQ(site.gaussian.kernel, Morlaven::cGaussianBlurFilter::Kernel(12.0f));
  EXPECT_EQ(site.gaussian.kernelSize, std::int32_t(site.gaussian.kernel.size()));
}

// The centres' frame: the region's bounds first, then a selected graphic's bounds.
TEST_F(FilterTool, CentresAreMeasuredInTheRegionOrTheGraphic) {
  SetRegion({20, 20, 60, 60});
  site.index = 37;
  // x: 30 % -> 30 px -> (30 - 20) / 40 = 25 %; y: 50 % -> 40 px -> 20 / 40 = 50 %.
  Drag({30, 40}, {30, 45});
  EXPECT_EQ(site.zoom.centerX, 25);
  EXPECT_EQ(site.zoom.centerY, 50);
  EXPECT_EQ(site.zoom.radius, 5);

  // The miniature's width is a percentage of the frame's larger side (40): 20 -> 50.
  site.index = 51;
  Drag({30, 40}, {30, 60});
  EXPECT_EQ(site.miniature.centerX, 25);
  EXPECT_EQ(site.miniature.centerY, 50);
  EXPECT_EQ(site.miniature.angle, 90);
  EXPECT_EQ(site.miniature.radius, 50);

  doc.GetRegion().Release();
  doc.GetRegion().empty = true;
  cMvImage* image = Add(Root(), MakeImage(u"Photo", {50, 0, 100, 40}));
  doc.Select(image, false, false);
  site.index = 37;
  // x: 75 % -> 75 px -> 25 / 50 = 50 %; y: 25 % -> 20 px -> 20 / 40 = 50 %.
  Drag({75, 20}, {75, 21});
  EXPECT_EQ(site.zoom.centerX, 50);
  EXPECT_EQ(site.zoom.centerY, 50);
  // The motion blur turns about the selected object's centre (75, 20).
  site.index = 38;
  Drag({0, 0}, {75, 60});
  EXPECT_EQ(site.motion.angle, 90);
  EXPECT_EQ(site.motion.radius, 40);
}

TEST_F(FilterTool, OverlayShowsLinesCirclesAndLabelWhileDragging) {
  site.index = 38;
  cPoint p{50, 40};
  tool.OnLButtonDown(1, p);
  p = {50, 70};
  tool.OnMouseMove(1, p);
  cFilterOverlayShape shape;
  ASSERT_TRUE(tool.CurrentSubTool()->GetOverlay(shape));
  // Distance 30, angle 90: the line runs 26 up and down from (50, 40).
  ASSERT_EQ(shape.lineCount, 1);
  EXPECT_NEAR(shape.lines[0].x0, 50, 1e-9);
  EXPECT_NEAR(std::min(shape.lines[0].y0, shape.lines[0].y1), 14, 1e-9);
  EXPECT_NEAR(std::max(shape.lines[0].y0, shape.lines[0].y1), 66, 1e-9);
  ASSERT_EQ(shape.circleCount, 2);
  EXPECT_EQ(shape.circles[0].radius, 5);
  EXPECT_EQ(shape.circles[1].radius, 26);
  EXPECT_EQ(shape.label, u"Degree:  90˚\nRadius:  30");
  EXPECT_EQ(shape.labelAt.x, 50);
  EXPECT_EQ(shape.labelAt.y, 70);
  // The repainted area covers the circle and went to the document and the view.
  const cRect area = tool.CurrentSubTool()->GetRepaintedArea();
  EXPECT_LE(area.left, 24);
  EXPECT_LE(area.top, 14);
  EXPECT_GE(area.right, 76);
  EXPECT_GE(area.bottom, 70);
  EXPECT_FALSE(view.sceneInvalid.empty());
  p = {50, 70};
  tool.OnLButtonUp(0, p);
  EXPECT_FALSE(tool.CurrentSubTool()->GetOverlay(shape));

  // The zoom blur: six spokes of half-length amount at 0, 60 and 120 degrees from the drag.
  site.index = 37;
  p = {20, 20};
  tool.OnLButtonDown(1, p);
  p = {30, 20};
  tool.OnMouseMove(1, p);
  ASSERT_TRUE(tool.CurrentSubTool()->GetOverlay(shape));
  ASSERT_EQ(shape.lineCount, 3);
  const double c60 = 10 * 0.5, s60 = 10 * std::sqrt(3.0) / 2;
  EXPECT_NEAR(shape.lines[0].x0, 30, 1e-9);
  EXPECT_NEAR(shape.lines[0].x1, 10, 1e-9);
  EXPECT_NEAR(shape.lines[1].x0, 20 + c60, 1e-9);
  EXPECT_NEAR(shape.lines[1].y0, 20 + s60, 1e-9);
  EXPECT_NEAR(shape.lines[2].x0, 20 - c60, 1e-9);
  EXPECT_NEAR(shape.lines[2].y0, 20 + s60, 1e-9);
  EXPECT_EQ(shape.label, u"Location: 20, 25 \nRadius: 10");
}

// Press, move and release: a move without a press keeps the point only; the
// radial and twirl tools do not update at release.
TEST_F(FilterTool, DragPattern) {
  site.index = 2;
  site.box.radius = 9;
  cPoint p{40, 40};
  tool.OnMouseMove(0, p);
  EXPECT_EQ(site.box.radius, 9);
  EXPECT_TRUE(site.log.empty());
  // A release away from the last move updates the box blur.
  p = {10, 10};
  tool.OnLButtonDown(1, p);
  EXPECT_EQ(site.box.radius, 0);
  p = {10, 30};
  tool.OnLButtonUp(0, p);
  EXPECT_EQ(site.box.radius, 20);
  EXPECT_EQ(site.log, (std::vector<std::string>{"dialog 2", "dialog 2", "restart"}));

  site.log.clear();
  site.index = 39;
  p = {10, 10};
  tool.OnLButtonDown(1, p);
  p = {90, 70};
  tool.OnLButtonUp(0, p);
  EXPECT_EQ(site.radial.centerX, 10);
  EXPECT_EQ(site.radial.centerY, 12);
  EXPECT_EQ(site.log, (std::vector<std::string>{"dialog 39", "restart"}));
  // The point written back is the canvas point (view at 2:1 here).
  view.mapping = {0, 0, 1, 1, 0, 0, 2, 2};
  site.index = 48;
  p = {100, 60};
  tool.OnLButtonDown(1, p);
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, 30);
  EXPECT_EQ(site.pinch.centerX, 50);
  EXPECT_EQ(site.pinch.centerY, 37);
}

// Index 68 and filters without handles leave the mouse alone; a table entry of
// the wrong class changes nothing.
TEST_F(FilterTool, DispatchFollowsTheListsIndex) {
  for (std::int32_t index : {68, 0, 5, 50}) {
    SCOPED_TRACE(index);
    site.index = index;
    cPoint p{10, 10};
    EXPECT_FALSE(tool.OnLButtonDown(1, p));
    EXPECT_FALSE(tool.OnLButtonUp(0, p));
    EXPECT_EQ(tool.CurrentSubTool(), nullptr);
  }
  EXPECT_TRUE(site.log.empty());
  site.index = 2;
  EXPECT_EQ(tool.CurrentSubTool()->GetIndex(), 2);
  site.index = 51;
  EXPECT_EQ(tool.CurrentSubTool()->GetIndex(), 51);

  site.wrongClass = true;
  site.index = 3;
  const float before = site.gaussian.radius;
  Drag({0, 0}, {0, 40});
  EXPECT_EQ(site.gaussian.radius, before);
  EXPECT_EQ(site.box.radius, 1);
  EXPECT_EQ(std::count(site.log.begin(), site.log.end(), std::string("dialog 3")), 0);

  // Without a site the tool does nothing at all.
  SetFilterToolSite(nullptr);
  cPoint p{1, 1};
  EXPECT_FALSE(tool.OnLButtonDown(1, p));
  EXPECT_FALSE(tool.OnKeyDown(0x0D, 1, 0));
}

TEST_F(FilterTool, EnterAppliesAndEscapeHidesThePreview) {
  site.index = 2;
  site.shown = true;
  EXPECT_TRUE(tool.OnKeyDown(0x1B, 1, 0));
  EXPECT_FALSE(site.shown);
  EXPECT_EQ(site.log, (std::vector<std::string>{"hide"}));
  EXPECT_TRUE(tool.OnKeyDown(0x0D, 1, 0));
  EXPECT_EQ(site.log.back(), "apply");
  EXPECT_FALSE(tool.OnKeyDown('A', 1, 0));
  site.index = 68;
  site.log.clear();
  EXPECT_TRUE(tool.OnKeyDown(0x0D, 1, 0));
  EXPECT_TRUE(site.log.empty());
}

TEST_F(FilterTool, DocumentChangesRestartThePreviewOnTheCurrentGraphic) {
  cMvImage* image = Add(Root(), MakeImage(u"Photo", {0, 0, 10, 10}));
  doc.Select(image, false, false);
  site.index = 2;
  // A changed picture (0x400) is told to the page, preview or not: a page measuring the
  // picture (the Level histogram) counts it again, also after an undo under a preview.
  struct cCase {
    std::uint32_t hints;
    bool shown;
    std::int32_t index;
    std::vector<std::string> log;
  } cases[] = {{0x10, true, 2, {"source", "restart"}},
               {0x400, true, 2, {"picture", "source", "restart"}},
               {0x2, true, 2, {}},
               {0x10, false, 2, {}},
               {0x400, false, 2, {"picture"}},
               {0x10, true, 68, {}}};
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.hints);
    SCOPED_TRACE(c.shown);
    site.log.clear();
    site.source = nullptr;
    site.shown = c.shown;
    site.index = c.index;
    tool.OnDocumentChanged(nullptr, c.hints, nullptr);
    const bool restarts = !c.log.empty() && c.log.back() == "restart";
    EXPECT_EQ(site.source, restarts ? image : nullptr);
    EXPECT_EQ(site.log, c.log);
  }
}

TEST_F(FilterTool, DeactivateDeselectsAndClearsTheWorkPicture) {
  Painter::cPicture& work = doc.GetStrokePicture();
  ASSERT_FALSE(work.IsEmpty());
  work.Fill(0xFF123456u);
  site.index = 2;
  cPoint p{5, 5};
  tool.OnLButtonDown(1, p);
  tool.Deactivate();
  EXPECT_EQ(site.index, 68);
  EXPECT_EQ(site.log.back(), "deselect");
  EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(work.PixelAt(7, 7)), 0u);
  site.index = 2;
  EXPECT_FALSE(tool.CurrentSubTool()->IsDragging());
}

// While shown, the edit target draws the work picture in its place; without the
// preview it draws itself.
TEST_F(FilterTool, PreviewDrawsTheResultInPlaceOfTheEditTarget) {
  cMvImage* image = Add(Root(), MakeImage(u"Photo", {0, 0, 10, 10}, 0xFFFF0000u));
  doc.Select(image, false, false);
  Painter::cPicture& work = doc.GetStrokePicture();
  work.Fill(0);
  work.FillRect({0, 0, 10, 10}, 0xFF0000FFu);
  Painter::cPicture out;
  ASSERT_TRUE(out.Create32(100, 80));
  Painter::cCanvas canvas(out);
  canvas.clip = {0, 0, 100, 80};
  site.index = 2;
  site.shown = true;
  tool.DrawObject(canvas, *image);
  EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(out.PixelAt(3, 3)), 0xFF0000FFu);
  site.shown = false;
  tool.DrawObject(canvas, *image);
  EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(out.PixelAt(3, 3)), 0xFFFF0000u);
}

}  // namespace
}  // namespace EditorTest
