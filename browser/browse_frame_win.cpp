/*
 * Builds the browse window's controls, lays them out and joins the list to the docked folder tree.
 * OnCreate registers the list and the frame with that tree, and OnDestroy has to take both out
 * again, because the tree holds plain pointers to them. A typed path goes through GoToTypedPath to
 * the tree, and a folder selected there comes back through OnFolderSelected to the path box;
 * without a tree the list is driven directly. Commands are offered to the list first, then to the
 * bars, then to the base class. Hooks are tested before they are called, so the frame also runs
 * where some are not set.
 */
#include <windows.h>
#include <windowsx.h>

#include "browser/browse_frame.h"

#include <cstdlib>

#include "browser/browser_hooks.h"
#include "browser/file_browse_panels.h"
#include "editor/doc.h"
#include "foundation/application.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "toolkit/core/icon_set.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/ui_text.h"

namespace {

// The cast holds on Windows because wchar_t and char16_t are both 16-bit UTF-16 units there.
const wchar_t* W(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

// Follows the skin's font: a FontHeight of 16 gives 24. Without a skin, or with a font height of
// zero, it is 20.
std::int32_t ControlHeight() {
  const Skin::cSkin* skin = Skin::GetCurrentSkin();
  return skin && skin->FontHeight > 0 ? skin->FontHeight + 8 : 20;
}

HICON LoadFrameIcon(int size) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(141), IMAGE_ICON, size, size, 0));
}

}  // namespace

cBrowseFrame::cBrowseFrame() { SetAutoDelete(true); }

cBrowseFrame::~cBrowseFrame() = default;

// Returns zero only on failure. A class that is registered already counts as success, so a
// repeated call does no harm.
std::uint32_t cBrowseFrame::RegisterClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = reinterpret_cast<WNDPROC>(&Window::cMDIChildFrame::ChildWindowProc);
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadFrameIcon(GetSystemMetrics(SM_CXICON));
  windowClass.hIconSm = LoadFrameIcon(GetSystemMetrics(SM_CXSMICON));
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // No background brush, to match OnEraseBackground, which paints nothing.
  windowClass.hbrBackground = HBRUSH(GetStockObject(NULL_BRUSH));
  windowClass.lpszClassName = W(kClassName);
  if (const ATOM atom = RegisterClassExW(&windowClass)) return atom;
  if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
  return GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &windowClass);
}

Window::LResult cBrowseFrame::OnCreate(tagCREATESTRUCTW* create) {
  if (Window::cMDIChildFrame::OnCreate(create) == -1) return -1;
  // Set before Create, so that it holds from the list's first message on.
  m_list.frameHandlesActivation = true;
  m_list.Create(0, u"", 0x50010488, cRect(0, 0, 200, 200), m_handle, cBrowseListView::kListId, nullptr);
  m_pathBox = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 200,
                              ControlHeight(), m_handle, reinterpret_cast<HMENU>(INT_PTR(kPathBoxId)),
                              GetModuleHandleW(nullptr), nullptr);
  if (Skin::cSkin* skin = Skin::GetCurrentSkin())
    if (m_pathBox) SendMessageW(m_pathBox, WM_SETFONT, WPARAM(skin->GetFont(Skin::FontNormal)), TRUE);
  // The link is made in both directions, and the frame listens as well so that the path box can
  // follow. The tree belongs to the panel, so it must still be alive when OnDestroy undoes this.
  if (cFileBrowsePanel* panel = GetDockedBrowsePanel()) {
    m_tree = &panel->GetTree();
    m_tree->listViews.push_back(&m_list);
    m_list.attachedTrees.push_back(m_tree);
    if (std::find(m_tree->listeners.begin(), m_tree->listeners.end(), this) == m_tree->listeners.end())
      m_tree->listeners.push_back(this);
  }
  Window::cWindow* main = Application::g_app ? Application::g_app->GetMainWindow() : nullptr;
  Window::cIconInfoSet* icons = BrowserHooks().icons ? BrowserHooks().icons() : nullptr;
  const Window::cToolWindow::cButtonSet* none = nullptr;
  if (m_tools.Create(this, u"", 0x50000224, none, nullptr, main ? main : this)) {
    if (icons) m_tools.Buttons().iconSet = icons;
    for (std::int32_t command : {ID_BROWSE_UP, ID_BROWSE_NEW_FOLDER, ID_BROWSE_REFRESH}) m_tools.AddButton(command, command);
    m_tools.UpdateToolTips();
  }
  // The favourite commands end the first row, right of the path box.
  if (m_favorites.Create(this, u"", 0x50000224, none, nullptr, main ? main : this)) {
    if (icons) m_favorites.Buttons().iconSet = icons;
    for (std::int32_t command : {ID_ADD_TO_FAVORITES, ID_DELETE_FAVORITE}) m_favorites.AddButton(command, command);
    m_favorites.UpdateToolTips();
  }
  // The tree may have had a selection before the frame began to listen, and no call comes for that
  // one, so the folder is fetched here. With no tree or no selection the list and the box start
  // without a folder.
  Container::cWideString folder;
  if (m_tree && m_tree->GetSelectedPath(folder) && !folder.IsEmpty()) {
    m_list.BrowsePath(folder.c_str(), true);
    SetPathText(folder.c_str());
  }
  // The controls were created with provisional sizes; this puts them in place.
  RecalcLayout();
  return 0;
}

