#pragma once
// Presets and clamping of a filter class that declares its parameters in a
// table (filters/core/parameter_table.h). The class provides
//   static std::span<const cParam<Derived>> Parameters();
// and calls WriteParameters(Preset::Constructed) in its constructor.
#include "filters/core/filter.h"
#include "filters/core/parameter_table.h"

namespace Morlaven {

template <class Derived, class Base = cFilter>
class cTabledFilter : public cFilterOf<Derived, Base> {
 public:
  void SetSampleParameters() override { WriteParameters(Preset::Sample); }
  void ResetParameters() override { WriteParameters(Preset::Reset); }
  // Limits every parameter to its documented range (Apply runs on a clamped
  // copy; readers of stored records call this on what they read).
  virtual void ClampParameters() { Morlaven::ClampParameters<Derived>(Self(), Derived::Parameters()); }

 protected:
  void WriteParameters(Preset preset) {
    Morlaven::WriteParameters<Derived>(Self(), Derived::Parameters(), preset);
  }
  // A copy of this filter with its parameters clamped, for one run.
  Derived Clamped() const {
    Derived copy(static_cast<const Derived&>(*this));
    copy.ClampParameters();
    return copy;
  }

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }
};

}  // namespace Morlaven
