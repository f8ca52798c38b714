// The program's transport: Winsock for the update check's own exchange, WinINet for
// the HTTP requests. Every call has a time-out, and Cancel from another thread closes
// the handle, so a stalled server never holds a worker for long.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <mutex>

#include "dialogs/online/transport.h"
#include "dialogs/online/transport_win.h"
#include "foundation/utf.h"

namespace Online {

namespace {

// Bounds each single wait in milliseconds, not a whole exchange; a server that keeps sending
// slowly can take longer in total.
constexpr DWORD kTimeoutMs = 15000;

// The static makes the start-up run once, even with several threads arriving together; a failure
// is remembered and not tried again.
bool StartWinsock() {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

// Owns the socket until destruction. Cancel only shuts it down, because closing it there would
// free the handle value for reuse while another thread may still be using it.
class cSocketConnection : public cConnection {
 public:
  explicit cSocketConnection(SOCKET s) : m_socket(s) {}
  ~cSocketConnection() override { closesocket(m_socket); }

  bool Send(const char* data, std::size_t size) override {
    while (size > 0) {
      if (m_cancelled) return false;
      // The cap keeps the size within int; send may take less than offered, so the loop goes on
      // from what was really sent.
      const int chunk = size > 0x10000 ? 0x10000 : int(size);
      const int sent = send(m_socket, data, chunk, 0);
      if (sent <= 0) return false;
      data += sent;
      size -= std::size_t(sent);
    }
    return true;
  }
  std::ptrdiff_t Receive(char* buffer, std::size_t size) override {
    if (m_cancelled) return -1;
    const int got = recv(m_socket, buffer, size > 0x10000 ? 0x10000 : int(size), 0);
    // After a shutdown recv can return 0, which would look like a normal end of the reply; the
    // second look at the flag turns that into a failure.
    if (m_cancelled || got < 0) return -1;
    return got;
  }
  void Cancel() override {
    // Set before the shutdown, so that a call woken by it already finds the flag.
    m_cancelled = true;
    // Wakes a blocked send or recv; the socket itself closes with the object.
    shutdown(m_socket, SD_BOTH);
  }

 private:
  SOCKET m_socket;
  std::atomic<bool> m_cancelled{false};
};

// Holds one HTTP request through its phases: Send writes the body, the first Receive completes the
// request, and later ones read the reply. m_ended starts true when the request went out without a
// body.
class cInternetConnection : public cConnection {
 public:
  cInternetConnection(HINTERNET session, HINTERNET connect, HINTERNET request, bool ended)
      : m_session(session), m_connect(connect), m_request(request), m_ended(ended) {}
  ~cInternetConnection() override { Close(); }

  bool Send(const char* data, std::size_t size) override {
    while (size > 0) {
      // Once the request is completed no more body can follow, so a late Send fails.
      if (m_cancelled || m_ended) return false;
      DWORD written = 0;
      const DWORD chunk = size > 0x10000 ? 0x10000 : DWORD(size);
      if (!InternetWriteFile(m_request, data, chunk, &written) || written == 0) return false;
      data += written;
      size -= written;
    }
    return true;
  }
  std::ptrdiff_t Receive(char* buffer, std::size_t size) override {
    if (m_cancelled) return -1;
    if (!m_ended) {
      // Set before the call, so the request is completed at most once, even if that fails.
      m_ended = true;
      if (!HttpEndRequestW(m_request, nullptr, 0, 0)) return -1;
    }
    DWORD read = 0;
    const DWORD want = size > 0x10000 ? 0x10000 : DWORD(size);
    if (!InternetReadFile(m_request, buffer, want, &read)) return -1;
    if (m_cancelled) return -1;
    // A successful read of 0 bytes is the end of the reply's body.
    return std::ptrdiff_t(read);
  }
  void Cancel() override {
    m_cancelled = true;
    Close();
  }

 private:
  // Closing the session takes the connect and request handles with it, so they are not closed
  // separately. The lock and the null make a repeated call harmless, as when the destructor
  // follows Cancel.
  void Close() {
    std::lock_guard<std::mutex> hold(m_lock);
    // The session's close ends every call still blocked on its children.
    if (m_session) InternetCloseHandle(m_session);
    m_session = nullptr;
  }

  std::mutex m_lock;
  HINTERNET m_session, m_connect, m_request;
  bool m_ended;
  std::atomic<bool> m_cancelled{false};
};

// Keeps no state of its own: each request opens its own session, so cancelling one leaves the
// others running.
class cSystemTransport : public cTransport {
 public:
  std::unique_ptr<cConnection> Connect(const cServiceAddress& server) override {
    if (!StartWinsock() || server.host.empty()) return nullptr;
    addrinfo hints = {};
    // Asks for IPv4 only, to match the AF_INET socket created below; only the first address found
    // is tried.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(server.port);
    if (getaddrinfo(server.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) return nullptr;
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
      freeaddrinfo(found);
      return nullptr;
    }
    const DWORD timeout = kTimeoutMs;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    const int result = connect(s, found->ai_addr, int(found->ai_addrlen));
    // The address passed to connect lies inside this list, so it can be freed only now.
    freeaddrinfo(found);
    if (result != 0) {
      closesocket(s);
      return nullptr;
    }
    return std::make_unique<cSocketConnection>(s);
  }

  // Until the connection object takes over, each failure closes the session itself, which also
  // releases the handles opened under it.
  std::unique_ptr<cConnection> Request(const cServiceAddress& server, const cHttpRequest& request) override {
    const std::u16string agent(request.userAgent.begin(), request.userAgent.end());
    HINTERNET session = InternetOpenW(AsWchar(agent.c_str()), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session) return nullptr;
    DWORD timeout = kTimeoutMs;
    for (DWORD option : {DWORD(INTERNET_OPTION_CONNECT_TIMEOUT), DWORD(INTERNET_OPTION_SEND_TIMEOUT),
                         DWORD(INTERNET_OPTION_RECEIVE_TIMEOUT)})
      InternetSetOptionW(session, option, &timeout, sizeof timeout);
    const std::u16string host(server.host.begin(), server.host.end());
    HINTERNET connect = InternetConnectW(session, AsWchar(host.c_str()), server.port, L"", L"",
                                         INTERNET_SERVICE_HTTP, 0, 0);
    if (!connect) {
      InternetCloseHandle(session);
      return nullptr;
    }
    const std::u16string method(request.method.begin(), request.method.end());
    const std::u16string path(request.path.begin(), request.path.end());
    HINTERNET http = HttpOpenRequestW(connect, AsWchar(method.c_str()), AsWchar(path.c_str()), L"HTTP/1.0",
                                      nullptr, nullptr, WinInetRequestFlags(server), 0);
    if (!http) {
      InternetCloseHandle(session);
      return nullptr;
    }
    for (const std::string& line : request.headers) {
      const std::u16string wide = Utf8ToUtf16(line) + u"\r\n";
      // The length of -1 lets WinINet measure the zero-terminated line. ADD with REPLACE
      // overwrites a header of the same name, or adds it when there is none.
      HttpAddRequestHeadersW(http, AsWchar(wide.c_str()), DWORD(-1L), HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);
    }
    bool ended = false;
    // Without a body the whole request goes out now, and Receive may read at once. With one, only
    // the header is sent here, and Send and the first Receive do the rest.
    if (request.bodyLength == 0) {
      ended = HttpSendRequestW(http, nullptr, 0, nullptr, 0) != FALSE;
      if (!ended) {
        InternetCloseHandle(session);
        return nullptr;
      }
    } else {
      INTERNET_BUFFERSW buffers = {};
      buffers.dwStructSize = sizeof buffers;
      // The total becomes the Content-Length header, which is why the body's size must be known
      // before any of it is sent.
      buffers.dwBufferTotal = request.bodyLength;
      if (!HttpSendRequestExW(http, &buffers, nullptr, HSR_INITIATE, 0)) {
        InternetCloseHandle(session);
        return nullptr;
      }
    }
    return std::make_unique<cInternetConnection>(session, connect, http, ended);
  }
};

}  // namespace

std::uint32_t WinInetRequestFlags(const cServiceAddress& server) {
  // RELOAD passes over a copy already in the cache, while NO_CACHE_WRITE keeps this reply out of
  // it; neither covers the other.
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI;
  if (server.secure) flags |= INTERNET_FLAG_SECURE;
  return flags;
}

std::unique_ptr<cTransport> MakeSystemTransport() { return std::make_unique<cSystemTransport>(); }

}  // namespace Online
