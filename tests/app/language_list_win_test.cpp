#include <gtest/gtest.h>

#include "app/app_language.h"
#include "foundation/wide_string.h"

// The built-in languages are listed once each, whatever the case of their names.
TEST(LanguageListWin, BuiltInLanguagesAreListed) {
  Container::cStringList list;
  ListLanguageFiles(list);
  EXPECT_GE(FindLanguageIndex(u"english"), 0);
  EXPECT_GE(FindLanguageIndex(u"\uD55C\uAD6D\uC5B4"), 0);
  EXPECT_EQ(FindLanguageIndex(u"Klingon"), -1);
  int english = 0;
  for (std::size_t i = 0; i < list.GetCount(); ++i)
    if (list[i].CompareNoCase(u"english") == 0) ++english;
  EXPECT_EQ(english, 1);
}
