#pragma once
// The layer tree without its window: the row walk over the active document,
// the geometry and hit test of a row, the drop zones of a drag, and what
// clicks, drops and in-place renaming do to the document. The window
// (layer_tree_win.h) derives it and fills the hooks at the bottom; tests fill
// them with recorders.
#include <cstdint>
#include <vector>

#include "document/object.h"
#include "editor/doc.h"
#include "foundation/document.h"
#include "foundation/rect.h"

namespace Morlaven {
class cMvGroup;
}

// The five square thumbnail sizes of the size commands, from the skin's line
// height (clamped to 8..80): tiny 4a/3, small 8a/3, medium 4a, large 16a/3,
// huge 20a/3. Set once by the main frame when its window is created.
void SetLayerTreeMetrics(std::int32_t lineHeight);
// Preset 0 (tiny) .. 4 (huge).
std::int32_t GetLayerThumbnailPreset(int index);

// Modifier keys of a mouse or key event.
struct cTreeKeys {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

class cLayerTreeModel : public cMvTreeLink {
 public:
  using cMvObject = Morlaven::cMvObject;

  enum HitArea : std::int32_t {
    kHitNone = 0,
    kHitDocument,
    kHitColorStrip,
    kHitTypeIcon,
    kHitVisibility,
    kHitLock,
    kHitThumbnail,
    kHitMaskThumbnail,
    kHitName,
  };
  enum DragState : std::int32_t { kDragIdle = 0, kDragPressed, kDragDragging };

  // The walk over the rows: the document row, then the root's children from the
  // top of the stacking order down, the children of open groups below their group.
  class cRowIterator {
   public:
    explicit cRowIterator(const cLayerTreeModel& tree);
    bool Ended() const { return m_ended; }
    void Next();
    bool IsDocumentRow() const { return m_row == 0; }
    // Null on the document row.
    cMvObject* Object() const;
    std::int32_t Depth() const { return m_depth; }
    std::int32_t Top() const { return m_top; }
    std::int32_t Height() const;
    std::int32_t Row() const { return m_row; }
    // Index of the object in its children vector.
    std::size_t Position() const { return m_position; }
    // The last group row the walk left behind.
    cMvObject* LastGroup() const { return m_lastGroup; }

   private:
    const cLayerTreeModel& m_tree;
    bool m_ended = false;
    std::int32_t m_depth = 0;
    std::int32_t m_top = 0;
    std::int32_t m_row = 0;
    cMvObject::tChildren* m_vector = nullptr;
    std::size_t m_position = 0;
    cMvObject* m_lastGroup = nullptr;
    std::vector<cMvObject::tChildren*> m_vectorStack;
    std::vector<std::size_t> m_positionStack;
  };

  // The rectangles of one row, in content coordinates.
  struct cRowGeometry {
    cRect row, body, strip, typeIcon, secondBox, thumbnail, maskThumbnail, name, visibility, lock;
    bool hasMask = false;
    bool isGroupRow = false;
  };

  struct cHit {
    HitArea area = kHitNone;
    bool documentRow = false;
    cMvObject* object = nullptr;
    cRect band;
  };

  struct cDropZone {
    cMvObject* target = nullptr;
    bool into = false;
    bool below = false;
    cMvObject* belowRow = nullptr;  // the row carrying the marker for a drop below a group
  };

  cLayerTreeModel() = default;
  ~cLayerTreeModel() override;

  // --- data ---
  cMvDoc* GetDocument() const { return m_document; }
  // Stores the document, links the tree to it and forgets the anchor; false
  // when it was already shown.
  bool BindDocument(cMvDoc* document);
  Morlaven::cMvObject* GetRangeAnchor() const override { return m_anchor; }
  void SetRangeAnchor(Morlaven::cMvObject* object) override { m_anchor = object; }
  // Identity of the tree as the sender of its updates.
  Pattern::cView* Sender() { return &m_sender; }

  std::int32_t RowHeight(bool groupRow) const;
  std::int32_t ObjectRowHeight() const { return m_objectRowHeight; }
  std::int32_t GroupRowHeight() const { return m_groupRowHeight; }
  void SetGroupRowHeight(std::int32_t height) { m_groupRowHeight = height; }
  cPoint GetThumbnailSize() const { return m_thumbnail; }
  // The size and object rows of height + 4.
  void StoreThumbnailSize(std::int32_t width, std::int32_t height);
  // 1 entire document, 0 layer bounds.
  std::int32_t GetThumbnailMode() const { return m_thumbnailMode; }
  void SetThumbnailModeValue(std::int32_t mode) { m_thumbnailMode = mode; }
  std::int32_t GetLineHeight() const { return m_lineHeight; }
  void SetLineHeight(std::int32_t c) { m_lineHeight = c; }
  void SetIconSize(cPoint size) { m_iconSize = size; }
  void SetTouchMode(bool on) { m_touch = on; }
  bool IsTouchMode() const { return m_touch; }
  // The content width R, and the band of a row in x: client left .. client
  // right + horizontal scroll position.
  void SetContentWidth(std::int32_t width) { m_contentWidth = width; }
  std::int32_t GetContentWidth() const { return m_contentWidth; }
  void SetBandX(std::int32_t left, std::int32_t right) {
    m_bandLeft = left;
    m_bandRight = right;
  }

