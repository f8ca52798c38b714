// Editing frames in a test MDI frame over a small document: the frame attaches its
// scene view, which fits the picture and paints it from its back buffer; Ctrl+wheel
// zooms around the pointer, hints reset or keep the scroll position, commands route
// through the frame, and closing the last view hands the document back. Printing
// goes to a memory DC through a 600-dpi printer seam.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/doc_fixture.h"
#include "editor/scene_frame.h"
#include "editor/scene_frame_host.h"
#include "editor/tools/paint_tools.h"
#include "editor/view/scene_view_host.h"
#include "foundation/application.h"
#include "raster/gdi_win.h"
#include "resources/resource_ids.h"
#include "toolkit/core/control_modifier.h"
#include "toolkit/core/skin/flat_skin.h"
#include "toolkit/core/window_toolkit_win.h"
#include "toolkit/test_skin_win.h"

namespace EditorTest {
namespace {

Application::cWinApp& App() {
  static Application::cWinApp app;
  return app;
}

class cTestViewHost : public cMvSceneViewHost {
 public:
  cSceneViewSettings& Settings() override { return settings; }
  cMvSceneView* GetToolsView() override { return toolsView; }
  void SetActiveSceneView(cMvSceneView* view) override { toolsView = view; }
  void ShowZoom(float zoom) override { zooms.push_back(zoom); }
  void SettingsChanged() override { ++changes; }
  cSceneViewSettings settings;
  int changes = 0;
  cMvViewTool* GetCurrentTool() override { return tool; }
  cMvViewTool* tool = nullptr;
  cMvSceneView* toolsView = nullptr;
  std::vector<float> zooms;
};

class cTestFrameHost : public cMvSceneFrameHost {
 public:
  void UpdatePanelsForDocument(cMvDoc* document) override { log.push_back(document ? "panels doc" : "panels none"); }
  void SwitchWorkspace(std::int32_t workspace) override { log.push_back("workspace " + std::to_string(workspace)); }
  void SetToolAttributePageKind(std::int32_t kind) override { log.push_back("page " + std::to_string(kind)); }
  bool HasToolAttributePages() override { return pages; }
  bool pages = true;
  void RememberCurrentTool() override { log.push_back("remember tool"); }
  void SelectRememberedTool() override { log.push_back("select tool"); }
  void CloseDocument(cMvDoc* document) override { closed.push_back(document); }
  std::vector<std::string> log;
  std::vector<cMvDoc*> closed;
};

class cStateRecorder : public Window::cControlModifier {
 public:
  void Enable(bool on) override { enabled = on; }
  void Check(bool on) override { checked = on; }
  void CheckRadio(bool on) override { radio = on; }
  int enabled = -1, checked = -1, radio = -1;
};

class cPrinter600 : public cPrintDevice {
 public:
  cPoint GetDpi(void*) override { return {600, 600}; }
  cPoint GetPageSize(void*) override { return page; }
  bool StartJob(void*, const char16_t*) override { return ++jobs, true; }
  void EndJob(void*) override { ++ended; }
  cPoint page{6400, 3400};
  int jobs = 0, ended = 0;
};

constexpr Painter::Color kRed = 0xFFFF0000u;

class SceneFrame : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    skin.FontHeight = 12;
    Window::InitWindowToolkit(App(), &skin, nullptr, 133);
    ASSERT_NE(cMvSceneView::RegisterClass(), 0u);
    ASSERT_NE(cMvSceneFrame::RegisterClass(), 0u);
    SetSceneViewHost(&views);
    SetSceneFrameHost(&frames);
    ASSERT_TRUE(doc.NewBlank({400, 300}));
    Add(Root(), MakeBackground({400, 300}, kRed));
    Scene().Render();
    ASSERT_TRUE(mdi.Create(0, u"Frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, cRect(0, 0, 640, 480), nullptr, 0,
                           nullptr));
  }
  void TearDown() override {
    mdi.Destroy();
    TestSkin::PumpMessages();
    SetSceneViewHost(nullptr);
    SetSceneFrameHost(nullptr);
    Skin::SetCurrentSkin(previous);
    DocFixture::TearDown();
  }
  cMvSceneFrame* Open(cRect rect = cRect(0, 0, 300, 240)) {
    auto* frame = new cMvSceneFrame;
    frame->SetDocument(&doc);
    EXPECT_TRUE(frame->Create(0, 0, u"picture", rect, &mdi.GetClient()));
    TestSkin::PumpMessages();
    return frame;
  }
  static cRect Client(Window::cWindow& window) {
    RECT r{};
    GetClientRect(window.GetHandle(), &r);
    return GDI::FromRECT(r);
  }
  static cPoint CanvasUnder(const cMvSceneView& view, cPoint client) {
    cPoint c;
    return view.GetMapping().MapPoint(c, client, false);
  }

  Skin::cSkin* previous = Skin::GetCurrentSkin();
  TestSkin::cTestSkin skin;
  Window::cMDIFrameWnd mdi;
  cTestViewHost views;
  cTestFrameHost frames;
};

