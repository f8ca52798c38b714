/*
 * Looks entries up by a linear, case-insensitive scan, so the cost of a call grows with the list.
 * Find, Remove, Clear and EvictOldest discard entries through Drop, while Add and Set swap
 * pictures in place; both routes end in DeletePicture, which runs the callback. Entries are list
 * nodes, so a returned pointer stays valid until that entry itself is dropped.
 */
#include "browser/thumbnail_cache.h"

#include "foundation/path.h"

bool cThumbnailCache::ReadFileTime(const char16_t* path, std::uint64_t& time) {
  FileInfo info;
  if (!GetFileInfo(path, info)) return false;
  time = info.lastWriteTime;
  return true;
}

std::list<cThumbnailCache::cEntry>::iterator cThumbnailCache::Lookup(const char16_t* path) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
    if (it->path.CompareNoCase(path) == 0) return it;
  return m_entries.end();
}

void cThumbnailCache::DeletePicture(std::unique_ptr<Painter::cPicture>& picture) {
  if (!picture) return;
  // The callback runs while the picture is still alive; entries without a picture never reach it.
  if (beforeDelete) beforeDelete(picture.get());
  picture.reset();
}

void cThumbnailCache::Drop(std::list<cEntry>::iterator entry) {
  // Erasing alone would free the picture without calling beforeDelete.
  DeletePicture(entry->picture);
  m_entries.erase(entry);
}

cThumbnailCache::cEntry* cThumbnailCache::Find(const char16_t* path) {
  auto it = Lookup(path);
  if (it == m_entries.end()) return nullptr;
  std::uint64_t time = 0;
  // An entry stored with time 0 is dropped here once its file reads with a nonzero time.
  if (!ReadFileTime(path, time) || time == it->fileTime) return &*it;
  Drop(it);
  return nullptr;
}

cThumbnailCache::cEntry* cThumbnailCache::Add(const char16_t* path, std::unique_ptr<Painter::cPicture> picture) {
  auto it = Lookup(path);
  if (it != m_entries.end()) {
    DeletePicture(it->picture);
    it->picture = std::move(picture);
    return &*it;
  }
  cEntry& entry = m_entries.emplace_back();
  entry.path = path;
  if (!ReadFileTime(path, entry.fileTime)) entry.fileTime = 0;
  entry.picture = std::move(picture);
  return &entry;
}

cThumbnailCache::cEntry* cThumbnailCache::Set(const char16_t* path, std::unique_ptr<Painter::cPicture> picture) {
  auto it = Lookup(path);
  if (it == m_entries.end()) return Add(path, std::move(picture));
  DeletePicture(it->picture);
  it->picture = std::move(picture);
  if (!ReadFileTime(path, it->fileTime)) it->fileTime = 0;
  return &*it;
}

void cThumbnailCache::Remove(const char16_t* path) {
  auto it = Lookup(path);
  if (it != m_entries.end()) Drop(it);
}

void cThumbnailCache::Clear() {
  while (!m_entries.empty()) Drop(m_entries.begin());
}

void cThumbnailCache::EvictOldest(std::uint64_t limit) {
  // Stops below the limit, leaving room for one more: with limit 3, five entries with pictures
  // shrink to two.
  while (!m_entries.empty() && m_entries.size() >= limit) {
    // Read before Drop, which destroys the front entry.
    const bool hadPicture = m_entries.front().picture != nullptr;
    Drop(m_entries.begin());
    if (!hadPicture) break;
  }
}
