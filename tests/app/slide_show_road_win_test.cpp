// The slide show as a user meets it in each language: its context menu, opened by a real
// right click, and its floating tool bar's captions and tips, as the program shows
// them; and the tool bar's face, read from the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

// The ASCII letters of a text once its access-key mark "(&K)" and a shortcut's key text
// (after a TAB in a menu, in a tip's closing " (...)") are taken out: a Korean text
// has none left.
std::string LettersLeft(const std::string& text) {
  std::string plain = text.substr(0, text.find('\t'));
  if (const std::size_t keys = plain.rfind(" ("); keys != std::string::npos && plain.back() == ')') plain.resize(keys);
  for (std::size_t at; (at = plain.find("(&")) != std::string::npos && at + 3 < plain.size() && plain[at + 3] == ')';)
    plain.erase(at, 4);
  std::string letters;
  for (char c : plain)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letters += c;
  return letters;
}

std::vector<std::string> Split(const std::string& line, char bar) {
  std::vector<std::string> parts;
  std::istringstream in(line);
  for (std::string part; std::getline(in, part, bar);) parts.push_back(part);
  return parts;
}

// The show's tool-bar controls a tip is asked of, by their control ids.
constexpr int kBarControls[] = {1189, ID_SLIDESHOW_PLAY, 1186, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, ID_VIEW_ZOOM_100,
                                ID_VIEW_ZOOM_FIT, ID_VIEW_FIT_WIDTH, ID_VIEW_FIT_HEIGHT, ID_IMAGE_ROTATE_LEFT_90,
                                ID_IMAGE_ROTATE_RIGHT_90, ID_SLIDESHOW_SAVE, ID_SLIDESHOW_SAVEAS, ID_SLIDESHOW_EDIT,
                                1183, IDC_THUMBNAIL, 1187, ID_SLIDESHOW_EXIT};

struct cShowRun {
  std::vector<std::string> log;
  bool ended = false;
};

// Starts the show over a photo in the viewer, runs the steps inside it, ends it by Esc.
cShowRun RunShow(cScratchFolder& folder, const std::wstring& language, const std::string& steps) {
  cShowRun run;
  if (!TestProgram::CopyProgram(folder)) return run;
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 300, 200);
  if (photo.empty()) return run;
  PROCESS_INFORMATION process{};
  if (!TestProgram::Start(folder,
                          "idle\npump\npost " + std::to_string(ID_VIEW_SLIDE_SHOW) + "\npump\nwait 800\n" + steps +
                              "aim main\ntap 27\nwait 300\nquit\n",
                          photo, process, true, language))
    return run;
  run.ended = TestProgram::WaitForEnd(process, 180000);
  run.log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  return run;
}

}  // namespace

// A right click in the show: every item of its menu, the wallpaper submenu's caption and
// the four items of commands without a text of their own among them, is in the chosen
// language (in Korean they kept the menu resource's English).
TEST(SlideShowRoad, TheContextMenuSpeaksTheChosenLanguage) {
  const struct {
    const wchar_t* language;
    std::vector<std::string> items;  // the items' labels in order, separators empty
  } cases[] = {
      {L"/language:English",
       {"&Previous File", "Pla&y", "&Next File", "", "Zoom &In", "&Zoom Out", "&Actual Size", "", "Fit in Window",
        "Fit Width", "Fit Height", "Fit &Only Larger Images", "", "Set &Wallpaper", "", "&Edit", "&Save",
        "Sa&ve As...", "", "&Delete This File", "", "E&xit", "Options"}},
      {L"/language:Korean",
       {"이전 파일(&P)", "재생(&Y)", "다음 파일(&N)", "", "확대(&I)", "축소(&Z)", "실제 크기(&A)", "", "창에 맞춤",
        "너비에 맞춤", "높이에 맞춤", "큰 이미지만 맞춤(&O)", "", "바탕 화면으로 지정(&W)", "", "편집(&E)", "저장(&S)",
        "다른 이름으로 저장(&V)...", "", "이 파일 삭제(&D)", "", "끝내기(&X)", "옵션"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(reinterpret_cast<const char16_t*>(c.language)));
    cScratchFolder folder;
    const cShowRun run = RunShow(folder, c.language, "aim class MvSlideShowView\nmouse rclick 200 200\nwait 300\n");
    EXPECT_TRUE(run.ended);
    const std::vector<std::string> menus = ScreenCheck::LinesStarting(run.log, "mouse: menu texts ");
    ASSERT_EQ(menus.size(), 1u) << ::testing::PrintToString(run.log);
    // The items after the line's first bar; a shortcut's key text follows its label after a TAB.
    const std::vector<std::string> shown = Split(menus[0].substr(std::string("mouse: menu texts |").size()), '|');
    ASSERT_EQ(shown.size(), c.items.size()) << menus[0];
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].substr(0, shown[i].find('\t')), c.items[i]) << "item " << i;
  }
}

