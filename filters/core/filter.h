#pragma once
// The base of every image filter. A filter holds its parameters as plain
// fields, copies itself, resets its parameters to two fixed sets, says which
// part of the picture its result depends on, and applies itself to a 32-bit
// picture with progress and cancellation.
//
// Guarantees of Apply for every filter: the source is never changed; the
// target, of the source's size, is written whole; the answer is false exactly
// when the progress object reported cancellation (the target then holds partial
// results) or when the pictures are unusable (not Argb32, different sizes, no
// pixels), in which case nothing is written. Parameters outside their ranges
// (from a damaged settings file) are clamped for the run; the object's fields
// are left as they are. One filter object must not run two Applies at once;
// clones may.
#include <cstdint>
#include <memory>
#include <typeinfo>

#include "foundation/progress.h"
#include "foundation/rect.h"
#include "raster/picture.h"

namespace Morlaven {

struct cPictureSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

class cFilter {
 public:
  virtual ~cFilter() = default;

  // The three flag bytes; the third is wholePicture.
  virtual bool* GetFlags() { return flags; }
  virtual std::unique_ptr<cFilter> Clone() const = 0;
  // Copies the flags and every parameter from a filter of exactly this class;
  // a filter of another class changes nothing.
  virtual void Assign(const cFilter& other) = 0;
  // The values the filter list draws its sample thumbnail with.
  virtual void SetSampleParameters() {}
  // The values of the attribute panel's reset command.
  virtual void ResetParameters() {}
  // The rectangle of whole-picture coordinates that the result over `request`
  // depends on and may change; the caller intersects it with the picture. The
  // base answers the request, or its union with the whole picture when
  // wholePicture is set (the whole picture for an empty request).
  virtual cRect& RequiredArea(cRect& out, const cRect& request, const cPictureSize& whole) const;
  // area: where the source lies in whole-picture coordinates; whole: the whole
  // picture. Filters without a centre ignore both.
  virtual bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect& area,
                     const cRect& whole, Pattern::cProgress& progress) = 0;

  // Whether a finished Apply has written every target pixel, as the guarantee
  // above says; a filter that leaves the target as it was answers false, and
  // callers then give it a target that already holds the source.
  virtual bool WritesWholeTarget() const { return true; }

  bool WholePicture() const { return flags[2]; }
  void SetWholePicture(bool whole) { flags[2] = whole; }

  bool baseFlag = true;
  bool flags[3] = {true, false, false};

 protected:
  cFilter() = default;
  cFilter(const cFilter&) = default;
  cFilter& operator=(const cFilter&) = default;
};

// Clone and Assign of a concrete class through its own copy, which is deep for
// every member (vectors, tables).
template <class Derived, class Base = cFilter>
class cFilterOf : public Base {
 public:
  std::unique_ptr<cFilter> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  void Assign(const cFilter& other) override {
    const auto* same = dynamic_cast<const Derived*>(&other);
    if (!same || same == this || typeid(other) != typeid(Derived)) return;
    static_cast<Derived&>(*this) = *same;
  }
};

// True when target and source are usable Argb32 pictures of one size; the
// target is then made writable, before any row loop writes it from workers.
bool PicturesFit(Painter::cPicture& target, const Painter::cPicture& source);

}  // namespace Morlaven
