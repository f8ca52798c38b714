/*
 * Turns Win32 windows into cWindow objects and their messages into handler calls. A window gets
 * its object either from the pending slot, at the first message to reach SharedWindowProc, or by
 * being bound after its creation and having its procedure replaced. From then on FromHandle finds
 * the object, and WindowProc unpacks the messages it knows for a handler, whose default usually
 * packs them again for DefaultProc. SharedWindowProc first reports the message to the cached child
 * lists and the waiting texts, so handlers see current data. Class registrations have to be added
 * before InitWindowToolkit runs, and WM_NCDESTROY ends the binding and may delete the object.
 */
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/application.h"
#include "foundation/wide_string.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window.h"
#include "toolkit/core/window_toolkit_win.h"

namespace Window {

// Starting values until SetSkin derives both from the current skin's font height; they are kept
// even.
std::int32_t g_splitterWidth = 6;
std::int32_t g_splitterHeight = 6;

namespace {

// One slot, filled by Create or SetPendingObject just before a window is made and emptied by
// BindPendingObject. An object left here would be bound to the next window that has none.
cWindow* g_pending = nullptr;
// Null until InitWindowToolkit sets it; read it through Instance(), which falls back to the module
// of the process.
HINSTANCE g_instance = nullptr;
Application::cWinApp* g_toolkitApp = nullptr;
cToolTip* g_sharedToolTip = nullptr;

// The windows this process bound: the user-data slot alone is anybody's to set. Kept
// in the process, not as a window property: under Wine every property read is a round
// trip to the server, and the object of a window is looked up for every message.
struct cBoundWindows {
  // Guards the map only, not the objects: BoundObject returns a bare pointer that is used after
  // the lock is released.
  std::mutex lock;
  std::unordered_map<HWND, cWindow*> objects;
};
cBoundWindows& BoundWindows() {
  static cBoundWindows* bound = new cBoundWindows;  // outlives every window object
  return *bound;
}
void ForgetOrderAround(HWND window);
void MarkBound(HWND window, cWindow* object) {
  {
    // The inner block releases this lock before ForgetOrderAround takes the one of the child
    // orders, so the two are not held together here.
    cBoundWindows& bound = BoundWindows();
    std::lock_guard<std::mutex> hold(bound.lock);
    if (object != nullptr)
      bound.objects[window] = object;
    else
      bound.objects.erase(window);
  }
  // A child bound late was created unseen (a dialog's control tells its parent nothing).
  ForgetOrderAround(window);
}
cWindow* BoundObject(HWND window) {
  cBoundWindows& bound = BoundWindows();
  std::lock_guard<std::mutex> hold(bound.lock);
  const auto it = bound.objects.find(window);
  return it == bound.objects.end() ? nullptr : it->second;
}

struct cRegistration {
  // A copy of the name, so the caller's string need not outlive AddClassRegistration.
  std::u16string name;
  ClassRegistration registration;
};
// Made at its first use, so a registration can be added during static initialisation of another
// source file, whatever the order of the globals.
std::vector<cRegistration>& Registrations() {
  static std::vector<cRegistration> list;
  return list;
}
// The classes of the later layers, in the order start-up registers them.
const char16_t* const kClassOrder[] = {u"ControlBar",       u"MvList",              u"MvTree",
                                       u"MvPropertyTree", u"MvPropertyTreePanel", u"ToolWindow",
                                       u"MvButton"};

// Hooks are asked in the order they were added; the same hook added twice is asked twice.
std::vector<WheelFocusHook>& WheelHooks() {
  static std::vector<WheelFocusHook> list;
  return list;
}

bool SystemGestureRead(HGESTUREINFO gesture, GESTUREINFO* info) { return GetGestureInfo(gesture, info) != FALSE; }
void SystemGestureClose(HGESTUREINFO gesture) { CloseGestureInfoHandle(gesture); }
// DefWindowProcW closes the gesture handle itself, so a handle passed on here must not be closed
// as well.
LRESULT SystemGesturePassOn(HWND window, HGESTUREINFO gesture) {
  return DefWindowProcW(window, WM_GESTURE, 0, reinterpret_cast<LPARAM>(gesture));
}
const cGestureSource kSystemGestures = {SystemGestureRead, SystemGestureClose, SystemGesturePassOn};
const cGestureSource* g_gestures = &kSystemGestures;
// 56 bytes is the 64-bit layout, where the window handle inside takes 8 bytes; a 32-bit build has
// a smaller record and stops here.
static_assert(sizeof(GESTUREINFO) == 56, "the gesture record the system fills");

HINSTANCE Instance() { return g_instance ? g_instance : GetModuleHandleW(nullptr); }

// The words are read as signed because coordinates left of or above the origin are negative: a low
// word of 0xFFF6 has to become -10, not 65526.
POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}
// The reverse of PointOf: the low 16 bits of each coordinate are kept, and a null point gives 0.
LPARAM LParamOf(const POINT* point) { return point ? MAKELPARAM(point->x, point->y) : 0; }
HWND HandleOf(const cWindow* object) { return object ? object->GetHandle() : nullptr; }

// Color keeps red in the high byte and COLORREF keeps it in the low one, so the bytes swap places:
// 0x112233 becomes 0x332211.
COLORREF ToColorRef(Painter::Color color) {
  return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// For a handle that is no window the id stays 0, which is not the id of this process, so the
// answer is false.
bool SameProcess(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

// The children lists read during the current state refresh (see cStateRefreshScope).
struct cStateRefresh {
  // The number of cStateRefreshScope objects open on this thread; the lists below are filled and
  // used only while it is above 0.
  int depth = 0;
  // For each parent asked about, its visible children that have objects. Unlike the lists of
  // cChildOrders, these depend on visibility and last for one refresh at most.
  std::unordered_map<HWND, std::vector<HWND>> children;
  // Counts the refreshes and the changes within them: what was read under one count
  // still holds.
  std::uint64_t generation = 0;
};
// Per thread, made at its first use and never destroyed (a few bytes for each thread
// that ends): a thread_local object was destroyed as its thread ended, after the
// run-time had freed its storage.
cStateRefresh& Refresh() {
  thread_local cStateRefresh* state = nullptr;
  if (!state) state = new cStateRefresh;
  return *state;
}

// The Z order of a parent's children, kept from one refresh to the next: under Wine each
// step of a walk (GetWindow) is a round trip to the server, and a refresh walks the tree
// of every bar (some 150 steps). Kept only while every child has an object, so each
// change to the order passes one of our procedures (a child created, destroyed, moved in
// Z order or bound); a child gone or moved to another parent makes it read again.
struct cChildOrders {
  std::mutex lock;
  std::unordered_map<HWND, std::vector<HWND>> children;
};
cChildOrders& ChildOrders() {
  static cChildOrders* orders = new cChildOrders;  // outlives every window
  return *orders;
}

void ForgetChildOrder(HWND parent) {
  if (!parent) return;
  cChildOrders& orders = ChildOrders();
  std::lock_guard<std::mutex> hold(orders.lock);
  orders.children.erase(parent);
}

// A window stands in two lists, as a child in its parent's and as the parent of its own, and both
// may be out of date. GA_PARENT is used because GetParent would answer the owner for a pop-up.
void ForgetOrderAround(HWND window) {
  ForgetChildOrder(GetAncestor(window, GA_PARENT));
  ForgetChildOrder(window);
}

// The order kept for the parent, each child still there; false when none is kept.
bool KeptChildOrder(HWND parent, std::vector<HWND>& order) {
  {
    cChildOrders& orders = ChildOrders();
    std::lock_guard<std::mutex> hold(orders.lock);
    const auto found = orders.children.find(parent);
    if (found == orders.children.end()) return false;
    order = found->second;
  }
  // Checked on the copy, after the lock is released: the system is not called under the lock, and
  // ForgetChildOrder can take it again. IsWindow alone is not enough, since a living child may
  // have moved to another parent.
  for (HWND child : order)
    if (!IsWindow(child) || GetAncestor(child, GA_PARENT) != parent) {
      ForgetChildOrder(parent);
      order.clear();
      return false;
    }
  return true;
}

// The children in Z order up to the first without an object (the rest are not offered
// anything), kept when that is all of them.
std::vector<HWND> ChildOrder(HWND parent) {
  std::vector<HWND> order;
  if (KeptChildOrder(parent, order)) return order;
  bool allOurs = true;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    // Pushed before the test, so the child without an object is the last entry. With children A,
    // B, X and C, of which X has no object, the result is A, B, X and the order is not kept.
    order.push_back(child);
    if (cWindow::FromHandle(child) == nullptr) {
      allOurs = false;
      break;
    }
  }
  // A window without children passes this test too, so its empty list is kept and the next call is
  // spared the walk.
  if (allOurs) {
    cChildOrders& orders = ChildOrders();
    std::lock_guard<std::mutex> hold(orders.lock);
    orders.children[parent] = order;
  }
  return order;
}

// Whether the order kept for the parent, if any, lacks the child.
bool MissingFromKeptOrder(HWND parent, HWND child) {
  // With no kept order the answer is false: there is nothing that could be out of date.
  cChildOrders& orders = ChildOrders();
  std::lock_guard<std::mutex> hold(orders.lock);
  const auto found = orders.children.find(parent);
  return found != orders.children.end() &&
         std::find(found->second.begin(), found->second.end(), child) == found->second.end();
}

// A change to the order of a window's siblings or children, whether a refresh is open or
// not; true when a parent's kept order went for one given a child (SetParent puts it on
// top and, being there, tells it no Z order change).
bool NoteOrderChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
      // A created or destroyed window changes its parent's list; its own is dropped as well, so a
      // later window given the same handle does not inherit it.
      ForgetOrderAround(window);
      break;
    case WM_PARENTNOTIFY:
      // The same message also reports mouse clicks in a child, which leave the order alone; the
      // low word tells them apart.
      if (LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY) ForgetChildOrder(window);
      break;
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      const HWND parent = GetAncestor(window, GA_PARENT);
      // Without SWP_NOZORDER the window may have a new place among its siblings, so the parent's
      // list goes; a missing record is taken as a change.
      if (position == nullptr || !(position->flags & SWP_NOZORDER)) {
        ForgetChildOrder(parent);
      } else if (MissingFromKeptOrder(parent, window)) {
        ForgetChildOrder(parent);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return false;
}

// A change to the windows' tree or visibility while a refresh is open: read them again.
void NoteWindowChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Comes before the depth test because the kept orders live on between refreshes and must hear of
  // changes made while none is open.
  const bool given = NoteOrderChange(window, message, wParam, lParam);
  if (Refresh().depth == 0) return;
  bool changed = given;
  switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_SHOWWINDOW:
    case WM_PARENTNOTIFY:
    case WM_STYLECHANGED:
    case WM_MDIACTIVATE:
    case WM_CHILDACTIVATE:
      changed = true;
      break;
    case WM_WINDOWPOSCHANGED: {
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      changed = position == nullptr || !(position->flags & SWP_NOZORDER) ||
                (position->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
      break;
    }
    default:
      break;
  }
  if (changed) {
    // The lists go and the number moves on together, so a caller holding a value read under the
    // earlier StateRefreshGeneration sees that it no longer holds.
    Refresh().children.clear();
    ++Refresh().generation;
  }
}

// Windows that take their texts when next shown (UpdateTreeTexts).
// Per thread and never destroyed, as Refresh().
std::unordered_set<HWND>& TextsWhenShown() {
  thread_local std::unordered_set<HWND>* windows = nullptr;
  if (!windows) windows = new std::unordered_set<HWND>;
  return *windows;
}

// Sets the texts of a window and everything below it, parents first. The root is updated even when
// hidden; that is how NoteShowing updates a window that is about to appear.
void UpdateTextsOfTree(HWND window, bool root) {
  cWindow* object = cWindow::FromHandle(window);
  // Looks at the window's own WS_VISIBLE bit rather than IsWindowVisible, so a child that is shown
  // inside a hidden parent is not put off on its own account. A window put off takes its whole
  // subtree with it.
  if (!root && object && !(GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) && object->UpdateTextsWhenShown()) {
    TextsWhenShown().insert(window);
    return;
  }
  // Erased whether it was waiting or not: the texts are set now, so its next show has nothing left
  // to do.
  TextsWhenShown().erase(window);
  if (object) object->UpdateTexts();
  // Windows without an object have no texts to set but are still walked through, since windows
  // with objects may lie below them.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    UpdateTextsOfTree(child, false);
}

}  // namespace

