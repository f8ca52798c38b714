// The thumbnail cache against real files and their times (both builds).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "browser/thumbnail_cache.h"
#include "foundation/scratch_folder.h"

namespace {

std::unique_ptr<Painter::cPicture> Picture(std::int32_t side) {
  auto p = std::make_unique<Painter::cPicture>();
  EXPECT_TRUE(p->Create32(side, side));
  p->Fill(0xFF000000u | std::uint32_t(side));
  return p;
}

void MoveTime(const std::u16string& path, int seconds) {
  const std::filesystem::path p(path);
  std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(seconds));
}

}  // namespace

TEST(ThumbnailCache, FileTimeDecidesWhetherAnEntryHolds) {
  cScratchFolder folder;
  folder.Write("a.jpg", "a");
  folder.Write("b.jpg", "b");
  const std::u16string a = folder.File("a.jpg"), b = folder.File("b.jpg");
  std::vector<const Painter::cPicture*> deleted;  // outlives the cache, which reports to it
  cThumbnailCache cache;
  cache.beforeDelete = [&](const Painter::cPicture* p) { deleted.push_back(p); };

  Painter::cPicture* pa = cache.Add(a.c_str(), Picture(3))->picture.get();
  cache.Add(b.c_str(), nullptr);  // a file that gave no thumbnail stays cached
  ASSERT_EQ(cache.GetCount(), 2u);

  // Found with ASCII letters folded; an unchanged file keeps its entry.
  std::u16string upper = a;
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  ASSERT_NE(cache.Find(upper.c_str()), nullptr);
  ASSERT_NE(cache.Find(a.c_str()), nullptr);
  cThumbnailCache::cEntry* nullEntry = cache.Find(b.c_str());
  ASSERT_NE(nullEntry, nullptr);
  EXPECT_EQ(nullEntry->picture, nullptr);

  // A file whose time moved is dropped (its picture shown to the items first).
  MoveTime(a, 10);
  EXPECT_EQ(cache.Find(a.c_str()), nullptr);
  EXPECT_EQ(deleted, std::vector<const Painter::cPicture*>{pa});
  EXPECT_EQ(cache.GetCount(), 1u);

  // A deleted file keeps its entry, unchecked.
  std::filesystem::remove(std::filesystem::path(b));
  EXPECT_NE(cache.Find(b.c_str()), nullptr);

  // A missing file is cached with time 0.
  cache.Add(folder.File("missing.png").c_str(), Picture(2));
  EXPECT_EQ(cache.Entries().back().fileTime, 0u);
  EXPECT_NE(cache.Find(folder.File("missing.png").c_str()), nullptr);
}

TEST(ThumbnailCache, AddKeepsTimeAndPlaceSetRefreshesTime) {
  cScratchFolder folder;
  folder.Write("a.jpg", "a");
  folder.Write("b.jpg", "b");
  const std::u16string a = folder.File("a.jpg"), b = folder.File("b.jpg");
  std::vector<const Painter::cPicture*> deleted;  // outlives the cache, which reports to it
  cThumbnailCache cache;
  cache.beforeDelete = [&](const Painter::cPicture* p) { deleted.push_back(p); };
  Painter::cPicture* first = cache.Add(a.c_str(), Picture(1))->picture.get();
  cache.Add(b.c_str(), Picture(2));
  const std::uint64_t time = cache.Entries().front().fileTime;
  EXPECT_NE(time, 0u);

  MoveTime(a, 20);
  cache.Add(a.c_str(), Picture(3));  // keeps place and old time
  EXPECT_EQ(cache.GetCount(), 2u);
  EXPECT_EQ(cache.Entries().front().path.CompareNoCase(a.c_str()), 0);
  EXPECT_EQ(cache.Entries().front().fileTime, time);
  EXPECT_EQ(deleted, std::vector<const Painter::cPicture*>{first});
  EXPECT_EQ(cache.Find(a.c_str()), nullptr);  // so the moved time still shows

  cache.Add(a.c_str(), Picture(4));
  cache.Set(a.c_str(), Picture(5));  // takes the current time
  ASSERT_NE(cache.Find(a.c_str()), nullptr);
  EXPECT_EQ(cache.Find(a.c_str())->picture->width, 5);

  cache.Remove(b.c_str());
  EXPECT_EQ(cache.GetCount(), 1u);
  cache.Clear();
  EXPECT_EQ(cache.GetCount(), 0u);
}

TEST(ThumbnailCache, EvictionLetsItemsGoFirstAndStopsAtAnEmptyEntry) {
  cScratchFolder folder;
  // Stand-ins for list items holding the cache's pictures.
  std::vector<const Painter::cPicture*> shown;
  cThumbnailCache cache;
  cache.beforeDelete = [&](const Painter::cPicture* p) {
    for (auto& s : shown)
      if (s == p) s = nullptr;
  };
  auto path = [&](int i) { return folder.File("f" + std::to_string(i) + ".png"); };
  for (int i = 0; i < 6; ++i) {
    // Entry 2 holds no picture.
    auto* entry = cache.Add(path(i).c_str(), i == 2 ? nullptr : Picture(i + 1));
    shown.push_back(entry->picture.get());
  }
  // Limit 2: entries 0 and 1 (pictures) go, then 2 (empty) goes and ends the eviction,
  // though three entries are still held.
  cache.EvictOldest(2);
  EXPECT_EQ(cache.GetCount(), 3u);
  EXPECT_EQ(shown[0], nullptr);
  EXPECT_EQ(shown[1], nullptr);
  EXPECT_NE(shown[3], nullptr);
  EXPECT_EQ(cache.Entries().front().path.CompareNoCase(path(3).c_str()), 0);
  // Under the limit nothing goes.
  cache.EvictOldest(4);
  EXPECT_EQ(cache.GetCount(), 3u);
  // At the limit the oldest goes.
  cache.EvictOldest(3);
  EXPECT_EQ(cache.GetCount(), 2u);
  EXPECT_EQ(shown[3], nullptr);
  EXPECT_NE(shown[4], nullptr);
}