  // --- rows ---
  // Sum of the row heights.
  std::int32_t ContentHeight() const;
  void LayoutRow(const cRowIterator& row, cRowGeometry& out) const;
  // The fitted thumbnail rectangle of a graphic (at least 1 pixel), or the box.
  cRect ThumbnailPictureRect(cMvObject& object, const cRect& box) const;
  // The source rectangle a graphic's thumbnail shows.
  cRect ThumbnailSource(cMvObject& object) const;
  bool HitTest(cPoint point, cHit& hit) const;
  // Top and height of the object's row; false (top 0) when it has none.
  bool FindRow(const cMvObject* object, std::int32_t& top, std::int32_t& height, std::int32_t* depth = nullptr) const;
  // The vertical scroll position that shows the object's row.
  std::int32_t EnsureVisiblePosition(const cMvObject* object, std::int32_t position, std::int32_t viewHeight) const;

  // --- drag and drop ---
  // The zone under the pointer; the previous target stays (without the into
  // flag) where no row is hit.
  cDropZone ComputeDropZone(cPoint point, cMvObject* previousTarget) const;
  void SetDropTarget(cMvObject* object);
  cMvObject* FindDropTarget() const;
  // More than 3 pixels (integer part of the distance) from the press point.
  static bool PastDragThreshold(cPoint press, cPoint point);
  const cDropZone& GetDropZone() const { return m_zone; }
  DragState GetDragState() const { return m_dragState; }
  bool IsTracking() const { return m_tracking; }

  // --- input (content coordinates) ---
  void LeftDown(cPoint point, cTreeKeys keys);
  // False when a drag was in progress (the drop ran instead of the click).
  void LeftUp(cPoint point, cTreeKeys keys);
  void RightDown(cPoint point, cTreeKeys keys);
  // True when the context menu may follow.
  bool RightUp(cPoint point, cTreeKeys keys);
  void MouseMove(cPoint point, cTreeKeys keys);
  void DoubleClick(cPoint point);
  // Backspace, Delete and F2; false for other keys.
  bool KeyDown(std::uint32_t key);
  // The rename's placement and the object it renames (the last selected one,
  // reached by taking it out of the selection and appending it).
  struct cRenamePlacement {
    cMvObject* object = nullptr;
    std::int32_t depth = 0;
    std::int32_t top = 0;
    bool groupRow = false;
    bool groupWithChildren = false;
  };
  bool PrepareRename(cMvObject* object, cRenamePlacement& out);
  // The box's text to the last selected object, one undo step for it alone.
  void CommitRename(const char16_t* text, bool cancelled);
  // The drop of a drag at the point; the hooks do the button bar.
  void Drop(cPoint point, cTreeKeys keys);
  void CancelDrag();
  cMvObject* GetPendingClick() const { return m_pending; }

 protected:
  // --- hooks the window fills ---
  virtual void Repaint() {}
  virtual void CaptureMouse(bool) {}
  virtual void StartAutoScrollTimer() {}
  virtual void KillAutoScrollTimer() {}
  virtual void RenderObject(cMvObject&) {}
  virtual void RefreshObjectPanel() {}
  virtual bool IsDecorationDialogVisible() { return false; }
  virtual void UpdateDecorationDialog(cMvObject*) {}
  virtual void ShowDecorationDialog() {}
  virtual bool ParentIsPanel() { return false; }
  virtual void BeginRenameAt(const cRenamePlacement&) {}
  virtual void FocusMainWindow() {}
  virtual void PassMoveToButtonBar(cPoint /*content point*/) {}
  // True when a panel button took the drop.
  virtual bool DropOnButtonBar(cPoint /*content point*/) { return false; }
  virtual void ShowDragImage(cPoint /*content point*/) {}
  virtual void HideDragImage(bool /*destroy*/) {}

  void StartTracking(cPoint point);
  void EndTracking(cPoint point);
  void SelectByClick(cMvObject* object, cTreeKeys keys, Pattern::cView* sender);
  void CombineAlpha(cMvObject* object, cTreeKeys keys);
  void EmptySelection();

  cMvDoc* m_document = nullptr;
  cMvObject* m_anchor = nullptr;
  Pattern::cView m_sender;
  cHit m_lastHit;
  bool m_tracking = false;
  cPoint m_press, m_last;
  DragState m_dragState = kDragIdle;
  cMvObject* m_pending = nullptr;
  cDropZone m_zone;

 private:
  std::int32_t m_objectRowHeight = 20;
  std::int32_t m_groupRowHeight = 20;
  cPoint m_thumbnail{32, 32};
  std::int32_t m_thumbnailMode = 1;
  std::int32_t m_lineHeight = 16;
  cPoint m_iconSize{16, 16};
  bool m_touch = false;
  std::int32_t m_contentWidth = 1;
  std::int32_t m_bandLeft = 0;
  std::int32_t m_bandRight = 0;
};
