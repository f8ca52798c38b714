// The keys a user presses in a dialog: Alt and a label's letter moves the focus to the
// control the label names (the labels are self-drawn statics, which the dialog manager
// only sees by their answer to WM_GETDLGCODE).
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "filters/core/catalogue.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

using namespace ScreenProgram;

namespace {

struct cLabelKey {
  const char* label;
  WORD key;
  int control;  // the control that takes the focus
};

// The window with the keyboard focus on the dialog's thread.
HWND FocusOf(HWND dialog) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

bool Holds(HWND control, HWND focus) { return control && focus && (focus == control || IsChild(control, focus)); }

void AltKey(WORD key) {
  KeyEvent(VK_MENU, true);
  Key(key, false, 0);
  KeyEvent(VK_MENU, false);
  Sleep(500);
}

}  // namespace

TEST(DialogKeysRoad, LabelAccessKeysFocusTheControlTheyName) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\nwhere\n", u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);

  Key('N', true, 800);
  HWND dialog = ShownDialogHolding(process.dwProcessId, IDC_IMAGE_NAME);
  ASSERT_TRUE(dialog) << "Ctrl+N did not open the New Picture dialog";
  ASSERT_TRUE(Holds(GetDlgItem(dialog, IDC_IMAGE_NAME), FocusOf(dialog))) << "the name box has not the focus at first";
  // Each from the focus the case before left; the box after a label, not the one after it.
  const cLabelKey cases[] = {{"Height", 'H', IDC_SIZE_HEIGHT},
                             {"Width", 'W', IDC_SIZE_WIDTH},
                             {"Preset", 'P', IDC_PRESET},
                             {"Resolution", 'E', IDC_SIZE_RESOLUTION},
                             {"Name", 'N', IDC_IMAGE_NAME}};
  for (const cLabelKey& c : cases) {
    AltKey(c.key);
    HWND focus = FocusOf(dialog);
    EXPECT_TRUE(Holds(GetDlgItem(dialog, c.control), focus))
        << "Alt+" << char(c.key) << " (" << c.label << ") left the focus on control " << GetDlgCtrlID(focus);
  }
  // The height typed after its access key makes the picture: Enter commits the box and
  // presses OK.
  AltKey('H');
  Type("300");
  Key(VK_RETURN, false, 1500);
  EXPECT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog)) << "Enter left the dialog up";
}

// Every access key of a dialog names one control: a second label with the same letter
// took the key first or in turns (Alt+H in Canvas Size went to the width; Alt+R in
// Resize went to the resolution and the next time ticked Keep Aspect Ratio).
struct cDialogKeys {
  const char* name;
  int command;
  int anchor;     // a control only this dialog holds
  int backTabs;   // Shift+Tab presses first, so the keys are looked for from there
  std::vector<cLabelKey> keys;
};

class DialogKeysRoadEach : public testing::TestWithParam<cDialogKeys> {};

