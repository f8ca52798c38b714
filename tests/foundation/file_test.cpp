/*
 * Tests the file layer against real files in a scratch folder: text loading with encoding
 * detection, whole-file loads with a size limit, counted strings and plain values, file
 * information, folder creation and removal, and wildcard searches. Tests write raw bytes through
 * the scratch folder and then call the code with the matching program path. Many failure cases
 * preload the target or the object, to show what a failed call keeps and what it drops.
 */
#include "foundation/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "foundation/path.h"
#include "scratch_folder.h"

using Container::cWideString;
using Storage::cFile;
namespace fs = std::filesystem;

namespace {

std::u16string Text(const cWideString& s) { return std::u16string(s.View()); }

// Each test runs on its own fixture object and so gets its own cScratchFolder.
class FileTest : public testing::Test {
 protected:
  cScratchFolder folder;
};

}  // namespace

TEST_F(FileTest, ReadTextFileDetectsTheEncoding) {
  struct Case {
    const char* name;
    std::string bytes;
    const char16_t* expected;  // null: the target keeps its text
  };
  // The byte order mark decides: FF FE and FE FF select UTF-16, EF BB BF selects UTF-8, and
  // without a mark each byte becomes one character. The bytes 3D D8 00 DE are the little-endian
  // pair D83D DE00, U+1F600. A left-over odd byte is dropped. A lone UTF-16 mark empties the
  // target, but a lone UTF-8 mark leaves it unchanged, as an empty file does.
  const Case cases[] = {
      {"utf16le", std::string("\xFF\xFE" "A\0\xE4\0\x3D\xD8\x00\xDE", 10), u"A\u00E4\U0001F600"},
      {"utf16be", std::string("\xFE\xFF\0A\0\xE4\xD8\x3D\xDE\x00", 10), u"A\u00E4\U0001F600"},
      {"utf16 odd length", std::string("\xFF\xFE" "A\0B", 5), u"A"},
      {"utf16 mark only", "\xFF\xFE", u""},
      {"utf16be mark only", "\xFE\xFF", u""},
      {"utf16be odd length", std::string("\xFE\xFF\0A\0", 5), u"A"},
      {"utf8 with mark", "\xEF\xBB\xBF" "A\xC3\xA4\xE2\x82\xAC", u"A\u00E4\u20AC"},
      {"utf8 mark only", "\xEF\xBB\xBF", nullptr},
      {"ansi", "caf\xE9 \xC3\xA4", u"caf\u00E9 \u00C3\u00A4"},  // no mark: not taken as UTF-8
      {"one byte", "Z", u"Z"},
      {"two bytes", "hi", u"hi"},
      {"empty", "", nullptr},
  };
  for (const Case& c : cases) {
    folder.Write(c.name, c.bytes);
    cWideString target(u"before");
    // The case name doubles as the file name; widening it char by char works because the names are
    // ASCII.
    EXPECT_TRUE(ReadTextFile(target, folder.ProgramPath(std::u16string(c.name, c.name + std::char_traits<char>::length(c.name))).c_str()))
        << c.name;
    // The call also returns true where the target keeps its old text, so the result alone does not
    // tell that text was loaded.
    EXPECT_EQ(Text(target), c.expected ? c.expected : u"before") << c.name;
  }
}

TEST_F(FileTest, ReadTextFileFailsCleanlyOnWhatItCannotRead) {
  cWideString target(u"before");
  EXPECT_FALSE(ReadTextFile(target, folder.ProgramPath(u"missing.txt").c_str()));
  EXPECT_FALSE(ReadTextFile(target, folder.ProgramPath().c_str()));  // a folder
  EXPECT_FALSE(ReadTextFile(target, nullptr));
  EXPECT_EQ(Text(target), u"before");
}

