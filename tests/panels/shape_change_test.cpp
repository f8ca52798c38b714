// Shape attribute records applied to objects, the shape tool's template and the
// selection: which field each code sets, who takes a change by the current tool,
// and that a dragged value is one undo step back to where the drag began.
#include <gtest/gtest.h>

#include <memory>

#include "document/path.h"
#include "document/shape.h"
#include "editor/doc_fixture.h"
#include "frame/shape_change.h"

namespace {

using namespace EditorTest;
using Morlaven::cMvPath;
using Morlaven::cMvShape;
using Morlaven::cMvStockShape;
namespace C = ShapeChangeCode;

// Applies shape change records at two levels and checks where each value lands.
// ApplyShapeAttributeToObject writes one record into one object and says whether it took it;
// ApplyShapeAttributeChange uses the target to choose between the shape tool's template and the
// document's selection. Calls that are not final gather in a run, which becomes one undo step at
// the final call or when a different change begins. The run must therefore be the same object for
// all calls of a drag, which is why the fixture owns it.
cShapeChange Change(std::int32_t code, std::uint8_t flag, std::uint32_t colour, std::int32_t value, float real) {
  cShapeChange c;
  c.code = code;
  c.flag = flag;
  c.color = colour;
  c.value = value;
  c.real = real;
  return c;
}

// Size and position are stored apart: {10, 10, 50, 50} gives a size of 40 by 40 placed at (10,
// 10). Invalidate follows because the fields were written directly.
std::unique_ptr<cMvStockShape> MakeStock(std::int32_t kind, cRect r) {
  auto s = std::make_unique<cMvStockShape>();
  s->shapeKind = kind;
  s->size = {float(r.right - r.left), float(r.bottom - r.top)};
  s->SetPosition(r.left, r.top);
  s->Invalidate();
  return s;
}

TEST(ShapeChangeRecord, EachCodeSetsItsField) {
  struct Case {
    cShapeChange change;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    bool (*check)(const cMvStockShape&);
  };
  const Case cases[] = {
      {Change(C::kFilled, 0, 0, 0, 0), [](const cMvStockShape& s) { return s.fillEnabled == 0; }},
      {Change(C::kFillColor, 0, 0xFF112233u, 0, 0), [](const cMvStockShape& s) { return s.fill.color == 0xFF112233u; }},
      {Change(C::kFillOverlap, 0, 0, 0, 0), [](const cMvStockShape& s) { return s.fill.fillRule == 0; }},
      {Change(C::kStroked, 1, 0, 0, 0), [](const cMvStockShape& s) { return s.strokeEnabled == 1; }},
      {Change(C::kStrokeColor, 0, 0x80FF0000u, 0, 0),
       [](const cMvStockShape& s) { return s.stroke.color == 0x80FF0000u; }},
      {Change(C::kStrokeWidth, 0, 0, 0, 7.5f), [](const cMvStockShape& s) { return s.stroke.width == 7.5f; }},
      {Change(C::kLineStyle, 0, 0, 3, 0), [](const cMvStockShape& s) { return s.stroke.dashStyle == 3; }},
      {Change(C::kLineJoin, 0, 0, 2, 0), [](const cMvStockShape& s) { return s.stroke.join == 2; }},
      {Change(C::kStartCap, 0, 0, 18, 0), [](const cMvStockShape& s) { return s.stroke.startCap == 18; }},
      {Change(C::kEndCap, 0, 0, 20, 0), [](const cMvStockShape& s) { return s.stroke.endCap == 20; }},
      {Change(C::kDashCap, 0, 0, 2, 0), [](const cMvStockShape& s) { return s.stroke.dashCap == 2; }},
      {Change(C::kCornerCount, 0, 0, 7, 0), [](const cMvStockShape& s) { return s.cornerCount == 7; }},
      {Change(C::kSpokeRate, 0, 0, 0, 0.25f), [](const cMvStockShape& s) { return s.innerRatio == 0.25f; }},
      {Change(C::kRoundness, 0, 0, 0, 33.5f),
       [](const cMvStockShape& s) { return s.cornerRadius.x == 33.5f && s.cornerRadius.y == 33.5f; }},
      {Change(C::kRoundnessPercent, 0, 0, 0, 0), [](const cMvStockShape& s) { return s.relativeCorners == 0; }},
  };
  for (const Case& c : cases) {
    cMvStockShape shape;
    // The overlap case sends 0, so the rule starts at 1 to make the write visible.
    shape.fill.fillRule = 1;
    EXPECT_TRUE(ApplyShapeAttributeToObject(c.change, shape)) << c.change.code;
    EXPECT_TRUE(c.check(shape)) << c.change.code;
  }
  // Codes that set nothing, and a stock code on a path.
  cMvStockShape shape;
  const cMvStockShape before = shape;
  for (std::int32_t code : {0, 1, 13, 14, 19, 20, -1})
    EXPECT_FALSE(ApplyShapeAttributeToObject(Change(code, 1, 1, 1, 1), shape)) << code;
  EXPECT_EQ(shape.stroke.width, before.stroke.width);
  // A path has a stroke but no corner count, so it refuses the stock code and takes the width.
  cMvPath path;
  EXPECT_FALSE(ApplyShapeAttributeToObject(Change(C::kCornerCount, 0, 0, 9, 0), path));
  EXPECT_TRUE(ApplyShapeAttributeToObject(Change(C::kStrokeWidth, 0, 0, 0, 4), path));
  EXPECT_EQ(path.stroke.width, 4.0f);
}

// Holds a selected star, an unselected image and a template outside the document. Neither tool
// flag is set here, so a change goes to the selection unless a test sets one.
class ShapeChangeTest : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    host.active = &doc;
    star = Add(Root(), MakeStock(cMvStockShape::Star, {10, 10, 50, 50}));
    image = Add(Root(), MakeImage(u"Image", {0, 0, 20, 20}));
    doc.Select(star, false, false);
    target.document = &doc;
    target.shapeTemplate = &shapeTemplate;
  }
  std::string Newest() {
    auto* a = doc.GetHistory().GetNewestUndo();
    return a ? Narrow(a->GetName().c_str()) : "";
  }
  // False for final stands for a value still being dragged, true for the release or a single
  // finished change.
  bool Apply(const cShapeChange& c, bool final) { return ApplyShapeAttributeChange(c, target, nullptr, final, run); }

  cMvStockShape* star = nullptr;
  cMvImage* image = nullptr;
  cMvStockShape shapeTemplate;
  cShapeChangeTarget target;
  cShapeChangeRun run;
};

