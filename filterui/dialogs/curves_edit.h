#pragma once
// The point editing of the curves control over one channel of the curves filter,
// its drawing into the back buffer, and the curves dialog's presets. No window
// here: the control feeds client points and keys and sends the returned codes
// (0 added, 1 removed, 2 clicked, 3 moved).
#include <array>
#include <cstdint>
#include <vector>

#include "filters/levels_curves_filters.h"
#include "foundation/rect.h"
#include "raster/picture.h"

namespace CurvesEdit {

class cModel {
 public:
  // Client size and margins; the inner area runs from (mx, my) to (W - mx, H - my).
  void SetGeometry(std::int32_t width, std::int32_t height, std::int32_t mx, std::int32_t my);
  std::int32_t InnerWidth() const { return width - 2 * marginX; }
  std::int32_t InnerHeight() const { return height - 2 * marginY; }
  // A control narrower or lower than two margins has no inner area: the pointer is ignored.
  bool HasInnerArea() const { return InnerWidth() > 0 && InnerHeight() > 0; }
  bool HitBox(const cPointF& point, cPoint p) const;

  std::vector<int> ButtonDown(cPoint p);
  std::vector<int> MouseMove(cPoint p);
  std::vector<int> ButtonUp(cPoint p);
  std::vector<int> DeleteSelected();
  void SetSelectedX(std::int32_t value);
  void SetSelectedY(std::int32_t value);

  // The current channel's points; null without a filter.
  std::vector<cPointF>* Points() const;

  Morlaven::cCurvesFilter* filter = nullptr;
  std::int32_t channel = 3;
  bool dragging = false;
  cPoint press{}, last{}, hover{};
  cPointF active{};
  bool hasActive = false;
  cPointF selected{};
  bool selectedOver = false;
  bool showAll = true;
  std::int32_t marginX = 6, marginY = 6;
  std::int32_t width = 0, height = 0;
  // Set by every edit that needs the back buffer drawn again.
  bool dirty = false;

 private:
  // Sorts the list and drops the spline's cached table.
  void Changed();
  int IndexOf(const cPointF& point) const;
  bool HasOtherX(float x, float except) const;
};

// The colours the skin gives the drawing.
struct cColours {
  Painter::Color background = 0xFFFFFFFF, grid = 0xFFC0C0C0, frame = 0xFF808080;
};
constexpr Painter::Color kPointColour = 0xFF44B8F0;
constexpr Painter::Color kActiveColour = 0xFF0000FF;
constexpr Painter::Color kSelectedColour = 0xFF00FF00;

// The colour of a channel's curve: u 50 for the current channel, 180 for the others.
Painter::Color CurveColour(std::int32_t channel, bool current);
// Draws the whole back buffer for the model (s the skin's row metric: the point squares'
// side). Without a filter only the background.
void Draw(Painter::cPicture& buffer, cModel& model, const cColours& colours, std::int32_t s);

struct cPreset {
  std::int32_t textId;
  std::array<std::vector<cPoint>, 4> points;  // red, green, blue, master
};
// The nine presets in list order.
const std::vector<cPreset>& Presets();
// Every channel's points become the preset's, the cached tables dropped; ranges stay.
void ApplyPreset(Morlaven::cCurvesFilter& filter, const cPreset& preset);

}  // namespace CurvesEdit