TEST_F(FileTest, WholeFileHoldsEveryByteOrNothing) {
  using Storage::cWholeFile;
  // Larger than a stream's buffer and than a page, of no round size.
  std::string big(300007, '\0');
  // Takes bits 13 to 20 of the product, which gives a pattern without short repeats, so a block
  // read twice or at the wrong offset shows up in the memcmp.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = char((i * 2654435761u) >> 13);
  const std::string empty;
  folder.Write("big.bin", big);
  folder.Write("empty.bin", empty);
  struct Case {
    const char16_t* name;  // null: the folder itself
    std::uint64_t maxBytes;
    cWholeFile::Result result;
    const std::string* bytes;  // what is held after the load
  };
  // The limit is inclusive: 300007 bytes load with a limit of 300007 and are TooLarge with 300006,
  // and an empty file loads with a limit of 0. The limit of 2^34 would become 0 if it were
  // narrowed to 32 bits.
  const Case cases[] = {
      {u"big.bin", std::uint64_t(1) << 34, cWholeFile::Read, &big},
      {u"big.bin", big.size(), cWholeFile::Read, &big},
      {u"big.bin", big.size() - 1, cWholeFile::TooLarge, &empty},
      {u"empty.bin", 0, cWholeFile::Read, &empty},
      {u"missing.bin", 100, cWholeFile::CannotOpen, &empty},
      {nullptr, 100, cWholeFile::CannotOpen, &empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)) : "folder");
    cWholeFile file;
    // A load that fails lets go of what an earlier one held.
    ASSERT_EQ(file.Load(folder.ProgramPath(u"big.bin").c_str(), big.size()), cWholeFile::Read);
    const std::u16string path = c.name ? folder.ProgramPath(c.name) : folder.ProgramPath();
    EXPECT_EQ(file.Load(path.c_str(), c.maxBytes), c.result);
    ASSERT_EQ(file.Size(), c.bytes->size());
    // Data is null exactly when nothing is held, which includes an empty file that was read
    // successfully.
    EXPECT_EQ(file.Data() == nullptr, c.bytes->empty());
    // With size 0 the pointer is null, and memcmp must not be given a null pointer.
    if (file.Size()) EXPECT_EQ(std::memcmp(file.Data(), c.bytes->data(), file.Size()), 0);
  }
}

TEST_F(FileTest, CountedStringsRoundTrip) {
  const std::u16string path = folder.ProgramPath(u"strings.bin");
  {
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str(), u"wb"));
    // Nine UTF-16 units: six for "Layer ", one for the umlaut and two for the surrogate pair.
    EXPECT_TRUE(file.WriteString(cWideString(u"Layer \u00E4\U0001F600")));
    EXPECT_TRUE(file.WriteString(cWideString()));
    EXPECT_TRUE(file.WriteString(cWideString(u"")));
    EXPECT_TRUE(file.Write(std::uint32_t{0xA1B2C3D4u}));
    EXPECT_TRUE(file.Write(std::int16_t{-2}));
    EXPECT_TRUE(file.Write(0.1));
    // Closing flushes buffered data, so a late write error shows here and the size taken below is
    // final.
    EXPECT_TRUE(file.Close());
  }
  // A string is a 4-byte count and two bytes a unit, without a terminator: 22 bytes for the first
  // and 4 for each empty one. The numbers add 4, 2 and 8, for a total of 44.
  EXPECT_EQ(fs::file_size(folder.Path() / "strings.bin"), 4u + 2 * 9 + 4 + 4 + 4 + 2 + 8);

  cFile file;
  ASSERT_TRUE(file.Open(path.c_str(), u"rb"));
  std::uint8_t head[4];
  ASSERT_TRUE(file.ReadBytes(head, 4));
  EXPECT_EQ(head[0], 9);  // little-endian count
  EXPECT_EQ(head[3], 0);
  // The four bytes just read are the first string's count, so reading has to start over.
  ASSERT_TRUE(file.Seek(0, SEEK_SET));
  // b starts with text to show that a count of 0 clears the target.
  cWideString a, b(u"x"), c;
  EXPECT_TRUE(file.ReadString(a));
  EXPECT_TRUE(file.ReadString(b));
  EXPECT_TRUE(file.ReadString(c));
  EXPECT_EQ(Text(a), u"Layer \u00E4\U0001F600");
  EXPECT_EQ(a.GetLength(), 9u);
  EXPECT_EQ(Text(b), u"");
  std::uint32_t u32 = 0;
  std::int16_t i16 = 0;
  double d = 0;
  // The file carries no type marks, so the reads must follow the order and the widths of the
  // writes.
  EXPECT_TRUE(file.Read(u32));
  EXPECT_TRUE(file.Read(i16));
  EXPECT_TRUE(file.Read(d));
  EXPECT_EQ(u32, 0xA1B2C3D4u);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(d, 0.1);
  EXPECT_FALSE(file.Read(u32));  // at the end
}

