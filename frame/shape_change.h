#pragma once
// Shape attribute edits as records: the fill, stroke, polygon and rectangle pages
// fill a cShapeChange and the main frame applies it to the shape tool's template,
// to the selected shapes of the active document, or both, by the current tool.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

class cMvDoc;
namespace Morlaven {
class cMvObject;
class cMvStockShape;
}  // namespace Morlaven
namespace Pattern {
class cAction;
}

struct cShapeChange {
  std::int32_t code = 0;
  std::uint8_t flag = 0;
  std::uint32_t color = 0;  // 0xAARRGGBB
  std::int32_t value = 0;
  float real = 0.0f;
};

namespace ShapeChangeCode {
enum : std::int32_t {
  kFilled = 2, kFillColor = 3, kFillOverlap = 4, kStroked = 5, kStrokeColor = 6, kStrokeWidth = 7,
  kLineStyle = 8, kLineJoin = 9, kStartCap = 10, kEndCap = 11, kDashCap = 12,
  kCornerCount = 15, kSpokeRate = 16, kRoundness = 17, kRoundnessPercent = 18,
};
// Codes 0..13 address any shape (paths and stock shapes), 14..19 stock shapes.
inline bool IsShapeCode(std::int32_t code) { return code >= 0 && code <= 13; }
inline bool IsStockShapeCode(std::int32_t code) { return code >= 14 && code <= 19; }
}  // namespace ShapeChangeCode

// Applies one record to one object and re-renders it; false (nothing changed) for
// an object of the wrong class or a code that sets nothing.
bool ApplyShapeAttributeToObject(const cShapeChange& change, Morlaven::cMvObject& object);

// Where a change goes, read from the frame at the moment of the change.
struct cShapeChangeTarget {
  bool shapeToolCurrent = false;
  bool pathToolCurrent = false;
  std::int32_t pathMode = 0;                          // 2 line, 3 curve: template only
  Morlaven::cMvStockShape* shapeTemplate = nullptr;   // the shape tool's
  cMvDoc* document = nullptr;                         // the active one
};

// A run of changes to the selection (a value dragged, then released). The backup
// is taken at the run's first change, so the entry recorded at the final change
// undoes the whole run; a run left unfinished is recorded when the next one begins.
class cShapeChangeRun {
 public:
  cShapeChangeRun();
  ~cShapeChangeRun();
  // Records a pending backup now (its changes are made); nothing without one.
  void Flush();
  // Forgets a pending backup of the document (it is going away).
  void Drop(const cMvDoc* document);
  bool Pending() const { return m_action != nullptr; }

 private:
  friend bool ApplyShapeAttributeChange(const cShapeChange&, const cShapeChangeTarget&, const void*, bool,
                                        cShapeChangeRun&);
  cMvDoc* m_document = nullptr;
  std::int32_t m_code = -1;
  std::vector<Morlaven::cMvObject*> m_objects;
  std::unique_ptr<Pattern::cAction> m_action;
};

// The frame's apply step: the template while the shape tool is current (and for
// codes 0..13 also while the path tool is; in its line modes only the template),
// else every selected object of the document, transforms baked first, with one
// "Shape" entry per final change. The views hear hint 0x04. False when nothing
// took the change.
bool ApplyShapeAttributeChange(const cShapeChange& change, const cShapeChangeTarget& target, const void* sender,
                               bool final, cShapeChangeRun& run);
