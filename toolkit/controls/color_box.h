#pragma once
// The colour swatch control: a colour (with its alpha) over a checkerboard, an optional
// drop-down button at its right end and an optional alpha slider. It picks nothing by
// itself: a press asks the owner for a quick pick (the button, code 1) or a full edit
// (the swatch, code 0); alpha changes made with the slider report code 2.
#include <cstdint>
#include <memory>

#include "raster/picture.h"
#include "toolkit/controls/slider.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/window.h"

namespace Window {

class cColorBox : public cWindow {
 public:
  enum : std::uint32_t { kStyleButton = 0x1, kStyleAlphaSlider = 0x2, kStyleOwnerPlacesSlider = 0x10 };
  enum : std::uint32_t { kCodeEdit = 0, kCodeQuickPick = 1, kCodeAlpha = 2 };

  cColorBox();
  ~cColorBox() override;

  virtual void SetColor(std::uint32_t argb);
  virtual void NotifyQuickPick();
  virtual void NotifyEdit();
  void SetAlpha(std::uint8_t alpha);
  void SetLinkedSlider(cSlider* slider);

  void OnAttach(std::uint32_t extraStyle) override;
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override;
  void OnWindowPosChanged(tagWINDOWPOS* position) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnMouseLeave() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonUp(std::uint32_t keys, tagPOINT* point) override;

  std::uint32_t color = 0xFF000000u;
  bool rightRequest = false;
  bool creating = false;
  std::int32_t checkerSize = 4;
  bool ownCheckerColors = false;
  std::uint32_t checkerColors[2] = {0xFFCCCCCCu, 0xFFFFFFFFu};
  cSlider alphaSlider;
  cSlider* sliderLink = nullptr;
  // A button with a picture for derived boxes; the base makes no window for it.
  struct cPictureButton : cButton {
    std::unique_ptr<Painter::cPicture> picture;
  };
  cPictureButton pictureButton;
  bool hoverTracking = false;
  bool reportingPress = false;
  bool buttonHot = false;

 private:
  std::uint32_t Style() const;
  cRect ButtonStrip() const;
  bool InEnlargedButton(cPoint p) const;
  void SendCode(std::uint32_t code);
  void Repaint(bool now);
};

}  // namespace Window
