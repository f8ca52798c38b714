/*
 * Runs the picture viewer's window: it ties one view to the frame's own document, opens files into
 * it and steps through their folder. Commands go first to the frame's own cases, then to the zoom
 * range, the view and last the document; the control states are asked for along the same path, so
 * the two must stay in step. Activation lends the shared panels, navigator, tool and bars to this
 * frame, and deactivation gives them back. The view and document are linked in OnCreate and parted
 * in OnDestroy, before the object is deleted with its window.
 */
#include <windows.h>

#include <chrono>

#include "editor/view/view_frame.h"

#include "document/picture_object.h"
#include "editor/clipboard.h"
#include "editor/clipboard_blocks.h"
#include "editor/scene_frame_host.h"
#include "editor/view/scene_view.h"
#include "editor/view/scene_view_host.h"
#include "editor/view/status_dialog_win.h"
#include "editor/view/status_readout.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/window_toolkit_win.h"
#include "editor/background_render.h"

namespace {

HICON LoadViewIcon(int cx, int cy) {
  return HICON(LoadImageW(Window::GetToolkitInstance(), MAKEINTRESOURCEW(cViewFrame::kIcon), IMAGE_ICON, cx, cy,
                          LR_DEFAULTCOLOR));
}

constexpr std::uint8_t V = kAccelVirtKey, C = kAccelControl, S = kAccelShift, A = kAccelAlt;

// Windows matches the modifiers exactly, so Left alone steps back while Ctrl+Left rotates. The
// letters and digits are virtual keys, not characters, so the state of Caps Lock does not matter.
const cAccelEntry kViewKeys[] = {
    {V, VK_ESCAPE, ID_SLIDESHOW_EXIT},
    {V, VK_RETURN, ID_SLIDESHOW_EDIT},
    {V | C, 'Y', ID_EDIT_REDO},
    {V | A, VK_BACK, ID_EDIT_UNDO},
    {V | C, 'Z', ID_EDIT_UNDO},
    {V, VK_DELETE, ID_FILE_DELETE},
    {V, VK_RIGHT, ID_FILE_NEXT},
    {V, VK_NEXT, ID_FILE_NEXT},
    {V, VK_SPACE, ID_FILE_NEXT},
    {V, VK_LEFT, ID_FILE_PREV},
    {V, VK_PRIOR, ID_FILE_PREV},
    {V, VK_BACK, ID_FILE_PREV},
    {V, VK_HOME, ID_FILE_FIRST},
    {V, VK_END, ID_FILE_LAST},
    {V | C, 'P', ID_FILE_PRINT},
    {V | C, 'S', ID_SLIDESHOW_SAVE},
    {V, VK_F3, ID_VIEW_TOOL_ATTR},
    {V, VK_F5, ID_SLIDESHOW_PLAY},
    {V, 0xBF, ID_VIEW_ZOOM_FIT},
    {V | C | S, '0', ID_VIEW_ZOOM_FIT},
    {V, '0', ID_VIEW_ZOOM_100},
    {V | C, '0', ID_VIEW_ZOOM_100},
    {V | C, VK_ADD, ID_VIEW_ZOOM_IN},
    {V | C, 0xBB, ID_VIEW_ZOOM_IN},
    {V | C, 0xBD, ID_VIEW_ZOOM_OUT},
    {V | C, VK_SUBTRACT, ID_VIEW_ZOOM_OUT},
    {V, 'W', ID_VIEW_FIT_WIDTH},
    {V, 'H', ID_VIEW_FIT_HEIGHT},
    {V | C, VK_LEFT, ID_IMAGE_ROTATE_LEFT_90},
    {V | C, VK_RIGHT, ID_IMAGE_ROTATE_RIGHT_90},
};

// Depends on the numeric order of the ids: a new command numbered inside either range would be
// taken for a zoom command, both when it runs and when its state is asked for.
bool IsZoomCommand(std::uint32_t id) {
  return (id >= ID_VIEW_FIT_HEIGHT && id <= ID_VIEW_FIT_WIDTH) || (id >= ID_VIEW_ZOOM_100 && id <= ID_VIEW_ZOOM_OUT);
}

// Null while the hook is empty or there is no main window yet; each caller has to allow for that.
HWND MainWindowHandle() {
  const cViewFrameHooks& h = ViewFrameHooks();
  Window::cWindow* main = h.mainWindow ? h.mainWindow() : nullptr;
  return main ? main->GetHandle() : nullptr;
}

}  // namespace

