#pragma once
// Undo actions that apply a change in their Do: inserting objects, replacing
// objects by others, moving objects in the tree, and setting name, visibility,
// lock, blend mode or opacity. Objects an action holds outside the scene belong
// to it; every action keeps a pointer to its document, which outlives it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/scene.h"
#include "document/text/text.h"
#include "editor/actions/action_merge.h"
#include "foundation/action.h"
#include "foundation/wide_string.h"
#include "raster/region_mask.h"

class cMvDoc;

// Inserts objects into a group's child list at an index (pasted objects, new
// layers, new texts, dropped pictures). With a region it also exchanges the
// document's region, so undo brings back the region it had.
class cMvObjectInsertAction : public Pattern::cAction {
 public:
  cMvObjectInsertAction(cMvDoc& document, std::vector<std::unique_ptr<Morlaven::cMvObject>> objects,
                        Morlaven::cMvGroup& group, std::size_t index);
  // The region is moved into the action (it keeps nothing afterwards).
  cMvObjectInsertAction(cMvDoc& document, std::vector<std::unique_ptr<Morlaven::cMvObject>> objects,
                        Morlaven::cMvGroup& group, std::size_t index, Painter::cRegionMask& region);

  std::uint32_t Do() override { return Redo(); }
  std::uint32_t Undo() override;  // 0x460
  std::uint32_t Redo() override;  // 0x460
  // 152, the objects while held, 48 and the region's bytes when it keeps one.
  std::uint64_t GetSize() const override;
  void TallyShared(Pattern::cSharedTally& tally) const override;

  std::size_t GetIndex() const { return m_index; }
  bool OwnsObjects() const { return !m_held.empty(); }

 private:
  void UpdateEnclosingGroupBounds();

  cMvDoc& m_document;
  Morlaven::cMvGroup* m_group;
  std::size_t m_index;
  std::vector<Morlaven::cMvObject*> m_objects;
  std::vector<std::unique_ptr<Morlaven::cMvObject>> m_held;  // the objects while outside the scene
  std::vector<Morlaven::cMvObject*> m_savedSelection;
  bool m_keepsRegion = false;
  Painter::cRegionMask m_region;
};

// Replaces objects by others in place: in a child list, as a graphic's layer
// mask or as the scene's quick mask. Until the first Do it holds the replacing
// objects; while done, the replaced ones. Merges when the replaced lists match.
class cMvObjectReplaceAction : public Pattern::cAction, public cMvMergeableAction {
 public:
  cMvObjectReplaceAction(cMvDoc& document, const std::vector<Morlaven::cMvObject*>& replaced,
                         std::vector<std::unique_ptr<Morlaven::cMvObject>> replacing);

  std::uint32_t Do() override { return Redo(); }
  std::uint32_t Undo() override;  // 0x430
  std::uint32_t Redo() override;  // 0x420
  std::uint64_t GetSize() const override;  // 80 plus the objects held
  void TallyShared(Pattern::cSharedTally& tally) const override;
  bool IsMergeableWith(const Pattern::cAction& newest) const override;

  const std::vector<Morlaven::cMvObject*>& GetReplaced() const { return m_replaced; }
  const std::vector<Morlaven::cMvObject*>& GetReplacing() const { return m_replacing; }

 private:
  // Puts held where current is; held then holds current. False when current
  // is nowhere in the scene or held does not fit that slot.
  bool Put(Morlaven::cMvObject* current, std::unique_ptr<Morlaven::cMvObject>& held);

  cMvDoc& m_document;
  std::vector<Morlaven::cMvObject*> m_replaced;
  std::vector<Morlaven::cMvObject*> m_replacing;
  std::vector<std::unique_ptr<Morlaven::cMvObject>> m_held;  // per pair, whichever is outside
  bool m_replacedOwned = false;
};

// Splits a text object at a character into two text objects put in its place,
// the second right after the first. While split it holds the whole text;
// otherwise the two parts once made. Merges when the source text is the same.
class cMvTextSplitAction : public Pattern::cAction, public cMvMergeableAction {
 public:
  cMvTextSplitAction(cMvDoc& document, Morlaven::cMvText* source, std::int64_t position);

  // Makes the parts, then as Redo. Nothing happens when the source is not in
  // the scene.
  std::uint32_t Do() override;
  std::uint32_t Undo() override;  // 0x420
  std::uint32_t Redo() override;  // 0x420
  std::uint64_t GetSize() const override;  // 64 plus the two parts
  void TallyShared(Pattern::cSharedTally& tally) const override;
  bool IsMergeableWith(const Pattern::cAction& newest) const override;

  bool IsSplit() const { return m_split; }
  Morlaven::cMvText* GetSource() const { return m_source; }
  Morlaven::cMvText* GetFirst() const { return m_first; }
  Morlaven::cMvText* GetSecond() const { return m_second; }

 private:
  cMvDoc& m_document;
  bool m_split = false;
  Morlaven::cMvText* m_source;
  std::int64_t m_position;
  Morlaven::cMvText* m_first = nullptr;
  Morlaven::cMvText* m_second = nullptr;
  std::unique_ptr<Morlaven::cMvObject> m_heldSource;  // while split
  std::unique_ptr<Morlaven::cMvObject> m_heldFirst;   // while not split
  std::unique_ptr<Morlaven::cMvObject> m_heldSecond;  // while not split
};

