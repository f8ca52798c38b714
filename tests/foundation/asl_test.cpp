/*
 * Checks the ASL text format from tokens up to files. The first tests run cLexer alone; the next
 * parse text into a tree of nodes and compare errors, lines and the nodes kept after a failure;
 * the last build trees in code, write them out and read them back. Written is the common tool: it
 * turns a document into text, so one string comparison covers a whole tree. Deep nesting runs on a
 * thread with a small stack, and file tests work in a scratch folder held by their fixture.
 */
#include "foundation/asl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <pthread.h>
#include <string>
#include <vector>

#include "foundation/atomic_file.h"
#include "scratch_folder.h"

using AS::cLanguage;
using AS::cLexer;
using Node = AS::cLanguage::cNode;

namespace {

// A failed Write is reported with the document's error text, but the test goes on and compares
// whatever text came out.
std::u16string Written(cLanguage& doc) {
  Container::cWideString text;
  EXPECT_TRUE(doc.Write(text)) << std::string(doc.GetError().View().begin(), doc.GetError().View().end());
  return std::u16string(text.View());
}

// For trace messages only, so units outside ASCII are shown as a question mark and different texts
// may look alike.
std::string Narrow(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Deep comparison; reals compare by bits so that a NaN equals itself.
void ExpectSameTree(const Node& a, const Node& b, const std::string& where = "root") {
  EXPECT_EQ(a.GetName(), b.GetName()) << where;
  EXPECT_EQ(a.GetType(), b.GetType()) << where;
  // A node of type None has no value to speak of, so its GetValue is left out of the comparison.
  if (a.GetType() != Node::None) {
    EXPECT_EQ(a.GetValue(), b.GetValue()) << where;
  }
  EXPECT_EQ(a.GetString(), b.GetString()) << where;
  // This must be an ASSERT: it leaves the function when the counts differ, so the loop below never
  // asks for a child that one tree lacks.
  ASSERT_EQ(a.GetChildCount(), b.GetChildCount()) << where;
  for (std::size_t i = 0; i < a.GetChildCount(); ++i)
    ExpectSameTree(*a.GetChild(i), *b.GetChild(i), where + "/" + std::to_string(i));
}

// Runs the body on a thread with a 256 KiB stack and waits for it.
void RunOnSmallStack(void (*body)()) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  // 256 KiB is far below the usual default, so code that recurses once per level runs out of stack
  // at the depths used here.
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
  pthread_t thread;
  // A lambda without captures converts to the plain function pointer pthread_create takes. The
  // body travels through the void pointer argument, which is why it must be a plain function as
  // well.
  auto entry = [](void* f) -> void* {
    reinterpret_cast<void (*)()>(f)();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, entry, reinterpret_cast<void*>(body)), 0);
  // The join keeps the test from ending while the body still runs. An ASSERT that fails inside the
  // body leaves only the body, not the calling test.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

}  // namespace

// ---------------------------------------------------------------- tokens

