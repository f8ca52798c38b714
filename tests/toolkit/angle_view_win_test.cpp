// The angle dial over a real window inside a dialog: its notifications, the Shift snap
// and the focus handed back after a drag.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "test_skin_win.h"
#include "toolkit/controls/angle_view.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/dialog.h"
#include "toolkit/core/skin/skin.h"

using namespace Window;

namespace {

// Stands in for the physical Shift key: messages sent by a test do not change the real key state,
// so the view reads this flag through FakeKeys.
bool g_shift = false;
bool FakeKeys(int key) { return key == VK_SHIFT && g_shift; }

// Records each notification of control 52410 together with the view's angle and distance at that
// moment, so the three lists stay parallel. Other ids go on to the base class.
class cAngleDialog : public cDialog {
 public:
  bool OnCommand(std::uint32_t id, std::uint32_t code, cWindow* sender) override {
    if (id == 52410) {
      codes.push_back(code);
      angles.push_back(view ? view->angle : -1);
      distances.push_back(view ? view->distance : -1);
      return true;
    }
    return cDialog::OnCommand(id, code, sender);
  }
  cAngleView* view = nullptr;
  std::vector<std::uint32_t> codes;
  std::vector<std::int32_t> angles, distances;
};

class AngleViewTest : public ::testing::Test {
 protected:
  // Skin, window class and key reader are in place before the first window is created. The view
  // itself gets no window here; each test makes one with MakeView in the size it needs.
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    cWindow::RegisterClass();
    g_shift = false;
    SetKeyStateReader(FakeKeys);
    ASSERT_TRUE(dialog.CreateFromTemplate(0, u"Angle", WS_POPUP | WS_VISIBLE, cRect(40, 40, 300, 200), nullptr, -1));
    SetForegroundWindow(dialog.GetHandle());
    edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 100, 10, 60, 20, dialog.GetHandle(),
                           reinterpret_cast<HMENU>(52411), GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(editObject.Subclass(edit, 0));  // the row's number box is a toolkit object
    dialog.view = &view;
  }
  // The dialog goes and the queue is drained while the skin is still current. The skin is a member
  // of the fixture, so the global pointer to it must be cleared before the fixture ends.
  void TearDown() override {
    dialog.Destroy();
    TestSkin::PumpMessages();
    SetKeyStateReader(nullptr);
    Skin::SetCurrentSkin(nullptr);
  }
  void MakeView(int width, int height) {
    ASSERT_TRUE(view.CreateControl(0, u"", WS_CHILD | WS_VISIBLE, cRect(10, 10, 10 + width, 10 + height), &dialog,
                                   52410, false));
  }
  TestSkin::cTestSkin skin;
  cAngleDialog dialog;
  cAngleView view;
  cCommonControl editObject;
  HWND edit = nullptr;
};

}  // namespace

TEST_F(AngleViewTest, PressMoveReleaseReportsAndHandsTheFocusBack) {
  MakeView(40, 40);
  ::SetFocus(edit);
  ASSERT_EQ(GetFocus(), edit);
  // The centre is (20, 20), so this point lies 20 pixels to the right: angle 0. Column 40 is just
  // past the client area, which works because the message is sent straight to the window.
  SendMessageW(view.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 20));
  EXPECT_EQ(GetFocus(), view.GetHandle());
  EXPECT_EQ(view.angle, 0);
  EXPECT_EQ(view.distance, 100);
  // Straight above the centre is 270, since y grows downwards and angles follow it. The distance
  // for these 15 pixels is 88, not the 75 that a plain share of the half width would give.
  SendMessageW(view.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 5));
  EXPECT_EQ(view.angle, 270);
  SendMessageW(view.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
  // Code 1 reports a press or a move, code 2 the release that ends the drag.
  EXPECT_EQ(dialog.codes, (std::vector<std::uint32_t>{1, 1, 2}));
  EXPECT_EQ(dialog.angles, (std::vector<std::int32_t>{0, 270, 270}));
  EXPECT_EQ(dialog.distances, (std::vector<std::int32_t>{100, 88, 88}));
  EXPECT_EQ(GetFocus(), edit);
  // Moves without a drag report nothing.
  SendMessageW(view.GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
  EXPECT_EQ(dialog.codes.size(), 3u);
}

TEST_F(AngleViewTest, ShiftSnapsAndFollowsTheKeyAtOnce) {
  MakeView(60, 40);  // measures in the 40-pixel square at the top-left
  SendMessageW(view.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(26, 28));
  EXPECT_EQ(view.angle, 53);
  g_shift = true;
  // The key message alone must change the angle, without a mouse move: (6, 8) from the centre is
  // 53.1 degrees, and 53.1 / 15 = 3.5 rounds up to 4 steps, 60. Letting the key go brings back the
  // unsnapped 53.
  SendMessageW(view.GetHandle(), WM_KEYDOWN, VK_SHIFT, 0);
  EXPECT_EQ(view.angle, 60);
  g_shift = false;
  SendMessageW(view.GetHandle(), WM_KEYUP, VK_SHIFT, 0);
  EXPECT_EQ(view.angle, 53);
  g_shift = true;
  SendMessageW(view.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(39, 17));  // just above the right: 352-353
  EXPECT_EQ(view.angle % 15, 0);
  EXPECT_EQ(dialog.codes, (std::vector<std::uint32_t>{1, 1, 1, 2}));
  // Keys when not tracking do nothing.
  SendMessageW(view.GetHandle(), WM_KEYDOWN, VK_SHIFT, 0);
  EXPECT_EQ(dialog.codes.size(), 4u);
}

// Snapping takes the nearest multiple of 15: 49.8 / 15 = 3.3 gives 45, and 352.9 / 15 = 23.5 gives
// 24 steps. That last result stays 360 and is not wrapped to 0.
TEST_F(AngleViewTest, ShiftHeldFromThePressSnapsToFifteenDegrees) {
  MakeView(40, 40);
  g_shift = true;
  struct Case {
    int x, y;
    std::int32_t plain, snapped;
  } cases[] = {
      {31, 33, 50, 45},   // (11, 13): 49.8 degrees
      {26, 28, 53, 60},   // (6, 8): 53.1 degrees
      {36, 18, 353, 360}, // (16, -2): 360 - 7.1 degrees
      {40, 20, 0, 0},
  };
  for (const Case& c : cases) {
    SendMessageW(view.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    EXPECT_EQ(view.angle, c.snapped) << c.x << "," << c.y;
    g_shift = false;
    SendMessageW(view.GetHandle(), WM_KEYUP, VK_SHIFT, 0);
    EXPECT_EQ(view.angle, c.plain) << c.x << "," << c.y;
    // Shift goes down again without a key message, so the release must read the key state itself
    // to end on the snapped angle. It also leaves Shift held for the next case's press.
    g_shift = true;
    SendMessageW(view.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    EXPECT_EQ(view.angle, c.snapped) << c.x << "," << c.y;
  }
}
