/*
 * Turns plain values (tool, modes, selection, change flags, bar kinds) into the panel's decisions
 * without touching a window. PlanPanel maps one state record to the set of visible parts and
 * pages. A document change goes through RouteAttributeUpdate, which reads the flags, then
 * RowsOfRoute, which lists the pages, and for a hidden panel into cMissedAttributeNotices, which
 * accumulates until the panel shows. The functions keep no state between calls apart from the
 * constant sub-tool table, so the same input gives the same answer.
 */
#include "panels/tool/tool_panel_model.h"

#include <algorithm>

#include "document/group.h"
#include "document/path.h"
#include "document/picture_object.h"
#include "document/shape.h"
#include "document/text/text.h"
#include "resources/resource_ids.h"

namespace ToolPanelModel {

namespace {

bool IsShape(ObjectKind k) { return k == ObjectKind::Path || k == ObjectKind::StockShape || k == ObjectKind::Shape; }

}  // namespace

// The casts go from the narrower class to the wider: with cMvShape tested first, a path would come
// out as Shape. The root is compared before any cast because it is itself a group. stockKind is
// written only for a stock shape, so the caller must preset it.
ObjectKind ObjectKindOf(const Morlaven::cMvObject* o, const Morlaven::cMvObject* root, std::int32_t* stockKind) {
  using namespace Morlaven;
  if (!o) return ObjectKind::None;
  if (o == root) return ObjectKind::Root;
  if (dynamic_cast<const cMvPath*>(o)) return ObjectKind::Path;
  if (auto* stock = dynamic_cast<const cMvStockShape*>(o)) {
    if (stockKind) *stockKind = stock->shapeKind;
    return ObjectKind::StockShape;
  }
  if (dynamic_cast<const cMvShape*>(o)) return ObjectKind::Shape;
  if (dynamic_cast<const cMvText*>(o)) return ObjectKind::Text;
  if (dynamic_cast<const cMvBackground*>(o)) return ObjectKind::Background;
  if (dynamic_cast<const cMvGroup*>(o)) return ObjectKind::Group;
  // Image is also the answer for any object that none of the casts recognised.
  return ObjectKind::Image;
}

bool IsBrushTool(std::int32_t t) {
  return t == ID_TOOL_BRUSH || t == ID_TOOL_ENHANCE || t == ID_TOOL_RESTORE || t == ID_TOOL_CLONE_BRUSH ||
         t == ID_TOOL_ERASER || t == ID_TOOL_SPRAY;
}

bool IsRegionTool(std::int32_t t) {
  return t == ID_TOOL_REGION_AUTO || t == ID_TOOL_REGION_POLYGON || t == ID_TOOL_REGION_LASSO ||
         t == ID_TOOL_REGION_SHAPE || t == ID_TOOL_REGION;
}

cPanelPlan PlanPanel(const cPanelState& st) {
  cPanelPlan p;
  const std::int32_t t = st.tool;
  p.preview = !(t == ID_TOOL_BROWSE || t == ID_TOOL_CROP || t == ID_TOOL_ZOOM || t == ID_TOOL_CLIPS ||
                t == ID_TOOL_CHARACTERS);
  p.header = t == ID_TOOL_SELECT && st.hasDocument;
  // Without the header v is -1, which equals no category page, so every later comparison of v
  // fails by itself. Zero would not do, as it is the Layer tab.
  const std::int32_t v = p.header ? st.headerPage : -1;
  p.categoryPage = v;
  // Style mode has two sources: the style tool in its list mode (0), or the select tool on the
  // Style tab. Every style page below is gated by it through s.
  p.styleMode = t == ID_TOOL_STYLE ? st.modes.styleMode == 0 : (t == ID_TOOL_SELECT && v == kCategoryStyle);
  const bool s = p.styleMode;
  p.tree = !(t == ID_TOOL_CLIPS || t == ID_TOOL_CHARACTERS);
  p.clips = t == ID_TOOL_CLIPS;
  p.characters = t == ID_TOOL_CHARACTERS;
  p.strokeHeaderCheck = t != ID_TOOL_LINE;

  const bool select = t == ID_TOOL_SELECT;
  const bool o = st.object != ObjectKind::None;
  const bool shapeTab = select && (v == kCategoryShape || v == kCategoryPath);
  const std::int32_t templ = st.modes.shapeKind;
  const bool stock = st.object == ObjectKind::StockShape;
  auto& pg = p.pages;
  pg[kPageBrush] = IsBrushTool(t);
  pg[kPageBrushExList] = t == ID_TOOL_BRUSH || t == ID_TOOL_ERASER || t == ID_TOOL_CLONE_BRUSH;
  // Copies the six checks by position, so the rows from kPageBrushImage to kPageBrushOpacity must
  // stay consecutive and in the order of the dynamics array: check 0 lands on row 34, check 5 on
  // row 39.
  for (std::size_t i = 0; i < st.dynamics.size(); ++i) pg[kPageBrushImage + i] = st.dynamics[i];
  const bool dropperMode = t == ID_TOOL_MEASURE && st.modes.measureMode == 0;
  pg[kPageToolColor] = dropperMode;
  pg[kPageShapeTool] = t == ID_TOOL_SHAPE;
  pg[kPageBlending] = t == ID_TOOL_PATH || t == ID_TOOL_LINE;
  pg[kPageRegion] = IsRegionTool(t);
  pg[kPageRegionColor] = pg[kPageRegionPixel] = pg[kPageRegion];
  pg[kPageRegionModification] = pg[kPageRegionStroke] = pg[kPageRegion] && st.hasDocument && st.hasRegion;
  pg[kPageFloodFill] = t == ID_TOOL_FLOOD_FILL;
  pg[kPageGradationFill] = t == ID_TOOL_GRADATION_FILL;
  pg[kPageCrop] = t == ID_TOOL_CROP;
  pg[kPageMakeFrame] = t == ID_TOOL_STYLE && st.modes.styleMode == 1;
  pg[kPageDropper] = dropperMode;
  pg[kPageRuler] = t == ID_TOOL_MEASURE && st.modes.measureMode == 1;
  // The background's, an image's and a group's own tab show the size they cover rather
  // than an empty page; the root group picked is the scene, as its tab says.
  pg[kPageScene] = select && st.hasDocument &&
                   (((!o || st.object == ObjectKind::Root) && v == kCategoryScene) ||
                    (st.object == ObjectKind::Background && v == kCategoryBackground) ||
                    (st.object == ObjectKind::Image && v == kCategoryImage) ||
                    (st.object == ObjectKind::Group && v == kCategoryGroup));
  pg[kPageObject] = select && o && v == kCategoryLayer;
  pg[kPageTransform] = pg[kPageObject] && st.object != ObjectKind::Background;
  // Kind 2 means the rectangle page and kinds 3 and 4 the polygon page, whether the kind comes
  // from the shape tool's template or from a selected stock shape. With the shape tool and
  // template 3, the shape tool, polygon, fill and stroke pages show.
  pg[kPageRectangle] = (t == ID_TOOL_SHAPE && templ == 2) || (shapeTab && stock && st.stockShapeKind == 2);
  pg[kPagePolygon] = (t == ID_TOOL_SHAPE && (templ == 3 || templ == 4)) ||
                     (shapeTab && stock && (st.stockShapeKind == 3 || st.stockShapeKind == 4));
  pg[kPageFill] = t == ID_TOOL_SHAPE || t == ID_TOOL_PATH || (shapeTab && IsShape(st.object));
  pg[kPageStroke] = t == ID_TOOL_LINE || t == ID_TOOL_PATH || t == ID_TOOL_SHAPE || (shapeTab && IsShape(st.object));
  // The second half needs no test of the tool: v can equal kCategoryText only when the header
  // shows, which already requires the select tool and a document.
  pg[kPageFont] = t == ID_TOOL_TEXT || (st.object == ObjectKind::Text && v == kCategoryText);
  pg[kPageParagraph] = pg[kPageFont];
  pg[kPageStyleList] = s;
  const std::int32_t k = st.styleKind;
  const bool outline = k == kStyleOutline;
  // An outline borrows the fill pages of the other styles. Fill kind 0 shows the outline and
  // colour fill pages together, 1 the outline and gradation fill pages, and the default -1 the
  // outline page alone.
  pg[kPageStyleColorFill] = s && (k == kStyleColorFill || (outline && st.outlineFillKind == 0));
  pg[kPageStyleGradationFill] = s && (k == kStyleGradationFill || (outline && st.outlineFillKind == 1));
  p.innerGradation = s && pg[kPageStyleGradationFill];
  pg[kPageStyleOutline] = s && outline;
  pg[kPageStyleBorder] = s && k == kStyleBorder;
  pg[kPageStyleRound] = s && k == kStyleRound;
  pg[kPageStyleShadow] = s && (k == kStyleDropShadow || k == kStyleInnerShadow);
  pg[kPageStyleGlow] = s && (k == kStyleOuterGlow || k == kStyleInnerGlow);
  pg[kPageStyleBevel] = s && k == kStyleBevel;
  pg[kPageStyleGlassShadow] = s && k == kStyleGlassShadow;
  pg[kPageStyleFrame] = s && k == kStyleFrame;
  pg[kPageStyleTexture] = s && k == kStyleTexture;
  return p;
}

// The switch has no default and names every kind, so a compiler can warn when a new one is added.
// None and Root leave it and share the scene's text and page.
cCategoryKind CategoryKindOf(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Path: return {IDS_OBJECT_TYPE_PATH, kCategoryPath};
    case ObjectKind::StockShape:
    case ObjectKind::Shape: return {IDS_OBJECT_TYPE_SHAPE, kCategoryShape};
    case ObjectKind::Text: return {IDS_OBJECT_TYPE_TEXT, kCategoryText};
    case ObjectKind::Background: return {IDS_OBJECT_TYPE_BACKGROUND, kCategoryBackground};
    case ObjectKind::Group: return {IDS_OBJECT_TYPE_GROUP, kCategoryGroup};
    case ObjectKind::Image: return {IDS_OBJECT_TYPE_IMAGE, kCategoryImage};
    case ObjectKind::None:
    case ObjectKind::Root: break;
  }
  return {IDS_OBJECT_TYPE_SCENE, kCategoryScene};
}

