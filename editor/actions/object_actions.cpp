/*
 * History actions that bring back edited objects: whole objects, placements, layer styles, shape
 * attributes and stock-shape parameters. Do must run before the edit, as it captures the old
 * state. Undo keeps the edited state before it puts the old one back, and Redo relies on what Undo
 * kept, so it is valid only after an Undo. The actions refer to scene objects by plain pointers,
 * which must stay valid as long as the action can run. Changed areas are reported to the document
 * as dirty rectangles, and the returned hints say what else to refresh.
 */
#include "editor/actions/object_actions.h"

#include <new>

#include "editor/doc.h"
#include "editor/update_hints.h"

using Morlaven::cMvGraphic;
using Morlaven::cMvGroup;
using Morlaven::cMvObject;
using Morlaven::cMvPath;

namespace {

constexpr std::uint32_t kContentHints = MvHint::kContent | MvHint::kSelection | MvHint::kAttributes;
constexpr std::uint32_t kPlacementHints = MvHint::kContent | MvHint::kSelection;
constexpr std::uint32_t kShapeHints = MvHint::kContent | MvHint::kAttributes;

void AddBounds(cMvDoc& document, cMvObject& object) { document.AddDirtyRect(object.GetBounds(true)); }

void AddWholeCanvas(cMvDoc& document) {
  const Morlaven::cMvScene& scene = document.GetScene();
  document.AddDirtyRect({0, 0, scene.width, scene.height});
}

// Compares position by position: the same objects in another order do not match, while two empty
// lists do.
template <class Entry>
bool SameTargets(const std::vector<Entry>& a, const std::vector<Entry>& b, auto member) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].*member != b[i].*member) return false;
  return true;
}

}  // namespace

// --- cMvObjectBackupAction ---

cMvObjectBackupAction::cMvObjectBackupAction(cMvDoc& document, const std::vector<cMvObject*>& objects)
    : m_document(document) {
  m_entries.reserve(objects.size());
  for (cMvObject* object : objects) {
    cEntry entry;
    entry.current = object;
    m_entries.push_back(std::move(entry));
  }
}

// On success the incoming object takes the place of entry.current in the scene, and the pointer
// comes back holding the object taken out. On failure it still holds the incoming one.
bool cMvObjectBackupAction::Swap(cEntry& entry, std::unique_ptr<cMvObject>& incoming) {
  return m_document.SwapObject(entry.current, incoming);
}

// The clone goes into the scene and the original is put away untouched, so the edit that follows
// must reach the object now in the scene and not a pointer obtained earlier. Entries already
// swapped are skipped, so a second Do does not clone again. An entry whose clone fails keeps no
// original, and Undo passes over it.
std::uint32_t cMvObjectBackupAction::Do() {
  for (cEntry& entry : m_entries) {
    if (!entry.current || entry.before || entry.after) continue;
    std::unique_ptr<cMvObject> clone;
    try {
      clone = entry.current->Clone();
    } catch (const std::bad_alloc&) {
      clone.reset();
    }
    if (!clone) continue;
    // Taken before the swap, because afterwards clone holds the original.
    cMvObject* copy = clone.get();
    if (!Swap(entry, clone)) continue;  // not in the scene: the clone goes
    entry.before = std::move(clone);
    entry.current = copy;
  }
  return 0;
}

// Nothing is copied here; ownership moves. After Do, before owns the original and current is the
// clone in the scene. After Undo, after owns the clone and current is the original again.
std::uint32_t cMvObjectBackupAction::Undo() {
  for (cEntry& entry : m_entries) {
    if (!entry.before) continue;
    cMvObject* edited = entry.current;
    cMvObject* original = entry.before.get();
    std::unique_ptr<cMvObject> slot = std::move(entry.before);
    if (!Swap(entry, slot)) {
      // The object goes back into its slot, so the entry is as it was and a later Undo can try
      // again.
      entry.before = std::move(slot);
      continue;
    }
    entry.after = std::move(slot);
    // Both objects count, since the edit may have moved or resized the object: one area has to be
    // cleared and the other drawn.
    AddBounds(m_document, *edited);
    AddBounds(m_document, *original);
    entry.current = original;
  }
  return kContentHints;
}

std::uint32_t cMvObjectBackupAction::Redo() {
  for (cEntry& entry : m_entries) {
    if (!entry.after) continue;
    cMvObject* original = entry.current;
    cMvObject* edited = entry.after.get();
    std::unique_ptr<cMvObject> slot = std::move(entry.after);
    if (!Swap(entry, slot)) {
      entry.after = std::move(slot);
      continue;
    }
    entry.before = std::move(slot);
    AddBounds(m_document, *original);
    AddBounds(m_document, *edited);
    entry.current = edited;
  }
  return kContentHints;
}

