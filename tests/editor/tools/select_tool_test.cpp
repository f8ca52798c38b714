// The select tool over a real document, a 1:1 fake view and a fake keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <string>
#include <thread>
#include <vector>

#include "document/shape.h"
#include "document/styles/shadow_items.h"
#include "document/text/box_glyphs.h"
#include "document/text/text.h"
#include "editor/doc_fixture.h"
#include "editor/background_render.h"
#include "editor/tools/fake_tool_env.h"
#include "editor/tools/select_tool.h"
#include "foundation/parallel.h"
#include "resources/resource_ids.h"

namespace EditorTest {
namespace {

// The main frame's broadcast: every document update reaches the current tool.
class cForwardingHost : public cRecordingHost {
 public:
  void OnDocumentUpdate(cMvDoc& document, Pattern::cView* sender, std::uint32_t hints, void* detail) override {
    cRecordingHost::OnDocumentUpdate(document, sender, hints, detail);
    if (current) current->OnDocumentChanged(sender, hints, detail);
  }
  cTool* current = nullptr;
};

constexpr std::uint32_t kShift = 4, kCtrl = 8;

class SelectTool : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    forward.active = &doc;
    forward.current = &tool;
    SetDocHost(&forward);
    SetToolHost(&keys);
    view.document = &doc;
    view.client = {0, 0, 200, 160};
    view.windowSize = {217, 177};
    tool.SetView(&view);
    a = Add(Root(), MakeImage(u"A", {10, 10, 40, 30}));
    b = Add(Root(), MakeImage(u"B", {60, 40, 80, 70}, 0xFF00FF00u));
    tool.Activate();
  }
  void TearDown() override {
    SetToolHost(nullptr);
    DocFixture::TearDown();
  }
  void Press(cPoint p, std::uint32_t flags = 0) { tool.OnLButtonDown(flags, p); }
  void Move(cPoint p, std::uint32_t flags = 0) { tool.OnMouseMove(flags, p); }
  void Release(cPoint p, std::uint32_t flags = 0) { tool.OnLButtonUp(flags, p); }
  void Drag(cPoint from, cPoint to, std::uint32_t flags = 0) {
    Press(from, flags);
    Move(to, flags);
    Release(to, flags);
  }
  void SelectOnly(cMvObject* object) {
    doc.SelectionVector().assign(1, object);
    tool.OnDocumentChanged(nullptr, 0x20, nullptr);
  }
  // The centre of a handle of the live box in view pixels.
  cPoint HandleCentre(std::int32_t kind) {
    cRect r;
    tool.LiveBox().HandleRectInView(r, {}, kind, cSelectTool::HandleMetric());
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    auto& history = doc.GetHistory();
    for (std::size_t i = 0; i < history.GetUndoCount(); ++i)
      out.push_back(Narrow(history.GetUndoAction(i).GetName().c_str()));
    return out;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (cMvObject* o : doc.GetSelection()) out.push_back(Narrow(o->name.c_str()));
    return out;
  }

  cForwardingHost forward;
  cFakeToolHost keys;
  cFakeToolView view;
  cSelectTool tool;
  cMvImage* a = nullptr;
  cMvImage* b = nullptr;
};

// A picture with detail and alpha everywhere, opaque where asked.
std::unique_ptr<cMvImage> Textured(const char16_t* name, cPoint size, std::uint32_t seed, bool opaque) {
  auto image = std::make_unique<cMvImage>();
  image->CreatePicture(size, name);
  std::uint32_t r = seed;
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      r = r * 1103515245u + 12345u;
      std::uint8_t* p = image->picture.PixelAt(x, y);
      p[0] = std::uint8_t(r >> 8), p[1] = std::uint8_t(x * 9 + y), p[2] = std::uint8_t(r >> 17);
      p[3] = opaque ? 255 : std::uint8_t((x * 7 + y * 3) % 256);
    }
  return image;
}

void Turn(cMvImage& image, cPoint at, float angle, cPointF scale) {
  image.transform.position = at;
  image.transform.angle = angle;
  image.transform.scale = scale;
  image.transform.pivot = {float(image.picture.width) / 2, float(image.picture.height) / 2};
  image.UpdateMatrix();
}

TEST_F(SelectTool, TheCompositeOfEveryDraggedMoveIsTheFullRender) {
  // Turned and scaled layers in the per-channel modes, a colour-model mode over
  // transparent pixels that keep a colour, an opacity below 255, a group that moves with one turned member and a group
  // that stays: during the drag the layers that stay are laid from their
  // samples, and after each move's render and after the release the composite
  // equals a render of the whole scene, on one thread and on eight.
  const struct {
    const char16_t* name;
    std::int32_t mode;
    std::uint8_t opacity;
    bool opaque;
  } layers[] = {{u"N", 0, 255, true}, {u"M", 14, 255, false}, {u"S", 19, 160, true},
                {u"H", 11, 255, false}, {u"C", 5, 255, true}, {u"D", 8, 200, false}};
  // Under them, colour without alpha (Replace lays it as it is): a mode that
  // writes a transparent target's colour must show there.
  cMvImage* clear = Add(Root(), MakeImage(u"R", {0, 0, 100, 80}, 0x00123456u));
  clear->blendMode = 28;
  std::vector<cMvImage*> turned;
  cMvGroup* still = Add(Root(), MakeGroup(u"Still"));
  for (std::size_t i = 0; i < std::size(layers); ++i) {
    cMvGroup& holder = i == 3 ? *still : Root();
    cMvImage* image = Add(holder, Textured(layers[i].name, {30 + int(i) * 3, 24}, std::uint32_t(i) + 1, layers[i].opaque));
    Turn(*image, {15 + int(i) * 12, 12 + int(i) * 9}, 0.3f + 0.2f * float(i), {0.8f + 0.1f * float(i % 3), 1.1f});
    image->blendMode = layers[i].mode;
    image->opacity = layers[i].opacity;
    turned.push_back(image);
  }
  still->UpdateBounds();
  cMvGroup* moving = Add(Root(), MakeGroup(u"Moving"));
  cMvImage* member = Add(*moving, Textured(u"T", {20, 16}, 99, false));
  Turn(*member, {50, 40}, 0.7f, {1.0f, 1.0f});
  member->blendMode = 16;
  moving->UpdateBounds();
  Painter::cPicture expected;
  auto expectWholeRender = [&](const char* when) {
    Painter::cPicture shown;
    ASSERT_TRUE(shown.CreateCopy(doc.GetScene().composite));
    doc.GetScene().Render(nullptr, nullptr);
    const Painter::cPicture& whole = doc.GetScene().composite;
    int differing = 0;
    for (int y = 0; y < whole.height; ++y) differing += std::memcmp(shown.Row(y), whole.Row(y), std::size_t(whole.width) * 4) != 0;
    EXPECT_EQ(differing, 0) << when << ": rows that differ";
  };
  for (int threads : {1, 8}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    Parallel::SetThreadCount(threads);
    doc.GetScene().Render(nullptr, nullptr);
    doc.SelectionVector() = {a, turned[1], moving};
    tool.OnDocumentChanged(nullptr, 0x20, nullptr);
    Press({20, 20});
    for (int i = 1; i <= 6; ++i) {
      Move({20 + 3 * i, 20 + 2 * i});
      doc.RenderDirtyRect(&tool);
      if (i == 1) {
        EXPECT_GT(tool.GetDragLayerCache().Bytes(), 0);
      }
      expectWholeRender("after a move");
    }
    Release({38, 32});
    EXPECT_EQ(a->transform.position, (cPoint{28, 22}));
    EXPECT_EQ(tool.GetDragLayerCache().Bytes(), 0);
    doc.RenderDirtyRect(&tool);
    expectWholeRender("after the release");
    doc.Undo();
  }
  Parallel::SetThreadCount(0);
}

