#pragma once
// Moving presets between the seven sets and the editor: Add makes a preset from the
// current tool or selection, Replace overwrites one keeping its slot, Apply hands one to
// the current tool, its settings or the selected objects (one undo step). Where a preset
// comes from and goes to depends on the current tool; the records (each tool's brush,
// the gradation fill settings, the style list's style, the style tool's frame, the shape
// and text settings) and the refreshes of the pages come through one host, which the
// program answers from its tools and tool panel (app/preset_transfer_host_win.cpp).
// Platform-free: change codes and update hints are passed on unchanged.
#include <cstdint>

#include "document/image_brush.h"
#include "document/shape.h"
#include "document/styles/frame_item.h"
#include "document/styles/style.h"
#include "presets/set_dialog_core.h"
#include "raster/fill.h"
#include "raster/font_style.h"

class cMvDoc;

class cPresetTransferHost {
 public:
  virtual ~cPresetTransferHost() = default;

  // The current tool's command id (ID_FILTER_LIST while the filter list is the page).
  virtual std::int32_t CurrentTool() = 0;
  virtual cMvDoc* ActiveDocument() { return nullptr; }

  // --- brushes: the brush of ID_TOOL_BRUSH, ID_TOOL_CLONE_BRUSH or ID_TOOL_ERASER.
  virtual Morlaven::cImageBrush* ToolBrush(std::int32_t tool) { (void)tool; return nullptr; }
  // The brush received a preset: linked again to the shared settings, tips rebuilt, its
  // pages, the brush type list and the brush preview refreshed.
  virtual void BrushChanged(std::int32_t tool) { (void)tool; }

  // --- gradations
  virtual Painter::cGradationFill* GradationFillSettings() { return nullptr; }
  // The gradation fill settings take the preset, keeping their fill type.
  virtual void SetGradationFillPreset(const Painter::cGradationFill& preset) { (void)preset; }
  // The gradient map filter dialog takes the preset; false when the program holds none.
  virtual bool SetGradientMapGradation(const Painter::cGradationFill& preset) { (void)preset; return false; }
  virtual bool StyleListVisible() { return false; }
  // The style list's selected item; null for none.
  virtual Style::cStyle::cItem* SelectedStyleItem() { return nullptr; }
  // The item's style page is refreshed from it and the change applied through the style
  // list with the code.
  virtual void ApplyStyleItemChange(Style::cStyle::cItem& item, std::int32_t code) { (void)item, (void)code; }

  // --- layer styles: the style the style list panel holds.
  virtual Style::cStyle* StyleListStyle() { return nullptr; }
  // The style list shows the scene's own style.
  virtual void ShowSceneStyle() {}

  // --- frames
  virtual Style::cStyle::cFrame* StyleToolFrame() { return nullptr; }
  // The style tool's mode (1: making a frame).
  virtual std::int32_t StyleToolMode() { return 0; }
  virtual void OpenTempFrameDocument(const Style::cStyle::cFrame& frame) { (void)frame; }
  // After a frame item took a preset: the frame zoom value and box, the control of
  // frame type 1.
  virtual void FrameItemChanged(const Style::cStyle::cFrame& frame) { (void)frame; }

  // --- paths and shapes: the shape settings (a stock shape record).
  virtual Morlaven::cMvStockShape* ShapeSettings() { return nullptr; }
  // The shape tool page, polygon panel, rectangle panel's round button and roundness
  // mode (from the settings), then the stroke and fill panels with the hint.
  virtual void ShapeSettingsChanged(std::uint32_t hint) { (void)hint; }
  // The stroke panel from the active document with the hint.
  virtual void RefreshStrokePanel(std::uint32_t hint) { (void)hint; }

  // --- text formats
  virtual cFontStyle* TextSettings() { return nullptr; }
  // ApplyFontChoice with the code -9, the flag 1 and the sender; the font page refreshed.
  virtual void ApplyFontChoice(const void* sender) { (void)sender; }
};

namespace PresetTransfer {

// Hints and codes passed on.
constexpr std::uint32_t kStyleHint = 24;
constexpr std::uint32_t kShapeHint = 5152;
constexpr std::uint32_t kFillHint = 4096;
constexpr std::int32_t kGradationFillCode = 65;
constexpr std::int32_t kOutlineCode = 9;
constexpr std::int32_t kFrameCode = 39;
constexpr std::int32_t kStockShapeAttrKind = 14;

// The outline part: every stroke value after the colour and the width.
void CopyOutlinePart(Painter::cStrokeStyle& to, const Painter::cStrokeStyle& from);

// The seven kinds over the host (not owned; it must outlive them).
std::shared_ptr<tPresetTransfer<Morlaven::cImageBrush>> MakeBrushTransfer(cPresetTransferHost& host);
std::shared_ptr<tPresetTransfer<Painter::cGradationFill>> MakeGradationTransfer(cPresetTransferHost& host);
std::shared_ptr<tPresetTransfer<Style::cStyle>> MakeStyleTransfer(cPresetTransferHost& host);
std::shared_ptr<tPresetTransfer<Style::cStyle::cFrame>> MakeFrameTransfer(cPresetTransferHost& host);
std::shared_ptr<tPresetTransfer<Morlaven::cMvShape>> MakePathTransfer(cPresetTransferHost& host);
std::shared_ptr<tPresetTransfer<Morlaven::cMvShape>> MakeShapeTransfer(cPresetTransferHost& host);
std::shared_ptr<tPresetTransfer<cFontStyle>> MakeFontTransfer(cPresetTransferHost& host);
// All seven into PresetTransfers().
void Install(cPresetTransferHost& host);

}  // namespace PresetTransfer
