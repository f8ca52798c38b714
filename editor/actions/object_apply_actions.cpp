/*
 * Carries out and reverses edits of the object tree (inserting, replacing, splitting a text,
 * reordering) and of single attributes such as name, lock or opacity. The tree actions move
 * std::unique_ptr ownership between the scene and the action, while raw pointers kept beside them
 * go on naming the objects on either side. Text split and reordering gather their parts or entries
 * in Do and then run Redo; the others are ready once constructed. Undo and Redo must alternate,
 * because each starts from the state the other left. Both return MvHint bits for the caller, and
 * edits that change the picture also add dirty rectangles to the document.
 */
#include "editor/actions/object_apply_actions.h"

#include <algorithm>

#include "editor/doc.h"
#include "editor/update_hints.h"

using Morlaven::cMvGraphic;
using Morlaven::cMvGroup;
using Morlaven::cMvObject;

namespace {

// Carries the region bit even for an insert that keeps no region, since both forms share this
// mask.
constexpr std::uint32_t kInsertHints = MvHint::kContent | MvHint::kRegion | MvHint::kSelection;
constexpr std::uint32_t kReplaceHints = MvHint::kContent | MvHint::kSelection;

// Covers the area the object takes at the moment of the call, so a swap needs one call for the
// outgoing object and one for the incoming.
void AddBounds(cMvDoc& document, cMvObject& object) { document.AddDirtyRect(object.GetBounds(true)); }

// Returns list.size() when the object is absent, so a caller must compare against the size unless
// it already knows the object is in this list.
std::size_t IndexIn(const cMvObject::tChildren& list, const cMvObject* object) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == object) return i;
  return list.size();
}

}  // namespace

// --- regions ---

void ExchangeRegions(Painter::cRegionMask& a, Painter::cRegionMask& b) {
  // Exchanging a region with itself must change nothing, so it never enters the chain of moves.
  if (&a == &b) return;
  Painter::cRegionMask temp;
  temp.MoveFrom(a);
  a.MoveFrom(b);
  b.MoveFrom(temp);
}

// The offset and the flag are set here as well as the bytes. If the source has data but the target
// has none after Assign, the copy failed and the target is flagged empty, so nobody takes it for a
// region with pixels.
void CopyRegion(Painter::cRegionMask& target, const Painter::cRegionMask& source) {
  if (&target == &source) return;
  target.Assign(source);
  target.x = source.x;
  target.y = source.y;
  target.empty = source.empty || (source.HasData() && !target.HasData());
}

std::uint64_t RegionBytes(const Painter::cRegionMask& region) {
  if (!region.HasData()) return 0;
  // Both factors are widened before multiplying, so the product is formed in 64 bits: a stride of
  // 65536 and a height of 65536 give 4294967296 rather than wrapping at 32 bits.
  return static_cast<std::uint64_t>(region.stride) * static_cast<std::uint64_t>(region.height);
}

// --- cMvObjectInsertAction ---

cMvObjectInsertAction::cMvObjectInsertAction(cMvDoc& document, std::vector<std::unique_ptr<cMvObject>> objects,
                                             cMvGroup& group, std::size_t index)
    : m_document(document), m_group(&group), m_index(index), m_held(std::move(objects)) {
  // Null entries go first, so later code can dereference every held object without a test. The raw
  // pointers are then recorded in the same order and stay usable after ownership passes to the
  // scene.
  std::erase(m_held, nullptr);
  for (const auto& object : m_held) m_objects.push_back(object.get());
}

cMvObjectInsertAction::cMvObjectInsertAction(cMvDoc& document, std::vector<std::unique_ptr<cMvObject>> objects,
                                             cMvGroup& group, std::size_t index, Painter::cRegionMask& region)
    : cMvObjectInsertAction(document, std::move(objects), group, index) {
  // The flag is set even if the region moved in has no data; the first Redo then gives the
  // document that region and keeps the one it had.
  m_keepsRegion = true;
  m_region.MoveFrom(region);
}

void cMvObjectInsertAction::UpdateEnclosingGroupBounds() {
  // The root's bounds are never recomputed here.
  Morlaven::cMvScene& scene = m_document.GetScene();
  // Walks outwards from the receiving group, so each enclosing group is recomputed after the one
  // inside it. Inserting straight into the root does nothing here.
  for (cMvGroup* group = m_group; group && group != &scene.root; group = scene.FindParentGroup(group))
    group->UpdateBounds();
}

