// The option dialog from the program's own templates, run modally with the test's
// steps done from a timer inside its loop: the start page, Apply / OK / Cancel, and
// the Program, Skin and View pages read back through the settings record.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dialogs/format_option_dialogs.h"
#include "dialogs/more_option_pages.h"
#include "dialogs/option_dialog.h"
#include "dialogs/option_model.h"
#include "dialogs/option_page_tables.h"
#include "dialogs/option_dialog_fixture_win.h"
#include "dialogs/option_pages.h"
#include "foundation/application.h"
#include "foundation/text_table.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/controls/control_links.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tool_window.h"
#include "toolkit/controls/tree_window.h"
#include "toolkit/core/skin/skin.h"
#include "toolkit/test_skin_win.h"

namespace {

std::u16string Str(const Container::cWideString& s) { return std::u16string(s.View()); }

std::u16string Current(Window::cComboBox& box) {
  Container::cWideString text;
  if (!box.GetItemText(box.GetCurSel(), text)) return u"<none>";
  return Str(text);
}

// The item of the combo box with the text, chosen as the user does: current item, then
// the box's notification to its page.
void Choose(Window::cComboBox& box, const char16_t* text) {
  // The text must match exactly, case included, and the first match is taken. Nothing is changed
  // when no item matches.
  for (std::int64_t i = 0; i < box.GetList().GetItemCount(); ++i) {
    Container::cWideString item;
    box.GetItemText(i, item);
    if (Str(item) != text) continue;
    // Setting the selection by message tells the parent nothing, so the page would not learn of
    // the choice. The WM_COMMAND that follows stands for the notification and must come last,
    // since the page's handler reads the new selection.
    SendMessageW(box.GetHandle(), CB_SETCURSEL, WPARAM(i), 0);
    box.SetCurSel(i);
    SendMessageW(GetParent(box.GetHandle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box.GetHandle()), 0),
                 LPARAM(box.GetHandle()));
    return;
  }
  // The name is narrowed character by character for the report, which is readable for ASCII names
  // only. The failure is recorded and the steps go on, so the dialog still gets its closing
  // command.
  ADD_FAILURE() << "no item " << std::string(text, text + std::char_traits<char16_t>::length(text));
}

// A press and release in the middle of the control.
void Click(HWND control) {
  // The point is in the control's own client coordinates, as mouse messages expect. Both messages
  // are sent, so the control and its page have handled the click when this returns.
  RECT r{};
  GetClientRect(control, &r);
  const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(control, WM_LBUTTONUP, 0, at);
}

void Command(HWND dialog, int id) {
  // Built as a button would send it, with the control's handle in LPARAM. The command goes
  // straight to the dialog, so it arrives even when the button is disabled.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

// A page object can exist before its window is made, so a null handle counts as not shown.
// IsWindowVisible also asks the parents, so a page in a hidden dialog is not shown either.
bool Shown(Window::cWindow* window) { return window && window->GetHandle() && IsWindowVisible(window->GetHandle()); }

// A timer procedure gets no pointer of the caller's, so the dialog, the steps and the mark that
// they ran are passed through these globals. Run sets them before each dialog.
cMvOptionDialog* g_dialog = nullptr;
std::function<void(cMvOptionDialog&)> g_inside;
bool g_ran = false;

void CALLBACK InsideTheDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  // The timer keeps firing until the dialog is made and visible, so steps never see a half-built
  // one. g_ran stops a tick that arrives while the steps are already running.
  if (!g_dialog || !g_dialog->GetHandle() || !IsWindowVisible(g_dialog->GetHandle()) || g_ran) return;
  // The timer is killed and the mark set before the steps start: some steps pump messages
  // themselves, and a further tick dispatched there would run them a second time inside the first.
  KillTimer(nullptr, timer);
  g_ran = true;
  g_inside(*g_dialog);
}


class OptionDialogTest : public OptionDialogFixture {
 protected:
  void SetUp() override {
    MakeWorld(cRect(0, 0, 800, 600), WS_OVERLAPPEDWINDOW);
    if (HasFatalFailure()) return;
    // MakeWorld puts a fresh host in place, so the callbacks can only be set after it. They record
    // into the fixture's members instead of doing the work, and the tests read back what was
    // called and in which order.
    cOptionHost& host = OptionHost();
    host.listLanguages = [this](Container::cStringList& names) {
      for (const char16_t* name : languages) names.Add(name);
    };
    // The flag is folded into the recorded text: Deutsch loaded with the flag is noted as
    // "system:Deutsch", without it as "Deutsch".
    host.loadLanguage = [this](bool flag, const char16_t* name) {
      loads.push_back(std::u16string(flag ? u"system:" : u"") + name);
    };
    // The face colour is copied at the moment of the call, so a test can tell that the page had
    // written the settings before it asked for the skin to be applied.
    host.applySkin = [this] {
      applied.push_back("skin");
      appliedFace = settings.face;
    };
    host.applyView = [this] { applied.push_back("view"); };
    // A colorAnswer of 0 plays a cancelled colour dialog and leaves the colour as it was; another
    // value is the colour chosen. The counter goes up either way, so a test can tell a cancelled
    // dialog from one never opened.
    host.editColor = [this](std::uint32_t& color, Window::cWindow*) {
      ++colorDialogs;
      if (!colorAnswer) return false;
      color = colorAnswer;
      return true;
    };
    // Messages are only collected; no box opens that would wait for a click in the middle of the
    // steps.
    host.showMessage = [this](Window::cWindow*, const char16_t* text, const char16_t*) { messages.push_back(text); };
  }

  // Runs the dialog modally with the steps done inside its loop; its result.
  std::intptr_t Run(std::function<void(cMvOptionDialog&)> inside, std::int32_t startPage = 0) {
    cMvOptionDialog dialog;
    // 0 leaves the choice to the stored current page; a template id asks for that page instead.
    dialog.forcedPageTemplate = startPage;
    g_dialog = &dialog;
    g_inside = std::move(inside);
    g_ran = false;
    // The timer has no window of its own, so its ticks are dispatched by whatever loop runs on
    // this thread, here the modal loop of DoModal. The steps must end the dialog with OK or
    // Cancel, or DoModal does not return.
    SetTimer(nullptr, 0, 10, InsideTheDialog);
    const std::intptr_t result = dialog.DoModal(IDD_OPTION, &owner);
    // The tests close with IDOK or IDCANCEL, both positive; zero or less means that the dialog was
    // not made.
    EXPECT_GT(result, 0) << "GetLastError " << GetLastError();
    g_dialog = nullptr;
    EXPECT_TRUE(g_ran);
    return result;
  }

  // Given out of order on purpose: the language list of the Program page has to sort them itself.
  std::vector<const char16_t*> languages{u"english", u"Deutsch", u"\uD55C\uAD6D\uC5B4"};
  std::vector<std::u16string> loads;
  std::vector<std::string> applied;
  std::uint32_t appliedFace = 0;
  std::uint32_t colorAnswer = 0;
  int colorDialogs = 0;
  std::vector<std::u16string> messages;
};

std::vector<std::u16string> Names(cMvOptionDialog& dialog) {
  std::vector<std::u16string> names;
  // Only the root's direct children are read, in tree order, which is the order the pages are
  // listed in.
  for (const auto& item : dialog.GetTree().GetRoot()->children) names.push_back(Str(item->text));
  return names;
}

TEST_F(OptionDialogTest, RowsWithoutMakerAreLeftOutAndTheStartPageFollowsCurrentPage) {
  // FindPage still gives an object for the account page, but it has no row in the list, so a maker
  // cannot be set for it and the call answers false.
  EXPECT_FALSE(SetOptionPageMaker(IDD_OPTION_SNS, nullptr)) << "the account page is no row";

  // Three rows are listed, so indexes 0 to 2 are kept, while 3, -1 and 2^40 fall back to the first
  // page and are stored as 0. A forced template wins over the stored index when its page is
  // listed, as View gives 2; Slide Show is not listed here, so stored page 1 stays.
  struct cCase {
    std::int64_t stored;
    std::int32_t forced;
    std::int32_t expectedTemplate;
    std::int64_t storedAfter;
  } cases[] = {{0, 0, IDD_OPTION_PROGRAM, 0}, {1, 0, IDD_OPTION_SKIN, 1},   {2, 0, IDD_OPTION_VIEW, 2},
               {3, 0, IDD_OPTION_PROGRAM, 0}, {-1, 0, IDD_OPTION_PROGRAM, 0}, {std::int64_t(1) << 40, 0, IDD_OPTION_PROGRAM, 0},
               {0, IDD_OPTION_VIEW, IDD_OPTION_VIEW, 2}, {1, IDD_OPTION_SLIDESHOW, IDD_OPTION_SKIN, 1}};
  for (const cCase& c : cases) {
    settings.currentPage = c.stored;
    Run([&](cMvOptionDialog& d) {
      EXPECT_EQ(Names(d), (std::vector<std::u16string>{u"Program", u"Skin", u"View"}));
      // The comparison runs over the whole list, so it checks both that the expected page is
      // visible and that no second page shows behind it.
      for (Window::cOptionPanel* page : d.ListedPages())
        EXPECT_EQ(Shown(page), page == d.FindPage(c.expectedTemplate)) << "stored " << c.stored;
      EXPECT_EQ(d.FindPage(IDD_OPTION_SNS)->GetHandle(), nullptr) << "never listed nor made";
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d.GetHandle(), IDC_APPLY)));
      Command(d.GetHandle(), IDCANCEL);
    }, c.forced);
    // The steps end with Cancel, so this also shows that the page index is stored whichever way
    // the dialog closes.
    EXPECT_EQ(settings.currentPage, c.storedAfter) << "stored " << c.stored;
  }
}

TEST_F(OptionDialogTest, AllNinePagesListInOrderAndTheSlideShowOpensItsOwn) {
  // The makers must be registered before the dialog is built, as its list takes only rows that
  // have one. The fixture resets the table around each test, so the other tests start from three
  // pages again.
  RegisterMoreOptionPages();
  struct cCase {
    std::int64_t stored;
    std::int32_t forced;
    std::int32_t expectedTemplate;
    // With nine rows the last valid index is 8, and 9 falls back to the first. Stored 3 now opens
    // the Save Options page, and the forced Slide Show page leaves its own index, 7, behind.
    std::int64_t storedAfter;
  } cases[] = {{8, 0, IDD_OPTION_SCREEN_CAPTURE, 8}, {9, 0, IDD_OPTION_PROGRAM, 0}, {-1, 0, IDD_OPTION_PROGRAM, 0},
               {0, IDD_OPTION_SLIDESHOW, IDD_OPTION_SLIDESHOW, 7}, {3, 0, IDD_OPTION_FORMAT, 3}};
  for (const cCase& c : cases) {
    settings.currentPage = c.stored;
    Run([&](cMvOptionDialog& d) {
      EXPECT_EQ(Names(d), (std::vector<std::u16string>{u"Program", u"Skin", u"Document", u"Save Options", u"View",
                                                       u"Background", u"Quick Mask", u"Slide Show", u"Screen Capture"}));
      for (Window::cOptionPanel* page : d.ListedPages())
        EXPECT_EQ(Shown(page), page == d.FindPage(c.expectedTemplate)) << "stored " << c.stored;
      Command(d.GetHandle(), IDCANCEL);
    }, c.forced);
    EXPECT_EQ(settings.currentPage, c.storedAfter) << "stored " << c.stored;
  }
}

// Only the start page is made before the dialog shows; the others follow while it
// waits, each hidden on the page frame, so none is missing when the user gets to it.
TEST_F(OptionDialogTest, ThePagesNotShownAreMadeOnThePageFrameOnceTheDialogIsUp) {
  RegisterMoreOptionPages();
  // Index 4 is the View page, so pages on both sides of the start page still have to be made.
  settings.currentPage = 4;
  Run([&](cMvOptionDialog& d) {
    const std::vector<Window::cOptionPanel*> pages = d.ListedPages();
    ASSERT_EQ(pages.size(), 9u);
    auto allMade = [&] {
      for (Window::cOptionPanel* page : pages)
        if (page->GetHandle() == nullptr) return false;
      return true;
    };
    // The steps run inside a timer callback of the dialog's loop, which therefore stands still.
    // This loop takes its place and dispatches the messages by which the remaining pages get made;
    // the limit of twenty seconds turns a missing page into a failure instead of a hang.
    const DWORD until = GetTickCount() + 20000;
    MSG message;
    while (!allMade() && GetTickCount() < until) {
      if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      } else {
        // With no message waiting the thread yields for a moment, so the wait does not keep a
        // processor busy.
        Sleep(1);
      }
    }
    ASSERT_TRUE(allMade());
    RECT frame{};
    // Both rectangles are read in screen coordinates, so they can be compared directly. The frame
    // only lends its place: the pages' parent is the dialog itself.
    GetWindowRect(GetDlgItem(d.GetHandle(), IDC_PANEL), &frame);
    for (std::size_t i = 0; i < pages.size(); ++i) {
      RECT r{};
      GetWindowRect(pages[i]->GetHandle(), &r);
      EXPECT_TRUE(EqualRect(&r, &frame)) << "page " << i;
      EXPECT_EQ(GetParent(pages[i]->GetHandle()), d.GetHandle());
      EXPECT_EQ(Shown(pages[i]), i == 4) << "page " << i;
    }
    Command(d.GetHandle(), IDCANCEL);
  });
  EXPECT_EQ(settings.currentPage, 4);
}

