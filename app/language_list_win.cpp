/*
 * Builds the list of interface languages from two sources, in a fixed order: first the text files
 * in the Language folder beside the executable, then the string-named resources of type Language
 * in the program itself. An index from FindLanguageIndex is a position in that combined order,
 * starting from an empty list.
 */
#include <windows.h>

#include "app/app_language.h"
#include "app/core/language_list.h"
#include "foundation/application.h"
#include "foundation/utf.h"

namespace {

BOOL CALLBACK CollectLanguageResource(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR data) {
  // An integer resource id arrives in place of a string pointer, so reading it as text would touch
  // an invalid address.
  if (!IS_INTRESOURCE(name))
    reinterpret_cast<Container::cStringList*>(data)->Add(reinterpret_cast<const char16_t*>(name));
  return TRUE;
}

}  // namespace

void ListLanguageFiles(Container::cStringList& list) {
  Container::cStringList files;
  Application::cWinApp* app = Application::g_app;
  if (app) {
    Container::cWideString pattern;
    pattern.Format(u"%s\\Language\\*.txt", app->GetExecutableFolder().c_str());
    WIN32_FIND_DATAW found = {};
    HANDLE find = FindFirstFileW(AsWchar(pattern.c_str()), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        // In a do-while loop, continue jumps to the condition, so FindNextFileW still moves on to
        // the next entry.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) continue;
        const Container::cWideString name = LanguageNameOfFile(reinterpret_cast<const char16_t*>(found.cFileName));
        if (name.GetLength() != 0) files.Add(name);
      } while (FindNextFileW(find, &found));
      FindClose(find);
    }
  }
  AppendLanguageNames(list, files);
  Container::cStringList resources;
  EnumResourceNamesW(reinterpret_cast<HMODULE>(Application::g_instance), L"Language", CollectLanguageResource,
                     reinterpret_cast<LONG_PTR>(&resources));
  AppendLanguageNames(list, resources);
}

int FindLanguageIndex(const char16_t* name) {
  Container::cStringList list;
  ListLanguageFiles(list);
  return FindLanguageIndexIn(list, name);
}
