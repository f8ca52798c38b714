#pragma once
// The sending side of the single-instance hand-off: a second start of the program
// passes its command (an open request) to the running instance in one short DDE
// conversation: initiate by broadcast, execute, terminate. The client never waits;
// the answers arrive later as ordinary messages, which the owner's window procedure
// offers to FilterMessage before its own dispatch.
//
// Whom it talks to: only a window of the server class (the client window's own class
// unless one is given) whose process runs this same executable. Answers from any
// other window are ignored, so a command never goes to a stranger that happens to
// answer the broadcast.
#include <cstdint>
#include <string>

#include "toolkit/core/window.h"

class cDDEClient {
 public:
  // serverClass: the window class servers must have; null means the client window's.
  explicit cDDEClient(const char16_t* serverClass = nullptr);
  cDDEClient(const cDDEClient&) = delete;
  cDDEClient& operator=(const cDDEClient&) = delete;
  virtual ~cDDEClient() = default;

  // Slot 0: every acknowledgement the filter takes; 0 by default.
  virtual Window::LResult OnAck(Window::WParam wParam, Window::LParam lParam) { return 0; }
  // Slot 1: the server ended the conversation.
  virtual void OnTerminate() = 0;

  // Broadcasts WM_DDE_INITIATE for (service, "system"), then posts WM_DDE_EXECUTE with
  // the command and WM_DDE_TERMINATE to the last accepted server. True when both were
  // posted; false for an empty command, when no server of ours answered (nothing is
  // posted), or when the block cannot be made or the execute cannot be posted (the
  // block is freed, no terminate is posted). The client window stays set afterwards.
  bool SendCommand(Window::WindowHandle client, const char16_t* service, const char16_t* command);

  // True when the message was the client's: an accepted acknowledgement (out = OnAck).
  // The execute's acknowledgement frees the command block and the packed parameter.
  // WM_DDE_TERMINATE clears the server and calls OnTerminate but answers false, so the
  // owner still processes it. An idle client (no window yet) takes nothing.
  bool FilterMessage(std::uint32_t message, Window::WParam wParam, Window::LParam lParam, Window::LResult* out);

  Window::WindowHandle GetClientWindow() const { return m_client; }
  Window::WindowHandle GetServerWindow() const { return m_server; }
  std::uint32_t GetLastMessage() const { return m_lastMessage; }

 protected:
  // Whether an acknowledging window may be the server: our class, our executable.
  bool IsAcceptableServer(Window::WindowHandle window) const;

  Window::WindowHandle m_client = nullptr;
  Window::WindowHandle m_server = nullptr;
  std::uint32_t m_lastMessage = 0;
  std::u16string m_serverClass;
  // The posted command block until its acknowledgement frees it.
  void* m_command = nullptr;
};

// Which process a window belongs to: GetWindowThreadProcessId unless a test installs
// its own to pose as a window of another process; null restores the system's.
using DDEWindowProcessQuery = std::uint32_t (*)(Window::WindowHandle window);
void SetDDEWindowProcessQuery(DDEWindowProcessQuery query);
