// The image browser's speed, each beside its yardstick in the same process:
// - Compare/Preview24MP: the preview of a 24 MP JPEG, from the request (what timer 56
//   does) to the poster's first post (WM_USER+1: the picture), through the preview
//   loader's worker and the picture-file factory, beside libjpeg-turbo decoding the same
//   bytes in memory to B, G, R, A. Compare/Preview24MPScreen: the same for a 1920 x 1080
//   screen (decoded at 1/2), beside libjpeg-turbo at 1/2. Preview24MP/histogram and
//   Preview24MPScreen/histogram: from the request to the second post (the whole photo's
//   counts). Preview24MP/ui-side is what the interface thread does on a post: the
//   try-lock, the shares of the picture and counts, the histogram panel's copy and drawing.
// - Compare/Turn100x12MP: turning 100 JPEGs of 4032 x 3024 right through the browser's
//   operation (read, lossless turn, Exif rewritten, temporary file, replace) beside bare
//   TurboJPEG tjTransform on the same bytes in memory, and beside tjTransform with the
//   same file road (read, transform, write a temporary file, rename).
// - Compare/Turn12MP: one such turn in memory, our transform beside tjTransform.
// - SelectAll10000: Select All on 10,000 items: the selection set, the summary, every
//   command state and the status text (the platform-free part).
// Inputs are made in memory from the benchmarks' photo; the files are written once
// before timing. Named Compare/<operation>/<side>/threads:1 so the summary prints ratios.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#ifdef MV_HAVE_TURBOJPEG
#include <turbojpeg.h>
#endif

#include "bench_data.h"
#include "browser/browse_list_model.h"
#include "browser/jpeg_lossless.h"
#include "browser/picture_operations.h"
#include "browser/preview_loader.h"
#include "dialogs/histogram.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"
#include "resources/resource_ids.h"