// Reverses CategoryKindOf by trying each kind until the text id matches; the Object tab showing
// the text type's id gives kCategoryText, 4. StockShape and Root are left out because Shape and
// None yield the same pairs. An unknown id gives kCategoryDefault.
std::int32_t CategoryPageOf(std::int32_t selectedTab, std::int32_t textId) {
  if (selectedTab == 0 || selectedTab == 2) return selectedTab;
  for (ObjectKind k : {ObjectKind::Path, ObjectKind::Shape, ObjectKind::Text, ObjectKind::Background,
                       ObjectKind::Group, ObjectKind::Image, ObjectKind::None}) {
    const cCategoryKind c = CategoryKindOf(k);
    if (c.textId == textId) return c.page;
  }
  return kCategoryDefault;
}

// A group's position is its bit number in SubToolGroupsForTool, and cSubToolBar holds exactly
// eleven group windows, so inserting or reordering entries affects both. Commands and tools are
// separate lists: the shape group has six buttons but one tool.
const std::vector<cSubToolGroup>& SubToolGroups() {
  static const std::vector<cSubToolGroup> groups = {
      {1294,
       {ID_TOOL_REGION_AUTO, ID_TOOL_REGION_RECT, ID_TOOL_REGION_CIRCLE, ID_TOOL_REGION_FREE, ID_TOOL_REGION_POLYGON},
       {ID_TOOL_REGION_AUTO, ID_TOOL_REGION_SHAPE, ID_TOOL_REGION_LASSO, ID_TOOL_REGION_POLYGON}},
      {150, {ID_TOOL_BRUSH_DRAW, ID_TOOL_BRUSH_LINE, ID_TOOL_BRUSH_CURVE}, {ID_TOOL_BRUSH}},
      {1302, {ID_TOOL_LINE_SEGMENT, ID_TOOL_CURVE}, {ID_TOOL_LINE}},
      {1306,
       {ID_TOOL_RECT, ID_TOOL_CIRCLE, ID_TOOL_ROUND_RECT, ID_TOOL_POLYGON, ID_TOOL_STAR, ID_TOOL_ARROW},
       {ID_TOOL_SHAPE}},
      {3061, {ID_TOOL_CLIPS, ID_TOOL_CHARACTERS}, {ID_TOOL_CLIPS, ID_TOOL_CHARACTERS}},
      {1285,
       {ID_TOOL_ENHANCE_BURN, ID_TOOL_ENHANCE_DODGE, ID_TOOL_ENHANCE_BLUR, ID_TOOL_ENHANCE_SHARPEN,
        ID_TOOL_ENHANCE_DESATURATE, ID_TOOL_ENHANCE_SATURATE, ID_TOOL_ENHANCE_SMUDGE},
       {ID_TOOL_ENHANCE}},
      {1305, {ID_TOOL_RESTORE_SCRATCH_REMOVAL, ID_TOOL_RESTORE_RED_EYE_REMOVAL}, {ID_TOOL_RESTORE}},
      {1304, {ID_TOOL_PATH_SELECT, ID_TOOL_PATH_ADD}, {ID_TOOL_PATH}},
      {1303, {ID_TOOL_DROPPER, ID_TOOL_RULER}, {ID_TOOL_MEASURE}},
      {107, {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_FIT, ID_VIEW_ZOOM_100}, {ID_TOOL_ZOOM}},
      {1308, {ID_TOOL_STYLE_LIST, ID_TOOL_FRAME}, {ID_TOOL_STYLE}},
  };
  return groups;
}

