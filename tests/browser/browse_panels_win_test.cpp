// The browse list, the docked browse panel and the browse frame on a temporary folder,
// driven by messages, with the program's side recorded through BrowserHooks.
#include <windows.h>
#include <ole2.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "browser/browse_frame.h"
#include "browser/browser_hooks.h"
#include "browser/shell_calls_win.h"
#include "browser/file_browse_panels.h"
#include "browser/shell_list_operations_win.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/application.h"
#include "foundation/path.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/controls/column_header.h"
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
    // The program's bitmaps (the tab icons) come from this executable, as in the program.
    previousApp = Application::g_app;
    Application::g_app = &App();
    if (!App().GetExecutableModule().GetHandle())
      App().GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)), false);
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
    h.showPicture = [this](const std::shared_ptr<const Painter::cPicture>& p, const Histogram::cHistogramCounts*) {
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
    // The program's column header, so the report view has its columns.
    Window::SetListHeaderFactory([]() -> Window::cListHeader* { return new Window::cColumnHeader; });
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
    Window::SetListHeaderFactory(nullptr);
    DeleteDirectoryTree(reinterpret_cast<const char16_t*>(root.c_str()));
    Skin::SetCurrentSkin(previous);
    Application::g_app = previousApp;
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
  Application::cWinApp* previousApp = nullptr;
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

// One wrong answer of the shell on the way to a folder: the panel must not take the
// folder for reached, and reaches it when it is asked again.
struct cOneWrongAnswer {
  static inline std::wstring folder;  // the folder whose answer goes wrong, by path or name
  static inline int wrongAnswers = 0;
  static HRESULT ParseFailingOnce(IShellFolder* desktop, LPWSTR path, ULONG* eaten, LPITEMIDLIST* pidl) {
    if (wrongAnswers > 0 && _wcsicmp(path, folder.c_str()) == 0) {
      --wrongAnswers;
      *pidl = nullptr;
      return E_FAIL;
    }
    return desktop->ParseDisplayName(nullptr, nullptr, path, eaten, pidl, nullptr);
  }
  static HRESULT NameDifferingOnce(IShellFolder* parent, LPCITEMIDLIST child, SHGDNF flags, STRRET* name) {
    const HRESULT hr = parent->GetDisplayNameOf(child, flags, name);
    wchar_t text[MAX_PATH] = {};
    if (FAILED(hr) || wrongAnswers <= 0 || FAILED(StrRetToBufW(name, child, text, MAX_PATH)) || folder != text)
      return hr;
    --wrongAnswers;
    // The name another call of the shell would not give (its extension shown, say).
    const std::wstring other = folder + L".dir";
    name->uType = STRRET_WSTR;
    name->pOleStr = static_cast<LPWSTR>(CoTaskMemAlloc((other.size() + 1) * sizeof(wchar_t)));
    wcscpy(name->pOleStr, other.c_str());
    return S_OK;
  }
};

class BrowsePanelsShellAnswers : public BrowsePanels {
 protected:
  void TearDown() override {
    SetShellCalls(nullptr);
    cOneWrongAnswer::wrongAnswers = 0;
    BrowsePanels::TearDown();
  }
  // The list shows the folder's files and the tree stands on it.
  testing::AssertionResult Shows(const std::wstring& folder, const wchar_t* file) {
    if (!PumpUntil([&] { return List().FindItemByPath(Cw(folder + L"\\" + file).c_str()) >= 0; }))
      return testing::AssertionFailure() << "the list does not show " << std::string(file, file + wcslen(file));
    cWideString listed, selected;
    List().GetFolderPath(listed);
    panel.GetTree().GetSelectedPath(selected);
    if (listed.CompareNoCase(Cw(folder)) != 0 || selected.CompareNoCase(Cw(folder)) != 0)
      return testing::AssertionFailure() << "list and tree stand elsewhere";
    return testing::AssertionSuccess();
  }
  cShellCalls calls;
};

TEST_F(BrowsePanelsShellAnswers, AFolderThePathFailedForOnceIsReachedOnTheNextTry) {
  Browse();
  cOneWrongAnswer::folder = root + L"\\sub";
  cOneWrongAnswer::wrongAnswers = 1;
  calls.parseDisplayName = &cOneWrongAnswer::ParseFailingOnce;
  SetShellCalls(&calls);
  EXPECT_FALSE(panel.BrowseToFolder(Cw(root + L"\\sub\\inner.jpg")));
  EXPECT_EQ(cOneWrongAnswer::wrongAnswers, 0);
  EXPECT_TRUE(panel.BrowseToFolder(Cw(root + L"\\sub\\inner.jpg")));
  EXPECT_TRUE(Shows(root + L"\\sub", L"inner.jpg"));
  EXPECT_EQ(panel.GetCurrentFolder().CompareNoCase(Cw(root + L"\\sub")), 0);
}

TEST_F(BrowsePanelsShellAnswers, AFolderNamedOtherwiseOnceIsReached) {
  cOneWrongAnswer::folder = L"sub";
  cOneWrongAnswer::wrongAnswers = 1;
  calls.displayNameOf = &cOneWrongAnswer::NameDifferingOnce;
  SetShellCalls(&calls);
  EXPECT_TRUE(panel.BrowseToFolder(Cw(root + L"\\sub\\inner.jpg")));
  EXPECT_EQ(cOneWrongAnswer::wrongAnswers, 0) << "the tree never named the folder";
  EXPECT_TRUE(Shows(root + L"\\sub", L"inner.jpg"));
  // Away and back: the same answer again.
  EXPECT_TRUE(panel.BrowseToFolder(Cw(root + L"\\b.png")));
  EXPECT_TRUE(Shows(root, L"b.png"));
  EXPECT_TRUE(panel.BrowseToFolder(Cw(root + L"\\sub\\inner.jpg")));
  EXPECT_TRUE(Shows(root + L"\\sub", L"inner.jpg"));
}

// A folder made after the tree read its parent's sub-folders.
TEST_F(BrowsePanelsShellAnswers, AFolderMadeAfterItsParentWasReadIsReached) {
  ASSERT_TRUE(panel.BrowseToFolder(Cw(root + L"\\sub\\inner.jpg")));
  ASSERT_TRUE(Shows(root + L"\\sub", L"inner.jpg"));
  ASSERT_TRUE(CreateDirectoryW((root + L"\\later").c_str(), nullptr));
  ASSERT_TRUE(CopyFileW((root + L"\\b.png").c_str(), (root + L"\\later\\new.png").c_str(), FALSE));
  EXPECT_TRUE(panel.BrowseToFolder(Cw(root + L"\\later\\new.png")));
  EXPECT_TRUE(Shows(root + L"\\later", L"new.png"));
  // A folder that is not there: nothing moves, and the answer says so.
  EXPECT_FALSE(panel.BrowseToFolder(Cw(root + L"\\later\\gone\\x.png")));
  EXPECT_TRUE(Shows(root + L"\\later", L"new.png"));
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

// Copy and Cut in the list run the shell's verbs of those names, which mark the files for a
// copy and for a move on paste.
TEST_F(BrowsePanels, CopyAndCutRunTheirOwnVerbs) {
  Browse();
  SelectOnly(L"b.png");
  std::vector<std::string> invoked;
  List().shellInvokeSeam = [&invoked](const std::string& verb) {
    invoked.push_back(verb);
    return true;
  };
  SetFocus(List().GetHandle());
  ASSERT_EQ(GetFocus(), List().GetHandle());
  List().OnCommand(ID_EDIT_COPY, 0, nullptr);
  List().OnCommand(ID_EDIT_CUT, 0, nullptr);
  EXPECT_EQ(invoked, (std::vector<std::string>{"copy", "cut"}));
  List().shellInvokeSeam = nullptr;
  // Through the shell, the selection reaches the clipboard as a file list.
  List().OnCommand(ID_EDIT_COPY, 0, nullptr);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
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
  std::vector<cWideString> reports;
  BrowserHooks().reportMissingPath = [&](const cWideString& text) { reports.push_back(text); };
  SetWindowTextW(browse->GetPathBox(), (root + L"\\nowhere").c_str());
  browse->GoToTypedPath();
  ASSERT_TRUE(list.GetFolderPath(shown));
  EXPECT_EQ(shown.CompareNoCase(Cw(root + L"\\sub")), 0);
  // The user is told, naming the path, and the box keeps it.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(std::u16string(reports[0].c_str()).find(Cw(root + L"\\nowhere").c_str()), std::u16string::npos);
  wchar_t typed[MAX_PATH] = {};
  GetWindowTextW(browse->GetPathBox(), typed, MAX_PATH);
  EXPECT_EQ(std::wstring(typed), root + L"\\nowhere");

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

// --- picture operations, report view and tab icons ---

std::vector<std::uint8_t> ReadBytes(const std::wstring& path) {
  std::vector<std::uint8_t> bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  bytes.resize(GetFileSize(file, nullptr));
  DWORD read = 0;
  if (!bytes.empty()) ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
  CloseHandle(file);
  return bytes;
}

void WriteBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  if (!bytes.empty()) WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// A GIF of two 1 x 1 frames: the operations skip it.
std::vector<std::uint8_t> TwoFrameGif() {
  std::vector<std::uint8_t> d = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
  for (int i = 0; i < 2; ++i) {
    const std::uint8_t image[] = {0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0};
    d.insert(d.end(), std::begin(image), std::end(image));
  }
  d.push_back(0x3B);
  return d;
}

// The progress dialog of this thread, if one is open.
HWND FindProgressDialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM out) -> BOOL {
        if (!GetDlgItem(window, IDC_PROGRESS)) return TRUE;
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
      },
      LPARAM(&found));
  return found;
}

