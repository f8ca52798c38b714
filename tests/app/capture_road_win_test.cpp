// Screen capture driven as a user drives it, with Notepad (a program of its own) beside
// the program: the window pick marks the window under the pointer in red as the pointer
// moves, a quick click over Notepad saves Notepad's pixels, Esc brings the program back
// with nothing written; the result shows in the main window's status bar; the option
// page's "Other program:" shows its path box and its "..." button.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

constexpr int kWindowCaptureButton = 4023, kFullScreenButton = 4024;
constexpr const wchar_t* kCopied = L"The image is copied to the clipboard.";
constexpr const wchar_t* kSaved = L"The image is saved.";

bool WaitFor(const std::function<bool()>& done, int ms) {
  for (int waited = 0; waited <= ms; waited += 50) {
    if (done()) return true;
    Sleep(50);
  }
  return false;
}

// Notepad, a process of its own, ended whichever way the test leaves.
struct cNotepad {
  PROCESS_INFORMATION process{};
  HWND window = nullptr, edit = nullptr;
  bool Start(const RECT& place) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    wchar_t command[] = L"notepad.exe";
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return false;
    WaitFor([&] {
      window = TopWindow(process.dwProcessId, L"Notepad");
      return window != nullptr;
    }, 10000);
    if (!window) return false;
    SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    edit = FindWindowExW(window, nullptr, L"Edit", nullptr);
    Sleep(300);
    return edit != nullptr;
  }
  ~cNotepad() {
    if (!process.hProcess) return;
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
};

