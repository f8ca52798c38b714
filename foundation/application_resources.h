#pragma once
// The built-in "Language" resources of the executable and their decoding. The
// decoding is platform-free; the lookup is Win32 (application_resources_win.cpp).
#include <cstddef>
#include <cstdint>

#include "foundation/wide_string.h"

namespace Application {

// The text of a language resource's bytes by their signature: FF FE UTF-16
// little-endian, FE FF UTF-16 big-endian, EF BB BF UTF-8, anything else the ANSI code
// page. A trailing odd byte of UTF-16 is dropped. False for no bytes.
bool DecodeLanguageResource(const std::uint8_t* data, std::size_t size, Container::cWideString& out);

}  // namespace Application

// The text of the executable's "Language" resource of the name (compared without
// case); false when there is none or it is empty.
bool LoadLanguageResource(Container::cWideString& out, const char16_t* name);