namespace {

namespace fs = std::filesystem;

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A camera-like JPEG of a cut of the photo: quality 90, baseline, 2x2 chroma, an Exif
// record with Orientation 1.
std::vector<std::uint8_t> MakeJpeg(std::int32_t w, std::int32_t h) {
  const Painter::cPicture& photo = Bench::Photo(false);
  Painter::cPicture cut;
  cut.Create32(w, h);
  cut.CopyRect(cPoint{0, 0}, photo, cRect(0, 0, w, h));
  auto record = std::make_unique<PictureFile::cExifInfo>();
  record->SetOrientation(1);
  cut.SetInfo(std::move(record));
  PictureFile::cJpegFile jpeg;
  jpeg.options.quality = 90;
  jpeg.options.jpegMode = 0;
  std::vector<std::uint8_t> out;
  if (!jpeg.Encode(cut, out)) out.clear();
  return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct cBenchFolder {
  explicit cBenchFolder(const char* name) {
    path = fs::temp_directory_path().string() + "/" + name + std::to_string(::getpid());
    fs::create_directories(path);
  }
  ~cBenchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string path;
};

// --- the preview of a 24 MP JPEG ---

struct cPreviewInput {
  cPreviewInput() : folder("mv_preview_bench_") {
    bytes = MakeJpeg(Bench::kPhotoW, Bench::kPhotoH);
    file = folder.path + "/photo24.jpg";
    WriteFile(file, bytes);
    (void)ReadFile(file);  // into the page cache
  }
  cBenchFolder folder;
  std::vector<std::uint8_t> bytes;
  std::string file;
};

const cPreviewInput& PreviewInput() {
  static const cPreviewInput input;
  return input;
}

// The preview loader's two posts, timed from the request: the picture's (the first, when
// the list shows it) and the histogram counts' (the second). `box` is the screen the
// preview is decoded for (0 x 0: whole); `histogram` times the second post.
void OursPreview(benchmark::State& state, cPoint box, bool histogram) {
  const cPreviewInput& input = PreviewInput();
  PictureFile::cPictureFileFactory factory;
  cPreviewImageLoadThread loader;
  loader.SetFactory(&factory);
  loader.SetLeastSize(box);
  using Clock = std::chrono::steady_clock;
  std::mutex lock;
  std::condition_variable posted;
  std::vector<Clock::time_point> posts;
  loader.SetPoster([&] {
    std::lock_guard<std::mutex> guard(lock);
    posts.push_back(Clock::now());
    posted.notify_one();
  });
  const Container::cWideString path(Wide(input.file).c_str());
  // Both posts are waited for, so that no count runs into the next request.
  auto once = [&] {
    std::unique_lock<std::mutex> guard(lock);
    posts.clear();
    guard.unlock();
    const Clock::time_point start = Clock::now();
    loader.SetForce(true);
    loader.Request(path);
    guard.lock();
    posted.wait(guard, [&] { return posts.size() >= 2; });
    return std::pair<double, double>{std::chrono::duration<double>(posts[0] - start).count(),
                                     std::chrono::duration<double>(posts[1] - start).count()};
  };
  once();  // the worker started, the pages touched
  double other = 0;
  for (auto _ : state) {
    const auto [picture, counts] = once();
    state.SetIterationTime(histogram ? counts : picture);
    other += histogram ? picture : counts;
  }
  state.counters[histogram ? "picture_ms" : "histogram_ms"] =
      benchmark::Counter(other * 1000, benchmark::Counter::kAvgIterations);
  loader.Stop();
  // The worker has ended: the lock is free and the picture is the photo's, its counts of
  // every pixel of the whole photo.
  if (!loader.TryLockPicture()) return;
  const bool loaded = loader.GetPicture().width > 0 && loader.GetSharedCounts() &&
                      loader.GetSharedCounts()->Scale() == Histogram::VerticalScale(Bench::kPhotoW, Bench::kPhotoH);
  loader.UnlockPicture();
  if (!loaded) state.SkipWithError("the preview or its whole counts were not made");
}

// The factory's load alone, on this thread: the worker's share of the preview.
void FactoryLoad(benchmark::State& state) {
  const cPreviewInput& input = PreviewInput();
  PictureFile::cPictureFileFactory factory;
  const std::u16string path = Wide(input.file);
  for (auto _ : state) {
    Painter::cPicture picture;
    if (!factory.LoadPicture(picture, path.c_str())) {
      state.SkipWithError("load failed");
      return;
    }
    benchmark::DoNotOptimize(picture.PixelAt(0, 0));
  }
}

// What the interface thread does on each of the two posts, without the windows: the
// try-lock, the picture and the counts taken as shares (never copied), and the histogram
// panel's copy of the counts and its 256 x 256 drawing.
void PreviewUiSide(benchmark::State& state) {
  const cPreviewInput& input = PreviewInput();
  PictureFile::cJpegFile jpeg;
  Painter::cPicture loaded;
  if (!jpeg.LoadFromMemory(loaded, input.bytes.data(), input.bytes.size())) {
    state.SkipWithError("decode failed");
    return;
  }
  std::mutex pictureLock;
  const auto picture = std::make_shared<const Painter::cPicture>(std::move(loaded));
  auto made = std::make_shared<Histogram::cHistogramCounts>();
  made->Count(picture.get());
  const std::shared_ptr<const Histogram::cHistogramCounts> counts = made;
  Histogram::cHistogramCounts panel;
  Painter::cPicture display;
  for (auto _ : state) {
    if (!pictureLock.try_lock()) continue;
    std::shared_ptr<const Painter::cPicture> shown = picture;
    std::shared_ptr<const Histogram::cHistogramCounts> taken = counts;
    pictureLock.unlock();
    panel = *taken;
    Histogram::Render(panel, Histogram::kModeRgb, false, 0xFFF0F0F0u, display);
    benchmark::DoNotOptimize(shown.get());
    benchmark::DoNotOptimize(display.PixelAt(0, 0));
  }
}

struct cJpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<cJpegError*>(info->err)->jump, 1); }

