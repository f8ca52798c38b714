// New layers and groups, the picture painting goes into, grouping, ungrouping,
// duplicating and deleting objects.
#include <algorithm>
#include <new>

#include "editor/actions/object_apply_actions.h"
#include "document/group_nesting.h"
#include "editor/doc.h"
#include "editor/doc_limits.h"
#include "editor/doc_host.h"
#include "editor/object_commands.h"
#include "editor/paint_notice.h"
#include "editor/update_hints.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

using Morlaven::cMvBackground;
using Morlaven::cMvGraphic;
using Morlaven::cMvGroup;
using Morlaven::cMvImage;
using Morlaven::cMvObject;

namespace {

bool IsGroup(const cMvObject* o) { return dynamic_cast<const cMvGroup*>(o) != nullptr; }

// The list's size stands for "not found", so callers compare with it before they use the index.
std::size_t IndexIn(const cMvObject::tChildren& list, const cMvObject* object) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == object) return i;
  return list.size();
}

// "New " followed directly by the object's name.
Container::cWideString NewLabel(const cMvObject& object) {
  Container::cWideString label;
  label.Assign(GetUIText(IDS_ACTION_NEW_FRONT));
  label.Append(object.name);
  return label;
}

// The child indices from the root down to the object; empty when it is not in the tree.
std::vector<std::size_t> PathOf(const cMvObject& root, const cMvObject* object) {
  std::vector<std::size_t> path;
  struct cLevel {
    const cMvObject* holder;
    std::size_t position;
  };
  std::vector<cLevel> stack{{&root, 0}};
  while (!stack.empty()) {
    // This reference dies when the push below makes the vector grow, so the position is advanced
    // before that and `level` is not touched afterwards.
    cLevel& level = stack.back();
    if (level.position >= level.holder->children.size()) {
      stack.pop_back();
      continue;
    }
    const cMvObject* child = level.holder->children[level.position++].get();
    if (child == object) {
      // Each level's position has already stepped past the child being visited, hence the minus
      // one. For the second child of the root's third child the positions are 3 and 2, and the
      // path is {2, 1}.
      for (const cLevel& l : stack) path.push_back(l.position - 1);
      return path;
    }
    if (!child->children.empty()) stack.push_back({child, 0});
  }
  return path;
}

// The reverse of PathOf. An empty path, its sign for an object not in the tree, gives null rather
// than the root, as does an index past the end of a list.
cMvObject* AtPath(cMvObject& root, const std::vector<std::size_t>& path) {
  cMvObject* object = &root;
  for (std::size_t i : path) {
    if (i >= object->children.size()) return nullptr;
    object = object->children[i].get();
  }
  return path.empty() ? nullptr : object;
}

}  // namespace

// The scene backup maps the selection to the copy in tree order; these
// commands work in selection order and from the current object, so the order
// picked is put back.
void BackupSceneKeepingOrder(cMvDoc& document, const char16_t* label) {
  // Places are noted as index paths, not pointers, because the backup leaves the selection naming
  // other objects; the same path leads to the matching object in the tree afterwards.
  std::vector<std::vector<std::size_t>> paths;
  for (cMvObject* object : document.GetSelection()) paths.push_back(PathOf(document.GetScene().root, object));
  document.BackupScene(label);
  cMvDoc::tObjectList ordered;
  for (const auto& path : paths)
    if (cMvObject* object = AtPath(document.GetScene().root, path)) ordered.push_back(object);
  // The picked order is put back only if every object was found again; otherwise the selection the
  // backup made stands, so that none is lost.
  if (ordered.size() == document.GetSelection().size()) document.SelectionVector() = ordered;
}

// --- new objects ---

