// Opening and saving documents: native files and pictures, the messages of a
// native file that cannot be read, a failed open that keeps the document, the
// orientation round trip and the recognised extensions.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "doc_fixture.h"
#include "editor/actions/action_merge.h"
#include "editor/doc_limits.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"
#include "fileformats/pictures/picture_manager.h"
#include "foundation/parallel.h"
#include "foundation/path.h"
#include "resources/resource_ids.h"
#include "support/libjpeg_files.h"

extern "C" {
#include <jpeglib.h>
}

namespace EditorTest {
namespace {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Pictures kept in memory by path, with their information record, so that the
// orientation can be followed without a lossy format.
struct cStoredPicture {
  Painter::cPicture picture;
};
std::map<std::u16string, cStoredPicture> g_memoryFiles;

class cMemoryPictureFile : public PictureFile::cPictureFile {
 public:
  bool GetInfo(PictureFile::cPictureInfo&, const char16_t*) override { return false; }
  bool Load(Painter::cPicture& picture, const char16_t* path) override {
    auto it = g_memoryFiles.find(path);
    if (it == g_memoryFiles.end()) return Fail(PictureFile::PictureError::CannotOpen);
    return picture.CreateCopy(it->second.picture);
  }
  bool Save(const Painter::cPicture& picture, const char16_t* path) override {
    cStoredPicture stored;
    if (!stored.picture.CreateCopy(picture)) return false;
    g_memoryFiles[path] = std::move(stored);
    return true;
  }
};

// ".mem" files live in memory; everything else goes to the plain factory.
class cTestFactory : public PictureFile::cPictureFileFactory {
 public:
  std::unique_ptr<PictureFile::cPictureFile> CreateFile(const char16_t* path) override {
    if (PathHasExtension(path, u"mem")) return std::make_unique<cMemoryPictureFile>();
    return PictureFile::cPictureFileFactory::CreateFile(path);
  }
};

class cFilesHost : public cRecordingHost {
 public:
  PictureFile::cPictureFileFactory& GetPictureFileFactory() override { return factory; }
  PictureFile::cPictureManager* GetPictureManager() override { return &cache; }
  std::int32_t ShowMessageBox(const char16_t* text, std::uint32_t) override {
    messages.push_back(Narrow(text));
    return messageAnswer;
  }
  void StampExifSoftwareTag(PictureFile::cExifInfo&) override { ++stamps; }
  void SetStatusText(const char16_t* text) override { status = Narrow(text); }
  cMvSaveSettings& GetSaveSettings() override { return settings; }
  cMvCloseState& GetCloseState() override { return closeState; }
  bool AskJpegOptions(cMvJpegFormatSettings& block) override {
    log.push_back("jpeg dialog");
    if (!dialogOk) return false;
    block.quality = 55;
    return true;
  }
  bool AskGifOptions(cMvGifFormatSettings& work) override {
    log.push_back("gif dialog");
    work.transparency = true;
    work.transparentColor = 0x123456;
    return dialogOk;
  }
  bool AskPngOptions(cMvPngFormatSettings& block) override {
    log.push_back("png dialog");
    return dialogOk;
  }
  bool AskSavePath(const cMvSaveDialogRequest& r, std::u16string& path, std::int32_t& filterIndex) override {
    request = r;
    log.push_back("save dialog");
    if (chosenPath.empty()) return false;
    path = chosenPath;
    filterIndex = chosenFilter;
    return true;
  }
  void SetLastDocument(const char16_t* path) override { lastDocument = Narrow(path); }
  std::int32_t AskCloseQuestion(const char16_t* text, bool showAll, bool& yesAll, bool& noAll) override {
    questions.push_back(Narrow(text));
    questionShowAll = showAll;
    yesAll = answerYesToAll;
    noAll = answerNoToAll;
    return closeAnswer;
  }
  cMvSaveSettings settings;
  cMvCloseState closeState;
  bool dialogOk = true;
  cMvSaveDialogRequest request;
  std::u16string chosenPath;
  std::int32_t chosenFilter = 3;
  std::string lastDocument;
  std::string status;
  std::vector<std::string> questions;
  bool questionShowAll = false;
  bool answerYesToAll = false;
  bool answerNoToAll = false;
  std::int32_t closeAnswer = 2;
  cTestFactory factory;
  PictureFile::cPictureManager cache;
  std::vector<std::string> messages;
  std::int32_t messageAnswer = 1;
  int stamps = 0;
};

class DocFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    SetDocHost(&host);
    dir = std::filesystem::temp_directory_path() /
          ("mv_doc_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    g_memoryFiles.clear();
  }
  void TearDown() override {
    SetDocHost(nullptr);
    g_language = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    g_memoryFiles.clear();
  }
  std::u16string PathOf(const std::string& name) { return Wide((dir / name).string()); }
  void WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  // A 4 x 3 picture with distinct pixels; with alpha one pixel half transparent.
  static Painter::cPicture Fixture(bool alpha) {
    Painter::cPicture p;
    if (alpha) {
      p.Create32(4, 3);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
          reinterpret_cast<std::uint32_t*>(p.Row(y))[x] = 0xFF000000u | std::uint32_t(y * 40 + x * 10 + 5);
      reinterpret_cast<std::uint32_t*>(p.Row(1))[2] = 0x80102030u;
    } else {
      p.Create(4, 3, Painter::Rgb24);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
          std::uint8_t* q = p.Row(y) + 3 * x;
          q[0] = std::uint8_t(y * 40 + x * 10 + 5);
          q[1] = 0;
          q[2] = 0;
        }
    }
    return p;
  }
  static std::uint32_t At(const Painter::cPicture& p, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(p.Row(y))[x];
  }
  // Adds an image to the document through a recorded backup so the history holds an entry.
  void EditSomething(cMvDoc& d) {
    d.BackupScene(u"Edit");
    d.GetScene().root.AddChild(MakeImage(u"Edited", {0, 0, 2, 2}));
    d.SetModified(true);
  }

