// Files and text dropped on a document: pictures and a document's objects centred
// on the drop point in one "Image Drop", text at the point, and Ctrl+drop giving the
// current image new pixels as a recorded, undoable change.
#include <filesystem>

#include "doc_fixture.h"
#include "document/text/text.h"
#include "fileformats/pictures/picture_file.h"
#include "raster/font_style.h"

namespace EditorTest {
namespace {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class DocDrop : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("mv_doc_drop_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    Add(Root(), MakeBackground({100, 80}));
    a = Add(Root(), MakeImage(u"A", {10, 10, 30, 20}, 0xFFFF0000u));
    doc.SetDirtyToCanvas();
    doc.RenderDirtyRect(nullptr);
    doc.SetModified(false);
    style.Typeface.Assign(u"Gulim");
    style.Color = 0xFF123456u;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    DocFixture::TearDown();
  }
  std::u16string Picture(const std::string& name, int w, int h, std::uint32_t color) {
    Painter::cPicture p;
    EXPECT_TRUE(p.Create32(w, h));
    p.Fill(color);
    const std::u16string path = Wide((dir / name).string());
    EXPECT_TRUE(PictureFile::cPictureFileFactory().SavePicture(p, path.c_str(), {}));
    return path;
  }
  cMvDoc::DropResult Drop(std::initializer_list<std::u16string> entries, cPoint at, bool ctrl = false) {
    Container::cStringList list;
    for (const std::u16string& e : entries) list.Add(e.c_str());
    return doc.DropFiles(list, at, ctrl, style, nullptr);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& child : Root().children) names.push_back(Narrow(child->name.c_str()));
    return names;
  }
  std::string NewestLabel() {
    auto& h = doc.GetHistory();
    return h.GetUndoCount() ? Narrow(h.GetUndoAction(h.GetUndoCount() - 1).GetName().c_str()) : "";
  }

  std::filesystem::path dir;
  cMvImage* a = nullptr;
  cFontStyle style;
};

TEST_F(DocDrop, ThreePicturesAreOneImageDropCentredOnThePoint) {
  doc.Select(a, false, false);
  const std::size_t entries = doc.GetHistory().GetUndoCount();
  EXPECT_EQ(Drop({Picture("one.bmp", 10, 6, 0xFF0000FFu), Wide((dir / "missing.bmp").string()),
                  Picture("two.bmp", 5, 3, 0xFF00FF00u), Picture("three.bmp", 40, 20, 0xFF123456u)},
                 {60, 50}),
            cMvDoc::DropResult::Inserted);
  // After the current object, in the order dropped; the unreadable file adds nothing.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "A", "one.bmp", "two.bmp", "three.bmp"}));
  EXPECT_EQ(Root().children[2]->GetBounds(false), (cRect{55, 47, 65, 53}));
  EXPECT_EQ(Root().children[3]->GetBounds(false), (cRect{58, 49, 63, 52}));  // 60 - 5 / 2, 50 - 3 / 2
  EXPECT_EQ(Root().children[4]->GetBounds(false), (cRect{40, 40, 80, 60}));
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), entries + 1);
  EXPECT_EQ(NewestLabel(), "Image Drop");
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "A"}));
  // Several files clear the object selection first.
  EXPECT_TRUE(std::find(Selection().begin(), Selection().end(), a) == Selection().end());
}

TEST_F(DocDrop, NothingReadableRecordsNothing) {
  const std::size_t entries = doc.GetHistory().GetUndoCount();
  EXPECT_EQ(Drop({Wide((dir / "missing.png").string()), Wide((dir / "gone.tmv").string())}, {5, 5}),
            cMvDoc::DropResult::Nothing);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), entries);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "A"}));
}