cPoint PictureSize(PictureFile::cPictureFileFactory& factory, const std::wstring& path) {
  Painter::cPicture p;
  if (!factory.LoadPicture(p, reinterpret_cast<const char16_t*>(path.c_str()))) return {0, 0};
  return {p.width, p.height};
}

// The pixel of a saved picture, 0 when it cannot be read.
std::uint32_t PixelOf(PictureFile::cPictureFileFactory& factory, const std::wstring& path, int x, int y) {
  Painter::cPicture p;
  if (!factory.LoadPicture(p, reinterpret_cast<const char16_t*>(path.c_str())) || x >= p.width || y >= p.height) return 0;
  const std::uint8_t* b = p.PixelAt(x, y);
  return std::uint32_t(b[3]) << 24 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[1]) << 8 | b[0];
}

TEST_F(BrowsePanels, OperationsRunBehindTheProgressDialogStopOnCancelAndReportOnce) {
  Painter::cPicture picture;
  picture.Create32(48, 32);
  picture.Fill(0xFF40A020);
  // A marked corner tells a turn left from a turn right, which give the same size.
  picture.SetPixel({0, 0}, 0xFFFF0000u);
  const wchar_t* pngs[] = {L"c2.png", L"c3.png", L"c4.png"};
  for (const wchar_t* name : pngs)
    ASSERT_TRUE(factory.SavePicture(picture, reinterpret_cast<const char16_t*>((root + L"\\" + name).c_str()),
                                    PictureFile::cPictureSaveOptions{}));
  WriteBytes(root + L"\\c1.gif", TwoFrameGif());
  Browse();
  ASSERT_TRUE(PumpUntil([&] { return IndexOf(L"c1.gif") >= 0 && IndexOf(L"c4.png") >= 0; }));

  // The selection in list order; the first picture is current (before any write, which
  // the folder watcher answers by reading the folder again), and the run is cancelled
  // when its turned picture reaches the panels.
  List().ClearSelection();
  std::vector<std::pair<std::int64_t, std::wstring>> order;
  for (const wchar_t* name : {L"c1.gif", L"c2.png", L"c3.png", L"c4.png"}) order.push_back({IndexOf(name), name});
  std::sort(order.begin(), order.end());
  for (const auto& entry : order) List().SelectItem(entry.first, true, false);
  std::size_t cancelAt = 0;
  for (std::size_t i = 0, pictures = 0; i < order.size(); ++i)
    if (order[i].second != L"c1.gif" && ++pictures == 1) cancelAt = i;
  List().SetCurrentItem(order[cancelAt].first);
  std::map<std::wstring, std::vector<std::uint8_t>> before;
  for (const auto& entry : order) before[entry.second] = ReadBytes(root + L"\\" + entry.second);

  std::wstring messageAtCancel;
  BrowserHooks().showPicture = [&](const std::shared_ptr<const Painter::cPicture>& p, const Histogram::cHistogramCounts*) {
    if (!p || p->width != 32 || p->height != 48) return;
    HWND dialog = FindProgressDialog();

    if (!dialog) return;
    wchar_t text[MAX_PATH * 2] = {};
    GetDlgItemTextW(dialog, IDC_MESSAGE, text, MAX_PATH * 2);
    messageAtCancel = text;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL)));
  };
  int reports = 0;
  std::vector<cWideString> skipped, failed;
  BrowserHooks().reportFiles = [&](const std::vector<cWideString>& s, const std::vector<cWideString>& f) {
    ++reports;
    skipped = s;
    failed = f;
  };
  List().OnCommand(ID_IMAGE_ROTATE_RIGHT_90, 0, nullptr);

  // The dialog showed the current file while it ran; nothing after it was touched.
  EXPECT_EQ(_wcsicmp(messageAtCancel.c_str(), (root + L"\\" + order[cancelAt].second).c_str()), 0);
  EXPECT_EQ(FindProgressDialog(), nullptr);
  bool gifRan = false;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::wstring path = root + L"\\" + order[i].second;
    if (order[i].second == L"c1.gif") {
      gifRan = i < cancelAt;
      EXPECT_EQ(ReadBytes(path), before[order[i].second]);
    } else if (i <= cancelAt) {
      EXPECT_EQ(PictureSize(factory, path), (cPoint{32, 48})) << order[i].second;
      EXPECT_EQ(PixelOf(factory, path, 31, 0), 0xFFFF0000u) << order[i].second << ": turned right, the corner is top right";
    } else {
      EXPECT_EQ(ReadBytes(path), before[order[i].second]) << order[i].second;
    }
  }
  // The skipped GIF is reported once, and only when the run reached it.
  EXPECT_EQ(reports, gifRan ? 1 : 0);
  EXPECT_EQ(skipped.size(), gifRan ? 1u : 0u);
  EXPECT_TRUE(failed.empty());

  // Without a cancel every file runs; the GIF alone is reported.
  reports = 0;
  BrowserHooks().showPicture = nullptr;
  List().OnCommand(ID_IMAGE_ROTATE_LEFT_90, 0, nullptr);
  EXPECT_EQ(reports, 1);
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].CompareNoCase(Cw(root + L"\\c1.gif")), 0);
  for (const wchar_t* name : pngs) {
    const std::wstring path = root + L"\\" + name;
    const std::size_t at = std::size_t(std::find_if(order.begin(), order.end(), [&](auto& e) { return e.second == name; }) -
                                       order.begin());
    // Turned right then left: the earlier ones are back as they were, the later ones turned left.
    EXPECT_EQ(PictureSize(factory, path), at <= cancelAt ? (cPoint{48, 32}) : (cPoint{32, 48})) << name;
    if (at <= cancelAt)
      EXPECT_EQ(PixelOf(factory, path, 0, 0), 0xFFFF0000u) << name << ": back where it was";
    else
      EXPECT_EQ(PixelOf(factory, path, 0, 47), 0xFFFF0000u) << name << ": turned left, the corner is bottom left";
  }
}

