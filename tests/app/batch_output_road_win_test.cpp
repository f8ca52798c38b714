// The batch window's output folder in the real program, under real input: a "Path:" that
// cannot be made (it runs through a file) is refused at Start by a message naming it, with
// nothing written and the list's results left empty; a folder that does not exist yet is
// made by the run, which writes every picture into it. A run's failed rows say why (a
// damaged file, a result that cannot be written over) and the status bar ends with the
// run; closing the batch window with files listed asks first; a path longer than its box
// shows its end.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "document/scene.h"
#include "fileformats/native/batch_job.h"
#include "fileformats/native/mv_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

namespace {

using namespace ScreenProgram;

constexpr int kPathBox = 41245;

void ClickMiddle(HWND window, int settleMs = 300) {
  const RECT r = ScreenRectOf(window);
  Click((r.left + r.right) / 2, (r.top + r.bottom) / 2, settleMs);
}

// The program in Korean with the pictures of the folder batch\ in the batch window, its
// output section open and "Path:" chosen there.
class BatchOutputRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    std::filesystem::create_directories(folder.Path() / "batch");
  }

  // Starts the program once batch\ holds its pictures; the test goes on only when the
  // Start button and the path box are found.
  void OpenOutputPath() {
    const std::string drop(Utf16ToUtf8(TestProgram::Windows(folder.File("batch"))));
    ASSERT_TRUE(TestProgram::Start(folder,
                                   "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\nbatchdrop " + drop +
                                       "\nidle\npump\nwait 300\npost " + std::to_string(ID_BATCH_OUTPUT) +
                                       "\nidle\npump\nwhere\n",
                                   u"", process, false, L"/language:Korean"));
    end.emplace(process);
    where = WaitForWhere(process, folder);
    ASSERT_TRUE(where.complete);
    main = MainWindowInFront(process.dwProcessId);
    ASSERT_TRUE(main);
    start = where.Button(ID_BATCH_START);
    ASSERT_TRUE(start) << "no Start button on the tool bar";
    HWND radio = VisibleChildWithId(main, IDC_OUTPUT_RADIO_PATH);
    ASSERT_TRUE(radio) << "the output section is not shown";
    ClickMiddle(radio);
    box = VisibleChildWithId(main, kPathBox);
    ASSERT_TRUE(box);
  }

  // The path typed over the box's text, as the box then shows it.
  void TypePath(const std::wstring& path) {
    ClickMiddle(box, 200);
    Key('A', true, 100);
    TypeWithKeys(path);
    Sleep(300);
    ASSERT_EQ(TextOf(box), path);
  }

  void ClickStart(int settleMs = 500) {
    Click((start->rect.left + start->rect.right) / 2, (start->rect.top + start->rect.bottom) / 2, settleMs);
  }

  cScratchFolder folder;
  PROCESS_INFORMATION process{};
  std::optional<cProgramEnd> end;
  cWhere where;
  HWND main = nullptr, box = nullptr;
  const cButton* start = nullptr;
};

}  // namespace

