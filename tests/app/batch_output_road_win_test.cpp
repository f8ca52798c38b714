// The batch window's output folder in the real program, under real input: a "Path:" that
// cannot be made (it runs through a file) is refused at Start by a message naming it, with
// nothing written and the list's results left empty; a folder that does not exist yet is
// made by the run, which writes every picture into it.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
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
