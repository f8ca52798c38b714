// The option dialog's pages driven with real clicks and keys: the Skin page's preview
// speaks the program's language in every sample control, a number box left empty keeps
// the value it held instead of storing its minimum, each access key names one control,
// and a slider's reset button says what it does and does it visibly.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

constexpr int kPageList = 1690;  // IDC_MENU
constexpr int kSkinPage = 1, kDocumentPage = 2, kViewPage = 4, kPages = 9;

struct cDialogFind {
  DWORD process;
  HWND found = nullptr;
};

// The visible option dialog of the process: the top-level window holding the page list.
HWND OptionDialog(DWORD processId, int waitMs = 5000) {
  for (int waited = 0; waited <= waitMs; waited += 100) {
    cDialogFind find{processId};
    EnumWindows(
        [](HWND window, LPARAM data) {
          auto* f = reinterpret_cast<cDialogFind*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner != f->process || !IsWindowVisible(window) || !Descendant(window, kPageList)) return TRUE;
          f->found = window;
          return FALSE;
        },
        LPARAM(&find));
    if (find.found) return find.found;
    Sleep(100);
  }
  return nullptr;
}

// Shows the page of the list's row (rows one item height apart from the list's top).
void ShowPage(HWND dialog, int row) {
  HWND list = Descendant(dialog, kPageList);
  const RECT r = ScreenRectOf(list);
  Click(r.left + 30, r.top + 8 + 17 * row, 800);
}

// The window with the keyboard focus on the dialog's thread.
HWND FocusOf(HWND dialog) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

void AltKey(WORD key) {
  KeyEvent(VK_MENU, true);
  Key(key, false, 0);
  KeyEvent(VK_MENU, false);
  Sleep(400);
}

struct cKeyTarget {
  WORD key;
  int control;
};

// Alt and each key, twice round, moves the focus to its own control.
void ExpectKeysReach(HWND dialog, const char* where, std::initializer_list<cKeyTarget> keys) {
  for (int round = 0; round < 2; ++round) {
    for (const cKeyTarget& k : keys) {
      AltKey(k.key);
      HWND control = Descendant(dialog, k.control), focus = FocusOf(dialog);
      EXPECT_TRUE(control && focus && (focus == control || IsChild(control, focus)))
          << where << ": Alt+" << char(k.key) << " left the focus on control " << GetDlgCtrlID(focus) << " instead of "
          << k.control;
    }
  }
}

void ClickCentre(HWND window, int settleMs) {
  const RECT r = ScreenRectOf(window);
  Click((r.left + r.right) / 2, (r.top + r.bottom) / 2, settleMs);
}

// The program started on the home screen, its script done; Options opened from the tool bar.
struct cOptionRun {
  cScratchFolder folder;
  PROCESS_INFORMATION process{};
  bool started = false;
  cWhere where;

  bool copied = TestProgram::CopyProgram(folder);

  bool Start(const std::wstring& arguments = L"") {
    if (!copied) return false;
    started = TestProgram::Start(folder, "idle\npump\nwhere\n", u"", process, false, arguments);
    if (!started) return false;
    where = WaitForWhere(process, folder);
    return where.complete;
  }
  HWND OpenOptions() {
    const cButton* options = where.Button(ID_TOOL_OPTIONS);
    if (!options) return nullptr;
    Click((options->rect.left + options->rect.right) / 2, (options->rect.top + options->rect.bottom) / 2, 1500);
    return OptionDialog(process.dwProcessId);
  }
  ~cOptionRun() {
    if (started) TestProgram::WaitForEnd(process, 0);
  }
};

// The program started in Korean: the preview's sample controls show Korean texts, the
// two radio buttons too (their ids have no text of their own), and draw them.
TEST(OptionPagesRoad, TheSkinPreviewSpeaksKorean) {
  cOptionRun run;
  ASSERT_TRUE(run.Start(L"/language:Korean"));
  HWND dialog = run.OpenOptions();
  ASSERT_TRUE(dialog) << "the option dialog did not open";
  ShowPage(dialog, kSkinPage);
  HWND check = Descendant(dialog, IDC_CHECK1);
  ASSERT_TRUE(check && IsWindowVisible(check)) << "the Skin page is not on show";
  HWND preview = GetParent(check);
  struct cSample {
    int id;
    const wchar_t* english;
    const wchar_t* korean;
  };
  const cSample samples[] = {
      {IDC_CHECK1, L"Check1", L"\xD655\xC778\xB780" L"1"},   // 확인란1
      {IDC_RADIO1, L"Radio1", L"\xB77C\xB514\xC624" L"1"},   // 라디오1
      {IDC_RADIO2, L"Radio2", L"\xB77C\xB514\xC624" L"2"},   // 라디오2
      {IDC_BUTTON1, L"Button1", L"\xB2E8\xCD94" L"1"},        // 단추1
  };
  const cShot shot = Grab(ScreenRectOf(preview));
  for (const cSample& sample : samples) {
    HWND control = Descendant(preview, sample.id);
    ASSERT_TRUE(control) << sample.id;
    EXPECT_EQ(TextOf(control), sample.korean) << "instead of " << std::string(sample.english, sample.english + wcslen(sample.english));
    // Beside the box or inside the button, the text is drawn in dark ink.
    RECT text = ScreenRectOf(control);
    if (sample.id != IDC_BUTTON1) text.left += 14;
    EXPECT_GE(shot.CountDark(text), 10) << sample.id;
  }
}

