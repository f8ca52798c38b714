/*
 * Finds the pull towards guides, grid lines and object edges for one coordinate at a time. Point
 * and DragBounds each build a cReference, feed it the coordinates of a point or of the dragged
 * boxes, and add the offset left on each axis. The offers of all those calls meet in the same x
 * and y, so one reference serves one question, and on a tie the earlier offer stays.
 */
#pragma once
// Snapping as the rules read, the slow way: every coordinate walks the whole
// object tree again (up to six walks per dragged object). The snapper gathers the
// candidates once; its results must be these.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "document/group.h"
#include "document/scene.h"
#include "editor/view/snapper.h"

namespace SnapReference {

// An offset of 0 with snapped set is a real result, an exact hit, and no later offer can then be
// strictly nearer.
struct cAxis {
  bool snapped = false;
  std::int64_t offset = 0;
};

class cReference {
 public:
  cReference(Morlaven::cMvScene& scene, const cSnapSwitches& switches, const tSnapObjectList* skip)
      : m_scene(scene), m_switches(switches), m_skip(skip) {}

  // A y coordinate (vertical) is tried against the horizontal guides. With excludeExact, a source
  // whose nearest candidate is exact offers nothing at all, not its second nearest.
  void Snap(bool vertical, std::int64_t c, bool excludeExact) {
    cAxis& axis = vertical ? y : x;
    if (m_switches.guideSnap) {
      const auto& guides = vertical ? m_scene.guides.horizontalGuides : m_scene.guides.verticalGuides;
      const std::int64_t t = vertical ? m_scene.guides.snapDistance.y : m_scene.guides.snapDistance.x;
      bool found = false;
      std::int64_t best = 0;
      for (const auto& g : guides) {
        if (g.hidden) continue;
        const std::int64_t d = g.position - c;
        if (std::llabs(d) <= t && (!found || std::llabs(d) < std::llabs(best))) found = true, best = d;
      }
      if (found && !(excludeExact && best == 0)) Offer(axis, best);
    }
    if (m_switches.gridSnap) {
      const std::int64_t s = vertical ? m_scene.grid.spacing.y : m_scene.grid.spacing.x;
      const std::int64_t t = std::min<std::int64_t>(vertical ? m_scene.grid.snapDistance.y : m_scene.grid.snapDistance.x,
                                                    s / 2);
      if (s >= 1) {
        // The grid line at or below c + s / 2.
        const std::int64_t a = c + s / 2;
        // C++ remainders take the sign of the dividend, so the remainder is first brought into
        // 0..s-1. For c = -15 and s = 20, a is -5, the remainder 15 and n -20; the plain remainder
        // -5 would give 0.
        const std::int64_t n = a - (((a % s) + s) % s);
        if (std::llabs(n - c) <= t && !(excludeExact && n == c)) Offer(axis, n - c);
      }
    }
    if (m_switches.guideSnap && m_switches.guideShow) {
      const std::int64_t t = vertical ? m_scene.guides.snapDistance.y : m_scene.guides.snapDistance.x;
      bool found = false;
      std::int64_t best = 0;
      auto tryRect = [&](const cRect& r) {
        const std::int64_t lo = vertical ? r.top : r.left, hi = vertical ? r.bottom : r.right;
        for (std::int64_t p : {lo, (lo + hi) / 2, hi}) {
          const std::int64_t d = p - c;
          if (std::llabs(d) <= t && (!found || std::llabs(d) < std::llabs(best))) found = true, best = d;
        }
      };
      // The canvas goes first, so it wins ties against objects, and the skip list does not apply
      // to it.
      tryRect(cRect(0, 0, m_scene.width, m_scene.height));
      for (Morlaven::cMvObjectWalker walk(m_scene.root); !walk.IsDone(); walk.Next())
        if (!Skipped(walk.Current())) tryRect(walk.Current()->GetBounds(false));
      if (found && !(excludeExact && best == 0)) Offer(axis, best);
    }
  }

  cAxis x, y;

 private:
  static void Offer(cAxis& axis, std::int64_t d) {
    if (!axis.snapped || std::llabs(d) < std::llabs(axis.offset)) axis.snapped = true, axis.offset = d;
  }
  // Climbing the parents makes a skipped group cover its members at any depth.
  bool Skipped(const Morlaven::cMvObject* o) const {
    if (!m_skip) return false;
    for (; o; o = o->parent)
      if (std::find(m_skip->begin(), m_skip->end(), o) != m_skip->end()) return true;
    return false;
  }
  Morlaven::cMvScene& m_scene;
  cSnapSwitches m_switches;
  const tSnapObjectList* m_skip;
};

inline cPoint Point(Morlaven::cMvScene& scene, const cSnapSwitches& switches, cPoint p, const tSnapObjectList* skip) {
  if (!switches.guideSnap && !switches.gridSnap) return p;
  cReference r(scene, switches, skip);
  r.Snap(false, p.x, false);
  r.Snap(true, p.y, false);
  return {std::int32_t(p.x + (r.x.snapped ? r.x.offset : 0)), std::int32_t(p.y + (r.y.snapped ? r.y.offset : 0))};
}

// Kinds 1 and 2 test each object's bounds shifted by a and never call box, which may then be
// empty. Kinds 3 to 10 take box() as already dragged, so a is not added to its edges.
inline cPoint DragBounds(Morlaven::cMvScene& scene, const cSnapSwitches& switches, const tSnapObjectList& objects,
                         const std::function<cRect()>& box, cPoint a, std::int32_t kind) {
  if (kind < 1 || kind > 10) return a;
  cReference r(scene, switches, &objects);
  if (kind <= 2) {
    for (Morlaven::cMvObject* o : objects) {
      const cRect b = o->GetBounds(false);
      r.Snap(false, (std::int64_t(b.left) + b.right + 2 * a.x) / 2, false);
      r.Snap(true, (std::int64_t(b.top) + b.bottom + 2 * a.y) / 2, false);
      r.Snap(false, std::int64_t(b.left) + a.x, false);
      r.Snap(false, std::int64_t(b.right) + a.x, false);
      r.Snap(true, std::int64_t(b.top) + a.y, false);
      r.Snap(true, std::int64_t(b.bottom) + a.y, false);
    }
  } else {
    const cRect b = box();
    r.Snap(false, b.left, true);
    r.Snap(false, b.right, true);
    // The centre is only a fallback: a box 10..30 tries 20 if neither 10 nor 30 made an offer.
    if (!r.x.snapped) r.Snap(false, (std::int64_t(b.left) + b.right) / 2, true);
    r.Snap(true, b.top, true);
    r.Snap(true, b.bottom, true);
    if (!r.y.snapped) r.Snap(true, (std::int64_t(b.top) + b.bottom) / 2, true);
  }
  return {std::int32_t(a.x + (r.x.snapped ? r.x.offset : 0)), std::int32_t(a.y + (r.y.snapped ? r.y.offset : 0))};
}

}  // namespace SnapReference
