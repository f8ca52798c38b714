#include "filters/core/pixel_rows.h"

#include "filters/core/filter.h"

namespace Morlaven {

bool RunPixelRows(Painter::cPicture& target, const Painter::cPicture& source,
                  Pattern::cProgress& progress, bool parallel, const RowKernel& kernel) {
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  const auto body = [&](std::int32_t y) { kernel(target.Row(y), source.Row(y), source.width); };
  return parallel ? ParallelRows(progress, source.height, body)
                  : SerialRows(progress, source.height, body);
}

void MapChannels(std::uint8_t* t, const std::uint8_t* s, std::int32_t width,
                 const cChannelTables& tables) {
  for (std::int32_t x = 0; x < width; ++x, t += 4, s += 4) {
    const std::uint8_t b = tables.blue[s[0]], g = tables.green[s[1]], r = tables.red[s[2]];
    t[0] = b;
    t[1] = g;
    t[2] = r;
    t[3] = s[3];
  }
}

void MapColorBytes(std::uint8_t* t, const std::uint8_t* s, std::int32_t width,
                   const std::uint8_t* table) {
  for (std::int32_t x = 0; x < width; ++x, t += 4, s += 4) {
    const std::uint8_t b = table[s[0]], g = table[s[1]], r = table[s[2]];
    t[0] = b;
    t[1] = g;
    t[2] = r;
    t[3] = s[3];
  }
}

}  // namespace Morlaven
