/*
 * The tests hand short scripts to ParseTestScript and read back the list of steps it appends and
 * the line number it reports through its last argument. A step is one keyword with its operands on
 * one line. The operands land in a few shared fields (value, x, y, width, height, delta, path),
 * and the step's kind decides which of them count and what they mean. A good script returns true.
 * A wrong line makes the call return false with that line's number, counted from 1, and the steps
 * before it stay in the list.
 */
#include <gtest/gtest.h>

#include "app/core/test_script.h"
#include "foundation/utf.h"

TEST(TestScript, Steps) {
  std::vector<cTestStep> steps;
  int bad = -1;
  // The script mixes both line endings, a # line, an empty line, spaces around a step and a last
  // line without an ending. Seven lines therefore give five steps.
  ASSERT_TRUE(ParseTestScript(u"# start\r\npost 33282\r\n\r\n  key 27 \r\nidle\ndump\nquit", steps, bad));
  // Since bad starts at -1, a 0 here shows that the parser itself resets it on success.
  EXPECT_EQ(bad, 0);
  // ASSERT leaves the test at once on a mismatch, so the indexing below cannot run past a shorter
  // list.
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].kind, TestStep::Post);
  EXPECT_EQ(steps[0].value, 33282u);
  EXPECT_EQ(steps[1].kind, TestStep::Key);
  EXPECT_EQ(steps[1].value, 27u);
  EXPECT_EQ(steps[2].kind, TestStep::Idle);
  EXPECT_EQ(steps[3].kind, TestStep::Dump);
  EXPECT_EQ(steps[4].kind, TestStep::Quit);

  struct Case {
    const char16_t* text;
    int line;
    // Steps read before the wrong line remain in the list, so a caller must go by the return value
    // and not by whether the list is empty.
    std::size_t kept;
  } cases[] = {
      {u"idle\npost\n", 2, 1},  {u"key 0", 1, 0},        {u"key 256", 1, 0},
      {u"post 12x", 1, 0},      {u"idle now", 1, 0},     {u"dump\n\njump", 3, 1},
      {u"post 9999999999", 1, 0},
  };
  for (const Case& c : cases) {
    std::vector<cTestStep> some;
    EXPECT_FALSE(ParseTestScript(c.text, some, bad));
    EXPECT_EQ(bad, c.line);
    EXPECT_EQ(some.size(), c.kept);
  }
  std::vector<cTestStep> none;
  // An empty script is valid and gives no steps.
  EXPECT_TRUE(ParseTestScript(u"", none, bad));
  EXPECT_TRUE(none.empty());
}

TEST(TestScript, DocumentSteps) {
  std::vector<cTestStep> steps;
  int bad = -1;
  // A path runs to the end of its line. Its inner spaces stay, as in "C:\\a b\\p.bmp", while the
  // carriage return before the line feed is dropped.
  ASSERT_TRUE(ParseTestScript(
      u"open C:\\a b\\p.bmp\r\ndrop x.tga\nwheel -120\nscroll 240\nctrlkey 83\npump\nshiftkey 72", steps,
      bad));
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].kind, TestStep::Open);
  EXPECT_EQ(steps[0].path, u"C:\\a b\\p.bmp");
  EXPECT_EQ(steps[1].kind, TestStep::Drop);
  EXPECT_EQ(steps[1].path, u"x.tga");
  EXPECT_EQ(steps[2].kind, TestStep::Wheel);
  // Wheel and scroll amounts are signed and go into delta, not into the unsigned value.
  EXPECT_EQ(steps[2].delta, -120);
  EXPECT_EQ(steps[3].kind, TestStep::Scroll);
  EXPECT_EQ(steps[3].delta, 240);
  EXPECT_EQ(steps[4].kind, TestStep::CtrlKey);
  EXPECT_EQ(steps[4].value, 83u);
  EXPECT_EQ(steps[5].kind, TestStep::Pump);
  EXPECT_EQ(steps[6].kind, TestStep::ShiftKey);
  EXPECT_EQ(steps[6].value, 72u);
  // A path of nothing but spaces counts as missing, a lone minus is no number, and 40000 is beyond
  // what wheel accepts. Trailing text after a number or after a step without operands is refused,
  // not ignored.
  for (const char16_t* wrong : {u"open", u"drop   ", u"wheel", u"wheel -", u"wheel 40000", u"scroll 1x", u"ctrlkey 0",
                                u"pump now", u"shiftkey 256", u"stand-ins"}) {
    std::vector<cTestStep> none;
    // The script text goes into the message so that a failure names its entry. It is converted
    // first because a char16_t pointer would not print as text.
    EXPECT_FALSE(ParseTestScript(wrong, none, bad)) << Utf16ToUtf8(wrong);
    EXPECT_EQ(bad, 1);
  }
}

