// Mirroring and turning the image, the selected objects, the region's pixels
// or the floating picture, and the free turn of the image.
#include <algorithm>
#include <cstdint>

#include "editor/actions/object_actions.h"
#include "editor/actions/scene_actions.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/update_hints.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

using Morlaven::cMvObject;

namespace {

// Mirrors and turns whatever the user is working on, which FlipCommand and RotateCommand90 choose
// from the floating picture, the region and the current object. Work on the scene or on objects
// stores a backup for undo before anything changes. Work on a region first lifts its pixels into
// m_floating, then changes them there. Object and floating picture changes mark the areas to
// repaint, and each operation ends by telling the views what kind of change it was. This guard
// keeps the host it began with, so the wait cursor is ended on the same one.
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

// The transform tool hands over to the tool that was current before it.
void LeaveTransformTool() {
  cMvDocHost* host = GetDocHost();
  cMvDocTool* tool = host ? host->GetCurrentTool() : nullptr;
  if (!tool) return;
  // An id of 0 means there is no tool to go back to, and the current one stays.
  if (const std::int32_t previous = tool->GetReturnToolId()) host->ChangeTool(previous);
}

// Mirroring both ways equals a half turn, so the undo entry is named after that.
const char16_t* FlipLabel(bool horizontal, bool vertical) {
  if (horizontal && vertical) return GetUIText(IDS_ACTION_ROTATE_180);
  return GetUIText(horizontal ? IDS_ACTION_HORIZONTAL_FLIP : IDS_ACTION_VERTICAL_FLIP);
}

const char16_t* TurnLabel(bool right) { return GetUIText(right ? IDS_ACTION_ROTATE_RIGHT : IDS_ACTION_ROTATE_LEFT); }

std::uint32_t BackgroundColor() { return GetDocHost() ? GetDocHost()->GetBackgroundColor() : 0xFFFFFFFFu; }

bool IsBackground(const cMvObject* object) { return dynamic_cast<const Morlaven::cMvBackground*>(object); }

}  // namespace

// Reduces a measured slope to the smallest turn that brings it onto the nearest axis. 30 stays 30
// to the right; 60 becomes 30 to the left; 100 becomes 10 to the right; 170 becomes 10 to the
// left. For input from -180 to 180 the result lies between 0 and 45, and a negative input gives
// the same size with the direction swapped.
void BracketMeasuredAngle(float measured, float& degrees, bool& right) {
  float d = measured < 0.0f ? -measured : measured;
  right = measured > 0.0f;
  if (d < 90.0f && d > 45.0f) {
    d = 90.0f - d;
    right = !right;
  } else if (d >= 90.0f && d < 135.0f) {
    d = d - 90.0f;
  } else if (d >= 135.0f) {
    d = 180.0f - d;
    right = !right;
  }
  degrees = d;
}

// Null unless this document is the active one, because the host's current tool then works on
// another document.
cMvDocTool* cMvDoc::ActiveTool() const {
  cMvDocHost* host = GetDocHost();
  return host && host->GetActiveDocument() == this ? host->GetCurrentTool() : nullptr;
}

// --- dispatch ---

void cMvDoc::FlipCommand(bool horizontal, bool vertical) {
  // The order decides: a floating picture wins over everything, and a region counts only when
  // there is a current object to take pixels from.
  if (!m_floating.IsEmpty())
    FlipFloatingPicture(horizontal, vertical);
  else if (!GetCurrentObject())
    FlipImage(horizontal, vertical);
  else if (m_region.empty)
    FlipSelectedObjects(horizontal, vertical);
  else
    FlipRegionContent(horizontal, vertical);
}

void cMvDoc::RotateCommand90(bool right) {
  cMvObject* current = GetCurrentObject();
  // Unlike in FlipCommand, a current background without a region turns the whole image, whose
  // width and height swap.
  if (!m_floating.IsEmpty())
    RotateFloatingPicture90(right);
  else if (current && !m_region.empty)
    RotateRegionContent90(right);
  else if (current && !IsBackground(current))
    RotateSelectedObjects90(right);
  else
    RotateImage90(right);
}

// --- the image ---

void cMvDoc::FlipImage(bool horizontal, bool vertical) {
  // Leaves before the backup, so a flip that does nothing adds no undo step.
  if (!horizontal && !vertical) return;
  cWaitCursor wait;
  LeaveTransformTool();
  BackupScene(FlipLabel(horizontal, vertical));
  m_scene->Flip(horizontal, vertical);
  SetModified(true);
  UpdateAllViews(nullptr, MvHint::kContent, nullptr);
}

void cMvDoc::RotateImage90(bool right) {
  cWaitCursor wait;
  LeaveTransformTool();
  BackupScene(TurnLabel(right));
  m_scene->Rotate90(right);
  SetModified(true);
  cMvObject* current = GetCurrentObject();
  UpdateAllViews(nullptr, !current || IsBackground(current) ? MvHint::kAll : MvHint::kContent | MvHint::kSelection,
                 nullptr);
}