namespace {

// Inserts one new object just above the current one in its group (the top
// of that group when the current object is not in it), recorded.
void InsertNew(cMvDoc& document, std::unique_ptr<cMvObject> object) {
  Morlaven::cMvScene& scene = document.GetScene();
  cMvObject* current = document.GetCurrentObject();
  cMvGroup* group = scene.FindParentGroup(current);
  if (!group) group = &scene.root;
  const std::size_t at = IndexIn(group->children, current);
  // Lists run from bottom to top, so one past the current object is just above it: index 2 gives
  // 3. An object that was not found gives the end, the top of the group.
  const std::size_t index = at < group->children.size() ? at + 1 : group->children.size();
  // Made before the object is moved into the list below, after which `object` is null.
  const Container::cWideString label = NewLabel(*object);
  std::vector<std::unique_ptr<cMvObject>> objects;
  objects.push_back(std::move(object));
  document.AddAction(std::make_unique<cMvObjectInsertAction>(document, std::move(objects), *group, index),
                     label.c_str());
}

// The nesting of an empty group inserted as InsertNew places it.
bool EmptyGroupFits(const cMvDoc& document) {
  // Picks the group the same way as InsertNew. The two must stay in step, or the check would
  // measure a different place from the one used.
  auto& scene = const_cast<Morlaven::cMvScene&>(document.GetScene());  // the search changes nothing
  const cMvGroup* group = scene.FindParentGroup(document.GetCurrentObject());
  if (!group) group = &scene.root;
  return Morlaven::GroupNesting(*group) + 1 <= Morlaven::kMaxGroupNesting;
}

}  // namespace

void cMvDoc::NewImageLayer() {
  auto image = std::make_unique<cMvImage>();
  image->locked = 0;
  image->name.Format(GetUIText(IDS_TMP_IMAGE), static_cast<int>(m_scene->CountObjects(image.get())));
  InsertNew(*this, std::move(image));
  UpdateAllViews(nullptr, MvHint::kSelection, nullptr);
  // The flag belongs to the document, not to one object. Left on, it would send painting into the
  // mask of the next masked graphic that becomes current.
  m_maskEditing = false;
}

void cMvDoc::NewEmptyGroup() {
  // Checked before anything is made, so a refusal leaves no undo step and no change.
  if (!EmptyGroupFits(*this)) return;
  auto group = std::make_unique<cMvGroup>();
  group->name.Format(GetUIText(IDS_TMP_GROUP), static_cast<int>(m_scene->CountObjects(group.get())));
  InsertNew(*this, std::move(group));
  UpdateAllViews(nullptr, MvHint::kAttributes, nullptr);
}

bool cMvDoc::IsBackgroundSelected() const {
  const auto& top = m_scene->root.children;
  // Only the lowest object at the top level can count as the background; an empty scene answers
  // false.
  return !top.empty() && dynamic_cast<const cMvBackground*>(top.front().get()) && IsSelected(top.front().get());
}

// --- paint targets ---

namespace {

// Steps 3 to 5 of choosing a paint target: the current image, the top image
// when nothing is selected, or a new layer when asked to create one.
cMvImage* ImageTarget(cMvDoc& document, bool create) {
  cMvObject* current = document.GetCurrentObject();
  if (auto* image = dynamic_cast<cMvImage*>(current)) return image;
  auto& top = document.GetScene().root.children;
  // Only when nothing is current is the topmost object tried, and just that one: if it is no
  // image, the ones below are not searched. This branch changes the selection even when `create`
  // is false.
  if (!current && !top.empty()) {
    if (auto* image = dynamic_cast<cMvImage*>(top.back().get())) {
      document.Select(image, false, false);
      document.UpdateAllViews(nullptr, MvHint::kSelection, nullptr);
      return image;
    }
  }
  if (!create) return nullptr;
  document.NewImageLayer();
  // NewImageLayer returns nothing, so the new layer is picked up as the current object. The test
  // below against the earlier current object tells whether a new one really took over.
  cMvObject* made = document.GetCurrentObject();
  document.Select(made, false, false);
  document.UpdateAllViews(nullptr, MvHint::kSelection, nullptr);
  // A stroke over a text or shape lands on a layer the user did not ask for (an eraser's
  // does nothing there): the status bar says where it went.
  if (current && made && made != current)
    if (cMvDocHost* host = GetDocHost()) {
      Container::cWideString text;
      text.Format(GetUIText(IDS_PAINT_ON_NEW_LAYER), made->name.c_str());
      host->SetStatusText(text.c_str());
      SetPaintNotice(document, text.c_str());
    }
  return dynamic_cast<cMvImage*>(made);
}

}  // namespace

