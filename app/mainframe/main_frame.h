#pragma once
// The program's main window: the one frame that holds the child frames of the open
// documents and the single home, browse, view, batch and capture frames, with the
// tool bars, panel bars and status bar docked around them. It routes keys, commands
// and command states (the table is in core/command_table.h), builds its menus from
// menu resource 100 and keeps the bar layout of each mode in the settings.
//
// Subsystems not built yet reach the frame through Seams(): the tool objects, the
// panels inside the bars, the filter table, the companion record and tablet packets.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/mainframe/core/frame_model.h"
#include "app/mainframe/core/tool_panels.h"
#include "editor/tools/handle_size.h"
#include "editor/tools/tool_registry.h"
#include "frame/command_table.h"
#include "frame/frame_states.h"
#include "frame/shape_change.h"
#include "frame/style_change.h"
#include "presets/favorite_sets.h"
#include "toolkit/core/accelerator_table.h"
#include "toolkit/core/icon_set.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/tool_tip.h"
#include "toolkit/frames/mdi_frame.h"

struct tagMSG;
struct tagCOPYDATASTRUCT;

namespace Window {
class cStatusBar;
class cToolBar;
}
class cMvDoc;
class cMvSceneFrame;
class cMvSceneView;
class cTool;
class cToolSwitch;
class cRecentFileList;
namespace AS {
class cLanguage;
}

// The DDE client's owner; the frame's answer to an acknowledgement is nothing.
class cAckReceiver {
 public:
  virtual ~cAckReceiver() = default;
  virtual void OnAck(bool positive) {}
};

using cMainFrameBase = Window::cAppMDIFrameWnd;

class cMainFrame : public cMainFrameBase, public cAckReceiver, private cFrameStateSource {
 public:
  static constexpr const char16_t* kClassName = u"MorlavenPro";
  static constexpr std::uint32_t kTabletPollTimer = 101;
  static constexpr std::uint32_t kHoverTimer = 102;
  static constexpr std::uint32_t kTabletPollMs = 300;
  static constexpr std::uint32_t kTabletPacket = 0x7FF0;

  // Ids of the bars (their control ids are the commands that show and hide them).
  struct cBarEntry {
    std::uint32_t id;
    std::uint32_t captionId;
    std::uint32_t modes;
    std::uint32_t style;
  };
  static const std::vector<cBarEntry>& BarEntries();

  cMainFrame();
  ~cMainFrame() override;

  const char16_t* GetClassName() const override { return kClassName; }
  // The window class; its atom, or 0 when it cannot be registered (the system error
  // code is traced).
  static std::uint32_t RegisterMainWindowClass();
  // Registers the class and creates the window hidden; false when creation failed.
  bool Create(const char16_t* title, bool showSplash);
  void Destroy() override;

