// The entry points through which every recorded edit reaches the history, the
// edit target, quick-mask mode, the attribute commands and Undo/Redo.
#include <algorithm>
#include <new>

#include "editor/actions/object_apply_actions.h"
#include "editor/actions/scene_actions.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/update_hints.h"
#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "resources/resource_ids.h"

using Morlaven::cMvGroup;
using Morlaven::cMvObject;

namespace {

// Sent on both entering and leaving quick-mask mode, since the region and the mask pixels change
// together either way.
constexpr std::uint32_t kQuickMaskRefresh = MvHint::kRegion | MvHint::kSelection | MvHint::kPixels;

// Keeps the wait cursor up for the life of a scope, early returns included. The host is remembered
// so that begin and end reach the same one, and copying is barred because a copy would end the
// cursor twice.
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

cMvDocTool* CurrentTool() { return GetDocHost() ? GetDocHost()->GetCurrentTool() : nullptr; }

// Undo and redo do nothing while this is true.
bool TextToolEditing() {
  cMvDocTool* tool = CurrentTool();
  return tool && tool->IsEditingText();
}

cMvQuickMaskSettings QuickMaskSettings() {
  return GetDocHost() ? GetDocHost()->GetQuickMaskSettings() : cMvQuickMaskSettings{};
}

void UseQuickMaskColors(bool on) {
  if (cMvDocHost* host = GetDocHost()) host->UseQuickMaskColors(on);
}

}  // namespace

// --- recording ---

void cMvDoc::RecordDoneAction(std::unique_ptr<Pattern::cAction> action, const char16_t* label) {
  if (!action) return;
  m_historyNotice.Empty();
  // Read before Record, which may drop old entries to stay within the byte limit;
  // TellDroppedHistory gets the earlier count to measure against.
  const std::uint64_t dropped = m_history.GetDroppedForBytes();
  m_history.Record(std::move(action), label);
  SetModified(true);
  TellDroppedHistory(dropped);
}

void cMvDoc::RefillHistoryPanel() {
  if (Pattern::cActionListView* view = Pattern::GetActionListView()) {
    // The panel is pointed at this document's history each time, as it may have been showing
    // another's.
    view->SetManager(&m_history);
    view->Refill();
  }
}

