// Benches of the main frame's workspace, in the program test executable's bench mode
// (win64 under Wine; disabled tests, so the test runs never time anything):
//
//   wine build/win64/tests/test_app.exe --gtest_also_run_disabled_tests
//        --gtest_filter='WorkspaceBench.*'
//
// They live beside the program's tests because they drive the frame's own classes (the
// layers below app/ may not include its headers). Each prints milliseconds per run.
// - The tab pop-up picture: the hover over a tab whose document has a 6000 x 4000
//   composite, to the pop-up painted; beside GDI's StretchBlt (HALFTONE) of the same
//   pixels into a bitmap of the pop-up's size. Aim: under 20 ms.
// - The window switcher over 20 frames, from Ctrl+Tab to the switcher painted with its
//   thumbnails (1600 x 1200 composites), and over 20 frames without documents. Aim:
//   under 100 ms.
// - The home page refresh of ten 24 MP JPEGs: the page's thumbnail cache loads each
//   (cThumbnailPictureManager::GetPicture, what RefreshRecentFiles asks per file) and a
//   recent list of that style shows them, painted; beside libjpeg-turbo's 1/8 scaled
//   decode of the same files. Aim: within 1.5x.
#include <windows.h>

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/home_page.h"
#include "app/mainframe/main_frame.h"
#include "app/mainframe/window_switch_dialog.h"
#include "app/mv_app.h"
#include "browser/thumbnail_loader.h"
#include "editor/doc.h"
#include "editor/tools/tool.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"

namespace {

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Pump(cMainFrame* frame, DWORD ms = 50) {
  const DWORD end = GetTickCount() + ms;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      if (frame && frame->GetHandle() && frame->PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (GetTickCount() < end);
}

// Gradients with stripes and some noise, so a JPEG of it has a photo's detail.
void PaintPhoto(Painter::cPicture& photo, unsigned which) {
  std::uint32_t seed = 12345u + which;
  for (int y = 0; y < photo.height; ++y)
    for (int x = 0; x < photo.width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      std::uint8_t* p = photo.PixelAt(x, y);
      p[0] = std::uint8_t((x * 255 / photo.width + (seed >> 28)) & 255);
      p[1] = std::uint8_t(((x / 7 + y / 9) % 2 ? 190 : 60) + (seed >> 29));
      p[2] = std::uint8_t((y * 255 / photo.height + which * 40) & 255);
      p[3] = 255;
    }
}

constexpr const char16_t* kChildClass = u"MvBenchWorkspaceChild";
class cChild : public Window::cMDIChildFrame {
 public:
  const char16_t* GetClassName() const override { return kChildClass; }
};

class WorkspaceBench : public ::testing::Test {
 protected:
  void SetUp() override {
    cMainFrame::Seams() = cMainFrame::cSeams{};
    RegisterToolMaker(ToolKind::Select, [] { return std::make_unique<cTool>(); });
    app = std::make_unique<cMvApp>();
    app->GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)), false);
    app->InitSkinAndWindowClasses();
    app->LoadLanguage(false, u"English");
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    children.clear();
    frame.reset();
    g_mainFrame = nullptr;
    cMainFrame::Seams() = cMainFrame::cSeams{};
    cMainFrame::FrameFactories().frameDocument = nullptr;
    ClearToolMakers();
    documents.clear();
    app.reset();
  }
  cMainFrame& Make() {
    frame = std::make_unique<cMainFrame>();
    g_mainFrame = frame.get();
    EXPECT_TRUE(frame->Create(u"Morlaven Pro", false));
    frame->RegisterWorkspaceCommands();
    ShowWindow(frame->GetHandle(), SW_SHOWNORMAL);
    Pump(frame.get());
    return *frame;
  }
  // Children whose documents have composites of the size (none for width 0), shown as
  // view frames so the tab pop-up and the switcher read their documents.
  void OpenChildren(int count, int width, int height) {
    static const std::uint32_t atom = Window::cMDIChildFrame::RegisterChildClass(kChildClass, nullptr, nullptr);
    (void)atom;
    for (int i = 0; i < count; ++i) {
      if (width > 0) {
        documents.push_back(std::make_unique<cMvDoc>());
        Painter::cPicture& composite = documents.back()->GetScene().composite;
        ASSERT_TRUE(composite.Create32(width, height));
        PaintPhoto(composite, unsigned(i));
      }
      children.push_back(std::make_unique<cChild>());
      const std::u16string title = u"Picture " + Utf8ToUtf16(std::to_string(i + 1)) + u".jpg";
      ASSERT_TRUE(children.back()->Create(0, 0, title.c_str(), cRect(10, 10, 300, 200), &frame->GetClient()));
      if (width > 0) owners.push_back({children.back().get(), documents.back().get()});
    }
    cMainFrame::Seams().childKind = [](Window::cWindow*) { return ChildKind::View; };
    cMainFrame::FrameFactories().frameDocument = [this](Window::cMDIChildFrame& child) -> cMvDoc* {
      for (const auto& [c, d] : owners)
        if (c == &child) return d;
      return nullptr;
    };
    Pump(frame.get(), 200);
  }

  std::unique_ptr<cMvApp> app;
  std::unique_ptr<cMainFrame> frame;
  std::vector<std::unique_ptr<cMvDoc>> documents;
  std::vector<std::unique_ptr<cChild>> children;
  std::vector<std::pair<Window::cMDIChildFrame*, cMvDoc*>> owners;
};