namespace {

struct cPaintNotice {
  const cMvDoc* document = nullptr;
  Container::cWideString text;
};

// One slot serves all documents, so a new notice replaces one not yet taken, whichever document it
// was for.
cPaintNotice& Notice() {
  static cPaintNotice notice;
  return notice;
}

}  // namespace

void SetPaintNotice(const cMvDoc& document, const char16_t* text) {
  Notice().document = &document;
  Notice().text.Assign(text ? text : u"");
}

// Hands the notice out once: the text is copied, then the slot is reset. A call for another
// document gets an empty text and leaves the notice waiting. The document pointer is only
// compared, never followed.
Container::cWideString TakePaintNotice(const cMvDoc& document) {
  Container::cWideString text;
  if (Notice().document != &document) return text;
  text.AssignCopy(Notice().text);
  Notice() = cPaintNotice{};
  return text;
}

// The order decides where a stroke lands: the quick mask goes before everything, then the current
// graphic's layer mask while masks are being edited, then an image. A mask that is switched off
// still receives the paint, as layerMaskEnabled is not looked at.
Morlaven::cMvPicture* cMvDoc::GetPaintTarget(bool create) {
  if (IsQuickMaskMode()) return m_scene->quickMask.get();
  if (auto* graphic = dynamic_cast<cMvGraphic*>(GetCurrentObject()); graphic && graphic->layerMask && m_maskEditing)
    return graphic->layerMask.get();
  return ImageTarget(*this, create);
}

cMvImage* cMvDoc::GetImageTarget(bool create) { return ImageTarget(*this, create); }

// --- grouping ---

bool CanGroupSelection(const cMvDoc& document) {
  const auto& selection = document.GetSelection();
  // In these two cases NewGroup makes an empty group, so the empty group's limit is the one that
  // applies.
  if (selection.empty() || document.IsBackgroundSelected()) return EmptyGroupFits(document);
  // The walk of GroupSelected without taking anything: the last selected object
  // met names the group that receives the new one.
  const cMvGroup* container = nullptr;
  int deepest = 0;
  struct cLevel {
    const cMvGroup* group;
    std::size_t position;
  };
  std::vector<cLevel> stack{{&document.GetScene().root, 0}};
  while (!stack.empty()) {
    cLevel& level = stack.back();
    if (level.position >= level.group->children.size()) {
      stack.pop_back();
      continue;
    }
    const cMvObject* object = level.group->children[level.position++].get();
    // A selected object moves as a whole, so the walk does not enter it; GroupHeight accounts for
    // the groups it brings along.
    if (document.IsSelected(object)) {
      container = level.group;
      deepest = std::max(deepest, Morlaven::GroupHeight(*object));
      continue;
    }
    if (const auto* inner = dynamic_cast<const cMvGroup*>(object)) stack.push_back({inner, 0});
  }
  // Adds up the receiving group, the new group and the tallest thing going into it: nesting 2 with
  // a height of 3 makes 2 + 1 + 3 = 6, which may equal the limit but not pass it. With no
  // container nothing would be grouped, so the answer is yes.
  return !container || Morlaven::GroupNesting(*container) + 1 + deepest <= Morlaven::kMaxGroupNesting;
}

bool CanAddEmptyGroup(const cMvDoc& document) { return EmptyGroupFits(document); }

void cMvDoc::NewGroup() {
  if (!CanGroupSelection(*this)) return;
  if (m_selection.empty() || IsBackgroundSelected())
    NewEmptyGroup();
  else
    GroupSelected();
  UpdateAllViews(nullptr, MvHint::kAttributes | MvHint::kSelection, nullptr);
}

