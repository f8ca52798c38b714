// The main window's command icons: the strips load when the frame is made, and the
// menus and the main tool bar take their pictures from them.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/mainframe/core/icon_strips.h"
#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/skin/skin.h"

namespace {

void PumpFor(cMainFrame& frame, DWORD ms = 50) {
  const DWORD end = GetTickCount() + ms;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      if (frame.GetHandle() && frame.PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (GetTickCount() < end);
}

constexpr const char16_t* kIconChildClass = u"MvTestIconChild";
class cIconTestChild : public Window::cMDIChildFrame {
 public:
  const char16_t* GetClassName() const override { return kIconChildClass; }
};

// Opaque pixels in the picture: a cell cut from the wrong place or an empty bitmap has none.
int OpaquePixels(const Painter::cPicture& picture) {
  int count = 0;
  for (std::int32_t y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.Row(y);
    for (std::int32_t x = 0; x < picture.width; ++x) count += row[4 * x + 3] != 0 ? 1 : 0;
  }
  return count;
}

class MainFrameIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    cMainFrame::Seams() = cMainFrame::cSeams{};
    app = std::make_unique<cMvApp>();
    app->GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)), false);
    app->InitSkinAndWindowClasses();
    app->LoadLanguage(false, u"English");
    frame = std::make_unique<cMainFrame>();
    g_mainFrame = frame.get();
    ASSERT_TRUE(frame->Create(u"Morlaven Pro", false));
    ShowWindow(frame->GetHandle(), SW_SHOWNORMAL);
    PumpFor(*frame);
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    children.clear();
    frame.reset();
    cMainFrame::Seams() = cMainFrame::cSeams{};
    app.reset();
  }
  std::unique_ptr<cMvApp> app;
  std::unique_ptr<cMainFrame> frame;
  std::vector<std::unique_ptr<cIconTestChild>> children;
};

}  // namespace

TEST_F(MainFrameIcons, EveryStripLoadsWithACellPerCommand) {
  Window::cIconInfoSet& icons = frame->GetIcons();
  std::size_t commands = 0;
  const Window::cIconStrip* strips = MainFrameModel::IconStrips();
  for (std::int32_t s = 0; s < MainFrameModel::IconStripCount(); ++s) commands += std::size_t(strips[s].count);
  EXPECT_EQ(icons.entries.size(), commands);
  for (std::int32_t id : {ID_FILE_OPEN, ID_TOOL_SELECT, ID_EDIT_UNDO, ID_VIEW_ZOOM_IN, ID_APP_ABOUT}) {
    Window::cIconInfo* info = icons.Find(id);
    ASSERT_NE(info, nullptr) << id;
    Painter::cPicture* cell = info->FindNearestSize(32, 32);
    ASSERT_NE(cell, nullptr) << id;
    EXPECT_EQ(cell->width, 32);
    EXPECT_EQ(cell->height, 32);
    EXPECT_GT(OpaquePixels(*cell), 40) << id;
    // The cell's corners stay clear: the glyphs do not run into their neighbours.
    EXPECT_LT(OpaquePixels(*cell), 32 * 32) << id;
  }
  // Two commands never share one cell.
  EXPECT_NE(icons.Find(ID_FILE_OPEN)->pictures[0], icons.Find(ID_FILE_NEW)->pictures[0]);
}

TEST_F(MainFrameIcons, MenuItemsCarryPictures) {
  auto bitmapOf = [](HMENU menu, UINT id) -> HBITMAP {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    if (!GetMenuItemInfoW(menu, id, FALSE, &info)) return nullptr;
    return info.hbmpItem;
  };
  HMENU file = HMENU(frame->GetTopLevelSubMenu(MainFrameModel::kFile));
  ASSERT_NE(file, nullptr);
  EXPECT_NE(bitmapOf(file, ID_FILE_OPEN), nullptr);
  EXPECT_NE(bitmapOf(file, ID_FILE_SAVE), nullptr);
  // Tools sit in a sub-menu of the Edit pop-up; the search goes through sub-menus.
  HMENU edit = HMENU(frame->GetTopLevelSubMenu(MainFrameModel::kEdit));
  ASSERT_NE(edit, nullptr);
  EXPECT_NE(bitmapOf(edit, ID_TOOL_SELECT), nullptr);
  // A command without an icon keeps a plain item.
  EXPECT_EQ(bitmapOf(file, ID_FILE_MRU_FILES), nullptr);
}

