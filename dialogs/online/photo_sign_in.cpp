/*
 * Runs a browser sign-in to a photo service with an OAuth code and PKCE, and holds the SHA-256,
 * base64, query and wiping helpers it rests on. Begin draws a state and a verifier and builds the
 * first address; the browser's page addresses then come to OnAddress, which checks the state and
 * passes the code to Exchange. Exchange posts code and verifier through PostGraphRequest and keeps
 * the token found in the reply. SetConfig must come before Begin, since the addresses are built
 * from the configuration each time. The pending values are wiped after one exchange, whatever its
 * result.
 */
#include "dialogs/online/photo_sign_in.h"

#include <cstring>

#include "dialogs/online/online_services.h"
#include "dialogs/online/transport.h"
#include "foundation/utf.h"
#include "settings/app_commands_model.h"

namespace Online {

// ---------------------------------------------------------------- SHA-256

namespace {

constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must stay within 1 to 31, because a shift by 32 is undefined; the calls here use 2 to 25.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Folds one block into h, which carries the state from block to block. The block must have 64
// readable bytes.
void CompressBlock(std::uint32_t (&h)[8], const std::uint8_t* block) {
  std::uint32_t w[64];
  // Words are read high byte first whatever the machine's byte order: 61 62 63 80 becomes
  // 0x61626380.
  for (int t = 0; t < 16; ++t)
    w[t] = std::uint32_t(block[4 * t]) << 24 | std::uint32_t(block[4 * t + 1]) << 16 |
           std::uint32_t(block[4 * t + 2]) << 8 | std::uint32_t(block[4 * t + 3]);
  // Stretches the 16 message words to one per round; the sums wrap modulo 2^32, as the algorithm
  // requires.
  for (int t = 16; t < 64; ++t) {
    const std::uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
  for (int t = 0; t < 64; ++t) {
    const std::uint32_t t1 = k + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRoundConstants[t] + w[t];
    const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    // The order matters: each word takes its neighbour's old value, so e must be computed from d
    // before d is overwritten.
    k = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
  h[5] += f;
  h[6] += g;
  h[7] += k;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Turns each 3 bytes into 4 characters of 6 bits: 4D 61 6E gives "TWFu".
std::string Base64With(const char* alphabet, const std::uint8_t* bytes, std::size_t size, bool pad) {
  std::string out;
  // Rounds up to whole groups of four: 32 bytes reserve 44 characters, of which the unpadded form
  // uses 43.
  out.reserve((size + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    const std::uint32_t v = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    // v has 24 bits at most, so this top index is below 64 without a mask.
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += alphabet[v & 63];
  }
  // One byte left fills two characters, the low four bits being zero: 4D gives "TQ", or "TQ=="
  // with padding.
  if (size - i == 1) {
    const std::uint32_t v = std::uint32_t(bytes[i]) << 16;
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    if (pad) out += "==";
  } else if (size - i == 2) {
    // Two bytes left fill three characters: 4D 61 gives "TWE", or "TWE=" with padding.
    const std::uint32_t v = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8;
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    if (pad) out += '=';
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsHostCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

// The address begins with the page and goes on with nothing, a query or a fragment.
bool IsPage(std::u16string_view address, std::u16string_view page) {
  // substr stops at the end of a short address, which then simply compares unequal.
  if (address.substr(0, page.size()) != page) return false;
  // The next unit must end the path, so "blank.html2" does not pass for "blank.html".
  return address.size() == page.size() || address[page.size()] == u'?' || address[page.size()] == u'#';
}

// The query of an address (between '?' and '#'), as 8-bit text; false when a unit is
// not ASCII (a real query is percent-encoded).
bool QueryOf(std::u16string_view address, std::size_t pageLength, std::string& query) {
  query.clear();
  // An address that ends here or goes on with a fragment has an empty query, which counts as
  // success.
  if (address.size() <= pageLength || address[pageLength] != u'?') return true;
  for (std::size_t i = pageLength + 1; i < address.size() && address[i] != u'#'; ++i) {
    if (address[i] > 0x7E || address[i] < 0x20) return false;
    query += char(address[i]);
  }
  return true;
}

}  // namespace

std::array<std::uint8_t, 32> Sha256(std::string_view bytes) {
  std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  const std::size_t size = bytes.size();
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t offset = 0;
  for (; offset + 64 <= size; offset += 64) CompressBlock(h, data + offset);
  // The tail, the 1 bit, zeros and the 64-bit length in bits.
  std::uint8_t last[128] = {};
  const std::size_t rest = size - offset;
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (rest) std::memcpy(last, data + offset, rest);
  last[rest] = 0x80;
  // The 0x80 byte and the 8 length bytes must fit after the tail: 55 left over make exactly 64 and
  // one block, 56 make 65 and need a second.
  const std::size_t blocks = rest + 1 + 8 <= 64 ? 1 : 2;
  const std::uint64_t bits = std::uint64_t(size) * 8;
  // Writes the length backwards from the last byte, so it stands high byte first: 3 bytes are 24
  // bits, and last[63] becomes 0x18.
  for (int i = 0; i < 8; ++i) last[blocks * 64 - 1 - i] = std::uint8_t(bits >> (8 * i));
  for (std::size_t b = 0; b < blocks; ++b) CompressBlock(h, last + 64 * b);
  std::array<std::uint8_t, 32> digest{};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = std::uint8_t(h[i] >> (24 - 8 * j));
  return digest;
}

std::string Base64Url(const std::uint8_t* bytes, std::size_t size) { return Base64With(kBase64Url, bytes, size, false); }

std::string Base64Encode(std::string_view bytes) {
  return Base64With(kBase64, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), true);
}

// Collects 6 bits per character and writes bytes after every fourth. Empty text succeeds with
// empty output; after a failure out may hold the part already decoded.
bool Base64Decode(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() % 4 != 0) return false;
  std::uint32_t v = 0;
  int have = 0, padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    int value;
    if (c == '=') {
      // Padding only in the last two places, and nothing after it but padding.
      if (i + 2 < text.size()) return false;
      // Padding still shifts in six zero bits, so the group reaches 24 bits and the byte positions
      // below stay the same.
      ++padding;
      value = 0;
    } else {
      if (padding) return false;
      const char* found = std::strchr(kBase64, c);
      // strchr also finds the terminating zero of the alphabet, so a zero character has to be
      // refused separately.
      if (!found || c == 0) return false;
      value = int(found - kBase64);
    }
    v = (v << 6) | std::uint32_t(value);
    if (++have == 4) {
      out += char(v >> 16);
      // Each '=' drops one byte from the end: "TWE=" yields two bytes and "TQ==" yields one.
      if (padding < 2) out += char((v >> 8) & 0xFF);
      if (padding < 1) out += char(v & 0xFF);
      v = 0;
      have = 0;
    }
  }
  return true;
}

// Gathers raw bytes first and converts them together, because one character may span several
// escapes: "%C3%A9" becomes C3 A9 and then U+00E9. A '+' stays a '+'.
bool PercentDecode(std::string_view text, std::u16string& out) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    // Two digits must follow the '%'; a text ending in "%4" is refused here before reading past
    // its end.
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    bytes += char(high * 16 + low);
    i += 2;
  }
  out = Utf8ToUtf16(bytes);
  // A broken sequence comes back as U+FFFD; a real code never holds one.
  return Utf16ToUtf8(out) == bytes;
}

// Compares the name from the start of each pair, so "xstate=1" does not answer for "state". value
// is left alone when nothing matches.
bool QueryParameter(std::string_view query, std::string_view name, std::string& value) {
  std::size_t start = 0;
  // start may equal the size after a trailing '&'; that last empty pair matches nothing, and start
  // then passes the size and ends the loop.
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view pair = query.substr(start, end - start);
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=') {
      value.assign(pair.substr(name.size() + 1));
      return true;
    }
    start = end + 1;
  }
  return false;
}

