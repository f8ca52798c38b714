/*
 * Hosts the system browser control in a pop-up window and turns its events into window messages.
 * Open creates the window and starts the navigation, then RunModal pumps messages until the window
 * is destroyed. The OLE engine makes the control with the window's own site, frame and storage
 * objects, whose reference counts do nothing, so the control must be closed before the window
 * object goes. The event sink posts a message when a page has loaded or is closing, and WindowProc
 * answers by telling the listener or destroying the window.
 */
#include "dialogs/online/web_browser_win.h"

#include <exdispid.h>

#include "foundation/utf.h"
#include "toolkit/core/window_toolkit_win.h"

namespace Online {

namespace {

// get_Document can succeed with a null pointer when nothing is loaded, so both are checked. The
// document is released before the test, which compares the pointer and does not use it.
bool BrowserHasDocument(IUnknown* unknown) {
  if (!unknown) return false;
  IWebBrowser2* browser = nullptr;
  if (FAILED(unknown->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser))) || !browser) return false;
  IDispatch* document = nullptr;
  const HRESULT result = browser->get_Document(&document);
  browser->Release();
  if (document) document->Release();
  return SUCCEEDED(result) && document;
}

// The event's first argument (DISPPARAMS hold them last to first).
IDispatch* FrameArgument(const DISPPARAMS& parameters) {
  if (parameters.cArgs == 0 || !parameters.rgvarg) return nullptr;
  // NavigateComplete2 passes the frame and then the address: cArgs is 2, and the frame is
  // rgvarg[1]. The pointer is returned without a reference of its own.
  const VARIANT& first = parameters.rgvarg[parameters.cArgs - 1];
  if (first.vt == VT_DISPATCH) return first.pdispVal;
  if (first.vt == (VT_DISPATCH | VT_BYREF) && first.ppdispVal) return *first.ppdispVal;
  return nullptr;
}

// The platform's browser control, embedded through the window's OLE objects.
class cOleBrowserEngine : public cBrowserEngine {
 public:
  HRESULT Create(cWebBrowser& window) override {
    m_window = &window;
    HWND handle = window.GetHandle();
    IOleObject* object = nullptr;
    HRESULT result = OleCreate(CLSID_WebBrowser, IID_IOleObject, OLERENDER_DRAW, nullptr, &window.clientSite,
                               &window.storage, reinterpret_cast<void**>(&object));
    if (FAILED(result) || !object) return FAILED(result) ? result : E_FAIL;
    // Stored before the later steps, so that Close can release the object if the browser interface
    // is missing.
    window.oleObject = object;
    object->SetHostNames(L"Web Host", L"Web View");
    OleSetContainedObject(object, TRUE);
    RECT client = {};
    GetClientRect(handle, &client);
    // Showing the object activates it in place, which calls back into the in-place site for the
    // parent window and the rectangles; the window handle must exist by now.
    object->DoVerb(OLEIVERB_SHOW, nullptr, &window.clientSite, -1, handle, &client);
    IWebBrowser2* browser = nullptr;
    result = object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser));
    if (FAILED(result) || !browser) {
      Close();
      return FAILED(result) ? result : E_NOINTERFACE;
    }
    window.browser = browser;
    window.events.window = handle;
    ConnectBrowserEvents(&window.events, browser);
    // The sink keeps a second reference beside window.browser, and Close releases each of the two
    // on its own.
    window.events.browser = browser;
    browser->AddRef();
    return S_OK;
  }

  void Navigate(const std::u16string& address) override {
    if (!m_window || !m_window->browser) return;
    VARIANT url;
    VariantInit(&url);
    url.vt = VT_BSTR;
    url.bstrVal = SysAllocString(AsWchar(address.c_str()));
    VARIANT empty;
    VariantInit(&empty);
    m_window->browser->Navigate2(&url, &empty, &empty, &empty, &empty);
    VariantClear(&url);
  }

  std::u16string Address() override {
    if (!m_window || !m_window->browser) return {};
    BSTR location = nullptr;
    std::u16string address;
    if (SUCCEEDED(m_window->browser->get_LocationURL(&location)) && location)
      address.assign(reinterpret_cast<const char16_t*>(location), SysStringLen(location));
    SysFreeString(location);
    return address;
  }

  bool HasDocument() override { return m_window && BrowserHasDocument(m_window->browser); }

  void Resize(int width, int height) override {
    if (!m_window || !m_window->browser) return;
    m_window->browser->put_Left(0);
    m_window->browser->put_Top(0);
    m_window->browser->put_Width(width);
    m_window->browser->put_Height(height);
  }

  // Each pointer is set to null after its release, so a second call finds nothing to do; Open,
  // OnDestroy and the destructor can all call this for the same control.
  void Close() override {
    if (!m_window) return;
    cWebBrowserEvents& events = m_window->events;
    // The sink lives in the window object: it must hear nothing once the control goes.
    if (events.browser) {
      DisconnectBrowserEvents(events.browser, events.cookie);
      events.browser->Release();
      events.browser = nullptr;
    }
    if (m_window->browser) {
      // A navigation still under way holds the control past our release.
      m_window->browser->Stop();
      m_window->browser->Release();
    }
    m_window->browser = nullptr;
    if (m_window->oleObject) {
      m_window->oleObject->Close(OLECLOSE_NOSAVE);
      // The sites live in the window object; a control released later must not reach them.
      m_window->oleObject->SetClientSite(nullptr);
      m_window->oleObject->Release();
    }
    m_window->oleObject = nullptr;
  }

 private:
  cWebBrowser* m_window = nullptr;
};

}  // namespace