// The tree's pointers to the list and to this frame go first, while both still exist. Otherwise
// the next folder change would reach a destroyed window. The base class comes last.
void cBrowseFrame::OnDestroy() {
  if (m_tree) {
    auto& lists = m_tree->listViews;
    if (auto it = std::find(lists.begin(), lists.end(), &m_list); it != lists.end()) lists.erase(it);
    auto& listeners = m_tree->listeners;
    if (auto it = std::find(listeners.begin(), listeners.end(), this); it != listeners.end()) listeners.erase(it);
    m_tree = nullptr;
  }
  if (m_list.GetHandle()) DestroyWindow(m_list.GetHandle());
  // The docked list comes back when the frame goes.
  if (cFileBrowsePanel* panel = GetDockedBrowsePanel()) panel->ShowListPanel(true);
  Window::cMDIChildFrame::OnDestroy();
}

// Gives the tool bar its size first, since its width sets the path box's left edge and its height
// sets the row. The favourites bar is measured next, so the box can take the width between the
// two, and the list gets what is left below.
void cBrowseFrame::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  const std::int32_t h = ControlHeight();
  // Stands in for the bar's size when the tool bar could not be created, so the list still starts
  // below a row for the path box.
  cPoint tools{0, h + 4};
  if (m_tools.GetHandle()) {
    tools = m_tools.CalcLayoutSize(cPoint{client.right, client.bottom}, false, false, false);
    MoveWindow(m_tools.GetHandle(), 0, 0, tools.x, tools.y, TRUE);
  }
  cPoint favorites{0, 0};
  if (m_favorites.GetHandle()) {
    favorites = m_favorites.CalcLayoutSize(cPoint{client.right, client.bottom}, false, false, false);
    MoveWindow(m_favorites.GetHandle(), client.right - favorites.x, 0, favorites.x, tools.y, TRUE);
  }
  const std::int32_t th = tools.y;
  // Half the box's height, for centring it on the row. With h = 24 this is 18, so in a row 40 high
  // the box starts at 2 and is 36 high.
  const std::int32_t half = 3 * h / 4;
  if (m_pathBox) {
    const std::int32_t left = tools.x;
    // For a client width of 800, bars 90 and 60 wide leave 800 - 90 - 2 - 60 = 648. In a very
    // narrow window the width stops at 10 and does not go negative.
    MoveWindow(m_pathBox, left, th / 2 - half, std::max<std::int32_t>(client.right - left - 2 - favorites.x, 10),
               2 * half, TRUE);
  }
  if (m_list.GetHandle()) MoveWindow(m_list.GetHandle(), 0, th, client.right, std::max<LONG>(client.bottom - th, 0), TRUE);
}