TEST_F(BrowsePanels, ResizeStartsFromThePictureSizeAndIsGreyWithoutTheDialog) {
  Browse();
  SelectOnly(L"DSC0001.JPG");
  List().SelectItem(IndexOf(L"b.png"), true, false);
  cState state;
  state.id = ID_IMAGE_RESIZE;
  EXPECT_TRUE(List().OnUpdateControl(&state));
  EXPECT_FALSE(state.enabled);

  std::vector<cPoint> asked;
  bool answer = false;
  BrowserHooks().askResize = [&](std::int32_t& w, std::int32_t& h, std::int32_t& sampling) {
    asked.push_back({w, h});
    w = 20;
    h = 10;
    sampling = 0;
    return answer;
  };
  Sleep(120);  // past the state cache
  EXPECT_TRUE(List().OnUpdateControl(&state));
  EXPECT_TRUE(state.enabled);

  // Cancelled: nothing is written.
  const std::vector<std::uint8_t> jpegBefore = ReadBytes(root + L"\\DSC0001.JPG");
  List().OnCommand(ID_IMAGE_RESIZE, 0, nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (cPoint{48, 32}));
  EXPECT_EQ(ReadBytes(root + L"\\DSC0001.JPG"), jpegBefore);

  answer = true;
  std::vector<cPoint> infoSizes;
  BrowserHooks().showInfo = [&](const cPoint* size, const PictureFile::cExifInfo*) {
    infoSizes.push_back(size ? *size : cPoint{0, 0});
  };
  std::vector<cWideString> statusTexts;
  BrowserHooks().statusText = [&](const char16_t* text) { statusTexts.push_back(cWideString(text)); };
  List().OnCommand(ID_IMAGE_RESIZE, 0, nullptr);
  // The current picture's new size reaches the information panel, its file size the status bar.
  ASSERT_FALSE(infoSizes.empty());
  EXPECT_EQ(infoSizes.back(), (cPoint{20, 10}));
  ASSERT_FALSE(statusTexts.empty());
  cWideString newSize;
  FormatByteSize(std::int64_t(ReadBytes(root + L"\\DSC0001.JPG").size()), newSize);
  EXPECT_NE(Wide(statusTexts.back()).find(Wide(newSize)), std::wstring::npos) << Wide(statusTexts.back());
  for (const wchar_t* name : {L"DSC0001.JPG", L"b.png"})
    EXPECT_EQ(PictureSize(factory, root + L"\\" + name), (cPoint{20, 10})) << name;
  // The thumbnail follows the new picture at once.
  cShellListView::cShellItem* item = List().GetShellItem(IndexOf(L"b.png"));
  ASSERT_NE(item, nullptr);
  ASSERT_NE(item->picture, nullptr);
  EXPECT_EQ(item->picture->width * 10, item->picture->height * 20);
}

