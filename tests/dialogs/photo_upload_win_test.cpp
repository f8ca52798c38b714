// The browser window, its event sink and the photo upload flow, with a scripted
// browser engine and the scripted transport.
#include <windows.h>
#include <exdispid.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_world_win.h"
#include "dialogs/online/facebook_win.h"
#include "dialogs/online/web_browser_win.h"
#include "dialogs/online_transport_double.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/application.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/skin/skin.h"

using namespace Online;

namespace {

// Reads at most 511 characters and the terminator, so longer text comes back cut. The cast holds
// because wchar_t is 16 bits wide on Windows.
std::u16string TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return reinterpret_cast<const char16_t*>(text);
}

// Counts the messages of one kind waiting for a window, taking them off the queue.
int TakeMessages(HWND window, UINT message) {
  // The same message is the lower and upper bound of the filter, so other kinds stay queued. Since
  // the counted ones are removed, a second call gives 0 until more are posted.
  int count = 0;
  MSG m;
  while (PeekMessageW(&m, window, message, message, PM_REMOVE)) ++count;
  return count;
}

// ---------------------------------------------------------------- the scripted engine

struct cEngineLog {
  // Tests hold this log through a shared pointer, so the counts can still be read after the window
  // has dropped its engine.
  int creates = 0, closes = 0;
  std::vector<std::u16string> navigated;
  std::vector<std::u16string> read;  // the addresses the window asked for
  std::vector<SIZE> sizes;
  bool failCreate = false;
};

// Posts one page-loaded message per scripted page on the navigation, then ends as
// told: nothing more, the user closing the window by its system menu, or the page
// closing itself (with or without losing its document).
class cScriptedEngine : public cBrowserEngine {
 public:
  // Stay posts nothing after the pages, so the test or the code under test has to end the loop.
  // The last two values post the same closing message and differ only in what HasDocument answers.
  enum class End { Stay, UserCloses, PageCloses, PageClosesKeepingDocument };
  cScriptedEngine(std::shared_ptr<cEngineLog> log, std::vector<std::u16string> pages, End end)
      : m_log(std::move(log)), m_pages(std::move(pages)), m_end(end) {}

  HRESULT Create(cWebBrowser& window) override {
    ++m_log->creates;
    if (m_log->failCreate) return E_FAIL;
    // Kept only on success. Navigate posts to this handle, so Create has to succeed first.
    m_window = window.GetHandle();
    return S_OK;
  }
  // Everything is posted, not sent, so this returns before any page is handled. The window's loop
  // then meets the messages in order: two pages with UserCloses give load, load, SC_CLOSE.
  void Navigate(const std::u16string& address) override {
    m_log->navigated.push_back(address);
    for (std::size_t i = 0; i < m_pages.size(); ++i) PostMessageW(m_window, kPageLoadedMessage, 0, 0);
    if (m_end == End::UserCloses) PostMessageW(m_window, WM_SYSCOMMAND, SC_CLOSE, 0);
    if (m_end == End::PageCloses || m_end == End::PageClosesKeepingDocument)
      PostMessageW(m_window, kPageClosingMessage, 0, 0);
  }
  // Each call uses up one scripted page, and once they are gone the answer is empty and is not
  // logged. The size of read therefore tells how many pages the window got to: four scripted and
  // three read means that it stopped after the third.
  std::u16string Address() override {
    if (m_next >= m_pages.size()) return {};
    m_log->read.push_back(m_pages[m_next]);
    return m_pages[m_next++];
  }
  bool HasDocument() override { return m_end != End::PageCloses; }
  void Resize(int width, int height) override { m_log->sizes.push_back(SIZE{width, height}); }
  void Close() override { ++m_log->closes; }

 private:
  std::shared_ptr<cEngineLog> m_log;
  std::vector<std::u16string> m_pages;
  End m_end;
  HWND m_window = nullptr;
  std::size_t m_next = 0;
};

// The address is recorded before onLoad runs, so a callback already finds it in loaded. A callback
// may also act on the browser while its loop is running.
struct cRecordingListener : cWebBrowserLoadCompletedListener {
  std::vector<std::u16string> loaded;
  std::vector<bool> closed;
  std::function<void(cWebBrowser*)> onLoad;
  void OnLoadCompleted(cWebBrowser* browser, const std::u16string& address) override {
    loaded.push_back(address);
    if (onLoad) onLoad(browser);
  }
  void OnClosed(bool closedByPage) override { closed.push_back(closedByPage); }
};

class BrowserWindow : public DialogWorld {
 protected:
  void SetUp() override {
    RegisterWebBrowserClass();
    MakeDialogWorld(cRect(0, 0, 600, 400), WS_OVERLAPPEDWINDOW, {});
  }
  // The engine source captures this fixture, so it is emptied before the fixture goes. Otherwise a
  // window opened by a later test would call into a destroyed object.
  void TearDown() override {
    BrowserEngineSource() = {};
    DialogWorld::TearDown();
  }
  void Script(std::vector<std::u16string> pages, cScriptedEngine::End end) {
    // The pages and the ending are copied, but log is read through this when an engine is made. A
    // log replaced after Script is therefore the one used, and each new engine starts again at the
    // first page.
    BrowserEngineSource() = [this, pages, end] { return std::make_unique<cScriptedEngine>(log, pages, end); };
  }

