#pragma once
// Pictures on the clipboard as packed device-independent bitmaps. The copy commands
// call it once per format inside their own OpenClipboard / EmptyClipboard /
// CloseClipboard; the layouts are in exchange_blocks.h.
#include <cstdint>

namespace Painter {
class cPicture;
}

// Puts a 32-bit picture on the open clipboard as CF_DIB (8: 24 bits, alpha dropped) or
// CF_DIBV5 (17: 32 bits, alpha kept); the clipboard owns the block afterwards. False,
// with nothing set for the format and nothing left allocated, for another format, a
// picture without pixels, a block above 4 GiB, or when the block cannot be allocated,
// locked or handed over (a clipboard that is not open).
bool CopyPictureToClipboard(std::uint32_t format, const Painter::cPicture& picture);