TEST_F(DocDrop, ADocumentsObjectsLandCentredOnThePoint) {
  cMvDoc source;
  ASSERT_TRUE(source.NewBlank({40, 30}));
  Add(source.GetScene().root, MakeBackground({40, 30}, 0xFF00FF00u));
  Add(source.GetScene().root, MakeImage(u"B", {5, 5, 15, 13}));
  const std::u16string path = Wide((dir / "scene.tmv").string());
  ASSERT_TRUE(source.Save(path.c_str(), {}));
  EXPECT_EQ(Drop({path}, {50, 40}), cMvDoc::DropResult::Inserted);
  ASSERT_EQ(Root().children.size(), 4u);
  // The background comes as a plain image, each object centred by its own size.
  cMvObject* background = Root().children[2].get();
  EXPECT_EQ(background->TypeNumber(), Morlaven::kMvTypeImage);
  EXPECT_EQ(background->GetBounds(false), (cRect{30, 25, 70, 55}));
  EXPECT_EQ(Root().children[3]->GetBounds(false), (cRect{50, 41, 60, 49}));  // 5 + 50 - 5, 5 + 40 - 4
  EXPECT_EQ(NewestLabel(), "Image Drop");
}

TEST_F(DocDrop, TextThatIsNoPathBecomesATextAtThePoint) {
  EXPECT_EQ(Drop({u"Hello", u"x"}, {20, 30}), cMvDoc::DropResult::Inserted);
  ASSERT_EQ(Root().children.size(), 4u);
  auto* text = dynamic_cast<Morlaven::cMvText*>(Root().children[2].get());
  ASSERT_NE(text, nullptr);
  Container::cWideString content;
  text->GetText(0, text->GetLength(), content);
  EXPECT_EQ(Narrow(content.c_str()), "Hello");
  EXPECT_EQ(text->transform.position, (cPoint{20, 30}));
  const cFontStyle* attribute = text->GetCharAttrAt(0);
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(Narrow(attribute->Typeface.c_str()), "Gulim");
  EXPECT_EQ(attribute->Size, 100.0f);
  EXPECT_EQ(attribute->Width, 100.0f);
  EXPECT_EQ(attribute->Color, 0xFF123456u);
  EXPECT_EQ(NewestLabel(), "Image Drop");
}

TEST_F(DocDrop, CtrlDropGivesTheCurrentImageNewPixelsUndoably) {
  doc.Select(a, false, false);
  const std::size_t entries = doc.GetHistory().GetUndoCount();
  EXPECT_EQ(Drop({Picture("new.bmp", 4, 2, 0xFF00FF00u), Picture("more.bmp", 3, 3, 0xFF0000FFu)}, {70, 70}, true),
            cMvDoc::DropResult::Replaced);
  auto* changed = dynamic_cast<cMvImage*>(doc.GetCurrentObject());
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->picture.width, 4);
  EXPECT_EQ(changed->GetBounds(false), (cRect{10, 10, 14, 12}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "A"}));
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), entries + 1);
  EXPECT_EQ(NewestLabel(), "Image Drop");
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  auto* back = dynamic_cast<cMvImage*>(Root().children[1].get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->picture.width, 20);
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(back->picture.Row(0))[0], 0xFFFF0000u);
}

TEST_F(DocDrop, CtrlDropOnTheBackgroundOrWithoutSelectionInsertsAsUsual) {
  const std::u16string path = Picture("new.bmp", 4, 2, 0xFF00FF00u);
  doc.Select(Root().children[0].get(), false, false);
  EXPECT_EQ(Drop({path}, {50, 50}, true), cMvDoc::DropResult::Inserted);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "new.bmp", "A"}));
  doc.SelectionVector().clear();
  EXPECT_EQ(Drop({path}, {50, 50}, true), cMvDoc::DropResult::Inserted);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "new.bmp", "A", "new.bmp"}));
  // A group under Ctrl is no image: the picture comes in beside it.
  auto* group = Add(Root(), MakeGroup(u"G"));
  doc.Select(group, false, false);
  EXPECT_EQ(Drop({path}, {50, 50}, true), cMvDoc::DropResult::Inserted);
  EXPECT_EQ(Root().children.size(), 6u);
}

}  // namespace
}  // namespace EditorTest
