// The preview's sample (backgrounds, brush strokes with copies, spray, fills, the
// generator left alone), its drag arithmetic, and the brush pages' decisions: stores
// by tool, dynamics ranges, the advanced list's items, tip moves and deletes and the
// two readouts. References are written from the behaviour's own description.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "document/image_brush.h"
#include "document/shape.h"
#include "editor/tools/paint_tools.h"
#include "filters/core/random.h"
#include "panels/brush/brush_pages_model.h"
#include "panels/brush/stroke_preview.h"
#include "raster/canvas.h"
#include "raster/dab_stepping.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

using namespace BrushPreview;
using namespace BrushPages;

// All four colours are opaque and differ from each other and from the white, gray and black
// backgrounds, so one probed pixel tells which layer painted it last.
constexpr std::uint32_t kWindow = 0xFFF0F0F0u, kFrame = 0xFF101010u, kChecker1 = 0xFFEEEEEEu,
                        kChecker2 = 0xFF999999u;

// Only the tool, the colours and the font height are set. The pointers to brushes, spray and shape
// keep their defaults, so a test has to attach the object its tool draws with. The font height of
// 10 gives the menu button (2, 2)-(12, 12) that the hand-written references repeat.
cPreviewSources Sources(std::int32_t tool) {
  cPreviewSources s;
  s.tool = tool;
  s.windowColor = kWindow;
  s.frameColor = kFrame;
  s.checker1 = kChecker1;
  s.checker2 = kChecker2;
  s.fontHeight = 10;
  return s;
}

// EXPECT_TRUE is used because the ASSERT macros return without a value and so cannot stand in a
// function that returns a picture. The default size puts the centre at (60, 20), the point many
// tests probe.
Painter::cPicture Picture(std::int32_t w = 120, std::int32_t h = 40) {
  Painter::cPicture p;
  EXPECT_TRUE(p.Create32(w, h));
  return p;
}

