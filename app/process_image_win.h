#pragma once
// Which program file a process or window runs: the single-instance search and the
// companion program's messages both compare it with a path they know.
#include <windows.h>

#include <string>

// The full program path of a process; empty when it cannot be read.
std::u16string ProcessImage(DWORD process);
// The same for the process that owns a window.
std::u16string ProcessImageOfWindow(HWND window);
// Two paths naming the same file: ASCII case and '/' against '\' folded; an empty path
// names nothing, so it matches nothing.
bool SamePathFolded(const std::u16string& a, const std::u16string& b);