std::uint32_t cMvObjectInsertAction::Redo() {
  // An exchange is its own inverse, so Undo makes the same call; m_region holds whichever of the
  // two regions the document is not using.
  if (m_keepsRegion) ExchangeRegions(m_document.GetRegion(), m_region);
  // Taken again on each Redo, before the inserted objects replace the selection, so Undo brings
  // back what was selected just before this run.
  m_savedSelection = m_document.GetSelection();
  if (!m_held.empty()) {
    auto& list = m_group->children;
    const std::size_t at = std::min(m_index, list.size());
    // Adding i keeps the objects in their given order: A and B inserted at 1 into X, Y give X, A,
    // B, Y.
    for (std::size_t i = 0; i < m_held.size(); ++i) {
      cMvObject* object = m_held[i].get();
      AddBounds(m_document, *object);
      object->parent = m_group;
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(at + i), std::move(m_held[i]));
    }
    // The moves leave null pointers behind. Clearing them makes an empty m_held mean that the
    // scene owns the objects, which Undo, GetSize and OwnsObjects rely on.
    m_held.clear();
  }
  UpdateEnclosingGroupBounds();
  m_document.SelectionVector() = m_objects;
  return kInsertHints;
}

std::uint32_t cMvObjectInsertAction::Undo() {
  if (m_keepsRegion) ExchangeRegions(m_document.GetRegion(), m_region);
  if (m_held.empty()) {
    auto& list = m_group->children;
    // Each erase slides the next child into the same slot, so reading m_index repeatedly lifts
    // neighbours in order: with index 2 and three objects, those that stood at 2, 3 and 4.
    for (std::size_t i = 0; i < m_objects.size() && m_index < list.size(); ++i) {
      AddBounds(m_document, *list[m_index]);
      m_held.push_back(std::move(list[m_index]));
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(m_index));
    }
  }
  UpdateEnclosingGroupBounds();
  m_document.SelectionVector() = m_savedSelection;
  return kInsertHints;
}

std::uint64_t cMvObjectInsertAction::GetSize() const {
  std::uint64_t size = 152;
  // Objects count only while the action owns them, so the size falls after Redo and rises again
  // after Undo.
  for (const auto& object : m_held) size += static_cast<std::uint64_t>(object->GetMemorySize());
  if (m_keepsRegion) size += 48 + RegionBytes(m_region);
  return size;
}

void cMvObjectInsertAction::TallyShared(Pattern::cSharedTally& tally) const {
  for (const auto& object : m_held) object->TallyShared(tally);
}

// --- cMvObjectReplaceAction ---

cMvObjectReplaceAction::cMvObjectReplaceAction(cMvDoc& document, const std::vector<cMvObject*>& replaced,
                                               std::vector<std::unique_ptr<cMvObject>> replacing)
    : m_document(document), m_held(std::move(replacing)) {
  // Pairs are made by index; a list longer than the other loses its tail.
  m_held.resize(std::min(m_held.size(), replaced.size()));
  // Both raw lists run parallel to m_held: Redo looks up m_replaced[i] in the scene and Undo looks
  // up m_replacing[i]. A null on either side stays in its pair, and Put refuses it.
  for (std::size_t i = 0; i < m_held.size(); ++i) {
    m_replaced.push_back(replaced[i]);
    m_replacing.push_back(m_held[i].get());
  }
}

// Tries the three kinds of slot in turn: child list, layer mask, quick mask. A refusal before the
// swap leaves held untouched, so the action still owns the object.
bool cMvObjectReplaceAction::Put(cMvObject* current, std::unique_ptr<cMvObject>& held) {
  if (!current || !held) return false;
  Morlaven::cMvScene& scene = m_document.GetScene();
  if (scene.FindChildList(current)) {
    AddBounds(m_document, *current);
    AddBounds(m_document, *held);
    return m_document.SwapObject(current, held);
  }
  if (cMvGraphic* owner = scene.FindLayerMaskOwner(current)) {
    // The slot takes only a layer mask, so the type is checked before anything is marked dirty or
    // swapped.
    if (!dynamic_cast<Morlaven::cMvLayerMask*>(held.get())) return false;
    AddBounds(m_document, *owner);
    if (!m_document.SwapObject(current, held)) return false;
    // A new mask changes how its owner looks, so the owner is set to render again and its style is
    // marked dirty, but only once the swap has succeeded.
    owner->needsRender = 1;
    owner->MarkStyleDirty();
    return true;
  }
  if (scene.quickMask.get() == current) {
    if (!dynamic_cast<Morlaven::cMvQuickMask*>(held.get())) return false;
    AddBounds(m_document, *current);
    AddBounds(m_document, *held);
    return m_document.SwapObject(current, held);
  }
  return false;
}

