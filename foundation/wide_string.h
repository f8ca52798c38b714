#pragma once
// Counted strings: one pointer to NUL-terminated text in a heap block that carries a
// 16-byte header in front of the units: a 64-bit count of units in use (including the NUL)
// and a 64-bit capacity. The pointer is null when the string owns no block; such a string
// reads as empty, but CompareNoCase and Less tell it apart from a block holding "".
//
// cWideString holds UTF-16 (char16_t), cAnsiString bytes (ANSI or UTF-8, unrecorded).
// Growth: a block that must hold more units grows to the smallest multiple of its capacity
// that holds them; a string without a block gets exactly what it needs. Shortening never
// reallocates.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Container {

template <class Unit, class Derived>
class tCountedString {
 public:
  using unit_type = Unit;

  // Longest text that Format and FormatV store (the rest is cut).
  static constexpr int kFormatLimit = 1023;

  tCountedString() noexcept = default;
  tCountedString(const Unit* text) { Assign(text); }  // implicit on purpose: texts pass as strings
  tCountedString(const tCountedString& other) { AssignCopy(other); }
  tCountedString(tCountedString&& other) noexcept : m_text(other.m_text) { other.m_text = nullptr; }
  ~tCountedString() { Empty(); }

  tCountedString& operator=(const tCountedString& other) {
    AssignCopy(other);
    return *this;
  }
  tCountedString& operator=(tCountedString&& other) noexcept {
    if (this != &other) {
      Empty();
      m_text = other.m_text;
      other.m_text = nullptr;
    }
    return *this;
  }
  tCountedString& operator=(const Unit* text) {
    Assign(text);
    return *this;
  }

  // Frees the block; the string then owns none.
  void Empty() noexcept;
  // Length without the NUL; 0 without a block.
  std::uint64_t GetLength() const noexcept { return m_text ? std::uint64_t(Head()->count - 1) : 0; }
  // Units the block holds; 0 without a block.
  std::uint64_t GetCapacity() const noexcept { return m_text ? std::uint64_t(Head()->capacity) : 0; }
  // Heap bytes of the block, header included; 0 without a block.
  std::uint64_t GetBlockBytes() const noexcept { return m_text ? sizeof(Header) + GetCapacity() * sizeof(Unit) : 0; }
  bool HasBlock() const noexcept { return m_text != nullptr; }
  bool IsEmpty() const noexcept { return GetLength() == 0; }

  // Grows the block to hold n + 1 units (growth rule), sets the length to n and writes the
  // NUL at n. Units before n keep their content; new units are unspecified.
  bool SetLength(std::uint64_t n);
  // Frees the old block, then holds exactly the n given units and a NUL (capacity n + 1).
  Unit* AssignChars(const Unit* source, std::uint64_t n);
  // An other string without a block leaves this one without a block.
  void AssignCopy(const tCountedString& other);
  // A null text frees the block.
  void Assign(const Unit* text);

  // Index of the first occurrence at or after start; the length when there is none.
  std::uint64_t FindFrom(const Unit* pattern, std::uint64_t start) const noexcept;
  std::uint64_t Find(const Unit* pattern) const noexcept { return FindFrom(pattern, 0); }
  // Replaces every occurrence; replaced text is not searched again. An empty or null pattern
  // replaces nothing. True when at least one occurrence was replaced.
  bool ReplaceAll(const Unit* pattern, const Unit* replacement);
  bool ReplaceAll(const tCountedString& pattern, const tCountedString& replacement) {
    return ReplaceAll(pattern.c_str(), replacement.c_str());
  }

  // Sub-strings; counts and starts beyond the text are cut at its end.
  Derived Left(std::uint64_t n) const;
  Derived Mid(std::uint64_t start, std::uint64_t n) const;
  Derived Right(std::uint64_t n) const;

  // -1, 0 or 1; only 'A'..'Z' are folded. A string without a block sorts before any
  // non-null text, even an empty one; a null text sorts before any string with a block.
  int CompareNoCase(const Unit* text) const noexcept;
  int CompareNoCase(const tCountedString& other) const noexcept { return CompareNoCase(other.m_text); }
  // Strict order by unsigned units; a string without a block is less than any non-null text.
  bool Less(const Unit* text) const noexcept;
  bool Less(const tCountedString& other) const noexcept { return Less(other.m_text); }

