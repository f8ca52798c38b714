#pragma once
// The toolkit's window object: one object bound to each window handle, one shared
// window procedure, and every known message decoded into a virtual handler. Nothing
// handled goes to DefaultProc, which each handler's default calls with the message
// rebuilt from its arguments.
//
// What counts as an object: only a window this process bound through one of the
// creation paths (Create, CreateControl, Subclass). The user-data slot of any other
// window (another class, another process, a handle arriving in WM_COMMAND or in a
// WM_NOTIFY header) is never read as an object; FromHandle answers null for it.
//
// Lifetime: unbinding happens in OnNcDestroy, the last message of a window; after it
// the handle's messages go to DefWindowProcW. An object whose auto-delete flag is set
// deletes itself there, once. Owners of other objects call Destroy before deleting.
//
// Platform-free callers see only opaque handles; the header stays free of <windows.h>.
#include <cstdint>

#include "foundation/rect.h"

struct HWND__;
struct HINSTANCE__;
struct HFONT__;
struct HMENU__;
struct HDROP__;
struct HGESTUREINFO__;
struct tagMSG;
struct tagNMHDR;
struct tagCREATESTRUCTW;
struct tagPOINT;
struct tagRECT;
struct tagMEASUREITEMSTRUCT;
struct tagDRAWITEMSTRUCT;
struct tagSTYLESTRUCT;
struct tagWINDOWPOS;
struct tagGESTUREINFO;
namespace Skin {
class cSkin;
}
namespace GDI {
class cDC;
}
namespace Application {
class cWinApp;
}
namespace Container {
class cStringList;
class cWideString;
}

namespace Window {

using WindowHandle = HWND__*;
using FontHandle = HFONT__*;
using MenuHandle = HMENU__*;
using DropHandle = HDROP__*;
using GestureHandle = HGESTUREINFO__*;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

class cControlModifier;  // toolkit/core/control_modifier.h
class cMenu;             // toolkit/core/menu.h
class cToolTip;          // toolkit/core/tool_tip.h

class cWindow {
 public:
  cWindow();
  cWindow(const cWindow&) = delete;
  cWindow& operator=(const cWindow&) = delete;
  // Resets the object; the window itself is left alone (owners call Destroy first).
  virtual ~cWindow();