TEST_F(SceneFrame, AttachesTheViewFitsAndPaintsFromTheBackBuffer) {
  cMvSceneFrame* frame = Open();
  cMvSceneView& view = *frame->GetView();
  ASSERT_NE(view.GetHandle(), nullptr);
  EXPECT_EQ(doc.GetViewCount(), 1u);
  EXPECT_EQ(view.GetMvDocument(), &doc);
  EXPECT_EQ(view.GetZoomState().mode, SceneZoomMode::FitPage);
  // Rulers are off: the view fills the frame's client area.
  EXPECT_EQ(Client(view), Client(*frame));
  // Fitted: the whole canvas lies inside the client area, touching two opposite
  // sides, and nothing scrolls.
  const cRect client = Client(view);
  const cRect shown = view.GetMapping().CanvasToClient(cRect(0, 0, 400, 300));
  EXPECT_GE(shown.left, 0);
  EXPECT_GE(shown.top, 0);
  EXPECT_LE(shown.right, client.right);
  EXPECT_LE(shown.bottom, client.bottom);
  EXPECT_TRUE(shown.Width() >= client.Width() - 1 || shown.Height() >= client.Height() - 1);
  EXPECT_LT(view.GetZoom(), 1.0f);
  EXPECT_EQ(view.GetBarRange(0), (cPoint{0, 0}));
  EXPECT_EQ(view.GetBarRange(1), (cPoint{0, 0}));

  RedrawWindow(view.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_TRUE(RectIsEmpty(view.GetPendingRect()));
  const cPoint centre{(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2};
  ASSERT_FALSE(view.GetBackBuffer().IsEmpty());
  EXPECT_EQ(view.GetBackBuffer().GetPixel(centre.x, centre.y), kRed);
  // The screen shows the buffer.
  HDC dc = GetDC(view.GetHandle());
  const COLORREF pixel = GetPixel(dc, centre.x, centre.y);
  ReleaseDC(view.GetHandle(), dc);
  EXPECT_EQ(pixel, RGB(255, 0, 0));
}


TEST_F(SceneFrame, AScrolledViewMovesItsBufferAndMatchesANewRender) {
  // A picture with detail everywhere, shown at a zoom that neither fits nor is whole.
  Painter::cPicture& composite = Scene().composite;
  std::uint32_t seed = 7;
  for (int y = 0; y < composite.height; ++y) {
    std::uint8_t* p = composite.PixelAt(0, y);
    for (int x = 0; x < composite.width; ++x, p += 4) {
      seed = seed * 1664525u + 1013904223u;
      p[0] = std::uint8_t(seed >> 24), p[1] = std::uint8_t(x), p[2] = std::uint8_t(y), p[3] = 255;
    }
  }
  struct cCase {
    const char* name;
    bool transparent;  // the checker shows, which keeps to the view: all is rendered anew
  } cases[] = {{"opaque", false}, {"transparent", true}};
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene().GetBackground()->visible = !c.transparent;
    cMvSceneFrame* frame = Open();
    cMvSceneView& view = *frame->GetView();
    ASSERT_TRUE(view.SetZoom(1.37f, false));
    ASSERT_EQ(view.ScrollTo(cPoint{40, 30}, true), (cPoint{40, 30}));
    RedrawWindow(view.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const cRect area = view.GetViewRect();
    const std::int64_t whole = area.Width64() * area.Height64();
    for (cPoint move : {cPoint{17, 9}, cPoint{-5, 0}, cPoint{0, -23}, cPoint{-31, 12}}) {
      SCOPED_TRACE(testing::Message() << move.x << "," << move.y);
      const cPoint from = view.GetScrollPosition();
      const cPoint to = view.ScrollTo(cPoint{from.x + move.x, from.y + move.y}, true);
      ASSERT_EQ(to, (cPoint{from.x + move.x, from.y + move.y}));
      const std::int64_t before = view.GetRenderedPixels();
      RedrawWindow(view.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      const std::int64_t strips = std::int64_t(std::abs(move.x)) * area.Height() + std::int64_t(std::abs(move.y)) * area.Width();
      EXPECT_EQ(view.GetRenderedPixels() - before, c.transparent ? whole : strips);
      const Painter::cPicture& buffer = view.GetBackBuffer();
      std::vector<std::uint32_t> moved;
      for (int y = 0; y < buffer.height; ++y)
        for (int x = 0; x < buffer.width; ++x) moved.push_back(buffer.GetPixel(x, y));
      view.InvalidateRect(area);
      RedrawWindow(view.GetHandle(), nullptr, nullptr, RDW_UPDATENOW);
      std::size_t differing = 0, i = 0;
      for (int y = 0; y < buffer.height; ++y)
        for (int x = 0; x < buffer.width; ++x) differing += moved[i++] != buffer.GetPixel(x, y);
      EXPECT_EQ(differing, 0u);
    }
  }
}

TEST_F(SceneFrame, CtrlWheelZoomsAroundThePointerAndThePlainWheelScrolls) {
  cMvSceneFrame* frame = Open();
  cMvSceneView& view = *frame->GetView();
  view.SetZoom(1.0f, false);
  ASSERT_GT(view.GetBarRange(1).y, 0);  // 300 canvas rows in a shorter view
  const cPoint pointer{60, 50};
  SendMessageW(view.GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(pointer.x, pointer.y));
  const cPoint before = CanvasUnder(view, pointer);
  POINT screen{pointer.x, pointer.y};
  ClientToScreen(view.GetHandle(), &screen);
  for (int step = 0; step < 3; ++step) {
    SendMessageW(view.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, 120), MAKELPARAM(screen.x, screen.y));
    const cPoint after = CanvasUnder(view, pointer);
    EXPECT_LE(std::abs(after.x - before.x), 1) << step;
    EXPECT_LE(std::abs(after.y - before.y), 1) << step;
  }
  EXPECT_FLOAT_EQ(view.GetZoom(), 1.0f * 1.1f * 1.1f * 1.1f);
  EXPECT_TRUE(view.IsZoomAtPointer());
  EXPECT_FALSE(views.zooms.empty());
  // Back out with the wheel.
  SendMessageW(view.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WORD(-120)), MAKELPARAM(screen.x, screen.y));
  EXPECT_FLOAT_EQ(view.GetZoom(), 1.0f * 1.1f * 1.1f * 1.1f / 1.1f);

  // Without Ctrl the wheel scrolls one 80-pixel line and keeps the zoom.
  const float zoom = view.GetZoom();
  view.SetBarPosition(1, 0, false);
  SendMessageW(view.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), MAKELPARAM(screen.x, screen.y));
  EXPECT_EQ(view.GetZoom(), zoom);
  const Window::cScrollAreaAxis v = view.GetBarInfo(1);
  EXPECT_EQ(view.GetScrollPosition().y, std::min(80, v.max - v.page));
  // With ZoomWheel on the plain wheel zooms and Ctrl+wheel scrolls.
  views.settings.zoomWheel = true;
  SendMessageW(view.GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(screen.x, screen.y));
  EXPECT_FLOAT_EQ(view.GetZoom(), zoom * 1.1f);
}

