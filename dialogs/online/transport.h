#pragma once
// The one road by which the online services reach a server: a raw TCP exchange (the
// update check) or an HTTP request (notices, photo upload). The program's version runs
// Winsock and WinINet with time-outs; tests replay scripted replies.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/online/online_protocol.h"

namespace Online {

// One open exchange. Cancel may be called from another thread: it closes the handle,
// so a blocked Send or Receive returns with failure, and every later call fails.
class cConnection {
 public:
  virtual ~cConnection() = default;
  // True when every byte was handed to the peer.
  virtual bool Send(const char* data, std::size_t size) = 0;
  // Bytes received into the buffer: 0 when the peer closed (or the reply ended),
  // -1 on an error, a time-out or a cancel. A request's first Receive ends its body.
  virtual std::ptrdiff_t Receive(char* buffer, std::size_t size) = 0;
  virtual void Cancel() = 0;
};

struct cHttpRequest {
  std::string method = "GET";
  // Path and query, never holding a secret: tokens go in the headers.
  std::string path;
  // Whole header lines without their line end ("Authorization: Bearer ...").
  std::vector<std::string> headers;
  // The body announced; Send delivers exactly this many bytes before the first Receive.
  std::uint32_t bodyLength = 0;
  std::string userAgent = "Morlaven";
};

class cTransport {
 public:
  virtual ~cTransport() = default;
  // A TCP connection to the server's host and port; null when the look-up or the
  // connection fails.
  virtual std::unique_ptr<cConnection> Connect(const cServiceAddress& server) = 0;
  // An HTTP/1.0 request to the server (TLS for https) with its header sent; null when
  // it cannot be opened. Receive reads the reply's body only.
  virtual std::unique_ptr<cConnection> Request(const cServiceAddress& server, const cHttpRequest& request) = 0;
};

// The program's transport (Winsock and WinINet); null outside Windows.
std::unique_ptr<cTransport> MakeSystemTransport();

// Receives until the peer closes, keeping at most `limit` bytes; false on an error or
// when the limit is passed.
bool ReceiveAll(cConnection& connection, std::string& out, std::size_t limit);

}  // namespace Online
