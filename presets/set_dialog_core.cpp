/*
 * Runs one kind of preset set: the list of category files, the presets loaded from the chosen one,
 * and the commands on both. RefillCategories builds the list from disk, and OnCategoryChanged
 * compares the chosen index m_current with the loaded index m_loaded. When they differ, Reload
 * saves the presets in memory, clears them and has LoadCategoryItems read the new file. The preset
 * list's current item and selection live in the view when there is one, otherwise in the m_list
 * fields. Prompts and status texts go through shared hooks that may be unset, so their callers
 * test them first.
 */
#include "presets/set_dialog_core.h"

#include <algorithm>
#include <string>

#include "foundation/atomic_file.h"
#include "foundation/file.h"
#include "foundation/parallel.h"
#include "foundation/path.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

using Container::cWideString;

namespace {

cWideString W(const std::u16string& s) { return cWideString(s.c_str()); }
std::u16string U(const cWideString& s) { return std::u16string(s.View()); }

// Folds only A to Z. Other letters pass unchanged, so names that differ in the case of an accented
// letter count as different.
char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

// An empty path, a path that cannot be queried and a plain file all answer false, so callers need
// no separate existence test.
bool IsFolder(const cWideString& path) {
  FileInfo info;
  return !path.IsEmpty() && GetFileInfo(path.c_str(), info) && (info.attributes & kFileAttributeDirectory) != 0;
}

// Reads at most 2 GiB (1 << 31 bytes), since the whole file is held in memory. An empty file is a
// success with empty bytes and no read call; on a false return the contents of bytes mean nothing.
bool ReadWholeFile(const cWideString& path, std::string& bytes) {
  Storage::cFile file;
  if (!file.Open(path.c_str(), u"rb")) return false;
  const std::int64_t size = file.GetSize();
  if (size < 0 || size > (std::int64_t(1) << 31)) return false;
  bytes.resize(std::size_t(size));
  return size == 0 || file.ReadBytes(bytes.data(), bytes.size());
}

// Copies over an existing target; the target is replaced whole or left as it was.
bool CopyReplacing(const cWideString& from, const cWideString& to) {
  // The source is read completely before the target is touched, so a source that cannot be read
  // leaves the target alone.
  std::string bytes;
  if (!ReadWholeFile(from, bytes)) return false;
  return Storage::WriteFileAtomic(to.c_str(), bytes.data(), bytes.size());
}

cWideString Text(std::int32_t id) { return cWideString(GetUIText(id)); }

}  // namespace

// ---- seams

cPresetHost& PresetHost() {
  static cPresetHost host;
  return host;
}

cPresetTransfers& PresetTransfers() {
  static cPresetTransfers transfers;
  return transfers;
}

// ---- helpers

bool IsValidCategoryName(const cWideString& name) {
  // Stays false for an empty name and for one made only of spaces; either would give a file with
  // no visible title.
  bool any = false;
  for (char16_t c : name.View()) {
    if (c < 0x20 || c == 0x7F) return false;
    if (std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) return false;
    if (c != u' ') any = true;
  }
  if (!any) return false;
  // The name has at least one character here, because the test above refused the empty one, so
  // back() has something to read. "Set 1" passes and "Set 1." does not.
  return name.View().back() != u'.';
}

// Comparing the lengths first is valid because folding maps each character to exactly one. It also
// keeps y[i] in range.
bool SameTextNoCase(const cWideString& a, const cWideString& b) {
  const auto x = a.View(), y = b.View();
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (FoldAscii(x[i]) != FoldAscii(y[i])) return false;
  return true;
}

// Picks the preset to make current after a deletion, with count taken after it. Deleting 1 and 3
// out of five leaves three, and min(3, 2) gives 2, the new last one. Deleting 1 out of five gives
// 1, the preset that moved up into the gap. An emptied list gives 0.
std::int64_t CurrentAfterDelete(std::int64_t highestDeleted, std::int64_t count) {
  if (count <= 0) return 0;
  return std::min(highestDeleted, count - 1);
}

// Writes a 12-byte header: the four magic bytes, the version with its low byte first, then four
// zero bytes. Version 258 (0x102) is stored as 02 01 00 00, whatever the byte order of the
// machine.
bool WriteEmptySetFile(const cWideString& path, const char magic[4], std::uint32_t version) {
  unsigned char bytes[12];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(magic[i]);
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<unsigned char>(version >> (8 * i));
  for (int i = 0; i < 4; ++i) bytes[8 + i] = 0;
  return Storage::WriteFileAtomic(path.c_str(), bytes, sizeof bytes);
}

// ---- core

cPresetSetCore::cPresetSetCore() = default;
cPresetSetCore::~cPresetSetCore() = default;