TEST_F(FileTest, ReadStringRefusesCountsTheFileCannotHold) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // A count of 5 needs 10 bytes but finds 6, and a count of 1 needs 2 but finds 1. The last two
  // counts are beyond anything the file holds; 0x40000000 units would be 2 GiB.
  const Case cases[] = {
      {"short count", std::string("\x05\x00", 2)},
      {"short body", std::string("\x05\0\0\0a\0b\0c\0", 10)},
      {"odd body", std::string("\x01\0\0\0a", 5)},
      {"hostile count", std::string("\xFF\xFF\xFF\xFF" "a\0", 6)},
      {"large count", std::string("\x00\x00\x00\x40", 4)},
  };
  for (const Case& c : cases) {
    folder.Write(c.name, c.bytes);
    cFile file;
    ASSERT_TRUE(file.Open(folder.ProgramPath(std::u16string(c.name, c.name + std::char_traits<char>::length(c.name))).c_str(), u"rb"));
    cWideString target(u"kept");
    EXPECT_FALSE(file.ReadString(target)) << c.name;
    // A failed read must leave the target alone, even when the count itself could be read.
    EXPECT_EQ(Text(target), u"kept") << c.name;
  }
}

TEST_F(FileTest, OpenRefusesFoldersAndMissingFiles) {
  cFile file;
  // On POSIX systems fopen can succeed on a folder in read mode, so a refusal cannot be left to
  // fopen alone.
  EXPECT_FALSE(file.Open(folder.ProgramPath().c_str(), u"rb"));
  EXPECT_FALSE(file.Open(folder.ProgramPath(u"none").c_str(), u"rb"));
  EXPECT_FALSE(file.IsOpen());
  // With no file open the read fails before it touches the null destination.
  EXPECT_FALSE(file.ReadBytes(nullptr, 1));
}

TEST_F(FileTest, ExistenceAndInformation) {
  folder.Write("data.bin", std::string(1234, 'd'));
  EXPECT_TRUE(FileExists(folder.ProgramPath(u"data.bin").c_str()));
  EXPECT_FALSE(FileExists(folder.ProgramPath(u"none.bin").c_str()));
  // A folder does not count as an existing file here, whereas GetFileInfo below accepts it and
  // sets the directory bit.
  EXPECT_FALSE(FileExists(folder.ProgramPath().c_str()));

  FileInfo info;
  ASSERT_TRUE(GetFileInfo(folder.ProgramPath(u"data.bin").c_str(), info));
  EXPECT_EQ(info.size, 1234u);
  EXPECT_EQ(info.attributes & kFileAttributeDirectory, 0u);
  // Only the seven lowest attribute bits may be set for a plain file.
  EXPECT_EQ(info.attributes & ~0x7Fu, 0u);
  EXPECT_GT(info.lastWriteTime, 116444736000000000u);  // after 1970
  ASSERT_TRUE(GetFileInfo(folder.ProgramPath().c_str(), info));
  EXPECT_NE(info.attributes & kFileAttributeDirectory, 0u);
  EXPECT_FALSE(GetFileInfo(nullptr, info));
  // A name of 300 characters is longer than the 255 that common file systems allow.
  EXPECT_FALSE(GetFileInfo(folder.ProgramPath(std::u16string(300, u'x')).c_str(), info));
  EXPECT_FALSE(GetFileInfo(folder.ProgramPath(u"none.bin").c_str(), info));
}

TEST_F(FileTest, CreateDirectoryPathMakesEveryFolder) {
  // With true the last part is taken as a file name, so only a and a/b are made; with false,
  // below, the last part becomes a folder too. Both separators are accepted, and folders that
  // exist are no obstacle.
  CreateDirectoryPath(folder.ProgramPath(u"a/b\\c.txt").c_str(), true);
  EXPECT_TRUE(fs::is_directory(folder.Path() / "a"));
  EXPECT_TRUE(fs::is_directory(folder.Path() / "a/b"));
  EXPECT_FALSE(fs::exists(folder.Path() / "a/b/c.txt"));
  CreateDirectoryPath(folder.ProgramPath(u"a\\b\\c\\d").c_str(), false);
  EXPECT_TRUE(fs::is_directory(folder.Path() / "a/b/c/d"));
}

