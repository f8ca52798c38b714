// A brush library read from disk: its tips hold the pixels libpng itself reads from
// the files (written by libpng too, in every layout a tip file comes in), a damaged
// tip or category file costs only that brush or that category, and the library
// writes back the bytes it read.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "presets/preset_folders.h"
#include "presets/preset_sets.h"

namespace {

using Container::cWideString;

struct cTipCase {
  const char* file;
  png_uint_32 format;  // libpng's simplified layout of the file
  int width, height;
  bool alpha;  // the tip is read as Argb32 (else Rgb24)
};

// Grey, grey with alpha, RGB and RGBA, two of them of odd sizes (rows of 24 bits
// that do not fill their stride).
const cTipCase kTips[] = {
    {"grey.png", PNG_FORMAT_GRAY, 64, 64, false},
    {"grey_alpha.png", PNG_FORMAT_GA, 64, 64, true},
    {"rgba.png", PNG_FORMAT_RGBA, 64, 64, true},
    {"rgb_odd.png", PNG_FORMAT_RGB, 37, 23, false},
    {"rgba_odd.png", PNG_FORMAT_RGBA, 37, 23, true},
};

// A PNG written by libpng's simplified interface: gradients in every channel plus
// noise, alpha from 0 to 255.
std::string LibPngFile(const cTipCase& c) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(c.width);
  image.height = png_uint_32(c.height);
  image.format = c.format;
  const std::size_t channels = PNG_IMAGE_SAMPLE_CHANNELS(c.format);
  std::vector<std::uint8_t> samples(std::size_t(c.width) * std::size_t(c.height) * channels);
  std::uint32_t s = 12345u + c.format;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    s = s * 1103515245u + 12345u;
    const std::size_t pixel = i / channels;
    samples[i] = std::uint8_t(pixel * 7 + (i % channels) * 50 + (s >> 28));
  }
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, nullptr));
  std::string bytes(size, '\0');
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, samples.data(), 0, nullptr));
  bytes.resize(size);
  return bytes;
}

// The file's pixels as libpng reads them: B, G, R, A bytes per pixel.
std::vector<std::uint8_t> LibPngBgra(const std::string& file, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint8_t> out(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.data(), 0, nullptr));
  width = int(image.width);
  height = int(image.height);
  return out;
}

void ExpectTipIsTheFile(const Morlaven::cImageBrush& brush, const std::string& file, bool alpha) {
  ASSERT_EQ(brush.brushImages.size(), 1u);
  const Painter::cPicture& tip = brush.brushImages[0].picture;
  int w = 0, h = 0;
  const std::vector<std::uint8_t> expected = LibPngBgra(file, w, h);
  ASSERT_EQ(tip.width, w);
  ASSERT_EQ(tip.height, h);
  ASSERT_EQ(tip.format, alpha ? Painter::Argb32 : Painter::Rgb24);
  const int bytes = alpha ? 4 : 3;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* got = tip.Row(y) + std::ptrdiff_t(x) * bytes;
      const std::uint8_t* want = expected.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
      ASSERT_EQ(std::memcmp(got, want, std::size_t(bytes)), 0) << "pixel " << x << ", " << y;
    }
}

TEST(BrushLibraryLoad, TipsHoldLibpngsPixelsAndDamageStaysWithItsBrushOrCategory) {
  cPresetFolders folders;
  const std::string good = "docs/Library/User/Brushes/Good/";
  const std::string broken = "docs/Library/User/Brushes/Broken/";
  std::vector<std::string> files;
  for (const cTipCase& c : kTips) {
    files.push_back(LibPngFile(c));
    folders.Write(good + c.file, files.back());
  }
  // A tip cut short and one that is no PNG, among the good ones.
  folders.Write(good + "cut.png", files[2].substr(0, files[2].size() / 2));
  folders.Write(good + "garbage.png", "\x89PNG\r\n\x1a\n not a picture at all");
  {
    // The category file as the library writes it, each brush pointing at its tip.
    cBrushSet set;
    set.roots = folders.Roots();
    auto& list = set.categories[u"Good"];
    auto add = [&](const std::string& name, std::int32_t diameter) {
      auto brush = std::make_unique<Morlaven::cImageBrush>();
      brush->BrushType = 1;
      brush->Diameter = diameter;
      brush->BrushName = cWideString(std::u16string(name.begin(), name.end()).c_str());
      brush->BrushPath = (folders.Path() / good / name).u16string().c_str();
      list.push_back(std::move(brush));
    };
    for (std::size_t i = 0; i < std::size(kTips); ++i) add(kTips[i].file, std::int32_t(20 + i));
    add("cut.png", 30);
    add("garbage.png", 31);
    set.changed = true;
    ASSERT_TRUE(set.SaveChanged());
  }
  const std::string goodAsl = folders.Bytes(good + "Good.asl");
  ASSERT_FALSE(goodAsl.empty());
  // A category file cut inside its second brush.
  const std::string brokenAsl =
      "\xEF\xBB\xBF{ Name = \"Broken\", Brushes = { { BrushType = 1, BrushPath = \"rgba.png\", Diameter = 12 },"
      " { BrushType = 1, BrushPath = \"rgb";
  folders.Write(broken + "rgba.png", files[2]);
  folders.Write(broken + "Broken.asl", brokenAsl);

  auto library = std::make_unique<cBrushSet>();
  cBrushSet& set = *library;
  set.roots = folders.Roots();
  set.LoadAll();
  ASSERT_EQ(set.categories.count(u"Good"), 1u);
  const auto& read = set.categories[u"Good"];
  ASSERT_EQ(read.size(), std::size(kTips) + 2);
  for (std::size_t i = 0; i < std::size(kTips); ++i) {
    SCOPED_TRACE(kTips[i].file);
    EXPECT_EQ(read[i]->Diameter, std::int32_t(20 + i));
    EXPECT_EQ(Narrow(read[i]->BrushName), kTips[i].file);
    ExpectTipIsTheFile(*read[i], files[i], kTips[i].alpha);
  }
  // The damaged tips' brushes are there, without a tip, their settings read.
  for (std::size_t i = std::size(kTips); i < read.size(); ++i) {
    EXPECT_EQ(read[i]->BrushType, 1);
    EXPECT_EQ(read[i]->Diameter, std::int32_t(30 + i - std::size(kTips)));
    EXPECT_TRUE(read[i]->brushImages.empty());
  }
  // The damaged category keeps what was read before the damage: the first brush with
  // its tip, and the brush the file breaks off in, without one.
  ASSERT_EQ(set.categories.count(u"Broken"), 1u);
  const auto& partial = set.categories[u"Broken"];
  ASSERT_EQ(partial.size(), 2u);
  EXPECT_EQ(partial[0]->Diameter, 12);
  ExpectTipIsTheFile(*partial[0], files[2], true);
  EXPECT_TRUE(partial[1]->brushImages.empty());

  // Written back: the good category's bytes as read, every tip file as it was, and
  // the damaged category's file untouched.
  set.changed = true;
  ASSERT_TRUE(set.SaveChanged());
  EXPECT_EQ(folders.Bytes(good + "Good.asl"), goodAsl);
  for (std::size_t i = 0; i < std::size(kTips); ++i) EXPECT_EQ(folders.Bytes(good + kTips[i].file), files[i]);
  EXPECT_EQ(folders.Bytes(broken + "Broken.asl"), brokenAsl);

  // The tips outlive the library that read them, in a brush copied out of it.
  Morlaven::cImageBrush kept(*read[4]);
  library.reset();
  ExpectTipIsTheFile(kept, files[4], true);
}