  cLanguage language;
  cFilesHost host;
  cMvDoc doc;
  std::filesystem::path dir;
};

TEST_F(DocFiles, OpensPicturesAndNativeDocumentsWithTheirLayers) {
  PictureFile::cPictureFileFactory plain;
  ASSERT_TRUE(plain.SavePicture(Fixture(true), PathOf("alpha.bmp").c_str(), {}));
  ASSERT_TRUE(plain.SavePicture(Fixture(false), PathOf("plain.bmp").c_str(), {}));
  {
    cMvDoc source;
    ASSERT_TRUE(source.NewBlank({5, 4}));
    Add(source.GetScene().root, MakeBackground({5, 4}, 0xFF112233u));
    Add(source.GetScene().root, MakeImage(u"Top", {1, 1, 3, 3}, 0xFF00FF00u));
    ASSERT_TRUE(source.Save(PathOf("doc.tmv").c_str(), {}));
    ASSERT_TRUE(source.Save(PathOf("DOC2.TMV").c_str(), {}));
  }
  struct Case {
    const char* file;
    int width, height;
    std::vector<std::string> layers;
    bool background;  // the first layer is a background object
    std::uint32_t pixel00;
  } cases[] = {
      {"alpha.bmp", 4, 3, {"Background"}, false, 0xFF000005u},
      {"plain.bmp", 4, 3, {"Background"}, true, 0xFF000005u},
      {"doc.tmv", 5, 4, {"Background", "Top"}, true, 0xFF112233u},
      {"DOC2.TMV", 5, 4, {"Background", "Top"}, true, 0xFF112233u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    cMvDoc d;
    EditSomething(d);
    ASSERT_TRUE(d.Open(PathOf(c.file).c_str()));
    EXPECT_EQ(d.GetScene().width, c.width);
    EXPECT_EQ(d.GetScene().height, c.height);
    std::vector<std::string> names;
    for (const auto& child : d.GetScene().root.children) names.push_back(Narrow(child->name.c_str()));
    EXPECT_EQ(names, c.layers);
    EXPECT_EQ(d.GetScene().GetBackground() != nullptr, c.background);
    EXPECT_EQ(At(d.GetScene().composite, 0, 0), c.pixel00);
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(Narrow(d.GetTitle().c_str()), c.file);
    EXPECT_FALSE(d.GetHistory().CanUndo());
    EXPECT_EQ(Narrow(d.GetHistory().GetBaseLabel().c_str()), "Open");
  }
  EXPECT_TRUE(host.messages.empty());
}

// The open shares a lone background's buffer as the composite instead of rendering
// it: the pixels must be those of a full render, and a write to either picture
// afterwards (a layer edit, a render over a new layer) must leave the other as it was.
TEST_F(DocFiles, AnOpenedBackgroundIsItsOwnCompositeUntilEitherIsWritten) {
  constexpr int kW = 64, kH = 48;
  Painter::cPicture photo;
  ASSERT_TRUE(photo.Create32(kW, kH));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      reinterpret_cast<std::uint32_t*>(photo.Row(y))[x] =
          0xFF000000u | std::uint32_t((x * 4) << 16 | (y * 5) << 8 | ((x * y) & 0xFF));
  PictureFile::cPictureSaveOptions jpeg;
  jpeg.quality = 90;
  jpeg.jpegMode = 0;
  ASSERT_TRUE(host.factory.SavePicture(photo, PathOf("upright.jpg").c_str(), jpeg));
  {
    Painter::cPicture turned;
    ASSERT_TRUE(turned.CreateCopy(photo));
    auto record = std::make_unique<PictureFile::cExifInfo>();
    record->SetOrientation(6);
    turned.SetInfo(std::move(record));
    ASSERT_TRUE(host.factory.SavePicture(turned, PathOf("turned.jpg").c_str(), jpeg));
  }
  PictureFile::cPictureFileFactory plain;
  ASSERT_TRUE(plain.SavePicture(Fixture(false), PathOf("plain.bmp").c_str(), {}));
  ASSERT_TRUE(plain.SavePicture(Fixture(true), PathOf("alpha.bmp").c_str(), {}));
  {
    cMvDoc source;
    ASSERT_TRUE(source.NewBlank({5, 4}));
    Add(source.GetScene().root, MakeBackground({5, 4}, 0xFF112233u));
    ASSERT_TRUE(source.Save(PathOf("one.tmv").c_str(), {}));
    Add(source.GetScene().root, MakeImage(u"Top", {1, 1, 3, 3}, 0xFF00FF00u));
    ASSERT_TRUE(source.Save(PathOf("two.tmv").c_str(), {}));
  }
  const struct {
    const char* file;
    bool shared;  // a lone background at the origin
  } cases[] = {{"upright.jpg", true}, {"turned.jpg", true}, {"plain.bmp", true},
               {"one.tmv", true},     {"alpha.bmp", false}, {"two.tmv", false}};
  auto same = [](const Painter::cPicture& a, const Painter::cPicture& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
      if (std::memcmp(a.Row(y), b.Row(y), std::size_t(a.width) * 4) != 0) return false;
    return true;
  };
  for (int threads : {1, 8}) {
    Parallel::SetThreadCount(threads);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.file) + " threads " + std::to_string(threads));
      cMvDoc d;
      ASSERT_TRUE(d.Open(PathOf(c.file).c_str()));
      Morlaven::cMvScene& scene = d.GetScene();
      const Painter::cPicture& composite = scene.composite;
      auto* layer = dynamic_cast<Morlaven::cMvPicture*>(scene.root.children.front().get());
      ASSERT_NE(layer, nullptr);
      EXPECT_EQ(composite.Buffer() != nullptr && composite.Buffer() == layer->picture.Buffer(), c.shared);
      // The old road: a full render of the same layers into a composite of its own.
      {
        Morlaven::cMvScene reference(scene);
        ASSERT_TRUE(reference.SetSize({scene.width, scene.height}));
        ASSERT_NE(reference.composite.Buffer(), composite.Buffer());
        reference.Render();
        EXPECT_TRUE(same(composite, reference.composite));
      }
      if (!c.shared) continue;
      // A full render (as each activation of the document's frame asks) leaves the
      // buffer shared and the pixels as they were.
      d.SetDirtyToCanvas();
      d.RenderDirtyRect(nullptr);
      EXPECT_EQ(composite.Buffer(), layer->picture.Buffer());
      EXPECT_TRUE(same(composite, layer->picture));

      // A layer edit leaves the shared composite alone until the render.
      {
        cMvDoc e;
        ASSERT_TRUE(e.Open(PathOf(c.file).c_str()));
        const Painter::cPicture& shown = e.GetScene().composite;
        auto* edited = dynamic_cast<Morlaven::cMvPicture*>(e.GetScene().root.children.front().get());
        Painter::cPicture before;
        ASSERT_TRUE(before.CreateCopy(edited->picture));
        reinterpret_cast<std::uint32_t*>(edited->picture.Row(1))[2] = 0xFF0A0B0Cu;
        EXPECT_TRUE(same(shown, before));
        e.AddDirtyRect({0, 0, 4, 3});
        e.RenderDirtyRect(nullptr);
        EXPECT_TRUE(same(shown, edited->picture));
        EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(shown.Row(1))[2], 0xFF0A0B0Cu);
      }
      // A render over a new layer leaves the layer's pixels alone.
      {
        cMvDoc e;
        ASSERT_TRUE(e.Open(PathOf(c.file).c_str()));
        const Painter::cPicture& shown = e.GetScene().composite;
        auto* kept = dynamic_cast<Morlaven::cMvPicture*>(e.GetScene().root.children.front().get());
        Painter::cPicture before;
        ASSERT_TRUE(before.CreateCopy(kept->picture));
        Add(e.GetScene().root, MakeImage(u"Over", {1, 1, 3, 3}, 0xFF00FF00u));
        e.AddDirtyRect({0, 0, e.GetScene().width, e.GetScene().height});
        e.RenderDirtyRect(nullptr);
        EXPECT_TRUE(same(kept->picture, before));
        EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(shown.Row(1))[1], 0xFF00FF00u);
        EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(shown.Row(0))[0],
                  reinterpret_cast<const std::uint32_t*>(before.Row(0))[0]);
      }
    }
  }
  Parallel::SetThreadCount(0);
}

