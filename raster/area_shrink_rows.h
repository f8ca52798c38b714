#pragma once
// The area-average stretch (StretchFrom with quality 2) of a whole opaque source
// onto a whole target that is no larger on either side, fed a band of source rows
// at a time: the same pixels as stretching the whole source, while only a few
// rows of sums are held. A decoder can hand its rows on as they come.
#include <cstdint>
#include <vector>

#include "raster/picture.h"
#include "raster/shrink_span.h"

namespace Painter {

class cAreaShrinkRows {
 public:
  // Whether a source of sw x sh onto a target of dw x dh is this case.
  static bool Handles(std::int64_t sw, std::int64_t sh, std::int64_t dw, std::int64_t dh) {
    return dw >= 1 && dh >= 1 && dw <= sw && dh <= sh;
  }
  // The target is a 32-bit picture of the target's size (its rows are written as
  // they complete, alpha 255); the buffers of an earlier run are reused.
  bool Begin(cPicture& target, std::int32_t sourceWidth, std::int32_t sourceHeight);
  // The next `count` source rows, in order from the top, of 3 (B, G, R) or 4
  // bytes a pixel (the fourth byte is not read: the source is opaque).
  void AddRows(const std::uint8_t* const* rows, std::int32_t count, int bytesPerPixel);
  // Every target row has been written.
  bool Done() const { return m_target && m_nextOut >= m_target->height; }
  // The SSE2 sums where the build has them; off, the scalar loops (the same bytes).
  bool simd = true;

 private:
  void Across(const std::uint8_t* row, int bytesPerPixel);
  // Four rows averaged across at once, into m_rows4.
  void Across4(const std::uint8_t* const* rows, int bytesPerPixel);
  // One averaged row `h` (source row r) weighed into the target rows that hold it.
  void Down(std::int32_t r, const std::uint32_t* h);
  void Emit(std::int32_t j, const std::uint32_t* colours);

  cPicture* m_target = nullptr;
  std::int32_t m_sw = 0, m_sh = 0;
  std::int32_t m_nextRow = 0;  // source row the next AddRows starts with
  std::int32_t m_nextOut = 0;  // first target row not yet written
  std::vector<cShrinkSpan> m_across, m_down;
  std::vector<std::uint32_t> m_row;     // one source row averaged across: B, G, R per target column
  std::vector<std::uint32_t> m_sums[2];  // weighted sums of the (at most two) open target rows
  std::vector<std::uint8_t> m_interleaved;  // four rows byte by byte: row 0, 1, 2, 3 of each byte
  std::vector<std::uint32_t> m_rows4[4];    // their averages across (one spare value at the end)
};

}  // namespace Painter
