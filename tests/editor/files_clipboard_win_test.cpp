// Under Wine: the system clipboard's three formats and the refusal of damaged
// blocks, and the close question from the program's own template.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "doc_fixture.h"
#include "editor/clipboard.h"
#include "editor/image_close_dialog.h"
#include "toolkit/core/basic_controls.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"

namespace EditorTest {
namespace {

std::uint32_t At(const Painter::cPicture& p, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(p.Row(y))[x];
}

// Puts raw bytes as the format, after emptying the clipboard.
void PutRaw(UINT format, const std::vector<std::uint8_t>& bytes) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  SetClipboardData(format, block);
  CloseClipboard();
}

std::vector<std::uint8_t> ReadRaw(UINT format) {
  std::vector<std::uint8_t> bytes;
  if (!OpenClipboard(nullptr)) return bytes;
  if (HANDLE h = GetClipboardData(format)) {
    const auto* p = static_cast<const std::uint8_t*>(GlobalLock(h));
    bytes.assign(p, p + GlobalSize(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return bytes;
}

TEST(SystemClipboard, CopyPutsThreeFormatsAndThePrivateOneWins) {
  cMvCopyPicture copy;
  ASSERT_TRUE(copy.picture.Create32(3, 2));
  copy.picture.Fill(0xFF0000FFu);
  reinterpret_cast<std::uint32_t*>(copy.picture.Row(0))[0] = 0x80FF0000u;  // half-transparent red
  copy.placement = {7, 9, 3, 2};
  ASSERT_TRUE(CopyPictureToSystemClipboard(copy, false, 0x0000FF00u));  // green background

  // CF_DIB: over the opaque background; CF_DIBV5 keeps the alpha.
  Painter::cPicture dib;
  std::vector<std::uint8_t> bytes = ReadRaw(CF_DIB);
  ASSERT_TRUE(DecodeDib(bytes.data(), bytes.size(), dib));
  const std::uint32_t over = At(dib, 0, 0);
  EXPECT_GE((over >> 16) & 0xFF, 0x7E);
  EXPECT_GE((over >> 8) & 0xFF, 0x7E);
  bytes = ReadRaw(CF_DIBV5);
  ASSERT_GE(bytes.size(), 124u + 4 * 6);
  std::uint32_t firstOfTopRow;
  std::memcpy(&firstOfTopRow, bytes.data() + 124 + 3 * 4, 4);  // bottom-up: row 1 first
  EXPECT_EQ(firstOfTopRow, 0x80FF0000u);

  cPoint size;
  ASSERT_TRUE(GetClipboardPictureInfo(size));
  EXPECT_EQ(size, (cPoint{3, 2}));
  cMvCopyPicture back;
  ASSERT_TRUE(GetClipboardPicture(back));
  EXPECT_EQ(back.placement, copy.placement);
  EXPECT_EQ(At(back.picture, 0, 0), 0x80FF0000u);
  EXPECT_EQ(At(back.picture, 2, 1), 0xFF0000FFu);

  // An object copy is no picture to paste here.
  ASSERT_TRUE(CopyPictureToSystemClipboard(copy, true, 0));
  EXPECT_FALSE(GetClipboardPictureInfo(size));
}

// Resident bytes of this process.
std::uint64_t Resident() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  return K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.WorkingSetSize : 0;
}

// A copy of a large picture takes no memory of its own until a reader asks for a
// format, and then that format's block alone; what is read is the picture copied.
TEST(SystemClipboard, ACopyRendersEachFormatOnlyWhenAsked) {
  cMvCopyPicture copy;
  ASSERT_TRUE(copy.picture.Create32(4000, 3000));
  for (int y = 0; y < copy.picture.height; ++y)
    for (int x = 0; x < copy.picture.width; ++x)
      reinterpret_cast<std::uint32_t*>(copy.picture.Row(y))[x] = 0x80000000u | std::uint32_t(x * 3000 + y);
  copy.placement = {5, 6, 4000, 3000};
  const std::uint64_t picture = 4000ull * 3000 * 4;
  const std::uint64_t before = Resident();
  ASSERT_GT(before, 0u);
  ASSERT_TRUE(CopyPictureToSystemClipboard(copy, false, 0x00FFFFFFu));
  const std::uint64_t afterCopy = Resident();
  EXPECT_LT(afterCopy, before + picture / 8) << "the copy made " << (afterCopy - before) / 1048576 << " MB of blocks";

  // The private block, made on this first read: the picture and its placement.
  cMvCopyPicture back;
  ASSERT_TRUE(GetClipboardPicture(back));
  EXPECT_EQ(back.placement, copy.placement);
  ASSERT_EQ(back.picture.width, 4000);
  ASSERT_EQ(back.picture.height, 3000);
  for (auto [x, y] : {std::pair{0, 0}, {3999, 0}, {1234, 2345}, {3999, 2999}})
    EXPECT_EQ(At(back.picture, x, y), 0x80000000u | std::uint32_t(x * 3000 + y)) << x << "," << y;
  back = cMvCopyPicture{};
  // One block and the picture read from it at most, never the three formats at once.
  EXPECT_LT(Resident(), before + picture * 5 / 2) << (Resident() - before) / 1048576 << " MB";

  // Another program's reads still find the two bitmaps, made now.
  Painter::cPicture dib;
  std::vector<std::uint8_t> bytes = ReadRaw(CF_DIB);
  ASSERT_TRUE(DecodeDib(bytes.data(), bytes.size(), dib));
  EXPECT_EQ(dib.width, 4000);
  bytes = ReadRaw(CF_DIBV5);
  EXPECT_GE(bytes.size(), 124u + picture);
}

TEST(SystemClipboard, DamagedBlocksAreRefused) {
  cMvCopyPicture copy;
  ASSERT_TRUE(copy.picture.Create32(4, 4));
  std::vector<std::uint8_t> good;
  ASSERT_TRUE(EncodeClipBlock(copy, false, good));
  const UINT own = RegisterPrivateClipboardFormat();
  ASSERT_NE(own, 0u);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"short block", std::vector<std::uint8_t>(good.begin(), good.begin() + 40)},
      {"huge stride", good},
      {"wrong format word", good},
  };
  const std::uint32_t huge = 0x7FFFFFF0, wrong = 0x1805;
  std::memcpy(cases[1].bytes.data() + 32, &huge, 4);
  std::memcpy(cases[2].bytes.data() + 20, &wrong, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutRaw(own, c.bytes);
    cPoint size;
    cMvCopyPicture out;
    EXPECT_FALSE(GetClipboardPictureInfo(size));
    EXPECT_FALSE(GetClipboardPicture(out));
    EXPECT_TRUE(out.picture.IsEmpty());
  }
  // A DIB with a colour count beyond its block, and an RLE one.
  std::vector<std::uint8_t> dib(40 + 4, 0);
  const std::uint32_t header[] = {40, 1, 1, 0x00080001, 0, 0, 0, 0, 200, 0};
  std::memcpy(dib.data(), header, sizeof header);
  PutRaw(CF_DIB, dib);
  cMvCopyPicture out;
  EXPECT_FALSE(GetClipboardPicture(out));
  std::uint32_t rle = 1;
  std::memcpy(dib.data() + 16, &rle, 4);
  std::memcpy(dib.data() + 32, &rle, 4);
  dib.resize(40 + 4 + 8, 0);
  PutRaw(CF_DIB, dib);
  EXPECT_FALSE(GetClipboardPicture(out));
}

// --- the close question ---

std::function<void(HWND)> g_act;
bool g_ran = false;
std::u16string g_message;
bool g_allVisible = false;

HWND OwnDialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM out) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (lstrcmpW(name, L"#32770") != 0) return TRUE;
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void CALLBACK InsideTheDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = OwnDialog();
  if (dialog == nullptr || g_ran) return;
  KillTimer(nullptr, timer);
  g_ran = true;
  wchar_t text[512] = {};
  GetDlgItemTextW(dialog, 1009, text, 512);
  g_message = reinterpret_cast<const char16_t*>(text);
  // The buttons' own style: the dialog itself may not be shown yet.
  auto shown = [&](int id) { return (GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0; };
  g_allVisible = shown(IDYESALL) && shown(IDNOALL);
  g_act(dialog);
}

