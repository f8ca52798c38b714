// Presets to and from the current tool, over real documents and a host double that
// holds the tools' records and counts the refreshes it is asked for (both builds).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/path.h"
#include "document/styles/fill_items.h"
#include "document/styles/shadow_items.h"
#include "editor/doc_fixture.h"
#include "presets/preset_transfer.h"
#include "presets/set_kinds.h"
#include "resources/resource_ids.h"

namespace {

using namespace EditorTest;
using Morlaven::cImageBrush;
using Morlaven::cMvPath;
using Morlaven::cMvShape;
using Morlaven::cMvStockShape;

// Stands in for the editor. The transfers reach tools, panels and documents through this
// interface; a test sets the fields below, applies a preset and then reads the same fields.
// Getters hand out pointers to the members, so changes made by a transfer are seen directly, while
// notifications are logged or counted.
class cHostDouble : public cPresetTransferHost {
 public:
  std::int32_t CurrentTool() override { return tool; }
  cMvDoc* ActiveDocument() override { return document; }
  cImageBrush* ToolBrush(std::int32_t which) override {
    // Any other tool gives null, which is how a transfer learns that the tool has no brush.
    return which == ID_TOOL_BRUSH ? &brush : which == ID_TOOL_ERASER ? &eraser : which == ID_TOOL_CLONE_BRUSH ? &clone : nullptr;
  }
  void BrushChanged(std::int32_t which) override { brushChanged.push_back(which); }
  Painter::cGradationFill* GradationFillSettings() override { return &gradationFill; }
  // Only the name is kept, which is enough to tell that the preset arrived here and not at the
  // gradient map.
  void SetGradationFillPreset(const Painter::cGradationFill& preset) override { fillPreset = preset.Name; }
  bool SetGradientMapGradation(const Painter::cGradationFill& preset) override {
    // False means that no gradient map is there to take the gradation, and the name is left unset.
    if (!gradientMapOpen) return false;
    gradientMap = preset.Name;
    return true;
  }
  bool StyleListVisible() override { return true; }
  Style::cStyle::cItem* SelectedStyleItem() override { return selectedItem; }
  void ApplyStyleItemChange(Style::cStyle::cItem&, std::int32_t code) override { codes.push_back(code); }
  Style::cStyle* StyleListStyle() override { return &listStyle; }
  void ShowSceneStyle() override { ++sceneStyleShown; }
  Style::cStyle::cFrame* StyleToolFrame() override { return &styleFrame; }
  Morlaven::cMvStockShape* ShapeSettings() override { return &shapeSettings; }
  void ShapeSettingsChanged(std::uint32_t hint) override { hints.push_back(hint); }
  void RefreshStrokePanel(std::uint32_t hint) override { hints.push_back(hint); }
  cFontStyle* TextSettings() override { return &text; }
  void ApplyFontChoice(const void*) override { ++fontChoices; }

  std::int32_t tool = ID_TOOL_SELECT;
  cMvDoc* document = nullptr;
  // Three separate brushes, so a preset that lands in the wrong tool's brush is noticed.
  cImageBrush brush, eraser, clone;
  std::vector<std::int32_t> brushChanged;
  Painter::cGradationFill gradationFill;
  Container::cWideString fillPreset, gradientMap;
  bool gradientMapOpen = false;
  // Not owned: it points at a style item that lives in the test's own scope.
  Style::cStyle::cItem* selectedItem = nullptr;
  std::vector<std::int32_t> codes;
  Style::cStyle listStyle;
  int sceneStyleShown = 0;
  Style::cStyle::cFrame styleFrame;
  Morlaven::cMvStockShape shapeSettings;
  std::vector<std::uint32_t> hints;
  cFontStyle text;
  int fontChoices = 0;
};

class PresetTransferTest : public DocFixture {
 protected:
  void SetUp() override {
    // The base fixture sets up the document first, and only then is its address handed to the
    // host.
    DocFixture::SetUp();
    host.document = &doc;
    // Each set gets the transfer for its kind, and all seven work on the one host. Without this
    // step a set has no link to the tools.
    brushes.transfer = PresetTransfer::MakeBrushTransfer(host);
    gradations.transfer = PresetTransfer::MakeGradationTransfer(host);
    styles.transfer = PresetTransfer::MakeStyleTransfer(host);
    frames.transfer = PresetTransfer::MakeFrameTransfer(host);
    paths.transfer = PresetTransfer::MakePathTransfer(host);
    shapes.transfer = PresetTransfer::MakeShapeTransfer(host);
    fonts.transfer = PresetTransfer::MakeFontTransfer(host);
  }
  // A brush whose every value differs from the defaults the host's brushes keep.
  static std::unique_ptr<cImageBrush> DistinctBrush() {
    auto b = std::make_unique<cImageBrush>();
    b->BrushName = u"Preset";
    b->Color = 0xFF00FF00u;
    b->Diameter = 77;
    b->SoftnessPercent = 42;
    b->ColorEnable = 1;
    b->KeepColor = 1;
    b->SizeEnable = 1;
    return b;
  }
  cMvStockShape* AddStockShape(const char16_t* name) {
    auto shape = std::make_unique<cMvStockShape>();
    shape->name = name;
    shape->SetSize(20, 10);
    shape->strokeEnabled = 1;
    // A stroke colour and width that no preset here uses, so the tests can tell whether a preset
    // changed them.
    shape->stroke.color = 0xFF112233u;
    shape->stroke.width = 3.0f;
    // The document takes ownership. The pointer returned is only for looking at the shape while
    // the document holds it.
    return Add(Root(), std::move(shape));
  }

