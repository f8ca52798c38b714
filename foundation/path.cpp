/*
 * Splits, joins and tests Windows-style paths, and adds folder creation, text-file reading, filter
 * lookup and byte-size texts. The buffer functions find a part of a path by scanning back from its
 * end and copy it out; the string functions run them on a stack buffer through StringForm. Work
 * that needs the operating system goes to the functions declared at the top and to
 * cFileFind::StartSearch, which differ by platform. FormatByteSize obtains a number and its
 * decimal separator from FormatNumberForLocale and hands both to TrimNumberZeros.
 */
#include "foundation/path.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/utf.h"

using Container::cWideString;

// Platform side: creates one folder; failures are the caller's to ignore.
void MakeOneDirectory(const char16_t* path);
// Platform side: deletes a folder without trailing separators and everything below it.
bool DeleteTree(const cWideString& folder);
// Platform side: the facts of a path already checked for length.
bool QueryFileInfo(const char16_t* path, FileInfo& info);

namespace {

// One of the 260 units is kept for the terminator, so 259 units of text fit.
constexpr std::size_t kMaxPathUnits = kPathBufferUnits - 1;

using Units = std::char_traits<char16_t>;

// Index of the last separator, or npos.
std::size_t LastSeparator(const char16_t* path, std::size_t length) {
  // i runs one ahead of the index it tests, so the unsigned counter stops at 0 without wrapping
  // and an empty path gives npos.
  for (std::size_t i = length; i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return i - 1;
  return std::u16string::npos;
}

// The caller must have checked n against kMaxPathUnits, since the terminator goes to buf[n].
// memcpy also requires that buf and source do not overlap, so a path cannot be split in place.
void CopyOut(char16_t* buf, const char16_t* source, std::size_t n) {
  std::memcpy(buf, source, n * sizeof(char16_t));
  buf[n] = 0;
}

// Start of the file-name part: after the last separator, or 0 when there is none or the
// separator ends the path.
std::size_t FileNameStart(const char16_t* path, std::size_t length) {
  const std::size_t sep = LastSeparator(path, length);
  // In "C:\a\b.txt" the last separator is at 4 and the name starts at 5. In "C:\a\" it is the last
  // unit, so the whole path counts as the name.
  if (sep == std::u16string::npos || sep + 1 == length) return 0;
  return sep + 1;
}

// Runs a buffer function on a local buffer and turns the result into a string. A count of 0 and
// the -1 of PathGetExtensionBuf both become an empty string, so the string forms cannot tell a
// failure from an empty part.
template <class Fill>
cWideString StringForm(Fill fill) {
  char16_t buf[kPathBufferUnits];
  buf[0] = 0;
  const int n = fill(buf);
  cWideString result;
  result.AssignChars(buf, n > 0 ? static_cast<std::uint64_t>(n) : 0);
  return result;
}

}  // namespace

int PathGetDirectoryBuf(char16_t buf[260], const char16_t* path) {
  if (!path) return 0;
  const std::size_t length = Units::length(path);
  const std::size_t sep = LastSeparator(path, length);
  // Without a separator the directory is empty and the buffer is emptied, while a null or overlong
  // path returns the same 0 with the buffer untouched. "C:\a.txt" gives "C:" and 2.
  const std::size_t n = sep == std::u16string::npos ? 0 : sep;
  if (n > kMaxPathUnits) return 0;
  CopyOut(buf, path, n);
  return static_cast<int>(n);
}

bool PathGetFileNameBuf(char16_t buf[260], const char16_t* path) {
  if (!path) {
    buf[0] = 0;
    return false;
  }
  const std::size_t length = Units::length(path);
  const std::size_t start = FileNameStart(path, length);
  if (length - start > kMaxPathUnits) return false;
  CopyOut(buf, path + start, length - start);
  return true;
}

int PathGetTitleBuf(char16_t buf[260], const char16_t* path) {
  if (!path) return 0;
  const std::size_t length = Units::length(path);
  const std::size_t start = FileNameStart(path, length);
  std::size_t end = length;
  // The scan stops at start, so a dot in a folder name is not taken for an extension:
  // "C:\a.b\file" gives "file". The last dot decides, so "a.tar.gz" gives "a.tar".
  for (std::size_t i = length; i > start; --i) {
    if (path[i - 1] == u'.') {
      // A dot that opens the whole path is part of the name, not an extension.
      if (i - 1 != 0) end = i - 1;
      break;
    }
  }
  const std::size_t n = end - start;
  if (n >= kMaxPathUnits) return 0;
  CopyOut(buf, path + start, n);
  return static_cast<int>(n);
}

int PathGetExtensionBuf(char16_t buf[260], const char16_t* path) {
  if (!path) return -1;
  const std::size_t length = Units::length(path);
  for (std::size_t i = length; i > 0; --i) {
    if (path[i - 1] == u'.') {
      // i is already one past the dot, so the extension starts at path + i. "a.tar.gz" gives "gz"
      // and 2; a path that ends in a dot gives 0.
      const std::size_t n = length - i;
      if (n > kMaxPathUnits) return -1;
      CopyOut(buf, path + i, n);
      return static_cast<int>(n);
    }
  }
  // Having no dot is a valid result of length 0, unlike the -1 above, so the buffer is emptied.
  buf[0] = 0;
  return 0;
}

cWideString PathGetDirectory(const char16_t* path) {
  return StringForm([&](char16_t* b) { return PathGetDirectoryBuf(b, path); });
}

cWideString PathGetFileName(const char16_t* path) {
  // The buffer form reports success instead of a length, so the length is read back from the
  // terminated text.
  return StringForm([&](char16_t* b) { return PathGetFileNameBuf(b, path) ? static_cast<int>(Units::length(b)) : 0; });
}

cWideString PathGetTitle(const char16_t* path) {
  return StringForm([&](char16_t* b) { return PathGetTitleBuf(b, path); });
}

cWideString PathGetExtension(const char16_t* path) {
  return StringForm([&](char16_t* b) { return PathGetExtensionBuf(b, path); });
}

void PathSetDirectory(cWideString& target, const char16_t* path) { target = PathGetDirectory(path); }

bool PathHasExtension(const char16_t* path, const char16_t* extension) {
  if (!path || !extension) return false;
  const std::size_t lp = Units::length(path);
  const std::size_t le = Units::length(extension);
  // The length test comes first because lp - le - 1 would wrap for a shorter path. "a.txt" with
  // "txt" checks index 1; an empty extension matches a path that ends in a dot.
  if (lp < le + 1 || path[lp - le - 1] != u'.') return false;
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c; };
  for (std::size_t i = 0; i < le; ++i)
    if (upper(path[lp - le + i]) != upper(extension[i])) return false;
  return true;
}

