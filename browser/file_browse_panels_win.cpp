/*
 * Builds the browse panel from a folder tree panel and a list panel joined by a splitter, and
 * routes layout, commands, key messages and folder changes between them. OnInitDialog creates both
 * halves and links tree and list to each other before the splitter takes them; OnDestroy saves the
 * view mode and cuts the tree's links again. BrowseToFolder drives the tree, and the list follows
 * it through that link. A variant of the list panel hands a chosen picture to a callback instead
 * of opening it. Settings, icons and layout come through BrowserHooks, whose entries may be unset
 * and are tested before use.
 */
#include <windows.h>
#include <shellapi.h>

#include "browser/file_browse_panels.h"

#include "browser/browser_hooks.h"
#include "editor/doc.h"
#include "foundation/application.h"
#include "foundation/path.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/skin/skin.h"

namespace {

// Not owned. The panel's OnDestroy resets it, so the pointer does not outlast the panel's window.
cFileBrowsePanel* g_docked = nullptr;

// wchar_t is a 16-bit unit on Windows, so the text is viewed through another type and not copied;
// the result is valid only as long as the string behind it.
const wchar_t* W(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

// Null both when the hook is unset and when it returns null, so callers test one pointer for
// either case.
cProgramSettings* Settings() { return BrowserHooks().settings ? BrowserHooks().settings() : nullptr; }

Window::cIconInfoSet* Icons() { return BrowserHooks().icons ? BrowserHooks().icons() : nullptr; }

Window::cWindow* MainWindow() { return Application::g_app ? Application::g_app->GetMainWindow() : nullptr; }

void FocusMainWindow() {
  if (Window::cWindow* main = MainWindow()) SetFocus(main->GetHandle());
}

bool HasFocusIn(Window::cWindow& window) {
  HWND focus = GetFocus();
  // IsChild covers descendants at every depth but not the window itself, hence the separate
  // comparison.
  return window.GetHandle() && focus && (focus == window.GetHandle() || IsChild(window.GetHandle(), focus));
}

}  // namespace

bool IsEnterInside(const Window::cWindow& panel, const tagMSG* message) {
  return message && message->message == WM_KEYDOWN && message->wParam == VK_RETURN && panel.GetHandle() &&
         message->hwnd && IsChild(panel.GetHandle(), message->hwnd);
}

cFileBrowsePanel* GetDockedBrowsePanel() { return g_docked; }
void SetDockedBrowsePanel(cFileBrowsePanel* panel) { g_docked = panel; }

// ---------------------------------------------------------------- tree

bool cBrowseTreeView::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // The command counts as handled even when no folder is selected or the item yields no file
  // system path; it then does nothing rather than going on to the base class.
  if (id == ID_BROWSE_SHOW_IN_EXPLORER) {
    Container::cWideString path;
    if (GetFocusItem() && GetItemFileSystemPath(path) && !path.IsEmpty())
      ShellExecuteW(m_handle, L"open", W(path.c_str()), nullptr, nullptr, SW_SHOWNORMAL);
    return true;
  }
  return cShellTreeView::OnCommand(id, code, sender);
}

bool cBrowseTreeView::OnUpdateControl(Window::cControlModifier* modifier) {
  if (!modifier || modifier->id != ID_BROWSE_SHOW_IN_EXPLORER) return false;
  // Only the presence of an item is tested here; whether it has a path is found out when the
  // command runs.
  modifier->Enable(GetFocusItem() != nullptr);
  return true;
}

// ---------------------------------------------------------------- list panel

bool cFileBrowseListPanel::Create(Window::cWindow* parent) {
  return CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | DS_CONTROL,
                            cRect(0, 0, 100, 100), parent, kTemplateId);
}

