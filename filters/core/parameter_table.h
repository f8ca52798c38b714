#pragma once
// One table per filter class names its parameter fields with their ranges and
// the values of the constructor and of the two presets. The constructor,
// SetSampleParameters, ResetParameters and ClampParameters all read it, so a
// range or default is written once. Clone and Assign copy the whole object
// through its copy constructor and assignment, which covers every field.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace Morlaven {

enum class ParamKind { Int, Float, Bool, Color };
enum class Preset { Constructed, Sample, Reset };

// A preset value that leaves the field as it is.
inline constexpr double kKeep = -1.0e300;
inline constexpr double kIntMin = std::numeric_limits<std::int32_t>::min();
inline constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();

// A field, or elements first .. first + count - 1 of an array of records.
template <class F>
struct cParam {
  const char* name;
  ParamKind kind;
  void* (*field)(F& filter, int index);
  int first;
  int count;
  double lo, hi;  // Int and Float only
  double constructed, sample, reset;
};

template <class F>
void WriteParameters(F& filter, std::span<const cParam<F>> table, Preset preset) {
  for (const auto& p : table) {
    const double v = preset == Preset::Constructed ? p.constructed
                     : preset == Preset::Sample    ? p.sample
                                                   : p.reset;
    if (v == kKeep) continue;
    for (int i = p.first; i < p.first + p.count; ++i) {
      void* f = p.field(filter, i);
      switch (p.kind) {
        case ParamKind::Int: *static_cast<std::int32_t*>(f) = static_cast<std::int32_t>(v); break;
        case ParamKind::Float: *static_cast<float*>(f) = static_cast<float>(v); break;
        case ParamKind::Bool: *static_cast<bool*>(f) = v != 0.0; break;
        case ParamKind::Color: *static_cast<std::uint32_t*>(f) = static_cast<std::uint32_t>(v); break;
      }
    }
  }
}

// Limits every Int and Float field to its range; a float that is not a number
// takes the low end. Bools and colours have no range.
template <class F>
void ClampParameters(F& filter, std::span<const cParam<F>> table) {
  for (const auto& p : table) {
    for (int i = p.first; i < p.first + p.count; ++i) {
      void* f = p.field(filter, i);
      if (p.kind == ParamKind::Int) {
        auto* x = static_cast<std::int32_t*>(f);
        *x = static_cast<std::int32_t>(std::clamp<double>(*x, p.lo, p.hi));
      } else if (p.kind == ParamKind::Float) {
        auto* x = static_cast<float*>(f);
        *x = std::isnan(*x) ? static_cast<float>(p.lo)
                            : static_cast<float>(std::clamp<double>(*x, p.lo, p.hi));
      } else if (p.kind == ParamKind::Bool) {
        // A bool read from a damaged record may hold any byte.
        auto* x = static_cast<unsigned char*>(f);
        *x = *x != 0;
      }
    }
  }
}

}  // namespace Morlaven
