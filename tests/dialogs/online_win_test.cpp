// The online services over the real Winsock and WinINet against a loopback listener in
// this process, and the notice list window.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/dialog_world_win.h"
#include "dialogs/online/notice_list.h"
#include "dialogs/online/online_services.h"
#include "dialogs/online/transport.h"
#include "dialogs/online/transport_win.h"
#include "dialogs/online/upload_progress_dialog.h"
#include "dialogs/online_transport_double.h"
#include "foundation/application.h"
#include "foundation/text_table.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"
#include "toolkit/core/basic_controls.h"
#include "toolkit/core/skin/skin.h"

using namespace Online;

namespace {

// Accepts one connection, reads the request (its header, then a body as long as its
// Content-Length), answers the scripted reply and closes.
class cLoopbackServer {
 public:
  // The socket is bound and listening before the constructor returns, so a client may connect at
  // once: the system queues the connection until Serve reaches accept. The thread starts last
  // because Serve uses m_listen and m_reply.
  explicit cLoopbackServer(std::string reply) : m_reply(std::move(reply)) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // a free port
    bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(m_listen, 1);
    int length = sizeof address;
    // Binding to port 0 lets the system choose the port, so the real number must be read back from
    // the socket; it comes in network byte order, hence ntohs.
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~cLoopbackServer() {
    // Closing the listening socket makes an accept that is still waiting fail, so the thread ends
    // even when no client came. The join must follow, because the thread works on this object's
    // members.
    closesocket(m_listen);
    if (m_thread.joinable()) m_thread.join();
  }
  int Port() const { return m_port; }
  std::u16string Origin(const char* scheme = "http") const {
    const std::string text = std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port);
    return std::u16string(text.begin(), text.end());
  }
  // The whole request as received, once the exchange ended.
  std::string Request() {
    // The thread appends to m_request without a lock, so the join is what makes reading it here
    // correct. The call blocks until the exchange ends; a second call finds nothing to join and
    // returns the same text.
    if (m_thread.joinable()) m_thread.join();
    return m_request;
  }

 private:
  void Serve() {
    const SOCKET s = accept(m_listen, nullptr, nullptr);
    if (s == INVALID_SOCKET) return;
    // A client that sends too little cannot hang the test: after ten seconds without data recv
    // fails, the loop ends and the reply is sent all the same.
    const DWORD timeout = 10000;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    char buffer[4096];
    std::size_t want = std::string::npos;
    for (;;) {
      // The search runs over the whole text received so far, since the blank line that ends the
      // header may be split between two recv calls. Until it is found, want stays npos and the
      // loop goes on reading.
      const std::size_t end = m_request.find("\r\n\r\n");
      if (end != std::string::npos && want == std::string::npos) {
        want = end + 4;
        std::string lower = m_request.substr(0, end);
        // Header names have no fixed case, so the length is looked up in a lowered copy; m_request
        // keeps the bytes as sent for the tests to compare. The cast matters because tolower is
        // undefined for negative values.
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t at = lower.find("content-length:");
        // 15 is the length of "content-length:"; strtoul skips the blank after it and stops at the
        // line's end. A header ending at offset 120 with a length of 30 gives want = 124 + 30 =
        // 154. Without that field the request is complete at the blank line.
        if (at != std::string::npos) want += std::strtoul(lower.c_str() + at + 15, nullptr, 10);
      }
      if (want != std::string::npos && m_request.size() >= want) break;
      const int got = recv(s, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      m_request.append(buffer, std::size_t(got));
    }
    // The scripted replies carry no Content-Length, so the client learns where the body ends only
    // from the closing of the connection, which shutdown announces after the last byte.
    send(s, m_reply.data(), int(m_reply.size()), 0);
    shutdown(s, SD_SEND);
    closesocket(s);
  }

  std::string m_reply, m_request;
  SOCKET m_listen = INVALID_SOCKET;
  int m_port = 0;
  std::thread m_thread;
};

cServiceAddress Address(const std::u16string& setting) {
  cServiceAddress a;
  // A helper that returns a value cannot use ASSERT, so a setting that does not parse marks the
  // test failed and the address is returned as the parser left it.
  EXPECT_TRUE(ParseServiceAddress(setting, a));
  return a;
}

}  // namespace