// A JPEG written straight by libjpeg from interleaved samples (grey, R, G, B or
// C, M, Y, K), sequential or progressive, with or without an Adobe marker.
std::string LibJpegFile(int w, int h, int components, J_COLOR_SPACE space, bool progressive, bool adobe) {
  std::vector<std::uint8_t> samples(std::size_t(w) * h * components);
  std::uint32_t s = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < components; ++c) {
        s = s * 214013u + 2531011u;
        // Smooth ramps with noise: every coefficient band is used.
        samples[(std::size_t(y) * w + x) * components + c] = std::uint8_t((x * (c + 1) * 3 + y * 2 + (s >> 27)) & 255);
      }
  const std::vector<std::uint8_t> file = TestJpeg::MakeJpeg(w, h, components, space, samples, adobe, 85, progressive);
  return std::string(file.begin(), file.end());
}

TEST_F(DocFiles, AnOpenedJpegHoldsTheReferenceDecodesPixels) {
  const struct {
    const char* file;
    int w, h, components;
    J_COLOR_SPACE space;
    bool progressive, adobe;
  } cases[] = {
      {"baseline.jpg", 96, 64, 3, JCS_RGB, false, false},
      {"odd.jpg", 333, 197, 3, JCS_RGB, false, false},  // partial blocks and sampling units
      {"progressive.jpg", 333, 197, 3, JCS_RGB, true, false},
      {"grey.jpg", 101, 77, 1, JCS_GRAYSCALE, false, false},
      {"grey_progressive.jpg", 101, 77, 1, JCS_GRAYSCALE, true, false},
      {"cmyk_adobe.jpg", 75, 41, 4, JCS_CMYK, false, true},
      {"cmyk_plain.jpg", 75, 41, 4, JCS_CMYK, false, false},
  };
  for (int threads : {1, 8}) {
    Parallel::SetThreadCount(threads);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.file) + " threads " + std::to_string(threads));
      const std::string bytes = LibJpegFile(c.w, c.h, c.components, c.space, c.progressive, c.adobe);
      WriteBytes(c.file, bytes);
      const TestJpeg::cReferenceDecode decoded =
          TestJpeg::ReferenceDecode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
      const std::vector<std::uint32_t>& reference = decoded.pixels;
      ASSERT_EQ(decoded.width, c.w);
      ASSERT_EQ(decoded.height, c.h);
      cMvDoc d;
      ASSERT_TRUE(d.Open(PathOf(c.file).c_str()));
      const Morlaven::cMvScene& scene = d.GetScene();
      ASSERT_EQ(scene.width, c.w);
      ASSERT_EQ(scene.height, c.h);
      ASSERT_EQ(scene.root.children.size(), 1u);
      const auto* layer = dynamic_cast<const Morlaven::cMvBackground*>(scene.root.children.front().get());
      ASSERT_NE(layer, nullptr);
      for (const Painter::cPicture* p : {&layer->picture, &scene.composite}) {
        ASSERT_EQ(p->format, Painter::Argb32);
        ASSERT_EQ(p->width, c.w);
        ASSERT_EQ(p->height, c.h);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
          for (int x = 0; x < c.w; ++x)
            if (At(*p, x, y) != reference[std::size_t(y) * c.w + x] && ++wrong == 1)
              ADD_FAILURE() << "first wrong pixel " << x << "," << y << ": " << std::hex << At(*p, x, y) << " for "
                            << reference[std::size_t(y) * c.w + x];
        EXPECT_EQ(wrong, 0);
      }
    }
  }
  Parallel::SetThreadCount(0);
}