// Plain libjpeg-turbo: the bytes in memory decoded into a B, G, R, A buffer touched before.
bool DecodeBgra(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& out, unsigned scaleDenom = 1) {
  jpeg_decompress_struct info;
  cJpegError error;
  info.err = jpeg_std_error(&error.pub);
  error.pub.error_exit = JumpOnError;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGRA;
  info.scale_num = 1;
  info.scale_denom = scaleDenom;
  jpeg_start_decompress(&info);
  const std::size_t stride = std::size_t(info.output_width) * 4;
  out.resize(stride * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// `scaleDenom` as the preview's decode for the screen (1: whole).
void TurboPreview(benchmark::State& state, unsigned scaleDenom) {
  const cPreviewInput& input = PreviewInput();
  std::vector<std::uint8_t> out;
  if (!DecodeBgra(input.bytes, out, scaleDenom)) {
    state.SkipWithError("libjpeg-turbo decode failed");
    return;
  }
  for (auto _ : state) {
    DecodeBgra(input.bytes, out, scaleDenom);
    benchmark::DoNotOptimize(out.data());
  }
}

// --- turning 100 JPEGs of 12 MP ---

constexpr int kTurnFiles = 100;
// 12.2 MP in whole 16 x 16 MCUs, so both sides turn without decoding.
constexpr std::int32_t kTurnW = 4032, kTurnH = 3024;

struct cTurnInput {
  cTurnInput() : folder("mv_turn_bench_") {
    bytes = MakeJpeg(kTurnW, kTurnH);
    for (int i = 0; i < kTurnFiles; ++i) {
      const std::string p = folder.path + "/photo" + std::to_string(i) + ".jpg";
      WriteFile(p, bytes);
      files.push_back(p);
    }
  }
  // Every file back to the first picture and read once, so each side starts alike.
  void Reset() const {
    for (const std::string& p : files) {
      WriteFile(p, bytes);
      (void)ReadFile(p);
    }
  }
  cBenchFolder folder;
  std::vector<std::uint8_t> bytes;
  std::vector<std::string> files;
};

const cTurnInput& TurnInput() {
  static const cTurnInput input;
  return input;
}

void OursTurnFiles(benchmark::State& state) {
  const cTurnInput& input = TurnInput();
  PictureFile::cPictureFileFactory factory;
  BrowseOperations::cEnvironment env{&factory, nullptr, nullptr};
  std::vector<std::u16string> paths;
  for (const std::string& f : input.files) paths.push_back(Wide(f));
  input.Reset();
  for (auto _ : state) {
    for (const std::u16string& p : paths)
      if (BrowseOperations::ApplyToFile(p.c_str(), {BrowseOperations::Kind::RotateRight}, env, nullptr) !=
          BrowseOperations::Outcome::Done) {
        state.SkipWithError("turn failed");
        return;
      }
  }
}

void OursTurnMemory(benchmark::State& state) {
  const cTurnInput& input = TurnInput();
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    if (JpegLossless::Transform(input.bytes.data(), input.bytes.size(), JpegLossless::Turn::RotateRight, nullptr, out) !=
        JpegLossless::Result::Done) {
      state.SkipWithError("turn failed");
      return;
    }
    benchmark::DoNotOptimize(out.data());
  }
}

#ifdef MV_HAVE_TURBOJPEG
// One right turn of the bytes; the result is freed (or written when a path is given).
bool TurboTurn(tjhandle handle, const std::vector<std::uint8_t>& bytes, const std::string* writeTo) {
  unsigned char* result = nullptr;
  unsigned long size = 0;
  tjtransform transform{};
  transform.op = TJXOP_ROT90;
  transform.options = TJXOPT_PERFECT;
  const int failed = tjTransform(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), 1, &result, &size,
                                 &transform, 0);
  if (!failed && writeTo) {
    const std::string temporary = *writeTo + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(result), std::streamsize(size));
    out.close();
    std::rename(temporary.c_str(), writeTo->c_str());
  }
  tjFree(result);
  return failed == 0;
}

void TurboTurnMemory100(benchmark::State& state) {
  const cTurnInput& input = TurnInput();
  tjhandle handle = tjInitTransform();
  for (auto _ : state)
    for (int i = 0; i < kTurnFiles; ++i)
      if (!TurboTurn(handle, input.bytes, nullptr)) {
        state.SkipWithError("tjTransform failed");
        break;
      }
  tjDestroy(handle);
}

void TurboTurnFiles(benchmark::State& state) {
  const cTurnInput& input = TurnInput();
  tjhandle handle = tjInitTransform();
  input.Reset();
  for (auto _ : state)
    for (const std::string& f : input.files) {
      const std::vector<std::uint8_t> bytes = ReadFile(f);
      if (!TurboTurn(handle, bytes, &f)) {
        state.SkipWithError("tjTransform failed");
        break;
      }
    }
  tjDestroy(handle);
}

void TurboTurnMemory(benchmark::State& state) {
  const cTurnInput& input = TurnInput();
  tjhandle handle = tjInitTransform();
  for (auto _ : state)
    if (!TurboTurn(handle, input.bytes, nullptr)) {
      state.SkipWithError("tjTransform failed");
      break;
    }
  tjDestroy(handle);
}
#endif

// --- Select All on 10,000 items ---