bool PathResolveRelative(cWideString& target, const char16_t* base, const char16_t* relative) {
  if (!base || !relative) return false;
  const std::size_t lr = Units::length(relative);
  for (std::size_t i = 0; i < lr; ++i)
    if (relative[i] == u':') return false;
  if (lr > 2 && relative[0] == u'\\' && relative[1] == u'\\') return false;

  // The result is built in a local string, so target keeps its text if the length check at the end
  // fails, and base or relative may point into target.
  std::u16string work(base);
  if (work.empty() || !IsPathSeparator(work.back())) work.push_back(u'\\');

  std::size_t i = 0;
  while (i < lr) {
    const char16_t c = relative[i];
    // Units past the end read as 0, which is neither a dot nor a separator, so the branches need
    // no bounds checks of their own.
    const char16_t next = i + 1 < lr ? relative[i + 1] : 0;
    const char16_t after = i + 2 < lr ? relative[i + 2] : 0;
    if (c == u'.' && IsPathSeparator(next)) {
      i += 2;
    } else if (c == u'.' && next == u'.' && IsPathSeparator(after)) {
      // Drops the trailing separator and the last folder name but keeps the separator before it:
      // "C:\a\b\" becomes "C:\a\". A text of fewer than four units, such as "C:\", stays as it is,
      // so ".." does not climb above a drive root.
      if (work.size() >= 4 && IsPathSeparator(work.back())) {
        work.pop_back();
        while (!work.empty() && !IsPathSeparator(work.back())) work.pop_back();
      }
      i += 3;
    } else if (c == u'.' && next == u'.' && after) {
      work.append(relative + i, 3);
      i += 3;
    } else if (c == u'.' && next && next != u'.') {
      work.append(relative + i, 2);
      i += 2;
    } else if (c == u'.' && next == u'.') {
      work.append(u"..");
      i += 2;
    } else {
      work.push_back(c);
      ++i;
    }
  }
  if (work.size() > kMaxPathUnits) return false;
  target.AssignChars(work.data(), work.size());
  return true;
}

