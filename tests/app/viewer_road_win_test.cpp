// The picture viewer in the real program, as a user meets it with maximised tabs: a
// picture turned in the View tab and that tab closed by its close box asks "Save changes"
// over the tabs as they were, Cancel leaves every tab maximised and the picture open, and
// No closes the tab and leaves the file as it was. A damaged file opened from the
// browser is reported by one message, and Previous stays on when it is the folder's last.
// The slide show's tool bar gives every access key one button.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

// How many pixels of the rectangle differ between the shots, leaving out the hole.
int DifferingOutside(const cShot& a, const cShot& b, RECT r, RECT hole) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (!(x >= hole.left && x < hole.right && y >= hole.top && y < hole.bottom)) n += a.At(x, y) != b.At(x, y);
  return n;
}

// A script's opening steps: the browse window, with the file the current one of its list.
std::string BrowsingTo(const std::u16string& file) {
  return "idle\npost " + std::to_string(ID_WINDOW_BROWSE) + "\nidle\nlistfocus " + Utf16ToUtf8(file) + "\nidle\npump\n";
}

}  // namespace

TEST(ViewerRoad, ClosingAChangedViewTabAsksFirstAndCancelKeepsTheTabsMaximised) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  folder.Write("MorlavenProConfig.asl",
               Utf16LeBytes(u"MorlavenPro = {\r\n\tMainFrame = {\r\n\t\tMDIMaximize = true\r\n\t}\r\n};\r\n"));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 160, 90, 0xFFD02020u);
  ASSERT_FALSE(photo.empty());
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", photo, process, true));
  const cProgramEnd end{process};
  const cWhere where = WaitForWhere(process, folder);
  ASSERT_TRUE(where.complete);
  const cTab* tab = where.Tab("View");
  ASSERT_TRUE(tab) << "no View tab";
  ASSERT_LT(tab->close.left, tab->close.right) << "the View tab has no close box";
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(main);
  HWND view = VisibleChildOfClass(main, L"MvViewFrame");
  ASSERT_TRUE(view) << "the picture is not in the viewer";
  HWND client = GetParent(view);
  ASSERT_TRUE(IsZoomed(view));
  SetForegroundWindow(main);
  Sleep(300);

  // Ctrl+Right turns the picture: the viewer's picture is changed.
  const RECT inside = ClientScreenRectOf(client);
  MoveTo(inside.left + 5, inside.bottom - 5);
  Key(VK_RIGHT, true, 800);
  const cShot before = Grab(inside);

  Click((tab->close.left + tab->close.right) / 2, (tab->close.top + tab->close.bottom) / 2, 100);
  // The pointer leaves the tab, so that its hover picture does not cover the window.
  MoveTo(inside.left + 5, inside.bottom - 5);
  HWND ask = ShownDialogHolding(process.dwProcessId, IDCANCEL);
  ASSERT_TRUE(ask) << "closing the changed picture did not ask";
  Sleep(500);
  // While the question shows, the tabs are as they were: maximised, nothing restored.
  EXPECT_TRUE(IsZoomed(view)) << "the View tab was restored before the question";
  const RECT asked = ScreenRectOf(ask);
  const int moved = DifferingOutside(before, Grab(inside), inside, asked);
  EXPECT_LT(moved, 200) << moved << " pixels of the window changed before the question was answered";

  PostMessageW(ask, WM_COMMAND, IDCANCEL, 0);
  Sleep(1000);
  EXPECT_TRUE(IsWindow(view)) << "Cancel closed the picture";
  EXPECT_TRUE(IsZoomed(view)) << "Cancel left the tabs restored";
  const cShot after = Grab(inside);
  const int changed = PixelsDiffering(before, after);
  EXPECT_LT(changed, 200) << changed << " pixels differ after Cancel";
  if (changed >= 200) {
    SaveShot(before, L"viewer_close_before.bmp");
    SaveShot(after, L"viewer_close_after.bmp");
  }

  // Asked again and answered No: the tab goes, the file on disk untouched.
  Click((tab->close.left + tab->close.right) / 2, (tab->close.top + tab->close.bottom) / 2, 100);
  MoveTo(inside.left + 5, inside.bottom - 5);
  HWND again = ShownDialogHolding(process.dwProcessId, IDNO);
  ASSERT_TRUE(again) << "the second close did not ask";
  PostMessageW(again, WM_COMMAND, IDNO, 0);
  Sleep(1000);
  EXPECT_FALSE(IsWindow(view)) << "No did not close the View tab";
  const std::u16string path = photo;
  Painter::cPicture kept;
  PictureFile::cPictureFileFactory factory;
  ASSERT_TRUE(factory.LoadPicture(kept, path.c_str()));
  EXPECT_EQ(kept.width, 160);
  EXPECT_EQ(kept.height, 90);
  PostMessageW(main, WM_CLOSE, 0, 0);
}

