#pragma once
// Undo actions whose subject is not a list of objects: the whole scene (copy,
// crop, guides, Exif record, scene style), the document's region (replace,
// move), pixels lifted into the floating picture, quick-mask mode and the
// contours of a path. Each owns what is not in effect (a scene, a region, an
// object) and keeps a pointer to its document, which outlives it.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/path.h"
#include "document/scene.h"
#include "editor/actions/action_merge.h"
#include "foundation/action.h"
#include "foundation/rect.h"
#include "raster/picture.h"
#include "raster/region_mask.h"

class cMvDoc;

// The scene's Exif record. Alone for Remove EXIF, or owned by the scene actions,
// bound to the scene that was the document's when they were made.
class cMvSceneExifBackupAction : public Pattern::cAction {
 public:
  explicit cMvSceneExifBackupAction(Morlaven::cMvScene& scene) : m_scene(&scene) {}
  std::uint32_t Do() override;    // 0x8
  std::uint32_t Undo() override;  // 0x8
  std::uint32_t Redo() override;  // 0x8
  std::uint64_t GetSize() const override;  // 40 plus the records' block sizes

 private:
  Morlaven::cMvScene* m_scene;
  std::unique_ptr<PictureFile::cExifInfo> m_before;
  std::unique_ptr<PictureFile::cExifInfo> m_after;
};

// The whole scene before a command that changes many objects or the canvas.
// Do puts a copy (or the given replacement) in place and keeps the scene from
// before; Undo and Redo exchange scene pointers and selections only.
class cMvSceneReplaceAction : public Pattern::cAction {
 public:
  cMvSceneReplaceAction(cMvDoc& document, std::unique_ptr<Morlaven::cMvScene> replacement);
  // 0x468. When the copy cannot be made the scene stays and nothing is held.
  std::uint32_t Do() override;
  std::uint32_t Undo() override;  // 0x468
  std::uint32_t Redo() override;  // 0x468
  // 72, the scene held from before, the Exif backup.
  std::uint64_t GetSize() const override;
  void TallyShared(Pattern::cSharedTally& tally) const override;

  const Morlaven::cMvScene* GetBeforeScene() const { return m_before.get(); }

 private:
  cMvDoc& m_document;
  std::unique_ptr<Morlaven::cMvScene> m_before;
  std::unique_ptr<Morlaven::cMvScene> m_after;
  std::vector<Morlaven::cMvObject*> m_keptSelection;
  std::unique_ptr<cMvSceneExifBackupAction> m_exif;
};

// Crops the scene to a rectangle; undo brings back the scene, the region, the
// floating position and shows the crop box at the rectangle.
class cMvSceneCropAction : public Pattern::cAction {
 public:
  cMvSceneCropAction(cMvDoc& document, const cRect& rect);
  std::uint32_t Do() override;    // 0x8
  std::uint32_t Undo() override;  // everything
  std::uint32_t Redo() override;  // everything
  std::uint64_t GetSize() const override;
  void TallyShared(Pattern::cSharedTally& tally) const override;

 private:
  // The region follows the crop: moved with a floating picture, else cropped.
  void CropRegion();

  cMvDoc& m_document;
  cRect m_rect;
  std::unique_ptr<Morlaven::cMvScene> m_kept;
  std::vector<Morlaven::cMvObject*> m_keptSelection;
  Painter::cRegionMask m_regionBefore;
  cPoint m_floatingBefore;
  std::unique_ptr<cMvSceneExifBackupAction> m_exif;
};

// The scene's grid and guides.
class cMvSceneGuideBackupAction : public Pattern::cAction {
 public:
  struct cSettings {
    Morlaven::cMvGrid grid;
    Morlaven::cMvGuides guides;
  };
  explicit cMvSceneGuideBackupAction(Morlaven::cMvScene& scene) : m_scene(&scene) {}
  std::uint32_t Do() override;    // 0x800
  std::uint32_t Undo() override;  // 0x800
  std::uint32_t Redo() override;  // 0x800
  std::uint64_t GetSize() const override;  // 172 plus 8 per position held

 private:
  Morlaven::cMvScene* m_scene;
  cSettings m_before;
  cSettings m_after;
};

// The scene's own layer style. A run of scene style edits merges into one step;
// the style is copied only when the step is kept (Do).
class cMvSceneStyleBackupAction : public Pattern::cAction, public cMvMergeableAction {
 public:
  explicit cMvSceneStyleBackupAction(cMvDoc& document);
  bool IsMergeableWith(const Pattern::cAction&) const override { return true; }
  std::uint32_t Do() override;    // 0x408
  std::uint32_t Undo() override;  // 0x408
  std::uint32_t Redo() override;  // 0x408
  std::uint64_t GetSize() const override;

 private:
  cMvDoc& m_document;
  Style::cStyle m_before;
  Style::cStyle m_after;
  std::unique_ptr<cMvSceneExifBackupAction> m_exif;
};

