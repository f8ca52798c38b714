/*
 * Opens stdio streams by UTF-16 path and reports 64-bit positions and sizes, because long has 32
 * bits on Windows. Without a stream, the cFile methods answer -1 or false.
 */
#include <windows.h>

#include <io.h>

#include <cstdio>

#include "foundation/file.h"
#include "foundation/utf.h"

namespace Storage {

std::FILE* OpenStream(const char16_t* path, const char16_t* mode) {
  std::FILE* stream = _wfopen(AsWchar(path), AsWchar(mode));
  if (!stream) return nullptr;
  const DWORD attributes = GetFileAttributesW(AsWchar(path));
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    std::fclose(stream);
    return nullptr;
  }
  return stream;
}

std::int64_t cFile::Tell() {
  if (!m_stream) return -1;
  return _ftelli64(m_stream);
}

std::int64_t cFile::GetStoredSize() {
  if (!m_stream) return -1;
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(m_stream)));
  LARGE_INTEGER size;
  // Pipes and consoles have no stored size. For disk files the system's figure is used, so bytes
  // still in the stdio buffer are not counted.
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size))
    return -1;
  return size.QuadPart;
}

bool cFile::Seek(std::int64_t offset, int origin) {
  return m_stream && _fseeki64(m_stream, offset, origin) == 0;
}

}  // namespace Storage
