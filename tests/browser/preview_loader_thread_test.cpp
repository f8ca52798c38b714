// The preview worker on its own thread with real JPEGs, driven as the browse list drives
// it: requests come from the interface thread while the worker decodes a reduced
// preview and then counts the whole frame, and the interface side reads only what it
// holds under the picture lock. Run under ThreadSanitizer (scripts/tsan.sh) this shows a
// race between the two sides (both builds).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "browser/preview_loader.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"
#include "support/histogram_reference.h"

namespace {

// Three 1200 x 900 photo-like JPEGs, each of other colours.
struct cPhotos {
  cPhotos() {
    folder = std::filesystem::temp_directory_path() /
             ("mv_preview_thread_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    PictureFile::cPictureFileFactory factory;
    for (std::uint32_t i = 0; i < 3; ++i) {
      Painter::cPicture p;
      EXPECT_TRUE(p.Create32(1200, 900));
      std::mt19937 rng(i + 7);
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
          const std::uint32_t n = rng() & 31;
          const std::uint32_t r = std::uint32_t(x * 200 / 1199) + n, g = std::uint32_t(y * 160 / 899) + 40 * i,
                              b = (i == 1 && (x / 50) % 4 == 0) ? 250u : std::uint32_t(90 + 60 * i) - n;
          p.SetPixel(cPoint{x, y}, 0xFF000000u | std::min(r, 255u) << 16 | std::min(g, 255u) << 8 | std::min(b, 255u));
        }
      const std::u16string path = (folder / ("photo" + std::to_string(i) + ".jpg")).u16string();
      PictureFile::cPictureSaveOptions options;
      options.quality = 90;
      options.jpegMode = i == 2 ? 2 : 0;  // the last progressive
      EXPECT_TRUE(factory.SavePicture(p, path.c_str(), options));
      paths.emplace_back(path.c_str());
      Painter::cPicture whole;
      PictureFile::cJpegFile reader;
      EXPECT_TRUE(reader.LoadUpright(whole, path.c_str()));
      wholeCounts.push_back(HistogramReference::Count(whole));
    }
  }
  ~cPhotos() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  std::vector<Container::cWideString> paths;
  std::vector<HistogramReference::cCounts> wholeCounts;
};

// The list's side: told through the poster, reads under the picture lock.
class cListSide {
 public:
  explicit cListSide(cPreviewImageLoadThread& loader) : m_loader(loader) {
    loader.SetPoster([this] {
      std::lock_guard<std::mutex> hold(m_lock);
      ++m_posts;
      m_posted.notify_all();
    });
  }
  struct cShown {
    Container::cWideString path;
    std::shared_ptr<const Painter::cPicture> picture;
    std::shared_ptr<const Histogram::cHistogramCounts> counts;
  };
  // What the list would show now; false when the worker holds the lock.
  bool Read(cShown& out) {
    if (!m_loader.TryLockPicture()) return false;
    out.path = m_loader.GetLoadedPath();
    out.picture = m_loader.GetSharedPicture();
    out.counts = m_loader.GetSharedCounts();
    m_loader.UnlockPicture();
    return true;
  }
  // Waits for posts until the list shows the path (with its counts when asked).
  bool WaitFor(const Container::cWideString& path, bool withCounts, cShown& shown) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
      hold.unlock();
      const bool read = Read(shown);
      hold.lock();
      if (read && shown.path == path && shown.picture && (!withCounts || shown.counts)) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      const int seen = m_posts;
      m_posted.wait_for(hold, std::chrono::milliseconds(20), [&] { return m_posts != seen; });
    }
  }

 private:
  cPreviewImageLoadThread& m_loader;
  std::mutex m_lock;
  std::condition_variable m_posted;
  int m_posts = 0;
};

}  // namespace

// A newer request comes while the counts of the picture shown are made: the worker
// drops them and the list gets the newer file's picture and the whole frame's counts of
// that file, never the one before; so again after a run of quick changes.
TEST(PreviewLoaderThread, ANewerRequestWhileCountingGetsItsOwnPictureAndCounts) {
  cPhotos photos;
  ASSERT_EQ(photos.paths.size(), 3u);
  PictureFile::cPictureFileFactory factory;
  cPreviewImageLoadThread loader;
  loader.SetFactory(&factory);
  loader.SetLeastSize(cPoint{96, 96});  // a reduced preview: the counts decode the whole frame again
  cListSide list(loader);
  cListSide::cShown shown;

  loader.Request(photos.paths[0]);
  ASSERT_TRUE(list.WaitFor(photos.paths[0], false, shown));
  EXPECT_LT(shown.picture->width, 1200);
  loader.Request(photos.paths[1]);  // most likely while the first file is counted
  ASSERT_TRUE(list.WaitFor(photos.paths[1], true, shown));
  EXPECT_NEAR(shown.picture->height, shown.picture->width * 900 / 1200, 1);
  HistogramReference::ExpectSame(*shown.counts, photos.wholeCounts[1]);

  // Quick changes, the list reading between them as it draws.
  for (int i = 0; i < 24; ++i) {
    loader.Request(photos.paths[std::size_t(i % 3)]);
    cListSide::cShown any;
    if (list.Read(any) && any.counts && any.path == photos.paths[1])
      HistogramReference::ExpectSame(*any.counts, photos.wholeCounts[1]);
    if (i % 5 == 0) std::this_thread::yield();
  }
  loader.Request(photos.paths[2]);
  ASSERT_TRUE(list.WaitFor(photos.paths[2], true, shown));
  HistogramReference::ExpectSame(*shown.counts, photos.wholeCounts[2]);
  EXPECT_TRUE(loader.Stop());
}
