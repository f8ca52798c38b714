/*
 * Checks, through tables of inputs and expected results, how paths are split and joined, how a
 * filter list is searched and how byte counts are written out. For most path parts a row goes
 * through the Buf call, which writes into a guarded fixed buffer, and then through the call that
 * returns a cWideString. Both must give the same text, except that a part too long for the buffer
 * leaves the guard there and gives an empty cWideString.
 */
#include "foundation/path.h"

#include <gtest/gtest.h>

#include <string>

using Container::cWideString;

namespace {

std::u16string Text(const cWideString& s) { return std::u16string(s.View()); }
std::string Show(const char16_t* s) { return s ? testing::PrintToString(std::u16string(s)) : "null"; }

// A buffer with a guard pattern, to see what a failing call leaves behind.
struct Buffer {
  char16_t units[kPathBufferUnits];
  // Starting as "#" tells a call that wrote an empty text from one that wrote nothing.
  Buffer() { units[0] = u'#', units[1] = 0; }
  std::u16string Get() const { return units; }
};

const std::u16string kLong(300, u'x');

}  // namespace

TEST(Path, DirectoryPart) {
  struct Case {
    const char16_t* path;
    int result;
    const char16_t* text;  // what the buffer holds afterwards
  };
  const std::u16string longDir = kLong + u"\\file";
  // The limit is on the directory, not the path: 259 units are accepted though the path has 261,
  // while 260 are refused with 0.
  const std::u16string justFits = std::u16string(259, u'd') + u"\\f";
  const std::u16string tooLong = std::u16string(260, u'd') + u"\\f";
  const std::u16string fitsDir = justFits.substr(0, 259);
  const Case cases[] = {
      {u"C:\\file", 2, u"C:"},
      {u"C:\\dir\\file.txt", 6, u"C:\\dir"},
      {u"C:\\dir\\", 6, u"C:\\dir"},
      {u"a/b\\c", 3, u"a/b"},
      {u"C:\\a/b", 4, u"C:\\a"},
      {u"\\file", 0, u""},
      {u"file", 0, u""},
      {nullptr, 0, u"#"},
      {longDir.c_str(), 0, u"#"},
      {justFits.c_str(), 259, fitsDir.c_str()},
      {tooLong.c_str(), 0, u"#"},
  };
  for (const Case& c : cases) {
    Buffer buf;
    EXPECT_EQ(PathGetDirectoryBuf(buf.units, c.path), c.result) << Show(c.path);
    EXPECT_EQ(buf.Get(), c.text) << Show(c.path);
    if (c.path) {
      EXPECT_EQ(Text(PathGetDirectory(c.path)), c.result ? c.text : u"");
    }
  }
  cWideString folder(u"old");
  PathSetDirectory(folder, u"C:\\Program Files\\Morlaven\\app.exe");
  EXPECT_EQ(Text(folder), u"C:\\Program Files\\Morlaven");
}

// A path ending in a separator has no name after it and comes back whole. The two failures differ:
// null empties the buffer, while a name that is too long leaves it untouched.
TEST(Path, FileNamePart) {
  struct Case {
    const char16_t* path;
    bool result;
    const char16_t* text;
  };
  const std::u16string longName = u"C:\\" + kLong;
  const std::u16string fits = u"C:\\" + std::u16string(259, u'n');
  const Case cases[] = {
      {u"C:\\dir\\file.txt", true, u"file.txt"},
      {u"C:\\dir\\", true, u"C:\\dir\\"},
      {u"file", true, u"file"},
      {u"a/b", true, u"b"},
      {u"\\x", true, u"x"},
      {nullptr, false, u""},
      {longName.c_str(), false, u"#"},
      {fits.c_str(), true, fits.c_str() + 3},
  };
  for (const Case& c : cases) {
    Buffer buf;
    EXPECT_EQ(PathGetFileNameBuf(buf.units, c.path), c.result) << Show(c.path);
    EXPECT_EQ(buf.Get(), c.text) << Show(c.path);
    if (c.path) {
      EXPECT_EQ(Text(PathGetFileName(c.path)), c.result ? c.text : u"");
    }
  }
}