// The program's visible window with the text ("MarkWindow", "ClickWindow"); null when none.
HWND ShownWindowWithText(DWORD processId, const wchar_t* text) {
  struct cFindText {
    DWORD process;
    const wchar_t* text;
    HWND found = nullptr;
  } find{processId, text};
  EnumWindows(
      [](HWND window, LPARAM data) {
        auto* f = reinterpret_cast<cFindText*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t own[64] = {};
        GetWindowTextW(window, own, 64);
        if (owner != f->process || !IsWindowVisible(window) || wcscmp(own, f->text) != 0) return TRUE;
        f->found = window;
        return FALSE;
      },
      LPARAM(&find));
  return find.found;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Red(std::uint32_t rgb) { return ((rgb >> 16) & 0xFF) > 200 && ((rgb >> 8) & 0xFF) < 60 && (rgb & 0xFF) < 60; }

// The program on its capture tab, saving every capture as PNG into "shots" (copied to the
// clipboard, handed to no program), Notepad beside it and uncovered once the program hides.
class CaptureRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    std::filesystem::create_directories(folder.Path() / "shots");
    std::u16string escaped;
    for (char16_t c : TestProgram::Windows(folder.File("shots")))
      escaped += c == u'\\' ? std::u16string(u"\\\\") : std::u16string(1, c);
    const std::u16string settings =
        u"\xFEFFMorlavenPro = {\r\n\tScreenCapture = {\r\n\t\tCheckedSaveFile = true,\r\n"
        u"\t\tCheckedCopyClipboard = true,\r\n\t\tCheckedAssociatedProgram = false,\r\n" +
        std::u16string(confirmSaving ? u"\t\tConfirmSaving = true,\r\n" : u"") +
        u"\t\tSaveFileFormat = \"png\",\r\n\t\tSaveFilePath = \"" + escaped + u"\"\r\n\t}\r\n};\r\n";
    folder.Write("MorlavenProConfig.asl",
                 std::string(reinterpret_cast<const char*>(settings.data()), settings.size() * sizeof(char16_t)));
    ASSERT_TRUE(notepad.Start(RECT{60, 140, 560, 540}));
    ASSERT_TRUE(TestProgram::Start(folder, "post 4010\npump\nwait 500\nwhere\n", u"", process));
    end.emplace(process);
    ASSERT_TRUE(WaitForWhere(process, folder).complete);
    main = MainWindowInFront(process.dwProcessId);
    ASSERT_TRUE(main);
  }

  // Clicks the capture dialog's button and waits until the program has hidden.
  void StartMode(int button) {
    HWND control = VisibleChildWithId(main, button);
    ASSERT_TRUE(control) << "no visible button " << button;
    const RECT r = ScreenRectOf(control);
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2, 100);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }, 5000)) << "the program did not hide";
  }

  // Moves the pointer over Notepad's page in steps, as a hand does, and waits until the
  // red mark stands around the page on the screen.
  void PointAtNotepad() {
    const RECT page = ScreenRectOf(notepad.edit);
    for (int i = 0; i <= 10; ++i) {
      MoveTo(page.left + 40 + i * 20, page.top + 40 + i * 15);
      Sleep(30);
    }
    HWND mark = nullptr;
    const bool marked = WaitFor([&] {
      mark = ShownWindowWithText(process.dwProcessId, L"MarkWindow");
      return mark && SameRect(ScreenRectOf(mark), page);
    }, 3000);
    ASSERT_TRUE(marked) << "no mark around Notepad's page";
    // The frame is drawn where a user sees it: red in the middle of each edge, Notepad's
    // white page inside.
    const cShot shot = Grab(page);
    const int midX = (page.left + page.right) / 2, midY = (page.top + page.bottom) / 2;
    bool framed = false;
    WaitFor([&] {
      const cShot now = Grab(page);
      framed = Red(now.At(page.left + 2, midY)) && Red(now.At(page.right - 3, midY)) && Red(now.At(midX, page.top + 2)) &&
               Red(now.At(midX, page.bottom - 3));
      return framed;
    }, 2000);
    if (!framed) SaveShot(Grab(RECT{0, 0, 1280, 800}), L"capture_road_mark.bmp");
    EXPECT_TRUE(framed) << "the red frame is not on the screen around Notepad's page (capture_road_mark.bmp)";
    (void)shot;
  }

  std::u16string SavedFile() {
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "shots"))
      if (entry.path().extension() == ".png") return entry.path().u16string();
    return {};
  }

  // The status bar on the screen: shown, its text the message, its text drawn.
  void ExpectStatus(const wchar_t* message) {
    HWND status = Descendant(main, ID_VIEW_STATUS_BAR);
    ASSERT_TRUE(status) << "the main window has no status bar";
    std::wstring shown;
    WaitFor([&] {
      shown = TextOf(status);
      return shown == message;
    }, 5000);
    EXPECT_TRUE(IsWindowVisible(status)) << "the status bar is hidden on the capture tab";
    EXPECT_EQ(shown, message);
    Sleep(300);
    const RECT r = ScreenRectOf(status);
    EXPECT_GE(Grab(RECT{r.left, r.top, std::min<LONG>(r.right, r.left + 400), r.bottom}).CountDark(
                  RECT{r.left, r.top, std::min<LONG>(r.right, r.left + 400), r.bottom}),
              20)
        << "no text drawn in the status bar";
  }

  bool confirmSaving = false;
  cScratchFolder folder;
  cNotepad notepad;
  PROCESS_INFORMATION process{};
  std::optional<cProgramEnd> end;
  HWND main = nullptr;
};