// The show's tool bar in Korean: each button's tip, shown by a real pointer resting on
// it, and the bar's captions are Korean.
TEST(SlideShowRoad, TheToolBarsTipsAndCaptionsAreKorean) {
  std::string steps = "texts\n";
  for (int id : kBarControls)
    steps += "aim id " + std::to_string(id) + "\nmouse move 6 6\nwait 900\ntips\naim main\nmouse move 200 200\nwait 200\n";
  cScratchFolder folder;
  const cShowRun run = RunShow(folder, L"/language:Korean", steps);
  EXPECT_TRUE(run.ended);
  EXPECT_TRUE(ScreenCheck::LinesStarting(run.log, "aim").empty()) << ::testing::PrintToString(run.log);
  std::vector<std::string> tips;
  for (const std::string& line : run.log)
    if (ScreenCheck::StartsWith(line, "tip ")) {
      const std::vector<std::string> one = ScreenCheck::TipsShown({line});
      tips.insert(tips.end(), one.begin(), one.end());
    }
  EXPECT_GE(tips.size(), std::size(kBarControls)) << ::testing::PrintToString(run.log);
  for (const std::string& tip : tips) EXPECT_EQ(LettersLeft(tip), "") << tip;
  // The bar's own windows: from the listing's start to the show's view.
  std::size_t from = 0;
  while (from < run.log.size() && run.log[from] != "texts") ++from;
  bool bar = false;
  for (std::size_t i = from + 1; i < run.log.size() && !ScreenCheck::StartsWith(run.log[i], "w MvSlideShowView"); ++i) {
    const std::string& line = run.log[i];
    if (!ScreenCheck::StartsWith(line, "w ")) continue;
    const std::size_t open = line.find('"'), close = line.rfind('"');
    if (open == std::string::npos || close <= open) continue;
    bar = true;
    const std::string text = line.substr(open + 1, close - open - 1);
    // The zoom box's number is no word.
    if (ScreenCheck::StartsWith(line, "w Edit ")) continue;
    EXPECT_EQ(LettersLeft(text), "") << line;
  }
  EXPECT_TRUE(bar) << ::testing::PrintToString(run.log);
}

// The show's tool bar as the screen shows it, in each language: each button's face holds
// its icon and nothing beside it. A short mark a blank column apart from the rest of a
// face's ink (the edge of the icon strip's neighbouring picture stood beside the Play and
// the Thumbnail icons, and a dot beside the Edit icon) is a stray.
TEST(SlideShowRoad, TheToolBarsButtonsShowNoStrayMarks) {
  for (const char* language : {"English", "Korean"}) {
    SCOPED_TRACE(language);
    cScratchFolder folder;
    // The pointer rests on the bar's own surface above the Always Show box, off every button.
    const std::string name = std::string("bar-") + language;
    const cShowRun run = RunShow(folder, L"/language:" + std::wstring(language, language + std::strlen(language)),
                                 "aim class #32770\nmouse move 30 2\nwait 900\ntexts\nshot " + name + "\n");
    EXPECT_TRUE(run.ended);
    const ScreenCheck::cShot shot = ScreenCheck::LoadShot(run.log, name);
    ASSERT_TRUE(shot.loaded) << ::testing::PrintToString(run.log);
    // The bar's face: the colour of its top left corner.
    const std::uint32_t face = shot.At(1, 1);
    int buttons = 0;
    for (const std::string& line : run.log) {
      if (ScreenCheck::StartsWith(line, "w MvSlideShowView")) break;
      if (!ScreenCheck::StartsWith(line, "w Button ")) continue;
      std::istringstream words(line.substr(9));
      int x = 0, y = 0, width = 0, height = 0;
      words >> x >> y >> width >> height;
      // The square buttons only: the Always Show box's text has gaps of its own.
      if (width > 2 * height) continue;
      ++buttons;
      const int left = x - shot.left, top = y - shot.top;
      ASSERT_TRUE(left >= 0 && top >= 0 && left + width <= shot.Width() && top + height <= shot.Height()) << line;
      // The face's inked columns, then its runs of them.
      std::vector<bool> inked(std::size_t(width), false);
      for (int cx = 2; cx < width - 2; ++cx)
        for (int cy = 2; cy < height - 2 && !inked[std::size_t(cx)]; ++cy)
          inked[std::size_t(cx)] = !ScreenCheck::Near(shot.At(left + cx, top + cy), face, 40);
      std::vector<std::pair<int, int>> runs;  // first column, width
      for (int cx = 0; cx < width; ++cx)
        if (inked[std::size_t(cx)]) {
          if (runs.empty() || !inked[std::size_t(cx - 1)]) runs.push_back({cx, 0});
          ++runs.back().second;
        }
      ASSERT_FALSE(runs.empty()) << "an empty face: " << line;
      for (const auto& [first, columns] : runs)
        EXPECT_GT(columns, 3) << "a mark " << columns << " columns wide at column " << first << " of " << line;
    }
    EXPECT_EQ(buttons, 18) << ::testing::PrintToString(run.log);
  }
}

