#pragma once
// The controller of one open document. It owns the scene, the selection, the
// region, the floating picture, three canvas-sized work pictures, the pending
// dirty rectangle and the undo history; every change ends in one refresh
// (UpdateAllViews) that re-renders the dirty part and tells the views, the main
// window and the panels what changed through a word of update hints
// (editor/update_hints.h). The program around it is reached through the
// document host (editor/doc_host.h). Main thread only.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "document/scene.h"
#include "editor/view/scene_render.h"
#include "foundation/action.h"
#include "foundation/document.h"
#include "foundation/rect.h"
#include "foundation/wide_string.h"
#include "raster/picture.h"
#include "raster/region_mask.h"

class cMvDocTool;
struct cMvCopyPicture;
namespace PictureFile {
struct cPictureSaveOptions;
}
class cMvObjectClipMoveAction;
class cFontStyle;
namespace Window {
class cControlModifier;
}
namespace Morlaven {
class cFilter;
}
namespace Pattern {
class cProgress;
}

// The layer tree linked to a document: it keeps the anchor of range selections.
class cMvTreeLink {
 public:
  virtual ~cMvTreeLink() = default;
  virtual Morlaven::cMvObject* GetRangeAnchor() const = 0;
  virtual void SetRangeAnchor(Morlaven::cMvObject* object) = 0;
};

// A point selected by the path tool.
struct cMvPathPoint {
  std::int64_t subPath = 0;
  std::int64_t point = 0;
  friend bool operator==(const cMvPathPoint&, const cMvPathPoint&) = default;
};

// The pictures of the document's folder and the position among them.
struct cFolderFileList {
  std::vector<Container::cWideString> paths;
  std::size_t position = 0;  // paths.size() when at the end
};

class cMvDoc : public Pattern::cDocument {
 public:
  using tObjectList = std::vector<Morlaven::cMvObject*>;

  // The scene's render hook for one refresh: the tool draws what it edits, and
  // a drag in progress keeps the scene style from being rendered again.
  class cEditingObjectDrawMethod : public Morlaven::cMvObject::cObjectDrawMethod {
   public:
    cEditingObjectDrawMethod(cMvDoc& document, cMvDocTool* tool) : m_document(document), m_tool(tool) {}
    // The tool's captured state; false without a tool.
    bool IsToolBusy() override;
    // Through the tool when there is one, else the object's own Draw with the identity.
    void DrawObject(Painter::cCanvas& canvas, Morlaven::cMvObject& object) override;
    // Through the tool; false without one.
    bool DrawObjectOverZeros(Painter::cCanvas& canvas, Morlaven::cMvObject& object) override;
    cMvDoc& GetDocument() const { return m_document; }

   private:
    cMvDoc& m_document;
    cMvDocTool* m_tool;
  };

  // An empty scene, no selection, no region, empty pictures and dirty rectangle,
  // a history with the base limits that points back at this document.
  cMvDoc();
  ~cMvDoc() override;

  // Stores the flag and retitles the frames ("*" before the title while modified).
  void SetModified(bool modified) override;
  // The document's title, with "*" in front while modified, to every frame
  // showing it; then the host's status refresh.
  void UpdateFrameTitles();

  // Empties the scene, the histories (limits and base label stay), the selection
  // and the region. Pictures and the folder list stay.
  void Reset();
  // Reset, then a canvas of the size with its composite. False when the
  // composite cannot be made (the scene is then empty). The history takes the
  // host's undo limit and the base label "New Picture".
  bool NewBlank(cPoint size);
  // Reset, then a deep copy of the other document's scene; base label
  // "Duplicate". False, with an empty scene, when memory runs short.
  bool NewFromScene(const cMvDoc& other);