// ID_TOOL_SHAPE is listed in group 3 and gives 8, ID_TOOL_CLIPS in group 4 gives 16, and a tool in
// no group gives 0. The 32-bit result limits the table to 32 groups.
std::uint32_t SubToolGroupsForTool(std::int32_t tool) {
  std::uint32_t bits = 0;
  const auto& groups = SubToolGroups();
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (std::find(groups[i].tools.begin(), groups[i].tools.end(), tool) != groups[i].tools.end()) bits |= 1u << i;
  return bits;
}

// Fields not assigned here keep their defaults, so the object tab and the shape pages are always
// routed. With a document, 0x20 sets objectColorsAndStyle, objectAndTransform and, unless the main
// frame sent it, updateForTool; 0x400 sets objectColorsAndStyle and canvasSize, plus cropValues
// under the crop tool. 0x1000 counts even without a document.
cAttributeRoute RouteAttributeUpdate(std::uint32_t flags, bool hasDocument, std::int32_t tool, bool senderIsMainFrame) {
  cAttributeRoute r;
  r.shapeToolValues = (flags & 0x1000) != 0;
  if (hasDocument) {
    r.objectColorsAndStyle = (flags & 0x430) != 0;
    r.canvasSize = (flags & 0x400) != 0;
    r.cropValues = r.canvasSize && tool == ID_TOOL_CROP;
    r.objectAndTransform = (flags & 0x30) != 0;
  }
  r.updateForTool = (flags & 0x21) != 0 && !senderIsMainFrame;
  return r;
}