void Press(HWND dialog, int id) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

class CloseQuestion : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cButton::RegisterClass();
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    SetDocHost(&host);
    g_ran = false;
  }
  void TearDown() override {
    SetDocHost(nullptr);
    g_language = nullptr;
    Skin::SetCurrentSkin(nullptr);
    g_act = nullptr;
  }
  std::int32_t Ask(bool showAll, bool& yes, bool& no, std::function<void(HWND)> act) {
    g_act = std::move(act);
    SetTimer(nullptr, 0, 20, InsideTheDialog);
    const std::int32_t answer = RunImageCloseDialog(u"'a.png'\r\nSave changes now?", showAll, yes, no, &state);
    EXPECT_TRUE(g_ran);
    return answer;
  }
  Skin::cSkin skin;
  cLanguage language;
  cRecordingHost host;
  cMvCloseState state;
};

TEST_F(CloseQuestion, AnswersAndTheToAllButtons) {
  bool yes = false, no = false;
  EXPECT_EQ(Ask(false, yes, no, [](HWND d) { Press(d, IDNO); }), IDNO);
  EXPECT_EQ(g_message, u"'a.png'\r\nSave changes now?");
  EXPECT_FALSE(g_allVisible);
  g_ran = false;
  EXPECT_EQ(Ask(false, yes, no, [](HWND d) { Press(d, IDCANCEL); }), IDCANCEL);
  g_ran = false;
  state.closingSeveral = true;
  EXPECT_EQ(Ask(true, yes, no, [](HWND d) { Press(d, IDYESALL); }), IDYES);
  EXPECT_TRUE(g_allVisible);
  EXPECT_TRUE(yes);
  EXPECT_FALSE(no);
  g_ran = false;
  EXPECT_EQ(Ask(true, yes, no, [](HWND d) { Press(d, IDNOALL); }), IDNO);
  EXPECT_FALSE(yes);
  EXPECT_TRUE(no);
}

}  // namespace
}  // namespace EditorTest
