// The home page's recent-file thumbnails stay within their memory budget whatever the
// file, and give their pictures: each is made in a forked child whose peak resident
// memory is measured from its own start, for a document whose canvas is 32767 x 32767,
// documents of many layers and ones whose single layer is far too large to hold (composed
// a tile at a time, large images read a band of rows at a time), 16000 x 12000 and
// 24000 x 20000 JPEGs (plain and progressive) and one whose file passes half the budget
// (read from the file as they decode), PNGs of 3000 x 2000 (RGB and RGBA) and 16000 x
// 12000 (fitted a band of rows at a time as they decode), and small files of each kind.
// A progressive JPEG keeps its whole frame's coefficients at the decode scales 1/2 and
// 1/4, at 1/8 (all a thumbnail needs of these) its DC values alone: ones of 24 and 192
// megapixels give their pixels within the plain budget.
// The browser's preview of a 16000 x 12000 JPEG, sequential or progressive, is decoded
// reduced to the screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "../foundation/scratch_folder.h"
#include "browser/preview_loader.h"
#include "browser/thumbnail_loader.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "fileformats/native/document_picture.h"
#include "fileformats/native/mv_file.h"
#include "foundation/parallel.h"
#include "support/peak_in_child_posix.h"

namespace {

// What the home page gives each thumbnail (a progressive JPEG's whole frame more), and
// the peak it must stay under.
constexpr std::uint64_t kBudget = std::uint64_t(48) << 20;
constexpr std::uint64_t kWholeFrameBudget = std::uint64_t(256) << 20;
constexpr std::uint64_t kPeakLimit = std::uint64_t(64) << 20;
constexpr cPoint kBox{128, 128};
constexpr std::uint32_t kPlaceholder = 0xFFE4E4E4u;
constexpr std::uint32_t kAnyColour = 0x00000001u;

struct cOutcome {
  bool ran = false;
  bool made = false;
  std::int32_t width = 0, height = 0;
  std::uint32_t centre = 0;
  long peakKb = -1;  // resident high-water mark above the resident size at the start
};

// The thumbnail made in a forked child (one thread), its high-water mark reset first.
cOutcome ThumbnailInChild(const std::u16string& path) {
  return PeakInChild::Run<cOutcome>([&](cOutcome& out) {
    Parallel::SetThreadCount(1);
    Morlaven::cMvPictureFileFactory factory;
    std::unique_ptr<Painter::cPicture> thumbnail =
        LoadThumbnailWithinBudget(&factory, path.c_str(), kBox, nullptr, kBudget, kWholeFrameBudget);
    out.made = thumbnail != nullptr;
    if (thumbnail) {
      out.width = thumbnail->width;
      out.height = thumbnail->height;
      out.centre = thumbnail->GetPixel(thumbnail->width / 2, thumbnail->height / 2);
    }
  });
}

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// A JPEG of one colour written a row at a time by libjpeg itself (no picture of its
// size is ever held here); progressive when asked, its colours at full resolution
// (4:4:4) when asked, else at half in each direction (4:2:0).
void WriteJpeg(const std::u16string& path, std::uint32_t w, std::uint32_t h, std::uint32_t rgb, bool progressive,
               bool fullColour = false, bool noise = false) {
  FILE* file = std::fopen(Narrow(path).c_str(), "wb");
  ASSERT_NE(file, nullptr);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, noise ? 100 : 90, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  if (fullColour) cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(std::size_t(w) * 3);
  for (std::uint32_t x = 0; x < w; ++x) {
    row[x * 3] = JSAMPLE(rgb >> 16);
    row[x * 3 + 1] = JSAMPLE(rgb >> 8);
    row[x * 3 + 2] = JSAMPLE(rgb);
  }
  JSAMPROW rows[1] = {row.data()};
  std::mt19937 random(11);
  while (cinfo.next_scanline < cinfo.image_height) {
    if (noise)
      for (JSAMPLE& v : row) v = JSAMPLE(random());
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
}

void PutBe32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char(v >> (24 - 8 * i)));
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBe32(out, std::uint32_t(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  PutBe32(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// An 8-bit RGB PNG (RGBA with `alpha`, every pixel opaque): one colour, or noise; its
// rows deflated one at a time.
void WritePng(const std::u16string& path, std::uint32_t w, std::uint32_t h, std::uint32_t rgb, bool noise,
              bool alpha = false) {
  const std::size_t channels = alpha ? 4 : 3;
  std::string out("\x89PNG\r\n\x1a\n", 8), header;
  PutBe32(header, w);
  PutBe32(header, h);
  header += std::string(alpha ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5);
  PutChunk(out, "IHDR", header);
  z_stream z{};
  ASSERT_EQ(deflateInit(&z, Z_BEST_SPEED), Z_OK);
  std::string idat;
  std::vector<std::uint8_t> row(1 + std::size_t(w) * channels), buffer(1 << 16);
  std::mt19937 random(7);
  for (std::uint32_t y = 0; y < h; ++y) {
    row[0] = 0;
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint32_t c = noise ? std::uint32_t(random()) : rgb;
      row[1 + x * channels] = std::uint8_t(c >> 16);
      row[2 + x * channels] = std::uint8_t(c >> 8);
      row[3 + x * channels] = std::uint8_t(c);
      if (alpha) row[4 + x * channels] = 255;
    }
    z.next_in = row.data();
    z.avail_in = uInt(row.size());
    const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
    int result;
    do {
      z.next_out = buffer.data();
      z.avail_out = uInt(buffer.size());
      result = deflate(&z, flush);
      idat.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
  }
  deflateEnd(&z);
  PutChunk(out, "IDAT", idat);
  PutChunk(out, "IEND", std::string());
  cScratchFolder::WriteBytes(path, out);
}

// A document of `layers` layers of side x side (or w x h) in one colour.
void WriteDocument(const std::u16string& path, std::int32_t side, int layers, std::uint32_t colour,
                   std::int32_t height = 0) {
  const std::int32_t w = side, h = height ? height : side;
  Morlaven::cMvScene scene;
  ASSERT_TRUE(scene.SetSize({w, h}));
  for (int i = 0; i < layers; ++i) {
    auto image = std::make_unique<Morlaven::cMvImage>();
    ASSERT_TRUE(image->picture.Create32(w, h));
    image->picture.Fill(colour);
    scene.root.AddChild(std::move(image));
  }
  Morlaven::cMvFile file;
  ASSERT_TRUE(file.SaveDocument(path.c_str(), scene));
}

// A small document whose canvas fields then say 32767 x 32767: a canvas the program
// itself could have saved.
void WriteHugeCanvasDocument(const std::u16string& path) {
  WriteDocument(path, 16, 1, 0xFF3060C0u);
  std::string bytes = cScratchFolder::ReadBytes(path);
  // Magic, file version, scene record version, the empty name's count, then the canvas.
  ASSERT_GT(bytes.size(), 22u);
  const std::uint32_t side = 32767;
  for (std::size_t at : {std::size_t(14), std::size_t(18)}) {
    std::uint32_t old = 0;
    std::memcpy(&old, bytes.data() + at, 4);
    ASSERT_EQ(old, 16u);
    std::memcpy(bytes.data() + at, &side, 4);
  }
  cScratchFolder::WriteBytes(path, bytes);
  PictureFile::cPictureInfo info;
  Morlaven::cTMvFile reader;
  ASSERT_TRUE(reader.GetInfo(info, path.c_str()));
  ASSERT_EQ(info.width, 32767);
  ASSERT_EQ(info.height, 32767);
}

// A picture of w x h whose colour runs from `from` at the top left to `to` at the bottom
// right (each channel across and down by halves; across alone for a flat picture), with
// the given alpha.
void Ramp(Painter::cPicture& picture, std::int32_t w, std::int32_t h, std::uint32_t from, std::uint32_t to,
          std::uint32_t alpha) {
  const bool flat = w > 4 * h;
  ASSERT_TRUE(picture.Create32(w, h));
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x) {
      std::uint32_t c = alpha << 24;
      for (int k = 0; k < 3; ++k) {
        const std::int64_t a = (from >> (8 * k)) & 255, b = (to >> (8 * k)) & 255;
        const std::int64_t v =
            flat ? a + (b - a) * x / std::max(1, w - 1)
                 : a + (b - a) * (std::int64_t(x) * (h - 1) + std::int64_t(y) * (w - 1)) /
                       std::max<std::int64_t>(1, 2 * std::int64_t(w - 1) * (h - 1));
        c |= std::uint32_t(v) << (8 * k);
      }
      picture.SetPixel({x, y}, c);
    }
}

// A document as a user builds one: a background of the canvas's size, an image over part
// of it, a half-transparent layer over the whole canvas in multiply at opacity 200, a
// turned picture inside the second's area, and a hidden group holding one more layer.
void WriteLayeredDocument(const std::u16string& path, std::int32_t w, std::int32_t h) {
  Morlaven::cMvScene scene;
  ASSERT_TRUE(scene.SetSize({w, h}));
  auto background = std::make_unique<Morlaven::cMvBackground>();
  Ramp(background->picture, w, h, 0x102040u, 0xF0C060u, 255);
  scene.root.AddChild(std::move(background));
  const cRect inner(w * 2 / 15, h * 3 / 20, w * 11 / 15, h * 3 / 4);
  auto image = std::make_unique<Morlaven::cMvImage>();
  Ramp(image->picture, inner.Width(), inner.Height(), 0x2080C0u, 0x20E0F0u, 255);
  image->SetPosition(inner.left, inner.top);
  scene.root.AddChild(std::move(image));
  auto veil = std::make_unique<Morlaven::cMvImage>();
  Ramp(veil->picture, w, h, 0xFFD040u, 0x80FFFFu, 128);
  veil->blendMode = 14;  // multiply
  veil->opacity = 200;
  scene.root.AddChild(std::move(veil));
  auto turned = std::make_unique<Morlaven::cMvImage>();
  ASSERT_TRUE(turned->picture.Create32(inner.Width() * 2 / 5, inner.Height() * 2 / 5));
  turned->picture.Fill(0xFFB03070u);
  turned->SetPosition(inner.left + inner.Width() * 2 / 5, inner.top + inner.Height() / 10);
  turned->SetAngle(w > 4 * h ? 0.02f : 0.3f);  // a flat canvas leaves little room to turn
  const cRect turnedBox = turned->GetBounds(true);
  ASSERT_TRUE(inner.left < turnedBox.left && inner.top < turnedBox.top && turnedBox.right < inner.right &&
              turnedBox.bottom < inner.bottom)
      << "the turned layer leaves the image's area";
  scene.root.AddChild(std::move(turned));
  auto group = std::make_unique<Morlaven::cMvGroup>();
  group->visible = 0;
  auto hidden = std::make_unique<Morlaven::cMvImage>();
  ASSERT_TRUE(hidden->picture.Create32(w / 3, h / 3));
  hidden->picture.Fill(0xFF00FF00u);
  group->AddChild(std::move(hidden));
  scene.root.AddChild(std::move(group));
  Morlaven::cMvFile file;
  ASSERT_TRUE(file.SaveDocument(path.c_str(), scene));
}

// The slow reference: the document read whole, its composite rendered and reduced.
std::unique_ptr<Painter::cPicture> WholeCompositeReduced(const std::u16string& path) {
  Morlaven::cMvScene scene;
  Morlaven::cMvFile file;
  if (!file.LoadDocument(path.c_str(), scene)) return nullptr;
  scene.Render();
  return MakeFittedThumbnail(kBox, scene.composite, true, nullptr);
}

}  // namespace

// A document too large to read whole within the budget is composed a tile at a time: its
// thumbnail is the whole composite reduced, for a 3000 x 2000 document of canvas-sized
// layers (in bands of whole rows) and for an 8200 x 400 one (whose rows are too long for
// that: in tiles across). Only the turned layer, drawn through its transform into each
// tile, may differ by a little.
TEST(ThumbnailMemory, ADocumentComposedInTilesIsItsCompositeReduced) {
  for (const cPoint canvas : {cPoint{3000, 2000}, cPoint{8200, 400}}) {
    SCOPED_TRACE(std::to_string(canvas.x) + " x " + std::to_string(canvas.y));
    cScratchFolder folder;
    const std::u16string path = folder.File("layers.tmv");
    WriteLayeredDocument(path, canvas.x, canvas.y);
    const std::unique_ptr<Painter::cPicture> reference = WholeCompositeReduced(path);
    ASSERT_TRUE(reference);
    Morlaven::cMvPictureFileFactory factory;
    const std::unique_ptr<Painter::cPicture> thumbnail =
        LoadThumbnailWithinBudget(&factory, path.c_str(), kBox, nullptr, kBudget, kWholeFrameBudget);
    ASSERT_TRUE(thumbnail);
    ASSERT_EQ(thumbnail->width, reference->width);
    ASSERT_EQ(thumbnail->height, reference->height);
    int worst = 0;
    for (std::int32_t y = 0; y < reference->height; ++y)
      for (std::int32_t x = 0; x < reference->width; ++x) {
        const std::uint32_t a = thumbnail->GetPixel(x, y), b = reference->GetPixel(x, y);
        for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int((a >> (8 * k)) & 255) - int((b >> (8 * k)) & 255)));
      }
    EXPECT_LE(worst, 2);
    // Not the stand-in: the turned layer's colour shows.
    EXPECT_NE(thumbnail->GetPixel(thumbnail->width / 2, thumbnail->height / 2), kPlaceholder);
  }
}