void CreateDirectoryPath(const char16_t* path, bool skipLast) {
  if (!path) return;
  const std::size_t length = Units::length(path);
  std::u16string prefix;
  // Index 3 is the first unit after "C:\". For "C:\a\b" the prefixes are "C:\a" at i = 4 and the
  // whole path at i = 6; parents come first because a folder can be made only inside an existing
  // one.
  for (std::size_t i = 3; i <= length; ++i) {
    if (i < length && !IsPathSeparator(path[i])) continue;
    if (i == length && skipLast) break;
    if (i > kMaxPathUnits) break;
    prefix.assign(path, i);
    for (char16_t& c : prefix)
      if (c == u'/') c = u'\\';
    MakeOneDirectory(prefix.c_str());
  }
}

bool DeleteDirectoryTree(const char16_t* folder) {
  // An empty name has to stop here: the Windows DeleteTree appends "\*.*" to it, which on its own
  // names the root of the current drive.
  if (!folder || !folder[0]) return false;
  cWideString path(folder);
  // "C:\dir\" and "C:\dir" name the same folder.
  while (path.GetLength() > 3 && IsPathSeparator(path[path.GetLength() - 1])) path.SetLength(path.GetLength() - 1);
  return DeleteTree(path);
}

bool GetFileInfo(const char16_t* path, FileInfo& info) {
  if (!path || Units::length(path) > kMaxPathUnits) return false;
  return QueryFileInfo(path, info);
}

