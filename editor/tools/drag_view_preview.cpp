/*
 * Draws a drag in a reduced view from a picture composed at screen size: the layers under the
 * lowest moving one flattened into m_below, those from there up held as samples and blended at
 * whole-pixel offsets. Begin notes the moving objects and their matrices, Build samples and
 * composes, and Draw then recomposes only the rectangles that moving layers left or entered and
 * copies the result to the buffer. Between drags SampleAhead can prepare samples on a worker
 * thread, which CollectAhead takes over on the calling thread. End drops a drag's state; Forget
 * also drops what is kept for the next.
 */
#include "editor/tools/drag_view_preview.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

#include "document/group.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "editor/tools/drag_layer_cache.h"
#include "foundation/parallel.h"
#include "raster/canvas.h"

namespace {

using DragSamples::IdentityRows;
using DragSamples::SamplesBlendAlike;

// m[6] and m[7], the shift, are left out: layers that differ only there can share samples laid at
// another offset.
bool SameLinearPart(const cMatrix3& a, const cMatrix3& b) {
  return a.m[0] == b.m[0] && a.m[1] == b.m[1] && a.m[2] == b.m[2] && a.m[3] == b.m[3] && a.m[4] == b.m[4] &&
         a.m[5] == b.m[5] && a.m[8] == b.m[8];
}

// The box of the source's corners through the matrix, two pixels wider than
// the walk's own; empty when it cannot be told or lies far out.
cRect CornerBox(const cMatrix3& m, std::int32_t w, std::int32_t h) {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  const double us[4] = {0, double(w), double(w), 0}, vs[4] = {0, 0, double(h), double(h)};
  for (int k = 0; k < 4; ++k) {
    const double x = us[k] * m.m[0] + vs[k] * m.m[3] + m.m[6];
    const double y = us[k] * m.m[1] + vs[k] * m.m[4] + m.m[7];
    // Written as a negated less-than so that NaN fails too. The bound of 2^24 keeps the casts and
    // the margin well inside 32 bits.
    if (!(std::fabs(x) < double(1 << 24)) || !(std::fabs(y) < double(1 << 24))) return {};
    if (k == 0 || x < minX) minX = x;
    if (k == 0 || x > maxX) maxX = x;
    if (k == 0 || y < minY) minY = y;
    if (k == 0 || y > maxY) maxY = y;
  }
  // Not clamped to the view, so left and top may be negative: x from -3.5 to 20.2 gives -4 - 2 =
  // -6 and 21 + 2 = 23.
  return {std::int32_t(std::floor(minX)) - 2, std::int32_t(std::floor(minY)) - 2, std::int32_t(std::ceil(maxX)) + 2,
          std::int32_t(std::ceil(maxY)) + 2};
}

cRect Moved(const cRect& r, cPoint by) { return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

cRect Clipped(const cRect& r, const cRect& to) {
  cRect out;
  RectIntersect(r, out, to);
  return out;
}

bool HasArea(const cRect& r) { return r.right > r.left && r.bottom > r.top; }

}  // namespace

cPoint cDragViewPreview::RoundedOffset(const cMatrix3& sampled, const cMatrix3& now) {
  // Adding a half before floor rounds halves upward for either sign: 28.25 gives 28, 2.5 gives 3,
  // -2.5 gives -2 and -2.6 gives -3.
  const double dx = double(now.m[6]) - double(sampled.m[6]), dy = double(now.m[7]) - double(sampled.m[7]);
  return {std::int32_t(std::floor(dx + 0.5)), std::int32_t(std::floor(dy + 0.5))};
}

// What a worker samples ahead: shares of the pictures, where they are laid, and
// what it made of them.
struct cDragViewPreview::cAhead {
  struct cItem {
    const Morlaven::cMvObject* object = nullptr;
    Painter::cPicture source;
    cMatrix3 placed;
    cRect area;
    Painter::cPicture samples;
  };
  const Morlaven::cMvScene* scene = nullptr;
  std::vector<cItem> items;
  bool background = false;
  Painter::cPicture backgroundSource;
  cMatrix3 backgroundPlaced;
  cRect whole;
  Painter::cPicture backgroundDrawn;
  // Set by Forget to stop early, or by the worker when an exception ended its run; either way the
  // results are discarded.
  std::atomic<bool> cancelled{false};
  // Stored with release as the worker's last act and read with acquire, so a reader that sees true
  // also sees the finished pictures.
  std::atomic<bool> done{false};
  std::thread worker;
};

cDragViewPreview::cDragViewPreview() = default;

// A std::thread still joinable when destroyed ends the program, so the worker has to be joined
// first.
cDragViewPreview::~cDragViewPreview() { Forget(); }

void cDragViewPreview::Begin(Morlaven::cMvScene& scene, const std::vector<Morlaven::cMvObject*>& moving) {
  End();
  if (m_keptScene != &scene) Forget();
  m_keptScene = &scene;
  std::vector<Morlaven::cMvObject*> stack(moving.begin(), moving.end());
  while (!stack.empty()) {
    Morlaven::cMvObject* object = stack.back();
    stack.pop_back();
    if (!object || !m_moving.insert(object).second) continue;
    m_pressMatrices[object] = object->matrix;
    for (auto& child : object->children) stack.push_back(child.get());
  }
  m_scene = &scene;
}

// The kept samples and a running worker are left alone, so the next drag can use them. With
// m_scene null, Prepare and Draw return false at once.
void cDragViewPreview::End() {
  m_scene = nullptr;
  m_moving.clear();
  m_pressMatrices.clear();
  m_built = false;
  m_layers.clear();
  m_under.clear();
  m_below.Free();
  m_composed.Free();
  m_bytes = 0;
}

void cDragViewPreview::Forget() {
  End();
  if (m_ahead) {
    // Cancel comes before join to shorten the wait. A picture being sampled still finishes,
    // because the flag is read only before each piece of work.
    m_ahead->cancelled = true;
    m_ahead->worker.join();
    m_ahead.reset();
  }
  m_kept.clear();
  m_keptBelowKeys.clear();
  m_keptBelowSources.clear();
  m_keptBelow.Free();
  m_keptBackground = {};
  m_keptScene = nullptr;
}

// Buffers are compared by address, which holds only because m_keptBelowSources keeps a share of
// each source: a freed buffer's address could come back with other pixels.
bool cDragViewPreview::cBelowKey::operator==(const cBelowKey& o) const {
  return object == o.object && buffer == o.buffer && std::memcmp(placed.m, o.placed.m, sizeof placed.m) == 0 &&
         mode == o.mode && opacity == o.opacity;
}

bool cDragViewPreview::ViewFor(const Morlaven::cMvScene& scene, const cCoordMapping& mapping, const cRect& viewRect,
                               cRect& area, cMatrix3& view) {
  const std::int32_t w = scene.width, h = scene.height;
  if (w <= 0 || h <= 0 || scene.composite.IsEmpty() || !scene.styledComposite.IsEmpty() ||
      scene.sceneStyle.HasItems() || (scene.quickMask && !scene.quickMask->picture.IsEmpty()))
    return false;
  // Where the view lays the composite: reduced on both axes, or this does not pay.
  const cRect onScreen = mapping.CanvasToClient({0, 0, w, h});
  if (!(onScreen.Width64() < w && onScreen.Height64() < h) || onScreen.Width64() <= 0 || onScreen.Height64() <= 0)
    return false;
  area = Clipped(onScreen, viewRect);
  if (!HasArea(area)) return false;
  // Scale first, then shift into the area's own coordinates. A scene 4000 wide shown 1000 wide
  // from x = -200, in a view starting at 0, gets scale 0.25 and shift -200, so canvas x 800 lands
  // on 0.
  cMatrix3::Multiply(view, cMatrix3::Scaling(float(onScreen.Width()) / float(w), float(onScreen.Height()) / float(h)),
                     cMatrix3::Translation(float(onScreen.left - area.left), float(onScreen.top - area.top)));
  return true;
}

const cDragViewPreview::cKept* cDragViewPreview::KeptFor(const Morlaven::cMvObject* object,
                                                         const Painter::cPicture& source, const cMatrix3& placed,
                                                         const cRect& needed) const {
  // A null buffer is refused, since two null buffers would compare equal for unrelated pictures.
  const auto kept = m_kept.find(object);
  if (kept == m_kept.end() || !source.Buffer() || kept->second.source.Buffer() != source.Buffer() ||
      kept->second.source.width != source.width || kept->second.source.height != source.height ||
      !SameLinearPart(kept->second.placed, placed))
    return nullptr;
  if (!HasArea(needed)) return &kept->second;
  // The kept box is shifted as its samples would be laid. Kept from x 10 to 110 and moved by 25.4
  // since, it covers 35 to 135, so a need of 40 to 90 is met and one of 30 to 90 is not.
  const cRect at = Moved(kept->second.area, RoundedOffset(kept->second.placed, placed));
  cRect covered;
  RectIntersect(at, covered, needed);
  return covered == needed ? &kept->second : nullptr;
}

// The shift has to match too, unlike in KeptFor, because the drawn background is already cut to
// the view and cannot be laid at an offset.
bool cDragViewPreview::KeptBackgroundFor(const Painter::cPicture& source, const cMatrix3& placed,
                                         const cRect& whole) const {
  const cKeptBackground& k = m_keptBackground;
  return source.Buffer() && k.source.Buffer() == source.Buffer() && k.source.width == source.width &&
         k.source.height == source.height && std::memcmp(k.placed.m, placed.m, sizeof placed.m) == 0 &&
         k.drawn.width == whole.right && k.drawn.height == whole.bottom;
}

bool cDragViewPreview::SamplingAhead() const {
  return m_ahead && !m_ahead->done.load(std::memory_order_acquire);
}

// Without wait this returns at once while the worker runs; with it, the join below blocks until
// the worker ends.
void cDragViewPreview::CollectAhead(bool wait) {
  if (!m_ahead || (!wait && !m_ahead->done.load(std::memory_order_acquire))) return;
  std::unique_ptr<cAhead> ahead = std::move(m_ahead);
  ahead->worker.join();
  if (ahead->cancelled || ahead->scene != m_keptScene) return;
  for (cAhead::cItem& item : ahead->items) {
    // Empty samples mark an item that failed; what was kept for that object before stays.
    if (item.samples.IsEmpty()) continue;
    cKept& k = m_kept[item.object];
    k.source = std::move(item.source);
    k.placed = item.placed;
    k.area = item.area;
    k.samples = std::move(item.samples);
  }
  if (ahead->background && !ahead->backgroundDrawn.IsEmpty()) {
    m_keptBackground.source = std::move(ahead->backgroundSource);
    m_keptBackground.placed = ahead->backgroundPlaced;
    m_keptBackground.drawn = std::move(ahead->backgroundDrawn);
  }
}

void cDragViewPreview::SampleAhead(Morlaven::cMvScene& scene, const cCoordMapping& mapping, const cRect& viewRect) {
  // Not during a drag, and one run at a time: a finished run is collected first, and while one
  // still works the call does nothing.
  if (m_scene) return;
  CollectAhead(false);
  if (m_ahead) return;
  if (m_keptScene != &scene) Forget();
  m_keptScene = &scene;
  cRect area;
  cMatrix3 view;
  if (!ViewFor(scene, mapping, viewRect, area, view)) return;
  const cRect whole{0, 0, area.Width(), area.Height()};
  auto ahead = std::make_unique<cAhead>();
  ahead->scene = &scene;
  ahead->whole = whole;
  std::int64_t bytes = 0;
  // The document is read here, on the calling thread. The worker gets copies of the matrices and
  // shares of the pictures, so it does not touch the layers.
  for (Morlaven::cMvObjectWalker walker(scene.root); !walker.IsDone(); walker.Next()) {
    auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(walker.Current());
    if (!graphic) continue;
    if (auto* background = dynamic_cast<Morlaven::cMvBackground*>(graphic)) {
      cMatrix3 placed;
      cMatrix3::Multiply(placed, background->matrix, view);
      if (background->picture.IsEmpty() || !background->picture.Buffer() ||
          KeptBackgroundFor(background->picture, placed, whole))
        continue;
      ahead->background = true;
      ahead->backgroundSource.Assign(background->picture);
      ahead->backgroundPlaced = placed;
      bytes += whole.Width64() * whole.Height64() * 4;
      continue;
    }
    const Painter::cPicture* source = nullptr;
    cMatrix3 placed;
    if (!SamplesBlendAlike(graphic->blendMode) || !graphic->PrepareDrawSource(view, source, placed) ||
        IdentityRows(placed) || !source->Buffer())
      continue;
    // Whole: it may be the one that moves.
    const cRect box = CornerBox(placed, source->width, source->height);
    if (!HasArea(box) || KeptFor(graphic, *source, placed, box)) continue;
    cAhead::cItem& item = ahead->items.emplace_back();
    item.object = graphic;
    item.source.Assign(*source);
    item.placed = placed;
    item.area = box;
    bytes += box.Width64() * box.Height64() * 4;
  }
  // The limit applies to the whole run: over it nothing is sampled ahead, and Build samples what
  // the drag needs.
  if ((ahead->items.empty() && !ahead->background) || bytes > kByteLimit) return;
  // Moving the unique_ptr into m_ahead does not move the object, so the worker's plain pointer
  // stays good until the join.
  cAhead* run = ahead.get();
  try {
    ahead->worker = std::thread([run] {
      // An exception leaving a thread's function would end the program. Caught here, it cancels
      // the run, and done is still set so the run can be collected and dropped.
      try {
        if (run->background && !run->cancelled && run->backgroundDrawn.Create32(run->whole.right, run->whole.bottom)) {
          run->backgroundDrawn.Fill(0);
          Painter::cCanvas canvas(run->backgroundDrawn);
          const Painter::cPicture& p = run->backgroundSource;
          canvas.CopyTransformed(run->backgroundPlaced, p, {0, 0, p.width, p.height}, 1);
        }
        Parallel::For(0, std::int64_t(run->items.size()), [run](std::int64_t i) {
          if (run->cancelled) return;
          cAhead::cItem& item = run->items[std::size_t(i)];
          const Painter::cPicture& source = item.source;
          if (!Painter::SampleTransformed(item.samples, item.area, item.placed, source,
                                          {0, 0, source.width, source.height}))
            item.samples.Free();
        });
      } catch (...) {
        run->cancelled = true;
      }
      run->done.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    return;
  }
  m_ahead = std::move(ahead);
}

// First lists a key per layer and compares the list with that of the kept picture; a match gives
// m_below at once. Otherwise it fills m_under, and toSample with those of its layers that still
// need samples.
bool cDragViewPreview::BuildBelow(const std::vector<Morlaven::cMvObject*>& below, const cRect& whole,
                                  std::vector<cLayer*>& toSample) {
  // What each layer is drawn from: a background its picture through the view, a
  // graphic its source, mode and opacity; anything else is drawn every time.
  std::vector<cBelowKey> keys;
  std::vector<Painter::cPicture> sources;
  bool keyed = true;
  for (Morlaven::cMvObject* object : below) {
    cBelowKey key;
    key.object = object;
    const Painter::cPicture* source = nullptr;
    if (auto* background = dynamic_cast<Morlaven::cMvBackground*>(object)) {
      source = &background->picture;
      cMatrix3::Multiply(key.placed, background->matrix, m_view);
    } else if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(object)) {
      if (!graphic->PrepareDrawSource(m_view, source, key.placed)) source = nullptr;
      key.mode = graphic->blendMode;
      key.opacity = graphic->opacity;
      if (!source) {  // draws nothing
        // Still listed, with a null buffer: if the layer starts to draw later, the keys differ and
        // the kept picture is not reused.
        keys.push_back(key);
        continue;
      }
    } else {
      keyed = false;
      break;
    }
    key.buffer = source->Buffer();
    if (!key.buffer) {
      keyed = false;
      break;
    }
    keys.push_back(key);
    sources.emplace_back().Assign(*source);
  }
  if (keyed && !m_keptBelow.IsEmpty() && m_keptBelow.width == whole.right && m_keptBelow.height == whole.bottom &&
      keys == m_keptBelowKeys) {
    m_below.Assign(m_keptBelow);
    return true;
  }
  m_keptBelow.Free();
  m_keptBelowKeys.clear();
  m_keptBelowSources.clear();
  if (keyed) {
    // The keys are stored before their picture exists. Until Build assigns m_keptBelow it is
    // empty, and the test above refuses an empty one, so a Build that fails midway leaves no false
    // match.
    m_keptBelowKeys = std::move(keys);
    m_keptBelowSources = std::move(sources);
  }
  // The layers laid from samples where their mode lays samples as the walk
  // would, the background from its picture through the view; the rest drawn.
  m_under.clear();
  for (Morlaven::cMvObject* object : below) {
    cLayer& layer = m_under.emplace_back();
    layer.object = object;
    layer.drawn = true;
    auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(object);
    if (!graphic || dynamic_cast<Morlaven::cMvBackground*>(graphic) || !SamplesBlendAlike(graphic->blendMode))
      continue;
    const Painter::cPicture* source = nullptr;
    if (!graphic->PrepareDrawSource(m_view, source, layer.placed) || IdentityRows(layer.placed)) continue;
    layer.drawn = false;
    layer.mode = graphic->blendMode;
    layer.opacity = graphic->opacity;
    layer.source = source;
    const cRect needed = Clipped(CornerBox(layer.placed, source->width, source->height), whole);
    if (const cKept* kept = KeptFor(graphic, *source, layer.placed, needed)) {
      // The offset is taken before placed is overwritten with the kept matrix; the other way round
      // it would come out as 0.
      layer.offset = RoundedOffset(kept->placed, layer.placed);
      layer.placed = kept->placed;
      layer.area = kept->area;
      layer.samples.Assign(kept->samples);
    } else {
      layer.area = needed;
    }
  }
  // Pointers are taken in a second pass because emplace_back above may move m_under's storage.
  for (cLayer& layer : m_under)
    if (!layer.drawn && layer.samples.IsEmpty() && HasArea(layer.area)) toSample.push_back(&layer);
  return true;
}

bool cDragViewPreview::Build(const cCoordMapping& mapping, const cRect& viewRect) {
  Morlaven::cMvScene& scene = *m_scene;
  m_built = false;
  m_layers.clear();
  m_under.clear();
  m_bytes = 0;
  m_sampledLayers = 0;
  // Waits for a running worker, so that samples it has already begun are used instead of made
  // twice.
  CollectAhead(true);
  if (!ViewFor(scene, mapping, viewRect, m_area, m_view)) return false;
  const cRect whole{0, 0, m_area.Width(), m_area.Height()};

  // The visible layers bottom up, and the lowest that moves.
  std::vector<Morlaven::cMvObject*> order;
  // SIZE_MAX stands for no moving layer found yet. A moving background does not count, and if
  // nothing else moves the build fails.
  std::size_t lowest = SIZE_MAX;
  for (Morlaven::cMvObjectWalker walker(scene.root); !walker.IsDone(); walker.Next()) {
    Morlaven::cMvObject* object = walker.Current();
    if (dynamic_cast<Morlaven::cMvGroup*>(object)) continue;
    const bool background = dynamic_cast<Morlaven::cMvBackground*>(object) != nullptr;
    if (lowest == SIZE_MAX && m_moving.count(object) && !background) lowest = order.size();
    order.push_back(object);
  }
  if (lowest == SIZE_MAX) return false;
  // Layers from the lowest moving one up are blended again as the drag goes on, so one that cannot
  // be laid from samples refuses the preview; under it such a layer can go through its own Draw.
  for (std::size_t i = lowest; i < order.size(); ++i) {
    auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(order[i]);
    if (!graphic || dynamic_cast<Morlaven::cMvBackground*>(graphic) || !SamplesBlendAlike(graphic->blendMode))
      return false;
    cLayer layer;
    layer.object = graphic;
    layer.moving = m_moving.count(graphic) != 0;
    layer.mode = graphic->blendMode;
    layer.opacity = graphic->opacity;
    const Painter::cPicture* source = nullptr;
    // A moving layer is sampled where it stood at the press.
    const auto press = m_pressMatrices.find(graphic);
    const cMatrix3 now = graphic->matrix;
    // The press matrix is put in only for the PrepareDrawSource call and taken out again right
    // after, so the document keeps its current place.
    if (layer.moving && press != m_pressMatrices.end()) graphic->matrix = press->second;
    const bool draws = graphic->PrepareDrawSource(m_view, source, layer.placed);
    graphic->matrix = now;
    if (!draws) {
      layer.source = nullptr;  // draws nothing now; a moving one must stay so
      m_layers.push_back(std::move(layer));
      continue;
    }
    if (IdentityRows(layer.placed)) return false;
    cMatrix3 current = layer.placed;
    if (layer.moving) {
      // Laid where it is now.
      const Painter::cPicture* laid = nullptr;
      // The layer may have been scaled or turned since the press, or have another source; samples
      // from the press would then not fit, so the build fails.
      if (!graphic->PrepareDrawSource(m_view, laid, current) || laid != source ||
          !SameLinearPart(current, layer.placed))
        return false;
    }
    layer.source = source;
    // A moving layer whole (it may come into view), one that stays where the view shows it.
    cRect needed = CornerBox(layer.placed, source->width, source->height);
    if (!layer.moving) needed = Clipped(needed, whole);
    // Kept samples of the same pixels at the same scale and turn that cover it serve.
    if (const cKept* kept = KeptFor(graphic, *source, layer.placed, needed)) {
      layer.placed = kept->placed;
      layer.area = kept->area;
      layer.samples.Assign(kept->samples);
    } else {
      layer.area = needed;
    }
    // placed may now be the kept matrix, so the offset is measured from whichever matrix the
    // samples belong to: a shift of 12.25 then and 40.5 now gives floor(28.75) = 28.
    layer.offset = RoundedOffset(layer.placed, current);
    m_layers.push_back(std::move(layer));
  }
  std::vector<cLayer*> toSample;
  if (!BuildBelow({order.begin(), order.begin() + std::ptrdiff_t(lowest)}, whole, toSample)) return false;
  for (cLayer& layer : m_layers)
    if (layer.source && layer.samples.IsEmpty() && HasArea(layer.area)) toSample.push_back(&layer);
  // Kept samples count as well as new ones, and the sum is checked before the sampling starts, so
  // no layer is sampled for a build over the limit.
  for (const std::vector<cLayer>* list : {&m_under, &m_layers})
    for (const cLayer& layer : *list)
      if (!layer.drawn && HasArea(layer.area)) {
        m_bytes += layer.area.Width64() * layer.area.Height64() * 4;
        if (m_bytes > kByteLimit) return false;
      }
  // The background through the view, unless kept (with nothing under the moving
  // layers kept as a whole, it is what that picture starts from).
  const bool belowKept = !m_below.IsEmpty();
  auto* background = lowest > 0 ? dynamic_cast<Morlaven::cMvBackground*>(order[0]) : nullptr;
  cMatrix3 backgroundPlaced;
  if (background) cMatrix3::Multiply(backgroundPlaced, background->matrix, m_view);
  const bool drawBackground = !belowKept && background && !background->picture.IsEmpty() &&
                              !KeptBackgroundFor(background->picture, backgroundPlaced, whole);
  // Each layer's samples on their own: the layers take threads of their own.
  std::atomic<bool> sampled{true};
  // Index -1 is the background and the rest are toSample, so the background is drawn alongside the
  // layers. Each task writes its own picture, and only -1 touches m_keptBackground.
  Parallel::For(-1, std::int64_t(toSample.size()), [&](std::int64_t i) {
    if (i < 0) {
      if (!drawBackground) return;
      cKeptBackground& k = m_keptBackground;
      // Emptied first, so a failed Create32 leaves nothing that KeptBackgroundFor could match.
      k = {};
      if (!k.drawn.Create32(whole.right, whole.bottom)) {
        sampled = false;
        return;
      }
      k.drawn.Fill(0);
      Painter::cCanvas canvas(k.drawn);
      canvas.CopyTransformed(backgroundPlaced, background->picture,
                             {0, 0, background->picture.width, background->picture.height}, 1);
      k.source.Assign(background->picture);
      k.placed = backgroundPlaced;
      return;
    }
    cLayer& layer = *toSample[std::size_t(i)];
    const auto* source = static_cast<const Painter::cPicture*>(layer.source);
    if (!Painter::SampleTransformed(layer.samples, layer.area, layer.placed, *source,
                                    {0, 0, source->width, source->height}))
      sampled = false;
  });
  if (!sampled) return false;
  m_sampledLayers = std::int32_t(toSample.size()) + (drawBackground ? 1 : 0);
  // What is kept for the next drag: the samples of every layer sampled or kept.
  std::unordered_map<const Morlaven::cMvObject*, cKept> keep;
  for (const std::vector<cLayer>* list : {&m_under, &m_layers})
    for (const cLayer& layer : *list) {
      const auto* source = static_cast<const Painter::cPicture*>(layer.source);
      if (layer.drawn || !source || !source->Buffer() || layer.samples.IsEmpty()) continue;
      cKept& k = keep[layer.object];
      k.source.Assign(*source);
      k.placed = layer.placed;
      k.area = layer.area;
      k.samples.Assign(layer.samples);
    }
  // Kept samples of the other layers in the scene stay too (a worker's, ahead).
  const std::unordered_set<const Morlaven::cMvObject*> present(order.begin(), order.end());
  // Objects the walk did not list drop out here, and with them the shares of their pictures and
  // samples.
  for (auto& [object, kept] : m_kept)
    if (!keep.count(object) && present.count(object)) keep.emplace(object, std::move(kept));
  m_kept = std::move(keep);

  // The layers under the lowest moving one: the background's picture, then each
  // layer from its samples or drawn as the render draws it.
  if (!belowKept) {
    if (!m_below.Create32(whole.right, whole.bottom)) return false;
    if (background && !m_keptBackground.drawn.IsEmpty() && !background->picture.IsEmpty()) {
      // Copied row by row and not shared, since layers are blended onto m_below while the kept
      // background has to stay as it is.
      const Painter::cPicture& from = m_keptBackground.drawn;
      const std::size_t bytes = std::size_t(whole.right) * 4;
      Parallel::ForRanges(0, whole.bottom, 64, [&](std::int64_t a, std::int64_t b) {
        for (std::int64_t y = a; y < b; ++y)
          std::memcpy(m_below.PixelAt(0, std::int32_t(y)), from.PixelAt(0, std::int32_t(y)), bytes);
      });
    } else {
      m_below.Fill(0);
    }
    Painter::cCanvas canvas(m_below);
    for (cLayer& layer : m_under) {
      if (layer.object == background) continue;
      if (layer.drawn) {
        layer.object->Draw(canvas, m_view);
      } else if (!layer.samples.IsEmpty()) {
        const cRect at = Moved(layer.area, layer.offset);
        canvas.Blend({at.left, at.top}, layer.samples, {0, 0, layer.samples.width, layer.samples.height},
                     layer.mode, layer.opacity);
      }
    }
    // With lowest at 0 the empty key list is itself complete: nothing lies under the moving layer.
    // Otherwise an empty list means some layer had no key.
    if (!m_keptBelowKeys.empty() || lowest == 0) m_keptBelow.Assign(m_below);
    m_under.clear();
  }
  if (!m_composed.Create32(whole.right, whole.bottom)) return false;
  m_bytes += 2 * whole.Width64() * whole.Height64() * 4;
  m_mapping = mapping;
  m_viewRect = viewRect;
  m_built = true;
  Compose({whole});
  return true;
}

// Expects rectangles inside the composed picture, as no clipping to it is done here.
void cDragViewPreview::Compose(const std::vector<cRect>& rects) {
  // Bands of rows, each cut into the merged runs of the rectangles crossing it:
  // every pixel is composed once, from the layers, whatever thread takes it.
  constexpr std::int32_t kBand = 16;
  std::vector<cRect> tasks;
  std::int32_t top = INT32_MAX, bottom = INT32_MIN;
  for (const cRect& r : rects) top = std::min(top, r.top), bottom = std::max(bottom, r.bottom);
  for (std::int32_t y0 = top; y0 < bottom; y0 += kBand) {
    const std::int32_t y1 = std::min(bottom, y0 + kBand);
    std::vector<cRect> runs;
    for (const cRect& r : rects)
      if (r.top < y1 && r.bottom > y0 && HasArea(r))
        runs.push_back({r.left, std::max(r.top, y0), r.right, std::min(r.bottom, y1)});
    // Sorted by left edge, a run either meets the last merged one or starts beyond all before it,
    // so the merged pieces cannot overlap.
    std::sort(runs.begin(), runs.end(), [](const cRect& a, const cRect& b) { return a.left < b.left; });
    std::vector<cRect> merged;
    for (const cRect& r : runs) {
      if (!merged.empty() && r.left <= merged.back().right) {
        // The union may take in pixels no rectangle asked for: x 10 to 50 in rows 0 to 5 and x 40
        // to 90 in rows 8 to 16 become x 10 to 90 in rows 0 to 16. The extra pixels are only
        // composed afresh to the same result.
        cRect& m = merged.back();
        m.right = std::max(m.right, r.right);
        m.top = std::min(m.top, r.top);
        m.bottom = std::max(m.bottom, r.bottom);
      } else {
        merged.push_back(r);
      }
    }
    tasks.insert(tasks.end(), merged.begin(), merged.end());
  }
  if (tasks.empty()) return;
  // Made writable once before the threads start, so that none of them has to detach the buffer
  // while others write to it.
  m_composed.MakeWritable();
  const Painter::cPicture& below = m_below;  // read only: it may be the kept picture's buffer
  Parallel::For(0, std::int64_t(tasks.size()), [&](std::int64_t t) {
    const cRect& r = tasks[std::size_t(t)];
    const std::size_t bytes = std::size_t(r.right - r.left) * 4;
    // Starting again from m_below clears the old blend; without it a translucent layer would build
    // up and its former place would remain.
    for (std::int32_t y = r.top; y < r.bottom; ++y)
      std::memcpy(m_composed.PixelAt(r.left, y), below.PixelAt(r.left, y), bytes);
    Painter::cCanvas canvas(m_composed);
    canvas.clip = r;
    for (const cLayer& layer : m_layers) {
      if (layer.samples.IsEmpty()) continue;
      const cRect at = Moved(layer.area, layer.offset);
      if (!HasArea(Clipped(at, r))) continue;
      canvas.Blend({at.left, at.top}, layer.samples, {0, 0, layer.samples.width, layer.samples.height}, layer.mode,
                   layer.opacity);
    }
  });
}

bool cDragViewPreview::Prepare(const cCoordMapping& mapping, const cRect& viewRect) {
  if (!m_scene) return false;
  if (BuiltFor(mapping, viewRect)) return true;
  if (Build(mapping, viewRect)) return true;
  // A failed build ends the preview for this drag: with m_scene null, later calls return false
  // without trying again.
  End();
  return false;
}

bool cDragViewPreview::Draw(Painter::cPicture& buffer, const cRect& clip, const cCoordMapping& mapping,
                            const cRect& viewRect) {
  if (!m_scene) return false;
  if (!BuiltFor(mapping, viewRect)) {
    if (!Prepare(mapping, viewRect)) return false;
  } else {
    // Where each moving layer is now; a change of anything but its place ends the preview.
    const cRect whole{0, 0, m_composed.width, m_composed.height};
    std::vector<cRect> dirty;
    for (cLayer& layer : m_layers) {
      if (!layer.moving) continue;
      auto* graphic = static_cast<Morlaven::cMvGraphic*>(layer.object);
      const Painter::cPicture* source = nullptr;
      cMatrix3 placed;
      const bool draws = graphic->PrepareDrawSource(m_view, source, placed);
      // A moving layer has to keep its source, its scale and turn, and whether it draws at all;
      // only then do its samples fit at a new offset.
      if (draws != (layer.source != nullptr) || (draws && (source != layer.source || !SameLinearPart(placed, layer.placed)))) {
        End();
        return false;
      }
      if (!draws) continue;
      const cPoint offset = RoundedOffset(layer.placed, placed);
      // Movement under a pixel on screen can round to the same offset, and then nothing is
      // composed for this layer.
      if (offset == layer.offset) continue;
      // Both places are dirty: the old one has to show what lies beneath again, the new one the
      // layer.
      const cRect was = Clipped(Moved(layer.area, layer.offset), whole), now = Clipped(Moved(layer.area, offset), whole);
      if (HasArea(was)) dirty.push_back(was);
      if (HasArea(now)) dirty.push_back(now);
      layer.offset = offset;
    }
    if (!dirty.empty()) Compose(dirty);
  }
  // clip and m_area are in client coordinates, while m_composed starts at 0. With m_area at (40,
  // 30), a shown corner at (100, 50) is read from (60, 20).
  const cRect shown = Clipped(clip, m_area);
  if (HasArea(shown))
    buffer.CopyRect({shown.left, shown.top}, m_composed,
                    Moved(shown, {-m_area.left, -m_area.top}));
  return true;
}
