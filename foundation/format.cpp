/*
 * Expands printf-style formats into a caller's fixed buffer through one template, FormatV,
 * instantiated for 8-bit and for UTF-16 units. It parses each % sequence into a Field, takes the
 * argument from its own copy of the argument list, and passes both to a Put function that emits
 * through a shared Writer. Once the Writer's cut flag is set, the parsing and filling loops stop,
 * and Finish terminates the text. Arguments have to be read in format order and with the type the
 * size prefix names, or the following ones are misread.
 */
#include "foundation/format.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/utf.h"

namespace Container {
namespace {

// Output into a fixed buffer; once full, further output is dropped and the text marked cut.
template <class U>
struct Writer {
  U* buf;
  std::size_t cap;
  std::size_t pos = 0;
  bool cut = false;

  void Put(U u) {
    // One unit stays reserved for the terminator: with cap 4, three units are stored and a fourth
    // sets cut. A text of exactly cap - 1 units is therefore not cut.
    if (pos + 1 < cap)
      buf[pos++] = u;
    else
      cut = true;
  }
  void Fill(U u, std::size_t n) {
    // Stopping at the cut bounds the work by the buffer, however large the requested width.
    for (; n > 0 && !cut; --n) Put(u);
  }
  void PutRun(const U* s, std::size_t n) {
    for (std::size_t i = 0; i < n && !cut; ++i) Put(s[i]);
  }
  void PutAscii(const char* s, std::size_t n) {
    // The step through unsigned char keeps a byte above 127 from being sign-extended into a wide
    // unit.
    for (std::size_t i = 0; i < n && !cut; ++i) Put(static_cast<U>(static_cast<unsigned char>(s[i])));
  }
  int Finish() {
    if constexpr (std::is_same_v<U, char16_t>) {
      // Never leave the first half of a surrogate pair at the cut.
      if (cut && pos > 0 && buf[pos - 1] >= 0xD800 && buf[pos - 1] <= 0xDBFF) --pos;
    }
    // Put leaves pos at cap - 1 or less, so the terminator has room.
    buf[pos] = 0;
    return static_cast<int>(pos);
  }
};

enum class Size { Default, Char, Short, Long, LongLong, Pointer, IntMax, LongDouble };

// One parsed % sequence. The width is never negative: a negative '*' argument is stored as left
// plus its magnitude.
struct Field {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  long long width = 0;
  long long precision = -1;  // -1: none
  Size size = Size::Default;
};

template <class U>
std::size_t BoundedLength(const U* s, long long limit) {
  // The limit is tested before the unit is read, so with a precision of 3 a text of three units
  // needs no terminator.
  std::size_t n = 0;
  while ((limit < 0 || static_cast<long long>(n) < limit) && s[n]) ++n;
  return n;
}

template <class U>
void PadAndPut(Writer<U>& w, const Field& field, const U* s, std::size_t n) {
  const std::size_t width = field.width > 0 ? static_cast<std::size_t>(field.width) : 0;
  // Compared before subtracting because both are unsigned: width 3 with 5 units gives 0 rather
  // than a wrapped count.
  const std::size_t pad = width > n ? width - n : 0;
  if (!field.left) w.Fill(U(' '), pad);
  w.PutRun(s, n);
  if (field.left) w.Fill(U(' '), pad);
}

template <class U>
void PutInteger(Writer<U>& w, const Field& field, char conv, std::uint64_t magnitude, bool negative) {
  // The longest case is a 64-bit value in octal, 22 digits.
  char digits[32];
  int nd = 0;
  const bool upper = conv == 'X' || conv == 'p';
  const unsigned base = (conv == 'x' || conv == 'X' || conv == 'p') ? 16 : conv == 'o' ? 8 : 10;
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // Digits are stored lowest first and written in reverse below. A magnitude of 0 stores none: the
  // default precision of 1 then supplies the single '0', while "%.0d" prints no digit at all.
  for (std::uint64_t v = magnitude; v != 0; v /= base) digits[nd++] = set[v % base];

  long long precision = field.precision;
  // Zeros fill a pointer up to 16 digits: 0x1F has two digits and gets 14 zeros.
  if (conv == 'p') precision = 16;
  if (precision < 0) precision = 1;
  std::size_t zeros = precision > nd ? static_cast<std::size_t>(precision - nd) : 0;
  // The leading digit is never '0', so "%#o" needs one unless the precision gave zeros.
  if (conv == 'o' && field.alt && zeros == 0) zeros = 1;

  char prefix[3];
  int np = 0;
  const bool is_signed = conv == 'd' || conv == 'i';
  if (is_signed) {
    if (negative)
      prefix[np++] = '-';
    else if (field.plus)
      prefix[np++] = '+';
    else if (field.space)
      prefix[np++] = ' ';
  }
  if ((conv == 'x' || conv == 'X') && field.alt && magnitude != 0) {
    prefix[np++] = '0';
    prefix[np++] = conv;
  }

  const std::size_t body = np + zeros + nd;
  const std::size_t width = field.width > 0 ? static_cast<std::size_t>(field.width) : 0;
  std::size_t pad = width > body ? width - body : 0;
  // Turning the padding into zeros places it after the sign: "%05d" of -42 has a body of 3 and a
  // pad of 2, and prints -0042. The test reads field.precision, since the local copy has already
  // been defaulted.
  if (field.zero && !field.left && field.precision < 0) {
    zeros += pad;
    pad = 0;
  }
  if (!field.left) w.Fill(U(' '), pad);
  w.PutAscii(prefix, np);
  w.Fill(U('0'), zeros);
  for (int i = nd - 1; i >= 0 && !w.cut; --i) w.Put(static_cast<U>(digits[i]));
  if (field.left) w.Fill(U(' '), pad);
}

void AppendNumber(std::string& s, long long v) { s += std::to_string(v); }

template <class U>
void PutFloat(Writer<U>& w, const Field& field, char conv, double value) {
  // The digits come from the C library; the width is applied with a bound so that a huge
  // width cannot make the run time allocate more than the visible text needs.
  std::string fmt = "%";
  if (field.left) fmt += '-';
  if (field.plus) fmt += '+';
  if (field.space) fmt += ' ';
  if (field.alt) fmt += '#';
  if (field.zero) fmt += '0';
  // Kept apart from the flags so that a width can go between them, as in "%-8.2f". No size letter
  // is added, because the value is already a double.
  std::string tail;
  if (field.precision >= 0) {
    tail += '.';
    // Digits past 2200 are zeros for every double. The bound may only cut digits that the
    // buffer could not show anyway.
    const long long bound = std::max<long long>(2200, static_cast<long long>(w.cap));
    AppendNumber(tail, field.precision > bound ? bound : field.precision);
  }
  tail += conv;

  // The common case: a modest width and a short text fit a stack buffer in one call.
  if (field.width <= 256) {
    std::string full = fmt;
    if (field.width > 0) AppendNumber(full, field.width);
    full += tail;
    char small[512];
    const int n = std::snprintf(small, sizeof small, full.c_str(), value);
    if (n < 0) return;
    // snprintf returns the length the whole text needs, so a larger n means that small holds only
    // a part. "%.600f" of 1.0 needs 602 characters and goes on to the measured path below.
    if (static_cast<std::size_t>(n) < sizeof small) {
      w.PutAscii(small, static_cast<std::size_t>(n));
      return;
    }
  }
  const std::string plain = fmt + tail;
  const int n0 = std::snprintf(nullptr, 0, plain.c_str(), value);
  if (n0 < 0) return;
  long long width = field.width;
  // A width of n0 + cap + 1 already brings at least cap + 1 fill characters, more than the buffer
  // holds. A larger width would show the same text, on whichever side the padding goes.
  const long long bound = static_cast<long long>(n0) + static_cast<long long>(w.cap) + 1;
  if (width > bound) width = bound;
  std::string full = fmt;
  if (width > 0) AppendNumber(full, width);
  full += tail;
  const int n = std::snprintf(nullptr, 0, full.c_str(), value);
  if (n < 0) return;
  std::vector<char> text(static_cast<std::size_t>(n) + 1);
  std::snprintf(text.data(), text.size(), full.c_str(), value);
  w.PutAscii(text.data(), static_cast<std::size_t>(n));
}

// Arguments narrower than int arrive promoted, so they are read as int and then narrowed: "%hhd"
// of 300 prints 44. The list is taken by reference so that the caller's position moves on. Sizes
// without a case of their own, LongDouble included, read an int.
std::int64_t ReadSigned(va_list& args, Size size) {
  switch (size) {
    case Size::Char: return static_cast<signed char>(va_arg(args, int));
    case Size::Short: return static_cast<short>(va_arg(args, int));
    case Size::Long: return va_arg(args, long);
    case Size::LongLong: return va_arg(args, long long);
    case Size::Pointer: return va_arg(args, std::ptrdiff_t);
    case Size::IntMax: return va_arg(args, std::intmax_t);
    default: return va_arg(args, int);
  }
}

// The unsigned counterpart of ReadSigned. Narrowing also removes the sign extension of a promoted
// argument: a signed char of -1 prints ff with "%hhx", not ffffffff.
std::uint64_t ReadUnsigned(va_list& args, Size size) {
  switch (size) {
    case Size::Char: return static_cast<unsigned char>(va_arg(args, unsigned));
    case Size::Short: return static_cast<unsigned short>(va_arg(args, unsigned));
    case Size::Long: return va_arg(args, unsigned long);
    case Size::LongLong: return va_arg(args, unsigned long long);
    case Size::Pointer: return va_arg(args, std::size_t);
    case Size::IntMax: return va_arg(args, std::uintmax_t);
    default: return va_arg(args, unsigned);
  }
}

template <class U>
void PutNarrowText(Writer<U>& w, const Field& field, const char* s) {
  if (!s) s = "(null)";
  const std::size_t n = BoundedLength(s, field.precision);
  if constexpr (std::is_same_v<U, char>) {
    PadAndPut(w, field, s, n);
  } else {
    const std::u16string t = Utf8ToUtf16(std::string_view(s, n));
    PadAndPut(w, field, t.data(), t.size());
  }
}

// Mirrors PutNarrowText: the precision counts UTF-16 units, the width output units. In an 8-bit
// format, U+00E9 with width 4 becomes two bytes and two spaces.
template <class U>
void PutWideText(Writer<U>& w, const Field& field, const char16_t* s) {
  if (!s) s = u"(null)";
  const std::size_t n = BoundedLength(s, field.precision);
  if constexpr (std::is_same_v<U, char16_t>) {
    PadAndPut(w, field, s, n);
  } else {
    const std::string t = Utf16ToUtf8(std::u16string_view(s, n));
    PadAndPut(w, field, t.data(), t.size());
  }
}

template <class U>
int FormatV(U* buf, std::size_t cap, const U* fmt, va_list args, bool* cut) {
  // There is no room even for the terminator, so buf is left untouched and the text counts as cut,
  // even an empty one.
  if (cap == 0) {
    if (cut) *cut = true;
    return 0;
  }
  Writer<U> w{buf, cap};
  static constexpr U kEmpty[1] = {0};
  if (!fmt) fmt = kEmpty;
  constexpr bool kWide = std::is_same_v<U, char16_t>;
  va_list ap;
  // Reading from a copy leaves args at its first argument, so a caller of the V forms can use its
  // list again.
  va_copy(ap, args);

  const U* p = fmt;
  while (*p && !w.cut) {
    if (*p != U('%')) {
      w.Put(*p++);
      continue;
    }
    const U* start = p++;
    Field field;
    // Flags may come in any order and repeat. A leading '0' is consumed here, so "%08d" leaves
    // only the 8 for the width.
    for (;; ++p) {
      if (*p == U('-')) field.left = true;
      else if (*p == U('+')) field.plus = true;
      else if (*p == U(' ')) field.space = true;
      else if (*p == U('#')) field.alt = true;
      else if (*p == U('0')) field.zero = true;
      else break;
    }
    if (*p == U('*')) {
      const int v = va_arg(ap, int);
      if (v < 0) {
        field.left = true;
        // Widened before negating, because the negated lowest int does not fit an int.
        field.width = -static_cast<long long>(v);
      } else {
        field.width = v;
      }
      ++p;
    } else {
      while (*p >= U('0') && *p <= U('9')) {
        // Once the bound is reached, further digits are skipped without being added. The width
        // thus stays below 1000000000 and cannot overflow.
        if (field.width < 100000000) field.width = field.width * 10 + (*p - U('0'));
        ++p;
      }
    }
    if (*p == U('.')) {
      ++p;
      field.precision = 0;
      if (*p == U('*')) {
        const int v = va_arg(ap, int);
        // A negative '*' means no precision at all, unlike a bare '.', which leaves 0.
        field.precision = v < 0 ? -1 : v;
        ++p;
      } else {
        while (*p >= U('0') && *p <= U('9')) {
          if (field.precision < 100000000) field.precision = field.precision * 10 + (*p - U('0'));
          ++p;
        }
      }
    }
    bool wide_text = kWide;  // width of a %s / %c argument
    if (*p == U('I')) {
      // Each unit is looked at only after the one before it matched, so the lookahead does not
      // pass the terminator.
      if (p[1] == U('6') && p[2] == U('4')) {
        field.size = Size::LongLong, p += 3;
      } else if (p[1] == U('3') && p[2] == U('2')) {
        field.size = Size::Default, p += 3;
      } else {
        field.size = Size::Pointer, ++p;
      }
    } else if (*p == U('l')) {
      if (p[1] == U('l')) {
        field.size = Size::LongLong, p += 2;
      } else {
        field.size = Size::Long, ++p;
      }
      wide_text = true;
    } else if (*p == U('w')) {
      wide_text = true, ++p;
    } else if (*p == U('h')) {
      if (p[1] == U('h')) {
        field.size = Size::Char, p += 2;
      } else {
        field.size = Size::Short, ++p;
      }
      wide_text = false;
    } else if (*p == U('z') || *p == U('t')) {
      field.size = Size::Pointer, ++p;
    } else if (*p == U('j')) {
      field.size = Size::IntMax, ++p;
    } else if (*p == U('L')) {
      field.size = Size::LongDouble, ++p;
    }

    const U c = *p;
    switch (c) {
      case U('d'):
      case U('i'): {
        const std::int64_t v = ReadSigned(ap, field.size);
        // Negated as unsigned, because the lowest 64-bit value has no positive counterpart; it
        // yields the magnitude 2^63.
        const std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        PutInteger(w, field, 'd', mag, v < 0);
        break;
      }
      case U('u'):
      case U('o'):
      case U('x'):
      case U('X'):
        PutInteger(w, field, static_cast<char>(c), ReadUnsigned(ap, field.size), false);
        break;
      case U('p'): {
        // A fresh Field passes on only the width and '-', so other flags or a precision cannot
        // change the 16 digits.
        Field ps;
        ps.width = field.width;
        ps.left = field.left;
        const auto v = reinterpret_cast<std::uintptr_t>(va_arg(ap, void*));
        PutInteger(w, ps, 'p', v, false);
        break;
      }
      case U('f'):
      case U('F'):
      case U('e'):
      case U('E'):
      case U('g'):
      case U('G'):
      case U('a'):
      case U('A'): {
        // A long double may take more room in the argument list than a double, so it is read as
        // its own type before being narrowed.
        const double v = field.size == Size::LongDouble ? static_cast<double>(va_arg(ap, long double))
                                                       : va_arg(ap, double);
        PutFloat(w, field, static_cast<char>(c), v);
        break;
      }
      case U('c'):
      case U('C'): {
        // The upper-case letter selects the opposite of the format's own width, whatever size
        // prefix was given; 'S' below follows the same rule.
        const bool wide = c == U('C') ? !kWide : wide_text;
        const int v = va_arg(ap, int);
        Field cs = field;
        // A precision does not apply to a single character: without this, "%.0lc" would print
        // nothing.
        cs.precision = -1;
        if (wide) {
          const char16_t t[2] = {static_cast<char16_t>(v), 0};
          // PutWideText would see a zero as an empty text. It is put directly as one unit, which
          // counts in the padding and in the returned length.
          if (t[0] == 0) {
            const U z = 0;
            PadAndPut(w, cs, &z, 1);
          } else {
            PutWideText(w, cs, t);
          }
        } else {
          // In a wide format a single byte cannot carry a UTF-8 sequence; it is taken as Latin-1.
          const U t = static_cast<U>(static_cast<unsigned char>(v));
          PadAndPut(w, cs, &t, 1);
        }
        break;
      }
      case U('s'):
      case U('S'): {
        const bool wide = c == U('S') ? !kWide : wide_text;
        if (wide)
          PutWideText(w, field, va_arg(ap, const char16_t*));
        else
          PutNarrowText(w, field, va_arg(ap, const char*));
        break;
      }
      case U('%'):
        w.Put(U('%'));
        break;
      default:
        // Unknown or unsupported (including %n): the sequence is copied as it stands and
        // no argument is taken.
        for (const U* q = start; q < p && !w.cut; ++q) w.Put(*q);
        // c is zero when the format ends inside a sequence, so "50%" prints as it stands.
        if (c) w.Put(c);
        break;
    }
    // At the terminator p has to stay put, or the outer loop would read past the format.
    if (*p) ++p;
  }
  va_end(ap);
  if (cut) *cut = w.cut;
  return w.Finish();
}

}  // namespace

int FormatWideBufferV(char16_t* buf, std::size_t cap, const char16_t* fmt, va_list args, bool* cut) {
  return FormatV<char16_t>(buf, cap, fmt, args, cut);
}

// Gives no sign of a cut; FormatWideBufferV reports it through its last parameter.
int FormatWideBuffer(char16_t* buf, std::size_t cap, const char16_t* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int n = FormatV<char16_t>(buf, cap, fmt, args, nullptr);
  va_end(args);
  return n;
}

int FormatAnsiBufferV(char* buf, std::size_t cap, const char* fmt, va_list args, bool* cut) {
  return FormatV<char>(buf, cap, fmt, args, cut);
}

int FormatAnsiBuffer(char* buf, std::size_t cap, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int n = FormatV<char>(buf, cap, fmt, args, nullptr);
  va_end(args);
  return n;
}

}  // namespace Container
