// The preset combo box with real windows: a gradation set dialog whose transfer records
// every preset applied, the box in a panel, the drop-down lent to the box's pop-up.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "presets/preset_combo_win.h"
#include "resources/resource_ids.h"

namespace {

class cHost : public Window::cWindow {};

// A top-level window painted in one colour, standing for the program's main window.
class cSolidMain : public Window::cWindow {
 public:
  static constexpr COLORREF kColor = RGB(201, 17, 93);
  bool OnEraseBackground(GDI::cDC*) override { return true; }
  bool OnPaint() override {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_handle, &paint);
    HBRUSH brush = CreateSolidBrush(kColor);
    FillRect(dc, &paint.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(m_handle, &paint);
    return true;
  }
};

void Pump(DWORD milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  do {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    Sleep(5);
  } while (GetTickCount() < end);
}

COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return c;
}

// Records the presets applied (their names).
class cRecordingTransfer : public tPresetTransfer<Painter::cGradationFill> {
 public:
  bool ApplyToCurrentTool(cPresetSetCore&, Painter::cGradationFill& item) override {
    applied.emplace_back(item.Name.c_str());
    return true;
  }
  std::vector<std::u16string> applied;
};

class PresetCombo : public ::testing::Test {
 protected:
  void SetUp() override {
    Window::cListBox::RegisterClass();
    cMvPresetComboBox::InstallCloseUpHook();
    cMvPresetComboBox::OpenDropDownSlot() = [this](Window::cWindow* w) { slot.push_back(w); };
    ASSERT_TRUE(home.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {600, 0, 900, 400}, nullptr, 0, nullptr));
    ASSERT_TRUE(panel.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 300, 200}, nullptr, 0, nullptr));
    ASSERT_TRUE(other.Create(0, u"", WS_POPUP | WS_VISIBLE, {0, 500, 100, 600}, nullptr, 0, nullptr));
    transfer = std::make_shared<cRecordingTransfer>();
    dialog.Kind().transfer = transfer;
    ASSERT_TRUE(dialog.CreateIn(&home));
    MoveWindow(dialog.GetHandle(), 0, 0, 300, 400, TRUE);
    for (const char16_t* name : {u"zero", u"one", u"two"}) {
      auto g = std::make_unique<Painter::cGradationFill>();
      g->Name = name;
      dialog.Items().push_back(std::move(g));
    }
    dialog.RebuildList();
    ASSERT_EQ(dialog.GetPresetList().GetItemCount(), 3);
    ASSERT_TRUE(box.Create(0, u"Choose...", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 3, {10, 10, 200, 40}, panel.GetHandle(),
                           IDC_PRESET, nullptr));
    box.SetSetDialog(&dialog);
  }
  void TearDown() override {
    cPresetBasicDialogEx::CloseUpHook() = nullptr;
    cMvPresetComboBox::OpenDropDownSlot() = nullptr;
    if (box.GetHandle()) box.Destroy();
    if (dialog.GetHandle()) dialog.Destroy();
    for (Window::cWindow* w : std::initializer_list<Window::cWindow*>{&other, &panel, &home})
      if (w->GetHandle()) w->Destroy();
  }
  Window::cListBox& List() { return dialog.GetPresetList(); }
  LPARAM ItemPoint(std::int64_t index) {
    Window::cListBox::cItemRects rects;
    EXPECT_TRUE(List().GetItemRect(index, rects));
    const cPoint scroll = List().GetScrollPosition();
    return MAKELPARAM((rects.cell.left + rects.cell.right) / 2 - scroll.x, (rects.cell.top + rects.cell.bottom) / 2 - scroll.y);
  }
  bool Translate(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    MSG m{window, message, wParam, lParam, 0, {}};
    return box.frame.PreTranslateMessage(&m);
  }

  cHost home, panel, other;
  cGradationSetDialogEx dialog;
  std::shared_ptr<cRecordingTransfer> transfer;
  cMvPresetComboBox box;
  std::vector<Window::cWindow*> slot;
};

