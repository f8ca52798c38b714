// The history's road for every recorded edit (trim before the push, redo
// cleared, panel refilled, document marked modified), the jumps, the history
// panel's items and Undo/Redo as commands.
#include <gtest/gtest.h>

#include <functional>

#include "doc_fixture.h"
#include "editor/action_list_model.h"
#include "editor/actions/object_actions.h"
#include "editor/update_hints.h"

namespace EditorTest {
namespace {

// Logs its steps; a size of choice for the byte limit.
class cLoggedAction : public Pattern::cAction {
 public:
  cLoggedAction(std::vector<std::string>& log, std::string tag, std::uint64_t size = 100,
                std::uint32_t hints = MvHint::kPixels)
      : log(log), tag(std::move(tag)), size(size), hints(hints) {}
  std::uint32_t Do() override { return Step("do"); }
  std::uint32_t Undo() override { return Step("undo"); }
  std::uint32_t Redo() override { return Step("redo"); }
  std::uint64_t GetSize() const override { return size; }

  std::vector<std::string>& log;
  std::string tag;
  std::uint64_t size;
  std::uint32_t hints;

 private:
  std::uint32_t Step(const char* what) {
    log.push_back(std::string(what) + " " + tag);
    return hints;
  }
};

// A panel that records its refills.
class cTestPanel : public cActionListModel {
 public:
  int refills = 0;
  bool hasList = true;

 protected:
  bool HasList() const override { return hasList; }
  void OnRefilled() override { ++refills; }
};

class cCommandTool : public cMvDocTool {
 public:
  explicit cCommandTool(std::vector<std::string>& log) : log(log) {}
  bool IsCaptured() const override { return false; }
  void DrawObject(Painter::cCanvas&, cMvObject&) override {}
  bool CommitObjectDrag() override {
    log.push_back("commit drag");
    return true;
  }
  std::int32_t GetReturnToolId() const override { return returnTool; }
  bool IsEditingText() const override { return editingText; }
  bool FinishAdding() override {
    if (!pathAdding) return false;
    log.push_back("finish adding");
    return true;
  }
  std::vector<std::string>& log;
  std::int32_t returnTool = 0;
  bool editingText = false;
  bool pathAdding = false;
};

class History : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    Pattern::SetActionListView(&panel);
    host.active = &doc;
  }
  void TearDown() override {
    Pattern::SetActionListView(nullptr);
    DocFixture::TearDown();
  }
  cLoggedAction* Add(const std::string& tag, std::uint64_t size = 100) {
    auto action = std::make_unique<cLoggedAction>(actionLog, tag, size);
    cLoggedAction* raw = action.get();
    const std::u16string label(tag.begin(), tag.end());
    doc.AddAction(std::move(action), label.c_str());
    return raw;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    cMvActionManager& h = doc.GetHistory();
    for (std::size_t i = 0; i < h.GetUndoCount(); ++i) names.push_back(Narrow(h.GetUndoAction(i).GetName().c_str()));
    return names;
  }
  std::vector<std::string> Items() {
    std::vector<std::string> items;
    for (const auto& item : panel.GetItems()) items.push_back(Narrow(item.text.c_str()));
    return items;
  }

  std::vector<std::string> actionLog;
  cTestPanel panel;
};

TEST_F(History, CountLimitTrimsBeforeThePush) {
  doc.GetHistory().SetLimits(16, 1u << 30);
  for (int i = 1; i <= 17; ++i) Add("e" + std::to_string(i));
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 17u);
  EXPECT_EQ(Narrow(doc.GetHistory().GetBaseLabel().c_str()), "New Picture");
  Add("e18");
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 17u);
  EXPECT_EQ(Names().front(), "e2");
  // The dropped entry's name is the oldest state's label, first item of the panel,
  // which says it is the oldest kept. The count limit is the user's: no status word.
  EXPECT_EQ(Narrow(doc.GetHistory().GetBaseLabel().c_str()), "e1");
  EXPECT_EQ(Items().front(), "e1 (oldest kept state)");
  EXPECT_TRUE(host.statusTexts.empty());
}

