// Tool windows driven through real windows under a recording parent: the command-state
// pull, tool tips, access keys, press and hold, and drop-downs through a recording
// menu tracker.
#include <windows.h>

#include <commctrl.h>
// GDI+ needs the COM property types that a lean <windows.h> leaves out.
#include <objidl.h>
// (objidl.h first)
#include <gdiplus.h>
#undef DrawText

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/text_table.h"
#include "test_skin_win.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/core/accelerator_table.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/tool_tip.h"

using Window::cToolWindow;
using Window::cWindow;

namespace {

constexpr std::int32_t kAlign = 50110, kGroup = 50111, kSubA = 50112, kSubB = 50113, kPlain = 50114, kHidden = 50115,
                       kMnemonic = 50116;

struct cRow {
  std::uint32_t id;
  const char16_t* text;
};
const cRow kTexts[] = {
    {kAlign, u"Align &Left Edges|Align left.|Align Left"},
    {kGroup, u"&Group|A group."},
    {kSubA, u"Sub &A|First."},
    {kSubB, u"Sub &B|Second.|Second tip"},
    {kPlain, u"&Plain"},
};

// Records commands, and answers the state pull with what the test asks for.
class cRecorder : public cWindow {
 public:
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    commands.push_back(id);
    return true;
  }
  bool OnUpdateControl(Window::cControlModifier* modifier) override {
    auto* tools = static_cast<cToolWindow*>(static_cast<Window::cCommandButtonHost*>(modifier->owner));
    const Window::cToolButton* button = tools->Buttons().FindCommand(modifier->id);
    offered.push_back({modifier->id, button && button->IsDisabled()});
    if (modifier->id == kAlign) modifier->Enable(false);
    if (modifier->id == kPlain) {
      modifier->CheckRadio(true);
      modifier->SetText(u"Plain text");
    }
    if (modifier->id == kHidden) modifier->Show(false);
    return true;
  }
  struct cOffer {
    std::int32_t id;
    bool disabledWhenOffered;
  };
  std::vector<std::uint32_t> commands;
  std::vector<cOffer> offered;
};

// Records every popup and its items, then picks the chosen command (0 cancels).
class cRecordingTracker : public Window::cMenuTracker {
 public:
  std::int32_t Track(Window::MenuHandle menu, std::uint32_t flags, std::int32_t x, std::int32_t y,
                     Window::WindowHandle owner) override {
    std::vector<std::pair<std::uint32_t, std::u16string>> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t text[128] = {};
      MENUITEMINFOW info{};
      info.cbSize = sizeof(info);
      info.fMask = MIIM_ID | MIIM_STRING;
      info.dwTypeData = text;
      info.cch = 127;
      GetMenuItemInfoW(menu, UINT(i), TRUE, &info);
      items.emplace_back(info.wID, reinterpret_cast<const char16_t*>(text));
    }
    tracked.push_back({items, POINT{x, y}, owner});
    if (choose != 0) SendMessageW(owner, WM_COMMAND, WPARAM(choose), 0);
    return 0;
  }
  struct cTracked {
    std::vector<std::pair<std::uint32_t, std::u16string>> items;
    POINT at;
    HWND owner;
  };
  std::vector<cTracked> tracked;
  std::uint32_t choose = 0;
};

// The tools a tip holds for a window: their command (the text's key) and place; a tool
// with an empty place is one no pointer finds.
struct cTipTool {
  std::int32_t command;
  cRect rect;
  bool operator<(const cTipTool& o) const {
    return std::tie(command, rect.left, rect.top, rect.right, rect.bottom) <
           std::tie(o.command, o.rect.left, o.rect.top, o.rect.right, o.rect.bottom);
  }
  bool operator==(const cTipTool&) const = default;
};
std::vector<cTipTool> ToolsOf(HWND tip, HWND window, bool placedOnly = true) {
  std::vector<cTipTool> out;
  const LRESULT count = SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    if (!SendMessageW(tip, TTM_ENUMTOOLSW, WPARAM(i), reinterpret_cast<LPARAM>(&info)) || info.hwnd != window) continue;
    const cRect rect = GDI::FromRECT(info.rect);
    if (placedOnly && RectIsEmpty(rect)) continue;
    out.push_back(cTipTool{std::int32_t(info.lParam), rect});
  }
  std::sort(out.begin(), out.end());
  return out;
}
// What the window's tools should be: one for each shown command button, at its place.
std::vector<cTipTool> WantedTools(const cToolWindow& tools) {
  std::vector<cTipTool> out;
  for (std::size_t i = 0; i < tools.Buttons().Count(); ++i) {
    const Window::cToolButton* button = tools.Buttons().At(i);
    const cRect rect = tools.GetButtonRect(i);
    if (button->command > 0 && !RectIsEmpty(rect)) out.push_back(cTipTool{button->command, rect});
  }
  std::sort(out.begin(), out.end());
  return out;
}

class ToolWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    cWindow::RegisterClass();
    cToolWindow::RegisterClass();
    language.LoadFallbackTable(kTexts, std::size(kTexts));
    g_language = &language;
    Window::SetMenuTracker(&tracker);
    ASSERT_TRUE(owner.Create(0, u"Owner", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(40, 40, 440, 240), nullptr, 0,
                             nullptr));
    ASSERT_TRUE(tip.Create(&owner));
    Window::SetSharedToolTip(&tip);
    const cAccelEntry entries[] = {{kAccelVirtKey | kAccelControl, 0x4C, kAlign}};
    keys.Assign(entries, 1);
  }
  void TearDown() override {
    tools.Destroy();
    tip.Destroy();
    owner.Destroy();
    TestSkin::PumpMessages();
    Window::SetSharedToolTip(nullptr);
    Window::SetMenuTracker(nullptr);
    g_language = nullptr;
    Skin::SetCurrentSkin(nullptr);
  }
  // A, a group of two (its first command shown), a separator, plain, a hidden button.
  void Build(std::uint32_t style = WS_VISIBLE) {
    ASSERT_TRUE(tools.Create(&owner, u"Tools", style, nullptr, &keys, &owner));
    tools.AddButton(kAlign, kAlign);
    Window::cToolButton* group = tools.AddSubGroupButton(tools.Buttons(), kSubA, kGroup, false);
    tools.AddButtonToGroup(*group->subGroup, kSubA, kSubA);
    tools.AddButtonToGroup(*group->subGroup, 0, 0);
    tools.AddButtonToGroup(*group->subGroup, kSubB, kSubB);
    tools.AddButton(0, 0);
    tools.AddButton(kPlain, kPlain);
    tools.AddButton(kHidden, 0);
    MoveWindow(tools.GetHandle(), 0, 0, 300, 40, TRUE);
    tools.RecalcLayout();
    TestSkin::PumpMessages();
  }
  void Mouse(UINT message, cPoint p) {
    SendMessageW(tools.GetHandle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y));
  }
  cPoint Centre(std::size_t index) const {
    const cRect r = tools.GetButtonRect(index);
    return cPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Delivers messages for the given time.
  static void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
      TestSkin::PumpMessages();
      Sleep(5);
    }
  }

  Skin::cSkin skin;
  cLanguage language;
  cRecordingTracker tracker;
  cRecorder owner;
  Window::cToolTip tip;
  cAcceleratorTable keys;
  cToolWindow tools;
};

}  // namespace

TEST_F(ToolWindowTest, CreationSizesTheWindowToItsRowAndTheWalkPlacesButtons) {
  ASSERT_TRUE(tools.Create(&owner, u"Tools", WS_VISIBLE, nullptr, nullptr, &owner));
  RECT rect{};
  GetWindowRect(tools.GetHandle(), &rect);
  EXPECT_EQ(rect.right - rect.left, 4);  // no items: the margins alone
  tools.AddButton(kAlign, 0);
  tools.AddButton(-1, 0);
  tools.AddButton(kPlain, 0);
  MoveWindow(tools.GetHandle(), 0, 0, 200, 40, TRUE);
  EXPECT_EQ(tools.GetButtonRect(0), cRect(2, 2, 30, 30));
  EXPECT_EQ(tools.GetButtonRect(2), cRect(174, 2, 202, 30));
  EXPECT_EQ(tools.HitTest({180, 10}), 2u);
  EXPECT_EQ(tools.HitTest({100, 10}), Window::kNoToolItem);
  EXPECT_EQ(tools.CalcLayoutSize({}, true, true, false), (cPoint{62, 34}));
}

TEST_F(ToolWindowTest, StatesArePulledThroughTheModifier) {
  Build();
  tools.Buttons().At(1)->state |= Window::kToolButtonDisabled;  // the group, disabled before the pull
  tools.UpdateCommandUI(&owner);
  // Command items only, in order; the group was offered enabled.
  ASSERT_EQ(owner.offered.size(), 4u);
  EXPECT_EQ(owner.offered[0].id, kAlign);
  EXPECT_EQ(owner.offered[1].id, kSubA);
  EXPECT_FALSE(owner.offered[1].disabledWhenOffered);
  EXPECT_EQ(owner.offered[2].id, kPlain);
  EXPECT_EQ(owner.offered[3].id, kHidden);
  EXPECT_TRUE(tools.Buttons().At(0)->IsDisabled());
  EXPECT_FALSE(tools.Buttons().At(1)->IsDisabled());
  EXPECT_TRUE(tools.Buttons().At(3)->state & Window::kToolButtonChecked);
  EXPECT_EQ(tools.Buttons().At(3)->ownText, u"Plain text");
  EXPECT_EQ(tools.Buttons().At(3)->textId, 0);
  EXPECT_TRUE(tools.Buttons().At(4)->IsHidden());
  EXPECT_EQ(tools.GetButtonRect(4), cRect());
}

