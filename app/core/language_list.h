#pragma once
// The list of available languages: the language files beside the program first, in the
// order the file system gives them, then the built-in languages not already listed.
#include "foundation/wide_string.h"

// Appends each name not yet in the list (ASCII letters compared without case).
void AppendLanguageNames(Container::cStringList& list, const Container::cStringList& names);

// The position of the name in the list (ASCII letters compared without case), or -1.
int FindLanguageIndexIn(const Container::cStringList& list, const char16_t* name);

// The name of a language file ("Deutsch.txt" gives "Deutsch"); empty for other files.
Container::cWideString LanguageNameOfFile(const char16_t* fileName);