// Counts only the objects the action owns, not the ones standing in the scene.
std::uint64_t cMvObjectBackupAction::GetSize() const {
  std::uint64_t size = 8;
  for (const cEntry& entry : m_entries) {
    if (entry.before) size += static_cast<std::uint64_t>(entry.before->GetMemorySize());
    if (entry.after) size += static_cast<std::uint64_t>(entry.after->GetMemorySize());
  }
  return size;
}

void cMvObjectBackupAction::TallyShared(Pattern::cSharedTally& tally) const {
  for (const cEntry& entry : m_entries) {
    if (entry.before) entry.before->TallyShared(tally);
    if (entry.after) entry.after->TallyShared(tally);
  }
}

// The newest action's current pointers are the clones its Do put into the scene, so an added
// action matches when it was built over those live objects in the same order.
bool cMvObjectBackupAction::IsMergeableWith(const Pattern::cAction& newest) const {
  const auto* other = dynamic_cast<const cMvObjectBackupAction*>(&newest);
  return other && SameTargets(m_entries, other->m_entries, &cEntry::current);
}

// --- cMvObjectAction ---

bool cMvObjectAction::IsMergeableWith(const Pattern::cAction& newest) const {
  const auto* other = dynamic_cast<const cMvObjectAction*>(&newest);
  return other && IsMergeableWith(*other);
}

// --- placement visitors ---

bool cObjectPlacementBackupMethod::Visit(cMvObject* object) {
  // Groups leave no record, and the restoring visitor skips them too. Records are matched by order
  // alone, so both walks must meet the same objects in the same sequence.
  if (dynamic_cast<cMvGroup*>(object)) return true;
  cObjectPlacement record;
  record.transform = object->transform;
  if (auto* graphic = dynamic_cast<cMvGraphic*>(object)) record.size = graphic->GetPictureSize();
  if (auto* path = dynamic_cast<cMvPath*>(object)) {
    try {
      Morlaven::CopySubPathList(record.contours, path->subPaths);
      // Set only once the copy is complete, so a partial list is not taken for the path's
      // contours.
      record.hasContours = true;
    } catch (const std::bad_alloc&) {
      // The record still keeps the transform, so later records stay in step.
      Morlaven::ClearSubPathList(record.contours);
    }
  }
  m_list.push_back(std::move(record));
  return true;
}

bool cObjectPlacementRestoreMethod::Visit(cMvObject* object) {
  if (dynamic_cast<cMvGroup*>(object)) return true;
  // Objects beyond the last record keep their present placement.
  if (m_next >= m_list.size()) return true;
  const cObjectPlacement& record = m_list[m_next++];
  AddBounds(m_document, *object);
  auto* path = dynamic_cast<cMvPath*>(object);
  if (path && record.hasContours) {
    try {
      Morlaven::CopySubPathList(path->subPaths, record.contours);
    } catch (const std::bad_alloc&) {
      // CopySubPathList leaves the path's own sub-paths on failure.
    }
  }
  if (auto* graphic = dynamic_cast<cMvGraphic*>(object)) graphic->SetSize(record.size.x, record.size.y);
  if (path) {
    // The sub-paths may just have been replaced, so the outline is rebuilt from them and the path
    // marked for rendering.
    path->BuildOutline();
    path->needsRender = 1;
  }
  object->transform = record.transform;
  object->UpdateMatrix();
  AddBounds(m_document, *object);
  return true;
}

// --- cMvObjectPlacementBackupAction ---

cMvObjectPlacementBackupAction::cMvObjectPlacementBackupAction(cMvDoc& document)
    : cMvObjectAction(document.GetSelection()), m_document(document) {}

std::uint32_t cMvObjectPlacementBackupAction::Do() {
  m_before.clear();
  cObjectPlacementBackupMethod backup(m_before);
  Morlaven::cMvObjects::ForEach(m_objects, backup);
  m_document.UpdateGroupBounds();
  return 0;
}

// Besides the placements this makes the action's objects the selection again; Redo leaves the
// selection alone.
std::uint32_t cMvObjectPlacementBackupAction::Undo() {
  m_document.SelectionVector() = m_objects;
  // The present placements must be recorded before the restore, or Redo would bring back the old
  // ones.
  m_after.clear();
  cObjectPlacementBackupMethod backup(m_after);
  Morlaven::cMvObjects::ForEach(m_objects, backup);
  cObjectPlacementRestoreMethod restore(m_before, m_document);
  Morlaven::cMvObjects::ForEach(m_objects, restore);
  m_document.UpdateGroupBounds();
  AddWholeCanvas(m_document);
  return kPlacementHints;
}

