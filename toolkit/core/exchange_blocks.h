#pragma once
// The byte layouts the program hands to other programs through global memory: the
// packed device-independent bitmaps of the clipboard (CF_DIB, 24 bits, and CF_DIBV5,
// 32 bits with alpha) and the DROPFILES list of a file drag. Platform-free, so the
// layouts are tested without the system; the Win32 side only allocates and hands over.
// Every value is little-endian.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Painter {
class cPicture;
}

namespace Window {

constexpr std::uint32_t kClipboardDib = 8;     // CF_DIB
constexpr std::uint32_t kClipboardDibV5 = 17;  // CF_DIBV5

// Bytes of one stored row of a CF_DIB block: 3 per pixel rounded up to 4.
std::uint64_t DibRowBytes(std::int32_t width);

// The size of the block for a picture of that size, computed in 64 bits: 40 + height
// x row bytes for CF_DIB, 124 + height x 4 x width for CF_DIBV5. 0 for another format,
// for a side below 1 and for a block above 4 GiB, which the header's 32-bit image size
// could not describe.
std::uint64_t ClipboardBlockSize(std::uint32_t format, std::int32_t width, std::int32_t height);

// Writes the whole block (header, rows bottom-up, zero padding) for a 32-bit picture
// into out, which holds ClipboardBlockSize bytes. CF_DIB drops alpha; CF_DIBV5 keeps
// each pixel's four bytes. False, writing nothing, for an unknown format, a picture
// without pixels or another than 4 bytes per pixel, or a size of 0.
bool FillClipboardBlock(std::uint32_t format, const Painter::cPicture& picture, std::uint8_t* out,
                        std::uint64_t size);

// The DROPFILES block of a file list: a 20-byte header (names at offset 20, no point,
// wide names), each name with its NUL, then one more NUL.
constexpr std::uint32_t kDropFilesHeaderBytes = 20;
std::uint64_t DropFilesBlockSize(const std::vector<std::u16string>& names);
// Writes the block into out, which holds DropFilesBlockSize bytes.
void FillDropFilesBlock(const std::vector<std::u16string>& names, std::uint8_t* out);

}  // namespace Window
