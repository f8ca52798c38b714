#pragma once
// Outside Windows only: the file-system name of a program path. Paths inside the program
// follow Windows rules; the separators become slashes and the text UTF-8.
#include <string>

std::string NativePath(const char16_t* path);
