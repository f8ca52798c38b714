#pragma once
// Web addresses the program may hand to the browser: only http and https,
// with a host and no blanks or control characters, so a text from a language
// file or a picture can never start a program or open a local file.
#include <string_view>

bool IsWebLink(std::u16string_view link);