std::uint32_t cMvObjectReplaceAction::Redo() {
  // A pair that cannot be placed is passed over and the rest still go in. Its replacing object
  // stays in m_held.
  for (std::size_t i = 0; i < m_held.size(); ++i) Put(m_replaced[i], m_held[i]);
  m_replacedOwned = true;
  return kReplaceHints;
}

std::uint32_t cMvObjectReplaceAction::Undo() {
  for (std::size_t i = 0; i < m_held.size(); ++i) Put(m_replacing[i], m_held[i]);
  m_replacedOwned = false;
  return kReplaceHints | MvHint::kAttributes;
}

std::uint64_t cMvObjectReplaceAction::GetSize() const {
  std::uint64_t size = 80;
  // Entries may be null, because the constructor keeps null replacing objects to preserve the
  // pairing.
  for (const auto& object : m_held)
    if (object) size += static_cast<std::uint64_t>(object->GetMemorySize());
  return size;
}

void cMvObjectReplaceAction::TallyShared(Pattern::cSharedTally& tally) const {
  for (const auto& object : m_held)
    if (object) object->TallyShared(tally);
}

bool cMvObjectReplaceAction::IsMergeableWith(const Pattern::cAction& newest) const {
  const auto* other = dynamic_cast<const cMvObjectReplaceAction*>(&newest);
  // Compares pointers in order, so a replacement of A, B does not match one of B, A. The replacing
  // objects play no part.
  return other && other->m_replaced == m_replaced;
}

// --- cMvTextSplitAction ---

cMvTextSplitAction::cMvTextSplitAction(cMvDoc& document, Morlaven::cMvText* source, std::int64_t position)
    : m_document(document), m_source(source), m_position(position) {}

// Cuts a copy of the source, so the source stays whole for Undo to put back. The raw pointers are
// taken before the parts move into the held members, because the moves empty the local ones.
std::uint32_t cMvTextSplitAction::Do() {
  if (!m_source || !m_document.GetScene().FindParentGroup(m_source)) return 0;
  auto first = std::make_unique<Morlaven::cMvText>(*m_source);
  std::unique_ptr<Morlaven::cMvText> second = first->SplitOff(m_position);
  m_first = first.get();
  m_second = second.get();
  m_heldFirst = std::move(first);
  m_heldSecond = std::move(second);
  return Redo();
}

std::uint32_t cMvTextSplitAction::Redo() {
  // Needs both parts in hand: if SplitOff returned no second part, the split is not made and no
  // hints are returned.
  if (m_split || !m_heldFirst || !m_heldSecond) return 0;
  AddBounds(m_document, *m_source);
  if (!m_document.SwapObject(m_source, m_heldFirst)) return 0;
  m_heldSource = std::move(m_heldFirst);  // the swap left the source in it
  // Looked up through the first part, because the source has just left the scene.
  cMvGroup* group = m_document.GetScene().FindParentGroup(m_first);
  auto& list = group->children;
  AddBounds(m_document, *m_first);
  AddBounds(m_document, *m_second);
  m_second->parent = group;
  // The second part goes directly above the first in index: with the first at 2 it is inserted at
  // 3, and later children move up by one.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(IndexIn(list, m_first) + 1), std::move(m_heldSecond));
  m_document.AddToSelection(m_second);
  m_split = true;
  return kReplaceHints;
}

std::uint32_t cMvTextSplitAction::Undo() {
  if (!m_split) return 0;
  cMvGroup* group = m_document.GetScene().FindParentGroup(m_first);
  if (!group) return 0;
  auto& list = group->children;
  // The second part first, wherever it went, so the first's index stays valid.
  if (cMvGroup* holder = m_document.GetScene().FindParentGroup(m_second)) {
    auto& secondList = holder->children;
    const std::size_t at = IndexIn(secondList, m_second);
    AddBounds(m_document, *m_second);
    m_heldSecond = std::move(secondList[at]);
    secondList.erase(secondList.begin() + static_cast<std::ptrdiff_t>(at));
  }
  const std::size_t at = IndexIn(list, m_first);
  AddBounds(m_document, *m_first);
  // This path writes the list slot directly instead of calling SwapObject, so it sets the parent
  // itself. The source returns to wherever the first part stands now, which need not be its old
  // place.
  m_source->parent = group;
  m_heldFirst = std::move(list[at]);
  list[at] = std::move(m_heldSource);
  AddBounds(m_document, *m_source);
  m_document.Select(m_source, false, false);
  m_split = false;
  return kReplaceHints;
}

