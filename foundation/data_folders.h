#pragma once
// Where the program keeps its data (the data folder and the documents folder, or the
// program's own folder in portable mode), the registration of its document type with
// the shell, and message boxes with texts from the UI text table. The functions take
// the application's names and folders as arguments. The Win32 ones are implemented in
// data_folders_win.cpp; the formatting ones work in every build.
#include <cstdint>

#include "foundation/wide_string.h"

struct HWND__;

namespace Application {

// "%s\%s\%s": application-data folder, maker, product key.
Container::cWideString FormatDataFolder(const char16_t* appDataFolder, const char16_t* maker,
                                        const char16_t* productKey);
// "%s\%s" (documents folder, product key) or, with the maker, "%s\%s %s".
Container::cWideString FormatDocumentsFolder(const char16_t* documentsFolder, const char16_t* maker,
                                             const char16_t* productKey, bool withMaker);
// "%s\%sConfig.asl" and "%s\%sRecentFileList.asl" in the data folder.
Container::cWideString GetConfigFilePath(const char16_t* dataFolder, const char16_t* productKey);
Container::cWideString GetRecentFileListPath(const char16_t* dataFolder, const char16_t* productKey);
// "%s.Document".
Container::cWideString GetDocumentClassName(const char16_t* productKey);

// Portable when "IsPortable.asl" exists in the executable folder or the folder lies on a
// removable or CD-ROM drive.
bool IsPortable(const char16_t* executableFolder);
// The user's application-data folder with maker and product key below it; the executable
// folder when portable (as IsPortable decided) or when the shell gives no such folder.
// Nothing is created.
Container::cWideString GetAppDataFolder(const char16_t* executableFolder, bool portable, const char16_t* maker,
                                        const char16_t* productKey);
// The user's documents folder with the product key (or maker and product key) below it;
// the executable folder when portable or when the shell gives no such folder.
Container::cWideString GetDocumentsFolder(const char16_t* executableFolder, bool portable, const char16_t* maker,
                                          const char16_t* productKey, bool withMaker);

// The per-user classes key (HKEY_CURRENT_USER\Software\Classes, seen through
// HKEY_CLASSES_ROOT) receives the registrations: no administrator rights are needed.
// Writes the document class "<product>.Document": its name "<display name> Document",
// the DDE command, the open command ("\"<exe>\" /dde") and the icon ("\"<exe>\",1").
// Failures are ignored; true.
bool RegisterDocumentType(const char16_t* executablePath, const char16_t* productKey,
                          const char16_t* displayName);
// Points ".<extension>" and its UserChoice subkey at the document class and tells the
// shell that associations changed. Failures are ignored; true.
bool AssociateExtension(const char16_t* productKey, const char16_t* extension);
// Both of the above unless the program runs portable; false (nothing written) then.
bool RegisterFileAssociation(bool portable, const char16_t* executablePath, const char16_t* productKey,
                             const char16_t* displayName, const char16_t* extension);

// Shows the text of the number from the process-wide text table (empty when there is
// none) with the product key as caption. The owner is the given window, else the main
// window, else none. Returns the button that closed the box.
int MessageBoxText(HWND__* owner, HWND__* mainWindow, const char16_t* caption, std::int32_t textNumber,
                   std::uint32_t type);

}  // namespace Application