// Frames, erasures and paints per window while a page switch is painted.
std::map<HWND, int> g_framed, g_erased, g_paints;
HHOOK g_paintHook = nullptr;
// This kind of hook sees messages that are sent, before the window gets them. A WM_PAINT taken
// from the queue by a message loop does not pass here, so the tests force painting with
// UpdateWindow or RedrawWindow while the hook is in place.
LRESULT CALLBACK CountPaintMessages(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0) {
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (m->message == WM_NCPAINT) ++g_framed[m->hwnd];
    if (m->message == WM_ERASEBKGND) ++g_erased[m->hwnd];
    if (m->message == WM_PAINT) ++g_paints[m->hwnd];
  }
  return CallNextHookEx(g_paintHook, code, wParam, lParam);
}

// Every page in turn, then back to the first, each painted at once as a user sees it:
// each control of the page shown is framed and erased once (the switch's time under
// Wine is mostly these messages), and what is on the screen equals a full redraw of the
// dialog with every control painting itself (no frame left out, nothing of the page
// hidden left over, no control drawn other than by its own paint).
TEST_F(OptionDialogTest, ASwitchFramesEachControlOnceAndShowsWhatAFullRedrawShows) {
  RegisterMoreOptionPages();
  settings.currentPage = 0;
  Run([&](cMvOptionDialog& d) {
    const std::vector<Window::cOptionPanel*> pages = d.ListedPages();
    ASSERT_EQ(pages.size(), 9u);
    UpdateWindow(d.GetHandle());
    for (std::size_t step = 1; step <= pages.size(); ++step) {
      // Page 0 is already open, so the steps visit 1 to 8 and then 9 % 9 = 0: each of the nine
      // steps is a real switch to another page.
      Window::cOptionPanel* page = pages[step % pages.size()];
      g_framed.clear();
      g_erased.clear();
      // The hook is set for this thread only and stays just for the switch and its painting, so
      // the full redraw further down does not add to the counts.
      g_paintHook = SetWindowsHookExW(WH_CALLWNDPROC, CountPaintMessages, nullptr, GetCurrentThreadId());
      d.SelectPage(page);
      UpdateWindow(d.GetHandle());
      UnhookWindowsHookEx(g_paintHook);
      ASSERT_TRUE(Shown(page)) << "step " << step;
      // EnumChildWindows also goes into children of children, so the controls of a dialog inside a
      // page are checked too. Hidden ones are left out.
      std::vector<HWND> controls{page->GetHandle()};
      EnumChildWindows(
          page->GetHandle(),
          [](HWND child, LPARAM list) {
            if (IsWindowVisible(child)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
          },
          LPARAM(&controls));
      int framed = 0;
      for (HWND control : controls) {
        // At most once, since a control may have no frame or erasure of its own; a window without
        // an entry in the map reads as 0. The sum checked after the loop keeps a switch that
        // painted nothing from passing.
        EXPECT_LE(g_framed[control], 1) << "page " << step << ", control " << GetDlgCtrlID(control);
        EXPECT_LE(g_erased[control], 1) << "page " << step << ", control " << GetDlgCtrlID(control);
        framed += g_framed[control];
      }
      EXPECT_GT(framed, 0) << "page " << step << " was not painted";
      // The picture has to be taken before the full redraw below, which would repair the very
      // faults the comparison looks for.
      const TestSkin::cClientPixels shown(d.GetHandle());
      RedrawWindow(d.GetHandle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
      // Then each control of the page paints itself, top of the Z order first, as the
      // system orders them: the page's own paint, which draws its plain controls, shows
      // the same.
      for (HWND control = GetWindow(page->GetHandle(), GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
        RedrawWindow(control, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
      const TestSkin::cClientPixels redrawn(d.GetHandle());
      // The sizes must be equal before the loop, which reads both arrays by one index.
      ASSERT_EQ(shown.pixels.size(), redrawn.pixels.size());
      std::size_t differ = 0;
      // Each unequal pair adds 1, so a failure reports how many pixels differ.
      for (std::size_t i = 0; i < shown.pixels.size(); ++i) differ += shown.pixels[i] != redrawn.pixels[i];
      EXPECT_EQ(differ, 0u) << "page " << step;
    }
    Command(d.GetHandle(), IDCANCEL);
  });
}

// A page shown before paints its button, check box and radio button captions from the
// pixels GDI+ gave them the first time (each caption about 0.3 ms of GDI+ under Wine),
// and shows what it showed then; a caption whose control changed is drawn anew.
TEST_F(OptionDialogTest, APageShownAgainCopiesItsCaptionsAndShowsWhatItShowedBefore) {
  RegisterMoreOptionPages();
  settings.currentPage = 0;
  Run([&](cMvOptionDialog& d) {
    const std::vector<Window::cOptionPanel*> pages = d.ListedPages();
    ASSERT_EQ(pages.size(), 9u);
    UpdateWindow(d.GetHandle());
    // One picture for each step of the first pass, in visiting order: step 1 is stored at index 0
    // and is compared with step 1 of the second pass through first[step - 1].
    std::vector<std::vector<std::uint32_t>> first;
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t step = 1; step <= pages.size(); ++step) {
        Window::cOptionPanel* page = pages[step % pages.size()];
        // The counter only runs upwards, so the captions drawn for one switch are the difference
        // between its values before and after.
        const std::uint64_t before = Skin::CaptionsDrawnThroughGdiplus();
        d.SelectPage(page);
        UpdateWindow(d.GetHandle());
        const std::uint64_t drawn = Skin::CaptionsDrawnThroughGdiplus() - before;
        const TestSkin::cClientPixels shown(d.GetHandle());
        if (pass == 0) {
          first.push_back(shown.pixels);
        } else {
          EXPECT_EQ(drawn, 0u) << "page " << step << " drew captions through GDI+ again";
          // Compared inside EXPECT_TRUE so that a mismatch does not print two whole pictures.
          EXPECT_TRUE(shown.pixels == first[step - 1]) << "page " << step;
        }
      }
    }
    // The Save Options page's first check box, checked the other way: its caption is
    // drawn again, over its new box.
    Window::cOptionPanel* format = d.FindPage(IDD_OPTION_FORMAT);
    ASSERT_TRUE(format);
    d.SelectPage(format);
    UpdateWindow(d.GetHandle());
    HWND box = nullptr;
    for (HWND child = GetWindow(format->GetHandle(), GW_CHILD); child && !box; child = GetWindow(child, GW_HWNDNEXT)) {
      const auto style = GetWindowLongPtrW(child, GWL_STYLE);
      // The low four bits of the style are the button type, but other window classes use these
      // bits for their own purposes, so the class name is checked as well. Hidden and disabled
      // boxes are passed over.
      if ((style & 0x0F) == BS_AUTOCHECKBOX && IsWindowVisible(child) && IsWindowEnabled(child)) {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        if (lstrcmpiW(name, L"Button") == 0) box = child;
      }
    }
    ASSERT_TRUE(box);
    const LRESULT checked = SendMessageW(box, BM_GETCHECK, 0, 0);
    SendMessageW(box, BM_SETCHECK, checked == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    // Read after the new state is set, so that any drawing caused by BM_SETCHECK is not counted.
    // The redraw alone must then add exactly one caption.
    const std::uint64_t before = Skin::CaptionsDrawnThroughGdiplus();
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(Skin::CaptionsDrawnThroughGdiplus(), before + 1);
    // The old state is put back, so the page is left as it was found before the dialog closes.
    SendMessageW(box, BM_SETCHECK, checked, 0);
    Command(d.GetHandle(), IDCANCEL);
  });
}

// The windows a page's first showing makes, by class and whether they are pop-ups.
std::map<std::wstring, int> g_made;
HHOOK g_madeHook = nullptr;
// The notification comes while a window is being made: its handle already gives the class name,
// and the style is taken from the creation data. Pop-ups are counted under their own key, so "Edit
// popup" and "Edit" are two entries.
LRESULT CALLBACK CountMadeWindows(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const CBT_CREATEWNDW* made = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
    wchar_t name[64] = {};
    GetClassNameW(HWND(wParam), name, 64);
    ++g_made[std::wstring(name) + ((made->lpcs->style & WS_POPUP) ? L" popup" : L"")];
  }
  return CallNextHookEx(g_madeHook, code, wParam, lParam);
}

// The pages' combo boxes each have a drop-down list of the toolkit's; the list makes its
// rename box only when an item is renamed, which a combo box never does. Each window made
// costs Wine a few server calls in a page's first showing.
TEST_F(OptionDialogTest, ThePagesMakeNoRenameBoxesForTheirComboLists) {
  RegisterMoreOptionPages();
  settings.currentPage = 0;
  g_made.clear();
  // Set before the dialog exists, so the windows of the start page are counted too, and removed
  // only after the dialog has closed.
  g_madeHook = SetWindowsHookExW(WH_CBT, CountMadeWindows, nullptr, GetCurrentThreadId());
  Run([&](cMvOptionDialog& d) {
    const std::vector<Window::cOptionPanel*> pages = d.ListedPages();
    ASSERT_EQ(pages.size(), 9u);
    // A page is made no later than its first showing, so selecting each in turn brings all the
    // pages' windows into the count.
    for (Window::cOptionPanel* page : pages) {
      d.SelectPage(page);
      UpdateWindow(d.GetHandle());
    }
    // A list's drop-down still opens and closes.
    auto* view = dynamic_cast<cViewOptionPage*>(d.FindPage(IDD_OPTION_VIEW));
    ASSERT_TRUE(view);
    view->colorLists[0].ShowDropDown();
    EXPECT_TRUE(view->colorLists[0].DropDownShown());
    view->colorLists[0].HideDropDown();
    EXPECT_FALSE(view->colorLists[0].DropDownShown());
    Command(d.GetHandle(), IDCANCEL);
  });
  UnhookWindowsHookEx(g_madeHook);
  // View 4, Skin 1 and its preview 2, Save Options 2, and more on the later pages.
  EXPECT_GE(g_made[L"MvList"], 9) << "the combo boxes' lists";
  EXPECT_EQ(g_made[L"Edit popup"], 0);
}

// A template made as it is, or with its plain drop-down list combo boxes of the
// toolkit's drop-down list class.
class cTemplateDialog : public Window::cDialog {
 public:
  // The choice is a member of the base class and has to be set before CreateModeless reads the
  // template, because the combo boxes are made with the dialog.
  explicit cTemplateDialog(bool ownDropLists) { m_ownDropLists = ownDropLists; }
};

struct cChild {
  std::wstring className;
  int id;
  RECT place;
  LONG_PTR style, exStyle;
};

std::vector<cChild> ChildrenOf(HWND dialog) {
  std::vector<cChild> children;
  // Only direct children are taken, in Z order. Two dialogs freshly made from one template have
  // the same order, so the caller can compare them index by index.
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    cChild c{};
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    c.className = name;
    c.id = GetDlgCtrlID(child);
    GetWindowRect(child, &c.place);
    // A RECT is converted as two points, from the screen to the dialog's client area. The places
    // then compare equal even though the two dialogs may stand at different spots on the screen.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&c.place), 2);
    c.style = GetWindowLongPtrW(child, GWL_STYLE);
    c.exStyle = GetWindowLongPtrW(child, GWL_EXSTYLE);
    children.push_back(c);
  }
  return children;
}

// The edit part's place in its box, its style and extended style, margins and font.
struct cEditPart {
  RECT place{};
  LONG_PTR style = 0, exStyle = 0;
  LRESULT margins = 0;
  LOGFONTW font{};
  int id = 0;
};

cEditPart EditPartOf(HWND box, HWND edit) {
  cEditPart part;
  // Without an edit part the record stays all zero, so a caller may pass the handle on without
  // asking first.
  if (edit == nullptr) return part;
  GetWindowRect(edit, &part.place);
  MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&part.place), 2);
  part.style = GetWindowLongPtrW(edit, GWL_STYLE);
  part.exStyle = GetWindowLongPtrW(edit, GWL_EXSTYLE);
  part.margins = SendMessageW(edit, EM_GETMARGINS, 0, 0);
  part.id = GetDlgCtrlID(edit);
  // A window that was given no font answers null; the font record then stays zero instead of being
  // read from an invalid handle.
  if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)))
    GetObjectW(font, sizeof part.font, &part.font);
  return part;
}