// A damaged file chosen in the browse window (Enter on it) is reported once, by one
// message that names it and says why, and the viewer stays usable after it.
TEST(ViewerRoad, ADamagedFileOpenedFromTheBrowserIsReportedOnce) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "pics");
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/a.png", 32, 24).empty());
  folder.Write("pics/broken.jpg", "not a picture");
  const std::u16string broken = TestProgram::Windows(folder.File("pics/broken.jpg"));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, BrowsingTo(broken) + "where\n", u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  HWND list = VisibleChildWithId(main, IDC_FILE_LIST);
  ASSERT_TRUE(list) << "no file list in the browse window";
  ASSERT_EQ(GetForegroundWindow(), main);

  Key(VK_RETURN, false, 300);
  int messages = 0;
  std::wstring first;
  for (int waited = 0; waited < 6000; waited += 100) {
    HWND box = TopWindow(process.dwProcessId, L"#32770");
    if (!box) {
      Sleep(100);
      continue;
    }
    ++messages;
    if (first.empty()) first = TextOf(GetDlgItem(box, 0xFFFF));
    // Given time to paint, its text is on the screen.
    const RECT shown = ClientScreenRectOf(box);
    int ink = 0;
    for (int paint = 0; paint < 20 && ink <= 50; ++paint) {
      Sleep(100);
      ink = Grab(shown).CountDark(shown);
    }
    EXPECT_GT(ink, 50) << "message " << messages << " shows no text";
    SetForegroundWindow(box);
    Key(VK_RETURN, false, 600);
    waited = 3000;  // the next one, when any, comes at once
  }
  EXPECT_EQ(messages, 1) << "one damaged file gave " << messages << " messages";
  EXPECT_NE(first.find(AsWchar(broken.c_str())), std::wstring::npos) << first.c_str();
  HWND view = VisibleChildOfClass(main, L"MvViewFrame");
  EXPECT_TRUE(view) << "the viewer did not come up";
  PostMessageW(main, WM_CLOSE, 0, 0);
}

// Delete on the viewed picture asks the shell's question first. Answered No, the file
// stays and so does the view: the picture shown is still the one the user kept.
TEST(ViewerRoad, DeleteAnsweredNoStaysOnThePicture) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "pics");
  const std::u16string red = TestProgram::SavePhoto(folder, "pics/a.png", 200, 150, 0xFFD02020u);
  ASSERT_FALSE(red.empty());
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/b.png", 200, 150, 0xFF2040D0u).empty());
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", red, process, true));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = TopWindow(process.dwProcessId, L"MorlavenPro");
  ASSERT_TRUE(main);
  HWND view = VisibleChildOfClass(main, L"MvViewFrame");
  ASSERT_TRUE(view) << "the picture is not in the viewer";
  SetForegroundWindow(main);
  Sleep(300);
  const RECT inside = ClientScreenRectOf(view);
  auto reds = [&] {
    const cShot shot = Grab(inside);
    int n = 0;
    for (std::uint32_t c : shot.pixels) n += (c >> 16 & 255) > 180 && (c >> 8 & 255) < 80 && (c & 255) < 80;
    return n;
  };
  MoveTo(inside.left + 5, inside.bottom - 5);
  Click(inside.left + 5, inside.bottom - 5, 300);
  ASSERT_GT(reds(), 5000) << "the red picture is not shown";

  Key(VK_DELETE, false, 300);
  HWND ask = ShownDialogHolding(process.dwProcessId, IDNO);
  ASSERT_TRUE(ask) << "Delete asked nothing";
  Sleep(300);
  const RECT no = ScreenRectOf(GetDlgItem(ask, IDNO));
  Click((no.left + no.right) / 2, (no.top + no.bottom) / 2, 1000);
  EXPECT_FALSE(IsWindow(ask) && IsWindowVisible(ask)) << "the question is still up";
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "pics" / "a.png")) << "No deleted the file";
  EXPECT_GT(reds(), 5000) << "the view left the picture the user kept";
  PostMessageW(main, WM_CLOSE, 0, 0);
}

