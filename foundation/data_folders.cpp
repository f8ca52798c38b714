/*
 * Builds folder paths, file paths and the document class name from the names the caller passes in.
 * It formats text and nothing more: no path is checked or created, and the functions share no
 * state.
 */
#include "foundation/data_folders.h"

namespace Application {

namespace {
// Gives Format a real string for each "%s". The separators stay, so a null maker turns
// "C:\Data\Maker\App" into "C:\Data\\App".
const char16_t* Safe(const char16_t* s) { return s ? s : u""; }
}  // namespace

Container::cWideString FormatDataFolder(const char16_t* appDataFolder, const char16_t* maker,
                                        const char16_t* productKey) {
  Container::cWideString folder;
  folder.Format(u"%s\\%s\\%s", Safe(appDataFolder), Safe(maker), Safe(productKey));
  return folder;
}

Container::cWideString FormatDocumentsFolder(const char16_t* documentsFolder, const char16_t* maker,
                                             const char16_t* productKey, bool withMaker) {
  Container::cWideString folder;
  if (withMaker) {
    // Maker and product share one folder name here, as in "C:\Docs\Maker App", instead of nesting
    // as they do in the data folder.
    folder.Format(u"%s\\%s %s", Safe(documentsFolder), Safe(maker), Safe(productKey));
  } else {
    folder.Format(u"%s\\%s", Safe(documentsFolder), Safe(productKey));
  }
  return folder;
}

Container::cWideString GetConfigFilePath(const char16_t* dataFolder, const char16_t* productKey) {
  Container::cWideString path;
  path.Format(u"%s\\%sConfig.asl", Safe(dataFolder), Safe(productKey));
  return path;
}

Container::cWideString GetRecentFileListPath(const char16_t* dataFolder, const char16_t* productKey) {
  Container::cWideString path;
  path.Format(u"%s\\%sRecentFileList.asl", Safe(dataFolder), Safe(productKey));
  return path;
}

Container::cWideString GetDocumentClassName(const char16_t* productKey) {
  Container::cWideString name;
  name.Format(u"%s.Document", Safe(productKey));
  return name;
}

}  // namespace Application