void cBrowseFrame::OnSize(std::uint32_t type, int width, int height) {
  Window::cMDIChildFrame::OnSize(type, width, height);
  // A minimized window has no useful client area, so the old layout is kept until it is restored.
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

bool cBrowseFrame::PreTranslateMessage(tagMSG* message) {
  // Enter is taken before it is dispatched, as a single-line edit would not act on it by itself.
  if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN && message->hwnd == m_pathBox) {
    GoToTypedPath();
    return true;
  }
  // A third click soon after a double click, where that was, takes the whole path: the
  // edit control itself knows only words.
  if (message->hwnd == m_pathBox && m_pathBox) {
    const POINT at{GET_X_LPARAM(message->lParam), GET_Y_LPARAM(message->lParam)};
    if (message->message == WM_LBUTTONDBLCLK) {
      m_doubleClickTime = message->time;
      m_doubleClickAt = at;
      m_doubleClicked = true;
    } else if (message->message == WM_LBUTTONDOWN) {
      // The unsigned subtraction stays right when the tick count wraps: a double click at
      // 0xFFFFFFF0 and a press at 0x10 are 32 ms apart. The distance limits are the system's own
      // for double clicks.
      const bool third = m_doubleClicked && message->time - m_doubleClickTime <= GetDoubleClickTime() &&
                         std::abs(at.x - m_doubleClickAt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                         std::abs(at.y - m_doubleClickAt.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
      // Cleared on each press, in time or not, so a fourth click is an ordinary one again.
      m_doubleClicked = false;
      if (third) {
        ::SetFocus(m_pathBox);
        SendMessageW(m_pathBox, EM_SETSEL, 0, -1);
        // The edit control must not see this press, or it would set the caret and drop the
        // selection just made.
        return true;
      }
    }
  }
  if (m_list.GetHandle() && m_list.PreTranslateMessage(message)) return true;
  return Window::cMDIChildFrame::PreTranslateMessage(message);
}

bool cBrowseFrame::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (id == IDOK && sender && sender->GetHandle() == m_pathBox) {
    GoToTypedPath();
    return true;
  }
  // Notifications from the path box end here: the text change counts as handled, the others do
  // not, and none reaches the list or the bars.
  if (id == kPathBoxId) return code == EN_CHANGE;
  if (id == IDC_SPLIT && code == 0) return true;
  if (m_list.GetHandle() && m_list.OnCommand(id, code, sender)) return true;
  if (RouteCommandToBars(id, code, sender)) return true;
  return Window::cMDIChildFrame::OnCommand(id, code, sender);
}

bool cBrowseFrame::OnUpdateControl(Window::cControlModifier* modifier) {
  if (m_list.GetHandle() && m_list.OnUpdateControl(modifier)) return true;
  if (OfferUpdateToBars(modifier)) return true;
  return UpdateBarToggle(modifier);
}

bool cBrowseFrame::OnNotify(tagNMHDR* header, Window::LResult* result) {
  // Answers only the frame's own list; both the id and the window have to match.
  if (!header || header->idFrom != UINT_PTR(cBrowseListView::kListId) || header->hwndFrom != m_list.GetHandle())
    return false;
  auto* record = reinterpret_cast<Window::cListBox::cNotify*>(header);
  switch (header->code) {
    case Window::cListBox::kNotifyActivate:
      OnFileActivated(record->index, record->value);
      if (result) *result = 0;
      return true;
    case Window::cListBox::kNotifySelection:
      // Command states depend on the selection, so they are refreshed with it.
      RefreshMainCommandStates();
      m_list.ShowPreview(false);
      if (result) *result = 0;
      return true;
    default: return false;
  }
}

void cBrowseFrame::OnFileActivated(std::int64_t index, std::int32_t value) {
  cShellListView::cShellItem* item = m_list.GetShellItem(index);
  if (!item) return;
  // A shell folder that is a plain file on disk, such as a zip, is not entered here but goes on as
  // a file. One whose attributes cannot be read, such as a virtual folder, still counts as a
  // folder.
  if (item->IsFolder() && !(GetFileAttributesW(W(item->GetCachedPath().c_str())) != INVALID_FILE_ATTRIBUTES &&
                            !(GetFileAttributesW(W(item->GetCachedPath().c_str())) & FILE_ATTRIBUTE_DIRECTORY))) {
    m_list.InvokeDefaultVerb();
    RefreshMainCommandStates();
    Container::cWideString folder;
    // The list has moved without the tree, so the box is set from the list's own folder.
    if (m_list.GetFolderPath(folder)) SetPathText(folder.c_str());
    return;
  }
  // Tested after the folder case, so on a folder this value does not start the show.
  if (value == 32) {
    m_list.ShowSlideShow();
    return;
  }
  const Container::cWideString& path = item->GetCachedPath();
  // The viewer gets only a file that exists, has a supported extension and finds the hook set.
  // Anything else falls through to the shell's default verb.
  if (!path.IsEmpty() && GetFileAttributesW(W(path.c_str())) != INVALID_FILE_ATTRIBUTES &&
      IsSupportedFileExtension(path.c_str()) && BrowserHooks().showInViewFrame) {
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
    BrowserHooks().showInViewFrame(path);
    SetCursor(previous);
    return;
  }
  if (m_list.InvokeDefaultVerb()) RefreshMainCommandStates();
}

void cBrowseFrame::SetPathText(const char16_t* text) {
  if (!m_pathBox) return;
  m_settingPath = true;
  // A single-line edit reports this as EN_CHANGE, which OnCommand takes without further action.
  SetWindowTextW(m_pathBox, W(text));
  m_settingPath = false;
}

// Only the box is set here; the list was registered with the tree separately.
void cBrowseFrame::OnFolderSelected(const Container::cWideString& path) { SetPathText(path.c_str()); }

void cBrowseFrame::GoToTypedPath() {
  if (!m_pathBox) return;
  wchar_t buffer[MAX_PATH + 1] = {};
  const int length = GetWindowTextW(m_pathBox, buffer, MAX_PATH + 1);
  if (length <= 0 || length > MAX_PATH) return;
  std::u16string path(reinterpret_cast<const char16_t*>(buffer), std::size_t(length));
  // "C:\Pics\" becomes "C:\Pics", while "C:\" keeps its backslash, because without it the path
  // would mean the drive's current folder.
  if (!path.empty() && path.back() == u'\\' && path.size() > 3) path.pop_back();
  WIN32_FIND_DATAW data;
  // The wildcard goes into a copy, so that path stays as typed for the tree, the list and the
  // message. Both "C:" and "C:\" are looked up as "C:\*".
  std::u16string probe = path;
  // A drive root ("C:\") is found through its contents.
  if (probe.size() <= 3) probe += probe.back() == u'\\' ? u"*" : u"\\*";
  HANDLE find = FindFirstFileW(W(probe.c_str()), &data);
  if (find == INVALID_HANDLE_VALUE) {
    ReportMissingPath(path);
    return;
  }
  FindClose(find);
  // The list also goes there itself when the tree exists but does not select the path.
  if (m_tree && m_tree->SelectPath(path.c_str(), true)) return;
  // Without the docked tree the list goes there itself.
  m_list.BrowsePath(path.c_str(), true);
}

void cBrowseFrame::ReportMissingPath(const std::u16string& path) {
  // Nothing moves; the user is told, and the typed text stays selected to be mended.
  Container::cWideString text;
  text.Format(GetUITextOrEmpty(IDS_BROWSE_PATH_NOT_FOUND), path.c_str());
  // If the message text is missing, the path alone is shown.
  if (text.IsEmpty()) text = path.c_str();
  // A set hook replaces the message box, so nothing waits for a click.
  if (BrowserHooks().reportMissingPath) {
    BrowserHooks().reportMissingPath(text);
  } else {
    Window::cWindow* main = Application::g_app ? Application::g_app->GetMainWindow() : nullptr;
    const char16_t* caption = Application::g_app ? Application::g_app->GetProductKeyName().c_str() : u"";
    MessageBoxW(main && main->GetHandle() ? main->GetHandle() : m_handle, W(text.c_str()), W(caption),
                MB_OK | MB_ICONWARNING);
  }
  // The message box runs its own message loop, in which the frame may have been closed, so the box
  // is checked again.
  if (m_pathBox && IsWindow(m_pathBox)) {
    ::SetFocus(m_pathBox);
    SendMessageW(m_pathBox, EM_SETSEL, 0, -1);
  }
}

// Claims the background is erased, which keeps Windows from clearing it before the child windows
// draw.
bool cBrowseFrame::OnEraseBackground(GDI::cDC*) { return true; }

// The frame has no use for the keyboard itself, so focus goes on to the list.
void cBrowseFrame::OnSetFocus(Window::cWindow*) {
  if (m_list.GetHandle()) ::SetFocus(m_list.GetHandle());
}

// Null when the hook, the icon set or the icon is missing.
const Painter::cPicture* cBrowseFrame::GetTabIcon() {
  Window::cIconInfoSet* icons = BrowserHooks().icons ? BrowserHooks().icons() : nullptr;
  Window::cIconInfo* info = icons ? icons->Find(ID_WINDOW_BROWSE) : nullptr;
  return info ? info->FindNearestSize(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)) : nullptr;
}

// Runs both when the frame gains and when it loses activation, so one call shows or hides the
// docked list as the opposite of this frame's state.
void cBrowseFrame::OnMDIActivate(Window::cWindow* deactivated, Window::cWindow* activated) {
  Window::cMDIChildFrame::OnMDIActivate(deactivated, activated);
  const bool active = activated == this;
  if (cFileBrowsePanel* panel = GetDockedBrowsePanel()) panel->ShowListPanel(!active);
  if (BrowserHooks().browseFrameActivated) BrowserHooks().browseFrameActivated(active);
  RecalcLayout();
  if (m_handle) InvalidateRect(m_handle, nullptr, TRUE);
}
