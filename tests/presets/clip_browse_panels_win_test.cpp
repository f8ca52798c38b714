// The clip tool's panel and the image picker's panel on temporary documents and program
// folders: the clip list starts on the clip folder, Enter on a clip drops it while the
// clip tool is current, the split points go to the layout of the current mode, the view
// modes go to their own records, the picker's list follows the chosen source and a
// chosen picture (only a picture) is handed to the picker.
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "browser/browser_hooks.h"
#include "browser/shell_browser_fixture_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/application.h"
#include "foundation/path.h"
#include "presets/clip_browse_panel_win.h"
#include "presets/custom_browse_panel_win.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/test_skin_win.h"

namespace {

using BrowserTest::MakeDir;
using BrowserTest::MakeFile;
using BrowserTest::U16;
using BrowserTest::W;
using Container::cWideString;

// Runs the two browse panels on real temporary folders and checks which folder the list shows,
// what Enter or a choice does, and which settings record is written. The fixture swaps the browser
// hooks for ones that record dropped and opened paths, so the effect of an activation is read from
// two vectors. Window messages are passed in directly, either to PreTranslateMessage or by
// SendMessageW, so the tests need no real input. Hooks, file operations and skin are global and
// point into the fixture, which is why TearDown takes them back.
Application::cWinApp& App() {
  static Application::cWinApp app;
  return app;
}

// Gives an empty string for a null list or for an item without a file system path, so a wrong
// folder shows up as a failed comparison.
std::wstring PidlPath(const ItemIdList* pidl) {
  wchar_t path[MAX_PATH] = {};
  if (!pidl || !SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(pidl), path)) return L"";
  return path;
}

template <class F>
bool PumpUntil(F condition) {
  // Each round empties the message queue before it tests the condition. The condition gets a last
  // try after the two seconds are over.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (condition()) return true;
    Sleep(5);
  }
  return condition();
}

// The message is only built here, not posted. The tests hand it to PreTranslateMessage, with hwnd
// naming the window that would have received the key.
MSG Enter(HWND window) {
  MSG message{};
  message.hwnd = window;
  message.message = WM_KEYDOWN;
  message.wParam = VK_RETURN;
  return message;
}

// Tests change settings and tool between steps. The hooks capture the fixture and read these
// members when called, so a change takes effect without setting a hook again.
class ClipPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    Window::InitWindowToolkit(App(), &skin, nullptr, 133);
    Window::cWindow::RegisterClass();
    Window::cTreeWindow::RegisterClass();
    Window::cListBox::RegisterClass();
    Window::cToolWindow::RegisterClass();
    Window::cTabWindow::RegisterClass();
    // Static, so it counts on over the tests of one process and gives each its own folder, even
    // though the process id stays the same.
    static int serial = 0;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    root = std::wstring(temp) + L"mvclipp_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++serial);
    for (const wchar_t* dir : {L"", L"\\docs", L"\\program", L"\\docs\\Library", L"\\docs\\Library\\User",
                               L"\\docs\\Library\\User\\Clips", L"\\docs\\Library\\User\\Clips\\Animals", L"\\pics",
                               L"\\pics\\inner"})
      MakeDir(root + dir);
    MakeFile(Clips() + L"\\star.tmv");
    MakeFile(Clips() + L"\\Animals\\cat.tmv");
    // A real PNG file of 8 x 6 pixels is written as the picture to pick, with notes.txt beside it
    // as the file that must be refused.
    Painter::cPicture picture;
    picture.Create32(8, 6);
    picture.Fill(0xFF2080C0);
    ASSERT_TRUE(factory.SavePicture(picture, U16(root + L"\\pics\\beach.png").c_str(), PictureFile::cPictureSaveOptions{}));
    MakeFile(root + L"\\pics\\notes.txt");
    ClipBrowseHooks().libraryRoots = [this] {
      cLibraryRoots roots;
      roots.documents = U16(root + L"\\docs").c_str();
      roots.program = U16(root + L"\\program").c_str();
      return roots;
    };
    // The hooks in force are kept before they are emptied, and TearDown puts this copy back. In
    // the other order the copy would hold the empty ones.
    hooks = BrowserHooks();
    cBrowserHooks& h = BrowserHooks();
    h = cBrowserHooks{};
    h.factory = [this] { return &factory; };
    settings.browser.showImageFilesOnly = false;
    h.settings = [this] { return &settings; };
    h.activeChildKind = [] { return ChildKind::Editing; };
    h.currentTool = [this] { return tool; };
    // Dropped and opened paths go to separate vectors, so a test can tell the two activations
    // apart.
    h.dropFilesAtCentre = [this](const std::vector<cWideString>& paths) {
      for (const cWideString& path : paths) dropped.push_back(W(path));
      return true;
    };
    h.openDocuments = [this](const std::vector<cWideString>& paths) {
      for (const cWideString& path : paths) opened.push_back(W(path));
      return true;
    };
    SetShellListOperations(&operations);
    ASSERT_TRUE(host.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 700, 500}, nullptr, 0, nullptr));
  }
  void TearDown() override {
    // The host goes first and the queue is emptied next, while the hooks still belong to this
    // fixture. The folder is deleted last, after its users are gone.
    if (host.GetHandle()) host.Destroy();
    TestSkin::PumpMessages();
    BrowserHooks() = hooks;
    ClipBrowseHooks() = {};
    SetShellListOperations(nullptr);
    DeleteDirectoryTree(U16(root).c_str());
    // The toolkit must not keep this fixture's skin.
    Skin::SetCurrentSkin(previous);
  }
  std::wstring Clips() const { return root + L"\\docs\\Library\\User\\Clips"; }
  // A failed ASSERT_GE leaves just this helper, not the calling test, but it keeps index -1 from
  // being selected.
  static void SelectOnly(cBrowseListView& list, std::int64_t index) {
    ASSERT_GE(index, 0);
    list.ClearSelection();
    list.SelectItem(index, false, false);
    list.SetCurrentItem(index);
  }

  // Initialised when the fixture is built, so it holds the skin from before SetUp installs the
  // fixture's own.
  Skin::cSkin* previous = Skin::GetCurrentSkin();
  TestSkin::cTestSkin skin;
  PictureFile::cPictureFileFactory factory;
  cShellListFileOperations operations;
  cProgramSettings settings;
  cBrowserHooks hooks;
  std::wstring root;
  BrowserTest::cParent host;
  std::int32_t tool = ID_TOOL_CLIPS;
  std::vector<std::wstring> dropped, opened;
};

