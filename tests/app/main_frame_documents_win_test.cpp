// The main frame's editing frames, single frames, document broadcast and navigator in
// this process, with the program's hosts connected and the panels as recorders.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "editor/doc.h"
#include "editor/scene_frame.h"
#include "editor/view/scene_view.h"
#include "editor/view/scene_view_panel.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/window_toolkit_win.h"

namespace {

void Pump(DWORD ms = 50) {
  const DWORD end = GetTickCount() + ms;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (GetTickCount() < end);
}

cPoint ClientSize(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return cPoint{r.right - r.left, r.bottom - r.top};
}

// A single frame some later subsystem would bring.
constexpr const char16_t* kSingleClass = u"MvTestSingleFrame";
class cSingleFrame : public Window::cMDIChildFrame {
 public:
  const char16_t* GetClassName() const override { return kSingleClass; }
};

// Answers every message box of this thread with OK and counts them.
HHOOK g_boxHook = nullptr;
std::vector<std::wstring> g_boxes;
LRESULT CALLBACK AnswerBoxes(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->message == WM_INITDIALOG) {
    HWND box = GetAncestor(message->hwnd, GA_ROOT);
    g_boxes.push_back(L"box");
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
  return CallNextHookEx(g_boxHook, code, wParam, lParam);
}

class cStateRecorder : public Window::cControlModifier {
 public:
  void Enable(bool on) override { enabled = on; }
  void Check(bool on) override { checked = on; }
  bool enabled = true, checked = false;
};

class MainFrameDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    cMainFrame::Seams() = cMainFrame::cSeams{};
    cMainFrame::FrameFactories() = cMainFrame::cFrameFactories{};
    cMainFrame::DocumentPanels() = cMainFrame::cDocumentPanels{};
    app = std::make_unique<cMvApp>();
    app->GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)), false);
    app->InitSkinAndWindowClasses();
    app->LoadLanguage(false, u"English");
    app->GetSettings().mdiMaximize = false;
    frame = std::make_unique<cMainFrame>();
    g_mainFrame = frame.get();
    ASSERT_TRUE(frame->Create(u"Morlaven Pro", false));
    ShowWindow(frame->GetHandle(), SW_SHOWMAXIMIZED);
    frame->ConnectDocuments();
    Pump();
  }
  void TearDown() override {
    app->DiscardAllDocuments();
    Pump();
    frame->DisconnectDocuments();
    frame->Destroy();
    Pump();
    frame.reset();
    g_mainFrame = nullptr;
    cMainFrame::Seams() = cMainFrame::cSeams{};
    cMainFrame::FrameFactories() = cMainFrame::cFrameFactories{};
    cMainFrame::DocumentPanels() = cMainFrame::cDocumentPanels{};
    app.reset();
  }
  // A blank document of the size in the application's list, with its editing frame.
  cMvDoc* Open(cPoint size) {
    cMvDoc* document = app->CreateEmptyDocument(size);
    EXPECT_NE(document, nullptr);
    if (!document) return nullptr;
    EXPECT_NE(frame->OpenEditingFrame(*document), nullptr);
    Pump();
    return document;
  }

  std::unique_ptr<cMvApp> app;
  std::unique_ptr<cMainFrame> frame;
};

}  // namespace

// The client fits the canvas at zoom 1 with the system's scroll bars, and 16 more each
// way with rulers; a canvas larger than the MDI client gets a frame no larger than it.
TEST_F(MainFrameDocuments, EditingFrameSizeFollowsTheCanvasAndTheRulers) {
  const int bar = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
  for (bool rulers : {false, true}) {
    app->GetSettings().rulerShow = rulers;
    cMvDoc* document = Open({100, 80});
    ASSERT_NE(document, nullptr);
    cMvSceneFrame* scene = frame->FindSceneFrameOfDocument(*document);
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(IsZoomed(scene->GetHandle()));
    const int extra = rulers ? 16 : 0;
    const cPoint client = ClientSize(scene->GetHandle());
    EXPECT_EQ(client.x, 100 + bar + extra) << rulers;
    EXPECT_EQ(client.y, 80 + barHeight + extra) << rulers;
    EXPECT_EQ(frame->GetActiveDocument(), document);
    EXPECT_EQ(frame->GetLastSceneFrame(), scene);
  }
  cMvDoc* huge = Open({5000, 5000});
  ASSERT_NE(huge, nullptr);
  cMvSceneFrame* scene = frame->FindSceneFrameOfDocument(*huge);
  ASSERT_NE(scene, nullptr);
  RECT outer{};
  GetWindowRect(scene->GetHandle(), &outer);
  const cPoint mdi = ClientSize(frame->GetClient().GetHandle());
  EXPECT_GT(mdi.x, 200);
  EXPECT_LE(outer.right - outer.left, mdi.x);
  EXPECT_LE(outer.bottom - outer.top, mdi.y);
  EXPECT_TRUE(frame->AnyEditingFrameExists());
}