void cMvDoc::RotateByAngle(bool ask, bool crop) {
  cMvDocHost* host = GetDocHost();
  float degrees = 0.0f;
  bool right = false;
  BracketMeasuredAngle(host ? host->GetMeasuredAngle() : 0.0f, degrees, right);
  if (ask) {
    // A cancelled dialog or a turn by 0 ends before BackupScene and leaves no undo step.
    if (!host || !host->AskRotation(degrees, right) || degrees == 0.0f) return;
  }
  BackupScene(GetUIText(IDS_ACTION_ROTATE));
  m_scene->RotateByAngle(degrees, right, BackgroundColor(), crop);
  SetModified(true);
  UpdateAllViews(nullptr, MvHint::kAll, nullptr);
  // A turn without a question also works with no host, from a measured angle of 0; only the ruler
  // upkeep needs one.
  if (!host) return;
  if (ask) {
    host->ResetRulerPage();
  } else {
    host->ClearMeasureRuler();
    host->RefreshRulerPage();
  }
}

// --- selected objects ---

void cMvDoc::FlipSelectedObjects(bool horizontal, bool vertical) {
  if ((!horizontal && !vertical) || m_selection.empty()) return;
  cWaitCursor wait;
  AddAction(std::make_unique<cMvObjectBackupAction>(*this, m_selection), FlipLabel(horizontal, vertical));
  // Taken once before the loop: objects other than images mirror across this common box, and it
  // must not shift as they move.
  const cRect box = Morlaven::cMvObjects::GetBounds(m_selection, true);
  for (cMvObject* object : m_selection) {
    if (!object) continue;
    // Marked before and after the change, so that both the old and the new place are repainted.
    AddDirtyRect(object->GetBounds(true));
    if (IsBackground(object)) {
      auto* background = static_cast<Morlaven::cMvBackground*>(object);
      background->picture.Flip(horizontal, vertical);
      background->Invalidate();
    } else if (auto* image = dynamic_cast<Morlaven::cMvImage*>(object)) {
      // Images mirror where they stand, not across the box.
      if (image->IsTransformed()) image->BakeTransform(0);
      // Any transform has been baked by now. Mirroring and turning do not give the same result in
      // either order, so the mirror must act on the pixels as already turned.
      image->picture.Flip(horizontal, vertical);
      image->MarkStyleDirty();
    } else {
      object->Flip(horizontal, vertical, box);
    }
    AddDirtyRect(object->GetBounds(true));
  }
  // Groups compute their bounds from their members, so this follows the loop.
  m_scene->root.UpdateBounds();
  UpdateAllViews(nullptr, MvHint::kSelection | MvHint::kAttributes, nullptr);
}

void cMvDoc::RotateSelectedObjects90(bool right) {
  if (m_selection.empty()) return;
  cWaitCursor wait;
  AddAction(std::make_unique<cMvObjectBackupAction>(*this, m_selection), TurnLabel(right));
  // The turn happens inside the square about the selection's centre.
  const cRect b = Morlaven::cMvObjects::GetBounds(m_selection, false);
  // A square covers itself after a quarter turn, which keeps the selection's centre in place.
  // Bounds from 10 to 110 across and 20 to 60 down have their centre at 60, 40; with s = 100 the
  // box runs from 10 to 110 and from -10 to 90.
  const std::int32_t s = std::max(b.Width(), b.Height());
  const float half = float(s) * 0.5f;
  const auto left = std::int32_t((float(b.left) + float(b.right)) * 0.5f - half);
  const auto top = std::int32_t((float(b.top) + float(b.bottom)) * 0.5f - half);
  const cRect box{left, top, left + s, top + s};
  for (cMvObject* object : m_selection) {
    if (!object) continue;
    AddDirtyRect(object->GetBounds(true));
    auto* image = dynamic_cast<Morlaven::cMvImage*>(object);
    // A background can still be in the list as an earlier pick; it takes the general Rotate90
    // instead of the image's pixel turn.
    if (image && !IsBackground(object))
      image->RotatePixels90(right, box);
    else
      object->Rotate90(right, box);
    AddDirtyRect(object->GetBounds(true));
  }
  m_scene->root.UpdateBounds();
  UpdateAllViews(nullptr, MvHint::kSelection | MvHint::kAttributes, nullptr);
}

bool cMvDoc::HasTransformedSelection() const {
  return std::any_of(m_selection.begin(), m_selection.end(),
                     [](const cMvObject* object) { return object && object->IsTransformed(); });
}

bool cMvDoc::ResetTransform() {
  if (!HasTransformedSelection()) return false;
  AddAction(std::make_unique<cMvObjectBackupAction>(*this, m_selection), GetUIText(IDS_ACTION_TRANSFORM_RESET));
  const cRect box = Morlaven::cMvObjects::GetBounds(m_selection, true);
  // Added in 64 bits: edges at 2000000000 and 2100000000 sum to more than 32 bits hold, though
  // half the sum fits again.
  const cPoint centre{std::int32_t((std::int64_t(box.left) + box.right) / 2),
                      std::int32_t((std::int64_t(box.top) + box.bottom) / 2)};
  for (cMvObject* object : m_selection) {
    // Upright objects are left alone, although they counted towards the box whose centre the
    // others turn about.
    if (!object || !object->IsTransformed()) continue;
    AddDirtyRect(object->GetBounds(true));
    object->ResetRotationAround(centre);
    AddDirtyRect(object->GetBounds(true));
  }
  UpdateGroupBounds();
  RenderDirtyRect(ActiveTool());
  UpdateAllViews(nullptr, MvHint::kSelection | MvHint::kAttributes, nullptr);
  return true;
}

