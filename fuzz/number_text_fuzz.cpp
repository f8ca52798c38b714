// The number boxes' text reading and printing over any typed or pasted text and any
// range and format: no crash, every value inside its range, and a printed whole
// number reads back as itself.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "toolkit/controls/number_format.h"
#include "toolkit/controls/value_controls_model.h"

using namespace Window;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cFuzzInput in(data, size);
  std::int32_t a = std::int32_t(in.U32()), b = std::int32_t(in.U32());
  if (a > b) std::swap(a, b);
  float fa, fb;
  const std::uint32_t ba = in.U32(), bb = in.U32();
  std::memcpy(&fa, &ba, 4);
  std::memcpy(&fb, &bb, 4);
  if (!std::isfinite(fa)) fa = 0;
  if (!std::isfinite(fb)) fb = 0;
  if (fa > fb) std::swap(fa, fb);
  cNumberFormat format;
  format.digits = std::int32_t(in.Range(0, 40));
  format.decimals = std::int32_t(in.Range(0, 50));
  const std::u16string text = UnitsFromLittleEndian(in.Rest());

  const std::int32_t i = ParseEditInteger(text.c_str(), a, b);
  FUZZ_CHECK(i >= a && i <= b);
  const float f = ParseEditFloat(text.c_str(), fa, fb);
  FUZZ_CHECK(f >= fa && f <= fb);

  Container::cWideString printed;
  FormatIntegerNumber(format, printed, i);
  FUZZ_CHECK(ParseEditInteger(printed.c_str(), INT32_MIN, INT32_MAX) == i);
  FUZZ_CHECK(printed.GetLength() >= std::uint64_t(format.digits));
  FormatFloatNumber(format, printed, f);
  if (format.decimals == 0) FUZZ_CHECK(std::fabs(ParseEditFloat(printed.c_str(), -FLT_MAX, FLT_MAX) - f) <= 0.5f);

  const cNumberRanges r = NumberRangesOfFloat(fa, fb, float(in.Range(0, 4)) * 0.25f);
  FUZZ_CHECK(r.intMin <= r.intMax);
  return 0;
}
