#pragma once
// While the select tool moves layers in a view that shows the canvas reduced,
// the view shows the scene composed at its own scale instead of the reduced
// full-resolution composite, which is rendered once at the release. Every layer
// from the lowest moving one up is sampled once through the view's matrix, the
// layers that stay below it are composed once, and each paint composes again
// only the view pixels the moving layers left and reached, in bands on the
// thread pool. A moving layer is laid from its samples at the press, moved by
// its offset in view pixels rounded to whole ones; a turn or a scale during the
// drag ends the preview. The samples are kept after the drag: a layer whose
// pixels, scale and turn are those of its kept samples is laid from them at its
// shift rounded to whole view pixels, so a second drag or a click samples
// nothing; a layer whose pixels an edit changed is sampled anew (the kept
// samples hold a share of the pixels they came from, so any write to those
// makes the layer's pixels another buffer). While the pointer moves over the
// view before a press, a worker samples every layer and the background ahead.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "editor/view/coord_mapping.h"
#include "foundation/matrix.h"
#include "foundation/rect.h"
#include "raster/picture.h"

namespace Morlaven {
class cMvObject;
class cMvScene;
}  // namespace Morlaven

class cDragViewPreview {
 public:
  // More samples than this are not kept: the drag then renders at full resolution.
  static constexpr std::int64_t kByteLimit = std::int64_t(512) << 20;

  cDragViewPreview();
  ~cDragViewPreview();
  cDragViewPreview(const cDragViewPreview&) = delete;
  cDragViewPreview& operator=(const cDragViewPreview&) = delete;

  // A drag of these objects (and everything inside the groups among them)
  // begins at their present placements; nothing is sampled before Prepare or the
  // first Draw.
  void Begin(Morlaven::cMvScene& scene, const std::vector<Morlaven::cMvObject*>& moving);
  // Ends the drag; the samples are kept for the next one.
  void End();
  // Ends the drag and drops the kept samples too (and any sampling ahead).
  void Forget();
  // Between drags, in a view that reduces the canvas: samples on a worker what a
  // press would sample, every layer that can be laid from samples whole and the
  // background through the view, unless it is kept already or a worker runs. A
  // press takes what the worker made, waiting for the rest. Only the pictures'
  // shares go to the worker, so the layers may change meanwhile.
  void SampleAhead(Morlaven::cMvScene& scene, const cCoordMapping& mapping, const cRect& viewRect);
  // A worker samples ahead and has not finished (tests, benchmark).
  bool SamplingAhead() const;
  bool Active() const { return m_scene != nullptr; }
  // Composes what the moves changed since the last call and copies the content
  // inside clip into the buffer (client pixels). False, and inactive until the
  // next Begin, when the view does not reduce the canvas, the scene has a style,
  // a quick mask or a layer drawn in a colour-model mode, a moving layer turned
  // or scaled, or the samples would pass the limit: the caller then draws the
  // document's composite. A new mapping or view rectangle samples anew.
  bool Draw(Painter::cPicture& buffer, const cRect& clip, const cCoordMapping& mapping, const cRect& viewRect);
  // Samples and composes for the view now (at the press), so that the first move
  // only composes what it changed; false, and inactive, as Draw.
  bool Prepare(const cCoordMapping& mapping, const cRect& viewRect);
  // Whether the samples are for this mapping and view rectangle.
  bool BuiltFor(const cCoordMapping& mapping, const cRect& viewRect) const {
    return m_scene && m_built && mapping == m_mapping && viewRect == m_viewRect;
  }

  // Layers sampled by the last Build, the background drawn through the view
  // included (tests, benchmark): 0 when every one came from kept samples.
  std::int32_t SampledLayers() const { return m_sampledLayers; }
  // The composed content, its corner in client pixels and the bytes held (tests, benchmark).
  const Painter::cPicture& Composed() const { return m_composed; }
  cPoint Corner() const { return {m_area.left, m_area.top}; }
  std::int64_t Bytes() const { return m_bytes; }
  // The view's matrix from canvas to the composed picture's pixels.
  const cMatrix3& ViewMatrix() const { return m_view; }
  // The offset in view pixels a moving layer is laid at: its placement through
  // the view, less the one it was sampled at, each rounded half up.
  static cPoint RoundedOffset(const cMatrix3& sampled, const cMatrix3& now);