TEST_F(BatchOutputRoad, AnOutputFolderThatCannotBeMadeIsRefusedAndAMissingOneIsMade) {
  for (const char* name : {"batch/a.png", "batch/b.jpg"})
    ASSERT_FALSE(TestProgram::SavePhoto(folder, name, 64, 48).empty()) << name;
  const std::wstring batch(AsWchar(TestProgram::Windows(folder.File("batch")).c_str()));
  // Through a file: no folder can be made there.
  const std::wstring blocked = batch + L"\\a.png\\out";
  const std::wstring missing(AsWchar(TestProgram::Windows(folder.File("made\\deeper")).c_str()));
  ASSERT_NO_FATAL_FAILURE(OpenOutputPath());

  ASSERT_NO_FATAL_FAILURE(TypePath(blocked));
  ClickStart();
  HWND message = WaitForMessageBox(process.dwProcessId, 3000);
  ASSERT_TRUE(message) << "a run into a folder that cannot be made started in silence";
  HWND text = GetDlgItem(message, 0xFFFF);
  const std::wstring said = text ? TextOf(text) : std::wstring();
  EXPECT_NE(said.find(blocked), std::wstring::npos) << "the message does not name the folder";
  EXPECT_NE(said.find(L"\xCD9C\xB825 \xD3F4\xB354"), std::wstring::npos) << "not in Korean";  // 출력 폴더
  const RECT shown = ClientScreenRectOf(message);
  EXPECT_GT(Grab(shown).CountDark(shown), 50) << "the message shows no text";
  Key(VK_RETURN, false, 800);
  EXPECT_FALSE(IsWindow(message) && IsWindowVisible(message)) << "Enter did not close the message";
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "batch" / "New")) << "something was written";

  // A folder two levels deep that does not exist: the run makes it and fills it.
  ASSERT_NO_FATAL_FAILURE(TypePath(missing));
  ClickStart();
  EXPECT_FALSE(WaitForMessageBox(process.dwProcessId, 500)) << "a folder that can be made was refused";
  for (int i = 0; i < 40 && !(std::filesystem::exists(folder.Path() / "made" / "deeper" / "a.png") &&
                               std::filesystem::exists(folder.Path() / "made" / "deeper" / "b.jpg"));
       ++i)
    Sleep(250);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "made" / "deeper" / "a.png"));
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "made" / "deeper" / "b.jpg"));
  PostMessageW(main, WM_CLOSE, 0, 0);
}

// Rows removed from the list while a run is paused are not converted when it resumes;
// the rows still listed are.
TEST_F(BatchOutputRoad, RowsRemovedWhileARunIsPausedAreNotConverted) {
  constexpr int kFiles = 16;
  auto nameOf = [](int i) { return std::string("p") + char('a' + i) + ".png"; };
  // Large pictures, so that a run takes long enough to be paused by hand.
  for (int i = 0; i < kFiles; ++i)
    ASSERT_FALSE(TestProgram::SavePhoto(folder, ("batch/" + nameOf(i)).c_str(), 3000, 2000).empty());
  const std::wstring out(AsWchar(TestProgram::Windows(folder.File("out")).c_str()));
  auto written = [&](int i) { return std::filesystem::exists(folder.Path() / "out" / nameOf(i)); };
  auto countWritten = [&] {
    int n = 0;
    for (int i = 0; i < kFiles; ++i) n += written(i) ? 1 : 0;
    return n;
  };

  ASSERT_NO_FATAL_FAILURE(OpenOutputPath());
  ASSERT_NO_FATAL_FAILURE(TypePath(out));
  HWND list = VisibleChildWithId(main, IDC_FILE_LIST);
  ASSERT_TRUE(list) << "no file list";
  const RECT rows = ScreenRectOf(list);

  // Start, then Pause by the same button at once.
  ClickStart(50);
  ClickStart(1500);
  const int before = countWritten();
  ASSERT_LE(before, kFiles - 5) << "the run ended before it could be paused";
  Sleep(1000);
  ASSERT_EQ(countWritten(), before) << "the run did not pause";

  // The last four rows: a row clicked, End, Shift+Up three times, Delete.
  Click(rows.left + 60, rows.top + 40, 600);
  Key(VK_END, false, 300);
  KeyEvent(VK_SHIFT, true);
  for (int i = 0; i < 3; ++i) Key(VK_UP, false, 150);
  KeyEvent(VK_SHIFT, false);
  Key(VK_DELETE, false, 800);

  // Resume and wait for the rest.
  ClickStart();
  // Until no file has come for six seconds: a removed one would come after the listed ones.
  for (int last = -1, still = 0; still < 24; Sleep(250)) {
    const int now = countWritten();
    still = now == last ? still + 1 : 0;
    last = now;
  }
  for (int i = 0; i < kFiles - 4; ++i) EXPECT_TRUE(written(i)) << nameOf(i) << " was not converted";
  for (int i = kFiles - 4; i < kFiles; ++i) EXPECT_FALSE(written(i)) << nameOf(i) << " was removed, yet converted";
  PostMessageW(main, WM_CLOSE, 0, 0);
}