// The last extension is cut from the name, and a dot in a directory is passed over. A leading dot
// is treated in two ways: a bare .bashrc stays whole, but behind a directory the dot starts an
// extension and nothing is left for the title.
TEST(Path, TitlePart) {
  struct Case {
    const char16_t* path;
    const char16_t* text;  // "#": nothing given
  };
  const std::u16string tooLong = u"C:\\" + std::u16string(259, u't') + u".png";
  // 258 units is the longest title accepted, one less than for directories and names.
  const std::u16string fits = u"C:\\" + std::u16string(258, u't') + u".png";
  const std::u16string fitsTitle(258, u't');
  const Case cases[] = {
      {u"archive.tar.gz", u"archive.tar"},
      {u"C:\\d\\archive.tar.gz", u"archive.tar"},
      {u"C:\\d.x\\file", u"file"},
      {u"noext", u"noext"},
      {u".bashrc", u".bashrc"},
      {u"C:\\d\\.bashrc", u""},
      {u"C:\\d\\name.", u"name"},
      {tooLong.c_str(), u"#"},
      {fits.c_str(), fitsTitle.c_str()},
  };
  for (const Case& c : cases) {
    Buffer buf;
    const int n = PathGetTitleBuf(buf.units, c.path);
    EXPECT_EQ(buf.Get(), c.text) << Show(c.path);
    if (std::u16string(c.text) != u"#") {
      EXPECT_EQ(n, static_cast<int>(std::u16string(c.text).size()));
    }
    EXPECT_EQ(Text(PathGetTitle(c.path)), std::u16string(c.text) == u"#" ? u"" : c.text);
  }
}

TEST(Path, ExtensionPart) {
  struct Case {
    const char16_t* path;
    // Length of the extension: 0 when there is no dot or nothing follows it, and -1, with the
    // buffer untouched, for null or an extension that is too long.
    int result;
    const char16_t* text;
  };
  const std::u16string tooLong = u"C:\\a." + kLong;
  const Case cases[] = {
      {u"C:\\a\\b.png", 3, u"png"},
      {u"archive.tar.gz", 2, u"gz"},
      {u"C:\\dir.v2\\file", 7, u"v2\\file"},  // the last dot anywhere counts
      {u"file", 0, u""},
      {u"file.", 0, u""},
      {nullptr, -1, u"#"},
      {tooLong.c_str(), -1, u"#"},
  };
  for (const Case& c : cases) {
    Buffer buf;
    EXPECT_EQ(PathGetExtensionBuf(buf.units, c.path), c.result) << Show(c.path);
    EXPECT_EQ(buf.Get(), c.text) << Show(c.path);
  }
  EXPECT_EQ(Text(PathGetExtension(u"x.JPEG")), u"JPEG");
  EXPECT_EQ(Text(PathGetExtension(tooLong.c_str())), u"");
}

