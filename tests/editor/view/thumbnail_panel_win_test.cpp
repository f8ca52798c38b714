// The thumbnail panel without a view keeps its own picture across resizes.
#include <windows.h>

#include <gtest/gtest.h>

#include "editor/view/thumbnail_panel.h"
#include "foundation/application.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/test_skin_win.h"

namespace {

// The static is built on the first call and lives until the process ends, so it outlasts the
// windows and the skin of the test.
Application::cWinApp& ThumbnailApp() {
  static Application::cWinApp app;
  return app;
}

TEST(ThumbnailPanel, APictureWithoutAViewSurvivesAResize) {
  Skin::cSkin* previous = Skin::GetCurrentSkin();
  TestSkin::cTestSkin skin;
  skin.FontHeight = 12;
  Window::InitWindowToolkit(ThumbnailApp(), &skin, nullptr, 133);
  {
    // The inner scope ends the windows' lives before the local skin goes away; the panel, declared
    // after its host, is destructed first.
    Window::cWindow host;
    ASSERT_TRUE(host.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(0, 0, 300, 200), nullptr, 0, nullptr));
    cThumbnailPanel panel;
    ASSERT_TRUE(panel.Create(host.GetHandle())) << "the panel is the dialog template";
    ASSERT_NE(panel.GetBox().GetHandle(), nullptr);
    EXPECT_EQ(panel.GetBox().GetHandle(), GetDlgItem(panel.GetHandle(), 1901)) << "its one child is the box";
    MoveWindow(panel.GetHandle(), 0, 0, 120, 90, TRUE);
    // No messages are pumped before this read: MoveWindow sends the size message within the call,
    // so the box must already have followed.
    RECT box{};
    GetClientRect(panel.GetBox().GetHandle(), &box);
    EXPECT_EQ(box.right, 120) << "the box fills the panel";
    EXPECT_EQ(box.bottom, 90);
    Painter::cPicture red;
    ASSERT_TRUE(red.Create32(40, 30));
    red.Fill(0xFFFF0000u);
    panel.SetPicture(&red);
    red.Fill(0xFF00FF00u);  // the panel keeps a copy, not the caller's picture
    ASSERT_EQ(panel.GetOwnPicture().width, 40);
    MoveWindow(panel.GetHandle(), 0, 0, 200, 150, TRUE);
    TestSkin::PumpMessages();
    // The picture is 40 x 30 and the panel 200 x 150, both 4:3, so (100, 75) is the middle of
    // either. Green there would mean the caller's later fill had leaked in; the mask leaves alpha
    // out.
    const Painter::cPicture& buffer = panel.GetBox().GetBuffer();
    ASSERT_EQ(buffer.width, 200);
    EXPECT_EQ(panel.GetOwnPicture().width, 40);
    // The middle of the refitted box shows the kept picture.
    EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(buffer.PixelAt(100, 75)) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_FALSE(panel.GetBox().ShowsFrame()) << "no view: no frame";
    panel.SetPicture(nullptr);
    EXPECT_TRUE(panel.GetOwnPicture().IsEmpty());
    panel.Destroy();
    host.Destroy();
    TestSkin::PumpMessages();
  }
  // The test's skin is a local, so the previous one must be current again before it is destroyed.
  Skin::SetCurrentSkin(previous);
}

}  // namespace
