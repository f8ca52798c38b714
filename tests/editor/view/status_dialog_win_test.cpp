// The status dialog in a window: its cells per mode across the strip, the count
// and index a command target offers, and progress from another thread that
// only invalidates.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "editor/view/status_dialog_win.h"
#include "foundation/application.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/test_skin_win.h"

namespace {

Application::cWinApp& StatusApp() {
  static Application::cWinApp app;
  return app;
}

// A command target that answers the index and count as a view frame would.
class cFrameTarget : public Window::cWindow {
 public:
  bool OnUpdateControl(Window::cControlModifier* modifier) override {
    offered.push_back(modifier->id);
    if (modifier->id == kStatusIndexCell) modifier->SetValue(2);
    if (modifier->id == kStatusCountCell) modifier->SetValue(12);
    return true;
  }
  std::vector<std::int32_t> offered;
};

TEST(StatusDialog, CellsCommandStatesAndProgressFromAnotherThread) {
  Skin::cSkin* previous = Skin::GetCurrentSkin();
  TestSkin::cTestSkin skin;
  skin.FontHeight = 12;
  Window::InitWindowToolkit(StatusApp(), &skin, nullptr, 133);
  {
    Window::cWindow host;
    ASSERT_TRUE(host.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(0, 0, 1200, 60), nullptr, 0, nullptr));
    cStatusDialog status;
    ASSERT_TRUE(status.Create(host)) << "the dialog is the IDD_STATUS template";
    MoveWindow(status.GetHandle(), 0, 0, 1200, 25, TRUE);
    TestSkin::PumpMessages();
    // Editing: ten cells, the last field ending two pixels short of the right edge.
    ASSERT_EQ(status.Cells().size(), 10u);
    EXPECT_EQ(status.Cells().front().id, kStatusTextCell);
    EXPECT_EQ(status.Cells().front().rect.right - status.Cells().front().rect.left, 20 * 24);
    EXPECT_EQ(status.Cells().back().rect.right, 1198);
    EXPECT_EQ(status.Cells().back().rect.top, 1);
    status.SetSelection({10, 20, 110, 70});
    EXPECT_EQ(status.CellText(kStatusSelectionCell), u"10,20,100,50");
    EXPECT_EQ(status.CellText(kStatusObjectCell), u"0,0,0,0") << "no document: no object";

    // The view frame's layout: the index cell asks for the index, then the count.
    status.SetMode(2);
    ASSERT_EQ(status.Cells().size(), 5u);
    cFrameTarget target;
    status.UpdateControlStates(&target);
    const std::vector<std::int32_t> expected{kStatusNamedTextCell, kStatusIndexCell, kStatusCountCell,
                                             kStatusIconCell0, kStatusSizeCell};
    EXPECT_EQ(target.offered, expected);
    EXPECT_EQ(status.CellText(kStatusIndexCell), u"3/12");

    // Progress from a worker: stored and invalidated, painted later by the window's thread.
    status.SetMode(1);
    status.SetStatusText(u"Working");
    TestSkin::PumpMessages();
    ValidateRect(status.GetHandle(), nullptr);
    std::thread worker([&] {
      status.SetProgressRange(10);
      status.SetProgressPos(4);
    });
    worker.join();
    RECT invalid{};
    EXPECT_TRUE(GetUpdateRect(status.GetHandle(), &invalid, FALSE)) << "invalidated, not painted";
    EXPECT_EQ(status.CellText(kStatusTextCell), u"") << "the bar in place of the text";
    status.SetProgressPos(10);
    EXPECT_EQ(status.CellText(kStatusTextCell), u"Working") << "at the range the text returns";
    TestSkin::PumpMessages();
    status.Destroy();
    host.Destroy();
    TestSkin::PumpMessages();
  }
  Skin::SetCurrentSkin(previous);
}

}  // namespace