TEST_F(DocFiles, ADamagedOrCutJpegGivesItsReasonAndNoDocument) {
  const std::string whole = LibJpegFile(333, 197, 3, JCS_RGB, false, false);
  const std::string progressive = LibJpegFile(333, 197, 3, JCS_RGB, true, false);
  std::string noFrame = whole;
  // The frame header's marker made an unknown one: no picture size is ever read.
  const std::size_t sof = noFrame.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  noFrame[sof + 1] = '\xC8';
  std::string zeroWidth = whole;
  zeroWidth[sof + 7] = zeroWidth[sof + 8] = 0;  // the frame's width
  const struct {
    const char* file;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"header_only.jpg", whole.substr(0, sof + 20), "The file is damaged or cut short."},
      {"half_scan.jpg", whole.substr(0, whole.size() / 2), "The file is damaged or cut short."},
      {"no_end.jpg", whole.substr(0, whole.size() - 40), "The file is damaged or cut short."},
      {"half_progressive.jpg", progressive.substr(0, progressive.size() / 2), "The file is damaged or cut short."},
      {"no_frame.jpg", noFrame, "Unknown file format."},
      {"zero_width.jpg", zeroWidth, "Unknown file format."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteBytes(c.file, c.bytes);
    host.messages.clear();
    cMvDoc d;
    ASSERT_TRUE(d.NewBlank({7, 6}));
    EXPECT_FALSE(d.Open(PathOf(c.file).c_str()));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Failed to open the document.\r\n\"" +
                                                        Narrow(PathOf(c.file).c_str()) + "\"\r\n" + c.reason}));
    EXPECT_EQ(d.GetScene().width, 7);
    EXPECT_TRUE(d.GetPath().IsEmpty());
  }
}

TEST_F(DocFiles, AnAlphaPictureKeepsItsTransparentPixel) {
  PictureFile::cPictureFileFactory plain;
  ASSERT_TRUE(plain.SavePicture(Fixture(true), PathOf("alpha.bmp").c_str(), {}));
  ASSERT_TRUE(doc.Open(PathOf("alpha.bmp").c_str()));
  const auto* image = dynamic_cast<const cMvImage*>(doc.GetScene().root.children.front().get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(At(image->picture, 2, 1), 0x80102030u);
}

TEST_F(DocFiles, AFailedOpenKeepsContentPathAndHistory) {
  WriteBytes("garbage.tmv", "not a document at all");
  {
    cMvDoc source;
    ASSERT_TRUE(source.NewBlank({2, 2}));
    ASSERT_TRUE(source.Save(PathOf("good.tmv").c_str(), {}));
  }
  std::ifstream in(dir / "good.tmv", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GE(bytes.size(), 8u);
  bytes[4] = bytes[5] = bytes[6] = bytes[7] = '\x7F';
  WriteBytes("newer.tmv", bytes);
  WriteBytes("broken.bmp", "BM and nothing else");

  // One message a file: which file, then what is wrong with it.
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {
      {"missing.tmv", "Cannot open the file."},
      {"garbage.tmv", "Unknown file format."},
      {"newer.tmv", "Unknown file version."},
      {"broken.bmp", "Unknown file format."},  // shorter than a BMP's headers
      {"missing.png", "Cannot open the file."},
      {"unknown.xyz", "Unknown file format."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    host.messages.clear();
    cMvDoc d;
    ASSERT_TRUE(d.NewBlank({7, 6}));
    d.SetPath(PathOf("kept.png").c_str());
    EditSomething(d);
    EXPECT_FALSE(d.Open(PathOf(c.file).c_str()));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Failed to open the document.\r\n\"" +
                                                        Narrow(PathOf(c.file).c_str()) + "\"\r\n" + c.reason}));
    EXPECT_EQ(Narrow(LastOpenFailure().c_str()), c.reason);
    EXPECT_EQ(d.GetScene().width, 7);
    ASSERT_EQ(d.GetScene().root.children.size(), 1u);
    EXPECT_EQ(Narrow(d.GetScene().root.children.front()->name.c_str()), "Edited");
    EXPECT_EQ(d.GetPath(), Container::cWideString(PathOf("kept.png").c_str()));
    EXPECT_TRUE(d.IsModified());
    EXPECT_TRUE(d.GetHistory().CanUndo());
  }
}

TEST_F(DocFiles, OrientationRoundTripsForAllEightValues) {
  // 3 x 2 with distinct pixels.
  for (std::uint16_t orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    Painter::cPicture original;
    ASSERT_TRUE(original.Create32(3, 2));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x)
        reinterpret_cast<std::uint32_t*>(original.Row(y))[x] = 0xFF000000u | std::uint32_t(y * 3 + x + 1);
    auto record = std::make_unique<PictureFile::cExifInfo>();
    record->SetOrientation(orientation);
    original.SetInfo(std::move(record));
    ASSERT_TRUE(host.factory.SavePicture(original, u"in.mem", {}));

    cMvDoc d;
    ASSERT_TRUE(d.Open(u"in.mem"));
    // Upright: the turns 5..8 swap the sides.
    const bool swapped = orientation >= 5;
    EXPECT_EQ(d.GetScene().width, swapped ? 2 : 3);
    EXPECT_EQ(d.GetScene().height, swapped ? 3 : 2);
    // The upright layout from the tag's meaning: where stored pixel (x, y) is shown.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        int ux = x, uy = y;
        switch (orientation) {
          case 2: ux = 2 - x; break;
          case 3: ux = 2 - x; uy = 1 - y; break;
          case 4: uy = 1 - y; break;
          case 5: ux = y; uy = x; break;
          case 6: ux = 1 - y; uy = x; break;
          case 7: ux = 1 - y; uy = 2 - x; break;
          case 8: ux = y; uy = 2 - x; break;
          default: break;
        }
        EXPECT_EQ(At(d.GetScene().composite, ux, uy), At(original, x, y)) << x << "," << y;
      }

    ASSERT_TRUE(d.Save(u"out.mem", {}));
    const Painter::cPicture& written = g_memoryFiles[u"out.mem"].picture;
    ASSERT_EQ(written.width, 3);
    ASSERT_EQ(written.height, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(At(written, x, y), At(original, x, y)) << x << "," << y;
    ASSERT_NE(written.info, nullptr);
    EXPECT_EQ(written.info->Orientation(), orientation);
    // Saving changes neither the document's pixels nor its record.
    EXPECT_EQ(d.GetScene().exifInfo->Orientation(), orientation);
    EXPECT_EQ(d.GetScene().width, swapped ? 2 : 3);

    cMvDoc again;
    ASSERT_TRUE(again.Open(u"out.mem"));
    for (int y = 0; y < again.GetScene().height; ++y)
      for (int x = 0; x < again.GetScene().width; ++x)
        EXPECT_EQ(At(again.GetScene().composite, x, y), At(d.GetScene().composite, x, y));
  }
  EXPECT_EQ(host.stamps, 8);
}