// The system's combo box makes a list window of its own for its drop-down, a top-level
// window (about ten milliseconds under Wine), which the toolkit's combo box never shows.
// The pages make their drop-down combo boxes of a class that makes none and takes the
// place, size and style the system's combo box takes in the same template, and makes an
// edit part, where there is one, as the system's does (the oracle here: the same
// templates made with the system's combo boxes).
TEST_F(OptionDialogTest, ThePagesDropDownListsSitAsTheSystemsWouldWithoutItsListWindows) {
  // The nine pages and the preview that sits inside the skin page. Later in this test the combo
  // boxes of the real pages are counted and must come to the same number.
  const std::int32_t templates[] = {IDD_OPTION_PROGRAM,    IDD_OPTION_SKIN,       IDD_OPTION_SKIN_PREIVEW,
                                    IDD_OPTION_DOCUMENT,   IDD_OPTION_FORMAT,     IDD_OPTION_VIEW,
                                    IDD_OPTION_BACKGROUND, IDD_OPTION_QUICK_MASK, IDD_OPTION_SLIDESHOW,
                                    IDD_OPTION_SCREEN_CAPTURE};
  int swapped = 0, withEdit = 0;
  for (std::int32_t id : templates) {
    // Both dialogs come from the same template and differ only in the combo box class, so any
    // difference in place, size or style is due to that class.
    cTemplateDialog system(false), own(true);
    ASSERT_TRUE(system.CreateModeless(id, owner.GetHandle())) << id;
    ASSERT_TRUE(own.CreateModeless(id, owner.GetHandle())) << id;
    const std::vector<cChild> expected = ChildrenOf(system.GetHandle()), made = ChildrenOf(own.GetHandle());
    // The lists are walked with one index below, so a missing or extra child has to end the test
    // here.
    ASSERT_EQ(made.size(), expected.size()) << "template " << id;
    for (std::size_t i = 0; i < made.size(); ++i) {
      const cChild &e = expected[i], &m = made[i];
      EXPECT_EQ(m.id, e.id) << "template " << id;
      EXPECT_TRUE(EqualRect(&m.place, &e.place)) << "template " << id << ", control " << e.id << ": " << m.place.left
                                                 << "," << m.place.top << "," << m.place.right << ","
                                                 << m.place.bottom << " for " << e.place.left << "," << e.place.top
                                                 << "," << e.place.right << "," << e.place.bottom;
      EXPECT_EQ(m.style, e.style) << "template " << id << ", control " << e.id;
      EXPECT_EQ(m.exStyle, e.exStyle) << "template " << id << ", control " << e.id;
      // The mask keeps the combo box type and the two owner-draw bits. An owner-drawn box
      // therefore does not equal either value and is expected to keep the system's class, while
      // bits above the mask, such as automatic scrolling, make no difference.
      const bool dropList = lstrcmpiW(e.className.c_str(), L"ComboBox") == 0 &&
                            ((e.style & 0x3F) == CBS_DROPDOWNLIST || (e.style & 0x3F) == CBS_DROPDOWN);
      if (dropList) {
        ++swapped;
        HWND systemBox = GetDlgItem(system.GetHandle(), e.id), ownBox = GetDlgItem(own.GetHandle(), m.id);
        COMBOBOXINFO info{};
        // GetComboBoxInfo fails unless the structure's size is filled in. The structure then names
        // the system box's edit part, which the system otherwise keeps to itself.
        info.cbSize = sizeof info;
        GetComboBoxInfo(systemBox, &info);
        const cEditPart expectedEdit = EditPartOf(systemBox, info.hwndItem);
        // The first child of the toolkit's box is its edit part. A pure drop-down list must have
        // no child at all, which the other branch checks.
        HWND ownEdit = GetWindow(ownBox, GW_CHILD);
        const cEditPart madeEdit = EditPartOf(ownBox, ownEdit);
        if ((e.style & 0x3F) == CBS_DROPDOWN) {
          ++withEdit;
          ASSERT_TRUE(info.hwndItem) << "template " << id << ", control " << e.id;
          ASSERT_TRUE(ownEdit) << "template " << id << ", control " << e.id;
          EXPECT_EQ(GetWindow(ownEdit, GW_HWNDNEXT), nullptr) << "the edit part alone";
          wchar_t editClass[16] = {};
          GetClassNameW(ownEdit, editClass, 16);
          EXPECT_EQ(std::wstring(editClass), L"Edit");
          const RECT &ep = expectedEdit.place, &mp = madeEdit.place;
          EXPECT_TRUE(EqualRect(&mp, &ep)) << "template " << id << ", control " << e.id << ": " << mp.left << ","
                                           << mp.top << "," << mp.right << "," << mp.bottom << " for " << ep.left
                                           << "," << ep.top << "," << ep.right << "," << ep.bottom;
          EXPECT_EQ(madeEdit.id, expectedEdit.id);
          EXPECT_EQ(madeEdit.style, expectedEdit.style) << std::hex << madeEdit.style << " for " << expectedEdit.style;
          EXPECT_EQ(madeEdit.exStyle, expectedEdit.exStyle);
          EXPECT_EQ(madeEdit.margins, expectedEdit.margins);
          // The font record is compared in two parts: the numbers up to the face name byte by
          // byte, then the name as a string, because what follows the name's terminator in the
          // array is not part of it.
          EXPECT_EQ(std::memcmp(&madeEdit.font, &expectedEdit.font, offsetof(LOGFONTW, lfFaceName)), 0);
          EXPECT_EQ(std::wstring(madeEdit.font.lfFaceName), std::wstring(expectedEdit.font.lfFaceName));
        } else {
          EXPECT_EQ(ownEdit, nullptr) << "template " << id << ", control " << e.id;
        }
        EXPECT_EQ(m.className, std::wstring(reinterpret_cast<const wchar_t*>(Window::kDropListClass)))
            << "template " << id << ", control " << e.id;
        RECT client{}, expectedClient{};
        // Equal outer rectangles do not prove equal client areas, which also depend on the
        // borders, so these are compared separately.
        GetClientRect(GetDlgItem(own.GetHandle(), m.id), &client);
        GetClientRect(GetDlgItem(system.GetHandle(), e.id), &expectedClient);
        EXPECT_TRUE(EqualRect(&client, &expectedClient)) << "template " << id << ", control " << e.id;
      } else {
        EXPECT_EQ(m.className, e.className) << "template " << id << ", control " << e.id;
      }
    }
    system.Destroy();
    own.Destroy();
  }
  // The boxes named add up to 12 and other pages add the rest. The bound guards against a template
  // or a style test that silently matches nothing.
  EXPECT_GE(swapped, 14) << "View 4, Program 2, Save Options 2, Slide Show 2, the preview 2 and more";
  EXPECT_EQ(withEdit, 1) << "the preview's first";

  // The nine pages made and shown make no list window of the system's.
  RegisterMoreOptionPages();
  settings.currentPage = 0;
  g_made.clear();
  g_madeHook = SetWindowsHookExW(WH_CBT, CountMadeWindows, nullptr, GetCurrentThreadId());
  Run([&](cMvOptionDialog& d) {
    int bound = 0;
    for (Window::cOptionPanel* page : d.ListedPages()) {
      d.SelectPage(page);
      UpdateWindow(d.GetHandle());
      // Each is a toolkit combo box: the class alone draws nothing and shows no list.
      EnumChildWindows(
          page->GetHandle(),
          [](HWND child, LPARAM count) {
            // The callback passes over other classes by returning TRUE, which keeps the
            // enumeration going; FALSE would end it at the first label. The counter travels
            // through LPARAM because the callback cannot capture.
            wchar_t name[64] = {};
            GetClassNameW(child, name, 64);
            if (lstrcmpW(name, reinterpret_cast<const wchar_t*>(Window::kDropListClass)) != 0) return TRUE;
            EXPECT_TRUE(dynamic_cast<Window::cComboBox*>(Window::cWindow::FromHandle(child))) << GetDlgCtrlID(child);
            ++*reinterpret_cast<int*>(count);
            return TRUE;
          },
          LPARAM(&bound));
    }
    // The templates made one by one and the real pages must give the same count. The preview's
    // boxes are included because the enumeration also visits children of children.
    EXPECT_EQ(bound, swapped) << "the preview's among the skin page's";
    // The drop-down list opens on a press and closes on the next; a key chooses the next colour.
    auto* view = dynamic_cast<cViewOptionPage*>(d.FindPage(IDD_OPTION_VIEW));
    ASSERT_TRUE(view);
    d.SelectPage(view);
    UpdateWindow(d.GetHandle());
    Window::cComboBox& list = view->colorLists[0];
    EXPECT_FALSE(list.IsSystemCombo());
    Click(list.GetHandle());
    EXPECT_TRUE(list.DropDownShown());
    Click(list.GetHandle());
    EXPECT_FALSE(list.DropDownShown());
    // The key moves the choice by one item. The list shows the colours in the order of the table,
    // so the new index also finds the expected colour, and the page stores it without waiting for
    // Apply.
    const std::int64_t before = list.GetCurSel();
    SendMessageW(list.GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(list.GetCurSel(), before + 1);
    EXPECT_EQ(settings.outsideColor, OptionModel::NamedColorTable()[std::size_t(before + 1)].color);
    // The preview's box with an edit part binds the edit part its class made: the chosen
    // item's text shows in it, a key in it chooses the next item, typed text stays.
    auto* skinPage = dynamic_cast<cSkinOptionPage*>(d.FindPage(IDD_OPTION_SKIN));
    ASSERT_TRUE(skinPage);
    d.SelectPage(skinPage);
    UpdateWindow(d.GetHandle());
    Window::cComboBox& edit = skinPage->preview.editCombo;
    ASSERT_TRUE(edit.HasEditPart());
    EXPECT_EQ(GetParent(edit.GetEdit().GetHandle()), edit.GetHandle());
    // 1001 is the id the system gives the edit part inside its own combo boxes; code that looks
    // the part up by that number finds it here as well.
    EXPECT_EQ(GetDlgCtrlID(edit.GetEdit().GetHandle()), 1001);
    auto textOf = [](HWND window) {
      wchar_t text[32] = {};
      GetWindowTextW(window, text, 32);
      return std::wstring(text);
    };
    EXPECT_EQ(textOf(edit.GetEdit().GetHandle()), L"123");
    SendMessageW(edit.GetEdit().GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(edit.GetCurSel(), 1);
    EXPECT_EQ(textOf(edit.GetEdit().GetHandle()), L"456");
    // The text is set on the box and not on its edit part. It must reach the edit part, and
    // reading the box must give it back, although "78" is not an item of the list.
    SetWindowTextW(edit.GetHandle(), L"78");
    EXPECT_EQ(textOf(edit.GetEdit().GetHandle()), L"78");
    EXPECT_EQ(textOf(edit.GetHandle()), L"78");
    Click(edit.GetHandle());
    EXPECT_TRUE(edit.DropDownShown());
    Click(edit.GetHandle());
    EXPECT_FALSE(edit.DropDownShown());
    Command(d.GetHandle(), IDCANCEL);
  });
  UnhookWindowsHookEx(g_madeHook);
  // The system names its drop-down windows "ComboLBox". Searching inside the key finds them
  // whether or not they were counted as pop-ups.
  int systemLists = 0;
  for (const auto& [name, count] : g_made)
    if (name.find(L"ComboLBox") != std::wstring::npos) systemLists += count;
  EXPECT_EQ(systemLists, 0);
}

std::vector<HWND> g_textSets;
HHOOK g_textHook = nullptr;

LRESULT CALLBACK NoteTextSets(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // Setting a window's text arrives as a sent message, which this hook sees. The handle alone is
    // kept; class and text are looked up later, while the windows still exist.
    if (m->message == WM_SETTEXT) g_textSets.push_back(m->hwnd);
  }
  return CallNextHookEx(g_textHook, code, wParam, lParam);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  // Longer texts are cut at 511 characters. Both sides of a comparison go through this function,
  // so the cut is the same for both.
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

// A page and its preview show the language's texts from their making: the statics' and
// buttons' texts and the page's caption are not set again after it (each set a server
// call under Wine; a page in Korean set up to twenty). The oracle: the same templates
// made by a plain dialog, which sets the language's texts after its making.
TEST_F(OptionDialogTest, APageIsMadeWithTheLanguagesTextsAndSetsNoneAfter) {
  RegisterMoreOptionPages();
  // The second language is built here from the built-in Korean texts. Names have to be known
  // before texts are loaded, so the identifier table comes first.
  cLanguage korean;
  korean.BuildNameTable(kIdentifierNames, kIdentifierNameCount);
  korean.LoadFallbackTable(kKoreanTexts, kKoreanTextCount);
  for (cLanguage* table : {&language, &korean}) {
    const char* name = table == &language ? "English" : "Korean";
    // The texts are taken from the current language while windows are made, so the switch has to
    // come before Run builds the dialog.
    g_language = table;
    settings.currentPage = 0;
    std::map<HWND, std::wstring> sets;
    g_textSets.clear();
    g_textHook = SetWindowsHookExW(WH_CALLWNDPROC, NoteTextSets, nullptr, GetCurrentThreadId());
    Run([&](cMvOptionDialog& d) {
      const std::vector<Window::cOptionPanel*> pages = d.ListedPages();
      ASSERT_EQ(pages.size(), 9u);
      // MakePage makes the window at once; otherwise the pages not shown would still be missing
      // when the texts are compared.
      for (Window::cOptionPanel* page : pages) ASSERT_TRUE(d.MakePage(page));
      // The hook must go before the plain dialogs are made, because these do set their texts
      // afterwards and would fill the list. The null tells the line after Run that nothing is left
      // to remove; it removes the hook only when the steps ended early.
      UnhookWindowsHookEx(g_textHook);
      g_textHook = nullptr;
      for (Window::cOptionPanel* page : pages) {
        std::vector<HWND> dialogs{page->GetHandle()};
        if (auto* skin = dynamic_cast<cSkinOptionPage*>(page)) dialogs.push_back(skin->preview.GetHandle());
        for (HWND set : g_textSets) {
          const std::wstring kind = ClassOf(set);
          // A text set counts when it goes to a page or the preview itself, or to a label or
          // button directly inside one. Edits and combo boxes are left out, since a page fills
          // them with values.
          const bool ours = std::find(dialogs.begin(), dialogs.end(), set) != dialogs.end() ||
                            (std::find(dialogs.begin(), dialogs.end(), GetParent(set)) != dialogs.end() &&
                             (kind == L"Static" || kind == L"Button"));
          // Keyed by window, so a control set several times is reported once.
          if (ours) sets[set] = kind + L" " + std::to_wstring(GetDlgCtrlID(set)) + L" \"" + TextOf(set) + L"\"";
        }
        for (HWND dialog : dialogs) {
          cTemplateDialog plain(true);
          const std::int32_t id = dialog == page->GetHandle() ? page->GetTemplateId() : IDD_OPTION_SKIN_PREIVEW;
          ASSERT_TRUE(plain.CreateModeless(id, owner.GetHandle()));
          EXPECT_EQ(TextOf(dialog), TextOf(plain.GetHandle())) << name << " page " << page->GetTemplateId();
          // By id, in order among controls of one id (a page may restack its controls).
          std::map<int, std::vector<std::wstring>> expected;
          // The children of the plain dialog are collected per id, in order. Labels often share
          // one id; each match below takes the first text left, so the second label of an id is
          // compared with the second text.
          for (HWND child = GetWindow(plain.GetHandle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            expected[GetDlgCtrlID(child)].push_back(TextOf(child));
          // The preview's radio buttons take their texts by numbers of their own: their ids
          // are the blank anchor radios' of other dialogs.
          if (id == IDD_OPTION_SKIN_PREIVEW)
            for (auto [radio, text] : {std::pair{IDC_RADIO1, IDS_SAMPLE_RADIO1}, std::pair{IDC_RADIO2, IDS_SAMPLE_RADIO2}}) {
              const char16_t* words = GetUIText(text);
              expected[radio] = {std::wstring(words, words + std::char_traits<char16_t>::length(words))};
            }
          int compared = 0;
          for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            const std::wstring kind = ClassOf(child);
            std::vector<std::wstring>& texts = expected[GetDlgCtrlID(child)];
            // Skipped are controls of other classes and those for which no expected text is left
            // under their id.
            if (kind != L"Static" && kind != L"Button" || texts.empty()) continue;
            EXPECT_EQ(TextOf(child), texts.front())
                << name << " page " << page->GetTemplateId() << ", control " << GetDlgCtrlID(child);
            texts.erase(texts.begin());
            ++compared;
          }
          // Skipping is silent, so a page where nothing was compared has to fail here.
          EXPECT_GT(compared, 0) << name << " page " << page->GetTemplateId();
          plain.Destroy();
        }
      }
      Command(d.GetHandle(), IDCANCEL);
    });
    if (g_textHook) UnhookWindowsHookEx(g_textHook);
    // Reported only after the dialog has closed, one failure for each window. Texts are narrowed
    // for the report, so Korean ones are not readable in it; the class and id identify the
    // control.
    for (const auto& [window, what] : sets)
      ADD_FAILURE() << name << ": set after its making: " << std::string(what.begin(), what.end());
  }
  // The Korean table is a local of this test, so the global must point at the fixture's language
  // again before the table goes.
  g_language = &language;
}

// The skin page's preview is a dialog of its own inside the page: a switch to the page
// has it draw its plain sample controls in its own paint as the page does (each of them
// painting itself costs Wine about ten server calls), while the controls of other
// classes still paint themselves; the screen is checked against every control painting
// itself by ASwitchFramesEachControlOnceAndShowsWhatAFullRedrawShows.
TEST_F(OptionDialogTest, ASwitchToTheSkinPageDrawsThePreviewsPlainControlsInThePreviewsPaint) {
  settings.currentPage = 0;
  Run([&](cMvOptionDialog& d) {
    auto* program = d.FindPage(IDD_OPTION_PROGRAM);
    auto* skin = dynamic_cast<cSkinOptionPage*>(d.FindPage(IDD_OPTION_SKIN));
    ASSERT_TRUE(program && skin && skin->preview.GetHandle());
    cSkinPreviewDialog& preview = skin->preview;
    // Two rounds, because the first showing of a page and a later one may take different ways
    // through the drawing code. Going back to the Program page first makes the next selection a
    // real switch.
    for (int pass = 0; pass < 2; ++pass) {
      d.SelectPage(program);
      UpdateWindow(d.GetHandle());
      g_paints.clear();
      g_paintHook = SetWindowsHookExW(WH_CALLWNDPROC, CountPaintMessages, nullptr, GetCurrentThreadId());
      d.SelectPage(skin);
      UpdateWindow(d.GetHandle());
      UnhookWindowsHookEx(g_paintHook);
      ASSERT_TRUE(Shown(skin));
      // One paint of the preview must cover the group, the labels, the check box, the radio
      // buttons and the button, which therefore get no WM_PAINT of their own. The combo box and
      // the scroll control are painted by themselves, exactly once.
      EXPECT_EQ(g_paints[preview.GetHandle()], 1) << "pass " << pass;
      for (Window::cWindow* plain : std::initializer_list<Window::cWindow*>{
               &preview.group, &preview.static1, &preview.static2, &preview.check, &preview.radio1,
               &preview.radio2, &preview.button})
        EXPECT_EQ(g_paints[plain->GetHandle()], 0) << "pass " << pass << ", control " << GetDlgCtrlID(plain->GetHandle());
      for (Window::cWindow* own : std::initializer_list<Window::cWindow*>{&preview.listCombo, &preview.vertical})
        EXPECT_EQ(g_paints[own->GetHandle()], 1) << "pass " << pass << ", control " << GetDlgCtrlID(own->GetHandle());
      // Later paints of the preview are its own again.
      g_paints.clear();
      g_paintHook = SetWindowsHookExW(WH_CALLWNDPROC, CountPaintMessages, nullptr, GetCurrentThreadId());
      // This redraw happens outside a page switch. The check box must paint itself again, so the
      // switch has not left the plain controls shut off from their own painting.
      RedrawWindow(preview.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      UnhookWindowsHookEx(g_paintHook);
      EXPECT_EQ(g_paints[preview.check.GetHandle()], 1) << "pass " << pass;
    }
    Command(d.GetHandle(), IDCANCEL);
  });
}

// Edits on two pages, then every page in turn forth and back, each painted: the controls
// still hold what was chosen, nothing is written until OK, and OK writes it all.
TEST_F(OptionDialogTest, ControlsKeepTheirValuesOverPageSwitchesAndOkWritesThem) {
  RegisterMoreOptionPages();
  settings.currentPage = 0;
  const std::intptr_t result = Run([&](cMvOptionDialog& d) {
    auto* program = dynamic_cast<cProgramOptionPage*>(d.FindPage(IDD_OPTION_PROGRAM));
    auto* view = dynamic_cast<cViewOptionPage*>(d.FindPage(IDD_OPTION_VIEW));
    ASSERT_TRUE(program && view);
    const std::vector<Window::cOptionPanel*> pages = d.ListedPages();
    ASSERT_EQ(pages.size(), 9u);
    // The edits use three ways of input: a choice in a list, clicks on check boxes and a typed
    // number. Each kind of control has to keep its state while its page is hidden.
    Choose(program->initialScreenList, u"Browse");
    Click(view->zoomWheel.GetHandle());
    Click(view->gridSnap.GetHandle());
    SetWindowTextW(view->gridSize.GetHandle(), L"37");
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < 2 * pages.size(); ++i) {
        // Walks the pages forth and back: with nine pages, i = 0 to 8 gives 0 to 8, and i = 9 to
        // 17 gives 17 - i, that is 8 down to 0. The last page is selected twice in a row, which
        // must do no harm.
        const std::size_t at = i < pages.size() ? i : 2 * pages.size() - 1 - i;
        d.SelectPage(pages[at]);
        UpdateWindow(d.GetHandle());
        ASSERT_TRUE(Shown(pages[at])) << at;
      }
    }
    EXPECT_EQ(Current(program->initialScreenList), u"Browse");
    EXPECT_EQ(view->zoomWheel.GetCheck(), 1);
    EXPECT_EQ(view->gridSnap.GetCheck(), 1);
    EXPECT_EQ(view->gridSize.intValue, 37);
    // The settings record must still hold its old values while the controls show the new ones;
    // "Browse" is stored as 1 only after OK.
    EXPECT_FALSE(settings.zoomWheel);
    EXPECT_FALSE(settings.gridSnap);
    EXPECT_EQ(settings.gridSizeNew, 100);
    EXPECT_EQ(settings.initialScreen, 0);
    Command(d.GetHandle(), IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(settings.zoomWheel);
  EXPECT_TRUE(settings.gridSnap);
  EXPECT_EQ(settings.gridSizeNew, 37);
  EXPECT_EQ(settings.initialScreen, 1);
}

TEST_F(OptionDialogTest, TreeClicksSwitchPagesAndClosingStoresTheSelectedIndex) {
  settings.currentPage = 0;
  Run([&](cMvOptionDialog& d) {
    Window::cTreeWindow& tree = d.GetTree();
    // With three pages listed, child 2 is the View page. The row's rectangle gives the height to
    // click at, so the test does not depend on the font.
    Window::cTreeItem* view = tree.GetRoot()->children[2].get();
    const cRect row = tree.GetItemRect(view);
    const LPARAM at = MAKELPARAM(20, (row.top + row.bottom) / 2);
    SendMessageW(tree.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(tree.GetHandle(), WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(Shown(d.FindPage(IDD_OPTION_VIEW)));
    EXPECT_FALSE(Shown(d.FindPage(IDD_OPTION_PROGRAM)));
    Command(d.GetHandle(), IDCANCEL);
  });
  // The dialog was cancelled, so the selected index is stored apart from the pages' own settings.
  EXPECT_EQ(settings.currentPage, 2);
}

TEST_F(OptionDialogTest, ApplyRunsChangedPagesInListOrderOkAddsNothingCancelNothing) {
  // Remembered before the dialog opens, to show that choosing a preset recolours the page's
  // private copy and not the skin the application draws with.
  const std::uint32_t shownFace = skin.SkinColors[Skin::FaceColor];
  const std::intptr_t result = Run([&](cMvOptionDialog& d) {
    auto* view = dynamic_cast<cViewOptionPage*>(d.FindPage(IDD_OPTION_VIEW));
    auto* skinPage = dynamic_cast<cSkinOptionPage*>(d.FindPage(IDD_OPTION_SKIN));
    ASSERT_TRUE(view && skinPage);
    // The view page first, then the skin page: applied in list order all the same.
    Click(view->zoomWheel.GetHandle());
    Choose(skinPage->presetList, u"Gray");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d.GetHandle(), IDC_APPLY)));
    EXPECT_EQ(skin.SkinColors[Skin::FaceColor], shownFace) << "the application skin stays until Apply";
    EXPECT_TRUE(applied.empty());
    Command(d.GetHandle(), IDC_APPLY);
    // The edits were made in the order view, skin, so this order can only come from the page list.
    // After Apply the pages count as unchanged, which is why the OK that follows adds no further
    // entry.
    EXPECT_EQ(applied, (std::vector<std::string>{"skin", "view"}));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d.GetHandle(), IDC_APPLY)));
    EXPECT_FALSE(view->IsChanged());
    Command(d.GetHandle(), IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(applied, (std::vector<std::string>{"skin", "view"})) << "OK applied nothing more";
  // The fixture copied this from the settings when applySkin was called, so the preset's face
  // colour was stored first.
  EXPECT_EQ(appliedFace, 0xFFC8C8C8u);
  EXPECT_TRUE(settings.zoomWheel);

  // Cancel: nothing applied, but a colour chosen in a list is already stored.
  applied.clear();
  // A record with the factory values. The grid snap was clicked and then cancelled, so it must
  // still equal the factory value.
  const cProgramSettings before;
  EXPECT_EQ(Run([&](cMvOptionDialog& d) {
    auto* view = dynamic_cast<cViewOptionPage*>(d.FindPage(IDD_OPTION_VIEW));
    Click(view->gridSnap.GetHandle());
    Choose(view->colorLists[cViewOptionPage::Guide], u"Red");
    Command(d.GetHandle(), IDCANCEL);
  }), IDCANCEL);
  EXPECT_TRUE(applied.empty());
  // Colour lists of this page write at once, so the guide colour outlives Cancel, unlike the check
  // box changed in the same run.
  EXPECT_EQ(settings.guideColor, 0xFFFF0000u);
  EXPECT_EQ(settings.gridSnap, before.gridSnap);
}

TEST_F(OptionDialogTest, ProgramPageListsSortedSelectsAndReloadsOnlyOnChange) {
  // An empty name matches no file, so the list falls back to its first item, Deutsch after
  // sorting. That differs from what is stored, so Apply loads a language although only the start
  // screen was touched.
  settings.displayLanguageFileName = u"";
  settings.useSystemDisplayLanguage = true;
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cProgramOptionPage*>(d.FindPage(IDD_OPTION_PROGRAM));
    ASSERT_NE(page, nullptr);
    std::vector<std::u16string> items;
    for (std::int64_t i = 0; i < page->languageList.GetList().GetItemCount(); ++i) {
      Container::cWideString text;
      page->languageList.GetItemText(i, text);
      items.push_back(Str(text));
    }
    EXPECT_EQ(items, (std::vector<std::u16string>{u"Deutsch", u"english", u"\uD55C\uAD6D\uC5B4"}));
    EXPECT_EQ(Current(page->languageList), u"Deutsch") << "an empty name selects the first";
    EXPECT_EQ(page->systemLanguageCheck.GetCheck(), 1);
    EXPECT_EQ(Current(page->initialScreenList), u"Home");
    Choose(page->initialScreenList, u"Batch Process");
    Command(d.GetHandle(), IDC_APPLY);
    EXPECT_EQ(loads, (std::vector<std::u16string>{u"system:Deutsch"}));
    // Choosing a language unchecks the system box.
    Choose(page->languageList, u"english");
    EXPECT_EQ(page->systemLanguageCheck.GetCheck(), 0);
    Command(d.GetHandle(), IDOK);
  });
  EXPECT_EQ(loads, (std::vector<std::u16string>{u"system:Deutsch", u"english"}));
  EXPECT_EQ(Str(settings.displayLanguageFileName), u"english");
  EXPECT_FALSE(settings.useSystemDisplayLanguage);
  EXPECT_EQ(settings.initialScreen, 2);

  // The same name and flag: no reload.
  loads.clear();
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cProgramOptionPage*>(d.FindPage(IDD_OPTION_PROGRAM));
    EXPECT_EQ(Current(page->languageList), u"english");
    Choose(page->initialScreenList, u"Browse");
    Command(d.GetHandle(), IDOK);
  });
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(settings.initialScreen, 1);

  // A stored language whose file is gone: no current item, the new screen is stored.
  settings.displayLanguageFileName = u"Removed";
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cProgramOptionPage*>(d.FindPage(IDD_OPTION_PROGRAM));
    // A name that matches none of the files gives no current item, unlike the empty name above.
    // With nothing selected OK must not overwrite the stored name, so the setting survives a
    // missing file.
    EXPECT_EQ(page->languageList.GetCurSel(), -1);
    Choose(page->initialScreenList, u"Home");
    Command(d.GetHandle(), IDOK);
  });
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(settings.initialScreen, 0);
  EXPECT_EQ(Str(settings.displayLanguageFileName), u"Removed");
}

