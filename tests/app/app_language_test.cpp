#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app_language.h"
#include "foundation/scratch_folder.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

namespace {

std::u16string Text(const cAppLanguage& table, std::int32_t number) {
  const char16_t* text = table.GetText(number);
  return text ? std::u16string(text) : std::u16string(u"<null>");
}

std::u16string Builtin(const BuiltinText* rows, size_t count, std::uint32_t id) {
  const char16_t* text = FindBuiltinText(rows, count, id);
  return text ? std::u16string(text) : std::u16string();
}

}  // namespace

TEST(AppLanguage, ProgramAnswersItsFixedTextsWhenNothingElseDoes) {
  cAppLanguage empty;
  cAppLanguage table;
  table.Load(u"C:\\no-such-folder", cAppLanguage::kEnglish);
  struct Case {
    std::int32_t number;
    std::u16string text;
  } cases[] = {
      {IDS_MORLAVEN_DOCUMENT_EXTENT, u"tmv"},
      {IDYES, u"Yes"},
      {IDNO, u"No"},
      {IDYESALL, u"Yes to All"},
      {IDNOALL, u"No to All"},
      {IDS_MORLAVEN, u"Morlaven Pro"},
      {0x7FFF0000, u"<null>"},
  };
  for (const Case& c : cases) {
    if (c.number != IDS_MORLAVEN) {
      EXPECT_EQ(Text(empty, c.number), c.text) << c.number;
    }
    // Built-in texts answer first where they have one; NotFound only fills the gaps.
    const char16_t* builtin = FindBuiltinText(kEnglishTexts, kEnglishTextCount, c.number);
    EXPECT_EQ(Text(table, c.number), builtin ? std::u16string(builtin) : c.text) << c.number;
  }
}

TEST(AppLanguage, KoreanBuiltInWithEnglishUnderneath) {
  cAppLanguage table;
  EXPECT_TRUE(table.Load(u"C:\\no-such-folder", cAppLanguage::kKorean));
  ASSERT_GT(kKoreanTextCount, 0u);
  std::uint32_t id = kKoreanTexts[0].id;
  EXPECT_EQ(Text(table, id), std::u16string(kKoreanTexts[0].text));
  // Any English text without a Korean one still shows.
  for (size_t i = 0; i < kEnglishTextCount; ++i) {
    std::uint32_t number = kEnglishTexts[i].id;
    if (!FindBuiltinText(kKoreanTexts, kKoreanTextCount, number)) {
      EXPECT_EQ(Text(table, number), std::u16string(kEnglishTexts[i].text));
      break;
    }
  }
  EXPECT_FALSE(table.GetFallbackMap().empty());
}

// Every built-in Korean text shows, also for the numbers the program answers itself and
// after a second load, when the English texts of the first one are still underneath.
TEST(AppLanguage, EveryKoreanBuiltInTextShows) {
  cAppLanguage table;
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(table.Load(u"C:\\no-such-folder", cAppLanguage::kKorean));
    EXPECT_EQ(Text(table, IDYES), u"\uC608(&Y)") << "load " << load;
    for (size_t i = 0; i < kKoreanTextCount; ++i) {
      EXPECT_EQ(Text(table, static_cast<std::int32_t>(kKoreanTexts[i].id)), std::u16string(kKoreanTexts[i].text))
          << "load " << load << ", number " << kKoreanTexts[i].id;
    }
  }
}

TEST(AppLanguage, UnknownLanguageFallsBackToEnglish) {
  cAppLanguage table;
  EXPECT_FALSE(table.Load(u"C:\\no-such-folder", u"Klingon"));
  EXPECT_EQ(Text(table, IDS_MORLAVEN), Builtin(kEnglishTexts, kEnglishTextCount, IDS_MORLAVEN));
}

