// The folder list: which files it holds, stepping at the ends, First and Last,
// and Delete File recycling only after a neighbour opened. Order is the
// folder's own, so expectations are taken from the list itself.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "doc_fixture.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/path.h"

namespace EditorTest {
namespace {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }
// A listed path as the file system of this build takes it.
std::string Local(const char16_t* path) {
  std::string s = Narrow(path);
#ifndef _WIN32
  std::replace(s.begin(), s.end(), '\\', '/');
#endif
  return s;
}
bool SameFile(const Container::cWideString& a, const std::u16string& b) { return Local(a.c_str()) == Local(b.c_str()); }

class cFolderHost : public cRecordingHost {
 public:
  bool RecycleFile(const char16_t* path) override {
    recycled.push_back(Local(path));
    std::error_code ec;
    std::filesystem::remove(Local(path), ec);
    return true;
  }
  std::int32_t AskCloseQuestion(const char16_t*, bool, bool&, bool&) override {
    ++questions;
    return 7;  // No: close without saving
  }
  bool DestroyViewFrame(Pattern::cView&) override {
    ++framesClosed;
    return true;
  }
  std::int32_t ShowMessageBox(const char16_t* text, std::uint32_t) override {
    messages.push_back(Narrow(text ? text : u""));
    return 1;
  }
  std::vector<std::string> recycled, messages;
  int questions = 0;
  int framesClosed = 0;
};

class DocFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    SetDocHost(&host);
    dir = std::filesystem::temp_directory_path() /
          ("mv_doc_folder_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "sub.png");
  }
  void TearDown() override {
    SetDocHost(nullptr);
    g_language = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::u16string Picture(const std::string& name, int w) {
    Painter::cPicture p;
    EXPECT_TRUE(p.Create32(w, 2));
    p.Fill(0xFF808080u);
    const std::u16string path = Wide((dir / name).string());
    EXPECT_TRUE(PictureFile::cPictureFileFactory().SavePicture(p, path.c_str(), {}));
    return path;
  }
  std::vector<std::string> Names(const cFolderFileList& list) {
    std::vector<std::string> names;
    for (const auto& p : list.paths) names.push_back(Narrow(PathGetFileName(p.c_str()).c_str()));
    std::sort(names.begin(), names.end());
    return names;
  }
  void OpenInFolder(const std::u16string& path) {
    ASSERT_TRUE(doc.Open(path.c_str()));
    ListFolderPictures(doc.GetFolderFiles(), Wide(dir.string()).c_str(), path.c_str());
  }
  cLanguage language;
  cFolderHost host;
  cMvDoc doc;
  std::filesystem::path dir;
};

TEST_F(DocFolder, ListsTheRecognisedFilesAndStepsAtTheEnds) {
  Picture("a.png", 3);
  Picture("B.JPG", 4);
  std::ofstream(dir / "notes.txt") << "text";
  cFolderFileList list;
  ListFolderPictures(list, Wide(dir.string()).c_str(), nullptr);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B.JPG", "a.png"}));
  EXPECT_EQ(list.position, 2u);
  ListFolderPictures(list, u"no such folder", nullptr);
  EXPECT_TRUE(list.paths.empty());

  ListFolderPictures(list, Wide(dir.string()).c_str(), nullptr);
  const std::u16string first = list.paths[0].c_str();
  const std::u16string second = list.paths[1].c_str();
  OpenInFolder(second);
  EXPECT_EQ(doc.GetFolderFiles().position, 1u);
  EXPECT_FALSE(doc.OpenAdjacentFile(false));  // nothing after the last
  EXPECT_TRUE(SameFile(doc.GetPath(), second));
  EXPECT_TRUE(doc.OpenAdjacentFile(true));
  EXPECT_TRUE(SameFile(doc.GetPath(), first));
  EXPECT_EQ(doc.GetFolderFiles().position, 0u);
  EXPECT_FALSE(doc.OpenAdjacentFile(true));  // nothing before the first
  // First on the first does nothing; Last opens the last.
  EXPECT_TRUE(doc.OpenFirstFile());
  EXPECT_TRUE(SameFile(doc.GetPath(), first));
  EXPECT_TRUE(doc.OpenLastFile());
  EXPECT_TRUE(SameFile(doc.GetPath(), second));
  // The opened top object is selected.
  EXPECT_EQ(doc.GetSelection().size(), 1u);

  // A path outside the list: Next opens the first, Previous the last.
  SeekFolderFileList(doc.GetFolderFiles(), u"elsewhere.png");
  EXPECT_EQ(doc.GetFolderFiles().position, 2u);
  EXPECT_TRUE(doc.OpenAdjacentFile(false));
  EXPECT_TRUE(SameFile(doc.GetPath(), first));
  SeekFolderFileList(doc.GetFolderFiles(), nullptr);
  EXPECT_TRUE(doc.OpenAdjacentFile(true));
  EXPECT_TRUE(SameFile(doc.GetPath(), second));
}

TEST_F(DocFolder, SteppingToADamagedFileKeepsTheDocument) {
  const std::u16string good = Picture("good.bmp", 3);
  std::ofstream(dir / "broken.bmp") << "BM broken";
  OpenInFolder(good);
  const std::size_t at = doc.GetFolderFiles().position;
  const bool brokenIsNext = at == 0;
  EXPECT_FALSE(doc.OpenAdjacentFile(!brokenIsNext));
  EXPECT_TRUE(SameFile(doc.GetPath(), good));
  EXPECT_EQ(doc.GetScene().width, 3);
  EXPECT_EQ(doc.GetFolderFiles().position, at);

  // Delete File cannot open the damaged neighbour: the file stays, the frames close.
  int deleted = 0;
  struct cView : Pattern::cView {
  } view;
  doc.AddView(&view);
  doc.DeleteFileCommand();
  EXPECT_TRUE(host.recycled.empty());
  EXPECT_TRUE(std::filesystem::exists(dir / "good.bmp"));
  EXPECT_EQ(host.framesClosed, 1);
  (void)deleted;
}

// Damaged files between two pictures: each step goes on past them to the next picture
// that opens, telling each one it passed; with no picture beyond, the document stays.
TEST_F(DocFolder, SteppingPassesOverDamagedFiles) {
  const std::u16string first = Picture("first.bmp", 3), last = Picture("last.bmp", 5);
  std::ofstream(dir / "bad1.bmp") << "BM broken";
  std::ofstream(dir / "bad2.bmp") << "BM broken";
  const std::u16string bad1 = Wide((dir / "bad1.bmp").string()), bad2 = Wide((dir / "bad2.bmp").string());
  OpenInFolder(first);
  cFolderFileList& list = doc.GetFolderFiles();
  list.paths = {first.c_str(), bad1.c_str(), bad2.c_str(), last.c_str()};
  list.position = 0;
  struct cStep {
    std::int32_t command;
    int width;  // of the picture shown after the step
    std::size_t position;
    std::size_t told;  // damaged files told of
  };
  const cStep steps[] = {{1092, 5, 3, 2}, {1092, 5, 3, 0}, {1096, 3, 0, 2}, {1096, 3, 0, 0}};
  // First and Last with the damaged files at the ends: each comes inward to the picture.
  const cStep ends[] = {{33066, 5, 2, 1}, {33065, 3, 1, 1}};
  auto run = [&](const cStep& step) {
    SCOPED_TRACE(step.command);
    const std::size_t messages = host.messages.size();
    EXPECT_TRUE(doc.OnCommand(step.command));
    EXPECT_EQ(doc.GetScene().width, step.width);
    EXPECT_TRUE(SameFile(doc.GetPath(), step.width == 3 ? first : last));
    EXPECT_EQ(list.position, step.position);
    EXPECT_EQ(host.messages.size() - messages, step.told);
  };
  for (const cStep& step : steps) run(step);
  list.paths = {bad1.c_str(), first.c_str(), last.c_str(), bad2.c_str()};
  list.position = 1;
  for (const cStep& step : ends) run(step);

  // Nothing readable before the shown picture: First tells of the damaged one and
  // stops at the shown picture, which stays.
  list.paths = {bad1.c_str(), first.c_str()};
  list.position = 1;
  const std::size_t messages = host.messages.size();
  EXPECT_TRUE(doc.OnCommand(33065));
  EXPECT_TRUE(SameFile(doc.GetPath(), first));
  EXPECT_EQ(list.position, 1u);
  EXPECT_EQ(host.messages.size() - messages, 1u);
}

TEST_F(DocFolder, DeleteFileOpensANeighbourThenRecycles) {
  Picture("one.bmp", 3);
  Picture("two.bmp", 4);
  cFolderFileList list;
  ListFolderPictures(list, Wide(dir.string()).c_str(), nullptr);
  const std::u16string last = list.paths[1].c_str();
  const std::u16string other = list.paths[0].c_str();
  OpenInFolder(last);
  doc.DeleteFileCommand();
  EXPECT_EQ(host.recycled, std::vector<std::string>{Local(last.c_str())});
  EXPECT_TRUE(SameFile(doc.GetPath(), other));
  EXPECT_EQ(doc.GetFolderFiles().paths.size(), 1u);

  // The only picture: the question, the frames close, the file stays.
  doc.SetModified(true);
  struct cView : Pattern::cView {
  } view;
  doc.AddView(&view);
  doc.DeleteFileCommand();
  EXPECT_EQ(host.questions, 1);
  EXPECT_EQ(host.framesClosed, 1);
  EXPECT_EQ(host.recycled.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(Local(other.c_str())));
}

// The viewer's steps through a folder of photos of one size: each shows its file as the
// open road says (the reader's picture in 32 bits, turned upright as its record asks),
// though from the third step on the decode writes into the pages the picture before last
// was shown in. A damaged file is reported and leaves the picture shown; the steps after
// it show their own pictures.
TEST_F(DocFolder, StepsShowEachPhotoAsTheOpenRoadDoesAndADamagedOneIsReported) {
  auto jpeg = [&](const std::string& name, int w, int h, std::uint32_t orientation, int seed) {
    Painter::cPicture p;
    EXPECT_TRUE(p.Create32(w, h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        p.SetPixel({x, y}, 0xFF000000u | std::uint32_t((x * 7 + seed * 40) % 256) << 16 |
                               std::uint32_t((y * 5 + seed * 90) % 256) << 8 | std::uint32_t((x / 8 + y / 8 + seed) % 2 ? 220 : 30));
    auto record = std::make_unique<PictureFile::cExifInfo>();
    record->SetOrientation(orientation);
    p.SetInfo(std::move(record));
    const std::u16string path = Wide((dir / name).string());
    EXPECT_TRUE(PictureFile::cPictureFileFactory().SavePicture(p, path.c_str(), {}));
    return path;
  };
  // The Part's road: the reader's picture, in 32 bits, turned as the record says.
  auto expected = [](const std::u16string& path) {
    Painter::cPicture loaded, shown;
    EXPECT_TRUE(PictureFile::cPictureFileFactory().LoadPicture(loaded, path.c_str()));
    EXPECT_TRUE(shown.CreateCopy(loaded));
    if (loaded.info) Painter::cPicture::ApplyExifOrientation(shown, loaded.info);
    return shown;
  };
  auto same = [](const Painter::cPicture& a, const Painter::cPicture& b) {
    if (a.width != b.width || a.height != b.height || !a.pixels || !b.pixels) return false;
    for (int y = 0; y < a.height; ++y)
      if (std::memcmp(a.Row(y), b.Row(y), std::size_t(a.width) * 4) != 0) return false;
    return true;
  };
  const std::u16string a = jpeg("a.jpg", 96, 64, 1, 0), b = jpeg("b.jpg", 64, 96, 6, 1), c = jpeg("c.jpg", 96, 64, 3, 2);
  const std::u16string broken = Wide((dir / "broken.jpg").string());
  std::ofstream(dir / "broken.jpg", std::ios::binary) << std::string("\xFF\xD8\xFF\xDB\x00\x43", 6) << "cut";
  const Painter::cPicture wantA = expected(a), wantB = expected(b), wantC = expected(c);
  ASSERT_FALSE(same(wantA, wantC));
  OpenInFolder(a);
  struct cStep {
    const std::u16string* path;
    const Painter::cPicture* shown;  // null: the file cannot be read
  };
  const cStep steps[] = {{&b, &wantB}, {&c, &wantC}, {&broken, nullptr}, {&a, &wantA},
                         {&b, &wantB}, {&broken, nullptr}, {&c, &wantC}, {&a, &wantA}};
  const std::u16string* current = &a;
  const Painter::cPicture* showing = &wantA;
  for (const cStep& step : steps) {
    SCOPED_TRACE(Narrow(PathGetFileName(step.path->c_str()).c_str()));
    const std::size_t messages = host.messages.size();
    EXPECT_EQ(doc.OpenInPlace(step.path->c_str()), step.shown != nullptr);
    if (step.shown) {
      current = step.path;
      showing = step.shown;
      EXPECT_EQ(host.messages.size(), messages);
    } else {
      ASSERT_EQ(host.messages.size(), messages + 1);
      EXPECT_NE(host.messages.back().find("broken.jpg"), std::string::npos) << host.messages.back();
    }
    EXPECT_TRUE(SameFile(doc.GetPath(), *current));
    EXPECT_TRUE(same(doc.GetScene().composite, *showing));
  }
  // Next through the document's command as the view frame's key gives it.
  SeekFolderFileList(doc.GetFolderFiles(), a.c_str());
  const std::size_t at = doc.GetFolderFiles().position;
  const std::u16string next(doc.GetFolderFiles().paths[(at + 1) % doc.GetFolderFiles().paths.size()].c_str());
  EXPECT_TRUE(doc.OnCommand(1092));
  const Container::cWideString listed(next.c_str());
  if (!SameFile(listed, broken)) {
    EXPECT_TRUE(SameFile(doc.GetPath(), next));
    EXPECT_TRUE(same(doc.GetScene().composite, SameFile(listed, b) ? wantB : SameFile(listed, c) ? wantC : wantA));
  }
}

}  // namespace
}  // namespace EditorTest
