/*
 * Finds a running instance by a DDE broadcast and posts it one command. SendCommand records the
 * current step in m_lastMessage, and FilterMessage, called from the owner's window procedure,
 * reads it to tell an answer to the broadcast from the acknowledgement of the execute. The server
 * is chosen while the broadcast is still running, so the owner must already be passing its
 * messages to FilterMessage when SendCommand is called.
 */
#include <windows.h>
#include <dde.h>

#include <cwchar>

#include "toolkit/core/dde_client.h"
#include "toolkit/core/global_memory_win.h"

namespace {

std::uint32_t SystemWindowProcess(Window::WindowHandle window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

// Shared by every client in the process.
DDEWindowProcessQuery g_processQuery = SystemWindowProcess;

const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

std::u16string ClassOf(HWND window) {
  wchar_t name[257] = {};
  const int length = GetClassNameW(window, name, 256);
  return std::u16string(reinterpret_cast<const char16_t*>(name), length > 0 ? std::size_t(length) : 0);
}

// The full image path of a process; empty when it cannot be read.
std::wstring ImagePathOf(DWORD process) {
  // GetCurrentProcess returns a pseudo handle that needs no closing, so only an opened handle is
  // closed below.
  HANDLE handle = process == GetCurrentProcessId() ? GetCurrentProcess()
                                                   : OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (handle == nullptr) return {};
  std::wstring path(32768, L'\0');
  // Goes in as the buffer's capacity and comes back as the path's length without the terminator,
  // which the resize then applies.
  DWORD length = DWORD(path.size());
  const BOOL read = QueryFullProcessImageNameW(handle, 0, path.data(), &length);
  if (handle != GetCurrentProcess()) CloseHandle(handle);
  if (!read) return {};
  path.resize(length);
  return path;
}

// Two unreadable paths are both empty and must not count as the same executable. The comparison
// ignores case.
bool SamePath(const std::wstring& a, const std::wstring& b) {
  return !a.empty() && CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

void SetDDEWindowProcessQuery(DDEWindowProcessQuery query) { g_processQuery = query ? query : SystemWindowProcess; }

cDDEClient::cDDEClient(const char16_t* serverClass) : m_serverClass(serverClass ? serverClass : u"") {}

bool cDDEClient::IsAcceptableServer(Window::WindowHandle window) const {
  // The client's own window is ruled out, so it can't become its own server.
  if (window == nullptr || !IsWindow(window) || window == m_client) return false;
  const std::u16string wanted = m_serverClass.empty() ? ClassOf(m_client) : m_serverClass;
  const std::u16string name = ClassOf(window);
  if (wanted.empty() || lstrcmpiW(Wide(name.c_str()), Wide(wanted.c_str())) != 0) return false;
  const DWORD process = g_processQuery(window);
  if (process == 0) return false;
  // Another window of this process runs the same executable by definition, so no paths are read.
  if (process == GetCurrentProcessId()) return true;
  return SamePath(ImagePathOf(process), ImagePathOf(GetCurrentProcessId()));
}

bool cDDEClient::SendCommand(Window::WindowHandle client, const char16_t* service, const char16_t* command) {
  if (command == nullptr || command[0] == u'\0') return false;
  m_client = client;
  m_server = nullptr;
  const ATOM serviceAtom = GlobalAddAtomW(Wide(service ? service : u""));
  const ATOM topicAtom = GlobalAddAtomW(L"system");
  // Set before the broadcast because acknowledgements arrive inside SendMessageW, where
  // FilterMessage accepts them only in this state and fills m_server.
  m_lastMessage = WM_DDE_INITIATE;
  SendMessageW(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(client), MAKELPARAM(serviceAtom, topicAtom));
  m_lastMessage = 0;
  if (serviceAtom) GlobalDeleteAtom(serviceAtom);
  if (topicAtom) GlobalDeleteAtom(topicAtom);
  if (m_server == nullptr) return false;

  const std::size_t length = std::char_traits<char16_t>::length(command);
  // Two bytes per UTF-16 unit plus the terminator: a command of 5 units takes 12 bytes.
  HGLOBAL block = Window::AllocGlobalBlock(GMEM_MOVEABLE, 2 * (length + 1));
  if (block == nullptr) return false;
  auto* text = static_cast<wchar_t*>(Window::LockGlobalBlock(block));
  if (text == nullptr) {
    Window::FreeGlobalBlock(block);
    return false;
  }
  wcsncpy_s(text, length + 1, Wide(command), length);
  GlobalUnlock(block);

  m_lastMessage = WM_DDE_EXECUTE;
  const LPARAM packed = PackDDElParam(WM_DDE_EXECUTE, 0, reinterpret_cast<UINT_PTR>(block));
  // After a failed post nobody else will release the packed parameter or the block, so both are
  // freed here.
  if (!PostMessageW(m_server, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(client), packed)) {
    FreeDDElParam(WM_DDE_EXECUTE, packed);
    Window::FreeGlobalBlock(block);
    return false;
  }
  // From here the block must stay allocated until the server acknowledges it, since the server
  // reads the command from it later.
  m_command = block;
  m_lastMessage = WM_DDE_TERMINATE;
  PostMessageW(m_server, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(client), 0);
  return true;
}

bool cDDEClient::FilterMessage(std::uint32_t message, Window::WParam wParam, Window::LParam lParam,
                               Window::LResult* out) {
  if (m_client == nullptr) return false;
  auto* sender = reinterpret_cast<HWND>(wParam);
  if (message == WM_DDE_ACK) {
    Window::LResult answer = 0;
    if (m_lastMessage == WM_DDE_INITIATE) {
      // A later answer of ours replaces an earlier one; strangers are ignored.
      if (!IsAcceptableServer(sender)) {
        if (out) *out = 0;
        return true;
      }
      m_server = sender;
      answer = OnAck(wParam, lParam);
    } else {
      // After the broadcast only the chosen server is heard; an acknowledgement from another
      // window is swallowed without reaching OnAck.
      if (sender == nullptr || sender != m_server) {
        if (out) *out = 0;
        return true;
      }
      // The protocol leaves the execute's command block to the client.
      UINT_PTR status = 0, commands = 0;
      // The block is freed only when the acknowledgement names the very handle that was posted,
      // and clearing m_command keeps a repeated acknowledgement from freeing it twice.
      if (m_command != nullptr && UnpackDDElParam(WM_DDE_ACK, lParam, &status, &commands) &&
          reinterpret_cast<HGLOBAL>(commands) == m_command) {
        Window::FreeGlobalBlock(m_command);
        m_command = nullptr;
      }
      FreeDDElParam(WM_DDE_ACK, lParam);
      answer = OnAck(wParam, lParam);
    }
    if (out) *out = answer;
    return true;
  }
  if (message == WM_DDE_TERMINATE) {
    // Cleared before OnTerminate, so the handler already sees no server.
    m_server = nullptr;
    if (out) *out = 0;
    OnTerminate();
    return false;
  }
  return false;
}