TEST_F(ToolWindowTest, ToolTipsCarryTheCommandAndItsShortcut) {
  Build();
  // A, the group (its shown command), plain and the last: no tool for the separator.
  const std::vector<cTipTool> wanted = {{kAlign, tools.GetButtonRect(0)},
                                        {kSubA, tools.GetButtonRect(1)},
                                        {kPlain, tools.GetButtonRect(3)},
                                        {kHidden, tools.GetButtonRect(4)}};
  EXPECT_EQ(ToolsOf(tip.GetHandle(), tools.GetHandle()), (std::vector<cTipTool>(wanted.begin(), wanted.end())));
  EXPECT_FALSE(RectIsEmpty(wanted[0].rect));

  NMTTDISPINFOW info{};
  info.hdr.hwndFrom = tip.GetHandle();
  info.hdr.code = TTN_GETDISPINFOW;
  info.lParam = kAlign;
  SendMessageW(tools.GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.lpszText)), u"Align Left (Ctrl+L)");
  info.lParam = kSubB;
  SendMessageW(tools.GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(info.lpszText)), u"Second tip");

  // Removing an item: the buttons after it keep their commands' tools, in their new places;
  // the removed command's tool is found nowhere.
  tools.RemoveButtonAt(0);
  EXPECT_EQ(ToolsOf(tip.GetHandle(), tools.GetHandle()),
            (std::vector<cTipTool>{
                {kSubA, tools.GetButtonRect(0)}, {kPlain, tools.GetButtonRect(2)}, {kHidden, tools.GetButtonRect(3)}}));
  EXPECT_NE(tools.GetButtonRect(0), wanted[1].rect);
}