namespace {

// The colour the screen shows at the point.
std::uint32_t ScreenColourAt(int x, int y) {
  const ScreenProgram::cShot shot = ScreenProgram::Grab(RECT{x, y, x + 1, y + 1});
  return shot.pixels.empty() ? 0xFF000000u : shot.pixels[0];
}

// A top-level window of the process shown with an OK button, other than the one given;
// null when none shows within the wait.
HWND ShownDialogOtherThan(DWORD processId, HWND other, int waitMs) {
  struct cFind {
    DWORD process;
    HWND other, found = nullptr;
  };
  for (int waited = 0; waited <= waitMs; waited += 100) {
    cFind find{processId, other};
    EnumWindows(
        [](HWND window, LPARAM data) {
          auto* f = reinterpret_cast<cFind*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner != f->process || window == f->other || !IsWindowVisible(window) || !GetDlgItem(window, IDOK))
            return TRUE;
          f->found = window;
          return FALSE;
        },
        LPARAM(&find));
    if (find.found) return find.found;
    Sleep(100);
  }
  return nullptr;
}

}  // namespace

// The show playing, a dialog of its own opened by a click on its tool bar: while the
// dialog is up the show stands still on its picture (two whole periods of 3 s pass).
// Cancelled, Save As lets the show go on; Options has stopped it, so it stays paused.
// The script clicks Play and the dialog's button; the test watches the screen and cancels.
TEST(SlideShowRoad, TheShowStandsStillBehindItsOwnDialogs) {
  const struct {
    int button;
    const char* what;
    bool playsAfter;
  } cases[] = {{ID_SLIDESHOW_SAVEAS, "Save As", true}, {1187, "Options", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cScratchFolder folder;
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    // Photos of their own colours, nearly as large as the screen, so a point near a
    // corner of the screen shows which is on.
    const std::uint32_t colours[] = {0xFFE02020u, 0xFF20C040u, 0xFF2040E0u, 0xFFE0E020u, 0xFFE020E0u, 0xFF20E0E0u};
    std::u16string first;
    for (int i = 0; i < 6; ++i) {
      const std::string name = "show" + std::to_string(i) + ".png";
      const std::u16string path = TestProgram::SavePhoto(folder, name.c_str(), 1200, 760, colours[i]);
      ASSERT_FALSE(path.empty());
      if (i == 0) first = path;
    }
    const std::string script = "idle\npump\npost " + std::to_string(ID_VIEW_SLIDE_SHOW) +
                               "\npump\nwait 800\naim id " + std::to_string(ID_SLIDESHOW_PLAY) +
                               "\nmouse click 6 6\nwait 300\nwhere\nwait 4500\naim id " +
                               std::to_string(c.button) + "\nmouse click 6 6\nwait 10000\nquit\n";
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(TestProgram::Start(folder, script, first, process, true));
    const ScreenProgram::cProgramEnd end{process};
    ASSERT_TRUE(ScreenProgram::WaitForWhere(process, folder).complete);
    auto showing = [&] {
      // Near the top right corner: the dialogs come up centred or at the top left.
      const std::uint32_t colour = ScreenColourAt(GetSystemMetrics(SM_CXSCREEN) - 100, 60);
      for (int i = 0; i < 6; ++i)
        if (ScreenCheck::Near(colour, colours[i] & 0xFFFFFF, 24)) return i;
      return -1;
    };
    HWND dialog = ShownDialogOtherThan(process.dwProcessId, nullptr, 15000);
    ASSERT_TRUE(dialog) << "no dialog came up";
    Sleep(300);
    const int behind = showing();
    ASSERT_GT(behind, 0) << "the show did not play before the dialog";
    // Two periods and more with the dialog up.
    for (int waited = 0; waited < 7000; waited += 500) {
      Sleep(500);
      const int shown = showing();
      EXPECT_EQ(shown, behind) << "the show moved on behind its dialog after " << waited + 500 << " ms";
      if (shown != behind) break;
    }
    // Cancelled, the dialog goes.
    const RECT cancel = ScreenProgram::ScreenRectOf(GetDlgItem(dialog, IDCANCEL));
    ScreenProgram::Click((cancel.left + cancel.right) / 2, (cancel.top + cancel.bottom) / 2, 500);
    for (int waited = 0; waited < 5000 && IsWindow(dialog) && IsWindowVisible(dialog); waited += 100) Sleep(100);
    ASSERT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog));
    int after = showing();
    for (int waited = 0; waited < 7000 && after == behind; waited += 200) {
      Sleep(200);
      after = showing();
    }
    if (c.playsAfter)
      EXPECT_NE(after, behind) << "the show did not go on after the dialog";
    else
      EXPECT_EQ(after, behind) << "the show did not stay paused after Options";
  }
}

