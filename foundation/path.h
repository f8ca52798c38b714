#pragma once
// Paths, folders, file facts, text files, folder search and byte-size texts.
//
// Paths follow Windows rules in every build: '\' and '/' both separate, a path has at most
// 259 units, and the buffer forms below write into buffers of kPathBufferUnits units.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/wide_string.h"

constexpr std::size_t kPathBufferUnits = 260;

// File attribute bits as Windows reports them (outside Windows they are derived).
constexpr std::uint32_t kFileAttributeReadOnly = 0x01;
constexpr std::uint32_t kFileAttributeHidden = 0x02;
constexpr std::uint32_t kFileAttributeSystem = 0x04;
constexpr std::uint32_t kFileAttributeDirectory = 0x10;
constexpr std::uint32_t kFileAttributeArchive = 0x20;
constexpr std::uint32_t kFileAttributeReparsePoint = 0x400;

inline bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Directory part: the units before the last separator. Returns its length; 0 (buffer left
// alone) for a null path or a directory of 260 units or more.
int PathGetDirectoryBuf(char16_t buf[260], const char16_t* path);
// File-name part: the units after the last separator, or the whole path when it has none
// or ends in one. False for a null path (buffer emptied) or a name of more than 259 units
// (buffer left alone).
bool PathGetFileNameBuf(char16_t buf[260], const char16_t* path);
// File name without its extension. Returns its length; 0 (buffer left alone) for a null path
// or a title of 259 units or more.
int PathGetTitleBuf(char16_t buf[260], const char16_t* path);
// Text after the last '.' of the path, empty without one. Returns its length; -1 (buffer
// left alone) for a null path or more than 259 units.
int PathGetExtensionBuf(char16_t buf[260], const char16_t* path);

// The same parts as strings; empty when the buffer form gives nothing.
Container::cWideString PathGetDirectory(const char16_t* path);
Container::cWideString PathGetFileName(const char16_t* path);
Container::cWideString PathGetTitle(const char16_t* path);
Container::cWideString PathGetExtension(const char16_t* path);
void PathSetDirectory(Container::cWideString& target, const char16_t* path);

// Whether the path ends in '.' and the extension (given without the dot), ASCII case ignored.
bool PathHasExtension(const char16_t* path, const char16_t* extension);

// Joins a relative path to a base folder, dropping "." and resolving ".." segments. False,
// target unchanged, when the relative path has a ':' or starts with two backslashes, or when
// the result would be longer than 259 units.
bool PathResolveRelative(Container::cWideString& target, const char16_t* base, const char16_t* relative);

// Creates every folder along the path (past a three-unit drive prefix); with skipLast the
// path itself names a file and is not created. Failures (existing folders) are ignored.
void CreateDirectoryPath(const char16_t* path, bool skipLast);
// Deletes the folder with everything below it. Links to folders are removed, never entered.
// The result is that of removing the folder itself.
bool DeleteDirectoryTree(const char16_t* folder);
// Whether the path names a file that can be opened for reading (folders do not count).
bool FileExists(const char16_t* path);

struct FileInfo {
  std::uint64_t creationTime = 0;  // 100 ns units since 1601-01-01 UTC
  std::uint64_t lastWriteTime = 0;
  std::uint64_t lastAccessTime = 0;
  std::uint64_t size = 0;
  std::uint32_t attributes = 0;  // masked with 0x7F
};
// False for a null path, a path of more than 259 units or a failed query.
bool GetFileInfo(const char16_t* path, FileInfo& info);

// Reads a whole text file: UTF-16 LE or BE with a byte-order mark, UTF-8 with its mark, or
// else the ANSI code page. A UTF-16 file always sets the target, to "" when it holds only
// the mark. An empty file, or a UTF-8 or ANSI one whose text converts to nothing, leaves the
// target unchanged and succeeds. False, target unchanged, when the file cannot be read.
bool ReadTextFile(Container::cWideString& target, const char16_t* path);

// 1-based entry of a file-dialog filter ("Desc|*.a;*.b|Desc|*.c") that lists "*.<ext>";
// 0 when the pattern starts the filter. An absent pattern gives the last entry.
unsigned FileFilterIndexOfExtension(const char16_t* filter, const char16_t* extension);

// Byte count for display: a number with up to two decimals in the user's locale and a unit
// ("B", "KB", "MB", "GB", "TB"), e.g. 1.5MB.
void FormatByteSize(std::int64_t bytes, Container::cWideString& target);
// Removes zeros after the decimal separator at the end of a number, and the separator when
// nothing is left after it.
void TrimNumberZeros(Container::cWideString& number, const char16_t* separator);
// The plain number text ("1234.50") as the user's locale writes it, and the locale's
// decimal separator. False when the locale cannot format it.
bool FormatNumberForLocale(const char16_t* number, Container::cWideString& text,
                           Container::cWideString& decimalSeparator);

namespace Storage {

// Search of the entries of a folder that match a pattern with '*' and '?' ("C:\dir\*.*").
// The "." and ".." entries are reported like others.
class cFileFind {
 public:
  cFileFind();
  cFileFind(const cFileFind&) = delete;
  cFileFind& operator=(const cFileFind&) = delete;
  virtual ~cFileFind();

  // Keeps the pattern's directory part and finds the first entry; false when none matches.
  bool FindFirst(const char16_t* pattern);
  // The next entry; false at the end.
  bool FindNext();
  void Close();
  bool IsOpen() const;

  // "<directory>\<name>" of the current entry (the name alone when the pattern had no folder).
  Container::cWideString GetFilePath() const;
  Container::cWideString GetFileName() const;
  std::uint32_t GetAttributes() const;
  bool IsDirectory() const { return (GetAttributes() & kFileAttributeDirectory) != 0; }
  // The "." and ".." entries.
  bool IsDots() const;
  std::uint64_t GetSize() const;

 private:
  // Platform side of FindFirst, once the directory part is kept.
  bool StartSearch(const char16_t* pattern);

  struct State;
  std::unique_ptr<State> m_state;
  Container::cWideString m_directory;
};

}  // namespace Storage