TEST_F(PresetCombo, WheelAndArrowsStepAndApplyAtOnce) {
  EXPECT_EQ(box.chosen, cMvPresetComboBox::kNone);
  // Towards the user on a box with no choice: preset 0.
  SendMessageW(box.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), MAKELPARAM(20, 20));
  EXPECT_EQ(box.chosen, 0);
  EXPECT_EQ(transfer->applied, std::vector<std::u16string>{u"zero"});
  SendMessageW(box.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), MAKELPARAM(20, 20));
  SendMessageW(box.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), MAKELPARAM(20, 20));
  EXPECT_EQ(box.chosen, 2);
  // At the end the wheel changes nothing and applies nothing.
  SendMessageW(box.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), MAKELPARAM(20, 20));
  EXPECT_EQ(transfer->applied, (std::vector<std::u16string>{u"zero", u"one", u"two"}));
  // Down on the last preset keeps it and applies it again.
  SendMessageW(box.GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(box.chosen, 2);
  EXPECT_EQ(transfer->applied.back(), u"two");
  EXPECT_EQ(transfer->applied.size(), 4u);
  // The list moves as its own keys move it (a grid: Left is the previous cell).
  SendMessageW(box.GetHandle(), WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(box.chosen, 1);
  EXPECT_EQ(transfer->applied.back(), u"one");
}

TEST_F(PresetCombo, OpenDropDownLendsTheSetDialogAndAClickElsewhereClosesIt) {
  box.ShowDropDown();
  ASSERT_TRUE(box.IsDropDownOpen());
  EXPECT_EQ(GetParent(dialog.GetHandle()), box.frame.GetHandle());
  ASSERT_EQ(slot.size(), 1u);
  EXPECT_EQ(slot.back(), &box.frame);
  RECT frameRect{};
  GetWindowRect(box.frame.GetHandle(), &frameRect);
  EXPECT_GE(frameRect.bottom - frameRect.top, 400);
  RECT boxRect{};
  GetWindowRect(box.GetHandle(), &boxRect);
  EXPECT_EQ(frameRect.top, boxRect.bottom) << "below the box";
  // Across the box's parent.
  RECT panelRect{};
  GetClientRect(panel.GetHandle(), &panelRect);
  MapWindowPoints(panel.GetHandle(), nullptr, reinterpret_cast<POINT*>(&panelRect), 2);
  EXPECT_EQ(frameRect.left, panelRect.left);
  EXPECT_EQ(frameRect.right, panelRect.right);

  // A press on another window closes the drop-down and never reaches that window.
  EXPECT_TRUE(Translate(other.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)));
  EXPECT_FALSE(box.IsDropDownOpen());
  EXPECT_EQ(GetParent(dialog.GetHandle()), home.GetHandle());
  EXPECT_EQ(slot.back(), nullptr);
  // Moves elsewhere are swallowed too while open; nothing is while closed.
  EXPECT_FALSE(Translate(other.GetHandle(), WM_MOUSEMOVE));
  box.ShowDropDown();
  EXPECT_TRUE(Translate(other.GetHandle(), WM_MOUSEMOVE));
  EXPECT_FALSE(Translate(other.GetHandle(), WM_KEYDOWN, 'A'));
}

TEST_F(PresetCombo, ACloseRequestWhileTheListHoldsTheMouseReleasesItAndStaysOpen) {
  box.ShowDropDown();
  ASSERT_TRUE(box.IsDropDownOpen());
  SetCapture(List().GetHandle());
  ASSERT_EQ(GetCapture(), List().GetHandle());
  box.HideDropDown();
  EXPECT_TRUE(box.IsDropDownOpen());
  EXPECT_NE(GetCapture(), List().GetHandle());
  box.HideDropDown();
  EXPECT_FALSE(box.IsDropDownOpen());
}