void UpdateTreeTexts(WindowHandle window) {
  if (window) UpdateTextsOfTree(window, true);
}

// Leaves an equal text alone and so saves the messages and repainting of SetWindowTextW. True
// means the text was sent to the window; false means it was equal already or an argument was null.
bool SetTextWhenChanged(WindowHandle window, const char16_t* text) {
  if (!window || !text) return false;
  const std::u16string_view wanted(text);
  // The length is the cheap test: the text is fetched only when it could be equal.
  if (std::size_t(GetWindowTextLengthW(window)) == wanted.size()) {
    // One place more for the terminator: for "Open" the buffer holds 5, and 4 characters come back
    // to be compared.
    std::u16string now(wanted.size() + 1, u'\0');
    const int got = GetWindowTextW(window, reinterpret_cast<wchar_t*>(now.data()), int(now.size()));
    if (got >= 0 && std::u16string_view(now.data(), std::size_t(got)) == wanted) return false;
  }
  SetWindowTextW(window, reinterpret_cast<const wchar_t*>(text));
  return true;
}

void NoteShowing(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Runs for each message of the shared procedure, so the usual case of nothing waiting leaves at
  // once.
  if (TextsWhenShown().empty()) return;
  bool showing = false;
  switch (message) {
    case WM_SHOWWINDOW:
      showing = wParam != 0;
      break;
    case WM_WINDOWPOSCHANGING:
      // SetWindowPos can show a window by itself; its announcement comes before the window
      // appears, in time for the texts.
      showing = lParam && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW);
      break;
    case WM_NCDESTROY:
      // The handle may be given to a new window later, which must not be taken for the one that
      // was waiting.
      TextsWhenShown().erase(window);
      return;
    default:
      return;
  }
  // UpdateTreeTexts takes the window out of the set, so a second message about the same show does
  // nothing here.
  if (showing && TextsWhenShown().count(window)) UpdateTreeTexts(window);
}

cStateRefreshScope::cStateRefreshScope() {
  // Only the outermost scope starts a new generation; a nested one goes on using the lists and the
  // number already there.
  if (Refresh().depth++ == 0) ++Refresh().generation;
}

// The outermost scope raises the number before anything can read it, so 0 is free to mean that
// none is open.
std::uint64_t StateRefreshGeneration() { return Refresh().depth > 0 ? Refresh().generation : 0; }
cStateRefreshScope::~cStateRefreshScope() {
  // The lists end with the outermost scope, while the count is kept so that the next refresh gets
  // a number of its own.
  if (--Refresh().depth == 0) Refresh().children.clear();
}

std::vector<HWND> ChildrenToFirstWithoutObject(HWND parent) { return ChildOrder(parent); }

bool StateRefreshChildren(HWND parent, std::vector<HWND>& children) {
  // Told apart from an empty list on purpose: true with no children means that there are none to
  // offer anything to.
  if (Refresh().depth == 0) return false;
  auto found = Refresh().children.find(parent);
  if (found == Refresh().children.end()) {
    std::vector<HWND> list;
    for (HWND child : ChildOrder(parent)) {
      // ChildOrder may end with a child that has no object, and that one must not be offered
      // anything.
      if (cWindow::FromHandle(child) == nullptr) break;
      // IsWindowVisible asks for the ancestors too, so below a hidden parent the list is empty.
      if (IsWindowVisible(child)) list.push_back(child);
    }
    found = Refresh().children.emplace(parent, std::move(list)).first;
  }
  // A copy: a visit may change the windows and so clear the lists.
  children = found->second;
  return true;
}

void NoteStateRefreshChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  NoteWindowChange(window, message, wParam, lParam);
}

struct cWindowBinding {
  // Writes the object into both the map and the window's user data, because FromHandle accepts a
  // window only when the two agree. Taking the current skin here replaces whatever skin the object
  // had before.
  static void Bind(cWindow* object, HWND window) {
    object->m_handle = window;
    object->m_skin = Skin::GetCurrentSkin();
    MarkBound(window, object);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
  // Leaves the object's m_handle as it is; the destructor and OnNcDestroy clear it once they no
  // longer need it.
  static void Unbind(HWND window) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    MarkBound(window, nullptr);
  }
  // Run after Bind: from this moment messages arrive in SharedWindowProc, which must be able to
  // find the object. What was replaced stays in m_previousProc, for cCommonControl::DefaultProc to
  // call and for the destructor to put back.
  static void InstallSharedProc(cWindow* object, HWND window) {
    const LONG_PTR previous =
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SharedWindowProc));
    // A toolkit class already runs the shared procedure: calling it again would loop.
    object->m_previousProc =
        previous == reinterpret_cast<LONG_PTR>(SharedWindowProc) ? nullptr : reinterpret_cast<void*>(previous);
  }
};

LRESULT CALLBACK SharedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Both notes come before any handler, so a handler that asks for children or texts does not get
  // what this message made out of date.
  NoteWindowChange(window, message, wParam, lParam);
  NoteShowing(window, message, wParam, lParam);
  cWindow* object = cWindow::FromHandle(window);
  if (object == nullptr) {
    // The first message of a window under creation ends up here. Binding it now lets the object
    // see that very message, WM_NCCREATE included.
    object = BindPendingObject(window);
    if (object == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  }
  // The object may delete itself during WM_NCDESTROY, so it is not touched after this call.
  return object->WindowProc(message, wParam, lParam);
}

cWindow* GetPendingObject() { return g_pending; }
void SetPendingObject(cWindow* object) { g_pending = object; }

cWindow* BindPendingObject(WindowHandle window) {
  cWindow* object = g_pending;
  if (object == nullptr || window == nullptr) return nullptr;
  // Emptied before a handler runs: a window created from within WM_CREATE must not find this
  // object still waiting.
  g_pending = nullptr;
  cWindowBinding::Bind(object, window);
  return object;
}