// After the bar loses buttons (one removed, a rebuild with fewer, told on each add or once
// after) the tip still comes up under the pointer resting on a button that stays.
TEST_F(ToolWindowTest, TipsComeUpUnderThePointerAfterTheBarLosesButtons) {
  const struct {
    const char* name;
    void (*change)(cToolWindow&);
    std::size_t hover;
  } cases[] = {
      {"nothing changed", [](cToolWindow&) {}, 0},
      {"the group removed", [](cToolWindow& t) { t.RemoveButtonAt(1); }, 0},
      {"rebuilt with fewer, each told on its add",
       [](cToolWindow& t) {
         t.RemoveAllButtons(t.Buttons());
         t.AddButton(kPlain, kPlain);
         t.AddButton(kAlign, kAlign);
         t.RecalcLayout();
       },
       1},
      {"rebuilt with fewer, told once after",
       [](cToolWindow& t) {
         t.RemoveAllButtons(t.Buttons());
         t.AddButtonToGroup(t.Buttons(), kPlain, kPlain);
         t.AddButtonToGroup(t.Buttons(), kAlign, kAlign);
         t.RecalcLayout();
       },
       1},
      // A set without A, then A back in a new place: its tool comes back from where the
      // set without it left it.
      {"rebuilt without the button, then with it elsewhere",
       [](cToolWindow& t) {
         for (const std::vector<std::int32_t>& set :
              {std::vector<std::int32_t>{kPlain, kSubB}, std::vector<std::int32_t>{kSubB, kPlain, 0, kAlign}}) {
           t.RemoveAllButtons(t.Buttons());
           for (std::int32_t command : set) t.AddButtonToGroup(t.Buttons(), command, command);
           t.RecalcLayout();
         }
       },
       3},
  };
  for (const auto& c : cases) {
    // A new tip each time: a tip shown before keeps watching the pointer by itself.
    tools.Destroy();
    tip.Destroy();
    ASSERT_TRUE(tip.Create(&owner));
    SendMessageW(tip.GetHandle(), TTM_SETDELAYTIME, TTDT_INITIAL, 50);
    Build();
    c.change(tools);
    TestSkin::PumpMessages();
    ASSERT_EQ(tools.Buttons().At(c.hover)->command, kAlign) << c.name;
    // The pointer comes from a margin of the bar, where no tool is, and rests on the button.
    SendMessageW(tip.GetHandle(), TTM_POP, 0, 0);
    const cPoint target = Centre(c.hover);
    POINT screen{target.x, target.y};
    ClientToScreen(tools.GetHandle(), &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageW(tools.GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(0, 0));
    SendMessageW(tools.GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(target.x, target.y));
    for (int waited = 0; waited < 2000 && !IsWindowVisible(tip.GetHandle()); waited += 20) PumpFor(20);
    wchar_t text[64] = {};
    if (IsWindowVisible(tip.GetHandle())) GetWindowTextW(tip.GetHandle(), text, 64);
    EXPECT_EQ(std::wstring(text), L"Align Left (Ctrl+L)") << c.name;
  }
}

TEST_F(ToolWindowTest, AClickSendsTheCommandAndADisabledButtonNothing) {
  Build();
  Mouse(WM_LBUTTONDOWN, Centre(3));
  EXPECT_EQ(tools.GetPressedItem(), 3u);
  Mouse(WM_LBUTTONUP, Centre(3));
  EXPECT_EQ(owner.commands, (std::vector<std::uint32_t>{std::uint32_t(kPlain)}));
  EXPECT_EQ(tools.GetPressedItem(), Window::kNoToolItem);
  // Pressing one button and releasing over another sends nothing.
  Mouse(WM_LBUTTONDOWN, Centre(3));
  Mouse(WM_LBUTTONUP, Centre(0));
  EXPECT_EQ(owner.commands.size(), 1u);
  tools.EnableButton(kPlain, false);
  Mouse(WM_LBUTTONDOWN, Centre(3));
  EXPECT_EQ(tools.GetPressedItem(), Window::kNoToolItem);
  Mouse(WM_LBUTTONUP, Centre(3));
  EXPECT_EQ(owner.commands.size(), 1u);
  // Moving over it clears the hot item.
  Mouse(WM_MOUSEMOVE, Centre(0));
  EXPECT_EQ(tools.GetHotItem(), 0u);
  Mouse(WM_MOUSEMOVE, Centre(3));
  EXPECT_EQ(tools.GetHotItem(), Window::kNoToolItem);
}

TEST_F(ToolWindowTest, HoldingAGroupButtonOpensItsDropDown) {
  Build();
  tracker.choose = kSubB;
  Mouse(WM_LBUTTONDOWN, Centre(1));
  EXPECT_TRUE(tools.IsHoldTimerRunning());
  PumpFor(150);
  EXPECT_TRUE(tracker.tracked.empty());  // not yet at 150 ms
  PumpFor(350);
  ASSERT_EQ(tracker.tracked.size(), 1u);
  const auto& menu = tracker.tracked[0];
  EXPECT_EQ(menu.owner, owner.GetHandle());
  ASSERT_EQ(menu.items.size(), 3u);
  EXPECT_EQ(menu.items[0].first, std::uint32_t(kSubA));
  EXPECT_EQ(menu.items[0].second, u"Sub &A");
  EXPECT_EQ(menu.items[2].second, u"Sub &B");
  // Below the button's bottom-left corner.
  POINT corner{tools.GetButtonRect(1).left, tools.GetButtonRect(1).bottom};
  ClientToScreen(tools.GetHandle(), &corner);
  EXPECT_EQ(menu.at.x, corner.x);
  EXPECT_EQ(menu.at.y, corner.y);
  EXPECT_EQ(owner.commands, (std::vector<std::uint32_t>{std::uint32_t(kSubB)}));
  // The owner promotes the chosen command into the group.
  EXPECT_EQ(tools.PromoteSubButton(kSubB), 1u);
  EXPECT_EQ(tools.Buttons().At(1)->command, kSubB);
  Mouse(WM_LBUTTONUP, Centre(1));
  EXPECT_EQ(owner.commands.size(), 1u);
  // A disabled group neither presses nor starts the hold.
  tools.EnableButton(kSubB, false);
  Mouse(WM_LBUTTONDOWN, Centre(1));
  EXPECT_FALSE(tools.IsHoldTimerRunning());
  PumpFor(400);
  Mouse(WM_LBUTTONUP, Centre(1));
  EXPECT_EQ(tracker.tracked.size(), 1u);
  EXPECT_EQ(owner.commands.size(), 1u);
}

TEST_F(ToolWindowTest, CommandsOfHostedControlsGoToTheParent) {
  Build();
  cWindow control;
  ASSERT_TRUE(control.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 30, 16), tools.GetHandle(), 50117, nullptr));
  Window::cToolButton* hosted = tools.AddControlButton(&control);
  EXPECT_EQ(hosted->command, 50117);
  EXPECT_EQ(hosted->size, (cPoint{30, 16}));
  tools.RecalcLayout();
  // Centred in its item's rectangle.
  RECT placed{};
  GetWindowRect(control.GetHandle(), &placed);
  MapWindowPoints(nullptr, tools.GetHandle(), reinterpret_cast<POINT*>(&placed), 2);
  const cRect item = tools.GetButtonRect(5);
  EXPECT_EQ(placed.left, (item.left + item.right - 30) / 2);
  EXPECT_EQ(placed.top, (item.top + item.bottom - 16) / 2);
  SendMessageW(tools.GetHandle(), WM_COMMAND, MAKEWPARAM(50117, 3), reinterpret_cast<LPARAM>(control.GetHandle()));
  EXPECT_EQ(owner.commands, (std::vector<std::uint32_t>{50117u}));
  // Without a sender nothing is forwarded.
  EXPECT_FALSE(tools.OnCommand(50117, 0, nullptr));
  tools.RemoveButtonAt(5);
  EXPECT_FALSE(IsWindowVisible(control.GetHandle()));
}

