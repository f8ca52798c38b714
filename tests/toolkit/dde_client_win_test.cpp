// The hand-off conversation between toolkit windows of this process: test servers
// answer the broadcast as the running instance's frame would, take the execute,
// acknowledge it and end the conversation.
#include <windows.h>
#include <dde.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/dde_client.h"
#include "toolkit/core/global_memory_win.h"
#include "toolkit/core/window.h"
#include "toolkit/core/window_toolkit_win.h"

using Window::cWindow;
using Window::LParam;
using Window::LResult;
using Window::WParam;

namespace {

// Held as char16_t for the toolkit's calls and cast to wchar_t for the Win32 ones, which works
// because both are 16-bit units on Windows.
constexpr const char16_t* kService = u"MorlavenTestService";
// SetUp registers this second toolkit class, so that a server can differ from the expected one by
// nothing but its window class.
constexpr const wchar_t* kOtherClass = L"MvTestOtherDdeServer";

// Shared by the test servers: each matching initiate takes the next number, so a larger ackedAt
// means a later answer and 0 means none. SetUp starts it over.
int g_ackSequence = 0;

std::wstring AtomName(ATOM atom) {
  // An atom name has at most 255 characters, so 256 units hold it with its NUL. The zeroed buffer
  // makes a failed lookup read as an empty string.
  wchar_t name[256] = {};
  GlobalGetAtomNameW(atom, name, 256);
  return name;
}

// Answers the broadcast for the service, records the execute's command and block,
// acknowledges it and answers the terminate with its own.
class cTestServer : public cWindow {
 public:
  explicit cTestServer(const char16_t* className = u"MvWindow") : m_className(className) {}
  const char16_t* GetClassName() const override { return m_className; }
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override {
    auto client = reinterpret_cast<HWND>(wParam);
    switch (message) {
      case WM_DDE_INITIATE:
        if (AtomName(LOWORD(lParam)) == reinterpret_cast<const wchar_t*>(kService) &&
            AtomName(HIWORD(lParam)) == L"system") {
          // The reply carries atom references of its own, because in DDE the receiver of this
          // acknowledgement is the one that deletes them.
          const ATOM service = GlobalAddAtomW(reinterpret_cast<const wchar_t*>(kService));
          const ATOM topic = GlobalAddAtomW(L"system");
          ackedAt = ++g_ackSequence;
          // An initiate is answered by a sent message, not a posted one, so the client has the
          // answer before its broadcast returns. The atoms travel as plain words here, without
          // PackDDElParam.
          SendMessageW(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(m_handle), MAKELPARAM(service, topic));
        }
        return 0;
      case WM_DDE_EXECUTE: {
        UINT_PTR low = 0, high = 0;
        UnpackDDElParam(WM_DDE_EXECUTE, lParam, &low, &high);
        block = reinterpret_cast<HGLOBAL>(high);
        // GlobalSize may report more than was asked for, so tests can treat this as a lower bound
        // only.
        blockBytes = GlobalSize(block);
        if (const auto* text = static_cast<const char16_t*>(GlobalLock(block))) {
          // Reads up to the first NUL, so the sender has to terminate the command inside the
          // block.
          command.assign(text);
          GlobalUnlock(block);
        }
        // 0x8000 is the positive-acknowledgement bit. The block's handle goes back in the high
        // part and is not freed here: giving it back is the client's part, so the text has to be
        // copied before this post.
        PostMessageW(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(m_handle),
                     PackDDElParam(WM_DDE_ACK, 0x8000, reinterpret_cast<UINT_PTR>(block)));
        return 0;
      }
      case WM_DDE_TERMINATE:
        terminated = true;
        // Ending a DDE conversation takes a terminate from both sides; this answer is what raises
        // the client's terminates and lets Pump stop.
        PostMessageW(client, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(m_handle), 0);
        return 0;
      default:
        return cWindow::WindowProc(message, wParam, lParam);
    }
  }
  // A popup without a parent is a top-level window, which a broadcast reaches and a child window
  // would not get. WS_VISIBLE is not set, so nothing shows on the screen.
  bool Open() { return Create(0, u"server", WS_POPUP, cRect(0, 0, 10, 10), nullptr, 0, nullptr); }