Application::cWinApp* GetToolkitApp() { return g_toolkitApp; }
HINSTANCE__* GetToolkitInstance() { return Instance(); }
cToolTip* GetSharedToolTip() { return g_sharedToolTip; }
void SetSharedToolTip(cToolTip* toolTip) { g_sharedToolTip = toolTip; }

// Only notes the function; InitWindowToolkit is what calls it, so an addition made after that has
// no effect here. A name given twice keeps its place in the list and takes the newer function.
void AddClassRegistration(const char16_t* className, ClassRegistration registration) {
  if (className == nullptr || registration == nullptr) return;
  for (cRegistration& entry : Registrations()) {
    if (entry.name == className) {
      entry.registration = registration;
      return;
    }
  }
  Registrations().push_back({className, registration});
}

void AddWheelFocusHook(WheelFocusHook hook) {
  if (hook) WheelHooks().push_back(hook);
}

// Keeps the pointer, not a copy: the source must live until another is installed or null is given.
void SetGestureSource(const cGestureSource* source) { g_gestures = source ? source : &kSystemGestures; }

bool InitWindowToolkit(Application::cWinApp& app, Skin::cSkin* skin, const Skin::cSkinColorSet* colors,
                       std::int32_t pictureId) {
  bool registered = true;
  INITCOMMONCONTROLSEX controls = {sizeof(controls), 0xFF};
  InitCommonControlsEx(&controls);
  g_toolkitApp = &app;
  // Set before the classes are registered, because RegisterClass and RegisterToolkitClass take the
  // module from Instance().
  g_instance = reinterpret_cast<HINSTANCE>(app.GetInstanceHandle());
  // Comes early because a cWindow takes the current skin when constructed, and
  // cWindow::RegisterClass constructs one.
  Skin::SetCurrentSkin(skin);
  // The toolkit's own button class, unless a registration for it was given.
  bool buttonGiven = false;
  for (const cRegistration& entry : Registrations()) buttonGiven = buttonGiven || entry.name == u"MvButton";
  if (!buttonGiven) Registrations().push_back({u"MvButton", &cButton::RegisterClass});
  cWindow::RegisterClass();
  // Sized after the button may have been added, so each entry has its mark. The marks keep the
  // second loop from calling a registration again.
  std::vector<bool> done(Registrations().size(), false);
  // Names in kClassOrder go first, in that order, and the rest follow as they were added. With
  // "Extra", "MvTree" and "MvList" added, the calls are MvList, MvTree, MvButton, Extra.
  for (const char16_t* name : kClassOrder) {
    for (std::size_t i = 0; i < Registrations().size(); ++i) {
      if (!done[i] && Registrations()[i].name == name) {
        done[i] = true;
        // The call stands left of the &&, so it is made even after an earlier failure has set
        // registered to false.
        registered = Registrations()[i].registration() != 0 && registered;
      }
    }
  }
  for (std::size_t i = 0; i < Registrations().size(); ++i) {
    if (!done[i]) registered = Registrations()[i].registration() != 0 && registered;
  }
  if (skin != nullptr) skin->LoadPicture(app, colors, pictureId);
  return registered;
}

// Changes the caller's record: the size and the procedure are overwritten, and the module is
// filled in only when it is null.
std::uint32_t RegisterToolkitClass(WNDCLASSEXW& windowClass) {
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = SharedWindowProc;
  if (windowClass.hInstance == nullptr) windowClass.hInstance = Instance();
  const ATOM atom = RegisterClassExW(&windowClass);
  return atom ? atom : GetLastError();
}

// Does not release the drop; OnDropFilesMessage does that with DragFinish.
bool GetDropFileNames(DropHandle drop, Container::cStringList& names) {
  if (drop == nullptr) return false;
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  std::vector<wchar_t> buffer;
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    // The length comes without the terminator, hence one more; assign also clears what a longer
    // name left in the buffer.
    buffer.assign(length + 1, L'\0');
    // A name that cannot be read is passed over and the remaining files are still added.
    if (DragQueryFileW(drop, i, buffer.data(), length + 1) == 0) continue;
    names.Add(reinterpret_cast<const char16_t*>(buffer.data()));
  }
  // Judges by the whole list, so the caller passes an empty one if the answer is to be about this
  // drop alone.
  return names.GetCount() > 0;
}

// --- creation and binding ---

cWindow::cWindow() : m_skin(Skin::GetCurrentSkin()) {}

cWindow::~cWindow() {
  // Never leave a dead object behind for the next window to bind to.
  if (g_pending == this) g_pending = nullptr;
  // Nor a live window calling into this dead object: a control this object subclassed
  // gets its own procedure back and lives on; a window of the toolkit's own class
  // cannot work without its object and goes with it.
  HWND window = m_handle;
  // The handle may belong to a window that is gone, or be bound to another object by now; only a
  // window still bound to this object is touched.
  if (window != nullptr && IsWindow(window) && FromHandle(window) == this) {
    if (m_previousProc != nullptr) {
      // The procedure goes back before the binding ends, so the control does not run the shared
      // procedure without an object.
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
      cWindowBinding::Unbind(window);
    } else if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
      // DestroyWindow brings WM_NCDESTROY back to this object, and with the flag still set
      // OnNcDestroy would delete it a second time.
      m_autoDelete = false;  // this object is going already
      // A window can be destroyed only by the thread that made it, hence the test above. In this
      // destructor virtual calls reach cWindow's own handlers, so overrides in derived classes do
      // not see these messages.
      DestroyWindow(window);
    }
    // True for a window of another thread, or one that would not be destroyed: it stays, without
    // an object and with the system's default procedure.
    if (IsWindow(window) && FromHandle(window) == this) {
      cWindowBinding::Unbind(window);
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcW));
    }
  }
  m_handle = nullptr;
  m_previousProc = nullptr;
  m_font = nullptr;
}

std::uint32_t cWindow::RegisterClass() {
  // Exists only to be asked for GetClassName, so the registered name is the one Create will use;
  // it never gets a window.
  cWindow probe;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = SharedWindowProc;
  windowClass.hInstance = Instance();
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // The class record takes a system colour as its index plus one, since 0 means no background
  // brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = reinterpret_cast<const wchar_t*>(probe.GetClassName());
  const ATOM atom = RegisterClassExW(&windowClass);
  return atom ? atom : GetLastError();
}

cWindow* cWindow::FromHandle(WindowHandle window) {
  // Only windows this process bound are in the list, so most handles are answered without
  // asking the system (under Wine each question is a call into it, thousands a tool switch).
  cWindow* marked = window ? BoundObject(window) : nullptr;
  if (marked == nullptr) return nullptr;
  // Unbinding removes a window before it goes; a handle gone and given to another window
  // would read another user-data value.
  if (reinterpret_cast<LONG_PTR>(marked) != GetWindowLongPtrW(window, GWLP_USERDATA)) return nullptr;
  return marked;
}

bool cWindow::Create(std::uint32_t exStyle, const char16_t* text, std::uint32_t style, const cRect& rect,
                     WindowHandle parent, std::uintptr_t menuOrId, void* param) {
  // A right edge of kUseDefault lets the system choose the width; otherwise it is the difference,
  // so left 10 and right 110 give 100. The bottom edge does the same for the height.
  const int width = rect.right == kUseDefault ? CW_USEDEFAULT : rect.right - rect.left;
  const int height = rect.bottom == kUseDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
  // Must be set before the call: CreateWindowExW sends the first messages before it returns, and
  // the first to reach the shared procedure binds this object.
  g_pending = this;
  HWND window = CreateWindowExW(exStyle, reinterpret_cast<const wchar_t*>(GetClassName()),
                                reinterpret_cast<const wchar_t*>(text), style, rect.left, rect.top, width,
                                height, parent, reinterpret_cast<HMENU>(menuOrId), Instance(), param);
  // A creation that no message reached (an unknown class) would leave this object for
  // the next window without one.
  g_pending = nullptr;
  // Uses the local handle rather than m_handle. A creation refused after binding ends in
  // WM_NCDESTROY, which may have deleted this object when m_autoDelete is set.
  return window != nullptr;
}

bool cWindow::CreateControl(std::uint32_t exStyle, const char16_t* text, std::uint32_t style,
                            const cRect& rect, cWindow* parent, std::uint32_t id, bool subclass) {
  // The object is not made pending, so the messages sent during this call do not reach its
  // handlers; it is bound once the control exists. For a child window the menu argument carries
  // the control's id.
  HWND window = CreateWindowExW(exStyle, reinterpret_cast<const wchar_t*>(GetClassName()),
                                reinterpret_cast<const wchar_t*>(text), style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, HandleOf(parent),
                                reinterpret_cast<HMENU>(std::uintptr_t(id)), Instance(), nullptr);
  if (window == nullptr) return false;
  cWindowBinding::Bind(this, window);
  // Without subclassing the object knows the control's handle, but the control goes on with the
  // procedure it was created with.
  if (subclass) {
    cWindowBinding::InstallSharedProc(this, window);
    // With 0 the base OnAttach changes no style.
    OnAttach(0);
  }
  return true;
}