// A view at 66 x 53 of the 100 x 80 canvas, its corner at (4, 3), cut by a view
// rectangle of 60 x 50: the drag shows the scene composed at that scale.
struct cReducedView {
  cCoordMapping mapping;
  cRect viewRect{0, 0, 60, 50};
  cReducedView() {
    mapping.numeratorX = 100, mapping.numeratorY = 80;
    mapping.denominatorX = 66, mapping.denominatorY = 53;
    mapping.sourceX = 4, mapping.sourceY = 3;
  }
  // Where the view lays the canvas, the part the view rectangle shows, and the
  // matrix from canvas pixels to that part's pixels.
  cRect OnScreen() const { return mapping.CanvasToClient({0, 0, 100, 80}); }
  cRect Shown() const {
    cRect r;
    RectIntersect(OnScreen(), r, viewRect);
    return r;
  }
  cMatrix3 Matrix() const {
    const cRect s = OnScreen(), v = Shown();
    cMatrix3 m;
    return cMatrix3::Multiply(m, cMatrix3::Scaling(float(s.Width()) / 100.0f, float(s.Height()) / 80.0f),
                              cMatrix3::Translation(float(s.left - v.left), float(s.top - v.top)));
  }
};

TEST_F(SelectTool, AMoveInAReducedViewShowsTheSceneAtTheViewsScale) {
  // A textured background, layers that stay below the lowest moving one (one in
  // a colour-model mode), turned layers in per-channel modes between and above
  // the moving ones, a moving group with a turned member and a group that
  // stays. After every move the view shows, byte for byte, each layer that stays
  // drawn through the view's matrix and each moving one laid from its samples at
  // the press, moved by its offset through the view rounded to whole pixels; 1
  // and 8 threads. A press after the view's paint samples there, so that the first
  // move right after it shows the moved layers from those samples. At the release
  // the view keeps the last move's content while the document renders on a worker;
  // the composite put in equals a render of the whole scene, and the release timer
  // then hands the view back to the composite.
  auto background = std::make_unique<cMvBackground>();
  background->CreatePicture({100, 80}, u"Background");
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) {
      std::uint8_t* p = background->picture.PixelAt(x, y);
      p[0] = std::uint8_t(x * 5 + y), p[1] = std::uint8_t(y * 7), p[2] = std::uint8_t((x ^ y) * 3), p[3] = 255;
    }
  Root().AddChild(std::move(background));
  std::rotate(Root().children.begin(), Root().children.end() - 1, Root().children.end());
  struct cLayerCase {
    const char16_t* name;
    std::int32_t mode;
    std::uint8_t opacity;
    bool opaque;
  };
  const cLayerCase under[] = {{u"L", 14, 255, false}, {u"K", 5, 200, true}};
  const cLayerCase over[] = {{u"M", 0, 200, false}, {u"S", 19, 160, true}, {u"H", 11, 255, false},
                             {u"T", 8, 255, false}};
  int n = 0;
  auto addTurned = [&](cMvGroup& holder, const cLayerCase& c) {
    cMvImage* image = Add(holder, Textured(c.name, {24 + n * 3, 20}, std::uint32_t(n) + 5, c.opaque));
    Turn(*image, {18 + n * 9, 14 + n * 6}, 0.3f + 0.25f * float(n), {0.8f + 0.1f * float(n % 3), 1.1f});
    image->blendMode = c.mode;
    image->opacity = c.opacity;
    ++n;
    return image;
  };
  for (const cLayerCase& c : under) addTurned(Root(), c);
  cMvImage* moved = addTurned(Root(), over[0]);
  addTurned(Root(), over[1]);
  cMvGroup* group = Add(Root(), MakeGroup(u"Moving"));
  cMvImage* member = Add(*group, Textured(u"G", {20, 16}, 77, false));
  Turn(*member, {56, 44}, 0.6f, {1.0f, 1.0f});
  member->blendMode = 16;
  group->UpdateBounds();
  cMvGroup* still = Add(Root(), MakeGroup(u"Still"));
  addTurned(*still, over[2]);
  still->UpdateBounds();
  addTurned(Root(), over[3]);

  const cReducedView reduced;
  view.mapping = reduced.mapping;
  const cRect shown = reduced.Shown();
  const cMatrix3 toView = reduced.Matrix();
  const std::vector<Morlaven::cMvGraphic*> moving{moved, member};
  auto isMoving = [&](cMvObject* o) { return o == moved || o == member; };
  auto rows = [](const Painter::cPicture& a, const Painter::cPicture& b, cPoint at) {
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
      differing += std::memcmp(a.Row(y), b.PixelAt(at.x, at.y + y), std::size_t(a.width) * 4) != 0;
    return differing;
  };
  const struct {
    int threads;
    bool paintedFirst;
  } runs[] = {{1, false}, {8, false}, {1, true}, {8, true}};
  for (const auto& run : runs) {
    SCOPED_TRACE(testing::Message() << run.threads << " threads, painted first " << run.paintedFirst);
    Parallel::SetThreadCount(run.threads);
    doc.GetScene().Render(nullptr, nullptr);
    doc.SelectionVector() = {moved, group};
    tool.Deactivate();  // forgets the view's last paint
    tool.Activate();
    // The moving layers' placements through the view at the press.
    std::vector<cMatrix3> press(moving.size());
    std::vector<const Painter::cPicture*> sources(moving.size());
    for (std::size_t i = 0; i < moving.size(); ++i) ASSERT_TRUE(moving[i]->PrepareDrawSource(toView, sources[i], press[i]));
    const cRect b = moved->GetBounds(false);
    const cPoint at{reduced.mapping.CanvasToClientX((b.left + b.right) / 2),
                    reduced.mapping.CanvasToClientY((b.top + b.bottom) / 2)};
    Painter::cPicture buffer;
    ASSERT_TRUE(buffer.Create32(reduced.viewRect.Width(), reduced.viewRect.Height()));
    if (run.paintedFirst) {
      EXPECT_FALSE(tool.DrawContentInScene(buffer, reduced.viewRect, reduced.mapping, reduced.viewRect));
    }
    Press(at);
    EXPECT_EQ(tool.GetDragViewPreview().Bytes() > 0, run.paintedFirst) << "sampled at the press";
    for (int i = 1; i <= 7; ++i) {
      Move({at.x + 2 * i + i / 3, at.y + i});
      buffer.Fill(0x12345678u);
      ASSERT_TRUE(tool.DrawContentInScene(buffer, reduced.viewRect, reduced.mapping, reduced.viewRect)) << i;
      // The reference, straight from the rule above.
      Painter::cPicture expected;
      ASSERT_TRUE(expected.Create32(shown.Width(), shown.Height()));
      expected.Fill(0);
      Painter::cCanvas canvas(expected);
      for (Morlaven::cMvObjectWalker walker(Root()); !walker.IsDone(); walker.Next()) {
        cMvObject* object = walker.Current();
        if (dynamic_cast<cMvGroup*>(object)) continue;
        if (!isMoving(object)) {
          object->Draw(canvas, toView);
          continue;
        }
        const std::size_t k = object == moved ? 0 : 1;
        const Painter::cPicture* source = nullptr;
        cMatrix3 now;
        ASSERT_TRUE(moving[k]->PrepareDrawSource(toView, source, now));
        const cPoint offset{std::int32_t(std::floor(double(now.m[6]) - double(press[k].m[6]) + 0.5)),
                            std::int32_t(std::floor(double(now.m[7]) - double(press[k].m[7]) + 0.5))};
        Painter::cPicture samples;
        const cRect box{-80, -80, 160, 160};
        ASSERT_TRUE(Painter::SampleTransformed(samples, box, press[k], *source, {0, 0, source->width, source->height}));
        canvas.Blend({box.left + offset.x, box.top + offset.y}, samples, {0, 0, samples.width, samples.height},
                     moving[k]->blendMode, moving[k]->opacity);
      }
      EXPECT_EQ(rows(expected, buffer, {shown.left, shown.top}), 0) << "move " << i << ": rows that differ";
      // Outside the canvas's place the buffer is the view's to draw.
      EXPECT_EQ(Painter::LoadPixel(buffer.PixelAt(shown.left - 1, shown.top)), 0x12345678u);
    }
    EXPECT_GT(tool.GetDragViewPreview().Bytes(), 0);
    Painter::cPicture lastMove;
    ASSERT_TRUE(lastMove.CreateCopy(buffer));
    view.timers.clear();
    Release({at.x + 14, at.y + 7});
    ASSERT_TRUE(tool.ReleasePending());
    EXPECT_EQ(view.timers, (std::vector<int>{int(cSelectTool::kReleaseTimer) * 1000 + 15}));
    EXPECT_EQ(doc.GetDirtyRect(), cRect()) << "handed to the worker";
    buffer.Fill(0x12345678u);
    ASSERT_TRUE(tool.DrawContentInScene(buffer, reduced.viewRect, reduced.mapping, reduced.viewRect));
    EXPECT_EQ(rows(lastMove, buffer, {0, 0}), 0) << "the view after the release: rows that differ";
    doc.RenderDirtyRect(&tool);  // waits for the worker and puts its composite in
    EXPECT_FALSE(BackgroundRenderPending(doc));
    Painter::cPicture shownComposite;
    ASSERT_TRUE(shownComposite.CreateCopy(doc.GetScene().composite));
    doc.GetScene().Render(nullptr, nullptr);
    EXPECT_EQ(rows(shownComposite, doc.GetScene().composite, {0, 0}), 0) << "after the release: rows that differ";
    view.killed.clear();
    tool.OnTimer(cSelectTool::kReleaseTimer);
    EXPECT_FALSE(tool.ReleasePending());
    EXPECT_EQ(view.killed, (std::vector<int>{int(cSelectTool::kReleaseTimer)}));
    EXPECT_FALSE(tool.GetDragViewPreview().Active());
    EXPECT_FALSE(tool.DrawContentInScene(buffer, reduced.viewRect, reduced.mapping, reduced.viewRect));
    doc.Undo();
  }
  Parallel::SetThreadCount(0);
}