TEST_F(ShapeChangeTest, TheShapeToolTakesChangesIntoItsTemplateOnly) {
  target.shapeToolCurrent = true;
  EXPECT_TRUE(Apply(Change(C::kStrokeWidth, 0, 0, 0, 9), true));
  EXPECT_TRUE(Apply(Change(C::kCornerCount, 0, 0, 8, 0), true));
  EXPECT_EQ(shapeTemplate.stroke.width, 9.0f);
  EXPECT_EQ(shapeTemplate.cornerCount, 8);
  EXPECT_EQ(star->stroke.width, 1.0f);
  EXPECT_EQ(star->cornerCount, 3);
  // The template is not part of the document, so changing it leaves nothing to undo.
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
}

TEST_F(ShapeChangeTest, ThePathToolTakesShapeCodesIntoTheTemplateAndOutsideItsLineModesTheSelection) {
  target.pathToolCurrent = true;
  struct Case {
    std::int32_t mode;
    bool selectionChanges;
  };
  for (const Case c : {Case{2, false}, Case{3, false}, Case{0, true}, Case{1, true}}) {
    target.pathMode = c.mode;
    // Each mode gets its own width, 12, 13, 10 and 11 in loop order, so a width left from an
    // earlier pass can't be taken for a new one.
    const float width = float(10 + c.mode);
    Apply(Change(C::kStrokeWidth, 0, 0, 0, width), true);
    EXPECT_EQ(shapeTemplate.stroke.width, width) << c.mode;
    EXPECT_EQ(star->stroke.width == width, c.selectionChanges) << c.mode;
  }
  // Stock codes are not the template's while the path tool is current.
  Apply(Change(C::kCornerCount, 0, 0, 6, 0), true);
  EXPECT_EQ(shapeTemplate.cornerCount, 3);
  EXPECT_EQ(star->cornerCount, 6);
}

TEST_F(ShapeChangeTest, AWidthDragIsOneShapeStepThatUndoesToItsStart) {
  // Written directly, so 2 is the width before the drag and no step exists yet. Undo has to return
  // to it and not to 5, the last value before the release.
  star->stroke.width = 2.0f;
  for (float w : {3.0f, 4.0f, 5.0f}) Apply(Change(C::kStrokeWidth, 0, 0, 0, w), false);
  EXPECT_EQ(star->stroke.width, 5.0f);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);  // nothing until the release
  Apply(Change(C::kStrokeWidth, 0, 0, 0, 6.0f), true);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(Newest(), "Shape");
  doc.Undo();
  EXPECT_EQ(star->stroke.width, 2.0f);
  doc.RedoCommand();
  EXPECT_EQ(star->stroke.width, 6.0f);
  // A second final change is its own step.
  Apply(Change(C::kCornerCount, 0, 0, 9, 0), true);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 2u);
  doc.Undo();
  EXPECT_EQ(star->cornerCount, 3);
}

