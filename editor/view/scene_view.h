#pragma once
// The canvas window of an open document: the scene at a zoom factor inside the
// scrolling window, the mapping every tool maps its pointer through, the back buffer
// re-rendered only where a repaint was asked for, the on-screen layers drawn over it
// on every paint (region outline, guides, snap lines, the tool's overlay), the zoom
// commands, keys and wheel, the document's update hints, printing. Win32 only; the
// arithmetic is platform-free in coord_mapping.h, scene_zoom.h and scene_render.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/scene.h"
#include "editor/view/coord_mapping.h"
#include "editor/view/scene_render.h"
#include "editor/view/scene_zoom.h"
#include "editor/view/snapper.h"
#include "editor/tools/tool.h"
#include "editor/tools/view_tools.h"
#include "foundation/document.h"
#include "raster/picture.h"
#include "toolkit/frames/scroll_wnd.h"

class cMvDoc;
class cMvSceneViewPanel;
class cAnyFileDropTarget;
class cStatusDialog;
namespace GDI {
class cDC;
class cPictureDC;
}

// The printer as Print sees it: its resolution, page and job calls; the default reads
// and drives the device context through GDI.
class cPrintDevice {
 public:
  virtual ~cPrintDevice() = default;
  virtual cPoint GetDpi(void* dc);
  virtual cPoint GetPageSize(void* dc);
  virtual bool StartJob(void* dc, const char16_t* name);
  virtual void EndJob(void* dc);
};

class cMvSceneView : public Window::cScrollWnd, public Pattern::cView, public cToolView, public cToolViewNavigation {
 public:
  static constexpr std::uint32_t kOutlineTimer = 54;

  cMvSceneView();
  ~cMvSceneView() override;