bool cWindow::Subclass(WindowHandle window, std::uint32_t extraStyle) {
  // A window of another process is refused because the address of a procedure means nothing there.
  if (window == nullptr || !IsWindow(window) || !SameProcess(window)) return false;
  cWindowBinding::Bind(this, window);
  cWindowBinding::InstallSharedProc(this, window);
  OnAttach(extraStyle);
  return true;
}

// Like CreateControl, but always takes over the procedure, gives the control the skin's normal
// font and passes attachValue to OnAttach as style bits to add.
bool cWindow::CreateChildControl(std::uint32_t exStyle, const char16_t* text, std::uint32_t style,
                                 std::uint32_t attachValue, const cRect& rect, cWindow* parent, std::uint32_t id) {
  HWND window = CreateWindowExW(exStyle, reinterpret_cast<const wchar_t*>(GetClassName()),
                                reinterpret_cast<const wchar_t*>(text), style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, HandleOf(parent),
                                reinterpret_cast<HMENU>(std::uintptr_t(id)), Instance(), nullptr);
  if (window == nullptr) {
    GetLastError();
    return false;
  }
  cWindowBinding::Bind(this, window);
  cWindowBinding::InstallSharedProc(this, window);
  m_skin = Skin::GetCurrentSkin();
  // Sent after the procedure was replaced, so it arrives at this object's SetFont, which for a
  // cCommonControl records the font and hands it on to the control.
  if (m_skin) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(m_skin->GetFont(Skin::FontNormal)), TRUE);
  OnAttach(attachValue);
  return true;
}

// With m_autoDelete set, the WM_NCDESTROY that follows deletes this object, so a caller must not
// use it afterwards.
void cWindow::Destroy() {
  if (m_handle) DestroyWindow(m_handle);
}

void cWindow::Redraw(bool children) {
  if (!m_handle) return;
  // RDW_FRAME brings WM_NCPAINT as well, so the edges and scroll bars drawn by OnNcPaint are
  // renewed along with the client area.
  RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  if (!children) return;
  for (HWND child = GetWindow(m_handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (cWindow* object = FromHandle(child)) {
      object->Redraw(true);
    } else {
      // A child without an object is marked itself, but the windows below it are not walked.
      RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
  }
}

// The handler defaults end here instead of calling DefWindowProcW themselves, so an override such
// as cCommonControl's redirects them together.
LResult cWindow::DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) {
  return DefWindowProcW(m_handle, message, wParam, lParam);
}

void cWindow::OnAttach(std::uint32_t extraStyle) {
  if (extraStyle == 0 || !m_handle) return;
  const LONG_PTR style = GetWindowLongPtrW(m_handle, GWL_STYLE);
  // Bits are only added, and written only when one is missing, which spares the window the style
  // messages. Style 0x50000000 with extra 0x10000 becomes 0x50010000; the same call again writes
  // nothing.
  if ((style | LONG_PTR(extraStyle)) != style) SetWindowLongPtrW(m_handle, GWL_STYLE, style | extraStyle);
}

// --- handler defaults: the message rebuilt from the arguments ---

bool cWindow::OnMeasureItem(std::uint32_t id, tagMEASUREITEMSTRUCT* item) {
  return DefaultProc(WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(item)) != 0;
}

bool cWindow::OnNcCreate(tagCREATESTRUCTW* create) {
  // An answer of 0 to WM_NCCREATE makes the system give up the creation.
  return DefaultProc(WM_NCCREATE, 0, reinterpret_cast<LPARAM>(create)) != 0;
}

void cWindow::OnNcDestroy() {
  HWND window = m_handle;
  // Unbound first, so no further message finds an object on its way out. DefaultProc still needs
  // m_handle for the last message, which is why it is cleared only afterwards.
  cWindowBinding::Unbind(window);
  DefaultProc(WM_NCDESTROY, 0, 0);
  m_handle = nullptr;
  // Has to stay the last statement: no member may be used once the object is gone.
  if (m_autoDelete) delete this;
}

LResult cWindow::OnNcCalcSize(bool calcValidRects, LParam lParam) {
  return DefaultProc(WM_NCCALCSIZE, calcValidRects ? 1 : 0, lParam);
}

void cWindow::OnNcPaint(void* region) {
  // The skin draws the edges only of plain windows: one with a border, caption, pop-up style or
  // WS_EX_APPWINDOW, or without a skin, is left to the system.
  const LONG_PTR style = GetWindowLongPtrW(m_handle, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrW(m_handle, GWL_EXSTYLE);
  // A top-level window with a menu bar keeps the system's frame: without its caption (full
  // screen) the skin's edge painting would leave the menu bar undrawn.
  if ((exStyle & WS_EX_APPWINDOW) || (style & (WS_POPUP | WS_BORDER | WS_DLGFRAME)) ||
      (!(style & WS_CHILD) && GetMenu(m_handle)) || m_skin == nullptr) {
    DefaultProc(WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
    return;
  }
  const bool focused = GetFocusObject() == this;
  // For WM_NCPAINT a region value of 1 stands for the whole frame and is no handle, so it must not
  // reach CombineRgn.
  const bool whole = region == reinterpret_cast<void*>(1) || region == nullptr;
  // DCX_WINDOW makes the context cover the frame as well, with its origin at the window's top left
  // corner; the rectangle r below counts from there.
  DWORD flags = DCX_WINDOW | DCX_PARENTCLIP;
  if (style & WS_CLIPSIBLINGS) flags |= DCX_CLIPSIBLINGS;
  if (!whole) flags |= DCX_INTERSECTRGN;
  // GetDCEx takes the region over on success; the message's region stays the system's.
  HRGN clip = nullptr;
  if (!whole) {
    // CombineRgn needs an existing region to write into, so an empty one is made first.
    clip = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(clip, static_cast<HRGN>(region), nullptr, RGN_COPY);
  }
  HDC hdc = GetDCEx(m_handle, clip, flags);
  if (hdc == nullptr) {
    // The call failed and did not take the copy, so it is still ours to delete.
    if (clip) DeleteObject(clip);
    return;
  }
  // Lends the context to the wrapper without ownership; ReleaseDC at the end gives it back.
  GDI::cDC dc(hdc, false);
  RECT windowRect;
  GetWindowRect(m_handle, &windowRect);
  cRect r(0, 0, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top);
  // Each edge drawn moves r inwards by its thickness, so the next is drawn inside it and what
  // remains holds the scroll bars. A 200 by 100 window with a client edge goes on with 2, 2, 198,
  // 98.
  auto shrink = [&r](int by) { r = cRect(r.left + by, r.top + by, r.right - by, r.bottom - by); };
  Skin::cSkin& skin = *m_skin;
  // A window with both styles gets the client edge only; either way this step takes 2 pixels from
  // each side.
  if (exStyle & WS_EX_CLIENTEDGE) {
    skin.DrawClientEdge(dc, r, focused);
    shrink(2);
  } else if (exStyle & WS_EX_WINDOWEDGE) {
    dc.Draw3dRect(r, skin.GetColor(Skin::FaceShadeColor), skin.GetColor(Skin::LineColor));
    shrink(1);
    dc.Draw3dRect(r, skin.GetColor(Skin::FaceLightColor), skin.GetColor(Skin::LineDarkColor));
    shrink(1);
  }
  if (exStyle & WS_EX_DLGMODALFRAME) {
    dc.Draw3dRect(r, skin.GetColor(Skin::FaceShadeColor), skin.GetColor(Skin::LineColor));
    shrink(1);
  }
  if (exStyle & WS_EX_STATICEDGE) {
    skin.DrawStaticEdge(dc, r, focused);
    shrink(1);
  }
  const int cxV = GetSystemMetrics(SM_CXVSCROLL);
  const int cyH = GetSystemMetrics(SM_CYHSCROLL);
  const bool vertical = style & WS_VSCROLL;
  const bool horizontal = style & WS_HSCROLL;
  // Each bar is painted off-screen into a 32-bit picture and copied in one transfer.
  auto paintBar = [&](const cRect& strip, int bar, bool isVertical, bool pressed) {
    // In a window smaller than its edges and bars nothing is left to draw, and no picture of an
    // empty size is asked for.
    if (strip.right <= strip.left || strip.bottom <= strip.top) return;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(m_handle, bar, &info);
    // Lent from the thread's set, zeroed as a new one would be, and handed to the skin as
    // the picture it is, which it then draws on in place.
    const GDI::cScratchPictureDC scratch(SIZE{strip.Width(), strip.Height()});
    GDI::cPictureDC* picture = scratch.Get();
    if (!picture) return;
    // The picture has its own origin, so the bar is drawn from 0, 0 and placed by the copy below.
    // The pressed part is passed only for the bar that is held: m_pressedScrollBar is 1 for the
    // vertical and 2 for the horizontal one.
    skin.DrawScrollBar(*picture, cRect(0, 0, strip.Width(), strip.Height()), isVertical ? 1 : 0, info,
                       pressed ? m_pressedScrollPart : 0);
    // GDI may still hold drawing calls in its batch; they are completed before the picture is
    // copied.
    GdiFlush();
    BitBlt(hdc, strip.left, strip.top, strip.Width(), strip.Height(), picture->hdc, 0, 0, SRCCOPY);
  };
  if (vertical) {
    // With both bars each stops short of the corner. For r of 2, 2, 198, 98 and bars 17 thick, the
    // vertical one is 181, 2, 198, 81, the horizontal one 2, 81, 181, 98, and the corner 181, 81,
    // 198, 98.
    paintBar(cRect(r.right - cxV, r.top, r.right, r.bottom - (horizontal ? cyH : 0)), SB_VERT, true,
             m_pressedScrollBar == 1);
  }
  if (horizontal) {
    paintBar(cRect(r.left, r.bottom - cyH, r.right - (vertical ? cxV : 0), r.bottom), SB_HORZ, false,
             m_pressedScrollBar == 2);
  }
  if (vertical && horizontal) {
    const RECT corner = {r.right - cxV, r.bottom - cyH, r.right, r.bottom};
    const COLORREF previous = SetBkColor(hdc, ToColorRef(skin.GetColor(Skin::FacePressedColor)));
    // An opaque text output without text fills the rectangle with the background colour, so no
    // brush has to be made; the colour is put back afterwards.
    ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, &corner, nullptr, 0, nullptr);
    SetBkColor(hdc, previous);
  }
  ReleaseDC(m_handle, hdc);
}

namespace {

// The own scroll bars are the skin's: the system's tracking must not start on them.
bool OwnScrollBarHit(std::uint32_t hit, LResult& answer) {
  // The hit-test code tells the bars apart, and each has its own answer for the system. For any
  // other place answer is left alone and the caller uses DefaultProc.
  if (hit == HTHSCROLL) {
    answer = 0;
    return true;
  }
  if (hit == HTVSCROLL) {
    answer = 1;
    return true;
  }
  return false;
}

}  // namespace

LResult cWindow::OnNcLButtonDown(std::uint32_t hit, tagPOINT* point) {
  LResult answer = 0;
  return OwnScrollBarHit(hit, answer) ? answer : DefaultProc(WM_NCLBUTTONDOWN, hit, LParamOf(point));
}
LResult cWindow::OnNcMouseMove(std::uint32_t hit, tagPOINT* point) {
  LResult answer = 0;
  return OwnScrollBarHit(hit, answer) ? answer : DefaultProc(WM_NCMOUSEMOVE, hit, LParamOf(point));
}
LResult cWindow::OnNcLButtonUp(std::uint32_t hit, tagPOINT* point) {
  LResult answer = 0;
  return OwnScrollBarHit(hit, answer) ? answer : DefaultProc(WM_NCLBUTTONUP, hit, LParamOf(point));
}
LResult cWindow::OnNcLButtonDblClk(std::uint32_t hit, tagPOINT* point) {
  LResult answer = 0;
  return OwnScrollBarHit(hit, answer) ? answer : DefaultProc(WM_NCLBUTTONDBLCLK, hit, LParamOf(point));
}

LResult cWindow::OnCreate(tagCREATESTRUCTW* create) {
  const LResult result = DefaultProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(create));
  // A negative result refuses the window, so nothing is attached then. For windows bound while
  // being created this is where OnAttach runs; subclassed ones get it from CreateControl, Subclass
  // or CreateChildControl.
  if (result >= 0) OnAttach(static_cast<std::uint32_t>(create->style));
  return result;
}

void cWindow::OnDestroy() { DefaultProc(WM_DESTROY, 0, 0); }
void cWindow::OnClose() { DefaultProc(WM_CLOSE, 0, 0); }
bool cWindow::OnQueryEndSession(std::int32_t lParam) { return DefaultProc(WM_QUERYENDSESSION, 0, lParam) != 0; }
void cWindow::OnEndSession(bool ending, std::int32_t lParam) { DefaultProc(WM_ENDSESSION, ending ? 1 : 0, lParam); }
void cWindow::OnShowWindow(bool shown, std::uint32_t status) { DefaultProc(WM_SHOWWINDOW, shown ? 1 : 0, status); }
void cWindow::OnStyleChanged(std::int32_t which, tagSTYLESTRUCT* styles) {
  DefaultProc(WM_STYLECHANGED, WPARAM(which), reinterpret_cast<LPARAM>(styles));
}
std::uint32_t cWindow::OnGetDlgCode(std::uint32_t wParam, tagMSG* message) {
  return static_cast<std::uint32_t>(DefaultProc(WM_GETDLGCODE, wParam, reinterpret_cast<LPARAM>(message)));
}
void cWindow::OnMove(tagPOINT* position) { DefaultProc(WM_MOVE, 0, LParamOf(position)); }
bool cWindow::OnSizing(std::int32_t edge, tagRECT* rect) {
  return DefaultProc(WM_SIZING, WPARAM(edge), reinterpret_cast<LPARAM>(rect)) != 0;
}
void cWindow::OnSize(std::uint32_t type, int width, int height) {
  DefaultProc(WM_SIZE, type, MAKELPARAM(width, height));
}
void cWindow::OnWindowPosChanged(tagWINDOWPOS* position) {
  DefaultProc(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(position));
}
bool cWindow::OnEraseBackground(GDI::cDC* dc) {
  return DefaultProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc->hdc), 0) != 0;
}
bool cWindow::OnPaint() {
  DefaultProc(WM_PAINT, 0, 0);
  return true;
}
// Keeps the handle without taking ownership: the destructor only forgets it, so whoever made the
// font must keep it alive while it is in use here.
void cWindow::SetFont(FontHandle font, bool redraw) {
  m_font = font;
  if (redraw && m_handle) InvalidateRect(m_handle, nullptr, TRUE);
}
void cWindow::OnHScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  DefaultProc(WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(HandleOf(bar)));
}
void cWindow::OnVScroll(std::uint32_t code, std::uint32_t position, cWindow* bar) {
  DefaultProc(WM_VSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(HandleOf(bar)));
}
bool cWindow::OnSetCursor(cWindow* window, std::uint32_t hit, std::uint32_t mouseMessage) {
  return DefaultProc(WM_SETCURSOR, reinterpret_cast<WPARAM>(HandleOf(window)), MAKELPARAM(hit, mouseMessage)) != 0;
}
void cWindow::OnContextMenu(cWindow* window, tagPOINT* point) {
  DefaultProc(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(HandleOf(window)), LParamOf(point));
}