TEST(OnlineTransport, UpdateExchangeOverARealSocket) {
  cLoopbackServer server("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nReply = { version = \"3.1.0.0\" }");
  std::unique_ptr<cTransport> transport = MakeSystemTransport();
  ASSERT_NE(transport, nullptr);
  cUpdateCheckResult reply;
  ASSERT_TRUE(CheckForUpdate(*transport, Address(server.Origin()), reply, u"MorlavenPro", u"1.0.0.0"));
  EXPECT_EQ(reply.version, u"3.1.0.0");
  const std::u16string wideOrigin = server.Origin();
  const std::string origin(wideOrigin.begin(), wideOrigin.end());
  // Request joins the server thread, so the comparison sees the finished request. It covers every
  // byte: the request line carries the full origin and not just the path, and the From field is
  // sent empty.
  EXPECT_EQ(server.Request(), "GET " + origin + "/checkupdate.php?app=MorlavenPro&version=1.0.0.0 HTTP/1.0\r\n" +
                                  "From: \r\nReferer: Zelvik Application\r\n"
                                  "User-Agent: Zelvik Update Client Ver 0.1\r\n\r\n");
}

TEST(OnlineTransport, NoServerListeningIsNoConnection) {
  // A port just freed: nobody listens there.
  int port = 0;
  {
    cLoopbackServer server("");
    port = server.Port();
    std::unique_ptr<cTransport> transport = MakeSystemTransport();
    // The connection returned is a temporary and goes at the end of this statement. Without a
    // client the server thread would still sit in accept when the scope closes and frees the port.
    transport->Connect(Address(server.Origin()));  // lets the server's accept end
  }
  std::unique_ptr<cTransport> transport = MakeSystemTransport();
  cUpdateCheckResult reply;
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  EXPECT_FALSE(CheckForUpdate(*transport, Address(std::u16string(origin.begin(), origin.end())), reply, u"A",
                              u"1.0.0.0"));
}

TEST(OnlineTransport, NoticeRequestThroughWinInet) {
  // The content is given as UTF-8 bytes: EC 82 AC is U+C0AC and EC A7 84 is U+C9C4. The check on
  // the parsed notice therefore covers the decoding as well as the transport.
  cLoopbackServer server(
      "HTTP/1.0 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
      "Notices = { list = { a = { title = \"First\", content = \"\xEC\x82\xAC\xEC\xA7\x84\", link = \"https://a.org\" } } }");
  std::unique_ptr<cTransport> transport = MakeSystemTransport();
  const std::u16string text = DownloadNoticeText(*transport, Address(server.Origin()), u"MorlavenPro");
  const std::vector<cNotice> notices = ParseNoticeText(text);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, u"First");
  EXPECT_EQ(notices[0].content, u"\uC0AC\uC9C4");
  const std::string request = server.Request();
  // rfind with position 0 can match only at the very start, so this is a "starts with" test; the
  // request is printed when it fails.
  EXPECT_EQ(request.rfind("GET /notice/?app_id=MorlavenPro HTTP/1.0\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("User-Agent: Morlaven\r\n"), std::string::npos) << request;
}

TEST(OnlineTransport, UploadOverPlainHttpCarriesTheTokenInItsHeader) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "mv_online_upload.jpg";
  {
    std::ofstream out(file, std::ios::binary);
    // Since 7 is odd, i * 7 runs through all 256 byte values, line ends and zeros among them.
    // Binary mode keeps the size at exactly 20000, which the length check below relies on.
    for (int i = 0; i < 20000; ++i) out.put(char(i * 7));
  }
  cLoopbackServer server("HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n{\"id\":\"98765\"}");
  std::unique_ptr<cTransport> transport = MakeSystemTransport();
  cUploadRequest request;
  request.apiHost = Address(server.Origin());
  request.filePath = file.u16string();
  request.appName = u"MorlavenPro";
  request.homePage = u"http://h";
  request.accessToken = "TOKEN123";
  std::atomic<bool> cancelled{false};
  const cUploadProgress result = UploadPhoto(*transport, request, {}, cancelled);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.photoId, "98765");
  const std::string sent = server.Request();
  EXPECT_EQ(sent.rfind("POST /me/photos HTTP/1.0\r\n", 0), 0u) << sent.substr(0, 200);
  EXPECT_NE(sent.find("Authorization: Bearer TOKEN123\r\n"), std::string::npos);
  // "Authorization: Bearer " is 22 characters long. find gives the first occurrence, so a token
  // placed in the request line or an earlier header field would make the two positions differ.
  EXPECT_EQ(sent.find("TOKEN123"), sent.find("Authorization: Bearer TOKEN123") + 22);  // only there
  // The expected head and tail come from the same builders the upload uses, with the request's
  // application name and home page and an empty message. The body must then be head, 20000 file
  // bytes and tail, with nothing between or after.
  const std::string head = BuildUploadHead(0, BuildUploadMessage(u"", u"MorlavenPro", u"http://h"));
  const std::string tail = BuildUploadTail();
  const std::size_t bodyStart = sent.find("\r\n\r\n") + 4;
  EXPECT_EQ(sent.size() - bodyStart, head.size() + 20000 + tail.size());
  EXPECT_EQ(sent.substr(bodyStart, head.size()), head);
  EXPECT_EQ(sent.substr(sent.size() - tail.size()), tail);
  std::filesystem::remove(file);
}

