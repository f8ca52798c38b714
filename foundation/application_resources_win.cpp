/*
 * Looks up bitmap, version and language resources through Win32 and copies or loads what it finds.
 * The application asks the resource module first and falls back to the executable, while the
 * language lookup goes straight to the recorded instance. Resource memory is read in place and
 * belongs to its module, so nothing here frees it.
 */
#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include "foundation/application.h"
#include "foundation/application_resources.h"
#include "foundation/utf.h"

namespace Application {

namespace {

constexpr int kToolbarBitmap = 1291;
constexpr COLORREF kToolbarMask = RGB(0xC0, 0xC0, 0xC0);
// The fixed record starts this far into the version block.
constexpr DWORD kFixedInfoOffset = 40;

HMODULE AsModule(ModuleHandle handle) { return reinterpret_cast<HMODULE>(handle); }

}  // namespace

bool cModule::HasBitmap(int number) const {
  // Type 2 is the platform's RT_BITMAP. The handle test keeps an unattached module from answering
  // for the executable, which is what a null handle means to FindResourceW.
  return m_handle && FindResourceW(AsModule(m_handle), MAKEINTRESOURCEW(number), MAKEINTRESOURCEW(2)) != nullptr;
}

bool cModule::GetVersionInfo(VS_FIXEDFILEINFO& info) const {
  if (!m_handle) return false;
  HRSRC found = FindResourceW(AsModule(m_handle), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));
  if (!found) return false;
  const DWORD size = SizeofResource(AsModule(m_handle), found);
  HGLOBAL loaded = LoadResource(AsModule(m_handle), found);
  const void* block = loaded ? LockResource(loaded) : nullptr;
  // A version block too short for the record is no version at all.
  if (!block || size < kFixedInfoOffset + sizeof(VS_FIXEDFILEINFO)) return false;
  // Copied as bytes at the very end, so info is untouched on a false return and the block needs no
  // alignment.
  std::memcpy(&info, static_cast<const std::uint8_t*>(block) + kFixedInfoOffset, sizeof(VS_FIXEDFILEINFO));
  return true;
}

void cImageListHolder::Reset(_IMAGELIST* list) {
  // Resetting to the list already held must not destroy it.
  if (handle && handle != list) ImageList_Destroy(handle);
  handle = list;
}

int cImageListHolder::GetCount() const { return handle ? ImageList_GetImageCount(handle) : 0; }

const cModule* cWinApp::BitmapModule(int number) const {
  if (m_resources.HasBitmap(number)) return &m_resources;
  if (m_executable.HasBitmap(number)) return &m_executable;
  return nullptr;
}

Container::cWideString cWinApp::GetVersionText() {
  VS_FIXEDFILEINFO info{};
  Container::cWideString text;
  // The second call runs when the first finds nothing. Each field packs two numbers: 0x00010002
  // and 0x00030004 give 1.2.3.4.
  if (m_resources.GetVersionInfo(info) || m_executable.GetVersionInfo(info)) {
    text.Format(u"%d.%d.%d.%d", int(HIWORD(info.dwFileVersionMS)), int(LOWORD(info.dwFileVersionMS)),
                int(HIWORD(info.dwFileVersionLS)), int(LOWORD(info.dwFileVersionLS)));
  }
  return text;
}

bool cWinApp::LoadToolbarImageList(cImageListHolder& holder, int imageWidth) {
  const cModule* module = m_resources.HasBitmap(kToolbarBitmap) ? &m_resources : &m_executable;
  HIMAGELIST list = ImageList_LoadImageW(AsModule(module->GetHandle()), MAKEINTRESOURCEW(kToolbarBitmap),
                                         imageWidth, 4, kToolbarMask, IMAGE_BITMAP, 0);
  // The new list is loaded before the old one is destroyed; a failed load stores null, so the
  // holder ends up empty.
  holder.Reset(list);
  return list != nullptr;
}

}  // namespace Application

bool LoadLanguageResource(Container::cWideString& out, const char16_t* name) {
  if (!name) return false;
  // The application's instance handle; before Start, null names the executable too.
  HMODULE module = reinterpret_cast<HMODULE>(Application::g_instance);
  HRSRC found = FindResourceW(module, AsWchar(name), L"Language");
  if (!found) return false;
  const DWORD size = SizeofResource(module, found);
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data || size == 0) return false;
  return Application::DecodeLanguageResource(static_cast<const std::uint8_t*>(data), size, out);
}
