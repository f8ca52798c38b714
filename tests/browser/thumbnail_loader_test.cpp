// The loader's queues, generations and workers with a slow fake reader (both builds).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "browser/thumbnail_loader.h"
#include "fileformats/pictures/picture_file.h"

namespace {

// Readers of the fake factory wait at the gate while it is shut.
class cGate {
 public:
  // The flag is set under the same mutex that Wait checks it under, so a reader cannot miss the
  // wake-up between its check and its sleep. Nothing resets the flag: once open, the gate stays
  // open. All waiters are woken, as several workers may be held at once.
  void Open() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_open = true;
    m_changed.notify_all();
  }
  // Returns at once if the gate is already open; the predicate also sends a spurious wake-up back
  // to sleep.
  void Wait() {
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return m_open; });
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_open = false;
};

// Declared ahead because the file keeps a reference to its factory while the factory creates
// files. For the same reason Load is defined below both classes, where the factory's members are
// known.
class cSlowFactory;

class cSlowFile : public PictureFile::cPictureFile {
 public:
  explicit cSlowFile(cSlowFactory& factory) : m_factory(factory) {}
  bool GetInfo(PictureFile::cPictureInfo&, const char16_t*) override { return false; }
  bool Load(Painter::cPicture& picture, const char16_t* path) override;
  bool Save(const Painter::cPicture&, const char16_t*) override { return false; }

 private:
  cSlowFactory& m_factory;
};

class cSlowFactory : public PictureFile::cPictureFileFactory {
 public:
  std::unique_ptr<PictureFile::cPictureFile> CreateFile(const char16_t*) override {
    return std::make_unique<cSlowFile>(*this);
  }
  bool IsSupported(const char16_t*) override { return true; }

  // Guards loads, which readers on several worker threads update.
  std::mutex lock;
  std::map<std::u16string, int> loads;
  std::atomic<int> started{0};
  cGate gate;
};

// Records the call before waiting, so a test that sees started rise knows the path is already
// counted. The inner scope releases the factory's lock before the gate; held across the wait, it
// would block every other reader at the mutex.
bool cSlowFile::Load(Painter::cPicture& picture, const char16_t* path) {
  {
    std::lock_guard<std::mutex> lock(m_factory.lock);
    ++m_factory.loads[path];
  }
  ++m_factory.started;
  m_factory.gate.Wait();
  if (!picture.Create32(40, 20)) return false;
  picture.Fill(0xFF123456u);
  return true;
}

// Polls every 2 ms and gives up after ms milliseconds, so a hang becomes a failed check. The
// condition is called repeatedly and may do work of its own, as the one that pops results does.
template <class Done>
bool WaitFor(Done done, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Pads the number to three digits, so 7 gives "file007.fake" and 207 gives "file207.fake"; the
// digits hold for 0 to 999.
std::u16string Name(int i) { return u"file" + std::u16string(1, char16_t(u'0' + i / 100)) +
                                    char16_t(u'0' + i / 10 % 10) + char16_t(u'0' + i % 10) + u".fake"; }

}  // namespace

TEST(ThumbnailLoader, QueueOncePerPathOldestFirstAndWithdraw) {
  cSlowFactory factory;
  factory.gate.Open();
  cThumbnailLoadThread loader;
  loader.SetFactory(&factory);
  loader.SetLoadSize(192, 192);
  // A plain int is enough here: the requests are worked off by Step calls on this thread, with no
  // Wake.
  int posts = 0;
  loader.SetPoster([&] { ++posts; });

  loader.AddRequest(u"C:\\a.fake", nullptr);
  loader.AddRequest(u"c:\\A.FAKE", nullptr);  // the same path, ASCII case folded
  loader.AddRequest(u"C:\\b.fake", nullptr);
  loader.AddRequest(u"C:\\c.fake", nullptr);
  EXPECT_EQ(loader.GetRequestCount(), 3u);
  loader.RemoveRequest(u"C:\\B.fake");
  EXPECT_EQ(loader.GetRequestCount(), 2u);
  EXPECT_FALSE(loader.IsQueued(u"C:\\b.fake"));

  EXPECT_TRUE(loader.Step());
  EXPECT_TRUE(loader.Step());
  EXPECT_FALSE(loader.Step());
  EXPECT_EQ(posts, 2);
  auto first = loader.PopResult();
  auto second = loader.PopResult();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(loader.PopResult(), nullptr);
  EXPECT_EQ(first->path.CompareNoCase(u"C:\\a.fake"), 0);
  EXPECT_EQ(second->path.CompareNoCase(u"C:\\c.fake"), 0);
  // 40 x 20 fits the box unchanged.
  ASSERT_TRUE(first->picture);
  EXPECT_EQ(first->picture->width, 40);
  // Indexing a missing path yields 0, so this shows that the withdrawn request never reached a
  // reader.
  EXPECT_EQ(factory.loads[u"C:\\b.fake"], 0);

  // Once taken, the same path may be queued again.
  loader.AddRequest(u"C:\\a.fake", nullptr);
  EXPECT_EQ(loader.GetRequestCount(), 1u);
}

