/*
 * Checks the undo and redo histories of an action manager with actions that log each Do, Undo,
 * Redo and their own destruction, so a test sees the order of calls and the moment of deletion as
 * well as the resulting lists. The fixture owns the log, a fake panel and one manager, and
 * registers the panel as the list view that Add refreshes. A test builds a history, calls TakeLog
 * to drop the entries of that set-up, performs one step, and compares names and log. In the undo
 * list index 0 is the oldest action; in the redo list it is the next one to redo.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/action.h"

namespace {

using Pattern::cAction;
using Pattern::cActionListView;
using Pattern::cActionManager;

// Cuts each unit to its low byte, which keeps the text intact only for the ASCII names used in
// these tests.
std::string Narrow(const Container::cWideString& s) {
  std::string out;
  for (char16_t c : s.View()) out += static_cast<char>(c);
  return out;
}

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Logs what happens to it; `payload` stands for the memory of its backups.
class cLoggedAction : public cAction {
 public:
  // The log is held by reference and the destructor still writes to it, so the vector must outlive
  // the action and the manager that owns it.
  cLoggedAction(std::vector<std::string>& log, std::uint64_t payload, std::uint32_t flags)
      : log_(log), payload_(payload), flags_(flags) {}
  // The name belongs to the base class part, which is destroyed after this body, so it can still
  // be read here.
  ~cLoggedAction() override { log_.push_back("delete " + Narrow(GetName())); }

  std::uint32_t Do() override {
    log_.push_back("do " + Narrow(GetName()));
    return flags_;
  }
  std::uint32_t Undo() override {
    log_.push_back("undo " + Narrow(GetName()));
    // Each call shifts the flags by a different amount, so a returned value tells which method
    // produced it: flags 3 come back as 3 from Do, 0x300 from Undo and 0x30000 from Redo.
    return flags_ << 8;
  }
  std::uint32_t Redo() override {
    log_.push_back("redo " + Narrow(GetName()));
    return flags_ << 16;
  }
  // The base size covers the name block. "Big A" with a payload of 400 counts 400 + 12 + 16 = 428
  // bytes.
  std::uint64_t GetSize() const override { return cAction::GetSize() + payload_; }

 private:
  std::vector<std::string>& log_;
  std::uint64_t payload_;
  std::uint32_t flags_;
};

// Stands in for the history panel: rebuilds its entries the way the panel
// walks the histories.
class cFakeHistoryPanel : public cActionListView {
 public:
  void SetManager(cActionManager* manager) override { manager_ = manager; }
  cActionManager* GetManager() const override { return manager_; }
  // Reads the histories of whichever manager is set at that moment. The call is counted and the
  // old entries go even when the manager is null. Otherwise the base label comes first, then the
  // undo side from the oldest, then the redo side with its prefix.
  void Refill() override {
    ++refills;
    entries.clear();
    if (!manager_) return;
    entries.push_back(Narrow(manager_->GetBaseLabel()));
    for (std::size_t i = 0; i < manager_->GetUndoCount(); ++i)
      entries.push_back(Narrow(manager_->GetUndoAction(i).GetName()));
    for (std::size_t i = 0; i < manager_->GetRedoCount(); ++i)
      entries.push_back("[Redo]" + Narrow(manager_->GetRedoAction(i).GetName()));
  }

  int refills = 0;
  std::vector<std::string> entries;

 private:
  cActionManager* manager_ = nullptr;
};

class ActionManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Pattern::SetActionListView(&panel);
    history.SetBaseLabel(u"New Picture");
  }
  // The panel dies with the fixture, so the global view pointer is cleared before the members are
  // destroyed.
  void TearDown() override { Pattern::SetActionListView(nullptr); }

  // Ownership passes to the manager, and the name travels separately: the action is created
  // unnamed, yet has its name by the time Do logs it.
  std::uint32_t Add(const std::string& name, std::uint64_t payload = 0, std::uint32_t flags = 1) {
    return history.Add(std::make_unique<cLoggedAction>(log, payload, flags), Widen(name).c_str());
  }
  std::vector<std::string> UndoNames() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < history.GetUndoCount(); ++i)
      names.push_back(Narrow(history.GetUndoAction(i).GetName()));
    return names;
  }
  std::vector<std::string> RedoNames() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < history.GetRedoCount(); ++i)
      names.push_back(Narrow(history.GetRedoAction(i).GetName()));
    return names;
  }
  // Hands the entries over and leaves the log empty, so the next comparison sees only what
  // happened since this call.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

  std::vector<std::string> log;  // outlives the history and its actions
  cFakeHistoryPanel panel;
  cMvActionManager history;
};

TEST_F(ActionManagerTest, AddNamesDoesAndReturnsTheFlags) {
  EXPECT_EQ(Add("Fill", 0, 0x24), 0x24u);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"do Fill"});
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"Fill"});
  EXPECT_TRUE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());
  // A null action is refused with flags 0 and leaves the history as it was.
  EXPECT_EQ(history.Add(nullptr, u"Nothing"), 0u);
  EXPECT_EQ(history.GetUndoCount(), 1u);
}

TEST_F(ActionManagerTest, CountLimitKeepsOneMoreAndFoldsTheOldestIntoTheBaseLabel) {
  // With a count limit of 16 the history still reaches 17, because Add trims what is already there
  // before it pushes the new action.
  for (int i = 1; i <= 17; ++i) Add("Step " + std::to_string(i));
  EXPECT_EQ(history.GetUndoCount(), 17u);
  EXPECT_EQ(Narrow(history.GetBaseLabel()), "New Picture");
  TakeLog();

  // Before the push 17 actions exceed the limit of 16, so Step 1 goes and its name becomes the
  // base label; the push then brings the count back to 17. The log shows that Do runs before the
  // old action is deleted.
  Add("Step 18");
  EXPECT_EQ(history.GetUndoCount(), 17u);
  EXPECT_EQ(Narrow(history.GetBaseLabel()), "Step 1");
  EXPECT_EQ(UndoNames().front(), "Step 2");
  EXPECT_EQ(UndoNames().back(), "Step 18");
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"do Step 18", "delete Step 1"}));
}

TEST_F(ActionManagerTest, ByteLimitDropsOldActionsBeforeThePush) {
  // A name of five units takes a block of six: 12 + 16 bytes.
  history.SetLimits(16, 1000);
  // Each of these counts 428 bytes. Before Big C is pushed the history holds 856, which is within
  // 1000, so nothing is dropped and it ends at 1284.
  Add("Big A", 400);
  Add("Big B", 400);
  Add("Big C", 400);  // the newest is not counted when it is pushed
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Big A", "Big B", "Big C"}));
  EXPECT_EQ(history.GetUndoSize(), 3u * (400 + 28));

  // Now 1284 bytes stand before the push. Dropping Big A leaves 856, which fits, so trimming stops
  // after one action.
  Add("Big D", 400);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Big B", "Big C", "Big D"}));
  EXPECT_EQ(Narrow(history.GetBaseLabel()), "Big A");

  // A single action over the limit stays until the next Add, which drops it
  // and everything older.
  Add("Huge!", 5000);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Big C", "Big D", "Huge!"}));
  EXPECT_EQ(Narrow(history.GetBaseLabel()), "Big B");
  TakeLog();
  // Before this push the history holds 428 + 428 + 5028 = 5884 bytes. Without Big C it is 5456,
  // without Big D 5028, both still over 1000, so Huge! goes as well and gives the base label its
  // name.
  Add("Small", 0);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"Small"});
  EXPECT_EQ(Narrow(history.GetBaseLabel()), "Huge!");
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"do Small", "delete Big C", "delete Big D",
                                                  "delete Huge!"}));
}

TEST_F(ActionManagerTest, UndoRedoMoveActionsBetweenTheHistories) {
  // With both sides empty, Undo and Redo return 0 and call no action.
  EXPECT_EQ(history.Undo(), 0u);
  EXPECT_EQ(history.Redo(), 0u);
  EXPECT_TRUE(TakeLog().empty());

  Add("A", 0, 1);
  Add("B", 0, 2);
  Add("C", 0, 3);
  TakeLog();
  // The newest action is undone first and goes to the front of the redo side, so after C and then
  // B that side reads B, C, and Redo starts with B.
  EXPECT_EQ(history.Undo(), 3u << 8);
  EXPECT_EQ(history.Undo(), 2u << 8);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"A"});
  EXPECT_EQ(RedoNames(), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(history.Redo(), 2u << 16);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(RedoNames(), std::vector<std::string>{"C"});
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"undo C", "undo B", "redo B"}));
}

TEST_F(ActionManagerTest, NewChangeAfterUndoDiscardsTheRedoSide) {
  Add("A");
  Add("B");
  Add("C");
  history.Undo();
  history.Undo();
  TakeLog();
  // B and C wait on the redo side here. Do runs first, then both are deleted from the front, so
  // the log reads D, B, C.
  Add("D");
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"A", "D"}));
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"do D", "delete B", "delete C"}));
  EXPECT_EQ(history.Redo(), 0u);
}

TEST_F(ActionManagerTest, RedoDoesNotTrim) {
  for (int i = 1; i <= 17; ++i) Add("Step " + std::to_string(i));
  // Undo brings the undo side to 16 and Redo back to 17, one over the limit. Step 1 survives and
  // the base label stays, since only a later Add would trim.
  history.Undo();
  history.Redo();
  EXPECT_EQ(history.GetUndoCount(), 17u);
  EXPECT_EQ(Narrow(history.GetBaseLabel()), "New Picture");
}

TEST_F(ActionManagerTest, SetLimitsTrimsAtOnceKeepingTheBaseLabelAndTheRedoOrder) {
  for (char c = 'A'; c <= 'J'; ++c) Add(std::string(1, c));
  for (int i = 0; i < 3; ++i) history.Undo();  // H, I, J can be redone
  TakeLog();

  // The count covers both sides: seven actions to undo and three to redo make ten, so five must
  // go, taken from the oldest undo action, A to E. Unlike the trimming in Add, this does not move
  // the base label.
  history.SetLimits(5, 1 << 20);
  EXPECT_EQ(history.GetCountLimit(), 5u);
  EXPECT_EQ(history.GetByteLimit(), 1u << 20);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"F", "G"}));
  EXPECT_EQ(RedoNames(), (std::vector<std::string>{"H", "I", "J"}));
  EXPECT_EQ(Narrow(history.GetBaseLabel()), "New Picture");
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"delete A", "delete B", "delete C", "delete D",
                                                  "delete E"}));

  // With the undo side gone, redo loses its far end, so Redo still runs H.
  history.SetLimits(2, 1 << 20);
  EXPECT_TRUE(UndoNames().empty());
  EXPECT_EQ(RedoNames(), (std::vector<std::string>{"H", "I"}));
  history.Redo();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"delete F", "delete G", "delete J", "redo H"}));
}

TEST_F(ActionManagerTest, ClearAndDestructionDeleteOldestUndoFirstThenRedoFrontFirst) {
  Add("A");
  Add("B");
  Add("C");
  Add("D");
  history.Undo();
  history.Undo();
  TakeLog();
  history.ClearRedo();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"delete C", "delete D"}));

  Add("E");
  history.Undo();
  TakeLog();
  // E is on the redo side, yet it is deleted too: ClearUndo empties both sides, the undo side
  // first. The base label is kept.
  history.ClearUndo();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"delete A", "delete B", "delete E"}));
  EXPECT_EQ(Narrow(history.GetBaseLabel()), "New Picture");

  {
    // The scope ends the manager's life, so the destructor's deletions appear in the log: X from
    // the undo side, then Y from the redo side.
    cMvActionManager other;
    other.Add(std::make_unique<cLoggedAction>(log, 0, 1), u"X");
    other.Add(std::make_unique<cLoggedAction>(log, 0, 1), u"Y");
    other.Undo();
    TakeLog();
  }
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"delete X", "delete Y"}));
}

TEST_F(ActionManagerTest, EveryAddRefreshesThePanelOfItsOwnManager) {
  Add("A");
  EXPECT_EQ(panel.GetManager(), &history);
  EXPECT_EQ(panel.refills, 1);
  EXPECT_EQ(panel.entries, (std::vector<std::string>{"New Picture", "A"}));

  Add("B");
  history.Undo();
  // Two Adds gave two refills; the Undo between them and this check gave none.
  EXPECT_EQ(panel.refills, 2);  // only recorded changes refresh

  auto other = std::make_unique<cMvActionManager>();
  other->SetBaseLabel(u"Opened");
  other->Add(std::make_unique<cLoggedAction>(log, 0, 1), u"Z");
  EXPECT_EQ(panel.GetManager(), other.get());
  EXPECT_EQ(panel.entries, (std::vector<std::string>{"Opened", "Z"}));

  // This Add takes the panel back from the other manager and makes the fourth refill. The entries
  // hold no "[Redo]B", which shows the redo side was cleared before the panel read it.
  Add("C");  // B is discarded before the refill
  EXPECT_EQ(panel.GetManager(), &history);
  EXPECT_EQ(panel.refills, 4);
  EXPECT_EQ(panel.entries, (std::vector<std::string>{"New Picture", "A", "C"}));

  // A manager that goes away leaves the panel alone unless it is shown.
  other.reset();
  EXPECT_EQ(panel.GetManager(), &history);
  auto shown = std::make_unique<cMvActionManager>();
  shown->Add(std::make_unique<cLoggedAction>(log, 0, 1), u"W");
  // This manager is the one on display, so its destruction must set the panel's pointer to null,
  // or the panel would keep a dangling one.
  shown.reset();
  EXPECT_EQ(panel.GetManager(), nullptr);
}

TEST_F(ActionManagerTest, AddWorksWithoutAPanel) {
  Pattern::SetActionListView(nullptr);
  EXPECT_EQ(Add("A", 0, 5), 5u);
  EXPECT_EQ(panel.refills, 0);
  EXPECT_EQ(history.GetUndoCount(), 1u);
}

TEST(Action, SizeCountsTheNameBlock) {
  std::vector<std::string> log;
  cLoggedAction action(log, 0, 0);
  EXPECT_EQ(action.GetSize(), 0u);  // no name yet
  action.SetName(u"abc");           // a block of exactly 4 units
  // Three letters and the terminator make 4 units of 2 bytes, plus 16 for the block: 24. The empty
  // name below still has a block and counts 18, whereas an action never named counts 0.
  EXPECT_EQ(action.GetSize(), 4u * 2 + 16);
  cLoggedAction unnamed(log, 0, 0);
  unnamed.SetName(u"");  // an empty text in a block of one unit
  EXPECT_EQ(unnamed.GetSize(), 1u * 2 + 16);
}

TEST(ActionManager, StartsEmptyWithTheDefaultLimits) {
  cActionManager manager;
  EXPECT_EQ(manager.GetCountLimit(), 16u);
  EXPECT_EQ(manager.GetByteLimit(), 0x4000000u);
  EXPECT_TRUE(manager.GetBaseLabel().IsEmpty());
  EXPECT_FALSE(manager.CanUndo());
  EXPECT_FALSE(manager.CanRedo());
  EXPECT_EQ(manager.GetUndoSize(), 0u);
  EXPECT_EQ(manager.Trim(), 0u);
}

}  // namespace