// The slide show button with a damaged file as the browse list's current item: the show
// cannot start, and the user is told which file and why, as the viewer tells it: a file
// that is no picture of its kind, and one cut short, each by its own reason.
TEST(ViewerRoad, ASlideShowFromADamagedFileSaysWhy) {
  struct cCase {
    const char* name;
    const wchar_t* why;
  } const cases[] = {
      {"broken.jpg", L"Unknown file format."},
      {"short.bmp", L"The file is damaged or cut short."},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    cScratchFolder folder;
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    std::filesystem::create_directories(folder.Path() / "pics");
    ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/a.png", 32, 24).empty());
    folder.Write("pics/broken.jpg", "not a picture");
    // A whole BMP's header with a third of its rows.
    ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/whole.bmp", 64, 48).empty());
    const std::filesystem::path whole = folder.Path() / "pics" / "whole.bmp";
    const std::uintmax_t size = std::filesystem::file_size(whole);
    std::filesystem::copy_file(whole, folder.Path() / "pics" / "short.bmp");
    std::filesystem::resize_file(folder.Path() / "pics" / "short.bmp", size / 3);
    const std::u16string broken = TestProgram::Windows(folder.File(std::string("pics/") + c.name));
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(TestProgram::Start(folder, BrowsingTo(broken) + "where\n", u"", process));
    const cProgramEnd end{process};
    const cWhere where = WaitForWhere(process, folder);
    ASSERT_TRUE(where.complete);
    const cButton* show = where.Button(ID_VIEW_SLIDE_SHOW);
    ASSERT_TRUE(show) << "no slide show button";
    HWND main = MainWindowInFront(process.dwProcessId);
    ASSERT_TRUE(main);
    ASSERT_EQ(GetForegroundWindow(), main);

    Click((show->rect.left + show->rect.right) / 2, (show->rect.top + show->rect.bottom) / 2, 300);
    HWND box = nullptr;
    for (int waited = 0; waited < 5000 && !box; waited += 100) {
      box = TopWindow(process.dwProcessId, L"#32770");
      if (!box) Sleep(100);
    }
    ASSERT_TRUE(box) << "the slide show from a damaged file said nothing";
    const std::wstring text = TextOf(GetDlgItem(box, 0xFFFF));
    EXPECT_NE(text.find(AsWchar(broken.c_str())), std::wstring::npos) << text.c_str();
    EXPECT_NE(text.find(c.why), std::wstring::npos) << text.c_str();
    const RECT shown = ClientScreenRectOf(box);
    int ink = 0;
    for (int paint = 0; paint < 20 && ink <= 50; ++paint) {
      Sleep(100);
      ink = Grab(shown).CountDark(shown);
    }
    EXPECT_GT(ink, 50) << "the message shows no text";
    SetForegroundWindow(box);
    Key(VK_RETURN, false, 600);
    EXPECT_FALSE(TopWindow(process.dwProcessId, L"Slide Show")) << "a show came up";
    PostMessageW(main, WM_CLOSE, 0, 0);
  }
}