cViewFrameHooks& ViewFrameHooks() {
  // Made at the first call, so the program can fill the hooks in place before any frame exists,
  // whatever the order of static initialisation.
  static cViewFrameHooks hooks;
  return hooks;
}

const cAccelEntry* ViewFrameAccelerators(std::size_t& count) {
  count = sizeof(kViewKeys) / sizeof(kViewKeys[0]);
  return kViewKeys;
}

// The object goes with its window, so a frame must be created with new and must not be deleted by
// its creator once the window exists.
cViewFrame::cViewFrame() { SetAutoDelete(true); }

cViewFrame::~cViewFrame() {
  // The table outlives the window's last messages this way. It is null when OnCreate did not get
  // as far as making it.
  if (m_accelerators) DestroyAcceleratorTable(HACCEL(m_accelerators));
}

std::uint32_t cViewFrame::RegisterClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = reinterpret_cast<WNDPROC>(&Window::cMDIChildFrame::ChildWindowProc);
  windowClass.hInstance = Window::GetToolkitInstance();
  windowClass.hIcon = LoadViewIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  windowClass.hIconSm = LoadViewIcon(16, 16);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // The panel covers the whole client area, so erasing a background under it would only flicker.
  windowClass.hbrBackground = HBRUSH(GetStockObject(NULL_BRUSH));
  windowClass.lpszClassName = L"MvViewFrame";
  if (const ATOM atom = RegisterClassExW(&windowClass)) return atom;
  // A second registration is no failure: the class is looked up instead and the non-zero result
  // stands for success. The lookup overwrites windowClass, which is not needed any more.
  if (GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;
  return GetClassInfoExW(windowClass.hInstance, windowClass.lpszClassName, &windowClass);
}

const Painter::cPicture* cViewFrame::GetSmallIcon() {
  return GetSceneFrameHost().GetCommandSmallIcon(ID_WINDOW_VIEW);
}

Window::LResult cViewFrame::OnCreate(tagCREATESTRUCTW* create) {
  if (cMDIChildFrame::OnCreate(create) == -1) return -1;
  // The view is a part of m_panel, so this pointer stays valid as long as the frame does and is
  // never freed; its window can be gone earlier, which is why other methods test GetHandle.
  m_view = &m_panel.GetView();
  // Style bit 0: the view translates the main frame's short extra key table.
  if (!m_panel.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | 1, cRect(0, 0, 10, 10), m_handle, 0, nullptr))
    return -1;
  m_view->SetTakeFromSettings(false);
  // The link goes both ways: the document must know the view to notify it, and the view must know
  // what to draw. OnDestroy undoes both.
  m_document->AddView(m_view);
  m_view->SetDocument(m_document);
  std::size_t count = 0;
  const cAccelEntry* keys = ViewFrameAccelerators(count);
  std::vector<ACCEL> table(count);
  // The flags are passed on unchanged, so the kAccel constants must have the bit values of
  // Windows' own accelerator flags.
  for (std::size_t i = 0; i < count; ++i) table[i] = {BYTE(keys[i].flags), keys[i].key, keys[i].command};
  m_accelerators = CreateAcceleratorTableW(table.data(), int(count));
  SetAccelerators(HACCEL(m_accelerators));
  return 0;
}

void cViewFrame::OnDestroy() {
  // The window can go before OnCreate has set the view. The view lets go of the document first, so
  // it holds none once it is off the document's list.
  if (m_view) {
    m_view->SetDocument(nullptr);
    m_document->RemoveView(m_view);
  }
  cMDIChildFrame::OnDestroy();
}