// The pick marks Notepad's page as the pointer comes over it; a quick click there (no
// pause between the move and the press) captures it: the program comes back, the file
// holds Notepad's white page, and the status bar says the picture was copied.
TEST_F(CaptureRoad, AQuickClickOverNotepadSavesItsPixels) {
  ASSERT_NO_FATAL_FAILURE(StartMode(kWindowCaptureButton));
  ASSERT_NO_FATAL_FAILURE(PointAtNotepad());
  const RECT page = ScreenRectOf(notepad.edit);
  const int x = page.left + 200, y = page.top + 180;
  MoveTo(x, y);
  Send(MouseAt(x, y, MOUSEEVENTF_LEFTDOWN));
  Send(MouseAt(x, y, MOUSEEVENTF_LEFTUP));
  std::u16string saved;
  const bool written = WaitFor([&] {
    saved = SavedFile();
    return !saved.empty();
  }, 10000);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, 5000)) << "the program stayed hidden";
  ASSERT_TRUE(written) << "the quick click captured nothing";
  Sleep(500);
  Painter::cPicture loaded, picture;
  ASSERT_TRUE(PictureFile::cPictureFileFactory().LoadPicture(loaded, saved.c_str()));
  picture.Assign(loaded);
  EXPECT_EQ(picture.width, page.right - page.left);
  EXPECT_EQ(picture.height, page.bottom - page.top);
  // Notepad's empty page is white; the red mark and the click square were off the screen.
  int white = 0, red = 0, total = 0;
  for (int py = 0; py < picture.height; py += 3)
    for (int px = 0; px < picture.width; px += 3, ++total) {
      const std::uint32_t c = picture.GetPixel(px, py) & 0xFFFFFF;
      white += c == 0xFFFFFF;
      red += Red(c);
    }
  EXPECT_GT(white, total * 8 / 10) << white << " of " << total;
  EXPECT_EQ(red, 0);
  ExpectStatus(kCopied);
}

// Esc while picking, with Notepad in front and holding the keyboard (as after a click on
// it): the program comes back and nothing is written.
TEST_F(CaptureRoad, EscEndsThePickWithNothingWritten) {
  ASSERT_NO_FATAL_FAILURE(StartMode(kWindowCaptureButton));
  ASSERT_NO_FATAL_FAILURE(PointAtNotepad());
  SetForegroundWindow(notepad.window);
  ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == notepad.window; }, 3000));
  Key(VK_ESCAPE, false, 0);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, 5000)) << "Esc left the program hidden";
  EXPECT_FALSE(ShownWindowWithText(process.dwProcessId, L"MarkWindow")) << "the mark stayed on the screen";
  // The pick's hint went with it: the tab's greeting is back.
  ExpectStatus(L"Welcome Tollivar");
  Sleep(1500);
  EXPECT_TRUE(SavedFile().empty());
}

// The capture tab greets in the status bar; the whole screen by its button brings the
// program back with "copied" there; after a menu's descriptions took the bar, the next
// capture (key F) says "copied" again.
TEST_F(CaptureRoad, TheStatusBarShowsTheFullScreenResult) {
  ExpectStatus(L"Welcome Tollivar");
  ASSERT_NO_FATAL_FAILURE(StartMode(kFullScreenButton));
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, 5000)) << "the program stayed hidden";
  EXPECT_TRUE(WaitFor([&] { return !SavedFile().empty(); }, 10000)) << "nothing saved";
  ExpectStatus(kCopied);
  HWND status = Descendant(main, ID_VIEW_STATUS_BAR);
  ASSERT_TRUE(status);
  // The File menu opened and closed with keys: its items describe themselves there.
  ASSERT_TRUE(MainWindowInFront(process.dwProcessId));
  KeyEvent(VK_MENU, true);
  Key('F', false, 50);
  KeyEvent(VK_MENU, false);
  Sleep(600);
  Key(VK_DOWN, false, 300);
  Key(VK_ESCAPE, false, 200);
  Key(VK_ESCAPE, false, 500);
  ASSERT_NE(TextOf(status), kCopied) << "the menu left the status bar as it was";
  Key('F', false, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }, 5000)) << "F did not capture";
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, 5000)) << "the program stayed hidden";
  ExpectStatus(kCopied);
}

class CaptureRoadConfirmed : public CaptureRoad {
 protected:
  void SetUp() override {
    confirmSaving = true;
    CaptureRoad::SetUp();
  }
};

// With Confirm Saving the save dialog names the file; once saved the status bar says so.
TEST_F(CaptureRoadConfirmed, TheStatusBarShowsTheSavedResult) {
  ASSERT_NO_FATAL_FAILURE(StartMode(kFullScreenButton));
  HWND save = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    save = TopWindow(process.dwProcessId, L"#32770");
    return save && Descendant(save, IDOK);
  }, 10000)) << "no save dialog";
  Sleep(500);
  // The dialog's own file name (in the shots folder) is taken as offered.
  Key(VK_RETURN, false, 0);
  EXPECT_TRUE(WaitFor([&] { return !SavedFile().empty(); }, 10000)) << "nothing saved";
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, 5000)) << "the program stayed hidden";
  ExpectStatus(kSaved);
}

