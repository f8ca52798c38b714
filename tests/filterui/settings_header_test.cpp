// The quick look at a filter-settings file: which filter it names, and the files it
// refuses before the record reader runs. Expected bytes are laid out by hand from the
// file layout (magic, version, record version from version 2 on, stored number).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fileformats/native/mv_file.h"
#include "filters/core/catalogue.h"
#include "filterui/settings_header.h"

using namespace Morlaven;

namespace {

std::vector<std::uint8_t> Bytes(const char magic[4], std::uint32_t version, bool recordVersion,
                                std::uint32_t stored) {
  std::vector<std::uint8_t> b(magic, magic + 4);
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(version >> (8 * i)));
  if (recordVersion) b.insert(b.end(), {0, 0});
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(stored >> (8 * i)));
  return b;
}

std::int32_t Check(const std::vector<std::uint8_t>& b) { return CheckFilterSettingsHeader(b.data(), b.size()); }

}  // namespace

TEST(FilterSettingsHeader, NamesTheFilterOfEveryLayout) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::int32_t index;
  };
  const Case cases[] = {
      // Stored 36 is the Gaussian blur (index 3), 0 the curves (25), 5 the colour balance (19).
      {"version 2 with its record version", Bytes("mvf", 2, true, 36), 3},
      {"version 1: the number right after the header", Bytes("mvf", 1, false, 0), 25},
      {"legacy document magic with version 0", Bytes("tmv", 0, false, 5), 19},
      {"the second number of an alias pair", Bytes("mvf", 2, true, 28), 7},
      {"a newer version is left to the reader", Bytes("mvf", 3, true, 26), 14},
  };
  for (const Case& c : cases) EXPECT_EQ(Check(c.bytes), c.index) << c.what;
}

TEST(FilterSettingsHeader, RefusesWhatNamesNoFilter) {
  std::vector<std::uint8_t> seven = Bytes("mvf", 2, true, 36);
  seven.resize(7);
  std::vector<std::uint8_t> noNumber = Bytes("mvf", 2, true, 36);
  noNumber.resize(13);
  std::vector<std::uint8_t> noRecordVersion = Bytes("mvf", 2, true, 36);
  noRecordVersion.resize(9);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"7 bytes", seven},
      {"record version cut short", noRecordVersion},
      {"stored number cut short", noNumber},
      {"tmv with version 1", Bytes("tmv", 1, false, 36)},
      {"mvf with version 0", Bytes("mvf", 0, false, 36)},
      {"wrong magic", Bytes("mvx", 2, true, 36)},
      {"magic without its zero byte", Bytes("mvfx", 2, true, 36)},
      {"stored number 99", Bytes("mvf", 2, true, 99)},
      {"a number without parameters", Bytes("mvf", 2, true, 88)},
      {"a negative number", Bytes("mvf", 2, true, 0xFFFFFFFFu)},
  };
  for (const Case& c : cases) EXPECT_EQ(Check(c.bytes), kNoFilter) << c.what;
  EXPECT_EQ(CheckFilterSettingsHeader(nullptr, 20), kNoFilter);
}

TEST(FilterSettingsHeader, FilesWrittenBySaveOpenAsTheSameFilter) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mv_settings_header_test";
  std::filesystem::create_directories(dir);
  const std::u16string path = (dir / "f.mvf").u16string();
  // Stored 0..15 carry a record of their own; the nine looks (79..87) have none, so
  // the writer stores 88 and the file names no filter of the list.
  for (std::int32_t stored = 0; stored <= 87; ++stored) {
    if (!(stored <= 15 || stored >= 79)) continue;
    const std::int32_t index = FactoryIndexFromStoredNumber(stored);
    ASSERT_NE(index, kNoFilter) << stored;
    std::unique_ptr<cFilter> filter = CreateFilter(index);
    ASSERT_TRUE(filter) << stored;
    filter->SetSampleParameters();
    cMvFile writer;
    ASSERT_TRUE(writer.SaveFilterSettings(*filter, path.c_str())) << stored;
    EXPECT_EQ(CheckFilterSettingsFile(path.c_str()), stored <= 15 ? index : kNoFilter) << stored;
  }
  EXPECT_EQ(CheckFilterSettingsFile((dir / "missing.mvf").u16string().c_str()), kNoFilter);
  std::ofstream(dir / "empty.mvf").close();
  EXPECT_EQ(CheckFilterSettingsFile((dir / "empty.mvf").u16string().c_str()), kNoFilter);
  std::filesystem::remove_all(dir);
}