TEST_F(WorkspaceBench, DISABLED_TabPopupPicture) {
  cMainFrame& f = Make();
  OpenChildren(1, 6000, 4000);
  Window::cTabWindow* tabs = f.GetTabBar();
  ASSERT_TRUE(tabs && tabs->GetTabCount() >= 1);
  std::int32_t index = -1;
  for (std::int32_t i = 0; i < tabs->GetTabCount(); ++i)
    if (tabs->GetItem(i) && tabs->GetItem(i)->data == static_cast<void*>(children[0].get())) index = i;
  ASSERT_GE(index, 0);
  const Painter::cPicture& composite = documents[0]->GetScene().composite;
  // The peer's source: the same pixels in a DIB section.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = composite.width;
  info.bmiHeader.biHeight = -composite.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP source = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(source, nullptr);
  for (int y = 0; y < composite.height; ++y)
    std::copy_n(composite.PixelAt(0, y), std::size_t(composite.width) * 4,
                static_cast<std::uint8_t*>(bits) + std::size_t(y) * composite.width * 4);
  HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
  HBITMAP target = CreateCompatibleBitmap(screen, 160, 107);
  SelectObject(from, source);
  SelectObject(to, target);
  SetStretchBltMode(to, HALFTONE);
  std::vector<double> ours, peer;
  for (int run = 0; run < 7; ++run) {
    f.HideTabPopup();
    Pump(&f, 100);
    double start = Now();
    f.OnTabHover(index);
    Window::cWindow* popup = f.GetTabPopup();
    ASSERT_TRUE(popup && popup->GetHandle());
    UpdateWindow(popup->GetHandle());
    ours.push_back(Now() - start);
    start = Now();
    StretchBlt(to, 0, 0, 160, 107, from, 0, 0, composite.width, composite.height, SRCCOPY);
    GdiFlush();
    peer.push_back(Now() - start);
  }
  DeleteDC(from);
  DeleteDC(to);
  DeleteObject(source);
  DeleteObject(target);
  ReleaseDC(nullptr, screen);
  std::printf("tab pop-up of a 6000 x 4000 composite, ms (median of 7): ours %.1f  StretchBlt HALFTONE %.1f\n",
              Median(ours), Median(peer));
  std::printf("  ours each:");
  for (double v : ours) std::printf(" %.1f", v);
  std::printf("\n  peer each:");
  for (double v : peer) std::printf(" %.1f", v);
  std::printf("\n");
}

// Ctrl+Tab to the switcher painted with its visible thumbnails, then Esc; ms per open.
std::vector<double> TimeSwitcher(cMainFrame& f, int runs) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    const double start = Now();
    f.SwitchWindow();
    cWindowSwitchDialog* switcher = f.GetWindowSwitcher();
    if (!switcher || !switcher->IsShown()) return {};
    RedrawWindow(switcher->GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    times.push_back(Now() - start);
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
    SendMessageW(switcher->GetList().GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
    Pump(&f, 100);
  }
  return times;
}

TEST_F(WorkspaceBench, DISABLED_WindowSwitcherOverTwentyFrames) {
  cMainFrame& f = Make();
  OpenChildren(20, 1600, 1200);
  const std::vector<double> pictures = TimeSwitcher(f, 7);
  ASSERT_EQ(pictures.size(), 7u);
  ASSERT_EQ(f.GetWindowSwitcher()->GetList().GetItemCount(), 20);
  children.clear();
  owners.clear();
  documents.clear();
  Pump(&f, 200);
  OpenChildren(20, 0, 0);
  const std::vector<double> tiles = TimeSwitcher(f, 7);
  ASSERT_EQ(tiles.size(), 7u);
  std::printf("switcher over 20 frames, Ctrl+Tab to painted, ms (median of 7): 1600 x 1200 documents %.1f  "
              "no documents %.1f\n",
              Median(pictures), Median(tiles));
  std::printf("  documents each:");
  for (double v : pictures) std::printf(" %.1f", v);
  std::printf("\n  no documents each:");
  for (double v : tiles) std::printf(" %.1f", v);
  std::printf("\n");
}