// Sizes are compared first: the loops run over the extent of a, so a smaller b would otherwise be
// read outside its pixels.
bool SamePixels(const Painter::cPicture& a, const Painter::cPicture& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (std::int32_t y = 0; y < a.height; ++y)
    for (std::int32_t x = 0; x < a.width; ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
  return true;
}

// The background, menu button and frame as the sample's own steps 1, 4 and 5 say.
void ReferenceFrame(Painter::cPicture& p, std::uint32_t background, std::int32_t f = 10) {
  // The order matters: the fill covers everything, so the button and then the frame have to be
  // painted after it.
  p.Fill(background);
  p.FillRect({2, 2, f + 2, f + 2}, kWindow);
  cRect all{0, 0, p.width, p.height};
  p.DrawRect(all, kFrame, false);
}

// ---------------- backgrounds and the frame ----------------

TEST(StrokePreview, EachBackgroundModeUnderTheMenuButtonAndFrame) {
  struct Case {
    std::int32_t mode;
    std::uint32_t at20, at24;  // pixels (20, 20) and (24, 20)
  } cases[] = {{kWhite, 0xFFFFFFFFu, 0xFFFFFFFFu},
               {kGray, 0xFF808080u, 0xFF808080u},
               {kBlack, 0xFF000000u, 0xFF000000u},
               {kBackgroundColor, 0xFF336699u, 0xFF336699u},
               // 4 x 4 cells: (20 / 4) xor (20 / 4) even -> first colour, (24 / 4 = 6) xor 5 odd -> second
               {kGrid, kChecker1, kChecker2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Painter::cPicture p = Picture();
    // Tool -1 has no sample of its own, so what is probed is the background with the button and
    // frame on top.
    cPreviewSources s = Sources(-1);
    s.backgroundColor = 0xFF336699u;
    RenderStrokePreview(p, c.mode, s);
    EXPECT_EQ(p.GetPixel(20, 20), c.at20);
    EXPECT_EQ(p.GetPixel(24, 20), c.at24);
    EXPECT_EQ(p.GetPixel(0, 0), kFrame);
    EXPECT_EQ(p.GetPixel(119, 39), kFrame);
    EXPECT_EQ(p.GetPixel(5, 5), kWindow);  // inside the menu button (2, 2)-(12, 12)
    // The button's right and bottom edges are exclusive: with a font height of 10 it covers 2 to
    // 11, so (12, 12) already shows the background. A button one pixel too large fails here.
    EXPECT_NE(p.GetPixel(12, 12), kWindow);
  }
}

TEST(StrokePreview, BackgroundCommandsAreTheMenuOrder) {
  EXPECT_EQ(BackgroundOfCommand(ID_PREVIEW_BACKGROUND_COLOR_WHITE), 0);
  EXPECT_EQ(BackgroundOfCommand(ID_PREVIEW_BACKGROUND_COLOR_GRID), 4);
  // A command that is not a background choice maps to -1, which stays apart from the valid modes 0
  // to 4.
  EXPECT_EQ(BackgroundOfCommand(ID_TOOL_BRUSH), -1);
}

TEST(StrokePreview, ToolsWithoutTheirObjectShowOnlyTheBackground) {
  Painter::cPicture reference = Picture();
  ReferenceFrame(reference, 0xFFFFFFFFu);
  // Select, style, transform and filter list without a document; a tool with no sample.
  for (std::int32_t tool : {ID_TOOL_SELECT, ID_TOOL_STYLE, ID_TOOL_TRANSFORM, ID_FILTER_LIST, ID_TOOL_ZOOM,
                            ID_TOOL_BRUSH, ID_TOOL_SPRAY, ID_TOOL_TEXT}) {
    SCOPED_TRACE(tool);
    Painter::cPicture p = Picture();
    // Sources attaches no brush, spray or shape, so even the brush and spray tools have nothing to
    // draw with here and must still finish with the plain background, button and frame.
    RenderStrokePreview(p, kWhite, Sources(tool));
    EXPECT_TRUE(SamePixels(p, reference));
  }
}

// The hints are the ones the document's commands send: a filter applied at once
// (0x410), an Image rotation (0x400), undo of a replaced layer (0x430), a flipped
// floating picture (0x80), the filter list's live preview (0x02), a region drag (0x40).
TEST(StrokePreview, DocumentChangesStaleTheSampleOfTheToolsThatDrawTheDocument) {
  // Hints are bit masks and one matching bit is enough: 0x410 is 0x400 | 0x10, and each of those
  // bits alone stales the select tool's sample. Bit 0x80 counts for the transform tool but not for
  // select, and 0x20 counts even when the tool is -1.
  struct Case {
    std::int32_t tool;
    std::uint32_t hints;
    bool stale;
  } cases[] = {
      {ID_TOOL_SELECT, 0x410, true},      {ID_TOOL_STYLE, 0x410, true},       {ID_FILTER_LIST, 0x410, true},
      {ID_TOOL_SELECT, 0x400, true},      {ID_TOOL_SELECT, 0x04, true},       {ID_TOOL_SELECT, 0x10, true},
      {ID_TOOL_SELECT, 0x430, true},      {ID_TOOL_SELECT, 0xFFFFFFFFu, true}, {ID_TOOL_TRANSFORM, 0x80, true},
      {ID_TOOL_TRANSFORM, 0x400, true},   {ID_TOOL_SELECT, 0x80, false},      {ID_TOOL_SELECT, 0x02, false},
      {ID_FILTER_LIST, 0x02, false},      {ID_TOOL_SELECT, 0x40, false},      {ID_TOOL_SELECT, 0x1000, false},
      {ID_TOOL_SELECT, 0x08, false},      {ID_TOOL_SELECT, 0x800, false},     {ID_TOOL_BRUSH, 0x410, false},
      {ID_TOOL_BRUSH, 0x404, false},      {ID_TOOL_TEXT, 0x410, false}, {ID_TOOL_ERASER, 0x80, false},
      // A selection change reaches every tool's sample.
      {ID_TOOL_BRUSH, 0x20, true},        {ID_TOOL_REGION, 0x20, true},       {ID_TOOL_MEASURE, 0x20, true},
      {-1, 0x20, true},                   {-1, 0x414, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DocumentChangeStalesSample(c.tool, c.hints), c.stale) << c.tool << " " << std::hex << c.hints;
}

TEST(StrokePreview, PictureWithoutPixelsIsLeftAlone) {
  Painter::cPicture empty;
  // A default picture has no pixels. The render has to return without drawing and without creating
  // any, although the caller asked for a brush sample.
  RenderStrokePreview(empty, kWhite, Sources(ID_TOOL_BRUSH));
  EXPECT_TRUE(empty.IsEmpty());
}

// ---------------- brush strokes ----------------

TEST(StrokePreview, SpacingIsSizeTimesScaleTimesDistanceOverHundredAtLeastOne) {
  // The product is truncated and then raised to at least 1: 10 x 25 / 100 = 2.5 gives 2, the same
  // at scale 2 gives 5, and 3 x 25 / 100 = 0.75 would give 0. A spacing of 0 would mean steps that
  // never advance along the line.
  struct Case {
    std::int32_t size, distance;
    float scale;
    std::int32_t spacing;
  } cases[] = {{10, 25, 1.0f, 2}, {3, 25, 1.0f, 1}, {1000, 25, 1.0f, 250}, {10, 25, 2.0f, 5},
               {100, 1000, 1.0f, 1000}, {1, 1, 1.0f, 1}, {8, 0, 1.0f, 1}};
  for (const Case& c : cases) {
    Morlaven::cImageBrush b;
    b.Diameter = c.size;
    b.Distance = c.distance;
    b.sizeFactor = c.scale;
    EXPECT_EQ(PreviewSpacing(b), c.spacing) << c.size << " " << c.distance;
  }
}

// The brush sample from the description: a copy, seeded with 0, one dab at
// (2w/15, h/2), then dabs along to (trunc(w x 13.4 / 15), h/2) at the spacing.
Painter::cPicture ReferenceBrushSample(const Morlaven::cImageBrush& brush, std::int32_t w, std::int32_t h,
                                       std::int32_t spacing) {
  Painter::cPicture p = Picture(w, h);
  p.FillChecker({0, 0, w, h}, 4, 4, kChecker1, kChecker2);
  // Stamping changes a brush's running state, such as its dab index and last dab point, so the
  // strokes run on a copy and the caller's brush stays const.
  Morlaven::cImageBrush copy(brush);
  // The seed is set right before the first dab. Any random number drawn between here and the
  // stroke would shift all the scattering that follows and the reference would no longer match.
  Morlaven::SeedRandom(0);
  Painter::cCanvas canvas(p);
  // The start uses integer division, the end a float product that is truncated. For a width of 150
  // the start is 2 x 150 / 15 = 20, and both points lie at half the height.
  const cPoint from{2 * w / 15, h / 2}, to{std::int32_t(float(w) * 13.4f / 15.0f), h / 2};
  // The first dab is stamped on its own before the stepping begins, because it also draws from the
  // generator and sets the copy's state for the dabs after it.
  copy.StampSegment(&canvas, {float(from.x), float(from.y)});
  std::int32_t counter = 0;
  Painter::StepAlongLine(&canvas, from, to, copy, spacing, &counter, 1);
  // Button and frame come last so that they cover dabs reaching into the corner or the edge.
  p.FillRect({2, 2, 12, 12}, kWindow);
  cRect all{0, 0, w, h};
  p.DrawRect(all, kFrame, false);
  return p;
}

TEST(StrokePreview, BrushSampleIsASeededStrokeWithACopyAndLeavesTheGeneratorAlone) {
  Morlaven::cImageBrush brush;
  brush.Diameter = 12;
  brush.Distance = 40;
  brush.Color = 0xFF2050A0u;
  brush.ScatteringEnable = 1;  // random dynamics: the seed decides the sample
  brush.ScatteringMethod = 0;
  brush.Scatter = 80;
  brush.Count = 2;
  // The tips are built after the diameter is set, and the test stops here if that fails, since the
  // comparisons below would mean nothing without them.
  ASSERT_TRUE(brush.RebuildTips());
  const Morlaven::cImageBrush before(brush);
  cPreviewSources s = Sources(ID_TOOL_BRUSH);
  s.brush = &brush;
  // An arbitrary state that differs from the sample's own seed of 0. If the render seeded the
  // generator without putting the old state back, the check after it would see another value.
  Morlaven::SetRandomState(12345u);
  Painter::cPicture p = Picture(150, 60);
  RenderStrokePreview(p, kGrid, s);
  // This has to be checked before the reference is made, because ReferenceBrushSample seeds the
  // generator itself and does not restore it.
  EXPECT_EQ(Morlaven::GetRandomState(), 12345u);
  // The spacing is written out as integer arithmetic: 12 x 40 / 100 = 4.8, truncated to 4. It does
  // not call PreviewSpacing, so the reference stays independent of it.
  const Painter::cPicture reference = ReferenceBrushSample(brush, 150, 60, 12 * 40 / 100);
  EXPECT_TRUE(SamePixels(p, reference));
  // A second render draws the same sample; the tool's brush is untouched.
  Painter::cPicture again = Picture(150, 60);
  // By now the reference has left the generator in another state. An equal picture shows that the
  // sample depends on the fixed seed and not on what was drawn before.
  RenderStrokePreview(again, kGrid, s);
  EXPECT_TRUE(SamePixels(p, again));
  // The diameter is a setting, while the dab index and last dab point are running state that a
  // stroke changes. The latter two would differ if the render had stamped with the tool's own
  // brush.
  EXPECT_EQ(brush.Diameter, before.Diameter);
  EXPECT_EQ(brush.dabIndex, before.dabIndex);
  EXPECT_EQ(brush.lastDabPoint.x, before.lastDabPoint.x);
}

TEST(StrokePreview, ErasingBrushToolDrawsTheErasersSample) {
  Morlaven::cImageBrush brush, eraser;
  // Brush and eraser get different colours, so a render that picked the wrong one cannot pass as
  // equal.
  brush.Color = 0xFFFF0000u;
  eraser.Color = 0xFF00FF00u;
  eraser.Diameter = 9;
  cPreviewSources s = Sources(ID_TOOL_ERASER);
  s.brush = &brush;
  s.eraser = &eraser;
  Painter::cPicture asEraser = Picture(), asErasingBrush = Picture();
  RenderStrokePreview(asEraser, kWhite, s);
  // The same sources are reused, and only the tool and the erasing flag change. Both ways of
  // erasing have to end at the same eraser brush.
  s.tool = ID_TOOL_BRUSH;
  s.brushErasing = true;
  RenderStrokePreview(asErasingBrush, kWhite, s);
  EXPECT_TRUE(SamePixels(asEraser, asErasingBrush));
  EXPECT_EQ(asEraser.GetPixel(60, 20), 0xFF00FF00u);  // mid-stroke in the eraser's colour
}

TEST(StrokePreview, CloneSampleIsOpaqueWhiteWhateverItsColour) {
  Morlaven::cImageBrush clone;
  clone.Diameter = 10;
  clone.SoftEdge = 0;
  cPreviewSources s = Sources(ID_TOOL_CLONE_BRUSH);
  s.clone = &clone;
  Painter::cPicture red = Picture(), blue = Picture();
  // The two colours differ in hue and in alpha (0x40 against 0xFF). Equal pictures therefore show
  // that neither reaches the sample.
  clone.Color = 0x40FF0000u;
  RenderStrokePreview(red, kBlack, s);
  clone.Color = 0xFF0000FFu;
  RenderStrokePreview(blue, kBlack, s);
  EXPECT_TRUE(SamePixels(red, blue));
  EXPECT_EQ(red.GetPixel(60, 20), 0xFFFFFFFFu);
  // The stroke is about ten pixels thick around y = 20, so y = 5 lies well outside it and has to
  // keep the black background.
  EXPECT_EQ(red.GetPixel(60, 5), 0xFF000000u);
  // The white belongs to the sample alone. The tool's own colour has to survive the render,
  // because the next real stroke uses it.
  EXPECT_EQ(clone.Color, 0xFF0000FFu);
}

TEST(StrokePreview, RestoreTipIsBlendedCentredWithTheColoursAlpha) {
  Morlaven::cImageBrush restore;
  // The tip picture is filled by hand with a size of 4 x 2, so the expected pixels follow from the
  // blend alone and not from how a brush builds its tips.
  ASSERT_TRUE(restore.tip.Create32(4, 2));
  restore.tip.Fill(0xFFFF0000u);
  restore.Color = 0x80FFFFFFu;
  cPreviewSources s = Sources(ID_TOOL_RESTORE);
  s.restore = &restore;
  Painter::cPicture p = Picture(120, 40);
  RenderStrokePreview(p, kBlack, s);
  // Placed at (60 - 2, 20 - 1), four by two, half opaque red over black.
  Painter::cPicture reference = Picture(120, 40);
  reference.Fill(0xFF000000u);
  reference.BlendRectWithOpacity({58, 19}, restore.tip, {0, 0, 4, 2}, 0x80);
  // The probed window, x 56 to 63 and y 17 to 22, is larger than the tip on all sides, so a tip
  // that is shifted or scaled fails as well as one blended with the wrong opacity.
  for (std::int32_t x = 56; x < 64; ++x)
    for (std::int32_t y = 17; y < 23; ++y) EXPECT_EQ(p.GetPixel(x, y), reference.GetPixel(x, y)) << x << "," << y;
  // Guards against a reference that is black too: without it, a blend that draws nothing in both
  // pictures would pass.
  EXPECT_NE(p.GetPixel(58, 19), 0xFF000000u);
}

TEST(StrokePreview, SprayStampsAsManyDabsAsItsSizeAtTheCentre) {
  // Size 0 is the edge case: no dab is drawn and only the background, button and frame remain.
  for (std::int32_t size : {0, 1, 5, 12}) {
    SCOPED_TRACE(size);
    Morlaven::cSprayDab spray{0xFF0000FFu, size, 20, 0};
    cPreviewSources s = Sources(ID_TOOL_SPRAY);
    s.spray = &spray;
    // The brush sample is seeded with 0, but the spray sample draws from the generator's current
    // state. The reference therefore starts again from the same 777, and the render still has to
    // restore that state afterwards.
    Morlaven::SetRandomState(777u);
    Painter::cPicture p = Picture();
    RenderStrokePreview(p, kWhite, s);
    EXPECT_EQ(Morlaven::GetRandomState(), 777u);
    Painter::cPicture reference = Picture();
    reference.Fill(0xFFFFFFFFu);
    Morlaven::SetRandomState(777u);
    // The dabs all go to the centre and differ only by the random numbers they draw, so the count
    // and order of draws must match the render exactly.
    for (std::int32_t i = 0; i < size; ++i) Morlaven::DrawSprayDab(reference, {60, 20}, spray);
    reference.FillRect({2, 2, 12, 12}, kWindow);
    cRect all{0, 0, 120, 40};
    reference.DrawRect(all, kFrame, false);
    EXPECT_TRUE(SamePixels(p, reference));
  }
}

// ---------------- lines, shapes and fills ----------------

TEST(StrokePreview, LineWidthAboveTwentyIsDrawnAsTwentyStraightOrCurved) {
  Morlaven::cMvStockShape shape;
  shape.stroke.color = 0xFF000000u;
  for (std::int32_t mode : {2, 3}) {
    SCOPED_TRACE(mode);
    cPreviewSources s = Sources(ID_TOOL_LINE);
    // The sources hold a pointer to the shape, so each later change of the stroke width is seen by
    // the next render without setting up the sources again.
    s.shape = &shape;
    s.lineMode = mode;
    Painter::cPicture wide = Picture(140, 70), twenty = Picture(140, 70), thin = Picture(140, 70);
    shape.stroke.width = 40.0f;
    RenderStrokePreview(wide, kWhite, s);
    shape.stroke.width = 20.0f;
    RenderStrokePreview(twenty, kWhite, s);
    shape.stroke.width = 4.0f;
    RenderStrokePreview(thin, kWhite, s);
    EXPECT_TRUE(SamePixels(wide, twenty));
    // The thin line is the control. Without it, a render that ignored the width altogether would
    // also make the 40 and 20 pictures equal.
    EXPECT_FALSE(SamePixels(twenty, thin));
  }
}

TEST(StrokePreview, ShapeAndPathSamplesDrawTheStockShape) {
  Morlaven::cMvStockShape shape;
  shape.fill.color = 0xFF00A000u;
  // The baseline is rendered with no tool, so a difference from it can only come from the shape or
  // path drawn on top.
  Painter::cPicture background = Picture();
  RenderStrokePreview(background, kWhite, Sources(-1));
  for (std::int32_t tool : {ID_TOOL_SHAPE, ID_TOOL_PATH}) {
    cPreviewSources s = Sources(tool);
    s.shape = &shape;
    Painter::cPicture p = Picture();
    RenderStrokePreview(p, kWhite, s);
    EXPECT_FALSE(SamePixels(p, background)) << tool;
  }
  // The shape tool's square is 4/5 of the height, centred: (60 - 16, 20 - 16), 32 wide,
  // wherever the tool last drew its template on the canvas.
  for (const cPoint at : {cPoint{0, 0}, cPoint{77, 54}}) {
    SCOPED_TRACE(at.x);
    // Moves the shared shape as drawing on the canvas would. The sample has to place it by the
    // preview's own size, so both positions must give the same four probes.
    shape.SetPosition(at.x, at.y);
    cPreviewSources s = Sources(ID_TOOL_SHAPE);
    s.shape = &shape;
    Painter::cPicture p = Picture();
    RenderStrokePreview(p, kWhite, s);
    EXPECT_EQ(p.GetPixel(60, 20), 0xFF00A000u);
    // The square spans about x 44 to 76 and y 4 to 36. (45, 5) is just inside its top left corner,
    // while (40, 20) and (60, 2) lie just outside its left and top edges.
    EXPECT_EQ(p.GetPixel(45, 5), 0xFF00A000u);
    EXPECT_EQ(p.GetPixel(40, 20), 0xFFFFFFFFu);
    EXPECT_EQ(p.GetPixel(60, 2), 0xFFFFFFFFu);
  }
}

TEST(StrokePreview, RectangleCircleAndFloodFillUseTheBrushColour) {
  Morlaven::cImageBrush brush;
  brush.Color = 0xFFC08040u;
  struct Case {
    std::int32_t tool;
    bool filled;
    std::uint32_t centre, corner;  // (60, 20) and (1, 1), inside the frame
  } cases[] = {{ID_TOOL_FLOOD_FILL, false, 0xFFC08040u, 0xFFC08040u},
               {ID_TOOL_RECT, true, 0xFFC08040u, 0xFFC08040u},
               {ID_TOOL_RECT, false, 0xFFFFFFFFu, 0xFFFFFFFFu},
               {ID_TOOL_CIRCLE, true, 0xFFC08040u, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    cPreviewSources s = Sources(c.tool);
    s.brush = &brush;
    s.filled = c.filled;
    Painter::cPicture p = Picture();
    RenderStrokePreview(p, kWhite, s);
    EXPECT_EQ(p.GetPixel(60, 20), c.centre);
    EXPECT_EQ(p.GetPixel(1, 1), c.corner);
  }
}

// ---------------- the view's drag ----------------

TEST(BrushViewDrag, PressGivesTwiceTheDistanceMovesTheDistanceOnTheirSide) {
  // The value is measured vertically from the centre line at (0 + 90) / 2 = 45. The press at y =
  // 20 is 25 away and counts double, giving 50. The move to y = 10 is 35 away and counts once.
  cViewDrag d;
  BeginViewDrag(d, {30, 20}, 0, 0, 90);  // centre line 45
  EXPECT_EQ(d.value, 50);
  EXPECT_TRUE(MoveViewDrag(d, {30, 10}, 0, 90));
  EXPECT_EQ(d.value, 35);
  EXPECT_TRUE(d.moved);
  // The side is fixed by the press. At y = 60 the pointer is 15 past the line on the other side,
  // so the value drops to its minimum of 1 and does not grow again.
  MoveViewDrag(d, {30, 60}, 0, 90);  // across the centre line
  EXPECT_EQ(d.value, 1);
  cViewDrag below;
  // The mirrored case: the press at y = 70 is 25 below the line and gives 50, and moving further
  // down to y = 80 gives 35.
  BeginViewDrag(below, {5, 70}, 1, 0, 90);
  EXPECT_EQ(below.value, 50);
  EXPECT_EQ(below.mode, 1);
  MoveViewDrag(below, {5, 80}, 0, 90);
  EXPECT_EQ(below.value, 35);
  cViewDrag idle;
  // A drag that was never begun must refuse moves, so a pointer passing over the view changes
  // nothing.
  EXPECT_FALSE(MoveViewDrag(idle, {1, 1}, 0, 90));
}

TEST(BrushViewDrag, MenuButtonIsTheCornerSquare) {
  // With a font height of 13 the button runs from 2 up to but not including 15, the same square
  // the sample paints: 14 is the last hit and 15 the first miss.
  EXPECT_TRUE(HitsMenuButton({2, 2}, 13));
  EXPECT_TRUE(HitsMenuButton({14, 14}, 13));
  EXPECT_FALSE(HitsMenuButton({1, 5}, 13));
  EXPECT_FALSE(HitsMenuButton({15, 5}, 13));
}

TEST(BrushViewDrag, SizeAndSoftnessFromTheDragValue) {
  EXPECT_EQ(DragSize(1500), 1000);
  EXPECT_EQ(DragSize(0), 1);
  EXPECT_EQ(DragSize(77), 77);
  // Softness is 100 minus the drag value as a percentage of the second argument: 30 of 100 leaves
  // 70. A value beyond it, such as 150 of 100 or 33 of 7, would go negative and is held at 0, and
  // 1 of 1000 is too small to lower the 100.
  EXPECT_EQ(DragSoftness(30, 100), 70);
  EXPECT_EQ(DragSoftness(150, 100), 0);
  EXPECT_EQ(DragSoftness(100, 100), 0);
  EXPECT_EQ(DragSoftness(1, 1000), 100);
  EXPECT_EQ(DragSoftness(33, 7), 0);
  EXPECT_TRUE(DragAppliesToTool(ID_TOOL_SPRAY));
  EXPECT_TRUE(DragAppliesToTool(ID_TOOL_CURVE));
  EXPECT_FALSE(DragAppliesToTool(ID_TOOL_SHAPE));
}

// ---------------- readouts ----------------

TEST(PreviewReadouts, ColourShowsBytesAndTheLastSixHexDigits) {
  // Alpha appears only in its own decimal field and not in the hex text, so 0x0A123456 reads 10
  // and 123456. Leading zeros of the colour are kept, as in 00000F, while the row with zero alpha
  // expects an empty hex text.
  struct Case {
    std::uint32_t argb;
    const char16_t *a, *r, *g, *b, *hex;
  } cases[] = {{0x0A123456u, u"10", u"18", u"52", u"86", u"123456"},
               {0x00FF8000u, u"0", u"255", u"128", u"0", u""},
               {0xFF00000Fu, u"255", u"0", u"0", u"15", u"00000F"},
               {0x01ABCDEFu, u"1", u"171", u"205", u"239", u"ABCDEF"}};
  for (const Case& c : cases) {
    const cColorReadout r = ColorReadout(c.argb);
    EXPECT_EQ(std::u16string(r.alpha.c_str()), c.a);
    EXPECT_EQ(std::u16string(r.red.c_str()), c.r);
    EXPECT_EQ(std::u16string(r.green.c_str()), c.g);
    EXPECT_EQ(std::u16string(r.blue.c_str()), c.b);
    EXPECT_EQ(std::u16string(r.hex.c_str()), c.hex);
  }
}

TEST(PreviewReadouts, RegionInfoInItsFiveCases) {
  // The values shown before the call. Only the case with no selection during a drag reads them: it
  // keeps the corner 7, 8 and takes just the size from the drag.
  const cRegionInfo shown{7, 8, 9, 10};
  const cRect none{0, 0, 0, 0}, box{10, 20, 50, 80};
  struct Case {
    const char* name;
    cRect bounds;
    bool dragging;
    std::int32_t mode;
    cRegionInfo expected;
  } cases[] = {
      {"no selection, idle", none, false, 1, {40, 45, 0, 0}},
      {"no selection, dragging", none, true, 1, {7, 8, 35, 40}},
      {"selection, dragging in mode 2", box, true, 2, {10, 20, 40, 60}},
      {"selection, dragging in another mode", box, true, 3, {5, 5, 35, 40}},
      {"selection, idle: its own corner, not the pointer's", box, false, 3, {10, 20, 40, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The drag runs from (5, 5) to (40, 45), so its extent is 35 by 40. The box gives 50 - 10 = 40
    // by 80 - 20 = 60. The two sizes differ, which shows which source each case used.
    const cRegionInfo r = RegionInfo(c.bounds, c.dragging, {5, 5}, {40, 45}, c.mode, shown);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
  // A drag up and left reads a negative extent.
  const cRegionInfo back = RegionInfo(box, true, {50, 50}, {20, 30}, 1, shown);
  // The extent is current minus start and keeps its sign: 20 - 50 = -30 and 30 - 50 = -20.
  EXPECT_EQ(back.width, -30);
  EXPECT_EQ(back.height, -20);
}

// ---------------- stores ----------------

class BrushStores : public ::testing::Test {
 protected:
  void SetUp() override {
    // The targets hold plain pointers to the fixture's members. GoogleTest builds a new fixture
    // for each test, so the pointers stay valid for the test and no edit leaks into the next one.
    t.brush = &brush;
    t.eraser = &eraser;
    t.clone = &clone;
    t.enhance = &enhance;
    t.restore = &restore;
    t.spray = &spray;
  }
  // The five brushes in a fixed order, so that a list taken before an edit can be compared element
  // by element with one taken after it. The spray is left out because its settings are not held in
  // an image brush.
  std::vector<const Morlaven::cImageBrush*> Brushes() {
    return {&brush.Brush(), &eraser.Brush(), &clone.Brush(), &enhance.Brush(), &restore.Brush()};
  }
  cBrushTool brush;
  cEraseTool eraser;
  cCloneBrushTool clone;
  cEnhanceTool enhance;
  cRestoreTool restore;
  cSprayTool spray;
  cBrushTargets t;
};

// The settings a store may touch, plus the tip width, which changes when tips are rebuilt. The
// defaulted comparison lets whole vectors of these be compared at once.
struct cBrushFields {
  std::int32_t size, softness, distance, flow;
  std::uint8_t softEdge;
  std::uint32_t color;
  std::int32_t tipWidth;
  bool operator==(const cBrushFields&) const = default;
};
cBrushFields Fields(const Morlaven::cImageBrush& b) {
  return {b.Diameter, b.SoftnessPercent, b.Distance, b.Flow, b.SoftEdge, b.Color, b.TipWidth()};
}

TEST_F(BrushStores, TheBrushEditedFollowsTheTool) {
  // The erasing flag redirects the brush tool to the eraser. Tools without a brush of their own,
  // here spray and line, fall back to the plain brush.
  struct Case {
    std::int32_t tool;
    bool erasing;
    cBrushTool* expected;
  } cases[] = {{ID_TOOL_BRUSH, false, &brush},   {ID_TOOL_BRUSH, true, &eraser},
               {ID_TOOL_ERASER, false, &eraser}, {ID_TOOL_CLONE_BRUSH, false, &clone},
               {ID_TOOL_ENHANCE, false, &enhance}, {ID_TOOL_RESTORE, false, &restore},
               {ID_TOOL_SPRAY, false, &brush},   {ID_TOOL_LINE, false, &brush}};
  for (const Case& c : cases) {
    t.tool = c.tool;
    t.erasing = c.erasing;
    EXPECT_EQ(CurrentBrushTool(t), c.expected) << c.tool;
  }
}

TEST_F(BrushStores, SprayEditsLeaveEveryBrushAsItWas) {
  std::vector<cBrushFields> before;
  // CurrentBrushTool returns the plain brush for the spray tool, so a store that relied on it
  // alone would change that brush. The copies taken here and after the edits would show it.
  for (const Morlaven::cImageBrush* b : Brushes()) before.push_back(Fields(*b));
  t.tool = ID_TOOL_SPRAY;
  EXPECT_TRUE(StoreSize(t, 77));
  EXPECT_TRUE(StoreSoftness(t, 33));
  EXPECT_TRUE(StoreAntiAlias(t, true));
  EXPECT_EQ(spray.spray.size, 77);
  EXPECT_EQ(spray.spray.softness, 33);
  EXPECT_EQ(spray.spray.subPixel, 1);
  std::vector<cBrushFields> after;
  for (const Morlaven::cImageBrush* b : Brushes()) after.push_back(Fields(*b));
  EXPECT_EQ(before, after);
  EXPECT_EQ(ShownSize(t), 77);
}

TEST_F(BrushStores, SizeSoftnessAndDistanceRebuildTheTips) {
  t.tool = ID_TOOL_BRUSH;
  ASSERT_TRUE(StoreSize(t, 40));
  EXPECT_EQ(brush.Brush().Diameter, 40);
  EXPECT_GE(brush.Brush().TipWidth(), 40);
  ASSERT_TRUE(StoreSize(t, 6));
  // Shrinking from 40 to 6 has to shrink the tip too. A tip left over from the larger size would
  // still be at least 40 wide.
  EXPECT_LT(brush.Brush().TipWidth(), 20);
  ASSERT_TRUE(StoreDistance(t, 300));
  EXPECT_EQ(brush.Brush().Distance, 300);
  ASSERT_TRUE(StoreAntiAlias(t, false));
  EXPECT_EQ(brush.Brush().SoftEdge, 0);
}

TEST_F(BrushStores, OpacityGoesIntoTheCloneOrEnhanceAlphaOnly) {
  clone.Brush().Color = 0xFF123456u;
  t.tool = ID_TOOL_CLONE_BRUSH;
  ASSERT_TRUE(StoreOpacity(t, 128));
  // 128 is 0x80 and replaces only the top byte, so the colour part 123456 must come through
  // unchanged.
  EXPECT_EQ(clone.Brush().Color, 0x80123456u);
  t.tool = ID_TOOL_ENHANCE;
  ASSERT_TRUE(StoreOpacity(t, 16));
  EXPECT_EQ(enhance.Brush().Color >> 24, 16u);
  const std::uint32_t brushColour = brush.Brush().Color;
  t.tool = ID_TOOL_BRUSH;
  // Other tools have no opacity to store this way: the call reports false and must leave the
  // brush's colour, alpha included, as it was.
  EXPECT_FALSE(StoreOpacity(t, 1));
  EXPECT_EQ(brush.Brush().Color, brushColour);
}

TEST_F(BrushStores, EnhanceFlowStoresOnlyInSmudgeMode) {
  t.tool = ID_TOOL_ENHANCE;
  enhance.Brush().Flow = 255;
  for (std::int32_t mode = 0; mode <= 6; ++mode) {
    t.enhanceMode = mode;
    // Only mode 6 accepts the flow, so the value left at the end is 90 + 6 = 96. The row's
    // visibility follows the same condition, which keeps a visible row from being one that cannot
    // store.
    EXPECT_EQ(StoreFlow(t, 90 + mode), mode == 6);
    EXPECT_EQ(BasicRowsShown(t)[kRowFlow], mode == 6);
  }
  EXPECT_EQ(enhance.Brush().Flow, 96);
  t.tool = ID_TOOL_CLONE_BRUSH;
  EXPECT_TRUE(StoreFlow(t, 12));
  EXPECT_EQ(clone.Brush().Flow, 12);
}

TEST_F(BrushStores, RowsShownByTool) {
  struct Case {
    std::int32_t tool;
    bool erasing;
    const char* rows;  // rows 1..9, '1' shown
  } cases[] = {{ID_TOOL_BRUSH, false, "111111101"},   {ID_TOOL_BRUSH, true, "111110101"},
               {ID_TOOL_ERASER, false, "111110101"},  {ID_TOOL_CLONE_BRUSH, false, "011110011"},
               {ID_TOOL_ENHANCE, false, "011100010"}, {ID_TOOL_RESTORE, false, "011100000"},
               {ID_TOOL_SPRAY, false, "011101100"},   {ID_TOOL_LINE, false, "111111101"}};
  for (const Case& c : cases) {
    t.tool = c.tool;
    t.erasing = c.erasing;
    // Mode 3 is not the smudge mode, so the flow row stays hidden for the enhance tool in this
    // table.
    t.enhanceMode = 3;
    const std::array<bool, 10> rows = BasicRowsShown(t);
    std::string got;
    // Row 0 is skipped, so the character at position i - 1 stands for row i. Erasing with the
    // brush, for instance, differs from painting only in row 6.
    for (int i = 1; i <= 9; ++i) got += rows[std::size_t(i)] ? '1' : '0';
    EXPECT_EQ(got, c.rows) << c.tool << (c.erasing ? " erasing" : "");
  }
}

TEST_F(BrushStores, NoCurrentBlendRowIsNormal) {
  // A list with no current row reports -1, and 23 is beyond the rows that have a mode. Both must
  // fall back to 0, the mode of the first row.
  EXPECT_EQ(BlendModeOfRow(-1), 0);
  EXPECT_EQ(BlendModeOfRow(23), 0);
  EXPECT_EQ(BlendModeOfRow(0), 0);
}

// ---------------- dynamics ----------------

TEST(BrushDynamics, ValueRowRangeAndValueByMethod) {
  // The stored value is clamped for display: rotation 200 shows as 180 under method 0. Scaling
  // method 1 is the exception, where a stored 0 shows as 100 and not as the minimum of 1. Methods
  // without a value give a disabled row.
  struct Case {
    DynamicsPage page;
    std::int32_t method, stored;
    bool enabled;
    std::int32_t min, max, shown;
  } cases[] = {
      {kRotation, 0, 200, true, 0, 180, 180},    {kRotation, 1, -200, true, -180, 180, -180},
      {kRotation, 2, 90, true, -180, 180, 90},   {kRotation, 3, 5, false, 0, 0, 0},
      {kScaling, 0, 300, true, 1, 200, 200},     {kScaling, 1, 0, true, 1, 5000, 100},
      {kScaling, 1, 4000, true, 1, 5000, 4000},  {kScaling, 2, 50, false, 0, 0, 0},
      {kOpacity, 0, 300, true, 0, 255, 255},     {kOpacity, 1, 150, true, 0, 100, 100},
      {kOpacity, 2, 10, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Morlaven::cImageBrush b;
    // The method is set first, since it decides which field MethodValueField points to. For a
    // method without a value that pointer is null, so it has to be checked before storing.
    MethodField(b, c.page) = c.method;
    if (std::int32_t* f = MethodValueField(b, c.page)) *f = c.stored;
    const cValueRow row = MethodValueRow(b, c.page);
    SCOPED_TRACE(testing::Message() << c.page << "/" << c.method);
    EXPECT_EQ(row.enabled, c.enabled);
    EXPECT_EQ(row.setRange, c.enabled);
    // A disabled row does not set its range, so its limits and value carry no meaning and are not
    // compared.
    if (!c.enabled) continue;
    EXPECT_EQ(row.min, c.min);
    EXPECT_EQ(row.max, c.max);
    EXPECT_EQ(row.value, c.shown);
  }
}

TEST(BrushDynamics, ValuesGoToTheirMethodsField) {
  // Each method keeps its value in a field of its own, so switching methods does not overwrite the
  // value of another one. The returned pointer is only right for the method set at the time of the
  // call.
  Morlaven::cImageBrush b;
  b.SizeMethod = 1;
  *MethodValueField(b, kScaling) = 321;
  EXPECT_EQ(b.SizeMethodValueFade, 321);
  b.RotationMethod = 2;
  *MethodValueField(b, kRotation) = -45;
  EXPECT_EQ(b.RotationMethodValueDirection, -45);
  b.OpacityMethod = 0;
  *MethodValueField(b, kOpacity) = 77;
  EXPECT_EQ(b.OpacityMethodValueRandom, 77);
  b.OpacityMethod = 2;
  EXPECT_EQ(MethodValueField(b, kOpacity), nullptr);
}

TEST(BrushDynamics, AdvancedListItemsAndFeatureSwitches) {
  cBrushTargets t;
  for (std::int32_t tool : {ID_TOOL_ERASER, ID_TOOL_CLONE_BRUSH}) {
    t.tool = tool;
    EXPECT_EQ(ExListItems(t), (std::vector<std::int32_t>{IDD_TOOL_BRUSH_SCALING, IDD_TOOL_BRUSH_SCATTERING,
                                                         IDD_TOOL_BRUSH_OPACITY}));
  }
  t.tool = ID_TOOL_BRUSH;
  // A brush that erases gets the eraser's shorter list, without image, rotation and colour effect.
  t.erasing = true;
  EXPECT_EQ(ExListItems(t).size(), 3u);
  t.erasing = false;
  EXPECT_EQ(ExListItems(t), (std::vector<std::int32_t>{IDD_TOOL_BRUSH_IMAGE, IDD_TOOL_BRUSH_ROTATION,
                                                       IDD_TOOL_BRUSH_SCALING, IDD_TOOL_BRUSH_SCATTERING,
                                                       IDD_TOOL_BRUSH_COLOR_EFFECT, IDD_TOOL_BRUSH_OPACITY}));
  Morlaven::cImageBrush b;
  for (std::int32_t id : kDynamicsTemplates) {
    // Features are switched on one after another in the same brush, so this check also shows that
    // turning on the earlier ones did not turn on this one.
    EXPECT_FALSE(FeatureOn(b, id)) << id;
    SetFeatureOn(b, id, true);
    EXPECT_TRUE(FeatureOn(b, id)) << id;
  }
  // The image feature has no enable flag of its own: it is kept in the brush type, 1 for on and 0
  // for off.
  EXPECT_EQ(b.BrushType, 1);
  EXPECT_EQ(b.SizeEnable, 1);
  SetFeatureOn(b, IDD_TOOL_BRUSH_IMAGE, false);
  EXPECT_EQ(b.BrushType, 0);
}

// ---------------- tips ----------------

std::vector<Morlaven::cTipRecord> Tips(std::int32_t n) {
  std::vector<Morlaven::cTipRecord> tips(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) EXPECT_TRUE(tips[std::size_t(i)].picture.Create32(i + 1, 1));
  return tips;
}
// Reads the identities back by undoing the plus one, so the result lists the original indices in
// their present order.
std::vector<std::int32_t> Order(const std::vector<Morlaven::cTipRecord>& tips) {
  std::vector<std::int32_t> out;
  for (const auto& t : tips) out.push_back(t.picture.width - 1);
  return out;
}

TEST(BrushTips, MoveUpAndDownGatherTheSelectionIntoOneBlock) {
  using V = std::vector<std::int32_t>;
  auto tips = Tips(5);
  V selected{1, 3};
  // Targets are insertion positions counted in the old order. The first selected tip is 1, so the
  // block goes in front of tip 0, and the selection is then rewritten to the block's new indices.
  ASSERT_EQ(MoveUpTarget(selected, 5), 0);
  MoveTips(tips, selected, MoveUpTarget(selected, 5));
  EXPECT_EQ(Order(tips), (V{1, 3, 0, 2, 4}));
  EXPECT_EQ(selected, (V{0, 1}));
  tips = Tips(5);
  selected = {1, 3};
  // The last selected tip is 3, so the block goes behind tip 4, which is position 5, the end of
  // the list.
  ASSERT_EQ(MoveDownTarget(selected, 5), 5);
  MoveTips(tips, selected, MoveDownTarget(selected, 5));
  EXPECT_EQ(Order(tips), (V{0, 2, 4, 1, 3}));
  EXPECT_EQ(selected, (V{3, 4}));
  // Edges and nothing selected change nothing.
  EXPECT_EQ(MoveUpTarget({0, 2}, 5), kNoMove);
  EXPECT_EQ(MoveDownTarget({2, 4}, 5), kNoMove);
  EXPECT_EQ(MoveUpTarget({}, 5), kNoMove);
  EXPECT_EQ(MoveDownTarget({}, 5), kNoMove);
  // A drop: before the tip that stood at the target, or at the end for -1.
  EXPECT_EQ(MovedOrder({0, 1}, 5, 4), (V{2, 3, 0, 1, 4}));
  EXPECT_EQ(MovedOrder({3}, 5, -1), (V{0, 1, 2, 4, 3}));
  EXPECT_EQ(MovedOrder({3}, 5, 1), (V{0, 3, 1, 2, 4}));
}

TEST(BrushTips, DeleteThenToggleReachesTheRightTip) {
  auto tips = Tips(4);
  const std::vector<std::int32_t> selected{0, 2};
  DeleteTips(tips, selected);
  ASSERT_EQ(Order(tips), (std::vector<std::int32_t>{1, 3}));
  // Items are refilled with indices: item 1 is now the old tip 3.
  tips[1].enabled = 0;
  // A width of 4 belongs to old tip 3, which shows that the toggle at index 1 reached the tip now
  // standing there and not the old tip 1.
  EXPECT_EQ(tips[1].picture.width, 4);
  // The second argument is the number of tips left, here 4 - 2 = 2, so the result has to stay
  // below it. With nothing left there is no current tip and the result is -1.
  EXPECT_EQ(CurrentAfterDelete(selected, 2), 1);
  EXPECT_EQ(CurrentAfterDelete({0}, 3), 0);
  EXPECT_EQ(CurrentAfterDelete({0, 1}, 0), -1);
}

TEST(RandomState, KeptAndRestored) {
  Morlaven::SeedRandom(5);
  // The state is taken before the first draw. Restoring it replays that same draw, which is what
  // lets the preview use the generator and hand it back unchanged.
  const std::uint32_t state = Morlaven::GetRandomState();
  const std::int32_t first = Morlaven::NextRandom();
  Morlaven::SetRandomState(state);
  EXPECT_EQ(Morlaven::NextRandom(), first);
}

}  // namespace
