/*
 * Implements a counted, NUL-terminated string for char16_t and char, a list of wide strings and a
 * formatted trace call. The string object points at its first unit, and the count and capacity sit
 * in a header just before it in the same heap block. The count includes the terminator, so a text
 * of length n has count n + 1. Growing operations go through Grow and ReserveExact, which may move
 * the block, so pointers into the text do not outlive them. A null text pointer is a state of its
 * own, and the comparisons tell it apart from an empty text.
 */
#include "foundation/wide_string.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

#include "foundation/format.h"

namespace Container {
namespace {

// Returns the address behind the 16-byte header. Capacity is in units and includes the terminator;
// the caller must still set the count and write the text.
template <class Unit>
Unit* AllocateBlock(std::uint64_t capacity) {
  constexpr std::uint64_t kHeader = 16;
  // Keeps the byte size computed below from wrapping around in 64 bits.
  if (capacity > (std::numeric_limits<std::uint64_t>::max() / 4 - kHeader) / sizeof(Unit))
    throw std::bad_alloc();
  auto* raw = static_cast<std::int64_t*>(::operator new(static_cast<std::size_t>(kHeader + capacity * sizeof(Unit))));
  raw[0] = 0;
  raw[1] = static_cast<std::int64_t>(capacity);
  return reinterpret_cast<Unit*>(raw + 2);
}

// Steps back over the header to the address that operator new returned; null is allowed.
template <class Unit>
void FreeBlock(Unit* text) noexcept {
  if (text) ::operator delete(reinterpret_cast<std::int64_t*>(text) - 2);
}

}  // namespace

template <class Unit, class Derived>
void tCountedString<Unit, Derived>::Empty() noexcept {
  FreeBlock(m_text);
  m_text = nullptr;
}

// Never shrinks. The new block is allocated before the old one is touched, so a failed allocation
// leaves the string as it was.
template <class Unit, class Derived>
void tCountedString<Unit, Derived>::ReserveExact(std::uint64_t n) {
  if (GetCapacity() >= n) return;
  Unit* block = AllocateBlock<Unit>(n);
  auto* head = reinterpret_cast<Header*>(block) - 1;
  if (m_text) {
    std::memcpy(block, m_text, static_cast<std::size_t>(Head()->count) * sizeof(Unit));
    head->count = Head()->count;
    FreeBlock(m_text);
  } else {
    // A first block starts as a valid empty text: just the terminator, count 1.
    block[0] = 0;
    head->count = 1;
  }
  m_text = block;
}

template <class Unit, class Derived>
void tCountedString<Unit, Derived>::Grow(std::uint64_t n) {
  const std::uint64_t capacity = GetCapacity();
  if (capacity >= n) return;
  if (!m_text || capacity == 0) {
    ReserveExact(n);
    return;
  }
  // Rounds up to a multiple of the present capacity: with 10 units, a need of 11 gives 20 and a
  // need of 25 gives 30. Appending unit by unit thus doubles the block instead of reallocating
  // each time.
  ReserveExact((n + capacity - 1) / capacity * capacity);
}

// When the text gets longer, the units between the old and the new end are not initialised; the
// caller must fill them, as ReplaceAll and FormatV do.
template <class Unit, class Derived>
bool tCountedString<Unit, Derived>::SetLength(std::uint64_t n) {
  Grow(n + 1);
  Head()->count = static_cast<std::int64_t>(n + 1);
  m_text[n] = 0;
  return true;
}

// Takes exactly n units, NULs included, and always allocates a new block of n + 1. The source may
// be null when n is 0.
template <class Unit, class Derived>
Unit* tCountedString<Unit, Derived>::AssignChars(const Unit* source, std::uint64_t n) {
  // The source may lie in the old block, so copy before freeing it.
  Unit* block = AllocateBlock<Unit>(n + 1);
  if (n) std::memcpy(block, source, static_cast<std::size_t>(n) * sizeof(Unit));
  block[n] = 0;
  (reinterpret_cast<Header*>(block) - 1)->count = static_cast<std::int64_t>(n + 1);
  FreeBlock(m_text);
  m_text = block;
  return m_text;
}

template <class Unit, class Derived>
void tCountedString<Unit, Derived>::AssignCopy(const tCountedString& other) {
  if (this == &other) return;
  if (!other.m_text) {
    Empty();
    return;
  }
  const std::int64_t count = other.Head()->count;
  Grow(static_cast<std::uint64_t>(count));
  // Copies by count, so NULs inside the text survive and the terminator comes along.
  std::memcpy(m_text, other.m_text, static_cast<std::size_t>(count) * sizeof(Unit));
  Head()->count = count;
}

template <class Unit, class Derived>
void tCountedString<Unit, Derived>::Assign(const Unit* text) {
  if (!text) {
    Empty();
    return;
  }
  const std::uint64_t length = std::char_traits<Unit>::length(text);
  // Source and target overlap here, hence memmove: assigning "abcdef" from its own index 2 leaves
  // "cdef" with count 5.
  if (m_text && text >= m_text && text < m_text + Head()->capacity) {
    // Part of our own text: it never needs a larger block.
    std::memmove(m_text, text, static_cast<std::size_t>(length + 1) * sizeof(Unit));
    Head()->count = static_cast<std::int64_t>(length + 1);
    return;
  }
  Grow(length + 1);
  std::memcpy(m_text, text, static_cast<std::size_t>(length + 1) * sizeof(Unit));
  Head()->count = static_cast<std::int64_t>(length + 1);
}

// Returns the text length when nothing matches or the pattern is null, so callers test for a
// result at or past the length.
template <class Unit, class Derived>
std::uint64_t tCountedString<Unit, Derived>::FindFrom(const Unit* pattern, std::uint64_t start) const noexcept {
  const std::uint64_t length = GetLength();
  if (!pattern) return length;
  for (std::uint64_t i = start; i < length; ++i) {
    std::uint64_t k = 0;
    while (pattern[k] && m_text[i + k] == pattern[k]) ++k;
    // The terminator differs from any non-zero pattern unit, so the comparison above cannot run
    // past the end of the text.
    if (!pattern[k]) return i;
  }
  return length;
}

template <class Unit, class Derived>
bool tCountedString<Unit, Derived>::ReplaceAll(const Unit* pattern, const Unit* replacement) {
  if (!pattern || !pattern[0] || !m_text) return false;
  // Either text may live in our own block, which the growth below can free.
  const std::basic_string<Unit> pat(pattern);
  const std::basic_string<Unit> rep(replacement ? replacement : kEmptyText);
  const std::uint64_t plen = pat.size();
  const std::uint64_t rlen = rep.size();
  bool replaced = false;
  std::uint64_t from = 0;
  for (;;) {
    const std::uint64_t length = GetLength();
    const std::uint64_t at = FindFrom(pat.c_str(), from);
    if (at >= length) return replaced;
    const std::uint64_t tail = length - (at + plen);
    if (rlen > plen) {
      // Growing must come first, to make room for the tail that moves right.
      SetLength(length + (rlen - plen));
      std::memmove(m_text + at + rlen, m_text + at + plen, static_cast<std::size_t>(tail) * sizeof(Unit));
    } else if (rlen < plen) {
      // Here the tail moves first, because SetLength writes a terminator at the new end. Replacing
      // "XY" by "-" in "abcXYd" sets index 5 to NUL, which would wipe out the 'd' still standing
      // there.
      std::memmove(m_text + at + rlen, m_text + at + plen, static_cast<std::size_t>(tail) * sizeof(Unit));
      SetLength(length - (plen - rlen));
    }
    if (rlen) std::memcpy(m_text + at, rep.data(), static_cast<std::size_t>(rlen) * sizeof(Unit));
    replaced = true;
    // Continues behind the inserted text, so replacing "a" by "aa" does not match its own output
    // forever.
    from = at + rlen;
  }
}

template <class Unit, class Derived>
Derived tCountedString<Unit, Derived>::Left(std::uint64_t n) const {
  return Mid(0, n);
}

template <class Unit, class Derived>
Derived tCountedString<Unit, Derived>::Mid(std::uint64_t start, std::uint64_t n) const {
  const std::uint64_t length = GetLength();
  if (start > length) start = length;
  // Comparing with the remaining length avoids an overflow of start + n. For "hello", start 3 and
  // n 10 give end 5, so the result is "lo".
  std::uint64_t end = n > length - start ? length : start + n;
  Derived result;
  result.AssignChars(c_str() + start, end - start);
  return result;
}

template <class Unit, class Derived>
Derived tCountedString<Unit, Derived>::Right(std::uint64_t n) const {
  const std::uint64_t length = GetLength();
  if (n > length) n = length;
  return Mid(length - n, n);
}

// Null sorts before any text, even an empty one, and two nulls are equal. Only A-Z are folded, and
// both texts are read up to their first NUL.
template <class Unit, class Derived>
int tCountedString<Unit, Derived>::CompareNoCase(const Unit* text) const noexcept {
  if (!m_text) return text ? -1 : 0;
  if (!text) return 1;
  using U = std::make_unsigned_t<Unit>;
  for (std::uint64_t i = 0;; ++i) {
    U a = static_cast<U>(m_text[i]);
    U b = static_cast<U>(text[i]);
    if (a == 0) return b != 0 ? -1 : 0;
    if (b == 0) return 1;
    if (a >= 'A' && a <= 'Z') a = static_cast<U>(a + 0x20);
    if (b >= 'A' && b <= 'Z') b = static_cast<U>(b + 0x20);
    if (a != b) return a < b ? -1 : 1;
  }
}

// Case-sensitive order by unsigned unit value, with null before everything else. It differs from
// CompareNoCase: 'A' is below '_' here, but above it once folded to 'a'.
template <class Unit, class Derived>
bool tCountedString<Unit, Derived>::Less(const Unit* text) const noexcept {
  if (!m_text || !text) return !m_text && text;
  using U = std::make_unsigned_t<Unit>;
  for (std::uint64_t i = 0;; ++i) {
    const U a = static_cast<U>(m_text[i]);
    const U b = static_cast<U>(text[i]);
    if (a != b) return a < b;
    if (a == 0) return false;
  }
}

// Returns the new count, terminator included: appending to "ab" puts the unit at index 2, the NUL
// at 3, and returns 4. A null string counts as empty.
template <class Unit, class Derived>
std::uint64_t tCountedString<Unit, Derived>::AppendChar(Unit unit) {
  const std::uint64_t count = m_text ? std::uint64_t(Head()->count) : 1;
  Grow(count + 1);
  m_text[count - 1] = unit;
  m_text[count] = 0;
  Head()->count = static_cast<std::int64_t>(count + 1);
  return count + 1;
}

template <class Unit, class Derived>
void tCountedString<Unit, Derived>::Append(const Unit* text) {
  if (!text) return;
  if (!m_text || Head()->count == 1) {
    Assign(text);
    return;
  }
  const std::uint64_t length = std::char_traits<Unit>::length(text);
  if (text >= m_text && text < m_text + Head()->capacity) {
    // Grow could free the block that the text lies in, so the append is repeated from a copy
    // outside it.
    const std::basic_string<Unit> copy(text, static_cast<std::size_t>(length));
    Append(copy.c_str());
    return;
  }
  const std::uint64_t count = static_cast<std::uint64_t>(Head()->count);
  Grow(count + length);
  // Starts on the old terminator and brings a new one: "ab" plus "cd" writes three units from
  // index 2, and the count goes from 3 to 5.
  std::memcpy(m_text + count - 1, text, static_cast<std::size_t>(length + 1) * sizeof(Unit));
  Head()->count = static_cast<std::int64_t>(count + length);
}

template <class Unit, class Derived>
Derived tCountedString<Unit, Derived>::Concat(const Unit* text) const {
  Derived result;
  result.AssignCopy(*this);
  result.Append(text);
  return result;
}

template <class Unit, class Derived>
int tCountedString<Unit, Derived>::FormatV(const Unit* format, va_list args) {
  // Formatting is finished before the string's own block changes, so an argument may point into
  // this very text.
  Unit buffer[kFormatLimit + 1];
  int n;
  if constexpr (std::is_same_v<Unit, char16_t>)
    n = FormatWideBufferV(buffer, kFormatLimit + 1, format, args);
  else
    n = FormatAnsiBufferV(buffer, kFormatLimit + 1, format, args);
  // Exactly n units: a "%c" of 0 puts a NUL inside the text.
  SetLength(static_cast<std::uint64_t>(n));
  if (n > 0) std::memcpy(m_text, buffer, static_cast<std::size_t>(n) * sizeof(Unit));
  return n;
}

template <class Unit, class Derived>
int tCountedString<Unit, Derived>::Format(const Unit* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = FormatV(format, args);
  va_end(args);
  return n;
}

// The member templates are defined only in this source file, so other files can link just the unit
// types instantiated here.
template class tCountedString<char16_t, cWideString>;
template class tCountedString<char, cAnsiString>;

cStringList::cStringList(const cStringList& other) {
  m_items.reserve(other.m_items.size());
  for (const auto& s : other.m_items) Add(*s);
}

cStringList& cStringList::operator=(const cStringList& other) {
  if (this != &other) {
    // The copy is complete before the old items are given up; if it throws, this list is
    // unchanged.
    cStringList copy(other);
    *this = std::move(copy);
  }
  return *this;
}

cWideString& cStringList::Add(const char16_t* text) { return Add(cWideString(text)); }

// Each string is a heap object of its own, so the returned reference stays valid while the list
// grows, until that item is removed.
cWideString& cStringList::Add(const cWideString& text) {
  return *m_items.emplace_back(std::make_unique<cWideString>(text));
}

void cStringList::Clear() noexcept { m_items.clear(); }

}  // namespace Container

// Platform output of a finished trace line.
void DebugTraceOutput(const char16_t* text);

// Formats into a fixed stack buffer whose size of 512 units is passed along as the limit, then
// hands the line to the platform's output.
void DebugTrace(const char16_t* format, ...) {
  char16_t buffer[512];
  va_list args;
  va_start(args, format);
  Container::FormatWideBufferV(buffer, 512, format, args);
  va_end(args);
  DebugTraceOutput(buffer);
}
