/*
 * Applies one shape attribute change to the tool's template, the selected objects or both, and
 * gathers successive changes into one undo action. The current tool decides the target first; the
 * selection is reached only if that stage does not return. The run holds the pending backup
 * together with its document, code and objects, and a change that differs in one of these records
 * the old backup before starting another.
 */
#include "frame/shape_change.h"

#include "document/shape.h"
#include "editor/actions/object_actions.h"
#include "editor/doc.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

namespace {

namespace C = ShapeChangeCode;
using Morlaven::cMvObject;
using Morlaven::cMvShape;
using Morlaven::cMvStockShape;

// Compares exactly, so even a tiny rotation counts as a transform and leads to baking.
bool IsIdentity(const Morlaven::cMvTransform& t) {
  return t.angle == 0.0f && t.scale.x == 1.0f && t.scale.y == 1.0f && t.skew.x == 0.0f && t.skew.y == 0.0f;
}

bool SetShapeField(const cShapeChange& c, cMvShape& s) {
  switch (c.code) {
    case C::kFilled: s.fillEnabled = c.flag; return true;
    case C::kFillColor: s.fill.color = c.color; return true;
    case C::kFillOverlap: s.fill.fillRule = c.flag; return true;
    case C::kStroked: s.strokeEnabled = c.flag; return true;
    case C::kStrokeColor: s.stroke.color = c.color; return true;
    case C::kStrokeWidth: s.stroke.width = c.real; return true;
    case C::kLineStyle: s.stroke.dashStyle = c.value; return true;
    case C::kLineJoin: s.stroke.join = c.value; return true;
    case C::kStartCap: s.stroke.startCap = c.value; return true;
    case C::kEndCap: s.stroke.endCap = c.value; return true;
    case C::kDashCap: s.stroke.dashCap = c.value; return true;
    default: return false;
  }
}

bool SetStockField(const cShapeChange& c, cMvStockShape& s) {
  switch (c.code) {
    case C::kCornerCount: s.cornerCount = c.value; return true;
    case C::kSpokeRate: s.innerRatio = c.real; return true;
    case C::kRoundness: s.cornerRadius = {c.real, c.real}; return true;
    case C::kRoundnessPercent: s.relativeCorners = c.flag; return true;
    default: return false;
  }
}

bool NeedsBaking(const std::vector<cMvObject*>& objects) {
  for (cMvObject* o : objects)
    if (!IsIdentity(o->transform)) return true;
  return false;
}

// The backup of the selection before its first change: the whole objects when a
// transform is baked (size and scale change too), else the attributes alone.
std::unique_ptr<Pattern::cAction> MakeBackup(cMvDoc& document, std::int32_t code) {
  const std::vector<cMvObject*>& objects = document.GetSelection();
  // One transformed object is enough to back up the whole selection as objects.
  if (NeedsBaking(objects)) return std::make_unique<cMvObjectBackupAction>(document, objects);
  if (C::IsStockShapeCode(code)) return std::make_unique<cMvStockShapeAttrBackupAction>(document, objects, code);
  return std::make_unique<cMvShapeAttrBackupAction>(document, objects, code);
}

}  // namespace

// An object of the wrong type or an unknown code is left untouched and gives false; only a real
// set invalidates it.
bool ApplyShapeAttributeToObject(const cShapeChange& change, cMvObject& object) {
  bool set = false;
  if (C::IsShapeCode(change.code)) {
    if (auto* shape = dynamic_cast<cMvShape*>(&object)) set = SetShapeField(change, *shape);
  } else if (C::IsStockShapeCode(change.code)) {
    if (auto* stock = dynamic_cast<cMvStockShape*>(&object)) set = SetStockField(change, *stock);
  }
  if (set) object.Invalidate();
  return set;
}

cShapeChangeRun::cShapeChangeRun() = default;
cShapeChangeRun::~cShapeChangeRun() = default;

// Without a pending action this records nothing and only resets the run.
void cShapeChangeRun::Flush() {
  if (m_action && m_document) m_document->RecordDoneAction(std::move(m_action), GetUIText(IDS_ACTION_SHAPE));
  m_action.reset();
  m_document = nullptr;
  m_objects.clear();
  m_code = -1;
}

void cShapeChangeRun::Drop(const cMvDoc* document) {
  // A null document drops the run whatever it belongs to; another document's run is kept.
  if (document && document != m_document) return;
  m_action.reset();
  m_document = nullptr;
  m_objects.clear();
  m_code = -1;
}

bool ApplyShapeAttributeChange(const cShapeChange& change, const cShapeChangeTarget& target, const void* sender,
                               bool final, cShapeChangeRun& run) {
  const bool shapeCode = C::IsShapeCode(change.code);
  const bool stockCode = C::IsStockShapeCode(change.code);
  if (!shapeCode && !stockCode) return false;
  bool took = false;
  if (target.shapeToolCurrent || (shapeCode && target.pathToolCurrent)) {
    if (target.shapeTemplate) took = ApplyShapeAttributeToObject(change, *target.shapeTemplate);
    // The shape tool changes its template only. The path tool also stops there in modes 2 and 3,
    // but in other modes goes on to the selection.
    if (target.shapeToolCurrent) return took;
    if (target.pathMode == 2 || target.pathMode == 3) return took;
  }
  cMvDoc* document = target.document;
  if (!document || document->GetSelection().empty()) return took;
  const std::vector<cMvObject*>& selection = document->GetSelection();
  // Another run (code, document or objects) records what the last one left pending.
  if (run.m_action && (run.m_document != document || run.m_code != change.code || run.m_objects != selection))
    run.Flush();
  // A continuing run keeps its first backup: widths 2, 3 and 4, with only the last one final, are
  // recorded as one action.
  if (!run.m_action) {
    // Must come before the loop, since baking changes the very transforms that choose the kind of
    // backup.
    run.m_action = MakeBackup(*document, change.code);
    run.m_action->Do();
    run.m_document = document;
    run.m_code = change.code;
    run.m_objects = document->GetSelection();
  }
  for (cMvObject* object : document->GetSelection()) {
    if (!IsIdentity(object->transform)) object->BakeTransform(0);
    // Bounds are marked before and after the change, because a wider stroke or another corner
    // count can alter the area to repaint.
    document->AddDirtyRect(object->GetBounds(true));
    took |= ApplyShapeAttributeToObject(change, *object);
    document->AddDirtyRect(object->GetBounds(true));
  }
  // Recording waits until the objects have their new values; a change that is not final leaves the
  // backup pending.
  if (final) run.Flush();
  (void)sender;
  document->UpdateAllViews(nullptr, 0x04, nullptr);
  return took;
}