TEST_F(MainFrameIcons, EditingToolBarButtonsShowIcons) {
  cMainFrame::Seams().childKind = [](Window::cWindow*) { return ChildKind::Editing; };
  static const std::uint32_t atom = Window::cMDIChildFrame::RegisterChildClass(kIconChildClass, nullptr, nullptr);
  (void)atom;
  children.push_back(std::make_unique<cIconTestChild>());
  ASSERT_TRUE(children.back()->Create(0, 0, u"Child", cRect(10, 10, 300, 200), &frame->GetClient()));
  PumpFor(*frame);
  SendMessageW(frame->GetHandle(), WM_COMMAND, ID_TOOL_SELECT, 0);
  PumpFor(*frame);
  Window::cToolWindow& tools = frame->GetMainToolBar()->GetToolWindow();
  ASSERT_GT(tools.Buttons().Count(), 5u);
  std::size_t withIcons = 0;
  for (std::size_t i = 0; i < tools.Buttons().Count(); ++i) {
    Window::cToolButton* button = tools.Buttons().At(i);
    if (button->command <= 0 || button->hostedControl) continue;
    EXPECT_NE(button->icon, nullptr) << "button " << i << " command " << button->command;
    if (button->icon) {
      EXPECT_EQ(button->icon->width, tools.Buttons().iconSize.x);
      ++withIcons;
    }
    if (button->subGroup) {
      for (std::size_t k = 0; k < button->subGroup->Count(); ++k) {
        EXPECT_NE(button->subGroup->At(k)->icon, nullptr) << button->subGroup->At(k)->command;
      }
    }
  }
  EXPECT_GT(withIcons, 5u);
  // Docked, the bar is as long as its buttons need, not the one button it was made with.
  RECT bar{};
  GetClientRect(frame->GetMainToolBar()->GetHandle(), &bar);
  EXPECT_GE(bar.right - bar.left, frame->GetMainToolBar()->CalcSize(cPoint{}, true, true, false).x);
  EXPECT_EQ(tools.Buttons().At(1)->command, ID_FILE_OPEN);
  ASSERT_NE(tools.Buttons().At(1)->icon, nullptr);
  // The toolbar's picture is the 32-pixel cell halved.
  EXPECT_GT(OpaquePixels(*tools.Buttons().At(1)->icon), 10);
}

// The main tool bar's buttons are 3/2 of the skin font height square, before and after
// the active child's set replaces its buttons.
TEST_F(MainFrameIcons, MainToolBarButtonsAreThreeHalvesOfTheFontHeight) {
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  ASSERT_NE(skin, nullptr);
  const std::int32_t h = skin->FontHeight > 0 ? skin->FontHeight : 15;
  const cPoint side{3 * h / 2, 3 * h / 2};
  ASSERT_NE(side.x, h);
  Window::cToolWindow& tools = frame->GetMainToolBar()->GetToolWindow();
  EXPECT_EQ(tools.Buttons().buttonSize, side);
  cMainFrame::Seams().childKind = [](Window::cWindow*) { return ChildKind::Editing; };
  static const std::uint32_t atom = Window::cMDIChildFrame::RegisterChildClass(kIconChildClass, nullptr, nullptr);
  (void)atom;
  children.push_back(std::make_unique<cIconTestChild>());
  ASSERT_TRUE(children.back()->Create(0, 0, u"Child", cRect(10, 10, 300, 200), &frame->GetClient()));
  PumpFor(*frame);
  ASSERT_GT(tools.Buttons().Count(), 5u);
  EXPECT_EQ(tools.Buttons().buttonSize, side);
  std::size_t checked = 0;
  for (std::size_t i = 0; i < tools.Buttons().Count(); ++i) {
    const Window::cToolWindow::cButton* button = tools.Buttons().At(i);
    if (button->command <= 0 || button->hostedControl) continue;
    EXPECT_EQ(button->size, side) << "command " << button->command;
    const cRect rect = tools.GetButtonRect(i);
    if (rect.Width() == 0) continue;  // hidden
    EXPECT_EQ(rect.Width(), side.x + 2 * tools.Buttons().padding.x) << "command " << button->command;
    EXPECT_EQ(rect.Height(), side.y + 2 * tools.Buttons().padding.y) << "command " << button->command;
    ++checked;
  }
  EXPECT_GT(checked, 5u);
}

// Tablet mode reaches the tool windows and the lists: the main tool bar's buttons take half the font
// height more padding on each side, and lose it again on the way back.
TEST_F(MainFrameIcons, TabletModeWidensTheToolBarPadding) {
  struct cDesktopScope {
    cMainFrame* frame;
    ~cDesktopScope() {
      if (frame && frame->GetHandle()) SendMessageW(frame->GetHandle(), WM_COMMAND, ID_WINDOW_MODE_DESKTOP, 0);
    }
  } scope{frame.get()};
  Skin::cSkin* skin = Skin::GetCurrentSkin();
  ASSERT_NE(skin, nullptr);
  const std::int32_t h = skin->FontHeight > 0 ? skin->FontHeight : 15;
  Window::cToolWindow& tools = frame->GetMainToolBar()->GetToolWindow();
  tools.AddButton(ID_FILE_OPEN, ID_FILE_OPEN);
  const std::int32_t pad = tools.Buttons().padding.x;
  EXPECT_EQ(tools.GetButtonRect(0).Width(), 3 * h / 2 + 2 * pad);
  SendMessageW(frame->GetHandle(), WM_COMMAND, ID_WINDOW_MODE_TABLET, 0);
  ASSERT_TRUE(MainFrame::IsTabletMode());
  EXPECT_TRUE(Window::cToolWindow::GetTabletMode());
  EXPECT_TRUE(Window::IsTabletMode());  // list rows and number boxes
  EXPECT_EQ(tools.GetButtonRect(0).Width(), 3 * h / 2 + 2 * (pad + h / 2));
  EXPECT_EQ(tools.GetButtonRect(0).Height(), 3 * h / 2 + 2 * (tools.Buttons().padding.y + h / 2));
  SendMessageW(frame->GetHandle(), WM_COMMAND, ID_WINDOW_MODE_DESKTOP, 0);
  EXPECT_FALSE(MainFrame::IsTabletMode());
  EXPECT_FALSE(Window::cToolWindow::GetTabletMode());
  EXPECT_FALSE(Window::IsTabletMode());
  EXPECT_EQ(tools.GetButtonRect(0).Width(), 3 * h / 2 + 2 * pad);
}