// The JPEG writer turns back as it encodes: a real JPEG file of 2 x 5 flat 8 x 8
// blocks (which survive the codec at quality 100 without subsampling; 40 rows
// take more than one band of the writer) comes back in the stored layout for
// every orientation, tag kept.
TEST_F(DocFiles, JpegSaveTurnsBackForAllEightValues) {
  const std::uint32_t colours[10] = {0xFF2040E0u, 0xFFE04020u, 0xFF20E040u, 0xFFE0E020u, 0xFF20E0E0u,
                                     0xFF808080u, 0xFF202020u, 0xFFE0E0E0u, 0xFFE020E0u, 0xFF2080E0u};
  constexpr int kW = 16, kH = 40;
  auto colourAt = [&](int x, int y) { return colours[(y / 8) * 2 + x / 8]; };
  PictureFile::cPictureSaveOptions options;
  options.quality = 100;
  options.jpegMode = 0;
  options.chromaSubsampling = 2;
  for (std::uint16_t orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    Painter::cPicture original;
    ASSERT_TRUE(original.Create32(kW, kH));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) reinterpret_cast<std::uint32_t*>(original.Row(y))[x] = colourAt(x, y);
    auto record = std::make_unique<PictureFile::cExifInfo>();
    record->SetOrientation(orientation);
    original.SetInfo(std::move(record));
    ASSERT_TRUE(host.factory.SavePicture(original, PathOf("in.jpg").c_str(), options));

    cMvDoc d;
    ASSERT_TRUE(d.Open(PathOf("in.jpg").c_str()));
    // Opened upright as one opaque background: displayed (x, y) shows the stored
    // pixel the tag's meaning names.
    const bool swapped = orientation >= 5;
    ASSERT_EQ(d.GetScene().width, swapped ? kH : kW);
    ASSERT_EQ(d.GetScene().height, swapped ? kW : kH);
    ASSERT_NE(d.GetScene().GetBackground(), nullptr);
    ASSERT_EQ(d.GetScene().root.children.size(), 1u);
    for (int y = 0; y < d.GetScene().height; ++y)
      for (int x = 0; x < d.GetScene().width; ++x) {
        int sx = x, sy = y;
        switch (orientation) {
          case 2: sx = kW - 1 - x; break;
          case 3: sx = kW - 1 - x, sy = kH - 1 - y; break;
          case 4: sy = kH - 1 - y; break;
          case 5: sx = y, sy = x; break;
          case 6: sx = y, sy = kH - 1 - x; break;
          case 7: sx = kW - 1 - y, sy = kH - 1 - x; break;
          case 8: sx = kW - 1 - y, sy = x; break;
          default: break;
        }
        const std::uint8_t* got = d.GetScene().composite.PixelAt(x, y);
        const std::uint32_t want = colourAt(sx, sy);
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(got[c], (want >> (8 * c)) & 0xFF, 3) << x << "," << y;
        ASSERT_EQ(got[3], 255);
      }
    ASSERT_TRUE(d.Save(PathOf("out.jpg").c_str(), options));
    Painter::cPicture written;
    ASSERT_TRUE(PictureFile::cJpegFile().Load(written, PathOf("out.jpg").c_str()));
    ASSERT_EQ(written.width, kW);
    ASSERT_EQ(written.height, kH);
    ASSERT_NE(written.info, nullptr);
    EXPECT_EQ(written.info->Orientation(), orientation);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::uint8_t* got = written.Row(y) + x * 3;
        const std::uint32_t want = colourAt(x, y);
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(got[c], (want >> (8 * c)) & 0xFF, 3) << x << "," << y;
      }
  }
}

TEST_F(DocFiles, SaveKeepsPathTitleAndModifiedAndWritesTheStyledCompositeWithoutRecord) {
  ASSERT_TRUE(doc.NewBlank({4, 3}));
  Add(doc.GetScene().root, MakeBackground({4, 3}, 0xFF445566u));
  doc.SetDirtyToCanvas();
  doc.RenderDirtyRect(nullptr);
  doc.SetPath(PathOf("mine.tmv").c_str());
  doc.SetModified(true);
  ASSERT_TRUE(doc.Save(u"copy.mem", {}));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(Narrow(doc.GetTitle().c_str()), "mine.tmv");
  const Painter::cPicture& written = g_memoryFiles[u"copy.mem"].picture;
  EXPECT_EQ(At(written, 3, 2), 0xFF445566u);
  EXPECT_EQ(written.info, nullptr);
  EXPECT_EQ(host.stamps, 0);
  // Null saves to its own path.
  ASSERT_TRUE(doc.Save(nullptr, {}));
  EXPECT_TRUE(std::filesystem::exists(dir / "mine.tmv"));
  // No class for the extension.
  EXPECT_FALSE(doc.Save(PathOf("x.xyz").c_str(), {}));
}

