// A document read reduced (cTMvFile::LoadReduced, the home page's road for documents too
// large to read whole) gives its composite reduced: the slow reference renders the whole
// composite and stretches it by area average to the same size. Every blend mode a layer
// can be given, at full and half opacity, with and without a layer mask, over a
// background whose colours change inside each reduced pixel, the layer's edges inside
// reduced pixels, and a canvas large enough that its images are read a band at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "document/picture_object.h"
#include "document/scene.h"
#include "fileformats/native/document_picture.h"
#include "fileformats/native/mv_file.h"
#include "native_test_util.h"
#include "raster/blend/blend_modes.h"

namespace {

struct cScratchBytes {
  static std::string Read(const std::u16string& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::u16string& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }
};

void Noise(Painter::cPicture& picture, std::int32_t w, std::int32_t h, std::uint32_t seed, bool varyAlpha) {
  ASSERT_TRUE(picture.Create32(w, h));
  std::mt19937 random(seed);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      std::uint32_t c = std::uint32_t(random()) & 0xFFFFFFu;
      const std::uint32_t a = varyAlpha ? (x * 7 + y * 3) % 256 : 255u;
      picture.SetPixel({x, y}, c | a << 24);
    }
}

// The slow reference: the whole composite, then the area average onto the size.
Painter::cPicture CompositeReduced(const std::u16string& path, cPoint size) {
  Morlaven::cMvScene scene;
  Morlaven::cMvFile file;
  Painter::cPicture reduced;
  if (!file.LoadDocument(path.c_str(), scene)) return reduced;
  scene.Render();
  if (!reduced.Create32(size.x, size.y)) return reduced;
  reduced.Fill(0);
  reduced.StretchFrom(cRect(0, 0, size.x, size.y), scene.composite, cRect(0, 0, scene.width, scene.height), 2);
  return reduced;
}

// The largest difference of any byte of any pixel.
int Worst(const Painter::cPicture& a, const Painter::cPicture& b) {
  if (a.width != b.width || a.height != b.height) return 1000;
  int worst = 0;
  for (std::int32_t y = 0; y < a.height; ++y)
    for (std::int32_t x = 0; x < a.width; ++x) {
      const std::uint32_t p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      for (int k = 0; k < 4; ++k)
        worst = std::max(worst, std::abs(int((p >> (8 * k)) & 255) - int((q >> (8 * k)) & 255)));
    }
  return worst;
}

}  // namespace

TEST(DocumentReduced, EveryBlendModeGivesTheCompositeReduced) {
  NativeTest::cTempFolder folder;
  const std::u16string path = folder.File("modes.tmv");
  const cPoint canvas{400, 300}, size{37, 29};
  // Every mode a layer's combo box offers, and the ones with a text that draw nothing.
  for (std::int32_t mode = 0; mode < Painter::BlendModeReplace; ++mode)
    for (const std::uint8_t opacity : {std::uint8_t(255), std::uint8_t(128)})
      for (const bool masked : {false, true}) {
        SCOPED_TRACE("mode " + std::to_string(mode) + " opacity " + std::to_string(opacity) +
                     (masked ? " masked" : ""));
        Morlaven::cMvScene scene;
        ASSERT_TRUE(scene.SetSize(canvas));
        auto background = std::make_unique<Morlaven::cMvBackground>();
        Noise(background->picture, canvas.x, canvas.y, 5, false);
        scene.root.AddChild(std::move(background));
        // Over part of the canvas, its edges inside reduced pixels, its alpha changing.
        auto layer = std::make_unique<Morlaven::cMvImage>();
        Noise(layer->picture, 330, 250, 9 + std::uint32_t(mode), true);
        layer->SetPosition(37, 23);
        layer->blendMode = mode;
        layer->opacity = opacity;
        if (masked) {
          ASSERT_TRUE(layer->CreateLayerMask());
          Painter::cPicture& mask = layer->layerMask->picture;
          ASSERT_TRUE(mask.Create32(330, 250));
          for (std::int32_t y = 0; y < 250; ++y)
            for (std::int32_t x = 0; x < 330; ++x) {
              const std::uint32_t r = std::uint32_t(x * 255 / 329);
              mask.SetPixel({x, y}, 0xFF000000u | r << 16 | r << 8 | r);
            }
        }
        scene.root.AddChild(std::move(layer));
        Morlaven::cMvFile writer;
        ASSERT_TRUE(writer.SaveDocument(path.c_str(), scene));

        const Painter::cPicture reference = CompositeReduced(path, size);
        ASSERT_FALSE(reference.IsEmpty());
        Morlaven::cTMvFile reader;
        Painter::cPicture reduced;
        ASSERT_TRUE(reader.LoadReduced(reduced, path.c_str(), size));
        EXPECT_EQ(Worst(reduced, reference), 0);
      }
}