// The maker is read in the cWebBrowser constructor, so a change affects the windows made after it.
BrowserEngineMaker& BrowserEngineSource() {
  static BrowserEngineMaker maker;
  return maker;
}

// ---------------------------------------------------------------- the OLE objects

cOleClientSite::cOleClientSite(cWebBrowser* w) : window(w) { inPlaceSite.site = this; }

// The in-place site is a separate member object, so a query for it gives that member's address. No
// AddRef is needed, as the window owns both.
HRESULT cOleClientSite::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite)) {
    *object = static_cast<IOleClientSite*>(this);
    return S_OK;
  }
  if (IsEqualIID(riid, IID_IOleInPlaceSite)) {
    *object = static_cast<IOleInPlaceSite*>(&inPlaceSite);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT cOleClientSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return S_FALSE;
}

HRESULT cOleClientSite::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}

// Passes the query to the outer site so that both objects give the same IUnknown, as COM identity
// requires.
HRESULT cOleClientSite::cInPlaceSite::QueryInterface(REFIID riid, void** object) {
  return site->QueryInterface(riid, object);
}

HRESULT cOleClientSite::cInPlaceSite::GetWindow(HWND* window) {
  if (!window) return E_POINTER;
  *window = site->window->GetHandle();
  return S_OK;
}

// The frame window and the document window are the same here, which is expressed by a null
// document pointer. Position and clip are both the whole client area: a client of 570 by 420 gives
// 0, 0, 570, 420 twice.
HRESULT cOleClientSite::cInPlaceSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                                       LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
  cWebBrowser* window = site->window;
  if (frame) *frame = &window->inPlaceFrame;
  if (document) *document = nullptr;
  RECT client = {};
  GetClientRect(window->GetHandle(), &client);
  if (position) *position = client;
  if (clip) *clip = client;
  if (info) {
    info->fMDIApp = FALSE;
    info->hwndFrame = window->GetHandle();
    info->haccel = nullptr;
    info->cAccelEntries = 0;
  }
  return S_OK;
}