void cPresetSetCore::RebuildList() {
  const std::int64_t n = ItemCount();
  const cPoint size = PreviewSize();
  m_previews.clear();
  // An empty preview size means no pictures at all. One cell that cannot be created also ends the
  // loop and drops those already made, so m_previews holds either one cell for each preset or
  // nothing.
  bool cells = size.x > 0 && size.y > 0;
  for (std::int64_t i = 0; i < n && cells; ++i) {
    auto cell = std::make_unique<Painter::cPicture>();
    cells = cell->Create32(size.x, size.y);
    if (cells) cell->Fill(0);
    m_previews.push_back(std::move(cell));
  }
  if (!cells) {
    // No cell picture: the list goes without previews.
    m_previews.clear();
  } else {
    // BeginPreviews and EndPreviews bracket the drawing on the calling thread, in both the
    // parallel and the plain case, and also when there are no presets to draw.
    BeginPreviews();
    if (ParallelPreviews()) {
      Parallel::cLoopOptions options;
      options.threads = previewThreads;
      // DrawPreview may run on several threads at once here. Each call gets its own cell and
      // m_previews is not resized meanwhile, so a kind that answers true to ParallelPreviews must
      // share nothing else that it writes.
      Parallel::For(0, n, [&](std::int64_t i) { DrawPreview(i, *m_previews[std::size_t(i)]); }, options);
    } else {
      for (std::int64_t i = 0; i < n; ++i) DrawPreview(i, *m_previews[std::size_t(i)]);
    }
    EndPreviews();
  }
  ShowItems();
}

void cPresetSetCore::ShowItems() {
  // Read before the refill, which may lose the current item or change the count that ListCurrent
  // checks against.
  const std::int64_t remembered = ListCurrent();
  const std::int64_t n = ItemCount();
  std::vector<cWideString> texts;
  for (std::int64_t i = 0; i < n; ++i) texts.push_back(ItemName(i));
  if (view) {
    view->ListRefilled(texts);
  } else {
    m_listCount = n;
    m_listSelected.clear();
  }
  // A shorter list moves the current item to its end: 7 remembered with five presets gives 4. With
  // no presets the result is -1, none.
  if (remembered != -1) ListSetCurrent(std::min(remembered, n - 1));
}

// Takes out one row without redrawing the others. The preview goes first, also when a view holds
// the list, so that m_previews stays in step with the preset indices; the preset itself must be
// deleted by the caller.
void cPresetSetCore::RemoveListItem(std::int64_t index) {
  if (index >= 0 && std::size_t(index) < m_previews.size()) m_previews.erase(m_previews.begin() + index);
  if (view) {
    view->ListRemoveItem(index);
    return;
  }
  if (index < 0 || index >= m_listCount) return;
  --m_listCount;
  std::vector<std::int64_t> kept;
  // Selected rows above the removed one move down by one and the removed one drops out: removing 2
  // from {1, 2, 4} leaves {1, 3}.
  for (std::int64_t s : m_listSelected)
    if (s != index) kept.push_back(s > index ? s - 1 : s);
  m_listSelected = kept;
  // Removing the current row also steps back by one, so removing row 0 while it is current leaves
  // -1. DeletePresets then chooses the new current item.
  if (m_listCurrent >= index) --m_listCurrent;
}

std::int64_t cPresetSetCore::ListCurrent() const {
  if (view) return view->ListCurrent();
  // A stored index that no longer fits the count reads as -1, so callers get either a row that
  // exists or none.
  return m_listCurrent >= 0 && m_listCurrent < m_listCount ? m_listCurrent : -1;
}

std::vector<std::int64_t> cPresetSetCore::ListSelected() const {
  if (view) return view->ListSelected();
  return m_listSelected;
}

void cPresetSetCore::ListSetCurrent(std::int64_t index) {
  if (view) {
    view->ListSetCurrent(index);
    return;
  }
  m_listCurrent = index;
}

void cPresetSetCore::ListSelect(const std::vector<std::int64_t>& indices) {
  m_listSelected = indices;
  std::sort(m_listSelected.begin(), m_listSelected.end());
}

void cPresetSetCore::CategoriesChanged() {
  if (view) view->CategoriesChanged();
}

void cPresetSetCore::ButtonsChanged() {
  if (view) view->ButtonsChanged();
}

Window::cWindow* cPresetSetCore::MainWindow() const {
  return PresetHost().mainWindow ? PresetHost().mainWindow() : nullptr;
}

Window::cWindow* cPresetSetCore::QuestionOwner() const {
  // Over the dialog that asked, as its name prompt is: a message owned by the main window
  // would bring the main window up over a drop-down holding the dialog when it closes.
  return window ? window : MainWindow();
}

std::int32_t cPresetSetCore::Ask(Window::cWindow* owner, const cWideString& text, const cWideString& caption,
                                 std::uint32_t style) const {
  // With no message box installed, a plain notice counts as confirmed and a real question as
  // cancelled, so deleting, resetting or overwriting does not go ahead unanswered.
  if (!PresetPrompts().messageBox) return (style & 0xF) == kPromptStyleOK ? kPromptOK : kPromptCancel;
  return PresetPrompts().messageBox(owner, text, caption, style);
}

