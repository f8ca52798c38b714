// Whole-scene backups share the pixels the command leaves alone: the history
// counts what only it holds, each shared buffer once, and undo and redo give
// back the exact pixels of every command kind; a stroke after a backup never
// reaches the backup.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>

#include "doc_fixture.h"
#include "editor/actions/scene_actions.h"
#include "resources/resource_ids.h"

namespace EditorTest {
namespace {

// A picture whose every byte differs from its neighbours', so a misplaced byte shows.
void Pattern(Painter::cPicture& p, std::uint32_t seed) {
  std::uint32_t s = seed;
  for (std::int32_t y = 0; y < p.height; ++y)
    for (std::int32_t x = 0; x < p.width * 4; ++x) {
      s = s * 1103515245u + 12345u;
      p.Row(y)[x] = x % 4 == 3 ? 255 : std::uint8_t(s >> 24);
    }
}

// One leaf as the user sees it: where it is and its exact pixels.
struct cLeaf {
  std::string path;
  float x, y;
  std::int32_t w, h;
  std::vector<std::uint8_t> pixels;
  bool operator==(const cLeaf& o) const {
    return std::tie(path, x, y, w, h, pixels) == std::tie(o.path, o.x, o.y, o.w, o.h, o.pixels);
  }
};

void Collect(const cMvObject& holder, const std::string& prefix, std::vector<cLeaf>& out) {
  for (const auto& child : holder.children) {
    const std::string path = prefix + "/" + Narrow(child->name.c_str());
    if (const auto* g = dynamic_cast<const Morlaven::cMvGraphic*>(child.get())) {
      cLeaf leaf{path, g->matrix.m[6], g->matrix.m[7], g->picture.width, g->picture.height, {}};
      const Painter::cPicture& p = g->picture;
      for (std::int32_t y = 0; y < p.height; ++y) leaf.pixels.insert(leaf.pixels.end(), p.Row(y), p.Row(y) + p.width * 4);
      out.push_back(std::move(leaf));
    }
    Collect(*child, path, out);
  }
}

std::vector<cLeaf> Leaves(const Morlaven::cMvScene& scene) {
  std::vector<cLeaf> out;
  Collect(scene.root, "", out);
  return out;
}

class HistorySharing : public DocFixture {
 protected:
  // BG 400 x 300, A 40 x 40, B 30 x 20, G { G1 16 x 16, G2 12 x 12 }.
  void Build() {
    ASSERT_TRUE(doc.NewBlank({400, 300}));
    host.active = &doc;
    Pattern(Add(Root(), MakeBackground({400, 300}))->picture, 1);
    Root().children.back()->name.Assign(u"BG");
    Pattern(Add(Root(), MakeImage(u"A", {10, 10, 50, 50}))->picture, 2);
    Pattern(Add(Root(), MakeImage(u"B", {200, 100, 230, 120}))->picture, 3);
    auto g = MakeGroup(u"G");
    Pattern(Add(*g, MakeImage(u"G1", {300, 200, 316, 216}))->picture, 4);
    Pattern(Add(*g, MakeImage(u"G2", {320, 250, 332, 262}))->picture, 5);
    Add(Root(), std::move(g));
    Root().UpdateBounds();
    wholeBytes = 0;
    for (const cLeaf& leaf : Leaves(Scene())) wholeBytes += leaf.pixels.size();
  }
  cMvObject* O(const std::string& name) { return FindNamed(Root(), name); }
  void Select(std::initializer_list<const char*> names) {
    doc.SelectionVector().clear();
    for (const char* name : names) doc.SelectionVector().push_back(O(name));
  }
  std::uint64_t HistoryBytes() { return doc.GetHistory().GetUndoSize(); }

