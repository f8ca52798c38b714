#pragma once
// What the colour choosing controls need of the program, filled by the program at
// start-up (app/colour_wiring_win.cpp) and by tests. Until the frame's current colour
// model exists, setCurrentColor is the seam where it plugs in; empty members mean
// "not there": a docked page then only shows its colour.
#include <cstdint>
#include <functional>

namespace Window {
class cWindow;
}
class cColorDialog;
class cToolColorPopupDialog;

struct cColourHost {
  // The frame's current tool colour: (colour, press, source page, false, secondary).
  std::function<void(std::uint32_t color, bool press, Window::cWindow* source, bool, bool secondary)>
      setCurrentColor;
  // The current brush colour a new page starts with.
  std::function<std::uint32_t()> currentBrushColor;
  // The main window (its enabled state decides between the modeless and a modal dialog).
  std::function<Window::cWindow*()> mainWindow;
  // The main window's modeless colour dialog and the tool colour pop-up; null when absent.
  cColorDialog* colorDialog = nullptr;
  cToolColorPopupDialog* popup = nullptr;
};
cColourHost& ColourHost();
