/*
 * Holds the main window's keyboard shortcuts as four constant arrays and answers two kinds of
 * question about them. The array functions hand out views of the data without copying, and
 * FindCommand looks a key up in one such view. The two fill functions join several arrays into one
 * table for shortcut texts. Each entry pairs modifier flags and a key with a command, and matching
 * is exact, so a command that should work with several modifier combinations has an entry for
 * each.
 */
#include "app/mainframe/core/main_frame_keys.h"

#include "resources/resource_ids.h"

namespace MainFrameKeys {
namespace {

// Virtual-key codes (the platform's numbers).
constexpr std::uint16_t kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kPrior = 0x21, kNext = 0x22,
                        kInsert = 0x2D, kDelete = 0x2E, kAdd = 0x6B, kSubtract = 0x6D, kF1 = 0x70,
                        kF3 = 0x72, kF4 = 0x73, kF5 = 0x74, kF6 = 0x75, kF9 = 0x78, kF11 = 0x7A,
                        kF12 = 0x7B, kOemPlus = 0xBB, kOemMinus = 0xBD, kOemSlash = 0xBF,
                        kOemOpen = 0xDB, kOemClose = 0xDD;

// One-letter names keep the tables readable. V is in every entry, so keys are virtual-key codes,
// which for letters and digits equal the capital letter or digit character: 'N' is 0x4E.
constexpr std::uint8_t V = kAccelVirtKey, S = kAccelShift, C = kAccelControl, A = kAccelAlt;

// Ctrl+Tab and Ctrl+Shift+Tab give the same command, so the command alone does not tell whether
// Shift was down.
constexpr cAccelEntry kMain[] = {
    {V, kF1, ID_ONLINE_MANUAL},
    {V | C, kF1, ID_APP_ABOUT},
    {V | S, kF1, ID_QUICK_START_GUIDE},
    {V | C, kTab, ID_WINDOW_SWITCH},
    {V | C | S, kTab, ID_WINDOW_SWITCH},
    {V, kF11, ID_VIEW_FULLSCREEN},
    {V, kF12, ID_TOOL_OPTIONS},
    {V, kF3, ID_VIEW_TOOL_ATTR},
    {V | C, 'N', ID_FILE_NEW},
    {V | C, 'O', ID_FILE_OPEN},
    {V | C | S, 'V', ID_FILE_OPEN_CLIPBOARD},
};

// Several commands have a second key: undo also on Alt+Backspace, copy on Ctrl+Insert, cut on
// Shift+Delete, paste on Shift+Insert. Zoom needs separate entries for the numeric pad (kAdd,
// kSubtract) and the main keys (kOemPlus, kOemMinus), because their codes differ.
constexpr cAccelEntry kFrameBase[] = {
    {V, kF6, ID_NEXT_PANE},
    {V | S, kF6, ID_PREV_PANE},
    {V | C, 'S', ID_FILE_SAVE},
    {V | C, 'W', ID_FILE_CLOSE},
    {V | C | S, 'W', ID_FILE_CLOSE_ALL},
    {V | C, 'P', ID_FILE_PRINT},
    {V | A, kReturn, ID_WINDOW_TOOL_ATTR},
    {V, kF4, ID_VIEW_HIERARCHY},
    {V | C, 'Z', ID_EDIT_UNDO},
    {V | A, kBack, ID_EDIT_UNDO},
    {V | C, 'Y', ID_EDIT_REDO},
    {V | C, 'C', ID_EDIT_COPY},
    {V | C, kInsert, ID_EDIT_COPY},
    {V | C, 'X', ID_EDIT_CUT},
    {V | S, kDelete, ID_EDIT_CUT},
    {V | C, 'V', ID_EDIT_PASTE},
    {V | S, kInsert, ID_EDIT_PASTE},
    {V | C, 'A', ID_SELECT_ALL},
    {V | C, '0', ID_VIEW_ZOOM_100},
    {V | C | S, '0', ID_VIEW_ZOOM_FIT},
    {V, kOemSlash, ID_VIEW_ZOOM_FIT},
    {V | C, kAdd, ID_VIEW_ZOOM_IN},
    {V | C, kOemMinus, ID_VIEW_ZOOM_OUT},
    {V | C, kOemPlus, ID_VIEW_ZOOM_IN},
    {V | C, kSubtract, ID_VIEW_ZOOM_OUT},
};

// No combination here repeats one from kMain or kFrameBase; one that did would be hidden wherever
// those are searched first. The bracket keys are listed plain, with Shift, with Ctrl and with
// both, so that the brush size changes under each of them.
constexpr cAccelEntry kEditing[] = {
    {V | C, 'B', ID_ZORDER_BACK},
    {V | C | S, 'B', ID_ZORDER_BOTTOM},
    {V | C, 'F', ID_ZORDER_FRONT},
    {V | C | S, 'F', ID_ZORDER_TOP},
    {V | A, 'C', ID_ALIGN_CENTER},
    {V | C | A, 'C', ID_IMAGE_CANVAS_SIZE},
    {V | C, 'D', ID_DESELECT},
    {V | C, 'I', ID_SELECT_INVERT},
    {V | C | S, 'D', ID_OBJECT_DUPLICATE},
    {V | C, 'E', ID_OBJECT_MERGE},
    {V | C | S, 'E', ID_OBJECT_MERGE_VISIBLE},
    {V | C, 'G', ID_OBJECT_GROUP},
    {V | C | S, 'G', ID_OBJECT_UNGROUP},
    {V | C, 'H', ID_GRID_SHOW},
    {V | C | S, 'H', ID_GRID_SNAP},
    {V | C, 'L', ID_GUIDE_SHOW},
    {V | C | S, 'L', ID_GUIDE_SNAP},
    {V | C | A, 'N', ID_GROUP_NEW},
    {V | C | S, 'N', ID_OBJECT_IMAGE_NEW},
    {V | C | S, 'O', ID_OBJECT_IMAGE_OPEN},
    {V | C | S, 'C', ID_OBJECT_IMAGE_CHANGE},
    {V | C, 'J', ID_OBJECT_DUPLICATE},
    {V | C, 'R', ID_RULER_SHOW},
    {V | C | A, 'R', ID_IMAGE_RESIZE},
    {V | C | S, 'S', ID_FILE_SAVE_SELECTION_AS},
    {V | C, 'T', ID_TOOL_TRANSFORM},
    {V | C, kDelete, ID_FILE_DELETE},
    {V, kF5, ID_VIEW_SLIDE_SHOW},
    {V, kF9, ID_FILTER_LIST},
    {V | C, kPrior, ID_FILE_PREV},
    {V | C, kNext, ID_FILE_NEXT},
    {V | C, kOemOpen, ID_BRUSH_DECREASE},
    {V | C, kOemClose, ID_BRUSH_INCREASE},
    {V | C | S, kOemOpen, ID_BRUSH_DECREASE},
    {V | C | S, kOemClose, ID_BRUSH_INCREASE},
    {V, 'A', ID_TOOL_REGION_AUTO},
    {V, 'B', ID_TOOL_BRUSH},
    {V | S, 'B', 33257},
    {V, 'C', ID_TOOL_CROP},
    {V | S, 'C', ID_TOOL_FILL_CIRCLE},
    {V, 'D', ID_TOOL_MEASURE},
    {V | S, 'D', 33267},
    {V, 'E', ID_TOOL_ERASER},
    {V, 'F', ID_TOOL_FLOOD_FILL},
    {V, 'G', ID_TOOL_GRADATION_FILL},
    {V, 'H', ID_TOOL_SHAPE},
    {V | S, 'H', 33278},
    {V, 'I', ID_TOOL_LINE},
    {V | S, 'I', 33265},
    {V, 'K', ID_TOOL_CLONE_BRUSH},
    {V, 'L', ID_TOOL_REGION_LASSO},
    {V | S, 'L', 33271},
    {V, 'M', ID_TOOL_REGION_SHAPE},
    {V | S, 'M', 33273},
    {V, 'N', ID_TOOL_ENHANCE},
    {V | S, 'N', 33260},
    {V, 'O', ID_TOOL_BROWSE},
    {V, 'P', ID_TOOL_PATH},
    {V, 'Q', ID_QUICK_MASK_MODE},
    {V, 'R', ID_TOOL_RESTORE},
    {V | S, 'R', 33276},
    {V, 'S', ID_TOOL_SELECT},
    {V, 'T', ID_TOOL_TEXT},
    {V, 'X', ID_EDIT_SWITCHCOLOR},
    {V, 'Y', ID_TOOL_SPRAY},
    {V, 'Z', ID_EDIT_DEFAULTCOLOR},
    {V, 'Z', ID_TOOL_ZOOM},
    {V, kOemOpen, ID_BRUSH_DECREASE},
    {V, kOemClose, ID_BRUSH_INCREASE},
    {V | S, kOemOpen, ID_BRUSH_DECREASE},
    {V | S, kOemClose, ID_BRUSH_INCREASE},
};

// Each entry also stands in kEditing with the same command. Change both together, or a key will
// act differently from one view to another; the shortcut texts come from kEditing.
constexpr cAccelEntry kExtra[] = {
    {V | C | A, 'R', ID_IMAGE_RESIZE},
    {V | C | S, 'S', ID_FILE_SAVE_SELECTION_AS},
    {V | C, kDelete, ID_FILE_DELETE},
    {V, kF5, ID_VIEW_SLIDE_SHOW},
    {V | C, kPrior, ID_FILE_PREV},
    {V | C, kNext, ID_FILE_NEXT},
    {V | C, kOemOpen, ID_BRUSH_DECREASE},
    {V | C, kOemClose, ID_BRUSH_INCREASE},
    {V | C | S, kOemOpen, ID_BRUSH_DECREASE},
    {V | C | S, kOemClose, ID_BRUSH_INCREASE},
};

// Takes the array by reference so that N is deduced and the count cannot drift from the data. The
// result points at the array itself, so pass only arrays with static storage.
template <std::size_t N>
constexpr cAccelArray Of(const cAccelEntry (&a)[N]) {
  return {a, N};
}

}  // namespace

cAccelArray MainArray() { return Of(kMain); }
cAccelArray FrameBaseArray() { return Of(kFrameBase); }
cAccelArray EditingArray() { return Of(kEditing); }
cAccelArray ExtraArray() { return Of(kExtra); }

std::uint16_t FindCommand(cAccelArray array, std::uint8_t modifiers, std::uint16_t key) {
  // Drops flags such as kAccelVirtKey on this side, as the loop does for the entry, so only Shift,
  // Ctrl and Alt are compared. Ctrl+Shift+S finds nothing in kFrameBase, which has Ctrl+S alone,
  // but gives ID_FILE_SAVE_SELECTION_AS in kEditing.
  const std::uint8_t wanted = modifiers & (kAccelShift | kAccelControl | kAccelAlt);
  for (std::size_t i = 0; i < array.count; ++i) {
    const cAccelEntry& e = array.entries[i];
    if (e.key == key && (e.flags & (kAccelShift | kAccelControl | kAccelAlt)) == wanted) return e.command;
  }
  // 0 stands for no match, so no entry may use 0 as its command.
  return 0;
}

// Passes on 11 + 25 + 71 = 107 entries. kExtra can stay out because kEditing covers it.
void FillShortcutTable(cAcceleratorTable& table) {
  table.Assign(kMain, std::size(kMain));
  table.Append(kFrameBase, std::size(kFrameBase));
  table.Append(kEditing, std::size(kEditing));
}

void FillFrameShortcutTable(cAcceleratorTable& table) {
  table.Assign(kMain, std::size(kMain));
  table.Append(kFrameBase, std::size(kFrameBase));
}

}  // namespace MainFrameKeys