TEST(ThumbnailMemory, RecentFilesOfAnySizeStayWithinTheBudget) {
  cScratchFolder folder;
  const std::u16string hugeCanvas = folder.File("huge.tmv"), layered = folder.File("layers.tmv"),
                       smallDocument = folder.File("small.tmv"), userDocument = folder.File("user.tmv"),
                       bigLayer = folder.File("big-layer.tmv"), photo = folder.File("photo.jpg"),
                       progressive = folder.File("progressive.jpg"), smallPhoto = folder.File("small.jpg"),
                       bigPng = folder.File("big.png"), noisyPng = folder.File("noise.png"),
                       smallPng = folder.File("small.png"), saved = folder.File("saved.jpg"),
                       fullColour = folder.File("full-colour.jpg"), vast = folder.File("vast.jpg"),
                       bulky = folder.File("bulky.jpg"), photoPng = folder.File("photo.png"),
                       alphaPng = folder.File("alpha.png"), wideDocument = folder.File("wide.tmv");
  WriteHugeCanvasDocument(hugeCanvas);
  // 24 layers of 1200 x 1200: a small file that reads back as 138 MB of pixels.
  WriteDocument(layered, 1200, 24, 0xFF3060C0u);
  WriteDocument(smallDocument, 300, 2, 0xFF3060C0u);
  // A 3000 x 2000 document of four layers, two of the canvas's size (55 MB of pixels),
  // and one whose single layer takes 49 MB.
  WriteLayeredDocument(userDocument, 3000, 2000);
  WriteDocument(bigLayer, 3500, 1, 0xFF3060C0u);
  // 8000 x 6000 in one layer: 192 MB of pixels in a small file.
  WriteDocument(wideDocument, 8000, 1, 0xFF40A0E0u, 6000);
  WriteJpeg(photo, 16000, 12000, 0x4080C0u, false);
  // Whole-frame coefficients: 4.5 million blocks of 64 two-byte values (576 MB) for
  // libjpeg at any decode scale; at 1/8 one DC value a block (9 MB) is read instead.
  WriteJpeg(progressive, 16000, 12000, 0x4080C0u, true);
  // 24 megapixels as the program saves them (progressive 4:2:0), and at 4:4:4: 72 and
  // 144 MB of coefficients for libjpeg, decoded at 1/8 from their DC values instead.
  WriteJpeg(saved, 6000, 4000, 0xC04080u, true);
  WriteJpeg(fullColour, 6000, 4000, 0x40C080u, true, true);
  WriteJpeg(smallPhoto, 640, 480, 0x4080C0u, true);
  // 24000 x 20000: decoded at 1/8 (3000 x 2500) beside its 32-bit copy it passes the
  // budget, though the decode alone and the small file would not.
  WriteJpeg(vast, 24000, 20000, 0x4080C0u, false);
  // Noise at quality 100: a file of over 30 MB, more than half the budget, whose header
  // would be read from the whole file held in memory.
  WriteJpeg(bulky, 4000, 3500, 0, false, true, true);
  ASSERT_GT(std::filesystem::file_size(Narrow(bulky)), kBudget / 2);
  WritePng(bigPng, 16000, 12000, 0x20A040u, false);
  // 1400 x 1000 of noise: a 4 MB file whose decode fits.
  WritePng(noisyPng, 1400, 1000, 0, true);
  WritePng(smallPng, 400, 200, 0x20A040u, false);
  // 3000 x 2000 photos as PNG, RGB and RGBA: their whole decodes (24 MB each, then a copy)
  // would pass the budget beside their files.
  WritePng(photoPng, 3000, 2000, 0, true);
  WritePng(alphaPng, 3000, 2000, 0xA04020u, false, true);
  const struct {
    const char* name;
    std::u16string path;
    std::int32_t width, height;  // the placement in 128 x 128
    std::uint32_t centre;        // each byte within 2; kAnyColour: any but the placeholder's
    std::uint64_t peakLimit = kPeakLimit;
  } cases[] = {
      // Reduced layer by layer: one small layer on a transparent canvas.
      {"document of 32767 x 32767", hugeCanvas, 128, 128, 0x00000000u},
      {"document of 24 layers of 1200 x 1200", layered, 128, 128, 0xFF3060C0u},
      {"small document", smallDocument, 128, 128, 0xFF3060C0u},
      {"document of 4 layers of 3000 x 2000", userDocument, 128, 85, kAnyColour},
      // Its layer read a band of rows at a time.
      {"document with a layer of 3500 x 3500", bigLayer, 128, 128, 0xFF3060C0u},
      {"document with a layer of 8000 x 6000", wideDocument, 128, 96, 0xFF40A0E0u},
      {"JPEG of 16000 x 12000", photo, 128, 96, 0xFF4080C0u},
      {"progressive JPEG of 16000 x 12000", progressive, 128, 96, 0xFF4080C0u},
      {"progressive JPEG of 6000 x 4000", saved, 128, 85, 0xFFC04080u},
      {"progressive 4:4:4 JPEG of 6000 x 4000", fullColour, 128, 85, 0xFF40C080u},
      {"small progressive JPEG", smallPhoto, 128, 96, 0xFF4080C0u},
      // Read from the file as they decode, straight into their reduced pictures.
      {"JPEG of 24000 x 20000", vast, 128, 106, 0xFF4080C0u},
      {"JPEG file of more than half the budget", bulky, 128, 112, kAnyColour},
      // Fitted a band of rows at a time as they decode.
      {"PNG of 16000 x 12000", bigPng, 128, 96, 0xFF20A040u},
      {"PNG of 3000 x 2000 noise", photoPng, 128, 85, kAnyColour},
      {"RGBA PNG of 3000 x 2000", alphaPng, 128, 85, 0xFFA04020u},
      {"PNG of 1400 x 1000 noise", noisyPng, 128, 91, kAnyColour},
      {"small PNG", smallPng, 128, 64, 0xFF20A040u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const cOutcome out = ThumbnailInChild(c.path);
    ASSERT_TRUE(out.ran);
    ASSERT_TRUE(out.made);
    EXPECT_EQ(out.width, c.width);
    EXPECT_EQ(out.height, c.height);
    if (c.centre == kAnyColour) {
      EXPECT_NE(out.centre, kPlaceholder);
    } else {
      for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(int((out.centre >> (8 * k)) & 255), int((c.centre >> (8 * k)) & 255), 2) << k;
    }
    ASSERT_GE(out.peakKb, 0) << "the high-water mark could not be reset";
    EXPECT_LT(std::uint64_t(out.peakKb) * 1024, c.peakLimit) << out.peakKb << " kB";
  }
}

// The browser's preview worker with the program's factory and a 1280 x 800 screen, over
// a 16000 x 12000 JPEG, sequential or progressive: the picture comes reduced by 8
// (2000 x 1500, whose placement in the screen, 1066 x 800, it covers either way up),
// upright and in its colour, the histogram counts every pixel of the whole picture in
// that colour's bins (of the reduced one for a progressive file), and the worker's peak stays far below one whole picture (768 MB at 32 bits) or a
// progressive frame's coefficients (576 MB).
TEST(PreviewMemory, ABigJpegIsPreviewedReducedToTheScreen) {
  for (const bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "sequential");
    cScratchFolder folder;
    const std::u16string photo = folder.File("photo.jpg");
    WriteJpeg(photo, 16000, 12000, 0x4080C0u, progressive);
    struct cPreview {
      bool ran = false;
      std::int32_t width = 0, height = 0;
      std::uint32_t centre = 0;
      std::uint64_t red = 0, green = 0, blue = 0;  // counts within 2 of the colour's
      long peakKb = -1;
    };
    const cPreview out = PeakInChild::Run<cPreview>([&](cPreview& result) {
      Parallel::SetThreadCount(1);
      Morlaven::cMvPictureFileFactory factory;
      cPreviewImageLoadThread loader;
      loader.SetFactory(&factory);
      loader.SetLeastSize(cPoint{1280, 800});
      loader.SetRequestedPath(Container::cWideString(photo.c_str()));
      loader.Step();
      const std::shared_ptr<const Painter::cPicture> picture = loader.GetSharedPicture();
      const std::shared_ptr<const Histogram::cHistogramCounts> counts = loader.GetSharedCounts();
      if (!picture || !counts) return;
      result.width = picture->width;
      result.height = picture->height;
      result.centre = picture->GetPixel(picture->width / 2, picture->height / 2);
      for (int v = 0x40 - 2; v <= 0x40 + 2; ++v) result.red += counts->Bins()[std::size_t(v)].red;
      for (int v = 0x80 - 2; v <= 0x80 + 2; ++v) result.green += counts->Bins()[std::size_t(v)].green;
      for (int v = 0xC0 - 2; v <= 0xC0 + 2; ++v) result.blue += counts->Bins()[std::size_t(v)].blue;
    });
    ASSERT_TRUE(out.ran);
    EXPECT_EQ(out.width, 2000);
    EXPECT_EQ(out.height, 1500);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(int((out.centre >> (8 * k)) & 255), int((0xFF4080C0u >> (8 * k)) & 255), 2) << k;
    // The counts are the whole picture's, its rows counted as a second decode passes them;
    // a progressive file's would keep its frame's coefficients, so its counts are the
    // reduced picture's.
    const std::uint64_t counted = progressive ? 2000u * 1500u : 16000u * 12000u;
    EXPECT_EQ(out.red, counted);
    EXPECT_EQ(out.green, counted);
    EXPECT_EQ(out.blue, counted);
    ASSERT_GE(out.peakKb, 0) << "the high-water mark could not be reset";
    RecordProperty(progressive ? "progressive_peak_kb" : "peak_kb", std::to_string(out.peakKb));
    // The file (3 MB), the 12 MB picture, the histogram's grid and the sanitiser's shadow.
    EXPECT_LT(std::uint64_t(out.peakKb) * 1024, kPeakLimit) << out.peakKb << " kB";
  }
}