TEST(OnlineTransport, HttpsRequestsAskForTls) {
  // Only the flag word is computed here, so neither address is contacted. The pair shows that the
  // secure bit follows the scheme: set for https, clear for http.
  EXPECT_NE(WinInetRequestFlags(Address(u"https://a.org")) & kInternetFlagSecure, 0u);
  EXPECT_EQ(WinInetRequestFlags(Address(u"http://a.org")) & kInternetFlagSecure, 0u);
}

namespace {

class NoticeListWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    skin.SetColors(nullptr);
    Skin::SetCurrentSkin(&skin);
    Window::cWindow::RegisterClass();
    RegisterNoticeListClass();
    ASSERT_TRUE(owner.Create(0, u"Notices", WS_OVERLAPPEDWINDOW | WS_VISIBLE, cRect(40, 40, 480, 440), nullptr, 0,
                             nullptr));
    // The links that the list wants to open are collected in "opened", which the test compares as
    // a whole, order included.
    list.openLink = [this](const std::u16string& link) { opened.push_back(link); };
    ASSERT_TRUE(list.Create(0, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x0008, cRect(10, 10, 410, 310),
                            owner.GetHandle(), 33201, nullptr));
  }
  void TearDown() override {
    // The child goes before its owner, and the current skin is cleared last: it points at the
    // fixture's own member, which dies with the fixture.
    list.Destroy();
    owner.Destroy();
    Skin::SetCurrentSkin(nullptr);
  }
  void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  // A click at a point of the content (the list is scrolled to the top).
  void ClickContent(cPoint content) {
    // Content coordinates start at the view's corner, so its left and top are added. The messages
    // are sent, not posted, so "opened" is up to date when the call returns.
    const cRect view = list.GetViewRect();
    SendMessageW(list.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(view.left + content.x, view.top + content.y));
    SendMessageW(list.GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(view.left + content.x, view.top + content.y));
  }
  Skin::cSkin skin;
  Window::cWindow owner;
  cNoticeList list;
  std::vector<std::u16string> opened;
};

}  // namespace

