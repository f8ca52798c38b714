#pragma once
// The gradation editor: a self-drawn bar over a transparency checkerboard with the
// alpha stops as markers above and the colour stops below. The left button chooses,
// adds, drags, tears off and puts back stops (gradation_edit_model.h); every change
// goes to the parent as WM_COMMAND (control id, code 0 chosen, 1 moved, 2 torn off,
// 3 put back). The gradation belongs to the owner, which points the control at it.
#include <cstdint>

#include "panels/gradation/gradation_edit_model.h"
#include "raster/picture.h"
#include "toolkit/frames/property_rows.h"

class cGradationEdit : public Window::cWindow {
 public:
  ~cGradationEdit() override;
  void OnAttach(std::uint32_t extraStyle) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC*) override { return true; }
  bool OnPaint() override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnDestroy() override;

  // The current colour (0xAARRGGBB); the selected stop takes it (colour stops with kind).
  void SetColor(std::uint32_t argb, std::int32_t kind);
  // The control's picture of its client area as painted (tests read its pixels).
  void PaintInto(Painter::cPicture& picture);

  // The owner reads and resets the gradation and the selection here.
  GradationEdit::cEditor editor;

 private:
  void Relayout();
  void Notify(std::int32_t code);
  Painter::cPicture m_bar;
  Painter::cPicture m_marker;
};

// The row: 2 x (f + f/2) high, the control IDC_PREVIEW across it.
class cGradationEditProperty : public Window::cProperty {
 public:
  ~cGradationEditProperty() override;
  bool IsVisible() const override { return true; }
  void Show(bool) override {}
  void Layout(const cRect& rect) override;
  // False when the control's window cannot be made.
  bool Create(Window::cWindow* panel);
  cGradationEdit control;
};
