// The history panel from the program's own template: an item activated in its
// list jumps the history there and hands the focus to the main window.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "doc_fixture.h"
#include "editor/action_list_dialog.h"
#include "editor/actions/object_apply_actions.h"
#include "resources/resource_ids.h"
#include "toolkit/core/skin/skin.h"

namespace EditorTest {
namespace {

class ActionListPanel : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    Window::cListBox::RegisterClass();
    ASSERT_TRUE(doc.NewBlank({8, 8}));
    Add(Root(), MakeBackground({8, 8}));
    layer = Add(Root(), MakeImage(u"L1", {0, 0, 4, 4}));
    ASSERT_TRUE(main.Create(0, u"", WS_POPUP | WS_VISIBLE, cRect(20, 20, 320, 420), nullptr, 0, nullptr));
  }
  void TearDown() override {
    Skin::SetCurrentSkin(nullptr);
    DocFixture::TearDown();
  }
  void Rename(const char16_t* name) {
    doc.AddAction(std::make_unique<cMvObjectRenameAction>(doc, std::vector<cMvObject*>{layer}, name), u"Rename");
  }
  std::string ItemText(Window::cListBox& list, std::int64_t index) {
    return Narrow(list.GetItemText(index).c_str());
  }
  bool Focused() {
    return std::count(host.log.begin(), host.log.end(), std::string("focus main window")) > 0;
  }

  Skin::cSkin skin;
  Window::cWindow main;
  cMvImage* layer = nullptr;
};

TEST_F(ActionListPanel, ActivatingAnItemJumpsThereAndFocusesTheMainWindow) {
  cActionListDialog panel;
  ASSERT_TRUE(panel.CreateModeless(IDD_ACTION_LIST, main.GetHandle()));
  EXPECT_EQ(Pattern::GetActionListView(), &panel);
  HWND list = GetDlgItem(reinterpret_cast<HWND>(panel.GetHandle()), IDC_LIST);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list, reinterpret_cast<HWND>(panel.GetList().GetHandle()));
  EXPECT_FALSE(panel.GetList().editKeys);

  // Every add refills the registered panel.
  Rename(u"A");
  Rename(u"B");
  Rename(u"C");
  Window::cListBox& items = panel.GetList();
  ASSERT_EQ(items.GetItemCount(), 4);
  EXPECT_EQ(ItemText(items, 1), "Rename");
  EXPECT_EQ(items.GetItem(3)->userData, &doc.GetHistory().GetUndoAction(2));

  // The panel fills its client area.
  SetWindowPos(reinterpret_cast<HWND>(panel.GetHandle()), nullptr, 0, 0, 150, 200, SWP_NOZORDER | SWP_NOMOVE);
  RECT client{}, listRect{};
  GetClientRect(reinterpret_cast<HWND>(panel.GetHandle()), &client);
  GetClientRect(list, &listRect);
  EXPECT_EQ(listRect.right, client.right);
  EXPECT_EQ(listRect.bottom, client.bottom);

  // Enter on the first entry: the later two are undone, not the entry itself.
  items.SetCurrentItem(1);
  host.log.clear();
  doc.SetModified(false);
  SendMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(doc.GetHistory().GetRedoCount(), 2u);
  EXPECT_EQ(Narrow(layer->name.c_str()), "A");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(Focused());
  ASSERT_EQ(items.GetItemCount(), 4);
  EXPECT_EQ(ItemText(items, 2), "[Redo]Rename");
  EXPECT_EQ(items.GetCurrentIndex(), 2);

  // The oldest state undoes everything.
  items.SetCurrentItem(0);
  SendMessageW(list, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(doc.GetHistory().GetUndoCount(), 0u);
  EXPECT_EQ(Narrow(layer->name.c_str()), "L1");
  EXPECT_EQ(items.GetCurrentIndex(), 0);

  // Escape in the panel hands the focus back without closing it.
  host.log.clear();
  SendMessageW(reinterpret_cast<HWND>(panel.GetHandle()), WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(Focused());
  EXPECT_TRUE(IsWindow(reinterpret_cast<HWND>(panel.GetHandle())));

  panel.Destroy();
}

}  // namespace
}  // namespace EditorTest
