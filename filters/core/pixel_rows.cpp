#include "filters/core/pixel_rows.h"

#include <cstring>
#include <vector>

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

namespace {

inline std::uint32_t LoadPixel(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void StorePixel(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

void MapChannels(std::uint8_t* t, const std::uint8_t* s, std::int32_t width,
                 const cChannelTables& tables) {
  for (std::int32_t x = 0; x < width; ++x) {
    const std::uint32_t c = LoadPixel(s + 4 * x);
    StorePixel(t + 4 * x, (c & 0xFF000000u) | std::uint32_t{tables.red[(c >> 16) & 255]} << 16 |
                              std::uint32_t{tables.green[(c >> 8) & 255]} << 8 |
                              tables.blue[c & 255]);
  }
}

bool RunChannelTables(Painter::cPicture& target, const Painter::cPicture& source,
                      Pattern::cProgress& progress, const cChannelTables& tables) {
  std::vector<std::uint16_t> greenBlue(65536);
  for (int g = 0; g < 256; ++g)
    for (int b = 0; b < 256; ++b)
      greenBlue[g << 8 | b] = static_cast<std::uint16_t>(tables.green[g] << 8 | tables.blue[b]);
  const std::uint16_t* gb = greenBlue.data();
  const std::uint8_t* red = tables.red;
  return RunPixelRows(target, source, progress, true,
                      [gb, red](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                        for (std::int32_t x = 0; x < w; ++x) {
                          const std::uint32_t c = LoadPixel(s + 4 * x);
                          StorePixel(t + 4 * x, (c & 0xFF000000u) |
                                                    std::uint32_t{red[(c >> 16) & 255]} << 16 |
                                                    gb[c & 0xFFFF]);
                        }
                      });
}

void MapColorBytes(std::uint8_t* t, const std::uint8_t* s, std::int32_t width,
                   const std::uint8_t* table) {
  for (std::int32_t x = 0; x < width; ++x) {
    const std::uint32_t c = LoadPixel(s + 4 * x);
    StorePixel(t + 4 * x, (c & 0xFF000000u) | std::uint32_t{table[(c >> 16) & 255]} << 16 |
                              std::uint32_t{table[(c >> 8) & 255]} << 8 | table[c & 255]);
  }
}

}  // namespace Morlaven
