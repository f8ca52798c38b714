// The batch worker's steps of several files at once on real JPEGs, shrunk while they
// are decoded: every thread decodes, averages and writes its own file beside the
// others, and the files are those one file at a time writes. Run under
// ThreadSanitizer (scripts/tsan.sh) this shows a race between the files of a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "batch/batch_test_util.h"
#include "batch/batch_thread.h"
#include "fileformats/native/document_picture.h"
#include "raster/picture.h"

using namespace Morlaven;
using BatchTest::cFolder;
using BatchTest::FileBytes;

namespace {

// Collects the names by list index and lets the test thread wait for the end of the run. The
// callbacks and Wait share the fields under the lock.
class cEndOfRun : public cBatchOwner {
 public:
  void BatchFileDone(std::uint64_t index, const Container::cWideString& path, bool ok,
                     const Container::cWideString& newName) override {
    std::lock_guard<std::mutex> hold(lock);
    // Only grows: index 3 arriving first makes four slots, and index 1 after it leaves them at
    // four.
    names.resize(std::max<std::size_t>(names.size(), std::size_t(index) + 1));
    names[std::size_t(index)] = ok ? std::u16string(newName.c_str()) : std::u16string();
  }
  void BatchFinished() override {
    std::lock_guard<std::mutex> hold(lock);
    finished = true;
    changed.notify_all();
  }
  bool Wait() {
    std::unique_lock<std::mutex> hold(lock);
    // The predicate also covers a run that finished before the wait began. After 120 seconds
    // without an end the answer is false, so a stuck worker fails the test instead of hanging it.
    return changed.wait_for(hold, std::chrono::seconds(120), [&] { return finished; });
  }
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::u16string> names;  // empty where a file failed
  bool finished = false;
};

// A photo-like frame: gradients, grain and hard-edged bars.
void SavePhoto(const std::u16string& path, int w, int h, std::uint32_t seed, bool progressive) {
  Painter::cPicture p;
  ASSERT_TRUE(p.Create32(w, h));
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // One draw feeds all three channels, four bits each, which gives a grain from -8 to 7.
      const std::uint32_t n = rng();
      // Bars 37 pixels wide start every 185 pixels, in the middle three fifths of the height: for
      // h = 480, rows 97 to 383.
      const bool bar = (x / 37) % 5 == 0 && y > h / 5 && y < h * 4 / 5;
      auto clamp = [](int v) { return std::uint32_t(std::clamp(v, 0, 255)); };
      const std::uint32_t r = bar ? 230 : clamp(x * 200 / w + 30 + int(n & 15) - 8);
      const std::uint32_t g = bar ? 25 : clamp(y * 180 / h + 40 + int((n >> 4) & 15) - 8);
      const std::uint32_t b = bar ? 70 : clamp(((x + y) / 9) % 200 + 20 + int((n >> 8) & 15) - 8);
      p.SetPixel({x, y}, 0xFF000000u | r << 16 | g << 8 | b);
    }
  PictureFile::cPictureSaveOptions options;
  options.quality = 88;
  options.jpegMode = progressive ? 2 : 0;
  ASSERT_TRUE(cMvPictureFileFactory().SavePicture(p, path.c_str(), options));
}

// Runs the list with `threads` files a step into the folder; the names written, in
// list order.
std::vector<std::u16string> RunList(cBatchJob job, const std::vector<std::u16string>& paths,
                                const std::filesystem::path& into, int threads, bool reduced) {
  std::filesystem::create_directories(into);
  // The job is a copy, so the folder set here does not reach the caller's job. The worker is given
  // its address and the owner's, so both are declared ahead of the worker and outlive it.
  job.chosenFolder = into.u16string().c_str();
  cEndOfRun owner;
  cBatchThread worker;
  worker.threads = threads;
  worker.reducedDecode = reduced;
  worker.clock = [] { return cBatchDate{2026, 3, 4}; };
  EXPECT_TRUE(worker.Init(&job, nullptr, paths, &owner));
  worker.Start();
  worker.StartRun();
  EXPECT_TRUE(owner.Wait());
  // The names are read below without the lock, so the worker has to be paused and stopped first.
  worker.Pause(true);
  worker.Stop();
  return owner.names;
}

}  // namespace

TEST(BatchThreads, SeveralJpegsShrunkAtOnceWriteWhatOneAtATimeWrites) {
  cFolder folder;
  // With four files a step these eight make two steps, each mixing progressive and one-scan files
  // of different sizes.
  const struct {
    int w, h;
    bool progressive;
  } files[] = {{640, 480, false}, {481, 641, true}, {800, 333, false}, {333, 800, true},
               {1000, 750, true}, {720, 720, false}, {517, 389, true}, {902, 611, false}};
  std::vector<std::u16string> paths;
  for (std::size_t i = 0; i < std::size(files); ++i) {
    paths.push_back(folder.File("photo" + std::to_string(i) + ".jpg"));
    // A seed for each file gives it its own grain, so a result written under another file's name
    // would not go unnoticed.
    SavePhoto(paths.back(), files[i].w, files[i].h, std::uint32_t(i + 1), files[i].progressive);
  }
  cBatchJob job;
  job.resizeMode = 1;
  // Each source is wide enough to be shrunk from a reduced frame: the narrowest, 333, is still 167
  // pixels wide at half scale.
  job.resizeWidth = 150;
  job.namePieces[0] = {2, u""};
  job.outputFolderMode = 2;
  job.changeFormat = true;
  job.formatExtension = u"png";
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced decode" : "whole decode");
    const std::string kind = reduced ? "reduced" : "whole";
    // Each run has its own folder, so no run meets or overwrites the results of another.
    const auto oneDir = folder.path / ("one_" + kind), fourDir = folder.path / ("four_" + kind);
    const std::vector<std::u16string> one = RunList(job, paths, oneDir, 1, reduced);
    const std::vector<std::u16string> four = RunList(job, paths, fourDir, 4, reduced);
    ASSERT_EQ(one.size(), paths.size());
    ASSERT_EQ(four, one);
    for (std::size_t i = 0; i < paths.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_FALSE(one[i].empty()) << "not written";
      // The names are plain ASCII, "photo0.png" and so on, so narrowing each character loses
      // nothing.
      const std::string name(one[i].begin(), one[i].end());
      const std::vector<std::uint8_t> alone = FileBytes(oneDir / name);
      EXPECT_FALSE(alone.empty());
      EXPECT_EQ(FileBytes(fourDir / name), alone);
      Painter::cPicture written;
      ASSERT_TRUE(cMvPictureFileFactory().LoadPicture(written, (oneDir / name).u16string().c_str()));
      EXPECT_EQ(written.width, 150);
      // The height follows from the size of the source, with reduced decoding too: 481 x 641 gives
      // 641 * 150 / 481 = 199.9, so 199.
      EXPECT_EQ(written.height, files[i].h * 150 / files[i].w);  // cut toward zero
    }
  }
}
