#pragma once
// A thin control bar along the main window's bottom that hosts one child window (the
// status panel) and paints a plain background; it has no panes of its own.
#include "toolkit/frames/control_bar.h"

namespace Window {

// The skin font height rounded up to a multiple of 8.
std::int32_t SkinIconSize(std::int32_t fontHeight);

class cStatusBar : public cControlBar {
 public:
  // {10, icon size + 10} wherever it is docked; the row gives the other extent.
  cPoint CalcSize(cPoint proposed, bool ownWidth, bool ownHeight, bool vertical) override;
  // The rectangle less one pixel at the top.
  cRect GetInnerRect(const cRect& rect, bool vertical) override;
  void RecalcLayout() override;
  bool OnPaint() override;
};

}  // namespace Window
