#include <windows.h>

#include <algorithm>
#include <cstring>

#include "editor/clipboard.h"

namespace {

const std::uint32_t g_privateFormat = RegisterPrivateClipboardFormat();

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

// A moveable block of `size` bytes filled by `write`; null when it cannot be made.
template <class W>
HGLOBAL MakeBlockOf(std::uint64_t size, W write) {
  if (size == 0 || size > SIZE_T(-1)) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(size));
  if (!block) return nullptr;
  if (auto* p = static_cast<std::uint8_t*>(GlobalLock(block))) {
    write(p);
    GlobalUnlock(block);
    return block;
  }
  GlobalFree(block);
  return nullptr;
}

// The format's block of the copy, written straight into system memory (the
// 24-bit DIB composed over the background row by row).
HGLOBAL RenderFormat(UINT format, const cMvCopyPicture& copy, bool objects, std::uint32_t background) {
  if (format == CF_DIB)
    return MakeBlockOf(DibSize(copy.picture, false),
                       [&](std::uint8_t* p) { WriteDib(copy.picture, false, p, &background); });
  if (format == CF_DIBV5)
    return MakeBlockOf(DibSize(copy.picture, true), [&](std::uint8_t* p) { WriteDib(copy.picture, true, p); });
  if (format == RegisterPrivateClipboardFormat())
    return MakeBlockOf(ClipBlockSize(copy), [&](std::uint8_t* p) { WriteClipBlock(copy, objects, p); });
  return nullptr;
}

// What this program put on the clipboard with its formats left to render: each
// is made only when a reader asks (another program, a paste, or all of them as
// the owner window goes), so a copy holds one picture, shared with the copy
// picture, until then.
struct cDelayedCopy {
  cMvCopyPicture copy;
  bool objects = false;
  std::uint32_t background = 0;
  std::vector<UINT> pending;  // formats not rendered yet
};
cDelayedCopy g_delayed;

bool RenderDelayed(UINT format) {
  auto it = std::find(g_delayed.pending.begin(), g_delayed.pending.end(), format);
  if (it == g_delayed.pending.end()) return false;
  g_delayed.pending.erase(it);
  HGLOBAL block = RenderFormat(format, g_delayed.copy, g_delayed.objects, g_delayed.background);
  if (!block) return false;
  if (!SetClipboardData(format, block)) {
    GlobalFree(block);
    return false;
  }
  // Every format made: the picture is no longer needed.
  if (g_delayed.pending.empty()) g_delayed.copy = cMvCopyPicture{};
  return true;
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_RENDERFORMAT:
      RenderDelayed(UINT(wParam));
      return 0;
    case WM_RENDERALLFORMATS:
      if (OpenClipboard(window)) {
        if (GetClipboardOwner() == window)
          while (!g_delayed.pending.empty()) RenderDelayed(g_delayed.pending.front());
        CloseClipboard();
      }
      return 0;
    case WM_DESTROYCLIPBOARD:
      g_delayed = cDelayedCopy{};
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// A message-only window that owns the clipboard while the program's copy is on it.
HWND DelayedOwner() {
  static HWND owner = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"MvClipboardOwner";
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, L"MvClipboardOwner", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }();
  return owner;
}

}  // namespace

std::uint32_t RegisterPrivateClipboardFormat() {
  static const std::uint32_t format = RegisterClipboardFormatW(L"Morlaven Clip");
  return format;
}

bool PutPictureOnClipboard(const cMvCopyPicture& copy, bool objects, std::uint32_t backgroundColor) {
  // The caller's window owns the clipboard and renders nothing later: every
  // format now, one block at a time, each written straight into its block.
  const UINT own = RegisterPrivateClipboardFormat();
  for (UINT format : {UINT(CF_DIB), UINT(CF_DIBV5), own}) {
    if (format != own && copy.picture.IsEmpty()) continue;
    HGLOBAL block = RenderFormat(format, copy, objects, backgroundColor);
    if (block && !SetClipboardData(format, block)) {
      GlobalFree(block);
      block = nullptr;
    }
    if (format == own) return block != nullptr;
  }
  return false;
}

bool CopyPictureToSystemClipboard(const cMvCopyPicture& copy, bool objects, std::uint32_t backgroundColor) {
  HWND owner = DelayedOwner();
  if (!OpenClipboard(owner ? owner : ClipboardOwner())) return false;
  // The previous copy of ours goes with it (WM_DESTROYCLIPBOARD).
  EmptyClipboard();
  bool ok = true;
  if (!copy.picture.IsEmpty()) {
    if (owner) {
      // The picture is shared, not copied: its formats are made when asked for.
      g_delayed.copy.picture.Assign(copy.picture);
      g_delayed.copy.placement = copy.placement;
      g_delayed.objects = objects;
      g_delayed.background = backgroundColor;
      g_delayed.pending = {UINT(CF_DIB), UINT(CF_DIBV5), RegisterPrivateClipboardFormat()};
      for (UINT format : g_delayed.pending) SetClipboardData(format, nullptr);
    } else {
      ok = PutPictureOnClipboard(copy, objects, backgroundColor);
    }
  }
  CloseClipboard();
  return ok;
}

void RenderClipboardFormatsNow() {
  HWND owner = DelayedOwner();
  if (!owner) return;
  // Another program (under Wine, the clipboard's bridge reading a large copy) may hold the
  // clipboard open for a moment: ask again before giving up.
  for (int attempt = 0; attempt < 40 && !g_delayed.pending.empty(); ++attempt) {
    if (attempt > 0) Sleep(50);
    SendMessageW(owner, WM_RENDERALLFORMATS, 0, 0);
  }
  // The owner goes now, while the copy it renders from still lives: left to the process
  // end, the system asked it to render after the copy's memory was gone.
  DestroyWindow(owner);
  g_delayed = cDelayedCopy{};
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