bool cFileBrowseListPanel::OnInitDialog() {
  list.Create(0, u"", 0x50010488, cRect(0, 0, 100, 100), m_handle, cBrowseListView::kListId, nullptr);
  const Window::cToolWindow::cButtonSet* none = nullptr;
  Window::cWindow* target = MainWindow();
  // Button commands are aimed at the main window, and at this panel only when there is no main
  // window yet.
  if (tools.Create(this, u"", 0x50000204, none, nullptr, target ? target : this)) {
    if (Window::cIconInfoSet* icons = Icons()) tools.Buttons().iconSet = icons;
    for (std::int32_t command : {ID_BROWSE_UP, ID_BROWSE_REFRESH, 0, ID_BROWSE_NEW_FOLDER, ID_BROWSE_DELETE, 0,
                                 ID_BROWSE_VIEW_THUMBNAIL, ID_BROWSE_VIEW_LIST})
      tools.AddButton(command, command);
    tools.UpdateToolTips();
  }
  const bool result = Window::cDialog::OnInitDialog();
  if (Skin::cSkin* skin = Skin::GetCurrentSkin())
    if (list.GetHandle()) SendMessageW(list.GetHandle(), WM_SETFONT, WPARAM(skin->GetFont(Skin::FontNormal)), TRUE);
  RecalcLayout();
  return result;
}

// The tool bar is measured for the full client width and takes the height it asks for; the list
// gets what is left below.
void cFileBrowseListPanel::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  std::int32_t top = 0;
  if (tools.GetHandle()) {
    const cPoint size = tools.CalcLayoutSize(cPoint{client.right, 0}, false, true, false);
    top = size.y;
    MoveWindow(tools.GetHandle(), 0, 0, client.right, size.y, TRUE);
  }
  // The height is held at 0 or more: in a client area 20 high under a tool bar 26 high, the list
  // gets 0 instead of -6.
  if (list.GetHandle()) MoveWindow(list.GetHandle(), 0, top, client.right, std::max<LONG>(client.bottom - top, 0), TRUE);
}

// The list is asked first for commands as well as for their states, so a button is enabled by the
// same object that carries out its command.
bool cFileBrowseListPanel::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (list.GetHandle() && list.OnCommand(id, code, sender)) return true;
  return Window::cDialog::OnCommand(id, code, sender);
}

bool cFileBrowseListPanel::OnUpdateControl(Window::cControlModifier* modifier) {
  if (list.GetHandle() && list.OnUpdateControl(modifier)) return true;
  return Window::cDialog::OnUpdateControl(modifier);
}

void cFileBrowseListPanel::UpdateControlStates(Window::cWindow* target) {
  // The tool bar asks the list, which knows the selection.
  if (tools.GetHandle()) tools.UpdateCommandUI(this);
}

void cFileBrowseListPanel::OnOK() {
  // With no current item the index is negative and nothing is activated, but the focus still
  // moves.
  if (list.GetCurrentIndex() >= 0) list.ActivateItem(list.GetCurrentIndex());
  FocusMainWindow();
}

// A supported picture file goes to the callback; folders, other files and items without a usable
// path get the list's default verb.
void cCustomBrowseListPanel::OnItemChosen(std::int64_t index) {
  cShellListView::cShellItem* item = list.GetShellItem(index);
  if (!item) return;
  const Container::cWideString& path = item->GetCachedPath();
  // An empty path is turned into the failure value without asking the file system, so one test
  // below covers both cases.
  const DWORD attributes = path.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(W(path.c_str()));
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      IsSupportedFileExtension(path.c_str())) {
    // The wait cursor stands while the callback runs, and the earlier one is put back after it
    // returns.
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
    if (passPickedFile) passPickedFile(path.c_str());
    SetCursor(previous);
    return;
  }
  if (list.InvokeDefaultVerb()) RefreshMainCommandStates();
}

// Unlike the base panel's Enter, this one leaves the focus where it is.
void cCustomBrowseListPanel::OnOK() {
  if (list.GetCurrentIndex() >= 0) OnItemChosen(list.GetCurrentIndex());
}