void cPresetSetCore::Status(const cWideString& text) const {
  if (PresetHost().statusText) PresetHost().statusText(text);
}

// ---- paths

cWideString cPresetSetCore::GetUserFolder() const {
  // The folder comes without a trailing backslash; callers add it together with the file name.
  return W(U(roots.documents) + u"\\Library\\User\\" + U(FolderName()));
}

cWideString cPresetSetCore::GetCurrentCategoryName() const {
  if (m_entries.empty()) return cWideString();
  // An index outside the list falls back to the first entry. GetCategoryBasePath and
  // LoadCategoryItems use the same rule, so name, path and loaded file agree.
  const std::size_t i = m_current >= 0 && std::size_t(m_current) < m_entries.size() ? std::size_t(m_current) : 0;
  return m_entries[i].text;
}

bool cPresetSetCore::IsDefaultCategory() const {
  return m_current >= 0 && std::size_t(m_current) < m_entries.size() &&
         m_entries[std::size_t(m_current)].kind == cPresetCategoryEntry::kDefault;
}

// Gives the path without its extension. For a user category this one path serves twice: with the
// extension it is the preset file, and as it stands it is the library folder that
// LoadCategoryItems looks for.
cWideString cPresetSetCore::GetCategoryBasePath() const {
  if (m_entries.empty()) return cWideString();
  const std::size_t i = m_current >= 0 && std::size_t(m_current) < m_entries.size() ? std::size_t(m_current) : 0;
  const cPresetCategoryEntry& e = m_entries[i];
  if (e.kind == cPresetCategoryEntry::kDefault)
    return W(U(roots.program) + u"\\Library\\Default\\" + U(FolderName()) + u"\\" + U(e.text));
  if (e.kind == cPresetCategoryEntry::kUser) return W(U(GetUserFolder()) + u"\\" + U(e.text));
  return cWideString();
}

cWideString cPresetSetCore::GetCategoryFilePath() const {
  return W(U(GetCategoryBasePath()) + u"." + U(Extension()));
}

// ---- category list

void cPresetSetCore::RefillCategories() {
  // Indices into the old list are void from here on. The current category is carried across by
  // m_rememberedName, not by its index, because files may have come or gone.
  m_entries.clear();
  m_separator = -1;
  m_current = -1;
  if (showUser) {
    AddCategoryFiles(cPresetCategoryEntry::kUser, W(U(GetUserFolder()) + u"\\*." + U(Extension())));
    AddLibraryCategories();
  }
  if (showDefault) {
    // The separator is the index of the last user entry, so three user categories give 2. It stays
    // -1 when there are none to divide from the defaults.
    if (!m_entries.empty()) m_separator = std::int64_t(m_entries.size()) - 1;
    AddCategoryFiles(cPresetCategoryEntry::kDefault,
                     W(U(roots.program) + u"\\Library\\Default\\" + U(FolderName()) + u"\\*." + U(Extension())));
  }
  // The first match wins and the user's entries come first, so a user category is chosen over a
  // shipped one of the same name. If the name is gone, the first entry is taken; an empty list
  // keeps -1.
  for (std::size_t i = 0; i < m_entries.size() && m_current < 0; ++i)
    if (SameTextNoCase(m_entries[i].text, m_rememberedName)) m_current = std::int64_t(i);
  if (m_current < 0 && !m_entries.empty()) m_current = 0;
  CategoriesChanged();
}

void cPresetSetCore::AddCategoryFiles(std::int32_t kind, const cWideString& pattern) {
  Storage::cFileFind find;
  std::vector<cWideString> titles;
  for (bool more = find.FindFirst(pattern.c_str()); more; more = find.FindNext()) {
    if (find.IsDirectory() || find.IsDots()) continue;
    const cWideString name = find.GetFileName();
    // The search may match longer extensions ("*.mvs" finds "x.mvsf"); only the kind's counts.
    if (!PathHasExtension(name.c_str(), Extension().c_str())) continue;
    titles.push_back(PathGetTitle(name.c_str()));
  }
  for (const cWideString& t : titles) m_entries.push_back({t, kind});
}

void cPresetSetCore::AddLibraryCategories() {
  cLibrary* library = GetLibrary();
  if (!library) return;
  // The roots must be set before LoadAll, which reads from them, and the old categories removed,
  // because this runs at each refill and would otherwise pile them up.
  library->roots = roots;
  library->RemoveAllCategories();
  library->LoadAll();
  // Read from the shipped library (the user has none yet): it becomes the user's first,
  // so that turning one category into a file does not hide the others.
  if (library->changed) library->SaveChanged();
  // Counted before the loop so that library names are compared only with the files, not with
  // library entries added in this same loop.
  const std::size_t files = m_entries.size();
  for (const cWideString& name : LibraryCategoryNames()) {
    // A shipped library category (no folder of the user's) that already became the
    // user's file is listed once, as that file.
    bool listed = false;
    for (std::size_t i = 0; i < files && !listed; ++i) listed = m_entries[i].text == name;
    // A name that is both a file and a folder of the user's is listed twice on purpose: the folder
    // still holds presets that have not been converted.
    if (listed && !IsFolder(W(U(GetUserFolder()) + u"\\" + U(name)))) continue;
    m_entries.push_back({name, cPresetCategoryEntry::kUser});
  }
}

