#pragma once
// The style item pages' arithmetic without windows: the bevel light's altitude and
// the angle view's distance (0 at the rim, 100 at the centre, every altitude 0..90
// surviving a round trip), the blend row's mode, and number-box clamping.
#include <cstdint>

namespace StylePageModel {

// round((90 - altitude) x 100 / 90): 90 degrees (straight above) at the centre.
std::int32_t BevelDistanceOfAltitude(std::int32_t altitude);
// round(90 - distance x 90 / 100).
std::int32_t BevelAltitudeOfDistance(std::int32_t distance);
// The mode a blend row sends for its current index: Normal (0) without a current
// row, 28 for an index past the table, else the table's mode.
std::int32_t BlendModeOfRow(std::int64_t index);
std::int32_t Clamp(std::int64_t value, std::int32_t low, std::int32_t high);

}  // namespace StylePageModel
