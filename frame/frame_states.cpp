/*
 * Builds the rows that tell whether a frame command is enabled, checked or radio-marked.
 * Registration only stores small functions; each reads the frame through the source when the table
 * is asked for a state, so a mark follows the frame without registering again. Most rows compare
 * one value from the source with a constant or with the command's own id. Fixed ids get single
 * entries, while layouts, languages and the ids from 0xD000 up use ranges, which the table tries
 * after the single ids.
 */
#include "frame/frame_states.h"

#include "resources/resource_ids.h"

namespace {

using M = Window::cControlModifier;

constexpr std::uint32_t kCommand33169 = 33169;
constexpr std::uint32_t kLayoutFirst = 33311, kLayoutLast = 33326;
// The language range spans 256 ids, 32800 to 33055, directly after the system language id.
constexpr std::uint32_t kSystemLanguage = 32799, kLanguageFirst = 32800, kLanguageLast = 32800 + 255;
constexpr std::size_t kMaxStoredLayouts = 15;

constexpr std::uint32_t kToolSwitch[] = {
    ID_TOOL_SELECT, ID_TOOL_TRANSFORM, ID_TOOL_CROP, ID_TOOL_TEXT, ID_TOOL_ZOOM, ID_TOOL_SPRAY, ID_TOOL_ERASER,
    ID_TOOL_CLONE_BRUSH, ID_TOOL_FLOOD_FILL, ID_TOOL_GRADATION_FILL, ID_TOOL_FRAME, ID_TOOL_STYLE_LIST,
    ID_TOOL_WARP, ID_TOOL_DROPPER, ID_TOOL_RULER, ID_TOOL_RECT, ID_TOOL_CIRCLE, ID_TOOL_ROUND_RECT,
    ID_TOOL_POLYGON, ID_TOOL_STAR, ID_TOOL_ARROW, ID_TOOL_CURVE, ID_TOOL_LINE_SEGMENT, ID_TOOL_PATH_ADD,
    ID_TOOL_PATH_SELECT, ID_TOOL_REGION_AUTO, ID_TOOL_REGION_RECT, ID_TOOL_REGION_CIRCLE, ID_TOOL_REGION_FREE,
    ID_TOOL_REGION_POLYGON, ID_TOOL_RESTORE_RED_EYE_REMOVAL, ID_TOOL_RESTORE_SCRATCH_REMOVAL,
    ID_TOOL_ENHANCE_BLUR, ID_TOOL_ENHANCE_BURN, ID_TOOL_ENHANCE_DESATURATE, ID_TOOL_ENHANCE_DODGE,
    ID_TOOL_ENHANCE_SATURATE, ID_TOOL_ENHANCE_SHARPEN, ID_TOOL_ENHANCE_SMUDGE, ID_TOOL_BROWSE, ID_TOOL_CLIPS,
    ID_TOOL_CHARACTERS, ID_TOOL_BRUSH_LINE, ID_TOOL_BRUSH_CURVE, ID_TOOL_BRUSH_DRAW, ID_TOOL_BRUSH,
    ID_TOOL_ENHANCE, ID_TOOL_LIBRARY, ID_TOOL_LINE, ID_TOOL_MEASURE, ID_TOOL_PATH, ID_TOOL_REGION_LASSO,
    ID_TOOL_REGION_SHAPE, ID_TOOL_REGION, ID_TOOL_RESTORE, ID_TOOL_SHAPE, ID_TOOL_STYLE, 33270, ID_BATCH_PROCESS};

// A row of ids that are checked (or radio-marked) when a tool mode has the id's value.
struct cModeRow {
  std::uint32_t id;
  std::int32_t value;
};

}  // namespace

// The returned array is static, so the pointer stays valid and the caller must not free it; count
// receives the number of elements.
const std::uint32_t* ToolSwitchCommands(std::size_t& count) {
  count = std::size(kToolSwitch);
  return kToolSwitch;
}