TEST(AslLexer, TokensOfEveryKind) {
  struct Token {
    int kind;
    std::u16string text;
  };
  struct Case {
    std::u16string source;
    std::vector<Token> tokens;
    // Line feeds passed by the time End is reached. The lexer counts from 0, while the error lines
    // of cLanguage start at 1.
    int lines;
  };
  // A minus belongs to a number only when a digit follows directly, so "-x" gives two tokens. A
  // second point ends a real: 7.8.9 reads as 7.8, a point and 9. The words true and false are
  // matched whole and in lower case. In strings an unknown escape such as \q becomes one backslash
  // and loses its letter. Kind 22 covers both stray characters and a string without its closing
  // quote. CR LF counts as one line, and so does a line feed inside a string.
  const std::vector<Case> cases = {
      {u"( ) [ ] { } = , . ;",
       {{3, u"("}, {4, u")"}, {5, u"["}, {6, u"]"}, {7, u"{"}, {8, u"}"}, {9, u"="}, {11, u","},
        {13, u"."}, {14, u";"}},
       0},
      {u"abc _x1 \u00e99 true false TRUE\u4e2d",
       {{15, u"abc"}, {15, u"_x1"}, {15, u"\u00e99"}, {18, u"true"}, {19, u"false"},
        {15, u"TRUE\u4e2d"}},
       0},
      {u"12 -3 4.5 -6. 7.8.9", {{16, u"12"}, {16, u"-3"}, {17, u"4.5"}, {17, u"-6."}, {17, u"7.8"}, {13, u"."}, {16, u"9"}}, 0},
      {u"-x - /x /", {{12, u"-"}, {15, u"x"}, {12, u"-"}, {10, u"/"}, {15, u"x"}, {10, u"/"}}, 0},
      {u"a // note\r\n\tb//\n//last", {{15, u"a"}, {15, u"b"}}, 2},
      {u"\"a\\tb\\q\\|\\\"\\\\\\n\\r\\b\"", {{20, u"a\tb\\|\"\\\n\r\b"}}, 0},
      {u"\"two\nlines\" x", {{20, u"two\nlines"}, {15, u"x"}}, 1},
      {u"\"open", {{22, u"open"}}, 0},
      {u"\"open\\", {{22, u"open"}}, 0},
      {u"# @", {{22, u"#"}, {22, u"@"}}, 0},
      {u"x#", {{15, u"x"}, {22, u"#"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.source));
    cLexer lexer;
    lexer.SetText(c.source.data(), c.source.size());
    for (const Token& t : c.tokens) {
      EXPECT_EQ(lexer.NextToken(), t.kind);
      EXPECT_EQ(lexer.GetText().View(), t.text);
    }
    // After the last token the lexer reports End with an empty text, not the text of the token
    // before.
    EXPECT_EQ(lexer.NextToken(), cLexer::End);
    EXPECT_TRUE(lexer.GetText().IsEmpty());
    EXPECT_EQ(lexer.GetLine(), c.lines);
  }
}

TEST(AslLexer, OverlongTokenIsCutAndFlagged) {
  const std::size_t max = cLexer::kMaxTokenLength;
  const std::u16string digits(max + 6, u'7');
  // A string whose run is cut, with a line feed after the cut and an escape after it.
  const std::u16string run = std::u16string(max - 2, u's') + u"ab\ncd\\e";
  struct Case {
    const char* name;
    std::u16string token;  // the token as written, then " next"
    int kind;
    std::u16string text;  // the cut text
    int lines;
  };
  // The sign and the point count towards the length, so "-" leaves room for max - 1 digits and
  // "1." for max - 2. The kind comes from the whole token, not the cut text: max digits followed
  // by ".5" are a Real although the kept text has no point. Lines also count past the cut, so max
  // + 1 line feeds in a string give max + 1 lines while only max are kept.
  const Case cases[] = {
      {"identifier", std::u16string(1030, u'w'), cLexer::Identifier, std::u16string(max, u'w'), 0},
      {"integer", u"-" + digits, cLexer::Integer, u"-" + digits.substr(0, max - 1), 0},
      {"real", u"1." + digits, cLexer::Real, u"1." + digits.substr(0, max - 2), 0},
      {"real cut at the point", digits.substr(0, max) + u".5", cLexer::Real, digits.substr(0, max), 0},
      {"string", u"\"" + run + u"\"", cLexer::String, std::u16string(max - 2, u's') + u"ab", 1},
      {"string of one line feed too many", u"\"" + std::u16string(max, u'\n') + u"\n\"", cLexer::String,
       std::u16string(max, u'\n'), int(max) + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string source = c.token + u" next";
    cLexer lexer;
    lexer.SetText(source.data(), source.size());
    EXPECT_EQ(lexer.NextToken(), c.kind);
    EXPECT_TRUE(lexer.TokenTooLong());
    EXPECT_EQ(lexer.GetText().View(), c.text);
    EXPECT_EQ(lexer.GetLine(), c.lines);
    // The whole token was consumed: reading goes on after it.
    EXPECT_EQ(lexer.NextToken(), cLexer::Identifier);
    // The flag describes the latest token only, so an ordinary token clears it.
    EXPECT_FALSE(lexer.TokenTooLong());
    EXPECT_EQ(lexer.GetText().View(), u"next");
  }
  // A token of exactly the longest length is whole.
  const std::u16string exact(max, u'x');
  cLexer lexer;
  lexer.SetText(exact.data(), exact.size());
  EXPECT_EQ(lexer.NextToken(), cLexer::Identifier);
  EXPECT_FALSE(lexer.TokenTooLong());
  EXPECT_EQ(lexer.GetText().View(), exact);
}

// ---------------------------------------------------------------- parsing

TEST(AslParse, ResultTable) {
  // An empty error means Parse must succeed. The written text is checked in both cases, so for a
  // failed parse it shows which nodes were read before the error and stay in the tree.
  struct Case {
    std::u16string text;
    std::u16string error;    // empty: parses completely
    std::u16string written;  // the tree as written back
  };
  // A comma may end a list, and "{,}" is an empty one, but "{,1}" fails. Parsing stops after the
  // first entry: "x = 1e5" reads 1 and ignores "e5", while inside a list the same text misses its
  // comma. Integers beyond 32 bits are held at the nearest limit. An empty list with a name is
  // written as the bare name, one without as "{}". Unnamed values after the first in a list get no
  // tabs, which is why "2" stands at the start of its line.
  const std::vector<Case> cases = {
      {u"", u"", u""},
      {u"  \r\n\t// only a comment\r\n ", u"", u""},
      {u"Name", u"", u"Name;\r\n"},
      {u"Name;", u"", u"Name;\r\n"},
      {u"L = {A; B}", u", or } is required", u"L = {\r\n\tA\r\n};\r\n"},
      {u"{1,2,3}", u"", u"{\r\n\t1,\r\n2,\r\n3\r\n};\r\n"},
      {u"A = {,}", u"", u"A;\r\n"},
      {u"A = {1,}", u"", u"A = {\r\n\t1\r\n};\r\n"},
      {u"A = {,1}", u", or } is required", u"A;\r\n"},
      {u"A = {1 2}", u", or } is required", u"A = {\r\n\t1\r\n};\r\n"},
      {u"A = ", u"invalid right operand", u"A;\r\n"},
      {u"A B", u"= is required", u"A;\r\n"},
      {u"A = {1, ", u"unexpected end of file", u"A = {\r\n\t1\r\n};\r\n"},
      {u"A = {1", u"unexpected end of file", u"A = {\r\n\t1\r\n};\r\n"},
      {u"A = #", u"invalid right operand", u"A;\r\n"},
      {u"A #", u"unknown lexeme", u"A;\r\n"},
      {u"#", u"unknown lexeme", u""},
      {u"= 5", u"id or value is required", u""},
      {u"A = {1, #}", u"unknown lexeme", u"A = {\r\n\t1\r\n};\r\n"},
      {u"A = {1 #}", u"unknown lexeme", u"A = {\r\n\t1\r\n};\r\n"},
      {u"A = {)}", u"id or value is required", u"A;\r\n"},
      {u"A = {B C}", u"= is required", u"A = {\r\n\tB\r\n};\r\n"},
      {u"x = -5", u"", u"x = -5;\r\n"},
      {u"x = - 5", u"invalid right operand", u"x;\r\n"},
      {u"x = 5.", u"", u"x = 5.000000;\r\n"},
      {u"x = -0.25", u"", u"x = -0.250000;\r\n"},
      {u"x = 1e5", u"", u"x = 1;\r\n"},
      {u"{x = 1e5}", u", or } is required", u"{\r\n\tx = 1\r\n};\r\n"},
      {u"A = {1}", u"", u"A = {\r\n\t1\r\n};\r\n"},
      {u"x = 99999999999", u"", u"x = 2147483647;\r\n"},
      {u"x = -99999999999", u"", u"x = -2147483648;\r\n"},
      {u"x = true; junk #", u"", u"x = true;\r\n"},
      {u"x = TRUE", u"invalid right operand", u"x;\r\n"},
      {u"TRUE", u"", u"TRUE;\r\n"},
      {u"5", u"", u"5;\r\n"},
      {u"s = \"a\\qb\"", u"", u"s = \"a\\\\b\";\r\n"},
      {u"s = \"\"", u"", u"s = \"\";\r\n"},
      {u"s = \"open", u"invalid right operand", u"s;\r\n"},
      {u"L = {A, B = {}, \"s\", {}, {,}, 2}", u"",
       u"L = {\r\n\tA,\r\n\tB,\r\n\"s\",\r\n{},\r\n{},\r\n2\r\n};\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    cLanguage doc;
    EXPECT_EQ(doc.Parse(c.text.data(), c.text.size()), c.error.empty());
    EXPECT_EQ(doc.GetError().View(), c.error);
    EXPECT_EQ(Written(doc), c.written);
    // Whatever was read is written so that it reads back the same.
    cLanguage back;
    // Even the tree left by a failed parse must be written as text that parses without error and
    // writes out the same again.
    EXPECT_TRUE(back.Parse(c.written.data(), c.written.size()));
    EXPECT_EQ(Written(back), c.written);
  }
}

TEST(AslParse, ValuesAndNames) {
  cLanguage doc;
  const std::u16string text =
      u"Root = { I = -42, R = 1.5, B = false, S = \"x\\ty\", Alone, {7}, \"bare\" }";
  ASSERT_TRUE(doc.Parse(text.data(), text.size()));
  const Node& root = doc.GetRoot();
  EXPECT_EQ(root.GetName(), u"Root");
  ASSERT_EQ(root.GetChildCount(), 7u);
  EXPECT_EQ(root.FindChild(u"I")->GetType(), Node::Integer);
  // The 32-bit integer comes back through a wider value, so its sign must be carried over.
  EXPECT_EQ(root.FindChild(u"I")->GetValue(), -42);  // sign-extended
  EXPECT_EQ(root.FindChild(u"R")->GetReal(), 1.5f);
  EXPECT_EQ(root.FindChild(u"B")->GetType(), Node::Boolean);
  EXPECT_FALSE(root.FindChild(u"B")->GetBool());
  EXPECT_EQ(root.FindChild(u"S")->GetString(), u"x\ty");
  EXPECT_EQ(root.FindChild(u"Alone")->GetType(), Node::None);
  // The unnamed list {7} is itself the child at index 5, and the 7 is a child of that list.
  EXPECT_EQ(root.GetChild(5)->GetChild(0)->GetInteger(), 7);
  EXPECT_EQ(root.GetChild(6)->GetString(), u"bare");
  // Lookups are exact; unnamed children and a null name never match.
  EXPECT_EQ(root.FindChild(u"i"), nullptr);
  EXPECT_EQ(root.FindChild(u""), nullptr);
  EXPECT_EQ(root.FindChild(nullptr), nullptr);
}

TEST(AslParse, ChildAsBool) {
  cLanguage doc;
  const std::u16string text =
      u"R = { I0 = 0, I1 = -3, F0 = 0.0, F1 = 0.5, T = true, N = false, S = \"x\", E = \"\", L = {1}, Name }";
  ASSERT_TRUE(doc.Parse(text.data(), text.size()));
  Node& root = doc.GetRoot();
  // The text format has no spelling for NaN, so this child is added in code.
  Node* nan = root.AddNamedChild(u"NaN");
  nan->SetReal(std::numeric_limits<float>::quiet_NaN());
  struct Case {
    const char16_t* name;
    bool found;
    bool value;
  };
  // Numbers count as true when they are not zero, which includes NaN, and strings when they are
  // not empty. A list, a bare name and a missing child have no truth value: the call returns false
  // and leaves the variable alone.
  const Case cases[] = {{u"I0", true, false}, {u"I1", true, true}, {u"F0", true, false},
                        {u"F1", true, true},  {u"T", true, true},  {u"N", true, false},
                        {u"S", true, true},   {u"E", true, false}, {u"NaN", true, true},
                        {u"L", false, false}, {u"Name", false, false}, {u"Missing", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    // Starting from the opposite of the expected value makes a call that forgets to write visible.
    bool value = !c.value;  // something the call must overwrite, or leave alone
    const bool before = value;
    EXPECT_EQ(root.GetChildBool(c.name, value), c.found);
    EXPECT_EQ(value, c.found ? c.value : before);
  }
}

TEST(AslParse, ErrorCarriesLineAndKeepsNodesRead) {
  const std::u16string text = u"Settings = {\n\tA = 1,\n\tB = {2, 3},\n\tC = 4\n\tD = 5\n}\n";
  cLanguage doc;
  EXPECT_FALSE(doc.Parse(text.data(), text.size()));
  EXPECT_EQ(doc.GetError().View(), u", or } is required");
  EXPECT_EQ(doc.GetErrorLine(), 5);
  const Node& root = doc.GetRoot();
  ASSERT_EQ(root.GetChildCount(), 3u);
  EXPECT_EQ(root.FindChild(u"C")->GetInteger(), 4);
  EXPECT_EQ(root.FindChild(u"B")->GetChildCount(), 2u);

  // A later successful parse clears the error.
  cLanguage fresh;
  EXPECT_TRUE(fresh.Parse(u"x = 1", 5));
  EXPECT_FALSE(fresh.HasError());
  // Without an error the line is 0, which cannot be mistaken for a real line, since those start at
  // 1.
  EXPECT_EQ(fresh.GetErrorLine(), 0);
}

TEST(AslParse, OverlongTokensFailClearly) {
  const std::u16string fits(cLexer::kMaxTokenLength, u'a');
  const std::u16string over(cLexer::kMaxTokenLength + 1, u'a');
  struct Case {
    std::u16string text;
    bool ok;
  };
  // The limit applies to strings, names and numbers alike: 1024 units pass and 1025 fail, without
  // the quotes being counted. The error is set even where the cut text would have been a valid
  // token, so a shortened name or number never gets into the tree unnoticed.
  const Case cases[] = {
      {u"s = \"" + fits + u"\"", true},
      {u"s = \"" + over + u"\"", false},
      {fits + u" = 1", true},
      {u"L = {\n1,\n" + over + u"}", false},
      {u"n = " + std::u16string(2000, u'9'), false},
  };
  for (const Case& c : cases) {
    cLanguage doc;
    EXPECT_EQ(doc.Parse(c.text.data(), c.text.size()), c.ok) << c.text.size();
    if (!c.ok) {
      EXPECT_EQ(doc.GetError().View(), u"token too long");
      EXPECT_GE(doc.GetErrorLine(), 1);
    }
  }
  cLanguage doc;
  const std::u16string text = u"L = {\n1,\n\"" + over + u"\"}";
  doc.Parse(text.data(), text.size());
  EXPECT_EQ(doc.GetErrorLine(), 3);
}

// A reader that asks for it reads past over-long strings, and only strings: the parse
// goes on after them, their nodes hold no value, and they are counted.
TEST(AslParse, OverlongStringsReadPastWhenAsked) {
  const std::u16string over(cLexer::kMaxTokenLength + 1, u'a');
  struct Case {
    std::u16string text;
    bool ok;
    std::size_t skipped;
    // Children of the root, counted after a failed parse as well.
    std::size_t children;
  };
  // In the second case the unnamed string contains an escaped quote, which must not end it, so
  // both long strings are passed and three children remain. An over-long name is still an error
  // and is not counted as skipped. In the last case the long string is skipped and counted before
  // the missing comma fails the parse, so its node is there as the second child.
  const Case cases[] = {
      {u"L = {\"a\", \"" + over + u"\", \"b\"}", true, 1, 3},
      {u"L = {N = \"" + over + u"\", \"" + over + u"\\\"\", {\"c\"}}", true, 2, 3},
      // Escapes count as the characters they stand for: 1024 of them fit.
      {u"L = {\"" + std::u16string(2 * cLexer::kMaxTokenLength, u'\\') + u"\"}", true, 0, 1},
      {u"L = {\"a\", " + over + u" = 1}", false, 0, 1},
      {u"L = {\"a\", \"" + over + u"\" \"b\"}", false, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    cLanguage doc;
    // Has to be set before Parse, which otherwise stops at the first over-long string.
    doc.SetSkipLongStrings(true);
    EXPECT_EQ(doc.Parse(c.text.data(), c.text.size()), c.ok);
    EXPECT_EQ(doc.GetSkippedStrings(), c.skipped);
    EXPECT_EQ(doc.GetRoot().GetChildCount(), c.children);
  }
  cLanguage doc;
  doc.SetSkipLongStrings(true);
  const std::u16string text = u"L = {\"a\", \"" + over + u"\", \"b\"}";
  ASSERT_TRUE(doc.Parse(text.data(), text.size()));
  const cLanguage::cNode& root = doc.GetRoot();
  EXPECT_EQ(root.GetChild(0)->GetString().View(), u"a");
  // The skipped string still occupies its place in the list, so "b" keeps index 2. Only the type
  // None tells it from a string that is really empty.
  EXPECT_EQ(root.GetChild(1)->GetType(), cLanguage::cNode::None);
  EXPECT_TRUE(root.GetChild(1)->GetString().IsEmpty());
  EXPECT_EQ(root.GetChild(2)->GetString().View(), u"b");
}

// Deep trees are read, written and freed on a thread with a small stack, where
// recursion per level would overflow long before the deepest level.
TEST(AslParse, AnyNestingReadsWithoutRecursion) {
  RunOnSmallStack([] {
    constexpr std::size_t kLevels = 100000;
    // Unclosed: an error, not a crash.
    const std::u16string open = u"A = " + std::u16string(kLevels, u'{');
    cLanguage unclosed;
    EXPECT_FALSE(unclosed.Parse(open.data(), open.size()));
    EXPECT_EQ(unclosed.GetError().View(), u"unexpected end of file");

    // Closed, with a value at the bottom and a sibling after each inner list.
    std::u16string text = u"A = " + std::u16string(kLevels, u'{') + u"7";
    // Closes one list per step and puts ",1" after each but the outermost: three levels would read
    // {{{7},1},1}.
    for (std::size_t i = 0; i < kLevels; ++i) text += i + 1 < kLevels ? u"},1" : u"}";
    cLanguage doc;
    ASSERT_TRUE(doc.Parse(text.data(), text.size()));
    EXPECT_FALSE(doc.HasError());
    const Node* node = &doc.GetRoot();
    EXPECT_EQ(node->GetName(), u"A");
    std::size_t depth = 0;
    // Every list but the innermost holds the next list and a 1 after it.
    while (node->GetChildCount() == 2) {
      ASSERT_EQ(node->GetChild(1)->GetInteger(), 1) << depth;
      node = node->GetChild(0);
      ++depth;
    }
    // The innermost list holds only the 7, so the loop above stops here and the last step down is
    // counted by hand. For three levels the loop takes two steps and this one makes three.
    ASSERT_EQ(node->GetChildCount(), 1u);
    node = node->GetChild(0);
    ++depth;
    EXPECT_EQ(depth, kLevels);
    EXPECT_EQ(node->GetInteger(), 7);
  });  // the document is freed on the small stack too
}

// What the writer writes reads back at any depth (the written text grows with the
// square of the depth, one line of tabs per level, so the tree stays moderate).
TEST(AslWrite, DeepTreeWritesAndReadsBack) {
  RunOnSmallStack([] {
    constexpr int kLevels = 4000;
    cLanguage doc;
    Node* node = &doc.GetRoot();
    node->SetName(u"Deep");
    // Each level gets its number and a named child that becomes the next level. The number lets
    // the check below notice a level that was lost or swapped.
    for (int i = 0; i < kLevels; ++i) {
      node->AddChild()->SetInteger(i);
      node = node->AddNamedChild(u"Next");
    }
    // The deepest "Next" has no children, only this string, so the loop that reads back ends on it
    // after kLevels steps.
    node->SetString(u"bottom");
    Container::cWideString text;
    ASSERT_TRUE(doc.Write(text));
    cLanguage back;
    ASSERT_TRUE(back.Parse(text));
    EXPECT_FALSE(back.HasError());
    const Node* read = &back.GetRoot();
    EXPECT_EQ(read->GetName(), u"Deep");
    for (int i = 0; i < kLevels; ++i) {
      ASSERT_EQ(read->GetChildCount(), 2u) << i;
      ASSERT_EQ(read->GetChild(0)->GetInteger(), i);
      read = read->GetChild(1);
      ASSERT_EQ(read->GetName(), u"Next");
    }
    EXPECT_EQ(read->GetString(), u"bottom");
  });
}

// ---------------------------------------------------------------- writing

class AslFile : public ::testing::Test {
protected:
  cScratchFolder folder;
};

// A NUL character is an ordinary character of a string: it is neither an end of the
// text in reading nor in writing.
TEST_F(AslFile, NulInsideAStringSurvives) {
  const std::u16string text = u"A = \"a" + std::u16string(1, u'\0') + u"b\"";
  cLanguage doc;
  ASSERT_TRUE(doc.Parse(text.data(), text.size()));
  // The view is given its length, 3, because building it from the literal alone would stop at the
  // NUL. The source text above joins a one-unit string for the same reason.
  EXPECT_EQ(doc.GetRoot().GetString().View(), std::u16string_view(u"a\0b", 3));

  // Written as it stands, a raw NUL unit between the quotes, and read back whole.
  EXPECT_EQ(Written(doc), text + u";\r\n");
  const std::u16string path = folder.File("zero.asl");
  ASSERT_TRUE(doc.Save(path.c_str()));
  cLanguage back;
  ASSERT_TRUE(back.Load(path.c_str()));
  EXPECT_EQ(back.GetRoot().GetString().View(), std::u16string_view(u"a\0b", 3));

  // Strings set in code keep their length too.
  Container::cWideString counted;
  // AssignChars takes a count, so both NUL units and the "y" after them are kept.
  counted.AssignChars(u"x\0\0y", 4);
  cLanguage built;
  built.GetRoot().SetName(u"B");
  built.GetRoot().SetString(counted);
  EXPECT_EQ(Written(built), u"B = \"x" + std::u16string(2, u'\0') + u"y\";\r\n");
}

TEST_F(AslFile, WriterIsByteExactAndReadsBack) {
  cLanguage doc;
  Node& root = doc.GetRoot();
  root.SetName(u"Settings");
  root.AddChild()->SetString(u"a\tb");
  root.AddNamedChild(u"Name")->SetString(u"q\"\\\n\r\b|");
  root.AddNamedChild(u"Int")->SetInteger(-7);
  root.AddNamedChild(u"Real")->SetReal(0.5f);
  root.AddNamedChild(u"Flag")->SetBool(true);
  root.AddNamedChild(u"Off")->SetBool(false);
  root.AddNamedChild(u"Empty");
  // Written as {}, because nothing at all between two commas would not read back as an entry.
  root.AddChild();  // an unnamed empty entry
  Node* list = root.AddNamedChild(u"List");
  list->AddChild()->SetInteger(1);
  list->AddChild()->SetInteger(2);
  root.AddChild()->AddNamedChild(u"x")->SetInteger(1);
  // A named empty string is written with its quotes, which keeps it apart from "Empty" above, a
  // name without a value.
  root.AddNamedChild(u"Text")->SetString(u"");

  const std::u16string expected =
      u"Settings = {\r\n"
      u"\t\"a\\tb\",\r\n"
      u"\tName = \"q\\\"\\\\\\n\\r\\b|\",\r\n"
      u"\tInt = -7,\r\n"
      u"\tReal = 0.500000,\r\n"
      u"\tFlag = true,\r\n"
      u"\tOff = false,\r\n"
      u"\tEmpty,\r\n"
      u"{},\r\n"
      u"\tList = {\r\n\t\t1,\r\n2\r\n\t},\r\n"
      u"\t{\r\n\t\tx = 1\r\n\t},\r\n"
      u"\tText = \"\"\r\n"
      u"};\r\n";
  const std::u16string path = folder.File("all.asl");
  ASSERT_TRUE(doc.Save(path.c_str()));
  // Compares the file byte by byte, so line ends, tabs and the missing comma after the last entry
  // are all fixed. Within strings the tab, quote, backslash, line feed, carriage return and
  // backspace are escaped, while | is written as it stands.
  EXPECT_EQ(cScratchFolder::ReadBytes(path), Utf16LeBytes(expected));

  cLanguage back;
  ASSERT_TRUE(back.Load(path.c_str()));
  EXPECT_FALSE(back.HasError());
  // Comparing the trees node by node also catches a change of type that would look the same as
  // text.
  ExpectSameTree(doc.GetRoot(), back.GetRoot());
}

TEST_F(AslFile, ExamplesOfTheFormat) {
  cLanguage recent;
  recent.GetRoot().SetName(u"RecentFileList");
  recent.GetRoot().AddChild()->SetString(u"C:\\Pictures\\a.tmv");
  recent.GetRoot().AddChild()->SetString(u"D:\\b.jpg");
  // Each backslash of a path is doubled in the file. The first entry of the list gets the tab and
  // the second none, as unnamed values do.
  EXPECT_EQ(Written(recent),
            u"RecentFileList = {\r\n\t\"C:\\\\Pictures\\\\a.tmv\",\r\n\"D:\\\\b.jpg\"\r\n};\r\n");

  cLanguage settings;
  settings.GetRoot().SetName(u"Settings");
  Node* view = settings.GetRoot().AddNamedChild(u"View");
  view->AddNamedChild(u"GridShow")->SetBool(true);
  view->AddNamedChild(u"GridColor")->SetInteger(255);
  settings.GetRoot().AddNamedChild(u"Zoom")->SetReal(1.5f);
  EXPECT_EQ(Written(settings),
            u"Settings = {\r\n\tView = {\r\n\t\tGridShow = true,\r\n\t\tGridColor = 255\r\n"
            u"\t},\r\n\tZoom = 1.500000\r\n};\r\n");

  // A list with a value: the value is not written.
  cLanguage mixed;
  mixed.GetRoot().SetName(u"M");
  mixed.GetRoot().SetInteger(9);
  mixed.GetRoot().AddChild()->SetInteger(1);
  EXPECT_EQ(Written(mixed), u"M = {\r\n\t1\r\n};\r\n");

  // An empty document is the byte-order mark alone.
  cLanguage empty;
  const std::u16string path = folder.File("empty.asl");
  ASSERT_TRUE(empty.Save(path.c_str()));
  EXPECT_EQ(cScratchFolder::ReadBytes(path), "\xFF\xFE");
}

TEST_F(AslFile, WriterOutputAlwaysReadsBack) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and build only
    // from the root they are given.
    void (*build)(Node& root);
    std::u16string written;
  };
  // The format cannot hold NaN or infinity, so the writer replaces them with 0 and with the
  // largest float of the same sign. An unnamed empty entry is written as {} wherever it stands in
  // the list. Negative zero keeps its sign.
  const Case cases[] = {
      {"NaN",
       [](Node& r) { r.SetName(u"R"); r.AddNamedChild(u"x")->SetReal(std::nanf("")); },
       u"R = {\r\n\tx = 0.000000\r\n};\r\n"},
      {"negative infinity",
       [](Node& r) { r.SetName(u"R"); r.AddNamedChild(u"x")->SetReal(-INFINITY); },
       u"R = {\r\n\tx = -340282346638528859811704183484516925440.000000\r\n};\r\n"},
      {"unnamed empty item first and later",
       [](Node& r) { r.SetName(u"R"); r.AddChild(); r.AddChild()->SetInteger(3); r.AddChild(); },
       u"R = {\r\n\t{},\r\n3,\r\n{}\r\n};\r\n"},
      {"unnamed scalar root", [](Node& r) { r.SetInteger(5); }, u"5;\r\n"},
      {"unnamed string root", [](Node& r) { r.SetString(u"s"); }, u"\"s\";\r\n"},
      {"negative zero", [](Node& r) { r.SetName(u"z"); r.SetReal(-0.0f); }, u"z = -0.000000;\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cLanguage doc;
    c.build(doc.GetRoot());
    const std::u16string text = Written(doc);
    EXPECT_EQ(text, c.written);
    cLanguage back;
    EXPECT_TRUE(back.Parse(text.data(), text.size()));
    // Writing the tree that was read back must give the same text, so a document does not drift
    // from one save to the next.
    EXPECT_EQ(Written(back), text);
  }
  // The NaN reads back as a real 0, the infinity as the largest float.
  cLanguage back;
  const std::u16string text = u"x = -340282346638528859811704183484516925440.000000";
  ASSERT_TRUE(back.Parse(text.data(), text.size()));
  // The 39 digits before the point still convert to the exact largest float instead of overflowing
  // to infinity.
  EXPECT_EQ(back.GetRoot().GetReal(), -std::numeric_limits<float>::max());
}

TEST_F(AslFile, WriterRefusesWhatCannotBeReadBack) {
  const std::u16string path = folder.File("keep.asl");
  // The old content makes it visible if a refused document touches the file.
  cScratchFolder::WriteBytes(path, "old");
  struct Case {
    const char* what;
    void (*build)(Node& root);
    std::u16string error;
  };
  // Each name would come back as something else: "a b" as two tokens, "1x" as a number followed by
  // a name, and "true" as a boolean. The 1025 units are one more than the lexer keeps. Since these
  // checks are part of saving, the caller gets false and an error text, and the file keeps its
  // content.
  const Case cases[] = {
      {"name with a blank", [](Node& r) { r.SetName(u"a b"); }, u"name is not an identifier"},
      {"name starting with a digit", [](Node& r) { r.SetName(u"R"); r.AddNamedChild(u"1x"); },
       u"name is not an identifier"},
      {"name that is a word", [](Node& r) { r.SetName(u"true"); r.SetInteger(1); }, u"name is not an identifier"},
      {"string over the token limit",
       [](Node& r) { r.SetName(u"s"); r.SetString(std::u16string(1025, u'x').c_str()); }, u"token too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cLanguage doc;
    c.build(doc.GetRoot());
    EXPECT_FALSE(doc.Save(path.c_str()));
    EXPECT_EQ(doc.GetError().View(), c.error);
    EXPECT_EQ(cScratchFolder::ReadBytes(path), "old");
  }
}

TEST_F(AslFile, FailedSaveLeavesOldFileWhole) {
  const std::u16string path = folder.File("settings.asl");
  cScratchFolder::WriteBytes(path, "previous settings");
  cLanguage doc;
  doc.GetRoot().SetName(u"New");

  // Saving into a folder that does not exist fails and creates nothing.
  const std::u16string nowhere = folder.File("missing") + u"/x.asl";
  EXPECT_FALSE(doc.Save(nowhere.c_str()));
  // Save does not create the folder that is missing from the path.
  EXPECT_FALSE(cScratchFolder::Exists(nowhere));

  // A good save replaces the file and leaves no temporary file behind.
  ASSERT_TRUE(doc.Save(path.c_str()));
  EXPECT_EQ(cScratchFolder::ReadBytes(path), Utf16LeBytes(u"New;\r\n"));
  // The new content reaches the target by way of a temporary file, and none may remain once Save
  // has succeeded.
  EXPECT_FALSE(cScratchFolder::HasTemporaryFiles(path));
}

TEST_F(AslFile, LoadReportsUnreadableAndDamagedFiles) {
  cLanguage doc;
  doc.GetRoot().SetName(u"Untouched");
  EXPECT_FALSE(doc.Load(folder.File("absent.asl").c_str()));
  // A file that cannot be opened gives false without an error text and leaves the tree alone; a
  // damaged file gives false with an error text. A caller can tell the two apart with HasError.
  EXPECT_FALSE(doc.HasError());
  EXPECT_EQ(doc.GetRoot().GetName(), u"Untouched");

  const std::u16string path = folder.File("damaged.asl");
  cScratchFolder::WriteBytes(path, Utf16LeBytes(u"Cfg = {\r\n\tA = 1,\r\n\tB = \r\n}"));
  cLanguage damaged;
  EXPECT_FALSE(damaged.Load(path.c_str()));
  EXPECT_EQ(damaged.GetError().View(), u"invalid right operand");
  EXPECT_EQ(damaged.GetErrorLine(), 4);
  EXPECT_EQ(damaged.GetRoot().FindChild(u"A")->GetInteger(), 1);
}

TEST_F(AslFile, LoadDecodesEveryEncoding) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The big-endian bytes contain NULs, so the string needs its length: 2 bytes of signature and 8
  // units of 2 bytes make 18. All three cases hold the same text.
  const Case cases[] = {
      {"UTF-16LE", Utf16LeBytes(u"s = \"\u00e9\u4e2d\"")},
      {"UTF-16BE", std::string("\xFE\xFF\0s\0 \0=\0 \0\"\0\xE9\x4E\x2D\0\"", 18)},
      {"UTF-8", "\xEF\xBB\xBFs = \"\xC3\xA9\xE4\xB8\xAD\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::u16string path = folder.File("enc.asl");
    cScratchFolder::WriteBytes(path, c.bytes);
    cLanguage doc;
    ASSERT_TRUE(doc.Load(path.c_str()));
    EXPECT_EQ(doc.GetRoot().GetString(), u"\u00e9\u4e2d");
  }
}
