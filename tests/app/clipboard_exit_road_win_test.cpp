// A picture copied in the program, then the program closed: the copy is still on the
// clipboard for another program to paste, with the copied picture's size and colours.
// The program leaves its formats to be made when asked; at exit it must make them all.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"

using namespace ScreenProgram;

namespace {

struct cPasted {
  bool found = false;
  LONG width = 0, height = 0;
  std::uint32_t centre = 0;  // 0x00RRGGBB
};

// What another program pastes from the clipboard as a device-independent bitmap.
cPasted PasteDib() {
  cPasted pasted;
  if (!OpenClipboard(nullptr)) return pasted;
  if (HANDLE handle = GetClipboardData(CF_DIB)) {
    const SIZE_T size = GlobalSize(handle);
    if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(handle))) {
      if (size >= sizeof(BITMAPINFOHEADER) && (header->biBitCount == 24 || header->biBitCount == 32) &&
          header->biCompression == BI_RGB) {
        pasted.width = header->biWidth;
        pasted.height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
        const int bytes = header->biBitCount / 8;
        const std::size_t stride = (std::size_t(pasted.width) * bytes + 3) & ~std::size_t(3);
        const std::size_t offset =
            header->biSize + std::size_t(pasted.height / 2) * stride + std::size_t(pasted.width / 2) * bytes;
        if (offset + 3 <= size) {
          const auto* pixel = reinterpret_cast<const std::uint8_t*>(header) + offset;
          pasted.centre = std::uint32_t(pixel[2]) << 16 | std::uint32_t(pixel[1]) << 8 | pixel[0];
          pasted.found = true;
        }
      }
      GlobalUnlock(handle);
    }
  }
  CloseClipboard();
  return pasted;
}

}  // namespace

TEST(ClipboardExitRoad, APictureCopiedBeforeExitStillPastesElsewhere) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder));
  // An orange picture of a size no other test copies.
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.bmp", 73, 41, 0xFFE08020u);
  ASSERT_FALSE(photo.empty());
  // Nothing of an earlier run on the clipboard.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(TestProgram::Start(folder, "idle\nreset " + Utf16ToUtf8(photo) + "\npump\nidle\nwhere\n", u"", process));
  const cProgramEnd end{process};
  ASSERT_TRUE(WaitForWhere(process, folder).complete);
  // The opened picture is selected: Ctrl+C copies it.
  Key('C', true, 1000);
  ASSERT_TRUE(IsClipboardFormatAvailable(CF_DIB)) << "Ctrl+C put no picture on the clipboard";

  KeyEvent(VK_MENU, true);
  Key(VK_F4, false, 0);
  KeyEvent(VK_MENU, false);
  ASSERT_TRUE(TestProgram::WaitForEnd(process, 30000)) << "Alt+F4 did not end the program";

  const cPasted pasted = PasteDib();
  ASSERT_TRUE(pasted.found) << "the copy was gone from the clipboard once the program ended";
  EXPECT_EQ(pasted.width, 73);
  EXPECT_EQ(pasted.height, 41);
  EXPECT_EQ(pasted.centre, 0xE08020u);
}
