#pragma once
// A small pop-up window showing web pages (the photo service's sign-in): the
// platform's browser control embedded through minimal OLE container objects, its
// navigation events turned into "page loaded" (with the page's address) and "page
// asked to close", and a nested message loop while the window is open.
//
// The control sits behind cBrowserEngine: the program's engine is the OLE embedding
// (which fails to create where the platform has no browser; the window then stays
// empty until the user closes it), tests put a scripted engine there.
#include <windows.h>
#include <exdisp.h>
#include <ocidl.h>
#include <oleidl.h>

#include <functional>
#include <memory>
#include <string>

#include "toolkit/core/window.h"

namespace Online {

class cWebBrowser;

// Told about loaded pages and, once the loop ended, how the window closed.
class cWebBrowserLoadCompletedListener {
 public:
  virtual ~cWebBrowserLoadCompletedListener() = default;
  virtual void OnLoadCompleted(cWebBrowser* browser, const std::u16string& address) = 0;
  virtual void OnClosed(bool closedByPage) = 0;
};

// What the window needs of an embedded browser.
class cBrowserEngine {
 public:
  virtual ~cBrowserEngine() = default;
  // Creates and shows the control in the window; a failure HRESULT leaves no control.
  virtual HRESULT Create(cWebBrowser& window) = 0;
  virtual void Navigate(const std::u16string& address) = 0;
  // The top-level page's address.
  virtual std::u16string Address() = 0;
  // False once the page has gone (a page that closed itself).
  virtual bool HasDocument() = 0;
  virtual void Resize(int width, int height) = 0;
  // Releases the control; Create may follow.
  virtual void Close() = 0;
};
// Makes the engine of each new browser window; empty: the OLE control.
using BrowserEngineMaker = std::function<std::unique_ptr<cBrowserEngine>()>;
BrowserEngineMaker& BrowserEngineSource();

// The two messages of the event sink.
inline constexpr UINT kPageLoadedMessage = WM_USER + 2010;  // 3034
inline constexpr UINT kPageClosingMessage = WM_USER + 2011;  // 3035

// IOleClientSite with its IOleInPlaceSite; counted by nothing (the window owns it).
class cOleClientSite : public IOleClientSite {
 public:
  class cInPlaceSite : public IOleInPlaceSite {
   public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    cOleClientSite* site = nullptr;
  };

  explicit cOleClientSite(cWebBrowser* window);
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE SaveObject() override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
  HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return S_FALSE; }

  cWebBrowser* window;
  cInPlaceSite inPlaceSite;
};

class cOleInPlaceFrame : public IOleInPlaceFrame {
 public:
  explicit cOleInPlaceFrame(cWebBrowser* w) : window(w) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* handle) override;
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  cWebBrowser* window;
};

// The storage the control is created in: it keeps nothing.
class cStorage : public IStorage {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateStream(LPCOLESTR, DWORD, DWORD, DWORD, IStream** out) override;
  HRESULT STDMETHODCALLTYPE OpenStream(LPCOLESTR, void*, DWORD, DWORD, IStream** out) override;
  HRESULT STDMETHODCALLTYPE CreateStorage(LPCOLESTR, DWORD, DWORD, DWORD, IStorage** out) override;
  HRESULT STDMETHODCALLTYPE OpenStorage(LPCOLESTR, IStorage*, DWORD, SNB, DWORD, IStorage** out) override;
  HRESULT STDMETHODCALLTYPE CopyTo(DWORD, const IID*, SNB, IStorage*) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE MoveElementTo(LPCOLESTR, IStorage*, LPCOLESTR, DWORD) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE Revert() override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** out) override;
  HRESULT STDMETHODCALLTYPE DestroyElement(LPCOLESTR) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE RenameElement(LPCOLESTR, LPCOLESTR) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE SetElementTimes(LPCOLESTR, const FILETIME*, const FILETIME*, const FILETIME*) override {
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE SetClass(REFCLSID) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetStateBits(DWORD, DWORD) override { return S_FALSE; }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return S_FALSE; }
};

// The DWebBrowserEvents2 sink: one 3034 when the latest NavigateComplete2 and the
// latest DocumentComplete name the same frame, 3035 when a page that called
// window.close() has lost its document.
class cWebBrowserEvents : public IDispatch {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return 0; }
  ULONG STDMETHODCALLTYPE Release() override { return 0; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result,
                                   EXCEPINFO*, UINT*) override;

  IDispatch* documentFrame = nullptr;    // of the last DocumentComplete
  IDispatch* navigationFrame = nullptr;  // of the last NavigateComplete2
  HWND window = nullptr;
  // The browser (one reference held); its connection point gives the events.
  IUnknown* browser = nullptr;
  DWORD cookie = 0;
  bool closing = false;
};

// Advise and unadvise on the browser's DWebBrowserEvents2 connection point; a null
// browser gives E_INVALIDARG.
HRESULT ConnectBrowserEvents(cWebBrowserEvents* sink, IUnknown* browser);
HRESULT DisconnectBrowserEvents(IUnknown* browser, DWORD cookie);

// The class "WebBrowser"; the atom or the failure.
std::uint32_t RegisterWebBrowserClass();

class cWebBrowser : public Window::cWindow {
 public:
  cWebBrowser();
  ~cWebBrowser() override;

  const char16_t* GetClassName() const override { return u"WebBrowser"; }
  Window::LResult WindowProc(std::uint32_t message, Window::WParam wParam, Window::LParam lParam) override;
  Window::LResult OnCreate(tagCREATESTRUCTW* create) override;
  void OnDestroy() override;
  void OnSize(std::uint32_t type, int width, int height) override;

  // Creates the window (caption "Facebook", 580 x 450, owned by the owner) and starts
  // the navigation; without a control the navigation is skipped. True.
  bool Open(Window::cWindow* owner, const std::u16string& address, cWebBrowserLoadCompletedListener* listener);
  // Runs messages until the window is destroyed, with the owner disabled and the wait
  // cursor; then tells the listener. A WM_QUIT met here ends the loop and is posted
  // again after it.
  void RunModal();
  HRESULT CreateBrowserControl();
  cBrowserEngine* Engine() const { return m_engine.get(); }
  // Whether the loop ended on a WM_QUIT.
  bool QuitSeen() const { return m_quitSeen; }

  // The creators set it before opening; a page that closed itself sets it; the
  // listener clears it before destroying the window for a finished sign-in.
  bool closedByPage = true;

  cOleClientSite clientSite{this};
  cOleInPlaceFrame inPlaceFrame{this};
  cWebBrowserEvents events;
  cStorage storage;
  IOleObject* oleObject = nullptr;
  cWebBrowserLoadCompletedListener* listener = nullptr;
  IWebBrowser2* browser = nullptr;

 private:
  std::unique_ptr<cBrowserEngine> m_engine;
  bool m_hasControl = false;
  bool m_destroyed = false;
  bool m_quitSeen = false;
};

}  // namespace Online