// The parent hears of the focus before the default handling runs, and OnChildSetFocus carries the
// news on upwards.
void cWindow::OnSetFocus(cWindow* previous) {
  if (cWindow* parent = GetParentObject()) parent->OnChildSetFocus(this, previous);
  DefaultProc(WM_SETFOCUS, reinterpret_cast<WPARAM>(HandleOf(previous)), 0);
}
void cWindow::OnKillFocus(cWindow* next) {
  if (cWindow* parent = GetParentObject()) parent->OnChildKillFocus(this, next);
  DefaultProc(WM_KILLFOCUS, reinterpret_cast<WPARAM>(HandleOf(next)), 0);
}
// Passes the same pair from parent to parent until an override keeps it or no parent object is
// left, which gives 0. For an edit in a panel in a frame, both the panel and the frame are told
// about the edit.
LResult cWindow::OnChildSetFocus(cWindow* child, cWindow* other) {
  cWindow* parent = GetParentObject();
  return parent ? parent->OnChildSetFocus(child, other) : 0;
}
LResult cWindow::OnChildKillFocus(cWindow* child, cWindow* other) {
  cWindow* parent = GetParentObject();
  return parent ? parent->OnChildKillFocus(child, other) : 0;
}

void cWindow::OnActivate(std::uint32_t state, cWindow* other, bool minimized) {
  DefaultProc(WM_ACTIVATE, MAKEWPARAM(state, minimized ? 1 : 0), reinterpret_cast<LPARAM>(HandleOf(other)));
}
void cWindow::OnEnable(bool enabled) { DefaultProc(WM_ENABLE, enabled ? 1 : 0, 0); }
void cWindow::OnSysCommand(std::uint32_t command, LParam lParam) { DefaultProc(WM_SYSCOMMAND, command, lParam); }
// repeat and flags are the two words of lParam, and joining them restores it: repeat 1 and flags
// 0x1E give 0x001E0001. The other key handlers do the same.
void cWindow::OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  DefaultProc(WM_SYSKEYDOWN, key, MAKELPARAM(repeat, flags));
}
void cWindow::OnSysKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  DefaultProc(WM_SYSKEYUP, key, MAKELPARAM(repeat, flags));
}
void cWindow::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  DefaultProc(WM_KEYDOWN, key, MAKELPARAM(repeat, flags));
}
void cWindow::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) {
  DefaultProc(WM_KEYUP, key, MAKELPARAM(repeat, flags));
}
void cWindow::OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) {
  DefaultProc(WM_CHAR, character, MAKELPARAM(repeat, flags));
}
void cWindow::OnMouseHover(std::uint32_t keys, tagPOINT* point) { DefaultProc(WM_MOUSEHOVER, keys, LParamOf(point)); }
void cWindow::OnMouseLeave() { DefaultProc(WM_MOUSELEAVE, 0, 0); }
void cWindow::OnMouseMove(std::uint32_t keys, tagPOINT* point) { DefaultProc(WM_MOUSEMOVE, keys, LParamOf(point)); }
void cWindow::OnLButtonDown(std::uint32_t keys, tagPOINT* point) {
  DefaultProc(WM_LBUTTONDOWN, keys, LParamOf(point));
}
void cWindow::OnLButtonUp(std::uint32_t keys, tagPOINT* point) { DefaultProc(WM_LBUTTONUP, keys, LParamOf(point)); }
void cWindow::OnLButtonDblClk(std::uint32_t keys, tagPOINT* point) {
  DefaultProc(WM_LBUTTONDBLCLK, keys, LParamOf(point));
}
void cWindow::OnRButtonDown(std::uint32_t keys, tagPOINT* point) {
  DefaultProc(WM_RBUTTONDOWN, keys, LParamOf(point));
}
void cWindow::OnRButtonUp(std::uint32_t keys, tagPOINT* point) { DefaultProc(WM_RBUTTONUP, keys, LParamOf(point)); }
void cWindow::OnMButtonDown(std::uint32_t keys, tagPOINT* point) {
  DefaultProc(WM_MBUTTONDOWN, keys, LParamOf(point));
}
void cWindow::OnMButtonUp(std::uint32_t keys, tagPOINT* point) { DefaultProc(WM_MBUTTONUP, keys, LParamOf(point)); }
// delta is the raw high word and carries its sign only as a short: one notch backwards, -120,
// arrives as 0xFF88, that is 65416. An override has to convert it before comparing it with 0.
bool cWindow::OnMouseWheel(std::uint32_t keys, std::uint32_t delta, tagPOINT* point) {
  return DefaultProc(WM_MOUSEWHEEL, MAKEWPARAM(keys, delta), LParamOf(point)) != 0;
}
void cWindow::OnInitMenu(cMenu* menu) {
  DefaultProc(WM_INITMENU, reinterpret_cast<WPARAM>(menu ? menu->handle : nullptr), 0);
}
void cWindow::OnInitMenuPopup(cMenu* menu, std::uint32_t index, bool systemMenu) {
  // The system's own window menu is left to the default; for other menus the commands are brought
  // up to date against this window and DefaultProc is not called.
  if (systemMenu) {
    DefaultProc(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu ? menu->handle : nullptr), MAKELPARAM(index, 1));
    return;
  }
  if (menu) menu->UpdateCommandUI(this);
}
void cWindow::OnMenuSelect(std::uint32_t item, std::uint32_t flags) {
  DefaultProc(WM_MENUSELECT, MAKEWPARAM(item, flags), 0);
}

