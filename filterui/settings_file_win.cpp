#include <windows.h>

#include <memory>

#include "fileformats/native/document_picture.h"
#include "fileformats/native/mv_file.h"
#include "filterui/filter_dialog.h"
#include "filterui/filter_list_panel_win.h"
#include "filterui/filter_table.h"
#include "filterui/settings_file.h"
#include "filterui/settings_header.h"
#include "foundation/application.h"
#include "resources/resource_ids.h"
#include "toolkit/core/file_dialog.h"
#include "toolkit/core/ui_text.h"

namespace {

// The system's file dialog owned by the main window.
bool SystemChoosePath(bool open, std::uint32_t flags, std::u16string& path) {
  std::u16string folder;
  if (!open && FilterSettingsHooks().documentsFolder) folder = FilterSettingsHooks().documentsFolder();
  Window::cFileDialog dialog(open, u"", u"mvf", folder.empty() ? nullptr : folder.c_str(), flags,
                             GetUITextOrEmpty(IDS_FILTER_FILE_FILTER), 1);
  Window::cWindow* owner = FilterListHooks().mainWindow ? FilterListHooks().mainWindow() : nullptr;
  if (dialog.DoModal(owner) != IDOK) return false;
  path = dialog.GetPath();
  return !path.empty();
}

// The file error message box over the main window (the filter list's, else the program's).
void FileErrorMessage(int error) {
  Window::cWindow* owner = FilterListHooks().mainWindow ? FilterListHooks().mainWindow() : nullptr;
  HWND handle = owner ? owner->GetHandle() : nullptr;
  Window::cWindow* main = Application::g_app ? Application::g_app->GetMainWindow() : nullptr;
  if (!handle && main) handle = main->GetHandle();
  Morlaven::ReportFileOpenError(error, handle);
}

bool ChoosePath(bool open, std::uint32_t flags, std::u16string& path) {
  if (FilterSettingsHooks().choosePath) return FilterSettingsHooks().choosePath(open, flags, path);
  return SystemChoosePath(open, flags, path);
}

void ReportError(int error) {
  if (FilterSettingsHooks().reportError) {
    FilterSettingsHooks().reportError(error);
    return;
  }
  FileErrorMessage(error);
}

}  // namespace

// The dialogs and the message start as the system's; tests put their own in.
cFilterSettingsHooks& FilterSettingsHooks() {
  static cFilterSettingsHooks hooks = [] {
    cFilterSettingsHooks made;
    made.choosePath = SystemChoosePath;
    made.reportError = FileErrorMessage;
    return made;
  }();
  return hooks;
}

bool ReadFilterSettingsFile(cFilterListPanel& panel, const char16_t* path) {
  const std::int32_t index = Morlaven::CheckFilterSettingsFile(path);
  cFilterTable* table = GetFilterTable();
  if (index >= kNoFilterIndex || table == nullptr || std::size_t(index) >= table->size()) return false;
  Morlaven::cFilter* live = (*table)[std::size_t(index)].filter.get();
  if (live == nullptr) return false;
  // Read into a copy: binding the dialog below may set the live filter (the colour
  // balance resets it), so the values read are put in after that.
  std::unique_ptr<Morlaven::cFilter> read = live->Clone();
  Morlaven::cMvFile file;
  if (!file.LoadFilterSettings(*read, path)) {
    ReportError(file.error);
    return false;
  }
  panel.ShowFilterInTree(index);
  live->Assign(*read);
  if (panel.GetCurrentIndex() == index) {
    if (cFilterDialog* dialog = panel.GetCurrentDialog()) dialog->ShowLoadedFilter(live);
  }
  panel.RefreshPreview();
  return true;
}

void cFilterListPanel::OpenSettingsFile() {
  std::u16string path;
  if (!ChoosePath(true, kOpenSettingsFlags, path)) return;
  ReadFilterSettingsFile(*this, path.c_str());
}

bool cFilterListPanel::SaveSettingsFile() {
  cFilterListPanel& panel = *this;
  const std::int32_t index = panel.GetCurrentIndex();
  cFilterTable* table = GetFilterTable();
  if (index < 0 || index >= kNoFilterIndex || table == nullptr || std::size_t(index) >= table->size()) return false;
  const Morlaven::cFilter* filter = (*table)[std::size_t(index)].filter.get();
  if (filter == nullptr) return false;
  std::u16string path;
  if (!ChoosePath(false, kSaveSettingsFlags, path)) return false;
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  Morlaven::cMvFile file;
  const bool saved = file.SaveFilterSettings(*filter, path.c_str());
  SetCursor(previous);
  // Written whole or not at all; the user hears of a failure instead of believing it saved.
  if (!saved) ReportError(Morlaven::cMvFile::kErrorOpen);
  return saved;
}
