// Mutation fuzzing of the text data reader and the language-file parser: a fixed
// pseudo-random sequence of edits over a seed corpus, so every run sees the same inputs.
// Each input must parse without a crash or sanitizer report, and whatever the reader
// builds must be written as text that reads back to the same text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/asl.h"
#include "foundation/text_table.h"

namespace {

class cRandom {
public:
  explicit cRandom(std::uint64_t seed) : m_state(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }

private:
  std::uint64_t m_state;
};

const std::vector<std::u16string> kSeeds = {
    u"Settings = {\r\n\tView = {\r\n\t\tGridShow = true,\r\n\t\tGridColor = 255\r\n\t},\r\n\tZoom = 1.500000\r\n};\r\n",
    u"RecentFileList = {\r\n\t\"C:\\\\Pictures\\\\a.tmv\",\r\n\"D:\\\\b.jpg\"\r\n};\r\n",
    u"list = { { title = \"t\\n\\\"x\\\"\", content = \"c\\\\|\", link = \"http://x/?a=1\" }, {,}, -5, 5., x }",
    u"{1,2,3} // trailing comment\n",
    u"A = {B, C = {D = false, E = -0.25}, \"s\\tq\", {}, TRUE}",
    u"// ID_MENU\t\"Menu Text|Description|Tool-tip\"\r\nIDOK\t\"OK\"\r\nIDCANCEL \"Cancel\"\r\n"
    u"ID_FILE_NEW\t\"&New Image...|Create a new image.|New Image\"\r\nIDS_UNTITLE \"\uc81c\ubaa9 \uc5c6\uc74c\"\r\n",
    u"IDOK 5\n\"orphan\"\nIDS_X \"unknown\"\n# @ = ,",
};

const char16_t kAlphabet[] = u"{}[]()=,;.-/\"\\ \t\r\nntbq|#@0123456789aeEzZ_";

std::u16string Mutate(cRandom& random, const std::u16string& seed, const std::u16string& other) {
  std::u16string s = seed;
  const std::size_t edits = 1 + random.Below(8);
  for (std::size_t e = 0; e < edits; ++e) {
    const std::size_t at = random.Below(s.size() + 1);
    switch (random.Below(9)) {
      case 0:  // replace one unit by a character that matters to the grammar
        if (!s.empty()) s[random.Below(s.size())] = kAlphabet[random.Below(sizeof kAlphabet / 2 - 1)];
        break;
      case 1:
        s.insert(at, 1, kAlphabet[random.Below(sizeof kAlphabet / 2 - 1)]);
        break;
      case 2:  // delete a range
        s.erase(at, random.Below(16));
        break;
      case 3: {  // duplicate a range
        const std::size_t from = random.Below(s.size() + 1);
        s.insert(at, s.substr(from, random.Below(64)));
        break;
      }
      case 4:  // splice in a piece of another seed
        s.insert(at, other.substr(random.Below(other.size() + 1), random.Below(48)));
        break;
      case 5: {  // any unit at all, surrogates and NUL included
        const char16_t unit = static_cast<char16_t>(random.Next());
        s.insert(at, 1, random.Below(4) == 0 ? char16_t(0xD800 + random.Below(0x800)) : unit);
        break;
      }
      case 6:  // long runs that cross the token and text limits
        s.insert(at, std::u16string(200 + random.Below(2200), random.Below(2) ? u'a' : u'7'));
        break;
      case 7:  // deep nesting
        s.insert(at, std::u16string(random.Below(400), u'{'));
        break;
      default:  // cut the text short
        s.resize(at);
        break;
    }
  }
  return s;
}

std::string Escaped(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buffer[12];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(c));
      out += buffer;
    }
  }
  return out;
}

std::u16string Written(AS::cLanguage& doc) {
  Container::cWideString text;
  EXPECT_TRUE(doc.Write(text)) << "the writer refused a tree the reader built";
  return std::u16string(text.View());
}

}  // namespace

TEST(FuzzText, MutatedInputsParseAndReadBack) {
  const cIdentifierName names[] = {{u"IDOK", 1}, {u"IDCANCEL", 2}, {u"ID_FILE_NEW", 1091}, {u"IDS_UNTITLE", 45714}};
  cLanguage table;
  table.BuildNameTable(names);

  cRandom random(0x5EED0001);
  constexpr int kInputs = 3000;
  int parsedWithoutError = 0;
  for (int i = 0; i < kInputs; ++i) {
    const std::u16string& seed = kSeeds[random.Below(kSeeds.size())];
    const std::u16string input = Mutate(random, seed, kSeeds[random.Below(kSeeds.size())]);

    AS::cLanguage doc;
    if (doc.Parse(input.data(), input.size())) ++parsedWithoutError;
    const std::u16string first = Written(doc);
    AS::cLanguage again;
    ASSERT_TRUE(again.Parse(first.data(), first.size()))
        << "input " << i << ": written text does not read back: "
        << std::string(again.GetError().View().begin(), again.GetError().View().end()) << "\n"
        << Escaped(first);
    ASSERT_EQ(Written(again), first) << "input " << i;

    Container::cWideString error;
    const std::u16string text = input.substr(0, input.find(u'\0'));
    EXPECT_TRUE(table.LoadText(text.c_str(), &error));
    EXPECT_LT(error.GetLength(), cLanguage::kErrorTextLimit + 300);
    for (const auto& [number, value] : table.GetLoadedMap()) EXPECT_LE(value.GetLength(), cLanguage::kMaxTextLength);
  }
  // The mutations keep a fair share of the inputs valid, so the writer is exercised too.
  EXPECT_GT(parsedWithoutError, kInputs / 20);
}
