#pragma once
// printf-style formatting of the system's texts into fixed buffers.
//
// The format language is the Windows C run time's subset that the program uses:
//   %[flags][width][.precision][size]conversion
//   flags       - + space # 0
//   width/prec  digits or '*' (taken from the arguments as int)
//   size        I64 ll (64-bit), I32, I z t j (pointer-sized), l (long), h, hh, L (long double)
//   conversion  d i u o x X c s f F e E g G a A p %
// In a wide format "%s" takes a const char16_t* ("%hs" or "%S" a const char*), "%c" a
// char16_t promoted to int. In an 8-bit format "%s" takes a const char* ("%ls", "%ws" or
// "%S" a const char16_t*, written as UTF-8). 8-bit text arguments of a wide format are
// read as UTF-8. A null text prints "(null)". Floats print exactly as the C library
// prints them. "%p" prints 16 upper-case hex digits.
#include <cstdarg>
#include <cstddef>

namespace Container {

// Formats into buf, which holds cap units (cap >= 1). The text is cut at cap - 1 units
// (never in the middle of a surrogate pair) and always terminated. Returns the number of
// units stored, without the NUL. *cut (if given) tells whether the text was cut.
int FormatWideBufferV(char16_t* buf, std::size_t cap, const char16_t* fmt, va_list args,
                      bool* cut = nullptr);
int FormatWideBuffer(char16_t* buf, std::size_t cap, const char16_t* fmt, ...);

int FormatAnsiBufferV(char* buf, std::size_t cap, const char* fmt, va_list args,
                      bool* cut = nullptr);
int FormatAnsiBuffer(char* buf, std::size_t cap, const char* fmt, ...);

}  // namespace Container
