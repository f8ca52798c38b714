#pragma once
// The self-drawn colour picking controls shared by the colour dialog and the tool
// colour page: the saturation/value area of one hue, the hue bar, the alpha bar and
// the swatch list. They hold and show values only; each pick goes to the parent
// window's object as WM_COMMAND (control id, code 0, the control), which reads the
// value and the right-button and press flags. Usable alone (the layer panel uses
// the hue bar): include this header and link mv_panels.
#include <cstdint>
#include <vector>

#include "panels/colour/colour_model.h"
#include "raster/color.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/basic_controls.h"

// The saturation/value area: saturation grows rightward, value upward.
class cColorPickRectWnd : public Window::cStatic {
 public:
  ~cColorPickRectWnd() override;
  bool OnPaint() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonUp(std::uint32_t keys, tagPOINT* point) override;

  // From a client point: saturation and value, a repaint and the notification.
  // Nothing while the client rectangle is empty.
  void PickAt(cPoint point);
  // Sets the shown record (no notification) and repaints when it changed.
  void SetHSV(const Painter::cHueSatColor& hsv);
  const Painter::cHueSatColor& GetHSV() const { return hsv; }
  std::uint32_t CacheRebuilds() const { return m_cache.Rebuilds(); }

  Painter::cHueSatColor hsv;
  bool rightButton = false;
  bool pressed = false;
  bool tracking = false;
  cPoint pressPoint;

 private:
  void ButtonDown(tagPOINT* point, bool right);
  void ButtonUp(bool right);
  ColourModel::cSatValueCache m_cache;
};

// The hue bar: red at both ends, hue growing upward (vertical) or leftward.
class cColorPickBarWnd : public Window::cStatic {
 public:
  ~cColorPickBarWnd() override;
  bool OnPaint() override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonUp(std::uint32_t keys, tagPOINT* point) override;

  // From a client point; nothing while the client rectangle is empty.
  virtual void PickAt(cPoint point);
  void SetHue(int value);
  int GetHue() const { return hue; }

  // 1 vertical, 0 horizontal; another value paints and picks nothing.
  int orientation = 1;
  int hue = 0;
  bool rightButton = false;
  bool pressed = false;
  bool tracking = false;
  cPoint pressPoint;

 protected:
  void ButtonDown(tagPOINT* point, bool right);
  void ButtonUp();
  void Notify();
};

// The alpha bar: a 4 x 4 checkerboard under white of growing alpha, horizontal only.
class cAlphaPickBarWnd : public cColorPickBarWnd {
 public:
  cAlphaPickBarWnd() { orientation = 0; }
  ~cAlphaPickBarWnd() override;
  bool OnPaint() override;
  void PickAt(cPoint point) override;
  void SetAlpha(int value);
  int GetAlpha() const { return alpha; }

  int alpha = 255;
};

// The swatch list: items with an empty text whose colour is the item's user data.
class cSwatchWnd : public Window::cListBox {
 public:
  ~cSwatchWnd() override;
  // Doubled in both directions in tablet mode.
  cPoint GetImageAreaSize() override;
  cPoint GetCellSize() override;
  void DrawItem(GDI::cPictureDC& dc, std::int64_t index, cItem* item, const cItemRects& rects) override;

  // Removes every item, appends one per colour, lays out once and repaints.
  void Fill(const std::vector<Painter::Color>& colors);
  Painter::Color ColorAt(std::int64_t index) const;
  std::uint32_t Relayouts() const { return m_relayouts; }

 private:
  std::uint32_t m_relayouts = 0;
};

// Whether the program is in tablet mode; the program fills it (null: never).
using ColourTabletQuery = bool (*)();
void SetColourTabletQuery(ColourTabletQuery query);
