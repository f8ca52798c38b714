// The document object: dirty rectangle, refresh, work pictures, region lookup,
// frame titles, lifetime and in-place swaps.
#include <gtest/gtest.h>

#include "doc_fixture.h"
#include "editor/actions/object_actions.h"
#include "editor/background_render.h"
#include "editor/update_hints.h"

namespace EditorTest {
namespace {

using Doc = DocFixture;

bool PixelIs(const Painter::cPicture& p, int x, int y, std::uint8_t b, std::uint8_t g, std::uint8_t r,
             std::uint8_t a) {
  const std::uint8_t* px = p.PixelAt(x, y);
  return px[0] == b && px[1] == g && px[2] == r && px[3] == a;
}

TEST_F(Doc, AddDirtyRectTable) {
  // Canvas 100 x 80; each row adds its rectangles in turn to an empty dirty rectangle.
  struct Row {
    std::vector<cRect> adds;
    cRect expected;
  };
  const Row rows[] = {
      {{{5, 5, 5, 20}}, {0, 0, 0, 0}},                              // zero width adds nothing
      {{{5, 5, 20, 5}}, {0, 0, 0, 0}},                              // zero height adds nothing
      {{{10, 10, 20, 20}}, {10, 10, 20, 20}},                       // empty takes the new one
      {{{10, 10, 20, 20}, {30, 5, 40, 15}}, {10, 5, 40, 20}},       // rectangles unite
      {{{10, 10, 20, 20}, {50, 50, 60, 50}}, {10, 10, 20, 20}},     // empty one changes nothing
      {{{-10, -5, 20, 20}}, {0, 0, 20, 20}},                        // clamped at the origin
      {{{90, 70, 150, 120}}, {90, 70, 100, 80}},                    // clamped at the far edges
      {{{200, 10, 300, 20}}, {0, 0, 0, 0}},                         // right of the canvas
      {{{10, -30, 20, -20}}, {0, 0, 0, 0}},                         // above the canvas
      {{{10, 10, 20, 20}, {-50, -50, -40, -40}}, {0, 0, 20, 20}},   // union first, then the clamp
      {{{20, 20, 10, 10}}, {0, 0, 0, 0}},                           // inverted
      {{{200, 10, 300, 20}, {10, 10, 20, 20}}, {10, 10, 20, 20}},   // zeroed, then taken anew
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    cMvDoc d;
    d.GetScene().SetSize({100, 80});
    for (const cRect& r : rows[i].adds) d.AddDirtyRect(r);
    EXPECT_EQ(d.GetDirtyRect(), rows[i].expected) << "row " << i;
  }
}

// A plain layer and a half-opaque turned one over it.
void AddPlainAndTurned(cMvGroup& root) {
  Add(root, MakeImage(u"A", {10, 10, 70, 50}, 0xFF336699u));
  cMvImage* turned = Add(root, MakeImage(u"B", {0, 0, 40, 30}, 0x80FF8000u));
  turned->transform.position = {50, 40};
  turned->transform.angle = 0.5f;
  turned->transform.pivot = {20, 15};
  turned->UpdateMatrix();
}

TEST_F(Doc, TheRenderComposesTheAddedRectanglesAndNothingElseOfTheirUnion) {
  // Two layers, one turned; the composite is marked, rectangles are added and
  // the dirty rectangle rendered: every pixel of the rectangles is the full
  // render's, every other pixel keeps the mark. Past 64 rectangles the whole
  // union is rendered.
  AddPlainAndTurned(Root());
  Scene().Render(nullptr, nullptr);
  Painter::cPicture full;
  ASSERT_TRUE(full.CreateCopy(Scene().composite));
  std::vector<cRect> many;
  for (int i = 0; i < 70; ++i) many.push_back({i % 10 * 10, i / 10 * 10, i % 10 * 10 + 3, i / 10 * 10 + 3});
  const struct {
    const char* name;
    std::vector<cRect> adds;
  } rows[] = {
      {"apart", {{2, 2, 12, 9}, {60, 50, 90, 75}}},
      {"overlapping", {{10, 10, 40, 30}, {30, 20, 60, 70}, {35, 5, 45, 75}}},
      {"nested and touching", {{20, 20, 60, 60}, {30, 30, 40, 40}, {60, 20, 70, 60}, {20, 60, 60, 61}}},
      {"off the canvas", {{-20, -20, 5, 5}, {95, 75, 140, 120}, {40, 30, 41, 31}}},
      {"too many", many},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Scene().composite.Fill(0x5A5A5A5Au);
    for (const cRect& r : row.adds) doc.AddDirtyRect(r);
    const cRect hull = doc.GetDirtyRect();
    doc.RenderDirtyRect(nullptr);
    int wrong = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        bool inside = row.adds.size() > 64 && x >= hull.left && x < hull.right && y >= hull.top && y < hull.bottom;
        for (const cRect& r : row.adds) inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
        const std::uint32_t want = inside ? full.GetPixel(x, y) : 0x5A5A5A5Au;
        wrong += Scene().composite.GetPixel(x, y) != want;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(Doc, ABackgroundRenderPutsInWhatTheRenderWouldHaveComposed) {
  // The dirty parts handed to the worker over a copy of the scene: once put in,
  // the parts are the full render's and everything else keeps the mark. A layer
  // changed after the hand-over does not reach the worker; its own rectangle is
  // rendered after the worker's result is in. A composite made anew meanwhile
  // takes nothing from the worker: the parts are dirty again. A second hand-over
  // puts the first one in before it.
  AddPlainAndTurned(Root());
  cMvImage* late = Add(Root(), MakeImage(u"C", {5, 5, 25, 25}, 0xFF00FF00u));
  const std::vector<cRect> parts{{2, 2, 30, 20}, {40, 30, 95, 75}};
  const cRect lateRect{5, 5, 25, 25};
  auto inside = [](const std::vector<cRect>& rects, int x, int y) {
    for (const cRect& r : rects)
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
  };
  // Pixels that are not the full render's inside `rendered` or not the mark outside.
  auto wrongPixels = [&](const std::vector<cRect>& rendered) {
    Painter::cPicture shown;
    EXPECT_TRUE(shown.CreateCopy(Scene().composite));
    Scene().Render(nullptr, nullptr);
    int wrong = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x)
        wrong += shown.GetPixel(x, y) != (inside(rendered, x, y) ? Scene().composite.GetPixel(x, y) : 0x5A5A5A5Au);
    return wrong;
  };
  enum { kPutIn, kChangedAfter, kMadeAnew };
  for (int what : {kPutIn, kChangedAfter, kMadeAnew}) {
    SCOPED_TRACE(what);
    late->picture.Fill(0xFF00FF00u);
    Scene().Render(nullptr, nullptr);
    Scene().composite.Fill(0x5A5A5A5Au);
    EXPECT_FALSE(RenderDirtyRectInBackground(doc)) << "nothing dirty";
    for (const cRect& r : parts) doc.AddDirtyRect(r);
    ASSERT_TRUE(RenderDirtyRectInBackground(doc));
    EXPECT_TRUE(BackgroundRenderPending(doc));
    EXPECT_EQ(doc.GetDirtyRect(), cRect());
    std::vector<cRect> rendered = parts;
    if (what == kPutIn) {
      // A second hand-over puts the first one in before it.
      doc.AddDirtyRect({0, 0, 1, 1});
      ASSERT_TRUE(RenderDirtyRectInBackground(doc));
      rendered.push_back({0, 0, 1, 1});
    }
    if (what == kChangedAfter) {
      late->picture.Fill(0xFF0000FFu);
      doc.AddDirtyRect(lateRect);
      doc.RenderDirtyRect(nullptr);  // waits for the worker first
      rendered.push_back(lateRect);
    } else if (what == kMadeAnew) {
      ASSERT_TRUE(Scene().composite.Create32(100, 80));
      Scene().composite.Fill(0x5A5A5A5Au);
      EXPECT_TRUE(FinishBackgroundRender(doc, true));
      EXPECT_EQ(doc.GetDirtyRect(), (cRect{2, 2, 95, 75}));
      EXPECT_EQ(wrongPixels({}), 0) << "nothing put in";
      Scene().composite.Fill(0x5A5A5A5Au);
      doc.RenderDirtyRect(nullptr);
    } else {
      EXPECT_TRUE(FinishBackgroundRender(doc, true));
    }
    EXPECT_TRUE(FinishBackgroundRender(doc, false)) << "none left";
    EXPECT_FALSE(BackgroundRenderPending(doc));
    EXPECT_EQ(doc.GetDirtyRect(), cRect());
    EXPECT_EQ(wrongPixels(rendered), 0);
  }
}

TEST_F(Doc, RefreshRendersWithHookThenMainWindowThenViewsButSender) {
  Add(Root(), MakeImage(u"A", {10, 10, 30, 30}));
  cRecordingTool tool(host.log);
  cRecordingView v1(host.log, "v1"), v2(host.log, "v2"), v3(host.log, "v3");
  doc.AddView(&v1);
  doc.AddView(&v2);
  doc.AddView(&v3);
  host.active = &doc;
  host.tool = &tool;

  cRect changed{0, 0, 50, 50};
  doc.AddDirtyRect(changed);
  doc.UpdateAllViews(&v2, MvHint::kRect, &changed);
  EXPECT_EQ(host.log, (std::vector<std::string>{"tool draws A", "main 2", "view v1 2", "view v3 2"}));
  EXPECT_EQ(host.lastSender, &v2);
  EXPECT_EQ(host.lastDetail, &changed);
  EXPECT_EQ(host.dirtyAtNotice, cRect());  // rendered and cleared before anyone is told
  EXPECT_TRUE(PixelIs(Scene().composite, 15, 15, 0, 0, 255, 255));
  EXPECT_EQ(doc.GetDirtyRect(), cRect());

  // Nothing dirty: nothing is drawn, everyone is still told.
  host.log.clear();
  doc.UpdateAllViews(nullptr, MvHint::kSelection, nullptr);
  EXPECT_EQ(host.log, (std::vector<std::string>{"main 32", "view v1 32", "view v2 32", "view v3 32"}));

  // Not the active document: rendered without the tool, the main window not told.
  host.log.clear();
  host.active = nullptr;
  static_cast<cMvImage*>(Root().children[0].get())->picture.Fill(0xFF0000FFu);
  doc.AddDirtyRect(changed);
  doc.UpdateAllViews(nullptr, MvHint::kPixels, nullptr);
  EXPECT_EQ(host.log, (std::vector<std::string>{"view v1 4", "view v2 4", "view v3 4"}));
  EXPECT_TRUE(PixelIs(Scene().composite, 15, 15, 255, 0, 0, 255));

  // The active document without a current tool renders without a hook.
  host.log.clear();
  host.active = &doc;
  host.tool = nullptr;
  doc.AddDirtyRect(changed);
  doc.UpdateAllViews(&v1, MvHint::kPixels, nullptr);
  EXPECT_EQ(host.log, (std::vector<std::string>{"main 4", "view v2 4", "view v3 4"}));

  // Without a host the views are still told.
  SetDocHost(nullptr);
  host.log.clear();
  doc.AddDirtyRect(changed);
  doc.UpdateAllViews(nullptr, MvHint::kAll, nullptr);
  EXPECT_EQ(host.log.size(), 3u);
  EXPECT_EQ(doc.GetDirtyRect(), cRect());
}

TEST_F(Doc, RenderDirtyRectTellsNobody) {
  Add(Root(), MakeImage(u"A", {10, 10, 30, 30}));
  cRecordingTool tool(host.log);
  cRecordingView view(host.log, "v");
  doc.AddView(&view);
  host.active = &doc;
  doc.AddDirtyRect({0, 0, 20, 20});
  doc.RenderDirtyRect(&tool);
  EXPECT_EQ(host.log, (std::vector<std::string>{"tool draws A"}));
  EXPECT_EQ(doc.GetDirtyRect(), cRect());
  EXPECT_TRUE(PixelIs(Scene().composite, 12, 12, 0, 0, 255, 255));
  EXPECT_TRUE(PixelIs(Scene().composite, 25, 25, 0, 0, 0, 0));  // outside the dirty rectangle
}

TEST_F(Doc, DrawingHookFollowsTheTool) {
  cRecordingTool tool(host.log);
  cMvDoc::cEditingObjectDrawMethod withTool(doc, &tool);
  cMvDoc::cEditingObjectDrawMethod without(doc, nullptr);
  EXPECT_FALSE(withTool.IsToolBusy());
  tool.captured = true;
  EXPECT_TRUE(withTool.IsToolBusy());
  EXPECT_FALSE(without.IsToolBusy());

  auto image = MakeImage(u"B", {2, 2, 4, 4}, 0xFF00FF00u);
  Painter::cPicture target;
  ASSERT_TRUE(target.Create32(8, 8));
  target.Fill(0);
  Painter::cCanvas canvas(target);
  without.DrawObject(canvas, *image);
  EXPECT_TRUE(host.log.empty());
  EXPECT_TRUE(PixelIs(target, 3, 3, 0, 255, 0, 255));
  EXPECT_TRUE(PixelIs(target, 1, 1, 0, 0, 0, 0));
  withTool.DrawObject(canvas, *image);
  EXPECT_EQ(host.log, (std::vector<std::string>{"tool draws B"}));
}

TEST_F(Doc, WorkPicturesFollowTheCanvas) {
  cMvDoc empty;
  EXPECT_TRUE(empty.GetStrokePicture().IsEmpty());
  EXPECT_TRUE(empty.GetScratchPicture().IsEmpty());
  EXPECT_TRUE(empty.GetEnhanceWorkPicture().IsEmpty());

  using Getter = Painter::cPicture& (cMvDoc::*)();
  for (Getter get : {&cMvDoc::GetStrokePicture, &cMvDoc::GetScratchPicture, &cMvDoc::GetEnhanceWorkPicture}) {
    Painter::cPicture& p = (doc.*get)();
    ASSERT_FALSE(p.IsEmpty());
    EXPECT_EQ(p.width, 100);
    EXPECT_EQ(p.height, 80);
    EXPECT_EQ(p.format, Painter::Argb32);
    // Kept as it is while the canvas keeps its size.
    p.PixelAt(5, 5)[0] = 0x5A;
    const std::uint8_t* pixels = p.PixelAt(0, 0);
    Painter::cPicture& again = (doc.*get)();
    EXPECT_EQ(again.PixelAt(0, 0), pixels);
    EXPECT_EQ(again.PixelAt(5, 5)[0], 0x5A);
  }

  // The stroke picture is made clear; it is not cleared again while its size holds.
  Painter::cPicture& stroke = doc.GetStrokePicture();
  stroke.Fill(0x11223344u);
  EXPECT_EQ(doc.GetStrokePicture().GetPixel(50, 40), stroke.GetPixel(50, 40));
  EXPECT_TRUE(PixelIs(doc.GetStrokePicture(), 99, 79, 0x44, 0x33, 0x22, 0x11));

  // A canvas change makes all three anew at the new size, the stroke one clear.
  ASSERT_TRUE(Scene().SetSize({120, 90}));
  Painter::cPicture& stroke2 = doc.GetStrokePicture();
  ASSERT_FALSE(stroke2.IsEmpty());
  EXPECT_EQ(stroke2.width, 120);
  EXPECT_EQ(stroke2.height, 90);
  for (int y = 0; y < 90; y += 13)
    for (int x = 0; x < 120; x += 7) ASSERT_TRUE(PixelIs(stroke2, x, y, 0, 0, 0, 0)) << x << "," << y;
  EXPECT_EQ(doc.GetScratchPicture().width, 120);
  EXPECT_EQ(doc.GetEnhanceWorkPicture().height, 90);

  // A canvas without size frees them.
  Scene().width = 0;
  EXPECT_TRUE(doc.GetStrokePicture().IsEmpty());
  EXPECT_TRUE(doc.GetScratchPicture().IsEmpty());
}

TEST_F(Doc, RegionMaskAtEdges) {
  EXPECT_EQ(doc.GetRegionMaskAt({0, 0}), 0);
  Painter::cRegionMask& region = doc.GetRegion();
  ASSERT_TRUE(region.CreateFilled(4, 3, 0));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) region.At(x, y) = static_cast<std::uint8_t>(10 * (y + 1) + x + 1);
  region.x = 10;
  region.y = 20;
  region.empty = false;
  struct Row {
    cPoint p;
    int expected;
  };
  const Row rows[] = {
      {{10, 20}, 11}, {{13, 20}, 14},  // first and last column
      {{14, 20}, 0},  {{9, 20}, 0},    // one beyond on either side
      {{13, 22}, 34}, {{13, 23}, 0},   // last row, one below
      {{10, 19}, 0},
  };
  for (const Row& row : rows)
    EXPECT_EQ(doc.GetRegionMaskAt(row.p), row.expected) << row.p.x << "," << row.p.y;
  // Offsets near the end of the range do not wrap.
  region.x = INT32_MAX - 1;
  EXPECT_EQ(doc.GetRegionMaskAt({INT32_MIN, 20}), 0);
  EXPECT_EQ(doc.GetRegionMaskAt({INT32_MAX, 20}), 12);
}

TEST_F(Doc, ModifiedMarkBeforeEveryFrameTitleOnce) {
  cMvDoc other;
  doc.SetPath(u"C:\\pictures\\sea.png");
  host.frames[&doc] = {u"sea.png", u"sea.png"};
  host.frames[&other] = {u"other"};
  const int refreshes = host.statusRefreshes;

  doc.SetModified(true);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(host.frames[&doc], (std::vector<std::u16string>{u"*sea.png", u"*sea.png"}));
  doc.SetModified(true);
  EXPECT_EQ(host.frames[&doc], (std::vector<std::u16string>{u"*sea.png", u"*sea.png"}));
  EXPECT_EQ(host.frames[&other], (std::vector<std::u16string>{u"other"}));
  doc.SetModified(false);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(host.frames[&doc], (std::vector<std::u16string>{u"sea.png", u"sea.png"}));
  EXPECT_EQ(host.statusRefreshes, refreshes + 3);
}

TEST_F(Doc, NewBlankResetAndNewFromScene) {
  host.maxUndo = 5;
  ASSERT_TRUE(doc.NewBlank({30, 20}));
  EXPECT_EQ(Scene().width, 30);
  EXPECT_EQ(Scene().composite.width, 30);
  EXPECT_EQ(Scene().composite.height, 20);
  EXPECT_EQ(doc.GetHistory().GetCountLimit(), 5u);
  EXPECT_EQ(doc.GetHistory().GetByteLimit(), Pattern::cActionManager::kDefaultByteLimit);
  EXPECT_EQ(doc.GetHistory().GetBaseLabel().View(), u"New Picture");

  // Reset empties the scene, history, selection and region; limits, label and
  // work pictures stay.
  cMvImage* a = Add(Root(), MakeImage(u"A", {0, 0, 5, 5}));
  doc.Select(a, false, false);
  doc.GetPathPoints().push_back({0, 1});
  ASSERT_TRUE(doc.GetRegion().CreateFilled(2, 2, 255));
  doc.GetRegion().empty = false;
  doc.AddAction(std::make_unique<cMvObjectStyleBackupAction>(doc, Selection()), u"x");
  Painter::cPicture& stroke = doc.GetStrokePicture();
  doc.Reset();
  EXPECT_TRUE(Root().children.empty());
  EXPECT_TRUE(Selection().empty());
  EXPECT_TRUE(doc.GetPathPoints().empty());
  EXPECT_FALSE(doc.GetRegion().HasData());
  EXPECT_TRUE(doc.GetRegion().empty);
  EXPECT_EQ(doc.GetRegion().width, 0);
  EXPECT_FALSE(doc.GetHistory().CanUndo());
  EXPECT_EQ(doc.GetHistory().GetCountLimit(), 5u);
  EXPECT_EQ(doc.GetHistory().GetBaseLabel().View(), u"New Picture");
  EXPECT_FALSE(stroke.IsEmpty());

  // A composite that cannot be made: false, an empty scene.
  Add(Root(), MakeImage(u"A", {0, 0, 5, 5}));
  EXPECT_FALSE(doc.NewBlank({0, 10}));
  EXPECT_TRUE(Root().children.empty());
  EXPECT_FALSE(doc.NewBlank({40000, 10}));
  EXPECT_TRUE(Scene().composite.IsEmpty());

  // A duplicate is a deep copy.
  ASSERT_TRUE(doc.NewBlank({30, 20}));
  Add(Root(), MakeBackground({30, 20}));
  cMvImage* source = Add(Root(), MakeImage(u"A", {3, 4, 8, 9}, 0xFF00FF00u));
  Scene().guides.verticalGuides.push_back({7, 0});
  Scene().Render();
  cMvDoc copy;
  ASSERT_TRUE(copy.NewFromScene(doc));
  ASSERT_EQ(copy.GetScene().root.children.size(), 2u);
  auto* copied = dynamic_cast<cMvImage*>(copy.GetScene().root.children[1].get());
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, source);
  EXPECT_EQ(copied->parent, &copy.GetScene().root);
  EXPECT_EQ(copied->transform, source->transform);
  EXPECT_NE(dynamic_cast<cMvBackground*>(copy.GetScene().root.children[0].get()), nullptr);
  EXPECT_EQ(copy.GetScene().width, 30);
  EXPECT_EQ(copy.GetScene().guides.verticalGuides, Scene().guides.verticalGuides);
  EXPECT_TRUE(PixelIs(copy.GetScene().composite, 4, 5, 0, 255, 0, 255));
  EXPECT_NE(copy.GetScene().quickMask.get(), Scene().quickMask.get());
  EXPECT_EQ(copy.GetHistory().GetBaseLabel().View(), u"Duplicate");
  EXPECT_EQ(copy.GetHistory().GetCountLimit(), 5u);
  source->picture.Fill(0);
  EXPECT_TRUE(PixelIs(copied->picture, 0, 0, 0, 255, 0, 255));
}

TEST_F(Doc, SwapObjectKeepsTreeAndSelectionInStep) {
  cMvImage* a = Add(Root(), MakeImage(u"A", {0, 0, 5, 5}));
  auto group = MakeGroup(u"G");
  cMvImage* b = Add(*group, MakeImage(u"B", {0, 0, 5, 5}));
  cMvGroup* g = Add(Root(), std::move(group));
  doc.Select(a, false, false);
  doc.Select(b, true, false);

  std::unique_ptr<cMvObject> replacement = MakeImage(u"B2", {1, 1, 5, 5});
  cMvObject* b2 = replacement.get();
  ASSERT_TRUE(doc.SwapObject(b, replacement));
  EXPECT_EQ(replacement.get(), b);
  EXPECT_EQ(g->children[0].get(), b2);
  EXPECT_EQ(b2->parent, g);
  EXPECT_EQ(Selection(), (std::vector<cMvObject*>{a, b2}));

  // Not in the scene: nothing changes and the replacement stays with the caller.
  std::unique_ptr<cMvObject> stray = MakeImage(u"C", {0, 0, 5, 5});
  cMvObject* c = stray.get();
  EXPECT_FALSE(doc.SwapObject(b, stray));
  EXPECT_EQ(stray.get(), c);
  EXPECT_EQ(Selection(), (std::vector<cMvObject*>{a, b2}));

  // A quick mask slot refuses another kind: the selection lets go of the old one.
  cMvObject* mask = Scene().quickMask.get();
  doc.Select(mask, true, false);
  std::unique_ptr<cMvObject> unfit = MakeImage(u"D", {0, 0, 5, 5});
  ASSERT_TRUE(doc.SwapObject(mask, unfit));
  EXPECT_EQ(unfit.get(), mask);
  EXPECT_EQ(Selection(), (std::vector<cMvObject*>{a, b2}));
  Scene().quickMask = std::make_unique<Morlaven::cMvQuickMask>();
}

}  // namespace
}  // namespace EditorTest
