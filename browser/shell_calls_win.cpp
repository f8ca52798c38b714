/*
 * Sends each shell call through one table of replacements shared by the whole program. A wrapper
 * uses the table's function when a table is installed and that member is set, and otherwise calls
 * the system, so a table may replace just one call. A null interface pointer is answered with
 * E_POINTER before either choice, so a replacement never receives one.
 */
#include "browser/shell_calls_win.h"

namespace {

// Borrowed and read without a lock: the table must outlive its installation and be changed only
// while no wrapper runs.
const cShellCalls* g_calls = nullptr;

}  // namespace

void SetShellCalls(const cShellCalls* calls) { g_calls = calls; }

int RunShellFileOperation(SHFILEOPSTRUCTW& operation) {
  if (g_calls && g_calls->fileOperation) return g_calls->fileOperation(&operation);
  return SHFileOperationW(&operation);
}

HRESULT RunContextMenuCommand(IContextMenu* menu, CMINVOKECOMMANDINFO& info) {
  if (!menu) return E_POINTER;
  if (g_calls && g_calls->invokeCommand) return g_calls->invokeCommand(menu, &info);
  return menu->InvokeCommand(&info);
}

HRESULT RunParseDisplayName(IShellFolder* desktop, LPWSTR path, ULONG* eaten, LPITEMIDLIST* pidl) {
  if (!desktop) return E_POINTER;
  if (g_calls && g_calls->parseDisplayName) return g_calls->parseDisplayName(desktop, path, eaten, pidl);
  return desktop->ParseDisplayName(nullptr, nullptr, path, eaten, pidl, nullptr);
}

HRESULT RunGetDisplayNameOf(IShellFolder* folder, LPCITEMIDLIST child, SHGDNF flags, STRRET* name) {
  if (!folder) return E_POINTER;
  if (g_calls && g_calls->displayNameOf) return g_calls->displayNameOf(folder, child, flags, name);
  return folder->GetDisplayNameOf(child, flags, name);
}

HRESULT InvokeContextMenuVerb(IContextMenu* menu, HWND window, const char* verb) {
  CMINVOKECOMMANDINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = 0;
  info.hwnd = window;
  info.lpVerb = verb;
  info.nShow = SW_SHOWNORMAL;
  return RunContextMenuCommand(menu, info);
}