TEST(BrushLibraryLoad, NamesOrderAndTipsOfEveryBrushAsItsFileSays) {
  cPresetFolders folders;
  folders.Png("docs/Library/User/Brushes/A/one.png", 5, 4, 0x80FF2010u);
  folders.Png("docs/Library/User/Brushes/A/two.png", 3, 2, 0x402030C0u);
  folders.Png("docs/Library/User/Brushes/B/two.png", 2, 6, 0xC0101010u);
  folders.Text("docs/Library/User/Brushes/B/B.asl",
               "{ Name = \"B\", Brushes = { { BrushName = \"b1\", BrushType = 1, BrushPath = \"two.png\" } } }");
  folders.Text("docs/Library/User/Brushes/A/A.asl",
               "{ Name = \"A\", Brushes = {"
               " { BrushName = \"one\", BrushType = 1, BrushPath = \"one.png\" },"
               " { BrushName = \"gone\", BrushType = 1, BrushPath = \"gone.png\" },"
               " { BrushName = \"outside\", BrushType = 1, BrushPath = \"..\\\\B\\\\two.png\" },"
               " { BrushName = \"round\", BrushType = 0, BrushPath = \"one.png\" },"
               " { BrushName = \"two\", BrushType = 1, BrushPath = \"two.png\" } } }");
  struct Expected {
    const char16_t* category;
    const char* name;
    const char* path;  // the file name the brush points at; "" for none
    int width, height;  // of its tip; 0 without one
    std::uint32_t color;  // 0xAARRGGBB
  };
  const Expected expected[] = {
      {u"A", "one", "one.png", 5, 4, 0x80FF2010u},
      {u"A", "gone", "gone.png", 0, 0, 0},  // the file is missing: no tip
      {u"A", "outside", "", 0, 0, 0},  // outside its category's folder: not read
      {u"A", "round", "one.png", 0, 0, 0},  // not a picture brush
      {u"A", "two", "two.png", 3, 2, 0x402030C0u},
      {u"B", "b1", "two.png", 2, 6, 0xC0101010u},
  };
  cBrushSet set;
  set.roots = folders.Roots();
  set.LoadAll();
  ASSERT_EQ(set.categories.size(), 2u);
  std::size_t at = 0;
  for (const auto& [category, list] : set.categories) {
    for (const auto& brush : list) {
      ASSERT_LT(at, std::size(expected));
      const Expected& e = expected[at++];
      SCOPED_TRACE(e.name);
      EXPECT_EQ(category, e.category);
      EXPECT_EQ(Narrow(brush->BrushName), e.name);
      const std::string path = Narrow(brush->BrushPath);
      EXPECT_EQ(path.substr(path.size() - std::min(path.size(), std::strlen(e.path))), e.path);
      EXPECT_EQ(path.empty(), *e.path == 0);
      EXPECT_TRUE(brush->TipsDeferred());
      if (!e.width) {
        EXPECT_TRUE(brush->brushImages.empty());
        continue;
      }
      ASSERT_EQ(brush->brushImages.size(), 1u);
      const Painter::cPicture& tip = brush->brushImages[0].picture;
      EXPECT_EQ(tip.width, e.width);
      EXPECT_EQ(tip.height, e.height);
      ASSERT_EQ(tip.format, Painter::Argb32);
      const std::uint8_t bgra[4] = {std::uint8_t(e.color), std::uint8_t(e.color >> 8), std::uint8_t(e.color >> 16),
                                    std::uint8_t(e.color >> 24)};
      for (int y = 0; y < tip.height; ++y)
        for (int x = 0; x < tip.width; ++x) ASSERT_EQ(std::memcmp(tip.Row(y) + x * 4, bgra, 4), 0) << x << "," << y;
    }
  }
  EXPECT_EQ(at, std::size(expected));
}

}  // namespace