TEST_F(FileTest, DeleteDirectoryTreeRemovesEverythingBelow) {
  folder.Write("tree/one.txt", "1");
  folder.Write("tree/sub/two.txt", "2");
  folder.Write("tree/sub/deeper/three.txt", "3");
  fs::create_directories(folder.Path() / "tree/empty");
  EXPECT_TRUE(DeleteDirectoryTree(folder.ProgramPath(u"tree").c_str()));
  EXPECT_FALSE(fs::exists(folder.Path() / "tree"));
  EXPECT_TRUE(fs::exists(folder.Path()));
  // The tree is already gone, and a missing folder counts as failure.
  EXPECT_FALSE(DeleteDirectoryTree(folder.ProgramPath(u"tree").c_str()));
  EXPECT_FALSE(DeleteDirectoryTree(nullptr));
  EXPECT_FALSE(DeleteDirectoryTree(u""));
}

TEST_F(FileTest, DeleteDirectoryTreeIgnoresTrailingSeparators) {
  for (const char16_t* name : {u"tree\\", u"tree/", u"tree\\/\\"}) {
    // Each round deletes the tree, so it is built again for the next spelling.
    folder.Write("tree/sub/file.txt", "x");
    EXPECT_TRUE(DeleteDirectoryTree(folder.ProgramPath(name).c_str())) << testing::PrintToString(std::u16string(name));
    EXPECT_FALSE(fs::exists(folder.Path() / "tree"));
  }
}

TEST_F(FileTest, DeleteDirectoryTreeLeavesTheTargetOfALinkAlone) {
  folder.Write("keep/precious.txt", "keep");
  folder.Write("tree/file.txt", "x");
  std::error_code ec;
  fs::create_directory_symlink(folder.Path() / "keep", folder.Path() / "tree/link", ec);
  // Creating links may need a right that the account lacks, as on Windows; the test then has
  // nothing to check.
  if (ec) GTEST_SKIP() << "no folder links here: " << ec.message();
  fs::create_directory_symlink(folder.Path() / "keep", folder.Path() / "toplink", ec);
  ASSERT_FALSE(ec);

  EXPECT_TRUE(DeleteDirectoryTree(folder.ProgramPath(u"tree").c_str()));
  EXPECT_FALSE(fs::exists(folder.Path() / "tree"));
  EXPECT_TRUE(fs::exists(folder.Path() / "keep/precious.txt"));

  // Given the link itself, only the link goes.
  EXPECT_TRUE(DeleteDirectoryTree(folder.ProgramPath(u"toplink").c_str()));
  // symlink_status looks at the entry itself, whereas exists on the path would follow the link and
  // report on its target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() / "toplink")));
  EXPECT_TRUE(fs::exists(folder.Path() / "keep/precious.txt"));
}

TEST_F(FileTest, FileFindListsMatchingEntries) {
  folder.Write("x.txt", "x");
  folder.Write("y.png", "yy");
  folder.Write("noext", "n");
  fs::create_directories(folder.Path() / "sub");

  Storage::cFileFind find;
  // Sets, because the order in which a folder lists its entries is not fixed.
  std::set<std::u16string> names;
  std::set<std::u16string> folders;
  // FindFirst already stands on the first match, hence the do-while. "*.*" also matches names
  // without a dot, such as noext.
  ASSERT_TRUE(find.FindFirst(folder.ProgramPath(u"*.*").c_str()));
  do {
    // The entries for the folder itself and its parent may be listed and are not wanted here.
    if (find.IsDots()) continue;
    names.insert(Text(find.GetFileName()));
    if (find.IsDirectory()) folders.insert(Text(find.GetFileName()));
    EXPECT_EQ(Text(find.GetFilePath()), folder.ProgramPath(Text(find.GetFileName())));
  } while (find.FindNext());
  EXPECT_EQ(names, (std::set<std::u16string>{u"x.txt", u"y.png", u"noext", u"sub"}));
  EXPECT_EQ(folders, (std::set<std::u16string>{u"sub"}));

  // The pattern's upper case must still find y.png, so matching ignores case. The same object
  // starts a new search without being closed first.
  ASSERT_TRUE(find.FindFirst(folder.ProgramPath(u"*.PNG").c_str()));
  EXPECT_EQ(Text(find.GetFileName()), u"y.png");
  EXPECT_EQ(find.GetSize(), 2u);
  EXPECT_FALSE(find.IsDirectory());
  EXPECT_FALSE(find.FindNext());

  EXPECT_FALSE(find.FindFirst(folder.ProgramPath(u"*.gif").c_str()));
  // A search without a match leaves the object closed, although an earlier search with it had
  // succeeded.
  EXPECT_FALSE(find.IsOpen());
  EXPECT_FALSE(find.FindFirst(folder.ProgramPath(u"missing\\*.*").c_str()));
}