void SelectAll(benchmark::State& state) {
  const std::size_t count = std::size_t(state.range(0));
  BrowseList::cListFacts facts;
  facts.items.resize(count);
  facts.selected.assign(count, false);
  for (std::size_t i = 0; i < count; ++i) {
    BrowseList::cItemFacts& item = facts.items[i];
    Container::cWideString path;
    static const char16_t* const kExtensions[] = {u"JPG", u"png", u"jpeg", u"txt", u"tif"};
    path.Format(u"C:\\Users\\me\\Pictures\\Trip\\DSC%05u.%s", unsigned(i), kExtensions[i % 5]);
    item.path = path;
    item.folder = i % 97 == 0;
    item.supported = !item.folder && i % 5 != 3;
  }
  facts.folderIsFileSystem = facts.canGoUp = facts.listHasFocus = true;
  static const std::uint32_t kCommands[] = {
      ID_BROWSE_BATCH_ADD, ID_BROWSE_FIND_CURRENT_FILE, ID_BROWSE_NEW_FOLDER, ID_BROWSE_OPEN, ID_BROWSE_RENAME,
      ID_FILE_DELETE, ID_FILE_OPEN_TO_EDIT, ID_FILE_OPEN_TO_VIEW, ID_BROWSE_SHOW_IN_EXPLORER, ID_BROWSE_UP,
      ID_BROWSE_MYDESKTOP, ID_BROWSE_MYDOCUMENT, ID_BROWSE_MYPICTURE, ID_BROWSE_REFRESH, ID_BROWSE_SPECIAL_FOLDER,
      ID_BROWSE_VIEW_ICON, ID_BROWSE_VIEW_LIST, ID_BROWSE_VIEW_SMALL_ICON, ID_BROWSE_VIEW_THUMBNAIL, ID_FILE_NEXT,
      ID_FILE_PREV, ID_IMAGE_FLIP_HORZ, ID_IMAGE_FLIP_VERT, ID_IMAGE_RESIZE, ID_IMAGE_ROTATE_180,
      ID_IMAGE_ROTATE_LEFT_90, ID_IMAGE_ROTATE_RIGHT_90, ID_VIEW_SLIDE_SHOW, ID_BROWSE_SHOW_IMAGE_FILES_ONLY,
      ID_IMAGE_REMOVE_EXIF, ID_IMAGE_ROTATION_FROM_EXIF, ID_BROWSE_DELETE, ID_EDIT_DELETE, ID_DESELECT, ID_SELECT_ALL,
      ID_SELECT_INVERT, ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE, 1262, 1263, 1264, 1265};
  BrowseList::cItemText current{u"DSC00001.JPG", u"JPEG image", u"3,412 KB", u"14/12/2026 09:12", false};
  for (auto _ : state) {
    std::fill(facts.selected.begin(), facts.selected.end(), true);
    // A refresh asks every command; the summary is made once for them (one pass).
    const BrowseList::cSelectionSummary summary = BrowseList::Summarise(facts);
    int enabled = 0;
    for (std::uint32_t id : kCommands) enabled += BrowseList::CommandState(id, facts, summary).enabled ? 1 : 0;
    const Container::cWideString status = BrowseList::ComposeItemText(current, u' ', u"Size", u"Date modified");
    benchmark::DoNotOptimize(enabled);
    benchmark::DoNotOptimize(status.c_str());
    std::fill(facts.selected.begin(), facts.selected.end(), false);
  }
}

}  // namespace

// The screen of Preview24MPScreen: 6000 x 4000 is decoded at 1/2 for it.
constexpr cPoint kScreen{1920, 1080};
BENCHMARK_CAPTURE(OursPreview, whole, cPoint{0, 0}, false)->Name("Compare/Preview24MP/ours/threads:1")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK_CAPTURE(TurboPreview, whole, 1u)->Name("Compare/Preview24MP/libjpeg-turbo/threads:1")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(OursPreview, screen, kScreen, false)->Name("Compare/Preview24MPScreen/ours/threads:1")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK_CAPTURE(TurboPreview, half, 2u)->Name("Compare/Preview24MPScreen/libjpeg-turbo/threads:1")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(OursPreview, wholeHistogram, cPoint{0, 0}, true)->Name("Preview24MP/histogram")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK_CAPTURE(OursPreview, screenHistogram, kScreen, true)->Name("Preview24MPScreen/histogram")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(FactoryLoad)->Name("Preview24MP/factory-load")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PreviewUiSide)->Name("Preview24MP/ui-side")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OursTurnFiles)->Name("Compare/Turn100x12MP/ours/threads:1")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(OursTurnMemory)->Name("Compare/Turn12MP/ours/threads:1")->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef MV_HAVE_TURBOJPEG
BENCHMARK(TurboTurnMemory100)->Name("Compare/Turn100x12MP/tjTransform/threads:1")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(TurboTurnFiles)->Name("Compare/Turn100x12MP/tjTransform-files/threads:1")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(TurboTurnMemory)->Name("Compare/Turn12MP/tjTransform/threads:1")->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
BENCHMARK(SelectAll)->Name("SelectAll")->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