// The case of the report: a grey 128 background and a black-and-white layer in
// Difference, 2 x 1 reduced to 1 x 1. The composite is 128 beside 127: reduced, 127
// (reducing each layer first gave 1).
TEST(DocumentReduced, DifferenceOfBlackAndWhiteOverGreyReducesToItsAverage) {
  NativeTest::cTempFolder folder;
  const std::u16string path = folder.File("difference.tmv");
  Morlaven::cMvScene scene;
  ASSERT_TRUE(scene.SetSize({2, 1}));
  auto background = std::make_unique<Morlaven::cMvBackground>();
  ASSERT_TRUE(background->picture.Create32(2, 1));
  background->picture.Fill(0xFF808080u);
  scene.root.AddChild(std::move(background));
  auto layer = std::make_unique<Morlaven::cMvImage>();
  ASSERT_TRUE(layer->picture.Create32(2, 1));
  layer->picture.SetPixel({0, 0}, 0xFF000000u);
  layer->picture.SetPixel({1, 0}, 0xFFFFFFFFu);
  layer->blendMode = Painter::BlendModeDifference;
  scene.root.AddChild(std::move(layer));
  Morlaven::cMvFile writer;
  ASSERT_TRUE(writer.SaveDocument(path.c_str(), scene));
  Morlaven::cTMvFile reader;
  Painter::cPicture reduced;
  ASSERT_TRUE(reader.LoadReduced(reduced, path.c_str(), {1, 1}));
  EXPECT_EQ(reduced.GetPixel(0, 0), 0xFF7F7F7Fu);
  EXPECT_EQ(Worst(reduced, CompositeReduced(path, {1, 1})), 0);
}

// Layers of every kind of placement in one document, read with a budget that lets no
// canvas-sized picture be held: the canvas-sized images stream a band at a time (one of
// them shifted off the canvas's corner), a turned one and a masked one are held whole, and
// a hidden one is never read.
TEST(DocumentReduced, StreamedAndHeldLayersTogetherGiveTheCompositeReduced) {
  NativeTest::cTempFolder folder;
  const std::u16string path = folder.File("placed.tmv");
  const cPoint canvas{1200, 900}, size{128, 96};
  Morlaven::cMvScene scene;
  ASSERT_TRUE(scene.SetSize(canvas));
  auto background = std::make_unique<Morlaven::cMvBackground>();
  Noise(background->picture, canvas.x, canvas.y, 1, false);
  scene.root.AddChild(std::move(background));
  auto shifted = std::make_unique<Morlaven::cMvImage>();
  Noise(shifted->picture, 1100, 850, 2, true);
  shifted->SetPosition(-61, 103);
  shifted->blendMode = Painter::BlendModeOverlay;
  shifted->opacity = 200;
  scene.root.AddChild(std::move(shifted));
  auto masked = std::make_unique<Morlaven::cMvImage>();
  Noise(masked->picture, 400, 300, 3, false);
  masked->SetPosition(500, 77);
  ASSERT_TRUE(masked->CreateLayerMask());
  ASSERT_TRUE(masked->layerMask->picture.Create32(400, 300));
  masked->layerMask->picture.Fill(0xFF606060u);
  masked->blendMode = Painter::BlendModeHue;
  scene.root.AddChild(std::move(masked));
  auto turned = std::make_unique<Morlaven::cMvImage>();
  Noise(turned->picture, 300, 200, 6, true);
  turned->SetPosition(300, 400);
  turned->SetAngle(0.3f);
  turned->blendMode = Painter::BlendModeMultiply;
  scene.root.AddChild(std::move(turned));
  auto hidden = std::make_unique<Morlaven::cMvImage>();
  Noise(hidden->picture, 1200, 900, 4, false);
  hidden->visible = 0;
  scene.root.AddChild(std::move(hidden));
  Morlaven::cMvFile writer;
  ASSERT_TRUE(writer.SaveDocument(path.c_str(), scene));

  const Painter::cPicture reference = CompositeReduced(path, size);
  ASSERT_FALSE(reference.IsEmpty());
  Morlaven::cTMvFile reader;
  // Less than one canvas-sized picture (4.3 MB) for the held ones.
  reader.pixelByteBudget = std::uint64_t(3) << 20;
  Painter::cPicture reduced;
  ASSERT_TRUE(reader.LoadReduced(reduced, path.c_str(), size));
  EXPECT_EQ(Worst(reduced, reference), 0);

  // A streamed plane whose packets run past its end: the read fails as the whole read
  // does, nothing written past the rows.
  Morlaven::cMvScene passed;
  Morlaven::cMvFile probe;
  probe.noComposite = true;
  probe.deferPixelBytes = 1;
  ASSERT_TRUE(probe.LoadDocument(path.c_str(), passed));
  ASSERT_FALSE(probe.deferredPictures.empty());
  const Morlaven::cMvFile::cDeferredPicture& block = probe.deferredPictures.front();
  std::string bytes = cScratchBytes::Read(path);
  for (std::uint64_t i = 0; i < block.planeBytes[0]; ++i) bytes[std::size_t(block.planeAt[0] + std::int64_t(i))] = 0x7F;
  cScratchBytes::Write(path, bytes);
  Morlaven::cTMvFile damaged;
  EXPECT_FALSE(damaged.LoadReduced(reduced, path.c_str(), size));
  EXPECT_TRUE(reduced.IsEmpty());
  Morlaven::cTMvFile whole;
  Painter::cPicture loaded;
  EXPECT_FALSE(whole.Load(loaded, path.c_str()));
}