// The pointer rests on a document's tab, so its picture shows under the tab; a modal
// dialog then comes up by the keyboard (Ctrl+N) with the pointer still there. The
// picture must go: it stood over the dialog, a topmost window the user cannot move.
TEST(ViewerRoad, TheTabsHoverPictureGoesWhenAModalDialogComesUp) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 300, 200, 0xFFD02020u);
  ASSERT_FALSE(photo.empty());
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", photo, process));
  const cProgramEnd end{process};
  const cWhere where = WaitForWhere(process, folder);
  ASSERT_TRUE(where.complete);
  const cTab* tab = nullptr;
  for (const cTab& t : where.tabs)
    if (t.caption.find("photo") != std::string::npos) tab = &t;
  ASSERT_TRUE(tab) << "no tab for the photo";
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  // Below the tab, where the picture shows: its reds, over those shown there before.
  const RECT below{std::max(0L, tab->rect.left - 100), tab->rect.bottom, tab->rect.right + 100, tab->rect.bottom + 140};
  auto reds = [&](RECT hole) {
    const cShot shot = Grab(below);
    int n = 0;
    for (int y = below.top; y < below.bottom; ++y)
      for (int x = below.left; x < below.right; ++x) {
        if (x >= hole.left && x < hole.right && y >= hole.top && y < hole.bottom) continue;
        const std::uint32_t c = shot.At(x, y);
        n += (c >> 16 & 255) > 180 && (c >> 8 & 255) < 80 && (c & 255) < 80;
      }
    return n;
  };
  const int before = reds(RECT{});
  MoveTo((tab->rect.left + tab->rect.right) / 2, (tab->rect.top + tab->rect.bottom) / 2);
  Sleep(100);
  MoveTo((tab->rect.left + tab->rect.right) / 2 + 2, (tab->rect.top + tab->rect.bottom) / 2);
  Sleep(1800);
  const int shown = reds(RECT{});
  ASSERT_GT(shown, before + 500) << "the tab's picture did not show";

  Key('N', true, 300);
  HWND ask = ShownDialogHolding(process.dwProcessId, IDCANCEL);
  ASSERT_TRUE(ask) << "Ctrl+N brought no dialog";
  Sleep(800);
  const int asked = reds(ScreenRectOf(ask));
  EXPECT_LE(asked, before + 50) << "the tab's picture stayed up over the dialog";
  SetForegroundWindow(ask);
  PostMessageW(ask, WM_COMMAND, IDCANCEL, 0);
  Sleep(300);
  PostMessageW(main, WM_CLOSE, 0, 0);
}

namespace {

// How many pixels of the rectangle are of a strong colour: a shown command's icon has
// them, a greyed one none.
int VividPixels(RECT r) {
  const cShot shot = Grab(r);
  int n = 0;
  for (std::uint32_t c : shot.pixels) {
    const int red = c >> 16 & 255, green = c >> 8 & 255, blue = c & 255;
    n += std::max({red, green, blue}) - std::min({red, green, blue}) > 100;
  }
  return n;
}

}  // namespace

