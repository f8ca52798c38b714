#pragma once
// The one-time move of the user library folders from the application-data folder to
// the documents folder. Only folders named exactly "Brushes", "Fonts", "Gradations",
// "Paths", "Shapes", "Styles" or "Frames" move. Nothing already at the destination is
// overwritten: folders merge, and an incoming file whose name is taken gets the next
// free name "name (2).ext", "name (3).ext" ... A path longer than 259 characters is
// skipped, never cut (a cut path names another file).
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/wide_string.h"

struct cLibraryFileSystem {
  struct cEntry {
    Container::cWideString name;
    bool folder = false;
  };
  // The entries of a folder (without "." and ".."); false when it cannot be read.
  std::function<bool(const Container::cWideString& folder, std::vector<cEntry>& out)> list;
  std::function<bool(const Container::cWideString& path)> exists;
  // Creates the folder and every missing parent; true when it exists afterwards.
  std::function<bool(const Container::cWideString& folder)> makeFolders;
  // Renames (moves) a file or folder to a path that does not exist yet.
  std::function<bool(const Container::cWideString& from, const Container::cWideString& to)> move;
  // Removes an emptied folder.
  std::function<bool(const Container::cWideString& folder)> removeFolder;
};

constexpr std::size_t kMaxLibraryPath = 259;

// Moves "<source>\<name>" for each library name found into "<destination>\<name>".
// The number of entries that could not be moved (skipped or failed).
std::size_t MoveLibraryFolders(const cLibraryFileSystem& fs, const Container::cWideString& source,
                               const Container::cWideString& destination);

// "stem (n).ext" for a file name; folders and names without a dot get " (n)" at the end.
Container::cWideString NumberedName(const Container::cWideString& name, std::int32_t n, bool folder);