TEST_P(DialogKeysRoadEach, EachKeyReachesItsControlAndEscCloses) {
  const cDialogKeys& c = GetParam();
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.bmp", 64, 48);
  ASSERT_FALSE(photo.empty());
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\nreset " + Utf16ToUtf8(photo) + "\nidle\nwhere\n", u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(main);
  PostMessageW(main, WM_COMMAND, c.command, 0);
  HWND dialog = ShownDialogHolding(process.dwProcessId, c.anchor);
  ASSERT_TRUE(dialog) << c.name << " did not open";
  for (int i = 0; i < c.backTabs; ++i) {
    KeyEvent(VK_SHIFT, true);
    Key(VK_TAB, false, 0);
    KeyEvent(VK_SHIFT, false);
    Sleep(300);
  }
  // Twice round, so a second control with a key is met whichever goes first.
  for (int round = 0; round < 2; ++round) {
    for (const cLabelKey& k : c.keys) {
      const bool aspect = IsDlgButtonChecked(dialog, IDC_KEEP_ASPECT) == BST_CHECKED;
      AltKey(k.key);
      HWND focus = FocusOf(dialog);
      EXPECT_TRUE(Holds(GetDlgItem(dialog, k.control), focus))
          << c.name << ": Alt+" << char(k.key) << " (" << k.label << ") left the focus on control "
          << GetDlgCtrlID(focus);
      if (k.control != IDC_KEEP_ASPECT) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_KEEP_ASPECT) == BST_CHECKED, aspect)
            << c.name << ": Alt+" << char(k.key) << " ticked Keep Aspect Ratio";
      }
    }
  }
  Key(VK_ESCAPE, false, 1000);
  for (int waited = 0; waited < 3000 && IsWindow(dialog) && IsWindowVisible(dialog); waited += 100) Sleep(100);
  EXPECT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog)) << c.name << ": Esc left the dialog up";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogKeysRoadEach,
    testing::Values(cDialogKeys{"CanvasSize",
                                ID_IMAGE_CANVAS_SIZE,
                                IDC_SIZE_WIDTH_CHANGE,
                                1,
                                {{"Height", 'H', IDC_SIZE_HEIGHT}, {"Width", 'W', IDC_SIZE_WIDTH}}},
                    cDialogKeys{"Resize",
                                ID_IMAGE_RESIZE,
                                IDC_SIZE_SAMPLING,
                                0,
                                {{"Resolution", 'E', IDC_SIZE_RESOLUTION},
                                 {"Keep Aspect Ratio", 'R', IDC_KEEP_ASPECT},
                                 {"Height", 'H', IDC_SIZE_HEIGHT},
                                 {"Sampling", 'S', IDC_SIZE_SAMPLING}}}),
    [](const testing::TestParamInfo<cDialogKeys>& info) { return std::string(info.param.name); });

// The tool pages in Korean, where the texts are the program's own: no two controls of a
// page share an access key (the brush page's 크기(S) and 부드럽기(S) did).
TEST(DialogKeysRoad, EachKoreanToolPageGivesEveryKeyOneControl) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.bmp", 64, 48);
  ASSERT_FALSE(photo.empty());
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\nreset " + Utf16ToUtf8(photo) + "\nidle\nwhere\n", u"", process, false,
                                 L"/language:Korean"));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(main);
  const struct {
    const char* name;
    int tool;
    int control;  // a box only this page holds
  } pages[] = {{"Brush", ID_TOOL_BRUSH, 41273}, {"Region", ID_TOOL_REGION_AUTO, 41136}};
  for (const auto& page : pages) {
    PostMessageW(main, WM_COMMAND, page.tool, 0);
    HWND box = nullptr;
    for (int waited = 0; waited < 5000 && !box; waited += 100) {
      Sleep(100);
      box = VisibleChildWithId(main, page.control);
    }
    ASSERT_TRUE(box) << page.name << ": the page did not show";
    // The page: the nearest dialog holding the box.
    HWND dialog = GetParent(box);
    wchar_t name[32] = {};
    while (dialog && GetClassNameW(dialog, name, 32) && wcscmp(name, L"#32770") != 0) dialog = GetParent(dialog);
    ASSERT_TRUE(dialog) << page.name;
    const std::string shared = SharedAccessKeys(dialog);
    EXPECT_TRUE(shared.empty()) << page.name << " page shares keys:\n" << shared;
  }
}

namespace {

bool IsDialogClass(HWND window) {
  wchar_t name[32] = {};
  return GetClassNameW(window, name, 32) && wcscmp(name, L"#32770") == 0;
}

// The filter options panel under the filter list: the dialog that keeps the Load and
// Reset buttons (hidden there) beside its OK and Cancel.
HWND FilterOptionsPanel(HWND parent) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    if (IsDialogClass(child) && GetDlgItem(child, IDC_LOAD) && GetDlgItem(child, IDC_RESET) && GetDlgItem(child, IDOK))
      return child;
    if (HWND inner = FilterOptionsPanel(child)) return inner;
  }
  return nullptr;
}

