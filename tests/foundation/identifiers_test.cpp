/*
 * Cross-checks the table that pairs identifier names with numbers, the macros of the same names,
 * and the English and Korean built-in texts that are looked up by number. The identifier tests
 * hold down what lookup and index arithmetic depend on: strict name order, no shared numbers,
 * unbroken runs and reserved gaps. The text tests then compare the two languages entry by entry,
 * with TextsByNumber pairing them and Conversions pulling out their printf parts. The tests only
 * read constant tables and keep no state between them, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

namespace {

// Lossy: a unit of 0x80 or above becomes '?'. The result serves failure messages and the
// std::string sets and maps below. The argument must be non-null and terminated.
std::string Narrow(const char16_t* s) {
  std::string out;
  for (; *s; ++s) out.push_back(*s < 0x80 ? static_cast<char>(*s) : '?');
  return out;
}

std::u16string Widen(const char* s) {
  std::u16string out;
  // Going through unsigned char prevents sign extension: where char is signed, byte 0xE9 would
  // otherwise widen to 0xFFE9 instead of 0x00E9.
  for (; *s; ++s) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*s)));
  return out;
}

// Gives UINT32_MAX for an unknown name, so a name missing from the table shows up as a failed
// comparison in the calling test and not as a null dereference.
uint32_t NumberOf(const char* name) {
  const IdentifierName* entry = FindIdentifier(Widen(name).c_str());
  return entry ? entry->id : UINT32_MAX;
}

// The printf conversions of a text in order, e.g. "%s", "%3d", "%I64d", "%%".
std::vector<std::u16string> Conversions(const char16_t* text) {
  static const std::u16string kFlags = u"-+ #0";
  static const std::u16string kTypes = u"diouxXeEfgGaAcCsSpn%";
  std::vector<std::u16string> out;
  for (const char16_t* p = text; *p; ++p) {
    if (*p != u'%') continue;
    const char16_t* q = p + 1;
    while (*q && kFlags.find(*q) != std::u16string::npos) ++q;
    while (*q == u'*' || (*q >= u'0' && *q <= u'9')) ++q;
    // The precision is optional, and its digits are too: in "%-3.2f" the flag and width loops have
    // consumed "-3", and this branch consumes ".2", leaving q at 'f'.
    if (*q == u'.') {
      ++q;
      while (*q == u'*' || (*q >= u'0' && *q <= u'9')) ++q;
    }
    // Longer sizes must come before their own prefixes, because the first match ends the loop.
    // With "I" ahead of "I64", "%I64d" would leave q at '6', which is no conversion type, and the
    // conversion would be lost.
    for (const char16_t* size : {u"I64", u"I32", u"hh", u"ll", u"h", u"l", u"L", u"I", u"z", u"j", u"t", u"w"}) {
      size_t n = std::char_traits<char16_t>::length(size);
      if (std::char_traits<char16_t>::compare(q, size, n) == 0) {
        q += n;
        break;
      }
    }
    // Without a valid type nothing is recorded and p stays on the '%', so scanning resumes at the
    // very next unit and a later conversion is not swallowed.
    if (*q && kTypes.find(*q) != std::u16string::npos) {
      out.emplace_back(p, q + 1);
      // Continue after the type character. This matters for "%% complete": if p stayed on the
      // first '%', the second one would start a match of its own and yield "% c", a space flag
      // with type 'c'.
      p = q;
    }
  }
  return out;
}

// Holds pointers into the table, not copies, so the table must outlive the map. If a number
// occurred twice the later text would win; the strict ordering test below rules that out.
std::map<uint32_t, const char16_t*> TextsByNumber(const BuiltinText* table, size_t count) {
  std::map<uint32_t, const char16_t*> out;
  for (size_t i = 0; i < count; ++i) out[table[i].id] = table[i].text;
  return out;
}

}  // namespace

// Strictly less covers both claims at once, since an equal neighbour fails as well. char16_t is
// unsigned, so units from 0x8000 up sort after ASCII.
TEST(IdentifierTable, NamesAreUniqueAndSortedByUnsignedUnits) {
  // Guards against a truncated table: with no entries or just one, the loop below would pass
  // without comparing anything.
  ASSERT_GT(kIdentifierNameCount, 1500u);
  for (size_t i = 1; i < kIdentifierNameCount; ++i) {
    std::u16string prev = kIdentifierNames[i - 1].name;
    std::u16string cur = kIdentifierNames[i].name;
    EXPECT_LT(prev, cur) << Narrow(prev.c_str()) << " / " << Narrow(cur.c_str());
  }
}

TEST(IdentifierTable, NoNumberIsGivenTwice) {
  // Texts are looked up by number across all kinds, so two names with one
  // number would share one text. List here any pair that is meant to.
  const std::set<std::pair<std::string, std::string>> kSharedOnPurpose = {};
  std::map<uint32_t, std::string> seen;
  for (size_t i = 0; i < kIdentifierNameCount; ++i) {
    std::string name = Narrow(kIdentifierNames[i].name);
    // emplace keeps the first name seen for a number, so a third name with that number is reported
    // against the first, not the second.
    auto [it, inserted] = seen.emplace(kIdentifierNames[i].id, name);
    if (!inserted) {
      // The smaller name comes first, so a pair added to kSharedOnPurpose must be written in that
      // order to match. minmax returns references here; both strings outlive them.
      auto pair = std::minmax(it->second, name);
      EXPECT_TRUE(kSharedOnPurpose.count({pair.first, pair.second}))
          << "number " << kIdentifierNames[i].id << " is given to " << it->second << " and " << name;
    }
  }
}

// Header and table are each compared with a literal, not just with one another, so a renumbering
// that changes both in step still fails.
TEST(IdentifierTable, FixedNumbersAreKeptInTheHeaderAndTheTable) {
  struct Case {
    const char* name;
    uint32_t macro;
    uint32_t expected;
  };
  const Case cases[] = {
      {"IDOK", IDOK, 1},
      {"IDCANCEL", IDCANCEL, 2},
      {"IDYES", IDYES, 6},
      {"IDNO", IDNO, 7},
      {"IDYESALL", IDYESALL, 1010},
      {"IDNOALL", IDNOALL, 1011},
      {"IDR_MAINFRAME", IDR_MAINFRAME, 100},
      {"ID_FILE_NEW", ID_FILE_NEW, 1091},
      {"ID_TOOL_OPTIONS", ID_TOOL_OPTIONS, 1224},
      {"ID_VIEW_ZOOM_RATE", ID_VIEW_ZOOM_RATE, 1266},
      {"ID_ACT_BROWSE", ID_ACT_BROWSE, 32769},
      {"ID_BATCH_WATERMARK", ID_BATCH_WATERMARK, 32781},
      {"ID_VIEW", ID_VIEW, 33294},
      {"ID_FILE_MRU_FILE1", ID_FILE_MRU_FILE1, 0xD100},
      {"IDC_LOAD", IDC_LOAD, 312},
      {"IDC_RESET", IDC_RESET, 1818},
      {"IDC_RGB", IDC_RGB, 1826},
      {"IDC_CROP_BOX_RESET", IDC_CROP_BOX_RESET, 41110},
      {"IDD_COLOR", IDD_COLOR, 1977},
      {"IDD_IMAGE_SIZE", IDD_IMAGE_SIZE, 2035},
      {"IDD_TOOL_COLOR", IDD_TOOL_COLOR, 36982},
      {"IDD_TOOL_SHAPE", IDD_TOOL_SHAPE, 37001},
      {"IDS_X_", IDS_X_, 2317},
      {"IDS_Y_", IDS_Y_, 2319},
      {"IDS_DISPLAY_LANGUAGE", IDS_DISPLAY_LANGUAGE, 2193},
      {"IDS_MORLAVEN_DOCUMENT_EXTENT", IDS_MORLAVEN_DOCUMENT_EXTENT, 45329},
      {"IDS_LANG_TAG", IDS_LANG_TAG, 45501},
      {"IDS_EXIF_VALUES_NOT_SET", IDS_EXIF_VALUES_NOT_SET, 46176},
      {"IDS_TAG_GPS_HPOSITIONING_ERROR", IDS_TAG_GPS_HPOSITIONING_ERROR, 46402},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.macro, c.expected) << c.name;
    EXPECT_EQ(NumberOf(c.name), c.expected) << c.name;
  }
}

TEST(IdentifierTable, RunsThatCodeIndexesAreConsecutive) {
  // Code computes these ids as first + index, so every member must sit in place.
  struct Run {
    // Label for failure messages only.
    const char* first;
    std::vector<std::string> names;
    // Number of names[0]; names[i] must have base + i. For the activities, ID_ACT_FILTER at index
    // 2 must be 32769 + 2 = 32771.
    uint32_t base;
  };
  std::vector<Run> runs = {
      {"swatches", {}, 1422},
      {"anchor radios", {}, 1771},
      {"bit buttons", {}, 41035},
      {"gradation types",
       {"IDC_GRADATION_TYPE_LINEAR", "IDC_GRADATION_TYPE_RADIAL", "IDC_GRADATION_TYPE_RECTANGLE",
        "IDC_GRADATION_TYPE_ANGLE"},
       40965},
      {"activities", {"ID_ACT_BROWSE", "ID_ACT_EDIT", "ID_ACT_FILTER"}, 32769},
      {"sliders", {"IDC_SLIDER_ANGLE", "IDC_SLIDER_DISTANCE", "IDC_SLIDER_RADIUS"}, 41206},
      {"batch features",
       {"ID_BATCH_ADD", "ID_BATCH_RESIZE", "ID_BATCH_ROTATE", "ID_BATCH_RENAME", "ID_BATCH_OUTPUT",
        "ID_BATCH_CONVERT", "ID_BATCH_FILTER", "ID_BATCH_CROP", "ID_BATCH_INSERT"},
       2333},
      {"layer styles",
       {"ID_STYLE_BEVEL_AND_EMBOSS", "ID_STYLE_BORDER", "ID_STYLE_COLOR_FILL", "ID_STYLE_FRAME",
        "ID_STYLE_GLASS_SHADOW", "ID_STYLE_GRADATION_FILL", "ID_STYLE_INNER_GLOW", "ID_STYLE_OUTER_GLOW",
        "ID_STYLE_ROUND", "ID_STYLE_TEXTURE"},
       33240},
      {"region tools",
       {"ID_TOOL_REGION_AUTO", "ID_TOOL_REGION_CIRCLE", "ID_TOOL_REGION_FREE", "ID_TOOL_REGION_POLYGON",
        "ID_TOOL_REGION_RECT"},
       1229},
      {"histograms",
       {"ID_HISTOGRAM_BLUE", "ID_HISTOGRAM_GREEN", "ID_HISTOGRAM_MONO", "ID_HISTOGRAM_RED", "ID_HISTOGRAM_RGB",
        "ID_HISTOGRAM_WAVEFORM"},
       1111},
  };
  // The first three runs get their names here by position, so they must stay at the front of the
  // list in this order. IDC_C1 to IDC_C8 cover 1422 to 1429.
  for (int i = 1; i <= 8; ++i) runs[0].names.push_back("IDC_C" + std::to_string(i));
  for (int i = 1; i <= 9; ++i) runs[1].names.push_back("IDC_RADIO" + std::to_string(i));
  // Indexes below 10 are padded to two digits: 7 gives IDC_BIT_07, 31 gives IDC_BIT_31 with number
  // 41035 + 31 = 41066.
  for (int i = 0; i < 32; ++i) runs[2].names.push_back((i < 10 ? "IDC_BIT_0" : "IDC_BIT_") + std::to_string(i));
  for (const Run& run : runs) {
    for (size_t i = 0; i < run.names.size(); ++i) {
      EXPECT_EQ(NumberOf(run.names[i].c_str()), run.base + i) << run.first << ": " << run.names[i];
    }
  }
}

TEST(IdentifierTable, NumbersKeptForOtherUsesStayFree) {
  // Ranges the program fills at run time, and numbers it uses without a name.
  struct Range {
    const char* use;
    uint32_t first, last;
  };
  // Both ends are inclusive. Neighbouring single numbers are separate entries where a named one
  // sits between them: 32780 and 32782 are reserved, while 32781 belongs to ID_BATCH_WATERMARK.
  const Range ranges[] = {
      {"language items", 32799, 33055},
      {"layouts", 33311, 33326},
      {"windows and recent files", 0xCFFF, 0xFFFF},
      {"Exif texts", 45748, 46402},
      {"slide-show commands", 1183, 1183},
      {"slide-show commands", 1186, 1187},
      {"slide-show commands", 1189, 1189},
      {"batch end and contour blend", 32780, 32780},
      {"contour blend", 32782, 32782},
      {"document-type text", 141, 141},
      {"gradation filter", 45472, 45472},
      {"no-picture message", 45634, 45634},
      {"support address", 45678, 45678},
      {"split bar", 33226, 33228},
      {"JPEG sub-sampling", 1891, 1893},
  };
  // These names are exempt from all the ranges, unlike the prefix rule in the loop, which lifts
  // the Exif range alone.
  const std::set<std::string> kNamedInside = {"ID_FILE_MRU_FILE1", "IDS_TAG_OWNER_NAME2", "IDS_EXIF_VALUES_NOT_SET",
                                              "IDS_TAG_GPS_VERSION_ID", "IDS_TAG_GPS_HPOSITIONING_ERROR"};
  for (size_t i = 0; i < kIdentifierNameCount; ++i) {
    std::string name = Narrow(kIdentifierNames[i].name);
    if (kNamedInside.count(name)) continue;
    // The Exif range holds the tag and value names and nothing else.
    const bool exifName = name.rfind("IDS_TAG_", 0) == 0 || name.rfind("IDS_EXIF_", 0) == 0;
    for (const Range& r : ranges) {
      // The range is recognised by its label, so the text here and in the list above must change
      // together. An Exif name is still checked against the other ranges.
      if (exifName && std::string(r.use) == "Exif texts") continue;
      EXPECT_FALSE(kIdentifierNames[i].id >= r.first && kIdentifierNames[i].id <= r.last)
          << name << " = " << kIdentifierNames[i].id << " lies in the " << r.use << " range";
    }
  }
}

TEST(IdentifierTable, LookupFindsEveryNameAndRejectsOthers) {
  for (size_t i = 0; i < kIdentifierNameCount; ++i) {
    // Compares addresses: lookup must return the table's own entry, not an equal copy.
    EXPECT_EQ(FindIdentifier(kIdentifierNames[i].name), &kIdentifierNames[i]) << Narrow(kIdentifierNames[i].name);
  }
  // Near misses: wrong case, stray spaces, a prefix, an extension, and names that sort before the
  // first entry or beyond the last.
  const char16_t* unknown[] = {
      u"",        u"idok",   u"IDOk",     u"IDOK ", u" IDOK", u"IDO",        u"IDOKX",
      u"IDOK\u00e9", u"ID_", u"IDC_ARROW", u"IDS_SELECTION_IS_EMPTY_", u"\uffff", u"ZZZ",
  };
  for (const char16_t* name : unknown) EXPECT_EQ(FindIdentifier(name), nullptr) << Narrow(name);
  EXPECT_EQ(FindIdentifier(nullptr), nullptr);
}

TEST(BuiltinTexts, TablesAreSortedByNumberAndKnownTextsAreFound) {
  for (auto [table, count] : {std::pair<const BuiltinText*, size_t>{kEnglishTexts, kEnglishTextCount},
                               std::pair<const BuiltinText*, size_t>{kKoreanTexts, kKoreanTextCount}}) {
    // Strict order also means that no number has two texts within a language.
    for (size_t i = 1; i < count; ++i) EXPECT_LT(table[i - 1].id, table[i].id);
  }
  // Has to stop the test on failure, because the next line builds a string from this pointer.
  ASSERT_NE(FindBuiltinText(kEnglishTexts, kEnglishTextCount, IDOK), nullptr);
  EXPECT_EQ(std::u16string(FindBuiltinText(kEnglishTexts, kEnglishTextCount, IDOK)), u"OK");
  EXPECT_EQ(std::u16string(FindBuiltinText(kEnglishTexts, kEnglishTextCount, ID_FILE_NEW)),
            u"&New Image...|Create a new image.|New Image");
  EXPECT_EQ(std::u16string(FindBuiltinText(kEnglishTexts, kEnglishTextCount, IDS_STATUS_SAVEAS_SUCCESS)),
            u"Saved as \"%s\".");
  EXPECT_EQ(std::u16string(FindBuiltinText(kEnglishTexts, kEnglishTextCount, IDS_FILTER_MOTION_BLUR_INFO)),
            u"Degree: %3d\u02da\nRadius: %3d");
  // An empty text is still a text: it stops the lookup from falling back.
  ASSERT_NE(FindBuiltinText(kEnglishTexts, kEnglishTextCount, IDS_BATCH_RENAME_NONE), nullptr);
  // An empty text is a pointer to a lone terminator, while a missing one is null.
  EXPECT_EQ(*FindBuiltinText(kEnglishTexts, kEnglishTextCount, IDS_BATCH_RENAME_NONE), u'\0');
  EXPECT_EQ(FindBuiltinText(kEnglishTexts, kEnglishTextCount, 0), nullptr);
  EXPECT_EQ(FindBuiltinText(kEnglishTexts, kEnglishTextCount, 45634), nullptr);
  // The count alone bounds the search: with 0, even a number that is in the table is not found.
  EXPECT_EQ(FindBuiltinText(kEnglishTexts, 0, IDOK), nullptr);
}

TEST(BuiltinTexts, NamesFilledInAtLoadTimeHaveNoBuiltinText) {
  // A built-in text would stop the loader from deriving these.
  for (const char* name : {"IDS_X2_", "IDS_X3_", "IDS_Y2_", "IDS_Y3_", "IDS_FILE_OPEN_FILTER", "IDS_FILE_SAVE_FILTER",
                           "IDS_BATCH_FILE_FILTER", "IDS_FILTER_FILE_FILTER"}) {
    uint32_t id = NumberOf(name);
    // Without this stop, a misspelt name would look up UINT32_MAX, find no text and pass for the
    // wrong reason.
    ASSERT_NE(id, UINT32_MAX) << name;
    EXPECT_EQ(FindBuiltinText(kEnglishTexts, kEnglishTextCount, id), nullptr) << name;
    EXPECT_EQ(FindBuiltinText(kKoreanTexts, kKoreanTextCount, id), nullptr) << name;
  }
  // The anchor radios are blank; a table text would override that.
  for (uint32_t id = IDC_RADIO1; id <= IDC_RADIO9; ++id) {
    // English is enough here: KoreanKeepsTheFormatConversionsOfEnglish demands an English text for
    // each Korean one. The loop also relies on the nine radios being consecutive, which the runs
    // test checks.
    EXPECT_EQ(FindBuiltinText(kEnglishTexts, kEnglishTextCount, id), nullptr) << id;
  }
}

TEST(BuiltinTexts, EveryEnglishTextHasAKoreanOneWithTheSameParts) {
  auto korean = TextsByNumber(kKoreanTexts, kKoreanTextCount);
  // Equal counts, unique numbers and a Korean match for each English text together mean that both
  // tables cover the same numbers.
  EXPECT_EQ(kKoreanTextCount, kEnglishTextCount);
  for (size_t i = 0; i < kEnglishTextCount; ++i) {
    auto it = korean.find(kEnglishTexts[i].id);
    ASSERT_NE(it, korean.end()) << "no Korean text for " << kEnglishTexts[i].id;
    std::u16string en = kEnglishTexts[i].text;
    std::u16string ko = it->second;
    // Menus, status bar and tool tips split command texts at '|'; a missing
    // part would show the wrong piece. Access keys must survive translation.
    EXPECT_EQ(std::count(en.begin(), en.end(), u'|'), std::count(ko.begin(), ko.end(), u'|')) << kEnglishTexts[i].id;
    // Compares only whether an access key is present, so a translation may put it elsewhere or
    // choose another letter.
    EXPECT_EQ(en.find(u'&') != std::u16string::npos, ko.find(u'&') != std::u16string::npos) << kEnglishTexts[i].id;
    EXPECT_EQ(en.empty(), ko.empty()) << kEnglishTexts[i].id;
  }
  EXPECT_EQ(std::u16string(FindBuiltinText(kKoreanTexts, kKoreanTextCount, IDOK)), u"\ud655\uc778");
  EXPECT_EQ(std::u16string(FindBuiltinText(kKoreanTexts, kKoreanTextCount, IDS_LANG_TAG)), u"ko");
}

TEST(BuiltinTexts, KoreanKeepsTheFormatConversionsOfEnglish) {
  auto english = TextsByNumber(kEnglishTexts, kEnglishTextCount);
  for (size_t i = 0; i < kKoreanTextCount; ++i) {
    auto it = english.find(kKoreanTexts[i].id);
    ASSERT_NE(it, english.end()) << "Korean text without English: " << kKoreanTexts[i].id;
    // Order and spelling both count. Arguments are passed in one fixed order, so swapping "%s" and
    // "%d" in a translation would make printf read them with the wrong types; "%3d" against "%d"
    // fails too.
    EXPECT_EQ(Conversions(kKoreanTexts[i].text), Conversions(it->second)) << "text " << kKoreanTexts[i].id;
  }
}

TEST(BuiltinTexts, ConversionScannerSeesWhatPrintfSees) {
  EXPECT_EQ(Conversions(u"Processing data (%d%% complete)"), (std::vector<std::u16string>{u"%d", u"%%"}));
  EXPECT_EQ(Conversions(u"%s Region %s"), (std::vector<std::u16string>{u"%s", u"%s"}));
  // The last '%' is followed by '.', taken as a precision, and then by the end of the text, so it
  // yields nothing.
  EXPECT_EQ(Conversions(u"%I64d of %-3.2f at 100%."), (std::vector<std::u16string>{u"%I64d", u"%-3.2f"}));
}
