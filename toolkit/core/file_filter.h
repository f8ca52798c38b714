#pragma once
// The program writes file-type filters as one text, "Name|patterns|Name|patterns|";
// the system's open and save dialogs want the pairs as a list of NUL-terminated
// strings that ends with an empty one.
#include <string>

namespace Window {

// Every '|' of the text becomes NUL, and the result always ends in two NULs, whether
// or not the text ended in '|' (the NULs are part of the returned string). A null or
// empty text gives two NULs: an empty list.
std::u16string ConvertFilterText(const char16_t* text);

// What a file dialog's buffer of capacity units starts with for the initial path: the
// whole path when it fits with its NUL, else its file name (the part after the last
// '\' or '/') when that fits, else nothing.
std::u16string InitialFileBufferText(const std::u16string& path, std::size_t capacity);

}  // namespace Window
