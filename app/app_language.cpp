#include "app/app_language.h"

#include "app/core/app_texts.h"
#include "foundation/application_resources.h"
#include "foundation/path.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

namespace {

// The Korean language also answers to its own name, under which its resource is built in.
constexpr const char16_t* kKoreanOwnName = u"\uD55C\uAD6D\uC5B4";
constexpr const char16_t* kEnglishResourceName = u"ENGLISH";

bool IsEnglish(const char16_t* name) {
  return Container::cWideString(name).CompareNoCase(cAppLanguage::kEnglish) == 0;
}

bool IsKorean(const char16_t* name) {
  Container::cWideString text(name);
  return text.CompareNoCase(cAppLanguage::kKorean) == 0 || text == kKoreanOwnName;
}

}  // namespace

cAppLanguage::cAppLanguage() { BuildNameTable(kIdentifierNames, kIdentifierNameCount); }

bool cAppLanguage::Load(const char16_t* programFolder, const char16_t* languageName) {
  if (!languageName || !*languageName) languageName = kEnglish;
  bool found = true;

  Container::cWideString path;
  path.Format(u"%s\\language\\%s.txt", programFolder ? programFolder : u"", languageName);
  Container::cWideString text;
  // A language file may be damaged in places: the entries it does hold still count.
  m_loadedName.Assign(languageName);
  if (ReadTextFile(text, path.c_str()) && text.GetLength() != 0) {
    LoadText(text.c_str());
  } else if (LoadLanguageResource(text, languageName)) {
    // The built-in resource of the name; for English these are the fallback texts below.
    LoadText(IsEnglish(languageName) ? nullptr : text.c_str());
  } else if (IsKorean(languageName) && LoadLanguageResource(text, kKoreanOwnName)) {
    LoadText(text.c_str());
    m_loadedName.Assign(kKoreanOwnName);
  } else {
    // English alone: what takes the place of an unknown language.
    LoadText(nullptr);
    m_loadedName.Assign(kEnglishResourceName);
    found = false;
  }
  // English underneath: the fallback for every other language, the texts themselves for English.
  Container::cWideString english;
  if (LoadLanguageResource(english, kEnglishResourceName)) {
    LoadFallbackText(english.c_str());
  } else {
    LoadFallbackText(nullptr);
    found = false;
  }
  return found;
}

const char16_t* cAppLanguage::NotFound(std::int32_t number) const { return BuiltInAppText(number); }

Container::cWideString ChooseLanguageName(const char16_t* commandLineName, const char16_t* storedName,
                                          bool useSystemLanguage, bool koreanLocale) {
  if (commandLineName && *commandLineName) return Container::cWideString(commandLineName);
  if (useSystemLanguage || !storedName || !*storedName)
    return Container::cWideString(koreanLocale ? cAppLanguage::kKorean : cAppLanguage::kEnglish);
  return Container::cWideString(storedName);
}