// Keys as the keyboard would leave them: GetKeyState reads the thread's state.
void SetKeys(std::initializer_list<int> down) {
  BYTE keys[256] = {};
  for (int key : down) keys[key] = 0x80;
  SetKeyboardState(keys);
}

TEST_F(SceneFrame, ZoomKeysStepThroughTheTable) {
  cMvSceneFrame* frame = Open();
  cMvSceneView& view = *frame->GetView();
  const HWND v = view.GetHandle();
  view.SetZoom(1.0f, false);
  SetKeys({VK_ADD});
  SendMessageW(v, WM_KEYDOWN, VK_ADD, 1);
  EXPECT_EQ(view.GetZoom(), 1.25f);
  SetKeys({VK_OEM_MINUS});
  SendMessageW(v, WM_KEYDOWN, VK_OEM_MINUS, 1);
  SendMessageW(v, WM_KEYDOWN, VK_OEM_MINUS, 1);
  EXPECT_EQ(view.GetZoom(), 0.75f);
  SetKeys({});
  SendMessageW(v, WM_KEYDOWN, '0', 1);
  EXPECT_EQ(view.GetZoom(), 1.0f);
  EXPECT_EQ(view.GetZoomState().mode, SceneZoomMode::Factor);
  SetKeys({VK_SHIFT, '0'});
  SendMessageW(v, WM_KEYDOWN, '0', 1);
  EXPECT_EQ(view.GetZoomState().mode, SceneZoomMode::FitPage);
  SetKeys({});
  // Without a key down (the tool bar's button) the step is 1.1.
  view.SetZoom(1.0f, false);
  SendMessageW(frame->GetHandle(), WM_COMMAND, ID_VIEW_ZOOM_IN, 0);
  EXPECT_FLOAT_EQ(view.GetZoom(), 1.1f);
}

TEST_F(SceneFrame, PinchZoomsFromItsStartAndPanScrollsByTheMove) {
  cMvSceneFrame* frame = Open();
  cMvSceneView& view = *frame->GetView();
  view.SetZoom(2.0f, false);
  POINT centre{100, 80};
  ClientToScreen(view.GetHandle(), &centre);
  EXPECT_TRUE(view.OnZoomBegin(&centre, 200));
  EXPECT_EQ(view.GetAnchorPoint(), (cPoint{100, 80}));
  EXPECT_TRUE(view.OnZoom(300));
  EXPECT_FLOAT_EQ(view.GetZoom(), 3.0f);
  EXPECT_TRUE(view.OnZoom(100));  // from the start zoom, not the last step
  EXPECT_FLOAT_EQ(view.GetZoom(), 1.0f);
  EXPECT_EQ(view.GetZoomState().mode, SceneZoomMode::Factor);

  view.SetZoom(2.0f, false);
  view.SetBarPosition(0, 100, false);
  view.SetBarPosition(1, 100, false);
  POINT start{200, 200};
  EXPECT_TRUE(view.OnPanBegin(&start));
  POINT moved{190, 170};
  EXPECT_TRUE(view.OnPan(&moved));
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{110, 130}));
  EXPECT_TRUE(view.OnPan(&moved));  // the same point again changes nothing
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{110, 130}));
  POINT back{205, 200};
  EXPECT_TRUE(view.OnPan(&back));
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{95, 100}));
}