TEST_F(MainFrameDocuments, MaximisedSettingOpensMaximisedAndClosingTheFrameClosesTheDocument) {
  app->GetSettings().mdiMaximize = true;
  cMvDoc* document = Open({64, 48});
  ASSERT_NE(document, nullptr);
  cMvSceneFrame* scene = frame->FindSceneFrameOfDocument(*document);
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(IsZoomed(scene->GetHandle()));
  EXPECT_EQ(app->GetDocuments().GetCount(), 1u);
  SendMessageW(scene->GetHandle(), WM_CLOSE, 0, 0);
  Pump();
  // The last view went, so the application closed the document.
  EXPECT_EQ(app->GetDocuments().GetCount(), 0u);
  EXPECT_FALSE(frame->AnyEditingFrameExists());
  EXPECT_EQ(frame->GetLastSceneFrame(), nullptr);
  EXPECT_EQ(frame->GetActiveDocument(), nullptr);
}

// Steps 1 and 2 of the broadcast: another document reaches only the tool attribute
// bar; the active one reaches every panel its bits name, and the tool that sent it is
// not called back.
TEST_F(MainFrameDocuments, BroadcastForAnotherDocumentTouchesOnlyTheToolPage) {
  cMvDoc* other = Open({40, 30});
  cMvDoc* active = Open({50, 40});
  ASSERT_TRUE(other && active);
  ASSERT_EQ(frame->GetActiveDocument(), active);
  std::vector<std::string> calls;
  int toolObject = 0, barObject = 0;
  cMainFrame::cDocumentPanels& p = cMainFrame::DocumentPanels();
  p.currentTool = [&]() -> const void* { return &toolObject; };
  p.toolAttributeBar = [&]() -> const void* { return &barObject; };
  p.showToolPage = [&](std::int32_t) { calls.push_back("page"); };
  p.batchPanels = [&] { calls.push_back("batch"); };
  p.toolChanged = [&](cMvDoc*, const void*, std::uint32_t, void*) { calls.push_back("tool"); };
  p.filterListSource = [&](cMvDoc*) { calls.push_back("filters"); };
  p.toolPages = [&](cMvDoc*, const void*, std::uint32_t) { calls.push_back("pages"); };
  p.hierarchy = [&](cMvDoc*, std::uint32_t, void*) { calls.push_back("hierarchy"); };
  p.composite = [&](cMvDoc*) { calls.push_back("composite"); };
  std::vector<std::uint32_t> previewFlags;
  p.preview = [&](cMvDoc*, std::uint32_t flags) {
    calls.push_back("preview");
    previewFlags.push_back(flags);
  };
  p.region = [&](cMvDoc*) { calls.push_back("region"); };
  p.imageInfo = [&](cMvDoc*) { calls.push_back("info"); };
  const std::uint32_t refreshes = frame->GetCommandRefreshCount();

  frame->OnDocumentUpdate(other, nullptr, 0x1000 | 0x7E, nullptr);
  EXPECT_EQ(calls, std::vector<std::string>({"page"}));
  EXPECT_GT(frame->GetCommandRefreshCount(), refreshes);

  struct Case {
    std::uint32_t flags;
    const void* sender;
    std::vector<std::string> expected;
  } cases[] = {
      {0x1000 | 0x7E, nullptr,
       {"page", "tool", "filters", "pages", "hierarchy", "composite", "preview", "region", "info"}},
      {0x02, &toolObject, {"filters", "pages", "hierarchy", "composite", "preview"}},
      {0x08, &barObject, {"tool", "filters", "hierarchy", "preview", "info"}},
      {0x40, nullptr, {"tool", "filters", "pages", "preview", "region"}},
      {0x40 | 0x04, nullptr, {"tool", "filters", "pages", "hierarchy", "composite", "preview", "region"}},
      {0x1000, app.get(), {"tool", "filters", "pages", "preview"}},
      // A filter applied at once: the preview hears it without a selection change.
      {0x410, nullptr, {"tool", "filters", "pages", "hierarchy", "composite", "preview"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    previewFlags.clear();
    frame->OnDocumentUpdate(active, c.sender, c.flags, nullptr);
    EXPECT_EQ(calls, c.expected) << std::hex << c.flags;
    // The preview gets the update's own bits, for its tool to judge.
    EXPECT_EQ(previewFlags, std::vector<std::uint32_t>{c.flags}) << std::hex << c.flags;
  }
  // The composite bits give the status readout the canvas size.
  frame->OnDocumentUpdate(active, nullptr, 0x04, nullptr);
  EXPECT_EQ(frame->GetStatusCanvasSize(), (cPoint{50, 40}));
}

TEST_F(MainFrameDocuments, NavigatorRepaintsOnlyForAChangedRectangle) {
  std::vector<cRect> repaints;
  cMainFrame::DocumentPanels().navigatorRepaint = [&](const cRect& r) { repaints.push_back(r); };
  frame->SetNavigatorViewRect(cRect(1, 2, 30, 40));
  frame->SetNavigatorViewRect(cRect(1, 2, 30, 40));
  frame->SetNavigatorViewRect(cRect(1, 2, 30, 41));
  ASSERT_EQ(repaints.size(), 2u);
  EXPECT_EQ(repaints[1].bottom, 41);
  // A frame's view reports its visible part as it paints.
  repaints.clear();
  cMvDoc* document = Open({60, 50});
  ASSERT_NE(document, nullptr);
  UpdateWindow(frame->FindSceneFrameOfDocument(*document)->GetView()->GetHandle());
  Pump();
  ASSERT_FALSE(repaints.empty());
  EXPECT_EQ(frame->GetNavigatorViewRect().right - frame->GetNavigatorViewRect().left, 60);
}

// Without a registered maker a single frame cannot be made and its command is grey;
// with one, the command makes it once and then activates it. The view frame answers
// the real result of opening a file.
TEST_F(MainFrameDocuments, SingleFramesComeFromRegisteredMakers) {
  EXPECT_EQ(frame->CreateViewFrame(), nullptr);
  EXPECT_EQ(frame->CreateHomeFrame(), nullptr);
  EXPECT_EQ(frame->CreateBrowseFrame(), nullptr);
  EXPECT_EQ(frame->CreateBatchFrame(), nullptr);
  EXPECT_EQ(frame->CreateCaptureFrame(), nullptr);
  cStateRecorder state;
  state.id = ID_WINDOW_VIEW;
  frame->OnUpdateControl(&state);
  EXPECT_FALSE(state.enabled);

  static const std::uint32_t atom = Window::cMDIChildFrame::RegisterChildClass(kSingleClass, nullptr, nullptr);
  (void)atom;
  int made = 0;
  std::vector<std::u16string> opened;
  bool openResult = true;
  cMainFrame::FrameFactories().view = [&]() -> Window::cMDIChildFrame* {
    ++made;
    auto* f = new cSingleFrame;
    f->SetAutoDelete(true);
    return f;
  };
  cMainFrame::FrameFactories().openInViewFrame = [&](Window::cMDIChildFrame&, const Container::cWideString& path) {
    opened.push_back(path.c_str());
    return openResult;
  };
  state = cStateRecorder{};
  state.id = ID_WINDOW_VIEW;
  frame->OnUpdateControl(&state);
  EXPECT_TRUE(state.enabled);
  frame->OnCommand(ID_WINDOW_VIEW, 0, nullptr);
  frame->OnCommand(ID_WINDOW_VIEW, 0, nullptr);
  Pump();
  EXPECT_EQ(made, 1);
  Window::cMDIChildFrame* view = frame->GetSingleFrame(ChildKind::View);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(frame->GetActiveChild(), view);
  wchar_t caption[64] = {};
  GetWindowTextW(view->GetHandle(), caption, 64);
  EXPECT_EQ(std::wstring(caption), L"View");
  state = cStateRecorder{};
  state.id = ID_WINDOW_VIEW;
  frame->OnUpdateControl(&state);
  EXPECT_TRUE(state.checked);

  EXPECT_TRUE(frame->ShowFileInViewFrame(Container::cWideString(u"C:\\a.jpg")));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], u"C:\\a.jpg");

  // A file the view frame cannot open is the caller's false and the user's message.
  openResult = false;
  g_boxes.clear();
  g_boxHook = SetWindowsHookExW(WH_CALLWNDPROC, AnswerBoxes, nullptr, GetCurrentThreadId());
  EXPECT_FALSE(frame->ShowFileInViewFrame(Container::cWideString(u"C:\\broken.jpg")));
  UnhookWindowsHookEx(g_boxHook);
  g_boxHook = nullptr;
  EXPECT_EQ(made, 1);
  EXPECT_EQ(g_boxes.size(), 1u);

  view->Destroy();
  Pump();
  EXPECT_EQ(frame->GetSingleFrame(ChildKind::View), nullptr);
}

