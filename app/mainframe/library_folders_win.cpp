/*
 * Supplies the library move with Win32 file operations and works out the two folders it runs
 * between. The operations are stateless callbacks that report failure only as false, without an
 * error code. The entry function needs the application object and its data folder to be set up
 * first; it then hands the callbacks and both paths to MoveLibraryFolders.
 */
#include <windows.h>

#include "app/mainframe/library_folders.h"

#include "app/mv_app.h"
#include "foundation/data_folders.h"

namespace {

const wchar_t* W(const Container::cWideString& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

}  // namespace

cLibraryFileSystem SystemLibraryFileSystem() {
  cLibraryFileSystem fs;
  fs.list = [](const Container::cWideString& folder, std::vector<cLibraryFileSystem::cEntry>& out) {
    Container::cWideString pattern(folder);
    pattern += u"\\*.*";
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(W(pattern), &data);
    // A folder that cannot be searched, such as a missing one, gives false and leaves the list
    // untouched.
    if (find == INVALID_HANDLE_VALUE) return false;
    do {
      const std::wstring_view name(data.cFileName);
      if (name == L"." || name == L"..") continue;
      out.push_back({Container::cWideString(reinterpret_cast<const char16_t*>(data.cFileName)),
                     (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
  };
  fs.exists = [](const Container::cWideString& path) { return GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES; };
  fs.makeFolders = [](const Container::cWideString& folder) {
    // Every missing component, from the root down.
    const std::u16string_view view = folder.View();
    // Starting at 3 skips the root: "C:\A\B" tries "C:\A" at i = 4 and "C:\A\B" at i = 6, the end
    // of the text.
    for (std::size_t i = 3; i <= view.size(); ++i) {
      if (i < view.size() && view[i] != u'\\') continue;
      Container::cWideString part(std::u16string(view.substr(0, i)).c_str());
      if (GetFileAttributesW(W(part)) == INVALID_FILE_ATTRIBUTES) CreateDirectoryW(W(part), nullptr);
    }
    // Creation results are ignored above, so the end state decides; a file of that name gives
    // false.
    const DWORD attributes = GetFileAttributesW(W(folder));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  };
  // No MOVEFILE_REPLACE_EXISTING: an existing target is never replaced.
  fs.move = [](const Container::cWideString& from, const Container::cWideString& to) {
    // The flag lets a file cross volumes by copy and delete; a folder cannot, and gives false.
    return MoveFileExW(W(from), W(to), MOVEFILE_COPY_ALLOWED) != FALSE;
  };
  // Fails on a folder that still has contents, so nothing left behind is deleted.
  fs.removeFolder = [](const Container::cWideString& folder) { return RemoveDirectoryW(W(folder)) != FALSE; };
  return fs;
}

void MoveUserLibraryFolders() {
  cMvApp* app = GetMvApp();
  // An empty data folder would turn the source into "\Library\User" on the current drive.
  if (!app || app->GetDataFolder().GetLength() == 0) return;
  Container::cWideString source(app->GetDataFolder());
  source += u"\\Library\\User";
  Container::cWideString destination = Application::GetDocumentsFolder(
      app->GetExecutableFolder().c_str(), app->IsPortable(), app->GetMakerName().c_str(),
      app->GetProductKeyName().c_str(), false);
  destination += u"\\Library\\User";
  if (CompareStringOrdinal(W(source), -1, W(destination), -1, TRUE) == CSTR_EQUAL) return;
  MoveLibraryFolders(SystemLibraryFileSystem(), source, destination);
}
