#pragma once
// The multiple-document frame: a frame window (frame_wnd.h) whose view area holds a
// system MDI client. The client's own scroll bars are cut off by a window region and
// three skinned bars show their state over the same edges; a window-list tab bar
// (cTabWindow) shows one tab per child frame, selects and closes children and follows
// the active one. Child frames (cMDIChildFrame) report creation, activation, title
// changes and destruction to the frame, which keeps the tabs in step.
//
// The derived frame sets windowListFlags and tabBarId before creating the window. Child
// frame classes register their window class with ChildWindowProc (RegisterChildClass
// does that) and create their windows through cMDIChildFrame::Create.
//
// The placement arithmetic is in mdi_layout.h.
#include <cstdint>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/frames/frame_wnd.h"
#include "toolkit/frames/mdi_layout.h"

namespace Painter {
class cPicture;
}

namespace Window {

class cMDIFrameWnd;
class cMDIChildFrame;

// The system MDI client, subclassed: its own procedure is the default processing.
class cMDIClientWnd : public cScrollWnd {
 public:
  // The window of class "MDIClient" (control id 0xFF00) in the frame; false when it
  // cannot be made (nothing is bound then).
  bool Create(cMDIFrameWnd* frame, std::uint32_t firstChildId);
  cMDIFrameWnd* GetFrame() const;
  // Has the class compute its scroll state from the children now.
  void RecalcChildScroll();

  const char16_t* GetClassName() const override { return u"MDIClient"; }
  LResult DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void OnDestroy() override;
  void OnStyleChanged(std::int32_t which, tagSTYLESTRUCT* styles) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  bool OnEraseBackground(GDI::cDC* dc) override { return true; }
  bool OnPaint() override;
  void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;
  void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) override;

 private:
  void ApplyRegion();
  void KeepScrollStyles();
};

class cMDIFrameWnd : public cFrameWnd {
 public:
  cMDIFrameWnd();
  ~cMDIFrameWnd() override;

  // --- slots added by the MDI frame ---
  // Places the tab bar, the MDI client and the client scroll bars.
  virtual void RecalcWindowList();
  virtual void OnChildCreated(cWindow* child);
  virtual void OnChildDestroyed(cWindow* child);
  virtual void OnChildTitleChanged(cWindow* child);
  virtual void OnChildActivated(cWindow* child);
  // Tab bar context menu, add button and menu button: nothing in the base.
  virtual void OnTabContextMenu() {}
  virtual void OnTabSelected();
  virtual void OnTabClose(const cTabNotify* record);
  virtual void OnTabAdd() {}
  virtual void OnTabMenu() {}

  // --- operations ---
  // Activates the child and scrolls its tab into view.
  void ActivateChild(cWindow* child);
  // The object of the active child window, or null.
  cWindow* GetActiveChild() const;
  // While one is alive (one notice's round of the panels, which each ask) the client is
  // asked for the active child once; an activation, a new or a destroyed child makes the
  // next caller ask again.
  class cActiveChildHold {
   public:
    explicit cActiveChildHold(cMDIFrameWnd& frame) : m_frame(frame) { ++m_frame.m_holds; }
    ~cActiveChildHold() {
      if (--m_frame.m_holds == 0) m_frame.m_heldRead = false;
    }
    cActiveChildHold(const cActiveChildHold&) = delete;
    cActiveChildHold& operator=(const cActiveChildHold&) = delete;

   private:
    cMDIFrameWnd& m_frame;
  };
  // While one is alive the MDI client and its children draw nothing; the last one's end
  // draws them as they are then. Children closed one after another hand the maximised
  // state on, and the client shows each next one restored and cascaded for a moment.
  class cChildDrawingHold {
   public:
    explicit cChildDrawingHold(cMDIFrameWnd& frame) : m_frame(frame) { m_frame.SuspendChildDrawing(); }
    ~cChildDrawingHold() { m_frame.ResumeChildDrawing(); }
    cChildDrawingHold(const cChildDrawingHold&) = delete;
    cChildDrawingHold& operator=(const cChildDrawingHold&) = delete;

   private:
    cMDIFrameWnd& m_frame;
  };
  // The two halves of a cChildDrawingHold, for holds that span calls; they nest.
  void SuspendChildDrawing();
  void ResumeChildDrawing();
  // While held: the children drawn as they are now (a question about one of them is
  // about to show), and held again.
  void DrawChildrenNow();
  // What a hold read is dropped (the client's children or their activation changed).
  void ForgetActiveChild() const { m_heldRead = false; }
  // The client's scroll state onto the skinned bars (shown when they can scroll).
  void SyncClientScrollBars();
  // Hides the skinned bars, or shows those whose state can scroll.
  void ShowClientScrollBars(bool show);

