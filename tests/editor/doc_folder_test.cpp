// The folder list: which files it holds, stepping at the ends, First and Last,
// and Delete File recycling only after a neighbour opened. Order is the
// folder's own, so expectations are taken from the list itself.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "doc_fixture.h"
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
  std::vector<std::string> recycled;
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

}  // namespace
}  // namespace EditorTest
