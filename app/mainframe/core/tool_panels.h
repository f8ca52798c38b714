#pragma once
// The panels and bars the frame's tool switch and current colours reach: the colour
// pickers, the palette's colour boxes, the tool option pages, the edit tool bar's
// button groups, the hierarchy bar's source, the status readout's mode and the tool
// attribute bar's filter list page. The panel and tool-bar code fills these hooks
// (cMainFrame::ToolPanels()); an empty hook is a panel not there yet and does
// nothing. Identities ("unless it is the sender") answer null when absent.
// Colours are 0xAARRGGBB. Main thread only.
#include <cstdint>
#include <functional>

#include "foundation/rect.h"

struct cToolColors;

struct cToolPanels {
  // --- colour pickers: the attribute bar's colour page, the colour dialog, the
  // floating colour panel (the Color bar's page) ---
  std::function<const void*()> colorPage, colorDialog, colorPanel;
  std::function<void(std::uint32_t)> setColorPageColor, setColorDialogColor, setColorPanelColor;
  // The colour the colour page shows now; false without the page.
  std::function<bool(std::uint32_t&)> colorPageColor;
  std::function<bool()> colorDialogVisible;
  // Shows the colour dialog with the colour; its picks come back to the main frame
  // as WM_COMMAND 1977.
  std::function<void(std::uint32_t)> showColorDialog;
  // The picker window that sent WM_COMMAND 1977 or 36982: its colour and whether the
  // user finished the pick. False: not a picker (the command does nothing).
  std::function<bool(const void* picker, std::uint32_t& argb, bool& finished)> pickerColor;

  // --- palette panel: its foreground and background colour boxes ---
  std::function<void(std::uint32_t)> paletteForeground, paletteBackground;
  std::function<bool(std::uint32_t& foreground, std::uint32_t& background)> paletteColors;

  // --- option pages ---
  std::function<const void*()> brushPage, shapePage;
  std::function<void()> brushPageUpdate;                       // cBrushToolDialog::UpdateValues
  std::function<void(std::uint32_t)> floodFillColor;          // the flood fill page's colour box
  std::function<void()> pickedColorChips;                     // cDropperToolDialog::RefreshChips
  std::function<void(const cToolColors&)> gradationToolColors;  // cGradationPanel::ApplyToolColors
  std::function<void(std::uint32_t)> gradationStopColor;      // cGradationPanel::SetStopColor
  std::function<bool(std::uint32_t&)> gradationBoxColor;      // the stop colour box's colour
  std::function<void()> previewRefresh;                       // cPreviewPanel::Refresh
  std::function<void()> restartColorTimer;                    // the tool panel's 100 ms colour timer
  std::function<bool()> regionPageVisible;
  std::function<void(std::uint32_t)> regionPreviewColor;      // cPreviewColorPanel::SetColor
  // The attribute bar shows its stroke panel but not its fill panel.
  std::function<bool()> strokePanelOnly;
  std::function<void(std::uint32_t, bool stroke)> shapePanelColor;  // the fill or stroke colour box
  std::function<void()> shapePageRepaint;
  // The blend-mode combo box of a page (0 brush page, 1 shape page): its row (-1:
  // none) and selecting a row (a row of kBlendCommandTable).
  std::function<std::int32_t(std::int32_t page)> blendRow;
  std::function<void(std::int32_t page, std::int32_t row)> setBlendRow;
  // The crop page resets its number boxes (leaving the crop tool).
  std::function<void()> cropReset;

  // --- the edit tool bar: the button group holding the command shows it ---
  std::function<void(std::int32_t command)> promoteToolButton;

  // --- workspace: the hierarchy bar's source and the status readout's mode (its
  // fields laid out again and repainted) ---
  std::function<std::int32_t()> hierarchySource;
  std::function<void(std::int32_t)> setHierarchySource;
  std::function<void(std::int32_t mode)> statusMode;

  // --- the tool attribute bar ---
  // Its page kind (1 browse, 2-6 tool pages, 6 filter list, 7-9 batch); -1 without it.
  std::function<std::int32_t()> attrPageKind;
  // Its present docked size; false without the bar.
  std::function<bool(cPoint&)> attrBarSize;
  // Shows the filter list page: kind 6, the button row refilled (ID_TOOL_BROWSE,
  // ID_TOOL_EDIT, ID_FILTER_LIST) and hidden, the filter list pane alone, the
  // characters page's Wingdings list filled when empty, the bar at the given size,
  // laid out and visible in the current workspace. True when its size changed.
  std::function<bool(const cPoint& size)> showFilterListPage;
};
