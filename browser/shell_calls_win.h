#pragma once
// The two shell calls that change files: the shell's file operation and a context
// menu's command. Every file operation of the browser's list and tree goes through
// them, so a test can install a double that records what was asked and answers done
// or aborted without touching the disk or showing the shell's confirmations.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

struct cShellCalls {
  // SHFileOperationW: 0 when done (fAnyOperationsAborted tells a cancelled one).
  int (*fileOperation)(SHFILEOPSTRUCTW* operation) = nullptr;
  // IContextMenu::InvokeCommand.
  HRESULT (*invokeCommand)(IContextMenu* menu, CMINVOKECOMMANDINFO* info) = nullptr;
};

// Installs calls (not owned; a null member keeps the system's); null restores the system's.
void SetShellCalls(const cShellCalls* calls);

int RunShellFileOperation(SHFILEOPSTRUCTW& operation);
HRESULT RunContextMenuCommand(IContextMenu* menu, CMINVOKECOMMANDINFO& info);
// InvokeCommand with an ANSI verb: size 56, no mask flags, the window, SW_SHOWNORMAL.
HRESULT InvokeContextMenuVerb(IContextMenu* menu, HWND window, const char* verb);