TEST_F(ClipPanels, TheClipListStartsOnTheClipFolderAndKeepsTheBrowseViewMode) {
  // The two records start with different modes, so reading from or writing to the wrong one shows.
  settings.browser.viewMode = cShellListView::kViewSmallIcons;
  settings.browsePanels.viewMode = cShellListView::kViewReport;
  cClipBrowsePanel panel;
  panel.settings = &settings;
  ASSERT_TRUE(panel.Create(&host, {0, 0, 600, 400}));
  cBrowseListView& list = panel.listPanel.list;
  EXPECT_EQ(PidlPath(list.GetCurrentPidl()), Clips());
  EXPECT_GE(list.FindItemByPath(U16(Clips() + L"\\star.tmv").c_str()), 0);
  EXPECT_EQ(list.GetViewMode(), cShellListView::kViewSmallIcons);
  // A folder clicked in the clip tree moves the list.
  ASSERT_TRUE(panel.treePanel.GetClipTree().SelectPath(U16(Clips() + L"\\Animals").c_str(), true));
  EXPECT_EQ(PidlPath(list.GetCurrentPidl()), Clips() + L"\\Animals");

  list.SetViewMode(cShellListView::kViewLargeIcons);
  // The records are compared after Destroy: the large icon mode must be in browser.viewMode, while
  // browsePanels.viewMode keeps the report mode it started with.
  panel.Destroy();
  EXPECT_EQ(settings.browser.viewMode, std::int32_t(cShellListView::kViewLargeIcons));
  EXPECT_EQ(settings.browsePanels.viewMode, std::int32_t(cShellListView::kViewReport));
}

TEST_F(ClipPanels, EnterOnTheClipListActivatesTheClipOnlyFromTheList) {
  cClipBrowsePanel panel;
  panel.settings = &settings;
  ASSERT_TRUE(panel.Create(&host, {0, 0, 600, 400}));
  ShowWindow(panel.GetHandle(), SW_SHOW);
  cBrowseListView& list = panel.listPanel.list;
  const std::wstring star = Clips() + L"\\star.tmv";
  // The clip is already selected when the focus goes to the tree, so an activation that ignored
  // the focus would be caught there.
  SelectOnly(list, list.FindItemByPath(U16(star).c_str()));

  // The focus in the tree: Enter is taken and activates nothing.
  SetFocus(panel.treePanel.GetClipTree().GetHandle());
  MSG enter = Enter(panel.treePanel.GetClipTree().GetHandle());
  EXPECT_TRUE(panel.PreTranslateMessage(&enter));
  EXPECT_TRUE(dropped.empty());
  EXPECT_TRUE(opened.empty());

  // The same key on the same clip has two outcomes: with the clip tool current the path is
  // dropped, with the select tool it is opened. Either way the other vector stays empty.
  struct {
    std::int32_t tool;
    bool drops;
  } cases[] = {{ID_TOOL_CLIPS, true}, {ID_TOOL_SELECT, false}};
  for (const auto& c : cases) {
    dropped.clear();
    opened.clear();
    tool = c.tool;
    SetFocus(list.GetHandle());
    enter = Enter(list.GetHandle());
    EXPECT_TRUE(panel.PreTranslateMessage(&enter)) << c.tool;
    EXPECT_EQ(dropped, c.drops ? std::vector<std::wstring>{star} : std::vector<std::wstring>{}) << c.tool;
    EXPECT_EQ(opened, c.drops ? std::vector<std::wstring>{} : std::vector<std::wstring>{star}) << c.tool;
  }
  // Another key activates nothing.
  dropped.clear();
  opened.clear();
  // The message still names the list, and the clip is still selected, so the changed key is the
  // one difference from the cases above.
  enter.wParam = VK_DOWN;
  panel.PreTranslateMessage(&enter);
  EXPECT_TRUE(dropped.empty());
  EXPECT_TRUE(opened.empty());
}

