/*
 * Fills a lookup table from sorted colour and alpha stops, and moves stops within their lists.
 * BuildTable ramps one byte lane at a time through RampLane, which masks in its own eight bits, so
 * colour and alpha can have stops at different positions. The ramp relies on the order that
 * Reposition keeps.
 */
#include "raster/gradation.h"

#include <utility>

namespace Painter {

namespace {

// 64-bit so that tables longer than 16 million entries keep the same rule.
std::int64_t TableIndex(std::size_t n, std::uint8_t position) {
  return std::int64_t(std::uint64_t(n) * position / 255u);
}

// Ramps one byte lane (shift 0, 8, 16 or 24) of the table through stops given
// as (position, value) by the accessor.
template <class Stops, class Value>
void RampLane(std::vector<std::uint32_t>& table, const Stops& stops, int shift, Value value) {
  const std::size_t n = table.size();
  const std::uint32_t keep = ~(0xFFu << shift);
  auto put = [&](std::int64_t i, std::int64_t v) {
    table[std::size_t(i)] = (table[std::size_t(i)] & keep) | (std::uint32_t(v & 0xFF) << shift);
  };
  const std::int64_t first = TableIndex(n, stops.front().Position);
  for (std::int64_t i = 0; i < first; ++i) put(i, value(stops.front()));
  for (std::size_t s = 0; s + 1 < stops.size(); ++s) {
    const std::int64_t j = TableIndex(n, stops[s].Position);
    // Zero when both stops fall on the same entry; the loop below is then skipped and the division
    // by count does not run.
    const std::int64_t count = TableIndex(n, stops[s + 1].Position) - j;
    // In a 256-entry table going from 255 at position 0 to 0 at position 255, entry 255 gets 255 +
    // 255 * -255 / 256 = 1, as the division truncates towards zero.
    const std::int64_t c0 = value(stops[s]), c1 = value(stops[s + 1]);
    // The entry at the second stop's index is left to the next pair or the tail.
    for (std::int64_t k = 0; k < count; ++k) put(j + k, c0 + k * (c1 - c0) / count);
  }
  // Covers the whole table when a single stop sits at 0, and nothing when the last stop is at 255.
  for (std::int64_t i = TableIndex(n, stops.back().Position); i < std::int64_t(n); ++i)
    put(i, value(stops.back()));
}

// Neighbours are compared with q, and the position is written after the swaps. Moving the first of
// 0, 100, 200 to 150 swaps it past 100, stops before 200 and returns 1.
template <class Stop>
std::size_t Reposition(std::vector<Stop>& stops, std::size_t i, std::uint8_t q) {
  if (stops[i].Position >= q) {
    while (i > 0 && q < stops[i - 1].Position) {
      std::swap(stops[i], stops[i - 1]);
      --i;
    }
  } else {
    while (i + 1 < stops.size() && stops[i + 1].Position < q) {
      std::swap(stops[i], stops[i + 1]);
      ++i;
    }
  }
  stops[i].Position = q;
  return i;
}

}  // namespace

cGradation::cGradation()
    : ColorPoints{{0, 0xFFFFFF, OwnColor}, {255, 0x000000, OwnColor}}, AlphaPoints{{0, 255}} {}

void cGradation::Clear() {
  std::vector<cColorStop>().swap(ColorPoints);
  std::vector<cAlphaStop>().swap(AlphaPoints);
}

bool cGradation::BuildTable(std::vector<std::uint32_t>& table) const {
  if (table.empty()) return true;
  if (ColorPoints.empty()) {
    for (auto& e : table) e = 0xFF000000u;
  } else {
    for (int shift : {0, 8, 16})
      RampLane(table, ColorPoints, shift,
               [shift](const cColorStop& s) { return std::int64_t((s.Color >> shift) & 0xFF); });
  }
  if (AlphaPoints.empty()) {
    // Alpha has to be written in both branches: the colour lanes keep whatever the caller's table
    // held in that byte.
    for (auto& e : table) e &= 0x00FFFFFFu;
  } else {
    RampLane(table, AlphaPoints, 24, [](const cAlphaStop& s) { return std::int64_t(s.Alpha); });
  }
  return true;
}

std::size_t cGradation::RepositionColorStop(std::size_t index, std::uint8_t q) {
  return Reposition(ColorPoints, index, q);
}

std::size_t cGradation::RepositionAlphaStop(std::size_t index, std::uint8_t q) {
  return Reposition(AlphaPoints, index, q);
}

}  // namespace Painter
