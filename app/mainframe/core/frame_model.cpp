/*
 * Works out the main frame's sizes, menus and toolbars as plain data, without touching a window.
 * MenuBarFor and MainToolBarFor each turn the kind of the active child into an ordered list, and
 * the order of the entries is the order on the bar. The small builders B and G make the toolbar
 * entries, and gaps and separators travel through them as special command values. The size
 * functions all scale from one height h with integer division, so fractions are dropped. Apart
 * from the picked colours, nothing is remembered between calls.
 */
#include "app/mainframe/core/frame_model.h"

#include <algorithm>
#include <string_view>

#include "resources/resource_ids.h"

namespace MainFrameModel {

std::int32_t NavigationStripHeight(std::int32_t h, bool tablet) {
  // The larger of one and a half times h and h + 7 rounded up to a multiple of 8. For h = 20 that
  // is max(30, 32) = 32, and 48 on a tablet; for h = 30 it is max(45, 40) = 45, and 67 on a
  // tablet.
  const std::int32_t height = std::max(3 * h / 2, ((h + 14) / 8) * 8);
  return tablet ? 3 * height / 2 : height;
}

// Two thirds of h within 7 to 70: h = 16 gives 10, h = 9 would give 6 and is raised to 7, and the
// upper limit is reached at h = 105.
std::int32_t TabletHandleSize(std::int32_t h) { return std::clamp(2 * h / 3, 7, 70); }

std::int32_t ToolAttrWidth(std::int32_t h) { return 17 * h + 8; }

// The names have to match exactly, including case. A null or unknown name is an ordinary input and
// asks for nothing.
SettingChange ClassifySettingChange(const char16_t* text) {
  if (!text) return SettingChange::None;
  const std::u16string_view s(text);
  if (s == u"ConvertibleSlateMode" || s == u"SystemDockMode") return SettingChange::LeaveTablet;
  if (s == u"UserInteractionMode") return SettingChange::PollTabletMode;
  return SettingChange::None;
}

bool cPickedColors::Push(std::uint32_t argb) {
  // A fully transparent colour is refused and the list stays unchanged; any other alpha is
  // accepted.
  if ((argb >> 24) == 0) return false;
  std::rotate(m_colors.begin(), m_colors.begin() + 1, m_colors.end());
  m_colors[7] = argb;
  return true;
}

std::vector<cMenuBarItem> MenuBarFor(ChildKind kind) {
  std::vector<cMenuBarItem> items;
  switch (kind) {
    case ChildKind::Home:
    case ChildKind::Capture:
      items = {{ID_FILE, kFileHome}, {ID_VIEW, kViewHome}};
      break;
    case ChildKind::Editing:
      items = {{ID_FILE, kFile}, {ID_EDIT, kEdit}, {ID_VIEW, kView},
               {ID_IMAGE, kImage}, {ID_OBJECT, kObject}, {ID_FILTER, kFilter}};
      break;
    case ChildKind::View:
      items = {{ID_FILE, kFile}, {ID_EDIT, kEditViewer}, {ID_VIEW, kViewViewer}, {ID_IMAGE, kImageViewer}};
      break;
    case ChildKind::Browse:
      items = {{ID_FILE, kFileBrowse}, {ID_EDIT, kEditViewer}, {ID_VIEW, kViewBrowse}, {ID_IMAGE, kImageViewer}};
      break;
    case ChildKind::Batch:
      items = {{ID_FILE, kFileBatch}, {ID_EDIT, kEditBatch}, {ID_VIEW, kViewBatch}, {ID_BATCH_PROCESS, kBatchProcess}};
      break;
    case ChildKind::None:
      // Without a child the bar still offers File > Open (position 2), Window and Help.
      items = {{ID_FILE, kFileNone}};
      break;
    case ChildKind::Other:
      // Returns before the shared ending, so this kind gets an empty menu list while every other
      // kind ends with Window and Help.
      return items;
  }
  items.push_back({ID_WINDOW, kWindow});
  items.push_back({ID_HELP, kHelp});
  return items;
}

namespace {

cToolButtonPlan B(std::int32_t command, bool text = false) {
  cToolButtonPlan b;
  b.command = command;
  b.showText = text;
  return b;
}
cToolButtonPlan G(std::vector<std::int32_t> list, bool text = false) {
  cToolButtonPlan b;
  // The first entry is also the button's own command, so the list must not be empty, and it has to
  // be read before the list is moved away in the next statement.
  b.command = list.front();
  b.group = std::move(list);
  b.showText = text;
  return b;
}

void AddZoomPart(std::vector<cToolButtonPlan>& out) {
  out.push_back(B(kGap));
  cToolButtonPlan zoom;
  // This entry is marked by its flag and given no command here, so code that walks the plan has to
  // test zoomBox before using the command.
  zoom.zoomBox = true;
  out.push_back(zoom);
  for (std::int32_t id : {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_FIT, ID_VIEW_ZOOM_100}) out.push_back(B(id));
}

// The order matters in these groups because G makes the first command the button's own. G takes
// its list by value, so these constants stay intact when it moves its copy.
const std::vector<std::int32_t> kFlipGroup = {ID_OBJECT_FLIP_HORZ, ID_OBJECT_FLIP_VERT, ID_OBJECT_ROTATE_LEFT_90,
                                              ID_OBJECT_ROTATE_RIGHT_90, ID_OBJECT_ROTATE_180};
const std::vector<std::int32_t> kZOrderGroup = {ID_ZORDER_FRONT, ID_ZORDER_BACK, ID_ZORDER_TOP, ID_ZORDER_BOTTOM};
const std::vector<std::int32_t> kAlignGroup = {ID_ALIGN_LEFT, ID_ALIGN_HCENTER, ID_ALIGN_RIGHT, ID_ALIGN_UP,
                                               ID_ALIGN_VCENTER, ID_ALIGN_DOWN, ID_ALIGN_CENTER};

}  // namespace

// Each extra argument matters to one kind only: currentToolId to Editing, batchSelectTool to
// Batch. When either changes, the plan has to be built again for the bar to follow.
std::vector<cToolButtonPlan> MainToolBarFor(ChildKind kind, std::int32_t currentToolId, bool batchSelectTool) {
  std::vector<cToolButtonPlan> out;
  const cToolButtonPlan openFrom =
      G({ID_FILE_OPEN_FROM, ID_FILE_OPEN_CLIPBOARD, ID_FILE_OPEN_FROM_SCANNER_OR_CAMERA}, true);
  switch (kind) {
    case ChildKind::Home:
    case ChildKind::Capture:
      out = {B(ID_FILE_NEW, true), B(ID_FILE_OPEN, true), openFrom, B(kGap), B(kGap)};
      // Home and Capture differ only in this button, which sits between the two gaps and the
      // options button.
      if (kind == ChildKind::Home) out.push_back(B(IDS_DISPLAY_LANGUAGE, true));
      out.push_back(B(ID_TOOL_OPTIONS));
      break;
    case ChildKind::Editing:
      out = {B(ID_FILE_NEW), B(ID_FILE_OPEN), B(ID_FILE_SAVE), B(ID_FILE_OPEN_TO_VIEW, true), B(kSmallSeparator),
             B(ID_EDIT_UNDO), B(ID_EDIT_REDO), B(kGap)};
      // The arranging groups come before the zoom part and only with the select tool; with another
      // tool the gap above is followed directly by the one AddZoomPart adds.
      if (currentToolId == ID_TOOL_SELECT) {
        out.push_back(G(kFlipGroup));
        out.push_back(G(kZOrderGroup));
        out.push_back(G(kAlignGroup));
        out.push_back(G({ID_SPACE_HORIZONTALLY, ID_SPACE_VERTICALLY}));
        out.push_back(G({ID_MAKE_SAME_WIDTH, ID_MAKE_SAME_HEIGHT, ID_MAKE_SAME_SIZE}));
      }
      AddZoomPart(out);
      break;
    case ChildKind::View: {
      out = {B(ID_FILE_SAVE), B(ID_EDIT_UNDO), B(ID_EDIT_REDO), B(kSmallSeparator), B(ID_ACT_BROWSE, true),
             B(ID_FILE_OPEN_TO_EDIT, true), B(kGap), B(ID_FILE_PREV)};
      cToolButtonPlan slide = B(ID_VIEW_SLIDE_SHOW);
      slide.widthInFontHeights = 4;
      out.push_back(slide);
      // Separators can stand among the commands because B accepts any value, which keeps the whole
      // row in one ordered list.
      for (std::int32_t id : {ID_FILE_NEXT, kSmallSeparator, ID_IMAGE_ROTATE_LEFT_90, ID_IMAGE_ROTATE_RIGHT_90,
                              ID_IMAGE_ROTATE_180, ID_IMAGE_FLIP_HORZ, ID_IMAGE_FLIP_VERT, kSmallSeparator})
        out.push_back(B(id));
      out.push_back(B(ID_IMAGE_RESIZE, true));
      out.push_back(B(kSmallSeparator));
      out.push_back(B(ID_FILE_DELETE));
      AddZoomPart(out);
      break;
    }
    case ChildKind::Browse:
      out = {B(ID_FILE_OPEN_TO_VIEW, true), B(ID_FILE_OPEN_TO_EDIT, true), B(kGap), B(ID_VIEW_SLIDE_SHOW, true)};
      for (std::int32_t id : {kSmallSeparator, ID_IMAGE_ROTATE_LEFT_90, ID_IMAGE_ROTATE_RIGHT_90, ID_IMAGE_ROTATE_180,
                              ID_IMAGE_FLIP_HORZ, ID_IMAGE_FLIP_VERT, kSmallSeparator, ID_BROWSE_DELETE, kGap,
                              ID_BROWSE_VIEW_THUMBNAIL, ID_BROWSE_VIEW_LIST})
        out.push_back(B(id));
      break;
    case ChildKind::Batch:
      out = {B(ID_BATCH_RESET, true), B(ID_BATCH_FILE_OPEN, true), B(ID_BATCH_FILE_SAVE, true)};
      // With the select tool the arranging groups get a gap of their own in front, and the gap
      // after this block is added in both cases.
      if (batchSelectTool) {
        out.push_back(B(kGap));
        out.push_back(G(kAlignGroup));
        out.push_back(B(kSmallSeparator));
        out.push_back(G(kFlipGroup));
        out.push_back(B(kSmallSeparator));
        out.push_back(G(kZOrderGroup));
      }
      out.push_back(B(kGap));
      for (std::int32_t id : {ID_BATCH_FILE_ADD_, ID_BROWSE_BATCH_ADD, ID_EDIT_REMOVE, ID_EDIT_REMOVE_ALL})
        out.push_back(B(id, true));
      out.push_back(B(kSmallSeparator));
      out.push_back(B(ID_BATCH_START, true));
      out.push_back(B(ID_BATCH_STOP, true));
      AddZoomPart(out);
      break;
    case ChildKind::None:
    case ChildKind::Other:
      // Both kinds give an empty plan, without even the zoom part.
      break;
  }
  return out;
}

}  // namespace MainFrameModel