// Exchanges the document's region for another; buffers move, nothing is copied.
class cMvMaskReplaceAction : public Pattern::cAction {
 public:
  // The new region is moved into the action.
  cMvMaskReplaceAction(cMvDoc& document, Painter::cRegionMask& region);
  std::uint32_t Do() override { return Redo(); }
  std::uint32_t Undo() override;  // 0x40
  std::uint32_t Redo() override;  // 0x40
  std::uint64_t GetSize() const override;  // 136 plus the kept region's bytes

 private:
  cMvDoc& m_document;
  Painter::cRegionMask m_kept;
};

// Moves the document's region. The region tool extends the newest one through
// SetNewOffset while a run of drags goes on.
class cMvMaskMoveAction : public Pattern::cAction {
 public:
  cMvMaskMoveAction(cMvDoc& document, cPoint oldOffset, cPoint newOffset)
      : m_document(document), m_old(oldOffset), m_new(newOffset) {}
  std::uint32_t Do() override { return Redo(); }
  std::uint32_t Undo() override;  // 0x40
  std::uint32_t Redo() override;  // 0x40
  std::uint64_t GetSize() const override { return 40; }
  void SetNewOffset(cPoint offset) { m_new = offset; }

 private:
  cMvDoc& m_document;
  cPoint m_old;
  cPoint m_new;
};

// A lift of region pixels off an object into the floating picture, recorded
// after the change was made (its Do does nothing).
class cMvObjectClipMoveAction : public Pattern::cAction {
 public:
  // Floating picture copy with the floating x, y and the recorded width, height.
  struct cFloating {
    std::unique_ptr<Painter::cPicture> picture;
    cRect placement;
  };

  explicit cMvObjectClipMoveAction(cMvDoc& document);
  // current: the object now in the scene; before: the one it replaced.
  void SetObjects(Morlaven::cMvObject* current, std::unique_ptr<Morlaven::cMvObject> before);
  // Keeps a copy of the floating picture from before the lift.
  void SetPicture(const Painter::cPicture& picture, const cRect& placement);

  std::uint32_t Do() override { return 0; }
  std::uint32_t Undo() override;  // 0x400
  std::uint32_t Redo() override;  // 0x400
  std::uint64_t GetSize() const override;
  void TallyShared(Pattern::cSharedTally& tally) const override;

 private:
  // Dirty rectangle of the document's floating picture.
  void AddFloatingBounds();
  // The document's floating picture and placement become the copy's (freed
  // without one).
  void RestoreFloating(const cFloating& from);

  cMvDoc& m_document;
  Morlaven::cMvObject* m_current = nullptr;
  std::unique_ptr<Morlaven::cMvObject> m_before;
  std::unique_ptr<Morlaven::cMvObject> m_after;
  cFloating m_floatingBefore;
  cFloating m_floatingAfter;
  Painter::cRegionMask m_regionAtConstruction;
  Painter::cRegionMask m_regionAtUndo;
};

// Entering or leaving quick-mask mode: the quick mask and the region around it.
class cMvQuickMaskBackupAction : public Pattern::cAction {
 public:
  cMvQuickMaskBackupAction(cMvDoc& document, bool entering) : m_document(document), m_entering(entering) {}
  // 0: puts a copy of the quick mask in place and keeps the region; the
  // document then converts between region and mask on the copy.
  std::uint32_t Do() override;
  std::uint32_t Undo() override;  // 0x44
  std::uint32_t Redo() override;  // 0x44
  std::uint64_t GetSize() const override;
  void TallyShared(Pattern::cSharedTally& tally) const override;

 private:
  // The scene's quick mask becomes incoming; incoming then holds the former one.
  void ExchangeQuickMask(std::unique_ptr<Morlaven::cMvQuickMask>& incoming);

  cMvDoc& m_document;
  bool m_entering;
  std::unique_ptr<Painter::cRegionMask> m_regionBefore;
  std::unique_ptr<Painter::cRegionMask> m_regionAfter;
  std::unique_ptr<Morlaven::cMvQuickMask> m_maskBefore;
  std::unique_ptr<Morlaven::cMvQuickMask> m_maskAfter;
};

// The contours of a path around a path edit.
class cMvPathBackupAction : public Pattern::cAction {
 public:
  cMvPathBackupAction(cMvDoc& document, Morlaven::cMvPath& path) : m_document(document), m_path(&path) {}
  ~cMvPathBackupAction() override;
  std::uint32_t Do() override;    // 0
  std::uint32_t Undo() override;  // 0x34
  std::uint32_t Redo() override;  // 0x10
  std::uint64_t GetSize() const override;

 private:
  void Restore(const Morlaven::tSubPathList& contours);

  cMvDoc& m_document;
  Morlaven::cMvPath* m_path;
  Morlaven::tSubPathList m_before;
  Morlaven::tSubPathList m_after;
};

// Appends to selection the objects of copy that stand where the selected
// objects of source stand, in tree order. copy must have source's shape.
void MapSelectionToCopy(Morlaven::cMvScene& copy, std::vector<Morlaven::cMvObject*>& selection,
                        const Morlaven::cMvScene& source, const std::vector<Morlaven::cMvObject*>& sourceSelection);
