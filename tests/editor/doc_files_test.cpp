// Opening and saving documents: native files and pictures, the messages of a
// native file that cannot be read, a failed open that keeps the document, the
// orientation round trip and the recognised extensions.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "doc_fixture.h"
#include "editor/actions/action_merge.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/picture_file.h"
#include "fileformats/pictures/picture_manager.h"
#include "foundation/path.h"
#include "resources/resource_ids.h"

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
    return 1;
  }
  void StampExifSoftwareTag(PictureFile::cExifInfo&) override { ++stamps; }
  cTestFactory factory;
  PictureFile::cPictureManager cache;
  std::vector<std::string> messages;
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

  struct Case {
    const char* file;
    std::vector<std::string> messages;
  } cases[] = {
      {"missing.tmv", {"Cannot open the file."}},
      {"garbage.tmv", {"Unknown file format."}},
      {"newer.tmv", {"Unknown file version."}},
      {"broken.bmp", {}},
      {"missing.png", {}},
      {"unknown.xyz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    host.messages.clear();
    cMvDoc d;
    ASSERT_TRUE(d.NewBlank({7, 6}));
    d.SetPath(PathOf("kept.png").c_str());
    EditSomething(d);
    EXPECT_FALSE(d.Open(PathOf(c.file).c_str()));
    EXPECT_EQ(host.messages, c.messages);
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

}  // namespace
}  // namespace EditorTest
