#pragma once
// The shell list's thumbnails by path, each remembering the file's last-write time so a
// changed file is thumbnailed again. Entries stay in insertion order (oldest first); the
// cache has no limit of its own, the list evicts from the front (EvictOldest).
//
// Used on the user-interface thread only. Every picture the cache deletes is first shown
// to `beforeDelete`, so the items that point at it let go before it goes.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>

#include "foundation/wide_string.h"
#include "raster/picture.h"

class cThumbnailCache {
 public:
  struct cEntry {
    Container::cWideString path;
    // 100 ns units since 1601 (FILETIME); 0 when the file could not be read.
    std::uint64_t fileTime = 0;
    // Null for a file that gave no thumbnail: it is not tried again while unchanged.
    std::unique_ptr<Painter::cPicture> picture;
  };

  // The file's last-write time, read without opening it; false when it cannot be read.
  static bool ReadFileTime(const char16_t* path, std::uint64_t& time);

  // The entry of the path (ASCII letters folded). An entry whose file's time moved is
  // removed (its picture deleted) and null is answered; a file that cannot be read any more
  // keeps its entry unchecked.
  cEntry* Find(const char16_t* path);
  // The picture becomes the cache's. An existing entry keeps its place and file time and
  // takes the picture (the old one deleted); otherwise a new entry is appended with the
  // file's current time (0 when it cannot be read).
  cEntry* Add(const char16_t* path, std::unique_ptr<Painter::cPicture> picture);
  // As Add, but an existing entry also takes the file's current time.
  cEntry* Set(const char16_t* path, std::unique_ptr<Painter::cPicture> picture);
  // Removes the first entry of the path.
  void Remove(const char16_t* path);
  void Clear();
  // While at least `limit` entries are held, the oldest is removed; an evicted entry with a
  // picture lets eviction go on, one without ends it.
  void EvictOldest(std::uint64_t limit);

  std::uint64_t GetCount() const { return m_entries.size(); }
  const std::list<cEntry>& Entries() const { return m_entries; }

  // Called with every picture just before the cache deletes it.
  std::function<void(const Painter::cPicture*)> beforeDelete;

  ~cThumbnailCache() { Clear(); }

 private:
  std::list<cEntry>::iterator Lookup(const char16_t* path);
  void Drop(std::list<cEntry>::iterator entry);
  void DeletePicture(std::unique_ptr<Painter::cPicture>& picture);

  std::list<cEntry> m_entries;
};