HRESULT cOleInPlaceFrame::QueryInterface(REFIID, void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT cOleInPlaceFrame::GetWindow(HWND* handle) {
  if (!handle) return E_POINTER;
  *handle = window->GetHandle();
  return S_OK;
}

HRESULT cStorage::QueryInterface(REFIID, void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

#define MV_NO_OBJECT(out) \
  do {                    \
    if (out) *out = nullptr; \
    return S_FALSE;       \
  } while (0)

HRESULT cStorage::CreateStream(LPCOLESTR, DWORD, DWORD, DWORD, IStream** out) { MV_NO_OBJECT(out); }
HRESULT cStorage::OpenStream(LPCOLESTR, void*, DWORD, DWORD, IStream** out) { MV_NO_OBJECT(out); }
HRESULT cStorage::CreateStorage(LPCOLESTR, DWORD, DWORD, DWORD, IStorage** out) { MV_NO_OBJECT(out); }
HRESULT cStorage::OpenStorage(LPCOLESTR, IStorage*, DWORD, SNB, DWORD, IStorage** out) { MV_NO_OBJECT(out); }
HRESULT cStorage::EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** out) { MV_NO_OBJECT(out); }

#undef MV_NO_OBJECT

// ---------------------------------------------------------------- the event sink

HRESULT cWebBrowserEvents::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
      IsEqualIID(riid, DIID_DWebBrowserEvents2)) {
    *object = static_cast<IDispatch*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT cWebBrowserEvents::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

// Both frame events store their frame and compare it with the other's, so it does not matter which
// comes second: A and A post the page-loaded message, A and B post nothing. The frame pointers are
// held without a reference and serve for comparison alone. Messages are posted, not sent, so the
// window reacts after the control's event call has returned.
HRESULT cWebBrowserEvents::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result,
                                  EXCEPINFO*, UINT*) {
  if (result) {
    result->vt = VT_EMPTY;
    result->llVal = 0;
  }
  if (!parameters) return E_INVALIDARG;
  switch (id) {
    case DISPID_NAVIGATECOMPLETE2:
      closing = false;
      navigationFrame = FrameArgument(*parameters);
      if (navigationFrame && navigationFrame == documentFrame) PostMessageW(window, kPageLoadedMessage, 0, 0);
      break;
    case DISPID_DOCUMENTCOMPLETE:
      closing = false;
      documentFrame = FrameArgument(*parameters);
      if (documentFrame && documentFrame == navigationFrame) PostMessageW(window, kPageLoadedMessage, 0, 0);
      break;
    case DISPID_WINDOWCLOSING:
      closing = true;
      break;
    case DISPID_STATUSTEXTCHANGE:
      // The closing request alone does not end the window: the document must be gone too. A
      // navigation that completes after the request clears the flag, and the window stays.
      if (closing && !BrowserHasDocument(browser)) PostMessageW(window, kPageClosingMessage, 0, 0);
      break;
    case DISPID_ONQUIT:
      // Drops the sink's reference at quit; the null pointer then tells Close that the events are
      // already disconnected.
      if (browser) {
        DisconnectBrowserEvents(browser, cookie);
        cookie = 0;
        browser->Release();
        browser = nullptr;
      }
      break;
    default:
      break;
  }
  return S_OK;
}

namespace {
// On success the caller owns one reference to the point and must release it. A success without a
// pointer is turned into E_NOINTERFACE, so callers can test the result alone.
HRESULT FindEventPoint(IUnknown* browser, IConnectionPoint** point) {
  *point = nullptr;
  if (!browser) return E_INVALIDARG;
  IConnectionPointContainer* container = nullptr;
  HRESULT result = browser->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
  if (FAILED(result) || !container) return FAILED(result) ? result : E_NOINTERFACE;
  result = container->FindConnectionPoint(DIID_DWebBrowserEvents2, point);
  container->Release();
  if (SUCCEEDED(result) && !*point) result = E_NOINTERFACE;
  return result;
}
}  // namespace

HRESULT ConnectBrowserEvents(cWebBrowserEvents* sink, IUnknown* browser) {
  if (!sink) return E_INVALIDARG;
  IConnectionPoint* point = nullptr;
  HRESULT result = FindEventPoint(browser, &point);
  if (FAILED(result)) return result;
  // The cookie goes into the sink because Unadvise needs it to name this connection.
  result = point->Advise(static_cast<IDispatch*>(sink), &sink->cookie);
  point->Release();
  return result;
}

HRESULT DisconnectBrowserEvents(IUnknown* browser, DWORD cookie) {
  IConnectionPoint* point = nullptr;
  HRESULT result = FindEventPoint(browser, &point);
  if (FAILED(result)) return result;
  result = point->Unadvise(cookie);
  point->Release();
  return result;
}