TEST(TestScript, SweepSteps) {
  std::vector<cTestStep> steps;
  int bad = -1;
  // dump and dump state are different kinds told apart by the second word, with any extra spaces
  // between them ignored. The path of reset is optional, and without one the step's path is empty.
  ASSERT_TRUE(ParseTestScript(u"menu\ncancel\ndump state\ndump  state \nreset\nreset C:\\p q.jpg\ndump", steps, bad));
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].kind, TestStep::Menu);
  EXPECT_EQ(steps[1].kind, TestStep::Cancel);
  EXPECT_EQ(steps[2].kind, TestStep::DumpState);
  EXPECT_EQ(steps[3].kind, TestStep::DumpState);
  EXPECT_EQ(steps[4].kind, TestStep::Reset);
  EXPECT_TRUE(steps[4].path.empty());
  EXPECT_EQ(steps[5].kind, TestStep::Reset);
  EXPECT_EQ(steps[5].path, u"C:\\p q.jpg");
  EXPECT_EQ(steps[6].kind, TestStep::Dump);
  // The second word must match whole: "dump states" falls back neither to dump state nor to plain
  // dump.
  for (const char16_t* wrong : {u"menu 100", u"cancel all", u"dump states", u"dump state now"}) {
    std::vector<cTestStep> none;
    EXPECT_FALSE(ParseTestScript(wrong, none, bad)) << Utf16ToUtf8(wrong);
    EXPECT_EQ(bad, 1);
  }
}

TEST(TestScript, PointerSteps) {
  std::vector<cTestStep> steps;
  int bad = -1;
  // Both coordinates may be negative, and several spaces between them count as one.
  ASSERT_TRUE(ParseTestScript(u"press 10 20\nmove -5  300\nrelease 0 -12\nrclick 7 8", steps, bad));
  ASSERT_EQ(steps.size(), 4u);
  // kinds, xs and ys run parallel to the script's lines, so a step added there needs an entry in
  // all three.
  const TestStep kinds[] = {TestStep::Press, TestStep::Move, TestStep::Release, TestStep::RClick};
  const std::int32_t xs[] = {10, -5, 0, 7}, ys[] = {20, 300, -12, 8};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(steps[i].kind, kinds[i]);
    EXPECT_EQ(steps[i].x, xs[i]);
    EXPECT_EQ(steps[i].y, ys[i]);
  }
  for (const char16_t* wrong : {u"press", u"press 1", u"move 1 y", u"release - 2", u"rclick 1 2 3"}) {
    std::vector<cTestStep> none;
    EXPECT_FALSE(ParseTestScript(wrong, none, bad)) << Utf16ToUtf8(wrong);
  }
}

TEST(TestScript, ToolSteps) {
  std::vector<cTestStep> steps;
  int bad = -1;
  // The fields are reused by kind. view keeps its number in x, keydown 229 44 gives value 229 and
  // x 44, and send 271 0 2048 gives value 271 with the last number in y.
  ASSERT_TRUE(ParseTestScript(
      u"view 1\nview -1\ntesttool 1\nkeydown 229 44\nkeyup 32 57\nsend 271 0 2048\nwatch\nregion -3 4 50 60",
      steps, bad));
  ASSERT_EQ(steps.size(), 8u);
  EXPECT_EQ(steps[7].kind, TestStep::Region);
  EXPECT_EQ(steps[7].x, -3);
  EXPECT_EQ(steps[7].height, 60);
  EXPECT_EQ(steps[0].kind, TestStep::View);
  EXPECT_EQ(steps[0].x, 1);
  EXPECT_EQ(steps[1].x, -1);
  EXPECT_EQ(steps[2].kind, TestStep::TestTool);
  EXPECT_EQ(steps[2].value, 1u);
  EXPECT_EQ(steps[3].kind, TestStep::KeyDown);
  EXPECT_EQ(steps[3].value, 229u);
  EXPECT_EQ(steps[3].x, 44);
  EXPECT_EQ(steps[4].kind, TestStep::KeyUp);
  EXPECT_EQ(steps[5].kind, TestStep::Send);
  EXPECT_EQ(steps[5].value, 271u);
  EXPECT_EQ(steps[5].y, 2048);
  EXPECT_EQ(steps[6].kind, TestStep::Watch);
  // These miss an operand, have one too many or leave a range: view takes 1 and -1 but not -2, the
  // second number of keyup stops short of 256, and a region needs a width above 0.
  for (const char16_t* wrong : {u"view", u"view -2", u"testtool 2", u"keydown 229", u"keydown 0 4", u"keyup 32 256",
                                u"send 0 1 2", u"send 271 1", u"watch 1", u"region 1 2 3", u"region 1 2 0 4"}) {
    std::vector<cTestStep> none;
    EXPECT_FALSE(ParseTestScript(wrong, none, bad)) << Utf16ToUtf8(wrong);
  }
}

