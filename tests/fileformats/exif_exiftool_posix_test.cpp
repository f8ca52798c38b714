// exiftool, an independent reader, must see in a block we wrote the tag values we
// put there. Skipped where exiftool is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "../foundation/scratch_folder.h"
#include "fileformats/exif/exif_block.h"
#include "fileformats/pictures/jpeg_file.h"
#include "raster/picture.h"

using namespace PictureFile;

namespace {

// Splits each word into bytes, lowest first, whatever byte order the block will have. The test
// uses the same tags for II and MM and expects the same values, so the swap for MM is left to the
// writer.
cExifTag Tag(std::uint16_t tag, std::uint16_t type, std::uint32_t count,
             std::initializer_list<std::uint32_t> words = {}) {
  cExifTag t;
  t.tag = tag;
  t.type = type;
  t.count = count;
  for (std::uint32_t w : words)
    for (int i = 0; i < 4; ++i) t.data.push_back(std::uint8_t(w >> (8 * i)));
  return t;
}

// For values that fit in the tag's own four bytes; longer ones go through Tag or Text.
cExifTag Inline(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t v) {
  cExifTag t = Tag(tag, type, count);
  t.SetValue32(v);
  return t;
}

// The length is explicit so that a caller can count a closing NUL, as in "N\0" with 2, or leave it
// out, as in "0232" with 4.
cExifTag Text(std::uint16_t tag, const char* s, std::size_t n) {
  cExifTag t;
  t.tag = tag;
  cExifInfo::SetTagText(t, std::string_view(s, n));
  return t;
}

// Returns an empty string if the command cannot be started. Callers add 2>&1, so messages on the
// error stream are part of the result.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

TEST(ExifExiftool, ReadsTheTagsWeWrote) {
  if (std::system("exiftool -ver >/dev/null 2>&1") != 0) GTEST_SKIP() << "exiftool not installed";
  cScratchFolder folder;
  for (bool be : {false, true}) {
    SCOPED_TRACE(be ? "MM" : "II");
    cExifInfo info;
    info.bigEndian = be;
    // 0x8825 and 0x8769 point to the GPS and Exif directories. They are 0 here because the
    // positions are not known until LayoutOffsets has run.
    info.ifd0.tags = {Text(0x010F, "Morlaven\0", 9), Inline(0x0112, 3, 1, 3),
                      Tag(0x011A, 5, 1, {300, 1}), Inline(0x0128, 3, 1, 2),
                      Inline(0x8825, 4, 1, 0), Text(0x0131, "Morlaven Pro\0", 13),
                      Inline(0x8769, 4, 1, 0)};
    // Two shorts share one value: 800 in the low half and 1600 in the high half, read back as "800
    // 1600". The exposure compensation is signed, so 0xFFFFFFFF over 2 means -1/2.
    info.exifIfd.tags = {Tag(0x829A, 5, 1, {1, 125}), Tag(0x829D, 5, 1, {28, 10}),
                         Inline(0x8827, 3, 2, 800 | 1600u << 16), Text(0x9000, "0232", 4),
                         Tag(0x9204, 10, 1, {0xFFFFFFFFu, 2}), Inline(0xA002, 4, 1, 4000),
                         Inline(0xA003, 3, 1, 3000)};
    // Index 3 is the Exif version, 0x9000, which the standard stores as type 7, undefined bytes,
    // and not as text.
    info.exifIfd.tags[3].type = 7;
    // 0x00000302 is stored as the bytes 2, 3, 0, 0. Positions are degrees, minutes and seconds: 37
    // + 30/60 = 37.5 and 122 + 15/60 = 122.25.
    info.gpsIfd.tags = {Inline(0, 1, 4, 0x00000302), Text(1, "N\0", 2),
                        Tag(2, 5, 3, {37, 1, 30, 1, 0, 1}), Text(3, "W\0", 2),
                        Tag(4, 5, 3, {122, 1, 15, 1, 0, 1}), Tag(6, 5, 1, {100, 1})};
    // Has to come before WriteExifBlock, or the directory pointers would still be 0.
    ASSERT_TRUE(info.LayoutOffsets(false));
    std::vector<std::uint8_t> block;
    ASSERT_TRUE(WriteExifBlock(info, block));

    // SOI, APP1 "Exif\0\0" + block, EOI.
    std::vector<std::uint8_t> file = {0xFF, 0xD8, 0xFF, 0xE1, std::uint8_t((block.size() + 8) >> 8),
                                      std::uint8_t(block.size() + 8), 'E', 'x', 'i', 'f', 0, 0};
    // The APP1 length above is high byte first and counts itself, 2 bytes, plus the 6 bytes of
    // "Exif\0\0", hence the block size + 8.
    file.insert(file.end(), block.begin(), block.end());
    file.push_back(0xFF);
    file.push_back(0xD9);
    const std::string path = (folder.Path() / (be ? "mm.jpg" : "ii.jpg")).string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before exiftool opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                               std::streamsize(file.size()));

    // With -n the values come as plain numbers, and -G1 puts the directory in front, so a tag
    // written to the wrong directory does not match.
    std::string out = RunCommand("exiftool -args -n -a -u -G1 '" + path + "' 2>&1");
    std::set<std::string> lines;
    for (std::size_t at = 0; at < out.size();) {
      std::size_t end = out.find('\n', at);
      // Keeps a last line that has no newline.
      if (end == std::string::npos) end = out.size();
      lines.insert(out.substr(at, end - at));
      at = end + 1;
    }
    const char* expected[] = {
        be ? "-File:ExifByteOrder=MM" : "-File:ExifByteOrder=II",
        "-IFD0:Make=Morlaven",
        "-IFD0:Orientation=3",
        "-IFD0:XResolution=300",
        "-IFD0:ResolutionUnit=2",
        "-IFD0:Software=Morlaven Pro",
        "-ExifIFD:ExposureTime=0.008",
        "-ExifIFD:FNumber=2.8",
        "-ExifIFD:ISO=800 1600",
        "-ExifIFD:ExifVersion=0232",
        "-ExifIFD:ExposureCompensation=-0.5",
        "-ExifIFD:ExifImageWidth=4000",
        "-ExifIFD:ExifImageHeight=3000",
        "-GPS:GPSVersionID=2 3 0 0",
        "-GPS:GPSLatitudeRef=N",
        "-GPS:GPSLatitude=37.5",
        "-GPS:GPSLongitudeRef=W",
        "-GPS:GPSLongitude=122.25",
        "-GPS:GPSAltitude=100",
    };
    for (const char* e : expected) EXPECT_TRUE(lines.count(e)) << e << "\n" << out;
    // The file has no image data, so a warning about the JPEG itself is expected; one about the
    // Exif block is not.
    for (const std::string& l : lines) {
      if (l.rfind("-ExifTool:Warning=", 0) == 0) {
        EXPECT_NE(l.find("JPEG"), std::string::npos) << l;  // only the missing image
      }
    }
  }
}