TEST_F(BrowsePanels, ReportViewHasFourColumnsSortedByValue) {
  // 8 KB and 9 KB of bytes show as "9 KB" and "10 KB": text order would put 10 first.
  WriteBytes(root + L"\\n9.txt", std::vector<std::uint8_t>(8 * 1024, 1));
  WriteBytes(root + L"\\n10.txt", std::vector<std::uint8_t>(9 * 1024, 1));
  Browse();
  ASSERT_TRUE(PumpUntil([&] { return IndexOf(L"n10.txt") >= 0; }));
  auto* header = dynamic_cast<Window::cColumnHeader*>(List().GetHeader());
  ASSERT_NE(header, nullptr);
  ASSERT_EQ(header->GetColumnCount(), 4);
  const struct {
    std::int32_t text, width, alignment;
  } columns[] = {{IDS_BATCH_LIST_COL_NAME, 200, 0}, {IDS_SIZE, 60, 2}, {IDS_TYPE, 100, 0}, {IDS_DATE_MODIFIED, 100, 0}};
  for (std::int32_t c = 0; c < 4; ++c) {
    const char16_t* text = GetUIText(columns[c].text);
    EXPECT_EQ(header->Header().columns[std::size_t(c)]->caption, cWideString(text ? text : u"")) << c;
    // The date column grows past its 100 pixels to hold a whole date of the user's format.
    if (columns[c].text == IDS_DATE_MODIFIED)
      EXPECT_GE(header->Header().columns[std::size_t(c)]->width, columns[c].width) << c;
    else
      EXPECT_EQ(header->Header().columns[std::size_t(c)]->width, columns[c].width) << c;
    EXPECT_EQ(header->GetColumnAlignment(c), columns[c].alignment) << c;
  }
  // Shown in the report view only.
  List().OnCommand(ID_BROWSE_VIEW_LIST, 0, nullptr);
  EXPECT_TRUE(List().HeaderVisible());
  List().OnCommand(ID_BROWSE_VIEW_THUMBNAIL, 0, nullptr);
  EXPECT_FALSE(List().HeaderVisible());
  List().OnCommand(ID_BROWSE_VIEW_LIST, 0, nullptr);

  // A click on Size sorts by bytes: the folder first, then 0, 8 and 9 KB.
  List().SortByColumn(1, false);
  EXPECT_LT(IndexOf(L"sub"), IndexOf(L"notes.txt"));
  EXPECT_LT(IndexOf(L"notes.txt"), IndexOf(L"n9.txt"));
  EXPECT_LT(IndexOf(L"n9.txt"), IndexOf(L"n10.txt"));

  // The date column is the last write in local time.
  cShellListView::cShellItem* item = List().GetShellItem(IndexOf(L"n9.txt"));
  ASSERT_NE(item, nullptr);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW((root + L"\\n9.txt").c_str(), GetFileExInfoStandard, &data));
  FILETIME local{};
  SYSTEMTIME when{};
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  FileTimeToSystemTime(&local, &when);
  wchar_t date[100] = {}, time[100] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, 0, &when, nullptr, date, 100);
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &when, nullptr, time, 100);
  EXPECT_EQ(Wide(List().GetColumnText(*item, cShellListView::kColumnDate)), std::wstring(date) + L" " + time);
  EXPECT_EQ(Wide(List().GetColumnText(*item, cShellListView::kColumnSize)), L"9 KB");
}