  // --- operations without a message ---
  virtual void Destroy();
  // Invalidates the whole window with its frame; with children, every child after it,
  // through its object when it has one.
  virtual void Redraw(bool children);
  virtual void UpdateTexts() {}
  // Asked by UpdateTreeTexts for a window hidden by its own style: true when the window
  // sets its texts and its children's when it is next shown (what others read of it
  // while hidden it sets now), so the walk leaves its tree for then. False: at once.
  virtual bool UpdateTextsWhenShown() { return false; }
  virtual void RecalcLayout() {}
  // Called by OnDropFilesMessage with the names and the drop point (client).
  virtual void OnFilesDropped(Container::cStringList* names, tagPOINT* point) {}
  virtual bool PreTranslateMessage(tagMSG* message) { return false; }
  // Menus only (control id 0); owner-drawn controls answer their own.
  virtual bool OnMeasureItem(std::uint32_t id, tagMEASUREITEMSTRUCT* item);
  virtual void OnDrawItem(std::uint32_t id, tagDRAWITEMSTRUCT* item) {}
  virtual LResult DefaultProc(std::uint32_t message, WParam wParam, LParam lParam);
  virtual void UpdateControlStates(cWindow* target) {}
  // A true answer ends the message; the sending control is asked before its parent.
  virtual bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) { return false; }
  // True when the id is known, after telling the modifier its state.
  virtual bool OnUpdateControl(cControlModifier* modifier) { return false; }
  // A true answer ends the message with *result; the parent is asked before the sender.
  virtual bool OnNotify(tagNMHDR* header, LResult* result) { return false; }
  // Paints what lies under the child into its DC; false leaves the child to fill itself.
  virtual bool DrawChildBackground(GDI::cDC* dc, cWindow* child) { return false; }
  virtual const char16_t* GetClassName() const { return u"MvWindow"; }
  // ORs the extra style bits in (written only when they change anything).
  virtual void OnAttach(std::uint32_t extraStyle);
  // The dispatcher: messages into handlers.
  virtual LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam);

  // --- message handlers ---
  virtual bool OnNcCreate(tagCREATESTRUCTW* create);
  // Unbinds, default processing, clears the handle, deletes itself when auto-delete.
  virtual void OnNcDestroy();
  virtual LResult OnNcCalcSize(bool calcValidRects, LParam lParam);
  // The frame through the skin; framed and captioned windows are left to the system.
  virtual void OnNcPaint(void* region);
  // The own scroll bars (hit codes HTHSCROLL, HTVSCROLL) answer 0 and 1 without the
  // system's tracking; other hits get default processing.
  virtual LResult OnNcLButtonDown(std::uint32_t hit, tagPOINT* point);
  virtual LResult OnNcMouseMove(std::uint32_t hit, tagPOINT* point);
  virtual LResult OnNcLButtonUp(std::uint32_t hit, tagPOINT* point);
  virtual LResult OnNcLButtonDblClk(std::uint32_t hit, tagPOINT* point);
  // Default processing, then OnAttach (the created style) unless creation failed.
  virtual LResult OnCreate(tagCREATESTRUCTW* create);
  virtual void OnDestroy();
  virtual void OnClose();
  virtual bool OnQueryEndSession(std::int32_t lParam);
  virtual void OnEndSession(bool ending, std::int32_t lParam);
  virtual void OnShowWindow(bool shown, std::uint32_t status);
  virtual void OnStyleChanged(std::int32_t which, tagSTYLESTRUCT* styles);
  virtual std::uint32_t OnGetDlgCode(std::uint32_t wParam, tagMSG* message);
  virtual void OnMove(tagPOINT* position);
  virtual bool OnSizing(std::int32_t edge, tagRECT* rect);
  virtual void OnSize(std::uint32_t type, int width, int height);
  virtual void OnWindowPosChanged(tagWINDOWPOS* position);
  virtual bool OnEraseBackground(GDI::cDC* dc);
  virtual bool OnPaint();
  virtual FontHandle GetFont() { return m_font; }
  virtual void SetFont(FontHandle font, bool redraw);
  virtual void OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar);
  virtual void OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar);
  virtual bool OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage);
  virtual void OnContextMenu(cWindow* window, tagPOINT* point);
  // Both tell the parent object first (OnChildSetFocus / OnChildKillFocus).
  virtual void OnSetFocus(cWindow* previous);
  virtual void OnKillFocus(cWindow* next);
  // Climb to the top by default; containers override them to follow their inner focus.
  virtual LResult OnChildSetFocus(cWindow* child, cWindow* other);
  virtual LResult OnChildKillFocus(cWindow* child, cWindow* other);
  virtual void OnActivate(std::uint32_t state, cWindow* other, bool minimized);
  virtual void OnEnable(bool enabled);
  virtual void OnSysCommand(std::uint32_t command, LParam lParam);
  virtual void OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
  virtual void OnSysKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
  virtual void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
  virtual void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
  virtual void OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags);
  virtual void OnMouseHover(std::uint32_t keys, tagPOINT* point);
  virtual void OnMouseLeave();
  virtual void OnMouseMove(std::uint32_t keys, tagPOINT* point);
  virtual void OnLButtonDown(std::uint32_t keys, tagPOINT* point);
  virtual void OnLButtonUp(std::uint32_t keys, tagPOINT* point);
  virtual void OnLButtonDblClk(std::uint32_t keys, tagPOINT* point);
  virtual void OnRButtonDown(std::uint32_t keys, tagPOINT* point);
  virtual void OnRButtonUp(std::uint32_t keys, tagPOINT* point);
  virtual void OnMButtonDown(std::uint32_t keys, tagPOINT* point);
  virtual void OnMButtonUp(std::uint32_t keys, tagPOINT* point);
  // The delta is the high word of wParam; handlers read it as a signed 16-bit count.
  virtual bool OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point);
  virtual void OnInitMenu(cMenu* menu);
  // A popup other than the system menu asks this window for its command states.
  virtual void OnInitMenuPopup(cMenu* menu, std::uint32_t index, bool systemMenu);
  virtual void OnMenuSelect(std::uint32_t item, std::uint32_t flags);
  // The names and the drop point go to OnFilesDropped; the drop is always finished.
  virtual void OnDropFilesMessage(DropHandle drop);
  // Gestures: the handle is read through the gesture source (window_toolkit_win.h).
  virtual void OnGesture(GestureHandle gesture);
  virtual bool OnGestureZoom(tagGESTUREINFO* info);
  virtual bool OnZoomBegin(tagPOINT* location, std::uint32_t distance) { return false; }
  virtual bool OnZoom(std::uint32_t distance) { return false; }
  // Both members of the point hold the distance.
  virtual bool OnZoomEnd(tagPOINT* distance) { return false; }
  virtual bool OnGesturePan(tagGESTUREINFO* info);
  virtual bool OnPanBegin(tagPOINT* location) { return false; }
  virtual bool OnPan(tagPOINT* location) { return false; }
  virtual bool OnGestureRotate(tagGESTUREINFO* info);
  virtual bool OnRotateBegin(double radians) { return false; }
  virtual bool OnRotate(double radians) { return false; }
  virtual bool OnTwoFingerTap(tagGESTUREINFO* info) { return false; }
  virtual bool OnPressAndTap(tagGESTUREINFO* info) { return false; }
  // A false answer sends the message to default processing.
  virtual bool OnTimer(std::uint32_t id, LParam lParam);

  // The window that receives this window's commands; none unless a kind keeps one
  // (tool windows, category windows, control bars).
  virtual cWindow* GetCommandTarget() const { return nullptr; }
  // WM_COMMAND (the id, code 0, no sender) to the command target; without one to the
  // parent's command target when the parent keeps one (a control bar), else to the
  // parent's object; nothing when there is none.
  void SendCommandToTarget(std::int32_t id);

  // The class "MvWindow" with the shared procedure; the atom or GetLastError's value.
  static std::uint32_t RegisterClass();

  // A new window bound during creation, so OnNcCreate and OnCreate reach the object.
  // A right or bottom of kUseDefault leaves that extent to the system. False, with the
  // object unbound and no object pending, when CreateWindowExW fails.
  static constexpr std::int32_t kUseDefault = std::int32_t(0x80000000u);
  bool Create(std::uint32_t exStyle, const char16_t* text, std::uint32_t style, const cRect& rect,
              WindowHandle parent, std::uintptr_t menuOrId, void* param);
  // A child control bound after creation (its creation messages never reach the
  // object); with subclass the shared procedure is installed and OnAttach (0) called.
  // False, unbound, when creation fails.
  bool CreateControl(std::uint32_t exStyle, const char16_t* text, std::uint32_t style, const cRect& rect,
                     cWindow* parent, std::uint32_t id, bool subclass);
  // Binds the object to an existing window (dialog controls), installs the shared
  // procedure and calls OnAttach. False for no window or a window of another process.
  bool Subclass(WindowHandle window, std::uint32_t extraStyle);
  // A system-class control (the class of GetClassName) subclassed at once: the current
  // skin and its font, then OnAttach with the attach value. False, unbound, when the
  // window cannot be made.
  bool CreateChildControl(std::uint32_t exStyle, const char16_t* text, std::uint32_t style,
                          std::uint32_t attachValue, const cRect& rect, cWindow* parent, std::uint32_t id);

  // The object bound to a window, or null: only windows this process bound count.
  static cWindow* FromHandle(WindowHandle window);

  // --- services; those answering with a window give its object or null ---
  cWindow* GetParentObject() const;
  // Re-parents (null parent allowed); the previous parent's object.
  cWindow* SetParent(cWindow* parent);
  // The object that had the focus.
  cWindow* SetFocus();
  cWindow* GetFocusObject() const;
  cWindow* GetCaptureObject() const;
  // Captures the mouse; the previous capture's object.
  cWindow* SetCapture();
  // WM_COMMAND to this window from the sender (its control id and handle), or with
  // id 0 and no handle.
  void SendCommand(std::uint32_t code, cWindow* sender);
  // Fills the header (own handle, own id, code) and sends WM_NOTIFY to the parent
  // object's window. Without a parent object nothing is sent and the answer is 0.
  LResult SendNotify(std::uint32_t code, tagNMHDR* header);
  // SW_SHOWNA or SW_HIDE only when the visibility differs: whether the window was
  // visible before; false when nothing had to change.
  bool Show(bool show);
  void ModifyStyle(std::uint32_t remove, std::uint32_t add);
  // False, without moving, when the window already stands there: pop-ups compare
  // screen rectangles, others the rectangle in their parent object's client area.
  bool MoveTo(const cRect& rect);
  bool MoveToPoint(cPoint point);
  // Centres on the other window, or on the primary screen without one.
  void CenterOn(cWindow* other);
  // The window text; its length.
  int GetText(Container::cWideString& out) const;
  cPoint GetCursorClientPos() const;
  void TrackMouseLeave();
  // The first child in Z order holding the client point, walking while children have
  // objects; null when none.
  cWindow* ChildFromPoint(cPoint point) const;
  // Above 254 removes WS_EX_LAYERED; otherwise layered with the alpha (negative is 0).
  void SetLayeredAlpha(int alpha);
  // Stores the skin and repaints; with a skin also sets the splitter size.
  void SetSkin(Skin::cSkin* skin);

  WindowHandle GetHandle() const { return m_handle; }
  Skin::cSkin* GetSkin() const { return m_skin; }
  void SetAutoDelete(bool on) { m_autoDelete = on ? 1 : 0; }
  bool GetAutoDelete() const { return m_autoDelete != 0; }

 protected:
  WindowHandle m_handle = nullptr;
  void* m_previousProc = nullptr;
  Skin::cSkin* m_skin = nullptr;
  FontHandle m_font = nullptr;
  std::uint8_t m_autoDelete = 0;
  // 0 none, 1 the own vertical bar, 2 the horizontal one; derived classes keep them.
  std::int32_t m_pressedScrollBar = 0;
  std::int32_t m_pressedScrollPart = 0;

 private:
  friend struct cWindowBinding;
};

