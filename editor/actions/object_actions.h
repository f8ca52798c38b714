#pragma once
// Undo actions that back up objects before an edit. A backup action's Do saves
// the state before the change and the caller then makes the change; Undo and
// Redo swap the saved state in and out and answer update hints
// (editor/update_hints.h). An object in the scene belongs to the scene; an
// object an action holds outside it belongs to the action (std::unique_ptr).
// Every action keeps a pointer to its document, which outlives its history.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/path.h"
#include "document/scene.h"
#include "document/shape.h"
#include "document/styles/style.h"
#include "editor/actions/action_merge.h"
#include "foundation/action.h"

class cMvDoc;

// Copy-on-write backup of objects around edits of their content or transform.
// Do puts a clone of each object in its place (scene and selection) and keeps
// the original, so the caller edits the clones; Undo and Redo swap pointers and
// never copy pixels. Merges with a backup of the same objects in the same order.
class cMvObjectBackupAction : public Pattern::cAction, public cMvMergeableAction {
 public:
  struct cEntry {
    Morlaven::cMvObject* current = nullptr;         // in the scene now
    std::unique_ptr<Morlaven::cMvObject> after;   // the edited object while undone
    std::unique_ptr<Morlaven::cMvObject> before;  // the original while done
  };

  cMvObjectBackupAction(cMvDoc& document, const std::vector<Morlaven::cMvObject*>& objects);

  // 0. An object that cannot be cloned, or is not in the scene, keeps no backup
  // and is left in place; the other entries are backed up.
  std::uint32_t Do() override;
  // 0x430 each.
  std::uint32_t Undo() override;
  std::uint32_t Redo() override;
  // 8 plus the memory of the objects held outside the scene.
  std::uint64_t GetSize() const override;
  void TallyShared(Pattern::cSharedTally& tally) const override;
  bool IsMergeableWith(const Pattern::cAction& newest) const override;

  const std::vector<cEntry>& GetEntries() const { return m_entries; }

 private:
  // Puts incoming where current is; incoming then holds current.
  bool Swap(cEntry& entry, std::unique_ptr<Morlaven::cMvObject>& incoming);

  cMvDoc& m_document;
  std::vector<cEntry> m_entries;
};

// Abstract base of actions over a list of objects the scene owns.
class cMvObjectAction : public Pattern::cAction, public cMvMergeableAction {
 public:
  explicit cMvObjectAction(const std::vector<Morlaven::cMvObject*>& objects) : m_objects(objects) {}

  std::vector<Morlaven::cMvObject*> GetObjects() const { return m_objects; }
  // The same objects in the same order.
  bool IsMergeableWith(const cMvObjectAction& other) const { return m_objects == other.m_objects; }
  bool IsMergeableWith(const Pattern::cAction& newest) const override;

 protected:
  std::vector<Morlaven::cMvObject*> m_objects;
};

// The placement of one object: transform, picture size of a graphic, sub-paths
// of a path.
struct cObjectPlacement {
  Morlaven::cMvTransform transform;
  cPoint size;
  Morlaven::tSubPathList contours;
  bool hasContours = false;  // false when not a path, or the copy ran out of memory
};
using tObjectPlacementList = std::vector<cObjectPlacement>;

// Records the placement of every non-group object visited, in visit order.
class cObjectPlacementBackupMethod : public Morlaven::cMvObjects::cMethod {
 public:
  explicit cObjectPlacementBackupMethod(tObjectPlacementList& list) : m_list(list) {}
  bool Visit(Morlaven::cMvObject* object) override;

 private:
  tObjectPlacementList& m_list;
};

// Writes the records back, one per non-group object, in the same visit order
// the backup used; the object's canvas bounds are made dirty before and after.
class cObjectPlacementRestoreMethod : public Morlaven::cMvObjects::cMethod {
 public:
  cObjectPlacementRestoreMethod(const tObjectPlacementList& list, cMvDoc& document)
      : m_list(list), m_document(document) {}
  bool Visit(Morlaven::cMvObject* object) override;

 private:
  const tObjectPlacementList& m_list;
  std::size_t m_next = 0;
  cMvDoc& m_document;
};

// Placement of the selected objects (and everything inside selected groups)
// around moves, resizes, rotations and nudges.
class cMvObjectPlacementBackupAction : public cMvObjectAction {
 public:
  // The objects are the document's selection.
  explicit cMvObjectPlacementBackupAction(cMvDoc& document);