void cViewFrame::OnNcDestroy() {
  cMvSceneFrameHost& host = GetSceneFrameHost();
  // The document is a member and dies with the frame, so panels that still show it must drop it
  // before the base call; after that call no member may be touched.
  if (host.GetPanelDocument() == m_document) host.UpdatePanelsForDocument(nullptr);
  host.UpdateCommandStates();
  // The main frame forgets its pointer as the window goes; the base deletes this object.
  cMDIChildFrame::OnNcDestroy();
}

void cViewFrame::OnSize(std::uint32_t type, int width, int height) {
  cMDIChildFrame::OnSize(type, width, height);
  // Sizes can arrive before OnCreate has made the panel. Its 10 x 10 start size is only a
  // placeholder that this replaces.
  if (m_panel.GetHandle()) MoveWindow(m_panel.GetHandle(), 0, 0, width, height, TRUE);
}

void cViewFrame::OnSetFocus(cWindow*) {
  // The frame itself has nothing to type into; the focus belongs to the view.
  if (m_view && m_view->GetHandle()) m_view->SetFocus();
}

bool cViewFrame::PreTranslateMessage(tagMSG* message) {
  // The frame's keys win: the view gets only the messages the base class has left.
  if (cMDIChildFrame::PreTranslateMessage(message)) return true;
  return m_view && m_view->GetHandle() && m_view->PreTranslateMessage(message);
}

bool cViewFrame::OpenFile(const Container::cWideString& path) {
  // An empty path is never opened and lists no folder, but the status and buttons are still
  // refreshed and the answer is false.
  const bool opened = !path.IsEmpty() && m_document->Open(path.c_str());
  // The folder is listed also when the file could not be read, with that file as the
  // current entry: Next and Previous then step on from it instead of finding no list.
  if (!path.IsEmpty()) {
    // The folder part: before the last "\" or "/", at most 260 units.
    const std::u16string whole(path.c_str());
    const std::size_t slash = whole.find_last_of(u"\\/");
    // For D:\Pics\a.png the last separator is at 7 and the folder is D:\Pics. A bare file name
    // gives an empty folder.
    std::u16string folder = slash == std::u16string::npos ? std::u16string() : whole.substr(0, slash);
    if (folder.size() > 260) folder.resize(260);
    ListFolderPictures(m_document->GetFolderFiles(), folder.c_str(), path.c_str());
  }
  if (opened) {
    // The document object is the same as before with a new file in it, so the view is handed it
    // again and every view is notified with all hint bits set.
    if (m_view) m_view->SetDocument(m_document);
    m_document->UpdateAllViews(nullptr, 0xFFFFFFFFu, nullptr);
  }
  UpdateStatusFields();
  // The buttons follow the new place in the folder in every case: a failed open tells
  // no view, and a new frame took its states while its list was still empty.
  GetSceneFrameHost().UpdateCommandStates();
  return opened;
}

void cViewFrame::UpdateStatusFields() {
  cStatusDialog* status = GetStatusDialog();
  if (!status) return;
  // The named text cell shows the file name only while the status text is empty, so an old message
  // must be cleared here.
  status->SetStatusText(u"");
  const std::u16string path(m_document->GetPath().c_str());
  const std::size_t slash = path.find_last_of(u"\\/");
  // The name starts after the last separator; without one the whole path is the name.
  status->SetFileName(slash == std::u16string::npos ? path.c_str() : path.c_str() + slash + 1);
  const Morlaven::cMvScene& scene = m_document->GetScene();
  status->SetPictureSize({scene.composite.width, scene.composite.height});
  const cFolderFileList& list = m_document->GetFolderFiles();
  // The position counts from 0 and the cell adds one: position 4 in a list of 12 reads 5/12.
  status->SetIndex(std::int32_t(list.position));
  status->SetCount(std::int32_t(list.paths.size()));
  // The setters come first and one repaint follows, which redraws the cells whose text has
  // changed.
  status->Repaint();
}

