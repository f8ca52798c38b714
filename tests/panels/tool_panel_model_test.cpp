// The tool panel's sections per tool and selection, the routes of document changes,
// the sub-tool groups and the bar's page kinds, checked against the tables they follow.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "panels/tool/tool_panel_model.h"
#include "resources/resource_ids.h"

namespace {

using namespace ToolPanelModel;

// The test walks every page row against `shown`, so a page that appears without being listed fails
// just as a listed page that stays hidden does.
struct cVisibilityCase {
  const char* what;
  cPanelState state;
  std::set<std::int32_t> shown;  // every other page is hidden
};

// A document is open and a tool is current; all other fields keep the defaults of cPanelState.
// Cases built straight from this helper therefore rest on those defaults, such as measure mode 0.
cPanelState Tool(std::int32_t tool) {
  cPanelState s;
  s.tool = tool;
  s.hasDocument = true;
  return s;
}

// Builds on Tool() with the select tool. `page` is the header's category page, passed in directly,
// so object and page can be paired freely. A stockKind of -1 means no stock shape kind; the table
// passes 2 and 3 for the rounded rectangle and the polygon.
cPanelState Select(ObjectKind object, std::int32_t page, std::int32_t stockKind = -1) {
  cPanelState s = Tool(ID_TOOL_SELECT);
  s.object = object;
  s.headerPage = page;
  s.stockShapeKind = stockKind;
  return s;
}

TEST(ToolPanelVisibility, PagesFollowTheTableForToolAndSelection) {
  // Shape kind 2 brings the rectangle page and kind 4 the polygon page. The select cases further
  // down reach the same two pages through stockShapeKind 2 and 3, so both routes into the shape
  // pages are covered.
  cPanelState roundRect = Tool(ID_TOOL_SHAPE);
  roundRect.modes.shapeKind = 2;
  cPanelState star = Tool(ID_TOOL_SHAPE);
  star.modes.shapeKind = 4;
  cPanelState measure0 = Tool(ID_TOOL_MEASURE);
  cPanelState measure1 = Tool(ID_TOOL_MEASURE);
  measure1.modes.measureMode = 1;
  // Three different region tools are used on purpose: the region pages belong to the family, and
  // what changes the set is whether a region exists.
  cPanelState regionNone = Tool(ID_TOOL_REGION_AUTO);
  cPanelState regionSome = Tool(ID_TOOL_REGION_LASSO);
  regionSome.hasRegion = true;
  // hasRegion is set although no document is open. The modification and stroke pages must stay
  // hidden here, so a leftover region flag does not count without a document.
  cPanelState regionNoDoc = Tool(ID_TOOL_REGION);
  regionNoDoc.hasDocument = false;
  regionNoDoc.hasRegion = true;
  cPanelState brushDyn = Tool(ID_TOOL_BRUSH);
  // Positions in `dynamics` pick the brush sub-pages. Indexes 1 and 5 are set here, and the table
  // expects the rotation and opacity pages; the spray state sets index 0 and gets the brush image
  // page.
  brushDyn.dynamics = {false, true, false, false, false, true};
  cPanelState sprayDyn = Tool(ID_TOOL_SPRAY);
  sprayDyn.dynamics = {true, false, false, false, false, false};
  cPanelState styleList = Tool(ID_TOOL_STYLE);
  styleList.styleKind = kStyleInnerGlow;
  // styleMode 1 replaces the style list with the frame page. The inner glow kind stays set to show
  // that it adds no page in that mode.
  cPanelState styleFrame = Tool(ID_TOOL_STYLE);
  styleFrame.modes.styleMode = 1;
  styleFrame.styleKind = kStyleInnerGlow;
  // The outline is reached in two ways, from a selected image on the Style tab and from the style
  // tool. outlineFillKind then picks the last page: 1 gives the gradation fill, 0 the colour fill.
  cPanelState outline1 = Select(ObjectKind::Image, kCategoryStyle);
  outline1.styleKind = kStyleOutline;
  outline1.outlineFillKind = 1;
  cPanelState outline0 = Tool(ID_TOOL_STYLE);
  outline0.styleKind = kStyleOutline;
  outline0.outlineFillKind = 0;
  // The same selection and page as the "empty, Object tab" case, which shows the scene page;
  // taking the document away must leave nothing.
  cPanelState selectNoDoc = Select(ObjectKind::None, kCategoryScene);
  selectNoDoc.hasDocument = false;

  // A row names a state and the complete set of pages it should give. An empty set is a real
  // expectation: the tool or tab shows no page at all.
  const cVisibilityCase cases[] = {
      {"line: stroke, blending, no fill", Tool(ID_TOOL_LINE), {kPageStroke, kPageBlending}},
      {"path: fill, stroke, blending", Tool(ID_TOOL_PATH), {kPageFill, kPageStroke, kPageBlending}},
      {"shape, rounded rectangle", roundRect, {kPageShapeTool, kPageRectangle, kPageFill, kPageStroke}},
      {"shape, star", star, {kPageShapeTool, kPagePolygon, kPageFill, kPageStroke}},
      {"select, background on Layer tab", Select(ObjectKind::Background, kCategoryLayer), {kPageObject}},
      {"select, image on Layer tab", Select(ObjectKind::Image, kCategoryLayer), {kPageObject, kPageTransform}},
      {"select, empty, Object tab", Select(ObjectKind::None, kCategoryScene), {kPageScene}},
      {"select, empty, Layer tab", Select(ObjectKind::None, kCategoryLayer), {}},
      {"select, background on its tab: the canvas size", Select(ObjectKind::Background, kCategoryBackground),
       {kPageScene}},
      {"select, image on its tab: its picture size", Select(ObjectKind::Image, kCategoryImage), {kPageScene}},
      {"select, group on its tab: the size it covers", Select(ObjectKind::Group, kCategoryGroup), {kPageScene}},
      {"select, group on the Layer tab", Select(ObjectKind::Group, kCategoryLayer), {kPageObject, kPageTransform}},
      {"select, the root group picked: the Scene tab", Select(ObjectKind::Root, kCategoryScene), {kPageScene}},
      {"select without a document", selectNoDoc, {}},
      {"select, rounded rectangle on its tab", Select(ObjectKind::StockShape, kCategoryShape, 2),
       {kPageRectangle, kPageFill, kPageStroke}},
      {"select, polygon shape on its tab", Select(ObjectKind::StockShape, kCategoryShape, 3),
       {kPagePolygon, kPageFill, kPageStroke}},
      {"select, path on its tab", Select(ObjectKind::Path, kCategoryPath), {kPageFill, kPageStroke}},
      {"select, text on its tab", Select(ObjectKind::Text, kCategoryText), {kPageFont, kPageParagraph}},
      {"select, text on the Layer tab", Select(ObjectKind::Text, kCategoryLayer), {kPageObject, kPageTransform}},
      {"text tool", Tool(ID_TOOL_TEXT), {kPageFont, kPageParagraph}},
      {"measure mode 0", measure0, {kPageToolColor, kPageDropper}},
      {"measure mode 1", measure1, {kPageRuler}},
      {"region without a region", regionNone, {kPageRegion, kPageRegionPixel, kPageRegionColor}},
      {"region with a region", regionSome,
       {kPageRegion, kPageRegionPixel, kPageRegionColor, kPageRegionModification, kPageRegionStroke}},
      {"region, no document", regionNoDoc, {kPageRegion, kPageRegionPixel, kPageRegionColor}},
      {"brush with two dynamics checked", brushDyn,
       {kPageBrush, kPageBrushExList, kPageBrushRotation, kPageBrushOpacity}},
      {"spray: no advanced list, checks still rule", sprayDyn, {kPageBrush, kPageBrushImage}},
      {"enhance", Tool(ID_TOOL_ENHANCE), {kPageBrush}},
      {"style mode list, inner glow", styleList, {kPageStyleList, kPageStyleGlow}},
      {"style mode frame", styleFrame, {kPageMakeFrame}},
      {"select on Style tab, outline with gradation", outline1,
       {kPageStyleList, kPageStyleOutline, kPageStyleGradationFill}},
      {"outline with colour fill", outline0, {kPageStyleList, kPageStyleOutline, kPageStyleColorFill}},
      {"flood fill", Tool(ID_TOOL_FLOOD_FILL), {kPageFloodFill}},
      {"gradation fill", Tool(ID_TOOL_GRADATION_FILL), {kPageGradationFill}},
      {"crop", Tool(ID_TOOL_CROP), {kPageCrop}},
      {"clips", Tool(ID_TOOL_CLIPS), {}},
  };
  for (const cVisibilityCase& c : cases) {
    const cPanelPlan plan = PlanPanel(c.state);
    // count(row) == 1 turns membership into a bool to match the plan's entry. EXPECT rather than
    // ASSERT lets the loop go on, so a single run reports every wrong row of every case.
    for (std::int32_t row = 0; row < kPageCount; ++row)
      EXPECT_EQ(plan.pages[std::size_t(row)], c.shown.count(row) == 1) << c.what << ": row " << row;
  }
}

TEST(ToolPanelVisibility, HeaderTreePreviewAndStrokeCheck) {
  // The bools are filled by position: preview, header, tree, clips, characters, stroke check,
  // style mode. A new field must go at the end or all rows below need changing.
  struct {
    const char* what;
    cPanelState state;
    bool preview, header, tree, clips, characters, strokeCheck, styleMode;
  } cases[] = {
      {"select with a document", Select(ObjectKind::None, kCategoryStyle), true, true, true, false, false, true, true},
      {"line", Tool(ID_TOOL_LINE), true, false, true, false, false, false, false},
      {"clips", Tool(ID_TOOL_CLIPS), false, false, false, true, false, true, false},
      {"characters", Tool(ID_TOOL_CHARACTERS), false, false, false, false, true, true, false},
      {"crop", Tool(ID_TOOL_CROP), false, false, true, false, false, true, false},
      {"zoom", Tool(ID_TOOL_ZOOM), false, false, true, false, false, true, false},
      {"browse", Tool(ID_TOOL_BROWSE), false, false, true, false, false, true, false},
      {"measure", Tool(ID_TOOL_MEASURE), true, false, true, false, false, true, false},
  };
  // In the table the clips and characters rows are the ones without the tree, since their own view
  // takes its place, and the line row is the one where the stroke page loses its header check.
  for (const auto& c : cases) {
    const cPanelPlan p = PlanPanel(c.state);
    EXPECT_EQ(p.preview, c.preview) << c.what;
    EXPECT_EQ(p.header, c.header) << c.what;
    EXPECT_EQ(p.tree, c.tree) << c.what;
    EXPECT_EQ(p.clips, c.clips) << c.what;
    EXPECT_EQ(p.characters, c.characters) << c.what;
    EXPECT_EQ(p.strokeHeaderCheck, c.strokeCheck) << c.what;
    EXPECT_EQ(p.styleMode, c.styleMode) << c.what;
  }
  // Without the header the category page is -1, whatever the header holds.
  cPanelState line = Tool(ID_TOOL_LINE);
  // The header can still hold the Style tab from an earlier select tool. If the plan used it under
  // the line tool, the style list would appear next to the stroke page.
  line.headerPage = kCategoryStyle;
  EXPECT_EQ(PlanPanel(line).categoryPage, -1);
  EXPECT_FALSE(PlanPanel(line).pages[kPageStyleList]);
}

TEST(CategoryHeader, ObjectTabTextAndPage) {
  // The page is written as a plain number, so the test also fixes the numbering. Stock and free
  // shapes share text and page 3; an empty selection and the root group share the scene text and
  // page 9.
  struct {
    ObjectKind kind;
    std::int32_t textId, page;
  } cases[] = {
      {ObjectKind::Path, IDS_OBJECT_TYPE_PATH, 7},       {ObjectKind::StockShape, IDS_OBJECT_TYPE_SHAPE, 3},
      {ObjectKind::Shape, IDS_OBJECT_TYPE_SHAPE, 3},     {ObjectKind::Text, IDS_OBJECT_TYPE_TEXT, 4},
      {ObjectKind::Background, IDS_OBJECT_TYPE_BACKGROUND, 8}, {ObjectKind::Group, IDS_OBJECT_TYPE_GROUP, 6},
      {ObjectKind::Image, IDS_OBJECT_TYPE_IMAGE, 5},     {ObjectKind::None, IDS_OBJECT_TYPE_SCENE, 9},
      {ObjectKind::Root, IDS_OBJECT_TYPE_SCENE, 9},
  };
  for (const auto& c : cases) {
    // The two calls form a chain: the object kind gives the text of tab 1, and CategoryPageOf
    // turns that text into the page. For a path this is IDS_OBJECT_TYPE_PATH, then 7.
    EXPECT_EQ(CategoryKindOf(c.kind).textId, c.textId);
    EXPECT_EQ(CategoryPageOf(1, CategoryKindOf(c.kind).textId), c.page);
  }
  // The text matters for tab 1 alone. Tabs 0 and 2 return their own number even when given the
  // path text, and tab 1 falls back to 1 for a text that names no object type.
  EXPECT_EQ(CategoryPageOf(0, IDS_OBJECT_TYPE_PATH), 0);
  EXPECT_EQ(CategoryPageOf(2, IDS_OBJECT_TYPE_PATH), 2);
  EXPECT_EQ(CategoryPageOf(1, IDS_OBJECT), 1);
}

TEST(ToolPanelRouting, FlagsChooseTheRefreshes) {
  // The arguments are the change flags, whether there is a document, the current tool, and whether
  // the main frame sent the notice. With 0x400 the sizes are refreshed but no new layout is asked
  // for.
  const cAttributeRoute canvas = RouteAttributeUpdate(0x400, true, ID_TOOL_CROP, false);
  EXPECT_TRUE(canvas.canvasSize);
  EXPECT_TRUE(canvas.cropValues);
  EXPECT_FALSE(canvas.objectAndTransform);
  EXPECT_FALSE(canvas.shapeToolValues);
  EXPECT_FALSE(canvas.updateForTool);
  EXPECT_TRUE(canvas.objectColorsAndStyle);  // 0x400 is one of 0x430
  // The same notice under another tool: crop values follow a canvas change only while the crop
  // tool is current.
  EXPECT_FALSE(RouteAttributeUpdate(0x400, true, ID_TOOL_SELECT, false).cropValues);
  const cAttributeRoute selection = RouteAttributeUpdate(0x20, true, ID_TOOL_SELECT, false);
  EXPECT_TRUE(selection.objectAndTransform);
  EXPECT_TRUE(selection.updateForTool);
  EXPECT_FALSE(selection.canvasSize);
  // Just the last argument differs from the call above. A selection notice from the main frame
  // does not ask for the tool layout.
  EXPECT_FALSE(RouteAttributeUpdate(0x20, true, ID_TOOL_SELECT, true).updateForTool);
  // The layout request does not depend on a document: flag 0x1 asks for it here with none open.
  EXPECT_TRUE(RouteAttributeUpdate(0x1, false, ID_TOOL_SELECT, false).updateForTool);
  // 0x1000 reaches the shape tool values without a document. It shares no bit with 0x430, so the
  // object colours and style stay as they are.
  const cAttributeRoute settings = RouteAttributeUpdate(0x1000, false, ID_TOOL_SHAPE, false);
  EXPECT_TRUE(settings.shapeToolValues);
  EXPECT_FALSE(settings.objectColorsAndStyle);
  EXPECT_FALSE(settings.updateForTool);
  // Without a document nothing that needs one runs.
  const cAttributeRoute none = RouteAttributeUpdate(0x430, false, ID_TOOL_CROP, false);
  // 0x430 under the crop tool would set all four of these with a document open, because it holds
  // both the 0x20 and the 0x400 bit.
  EXPECT_FALSE(none.objectColorsAndStyle || none.canvasSize || none.cropValues || none.objectAndTransform);
}

// A hidden panel's missed notices, merged: each row once, with the flags of the notices
// that would have refreshed it, a page's own notice not refreshing it, the tool's layout
// when any notice asked for it.
TEST(ToolPanelRouting, MissedNoticesRefreshEachRowOnceWithTheirFlags) {
  // The predicate tells Add whether a row's own page sent the notice. This one answers no for all
  // rows, so no row is skipped.
  const auto none = [](std::int32_t) { return false; };
  cMissedAttributeNotices empty;
  EXPECT_FALSE(empty.any);

  // One selection notice alone: the rows a visible panel refreshes for it, in its order.
  cMissedAttributeNotices one;
  // The third argument says whether the object tab itself sent the notice; it is false here, so
  // the tab is due for a refresh as well.
  one.Add(RouteAttributeUpdate(0x20, true, ID_TOOL_SELECT, false), 0x20, false, none);
  EXPECT_TRUE(one.any && one.objectTab && one.updateForTool);
  EXPECT_FALSE(one.shapeToolValues);
  EXPECT_EQ(one.objectTabFlags, 0x20u);
  // Compared as vectors, so the order counts too. Scene and crop are absent because 0x20 carries
  // no canvas change.
  EXPECT_EQ(one.rows, (std::vector<std::int32_t>{kPageFill, kPageStroke, kPagePolygon, kPageRectangle, kPageFont,
                                                 kPageParagraph, kPageToolColor, kPageStyleList, kPageRegion,
                                                 kPageObject, kPageTransform}));
  for (const std::int32_t row : one.rows) EXPECT_EQ(one.rowFlags[std::size_t(row)], 0x20u) << row;

  // A canvas notice under the crop tool, whose fill page sent it, then the main frame's
  // selection notice and a shape-settings notice the object tab sent: merged in the order
  // first named.
  cMissedAttributeNotices merged;
  merged.Add(RouteAttributeUpdate(0x400, true, ID_TOOL_CROP, false), 0x400, false,
             [](std::int32_t row) { return row == kPageFill; });
  // Gathered apart and joined with Merge below, so the result must be the same as if all notices
  // had been added to one object.
  cMissedAttributeNotices later;
  later.Add(RouteAttributeUpdate(0x20, true, ID_TOOL_CROP, true), 0x20, false, none);
  // With true as third argument this notice came from the object tab: it adds its flag to the rows
  // but not to the tab's own flags.
  later.Add(RouteAttributeUpdate(0x1000, true, ID_TOOL_CROP, false), 0x1000, true, none);
  merged.Merge(later);
  EXPECT_TRUE(merged.any && merged.objectTab && merged.shapeToolValues);
  EXPECT_FALSE(merged.updateForTool);  // the canvas asks none, the frame's selection neither
  // 0x400 | 0x20 = 0x420. The 0x1000 of the tab's own notice would have made it 0x1420.
  EXPECT_EQ(merged.objectTabFlags, 0x420u);  // not the tab's own notice
  // Rows already named keep their place and only gain flags. The fill page was skipped for the
  // canvas notice it sent, so the later notices are the first to name it and it lands after the
  // crop page.
  EXPECT_EQ(merged.rows, (std::vector<std::int32_t>{kPageStroke, kPagePolygon, kPageRectangle, kPageFont,
                                                    kPageParagraph, kPageToolColor, kPageStyleList, kPageScene,
                                                    kPageRegion, kPageCrop, kPageFill, kPageObject, kPageTransform}));
  // Fill has 0x20 | 0x1000 = 0x1020, without the 0x400 it sent itself, while stroke collected all
  // three for 0x1420. Font shows that 0x1000 does not name every row: it stops at 0x420.
  const struct {
    std::int32_t row;
    std::uint32_t flags;
  } flags[] = {{kPageFill, 0x1020}, {kPageStroke, 0x1420}, {kPageScene, 0x400}, {kPageCrop, 0x400},
               {kPageObject, 0x20}, {kPageTransform, 0x20}, {kPageFont, 0x420}, {kPageRegion, 0x1420}};
  for (const auto& c : flags) EXPECT_EQ(merged.rowFlags[std::size_t(c.row)], c.flags) << c.row;
  // The shape tool page is refreshed through the shapeToolValues flag and not as a row, so its row
  // flags stay 0 although a 0x1000 notice was merged.
  EXPECT_EQ(merged.rowFlags[std::size_t(kPageShapeTool)], 0u);
}

TEST(SubToolBar, GroupsPerTool) {
  // An ASSERT, because the checks below index the list up to 9 and would read past the end of a
  // shorter one.
  ASSERT_EQ(SubToolGroups().size(), 11u);
  // The result is a bit mask in which bit n stands for SubToolGroups()[n]. Zoom gives 1u << 9, and
  // entry 9 is the list that holds the four zoom commands.
  EXPECT_EQ(SubToolGroupsForTool(ID_TOOL_REGION_AUTO), 1u << 0);
  EXPECT_EQ(SubToolGroupsForTool(ID_TOOL_REGION), 0u);
  EXPECT_EQ(SubToolGroupsForTool(ID_TOOL_BROWSE), 0u);
  EXPECT_EQ(SubToolGroupsForTool(ID_TOOL_SHAPE), 1u << 3);
  EXPECT_EQ(SubToolGroupsForTool(ID_TOOL_CHARACTERS), 1u << 4);
  EXPECT_EQ(SubToolGroupsForTool(ID_TOOL_ZOOM), 1u << 9);
  const std::vector<std::int32_t> zoom = {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_FIT, ID_VIEW_ZOOM_100};
  EXPECT_EQ(SubToolGroups()[9].commands, zoom);
  EXPECT_EQ(SubToolGroups()[3].commands.size(), 6u);
  EXPECT_EQ(SubToolGroups()[5].commands.size(), 7u);
}

TEST(ToolAttrBar, KindsPagesAndSizeGroups) {
  // Several kinds share a page: 1, 3 and 7 show the browse page and 2, 4 and 5 the tools page.
  // Page, size group and buttons are therefore looked up by kind; the page alone does not tell
  // them apart.
  struct {
    std::int32_t kind;
    BarPage page;
    SizeGroup group;
    bool buttons;
  } cases[] = {
      {0, BarPage::None, SizeGroup::None, false},        {1, BarPage::Browse, SizeGroup::BrowseAndView, false},
      {2, BarPage::Tools, SizeGroup::Edit, true},        {3, BarPage::Browse, SizeGroup::Edit, true},
      {4, BarPage::Tools, SizeGroup::Edit, true},        {5, BarPage::Tools, SizeGroup::Edit, true},
      {6, BarPage::Filters, SizeGroup::Edit, true},      {7, BarPage::Browse, SizeGroup::Batch, false},
      {8, BarPage::Batch, SizeGroup::Batch, false},      {9, BarPage::None, SizeGroup::Batch, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PageOfKind(c.kind), c.page) << c.kind;
    EXPECT_EQ(SizeGroupOfKind(c.kind), c.group) << c.kind;
    EXPECT_EQ(KindHasActivityButtons(c.kind), c.buttons) << c.kind;
  }
  // Commands lead to kinds and kinds to the table above: ID_TOOL_SHAPE gives kind 2, which has the
  // tools page, the edit size group and activity buttons.
  EXPECT_EQ(KindForCommand(ID_FILTER_LIST), 6);
  EXPECT_EQ(KindForCommand(ID_TOOL_BROWSE), 3);
  EXPECT_EQ(KindForCommand(33252), 1);
  EXPECT_EQ(KindForCommand(ID_BATCH_PROCESS), 8);
  EXPECT_EQ(KindForCommand(ID_TOOL_SHAPE), 2);
  // Opening the filter list must not cancel the preview that belongs to it, while switching to a
  // tool must.
  EXPECT_FALSE(CommandCancelsPreview(ID_FILTER_LIST));
  EXPECT_TRUE(CommandCancelsPreview(ID_TOOL_BRUSH));
}

TEST(ToolAttrBar, CharactersAre224SingleUnits) {
  const auto items = CharacterItems();
  // The codes run from 32 to 255, which makes 255 - 32 + 1 = 224. ASSERT guards front() and
  // back(), which are undefined on an empty list.
  ASSERT_EQ(items.size(), 224u);
  EXPECT_EQ(items.front().code, 32);
  EXPECT_EQ(items.front().text, u" ");
  EXPECT_EQ(items.back().code, 255);
  // Built as one repeated UTF-16 unit, so a text holding the two UTF-8 bytes of U+00FF would not
  // match.
  EXPECT_EQ(items.back().text, std::u16string(1, char16_t(0xFF)));
}

}  // namespace