namespace {

std::string EnglishText(int number) {
  const char16_t* text = FindBuiltinText(kEnglishTexts, kEnglishTextCount, std::uint32_t(number));
  return Utf16ToUtf8(text ? text : u"");
}

// The rows of the last state dump: path -> {result, new name or reason}.
std::map<std::string, std::pair<std::string, std::string>> BatchRows(const std::vector<std::string>& dump) {
  std::map<std::string, std::pair<std::string, std::string>> rows;
  for (const std::string& line : dump) {
    if (!ScreenCheck::StartsWith(line, "batchrow ")) continue;
    std::vector<std::string> fields;
    for (std::size_t open = line.find('['); open != std::string::npos; open = line.find('[', open + 1)) {
      const std::size_t close = line.find(']', open);
      if (close == std::string::npos) break;
      fields.push_back(line.substr(open + 1, close - open - 1));
      open = close;
    }
    if (fields.size() == 3) rows[fields[0]] = {fields[1], fields[2]};
  }
  return rows;
}

}  // namespace

// Three pictures, converted into batch\New\: one goes through; one is a JPEG cut short;
// one's result would replace a read-only file. The failed rows say why in the place of
// the new name, as a failed save says it, and the status bar ends with the run (the
// file cell on the last file, the text counting what went and what failed), where it
// used to stay at "1/3" with nothing said. Then Window > Close asks before the list goes:
// Escape keeps the window and its rows.
TEST(BatchFailureRoad, EachFailedRowSaysWhyAndClosingTheListAsksFirst) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "batch" / "New");
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "batch/good.png", 64, 48).empty());
  ASSERT_FALSE(TestProgram::SavePhoto(folder, "batch/locked.png", 64, 48).empty());
  const std::u16string damaged = TestProgram::SavePhoto(folder, "batch/damaged.jpg", 64, 48);
  ASSERT_FALSE(damaged.empty());
  std::string bytes = cScratchFolder::ReadBytes(damaged);
  bytes.resize(bytes.size() / 2);
  cScratchFolder::WriteBytes(damaged, bytes);
  folder.Write("batch/New/locked.png", "an earlier result, kept");
  const std::u16string locked = TestProgram::Windows(folder.File("batch/New/locked.png"));
  ASSERT_TRUE(SetFileAttributesW(AsWchar(locked.c_str()), FILE_ATTRIBUTE_READONLY));
  struct cUnlock {
    std::u16string path;
    ~cUnlock() { SetFileAttributesW(AsWchar(path.c_str()), FILE_ATTRIBUTE_NORMAL); }
  } unlock{locked};

  // The three files dropped, not their folder: the earlier result stays out of the list.
  std::string drops;
  for (const char* name : {"batch/damaged.jpg", "batch/good.png", "batch/locked.png"})
    drops += "batchdrop " + Utf16ToUtf8(TestProgram::Windows(folder.File(name))) + "\nidle\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder,
                                 "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\n" + drops +
                                     "pump\nwait 300\nwhere\nwait 12000\ndump state\nwhere\n",
                                 u"", process));
  const cProgramEnd end{process};
  const cWhere where = WaitForWhere(process, folder);
  ASSERT_TRUE(where.complete);
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  const cButton* start = where.Button(ID_BATCH_START);
  ASSERT_TRUE(start) << "no Start button on the tool bar";
  Click((start->rect.left + start->rect.right) / 2, (start->rect.top + start->rect.bottom) / 2, 500);

  // The dump after the run, and the list's cells as drawn then.
  std::vector<std::string> log;
  for (int i = 0; i < 240; ++i, Sleep(250)) {
    log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
    if (std::count(log.begin(), log.end(), std::string("where-end")) >= 2) break;
  }
  ASSERT_EQ(std::count(log.begin(), log.end(), std::string("where-end")), 2) << "the script did not reach its end";
  const auto rows = BatchRows(log);
  const std::string batch = Utf16ToUtf8(TestProgram::Windows(folder.File("batch")));
  ASSERT_EQ(rows.size(), 3u);
  const auto good = rows.find(batch + "\\good.png"), cut = rows.find(batch + "\\damaged.jpg"),
             held = rows.find(batch + "\\locked.png");
  ASSERT_TRUE(good != rows.end() && cut != rows.end() && held != rows.end());
  EXPECT_EQ(good->second, std::make_pair(std::string("True"), std::string("good.png")));
  EXPECT_EQ(cut->second.first, "False");
  EXPECT_TRUE(cut->second.second == EnglishText(IDS_FILE_CUT_SHORT) ||
              cut->second.second == EnglishText(IDS_UNKNOWN_FILE_FORMAT))
      << "the damaged file's row says: [" << cut->second.second << "]";
  EXPECT_EQ(held->second.first, "False");
  EXPECT_EQ(held->second.second, EnglishText(IDS_FILE_IS_READ_ONLY));
  EXPECT_EQ(cScratchFolder::ReadBytes(locked), "an earlier result, kept");
  // The status bar: the file cell on the last file, the text saying how the run went.
  std::string status;
  for (const std::string& line : log)
    if (ScreenCheck::StartsWith(line, "status mode ")) status = line;
  EXPECT_NE(status.find("33228=[3/3]"), std::string::npos) << status;
  char finished[256];
  std::snprintf(finished, sizeof finished, EnglishText(IDS_BATCH_RUN_FINISHED).c_str(), 1, 2);
  EXPECT_NE(status.find(std::string("=[") + finished + "]"), std::string::npos) << status;
  // On the screen: each failed row's last cell holds its words.
  const std::string narrow = Narrow(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  std::map<std::string, int> rowOf;
  for (const std::string& line : log)
    if (ScreenCheck::StartsWith(line, "batchrow ")) {
      int row = -1;
      std::sscanf(line.c_str(), "batchrow %d", &row);
      const std::size_t open = line.find('['), close = line.find(']');
      rowOf[line.substr(open + 1, close - open - 1)] = row;
    }
  for (const auto* failed : {&*cut, &*held}) {
    const std::string head = "listcell " + std::to_string(IDC_FILE_LIST) + " " + std::to_string(rowOf[failed->first]) + " 4 ";
    const std::size_t at = narrow.rfind(head);
    ASSERT_NE(at, std::string::npos) << "no cell of " << failed->first;
    RECT cell{};
    ASSERT_EQ(std::sscanf(narrow.c_str() + at + head.size(), "%ld %ld %ld %ld", &cell.left, &cell.top, &cell.right,
                          &cell.bottom),
              4);
    const RECT client = ClientScreenRectOf(VisibleChildWithId(main, IDC_FILE_LIST));
    cell.right = std::min<LONG>(cell.right, client.right - GetSystemMetrics(SM_CXVSCROLL));
    ASSERT_GT(cell.right - cell.left, 20) << "the reason's column is out of sight";
    const cShot shot = Grab(cell);
    const std::uint32_t ground = shot.At(cell.right - 1, (cell.top + cell.bottom) / 2);
    int ink = 0;
    for (int y = cell.top; y < cell.bottom; ++y)
      for (int x = cell.left; x < cell.right; ++x) ink += shot.At(x, y) != ground ? 1 : 0;
    EXPECT_GT(ink, 30) << "the row of " << failed->first << " shows no reason";
  }

  // Window > Close by the menu's keys: asked, and Escape keeps the list.
  SetForegroundWindow(main);
  KeyEvent(VK_MENU, true);
  Key('W', false, 0);
  KeyEvent(VK_MENU, false);
  Sleep(500);
  Key('O', false, 0);
  HWND question = WaitForMessageBox(process.dwProcessId, 5000);
  ASSERT_TRUE(question) << "the batch window with its list closed without a question";
  HWND text = GetDlgItem(question, 0xFFFF);
  char asked[256];
  std::snprintf(asked, sizeof asked, EnglishText(IDS_BATCH_CLOSE_CONFIRM).c_str(), 3);
  const std::wstring said = text ? TextOf(text) : std::wstring();
  EXPECT_EQ(Utf16ToUtf8(std::u16string(said.begin(), said.end())), asked);
  Key(VK_ESCAPE, false, 800);
  for (int waited = 0; waited < 5000 && IsWindow(question) && IsWindowVisible(question); waited += 100) Sleep(100);
  EXPECT_FALSE(IsWindow(question) && IsWindowVisible(question)) << "Escape left the question up";
  EXPECT_TRUE(VisibleChildOfClass(main, L"MvBatchFrame")) << "Cancel closed the batch window";
  EXPECT_TRUE(VisibleChildWithId(main, IDC_FILE_LIST)) << "Cancel took the list away";
  PostMessageW(main, WM_CLOSE, 0, 0);
}