// Started with a "language:" switch, the program runs in a language the stored setting
// does not hold: the page shows the running language with the system box clear, and
// only another choice stores and loads a language.
TEST_F(OptionDialogTest, ProgramPageShowsTheCommandLinesLanguageAndKeepsItUnlessAnotherIsChosen) {
  const char16_t* const korean = u"\uD55C\uAD6D\uC5B4";
  struct cCase {
    const char* what;
    const char16_t* storedName;
    bool storedSystem;
    const char16_t* choose;  // null: only the initial screen changes
    bool checkSystem;
    std::vector<std::u16string> loads;
    const char16_t* nameAfter;
    bool systemAfter;
  };
  // Korean is the running language in every case. In the third the stored language is chosen and
  // still has to be loaded, because it is not the one running. In the last the system box is
  // checked, so the language shown, Korean, is stored and loaded with the flag.
  const cCase cases[] = {
      {"kept, defaults stored", u"", true, nullptr, false, {}, u"", true},
      {"kept, English stored", u"english", false, nullptr, false, {}, u"english", false},
      {"the stored language chosen", u"english", false, u"english", false, {u"english"}, u"english", false},
      {"another chosen", u"", true, u"Deutsch", false, {u"Deutsch"}, u"Deutsch", false},
      {"the system box checked", u"english", false, nullptr, true, {u"system:" + std::u16string(korean)}, korean, true},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.what);
    settings.displayLanguageFileName = c.storedName;
    settings.useSystemDisplayLanguage = c.storedSystem;
    settings.initialScreen = 0;
    loads.clear();
    int asked = 0;
    // Answers as if the program had been started with the switch. The counter is checked after
    // each run: a page asks exactly once in a dialog's life.
    OptionHost().commandLineLanguage = [&](Container::cWideString& name) {
      ++asked;
      name = Container::cWideString(korean);
      return true;
    };
    Run([&](cMvOptionDialog& d) {
      auto* page = dynamic_cast<cProgramOptionPage*>(d.FindPage(IDD_OPTION_PROGRAM));
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(Current(page->languageList), korean);
      EXPECT_EQ(page->systemLanguageCheck.GetCheck(), 0);
      Choose(page->initialScreenList, u"Browse");
      if (c.choose) Choose(page->languageList, c.choose);
      if (c.checkSystem) {
        // Setting the check in code does not tell the page, so the command that a click would send
        // follows by hand.
        page->systemLanguageCheck.SetCheck(1);
        Command(page->GetHandle(), IDC_USE_SYSTEM_LANGUAGE);
      }
      Command(d.GetHandle(), IDOK);
    });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(loads, c.loads);
    EXPECT_EQ(Str(settings.displayLanguageFileName), c.nameAfter);
    EXPECT_EQ(settings.useSystemDisplayLanguage, c.systemAfter);
    EXPECT_EQ(settings.initialScreen, 1) << "the start screen is stored either way";
  }
  // The callback refers to a counter that lived inside the loop, so it must not stay in the host
  // after it.
  OptionHost().commandLineLanguage = nullptr;
}

