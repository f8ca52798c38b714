// Every format the capture page offers has a writer: a 4 x 4 capture saves in each, as
// the capture saver hands it to the program's picture-file factory. A metafile has none,
// which is why it is not offered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fileformats/native/document_picture.h"
#include "foundation/scratch_folder.h"
#include "raster/picture.h"
#include "settings/capture_formats.h"

TEST(CaptureFormats, EachListedFormatSavesASmallPictureAndAMetafileDoesNot) {
  cScratchFolder folder;
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(4, 4));
  picture.Fill(0xFF336699u);
  Morlaven::cMvPictureFileFactory factory;
  const PictureFile::cPictureSaveOptions options;  // what the capture saver gives
  for (const char16_t* format : kCaptureFileFormats) {
    const std::u16string path = folder.File("capture.") + format;
    std::string name(format, format + std::char_traits<char16_t>::length(format));
    EXPECT_TRUE(factory.SavePicture(picture, path.c_str(), options)) << name;
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(std::filesystem::path(path), ec), 0u) << name;
  }
  EXPECT_FALSE(factory.SavePicture(picture, folder.File("capture.wmf").c_str(), options));

  struct cCase {
    const char16_t* text;
    std::ptrdiff_t index;
  } cases[] = {{u"png", 0}, {u"JPG", 1}, {u"Tmv", 15}, {u"wmf", -1}, {u"", -1}, {u"jpeg", -1}};
  for (const cCase& c : cases) EXPECT_EQ(FindCaptureFileFormat(Container::cWideString(c.text)), c.index);
}
