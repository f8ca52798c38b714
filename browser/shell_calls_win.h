#pragma once
// The two shell calls that change files: the shell's file operation and a context
// menu's command. Every file operation of the browser's list and tree goes through
// them, so a test can install a double that records what was asked and answers done
// or aborted without touching the disk or showing the shell's confirmations. Two calls
// that only read go through here as well (a path parsed into an id list, a folder's
// name for a child), so a test can give one wrong answer of the shell's.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

struct cShellCalls {
  // SHFileOperationW: 0 when done (fAnyOperationsAborted tells a cancelled one).
  int (*fileOperation)(SHFILEOPSTRUCTW* operation) = nullptr;
  // IContextMenu::InvokeCommand.
  HRESULT (*invokeCommand)(IContextMenu* menu, CMINVOKECOMMANDINFO* info) = nullptr;
  // The desktop's IShellFolder::ParseDisplayName of a path (no window, no bind context,
  // no attributes asked).
  HRESULT (*parseDisplayName)(IShellFolder* desktop, LPWSTR path, ULONG* eaten, LPITEMIDLIST* pidl) = nullptr;
  // IShellFolder::GetDisplayNameOf of a folder's child.
  HRESULT (*displayNameOf)(IShellFolder* folder, LPCITEMIDLIST child, SHGDNF flags, STRRET* name) = nullptr;
};

// Installs calls (not owned; a null member keeps the system's); null restores the system's.
void SetShellCalls(const cShellCalls* calls);

int RunShellFileOperation(SHFILEOPSTRUCTW& operation);
HRESULT RunContextMenuCommand(IContextMenu* menu, CMINVOKECOMMANDINFO& info);
HRESULT RunParseDisplayName(IShellFolder* desktop, LPWSTR path, ULONG* eaten, LPITEMIDLIST* pidl);
HRESULT RunGetDisplayNameOf(IShellFolder* folder, LPCITEMIDLIST child, SHGDNF flags, STRRET* name);
// InvokeCommand with an ANSI verb: size 56, no mask flags, the window, SW_SHOWNORMAL.
HRESULT InvokeContextMenuVerb(IContextMenu* menu, HWND window, const char* verb);