std::vector<std::int32_t> RowsOfRoute(const cAttributeRoute& route) {
  std::vector<std::int32_t> rows;
  if (route.shapePages) rows.insert(rows.end(), {kPageFill, kPageStroke, kPagePolygon, kPageRectangle});
  if (route.objectColorsAndStyle) rows.insert(rows.end(), {kPageFont, kPageParagraph, kPageToolColor, kPageStyleList});
  if (route.canvasSize) rows.push_back(kPageScene);
  // The region page is in every route, whatever the flags and even without a document.
  rows.push_back(kPageRegion);
  if (route.cropValues) rows.push_back(kPageCrop);
  if (route.objectAndTransform) rows.insert(rows.end(), {kPageObject, kPageTransform});
  return rows;
}

// The sender filter is applied now, notice by notice, because a merged record no longer knows who
// sent what. `sent` must be callable: the region row alone guarantees it is asked. The layout
// request is kept whoever sent the notice.
void cMissedAttributeNotices::Add(const cAttributeRoute& route, std::uint32_t flags, bool tabSent,
                                  const std::function<bool(std::int32_t)>& sent) {
  any = true;
  if (route.objectTab && !tabSent) {
    objectTab = true;
    objectTabFlags |= flags;
  }
  if (route.shapeToolValues && !sent(kPageShapeTool)) shapeToolValues = true;
  for (const std::int32_t row : RowsOfRoute(route)) {
    if (sent(row)) continue;
    // A row is listed once and its flags are combined. With a document, 0x20 followed by 0x400
    // leaves the font row with 0x420, the object row with 0x20, and the scene row with 0x400 at
    // the end of the list.
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
    rowFlags[std::size_t(row)] |= flags;
  }
  updateForTool = updateForTool || route.updateForTool;
}