bool cCustomBrowseListPanel::OnNotify(tagNMHDR* header, Window::LResult* result) {
  // The picker's activation picks the item instead of opening it.
  if (header && header->hwndFrom == list.GetHandle() && header->code == Window::cListBox::kNotifyActivate) {
    // The header may be read as the larger list box structure only because sender and code have
    // both been matched above.
    OnItemChosen(reinterpret_cast<Window::cListBox::cNotify*>(header)->index);
    if (result) *result = 0;
    return true;
  }
  return Window::cDialog::OnNotify(header, result);
}

// ---------------------------------------------------------------- browse panel

bool cFileBrowsePanel::Create(Window::cWindow* parent, std::int32_t id) {
  RECT r{};
  if (parent && parent->GetHandle()) GetClientRect(parent->GetHandle(), &r);
  return CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | DS_CONTROL,
                            cRect(0, 0, r.right, r.bottom), parent, id);
}

bool cFileBrowsePanel::OnInitDialog() {
  const bool result = Window::cDialog::OnInitDialog();
  // The browse tree must replace the panel's default tree before the panel's window is made,
  // because that panel creates the window of whichever tree it holds at the time. The panel owns
  // the tree; m_tree is a bare pointer to it.
  auto tree = std::make_unique<cBrowseTreeView>();
  m_tree = tree.get();
  treePanel.folderTree = std::move(tree);
  treePanel.CreateFromTemplate(WS_EX_CONTROLPARENT, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | DS_CONTROL,
                               cRect(0, 0, 100, 100), this, IDD_BROWSE_FILE);
  listPanel.Create(this);
  cBrowseListView& list = listPanel.list;
  // The link runs both ways: the tree knows the lists that follow it, and the list knows its tree.
  m_tree->listViews.push_back(&list);
  list.attachedTrees.push_back(m_tree);
  cPoint splitPoint{0, 300};
  if (BrowserHooks().layoutBlock)
    if (cLayoutSettings* layout = BrowserHooks().layoutBlock()) splitPoint = layout->browseSplitPoint;
  split.Create(this, 0, &treePanel, &listPanel, splitPoint);
  // The mask keeps a stored value within 0 to 7; a stored 9, for example, becomes 1.
  if (cProgramSettings* s = Settings()) list.SetViewMode(std::uint32_t(s->browser.viewMode) & 7);
  RecalcLayout();
  return result;
}

void cFileBrowsePanel::OnDestroy() {
  // The view mode is read only while the list still has its window.
  if (cProgramSettings* s = Settings())
    if (listPanel.list.GetHandle()) s->browser.viewMode = std::int32_t(listPanel.list.GetViewMode());
  // The list panel is declared after the tree panel and so is destroyed before it. Clearing the
  // tree's lists here keeps it from reaching a list that is gone.
  if (m_tree) {
    m_tree->listViews.clear();
    m_tree->listeners.clear();
  }
  // Another panel may be the docked one, so only the registered panel clears the pointer.
  if (g_docked == this) g_docked = nullptr;
  Window::cDialog::OnDestroy();
}