TEST_F(OptionDialogTest, CheckGrammarShowsOkOrTheParsersError) {
  // The callback reads this variable when it is called, so the steps can change the file's content
  // between two presses of the button.
  std::u16string text;
  OptionHost().readLanguageText = [&](const char16_t* name, Container::cWideString& out) {
    if (std::u16string(name) == u"\uD55C\uAD6D\uC5B4") return false;  // unreadable
    out = text.c_str();
    return true;
  };
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cProgramOptionPage*>(d.FindPage(IDD_OPTION_PROGRAM));
    Choose(page->languageList, u"Deutsch");
    text = u"IDS_OK\t\"Gut\"\r\nIDS_HOME\t\"Start\"\r\n";
    Command(page->GetHandle(), IDC_CHECK_GRAMMAR);
    // The first line has an identifier but no text, which the parser must report.
    text = u"IDS_OK\r\nIDS_HOME\t\"Start\"\r\n";
    Command(page->GetHandle(), IDC_CHECK_GRAMMAR);
    Choose(page->languageList, u"\uD55C\uAD6D\uC5B4");
    Command(page->GetHandle(), IDC_CHECK_GRAMMAR);
    Command(d.GetHandle(), IDCANCEL);
  });
  // Three presses give two messages: one for the good text, one for the bad one and none for the
  // language that cannot be read.
  ASSERT_EQ(messages.size(), 2u) << "an unreadable language shows nothing";
  EXPECT_EQ(messages[0], u"OK");
  Container::cWideString expected;
  // The expected message comes from a second parser with the same name table, run over the same
  // text. The test thus needs no copy of the wording and still notices when the page shows
  // something else.
  cLanguage parser;
  parser.BuildNameTable(kIdentifierNames, kIdentifierNameCount);
  parser.LoadText(u"IDS_OK\r\nIDS_HOME\t\"Start\"\r\n", &expected);
  EXPECT_FALSE(expected.View().empty());
  EXPECT_EQ(messages[1], Str(expected));
}

TEST_F(OptionDialogTest, SkinPagePresetsRecolourOnlyThePreview) {
  settings.currentPage = 1;
  const std::uint32_t shownFace = skin.SkinColors[Skin::FaceColor];
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cSkinOptionPage*>(d.FindPage(IDD_OPTION_SKIN));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Current(page->presetList), u"Silver - Cornflower Blue");
    EXPECT_TRUE(Shown(&page->preview));
    Choose(page->presetList, u"Gray");
    EXPECT_EQ(page->faceBox.color, 0xFFC8C8C8u);
    EXPECT_EQ(page->selectedBox_.color, 0xFF909090u);
    EXPECT_EQ(page->captionBox.color, 0xFF3C3C3Cu);
    EXPECT_EQ(page->controlLineBox.color, 0xFF0066CCu);
    // The preset's colours go into a skin that belongs to the page, and only the preview is drawn
    // with it. The application's skin and the settings must both keep their old face colour at
    // this point.
    ASSERT_NE(page->privateSkin, nullptr);
    EXPECT_EQ(page->privateSkin->SkinColors[Skin::FaceColor], 0xFFC8C8C8u);
    EXPECT_EQ(page->preview.GetSkin(), page->privateSkin.get());
    EXPECT_EQ(skin.SkinColors[Skin::FaceColor], shownFace);
    EXPECT_EQ(settings.face, 0xFFEAEAEAu) << "written only in Apply";

    // A colour box: the dialog's answer is taken; the preset keeps its name.
    colorAnswer = 0xFF123456u;
    Click(page->captionBox.GetHandle());
    EXPECT_EQ(colorDialogs, 1);
    EXPECT_EQ(page->captionBox.color, 0xFF123456u);
    EXPECT_EQ(page->caption, 0xFF123456u);
    EXPECT_EQ(Current(page->presetList), u"Gray");
    // The colour dialog cancelled: nothing changes.
    colorAnswer = 0;
    Click(page->faceBox.GetHandle());
    EXPECT_EQ(colorDialogs, 2);
    EXPECT_EQ(page->face, 0xFFC8C8C8u);
    Command(d.GetHandle(), IDOK);
  });
  // OK writes the working colours: three from the preset and the caption that was picked by hand.
  EXPECT_EQ(settings.face, 0xFFC8C8C8u);
  EXPECT_EQ(settings.selectedBack, 0xFF909090u);
  EXPECT_EQ(settings.caption, 0xFF123456u);
  EXPECT_EQ(settings.controlLine, 0xFF0066CCu);
  EXPECT_FALSE(settings.useSysColor);

  // Colours of no preset: none selected, the boxes show them; the system box and back.
  settings.useSysColor = true;
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cSkinOptionPage*>(d.FindPage(IDD_OPTION_SKIN));
    // The stored caption 0xFF123456 belongs to no preset, so on reopening no item is current; in
    // the first run the list still showed the name that had been chosen.
    EXPECT_EQ(page->presetList.GetCurSel(), -1);
    EXPECT_EQ(page->captionBox.color, 0xFF123456u);
    EXPECT_EQ(page->systemColorCheck.GetCheck(), 1);
    // Clearing the system box would bring back the current preset's colours. There is none, so the
    // page must keep the colours it loaded.
    Click(page->systemColorCheck.GetHandle());
    EXPECT_EQ(page->systemColorCheck.GetCheck(), 0);
    // No preset current: the working colours stay.
    EXPECT_EQ(page->caption, 0xFF123456u);
    EXPECT_EQ(page->privateSkin->SkinColors[Skin::FaceColor], 0xFFC8C8C8u);
    Command(d.GetHandle(), IDOK);
  });
  EXPECT_FALSE(settings.useSysColor);
  EXPECT_EQ(settings.caption, 0xFF123456u);
}