void cWindow::OnDropFilesMessage(DropHandle drop) {
  POINT point = {};
  DragQueryPoint(drop, &point);
  Container::cStringList names;
  // Both arguments are locals, so OnFilesDropped must copy what it wants to keep. DragFinish then
  // frees the drop, whether or not it held names.
  if (GetDropFileNames(drop, names)) OnFilesDropped(&names, &point);
  DragFinish(drop);
}

void cWindow::OnGesture(GestureHandle gesture) {
  // Fetched once, so the handle is read and closed by the same source even if a handler installs
  // another meanwhile.
  const cGestureSource& source = *g_gestures;
  GESTUREINFO info = {};
  info.cbSize = sizeof(info);
  // Whatever path is taken, the handle is closed or passed on exactly once. A gesture that cannot
  // be read, or whose id lies outside the known range, goes to the system.
  if (!source.read(gesture, &info) || info.dwID < GID_BEGIN || info.dwID > GID_PRESSANDTAP) {
    source.passOn(m_handle, gesture);
    return;
  }
  bool handled = false;
  switch (info.dwID) {
    case GID_BEGIN:
    case GID_END:
      source.close(gesture);
      return;
    case GID_ZOOM:
      handled = OnGestureZoom(&info);
      break;
    case GID_PAN:
      handled = OnGesturePan(&info);
      break;
    case GID_ROTATE:
      handled = OnGestureRotate(&info);
      break;
    case GID_TWOFINGERTAP:
      handled = OnTwoFingerTap(&info);
      break;
    // Can only be GID_PRESSANDTAP: the range test above has sent other ids away.
    default:
      handled = OnPressAndTap(&info);
      break;
  }
  if (handled) {
    source.close(gesture);
  } else {
    source.passOn(m_handle, gesture);
  }
}

bool cWindow::OnGestureZoom(tagGESTUREINFO* info) {
  POINT location = {info->ptsLocation.x, info->ptsLocation.y};
  // For a zoom the low 32 bits of the argument hold the distance between the two fingers.
  const auto distance = static_cast<std::uint32_t>(info->ullArguments);
  // Tested before the end flag, so a message carrying both counts as a beginning.
  if (info->dwFlags & GF_BEGIN) return OnZoomBegin(&location, distance);
  if (info->dwFlags & GF_END) {
    // The end handler receives the distance in both coordinates, not a place on the screen: 300
    // arrives as 300, 300.
    POINT both = {LONG(distance), LONG(distance)};
    return OnZoomEnd(&both);
  }
  return OnZoom(distance);
}

bool cWindow::OnGesturePan(tagGESTUREINFO* info) {
  POINT location = {info->ptsLocation.x, info->ptsLocation.y};
  if (info->dwFlags & GF_BEGIN) return OnPanBegin(&location);
  // The last message of a pan comes here too; the end flag has no handler of its own.
  return OnPan(&location);
}

bool cWindow::OnGestureRotate(tagGESTUREINFO* info) {
  // The system's GID_ROTATE_ANGLE_FROM_ARGUMENT, with its constants.
  const double angle = static_cast<double>(info->ullArguments) / 65535.0 * 4.0 * 3.14159265 - 6.2831853;
  if (info->dwFlags & GF_BEGIN) return OnRotateBegin(angle);
  return OnRotate(angle);
}

bool cWindow::OnTimer(std::uint32_t id, LParam lParam) { return DefaultProc(WM_TIMER, id, lParam) != 0; }

// --- dispatch ---