// Windows sends this to the frame that loses the activation and to the one that gains it, so a
// switch between two children runs one branch in each.
void cViewFrame::OnMDIActivate(cWindow* deactivated, cWindow* activated) {
  cMvSceneFrameHost& host = GetSceneFrameHost();
  cMvSceneViewHost& views = GetSceneViewHost();
  const cViewFrameHooks& h = ViewFrameHooks();
  if (activated == this) {
    host.UpdatePanelsForDocument(m_document);
    if (h.selectTool) h.selectTool(m_toolId);
    host.SetNavigatorView(m_view);
    views.SetActiveSceneView(m_view);
    if (m_view) {
      // The whole canvas is marked as changed in both the document and the view, so a return to
      // this frame draws all of it and not just the parts marked earlier.
      const cRect canvas(0, 0, m_document->GetScene().width, m_document->GetScene().height);
      m_document->AddDirtyRect(canvas);
      m_view->InvalidateRect(canvas);
      if (m_view->GetZoomState().mode == SceneZoomMode::Factor) views.ShowZoom(m_view->GetZoom());
    }
    m_document->UpdateAllViews(nullptr, 0x087C, nullptr);
    if (h.barsForViewFrame) h.barsForViewFrame(true);
    host.SwitchWorkspace(4);
    UpdateStatusFields();
    // Layout 2 has the named text, the index and the size, which are the values just stored.
    if (h.statusMode) h.statusMode(2);
  } else if (deactivated == this) {
    // Read while the tool is still this frame's own; the branch above selects it again at the next
    // activation.
    if (h.currentToolId) m_toolId = h.currentToolId();
    host.UpdatePanelsForDocument(nullptr);
    views.SetActiveSceneView(nullptr);
    host.SetNavigatorView(nullptr);
    if (h.barsForViewFrame) h.barsForViewFrame(false);
  }
  host.UpdateCommandStates();
  cMDIChildFrame::OnMDIActivate(deactivated, activated);
}

bool cViewFrame::AsksBeforeClosing() {
  // The question is due only for a modified document in its last view, and not a second time once
  // it has been answered.
  return !CloseAnswered() && m_document && m_document->GetViewCount() <= 1 && m_document->IsModified();
}

bool cViewFrame::ConfirmClosing() { return !m_document || m_document->ConfirmClose(); }

void cViewFrame::OnClose() {
  if (AsksBeforeClosing()) {
    // The picture asked about is shown first; a maximised frame already shows it, and
    // restoring it would restore every other tab too, also when the user cancels.
    Window::cMDIFrameWnd* frame = GetMDIFrame();
    const HWND client = frame ? frame->GetClient().GetHandle() : nullptr;
    // Noted before the activation and restore below, as a cancelled close has to put a minimised
    // frame back.
    const bool minimised = IsIconic(m_handle) != FALSE;
    if (client) {
      SendMessageW(client, WM_MDIACTIVATE, WPARAM(m_handle), 0);
      if (minimised) SendMessageW(client, WM_MDIRESTORE, WPARAM(m_handle), 0);
    }
    if (!m_document->ConfirmClose()) {
      if (client && minimised) ShowWindow(m_handle, SW_MINIMIZE);
      return;
    }
  }
  // The base close can delete this object, so only the host, which is no part of the frame, is
  // used after it.
  cMvSceneFrameHost& host = GetSceneFrameHost();
  cMDIChildFrame::OnClose();
  host.RefreshToolAttributeBar(false);
}