void cFileBrowsePanel::RecalcLayout() {
  if (!m_handle) return;
  RECT client{};
  GetClientRect(m_handle, &client);
  // The list's own visible bit: laid out while its page is hidden, the panel must still
  // split, since showing the page at the same size lays nothing out again.
  const bool listShown =
      listPanel.GetHandle() && (GetWindowLongW(listPanel.GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
  if (listShown && split.GetHandle()) {
    split.area = cRect(0, 0, client.right, client.bottom);
    split.RecalcLayout();
  } else if (treePanel.GetHandle()) {
    // With the list hidden, the tree panel takes the whole client area.
    MoveWindow(treePanel.GetHandle(), 0, 0, client.right, client.bottom, TRUE);
  }
}

void cFileBrowsePanel::ShowListPanel(bool show) {
  if (listPanel.GetHandle()) ShowWindow(listPanel.GetHandle(), show ? SW_SHOWNA : SW_HIDE);
  if (split.GetHandle()) ShowWindow(split.GetHandle(), show ? SW_SHOWNA : SW_HIDE);
  // Must follow the ShowWindow calls, since the layout is chosen by the list panel's visible bit.
  RecalcLayout();
}

bool cFileBrowsePanel::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  // The return value says whether the command was forwarded, and handled carries the answer to
  // pass on.
  if (bool handled; ForwardPanelCommand(id, code, handled)) return handled;
  // The splitter's report: its new position goes into the layout settings, from which OnInitDialog
  // takes it the next time.
  if (id == kSplitId && code == 0) {
    if (BrowserHooks().layoutBlock)
      if (cLayoutSettings* layout = BrowserHooks().layoutBlock()) layout->browseSplitPoint = split.split;
    return true;
  }
  // The tree panel gets a command only while the focus is inside it, which settles commands both
  // halves could take. The list panel needs no focus, only to be visible along with its parents.
  if (treePanel.GetHandle() && HasFocusIn(treePanel) && treePanel.OnCommand(id, code, sender)) return true;
  if (listPanel.GetHandle() && IsWindowVisible(listPanel.GetHandle()) && listPanel.OnCommand(id, code, sender))
    return true;
  return Window::cDialog::OnCommand(id, code, sender);
}

bool cFileBrowsePanel::OnUpdateControl(Window::cControlModifier* modifier) {
  if (treePanel.GetHandle() && IsWindowVisible(treePanel.GetHandle()) && treePanel.OnUpdateControl(modifier)) return true;
  return Window::cDialog::OnUpdateControl(modifier);
}

// The tree has no tool bar here, so only the list panel has buttons to refresh.
void cFileBrowsePanel::UpdateControlStates(Window::cWindow* target) { listPanel.UpdateControlStates(target); }

void EnterInBrowsePanel(cFileBrowseListPanel& listPanel) {
  // The handles must be equal, so a child window of the list counts as elsewhere. OnOK is virtual:
  // a derived list panel's own Enter runs.
  if (listPanel.list.GetHandle() && GetFocus() == listPanel.list.GetHandle())
    listPanel.OnOK();
  else
    FocusMainWindow();
}

void cFileBrowsePanel::OnOK() { EnterInBrowsePanel(listPanel); }

bool cFileBrowsePanel::PreTranslateMessage(tagMSG* message) {
  // Tested before the two panels see the message, so neither can take Enter first.
  if (IsEnterInside(*this, message)) {
    OnOK();
    return true;
  }
  if (treePanel.GetHandle() && IsWindowVisible(treePanel.GetHandle()) && treePanel.PreTranslateMessage(message))
    return true;
  if (listPanel.GetHandle() && IsWindowVisible(listPanel.GetHandle()) && listPanel.PreTranslateMessage(message))
    return true;
  return false;
}

bool cFileBrowsePanel::BrowseToFolder(const Container::cWideString& path) {
  const Container::cWideString folder = PathGetDirectory(path.c_str());
  // With C:\Pics current, c:\pics\a.jpg gives the folder c:\pics, which matches, and the call
  // succeeds without touching tree or loader.
  if (!m_currentFolder.IsEmpty() && folder.CompareNoCase(m_currentFolder) == 0) return true;
  cBrowseListView& list = listPanel.list;
  // Emptied, not stopped: its workers start again with the next folder's requests.
  list.GetLoader().Clear();
  if (!m_tree || folder.IsEmpty()) return false;
  // Kept only once the tree stands on it: a walk the shell cut short is tried again by
  // the next call for the folder.
  if (!m_tree->SelectPath(folder.c_str(), true)) return false;
  m_currentFolder = folder;
  return true;
}

void cFileBrowsePanel::RemoveFileItem(const Container::cWideString& path) {
  cBrowseListView& list = listPanel.list;
  for (std::int64_t i = 0; i < list.GetItemCount(); ++i) {
    cShellListView::cShellItem* item = list.GetShellItem(i);
    if (!item || item->GetCachedPath().CompareNoCase(path) != 0) continue;
    // The request is withdrawn while the item still exists, because the item's own path names it.
    // The return after the removal also avoids walking on with shifted indexes.
    list.GetLoader().RemoveRequest(item->GetCachedPath().c_str());
    list.RemoveItem(i);
    return;
  }
}
