// Merging layers into fewer images, converting objects to images, and copying,
// pasting and deleting layer styles.
#include <memory>
#include <new>

#include "document/group.h"
#include "editor/actions/object_actions.h"
#include "editor/clipboard.h"
#include "editor/doc_command_hooks.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/update_hints.h"
#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "resources/resource_ids.h"

using Morlaven::cMvBackground;
using Morlaven::cMvGraphic;
using Morlaven::cMvGroup;
using Morlaven::cMvImage;
using Morlaven::cMvObject;

namespace {

// Keeps the host's wait cursor up while the object lives, so every way out of the scope ends it.
// The host is looked up once, so Begin and End reach the same one; without a host both do nothing.
// A copy would end the cursor twice, hence none is allowed.
class cWaitCursor {
 public:
  cWaitCursor() : m_host(GetDocHost()) {
    if (m_host) m_host->BeginWaitCursor();
  }
  ~cWaitCursor() {
    if (m_host) m_host->EndWaitCursor();
  }
  cWaitCursor(const cWaitCursor&) = delete;
  cWaitCursor& operator=(const cWaitCursor&) = delete;

 private:
  cMvDocHost* m_host;
};

// Without a host the callers share one static clipboard, so they get a usable reference either
// way. What was put there is not carried over to a host that appears later.
cInternalClipboard& InternalClipboard() {
  static cInternalClipboard own;
  cMvDocHost* host = GetDocHost();
  return host ? host->GetInternalClipboard() : own;
}

bool IsGroup(const cMvObject* o) { return dynamic_cast<const cMvGroup*>(o) != nullptr; }

// Every graphic among the objects, descending depth-first into groups.
void CollectGraphics(const std::vector<cMvObject*>& objects, std::vector<cMvObject*>& out) {
  for (cMvObject* object : objects) {
    if (dynamic_cast<cMvGraphic*>(object)) {
      out.push_back(object);
    } else if (IsGroup(object)) {
      std::vector<cMvObject*> children;
      for (auto& child : object->children) children.push_back(child.get());
      CollectGraphics(children, out);
    }
  }
}

// A hidden group is skipped with all it holds, even children whose own flag says visible. A
// visible group is added before its children, so the selection can name both a group and its
// contents; MergeCommand normalizes it before merging.
void SelectVisibleIn(cMvDoc& document, cMvObject& holder) {
  for (auto& child : holder.children) {
    if (!child->visible) continue;
    document.AddToSelection(child.get());
    if (IsGroup(child.get())) SelectVisibleIn(document, *child);
  }
}

// A new image of the group's visible children over its bounds; null for
// empty bounds or short memory.
std::unique_ptr<cMvImage> GroupAsImage(cMvObject& group) {
  const cRect bounds = group.GetBounds(true);
  if (RectIsEmpty(bounds)) return nullptr;
  auto image = std::make_unique<cMvImage>();
  // Short memory shows in two ways: a false from Create32 gives null here, while a std::bad_alloc
  // passes to the callers, which catch it.
  if (!image->picture.Create32(bounds.right - bounds.left, bounds.bottom - bounds.top)) return nullptr;
  image->picture.Fill(0);
  // Bounds from (10, 20) to (110, 70) give a picture of 100 x 50 placed at (10, 20), so the pixels
  // stay where the group showed them.
  image->transform.position = {bounds.left, bounds.top};
  image->UpdateMatrix();
  Painter::cCanvas canvas(image->picture);
  static_cast<cMvGroup&>(group).DrawChildrenRelativeTo(canvas, *image);
  return image;
}

}  // namespace

void cMvDoc::MergeCommand() {
  BackupScene(GetUIText(IDS_ACTION_MERGE));
  NormalizeSelection();
  // The merge reads the selected objects, so they are deleted only afterwards. The merged image is
  // not in the selection yet and so survives that deletion.
  cMvObject* merged = GetScene().MergeIntoImage(GetSelection());
  DeleteSelectedObjects();
  // DeleteSelectedObjects can leave a remaining object selected; it is dropped so that only the
  // merged image ends up selected.
  SelectionVector().clear();
  if (merged) SelectionVector().push_back(merged);
  SetModified(true);
  SetDirtyToCanvas();
  UpdateAllViews(nullptr, MvHint::kContent | MvHint::kSelection, nullptr);
}

void cMvDoc::SelectVisibleForMerge() { SelectVisibleIn(*this, GetScene().root); }

