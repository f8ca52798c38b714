// The preview worker with a slow fake loader: only the newest request is told, the
// interface side never waits, force loads again (both builds).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "browser/preview_loader.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"
#include "support/histogram_reference.h"

namespace {

struct cSlowLoader {
  std::mutex lock;
  std::condition_variable changed;
  bool open = false;
  bool inside = false;
  std::vector<std::u16string> loads;
  int posts = 0;

  cPreviewImageLoadThread::Loader Make() {
    return [this](Painter::cPicture& picture, const char16_t* path) {
      std::unique_lock<std::mutex> guard(lock);
      loads.push_back(path);
      inside = true;
      changed.notify_all();
      changed.wait(guard, [this] { return open; });
      inside = false;
      return picture.Create32(4, 4);
    };
  }
  void Open() {
    std::lock_guard<std::mutex> guard(lock);
    open = true;
    changed.notify_all();
  }
  template <class F>
  bool WaitFor(F condition) {
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, std::chrono::seconds(10), condition);
  }
  void Post() {
    std::lock_guard<std::mutex> guard(lock);
    ++posts;
    changed.notify_all();
  }
};

}  // namespace

TEST(PreviewLoader, QuickChangesTellOnlyTheNewest) {
  cSlowLoader slow;
  cPreviewImageLoadThread loader;
  loader.SetLoader(slow.Make());
  loader.SetPoster([&slow] { slow.Post(); });
  loader.Request(u"C:\\p\\0.jpg");
  ASSERT_TRUE(slow.WaitFor([&] { return slow.inside; }));
  // The worker holds the picture lock for the whole load: the interface side does not wait.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(loader.TryLockPicture());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  for (int i = 1; i < 20; ++i) loader.Request(Container::cWideString(std::u16string(u"C:\\p\\" + std::u16string(1, char16_t(u'a' + i)) + u".jpg").c_str()));
  slow.Open();
  ASSERT_TRUE(slow.WaitFor([&] { return slow.posts >= 2 && slow.loads.size() >= 2; }));
  loader.Stop();
  // The first load was overtaken: it is not told, nor counted; the last one is told of
  // its picture, then of its counts.
  EXPECT_EQ(slow.loads, (std::vector<std::u16string>{u"C:\\p\\0.jpg", u"C:\\p\\t.jpg"}));
  EXPECT_EQ(slow.posts, 2);
  ASSERT_TRUE(loader.TryLockPicture());
  EXPECT_EQ(loader.GetLoadedPath(), Container::cWideString(u"C:\\p\\t.jpg"));
  EXPECT_EQ(loader.GetPicture().width, 4);
  loader.UnlockPicture();
}

TEST(PreviewLoader, SamePathPostsAgainUnlessForced) {
  std::vector<std::u16string> loads;
  int posts = 0;
  cPreviewImageLoadThread loader;
  loader.SetLoader([&loads](Painter::cPicture& picture, const char16_t* path) {
    loads.push_back(path);
    return picture.Create32(2, 2);
  });
  loader.SetPoster([&posts] { ++posts; });
  // Steps run here on the test's thread, one request each.
  loader.SetRequestedPath(u"C:\\p\\a.jpg");
  loader.Step();
  loader.SetRequestedPath(u"C:\\P\\A.JPG");  // the same file by another case
  loader.Step();
  // A load posts twice (the picture, then its counts); the same file held, once.
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_EQ(posts, 3);
  loader.SetForce(true);
  loader.Step();
  EXPECT_EQ(loads.size(), 2u);
  EXPECT_EQ(posts, 5);
  // Force lasts one load.
  loader.Step();
  EXPECT_EQ(loads.size(), 2u);
}

// The histogram panel's counts come from the worker after the picture: a 4 x 2 picture of
// one colour puts its 8 pixels in that colour's bins; a failed load has none.
TEST(PreviewLoader, CountsComeWithThePictureAndGoWithIt) {
  cPreviewImageLoadThread loader;
  bool fail = false;
  loader.SetLoader([&fail](Painter::cPicture& picture, const char16_t*) {
    if (fail || !picture.Create32(4, 2)) return false;
    picture.Fill(0xFF102030u);
    return true;
  });
  loader.SetRequestedPath(u"a.jpg");
  loader.Step();
  ASSERT_TRUE(loader.TryLockPicture());
  const std::shared_ptr<const Histogram::cHistogramCounts> counts = loader.GetSharedCounts();
  const std::shared_ptr<const Painter::cPicture> picture = loader.GetSharedPicture();
  loader.UnlockPicture();
  ASSERT_NE(counts, nullptr);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(counts->Bins()[0x10].red, 8u);
  EXPECT_EQ(counts->Bins()[0x20].green, 8u);
  EXPECT_EQ(counts->Bins()[0x30].blue, 8u);
  EXPECT_EQ(counts->Bins()[0x20].luminance, 8u);  // (16 + 32 + 48) / 3
  EXPECT_EQ(counts->Bins()[0x10].green, 0u);
  // The list keeps its references while the next load replaces the loader's.
  fail = true;
  loader.SetRequestedPath(u"broken.jpg");
  loader.Step();
  ASSERT_TRUE(loader.TryLockPicture());
  EXPECT_EQ(loader.GetSharedCounts(), nullptr);
  EXPECT_EQ(loader.GetSharedPicture(), nullptr);
  loader.UnlockPicture();
  EXPECT_EQ(picture->GetPixel(3, 1), 0xFF102030u);
  EXPECT_EQ(counts->Bins()[0x10].red, 8u);
}