// The visible page inside the panel: its innermost shown dialog.
HWND PageIn(HWND parent) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    if (IsDialogClass(child)) return child;
    if (HWND inner = PageIn(child)) return inner;
  }
  return nullptr;
}

// What the walk of the filter pages found: per page the keys two or more of the panel's
// controls share ("cVintageFilter: C O"), and the texts behind them.
struct cPageKeys {
  std::vector<std::string> pages;
  std::string detail;
};

// Every filter with a page, chosen by its menu command over an open photo.
cPageKeys SharedKeysOfFilterPages(const wchar_t* language) {
  cPageKeys found;
  auto fail = [&found](const char* why) {
    found.detail = why;
    found.pages.push_back(why);
    return found;
  };
  cScratchFolder folder;
  if (!TestProgram::CopyProgram(folder)) return fail("the program could not be copied");
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.bmp", 64, 48);
  PROCESS_INFORMATION process{};
  if (photo.empty() || !TestProgram::Start(folder, "idle\nreset " + Utf16ToUtf8(photo) + "\nidle\nwhere\n", u"", process,
                                           false, language))
    return fail("the program did not start");
  const cProgramEnd end{process};
  if (!WaitForWhere(process, folder).complete) return fail("the program did not get through its script");
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  if (!main) return fail("no main window");
  HWND before = nullptr;
  int pages = 0;
  for (const Morlaven::cFilterInfo& info : Morlaven::FilterCatalogue()) {
    if (!info.hasDialog || info.command == 0) continue;
    PostMessageW(main, WM_COMMAND, info.command, 0);
    HWND panel = nullptr, page = nullptr;
    for (int waited = 0; waited < 5000 && !(page && page != before); waited += 100) {
      Sleep(100);
      panel = FilterOptionsPanel(main);
      page = panel ? PageIn(panel) : nullptr;
    }
    const std::string name = info.className;
    if (!page || page == before) {
      found.pages.push_back(name + ": no page showed");
      continue;
    }
    before = page;
    ++pages;
    Sleep(200);  // the rows' texts
    const std::string shared = SharedAccessKeys(panel);
    if (shared.empty()) continue;
    found.detail += name + " page shares keys:\n" + shared;
    std::string keys = name + ":";
    std::istringstream lines(shared);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("key ", 0) == 0) keys += " " + line.substr(4, line.find(':', 4) - 4);
    found.pages.push_back(keys);
  }
  // The catalogue's 46 pages (the pencil sketch's twice) were all walked.
  if (pages != 46) found.pages.push_back("pages walked: " + std::to_string(pages));
  return found;
}

}  // namespace

// The filter pages, where a page's rows are reached by their keys: no two controls of a
// page share an access key in Korean, whose texts are the program's own (the vintage
// page's four 불투명도(&O) rows, 대비(&C) beside 색(&C) and 색조(&H) beside 밝은 영역(&H)
// did, so Alt+O went round four boxes; the curves page's two 초기화 buttons took &R).
TEST(DialogKeysRoad, EachKoreanFilterPageGivesEveryKeyOneControl) {
  const cPageKeys shared = SharedKeysOfFilterPages(L"/language:Korean");
  EXPECT_TRUE(shared.pages.empty()) << shared.detail;
}

// In English the labels keep the texts they must show, keys and all: only the pages
// whose labels are those texts share keys, and no other page does.
TEST(DialogKeysRoad, EnglishFilterPagesShareOnlyTheKeysOfTheirFixedLabels) {
  const cPageKeys shared = SharedKeysOfFilterPages(L"/language:English");
  const std::vector<std::string> fixed = {
      "cCurvesFilter: R",              // &Reset, &Reset Channel
      "cCloudFilter: C",               // &Color: twice
      "cRenderCheckerBoardFilter: C",  // &Color: twice
      "cVintageFilter: C H O S",       // &Contrast/&Color, &Hue/&Highlight, &Opacity x4, &Saturation/&Shadow
  };
  EXPECT_EQ(shared.pages, fixed) << shared.detail;
}
