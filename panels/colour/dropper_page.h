#pragma once
// The colour dropper's option page (eight chips mirroring the main window's picked
// colours, Add, Make Gradation) and the colour tip the dropper and measure tools keep
// beside the pointer.
#include <array>
#include <cstdint>
#include <functional>

#include "panels/tool/tool_page.h"
#include "raster/fill.h"
#include "toolkit/controls/color_box.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"

// What the page reaches of the program; the program fills it.
struct cDropperPageHooks {
  // The main window's eight picked colours, oldest first, and appending one.
  std::function<std::array<std::uint32_t, 8>()> pickedColors;
  std::function<void(std::uint32_t argb)> pushPickedColor;
  // The preview colour page shows a colour.
  std::function<void(std::uint32_t argb)> previewColor;
  // The colour the tool panel's colour page shows; false without the page.
  std::function<bool(std::uint32_t& argb)> colorPageColor;
  std::function<std::int32_t()> currentTool;
  // The main window's gradation fill, and the gradation fill page showing it.
  std::function<Painter::cGradationFill*()> gradationFill;
  std::function<void(Painter::cGradationFill& fill)> showGradationFill;
  std::function<void()> refreshToolColor;
  std::function<void(std::int32_t toolId)> selectTool;
};
cDropperPageHooks& DropperPageHooks();

class cDropperToolDialog : public cToolPage {
 public:
  cDropperToolDialog();
  ~cDropperToolDialog() override;

  void CreateRows() override;
  void InitValues() override;
  void RecalcLayout() override;
  bool OnPageCommand(std::uint32_t id, std::uint32_t code) override;
  void UpdateValues() override { RefreshChips(); }

  // Chip i shows the main window's picked colour i.
  void RefreshChips();
  void MakeGradation();

  std::array<Window::cColorBox, 8> chips;
  Window::cButton add;
  Window::cButton makeGradation;

 private:
  void OnChip(std::size_t index);
};

// A static whose text's tab stands as room up to the next tab stop, as the system's own
// statics draw it (the skin's drawing alone shows it as a box).
class cTabStatic : public Window::cStatic {
 public:
  bool OnPaint() override;
};

// A small layered tip: a colour preview and its RGB and hex texts.
class cColorTipEx : public Window::cDialog {
 public:
  ~cColorTipEx() override;
  bool OnInitDialog() override;
  void SetColor(std::uint32_t argb);
  // Made modeless from IDD_COLOR_TIP, hidden, over the owner.
  bool CreateTip(Window::cWindow* owner);

  Window::cColorBox preview;
  Window::cStatic rgb;
  cTabStatic hex;
};