TEST_F(SceneFrame, HintsResetOrKeepTheScrollPosition) {
  cMvSceneFrame* frame = Open();
  cMvSceneView& view = *frame->GetView();
  view.SetZoom(2.0f, false);
  view.SetBarPosition(0, 120, false);
  view.SetBarPosition(1, 90, false);
  const cRect client = Client(view);
  const cPoint centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  const cPoint under = CanvasUnder(view, centre);
  view.OnUpdate(nullptr, 0x4, nullptr);
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{120, 90}));
  EXPECT_EQ(CanvasUnder(view, centre), under);
  view.OnUpdate(nullptr, 0x1, nullptr);
  EXPECT_EQ(view.GetScrollPosition(), (cPoint{0, 0}));
  EXPECT_EQ(CanvasUnder(view, cPoint{0, 0}), (cPoint{0, 0}));
  // A canvas rectangle repaints its client rectangle widened by one pixel.
  RedrawWindow(view.GetHandle(), nullptr, nullptr, RDW_UPDATENOW);
  cRect detail(10, 10, 20, 20);
  view.OnUpdate(nullptr, 0x2, &detail);
  EXPECT_EQ(view.GetPendingRect(), cRect(19, 19, 41, 41));
}

TEST_F(SceneFrame, CommandsRouteThroughTheViewTheDocumentAndTheActivities) {
  cMvSceneFrame* frame = Open();
  cMvSceneView& view = *frame->GetView();
  SendMessageW(frame->GetHandle(), WM_COMMAND, ID_VIEW_ZOOM_100, 0);
  EXPECT_EQ(view.GetZoom(), 1.0f);
  cStateRecorder state;
  state.id = ID_VIEW_ZOOM_100;
  EXPECT_TRUE(frame->OnUpdateControl(&state));
  EXPECT_EQ(state.enabled, 1);
  EXPECT_EQ(state.radio, 1);
  SendMessageW(frame->GetHandle(), WM_COMMAND, ID_VIEW_ZOOM_IN, 0);
  EXPECT_FLOAT_EQ(view.GetZoom(), 1.1f);
  state = cStateRecorder();
  state.id = ID_VIEW_ZOOM_100;
  EXPECT_TRUE(frame->OnUpdateControl(&state));
  EXPECT_EQ(state.radio, 0);
  // Fit only larger toggles shrink-only and shows it as the check mark.
  EXPECT_TRUE(view.GetZoomState().shrinkOnly);
  EXPECT_TRUE(frame->OnCommand(ID_VIEW_FIT_ONLY_LARGER, 0, nullptr));
  EXPECT_FALSE(view.GetZoomState().shrinkOnly);
  state = cStateRecorder();
  state.id = ID_VIEW_FIT_ONLY_LARGER;
  EXPECT_TRUE(frame->OnUpdateControl(&state));
  EXPECT_EQ(state.checked, 0);
  // Grid: the view's flag and the setting.
  EXPECT_TRUE(frame->OnCommand(ID_GRID_SHOW, 0, nullptr));
  EXPECT_TRUE(view.IsGridVisible());
  EXPECT_TRUE(views.settings.gridShow);
  // The ruler command reaches the panel.
  EXPECT_TRUE(frame->OnCommand(ID_RULER_SHOW, 0, nullptr));
  EXPECT_TRUE(frame->GetPanel().AreRulersShown());
  const std::int32_t t = cMvSceneViewPanel::RulerThickness();
  RECT r{};
  GetWindowRect(view.GetHandle(), &r);
  MapWindowPoints(nullptr, frame->GetPanel().GetHandle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, t);
  EXPECT_EQ(r.top, t);
  // A marker dragged out of a ruler shows the guides, and the host keeps that.
  views.settings.guideShow = false;
  const int changesBefore = views.changes;
  NMHDR notice{frame->GetPanel().GetTopRuler().GetHandle(), 0, Window::cRulerEditWnd::kNotifyChanged};
  SendMessageW(frame->GetPanel().GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
  EXPECT_TRUE(views.settings.guideShow);
  EXPECT_GT(views.changes, changesBefore);
  // The document answers its own commands' states; the activities go to the bar.
  state = cStateRecorder();
  state.id = ID_EDIT_UNDO;
  EXPECT_TRUE(frame->OnUpdateControl(&state));
  EXPECT_EQ(state.enabled, 0);
  EXPECT_TRUE(frame->OnCommand(ID_ACT_FILTER, 0, nullptr));
  EXPECT_TRUE(frame->OnCommand(ID_ACT_EDIT, 0, nullptr));
  EXPECT_EQ(frames.log.back(), "page 2");
  EXPECT_NE(std::find(frames.log.begin(), frames.log.end(), "page 6"), frames.log.end());
  state = cStateRecorder();
  state.id = ID_ACT_BROWSE;
  EXPECT_TRUE(frame->OnUpdateControl(&state));
  EXPECT_EQ(state.enabled, 1);
  // Without the bar's pages the activities have nowhere to go: grey.
  frames.pages = false;
  state = cStateRecorder();
  state.id = ID_ACT_BROWSE;
  EXPECT_TRUE(frame->OnUpdateControl(&state));
  EXPECT_EQ(state.enabled, 0);
  frames.pages = true;
  EXPECT_FALSE(frame->OnCommand(999, 0, nullptr));
  state = cStateRecorder();
  state.id = 999;
  EXPECT_FALSE(frame->OnUpdateControl(&state));
}

TEST_F(SceneFrame, ClosingTheLastViewHandsTheDocumentBack) {
  cMvSceneFrame* first = Open();
  cMvSceneFrame* second = Open(cRect(20, 20, 320, 260));
  EXPECT_EQ(doc.GetViewCount(), 2u);
  // A modified document with two views: one closes without a question.
  doc.SetModified(true);
  SendMessageW(first->GetHandle(), WM_CLOSE, 0, 0);
  TestSkin::PumpMessages();
  EXPECT_EQ(doc.GetViewCount(), 1u);
  EXPECT_TRUE(frames.closed.empty());
  doc.SetModified(false);
  const HWND last = second->GetHandle();
  SendMessageW(last, WM_CLOSE, 0, 0);
  TestSkin::PumpMessages();
  EXPECT_FALSE(IsWindow(last));
  EXPECT_EQ(doc.GetViewCount(), 0u);
  EXPECT_EQ(frames.closed, (std::vector<cMvDoc*>{&doc}));
}

// Answers the close question as told and notes which child was active when asked.
class cCloseHost : public cRecordingHost {
 public:
  explicit cCloseHost(Window::cMDIFrameWnd& mdi) : mdi(mdi) {}
  std::int32_t AskCloseQuestion(const char16_t*, bool, bool&, bool&) override {
    activeWhenAsked.push_back(mdi.GetActiveChild());
    return answer;
  }
  Window::cMDIFrameWnd& mdi;
  std::int32_t answer = IDCANCEL;
  std::vector<Window::cWindow*> activeWhenAsked;
};

TEST_F(SceneFrame, TheLastViewOfAModifiedDocumentAsksAfterItIsActivated) {
  cCloseHost asking(mdi);
  SetDocHost(&asking);
  cMvSceneFrame* first = Open();
  cMvSceneFrame* second = Open(cRect(20, 20, 320, 260));
  cMvDoc other;
  ASSERT_TRUE(other.NewBlank({50, 40}));
  auto* elsewhere = new cMvSceneFrame;
  elsewhere->SetDocument(&other);
  ASSERT_TRUE(elsewhere->Create(0, 0, u"other", cRect(40, 40, 240, 200), &mdi.GetClient()));
  TestSkin::PumpMessages();
  doc.SetModified(true);
  // Two views: the first closes without a question.
  SendMessageW(first->GetHandle(), WM_CLOSE, 0, 0);
  TestSkin::PumpMessages();
  EXPECT_TRUE(asking.activeWhenAsked.empty());
  // The last view, while another frame is active: it is activated, then asked; Cancel
  // keeps frame and document.
  mdi.ActivateChild(elsewhere);
  TestSkin::PumpMessages();
  const HWND last = second->GetHandle();
  SendMessageW(last, WM_CLOSE, 0, 0);
  TestSkin::PumpMessages();
  ASSERT_EQ(asking.activeWhenAsked.size(), 1u);
  EXPECT_EQ(asking.activeWhenAsked[0], second);
  EXPECT_TRUE(IsWindow(last));
  EXPECT_EQ(doc.GetViewCount(), 1u);
  EXPECT_TRUE(frames.closed.empty());
  // No: the frame goes and the document is handed back unsaved.
  asking.answer = IDNO;
  SendMessageW(last, WM_CLOSE, 0, 0);
  TestSkin::PumpMessages();
  EXPECT_FALSE(IsWindow(last));
  EXPECT_EQ(frames.closed, (std::vector<cMvDoc*>{&doc}));
  SendMessageW(elsewhere->GetHandle(), WM_CLOSE, 0, 0);
  TestSkin::PumpMessages();
  EXPECT_EQ(frames.closed.back(), &other);
  SetDocHost(&host);
}

TEST_F(SceneFrame, ActivationPointsTheToolsAndPanelsAtTheFrame) {
  cMvSceneFrame* first = Open();
  cMvSceneFrame* second = Open(cRect(20, 20, 320, 260));
  mdi.ActivateChild(first);
  TestSkin::PumpMessages();
  EXPECT_EQ(views.toolsView, first->GetView());
  EXPECT_NE(std::find(frames.log.begin(), frames.log.end(), "workspace 8"), frames.log.end());
  frames.log.clear();
  mdi.ActivateChild(second);
  TestSkin::PumpMessages();
  EXPECT_EQ(views.toolsView, second->GetView());
  // The deactivated frame remembers the tool before the activated one selects it.
  const auto remember = std::find(frames.log.begin(), frames.log.end(), "remember tool");
  const auto select = std::find(frames.log.begin(), frames.log.end(), "select tool");
  EXPECT_NE(remember, frames.log.end());
  EXPECT_NE(select, frames.log.end());
  EXPECT_LT(remember, select);
}

TEST_F(SceneFrame, OutlineTimerMarchesOnlyInTheToolsView) {
  cMvSceneFrame* frame = Open();
  cMvSceneView& view = *frame->GetView();
  Painter::cRegionMask& region = doc.GetRegion();
  ASSERT_TRUE(region.Create(4, 4));
  std::fill(region.data, region.data + std::ptrdiff_t(region.stride) * 4, std::uint8_t(255));
  region.x = 10;
  region.y = 10;
  region.empty = false;
  view.OnUpdate(nullptr, 0x40, nullptr);
  views.toolsView = &view;
  EXPECT_EQ(view.GetOutlinePhase(), 0);
  view.OnTimer(cMvSceneView::kOutlineTimer, 0);
  view.OnTimer(cMvSceneView::kOutlineTimer, 0);
  EXPECT_EQ(view.GetOutlinePhase(), 2);
  views.toolsView = nullptr;
  view.OnTimer(cMvSceneView::kOutlineTimer, 0);
  EXPECT_EQ(view.GetOutlinePhase(), 2);
}

TEST_F(SceneFrame, PrintsCentredAtPrinterResolution) {
  ASSERT_TRUE(doc.NewBlank({960, 480}));
  Add(Root(), MakeBackground({960, 480}, kRed));
  Scene().Render();
  cMvSceneFrame* frame = Open();
  HDC screen = GetDC(frame->GetView()->GetHandle());
  const int screenDpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(frame->GetView()->GetHandle(), screen);
  ASSERT_EQ(screenDpi, 96);
  GDI::cPictureDC paper;
  ASSERT_TRUE(paper.Create(SIZE{6400, 3400}));
  paper.picture.Fill(0xFFFFFFFFu);
  cPrinter600 printer;
  ASSERT_TRUE(frame->GetView()->Print(paper.hdc, &printer));
  GdiFlush();
  EXPECT_EQ(printer.jobs, 1);
  EXPECT_EQ(printer.ended, 1);
  // 6000 x 3000 dots at (200, 200).
  auto red = [&](int x, int y) { return (paper.picture.GetPixel(x, y) & 0xFFFFFF) == 0xFF0000u; };
  EXPECT_TRUE(red(203, 203));
  EXPECT_TRUE(red(6196, 3196));
  EXPECT_TRUE(red(3200, 1700));
  EXPECT_FALSE(red(196, 1700));
  EXPECT_FALSE(red(3200, 196));
  EXPECT_FALSE(red(6203, 1700));
  EXPECT_FALSE(red(3200, 3203));
}

// With MV_SCENE_SHOT naming a .bmp file: an editing frame with a gradient picture,
// rulers and grid, zoomed in and scrolled, written from the frame's window surface for
// a look (GDI leaves alpha 0: view it with the alpha ignored).
TEST_F(SceneFrame, ScreenshotWhenAsked) {
  char path[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("MV_SCENE_SHOT", path, MAX_PATH)) GTEST_SKIP() << "MV_SCENE_SHOT not set";
  ASSERT_TRUE(doc.NewBlank({320, 200}));
  auto background = MakeBackground({320, 200});
  for (std::int32_t y = 0; y < 200; ++y)
    for (std::int32_t x = 0; x < 320; ++x)
      background->picture.SetPixel({x, y}, 0xFF000000u | (std::uint32_t(x * 255 / 319) << 16) |
                                                (std::uint32_t(y * 255 / 199) << 8) | std::uint32_t((x ^ y) & 0x7F));
  Add(Root(), std::move(background));
  Scene().Render();
  // The program's own flat skin, so the frame, rulers and bars show as they will.
  Skin::cFlatSkin flat;
  flat.FontHeight = 12;
  flat.SetColors(nullptr);
  Skin::SetCurrentSkin(&flat);
  mdi.SetSkin(&flat);
  cMvSceneFrame* frame = Open(cRect(10, 10, 410, 330));
  cMvSceneView& view = *frame->GetView();
  views.settings.rulerShow = false;
  frame->OnCommand(ID_RULER_SHOW, 0, nullptr);
  frame->OnCommand(ID_GRID_SHOW, 0, nullptr);
  view.SetZoom(1.5f, false);
  view.OnHScroll(SB_THUMBPOSITION, 60, nullptr);
  for (int i = 0; i < 30; ++i) {  // the scroll animates on timer 52
    Sleep(15);
    TestSkin::PumpMessages();
  }
  RedrawWindow(mdi.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  TestSkin::PumpMessages();
  RECT r{};
  GetWindowRect(mdi.GetHandle(), &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  GDI::cPictureDC shot;
  ASSERT_TRUE(shot.Create(SIZE{w, h}));
  // The frame's own window surface, which its child windows share.
  HDC window = GetWindowDC(mdi.GetHandle());
  BitBlt(shot.hdc, 0, 0, w, h, window, 0, 0, SRCCOPY);
  ReleaseDC(mdi.GetHandle(), window);
  GdiFlush();
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = w;
  info.biHeight = -h;
  info.biPlanes = 1;
  info.biBitCount = 32;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + DWORD(w) * DWORD(h) * 4;
  HANDLE out = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(out, &file, sizeof(file), &written, nullptr);
  WriteFile(out, &info, sizeof(info), &written, nullptr);
  for (int y = 0; y < h; ++y) WriteFile(out, shot.picture.Row(y), DWORD(w) * 4, &written, nullptr);
  CloseHandle(out);
  mdi.Destroy();
  TestSkin::PumpMessages();
}

// The wheel zooms with ZoomWheel off only under Ctrl, and with it on only when neither
// Ctrl nor Alt is down; otherwise it scrolls and the zoom stays.
TEST_F(SceneFrame, TheWheelZoomsByTheZoomWheelSettingCtrlAndAlt) {
  cMvSceneFrame* frame = Open();
  cMvSceneView& view = *frame->GetView();
  const HWND v = view.GetHandle();
  POINT screen{60, 50};
  ClientToScreen(v, &screen);
  const struct Case {
    bool zoomWheel, ctrl, alt, zooms;
  } cases[] = {
      {false, false, false, false}, {false, true, false, true}, {false, false, true, false},
      {false, true, true, true},    {true, false, false, true}, {true, true, false, false},
      {true, false, true, false},   {true, true, true, false},
  };
  for (const Case& c : cases) {
    views.settings.zoomWheel = c.zoomWheel;
    view.SetZoom(1.0f, false);
    std::vector<int> down;
    if (c.ctrl) down.push_back(VK_CONTROL);
    if (c.alt) down.push_back(VK_MENU);
    BYTE keys[256] = {};
    for (int key : down) keys[key] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(v, WM_MOUSEWHEEL, MAKEWPARAM(c.ctrl ? MK_CONTROL : 0, 120), MAKELPARAM(screen.x, screen.y));
    EXPECT_FLOAT_EQ(view.GetZoom(), c.zooms ? 1.1f : 1.0f)
        << "ZoomWheel " << c.zoomWheel << " Ctrl " << c.ctrl << " Alt " << c.alt;
  }
  SetKeys({});
}

// Grid Snap and Guide Snap each invert and show their own setting, and tell the host.
TEST_F(SceneFrame, SnapCommandsInvertAndShowTheirOwnSettings) {
  cMvSceneFrame* frame = Open();
  cMvSceneView& view = *frame->GetView();
  auto checked = [&](std::uint32_t id) {
    cStateRecorder state;
    state.id = std::int32_t(id);
    EXPECT_TRUE(view.OnUpdateControl(&state));
    EXPECT_EQ(state.enabled, 1);
    return state.checked;
  };
  for (bool grid : {false, true}) {
    for (bool guide : {false, true}) {
      views.settings.gridSnap = grid;
      views.settings.guideSnap = guide;
      EXPECT_EQ(checked(ID_GRID_SNAP), grid ? 1 : 0) << grid << guide;
      EXPECT_EQ(checked(ID_GUIDE_SNAP), guide ? 1 : 0) << grid << guide;
    }
  }
  views.settings.gridSnap = false;
  views.settings.guideSnap = false;
  views.changes = 0;
  EXPECT_TRUE(view.OnCommand(ID_GUIDE_SNAP, 0, nullptr));
  EXPECT_TRUE(views.settings.guideSnap);
  EXPECT_FALSE(views.settings.gridSnap);
  EXPECT_TRUE(view.OnCommand(ID_GRID_SNAP, 0, nullptr));
  EXPECT_TRUE(views.settings.gridSnap);
  EXPECT_TRUE(views.settings.guideSnap);
  EXPECT_TRUE(view.OnCommand(ID_GUIDE_SNAP, 0, nullptr));
  EXPECT_FALSE(views.settings.guideSnap);
  EXPECT_TRUE(views.settings.gridSnap);
  EXPECT_EQ(views.changes, 3);
  EXPECT_TRUE(view.OnCommand(ID_GRID_SHOW, 0, nullptr));
  EXPECT_TRUE(view.OnCommand(ID_GUIDE_SHOW, 0, nullptr));
  EXPECT_EQ(views.changes, 5);
}

}  // namespace
}  // namespace EditorTest

namespace EditorTest {
namespace {

// Takes presses, moves, IME compositions and timer 58; logs what reached it.
class cRoutingTool : public cMvViewTool {
 public:
  bool OnLButtonDown(std::uint32_t, cPoint& p) override {
    log.push_back("down " + std::to_string(p.x) + " " + std::to_string(p.y));
    return true;
  }
  bool OnMouseMove(std::uint32_t, cPoint& p) override {
    log.push_back("move");
    return true;
  }
  bool OnImeComposition(std::uintptr_t w, std::intptr_t l) override {
    log.push_back("ime " + std::to_string(w) + " " + std::to_string(l));
    return true;
  }
  bool OnTimer(std::uint32_t id) override {
    log.push_back("timer " + std::to_string(id));
    return id == 58;
  }
  std::vector<std::string> log;
};

TEST_F(SceneFrame, InputReachesTheToolFirstAndOnlyTheToolsViewKeepsItsTimers) {
  cRoutingTool tool;
  views.tool = &tool;
  cMvSceneFrame* frame = Open();
  cMvSceneView& view = *frame->GetView();
  HWND handle = view.GetHandle();
  // A press takes the focus first, which makes this the tools' view.
  views.toolsView = nullptr;
  SetFocus(nullptr);
  SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34));
  EXPECT_EQ(GetFocus(), handle);
  EXPECT_EQ(views.toolsView, &view);
  ASSERT_FALSE(tool.log.empty());
  EXPECT_EQ(tool.log.back(), "down 12 34");
  SendMessageW(handle, WM_IME_COMPOSITION, 5, 7);
  EXPECT_EQ(tool.log.back(), "ime 5 7");
  SendMessageW(handle, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
  EXPECT_EQ(tool.log.back(), "move");
  EXPECT_EQ(view.GetAnchorPoint(), (cPoint{20, 20}));
  EXPECT_TRUE(view.OnTimer(58, 0));
  EXPECT_EQ(tool.log.back(), "timer 58");

  // Another view holds the tools: moves and timers of this one do not reach the tool,
  // and the outline timer stops itself here.
  cMvSceneView other;
  views.toolsView = &other;
  tool.log.clear();
  SendMessageW(handle, WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
  EXPECT_TRUE(view.OnTimer(58, 0));
  EXPECT_TRUE(tool.log.empty());
  ASSERT_NE(SetTimer(handle, cMvSceneView::kOutlineTimer, 200, nullptr), 0u);
  view.OnTimer(cMvSceneView::kOutlineTimer, 0);
  EXPECT_FALSE(KillTimer(handle, cMvSceneView::kOutlineTimer)) << "already stopped";
  views.toolsView = nullptr;
  views.tool = nullptr;
}

// The brush's commit updates every view of the document but the one it paints
// in (the sender); that view renders the committed pixels itself, so they are
// on its screen once it paints, with no other cause to repaint.
TEST_F(SceneFrame, ThePaintingViewShowsItsCommittedStroke) {
  auto ClientOf = [](cMvSceneView& v, cPoint canvas) {
    return cPoint{v.GetMapping().CanvasToClientX(canvas.x), v.GetMapping().CanvasToClientY(canvas.y)};
  };
  cMvSceneFrame* frame = Open();
  cMvSceneView& view = *frame->GetView();
  cMvSceneFrame* second = Open(cRect(310, 0, 610, 240));
  cMvSceneView& other = *second->GetView();
  ASSERT_EQ(doc.GetViewCount(), 2u);
  doc.Select(FindNamed(Root(), "Background"), false, false);
  cBrushTool brush;
  brush.Brush().Color = 0xFF0000FFu;
  brush.Brush().Diameter = 15;
  brush.Brush().SoftEdge = 0;
  brush.RebuildTips();
  brush.SetView(&view);
  brush.Activate();
  views.tool = &brush;
  views.toolsView = &view;
  // Everything on screen first, so only the stroke can bring a repaint.
  for (cMvSceneView* v : {&view, &other}) RedrawWindow(v->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const cPoint at = ClientOf(view, {200, 150});
  const LPARAM point = MAKELPARAM(at.x, at.y);
  SendMessageW(view.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, point);
  // The press's dab is painted while the button is held (the document host here
  // has no tool to draw the live stroke, so the screen keeps the old pixels).
  RedrawWindow(view.GetHandle(), nullptr, nullptr, RDW_UPDATENOW);
  ASSERT_EQ(view.GetBackBuffer().GetPixel(at.x, at.y), kRed);
  SendMessageW(view.GetHandle(), WM_LBUTTONUP, 0, point);
  ASSERT_EQ(doc.GetHistory().GetUndoCount(), 1u);
  EXPECT_EQ(Narrow(doc.GetHistory().GetUndoAction(0).GetName().c_str()), "Brush");
  auto screen = [](cMvSceneView& v, cPoint p) {
    RedrawWindow(v.GetHandle(), nullptr, nullptr, RDW_UPDATENOW);
    HDC dc = GetDC(v.GetHandle());
    const COLORREF pixel = GetPixel(dc, p.x, p.y);
    ReleaseDC(v.GetHandle(), dc);
    return pixel;
  };
  EXPECT_EQ(screen(view, at), RGB(0, 0, 255)) << "the sender's own screen";
  EXPECT_EQ(view.GetBackBuffer().GetPixel(at.x, at.y), 0xFF0000FFu);
  const cPoint there = ClientOf(other, {200, 150});
  EXPECT_EQ(screen(other, there), RGB(0, 0, 255)) << "the other view by the update";
  views.tool = nullptr;
  views.toolsView = nullptr;
}

}  // namespace
}  // namespace EditorTest