// A textured background and four turned layers in a reduced view; the second
// and fourth move.
class SelectToolReduced : public SelectTool {
 protected:
  void SetUp() override {
    SelectTool::SetUp();
    auto background = std::make_unique<cMvBackground>();
    background->CreatePicture({100, 80}, u"Background");
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        std::uint8_t* p = background->picture.PixelAt(x, y);
        p[0] = std::uint8_t(x * 5 + y), p[1] = std::uint8_t(y * 7), p[2] = std::uint8_t((x ^ y) * 3), p[3] = 255;
      }
    Root().AddChild(std::move(background));
    std::rotate(Root().children.begin(), Root().children.end() - 1, Root().children.end());
    const std::int32_t modes[] = {0, 11, 19, 0};
    for (int i = 0; i < 4; ++i) {
      cMvImage* image = Add(Root(), Textured(u"L", {22 + i * 4, 18}, std::uint32_t(i) + 31, i % 2 == 0));
      Turn(*image, {20 + i * 16, 16 + i * 10}, 0.35f + 0.2f * float(i), {0.9f, 1.1f});
      image->blendMode = modes[i];
      image->opacity = i == 2 ? 180 : 255;
      layers.push_back(image);
    }
    view.mapping = reduced.mapping;
    doc.GetScene().Render(nullptr, nullptr);
    ASSERT_TRUE(buffer.Create32(reduced.viewRect.Width(), reduced.viewRect.Height()));
  }
  bool IsMoving(cMvObject* o) const { return o == layers[1] || o == layers[3]; }
  cPoint PressPoint() const {
    const cRect b = layers[1]->GetBounds(false);
    return {reduced.mapping.CanvasToClientX((b.left + b.right) / 2),
            reduced.mapping.CanvasToClientY((b.top + b.bottom) / 2)};
  }
  // The view's content after a move, against the rule: each layer that stays
  // drawn through the view's matrix, each moving one sampled where it stood at
  // the press (press: their placements through the view then) and laid at its
  // offset rounded to whole view pixels.
  int RowsDifferingFromTheRule(const std::vector<cMatrix3>& press) {
    buffer.Fill(0x12345678u);
    if (!tool.DrawContentInScene(buffer, reduced.viewRect, reduced.mapping, reduced.viewRect)) return -1;
    const cRect shown = reduced.Shown();
    const cMatrix3 toView = reduced.Matrix();
    Painter::cPicture expected;
    if (!expected.Create32(shown.Width(), shown.Height())) return -1;
    expected.Fill(0);
    Painter::cCanvas canvas(expected);
    std::size_t k = 0;
    for (Morlaven::cMvObjectWalker walker(Root()); !walker.IsDone(); walker.Next()) {
      cMvObject* object = walker.Current();
      if (!IsMoving(object)) {
        object->Draw(canvas, toView);
        continue;
      }
      auto* graphic = static_cast<cMvImage*>(object);
      const Painter::cPicture* source = nullptr;
      cMatrix3 now;
      if (!graphic->PrepareDrawSource(toView, source, now)) return -1;
      const cMatrix3& at = press[k++];
      const cPoint offset{std::int32_t(std::floor(double(now.m[6]) - double(at.m[6]) + 0.5)),
                          std::int32_t(std::floor(double(now.m[7]) - double(at.m[7]) + 0.5))};
      Painter::cPicture samples;
      const cRect box{-80, -80, 160, 160};
      if (!Painter::SampleTransformed(samples, box, at, *source, {0, 0, source->width, source->height})) return -1;
      canvas.Blend({box.left + offset.x, box.top + offset.y}, samples, {0, 0, samples.width, samples.height},
                   graphic->blendMode, graphic->opacity);
    }
    int differing = 0;
    for (int y = 0; y < expected.height; ++y)
      differing += std::memcmp(expected.Row(y), buffer.PixelAt(shown.left, shown.top + y),
                               std::size_t(expected.width) * 4) != 0;
    return differing;
  }
  std::vector<cMatrix3> MovingPlacements() {
    std::vector<cMatrix3> out;
    for (cMvImage* image : {layers[1], layers[3]}) {
      const Painter::cPicture* source = nullptr;
      cMatrix3 placed;
      if (image->PrepareDrawSource(reduced.Matrix(), source, placed)) out.push_back(placed);
    }
    return out;
  }
  // Rows of the composite that differ from a render of the whole scene.
  int RowsDifferingFromAFullRender() {
    Painter::cPicture shownComposite;
    if (!shownComposite.CreateCopy(doc.GetScene().composite)) return -1;
    doc.GetScene().Render(nullptr, nullptr);
    const Painter::cPicture& whole = doc.GetScene().composite;
    int differing = 0;
    for (int y = 0; y < whole.height; ++y)
      differing += std::memcmp(shownComposite.Row(y), whole.Row(y), std::size_t(whole.width) * 4) != 0;
    return differing;
  }
  void SelectMoving() {
    doc.SelectionVector() = {layers[1], layers[3]};
    tool.OnDocumentChanged(nullptr, 0x20, nullptr);
  }
  // The release's render put in, the view handed back and the move undone.
  void FinishAndUndo() {
    doc.RenderDirtyRect(&tool);
    tool.OnTimer(cSelectTool::kReleaseTimer);
    doc.Undo();
    doc.RenderDirtyRect(&tool);
  }

  const cReducedView reduced;
  std::vector<cMvImage*> layers;
  Painter::cPicture buffer;
};