void cPresetSetCore::LoadCategoryItems() {
  m_unreadable = false;
  if (m_entries.empty()) return;
  const std::size_t i = m_current >= 0 && std::size_t(m_current) < m_entries.size() ? std::size_t(m_current) : 0;
  const cWideString text = m_entries[i].text;
  const std::int32_t kind = m_entries[i].kind;
  const cWideString base = GetCategoryBasePath();
  const std::u16string ext = U(Extension());
  // A library category is turned into the user's file: one in a folder of the user's,
  // or one the library read from the shipped library while the user has none.
  bool fromLibrary = kind == cPresetCategoryEntry::kUser && IsFolder(base);
  // With neither a folder nor a file on disk, the entry can only come from the library, so its
  // name is looked up there.
  if (kind == cPresetCategoryEntry::kUser && !fromLibrary && !FileExists(W(U(base) + u"." + ext).c_str()))
    for (const cWideString& name : LibraryCategoryNames()) fromLibrary = fromLibrary || name == text;
  if (fromLibrary) {
    const bool inFolder = IsFolder(base);
    cWideString target = W(U(base) + u"." + ext);
    // Finds a free file name without touching an existing one. If Inks.ext is taken, Inks0.ext is
    // tried, then Inks1.ext. The remembered name follows each step, so the refill at the end
    // selects the converted file.
    for (int n = 0; FileExists(target.c_str()); ++n) {
      std::string digits = std::to_string(n);
      std::u16string d(digits.begin(), digits.end());
      target = W(U(base) + d + u"." + ext);
      m_rememberedName = W(U(text) + d);
    }
    // Nothing has been written or deleted yet, so giving up here leaves the library category as it
    // was.
    if (!FillFromLibrary(target)) return;
    // A shipped category goes to a user folder that may not exist yet.
    if (!inFolder) CreateDirectoryPath(target.c_str(), true);
    // The library folder holds the only copy: it goes only once the file reads back whole.
    bool converted = SaveFile() && VerifyCategoryFile(target);
    if (converted) {
      if (inFolder) DeleteDirectoryTree(base.c_str());
    } else {
      DeletePresetFile(target);
      if (!m_reportedConversion) {
        m_reportedConversion = true;
        Status(Text(IDS_PRESET_CONVERSION_FAILED));
      }
      // The presets stay on show; nothing remembers the unwritten file.
      SetCategoryPath(cWideString());
      m_rememberedName = text;
    }
    RebuildList();
    // Refilled after the conversion because the entry has changed from a library category to a
    // file, and files are listed first, so its index may have moved.
    RefillCategories();
    return;
  }
  m_rememberedName = text;
  const cWideString path = W(U(base) + u"." + ext);
  if (LoadCategoryFile(path)) {
    RebuildList();
  } else if (FileExists(path.c_str())) {
    // Set only when the file exists but does not load; a missing file is not reported. AddPreset
    // checks this flag and refuses to add.
    m_unreadable = true;
    Status(UnreadableMessage());
  }
}

cWideString cPresetSetCore::UnreadableMessage() const {
  cWideString message;
  message.Format(Text(IDS_PRESET_FILE_NOT_READ).c_str(), GetCategoryFilePath().c_str());
  return message;
}

void cPresetSetCore::Reload(bool refill) {
  if (!refill) {
    // Taken while m_current already points at the new category, so that a later refill finds it
    // again by name.
    m_rememberedName = GetCurrentCategoryName();
    if (m_entries.empty()) {
      RefillCategories();
      OnCategoryChanged();
      m_rememberedName = GetCurrentCategoryName();
    }
    // This must come before ClearItems. It writes to the path the presets were loaded from, not to
    // the newly chosen entry, so moving m_current beforehand does no harm.
    SaveLoadedUserCategory();
  } else {
    RefillCategories();
    // Saves the loaded presets only if the refill moved the current index. If the index is the
    // same, ClearItems below drops unsaved changes, so callers that want them kept save first.
    OnCategoryChanged();
    m_rememberedName = GetCurrentCategoryName();
  }
  ClearItems();
  LoadCategoryItems();
  ButtonsChanged();
}

void cPresetSetCore::OnCategoryChanged() {
  if (m_current == m_loaded) return;
  Reload(false);
  // Set after Reload, not before, because converting a library category refills the list and can
  // move m_current during the call.
  m_loaded = m_current;
}

void cPresetSetCore::SetCurrentCategory(std::int64_t index) {
  if (index < 0 || std::size_t(index) >= m_entries.size()) return;
  m_current = index;
  OnCategoryChanged();
}

