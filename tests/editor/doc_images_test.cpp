// Insert Image, Change Image, Make Clip and Make Brush with the dialogs answered
// by the host.
#include <filesystem>
#include <fstream>

#include "doc_fixture.h"
#include "fileformats/pictures/picture_file.h"
#include "resources/resource_ids.h"

namespace EditorTest {
namespace {

// Copies each char into one UTF-16 unit without decoding, so the names and paths passed here must
// be ASCII.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Stands in for the dialogs: answers come from fields a test sets beforehand, and what the
// document passes in is kept for the checks afterwards.
class cImagesHost : public cRecordingHost {
 public:
  // An empty list of chosen files acts as a cancelled dialog.
  bool AskOpenFiles(const cMvOpenDialogRequest& r, std::vector<std::u16string>& paths) override {
    request = r;
    paths = chosen;
    return !chosen.empty();
  }
  // Each call uses up one prepared answer. Once none are left it returns false, so a document that
  // keeps asking for a name comes to an end instead of looping.
  bool AskMakeClip(std::u16string& folder, std::u16string& name) override {
    ++clipDialogs;
    if (clipAnswers.empty()) return false;
    folder = clipFolder;
    name = clipAnswers.front();
    clipAnswers.erase(clipAnswers.begin());
    return true;
  }
  // Reports success without writing a file; only the path and the number of objects are kept.
  bool MakeClipFromSelection(const char16_t* path, const std::vector<cMvObject*>& objects) override {
    clipPath = Narrow(path);
    clipCount = objects.size();
    return true;
  }
  void SelectClipFolder(const char16_t* folder) override { selectedFolder = Narrow(folder); }
  std::int32_t ShowMessageBox(const char16_t* text, std::uint32_t type) override {
    messages.push_back(Narrow(text));
    return replaceAnswer;
  }
  // The picture is copied because the test reads its pixels after MakeBrush has returned, when p
  // may be gone.
  void RunMakeBrushDialog(const Painter::cPicture& p) override {
    preview.CreateCopy(p);
    ++brushDialogs;
  }
  cMvOpenDialogRequest request;
  std::vector<std::u16string> chosen;
  int clipDialogs = 0;
  std::vector<std::u16string> clipAnswers;
  std::u16string clipFolder;
  std::string clipPath;
  std::size_t clipCount = 0;
  std::string selectedFolder;
  std::vector<std::string> messages;
  // 7 is IDNO, the message box's No button.
  std::int32_t replaceAnswer = 7;
  Painter::cPicture preview;
  int brushDialogs = 0;
};

class DocImages : public ::testing::Test {
 protected:
  void SetUp() override {
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    SetDocHost(&host);
    // The running test's name is part of the path, so tests of this fixture do not find each
    // other's files.
    dir = std::filesystem::temp_directory_path() /
          ("mv_doc_images_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(doc.NewBlank({100, 80}));
    Add(Root(), MakeBackground({100, 80}));
    // A is 20 x 10 pixels of opaque red with its top left corner at (10, 10), and is child 1 of
    // the root, above the background at 0.
    a = Add(Root(), MakeImage(u"A", {10, 10, 30, 20}, 0xFFFF0000u));
    doc.SetDirtyToCanvas();
    doc.RenderDirtyRect(nullptr);
  }
  // The globals point at members of this fixture, so they are cleared before those members die.
  // The error code overload keeps a failed removal from throwing.
  void TearDown() override {
    SetDocHost(nullptr);
    g_language = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::u16string SavePicture(const std::string& name, int w, int h, std::uint32_t color) {
    Painter::cPicture p;
    // gtest's ASSERT macros return without a value, so a function returning a path has to use
    // EXPECT.
    EXPECT_TRUE(p.Create32(w, h));
    p.Fill(color);
    const std::u16string path = Wide((dir / name).string());
    EXPECT_TRUE(PictureFile::cPictureFileFactory().SavePicture(p, path.c_str(), {}));
    return path;
  }
  cMvGroup& Root() { return doc.GetScene().root; }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& child : Root().children) names.push_back(Narrow(child->name.c_str()));
    return names;
  }
  cLanguage language;
  cImagesHost host;
  cMvDoc doc;
  // Owned by the scene tree. After an image change or its undo, the layer is fetched from the
  // document again rather than through this pointer.
  cMvImage* a = nullptr;
  std::filesystem::path dir;
};

TEST_F(DocImages, InsertingThreeFilesIsOneEntryOfCentredLayers) {
  // missing.bmp is never written. It stands between good files to show that a failed load is
  // skipped and the later ones still go in.
  host.chosen = {SavePicture("one.bmp", 10, 6, 0xFF0000FFu), Wide((dir / "missing.bmp").string()),
                 SavePicture("two.bmp", 5, 3, 0xFF00FF00u), SavePicture("three.bmp", 100, 80, 0xFF123456u)};
  doc.Select(a, false, false);
  const std::size_t entries = doc.GetHistory().GetUndoCount();
  doc.InsertImageFromFile();
  EXPECT_EQ(host.request.flags, 0xA80206u);
  EXPECT_EQ(host.request.bufferSize, 26000u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "A", "one.bmp", "two.bmp", "three.bmp"}));
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), entries + 1);
  // The canvas centre is (50, 40). For 10 x 6 pixels, half the size is 5 and 3, giving left 45,
  // top 37, right 55, bottom 43.
  EXPECT_EQ(Root().children[2]->GetBounds(false), (cRect{45, 37, 55, 43}));
  EXPECT_EQ(Root().children[3]->GetBounds(false), (cRect{48, 39, 53, 42}));  // 50 - 2, 40 - 1
  EXPECT_TRUE(doc.IsModified());
  // A single undo has to take out all three layers.
  doc.Undo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "A"}));
}