  std::shared_ptr<cEngineLog> log = std::make_shared<cEngineLog>();
};

// ---------------------------------------------------------------- the event sink

// Just enough of a browser for the sink's connection: a connection point container
// whose one point counts advice.
class cFakeBrowser : public IConnectionPointContainer, public IConnectionPoint {
 public:
  // Starts at 1 for the test's own hold on a stack object. Release only counts down and never
  // deletes, so the count can still be checked afterwards.
  LONG refs = 1;
  int advised = 0, unadvised = 0;
  DWORD lastCookie = 0;
  // Borrowed: Advise stores the pointer without adding a reference, and Unadvise just clears it.
  IUnknown* sink = nullptr;

  // Both bases derive from IUnknown, so a direct cast to it would be ambiguous. IUnknown is
  // answered through the container face, and each successful answer adds a reference that the
  // caller must release.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IConnectionPointContainer)) {
      *object = static_cast<IConnectionPointContainer*>(this);
    } else if (IsEqualIID(riid, IID_IConnectionPoint)) {
      *object = static_cast<IConnectionPoint*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    ++refs;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return ULONG(--refs); }
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  // Only the browser's event interface has a point here. The point is this same object, handed out
  // with a reference of its own.
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
    if (!IsEqualIID(riid, DIID_DWebBrowserEvents2)) return E_FAIL;
    *point = this;
    ++refs;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* s, DWORD* cookie) override {
    ++advised;
    sink = s;
    *cookie = lastCookie = 77;
    return S_OK;
  }
  // A wrong cookie is refused and not counted, so an unadvised count of 1 shows that the cookie
  // given by Advise came back.
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
    if (cookie != lastCookie) return E_FAIL;
    ++unadvised;
    sink = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }
};

// Two distinct frame objects: only their identity matters to the sink.
struct cFrames {
  // The pointers come from a reinterpret_cast and are not real IDispatch objects. Only the three
  // IUnknown slots line up, so no other method may be called through them.
  cFakeBrowser a, b;
  IDispatch* A() { return reinterpret_cast<IDispatch*>(&a); }
  IDispatch* B() { return reinterpret_cast<IDispatch*>(&b); }
};

HRESULT Fire(cWebBrowserEvents& sink, DISPID id, IDispatch* frame, VARIANT* result = nullptr) {
  // (frame, URL) held last to first, as the control sends them.
  VARIANT args[2];
  // The URL in args[0] stays empty, and a null frame still travels as VT_DISPATCH with a null
  // pointer. The frame is borrowed, so the arguments are not cleared afterwards.
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  args[1].vt = VT_DISPATCH;
  args[1].pdispVal = frame;
  DISPPARAMS parameters{args, nullptr, 2, 0};
  return sink.Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &parameters, result, nullptr, nullptr);
}

// A load is posted once a navigation and a document completion have named the same frame, in
// either order. A close takes a closing event followed by a status text change, with no completed
// navigation between them.
TEST_F(BrowserWindow, EventSequencesPostOnePageLoadOrAClose) {
  cFrames frames;
  struct Step {
    DISPID id;
    int frame;  // 0 none, 1 A, 2 B
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int loaded, closing;
  };
  // In "two frames" the navigation names A and the document names B, so nothing matches and both
  // counts stay 0. "page closes" gives one closing message, while the same pair with a navigation
  // in the middle gives none.
  const Case cases[] = {
      {"navigate then document", {{DISPID_NAVIGATECOMPLETE2, 1}, {DISPID_DOCUMENTCOMPLETE, 1}}, 1, 0},
      {"document then navigate", {{DISPID_DOCUMENTCOMPLETE, 1}, {DISPID_NAVIGATECOMPLETE2, 1}}, 1, 0},
      {"two frames", {{DISPID_NAVIGATECOMPLETE2, 1}, {DISPID_DOCUMENTCOMPLETE, 2}}, 0, 0},
      {"no frame", {{DISPID_NAVIGATECOMPLETE2, 0}, {DISPID_DOCUMENTCOMPLETE, 0}}, 0, 0},
      {"page closes", {{DISPID_WINDOWCLOSING, 0}, {DISPID_STATUSTEXTCHANGE, 0}}, 0, 1},
      {"status alone", {{DISPID_STATUSTEXTCHANGE, 0}}, 0, 0},
      {"a navigation clears the close",
       {{DISPID_WINDOWCLOSING, 0}, {DISPID_NAVIGATECOMPLETE2, 1}, {DISPID_STATUSTEXTCHANGE, 0}}, 0, 0},
      {"unknown id", {{DISPID_BEFORENAVIGATE2, 1}, {DISPID_DOCUMENTCOMPLETE, 1}}, 0, 0},
  };
  for (const Case& c : cases) {
    // The sink remembers earlier events, so each case needs a new one. Otherwise a frame left by
    // one case could complete a load in the next.
    cWebBrowserEvents sink;
    // The owner stands in for a browser window, since the messages are only counted on its queue
    // and not handled.
    sink.window = owner.GetHandle();
    for (const Step& step : c.steps)
      EXPECT_EQ(Fire(sink, step.id, step.frame == 1 ? frames.A() : step.frame == 2 ? frames.B() : nullptr), S_OK);
    EXPECT_EQ(TakeMessages(owner.GetHandle(), kPageLoadedMessage), c.loaded) << c.name;
    EXPECT_EQ(TakeMessages(owner.GetHandle(), kPageClosingMessage), c.closing) << c.name;
  }
}

