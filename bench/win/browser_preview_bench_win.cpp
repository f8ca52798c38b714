// The browser's preview reaching the info panels, in the browser test executable's bench
// mode (win64 under Wine; a disabled test, so the test runs never time anything):
//
//   wine build/win64/tests/test_browser.exe --gtest_also_run_disabled_tests
//        --gtest_filter='BrowserPreviewBench.*'
//
// A 6000 x 4000 JPEG (96 MB in 32 bits) is the current item; once the worker has loaded
// it, the list's post (WM_USER+1) is sent again and timed on the interface thread, with
// the thumbnail panel keeping what it is given, as in the program. Beside it, in the same
// run: one copy of that picture (what the list did with every post before, and the panel
// once more) and a bare memcpy of its bytes. The panel's pixels are compared with those of
// a panel given its own copy.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "browser/browser_hooks.h"
#include "browser/file_browse_panels.h"
#include "dialogs/histogram.h"
#include "editor/view/thumbnail_panel.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/application.h"
#include "foundation/path.h"
#include "settings/program_settings.h"
#include "toolkit/controls/column_header.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/test_skin_win.h"

namespace {

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

Application::cWinApp& BenchApp() {
  static Application::cWinApp app;
  return app;
}

template <class F>
bool PumpUntil(F condition, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (condition()) return true;
    Sleep(5);
  }
  return condition();
}

class cHost : public Window::cWindow {};

