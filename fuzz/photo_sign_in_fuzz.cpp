// The photo sign-in reads page addresses the browser reports and the token reply the
// service sends: any address leads to one of the window's steps, and only the code
// page of the sign-in's own state ever reaches the transport, once; the token taken
// from any reply is plain visible ASCII; the decoders never read past their input.
#include <cstdint>
#include <cstring>
#include <string>

#include "dialogs/online/photo_sign_in.h"
#include "dialogs/online/transport.h"
#include "foundation/utf.h"
#include "fuzz/fuzz_support.h"

namespace {

// Answers every request with the fuzzed reply and counts the requests.
class cReplyTransport : public Online::cTransport {
 public:
  std::string reply;
  int requests = 0;
  std::unique_ptr<Online::cConnection> Connect(const Online::cServiceAddress&) override { return nullptr; }
  std::unique_ptr<Online::cConnection> Request(const Online::cServiceAddress&, const Online::cHttpRequest&) override {
    ++requests;
    return std::make_unique<cReply>(reply);
  }

 private:
  class cReply : public Online::cConnection {
   public:
    explicit cReply(const std::string& text) : m_text(text) {}
    bool Send(const char*, std::size_t) override { return true; }
    std::ptrdiff_t Receive(char* buffer, std::size_t size) override {
      const std::size_t n = std::min(size, m_text.size() - m_at);
      std::memcpy(buffer, m_text.data() + m_at, n);
      m_at += n;
      return std::ptrdiff_t(n);
    }
    void Cancel() override {}

   private:
    std::string m_text;
    std::size_t m_at = 0;
  };
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = size ? data[0] % (size + 1) : 0;
  const std::string first = bytes.substr(0, cut), second = bytes.substr(cut);

  std::u16string decoded;
  Online::PercentDecode(bytes, decoded);
  std::string plain;
  if (Online::Base64Decode(bytes, plain)) {
    std::string again;
    FUZZ_CHECK(Online::Base64Decode(Online::Base64Encode(plain), again) && again == plain);
  }
  Online::cServiceAddress host;
  if (Online::ParsePhotoHost(Utf8ToUtf16(bytes), host)) FUZZ_CHECK(host.secure && !host.host.empty());
  Online::ExtractAccessToken(Utf8ToUtf16(bytes));

  auto transport = std::make_shared<cReplyTransport>();
  transport->reply = second;
  Online::cPhotoSignIn signIn(transport, [](std::uint8_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = std::uint8_t(i + 1);
    return true;
  });
  Online::cPhotoServiceConfig config;
  config.webHost = u"www.example.com";
  Online::ParsePhotoHost(u"graph.example.com", config.apiHost);
  config.clientId = u"1";
  config.manageAddress = u"https://maker.example.org/manage.html";
  signIn.SetConfig(config);
  FUZZ_CHECK(!signIn.Begin().empty());
  // The address as the browser would report it, and the same behind the redirect page.
  const std::u16string address = Utf8ToUtf16(first);
  signIn.OnAddress(address);
  signIn.OnAddress(signIn.RedirectAddress() + u"?" + address);
  signIn.OnAddress(signIn.RedirectAddress() + u"?state=AQIDBAUGBwgJCgsMDQ4PEA&code=" + address);
  FUZZ_CHECK(transport->requests <= 1);
  for (char c : signIn.Token()) FUZZ_CHECK(c > 0x20 && c < 0x7F);
  return 0;
}