TEST_F(OptionDialogTest, ViewPageListsColoursFlagsDefaultsAndRanges) {
  settings.currentPage = 2;
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cViewOptionPage*>(d.FindPage(IDD_OPTION_VIEW));
    ASSERT_NE(page, nullptr);
    using V = cViewOptionPage;
    EXPECT_EQ(Current(page->colorLists[V::Outside]), u"Back Black");
    EXPECT_EQ(Current(page->colorLists[V::Grid]), u"Custom");
    // The factory guide colour is shown as Yellow although the invert flag is set as well: the
    // item is found by the colour alone.
    EXPECT_EQ(Current(page->colorLists[V::Guide]), u"Yellow");
    EXPECT_EQ(Current(page->colorLists[V::Thumbnail]), u"Back Black");
    EXPECT_TRUE(settings.guideReverseColor);
    EXPECT_EQ(page->colorBoxes[V::Grid].color, 0xFFCCCCCCu);
    EXPECT_FALSE(IsWindowEnabled(page->mouseRelative.GetHandle()));

    // Inverting is stored as two values, colour 0 and the flag. A fixed colour such as Red clears
    // the flag again; the thumbnail colour follows the same rule.
    Choose(page->colorLists[V::Guide], u"Invert Color");
    EXPECT_EQ(settings.guideColor, 0u);
    EXPECT_TRUE(settings.guideReverseColor);
    // The flag is cleared behind the page's back and the same item chosen again. The choice must
    // write the flag even though the colour does not change.
    settings.guideReverseColor = false;
    Choose(page->colorLists[V::Guide], u"Invert Color");
    EXPECT_TRUE(settings.guideReverseColor) << "set again by the choice";
    Choose(page->colorLists[V::Guide], u"Red");
    EXPECT_EQ(settings.guideColor, 0xFFFF0000u);
    EXPECT_FALSE(settings.guideReverseColor);
    EXPECT_EQ(page->colorBoxes[V::Guide].color, 0xFFFF0000u);
    Choose(page->colorLists[V::Thumbnail], u"Invert Color");
    EXPECT_TRUE(settings.thumbnailReverseColor);
    EXPECT_EQ(settings.thumbnailColor, 0u);

    Choose(page->colorLists[V::Outside], u"White");
    EXPECT_EQ(settings.outsideColor, 0xFFFFFFFFu);
    // The names are spelled here as the program's table spells them. Choose compares exactly, so a
    // corrected spelling on one side only would fail.
    for (const auto& [name, color] : {std::pair{u"Lights Almon", 0xFFFFA07Au}, {u"Chart Reuse", 0xFF7FFF00u},
                                      {u"Paletur Quoise", 0xFFAFEEEEu}, {u"Tomato", 0xFFFD6347u}}) {
      Choose(page->colorLists[V::Grid], name);
      EXPECT_EQ(settings.gridColor, color);
    }
    // Default: the factory colour, the first entry of it ("Custom" for the grid's).
    Click(GetDlgItem(page->GetHandle(), IDC_COLOR_GRID_DEFAULT));
    // The grid's factory colour is held by the table's "Custom" entry, so going back to the
    // default shows "Custom" without opening the colour dialog.
    EXPECT_EQ(settings.gridColor, 0xFFCCCCCCu);
    EXPECT_EQ(Current(page->colorLists[V::Grid]), u"Custom");

    // "Custom" opens the colour dialog at the stored colour; its answer is stored.
    colorAnswer = 0xFF123456u;
    Choose(page->colorLists[V::Outside], u"Custom");
    EXPECT_EQ(settings.outsideColor, 0xFF123456u);
    EXPECT_EQ(page->colorBoxes[V::Outside].color, 0xFF123456u);
    // A colour box: notification 2, the lists follow; "Custom" cancelled keeps it.
    colorAnswer = 0xFF00FFFFu;
    Click(page->colorBoxes[V::Outside].GetHandle());
    EXPECT_EQ(settings.outsideColor, 0xFF00FFFFu);
    // The colour picked in the box equals an entry of the table, so the list moves from "Custom"
    // to "Cyan" by itself.
    EXPECT_EQ(Current(page->colorLists[V::Outside]), u"Cyan");
    colorAnswer = 0;
    Click(page->colorBoxes[V::Outside].GetHandle());
    EXPECT_EQ(settings.outsideColor, 0xFF00FFFFu);

    // The number edits keep their ranges.
    for (const auto& [box, typed, kept] : {std::tuple{&page->gridSize, L"0", 1}, {&page->gridSize, L"1025", 1024},
                                          {&page->gridDivision, L"0", 1}, {&page->gridDivision, L"101", 100},
                                          {&page->gridSize, L"37", 37}}) {
      SetWindowTextW(box->GetHandle(), typed);
      EXPECT_EQ(box->intValue, kept) << typed;
    }
    Choose(page->colorLists[V::Outside], u"White");
    Command(d.GetHandle(), IDOK);
  });
  EXPECT_EQ(settings.gridSizeNew, 37);
  EXPECT_EQ(settings.gridDivision, 100);
  // Reopened: "White", not "Custom".
  Run([&](cMvOptionDialog& d) {
    auto* page = dynamic_cast<cViewOptionPage*>(d.FindPage(IDD_OPTION_VIEW));
    // Only the colour is stored, not the item's name. 0xFFFFFFFF is looked up again when the page
    // opens and has to find its named entry.
    EXPECT_EQ(Current(page->colorLists[cViewOptionPage::Outside]), u"White");
    EXPECT_EQ(page->gridSize.intValue, 37);
    Command(d.GetHandle(), IDCANCEL);
  });
}

}  // namespace

// ------------------------------------------------------------------ the other six pages

namespace {

template <class Page>
Page* PageOf(cMvOptionDialog& d, std::int32_t templateId) {
  // Null when the page is missing or of another class. The failure is recorded with the template
  // id, which tells pages apart in the log.
  auto* page = dynamic_cast<Page*>(d.FindPage(templateId));
  EXPECT_NE(page, nullptr) << templateId;
  return page;
}

bool ApplyEnabled(cMvOptionDialog& d) { return IsWindowEnabled(GetDlgItem(d.GetHandle(), IDC_APPLY)) != FALSE; }

// Replaces the whole text at once, so a number box sees only the finished value and not the digits
// one by one.
void Type(Window::cWindow& box, const wchar_t* text) { SetWindowTextW(box.GetHandle(), text); }

// A scratch folder that stands for the system folder, with or without "mspaint.exe".
struct cScratchSystemFolder {
  explicit cScratchSystemFolder(bool withPaint) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps two test runs on one machine apart, and the ending keeps the two
    // variants apart.
    path = std::wstring(temp) + L"mv_u80_system_" + std::to_wstring(GetCurrentProcessId()) + (withPaint ? L"_p" : L"_n");
    CreateDirectoryW(path.c_str(), nullptr);
    paint = path + L"\\mspaint.exe";
    if (withPaint) {
      // An empty file is enough: the page only has to find it, and the test never starts it.
      HANDLE file = CreateFileW(paint.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      CloseHandle(file);
    }
  }
  ~cScratchSystemFolder() {
    // A folder can be removed only when it is empty, so the file goes first. In the variant
    // without it the deletion finds nothing and the folder is still removed.
    DeleteFileW(paint.c_str());
    RemoveDirectoryW(path.c_str());
  }
  std::wstring path, paint;
};

// The uninstall keys of the two products under HKCU, made for a test and removed.
struct cProductKeys {
  explicit cProductKeys(std::initializer_list<int> products) {
    for (int product : products) {
      HKEY key = nullptr;
      const wchar_t* name = reinterpret_cast<const wchar_t*>(OptionModel::kProductUninstallKeys[product]);
      // Only keys that were opened for writing are remembered, and the destructor removes just
      // these. The names point into the program's own table, which outlives this object, so no
      // copies are made.
      if (RegCreateKeyExW(HKEY_CURRENT_USER, name, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        RegCloseKey(key);
        made.push_back(name);
      }
    }
  }
  ~cProductKeys() {
    for (const wchar_t* name : made) RegDeleteKeyW(HKEY_CURRENT_USER, name);
  }
  std::vector<const wchar_t*> made;
};

}  // namespace

class MoreOptionPagesTest : public OptionDialogTest {
 protected:
  void SetUp() override {
    // The base has to run first: it replaces the option host and resets the page table, so
    // anything set before it would be lost.
    OptionDialogTest::SetUp();
    RegisterMoreOptionPages();
    // The colours are read from the members at each call, so a test can change them between two
    // dialogs, or while one is open, without setting the callback again.
    OptionHost().toolColors = [this](std::uint32_t& background, std::uint32_t& foreground) {
      background = frameBackground;
      foreground = frameForeground;
    };
    OptionHost().applyDocument = [this] { applied.push_back("document"); };
    OptionHost().applyBackground = [this] { applied.push_back("background"); };
    OptionHost().applyQuickMask = [this] { applied.push_back("quick mask"); };
    OptionHost().clearRecentFiles = [this] { ++recentCleared; };
    OptionHost().reloadFonts = [this] { ++fontReloads; };
  }
  std::uint32_t frameBackground = 0xFFFFFFFF, frameForeground = 0xFF000000;
  int recentCleared = 0, fontReloads = 0;
};

TEST_F(MoreOptionPagesTest, SlideShowBackgroundOpensOnTheFirstMatchingChoice) {
  // The rows fix the order of the tests: Default, then the frame's background before White and its
  // foreground before Black. White is shown as "Background" while the frame's background is white
  // too, and as "White" once that is 0xFF111111. A colour that matches nothing is "User Select".
  struct cCase {
    std::uint32_t stored, frameBackground, frameForeground;
    const char16_t* shown;
  } cases[] = {
      {0xFF808080, 0xFFFFFFFF, 0xFF000000, u"Gray"},
      {0xFF2E2E2E, 0xFF2E2E2E, 0xFF000000, u"Default"},  // "Default" is tested first
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, u"Background"},
      {0xFFFFFFFF, 0xFF111111, 0xFF222222, u"White"},
      {0xFF000000, 0xFFFFFFFF, 0xFF000000, u"Foreground"},
      {0xFF000000, 0xFFFFFFFF, 0xFF333333, u"Black"},
      {0xFF123456, 0xFFFFFFFF, 0xFF000000, u"User Select"},
  };
  for (const cCase& c : cases) {
    settings.backgroundColor = c.stored;
    frameBackground = c.frameBackground;
    frameForeground = c.frameForeground;
    Run([&](cMvOptionDialog& d) {
      auto* page = PageOf<cSlideshowOptionPage>(d, IDD_OPTION_SLIDESHOW);
      EXPECT_EQ(Current(page->backgroundList), c.shown) << std::hex << c.stored;
      EXPECT_EQ(page->colorBox.color, c.stored);
      Command(d.GetHandle(), IDCANCEL);
    }, IDD_OPTION_SLIDESHOW);
  }
}

TEST_F(MoreOptionPagesTest, SlideShowWritesColourDurationsTransitionAndLoopAtOnce) {
  // Stored in hundredths of a second, so 300 is shown as 3.0. Transition 1 is "Fade", which makes
  // the duration box usable at the start.
  settings.staticDuration = 300;
  settings.transition = 1;
  frameBackground = 0xFF445566;
  Run([&](cMvOptionDialog& d) {
    auto* page = PageOf<cSlideshowOptionPage>(d, IDD_OPTION_SLIDESHOW);
    EXPECT_EQ(page->staticDuration.floatValue, 3.0f);
    EXPECT_TRUE(IsWindowEnabled(page->transitionDuration.GetHandle()));
    // Durations in seconds are stored in hundredths, within their ranges.
    for (const auto& [typed, stored] : {std::pair{L"2.5", 250}, {L"0.5", 100}, {L"250", 10000}, {L"7.25", 725}}) {
      Type(page->staticDuration, typed);
      EXPECT_EQ(settings.staticDuration, stored) << typed;
    }
    // The transition's upper limit is lower: 12 seconds are cut to 10, stored as 1000.
    Type(page->transitionDuration, L"12");
    EXPECT_EQ(settings.transitionDuration, 1000);
    // The colour box always shows "User Select", even for a colour of a fixed choice.
    colorAnswer = 0xFFFFFFFF;
    Click(page->colorBox.GetHandle());
    EXPECT_EQ(settings.backgroundColor, 0xFFFFFFFFu);
    EXPECT_EQ(Current(page->backgroundList), u"User Select");
    // "Background" takes the frame's colour of that moment.
    Choose(page->backgroundList, u"Background");
    EXPECT_EQ(settings.backgroundColor, 0xFF445566u);
    EXPECT_EQ(page->colorBox.color, 0xFF445566u);
    // "User Select" cancelled keeps the colour.
    colorAnswer = 0;
    Choose(page->backgroundList, u"User Select");
    EXPECT_EQ(settings.backgroundColor, 0xFF445566u);
    // Without a transition its duration has no use, so the box is disabled, and enabled again when
    // "Fade" comes back.
    Choose(page->transitionList, u"None");
    EXPECT_EQ(settings.transition, 0);
    EXPECT_FALSE(IsWindowEnabled(page->transitionDuration.GetHandle()));
    Choose(page->transitionList, u"Fade");
    EXPECT_TRUE(IsWindowEnabled(page->transitionDuration.GetHandle()));
    Click(page->loop.GetHandle());
    EXPECT_TRUE(settings.loop);
    // Opacity and the zoom checks wait for Apply.
    Type(page->opacity, L"10");
    // 10 is raised to the lower limit of 50. The upper limit is 255, as the 300 typed in the
    // second dialog shows.
    EXPECT_EQ(page->opacity.intValue, 50);
    Click(page->softScale.GetHandle());
    EXPECT_TRUE(ApplyEnabled(d));
    Command(d.GetHandle(), IDCANCEL);
  }, IDD_OPTION_SLIDESHOW);
  // Cancel leaves two groups: the duration, transition and loop were written as they were changed
  // and stay; the opacity and the zoom check were only in the controls and are dropped.
  EXPECT_EQ(settings.staticDuration, 725);
  EXPECT_EQ(settings.transition, 1);
  EXPECT_TRUE(settings.loop);
  EXPECT_EQ(settings.toolBarOpacity, 200u) << "Cancel keeps what waits for Apply";
  EXPECT_FALSE(settings.softScale);

  Run([&](cMvOptionDialog& d) {
    auto* page = PageOf<cSlideshowOptionPage>(d, IDD_OPTION_SLIDESHOW);
    // 41140 restores the factory background without marking the page.
    SendMessageW(page->GetHandle(), WM_COMMAND, MAKEWPARAM(cSlideshowOptionPage::kDefaultBackgroundCommand, 0), 0);
    EXPECT_EQ(settings.backgroundColor, 0xFF2E2E2Eu);
    EXPECT_EQ(Current(page->backgroundList), u"Default");
    EXPECT_EQ(page->colorBox.color, 0xFF2E2E2Eu);
    // The restored background is stored at once and needs no Apply, so the button stays disabled
    // until the opacity is typed.
    EXPECT_FALSE(ApplyEnabled(d));
    Type(page->opacity, L"300");
    Click(page->softScale.GetHandle());
    Command(d.GetHandle(), IDOK);
  }, IDD_OPTION_SLIDESHOW);
  EXPECT_EQ(settings.toolBarOpacity, 255u);
  EXPECT_TRUE(settings.softScale);
}

