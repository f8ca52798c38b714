#pragma once
// The arithmetic and decisions of the main frame's workspace features that need no
// window: named layouts, the tab hover picture and tab menus, the DDE execute
// commands and the companion record, the home page's layout and emblem, and the
// window switcher's rows and steps.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/rect.h"
#include "frame/frame_states.h"

namespace WorkspaceModel {

// ---- named layouts ----
constexpr std::size_t kMaxNamedLayouts = 15;
constexpr std::int32_t kFirstLayoutCommand = 33311;

// The current index after the layout at `deleted` left the list: -1 when it was the
// current one; one lower when it stood before the current one, so the index stays on
// the same layout.
std::int64_t CurrentAfterDelete(std::int64_t current, std::size_t deleted);
// The name a new layout takes: the dialog's result, or the default when empty.
std::u16string NewLayoutName(const std::u16string& entered, const std::u16string& fallback);
// Whether a stored index names a layout of a list of `count` layouts.
inline bool LayoutIndexValid(std::int64_t index, std::size_t count) {
  return index >= 0 && std::uint64_t(index) < count;
}

// The tool attribute bar's dock sizes that a reset gives, from w = 17 f + 8:
// browse-and-view (w, w), edit (w, w), batch (3w/2, w).
struct cToolAttrSizes {
  cPoint browseAndView, edit, batch;
};
cToolAttrSizes ResetToolAttrSizes(std::int32_t fontHeight);
// The size for a page kind: 1 browse-and-view, 2-6 edit, 7-9 batch; any other kind
// the edit size.
cPoint ToolAttrSizeForPageKind(const cToolAttrSizes& sizes, std::int32_t pageKind);

// Full screen removes WS_EX_WINDOWEDGE and the caption and thick-frame bits.
constexpr std::uint32_t kFullScreenStyleBits = 0x00C50000u;
constexpr std::uint32_t kFullScreenExStyleBits = 0x100u;

// ---- tabs ----
constexpr std::int32_t kPopupSide = 160;
// The hover pop-up's size: each side raised to at least 160, then fitted into
// 160 x 160 keeping the aspect ratio.
cPoint TabPopupSize(cPoint picture);
// The pop-up's left edge: the tab's centre minus half the pop-up's width, at least 0.
std::int32_t TabPopupLeft(std::int32_t tabCentreX, std::int32_t popupWidth);

// The tab menu of the active child: commands in order, 0 for a separator.
std::vector<std::int32_t> TabMenuItems(ChildKind kind, std::int32_t tabCount);

// ---- DDE execute commands ----
enum class DdeCommand { None, OpenFromClipboard, Open, Edit };
struct cDdeRequest {
  DdeCommand command = DdeCommand::None;
  std::u16string path;
};
// Letters A-Z folded; "[open(" / "[edit(" take the path between the first 7 and
// the last 3 characters, and only from 11 characters on.
cDdeRequest ParseDdeExecute(const char16_t* command);

// ---- the companion record (WM_COPYDATA, dwData 0) ----
constexpr std::size_t kCompanionRecordSize = 1780;
struct cCompanionRecord {
  std::u16string documentPath, capturePath, reducedPath, language, toolName, objectName;
  std::int32_t quality = 0;
  bool writeReduced = false;
  std::int32_t reducedWidth = 0, reducedHeight = 0;
  bool resize = false;
  std::int32_t width = 0, height = 0;
};
// Reads a record of `size` bytes; false (nothing read past `size`) for a short one.
// A text without its NUL inside its field ends at the field's end.
bool ReadCompanionRecord(const void* data, std::size_t size, cCompanionRecord& record);
// A language name the settings may take: a plain file name, no folders, no "..".
bool IsPlainLanguageName(const std::u16string& name);
// A capture path the program writes to: absolute with a drive letter, no UNC or
// device path and no ".." component.
bool IsSafeCapturePath(const std::u16string& path);
// The record's tool name to a tool command; 0 for any other name (exact match).
std::int32_t CompanionToolCommand(const std::u16string& name);
// Whether a reduced capture is written: flag set and both sides smaller.
bool WritesReducedCapture(const cCompanionRecord& record, cPoint capture);

// ---- home page ----
struct cHomeLayout {
  cPoint label, logo, title;
  cRect startList, recentList;
  // Empty unless notices are shown: then the right part of the start list's band.
  cRect noticeList;
};
cHomeLayout LayoutHomePage(std::int32_t width, std::int32_t height, std::int32_t fontHeight,
                           std::int32_t labelHeight, bool withNotices = false);
// The thumbnail size of the recent list: (6 f, 4 f).
inline cPoint HomeThumbnailSize(std::int32_t fontHeight) { return {6 * fontHeight, 4 * fontHeight}; }
// The emblem's three quadrilaterals in client pixels for a dialog of height H,
// moved by minus the origin of the child whose background is painted.
using cQuad = std::array<cPoint, 4>;
std::array<cQuad, 3> HomeEmblem(std::int32_t height, cPoint childOrigin);
// The lightness the emblem's colours take from the face colour's lightness.
inline std::int32_t EmblemLightness(std::int32_t l) { return 128 + (3 * (l - 128)) / 4; }

// ---- window switcher ----
// Rows shown for `items` in `columns`: ceil(items / columns), at most 3 (at least 1).
std::int32_t SwitcherRows(std::int64_t items, std::int32_t columns);
// The choice after one cyclic step; -1 stays -1 going backwards and for an empty list.
std::int64_t SwitcherStep(std::int64_t current, std::int64_t count, bool backwards);

}  // namespace WorkspaceModel