TEST(ThumbnailLoader, ClearReturnsWhileAStepDecodesAndDropsItsLateResult) {
  cSlowFactory factory;
  cThumbnailLoadThread loader;
  // With a single worker held on the first request, the second is still queued when Clear runs, so
  // both a running and a waiting request are covered.
  loader.SetWorkerCount(1);
  loader.SetFactory(&factory);
  // Atomic because the poster runs on the worker's thread while this one polls the count.
  std::atomic<int> posts{0};
  loader.SetPoster([&] { ++posts; });

  loader.AddRequest(u"old.fake", nullptr);
  loader.AddRequest(u"old2.fake", nullptr);
  loader.Wake();
  ASSERT_TRUE(WaitFor([&] { return factory.started.load() == 1; }));
  const std::uint64_t before = loader.GetGeneration();
  // The worker is held inside the reader: Clear must not wait for it.
  loader.Clear();
  EXPECT_EQ(loader.GetGeneration(), before + 1);
  EXPECT_EQ(loader.GetRequestCount(), 0u);

  loader.AddRequest(u"new.fake", nullptr);
  loader.Wake();
  factory.gate.Open();
  // Waits for idleness as well as the post, so that the old decode has run its course before the
  // results are checked.
  ASSERT_TRUE(WaitFor([&] { return posts.load() == 1 && loader.AllIdle(); }));
  auto result = loader.PopResult();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->path.CompareNoCase(u"new.fake"), 0);
  EXPECT_EQ(loader.PopResult(), nullptr);
  EXPECT_EQ(posts.load(), 1);  // none for the dropped result
  EXPECT_EQ(factory.loads[u"old2.fake"], 0);
}

TEST(ThumbnailLoader, EightWorkersFinishEveryRequestOnce) {
  constexpr int kCount = 300;
  // Declared outside the loader's scope, so it outlives the workers whose readers refer to it.
  cSlowFactory factory;
  factory.gate.Open();
  std::set<std::u16string> taken;
  {
    cThumbnailLoadThread loader;
    loader.SetWorkerCount(8);
    EXPECT_EQ(loader.GetWorkerCount(), 8u);
    loader.SetFactory(&factory);
    std::atomic<int> posts{0};
    loader.SetPoster([&] { ++posts; });
    for (int i = 0; i < kCount; ++i) loader.AddRequest(Name(i).c_str(), nullptr);
    loader.Wake();
    int popped = 0;
    // Pops while the workers are still producing. A path delivered twice fails the insert into
    // taken, and a missing one leaves popped short of 300 until the wait times out.
    ASSERT_TRUE(WaitFor([&] {
      while (auto r = loader.PopResult()) {
        EXPECT_TRUE(taken.insert(std::u16string(r->path.c_str())).second);
        EXPECT_TRUE(r->picture);
        ++popped;
      }
      return popped == kCount;
    }));
    EXPECT_TRUE(WaitFor([&] { return posts.load() == kCount; }));
    // The loader goes with its workers still running idle: they are joined here.
  }
  EXPECT_EQ(taken.size(), std::size_t(kCount));
  // Read without the factory's lock, which is fine only because the workers have been joined by
  // now.
  for (const auto& [path, count] : factory.loads) EXPECT_EQ(count, 1) << std::string(path.begin(), path.end());
}
