#include <gtest/gtest.h>

#include <string>

#include "app/core/start_plan.h"
#include "resources/resource_ids.h"

namespace {

Container::cWideString FullPath(const Container::cWideString& path) {
  // A stand-in for the system's: relative paths hang below C:\work.
  if (path.GetLength() > 2 && path[1] == u':') return path;
  Container::cWideString full(u"C:\\work\\");
  full.Append(path);
  return full;
}

}  // namespace

TEST(StartPlan, CommandLines) {
  const std::u16string longName(300, u'a');
  struct Case {
    std::u16string line;
    bool openLast;
    std::int32_t initialScreen;
    bool splash, findOther, languageFromLine, browse, edit, longToken;
    std::int32_t frame;
    std::u16string open;
  } cases[] = {
      {u"", false, 0, true, false, false, true, false, false, 0, u""},
      {u"   ", false, 1, true, false, false, true, false, false, 1, u""},
      {u"", true, 2, true, false, false, true, true, false, 2, u"D:\\last.tmv"},
      // DDE: no splash, no initial screen, no browsing, no last document.
      {u"/dde", true, 1, false, false, false, false, false, false, 0, u""},
      {u"/DDE \"C:\\a b.png\"", true, 1, false, false, false, false, true, false, 0, u"C:\\a b.png"},
      // "/m" alone: no splash, look for a running instance.
      {u"/m", false, 0, false, true, false, true, false, false, 0, u""},
      // An empty "/language:" still decides against the settings.
      {u"/language:", false, 0, true, false, true, true, false, false, 0, u""},
      {u"/nosplash /Language:Deutsch", false, 0, false, false, true, true, false, false, 0, u""},
      // A file with and without "/e" (no view frame yet: both open for editing); a file
      // argument skips the initial screen and the last document.
      {u"C:\\x.jpg", true, 2, true, false, false, true, true, false, 0, u"C:\\x.jpg"},
      {u"/e C:\\x.jpg", false, 0, true, false, false, true, true, false, 0, u"C:\\x.jpg"},
      {u"pics\\x.jpg", false, 0, true, false, false, true, true, false, 0, u"C:\\work\\pics\\x.jpg"},
      // An over-long token is dropped and reported.
      {u"/e " + longName, false, 0, true, false, false, true, false, true, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.begin() + std::min<std::size_t>(c.line.size(), 40)));
    CommandLineInfo info;
    info.Parse(c.line.c_str());
    cProgramSettings settings;
    settings.openLastDocument = c.openLast;
    settings.lastDocument = u"D:\\last.tmv";
    settings.initialScreen = c.initialScreen;
    const cStartPlan plan = MakeStartPlan(info, settings, FullPath);
    EXPECT_EQ(plan.showSplash, c.splash);
    EXPECT_EQ(plan.findOtherInstance, c.findOther);
    EXPECT_EQ(plan.languageFromCommandLine, c.languageFromLine);
    EXPECT_EQ(plan.browseFolders, c.browse);
    EXPECT_EQ(plan.openForEditing, c.edit);
    EXPECT_EQ(plan.reportLongToken, c.longToken);
    EXPECT_EQ(plan.initialFrame, c.frame);
    EXPECT_EQ(plan.openPath.View(), c.open);
  }
  // Once the view frame exists, only "/e" opens for editing.
  CommandLineInfo view;
  view.Parse(u"C:\\x.jpg");
  EXPECT_FALSE(MakeStartPlan(view, cProgramSettings{}, FullPath, true).openForEditing);
  CommandLineInfo edit;
  edit.Parse(u"/E C:\\x.jpg");
  EXPECT_TRUE(MakeStartPlan(edit, cProgramSettings{}, FullPath, true).openForEditing);
  EXPECT_EQ(StartToolId(true), ID_TOOL_SELECT);
  EXPECT_EQ(StartToolId(false), ID_TOOL_BROWSE);
}

TEST(StartPlan, WindowPlacement) {
  const cRect primary{0, 0, 1280, 770};
  const cRect secondary{-1920, 0, 0, 1050};
  struct Case {
    cRect rect, work;
    bool fits;
  } cases[] = {
      {{100, 100, 1100, 700}, primary, true},
      {{0, 0, 1280, 770}, primary, true},
      {{0, 0, 1281, 770}, primary, false},   // one pixel beyond
      {{-1, 0, 1280, 770}, primary, false},
      {{0, 0, 1280, 771}, primary, false},
      {{0, 0, 0, 0}, primary, false},        // empty: system placement
      {{500, 100, 400, 700}, primary, false}, // damaged
      {{-1800, 50, -200, 900}, secondary, true},
      {{-1800, 50, 10, 900}, secondary, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RectFitsWorkArea(c.rect, c.work), c.fits) << c.rect.left << "," << c.rect.right;
  for (auto [stored, want] : {std::pair{0, 1}, {1, 1}, {2, 1}, {3, 3}, {6, 1}, {-4, 1}})
    EXPECT_EQ(StartShowCommand(stored), want) << stored;
}