// The rows keep a pointer to the source, not a copy, so the source must outlive their use in the
// table. Each row passes a null action, which leaves an action registered earlier for the same id
// in place, so the order of the two registrations does not matter.
void RegisterFrameStates(cCommandTable& table, const cFrameStateSource& s) {
  const cFrameStateSource* src = &s;
  // Enabled always.
  table.Register({ID_APP_ABOUT, ID_BACKGROUND_COLOR_PICK, ID_APP_EXIT, ID_BROWSE, IDS_DISPLAY_LANGUAGE,
                  ID_BRUSH_DECREASE, ID_BRUSH_INCREASE, ID_COLOR_PICK, ID_EDIT_DEFAULTCOLOR, ID_EDIT_SWITCHCOLOR,
                  ID_HELP_DESIGN_CENTER, ID_HELP_SUPPORT, ID_HELP_UPDATES, ID_HELP_VISIT_PRODUCT_HOMEPAGE,
                  ID_ONLINE_MANUAL, ID_QUICK_START_GUIDE, ID_TOOL_OPTIONS,
                  ID_WINDOW_RESET_LAYOUT, ID_WINDOW_MANAGE_LAYOUTS,
                  ID_OBJECT_BACKGROUND_COLOR, ID_HELP_BREVANTA_BROWSER, ID_WINDOW_HOME, kCommand33169, ID_QUICK_EDIT,
                  ID_SLIDESHOW, ID_VIEW, ID_WINDOW_HELP},
                 nullptr, [](M& m) { return StateEnabled(m); });
  // The window commands while there are children for them to act on.
  table.Register({ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT}, nullptr, [src](M& m) {
    m.Enable(src->ChildCounts().all > 0);
    return true;
  });
  table.Register(ID_WINDOW_ARRANGE, nullptr, [src](M& m) {
    // Arranging needs a minimised child, so three open children with none minimised leave it grey.
    m.Enable(src->ChildCounts().iconic > 0);
    return true;
  });
  table.Register(ID_WINDOW_CLOSE, nullptr, [src](M& m) {
    m.Enable(src->ChildCounts().activeClosable);
    return true;
  });
  table.Register(ID_WINDOW_CLOSE_ALL, nullptr, [src](M& m) {
    m.Enable(src->ChildCounts().closable > 0);
    return true;
  });
  table.Register(ID_WINDOW_CLOSE_ALL_BUT_THIS, nullptr, [src](M& m) {
    const cChildCounts c = src->ChildCounts();
    // Takes the active child out of the count when it can be closed. With one closable child that
    // is active, 1 - 1 = 0 disables the command; with the home frame active instead, 1 - 0 = 1
    // enables it.
    m.Enable(c.closable - (c.activeClosable ? 1 : 0) > 0);
    return true;
  });
  // Enabled; radio when it is the current tool.
  table.Register({ID_FILTER_LIST, ID_TOOL_CLONE_BRUSH, ID_TOOL_CROP, ID_TOOL_ERASER, ID_TOOL_FLOOD_FILL,
                  ID_TOOL_GRADATION_FILL, ID_TOOL_REGION_AUTO, ID_TOOL_SPRAY, ID_TOOL_TEXT, ID_TOOL_WARP, ID_TOOL_ZOOM,
                  ID_TOOL_CLIPS, ID_TOOL_CHARACTERS, ID_TOOL_BRUSH, ID_TOOL_ENHANCE, ID_TOOL_MEASURE, ID_TOOL_PATH,
                  ID_TOOL_REGION_LASSO, ID_TOOL_REGION_SHAPE, ID_TOOL_REGION, ID_TOOL_RESTORE, ID_TOOL_SHAPE,
                  ID_TOOL_STYLE, ID_BATCH_PROCESS},
                 nullptr,
                 [src](M& m) { return StateEnabledRadio(m, src->CurrentToolId() == m.id); });
  table.Register(ID_TOOL_SELECT, nullptr, [src](M& m) {
    // Page kind 3 gives the mark to the browse row below, even while the select tool is current,
    // so the two are not marked together.
    return StateEnabledRadio(m, src->CurrentToolId() == ID_TOOL_SELECT && src->ToolAttrPageKind() != 3);
  });
  table.Register(ID_TOOL_BROWSE, nullptr, [src](M& m) { return StateEnabledRadio(m, src->ToolAttrPageKind() == 3); });
  table.Register({ID_TOOL_EDIT, ID_TOOL}, nullptr,
                 [src](M& m) { return StateEnabledRadio(m, src->ToolAttrPageKind() == 2); });
  table.Register(ID_TOOL_TRANSFORM, nullptr, [src](M& m) {
    // Without an active document the row does not answer, so the command goes grey.
    if (!src->HasActiveDocument()) return false;
    // Enabling depends on the region alone; the check below can therefore be set on a disabled
    // command.
    m.Enable(src->ActiveDocumentHasRegion());
    m.Check(src->CurrentToolId() == ID_TOOL_TRANSFORM);
    return true;
  });

  // Rows checked or radio-marked by a tool's mode while that tool is current.
  auto modeRows = [&table, src](std::initializer_list<cModeRow> rows, std::int32_t tool,
                                std::int32_t cToolModes::*field, bool radio) {
    for (const cModeRow& row : rows) {
      const std::int32_t value = row.value;
      // Captures by value, because the function is called long after this loop and its row have
      // gone. The member pointer picks the mode field to compare.
      table.Register(row.id, nullptr, [src, tool, field, value, radio](M& m) {
        // The tool must match as well as the mode, since tools share fields: pathMode 2 marks the
        // line segment only while the line tool is current, not while the path tool is.
        const bool on = src->CurrentToolId() == tool && src->ToolModes().*field == value;
        return radio ? StateEnabledRadio(m, on) : StateEnabledCheck(m, on);
      });
    }
  };
  modeRows({{ID_TOOL_RECT, 0}, {ID_TOOL_CIRCLE, 1}, {ID_TOOL_ROUND_RECT, 2}, {ID_TOOL_POLYGON, 3},
            {ID_TOOL_STAR, 4}, {ID_TOOL_ARROW, 5}},
           ID_TOOL_SHAPE, &cToolModes::shapeKind, false);
  table.Register(ID_TOOL_LINE, nullptr, [src](M& m) {
    // Modes 2 and 3 are the two line modes registered next, so the line button is marked together
    // with whichever of them is active.
    const std::int32_t mode = src->ToolModes().pathMode;
    return StateEnabledRadio(m, src->CurrentToolId() == ID_TOOL_LINE && (mode == 2 || mode == 3));
  });
  modeRows({{ID_TOOL_LINE_SEGMENT, 2}, {ID_TOOL_CURVE, 3}}, ID_TOOL_LINE, &cToolModes::pathMode, false);
  modeRows({{ID_TOOL_PATH_SELECT, 0}}, ID_TOOL_PATH, &cToolModes::pathMode, false);
  modeRows({{ID_TOOL_PATH_ADD, 1}}, ID_TOOL_PATH, &cToolModes::pathMode, true);
  modeRows({{ID_TOOL_DROPPER, 0}, {ID_TOOL_RULER, 1}}, ID_TOOL_MEASURE, &cToolModes::measureMode, false);
  modeRows({{ID_TOOL_ENHANCE_BLUR, 0}, {ID_TOOL_ENHANCE_SHARPEN, 1}, {ID_TOOL_ENHANCE_DODGE, 2},
            {ID_TOOL_ENHANCE_BURN, 3}, {ID_TOOL_ENHANCE_SATURATE, 4}, {ID_TOOL_ENHANCE_DESATURATE, 5},
            {ID_TOOL_ENHANCE_SMUDGE, 6}},
           ID_TOOL_ENHANCE, &cToolModes::enhanceMode, false);
  modeRows({{ID_TOOL_RESTORE_RED_EYE_REMOVAL, 0}, {ID_TOOL_RESTORE_SCRATCH_REMOVAL, 1}}, ID_TOOL_RESTORE,
           &cToolModes::restoreMode, false);
  // The region shape field is shared by two tools: values 1 and 2 count under the shape tool, 3
  // under the lasso.
  modeRows({{ID_TOOL_REGION_RECT, 1}, {ID_TOOL_REGION_CIRCLE, 2}}, ID_TOOL_REGION_SHAPE, &cToolModes::regionShape,
           false);
  modeRows({{ID_TOOL_REGION_FREE, 3}}, ID_TOOL_REGION_LASSO, &cToolModes::regionShape, false);
  // The lasso button (L) brings back the polygon without making its id current: the
  // polygon shows checked either way.
  table.Register(ID_TOOL_REGION_POLYGON, nullptr, [src](M& m) {
    const std::int32_t id = src->CurrentToolId();
    return StateEnabledCheck(
        m, (id == ID_TOOL_REGION_POLYGON || id == ID_TOOL_REGION_LASSO) && src->ToolModes().regionShape == 4);
  });
  modeRows({{ID_TOOL_BRUSH_DRAW, 0}, {ID_TOOL_BRUSH_LINE, 1}, {ID_TOOL_BRUSH_CURVE, 2}}, ID_TOOL_BRUSH,
           &cToolModes::brushStrokeMode, true);
  // The two style modes ignore the current tool, so one of them stays checked while another tool
  // is in use.
  table.Register(ID_TOOL_FRAME, nullptr, [src](M& m) { return StateEnabledCheck(m, src->ToolModes().styleMode == 1); });
  table.Register(ID_TOOL_STYLE_LIST, nullptr,
                 [src](M& m) { return StateEnabledCheck(m, src->ToolModes().styleMode == 0); });

  // A frame without a caption counts as full screen.
  table.Register(ID_VIEW_FULLSCREEN, nullptr, [src](M& m) { return StateEnabledCheck(m, !src->HasCaption()); });
  table.Register({ID_SETWALLPAPER_CENTER, ID_SETWALLPAPER_TILE, ID_SETWALLPAPER_STRETCH, ID_SETWALLPAPER_KEEPASPECT,
                  ID_SETWALLPAPER_CROPTOFIT, ID_SETWALLPAPER},
                 nullptr, [src](M& m) {
                   // One picture source is enough: an open document, an active view child or a
                   // picture selected in the browser.
                   m.Enable(src->HasActiveDocument() || src->ActiveChildKind() == ChildKind::View ||
                            src->BrowsedFileIsPicture());
                   return true;
                 });
  table.Register(ID_WINDOW_NEW_LAYOUT, nullptr, [src](M& m) {
    // With 14 layouts stored a new one is still allowed; with 15 the command is grey.
    m.Enable(src->StoredLayoutCount() < kMaxStoredLayouts);
    return true;
  });
  table.Register(ID_WINDOW_DEFAULT_LAYOUT, nullptr,
                 [src](M& m) { return StateEnabledRadio(m, src->CurrentLayout() == -1); });
  table.RegisterRange(kLayoutFirst, kLayoutLast, nullptr, [src](M& m) {
    // The offset in the range is the layout index: id 33313 gives 2. No id here yields -1, so the
    // default layout's mark excludes these.
    return StateEnabledRadio(m, src->CurrentLayout() == std::int64_t(std::uint32_t(m.id) - kLayoutFirst));
  });
  table.Register(ID_WINDOW_SWITCH, nullptr, [src](M& m) {
    m.Enable(src->ActiveChildKind() != ChildKind::None);
    return true;
  });
  table.Register(ID_WINDOW_NEW, nullptr, [src](M& m) {
    // An active document is not enough by itself: the active child must also be an editing one.
    m.Enable(src->HasActiveDocument() && src->ActiveChildKind() == ChildKind::Editing);
    return true;
  });
  const struct {
    std::uint32_t id;
    ChildKind kind;
  } windowKinds[] = {{ID_WINDOW_BATCH_PROCESS, ChildKind::Batch},
                     {ID_WINDOW_VIEW, ChildKind::View},
                     {ID_WINDOW_EDIT, ChildKind::Editing},
                     {ID_WINDOW_BROWSE, ChildKind::Browse},
                     {ID_WINDOW_SCREEN_CAPTURE, ChildKind::Capture}};
  for (const auto& row : windowKinds) {
    // Copied out of the row because the array is local and is gone when the state is asked for.
    const ChildKind kind = row.kind;
    table.Register(row.id, nullptr, [src, kind](M& m) { return StateEnabledCheck(m, src->ActiveChildKind() == kind); });
  }
  // This row and the next test opposite values, so exactly one of the two modes is marked.
  table.Register(ID_WINDOW_MODE_DESKTOP, nullptr, [src](M& m) { return StateEnabledRadio(m, !src->TabletMode()); });
  table.Register(ID_WINDOW_MODE_TABLET, nullptr, [src](M& m) { return StateEnabledRadio(m, src->TabletMode()); });
  table.Register(kSystemLanguage, nullptr, [src](M& m) { return StateEnabledCheck(m, src->UseSystemLanguage()); });
  table.RegisterRange(kLanguageFirst, kLanguageLast, nullptr, [src](M& m) {
    // Id 32803 stands for language file 3. An index of -1 matches no id, so without a chosen file
    // nothing in the range is marked.
    return StateEnabledRadio(m, src->LanguageFileIndex() == std::int32_t(std::uint32_t(m.id) - kLanguageFirst));
  });
  // Ids this high would keep their state if nobody answered; these two ranges enable them instead.
  // RouteState can still grey them when its runs check finds no action. 0xD0FF lies between the
  // ranges and gets no row here.
  table.RegisterRange(0xD000, 0xD0FE, nullptr, [](M& m) { return StateEnabled(m); });
  table.RegisterRange(0xD100, 0xD1FF, nullptr, [](M& m) { return StateEnabled(m); });
}