std::uint32_t cMvObjectPlacementBackupAction::Redo() {
  cObjectPlacementRestoreMethod restore(m_after, m_document);
  Morlaven::cMvObjects::ForEach(m_objects, restore);
  m_document.UpdateGroupBounds();
  AddWholeCanvas(m_document);
  return kPlacementHints;
}

// An estimate with a flat amount per record, whatever its contours hold: 3 records before and 3
// after give 80 + 72 * 6 = 512.
std::uint64_t cMvObjectPlacementBackupAction::GetSize() const {
  return 80 + 72 * static_cast<std::uint64_t>(m_before.size() + m_after.size());
}

// --- cMvObjectStyleBackupAction ---

cMvObjectStyleBackupAction::cMvObjectStyleBackupAction(cMvDoc& document,
                                                       const std::vector<cMvObject*>& objects)
    : m_document(document) {
  // Objects without a layer style of their own are left out, so there may be fewer entries than
  // objects, or none.
  for (cMvObject* object : objects)
    if (auto* graphic = dynamic_cast<cMvGraphic*>(object)) {
      m_entries.emplace_back();
      m_entries.back().graphic = graphic;
    }
}

// The bounds are added on both sides of the change, since a style can alter how far the graphic
// reaches.
void cMvObjectStyleBackupAction::Apply(cEntry& entry, const Style::cStyle& style) {
  AddBounds(m_document, *entry.graphic);
  entry.graphic->layerStyle.Assign(style);
  entry.graphic->MarkStyleDirty();
  AddBounds(m_document, *entry.graphic);
}

std::uint32_t cMvObjectStyleBackupAction::Do() {
  for (cEntry& entry : m_entries) entry.before.Assign(entry.graphic->layerStyle);
  return 0;
}

// The edited style is saved before Apply overwrites it. The old one stays in before, so undo and
// redo can alternate any number of times.
std::uint32_t cMvObjectStyleBackupAction::Undo() {
  for (cEntry& entry : m_entries) {
    entry.after.Assign(entry.graphic->layerStyle);
    Apply(entry, entry.before);
  }
  return kPlacementHints;
}

std::uint32_t cMvObjectStyleBackupAction::Redo() {
  for (cEntry& entry : m_entries) Apply(entry, entry.after);
  return kPlacementHints;
}

std::uint64_t cMvObjectStyleBackupAction::GetSize() const {
  std::uint64_t size = 8;
  for (const cEntry& entry : m_entries) {
    for (const auto& item : entry.after.items) size += static_cast<std::uint64_t>(item->SizeInBytes());
    for (const auto& item : entry.before.items) size += static_cast<std::uint64_t>(item->SizeInBytes());
  }
  return size;
}

bool cMvObjectStyleBackupAction::IsMergeableWith(const Pattern::cAction& newest) const {
  const auto* other = dynamic_cast<const cMvObjectStyleBackupAction*>(&newest);
  return other && SameTargets(m_entries, other->m_entries, &cEntry::graphic);
}

// --- cMvShapeAttrBackupAction ---

namespace {

// Must list the same fields as SetAttributes: one missing from either is not brought back by Undo.
// Of the fill, only the rule and the colour are kept.
cShapeAttributes GetAttributes(const Morlaven::cMvShape& shape) {
  cShapeAttributes a;
  a.fillEnabled = shape.fillEnabled;
  a.fillRule = shape.fill.fillRule;
  a.fillColor = shape.fill.color;
  a.strokeEnabled = shape.strokeEnabled;
  a.stroke = shape.stroke;
  return a;
}

void SetAttributes(Morlaven::cMvShape& shape, const cShapeAttributes& a) {
  shape.fillEnabled = a.fillEnabled;
  shape.fill.fillRule = a.fillRule;
  shape.fill.color = a.fillColor;
  shape.strokeEnabled = a.strokeEnabled;
  shape.stroke = a.stroke;
}

// The values are matched by position, so their order must follow the members of
// cStockShapeParameters.
cStockShapeParameters GetParameters(const Morlaven::cMvStockShape& shape) {
  return {shape.shapeKind, shape.cornerCount, shape.innerRatio, shape.cornerRadius};
}

void SetParameters(Morlaven::cMvStockShape& shape, const cStockShapeParameters& p) {
  shape.shapeKind = p.kind;
  shape.cornerCount = p.count;
  shape.innerRatio = p.innerRatio;
  shape.cornerRadius = p.cornerRadius;
}

// Sets the values through set, re-renders the shape and makes its bounds dirty
// before and after.
template <class Shape, class Values, class Set>
void ApplyToShape(cMvDoc& document, Shape& shape, const Values& values, Set set) {
  AddBounds(document, shape);
  set(shape, values);
  // Comes after the new values are set, so that the shape is rendered with them.
  shape.Invalidate();
  AddBounds(document, shape);
}

}  // namespace

