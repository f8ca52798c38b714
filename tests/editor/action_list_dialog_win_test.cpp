// The history panel from the program's own template: an item activated in its
// list jumps the history there and hands the focus to the main window.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "doc_fixture.h"
#include "editor/action_list_dialog.h"
#include "editor/actions/object_apply_actions.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"
#include "support/child_bars_win.h"
#include "support/screen_pixels_win.h"

namespace EditorTest {
namespace {

class ActionListPanel : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cListBox::RegisterClass();
    ASSERT_TRUE(doc.NewBlank({8, 8}));
    Add(Root(), MakeBackground({8, 8}));
    layer = Add(Root(), MakeImage(u"L1", {0, 0, 4, 4}));
    ASSERT_TRUE(main.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(20, 20, 320, 420), nullptr, 0, nullptr));
  }
  void TearDown() override {
    Skin::SetCurrentSkin(nullptr);
    DocFixture::TearDown();
  }
  void Rename(const char16_t* name) {
    doc.AddAction(std::make_unique<cMvObjectRenameAction>(doc, std::vector<cMvObject*>{layer}, name), u"Rename");
  }
  std::string ItemText(Window::cListBox& list, std::int64_t index) {
    return Narrow(list.GetItemText(index).c_str());
  }
  bool Focused() {
    return std::count(host.log.begin(), host.log.end(), std::string("focus main window")) > 0;
  }

  Skin::cSkin skin;
  Window::cWindow main;
  cMvImage* layer = nullptr;
};

TEST_F(ActionListPanel, ActivatingAnItemJumpsThereAndFocusesTheMainWindow) {
  cActionListDialog panel;
  ASSERT_TRUE(panel.CreateModeless(IDD_ACTION_LIST, main.GetHandle()));
  EXPECT_EQ(Pattern::GetActionListView(), &panel);
  HWND list = GetDlgItem(reinterpret_cast<HWND>(panel.GetHandle()), IDC_LIST);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list, reinterpret_cast<HWND>(panel.GetList().GetHandle()));
  EXPECT_FALSE(panel.GetList().editKeys);

  // Every add refills the registered panel.
  Rename(u"A");
  Rename(u"B");
  Rename(u"C");
  Window::cListBox& items = panel.GetList();
  ASSERT_EQ(items.GetItemCount(), 4);
  EXPECT_EQ(ItemText(items, 1), "Rename");
  EXPECT_EQ(items.GetItem(3)->userData, &doc.GetHistory().GetUndoAction(2));

  // The panel fills its client area.
  SetWindowPos(reinterpret_cast<HWND>(panel.GetHandle()), nullptr, 0, 0, 150, 200, SWP_NOZORDER | SWP_NOMOVE);
  RECT client{}, listRect{};
  GetClientRect(reinterpret_cast<HWND>(panel.GetHandle()), &client);
  GetClientRect(list, &listRect);
  EXPECT_EQ(listRect.right, client.right);
  EXPECT_EQ(listRect.bottom, client.bottom);

  // Enter on the first entry: the later two are undone, not the entry itself.
  items.SetCurrentItem(1);
  host.log.clear();
  doc.SetModified(false);
  SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(doc.GetHistory().GetRedoCount(), 2u);
  EXPECT_EQ(Narrow(layer->name.c_str()), "A");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(Focused());
  ASSERT_EQ(items.GetItemCount(), 4);
  EXPECT_EQ(ItemText(items, 2), "[Redo]Rename");
  EXPECT_EQ(items.GetCurrentIndex(), 2);

  // The oldest state undoes everything.
  items.SetCurrentItem(0);
  SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  EXPECT_EQ(Narrow(layer->name.c_str()), "L1");
  EXPECT_EQ(items.GetCurrentIndex(), 0);

  // Escape in the panel hands the focus back without closing it.
  host.log.clear();
  SendMessageW(reinterpret_cast<HWND>(panel.GetHandle()), WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(Focused());
  EXPECT_TRUE(IsWindow(reinterpret_cast<HWND>(panel.GetHandle())));

  panel.Destroy();
}

// Windows made and destroyed on this thread while one lives.
class cWindowCount {
 public:
  cWindowCount() {
    s_made = s_destroyed = 0;
    m_hook = SetWindowsHookExW(WH_CBT, &Count, nullptr, GetCurrentThreadId());
  }
  ~cWindowCount() {
    if (m_hook) UnhookWindowsHookEx(m_hook);
  }
  int Made() const { return s_made; }
  int Destroyed() const { return s_destroyed; }
  bool Hooked() const { return m_hook != nullptr; }