// Puts a clone in the object's place as a recorded step and returns the clone. Null means that
// nothing was recorded; after a success the caller should go on with the returned object, not the
// old one.
cMvObject* cMvDoc::ReplaceWithCopy(cMvObject* object, const char16_t* label) {
  if (!object) return nullptr;
  std::vector<std::unique_ptr<cMvObject>> copies;
  try {
    copies.push_back(object->Clone());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Taken before the vector is moved into the action; moving a unique_ptr leaves the object at the
  // same address.
  cMvObject* copy = copies.front().get();
  if (!copy) return nullptr;
  AddAction(std::make_unique<cMvObjectReplaceAction>(*this, tObjectList{object}, std::move(copies)), label);
  // Otherwise the next range selection would start from an object that is no longer in the tree.
  if (m_treeLink && m_treeLink->GetRangeAnchor() == object) m_treeLink->SetRangeAnchor(copy);
  return copy;
}

// Turns a graphic that is in the tree into an image built from it. With a label the change is a
// recorded step; without one it is swapped in directly, the old object is destroyed on return, and
// the caller's pointer to it must not be used again.
Morlaven::cMvImage* cMvDoc::ReplaceWithImage(cMvObject* object, const char16_t* label) {
  auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(object);
  if (!graphic || !m_scene->FindChildList(object)) return nullptr;
  std::unique_ptr<cMvObject> image;
  try {
    image = std::make_unique<Morlaven::cMvImage>(*graphic);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  auto* raw = static_cast<Morlaven::cMvImage*>(image.get());
  if (!label) {
    if (!SwapObject(object, image)) return nullptr;
    return raw;  // image now holds the replaced object, which goes
  }
  std::vector<std::unique_ptr<cMvObject>> replacing;
  replacing.push_back(std::move(image));
  AddAction(std::make_unique<cMvObjectReplaceAction>(*this, tObjectList{object}, std::move(replacing)), label);
  return raw;
}

namespace {

// The group and index right after the anchor; the top of the root list when
// there is no anchor or it is not in the tree.
std::pair<cMvGroup*, std::size_t> PlaceAfter(Morlaven::cMvScene& scene, const cMvObject* anchor) {
  // An anchor at index 1 of its group gives index 2, so the new object lands directly above it in
  // the same group, nested or not.
  if (anchor) {
    if (cMvGroup* group = scene.FindParentGroup(anchor)) {
      auto& list = group->children;
      for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == anchor) return {group, i + 1};
    }
  }
  // The end of the child list is the top of the stack.
  return {&scene.root, scene.root.children.size()};
}

}  // namespace

// Changes the tree directly: no history action, no modified flag and no redraw. A null object is
// ignored.
void cMvDoc::InsertObjectAfter(const cMvObject* anchor, std::unique_ptr<cMvObject> object) {
  if (!object) return;
  auto [group, index] = PlaceAfter(*m_scene, anchor);
  // The child list does not set the parent, so it is set by hand before the object is moved in.
  object->parent = group;
  group->children.insert(group->children.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
}

void cMvDoc::InsertObject(const cMvObject* anchor, std::vector<std::unique_ptr<cMvObject>> objects,
                          const char16_t* label, bool keepRegion) {
  // The place is worked out before the action exists, so the anchor only has to be valid during
  // this call.
  auto [group, index] = PlaceAfter(*m_scene, anchor);
  std::unique_ptr<Pattern::cAction> action;
  if (keepRegion) {
    // The action is handed a separate copy, not the document's live region.
    Painter::cRegionMask copy;
    CopyRegion(copy, m_region);
    action = std::make_unique<cMvObjectInsertAction>(*this, std::move(objects), *group, index, copy);
  } else {
    action = std::make_unique<cMvObjectInsertAction>(*this, std::move(objects), *group, index);
  }
  AddAction(std::move(action), label);
}

void cMvDoc::BackupScene(const char16_t* label, std::unique_ptr<Morlaven::cMvScene> replacement) {
  const std::uint32_t hints = AddAction(std::make_unique<cMvSceneReplaceAction>(*this, std::move(replacement)), label);
  // Zero hints mean there is nothing for the views to refresh.
  if (hints) UpdateAllViews(nullptr, hints, nullptr);
}

// --- edit target ---

bool cMvDoc::IsQuickMaskMode() const { return m_scene->quickMask && !m_scene->quickMask->picture.IsEmpty(); }

// The quick mask comes first, then the current graphic's layer mask while masks are edited, then
// the object itself. With mask editing on, a graphic that has no layer mask gives null, so callers
// must check.
cMvObject* cMvDoc::GetEditTarget() {
  if (IsQuickMaskMode()) return m_scene->quickMask.get();
  cMvObject* current = GetCurrentObject();
  if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(current); graphic && m_maskEditing)
    return graphic->layerMask.get();
  return current;
}

// Returns the pointer it was given whether or not the baking worked; a caller that depends on it
// must test IsTransformed() again, as ApplyFilter does.
cMvObject* BakeObjectTransform(cMvDoc& document, cMvObject* object) {
  if (!object || !object->IsTransformed()) return object;
  const bool quickMask = object == document.GetScene().quickMask.get();
  object->BakeTransform(quickMask ? 0xFFFFFFFFu : 0u);
  return object;
}

// Moves the selection to the next top-level object that is visible, unlocked and not a background,
// wrapping round at the ends. It sets the selection directly, without a history action or a view
// update.
void cMvDoc::SelectNextObject(bool backward) {
  cMvObject* current = GetCurrentObject();
  if (!current) return;
  auto& list = m_scene->root.children;
  const std::size_t count = list.size();
  if (count == 0) return;
  std::size_t at = count;
  for (std::size_t i = 0; i < count; ++i)
    if (list[i].get() == current) at = i;
  if (at == count) at = backward ? 0 : count - 1;  // not top-level: start from an end
  for (std::size_t step = 1; step < count; ++step) {
    // Adding count keeps the unsigned subtraction from going below zero: with 4 objects, one step
    // back from 0 is (0 + 4 - 1) % 4 = 3, and one step on from 3 is 0.
    const std::size_t i = backward ? (at + count - step % count) % count : (at + step) % count;
    cMvObject* object = list[i].get();
    if (object == current) break;
    if (!object->visible || object->locked || dynamic_cast<Morlaven::cMvBackground*>(object)) continue;
    m_selection.assign(1, object);
    return;
  }
  // No other object qualifies, so a multiple selection shrinks to the current object.
  m_selection.assign(1, current);
}

// --- quick mask ---

bool cMvDoc::EnterQuickMask() {
  if (IsQuickMaskMode()) return false;
  // Added before the region and the mask are altered below, so that the backup is taken from the
  // state the user had.
  AddAction(std::make_unique<cMvQuickMaskBackupAction>(*this, true), GetUIText(IDS_ACTION_ENTER_QUICK_MASK));
  Morlaven::cMvQuickMask* mask = m_scene->quickMask.get();
  if (mask) {
    const cMvQuickMaskSettings settings = QuickMaskSettings();
    const bool inverted = settings.indicateSelectedAreas;
    // The mask is to match the canvas pixel for pixel, so any transform and offset left on it are
    // removed.
    BakeObjectTransform(*this, mask);
    const std::int32_t w = m_scene->width, h = m_scene->height;
    if (w <= 0 || h <= 0 || !mask->picture.Create32(w, h)) mask->picture.Free();
    mask->SetPosition(0, 0);
    mask->overlayColor = settings.indicateColor;
    mask->inverted = inverted ? 1 : 0;
    Painter::cPicture& picture = mask->picture;
    if (!picture.IsEmpty()) {
      const bool hasRegion = !m_region.empty && m_region.HasData();
      const std::uint32_t white = 0xFFFFFFFFu, black = 0xFF000000u;
      // Fills the area outside the region with the value for unselected: black, or white when
      // inverted. Having no region counts as everything selected, so the colours swap: white, or
      // black when inverted.
      picture.Fill(hasRegion == inverted ? white : black);
      if (hasRegion) {
        for (std::int32_t ry = 0; ry < m_region.height; ++ry) {
          // The region may lie partly off the canvas, so each row and column is checked; the
          // 64-bit sum cannot overflow.
          const std::int64_t y = std::int64_t(m_region.y) + ry;
          if (y < 0 || y >= picture.height) continue;
          for (std::int32_t rx = 0; rx < m_region.width; ++rx) {
            const std::int64_t x = std::int64_t(m_region.x) + rx;
            if (x < 0 || x >= picture.width) continue;
            std::uint32_t v = m_region.At(rx, ry);
            // A mask value of 200 is stored as grey 200, or as 55 when inverted.
            if (inverted) v = 255 - v;
            std::uint8_t* px = picture.PixelAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
            px[0] = px[1] = px[2] = static_cast<std::uint8_t>(v);
            px[3] = 255;
          }
        }
      }
    }
  }
  // The selection now lives in the mask, so the region goes, but only after the loops above have
  // read it.
  m_region.Release();
  m_region.empty = true;
  SetDirtyToCanvas();
  UseQuickMaskColors(true);
  UpdateAllViews(nullptr, kQuickMaskRefresh, nullptr);
  return true;
}

bool cMvDoc::ExitQuickMask() {
  if (!IsQuickMaskMode()) return false;
  // As on entering, the backup comes before the mask is read out and emptied.
  AddAction(std::make_unique<cMvQuickMaskBackupAction>(*this, false), GetUIText(IDS_ACTION_EXIT_QUICK_MASK));
  Morlaven::cMvQuickMask* mask = m_scene->quickMask.get();
  // The colour that reads as unselected: black is 0 as it stands, and white is 0 after 255 - 255.
  // Parts the mask does not cover therefore stay outside the region.
  const std::uint32_t fill = QuickMaskSettings().indicateSelectedAreas ? 0xFFFFFFFFu : 0xFF000000u;
  Painter::cPicture& scratch = GetScratchPicture();
  m_region.Release();
  m_region.empty = true;
  if (!scratch.IsEmpty()) {
    scratch.Fill(fill);
    {
      // The mask is drawn rather than read directly, so that a move or transform made in
      // quick-mask mode counts. The block ends the canvas before the pixels are read back.
      Painter::cCanvas canvas(scratch);
      mask->Draw(canvas, cMatrix3::Identity());
    }
    cRect bounds;
    scratch.GetContentBounds(bounds, {0, 0, scratch.width, scratch.height}, fill);
    // A mask with nothing but the fill colour gives empty bounds, and the region stays empty.
    if (bounds.right > bounds.left && bounds.bottom > bounds.top &&
        m_region.Create(bounds.right - bounds.left, bounds.bottom - bounds.top)) {
      for (std::int32_t y = 0; y < m_region.height; ++y) {
        const std::uint8_t* px = scratch.PixelAt(bounds.left, bounds.top + y);
        std::uint8_t* out = m_region.Row(y);
        for (std::int32_t x = 0; x < m_region.width; ++x, px += 4) {
          // Painted colours count by their plain average: 90, 120 and 150 give 120, or 135 when
          // inverted.
          const std::uint32_t mean = (std::uint32_t(px[0]) + px[1] + px[2]) / 3;
          out[x] = static_cast<std::uint8_t>(mask->inverted ? 255 - mean : mean);
        }
      }
      // Only the cropped rectangle is stored, so its canvas position has to be kept with it.
      m_region.x = bounds.left;
      m_region.y = bounds.top;
      m_region.empty = false;
    }
  }
  // Quick-mask mode is on exactly while this picture has pixels, so freeing it is what ends the
  // mode. It must come after the drawing above.
  mask->picture.Free();
  SetDirtyToCanvas();
  UseQuickMaskColors(false);
  UpdateAllViews(nullptr, kQuickMaskRefresh, nullptr);
  return true;
}

// --- attributes ---

void cMvDoc::RenameSelected(const char16_t* name, Pattern::cView* sender) {
  if (m_selection.empty()) return;
  const std::uint32_t hints =
      AddAction(std::make_unique<cMvObjectRenameAction>(*this, m_selection, name), GetUIText(IDS_ACTION_RENAME));
  UpdateAllViews(sender, hints, nullptr);
}

// Shared by the show and lock commands: lock picks the kind of action, on the new state, and both
// together the label. An empty list records nothing.
void cMvDoc::ShowOrLock(const tObjectList& objects, bool lock, bool on) {
  if (objects.empty()) return;
  std::uint32_t hints;
  if (lock)
    hints = AddAction(std::make_unique<cMvObjectLockAction>(objects, on),
                      GetUIText(on ? IDS_ACTION_LOCK : IDS_ACTION_UNLOCK));
  else
    hints = AddAction(std::make_unique<cMvObjectShowAction>(*this, objects, on),
                      GetUIText(on ? IDS_ACTION_SHOW : IDS_ACTION_HIDE));
  UpdateAllViews(nullptr, hints, nullptr);
}

// Passes a copy, so the list stays intact even if the action changes the selection while it runs.
void cMvDoc::ShowSelected(bool show) { ShowOrLock(tObjectList(m_selection), false, show); }
void cMvDoc::ShowObject(cMvObject* object, bool show) {
  if (object) ShowOrLock({object}, false, show);
}
void cMvDoc::LockSelected(bool lock) { ShowOrLock(tObjectList(m_selection), true, lock); }
void cMvDoc::LockObject(cMvObject* object, bool lock) {
  if (object) ShowOrLock({object}, true, lock);
}

void cMvDoc::SetGuides(bool firstList, const std::vector<Morlaven::cMvGuide>& guides, const char16_t* label) {
  // The action receives only the scene, not the new guides, so it has to be made before either
  // list is overwritten.
  AddAction(std::make_unique<cMvSceneGuideBackupAction>(*m_scene), label);
  if (firstList)
    m_scene->guides.verticalGuides = guides;
  else
    m_scene->guides.horizontalGuides = guides;
  SetModified(true);
}

// --- commands ---

void cMvDoc::ApplyHistoryLimits(std::uint64_t countLimit) {
  // Only the count is the caller's choice; the byte limit is fixed here.
  m_history.SetLimits(countLimit, kOptionsByteLimit);
  // Tighter limits can drop entries that the panel still lists.
  RefillHistoryPanel();
}

void cMvDoc::Undo() {
  if (TextToolEditing()) return;
  m_historyNotice.Empty();
  const std::uint32_t hints = m_history.Undo();
  // Undo counts as a change too, so stepping back to the saved state still leaves the document
  // marked as modified.
  SetModified(true);
  if (hints) UpdateAllViews(nullptr, hints, GetCurrentObject());
}

void cMvDoc::UndoCommand() {
  cWaitCursor wait;
  if (cMvDocTool* tool = CurrentTool()) {
    // Unfinished tool work is settled before the undo. A non-zero id means switching back to that
    // tool; otherwise the tool finishes an object being added or, failing that, commits a drag, so
    // that the undo meets a completed step.
    if (const std::int32_t previous = tool->GetReturnToolId()) {
      GetDocHost()->ChangeTool(previous);
    } else if (!tool->FinishAdding()) {
      tool->CommitObjectDrag();
    }
  }
  Undo();
  // Runs even when Undo declined because of text editing, as settling the tool may have recorded a
  // step.
  RefillHistoryPanel();
}

void cMvDoc::RedoCommand() {
  cWaitCursor wait;
  m_historyNotice.Empty();
  // Unlike UndoCommand, this leaves the tool's pending work alone; the panel is refilled whether
  // or not anything was redone.
  if (!TextToolEditing()) {
    const std::uint32_t hints = m_history.Redo();
    SetModified(true);
    if (hints) UpdateAllViews(nullptr, hints, nullptr);
  }
  RefillHistoryPanel();
}
