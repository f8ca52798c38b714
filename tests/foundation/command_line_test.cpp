/*
 * Feeds command line texts to CommandLineInfo::Parse and compares what the getters then report:
 * the DDE and splash flags, the file, the language, the other switches and whether a token was too
 * long. One table drives most of it, and a second test covers switch lookup without regard to
 * case.
 */
#include "foundation/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CommandLine, Cases) {
  const std::u16string longPath = u"C:\\" + std::u16string(257, u'p');  // 260 units
  const std::u16string fitPath = u"C:\\" + std::u16string(256, u'p');   // 259 units
  struct Case {
    std::u16string text;
    bool dde;
    bool splash;
    std::u16string file;
    std::u16string language;
    std::vector<std::u16string> switches;
    bool tooLong;
  };
  // The last bare or quoted token becomes the file, so of C:\a.jpg and D:\b.png the second stays.
  // A 259-unit token fits; one of 260 is dropped and flagged, leaving an earlier "first" in place.
  // A quote inside a switch belongs to it, and /dde2 is an ordinary switch.
  const std::vector<Case> cases = {
      {u"", false, true, u"", u"", {}, false},
      {u"   \t ", false, true, u"", u"", {}, false},
      {u"/dde \"C:\\My Pictures\\a b.tmv\"", true, true, u"C:\\My Pictures\\a b.tmv", u"", {}, false},
      {u"/NOSPLASH", false, false, u"", u"", {}, false},
      {u"/Language:Korean", false, true, u"", u"Korean", {}, false},
      {u"/LANGUAGE:", false, true, u"", u"", {}, false},
      {u"/m C:\\a.jpg D:\\b.png", false, true, u"D:\\b.png", u"", {u"m"}, false},
      {u"/ x", false, true, u"x", u"", {u""}, false},
      {u"\"C:\\never closed", false, true, u"C:\\never closed", u"", {}, false},
      {u"C:/x/y.png", false, true, u"C:/x/y.png", u"", {}, false},
      {u"\"a/b c\"/dde", true, true, u"a/b c", u"", {}, false},
      {u"\"quoted\"bare", false, true, u"bare", u"", {}, false},
      {u"/x\"y /Other /dde2", false, true, u"", u"", {u"x\"y", u"Other", u"dde2"}, false},
      {u"\"\"", false, true, u"", u"", {}, false},
      {u"/dde " + fitPath, true, true, fitPath, u"", {}, false},
      {u"/dde " + longPath, true, true, u"", u"", {}, true},
      {u"first \"" + longPath + u"\"", false, true, u"first", u"", {}, true},
      {u"/" + std::u16string(300, u's') + u" f", false, true, u"f", u"", {}, true},
  };
  for (const Case& c : cases) {
    // Cut to 40 units, since some texts run past 260.
    SCOPED_TRACE(std::string(c.text.begin(), c.text.begin() + std::min<std::size_t>(c.text.size(), 40)));
    CommandLineInfo info;
    // Parse reports success even where a token was too long; TokenTooLong alone tells of that.
    EXPECT_TRUE(info.Parse(c.text.c_str()));
    EXPECT_EQ(info.IsDDE(), c.dde);
    EXPECT_EQ(info.ShowSplash(), c.splash);
    EXPECT_EQ(info.GetFile().View(), c.file);
    EXPECT_EQ(info.GetLanguage().View(), c.language);
    std::vector<std::u16string> switches;
    for (std::size_t i = 0; i < info.GetSwitches().GetCount(); ++i)
      switches.emplace_back(info.GetSwitches()[i].View());
    EXPECT_EQ(switches, c.switches);
    EXPECT_EQ(info.TokenTooLong(), c.tooLong);
  }
}

TEST(CommandLine, SwitchLookupIgnoresCase) {
  CommandLineInfo info;
  info.Parse(u"/M /Extra");
  EXPECT_TRUE(info.HasSwitch(u"m"));
  EXPECT_TRUE(info.HasSwitch(u"EXTRA"));
  EXPECT_FALSE(info.HasSwitch(u"dde"));
}