void cMvDoc::MergeVisibleCommand() {
  cWaitCursor wait;
  // The walk only adds to the selection, so what was picked before has to go first, or a hidden
  // object could be merged too.
  SelectionVector().clear();
  GetPathPoints().clear();
  SelectVisibleForMerge();
  MergeCommand();
}

void cMvDoc::MergeToBackground() {
  BackupScene(GetUIText(IDS_ACTION_MERGE_TO_BACKGROUND));
  // Read after the backup, which maps the selection to the scene's copy, and before the selection
  // is emptied.
  cMvObject* current = GetCurrentObject();
  SelectionVector().clear();
  GetPathPoints().clear();
  GetScene().MergeObjects(current);
  if (cMvBackground* background = GetScene().GetBackground()) SelectionVector().push_back(background);
  SetModified(true);
  SetDirtyToCanvas();
  UpdateAllViews(nullptr, MvHint::kContent, nullptr);
}

void cMvDoc::Flatten() {
  BackupScene(GetUIText(IDS_ACTION_FLATTEN));
  SelectionVector().clear();
  GetPathPoints().clear();
  GetScene().MergeObjects(nullptr);
  if (cMvBackground* background = GetScene().GetBackground()) SelectionVector().push_back(background);
  SetModified(true);
  SetDirtyToCanvas();
  UpdateAllViews(nullptr, MvHint::kContent | MvHint::kSelection, nullptr);
}

void cMvDoc::ConvertSelectedToImage() {
  BackupScene(GetUIText(IDS_ACTION_CONVERT_TO_IMAGE));
  NormalizeSelection();
  const tObjectList selected = GetSelection();
  tObjectList images;
  for (cMvObject* object : selected) {
    std::unique_ptr<cMvObject> replacement;
    try {
      if (auto* graphic = dynamic_cast<cMvGraphic*>(object))
        replacement = std::make_unique<cMvImage>(*graphic);
      else if (IsGroup(object))
        replacement = GroupAsImage(*object);
    } catch (const std::bad_alloc&) {
      replacement.reset();
    }
    if (!replacement) continue;
    cMvObject* image = replacement.get();
    if (!GetScene().ReplaceObject(object, replacement)) continue;
    // After a successful swap `replacement` owns the old object, so its parent can still be read
    // here. The reset that destroys it must stay below this line.
    image->parent = object->parent;
    replacement.reset();  // the replaced object
    images.push_back(image);
  }
  // Up to here the selection still names the objects destroyed in the loop. Objects that could not
  // be converted stay in the scene but drop out of the selection.
  SelectionVector() = images;
  SetModified(true);
  SetDirtyToCanvas();
  UpdateAllViews(nullptr, MvHint::kContent | MvHint::kSelection, nullptr);
}

void cMvDoc::MergeSceneStyles() {
  BackupScene(GetUIText(IDS_ACTION_MERGE_SCENE_STYLES));
  Morlaven::cMvScene& scene = GetScene();
  scene.Render();
  // With the style off there is no styled picture: the composite stands for it.
  const Painter::cPicture& styled = scene.styledComposite.IsEmpty() ? scene.composite : scene.styledComposite;
  // `styled` refers to a picture inside the scene, which the resizing, merging and rendering below
  // may change, so the pixels are copied out first.
  Painter::cPicture copy;
  if (!copy.CreateCopy(styled)) return;
  // The copied picture already shows the scene style; left in place, the style would be applied to
  // it a second time.
  scene.sceneStyle.items.clear();
  if (!scene.SetSizeAndExif({copy.width, copy.height})) return;
  SelectionVector().clear();
  GetPathPoints().clear();
  scene.MergeObjects(nullptr);
  for (auto& child : scene.root.children)
    if (!child->locked) SelectionVector().push_back(child.get());
  DeleteSelectedObjects();
  auto image = std::make_unique<cMvImage>();
  if (image->picture.Create32(copy.width, copy.height)) {
    image->picture.Fill(0);
    Painter::cCanvas canvas(image->picture);
    canvas.Blend({0, 0}, copy, cRect{0, 0, copy.width, copy.height}, 0, 255);
    cMvImage* raw = image.get();
    scene.root.AddChild(std::move(image));
    SelectionVector().assign(1, raw);
  } else {
    SelectionVector().clear();
  }
  SetModified(true);
  SetDirtyToCanvas();
  scene.Render();
  UpdateAllViews(nullptr, MvHint::kAll, nullptr);
}

