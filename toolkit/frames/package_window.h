#pragma once
// Child panels stacked in one column (or one row) that fill the window: fixed panels
// keep their height (width), fill panels share the rest. Paints nothing of its own.
#include <vector>

#include "toolkit/core/window.h"

namespace Window {

class cPackageWindow : public cWindow {
 public:
  struct cEntry {
    cWindow* panel = nullptr;
    bool fill = false;
  };

  // A hidden child "cPackageWindow", stacked; a given first panel is the first entry,
  // not filling. False when the window cannot be made.
  bool Create(cWindow* parent, cWindow* firstPanel);
  void AddPanel(cWindow* panel, bool fill);
  void RecalcLayout() override;

  void OnDestroy() override;
  void OnMove(tagPOINT* position) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  // Nothing is drawn: its panels are its siblings under it, which an erase with the
  // class brush covered (a blank filter list and group box after a maximise).
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;

  bool stacked = false;
  std::vector<cEntry> panels;
};

}  // namespace Window
