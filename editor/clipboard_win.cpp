#include <windows.h>

#include <cstring>

#include "editor/clipboard.h"

namespace {

const std::uint32_t g_privateFormat = RegisterPrivateClipboardFormat();

// A moveable block holding the bytes; null when it cannot be made.
HGLOBAL MakeBlock(const std::vector<std::uint8_t>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
  if (!block) return nullptr;
  if (void* p = GlobalLock(block)) {
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
  }
  GlobalFree(block);
  return nullptr;
}

bool SetBlock(UINT format, const std::vector<std::uint8_t>& bytes) {
  HGLOBAL block = MakeBlock(bytes);
  if (!block) return false;
  if (!SetClipboardData(format, block)) {
    GlobalFree(block);
    return false;
  }
  return true;
}

// Runs the reader on the format's bytes with the block's real size.
template <class F>
bool ReadFormat(UINT format, F reader) {
  HANDLE handle = GetClipboardData(format);
  if (!handle) return false;
  const SIZE_T size = GlobalSize(handle);
  const void* p = GlobalLock(handle);
  if (!p) return false;
  const bool ok = reader(static_cast<const std::uint8_t*>(p), std::size_t(size));
  GlobalUnlock(handle);
  return ok;
}

HWND ClipboardOwner() { return GetActiveWindow(); }

bool ReadBitmap(Painter::cPicture& out) {
  HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  if (!bitmap) return false;
  BITMAP info{};
  if (!GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0 ||
      info.bmWidth > Painter::kMaxPictureSide || info.bmHeight > Painter::kMaxPictureSide)
    return false;
  Painter::cPicture picture;
  if (!picture.Create32(info.bmWidth, info.bmHeight)) return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = info.bmWidth;
  bi.bmiHeader.biHeight = -info.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  HDC dc = GetDC(nullptr);
  bool ok = true;
  for (int y = 0; y < info.bmHeight && ok; ++y) {
    // Row by row, as the picture's rows need not follow one another.
    BITMAPINFO row = bi;
    row.bmiHeader.biHeight = -1;
    ok = GetDIBits(dc, bitmap, UINT(info.bmHeight - 1 - y), 1, picture.Row(y), &row, DIB_RGB_COLORS) == 1;
  }
  ReleaseDC(nullptr, dc);
  if (!ok) return false;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) picture.Row(y)[4 * x + 3] = 255;
  out.TransferFrom(picture);
  return true;
}

}  // namespace

std::uint32_t RegisterPrivateClipboardFormat() {
  static const std::uint32_t format = RegisterClipboardFormatW(L"Morlaven Clip");
  return format;
}

bool PutPictureOnClipboard(const cMvCopyPicture& copy, bool objects, std::uint32_t backgroundColor) {
  std::vector<std::uint8_t> bytes;
  if (!copy.picture.IsEmpty()) {
    Painter::cPicture composed;
    if (composed.Create32(copy.picture.width, copy.picture.height)) {
      composed.Fill(backgroundColor | 0xFF000000u);
      composed.BlendRect({0, 0}, copy.picture, {0, 0, copy.picture.width, copy.picture.height});
      if (EncodeDib(composed, false, bytes)) SetBlock(CF_DIB, bytes);
    }
    if (EncodeDib(copy.picture, true, bytes)) SetBlock(CF_DIBV5, bytes);
  }
  if (!EncodeClipBlock(copy, objects, bytes)) return false;
  return SetBlock(RegisterPrivateClipboardFormat(), bytes);
}

bool CopyPictureToSystemClipboard(const cMvCopyPicture& copy, bool objects, std::uint32_t backgroundColor) {
  if (!OpenClipboard(ClipboardOwner())) return false;
  EmptyClipboard();
  bool ok = true;
  if (!copy.picture.IsEmpty()) ok = PutPictureOnClipboard(copy, objects, backgroundColor);
  CloseClipboard();
  return ok;
}

bool GetClipboardPictureInfo(cPoint& size) {
  if (!OpenClipboard(ClipboardOwner())) return false;
  bool found = false;
  const UINT own = RegisterPrivateClipboardFormat();
  if (IsClipboardFormatAvailable(own)) {
    found = ReadFormat(own, [&](const std::uint8_t* p, std::size_t n) {
      cClipBlockHeader header;
      if (!ReadClipBlockHeader(p, n, header) || header.objects) return false;
      size = {header.width, header.height};
      return true;
    });
  } else {
    for (UINT format : {UINT(CF_DIBV5), UINT(CF_DIB)}) {
      if (!IsClipboardFormatAvailable(format)) continue;
      found = ReadFormat(format, [&](const std::uint8_t* p, std::size_t n) {
        cDibHeaderInfo info;
        if (!ReadDibHeader(p, n, info)) return false;
        size = {info.width, info.height};
        return true;
      });
      break;
    }
    if (!found && IsClipboardFormatAvailable(CF_BITMAP)) {
      BITMAP info{};
      HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
      if (bitmap && GetObjectW(bitmap, sizeof info, &info)) {
        size = {info.bmWidth, info.bmHeight};
        found = true;
      }
    }
  }
  CloseClipboard();
  return found;
}

bool GetClipboardPicture(cMvCopyPicture& out) {
  if (!OpenClipboard(ClipboardOwner())) return false;
  bool ok = false;
  const UINT own = RegisterPrivateClipboardFormat();
  if (IsClipboardFormatAvailable(own)) {
    ok = ReadFormat(own, [&](const std::uint8_t* p, std::size_t n) { return DecodeClipBlock(p, n, out); });
  } else if (IsClipboardFormatAvailable(CF_DIBV5) || IsClipboardFormatAvailable(CF_DIB)) {
    const UINT format = IsClipboardFormatAvailable(CF_DIBV5) ? CF_DIBV5 : CF_DIB;
    out.placement = {};
    ok = ReadFormat(format, [&](const std::uint8_t* p, std::size_t n) { return DecodeDib(p, n, out.picture); });
    if (ok) out.placement = {0, 0, out.picture.width, out.picture.height};
  } else if (IsClipboardFormatAvailable(CF_BITMAP)) {
    ok = ReadBitmap(out.picture);
    if (ok) out.placement = {0, 0, out.picture.width, out.picture.height};
  }
  CloseClipboard();
  (void)g_privateFormat;
  return ok;
}
