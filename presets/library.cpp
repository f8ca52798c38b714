/*
 * Loads and saves named categories of presets, as one .asl file per subfolder or as a single file
 * depending on storageMode, and provides the path helpers for this. A file that exists but cannot
 * be read whole is noted in m_damaged with the item keys it did yield, and saving leaves it alone
 * until its category has changed. The changed flag decides whether SaveChanged does anything;
 * loading raises it when the data came from a fallback. The path helpers compare and clean paths
 * as text, so that stored item paths can be held inside their folder.
 */
#include "presets/library.h"

#include <string>
#include <string_view>
#include <vector>

#include "foundation/asl.h"
#include "foundation/atomic_file.h"
#include "foundation/file.h"
#include "foundation/path.h"

using Container::cWideString;

namespace {

cWideString Join3(const cWideString& a, const cWideString& b, const cWideString& c) {
  return JoinPath(JoinPath(a, b), c);
}

}  // namespace

// ---------------------------------------------------------------- loading

void cLibrary::ReadCategory(const cWideString& name, const cWideString& path) {
  if (ReadCategoryFile(name, path)) return;
  // Only a file that is there and could not be read whole is protected: a missing file
  // loses nothing when written.
  if (FileExists(path.c_str())) m_damaged[name] = cDamaged{ItemKeys(name), false};
}

void cLibrary::LoadAll() {
  changed = false;
  RemoveAllCategories();
  ForgetReadState();
  const cWideString pattern = GetFolderPattern();
  Storage::cFileFind find;
  if (storageMode == kFolder) {
    // Without a user folder the program's default set is loaded instead. Raising changed makes the
    // next save write that set into the user's folder.
    if (!find.FindFirst(pattern.c_str())) {
      cWideString fallback = Join3(roots.program, defaultFolder, u"*.*");
      changed = true;
      if (!find.FindFirst(fallback.c_str())) return;
    }
    do {
      if (!find.IsDirectory() || find.IsDots()) continue;
      const cWideString name = find.GetFileName();
      // The file has its folder's name: the category Gold is read from Gold\Gold.asl, the same
      // layout that SaveChanged writes.
      cWideString file = JoinPath(find.GetFilePath(), name);
      file += u".asl";
      ReadCategory(name, file);
    } while (find.FindNext());
  } else if (storageMode == kSingleFile) {
    // In this mode the pattern is the path of the file itself, so a match that is a folder is
    // refused.
    if (!find.FindFirst(pattern.c_str()) || find.IsDirectory()) return;
    find.Close();
    // A file that does not parse is kept aside first; what it held before the damage
    // is loaded and written back at the next save. When it cannot be moved aside it is
    // protected like a damaged category file.
    AS::cLanguage probe;
    if (!probe.Load(pattern.c_str()) && probe.HasError()) {
      cWideString aside = pattern;
      aside += u".bak";
      if (Storage::ReplaceFileWith(pattern.c_str(), aside.c_str())) {
        // Calls ReadCategoryFile directly, so a partial read is not noted as damaged. The damaged
        // original is kept under the .bak name, and the next save may write a fresh file.
        ReadCategoryFile(cWideString(u""), aside);
        changed = true;
        return;
      }
    }
    LoadCategory(cWideString(u""), pattern);
  }
}

bool cLibrary::LoadCategory(const cWideString& name, const cWideString& path) {
  const bool whole = ReadCategoryFile(name, path);
  if (!whole && FileExists(path.c_str())) m_damaged[name] = cDamaged{ItemKeys(name), false};
  return whole;
}

void cLibrary::AddCategory(const cWideString& name) { InsertEmptyCategory(name); }

// Needed for edits that leave the list of items the same, which the comparison in IsWritable
// cannot see. It has no effect on a category that was read whole.
void cLibrary::MarkCategoryChanged(const cWideString& name) {
  auto it = m_damaged.find(name);
  if (it != m_damaged.end()) it->second.changedInPlace = true;
}