LResult cWindow::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
  // One value for several uses: depending on the message it holds mouse keys, a key code, a
  // hit-test code, a size type or a system command.
  const auto keys = static_cast<std::uint32_t>(wParam);
  switch (message) {
    case WM_COMMAND: {
      cWindow* sender = FromHandle(reinterpret_cast<HWND>(lParam));
      const std::uint32_t id = LOWORD(wParam), code = HIWORD(wParam);
      // The control that sent the command is asked first and this window second; the test against
      // this avoids asking the same object twice. Menus and accelerators send no handle, so sender
      // is null. A wParam of 0x03000065 means id 101 and code 768.
      if (sender != nullptr && sender != this && sender->OnCommand(id, code, sender)) return 0;
      if (OnCommand(id, code, sender)) return 0;
      return DefaultProc(message, wParam, lParam);
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      LResult result = 0;
      // The order is the reverse of WM_COMMAND: this window first, then the sender. The handler's
      // result goes back to the sender, as some notifications expect an answer.
      if (OnNotify(header, &result)) return result;
      cWindow* sender = header ? FromHandle(header->hwndFrom) : nullptr;
      if (sender != nullptr && sender != this && sender->OnNotify(header, &result)) return result;
      return DefaultProc(message, wParam, lParam);
    }
    case WM_TIMER:
      return OnTimer(static_cast<std::uint32_t>(wParam), lParam) ? 0 : DefaultProc(message, wParam, lParam);
    case WM_MEASUREITEM:
      // A wParam of 0 means that a menu asks; owner-drawn controls give their id and go to
      // DefaultProc. Menu items with a picture are dealt with before the handler is asked.
      if (wParam != 0) return DefaultProc(message, wParam, lParam);
      if (MeasureMenuItemPicture(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
      return OnMeasureItem(0, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)) ? 1 : 0;
    case WM_DRAWITEM:
      if (wParam != 0) return DefaultProc(message, wParam, lParam);
      if (DrawMenuItemPicture(reinterpret_cast<DRAWITEMSTRUCT*>(lParam))) return TRUE;
      OnDrawItem(0, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_NCCREATE:
      return OnNcCreate(reinterpret_cast<CREATESTRUCTW*>(lParam)) ? 1 : 0;
    case WM_NCDESTROY:
      // The object may have deleted itself in there, so nothing but the plain return may follow.
      OnNcDestroy();
      return 0;
    case WM_NCCALCSIZE:
      return OnNcCalcSize(wParam != 0, lParam);
    case WM_NCPAINT:
      OnNcPaint(reinterpret_cast<void*>(wParam));
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK: {
      POINT point = PointOf(lParam);
      if (message == WM_NCLBUTTONDOWN) return OnNcLButtonDown(keys, &point);
      if (message == WM_NCMOUSEMOVE) return OnNcMouseMove(keys, &point);
      if (message == WM_NCLBUTTONUP) return OnNcLButtonUp(keys, &point);
      return OnNcLButtonDblClk(keys, &point);
    }
    case WM_CREATE:
      return OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam));
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_QUERYENDSESSION:
      return OnQueryEndSession(static_cast<std::int32_t>(lParam)) ? 1 : 0;
    case WM_ENDSESSION:
      OnEndSession(wParam != 0, static_cast<std::int32_t>(lParam));
      return 0;
    case WM_SHOWWINDOW:
      OnShowWindow(wParam != 0, static_cast<std::uint32_t>(lParam));
      return 0;
    case WM_STYLECHANGED:
      OnStyleChanged(static_cast<std::int32_t>(wParam), reinterpret_cast<STYLESTRUCT*>(lParam));
      return 0;
    case WM_GETDLGCODE:
      return OnGetDlgCode(keys, reinterpret_cast<MSG*>(lParam));
    case WM_MOVE: {
      POINT point = PointOf(lParam);
      OnMove(&point);
      return 0;
    }
    case WM_SIZING:
      return OnSizing(static_cast<std::int32_t>(wParam), reinterpret_cast<RECT*>(lParam)) ? 1 : 0;
    case WM_SIZE:
      OnSize(keys, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_WINDOWPOSCHANGED:
      OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam));
      return 0;
    case WM_ERASEBKGND: {
      // The context belongs to the sender of the message and is only wrapped for the call.
      GDI::cDC dc(reinterpret_cast<HDC>(wParam), false);
      return OnEraseBackground(&dc) ? 1 : 0;
    }
    case WM_PAINT:
      return OnPaint() ? 1 : 0;
    case WM_GETFONT:
      return reinterpret_cast<LResult>(GetFont());
    case WM_SETFONT:
      SetFont(reinterpret_cast<HFONT>(wParam), lParam != 0);
      return 0;
    case WM_HSCROLL:
      // bar is null for the window's own scroll bars, which send no handle. The position has only
      // 16 bits, so beyond 65535 a handler has to ask GetScrollInfo.
      OnHScroll(LOWORD(wParam), HIWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)));
      return 0;
    case WM_VSCROLL:
      OnVScroll(LOWORD(wParam), HIWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)));
      return 0;
    case WM_SETCURSOR:
      return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam)) ? 1 : 0;
    case WM_CONTEXTMENU: {
      // The point is in screen coordinates. A menu called up from the keyboard arrives as -1, -1,
      // so a handler has to choose a place itself.
      POINT point = PointOf(lParam);
      OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), &point);
      return 0;
    }
    case WM_SETFOCUS:
      OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
      return 0;
    case WM_KILLFOCUS:
      OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
      return 0;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam) != 0);
      return 0;
    case WM_ENABLE:
      OnEnable(wParam != 0);
      return 0;
    case WM_SYSCOMMAND:
      OnSysCommand(keys, lParam);
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: {
      const std::uint32_t repeat = LOWORD(lParam), flags = HIWORD(lParam);
      if (message == WM_SYSKEYDOWN) OnSysKeyDown(keys, repeat, flags);
      else if (message == WM_SYSKEYUP) OnSysKeyUp(keys, repeat, flags);
      else if (message == WM_KEYDOWN) OnKeyDown(keys, repeat, flags);
      else if (message == WM_KEYUP) OnKeyUp(keys, repeat, flags);
      else OnChar(keys, repeat, flags);
      return 0;
    }
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_MOUSEHOVER:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
      // These messages carry client coordinates, unlike the wheel below.
      POINT point = PointOf(lParam);
      switch (message) {
        case WM_MOUSEHOVER: OnMouseHover(keys, &point); break;
        case WM_MOUSEMOVE: OnMouseMove(keys, &point); break;
        case WM_LBUTTONDOWN: OnLButtonDown(keys, &point); break;
        case WM_LBUTTONUP: OnLButtonUp(keys, &point); break;
        case WM_LBUTTONDBLCLK: OnLButtonDblClk(keys, &point); break;
        case WM_RBUTTONDOWN: OnRButtonDown(keys, &point); break;
        case WM_RBUTTONUP: OnRButtonUp(keys, &point); break;
        case WM_MBUTTONDOWN: OnMButtonDown(keys, &point); break;
        default: OnMButtonUp(keys, &point); break;
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // The wheel gives the pointer in screen coordinates; a handler that wants client ones has to
      // convert them.
      POINT point = PointOf(lParam);
      return OnMouseWheel(LOWORD(wParam), HIWORD(wParam), &point) ? 1 : 0;
    }
    case WM_INITMENU: {
      // The wrapper lives only for this call, so a handler must not keep its address.
      cMenu menu(reinterpret_cast<HMENU>(wParam), false);
      OnInitMenu(&menu);
      return 0;
    }
    case WM_INITMENUPOPUP: {
      cMenu menu(reinterpret_cast<HMENU>(wParam), false);
      OnInitMenuPopup(&menu, LOWORD(lParam), HIWORD(lParam) != 0);
      return 0;
    }
    case WM_MENUSELECT:
      OnMenuSelect(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_DROPFILES:
      OnDropFilesMessage(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_GESTURE:
      OnGesture(reinterpret_cast<HGESTUREINFO>(lParam));
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      // An object without a skin of its own takes the current one; with neither, the system's
      // colours are used.
      Skin::cSkin* skin = m_skin ? m_skin : Skin::GetCurrentSkin();
      if (skin == nullptr) return DefaultProc(message, wParam, lParam);
      HDC dc = reinterpret_cast<HDC>(wParam);
      // Sets the colours the control will write its text with. The brush returned next fills the
      // background behind it, so the two are chosen to go together; the brush stays the skin's.
      auto paint = [&](int text, int back) {
        SetTextColor(dc, ToColorRef(skin->GetColor(text)));
        SetBkColor(dc, ToColorRef(skin->GetColor(back)));
      };
      switch (message) {
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLORDLG:
          paint(Skin::FaceTextColor, Skin::FaceColor);
          return reinterpret_cast<LResult>(skin->FaceBrush.handle);
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
          paint(Skin::WindowTextColor, Skin::WindowBackColor);
          return reinterpret_cast<LResult>(skin->WindowBrush.handle);
        case WM_CTLCOLORBTN:
          return reinterpret_cast<LResult>(skin->PressedBrush.handle);
        case WM_CTLCOLORSCROLLBAR:
          return reinterpret_cast<LResult>(skin->WindowBrush.handle);
        default:
          paint(Skin::WindowTextColor, Skin::FaceColor);
          return reinterpret_cast<LResult>(skin->FaceBrush.handle);
      }
    }
    default:
      return DefaultProc(message, wParam, lParam);
  }
}

// --- services ---

cWindow* cWindow::GetParentObject() const { return m_handle ? FromHandle(GetParent(m_handle)) : nullptr; }

// Returns the object of the former parent, null when it had none or the call failed. The :: is
// needed because the method hides the system function of the same name, as in SetFocus and
// SetCapture.
cWindow* cWindow::SetParent(cWindow* parent) { return FromHandle(::SetParent(m_handle, HandleOf(parent))); }

cWindow* cWindow::SetFocus() { return FromHandle(::SetFocus(m_handle)); }
cWindow* cWindow::GetFocusObject() const { return FromHandle(GetFocus()); }
cWindow* cWindow::GetCaptureObject() const { return FromHandle(GetCapture()); }
cWindow* cWindow::SetCapture() { return FromHandle(::SetCapture(m_handle)); }

// Sends WM_COMMAND to this window as if the sender's control had raised it, so it takes the usual
// path through WindowProc. Without a sender the id and the handle are 0.
void cWindow::SendCommand(std::uint32_t code, cWindow* sender) {
  if (sender && sender->m_handle) {
    SendMessageW(m_handle, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(sender->m_handle), code),
                 reinterpret_cast<LPARAM>(sender->m_handle));
  } else {
    SendMessageW(m_handle, WM_COMMAND, MAKEWPARAM(0, code), 0);
  }
}