std::uint64_t cMvTextSplitAction::GetSize() const {
  std::uint64_t size = 64;
  // Both parts are counted through the raw pointers whether or not they are in the scene; before
  // Do they are null and the size is 64.
  if (m_first) size += static_cast<std::uint64_t>(m_first->GetMemorySize());
  if (m_second) size += static_cast<std::uint64_t>(m_second->GetMemorySize());
  return size;
}

void cMvTextSplitAction::TallyShared(Pattern::cSharedTally& tally) const {
  if (m_first) m_first->TallyShared(tally);
  if (m_second) m_second->TallyShared(tally);
}

bool cMvTextSplitAction::IsMergeableWith(const Pattern::cAction& newest) const {
  const auto* other = dynamic_cast<const cMvTextSplitAction*>(&newest);
  return other && other->m_source == m_source;
}

// --- cMvObjectOrderAction ---

cMvObjectOrderAction::cMvObjectOrderAction(cMvDoc& document, cMvGroup& target, std::size_t targetIndex)
    : m_document(document), m_target(&target), m_targetIndex(targetIndex) {}

std::uint32_t cMvObjectOrderAction::Do() {
  m_entries.clear();
  struct cLevel {
    cMvGroup* group;
    std::size_t position;
  };
  // Depth-first walk with its own stack, recording selected objects in tree order. A selected
  // group is recorded but not entered, so its contents travel with it and are not moved
  // separately.
  std::vector<cLevel> stack{{&m_document.GetScene().root, 0}};
  while (!stack.empty()) {
    cLevel& level = stack.back();
    auto& list = level.group->children;
    if (level.position >= list.size()) {
      stack.pop_back();
      continue;
    }
    // The position advances before a child group is pushed, so the walk resumes at the next
    // sibling when that group is finished.
    const std::size_t index = level.position++;
    cMvObject* object = list[index].get();
    if (m_document.IsSelected(object)) {
      cEntry entry;
      entry.group = level.group;
      entry.index = index;
      entry.object = object;
      m_entries.push_back(std::move(entry));
    } else if (auto* group = dynamic_cast<cMvGroup*>(object)) {
      stack.push_back({group, 0});  // level may dangle from here on
    }
  }
  for (const cEntry& entry : m_entries)
    if (entry.group == m_target && entry.index < m_targetIndex && m_targetIndex > 0) --m_targetIndex;
  return Redo();
}

std::uint32_t cMvObjectOrderAction::Redo() {
  // Lifts from the last entry to the first, so the recorded indexes stay right: with entries at 1
  // and 3 of one list, taking 1 first would shift the other to 2. An entry whose slot no longer
  // holds its object is left where it is.
  for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
    auto& list = it->group->children;
    if (it->index < list.size() && list[it->index].get() == it->object) {
      it->held = std::move(list[it->index]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(it->index));
    }
  }
  auto& selection = m_document.SelectionVector();
  selection.clear();
  auto& target = m_target->children;
  // Clamped only after the lifting, which may have shortened the target list. Advancing at with
  // each insertion keeps the objects in tree order.
  std::size_t at = std::min(m_targetIndex, target.size());
  for (cEntry& entry : m_entries) {
    if (!entry.held) continue;
    AddBounds(m_document, *entry.object);
    entry.object->parent = m_target;
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(at++), std::move(entry.held));
    selection.push_back(entry.object);
  }
  m_document.UpdateGroupBounds();
  return kReplaceHints;
}

// Takes every object out of the target before putting any back, since in a move within one group
// the moved objects would upset the old indexes.
std::uint32_t cMvObjectOrderAction::Undo() {
  auto& target = m_target->children;
  for (cEntry& entry : m_entries) {
    const std::size_t at = IndexIn(target, entry.object);
    if (at == target.size()) continue;
    entry.held = std::move(target[at]);
    target.erase(target.begin() + static_cast<std::ptrdiff_t>(at));
  }
  auto& selection = m_document.SelectionVector();
  selection.clear();
  // Going forwards fills the lower indexes first, so each recorded index is right when reached:
  // from A, C, putting B back at 1 and then D at 3 gives A, B, C, D.
  for (cEntry& entry : m_entries) {
    if (!entry.held) continue;
    auto& list = entry.group->children;
    AddBounds(m_document, *entry.object);
    entry.object->parent = entry.group;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(entry.index, list.size())),
                std::move(entry.held));
    selection.push_back(entry.object);
  }
  m_document.UpdateGroupBounds();
  return kReplaceHints;
}

// --- attribute actions ---