// Wraps a window of a system class: default processing is its own class procedure.
class cCommonControl : public cWindow {
 public:
  LResult DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) override;
  // WM_GETFONT of the class.
  FontHandle GetFont() override;
  // Stores the font and forwards WM_SETFONT to the class.
  void SetFont(FontHandle font, bool redraw) override;
};

// For WM_MOUSEWHEEL only (false otherwise): from the focus window's top-level window
// (the frame's own without a focus) down to the deepest enabled, visible child under the
// cursor, which gets the message; an open drop-down of the focused control takes it
// instead (see AddWheelFocusHook). True when sent. Frames (toolkit/frames/frame_wnd.h)
// route the wheel through it.
bool RouteMouseWheel(cWindow* frame, tagMSG* message);

// Lets a control above the core redirect the wheel while it holds the focus: answers
// kWheelSendTo with the window that takes the message, kWheelStartAt with the window
// to search from, or 0 to leave the wheel alone.
constexpr int kWheelSendTo = 1;
constexpr int kWheelStartAt = 2;
using WheelFocusHook = int (*)(cWindow* focus, WindowHandle* window);
void AddWheelFocusHook(WheelFocusHook hook);

// Slot 3 (update texts) of the window, then of every window under it, depth first in z
// order; windows without an object are walked through. A hidden window whose object
// answers UpdateTextsWhenShown keeps its tree for its next show (WM_SHOWWINDOW, or a
// position change that shows it), when the same walk runs from it, before it paints.
void UpdateTreeTexts(WindowHandle window);
// Sets the window's text unless it already has it (a text set again is painted again);
// true when it was set.
bool SetTextWhenChanged(WindowHandle window, const char16_t* text);