 private:
  static LRESULT CALLBACK Count(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) ++s_made;
    if (code == HCBT_DESTROYWND) ++s_destroyed;
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline int s_made = 0, s_destroyed = 0;
  HHOOK m_hook = nullptr;
};

// A history longer than the panel shows: each step refills the list with its vertical
// bar kept (no window made or destroyed), the same items as a list filled from nothing,
// and the newest step, or after an undo the step Redo runs, in view and current.
TEST_F(ActionListPanel, ARefillKeepsTheBarAndShowsTheNewestStep) {
  cActionListDialog panel;
  ASSERT_TRUE(panel.CreateModeless(IDD_ACTION_LIST, main.GetHandle()));
  const HWND window = reinterpret_cast<HWND>(panel.GetHandle());
  // Shown: a hidden panel's bars wait for its show.
  SetWindowPos(window, nullptr, 0, 0, 150, 70, SWP_NOZORDER | SWP_NOMOVE | SWP_SHOWWINDOW);
  Window::cListBox& items = panel.GetList();
  for (int i = 0; i < 12; ++i) Rename(i % 2 ? u"A" : u"B");
  ASSERT_EQ(items.GetItemCount(), 13);
  const HWND list = reinterpret_cast<HWND>(items.GetHandle());
  auto countBars = [&] {
    int bars = 0;
    for (HWND child = GetWindow(list, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++bars;
    return bars;
  };
  ASSERT_EQ(countBars(), 1) << "13 steps in 70 pixels need the vertical bar";
  ASSERT_FALSE(items.IsItemVisible(0));

  struct {
    const char* what;
    std::function<void()> step;
    std::int64_t count, current, shown;
  } steps[] = {
      {"a new step", [&] { Rename(u"C"); }, 14, -1, 13},
      {"an undo", [&] { doc.UndoCommand(); }, 14, 13, 13},
      {"a redo", [&] { doc.RedoCommand(); }, 14, -1, 13},
      {"two undos", [&] { doc.UndoCommand(), doc.UndoCommand(); }, 14, 12, 12},
      {"a step after them", [&] { Rename(u"D"); }, 13, -1, 12},
  };
  for (const auto& s : steps) {
    cWindowCount windows;
    ASSERT_TRUE(windows.Hooked());
    s.step();
    EXPECT_EQ(windows.Made(), 0) << s.what;
    EXPECT_EQ(windows.Destroyed(), 0) << s.what;
    EXPECT_EQ(countBars(), 1) << s.what;
    ASSERT_EQ(items.GetItemCount(), s.count) << s.what;
    EXPECT_EQ(items.GetCurrentIndex(), s.current) << s.what;
    EXPECT_TRUE(items.IsItemVisible(s.shown)) << s.what;
    EXPECT_FALSE(items.IsItemVisible(0)) << s.what;
    // Item by item what a fresh fill from the history gives.
    const Pattern::cActionManager& history = doc.GetHistory();
    ASSERT_EQ(std::size_t(s.count), 1 + history.GetUndoCount() + history.GetRedoCount()) << s.what;
    for (std::size_t i = 0; i < history.GetUndoCount(); ++i) {
      EXPECT_EQ(ItemText(items, std::int64_t(1 + i)), Narrow(history.GetUndoAction(i).GetName().c_str())) << s.what;
      EXPECT_EQ(items.GetItem(std::int64_t(1 + i))->userData, &history.GetUndoAction(i)) << s.what;
    }
    for (std::size_t i = 0; i < history.GetRedoCount(); ++i)
      EXPECT_EQ(items.GetItem(std::int64_t(1 + history.GetUndoCount() + i))->userData, &history.GetRedoAction(i))
          << s.what;
  }
  panel.Destroy();
}

// The screen's pixels of a window's client area, painted first.
std::vector<std::uint32_t> ClientPixels(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT client{};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return ScreenPixels(client);
}

// History steps taken while the panel is hidden (the panel behind its tab, its bar
// closed) lay nothing out: no bar window is made or set for them. Shown, the
// panel is what a panel shown all along shows after the same steps: the same bars with
// the same range, page and position, the same current item and scroll position, the
// same pixels; what code asks of the hidden list (the scroll position, which items are
// in view) it answers as the shown one does. Undos between the steps move the view up
// and later steps down again, so a list laid out only for its last step would differ.
TEST_F(ActionListPanel, StepsTakenWhileHiddenShowWhatAShownPanelShows) {
  struct cStep {
    int renames, undos;
  };
  const struct {
    const char* what;
    int height;
    std::vector<cStep> steps;
  } cases[] = {
      {"few entries, no bar", 120, {{2, 0}}},
      {"many entries, scrolled to the newest", 70, {{12, 0}}},
      {"undos move the view up", 70, {{12, 0}, {0, 7}}},
      {"up, then down again", 70, {{12, 0}, {0, 7}, {0, 0}, {3, 0}}},
      {"a redo entry current", 70, {{14, 0}, {0, 9}, {1, 0}, {0, 2}}},
  };
  for (const auto& c : cases) {
    while (doc.GetHistory().GetUndoCount() > 0) doc.UndoCommand();
    Rename(u"start");
    doc.UndoCommand();  // no undo entries, no redo entries after the next step
    // The panel shown all along, refilled by hand, and the process's panel, hidden.
    cActionListDialog shown;
    ASSERT_TRUE(shown.CreateModeless(IDD_ACTION_LIST, main.GetHandle()));
    cActionListDialog hidden;
    ASSERT_TRUE(hidden.CreateModeless(IDD_ACTION_LIST, main.GetHandle()));
    ASSERT_EQ(Pattern::GetActionListView(), &hidden);
    const HWND shownWindow = reinterpret_cast<HWND>(shown.GetHandle());
    const HWND hiddenWindow = reinterpret_cast<HWND>(hidden.GetHandle());
    SetWindowPos(shownWindow, nullptr, 0, 0, 150, c.height, SWP_NOZORDER | SWP_SHOWWINDOW);
    SetWindowPos(hiddenWindow, nullptr, 150, 0, 150, c.height, SWP_NOZORDER);
    ASSERT_FALSE(IsWindowVisible(hiddenWindow));
    Window::cListBox& seen = shown.GetList();
    Window::cListBox& unseen = hidden.GetList();
    const HWND seenList = reinterpret_cast<HWND>(seen.GetHandle());
    const HWND unseenList = reinterpret_cast<HWND>(unseen.GetHandle());
    auto refillShown = [&] {
      shown.SetManager(&doc.GetHistory());
      shown.Refill();
    };
    refillShown();
    hidden.SetManager(&doc.GetHistory());
    hidden.Refill();
    UpdateWindow(shownWindow);
    for (const cStep& step : c.steps) {
      for (int i = 0; i < step.renames; ++i) {
        Rename(i % 2 ? u"A" : u"B");
        refillShown();
      }
      for (int i = 0; i < step.undos; ++i) {
        doc.UndoCommand();
        refillShown();
      }
      EXPECT_TRUE(ChildBarsOf(unseenList).empty()) << c.what << ": a bar made for the hidden list";
      ASSERT_EQ(unseen.GetItemCount(), seen.GetItemCount()) << c.what;
      EXPECT_EQ(unseen.GetCurrentIndex(), seen.GetCurrentIndex()) << c.what;
      EXPECT_EQ(unseen.GetScrollPosition(), seen.GetScrollPosition()) << c.what;
      EXPECT_EQ(unseen.GetViewRect(), seen.GetViewRect()) << c.what;
      for (std::int64_t i = 0; i < seen.GetItemCount(); ++i)
        EXPECT_EQ(unseen.IsItemVisible(i), seen.IsItemVisible(i)) << c.what << ", item " << i;
    }
    // Shown where the other was: the same bars, scroll, current item and pixels.
    ShowWindow(shownWindow, SW_HIDE);
    SetWindowPos(hiddenWindow, nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_SHOWWINDOW);
    ShowWindow(shownWindow, SW_SHOW);
    SetWindowPos(shownWindow, nullptr, 150, 0, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    // The shown list glides to a new position on its timer: let it arrive.
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 300;) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      Sleep(5);
    }
    const std::vector<std::uint32_t> hiddenPixels = ClientPixels(hiddenWindow);
    const std::vector<std::uint32_t> shownPixels = ClientPixels(shownWindow);
    EXPECT_EQ(ChildBarsOf(unseenList), ChildBarsOf(seenList)) << c.what;
    EXPECT_EQ(unseen.GetScrollPosition(), seen.GetScrollPosition()) << c.what;
    EXPECT_EQ(unseen.GetCurrentIndex(), seen.GetCurrentIndex()) << c.what;
    EXPECT_TRUE(hiddenPixels == shownPixels) << c.what << ": the panel shown paints otherwise";
    hidden.Destroy();
    shown.Destroy();
  }
}

}  // namespace
}  // namespace EditorTest