TEST_F(BrowserWindow, EventSinkAnswersAndOnQuitDisconnects) {
  cWebBrowserEvents sink;
  sink.window = owner.GetHandle();
  VARIANT result;
  // Preset to a number, so that VT_EMPTY afterwards shows that Invoke resets the result even when
  // it refuses the call.
  result.vt = VT_I4;
  result.lVal = 5;
  EXPECT_EQ(sink.Invoke(DISPID_DOCUMENTCOMPLETE, IID_NULL, 0, DISPATCH_METHOD, nullptr, &result, nullptr, nullptr),
            E_INVALIDARG);
  EXPECT_EQ(result.vt, VT_EMPTY);
  EXPECT_EQ(TakeMessages(owner.GetHandle(), kPageLoadedMessage), 0);

  // Starts non-null so that the null after the refusal is the sink's doing. COM requires a failed
  // QueryInterface to clear the pointer.
  void* out = &sink;
  EXPECT_EQ(sink.QueryInterface(IID_IOleObject, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(sink.QueryInterface(IID_IDispatch, &out), S_OK);
  EXPECT_EQ(out, static_cast<IDispatch*>(&sink));

  EXPECT_EQ(ConnectBrowserEvents(&sink, nullptr), E_INVALIDARG);
  EXPECT_EQ(DisconnectBrowserEvents(nullptr, 1), E_INVALIDARG);

  cFakeBrowser browser;
  ASSERT_EQ(ConnectBrowserEvents(&sink, static_cast<IConnectionPointContainer*>(&browser)), S_OK);
  EXPECT_EQ(browser.advised, 1);
  // The comparison goes through the sink's IDispatch base, because COM pointers to different bases
  // of one object may differ in value.
  EXPECT_EQ(browser.sink, static_cast<IUnknown*>(static_cast<IDispatch*>(&sink)));
  sink.browser = static_cast<IConnectionPointContainer*>(&browser);
  // This adds the reference that the quit event is expected to drop. The count must end exactly
  // one below held: a smaller drop would leak the browser, a larger one would release it too
  // often.
  browser.AddRef();
  const LONG held = browser.refs;
  EXPECT_EQ(Fire(sink, DISPID_ONQUIT, nullptr), S_OK);
  EXPECT_EQ(browser.unadvised, 1);
  EXPECT_EQ(browser.sink, nullptr);
  EXPECT_EQ(sink.browser, nullptr);
  EXPECT_EQ(browser.refs, held - 1);
  // A second quit has nothing left to do.
  EXPECT_EQ(Fire(sink, DISPID_ONQUIT, nullptr), S_OK);
  EXPECT_EQ(browser.unadvised, 1);
}

TEST_F(BrowserWindow, ContainerObjectsAnswerAsAnEmbeddingNeeds) {
  cWebBrowser window;
  // A plain Create gives a handle without an address or a listener, which is enough to question
  // the site, frame and storage objects.
  ASSERT_TRUE(window.Create(0, u"", WS_POPUP, cRect{0, 0, 200, 100}, nullptr, 0, nullptr));
  void* out = nullptr;
  ASSERT_EQ(window.clientSite.QueryInterface(IID_IOleInPlaceSite, &out), S_OK);
  auto* site = static_cast<IOleInPlaceSite*>(out);
  HWND handle = nullptr;
  EXPECT_EQ(site->GetWindow(&handle), S_OK);
  EXPECT_EQ(handle, window.GetHandle());
  IOleInPlaceFrame* frame = nullptr;
  // A deliberately wrong non-null pointer that must not be followed. It shows that
  // GetWindowContext itself writes the null that means there is no separate document window.
  IOleInPlaceUIWindow* document = reinterpret_cast<IOleInPlaceUIWindow*>(&window);
  RECT position{}, clip{};
  OLEINPLACEFRAMEINFO info{};
  // The caller fills in cb, the structure size, before the call. fMDIApp starts TRUE so that the
  // later check proves it was overwritten.
  info.cb = sizeof info;
  info.fMDIApp = TRUE;
  EXPECT_EQ(site->GetWindowContext(&frame, &document, &position, &clip, &info), S_OK);
  EXPECT_EQ(frame, &window.inPlaceFrame);
  EXPECT_EQ(document, nullptr);
  RECT client{};
  GetClientRect(window.GetHandle(), &client);
  EXPECT_TRUE(EqualRect(&position, &client));
  EXPECT_TRUE(EqualRect(&clip, &client));
  EXPECT_FALSE(info.fMDIApp);
  EXPECT_EQ(info.hwndFrame, window.GetHandle());
  // Asking the in-place site for the client site has to lead back to the same object, as COM's
  // identity rules expect of interfaces on one object.
  EXPECT_EQ(site->QueryInterface(IID_IOleClientSite, &out), S_OK);
  EXPECT_EQ(out, static_cast<IOleClientSite*>(&window.clientSite));
  out = &window;
  EXPECT_EQ(window.clientSite.QueryInterface(IID_IOleContainer, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  IOleContainer* container = reinterpret_cast<IOleContainer*>(&window);
  EXPECT_EQ(window.clientSite.GetContainer(&container), E_NOINTERFACE);
  EXPECT_EQ(container, nullptr);
  IStream* stream = reinterpret_cast<IStream*>(&window);
  // S_FALSE passes a SUCCEEDED test, so a caller cannot rely on the return code alone. The null
  // stream is what shows that nothing was made.
  EXPECT_EQ(window.storage.CreateStream(L"x", 0, 0, 0, &stream), S_FALSE);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(window.storage.SetClass(CLSID_WebBrowser), S_OK);
  EXPECT_EQ(window.inPlaceFrame.GetWindow(&handle), S_OK);
  // S_FALSE tells the control that the frame did not use the key, so it may go on handling it.
  EXPECT_EQ(window.inPlaceFrame.TranslateAccelerator(nullptr, 0), S_FALSE);
  window.Destroy();
}

// ---------------------------------------------------------------- the window and its loop

TEST_F(BrowserWindow, APageLoadReachesTheListenerAndTheSystemMenuEndsTheLoop) {
  Script({u"https://a.example/1", u"https://a.example/2"}, cScriptedEngine::End::UserCloses);
  cRecordingListener listener;
  // Starts true, so false afterwards proves both that the callback ran and that the owner was
  // disabled during the loop.
  bool ownerEnabledInside = true;
  listener.onLoad = [&](cWebBrowser*) { ownerEnabledInside = IsWindowEnabled(owner.GetHandle()) != FALSE; };
  cWebBrowser window;
  // Open already navigates, as the check before RunModal shows. The scripted messages wait in the
  // queue until the loop takes them.
  ASSERT_TRUE(window.Open(&owner, u"https://a.example/start", &listener));
  EXPECT_EQ(TextOf(window.GetHandle()), u"Facebook");
  EXPECT_EQ(GetWindow(window.GetHandle(), GW_OWNER), owner.GetHandle());
  EXPECT_EQ(log->navigated, std::vector<std::u16string>{u"https://a.example/start"});
  window.RunModal();
  EXPECT_EQ(listener.loaded, (std::vector<std::u16string>{u"https://a.example/1", u"https://a.example/2"}));
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
  EXPECT_EQ(window.GetHandle(), nullptr);
  // The flag is true for a close from the system menu as well, so by itself it does not tell a
  // page closing itself from a user closing the window.
  EXPECT_EQ(listener.closed, std::vector<bool>{true});
  EXPECT_FALSE(window.QuitSeen());
}

TEST_F(BrowserWindow, APageClosingItselfSetsTheFlagOnlyWithoutItsDocument) {
  for (auto end : {cScriptedEngine::End::PageCloses, cScriptedEngine::End::PageClosesKeepingDocument}) {
    // With no pages the closing message is the only one posted, so the two rounds differ only in
    // whether the document is still there.
    Script({}, end);
    cRecordingListener listener;
    cWebBrowser window;
    // Cleared first, so the true expected for PageCloses has to come from the closing itself and
    // not from a starting value.
    window.closedByPage = false;
    ASSERT_TRUE(window.Open(&owner, u"https://a.example/", &listener));
    window.RunModal();
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_EQ(listener.closed, std::vector<bool>{end == cScriptedEngine::End::PageCloses});
  }
}

TEST_F(BrowserWindow, ResizingResizesTheControl) {
  Script({}, cScriptedEngine::End::Stay);
  cWebBrowser window;
  ASSERT_TRUE(window.Open(&owner, u"https://a.example/", nullptr));
  // 400 by 300 is the outer size, so the expected control size is read from the client area.
  // Opening the window may log sizes too, hence the check of the last one only.
  SetWindowPos(window.GetHandle(), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
  RECT client{};
  GetClientRect(window.GetHandle(), &client);
  ASSERT_FALSE(log->sizes.empty());
  EXPECT_EQ(log->sizes.back().cx, client.right);
  EXPECT_EQ(log->sizes.back().cy, client.bottom);
  window.Destroy();
  // At least one, because the engine may be told to close more than once while the window goes
  // away.
  EXPECT_GE(log->closes, 1);
}

TEST_F(BrowserWindow, AQuitMetInsideTheLoopSurvivesIt) {
  Script({u"https://a.example/1"}, cScriptedEngine::End::Stay);
  cRecordingListener listener;
  // Posts the quit from within a page load, so the modal loop itself meets it and not a loop
  // outside.
  listener.onLoad = [](cWebBrowser*) { PostQuitMessage(7); };
  cWebBrowser window;
  ASSERT_TRUE(window.Open(&owner, u"https://a.example/", &listener));
  window.RunModal();
  EXPECT_TRUE(window.QuitSeen());
  EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
  MSG quit;
  // The loop has to leave the quit, with its exit code 7, for the loop around it. Taking it off
  // here also keeps it from ending the loops of later tests on this thread.
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.wParam, 7u);
  // The caller destroys the window it left.
  ASSERT_NE(window.GetHandle(), nullptr);
  window.Destroy();
}

TEST_F(BrowserWindow, WithoutAControlTheWindowStaysEmptyAndClosesByMessage) {
  Script({u"https://a.example/1"}, cScriptedEngine::End::Stay);
  // Read only when the engine's Create runs, so it can be set after Script but has to be set
  // before Open.
  log->failCreate = true;
  cRecordingListener listener;
  cWebBrowser window;
  ASSERT_TRUE(window.Open(&owner, u"https://a.example/", &listener));
  EXPECT_TRUE(log->navigated.empty());
  // No page will ever load or close here, so this message is what ends the loop. It is queued
  // before RunModal, which would otherwise wait with nothing to do.
  PostMessageW(window.GetHandle(), WM_CLOSE, 0, 0);
  window.RunModal();
  EXPECT_EQ(window.GetHandle(), nullptr);
  EXPECT_TRUE(listener.loaded.empty());
  EXPECT_EQ(listener.closed, std::vector<bool>{true});
}

TEST_F(BrowserWindow, ThePlatformControlUnderThisSystemNeitherHangsNorCrashes) {
  // OleInitialize also succeeds with S_FALSE when the thread has already started OLE, and that too
  // needs its matching OleUninitialize. The inner block destroys the window and its control before
  // OLE is shut down.
  const bool oleStarted = SUCCEEDED(OleInitialize(nullptr));
  {
    cRecordingListener listener;
    cWebBrowser window;
    ASSERT_TRUE(window.Open(&owner, u"https://www.example.com/", &listener));
    PostMessageW(window.GetHandle(), WM_CLOSE, 0, 0);
    window.RunModal();
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_EQ(listener.closed, std::vector<bool>{true});
    EXPECT_EQ(window.browser, nullptr);
    EXPECT_EQ(window.oleObject, nullptr);
  }
  if (oleStarted) OleUninitialize();
}

// ---------------------------------------------------------------- the sign-in flow

constexpr const char16_t* kLogin = u"https://www.example.com/login.php";
constexpr const char16_t* kBlank = u"https://www.example.com/connect/blank.html";
constexpr const char16_t* kManage = u"https://maker.example.org/facebook_photoviewer_manage.html";
constexpr const char16_t* kPicture = u"C:\\pictures\\picture.jpg";

class SignInFlow : public BrowserWindow {
 protected:
  void SetUp() override {
    BrowserWindow::SetUp();
    Reset();
  }
  // A fresh flow, transport and engine log.
  void Reset() {
    // The old flow goes first, before the transport and the log it worked with are replaced.
    facebook.reset();
    transport = std::make_shared<cScriptedTransport>();
    log = std::make_shared<cEngineLog>();
    dialogs.clear();
    facebook = std::make_unique<cFacebook>(transport, [](std::uint8_t* bytes, std::size_t size) {
      // A request for 16 bytes gets 1 to 16, which is AQIDBAUGBwgJCgsMDQ4PEA in unpadded
      // base64url, the state the tests expect. Other sizes start at 0xA0, so they cannot be
      // mistaken for the state.
      for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(size == 16 ? i + 1 : 0xA0 + i);
      return true;
    });
    cPhotoServiceConfig config;
    config.webHost = u"www.example.com";
    ParsePhotoHost(u"graph.example.com", config.apiHost);
    config.clientId = u"123456789012345";
    config.manageAddress = kManage;
    facebook->SetConfig(config);
    // Records the picture and declines, so no upload follows and the request count shows token
    // exchanges alone. A test that needs an upload replaces this function.
    facebook->runUploadDialog = [this](const std::u16string& path, std::u16string&, std::int32_t&, Window::cWindow*) {
      dialogs.push_back(path);
      return false;
    };
    transport->reply = {"access_token=SECRET-TOKEN-42&expires=60"};
  }
  void TearDown() override {
    // The flow holds a callback into this fixture, so it goes before the windows and the fixture
    // are taken down.
    facebook.reset();
    BrowserWindow::TearDown();
  }
  // The redirect with a code and the state the fixture's random bytes give.
  static std::u16string CodePage(const char16_t* state = u"AQIDBAUGBwgJCgsMDQ4PEA") {
    return std::u16string(u"https://www.example.com/connect/login_success.html?code=c0de%2F1&state=") + state;
  }
  // Counts every request the transport saw, so an upload adds to it as well as a token exchange.
  std::size_t TokenPosts() const { return transport->log->requests.size(); }

  std::shared_ptr<cScriptedTransport> transport = std::make_shared<cScriptedTransport>();
  std::unique_ptr<cFacebook> facebook;
  std::vector<std::u16string> dialogs;
};

TEST_F(SignInFlow, PagesOfASignInAndWhatEachLeadsTo) {
  using End = cScriptedEngine::End;
  struct Case {
    const char* name;
    std::vector<std::u16string> pages;
    End end;
    std::size_t posts;
    bool token;
    std::size_t dialogs;
    std::size_t pagesRead;  // all of them: the window outlived each page
  };
  // In the first case nothing in the script closes the window, so reading three of the four pages
  // shows that the blank page ended it. The cases without a blank page may gain a token but open
  // no dialog, and a state that does not match sends no request at all.
  const Case cases[] = {
      {"code, then blank: the program closes the window and the dialog opens",
       {kLogin, CodePage(), kBlank, u"https://www.example.com/after"}, End::Stay, 1, true, 1, 3},
      {"another state requests nothing", {kLogin, CodePage(u"AAAAAAAAAAAAAAAAAAAAAA"), kBlank}, End::UserCloses, 0,
       false, 0, 3},
      {"closed by hand after the code: no upload", {CodePage()}, End::UserCloses, 1, true, 0, 1},
      {"a refusal leaves the window open",
       {u"https://www.example.com/connect/login_success.html?error=access_denied&state=AQIDBAUGBwgJCgsMDQ4PEA",
        u"https://www.example.com/still-open"},
       End::UserCloses, 0, false, 0, 2},
      {"the page closes itself: no upload", {CodePage()}, End::PageCloses, 1, true, 0, 1},
  };
  for (const Case& c : cases) {
    // A token kept from the case before would skip the sign-in, and the counts would add up across
    // cases.
    Reset();
    Script(c.pages, c.end);
    // False even in the first case, where the dialog does open after the sign-in. The next test
    // gets true when a token is already there, although its dialog declines too.
    EXPECT_FALSE(facebook->Upload(u"", kPicture, &owner)) << c.name;
    ASSERT_EQ(log->navigated.size(), 1u) << c.name;
    const std::u16string& first = log->navigated[0];
    // A search backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(first.rfind(u"https://www.example.com/dialog/oauth?client_id=123456789012345&", 0), 0u) << c.name;
    for (const char16_t* part : {u"&state=AQIDBAUGBwgJCgsMDQ4PEA", u"&code_challenge_method=S256",
                                 u"&redirect_uri=https%3A%2F%2Fwww.example.com%2Fconnect%2Flogin_success.html"})
      EXPECT_NE(first.find(part), std::u16string::npos) << c.name;
    EXPECT_EQ(first.find(u"secret"), std::u16string::npos) << c.name;
    EXPECT_EQ(TokenPosts(), c.posts) << c.name;
    if (c.posts) {
      EXPECT_EQ(transport->log->requests[0].path, "/oauth/access_token");
      EXPECT_NE(transport->log->sent.find("&code=c0de%2F1"), std::string::npos) << c.name;
    }
    EXPECT_EQ(facebook->SignInState().HasToken(), c.token) << c.name;
    EXPECT_EQ(dialogs.size(), c.dialogs) << c.name;
    if (c.dialogs) {
      EXPECT_EQ(dialogs[0], kPicture);
    }
    EXPECT_EQ(log->read.size(), c.pagesRead) << c.name;
    EXPECT_TRUE(IsWindowEnabled(owner.GetHandle())) << c.name;
  }
}

TEST_F(SignInFlow, WithATokenTheDialogOpensAtOnceAndTheManagePageForgetsIt) {
  // Stay works here because the flow closes the window itself once the blank page follows the
  // code.
  Script({CodePage(), kBlank}, cScriptedEngine::End::Stay);
  facebook->Upload(u"", kPicture, &owner);
  ASSERT_TRUE(facebook->SignInState().HasToken());
  ASSERT_EQ(dialogs.size(), 1u);

  // With the token: no window, the dialog at once.
  log->navigated.clear();
  EXPECT_TRUE(facebook->Upload(u"", u"C:\\second.png", &owner));
  EXPECT_TRUE(log->navigated.empty());
  EXPECT_EQ(dialogs.back(), u"C:\\second.png");

  // The manage page: the token goes, the page opens in the window.
  Script({kManage, std::u16string(kManage) + u"?code=x"}, cScriptedEngine::End::UserCloses);
  facebook->ShowManagePage(&owner);
  EXPECT_FALSE(facebook->SignInState().HasToken());
  EXPECT_EQ(log->navigated.back(), kManage);
  // Still the single exchange of the first sign-in: the code=x on the manage address was not sent
  // for a token.
  EXPECT_EQ(TokenPosts(), 1u);

  // The next upload signs in again.
  Script({kLogin}, cScriptedEngine::End::UserCloses);
  EXPECT_FALSE(facebook->Upload(u"", kPicture, &owner));
  EXPECT_EQ(log->navigated.back().rfind(u"https://www.example.com/dialog/oauth?", 0), 0u);
  // The sign-in was closed at the login page, so no third dialog was added.
  EXPECT_EQ(dialogs.size(), 2u);
}

TEST_F(SignInFlow, TheTokenIsInNoAddressNorRequestLine) {
  Script({CodePage(), kBlank}, cScriptedEngine::End::Stay);
  // Unlike the fixture's version this one accepts, so the flow goes on to send a second request.
  facebook->runUploadDialog = [](const std::u16string&, std::u16string& caption, std::int32_t& privacy,
                                 Window::cWindow*) {
    caption = u"hello";
    privacy = 3;
    return true;
  };
  const std::filesystem::path picture = std::filesystem::temp_directory_path() / "mv_upload_flow.jpg";
  {
    FILE* f = _wfopen(picture.wstring().c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    // The content does not have to be a picture: the upload request is expected all the same.
    std::fputs("not really a jpeg", f);
    std::fclose(f);
  }
  transport->reply = {"access_token=SECRET-TOKEN-42&expires=60"};
  facebook->Upload(u"", picture.u16string(), &owner);
  // The upload can still be running when Upload returns, so the transport's log is read only after
  // it has ended.
  ASSERT_TRUE(facebook->Uploader().WaitForEnd(5000));
  ASSERT_EQ(TokenPosts(), 2u);  // the exchange, then the upload
  for (const std::u16string& address : log->navigated) EXPECT_EQ(address.find(u"SECRET"), std::u16string::npos);
  for (const std::u16string& address : log->read) EXPECT_EQ(address.find(u"SECRET"), std::u16string::npos);
  for (const cHttpRequest& request : transport->log->requests) EXPECT_EQ(request.path.find("SECRET"), std::string::npos);
  // The upload carries it in its header only.
  const std::vector<std::string>& headers = transport->log->requests[1].headers;
  EXPECT_NE(std::find(headers.begin(), headers.end(), "Authorization: Bearer SECRET-TOKEN-42"), headers.end());
  std::filesystem::remove(picture);
}

// ---------------------------------------------------------------- the caption dialog

std::function<void(HWND)> g_inside;
void CALLBACK InsideTheDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM out) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        // #32770 is the system's window class for dialogs. One that is not visible yet is passed
        // over and found on a later tick, since the timer keeps running until a dialog is found.
        if (std::wcscmp(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&dialog));
  if (!dialog || !g_inside) return;
  // Stopped before the checks run, because they may pump messages themselves and another tick
  // would come in.
  KillTimer(nullptr, timer);
  // Moved out and cleared first, so a nested call finds nothing to run and the checks happen only
  // once.
  auto inside = std::move(g_inside);
  g_inside = nullptr;
  inside(dialog);
}

TEST_F(BrowserWindow, TheCaptionDialogPresetsItsHintAndOffersFourAudiences) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "mv_upload_dialog.bmp";
  Painter::cPicture source;
  ASSERT_TRUE(source.Create32(64, 48));
  source.Fill(0xFF4080C0u);
  PictureFile::cPictureFileFactory factory;
  ASSERT_TRUE(factory.SavePicture(source, path.u16string().c_str(), PictureFile::cPictureSaveOptions{}));

  struct Case {
    const char16_t* typed;  // null: untouched
    int chosen;             // -1: untouched
    std::u16string caption;
    std::int32_t privacy;
  };
  // The untouched case expects an empty caption, not the hint text, and audience 0. The second one
  // types a caption and picks entry 2.
  const Case cases[] = {{nullptr, -1, u"", 0}, {u"At the lake", 2, u"At the lake", 2}};
  for (const Case& c : cases) {
    cFacebookUploadDialog dialog(path.u16string(), &factory);
    std::u16string hint;
    // Starts as an impossible range, so 0 to the hint's length shows that the whole hint is
    // selected and the first key typed replaces it.
    DWORD selStart = 1, selEnd = 0;
    std::vector<std::u16string> items;
    std::int64_t selected = -1;
    std::int32_t shownWidth = 0;
    g_inside = [&](HWND window) {
      HWND edit = GetDlgItem(window, IDC_FACEBOOK_MESSAGE);
      hint = TextOf(edit);
      SendMessageW(edit, EM_GETSEL, WPARAM(&selStart), LPARAM(&selEnd));
      for (std::int64_t i = 0; i < 4; ++i) {
        Container::cWideString text;
        if (dialog.audience.GetItemText(i, text)) items.emplace_back(text.c_str());
      }
      Container::cWideString extra;
      // Index 4 has to be refused, which with the four texts read above fixes the list at exactly
      // four entries.
      EXPECT_FALSE(dialog.audience.GetItemText(4, extra));
      selected = dialog.audience.GetCurSel();
      shownWidth = dialog.picture.GetPicture().width;
      // Typing: a multi-line box tells no change for WM_SETTEXT.
      if (c.typed) {
        // The range 0 to -1 selects all the text, so the replacement leaves nothing of the hint.
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SendMessageW(edit, EM_REPLACESEL, TRUE, LPARAM(AsWchar(c.typed)));
      }
      if (c.chosen >= 0) {
        dialog.audience.SetCurSel(c.chosen);
        // The entry is set from code, so the notification that tells the dialog of a choice is
        // sent by hand.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_FACEBOOK_PRIVACY, Window::cComboBox::kNotifyChosen),
                     LPARAM(dialog.audience.GetHandle()));
      }
      // Kept on screen for a look when asked.
      if (const char* pause = std::getenv("MV_UPLOAD_SHOW_MS")) {
        // The value is in milliseconds, and text that is not a number gives 0 and no wait.
        // Messages are pumped meanwhile so the dialog keeps painting.
        const DWORD until = GetTickCount() + DWORD(std::atoi(pause));
        while (GetTickCount() < until) {
          MSG m;
          while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
          Sleep(20);
        }
      }
      // Posted, so the callback returns before the dialog starts to end.
      PostMessageW(window, WM_COMMAND, IDOK, 0);
    };
    // Started before DoModal, which does not return until the dialog ends. The timer has no
    // window, and the dialog's own loop delivers its ticks.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, InsideTheDialog);
    const Window::LResult ended = dialog.DoModal(IDD_FACEBOOK_UPLOAD, &owner);
    // Needed when no dialog was ever found; otherwise the callback has already stopped the timer.
    // Clearing g_inside matters for the same case, as it refers to locals of this round.
    KillTimer(nullptr, timer);
    g_inside = nullptr;
    ASSERT_EQ(ended, IDOK);
    EXPECT_EQ(hint, u"Say something about this photo...");
    EXPECT_EQ(selStart, 0u);
    EXPECT_EQ(selEnd, hint.size());
    EXPECT_EQ(items, (std::vector<std::u16string>{u"Public", u"Friends", u"Friends of Friends", u"Only Me"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(shownWidth, 64);
    EXPECT_EQ(dialog.caption, c.caption);
    EXPECT_EQ(dialog.privacyIndex, c.privacy);
  }
  // An untouched caption gives the uploader's default message.
  EXPECT_EQ(BuildUploadMessage(u"", u"App", u"home"), u"From App(home)");
  std::filesystem::remove(path);
}

// ---------------------------------------------------------------- the upload file and the secret

TEST(PhotoUploadFile, TheFoldersAreMadeAndAFailingWriterGivesNothing) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "mv_upload_documents";
  // Clears what an interrupted run may have left, so the folder found later was made by the call
  // below.
  std::filesystem::remove_all(root);
  const std::u16string documents = (root / "Maker Product").u16string();
  std::vector<std::u16string> asked;
  std::u16string out = u"untouched";
  // The writer reports failure, so the output path keeps its old text. The folders are made all
  // the same, and the writer is asked exactly once.
  EXPECT_FALSE(PrepareUploadFile([&](const char16_t* p) { asked.push_back(p); return false; }, documents, out));
  EXPECT_EQ(out, u"untouched");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], documents + u"\\Temp\\Temp.jpg");
  EXPECT_TRUE(std::filesystem::is_directory(root / "Maker Product" / "Temp"));

  // The folders exist by now, and that must not count as a failure.
  EXPECT_TRUE(PrepareUploadFile(
      [&](const char16_t* p) {
        FILE* f = _wfopen(AsWchar(p), L"wb");
        if (f) std::fclose(f);
        return f != nullptr;
      },
      documents, out));
  EXPECT_EQ(out, documents + u"\\Temp\\Temp.jpg");
  // This writer would succeed, so the refusal comes from the empty documents folder alone.
  EXPECT_FALSE(PrepareUploadFile([](const char16_t*) { return true; }, u"", out));
  std::filesystem::remove_all(root);
}

TEST(PhotoClientSecret, KeptProtectedAndReadBack) {
  std::u16string setting;
  ASSERT_TRUE(ProtectClientSecret("0123456789abcdef0123456789abcdef", setting));
  // Looks for half of the text, so a partly readable copy would be caught as well.
  EXPECT_EQ(setting.find(u"0123456789abcdef"), std::u16string::npos);
  std::string secret;
  ASSERT_TRUE(UnprotectClientSecret(setting, secret));
  EXPECT_EQ(secret, "0123456789abcdef0123456789abcdef");
  // AAAA is valid base64, so it is refused for what it decodes to and not for its spelling.
  for (const char16_t* bad : {u"", u"not base64!", u"AAAA"}) EXPECT_FALSE(UnprotectClientSecret(bad, secret));
  // The variable held the good value before the loop, so a refusal has to clear it and not leave
  // the old one behind.
  EXPECT_TRUE(secret.empty());
}

}  // namespace