TEST_F(History, ByteLimitDropsOldestUntilWithin) {
  doc.GetHistory().SetLimits(64, 950);
  Add("a", 300);
  Add("b", 300);
  Add("c", 300);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
  // 900 held: within. The trim sees 900 before the push of d; after it 1300.
  Add("d", 400);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(host.statusTexts.empty());
  // 1300 > 950: a goes (1000 left, still over), then b (700), then e is pushed.
  Add("e", 10);
  EXPECT_EQ(Names(), (std::vector<std::string>{"c", "d", "e"}));
  EXPECT_EQ(Narrow(doc.GetHistory().GetBaseLabel().c_str()), "b");
  // The status bar says it once for the add that dropped two, naming where Undo stops.
  ASSERT_EQ(host.statusTexts.size(), 1u);
  EXPECT_NE(host.statusTexts[0].find("dropped"), std::string::npos) << host.statusTexts[0];
  EXPECT_NE(host.statusTexts[0].find("after \"b\""), std::string::npos) << host.statusTexts[0];
  panel.SetManager(&doc.GetHistory());
  panel.Refill();
  EXPECT_EQ(Items(), (std::vector<std::string>{"b (oldest kept state)", "c", "d", "e"}));
  // The next add within the limit says nothing; a recorded change that drops says it again.
  Add("f", 10);
  EXPECT_EQ(host.statusTexts.size(), 1u);
  doc.RecordDoneAction(std::make_unique<cLoggedAction>(actionLog, "g", 900), u"g");
  EXPECT_EQ(host.statusTexts.size(), 1u) << "the trim sees 720 before the push";
  Add("h", 10);
  ASSERT_EQ(host.statusTexts.size(), 2u);
  EXPECT_NE(host.statusTexts[1].find("after \"d\""), std::string::npos) << host.statusTexts[1];
  // A document that starts again names its own start.
  doc.GetHistory().SetBaseLabel(u"Open");
  panel.Refill();
  EXPECT_EQ(Items().front(), "Open");
}

TEST_F(History, EveryEntryPointMarksModifiedAndClearsRedo) {
  EditorTest::Add(Root(), MakeImage(u"A", {0, 0, 4, 4}));
  struct cRow {
    const char* name;
    std::function<void()> run;
    bool logged;  // the row's action writes to the log
    bool runsDo;
  };
  const std::vector<cRow> rows = {
      {"AddAction", [&] { Add("x"); }, true, true},
      {"AddActionMerged",
       [&] { doc.AddActionMerged(std::make_unique<cLoggedAction>(actionLog, "x"), u"merged"); }, true, true},
      {"RecordDoneAction",
       [&] { doc.RecordDoneAction(std::make_unique<cLoggedAction>(actionLog, "x"), u"done"); }, true, false},
      {"BackupScene", [&] { doc.BackupScene(u"Align"); }, false, false},
      {"ReplaceWithCopy", [&] { doc.ReplaceWithCopy(Root().children.back().get(), u"Brush"); }, false, false},
  };
  for (const cRow& row : rows) {
    SCOPED_TRACE(row.name);
    Add("before");
    doc.GetHistory().Undo();
    ASSERT_EQ(doc.GetHistory().GetRedoCount(), 1u);
    doc.SetModified(false);
    const int refills = panel.refills;
    actionLog.clear();
    row.run();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetHistory().GetRedoCount(), 0u);
    EXPECT_EQ(panel.refills, refills + 1);
    EXPECT_EQ(panel.GetManager(), &doc.GetHistory());
    if (row.logged) {
      EXPECT_EQ(actionLog, row.runsDo ? std::vector<std::string>{"do x"} : std::vector<std::string>{});
    }
  }
}

TEST_F(History, BackupSceneRefreshesOnceWithItsHints) {
  EditorTest::Add(Root(), MakeImage(u"A", {0, 0, 4, 4}));
  cRecordingView view(host.log, "v");
  doc.AddView(&view);
  doc.SetModified(false);
  host.log.clear();
  doc.BackupScene(u"Align");
  EXPECT_EQ(host.log, (std::vector<std::string>{"main 1128", "view v 1128"}));  // 0x468
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(Narrow(doc.GetHistory().PeekUndo()->GetName().c_str()), "Align");
  doc.RemoveView(&view);
}

