/*
 * Holds the fixed table of kernels from which the spatial dialog fills its preset list and, when
 * one is chosen, its weight and divisor boxes.
 */
#include "filterui/dialogs/spatial_presets.h"

#include "resources/resource_ids.h"

namespace SpatialPresets {

// The table has static storage, so the reference and the indices the dialog keeps in its list
// items stay valid while the program runs.
const std::array<cPreset, kCount>& Table() {
  // Weights run row by row. In the blur and sharpen entries they add up to the divisor, as in
  // 1+2+1+2+4+2+1+2+1 = 16, so a flat area keeps its level; in the others they add up to 0. The
  // dialog's boxes take divisors from 1 to 20 and weights from -255 to 255, which new entries must
  // respect. Raise kCount together with the list: surplus entries do not compile, and missing ones
  // become all zeros, divisor included.
  static constexpr std::array<cPreset, kCount> table = {{
      {IDS_FILTER_SPATIAL_BLUR1, 3, 9, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {IDS_FILTER_SPATIAL_BLUR2, 3, 10, {1, 1, 1, 1, 2, 1, 1, 1, 1}},
      {IDS_FILTER_SPATIAL_BLUR3, 3, 16, {1, 2, 1, 2, 4, 2, 1, 2, 1}},
      {IDS_FILTER_SPATIAL_BLUR4, 3, 14, {1, 2, 1, 2, 2, 2, 1, 2, 1}},
      {IDS_FILTER_SPATIAL_SHARPEN1, 3, 1, {-1, -1, -1, -1, 9, -1, -1, -1, -1}},
      {IDS_FILTER_SPATIAL_SHARPEN2, 3, 1, {0, -1, 0, -1, 5, -1, 0, -1, 0}},
      {IDS_FILTER_SPATIAL_SHARPEN3, 3, 1, {1, -2, 1, -2, 5, -2, 1, -2, 1}},
      {IDS_FILTER_SPATIAL_SHARPEN4, 3, 10, {0, -2, 0, -2, 18, -2, 0, -2, 0}},
      {IDS_FILTER_SPATIAL_EDGE_VER, 3, 1, {0, 0, 0, -1, 1, 0, 0, 0, 0}},
      {IDS_FILTER_SPATIAL_EDGE_HOR, 3, 1, {0, -1, 0, 0, 1, 0, 0, 0, 0}},
      {IDS_FILTER_SPATIAL_EDGE_OBLIQUE, 3, 1, {-1, 0, 0, 0, 1, 0, 0, 0, 0}},
      {IDS_FILTER_SPATIAL_PREWITT_N, 3, 1, {1, 1, 1, 1, -2, 1, -1, -1, -1}},
      {IDS_FILTER_SPATIAL_PREWITT_NE, 3, 1, {1, 1, 1, -1, -2, 1, -1, -1, 1}},
      {IDS_FILTER_SPATIAL_PREWITT_E, 3, 1, {-1, 1, 1, -1, -2, 1, -1, 1, 1}},
      {IDS_FILTER_SPATIAL_PREWITT_SE, 3, 1, {-1, -1, 1, -1, -2, 1, 1, 1, 1}},
      {IDS_FILTER_SPATIAL_PREWITT_S, 3, 1, {-1, -1, -1, 1, -2, 1, 1, 1, 1}},
      {IDS_FILTER_SPATIAL_PREWITT_SW, 3, 1, {1, -1, -1, 1, -2, -1, 1, 1, 1}},
      {IDS_FILTER_SPATIAL_PREWITT_W, 3, 1, {1, 1, -1, 1, -2, -1, 1, 1, -1}},
      {IDS_FILTER_SPATIAL_PREWITT_NW, 3, 1, {1, 1, 1, 1, -2, -1, 1, -1, -1}},
      {IDS_FILTER_SPATIAL_LAPLACIAN1, 3, 1, {-1, -1, -1, -1, 8, -1, -1, -1, -1}},
      {IDS_FILTER_SPATIAL_LAPLACIAN2, 3, 1, {0, -1, 0, -1, 4, -1, 0, -1, 0}},
      {IDS_FILTER_SPATIAL_LAPLACIAN3, 3, 1, {1, -2, 1, -2, 4, -2, 1, -2, 1}},
      {IDS_FILTER_SPATIAL_EMPHASIS_VER, 3, 1, {-1, 2, -1, -1, 2, -1, -1, 2, -1}},
      {IDS_FILTER_SPATIAL_EMPHASIS_HOR, 3, 1, {-1, -1, -1, 2, 2, 2, -1, -1, -1}},
      {IDS_FILTER_SPATIAL_EMPHASIS_LTR, 3, 1, {-1, -1, 2, -1, 2, -1, 2, -1, -1}},
      {IDS_FILTER_SPATIAL_EMPHASIS_RTL, 3, 1, {2, -1, -1, -1, 2, -1, -1, -1, 2}},
  }};
  return table;
}

}  // namespace SpatialPresets
