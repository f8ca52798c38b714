// The transform box painted through GDI+ into a memory bitmap and read back:
// every handle lands on the rectangle that the hit test uses.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "editor/tools/gdiplus_surface_win.h"
#include "editor/tools/transform_box.h"

namespace {

// Renders a transform box through GDI+ into a 32-bit bitmap in memory, then checks single pixels
// against the rectangles the box reports for its handles. Paint wraps the bitmap's device context
// in a temporary GDI+ surface, draws, and flushes before a test reads anything back. The black
// ground, white handle fill and red pen let a test tell untouched, filled and outlined pixels
// apart. The same metric goes to drawing, rectangle lookup and hit testing, since the comparisons
// hold only when they agree.
constexpr cPoint kMetric{7, 7};
constexpr std::uint32_t kRed = 0xFFFF0000u;

// A 32-bit top-down bitmap on a memory device context, cleared to black.
class cBitmapDC {
 public:
  cBitmapDC(int width, int height) : m_width(width), m_height(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height puts row 0 at the top, so Pixel can index by y * width + x; 32-bit rows
    // need no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<std::uint32_t*>(bits);
    m_old = SelectObject(dc, m_bitmap);
    if (m_bits) std::memset(m_bits, 0, std::size_t(width) * height * 4);
  }
  ~cBitmapDC() {
    // A bitmap must not be deleted while selected into a device context, so the old one goes back
    // first.
    SelectObject(dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(dc);
  }
  // Check this before Pixel or Blank, which read the bits without a null test.
  bool Ready() const { return dc && m_bits; }
  // 0xRRGGBB; black outside the bitmap.
  std::uint32_t Pixel(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    // The top byte is masked off because BI_RGB gives it no meaning and drawing may change it.
    return m_bits[std::size_t(y) * m_width + x] & 0xFFFFFFu;
  }
  bool Blank() const {
    for (int i = 0; i < m_width * m_height; ++i)
      if (m_bits[i] & 0xFFFFFFu) return false;
    return true;
  }

  HDC dc = nullptr;

 private:
  int m_width, m_height;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  std::uint32_t* m_bits = nullptr;
};

bool IsWhite(std::uint32_t c) { return c == 0xFFFFFFu; }
// The pen's red, allowing for anti-aliased blending with the white fill and the black ground.
bool IsPen(std::uint32_t c) {
  const std::uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
  // Half red over white, 0xFF8080, passes since 0x80 + 0x40 is at most 0xFF; pure white fails, as
  // 0xFF + 0x40 exceeds its red.
  return r >= 0x80 && g + 0x40 <= r && b + 0x40 <= r;
}

void Paint(cBitmapDC& bitmap, const cTransformBox& box, std::int32_t* status = nullptr) {
  {
    cGdiplusSurfaceOnDC surface(bitmap.dc);
    // A failed assertion returns from Paint only, leaving status untouched and the calling test
    // running.
    ASSERT_NE(surface.surface.graphics, nullptr) << surface.surface.status;
    box.Draw(surface.surface, cCoordMapping(), kRed, kMetric);
    if (status) *status = surface.surface.status;
  }
  // GDI may batch calls, so flush before the bitmap memory is read directly.
  GdiFlush();
}

TEST(TransformBoxDraw, HandlesLandOnTheirHitRectangles) {
  cBitmapDC bitmap(220, 200);
  ASSERT_TRUE(bitmap.Ready());
  cTransformBox box;
  box.flags = 0x1AB;
  box.SetUp(cPoint{0, 0}, 0.0f, cPointF{1, 1}, cPoint{100, 90}, cRect(40, 40, 160, 140));
  // Starts at -1 so that an early return from Paint cannot pass for status 0.
  std::int32_t status = -1;
  Paint(bitmap, box, &status);
  EXPECT_EQ(status, 0);

  const cCoordMapping mapping;
  for (std::int32_t kind = 3; kind <= 10; ++kind) {  // white squares with a pen border
    cRect r;
    box.HandleRectInView(r, mapping, kind, kMetric);
    // With a metric of 7 the offset 3 is the middle pixel: 3 on either side.
    EXPECT_TRUE(IsWhite(bitmap.Pixel(r.left + 3, r.top + 3))) << kind;
    EXPECT_TRUE(IsPen(bitmap.Pixel(r.left, r.top))) << kind << std::hex << " " << bitmap.Pixel(r.left, r.top);
    EXPECT_TRUE(IsPen(bitmap.Pixel(r.right - 1, r.bottom - 1))) << kind;
    // Right and bottom are exclusive. The outside samples lie diagonally off the corners, where
    // the box outline, running along the edges, does not cross them.
    EXPECT_EQ(bitmap.Pixel(r.left - 1, r.top - 1), 0u) << kind;
    EXPECT_EQ(bitmap.Pixel(r.right, r.bottom), 0u) << kind;
  }
  for (std::int32_t kind = 15; kind <= 18; ++kind) {  // white circles inside the rectangle
    cRect r;
    box.HandleRectInView(r, mapping, kind, kMetric);
    EXPECT_TRUE(IsWhite(bitmap.Pixel(r.left + 3, r.top + 3))) << kind;
    EXPECT_TRUE(IsPen(bitmap.Pixel(r.left + 3, r.top))) << kind << std::hex << " " << bitmap.Pixel(r.left + 3, r.top);
    EXPECT_EQ(bitmap.Pixel(r.left, r.top), 0u) << kind << ": a circle leaves the corners";
    // Two pixels beyond the rectangle's first and last rows, leaving one pixel of slack for
    // anti-aliasing.
    EXPECT_EQ(bitmap.Pixel(r.left + 3, r.top - 2), 0u) << kind;
    EXPECT_EQ(bitmap.Pixel(r.left + 3, r.bottom + 1), 0u) << kind;
  }
  for (std::int32_t kind = 24; kind <= 27; ++kind) {  // white parallelograms around the centre
    cRect r;
    box.HandleRectInView(r, mapping, kind, kMetric);
    EXPECT_TRUE(IsWhite(bitmap.Pixel(r.left + 3, r.top + 3))) << kind;
    EXPECT_EQ(bitmap.Pixel(r.left - 3, r.top - 3), 0u) << kind;
    EXPECT_EQ(bitmap.Pixel(r.right + 2, r.bottom + 2), 0u) << kind;
  }
  // The centre cross at (100, 90): x from 96 to 105, y from 86 to 93.
  EXPECT_TRUE(IsPen(bitmap.Pixel(97, 90)));
  EXPECT_TRUE(IsPen(bitmap.Pixel(104, 90)));
  EXPECT_TRUE(IsPen(bitmap.Pixel(100, 87)));
  EXPECT_TRUE(IsPen(bitmap.Pixel(100, 92)));
  // Two pixels past the cross's left end at 96, and on the next line two above its top at 86.
  EXPECT_EQ(bitmap.Pixel(94, 90), 0u);
  EXPECT_EQ(bitmap.Pixel(100, 84), 0u);
  // The outline between the handles.
  EXPECT_TRUE(IsPen(bitmap.Pixel(70, 40)));
  EXPECT_TRUE(IsPen(bitmap.Pixel(160, 115)));
  // Two rows inside the top edge at y 40, so a thick outline or a filled box would fail.
  EXPECT_EQ(bitmap.Pixel(70, 42), 0u);
}

TEST(TransformBoxDraw, TurnedHandlesStayOnTheirHitRectangles) {
  cBitmapDC bitmap(240, 240);
  ASSERT_TRUE(bitmap.Ready());
  cTransformBox box;
  box.flags = 0x1AB;
  // The angle is in radians, about 30 degrees; the rectangle is centred on the origin and lands
  // around (120, 120).
  box.SetUp(cPoint{120, 120}, 0.5236f, cPointF{1, 1}, cPoint{120, 120}, cRect(-60, -40, 60, 40));
  Paint(bitmap, box);
  const cCoordMapping mapping;
  for (std::int32_t kind = 3; kind <= 27; ++kind) {
    if ((kind >= 11 && kind <= 14) || (kind >= 19 && kind <= 23)) continue;  // not shown by these flags
    cRect r;
    box.HandleRectInView(r, mapping, kind, kMetric);
    const cPoint centre{r.left + 3, r.top + 3};
    EXPECT_TRUE(IsWhite(bitmap.Pixel(centre.x, centre.y))) << kind;
    // The hit test must return the very kind whose rectangle supplied the point, so a neighbouring
    // handle claiming it fails too.
    EXPECT_EQ(box.HitTest(mapping, centre, kMetric), kind);
  }
}

TEST(TransformBoxDraw, NothingToDraw) {
  cBitmapDC bitmap(64, 64);
  ASSERT_TRUE(bitmap.Ready());
  cTransformBox empty;
  // Flags are set, so only the missing geometry can keep this box from drawing.
  empty.flags = 0x1AB;
  Paint(bitmap, empty);
  EXPECT_TRUE(bitmap.Blank()) << "a box with rectangle and position all zero draws nothing";

  cTransformBox box;
  box.flags = 0x1AB;
  box.SetUp(cPoint{0, 0}, 0.0f, cPointF{1, 1}, cPoint{30, 30}, cRect(10, 10, 50, 50));
  cGdiplusSurface none;
  box.Draw(none, cCoordMapping(), kRed, kMetric);
  EXPECT_EQ(none.status, 0) << "no graphics, no drawing";

  box.flags = 0;
  // The bitmap is reused without clearing, which works because the earlier paint had to leave it
  // blank.
  Paint(bitmap, box);
  EXPECT_TRUE(bitmap.Blank()) << "no flags, nothing shown";
}

}  // namespace
