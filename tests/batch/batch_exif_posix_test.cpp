// The Exif orientation of the JPEGs a batch run writes, read back by exiftool,
// an independent reader: 1 once the pixels stand upright, the source's own value
// while they were not turned. Skipped where exiftool is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "batch/batch_test_util.h"
#include "batch/batch_thread.h"
#include "fileformats/native/document_picture.h"

using namespace Morlaven;
using BatchTest::cFolder;

namespace {

std::string Exiftool(const std::filesystem::path& file, const char* tag) {
  const std::string command = "exiftool -n -s3 -" + std::string(tag) + " '" + file.string() + "' 2>/dev/null";
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[256];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace

TEST(BatchExif, WrittenOrientationIsUprightOrTheSourcesOwn) {
  if (std::system("exiftool -ver >/dev/null 2>&1") != 0) GTEST_SKIP() << "exiftool not installed";
  struct cCase {
    const char* name;
    std::uint32_t stored;  // the source's orientation
    int rotation;
    bool fromExif;
    int resizeMode;
    const char* written;  // as exiftool reads it back
    const char* size;     // "width height" of the output
  };
  const cCase cases[] = {
      {"turned by hand", 1, 1, false, 0, "1", "6 8"},
      {"turned by hand from 6", 6, 2, false, 0, "1", "6 8"},
      {"turned by its record", 6, 0, true, 0, "1", "6 8"},
      {"resized only", 6, 0, false, 1, "6", "4 3"},
      {"upright already", 1, 0, true, 1, "1", "4 3"},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    cFolder folder;
    const auto input = folder.File("photo.jpg");
    {
      Painter::cPicture p;
      ASSERT_TRUE(p.Create32(8, 6));
      p.Fill(0xFF808080u);
      auto record = std::make_unique<PictureFile::cExifInfo>();
      record->SetOrientation(std::uint16_t(c.stored));
      p.SetInfo(std::move(record));
      cMvPictureFileFactory factory;
      ASSERT_TRUE(factory.SavePicture(p, input.c_str(), PictureFile::cPictureSaveOptions{}));
    }
    ASSERT_EQ(Exiftool(folder.path / "photo.jpg", "Orientation"), std::to_string(c.stored));
    cBatchJob job;
    job.rotation = c.rotation;
    job.exifAutoRotate = c.fromExif;
    job.resizeMode = c.resizeMode;
    job.resizeWidth = 4;
    const auto output = folder.File("out.jpg");
    cBatchThread worker;
    ASSERT_TRUE(worker.ProcessFile(input.c_str(), Container::cWideString(output.c_str()), job, nullptr));
    EXPECT_EQ(Exiftool(folder.path / "out.jpg", "Orientation"), c.written);
    EXPECT_EQ(Exiftool(folder.path / "out.jpg", "ImageSize"), c.size);
  }
}
