#pragma once
// The program's text table: the built-in texts, the language files beside the program
// and the few texts the program answers itself.
#include <cstdint>

#include "foundation/text_table.h"
#include "foundation/wide_string.h"

class cAppLanguage : public cLanguage {
 public:
  // Fills the name map from the identifier table.
  cAppLanguage();

  // Loads "<folder>\language\<name>.txt"; when that cannot be read, the built-in texts of
  // the name (English or Korean), and failing that English. Any language but English keeps
  // the built-in English texts underneath as fallback. False when English was taken in
  // place of the language asked for.
  bool Load(const char16_t* programFolder, const char16_t* languageName);
  // The name of what the last Load took, as the language list names it: the name asked
  // for when its file or built-in texts were found, the built-in Korean texts' own name
  // when Korean was asked for by its English name, else the built-in English texts' name.
  const Container::cWideString& LoadedName() const { return m_loadedName; }

  static constexpr const char16_t* kEnglish = u"English";
  static constexpr const char16_t* kKorean = u"Korean";

 protected:
  const char16_t* NotFound(std::int32_t number) const override;

 private:
  Container::cWideString m_loadedName;
};

// The language to load: the command line's choice, else the user's locale when the
// settings ask for the system language or name none, else the stored name.
Container::cWideString ChooseLanguageName(const char16_t* commandLineName, const char16_t* storedName,
                                          bool useSystemLanguage, bool koreanLocale);

// Whether a locale identifier names Korean: its primary language (the low 10 bits) is 0x12.
constexpr bool IsKoreanLocale(std::uint32_t localeId) { return (localeId & 0x3FF) == 0x12; }

namespace Container {
class cStringList;
}

// The available languages: "<program folder>\Language\*.txt" (neither folders nor
// hidden files) by name, then the program's built-in languages not listed yet.
void ListLanguageFiles(Container::cStringList& list);
// The position of the name in that list (ASCII letters without case), or -1.
int FindLanguageIndex(const char16_t* name);
