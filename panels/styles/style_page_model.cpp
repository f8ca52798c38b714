/*
 * Converts between the bevel light's altitude and its distance from the rim in integer arithmetic,
 * and maps blend rows to modes.
 */
#include "panels/styles/style_page_model.h"

#include "panels/colour/colour_model.h"

namespace StylePageModel {

namespace {

// Rounds n / d (d > 0) to the nearest integer, halves away from zero.
std::int32_t RoundDiv(std::int64_t n, std::int64_t d) {
  // Doubling both parts adds the half without fractions: 5 / 2 gives 12 / 4 = 3, and -5 / 2 gives
  // -3.
  return std::int32_t(n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d)));
}

}  // namespace

std::int32_t BevelDistanceOfAltitude(std::int32_t altitude) {
  // Altitude 89 gives 100 / 90, rounded to 1, and distance 1 returns 89.
  return RoundDiv((90 - std::int64_t(Clamp(altitude, 0, 90))) * 100, 90);
}

std::int32_t BevelAltitudeOfDistance(std::int32_t distance) {
  return RoundDiv(9000 - std::int64_t(Clamp(distance, 0, 100)) * 90, 100);
}

std::int32_t BlendModeOfRow(std::int64_t index) {
  if (index < 0) return 0;
  if (index >= ColourModel::kBlendEntries) return 28;
  return ColourModel::BlendModeAt(int(index));
}

std::int32_t Clamp(std::int64_t value, std::int32_t low, std::int32_t high) {
  return std::int32_t(value < low ? low : (value > high ? high : value));
}

}  // namespace StylePageModel