// A rebuild that hosts a control again keeps it shown through the removal: hidden and
// shown again, it cost two window moves (and a paint) on every rebuild. The others hide.
TEST_F(ToolWindowTest, RemovingAllButtonsKeepsTheControlHostedAgainShown) {
  Build();
  cWindow kept, other;
  ASSERT_TRUE(kept.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 30, 16), tools.GetHandle(), 50118, nullptr));
  ASSERT_TRUE(other.Create(0, u"", WS_CHILD | WS_VISIBLE, cRect(0, 0, 30, 16), tools.GetHandle(), 50119, nullptr));
  tools.AddControlButton(&kept);
  tools.AddControlButton(&other);
  static HWND s_kept = nullptr;
  static int s_hides = 0;
  s_kept = kept.GetHandle();
  s_hides = 0;
  HHOOK hook = SetWindowsHookExW(
      WH_CALLWNDPROC,
      [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && sent->hwnd == s_kept && sent->message == WM_SHOWWINDOW && !sent->wParam) ++s_hides;
        return CallNextHookEx(nullptr, code, wParam, lParam);
      },
      nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  tools.RemoveAllButtons(tools.Buttons(), &kept);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(tools.Buttons().Count(), 0u);
  EXPECT_EQ(s_hides, 0);
  EXPECT_TRUE(GetWindowLongW(kept.GetHandle(), GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongW(other.GetHandle(), GWL_STYLE) & WS_VISIBLE);
  // Without one to keep, every hosted control hides, as before.
  tools.AddControlButton(&kept);
  tools.RemoveAllButtons(tools.Buttons());
  EXPECT_FALSE(GetWindowLongW(kept.GetHandle(), GWL_STYLE) & WS_VISIBLE);
}

TEST_F(ToolWindowTest, ReleasingEarlySendsTheGroupsCurrentCommand) {
  Build();
  Mouse(WM_LBUTTONDOWN, Centre(1));
  PumpFor(50);
  Mouse(WM_LBUTTONUP, Centre(1));
  EXPECT_FALSE(tools.IsHoldTimerRunning());
  PumpFor(400);
  EXPECT_TRUE(tracker.tracked.empty());
  EXPECT_EQ(owner.commands, (std::vector<std::uint32_t>{std::uint32_t(kSubA)}));
  // A drop-down on click opens on release instead.
  tools.Buttons().At(1)->dropDownOnClick = 1;
  Mouse(WM_LBUTTONDOWN, Centre(1));
  Mouse(WM_LBUTTONUP, Centre(1));
  EXPECT_EQ(tracker.tracked.size(), 1u);
  EXPECT_EQ(owner.commands.size(), 1u);
  // The right button opens the group at once.
  SendMessageW(tools.GetHandle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(Centre(1).x, Centre(1).y));
  EXPECT_EQ(tracker.tracked.size(), 2u);
}

TEST_F(ToolWindowTest, AccessKeysSkipDoubledMarks) {
  Build();
  tools.AddButton(kMnemonic, 0);
  tools.SetButtonText(kMnemonic, u"R&&D &Export");
  EXPECT_FALSE(tools.HandleMnemonic(u'&'));
  EXPECT_FALSE(tools.HandleMnemonic(u'd'));
  EXPECT_TRUE(tools.HandleMnemonic(u'E'));
  EXPECT_TRUE(tools.HandleMnemonic(u'p'));  // "&Plain"
  EXPECT_EQ(owner.commands, (std::vector<std::uint32_t>{std::uint32_t(kMnemonic), std::uint32_t(kPlain)}));
  // A drop-down button opens its drop-down.
  EXPECT_TRUE(tools.HandleMnemonic(u'g'));
  EXPECT_EQ(tracker.tracked.size(), 1u);
}