void cViewFrame::OnContextMenu(cWindow*, tagPOINT* point) {
  HWND owner = MainWindowHandle();
  if (!owner) return;
  POINT at = point ? *point : POINT{-1, -1};
  // A menu opened from the keyboard comes with -1,-1 and no real place, so it opens at the mouse
  // pointer, as it does without a point.
  if (at.x == -1 && at.y == -1) GetCursorPos(&at);
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  // The 0 stands for the separator before the slide show.
  for (std::int32_t id : {ID_FILE_OPEN_TO_EDIT, ID_FILE_OPEN_LOCATION, ID_SETWALLPAPER, 0, ID_VIEW_SLIDE_SHOW}) {
    if (id == 0) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    Container::cWideString text(GetUIText(id));
    const std::u16string whole(text.c_str());
    // Only the part before the first bar is the menu's label: "Open|Opens a file" gives "Open".
    // Without a bar, find answers npos and the whole text is taken.
    const std::u16string first = whole.substr(0, whole.find(u'|'));
    AppendMenuW(menu, MF_STRING, UINT_PTR(id), reinterpret_cast<const wchar_t*>(first.c_str()));
  }
  // The main window is asked for the item states because it also receives the chosen command.
  if (Window::cWindow* target = Window::cWindow::FromHandle(owner)) Window::cMenu(menu).UpdateCommandUI(target);
  // TPM_RETURNCMD makes the call answer with the chosen id, or 0 when the menu is dismissed. The
  // command is posted, so it runs after the menu has been destroyed and this handler has returned.
  const UINT chosen = UINT(Window::TrackMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, at.x, at.y, owner));
  DestroyMenu(menu);
  if (chosen) PostMessageW(owner, WM_COMMAND, WPARAM(chosen), 0);
}