  // 0: records the placements and refreshes the group bounds.
  std::uint32_t Do() override;
  // 0x420; Undo also selects exactly the backed-up objects.
  std::uint32_t Undo() override;
  std::uint32_t Redo() override;
  // 80 plus 72 per record kept.
  std::uint64_t GetSize() const override;

 private:
  cMvDoc& m_document;
  tObjectPlacementList m_before;
  tObjectPlacementList m_after;
};

// The layer styles of graphics around a layer-style edit. Merges with a backup
// of the same graphics.
class cMvObjectStyleBackupAction : public Pattern::cAction, public cMvMergeableAction {
 public:
  struct cEntry {
    Morlaven::cMvGraphic* graphic = nullptr;
    Style::cStyle after;
    Style::cStyle before;
  };

  // One entry per graphic of the list; other objects are skipped.
  cMvObjectStyleBackupAction(cMvDoc& document, const std::vector<Morlaven::cMvObject*>& objects);

  std::uint32_t Do() override;    // 0
  std::uint32_t Undo() override;  // 0x420
  std::uint32_t Redo() override;  // 0x420
  // 8 plus the size of every item of both kept styles.
  std::uint64_t GetSize() const override;
  bool IsMergeableWith(const Pattern::cAction& newest) const override;

 private:
  // Replaces the graphic's style by a copy of style, with its bounds dirty
  // before and after.
  void Apply(cEntry& entry, const Style::cStyle& style);

  cMvDoc& m_document;
  std::vector<cEntry> m_entries;
};

// A shape's fill and stroke attributes.
struct cShapeAttributes {
  std::uint8_t fillEnabled = 0;
  std::uint8_t fillRule = 0;
  std::uint32_t fillColor = 0;
  std::uint8_t strokeEnabled = 0;
  Painter::cStrokeStyle stroke;
};

// Fill and stroke of shapes around attribute edits and path presets. The
// attribute kind is the caller's. Merges with a backup of the same kind over
// the same shapes in the same order.
class cMvShapeAttrBackupAction : public Pattern::cAction, public cMvMergeableAction {
 public:
  struct cEntry {
    Morlaven::cMvShape* shape = nullptr;
    cShapeAttributes before;
    cShapeAttributes after;
  };

  // One entry per shape of the list; other objects are skipped.
  cMvShapeAttrBackupAction(cMvDoc& document, const std::vector<Morlaven::cMvObject*>& objects,
                           std::int32_t attributeKind);

  std::uint32_t Do() override;    // 0
  std::uint32_t Undo() override;  // 0x410
  std::uint32_t Redo() override;  // 0x410
  std::uint64_t GetSize() const override;  // 8 plus 184 per shape
  bool IsMergeableWith(const Pattern::cAction& newest) const override;
  std::int32_t GetAttributeKind() const { return m_kind; }

 private:
  cMvDoc& m_document;
  std::int32_t m_kind;
  std::vector<cEntry> m_entries;
};

// The five parameters of a stock shape: kind, count and three ratios.
struct cStockShapeParameters {
  std::int32_t kind = 0;
  std::int32_t count = 0;
  float innerRatio = 0.0f;
  cPointF cornerRadius;
};

// The parameters of stock shapes around their edits. Merges with a backup of
// the same kind over the same shapes in the same order.
class cMvStockShapeAttrBackupAction : public Pattern::cAction, public cMvMergeableAction {
 public:
  struct cEntry {
    Morlaven::cMvStockShape* shape = nullptr;
    cStockShapeParameters before;
    cStockShapeParameters after;
  };

  // One entry per stock shape of the list; other objects are skipped.
  cMvStockShapeAttrBackupAction(cMvDoc& document, const std::vector<Morlaven::cMvObject*>& objects,
                                std::int32_t attributeKind);

  std::uint32_t Do() override;    // 0x410
  std::uint32_t Undo() override;  // 0x410
  std::uint32_t Redo() override;  // 0x410
  std::uint64_t GetSize() const override;  // 8 plus 48 per shape
  bool IsMergeableWith(const Pattern::cAction& newest) const override;
  std::int32_t GetAttributeKind() const { return m_kind; }

 private:
  cMvDoc& m_document;
  std::int32_t m_kind;
  std::vector<cEntry> m_entries;
};
