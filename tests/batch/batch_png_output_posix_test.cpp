// What a batch run writes as PNG, against the pipeline run on the whole loaded
// picture (the road every file took before JPEGs were resized while decoding):
// the same pixels for every job, 24-bit RGB where the result is opaque and RGBA
// where it is not, read back by our reader and by ImageMagick, an independent one.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "batch/batch_test_util.h"
#include "batch/batch_thread.h"
#include "document/group.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "fileformats/kit_magick_oracle.h"
#include "fileformats/native/document_picture.h"

using namespace Morlaven;
using BatchTest::cFolder;

namespace {

class cOwner : public cBatchOwner {
 public:
  void BatchFileDone(std::uint64_t, const Container::cWideString&, bool ok, const Container::cWideString&) override {
    oks.push_back(ok);
  }
  void BatchFinished() override { ++finished; }
  std::vector<bool> oks;
  int finished = 0;
};

// The worker's steps run on this thread until the list is done.
std::vector<bool> RunList(const cBatchJob& job, const std::vector<std::u16string>& paths, const cMvScene* scene,
                      int threads) {
  cOwner owner;
  cBatchThread worker;
  worker.threads = threads;
  worker.clock = [] { return cBatchDate{2026, 3, 4}; };
  worker.Init(&job, scene, paths, &owner);
  for (int guard = 0; worker.WorkStep() && guard < 1000; ++guard) {
  }
  EXPECT_EQ(owner.finished, 1);
  return owner.oks;
}

// A photo-like picture: gradients with noise, opaque, or with alpha across.
Painter::cPicture Photo(int w, int h, bool translucent) {
  Painter::cPicture p;
  p.Create32(w, h);
  std::mt19937 rng(5);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t n = rng();
      const std::uint32_t a = translucent ? std::uint32_t(40 + (x * 200) / w) : 255;
      Painter::StorePixel(p.PixelAt(x, y), a << 24 | ((x * 255 / w + (n & 31)) & 255) << 16 |
                                               ((y * 255 / h + ((n >> 5) & 31)) & 255) << 8 | ((x + y) & 255));
    }
  return p;
}

// The old road: the file loaded whole, then the pipeline.
Painter::cPicture Expected(const cBatchJob& job, const std::u16string& path, const cMvScene* scene) {
  Painter::cPicture loaded, result;
  cMvPictureFileFactory factory;
  EXPECT_TRUE(factory.LoadPicture(loaded, path.c_str()));
  std::unique_ptr<cMvScene> copy;
  if (scene) copy = std::make_unique<cMvScene>(*scene);
  job.Apply(result, loaded, copy.get());
  return result;
}

bool Opaque(const Painter::cPicture& p) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.PixelAt(x, y)[3] != 255) return false;
  return true;
}

}  // namespace

