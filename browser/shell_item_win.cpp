// The shell side of the item helpers: the task allocator, parsing, comparing, names,
// icons, attributes and the copy or move of dropped files.
#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser/shell_item.h"
#include "browser/shell_calls_win.h"
#include "foundation/utf.h"

void* ShellPidlAlloc(std::size_t bytes) { return bytes ? CoTaskMemAlloc(bytes) : nullptr; }

void ShellPidlFree(const ItemIdList* pidl) {
  if (pidl) CoTaskMemFree(const_cast<ItemIdList*>(pidl));
}

namespace {

// The path in a 260-unit buffer; false (buffer empty) when it does not fit whole.
bool CopyPathBuffer(const char16_t* path, char16_t (&buffer)[MAX_PATH]) {
  buffer[0] = 0;
  if (!path) return false;
  const std::size_t n = std::char_traits<char16_t>::length(path);
  if (n > kShellMaxPath) return false;
  std::memcpy(buffer, path, (n + 1) * sizeof(char16_t));
  return true;
}

}  // namespace

ItemIdList* ShellPidlFromPath(const char16_t* path) {
  char16_t buffer[MAX_PATH];
  if (!CopyPathBuffer(path, buffer) || !buffer[0]) return nullptr;
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return nullptr;
  LPITEMIDLIST pidl = nullptr;
  ULONG eaten = 0;
  if (FAILED(RunParseDisplayName(desktop, AsWchar(buffer), &eaten, &pidl))) pidl = nullptr;
  desktop->Release();
  return pidl;
}

int ShellPidlCompare(const ItemIdList* a, const ItemIdList* b) {
  if (a == b) return 0;
  if (ShellPidlIsEmpty(a)) return -1;
  if (ShellPidlIsEmpty(b)) return 1;
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return 0;
  const HRESULT hr = desktop->CompareIDs(0, a, b);
  desktop->Release();
  if (FAILED(hr)) return 0;
  return short(HRESULT_CODE(hr));
}

Container::cWideString ShellDisplayName(const ItemIdList* absolute) {
  SHFILEINFOW info = {};
  if (!absolute || !SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute), 0, &info, sizeof(info),
                                   SHGFI_PIDL | SHGFI_DISPLAYNAME))
    return Container::cWideString(u"");
  return Container::cWideString(reinterpret_cast<const char16_t*>(info.szDisplayName));
}

int ShellSmallIconIndex(const ItemIdList* absolute, bool open) {
  SHFILEINFOW info = {};
  // No link overlay with the index: it belongs to icon handles, and asked with the index
  // Wine answers every item with the overlay's own picture.
  const UINT flags = open ? (SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON)
                          : (SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  if (!absolute || !SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute), 0, &info, sizeof(info), flags)) return -1;
  return info.iIcon;
}