TEST_F(SelectToolReduced, KeptSamplesServeTheNextDragAndAnEditedLayerIsSampledAnew) {
  // The view's paint before the first press has a worker sample every layer and
  // draw the background through the view, so the first press samples nothing,
  // nor does a second drag of the same layers; after pixels of a
  // layer that stays, of a moving one and of one under them are written (in
  // place, as a brush writes), the next press samples that layer alone and the
  // view shows its new pixels. Deactivating the tool drops what it kept; the
  // pointer over the view then has a worker sample ahead, and the press after it
  // samples nothing.
  for (int threads : {1, 8}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    Parallel::SetThreadCount(threads);
    tool.Deactivate();
    tool.Activate();
    EXPECT_FALSE(tool.DrawContentInScene(buffer, reduced.viewRect, reduced.mapping, reduced.viewRect));
    const struct {
      const char* what;
      int edited;  // the layer written before the press, -1 none
      int sampled;
    } drags[] = {{"first drag", -1, 0}, {"second drag", -1, 0}, {"a layer that stays edited", 2, 1},
                 {"again", -1, 0}, {"a moving layer edited", 3, 1}, {"a layer under them edited", 0, 1},
                 {"once more", -1, 0}};
    std::uint8_t shade = 40;
    for (const auto& drag : drags) {
      SCOPED_TRACE(drag.what);
      if (drag.edited >= 0) {
        Painter::cPicture& picture = layers[std::size_t(drag.edited)]->picture;
        for (int y = 2; y < picture.height - 2; ++y)
          for (int x = 3; x < picture.width - 3; ++x) {
            std::uint8_t* p = picture.PixelAt(x, y);
            p[0] = shade, p[1] = 255, p[2] = std::uint8_t(255 - shade), p[3] = 255;
          }
        shade = std::uint8_t(shade + 70);
        doc.AddDirtyRect(layers[std::size_t(drag.edited)]->GetBounds(true));
        doc.RenderDirtyRect(&tool);
      }
      SelectMoving();
      const std::vector<cMatrix3> press = MovingPlacements();
      ASSERT_EQ(press.size(), 2u);
      const cPoint at = PressPoint();
      Press(at);
      EXPECT_EQ(tool.GetDragViewPreview().SampledLayers(), drag.sampled);
      for (int i = 1; i <= 3; ++i) {
        Move({at.x + 3 * i, at.y + i});
        EXPECT_EQ(RowsDifferingFromTheRule(press), 0) << "move " << i << ": rows that differ";
      }
      Release({at.x + 9, at.y + 3});
      ASSERT_TRUE(tool.ReleasePending());
      doc.RenderDirtyRect(&tool);
      EXPECT_EQ(RowsDifferingFromAFullRender(), 0) << "after the release";
      FinishAndUndo();
    }
    tool.Deactivate();
    tool.Activate();
    EXPECT_FALSE(tool.DrawContentInScene(buffer, reduced.viewRect, reduced.mapping, reduced.viewRect));
    SelectMoving();
    const std::vector<cMatrix3> press = MovingPlacements();
    const cPoint at = PressPoint();
    Move({at.x - 5, at.y});
    Move(at);
    while (tool.GetDragViewPreview().SamplingAhead()) std::this_thread::yield();
    Press(at);
    EXPECT_EQ(tool.GetDragViewPreview().SampledLayers(), 0) << "sampled ahead";
    for (int i = 1; i <= 3; ++i) {
      Move({at.x + 3 * i, at.y + i});
      EXPECT_EQ(RowsDifferingFromTheRule(press), 0) << "sampled ahead, move " << i << ": rows that differ";
    }
    Release({at.x + 9, at.y + 3});
    doc.RenderDirtyRect(&tool);
    EXPECT_EQ(RowsDifferingFromAFullRender(), 0) << "sampled ahead, after the release";
    FinishAndUndo();
  }
  Parallel::SetThreadCount(0);
}