  std::uint64_t wholeBytes = 0;
};

TEST_F(HistorySharing, EachWholeSceneCommandRecordsOnlyWhatOnlyTheHistoryHoldsAndUndoesExactly) {
  struct cCommand {
    const char* name;
    std::function<void()> run;
    bool keepsLayers;  // the layers stay in the document (else only the history holds them)
  };
  const cCommand commands[] = {
      {"Align", [&] { Select({"A", "B"}); ASSERT_TRUE(doc.AlignSelected(ID_ALIGN_HCENTER)); }, true},
      {"Group", [&] { Select({"A", "B"}); doc.GroupSelected(); }, true},
      {"Duplicate", [&] { Select({"A", "G"}); doc.DuplicateSelection(); }, true},
      {"Flatten", [&] { doc.Flatten(); }, false},
  };
  for (const cCommand& command : commands) {
    SCOPED_TRACE(command.name);
    Build();
    const std::vector<cLeaf> before = Leaves(Scene());
    EXPECT_EQ(HistoryBytes(), 0u);
    command.run();
    ASSERT_EQ(doc.GetHistory().GetUndoCount(), 1u);
    const std::vector<cLeaf> after = Leaves(Scene());
    ASSERT_NE(after, before);
    const std::uint64_t bytes = HistoryBytes();
    if (command.keepsLayers) {
      // A full copy would be wholeBytes (about 487 K); sharing leaves the objects' records.
      EXPECT_LT(bytes, wholeBytes / 100) << bytes;
    } else {
      // Every old layer now lives in the history alone, counted once.
      EXPECT_GE(bytes, wholeBytes);
      EXPECT_LT(bytes, wholeBytes + wholeBytes / 100);
    }
    doc.Undo();
    EXPECT_TRUE(Leaves(Scene()) == before);
    doc.RedoCommand();
    EXPECT_TRUE(Leaves(Scene()) == after);
    doc.Undo();
    EXPECT_TRUE(Leaves(Scene()) == before);
  }
}

// A brush stroke into a layer that two backups share: the backups keep their
// pixels, the layer's old pixels are counted once, and undo walks back exactly.
TEST_F(HistorySharing, AStrokeAfterSharedBackupsLeavesThemAndCountsTheOldPixelsOnce) {
  Build();
  doc.GetFloatingPicture().Free();
  doc.SetMaskEditing(false);
  const std::vector<cLeaf> original = Leaves(Scene());
  Select({"A", "B"});
  ASSERT_TRUE(doc.AlignSelected(ID_ALIGN_HCENTER));
  const std::vector<cLeaf> aligned = Leaves(Scene());
  Select({"A", "B"});
  ASSERT_TRUE(doc.AlignSelected(ID_ALIGN_DOWN));
  const std::vector<cLeaf> aligned2 = Leaves(Scene());
  const std::uint64_t sizeBefore = HistoryBytes();
  ASSERT_LT(sizeBefore, wholeBytes / 100);

  cMvObject* a = O("A");
  Select({"A"});
  const cRect placed = a->GetBounds(false);
  const cRect stroke{placed.left + 5, placed.top + 5, placed.left + 25, placed.top + 9};
  Painter::cPicture& strokePicture = doc.GetStrokePicture();
  ASSERT_FALSE(strokePicture.IsEmpty());
  strokePicture.FillRect(stroke, 0xFF0000FFu);
  ASSERT_TRUE(doc.CommitStroke(stroke, u"Brush", 0, 255, true));
  ASSERT_EQ(doc.GetHistory().GetUndoCount(), 3u);
  const std::vector<cLeaf> painted = Leaves(Scene());
  ASSERT_NE(painted, aligned2);

  // Both backups still hold the pixels they were made with.
  const auto& history = doc.GetHistory();
  for (std::size_t i : {0u, 1u}) {
    const auto* backup = dynamic_cast<const cMvSceneReplaceAction*>(&history.GetUndoAction(i));
    ASSERT_NE(backup, nullptr);
    EXPECT_TRUE(Leaves(*backup->GetBeforeScene()) == (i == 0 ? original : aligned));
  }
  // A's old 40 x 40 pixels (6400 bytes) are held by three entries, counted once.
  const std::uint64_t grown = HistoryBytes() - sizeBefore;
  EXPECT_GE(grown, 6400u);
  EXPECT_LT(grown, 6400u + 1024u);

  doc.Undo();
  EXPECT_TRUE(Leaves(Scene()) == aligned2);
  doc.Undo();
  EXPECT_TRUE(Leaves(Scene()) == aligned);
  doc.Undo();
  EXPECT_TRUE(Leaves(Scene()) == original);
  doc.RedoCommand();
  doc.RedoCommand();
  doc.RedoCommand();
  EXPECT_TRUE(Leaves(Scene()) == painted);
}

// Drawing the document (the views' road) reads the layers without copying
// them; the backup keeps no canvas-sized render of its own, and undo renders
// the scene it brings back.
TEST_F(HistorySharing, RenderingKeepsTheBackupSharedAndUndoRendersAgain) {
  Build();
  Scene().Render();
  Painter::cPicture before;
  ASSERT_TRUE(before.CreateCopy(Scene().composite));
  Select({"A", "B"});
  ASSERT_TRUE(doc.AlignSelected(ID_ALIGN_HCENTER));
  doc.SetDirtyToCanvas();
  doc.UpdateAllViews(nullptr, 0, nullptr);
  const auto* bg = dynamic_cast<const Morlaven::cMvGraphic*>(O("BG"));
  ASSERT_NE(bg, nullptr);
  EXPECT_TRUE(bg->picture.IsShared());
  EXPECT_LT(HistoryBytes(), wholeBytes / 100);
  const auto* backup = dynamic_cast<const cMvSceneReplaceAction*>(&doc.GetHistory().GetUndoAction(0));
  ASSERT_NE(backup, nullptr);
  EXPECT_TRUE(backup->GetBeforeScene()->composite.IsEmpty());

  doc.Undo();
  const Painter::cPicture& shown = Scene().composite;
  ASSERT_EQ(shown.width, before.width);
  ASSERT_EQ(shown.height, before.height);
  bool same = true;
  for (std::int32_t y = 0; y < shown.height && same; ++y)
    same = std::memcmp(shown.Row(y), before.Row(y), std::size_t(shown.width) * 4) == 0;
  EXPECT_TRUE(same);
}

}  // namespace
}  // namespace EditorTest