// The extension is given without its dot, but the path must have one, so apng is no match. The [
// and { row guards the case folding: the two differ by 0x20 just as A and a do, so folding without
// a letter check would match them.
TEST(Path, HasExtension) {
  struct Case {
    const char16_t* path;
    const char16_t* extension;
    bool expected;
  };
  const Case cases[] = {
      {u"a.PNG", u"png", true},  {u"C:\\x\\a.png", u"PnG", true}, {u"apng", u"png", false},
      {u"png", u"png", false},   {u".png", u"png", true},         {u"a.", u"", true},
      {u"a", u"", false},        {u"a.jpeg", u"jpg", false},      {u"x.[", u"{", false},
      {nullptr, u"png", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PathHasExtension(c.path, c.extension), c.expected) << Show(c.path) << " " << Show(c.extension);
}

TEST(Path, ResolveRelative) {
  struct Case {
    const char16_t* base;
    const char16_t* relative;
    const char16_t* expected;  // null: refused
  };
  const std::u16string longRelative = std::u16string(250, u'r') + u"\\" + std::u16string(20, u'f');
  const Case cases[] = {
      {u"C:\\a\\b", u"..\\c\\.\\d.png", u"C:\\a\\c\\d.png"},
      {u"C:\\a\\b\\", u"x.txt", u"C:\\a\\b\\x.txt"},
      {u"C:\\a\\b", u"./x/./y", u"C:\\a\\b\\x/y"},
      {u"C:\\a", u"..\\..\\x", u"C:\\x"},  // a drive root is never climbed out of
      {u"C:\\", u"..\\x", u"C:\\x"},
      {u"C:\\a/b", u"../x", u"C:\\a/x"},
      {u"", u"x", u"\\x"},
      {u"C:\\a", u"..x\\y", u"C:\\a\\..x\\y"},
      {u"C:\\a", u"x\\..", u"C:\\a\\x\\.."},
      {u"C:\\a", u"file.", u"C:\\a\\file."},
      {u"C:\\a", u".hidden", u"C:\\a\\.hidden"},
      {u"C:\\a", u"\\\\", u"C:\\a\\\\\\"},
      {u"C:\\a", u"D:\\x", nullptr},
      {u"C:\\a", u"x:y", nullptr},
      {u"C:\\a", u"\\\\server\\share", nullptr},
      {u"C:\\a", longRelative.c_str(), nullptr},
  };
  for (const Case& c : cases) {
    // A refused join must leave the target as it was, which this text makes visible.
    cWideString target(u"unchanged");
    const bool ok = PathResolveRelative(target, c.base, c.relative);
    EXPECT_EQ(ok, c.expected != nullptr) << Show(c.base) << " + " << Show(c.relative);
    EXPECT_EQ(Text(target), c.expected ? c.expected : u"unchanged") << Show(c.base) << " + " << Show(c.relative);
  }
}

// The filter alternates names and pattern lists, and the result counts those pairs from 1. A miss
// gives the last pair, so in the two-pair filter bmp and png both yield 2 and a caller cannot tell
// them apart.
TEST(FileFilter, IndexOfExtension) {
  struct Case {
    const char16_t* filter;
    const char16_t* extension;
    unsigned expected;
  };
  const char16_t* two = u"JPEG|*.jpg;*.jpeg|PNG|*.png";
  const char16_t* three = u"A|*.a|B|*.b|C|*.c";
  const Case cases[] = {
      {two, u"jpg", 1},   {two, u"jpeg", 1}, {two, u"png", 2},   {two, u"bmp", 2},
      {two, u"PNG", 2},  // case counts: not found, the last entry
      {three, u"c", 3},   {three, u"b", 2},  {three, u"zzz", 3}, {u"*.png|x", u"png", 0},
      {nullptr, u"png", 0},
      // A pattern that only starts a longer one is no match.
      {u"TIFF|*.tiff|TIF|*.tif", u"tif", 2},
      {u"TIFF|*.tiff|TIF|*.tif", u"tiff", 1},
      {u"Both|*.tiff;*.tif|X|*.x", u"tif", 1},
      {u"A|*.tiff|B|*.b", u"tif", 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileFilterIndexOfExtension(c.filter, c.extension), c.expected) << Show(c.filter) << " " << Show(c.extension);
}

TEST(ByteSize, TrimNumberZeros) {
  struct Case {
    const char16_t* number;
    const char16_t* separator;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"1.50", u".", u"1.5"},     {u"1.00", u".", u"1"},         {u"1.05", u".", u"1.05"},
      {u"100", u".", u"100"},      {u"100.0", u".", u"100"},      {u"1,000.00", u".", u"1,000"},
      {u"1,50", u",", u"1,5"},     {u"10.0", u"", u"10.0"},       {u"1", u"..", u"1"},
      {u"2 000,00", u",", u"2 000"},
  };
  for (const Case& c : cases) {
    cWideString s(c.number);
    TrimNumberZeros(s, c.separator);
    EXPECT_EQ(Text(s), c.expected) << Show(c.number);
  }
}

TEST(ByteSize, ShowsTrueHundredths) {
  // The locale's decimal separator, learnt from a size that must show one.
  cWideString probe;
  FormatByteSize(3 * 1024 * 1024 / 2, probe);
  ASSERT_GE(probe.GetLength(), 4u);
  ASSERT_EQ(probe[0], u'1');
  // Taking off the 1, the 5 and MB, four units, leaves the separator whatever its length; the
  // length check above keeps the subtraction from going below zero.
  const std::u16string separator(probe.View().substr(1, probe.GetLength() - 4));
  EXPECT_EQ(Text(probe), u"1" + separator + u"5MB");

  struct Case {
    std::int64_t bytes;
    const char16_t* expected;  // '.' stands for the locale's separator
  };
  const std::int64_t KiB = 1024, MiB = KiB * KiB, GiB = MiB * KiB, TiB = GiB * KiB;
  // Hundredths are cut off, not rounded: 51 / 1024 is 0.0498 and shows as .04, 52 / 1024 is 0.0508
  // and shows as .05, and one byte short of 2 KB stays 1.99KB.
  const Case cases[] = {
      {0, u"0B"},
      {1, u"1B"},
      {999, u"999B"},
      {KiB, u"1KB"},
      {KiB + 10, u"1KB"},  // 0.97 hundredths
      {KiB + 51, u"1.04KB"},
      {KiB + 52, u"1.05KB"},  // a leading zero kept
      {KiB + 512, u"1.5KB"},
      {KiB + 1023, u"1.99KB"},
      {MiB, u"1MB"},
      {MiB + MiB / 10, u"1.09MB"},
      {3 * GiB, u"3GB"},
      {5 * TiB + TiB / 2, u"5.5TB"},
      {-(KiB + 512), u"-1.5KB"},
  };
  for (const Case& c : cases) {
    std::u16string expected;
    for (const char16_t* p = c.expected; *p; ++p) {
      if (*p == u'.')
        expected += separator;
      else
        expected += *p;
    }
    cWideString target(u"old");
    FormatByteSize(c.bytes, target);
    EXPECT_EQ(Text(target), expected) << c.bytes;
  }
}
