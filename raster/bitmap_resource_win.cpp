// The picture half of the application's resource operations: it needs the raster
// layer, which the foundation's application module cannot link.
#include <windows.h>

#include "foundation/application.h"
#include "raster/bitmap_resource.h"
#include "raster/picture_list.h"

namespace Application {

bool cModule::LoadBitmapPicture(Painter::cPicture& picture, int number) const {
  if (!m_handle) return false;
  HMODULE module = reinterpret_cast<HMODULE>(m_handle);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(number), MAKEINTRESOURCEW(2));
  if (!found) return false;
  const DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return false;
  return Painter::DecodeBitmapResource(static_cast<const std::uint8_t*>(data), size, picture);
}

bool cWinApp::LoadBitmapStrip(Painter::cPictureList& list, int number, int count) {
  const cModule* module = BitmapModule(number);
  Painter::cPicture strip;
  if (!module || !module->LoadBitmapPicture(strip, number) || count < 0) return false;
  return list.AddSlices(strip, std::size_t(count));
}

bool cWinApp::LoadBitmapStripScaled(Painter::cPictureList& list, int number, int count, int height) {
  const cModule* module = BitmapModule(number);
  Painter::cPicture strip;
  if (!module || !module->LoadBitmapPicture(strip, number) || count < 0) return false;
  if (strip.height == height) return list.AddSlices(strip, std::size_t(count));
  // Wider arithmetic: a tall target of a wide strip must not overflow the product.
  const std::int64_t width = std::int64_t(height) * strip.width / strip.height;
  if (height < 1 || width < 1 || width > Painter::kMaxPictureSide || height > Painter::kMaxPictureSide) return false;
  Painter::cPicture scaled;
  if (!scaled.Create32(std::int32_t(width), height)) return false;
  scaled.Fill(0);  // the area average may leave a pixel's colour as it was
  scaled.StretchFrom(cRect(0, 0, std::int32_t(width), height), strip, cRect(0, 0, strip.width, strip.height), 2);
  return list.AddSlices(scaled, std::size_t(count));
}

}  // namespace Application
