#pragma once
// The layer tree window ("MvTreeView"): the rows of layer_tree_model.h painted
// into one off-screen picture per paint, the mouse and keys turned into the
// model's input, the rename box and the floating drag image.
#include <windows.h>

#include <functional>
#include <unordered_map>

#include "panels/layers/layer_tree_model.h"
#include "raster/gdi_win.h"
#include "raster/picture_list.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/edit_box.h"
#include "toolkit/core/menu.h"

// What the tree asks of the program around it; the program fills it at start-up,
// tests fill what they need. Empty: no main window, no tablet mode, the default
// outside colour.
struct cLayerTreeHost {
  std::function<HWND()> mainWindow;
  // The program's command images and shortcut texts for the context menu (none: plain items).
  std::function<Window::cIconInfoSet*()> menuIcons;
  std::function<const cAcceleratorTable*()> menuShortcuts;
  std::function<bool()> tabletMode;
  std::function<std::uint32_t()> outsideColor;
  // The decoration dialog: shown (the strip's click), and told of a clicked row
  // while it is visible (false when it is not).
  std::function<void()> showDecorationDialog;
  std::function<bool(Morlaven::cMvObject*)> decorationDialogShows;
};

// The floating picture of the dragged rows, 60 % opaque over the rows under it. It
// mixes those rows in itself: a screen without composition shows a layered window's
// alpha as fully opaque, and the row aimed at and its drop mark would be hidden.
class cPopupDragImageWnd : public Window::cWindow {
 public:
  bool OnPaint() override;
  bool OnEraseBackground(GDI::cDC*) override { return true; }
  void DrawTargetThumbnail(GDI::cDC& dc);
  // Mixes the rows under the window into the drawn picture.
  void MixRowsIn(Painter::cPicture& drawn) const;
  const cMvDoc::tObjectList* selection = nullptr;
  Morlaven::cMvObject* target = nullptr;
  bool into = false;
  bool below = false;
  // The rows as the tree last drew them, and the screen point of their top-left pixel.
  const Painter::cPicture* rows = nullptr;
  cPoint rowsAt;
};

class cMvTreeView : public Window::cTreeBaseWindow, public cLayerTreeModel {
 public:
  cMvTreeView();
  ~cMvTreeView() override;
  static std::uint32_t RegisterClass();
  const char16_t* GetClassName() const override { return u"MvTreeView"; }

  void SetDocument(cMvDoc* document);
  void SetThumbnailSize(std::int32_t width, std::int32_t height);
  void SetThumbnailMode(std::int32_t mode);
  // The scroll area from the rows.
  void RecalcLayout() override;
  void EnsureVisible(const Morlaven::cMvObject* object);
  // After any change of the document: every thumbnail is drawn anew.
  void ForgetThumbnails();
  void BeginRename(Morlaven::cMvObject* object);
  void CommitRename();
  void CreateDragImage();
  // The control that takes panel-button drops (the panel's button bar), and the
  // window whose parent-ness makes it the panel.
  void SetPanel(Window::cWindow* panel, Window::cWindow* buttonBar) {
    m_panel = panel;
    m_buttonBar = buttonBar;
  }
  Window::cPopupNameEditBox& GetRenameBox() { return m_renameBox; }
  cPopupDragImageWnd& GetDragImage() { return m_dragImage; }
  // Seam of the context menu's tracking (tests answer the command instead).
  static std::function<std::uint32_t(HMENU menu, POINT screen, HWND owner)>& TrackMenuSeam();
  static cLayerTreeHost& Host();

 protected:
  void OnAttach(std::uint32_t extraStyle) override;
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC*) override { return true; }
  bool OnPaint() override;
  void OnNcPaint(void* region) override;
  void OnSetFocus(cWindow* previous) override;
  void OnKillFocus(cWindow* next) override;
  bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) override;
  std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message) override;
  void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) override;
  void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  void OnMouseMove(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnLButtonDblClk(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonDown(std::uint32_t keys, tagPOINT* point) override;
  void OnRButtonUp(std::uint32_t keys, tagPOINT* point) override;
  void OnContextMenu(cWindow* window, tagPOINT* point) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;

  // The document row's word for a picture is the language's: a switch repaints it.
  void UpdateTexts() override;

  // cLayerTreeModel hooks
  void Repaint() override;
  void CaptureMouse(bool on) override;
  void StartAutoScrollTimer() override { StartAutoScroll(); }
  void KillAutoScrollTimer() override;
  bool ParentIsPanel() override;
  void BeginRenameAt(const cRenamePlacement& placement) override;
  void FocusMainWindow() override;
  void PassMoveToButtonBar(cPoint point) override;
  bool DropOnButtonBar(cPoint point) override;
  void ShowDragImage(cPoint point) override;
  void HideDragImage(bool destroy) override;
  void ShowDecorationDialog() override;
  bool IsDecorationDialogVisible() override;
  void UpdateDecorationDialog(Morlaven::cMvObject* object) override;

 private:
  void SetUp();
  cPoint ContentPoint(const tagPOINT* point) const;
  void SyncGeometry();
  void DrawDocumentRow(GDI::cDC& dc, const cRowIterator& row);
  void DrawObjectRow(GDI::cDC& dc, const cRowIterator& row);
  void DrawThumbnail(GDI::cDC& dc, Morlaven::cMvObject& object, const cRect& box, bool mask);
  void DrawIcon(GDI::cDC& dc, const Painter::cPictureList& list, std::size_t index, cPoint at, std::uint32_t color,
                const std::int16_t* labelHue = nullptr);
  void DrawMarker(GDI::cDC& dc, const cRowIterator& row);

  // Thumbnails drawn since the document last changed, by object (0 the object, 1
  // its mask); any change of the document, its binding, the size or the mode
  // forgets them, so what is drawn stays what drawing it anew would give.
  struct cKeptThumbnail {
    Painter::cPicture picture;
    cRect box, fitted;
    std::uint32_t checker1 = 0, checker2 = 0;
  };
  static constexpr std::size_t kKeptThumbnails = 1024;
  std::unordered_map<const Morlaven::cMvObject*, cKeptThumbnail> m_thumbnails[2];
  GDI::cPictureDC m_buffer;
  cPoint m_bufferSize{0, 0};
  // The word the document row was last drawn with.
  std::u16string m_drawnPictureWord;
  Painter::cPictureList m_stateIcons;
  Painter::cPictureList m_typeIcons;
  HCURSOR m_cursor = nullptr;
  Window::cPopupNameEditBox m_renameBox;
  cPopupDragImageWnd m_dragImage;
  Window::cWindow* m_panel = nullptr;
  Window::cWindow* m_buttonBar = nullptr;
};
