// Filter menu commands on a real document: dialog filters go to the list, others run
// as one undo step under the filter's name, and a failing run leaves no entry.
#include <gtest/gtest.h>

#include "editor/doc_fixture.h"
#include "document/shape.h"
#include "filters/core/filter.h"
#include "panels/tool/filter_command.h"
#include "panels/tool/tool_page.h"
#include "panels/tool/tool_page_registry.h"
#include "resources/resource_ids.h"

namespace {

using namespace EditorTest;

// Inverts the colour channels; with fail set it cancels its progress.
class cInvertFilter : public Morlaven::cFilterOf<cInvertFilter> {
 public:
  // The picture is written in full and runs is raised even when fail is set, so a failing run has
  // already touched target. The test for it can then show that none of this output reaches the
  // document.
  bool Apply(Painter::cPicture& target, const Painter::cPicture& source, const cRect&, const cRect&,
             Pattern::cProgress& progress) override {
    ++runs;
    if (fail) progress.SetCancelled(true);
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x) {
        const std::uint8_t* s = source.PixelAt(x, y);
        std::uint8_t* t = target.PixelAt(x, y);
        // Alpha is copied, not inverted. For 0xFF102030 the bytes are 30 20 10 FF and become CF DF
        // EF FF, which FirstPixel reads as 0xFFEFDFCF.
        t[0] = 255 - s[0], t[1] = 255 - s[1], t[2] = 255 - s[2], t[3] = s[3];
      }
    return !fail;
  }
  bool fail = false;
  int runs = 0;
};

class cSite : public cFilterCommandSite {
 public:
  // Answers true for whatever index it is given, with the same filter, so a refusal of a bad index
  // has to come from RunFilterCommand. Only the index equal to dialogIndex, 5 by default, is
  // marked as having a dialog.
  bool GetEntry(std::int32_t index, cEntry& entry) override {
    entry.filter = &filter;
    entry.textId = IDS_FILTER_RIPPLE;
    entry.hasDialog = index == dialogIndex;
    return true;
  }
  void SelectInFilterList(std::int32_t index) override { selected = index; }
  bool FilterListVisible() override { return listVisible; }
  void ChangeTool(std::int32_t id) override { tool = id; }
  cInvertFilter filter;
  std::int32_t dialogIndex = 5;
  // -1 in selected and tool means that the command has not called the site.
  std::int32_t selected = -1;
  std::int32_t tool = -1;
  bool listVisible = false;
};

class cAnsweringHost : public cRecordingHost {
 public:
  // Keeps the text and returns the preset answer at once, so no test waits for a user and each can
  // check which question was put.
  std::int32_t ShowMessageBox(const char16_t* text, std::uint32_t) override {
    questions.push_back(Narrow(text));
    return answer;
  }
  std::int32_t answer = 7;  // No
  std::vector<std::string> questions;
};

class FilterCommand : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    SetDocHost(&asking);
    asking.active = &doc;
    image = Add(Root(), MakeImage(u"A", {0, 0, 4, 4}, 0xFF102030u));
    doc.Select(image, false, false);
    // Cleared last, so that a later IsModified tells of the command and not of adding or selecting
    // the image.
    doc.SetModified(false);
  }
  std::uint32_t FirstPixel() {
    // Goes through the document's current object, not the image pointer, so it reads whatever
    // object is current after the command; that object must be a cMvImage.
    auto* now = dynamic_cast<cMvImage*>(doc.GetCurrentObject());
    const std::uint8_t* p = now->picture.PixelAt(0, 0);
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
  }
  cAnsweringHost asking;
  cSite site;
  cMvImage* image = nullptr;
};

TEST_F(FilterCommand, OutOfRangeAndNoDocumentDoNothing) {
  for (std::int32_t index : {-1, 68, 1000}) EXPECT_FALSE(RunFilterCommand(&doc, index, site));
  EXPECT_FALSE(RunFilterCommand(nullptr, 0, site));
  EXPECT_EQ(site.filter.runs, 0);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
}

TEST_F(FilterCommand, DialogFilterIsSelectedAndTheListComesUp) {
  EXPECT_FALSE(RunFilterCommand(&doc, 5, site));
  EXPECT_EQ(site.selected, 5);
  EXPECT_EQ(site.tool, ID_FILTER_LIST);
  EXPECT_EQ(site.filter.runs, 0);
  // Back to -1, so the second call shows whether the tool is changed again while the list is
  // visible.
  site.tool = -1;
  site.listVisible = true;
  RunFilterCommand(&doc, 5, site);
  EXPECT_EQ(site.tool, -1);  // already shown
}

TEST_F(FilterCommand, ImageGetsOneEntryUnderTheName) {
  ASSERT_TRUE(RunFilterCommand(&doc, 0, site));
  ASSERT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(Narrow(doc.GetHistory().GetNewestUndo()->GetName().c_str()), "Ripple");
  EXPECT_EQ(FirstPixel(), 0xFFEFDFCFu);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(asking.questions.empty());
}

TEST_F(FilterCommand, FailingRunLeavesNoEntryAndSaysSo) {
  site.filter.fail = true;
  EXPECT_FALSE(RunFilterCommand(&doc, 0, site));
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  // An empty redo list shows that the failed step was not merely undone, which would leave it
  // there to be redone.
  EXPECT_EQ(doc.GetHistory().GetRedoCount(), 0u);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(FirstPixel(), 0xFF102030u);
  ASSERT_EQ(asking.questions.size(), 1u);
  EXPECT_NE(asking.questions[0].find("could not be applied"), std::string::npos);
}

TEST_F(FilterCommand, ShapeAsksAndNoChangesNothing) {
  auto shape = std::make_unique<Morlaven::cMvStockShape>();
  shape->name.Assign(u"S");
  Morlaven::cMvStockShape* s = Add(Root(), std::move(shape));
  doc.Select(s, false, false);
  doc.SetModified(false);
  EXPECT_FALSE(RunFilterCommand(&doc, 0, site));
  ASSERT_EQ(asking.questions.size(), 1u);
  EXPECT_NE(asking.questions[0].find("Rasterize"), std::string::npos);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetCurrentObject(), s);
  EXPECT_EQ(site.filter.runs, 0);
}

TEST(ToolPageRegistry, RowsAndMakers) {
  EXPECT_EQ(FindToolPageRow(IDD_ATTR_IMAGE), 0);
  EXPECT_EQ(FindToolPageRow(IDD_TOOL_RULER), 42);
  EXPECT_EQ(FindToolPageRow(IDD_TOOL_COLOR), kPageToolColor);
  EXPECT_EQ(FindToolPageRow(1), -1);
  int checks = 0;
  for (std::int32_t row = 0; row < kPageCount; ++row) checks += GetToolPageRowInfo(row).headerCheck;
  EXPECT_EQ(checks, 10);
  EXPECT_TRUE(GetToolPageRowInfo(kPageStroke).headerCheck);
  // kPageCount is one past the last row, so this registration is dropped and the lookup stays
  // empty. The makers here return null pages because only their presence is checked.
  RegisterToolPageMaker(kPageCount, [](cToolPanel&) { return std::unique_ptr<cToolPage>(); });
  EXPECT_FALSE(GetToolPageMaker(kPageCount));
  RegisterToolPageMaker(kPageRuler, [](cToolPanel&) { return std::unique_ptr<cToolPage>(); });
  EXPECT_TRUE(GetToolPageMaker(kPageRuler));
  ClearToolPageMakers();
  EXPECT_FALSE(GetToolPageMaker(kPageRuler));
}

}  // namespace