// Registers a window class of a later toolkit layer ("ControlBar", "MvList", ...).
// InitWindowToolkit calls them after "MvWindow" in the toolkit's fixed order of the
// known names, then the others in the order they were added; adding a name again
// replaces its function. Add them before InitWindowToolkit: static libraries drop
// self-registering objects, so the program adds them explicitly.
using ClassRegistration = std::uint32_t (*)();
void AddClassRegistration(const char16_t* className, ClassRegistration registration);

// --- process-wide values, set at start-up ---
// The object whose window is being created; null whenever no creation is under way.
cWindow* GetPendingObject();
// For creation paths outside the window core (the dialog manager's): the caller clears
// it again (null) once the creation call returns, bound or not.
void SetPendingObject(cWindow* object);
// Binds the pending object to a window that has none (the dialog procedure's first
// message) and clears the slot; the object, or null when none was pending.
cWindow* BindPendingObject(WindowHandle window);
// The application object given to InitWindowToolkit; null before.
Application::cWinApp* GetToolkitApp();
// The module instance of window classes and CreateWindowExW.
HINSTANCE__* GetToolkitInstance();
// The tool tip every dialog registers its controls with; not owned.
cToolTip* GetSharedToolTip();
void SetSharedToolTip(cToolTip* toolTip);
// Splitter bar thickness read by frames; 6 x 6 until SetSkin with a skin.
extern std::int32_t g_splitterWidth;
extern std::int32_t g_splitterHeight;

// A mouse drag in progress: tools, trees, tabs and scroll bars keep one.
struct cDragRecord {
  std::int32_t active = 0;
  std::int32_t mode = 0;
  cPoint start;
  cPoint current;
  std::int32_t moved = 0;
  cWindow* owner = nullptr;
  std::int32_t value = 0;
};
// Starts the drag (active, mode, start = current = point, not moved) and captures the
// mouse for the record's owner; the previous capture's object.
cWindow* BeginMouseDrag(cDragRecord& record, cPoint point, std::int32_t mode);
// The same with mode 0 and the value kept.
cWindow* BeginMouseDragWithValue(cDragRecord& record, cPoint point, std::int32_t value);

// A command-state refresh under way (bars, menus, dialog buttons asking their target for
// each command's state): while one is open, the offers of a state to the visible
// children of a window read each window's children and their visibility once, not once
// per command. A window of ours created, destroyed, shown, hidden or moved in Z order
// meanwhile makes them read again. Scopes nest; the outermost one ends the reuse.
class cStateRefreshScope {
 public:
  cStateRefreshScope();
  ~cStateRefreshScope();
  cStateRefreshScope(const cStateRefreshScope&) = delete;
  cStateRefreshScope& operator=(const cStateRefreshScope&) = delete;
};

// A size remembered between layouts; bit 0 of flags tells it changed.
struct cSizeRecord {
  cPoint size;
  std::int32_t flags = 0;
};
// Stores the size, setting bit 0 when it differs from the stored one (a size equal to
// the stored one leaves the flags alone).
void UpdateSizeChangedFlag(cSizeRecord& record, cPoint size);

}  // namespace Window