  // --- opening and saving (editor/doc_files.cpp) ---
  // Reads the file into a fresh scene (a native document, or a picture turned
  // upright that becomes the only layer) and swaps it in only on success: the
  // path, title, base label "Open", a cleared modified flag, the undo limit
  // and a full render follow. A failure keeps content, path and history and
  // answers false; a native file's result code 1, 2 or 3 gets its message.
  bool Open(const char16_t* path);
  // Writes the document to the path (its own path when null) without changing
  // path, title or modified flag: natively, or flattened into one picture
  // turned back by its orientation tag. False when the write failed.
  bool Save(const char16_t* path, const PictureFile::cPictureSaveOptions& options);
  // Detaches every view and closes the frame holding it (a view that is not
  // a window is deleted); the view list is then empty.
  void CloseAllViews();

  // --- save commands and the close question (editor/doc_save.cpp) ---
  // Save to the own path (Save As without one) with the format options of its
  // extension; clears the modified flag on success. Failures are told in the
  // status bar and a message box.
  bool SaveCommand();
  // Whether writing a picture file would merge layers: several objects at the top,
  // or a group. A lone background or layer is one picture already.
  bool HasLayersToMerge() const;
  // Save As (copy false: the document takes the chosen path) and Save a Copy
  // (the document is untouched; the path is remembered for the next copy).
  bool SaveAsCommand(bool copy);
  // Save Selection: the copy picture to a chosen file; the document's path,
  // title and modified flag stay. "Selection is empty." without a picture.
  bool ExportCommand();
  // True when the document may close: not modified, saved, or the user
  // declined saving; false on Cancel or a failed save.
  bool ConfirmClose();

  // --- clipboard (editor/doc_clipboard.cpp) ---
  // The picture Copy, Save Selection and Make Brush work from: the crop box's
  // composite, the floating picture, the region's picture or the selected
  // objects drawn alone. False when there is nothing to copy.
  bool RenderCopyPicture(cMvCopyPicture& out);
  // The picture to the system clipboard and, for an object copy, clones of
  // the selected objects to the internal one. False when nothing was copied.
  bool Copy();
  // Copy, then Delete only when the copy succeeded.
  void Cut();
  // A clipboard picture as a new layer, else the internal clipboard's objects.
  void Paste();
  // False, with the document as it was, when the new layer's picture cannot be made.
  bool PastePicture(const cMvCopyPicture& picture, cPoint position);
  void DeleteCommand();

  // --- object pictures (editor/doc_images.cpp) ---
  // Chosen picture files as centred image layers in one history entry.
  void InsertImageFromFile();
  // The current image's pixels from a chosen file, recorded as "Change Image".
  void ChangeImageFromFile();
  // The selected objects as a clip document in the clip library.
  void MakeClip();
  // The copy picture to the make-brush dialog; "Selection is empty." without one.
  void MakeBrush();

  // --- files dropped on a view (editor/doc_drop.cpp) ---
  enum class DropResult { Nothing, Replaced, Inserted };
  // With ctrl and a current image (not the background), the first file's picture
  // replaces the image's pixels as one recorded "Image Drop". Otherwise each entry
  // in order: a drive or network path becomes an image centred on the point (a
  // native document brings its top-level objects, each centred on it), anything
  // else becomes a text at the point with the style; the objects go in after the
  // current object as one "Image Drop". Files that cannot be read add nothing.
  // Views but the sender are updated.
  DropResult DropFiles(const Container::cStringList& files, cPoint point, bool ctrl, const cFontStyle& textStyle,
                       Pattern::cView* sender);

  // --- folder list (editor/doc_folder.cpp) ---
  // The close question, then the file opened into this document; the list
  // position follows the path. False when the question was cancelled or the
  // file could not be opened (the document then keeps what it had).
  bool OpenInPlace(const char16_t* path);
  // The next (previous) picture of the folder, going on past pictures that
  // cannot be read; false at the ends or when nothing was opened.
  bool OpenAdjacentFile(bool backward);
  bool OpenFirstFile();
  bool OpenLastFile();
  // Opens a neighbour, and only once it is open recycles the file; with no
  // neighbour to open, the close question and the frames are closed.
  void DeleteFileCommand();