TEST_F(PresetCombo, SingleClickMovesDoubleClickAppliesShowsAndCloses) {
  box.ShowDropDown();
  SendMessageW(List().GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, ItemPoint(2));
  SendMessageW(List().GetHandle(), WM_LBUTTONUP, 0, ItemPoint(2));
  EXPECT_EQ(List().GetCurrentIndex(), 2);
  EXPECT_TRUE(transfer->applied.empty());
  EXPECT_TRUE(box.IsDropDownOpen());
  SendMessageW(List().GetHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, ItemPoint(1));
  SendMessageW(List().GetHandle(), WM_LBUTTONUP, 0, ItemPoint(1));
  EXPECT_EQ(transfer->applied, std::vector<std::u16string>{u"one"});
  EXPECT_EQ(box.chosen, 1);
  EXPECT_FALSE(box.IsDropDownOpen());
  EXPECT_EQ(GetParent(dialog.GetHandle()), home.GetHandle());
}

TEST_F(PresetCombo, EnterAndEscComeToTheFrameAsOkAndCancel) {
  box.ShowDropDown();
  List().SetCurrentItem(2);
  EXPECT_TRUE(Translate(List().GetHandle(), WM_KEYDOWN, VK_ESCAPE));
  EXPECT_FALSE(box.IsDropDownOpen());
  EXPECT_TRUE(transfer->applied.empty());
  box.ShowDropDown();
  List().SetCurrentItem(2);
  EXPECT_TRUE(Translate(List().GetHandle(), WM_KEYDOWN, VK_RETURN));
  EXPECT_EQ(transfer->applied, std::vector<std::u16string>{u"two"});
  EXPECT_FALSE(box.IsDropDownOpen());
  EXPECT_EQ(box.chosen, 2);
}

// The drop-down opened by a click on a box inside a main window must show above that
// window on the screen (the X server's stacking), not only in the window manager's
// order: a focus change after the drop-down shows raises the main window under Wine.
TEST_F(PresetCombo, AClickOpensTheDropDownAboveTheMainWindowOnTheScreen) {
  cSolidMain main;
  cHost inner;
  cMvPresetComboBox onMain;
  ASSERT_TRUE(main.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 210, 590, 790}, nullptr, 0, nullptr));
  ASSERT_TRUE(inner.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 300, 200}, main.GetHandle(), 0, nullptr));
  ASSERT_TRUE(onMain.Create(0, u"Choose...", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 3, {10, 10, 200, 40}, inner.GetHandle(),
                            IDC_PRESET, nullptr));
  onMain.SetSetDialog(&dialog);
  SetForegroundWindow(main.GetHandle());
  ::SetFocus(main.GetHandle());
  // Under Wine the first paint can come before the window is on the screen.
  Pump(60);
  RedrawWindow(main.GetHandle(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump(100);
  ASSERT_EQ(ScreenPixel(200, 500), cSolidMain::kColor) << "the main window is on the screen";

  // Opened by a click the focus stays on the box; by Space it goes into the list. Either
  // way the drop-down is on top and closing gives the focus back.
  struct cOpening {
    const char* name;
    bool click;
  };
  for (const cOpening& opening : {cOpening{"click", true}, cOpening{"Space", false}}) {
    SCOPED_TRACE(opening.name);
    HWND before = main.GetHandle();
    if (opening.click) {
      ::SetFocus(main.GetHandle());
      SendMessageW(onMain.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 15));
      SendMessageW(onMain.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 15));
    } else {
      ::SetFocus(onMain.GetHandle());
      before = onMain.GetHandle();
      SendMessageW(onMain.GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
    }
    Pump(300);
    ASSERT_TRUE(onMain.IsDropDownOpen());
    RECT drop{};
    GetWindowRect(onMain.frame.GetHandle(), &drop);
    ASSERT_TRUE(drop.left <= 200 && 200 < drop.right && drop.top <= 500 && 500 < drop.bottom);
    EXPECT_NE(ScreenPixel(200, 500), cSolidMain::kColor) << "the drop-down is under the main window";
    EXPECT_EQ(ScreenPixel(450, 500), cSolidMain::kColor);
    EXPECT_EQ(GetFocus(), opening.click ? onMain.GetHandle() : List().GetHandle());
    onMain.HideDropDown();
    EXPECT_FALSE(onMain.IsDropDownOpen());
    EXPECT_EQ(GetFocus(), before);
    EXPECT_EQ(GetParent(dialog.GetHandle()), home.GetHandle());
    Pump(100);
  }
  onMain.Destroy();
  inner.Destroy();
  main.Destroy();
}

}  // namespace
