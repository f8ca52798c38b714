#pragma once
// The main frame's arithmetic and decisions that need no window: strip heights and
// handle sizes from the skin font height, the settings-change strings, the picked
// colours, and which template pop-ups and tool-bar buttons each kind of child shows.
#include <array>
#include <cstdint>
#include <vector>

#include "frame/frame_states.h"

namespace MainFrameModel {

// The navigation strip's height: max(3/2 h, ((h + 14) / 8) * 8), and in tablet mode
// 3/2 of that (integer arithmetic).
std::int32_t NavigationStripHeight(std::int32_t fontHeight, bool tablet);
// The handle size in tablet mode: (2 h) / 3 clamped to 7..70.
std::int32_t TabletHandleSize(std::int32_t fontHeight);
// The tool attribute bar's width: 17 h + 8.
std::int32_t ToolAttrWidth(std::int32_t fontHeight);

// What a WM_SETTINGCHANGE string asks for. Whole strings are compared: a part of a
// name ("Convertible", "User", "") asks for nothing.
enum class SettingChange { None, LeaveTablet, PollTabletMode };
SettingChange ClassifySettingChange(const char16_t* text);

// The eight picked colours, oldest first.
class cPickedColors {
 public:
  // False (nothing changes) for a colour whose alpha is 0; otherwise the oldest is dropped.
  bool Push(std::uint32_t argb);
  const std::array<std::uint32_t, 8>& Colors() const { return m_colors; }

 private:
  std::array<std::uint32_t, 8> m_colors{};
};

// Template pop-up positions of menu resource 100.
enum TemplatePosition : std::int32_t {
  kFile = 0, kFileHome, kFileNone, kFileBrowse, kFileBatch, kEdit, kEditViewer, kEditBatch, kImage,
  kImageViewer, kObject, kFilter, kBatchProcess, kView, kViewHome, kViewBrowse, kViewViewer, kViewBatch,
  kWindow, kHelp, kTemplatePopups
};

struct cMenuBarItem {
  std::uint32_t captionId;
  std::int32_t position;  // in the template
};
// The menu bar for a kind of active child; with none the decided bar: ID_FILE_NONE,
// Window and Help.
std::vector<cMenuBarItem> MenuBarFor(ChildKind kind);

// One main tool bar button: a command (0 a small separator, -1 a gap), a sub-list for
// a group, and whether it shows its text.
struct cToolButtonPlan {
  std::int32_t command = 0;
  std::vector<std::int32_t> group;
  bool showText = false;
  bool zoomBox = false;  // the zoom combo box in place of a button
  std::int32_t widthInFontHeights = 0;  // 0: the normal width
};
constexpr std::int32_t kSmallSeparator = 0;
constexpr std::int32_t kGap = -1;
// The main tool bar's buttons for a kind of active child and the current tool.
std::vector<cToolButtonPlan> MainToolBarFor(ChildKind kind, std::int32_t currentToolId, bool batchSelectTool);

}  // namespace MainFrameModel
