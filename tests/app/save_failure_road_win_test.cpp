// A save that fails, as a user meets it: Ctrl+S on a changed picture whose file another
// program holds, which was marked read-only, or whose folder went away. The message on
// the screen says that the document was not saved, names the file and tells why, in the
// program's language, whole (not cut off); the file on disk stays as it was and the
// picture stays changed.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

using namespace ScreenProgram;

namespace {

enum class Cause { HeldByAnother, ReadOnlyFile, FolderGone };

struct cFailureCase {
  const char* name;
  Cause cause;
  std::vector<int> reasons;  // the texts that tell the cause (any of them)
  bool korean = false;
};

std::wstring TableText(int number, bool korean) {
  const char16_t* text = nullptr;
  if (korean) text = FindBuiltinText(kKoreanTexts, kKoreanTextCount, std::uint32_t(number));
  if (!text) text = FindBuiltinText(kEnglishTexts, kEnglishTextCount, std::uint32_t(number));
  const std::u16string u(text ? text : u"");
  return std::wstring(u.begin(), u.end());
}

std::string Utf8(const std::wstring& text) { return Utf16ToUtf8(std::u16string(text.begin(), text.end())); }

// Whether the label shows its whole text: it lies inside the box, no line runs past its
// right edge (its last column holds no text), and its last line is drawn (its lowest
// quarter holds text).
bool ShowsWhole(HWND box, HWND label, std::string& why) {
  RECT inside{}, area = ScreenRectOf(label);
  GetClientRect(box, &inside);
  MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&inside), 2);
  if (area.left < inside.left || area.top < inside.top || area.right > inside.right || area.bottom > inside.bottom) {
    why = "the text reaches past the message box";
    return false;
  }
  const cShot shot = Grab(area);
  const int edge = shot.CountDark(RECT{area.right - 1, area.top, area.right, area.bottom}, 128);
  const int last = shot.CountDark(RECT{area.left, area.bottom - (area.bottom - area.top) / 4, area.right, area.bottom}, 128);
  why = std::to_string(edge) + " text pixels at the right edge, " + std::to_string(last) + " in the last quarter";
  return edge == 0 && last > 10;
}

class SaveFailureRoad : public testing::TestWithParam<cFailureCase> {};

}  // namespace

TEST_P(SaveFailureRoad, TheMessageNamesTheFileAndWhy) {
  const cFailureCase& c = GetParam();
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  std::filesystem::create_directories(folder.Path() / "pictures");
  const std::u16string photo = TestProgram::SavePhoto(folder, "pictures\\photo.bmp", 64, 48);
  ASSERT_FALSE(photo.empty());
  const std::string before = cScratchFolder::ReadBytes(photo);
  const std::string script = "idle\nreset " + Utf16ToUtf8(photo) + "\npost " +
                             std::to_string(ID_IMAGE_ROTATE_RIGHT_90) + "\npump\nidle\nwhere\n";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process, false, c.korean ? L"/language:Korean" : L""));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);

  HANDLE held = INVALID_HANDLE_VALUE;
  switch (c.cause) {
    case Cause::HeldByAnother:
      // As an editor that opened the file and lets others only read it.
      held = CreateFileW(AsWchar(photo.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(held, INVALID_HANDLE_VALUE);
      break;
    case Cause::ReadOnlyFile:
      ASSERT_TRUE(SetFileAttributesW(AsWchar(photo.c_str()), FILE_ATTRIBUTE_READONLY));
      break;
    case Cause::FolderGone: {
      // Moved away, as another program or the user does: a folder the program watches
      // would only be marked for deletion while it is watched, and stand on.
      std::error_code error;
      std::filesystem::rename(folder.Path() / "pictures", folder.Path() / "moved", error);
      ASSERT_FALSE(std::filesystem::exists(folder.Path() / "pictures")) << error.message();
      break;
    }
  }

  Key('S', true, 500);
  HWND box = WaitForMessageBox(process.dwProcessId, 8000);
  ASSERT_TRUE(box) << "Ctrl+S showed no message";
  Sleep(500);
  HWND label = GetDlgItem(box, 0xFFFF);
  ASSERT_TRUE(label) << "the message box has no text";
  const std::wstring shown = TextOf(label);
  std::vector<std::wstring> lines;
  for (std::size_t start = 0; start <= shown.size();) {
    std::size_t stop = shown.find(L"\r\n", start);
    if (stop == std::wstring::npos) stop = shown.size();
    lines.push_back(shown.substr(start, stop - start));
    start = stop + 2;
  }
  ASSERT_GE(lines.size(), 3u) << Utf8(shown);
  EXPECT_EQ(lines[0], TableText(IDS_FAILED_TO_SAVE_DOCUMENT, c.korean)) << Utf8(shown);
  // The path in quotes, over as many lines as it needs, then the reason.
  std::wstring path;
  std::size_t next = 1;
  while (next < lines.size()) {
    path += lines[next];
    const std::wstring& line = lines[next++];
    if (!line.empty() && line.back() == L'"' && path.size() > 1) break;
  }
  EXPECT_EQ(path, L"\"" + std::wstring(AsWchar(photo.c_str())) + L"\"") << Utf8(shown);
  ASSERT_EQ(next + 1, lines.size()) << "no reason, or more than one line of it: " << Utf8(shown);
  bool told = false;
  for (const int reason : c.reasons) told = told || lines[next] == TableText(reason, c.korean);
  EXPECT_TRUE(told) << "the reason shown: " << Utf8(lines[next]);
  std::string why;
  EXPECT_TRUE(ShowsWhole(box, label, why)) << "the message is cut: " << why;
  std::error_code made;
  std::filesystem::create_directories(std::filesystem::path(ScreenCheck::ShotFolder()), made);
  SaveShot(Grab(ScreenRectOf(box)), (ScreenCheck::ShotFolder() + L"\\message.bmp").c_str());

  Key(VK_RETURN, false, 800);
  EXPECT_FALSE(IsWindow(box) && IsWindowVisible(box)) << "Enter left the message up";
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  if (c.cause == Cause::ReadOnlyFile) SetFileAttributesW(AsWchar(photo.c_str()), FILE_ATTRIBUTE_NORMAL);
  if (c.cause != Cause::FolderGone) {
    EXPECT_EQ(cScratchFolder::ReadBytes(photo), before) << "the file was changed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SaveFailureRoad,
    testing::Values(cFailureCase{"HeldByAnother", Cause::HeldByAnother, {IDS_SAVE_FILE_IN_USE, IDS_SAVE_ACCESS_DENIED}},
                    cFailureCase{"ReadOnlyFile", Cause::ReadOnlyFile, {IDS_FILE_IS_READ_ONLY}},
                    cFailureCase{"FolderGone", Cause::FolderGone, {IDS_SAVE_FOLDER_MISSING}},
                    cFailureCase{"KoreanHeldByAnother", Cause::HeldByAnother,
                                 {IDS_SAVE_FILE_IN_USE, IDS_SAVE_ACCESS_DENIED}, true}),
    [](const testing::TestParamInfo<cFailureCase>& info) { return std::string(info.param.name); });
