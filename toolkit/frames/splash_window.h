#pragma once
// Two small toolkit windows: the start-up splash and the one-colour tip of the
// dropper. (The rename box of lists and trees is the edit box's, in toolkit/core.)
#include <cstdint>

#include "raster/picture.h"
#include "toolkit/core/window.h"

namespace Window {

// Bitmap 1299 centred on the screen, fully opaque for the display time less the fade
// time, then fading in 10 ms steps; the window then destroys itself and, once created,
// deletes its object.
class cSplashWindow : public cWindow {
 public:
  static constexpr std::int32_t kPictureId = 1299;

  cSplashWindow();
  ~cSplashWindow() override;

  // Loads the picture (language resources first, then the program) and shows the
  // window, owned by the frame when one is given. False when neither module has the
  // bitmap or the window cannot be made: no window is left, and the object is the
  // caller's to delete. From a true answer on the object deletes itself.
  bool Create(cWindow* owner);

  void OnNcDestroy() override;
  LResult OnCreate(tagCREATESTRUCTW* create) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  // 100 ends the display time, 101 is one fade step.
  bool OnTimer(std::uint32_t id, LParam lParam) override;

  void SetTimes(std::int32_t display, std::int32_t fade) {
    m_displayTime = display;
    m_fadeTime = fade;
  }
  const Painter::cPicture& GetPicture() const { return m_picture; }

 protected:
  Painter::cPicture m_picture;
  std::int32_t m_displayTime = 2000;
  std::int32_t m_fadeTime = 300;
  std::int32_t m_elapsedFade = 0;
};

// A window filled with one colour (0xAARRGGBB), set by its owner.
class cColorTip : public cWindow {
 public:
  bool OnPaint() override;
  Painter::Color color = 0xFFFFFFFFu;
};

}  // namespace Window