  // Unites the rectangle with the dirty rectangle (a rectangle of zero width or
  // height adds nothing) and clamps it to the canvas; an empty or inverted
  // result becomes all zeros.
  void AddDirtyRect(const cRect& rect);
  const cRect& GetDirtyRect() const { return m_dirty; }
  // The refresh: renders the dirty rectangle (with the tool's hook only for the
  // active document), tells the host's main window when this is the active
  // document, then every attached view but the sender.
  void UpdateAllViews(Pattern::cView* sender, std::uint32_t hints, void* detail);
  // Renders the dirty rectangle through the tool's hook (none for null) and
  // clears it; nobody is told. Only the rectangles added since the last render
  // are composed, not the whole of their union: the rest of it was not touched.
  void RenderDirtyRect(cMvDocTool* tool);
  // Forgets the dirty rectangle without rendering it.
  void ClearDirtyRect();
  // The dirty rectangle with its parts, to be put back after a change that leaves
  // every pixel of the canvas as it was (an object swapped for its copy).
  struct cDirtyArea {
    cRect rect;
    std::vector<cRect> parts;
    bool whole = false;
  };
  cDirtyArea GetDirtyArea() const { return {m_dirty, m_dirtyParts, m_dirtyWhole}; }
  void SetDirtyArea(cDirtyArea area) {
    m_dirty = area.rect;
    m_dirtyParts = std::move(area.parts);
    m_dirtyWhole = area.whole;
  }

  // Canvas-sized work pictures, made again when the canvas size changed. Empty
  // when the canvas has no size or memory is short. The stroke picture is
  // cleared to 0 when it is made; the others are not cleared.
  Painter::cPicture& GetStrokePicture();
  Painter::cPicture& GetScratchPicture();
  Painter::cPicture& GetEnhanceWorkPicture();
  // Frees the stroke picture (all 0 again when it is next asked for): a
  // canvas-sized picture is not kept between strokes.
  void ReleaseStrokePicture() { m_stroke.Free(); }
  bool HasStrokePicture() const { return !m_stroke.IsEmpty(); }
  // The painting tools' stroke state: the last painted point and the distance
  // walked since the last dab.
  cPointF& LastPaintedPoint() { return m_lastPainted; }
  std::int32_t& DabDistance() { return m_dabDistance; }

  // The region byte at a canvas point; 0 without a region and outside it.
  std::uint8_t GetRegionMaskAt(cPoint point) const;

  // Puts the replacement where old is in the scene (child list, quick mask or a
  // layer mask) and in the selection (first occurrence, in place). On success
  // the replacement holds old afterwards; false, with nothing changed, when old
  // is not in the scene. No history, no refresh.
  bool SwapObject(const Morlaven::cMvObject* old, std::unique_ptr<Morlaven::cMvObject>& replacement);

  // Adds an action to the history (its Do runs once) under the label and marks
  // the document modified; answers Do's hints. No refresh.
  std::uint32_t AddAction(std::unique_ptr<Pattern::cAction> action, const char16_t* label);
  // As AddAction, unless the action repeats the newest undo entry (same class
  // and that class's merge test holds): it is then deleted, the document marked
  // modified and 0 answered.
  std::uint32_t AddActionMerged(std::unique_ptr<Pattern::cAction> action, const char16_t* label);

