/*
 * Carries out the folder, file-fact and search operations on POSIX systems while keeping to
 * Windows conventions. Paths that arrive as UTF-16 pass through NativePath before a system call,
 * and times and mode bits are translated into Windows ticks and attribute bits. A search starts in
 * StartSearch, which opens the folder, and moves on in FindNext, which filters entries with
 * Matches and stores the accepted one in State, where the getters read it.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "foundation/native_path.h"
#include "foundation/path.h"
#include "foundation/utf.h"

using Container::cWideString;

void MakeOneDirectory(const char16_t* path) { mkdir(NativePath(path).c_str(), 0777); }

namespace {

bool DeleteNativeTree(const std::string& folder) {
  struct stat self;
  // lstat looks at the link itself. With stat a link to a folder would pass for a folder, and the
  // contents of its target would be deleted.
  if (lstat(folder.c_str(), &self) == 0 && S_ISLNK(self.st_mode)) {
    // A link to a folder: remove the link, leave what it points to.
    return unlink(folder.c_str()) == 0;
  }
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string child = folder + "/" + name;
      struct stat info;
      if (lstat(child.c_str(), &info) != 0) continue;
      if (S_ISDIR(info.st_mode))
        DeleteNativeTree(child);
      else
        unlink(child.c_str());  // files and links alike
    }
    closedir(dir);
  }
  // Fails while anything is left inside, so failures on children, ignored above, still show in the
  // result.
  return rmdir(folder.c_str()) == 0;
}

std::uint64_t ToFileTime(const timespec& t) {
  constexpr std::int64_t kEpochDifference = 11644473600;  // seconds from 1601 to 1970
  // A tick is 100 ns, so 10000000 make a second. The start of 1970 gives 116444736000000000; a
  // time before 1601 would be negative and becomes 0.
  const std::int64_t ticks = (static_cast<std::int64_t>(t.tv_sec) + kEpochDifference) * 10000000 + t.tv_nsec / 100;
  return ticks > 0 ? static_cast<std::uint64_t>(ticks) : 0;
}

// A leading dot means hidden by Unix custom, except for "." and "..". Read-only reflects the
// owner's write bit, not whether this process may write.
std::uint32_t AttributesOf(const struct stat& info, const std::string& name) {
  std::uint32_t attributes = S_ISDIR(info.st_mode) ? kFileAttributeDirectory : kFileAttributeArchive;
  if (!(info.st_mode & S_IWUSR)) attributes |= kFileAttributeReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= kFileAttributeHidden;
  if (S_ISLNK(info.st_mode)) attributes |= kFileAttributeReparsePoint;
  return attributes;
}

std::string LastComponent(const std::string& path) {
  // Trailing slashes go first, so "/a/b/" gives "b". For "/" the result is empty, which
  // AttributesOf allows for.
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c; }

// Windows-style wildcard match: '*' any run, '?' one unit, ASCII case ignored.
bool Matches(const char16_t* pattern, const char16_t* name) {
  // star is the last '*' seen and resume the name position from which the text after it was last
  // tried. On a mismatch the star takes one more unit and the rest is tried again: "a*c" on "abcc"
  // first takes the c at 2, finds a unit left over, then succeeds with the c at 3.
  const char16_t* star = nullptr;
  const char16_t* resume = nullptr;
  while (*name) {
    if (*pattern == u'*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == u'?' || (*pattern && FoldAscii(*pattern) == FoldAscii(*name))) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == u'*') ++pattern;
  return *pattern == 0;
}

}  // namespace

bool DeleteTree(const cWideString& folder) { return DeleteNativeTree(NativePath(folder.c_str())); }

bool FileExists(const char16_t* path) {
  if (!path) return false;
  const int fd = open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  // Opening a folder read-only succeeds on POSIX, so the type check is what keeps folders out.
  const bool ok = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  close(fd);
  return ok;
}

bool QueryFileInfo(const char16_t* path, FileInfo& info) {
  const std::string native = NativePath(path);
  struct stat st;
  // stat follows links, so size and times are those of the target, while the hidden bit below
  // comes from the name in the path.
  if (stat(native.c_str(), &st) != 0) return false;
  info.creationTime = ToFileTime(st.st_ctim);
  info.lastWriteTime = ToFileTime(st.st_mtim);
  info.lastAccessTime = ToFileTime(st.st_atim);
  info.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
  info.attributes = AttributesOf(st, LastComponent(native)) & 0x7F;
  return true;
}

bool FormatNumberForLocale(const char16_t* number, cWideString& text, cWideString& decimalSeparator) {
  // As an English locale without grouping writes it: the plain text already is.
  if (!number) return false;
  text = number;
  decimalSeparator = u".";
  return true;
}

namespace Storage {

struct cFileFind::State {
  DIR* dir = nullptr;
  std::string folder;        // native folder path
  std::u16string pattern;    // the name pattern
  cWideString name;          // current entry
  struct stat info {};
  // Kept apart from info, which for a link normally holds the target's data and so no longer shows
  // the link.
  bool linked = false;
};

cFileFind::cFileFind() = default;

cFileFind::~cFileFind() { Close(); }

void cFileFind::Close() {
  // State does not close dir itself, so this has to happen before the reset drops the pointer.
  if (m_state && m_state->dir) closedir(m_state->dir);
  m_state.reset();
}

bool cFileFind::IsOpen() const { return m_state && m_state->dir; }

bool cFileFind::StartSearch(const char16_t* pattern) {
  auto state = std::make_unique<State>();
  const cWideString name = PathGetFileName(pattern);
  state->pattern = std::u16string(name.View());
  if (state->pattern == u"*.*") state->pattern.assign(1, u'*');  // Windows matches names without dots too
  std::u16string directory(m_directory.View());
  bool rooted = false;
  for (const char16_t* p = pattern; *p; ++p) {
    if (IsPathSeparator(*p)) {
      rooted = true;
      break;
    }
  }
  if (!rooted)
    state->folder = ".";
  else if (directory.empty())
    state->folder = "/";
  else
    state->folder = NativePath(directory.c_str());
  state->dir = opendir(state->folder.c_str());
  if (!state->dir) return false;
  // FindNext works on m_state, so the state must be in place before the first entry is sought.
  // Without a match it is closed again and IsOpen gives false.
  m_state = std::move(state);
  if (FindNext()) return true;
  Close();
  return false;
}

bool cFileFind::FindNext() {
  if (!IsOpen()) return false;
  while (const dirent* entry = readdir(m_state->dir)) {
    const std::u16string name = Utf8ToUtf16(entry->d_name);
    if (!Matches(m_state->pattern.c_str(), name.c_str())) continue;
    // Uses the raw entry name, not the converted one, so lstat gets exactly the bytes the folder
    // holds.
    const std::string child = m_state->folder + "/" + entry->d_name;
    struct stat info;
    // An entry can vanish between readdir and lstat; it is skipped and the search goes on.
    if (lstat(child.c_str(), &info) != 0) continue;
    const bool linked = S_ISLNK(info.st_mode);
    if (linked) {
      // A link reports what it points to, marked as a link, as on Windows.
      struct stat target;
      // If the target is missing, stat fails and the link's own data stays.
      if (stat(child.c_str(), &target) == 0) info = target;
    }
    m_state->info = info;
    m_state->linked = linked;
    m_state->name = name.c_str();
    return true;
  }
  // The last entry found stays readable through the getters, and the folder stays open until
  // Close.
  return false;
}

cWideString cFileFind::GetFileName() const { return m_state ? m_state->name : cWideString(); }

std::uint32_t cFileFind::GetAttributes() const {
  if (!m_state) return 0;
  std::uint32_t attributes = AttributesOf(m_state->info, Utf16ToUtf8(m_state->name.View()));
  if (m_state->linked) attributes |= kFileAttributeReparsePoint;
  return attributes;
}

std::uint64_t cFileFind::GetSize() const {
  return m_state && !S_ISDIR(m_state->info.st_mode) ? static_cast<std::uint64_t>(m_state->info.st_size) : 0;
}

}  // namespace Storage