// A damaged category becomes writable once its items differ from those recorded at loading. If A
// and B were read, adding C or removing B is enough, while editing A in place needs
// MarkCategoryChanged.
bool cLibrary::IsWritable(const cWideString& name) const {
  auto it = m_damaged.find(name);
  return it == m_damaged.end() || it->second.changedInPlace || it->second.items != ItemKeys(name);
}

// ---------------------------------------------------------------- saving

bool cLibrary::SaveChanged() {
  m_failedPath = cWideString(u"");
  // With no categories nothing is written and changed stays as it was, so an empty library never
  // replaces files on disk.
  if (!changed || CategoryCount() == 0) return true;
  const cWideString pattern = GetFolderPattern();
  if (pattern.IsEmpty()) return true;
  if (!FileExists(pattern.c_str())) CreateDirectoryPath(pattern.c_str(), true);
  bool saved = true;
  auto write = [&](const cWideString& name, const cWideString& path) {
    // A protected category is skipped without counting as a failure.
    if (!IsWritable(name)) return;
    if (WriteCategoryFile(name, path)) {
      // The file now holds the category as it is in memory, so it no longer needs protection.
      m_damaged.erase(name);
      return;
    }
    // Only the first failing path is kept for the report; the remaining categories are still
    // tried.
    if (saved) m_failedPath = path;
    saved = false;
  };
  if (storageMode == kFolder) {
    for (const cWideString& name : CategoryNames()) {
      cWideString path = JoinPath(GetCategoryFolder(name), name);
      path += u".asl";
      CreateDirectoryPath(path.c_str(), true);
      write(name, path);
    }
  } else if (storageMode == kSingleFile) {
    if (HasCategory(cWideString(u""))) write(cWideString(u""), pattern);
  }
  // A failed write keeps the changes marked, so a later save can try again.
  changed = !saved;
  return saved;
}

// ---------------------------------------------------------------- folders

cWideString cLibrary::GetFolderPattern() const {
  if (storageMode == kFolder) return Join3(roots.documents, userFolder, u"*.*");
  if (storageMode == kSingleFile) {
    cWideString path = JoinPath(roots.documents, userFolder);
    // JoinPath already leaves a trailing separator when userFolder is empty, so one is added only
    // after a folder name: D:\Docs and Sets give D:\Docs\Sets, which still needs it.
    if (!userFolder.IsEmpty()) path += u"\\";
    path += fileName;
    return path;
  }
  return cWideString(u"");
}

cWideString cLibrary::GetItemFolder() const {
  cWideString folder = JoinPath(roots.documents, userFolder);
  folder += u"\\";
  return folder;
}

cWideString cLibrary::GetCategoryFolder(const cWideString& name) const {
  return Join3(roots.documents, userFolder, name);
}

cWideString cLibrary::MakeUniqueFileName(const cWideString& path) {
  if (!FileExists(path.c_str())) return path;
  const cWideString folder = PathGetDirectory(path.c_str());
  const cWideString name = PathGetFileName(path.c_str());
  // The title and extension of the file name part only: a dot in a folder name is no
  // extension.
  std::u16string_view view = name.View();
  const std::size_t dot = view.rfind(u'.');
  const std::u16string title(dot == std::u16string_view::npos ? view : view.substr(0, dot));
  const std::u16string extension(dot == std::u16string_view::npos ? std::u16string_view() : view.substr(dot + 1));
  for (std::uint64_t n = 1;; ++n) {
    std::u16string candidate = title + u"_";
    const std::string digits = std::to_string(n);
    candidate.append(digits.begin(), digits.end());
    candidate += u".";
    candidate += extension;
    cWideString full = folder.IsEmpty() ? cWideString(candidate.c_str()) : JoinPath(folder, candidate.c_str());
    if (!FileExists(full.c_str())) return full;
  }
}

// ---------------------------------------------------------------- paths