TEST_F(ClipPanels, MovedSplitsGoToTheLayoutOfTheCurrentMode) {
  // The second round swaps the roles of the two layouts. All four split points are set again at
  // the top, because the first round has changed those of layout7.
  for (bool tablet : {false, true}) {
    settings.layout7.browseSplitPoint = {0, 120};
    settings.tabletLayout.browseSplitPoint = {0, 90};
    settings.layout7.brushBrowserSplitPoint = {150, 0};
    settings.tabletLayout.brushBrowserSplitPoint = {130, 0};
    cLayoutSettings& used = tablet ? settings.tabletLayout : settings.layout7;
    cLayoutSettings& other = tablet ? settings.layout7 : settings.tabletLayout;
    // Copies, since other is a reference and would show a wrong write on both sides of the
    // comparison.
    const cPoint otherBrowse = other.browseSplitPoint, otherBrush = other.brushBrowserSplitPoint;

    cClipBrowsePanel clips;
    clips.settings = &settings;
    clips.tabletLayout = tablet;
    ASSERT_TRUE(clips.Create(&host, {0, 0, 600, 400}));
    EXPECT_EQ(clips.split.split.y, used.browseSplitPoint.y) << tablet;
    clips.split.split = {0, 200};
    // Stands in for a drag of the splitter: the position is set directly, then the panel gets the
    // command with the splitter's id and stores it.
    SendMessageW(clips.GetHandle(), WM_COMMAND, cClipBrowsePanel::kSplitId, 0);
    EXPECT_EQ(used.browseSplitPoint.y, 200) << tablet;
    EXPECT_EQ(other.browseSplitPoint.y, otherBrowse.y) << tablet;
    clips.Destroy();

    cCustomBrowsePanel picker;
    picker.settings = &settings;
    picker.tabletLayout = tablet;
    ASSERT_TRUE(picker.Create(&host, {0, 0, 600, 400}));
    // The picker's split runs on x and the clip panel's on y, in separate fields. In the first
    // round x goes from 150 to 210 in layout7 while the tablet layout keeps 130.
    EXPECT_EQ(picker.split.split.x, used.brushBrowserSplitPoint.x) << tablet;
    picker.split.split = {210, 0};
    SendMessageW(picker.GetHandle(), WM_COMMAND, cCustomBrowsePanel::kSplitId, 0);
    EXPECT_EQ(used.brushBrowserSplitPoint.x, 210) << tablet;
    EXPECT_EQ(other.brushBrowserSplitPoint.x, otherBrush.x) << tablet;
    // The picker's write must not disturb the 200 stored by the clip panel just before.
    EXPECT_EQ(used.browseSplitPoint.y, 200) << tablet;
    picker.Destroy();
  }
}

TEST_F(ClipPanels, ThePickerListFollowsTheChosenSourceAndKeepsItsOwnViewMode) {
  settings.browser.viewMode = cShellListView::kViewSmallIcons;
  settings.browsePanels.viewMode = cShellListView::kViewLargeIcons;
  cCustomBrowsePanel picker;
  picker.settings = &settings;
  ASSERT_TRUE(picker.Create(&host, {0, 0, 600, 400}));
  cBrowseListView& list = picker.listPanel.list;
  EXPECT_EQ(list.GetViewMode(), cShellListView::kViewLargeIcons);
  // ASSERT, because the next lines index both entries.
  ASSERT_EQ(picker.categories.entries.size(), 2u);
  EXPECT_EQ(picker.categories.entries[0]->command, ID_FILE_PANEL);
  EXPECT_EQ(picker.categories.entries[1]->command, ID_TOOL_CLIPS);
  EXPECT_TRUE(picker.categories.entries[0]->selected);
  // The header pictures: a strip of two 20 x 20 icons.
  EXPECT_EQ(picker.categories.iconStrip.width, 40);
  EXPECT_EQ(picker.categories.iconStrip.height, 20);

  ASSERT_TRUE(picker.fileTreePanel.GetFolderTree().SelectPath(U16(root + L"\\pics").c_str(), true));
  EXPECT_EQ(PidlPath(list.GetCurrentPidl()), root + L"\\pics");
  // The clip tree moves to Animals while the file source is chosen, so the list must stay on pics.
  // The selection is used once the source changes.
  ASSERT_TRUE(picker.clipTreePanel.GetClipTree().SelectPath(U16(Clips() + L"\\Animals").c_str(), false));
  EXPECT_EQ(PidlPath(list.GetCurrentPidl()), root + L"\\pics");

  // Clips: the list shows the clip tree's folder at once, the file trees hide.
  picker.categories.SelectEntryAndNotify(picker.categories.entries[1].get());
  EXPECT_EQ(PidlPath(list.GetCurrentPidl()), Clips() + L"\\Animals");
  EXPECT_TRUE(IsWindowVisible(picker.clipTreePanel.GetHandle()));
  EXPECT_FALSE(IsWindowVisible(picker.fileTreePanel.GetHandle()));
  // Back to Files: the folder tree's folder again.
  picker.categories.SelectEntryAndNotify(picker.categories.entries[0].get());
  EXPECT_EQ(PidlPath(list.GetCurrentPidl()), root + L"\\pics");
  EXPECT_TRUE(IsWindowVisible(picker.fileTreePanel.GetHandle()));

  list.SetViewMode(cShellListView::kViewReport);
  picker.Destroy();
  EXPECT_EQ(settings.browsePanels.viewMode, std::int32_t(cShellListView::kViewReport));
  EXPECT_EQ(settings.browser.viewMode, std::int32_t(cShellListView::kViewSmallIcons));
}

TEST_F(ClipPanels, OnlyAPictureIsHandedToThePickerAFolderIsEntered) {
  cCustomBrowsePanel picker;
  picker.settings = &settings;
  std::vector<std::wstring> picked;
  // Collects the paths handed over, so an empty vector means that nothing was picked.
  picker.passPicked = [&](const char16_t* path) { picked.push_back(W(std::u16string(path))); };
  ASSERT_TRUE(picker.Create(&host, {0, 0, 600, 400}));
  cBrowseListView& list = picker.listPanel.list;
  ASSERT_TRUE(picker.fileTreePanel.GetFolderTree().SelectPath(U16(root + L"\\pics").c_str(), true));
  const std::wstring beach = root + L"\\pics\\beach.png";

  // A picture is handed over and the list stays, a text file does nothing, and a folder is entered
  // without being handed over.
  struct {
    const wchar_t* name;
    bool picks;
    std::wstring folderAfter;
  } cases[] = {
      {L"\\pics\\beach.png", true, root + L"\\pics"},
      {L"\\pics\\notes.txt", false, root + L"\\pics"},
      {L"\\pics\\inner", false, root + L"\\pics\\inner"},
  };
  for (const auto& c : cases) {
    picked.clear();
    // Goes back when the list is not on pics, since the items are looked up by path in the folder
    // it shows.
    if (PidlPath(list.GetCurrentPidl()) != root + L"\\pics") list.BrowsePath(U16(root + L"\\pics").c_str(), false);
    const std::int64_t index = list.FindItemByPath(U16(root + c.name).c_str());
    ASSERT_GE(index, 0) << W(std::u16string(U16(c.name)));
    SelectOnly(list, index);
    picker.listPanel.OnItemChosen(index);
    EXPECT_EQ(picked, c.picks ? std::vector<std::wstring>{beach} : std::vector<std::wstring>{}) << c.name;
    // The folder may change only after messages are handled, so the expected one is waited for
    // instead of compared at once.
    EXPECT_TRUE(PumpUntil([&] { return PidlPath(list.GetCurrentPidl()) == c.folderAfter; })) << c.name;
  }
  // The list's activation (a double click) picks as well, and opens nothing.
  list.BrowsePath(U16(root + L"\\pics").c_str(), false);
  picked.clear();
  list.NotifyItem(list.FindItemByPath(U16(beach).c_str()), true, 1);
  EXPECT_EQ(picked, std::vector<std::wstring>{beach});
  // Checks that the activation does not also go to the openDocuments hook, which would have
  // recorded the path.
  EXPECT_TRUE(opened.empty());
}

}  // namespace
