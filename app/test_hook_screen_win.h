#pragma once
// The test build's one way to copy what the screen shows: the `shot`, `screen` and
// `snap` steps all read the screen through it.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace TestHookScreen {

// Top-down 32-bit pixels (B, G, R, unused) of a screen rectangle.
struct cScreenCopy {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bits;
};

// False when the rectangle is empty or the system refuses the copy.
bool CopyScreen(int left, int top, int width, int height, DWORD rop, cScreenCopy& out);
// The copy as a 32-bit top-down BMP file.
bool WriteBmp(const std::u16string& path, const cScreenCopy& copy);
// Every visible window of this thread, its frame and children, painted again now.
void RepaintThreadWindows();

}  // namespace TestHookScreen