cWideString SafeFileName(const cWideString& name) {
  // Each forbidden character becomes one underscore, so a:b? turns into a_b_ and the length stays
  // the same. An empty name stays empty.
  std::u16string out(name.View());
  bool dotsOnly = !out.empty();
  for (char16_t& c : out) {
    if (c < 0x20 || c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
        c == u'>' || c == u'|')
      c = u'_';
    if (c != u'.') dotsOnly = false;
  }
  // A name made only of dots would mean the current or parent folder, or lose its dots in Windows.
  if (dotsOnly) out = u"_";
  return cWideString(out.c_str());
}

// Works on the text alone, without touching the disk: C:/a/./b/../c becomes C:\a\c. On failure out
// is left untouched, and it may be the same object as path because it is assigned last.
bool NormalizePath(cWideString& out, const cWideString& path) {
  std::vector<std::u16string_view> parts;  // views into the path
  std::u16string lead;  // separators the path starts with (a share or a root)
  std::u16string_view view = path.View();
  std::size_t i = 0;
  // Leading separators are kept in their number, so a share still starts with two.
  while (i < view.size() && IsPathSeparator(view[i])) {
    lead += u'\\';
    ++i;
  }
  while (i < view.size()) {
    std::size_t j = i;
    while (j < view.size() && !IsPathSeparator(view[j])) ++j;
    const std::u16string_view part = view.substr(i, j - i);
    if (part == u"..") {
      // The first component (a drive, or the top folder) is never climbed over.
      if (parts.size() <= 1) return false;
      parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    i = j;
    while (i < view.size() && IsPathSeparator(view[i])) ++i;
  }
  std::u16string text = lead;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k) text += u'\\';
    text += parts[k];
  }
  out = cWideString(text.c_str());
  return true;
}

bool IsPathInsideFolder(const cWideString& path, const cWideString& folder) {
  cWideString p, f;
  if (!NormalizePath(p, path) || !NormalizePath(f, folder) || f.IsEmpty()) return false;
  // The path must be longer than the folder by a separator and at least one character, so the
  // folder itself does not count as inside.
  if (p.GetLength() <= f.GetLength() + 1) return false;
  // Neither holds a NUL (normalized), so the head compares unit by unit, 'A'..'Z' folded.
  const std::u16string_view head = p.View().substr(0, std::size_t(f.GetLength())), top = f.View();
  auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
  for (std::size_t k = 0; k < top.size(); ++k)
    if (fold(head[k]) != fold(top[k])) return false;
  // Without this a sibling with the same beginning would pass: for the folder C:\a, the path
  // C:\ab\c matches the first four characters but has 'b' where the separator must be.
  return p[std::size_t(f.GetLength())] == u'\\';
}

bool ResolveItemPath(cWideString& out, const cWideString& folder, const cWideString& stored) {
  // Cleared first, so each failure leaves an empty path. For that reason out must not be the same
  // object as folder or stored.
  out = cWideString(u"");
  if (stored.IsEmpty()) return false;
  cWideString joined;
  if (!PathResolveRelative(joined, folder.c_str(), stored.c_str())) return false;
  if (!IsPathInsideFolder(joined, folder)) return false;
  out = joined;
  return true;
}

// Adds a separator only when a is not empty and does not already end in one; an empty a returns b
// unchanged.
cWideString JoinPath(const cWideString& a, const cWideString& b) {
  cWideString out = a;
  if (!a.IsEmpty() && !IsPathSeparator(a[std::size_t(a.GetLength() - 1)])) out += u"\\";
  out += b;
  return out;
}

bool SamePath(const cWideString& a, const cWideString& b) { return a.CompareNoCase(b) == 0; }

// Never overwrites: an existing target makes it fail. The source is read whole and closed before
// the target is written, so a failed read creates no file, and an empty source gives an empty
// copy.
bool CopyPresetFile(const cWideString& from, const cWideString& to) {
  if (FileExists(to.c_str())) return false;
  Storage::cFile source;
  if (!source.Open(from.c_str(), u"rb")) return false;
  const std::int64_t size = source.GetSize();
  if (size < 0) return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && !source.ReadBytes(bytes.data(), bytes.size())) return false;
  source.Close();
  return Storage::WriteFileAtomic(to.c_str(), bytes.data(), bytes.size());
}
