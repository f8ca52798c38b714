#pragma once
// The colour ramp of gradation fills, styles, presets and filters: colour stops
// and alpha stops on a 0..255 scale, each list kept sorted by position, turned
// into a lookup table of any length.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Painter {

class cGradation {
 public:
  enum PointType : std::int32_t { OwnColor = 0, Foreground = 1, Background = 2 };

  struct cColorStop {
    std::uint8_t Position = 0;
    std::uint32_t Color = 0;  // 0x00RRGGBB; the top byte is ignored
    std::int32_t PointType = OwnColor;
    friend bool operator==(const cColorStop&, const cColorStop&) = default;
  };
  // One 16-bit value in stored gradations: low byte position, high byte alpha.
  struct cAlphaStop {
    std::uint8_t Position = 0;
    std::uint8_t Alpha = 255;
    std::uint16_t Packed() const { return std::uint16_t(Position | (Alpha << 8)); }
    static cAlphaStop FromPacked(std::uint16_t v) {
      return {std::uint8_t(v & 0xFF), std::uint8_t(v >> 8)};
    }
    friend bool operator==(const cAlphaStop&, const cAlphaStop&) = default;
  };

  // White at 0 to black at 255, opaque throughout.
  cGradation();

  // Empties both lists and releases their memory.
  void Clear();

  // Fills every entry of the table (its size N as the caller set it) with
  // 0xAARRGGBB values. Position p maps to entry N * p / 255 (so 255 maps to N,
  // one past the end, and a ramp ending at 255 never reaches its last colour).
  // Without colour stops the colour is black; without alpha stops the whole
  // table is transparent. An empty table is left alone. Always true.
  bool BuildTable(std::vector<std::uint32_t>& table) const;

  // Moves stop `index` to position q, swapping it past neighbours so the list
  // stays sorted; it never passes a neighbour of equal position. Returns its
  // new place. The index must name an existing stop.
  std::size_t RepositionColorStop(std::size_t index, std::uint8_t q);
  std::size_t RepositionAlphaStop(std::size_t index, std::uint8_t q);

  friend bool operator==(const cGradation&, const cGradation&) = default;

  std::vector<cColorStop> ColorPoints;
  std::vector<cAlphaStop> AlphaPoints;
};

}  // namespace Painter