TEST_F(DocImages, ChangeImageIsRecordedAndUndoes) {
  host.chosen = {SavePicture("new.bmp", 4, 2, 0xFF00FF00u)};
  doc.Select(a, false, false);
  // Cleared so that the modified mark checked below can only come from the image change.
  doc.SetModified(false);
  doc.ChangeImageFromFile();
  // The same flags as for Insert Image, less 0x200.
  EXPECT_EQ(host.request.flags, 0xA80006u);
  EXPECT_EQ(host.request.filterIndex, -1);
  auto* changed = dynamic_cast<cMvImage*>(doc.GetCurrentObject());
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->picture.width, 4);
  EXPECT_EQ(Narrow(changed->name.c_str()), "A");
  // The layer keeps its name and top left corner and takes its size from the file: 10 + 4 = 14 and
  // 10 + 2 = 12.
  EXPECT_EQ(changed->GetBounds(false), (cRect{10, 10, 14, 12}));
  EXPECT_TRUE(doc.IsModified());
  auto& h = doc.GetHistory();
  EXPECT_EQ(Narrow(h.GetUndoAction(h.GetUndoCount() - 1).GetName().c_str()), "Change Image");
  doc.Undo();
  auto* back = dynamic_cast<cMvImage*>(Root().children[1].get());
  ASSERT_NE(back, nullptr);
  // Width and colour together show that the old pixels are back, not just the old size.
  EXPECT_EQ(back->picture.width, 20);
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(back->picture.Row(0))[0], 0xFFFF0000u);
}

TEST_F(DocImages, ChangeImageOnAnythingButAnImageChangesNothing) {
  // The file is a good one, so the refusal can only be due to the selected group.
  host.chosen = {SavePicture("new.bmp", 4, 2, 0xFF00FF00u)};
  auto* group = Add(Root(), MakeGroup(u"G"));
  doc.Select(group, false, false);
  const std::size_t entries = doc.GetHistory().GetUndoCount();
  doc.ChangeImageFromFile();
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), entries);
  // A file that does not load changes nothing either.
  doc.Select(a, false, false);
  host.chosen = {Wide((dir / "missing.bmp").string())};
  doc.ChangeImageFromFile();
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), entries);
  EXPECT_EQ(a->picture.width, 20);
}

TEST_F(DocImages, MakeBrushGetsAPreviewWithAFivePixelMargin) {
  doc.MakeBrush();
  EXPECT_EQ(host.messages, std::vector<std::string>{"Selection is empty."});
  EXPECT_EQ(host.brushDialogs, 0);
  doc.Select(a, false, false);
  doc.MakeBrush();
  ASSERT_EQ(host.brushDialogs, 1);
  // A's 20 x 10 pixels plus 5 on each side give 30 x 20.
  EXPECT_EQ(host.preview.width, 30);
  EXPECT_EQ(host.preview.height, 20);
  // In the preview A covers x 5 to 24 and y 5 to 14. The four checks take its first and last pixel
  // and the clear margin pixel diagonally outside each.
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(host.preview.Row(4))[4], 0u);
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(host.preview.Row(5))[5], 0xFFFF0000u);
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(host.preview.Row(14))[24], 0xFFFF0000u);
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(host.preview.Row(15))[25], 0u);
}

TEST_F(DocImages, MakeClipAsksAgainWhenTheNameExistsAndTheAnswerIsNo) {
  doc.MakeClip();
  EXPECT_EQ(host.clipDialogs, 0);  // nothing selected
  doc.Select(a, false, false);
  host.clipFolder = Wide(dir.string());
  // Only the file's presence matters, not its content. The name carries the .tmv that the document
  // adds to the answer "taken".
  std::ofstream(dir / "taken.tmv") << "x";
  // The first name meets the existing file and the No answer, which brings the dialog up again;
  // the second is free and raises no message.
  host.clipAnswers = {u"taken", u"fresh"};
  host.replaceAnswer = 7;
  doc.MakeClip();
  EXPECT_EQ(host.clipDialogs, 2);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "'taken' The file name already exists. Do you want to replace it?");
  EXPECT_EQ(host.clipPath, Narrow(host.clipFolder.c_str()) + "\\fresh.tmv");
  EXPECT_EQ(host.clipCount, 1u);
  // The folder of the finished clip is also handed to the host for selection.
  EXPECT_EQ(host.selectedFolder, Narrow(host.clipFolder.c_str()));
}

}  // namespace
}  // namespace EditorTest