// Rows already here keep their place and new ones follow in the other record's order. Flags are
// combined without a test, since they are zero where the other record had nothing.
void cMissedAttributeNotices::Merge(const cMissedAttributeNotices& other) {
  if (!other.any) return;
  any = true;
  objectTab = objectTab || other.objectTab;
  objectTabFlags |= other.objectTabFlags;
  shapeToolValues = shapeToolValues || other.shapeToolValues;
  updateForTool = updateForTool || other.updateForTool;
  for (const std::int32_t row : other.rows) {
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
    rowFlags[std::size_t(row)] |= other.rowFlags[std::size_t(row)];
  }
}

BarPage PageOfKind(std::int32_t kind) {
  switch (kind) {
    case 1: case 3: case 7: return BarPage::Browse;
    case 2: case 4: case 5: return BarPage::Tools;
    case 6: return BarPage::Filters;
    case 8: return BarPage::Batch;
    default: return BarPage::None;
  }
}

// Grouped differently from PageOfKind: kinds 1, 3 and 7 all show the Browse page but fall into
// three different size groups. Kind 9 has a size group but no page.
SizeGroup SizeGroupOfKind(std::int32_t kind) {
  if (kind == 1) return SizeGroup::BrowseAndView;
  if (kind >= 2 && kind <= 6) return SizeGroup::Edit;
  if (kind >= 7 && kind <= 9) return SizeGroup::Batch;
  return SizeGroup::None;
}

bool KindHasActivityButtons(std::int32_t kind) { return kind >= 2 && kind <= 6; }

// ID_TOOL_BROWSE gives kind 3, hence the Browse page at the Edit size, while kViewerTool gives
// kind 1, the same page at the BrowseAndView size.
std::int32_t KindForCommand(std::int32_t command) {
  if (command == ID_FILTER_LIST) return 6;
  if (command == ID_TOOL_BROWSE) return 3;
  if (command == kViewerTool) return 1;
  if (command == ID_BATCH_PROCESS) return 8;
  return 2;
}

bool CommandCancelsPreview(std::int32_t command) { return command != ID_FILTER_LIST; }

std::vector<cCharacterItem> CharacterItems() {
  std::vector<cCharacterItem> items;
  // The code is used directly as a UTF-16 unit, which works because the first 256 Unicode code
  // points match Latin-1. This gives 224 items, with a code's index being code - 32: 65, "A", is
  // at 33.
  for (std::int32_t code = 32; code <= 255; ++code) items.push_back({std::u16string(1, char16_t(code)), code});
  return items;
}

}  // namespace ToolPanelModel
