/*
 * Copies a picture into a global memory block and hands that block to the clipboard, which must
 * already be open. Each failure after the allocation frees the block.
 */
#include <windows.h>

#include "raster/picture.h"
#include "toolkit/core/clipboard_picture.h"
#include "toolkit/core/exchange_blocks.h"
#include "toolkit/core/global_memory_win.h"

bool CopyPictureToClipboard(std::uint32_t format, const Painter::cPicture& picture) {
  const std::uint64_t size = Window::ClipboardBlockSize(format, picture.width, picture.height);
  if (size == 0 || picture.IsEmpty()) return false;
  HGLOBAL block = Window::AllocGlobalBlock(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(size));
  if (block == nullptr) return false;
  auto* bytes = static_cast<std::uint8_t*>(Window::LockGlobalBlock(block));
  if (bytes == nullptr) {
    Window::FreeGlobalBlock(block);
    return false;
  }
  const bool filled = Window::FillClipboardBlock(format, picture, bytes, size);
  GlobalUnlock(block);
  // On success the system owns the block, so it is freed only when filling or the handover failed.
  if (!filled || SetClipboardData(format, block) == nullptr) {
    Window::FreeGlobalBlock(block);
    return false;
  }
  return true;
}