// A number box emptied and the dialog closed with OK: opened again, the box shows the
// value it held before, not its minimum 1.
TEST(OptionPagesRoad, AnEmptiedNumberBoxKeepsItsValue) {
  cOptionRun run;
  run.folder.Write("MorlavenProConfig.asl",
                   Utf16LeBytes(u"MorlavenPro = {\r\n\tView = {\r\n\t\tGridSizeNew = 64,\r\n\t\tGridDivision = 5\r\n\t},\r\n"
                                u"\tDocument = {\r\n\t\tMaxUndoLevel = 20\r\n\t}\r\n};\r\n"));
  ASSERT_TRUE(run.Start());
  struct cBox {
    int page, id;
    const wchar_t* held;
  };
  const cBox boxes[] = {{kViewPage, 1642, L"64"}, {kViewPage, 1641, L"5"}, {kDocumentPage, 1927, L"20"}};
  HWND dialog = run.OpenOptions();
  ASSERT_TRUE(dialog) << "the option dialog did not open";
  for (const cBox& box : boxes) {
    ShowPage(dialog, box.page);
    HWND edit = Descendant(dialog, box.id);
    ASSERT_TRUE(edit && IsWindowVisible(edit)) << box.id;
    ASSERT_EQ(TextOf(edit), box.held) << box.id;
    ClickCentre(edit, 300);
    Key(VK_END, false, 50);
    for (int i = 0; i < 6; ++i) Key(VK_BACK, false, 50);
    ASSERT_EQ(TextOf(edit), L"") << box.id;
  }
  HWND ok = Descendant(dialog, IDOK);
  ASSERT_TRUE(ok);
  ClickCentre(ok, 1500);
  ASSERT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog)) << "OK did not close the dialog";

  dialog = run.OpenOptions();
  ASSERT_TRUE(dialog) << "the option dialog did not open again";
  for (const cBox& box : boxes) {
    ShowPage(dialog, box.page);
    HWND edit = Descendant(dialog, box.id);
    ASSERT_TRUE(edit && IsWindowVisible(edit)) << box.id;
    EXPECT_EQ(TextOf(edit), box.held) << box.id;
  }
  ClickCentre(Descendant(dialog, IDCANCEL), 800);
}

// In Korean, where the texts are all the program's own, no two controls of a page share an
// access key: the View page's four colour rows all took 색(C), so Alt+C went round them.
// The colour dialog that a colour box opens gives its rows their own keys too.
TEST(OptionPagesRoad, EachKoreanAccessKeyNamesOneControlOfItsPage) {
  cOptionRun run;
  ASSERT_TRUE(run.Start(L"/language:Korean"));
  HWND dialog = run.OpenOptions();
  ASSERT_TRUE(dialog) << "the option dialog did not open";
  for (int page = 0; page < kPages; ++page) {
    ShowPage(dialog, page);
    const std::string shared = SharedAccessKeys(dialog);
    EXPECT_TRUE(shared.empty()) << "page " << page << " shares keys:\n" << shared;
  }

  ShowPage(dialog, kViewPage);
  ExpectKeysReach(dialog, "View page",
                  {{'C', IDC_COLOR_OUTSIDE}, {'O', IDC_COLOR_GRID}, {'L', IDC_COLOR_GUIDE}, {'R', IDC_COLOR_THUMBNAIL},
                   {'S', 1642}, {'D', 1641}});

  HWND box = Descendant(dialog, IDC_USER_COLOR_OUTSIDE);
  ASSERT_TRUE(box && IsWindowVisible(box));
  ClickCentre(box, 1500);
  HWND colour = ShownDialogHolding(run.process.dwProcessId, IDC_IMMEDIATE);
  ASSERT_TRUE(colour) << "the colour box did not open the colour dialog";
  const std::string shared = SharedAccessKeys(colour);
  EXPECT_TRUE(shared.empty()) << "the colour dialog shares keys:\n" << shared;
  ExpectKeysReach(colour, "Colour dialog", {{'B', 1459}, {'V', 1460}, {'H', 1468}, {'X', 1649}});
  Key(VK_ESCAPE, false, 1000);
  EXPECT_FALSE(IsWindow(colour) && IsWindowVisible(colour)) << "Esc left the colour dialog up";
  ClickCentre(Descendant(dialog, IDCANCEL), 800);
}

}  // namespace