TEST_F(MoreOptionPagesTest, CaptureProductsAndPaintFollowTheRegistryAndTheSystemFolder) {
  settings.serviceSite = u"https://example.test";
  std::vector<std::u16string> opened;
  OptionHost().openUrl = [&](const char16_t* url) { opened.push_back(url); };
  // Each row names the products whose uninstall keys exist and says whether the Paint program is
  // found. All four combinations of the two products occur.
  struct cCase {
    std::initializer_list<int> installed;
    bool paint;
  } cases[] = {{{}, false}, {{0}, true}, {{0, 1}, false}, {{1}, true}};
  for (const cCase& c : cases) {
    // Keys and folder live for one round of the loop, so one case leaves nothing behind for the
    // next.
    cProductKeys keys(c.installed);
    cScratchSystemFolder system(c.paint);
    OptionHost().systemFolder = [&](Container::cWideString& folder) {
      folder.Assign(reinterpret_cast<const char16_t*>(system.path.c_str()));
      return true;
    };
    Run([&](cMvOptionDialog& d) {
      auto* page = PageOf<cScreenCaptureOptionPage>(d, IDD_OPTION_SCREEN_CAPTURE);
      for (int product = 0; product < 2; ++product) {
        // A product that is installed can be chosen and shows no download button; one that is
        // missing is disabled and offers the download instead. The two states must be exact
        // opposites.
        const bool installed = std::find(c.installed.begin(), c.installed.end(), product) != c.installed.end();
        EXPECT_EQ(IsWindowEnabled(page->radios[product].GetHandle()) != FALSE, installed) << product;
        EXPECT_EQ(IsWindowVisible(page->download[product].GetHandle()) != FALSE, !installed) << product;
      }
      EXPECT_EQ(IsWindowEnabled(page->radios[2].GetHandle()) != FALSE, c.paint);
      // "Other program:" depends on nothing that is installed, so it can be chosen in each case.
      EXPECT_TRUE(IsWindowEnabled(page->radios[3].GetHandle()));
      if (IsWindowVisible(page->download[1].GetHandle())) {
        Click(page->download[1].GetHandle());
        // The address is the configured site followed by the path of the second product.
        EXPECT_EQ(opened.back(), u"https://example.test/downloads/morlaven/");
      }
      Command(d.GetHandle(), IDCANCEL);
    }, IDD_OPTION_SCREEN_CAPTURE);
  }
  // Without the maker's site there is no page to download from.
  settings.serviceSite = u"";
  Run([&](cMvOptionDialog& d) {
    auto* page = PageOf<cScreenCaptureOptionPage>(d, IDD_OPTION_SCREEN_CAPTURE);
    EXPECT_FALSE(IsWindowVisible(page->download[0].GetHandle()));
    Command(d.GetHandle(), IDCANCEL);
  }, IDD_OPTION_SCREEN_CAPTURE);
}

TEST_F(MoreOptionPagesTest, CapturePageLoadsAppliesAndDerivesTheProgramPath) {
  cScratchSystemFolder system(false);
  OptionHost().systemFolder = [&](Container::cWideString& folder) {
    folder.Assign(reinterpret_cast<const char16_t*>(system.path.c_str()));
    return true;
  };
  OptionHost().desktopFolder = [](Container::cWideString& folder) {
    folder = u"C:\\Desk";
    return true;
  };
  cCaptureSettings& c = settings.capture;
  // The choice points at a program that cannot be found, with two paths stored beside it: the one
  // in use and the one the user picked. The test follows what becomes of them when the page is
  // applied.
  c.associatedProgram = 2;  // "Microsoft Paint", which this system lacks
  c.associatedProgramPath = u"C:\\old.exe";
  c.associatedProgramPathForUser = u"D:\\mine.exe";
  c.saveFileFormat = u"TGA";
  c.saveFilePath = u"C:\\Shots";
  Run([&](cMvOptionDialog& d) {
    auto* page = PageOf<cScreenCaptureOptionPage>(d, IDD_OPTION_SCREEN_CAPTURE);
    std::vector<std::u16string> formats;
    for (std::int64_t i = 0; i < page->formatList.GetList().GetItemCount(); ++i) {
      Container::cWideString text;
      page->formatList.GetItemText(i, text);
      formats.push_back(Str(text));
    }
    EXPECT_EQ(formats, (std::vector<std::u16string>{u"png", u"jpg", u"gif", u"bmp", u"ico", u"jpc", u"jp2", u"pcx",
                                                    u"pgx", u"pnm", u"pgm", u"ppm", u"ras", u"ska", u"tga", u"tmv"}));
    EXPECT_EQ(Current(page->formatList), u"tga") << "found without case";
    // A disabled button may carry the check, so the stored choice stays visible. It must lose the
    // check when another button is clicked, which is looked at a few lines further on.
    EXPECT_EQ(page->radios[2].GetCheck(), 1) << "a stored choice checks a disabled button";
    EXPECT_FALSE(IsWindowVisible(page->programPath.GetHandle()));
    // Filling the controls sends the same notifications as the user's changes; none of them may
    // count as a change.
    EXPECT_FALSE(ApplyEnabled(d)) << "loading marks nothing";
    // "Other program:" shows its path; the bottom Default goes back to the first product.
    Click(page->radios[3].GetHandle());
    EXPECT_TRUE(IsWindowVisible(page->programPath.GetHandle()));
    EXPECT_EQ(page->radios[3].GetCheck(), 1);
    EXPECT_EQ(page->radios[2].GetCheck(), 0) << "the stored choice's disabled button keeps no check";
    EXPECT_TRUE(ApplyEnabled(d));
    Command(page->GetHandle(), IDC_SETTING_DEFAULT);
    EXPECT_EQ(page->radios[0].GetCheck(), 1);
    EXPECT_EQ(page->radios[3].GetCheck(), 0);
    // Back to Paint, then a changed prefix and the desktop as save path.
    page->radios[2].SetCheck(1);
    page->radios[0].SetCheck(0);
    Type(page->fileName, L"Shot");
    Command(page->GetHandle(), IDC_SAVE_FILE_DEFAULT);
    Choose(page->formatList, u"jpg");
    Command(d.GetHandle(), IDOK);
  }, IDD_OPTION_SCREEN_CAPTURE);
  EXPECT_EQ(c.associatedProgram, 2);
  // Choice 2 is kept, but its program is not in the system folder, so the path in use is taken
  // from the user's own: C:\old.exe becomes D:\mine.exe.
  EXPECT_EQ(c.associatedProgramPath, u"D:\\mine.exe") << "no mspaint.exe: the user's program";
  EXPECT_EQ(c.fileName, u"Shot");
  EXPECT_EQ(c.saveFilePath, u"C:\\Desk");
  EXPECT_EQ(c.saveFileFormat, u"jpg");
}

TEST_F(MoreOptionPagesTest, SaveOptionsPageWritesAtOnceAndNeverEnablesApply) {
  settings.save.gif.colors = 64;
  // The stored number is the format's own and not the position in the list: "gif" is stored as 2
  // and "bmp" as 5. 7 belongs to no item, so the page shows "bmp" instead.
  settings.save.preferredFormat = 7;  // no item: "bmp"
  Run([&](cMvOptionDialog& d) {
    auto* page = PageOf<cFormatOptionPage>(d, IDD_OPTION_FORMAT);
    EXPECT_EQ(Current(page->colorsList), u"64");
    EXPECT_EQ(Current(page->preferredList), u"bmp");
    EXPECT_EQ(page->jpegFormat[0].GetCheck(), 1);
    EXPECT_EQ(page->subsampling[1].GetCheck(), 1);
    EXPECT_EQ(page->gifPalette[1].GetCheck(), 1);
    EXPECT_EQ(page->pngScan[0].GetCheck(), 1);
    Choose(page->preferredList, u"gif");
    EXPECT_EQ(settings.save.preferredFormat, 2);
    Choose(page->preferredList, u"bmp");
    EXPECT_EQ(settings.save.preferredFormat, 5);
    Type(page->quality, L"75");
    EXPECT_EQ(settings.save.jpeg.quality, 75);
    Click(page->jpegFormat[2].GetHandle());
    EXPECT_EQ(settings.save.jpeg.formatOption, 2);
    Click(page->subsampling[2].GetHandle());
    EXPECT_EQ(settings.save.jpeg.subsampling, 2);
    Click(page->jpegConfirm.GetHandle());
    EXPECT_TRUE(settings.save.jpeg.alwaysConfirm);
    Choose(page->colorsList, u"16");
    EXPECT_EQ(settings.save.gif.colors, 16);
    Click(page->transparency.GetHandle());
    EXPECT_TRUE(settings.save.gif.transparency);
    EXPECT_TRUE(IsWindowEnabled(page->matchColor.GetHandle()));
    // The answer has an alpha of 0x80. A GIF colour is either transparent or not, so the page
    // stores the match colour as opaque, 0xFF102030.
    colorAnswer = 0x80102030;
    Click(page->matchColor.GetHandle());
    EXPECT_EQ(std::uint32_t(settings.save.gif.transparentColor), 0xFF102030u);
    EXPECT_EQ(page->matchColor.color, 0xFF102030u);
    Click(page->pngScan[1].GetHandle());
    EXPECT_EQ(settings.save.png.formatOption, 1);
    Click(page->gifConfirm.GetHandle());
    Click(page->pngConfirm.GetHandle());
    EXPECT_TRUE(settings.save.gif.alwaysConfirm && settings.save.png.alwaysConfirm);
    // Each change above has already been written to the settings, so nothing is left that Apply
    // could do.
    EXPECT_FALSE(ApplyEnabled(d));
    Command(d.GetHandle(), IDCANCEL);
  }, IDD_OPTION_FORMAT);
  EXPECT_EQ(settings.save.jpeg.quality, 75) << "Cancel keeps what the page wrote";
}

TEST_F(MoreOptionPagesTest, DocumentPageClampsAppliesAndActsAtOnce) {
  Run([&](cMvOptionDialog& d) {
    auto* page = PageOf<cDocumentOptionPage>(d, IDD_OPTION_DOCUMENT);
    // Undo levels are kept within 1 to 64 and the recent list within 1 to 32.
    for (const auto& [box, typed, kept] : {std::tuple{&page->undoLevel, L"0", 1}, {&page->undoLevel, L"65", 64},
                                          {&page->recentSize, L"0", 1}, {&page->recentSize, L"33", 32}}) {
      Type(*box, typed);
      EXPECT_EQ(box->intValue, kept) << typed;
    }
    Click(page->clearRecent.GetHandle());
    Click(page->reloadFonts.GetHandle());
    EXPECT_EQ(recentCleared, 1);
    EXPECT_EQ(fontReloads, 1);
    Command(d.GetHandle(), IDCANCEL);
  }, IDD_OPTION_DOCUMENT);
  // Cancel stores neither number. The recent list shows it: its box ended at 32 while the record
  // still has 16. The undo box ended at 64, equal to the stored value, so that line alone would
  // prove nothing.
  EXPECT_TRUE(applied.empty());
  EXPECT_EQ(settings.maxUndoLevel, 64u);
  EXPECT_EQ(settings.maxRecentFile, 16u);

  Run([&](cMvOptionDialog& d) {
    auto* page = PageOf<cDocumentOptionPage>(d, IDD_OPTION_DOCUMENT);
    // The buttons act without marking the page.
    Click(page->clearRecent.GetHandle());
    EXPECT_FALSE(ApplyEnabled(d));
    // Typed out of range again, this time with OK: the limits 1 and 32 are stored and not the
    // numbers typed.
    Type(page->undoLevel, L"0");
    Type(page->recentSize, L"33");
    Click(page->openLast.GetHandle());
    Command(d.GetHandle(), IDOK);
  }, IDD_OPTION_DOCUMENT);
  EXPECT_EQ(applied, (std::vector<std::string>{"document"}));
  EXPECT_EQ(settings.maxUndoLevel, 1u);
  EXPECT_EQ(settings.maxRecentFile, 32u);
  EXPECT_TRUE(settings.openLastDocument);
}

