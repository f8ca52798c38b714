/*
 * Supplies the POSIX side of the file class: opening, positions and the stored size. Paths arrive
 * as UTF-16 with backslashes and pass through NativePath before fopen sees them.
 */
#include <sys/stat.h>

#include "foundation/file.h"
#include "foundation/native_path.h"
#include "foundation/utf.h"

std::string NativePath(const char16_t* path) {
  std::string out = Utf16ToUtf8(path ? path : u"");
  // In UTF-8 the backslash byte never occurs inside a longer character, so replacing byte by byte
  // is sound.
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

namespace Storage {

std::FILE* OpenStream(const char16_t* path, const char16_t* mode) {
  std::FILE* stream = std::fopen(NativePath(path).c_str(), Utf16ToUtf8(mode).c_str());
  if (!stream) return nullptr;
  struct stat info;
  // On POSIX systems fopen can succeed on a folder opened for reading, so the type is checked on
  // the open stream.
  if (fstat(fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
    std::fclose(stream);
    return nullptr;
  }
  return stream;
}

std::int64_t cFile::Tell() {
  if (!m_stream) return -1;
  return static_cast<std::int64_t>(ftello(m_stream));
}

std::int64_t cFile::GetStoredSize() {
  struct stat info;
  if (!m_stream || fstat(fileno(m_stream), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

bool cFile::Seek(std::int64_t offset, int origin) {
  return m_stream && fseeko(m_stream, static_cast<off_t>(offset), origin) == 0;
}

}  // namespace Storage