namespace {

// The browse list's thumbnail worker (its 1 GiB budget) and the preview worker over the
// same progressive 16000 x 12000 camera file at once, both decoding it at 1/4 (a 3000 x
// 2000 screen, a 3000 x 3000 box): each keeps the whole frame's coefficients (576 MB at
// 4:2:0), so they take turns, and the peak stays under one and a half frames where two
// side by side would take two. Both still give their pictures.
TEST(PreviewMemory, AThumbnailAndThePreviewOfAProgressiveFileTakeTurns) {
  cScratchFolder folder;
  const std::u16string photo = folder.File("camera.jpg");
  WriteJpeg(photo, 16000, 12000, 0x4080C0u, true);
  constexpr std::uint64_t kFrame = std::uint64_t(2000) * 1500 * 128 + 2 * std::uint64_t(1000) * 750 * 128;
  struct cBoth {
    bool ran = false;
    bool thumbnail = false;
    std::int32_t previewWidth = 0;
    long peakKb = -1;
  };
  const cBoth out = PeakInChild::Run<cBoth>([&](cBoth& result) {
    Parallel::SetThreadCount(1);
    Morlaven::cMvPictureFileFactory factory;
    cPreviewImageLoadThread loader;
    loader.SetFactory(&factory);
    loader.SetLeastSize(cPoint{3000, 2000});
    loader.SetRequestedPath(Container::cWideString(photo.c_str()));
    std::atomic<int> ready{0};
    std::thread list([&] {
      ++ready;
      while (ready.load() < 2) std::this_thread::yield();
      result.thumbnail = LoadThumbnailWithinBudget(&factory, photo.c_str(), cPoint{3000, 3000}, nullptr,
                                                   std::uint64_t(1) << 30, 0) != nullptr;
    });
    ++ready;
    while (ready.load() < 2) std::this_thread::yield();
    loader.Step();
    list.join();
    const std::shared_ptr<const Painter::cPicture> picture = loader.GetSharedPicture();
    result.previewWidth = picture ? picture->width : 0;
  });
  ASSERT_TRUE(out.ran);
  EXPECT_TRUE(out.thumbnail);
  EXPECT_EQ(out.previewWidth, 4000);
  ASSERT_GE(out.peakKb, 0) << "the high-water mark could not be reset";
  RecordProperty("peak_kb", std::to_string(out.peakKb));
  EXPECT_LT(std::uint64_t(out.peakKb) * 1024, kFrame * 3 / 2) << out.peakKb << " kB";
}

}  // namespace