TEST_F(SelectToolReduced, AReleaseAfterManyMovesRendersWhatAFullRenderDoes) {
  // Sixty moves out and most of the way back add far more dirty parts than the
  // document keeps apart; the release's render covers where the layers were at
  // the press and where they are now, and the composite then equals a render of
  // the whole scene. With the composite rendered during the drag (another view
  // painting it), the release renders every place the drag passed instead.
  const struct {
    const char* what;
    bool renderedMidway;
    int threads;
  } cases[] = {{"preview only", false, 1}, {"preview only", false, 8}, {"rendered midway", true, 1},
               {"rendered midway", true, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << ", " << c.threads << " threads");
    Parallel::SetThreadCount(c.threads);
    EXPECT_FALSE(tool.DrawContentInScene(buffer, reduced.viewRect, reduced.mapping, reduced.viewRect));
    SelectOnly(layers[1]);
    const cPoint at = PressPoint();
    Press(at);
    cRect far;
    for (int i = 1; i <= 60; ++i) {
      const int step = i <= 30 ? i : 60 - i + 2;
      Move({at.x + step, at.y + step / 3});
      if (i == 30) far = layers[1]->GetBounds(true);
      if (c.renderedMidway && i == 30) doc.RenderDirtyRect(&tool);
      buffer.Fill(0);
      ASSERT_TRUE(tool.DrawContentInScene(buffer, reduced.viewRect, reduced.mapping, reduced.viewRect)) << i;
    }
    Release({at.x + 2, at.y});
    ASSERT_TRUE(tool.ReleasePending());
    // Where the layer went halfway lies outside what the release renders unless
    // the composite was rendered there meanwhile.
    const cRect area = tool.ReleaseArea();
    EXPECT_EQ(area.right >= far.right - 20, c.renderedMidway) << "the release's area ends at " << area.right;
    doc.RenderDirtyRect(&tool);
    EXPECT_EQ(RowsDifferingFromAFullRender(), 0) << "after the release";
    FinishAndUndo();
  }
  Parallel::SetThreadCount(0);
}

TEST_F(SelectToolReduced, AReleaseAfterARestTakesTheCompositeRenderedAhead) {
  // The pointer rests mid-drag: a worker renders what the release would render
  // there. A release where it rested takes that render as its own, done before
  // the release; a move after the rest, or the composite rendered in the drag
  // after it, drops it and the release renders its own, as does Shift pulling
  // the layers onto one axis without a move; Escape drops it. The composite then
  // equals a render of the whole scene.
  enum After { kNothing, kMove, kRender, kShift, kEscape };
  const struct {
    const char* what;
    After after;
    int threads;
  } cases[] = {{"released where it rested", kNothing, 1}, {"released where it rested", kNothing, 8},
               {"moved after the rest", kMove, 1},         {"moved after the rest", kMove, 8},
               {"rendered after the rest", kRender, 1},    {"rendered after the rest", kRender, 8},
               {"Shift after the rest", kShift, 1},        {"Shift after the rest", kShift, 8},
               {"Escape after the rest", kEscape, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << ", " << c.threads << " threads");
    Parallel::SetThreadCount(c.threads);
    EXPECT_FALSE(tool.DrawContentInScene(buffer, reduced.viewRect, reduced.mapping, reduced.viewRect));
    SelectMoving();
    const cPoint at = PressPoint();
    Press(at);
    cPoint end = at;
    for (int i = 1; i <= 20; ++i) {
      end = {at.x + i, at.y + i / 2};
      Move(end);
      ASSERT_TRUE(tool.DrawContentInScene(buffer, reduced.viewRect, reduced.mapping, reduced.viewRect)) << i;
      EXPECT_FALSE(RenderAheadPending(doc)) << "before the rest, move " << i;
    }
    EXPECT_NE(std::find(view.timers.begin(), view.timers.end(),
                        int(cSelectTool::kRestTimer) * 1000 + int(cSelectTool::kRestMilliseconds)),
              view.timers.end());
    tool.OnTimer(cSelectTool::kRestTimer);
    ASSERT_TRUE(RenderAheadPending(doc));
    while (!RenderAheadDone(doc)) std::this_thread::yield();
    if (c.after == kMove) {
      end = {at.x + 23, at.y + 7};
      Move(end);
      EXPECT_FALSE(RenderAheadPending(doc));
    } else if (c.after == kRender) {
      doc.RenderDirtyRect(&tool);
    } else if (c.after == kShift) {
      keys.shift = true;
      tool.OnKeyDown(16, 1, 0);  // Shift
      keys.shift = false;
    } else if (c.after == kEscape) {
      tool.CancelTransformDrag();
      EXPECT_FALSE(RenderAheadPending(doc));
      doc.RenderDirtyRect(&tool);
      EXPECT_EQ(RowsDifferingFromAFullRender(), 0) << "after Escape";
      continue;
    }
    const std::uint64_t taken = RenderAheadsTaken();
    Release(end);
    // The render in the drag left nothing for the release to render.
    ASSERT_EQ(tool.ReleasePending(), c.after != kRender);
    EXPECT_FALSE(RenderAheadPending(doc));
    EXPECT_EQ(RenderAheadsTaken() - taken, c.after == kNothing ? 1u : 0u);
    if (c.after == kNothing) EXPECT_TRUE(FinishBackgroundRender(doc, false)) << "done before the release";
    doc.RenderDirtyRect(&tool);
    EXPECT_EQ(RowsDifferingFromAFullRender(), 0) << "after the release";
    FinishAndUndo();
  }
  Parallel::SetThreadCount(0);
}

TEST_F(SelectTool, AReleaseRenderedInBandsIsTheFullRender) {
  // A wide canvas: the worker lays every layer over one band of rows at a time,
  // 63 to 150 rows here; the composite put in equals a render of the whole scene.
  ASSERT_TRUE(doc.NewBlank({8200, 400}));
  auto background = std::make_unique<cMvBackground>();
  background->CreatePicture({8200, 400}, u"Background");
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 8200; ++x) {
      std::uint8_t* p = background->picture.PixelAt(x, y);
      p[0] = std::uint8_t(x * 5 + y), p[1] = std::uint8_t(y * 7), p[2] = std::uint8_t((x ^ y) * 3), p[3] = 255;
    }
  Root().AddChild(std::move(background));
  std::vector<cMvImage*> placed;
  const std::int32_t modes[] = {0, 11, 19};
  for (int i = 0; i < 3; ++i) {
    cMvImage* image = Add(Root(), Textured(u"L", {3000, 60 + 20 * i}, std::uint32_t(i) + 7, i != 1));
    Turn(*image, {1500 + 2500 * i, 150 + 30 * i}, 0.02f + 0.03f * float(i), {1.1f, 1.3f});
    image->blendMode = modes[i];
    image->opacity = i == 2 ? 170 : 255;
    placed.push_back(image);
  }
  doc.GetScene().Render(nullptr, nullptr);
  for (int threads : {1, 8}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    Parallel::SetThreadCount(threads);
    for (cMvImage* image : placed) {
      doc.AddDirtyRect(image->GetBounds(true));
      image->transform.position.x += 37, image->transform.position.y += threads == 1 ? 9 : -9;
      image->UpdateMatrix();
      doc.AddDirtyRect(image->GetBounds(true));
    }
    ASSERT_TRUE(RenderDirtyRectInBackground(doc));
    ASSERT_TRUE(FinishBackgroundRender(doc, true));
    Painter::cPicture rendered;
    ASSERT_TRUE(rendered.CreateCopy(doc.GetScene().composite));
    doc.GetScene().Render(nullptr, nullptr);
    int differing = 0;
    for (int y = 0; y < 400; ++y)
      differing += std::memcmp(rendered.Row(y), doc.GetScene().composite.Row(y), std::size_t(8200) * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows that differ";
  }
  Parallel::SetThreadCount(0);
}