TEST_F(ToolWindowTest, DroppingOnAButtonSendsItsCommandToTheParent) {
  Build();
  EXPECT_TRUE(tools.DropAtPoint(0, Centre(0)));
  EXPECT_FALSE(tools.DropAtPoint(0, cPoint{290, 35}));
  EXPECT_EQ(owner.commands, (std::vector<std::uint32_t>{std::uint32_t(kAlign)}));
  EXPECT_EQ(tools.GetHotItem(), Window::kNoToolItem);
}

TEST_F(ToolWindowTest, PaintsWithoutAFocusAndWithTexts) {
  ASSERT_TRUE(tools.Create(&owner, u"Tools", WS_VISIBLE | Window::kToolShowTexts, nullptr, &keys, &owner));
  tools.AddButton(kAlign, kAlign);
  // A measured text widens the button past its 20 pixels (no pixel widths asserted).
  EXPECT_GT(tools.Buttons().At(0)->size.x, 20);
  MoveWindow(tools.GetHandle(), 0, 0, 300, 40, TRUE);
  UpdateWindow(tools.GetHandle());
  TestSkin::PumpMessages();
  SUCCEED();
}

// With style 0x200 the icons follow the skin font: (height + 7) / 8 x 8 on both axes,
// for the window's own list at creation and for every button a set loads.
TEST_F(ToolWindowTest, FontIconsRoundTheFontHeightUpToEights) {
  static const std::int32_t commands[] = {kAlign, 0, kPlain};
  cToolWindow::cButtonSet set;
  set.commands = commands;
  set.count = 3;
  set.iconSize = 32;
  const struct Case {
    std::int32_t fontHeight, side;
  } cases[] = {{8, 8}, {9, 16}, {15, 16}, {16, 16}, {17, 24}, {24, 24}};
  for (const Case& c : cases) {
    skin.FontHeight = c.fontHeight;
    cToolWindow own;
    ASSERT_TRUE(own.Create(&owner, u"Icons", WS_VISIBLE | Window::kToolFontIcons, &set, nullptr, &owner));
    EXPECT_EQ(own.Buttons().iconSize, (cPoint{c.side, c.side})) << c.fontHeight;
    ASSERT_EQ(own.Buttons().Count(), 3u);
    EXPECT_EQ(own.Buttons().At(0)->size, (cPoint{c.side, c.side})) << c.fontHeight;
    EXPECT_EQ(own.Buttons().At(1)->size, (cPoint{2, 2})) << c.fontHeight;
    EXPECT_EQ(own.Buttons().At(2)->size, (cPoint{c.side, c.side})) << c.fontHeight;
    own.Destroy();
  }
  // Without the style the set's own icon size stands.
  skin.FontHeight = 17;
  cToolWindow plain;
  ASSERT_TRUE(plain.Create(&owner, u"Icons", WS_VISIBLE, &set, nullptr, &owner));
  EXPECT_EQ(plain.Buttons().iconSize, (cPoint{32, 32}));
  EXPECT_EQ(plain.Buttons().At(0)->size, (cPoint{32, 32}));
  plain.Destroy();
}

// Tablet mode adds half the skin font height (integer division) to the padding on
// both sides of every button.
TEST_F(ToolWindowTest, TabletModeAddsHalfTheFontHeightToThePadding) {
  struct cTabletScope {
    ~cTabletScope() { cToolWindow::SetTabletMode(false); }
  } scope;
  const struct Case {
    bool tablet;
    std::int32_t fontHeight, padding;
  } cases[] = {{false, 15, 4}, {true, 15, 4 + 7}, {true, 16, 4 + 8}, {true, 1, 4}};
  for (const Case& c : cases) {
    cToolWindow::SetTabletMode(c.tablet);
    skin.FontHeight = c.fontHeight;
    cToolWindow own;
    ASSERT_TRUE(own.Create(&owner, u"Pads", WS_VISIBLE, nullptr, nullptr, &owner));
    own.AddButton(kAlign, 0);
    own.AddButton(kPlain, 0);
    MoveWindow(own.GetHandle(), 0, 0, 300, 100, TRUE);
    const std::int32_t extent = 20 + 2 * c.padding;
    EXPECT_EQ(own.GetButtonRect(0), cRect(2, 2, 2 + extent, 2 + extent)) << c.fontHeight << " " << c.tablet;
    EXPECT_EQ(own.GetButtonRect(1), cRect(2 + extent, 2, 2 + 2 * extent, 2 + extent)) << c.fontHeight;
    own.Destroy();
  }
}