// The match is exact, unlike the one in RefillCategories. An unknown name changes nothing.
void cPresetSetCore::SelectCategoryByName(const cWideString& name) {
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].text == name) {
      m_current = std::int64_t(i);
      CategoriesChanged();
      OnCategoryChanged();
      return;
    }
}

void cPresetSetCore::SaveLoadedUserCategory() {
  const cWideString& path = GetCategoryPath();
  // No path means that no file belongs to the presets in memory, for instance after a failed
  // conversion, so there is nothing to write.
  if (path.IsEmpty()) return;
  // A shipped default is read only, whatever index the list holds now.
  if (IsPathInsideFolder(path, W(U(roots.program) + u"\\Library\\Default"))) return;
  if (!SaveFile()) Status(Text(IDS_STATUS_SAVE_FAIL));
}

// ---- presets

bool cPresetSetCore::IsItemNameFree(const cWideString& name) const {
  // The comparison ignores ASCII case, so "ink" is taken once "Ink" exists.
  for (std::int64_t i = 0; i < ItemCount(); ++i)
    if (SameTextNoCase(ItemName(i), name)) return false;
  return true;
}

bool cPresetSetCore::MakeDefaultCategory() {
  cWideString name = Text(IDS_PRESET_DEFAULT_CATEGORY);
  if (name.IsEmpty()) name = u"My Presets";
  const cWideString folder = GetUserFolder();
  const cWideString path = W(U(folder) + u"\\" + U(name) + u"." + U(Extension()));
  // A file of that name already on disk is adopted as it is, never overwritten with an empty one.
  if (!FileExists(path.c_str())) {
    CreateDirectoryPath(path.c_str(), true);
    if (!CreateEmptyFile(path)) {
      cWideString text;
      text.Format(Text(IDS_PRESET_CATEGORY_NOT_CREATED).c_str(), folder.c_str());
      Ask(QuestionOwner(), text, Text(IDS_MORLAVEN), kPromptStyleError);
      return false;
    }
  }
  // Saved before the selection, since SelectCategoryOfFile reloads the set and may drop what is in
  // memory.
  SaveLoadedUserCategory();
  SelectCategoryOfFile(path);
  // Checks the outcome, not the steps: the caller may add a preset only if a user category is
  // really current now.
  return !GetCurrentCategoryName().IsEmpty() && !IsDefaultCategory();
}

void cPresetSetCore::AddPreset() {
  if (IsDefaultCategory() || !HasTransfer()) return;
  // A preset added to a file that does not read could never be written: say why instead.
  if (m_unreadable) {
    Ask(QuestionOwner(), UnreadableMessage(), Text(IDS_MORLAVEN), kPromptStyleError);
    return;
  }
  // With no category yet, Add makes the default one rather than doing nothing.
  if (GetCurrentCategoryName().IsEmpty() && !MakeDefaultCategory()) return;
  for (std::int64_t k = 1;; ++k) {
    // Proposes the folder name plus a number beyond the count: with four presets the first
    // proposal ends in 5, and after a taken name the next ends in 6. The refused name is not
    // offered again.
    const std::string number = std::to_string(ItemCount() + k);
    cWideString name = W(U(FolderName()) + std::u16string(number.begin(), number.end()));
    if (!PresetPrompts().askName || !PresetPrompts().askName(window, ID_ADD_TO_FAVORITES, IDS_FAVORITE_ADD_NAME_, name))
      return;
    if (IsItemNameFree(name)) {
      // Written at once, so that a stop before the next category switch loses nothing.
      if (AddFromCurrentTool(name)) SaveLoadedUserCategory();
      return;
    }
    Ask(QuestionOwner(), Text(IDD_FAVORITE_ALREADY_ADDED_NAME), Text(IDS_MORLAVEN), kPromptStyleOK);
  }
}

void cPresetSetCore::ReplacePreset() {
  if (IsDefaultCategory()) return;
  const std::int64_t current = ListCurrent();
  if (current < 0 || current >= ItemCount()) return;
  // Passes the preset's own name back in, so replacing changes its contents but not its name. The
  // file is written only if the replacement worked.
  if (ReplaceItem(current, ItemName(current))) SaveLoadedUserCategory();
}

void cPresetSetCore::DeletePresets() {
  if (IsDefaultCategory()) return;
  std::vector<std::int64_t> selected = ListSelected();
  std::sort(selected.begin(), selected.end());
  // Sorted and without duplicates, so that no preset is deleted twice and back() is the highest
  // index.
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  while (!selected.empty() && (selected.back() >= ItemCount() || selected.back() < 0)) selected.pop_back();
  std::int64_t d = -1;
  if (!selected.empty()) {
    // Goes from the highest index down, because each deletion shifts the presets behind it.
    // Deleting 1 and then 3 upwards would take the preset that started at 4.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
      DeleteItem(*it);
      RemoveListItem(*it);
    }
    d = selected.back();
  } else {
    const std::int64_t current = ListCurrent();
    if (current < 0 || current >= ItemCount()) return;
    DeleteItem(current);
    RemoveListItem(current);
    d = current;
  }
  const std::int64_t next = CurrentAfterDelete(d, ItemCount());
  if (next != ListCurrent()) ListSetCurrent(next);
  SaveLoadedUserCategory();
  ButtonsChanged();
}

