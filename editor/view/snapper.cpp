/*
 * Finds the small offset that brings a coordinate onto a guide, a grid line or an edge or centre
 * of the canvas or another object, and lists the lines that show such matches. A snapping call
 * builds one cSnapper, announces its coordinates with Expect where several are known, feeds them
 * through SnapX and SnapY, and adds the two surviving offsets to its argument. cSnapTargets
 * gathers the rectangles once and builds a sorted index per axis when first asked. The line
 * functions use the same rectangles but compare for equality, without any snap distance.
 * Throughout, vertical = true means the y axis for snapping.
 */
#include "editor/view/snapper.h"

#include <algorithm>

#include "document/group.h"
#include "document/scene.h"

using Morlaven::cMvObject;

namespace {

// Works in 64 bits because the difference of two 32-bit coordinates may not fit in 32.
std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

// Integer centre of a span, truncating as 32-bit code would without its overflow.
std::int64_t Centre(std::int64_t a, std::int64_t b) { return (a + b) / 2; }

// Listed, or inside a listed group: a dragged group must not snap to its own members.
bool IsSkipped(const cMvObject* object, const tSnapObjectList* skip) {
  if (!skip || skip->empty()) return false;
  // The walk up the parents starts at the object itself, so a listed object and a descendant at
  // any depth are caught by the same test.
  for (const cMvObject* o = object; o; o = o->parent)
    if (std::find(skip->begin(), skip->end(), o) != skip->end()) return true;
  return false;
}

// C++ division truncates toward zero, so a nonzero remainder with differing signs needs one step
// down: -7 / 10 gives 0 and is corrected to -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

// --- targets ---

cSnapTargets::cSnapTargets(Morlaven::cMvScene& scene, const tSnapObjectList* skip) {
  // The canvas must stay at index 0: it wins ties against objects through its lower order, and the
  // line collector starts at index 1 to pass over it.
  m_rects.push_back(cRect(0, 0, scene.width, scene.height));
  for (Morlaven::cMvObjectWalker walk(scene.root); !walk.IsDone(); walk.Next()) {
    cMvObject* object = walk.Current();
    if (!IsSkipped(object, skip)) m_rects.push_back(object->GetBounds(false));
  }
}

// Builds the sorted edge list of one axis from three candidates per rectangle. The order number
// records rectangle and side together, so the centre of rectangle 2 gets 7; comparing two orders
// therefore compares rectangles first and sides second.
void cSnapTargets::Index(bool vertical) {
  std::vector<cEdge>& edges = m_edges[vertical];
  edges.clear();
  edges.reserve(m_rects.size() * 3);
  const std::vector<std::int64_t>& expected = m_expected[vertical];
  const std::int64_t reach = m_expectedDistance[vertical];
  // Only what lies within reach of an expected coordinate can ever be the answer.
  auto wanted = [&](std::int64_t position) {
    if (!m_restricted[vertical]) return true;
    // The first expected coordinate not below position - reach is the only one that needs testing.
    // With 100 and 200 expected and reach 5, position 103 finds 100 and stays, while 110 finds
    // 200, which is beyond 115, and is dropped.
    const auto q = std::lower_bound(expected.begin(), expected.end(), position - reach);
    return q != expected.end() && *q <= position + reach;
  };
  for (std::uint32_t i = 0; i < m_rects.size(); ++i) {
    const cRect& r = m_rects[i];
    const std::int64_t low = vertical ? r.top : r.left, high = vertical ? r.bottom : r.right;
    const std::int64_t centre = Centre(low, high);
    if (wanted(low)) edges.push_back({low, i * 3});
    if (wanted(centre)) edges.push_back({centre, i * 3 + 1});
    if (wanted(high)) edges.push_back({high, i * 3 + 2});
  }
  // Order breaks ties because std::unique keeps the first of each equal run; sorting by position
  // alone would leave the winner among coinciding edges to chance.
  std::sort(edges.begin(), edges.end(), [](const cEdge& a, const cEdge& b) {
    return a.position != b.position ? a.position < b.position : a.order < b.order;
  });
  // One entry per position: the first in order, which is the one that would win there.
  edges.erase(std::unique(edges.begin(), edges.end(),
                          [](const cEdge& a, const cEdge& b) { return a.position == b.position; }),
              edges.end());
  m_indexed[vertical] = true;
}

void cSnapTargets::Expect(bool vertical, std::vector<std::int64_t> coordinates, std::int32_t distance) {
  // Both the filter in Index and the lookup in Nearest use binary searches, which need this
  // sorted. The old index was filtered for other coordinates, so it is marked stale below.
  std::sort(coordinates.begin(), coordinates.end());
  m_expected[vertical] = std::move(coordinates);
  m_expectedDistance[vertical] = distance;
  m_restricted[vertical] = true;
  m_indexed[vertical] = false;
}

bool cSnapTargets::Nearest(bool vertical, std::int32_t coordinate, std::int32_t distance, std::int32_t& offset) const {
  if (distance < 0) return false;
  // The index is a cache filled on demand, so this const method can write to the object even
  // though its answers do not depend on earlier calls.
  auto* self = const_cast<cSnapTargets*>(this);
  // A larger distance or an unannounced coordinate could need an edge that the filter dropped. The
  // restriction then stays off for this axis until the next Expect.
  if (m_restricted[vertical] &&
      (distance > m_expectedDistance[vertical] ||
       !std::binary_search(m_expected[vertical].begin(), m_expected[vertical].end(), std::int64_t(coordinate)))) {
    // Not what was expected: every candidate counts again.
    self->m_restricted[vertical] = false;
    self->m_indexed[vertical] = false;
  }
  if (!m_indexed[vertical]) self->Index(vertical);
  const std::vector<cEdge>& edges = m_edges[vertical];
  // Positions are unique and sorted, so the nearest edge is either the first at or above the
  // coordinate or the one just before it. For coordinate 100 with edges at 97 and 103 both
  // distances are 3, and the smaller order wins.
  const auto above = std::lower_bound(edges.begin(), edges.end(), std::int64_t(coordinate),
                                      [](const cEdge& e, std::int64_t c) { return e.position < c; });
  const cEdge* best = nullptr;
  std::int64_t bestDistance = 0;
  auto consider = [&](const cEdge& e) {
    const std::int64_t d = Abs(e.position - coordinate);
    if (d > distance) return;
    if (!best || d < bestDistance || (d == bestDistance && e.order < best->order)) {
      best = &e;
      bestDistance = d;
    }
  };
  if (above != edges.end()) consider(*above);
  if (above != edges.begin()) consider(*(above - 1));
  if (!best) return false;
  // The cast cannot lose anything, since the offset's magnitude is at most the 32-bit distance.
  offset = std::int32_t(best->position - coordinate);
  return true;
}

// --- snapper ---

cSnapper::cSnapper(Morlaven::cMvScene& scene, const cSnapSwitches& switches, const tSnapObjectList* skipList)
    : skip(skipList) {
  // The snapper borrows pointers to the scene, its guides and grid and the skip list, so these
  // must outlive it. A source left null is passed over in Snap.
  if (switches.guideSnap) guides = &scene.guides;
  if (switches.gridSnap) grid = &scene.grid;
  if (switches.guideSnap && switches.guideShow) {
    this->scene = &scene;
    objectDistance = scene.guides.snapDistance;
  }
}

void cSnapper::Offer(cAxis& axis, std::int32_t offset) {
  // Comparing magnitudes lets an offset of -2 replace one of 3, while -3 does not. An accepted
  // offset of 0 can no longer be replaced.
  if (!axis.snapped || Abs(offset) < Abs(axis.offset)) {
    axis.snapped = true;
    axis.offset = offset;
  }
}

cSnapTargets& cSnapper::Targets() {
  // Walking the scene is put off until objects are first needed and then serves both axes. The
  // scene pointer must be set here; Snap and Expect check it before calling.
  if (!m_targets) m_targets = std::make_unique<cSnapTargets>(*scene, skip);
  return *m_targets;
}

// Tries guides, then the grid, then canvas and objects. This order matters for ties: a guide beats
// a grid line at the same distance. Successive calls for one axis compete for the same result, so
// several edges can be offered in turn.
void cSnapper::Snap(bool vertical, std::int32_t c, bool excludeExact) {
  cAxis& axis = vertical ? y : x;
  if (guides) {
    // A horizontal guide is a line of constant y, hence the list of the other name for each axis.
    const std::vector<Morlaven::cMvGuide>& list = vertical ? guides->horizontalGuides : guides->verticalGuides;
    const std::int64_t distance = vertical ? guides->snapDistance.y : guides->snapDistance.x;
    bool found = false;
    std::int64_t best = 0;
    for (const Morlaven::cMvGuide& guide : list) {
      // A removed guide no longer attracts anything.
      if (guide.hidden) continue;
      const std::int64_t d = std::int64_t(guide.position) - c;
      if (Abs(d) <= distance && (!found || Abs(d) < Abs(best))) {
        found = true;
        best = d;
      }
    }
    if (found && !(excludeExact && best == 0)) Offer(axis, std::int32_t(best));
  }
  if (grid) {
    // Capping the distance at half a step suffices, because no coordinate is farther than that
    // from its nearest line.
    const std::int64_t step = vertical ? grid->spacing.y : grid->spacing.x;
    const std::int64_t distance = std::min<std::int64_t>(vertical ? grid->snapDistance.y : grid->snapDistance.x,
                                                         step / 2);
    // A step below 1 (a damaged file) has no lines. Rounded down, so lines left of
    // and above the origin attract as those on the other side do.
    if (step >= 1) {
      const std::int64_t line = step * FloorDiv(c + step / 2, step);
      const std::int64_t d = line - c;
      if (Abs(d) <= distance && !(excludeExact && d == 0)) Offer(axis, std::int32_t(d));
    }
  }
  if (scene) {
    std::int32_t d = 0;
    if (Targets().Nearest(vertical, c, vertical ? objectDistance.y : objectDistance.x, d) && !(excludeExact && d == 0))
      Offer(axis, d);
  }
}

void cSnapper::Expect(bool vertical, std::vector<std::int64_t> coordinates) {
  // The distance must match the one Snap passes to Nearest; a smaller one here would make Nearest
  // discard the restriction and index everything.
  if (scene) Targets().Expect(vertical, std::move(coordinates), vertical ? objectDistance.y : objectDistance.x);
}

void cSnapper::SnapX(cPoint point, bool excludeExact) { Snap(false, point.x, excludeExact); }
void cSnapper::SnapY(cPoint point, bool excludeExact) { Snap(true, point.y, excludeExact); }

// --- the view's calls ---

namespace {

cPoint Added(cPoint p, const cSnapper& snapper) {
  if (snapper.x.snapped) p.x += snapper.x.offset;
  if (snapper.y.snapped) p.y += snapper.y.offset;
  return p;
}

std::int32_t Clamp32(std::int64_t v) {
  return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

cPoint SnapScenePoint(Morlaven::cMvScene& scene, const cSnapSwitches& switches, cPoint point,
                      const tSnapObjectList* skip) {
  if (!switches.guideSnap && !switches.gridSnap) return point;
  cSnapper snapper(scene, switches, skip);
  snapper.SnapX(point, false);
  snapper.SnapY(point, false);
  return Added(point, snapper);
}

cPoint SnapSceneDragBounds(Morlaven::cMvScene& scene, const cSnapSwitches& switches, const tSnapObjectList& objects,
                           const std::function<cRect()>& boxBounds, cPoint argument, std::int32_t kind) {
  // The two halves read the argument differently: a move adds it to the objects' bounds here,
  // while a handle drag gets bounds from boxBounds that already include it.
  if (kind < 1 || kind > 10) return argument;
  if (!switches.guideSnap && !switches.gridSnap) return argument;
  cSnapper snapper(scene, switches, &objects);
  if (kind <= 2) {
    const std::int64_t ox = argument.x, oy = argument.y;
    // Per object: centre x, centre y, left, right, top, bottom, in the order snapped.
    std::vector<std::int32_t> at;
    at.reserve(objects.size() * 6);
    for (cMvObject* object : objects) {
      if (!object) continue;
      const cRect b = object->GetBounds(false);
      // The offset is doubled inside the sum so that the centre is truncated after the move. For
      // -4..1 moved by 3 this gives 3 / 2 = 1, the centre of -1..4; truncating first would give -1
      // + 3 = 2.
      at.push_back(Clamp32((std::int64_t(b.left) + b.right + 2 * ox) / 2));
      at.push_back(Clamp32((std::int64_t(b.top) + b.bottom + 2 * oy) / 2));
      at.push_back(Clamp32(b.left + ox));
      at.push_back(Clamp32(b.right + ox));
      at.push_back(Clamp32(b.top + oy));
      at.push_back(Clamp32(b.bottom + oy));
    }
    std::vector<std::int64_t> xs, ys;
    // Null objects added nothing, so the list is counted in sixes rather than by objects. All
    // coordinates snapped below must be announced here, or the restricted index is thrown away.
    for (std::size_t i = 0; i < at.size(); i += 6) {
      xs.insert(xs.end(), {at[i], at[i + 2], at[i + 3]});
      ys.insert(ys.end(), {at[i + 1], at[i + 4], at[i + 5]});
    }
    snapper.Expect(false, std::move(xs));
    snapper.Expect(true, std::move(ys));
    // All objects share one result per axis, so the whole selection moves by the single smallest
    // offset. On a tie the earlier object wins, and its centre goes before its edges.
    for (std::size_t i = 0; i < at.size(); i += 6) {
      snapper.SnapX({at[i], 0}, false);
      snapper.SnapY({0, at[i + 1]}, false);
      snapper.SnapX({at[i + 2], 0}, false);
      snapper.SnapX({at[i + 3], 0}, false);
      snapper.SnapY({0, at[i + 4]}, false);
      snapper.SnapY({0, at[i + 5]}, false);
    }
  } else {
    if (!boxBounds) return argument;
    const cRect r = boxBounds();
    const std::int32_t mx = std::int32_t(Centre(r.left, r.right)), my = std::int32_t(Centre(r.top, r.bottom));
    snapper.Expect(false, {r.left, r.right, mx});
    snapper.Expect(true, {r.top, r.bottom, my});
    snapper.SnapX({r.left, 0}, true);
    snapper.SnapX({r.right, 0}, true);
    // Unlike in a move, the centre is a fallback here: it is tried when neither edge found a
    // target, even if it would have been nearer.
    if (!snapper.x.snapped) snapper.SnapX({mx, 0}, true);
    snapper.SnapY({0, r.top}, true);
    snapper.SnapY({0, r.bottom}, true);
    if (!snapper.y.snapped) snapper.SnapY({0, my}, true);
  }
  return Added(argument, snapper);
}

// --- lines ---

namespace {

// Centre lines run this far past the centre and past the point, so a line stays visible even when
// the two coincide.
constexpr std::int32_t kShort = 10;

// Gathers the target rectangles at construction and then answers any number of points, appending
// to the caller's list. It holds that list by reference, so the list must outlive it.
class cLineCollector {
 public:
  cLineCollector(Morlaven::cMvScene& scene, const tSnapObjectList* skip, std::vector<cSnapLine>& out)
      : m_targets(scene, skip), m_out(out), m_w(scene.width), m_h(scene.height) {}

  // Lines through x at the point (x, y): the canvas's left, middle and right, then
  // every object's left, centre and right.
  void Vertical(std::int32_t x, std::int32_t y) {
    // The line starts at the canvas edge farther from the point. On a canvas 400 high, a point at
    // y = 100 gives a line from 400 up to 100.
    const std::int32_t f = y < m_h / 2 ? m_h : 0;
    if (x == 0) Add(0, f, 0, y);
    if (x == m_w / 2) {
      // The direction decides which end gets which sign. With height 400, y = 100 draws from 210
      // to 90 and y = 300 from 190 to 310.
      if (y < m_h / 2)
        Add(m_w / 2, m_h / 2 + kShort, m_w / 2, y - kShort);
      else
        Add(m_w / 2, m_h / 2 - kShort, m_w / 2, y + kShort);
    }
    if (x == m_w) Add(m_w, f, m_w, y);
    const std::vector<cRect>& rects = m_targets.Rects();
    for (std::size_t i = 1; i < rects.size(); ++i) {
      const cRect& r = rects[i];
      const std::int32_t rx = std::int32_t(Centre(r.left, r.right)), ry = std::int32_t(Centre(r.top, r.bottom));
      // Taking the object's farther side makes the line cover its whole edge: for an object from
      // 200 to 300 and y = 50, it runs from 300 to 50.
      const std::int32_t far = y < ry ? r.bottom : r.top;
      if (x == r.left) Add(r.left, far, r.left, y);
      if (x == rx) {
        if (y < ry)
          Add(rx, ry + kShort, rx, y - kShort);
        else
          Add(rx, ry - kShort, rx, y + kShort);
      }
      if (x == r.right) Add(r.right, far, r.right, y);
    }
  }

  // Lines through y at the point: the mirror of Vertical.
  void Horizontal(std::int32_t x, std::int32_t y) {
    const std::int32_t f = x < m_w / 2 ? m_w : 0;
    if (y == 0) Add(f, 0, x, 0);
    if (y == m_h / 2) {
      if (x < m_w / 2)
        Add(m_w / 2 + kShort, m_h / 2, x - kShort, m_h / 2);
      else
        Add(m_w / 2 - kShort, m_h / 2, x + kShort, m_h / 2);
    }
    if (y == m_h) Add(f, m_h, x, m_h);
    const std::vector<cRect>& rects = m_targets.Rects();
    for (std::size_t i = 1; i < rects.size(); ++i) {
      const cRect& r = rects[i];
      const std::int32_t rx = std::int32_t(Centre(r.left, r.right)), ry = std::int32_t(Centre(r.top, r.bottom));
      const std::int32_t far = x < rx ? r.right : r.left;
      if (y == r.top) Add(far, r.top, x, r.top);
      if (y == ry) {
        if (x < rx)
          Add(rx + kShort, ry, x - kShort, ry);
        else
          Add(rx - kShort, ry, x + kShort, ry);
      }
      if (y == r.bottom) Add(far, r.bottom, x, r.bottom);
    }
  }

 private:
  void Add(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) { m_out.push_back({x1, y1, x2, y2}); }

  cSnapTargets m_targets;
  std::vector<cSnapLine>& m_out;
  std::int32_t m_w, m_h;
};

}  // namespace

void CollectSceneSnapLinesAtPoint(Morlaven::cMvScene& scene, const cSnapSwitches& switches, cPoint point,
                                  const tSnapObjectList* skip, std::vector<cSnapLine>& out) {
  out.clear();
  if (!switches.guideSnap) return;
  cLineCollector lines(scene, skip, out);
  lines.Vertical(point.x, point.y);
  lines.Horizontal(point.x, point.y);
}

void CollectSceneSnapLinesForObjects(Morlaven::cMvScene& scene, const cSnapSwitches& switches,
                                     const tSnapObjectList& objects, std::vector<cSnapLine>& out) {
  out.clear();
  if (!switches.guideSnap) return;
  // One collector serves all objects, so the scene is walked once. Edges are asked about at the
  // middle of the side, which is where their lines end.
  cLineCollector lines(scene, &objects, out);
  for (cMvObject* object : objects) {
    if (!object) continue;
    const cRect b = object->GetBounds(false);
    const std::int32_t cx = std::int32_t(Centre(b.left, b.right)), cy = std::int32_t(Centre(b.top, b.bottom));
    lines.Vertical(cx, cy);
    lines.Horizontal(cx, cy);
    lines.Vertical(b.left, cy);
    lines.Vertical(b.right, cy);
    lines.Horizontal(cx, b.top);
    lines.Horizontal(cx, b.bottom);
  }
}
