// A picked picture becomes an enabled image of the current brush; anything that is not
// a readable picture changes nothing.
#include <gtest/gtest.h>

#include "document/image_brush.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "panels/tool/brush_image_pick.h"

namespace {

// Works on its own copy of the path and changes it on Windows alone, where forward slashes become
// backslashes.
std::u16string Native(std::u16string path) {
#ifdef _WIN32
  for (char16_t& c : path)
    if (c == u'/') c = u'\\';
#endif
  return path;
}

class BrushImagePick : public ::testing::Test {
 protected:
  void SetUp() override {
    brush.Diameter = 16;
    // A known starting text, so that a failed pick which still wrote the name would be noticed.
    name.Assign(u"before");
  }
  cScratchFolder folder;
  PictureFile::cPictureFileFactory factory;
  Morlaven::cImageBrush brush;
  Container::cWideString name;
};

TEST_F(BrushImagePick, ReadablePictureBecomesAnEnabledBrushImage) {
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(6, 4));
  // Opaque colour in ARGB order, alpha in the top byte.
  picture.Fill(0xFF204060u);
  const std::u16string path = Native(folder.File("tip.bmp"));
  PictureFile::cPictureSaveOptions options;
  ASSERT_TRUE(factory.SavePicture(picture, path.c_str(), options));
  // ASSERT rather than EXPECT, because the checks below index the first brush image, which exists
  // only after a successful pick.
  ASSERT_TRUE(AddBrushImageFromFile(path.c_str(), factory, brush, name));
  ASSERT_EQ(brush.brushImages.size(), 1u);
  EXPECT_EQ(brush.brushImages[0].enabled, 1);
  EXPECT_EQ(brush.brushImages[0].picture.format, Painter::Argb32);
  EXPECT_EQ(brush.brushImages[0].picture.width, 6);
  EXPECT_EQ(brush.brushImages[0].picture.height, 4);
  EXPECT_EQ(brush.BrushType, 1);
  EXPECT_FALSE(brush.preparedTips.empty());  // the tips were rebuilt from it
  // The name handed back is the last part of the path, without the folder.
  EXPECT_EQ(std::u16string(name.c_str()), u"tip.bmp");
  // A second pick adds a second image.
  ASSERT_TRUE(AddBrushImageFromFile(path.c_str(), factory, brush, name));
  EXPECT_EQ(brush.brushImages.size(), 2u);
}

TEST_F(BrushImagePick, UnreadableFilesChangeNothing) {
  folder.Write("broken.bmp", "BM not really a bitmap");
  folder.Write("notes.txt", "hello");
  // Three ways to fail: a file with the bitmap signature but no valid header behind it, a plain
  // text file, and a path where nothing was written.
  for (const char* file : {"broken.bmp", "notes.txt", "missing.png"}) {
    const std::u16string path = Native(folder.File(file));
    EXPECT_FALSE(AddBrushImageFromFile(path.c_str(), factory, brush, name)) << file;
    EXPECT_TRUE(brush.brushImages.empty()) << file;
    EXPECT_EQ(brush.BrushType, 0) << file;
    EXPECT_EQ(std::u16string(name.c_str()), u"before") << file;
  }
  // An empty path is turned down like a missing file.
  EXPECT_FALSE(AddBrushImageFromFile(u"", factory, brush, name));
}

}  // namespace