// The last file of a folder is damaged and chosen in the browse window (Enter): the viewer
// comes up at that place of the folder and tells why it cannot show it. Previous must be
// on, as the earlier pictures are there, and it steps back to the picture before.
TEST(ViewerRoad, PreviousIsOnAfterTheDamagedLastFileFailedToOpen) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "pics");
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/a.png", 300, 200, 0xFF4080C0u).empty());
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "pics/b.png", 300, 200, 0xFFE03020u).empty());
  folder.Write("pics/c.jpg", "not a picture");
  const std::u16string broken = TestProgram::Windows(folder.File("pics/c.jpg"));
  // Enter on the file in the list; the script goes on once the message is answered.
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(
      folder, BrowsingTo(broken) + "tap " + std::to_string(VK_RETURN) + "\nidle\npump\nwait 500\nwhere\n", u"", process));
  const cProgramEnd end{process};
  HWND box = WaitForMessageBox(process.dwProcessId, 90000);
  ASSERT_TRUE(box) << "the damaged file was not told of";
  EXPECT_NE(TextOf(GetDlgItem(box, 0xFFFF)).find(L"c.jpg"), std::wstring::npos);
  Sleep(300);
  SetForegroundWindow(box);
  Key(VK_RETURN, false, 500);
  const cWhere where = WaitForWhere(process, folder);
  ASSERT_TRUE(where.complete);
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  HWND view = VisibleChildOfClass(main, L"MvViewFrame");
  ASSERT_TRUE(view) << "the viewer did not come up";
  const cButton* previous = where.Button(ID_FILE_PREV);
  const cButton* next = where.Button(ID_FILE_NEXT);
  ASSERT_TRUE(previous && next) << "no Previous or Next button";
  const RECT inside = ClientScreenRectOf(view);
  MoveTo(inside.left + 5, inside.bottom - 5);
  Sleep(1000);
  EXPECT_EQ(VividPixels(next->rect), 0) << "Next is on at the last file";
  EXPECT_GT(VividPixels(previous->rect), 5) << "Previous is grey though earlier pictures are there";

  Click((previous->rect.left + previous->rect.right) / 2, (previous->rect.top + previous->rect.bottom) / 2, 300);
  MoveTo(inside.left + 5, inside.bottom - 5);
  Sleep(1500);
  // Beside the centre, where a selected picture shows its centre mark.
  const std::uint32_t shown =
      Grab(inside).At((inside.left + inside.right) / 2 + 40, (inside.top + inside.bottom) / 2 + 30) & 0xFFFFFF;
  EXPECT_EQ(shown, 0xE03020u) << "Previous did not step back to b.png";
  PostMessageW(main, WM_CLOSE, 0, 0);
}

// The slide show's floating tool bar in each language: every access key of its buttons
// names one button (Korean's 실제 크기(A) and 다른 이름으로 저장(A) shared one). The
// program lists the texts of its windows while the show runs.
TEST(ViewerRoad, TheSlideShowsToolBarGivesEveryKeyOneButton) {
  const struct {
    const wchar_t* language;
    const char* actualSize;  // the text its Actual Size button shows
  } cases[] = {{L"/language:English", "\"&Actual Size\""}, {L"/language:Korean", "\"실제 크기(&A)\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actualSize);
    cScratchFolder folder;
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 300, 200);
    ASSERT_FALSE(photo.empty());
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(TestProgram::Start(folder,
                                   "idle\npump\npost " + std::to_string(ID_VIEW_SLIDE_SHOW) +
                                       "\npump\nwait 800\ntexts\naim main\ntap 27\nwait 300\nquit\n",
                                   photo, process, true, c.language));
    EXPECT_TRUE(TestProgram::WaitForEnd(process, 120000));
    const std::string bytes = cScratchFolder::ReadBytes(TestProgram::LogOf(folder));
    ASSERT_GT(bytes.size(), 2u);
    const std::string log =
        Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2));
    // The tool bar's buttons: the window lines from the listing's start to the show itself.
    const std::size_t from = log.find("texts\r\n"), to = log.find("w MvSlideShowView", from);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos) << "the slide show did not come up";
    const std::string bar = log.substr(from, to - from);
    EXPECT_NE(bar.find(c.actualSize), std::string::npos) << bar;
    std::map<std::string, std::vector<std::string>> byKey;
    std::istringstream lines(bar);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("w Button ", 0) != 0) continue;
      const std::size_t open = line.find('"'), close = line.rfind('"');
      const std::string text = line.substr(open + 1, close - open - 1);
      const std::size_t amp = text.find('&');
      if (amp == std::string::npos || amp + 1 >= text.size()) continue;
      byKey[std::string(1, char(std::toupper(static_cast<unsigned char>(text[amp + 1]))))].push_back(text);
    }
    EXPECT_GE(byKey.size(), 8u) << bar;
    for (const auto& [key, texts] : byKey)
      EXPECT_EQ(texts.size(), 1u) << "key " << key << " on " << ::testing::PrintToString(texts);
  }
}