  cMDIClientWnd& GetClient() { return m_client; }
  cTabWindow* GetTabBar() const { return m_tabBar; }
  cScrollBar& GetClientBar(int which) { return which == 0 ? m_horizontal : which == 1 ? m_vertical : m_corner; }
  const cRect& GetMDIArea() const { return m_mdiArea; }

  // Set before the window is created.
  std::uint32_t windowListFlags = 0;
  std::uint32_t firstChildId = 0;
  std::uint32_t tabBarId = 0xE900;

  // --- overridden slots ---
  void RecalcLayout() override;
  bool PreTranslateMessage(tagMSG* message) override;
  LResult DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void UpdateControlStates(cWindow* target) override;
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override;
  bool OnUpdateControl(cControlModifier* modifier) override;
  bool OnNotify(tagNMHDR* header, LResult* result) override;
  LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnSetFocus(cWindow* previous) override;
  void GetDockArea(cRect& area) override;

 protected:
  cMDIClientWnd m_client;
  cScrollBar m_horizontal;
  cScrollBar m_vertical;
  cScrollBar m_corner;
  cRect m_mdiArea;
  cTabWindow* m_tabBar = nullptr;
  cTabWindow m_tabs;

 private:
  // The active child read during the state refresh of this generation (every shown
  // command asks for it).
  mutable std::uint64_t m_activeChildRead = 0;
  mutable cWindow* m_activeChild = nullptr;
  // The active child read while a cActiveChildHold is alive.
  int m_holds = 0;
  mutable bool m_heldRead = false;
  mutable cWindow* m_held = nullptr;
  int m_drawingHolds = 0;
};

// The program's main window derives from it; it adds nothing.
class cAppMDIFrameWnd : public cMDIFrameWnd {};

class cMDIChildFrame : public cFrameWnd {
 public:
  cMDIChildFrame();
  ~cMDIChildFrame() override;

  // A child window of the client's class (GetClassName) titled with the command's UI
  // text (up to its first '|', without access-key marks) or the given title; it opens
  // maximised when the active child is maximised. A right or bottom of kUseDefault
  // leaves that extent to the system. False when the window cannot be made.
  bool Create(std::uint32_t style, std::int32_t commandId, const char16_t* title, const cRect& rect,
              cMDIClientWnd* client);

  // The window procedure child frame classes register.
  static LResult ChildWindowProc(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam);
  // Registers a child frame class with ChildWindowProc, the arrow cursor, no background
  // brush and the given icons; the atom, or the system's error code.
  static std::uint32_t RegisterChildClass(const char16_t* className, void* icon, void* smallIcon);

  // --- slots added by the child frame ---
  // The picture on the child's tab; none in the base.
  virtual const Painter::cPicture* GetTabIcon() { return nullptr; }
  virtual void OnMDIActivate(cWindow* deactivated, cWindow* activated);
  // Whether a close would ask the user first (a modified document's last frame), and
  // the question itself: false when the user keeps the window.
  virtual bool AsksBeforeClosing() { return false; }
  virtual bool ConfirmClosing() { return true; }
  // Set by a close of several windows once it has asked every question first: this
  // window's close then asks nothing more. Cleared again when the window stays.
  void SetCloseAnswered(bool answered) { m_closeAnswered = answered; }
  bool CloseAnswered() const { return m_closeAnswered; }

  std::int32_t GetCommandId() const { return m_commandId; }
  // The nearest ancestor that is an MDI frame, or null.
  cMDIFrameWnd* GetMDIFrame() const;

  // --- overridden slots ---
  // Titled again with its command's text (when it has one) in the language now loaded.
  void UpdateTexts() override;
  void Destroy() override;
  LResult DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  void OnMove(tagPOINT* position) override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnSysCommand(std::uint32_t command, LParam lParam) override;

 protected:
  void OnSetText(WParam wParam, LParam lParam, LResult& result);

  std::int32_t m_commandId = 0;
  bool m_closeAnswered = false;
  // The two windows of the WM_MDIACTIVATE being handled, for its default processing.
  WindowHandle m_activating[2] = {};
};

// A child frame whose first child window (a dialog form) fills the inner area.
class cMDIChildForm : public cMDIChildFrame {
 public:
  void RecalcLayout() override;
  void OnSize(std::uint32_t type, int width, int height) override;
  void OnSetFocus(cWindow* previous) override;
};

}  // namespace Window
