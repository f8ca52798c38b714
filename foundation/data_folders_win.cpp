/*
 * Finds the program's folders through the shell, registers its document type for the current user
 * and shows message boxes. IsPortable looks at the marker file and the drive; callers pass its
 * answer on as a flag, which makes the folder functions return the executable's folder and keeps
 * RegisterFileAssociation from writing. Registration goes through SetClassDefault, one default
 * value per key, with the class name from GetDocumentClassName linking the extension to its
 * commands.
 */
#include <windows.h>

#include <shlobj.h>

#include <string>

#include "foundation/data_folders.h"
#include "foundation/path.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"

namespace Application {

namespace {


constexpr const wchar_t* kClassesRoot = L"Software\\Classes\\";

// Sets the default value of a key below the per-user classes, creating it as needed.
void SetClassDefault(const std::u16string& subkey, const Container::cWideString& value) {
  // The subkey is appended as it stands: ".abc" becomes "Software\Classes\.abc".
  const std::wstring path = kClassesRoot + std::wstring(AsWchar(subkey.c_str()));
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  // The size is in bytes and counts the terminating NUL, as REG_SZ data requires.
  const DWORD bytes = static_cast<DWORD>((value.GetLength() + 1) * sizeof(char16_t));
  // A null value name addresses the key's default value, which is where the shell looks for class
  // names and commands.
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes);
  RegCloseKey(key);
}

// Leaves the folder unchanged on failure. The buffer holds MAX_PATH characters because
// SHGetFolderPathW takes no length and expects that much room.
bool ShellFolder(int csidl, Container::cWideString& folder) {
  wchar_t buffer[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) return false;
  folder.Assign(AsChar16(buffer));
  return true;
}

}  // namespace

bool IsPortable(const char16_t* executableFolder) {
  if (executableFolder == nullptr) return false;
  Container::cWideString marker;
  marker.Format(u"%s\\IsPortable.asl", executableFolder);
  // The marker wins over the drive type, so a copy on a fixed disk can be made portable too.
  if (FileExists(marker.c_str())) return true;
  // A drive letter's root: removable and CD-ROM drives carry the program with its data.
  if (executableFolder[0] == 0 || executableFolder[1] != u':') return false;
  // GetDriveTypeW wants a root with its trailing backslash: "E:\Tools\App" is asked about as
  // "E:\".
  const wchar_t root[] = {static_cast<wchar_t>(executableFolder[0]), L':', L'\\', 0};
  const UINT type = GetDriveTypeW(root);
  return type == DRIVE_REMOVABLE || type == DRIVE_CDROM;
}

Container::cWideString GetAppDataFolder(const char16_t* executableFolder, bool portable, const char16_t* maker,
                                        const char16_t* productKey) {
  Container::cWideString appData;
  // The portable test comes first, so the shell is not asked when its answer would go unused.
  if (!portable && ShellFolder(CSIDL_APPDATA, appData))
    return FormatDataFolder(appData.c_str(), maker, productKey);
  return Container::cWideString(executableFolder ? executableFolder : u"");
}

Container::cWideString GetDocumentsFolder(const char16_t* executableFolder, bool portable, const char16_t* maker,
                                          const char16_t* productKey, bool withMaker) {
  Container::cWideString documents;
  if (!portable && ShellFolder(CSIDL_PERSONAL, documents))
    return FormatDocumentsFolder(documents.c_str(), maker, productKey, withMaker);
  return Container::cWideString(executableFolder ? executableFolder : u"");
}

bool RegisterDocumentType(const char16_t* executablePath, const char16_t* productKey,
                          const char16_t* displayName) {
  const Container::cWideString documentClass = GetDocumentClassName(productKey);
  const std::u16string key(documentClass.View());
  const char16_t* exe = executablePath ? executablePath : u"";
  Container::cWideString value;
  value.Format(u"%s Document", displayName ? displayName : u"");
  SetClassDefault(key, value);
  // The shell puts the document's path in place of %1 and sends the result as a DDE command to the
  // program, which the command below starts with /dde if needed.
  SetClassDefault(key + u"\\shell\\open\\ddeexec", Container::cWideString(u"[open(\"%1\")]"));
  // The quotes keep a path with spaces together as one argument.
  value.Format(u"\"%s\" /dde", exe);
  SetClassDefault(key + u"\\shell\\open\\command", value);
  // Icon indexes count from 0, so 1 picks the second icon in the executable.
  value.Format(u"\"%s\",1", exe);
  SetClassDefault(key + u"\\DefaultIcon", value);
  return true;
}

bool AssociateExtension(const char16_t* productKey, const char16_t* extension) {
  const Container::cWideString documentClass = GetDocumentClassName(productKey);
  Container::cWideString key;
  key.Format(u".%s", extension ? extension : u"");
  SetClassDefault(std::u16string(key.View()), documentClass);
  SetClassDefault(std::u16string(key.View()) + u"\\UserChoice", documentClass);
  // Comes after both writes, so that the shell finds the new class when it reloads its
  // associations. This event takes no items, hence the two nulls.
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  return true;
}

bool RegisterFileAssociation(bool portable, const char16_t* executablePath, const char16_t* productKey,
                             const char16_t* displayName, const char16_t* extension) {
  if (portable) return false;
  // The class is written before the extension points at it, so the extension does not name a class
  // that is still absent.
  RegisterDocumentType(executablePath, productKey, displayName);
  AssociateExtension(productKey, extension);
  return true;
}

int MessageBoxText(HWND__* owner, HWND__* mainWindow, const char16_t* caption, std::int32_t textNumber,
                   std::uint32_t type) {
  const char16_t* text = GetUIText(textNumber);
  HWND parent = owner ? owner : mainWindow;
  return MessageBoxW(parent, AsWchar(text), AsWchar(caption ? caption : u""), type);
}

}  // namespace Application
