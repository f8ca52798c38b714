#pragma once
// The photo service's sign-in, platform-free: the service's addresses, the one-time
// values of a sign-in (a state checked on the redirect and a code verifier whose
// SHA-256 goes out as the challenge), the reading of every page address the browser
// window reports, and the code-for-token exchange as a form body over the transport.
// The token lives in this object only: never in an address, a trace or a file, and
// it is overwritten when forgotten.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dialogs/online/online_protocol.h"

namespace Online {

class cTransport;

// --- building blocks ---
std::array<std::uint8_t, 32> Sha256(std::string_view bytes);
// RFC 4648 section 5 alphabet, no padding.
std::string Base64Url(const std::uint8_t* bytes, std::size_t size);
// The standard alphabet with padding, and back (false for anything else).
std::string Base64Encode(std::string_view bytes);
bool Base64Decode(std::string_view text, std::string& out);
// %XX sequences decoded as UTF-8; false for a broken escape or broken UTF-8.
bool PercentDecode(std::string_view text, std::u16string& out);
// The value of the first `name=` parameter of a query ("a=1&b=2"), still encoded.
bool QueryParameter(std::string_view query, std::string_view name, std::string& value);
// Overwrites the characters before emptying the string.
void WipeString(std::string& text);
void WipeString(std::u16string& text);

// A host setting: a bare host name ("www.example.com", an optional ":port") or
// "https://host[:port]". Letters, digits, '-' and '.' only, so a setting cannot bend
// a path; plain http is refused (the token would travel in the clear).
bool ParsePhotoHost(std::u16string_view setting, cServiceAddress& out);

// The PKCE values of one sign-in: the verifier is 43 characters of base64url from
// 32 random bytes; the challenge is base64url(SHA-256(verifier)).
std::string PkceChallenge(std::string_view verifier);

// The reply of the token exchange: the text after "access_token=" up to the next '&'
// or the end; empty when absent.
std::u16string ExtractAccessToken(std::u16string_view reply);

// POST of a form body to the programming-interface host; the reply widened byte by
// byte, or empty on any failure.
std::u16string PostGraphRequest(cTransport& transport, const cServiceAddress& apiHost, std::string_view path,
                                std::string_view formBody);

// Fills a buffer from the system's random source; false when it cannot.
using RandomSource = std::function<bool(std::uint8_t* bytes, std::size_t size)>;
RandomSource SystemRandomSource();

struct cPhotoServiceConfig {
  std::u16string webHost;     // bare host of the sign-in pages
  cServiceAddress apiHost;    // the programming-interface host
  std::u16string clientId;
  std::u16string manageAddress;  // the maker's account page; empty: none
  // Only when a deployment insists on one; sent in the form body.
  std::string clientSecret;
};

class cPhotoSignIn {
 public:
  enum class Step {
    None,        // nothing for the window to do
    ShowWindow,  // another page of the sign-in: centre and show the window
    HideWindow,  // the code page came again after the token: hide the window
    Finished,    // the blank page with a token: the program closes the window
  };

  cPhotoSignIn(std::shared_ptr<cTransport> transport, RandomSource random);
  ~cPhotoSignIn();

  void SetConfig(cPhotoServiceConfig config);
  const cPhotoServiceConfig& Config() const { return m_config; }

  // "https://" + web host + "/connect/login_success.html".
  std::u16string RedirectAddress() const;
  std::u16string BlankAddress() const;
  // A fresh state and verifier and the sign-in page's address carrying the client id,
  // redirect, state and challenge; empty when the random source fails.
  std::u16string Begin();
  // What the window does for a loaded page; the code page of this sign-in's state
  // exchanges the code (once) and keeps the token.
  Step OnAddress(std::u16string_view address);

  bool HasToken() const { return !m_token.empty(); }
  const std::string& Token() const { return m_token; }
  void ForgetToken();
  // How many exchanges were sent (tests and the flow's traces count them).
  int ExchangeCount() const { return m_exchanges; }

 private:
  void ForgetPending();
  bool Exchange(const std::u16string& code);

  std::shared_ptr<cTransport> m_transport;
  RandomSource m_random;
  cPhotoServiceConfig m_config;
  std::string m_state, m_verifier;
  std::string m_token;
  int m_exchanges = 0;
};

}  // namespace Online
