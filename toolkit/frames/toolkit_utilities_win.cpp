/*
 * Runs window-tree operations through one recursive walk, reads file names out of an OLE drop, and
 * sets the wallpaper by two routes. Both drop readers ask the data object for the format, fetch
 * the medium, let CheckedDrop vet its block before the shell's reader touches it, and release the
 * medium last. The wallpaper call tries the shell's COM object first and falls back to the
 * registry plus a system parameter. COM must be initialised on the calling thread for the first
 * route to succeed.
 */
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>
// The active-desktop declarations need the Internet types first.
#include <wininet.h>
#include <shlobj.h>

#include <string>

#include "foundation/wide_string.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/drop_block.h"
#include "toolkit/frames/toolkit_utilities.h"

namespace Window {

namespace {

// The shell's active desktop, by the numbers the shell registers it under.
constexpr GUID kActiveDesktopClass = {0x75048700, 0xEF1F, 0x11D0, {0x98, 0x88, 0x00, 0x60, 0x97, 0xDE, 0xAC, 0xF9}};
constexpr GUID kActiveDesktopInterface = {0xF490EB00, 0x1240, 0x11D1, {0x98, 0x88, 0x00, 0x60, 0x97, 0xDE, 0xAC, 0xF9}};

// Visits a window before its children and asks for the next sibling only after the child's whole
// subtree is done. A visit must therefore not destroy or restack windows, or the sibling chain
// breaks or repeats.
template <class Visit>
void WalkTree(HWND window, Visit visit) {
  if (!window) return;
  visit(window);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) WalkTree(child, visit);
}

FORMATETC DropFormat() { return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

// The drop handle of the medium when its block is one the system's reader can walk
// without leaving it.
HDROP CheckedDrop(const STGMEDIUM& medium) {
  if (medium.tymed != TYMED_HGLOBAL || !medium.hGlobal) return nullptr;
  const SIZE_T size = GlobalSize(medium.hGlobal);
  const void* block = GlobalLock(medium.hGlobal);
  if (!block) return nullptr;
  const int count = CountDropBlockNames(static_cast<const std::uint8_t*>(block), size);
  GlobalUnlock(medium.hGlobal);
  // A count of 0 still passes; only a negative one rejects the block. The handle remains the
  // medium's, so it is valid only until ReleaseStgMedium.
  return count < 0 ? nullptr : static_cast<HDROP>(medium.hGlobal);
}

// The registry's WallpaperStyle and TileWallpaper for a WPSTYLE_* value.
void WriteWallpaperStyle(std::int32_t style) {
  const wchar_t* value = L"0";
  const wchar_t* tile = L"0";
  // Both values get written for each style, so an earlier tile setting cannot linger: style 4
  // gives WallpaperStyle "10" and TileWallpaper "0". Unlisted numbers end as "0" and "0".
  switch (style) {
    case 1: tile = L"1"; break;      // tile
    case 2: value = L"2"; break;     // stretch
    case 3: value = L"6"; break;     // keep aspect
    case 4: value = L"10"; break;    // crop to fit
    case 5: value = L"22"; break;    // span
    default: break;                  // centre
  }
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return;
  }
  // REG_SZ sizes are in bytes and include the terminator: "10" takes (2 + 1) * 2 = 6.
  RegSetValueExW(key, L"WallpaperStyle", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                 DWORD((wcslen(value) + 1) * sizeof(wchar_t)));
  RegSetValueExW(key, L"TileWallpaper", 0, REG_SZ, reinterpret_cast<const BYTE*>(tile),
                 DWORD((wcslen(tile) + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

bool ActiveDesktopWallpaper(const wchar_t* path, std::int32_t style) {
  IActiveDesktop* desktop = nullptr;
  if (FAILED(CoCreateInstance(kActiveDesktopClass, nullptr, CLSCTX_INPROC_SERVER, kActiveDesktopInterface,
                              reinterpret_cast<void**>(&desktop))) ||
      !desktop) {
    return false;
  }
  bool ok = SUCCEEDED(desktop->SetWallpaper(path, 0));
  if (ok) {
    WALLPAPEROPT options = {};
    options.dwSize = sizeof(options);
    options.dwStyle = DWORD(style);
    ok = SUCCEEDED(desktop->SetWallpaperOptions(&options, 0));
  }
  // The two calls before only stage the change; it takes effect here. If either failed, this is
  // skipped and the staged values go with the object.
  if (ok) ok = SUCCEEDED(desktop->ApplyChanges(AD_APPLY_ALL));
  desktop->Release();
  return ok;
}

}  // namespace

// SetCursor returns the cursor it replaces, so nested scopes unwind in order. The system's wait
// cursor is shared and needs no destroying.
cWaitCursor::cWaitCursor() : cursor(SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)))) {}
cWaitCursor::~cWaitCursor() { SetCursorHandle(*this); }

void SetCursorHandle(const cWaitCursor& holder) { SetCursor(holder.cursor); }

void RedrawWindowTree(WindowHandle window) {
  // Only marks the areas; painting follows with later paint messages.
  WalkTree(window, [](HWND w) { RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME); });
}

void RefreshWindowTexts(WindowHandle window) { UpdateTreeTexts(window); }

void RecalcWindowLayout(WindowHandle window) {
  WalkTree(window, [](HWND w) {
    if (cWindow* object = cWindow::FromHandle(w)) object->RecalcLayout();
  });
}

int GetDroppedFileNames(IDataObject* object, Container::cStringList& names) {
  if (!object) return 0;
  FORMATETC format = DropFormat();
  if (object->QueryGetData(&format) != S_OK) return 0;
  STGMEDIUM medium = {};
  if (object->GetData(&format, &medium) != S_OK) return 0;
  int count = 0;
  if (HDROP drop = CheckedDrop(medium)) {
    GetDropFileNames(drop, names);
    count = int(names.GetCount());
  }
  ReleaseStgMedium(&medium);
  return count;
}

bool GetDroppedFileName(IDataObject* object, Container::cWideString& name) {
  if (!object) return false;
  FORMATETC format = DropFormat();
  if (object->QueryGetData(&format) != S_OK) return false;
  STGMEDIUM medium = {};
  if (object->GetData(&format, &medium) != S_OK) return false;
  bool found = false;
  if (HDROP drop = CheckedDrop(medium)) {
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
      const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
      // The queried length excludes the terminator, so a name of 8 characters needs a buffer of 9.
      std::wstring buffer(length + 1, L'\0');
      if (DragQueryFileW(drop, 0, buffer.data(), length + 1) > 0) {
        name = reinterpret_cast<const char16_t*>(buffer.c_str());
        found = true;
      }
    }
  }
  ReleaseStgMedium(&medium);
  return found;
}

bool SetDesktopWallpaper(const char16_t* path, std::int32_t style) {
  if (!path) return false;
  const auto* wide = reinterpret_cast<const wchar_t*>(path);
  if (ActiveDesktopWallpaper(wide, style)) return true;
  // Must precede the system call, which reads the style from the registry as it applies the
  // picture.
  WriteWallpaperStyle(style);
  return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(wide),
                               SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != FALSE;
}

}  // namespace Window
