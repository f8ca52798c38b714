// Copy, Cut, Paste and Delete through a clipboard kept as the private block's
// bytes, read back by the real decoders.
#include "doc_fixture.h"
#include "editor/clipboard.h"
#include "resources/resource_ids.h"

namespace EditorTest {
namespace {

// Runs the document's clipboard commands against a host that keeps the clipboard in memory. Copy
// and Cut encode a picture into the host's block, and Paste reads it back through the host or
// takes the objects from the internal clipboard. The fixture builds a 100 x 80 scene of a
// background and two images, A and B. The tests then compare the block, the top-level names and
// the history.
class cClipboardHost : public cRecordingHost {
 public:
  bool WriteClipboardPicture(const cMvCopyPicture& copy, bool objects) override {
    // Fails before encoding, so the block keeps its earlier bytes.
    if (failing) return false;
    return EncodeClipBlock(copy, objects, block);
  }
  bool ReadClipboardPictureInfo(cPoint& size) override {
    cClipBlockHeader header;
    // A block flagged as objects is not offered as a picture, and size is then left untouched.
    if (!ReadClipBlockHeader(block.data(), block.size(), header) || header.objects) return false;
    size = {header.width, header.height};
    return true;
  }
  bool ReadClipboardPicture(cMvCopyPicture& out) override { return DecodeClipBlock(block.data(), block.size(), out); }
  cInternalClipboard& GetInternalClipboard() override { return internal; }
  std::vector<std::uint8_t> block;
  bool failing = false;
  cInternalClipboard internal;
};

class DocClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    SetDocHost(&host);
    // The language and the host are set before the document is made, and A is added before B,
    // which fixes the order that the name lists expect.
    ASSERT_TRUE(doc.NewBlank({100, 80}));
    Add(Root(), MakeBackground({100, 80}));
    a = Add(Root(), MakeImage(u"A", {10, 10, 20, 20}, 0xFFFF0000u));
    b = Add(Root(), MakeImage(u"B", {30, 15, 40, 30}, 0xFF00FF00u));
    doc.SetDirtyToCanvas();
    doc.RenderDirtyRect(nullptr);
  }
  void TearDown() override {
    // Both globals point at members of this fixture, which is destroyed after each test.
    SetDocHost(nullptr);
    g_language = nullptr;
  }
  cMvGroup& Root() { return doc.GetScene().root; }
  std::string Newest() {
    auto& h = doc.GetHistory();
    // The latest step is the last one in the undo list; an empty history gives an empty string.
    return h.GetUndoCount() ? Narrow(h.GetUndoAction(h.GetUndoCount() - 1).GetName().c_str()) : "";
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& child : Root().children) names.push_back(Narrow(child->name.c_str()));
    return names;
  }
  cLanguage language;
  cClipboardHost host;
  cMvDoc doc;
  cMvImage* a = nullptr;
  cMvImage* b = nullptr;
};

TEST_F(DocClipboard, CopyingObjectsPastesTheObjects) {
  // B is selected first, so finding A first in the clipboard shows that selection order is not
  // used.
  doc.Select(b, false, false);
  doc.Select(a, true, false);
  ASSERT_TRUE(doc.Copy());
  cMvCopyPicture copy;
  bool objects = false;
  ASSERT_TRUE(DecodeClipBlock(host.block.data(), host.block.size(), copy, &objects));
  EXPECT_TRUE(objects);
  // The union of both, with only the selected objects drawn.
  EXPECT_EQ(copy.placement, (cRect{10, 10, 30, 20}));
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(copy.picture.Row(0))[0], 0xFFFF0000u);
  // Pixel 15 is canvas x = 25, in the gap between A and B. It must be clear although the
  // background covers it.
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(copy.picture.Row(0))[15], 0u);
  ASSERT_EQ(host.internal.objects.size(), 2u);
  EXPECT_EQ(Narrow(host.internal.objects[0]->name.c_str()), "A");  // tree order

  doc.Select(a, false, false);
  doc.Paste();
  // Adding the pair at the end would give Background, A, B, A, B instead.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "A", "A", "B", "B"}));
  EXPECT_EQ(Newest(), "Object Paste");
  // One undo takes away both pasted objects, so a paste is a single step.
  doc.Undo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "A", "B"}));
}

TEST_F(DocClipboard, APictureCopyPastesALayerAtItsPlacementOrCentred) {
  Painter::cRegionMask& region = doc.GetRegion();
  ASSERT_TRUE(region.CreateFilled(4, 2, 255));
  region.x = 12;
  region.y = 12;
  region.empty = false;
  doc.Select(a, false, false);
  // Leftover objects from an earlier copy. A picture copy must clear them, or the internal
  // clipboard would no longer match the block.
  host.internal.kind = cInternalClipboard::kObjects;
  host.internal.objects.push_back(MakeImage(u"Old", {0, 0, 1, 1}));
  ASSERT_TRUE(doc.Copy());
  EXPECT_EQ(host.internal.kind, 0);
  EXPECT_TRUE(host.internal.objects.empty());
  doc.Paste();
  ASSERT_EQ(Root().children.size(), 4u);
  cMvObject* pasted = doc.GetCurrentObject();
  EXPECT_EQ(Narrow(pasted->name.c_str()), "Layer 2");
  // The region's 4 x 2 pixels at 12,12 give the edges 12,12 to 16,14.
  EXPECT_EQ(pasted->GetBounds(false), (cRect{12, 12, 16, 14}));
  EXPECT_TRUE(doc.GetRegion().empty);
  EXPECT_EQ(Newest(), "Clip Paste");

  // Centres outside the canvas paste centred.
  for (cRect placement : {cRect{98, 5, 4, 2}, cRect{-3, 5, 4, 2}, cRect{5, 79, 4, 2}, cRect{0x7FFFFFF0, 0, 4, 2}}) {
    cMvCopyPicture copy;
    ASSERT_TRUE(copy.picture.Create32(4, 2));
    copy.picture.Fill(0xFF0000FFu);
    copy.placement = placement;
    ASSERT_TRUE(EncodeClipBlock(copy, false, host.block));
    doc.Paste();
    // For 98,5 the centre is x = 98 + 2 = 100, just past the last column, 99. The layer then goes
    // to (100 - 4) / 2 = 48 and (80 - 2) / 2 = 39.
    EXPECT_EQ(doc.GetCurrentObject()->GetBounds(false), (cRect{48, 39, 52, 41}));
  }
}

TEST_F(DocClipboard, CutWithAFailingClipboardDeletesNothing) {
  doc.Select(a, false, false);
  host.failing = true;
  doc.Cut();
  // Cut may delete only after the clipboard write has succeeded, or the object would be lost.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "A", "B"}));
  host.failing = false;
  doc.Cut();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "B"}));
}

TEST_F(DocClipboard, DeleteDiscardsAFloatingPictureWithoutHistory) {
  ASSERT_TRUE(doc.GetFloatingPicture().Create32(3, 3));
  doc.GetFloatingPlacement() = {5, 5, 3, 3};
  // Compared after the delete to show that dropping the floating picture records no step.
  const bool couldUndo = doc.GetHistory().CanUndo();
  doc.DeleteCommand();
  EXPECT_TRUE(doc.GetFloatingPicture().IsEmpty());
  EXPECT_EQ(doc.GetHistory().CanUndo(), couldUndo);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "A", "B"}));
  // Nothing selected and no region: nothing but a refresh.
  doc.DeleteCommand();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Background", "A", "B"}));
}

}  // namespace
}  // namespace EditorTest
