// The viewer's Next as a user meets it, from the key to the picture painted into the
// view's buffer, beside libjpeg-turbo decoding the same file, in one process on the same
// files (four 4000 x 3000 photo JPEGs with an upright Exif record, in the page cache):
// - ViewerNext/view-frame: the view frame's road: the document opens the next file of its
//   folder in place (ID_FILE_NEXT), then the 1280 x 720 view paints it fitted.
// - ViewerNext/picture-view-*: the picture viewer's road (the slide show stepped by hand):
//   the picture from the cache into the view, the cache entry let go, the 1280 x 800
//   buffer rendered fitted. "cold" steps faster than the read-ahead (each step decodes
//   its own picture); "read-ahead" finds its picture decoded by the worker, which is
//   given the untimed time a user takes between two keys.
// - ViewerNext/turbo-decode: the file read and decoded by tjDecompress2 into a fresh
//   B, G, R, A buffer, nothing else.
#include <benchmark/benchmark.h>

#ifdef MV_HAVE_TURBOJPEG
#include <turbojpeg.h>
#endif

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "browser/viewer/slide_show_model.h"
#include "editor/doc.h"
#include "editor/view/scene_render.h"
#include "fileformats/pictures/picture_manager.h"
#include "foundation/large_pages.h"
#include "foundation/path.h"
#include "photo_folder.h"
#include "toolkit/frames/picture_zoom.h"

