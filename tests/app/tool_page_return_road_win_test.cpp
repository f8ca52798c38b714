// Leaving a picture for the browse or the batch window and coming back by the Window menu's
// list, or by closing the batch window: the tool options show the select tool's page again,
// as they did before, not the folder tree the other window left on show (with the editing
// frame's page buttons gone); and no scroll bars of the window area stand beside the
// picture, as closing the batch window left them, with the picture fitted to what was left.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/screen_program_win.h"
#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"

namespace {

using namespace ScreenProgram;

constexpr int kToolAttrBar = 1257, kFolderTree = 41094;

}  // namespace

TEST(ToolPageReturnRoad, ThePicturesToolPageComesBackFromTheBrowseAndBatchWindows) {
  const struct {
    const char* window;
    int downs;  // from Home in the Window menu
    bool close;  // back by closing the window, else by the menu's window list
  } cases[] = {{"browse", 1, false}, {"batch", 4, false}, {"batch closed", 4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    cScratchFolder folder;
    ASSERT_TRUE(TestProgram::CopyProgram(folder));
    const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
    PROCESS_INFORMATION process{};
    // Opened from the command line, for editing: the select tool is the current tool.
    ASSERT_TRUE(TestProgram::Start(folder, "idle\npump\nwhere\n", photo, process));
    const cProgramEnd end{process};
    ASSERT_TRUE(WaitForWhere(process, folder).complete);
    HWND main = MainWindowInFront(process.dwProcessId);
    ASSERT_TRUE(main);
    HWND bar = VisibleChildWithId(main, kToolAttrBar);
    ASSERT_TRUE(bar) << "no tool options";
    ASSERT_FALSE(VisibleChildWithId(bar, kFolderTree)) << "the picture opened with the folder tree on show";
    const RECT place = ScreenRectOf(bar);
    const cShot before = Grab(place);
    HWND client = VisibleChildOfClass(main, L"MDIClient");
    ASSERT_TRUE(client);
    // The window area's right and bottom edges, where its scroll bars would stand.
    const RECT area = ScreenRectOf(client);
    const int edge = GetSystemMetrics(SM_CXVSCROLL) + 2;
    const RECT rightEdge{area.right - edge, area.top, area.right, area.bottom};
    const RECT bottomEdge{area.left, area.bottom - edge, area.right, area.bottom};
    const cShot rightBefore = Grab(rightEdge), bottomBefore = Grab(bottomEdge);

    if (c.downs == 1) WindowMenuKeys({VK_DOWN, VK_RETURN});
    else WindowMenuKeys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    ASSERT_TRUE(VisibleChildWithId(bar, kFolderTree)) << "the other window did not show its folder tree";
    if (c.close) {
      // Ctrl+F4 closes the active window; the picture's frame is the one left active.
      Key(VK_F4, true, 2500);
      ASSERT_FALSE(VisibleChildOfClass(main, L"MvBatchFrame")) << "Ctrl+F4 left the batch window open";
    } else {
      // The window list: Home is 1, the picture 2.
      WindowMenuKeys({'2'});
    }

    EXPECT_FALSE(VisibleChildWithId(bar, kFolderTree)) << "the folder tree stays in the picture's tool options";
    const cShot after = Grab(ScreenRectOf(bar));
    const int differing = PixelsDiffering(before, after);
    if (differing != 0) {
      const std::string name(c.window);
      std::wstring wide(name.begin(), name.end());
      for (wchar_t& ch : wide)
        if (ch == L' ') ch = L'_';
      SaveShot(before, (L"tool_page_before_" + wide + L".bmp").c_str());
      SaveShot(after, (L"tool_page_after_" + wide + L".bmp").c_str());
    }
    EXPECT_EQ(differing, 0) << "the tool options do not show what they showed before";
    // No scroll bars of the window area (nor the empty strips they leave) beside the
    // picture, which fills the area as before.
    EXPECT_EQ(PixelsDiffering(rightBefore, Grab(rightEdge)), 0) << "the picture's right edge changed";
    EXPECT_EQ(PixelsDiffering(bottomBefore, Grab(bottomEdge)), 0) << "the picture's bottom edge changed";
    PostMessageW(main, WM_CLOSE, 0, 0);
  }
}