namespace {

// The slider drawn beside a number box: the first wide sibling right of it in its row
// (the spin button between them is narrow).
HWND SliderOf(HWND box) {
  const RECT own = ScreenRectOf(box);
  HWND found = nullptr;
  LONG left = LONG_MAX;
  for (HWND sibling = GetWindow(GetParent(box), GW_CHILD); sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    const RECT r = ScreenRectOf(sibling);
    if (sibling == box || !IsWindowVisible(sibling) || std::abs(r.top - own.top) > 4 || r.left < own.right) continue;
    if (r.right - r.left > 2 * (r.bottom - r.top) && r.left < left) {
      left = r.left;
      found = sibling;
    }
  }
  return found;
}

// How many pixels of the rectangle are far from the colour.
int CountFar(const cShot& shot, RECT r, std::uint32_t colour) {
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const std::uint32_t c = shot.At(x, y);
      int distance = 0;
      for (int shift : {0, 8, 16}) distance += std::abs(int((c >> shift) & 0xFF) - int((colour >> shift) & 0xFF));
      count += distance > 120;
    }
  return count;
}

}  // namespace

// The round button at a slider's end puts the box back to the value it started from. It
// says so in a tip; while the box shows that value it is faint and a click on it changes
// nothing, Apply included (it lit Apply and changed nothing a user could see); once the
// value is changed it stands out, and a click brings the value back and makes it faint.
TEST(OptionPagesRoad, ASlidersResetButtonTellsWhatItDoesAndActsVisibly) {
  cOptionRun run;
  run.folder.Write("MorlavenProConfig.asl",
                   Utf16LeBytes(u"MorlavenPro = {\r\n\tView = {\r\n\t\tGridSizeNew = 64,\r\n\t\tGridDivision = 5\r\n\t}\r\n};\r\n"));
  ASSERT_TRUE(run.Start());
  HWND dialog = run.OpenOptions();
  ASSERT_TRUE(dialog) << "the option dialog did not open";
  ShowPage(dialog, kViewPage);
  HWND edit = Descendant(dialog, 1642), apply = Descendant(dialog, IDC_APPLY);
  ASSERT_TRUE(edit && IsWindowVisible(edit) && apply);
  ASSERT_EQ(TextOf(edit), L"64");
  HWND slider = SliderOf(edit);
  ASSERT_TRUE(slider) << "no slider beside the grid size box";
  const RECT place = ScreenRectOf(slider);
  const int height = place.bottom - place.top;
  // The button: the square at the slider's right end.
  const RECT button{place.right - height + 2, place.top + 2, place.right - 2, place.bottom - 2};
  const POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  const POINT away{place.left - 40, place.bottom + 40};
  ASSERT_FALSE(IsWindowEnabled(apply)) << "Apply was lit before any change";

  MoveTo(centre.x - 2, centre.y);
  Sleep(100);
  MoveTo(centre.x, centre.y);
  EXPECT_EQ(WaitForToolTip(run.process.dwProcessId, 4000), L"Reset") << "the button shows no tip";
  MoveTo(away.x, away.y);
  Sleep(500);
  const std::uint32_t face = Grab(RECT{place.left, place.top, place.left + 1, place.top + 1}).pixels[0];
  const int faint = CountFar(Grab(button), button, face);

  Click(centre.x, centre.y, 500);
  MoveTo(away.x, away.y);
  Sleep(500);
  EXPECT_EQ(TextOf(edit), L"64");
  EXPECT_FALSE(IsWindowEnabled(apply)) << "a click that changed nothing lit Apply";

  // Another value typed: the button stands out.
  ClickCentre(edit, 300);
  Key(VK_END, false, 50);
  for (int i = 0; i < 3; ++i) Key(VK_BACK, false, 50);
  Type("32");
  MoveTo(away.x, away.y);
  Sleep(600);
  ASSERT_EQ(TextOf(edit), L"32");
  const int strong = CountFar(Grab(button), button, face);
  EXPECT_GT(strong, faint + 4) << "the button looks the same with a value to put back";

  Click(centre.x, centre.y, 500);
  MoveTo(away.x, away.y);
  Sleep(600);
  EXPECT_EQ(TextOf(edit), L"64") << "the button did not put the value back";
  EXPECT_EQ(CountFar(Grab(button), button, face), faint) << "the button does not look as before the change";
  ClickCentre(Descendant(dialog, IDCANCEL), 800);
}