TEST_F(SelectTool, AMoveShowsTheCompositeWhereTheViewScaleCannotShowIt) {
  // The view at full size or larger, a layer that stays above the lowest moving
  // one in a colour-model mode, a scene style, a turn of the selection: the view
  // shows the composite, which after every move and at the release equals a
  // render of the whole scene.
  struct cCase {
    const char* what;
    bool reduced;
    std::int32_t aboveMode;
    bool sceneStyle;
    bool turn;
  };
  const cCase cases[] = {{"full size", false, 0, false, false},
                         {"a colour-model mode above", true, 5, false, false},
                         {"a scene style", true, 0, true, false},
                         {"a turn", true, 0, false, true}};
  cMvImage* above = Add(Root(), Textured(u"Above", {30, 26}, 3, false));
  Turn(*above, {30, 30}, 0.4f, {1.0f, 1.0f});
  const cReducedView reduced;
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.what);
    above->blendMode = c.aboveMode;
    doc.GetScene().sceneStyle.items.clear();
    doc.GetScene().sceneStyle.enabled = c.sceneStyle;
    if (c.sceneStyle) doc.GetScene().sceneStyle.items.push_back(std::make_unique<Style::cStyle::cDropShadow>());
    view.mapping = c.reduced ? reduced.mapping : cCoordMapping{};
    doc.GetScene().Render(nullptr, nullptr);
    SelectOnly(a);
    cRect handle;
    tool.LiveBox().HandleRectInView(handle, view.mapping, 11, cSelectTool::HandleMetric());
    const cPoint press = c.turn ? cPoint{(handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2}
                                : cPoint{view.mapping.CanvasToClientX(20), view.mapping.CanvasToClientY(20)};
    Press(press);
    Painter::cPicture buffer;
    ASSERT_TRUE(buffer.Create32(reduced.viewRect.Width(), reduced.viewRect.Height()));
    for (int i = 1; i <= 3; ++i) {
      Move({press.x + 3 * i, press.y + 2 * i});
      EXPECT_FALSE(tool.DrawContentInScene(buffer, reduced.viewRect, view.mapping, reduced.viewRect)) << i;
      doc.RenderDirtyRect(&tool);
    }
    Release({press.x + 9, press.y + 6});
    doc.RenderDirtyRect(&tool);
    Painter::cPicture shownComposite;
    ASSERT_TRUE(shownComposite.CreateCopy(doc.GetScene().composite));
    doc.GetScene().Render(nullptr, nullptr);
    int differing = 0;
    for (int y = 0; y < shownComposite.height; ++y)
      differing += std::memcmp(shownComposite.Row(y), doc.GetScene().composite.Row(y), std::size_t(shownComposite.width) * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows that differ";
    doc.Undo();
  }
  doc.GetScene().sceneStyle.items.clear();
}

TEST_F(SelectTool, ClicksSelectAddAndToggleObjects) {
  Press({20, 20});
  Release({20, 20});
  EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
  Press({70, 50}, kShift);
  Release({70, 50}, kShift);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
  // A Ctrl click on a selected object removes it at the release.
  Press({20, 20}, kCtrl);
  Release({20, 20}, kCtrl);
  EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
  // A plain click on one of several selected objects selects it alone.
  doc.SelectionVector() = {a, b};
  tool.OnDocumentChanged(nullptr, 0x20, nullptr);
  Press({70, 50});
  Release({70, 50});
  EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
}

TEST_F(SelectTool, ATransparentPixelStartsABand) {
  a->picture.Fill(0);  // A is wholly transparent now
  Press({20, 20});
  EXPECT_EQ(tool.GetDragKind(), cSelectTool::kDragBand);
  Release({20, 20});
}

TEST_F(SelectTool, AltPicksInsideAGroup) {
  cMvGroup* group = Add(Root(), MakeGroup(u"G"));
  Add(*group, MakeImage(u"C", {85, 5, 95, 15}, 0xFF0000FFu));
  group->UpdateBounds();
  Press({90, 10});
  Release({90, 10});
  EXPECT_EQ(Names(), (std::vector<std::string>{"G"}));
  keys.alt = true;
  Press({90, 10});
  Release({90, 10});
  EXPECT_EQ(Names(), (std::vector<std::string>{"C"}));
}

TEST_F(SelectTool, BandReplacesAddsAndToggles) {
  struct {
    std::vector<cMvObject*> before;
    std::uint32_t flags;
    std::vector<std::string> after;
  } cases[] = {
      {{}, 0, {"A"}},  // a band over A only (the background is left out)
      {{b}, kShift, {"B", "A"}},
      {{a, b}, kCtrl, {"B"}},
  };
  for (auto& c : cases) {
    doc.SelectionVector() = c.before;
    tool.OnDocumentChanged(nullptr, 0x20, nullptr);
    // From empty canvas inside the box: no object there, so a band.
    Press({45, 35}, c.flags);
    EXPECT_EQ(tool.GetDragKind(), cSelectTool::kDragBand);
    Move({2, 2}, c.flags);
    Release({2, 2}, c.flags);
    EXPECT_EQ(Names(), c.after) << c.flags;
  }
}

TEST_F(SelectTool, ADragMovesTheSelectionAsOneUndoStep) {
  Press({20, 20});
  Move({25, 22});
  Move({35, 24});
  Release({35, 24});
  EXPECT_EQ(a->transform.position, (cPoint{25, 14}));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Move"}));
  doc.Undo();
  EXPECT_EQ(a->transform.position, (cPoint{10, 10}));
  EXPECT_EQ(b->transform.position, (cPoint{60, 40}));
}

TEST_F(SelectTool, ShiftAtThePressLocksTheDominantAxis) {
  SelectOnly(a);
  Press({20, 20}, kShift);
  Move({30, 23}, kShift);
  EXPECT_EQ(tool.GetConstraint(), 4);
  Move({35, 30}, kShift);
  Release({35, 30}, kShift);
  EXPECT_EQ(a->transform.position, (cPoint{25, 10}));
}

TEST_F(SelectTool, HandleDragsRecordTheirLabelAndTheCentreRecordsNothing) {
  struct {
    std::int32_t kind;
    const char* label;  // null: nothing recorded
  } cases[] = {{cTransformBox::kHandleBottomRight, "Size"},
               {cTransformBox::kHandleRotateTopRight, "Rotate"},
               {cTransformBox::kHandleSkewBottom, "Shear"},
               {cTransformBox::kHandleCentre, nullptr}};
  for (auto& c : cases) {
    doc.SelectionVector() = {a, b};
    tool.OnDocumentChanged(nullptr, 0x20, nullptr);
    doc.GetHistory().ClearUndo();
    const cPoint at = HandleCentre(c.kind);
    cBoxHit hit;
    ASSERT_EQ(tool.HitTestBox(hit, at), c.kind);
    Drag(at, {at.x + 6, at.y + 9});
    if (c.label)
      EXPECT_EQ(Labels(), (std::vector<std::string>{c.label})) << c.kind;
    else
      EXPECT_TRUE(Labels().empty()) << c.kind;
  }
}