  // Only the pointer is kept, so the name must outlive the server; the tests pass literals and
  // constants.
  const char16_t* m_className;
  int ackedAt = 0;
  // Once the acknowledgement is handled this is a stale handle, as the client has freed the block.
  HGLOBAL block = nullptr;
  SIZE_T blockBytes = 0;
  std::u16string command;
  bool terminated = false;
};

// Counts what the client reports instead of acting on it. The inherited constructors let a test
// name another server class, as ServerClassGivenByTheOwner does.
class cTestClient : public cDDEClient {
 public:
  using cDDEClient::cDDEClient;
  Window::LResult OnAck(WParam wParam, LParam lParam) override {
    // Keeps the sender of each accepted acknowledgement in order: after a full conversation, entry
    // 0 is from the initiate and entry 1 from the execute.
    acks.push_back(reinterpret_cast<HWND>(wParam));
    return 0;
  }
  void OnTerminate() override { ++terminates; }
  std::vector<HWND> acks;
  int terminates = 0;
};

// Offers every message to the client first, as the frame does.
class cClientWindow : public cWindow {
 public:
  LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam) override {
    LResult out = 0;
    // The null check matters because Create already sends messages while SetUp has not yet set
    // client. A false result, which a terminate gives even after OnTerminate ran, passes the
    // message on to the base class.
    if (client != nullptr && client->FilterMessage(message, wParam, lParam, &out)) return out;
    return cWindow::WindowProc(message, wParam, lParam);
  }
  cDDEClient* client = nullptr;
};

std::vector<HGLOBAL> g_allocated, g_freed;
// Forwards to the real global heap, since the server must be able to lock the handle it gets, and
// notes each handle on the way. Comparing the two lists shows a leak or a double free.
const Window::cGlobalMemorySource kRecordingFrees{[](UINT flags, SIZE_T bytes) {
                                                    g_allocated.push_back(GlobalAlloc(flags, bytes));
                                                    return g_allocated.back();
                                                  },
                                                  [](HGLOBAL block) { return GlobalLock(block); },
                                                  [](HGLOBAL block) {
                                                    g_freed.push_back(block);
                                                    return GlobalFree(block);
                                                  }};

// The process id that FakeProcess reports for whichever window it is asked about, so one
// assignment makes a local server look foreign.
std::uint32_t g_fakeProcess = 0;
std::uint32_t FakeProcess(Window::WindowHandle) { return g_fakeProcess; }

class DDEClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cWindow::RegisterClass();
    WNDCLASSEXW other = {};
    other.lpszClassName = kOtherClass;
    Window::RegisterToolkitClass(other);
    ASSERT_TRUE(window.Create(0, u"client", WS_POPUP, cRect(0, 0, 10, 10), nullptr, 0, nullptr));
    window.client = &client;
    // Back to 0, so that the first answer in each test is numbered 1 and the recorded handles come
    // from that test alone.
    g_ackSequence = 0;
    g_allocated.clear();
    g_freed.clear();
  }
  void TearDown() override {
    // Both hooks are global and are cleared here as well as in the tests, because a failed ASSERT
    // leaves a test before its own reset and the next test would inherit the fakes.
    SetDDEWindowProcessQuery(nullptr);
    Window::SetGlobalMemorySource(nullptr);
    window.Destroy();
  }
  // Runs the queue until the client saw the server's terminate (or a second passed).
  void Pump() {
    const DWORD start = GetTickCount();
    MSG message;
    // The unsigned difference stays right when the tick count wraps. A timeout returns quietly and
    // leaves the failure to the caller's expectations.
    while (GetTickCount() - start < 1000) {
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      if (client.terminates > 0) return;
      Sleep(5);
    }
  }
  bool DdeMessagePending(HWND target) {
    MSG message;
    // PM_NOREMOVE leaves the queue as it was. A null target looks at the messages of any window of
    // this thread.
    return PeekMessageW(&message, target, WM_DDE_FIRST, WM_DDE_LAST, PM_NOREMOVE) != FALSE;
  }
  cClientWindow window;
  cTestClient client;
};

}  // namespace

TEST_F(DDEClientTest, NoServerPostsNothing) {
  EXPECT_FALSE(client.SendCommand(window.GetHandle(), kService, u"[open(\"C:\\a.jpg\")]"));
  EXPECT_EQ(client.GetServerWindow(), nullptr);
  EXPECT_EQ(client.GetLastMessage(), 0u);
  EXPECT_FALSE(DdeMessagePending(nullptr));
  // An empty command does not even broadcast.
  cTestServer server;
  ASSERT_TRUE(server.Open());
  EXPECT_FALSE(client.SendCommand(window.GetHandle(), kService, u""));
  // This server answers a matching initiate by setting ackedAt, so 0 shows that no broadcast went
  // out.
  EXPECT_EQ(server.ackedAt, 0);
  server.Destroy();
}

