#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/wide_string.h"
#include "toolkit/core/window.h"
#include "toolkit/frames/toolkit_utilities.h"

using Window::cWindow;

namespace {

// A data object offering one CF_HDROP block (a fresh copy for every GetData), or none.
class cDropObject : public IDataObject {
 public:
  explicit cDropObject(std::vector<std::uint8_t> block, bool offer = true) : m_block(std::move(block)), m_offer(offer) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (id == IID_IUnknown || id == IID_IDataObject) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override { return --m_references; }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, m_block.size());
    if (!memory) return E_OUTOFMEMORY;
    std::memcpy(GlobalLock(memory), m_block.data(), m_block.size());
    GlobalUnlock(memory);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory;
    medium->pUnkForRelease = nullptr;
    ++gets;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return m_offer && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

  int gets = 0;

 private:
  std::vector<std::uint8_t> m_block;
  bool m_offer;
  ULONG m_references = 1;
};

// A DROPFILES header and the wide names, each with its NUL, then the final NUL.
std::vector<std::uint8_t> DropBlock(const std::vector<std::wstring>& names) {
  DROPFILES header = {};
  header.pFiles = sizeof(DROPFILES);
  header.fWide = TRUE;
  std::vector<std::uint8_t> block(reinterpret_cast<const std::uint8_t*>(&header),
                                  reinterpret_cast<const std::uint8_t*>(&header) + sizeof(header));
  for (const std::wstring& name : names) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.c_str());
    block.insert(block.end(), bytes, bytes + (name.size() + 1) * sizeof(wchar_t));
  }
  block.push_back(0);
  block.push_back(0);
  return block;
}

class cTextCounter : public cWindow {
 public:
  void UpdateTexts() override { ++texts; }
  void RecalcLayout() override { ++layouts; }
  int texts = 0;
  int layouts = 0;
};

}  // namespace

TEST(ToolkitUtilities, DroppedNamesAppendToTheList) {
  cDropObject object(DropBlock({L"C:\\one.png", L"C:\\two words.jpg", L"D:\\three.bmp"}));
  Container::cStringList names;
  names.Add(u"first");
  names.Add(u"second");
  EXPECT_EQ(Window::GetDroppedFileNames(&object, names), 5);
  ASSERT_EQ(names.GetCount(), 5u);
  EXPECT_TRUE(names[2] == u"C:\\one.png");
  EXPECT_TRUE(names[3] == u"C:\\two words.jpg");
  Container::cWideString name;
  EXPECT_TRUE(Window::GetDroppedFileName(&object, name));
  EXPECT_TRUE(name == u"C:\\one.png");
}

TEST(ToolkitUtilities, MissingOrMalformedDropsGiveNothing) {
  cDropObject none(DropBlock({L"C:\\a.png"}), false);
  Container::cStringList names;
  Container::cWideString name(u"kept");
  EXPECT_EQ(Window::GetDroppedFileNames(&none, names), 0);
  EXPECT_FALSE(Window::GetDroppedFileName(&none, name));
  EXPECT_EQ(none.gets, 0);

  std::vector<std::uint8_t> whole = DropBlock({L"C:\\a.png", L"C:\\b.png"});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> block;
  } cases[] = {
      {"truncated header", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 12)},
      {"cut inside a name", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 30)},
      {"without the final NUL", std::vector<std::uint8_t>(whole.begin(), whole.end() - 2)},
      {"offset past the block", [&] {
         std::vector<std::uint8_t> b = whole;
         b[0] = 0xF0;
         return b;
       }()},
  };
  for (const Case& c : cases) {
    cDropObject object(c.block);
    names.Add(u"kept");
    const std::size_t before = names.GetCount();
    EXPECT_EQ(Window::GetDroppedFileNames(&object, names), 0) << c.name;
    EXPECT_EQ(names.GetCount(), before) << c.name;
    EXPECT_FALSE(Window::GetDroppedFileName(&object, name)) << c.name;
    EXPECT_EQ(object.gets, 2) << c.name;
  }
  EXPECT_TRUE(name == u"kept");
  cDropObject empty(DropBlock({}));
  EXPECT_FALSE(Window::GetDroppedFileName(&empty, name));
}

TEST(ToolkitUtilities, TreeWalksPassWindowsWithoutObjects) {
  cWindow::RegisterClass();
  cTextCounter top;
  ASSERT_TRUE(top.Create(0, u"", WS_POPUP, cRect(0, 0, 100, 100), nullptr, 0, nullptr));
  HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 50, 50, top.GetHandle(), nullptr, nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  cTextCounter inner, sibling;
  ASSERT_TRUE(inner.Create(0, u"", WS_CHILD, cRect(0, 0, 10, 10), plain, 0, nullptr));
  ASSERT_TRUE(sibling.Create(0, u"", WS_CHILD, cRect(0, 0, 10, 10), top.GetHandle(), 0, nullptr));
  Window::RefreshWindowTexts(top.GetHandle());
  Window::RecalcWindowLayout(plain);
  EXPECT_EQ(top.texts, 1);
  EXPECT_EQ(inner.texts, 1);
  EXPECT_EQ(sibling.texts, 1);
  EXPECT_EQ(top.layouts, 0);
  EXPECT_EQ(inner.layouts, 1);
  Window::RedrawWindowTree(top.GetHandle());
  inner.Destroy();
  sibling.Destroy();
  DestroyWindow(plain);
  top.Destroy();
}

TEST(ToolkitUtilities, WaitCursorPutsTheCursorBack) {
  HCURSOR arrow = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  HCURSOR wait = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT));
  SetCursor(arrow);
  {
    Window::cWaitCursor scope;
    EXPECT_EQ(scope.cursor, arrow);
    EXPECT_EQ(GetCursor(), wait);
  }
  EXPECT_EQ(GetCursor(), arrow);
}

TEST(ToolkitUtilities, WallpaperFallsBackToTheSystemParameter) {
  EXPECT_FALSE(Window::SetDesktopWallpaper(nullptr, 2));
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // A 2 x 2 24-bit bitmap file.
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  const std::wstring path = std::wstring(folder) + L"mv_wallpaper_test.bmp";
  const std::uint8_t file[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0,
                               0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(handle, file, sizeof(file), &written, nullptr);
  CloseHandle(handle);
  EXPECT_TRUE(Window::SetDesktopWallpaper(reinterpret_cast<const char16_t*>(path.c_str()), 2));
  wchar_t current[MAX_PATH] = {};
  SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, current, 0);
  EXPECT_EQ(std::wstring(current), path);
  DeleteFileW(path.c_str());
  CoUninitialize();
}