void cPresetSetCore::ApplyCurrentPreset() {
  const std::int64_t current = ListCurrent();
  if (current >= 0 && current < ItemCount()) {
    ApplyToCurrentTool(current);
    if (PresetHost().renderStrokePreview) PresetHost().renderStrokePreview();
  }
  ButtonsChanged();
}

// ---- category file commands

bool cPresetSetCore::NewCategory(cWideString* outName) {
  // Declared outside the loop, so after a refused name the prompt opens again with what the user
  // typed. Cancelling the prompt is the way out without a category.
  cWideString name;
  for (;;) {
    if (!PresetPrompts().askName || !PresetPrompts().askName(window, IDD_CATEGORY_ADD, IDS_CATEGORY_ADD_NAME_, name))
      return false;
    const cWideString path = W(U(GetUserFolder()) + u"\\" + U(name) + u"." + U(Extension()));
    if (!IsValidCategoryName(name)) {
      Ask(QuestionOwner(), Text(IDS_PRESET_CATEGORY_NAME_INVALID), Text(IDS_MORLAVEN), kPromptStyleOK);
      continue;
    }
    if (FileExists(path.c_str())) {
      Ask(QuestionOwner(), Text(IDS_LIBRARY_NAME_DUPLICATED_MESSAGE), Text(IDS_MORLAVEN), kPromptStyleOK);
      continue;
    }
    CreateDirectoryPath(path.c_str(), true);
    if (!CreateEmptyFile(path)) {
      Status(Text(IDS_STATUS_SAVE_FAIL));
      return false;
    }
    m_entries.push_back({name, cPresetCategoryEntry::kUser});
    m_current = std::int64_t(m_entries.size()) - 1;
    CategoriesChanged();
    SelectCategoryOfFile(path);
    if (outName) *outName = name;
    return true;
  }
}

void cPresetSetCore::RenameCategory() {
  cWideString name = m_entries.empty() ? cWideString() : GetCurrentCategoryName();
  for (;;) {
    if (!PresetPrompts().askName || !PresetPrompts().askName(window, IDD_CATEGORY_MODIFY, IDS_CATEGORY_ADD_NAME_, name))
      return;
    if (!IsValidCategoryName(name)) {
      Ask(QuestionOwner(), Text(IDS_PRESET_CATEGORY_NAME_INVALID), Text(IDS_MORLAVEN), kPromptStyleOK);
      continue;
    }
    const cWideString newPath = W(U(GetUserFolder()) + u"\\" + U(name) + u"." + U(Extension()));
    if (FileExists(newPath.c_str())) {
      Ask(QuestionOwner(), Text(IDS_LIBRARY_NAME_DUPLICATED_MESSAGE), Text(IDS_MORLAVEN), kPromptStyleOK);
      continue;
    }
    if (m_current < 0 || std::size_t(m_current) >= m_entries.size()) return;
    const cWideString oldPath =
        W(U(GetUserFolder()) + u"\\" + U(m_entries[std::size_t(m_current)].text) + u"." + U(Extension()));
    // A library category that has not been converted has no file of its own and is left alone, as
    // is a shipped default.
    if (IsDefaultCategory() || !FileExists(oldPath.c_str())) return;
    if (!Storage::ReplaceFileWith(oldPath.c_str(), newPath.c_str())) return;
    const cWideString title = PathGetTitle(newPath.c_str());
    m_entries[std::size_t(m_current)].text = title;
    CategoriesChanged();
    // If the renamed category is the loaded one, its path must follow; otherwise the next save
    // would bring the file back under its old name.
    if (SamePath(GetCategoryPath(), oldPath)) SetCategoryPath(newPath);
    m_rememberedName = title;
    return;
  }
}

void cPresetSetCore::DeleteCategory() {
  if (IsDefaultCategory() || m_current < 0 || std::size_t(m_current) >= m_entries.size()) return;
  const cWideString path =
      W(U(GetUserFolder()) + u"\\" + U(m_entries[std::size_t(m_current)].text) + u"." + U(Extension()));
  if (!FileExists(path.c_str())) return;
  // The file goes for good, with every preset in it: asked first.
  cWideString question;
  question.Format(Text(IDS_PRESET_CATEGORY_DELETE_CONFIRM).c_str(), m_entries[std::size_t(m_current)].text.c_str());
  if (Ask(QuestionOwner(), question, Text(IDS_MORLAVEN), kPromptStyleYesNoWarning) != kPromptYes) return;
  if (!DeletePresetFile(path)) return;
  m_entries.erase(m_entries.begin() + m_current);
  // Keeps the separator on the last user entry: with three user categories, deleting one moves it
  // from 2 to 1, and deleting the only one gives -1.
  if (m_separator >= m_current) --m_separator;
  m_current = std::min<std::int64_t>(m_current, std::int64_t(m_entries.size()) - 1);
  CategoriesChanged();
  // Cleared before Reload, which can save the loaded presets when the current index changes and
  // would then write the deleted file again.
  ClearItems();
  Reload(true);
}

