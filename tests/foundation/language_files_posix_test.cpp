/*
 * Reads the generated English and Korean language files back from disk and checks their form
 * against the built-in tables. ReadUtf16Le turns the bytes into UTF-16 units, Lines splits them at
 * CR LF, and the tests then inspect whole lines. The files must exist before the tests run; one
 * that cannot be read comes back as empty text and fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/identifier_table.h"
#include "resources/language_file_paths.h"

namespace {

// The file as UTF-16 units after its byte-order mark; empty when it is not
// UTF-16LE with a mark.
std::u16string ReadUtf16Le(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE || bytes.size() % 2 != 0) return {};
  std::u16string out;
  // Low byte first: the bytes 55 D6 give 0xD655.
  for (size_t i = 2; i < bytes.size(); i += 2) out.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return out;
}

// A final CR LF adds no empty line, so "a\r\nb\r\n" gives two lines. A blank line in the middle is
// kept as an empty string, and a lone LF does not split.
std::vector<std::u16string> Lines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace

TEST(LanguageFiles, StartWithTheEntryFormsAndHoldOneLinePerText) {
  struct Case {
    const char* path;
    size_t count;
  };
  for (const Case& c : {Case{kGeneratedEnglishLanguageFile, kEnglishTextCount},
                        Case{kGeneratedKoreanLanguageFile, kKoreanTextCount}}) {
    std::u16string text = ReadUtf16Le(c.path);
    ASSERT_FALSE(text.empty()) << c.path;
    std::vector<std::u16string> lines = Lines(text);
    // The three header lines are indexed next, so a shorter file has to stop here.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], u"// ID_MENU\t\"Menu Text|Description|Tool-tip\"");
    EXPECT_EQ(lines[1], u"// IDC_CONTROL\t\"Control text\"");
    EXPECT_EQ(lines[2], u"// IDS_STRING\t\"String\"");
    size_t entries = 0;
    for (size_t i = 3; i < lines.size(); ++i) {
      const std::u16string& line = lines[i];
      size_t tab = line.find(u'\t');
      ASSERT_NE(tab, std::u16string::npos) << c.path << ':' << i + 1;
      EXPECT_NE(FindIdentifier(line.substr(0, tab).c_str()), nullptr) << c.path << ':' << i + 1;
      // The shortest entry is a name, a tab and two quotes. Without this bound, a single quote
      // could pass as both the opening and the closing one.
      ASSERT_GE(line.size(), tab + 3);
      EXPECT_EQ(line[tab + 1], u'"');
      EXPECT_EQ(line.back(), u'"');
      ++entries;
    }
    EXPECT_EQ(entries, c.count) << c.path;
  }
}

TEST(LanguageFiles, EnglishEntriesAreQuotedWithTheTextEscapes) {
  std::vector<std::u16string> lines = Lines(ReadUtf16Le(kGeneratedEnglishLanguageFile));
  // Matches the entire line, so a stray space or a missing quote counts as absent.
  auto has = [&](const std::u16string& line) {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  };
  EXPECT_TRUE(has(u"IDOK\t\"OK\""));
  EXPECT_TRUE(has(u"ID_FILE_NEW\t\"&New Image...|Create a new image.|New Image\""));
  EXPECT_TRUE(has(u"IDS_STATUS_SAVEAS_SUCCESS\t\"Saved as \\\"%s\\\".\""));
  EXPECT_TRUE(has(u"IDS_FILTER_ZOOM_BLUR_INFO\t\"Location: %d, %d \\nRadius: %d\""));
  // The file holds backslash and letter pairs here, not real control characters. A raw CR LF
  // inside the text would make Lines cut the entry in two, and the match would fail.
  EXPECT_TRUE(has(u"IDS_RASTERIZE_QUESTION\t\"The filter can be applied only to a raster image.\\r\\nRasterize it?\""));
  // An empty text still gets its line, with nothing between the quotes, which keeps the entry
  // count equal to the table's.
  EXPECT_TRUE(has(u"IDS_BATCH_RENAME_NONE\t\"\""));
}
