#pragma once
// The layer decoration dialog: a modeless pop-up of the main window that labels
// the selected objects with a hue and sets bold or italic names.
#include <windows.h>

#include <functional>

#include "panels/colour/pick_controls.h"
#include "panels/layers/layer_decoration.h"
#include "raster/picture_list.h"
#include "toolkit/controls/color_box.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/dialog.h"

class cMvDoc;
namespace Morlaven {
class cMvObject;
}

// A button showing one picture of a strip it does not own.
class cPictureButton : public Window::cButton {
 public:
  void SetPicture(const Painter::cPicture& picture) { m_icon.CreateCopy(picture); }
};

class cLayerBackgroundColorDialog : public Window::cDialog {
 public:
  cLayerBackgroundColorDialog();
  ~cLayerBackgroundColorDialog() override;
  // The active document and the tree to repaint, from the program.
  std::function<cMvDoc*()> activeDocument;
  std::function<void()> repaintTree;
  cColorPickBarWnd& GetHueBar() { return m_hueBar; }

  void UpdateFromSelection();
  void UpdateFromObject(Morlaven::cMvObject* object);
  void SetLabelHue(std::int16_t hue);
  void SetBold(bool on);
  void SetItalic(bool on);
  void ResetDecoration();
  void PickSwatch(std::int32_t swatchId);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;

 private:
  void Changed();
  cColorPickBarWnd m_hueBar;
  Window::cColorBox m_swatches[8];
  cPictureButton m_bold;
  cPictureButton m_italic;
  Painter::cPictureList m_pictures;
  bool m_dragging = false;
  POINT m_press{};
};