TEST(TestScript, FilterDragStep) {
  std::vector<cTestStep> steps;
  int bad = -1;
  // The four numbers fill x, y, width and height in that order.
  ASSERT_TRUE(ParseTestScript(u"filterdrag 0 -180 120 60", steps, bad));
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].kind, TestStep::FilterDrag);
  EXPECT_EQ(steps[0].x, 0);
  EXPECT_EQ(steps[0].y, -180);
  EXPECT_EQ(steps[0].width, 120);
  EXPECT_EQ(steps[0].height, 60);
  // The first number is bounded on both sides, as 4 and -1 fail where 0 passes. The last must not
  // be 0, while the second may be negative.
  for (const char16_t* wrong : {u"filterdrag", u"filterdrag 0 1 2", u"filterdrag 4 1 2 3", u"filterdrag -1 1 2 3",
                                u"filterdrag 0 1 2 0"}) {
    std::vector<cTestStep> none;
    EXPECT_FALSE(ParseTestScript(wrong, none, bad)) << Utf16ToUtf8(wrong);
  }
}

TEST(TestScript, ControlDragStep) {
  std::vector<cTestStep> steps;
  int bad = -1;
  // The first number goes into value and the second into height; neither may be 0.
  ASSERT_TRUE(ParseTestScript(u"controldrag 1745 60", steps, bad));
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].kind, TestStep::ControlDrag);
  EXPECT_EQ(steps[0].value, 1745u);
  EXPECT_EQ(steps[0].height, 60);
  for (const char16_t* wrong : {u"controldrag", u"controldrag 1745", u"controldrag 0 60", u"controldrag 1745 0",
                                u"controldrag 1745 60 1"}) {
    std::vector<cTestStep> none;
    EXPECT_FALSE(ParseTestScript(wrong, none, bad)) << Utf16ToUtf8(wrong);
  }
}

// The steps that tell the test where the bars, buttons and view stand, save the screen and
// draw it again from nothing.
TEST(TestScript, WhereAndScreenSteps) {
  std::vector<cTestStep> steps;
  int bad = -1;
  // The file name keeps its inner space, and the space after repaint does not count as an operand.
  ASSERT_TRUE(ParseTestScript(u"where\nscreen s 1.bmp\nrepaint \n", steps, bad));
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].kind, TestStep::Where);
  EXPECT_EQ(steps[1].kind, TestStep::Screen);
  EXPECT_EQ(steps[1].path, u"s 1.bmp");
  EXPECT_EQ(steps[2].kind, TestStep::Repaint);
  for (const char16_t* wrong : {u"where now", u"screen", u"screen   ", u"repaint all"}) {
    std::vector<cTestStep> some;
    EXPECT_FALSE(ParseTestScript(wrong, some, bad)) << Utf16ToUtf8(wrong);
    EXPECT_EQ(bad, 1);
  }
}

