#pragma once
// Pulling canvas points onto guides, the grid and the edges and centres of the
// canvas and of other objects, and the short alignment lines shown while objects
// are dragged. Platform-free: the scene view reads its switches and hands them in.
//
// Each source offers a signed offset (target - coordinate) for an axis; the first
// offer is taken and a later one replaces it only when strictly nearer. Within a
// source the first of equally near candidates wins. With excludeExact a source
// whose best candidate is an exact hit offers nothing, so an edge that already
// sits on a target does not hold a dragged handle there.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editor/view/scene_render.h"
#include "foundation/rect.h"

namespace Morlaven {
class cMvObject;
class cMvScene;
struct cMvGrid;
struct cMvGuides;
}  // namespace Morlaven

// The switches snapping reads (the program's GridSnap, GuideSnap, GuideShow).
struct cSnapSwitches {
  bool gridSnap = false;
  bool guideSnap = false;
  bool guideShow = false;
};

using tSnapObjectList = std::vector<Morlaven::cMvObject*>;

// The canvas and the transformed bounds of every visible object of the scene
// met by a depth-first walk, in walk order, with the listed objects and
// everything inside them left out. Gathered once and asked many times.
class cSnapTargets {
 public:
  cSnapTargets(Morlaven::cMvScene& scene, const tSnapObjectList* skip);
  // The canvas (0, 0, width, height) first, then the objects' rectangles.
  const std::vector<cRect>& Rects() const { return m_rects; }
  // The best candidate of one axis within the distance: the nearest of left,
  // centre and right (top, centre, bottom) of every rectangle, the first of
  // equally near ones in rectangle order. False when none lies within it.
  bool Nearest(bool vertical, std::int32_t coordinate, std::int32_t distance, std::int32_t& offset) const;
  // The coordinates an axis will be asked about with that distance: only candidates
  // near one of them are indexed. Asking about another coordinate indexes them all.
  void Expect(bool vertical, std::vector<std::int64_t> coordinates, std::int32_t distance);

 private:
  struct cEdge {
    std::int64_t position;
    std::uint32_t order;  // rectangle index x 3 + left/centre/right
  };
  void Index(bool vertical);
  std::vector<cRect> m_rects;
  // The expected coordinates (sorted) and distance of each axis; none: all indexed.
  std::vector<std::int64_t> m_expected[2];
  std::int64_t m_expectedDistance[2] = {0, 0};
  bool m_restricted[2] = {false, false};
  // Sorted by position; each position once, with the smallest order met there.
  std::vector<cEdge> m_edges[2];
  bool m_indexed[2] = {false, false};
};

// One snapping call's sources and results.
class cSnapper {
 public:
  struct cAxis {
    bool snapped = false;
    std::int32_t offset = 0;
  };

  // The sources the switches turn on: guides with GuideSnap, the grid with
  // GridSnap, the canvas and objects with GuideSnap and GuideShow.
  cSnapper(Morlaven::cMvScene& scene, const cSnapSwitches& switches, const tSnapObjectList* skip);

  // The coordinates the next snaps of an axis will ask about (a speed-up only).
  void Expect(bool vertical, std::vector<std::int64_t> coordinates);
  void SnapX(cPoint point, bool excludeExact);
  void SnapY(cPoint point, bool excludeExact);

  const Morlaven::cMvGuides* guides = nullptr;
  const Morlaven::cMvGrid* grid = nullptr;
  Morlaven::cMvScene* scene = nullptr;  // the canvas and objects source, or null
  cPoint objectDistance;                // from the guide block
  const tSnapObjectList* skip = nullptr;
  cAxis x, y;

 private:
  void Snap(bool vertical, std::int32_t coordinate, bool excludeExact);
  void Offer(cAxis& axis, std::int32_t offset);
  cSnapTargets& Targets();
  std::unique_ptr<cSnapTargets> m_targets;
};

// A point snapped on both axes; unchanged when neither GuideSnap nor GridSnap is on.
cPoint SnapScenePoint(Morlaven::cMvScene& scene, const cSnapSwitches& switches, cPoint point,
                      const tSnapObjectList* skip);

// A move of the objects (handle kinds 1 and 2; the argument is the offset) or a
// handle drag of the transform box (kinds 3 to 10; the argument is the drag
// offset, and boxBounds answers the bounds of a copy of the box dragged by it);
// the argument with the snapped offsets added. Other kinds, or neither snap
// switch on, answer the argument unchanged.
cPoint SnapSceneDragBounds(Morlaven::cMvScene& scene, const cSnapSwitches& switches, const tSnapObjectList& objects,
                           const std::function<cRect()>& boxBounds, cPoint argument, std::int32_t kind);

// The alignment lines at a point (exact equality with the canvas edges and
// centre and with the other objects' edges and centres), vertical ones first.
// The list is emptied first and stays empty without GuideSnap.
void CollectSceneSnapLinesAtPoint(Morlaven::cMvScene& scene, const cSnapSwitches& switches, cPoint point,
                                  const tSnapObjectList* skip, std::vector<cSnapLine>& out);
// The lines of the objects' centres and edges, the objects themselves skipped.
void CollectSceneSnapLinesForObjects(Morlaven::cMvScene& scene, const cSnapSwitches& switches,
                                     const tSnapObjectList& objects, std::vector<cSnapLine>& out);