// --- region content and the floating picture ---

void cMvDoc::TurnFloatingPicture(bool right) {
  // Size and position are read before the picture is moved out. The caller marks the old area for
  // repaint; only the new one is marked here.
  const std::int64_t w = m_floating.width, h = m_floating.height;
  const std::int64_t x = m_floatingPlacement.left, y = m_floatingPlacement.top;
  Painter::cPicture held = std::move(m_floating);
  if (!m_floating.Create32(std::int32_t(h), std::int32_t(w)) || !m_floating.RotateFrom(held, right)) {
    m_floating = std::move(held);  // nothing lost when the turned picture cannot be made
    return;
  }
  // The centre stays where it was.
  const auto clamp = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  // A 100 by 40 picture at 10, 20 has its centre at 60, 40. The new left is 60 - 20 = 40 and the
  // new top 40 - 50 = -10, and at 40 by 100 the centre is again 60, 40.
  m_floatingPlacement = {clamp((2 * x + w) / 2 - h / 2), clamp((2 * y + h) / 2 - w / 2), m_floating.width,
                         m_floating.height};
  const cRect& p = m_floatingPlacement;
  // The placement's last two fields hold width and height, not edges, so they are added to left
  // and top to get a true rectangle.
  AddDirtyRect({p.left, p.top, clamp(std::int64_t(p.left) + p.right), clamp(std::int64_t(p.top) + p.bottom)});
  MaskFromFloatingPicture(nullptr);
}

void cMvDoc::FlipRegionContent(bool horizontal, bool vertical) {
  if (!horizontal && !vertical) return;
  cWaitCursor wait;
  auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(GetCurrentObject());
  if (!graphic || m_region.empty) return;
  AddDirtyRect(graphic->GetBounds(true));
  // The lift has already happened when FloatRegion returns, so its action is recorded as done. A
  // null action records nothing.
  if (auto action = FloatRegion(graphic, true, BackgroundColor()))
    RecordDoneAction(std::move(action), GetUIText(IDS_ACTION_ROTATE));
  if (!m_floating.IsEmpty()) {
    m_floating.Flip(horizontal, vertical);
    MaskFromFloatingPicture(nullptr);
  }
  // The current object is read again instead of reusing graphic, in case the lift changed it.
  if (auto* now = dynamic_cast<Morlaven::cMvGraphic*>(GetCurrentObject())) AddDirtyRect(now->GetBounds(true));
  UpdateAllViews(nullptr, MvHint::kRegion | MvHint::kAttributes, nullptr);
}

void cMvDoc::RotateRegionContent90(bool right) {
  cWaitCursor wait;
  if (!dynamic_cast<Morlaven::cMvGraphic*>(GetCurrentObject())) return;
  if (!m_region.empty) {
    if (auto action = FloatRegion(GetCurrentObject(), true, BackgroundColor()))
      RecordDoneAction(std::move(action), GetUIText(IDS_ACTION_ROTATE));
    if (auto* now = dynamic_cast<Morlaven::cMvGraphic*>(GetCurrentObject())) AddDirtyRect(now->GetBounds(true));
    // Turned only after the lift has filled m_floating; if that produced nothing, only the repaint
    // and the view update remain.
    if (!m_floating.IsEmpty()) TurnFloatingPicture(right);
  }
  if (auto* now = dynamic_cast<Morlaven::cMvGraphic*>(GetCurrentObject())) AddDirtyRect(now->GetBounds(true));
  UpdateAllViews(nullptr, MvHint::kRegion | MvHint::kAttributes, nullptr);
}

void cMvDoc::FlipFloatingPicture(bool horizontal, bool vertical) {
  if (!horizontal && !vertical) return;
  cWaitCursor wait;
  if (m_floating.IsEmpty()) return;
  m_floating.Flip(horizontal, vertical);
  const cRect& p = m_floatingPlacement;
  // Mirroring changes neither size nor place, so one rectangle covers both states.
  AddDirtyRect({p.left, p.top, p.left + m_floating.width, p.top + m_floating.height});
  UpdateAllViews(nullptr, MvHint::kFloating, nullptr);
}

void cMvDoc::RotateFloatingPicture90(bool right) {
  cWaitCursor wait;
  if (m_floating.IsEmpty()) return;
  const cRect& p = m_floatingPlacement;
  // The area must be marked before the turn, while placement and size still describe the old
  // picture.
  AddDirtyRect({p.left, p.top, p.left + m_floating.width, p.top + m_floating.height});
  TurnFloatingPicture(right);
  UpdateAllViews(nullptr, MvHint::kFloating, nullptr);
}