cMvShapeAttrBackupAction::cMvShapeAttrBackupAction(cMvDoc& document, const std::vector<cMvObject*>& objects,
                                                   std::int32_t attributeKind)
    : m_document(document), m_kind(attributeKind) {
  for (cMvObject* object : objects)
    if (auto* shape = dynamic_cast<Morlaven::cMvShape*>(object)) {
      m_entries.emplace_back();
      m_entries.back().shape = shape;
    }
}

std::uint32_t cMvShapeAttrBackupAction::Do() {
  for (cEntry& entry : m_entries) entry.before = GetAttributes(*entry.shape);
  return 0;
}

// The edited attributes are read first, because ApplyToShape overwrites them.
std::uint32_t cMvShapeAttrBackupAction::Undo() {
  for (cEntry& entry : m_entries) {
    entry.after = GetAttributes(*entry.shape);
    ApplyToShape(m_document, *entry.shape, entry.before, SetAttributes);
  }
  return kShapeHints;
}

std::uint32_t cMvShapeAttrBackupAction::Redo() {
  for (cEntry& entry : m_entries) ApplyToShape(m_document, *entry.shape, entry.after, SetAttributes);
  return kShapeHints;
}

// A flat estimate per shape: 2 shapes give 8 + 184 * 2 = 376.
std::uint64_t cMvShapeAttrBackupAction::GetSize() const {
  return 8 + 184 * static_cast<std::uint64_t>(m_entries.size());
}

// The kind does not narrow what Do saves, which is the full set of attributes. It keeps changes of
// different kinds to the same shapes as separate entries.
bool cMvShapeAttrBackupAction::IsMergeableWith(const Pattern::cAction& newest) const {
  const auto* other = dynamic_cast<const cMvShapeAttrBackupAction*>(&newest);
  return other && other->m_kind == m_kind && SameTargets(m_entries, other->m_entries, &cEntry::shape);
}

// --- cMvStockShapeAttrBackupAction ---

cMvStockShapeAttrBackupAction::cMvStockShapeAttrBackupAction(cMvDoc& document,
                                                             const std::vector<cMvObject*>& objects,
                                                             std::int32_t attributeKind)
    : m_document(document), m_kind(attributeKind) {
  // Only stock shapes are taken; other objects, including other kinds of shape, are passed over.
  for (cMvObject* object : objects)
    if (auto* shape = dynamic_cast<Morlaven::cMvStockShape*>(object)) {
      m_entries.emplace_back();
      m_entries.back().shape = shape;
    }
}

// Unlike the Do of the other actions here, this one returns refresh hints although it only reads
// the parameters.
std::uint32_t cMvStockShapeAttrBackupAction::Do() {
  for (cEntry& entry : m_entries) entry.before = GetParameters(*entry.shape);
  return kShapeHints;
}

// Same order as for the shape attributes: keep the edited parameters for Redo, then put the old
// ones back.
std::uint32_t cMvStockShapeAttrBackupAction::Undo() {
  for (cEntry& entry : m_entries) {
    entry.after = GetParameters(*entry.shape);
    ApplyToShape(m_document, *entry.shape, entry.before, SetParameters);
  }
  return kShapeHints;
}

std::uint32_t cMvStockShapeAttrBackupAction::Redo() {
  for (cEntry& entry : m_entries) ApplyToShape(m_document, *entry.shape, entry.after, SetParameters);
  return kShapeHints;
}

std::uint64_t cMvStockShapeAttrBackupAction::GetSize() const {
  return 8 + 48 * static_cast<std::uint64_t>(m_entries.size());
}

// A match needs the same kind and the same shapes in the same order; the parameter values
// themselves play no part.
bool cMvStockShapeAttrBackupAction::IsMergeableWith(const Pattern::cAction& newest) const {
  const auto* other = dynamic_cast<const cMvStockShapeAttrBackupAction*>(&newest);
  return other && other->m_kind == m_kind && SameTargets(m_entries, other->m_entries, &cEntry::shape);
}