  // Declared before the sets because members are destroyed in reverse order: the sets and their
  // transfers go first, while the host still exists.
  cHostDouble host;
  cBrushSetCore brushes;
  cGradationSetCore gradations;
  cStyleSetCore styles;
  cFrameSetCore frames;
  cPathSetCore paths;
  cShapeSetCore shapes;
  cFontSetCore fonts;
};

TEST_F(PresetTransferTest, BrushPresetGoesToTheToolsBrushByTheCurrentTool) {
  struct Case {
    const char* what;
    std::int32_t tool;
    // A pointer to member, since the host is reset for each case; it is bound to the fresh host
    // inside the loop.
    cImageBrush cHostDouble::*receiver;
    bool keepsColorAndDiameter;
    bool effectsOff;
  } cases[] = {
      {"select tool: the brush tool's brush", ID_TOOL_SELECT, &cHostDouble::brush, true, false},
      {"brush tool", ID_TOOL_BRUSH, &cHostDouble::brush, true, false},
      {"eraser", ID_TOOL_ERASER, &cHostDouble::eraser, true, true},
      {"clone brush: everything", ID_TOOL_CLONE_BRUSH, &cHostDouble::clone, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the logs and brushes of the case before. The host is assigned in place and not
    // replaced by another object, so the transfers made in SetUp still work on it.
    host = cHostDouble();
    host.document = &doc;
    host.tool = c.tool;
    brushes.Items().clear();
    brushes.Items().push_back(DistinctBrush());
    cImageBrush& receiver = host.*c.receiver;
    // Colour and diameter get values that differ from both the preset's and the defaults, so
    // "kept" and "reset" cannot be confused.
    receiver.Color = 0xFF0000FFu;
    receiver.Diameter = 9;
    ASSERT_TRUE(brushes.ApplyToCurrentTool(0));
    EXPECT_EQ(receiver.SoftnessPercent, 42);
    EXPECT_EQ(receiver.SizeEnable, 1);
    EXPECT_EQ(receiver.Color, c.keepsColorAndDiameter ? 0xFF0000FFu : 0xFF00FF00u);
    EXPECT_EQ(receiver.Diameter, c.keepsColorAndDiameter ? 9 : 77);
    // The preset has both colour settings on, and the eraser must end with them off. SizeEnable
    // above does get through, so only the colour effects are held back.
    EXPECT_EQ(receiver.ColorEnable, c.effectsOff ? 0 : 1);
    EXPECT_EQ(receiver.KeepColor, c.effectsOff ? 0 : 1);
    ASSERT_EQ(host.brushChanged.size(), 1u);
    // With the select tool the brush tool's brush is the one changed, so the notice must name the
    // brush tool and not the current tool.
    EXPECT_EQ(host.brushChanged[0], c.tool == ID_TOOL_SELECT ? ID_TOOL_BRUSH : c.tool);
  }
}

TEST_F(PresetTransferTest, BrushAddAndReplaceTakeFromBrushToolsOnly) {
  host.brush.SoftnessPercent = 13;
  host.tool = ID_TOOL_SELECT;
  // Adding is stricter than applying: with the select tool a preset can be applied to the brush
  // tool's brush, but no preset is taken from it.
  EXPECT_FALSE(brushes.AddFromCurrentTool(u"none"));
  EXPECT_TRUE(brushes.Items().empty());
  host.tool = ID_TOOL_BRUSH;
  ASSERT_TRUE(brushes.AddFromCurrentTool(u"mine"));
  ASSERT_EQ(brushes.Items().size(), 1u);
  EXPECT_EQ(brushes.Items()[0]->SoftnessPercent, 13);
  EXPECT_EQ(brushes.Items()[0]->BrushName, u"mine");

  // The text tool: Replace only renames.
  brushes.Items().push_back(DistinctBrush());
  host.tool = ID_TOOL_TEXT;
  // Succeeds although the text tool has no brush to take settings from. The checks below show that
  // the preset's old values stay.
  ASSERT_TRUE(brushes.ReplaceItem(1, u"renamed"));
  EXPECT_EQ(brushes.Items()[1]->BrushName, u"renamed");
  EXPECT_EQ(brushes.Items()[1]->SoftnessPercent, 42);
  EXPECT_EQ(brushes.Items()[1]->Diameter, 77);
  // The eraser: its settings, and the name.
  host.tool = ID_TOOL_ERASER;
  host.eraser.SoftnessPercent = 5;
  ASSERT_TRUE(brushes.ReplaceItem(1, u"from eraser"));
  EXPECT_EQ(brushes.Items()[1]->SoftnessPercent, 5);
  EXPECT_EQ(brushes.Items()[1]->BrushName, u"from eraser");
}

TEST_F(PresetTransferTest, StyleBecomesTheSceneStyleOrOneUndoStepOverTheSelection) {
  auto preset = std::make_unique<Style::cStyle>();
  preset->items.push_back(Style::MakeItem(Style::kDropShadow));
  styles.Items().push_back(std::move(preset));

  // Nothing is selected yet, so the style goes to the scene itself and the host is asked to show
  // it.
  ASSERT_TRUE(styles.ApplyToCurrentTool(0));
  ASSERT_EQ(Scene().sceneStyle.items.size(), 1u);
  EXPECT_NE(dynamic_cast<Style::cStyle::cDropShadow*>(Scene().sceneStyle.items[0].get()), nullptr);
  EXPECT_EQ(host.sceneStyleShown, 1);

  std::vector<cMvImage*> images;
  for (int i = 0; i < 3; ++i) {
    images.push_back(Add(Root(), MakeImage(u"layer", {10 * i, 10, 10 * i + 8, 18})));
    // Each image starts with a style of another kind, so the test can tell a replaced style from
    // an added one and see whether undo brings the old one back.
    images.back()->layerStyle.items.push_back(Style::MakeItem(Style::kOuterGlow));
    // The first image starts a new selection and the later ones are added to it, which gives the
    // three counted below.
    doc.Select(images.back(), i > 0, false);
  }
  ASSERT_EQ(doc.GetSelection().size(), 3u);
  ASSERT_TRUE(styles.ApplyToCurrentTool(0));
  for (cMvImage* image : images) {
    // Still one item: the preset takes the place of the outer glow and is not appended to it.
    ASSERT_EQ(image->layerStyle.items.size(), 1u);
    EXPECT_NE(dynamic_cast<Style::cStyle::cDropShadow*>(image->layerStyle.items[0].get()), nullptr);
  }
  // A single call for all three images. If each image had made its own step, two of them would
  // still have the drop shadow.
  doc.Undo();
  for (cMvImage* image : images) {
    ASSERT_EQ(image->layerStyle.items.size(), 1u);
    EXPECT_EQ(dynamic_cast<Style::cStyle::cDropShadow*>(image->layerStyle.items[0].get()), nullptr)
        << "one undo gives every object its own style back";
  }

  // Without a document nothing happens.
  host.document = nullptr;
  EXPECT_FALSE(styles.ApplyToCurrentTool(0));
}

TEST_F(PresetTransferTest, FramePresetDoesNothingWithTheBrushTool) {
  auto preset = std::make_unique<Style::cStyle::cFrame>();
  preset->scale = 250;
  frames.Items().push_back(std::move(preset));
  Style::cStyle::cFrame item;
  host.selectedItem = &item;
  host.tool = ID_TOOL_BRUSH;
  EXPECT_FALSE(frames.ApplyToCurrentTool(0));
  // 100 is the default scale, so the refused call has not touched the item, and no change code was
  // sent either.
  EXPECT_EQ(item.scale, 100);
  EXPECT_TRUE(host.codes.empty());
  host.tool = ID_TOOL_SELECT;
  EXPECT_TRUE(frames.ApplyToCurrentTool(0));
  EXPECT_EQ(item.scale, 250);
  // Exactly one code for the two calls, sent by the one that succeeded.
  EXPECT_EQ(host.codes, std::vector<std::int32_t>{PresetTransfer::kFrameCode});
}

TEST_F(PresetTransferTest, PathPresetWithTheSelectToolChangesJoinsAndCapsOnly) {
  cMvStockShape* a = AddStockShape(u"a");
  cMvStockShape* b = AddStockShape(u"b");
  doc.Select(a, false, false);
  doc.Select(b, true, false);
  auto preset = std::make_unique<cMvStockShape>();
  // Colour and width are set so that the test can prove they are not passed on to the selected
  // shapes.
  preset->stroke.color = 0xFFFF0000u;
  preset->stroke.width = 11.0f;
  preset->stroke.join = Painter::cStrokeStyle::Round;
  preset->stroke.startCap = Painter::cStrokeStyle::CapRound;
  preset->stroke.endCap = Painter::cStrokeStyle::CapSquare;
  paths.Items().push_back(std::move(preset));
  host.tool = ID_TOOL_SELECT;
  ASSERT_TRUE(paths.ApplyToCurrentTool(0));
  for (cMvStockShape* shape : {a, b}) {
    EXPECT_EQ(shape->stroke.join, Painter::cStrokeStyle::Round);
    EXPECT_EQ(shape->stroke.startCap, Painter::cStrokeStyle::CapRound);
    EXPECT_EQ(shape->stroke.endCap, Painter::cStrokeStyle::CapSquare);
    EXPECT_EQ(shape->stroke.color, 0xFF112233u);
    EXPECT_EQ(shape->stroke.width, 3.0f);
  }
  EXPECT_TRUE(doc.IsModified());

  // A path preset applies nothing in the path set.
  paths.Items().push_back(std::make_unique<cMvPath>());
  // The set can hold both kinds of item, but a cMvPath has nothing to give to the tool, so the
  // call reports false.
  EXPECT_FALSE(paths.ApplyToCurrentTool(1));
}

TEST_F(PresetTransferTest, ReplaceOverAPathPresetPutsAStockShapeInItsSlot) {
  auto path = std::make_unique<cMvPath>();
  path->name = u"curve";
  shapes.Items().push_back(std::move(path));
  host.tool = ID_TOOL_SHAPE;
  host.shapeSettings.shapeKind = cMvStockShape::Star;
  host.shapeSettings.cornerCount = 7;
  // The slot holds a cMvPath, which cannot take stock-shape settings, so the item object itself
  // has to be exchanged. Pointers to the old preset are invalid after this call.
  ASSERT_TRUE(shapes.ReplaceItem(0, u"curve"));
  auto* stock = dynamic_cast<cMvStockShape*>(shapes.Items()[0].get());
  ASSERT_NE(stock, nullptr) << "the slot holds a stock shape now";
  EXPECT_EQ(stock->shapeKind, cMvStockShape::Star);
  EXPECT_EQ(stock->cornerCount, 7);
  EXPECT_EQ(stock->name, u"curve");

  // A stock-shape preset is overwritten in place; another tool replaces nothing.
  ASSERT_TRUE(shapes.ReplaceItem(0, u"star"));
  // The same address shows that the preset was written over and not exchanged, so `stock` can
  // still be used below.
  EXPECT_EQ(shapes.Items()[0].get(), stock);
  host.tool = ID_TOOL_SELECT;
  EXPECT_FALSE(shapes.ReplaceItem(0, u"other"));
  EXPECT_EQ(stock->name, u"star");

  // The path set likewise with the path tool.
  auto pathPreset = std::make_unique<cMvPath>();
  pathPreset->name = u"p";
  paths.Items().push_back(std::move(pathPreset));
  host.tool = ID_TOOL_PATH;
  ASSERT_TRUE(paths.ReplaceItem(0, u"p"));
  EXPECT_NE(dynamic_cast<cMvStockShape*>(paths.Items()[0].get()), nullptr);
}

TEST_F(PresetTransferTest, GradationGoesToTheGradientMapOnlyWhileTheFilterListIsCurrent) {
  auto preset = std::make_unique<Painter::cGradationFill>();
  preset->Name = u"Sunset";
  gradations.Items().push_back(std::move(preset));
  host.tool = ID_FILTER_LIST;
  // The host's refusal must come back as the result, so the caller knows the preset went nowhere.
  EXPECT_FALSE(gradations.ApplyToCurrentTool(0)) << "no gradient map dialog";
  host.gradientMapOpen = true;
  ASSERT_TRUE(gradations.ApplyToCurrentTool(0));
  EXPECT_EQ(host.gradientMap, u"Sunset");
  // The gradation fill tool must not receive the preset as well.
  EXPECT_TRUE(host.fillPreset.IsEmpty());

  host.tool = ID_TOOL_GRADATION_FILL;
  // The gradient map is still open here, yet the preset goes to the fill tool: the current tool
  // decides, not the open dialog.
  ASSERT_TRUE(gradations.ApplyToCurrentTool(0));
  EXPECT_EQ(host.fillPreset, u"Sunset");

  // Any other tool: the style list's gradation item keeps its own type; an outline of
  // kind 1 takes it through its gradation fill with its own code.
  host.tool = ID_TOOL_SELECT;
  gradations.Items()[0]->Type = Painter::cGradationFill::Radial;
  Style::cStyle::cGradationFillStyle fill;
  // The preset is Radial and the item is Angle. Afterwards the name is the preset's but the type
  // is still Angle, so the gradation is copied around the type.
  fill.gradationFill.Type = Painter::cGradationFill::Angle;
  host.selectedItem = &fill;
  ASSERT_TRUE(gradations.ApplyToCurrentTool(0));
  EXPECT_EQ(fill.gradationFill.Name, u"Sunset");
  EXPECT_EQ(fill.gradationFill.Type, Painter::cGradationFill::Angle);
  Style::cStyle::cOutline outline;
  outline.fillKind = 1;
  host.selectedItem = &outline;
  ASSERT_TRUE(gradations.ApplyToCurrentTool(0));
  EXPECT_EQ(outline.gradationFill.gradationFill.Name, u"Sunset");
  EXPECT_EQ(host.codes, (std::vector<std::int32_t>{PresetTransfer::kGradationFillCode, PresetTransfer::kOutlineCode}));
  // An outline of kind 0 has no use for a gradation, so the preset is refused although an outline
  // is selected.
  outline.fillKind = 0;
  EXPECT_FALSE(gradations.ApplyToCurrentTool(0));
}

TEST_F(PresetTransferTest, FontPresetKeepsTheTextColour) {
  auto preset = std::make_unique<cFontStyle>();
  preset->Typeface = u"Serif Face";
  preset->Size = 33.0f;
  preset->Tracking = 4;
  preset->Color = 0xFF00FF00u;
  preset->Name = u"Heading";
  fonts.Items().push_back(std::move(preset));
  // The text has a colour of its own before the preset with green is applied, and it must be the
  // same afterwards.
  host.text.Color = 0xFF123456u;
  host.tool = ID_TOOL_BRUSH;  // whatever the tool
  ASSERT_TRUE(fonts.ApplyToCurrentTool(0));
  EXPECT_EQ(host.text.Typeface, u"Serif Face");
  EXPECT_EQ(host.text.Size, 33.0f);
  EXPECT_EQ(host.text.Tracking, 4);
  EXPECT_EQ(host.text.Name, u"Heading");
  EXPECT_EQ(host.text.Color, 0xFF123456u);
  EXPECT_EQ(host.fontChoices, 1);

  // Add only with the text tool; its colour stays the default.
  EXPECT_FALSE(fonts.AddFromCurrentTool(u"x"));
  host.tool = ID_TOOL_TEXT;
  ASSERT_TRUE(fonts.AddFromCurrentTool(u"x"));
  // The text's colour is 0xFF123456 at this point, but the new preset has the default one. The
  // typeface below does come from the text settings, which got it from the preset applied earlier.
  EXPECT_EQ(fonts.Items().back()->Color, cFontStyle().Color);
  EXPECT_EQ(fonts.Items().back()->Typeface, u"Serif Face");
}

}  // namespace