TEST(TestScript, UserInputSteps) {
  std::vector<cTestStep> steps;
  int bad = -1;
  ASSERT_TRUE(ParseTestScript(u"aim view\naim main\naim class MvList 2\naim id 1001\naim id 1001 1\naim button 32800\n"
                              u"aim bar 59393\nmouse dclick -4 7\nwait 600\ntap 90 ctrl shift\ntype Hi there\n"
                              u"shot canvas_1\ntips\naim class Static",
                              steps, bad));
  // The loop below runs over steps but indexes want as well, so the two must have the same length.
  ASSERT_EQ(steps.size(), 14u);
  // For aim, value tells the target: 0 view, 1 main, 2 class, 3 id, 4 button, 5 bar. The number of
  // an id, button or bar goes into x, a class name into path and the optional last number into
  // width. So "aim class MvList 2" gives value 2, path MvList, width 2, and "aim class Static"
  // leaves width at 0. For mouse, value holds the action, so the 7 of dclick is unrelated to its y
  // of 7. For tap, value is the key, and ctrl and shift together make x 3.
  struct Want {
    TestStep kind;
    std::uint32_t value;
    std::int32_t x, y, width;
    const char16_t* path;
  } want[] = {
      {TestStep::Aim, 0, 0, 0, 0, u""},          {TestStep::Aim, 1, 0, 0, 0, u""},
      {TestStep::Aim, 2, 0, 0, 2, u"MvList"},    {TestStep::Aim, 3, 1001, 0, 0, u""},
      {TestStep::Aim, 3, 1001, 0, 1, u""},       {TestStep::Aim, 4, 32800, 0, 0, u""},
      {TestStep::Aim, 5, 59393, 0, 0, u""},      {TestStep::Mouse, 7, -4, 7, 0, u""},
      {TestStep::Wait, 600, 0, 0, 0, u""},       {TestStep::Tap, 90, 3, 0, 0, u""},
      {TestStep::Type, 0, 0, 0, 0, u"Hi there"}, {TestStep::Shot, 0, 0, 0, 0, u"canvas_1"},
      {TestStep::Tips, 0, 0, 0, 0, u""},         {TestStep::Aim, 2, 0, 0, 0, u"Static"},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(steps[i].kind, want[i].kind);
    EXPECT_EQ(steps[i].value, want[i].value);
    EXPECT_EQ(steps[i].x, want[i].x);
    EXPECT_EQ(steps[i].y, want[i].y);
    EXPECT_EQ(steps[i].width, want[i].width);
    EXPECT_EQ(steps[i].path, want[i].path);
  }
  // A shot's name joins a folder: no separators, no dots, no drive.
  for (const char16_t* wrong :
       {u"aim", u"aim window", u"aim view 1", u"aim id 0", u"aim button 5 1", u"aim class", u"aim class X -1",
        u"mouse press 1 2", u"mouse move 1", u"mouse move 1 2 3", u"wait 60001", u"tap 0", u"tap 65 meta",
        u"type", u"shot", u"shot ..\\x", u"shot a.png", u"shot c:x", u"tips now"}) {
    // press is a step of its own but no action of mouse, and a trailing index that class and id
    // accept is refused after view and button.
    std::vector<cTestStep> some;
    EXPECT_FALSE(ParseTestScript(wrong, some, bad)) << Utf16ToUtf8(wrong);
    EXPECT_EQ(bad, 1);
  }
}

TEST(TestScript, HoldStepPressesOrReleasesOneKey) {
  std::vector<cTestStep> steps;
  int bad = -1;
  // The direction is kept in x, 0 for down and 1 for up.
  ASSERT_TRUE(ParseTestScript(u"hold 32 down\nhold 32 up", steps, bad));
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].kind, TestStep::Hold);
  EXPECT_EQ(steps[0].value, 32u);
  EXPECT_EQ(steps[0].x, 0);
  EXPECT_EQ(steps[1].x, 1);
  // The direction has no default, and the key must lie from 1 to 255.
  for (const char16_t* wrong : {u"hold", u"hold 32", u"hold 0 down", u"hold 256 up", u"hold 32 sideways"}) {
    std::vector<cTestStep> some;
    EXPECT_FALSE(ParseTestScript(wrong, some, bad)) << Utf16ToUtf8(wrong);
  }
}

TEST(TestScript, ScreenSteps) {
  std::vector<cTestStep> steps;
  int bad = -1;
  // Spaces around a path are trimmed and those inside it stay: "snapnext  d.bmp " gives "d.bmp".
  ASSERT_TRUE(ParseTestScript(u"texts\nsnap C:\\a b.bmp\nsnapnext  d.bmp ", steps, bad));
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].kind, TestStep::Texts);
  EXPECT_EQ(steps[1].kind, TestStep::Snap);
  EXPECT_EQ(steps[1].path, u"C:\\a b.bmp");
  EXPECT_EQ(steps[2].kind, TestStep::SnapNext);
  EXPECT_EQ(steps[2].path, u"d.bmp");
  for (const char16_t* wrong : {u"texts all", u"snap", u"snapnext  "}) {
    std::vector<cTestStep> none;
    EXPECT_FALSE(ParseTestScript(wrong, none, bad)) << Utf16ToUtf8(wrong);
    EXPECT_EQ(bad, 1);
  }
}

TEST(TestScript, ClockStepTakesAtMostOneLabel) {
  std::vector<cTestStep> steps;
  int bad = -1;
  // The label is optional, and trailing spaces alone leave it empty instead of failing.
  ASSERT_TRUE(ParseTestScript(u"clock g0\nclock  after-20 \nclock\nclock  ", steps, bad));
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].kind, TestStep::Clock);
  EXPECT_EQ(steps[0].path, u"g0");
  EXPECT_EQ(steps[1].path, u"after-20");
  EXPECT_EQ(steps[2].kind, TestStep::Clock);
  EXPECT_TRUE(steps[2].path.empty());
  EXPECT_TRUE(steps[3].path.empty());
  // Unlike a path, a label is a single word, so a second word is an error and not part of it.
  for (const char16_t* wrong : {u"clock a b", u"clock a  b"}) {
    std::vector<cTestStep> none;
    EXPECT_FALSE(ParseTestScript(wrong, none, bad)) << Utf16ToUtf8(wrong);
    EXPECT_EQ(bad, 1);
  }
}

