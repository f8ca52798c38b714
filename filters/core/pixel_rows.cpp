/*
 * Recolours pixels through byte tables and runs per-pixel row kernels over whole pictures. A table
 * run first builds its lookup words, then picks the AVX2 or the plain row function once and hands
 * it to the shared row runner, which checks the pictures and begins the progress. The choice rests
 * on what the processor reports and on one process-wide setting. The kernels here read a pixel as
 * one 32-bit word, blue in the low byte and alpha in the high byte, and carry alpha over
 * unchanged.
 */
#include "filters/core/pixel_rows.h"

#include <immintrin.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "filters/core/filter.h"

namespace Morlaven {

bool RunPixelRows(Painter::cPicture& target, const Painter::cPicture& source,
                  Pattern::cProgress& progress, bool parallel, const RowKernel& kernel) {
  // Pictures that do not fit are turned away before Begin, so the progress object is left as it
  // was.
  if (!PicturesFit(target, source)) return false;
  progress.Begin(source.height, 0);
  // In a parallel run several threads call the same kernel at once, so a kernel must not write to
  // anything its rows share.
  const auto body = [&](std::int32_t y) { kernel(target.Row(y), source.Row(y), source.width); };
  return parallel ? ParallelRows(progress, source.height, body)
                  : SerialRows(progress, source.height, body);
}

namespace {

inline std::uint32_t LoadPixel(const std::uint8_t* p) {
  std::uint32_t v;
  // memcpy keeps the read valid at any alignment and under the aliasing rules, which a pointer
  // cast would not.
  std::memcpy(&v, p, 4);
  return v;
}
inline void StorePixel(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

void MapChannels(std::uint8_t* t, const std::uint8_t* s, std::int32_t width,
                 const cChannelTables& tables) {
  for (std::int32_t x = 0; x < width; ++x) {
    const std::uint32_t c = LoadPixel(s + 4 * x);
    // The word 0x80102030 looks up red at 0x10, green at 0x20 and blue at 0x30, and keeps alpha
    // 0x80.
    StorePixel(t + 4 * x, (c & 0xFF000000u) | std::uint32_t{tables.red[(c >> 16) & 255]} << 16 |
                              std::uint32_t{tables.green[(c >> 8) & 255]} << 8 |
                              tables.blue[c & 255]);
  }
}

namespace {

// Relaxed access is enough, since the value guards no other data.
std::atomic<VectorPath> g_vectorPath{VectorPath::Auto};

}  // namespace

// Auto and Avx2 both still ask the processor, so the setting can hold AVX2 back but cannot force
// it onto a processor without it.
bool UseAvx2() {
  const VectorPath path = g_vectorPath.load(std::memory_order_relaxed);
  if (path == VectorPath::Baseline) return false;
  return Avx2Available();
}

namespace {

// Red through a table of words already in place, green and blue through the
// combined table; alpha kept.
void MapGreenBlueRow(std::uint8_t* t, const std::uint8_t* s, std::int32_t w, const std::uint16_t* gb,
                     const std::uint32_t* red, std::int32_t x) {
  // Starts at the given x, so it serves both for a whole row (0) and for the tail the vector loop
  // leaves.
  for (; x < w; ++x) {
    const std::uint32_t c = LoadPixel(s + 4 * x);
    StorePixel(t + 4 * x, (c & 0xFF000000u) | red[(c >> 16) & 255] | gb[c & 0xFFFF]);
  }
}

// The same eight pixels at a time with gathers; the green-blue table has one
// spare entry, since a gather of 32 bits at entry 65535 reads two bytes past it.
__attribute__((target("avx2"))) void MapGreenBlueRowAvx2(std::uint8_t* t, const std::uint8_t* s,
                                                         std::int32_t w, const std::uint16_t* gb,
                                                         const std::uint32_t* red) {
  const __m256i low16 = _mm256_set1_epi32(0xFFFF), byte = _mm256_set1_epi32(0xFF);
  const __m256i alpha = _mm256_set1_epi32(std::int32_t(0xFF000000u));
  std::int32_t x = 0;
  // A row of 21 pixels takes two vector steps for pixels 0 to 15; the plain loop below does 16 to
  // 20.
  for (; x + 8 <= w; x += 8) {
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * x));
    // Scale 2 steps through 16-bit entries, but each gather loads 32 bits, so the upper half holds
    // the next entry and must be masked off.
    const __m256i greenBlue = _mm256_and_si256(
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(gb), _mm256_and_si256(c, low16), 2), low16);
    const __m256i r = _mm256_i32gather_epi32(reinterpret_cast<const int*>(red),
                                             _mm256_and_si256(_mm256_srli_epi32(c, 16), byte), 4);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + 4 * x),
                        _mm256_or_si256(_mm256_and_si256(c, alpha), _mm256_or_si256(r, greenBlue)));
  }
  MapGreenBlueRow(t, s, w, gb, red, x);
}

}  // namespace

bool Avx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

bool Avx512Available() {
  // The three features are separate processor flags, and AVX-512F alone does not promise the other
  // two.
  static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                __builtin_cpu_supports("avx512vnni");
  return available;
}

bool UseAvx512() { return g_vectorPath.load(std::memory_order_relaxed) == VectorPath::Auto && Avx512Available(); }

void SetVectorPath(VectorPath path) { g_vectorPath.store(path, std::memory_order_relaxed); }

bool RunChannelTables(Painter::cPicture& target, const Painter::cPicture& source,
                      Pattern::cProgress& progress, const cChannelTables& tables) {
  // Gathers may read the spare entry, but the mask drops its value.
  std::vector<std::uint16_t> greenBlue(65536 + 1);
  // Green 2 with blue 3 lands at entry 515, which is the low 16 bits of the pixel word, so the
  // kernels need no index arithmetic.
  for (int g = 0; g < 256; ++g)
    for (int b = 0; b < 256; ++b)
      greenBlue[g << 8 | b] = static_cast<std::uint16_t>(tables.green[g] << 8 | tables.blue[b]);
  std::vector<std::uint32_t> redWords(256);
  // Shifted once here, so the kernels can combine red with the other channels by a plain OR.
  for (int r = 0; r < 256; ++r) redWords[r] = std::uint32_t{tables.red[r]} << 16;
  const std::uint16_t* gb = greenBlue.data();
  const std::uint32_t* red = redWords.data();
  // Asked once per run, so a call to SetVectorPath during a run does not mix forms between rows.
  if (UseAvx2())
    return RunPixelRows(target, source, progress, true,
                        [gb, red](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                          MapGreenBlueRowAvx2(t, s, w, gb, red);
                        });
  return RunPixelRows(target, source, progress, true,
                      [gb, red](std::uint8_t* t, const std::uint8_t* s, std::int32_t w) {
                        MapGreenBlueRow(t, s, w, gb, red, 0);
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