TEST_F(DocFiles, AFailedSaveLeavesTheOldFileIntact) {
  ASSERT_TRUE(doc.NewBlank({4, 3}));
  WriteBytes("old.bmp", "old contents");
  // A folder cannot be written as a file.
  std::filesystem::create_directories(dir / "folder.bmp");
  EXPECT_FALSE(doc.Save(PathOf("folder.bmp").c_str(), {}));
  std::filesystem::create_directories(dir / "folder.tmv");
  EXPECT_FALSE(doc.Save(PathOf("folder.tmv").c_str(), {}));
  std::ifstream in(dir / "old.bmp", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "old contents");
}

TEST_F(DocFiles, SupportedExtensions) {
  struct Case {
    const char16_t* path;
    bool supported;
  } cases[] = {
      {u"a.png", true},   {u"a.JPG", true}, {u"a.tmv", true},   {u"A.TMV", true}, {u"x/y.Sr2", true},
      {u"a.3FR", true},   {u"a.wbmp", true}, {u"a.psd", false}, {u"a.xyz", false}, {u"noextension", false},
      {u"a.png.txt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSupportedFileExtension(c.path), c.supported) << Narrow(c.path);
  EXPECT_FALSE(IsSupportedFileExtension(nullptr));
}

TEST_F(DocFiles, LoadImageObjectNamesTheImageAfterTheFile) {
  PictureFile::cPictureFileFactory plain;
  ASSERT_TRUE(plain.SavePicture(Fixture(false), PathOf("pic.bmp").c_str(), {}));
  std::unique_ptr<cMvImage> image = LoadImageObject(PathOf("pic.bmp").c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Narrow(image->name.c_str()), "pic.bmp");
  EXPECT_EQ(image->locked, 0);
  EXPECT_EQ(image->picture.width, 4);
  EXPECT_EQ(At(image->picture, 1, 2), 0xFF000000u | (2 * 40 + 10 + 5));
  EXPECT_EQ(LoadImageObject(PathOf("none.bmp").c_str()), nullptr);
  EXPECT_EQ(LoadImageObject(PathOf("a.xyz").c_str()), nullptr);

  // A document comes in flattened.
  cMvDoc source;
  ASSERT_TRUE(source.NewBlank({3, 2}));
  Add(source.GetScene().root, MakeBackground({3, 2}, 0xFF0000FFu));
  Add(source.GetScene().root, MakeImage(u"Dot", {1, 0, 2, 1}, 0xFFFF0000u));
  ASSERT_TRUE(source.Save(PathOf("flat.tmv").c_str(), {}));
  image = LoadImageObject(PathOf("flat.tmv").c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(At(image->picture, 0, 0), 0xFF0000FFu);
  EXPECT_EQ(At(image->picture, 1, 0), 0xFFFF0000u);
}

class cCountedView : public Pattern::cView {
 public:
  explicit cCountedView(int& deleted) : deleted(deleted) {}
  ~cCountedView() override { ++deleted; }
  int& deleted;
};

TEST_F(DocFiles, CloseAllViewsDetachesAndDeletesPlainViews) {
  int deleted = 0;
  auto* a = new cCountedView(deleted);
  auto* b = new cCountedView(deleted);
  doc.AddView(a);
  a->SetDocument(&doc);
  doc.AddView(b);
  b->SetDocument(&doc);
  doc.CloseAllViews();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(doc.GetViewCount(), 0u);
}

TEST_F(DocFiles, SaveOptionsPerExtension) {
  struct Case {
    const char16_t* extension;
    std::int32_t gifColors;
    std::int32_t bits, colors, quality, transparency, jpegMode, subsampling, palette, interlace;
  } cases[] = {
      // The defaults of the record for other extensions.
      {u"bmp", 256, 24, 26, 100, 1, 2, 0, 1, 0},
      {u"tmv", 256, 24, 26, 100, 1, 2, 0, 1, 0},
      // JPEG from the settings: quality 90, option 0, subsampling 1, no transparency.
      {u"JPG", 256, 24, 26, 90, 0, 0, 1, 1, 0},
      {u"jpe", 256, 24, 26, 90, 0, 0, 1, 1, 0},
      {u"jpeg", 256, 24, 26, 90, 0, 0, 1, 1, 0},
      // GIF: colour bits from the colour count; a count that is no power of two keeps 8.
      {u"gif", 256, 8, 256, 100, 0, 2, 0, 1, 0},
      {u"gif", 16, 4, 16, 100, 0, 2, 0, 1, 0},
      {u"GIF", 20, 8, 20, 100, 0, 2, 0, 1, 0},
      {u"gif", 2, 1, 2, 100, 0, 2, 0, 1, 0},
      {u"gif", 128, 7, 128, 100, 0, 2, 0, 1, 0},
      {u"png", 256, 24, 26, 100, 1, 2, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.extension) + " " + std::to_string(c.gifColors));
    host.settings.gif.colors = c.gifColors;
    PictureFile::cPictureSaveOptions options;
    ASSERT_TRUE(ChooseSaveFormatOptions(options, c.extension));
    EXPECT_EQ(options.bitsPerPixel, c.bits);
    EXPECT_EQ(options.colorCount, c.colors);
    EXPECT_EQ(options.quality, c.quality);
    EXPECT_EQ(options.keepTransparency, c.transparency);
    EXPECT_EQ(options.jpegMode, c.jpegMode);
    EXPECT_EQ(options.chromaSubsampling, c.subsampling);
    EXPECT_EQ(options.paletteMethod, c.palette);
    EXPECT_EQ(options.pngInterlace, c.interlace);
    EXPECT_EQ(options.transparentColor, -1);
  }
  // A stored transparent colour reaches the save whenever transparency is on, without
  // a dialog too.
  host.settings.gif.transparency = true;
  host.settings.gif.transparentColor = std::int32_t(0xFF102030u);
  {
    PictureFile::cPictureSaveOptions stored;
    ASSERT_TRUE(ChooseSaveFormatOptions(stored, u"gif"));
    EXPECT_EQ(stored.keepTransparency, 1);
    EXPECT_EQ(stored.transparentColor, std::int32_t(0xFF102030u));
  }
  host.settings.gif.transparency = false;
  // GIF diffusion is on by default; the dialog's choices go to this save only.
  host.settings.gif.alwaysConfirm = true;
  PictureFile::cPictureSaveOptions options;
  ASSERT_TRUE(ChooseSaveFormatOptions(options, u"gif"));
  EXPECT_EQ(options.errorDiffusion, 1);
  EXPECT_EQ(options.transparentColor, 0x123456);
  EXPECT_FALSE(host.settings.gif.transparency) << "the stored block is not the dialog's";
  EXPECT_EQ(host.settings.gif.transparentColor, std::int32_t(0xFF102030u));
  // The JPEG dialog's quality is kept as the last quality, not as the stored one.
  host.settings.jpeg.alwaysConfirm = true;
  options = {};
  ASSERT_TRUE(ChooseSaveFormatOptions(options, u"jpg"));
  EXPECT_EQ(options.quality, 55);
  EXPECT_EQ(host.settings.lastJpegQuality, 55);
  EXPECT_EQ(host.settings.jpeg.quality, 90);
  host.dialogOk = false;
  for (const char16_t* ext : {u"jpg", u"gif"}) EXPECT_FALSE(ChooseSaveFormatOptions(options, ext));
  host.settings.png.alwaysConfirm = true;
  EXPECT_FALSE(ChooseSaveFormatOptions(options, u"png"));
}

TEST_F(DocFiles, SaveCommandWritesItsPathAndCancelInTheJpegDialogWritesNothing) {
  ASSERT_TRUE(doc.NewBlank({4, 3}));
  Add(doc.GetScene().root, MakeBackground({4, 3}, 0xFF445566u));
  doc.SetDirtyToCanvas();
  doc.RenderDirtyRect(nullptr);
  doc.SetPath(PathOf("photo.jpg").c_str());
  doc.SetModified(true);
  host.settings.jpeg.alwaysConfirm = true;
  host.dialogOk = false;
  EXPECT_FALSE(doc.SaveCommand());
  EXPECT_FALSE(std::filesystem::exists(dir / "photo.jpg"));
  EXPECT_TRUE(doc.IsModified());

  host.dialogOk = true;
  ASSERT_TRUE(doc.SaveCommand());
  EXPECT_TRUE(std::filesystem::exists(dir / "photo.jpg"));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(host.status, "Saved");
  EXPECT_EQ(host.lastDocument, Narrow(PathOf("photo.jpg").c_str()));
}

// Save into a picture format merges the layers: the user is asked first. Yes saves the
// merged picture, No goes to Save As, Cancel writes nothing; a native path, a lone
// background or a lone layer saves without a question.
TEST_F(DocFiles, SaveAsksBeforeLayersAreMergedIntoAPictureFile) {
  struct cRow {
    const char* what;
    const char* file;
    bool layer, background;
    std::int32_t answer;
    bool asked, saved, saveDialog;
  };
  const cRow rows[] = {
      {"yes writes the merged picture", "yes.png", true, true, 6, true, true, false},
      {"no goes to save as", "no.png", true, true, 7, true, false, true},
      {"cancel writes nothing", "cancel.png", true, true, 2, true, false, false},
      {"closing the box writes nothing", "closed.jpg", true, true, 1, true, false, false},
      {"a native document keeps its layers", "kept.tmv", true, true, 2, false, true, false},
      {"a lone background", "alone.png", false, true, 2, false, true, false},
      {"a lone layer", "layer.png", true, false, 2, false, true, false},
  };
  for (const cRow& row : rows) {
    SCOPED_TRACE(row.what);
    cMvDoc d;
    ASSERT_TRUE(d.NewBlank({4, 3}));
    if (row.background) Add(d.GetScene().root, MakeBackground({4, 3}, 0xFF445566u));
    if (row.layer) Add(d.GetScene().root, MakeImage(u"Top", {1, 1, 3, 3}, 0xFF00FF00u));
    d.SetDirtyToCanvas();
    d.RenderDirtyRect(nullptr);
    d.SetPath(PathOf(row.file).c_str());
    d.SetModified(true);
    host.messages.clear();
    host.log.clear();
    host.messageAnswer = row.answer;
    EXPECT_EQ(d.SaveCommand(), row.saved);
    EXPECT_EQ(host.messages.size(), row.asked ? 1u : 0u);
    if (row.asked && !host.messages.empty())
      EXPECT_NE(host.messages[0].find(std::string("\"") + row.file + "\" keeps no layers"), std::string::npos)
          << host.messages[0];
    EXPECT_EQ(std::filesystem::exists(dir / row.file), row.saved);
    EXPECT_EQ(d.IsModified(), !row.saved);
    EXPECT_EQ(host.log == std::vector<std::string>{"save dialog"}, row.saveDialog);
  }
}

TEST_F(DocFiles, SaveWithoutPathAsksForOne) {
  ASSERT_TRUE(doc.NewBlank({4, 3}));
  doc.SetTitle(u"Untitled.tmv");
  EXPECT_FALSE(doc.SaveCommand());
  EXPECT_EQ(host.log, std::vector<std::string>{"save dialog"});
  EXPECT_EQ(Narrow(host.request.fileName.c_str()), "Untitled");
  EXPECT_EQ(Narrow(host.request.extension.c_str()), "tmv");
  EXPECT_EQ(host.request.filterIndex, 1);
  EXPECT_EQ(host.request.flags, 0x800006u);
}

TEST_F(DocFiles, SaveAsTakesThePathAndSaveACopyLeavesTheDocumentModified) {
  ASSERT_TRUE(doc.NewBlank({4, 3}));
  Add(doc.GetScene().root, MakeBackground({4, 3}));
  doc.SetDirtyToCanvas();
  doc.RenderDirtyRect(nullptr);
  doc.SetPath(PathOf("orig.tmv").c_str());
  host.frames[&doc] = {u""};
  doc.SetModified(true);

  host.chosenPath = PathOf("copy.bmp");
  ASSERT_TRUE(doc.SaveAsCommand(true));
  EXPECT_TRUE(std::filesystem::exists(dir / "copy.bmp"));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(Narrow(host.frames[&doc][0].c_str()), "*orig.tmv");
  EXPECT_EQ(doc.GetPath(), Container::cWideString(PathOf("orig.tmv").c_str()));
  EXPECT_EQ(host.settings.lastSaveACopyFilePath, PathOf("copy.bmp"));
  EXPECT_EQ(host.settings.lastSaveACopyFileFilterIndex, 3);
  EXPECT_EQ(host.status, "Saved as \"" + Narrow(PathOf("copy.bmp").c_str()) + "\".");
  // The next copy starts from the last one.
  host.chosenPath.clear();
  EXPECT_FALSE(doc.SaveAsCommand(true));
  EXPECT_EQ(Narrow(host.request.extension.c_str()), "bmp");
  EXPECT_EQ(host.request.filterIndex, 3);

  host.chosenPath = PathOf("renamed.tmv");
  ASSERT_TRUE(doc.SaveAsCommand(false));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(Narrow(doc.GetTitle().c_str()), "renamed.tmv");
  EXPECT_EQ(Narrow(host.frames[&doc][0].c_str()), "renamed.tmv");
  EXPECT_EQ(host.lastDocument, Narrow(PathOf("renamed.tmv").c_str()));
}

TEST_F(DocFiles, SaveSelectionWritesTheCopyPictureAndLeavesTheDocument) {
  ASSERT_TRUE(doc.NewBlank({20, 10}));
  Add(doc.GetScene().root, MakeBackground({20, 10}));
  cMvImage* image = Add(doc.GetScene().root, MakeImage(u"Red", {2, 3, 6, 5}, 0xFFFF0000u));
  doc.SetPath(PathOf("mine.tmv").c_str());
  doc.SetModified(true);
  host.chosenPath = PathOf("part.bmp");
  // Nothing selected: the message and nothing written.
  EXPECT_FALSE(doc.ExportCommand());
  EXPECT_EQ(host.messages, std::vector<std::string>{"Selection is empty."});
  doc.Select(image, false, false);
  ASSERT_TRUE(doc.ExportCommand());
  Painter::cPicture written;
  ASSERT_TRUE(PictureFile::cPictureFileFactory().LoadPicture(written, PathOf("part.bmp").c_str()));
  EXPECT_EQ(written.width, 4);
  EXPECT_EQ(written.height, 2);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(Narrow(doc.GetTitle().c_str()), "mine.tmv");
  EXPECT_EQ(host.settings.lastSaveACopyFilePath, PathOf("part.bmp"));
  // As a one-image document.
  host.chosenPath = PathOf("part.tmv");
  ASSERT_TRUE(doc.ExportCommand());
  cMvDoc reopened;
  ASSERT_TRUE(reopened.Open(PathOf("part.tmv").c_str()));
  EXPECT_EQ(reopened.GetScene().width, 4);
  EXPECT_EQ(At(reopened.GetScene().composite, 3, 1), 0xFFFF0000u);
}

TEST_F(DocFiles, AFailedSaveCommandSaysSoAndStaysModified) {
  ASSERT_TRUE(doc.NewBlank({4, 3}));
  std::filesystem::create_directories(dir / "folder.bmp");
  doc.SetPath(PathOf("folder.bmp").c_str());
  doc.SetModified(true);
  EXPECT_FALSE(doc.SaveCommand());
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(host.status, "Save failed");
  // The first line is the failure; then the file, broken into lines, and the system's reason.
  ASSERT_EQ(host.messages.size(), 1u);
  const std::string& message = host.messages[0];
  EXPECT_EQ(message.substr(0, message.find("\r\n")), "Failed to save the document.");
  std::string joined;
  for (char c : message)
    if (c != '\r' && c != '\n') joined += c;
  EXPECT_NE(joined.find(Narrow(PathOf("folder.bmp").c_str())), std::string::npos) << message;
}

TEST_F(DocFiles, TheCloseQuestion) {
  cMvDoc docs[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(docs[i].NewBlank({2, 2}));
    docs[i].SetPath(PathOf("d" + std::to_string(i) + ".tmv").c_str());
    docs[i].SetModified(true);
  }
  // Not modified: no question.
  cMvDoc clean;
  EXPECT_TRUE(clean.ConfirmClose());
  EXPECT_TRUE(host.questions.empty());

  // Cancel and No.
  host.closeAnswer = 2;
  EXPECT_FALSE(docs[0].ConfirmClose());
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0], "'" + Narrow(PathOf("d0.tmv").c_str()) + "'\r\nSave changes now?");
  host.closeAnswer = 7;
  EXPECT_TRUE(docs[0].ConfirmClose());
  EXPECT_FALSE(std::filesystem::exists(dir / "d0.tmv"));

  // Closing several: Yes to All saves this one and the rest without asking.
  host.questions.clear();
  host.closeState.closingSeveral = true;
  host.closeAnswer = 6;
  host.answerYesToAll = true;
  for (cMvDoc& d : docs) EXPECT_TRUE(d.ConfirmClose());
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_TRUE(host.questionShowAll);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(std::filesystem::exists(dir / ("d" + std::to_string(i) + ".tmv")));
    EXPECT_FALSE(docs[i].IsModified());
  }
}

}  // namespace
}  // namespace EditorTest
