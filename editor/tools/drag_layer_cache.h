#pragma once
// While a drag moves some layers, every render of the dirty rectangle draws all
// the others again, and a layer that is turned, scaled or skewed costs a
// bilinear walk each time. The cache samples such a layer once, into a picture
// aligned with the canvas, and afterwards lays those samples with the layer's
// blend mode and opacity (a same-size blend). The bytes are the walk's
// (Painter::SampleTransformed); layers in modes that write under a transparent
// sample, hidden inside moving groups, or drawn some other way keep the walk.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/matrix.h"
#include "foundation/rect.h"
#include "raster/picture.h"

namespace Painter {
class cCanvas;
}
namespace Morlaven {
class cMvObject;
}

namespace DragSamples {
// The modes whose rule leaves a target pixel as it is under a sample of alpha
// 0: Normal and the per-channel ones, so samples blended same-size give the
// transformed blend's bytes. The colour-model modes (5, 12, 18, 22) write a
// transparent target's colour, and the others are no layer modes.
bool SamplesBlendAlike(std::int32_t mode);
// Whether the matrix's linear part and shift are the identity's: such a layer is
// drawn same-size already and gains nothing from samples.
bool IdentityRows(const cMatrix3& m);
}  // namespace DragSamples

class cDragLayerCache {
 public:
  // More samples than this are not kept: the layers beyond it are walked.
  static constexpr std::int64_t kByteLimit = std::int64_t(512) << 20;

  // A drag of these objects (and everything inside the groups among them)
  // begins; every other layer stays where it is until End.
  void Begin(const std::vector<Morlaven::cMvObject*>& moving);
  // Drops every sample.
  void End();
  bool Active() const { return m_active; }
  // Draws a layer that stays from its samples (made on the first call);
  // false when the caller must draw it itself.
  bool Draw(Painter::cCanvas& canvas, Morlaven::cMvObject& object);
  // Bytes of samples held (tests and the benchmark).
  std::int64_t Bytes() const { return m_bytes; }

 private:
  struct cEntry {
    const Painter::cPicture* source = nullptr;
    const std::uint8_t* pixels = nullptr;
    std::int32_t width = 0, height = 0;
    cMatrix3 placed;
    cRect area;
    // The area in bands of kBandRows rows, each sampled when a render first
    // reaches it: the first move costs what the walk over its dirty area did.
    std::vector<Painter::cPicture> bands;
    std::vector<bool> sampled;
    bool usable = false;
  };
  static constexpr std::int32_t kBandRows = 128;
  std::int64_t BandBytes(const cEntry& entry, std::size_t band) const;
  void AddMoving(Morlaven::cMvObject* object);

  std::unordered_set<const Morlaven::cMvObject*> m_moving;
  std::unordered_map<const Morlaven::cMvObject*, cEntry> m_entries;
  std::int64_t m_bytes = 0;
  bool m_active = false;
};