// A file with an interoperability directory, loaded and saved again: exiftool
// finds no fault in the saved file's Exif (a kept pointer to the dropped
// directory would point at unrelated bytes).
TEST(ExifExiftool, SavedFileWithInteroperabilityDirectoryHasNoWarning) {
  if (std::system("exiftool -ver >/dev/null 2>&1") != 0) GTEST_SKIP() << "exiftool not installed";
  cScratchFolder folder;
  const std::string source = (folder.Path() / "in.jpg").string();
  const std::string saved = (folder.Path() / "out.jpg").string();
  Painter::cPicture p;
  ASSERT_TRUE(p.Create(16, 8, Painter::Rgb24));
  std::memset(p.pixels, 90, std::size_t(p.stride) * 8);
  cJpegFile jpeg;
  ASSERT_TRUE(jpeg.Save(p, std::filesystem::path(source).u16string().c_str()));
  // exiftool adds the directory to a file cJpegFile wrote, changing it in place.
  ASSERT_EQ(std::system(("exiftool -q -overwrite_original -Make=Acme -ExifVersion=0232 "
                         "-ISO=200 -InteropIndex=R98 -InteropVersion=0100 '" + source +
                         "' >/dev/null 2>&1")
                            .c_str()),
            0);
  const std::string before = RunCommand("exiftool -a -G1 -s '" + source + "' 2>&1");
  // Without this check the test would pass for nothing if exiftool had not added the directory.
  ASSERT_NE(before.find("InteropIndex"), std::string::npos) << before;

  Painter::cPicture loaded;
  ASSERT_TRUE(jpeg.Load(loaded, std::filesystem::path(source).u16string().c_str()));
  ASSERT_TRUE(jpeg.Save(loaded, std::filesystem::path(saved).u16string().c_str()));
  const std::string after = RunCommand("exiftool -validate -warning -a -G1 -s '" + saved + "' 2>&1");
  // Catches both a surviving tag and a warning that names the directory.
  EXPECT_EQ(after.find("Interop"), std::string::npos) << after;
  EXPECT_EQ(after.find("Bad"), std::string::npos) << after;
  // The other tags must still be there, so dropping the whole Exif block would not pass.
  const std::string tags = RunCommand("exiftool -a -G1 -s -ISO -Make '" + saved + "' 2>&1");
  EXPECT_NE(tags.find("200"), std::string::npos) << tags;
  EXPECT_NE(tags.find("Acme"), std::string::npos) << tags;
}

}  // namespace