// ---------------------------------------------------------------- the window

std::uint32_t RegisterWebBrowserClass() {
  WNDCLASSEXW windowClass = {};
  windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"WebBrowser";
  return Window::RegisterToolkitClass(windowClass);
}

cWebBrowser::cWebBrowser() {
  BrowserEngineMaker& maker = BrowserEngineSource();
  if (maker) m_engine = maker();
  if (!m_engine) m_engine = std::make_unique<cOleBrowserEngine>();
}

// The engine is closed here, while the site, storage and sink members still exist; the OLE
// engine's own destructor releases nothing. After Destroy has run OnDestroy, the second Close is a
// no-op for that engine.
cWebBrowser::~cWebBrowser() {
  if (m_handle) Destroy();
  if (m_engine) m_engine->Close();
}

HRESULT cWebBrowser::CreateBrowserControl() {
  const HRESULT result = m_engine ? m_engine->Create(*this) : E_FAIL;
  m_hasControl = SUCCEEDED(result);
  return result;
}

Window::LResult cWebBrowser::OnCreate(tagCREATESTRUCTW* create) {
  CreateBrowserControl();
  return cWindow::OnCreate(create);
}

void cWebBrowser::OnSize(std::uint32_t type, int width, int height) {
  if (m_hasControl) m_engine->Resize(width, height);
  cWindow::OnSize(type, width, height);
}

void cWebBrowser::OnDestroy() {
  if (m_engine) m_engine->Close();
  m_hasControl = false;
  cWindow::OnDestroy();
  // Ends the modal loop; the program's own WM_QUIT stays its own.
  m_destroyed = true;
}

Window::LResult cWebBrowser::WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) {
  if (message == kPageLoadedMessage) {
    // The address is read when the message is handled, not when the event came, and is empty once
    // the control has gone.
    const std::u16string address = m_hasControl ? m_engine->Address() : std::u16string();
    if (listener) listener->OnLoadCompleted(this, address);
    return -1;
  }
  if (message == kPageClosingMessage) {
    // The page may have a document again since the message was posted; closedByPage then keeps its
    // value, but the window is destroyed all the same.
    if (!(m_hasControl && m_engine->HasDocument())) closedByPage = true;
    HWND handle = m_handle;
    if (handle) DestroyWindow(handle);
    return 0;
  }
  return cWindow::WindowProc(message, wParam, lParam);
}

bool cWebBrowser::Open(Window::cWindow* owner, const std::u16string& address,
                       cWebBrowserLoadCompletedListener* newListener) {
  m_destroyed = false;
  m_quitSeen = false;
  if (!Create(WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW, u"Facebook", WS_POPUP | WS_CAPTION | WS_SYSMENU,
              cRect{0, 0, 580, 450}, owner ? owner->GetHandle() : nullptr, 0, nullptr))
    return false;
  if (newListener) listener = newListener;
  // OnCreate may have made a control already while the window was being created; it is closed
  // first so that its pointers are not overwritten with references still held.
  if (m_engine) m_engine->Close();
  m_hasControl = false;
  CreateBrowserControl();
  // Without a control there is nothing to navigate: the window stays empty.
  if (m_hasControl) m_engine->Navigate(address);
  return true;
}

void cWebBrowser::RunModal() {
  // The owner is looked up before the loop, as the window handle may be gone after it.
  HWND owner = m_handle ? GetWindow(m_handle, GW_OWNER) : nullptr;
  HCURSOR previous = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
  if (owner) EnableWindow(owner, FALSE);
  WPARAM quitCode = 0;
  while (m_handle && !m_destroyed) {
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      m_quitSeen = true;
      quitCode = message.wParam;
      break;
    }
    if (got == -1) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (owner) EnableWindow(owner, TRUE);
  if (listener) listener->OnClosed(closedByPage);
  SetCursor(previous);
  // Posted after the owner is enabled and the listener told, so the outer loop gets the quit with
  // its own code: 3 stays 3.
  if (m_quitSeen) PostQuitMessage(int(quitCode));
}

}  // namespace Online