cMvObjectRenameAction::cMvObjectRenameAction(cMvDoc& document, const std::vector<cMvObject*>& objects,
                                             const char16_t* name)
    : m_document(document) {
  m_name.Assign(name ? name : u"");
  for (cMvObject* object : objects) {
    // Objects that already bear the name are left out, so Undo and Redo touch only real changes.
    // m_oldNames grows in step with m_objects and is read by the same index.
    if (!object || object->name == m_name) continue;
    m_objects.push_back(object);
    m_oldNames.emplace_back();
    m_oldNames.back().AssignCopy(object->name);
  }
}

std::uint32_t cMvObjectRenameAction::Undo() {
  for (std::size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->name.AssignCopy(m_oldNames[i]);
  return MvHint::kAttributes;
}

std::uint32_t cMvObjectRenameAction::Redo() {
  for (cMvObject* object : m_objects) object->name.AssignCopy(m_name);
  return MvHint::kAttributes;
}

cMvObjectShowAction::cMvObjectShowAction(cMvDoc& document, const std::vector<cMvObject*>& objects, bool show)
    : m_document(document), m_show(show ? 1 : 0) {
  // Keeping only objects whose flag differs lets Undo write the opposite value to all of them
  // without storing old ones. This relies on visible being 0 or 1.
  for (cMvObject* object : objects)
    if (object && object->visible != m_show) m_objects.push_back(object);
}

void cMvObjectShowAction::Set(std::uint8_t value) {
  for (cMvObject* object : m_objects) {
    object->visible = value;
    // Marked for hiding as well as showing, since the area has to be redrawn either way.
    AddBounds(m_document, *object);
  }
}

std::uint32_t cMvObjectShowAction::Undo() {
  Set(m_show ? 0 : 1);
  return MvHint::kAttributes | MvHint::kPixels;
}

std::uint32_t cMvObjectShowAction::Redo() {
  Set(m_show);
  return MvHint::kAttributes | MvHint::kPixels;
}

// Filters as the visibility action does, so one flag is enough to undo. Locking adds no dirty
// area, so no document is needed here.
cMvObjectLockAction::cMvObjectLockAction(const std::vector<cMvObject*>& objects, bool lock) : m_lock(lock ? 1 : 0) {
  for (cMvObject* object : objects)
    if (object && object->locked != m_lock) m_objects.push_back(object);
}

std::uint32_t cMvObjectLockAction::Undo() {
  for (cMvObject* object : m_objects) object->locked = m_lock ? 0 : 1;
  return MvHint::kAttributes;
}

std::uint32_t cMvObjectLockAction::Redo() {
  for (cMvObject* object : m_objects) object->locked = m_lock;
  return MvHint::kAttributes;
}

cMvObjectBlendingAction::cMvObjectBlendingAction(cMvDoc& document, const std::vector<cMvObject*>& objects,
                                                 std::int32_t mode)
    : m_document(document) {
  // The old mode is stored per graphic because the graphics may differ. The braces follow cEntry's
  // order: graphic, new mode, old mode.
  for (cMvObject* object : objects)
    if (auto* graphic = dynamic_cast<cMvGraphic*>(object)) m_entries.push_back({graphic, mode, graphic->blendMode});
}

std::uint32_t cMvObjectBlendingAction::Undo() {
  for (cEntry& entry : m_entries) {
    entry.graphic->blendMode = entry.oldMode;
    AddBounds(m_document, *entry.graphic);
  }
  return MvHint::kContent;
}

std::uint32_t cMvObjectBlendingAction::Redo() {
  for (cEntry& entry : m_entries) {
    entry.graphic->blendMode = entry.newMode;
    AddBounds(m_document, *entry.graphic);
  }
  return MvHint::kContent;
}

cMvObjectOpacityAction::cMvObjectOpacityAction(cMvDoc& document, const std::vector<cMvObject*>& objects,
                                               std::uint8_t opacity)
    : m_document(document) {
  // Graphics already at this opacity get an entry too; for them Undo and Redo write the same
  // value.
  for (cMvObject* object : objects)
    if (auto* graphic = dynamic_cast<cMvGraphic*>(object)) m_entries.push_back({graphic, opacity, graphic->opacity});
}

std::uint32_t cMvObjectOpacityAction::Undo() {
  for (cEntry& entry : m_entries) {
    entry.graphic->opacity = entry.oldOpacity;
    AddBounds(m_document, *entry.graphic);
  }
  return MvHint::kContent;
}

std::uint32_t cMvObjectOpacityAction::Redo() {
  for (cEntry& entry : m_entries) {
    entry.graphic->opacity = entry.newOpacity;
    AddBounds(m_document, *entry.graphic);
  }
  return MvHint::kContent;
}