  // --- history entry points (editor/doc_history.cpp). Each recording entry
  // point marks the document modified itself. ---
  // Records a change the caller has already made (Do is not run). No refresh.
  void RecordDoneAction(std::unique_ptr<Pattern::cAction> action, const char16_t* label);
  // Records a replace action that puts a clone in the object's place and
  // answers the clone for the caller to edit; the linked tree's range anchor
  // follows. Null, with nothing recorded, when the clone cannot be made.
  Morlaven::cMvObject* ReplaceWithCopy(Morlaven::cMvObject* object, const char16_t* label);
  // A plain image with the graphic's look in its place: swapped without a
  // label, recorded with one. Null when the object is not a graphic in the
  // scene or memory is short.
  Morlaven::cMvImage* ReplaceWithImage(Morlaven::cMvObject* object, const char16_t* label);
  // Into the anchor's list right after it; at the top of the root list without
  // an anchor or when it is not found. No history, no refresh.
  void InsertObjectAfter(const Morlaven::cMvObject* anchor, std::unique_ptr<Morlaven::cMvObject> object);
  // Records the insertion as InsertObjectAfter places it; with keepRegion undo
  // also brings back the region of this moment. No refresh.
  void InsertObject(const Morlaven::cMvObject* anchor, std::vector<std::unique_ptr<Morlaven::cMvObject>> objects,
                    const char16_t* label, bool keepRegion);
  // Records a whole-scene backup (with a replacement, Do puts it in place) and
  // refreshes with Do's hints.
  void BackupScene(const char16_t* label, std::unique_ptr<Morlaven::cMvScene> replacement = nullptr);
  // The quick mask in quick-mask mode; else the current graphic's layer mask
  // while editing masks (null without one); else the current object.
  Morlaven::cMvObject* GetEditTarget();
  // Replaces the selection by the next (previous) visible, unlocked top-level
  // object that is not the background, cycling; nothing without a selection.
  void SelectNextObject(bool backward);
  // Quick-mask mode is on while the scene's quick mask holds pixels.
  bool IsQuickMaskMode() const;
  // False when the mode already is as asked.
  bool EnterQuickMask();
  bool ExitQuickMask();
  void RenameSelected(const char16_t* name, Pattern::cView* sender);
  void ShowSelected(bool show);
  void ShowObject(Morlaven::cMvObject* object, bool show);
  void LockSelected(bool lock);
  void LockObject(Morlaven::cMvObject* object, bool lock);
  // Records the guides, then puts the positions in the first (vertical, top
  // ruler) or the second (horizontal, left ruler) list. No refresh.
  void SetGuides(bool firstList, const std::vector<Morlaven::cMvGuide>& guides, const char16_t* label);
  // Nothing while the text tool edits a text.
  void Undo();
  // The limits the options apply to every open document: the count and 256 MiB;
  // the history panel then shows this history.
  static constexpr std::uint64_t kOptionsByteLimit = 0x10000000;
  void ApplyHistoryLimits(std::uint64_t countLimit);
  // Undo after closing what the current tool has pending; refills the panel.
  void UndoCommand();
  void RedoCommand();

  // --- object commands: new layers and groups, grouping, duplicating and
  // deleting (editor/doc_objects.cpp), arrangement (editor/doc_arrange.cpp),
  // layer masks, blend mode and opacity (editor/doc_masks.cpp). Each command
  // that changes the tree or several objects records its backup first. ---
  // An empty image ("Image %d") or group ("Group %d") above the current object.
  void NewImageLayer();
  void NewEmptyGroup();
  // The scene's first top-level object is a background and it is selected.
  bool IsBackgroundSelected() const;
  // The picture the painting tools draw into (quick mask, edited layer mask,
  // current image); with create a new image layer when there is none.
  Morlaven::cMvPicture* GetPaintTarget(bool create);
  // As GetPaintTarget without the quick mask and the layer mask.
  Morlaven::cMvImage* GetImageTarget(bool create);
  // An empty group with nothing or the background selected, else the
  // selection grouped; refreshes.
  void NewGroup();
  // Tree changes after a scene backup; the caller refreshes.
  void GroupSelected();
  void UngroupSelected();
  void DuplicateSelection();
  // Removes and deletes the selected objects without recording; the object
  // below the current one (unselected, unlocked) becomes the selection.
  void DeleteSelectedObjects();
  void DeleteSelectionCommand();
  // ID_ZORDER_BACK, _BOTTOM, _FRONT, _TOP.
  bool ZOrderCommand(std::int32_t commandId);
  // False, with nothing recorded, for a group that is selected or lies in one.
  bool InsertIntoGroup(Morlaven::cMvObject* group);
  // Into a target group, or directly below the target; refused as InsertIntoGroup.
  bool MoveObjectTo(Morlaven::cMvObject* target, bool into);
  bool AlignSelected(std::int32_t commandId);
  bool SpaceSelected(std::int32_t commandId);
  // Objects whose own rectangle is empty are skipped; the factors keep the
  // resized pictures within the picture size limit.
  bool MakeSameSize(std::int32_t commandId);
  // The current graphic's layer mask; each answers the object it changed, the
  // current graphic unchanged when refused, or null without a current graphic.
  Morlaven::cMvObject* AddLayerMask();
  Morlaven::cMvObject* DeleteLayerMask();
  Morlaven::cMvObject* ApplyLayerMask();
  Morlaven::cMvObject* ToggleLayerMask();
  void SetBlendMode(std::int32_t mode);
  // Without record (a drag) the graphics change directly and nothing is
  // recorded; with record one entry whose undo restores the value from
  // before the drag.
  void SetOpacity(std::uint8_t opacity, bool record, Pattern::cView* sender);