TEST_F(NoticeListWindow, TwentyNoticesScrollAndOnlyWebLinksOpen) {
  // The first two are plain web addresses. The rest must be refused: a local file, a network
  // share, a program name, a script, an address after a leading blank and one without a host.
  // Items 0 to 7 get one each, then the row repeats.
  const char16_t* links[] = {u"https://a.org/n?1", u"http://b.org", u"file:///c:/x", u"\\\\server\\share",
                             u"calc.exe",          u"javascript:x", u" https://a",  u"https://"};
  for (int i = 0; i < 20; ++i) {
    const std::u16string n = std::u16string(1, char16_t(u'A' + i));
    list.AddItem(u"Notice &" + n + u" title", u"Content & more of notice " + n, links[i % 8]);
  }
  list.RecalcLayout();
  Pump();
  const cNoticeGeometry g = list.GetGeometry();
  EXPECT_EQ(g.margin, (g.titleHeight - 10) / 3);
  // Twenty items do not fit in 300 pixels: the bar shows and the content narrows by it.
  const cRect view = list.GetViewRect();
  RECT client = {};
  GetClientRect(list.GetHandle(), &client);
  // The bar lies inside the list's client area, so the view is the client width less the system's
  // scroll bar width.
  EXPECT_EQ(view.Width(), client.right - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(list.GetLogicalRect().Height(), 20 * g.itemHeight);

  // A title click opens only plain web addresses; a content click opens nothing.
  for (int i = 0; i < 8; ++i) {
    const cRect title = list.TitleRect(std::size_t(i));
    // A title that ends below the view cannot be clicked without scrolling, so the clicks stop
    // there. The loop that builds the expected links uses the same bound, which keeps the test
    // valid for other font sizes.
    if (title.bottom > view.Height()) break;
    ClickContent(cPoint{title.left + 5, (title.top + title.bottom) / 2});
  }
  ClickContent(cPoint{list.ContentRect(0).left + 5, (list.ContentRect(0).top + list.ContentRect(0).bottom) / 2});
  std::vector<std::u16string> want;
  for (int i = 0; i < 8 && list.TitleRect(std::size_t(i)).bottom <= view.Height(); ++i)
    if (i < 2) want.push_back(links[i]);
  EXPECT_EQ(opened, want);
  // Items are stacked without gaps: one pixel into the twentieth is index 19, and one pixel past
  // 20 * itemHeight is below the last and gives -1.
  EXPECT_EQ(list.HitTest(cPoint{5, g.itemHeight * 19 + 1}), 19);
  EXPECT_EQ(list.HitTest(cPoint{5, g.itemHeight * 20 + 1}), -1);

  // Kept on screen for a look when asked.
  if (const char* pause = std::getenv("MV_ONLINE_SHOW_MS")) {
    // The variable holds milliseconds; text that is not a number reads as 0 and ends the wait at
    // once.
    const DWORD until = GetTickCount() + DWORD(std::atoi(pause));
    while (GetTickCount() < until) {
      Pump();
      Sleep(20);
    }
  }
}

namespace {

class UploadProgress : public DialogWorld {
 protected:
  void SetUp() override {
    MakeDialogWorld(cRect(0, 0, 600, 400), WS_OVERLAPPEDWINDOW, {});
    // A failed ASSERT in the helper leaves only the helper, so it has to be asked for here before
    // going on.
    if (HasFatalFailure()) return;
    file = std::filesystem::temp_directory_path() / "mv_online_progress.png";
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 50000; ++i) out.put(char(i));
  }
  void TearDown() override {
    DialogWorld::TearDown();
    std::filesystem::remove(file);
  }
  // Pumps until the condition holds or five seconds pass.
  bool PumpUntil(const std::function<bool()>& done) {
    // The upload's reports arrive as window messages, so waiting without dispatching them would
    // never end. The condition is asked once more after the loop, so one that came true with the
    // last message still counts.
    const DWORD until = GetTickCount() + 5000;
    while (!done() && GetTickCount() < until) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      Sleep(2);
    }
    return done();
  }
  struct cOwner : cUploadTokenOwner {
    std::string GetAccessToken() override { return "T"; }
  } tokens;
  std::filesystem::path file;
};

}  // namespace

