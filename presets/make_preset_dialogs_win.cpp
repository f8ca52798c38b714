// The make-clip, make-brush and make-frame dialogs.
#include "presets/make_preset_dialogs_win.h"

#include "dialogs/rename_confirm_dialog.h"
#include "foundation/application.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "presets/library.h"
#include "presets/make_preset.h"
#include "resources/resource_ids.h"

namespace {

// The buffer has one unit more than the text for the terminator GetWindowTextW writes, and the
// resize cuts it off again: "Leaf" needs five units and ends as four. A null window or an empty
// box gives an empty string.
std::u16string WindowText(HWND window) {
  const int length = window ? GetWindowTextLengthW(window) : 0;
  std::u16string text(std::size_t(std::max(length, 0)) + 1, u'\0');
  if (length > 0) GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(std::size_t(std::max(length, 0)));
  return text;
}

// The text of the id, or the text made from it when one is given.
std::int32_t ShowMessage(Window::cWindow* owner, std::int32_t textId, const char16_t* text = nullptr) {
  // A handler set through MakePresetMessages replaces the message box. It receives the text id
  // only, not a text made from it.
  if (MakePresetMessages()) return MakePresetMessages()(owner, textId);
  const char16_t* caption = Application::g_app ? Application::g_app->GetProductKeyName().c_str() : u"";
  return MessageBoxW(owner ? owner->GetHandle() : nullptr, AsWchar(text ? text : GetUIText(textId)),
                     AsWchar(caption), MB_OK | MB_ICONWARNING);
}

// The titles of the files (not folders) of the pattern, in the order of the search.
std::vector<Container::cWideString> FileTitles(const Container::cWideString& pattern) {
  std::vector<Container::cWideString> titles;
  WIN32_FIND_DATAW data = {};
  HANDLE find = FindFirstFileW(AsWchar(pattern.c_str()), &data);
  // A pattern that matches nothing, or a folder that does not exist, gives an empty list.
  if (find == INVALID_HANDLE_VALUE) return titles;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::u16string name(AsChar16(data.cFileName));
    // Only the last extension is cut: "Oak.v2.mvb" gives the title "Oak.v2".
    const std::size_t dot = name.find_last_of(u'.');
    if (dot != std::u16string::npos) name.resize(dot);
    titles.emplace_back(name.c_str());
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return titles;
}

}  // namespace

// Returns a reference so that a caller can install a handler. The function starts empty, and while
// it is empty ShowMessage shows a real message box.
std::function<std::int32_t(Window::cWindow* owner, std::int32_t textId)>& MakePresetMessages() {
  static std::function<std::int32_t(Window::cWindow*, std::int32_t)> messages;
  return messages;
}

// --- the make-clip dialog ---

cClipMakeDialog::cClipMakeDialog() = default;
cClipMakeDialog::~cClipMakeDialog() = default;

bool cClipMakeDialog::Run(Window::cWindow* owner) { return DoModal(IDD_CLIP_MAKE, owner) == IDOK; }