  // "SceneView": redraw on both axes, double clicks, the arrow cursor, the window
  // colour as background. The atom, or 0 when it cannot be registered.
  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return u"SceneView"; }

  // --- Pattern::cView ---
  // Stores the document; with one, fit page with shrink only, the grid and guide
  // flags from the settings (when taken from them) and a layout.
  void SetDocument(Pattern::cDocument* document) override;
  void OnUpdate(Pattern::cView* sender, std::uint32_t hint, void* detail) override;
  cMvDoc* GetMvDocument() const { return m_doc; }

  // --- mapping and zoom ---
  // The placement record as client-to-canvas mapping.
  cCoordMapping GetMapping() const;
  float GetZoom() const;
  cRect GetZoomedRect(const cRect& canvasRect) const;
  bool SetZoom(float factor, bool atPointer);
  void ZoomIn(bool atPointer);
  void ZoomOut(bool atPointer);
  bool ZoomCommand(std::int32_t id, bool atPointer);
  void ApplyZoomMode();
  void UpdateScrollRanges(bool keepAnchor);
  // Grows the pending repaint rectangle (client) and invalidates the area.
  void InvalidateRect(const cRect& rect);
  // Repaints the view after its content moved: the paint re-renders what the move
  // needs (see ShiftBufferTo).
  void RepaintScrolled();
  const cSceneZoom& GetZoomState() const { return m_zoom; }
  cPoint GetAnchorPoint() const { return m_anchor; }
  void SetAnchorPoint(cPoint point) { m_anchor = point; }
  bool IsZoomAtPointer() const { return m_zoomAtPointer; }
  // The view frame keeps its own grid and guide flags.
  void SetTakeFromSettings(bool on) { m_takeFromSettings = on; }

  // --- painting ---
  void RenderToBuffer(const cRect& rect);
  // Without a picture buffer (memory short): the outside colour and the canvas as
  // transparency, drawn by GDI alone, never the DC's black.
  void PaintWithoutBuffer(GDI::cDC& target, const cRect& paint, const cCoordMapping& mapping);
  void DrawRegionOutline(GDI::cDC& dc);
  void DrawGuideLines(GDI::cDC& dc);
  void DrawSnapLines(GDI::cDC& dc);
  const Painter::cPicture& GetBackBuffer() const { return m_buffer; }
  const cRect& GetPendingRect() const { return m_pending; }
  // Pixels rendered into the back buffer so far: what repaints cost.
  std::int64_t GetRenderedPixels() const { return m_renderedPixels; }
  const cRect& GetLastPaintedRect() const { return m_lastPainted; }
  std::int32_t GetOutlinePhase() const { return m_outlinePhase; }
  bool IsGridVisible() const { return m_gridVisible; }
  bool AreGuidesVisible() const { return m_guidesVisible; }
  void SetGuidesVisible(bool on) { m_guidesVisible = on; }
  // A ruler's markers while a guide is dragged there (null: the scene's list).
  void SetDraggedGuides(int axis, const std::vector<Morlaven::cMvGuide>* guides);

  // --- snapping and dropped files (scene_view_snap_win.cpp) ---
  // The switches of the program's settings: GridSnap, GuideSnap, GuideShow.
  cSnapSwitches GetSnapSwitches() const;
  // A canvas point pulled onto guides, grid and (GuideShow) the canvas and other
  // objects; unchanged with neither snap switch on.
  cPoint SnapPoint(cPoint point);
  // The same with the listed objects (the ones being dragged or edited) ignored.
  cPoint SnapPointExcluding(cPoint point, const tSnapObjectList& objects);
  // A move of the objects (kinds 1 and 2: the argument is the offset) or a handle
  // drag (kinds 3 to 10: boxBounds answers the bounds of a copy of the transform
  // box dragged by the argument); the argument with the snap added.
  cPoint SnapDragBounds(const tSnapObjectList& objects, const std::function<cRect()>& boxBounds, cPoint argument,
                        std::int32_t kind);
  // The transform box's form: a copy is dragged by the handle with the constraint.
  template <class Box>
  cPoint SnapDragBounds(const tSnapObjectList& objects, const Box& box, cPoint argument, std::int32_t kind,
                        std::int32_t constraint) {
    return SnapDragBounds(
        objects,
        [&] {
          Box copy = box;
          copy.DragWithOffset(kind, argument, constraint);
          cRect bounds;
          copy.GetBounds(bounds);
          return bounds;
        },
        argument, kind);
  }
  void CollectSnapLinesForObjects(const tSnapObjectList& objects, std::vector<cSnapLine>& out);
  void CollectSnapLinesAtPoint(cPoint point, const tSnapObjectList* skip, std::vector<cSnapLine>& out);
  // Pictures, documents and text at the screen point (Ctrl: new pixels for the
  // current image); the wait cursor shows meanwhile.
  void OnDropFiles(const Container::cStringList& files, cPoint screenPoint);
  // As if dropped at the centre of the canvas. True.
  bool DropFilesAtCentre(const Container::cStringList& files);
  void OnFilesDropped(Container::cStringList* names, tagPOINT* point) override;
  // Registered while the window exists; null otherwise.
  cAnyFileDropTarget* GetDropTarget() const { return m_dropTarget; }

  // --- printing ---
  // One page: the canvas picture at printer dpi / screen dpi, centred, shrunk to the
  // page when larger, halftone. False when the job cannot start.
  bool Print(void* printerDC, cPrintDevice* device = nullptr);
  void ShowPrintDialog();
  void ShowPageSetupDialog();

  // --- window handlers ---
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  bool OnPaint() override;
  void OnNcPaint(void* region) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnScrollChanged() override;
  bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  // The pointer left: a tool's outline drawn at it goes.
  void OnMouseLeave() override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDblClk(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnContextMenu(cWindow* window, tagPOINT* point) override;
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override;
  void OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnSysKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override;
  bool OnRotateBegin(double radians) override;
  bool OnRotate(double radians) override;
  // The IME messages ahead of the toolkit's dispatcher.
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  // The view's own work of losing the focus to `other` and taking it back (the tool told
  // of both, the zoom shown, the view drawn again), without the system's focus changes.
  void TakeFocusAgain(cWindow* other);
  // A tool switch's repaints of the whole view held: at the end of the last hold the view
  // repaints once when the old or the new tool draws over the picture or the region
  // outline's showing changed, and not at all otherwise (under Wine a paint costs its
  // server calls whatever its area).
  void HoldToolRepaints();
  void ReleaseToolRepaints();
  bool OnTimer(std::uint32_t id, Window::LParam lParam) override;
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  bool PreTranslateMessage(tagMSG* message) override;
  bool OnZoomBegin(tagPOINT* location, std::uint32_t distance) override;
  bool OnZoom(std::uint32_t distance) override;
  bool OnPanBegin(tagPOINT* location) override;
  bool OnPan(tagPOINT* location) override;
  // The status readouts of the pointer and the drag, and the rulers' pointer
  // marks; only the tools' view writes them.
  void UpdateStatus();
  // Only the selection's readout, from the region (or the region drag): after a
  // change of the region, wherever the pointer is.
  void UpdateSelectionStatus();

  // --- the tools' side of the view ---
  cMvDoc* GetToolDocument() override { return m_doc; }
  cCoordMapping GetToolMapping() const override { return GetMapping(); }
  cRect GetToolClientRect() override;
  cPoint GetToolWindowSize() override;
  cPoint GetToolCursorPos() override;
  cPoint ClientToScreenPoint(cPoint point) override;
  void InvalidateToolWindow(const cRect* rect, bool erase) override;
  void UpdateToolWindow() override;
  void InvalidateScene(const cRect& clientRect) override { InvalidateRect(clientRect); }
  bool GetToolBar(bool vertical, std::int32_t& minimum, std::int32_t& maximum, std::int32_t& position) override;
  void ToolScroll(bool vertical, std::uint32_t code, std::int32_t position) override;
  void SetToolTimer(std::uint32_t id, std::uint32_t milliseconds) override;
  void KillToolTimer(std::uint32_t id) override;
  Window::cWindow* GetToolWindow() override { return this; }
  cPoint SnapToolPoint(cPoint canvasPoint) override { return SnapPoint(canvasPoint); }
  cSnapSwitches GetToolSnapSwitches() override { return GetSnapSwitches(); }

  // --- the view tools' side (scene_view_navigation_win.cpp) ---
  float GetToolZoom() const override { return GetZoom(); }
  void SetToolZoom(float zoom, bool atPointer) override { SetZoom(zoom, atPointer); }
  void ToolZoomCommand(std::int32_t id, bool atPointer) override { ZoomCommand(id, atPointer); }
  void BeginToolPan(cPoint clientPoint) override;
  void EndToolPan(cPoint clientPoint) override;
  bool IsToolPanning() const override { return IsPanning(); }
  // The magnifier: the rendered canvas at twice its size about the pointer,
  // painted in place of the view while the button is held.
  void BeginMagnifier(cPoint clientPoint) override;
  void MoveMagnifier(cPoint clientPoint) override;
  void EndMagnifier() override;
  bool IsMagnifierActive() const override { return m_magnifierActive; }
  cPoint GetLastPointer() const override { return m_anchor; }
  void SetLastPointer(cPoint clientPoint) override { m_anchor = clientPoint; }
  cRect GetToolViewRect() override { return GetViewRect(); }
  cPoint GetToolContentSize() override;
  void ScrollToolContent(cPoint position, cPoint contentSize) override;
  void FocusToolView() override;
  const Window::cPlacement& GetMagnifierPlacement() const { return m_magnifierPlacement; }

 private:
  // The tool told, the zoom shown and the view drawn again on gaining the focus.
  void FocusGained(cWindow* previous);
  cMvSceneViewPanel* Panel() const;
  cPoint ClientSize() const;
  cPoint CanvasSize() const;
  bool IsToolsView();
  // The current tool, only when this view is the tools' view.
  cMvViewTool* OwnTool();
  void UpdateRulers();
  void ShowZoom();
  // The outline on a DIB copy of the area of the device context, copied back.
  void OutlineOnDC(GDI::cDC& dc, Painter::cPicture* target, const cRect& area);

  cMvDoc* m_doc = nullptr;
  bool m_takeFromSettings = true;
  bool m_zoomAtPointer = false;
  cSceneZoom m_zoom{SceneZoomMode::Factor, true, 1.0f};
  cPoint m_anchor{-1, -1};
  bool m_gridVisible = false;
  bool m_guidesVisible = false;
  const std::vector<Morlaven::cMvGuide>* m_draggedGuides[2] = {nullptr, nullptr};
  std::int32_t m_outlinePhase = 0;
  Painter::cPicture m_buffer;
  // The mapping the whole buffer was rendered with; another one renders it anew.
  cCoordMapping m_bufferMapping;
  bool m_bufferMapped = false;
  std::int64_t m_renderedPixels = 0;
  // Moves the buffer's pixels to a mapping that differs from the buffer's only by
  // whole client pixels and renders the uncovered strips; false (nothing changed)
  // where the result would differ from a new render or nothing is kept.
  bool ShiftBufferTo(const cCoordMapping& mapping);
  cRect m_pending;
  cRect m_lastPainted;
  void* m_accelerator = nullptr;
  cAnyFileDropTarget* m_dropTarget = nullptr;
  std::int32_t m_pinchDistance = 1;
  float m_pinchZoom = 1.0f;
  cPoint m_panStart;
  cPoint m_panStartScroll;
  cPoint m_lastPan;
  bool m_inLayout = false;
  // The paint's memory picture, kept between paints while the view keeps its size.
  std::unique_ptr<GDI::cPictureDC> m_memory;
  // Paints the magnifier over the view area of the target; false when it is off.
  bool PaintMagnifier(GDI::cDC& target, const cRect& view);
  bool m_magnifierActive = false;
  bool m_leaveTracked = false;
  int m_toolRepaintHolds = 0;
  bool m_heldToolDraws = false, m_heldOutline = false, m_heldRepaint = false, m_heldErase = false;
  // True when the repaint was held (the view repaints when the hold ends).
  bool HeldRepaint(bool erase);
  Window::cPlacement m_magnifierPlacement;
 private:
  void ShowSelectionStatus(cStatusDialog& status);
};
