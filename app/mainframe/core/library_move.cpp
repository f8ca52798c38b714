/*
 * Moves the known library folders entry by entry through the callbacks of cLibraryFileSystem, so
 * the logic itself never touches a disk. MoveLibraryFolders picks the folders and MoveEntry
 * renames each one whole or, where the target exists, merges it recursively. NumberedName supplies
 * free names for files that clash. Failures are counted and added up, and do not stop the
 * remaining entries, except when the destination cannot be made.
 */
#include "app/mainframe/core/library_move.h"

namespace {

// The order is free, since every name is compared.
constexpr const char16_t* kLibraryNames[] = {u"Brushes", u"Paths",  u"Fonts", u"Shapes",
                                             u"Styles",  u"Frames", u"Gradations"};

Container::cWideString Join(const Container::cWideString& folder, const Container::cWideString& name) {
  Container::cWideString path(folder);
  path += u'\\';
  path += name;
  return path;
}

// 259 characters pass and 260 fail: Windows' classic MAX_PATH of 260 includes the terminating
// null.
bool Fits(const Container::cWideString& path) { return path.GetLength() <= kMaxLibraryPath; }

// Moves one entry; folders that exist on both sides merge. The count of failures.
std::size_t MoveEntry(const cLibraryFileSystem& fs, const Container::cWideString& from,
                      const Container::cWideString& toFolder, const Container::cWideString& name, bool folder) {
  Container::cWideString to = Join(toFolder, name);
  if (!Fits(from) || !Fits(to)) return 1;
  // A free target takes the whole entry in one rename, with no walk through a folder's contents.
  if (!fs.exists(to)) return fs.move(from, to) ? 0 : 1;
  if (folder) {
    std::vector<cLibraryFileSystem::cEntry> entries;
    if (!fs.list(from, entries)) return 1;
    std::size_t failed = 0;
    for (const auto& entry : entries) failed += MoveEntry(fs, Join(from, entry.name), to, entry.name, entry.folder);
    // A folder with failures stays, since it still holds what could not be moved. removeFolder may
    // be left unset; the other callbacks are called without a test.
    if (failed == 0 && fs.removeFolder) fs.removeFolder(from);
    return failed;
  }
  // A same-named file stays; the incoming one takes the next free numbered name.
  for (std::int32_t n = 2; n < 10000; ++n) {
    // Only files get here, hence false: with "a.txt" taken, n = 2 tries "a (2).txt".
    to = Join(toFolder, NumberedName(name, n, false));
    if (!Fits(to)) return 1;
    if (!fs.exists(to)) return fs.move(from, to) ? 0 : 1;
  }
  return 1;
}

}  // namespace

Container::cWideString NumberedName(const Container::cWideString& name, std::int32_t n, bool folder) {
  const std::u16string_view view = name.View();
  const std::size_t dot = folder ? std::u16string_view::npos : view.rfind(u'.');
  Container::cWideString out;
  // A leading dot starts no extension: ".cfg" becomes ".cfg (2)", while "a.tar.gz" becomes "a.tar
  // (2).gz".
  if (dot == std::u16string_view::npos || dot == 0) {
    out.Format(u"%s (%d)", name.c_str(), n);
    return out;
  }
  Container::cWideString head(std::u16string(view.substr(0, dot)).c_str());
  Container::cWideString tail(std::u16string(view.substr(dot)).c_str());
  out.Format(u"%s (%d)%s", head.c_str(), n, tail.c_str());
  return out;
}

std::size_t MoveLibraryFolders(const cLibraryFileSystem& fs, const Container::cWideString& source,
                               const Container::cWideString& destination) {
  std::vector<cLibraryFileSystem::cEntry> entries;
  if (!fs.list(source, entries)) return 0;  // no source: nothing to do
  std::size_t failed = 0;
  bool madeDestination = false;
  for (const auto& entry : entries) {
    if (!entry.folder) continue;
    bool library = false;
    // Exactly these names: "brushes" is somebody else's folder.
    for (const char16_t* name : kLibraryNames) library = library || entry.name.View() == std::u16string_view(name);
    if (!library) continue;
    // Made only once a library folder turns up, so a source without one leaves no empty
    // destination behind.
    if (!madeDestination) {
      if (!Fits(destination) || !fs.makeFolders(destination)) return failed + 1;
      madeDestination = true;
    }
    failed += MoveEntry(fs, Join(source, entry.name), destination, entry.name, true);
  }
  return failed;
}