TEST_F(ShapeChangeTest, AnUnfinishedRunIsRecordedWhenAnotherBegins) {
  Apply(Change(C::kStrokeWidth, 0, 0, 0, 3.0f), false);
  // The width run was never finished. This change of another code first records it and then adds
  // its own step, so two undos are needed to reach the starting width of 1.
  Apply(Change(C::kFillColor, 0, 0xFF00FF00u, 0, 0), true);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 2u);
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(star->stroke.width, 1.0f);
}

TEST_F(ShapeChangeTest, ATransformedShapeIsBakedFirstAndUndoBringsBackItsTransform) {
  star->transform.scale = {2.0f, 2.0f};
  star->transform.angle = 0.5f;
  star->UpdateMatrix();
  // Kept before the change as the measure for both directions: 40 becomes 80 when the scale of 2
  // is baked in, and 40 again after undo.
  const cPointF size = star->size;
  Apply(Change(C::kStrokeWidth, 0, 0, 0, 4.0f), true);
  // Fetched from the document again, here and after the undo, because the object behind the
  // selection may no longer be the one star points to.
  cMvStockShape* now = dynamic_cast<cMvStockShape*>(doc.GetCurrentObject());
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->transform.scale.x, 1.0f);  // the scale went into the size
  EXPECT_EQ(now->size.x, size.x * 2);
  EXPECT_EQ(now->stroke.width, 4.0f);
  EXPECT_EQ(Newest(), "Shape");
  // A single undo must bring back scale, size and stroke width together, so the baking may not be
  // a step of its own.
  doc.Undo();
  now = dynamic_cast<cMvStockShape*>(doc.GetCurrentObject());
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->transform.scale.x, 2.0f);
  EXPECT_EQ(now->size.x, size.x);
  EXPECT_EQ(now->stroke.width, 1.0f);
}

TEST_F(ShapeChangeTest, ObjectsOfAnotherClassAndEmptyCodesChangeNothing) {
  // With only an image selected no object can take the code, so the call returns false.
  doc.Select(image, false, false);
  EXPECT_FALSE(Apply(Change(C::kStrokeWidth, 0, 0, 0, 4.0f), true));
  EXPECT_FALSE(Apply(Change(C::kCornerCount, 0, 0, 4, 0), true));
  doc.Select(star, false, false);
  EXPECT_FALSE(Apply(Change(13, 0, 0, 4, 0), true));
  EXPECT_FALSE(Apply(Change(30, 0, 0, 4, 0), true));
  EXPECT_EQ(star->cornerCount, 3);
  // Without a document nothing is taken and nothing breaks.
  target.document = nullptr;
  EXPECT_FALSE(Apply(Change(C::kStrokeWidth, 0, 0, 0, 4.0f), true));
  EXPECT_EQ(star->stroke.width, 1.0f);
}

TEST_F(ShapeChangeTest, EverySelectedShapeTakesTheChangeAndTheViewsHearIt) {
  cMvStockShape* second = Add(Root(), MakeStock(cMvStockShape::Rectangle, {60, 10, 90, 40}));
  // The second argument true adds to the selection, so star, rectangle and image are all selected.
  // The image can't take a fill colour but must not stop the other two.
  doc.Select(second, true, false);
  doc.Select(image, true, false);
  // Selecting may have logged entries too; clearing them leaves just what the change sends.
  host.log.clear();
  EXPECT_TRUE(Apply(Change(C::kFillColor, 0, 0xFF0000FFu, 0, 0), true));
  // One notice for the whole change, not one for each shape.
  EXPECT_EQ(host.log, std::vector<std::string>{"main 4"});
  EXPECT_EQ(star->fill.color, 0xFF0000FFu);
  EXPECT_EQ(second->fill.color, 0xFF0000FFu);
  // Both shapes share one step, so the single undo below must restore both colours.
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  doc.Undo();
  EXPECT_NE(star->fill.color, 0xFF0000FFu);
  EXPECT_NE(second->fill.color, 0xFF0000FFu);
}

}  // namespace