namespace {

// The box {x, width} GDI+ measures for a text in the skin's normal font, as the tool
// window is to measure its button texts: no wrapping or clipping, prefixes shown.
bool GdiplusBox(HWND window, HFONT font, const std::u16string& text, float& x, float& width) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  bool ok = false;
  {
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Font gpFont(dc);
    Gdiplus::StringFormat format(0x5000);
    format.SetHotkeyPrefix(Gdiplus::HotkeyPrefixShow);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::RectF box;
    ok = graphics.MeasureString(reinterpret_cast<const WCHAR*>(text.c_str()), INT(text.size()), &gpFont,
                                Gdiplus::RectF(0, 0, 0, 0), &format, &box) == Gdiplus::Ok;
    x = box.X;
    width = box.Width;
  }
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  Gdiplus::GdiplusShutdown(token);
  return ok;
}

}  // namespace

// A button showing its text is (int)(x + width) + 8 + icon - (int)x wide, icon being the
// icon side + 4 (0 without an icon), and never narrower than the list's button width.
TEST_F(ToolWindowTest, ATextWidensTheButtonByEightAndTheIcon) {
  skin.FontHeight = 24;  // icons of 24 with style 0x200
  ASSERT_TRUE(tools.Create(&owner, u"Texts", WS_VISIBLE | Window::kToolShowTexts | Window::kToolFontIcons, nullptr,
                           nullptr, &owner));
  tools.AddButton(kPlain, 0);
  const std::u16string text = u"Wide button text";
  tools.SetButtonText(kPlain, text.c_str());
  float x = 0, width = 0;
  ASSERT_TRUE(GdiplusBox(tools.GetHandle(), skin.GetFont(Skin::FontNormal), text, x, width));
  const std::int32_t bare = std::int32_t(x + width) + 8 - std::int32_t(x);
  ASSERT_GT(bare, 20);
  cToolWindow::cButton* button = tools.Buttons().At(0);
  EXPECT_EQ(button->size.x, bare);
  Painter::cPicture icon;
  button->icon = &icon;
  tools.MeasureButtonText(*button, nullptr);
  EXPECT_EQ(button->size.x, bare + 24 + 4);
  button->icon = nullptr;
  // A list button width past the text's stands.
  tools.SetButtonSize(cPoint{200, 20});
  tools.MeasureButtonText(*button, nullptr);
  EXPECT_EQ(button->size.x, 200);
}

namespace {

// Counts the tool changes told to a tip (added, set, moved, deleted) through a subclass.
WNDPROC g_tipProc = nullptr;
int g_toolChanges = 0, g_toolsAdded = 0, g_toolsDeleted = 0;
LRESULT CALLBACK CountToolChanges(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TTM_ADDTOOLW || message == TTM_SETTOOLINFOW || message == TTM_DELTOOLW ||
      message == TTM_NEWTOOLRECTW)
    ++g_toolChanges;
  if (message == TTM_ADDTOOLW) ++g_toolsAdded;
  if (message == TTM_DELTOOLW) ++g_toolsDeleted;
  return CallWindowProcW(g_tipProc, window, message, wParam, lParam);
}

}  // namespace