  // The actions' access to the document's own parts.
  // Puts the scene in place and hands the former one back.
  std::unique_ptr<Morlaven::cMvScene> ExchangeScene(std::unique_ptr<Morlaven::cMvScene> scene);
  // The dirty rectangle becomes the whole canvas.
  void SetDirtyToCanvas();

  // --- selection (editor/doc_selection.cpp). None records history; only
  // InvertObjectSelection refreshes. ---
  // The step of a click: without add or toggle the selection is replaced; an
  // already selected object is deselected with toggle; a new one ends mask
  // editing and is appended.
  void Select(Morlaven::cMvObject* object, bool add, bool toggle);
  // Appends unless selected or held directly by a selected group; a group that
  // holds a selected child replaces the selection.
  void AddToSelection(Morlaven::cMvObject* object);
  void Deselect(const Morlaven::cMvObject* object);
  // Shift-click in the layer panel between the anchor and the clicked row.
  void SelectRange(const Morlaven::cMvObject* anchor, const Morlaven::cMvObject* clicked, bool toggle);
  // The select tool's band (or click, for a rectangle of no area) over
  // top-level objects.
  void SelectInRect(const cRect& rect, bool add, bool toggle);
  void SelectAllObjects(bool withBackground, bool withLocked);
  void InvertObjectSelection();
  // Drops objects that a selected group already covers.
  void NormalizeSelection();
  // Selected objects in tree order; the inside of a selected group is not visited.
  void GetSelectionInTreeOrder(tObjectList& out) const;
  tObjectList CollectClipObjects() const;
  // True when the object is selected or lies inside a selected group.
  bool IsAncestorOf(const Morlaven::cMvObject* object) const;
  // Selected objects first (from the current one back), then the scene's hit test.
  Morlaven::cMvObject* ObjectAtPoint(cPoint point, bool precise, bool withGroups);
  // Every group's bounds from its members, inner groups first; marks modified.
  void UpdateGroupBounds();

