/*
 * Checks that names taken from language files and names of built-in resources merge into one list,
 * files first, with names that differ just in ASCII case entered once.
 */
#include <gtest/gtest.h>

#include "app/core/language_list.h"

TEST(LanguageList, FilesFirstThenBuiltInsNotListed) {
  Container::cStringList list, files, resources;
  for (const char16_t* f : {u"Deutsch.txt", u"readme.md", u"english.TXT", u".txt", u"Fran\u00E7ais.txt"}) {
    const Container::cWideString name = LanguageNameOfFile(f);
    if (name.GetLength() != 0) files.Add(name);
  }
  // Of the five file names, "readme.md" and the bare ".txt" give no language name, which leaves
  // three.
  ASSERT_EQ(files.GetCount(), 3u);
  EXPECT_EQ(files[1], u"english");
  resources.Add(u"ENGLISH");
  resources.Add(u"\uD55C\uAD6D\uC5B4");
  resources.Add(u"deutsch");
  AppendLanguageNames(list, files);
  AppendLanguageNames(list, resources);
  // "ENGLISH" and "deutsch" are already there from the files, so one resource joins the three: 3 +
  // 1 = 4.
  ASSERT_EQ(list.GetCount(), 4u);
  EXPECT_EQ(list[0], u"Deutsch");
  EXPECT_EQ(list[1], u"english");
  EXPECT_EQ(list[2], u"Fran\u00E7ais");
  EXPECT_EQ(list[3], u"\uD55C\uAD6D\uC5B4");
  EXPECT_EQ(FindLanguageIndexIn(list, u"ENGLISH"), 1);
  EXPECT_EQ(FindLanguageIndexIn(list, u"\uD55C\uAD6D\uC5B4"), 3);
  // Only ASCII letters fold: a different accented capital is another name.
  EXPECT_EQ(FindLanguageIndexIn(list, u"FRAN\u00C7AIS"), -1);
  EXPECT_EQ(FindLanguageIndexIn(list, u"Klingon"), -1);
  EXPECT_EQ(FindLanguageIndexIn(list, nullptr), -1);
}
