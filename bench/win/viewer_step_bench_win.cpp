// The viewer's Next under Wine, as a user meets it, beside libjpeg-turbo decoding the
// same file in the same process: the slide show's window over the screen, stepped by
// hand with Right (a key) and the wheel, each timed from the message to the painted
// window (the step repaints at once). Four 6000 x 4000 photo-like JPEGs at quality 90
// with an upright Exif record.
// - "not read": nothing read ahead (the cache emptied untimed before each step, as after
//   a jump or a turn of direction): the step decodes its own picture.
// - "fast": one step right after the other, so the picture read ahead for the step is
//   still being decoded on the worker when it is asked for.
// - "read ahead": each step after the worker is done, as when a user looks at each
//   picture for a moment.
// The decode side reads the file and decodes it into one fresh B, G, R, A buffer; under
// a loaded machine each step is paired with a decode of its own file just before it.
// A disabled test, run by hand:
//   wine test_browser.exe --gtest_also_run_disabled_tests --gtest_filter=*ViewerStepBench*
#include <windows.h>

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "browser/viewer/slide_show.h"
#include "browser/viewer/viewer_hooks.h"
#include "editor/doc_host.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/large_pages.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "settings/program_settings.h"
#include "tests/toolkit/test_skin_win.h"

namespace {

class cBenchHost : public cMvDocHost {
 public:
  cMvDoc* GetActiveDocument() override { return nullptr; }
  cMvDocTool* GetCurrentTool() override { return nullptr; }
  void OnDocumentUpdate(cMvDoc&, Pattern::cView*, std::uint32_t, void*) override {}
  void SetDocumentFrameTitles(const cMvDoc&, const char16_t*) override {}
  PictureFile::cPictureManager* GetPictureManager() override { return &cache; }
  PictureFile::cPictureManager cache;
};

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The striped photo (Bench::FillStripedPhoto) with an upright Exif record, quality 90.
bool MakePhoto(const std::u16string& path, int which) {
  Painter::cPicture photo;
  if (!photo.Create32(6000, 4000)) return false;
  Bench::FillStripedPhoto(photo, which);
  auto record = std::make_unique<PictureFile::cExifInfo>();
  record->SetOrientation(1);
  photo.SetInfo(std::move(record));
  PictureFile::cPictureSaveOptions options;
  options.quality = 90;
  options.jpegMode = 0;
  return PictureFile::cPictureFileFactory().SavePicture(photo, path.c_str(), options);
}

// libjpeg-turbo alone: the file read, decoded into one fresh B, G, R, A buffer.
double DecodeOnce(const std::u16string& path) {
  const auto start = Clock::now();
  HANDLE file = CreateFileW(AsWchar(path.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  std::vector<unsigned char> bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
  CloseHandle(file);
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), read);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  const std::size_t stride = std::size_t(cinfo.output_width) * 4, size = stride * cinfo.output_height;
  std::unique_ptr<unsigned char[]> pixels(new unsigned char[size]);
  Memory::AdviseLargePages(pixels.get(), size);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rows[16];
    const JDIMENSION n = std::min<JDIMENSION>(16, cinfo.output_height - cinfo.output_scanline);
    for (JDIMENSION i = 0; i < n; ++i) rows[i] = pixels.get() + (cinfo.output_scanline + i) * stride;
    jpeg_read_scanlines(&cinfo, rows, n);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return Ms(Clock::now() - start);
}

TEST(ViewerStepBench, DISABLED_NextPictureBesideLibjpegTurbo) {
  Window::cWindow::RegisterClass();
  Window::cButton::RegisterClass();
  TestSkin::cTestSkin skin;
  TestSkin::cSkinScope skinScope{&skin};
  skin.SetColors(nullptr);
  skin.FontHeight = 16;
  cProgramSettings settings;
  settings.toolBarPos = cPoint{-1, -1};
  settings.loop = true;
  ViewerHooks() = cViewerHooks{};
  ViewerHooks().settings = [&settings] { return &settings; };
  cBenchHost host;
  host.cache.SetUp(nullptr);
  SetDocHost(&host);
  cScratchFolder folder;
  std::vector<std::u16string> paths;
  for (int i = 0; i < 4; ++i) {
    paths.push_back(folder.File(("photo" + std::to_string(i) + ".jpg").c_str()));
    ASSERT_TRUE(MakePhoto(paths.back(), i));
  }
  Window::cWindow owner;
  ASSERT_TRUE(owner.Create(0, u"owner", WS_POPUP | WS_VISIBLE, cRect(0, 0, 300, 200), nullptr, 0, nullptr));
  {
    cSlideShowWindow show;
    ASSERT_TRUE(show.CreateShow(Container::cWideString(paths[0].c_str()), &owner));
    Pump();
    UpdateWindow(show.GetHandle());
    const int kSteps = 12;
    auto step = [&](bool wheel) {
      const auto start = Clock::now();
      if (wheel) {
        RECT r;
        GetWindowRect(show.GetHandle(), &r);
        SendMessageW(show.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)),
                     MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
      } else {
        SendMessageW(show.GetHandle(), WM_KEYDOWN, VK_RIGHT, 1);
      }
      GdiFlush();
      return Ms(Clock::now() - start);
    };
    auto nextPath = [&] {
      const cFolderFileList& list = show.GetFileList();
      return std::u16string(list.paths[(list.position + 1) % list.paths.size()].c_str());
    };
    // Each step beside a decode of its own file just before it, so that the machine's
    // load of the moment weighs on both; the ratio is taken pair by pair.
    struct cSide {
      const char* name;
      std::vector<double> decode, step, ratio;
    };
    auto paired = [&](cSide& side, bool readAhead, bool wheel) {
      for (int i = 0; i < kSteps; ++i) {
        host.cache.FinishReadAhead();
        if (!readAhead) SlideShow::ClearUnheldEntries(host.cache);
        Pump();
        side.decode.push_back(DecodeOnce(nextPath()));
        side.step.push_back(step(wheel));
        side.ratio.push_back(side.step.back() / side.decode.back());
      }
    };
    cSide cold{"not read ahead (key)", {}, {}, {}}, aheadKey{"read ahead (key)", {}, {}, {}},
        aheadWheel{"read ahead (wheel)", {}, {}, {}}, fast{"fast, one after another (key)", {}, {}, {}};
    paired(cold, false, false);
    paired(aheadKey, true, false);
    paired(aheadWheel, true, true);
    // One step right after the other: the decodes go before them, as a block.
    host.cache.FinishReadAhead();
    for (int i = 0; i < kSteps; ++i) fast.decode.push_back(DecodeOnce(paths[std::size_t(i) % paths.size()]));
    for (int i = 0; i < kSteps; ++i) {
      fast.step.push_back(step(false));
      Pump();
    }
    for (std::size_t i = 0; i < fast.step.size(); ++i) fast.ratio.push_back(fast.step[i] / Median(fast.decode));
    for (const cSide* side : {&cold, &aheadKey, &aheadWheel, &fast}) {
      std::printf("Next, %-30s step median %7.1f ms, decode median %7.1f ms, step / decode median %.2f\n",
                  side->name, Median(side->step), Median(side->decode), Median(side->ratio));
      std::printf("   steps:");
      for (double x : side->step) std::printf(" %.0f", x);
      std::printf("\n   decodes:");
      for (double x : side->decode) std::printf(" %.0f", x);
      std::printf("\n");
    }
    EXPECT_EQ(show.GetFileList().paths.size(), 4u);
    if (show.GetHandle()) DestroyWindow(show.GetHandle());
    Pump();
  }
  owner.Destroy();
  Pump();
  SetDocHost(nullptr);
  ViewerHooks() = cViewerHooks{};
}

}  // namespace