TEST(BrowserPreviewBench, DISABLED_HandOverBesideACopy) {
  OleInitialize(nullptr);
  TestSkin::cTestSkin skin;
  Skin::cSkin* previousSkin = Skin::GetCurrentSkin();
  Window::InitWindowToolkit(BenchApp(), &skin, nullptr, 133);
  Application::cWinApp* previousApp = Application::g_app;
  Application::g_app = &BenchApp();
  if (!BenchApp().GetExecutableModule().GetHandle())
    BenchApp().GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)),
                                            false);
  Window::cTreeWindow::RegisterClass();
  Window::cListBox::RegisterClass();
  Window::cToolWindow::RegisterClass();
  Window::cTabWindow::RegisterClass();
  Window::SetListHeaderFactory([]() -> Window::cListHeader* { return new Window::cColumnHeader; });

  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root = std::wstring(temp) + L"mv_preview_bench_" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(root.c_str(), nullptr);
  const std::wstring file = root + L"\\photo.jpg";
  PictureFile::cPictureFileFactory factory;
  {
    Painter::cPicture photo;
    ASSERT_TRUE(photo.Create32(6000, 4000));
    std::uint32_t seed = 7;
    for (int y = 0; y < photo.height; ++y)
      for (int x = 0; x < photo.width; ++x) {
        seed = seed * 1664525u + 1013904223u;
        std::uint8_t* p = photo.PixelAt(x, y);
        p[0] = std::uint8_t(x * 255 / 5999 + (seed >> 29));
        p[1] = std::uint8_t((x / 7 + y / 9) % 2 ? 190 : 60);
        p[2] = std::uint8_t(y * 255 / 3999);
        p[3] = 255;
      }
    ASSERT_TRUE(factory.SavePicture(photo, reinterpret_cast<const char16_t*>(file.c_str()),
                                    PictureFile::cPictureSaveOptions{}));
  }

  cProgramSettings settings;
  cBrowserHooks saved = BrowserHooks();
  cBrowserHooks& h = BrowserHooks();
  h = cBrowserHooks{};
  h.factory = [&factory] { return &factory; };
  h.settings = [&settings] { return &settings; };
  cHost host;
  ASSERT_TRUE(host.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 900, 500}, nullptr, 0, nullptr));
  cFileBrowsePanel panel;
  ASSERT_TRUE(panel.Create(&host, 36971));
  MoveWindow(panel.GetHandle(), 0, 0, 700, 500, TRUE);
  cThumbnailPanel thumbnail, copied;
  ASSERT_TRUE(thumbnail.Create(host.GetHandle()));
  ASSERT_TRUE(copied.Create(host.GetHandle()));
  MoveWindow(thumbnail.GetHandle(), 700, 0, 200, 150, TRUE);
  MoveWindow(copied.GetHandle(), 700, 200, 200, 150, TRUE);
  int shown = 0;
  Histogram::cHistogramCounts counts;
  double panelMs = 1e30, histogramMs = 1e30;
  h.showPicture = [&](const std::shared_ptr<const Painter::cPicture>& p, const Histogram::cHistogramCounts* given) {
    const bool photo = p && p->width == 6000;
    double t = Now();
    thumbnail.SetSharedPicture(p);
    if (photo) panelMs = std::min(panelMs, Now() - t);
    // The histogram panel counts what it is shown, as in the program.
    t = Now();
    if (given)
      counts = *given;
    else
      counts.Count(p.get());
    if (photo) histogramMs = std::min(histogramMs, Now() - t);
    if (photo) ++shown;
  };

  cBrowseListView& list = panel.GetList();
  ASSERT_TRUE(panel.BrowseToFolder(Container::cWideString(reinterpret_cast<const char16_t*>(file.c_str()))));
  const Container::cWideString wanted(reinterpret_cast<const char16_t*>(file.c_str()));
  ASSERT_TRUE(PumpUntil([&] { return list.FindItemByPath(wanted.c_str()) >= 0; }, 10));
  const std::int64_t index = list.FindItemByPath(wanted.c_str());
  list.ClearSelection();
  list.SelectItem(index, false, false);
  list.SetCurrentItem(index);
  list.ShowPreview(false);
  ASSERT_TRUE(PumpUntil([&] { return shown > 0; }, 90));

  double ours = 1e30, copy = 1e30, bare = 1e30;
  for (int round = 0; round < 9; ++round) {
    const int before = shown;
    double t = Now();
    SendMessageW(list.GetHandle(), cBrowseListView::kPreviewLoadedMessage, 0, 0);
    ours = std::min(ours, Now() - t);
    EXPECT_EQ(shown, before + 1);
    const Painter::cPicture& picture = list.GetShownPicture();
    // A copy of its own (a shared copy costs nothing until written).
    t = Now();
    Painter::cPicture duplicate;
    duplicate.Create32(picture.width, picture.height);
    duplicate.CopyPixels(picture);
    copy = std::min(copy, Now() - t);
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[std::size_t(picture.stride) * picture.height]);
    std::memset(bytes.get(), 0, std::size_t(picture.stride) * picture.height);  // its pages in place first
    t = Now();
    std::memcpy(bytes.get(), picture.pixels, std::size_t(picture.stride) * picture.height);
    bare = std::min(bare, Now() - t);
    if (round == 0) {
      // The shared picture shows the same pixels as a copy given to a panel of its own.
      copied.SetPicture(&duplicate);
      EXPECT_EQ(&thumbnail.GetOwnPicture(), &list.GetShownPicture());
      const Painter::cPicture& a = thumbnail.GetBox().GetBuffer();
      const Painter::cPicture& b = copied.GetBox().GetBuffer();
      ASSERT_EQ(a.width, b.width);
      ASSERT_EQ(a.height, b.height);
      for (int y = 0; y < a.height; ++y)
        EXPECT_EQ(std::memcmp(a.Row(y), b.Row(y), std::size_t(a.width) * 4), 0) << y;
    }
  }
  std::printf("6000 x 4000 preview to the panels on the interface thread: ours %.3f ms (thumbnail panel %.3f ms, "
              "histogram count %.3f ms); one copy of the pixels %.2f ms; memcpy %.2f ms\n",
              ours, panelMs, histogramMs, copy, bare);

  h.showPicture = nullptr;
  copied.Destroy();
  thumbnail.Destroy();
  panel.Destroy();
  host.Destroy();
  TestSkin::PumpMessages();
  BrowserHooks() = saved;
  Window::SetListHeaderFactory(nullptr);
  DeleteFileW(file.c_str());
  RemoveDirectoryW(root.c_str());
  Skin::SetCurrentSkin(previousSkin);
  Application::g_app = previousApp;
}

}  // namespace