TEST_F(MoreOptionPagesTest, BackgroundPageGridAtOnceCropAtApply) {
  Run([&](cMvOptionDialog& d) {
    auto* page = PageOf<cBackgroundOptionPage>(d, IDD_OPTION_BACKGROUND);
    // Neither stored colour pair nor preset agree at first, so no item is current; the preview
    // still shows the stored square size of 8.
    EXPECT_EQ(page->presetList.GetCurSel(), -1) << "the factory grid matches no preset";
    EXPECT_EQ(page->preview.checkerSize, 8);
    Choose(page->presetList, u"Gray");
    EXPECT_EQ(settings.color1, 0xFFAAAAAAu);
    EXPECT_EQ(settings.color2, 0xFF444444u);
    EXPECT_EQ(page->color1Box.color, 0xFFAAAAAAu);
    EXPECT_EQ(page->preview.checkerColors[1], 0xFF444444u);
    // The size is kept within 1 to 100 and written at each change, and the preview follows it. 12
    // is typed last and is what remains after Cancel.
    Type(page->gridSize, L"101");
    EXPECT_EQ(settings.gridSize, 100);
    Type(page->gridSize, L"0");
    EXPECT_EQ(settings.gridSize, 1);
    Type(page->gridSize, L"12");
    EXPECT_EQ(page->preview.checkerSize, 12);
    // A colour box keeps the preset shown.
    colorAnswer = 0xFF010203;
    Click(page->color2Box.GetHandle());
    EXPECT_EQ(settings.color2, 0xFF010203u);
    EXPECT_EQ(Current(page->presetList), u"Gray");
    // Crop Default waits for Apply.
    settings.cropColor = 0xFF112233;
    settings.cropOpacity = 50;
    Command(page->GetHandle(), IDC_CROP_DEFAULT);
    EXPECT_EQ(page->cropColor.color, 0xFF808080u);
    Command(d.GetHandle(), IDCANCEL);
  }, IDD_OPTION_BACKGROUND);
  EXPECT_EQ(settings.color1, 0xFFAAAAAAu) << "Cancel keeps the grid";
  EXPECT_EQ(settings.gridSize, 12);
  EXPECT_EQ(settings.cropColor, 0xFF112233u) << "Crop Default with Cancel stores nothing";
  EXPECT_EQ(settings.cropOpacity, 50);
  EXPECT_TRUE(applied.empty());

  Run([&](cMvOptionDialog& d) {
    auto* page = PageOf<cBackgroundOptionPage>(d, IDD_OPTION_BACKGROUND);
    // The second colour was picked by hand, so the stored pair no longer equals "Gray" and no
    // preset is found on reopening.
    EXPECT_EQ(Current(page->presetList), u"<none>");
    Command(page->GetHandle(), IDC_CROP_DEFAULT);
    Command(d.GetHandle(), IDOK);
  }, IDD_OPTION_BACKGROUND);
  EXPECT_EQ(settings.cropColor, 0xFF808080u);
  EXPECT_EQ(settings.cropOpacity, 200);
  // Only the second dialog counts: the grid written at once in the first one did not call
  // applyBackground.
  EXPECT_EQ(applied, (std::vector<std::string>{"background"}));
}

TEST_F(MoreOptionPagesTest, QuickMaskPageStoresModeAndColourAtApply) {
  Run([&](cMvOptionDialog& d) {
    auto* page = PageOf<cQuickMaskOptionPage>(d, IDD_OPTION_QUICK_MASK);
    EXPECT_EQ(page->masked.GetCheck(), 1);
    EXPECT_EQ(page->color.color, 0x80FF0000u);
    Click(page->selected.GetHandle());
    // The alpha belongs to the mask colour and must come through unchanged, unlike the GIF match
    // colour, which is made opaque.
    colorAnswer = 0x4000FF00;
    Click(page->color.GetHandle());
    EXPECT_FALSE(settings.indicateSelectedAreas) << "nothing before Apply";
    EXPECT_TRUE(ApplyEnabled(d));
    Command(d.GetHandle(), IDOK);
  }, IDD_OPTION_QUICK_MASK);
  EXPECT_TRUE(settings.indicateSelectedAreas);
  EXPECT_EQ(settings.indicateColor, 0x4000FF00u) << "alpha included";
  EXPECT_EQ(applied, (std::vector<std::string>{"quick mask"}));
}

// ------------------------------------------------------------------ the save dialogs

namespace {

// The same arrangement as for the option dialog, kept apart because these dialogs are made inside
// the function under test and have to be found first.
Window::cDialog* g_modal = nullptr;
HWND g_modalOwner = nullptr;
std::function<void(Window::cDialog&)> g_modalSteps;
bool g_modalRan = false;

void CALLBACK InsideTheModal(HWND, UINT, UINT_PTR timer, DWORD) {
  if (!g_modal || !g_modal->GetHandle() || !IsWindowVisible(g_modal->GetHandle()) || g_modalRan) return;
  KillTimer(nullptr, timer);
  // Set before the steps, as a message loop inside them could deliver another tick.
  g_modalRan = true;
  g_modalSteps(*g_modal);
}

// Runs one of the save dialogs through the save path's question with the steps done
// inside its loop; the question's answer.
template <class Ask, class Block>
bool AskWith(Ask ask, Block& stored, Block& work, Window::cWindow& owner, std::function<void(HWND)> steps) {
  g_modalSteps = [steps](Window::cDialog& d) { steps(d.GetHandle()); };
  g_modalRan = false;
  // The dialog is made inside the question: find it as the active popup of the owner.
  g_modalOwner = owner.GetHandle();
  // The procedure is a lambda without captures, since only such a lambda converts to a plain
  // function pointer; the owner and the steps therefore come from globals.
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
    if (g_modalRan) return;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM) -> BOOL {
      // The dialog sought is a visible window of this thread owned by the test's window. TRUE goes
      // on to the next window, FALSE ends the search; a window that is not a toolkit dialog is
      // passed over.
      if (GetWindow(window, GW_OWNER) != g_modalOwner || !IsWindowVisible(window)) return TRUE;
      g_modal = dynamic_cast<Window::cDialog*>(Window::cWindow::FromHandle(window));
      return g_modal ? FALSE : TRUE;
    }, 0);
    if (g_modal) InsideTheModal(nullptr, 0, id, 0);
  });
  // Blocks until the steps have closed the dialog. "stored" holds the defaults and "work" the
  // values for this one save; the tests look at both afterwards.
  const bool answer = ask(stored, work, &owner);
  // Normally the timer is gone already and this does nothing. It matters when no dialog appeared,
  // for then the timer would go on ticking into the next test.
  KillTimer(nullptr, timer);
  EXPECT_TRUE(g_modalRan);
  g_modal = nullptr;
  return answer;
}

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

template <class T>
T* Object(HWND dialog, int id) {
  // Null when the control is missing or is of another toolkit class than asked for.
  return dynamic_cast<T*>(Window::cWindow::FromHandle(GetDlgItem(dialog, id)));
}

}  // namespace

TEST_F(OptionDialogTest, JpegDialogGivesThisSaveItsValuesAndTheDefaultsOnlyWhenAsked) {
  ShowWindow(owner.GetHandle(), SW_SHOW);
  // Both rows enter the same values and differ only in the box that changes the defaults: without
  // it the stored block stays at 90 and 0, with it it takes 75 and 2.
  struct cCase {
    bool changeDefaults;
    std::int32_t storedQuality, storedFormat;
  } cases[] = {{false, 90, 0}, {true, 75, 2}};
  for (const cCase& c : cases) {
    cMvJpegFormatSettings stored;
    stored.alwaysConfirm = true;
    cMvJpegFormatSettings work = stored;
    ASSERT_TRUE(AskWith(AskJpegSaveOptions, stored, work, owner, [&](HWND d) {
      auto* quality = Object<Window::cNumberEditBox>(d, cJPEGOptionDialog::kQuality);
      ASSERT_NE(quality, nullptr);
      EXPECT_EQ(quality->intValue, 90);
      EXPECT_EQ(Object<Window::cButton>(d, IDC_BASELINE)->GetCheck(), 1);
      EXPECT_EQ(Object<Window::cButton>(d, 1892)->GetCheck(), 1) << "4:2:2";
      EXPECT_EQ(Object<Window::cButton>(d, IDC_CHECK_ALWAYS_CONFIRM)->GetCheck(), 1);
      SetWindowTextW(quality->GetHandle(), L"75");
      Click(Item(d, IDC_PROGRESSIVE));
      if (c.changeDefaults) Click(Item(d, IDC_CHECK_DEFAULT_OPTIONS));
      Command(d, IDOK);
    }));
    // The block for this save takes the entered values in both cases. The subsampling was not
    // touched and keeps the 1 it was loaded with.
    EXPECT_EQ(work.quality, 75);
    EXPECT_EQ(work.formatOption, 2);
    EXPECT_EQ(work.subsampling, 1);
    EXPECT_EQ(stored.quality, c.storedQuality);
    EXPECT_EQ(stored.formatOption, c.storedFormat);
  }
  // "Always confirm" cleared then Cancel: the question is cancelled and not asked again.
  cMvJpegFormatSettings stored;
  stored.alwaysConfirm = true;
  cMvJpegFormatSettings work = stored;
  // Cancel drops the quality typed but keeps the cleared "Always confirm", which is written to the
  // stored block all the same.
  EXPECT_FALSE(AskWith(AskJpegSaveOptions, stored, work, owner, [&](HWND d) {
    SetWindowTextW(GetDlgItem(d, cJPEGOptionDialog::kQuality), L"10");
    Click(Item(d, IDC_CHECK_ALWAYS_CONFIRM));
    Command(d, IDCANCEL);
  }));
  EXPECT_FALSE(stored.alwaysConfirm);
  EXPECT_EQ(stored.quality, 90);
}

TEST_F(OptionDialogTest, GifDialogShowsStoredColoursAndForcesAnOpaqueMatchColour) {
  ShowWindow(owner.GetHandle(), SW_SHOW);
  cMvGifFormatSettings stored;
  stored.colors = 64;
  cMvGifFormatSettings work = stored;
  ASSERT_TRUE(AskWith(AskGifSaveOptions, stored, work, owner, [&](HWND d) {
    auto* colors = Object<Window::cComboBox>(d, cGIFOptionDialog::kColorsList);
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(Current(*colors), u"64");
    EXPECT_TRUE(IsWindowEnabled(Item(d, IDC_COLOR))) << "enabled whatever Transparency says";
    Choose(*colors, u"16");
    // Transparency is clicked three times in all: on, off and on again. The match colour is
    // disabled only after the second click and is kept through it, so the final block still has
    // it.
    Click(Item(d, IDC_CHECK_TRANSPARENCY));
    colorAnswer = 0x80123456;
    Click(Item(d, IDC_COLOR));
    // The answer's alpha of 0x80 is replaced by 0xFF already in the box, before OK.
    EXPECT_EQ(Object<Window::cColorBox>(d, IDC_COLOR)->color, 0xFF123456u);
    Click(Item(d, IDC_CHECK_TRANSPARENCY));
    EXPECT_FALSE(IsWindowEnabled(Item(d, IDC_COLOR)));
    Click(Item(d, IDC_CHECK_TRANSPARENCY));
    Click(Item(d, IDC_CHECK_DEFAULT_OPTIONS));
    Command(d, IDOK);
  }));
  EXPECT_EQ(work.colors, 16);
  EXPECT_TRUE(work.transparency);
  EXPECT_EQ(std::uint32_t(work.transparentColor), 0xFF123456u);
  EXPECT_EQ(stored.colors, 16);
  EXPECT_EQ(std::uint32_t(stored.transparentColor), 0xFF123456u);

  // A count not in the list shows "256"; without the change box the block keeps its own.
  cMvGifFormatSettings odd;
  // 20 is not offered, so the list falls back to "256" for display. The defaults box stays clear,
  // so the stored block keeps its 20 and its format option of 1, while the work block gets the 0
  // chosen here.
  odd.colors = 20;
  cMvGifFormatSettings oddWork = odd;
  ASSERT_TRUE(AskWith(AskGifSaveOptions, odd, oddWork, owner, [&](HWND d) {
    EXPECT_EQ(Current(*Object<Window::cComboBox>(d, cGIFOptionDialog::kColorsList)), u"256");
    Click(Item(d, IDC_RADIO_DEFAULT));
    Command(d, IDOK);
  }));
  EXPECT_EQ(oddWork.formatOption, 0);
  EXPECT_EQ(odd.formatOption, 1);
  EXPECT_EQ(odd.colors, 20);
}

TEST_F(OptionDialogTest, PngDialogInterlaceForThisSaveOrTheDefaults) {
  ShowWindow(owner.GetHandle(), SW_SHOW);
  // Progressive is 0 and interlaced 1. The work block gets 1 in both rounds; the stored one
  // follows only when the defaults box was clicked.
  for (bool change : {false, true}) {
    cMvPngFormatSettings stored;
    cMvPngFormatSettings work = stored;
    ASSERT_TRUE(AskWith(AskPngSaveOptions, stored, work, owner, [&](HWND d) {
      EXPECT_EQ(Object<Window::cButton>(d, IDC_PNG_SCAN_PROGRESSIVE)->GetCheck(), 1);
      Click(Item(d, IDC_PNG_SCAN_INTERLACED));
      if (change) Click(Item(d, IDC_CHECK_DEFAULT_OPTIONS));
      Command(d, IDOK);
    }));
    EXPECT_EQ(work.formatOption, 1);
    EXPECT_EQ(stored.formatOption, change ? 1 : 0);
  }
}