  // --- stroke commit and floating picture (editor/doc_pixels.cpp) ---
  // Merges the stroke picture inside the rectangle into the edit target (an
  // image, the quick mask or a layer mask) as a recorded copy, growing it as
  // needed (Erase never grows). False, with nothing recorded or changed, when
  // there is no such target, or the grown picture would pass the picture size
  // limit or its transform cannot be inverted.
  bool CommitStroke(const cRect& rect, const char16_t* label, std::int32_t blendMode, std::uint8_t opacity,
                    bool clear);
  // The merge into an untransformed picture object, limited by the region.
  // False when the grown picture could not be made (the object is unchanged).
  bool BlendStrokeIntoPicture(Morlaven::cMvPicture* object, const cRect& rect, std::int32_t blendMode,
                              std::uint8_t opacity);
  // The merge into the graphic's layer mask through the inverse of its transform.
  bool BlendStrokeIntoLayerMask(Morlaven::cMvGraphic* graphic, const cRect& rect, std::int32_t blendMode,
                                std::uint8_t opacity);
  // The current graphic's pixels under the canvas rectangle into the floating
  // picture, without history. False without a graphic or when nothing is under it.
  bool CopyToFloatingPicture(const cRect& rect);
  // Lifts the region's pixels off the object into the floating picture (with
  // cut, out of a copy of the object that takes its place). The returned action
  // is for the caller to record; null, with nothing changed, without a region
  // or when the region misses the object.
  std::unique_ptr<cMvObjectClipMoveAction> FloatRegion(Morlaven::cMvObject* object, bool cut,
                                                       std::uint32_t cutColor);
  // The region from the floating picture's alpha placed through the matrix (at
  // the floating placement without one). False, with the region untouched,
  // when the matrix cannot be inverted or there is no floating picture.
  bool MaskFromFloatingPicture(const cMatrix3* matrix);
  // Draws the floating picture into the edit target at its placement; with a
  // label recorded (as a clip-move action that frees the floating picture when
  // record is set, else as a plain copy).
  void DropFloatingPicture(bool record, const char16_t* label);
  // The region-masked pixels of the current graphic's look (of the composite
  // without one) and their canvas placement. False without a region or when
  // nothing lies inside it.
  bool CopyRegionPicture(Painter::cPicture& out, cRect& placement);

  // --- region and selection commands (editor/doc_region.cpp) ---
  // Select (neither flag), Add, Subtract or Intersect (both), recorded as "Select Pixels".
  void CombineRegion(const Painter::cRegionMask& region, bool add, bool subtract);
  void SelectAllRegion();
  // Deselect for regions: drops a floating picture, then records an empty region.
  void ClearRegion();
  void InvertRegion();
  void SoftenRegion();
  // The current graphic's alpha becomes the region; false without a graphic.
  bool SelectAlpha();
  // Clears the pixels under the region: the erase colour in the background,
  // transparency (then trimmed) in other images. The caller refreshes.
  void ClearRegionPixels(Morlaven::cMvImage* image);
  // Points of the path tool, the region or the objects, as the tool and region decide.
  void SelectAllCommand();
  void DeselectCommand();
  void InvertSelectionCommand();

  // --- flips and turns (editor/doc_transform.cpp) ---
  // The floating picture, the image, the selected objects or the region content.
  void FlipCommand(bool horizontal, bool vertical);
  void RotateCommand90(bool right);
  void FlipImage(bool horizontal, bool vertical);
  void RotateImage90(bool right);
  // The measured angle brought into 0..45 degrees; with ask the rotation dialog
  // decides, else the image is straightened by it (crop: to the upright inside).
  void RotateByAngle(bool ask, bool crop);
  void FlipSelectedObjects(bool horizontal, bool vertical);
  void RotateSelectedObjects90(bool right);
  // False when no selected object has an angle, scale or skew.
  bool ResetTransform();
  bool HasTransformedSelection() const;
  void FlipRegionContent(bool horizontal, bool vertical);
  void RotateRegionContent90(bool right);
  // Not recorded in the history.
  void FlipFloatingPicture(bool horizontal, bool vertical);
  void RotateFloatingPicture90(bool right);