  // --- routing (keys, commands, states) ---
  bool PreTranslateMessage(tagMSG* message) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) override;
  bool ExecuteCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender);
  void UpdateCommandUI(Window::cWindow* target);
  // Refreshes of the frame's own states asked for while a batch is open wait for its
  // end, where one refresh serves them all (a tool switch asks in several steps, and
  // each refresh offers every shown command of every bar). A batch told that the
  // command route refreshes right after it leaves the refresh to the route.
  class cCommandStateBatch {
   public:
    explicit cCommandStateBatch(cMainFrame& frame, bool routeRefreshes = false);
    ~cCommandStateBatch();
    cCommandStateBatch(const cCommandStateBatch&) = delete;
    cCommandStateBatch& operator=(const cCommandStateBatch&) = delete;

   private:
    cMainFrame& m_frame;
    bool m_routeRefreshes;
  };
  bool OnUpdateControl(Window::cControlModifier* modifier) override;
  bool UpdateControlState(Window::cControlModifier& modifier);
  bool OnNotify(tagNMHDR* header, Window::LResult* result) override;
  // The frame's own commands; later subsystems register theirs here.
  cCommandTable& GetCommands() { return m_commands; }

  // --- window ---
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnClose() override;
  void OnDestroy() override;
  bool OnQueryEndSession(std::int32_t lParam) override;
  bool OnTimer(std::uint32_t id, Window::LParam lParam) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnChildActivated(Window::cWindow* child) override;
  void OnChildDestroyed(Window::cWindow* child) override;
  void RecalcLayout() override;
  void UpdateTexts() override;
  // The dock rows and the client lie below the navigation strip.
  void GetDockArea(cRect& area) override;
  // The strip across the top with the window-list tabs and the panel buttons.
  class cNavigationDialog* GetNavigationStrip() const { return m_navigation.get(); }
  std::int32_t NavigationStripHeight() const;

  // --- menus and the main tool bar ---
  bool BuildMenus();
  void DestroyMenus();
  void RebuildMenuBar(Window::cWindow* activeChild);
  // A maximised child whose close is greyed (the home window) gets a greyed cross of the
  // frame's own on the bar: Wine draws the system's greyed close button as a grey square.
  void DrawGreyedChildClose();
  // In a dark skin the bar's pop-up items are drawn by the frame in the skin's colours,
  // and the rest of the bar painted in its face colour: the system fills the bar with its
  // own menu colour whatever brush the program gives it. A light skin keeps the system's
  // bar. True when items changed how they are drawn (the bar is to be laid out again).
  bool SkinMenuBar();
  void RebuildMainToolBar(Window::cWindow* activeChild);
  // After a language switch's text walk: the bar keeps its buttons when they are the ones
  // the child and tool call for, else it is built again.
  void RetextMainToolBar(Window::cWindow* activeChild);
  Window::MenuHandle GetMenuBar() const { return m_menuBar.handle; }
  Window::MenuHandle GetTopLevelSubMenu(std::int32_t position) const;
  const std::vector<MainFrameModel::cToolButtonPlan>& GetMainToolBarPlan() const { return m_mainToolBarPlan; }
  Window::cToolBar* GetMainToolBar() const { return m_mainToolBar; }
  Window::cIconInfoSet& GetIcons() { return m_icons; }
  // The shortcut texts the menus show beside their commands.
  const cAcceleratorTable& GetShortcuts() const { return m_shortcuts; }
  // The editing views' accelerators (the extra table for views created with it).
  AcceleratorHandle GetViewAccelerators(bool extra) const { return extra ? m_extraAccelerators : m_editingAccelerators; }

  // --- bars ---
  void DockBarsDefault();
  void StoreBarLayout();
  void ApplyBarLayout();
  Window::cControlBar* GetBar(std::uint32_t id) const;
  std::uint32_t GetWorkspace() const { return GetLayoutMode(); }

  // --- operations other parts call ---
  void PushRecentPickedColor(std::uint32_t argb);
  const std::array<std::uint32_t, 8>& GetPickedColors() const { return m_picked.Colors(); }
  void SetStatusText(const char16_t* text);
  // The readout strip inside the status bar, its mode hook and the progress display.
  void CreateStatusReadouts();
  const Container::cWideString& GetStatusText() const { return m_statusText; }
  void SetFloatingPanelsOpaque(bool opaque);
  std::int32_t GetCurrentToolId() const;
  Window::cWindow* GetActiveChildWindow() const;
  ChildKind GetChildKind(Window::cWindow* child) const;

  // Windows the pre-translation offers keys to while they are visible (the colour
  // dialog, the tool colour pop-up, an open preset drop-down); null when absent.
  void SetColorDialog(Window::cWindow* dialog) { m_colorDialog = dialog; }
  void SetToolColorPopup(Window::cWindow* popup) { m_toolColorPopup = popup; }
  void SetOpenPresetDropDown(Window::cWindow* dropDown) { m_openPresetDropDown = dropDown; }

  // What the layout and state refreshes cost; the test build reports them.
  std::uint32_t GetTabletPollCount() const { return m_tabletPolls; }
  std::uint32_t GetLayoutApplyCount() const { return m_layoutApplies; }
  std::uint32_t GetCommandRefreshCount() const { return m_commandRefreshes; }

  // Hooks of subsystems not built yet; empty in the product unless said.
  struct cSeams {
    // The filter table; a false answer fails the window's creation.
    std::function<bool()> buildFilterTable;
    // The tool objects' modes (the tool switch answers them) and keys.
    std::function<cToolModes()> toolModes;
    std::function<bool(tagMSG*)> toolPreTranslate;
    // The kind of an MDI child frame (the child frames' issues answer it).
    std::function<ChildKind(Window::cWindow*)> childKind;
    // The active document and its region.
    std::function<bool()> hasActiveDocument, activeDocumentHasRegion;
    // Documents: the save questions (false: the user cancelled) and the discard.
    std::function<bool()> closeAllDocuments;
    std::function<void()> discardAllDocuments;
    // The companion record (WM_COPYDATA); true when it was taken.
    std::function<bool(const tagCOPYDATASTRUCT*)> copyData;
    // Tablet packets.
    std::function<std::intptr_t(std::uintptr_t serial, std::intptr_t context)> tabletPacket;
    // The desktop wallpaper (Window::SetDesktopWallpaper when empty); the test build
    // records it.
    std::function<bool(const char16_t* path, std::int32_t style)> setDesktopWallpaper;
  };
  static cSeams& Seams();
  // Makers of panel bars by bar id (ID_VIEW_TOOL_ATTR, ID_VIEW_HIERARCHY, ...): the
  // subsystem that brings a bar's content registers its maker before the main window
  // is created; CreateBars then makes that bar object (null: the plain panel bar) and
  // creates its window as for every bar, so the bar's OnCreate builds its children.
  // An id without a maker gets the plain panel bar.
  using BarMaker = std::function<std::unique_ptr<Window::cControlBar>()>;
  static std::map<std::uint32_t, BarMaker>& BarMakers();

 private:
  // cFrameStateSource
  std::int32_t CurrentToolId() const override { return GetCurrentToolId(); }
  cToolModes ToolModes() const override;
  std::int32_t ToolAttrPageKind() const override {
    return ToolPanels().attrPageKind ? ToolPanels().attrPageKind() : -1;
  }
  bool HasActiveDocument() const override;
  bool ActiveDocumentHasRegion() const override;
  ChildKind ActiveChildKind() const override;
  bool HasCaption() const override;
  bool TabletMode() const override;
  std::int64_t CurrentLayout() const override;
  std::size_t StoredLayoutCount() const override;
  bool UseSystemLanguage() const override;
  std::int32_t LanguageFileIndex() const override;
  // The browser's current file is a picture (browser wiring).
  bool BrowsedFileIsPicture() const override;
  cChildCounts ChildCounts() const override;

  void RegisterFrameCommands();
  // Menu bar, main tool bar, workspace and states for the child that is active now.
  void FollowActiveChild(Window::cWindow* child);
  void CreateBars();
  void PollTabletMode();
  void SetTabletModeFlag(bool on);
  bool ShowSplash();

  cCommandTable m_commands;
  Window::cMenu m_menuBar;
  Window::cIconInfoSet m_icons;
  // The tip every tool bar, list, tree and dialog of the process shares.
  Window::cToolTip m_toolTip;
  Window::cMenu m_template{nullptr, true};
  cAcceleratorTable m_shortcuts;
  // The tool bar's tips in the browse window: F5 there refreshes the list, so the Slide
  // Show button names no key.
  cAcceleratorTable m_frameShortcuts;
  AcceleratorHandle m_mainAccelerators = nullptr;
  AcceleratorHandle m_editingAccelerators = nullptr;
  AcceleratorHandle m_extraAccelerators = nullptr;
  std::vector<std::unique_ptr<Window::cControlBar>> m_bars;
  std::unique_ptr<class cNavigationDialog> m_navigation;
  Window::cStatusBar* m_statusBar = nullptr;
  // The readouts inside the status bar.
  std::unique_ptr<class cStatusDialog> m_statusDialog;
  Window::cToolBar* m_mainToolBar = nullptr;
  // The docked main tool bar sized to its buttons and laid out.
  void FitMainToolBar();
  std::vector<MainFrameModel::cToolButtonPlan> m_mainToolBarPlan;
  MainFrameModel::cPickedColors m_picked;
  Container::cWideString m_statusText;
  Window::cWindow* m_colorDialog = nullptr;
  Window::cWindow* m_toolColorPopup = nullptr;
  Window::cWindow* m_openPresetDropDown = nullptr;
  std::int32_t m_activationToolId;
  std::uint32_t m_tabletPolls = 0;
  std::uint32_t m_layoutApplies = 0;
  std::uint32_t m_commandRefreshes = 0;
  std::int32_t m_stateBatches = 0;
  bool m_statesAsked = false;
  bool m_closing = false;

  // ---- child frames, documents, the document-change broadcast and the panels that
  // follow them (main_frame_documents_win.cpp) ----
 public:
  // Makers of the single frames, registered by the subsystems that bring them; none
  // registered: the creator answers null and the frame's window command stays grey.
  // frameDocument answers the document a view or batch frame shows (null for none),
  // openInViewFrame opens a file in the view frame and answers whether it did.
  struct cFrameFactories {
    std::function<Window::cMDIChildFrame*()> home, browse, view, batch, capture;
    std::function<cMvDoc*(Window::cMDIChildFrame&)> frameDocument;
    std::function<bool(Window::cMDIChildFrame&, const Container::cWideString&)> openInViewFrame;
  };
  static cFrameFactories& FrameFactories();
  // The panels, the tool attribute bar and the current tool listen through these; an
  // empty hook is a panel not there yet.
  struct cDocumentPanels {
    // The current tool's identity (for "unless it is the sender") and its notice.
    std::function<const void*()> currentTool;
    std::function<void(cMvDoc*, const void* sender, std::uint32_t flags, void* detail)> toolChanged;
    // Step 1: the tool attribute bar's page of the tool, the batch panel's panels.
    std::function<void(std::int32_t toolId)> showToolPage;
    std::function<void()> batchPanels;
    // The tool attribute bar's identity (for "unless it is the sender").
    std::function<const void*()> toolAttributeBar;
    std::function<void(cMvDoc*)> filterListSource;
    std::function<void(cMvDoc*, const void* sender, std::uint32_t flags)> toolPages;
    // The layer panel: the hint's low byte and the update's data.
    std::function<void(cMvDoc*, std::uint32_t hint, void* data)> hierarchy;
    std::function<void(cMvDoc*)> composite;      // histogram and thumbnail pictures
    // The preview panel's sample, with every update's bits: it decides by its tool
    // whether the change leaves the sample stale.
    std::function<void(cMvDoc*, std::uint32_t flags)> preview;
    std::function<void(cMvDoc*)> region;         // region page, tool panel, bar layout
    std::function<void(cMvDoc*)> imageInfo;      // size and Exif tree (null: cleared)
    // The document's panels (hierarchy, thumbnail, histogram, history, bar) bound.
    std::function<void(cMvDoc*)> bindPanels;
    // The navigator repaints with the visible canvas rectangle.
    std::function<void(const cRect&)> navigatorRepaint;
    // The hierarchy bar's mode (0 layers and information, 1 information alone), set
    // by the child frames as they become active.
    std::function<void(std::int32_t mode)> hierarchyMode;
    // The workspace changed (SwitchWorkspace): the panels that follow it.
    std::function<void(std::uint32_t leaving, std::uint32_t entering)> workspaceSwitched;
    // The thumbnail panel's zoom border: reverse-colour flag and colour (view options).
    std::function<void(bool reverse, std::uint32_t color)> thumbnailZoomBorder;
  };
  static cDocumentPanels& DocumentPanels();
  // The layer decoration dialog, made on first use (app/layer_panel_win.cpp).
  void ShowLayerDecorationDialog();

  // ---- the tools and the current colours (main_frame_switch_win.cpp) ----
  // The frame owns one object of every tool kind registered with RegisterToolMaker
  // (editor/tools/tool_registry.h) and maps the tool commands to them; a command
  // whose tool is not registered switches nothing and is grey.
  // The panels and bars the switch and the colours reach (core/tool_panels.h).
  using cToolPanels = ::cToolPanels;
  static cToolPanels& ToolPanels();
  // The switch for tool commands; always true.
  bool ChangeTool(std::int32_t id);
  // The switch itself; with rememberPrevious the new tool keeps the id that was
  // current as its return id.
  void SelectTool(std::int32_t id, bool rememberPrevious = false);
  // The tool object of a kind; null when none is registered.
  cTool* GetTool(ToolKind kind) const;
  cTool* GetCurrentTool() const;
  // Layer-style edits of the style pages: one record to a style, and to the active
  // document (the scene's style with nothing selected, else the selected graphics),
  // then the preview panel refreshes. Undo steps are the pages' business.
  static bool ApplyStyleChange(const cStyleChange& change, Style::cStyle& style);
  void ApplyStyleChangeToSelection(const cStyleChange& change, const void* sender);
  // Shape attribute edits of the fill, stroke, polygon and rectangle pages: the shape
  // tool's template or the selected shapes by the current tool, one "Shape" entry per
  // final change, then the preview panel refreshes (main_frame_shapes_win.cpp).
  bool ApplyShapeAttributeChange(const cShapeChange& change, const void* sender, bool final);
  static bool ApplyShapeAttributeToObject(const cShapeChange& change, Morlaven::cMvObject& object);
  // Puts a tool object in place of a kind after start-up (null removes it).
  void InstallTool(ToolKind kind, std::unique_ptr<cTool> tool);
  // Makes the view (null: none) the view of every tool.
  void SetActiveSceneView(cMvSceneView* view);
  // Called by a child frame that becomes active with its mode bit: 1 home, 2
  // browse, 4 view, 8 editing, 16 batch, 32 screen capture.
  void SwitchWorkspace(std::uint32_t modeBits);
  void SelectColorSlot();
  void RefreshToolColor();
  // Sets the colour of the current slot (cToolColors). record: a recolouring of
  // selected objects is one undo action; sender: the picker not updated back;
  // colorOnly: in slot 0 the selection is left alone; stroke: in slot 2 the stroke.
  void SetCurrentColor(std::uint32_t argb, bool record, const void* sender, bool colorOnly, bool stroke);
  void PickForegroundColor();
  void PickBackgroundColor();
  void SwapColors();
  void ResetColors();
  void SetCurrentBlendMode(std::int32_t mode, const void* sender);
  void ApplyFontChoice(std::uint32_t mask, bool record, const void* sender);
  void AdjustToolBrushSize(std::int32_t step);
  void AdjustToolBrushValue(std::int32_t step);
  void CycleBrushMode();
  void CycleEnhanceMode();
  void ToggleLineCurve();
  void CycleShapeKind();
  void ShowFilterListPage();
  // The switch model (tests read its map and modes).
  cToolSwitch& GetToolSwitch() const { return *m_toolSwitch; }

 private:
  void ConnectToolSwitch();
  void RegisterToolCommands();
  bool ToolCommandState(Window::cControlModifier& modifier);
  std::unique_ptr<cToolSwitch> m_toolSwitch;
  std::shared_ptr<void> m_toolSwitchFrame;
 public:

  cMvSceneFrame* OpenEditingFrame(cMvDoc& document);
  Window::cMDIChildFrame* CreateHomeFrame();
  Window::cMDIChildFrame* CreateBrowseFrame();
  Window::cMDIChildFrame* CreateViewFrame();
  Window::cMDIChildFrame* CreateBatchFrame();
  Window::cMDIChildFrame* CreateCaptureFrame();
  Window::cMDIChildFrame* GetSingleFrame(ChildKind kind) const;
  // The editing frame of the active child, else the last active one; null for none.
  cMvSceneFrame* GetLastSceneFrame() const { return m_lastSceneFrame; }
  cMvDoc* GetActiveDocument() const;
  // The document an editing frame or the view frame shows; null for any other child.
  cMvDoc* EditedDocumentOf(Window::cWindow* child) const;
  bool AnyEditingFrameExists() const;
  cMvSceneFrame* FindSceneFrameOfDocument(const cMvDoc& document) const;
  // Shows the file in the view frame; false when there is no view frame or the file
  // could not be opened (that failure is reported).
  bool ShowFileInViewFrame(const Container::cWideString& path);
  // The navigator (thumbnail) and histogram panels show a browsed picture; null clears them.
  void ShowPictureInInfoPanels(const std::shared_ptr<const Painter::cPicture>& picture);
  void OnDocumentUpdate(cMvDoc* document, const void* sender, std::uint32_t flags, void* detail);
  void UpdatePanelsForDocument(cMvDoc* document);
  cMvDoc* GetPanelDocument() const { return m_panelDocument; }
  void SetNavigatorViewRect(const cRect& rect);
  const cRect& GetNavigatorViewRect() const { return m_navigatorRect; }
  void UpdateStatusForActiveChild();
  // The canvas size the status readout shows.
  cPoint GetStatusCanvasSize() const { return m_statusCanvasSize; }
  void ShowStatusCanvasSize(cPoint size);
  // Opens dropped or handed-over files for editing.
  bool OpenFiles(const Container::cStringList& names);
  void OnFilesDropped(Container::cStringList* names, tagPOINT* point) override;
  // Puts the program's document, editing-frame and view hosts and the document
  // commands' hooks in place, the document list's frame hooks, the window commands
  // and the main window's drop target; DisconnectDocuments takes them back.
  void ConnectDocuments();
  void DisconnectDocuments();
  // The registered drop target (an IDropTarget); null when none.
  void* GetDropTargetObject() const { return m_dropTarget; }

 private:
  void ForgetChildFrame(Window::cWindow* child);
  void NoteActiveChild(Window::cWindow* child);
  Window::cMDIChildFrame* CreateSingleFrame(Window::cMDIChildFrame*& slot,
                                            const std::function<Window::cMDIChildFrame*()>& factory,
                                            std::uint32_t captionId);
  void RegisterDocumentCommands();
  Window::cMDIChildFrame* m_homeFrame = nullptr;
  Window::cMDIChildFrame* m_browseFrame = nullptr;
  Window::cMDIChildFrame* m_viewFrame = nullptr;
  Window::cMDIChildFrame* m_batchFrame = nullptr;
  Window::cMDIChildFrame* m_captureFrame = nullptr;
  cMvSceneFrame* m_lastSceneFrame = nullptr;
  cMvDoc* m_panelDocument = nullptr;
  cRect m_navigatorRect{0, 0, 0, 0};
  cPoint m_statusCanvasSize{0, 0};
  std::shared_ptr<void> m_documentHosts;
  void* m_dropTarget = nullptr;

  // ---- dynamic menus and the language switch (main_frame_menus_win.cpp) ----
 public:
  // The menu bar is rebuilt from this posted message: the MDI client adds and removes
  // a maximised child's items itself while it activates, maximises or destroys
  // children, and a rebuild in the middle of that takes its items away under it.
  static constexpr std::uint32_t kRebuildMenuBarMessage = 0x8000 + 0x1E5;
  void RequestMenuBarRebuild();
  Window::MenuHandle GetRecentFileMenu() const { return m_recentMenu; }
  Window::MenuHandle GetLanguageMenu() const { return m_languageMenu; }
  void RefillRecentFileMenu();
  void BuildFilterMenu();
  void BuildLayoutMenu();
  void AddNewVersionMenu();
  void CheckBlendModeMenu(std::int32_t blendMode);
  void OnMenuSelect(std::uint32_t id, std::uint32_t flags, Window::MenuHandle menu);
  // True when the frame showed its bars' menu (control bars, the frame, no window).
  bool OnContextMenu(Window::cWindow* window, cPoint screen);
  void OnLanguageChanged();
  void OnLanguageCommand(std::uint32_t id);
  // The display-language pop-up at the pointer (the home tool bar's button).
  void ShowLanguageMenu();
  // What the last language switch took, in milliseconds (the test build reports it).
  std::uint32_t GetLastLanguageSwitchMs() const { return m_lastLanguageSwitchMs; }
  // The zoom box of the main tool bar (main_tool_bars_win.cpp); null without it.
  class cMvZoomComboBox* GetZoomBox() const;
  void ShowZoom(float factor);

 private:
  void RegisterMenuCommands();
  void FillLanguageMenu();
  // A language's texts set into the menus and the bar as they are, as a fresh load and
  // bar would show them; false (nothing changed) when they cannot be, as before the
  // first load or with a bar that is not the one RebuildMenuBar makes.
  bool SetMenuTextsInPlace(Window::cWindow* activeChild);
  void SetFilterMenuTexts();
  Window::MenuHandle m_recentMenu = nullptr;
  // The template's submenus' text numbers, and the filter groups' pop-ups in the
  // groups' order, while the template lives.
  Window::cSubMenuNumbers m_menuNumbers;
  std::vector<Window::MenuHandle> m_filterGroupMenus;
  Window::MenuHandle m_languageMenu = nullptr;
  bool m_menuBarPending = false;
  bool m_newVersionAnnounced = false;
  bool m_menuBarSetOnClient = false;
  // While a language change rebuilds the menus, the bar is drawn once at the end: a bar
  // drawn half rebuilt changes its height and lays the whole frame out twice.
  bool m_menuBarDrawDeferred = false;
  std::uint32_t m_lastLanguageSwitchMs = 0;

  // ---- frame utilities (main_frame_utilities_win.cpp) ----
 public:
  // Brings the companion capture program to the top, starting it with "/dde" when no
  // window of it runs.
  void LinkCaptureProgram();
  // The active document's picture as the desktop wallpaper: 0 centre, 1 tile, 2 stretch,
  // 3 keep aspect, 4 crop to fit. Nothing without a document or when it cannot be saved.
  void SetWallpaper(std::int32_t style);
  // The layer tree's thumbnails (and the setting) at the size; rows 4 higher.
  void SetLayerThumbnailSize(cPoint size);
  // Menu items 3/2 of the proposed height, then the base's width.
  bool OnMeasureItem(std::uint32_t id, tagMEASUREITEMSTRUCT* item) override;

 private:
  // The dark skin's bar (SkinMenuBar): its items' sizes and faces, false for any other
  // item; and the bar's strip outside its items, after the system has drawn the frame.
  bool MeasureMenuBarItem(tagMEASUREITEMSTRUCT* item) const;
  bool DrawMenuBarItem(const tagDRAWITEMSTRUCT* item) const;
  void PaintMenuBarRest() const;

 private:
  void RegisterUtilityCommands();

  // ---- the favourite sets (main_frame_favorites_win.cpp) ----
 public:
  // The favourite folders, typefaces and clip folders of the browsers: loaded when the
  // window is created, the changed ones saved when it closes.
  cFavoriteSets& GetFavorites() { return m_favorites; }

 private:
  void LoadFavorites();
  // A file that cannot be written is reported by name; its set stays changed.
  void SaveFavorites();
  cFavoriteSets m_favorites;

  // ---- workspace: single frames, tabs, named layouts, full screen, the single
  // instance and the window switcher (main_frame_workspace_win.cpp) ----
 public:
  void ShowHomeFrame();
  void ShowBrowseFrame();
  void ShowBatchFrame();
  // The tab strip's notifications.
  void OnTabContextMenu() override;
  void OnTabClose(const Window::cTabNotify* record) override;
  void OnTabAdd() override;
  void OnTabMenu() override;
  void CloseTab(std::int32_t index);
  void OnTabHover(std::int32_t index);
  void HideTabPopup();
  // The hover pop-up's window; null until a tab was hovered.
  Window::cWindow* GetTabPopup() const;
  // The window switcher (Ctrl+Tab, the tab strip's list button).
  void SwitchWindow();
  class cWindowSwitchDialog* GetWindowSwitcher() const { return m_switcher.get(); }
  // Named layouts of the active mode.
  bool ApplyNamedLayout(std::size_t index, bool noStore);
  void FitStatusBarRow();
  void ResetLayout();
  void UseDefaultLayout();
  void NewLayout();
  // The layout manager's operations (the dialog calls them for its selected entry).
  void DeleteNamedLayout(std::size_t index);
  bool ApplyNamedLayoutFromManager(std::size_t index);
  void RenameNamedLayout(std::size_t index, const std::u16string& name);
  void ToggleFullScreen();
  bool IsFullScreen() const;
  // The DDE execute commands; true when carried out.
  bool OnDDEExecute(const char16_t* command) override;
  // The companion record of WM_COPYDATA; true when taken.
  bool OnCopyData(const tagCOPYDATASTRUCT* data);
  // Whether a WM_COPYDATA sender is the configured companion program.
  static bool IsCompanionSender(Window::WindowHandle sender);
  // Set while this process hands its file to another instance, so that its own
  // hidden main window does not answer its own DDE initiate.
  static bool& IgnoreDdeInitiate();
  // The configured companion program's full path (empty: none accepted).
  static std::u16string& CompanionProgramPath();
  void RegisterWorkspaceCommands();

 private:
  friend class cWorkspaceAccess;
  std::shared_ptr<AS::cLanguage> CollectDocks();
  bool ApplyDocks(const std::shared_ptr<AS::cLanguage>& docks, bool repairZeroSizes);
  void AfterLayoutApplied();
  void OnHoverTimer();
  // Shared pointers: their deleters are made where the classes are complete.
  std::shared_ptr<class cPopupThumbnailWnd> m_popup;
  std::shared_ptr<class cWindowSwitchDialog> m_switcher;
};

// Puts the recent-file list into the pop-up in place of its recent-file items.
void FillRecentFileMenu(const cRecentFileList& list, Window::MenuHandle popup);
// The File pop-ups' caption of the recent-file pop-up; false when the language has none.
bool RecentFileCaption(const cAcceleratorTable& keys, Container::cWideString& caption);

// The process-wide main frame.
extern cMainFrame* g_mainFrame;

// MainFrame::IsTabletMode and the one handle pair of the tools and the transform
// box (MainFrame::GetHandleSize) live in editor/tools/handle_size.h.