namespace {

// Runs one shell operation over the paths (a double-NUL list); its result, -1 when the
// list cannot be made.
int RunShellOperation(UINT function, const std::vector<std::u16string>& paths, const char16_t* target, FILEOP_FLAGS flags) {
  std::u16string from;
  for (const std::u16string& path : paths) {
    from += path;
    from.push_back(0);
  }
  from.push_back(0);
  SHFILEOPSTRUCTW operation = {};
  operation.wFunc = function;
  operation.pFrom = AsWchar(from.c_str());
  operation.pTo = target ? AsWchar(target) : nullptr;
  operation.fFlags = flags;
  const int result = SHFileOperationW(&operation);
  if (operation.hNameMappings) SHFreeNameMappings(operation.hNameMappings);
  return result;
}

bool Exists(const std::u16string& path) { return GetFileAttributesW(AsWchar(path.c_str())) != INVALID_FILE_ATTRIBUTES; }

// Whether the file or folder could be removed now: another handle may hold it without
// sharing its deletion.
bool Removable(const std::u16string& path) {
  HANDLE handle = CreateFileW(AsWchar(path.c_str()), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

// After a move the shell said was done: every source must be gone. Wine's shell answers
// 0 for a move it did not make (a file held open without delete sharing is left where
// it was; a rename across devices is refused). Sources left are copied and then sent to
// the recycle bin, with the move's flags, so undo and the shell's messages stay; a
// source that cannot be removed is not copied (that would only double it) and the move
// fails.
bool FinishMove(const char16_t* target, const Container::cStringList& files, FILEOP_FLAGS flags) {
  std::vector<std::u16string> left;
  for (std::size_t i = 0; i < files.GetCount(); ++i) {
    const std::u16string path(files[i].c_str());
    if (Exists(path)) left.push_back(path);
  }
  if (left.empty()) return true;
  for (const std::u16string& path : left)
    if (!Removable(path)) return false;
  if (RunShellOperation(FO_COPY, left, target, flags) != 0) return false;
  RunShellOperation(FO_DELETE, left, nullptr, FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SIMPLEPROGRESS);
  for (const std::u16string& path : left)
    if (Exists(path)) return false;
  return true;
}

}  // namespace

bool ShellCopyOrMoveFiles(const char16_t* targetFolder, const Container::cStringList& files, bool move) {
  char16_t target[MAX_PATH];
  if (!CopyPathBuffer(targetFolder, target) || files.GetCount() == 0) return false;
  // An empty path would end the double-NUL list early and drop the files after it.
  std::size_t units = 1;
  for (std::size_t i = 0; i < files.GetCount(); ++i) {
    if (files[i].IsEmpty()) return false;
    units += std::size_t(files[i].GetLength()) + 1;
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, units * sizeof(char16_t));
  if (!block) return false;
  auto* source = static_cast<char16_t*>(GlobalLock(block));
  if (!source) {
    GlobalFree(block);
    return false;
  }
  std::size_t at = 0;
  for (std::size_t i = 0; i < files.GetCount(); ++i) {
    const std::size_t n = std::size_t(files[i].GetLength());
    std::memcpy(source + at, files[i].c_str(), n * sizeof(char16_t));
    at += n + 1;
  }
  GlobalUnlock(block);

  SHFILEOPSTRUCTW operation = {};
  operation.hwnd = nullptr;
  operation.wFunc = move ? FO_MOVE : FO_COPY;
  operation.pFrom = static_cast<LPCWSTR>(GlobalLock(block));
  operation.pTo = AsWchar(target);
  operation.fFlags = FOF_CONFIRMMOUSE | FOF_RENAMEONCOLLISION | FOF_WANTMAPPINGHANDLE | FOF_ALLOWUNDO |
                     FOF_SIMPLEPROGRESS;
  operation.lpszProgressTitle = nullptr;
  const int result = operation.pFrom ? SHFileOperationW(&operation) : -1;
  const bool aborted = operation.fAnyOperationsAborted != FALSE;
  if (operation.hNameMappings) SHFreeNameMappings(operation.hNameMappings);
  GlobalUnlock(block);
  GlobalFree(block);
  if (result != 0) return false;
  // A move the user cancelled on the way keeps what is left where it is.
  return !move || aborted || FinishMove(target, files, operation.fFlags);
}

cShellItemInfo::~cShellItemInfo() { Reset(); }

void cShellItemInfo::Assign(ItemIdList* absolute, ItemIdList* relative, IShellFolder* parent) {
  if (parent) parent->AddRef();
  Reset();
  absoluteIdList = absolute;
  relativeIdList = relative;
  parentFolder = parent;
}

void cShellItemInfo::Reset() {
  ShellPidlFree(absoluteIdList);
  ShellPidlFree(relativeIdList);
  absoluteIdList = relativeIdList = nullptr;
  if (parentFolder) parentFolder->Release();
  parentFolder = nullptr;
}

bool cShellItemInfo::GetPath(Container::cWideString& out) const {
  out = u"";
  if (!absoluteIdList) return false;
  wchar_t buffer[MAX_PATH] = {};
  if (!SHGetPathFromIDListW(absoluteIdList, buffer) || !buffer[0]) return false;
  out = reinterpret_cast<const char16_t*>(buffer);
  return true;
}

Container::cWideString cShellItemInfo::GetPathString() const {
  Container::cWideString path;
  GetPath(path);
  return path;
}

std::uint32_t cShellItemInfo::GetAttributes() const {
  if (!absoluteIdList) return 0;
  SHFILEINFOW info = {};
  if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absoluteIdList), 0, &info, sizeof(info),
                      SHGFI_PIDL | SHGFI_ATTRIBUTES))
    return 0;
  return std::uint32_t(info.dwAttributes);
}

bool cShellItemInfo::IsFolder() const { return (GetAttributes() & SFGAO_FOLDER) != 0; }