bool ReadTextFile(cWideString& target, const char16_t* path) {
  Storage::cWholeFile file;
  // Exactly the bytes the file reported; a file that shrank meanwhile fails.
  if (!path || file.Load(path, (std::uint64_t(1) << 31) - 1) != Storage::cWholeFile::Read) return false;
  const unsigned char* bytes = file.Data();
  const std::size_t n = file.Size();
  // Success does not mean that target was set. A caller that reuses a string must clear it first
  // to tell an empty file from old text.
  if (n == 0) return true;

  auto asText = [&](std::size_t from) { return std::string_view(reinterpret_cast<const char*>(bytes) + from, n - from); };
  const bool littleEndian = n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
  const bool bigEndian = n >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
  if (littleEndian || bigEndian) {
    // UTF-16 is taken as it stands, even when nothing follows the mark; an odd last
    // byte is dropped. Decoded straight into the target.
    const std::size_t units = (n - 2) / 2;
    cWideString text;
    text.SetLength(units);
    char16_t* out = text.GetBuffer();
    const unsigned char* in = bytes + 2;
    for (std::size_t i = 0; i < units; ++i) {
      const unsigned first = in[2 * i], second = in[2 * i + 1];
      // Building the unit with shifts makes the result independent of the machine's byte order:
      // bytes 41 00 in a little-endian file and 00 41 in a big-endian one both give 0x0041.
      out[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : first | (second << 8));
    }
    target = std::move(text);
    return true;
  }
  std::u16string text;
  if (n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    text = Utf8ToUtf16(asText(3));
  else
    text = AnsiToUtf16(asText(0));
  if (!text.empty()) target.AssignChars(text.data(), text.size());
  return true;
}

unsigned FileFilterIndexOfExtension(const char16_t* filter, const char16_t* extension) {
  if (!filter || !extension) return 0;
  const cWideString text(filter);
  const std::u16string pattern = u"*." + std::u16string(extension);
  const std::uint64_t length = text.GetLength();
  std::uint64_t p = text.Find(pattern.c_str());
  // "*.tif" must not match the start of "*.tiff": the pattern has to end where the entry does.
  while (p < length) {
    const std::uint64_t next = p + pattern.size();
    if (next == length || text[next] == u';' || text[next] == u'|') break;
    p = text.FindFrom(pattern.c_str(), p + 1);
  }
  if (p == 0) return 0;
  unsigned bars = 0;
  // Descriptions and pattern lists alternate between bars, so two bars make one entry. In
  // "A|*.a|B|*.b" the pattern "*.b" starts at 8; the bars at 1 and 5 count, which gives 2 / 2 + 1
  // = 2.
  for (std::uint64_t i = 0; i + 1 < p; ++i)
    if (text[i] == u'|') ++bars;
  return bars / 2 + 1;
}

void TrimNumberZeros(cWideString& number, const char16_t* separator) {
  if (!separator || !separator[0]) return;
  const std::uint64_t ls = Units::length(separator);
  const std::uint64_t length = number.GetLength();
  if (ls > length) return;
  const std::uint64_t at = number.Find(separator);
  // Without a separator the trailing zeros carry value: "100" must stay "100".
  if (at >= length) return;
  const std::uint64_t digitsFrom = at + ls;
  std::uint64_t end = length;
  while (end > digitsFrom && number[end - 1] == u'0') --end;
  // For "2.00" nothing is left after the separator, so the cut moves back to it and gives "2";
  // "1.50" gives "1.5".
  if (end == digitsFrom) end = at;
  number.SetLength(end);
}

void FormatByteSize(std::int64_t bytes, cWideString& target) {
  target.Empty();
  const bool negative = bytes < 0;
  // Negating in unsigned arithmetic also covers the smallest int64, whose magnitude has no signed
  // form.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
  static const char16_t* const kUnits[] = {u"B", u"KB", u"MB", u"GB", u"TB"};
  int unit = 0;
  // Picks the largest unit that leaves a nonzero whole part: 1536 >> 10 is 1, so KB. Below 1024 no
  // shift leaves anything and the unit stays B.
  for (int k = 4; k > 0; --k) {
    if (magnitude >> (10 * k)) {
      unit = k;
      break;
    }
  }
  const std::uint64_t whole = magnitude >> (10 * unit);
  // True hundredths of the next smaller unit, truncated.
  const std::uint64_t rest = unit ? (magnitude >> (10 * (unit - 1))) & 1023 : 0;
  // 1536 bytes leave rest = 512, and 512 * 100 / 1024 = 50 gives "1.50". The largest rest, 1023,
  // gives 99, so two digits are enough.
  const std::uint64_t hundredths = rest * 100 / 1024;

  cWideString number;
  // This holds only for a count of zero, since the unit was chosen to leave at least 1 otherwise.
  if (whole == 0) {
    number = u"0";
  } else {
    cWideString plain;
    plain.Format(u"%s%I64u.%02I64u", negative ? u"-" : u"", whole, hundredths);
    cWideString separator;
    if (!FormatNumberForLocale(plain.c_str(), number, separator)) {
      // The separator must be set to match the plain text, or TrimNumberZeros would not find the
      // decimals.
      number = plain;
      separator = u".";
    }
    TrimNumberZeros(number, separator.c_str());
  }
  number.Append(kUnits[unit]);
  target = std::move(number);
}

namespace Storage {

bool cFileFind::FindFirst(const char16_t* pattern) {
  Close();
  if (!pattern) return false;
  // Must come before StartSearch, because the POSIX version reads m_directory to choose the folder
  // to open.
  m_directory = PathGetDirectory(pattern);
  return StartSearch(pattern);
}

cWideString cFileFind::GetFilePath() const {
  const cWideString name = GetFileName();
  if (m_directory.IsEmpty()) return name;
  // The directory was stored without its last separator, so one is put back between it and the
  // name.
  return m_directory.Concat(u"\\").Concat(name);
}

bool cFileFind::IsDots() const {
  const cWideString name = GetFileName();
  return name == u"." || name == u"..";
}

}  // namespace Storage