void cMvDoc::GroupSelected() {
  // The limit is checked before the backup, so a refused command leaves no undo step.
  if (m_selection.empty() || !CanGroupSelection(*this)) return;
  BackupSceneKeepingOrder(*this, GetUIText(IDS_OBJECT_TYPE_GROUP));
  auto group = std::make_unique<cMvGroup>();
  const cRect united = Morlaven::cMvObjects::GetBounds(m_selection, true);
  group->transform.position = {united.left, united.top};
  // The position carries the place and the bounds only the size: a union from (10, 20) to (110,
  // 70) gives position (10, 20) and bounds {0, 0, 100, 50}.
  group->bounds = {0, 0, united.right - united.left, united.bottom - united.top};
  group->UpdateMatrix();

  // Selected objects leave their lists in tree order; the last one taken
  // (the topmost) marks where the group goes.
  std::vector<std::unique_ptr<cMvObject>> taken;
  cMvGroup* container = nullptr;
  std::size_t containerIndex = 0;
  struct cLevel {
    cMvGroup* group;
    std::size_t position;
  };
  std::vector<cLevel> stack{{&m_scene->root, 0}};
  while (!stack.empty()) {
    // A copy, since the push below may move the stack's storage. Progress is therefore written
    // through stack.back().
    cLevel level = stack.back();
    auto& list = level.group->children;
    if (level.position >= list.size()) {
      stack.pop_back();
      continue;
    }
    cMvObject* object = list[level.position].get();
    if (IsSelected(object)) {
      taken.push_back(std::move(list[level.position]));
      // The next sibling slides into this position, so it is not advanced. With B and D selected
      // in A, B, C, D, B goes at 1 and D at 2, leaving A, C; the group is inserted at 2, above C.
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(level.position));
      container = level.group;
      containerIndex = level.position;
      continue;
    }
    ++stack.back().position;
    if (auto* inner = dynamic_cast<cMvGroup*>(object)) stack.push_back({inner, 0});
  }
  if (taken.empty() || !container) return;

  group->name.Format(GetUIText(IDS_TMP_GROUP), static_cast<int>(m_scene->CountObjects(group.get())));
  for (auto& object : taken) {
    object->parent = group.get();
    object->UpdateMatrix();
    group->children.push_back(std::move(object));
  }
  group->parent = container;
  group->UpdateMatrix();
  cMvGroup* raw = group.get();
  auto& list = container->children;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(containerIndex, list.size())), std::move(group));
  // The groups the objects left keep their bounds up to date.
  m_scene->root.UpdateBounds();
  Select(raw, false, false);
}

void cMvDoc::UngroupSelected() {
  BackupSceneKeepingOrder(*this, GetUIText(IDS_ACTION_UNGROUP));
  // Gathered before the selection is emptied. Selected objects that are not groups stay where they
  // are but are no longer selected.
  std::vector<cMvGroup*> groups;
  for (cMvObject* object : m_selection)
    if (auto* group = dynamic_cast<cMvGroup*>(object)) groups.push_back(group);
  m_selection.clear();
  m_pathPoints.clear();
  for (cMvGroup* group : groups) {
    cMvGroup* container = m_scene->FindParentGroup(group);
    if (!container) continue;
    auto& list = container->children;
    std::size_t at = IndexIn(list, group);
    if (at == list.size()) continue;
    // Takes ownership so that the group outlives its removal from the list while its children are
    // moved out.
    std::unique_ptr<cMvObject> owned = std::move(list[at]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto& child : owned->children) {
      m_selection.push_back(child.get());
      child->parent = container;
      child->UpdateMatrix();
      // Stepping `at` keeps the children in order in the group's old place: A, G(x, y), B becomes
      // A, x, y, B.
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(at++), std::move(child));
    }
    // The moves left null entries behind; they go before the group is destroyed.
    owned->children.clear();
    container->UpdateBounds();
  }
}