  // --- whole-image commands (editor/doc_image_size.cpp), merging and layer
  // styles (editor/doc_merge.cpp) ---
  // The Image Size and Canvas Size dialogs through the image-command hooks
  // (editor/image_commands.h); each change is one scene backup.
  void ResizeImage();
  void ResizeCanvas();
  // Records the crop and marks modified; nothing for an empty rectangle; no refresh.
  void CropToRect(const cRect& rect);
  // The region's bounds clamped to the canvas; nothing without a region.
  void CropToRegion();
  // Drops the Exif record as one history entry.
  void RemoveExif();
  // Runs the filter over the object's pixels on a canvas-sized field, mixed
  // into them by the region; records nothing (the caller recorded the copy).
  // False, with the object unchanged, when a picture cannot be made or the
  // progress was cancelled.
  bool ApplyFilter(Morlaven::cMvObject* object, Morlaven::cFilter& filter, Pattern::cProgress* progress = nullptr);
  void MergeCommand();
  void MergeVisibleCommand();
  void SelectVisibleForMerge();
  void MergeToBackground();
  void Flatten();
  void MergeSceneStyles();
  void ConvertSelectedToImage();
  void MergeStyles();
  void CopyStyles();
  void PasteStyles(const Style::cStyle& style);
  void DeleteStyles();
  // The command table (editor/doc_commands.cpp): true when the document ran
  // the command or set its state; false for ids it does not answer.
  bool OnCommand(std::int32_t id);
  bool OnUpdateCommandUI(Window::cControlModifier& modifier);

  Morlaven::cMvObject* GetCurrentObject() const { return m_selection.empty() ? nullptr : m_selection.back(); }
  const tObjectList& GetSelection() const { return m_selection; }
  // The actions and the later commands edit it directly.
  tObjectList& SelectionVector() { return m_selection; }
  bool IsSelected(const Morlaven::cMvObject* object) const;
  // Overwrites the first occurrence of old by replacement, in place.
  void ReplaceInSelection(const Morlaven::cMvObject* old, Morlaven::cMvObject* replacement);

  std::vector<cMvPathPoint>& GetPathPoints() { return m_pathPoints; }
  bool IsMaskEditing() const { return m_maskEditing; }
  void SetMaskEditing(bool on) { m_maskEditing = on; }
  // The style tool's working frame document: known by this flag, never by a
  // path, so Save asks where to write it.
  bool IsTempFrame() const { return m_tempFrame; }
  void SetTempFrame(bool on) { m_tempFrame = on; }

  Morlaven::cMvScene& GetScene() { return *m_scene; }
  const Morlaven::cMvScene& GetScene() const { return *m_scene; }
  cMvActionManager& GetHistory() { return m_history; }
  // The region; its empty flag is the no-region flag.
  Painter::cRegionMask& GetRegion() { return m_region; }
  Painter::cPicture& GetFloatingPicture() { return m_floating; }
  cRect& GetFloatingPlacement() { return m_floatingPlacement; }  // x, y, width, height
  cFolderFileList& GetFolderFiles() { return m_folderFiles; }
  // The alignment lines (canvas) that the views draw while objects are dragged.
  std::vector<cSnapLine>& GetSnapLines() { return m_snapLines; }
  const std::vector<cSnapLine>& GetSnapLines() const { return m_snapLines; }
  cMvTreeLink* GetTreeLink() const { return m_treeLink; }
  void SetTreeLink(cMvTreeLink* link) { m_treeLink = link; }

 private:
  Painter::cPicture& CanvasPicture(Painter::cPicture& picture, bool clear);
  // The floating picture turned a quarter about its centre; the region follows it.
  void TurnFloatingPicture(bool right);
  // The current tool when this is the active document.
  cMvDocTool* ActiveTool() const;
  void ShowOrLock(const tObjectList& objects, bool lock, bool on);
  void RefillHistoryPanel();
  // The status bar says so when an add since the count given dropped entries for the
  // history's byte limit: Undo stops short of where the user may expect.
  void TellDroppedHistory(std::uint64_t droppedBefore);
  // OpenInPlace without the close question.
  bool ReplaceInPlace(const char16_t* path);
  // After the close question, the list's entries from `index` on in the direction
  // until one opens; false when none does.
  bool StepFolderFrom(std::size_t index, bool backward);

