// The shell's image extractor behind the loader.
#include <windows.h>
#include <shlobj.h>

#include <cstring>

#include "browser/shell_thumbnail.h"
#include "foundation/utf.h"
#include "raster/gdi_win.h"

namespace {

// IID_IExtractImage, spelled out: not every import library carries it.
const IID kIidExtractImage = {0xBB2E617C, 0x0920, 0x11D1, {0x9A, 0x0B, 0x00, 0xC0, 0x4F, 0xC2, 0xD6, 0xC1}};

}  // namespace

std::unique_ptr<Painter::cPicture> ExtractShellThumbnail(IShellFolder* folder, const ItemIdList* child, cPoint box,
                                                         const cThumbnailGrid* grid) {
  if (!folder || !child || box.x <= 0 || box.y <= 0) return nullptr;
  IExtractImage* extractor = nullptr;
  LPCITEMIDLIST items[1] = {child};
  if (FAILED(folder->GetUIObjectOf(nullptr, 1, items, kIidExtractImage, nullptr,
                                   reinterpret_cast<void**>(&extractor))) ||
      !extractor)
    return nullptr;
  std::unique_ptr<Painter::cPicture> result;
  wchar_t location[MAX_PATH] = {};
  DWORD priority = 0;
  SIZE wanted = {box.x, box.y};
  DWORD flags = 0;
  HBITMAP bitmap = nullptr;
  // GetLocation has to come first: it hands the extractor the wanted size and 32-bit depth that
  // Extract then works from. The test is for S_OK itself, so a waiting extractor (E_PENDING) ends
  // here like any error. wanted is an in-out value, so the size used below is read from the
  // bitmap.
  if (extractor->GetLocation(location, MAX_PATH, &priority, &wanted, 32, &flags) == S_OK &&
      SUCCEEDED(extractor->Extract(&bitmap)) && bitmap) {
    BITMAP info = {};
    if (GetObjectW(bitmap, sizeof(info), &info) && info.bmWidth > 0 && info.bmHeight != 0) {
      GDI::cDIBPicture dib;
      // A negative height stands for its magnitude, so -96 gives a 96-row picture.
      const LONG height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
      if (dib.Create(SIZE{info.bmWidth, height}) && dib.dib && !dib.IsEmpty()) {
        // The copy goes into a picture whose alpha bytes can be read. GDI may queue drawing, so
        // GdiFlush has to run before PixelAt reads the memory directly.
        GDI::CopyBitmap(dib.dib, bitmap);
        GdiFlush();
        // A bitmap without any alpha is opaque, not invisible.
        bool anyAlpha = false;
        // One pixel with a non-zero alpha settles it: the inner break and the outer condition end
        // the scan, and the alpha bytes stay as the extractor made them.
        for (std::int32_t y = 0; y < dib.height && !anyAlpha; ++y)
          for (std::int32_t x = 0; x < dib.width; ++x)
            if (dib.PixelAt(x, y)[3]) {
              anyAlpha = true;
              break;
            }
        if (!anyAlpha)
          for (std::int32_t y = 0; y < dib.height; ++y)
            for (std::int32_t x = 0; x < dib.width; ++x) dib.PixelAt(x, y)[3] = 0xFF;
        result = MakeFittedThumbnail(box, dib, false, grid);
      }
    }
    // Extract gave the bitmap to the caller, so it is deleted here also when no picture came of
    // it.
    DeleteObject(bitmap);
  }
  extractor->Release();
  return result;
}

std::unique_ptr<Painter::cPicture> LoadShellThumbnailByPath(const char16_t* path, cPoint box,
                                                            const cThumbnailGrid* grid) {
  cPidl absolute(ShellPidlFromPath(path));
  if (!absolute) return nullptr;
  cPidl parent, child;
  const int split = ShellPidlSplit(absolute.Get(), parent.Out(), child.Out());
  if (split == 0 || split < 0) return nullptr;
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return nullptr;
  std::unique_ptr<Painter::cPicture> result;
  IShellFolder* folder = nullptr;
  // The parent list counts from the desktop, so the desktop folder binds it; the child list is
  // relative to the folder bound here.
  if (SUCCEEDED(desktop->BindToObject(parent.Get(), nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))) &&
      folder) {
    result = ExtractShellThumbnail(folder, child.Get(), box, grid);
    folder->Release();
  }
  desktop->Release();
  return result;
}

cShellFolderThumbnailSource::cShellFolderThumbnailSource(IShellFolder* folder) : m_folder(folder) {
  if (m_folder) m_folder->AddRef();
}

cShellFolderThumbnailSource::~cShellFolderThumbnailSource() {
  if (m_folder) m_folder->Release();
}

std::unique_ptr<Painter::cPicture> cShellFolderThumbnailSource::Extract(const ItemIdList* child, cPoint box,
                                                                        const cThumbnailGrid* grid) {
  // A null folder from the constructor is passed on and gives null there.
  return ExtractShellThumbnail(m_folder, child, box, grid);
}