TEST_F(BrowsePanels, TreePanelTabsShowTheirIcons) {
  for (std::int32_t i = 0; i < 2; ++i) {
    Window::cTabWindow::cItem* item = panel.treePanel.tabs.GetItem(i);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->picture, nullptr) << i;
    EXPECT_EQ(item->picture->width, 16);
    EXPECT_EQ(item->picture->height, 16);
  }
  // The folder and the star differ, and each has clear and drawn pixels.
  const Painter::cPicture& folder = *panel.treePanel.tabs.GetItem(0)->picture;
  const Painter::cPicture& star = *panel.treePanel.tabs.GetItem(1)->picture;
  EXPECT_EQ(folder.GetPixel(0, 0) >> 24, 0u);
  EXPECT_EQ(star.GetPixel(8, 8) >> 24, 0xFFu);
  EXPECT_NE(folder.GetPixel(8, 8), star.GetPixel(8, 8));
}

}  // namespace

// A panel laid out while its page is hidden (a tool page not shown yet) still splits
// between tree and list: shown later at the same size, nothing lays it out again.
TEST_F(BrowsePanels, LayoutWhileHiddenStillSplitsTreeAndList) {
  ShowWindow(host.GetHandle(), SW_HIDE);
  MoveWindow(panel.GetHandle(), 0, 0, 640, 480, TRUE);
  panel.RecalcLayout();
  ShowWindow(host.GetHandle(), SW_SHOWNA);
  RECT tree{}, list{};
  GetWindowRect(panel.treePanel.GetHandle(), &tree);
  GetWindowRect(panel.listPanel.GetHandle(), &list);
  EXPECT_GT(list.right - list.left, 0);
  EXPECT_GT(list.bottom - list.top, 0);
  // The two panes do not overlap: the tree does not fill the panel under the list.
  RECT both{};
  EXPECT_FALSE(IntersectRect(&both, &tree, &list));
  // A list hidden on purpose (the browse frame is active) leaves the whole panel to the tree.
  panel.ShowListPanel(false);
  GetWindowRect(panel.treePanel.GetHandle(), &tree);
  EXPECT_EQ(tree.right - tree.left, 640);
  EXPECT_EQ(tree.bottom - tree.top, 480);
  panel.ShowListPanel(true);
}