bool cViewFrame::OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) {
  const cViewFrameHooks& h = ViewFrameHooks();
  switch (id) {
    case ID_EDIT_COPY:
      CopyViewToClipboard();
      return true;
    case ID_EDIT_PASTE:
      PasteAsPicture();
      return true;
    case ID_SLIDESHOW_EXIT:
      // Posted, not closed directly: closing deletes this object, which must not happen inside its
      // own command handler. The close is queued ahead of the switch to the browser.
      PostMessageW(m_handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      if (HWND main = MainWindowHandle()) PostMessageW(main, WM_COMMAND, ID_WINDOW_BROWSE, 0);
      return true;
    case ID_SLIDESHOW_PLAY:
    case ID_VIEW_SLIDE_SHOW:
      if (h.runSlideShow && !m_document->GetPath().IsEmpty()) {
        // The viewer goes on from the file the show ended with; an empty answer leaves the present
        // picture.
        const Container::cWideString last = h.runSlideShow(m_document->GetPath());
        if (!last.IsEmpty()) OpenFile(last);
      }
      return true;
    case ID_FILE_OPEN_TO_EDIT:
      if (h.openForEditing && !m_document->GetPath().IsEmpty()) h.openForEditing(m_document->GetPath());
      return true;
    case ID_ACT_BROWSE:
      if (h.toggleToolAttributeBar) h.toggleToolAttributeBar();
      return true;
    default:
      break;
  }
  if (IsZoomCommand(id)) {
    if (m_view) m_view->ZoomCommand(std::int32_t(id), false);
    return true;
  }
  if (m_view && m_view->OnCommand(id, code, sender)) return true;
  // Deleting counts as a step, so the status and the picture are brought up to date after it as
  // well.
  const bool step =
      id == ID_FILE_NEXT || id == ID_FILE_PREV || id == ID_FILE_FIRST || id == ID_FILE_LAST || id == ID_FILE_DELETE;
  const auto start = std::chrono::steady_clock::now();
  if (m_document->OnCommand(std::int32_t(id))) {
    if (step) {
      // The status names the new file, and the new picture shows at once.
      UpdateStatusFields();
      if (m_view && m_view->GetHandle()) UpdateWindow(m_view->GetHandle());
      // UpdateWindow paints before it returns, so the time covers the document's work, the status
      // and the painting.
      m_lastStepMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    return true;
  }
  return false;
}

bool cViewFrame::OnUpdateControl(Window::cControlModifier* modifier) {
  if (!modifier) return false;
  const cViewFrameHooks& h = ViewFrameHooks();
  const bool hasPath = !m_document->GetPath().IsEmpty();
  switch (modifier->id) {
    case kStatusIndexCell:
      // Handed over counting from 0, as in UpdateStatusFields.
      modifier->SetValue(std::int32_t(m_document->GetFolderFiles().position));
      return true;
    case kStatusCountCell:
      modifier->SetValue(std::int32_t(m_document->GetFolderFiles().paths.size()));
      return true;
    case ID_EDIT_COPY:
      modifier->Enable(!m_document->GetScene().composite.IsEmpty());
      return true;
    case ID_EDIT_PASTE: {
      cPoint size;
      // Only the picture's presence matters here; the size is a by-product, and the pixels are not
      // fetched until the paste.
      modifier->Enable(GetClipboardPictureInfo(size));
      return true;
    }
    case ID_SLIDESHOW_EXIT:
      modifier->Enable(true);
      return true;
    case ID_SLIDESHOW_PLAY:
    case ID_VIEW_SLIDE_SHOW:
      // Grey until the slide show is part of the program.
      modifier->Enable(hasPath && bool(h.runSlideShow));
      return true;
    case ID_FILE_OPEN_TO_EDIT:
      modifier->Enable(hasPath && bool(h.openForEditing));
      return true;
    case ID_FILE_OPEN_TO_VIEW:
      modifier->Enable(hasPath);
      return true;
    case ID_ACT_BROWSE:
      modifier->Enable(bool(h.toggleToolAttributeBar));
      // Without the visibility hook the item is shown unchecked.
      modifier->Check(h.toolAttributeBarVisible && h.toolAttributeBarVisible());
      return true;
    default:
      break;
  }
  if (IsZoomCommand(modifier->id)) {
    // The zoom commands are grey while there is no picture to zoom.
    modifier->Enable(m_view && !m_document->GetScene().composite.IsEmpty());
    return true;
  }
  if (m_view && m_view->OnUpdateControl(modifier)) return true;
  return m_document->OnUpdateCommandUI(*modifier);
}

void cViewFrame::CopyViewToClipboard() {
  // The composite can lag behind the latest edits while a render is pending, so that is finished
  // before the pixels are read.
  SettlePendingRender(*m_document);
  const Painter::cPicture& canvas = m_document->GetScene().composite;
  if (canvas.IsEmpty()) return;
  cMvCopyPicture copy;
  // Copied before the clipboard is opened, so running out of memory leaves its old contents alone
  // and other programs are not kept waiting.
  if (!copy.picture.CreateCopy(canvas)) return;
  copy.placement = {0, 0, canvas.width, canvas.height};
  if (ViewFrameHooks().clearCopiedObjects) ViewFrameHooks().clearCopiedObjects();
  HWND owner = MainWindowHandle();
  // EmptyClipboard makes the window given here the clipboard's owner. The main window is preferred
  // because it outlives this frame.
  if (!OpenClipboard(owner ? owner : m_handle)) return;
  EmptyClipboard();
  PutPictureOnClipboard(copy, false, 0xFFFFFFFFu);
  CloseClipboard();
}

void cViewFrame::PasteAsPicture() {
  cPoint size;
  if (!GetClipboardPictureInfo(size)) return;
  cMvCopyPicture copy;
  if (!GetClipboardPicture(copy) || copy.picture.IsEmpty()) return;
  m_document->BackupScene(GetUIText(ID_EDIT_PASTE), std::make_unique<Morlaven::cMvScene>());
  // Fetched only after BackupScene has been handed the new empty scene; a reference taken earlier
  // could mean the former one.
  Morlaven::cMvScene& scene = m_document->GetScene();
  if (!scene.SetSize({copy.picture.width, copy.picture.height})) return;
  auto image = std::make_unique<Morlaven::cMvImage>();
  image->CreatePicture({copy.picture.width, copy.picture.height}, GetUIText(IDS_CLIPBOARD));
  image->picture.CreateCopy(copy.picture);
  // Taken before the move, which hands the image to the scene and leaves the unique_ptr null.
  Morlaven::cMvImage* added = image.get();
  scene.root.AddChild(std::move(image));
  // Rendered before the views are notified, so that they find the pasted picture in the composite.
  scene.Render();
  m_document->AddToSelection(added);
  m_document->UpdateAllViews(nullptr, 0x434, nullptr);
}