void cMvDoc::MergeStyles() {
  BackupScene(GetUIText(IDS_ACTION_MERGE_STYLES));
  NormalizeSelection();
  const tObjectList selected = GetSelection();
  tObjectList images;
  for (cMvObject* object : selected) {
    std::unique_ptr<cMvObject> replacement;
    if (auto* graphic = dynamic_cast<cMvGraphic*>(object)) {
      const cRect bounds = graphic->GetBounds(true);
      auto image = std::make_unique<cMvImage>();
      image->name = graphic->name;
      const std::int32_t w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
      // Empty bounds skip only the drawing: the graphic is still replaced, by an image without a
      // picture. A failed Create32 instead leaves the graphic as it was.
      if (w > 0 && h > 0) {
        if (!image->picture.Create32(w, h)) continue;
        image->picture.Fill(0);
        const cPoint position = graphic->transform.position;
        // Moves the graphic for a moment so that the corner of its bounds falls on pixel (0, 0).
        // At position (50, 40) with bounds starting at (45, 35) it is drawn at (5, 5), then put
        // back, and the image goes to (45, 35). Putting it back matters because the graphic stays
        // in the scene if the swap below fails.
        graphic->SetPosition(position.x - bounds.left, position.y - bounds.top);
        Painter::cCanvas canvas(image->picture);
        graphic->Draw(canvas, cMatrix3::Identity());
        graphic->SetPosition(position.x, position.y);
      }
      image->SetPosition(bounds.left, bounds.top);
      image->Invalidate();
      replacement = std::move(image);
    } else if (IsGroup(object)) {
      try {
        replacement = GroupAsImage(*object);
      } catch (const std::bad_alloc&) {
        replacement.reset();
      }
    }
    if (!replacement) continue;
    cMvObject* image = replacement.get();
    if (!GetScene().ReplaceObject(object, replacement)) continue;
    image->parent = object->parent;
    replacement.reset();
    images.push_back(image);
  }
  SelectionVector() = images;
  SetModified(true);
  SetDirtyToCanvas();
  UpdateAllViews(nullptr, MvHint::kContent | MvHint::kSelection, nullptr);
  if (GetDocCommandHooks()) GetDocCommandHooks()->UpdateToolPanel();
}

void cMvDoc::CopyStyles() {
  auto* graphic = dynamic_cast<cMvGraphic*>(GetCurrentObject());
  if (!graphic) return;
  cInternalClipboard& clipboard = InternalClipboard();
  // The kind changes only once the copy succeeded, so a failed copy does not mark the clipboard as
  // holding styles.
  if (!clipboard.style.Assign(graphic->layerStyle)) return;
  clipboard.kind = cInternalClipboard::kStyles;
}

namespace {

// Gives every graphic the style (a copy) or none; answers the last changed.
cMvGraphic* ReplaceStyles(const std::vector<cMvObject*>& graphics, const Style::cStyle* style) {
  cMvGraphic* last = nullptr;
  for (cMvObject* object : graphics) {
    // The cast is unchecked: the lists come from CollectGraphics, which admits only graphics.
    auto* graphic = static_cast<cMvGraphic*>(object);
    graphic->layerStyle.items.clear();
    if (style) graphic->layerStyle.Assign(*style);
    graphic->MarkStyleDirty();
    last = graphic;
  }
  return last;
}

}  // namespace

void cMvDoc::PasteStyles(const Style::cStyle& style) {
  // The backup covers every graphic the walk reaches, those inside selected
  // groups too, so that undo gives each its own style back.
  tObjectList graphics;
  CollectGraphics(GetSelection(), graphics);
  if (!GetSelection().empty()) {
    // The action is built before ReplaceStyles runs, because it has to store the styles as they
    // were.
    AddAction(std::make_unique<cMvObjectStyleBackupAction>(*this, graphics), GetUIText(IDS_ACTION_STYLE));
    SetModified(true);
  }
  cMvGraphic* last = ReplaceStyles(graphics, &style);
  SetDirtyToCanvas();
  RenderDirtyRect(nullptr);
  if (last && GetDocCommandHooks()) GetDocCommandHooks()->ShowStyleListObject(last);
  UpdateAllViews(nullptr, MvHint::kContent, nullptr);
}

void cMvDoc::DeleteStyles() {
  tObjectList graphics;
  CollectGraphics(GetSelection(), graphics);
  if (!GetSelection().empty()) {
    AddAction(std::make_unique<cMvObjectStyleBackupAction>(*this, graphics), GetUIText(IDS_ACTION_STYLE));
    SetModified(true);
  }
  ReplaceStyles(graphics, nullptr);
  SetDirtyToCanvas();
  UpdateAllViews(nullptr, MvHint::kContent, nullptr);
}