  // Returns the new count (units including the NUL).
  std::uint64_t AppendChar(Unit unit);
  // A null text appends nothing.
  void Append(const Unit* text);
  void Append(const tCountedString& other) { Append(other.c_str()); }
  Derived Concat(const Unit* text) const;
  Derived Concat(const tCountedString& other) const { return Concat(other.c_str()); }

  // printf-style formatting (see foundation/format.h); the result is cut at 1023 units.
  // Returns the number of units stored.
  int Format(const Unit* format, ...);
  int FormatV(const Unit* format, va_list args);

  // Never null: an empty literal when the string owns no block.
  const Unit* c_str() const noexcept { return m_text ? m_text : kEmptyText; }
  // The block's units, null without a block.
  const Unit* GetData() const noexcept { return m_text; }
  Unit* GetBuffer() noexcept { return m_text; }
  std::basic_string_view<Unit> View() const noexcept {
    return std::basic_string_view<Unit>(c_str(), static_cast<std::size_t>(GetLength()));
  }
  Unit& operator[](std::size_t i) noexcept { return m_text[i]; }
  const Unit& operator[](std::size_t i) const noexcept { return m_text[i]; }

  Derived& operator+=(const Unit* text) {
    Append(text);
    return static_cast<Derived&>(*this);
  }
  Derived& operator+=(const tCountedString& other) {
    Append(other);
    return static_cast<Derived&>(*this);
  }
  Derived& operator+=(Unit unit) {
    AppendChar(unit);
    return static_cast<Derived&>(*this);
  }

  // Equality of the texts: a string without a block equals an empty one.
  friend bool operator==(const Derived& a, const Derived& b) noexcept { return a.View() == b.View(); }
  friend bool operator==(const Derived& a, const Unit* b) noexcept {
    return a.View() == std::basic_string_view<Unit>(b ? b : kEmptyText);
  }
  // Text order (no block and empty block alike), for ordered containers.
  friend bool operator<(const Derived& a, const Derived& b) noexcept { return a.View() < b.View(); }

 protected:
  struct Header {
    std::int64_t count;
    std::int64_t capacity;
  };
  static constexpr Unit kEmptyText[1] = {0};

  Header* Head() const noexcept { return reinterpret_cast<Header*>(m_text) - 1; }
  // Capacity of at least n; exactly n when it must grow.
  void ReserveExact(std::uint64_t n);
  // Capacity of at least n by the growth rule.
  void Grow(std::uint64_t n);

  Unit* m_text = nullptr;
};

class cWideString : public tCountedString<char16_t, cWideString> {
 public:
  using tCountedString::tCountedString;
  using tCountedString::operator=;
  cWideString() noexcept = default;

  // Capacity of at least n units, exactly n when it must grow (callers apply the growth rule).
  bool Reserve(std::uint64_t n) {
    ReserveExact(n);
    return true;
  }
};

class cAnsiString : public tCountedString<char, cAnsiString> {
 public:
  using tCountedString::tCountedString;
  using tCountedString::operator=;
  cAnsiString() noexcept = default;

  // Capacity of at least n bytes by the growth rule.
  bool Reserve(std::uint64_t n) {
    Grow(n);
    return true;
  }
};

static_assert(sizeof(cWideString) == sizeof(void*));
static_assert(sizeof(cAnsiString) == sizeof(void*));

// An owned, ordered list of wide strings.
class cStringList {
 public:
  cStringList() = default;
  cStringList(const cStringList& other);
  cStringList(cStringList&& other) noexcept = default;
  cStringList& operator=(const cStringList& other);
  cStringList& operator=(cStringList&& other) noexcept = default;
  virtual ~cStringList() = default;

  // Appends a copy of the text; returns the new element.
  cWideString& Add(const char16_t* text);
  cWideString& Add(const cWideString& text);
  // Deletes every string.
  void Clear() noexcept;
  std::size_t GetCount() const noexcept { return m_items.size(); }
  cWideString& Get(std::size_t i) noexcept { return *m_items[i]; }
  const cWideString& Get(std::size_t i) const noexcept { return *m_items[i]; }
  cWideString& operator[](std::size_t i) noexcept { return *m_items[i]; }
  const cWideString& operator[](std::size_t i) const noexcept { return *m_items[i]; }

 private:
  std::vector<std::unique_ptr<cWideString>> m_items;
};

}  // namespace Container

// Formats into a 512-unit buffer (longer results are cut) and sends the text to the
// debugger output (stderr outside Windows).
void DebugTrace(const char16_t* format, ...);