TEST_F(DDEClientTest, CommandArrivesAndItsBlockIsFreed) {
  cTestServer server;
  ASSERT_TRUE(server.Open());
  // Installed before the send, so that the allocation is recorded as well as the free.
  Window::SetGlobalMemorySource(&kRecordingFrees);
  const std::u16string command = u"[open(\"C:\\pictures\\photo 1.jpg\")]";
  ASSERT_TRUE(client.SendCommand(window.GetHandle(), kService, command.c_str()));
  EXPECT_EQ(client.GetServerWindow(), server.GetHandle());
  // The terminate is already posted when SendCommand returns, without waiting for the server's
  // answer to the execute. Posted messages keep their order, so the server still sees the execute
  // first.
  EXPECT_EQ(client.GetLastMessage(), UINT(WM_DDE_TERMINATE));
  Pump();
  EXPECT_EQ(server.command, command);
  // The terminating NUL counts too: this command has 33 units, so the block needs at least 2 * 34
  // = 68 bytes.
  EXPECT_GE(server.blockBytes, 2 * (command.size() + 1));
  EXPECT_TRUE(server.terminated);
  ASSERT_EQ(client.acks.size(), 2u);  // the initiate's and the execute's
  EXPECT_EQ(client.acks[1], server.GetHandle());
  EXPECT_EQ(client.terminates, 1);
  EXPECT_EQ(client.GetServerWindow(), nullptr);
  // The execute's acknowledgement gave the command block back, once. (Wine hands
  // the server a copy and maps its handle back in the acknowledgement.)
  ASSERT_EQ(g_allocated.size(), 1u);
  EXPECT_EQ(g_freed, g_allocated);
  server.Destroy();
}

TEST_F(DDEClientTest, LastServerOfOursReceivesIt) {
  cTestServer first, second;
  ASSERT_TRUE(first.Open());
  ASSERT_TRUE(second.Open());
  ASSERT_TRUE(client.SendCommand(window.GetHandle(), kService, u"open"));
  ASSERT_GT(first.ackedAt, 0);
  ASSERT_GT(second.ackedAt, 0);
  // The order in which a broadcast reaches windows is the system's choice, so the later server is
  // found from the recorded numbers and not from the order of creation.
  cTestServer& last = first.ackedAt > second.ackedAt ? first : second;
  cTestServer& earlier = first.ackedAt > second.ackedAt ? second : first;
  EXPECT_EQ(client.GetServerWindow(), last.GetHandle());
  Pump();
  EXPECT_EQ(last.command, u"open");
  EXPECT_TRUE(earlier.command.empty());
  // The server passed over gets no terminate either, as no conversation with it was kept.
  EXPECT_FALSE(earlier.terminated);
  first.Destroy();
  second.Destroy();
}

TEST_F(DDEClientTest, StrangersAreRefused) {
  // A window of another class answers: no server.
  cTestServer other(reinterpret_cast<const char16_t*>(kOtherClass));
  ASSERT_TRUE(other.Open());
  EXPECT_FALSE(client.SendCommand(window.GetHandle(), kService, u"open"));
  // The window did answer, so the false result above is the client's own refusal and not a lost
  // broadcast.
  EXPECT_GT(other.ackedAt, 0);
  EXPECT_TRUE(client.acks.empty());
  // No terminate comes from a refused server, so this runs for the full second and gives a stray
  // execute time to arrive.
  Pump();
  EXPECT_TRUE(other.command.empty());
  other.Destroy();

  // Our class, but posing as a window of other processes: the desktop's process runs
  // another executable, and a process that does not exist has none.
  cTestServer ours;
  ASSERT_TRUE(ours.Open());
  DWORD desktopProcess = 0;
  GetWindowThreadProcessId(GetDesktopWindow(), &desktopProcess);
  for (std::uint32_t fake : {std::uint32_t(desktopProcess), std::uint32_t(0x7FFFFFF0)}) {
    // Should the desktop belong to this very process, the id would not be foreign and the server
    // would rightly be accepted.
    if (fake == GetCurrentProcessId()) continue;
    g_fakeProcess = fake;
    SetDDEWindowProcessQuery(FakeProcess);
    EXPECT_FALSE(client.SendCommand(window.GetHandle(), kService, u"open")) << fake;
  }
  // Our own process again: accepted.
  SetDDEWindowProcessQuery(nullptr);
  EXPECT_TRUE(client.SendCommand(window.GetHandle(), kService, u"open"));
  Pump();
  EXPECT_EQ(ours.command, u"open");
  ours.Destroy();
}