void cPresetSetCore::ResetCategories() {
  if (Ask(QuestionOwner(), Text(IDS_PRESET_CONFIRM_RESET), Text(IDS_MORLAVEN), kPromptStyleOKCancel) != kPromptOK) return;
  // The lists read the documents root (the program folder when portable): the copies go there.
  const std::u16string target = U(GetUserFolder()) + u"\\";
  Storage::cFileFind find;
  const cWideString pattern =
      W(U(roots.program) + u"\\Library\\Default\\" + U(FolderName()) + u"\\*." + U(Extension()));
  std::vector<std::pair<cWideString, cWideString>> copies;
  for (bool more = find.FindFirst(pattern.c_str()); more; more = find.FindNext()) {
    if (find.IsDirectory() || find.IsDots()) continue;
    if (!PathHasExtension(find.GetFileName().c_str(), Extension().c_str())) continue;
    copies.push_back({find.GetFilePath(), W(target + U(find.GetFileName()))});
  }
  // Only user files that share a name with a shipped one are overwritten; the user's other
  // categories stay.
  for (const auto& [from, to] : copies) {
    CreateDirectoryPath(to.c_str(), true);
    CopyReplacing(from, to);
  }
  // The loaded presets may be one of the files just replaced: they are dropped, not saved.
  ClearItems();
  Reload(true);
  RefillCategories();
}

void cPresetSetCore::OpenCategoryFolder() {
  if (PresetPrompts().openFolder) PresetPrompts().openFolder(GetUserFolder());
}

namespace {
// Builds the dialog's filter from the extension: "mvs" gives "Preset(*.mvs)|*.mvs;||".
cWideString PresetFilter(const cWideString& ext) {
  return W(u"Preset(*." + U(ext) + u")|*." + U(ext) + u";||");
}
}  // namespace

void cPresetSetCore::ImportCategoryFiles() {
  std::vector<cWideString> paths;
  if (!PresetPrompts().openFiles ||
      !PresetPrompts().openFiles(window, PresetFilter(Extension()), GetUserFolder(), Extension(), paths) ||
      paths.empty())
    return;
  bool last = false;
  // Each chosen file is tried, but only the result of the last one decides whether the selection
  // moves to it.
  for (const cWideString& p : paths) last = CopyFileIn(p);
  if (last) SelectCategoryOfFile(paths.back());
}

void cPresetSetCore::SaveCategoryAs() {
  // A shipped default is never written; its file is copied as it is.
  if (!GetCategoryPath().IsEmpty() &&
      !IsPathInsideFolder(GetCategoryPath(), W(U(roots.program) + u"\\Library\\Default")) && !SaveFile()) {
    Status(Text(IDS_STATUS_SAVE_FAIL));
    Ask(QuestionOwner(), Text(IDS_FAILED_TO_SAVE_DOCUMENT), Text(IDS_MORLAVEN), kPromptStyleOK);
    return;
  }
  // What gets copied is the file on disk, not the presets in memory, which is why a user category
  // had to be saved above.
  const cWideString source = GetCategoryFilePath();
  const cWideString initialFolder =
      PresetHost().lastSaveCopyPath ? PathGetDirectory(PresetHost().lastSaveCopyPath().c_str()) : cWideString();
  cWideString chosen;
  if (!PresetPrompts().saveFile ||
      !PresetPrompts().saveFile(window, PresetFilter(Extension()), initialFolder, PathGetFileName(source.c_str()),
                                Extension(), chosen))
    return;
  if (CopyReplacing(source, chosen)) {
    std::u16string t = U(Text(IDS_STATUS_SAVEAS_SUCCESS));
    // Puts the chosen path in place of the first %s; a text without one is shown unchanged.
    const std::size_t at = t.find(u"%s");
    if (at != std::u16string::npos) t.replace(at, 2, U(chosen));
    Status(W(t));
  } else {
    Status(Text(IDS_STATUS_SAVE_FAIL));
    Ask(QuestionOwner(), Text(IDS_FAILED_TO_SAVE_DOCUMENT), Text(IDS_MORLAVEN), kPromptStyleOK);
  }
}