TEST(BatchPngOutput, SamePixelsAsTheWholePictureRoadRgbWhereOpaque) {
  const bool magick = KitMagick::HaveImageMagick();
  cFolder folder;
  const std::u16string photo = folder.File("photo.jpg"), grey = folder.File("grey.jpeg"),
                       faint = folder.File("faint.png");
  {
    cMvPictureFileFactory factory;
    PictureFile::cPictureSaveOptions options;
    options.quality = 85;
    Painter::cPicture p = Photo(403, 301, false);
    p.SetInfo(BatchTest::Record(1, true));
    ASSERT_TRUE(factory.SavePicture(p, photo.c_str(), options));
    ASSERT_TRUE(factory.SavePicture(Photo(64, 48, true), faint.c_str(), options));
  }
  // A one-channel JPEG, which the decoder widens to B, G, R itself (made by ImageMagick
  // where it is installed).
  std::vector<std::u16string> sources = {photo, faint};
  if (magick) {
    ASSERT_EQ(KitMagick::Shell("convert -size 150x97 gradient:black-white -attenuate 0.5 +noise Gaussian "
                               "-colorspace Gray -type Grayscale -quality 80 '" +
                               std::filesystem::path(grey).string() + "' 2>/dev/null"),
              0);
    sources.push_back(grey);
  }

  // An overlay square placed by the anchor, as the insert scene holds it.
  cMvScene overlay;
  overlay.SetSize({200, 100});
  {
    auto square = std::make_unique<cMvImage>();
    square->CreatePicture({10, 10});
    square->picture.Fill(0xFF0000FFu);
    square->SetPosition(185, 83);
    overlay.root.AddChild(std::move(square));
    overlay.root.UpdateBounds();
  }
  const struct {
    const char* name;
    std::function<void(cBatchJob&)> set;
    bool withScene;
  } jobs[] = {
      {"width 100", [](cBatchJob& j) { j.resizeMode = 1, j.resizeWidth = 100; }, false},
      {"100 x 37", [](cBatchJob& j) { j.resizeMode = 3, j.resizeWidth = 100, j.resizeHeight = 37; }, false},
      {"longer side 90", [](cBatchJob& j) { j.resizeMode = 4, j.resizeWidth = 90; }, false},
      {"shorter side 41", [](cBatchJob& j) { j.resizeMode = 5, j.resizeWidth = 41; }, false},
      {"same size", [](cBatchJob& j) { j.resizeMode = 3, j.resizeWidth = 403, j.resizeHeight = 301; }, false},
      {"inverted after", [](cBatchJob& j) { j.resizeMode = 1, j.resizeWidth = 100, j.AddFilterByNumber(0, 19); },
       false},
      {"overlay after", [](cBatchJob& j) { j.resizeMode = 1, j.resizeWidth = 120, j.anchor = 8; }, true},
      {"Exif removed", [](cBatchJob& j) { j.resizeMode = 2, j.resizeHeight = 50, j.removeExif = true; }, false},
      {"crop that does not fit", [](cBatchJob& j) { j.resizeMode = 1, j.resizeWidth = 60, j.cropRight = 9999, j.cropBottom = 5; },
       false},
      // These turn or cut the whole picture first, or enlarge it.
      {"turned first", [](cBatchJob& j) { j.resizeMode = 1, j.resizeWidth = 77, j.rotation = 2; }, false},
      {"cropped first", [](cBatchJob& j) { j.resizeMode = 1, j.resizeWidth = 50, j.cropLeft = 3, j.cropTop = 5, j.cropRight = 60, j.cropBottom = 40; },
       false},
      {"enlarged", [](cBatchJob& j) { j.resizeMode = 1, j.resizeWidth = 500; }, false},
  };
  int index = 0;
  for (const auto& c : jobs) {
    for (int threads : {1, 8}) {
      SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
      cBatchJob job;
      c.set(job);
      job.namePieces[0] = {2, u""};
      job.outputFolderMode = 2;
      job.changeFormat = true;
      job.formatExtension = u"png";
      const auto out = folder.path / ("out" + std::to_string(index++));
      std::filesystem::create_directories(out);
      job.chosenFolder = out.u16string().c_str();
      const cMvScene* scene = c.withScene ? &overlay : nullptr;
      const std::vector<bool> oks = RunList(job, sources, scene, threads);
      ASSERT_EQ(oks, std::vector<bool>(sources.size(), true));
      for (const std::u16string& source : sources) {
        const std::string stem = std::filesystem::path(source).stem().string();
        SCOPED_TRACE(stem);
        const auto written = out / (stem + ".png");
        const Painter::cPicture expected = Expected(job, source, scene);
        ASSERT_FALSE(expected.IsEmpty());
        const std::vector<std::uint8_t> bytes = ReadBytes(written);
        ASSERT_GT(bytes.size(), 25u);
        // IHDR's colour type: 2 RGB, 6 RGBA.
        EXPECT_EQ(int(bytes[25]), Opaque(expected) ? 2 : 6);
        Painter::cPicture back, back32;
        ASSERT_TRUE(cMvPictureFileFactory().LoadPicture(back, written.u16string().c_str()));
        back32.Assign(back);
        ASSERT_EQ(back32.width, expected.width);
        ASSERT_EQ(back32.height, expected.height);
        int wrong = 0;
        for (int y = 0; y < expected.height; ++y)
          for (int x = 0; x < expected.width; ++x)
            if (back32.GetPixel(x, y) != expected.GetPixel(x, y) && wrong++ < 3)
              ADD_FAILURE() << x << "," << y << ": " << std::hex << back32.GetPixel(x, y) << " not "
                            << expected.GetPixel(x, y);
        EXPECT_EQ(wrong, 0);
        if (magick) {
          EXPECT_EQ(KitMagick::MagickRgba(written), KitMagick::PictureRgba(expected));
        }
      }
    }
  }
}