TEST(PreviewLoader, FailedLoadLeavesAnEmptyPictureForThatPath) {
  cPreviewImageLoadThread loader;
  bool fail = false;
  loader.SetLoader([&fail](Painter::cPicture& picture, const char16_t*) { return !fail && picture.Create32(3, 3); });
  loader.SetRequestedPath(u"a.jpg");
  loader.Step();
  fail = true;
  loader.SetRequestedPath(u"broken.jpg");
  loader.Step();
  ASSERT_TRUE(loader.TryLockPicture());
  EXPECT_EQ(loader.GetLoadedPath(), Container::cWideString(u"broken.jpg"));
  EXPECT_EQ(loader.GetPicture().width, 0);
  loader.UnlockPicture();
}

namespace {

// A 32 x 16 picture, red on the left and blue on the right, saved as JPEG
// with the record's Orientation 6 (shown turned a quarter clockwise). Its upright
// decode must not be turned a second time by the step.
struct cTurnedFiles {
  cTurnedFiles() {
    folder = std::filesystem::temp_directory_path() / ("mv_preview_turn_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    Painter::cPicture p;
    p.Create32(32, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) p.SetPixel(cPoint{x, y}, x < 16 ? 0xFFFF0000u : 0xFF0000FFu);
    auto record = std::make_unique<PictureFile::cExifInfo>();
    record->SetOrientation(6);
    p.SetInfo(std::move(record));
    PictureFile::cPictureFileFactory factory;
    for (const char* name : {"turned.JPG"})
      EXPECT_TRUE(factory.SavePicture(p, (folder / name).u16string().c_str(), PictureFile::cPictureSaveOptions{}));
  }
  ~cTurnedFiles() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
};

}  // namespace

TEST(PreviewLoader, FactoryPreviewsAreTurnedUprightOnce) {
  cTurnedFiles files;
  PictureFile::cPictureFileFactory factory;
  cPreviewImageLoadThread loader;
  loader.SetFactory(&factory);
  for (const char* name : {"turned.JPG"}) {
    loader.SetRequestedPath(Container::cWideString((files.folder / name).u16string().c_str()));
    loader.Step();
    ASSERT_TRUE(loader.TryLockPicture());
    const Painter::cPicture& shown = loader.GetPicture();
    EXPECT_EQ(shown.width, 16) << name;
    EXPECT_EQ(shown.height, 32) << name;
    if (shown.width == 16 && shown.height == 32) {
      // The left (red) half is on top once turned.
      EXPECT_GT(shown.GetPixel(8, 4) >> 16 & 0xFF, 200u) << name;
      EXPECT_LT(shown.GetPixel(8, 4) & 0xFF, 60u) << name;
      EXPECT_GT(shown.GetPixel(8, 28) & 0xFF, 200u) << name;
    }
    loader.UnlockPicture();
  }
}

namespace {

struct cPost {
  bool picture, counts;
  friend bool operator==(const cPost&, const cPost&) = default;
};

// What each post finds (the poster runs on the worker, between the step's own uses of the
// picture lock).
void RecordPosts(cPreviewImageLoadThread& loader, std::vector<cPost>& posts) {
  loader.SetPoster([&loader, &posts] {
    posts.push_back({loader.GetSharedPicture() != nullptr, loader.GetSharedCounts() != nullptr});
  });
}

}  // namespace

// A JPEG previewed reduced for a small screen: the picture is posted first, without
// counts; the counts follow in a second post and are those of the whole picture as the
// file holds it, turned upright (a reference counting the whole upright decode), in each
// of the eight orientations; not those of the reduced pixels, which differ.
TEST(PreviewLoader, TheWholePicturesCountsFollowAReducedPreviewInEveryOrientation) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("mv_preview_counts_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(folder);
  PictureFile::cPictureFileFactory factory;
  for (std::uint32_t orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    // Red climbs along x, green along y, blue alternates every pixel (a reduced decode
    // averages it away).
    Painter::cPicture p;
    ASSERT_TRUE(p.Create32(320, 144));
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        p.SetPixel(cPoint{x, y}, 0xFF000000u | std::uint32_t(x * 255 / 319) << 16 | std::uint32_t(y * 255 / 143) << 8 |
                                     ((x + y) % 2 ? 0xE0u : 0x20u));
    auto record = std::make_unique<PictureFile::cExifInfo>();
    record->SetOrientation(orientation);
    p.SetInfo(std::move(record));
    const std::u16string path = (folder / ("o" + std::to_string(orientation) + ".jpg")).u16string();
    PictureFile::cPictureSaveOptions options;
    options.quality = 100;
    ASSERT_TRUE(factory.SavePicture(p, path.c_str(), options));
    Painter::cPicture whole;
    PictureFile::cJpegFile reader;
    ASSERT_TRUE(reader.LoadUpright(whole, path.c_str()));

    cPreviewImageLoadThread loader;
    loader.SetFactory(&factory);
    loader.SetLeastSize(cPoint{48, 48});
    std::vector<cPost> posts;
    RecordPosts(loader, posts);
    loader.SetRequestedPath(Container::cWideString(path.c_str()));
    loader.Step();
    EXPECT_EQ(posts, (std::vector<cPost>{{true, false}, {true, true}}));
    ASSERT_TRUE(loader.TryLockPicture());
    const std::shared_ptr<const Painter::cPicture> shown = loader.GetSharedPicture();
    const std::shared_ptr<const Histogram::cHistogramCounts> counts = loader.GetSharedCounts();
    loader.UnlockPicture();
    ASSERT_TRUE(shown && counts);
    EXPECT_LT(shown->width, whole.width);
    EXPECT_EQ(std::int64_t(shown->width) * whole.height, std::int64_t(shown->height) * whole.width);
    HistogramReference::ExpectSame(*counts, HistogramReference::Count(whole));
    EXPECT_NE(HistogramReference::Count(*shown).bins, HistogramReference::Count(whole).bins);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

// A newer request while the counts are made drops them: the file before never gets
// counts, the newer one gets its own; asked for again, the file shown keeps its picture
// and is counted then.
TEST(PreviewLoader, ANewerRequestDropsTheCountsUnderWay) {
  cPreviewImageLoadThread loader;
  std::vector<std::u16string> loads;
  loader.SetLoader([&loads](Painter::cPicture& picture, const char16_t* path) {
    loads.push_back(path);
    if (!picture.Create32(4, 2)) return false;
    picture.Fill(path[0] == u'a' ? 0xFF102030u : 0xFF405060u);
    return true;
  });
  std::vector<cPost> posts;
  loader.SetPoster([&] {
    posts.push_back({loader.GetSharedPicture() != nullptr, loader.GetSharedCounts() != nullptr});
    if (posts.size() == 1) loader.SetRequestedPath(u"b.jpg");  // comes in as a's picture is shown
  });
  loader.SetRequestedPath(u"a.jpg");
  loader.Step();
  EXPECT_EQ(posts, (std::vector<cPost>{{true, false}}));
  EXPECT_EQ(loader.GetSharedCounts(), nullptr);
  loader.SetRequestedPath(u"a.jpg");  // back to a before b's step
  loader.Step();
  EXPECT_EQ(posts, (std::vector<cPost>{{true, false}, {true, false}, {true, true}}));
  EXPECT_EQ(loads.size(), 1u);
  ASSERT_NE(loader.GetSharedCounts(), nullptr);
  EXPECT_EQ(loader.GetSharedCounts()->Bins()[0x10].red, 8u);
  loader.SetRequestedPath(u"b.jpg");
  loader.Step();
  EXPECT_EQ(loads.size(), 2u);
  ASSERT_NE(loader.GetSharedCounts(), nullptr);
  EXPECT_EQ(loader.GetSharedCounts()->Bins()[0x40].red, 8u);
  EXPECT_EQ(loader.GetSharedCounts()->Bins()[0x10].red, 0u);
}

// The list's side of a post only tries the picture lock and does nothing when it is held
// (a newer load will tell it again). So each post must find the lock free, even when the
// list handles the message at once, before the worker has gone on: a post made with the
// lock still held is lost, and with the last one the panels keep another file's picture
// or go without the counts. The list is played here by a second thread that the poster
// waits for, as a message handled at once.
TEST(PreviewLoader, EachPostFindsThePictureLockFree) {
  cPreviewImageLoadThread loader;
  loader.SetLoader([](Painter::cPicture& picture, const char16_t*) { return picture.Create32(4, 2); });
  struct cSeen {
    bool locked, picture, counts;
    bool operator==(const cSeen&) const = default;
  };
  std::vector<cSeen> seen;
  loader.SetPoster([&] {
    seen.push_back(std::async(std::launch::async, [&loader] {
                     cSeen s{loader.TryLockPicture(), false, false};
                     if (s.locked) {
                       s.picture = loader.GetSharedPicture() != nullptr;
                       s.counts = loader.GetSharedCounts() != nullptr;
                       loader.UnlockPicture();
                     }
                     return s;
                   }).get());
  });
  loader.SetRequestedPath(u"a.jpg");
  loader.Step();
  // The picture, then its counts; asked again, the file held is told at once.
  EXPECT_EQ(seen, (std::vector<cSeen>{{true, true, false}, {true, true, true}}));
  loader.Step();
  EXPECT_EQ(seen.size(), 3u);
  if (seen.size() == 3u) EXPECT_TRUE(seen[2].locked && seen[2].picture && seen[2].counts);
  // A file that cannot be read is told too, so the panels are cleared.
  loader.SetLoader([](Painter::cPicture&, const char16_t*) { return false; });
  loader.SetRequestedPath(u"broken.jpg");
  loader.Step();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen[3].locked);
  EXPECT_FALSE(seen[3].picture);
}