TEST_F(SelectTool, EscapeMidResizeRestoresEveryObjectAndRecordsNothing) {
  doc.SelectionVector() = {a, b};
  tool.OnDocumentChanged(nullptr, 0x20, nullptr);
  const Morlaven::cMvTransform ta = a->transform, tb = b->transform;
  const cPoint at = HandleCentre(cTransformBox::kHandleBottomRight);
  Press(at);
  Move({at.x + 30, at.y + 17});
  EXPECT_NE(b->transform, tb);
  tool.OnKeyDown(27, 1, 0);
  EXPECT_EQ(a->transform, ta);
  EXPECT_EQ(b->transform, tb);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  EXPECT_EQ(tool.GetDragKind(), 0);
}

TEST_F(SelectTool, CtrlAltDragMovesCopiesAndLeavesTheOriginals) {
  SelectOnly(a);
  keys.control = keys.alt = true;
  Drag({20, 20}, {30, 25});
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Copy Move", "Move"}));
  EXPECT_EQ(a->transform.position, (cPoint{10, 10}));
  ASSERT_EQ(doc.GetSelection().size(), 1u);
  EXPECT_NE(doc.GetSelection()[0], a);
  EXPECT_EQ(doc.GetSelection()[0]->transform.position, (cPoint{20, 15}));
}

TEST_F(SelectTool, TenRightArrowsAreOneUndoOfTenPixels) {
  SelectOnly(a);
  for (int i = 0; i < 10; ++i) tool.OnKeyDown(39, 1, 0);
  EXPECT_EQ(a->transform.position, (cPoint{20, 10}));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Move"}));
  doc.Undo();
  EXPECT_EQ(a->transform.position, (cPoint{10, 10}));
  keys.shift = true;
  tool.OnKeyDown(38, 1, 0);
  EXPECT_EQ(a->transform.position, (cPoint{10, 0}));
}

TEST_F(SelectTool, CtrlDownMakesTheSelectionOnePixelTaller) {
  SelectOnly(a);
  keys.control = true;
  tool.OnKeyDown(40, 1, 0);
  EXPECT_EQ(a->GetBounds(false), (cRect{10, 10, 40, 31}));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Move"}));
}