// A rebuild told to the tip once (the main tool bar's on every tool switch) tells it only
// the tools that changed: a button that stays keeps its tool and at most its place is
// told; a command that comes back finds its tool again; nothing is deleted (a deletion
// unhooks the window for all its tools). Whatever it skips, the tools in places are those
// of the shown command buttons, in the buttons' places.
TEST_F(ToolWindowTest, ARebuildTellsTheTipOnlyTheToolsThatChanged) {
  auto rebuild = [](const std::vector<std::int32_t>& commands) {
    return [commands](cToolWindow& t) {
      t.RemoveAllButtons(t.Buttons());
      for (std::int32_t command : commands) t.AddButtonToGroup(t.Buttons(), command, command);
      t.RecalcLayout();
    };
  };
  const std::vector<std::int32_t> first = {kAlign, kSubA, 0, kPlain, kHidden};
  const struct {
    const char* name;
    std::vector<std::int32_t> through;  // a set shown before the counted rebuild
    std::vector<std::int32_t> set;
    int toldAtMost;
    int added;
  } cases[] = {
      {"the same buttons", {}, first, 0, 0},
      {"one command replaced in its place", {}, {kAlign, kSubA, 0, kMnemonic, kHidden}, 2, 1},
      // Four moved, the second plain is new.
      {"a button put in front, the rest moved", {}, {kPlain, kAlign, kSubA, 0, kPlain, kHidden}, 5, 1},
      {"fewer buttons", {}, {kAlign, kSubA}, 2, 0},
      {"more buttons", {}, {kAlign, kSubA, 0, kPlain, kHidden, kSubB, kMnemonic}, 2, 2},
      // Back to the first set from another with two more buttons in the middle: A stays,
      // group A and plain move back, hidden comes back, the two others go.
      {"back to a set shown before", {kAlign, kMnemonic, kSubB, kSubA, 0, kPlain}, first, 5, 0},
  };
  for (const auto& c : cases) {
    tools.Destroy();
    Build();
    rebuild(first)(tools);
    if (!c.through.empty()) rebuild(c.through)(tools);
    g_tipProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tip.GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountToolChanges)));
    g_toolChanges = g_toolsAdded = g_toolsDeleted = 0;
    rebuild(c.set)(tools);
    SetWindowLongPtrW(tip.GetHandle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_tipProc));
    EXPECT_LE(g_toolChanges, c.toldAtMost) << c.name;
    EXPECT_EQ(g_toolsAdded, c.added) << c.name;
    EXPECT_EQ(g_toolsDeleted, 0) << c.name;
    EXPECT_EQ(ToolsOf(tip.GetHandle(), tools.GetHandle()), WantedTools(tools)) << c.name;
  }
  // Another tip for the same window is told every tool: it holds none of them. Back to the
  // first, the tools it holds are read back from it and put right.
  Window::cToolTip other;
  ASSERT_TRUE(other.Create(&owner));
  tools.SetToolTip(&other);
  EXPECT_EQ(ToolsOf(other.GetHandle(), tools.GetHandle()), WantedTools(tools));
  rebuild({kMnemonic, kAlign})(tools);
  tools.SetToolTip(&tip);
  EXPECT_EQ(ToolsOf(tip.GetHandle(), tools.GetHandle()), WantedTools(tools));
  other.Destroy();
}

// A layout paints only what it changes: nothing when nothing moved or changed (a language
// switch lays out every bar), the last button alone when only its text changed, a button
// whose state was changed behind the window's back, and the whole window when what every
// button's paint hangs on changes.
TEST_F(ToolWindowTest, ALayoutRepaintsOnlyTheButtonsItChanges) {
  ASSERT_TRUE(tools.Create(&owner, u"Texts", WS_VISIBLE | Window::kToolShowTexts, nullptr, &keys, &owner));
  tools.AddButton(kAlign, kAlign);
  tools.AddButton(kPlain, kPlain);
  MoveWindow(tools.GetHandle(), 0, 0, 380, 40, TRUE);
  tools.RecalcLayout();
  const HWND window = tools.GetHandle();
  auto laidOutAgain = [&](const std::function<void()>& change) {
    UpdateWindow(window);
    ValidateRect(window, nullptr);
    change();
    tools.RecalcLayout();
    RECT dirty{};
    GetUpdateRect(window, &dirty, FALSE);
    return GDI::FromRECT(dirty);
  };
  RECT client{};
  GetClientRect(window, &client);
  const cRect whole = GDI::FromRECT(client);
  const cRect first = tools.GetButtonRect(0), last = tools.GetButtonRect(1);
  EXPECT_TRUE(RectIsEmpty(laidOutAgain([] {})));
  // A longer text of the language for the last button: its old and new places.
  const cRow longer[] = {kTexts[0], kTexts[1], kTexts[2], kTexts[3], {kPlain, u"&Plain and longer"}};
  const cRect text = laidOutAgain([&] {
    language.LoadFallbackTable(longer, std::size(longer));
    tools.UpdateTexts();
  });
  const cRect wider = tools.GetButtonRect(1);
  EXPECT_GT(wider.right, last.right);
  EXPECT_EQ(text, cRect(std::min(last.left, wider.left), std::min(last.top, wider.top),
                        std::max(last.right, wider.right), std::max(last.bottom, wider.bottom)));
  EXPECT_TRUE(RectIsEmpty(laidOutAgain([&] { tools.UpdateTexts(); })));
  EXPECT_EQ(laidOutAgain([&] { tools.Buttons().At(0)->state |= Window::kToolButtonChecked; }), first);
  EXPECT_EQ(laidOutAgain([&] { tools.blackBackground = true; }), whole);
  tools.blackBackground = false;
  language.LoadFallbackTable(kTexts, std::size(kTexts));
}
