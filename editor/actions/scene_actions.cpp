/*
 * Carries out, reverses and repeats edits that touch the document as a whole: its scene, region,
 * floating picture, quick mask or a path's contours. The scene actions trade owned scene pointers
 * with the document and call a nested Exif action, while the others swap, move or copy the state
 * they cover. Undo fills the slots that Redo reads, so the calls have to run as Do, then Undo and
 * Redo in turn. Do, Undo and Redo return a mask of update hints. Raw object pointers in a
 * selection belong to one scene, so they change hands together with it.
 */
#include "editor/actions/scene_actions.h"

#include <algorithm>
#include <new>
#include <utility>

#include "editor/actions/object_apply_actions.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/update_hints.h"

using Morlaven::cMvObject;
using Morlaven::cMvScene;

namespace {

// The replace action adds the Exif action's 0x8 to this mask, which makes the 0x468 given in the
// header.
constexpr std::uint32_t kSceneHints = MvHint::kContent | MvHint::kRegion | MvHint::kSelection;
constexpr std::uint32_t kQuickMaskHints = MvHint::kRegion | MvHint::kPixels;

void AddBounds(cMvDoc& document, cMvObject& object) { document.AddDirtyRect(object.GetBounds(true)); }

std::uint64_t ExifSize(const std::unique_ptr<PictureFile::cExifInfo>& info) {
  return info ? info->GetBlockSize() : 0;
}

// A deep copy of the scene; null when memory runs short.
std::unique_ptr<cMvScene> CloneScene(const cMvScene& source) {
  // Only a shortage of memory becomes null; another exception passes through to the caller.
  // Callers test for null before they change anything, so a failed copy leaves the document as it
  // was.
  try {
    return std::make_unique<cMvScene>(source);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<Painter::cRegionMask> NewRegionCopy(const Painter::cRegionMask& source) {
  auto copy = std::make_unique<Painter::cRegionMask>();
  CopyRegion(*copy, source);
  return copy;
}

std::uint64_t PictureBytes(const Painter::cPicture& picture) {
  return static_cast<std::uint64_t>(picture.UnsharedBytes());
}

// Copies the document's floating picture (a 32-bit picture made on first use).
void KeepFloating(cMvObjectClipMoveAction::cFloating& to, const Painter::cPicture& picture, const cRect& placement) {
  // The picture is allocated once and reused, so repeated Undo calls overwrite the same copy. A
  // null picture in a cFloating therefore means that nothing was ever recorded in it.
  if (!to.picture) to.picture = std::make_unique<Painter::cPicture>();
  to.picture->Assign(picture);
  to.placement = placement;
}

}  // namespace

// --- cMvSceneExifBackupAction ---

std::uint32_t cMvSceneExifBackupAction::Do() {
  // Clones the record and leaves the scene's own in place, so it has to run before the record is
  // changed or removed. A scene without a record gives null, and Undo then takes the record away
  // again.
  m_before = m_scene->exifInfo ? m_scene->exifInfo->Clone() : nullptr;
  return MvHint::kPictureInfo;
}

std::uint32_t cMvSceneExifBackupAction::Undo() {
  // The current record is saved first, because the next line overwrites it. Records move rather
  // than copy from here on: after Undo m_before is null and m_after holds the later record, and
  // Redo turns that round.
  m_after = std::move(m_scene->exifInfo);
  m_scene->exifInfo = std::move(m_before);
  return MvHint::kPictureInfo;
}

std::uint32_t cMvSceneExifBackupAction::Redo() {
  m_before = std::move(m_scene->exifInfo);
  m_scene->exifInfo = std::move(m_after);
  return MvHint::kPictureInfo;
}

std::uint64_t cMvSceneExifBackupAction::GetSize() const { return 40 + ExifSize(m_before) + ExifSize(m_after); }

// --- cMvSceneReplaceAction ---

namespace {

// A scene kept in the history keeps no render: its composites are canvas-sized
// and would outlive the document's next render. The scene renders them again
// when it comes back.
void PutAway(cMvScene& scene) {
  scene.composite.Free();
  scene.styledComposite.Free();
}

// Prepares the scene that has just become the document's, so it has to follow ExchangeScene. A
// scene that still has its composite is left alone, as is one without a positive size. SetSize is
// given the unchanged size: it is called for the sake of the composites, not to resize the canvas,
// and the whole canvas is then marked dirty.
void BringBack(cMvDoc& document) {
  cMvScene& scene = document.GetScene();
  if (!scene.composite.IsEmpty() || scene.width <= 0 || scene.height <= 0) return;
  scene.SetSize({scene.width, scene.height});
  document.SetDirtyToCanvas();
}

}  // namespace

// The replacement waits in m_after, the slot Redo also reads, and a null one asks Do for a copy.
// The Exif action is bound here to the scene in place before Do. That scene later moves into
// m_before without being destroyed, so the pointer stays valid.
cMvSceneReplaceAction::cMvSceneReplaceAction(cMvDoc& document, std::unique_ptr<cMvScene> replacement)
    : m_document(document),
      m_after(std::move(replacement)),
      m_exif(std::make_unique<cMvSceneExifBackupAction>(document.GetScene())) {}

// Installs the replacement or a copy and keeps the former scene object itself, so pointers into
// that scene stay good for Undo. If the copy fails, m_before stays null, which makes a later Undo
// return 0 as well.
std::uint32_t cMvSceneReplaceAction::Do() {
  const bool copied = !m_after;
  std::unique_ptr<cMvScene> next = copied ? CloneScene(m_document.GetScene()) : std::move(m_after);
  if (!next) return 0;  // no copy: the scene stays and nothing is held
  m_keptSelection = m_document.GetSelection();
  m_before = m_document.ExchangeScene(std::move(next));
  PutAway(*m_before);
  BringBack(m_document);
  // Mapping goes by position in the tree, so it is done only for a copy, which has the old scene's
  // shape. Without it the selection would point into the scene that was put away.
  if (copied) {
    auto& selection = m_document.SelectionVector();
    selection.clear();
    MapSelectionToCopy(m_document.GetScene(), selection, *m_before, m_keptSelection);
  }
  return m_exif->Do() | kSceneHints;
}

std::uint32_t cMvSceneReplaceAction::Undo() {
  if (!m_before) return 0;
  m_after = m_document.ExchangeScene(std::move(m_before));
  PutAway(*m_after);
  BringBack(m_document);
  // The swap pairs each selection with its own scene: the one made for the later scene goes into
  // m_keptSelection, and Redo's swap brings it back.
  std::swap(m_document.SelectionVector(), m_keptSelection);
  return m_exif->Undo() | kSceneHints;
}

std::uint32_t cMvSceneReplaceAction::Redo() {
  if (!m_after) return 0;
  m_before = m_document.ExchangeScene(std::move(m_after));
  PutAway(*m_before);
  BringBack(m_document);
  std::swap(m_document.SelectionVector(), m_keptSelection);
  return m_exif->Redo() | kSceneHints;
}

std::uint64_t cMvSceneReplaceAction::GetSize() const {
  std::uint64_t size = 72 + m_exif->GetSize();
  if (m_before) size += static_cast<std::uint64_t>(m_before->root.GetMemorySize());
  return size;
}

void cMvSceneReplaceAction::TallyShared(Pattern::cSharedTally& tally) const {
  if (m_before) m_before->root.TallyShared(tally);
}

// --- cMvSceneCropAction ---

cMvSceneCropAction::cMvSceneCropAction(cMvDoc& document, const cRect& rect)
    : m_document(document), m_rect(rect), m_exif(std::make_unique<cMvSceneExifBackupAction>(document.GetScene())) {}

// A floating picture and the region shift together and the region is not cut, so the two stay
// aligned. With m_rect starting at (10, 20), a picture at (30, 50) goes to (20, 30) and the region
// moves by the same (-10, -20). Without a floating picture the region is cut to the rectangle.
// Redo calls this too, and relies on Undo having restored the uncropped positions.
void cMvSceneCropAction::CropRegion() {
  Painter::cRegionMask& region = m_document.GetRegion();
  if (!m_document.GetFloatingPicture().IsEmpty()) {
    cRect& floating = m_document.GetFloatingPlacement();
    floating.left -= m_rect.left;
    floating.top -= m_rect.top;
    region.x -= m_rect.left;
    region.y -= m_rect.top;
  } else {
    region.CropToRect(m_rect);
  }
}

// Crops a copy, never the original, so the pixels cut away survive in m_kept. The selection is
// mapped before Crop, while both trees still have the same shape. The region and the floating
// position are saved before CropRegion shifts them.
std::uint32_t cMvSceneCropAction::Do() {
  std::unique_ptr<cMvScene> copy = CloneScene(m_document.GetScene());
  if (!copy) return 0;
  m_keptSelection = m_document.GetSelection();
  m_kept = m_document.ExchangeScene(std::move(copy));
  auto& selection = m_document.SelectionVector();
  selection.clear();
  MapSelectionToCopy(m_document.GetScene(), selection, *m_kept, m_keptSelection);
  CopyRegion(m_regionBefore, m_document.GetRegion());
  const cRect& floating = m_document.GetFloatingPlacement();
  m_floatingBefore = {floating.left, floating.top};
  m_document.GetScene().Crop(m_rect);
  CropRegion();
  return m_exif->Do();
}

std::uint32_t cMvSceneCropAction::Undo() {
  if (!m_kept) return 0;
  // One slot serves both directions: m_kept holds whichever scene is out, the uncropped one after
  // Do or Redo and the cropped one after Undo.
  m_kept = m_document.ExchangeScene(std::move(m_kept));
  std::swap(m_document.SelectionVector(), m_keptSelection);
  // The region is copied out, not moved, because m_regionBefore is filled only in Do and must
  // serve every later Undo.
  CopyRegion(m_document.GetRegion(), m_regionBefore);
  cRect& floating = m_document.GetFloatingPlacement();
  floating.left = m_floatingBefore.x;
  floating.top = m_floatingBefore.y;
  if (cMvDocHost* host = GetDocHost()) host->SetCropToolRect(m_rect);
  m_exif->Undo();
  return MvHint::kAll;
}

std::uint32_t cMvSceneCropAction::Redo() {
  if (!m_kept) return 0;
  m_kept = m_document.ExchangeScene(std::move(m_kept));
  std::swap(m_document.SelectionVector(), m_keptSelection);
  CropRegion();
  // The box is given in the coordinates of the canvas now in place. A crop to (10, 20, 110, 80)
  // shows that rectangle after Undo and (0, 0, 100, 60) after Redo. Without a host this step is
  // skipped.
  if (cMvDocHost* host = GetDocHost())
    host->SetCropToolRect({0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top});
  m_exif->Redo();
  return MvHint::kAll;
}

std::uint64_t cMvSceneCropAction::GetSize() const {
  std::uint64_t size = 136 + m_exif->GetSize();
  if (m_kept) size += static_cast<std::uint64_t>(m_kept->root.GetMemorySize());
  return size;
}

void cMvSceneCropAction::TallyShared(Pattern::cSharedTally& tally) const {
  if (m_kept) m_kept->root.TallyShared(tally);
}

// --- cMvSceneGuideBackupAction ---

namespace {

cMvSceneGuideBackupAction::cSettings GuidesOf(const cMvScene& scene) { return {scene.grid, scene.guides}; }

void SetGuidesOf(cMvScene& scene, const cMvSceneGuideBackupAction::cSettings& settings) {
  scene.grid = settings.grid;
  scene.guides = settings.guides;
}

std::uint64_t PositionCount(const cMvSceneGuideBackupAction::cSettings& s) {
  return s.guides.verticalGuides.size() + s.guides.horizontalGuides.size();
}

}  // namespace

// Records the settings before the edit; the edit itself is made outside this action. The later
// settings are read from the scene only in Undo, so whatever changed between Do and Undo comes
// back with Redo.
std::uint32_t cMvSceneGuideBackupAction::Do() {
  m_before = GuidesOf(*m_scene);
  return MvHint::kGuides;
}

std::uint32_t cMvSceneGuideBackupAction::Undo() {
  m_after = GuidesOf(*m_scene);
  SetGuidesOf(*m_scene, m_before);
  return MvHint::kGuides;
}

std::uint32_t cMvSceneGuideBackupAction::Redo() {
  SetGuidesOf(*m_scene, m_after);
  return MvHint::kGuides;
}

// Vertical and horizontal positions count alike: 3 held from before and 4 from after give 172 + 8
// * 7 = 228.
std::uint64_t cMvSceneGuideBackupAction::GetSize() const {
  return 172 + 8 * (PositionCount(m_before) + PositionCount(m_after));
}

// --- cMvSceneStyleBackupAction ---

cMvSceneStyleBackupAction::cMvSceneStyleBackupAction(cMvDoc& document)
    : m_document(document), m_exif(std::make_unique<cMvSceneExifBackupAction>(document.GetScene())) {}

// Has to run while the old style is still in the scene. Undo captures the later style just before
// overwriting it, so a run of merged edits needs no further copies along the way.
std::uint32_t cMvSceneStyleBackupAction::Do() {
  m_before.Assign(m_document.GetScene().sceneStyle);
  return m_exif->Do() | MvHint::kContent;
}

std::uint32_t cMvSceneStyleBackupAction::Undo() {
  cMvScene& scene = m_document.GetScene();
  m_after.Assign(scene.sceneStyle);
  scene.sceneStyle.Assign(m_before);
  return m_exif->Undo() | MvHint::kContent;
}

std::uint32_t cMvSceneStyleBackupAction::Redo() {
  m_document.GetScene().sceneStyle.Assign(m_after);
  return m_exif->Redo() | MvHint::kContent;
}

std::uint64_t cMvSceneStyleBackupAction::GetSize() const {
  std::uint64_t size = 8 + m_exif->GetSize();
  for (const auto& item : m_before.items) size += static_cast<std::uint64_t>(item->SizeInBytes());
  for (const auto& item : m_after.items) size += static_cast<std::uint64_t>(item->SizeInBytes());
  return size;
}

// --- cMvMaskReplaceAction, cMvMaskMoveAction ---

cMvMaskReplaceAction::cMvMaskReplaceAction(cMvDoc& document, Painter::cRegionMask& region) : m_document(document) {
  m_kept.MoveFrom(region);
}

// The same exchange serves both directions, with m_kept holding the region that is out. Two calls
// of Undo in a row would put the later region back.
std::uint32_t cMvMaskReplaceAction::Undo() {
  ExchangeRegions(m_document.GetRegion(), m_kept);
  return MvHint::kRegion;
}

std::uint32_t cMvMaskReplaceAction::Redo() {
  ExchangeRegions(m_document.GetRegion(), m_kept);
  return MvHint::kRegion;
}

std::uint64_t cMvMaskReplaceAction::GetSize() const { return 136 + RegionBytes(m_kept); }

// Offsets are absolute positions, not distances, so extending a move loses nothing. A drag from x
// 0 to 5, extended to 12 through SetNewOffset, still undoes to 0 and redoes to 12.
std::uint32_t cMvMaskMoveAction::Undo() {
  m_document.GetRegion().x = m_old.x;
  m_document.GetRegion().y = m_old.y;
  return MvHint::kRegion;
}

std::uint32_t cMvMaskMoveAction::Redo() {
  m_document.GetRegion().x = m_new.x;
  m_document.GetRegion().y = m_new.y;
  return MvHint::kRegion;
}

// --- cMvObjectClipMoveAction ---

cMvObjectClipMoveAction::cMvObjectClipMoveAction(cMvDoc& document) : m_document(document) {
  CopyRegion(m_regionAtConstruction, document.GetRegion());
}

void cMvObjectClipMoveAction::SetObjects(cMvObject* current, std::unique_ptr<cMvObject> before) {
  m_current = current;
  m_before = std::move(before);
}

void cMvObjectClipMoveAction::SetPicture(const Painter::cPicture& picture, const cRect& placement) {
  KeepFloating(m_floatingBefore, picture, placement);
}

// The far edges come from the picture's own width and height; the right and bottom of the
// placement are not read.
void cMvObjectClipMoveAction::AddFloatingBounds() {
  const cRect& p = m_document.GetFloatingPlacement();
  const Painter::cPicture& picture = m_document.GetFloatingPicture();
  m_document.AddDirtyRect({p.left, p.top, p.left + picture.width, p.top + picture.height});
}

// The bounds are added before and after the change, so both the area the old picture covered and
// the one the new picture covers are redrawn.
void cMvObjectClipMoveAction::RestoreFloating(const cFloating& from) {
  AddFloatingBounds();
  Painter::cPicture& floating = m_document.GetFloatingPicture();
  if (from.picture) {
    floating.Assign(*from.picture);
    m_document.GetFloatingPlacement() = from.placement;
  } else {
    floating.Free();
  }
  AddFloatingBounds();
}

// Exchanges the edited object for the original, then puts back the floating picture and the
// region. The later picture and region are saved first, since the restoring steps overwrite them
// and Redo needs them.
std::uint32_t cMvObjectClipMoveAction::Undo() {
  if (m_current && m_before) {
    cMvObject* edited = m_current;
    // The raw pointer is taken before the move empties m_before. It is needed afterwards as the
    // new m_current, because ownership of the original passes to the document.
    cMvObject* original = m_before.get();
    std::unique_ptr<cMvObject> slot = std::move(m_before);
    // On success the slot comes back with the edited object, which m_after then owns, so its
    // bounds can still be read below. On failure the original returns to m_before and m_current
    // stays, so the action's own record is unchanged.
    if (m_document.SwapObject(edited, slot)) {
      m_after = std::move(slot);
      m_current = original;
      AddBounds(m_document, *edited);
      AddBounds(m_document, *original);
    } else {
      m_before = std::move(slot);
    }
  }
  KeepFloating(m_floatingAfter, m_document.GetFloatingPicture(), m_document.GetFloatingPlacement());
  RestoreFloating(m_floatingBefore);
  CopyRegion(m_regionAtUndo, m_document.GetRegion());
  CopyRegion(m_document.GetRegion(), m_regionAtConstruction);
  return MvHint::kContent;
}

std::uint32_t cMvObjectClipMoveAction::Redo() {
  if (m_current && m_after) {
    cMvObject* original = m_current;
    cMvObject* edited = m_after.get();
    std::unique_ptr<cMvObject> slot = std::move(m_after);
    if (m_document.SwapObject(original, slot)) {
      m_before = std::move(slot);
      m_current = edited;
      AddBounds(m_document, *original);
      AddBounds(m_document, *edited);
    } else {
      m_after = std::move(slot);
    }
  }
  RestoreFloating(m_floatingAfter);
  CopyRegion(m_document.GetRegion(), m_regionAtUndo);
  return MvHint::kContent;
}

std::uint64_t cMvObjectClipMoveAction::GetSize() const {
  std::uint64_t size = 160;
  if (m_before) size += static_cast<std::uint64_t>(m_before->GetMemorySize());
  if (m_after) size += static_cast<std::uint64_t>(m_after->GetMemorySize());
  for (const cFloating* f : {&m_floatingBefore, &m_floatingAfter})
    if (f->picture) size += 112 + PictureBytes(*f->picture);
  return size;
}

void cMvObjectClipMoveAction::TallyShared(Pattern::cSharedTally& tally) const {
  if (m_before) m_before->TallyShared(tally);
  if (m_after) m_after->TallyShared(tally);
  for (const cFloating* f : {&m_floatingBefore, &m_floatingAfter})
    if (f->picture) f->picture->TallyShared(tally);
}

// --- cMvQuickMaskBackupAction ---

void cMvQuickMaskBackupAction::ExchangeQuickMask(std::unique_ptr<Morlaven::cMvQuickMask>& incoming) {
  std::swap(m_document.GetScene().quickMask, incoming);
}

// The scene gets the copy, or a new mask if it had none, and m_maskBefore takes the former mask
// object. Later conversion on the copy thus leaves the kept mask untouched.
std::uint32_t cMvQuickMaskBackupAction::Do() {
  cMvScene& scene = m_document.GetScene();
  auto copy = scene.quickMask ? std::make_unique<Morlaven::cMvQuickMask>(*scene.quickMask)
                              : std::make_unique<Morlaven::cMvQuickMask>();
  ExchangeQuickMask(copy);
  m_maskBefore = std::move(copy);
  m_regionBefore = NewRegionCopy(m_document.GetRegion());
  return 0;
}

std::uint32_t cMvQuickMaskBackupAction::Undo() {
  Painter::cRegionMask& region = m_document.GetRegion();
  if (m_entering) {
    // When entering, the kept region is moved back and the slot emptied, since Redo takes a fresh
    // copy of the region before clearing it.
    if (m_regionBefore) {
      region.Release();
      region.MoveFrom(*m_regionBefore);
      m_regionBefore.reset();
    }
  } else {
    m_regionAfter = NewRegionCopy(region);
    // When leaving, the region is copied rather than moved: Redo does not refill m_regionBefore,
    // so the next Undo needs it still there.
    if (m_regionBefore) CopyRegion(region, *m_regionBefore);
  }
  if (m_maskBefore) {
    // The exchange leaves the scene's later mask in the variable passed in, so m_maskBefore
    // briefly holds it before it moves to m_maskAfter. Redo does the same the other way round.
    ExchangeQuickMask(m_maskBefore);
    m_maskAfter = std::move(m_maskBefore);
  }
  m_document.SetDirtyToCanvas();
  return kQuickMaskHints;
}

std::uint32_t cMvQuickMaskBackupAction::Redo() {
  Painter::cRegionMask& region = m_document.GetRegion();
  if (m_entering) {
    m_regionBefore = NewRegionCopy(region);
    region.Release();
    // The size and stride are zeroed by hand and the empty flag set, so entering quick-mask mode
    // again leaves the document with no region.
    region.width = region.height = region.stride = 0;
    region.empty = true;
  }
  if (m_maskAfter) {
    ExchangeQuickMask(m_maskAfter);
    m_maskBefore = std::move(m_maskAfter);
  }
  if (!m_entering && m_regionAfter) {
    region.Release();
    region.MoveFrom(*m_regionAfter);
    m_regionAfter.reset();
  }
  m_document.SetDirtyToCanvas();
  return kQuickMaskHints;
}

std::uint64_t cMvQuickMaskBackupAction::GetSize() const {
  std::uint64_t size = 64;
  for (const auto* region : {m_regionBefore.get(), m_regionAfter.get()})
    if (region) size += 48 + RegionBytes(*region);
  for (const auto* mask : {m_maskBefore.get(), m_maskAfter.get()})
    if (mask) size += static_cast<std::uint64_t>(mask->GetMemorySize());
  return size;
}

void cMvQuickMaskBackupAction::TallyShared(Pattern::cSharedTally& tally) const {
  for (const auto* mask : {m_maskBefore.get(), m_maskAfter.get()})
    if (mask) mask->TallyShared(tally);
}

// --- cMvPathBackupAction ---

cMvPathBackupAction::~cMvPathBackupAction() {
  Morlaven::ClearSubPathList(m_before);
  Morlaven::ClearSubPathList(m_after);
}

std::uint32_t cMvPathBackupAction::Do() {
  try {
    Morlaven::CopySubPathList(m_before, m_path->subPaths);
  } catch (const std::bad_alloc&) {
    Morlaven::ClearSubPathList(m_before);
  }
  return 0;
}

// Copies the contours into the existing path object, so m_path and other pointers to it stay
// valid. The bounds are added before the change and again after BuildOutline, so the old and the
// restored shape are both redrawn.
void cMvPathBackupAction::Restore(const Morlaven::tSubPathList& contours) {
  AddBounds(m_document, *m_path);
  try {
    Morlaven::CopySubPathList(m_path->subPaths, contours);
  } catch (const std::bad_alloc&) {
    // The path keeps its own contours.
  }
  m_path->BuildOutline();
  m_path->needsRender = 1;
  AddBounds(m_document, *m_path);
}

std::uint32_t cMvPathBackupAction::Undo() {
  // Saves the edited contours before Restore overwrites them; they are the ones Redo puts back.
  try {
    Morlaven::CopySubPathList(m_after, m_path->subPaths);
  } catch (const std::bad_alloc&) {
    Morlaven::ClearSubPathList(m_after);
  }
  Restore(m_before);
  return MvHint::kAttributes | MvHint::kSelection | MvHint::kPixels;
}

std::uint32_t cMvPathBackupAction::Redo() {
  Restore(m_after);
  return MvHint::kAttributes;
}

// Null contours are skipped. Two contours with 3 and 4 anchors add 28 * 7 = 196.
std::uint64_t cMvPathBackupAction::GetSize() const {
  std::uint64_t size = Pattern::cAction::GetSize() + 16;
  for (const auto* list : {&m_before, &m_after})
    for (const auto& contour : *list)
      if (contour) size += 28 * static_cast<std::uint64_t>(contour->anchors.size());
  return size;
}

// --- MapSelectionToCopy ---

void MapSelectionToCopy(cMvScene& copy, std::vector<cMvObject*>& selection, const cMvScene& source,
                        const std::vector<cMvObject*>& sourceSelection) {
  struct cLevel {
    const cMvObject::tChildren* source;
    cMvObject::tChildren* copy;
    std::size_t position;
  };
  // An explicit stack replaces recursion, one level for each open group. With children A, G{B, C},
  // D and a selection of D and C, the walk enters G, appends the copy of C, drops that level and
  // then appends the copy of D. The result follows the tree, not the order of sourceSelection.
  std::vector<cLevel> stack{{&source.root.children, &copy.root.children, 0}};
  while (!stack.empty()) {
    cLevel& level = stack.back();
    // The smaller count limits the walk, so trees of different length never cause a read past the
    // end.
    const std::size_t count = std::min(level.source->size(), level.copy->size());
    if (level.position >= count) {
      stack.pop_back();
      continue;
    }
    // The position advances before a child level is pushed, so the walk resumes at the next
    // sibling. It also has to happen first because push_back may reallocate the stack and leave
    // the level reference dangling.
    const std::size_t i = level.position++;
    cMvObject* from = (*level.source)[i].get();
    cMvObject* to = (*level.copy)[i].get();
    if (std::find(sourceSelection.begin(), sourceSelection.end(), from) != sourceSelection.end())
      selection.push_back(to);
    if (dynamic_cast<const Morlaven::cMvGroup*>(from) && dynamic_cast<Morlaven::cMvGroup*>(to))
      stack.push_back({&from->children, &to->children, 0});  // level is not used again
  }
}
