#pragma once
// Morphology from the minimum and maximum filters: opening (minimum, then
// maximum), closing (maximum, then minimum), outlining (the picture minus its
// minimum, never below 0) and skeletonization, which writes nothing. The inner
// filters report through the same progress object; repeat is limited to 1..10.
#include <cstdint>
#include <span>

#include "filters/core/tabled_filter.h"

namespace Morlaven {

template <class Derived>
class cMorphologyFilter : public cTabledFilter<Derived> {
 public:
  static std::span<const cParam<Derived>> Parameters() {
    static const cParam<Derived> table[] = {
        {"repeat", ParamKind::Int, [](Derived& f, int) -> void* { return &f.repeat; }, 0, 1, 1, 10,
         1, 1, 1},
    };
    return table;
  }

  std::int32_t repeat = 1;
};

class cOpeningFilter : public cMorphologyFilter<cOpeningFilter> {
 public:
  // The defaults are written once the object is whole: the table writes through cOpeningFilter.
  cOpeningFilter() { WriteParameters(Preset::Constructed); }
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

class cClosingFilter : public cMorphologyFilter<cClosingFilter> {
 public:
  // The defaults are written once the object is whole: the table writes through cClosingFilter.
  cClosingFilter() { WriteParameters(Preset::Constructed); }
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

class cOutliningFilter : public cMorphologyFilter<cOutliningFilter> {
 public:
  // The defaults are written once the object is whole: the table writes through cOutliningFilter.
  cOutliningFilter() { WriteParameters(Preset::Constructed); }
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

// Made only from filter records; Apply leaves the target as it is and
// answers true.
class cSkeletonizationFilter : public cMorphologyFilter<cSkeletonizationFilter> {
 public:
  // The defaults are written once the object is whole: the table writes through cSkeletonizationFilter.
  cSkeletonizationFilter() { WriteParameters(Preset::Constructed); }
  bool WritesWholeTarget() const override { return false; }
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
             const cRect& whole, Pattern::cProgress& progress) override;
};

}  // namespace Morlaven