TEST(AppLanguage, FileBesideProgramWinsOverBuiltIn) {
  cScratchFolder folder;
  std::filesystem::create_directories(folder.Path() / "language");
  cScratchFolder::WriteBytes(folder.File("language/German.txt"),
                             Utf16LeBytes(u"// test\r\nIDS_MORLAVEN\t\"Morlaven Profi\"\r\n"));
  cAppLanguage table;
  std::u16string programFolder = folder.Folder();
  for (char16_t& unit : programFolder)
    if (unit == u'/') unit = u'\\';
  EXPECT_TRUE(table.Load(programFolder.c_str(), u"German"));
  EXPECT_EQ(Text(table, IDS_MORLAVEN), u"Morlaven Profi");
  // English fills what the file does not hold.
  EXPECT_EQ(Text(table, IDOK), Builtin(kEnglishTexts, kEnglishTextCount, IDOK));
}

TEST(AppLanguage, ChoiceOfLanguage) {
  struct Case {
    const char16_t* commandLine;
    const char16_t* stored;
    bool useSystem;
    bool korean;
    std::u16string expected;
  } cases[] = {
      {u"German", u"English", false, true, u"German"},
      {nullptr, u"German", false, true, u"German"},
      {nullptr, u"German", true, true, u"Korean"},
      {nullptr, u"", false, true, u"Korean"},
      {nullptr, nullptr, false, false, u"English"},
      {u"", u"German", true, false, u"English"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::u16string(ChooseLanguageName(c.commandLine, c.stored, c.useSystem, c.korean).c_str()),
              c.expected);
  }
}

// The user's locale identifier picks Korean by its primary language alone, whatever
// the sublanguage and sort bits; every other language gives English.
TEST(AppLanguage, KoreanLocaleByItsPrimaryLanguage) {
  struct Case {
    std::uint32_t localeId;
    bool korean;
  } cases[] = {{0x0412, true},  {0x0812, true},  {0x10412, true}, {0x0012, true},
               {0x0409, false}, {0x0407, false}, {0x0411, false}, {0x0804, false},
               {0x0000, false}, {0x0C12, true}, {0x0413, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsKoreanLocale(c.localeId), c.korean) << std::hex << c.localeId;
    EXPECT_EQ(std::u16string(ChooseLanguageName(nullptr, nullptr, true, IsKoreanLocale(c.localeId)).c_str()),
              c.korean ? u"Korean" : u"English");
  }
}

// The built-in languages come from the executable's resources, found by any case of
// their names and, for Korean, also by the language's own name.
TEST(AppLanguage, BuiltInResourcesAnswerToTheirNames) {
  struct Case {
    const char16_t* name;
    bool korean;
  } cases[] = {{u"english", false}, {u"ENGLISH", false}, {u"korean", true}, {u"\uD55C\uAD6D\uC5B4", true}};
  for (const Case& c : cases) {
    cAppLanguage table;
    EXPECT_TRUE(table.Load(u"C:\\no-such-folder", c.name));
    const BuiltinText* rows = c.korean ? kKoreanTexts : kEnglishTexts;
    const size_t count = c.korean ? kKoreanTextCount : kEnglishTextCount;
    EXPECT_EQ(Text(table, IDS_MORLAVEN), Builtin(rows, count, IDS_MORLAVEN));
    EXPECT_EQ(Text(table, IDOK), Builtin(rows, count, IDOK));
    EXPECT_EQ(table.GetFallbackMap().size(), kEnglishTextCount);
  }
}

// The name of what a load took, as the language list names it: the option page selects
// the running language by it. Korean asked for by its English name is the built-in
// "한국어"; a language with neither file nor built-in texts is the built-in "ENGLISH".
TEST(AppLanguage, LoadedNameIsTheListedNameOfWhatWasTaken) {
  const struct {
    const char16_t* asked;
    std::u16string loaded;
    bool found;
  } cases[] = {
      {u"Korean", u"\uD55C\uAD6D\uC5B4", true},       {u"KOREAN", u"\uD55C\uAD6D\uC5B4", true},
      {u"\uD55C\uAD6D\uC5B4", u"\uD55C\uAD6D\uC5B4", true}, {u"English", u"English", true},
      {u"", u"English", true},                         {u"Klingon", u"ENGLISH", false},
  };
  cAppLanguage table;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(table.Load(u"C:\\no-such-folder", cases[i].asked), cases[i].found) << "case " << i;
    EXPECT_EQ(std::u16string(table.LoadedName().View()), cases[i].loaded) << "case " << i;
  }
}