TEST(TestScript, PostTraceTakesACommandAndMayBeTimed) {
  std::vector<cTestStep> steps;
  int bad = -1;
  // value holds the command, and the optional word timed sets x to 1.
  ASSERT_TRUE(ParseTestScript(u"posttrace 32801\nposttrace  32800  timed ", steps, bad));
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].kind, TestStep::PostTrace);
  EXPECT_EQ(steps[0].value, 32801u);
  EXPECT_EQ(steps[0].x, 0);
  EXPECT_EQ(steps[1].kind, TestStep::PostTrace);
  EXPECT_EQ(steps[1].value, 32800u);
  EXPECT_EQ(steps[1].x, 1);
  for (const char16_t* wrong : {u"posttrace", u"posttrace 0", u"posttrace x", u"posttrace 32800 slow",
                                u"posttrace 32800 timed x"}) {
    std::vector<cTestStep> none;
    EXPECT_FALSE(ParseTestScript(wrong, none, bad)) << Utf16ToUtf8(wrong);
    EXPECT_EQ(bad, 1);
  }
}

TEST(TestScript, ClickTraceTakesAPointOfTheAimedAreaAndMayBeTimed) {
  std::vector<cTestStep> steps;
  int bad = -1;
  // The point takes up x and y here, so the timed mark goes into value, not into x as with
  // posttrace.
  ASSERT_TRUE(ParseTestScript(u"clicktrace 300 250\nclicktrace -20 5 timed\nclicktrace  7  8  timed ", steps, bad));
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].kind, TestStep::ClickTrace);
  EXPECT_EQ(steps[0].x, 300);
  EXPECT_EQ(steps[0].y, 250);
  EXPECT_EQ(steps[0].value, 0u);
  EXPECT_EQ(steps[1].x, -20);
  EXPECT_EQ(steps[1].y, 5);
  EXPECT_EQ(steps[1].value, 1u);
  EXPECT_EQ(steps[2].x, 7);
  EXPECT_EQ(steps[2].y, 8);
  EXPECT_EQ(steps[2].value, 1u);
  for (const char16_t* wrong : {u"clicktrace", u"clicktrace 300", u"clicktrace a b", u"clicktrace 3 4 slow",
                                u"clicktrace 3 4 timed x"}) {
    std::vector<cTestStep> none;
    EXPECT_FALSE(ParseTestScript(wrong, none, bad)) << Utf16ToUtf8(wrong);
    EXPECT_EQ(bad, 1);
  }
}

TEST(TestScript, SwitchTraceTakesACountAndMayBeTimedOrBare) {
  std::vector<cTestStep> steps;
  int bad = -1;
  // value holds the count, and x the mode: 0 without a word, 1 for timed, 2 for bare.
  ASSERT_TRUE(ParseTestScript(u"switchtrace 40\nswitchtrace 3 timed\nswitchtrace  200  timed \nswitchtrace 7 bare", steps,
                              bad));
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].kind, TestStep::SwitchTrace);
  EXPECT_EQ(steps[0].value, 40u);
  EXPECT_EQ(steps[0].x, 0);
  EXPECT_EQ(steps[1].value, 3u);
  EXPECT_EQ(steps[1].x, 1);
  EXPECT_EQ(steps[2].value, 200u);
  EXPECT_EQ(steps[2].x, 1);
  EXPECT_EQ(steps[3].value, 7u);
  EXPECT_EQ(steps[3].x, 2);
  // The count runs from 1 to 200, so 0 and 201 lie just outside. It cannot be left out before a
  // mode word, the two modes exclude each other, and the word's case matters.
  for (const char16_t* wrong : {u"switchtrace", u"switchtrace 0", u"switchtrace 201", u"switchtrace 4 slow",
                                u"switchtrace timed", u"switchtrace 4 timed x", u"switchtrace bare",
                                u"switchtrace 4 bare timed", u"switchtrace 4 Bare"}) {
    std::vector<cTestStep> none;
    EXPECT_FALSE(ParseTestScript(wrong, none, bad)) << Utf16ToUtf8(wrong);
    EXPECT_EQ(bad, 1);
  }
}