TEST_F(DDEClientTest, ServerClassGivenByTheOwner) {
  cTestClient named(reinterpret_cast<const char16_t*>(kOtherClass));
  // Answers reach a client through the window's filter, so the window must point at this client
  // before the broadcast.
  window.client = &named;
  cTestServer velt, other(reinterpret_cast<const char16_t*>(kOtherClass));
  ASSERT_TRUE(velt.Open());
  ASSERT_TRUE(other.Open());
  ASSERT_TRUE(named.SendCommand(window.GetHandle(), kService, u"open"));
  EXPECT_EQ(named.GetServerWindow(), other.GetHandle());
  // Pump watches the fixture's client, whose count stays 0 here, so the wait is written out for
  // the named one.
  const DWORD start = GetTickCount();
  MSG message;
  while (named.terminates == 0 && GetTickCount() - start < 1000) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(5);
  }
  EXPECT_EQ(other.command, u"open");
  EXPECT_TRUE(velt.command.empty());
  // The named client ends with this test body, while the window still gets messages when TearDown
  // destroys it; the pointer must not outlive the client.
  window.client = &client;
  velt.Destroy();
  other.Destroy();
}

TEST_F(DDEClientTest, FailedBlockPostsNothing) {
  static const Window::cGlobalMemorySource noMemory{[](UINT, SIZE_T) -> HGLOBAL { return nullptr; },
                                                     [](HGLOBAL block) { return GlobalLock(block); },
                                                     [](HGLOBAL block) { return GlobalFree(block); }};
  cTestServer server;
  ASSERT_TRUE(server.Open());
  Window::SetGlobalMemorySource(&noMemory);
  EXPECT_FALSE(client.SendCommand(window.GetHandle(), kService, u"open"));
  Window::SetGlobalMemorySource(nullptr);
  // The server was found, but without a block neither an execute nor a lone terminate may reach
  // it.
  EXPECT_FALSE(DdeMessagePending(server.GetHandle()));
  server.Destroy();
}

TEST_F(DDEClientTest, FilterTable) {
  // An idle client takes nothing.
  cTestClient idle;
  LResult out = 5;
  EXPECT_FALSE(idle.FilterMessage(WM_DDE_ACK, 0, 0, &out));
  EXPECT_FALSE(idle.FilterMessage(WM_DDE_TERMINATE, 0, 0, &out));
  EXPECT_EQ(idle.terminates, 0);
  // After a conversation: the terminate goes on to the owner, other messages too, an
  // acknowledgement from a window that is not the server is taken without freeing.
  cTestServer server;
  ASSERT_TRUE(server.Open());
  ASSERT_TRUE(client.SendCommand(window.GetHandle(), kService, u"open"));
  Pump();
  // Installed after the conversation has ended, so g_freed can only show what the calls below
  // free.
  Window::SetGlobalMemorySource(&kRecordingFrees);
  const std::size_t acks = client.acks.size();
  out = 5;
  // The window's own handle stands in for a wrong sender. The message is taken and out becomes 0,
  // but OnAck is not called.
  EXPECT_TRUE(client.FilterMessage(WM_DDE_ACK, reinterpret_cast<WParam>(window.GetHandle()), 0, &out));
  EXPECT_EQ(out, 0);
  EXPECT_EQ(client.acks.size(), acks);
  EXPECT_TRUE(g_freed.empty());
  EXPECT_FALSE(client.FilterMessage(WM_DDE_TERMINATE, 0, 0, &out));
  // One from the conversation above and one from this call: OnTerminate runs even though the
  // filter returns false.
  EXPECT_EQ(client.terminates, 2);
  EXPECT_FALSE(client.FilterMessage(WM_PAINT, 0, 0, &out));
  EXPECT_EQ(client.GetClientWindow(), window.GetHandle());
  server.Destroy();
}
