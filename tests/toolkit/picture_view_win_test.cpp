/*
 * Drives a picture view and a thumbnail box as real windows and checks their fit percentages,
 * placements, scroll positions and drawn pixels. The fixture installs a skin with three distinct
 * known colours, so a single pixel tells picture, background and checkerboard apart. Tests create
 * a window, hand it a picture by address, send mouse messages straight to its handle and read the
 * result at once, since SendMessageW returns only after handling. Every test destroys its windows
 * while the pictures it set are still alive.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "fileformats/exif/exif_info.h"
#include "test_skin_win.h"
#include "toolkit/frames/picture_view.h"
#include "toolkit/frames/thumbnail_box.h"

using Window::cPictureView;
using Window::cPlacement;
using Window::cScrollWnd;
using Window::cThumbnailBox;
using Window::cWindow;

namespace {

constexpr Painter::Color kBack = 0xFF102030;
constexpr Painter::Color kChecker1 = 0xFFC0C0C0;
constexpr Painter::Color kChecker2 = 0xFF808080;

Painter::cPicture Filled(int w, int h, Painter::Color color) {
  Painter::cPicture picture;
  picture.Create32(w, h);
  picture.Fill(color);
  return picture;
}

// The stride counts bytes, so the row offset is added before the cast to 32-bit pixels. The mask
// drops alpha: 0xFF0000FF compares as 0x0000FF. Nothing checks bounds, so x and y must lie inside
// a picture that has pixels.
std::uint32_t BufferAt(const Painter::cPicture& picture, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(picture.pixels + std::ptrdiff_t(y) * picture.stride)[x] & 0xFFFFFF;
}

// The checkerboard of the pictures: (x / cell) xor (y / cell) odd takes the second colour.
std::uint32_t CheckerAt(int x, int y, int cell) {
  // With cell 4, (5, 9) gives 1 xor 2 = 3, odd, hence the second colour; (399, 399) gives 99 xor
  // 99 = 0, the first.
  return (((x / cell) ^ (y / cell)) & 1) ? (kChecker2 & 0xFFFFFF) : (kChecker1 & 0xFFFFFF);
}

class PictureViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cWindow::RegisterClass();
    Skin::cSkinColorSet colors = Skin::DefaultSkinColors();
    colors[Skin::WindowBackColor] = kBack;
    colors[Skin::CheckerColor1] = kChecker1;
    colors[Skin::CheckerColor2] = kChecker2;
    skin.SetColors(&colors);
  }
  // Returns void because ASSERT_TRUE needs that. A bare popup has no frame, so the client area is
  // exactly width by height, which the expected placements rely on.
  void Make(cWindow& window, int width, int height) {
    ASSERT_TRUE(window.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(20, 20, 20 + width, 20 + height), nullptr, 0,
                              nullptr));
  }
  // The delta travels as a signed 16-bit value in the high word, so -120 becomes 0xFF88. The
  // position in lParam stays 0; a test that needs a mouse point sends WM_MOUSEMOVE first.
  void CtrlWheel(cPictureView& view, int delta, bool shift) {
    SendMessageW(view.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL | (shift ? MK_SHIFT : 0), WORD(std::int16_t(delta))),
                 0);
  }

  TestSkin::cTestSkin skin;
  // Declared after the skin it points to, so it is destroyed first.
  TestSkin::cSkinScope scope{&skin};
};

}  // namespace

TEST_F(PictureViewTest, FitsCentresAndMagnifies) {
  cPictureView view;
  Make(view, 400, 400);
  Painter::cPicture picture = Filled(100, 50, 0xFF0000FF);
  view.SetPicture(&picture);
  EXPECT_EQ(view.GetFitZoomPercent(), 100);
  // The first four numbers are the source, the last four the target: (400 - 100) / 2 = 150 and
  // (400 - 50) / 2 = 175.
  EXPECT_EQ(view.GetPlacement(), (cPlacement{0, 0, 100, 50, 150, 175, 100, 50}));
  EXPECT_EQ(view.GetOwnBar(0).GetHandle(), nullptr);
  EXPECT_EQ(view.GetOwnBar(1).GetHandle(), nullptr);

  // A left press on a fitting picture shows it at 200 % while held.
  SendMessageW(view.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_TRUE(view.GetMagnifier().active);
  // Doubled to 200 x 100 and centred again: left (400 - 200) / 2 = 100, top (400 - 100) / 2 = 150.
  // The press at (10, 10) lies outside the picture and does not shift it.
  EXPECT_EQ(view.GetMagnifier().placement, (cPlacement{0, 0, 100, 50, 100, 150, 200, 100}));
  // Paints now, so the buffer holds the magnified picture before its left edge is probed at x =
  // 100 and 99.
  UpdateWindow(view.GetHandle());
  EXPECT_EQ(BufferAt(view.GetViewBuffer(), 100, 150), 0x0000FFu);
  EXPECT_EQ(BufferAt(view.GetViewBuffer(), 99, 150), kBack & 0xFFFFFF);
  SendMessageW(view.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_FALSE(view.GetMagnifier().active);
  EXPECT_EQ(GetCapture(), nullptr);

  // Without shrink only the same picture fills the width: 400 %.
  view.Zoom().shrinkOnly = false;
  view.FitZoom(true);
  EXPECT_EQ(view.GetFitZoomPercent(), 400);
  EXPECT_EQ(view.GetScrollExtent(), cRect(0, 0, 400, 200));
  view.Destroy();
}

TEST_F(PictureViewTest, ZoomModesTable) {
  cPictureView view;
  Make(view, 400, 300);
  Painter::cPicture picture = Filled(800, 200, 0xFF00FF00);
  view.SetPicture(&picture);
  // The picture is 800 x 200 in a 400 x 300 client. Width fits at 400 / 800 = 50 %, height at 300
  // / 200 = 150 %, which shrinking only holds at 100 %. Fitting the page takes the smaller of the
  // two, 50 %.
  struct Case {
    std::int32_t mode, percent;
    bool shrink;
    int shown;
    cRect extent;
  } cases[] = {
      {Window::ZoomFitWidth, 100, true, 50, cRect(0, 0, 400, 100)},
      {Window::ZoomFitHeight, 100, true, 100, cRect(0, 0, 800, 200)},
      {Window::ZoomFitHeight, 100, false, 150, cRect(0, 0, 1200, 300)},
      {Window::ZoomFitPage, 100, true, 50, cRect(0, 0, 400, 100)},
      {Window::ZoomFixed, 25, true, 25, cRect(0, 0, 200, 50)},
  };
  for (const Case& c : cases) {
    view.Zoom() = Window::cPictureZoom{c.mode, c.percent, c.shrink};
    view.FitZoom(false);
    EXPECT_EQ(view.GetFitZoomPercent(), c.shown) << c.mode;
    EXPECT_EQ(view.GetScrollExtent(), c.extent) << c.mode;
  }
  view.Destroy();
}

TEST_F(PictureViewTest, CtrlWheelStepsAndLimits) {
  cPictureView view;
  Make(view, 400, 400);
  Painter::cPicture picture = Filled(100, 100, 0xFF00FF00);
  view.SetPicture(&picture);
  // A notch multiplies or divides by 1.1, with Shift by 1.3. Going up, 5 must reach 6 although 5.5
  // cut off would stay at 5; going down, 200 / 1.3 = 153.8 gives 153. The results stay within 1
  // and 3200: 3000 * 1.3 = 3900 ends at 3200.
  struct Step {
    int start, delta;
    bool shift;
    int expected;
  } steps[] = {{100, 120, false, 110}, {100, 120, true, 130}, {5, 120, false, 6},   {10, -120, false, 9},
               {11, -120, false, 10},  {3000, 120, true, 3200}, {1, -120, true, 1}, {200, -120, true, 153}};
  for (const Step& s : steps) {
    view.Zoom() = Window::cPictureZoom{Window::ZoomFixed, s.start, true};
    CtrlWheel(view, s.delta, s.shift);
    EXPECT_EQ(view.Zoom().mode, Window::ZoomFixed);
    EXPECT_EQ(view.Zoom().percent, s.expected) << s.start << " " << s.delta;
  }
  // From a fit mode the shown percentage is the starting point.
  view.Zoom() = Window::cPictureZoom{Window::ZoomFitPage, 100, false};
  CtrlWheel(view, 120, false);
  // The page fits at 400 / 100 = 400 %, and 400 * 1.1 = 440. Starting from the stored 100 would
  // give 110.
  EXPECT_EQ(view.Zoom().percent, 440);
  view.Destroy();
}

TEST_F(PictureViewTest, ZoomKeepsThePointUnderTheMouse) {
  cPictureView view;
  Make(view, 200, 200);
  Painter::cPicture picture = Filled(400, 400, 0xFF00FF00);
  view.Zoom() = Window::cPictureZoom{Window::ZoomFixed, 100, true};
  view.SetPicture(&picture);
  view.ScrollTo(cPoint{100, 100}, false);
  SendMessageW(view.GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 60));
  // Picture point under the mouse at 100 %: (150, 160).
  CtrlWheel(view, 120, false);
  // The checks below divide by 440, the picture's 400 pixels at 110 %, so they mean nothing at
  // another zoom.
  ASSERT_EQ(view.Zoom().percent, 110);
  const cPoint position = view.GetScrollPosition();
  // Position 115 gives 165 * 400 / 440 = 150. Integer division also accepts 116, which leaves room
  // for rounding by a pixel.
  EXPECT_EQ((position.x + 50) * 400 / 440, 150);
  EXPECT_EQ((position.y + 60) * 400 / 440, 160);
  view.Destroy();
}

TEST_F(PictureViewTest, CheckerboardAndBackgroundInTheBufferAndOnScreen) {
  cPictureView view;
  Make(view, 400, 400);
  view.RenderRect(cRect(0, 0, 400, 400));
  // Without a picture: all checkerboard.
  for (cPoint p : {cPoint{0, 0}, cPoint{4, 0}, cPoint{5, 9}, cPoint{399, 399}}) {
    EXPECT_EQ(BufferAt(view.GetViewBuffer(), p.x, p.y), CheckerAt(p.x, p.y, 4)) << p.x << "," << p.y;
  }
  // A transparent picture: checkerboard inside the fit rectangle, background outside.
  Painter::cPicture clear = Filled(100, 50, 0x00000000);
  view.SetPicture(&clear);
  SetForegroundWindow(view.GetHandle());
  RedrawWindow(view.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const Painter::cPicture& buffer = view.GetViewBuffer();
  ASSERT_EQ(buffer.width, 400);
  // The picture covers x 150 to 249 and y 175 to 224, so the probes sit on both sides of its
  // edges. The checkerboard is counted from the client's corner, not the picture's: (154, 175)
  // gives 38 xor 43 = 13, odd, the second colour.
  struct Probe {
    int x, y;
    std::uint32_t color;
  } probes[] = {{149, 175, kBack & 0xFFFFFF}, {150, 174, kBack & 0xFFFFFF}, {150, 175, CheckerAt(150, 175, 4)},
                {154, 175, CheckerAt(154, 175, 4)}, {249, 224, CheckerAt(249, 224, 4)}, {250, 224, kBack & 0xFFFFFF}};
  for (const Probe& p : probes) EXPECT_EQ(BufferAt(buffer, p.x, p.y), p.color) << p.x << "," << p.y;
  TestSkin::cClientPixels screen(view.GetHandle());
  for (const Probe& p : probes) EXPECT_EQ(screen.At(p.x, p.y), p.color) << "screen " << p.x << "," << p.y;
  view.Destroy();
}

TEST_F(PictureViewTest, ZeroSizedClientKeepsOneHundredPercent) {
  cPictureView view;
  Make(view, 0, 0);
  Painter::cPicture picture = Filled(100, 50, 0xFF00FF00);
  // Allows enlarging, so the 100 % below comes from the empty client and not from the shrink
  // limit.
  view.Zoom().shrinkOnly = false;
  view.SetPicture(&picture);
  EXPECT_EQ(view.GetFitZoomPercent(), 100);
  EXPECT_EQ(view.GetViewBuffer().pixels, nullptr);
  view.Destroy();
}

TEST_F(PictureViewTest, ExifOrientationTurnsThePictureUpright) {
  cPictureView view;
  Make(view, 200, 200);
  Painter::cPicture picture = Filled(40, 10, 0xFF00FF00);
  // One marked pixel shows the direction of the turn, which the swapped width and height alone
  // would not.
  picture.SetPixel(cPoint{0, 0}, 0xFFFF0000);
  auto info = std::make_unique<PictureFile::cExifInfo>();
  info->SetOrientation(6);
  picture.SetInfo(std::move(info));
  view.SetPictureWithExif(&picture);
  EXPECT_EQ(view.GetPicture().width, 10);
  EXPECT_EQ(view.GetPicture().height, 40);
  EXPECT_EQ(view.GetMagnifier().source, cRect(0, 0, 10, 40));
  // Orientation 6 turns clockwise: the top-left pixel goes to the top-right corner.
  EXPECT_EQ(BufferAt(view.GetPicture(), 9, 0), 0xFF0000u);
  // The same picture set without Exif is 40 wide again, so the earlier call did not turn the
  // caller's picture in place.
  view.SetPicture(&picture);
  EXPECT_EQ(view.GetPicture().width, 40);
  view.Destroy();
}

TEST_F(PictureViewTest, ThumbnailFitting) {
  cThumbnailBox box;
  Make(box, 100, 100);
  Painter::cPicture tall = Filled(1, 1000, 0xFFFF0000);
  box.SetPicture(&tall);
  // Scaling by 1/10 would leave a width of 0.1, which is kept at 1 pixel. The left edge is 50,
  // where (100 - 1) / 2 cut off would give 49.
  EXPECT_EQ(box.GetPlacement(), (cPlacement{0, 0, 1, 1000, 50, 0, 1, 100}));
  EXPECT_EQ(BufferAt(box.GetBuffer(), 50, 10), 0xFF0000u);
  EXPECT_EQ(BufferAt(box.GetBuffer(), 49, 10), kBack & 0xFFFFFF);
  Painter::cPicture wide = Filled(200, 100, 0xFF0000FF);
  box.SetPicture(&wide);
  EXPECT_EQ(box.GetPlacement(), (cPlacement{0, 0, 200, 100, 0, 25, 100, 50}));
  box.SetPicture(nullptr);
  // With no picture, source and target both become the whole 100 x 100 client.
  EXPECT_EQ(box.GetPlacement(), (cPlacement{0, 0, 100, 100, 0, 0, 100, 100}));
  // Without a linked view a press does nothing.
  SendMessageW(box.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_FALSE(box.IsDragging());
  EXPECT_EQ(GetCapture(), nullptr);
  box.Destroy();
}

TEST_F(PictureViewTest, DraggingTheFrameScrollsTheLinkedView) {
  cScrollWnd view;
  Make(view, 200, 200);
  view.UpdateScrollArea(cRect(0, 0, 1000, 1000), cRect(0, 0, 2000, 2000), cPoint{10, 10});
  cThumbnailBox box;
  // Created without the helper to stand at x = 300, clear of the view, which ends at 220.
  ASSERT_TRUE(box.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(300, 20, 400, 120), nullptr, 0, nullptr));
  Painter::cPicture picture = Filled(1000, 1000, 0xFF00FF00);
  box.SetPicture(&picture);
  box.SetLinkedView(&view);
  box.SetShownRect(cRect(0, 0, 100, 100));  // frame (0, 0, 10, 10) in the box
  box.SetFrame(false, 0xFFFF0000);
  HWND h = box.GetHandle();
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCapture(), h);
  // A press inside the frame starts the drag but must not scroll yet.
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{0, 0}));
  // 10 and 20 box pixels are 100 and 200 picture pixels, 200 and 400 in the view.
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(15, 25));
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{200, 400}));
  EXPECT_TRUE(box.HasMoved());
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(15, 25));
  EXPECT_FALSE(box.IsDragging());
  EXPECT_EQ(GetCapture(), nullptr);

  // A click outside the frame centres the frame on it: corner (45, 45) -> 450 -> 900.
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
  // The furthest position is 2000 - 200 = 1800, so 900 is reached without being cut.
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{900, 900}));

  // The frame is drawn in its colour, and not at all when it covers the thumbnail.
  SetForegroundWindow(h);
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  TestSkin::cClientPixels framed(h);
  // The frame is still at the left edge although the view scrolled to 900: it is drawn from the
  // last SetShownRect, which scrolling the view did not change here. The next probe, inside it,
  // finds the picture, as only the outline is painted.
  EXPECT_EQ(framed.At(0, 5), 0xFF0000u);
  EXPECT_EQ(framed.At(5, 5), 0x00FF00u);
  box.SetShownRect(cRect(0, 0, 1000, 1000));
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  TestSkin::cClientPixels whole(h);
  EXPECT_EQ(whole.At(0, 5), 0x00FF00u);
  // The box goes before the view it is linked to.
  box.Destroy();
  view.Destroy();
}