// Puts the folder tree where the template has its place holder, proposes a name and opens the
// first folder level. The tree must exist before the root is expanded and a folder is selected.
bool cClipMakeDialog::OnInitDialog() {
  // The place holder gives the tree its place and id.
  if (HWND holder = GetDlgItem(m_handle, IDC_CLIP_FOLDER_TREE)) {
    RECT r{};
    GetWindowRect(holder, &r);
    // GetWindowRect gives screen coordinates; the rectangle is mapped as two points into the
    // dialog's client area, where the child window is created.
    MapWindowPoints(nullptr, m_handle, reinterpret_cast<POINT*>(&r), 2);
    // The holder goes before the tree is created, so that two children never share the id.
    DestroyWindow(holder);
    Window::cTreeWindow::RegisterClass();
    m_tree.Create(WS_EX_STATICEDGE, u"",
                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | Window::kTreeExpandButtons,
                  cRect(r.left, r.top, r.right, r.bottom), m_handle, IDC_CLIP_FOLDER_TREE, nullptr);
    // The order of the siblings is the tab order of a dialog, so the tree is put right behind its
    // label instead of where creation left it.
    SetWindowPos(m_tree.GetHandle(), GetDlgItem(m_handle, IDS_CLIP_PATH_), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  Window::cDialog::OnInitDialog();
  // This draws a number from the process-wide counter, so a cancelled dialog still moves the next
  // proposal on by one.
  const Container::cWideString name = NextClipName();
  HWND box = GetDlgItem(m_handle, IDC_CLIP_NAME);
  if (box) SetWindowTextW(box, AsWchar(name.c_str()));
  m_name.assign(name.c_str(), name.GetLength());
  if (!m_tree.GetRoot()->children.empty()) {
    Window::cTreeWindow::cItem* root = m_tree.GetRoot()->children.front().get();
    m_tree.ExpandItem(root, true);
    // The sub-folders must be inserted before root->children is read below, or the root itself
    // would be chosen.
    m_tree.InsertChildFolders(root);
    // The first sub-folder, or the clip folder itself, is where the clip goes unless
    // the user picks another.
    m_tree.SetSelectedItem(root->children.empty() ? root : root->children.front().get());
    m_tree.OnFolderClicked();
    if (m_tree.GetHandle()) InvalidateRect(m_tree.GetHandle(), nullptr, FALSE);
  }
  if (box) ::SetFocus(box);
  // False, as for WM_INITDIALOG, keeps the system from moving the focus away from the name box.
  return false;
}

bool cClipMakeDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (id == IDC_CLIP_NAME && code == EN_CHANGE) {
    m_name = WindowText(GetDlgItem(m_handle, IDC_CLIP_NAME));
    return true;
  }
  // Code 0 is BN_CLICKED, the notification of a pressed button.
  if (id == IDC_NEW_FOLDER && code == 0) {
    OnNewFolder();
    return true;
  }
  return Window::cDialog::OnCommand(id, code, sender);
}

// Reads the box once more, so the name tested is the one on screen. A refused name, such as "a:b",
// returns before the base OnOK and so keeps the dialog open.
void cClipMakeDialog::OnOK() {
  m_name = WindowText(GetDlgItem(m_handle, IDC_CLIP_NAME));
  if (!IsValidClipName(m_name)) {
    ShowMessage(this, IDS_CLIP_NAME_INVALID);
    if (HWND box = GetDlgItem(m_handle, IDC_CLIP_NAME)) ::SetFocus(box);
    return;
  }
  Window::cDialog::OnOK();
}

void cClipMakeDialog::OnNewFolder() {
  cRenameConfirmDialog dialog(IDS_NEW_FOLDER, IDS_NAME_, u"New Folder");
  if (!dialog.Run(this)) return;
  const Container::cWideString parent = GetSelectedFolder();
  if (parent.IsEmpty()) return;
  const Container::cWideString folder = JoinPath(parent, Container::cWideString(dialog.GetName().c_str()));
  // When the folder already exists nothing is created, and the steps below simply select the
  // existing one.
  CreateDirectoryW(AsWchar(folder.c_str()), nullptr);
  // The tree is read again first, so that SelectPath can find the new folder.
  m_tree.Refresh();
  if (m_tree.SelectPath(folder.c_str(), false)) m_tree.OnFolderClicked();
  if (m_tree.GetHandle()) InvalidateRect(m_tree.GetHandle(), nullptr, FALSE);
}

// The tree's current folder wins; the path of the selected item is the fallback.
// AskClipFolderAndName calls this after Run has returned, so it has to work from what the tree
// remembers, not from its window.
Container::cWideString cClipMakeDialog::GetSelectedFolder() {
  if (!m_tree.GetCurrentFolder().IsEmpty()) return m_tree.GetCurrentFolder();
  return m_tree.GetSelectedItemPath();
}

// --- the brush and frame dialogs' base ---

cPresetMakeDialog::cPresetMakeDialog(cPresetSetLink& link, const char16_t* kindFolder, const char16_t* extension)
    : m_link(link), m_kindFolder(kindFolder), m_extension(extension) {}

cPresetMakeDialog::~cPresetMakeDialog() = default;

// Shared start of both dialogs. The controls are subclassed first because FillCategories and the
// preview work through the wrappers. A null or empty picture leaves the preview as it is; a null
// name makes FillCategories select the first row.
bool cPresetMakeDialog::InitControls(const Painter::cPicture* picture, const Container::cWideString* name) {
  if (HWND preview = GetDlgItem(m_handle, IDC_BRUSH_MAKE_PREVIEW)) m_preview.Subclass(preview, 0);
  if (HWND combo = GetDlgItem(m_handle, IDC_CATEGORY)) m_combo.Subclass(combo, 0);
  Window::cDialog::OnInitDialog();
  FillCategories(name);
  if (picture && !picture->IsEmpty()) m_preview.GetCanvas().CreateCopy(*picture);
  if (m_preview.GetHandle()) InvalidateRect(m_preview.GetHandle(), nullptr, FALSE);
  FocusName();
  return false;
}

void cPresetMakeDialog::FocusName() {
  if (HWND box = GetDlgItem(m_handle, IDC_IMAGE_NAME)) {
    ::SetFocus(box);
    // Selects the whole text, so that typing replaces it.
    SendMessageW(box, EM_SETSEL, 0, -1);
  }
}

// Returns every row of the combo, the closing "add new" row included; m_values has one value for
// each row and so gives the count.
std::vector<Container::cWideString> cPresetMakeDialog::GetEntries() {
  std::vector<Container::cWideString> entries;
  for (std::size_t i = 0; i < m_values.size(); ++i) {
    Container::cWideString text;
    m_combo.GetItemText(std::int64_t(i), text);
    entries.push_back(text);
  }
  return entries;
}

// Rebuilds the combo from the category files on disk. m_values runs parallel to the rows: files
// Grass and Oak give the values 0, 0, kCreateEntry, and the "add new" row always comes last, which
// OnCategoryChanged and ReadyForOK count on. While m_filling is set, OnCategoryChanged ignores
// selection notices caused by the filling itself.
void cPresetMakeDialog::FillCategories(const Container::cWideString* name) {
  m_filling = true;
  if (m_combo.GetHandle()) m_combo.GetList().RemoveAllItems();
  m_values.clear();
  Container::cWideString folder = JoinPath(m_link.GetDocumentsRoot(), u"Library\\User");
  folder = JoinPath(folder, Container::cWideString(m_kindFolder));
  // For the brush dialog the pattern ends in "Library\User\Brushes\*.mvb".
  Container::cWideString pattern = JoinPath(folder, u"*.");
  pattern += m_extension;
  std::vector<Container::cWideString> titles = FileTitles(pattern);
  // A category the set dialog just made may have no file yet; it is offered all the same.
  if (m_created && name && !name->IsEmpty() && !IsNameTaken(titles, *name)) titles.push_back(*name);
  // The mark holds for one filling only; later ones list what is on disk.
  m_created = false;
  for (const Container::cWideString& title : titles) {
    m_combo.AddItem(title.c_str());
    m_values.push_back(0);
  }
  m_combo.AddItem(GetUIText(IDS_ADD_NEW_CATEGORY));
  m_values.push_back(kCreateEntry);
  // A name that matches no title leaves nothing selected and m_category empty.
  std::int64_t selected = -1;
  if (name) {
    for (std::size_t i = 0; i < titles.size(); ++i)
      if (titles[i].CompareNoCase(*name) == 0) {
        selected = std::int64_t(i);
        break;
      }
  } else {
    selected = 0;
  }
  m_combo.SetCurSel(selected);
  m_category = u"";
  if (selected >= 0) m_combo.GetItemText(selected, m_category);
  m_filling = false;
}

// Handles a choice by the user. A category row is remembered in m_category and passed to the link;
// the "add new" row asks the link for a category and, when one is made, refills the combo with it
// selected.
void cPresetMakeDialog::OnCategoryChanged() {
  if (m_filling) return;
  const std::int64_t index = m_combo.GetCurSel();
  if (index < 0 || std::size_t(index) >= m_values.size()) return;
  if (m_values[std::size_t(index)] == kCreateEntry) {
    Container::cWideString created;
    if (m_link.NewCategory(created)) {
      m_created = true;
      FillCategories(&created);
      return;
    }
    // Cancelled: the combo shows what it showed.
    std::int64_t previous = -1;
    // The bound leaves out the last row, "add new", so that a cancelled creation never selects it
    // again. Without a remembered category the selection is cleared with -1.
    for (std::size_t i = 0; i + 1 < m_values.size(); ++i) {
      Container::cWideString text;
      m_combo.GetItemText(std::int64_t(i), text);
      if (!m_category.IsEmpty() && text.CompareNoCase(m_category) == 0) previous = std::int64_t(i);
    }
    // Guarded, so that putting the old selection back does not count as a new choice.
    m_filling = true;
    m_combo.SetCurSel(previous);
    m_filling = false;
    return;
  }
  m_combo.GetItemText(index, m_category);
  m_link.SelectCategoryByName(m_category);
}

bool cPresetMakeDialog::OnCommand(std::uint32_t id, std::uint32_t code, Window::cWindow* sender) {
  if (id == IDC_CATEGORY && (code == 0 || code == CBN_SELCHANGE)) {
    OnCategoryChanged();
    return true;
  }
  if (id == IDC_IMAGE_NAME && code == EN_CHANGE) {
    m_name = WindowText(GetDlgItem(m_handle, IDC_IMAGE_NAME));
    return true;
  }
  return Window::cDialog::OnCommand(id, code, sender);
}

// The checks both dialogs make before they add anything. A category made here stays even when the
// name is then refused, and the next OK finds it in the list.
bool cPresetMakeDialog::ReadyForOK() {
  m_name = WindowText(GetDlgItem(m_handle, IDC_IMAGE_NAME));
  // One row means that only "add new" is there. The preset needs a category to go into, so
  // cancelling its creation cancels the OK.
  if (m_values.size() <= 1) {
    Container::cWideString created;
    if (!m_link.NewCategory(created)) return false;
    // Set before the refill, so that the new category is listed even when it has no file yet.
    m_created = true;
    FillCategories(&created);
  }
  if (!IsValidPresetName(m_name)) {
    ShowMessage(this, IDS_PRESET_NAME_EMPTY);
    FocusName();
    return false;
  }
  return true;
}

// --- the make-brush dialog ---

cBrushMakeDialog::cBrushMakeDialog(cBrushSetLink& link)
    : cPresetMakeDialog(link, u"Brushes", u"mvb"), m_brushes(link) {}

bool cBrushMakeDialog::Run(Window::cWindow* owner) { return DoModal(IDD_TOOL_BRUSH_MAKE, owner) == IDOK; }

bool cBrushMakeDialog::OnInitDialog() {
  // The set's current category is preselected, so the brush goes where the user was working.
  const Container::cWideString current = m_link.GetCurrentCategoryName();
  return InitControls(&picture, &current);
}

void cBrushMakeDialog::OnOK() {
  if (!ReadyForOK()) return;
  // The brush is handed over to the set before the list is rebuilt, so that the rebuilt list can
  // show it.
  m_brushes.AppendBrush(MakePictureBrush(picture, Container::cWideString(m_name.c_str())));
  m_brushes.RebuildList();
  Window::cDialog::OnOK();
}

// --- the make-frame dialog ---

cFrameMakeDialog::cFrameMakeDialog(cFrameSetLink& link, const Style::cStyle::cFrame* item)
    : cPresetMakeDialog(link, u"Frames", u"mvsf"), m_frames(link), m_item(item) {}

bool cFrameMakeDialog::Run(Window::cWindow* owner) { return DoModal(IDD_TOOL_FRAME_MAKE, owner) == IDOK; }

// Without an item there is no picture to preview. The null name selects the first row.
bool cFrameMakeDialog::OnInitDialog() { return InitControls(m_item ? &m_item->source : nullptr, nullptr); }

void cFrameMakeDialog::OnOK() {
  if (!ReadyForOK()) return;
  const Container::cWideString name(m_name.c_str());
  // Tested after ReadyForOK, which may have changed the category. Frame names must be unique with
  // case ignored, unlike brush names, which are not compared.
  if (IsNameTaken(m_frames.GetItemNames(), name)) {
    ShowMessage(this, IDS_LIBRARY_NAME_DUPLICATED_MESSAGE);
    FocusName();
    return;
  }
  auto frame = std::make_unique<Style::cStyle::cFrame>();
  if (m_item) frame->Assign(*m_item);
  // Set after Assign, so that the typed name replaces whatever name the copy brought along.
  frame->name = name;
  m_frames.AppendFrame(std::move(frame));
  m_frames.RebuildList();
  Window::cDialog::OnOK();
}

// One set of links for the whole process, made on the first call and shared by reference.
cPresetSetLinks& PresetSetLinks() {
  static cPresetSetLinks links;
  return links;
}

bool WriteClipReportingFailure(Window::cWindow* owner, const char16_t* path,
                               const std::vector<Morlaven::cMvObject*>& objects) {
  const ClipResult result = MakeClip(path, objects);
  // An empty result returns false without a message; only a failed canvas or a failed write is
  // reported.
  if (result == ClipResult::kWriteFailed || result == ClipResult::kNoCanvas) {
    Container::cWideString text;
    text.Format(GetUIText(IDS_CLIP_NOT_SAVED), path ? path : u"");
    ShowMessage(owner, IDS_CLIP_NOT_SAVED, text.c_str());
  }
  return result == ClipResult::kWritten;
}

// On cancel both strings keep their old values. After OK they are filled even when the folder is
// empty and the result false, so callers must go by the result. The name has already passed
// IsValidClipName in OnOK.
bool AskClipFolderAndName(Window::cWindow* owner, std::u16string& folder, std::u16string& name) {
  cClipMakeDialog dialog;
  if (!dialog.Run(owner)) return false;
  const Container::cWideString chosen = dialog.GetSelectedFolder();
  folder.assign(chosen.c_str(), chosen.GetLength());
  name = dialog.GetName();
  // Without a clip folder there is nowhere to write.
  return !folder.empty();
}