bool cPresetSetCore::CopyFileIn(const cWideString& path) {
  if (!SameTextNoCase(PathGetExtension(path.c_str()), Extension())) return false;
  const cWideString target = W(U(GetUserFolder()) + u"\\" + U(PathGetFileName(path.c_str())));
  if (FileExists(target.c_str())) {
    const cWideString text =
        W(u"'" + U(PathGetTitle(path.c_str())) + u"' " + U(Text(IDS_FILE_ALREADY_EXIST_DO_YOU_REPLACE)));
    if (Ask(window, text, Text(IDD_CONFIRM_FILE_EXIST), kPromptStyleYesNoWarning) != kPromptYes) return false;
  }
  CreateDirectoryPath(target.c_str(), true);
  // The file is already in the user's folder. Answering true lets the caller select it without
  // copying it onto itself.
  if (SamePath(path, target)) return true;
  if (!CopyReplacing(path, target)) return false;
  // The loaded presets of the replaced file would overwrite the copy at the next save.
  if (SamePath(GetCategoryPath(), target)) {
    ClearItems();
    // No listed category has index -1, so the next OnCategoryChanged sees a difference and reads
    // the replaced file, even though its position in the list is the same.
    m_loaded = -1;
  }
  return true;
}

void cPresetSetCore::SelectCategoryOfFile(const cWideString& path) {
  Reload(true);
  RefillCategories();
  // From here the category is found by its file title, compared exactly. If no entry has it, the
  // category chosen by the refill stays current.
  const cWideString title = PathGetTitle(path.c_str());
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].text == title) {
      m_current = std::int64_t(i);
      break;
    }
  CategoriesChanged();
  if (m_current != m_loaded) {
    Reload(false);
    m_loaded = m_current;
  }
}

void cPresetSetCore::OnFilesDropped(const std::vector<cWideString>& paths) {
  if (paths.empty()) return;
  bool last = false;
  // Dropped files of other types are refused by the extension test in CopyFileIn, so a mixed drop
  // copies just the presets.
  for (const cWideString& p : paths) last = CopyFileIn(p);
  if (last) SelectCategoryOfFile(paths.back());
}

// ---- commands

bool cPresetSetCore::OnCommand(std::int32_t id, std::int32_t code) {
  // Any other notification code is left to the caller. For code 0, true means that the id was
  // recognised, even if the command then did nothing.
  if (code != 0) return false;
  switch (id) {
    case IDC_ADD: AddPreset(); return true;
    case IDC_CATEGORY: OnCategoryChanged(); return true;
    case IDC_DELETE: DeletePresets(); return true;
    case IDC_REPLACE: ReplacePreset(); return true;
    case ID_LIBRARY_CATEGORY_DELETE: DeleteCategory(); return true;
    case ID_LIBRARY_CATEGORY_LOAD: ImportCategoryFiles(); return true;
    case ID_LIBRARY_CATEGORY_MODIFY: RenameCategory(); return true;
    case ID_LIBRARY_CATEGORY_NEW:
      // Saved first because selecting the new category reloads the set, and that reload does not
      // save in every case.
      SaveLoadedUserCategory();
      NewCategory(nullptr);
      return true;
    case ID_LIBRARY_CATEGORY_OPEN: OpenCategoryFolder(); return true;
    case ID_LIBRARY_CATEGORY_RESET: ResetCategories(); return true;
    case ID_LIBRARY_CATEGORY_SAVE: SaveCategoryAs(); return true;
    default: return false;
  }
}

// The return value says whether the id is known here; enabled is written only then. Delete accepts
// either a selection or a valid current item, matching the two cases in DeletePresets.
bool cPresetSetCore::IsCommandEnabled(std::int32_t id, bool& enabled) const {
  const bool def = IsDefaultCategory();
  const std::int64_t current = ListCurrent();
  const bool valid = current >= 0 && current < ItemCount();
  switch (id) {
    // Without a transfer there is nothing to add or replace from: grey, not a silent no-op.
    case IDC_ADD: enabled = !def && HasTransfer(); return true;
    case IDC_CATEGORY:
    case IDC_CATEGORY_OPTIONS: enabled = true; return true;
    case IDC_DELETE: enabled = !def && (!ListSelected().empty() || valid); return true;
    case IDC_REPLACE: enabled = !def && valid && HasTransfer(); return true;
    default: return false;
  }
}

// Zeros stand between the groups. With a shipped default current, the list is new, 0, load, save,
// 0, open; a user category adds modify and delete after new. With no categories, save is left out,
// as there is no file to copy.
std::vector<std::int32_t> cPresetSetCore::CategoryMenuItems() const {
  std::vector<std::int32_t> items{ID_LIBRARY_CATEGORY_NEW};
  if (!m_entries.empty()) {
    if (!IsDefaultCategory()) {
      items.push_back(ID_LIBRARY_CATEGORY_MODIFY);
      items.push_back(ID_LIBRARY_CATEGORY_DELETE);
    }
    items.insert(items.end(), {0, ID_LIBRARY_CATEGORY_LOAD, ID_LIBRARY_CATEGORY_SAVE});
  } else {
    items.insert(items.end(), {0, ID_LIBRARY_CATEGORY_LOAD});
  }
  items.insert(items.end(), {0, ID_LIBRARY_CATEGORY_OPEN});
  return items;
}
