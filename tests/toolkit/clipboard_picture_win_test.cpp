// Pictures put on the clipboard and read back with GetClipboardData, as a pasting
// program would.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "raster/picture.h"
#include "toolkit/core/clipboard_picture.h"
#include "toolkit/core/global_memory_win.h"

namespace {

// SetUp leaves the clipboard open, empty and owned by the test's window, ready for copying. A test
// has to close it before ReadBack, which opens it again for itself.
class ClipboardPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A real window is needed: after OpenClipboard with a null window, EmptyClipboard leaves the
    // clipboard without an owner and SetClipboardData fails.
    owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
  }
  void TearDown() override {
    // The memory source is global, so it is reset first. The close is for a test that stopped
    // early with the clipboard open; otherwise it simply fails. Reopening then removes what the
    // test left.
    Window::SetGlobalMemorySource(nullptr);
    CloseClipboard();
    if (OpenClipboard(owner)) {
      EmptyClipboard();
      CloseClipboard();
    }
    DestroyWindow(owner);
  }
  // The clipboard's block of the format, read after the copy was closed.
  std::vector<std::uint8_t> ReadBack(UINT format) {
    std::vector<std::uint8_t> bytes;
    if (!OpenClipboard(owner)) return bytes;
    // The handle still belongs to the clipboard, so it is locked and copied but not freed.
    HANDLE data = GetClipboardData(format);
    if (data != nullptr) {
      const auto* p = static_cast<const std::uint8_t*>(GlobalLock(data));
      // GlobalSize may report more than was asked for at allocation, which is why the tests check
      // for a minimum size and not an exact one.
      if (p != nullptr) bytes.assign(p, p + GlobalSize(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return bytes;
  }
  static void Put(Painter::cPicture& picture, int x, int y, std::uint8_t b, std::uint8_t g, std::uint8_t r,
                  std::uint8_t a) {
    std::uint8_t* p = picture.PixelAt(x, y);
    p[0] = b, p[1] = g, p[2] = r, p[3] = a;
  }
  HWND owner = nullptr;
};

}  // namespace

TEST_F(ClipboardPictureTest, DibRowsOfWidthOneAndFour) {
  for (int width : {1, 4}) {
    Painter::cPicture picture;
    ASSERT_TRUE(picture.Create32(width, 2));
    for (int x = 0; x < width; ++x) {
      Put(picture, x, 0, std::uint8_t(10 + x), 20, 30, 128);  // top row, half transparent
      Put(picture, x, 1, std::uint8_t(50 + x), 60, 70, 255);
    }
    // SetUp opened the clipboard for the first width, and that pass closed it. The second has to
    // open it again and drop the earlier block.
    if (width == 4) {
      ASSERT_TRUE(OpenClipboard(owner));
      EmptyClipboard();
    }
    ASSERT_TRUE(CopyPictureToClipboard(CF_DIB, picture));
    CloseClipboard();
    const std::vector<std::uint8_t> block = ReadBack(CF_DIB);
    // Rows of 24-bit pixels are padded to a multiple of 4 bytes: one pixel takes 3 and is padded
    // to 4, four pixels take 12 and need no padding.
    const std::size_t rowBytes = width == 1 ? 4 : 12;
    ASSERT_GE(block.size(), 40 + 2 * rowBytes) << width;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(block.data());
    EXPECT_EQ(header->biSize, 40u);
    EXPECT_EQ(header->biWidth, width);
    EXPECT_EQ(header->biHeight, 2);  // bottom-up
    EXPECT_EQ(header->biBitCount, 24);
    EXPECT_EQ(header->biCompression, DWORD(BI_RGB));
    EXPECT_EQ(header->biSizeImage, 2 * rowBytes);
    for (int x = 0; x < width; ++x) {
      // Stored row 0 is the picture's bottom row.
      EXPECT_EQ(block[40 + 3 * x], 50 + x);
      EXPECT_EQ(block[40 + 3 * x + 1], 60);
      EXPECT_EQ(block[40 + 3 * x + 2], 70);
      // The top row comes second. With width 4 and x 2 this is byte 58, value 12. The colours
      // arrive unscaled although the pixel's alpha is 128.
      EXPECT_EQ(block[40 + rowBytes + 3 * x], 10 + x);
      EXPECT_EQ(block[40 + rowBytes + 3 * x + 2], 30);
    }
    if (width == 1) {
      EXPECT_EQ(block[40 + 3], 0);  // padding, not alpha
    }
  }
}

TEST_F(ClipboardPictureTest, DibV5KeepsHalfTransparentAlpha) {
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(2, 1));
  Put(picture, 0, 0, 1, 2, 3, 128);
  Put(picture, 1, 0, 4, 5, 6, 255);
  ASSERT_TRUE(CopyPictureToClipboard(CF_DIBV5, picture));
  // Windows can derive CF_DIB from CF_DIBV5 by itself. Putting both means the block read back
  // below is the one built from the picture.
  ASSERT_TRUE(CopyPictureToClipboard(CF_DIB, picture));
  CloseClipboard();
  const std::vector<std::uint8_t> v5 = ReadBack(CF_DIBV5);
  ASSERT_GE(v5.size(), 124u + 8);
  const auto* header = reinterpret_cast<const BITMAPV5HEADER*>(v5.data());
  EXPECT_EQ(header->bV5Size, 124u);
  EXPECT_EQ(header->bV5BitCount, 32);
  EXPECT_EQ(header->bV5SizeImage, 8u);
  const std::vector<std::uint8_t> pixels(v5.begin() + 124, v5.begin() + 132);
  EXPECT_EQ(pixels, (std::vector<std::uint8_t>{1, 2, 3, 128, 4, 5, 6, 255}));
  const std::vector<std::uint8_t> dib = ReadBack(CF_DIB);
  ASSERT_GE(dib.size(), 40u + 8);
  EXPECT_EQ(std::vector<std::uint8_t>(dib.begin() + 40, dib.begin() + 48),
            (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 0, 0}));
}

TEST_F(ClipboardPictureTest, FailuresLeaveNothingOnTheClipboard) {
  static int locks = 0, frees = 0;
  // Allocation and freeing are real and just the lock fails, so the copy gets as far as holding a
  // block that it then has to give back.
  static const Window::cGlobalMemorySource lockFails{[](UINT flags, SIZE_T bytes) { return GlobalAlloc(flags, bytes); },
                                                    [](HGLOBAL) -> void* {
                                                      ++locks;
                                                      return nullptr;
                                                    },
                                                    [](HGLOBAL block) {
                                                      ++frees;
                                                      return GlobalFree(block);
                                                    }};
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(3, 3));
  Window::SetGlobalMemorySource(&lockFails);
  EXPECT_FALSE(CopyPictureToClipboard(CF_DIB, picture));
  EXPECT_FALSE(CopyPictureToClipboard(CF_DIBV5, picture));
  EXPECT_EQ(locks, 2);
  EXPECT_EQ(frees, 2);  // nothing leaks
  // With normal memory again, the next two refusals come from the format and from the empty
  // picture.
  Window::SetGlobalMemorySource(nullptr);
  EXPECT_FALSE(CopyPictureToClipboard(CF_BITMAP, picture));
  Painter::cPicture empty;
  EXPECT_FALSE(CopyPictureToClipboard(CF_DIB, empty));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIBV5));
  CloseClipboard();
  // A clipboard that is not open takes nothing, and the answer says so.
  EXPECT_FALSE(CopyPictureToClipboard(CF_DIB, picture));
  EXPECT_TRUE(ReadBack(CF_DIB).empty());
}