  std::unique_ptr<Morlaven::cMvScene> m_scene;
  // What TellDroppedHistory said, shown again by the step's later title refreshes (which
  // empty the status text) until the next step or undo.
  Container::cWideString m_historyNotice;
  cFolderFileList m_folderFiles;
  std::vector<cSnapLine> m_snapLines;
  cMvTreeLink* m_treeLink = nullptr;
  Painter::cPicture m_floating;
  // While a folder step opens a file, and the outgoing picture's pages it keeps for
  // the next step's decode.
  bool m_stepping = false;
  Painter::cPicture m_stepSpare;
  cRect m_floatingPlacement;
  Painter::cPicture m_stroke;
  cRect m_dirty;
  // The rectangles m_dirty holds, as they were added (clamped to the canvas);
  // empty once there were too many, and m_dirty is rendered whole then.
  std::vector<cRect> m_dirtyParts;
  bool m_dirtyWhole = false;
  Painter::cPicture m_scratch;
  Painter::cPicture m_enhance;
  cPointF m_lastPainted;
  std::int32_t m_dabDistance = 0;
  tObjectList m_selection;
  std::vector<cMvPathPoint> m_pathPoints;
  bool m_maskEditing = false;
  bool m_tempFrame = false;
  Painter::cRegionMask m_region;
  cMvActionManager m_history;
  // A graphic's opacity from before a running opacity drag and the value the
  // drag last gave it (object commands).
  struct cOpacityDrag {
    const Morlaven::cMvGraphic* graphic;
    std::uint8_t before;
    std::uint8_t dragged;
  };
  std::vector<cOpacityDrag> m_opacityDrag;
};

// Empties the list and fills it with the folder's recognised files (hidden
// files and folders left out), in the order the folder gives them; the
// position then follows the current path (the end without one).
void ListFolderPictures(cFolderFileList& list, const char16_t* folder, const char16_t* currentPath);
// The first element equal to the path (case ignored), else the end.
void SeekFolderFileList(cFolderFileList& list, const char16_t* path);

// Fills the save options for an extension from the settings, or from the
// format's dialog when its block says to always confirm. False on Cancel.
bool ChooseSaveFormatOptions(PictureFile::cPictureSaveOptions& options, const char16_t* extension);

// The path's extension is the native "tmv" or one of the 36 picture
// extensions, case ignored.
bool IsSupportedFileExtension(const char16_t* path);
// When the scene's only object is a visible background untransformed at the origin
// with the canvas's size, its composite shares the background's buffer (an empty
// render brings the style and Exif size up to date). False, nothing changed, otherwise.
bool ShareBackgroundAsComposite(Morlaven::cMvScene& scene);
// The file as a new unlocked image named with the path's file-name part (a
// native document flattened); null when it cannot be loaded. The orientation
// tag is not applied.
std::unique_ptr<Morlaven::cMvImage> LoadImageObject(const char16_t* path);
// Why a load failed for want of memory: the picture was too large for the readers'
// limit or its pixels could not be had.
struct cImageLoadFailure {
  bool memory = false;
  Container::cWideString reason;  // the message's last line, as File > Open gives it
};
std::unique_ptr<Morlaven::cMvImage> LoadImageObject(const char16_t* path, cImageLoadFailure& failure);

// Whether a dropped entry names a file: a drive ("C:...") or network ("\\...")
// path; natively also an absolute path ("/..."). Anything else is dropped text.
bool IsDroppedFilePath(const char16_t* entry);

// The measured angle brought into 0..45 degrees with the turn that removes it:
// |a|, right when a > 0; over 45 the complement turns the other way, from 90
// the excess, from 135 the supplement the other way.
void BracketMeasuredAngle(float measured, float& degrees, bool& right);

// Renders a transform that is not exactly the identity into the object's pixels
// before pixel editing; uncovered pixels become opaque white in the quick mask
// and transparent elsewhere. Answers the object.
Morlaven::cMvObject* BakeObjectTransform(cMvDoc& document, Morlaven::cMvObject* object);

// The display name of a blend mode (0 Normal .. 27 Contour); empty for others.
const char16_t* GetBlendModeName(std::int32_t mode);