// A project whose output path is longer than the "Path:" box, opened from the program:
// the box shows the path's end, the folder the run writes into, not only the drive and
// the first folders every path of the disk shares.
TEST(BatchOutputPathRoad, APathLongerThanItsBoxShowsItsEnd) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  const std::u16string out =
      TestProgram::Windows(folder.File("a folder of the holiday pictures/taken at the sea in the summer/converted"));
  const std::u16string project = TestProgram::Windows(folder.File("output.batch"));
  {
    Morlaven::cMvScene scene;
    Morlaven::cBatchJob job;
    job.outputFolderMode = 2;
    job.chosenFolder = out.c_str();
    Morlaven::cMvFile file;
    ASSERT_TRUE(file.SaveBatchProject(project.c_str(), scene, job));
  }
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder,
                                 "idle\npost " + std::to_string(ID_WINDOW_BATCH_PROCESS) + "\nidle\npump\npost " +
                                     std::to_string(ID_BATCH_OUTPUT) + "\nidle\npump\nwhere\n",
                                 u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  HWND main = MainWindowInFront(process.dwProcessId);
  ASSERT_TRUE(main);
  PostMessageW(main, WM_COMMAND, ID_BATCH_FILE_OPEN, 0);
  HWND dialog = ShownDialogHolding(process.dwProcessId, 0x470, 20000);
  ASSERT_TRUE(dialog) << "no open dialog came up";
  SetForegroundWindow(dialog);
  Sleep(500);
  HWND name = GetDlgItem(dialog, 0x47c);
  if (!name || !IsWindowVisible(name)) name = GetDlgItem(dialog, 0x480);
  ASSERT_TRUE(name);
  ClickMiddle(name, 300);
  Key(VK_END);
  KeyEvent(VK_SHIFT, true);
  Key(VK_HOME);
  KeyEvent(VK_SHIFT, false);
  TypeWithKeys(AsWchar(project.c_str()));
  Key(VK_RETURN, false, 1500);
  HWND box = VisibleChildWithId(main, kPathBox);
  ASSERT_TRUE(box) << "the output section is not shown";
  const std::wstring whole(AsWchar(out.c_str()));
  for (int waited = 0; waited < 10000 && TextOf(box) != whole; waited += 250) Sleep(250);
  ASSERT_EQ(TextOf(box), whole) << "the project's path is not in the box";
  RECT client{};
  GetClientRect(box, &client);
  // The first character shown at the box's left, and where the last one stands.
  const LRESULT first = SendMessageW(box, EM_CHARFROMPOS, 0, MAKELPARAM(3, client.bottom / 2));
  const LRESULT last = SendMessageW(box, EM_POSFROMCHAR, WPARAM(whole.size() - 1), 0);
  EXPECT_GT(int(LOWORD(first)), 0) << "the box shows the path's first letters";
  const int lastX = short(LOWORD(last));
  EXPECT_TRUE(last != -1 && lastX >= 0 && lastX < client.right) << "the path's last letter is not in sight: " << lastX;
  PostMessageW(main, WM_CLOSE, 0, 0);
}