// The view's show and snap commands land in the program's settings, each in its own,
// and the menu marks read them back: Guide Snap follows GuideSnap, Grid Snap GridSnap.
TEST_F(MainFrameDocuments, ViewSwitchesAreKeptInTheProgramSettings) {
  cProgramSettings& settings = app->GetSettings();
  settings.gridSnap = true;
  settings.guideSnap = false;
  settings.rulerShow = false;
  cMvDoc* document = Open({100, 80});
  ASSERT_NE(document, nullptr);
  cMvSceneFrame* scene = frame->FindSceneFrameOfDocument(*document);
  ASSERT_NE(scene, nullptr);
  cMvSceneView& view = *scene->GetView();
  auto checked = [&](std::uint32_t id) {
    cStateRecorder state;
    state.id = std::int32_t(id);
    EXPECT_TRUE(view.OnUpdateControl(&state));
    return state.checked;
  };
  EXPECT_TRUE(checked(ID_GRID_SNAP));
  EXPECT_FALSE(checked(ID_GUIDE_SNAP));
  EXPECT_TRUE(view.OnCommand(ID_GUIDE_SNAP, 0, nullptr));
  EXPECT_TRUE(settings.guideSnap);
  EXPECT_TRUE(settings.gridSnap);
  EXPECT_TRUE(checked(ID_GUIDE_SNAP));
  EXPECT_TRUE(view.OnCommand(ID_GRID_SNAP, 0, nullptr));
  EXPECT_FALSE(settings.gridSnap);
  EXPECT_TRUE(settings.guideSnap);
  EXPECT_FALSE(checked(ID_GRID_SNAP));
  EXPECT_TRUE(checked(ID_GUIDE_SNAP));
  // Rulers on, then off again.
  EXPECT_TRUE(view.OnCommand(ID_RULER_SHOW, 0, nullptr));
  EXPECT_TRUE(settings.rulerShow);
  EXPECT_TRUE(scene->GetPanel().AreRulersShown());
  EXPECT_TRUE(view.OnCommand(ID_RULER_SHOW, 0, nullptr));
  EXPECT_FALSE(settings.rulerShow);
  EXPECT_FALSE(scene->GetPanel().AreRulersShown());
  // The grid and guide flags are the view's; the settings keep the last choice.
  const bool grid = settings.gridShow, guides = settings.guideShow;
  EXPECT_TRUE(view.OnCommand(ID_GRID_SHOW, 0, nullptr));
  EXPECT_TRUE(view.OnCommand(ID_GUIDE_SHOW, 0, nullptr));
  EXPECT_EQ(settings.gridShow, !grid);
  EXPECT_EQ(settings.guideShow, !guides);
}