TEST_F(History, OptionsApplyTheLimits) {
  for (int i = 0; i < 5; ++i) Add("e" + std::to_string(i));
  const int refills = panel.refills;
  doc.ApplyHistoryLimits(3);
  EXPECT_EQ(doc.GetHistory().GetCountLimit(), 3u);
  EXPECT_EQ(doc.GetHistory().GetByteLimit(), 256u << 20);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 3u);
  EXPECT_EQ(panel.refills, refills + 1);
}

TEST_F(History, PeekUndoIsTheNewest) {
  EXPECT_EQ(doc.GetHistory().PeekUndo(), nullptr);
  Add("a");
  cLoggedAction* b = Add("b");
  EXPECT_EQ(doc.GetHistory().PeekUndo(), b);
}

TEST_F(History, UndoToAndRedoTo) {
  cLoggedAction* a = Add("a");
  cLoggedAction* b = Add("b");
  cLoggedAction* c = Add("c");
  cLoggedAction* d = Add("d");
  cMvActionManager& h = doc.GetHistory();
  actionLog.clear();
  // To an undo entry: the later ones are undone, not the entry itself.
  EXPECT_EQ(h.UndoTo(b), MvHint::kPixels);
  EXPECT_EQ(actionLog, (std::vector<std::string>{"undo d", "undo c"}));
  EXPECT_EQ(h.PeekUndo(), b);
  // To the newest entry: nothing.
  actionLog.clear();
  EXPECT_EQ(h.UndoTo(b), 0u);
  EXPECT_TRUE(actionLog.empty());
  // Redo up to and including the target.
  EXPECT_EQ(h.RedoTo(c), MvHint::kPixels);
  EXPECT_EQ(actionLog, (std::vector<std::string>{"redo c"}));
  // Null: every entry.
  actionLog.clear();
  EXPECT_EQ(h.UndoTo(nullptr), MvHint::kPixels);
  EXPECT_EQ(actionLog, (std::vector<std::string>{"undo c", "undo b", "undo a"}));
  EXPECT_EQ(h.GetRedoCount(), 4u);
  // A target in neither history: everything is redone and 0 answered.
  actionLog.clear();
  cLoggedAction stranger(actionLog, "s");
  EXPECT_EQ(h.RedoTo(&stranger), 0u);
  EXPECT_EQ(actionLog, (std::vector<std::string>{"redo a", "redo b", "redo c", "redo d"}));
  EXPECT_EQ(h.PeekUndo(), d);
  (void)a;
}

TEST_F(History, PanelItemsAndCurrentItem) {
  panel.SetManager(&doc.GetHistory());
  panel.Refill();
  // A new document: the oldest state alone, and current.
  EXPECT_EQ(Items(), (std::vector<std::string>{"New Picture"}));
  EXPECT_EQ(panel.GetCurrentItem(), 0);
  Add("One");
  Add("Two");
  EXPECT_EQ(Items(), (std::vector<std::string>{"New Picture", "One", "Two"}));
  EXPECT_EQ(panel.GetCurrentItem(), cActionListModel::kNone);
  EXPECT_EQ(panel.GetVisibleItem(), 2);
  EXPECT_EQ(panel.GetItems()[0].action, nullptr);
  EXPECT_EQ(panel.GetItems()[2].action, doc.GetHistory().PeekUndo());

  doc.UndoCommand();
  EXPECT_EQ(Items(), (std::vector<std::string>{"New Picture", "One", "[Redo]Two"}));
  EXPECT_EQ(panel.GetCurrentItem(), 2);
  doc.UndoCommand();
  // No undo entry: the oldest state is current, even with redo entries.
  EXPECT_EQ(Items(), (std::vector<std::string>{"New Picture", "[Redo]One", "[Redo]Two"}));
  EXPECT_EQ(panel.GetCurrentItem(), 0);

  // Without a history shown the list is empty; without a window nothing happens.
  panel.SetManager(nullptr);
  panel.Refill();
  EXPECT_TRUE(Items().empty());
  panel.hasList = false;
  panel.SetManager(&doc.GetHistory());
  const int refills = panel.refills;
  panel.Refill();
  EXPECT_EQ(panel.refills, refills);
  EXPECT_TRUE(Items().empty());
}