TEST_F(UploadProgress, ReportsArriveByMessageAndTheIdOpensThePage) {
  auto transport = std::make_shared<cScriptedTransport>();
  transport->reply = {"{\"id\":\"4242\"}"};
  cUploadProgressDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(IDD_PROGRESS, owner.GetHandle()));
  std::vector<std::u16string> opened;
  dialog.openPage = [&](const std::u16string& a) { opened.push_back(a); };
  dialog.webHost = u"www.example.com";
  std::vector<cUploadProgress> ends;
  DWORD finishedOn = 0;
  dialog.finished = [&](const cUploadProgress& p) {
    ends.push_back(p);
    finishedOn = GetCurrentThreadId();
  };
  cFacebookPhotoUploader uploader(transport, &tokens);
  ASSERT_TRUE(ParseServiceAddress(u"https://graph.example.com", uploader.apiHost));
  uploader.filePath = file.u16string();
  uploader.report = dialog.MakeReporter();
  dialog.cancelUpload = [&] { uploader.Cancel(); };
  ASSERT_TRUE(uploader.Start());
  ASSERT_TRUE(PumpUntil([&] { return !ends.empty(); }));
  EXPECT_EQ(finishedOn, GetCurrentThreadId());  // applied on the window's thread, not the worker's
  // The bar counts whole units of 1024 bytes: 50000 / 1024 is 48, the rest dropped. Position and
  // maximum must agree at the end.
  EXPECT_EQ(dialog.progress.maximum, 50000 / 1024);
  EXPECT_EQ(dialog.progress.position, 50000 / 1024);
  EXPECT_FALSE(IsWindowVisible(dialog.GetHandle()));
  EXPECT_EQ(opened, std::vector<std::u16string>{u"https://www.example.com/photo.php?fbid=4242"});
  dialog.Destroy();
}

TEST_F(UploadProgress, CancelClosesTheRequestAndOpensNothing) {
  auto transport = std::make_shared<cScriptedTransport>();
  transport->reply = {"{\"id\":\"1\"}"};
  std::atomic<bool> stalled{false};
  // The index counts Send calls from 0, so calls 0 and 1 pass and the third waits. The hook runs
  // on the worker before the transport takes its lock, so Cancel can take the lock from the
  // window's thread and end the wait.
  transport->beforeSend = [&](std::size_t index) {
    // The second chunk stalls until the request is closed.
    if (index != 2) return;
    stalled = true;
    while (!transport->log->cancelled) Sleep(1);
  };
  cUploadProgressDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless(IDD_PROGRESS, owner.GetHandle()));
  std::vector<std::u16string> opened;
  dialog.openPage = [&](const std::u16string& a) { opened.push_back(a); };
  std::vector<cUploadProgress> ends;
  dialog.finished = [&](const cUploadProgress& p) { ends.push_back(p); };
  cFacebookPhotoUploader uploader(transport, &tokens);
  ASSERT_TRUE(ParseServiceAddress(u"https://graph.example.com", uploader.apiHost));
  uploader.filePath = file.u16string();
  uploader.report = dialog.MakeReporter();
  dialog.cancelUpload = [&] { uploader.Cancel(); };
  ASSERT_TRUE(uploader.Start());
  ASSERT_TRUE(PumpUntil([&] { return stalled.load(); }));
  // Sent only once the worker has stalled, so the cancel surely falls in the middle of the upload
  // and not before its start or after its end.
  SendMessageW(dialog.GetHandle(), WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(PumpUntil([&] { return !ends.empty(); }));
  EXPECT_TRUE(ends.back().cancelled);
  EXPECT_TRUE(opened.empty());
  // After Cancel the scripted Send answers false before it records anything, so the log holds only
  // what went out earlier; the closing part of the body must not be there.
  EXPECT_EQ(transport->log->sent.find(BuildUploadTail()), std::string::npos);
  dialog.Destroy();
}