// Moves the selected objects (a selected group whole) to one place of the tree.
class cMvObjectOrderAction : public Pattern::cAction {
 public:
  struct cEntry {
    Morlaven::cMvGroup* group = nullptr;  // whose child list the object came from
    std::size_t index = 0;
    Morlaven::cMvObject* object = nullptr;
    std::unique_ptr<Morlaven::cMvObject> held;  // only between the two halves of a move
  };

  cMvObjectOrderAction(cMvDoc& document, Morlaven::cMvGroup& target, std::size_t targetIndex);

  // Records the selected objects, lowers the target index for those that lie
  // before it in the target list, then Redo.
  std::uint32_t Do() override;
  std::uint32_t Undo() override;  // 0x420
  std::uint32_t Redo() override;  // 0x420
  std::uint64_t GetSize() const override { return 72; }

  std::size_t GetTargetIndex() const { return m_targetIndex; }
  const std::vector<cEntry>& GetEntries() const { return m_entries; }

 private:
  cMvDoc& m_document;
  Morlaven::cMvGroup* m_target;
  std::size_t m_targetIndex;
  std::vector<cEntry> m_entries;
};

// Names the objects whose name differs from the new one (exactly: a change of
// case is a rename).
class cMvObjectRenameAction : public Pattern::cAction {
 public:
  cMvObjectRenameAction(cMvDoc& document, const std::vector<Morlaven::cMvObject*>& objects,
                        const char16_t* name);
  std::uint32_t Do() override { return Redo(); }
  std::uint32_t Undo() override;  // 0x10
  std::uint32_t Redo() override;  // 0x10
  std::uint64_t GetSize() const override { return 88; }
  const std::vector<Morlaven::cMvObject*>& GetObjects() const { return m_objects; }

 private:
  cMvDoc& m_document;
  std::vector<Morlaven::cMvObject*> m_objects;
  std::vector<Container::cWideString> m_oldNames;
  Container::cWideString m_name;
};

// Shows or hides the objects whose visibility differs from the flag.
class cMvObjectShowAction : public Pattern::cAction {
 public:
  cMvObjectShowAction(cMvDoc& document, const std::vector<Morlaven::cMvObject*>& objects, bool show);
  std::uint32_t Do() override { return Redo(); }
  std::uint32_t Undo() override;  // 0x14
  std::uint32_t Redo() override;  // 0x14
  std::uint64_t GetSize() const override { return 56; }
  const std::vector<Morlaven::cMvObject*>& GetObjects() const { return m_objects; }

 private:
  void Set(std::uint8_t value);

  cMvDoc& m_document;
  std::vector<Morlaven::cMvObject*> m_objects;
  std::uint8_t m_show;
};

// Locks or unlocks the objects whose lock differs from the flag.
class cMvObjectLockAction : public Pattern::cAction {
 public:
  cMvObjectLockAction(const std::vector<Morlaven::cMvObject*>& objects, bool lock);
  std::uint32_t Do() override { return Redo(); }
  std::uint32_t Undo() override;  // 0x10
  std::uint32_t Redo() override;  // 0x10
  std::uint64_t GetSize() const override { return 48; }
  const std::vector<Morlaven::cMvObject*>& GetObjects() const { return m_objects; }

 private:
  std::vector<Morlaven::cMvObject*> m_objects;
  std::uint8_t m_lock;
};

// The blend mode of every graphic of the list (others are skipped).
class cMvObjectBlendingAction : public Pattern::cAction {
 public:
  struct cEntry {
    Morlaven::cMvGraphic* graphic;
    std::int32_t newMode;
    std::int32_t oldMode;
  };
  cMvObjectBlendingAction(cMvDoc& document, const std::vector<Morlaven::cMvObject*>& objects, std::int32_t mode);
  std::uint32_t Do() override { return Redo(); }
  std::uint32_t Undo() override;  // 0x400
  std::uint32_t Redo() override;  // 0x400
  std::uint64_t GetSize() const override { return 48; }
  const std::vector<cEntry>& GetEntries() const { return m_entries; }

 private:
  cMvDoc& m_document;
  std::vector<cEntry> m_entries;
};

// The opacity of every graphic of the list (others are skipped).
class cMvObjectOpacityAction : public Pattern::cAction {
 public:
  struct cEntry {
    Morlaven::cMvGraphic* graphic;
    std::uint8_t newOpacity;
    std::uint8_t oldOpacity;
  };
  cMvObjectOpacityAction(cMvDoc& document, const std::vector<Morlaven::cMvObject*>& objects,
                         std::uint8_t opacity);
  std::uint32_t Do() override { return Redo(); }
  std::uint32_t Undo() override;  // 0x400
  std::uint32_t Redo() override;  // 0x400
  std::uint64_t GetSize() const override { return 48; }
  const std::vector<cEntry>& GetEntries() const { return m_entries; }

 private:
  cMvDoc& m_document;
  std::vector<cEntry> m_entries;
};

// Exchanges two regions' buffers, sizes, offsets and no-region flags.
void ExchangeRegions(Painter::cRegionMask& a, Painter::cRegionMask& b);
// Makes target a copy of source (bytes, flag, offset). A copy that cannot be
// made leaves target without a region.
void CopyRegion(Painter::cRegionMask& target, const Painter::cRegionMask& source);
// The bytes a region's buffer takes; 0 without data.
std::uint64_t RegionBytes(const Painter::cRegionMask& region);