TEST_F(SelectTool, TabSkipsHiddenLockedAndBackgroundAndWraps) {
  cMvImage* hidden = Add(Root(), MakeImage(u"H", {0, 0, 5, 5}));
  hidden->visible = 0;
  cMvImage* locked = Add(Root(), MakeImage(u"L", {0, 0, 5, 5}));
  locked->locked = 1;
  SelectOnly(b);
  tool.OnKeyDown(9, 1, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
  tool.OnKeyDown(9, 1, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
}

TEST_F(SelectTool, TheVisitorLeavesLockedObjectsAndSurvivesAZeroSizeBox) {
  b->locked = 1;
  doc.SelectionVector() = {a, b};
  tool.OnDocumentChanged(nullptr, 0x20, nullptr);
  Drag({20, 20}, {23, 24});
  EXPECT_EQ(a->transform.position, (cPoint{13, 14}));
  EXPECT_EQ(b->transform.position, (cPoint{60, 40}));

  cTransformBox from, to;
  from.SetUp({5, 5}, 0.0f, {1.0f, 1.0f}, {5, 5}, {0, 0, 0, 0});
  to.SetUp({8, 9}, 0.0f, {1.0f, 1.0f}, {8, 9}, {0, 0, 10, 10});
  cObjectPlacementAdjustMethod adjust(from, to, false);
  adjust.Visit(a);
  EXPECT_EQ(a->transform.position, (cPoint{16, 18}));
  EXPECT_EQ(a->transform.scale, (cPointF{1.0f, 1.0f}));
}

TEST_F(SelectTool, ACornerDragScalesTheImageAndKeepsItsScale) {
  SelectOnly(a);
  const cPoint at = HandleCentre(cTransformBox::kHandleBottomRight);
  Drag(at, {at.x + 30, at.y + 20});  // 30 x 20 grows to 60 x 40
  EXPECT_FLOAT_EQ(a->transform.scale.x, 2.0f);
  EXPECT_FLOAT_EQ(a->transform.scale.y, 2.0f);
  const cRect bounds = a->GetBounds(false);
  EXPECT_EQ(bounds, (cRect{10, 10, 70, 50}));
}

TEST_F(SelectTool, PlacementValuesRecordByKindAndARunUndoesToItsStart) {
  SelectOnly(a);
  const Morlaven::cMvTransform start = a->transform;
  // A dragged angle run, then its final value: one entry that undoes to the start.
  tool.SetPlacementValue(2, 0, 0.3f, false);
  tool.SetPlacementValue(2, 0, 0.6f, false);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  tool.SetPlacementValue(2, 0, 7.0685835f, true);  // 405 degrees
  EXPECT_NEAR(a->transform.angle, 0.7853982f, 1e-5);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Rotate"}));
  doc.Undo();
  EXPECT_EQ(a->transform, start);

  struct {
    std::int32_t kind;
    const char* label;
  } cases[] = {{0, "Move"}, {1, "Move"}, {3, "Scale"}, {4, "Scale"}, {5, "Shear"}, {6, "Shear"}, {7, "Reset Transform"}};
  for (auto& c : cases) {
    doc.GetHistory().ClearUndo();
    tool.SetPlacementValue(c.kind, 30, 1.5f, true);
    EXPECT_EQ(Labels(), (std::vector<std::string>{c.label})) << c.kind;
  }
  doc.GetHistory().ClearUndo();
  tool.SetPlacementValue(0, 40, 0.0f, true);
  EXPECT_EQ(tool.LiveBox().placement.position.x, 40);
}

TEST_F(SelectTool, ADragSnapsToAGuideUnlessCtrlIsHeld) {
  doc.GetScene().guides.verticalGuides.push_back(Morlaven::cMvGuide{50, 0});
  view.switches = {false, true, false};
  // A's right edge, 40, dragged 7 to 47, is pulled 3 further onto the guide.
  SelectOnly(a);
  Drag({20, 20}, {27, 20});
  EXPECT_EQ(a->transform.position, (cPoint{20, 10}));
  EXPECT_EQ(a->GetBounds(false).right, 50);
  EXPECT_TRUE(doc.GetSnapLines().empty()) << "the release takes the snap lines away";
  doc.Undo();
  Drag({20, 20}, {27, 20}, kCtrl);
  EXPECT_EQ(a->transform.position, (cPoint{17, 10}));
  // A resize by the right edge snaps that edge as well.
  doc.Undo();
  SelectOnly(a);
  const cPoint at = HandleCentre(cTransformBox::kHandleRight);
  Drag(at, {at.x + 6, at.y});
  EXPECT_EQ(a->GetBounds(false).right, 50);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Size"}));
}

TEST_F(SelectTool, EveryAltArrowCopyIsRecordedAndUndoes) {
  SelectOnly(a);
  auto pixels = [&] {
    auto* image = static_cast<cMvImage*>(doc.GetCurrentObject());
    std::vector<std::uint32_t> out;
    for (int y = 0; y < image->picture.height; ++y)
      for (int x = 0; x < image->picture.width; ++x)
        out.push_back(*reinterpret_cast<const std::uint32_t*>(image->picture.PixelAt(x, y)));
    return out;
  };
  const std::vector<std::uint32_t> start = pixels();
  Painter::cRegionMask& region = doc.GetRegion();
  ASSERT_TRUE(region.CreateFilled(4, 4, 255));
  region.x = region.y = 12;
  region.empty = false;
  tool.OnKeyDown(39, 1, 0);  // lifts the pixels and moves them
  keys.alt = true;
  tool.OnKeyDown(39, 1, 0);  // a copy stays behind
  tool.OnKeyDown(39, 1, 0);  // and another: the first copy must not be lost
  keys.alt = false;
  tool.CommitObjectDrag();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Move", "Copy", "Copy"}));
  for (int i = 0; i < 3; ++i) doc.Undo();
  EXPECT_EQ(pixels(), start);
}

class SelectToolTexts : public SelectTool {
 protected:
  void SetUp() override {
    SelectTool::SetUp();
    auto made = std::make_unique<Morlaven::cMvText>();
    made->name.Assign(u"T");
    made->AppendDefaultParagraph();
    made->InsertText(0, u"ab\ncd");
    text = Add(Root(), std::move(made));
    auto stock = std::make_unique<Morlaven::cMvStockShape>();
    stock->name.Assign(u"S");
    stock->SetSize(10, 10);
    stock->RenderShape();
    shape = Add(Root(), std::move(stock));
  }
  std::uint32_t TextColor() { return text->GetCharAttrAt(0)->Color; }
  Morlaven::cMvText* Text() {
    for (cMvObject* o : doc.GetSelection())
      if (o->name == Container::cWideString(u"T")) return static_cast<Morlaven::cMvText*>(o);
    return nullptr;
  }
  MorlavenTest::cBoxGlyphsInstalled glyphs;
  Morlaven::cMvText* text = nullptr;
  Morlaven::cMvStockShape* shape = nullptr;
};

TEST_F(SelectToolTexts, AColourGoesToTheTextAndShapeOnlyAsOneStep) {
  doc.SelectionVector() = {text, a, shape};
  tool.OnDocumentChanged(nullptr, 0x20, nullptr);
  const std::uint32_t imageBefore = *reinterpret_cast<const std::uint32_t*>(a->picture.PixelAt(0, 0));
  tool.OnColorChanged(0xFF123456u, true, nullptr, false);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Color"}));
  ASSERT_NE(Text(), nullptr);
  EXPECT_EQ(Text()->GetCharAttrAt(0)->Color, 0xFF123456u);
  EXPECT_EQ(Text()->GetCharAttrAt(4)->Color, 0xFF123456u) << "every paragraph";
  auto* recoloured = dynamic_cast<Morlaven::cMvStockShape*>(doc.GetSelection()[2]);
  ASSERT_NE(recoloured, nullptr);
  EXPECT_EQ(recoloured->fill.color, 0xFF123456u);
  EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(a->picture.PixelAt(0, 0)), imageBefore);
  tool.OnColorChanged(0xFF00FF00u, true, nullptr, true);
  recoloured = dynamic_cast<Morlaven::cMvStockShape*>(doc.GetSelection()[2]);
  EXPECT_EQ(recoloured->stroke.color, 0xFF00FF00u) << "stroke: the line colour";
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(Text()->GetCharAttrAt(0)->Color, 0xFF000000u);
  // Nothing without a text, path or shape.
  SelectOnly(a);
  doc.GetHistory().ClearUndo();
  tool.OnColorChanged(0xFF123456u, true, nullptr, false);
  EXPECT_TRUE(Labels().empty());
}

TEST_F(SelectToolTexts, SelectingATextShowsItsStyleAndFontAndAlignmentApply) {
  cFontStyle big;
  big.Size = 40.0f;
  text->SetAttributeAll(big, cFontStyle::kFieldSize);
  text->SetAlignmentAll(1);
  SelectOnly(text);
  EXPECT_EQ(TextToolStyle().font.Size, 40.0f);
  EXPECT_EQ(TextToolStyle().alignment, 1);

  TextToolStyle().font.Size = 12.0f;
  TextToolStyle().font.Color = 0xFFFF0000u;
  tool.ApplyFontToTexts(cFontStyle::kFieldSize, true, nullptr);
  ASSERT_NE(Text(), nullptr);
  EXPECT_EQ(Text()->GetCharAttrAt(0)->Size, 12.0f);
  EXPECT_EQ(Text()->GetCharAttrAt(0)->Color, 0xFF000000u) << "only the masked field";
  tool.SetTextAlignment(2);
  EXPECT_EQ(Text()->paragraphs[0]->alignment, 2);
  EXPECT_EQ(Text()->paragraphs[1]->alignment, 2);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Font", "Text Align"}));
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(Text()->GetCharAttrAt(0)->Size, 40.0f);
  EXPECT_EQ(Text()->paragraphs[0]->alignment, 1);
}

TEST_F(SelectToolTexts, F2AndADoubleClickEnterTextEditingOnlyOnAText) {
  std::vector<cMvObject*> begun;
  SetBeginTextEditHook([&](cMvObject* t, cPoint) { begun.push_back(t); });
  SelectOnly(a);
  tool.OnKeyDown(113, 1, 0);
  EXPECT_TRUE(keys.changes.empty());
  SelectOnly(text);
  tool.OnKeyDown(113, 1, 0);
  cPoint p{1, 1};
  tool.OnLButtonDblClk(0, p);
  SetBeginTextEditHook(nullptr);
  EXPECT_EQ(keys.changes, (std::vector<std::int32_t>{ID_TOOL_TEXT, ID_TOOL_TEXT}));
  EXPECT_EQ(begun, (std::vector<cMvObject*>{text, text}));
}

TEST_F(SelectTool, TheSelectToolIsRegisteredWithTheFrame) {
  ClearToolMakers();
  InstallSelectTools();
  ASSERT_NE(FindToolMaker(ToolKind::Select), nullptr);
  ASSERT_NE(FindToolMaker(ToolKind::BatchSelect), nullptr);
  std::unique_ptr<cTool> made = (*FindToolMaker(ToolKind::Select))();
  EXPECT_NE(dynamic_cast<cSelectTool*>(made.get()), nullptr);
  ClearToolMakers();
}

}  // namespace
}  // namespace EditorTest