LResult cWindow::SendNotify(std::uint32_t code, tagNMHDR* header) {
  cWindow* parent = GetParentObject();
  if (parent == nullptr || header == nullptr) return 0;
  // The three common fields are filled here, so a caller needs to set only what follows them in a
  // larger notification record. The record is used during the call only, as the message is sent,
  // not posted.
  header->hwndFrom = m_handle;
  header->idFrom = UINT_PTR(GetDlgCtrlID(m_handle));
  header->code = code;
  return SendMessageW(parent->m_handle, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

bool cWindow::Show(bool show) {
  // Reads the window's own style bit, so a window shown inside a hidden parent counts as visible
  // and is not shown again.
  const bool visible = (GetWindowLongPtrW(m_handle, GWL_STYLE) & WS_VISIBLE) != 0;
  if (visible == show) return false;
  // SW_SHOWNA shows the window without activating it, so the focus stays where it was.
  return ShowWindow(m_handle, show ? SW_SHOWNA : SW_HIDE) != 0;
}

void cWindow::ModifyStyle(std::uint32_t remove, std::uint32_t add) {
  const LONG_PTR style = GetWindowLongPtrW(m_handle, GWL_STYLE);
  // Removes first and adds second, so a bit named in both ends up set: style 6, remove 3, add 1
  // gives 5. Changed frame bits are drawn only after a SetWindowPos with SWP_FRAMECHANGED, which
  // is left to the caller.
  const LONG_PTR changed = (style & ~LONG_PTR(remove)) | LONG_PTR(add);
  if (changed != style) SetWindowLongPtrW(m_handle, GWL_STYLE, changed);
}

namespace {

// The window's rectangle as MoveTo compares it: screen for pop-ups, else in the client
// area of the parent object; false when there is nothing to compare with.
bool PlacedRect(const cWindow& window, RECT& out) {
  HWND handle = window.GetHandle();
  if (!GetWindowRect(handle, &out)) return false;
  if (GetWindowLongPtrW(handle, GWL_STYLE) & WS_POPUP) return true;
  cWindow* parent = window.GetParentObject();
  // Without a parent object there is no client area to measure in; the callers then move the
  // window without comparing.
  if (parent == nullptr) return false;
  // Two points make up the rectangle, so both corners are converted: with the parent's client area
  // at 100, 50 on the screen, a window at 130, 80 is placed at 30, 30.
  MapWindowPoints(nullptr, parent->GetHandle(), reinterpret_cast<POINT*>(&out), 2);
  return true;
}

}  // namespace

// Skips a move to the same place and so saves its messages and repainting. False means already
// there as well as failed.
bool cWindow::MoveTo(const cRect& rect) {
  RECT current;
  if (PlacedRect(*this, current) && current.left == rect.left && current.top == rect.top &&
      current.right == rect.right && current.bottom == rect.bottom) {
    return false;
  }
  return MoveWindow(m_handle, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE) != 0;
}

bool cWindow::MoveToPoint(cPoint point) {
  RECT current;
  if (PlacedRect(*this, current) && current.left == point.x && current.top == point.y) return false;
  // The size of 0, 0 is ignored because of SWP_NOSIZE; the Z order and the activation stay as they
  // are too.
  return SetWindowPos(m_handle, nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

void cWindow::CenterOn(cWindow* other) {
  // Without another window the primary screen is the area to centre on.
  RECT on = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (other) GetWindowRect(other->m_handle, &on);
  RECT own;
  GetWindowRect(m_handle, &own);
  // The middle of the area less half the own width, in one division: in 0 to 1000, a window from
  // 50 to 250 gives (0 + 1000 + 50 - 250) / 2 = 400. The result is in screen coordinates, which
  // MoveWindow expects for a top-level window.
  const int left = (on.left + on.right + own.left - own.right) / 2;
  const int top = (on.top + on.bottom + own.top - own.bottom) / 2;
  MoveWindow(m_handle, left, top, own.right - own.left, own.bottom - own.top, FALSE);
}

int cWindow::GetText(Container::cWideString& out) const {
  // Without a window, or with an empty text, the length is 0: out becomes empty and the answer is
  // 0.
  const int length = m_handle ? GetWindowTextLengthW(m_handle) : 0;
  std::vector<wchar_t> buffer(std::size_t(length) + 1, L'\0');
  const int got = length > 0 ? GetWindowTextW(m_handle, buffer.data(), length + 1) : 0;
  out.Assign(reinterpret_cast<const char16_t*>(buffer.data()));
  return got;
}

cPoint cWindow::GetCursorClientPos() const {
  POINT point = {};
  GetCursorPos(&point);
  // The result may be negative or beyond the window's size, since the pointer can be anywhere on
  // the screen.
  ScreenToClient(m_handle, &point);
  return cPoint{point.x, point.y};
}

void cWindow::TrackMouseLeave() {
  // A request serves for one WM_MOUSELEAVE; to hear of the next one this must be called again.
  TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_handle, HOVER_DEFAULT};
  TrackMouseEvent(&track);
}

// The children are walked from the top of the Z order, so the uppermost wins where they overlap.
// Visibility is not tested, so a hidden child can be the answer.
cWindow* cWindow::ChildFromPoint(cPoint point) const {
  if (!m_handle) return nullptr;
  for (HWND child = GetWindow(m_handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    cWindow* object = FromHandle(child);
    // The walk ends at the first child without an object, so children behind it are not found.
    if (object == nullptr) break;
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&rect), 2);
    // The right and bottom edges lie outside: a child from 10 to 60 contains x = 59 but not 60, so
    // neighbours that touch do not both match.
    if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom) return object;
  }
  return nullptr;
}

void cWindow::SetLayeredAlpha(int alpha) {
  const LONG_PTR exStyle = GetWindowLongPtrW(m_handle, GWL_EXSTYLE);
  // From 255 on the window is opaque and gives up the layered style altogether; values below 0
  // count as 0.
  if (alpha > 254) {
    if (exStyle & WS_EX_LAYERED) SetWindowLongPtrW(m_handle, GWL_EXSTYLE, exStyle & ~LONG_PTR(WS_EX_LAYERED));
    return;
  }
  if (alpha < 0) alpha = 0;
  // The style has to be there before the attributes are set, since SetLayeredWindowAttributes
  // works on layered windows only.
  if (!(exStyle & WS_EX_LAYERED)) SetWindowLongPtrW(m_handle, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  // LWA_ALPHA ignores the colour key.
  SetLayeredWindowAttributes(m_handle, 0xFFFFFF, BYTE(alpha), LWA_ALPHA);
}

void cWindow::SetSkin(Skin::cSkin* skin) {
  m_skin = skin;
  if (m_handle) InvalidateRect(m_handle, nullptr, TRUE);
  if (skin != nullptr && Skin::GetCurrentSkin() != nullptr) {
    // A third of the font height, rounded up to an even number: 16 gives 5 and then 6, 21 gives 7
    // and then 8. The current skin is measured, not the one passed in.
    g_splitterWidth = g_splitterHeight = (Skin::GetCurrentSkin()->FontHeight / 3 + 1) / 2 * 2;
  }
}

// --- system-class controls ---

LResult cCommonControl::DefaultProc(std::uint32_t message, WParam wParam, LParam lParam) {
  // With no replaced procedure this is the base behaviour. Otherwise the handler defaults run the
  // control's own code, and CallWindowProcW is used because the saved value need not be a plain
  // function address.
  if (m_previousProc == nullptr) return DefWindowProcW(m_handle, message, wParam, lParam);
  return CallWindowProcW(reinterpret_cast<WNDPROC>(m_previousProc), m_handle, message, wParam, lParam);
}
// Asks the control itself, so a font set before the object was bound is found too.
FontHandle cCommonControl::GetFont() { return reinterpret_cast<HFONT>(DefaultProc(WM_GETFONT, 0, 0)); }
void cCommonControl::SetFont(FontHandle font, bool redraw) {
  m_font = font;
  // Calls the replaced procedure directly: sending WM_SETFONT to the window would come back into
  // this method without end.
  DefaultProc(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? 1 : 0);
}

// --- frames ---

bool RouteMouseWheel(cWindow* frame, tagMSG* message) {
  // False leaves the message to the caller; true means that it has been delivered to a window
  // already.
  if (message == nullptr || message->message != WM_MOUSEWHEEL) return false;
  HWND start = frame ? frame->GetHandle() : nullptr;
  if (HWND focus = GetFocus()) {
    // The window with the focus decides where the search begins; the given frame serves only when
    // nothing in this thread has the focus.
    start = GetAncestor(focus, GA_ROOT);
    if (cWindow* focusObject = cWindow::FromHandle(focus)) {
      // Hooks are asked only when the focused window has an object. The first to send or to name a
      // starting window ends the round; another answer, or one without a window, passes on to the
      // next.
      for (WheelFocusHook hook : WheelHooks()) {
        HWND window = nullptr;
        const int answer = hook(focusObject, &window);
        if (answer == kWheelSendTo && window) {
          SendMessageW(window, WM_MOUSEWHEEL, message->wParam, message->lParam);
          return true;
        }
        if (answer == kWheelStartAt && window) {
          start = window;
          break;
        }
      }
    }
  }
  if (start == nullptr) return false;
  const POINT screen = PointOf(message->lParam);
  HWND current = start;
  // Goes down one level a turn, because ChildWindowFromPointEx looks at direct children only. A
  // pointer outside the starting window finds no child, and the wheel then goes to that window
  // itself.
  for (;;) {
    POINT client = screen;
    ScreenToClient(current, &client);
    HWND child = ChildWindowFromPointEx(current, client, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
    // The function answers the window itself when no child lies under the point; without this test
    // the loop would not end.
    if (child == nullptr || child == current) break;
    current = child;
  }
  SendMessageW(current, WM_MOUSEWHEEL, message->wParam, message->lParam);
  return true;
}

// --- drag records ---

cWindow* BeginMouseDrag(cDragRecord& record, cPoint point, std::int32_t mode) {
  record.active = 1;
  record.mode = mode;
  // Both points begin equal and moved at 0, so whatever remains from an earlier drag is gone.
  record.start = record.current = point;
  record.moved = 0;
  // The record is complete before the capture changes hands, as that can send a message to the
  // former holder. Its object is returned, or null when there was none or the record has no owner.
  return record.owner ? record.owner->SetCapture() : nullptr;
}

cWindow* BeginMouseDragWithValue(cDragRecord& record, cPoint point, std::int32_t value) {
  // BeginMouseDrag leaves value alone, so it can be set first; mode is always 0 for this kind of
  // drag.
  record.value = value;
  return BeginMouseDrag(record, point, 0);
}

void UpdateSizeChangedFlag(cSizeRecord& record, cPoint size) {
  // The bit is only ever set here: once a size differed it stays, even if the next call brings the
  // same size again, until another place clears it.
  if (!(record.size == size)) record.flags |= 1;
  record.size = size;
}

}  // namespace Window