// The volatile pointer keeps the compiler from dropping writes to characters that are about to be
// discarded.
void WipeString(std::string& text) {
  volatile char* p = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

void WipeString(std::u16string& text) {
  volatile char16_t* p = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

// Writes out only once the whole setting has passed, so a refused one leaves the caller's address
// as it was.
bool ParsePhotoHost(std::u16string_view setting, cServiceAddress& out) {
  constexpr std::u16string_view kHttps = u"https://";
  if (setting.substr(0, kHttps.size()) == kHttps) {
    cServiceAddress address;
    if (!ParseServiceAddress(setting, address) || !address.secure) return false;
    out = address;
    return true;
  }
  if (setting.empty()) return false;
  std::u16string_view host = setting, port;
  if (const std::size_t colon = setting.find(u':'); colon != std::u16string_view::npos) {
    host = setting.substr(0, colon);
    port = setting.substr(colon + 1);
  }
  if (host.empty() || host.front() == u'.' || host.front() == u'-') return false;
  for (char16_t c : host)
    if (!IsHostCharacter(c)) return false;
  std::uint32_t portValue = 443;
  if (setting.find(u':') != std::u16string_view::npos) {
    // "host:" without digits is refused, and five digits reach 99999 at most, so the sum cannot
    // overflow before the range check.
    if (port.empty() || port.size() > 5) return false;
    portValue = 0;
    for (char16_t c : port) {
      if (c < u'0' || c > u'9') return false;
      portValue = portValue * 10 + std::uint32_t(c - u'0');
    }
    if (portValue == 0 || portValue > 65535) return false;
  }
  out.secure = true;
  // Each character was checked as ASCII above, so narrowing loses nothing.
  out.host.assign(host.begin(), host.end());
  out.port = std::uint16_t(portValue);
  out.origin = "https://" + out.host;
  if (!port.empty()) out.origin += ":" + std::string(port.begin(), port.end());
  return true;
}

// Hashes the verifier's text as it is sent later, not the random bytes behind it; the server
// repeats this on the text it receives.
std::string PkceChallenge(std::string_view verifier) {
  const std::array<std::uint8_t, 32> digest = Sha256(verifier);
  return Base64Url(digest.data(), digest.size());
}

// "access_token=abc&expires=5" gives "abc"; the value is taken as it stands, without
// percent-decoding.
std::u16string ExtractAccessToken(std::u16string_view reply) {
  constexpr std::u16string_view kKey = u"access_token=";
  const std::size_t at = reply.find(kKey);
  if (at == std::u16string_view::npos) return {};
  const std::size_t start = at + kKey.size();
  const std::size_t end = reply.find(u'&', start);
  return std::u16string(reply.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
}

std::u16string PostGraphRequest(cTransport& transport, const cServiceAddress& apiHost, std::string_view path,
                                std::string_view formBody) {
  cHttpRequest request;
  request.method = "POST";
  request.path.assign(path);
  request.headers.push_back("Content-Type: application/x-www-form-urlencoded");
  // The length is announced when the request opens, so the Send below has to deliver exactly these
  // bytes.
  request.bodyLength = std::uint32_t(formBody.size());
  std::unique_ptr<cConnection> connection = transport.Request(apiHost, request);
  if (!connection) return {};
  if (!formBody.empty() && !connection->Send(formBody.data(), formBody.size())) return {};
  std::string reply;
  if (!ReceiveAll(*connection, reply, kMaxBody)) {
    // Even a reply that broke off may already hold a token, so it is wiped before the failure is
    // reported.
    WipeString(reply);
    return {};
  }
  std::u16string wide = WidenBytes(reply);
  WipeString(reply);
  return wide;
}

// ---------------------------------------------------------------- the sign-in

cPhotoSignIn::cPhotoSignIn(std::shared_ptr<cTransport> transport, RandomSource random)
    : m_transport(std::move(transport)), m_random(std::move(random)) {}

cPhotoSignIn::~cPhotoSignIn() {
  ForgetToken();
  ForgetPending();
  WipeString(m_config.clientSecret);
}

void cPhotoSignIn::SetConfig(cPhotoServiceConfig config) {
  // Moving in the new configuration would let go of the old secret's characters without
  // overwriting them, so the wipe comes first.
  WipeString(m_config.clientSecret);
  m_config = std::move(config);
}

std::u16string cPhotoSignIn::RedirectAddress() const {
  return u"https://" + m_config.webHost + u"/connect/login_success.html";
}

std::u16string cPhotoSignIn::BlankAddress() const { return u"https://" + m_config.webHost + u"/connect/blank.html"; }

void cPhotoSignIn::ForgetToken() { WipeString(m_token); }

void cPhotoSignIn::ForgetPending() {
  WipeString(m_state);
  WipeString(m_verifier);
}

// Dropping the old values first means that a failing random source leaves no sign-in pending, and
// OnAddress then takes no code. A token already held stays, and while it does OnAddress exchanges
// no new code; ForgetToken clears the way.
std::u16string cPhotoSignIn::Begin() {
  ForgetPending();
  std::uint8_t state[16], verifier[32];
  if (!m_random || !m_random(state, sizeof state) || !m_random(verifier, sizeof verifier)) return {};
  // 16 bytes become 22 characters and 32 become 43, all from the URL alphabet, so both can go into
  // an address or form body without escaping.
  m_state = Base64Url(state, sizeof state);
  m_verifier = Base64Url(verifier, sizeof verifier);
  std::memset(verifier, 0, sizeof verifier);
  const std::string address = "https://" + WideToNarrowText(m_config.webHost) +
                              "/dialog/oauth?client_id=" + AppCommands::PercentEncode(m_config.clientId) +
                              "&response_type=code&display=popup&scope=publish_stream&redirect_uri=" +
                              AppCommands::PercentEncode(RedirectAddress()) + "&state=" + m_state +
                              "&code_challenge=" + PkceChallenge(m_verifier) + "&code_challenge_method=S256";
  return std::u16string(address.begin(), address.end());
}

// Sorts a loaded page by address: the redirect page first, then the blank page, then the account
// page. Whatever is left is a page for the user to see.
cPhotoSignIn::Step cPhotoSignIn::OnAddress(std::u16string_view address) {
  const std::u16string redirect = RedirectAddress();
  if (IsPage(address, redirect)) {
    std::string query, code, state;
    if (!QueryOf(address, redirect.size(), query)) return Step::None;
    if (QueryParameter(query, "code", code)) {
      // This test must precede the state check: the exchange has cleared the state, so a reload of
      // the code page would otherwise give None and leave the window showing.
      if (HasToken()) return Step::HideWindow;
      // Only the answer to this sign-in is taken, and only once.
      if (m_state.empty() || !QueryParameter(query, "state", state) || state != m_state) return Step::None;
      std::u16string decoded;
      // The code is decoded here because Exchange encodes it again for the form body; passing it
      // on as it came would escape it twice.
      const bool readable = PercentDecode(code, decoded);
      WipeString(code);
      if (!readable) return Step::None;
      // The result shows through HasToken: the blank page gives Finished only if a token was kept.
      Exchange(decoded);
      WipeString(decoded);
      // Must follow Exchange, which still needs the verifier. It runs after a failed exchange too,
      // so another try has to start with Begin.
      ForgetPending();
      return Step::None;
    }
    // A refusal ("?error=") and any other answer of the redirect leave the window as it is.
    return Step::None;
  }
  if (IsPage(address, BlankAddress()) && HasToken()) return Step::Finished;
  // The 6 is the length of "?code=". The account page coming back with a code leaves the window
  // alone, while its other addresses show it.
  if (!m_config.manageAddress.empty() && address.substr(0, m_config.manageAddress.size() + 6) ==
                                             m_config.manageAddress + u"?code=")
    return Step::None;
  return Step::ShowWindow;
}

bool cPhotoSignIn::Exchange(const std::u16string& code) {
  if (!m_transport) return false;
  // Counted before the request goes out, so failed exchanges are included.
  ++m_exchanges;
  std::string body = "grant_type=authorization_code&client_id=" + AppCommands::PercentEncode(m_config.clientId) +
                     "&redirect_uri=" + AppCommands::PercentEncode(RedirectAddress()) +
                     "&code_verifier=" + m_verifier + "&code=" + AppCommands::PercentEncode(code);
  if (!m_config.clientSecret.empty()) {
    std::u16string secret = Utf8ToUtf16(m_config.clientSecret);
    body += "&client_secret=" + AppCommands::PercentEncode(secret);
    WipeString(secret);
  }
  // The body holds the code, the verifier and perhaps the secret, so it is wiped as soon as the
  // request returns, as is the reply once the token is copied out.
  std::u16string reply = PostGraphRequest(*m_transport, m_config.apiHost, "/oauth/access_token", body);
  WipeString(body);
  std::u16string token = ExtractAccessToken(reply);
  WipeString(reply);
  // The token goes into a header line later: visible ASCII only, else no token.
  ForgetToken();
  bool clean = true;
  for (char16_t c : token) clean = clean && c > 0x20 && c < 0x7F;
  // An absent token passes the loop as an empty string and leaves m_token empty, so HasToken
  // reports the failure.
  if (clean) m_token.assign(token.begin(), token.end());
  WipeString(token);
  return HasToken();
}

}  // namespace Online