// libjpeg-turbo's decode of the file at 1/8 scale into RGB rows.
bool DecodeEighth(const std::u16string& path, int& width) {
  FILE* file = _wfopen(AsWchar(path.c_str()), L"rb");
  if (!file) return false;
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  cinfo.scale_num = 1;
  cinfo.scale_denom = 8;
  jpeg_start_decompress(&cinfo);
  std::vector<unsigned char> pixels(std::size_t(cinfo.output_width) * cinfo.output_components * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels.data() + std::size_t(cinfo.output_scanline) * cinfo.output_width * cinfo.output_components;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  width = int(cinfo.output_width);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  fclose(file);
  return true;
}

TEST_F(WorkspaceBench, DISABLED_HomePageRefreshOfTenPhotos) {
  cScratchFolder folder;
  std::vector<std::u16string> paths;
  {
    Painter::cPicture photo;
    ASSERT_TRUE(photo.Create32(6000, 4000));
    PictureFile::cPictureFileFactory factory;
    // Sequential, as a camera writes them: a progressive file this large gets the page's
    // stand-in, which would time nothing.
    PictureFile::cPictureSaveOptions options;
    options.jpegMode = 1;
    for (unsigned i = 0; i < 10; ++i) {
      PaintPhoto(photo, i);
      std::u16string path = folder.File("photo" + std::to_string(i) + ".jpg");
      for (char16_t& c : path)
        if (c == u'/') c = u'\\';
      ASSERT_TRUE(factory.SavePicture(photo, path.c_str(), options));
      paths.push_back(path);
    }
  }
  Window::cWindow parent;
  ASSERT_TRUE(parent.Create(0, u"Home bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect(10, 10, 900, 500), nullptr, 0,
                            nullptr));
  PictureFile::cPictureFileFactory factory;
  std::vector<double> ours, peer;
  for (int run = 0; run < 3; ++run) {
    // Every file loaded, as at start-up, by the reduced read the home page's worker makes.
    Window::cListBox recent;
    ASSERT_TRUE(recent.Create(0, u"", 0x50011249, cRect(0, 0, 880, 200), parent.GetHandle(), 1, nullptr));
    recent.SetItemLayout(cPoint{90, 60}, cPoint{94, 64}, cPoint{98, 68});
    Painter::cPictureList pictures;
    std::vector<Painter::cPicture*> refs;
    double start = Now();
    for (const std::u16string& path : paths) {
      const std::size_t slash = path.find_last_of(u'\\');
      Window::cListBox::cItem* item = recent.AddItem(path.c_str() + slash + 1);
      ASSERT_NE(item, nullptr);
      const cPoint side{cThumbnailPictureManager::kLoadSide, cThumbnailPictureManager::kLoadSide};
      std::unique_ptr<Painter::cPicture> picture =
          LoadThumbnailWithinBudget(&factory, path.c_str(), side, nullptr, cThumbnailPictureManager::kLoadBudget,
                                    cThumbnailPictureManager::kWholeFrameLoadBudget);
      ASSERT_NE(picture, nullptr);
      item->imageIndex = std::int64_t(pictures.InsertCopy(pictures.Size(), *picture));
    }
    for (std::size_t i = 0; i < pictures.Size(); ++i) refs.push_back(&pictures[i]);
    recent.pictureList = &refs;
    recent.RecalcLayout();
    InvalidateRect(recent.GetHandle(), nullptr, FALSE);
    UpdateWindow(recent.GetHandle());
    ours.push_back(Now() - start);
    recent.pictureList = nullptr;
    recent.Destroy();
    start = Now();
    for (const std::u16string& path : paths) {
      int width = 0;
      ASSERT_TRUE(DecodeEighth(path, width));
      ASSERT_EQ(width, 750);
    }
    peer.push_back(Now() - start);
  }
  parent.Destroy();
  std::printf("home page refresh of ten 6000 x 4000 JPEGs, ms (median of 3): ours %.0f  libjpeg-turbo 1/8 decode %.0f"
              "  ratio %.2f\n",
              Median(ours), Median(peer), Median(ours) / std::max(1e-9, Median(peer)));
}

}  // namespace