// Options > Screen Capture: choosing "Other program:" with a click shows its path box and
// its "..." button on the screen; choosing another program hides them again.
TEST(CaptureOptionRoad, OtherProgramShowsItsPathAndItsButton) {
  constexpr int kPageList = 1690, kOtherProgram = 4053, kPaintOrFirst = 4050, kProgramPath = 4031,
                kChooseProgram = 4036;
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", u"", process));
  cProgramEnd end{process};
  const cWhere where = WaitForWhere(process, folder);
  ASSERT_TRUE(where.complete);
  ASSERT_TRUE(MainWindowInFront(process.dwProcessId));
  const cButton* options = where.Button(ID_TOOL_OPTIONS);
  ASSERT_TRUE(options);
  Click((options->rect.left + options->rect.right) / 2, (options->rect.top + options->rect.bottom) / 2, 1500);
  HWND dialog = ShownDialogHolding(process.dwProcessId, kPageList);
  ASSERT_TRUE(dialog) << "the option dialog did not open";
  // The page list's rows one after the other until the capture page is on show.
  HWND list = Descendant(dialog, kPageList);
  HWND other = nullptr;
  for (int row = 0; row < 16 && !other; ++row) {
    const RECT r = ScreenRectOf(list);
    Click(r.left + 30, r.top + 8 + 17 * row, 600);
    HWND radio = Descendant(dialog, kOtherProgram);
    if (radio && IsWindowVisible(radio)) other = radio;
  }
  ASSERT_TRUE(other) << "no Screen Capture page";
  HWND path = Descendant(dialog, kProgramPath), choose = Descendant(dialog, kChooseProgram);
  ASSERT_TRUE(path && choose);
  ASSERT_FALSE(IsWindowVisible(path)) << "the path box shows before Other program: is chosen";
  const RECT radio = ScreenRectOf(other);
  Click(radio.left + 6, (radio.top + radio.bottom) / 2, 800);
  EXPECT_EQ(SendMessageW(other, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(IsWindowVisible(path)) << "no path box";
  EXPECT_TRUE(IsWindowVisible(choose)) << "no \"...\" button";
  EXPECT_EQ(TextOf(choose), L"...");
  // Both drawn where they stand (the pointer away, so that no tip covers them): the box
  // white inside a darker border, the button's dots dark on its face.
  MoveTo(5, 5);
  Sleep(800);
  const RECT boxPlace = ScreenRectOf(path), buttonPlace = ScreenRectOf(choose);
  const cShot box = Grab(boxPlace);
  EXPECT_GT(boxPlace.right - boxPlace.left, 40);
  EXPECT_EQ(box.At((boxPlace.left + boxPlace.right) / 2, (boxPlace.top + boxPlace.bottom) / 2), 0xFFFFFFu)
      << "the path box is not drawn";
  EXPECT_GE(box.CountDark(RECT{boxPlace.left, boxPlace.top, boxPlace.right, boxPlace.top + 1}, 200),
            (boxPlace.right - boxPlace.left) / 2)
      << "the path box has no border";
  EXPECT_GE(Grab(buttonPlace).CountDark(buttonPlace), 3) << "the \"...\" button is not drawn";
  // Another program's button hides them.
  HWND first = Descendant(dialog, kPaintOrFirst + 2);
  if (first && IsWindowEnabled(first)) {
    const RECT r = ScreenRectOf(first);
    Click(r.left + 6, (r.top + r.bottom) / 2, 800);
    EXPECT_FALSE(IsWindowVisible(path));
    EXPECT_FALSE(IsWindowVisible(choose));
  }
  HWND cancel = Descendant(dialog, IDCANCEL);
  if (cancel) {
    const RECT r = ScreenRectOf(cancel);
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2, 500);
  }
}

}  // namespace
