#pragma once
// A transport that replays scripted replies in chosen chunks and records what was sent.
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dialogs/online/transport.h"

class cScriptedTransport : public Online::cTransport {
 public:
  struct cLog {
    std::mutex lock;
    std::string sent;                        // every byte handed to Send
    std::vector<Online::cHttpRequest> requests;
    std::vector<std::string> hosts;          // "host:port" per Connect or Request
    std::vector<std::size_t> sendSizes;      // each Send's size
    bool cancelled = false;
  };
  // The reply's chunks, handed out one per Receive; then 0 (closed), or -1 when failAtEnd.
  std::vector<std::string> reply;
  bool failAtEnd = false;
  bool refuse = false;  // Connect and Request answer null
  // Send fails once this many bytes went (0: never).
  std::size_t failSendAfter = 0;
  // Called before each Send (tests cancel from here).
  std::function<void(std::size_t sendIndex)> beforeSend;
  std::shared_ptr<cLog> log = std::make_shared<cLog>();

  std::unique_ptr<Online::cConnection> Connect(const Online::cServiceAddress& server) override {
    return Open(server, nullptr);
  }
  std::unique_ptr<Online::cConnection> Request(const Online::cServiceAddress& server,
                                               const Online::cHttpRequest& request) override {
    return Open(server, &request);
  }

 private:
  class cConnection : public Online::cConnection {
   public:
    cConnection(cScriptedTransport& owner) : m_owner(owner) {}
    bool Send(const char* data, std::size_t size) override {
      if (m_owner.beforeSend) m_owner.beforeSend(m_sends);
      ++m_sends;
      std::lock_guard<std::mutex> hold(m_owner.log->lock);
      if (m_owner.log->cancelled) return false;
      if (m_owner.failSendAfter && m_owner.log->sent.size() + size > m_owner.failSendAfter) return false;
      m_owner.log->sent.append(data, size);
      m_owner.log->sendSizes.push_back(size);
      return true;
    }
    std::ptrdiff_t Receive(char* buffer, std::size_t size) override {
      {
        std::lock_guard<std::mutex> hold(m_owner.log->lock);
        if (m_owner.log->cancelled) return -1;
      }
      if (m_next >= m_owner.reply.size()) return m_owner.failAtEnd ? -1 : 0;
      const std::string& chunk = m_owner.reply[m_next];
      const std::size_t n = std::min(size, chunk.size() - m_offset);
      chunk.copy(buffer, n, m_offset);
      m_offset += n;
      if (m_offset == chunk.size()) {
        ++m_next;
        m_offset = 0;
      }
      return std::ptrdiff_t(n);
    }
    void Cancel() override {
      std::lock_guard<std::mutex> hold(m_owner.log->lock);
      m_owner.log->cancelled = true;
    }

   private:
    cScriptedTransport& m_owner;
    std::size_t m_next = 0, m_offset = 0, m_sends = 0;
  };

  std::unique_ptr<Online::cConnection> Open(const Online::cServiceAddress& server,
                                            const Online::cHttpRequest* request) {
    std::lock_guard<std::mutex> hold(log->lock);
    log->hosts.push_back(server.host + ":" + std::to_string(server.port));
    if (request) log->requests.push_back(*request);
    if (refuse) return nullptr;
    return std::make_unique<cConnection>(*this);
  }
};