TEST_F(History, ActivatingItemsJumps) {
  cRecordingView view(host.log, "v");
  doc.AddView(&view);
  Add("a");
  Add("b");
  Add("c");
  cMvActionManager& h = doc.GetHistory();

  // Activating an undo entry undoes the entries after it; after a save the
  // document is modified again.
  doc.SetModified(false);
  actionLog.clear();
  host.log.clear();
  panel.OnItemActivated(1);  // "a"
  EXPECT_EQ(actionLog, (std::vector<std::string>{"undo c", "undo b"}));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(host.log, (std::vector<std::string>{"main 4", "view v 4", "focus main window"}));
  EXPECT_EQ(panel.GetCurrentItem(), 2);
  EXPECT_EQ(Items(), (std::vector<std::string>{"New Picture", "a", "[Redo]b", "[Redo]c"}));

  // The last redo item redoes everything.
  actionLog.clear();
  panel.OnItemActivated(3);
  EXPECT_EQ(actionLog, (std::vector<std::string>{"redo b", "redo c"}));
  EXPECT_EQ(h.GetRedoCount(), 0u);

  // The oldest-state item undoes everything.
  actionLog.clear();
  panel.OnItemActivated(0);
  EXPECT_EQ(actionLog, (std::vector<std::string>{"undo c", "undo b", "undo a"}));
  EXPECT_EQ(panel.GetCurrentItem(), 0);

  // Activating the current state runs nothing, refreshes nothing and leaves a
  // saved document unmodified.
  doc.SetModified(false);
  actionLog.clear();
  host.log.clear();
  panel.OnItemActivated(0);
  EXPECT_TRUE(actionLog.empty());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(host.log, (std::vector<std::string>{"focus main window"}));
  doc.RemoveView(&view);
}

TEST_F(History, UndoAndRedoCommands) {
  cCommandTool tool(host.log);
  host.tool = &tool;
  cRecordingView view(host.log, "v");
  doc.AddView(&view);

  // An empty history still marks the document modified and refreshes nothing.
  doc.SetModified(false);
  host.log.clear();
  doc.Undo();
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(host.log.empty());

  Add("a");
  Add("b");
  // The text tool editing a text: nothing.
  tool.editingText = true;
  actionLog.clear();
  doc.UndoCommand();
  doc.RedoCommand();
  EXPECT_TRUE(actionLog.empty());
  tool.editingText = false;

  // The transform tool returns to the tool before it; the path tool finishes
  // adding; others commit a pending drag. Then the undo, with the current
  // object as detail.
  struct cRow {
    std::int32_t returnTool;
    bool pathAdding;
    const char* expected;
  };
  for (const cRow& row : {cRow{4242, false, "change tool 4242"}, cRow{0, true, "finish adding"},
                          cRow{0, false, "commit drag"}}) {
    if (!doc.GetHistory().CanUndo()) Add("again");
    tool.returnTool = row.returnTool;
    tool.pathAdding = row.pathAdding;
    host.log.clear();
    doc.UndoCommand();
    ASSERT_GE(host.log.size(), 1u);
    EXPECT_EQ(host.log.front(), row.expected);
    EXPECT_EQ(host.log.back(), "view v 4");
    EXPECT_EQ(host.waitDepth, 0);
  }
  doc.SetModified(false);
  host.log.clear();
  const int refills = panel.refills;
  doc.RedoCommand();
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(host.log, (std::vector<std::string>{"main 4", "view v 4"}));
  EXPECT_EQ(panel.refills, refills + 1);
  doc.RemoveView(&view);
}

TEST_F(History, MergedAddKeepsOneEntryPerRun) {
  cMvImage* a = EditorTest::Add(Root(), MakeImage(u"A", {0, 0, 4, 4}));
  cMvImage* b = EditorTest::Add(Root(), MakeImage(u"B", {4, 0, 8, 4}));
  doc.Select(a, false, false);
  doc.AddActionMerged(std::make_unique<cMvObjectPlacementBackupAction>(doc), u"Move");
  doc.SetModified(false);
  EXPECT_EQ(doc.AddActionMerged(std::make_unique<cMvObjectPlacementBackupAction>(doc), u"Move"), 0u);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  // Nothing was recorded, but the caller goes on to move the object: after a
  // save the document must count as changed.
  EXPECT_TRUE(doc.IsModified());
  doc.Select(b, false, false);
  doc.AddActionMerged(std::make_unique<cMvObjectPlacementBackupAction>(doc), u"Move");
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 2u);
}

}  // namespace
}  // namespace EditorTest
