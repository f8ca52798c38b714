// Written by scripts/make_icon_art.py: which command each cell of the icon strips shows.
#include "app/mainframe/core/icon_strips.h"

#include <iterator>

#include "resources/resource_ids.h"

namespace MainFrameModel {

namespace {

// Position is the only link between an entry and its picture: the entry at index i belongs to cell
// i of the strip. ID_FILE_SAVE, at index 5, is the sixth cell, 5 * 32 = 160 pixels into the row.
// Inserting, removing or swapping an entry without the same change in the bitmap gives the entries
// behind it the wrong pictures. The same holds for the arrays below.
const std::int32_t k_file[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_OPEN_FROM, ID_FILE_OPEN_CLIPBOARD, ID_FILE_OPEN_FROM_SCANNER_OR_CAMERA,
    ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_SAVE_A_COPY, ID_FILE_SAVE_SELECTION_AS, ID_FILE_CLOSE, ID_FILE_CLOSE_ALL,
    ID_FILE_CLOSE_ALL_BUT_THIS, ID_APP_EXIT,
};
// The longest strip: 22 cells make a row of 22 * 32 = 704 pixels. IDC_THUMBNAIL sits at index 20
// among the slide-show ids, and moving it out to tidy the list would shift ID_SLIDESHOW_EXIT off
// its cell 21.
const std::int32_t k_file_view[] = {
    ID_FILE_OPEN_TO_VIEW, ID_FILE_OPEN_TO_EDIT, ID_FILE_OPEN_LOCATION, ID_FILE_PREV, ID_FILE_NEXT, ID_FILE_DELETE,
    ID_FILE_PAGE_SETUP, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT, ID_SETWALLPAPER, ID_SETWALLPAPER_CENTER,
    ID_SETWALLPAPER_TILE, ID_SETWALLPAPER_STRETCH, ID_SETWALLPAPER_KEEPASPECT, ID_SETWALLPAPER_CROPTOFIT,
    ID_SLIDESHOW_PLAY, ID_SLIDESHOW_STOP, ID_SLIDESHOW_SAVE, ID_SLIDESHOW_SAVEAS, ID_SLIDESHOW_EDIT, IDC_THUMBNAIL,
    ID_SLIDESHOW_EXIT,
};
const std::int32_t k_edit[] = {
    ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_DELETE, ID_EDIT_REMOVE,
    ID_EDIT_REMOVE_ALL,
};
// ID_SELECT_ALL (0) and IDC_SELECT_ALL (2) are separate ids with a cell each, as are ID_DESELECT
// (1) and IDC_DESELECT (3). Entries are plain numbers, so an id gets a picture here only by being
// listed itself; a similar name does not help.
const std::int32_t k_selection[] = {
    ID_SELECT_ALL, ID_DESELECT, IDC_SELECT_ALL, IDC_DESELECT, IDC_REGION_STROKE, IDC_REGION_FILL, ID_SELECT_INVERT,
    ID_SELECTION_SOFTEN, ID_QUICK_MASK_MODE,
};
// IDS_MENU_REGION shares the array with the ID_TOOL ids. Nothing in an entry marks its kind, so
// ids of both prefixes need distinct values to be told apart.
const std::int32_t k_tools_select[] = {
    ID_TOOL_SELECT, ID_TOOL_TRANSFORM, ID_TOOL_CROP, ID_TOOL_WARP, IDS_MENU_REGION,
};
const std::int32_t k_tools_region[] = {
    ID_TOOL_REGION_RECT, ID_TOOL_REGION_CIRCLE, ID_TOOL_REGION_FREE, ID_TOOL_REGION_POLYGON, ID_TOOL_REGION_AUTO,
};
const std::int32_t k_tools_paint[] = {
    ID_TOOL_BRUSH, ID_TOOL_ERASER, ID_TOOL_CLONE_BRUSH, ID_TOOL_SPRAY, ID_TOOL_FLOOD_FILL, ID_TOOL_GRADATION_FILL,
    ID_TOOL_TEXT, ID_TOOL_CHARACTERS, ID_TOOL_BRUSH_DRAW, ID_TOOL_BRUSH_LINE, ID_TOOL_BRUSH_CURVE,
};
const std::int32_t k_tools_enhance[] = {
    ID_TOOL_ENHANCE, ID_TOOL_ENHANCE_BLUR, ID_TOOL_ENHANCE_SHARPEN, ID_TOOL_ENHANCE_DODGE, ID_TOOL_ENHANCE_BURN,
    ID_TOOL_ENHANCE_SATURATE, ID_TOOL_ENHANCE_DESATURATE, ID_TOOL_ENHANCE_SMUDGE, ID_TOOL_RESTORE,
    ID_TOOL_RESTORE_RED_EYE_REMOVAL, ID_TOOL_RESTORE_SCRATCH_REMOVAL,
};
const std::int32_t k_tools_shape[] = {
    ID_TOOL_SHAPE, ID_TOOL_RECT, ID_TOOL_CIRCLE, ID_TOOL_ROUND_RECT, ID_TOOL_POLYGON, ID_TOOL_STAR, ID_TOOL_ARROW,
    ID_TOOL_LINE, ID_TOOL_LINE_SEGMENT, ID_TOOL_CURVE,
};
const std::int32_t k_tools_path[] = {
    ID_TOOL_PATH, ID_TOOL_PATH_SELECT, ID_TOOL_PATH_ADD, ID_TOOL_MEASURE, ID_TOOL_DROPPER, ID_TOOL_RULER,
    ID_TOOL_ZOOM,
};
// The filter ids fill cells 4 to 9, with tool ids on both sides (0 to 3 and 10 to 12). The order
// follows the cells, so the list must not be sorted or regrouped.
const std::int32_t k_tools_misc[] = {
    ID_TOOL_STYLE, ID_TOOL_BROWSE, ID_TOOL_CLIPS, ID_TOOL_OPTIONS, ID_FILTER_LIST, ID_FILTERS,
    ID_FILTER_USE_LAYER_PREVIEW, ID_FILTER_FILE_OPEN, ID_FILTER_FILE_SAVE, ID_FILTER_RESET, ID_TOOL_STYLE_LIST,
    ID_TOOL_FRAME, ID_TOOL_EDIT,
};
const std::int32_t k_colours[] = {
    ID_COLOR_PICK, ID_BACKGROUND_COLOR_PICK, ID_EDIT_DEFAULTCOLOR, ID_EDIT_SWITCHCOLOR, ID_BRUSH_DECREASE,
    ID_BRUSH_INCREASE,
};
const std::int32_t k_image[] = {
    ID_IMAGE_RESIZE, ID_IMAGE_CANVAS_SIZE, ID_IMAGE_CROP, ID_IMAGE_DUPLICATE, ID_IMAGE_REMOVE_EXIF,
    ID_IMAGE_ROTATION_FROM_EXIF, ID_IMAGE,
};
const std::int32_t k_image_rotate[] = {
    ID_IMAGE_ROTATE_LEFT_90, ID_IMAGE_ROTATE_RIGHT_90, ID_IMAGE_ROTATE_180, ID_IMAGE_ROTATE_ARBITRARY,
    ID_IMAGE_FLIP_HORZ, ID_IMAGE_FLIP_VERT,
};
const std::int32_t k_objects[] = {
    ID_OBJECT_IMAGE_NEW, ID_GROUP_NEW, ID_OBJECT_IMAGE_OPEN, ID_OBJECT_IMAGE_CHANGE, ID_OBJECT_DUPLICATE,
    ID_OBJECT_DELETE, ID_OBJECT_GROUP, ID_OBJECT_UNGROUP, ID_OBJECT, ID_OBJECT_TRANSFORM_RESET,
};
// The order differs from k_image_rotate, so an index from one array does not fit the other: the
// horizontal flip is cell 0 here and cell 4 there, the left turn cell 2 here and cell 0 there.
const std::int32_t k_object_rotate[] = {
    ID_OBJECT_FLIP_HORZ, ID_OBJECT_FLIP_VERT, ID_OBJECT_ROTATE_LEFT_90, ID_OBJECT_ROTATE_RIGHT_90,
    ID_OBJECT_ROTATE_180, IDS_MENU_ROTATE_FLIP,
};
const std::int32_t k_zorder[] = {
    ID_ZORDER_FRONT, ID_ZORDER_BACK, ID_ZORDER_TOP, ID_ZORDER_BOTTOM, IDS_MENU_ARRANGE,
};
// The three horizontal positions come first (0 to 2), then the three vertical ones (3 to 5), then
// ID_ALIGN_CENTER at 6 and the IDS_ id at 7.
const std::int32_t k_align[] = {
    ID_ALIGN_LEFT, ID_ALIGN_HCENTER, ID_ALIGN_RIGHT, ID_ALIGN_UP, ID_ALIGN_VCENTER, ID_ALIGN_DOWN, ID_ALIGN_CENTER,
    IDS_MENU_ALIGN,
};
const std::int32_t k_space[] = {
    ID_SPACE_HORIZONTALLY, ID_SPACE_VERTICALLY, ID_MAKE_SAME_WIDTH, ID_MAKE_SAME_HEIGHT, ID_MAKE_SAME_SIZE,
};
const std::int32_t k_mask_style[] = {
    ID_LAYER_MASK_ADD, ID_LAYER_MASK_APPLY, ID_LAYER_MASK_DELETE, ID_LAYER_MASK_ENABLE, ID_OBJECT_COPY_STYLE,
    ID_OBJECT_PASTE_STYLE, ID_OBJECT_DELETE_STYLE, ID_OBJECT_MERGE_STYLES, IDS_MENU_STYLE,
};
// Two IDS_ ids close this strip, at cells 10 and 11, where several other strips have one or none.
const std::int32_t k_layers[] = {
    ID_OBJECT_MERGE, ID_OBJECT_MERGE_VISIBLE, ID_OBJECT_MERGE_TO_BACKGROUND, ID_OBJECT_FLATTEN,
    ID_OBJECT_CONVERT_TO_IMAGE, ID_OBJECT_SELECT_ALPHA, ID_OBJECT_SELECT_BRIGHTNESS, ID_OBJECT_MAKE_BRUSH,
    ID_OBJECT_MAKE_CLIP, ID_OBJECT_BACKGROUND_COLOR, IDS_MENU_LAYER_MASK, IDS_MENU_BLENDING,
};
const std::int32_t k_blending[] = {
    ID_BLENDING_NORMAL, ID_BLENDING_MULTIPLY, ID_BLENDING_SCREEN, ID_BLENDING_OVERLAY, ID_BLENDING_DIFFERENCE,
};
const std::int32_t k_batch[] = {
    ID_BATCH_START, ID_BATCH_STOP, ID_BATCH_RESET, ID_BATCH_FILE_OPEN, ID_BATCH_FILE_SAVE, ID_BATCH_FILE_ADD_,
    ID_BROWSE_BATCH_ADD, ID_BATCH_OPEN_ORIGINAL, ID_BATCH_OPEN_RESULT, ID_BATCH_OPEN_FOLDER,
};
// The grid and guide ids come as show and snap pairs at cells 11 to 14; IDS_GRID and IDS_GUIDE
// have cells of their own at 15 and 16.
const std::int32_t k_view_zoom[] = {
    ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_FIT, ID_VIEW_ZOOM_100, ID_VIEW_FIT_WIDTH, ID_VIEW_FIT_HEIGHT,
    ID_VIEW_FIT_ONLY_LARGER, ID_VIEW_ZOOM, ID_VIEW_SLIDE_SHOW, ID_VIEW_FULLSCREEN, ID_RULER_SHOW, ID_GRID_SHOW,
    ID_GRID_SNAP, ID_GUIDE_SHOW, ID_GUIDE_SNAP, IDS_GRID, IDS_GUIDE,
};
const std::int32_t k_bars[] = {
    ID_VIEW_TOOLBAR, ID_VIEW_TOOL_EDIT, ID_VIEW_TOOL_ATTR, ID_VIEW_HIERARCHY, ID_VIEW_THUMBNAIL, ID_VIEW_HISTOGRAM,
    ID_VIEW_COLOR, ID_VIEW_ACTION, ID_VIEW_BATCH_FEATURES, ID_VIEW_STATUS_BAR, IDS_MENU_BARS,
};
const std::int32_t k_browse[] = {
    ID_BROWSE_VIEW_THUMBNAIL, ID_BROWSE_VIEW_ICON, ID_BROWSE_VIEW_SMALL_ICON, ID_BROWSE_VIEW_LIST, ID_BROWSE_REFRESH,
    ID_BROWSE_FIND_CURRENT_FILE, ID_BROWSE_NEW_FOLDER, ID_BROWSE_RENAME, ID_BROWSE_DELETE, ID_BROWSE_SHOW_IN_EXPLORER,
    ID_BROWSE_PROPERTISE, ID_BROWSE_SHOW_IMAGE_FILES_ONLY, ID_ACT_BROWSE, ID_ACT_EDIT, ID_QUICK_EDIT, ID_BROWSE_UP,
};
const std::int32_t k_window[] = {
    ID_WINDOW_HOME, ID_WINDOW_BROWSE, ID_WINDOW_VIEW, ID_WINDOW_EDIT, ID_WINDOW_BATCH_PROCESS,
    ID_WINDOW_SCREEN_CAPTURE, ID_WINDOW_NEW, ID_WINDOW_SWITCH, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ,
    ID_WINDOW_TILE_VERT, ID_WINDOW_ARRANGE, ID_WINDOW_CLOSE, ID_WINDOW_CLOSE_ALL, ID_WINDOW_CLOSE_ALL_BUT_THIS,
};
const std::int32_t k_layouts[] = {
    ID_WINDOW_RESET_LAYOUT, ID_WINDOW_DEFAULT_LAYOUT, ID_WINDOW_NEW_LAYOUT, ID_WINDOW_MANAGE_LAYOUTS,
    ID_WINDOW_MODE_DESKTOP, ID_WINDOW_MODE_TABLET, IDS_MENU_LAYOUT,
};
// IDS_DISPLAY_LANGUAGE is at index 7 with one more entry behind it, so an IDS_ id cannot be taken
// as the end of a strip; only the stored count tells where it ends.
const std::int32_t k_help[] = {
    ID_ONLINE_MANUAL, ID_QUICK_START_GUIDE, ID_HELP_DESIGN_CENTER, ID_HELP_SUPPORT, ID_HELP_VISIT_PRODUCT_HOMEPAGE,
    ID_HELP_BREVANTA_BROWSER, ID_APP_ABOUT, IDS_DISPLAY_LANGUAGE, ID_LINK_TOLLIVAR,
};

// One row per array, in the order of the arrays above, with leading numbers running from 46600 to
// 46628 without a gap. A new strip needs its array defined before this table and a row here. The
// count comes from std::size on the same array the row points to, so it follows when entries are
// added; when copying a row, change both names, or the count will belong to another array. The
// rows keep bare pointers, which stay valid because the arrays have static storage.
const Window::cIconStrip kStrips[] = {
    {46600, kIconCellWidth, k_file, std::int32_t(std::size(k_file)), 4},
    {46601, kIconCellWidth, k_file_view, std::int32_t(std::size(k_file_view)), 4},
    {46602, kIconCellWidth, k_edit, std::int32_t(std::size(k_edit)), 4},
    {46603, kIconCellWidth, k_selection, std::int32_t(std::size(k_selection)), 4},
    {46604, kIconCellWidth, k_tools_select, std::int32_t(std::size(k_tools_select)), 4},
    {46605, kIconCellWidth, k_tools_region, std::int32_t(std::size(k_tools_region)), 4},
    {46606, kIconCellWidth, k_tools_paint, std::int32_t(std::size(k_tools_paint)), 4},
    {46607, kIconCellWidth, k_tools_enhance, std::int32_t(std::size(k_tools_enhance)), 4},
    {46608, kIconCellWidth, k_tools_shape, std::int32_t(std::size(k_tools_shape)), 4},
    {46609, kIconCellWidth, k_tools_path, std::int32_t(std::size(k_tools_path)), 4},
    {46610, kIconCellWidth, k_tools_misc, std::int32_t(std::size(k_tools_misc)), 4},
    {46611, kIconCellWidth, k_colours, std::int32_t(std::size(k_colours)), 4},
    {46612, kIconCellWidth, k_image, std::int32_t(std::size(k_image)), 4},
    {46613, kIconCellWidth, k_image_rotate, std::int32_t(std::size(k_image_rotate)), 4},
    {46614, kIconCellWidth, k_objects, std::int32_t(std::size(k_objects)), 4},
    {46615, kIconCellWidth, k_object_rotate, std::int32_t(std::size(k_object_rotate)), 4},
    {46616, kIconCellWidth, k_zorder, std::int32_t(std::size(k_zorder)), 4},
    {46617, kIconCellWidth, k_align, std::int32_t(std::size(k_align)), 4},
    {46618, kIconCellWidth, k_space, std::int32_t(std::size(k_space)), 4},
    {46619, kIconCellWidth, k_mask_style, std::int32_t(std::size(k_mask_style)), 4},
    {46620, kIconCellWidth, k_layers, std::int32_t(std::size(k_layers)), 4},
    {46621, kIconCellWidth, k_blending, std::int32_t(std::size(k_blending)), 4},
    {46622, kIconCellWidth, k_batch, std::int32_t(std::size(k_batch)), 4},
    {46623, kIconCellWidth, k_view_zoom, std::int32_t(std::size(k_view_zoom)), 4},
    {46624, kIconCellWidth, k_bars, std::int32_t(std::size(k_bars)), 4},
    {46625, kIconCellWidth, k_browse, std::int32_t(std::size(k_browse)), 4},
    {46626, kIconCellWidth, k_window, std::int32_t(std::size(k_window)), 4},
    {46627, kIconCellWidth, k_layouts, std::int32_t(std::size(k_layouts)), 4},
    {46628, kIconCellWidth, k_help, std::int32_t(std::size(k_help)), 4},
};

}  // namespace

// The table is constant and lives as long as the program, so callers may keep the pointer and must
// not free it. The pointer carries no length and the table has no end marker: loop with
// IconStripCount().
const Window::cIconStrip* IconStrips() { return kStrips; }
// Taken from the table itself, so a new row is counted without an edit here; now 46628 - 46600 + 1
// = 29.
std::int32_t IconStripCount() { return std::int32_t(std::size(kStrips)); }

}  // namespace MainFrameModel
