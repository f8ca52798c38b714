#pragma once
// Small row kernels shared by the per-pixel filters. Rows are Argb32: bytes
// B, G, R, A per pixel.
#include <cstdint>
#include <functional>

#include "filters/core/row_loop.h"
#include "raster/picture.h"

namespace Morlaven {

using RowKernel = std::function<void(std::uint8_t* target, const std::uint8_t* source,
                                     std::int32_t width)>;

// Begins the progress with the source height and runs the kernel on every row,
// in parallel or serially.
bool RunPixelRows(Painter::cPicture& target, const Painter::cPicture& source,
                  Pattern::cProgress& progress, bool parallel, const RowKernel& kernel);

// Each colour byte through its channel's table; alpha copied.
struct cChannelTables {
  std::uint8_t blue[256];
  std::uint8_t green[256];
  std::uint8_t red[256];
};
void MapChannels(std::uint8_t* target, const std::uint8_t* source, std::int32_t width,
                 const cChannelTables& tables);
// Begins the progress with the source height and maps every row through the
// tables in parallel. Green and blue go through one combined table of 65536
// entries, which saves a read per pixel.
bool RunChannelTables(Painter::cPicture& target, const Painter::cPicture& source,
                      Pattern::cProgress& progress, const cChannelTables& tables);
// Which vector form the table passes take: the widest the processor offers
// (Auto), the baseline SSE2 form whatever the processor, or at most AVX2 (the
// tests compare them byte for byte). All give the same bytes.
enum class VectorPath { Auto, Baseline, Avx2 };
void SetVectorPath(VectorPath path);
// Whether the processor runs AVX2 (checked once, at run time).
bool Avx2Available();
// Whether the passes take their AVX2 form now: the processor has it and the
// path is not held at the baseline.
bool UseAvx2();
// Whether the processor runs AVX-512 with its byte, word and dot-product
// instructions (checked once, at run time, with the system saving its registers).
bool Avx512Available();
// Whether the passes that have one take their AVX-512 form now: the processor
// has it and the path is Auto.
bool UseAvx512();
// The same table for all three channels.
void MapColorBytes(std::uint8_t* target, const std::uint8_t* source, std::int32_t width,
                   const std::uint8_t* table);

inline std::uint8_t ClampByte(int v) {
  return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace Morlaven