// --- duplicating and deleting ---

void cMvDoc::DuplicateSelection() {
  if (m_selection.empty()) return;
  BackupSceneKeepingOrder(*this, GetUIText(IDS_ACTION_DUPLICATE));
  NormalizeSelection();
  tObjectList listed;
  m_scene->CollectInTreeOrder(listed, m_selection);
  if (listed.empty()) return;
  // All copies go into the group of the topmost listed object, even copies of objects from other
  // groups.
  cMvGroup* container = m_scene->FindParentGroup(listed.back());
  if (!container) return;
  std::size_t index = IndexIn(container->children, listed.back());
  if (index == container->children.size()) return;
  tObjectList copies;
  for (cMvObject* object : listed) {
    try {
      // The returned index is where the copy sits, so each copy lands just above the one before.
      // With X and Y picked in X, Y, Z the result is X, Y, copy of X, copy of Y, Z.
      index = m_scene->InsertObjectCopy(*container, index + 1, *object);
    } catch (const std::bad_alloc&) {
      break;  // what was copied stays; the backup undoes it all
    }
    cMvObject* copy = container->children[index].get();
    if (object->name.IsEmpty())
      copy->name.Format(GetUIText(IDS_OBJECT_COPY_NAME), GetUIText(IDS_UNTITLE));
    else
      copy->name.Format(GetUIText(IDS_OBJECT_COPY_NAME), object->name.c_str());
    copies.push_back(copy);
  }
  m_selection.clear();
  for (cMvObject* copy : copies) Select(copy, true, false);
  if (container != &m_scene->root) m_scene->root.UpdateBounds();
  SetDirtyToCanvas();
  UpdateAllViews(nullptr, MvHint::kContent, nullptr);
}

// Deletes the selection and picks what is selected next, but records no undo step and updates no
// view: callers back up the scene first and refresh the views after.
void cMvDoc::DeleteSelectedObjects() {
  cMvObject* const current = GetCurrentObject();
  cMvDocTool* const tool = ActiveTool();
  cMvObject* kept = nullptr;
  cMvObject* candidate = nullptr;
  struct cLevel {
    cMvObject* holder;
    std::size_t position;
  };
  std::vector<cLevel> stack{{&m_scene->root, 0}};
  while (!stack.empty()) {
    cLevel level = stack.back();
    auto& list = level.holder->children;
    if (level.position >= list.size()) {
      stack.pop_back();
      continue;
    }
    cMvObject* object = list[level.position].get();
    if (IsSelected(object)) {
      AddDirtyRect(object->GetBounds(true));
      // The next selection is the last unlocked object passed before the current one, leaving out
      // those being deleted. With a locked background, A, B and C, deleting B and C while C is
      // current selects A. If nothing unlocked came earlier, nothing is selected.
      if (object == current) candidate = kept;
      // The tool is told while the object still exists, so it can let go of it before the erase
      // below destroys it.
      if (tool) tool->OnObjectRemoved(object);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(level.position));  // deletes it
      continue;
    }
    ++stack.back().position;
    if (!object->locked) kept = object;
    if (IsGroup(object)) stack.push_back({object, 0});
  }
  // The old entries point to destroyed objects, so they go before the new choice is added.
  m_selection.clear();
  if (candidate) m_selection.push_back(candidate);
  m_scene->root.UpdateBounds();
}

void cMvDoc::DeleteSelectionCommand() {
  if (m_selection.empty()) return;
  BackupSceneKeepingOrder(*this, GetUIText(IDS_ACTION_OBJECT_SELECTION_DELETE));
  DeleteSelectedObjects();
  // The object whose mask was being edited may be gone, so mask editing ends with the deletion.
  m_maskEditing = false;
  UpdateAllViews(nullptr, MvHint::kContent | MvHint::kSelection | MvHint::kPixels, nullptr);
}