// Save As from the show's tool bar, a name typed without a folder or an extension and
// Enter: the copy lands beside the picture, in the picture's own format. The dialog had
// opened in the program's folder on the document type, so the copy went there as a
// document. The show runs from a folder of its own, away from the program's.
TEST(SlideShowRoad, SaveAsOpensBesideThePictureOnItsType) {
  const struct {
    const char* name;
    const char* signature;  // the format's first bytes
  } cases[] = {{"photo.jpg", "\xFF\xD8\xFF"}, {"photo.png", "\x89PNG"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cScratchFolder folder;
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    std::filesystem::create_directories(folder.Path() / "pictures");
    const std::string name = std::string("pictures/") + c.name;
    const std::u16string photo = TestProgram::SavePhoto(folder, name.c_str(), 300, 200);
    ASSERT_FALSE(photo.empty());
    const std::string script = "idle\npump\npost " + std::to_string(ID_VIEW_SLIDE_SHOW) + "\npump\nwait 800\nwhere\naim id " +
                               std::to_string(ID_SLIDESHOW_SAVEAS) + "\nmouse click 6 6\nwait 60000\nquit\n";
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(TestProgram::Start(folder, script, photo, process, true));
    const ScreenProgram::cProgramEnd end{process};
    ASSERT_TRUE(ScreenProgram::WaitForWhere(process, folder).complete);
    // The system's save dialog: the one holding the file-type box (cmb1).
    HWND dialog = ScreenProgram::ShownDialogHolding(process.dwProcessId, 0x470, 20000);
    ASSERT_TRUE(dialog) << "no save dialog came up";
    SetForegroundWindow(dialog);
    Sleep(500);
    // The name box (cmb13 or edt1) clicked, its text chosen and typed over.
    HWND box = GetDlgItem(dialog, 0x47c);
    if (!box || !IsWindowVisible(box)) box = GetDlgItem(dialog, 0x480);
    ASSERT_TRUE(box);
    const RECT place = ScreenProgram::ScreenRectOf(box);
    ScreenProgram::Click(place.left + 20, (place.top + place.bottom) / 2, 300);
    ScreenProgram::Key(VK_END);
    ScreenProgram::KeyEvent(VK_SHIFT, true);
    ScreenProgram::Key(VK_HOME);
    ScreenProgram::KeyEvent(VK_SHIFT, false);
    ScreenProgram::TypeWithKeys(L"copy");
    ScreenProgram::Key(VK_RETURN, false, 500);
    const std::string copy = std::string("pictures/copy") + (c.name + std::strlen("photo"));
    std::string bytes;
    for (int waited = 0; waited < 30000 && bytes.size() < 8; waited += 250) {
      Sleep(250);
      bytes = cScratchFolder::ReadBytes(folder.File(copy.c_str()));
    }
    std::vector<std::string> stray;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
      if (entry.path().filename().string().rfind("copy", 0) == 0) stray.push_back(entry.path().string());
    ASSERT_GE(bytes.size(), 8u) << "no " << copy << "; files named copy: " << ::testing::PrintToString(stray);
    EXPECT_EQ(bytes.compare(0, std::strlen(c.signature), c.signature), 0) << "the copy is not in the picture's format";
    EXPECT_EQ(stray.size(), 1u) << ::testing::PrintToString(stray);
  }
}