 private:
  struct cLayer {
    Morlaven::cMvObject* object = nullptr;
    bool moving = false;
    std::int32_t mode = 0;
    std::uint8_t opacity = 255;
    const void* source = nullptr;
    cMatrix3 placed;         // through the view when sampled
    cRect area;              // of the samples, in the composed picture's pixels
    cPoint offset;           // where a moving layer is laid now
    Painter::cPicture samples;
    bool drawn = false;      // under the lowest moving one: drawn through the view
  };
  // Samples kept between drags, by layer: a share of the pixels they were taken
  // from (those pixels cannot change while it is held), where they were taken.
  struct cKept {
    Painter::cPicture source;
    cMatrix3 placed;
    cRect area;
    Painter::cPicture samples;
  };
  // What the layers under the lowest moving one were drawn from: any change of
  // these draws them again.
  struct cBelowKey {
    const void* object = nullptr;
    const void* buffer = nullptr;
    cMatrix3 placed;
    std::int32_t mode = 0;
    std::uint8_t opacity = 0;
    bool operator==(const cBelowKey& o) const;
  };
  // The background through the view, kept apart: a share of its pixels, its matrix.
  struct cKeptBackground {
    Painter::cPicture source;
    cMatrix3 placed;
    Painter::cPicture drawn;
  };
  struct cAhead;
  // Where the view lays the canvas (its part the view rectangle shows) and the
  // matrix from canvas pixels to that part; false when the view does not reduce it.
  static bool ViewFor(const Morlaven::cMvScene& scene, const cCoordMapping& mapping, const cRect& viewRect,
                      cRect& area, cMatrix3& view);
  // Kept samples of the source at this scale and turn, covering needed once laid
  // at placed; null when there are none.
  const cKept* KeptFor(const Morlaven::cMvObject* object, const Painter::cPicture& source, const cMatrix3& placed,
                       const cRect& needed) const;
  bool KeptBackgroundFor(const Painter::cPicture& source, const cMatrix3& placed, const cRect& whole) const;
  // Puts what the worker sampled ahead among the kept samples (waiting for it with wait).
  void CollectAhead(bool wait);
  bool Build(const cCoordMapping& mapping, const cRect& viewRect);
  // The layers under the lowest moving one, from the kept picture when nothing
  // changed, else the background's kept picture and the others' samples.
  bool BuildBelow(const std::vector<Morlaven::cMvObject*>& below, const cRect& whole,
                  std::vector<cLayer*>& toSample);
  // Composes the rectangles (composed picture's pixels) from the layers.
  void Compose(const std::vector<cRect>& rects);

  Morlaven::cMvScene* m_scene = nullptr;
  std::unordered_set<const Morlaven::cMvObject*> m_moving;
  // The moving objects' matrices at the press: their samples are taken there.
  std::unordered_map<const Morlaven::cMvObject*, cMatrix3> m_pressMatrices;
  bool m_built = false;
  cCoordMapping m_mapping;
  cRect m_viewRect;
  cRect m_area;  // the composed picture's place in client pixels
  cMatrix3 m_view;
  std::vector<cLayer> m_layers;  // from the lowest moving layer up
  Painter::cPicture m_below;     // the layers under them, composed once
  Painter::cPicture m_composed;
  std::int64_t m_bytes = 0;
  std::int32_t m_sampledLayers = 0;
  const Morlaven::cMvScene* m_keptScene = nullptr;
  std::unordered_map<const Morlaven::cMvObject*, cKept> m_kept;
  std::vector<cBelowKey> m_keptBelowKeys;
  std::vector<Painter::cPicture> m_keptBelowSources;
  Painter::cPicture m_keptBelow;
  cKeptBackground m_keptBackground;
  std::unique_ptr<cAhead> m_ahead;
  // The layers under the lowest moving one laid from samples (the background
  // drawn) while the picture of them is made.
  std::vector<cLayer> m_under;
};