namespace {

constexpr int kFiles = 4;

const Bench::cPhotoFolder& Folder() {
  static const Bench::cPhotoFolder folder("viewer_step_bench", "steps", kFiles);
  return folder;
}

std::vector<std::u16string> Paths() {
  std::vector<std::u16string> paths;
  for (const std::string& f : Folder().files) paths.push_back(Bench::Wide(f));
  return paths;
}

// The scene view's paint at fit page, as the view frame shows a newly opened file.
void PaintFit(cMvDoc& doc, Painter::cPicture& buffer) {
  Morlaven::cMvScene& scene = doc.GetScene();
  const std::int32_t W = buffer.width, H = buffer.height;
  const cRect fit = Window::ZoomedPictureRect(scene.width, scene.height, W, H, Window::cPictureZoom{});
  cSceneRenderRequest request;
  cCoordMapping& m = request.mapping;
  m.numeratorX = scene.width;
  m.numeratorY = scene.height;
  m.denominatorX = fit.Width();
  m.denominatorY = fit.Height();
  m.sourceX = (W - fit.Width()) / 2;
  m.sourceY = (H - fit.Height()) / 2;
  request.viewRect = {0, 0, W, H};
  RenderSceneToBuffer(buffer, scene, request.viewRect, request);
}

void ViewFrameNext(benchmark::State& state) {
  const std::vector<std::u16string> paths = Paths();
  cMvDoc doc;
  if (!doc.Open(paths[0].c_str())) return state.SkipWithError("open failed");
  ListFolderPictures(doc.GetFolderFiles(), PathGetDirectory(paths[0].c_str()).c_str(), paths[0].c_str());
  if (doc.GetFolderFiles().paths.size() != std::size_t(kFiles) ||
      doc.GetFolderFiles().position >= doc.GetFolderFiles().paths.size())
    return state.SkipWithError(("folder not listed: " + std::to_string(doc.GetFolderFiles().paths.size()) + " at " + std::to_string(doc.GetFolderFiles().position)).c_str());
  Painter::cPicture view;
  view.Create32(1280, 720);
  for (auto _ : state) {
    // The last file steps back to the first untimed, as Home would.
    if (doc.GetFolderFiles().position + 1 >= doc.GetFolderFiles().paths.size()) {
      state.PauseTiming();
      doc.OnCommand(33065);
      state.ResumeTiming();
    }
    doc.OnCommand(1092);
    PaintFit(doc, view);
    benchmark::DoNotOptimize(view.pixels);
  }
}

void RenderFitted(const Painter::cPicture& shown, Painter::cPicture& buffer) {
  SlideShow::cFrameInput in;
  in.picture = &shown;
  const cRect fit =
      Window::ZoomedPictureRect(shown.width, shown.height, buffer.width, buffer.height, Window::cPictureZoom{});
  const std::int32_t x = (buffer.width - fit.Width()) / 2, y = (buffer.height - fit.Height()) / 2;
  in.display = cRect(x, y, x + fit.Width(), y + fit.Height());
  SlideShow::RenderFrame(buffer, cRect(0, 0, buffer.width, buffer.height), in);
}

// The picture viewer's step: what cMvPictureView::LoadFile and the paint after it do.
// "take": the road now (cPictureManager::Take). "copy": the road before, written out
// here: the cache held the 24-bit picture the JPEG reader gives, the view copied it
// into its own 32-bit picture and turned it as the record said, the cache dropped it.
void PictureViewNext(benchmark::State& state, bool readAhead, bool take) {
  const std::vector<std::u16string> paths = Paths();
  PictureFile::cPictureManager cache;
  cache.SetUp(nullptr);
  PictureFile::cPictureFileFactory plain;
  Painter::cPicture shown, buffer, ahead;
  buffer.Create32(1280, 800);
  std::size_t at = 0;
  auto readNext = [&] {
    const std::u16string& next = paths[(at + 1) % paths.size()];
    if (take) cache.ReadAhead(next.c_str());
    else plain.LoadPicture(ahead, next.c_str());
  };
  if (readAhead) readNext();
  for (auto _ : state) {
    at = (at + 1) % paths.size();
    if (take) {
      bool upright = false;
      if (!cache.Take(paths[at].c_str(), shown, upright)) return state.SkipWithError("no picture");
      if (!upright && shown.info) Painter::cPicture::ApplyExifOrientation(shown, shown.info);
    } else {
      Painter::cPicture cached;
      if (readAhead) cached = std::move(ahead);
      else if (!plain.LoadPicture(cached, paths[at].c_str())) return state.SkipWithError("no picture");
      if (!shown.CreateCopy(cached)) return state.SkipWithError("no copy");
      if (shown.info) Painter::cPicture::ApplyExifOrientation(shown, shown.info);
    }
    RenderFitted(shown, buffer);
    benchmark::DoNotOptimize(buffer.pixels);
    if (readAhead) {
      // The read-ahead runs on a worker during the time between two keys.
      state.PauseTiming();
      readNext();
      cache.FinishReadAhead();
      state.ResumeTiming();
    }
  }
}

#ifdef MV_HAVE_TURBOJPEG
void TurboDecode(benchmark::State& state) {
  const std::vector<std::u16string> paths = Paths();
  tjhandle handle = tjInitDecompress();
  std::size_t at = 0;
  for (auto _ : state) {
    at = (at + 1) % paths.size();
    std::ifstream in(Folder().files[at], std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(std::size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    int w = 0, h = 0, sub = 0, space = 0;
    if (tjDecompressHeader3(handle, bytes.data(), bytes.size(), &w, &h, &sub, &space))
      return state.SkipWithError("header");
    // One fresh buffer with the large-page hint our pictures take.
    const std::size_t size = std::size_t(w) * std::size_t(h) * 4;
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[size]);
    Memory::AdviseLargePages(out.get(), size);
    if (tjDecompress2(handle, bytes.data(), bytes.size(), out.get(), w, w * 4, h, TJPF_BGRA, 0))
      return state.SkipWithError("decode");
    benchmark::DoNotOptimize(out.get());
  }
  tjDestroy(handle);
}
#endif

}  // namespace

BENCHMARK(ViewFrameNext)->Name("ViewerNext/12MP/view-frame")->Iterations(12)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PictureViewNext, cold_copy, false, false)
    ->Name("ViewerNext/12MP/picture-view-cold/copy")->Iterations(12)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PictureViewNext, cold_take, false, true)
    ->Name("ViewerNext/12MP/picture-view-cold/take")->Iterations(12)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PictureViewNext, ahead_copy, true, false)
    ->Name("ViewerNext/12MP/picture-view-read-ahead/copy")->Iterations(12)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PictureViewNext, ahead_take, true, true)
    ->Name("ViewerNext/12MP/picture-view-read-ahead/take")->Iterations(12)->UseRealTime()->Unit(benchmark::kMillisecond);
#ifdef MV_HAVE_TURBOJPEG
BENCHMARK(TurboDecode)->Name("ViewerNext/12MP/turbo-decode")->Iterations(12)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif
