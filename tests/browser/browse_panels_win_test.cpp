// The browse list, the docked browse panel and the browse frame on a temporary folder,
// driven by messages, with the program's side recorded through BrowserHooks.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/core/program_settings.h"
#include "browser/browse_frame.h"
#include "browser/shell_list_operations_win.h"
#include "browser/browser_hooks.h"
#include "browser/file_browse_panels.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/application.h"
#include "foundation/path.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/tab_window.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/frames/mdi_frame.h"
#include "toolkit/test_skin_win.h"

namespace {

using Container::cWideString;

std::wstring Wide(const cWideString& s) { return std::wstring(AsWchar(s.c_str()), s.GetLength()); }
cWideString Cw(const std::wstring& s) { return cWideString(reinterpret_cast<const char16_t*>(s.c_str())); }

Application::cWinApp& App() {
  static Application::cWinApp app;
  return app;
}

// Runs the message loop until the condition holds or two seconds pass.
template <class F>
bool PumpUntil(F condition) {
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

class cState : public Window::cControlModifier {
 public:
  void Enable(bool e) override { enabled = e; }
  void Check(bool c) override { checked = c; }
  bool enabled = false, checked = false;
};

class cHost : public Window::cWindow {};

class BrowsePanels : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    Window::InitWindowToolkit(App(), &skin, nullptr, 133);
    Window::cTreeWindow::RegisterClass();
    Window::cListBox::RegisterClass();
    Window::cToolWindow::RegisterClass();
    Window::cTabWindow::RegisterClass();
    static int serial = 0;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    root = std::wstring(temp) + L"mvb88_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++serial);
    CreateDirectoryW(root.c_str(), nullptr);
    CreateDirectoryW((root + L"\\sub").c_str(), nullptr);
    Painter::cPicture picture;
    picture.Create32(48, 32);
    picture.Fill(0xFF2080C0);
    PictureFile::cJpegFile jpeg;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(jpeg.Encode(picture, bytes));
    for (const wchar_t* name : {L"DSC0001.JPG", L"sub\\inner.jpg"}) {
      HANDLE file = CreateFileW((root + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      DWORD written = 0;
      WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
      CloseHandle(file);
    }
    ASSERT_TRUE(factory.SavePicture(picture, reinterpret_cast<const char16_t*>((root + L"\\b.png").c_str()),
                                    PictureFile::cPictureSaveOptions{}));
    HANDLE text = CreateFileW((root + L"\\notes.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(text);

    hooks = BrowserHooks();
    cBrowserHooks& h = BrowserHooks();
    h = cBrowserHooks{};
    h.factory = [this] { return &factory; };
    settings.browser.showImageFilesOnly = false;
    h.settings = [this] { return &settings; };
    SetShellListOperations(&operations);
    h.showPicture = [this](const Painter::cPicture* p) {
      shownSizes.push_back(p ? cPoint{p->width, p->height} : cPoint{0, 0});
    };
    h.openDocuments = [this](const std::vector<cWideString>& paths) {
      opened = paths;
      return true;
    };
    h.openDocument = [this](const cWideString& path) {
      opened = {path};
      return true;
    };
    h.addPathToBatch = [this](const cWideString& path) {
      batched.push_back(path);
      return true;
    };
    h.activateBatchFrame = [] { return true; };
    h.activeChildKind = [this] { return childKind; };
    h.currentTool = [this] { return tool; };
    h.dropFilesAtCentre = [this](const std::vector<cWideString>& paths) {
      dropped = paths;
      return true;
    };
    h.showInViewFrame = [this](const cWideString& path) {
      viewed.push_back(path);
      return true;
    };
    ASSERT_TRUE(host.Create(0, u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 700, 500}, nullptr, 0, nullptr));
    ASSERT_TRUE(panel.Create(&host, 36971));
    MoveWindow(panel.GetHandle(), 0, 0, 700, 500, TRUE);
    SetDockedBrowsePanel(&panel);
  }
  void TearDown() override {
    SetDockedBrowsePanel(nullptr);
    if (panel.GetHandle()) panel.Destroy();
    if (host.GetHandle()) host.Destroy();
    TestSkin::PumpMessages();
    BrowserHooks() = hooks;
    SetShellListOperations(nullptr);
    DeleteDirectoryTree(reinterpret_cast<const char16_t*>(root.c_str()));
    Skin::SetCurrentSkin(previous);
  }
  cBrowseListView& List() { return panel.GetList(); }
  std::int64_t IndexOf(const wchar_t* name) {
    return List().FindItemByPath(reinterpret_cast<const char16_t*>((root + L"\\" + name).c_str()));
  }
  void Browse() {
    ASSERT_TRUE(panel.BrowseToFolder(Cw(root + L"\\x")));
    ASSERT_TRUE(PumpUntil([&] { return IndexOf(L"b.png") >= 0; }));
  }
  void SelectOnly(const wchar_t* name) {
    const std::int64_t i = IndexOf(name);
    ASSERT_GE(i, 0);
    List().ClearSelection();
    List().SelectItem(i, false, false);
    List().SetCurrentItem(i);
  }

  Skin::cSkin* previous = Skin::GetCurrentSkin();
  TestSkin::cTestSkin skin;
  PictureFile::cPictureFileFactory factory;
  cProgramSettings settings;
  cShellListFileOperations operations;
  cBrowserHooks hooks;
  std::wstring root;
  cHost host;
  cFileBrowsePanel panel;
  std::vector<cPoint> shownSizes;
  std::vector<cWideString> opened, batched, dropped, viewed;
  ChildKind childKind = ChildKind::None;
  std::int32_t tool = 0;
};

TEST_F(BrowsePanels, BrowseToFolderMovesOnlyForAnotherFolder) {
  Browse();
  cWideString shown;
  ASSERT_TRUE(List().GetFolderPath(shown));
  EXPECT_EQ(shown.CompareNoCase(Cw(root)), 0);
  // The same folder by another case changes nothing, even after the list moved away.
  List().BrowsePath(reinterpret_cast<const char16_t*>((root + L"\\sub").c_str()), false);
  std::wstring upper = root;
  for (wchar_t& c : upper) c = wchar_t(towupper(c));
  EXPECT_TRUE(panel.BrowseToFolder(Cw(upper + L"\\DSC0001.JPG")));
  ASSERT_TRUE(List().GetFolderPath(shown));
  EXPECT_EQ(shown.CompareNoCase(Cw(root + L"\\sub")), 0);
  // Another folder moves tree and list.
  EXPECT_TRUE(panel.BrowseToFolder(Cw(root + L"\\sub\\inner.jpg")));
  ASSERT_TRUE(PumpUntil([&] { return IndexOf(L"sub\\inner.jpg") >= 0; }));
  EXPECT_FALSE(panel.BrowseToFolder(Cw(root + L"\\missing\\x.jpg")));
}

TEST_F(BrowsePanels, RemoveFileItemFoldsCase) {
  Browse();
  const std::int64_t before = List().GetItemCount();
  std::wstring upper = root + L"\\B.PNG";
  panel.RemoveFileItem(Cw(upper));
  EXPECT_EQ(List().GetItemCount(), before - 1);
  EXPECT_LT(IndexOf(L"b.png"), 0);
}

TEST_F(BrowsePanels, PreviewArrivesForTheCurrentPicture) {
  Browse();
  SelectOnly(L"DSC0001.JPG");
  List().ShowPreview(false);
  ASSERT_TRUE(PumpUntil([&] { return !shownSizes.empty() && shownSizes.back() == cPoint{48, 32}; }));
  EXPECT_EQ(List().GetShownPicture().width, 48);
  // A non-picture shows a 64 x 64 white square (with its icon when the shell has one).
  shownSizes.clear();
  SelectOnly(L"notes.txt");
  List().ShowPreview(false);
  ASSERT_FALSE(shownSizes.empty());
  if (shownSizes.back().x != 0) {
    EXPECT_EQ(shownSizes.back(), (cPoint{64, 64}));
    EXPECT_EQ(List().GetShownPicture().GetPixel(0, 0), 0xFFFFFFFFu);
  }
}

TEST_F(BrowsePanels, ActivationEditsAddsToBatchOrDropsClips) {
  Browse();
  const cWideString jpeg = Cw(root + L"\\DSC0001.JPG");
  struct Row {
    ChildKind kind;
    std::int32_t tool;
    std::vector<cWideString>* target;
  } rows[] = {{ChildKind::None, 0, &opened},
              {ChildKind::Editing, 0, &opened},
              {ChildKind::Batch, 0, &batched},
              {ChildKind::Editing, ID_TOOL_CLIPS, &dropped}};
  for (const Row& r : rows) {
    opened.clear(), batched.clear(), dropped.clear();
    childKind = r.kind;
    tool = r.tool;
    SelectOnly(L"DSC0001.JPG");
    // Enter in the panel activates the current item.
    panel.listPanel.OnOK();
    ASSERT_EQ(r.target->size(), 1u) << int(r.kind);
    EXPECT_EQ((*r.target)[0].CompareNoCase(jpeg), 0);
    EXPECT_EQ(opened.size() + batched.size() + dropped.size(), 1u);
  }
  // With a view frame active nothing opens.
  opened.clear();
  childKind = ChildKind::View;
  panel.listPanel.OnOK();
  EXPECT_TRUE(opened.empty());
  // A folder is entered.
  childKind = ChildKind::None;
  SelectOnly(L"sub");
  panel.listPanel.OnOK();
  ASSERT_TRUE(PumpUntil([&] { return IndexOf(L"sub\\inner.jpg") >= 0; }));
}

TEST_F(BrowsePanels, CommandStatesFoldCaseForExif) {
  Browse();
  SelectOnly(L"DSC0001.JPG");
  for (std::uint32_t id : {ID_IMAGE_REMOVE_EXIF, ID_IMAGE_ROTATION_FROM_EXIF, ID_IMAGE_ROTATE_RIGHT_90}) {
    cState state;
    state.id = std::int32_t(id);
    EXPECT_TRUE(List().OnUpdateControl(&state)) << id;
    EXPECT_TRUE(state.enabled) << id;
  }
  SelectOnly(L"b.png");
  cState state;
  state.id = ID_IMAGE_REMOVE_EXIF;
  EXPECT_TRUE(List().OnUpdateControl(&state));
  EXPECT_FALSE(state.enabled);
  // Without the slide-show seam the command stays grey.
  state.id = ID_VIEW_SLIDE_SHOW;
  EXPECT_TRUE(List().OnUpdateControl(&state));
  EXPECT_FALSE(state.enabled);
}

TEST_F(BrowsePanels, ContextMenuKeepsShellItemsByVerbAndRefreshesAfterDelete) {
  Browse();
  SelectOnly(L"b.png");
  std::vector<std::string> invoked;
  List().shellMenuSeam = [](bool) {
    return std::vector<BrowseList::cMenuEntry>{{BrowseList::EntryKind::Separator, 0, {}},
                                               {BrowseList::EntryKind::Shell, 0xC001, "open"},
                                               {BrowseList::EntryKind::Shell, 0xC011, "delete"},
                                               {BrowseList::EntryKind::Shell, 0xC019, "copy"}};
  };
  List().shellInvokeSeam = [&invoked](const std::string& verb) {
    invoked.push_back(verb);
    return true;
  };
  std::vector<BrowseList::cMenuEntry> seen;
  std::uint32_t pick = 0;
  List().menuPickSeam = [&](const std::vector<BrowseList::cMenuEntry>& entries) {
    seen = entries;
    return pick;
  };
  pick = 0xC019;  // copy: no refresh
  List().ShowContextMenu(cPoint{10, 10});
  std::vector<std::string> verbs;
  for (const auto& e : seen)
    if (e.kind == BrowseList::EntryKind::Shell) verbs.push_back(e.verb);
  EXPECT_EQ(verbs, (std::vector<std::string>{"delete", "copy"}));
  HANDLE file = CreateFileW((root + L"\\new.png").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(file);
  EXPECT_LT(IndexOf(L"new.png"), 0);
  pick = 0xC011;  // delete: the list reads its folder again
  List().ShowContextMenu(cPoint{10, 10});
  EXPECT_EQ(invoked, (std::vector<std::string>{"copy", "delete"}));
  EXPECT_GE(IndexOf(L"new.png"), 0);
  // A program command goes to the list: Select All.
  pick = ID_SELECT_ALL;
  List().ShowContextMenu(cPoint{10, 10});
  EXPECT_EQ(List().GetSelectedCount(), List().GetItemCount());
}

// --- the browse frame in an MDI frame, following the docked panel's tree ---

TEST_F(BrowsePanels, BrowseFrameFollowsTheTreeAndOpensPicturesInTheViewer) {
  Browse();
  Window::cMDIFrameWnd frame;
  ASSERT_TRUE(frame.Create(0, u"Frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 800, 600), nullptr, 0,
                           nullptr));
  ASSERT_NE(cBrowseFrame::RegisterClass(), 0u);
  auto* browse = new cBrowseFrame;  // deletes itself with its window
  ASSERT_TRUE(browse->Create(0, 0, u"Browse", cRect(0, 0, 600, 400), &frame.GetClient()));
  frame.ActivateChild(browse);
  TestSkin::PumpMessages();
  // Active: the docked panel's own list and splitter are hidden.
  EXPECT_FALSE(IsWindowVisible(panel.listPanel.GetHandle()));
  EXPECT_FALSE(IsWindowVisible(panel.split.GetHandle()));
  cBrowseListView& list = browse->GetList();
  ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() > 0; }));

  // A typed folder with a trailing backslash moves tree and list; a missing one nothing.
  SetWindowTextW(browse->GetPathBox(), (root + L"\\sub\\").c_str());
  browse->GoToTypedPath();
  cWideString shown;
  ASSERT_TRUE(PumpUntil([&] { return list.GetFolderPath(shown) && shown.CompareNoCase(Cw(root + L"\\sub")) == 0; }));
  SetWindowTextW(browse->GetPathBox(), (root + L"\\nowhere").c_str());
  browse->GoToTypedPath();
  ASSERT_TRUE(list.GetFolderPath(shown));
  EXPECT_EQ(shown.CompareNoCase(Cw(root + L"\\sub")), 0);

  // Double click on a picture: the viewer; on a folder: entered.
  const std::int64_t inner = list.FindItemByPath(reinterpret_cast<const char16_t*>((root + L"\\sub\\inner.jpg").c_str()));
  ASSERT_GE(inner, 0);
  list.ActivateItem(inner);  // the docked road would open it for editing
  EXPECT_EQ(opened.size(), 1u);
  opened.clear();
  browse->OnFileActivated(inner, 0);
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_TRUE(opened.empty());
  list.BrowsePath(reinterpret_cast<const char16_t*>(root.c_str()), false);
  const std::int64_t sub = list.FindItemByPath(reinterpret_cast<const char16_t*>((root + L"\\sub").c_str()));
  ASSERT_GE(sub, 0);
  list.ClearSelection();
  list.SelectItem(sub, false, false);
  list.SetCurrentItem(sub);
  browse->OnFileActivated(sub, 0);
  ASSERT_TRUE(PumpUntil([&] { return list.GetFolderPath(shown) && shown.CompareNoCase(Cw(root + L"\\sub")) == 0; }));

  // Another child active: the docked list comes back.
  static const std::uint32_t atom = Window::cMDIChildFrame::RegisterChildClass(u"MvTestOtherChild", nullptr, nullptr);
  (void)atom;
  struct cOther : Window::cMDIChildFrame {
    const char16_t* GetClassName() const override { return u"MvTestOtherChild"; }
  } other;
  ASSERT_TRUE(other.Create(0, 0, u"Other", cRect(0, 0, 300, 200), &frame.GetClient()));
  frame.ActivateChild(&other);
  TestSkin::PumpMessages();
  EXPECT_TRUE(IsWindowVisible(panel.listPanel.GetHandle()));
  other.Destroy();
  frame.Destroy();
  TestSkin::PumpMessages();
}

}  // namespace
