/*
 * Checks a browser sign-in that ends with an access token, first through its building blocks
 * (hashing, encoding, reply and host parsing) and then through cPhotoSignIn as a whole. The tests
 * of the whole share a fixture with a scripted transport and fixed random bytes, so addresses and
 * request bodies can be compared as exact text. The usual path is Begin, which returns the address
 * to open, then OnAddress for the pages the browser reaches. The page that brings back the
 * expected state triggers one POST, and its reply supplies the token. Begin has to come first
 * because it draws the state and verifier which that exchange needs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/online/photo_sign_in.h"
#include "dialogs/online_transport_double.h"
#include "foundation/utf.h"

using namespace Online;

namespace {

// The high half of a byte comes first, so 0xba gives "ba" and a digest gives 64 lowercase digits,
// the form of the expected literals.
std::string Hex(const std::array<std::uint8_t, 32>& digest) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : digest) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// The octets of RFC 7636 appendix B.
constexpr std::uint8_t kRfcVerifierOctets[32] = {116, 24,  223, 180, 151, 153, 224, 37,  79,  250, 96,
                                                 125, 216, 173, 187, 186, 22,  212, 37,  77,  105, 214,
                                                 191, 240, 91,  88,  5,   88,  83,  132, 141, 121};
// Unpadded base64url: 30 of the 32 octets give 40 characters and the last two give 3, hence 43 and
// no "=".
constexpr const char* kRfcVerifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
// The hash is taken over the 43 characters of the verifier text, not over the 32 octets behind it.
constexpr const char* kRfcChallenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";
// base64url of the bytes 1..16 the fixture's source gives for the state.
constexpr const char* kState = "AQIDBAUGBwgJCgsMDQ4PEA";
// This address is expected percent-encoded both in the first address and in the token request, and
// the two must agree.
constexpr const char16_t* kRedirect = u"https://www.example.com/connect/login_success.html";

TEST(PhotoSignInBlocks, Sha256MatchesTheStandardsExamples) {
  EXPECT_EQ(Hex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Hex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // 56 bytes: the length no longer fits the first block.
  EXPECT_EQ(Hex(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // A million bytes are exactly 15625 blocks of 64, so the padding needs a whole block of its own.
  EXPECT_EQ(Hex(Sha256(std::string(1000000, 'a'))),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(PhotoSignInBlocks, PkceS256FollowsTheRfcExample) {
  EXPECT_EQ(Base64Url(kRfcVerifierOctets, 32), kRfcVerifier);
  EXPECT_EQ(PkceChallenge(kRfcVerifier), kRfcChallenge);
}

TEST(PhotoSignInBlocks, Base64RoundTripsTheRfc4648Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(plain), encoded);
    std::string back;
    EXPECT_TRUE(Base64Decode(encoded, back)) << encoded;
    EXPECT_EQ(back, plain);
  }
  std::string out;
  // In turn: a length that is no multiple of 4, a single character that holds too few bits for a
  // byte, data after padding, a character outside the alphabet, and padding at the start. What a
  // failed call leaves in the output is not checked.
  for (const char* bad : {"Zg=", "Z===", "Zm=v", "Zm9v*A==", "=Zm9"}) EXPECT_FALSE(Base64Decode(bad, out)) << bad;
}

// The escapes become bytes first and are then read as UTF-8, so %C3%A9 is one character, while %FF
// and a lone %C3 fail although their hex digits are valid. A plus sign stays a plus sign and does
// not turn into a space.
TEST(PhotoSignInBlocks, PercentDecodeTakesEscapesAsUtf8) {
  struct Case {
    const char* text;
    bool ok;
    const char16_t* decoded;
  };
  const Case cases[] = {{"AB%2Bc%3D", true, u"AB+c="}, {"%C3%A9t%C3%A9", true, u"\u00e9t\u00e9"},
                        {"plain+kept", true, u"plain+kept"}, {"%4", false, u""}, {"%", false, u""},
                        {"%zz", false, u""}, {"%FF", false, u""}, {"%C3", false, u""}};
  for (const Case& c : cases) {
    std::u16string out;
    EXPECT_EQ(PercentDecode(c.text, out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, c.decoded) << c.text;
    }
  }
}

// The name may stand anywhere in the reply. A reply without it and a reply with an empty value
// both give an empty token, so a caller cannot tell them apart.
TEST(PhotoSignInBlocks, ExtractAccessTokenReadsUpToTheNextAmpersand) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"access_token=abc", u"abc"},
      {u"access_token=abc&expires=5183", u"abc"},
      {u"expires=1&access_token=x.y-z&b", u"x.y-z"},
      {u"access_token=", u""},
      {u"{\"error\":\"bad code\"}", u""},
      {u"", u""}};
  for (const auto& [reply, token] : cases) EXPECT_EQ(ExtractAccessToken(reply), token) << Utf16ToUtf8(reply);
}

// A missing port means 443, and a written one must lie in 1 to 65535, so 0 and 70000 fail.
// Anything beyond host and port, such as a path, a user part or a space, makes the whole setting
// fail instead of being cut off.
TEST(PhotoSignInBlocks, HostSettingsAreBareHostsOrHttps) {
  struct Case {
    const char16_t* setting;
    bool ok;
    const char* host;
    std::uint16_t port;
  };
  const Case cases[] = {{u"graph.example.com", true, "graph.example.com", 443},
                        {u"graph.example.com:8443", true, "graph.example.com", 8443},
                        {u"https://graph.example.com", true, "graph.example.com", 443},
                        {u"", false, "", 0},
                        {u"http://graph.example.com", false, "", 0},
                        {u"graph.example.com/evil?x=", false, "", 0},
                        {u"graph.example.com:0", false, "", 0},
                        {u"graph.example.com:70000", false, "", 0},
                        {u"user@graph.example.com", false, "", 0},
                        {u"graph example.com", false, "", 0},
                        {u".example.com", false, "", 0}};
  for (const Case& c : cases) {
    cServiceAddress out;
    EXPECT_EQ(ParsePhotoHost(c.setting, out), c.ok) << Utf16ToUtf8(c.setting);
    if (!c.ok) continue;
    // A bare host name must come out as secure too, not only one written with https.
    EXPECT_TRUE(out.secure);
    EXPECT_EQ(out.host, c.host);
    EXPECT_EQ(out.port, c.port);
  }
}

// A sign-in with fixed random bytes: the state is 1..16, the verifier the RFC's octets.
struct SignInFixture : ::testing::Test {
  // Shared with the sign-in object, so a test can change the reply and read the log while the
  // object uses it. It must stay declared above signIn, whose initializer reads it; members are
  // built in order of declaration.
  std::shared_ptr<cScriptedTransport> transport = std::make_shared<cScriptedTransport>();
  bool randomWorks = true;
  int randomCalls = 0;
  // The lambda reads randomWorks at each call, so a test may switch it off after the fixture is
  // built.
  cPhotoSignIn signIn{transport, [this](std::uint8_t* bytes, std::size_t size) {
                        ++randomCalls;
                        if (!randomWorks) return false;
                        // The size tells the two uses apart: 32 bytes are for the verifier, and
                        // the 16 bytes of the state are counted up from 1. Both repeat at each
                        // Begin, which is why kState remains right after a second one.
                        if (size == 32) {
                          std::memcpy(bytes, kRfcVerifierOctets, 32);
                        } else {
                          for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(i + 1);
                        }
                        return true;
                      }};

  void SetUp() override {
    cPhotoServiceConfig config;
    config.webHost = u"www.example.com";
    ASSERT_TRUE(ParsePhotoHost(u"graph.example.com", config.apiHost));
    config.clientId = u"123456789012345";
    config.manageAddress = u"https://maker.example.org/facebook_photoviewer_manage.html";
    signIn.SetConfig(config);
    // The reply is split right before the ampersand, so the token ends where the first piece does.
    transport->reply = {"access_token=TOKEN.123", "&expires=5183"};
  }
  // The code goes in as given, so callers pass it already percent-encoded. Bytes are widened one
  // by one, which is right for ASCII only.
  std::u16string CodePage(const char* code, const char* state) const {
    std::string query = std::string("?code=") + code + "&state=" + state;
    return kRedirect + std::u16string(query.begin(), query.end());
  }
  std::size_t Requests() const { return transport->log->requests.size(); }
};

TEST_F(SignInFixture, TheFirstAddressCarriesIdRedirectStateAndChallengeButNoSecret) {
  const std::string address = Utf16ToUtf8(signIn.Begin());
  EXPECT_EQ(address,
            "https://www.example.com/dialog/oauth?client_id=123456789012345&response_type=code&display=popup"
            "&scope=publish_stream&redirect_uri=https%3A%2F%2Fwww.example.com%2Fconnect%2Flogin_success.html"
            "&state=" + std::string(kState) + "&code_challenge=" + kRfcChallenge + "&code_challenge_method=S256");
  EXPECT_EQ(address.find("secret"), std::string::npos);
  // The first address may show the hash of the verifier but not the verifier itself, which goes
  // out later in the token request.
  EXPECT_EQ(address.find(kRfcVerifier), std::string::npos);
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(SignInFixture, TheCodePageOfOurStateSendsOneTokenPostWithTheValuesInItsBody) {
  signIn.Begin();
  // The exchange is complete when OnAddress returns, yet this call still answers None; the window
  // is hidden on the next address.
  EXPECT_EQ(signIn.OnAddress(CodePage("AB%2Bc%3D", kState)), cPhotoSignIn::Step::None);
  ASSERT_EQ(Requests(), 1u);
  const cHttpRequest& request = transport->log->requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/oauth/access_token");
  EXPECT_EQ(transport->log->hosts[0], "graph.example.com:443");
  EXPECT_NE(std::find(request.headers.begin(), request.headers.end(),
                      "Content-Type: application/x-www-form-urlencoded"),
            request.headers.end());
  // The code is the decoded parameter, encoded again for the body.
  const std::string body = "grant_type=authorization_code&client_id=123456789012345"
                           "&redirect_uri=https%3A%2F%2Fwww.example.com%2Fconnect%2Flogin_success.html"
                           "&code_verifier=" + std::string(kRfcVerifier) + "&code=AB%2Bc%3D";
  EXPECT_EQ(transport->log->sent, body);
  EXPECT_EQ(request.bodyLength, body.size());
  EXPECT_TRUE(signIn.HasToken());
  EXPECT_EQ(signIn.Token(), "TOKEN.123");

  // The same page again: the token is held, the window hides, nothing is sent.
  EXPECT_EQ(signIn.OnAddress(CodePage("AB%2Bc%3D", kState)), cPhotoSignIn::Step::HideWindow);
  EXPECT_EQ(Requests(), 1u);
  // The blank page now ends the sign-in.
  EXPECT_EQ(signIn.OnAddress(u"https://www.example.com/connect/blank.html#_=_"), cPhotoSignIn::Step::Finished);
}

// All rows run on one sign-in, so none of them may use up the state, or the exchange at the end
// would fail. The first row changes only the last character of the state, in bits that 16 bytes
// leave unused; the states must therefore be compared as text, not as decoded bytes.
TEST_F(SignInFixture, AddressesThatMustRequestNothing) {
  signIn.Begin();
  struct Case {
    std::u16string address;
    cPhotoSignIn::Step step;
  };
  const Case cases[] = {
      {CodePage("abc", "AQIDBAUGBwgJCgsMDQ4PEB"), cPhotoSignIn::Step::None},  // another state
      {kRedirect + std::u16string(u"?code=abc"), cPhotoSignIn::Step::None},  // no state
      {kRedirect + std::u16string(u"?state=AQIDBAUGBwgJCgsMDQ4PEA&code=%zz"), cPhotoSignIn::Step::None},
      {kRedirect + std::u16string(u"?error=access_denied&state=AQIDBAUGBwgJCgsMDQ4PEA"), cPhotoSignIn::Step::None},
      // A look-alike page is just another page.
      {u"https://www.example.com/connect/login_success.html.evil.net/?code=abc&state=AQIDBAUGBwgJCgsMDQ4PEA",
       cPhotoSignIn::Step::ShowWindow},
      {u"https://www.example.com/connect/blank.html", cPhotoSignIn::Step::ShowWindow},  // no token yet
      {u"https://maker.example.org/facebook_photoviewer_manage.html?code=abc", cPhotoSignIn::Step::None},
      {u"https://www.example.com/login.php?next=x", cPhotoSignIn::Step::ShowWindow},
  };
  for (const Case& c : cases) EXPECT_EQ(signIn.OnAddress(c.address), c.step) << Utf16ToUtf8(c.address);
  EXPECT_EQ(Requests(), 0u);
  EXPECT_FALSE(signIn.HasToken());
  // The right answer still works after all of them, once.
  signIn.OnAddress(CodePage("abc", kState));
  EXPECT_EQ(Requests(), 1u);
}

// The state is spent even though the reply brought no token; another attempt needs a new Begin.
TEST_F(SignInFixture, AStateIsUsedOnce) {
  signIn.Begin();
  transport->reply = {"{\"error\":\"expired\"}"};
  signIn.OnAddress(CodePage("abc", kState));
  EXPECT_FALSE(signIn.HasToken());
  // A replayed code page of the used state sends nothing more.
  signIn.OnAddress(CodePage("abc", kState));
  EXPECT_EQ(Requests(), 1u);
}

// A code that is present but empty counts as an answer, unlike one that cannot be decoded, which
// sends nothing.
TEST_F(SignInFixture, AnEmptyCodeIsExchangedAsEmpty) {
  signIn.Begin();
  signIn.OnAddress(CodePage("", kState));
  ASSERT_EQ(Requests(), 1u);
  EXPECT_TRUE(transport->log->sent.ends_with("&code="));
}

// A token with a line break or a space is refused whole, not shortened to its valid start. Begin
// is repeated for each reply because the exchange before it used up the state.
TEST_F(SignInFixture, FailedOrHostileRepliesLeaveNoToken) {
  const std::vector<std::string> replies[] = {
      {"access_token=abc\r\nX-Injected: 1"}, {"access_token=a b"}, {"nothing here"}, {}};
  for (const std::vector<std::string>& reply : replies) {
    transport->reply = reply;
    signIn.Begin();
    signIn.OnAddress(CodePage("abc", kState));
    EXPECT_FALSE(signIn.HasToken()) << (reply.empty() ? "" : reply[0]);
  }
  transport->refuse = true;
  signIn.Begin();
  signIn.OnAddress(CodePage("abc", kState));
  EXPECT_FALSE(signIn.HasToken());
  // Four replies and one refused connection: an exchange counts as soon as it is tried, whatever
  // its outcome.
  EXPECT_EQ(signIn.ExchangeCount(), 5);
}

TEST_F(SignInFixture, ASecretSettingGoesInTheBodyOnly) {
  cPhotoServiceConfig config = signIn.Config();
  config.clientSecret = "s3cret&x=1";
  signIn.SetConfig(config);
  const std::u16string address = signIn.Begin();
  EXPECT_EQ(address.find(u"s3cret"), std::u16string::npos);
  signIn.OnAddress(CodePage("abc", kState));
  // The & and = inside the value must be escaped, or the body would gain a separate field x with
  // the value 1.
  EXPECT_TRUE(transport->log->sent.ends_with("&client_secret=s3cret%26x%3D1"));
  EXPECT_EQ(transport->log->requests[0].path.find("s3cret"), std::string::npos);
}

TEST_F(SignInFixture, TheTokenIsInNoAddressAndForgettingItStartsOver) {
  signIn.Begin();
  signIn.OnAddress(CodePage("abc", kState));
  ASSERT_TRUE(signIn.HasToken());
  for (const cHttpRequest& request : transport->log->requests) {
    EXPECT_EQ(request.path.find("TOKEN"), std::string::npos);
    for (const std::string& header : request.headers) EXPECT_EQ(header.find("TOKEN"), std::string::npos);
  }
  EXPECT_EQ(transport->log->sent.find("TOKEN"), std::string::npos);
  signIn.ForgetToken();
  EXPECT_FALSE(signIn.HasToken());
  EXPECT_TRUE(signIn.Token().empty());
  // The blank page without a token is just a page again; a new sign-in needs new values.
  EXPECT_EQ(signIn.OnAddress(u"https://www.example.com/connect/blank.html"), cPhotoSignIn::Step::ShowWindow);
  // Forgetting the token leaves the configuration in place, so Begin works again without another
  // SetConfig.
  EXPECT_FALSE(signIn.Begin().empty());
}

TEST_F(SignInFixture, NoRandomSourceNoSignIn) {
  randomWorks = false;
  EXPECT_TRUE(signIn.Begin().empty());
  // After the failed Begin there is no state to compare with, and an empty state in the address
  // must not count as a match for it.
  signIn.OnAddress(CodePage("abc", ""));
  EXPECT_EQ(Requests(), 0u);
}

TEST(PhotoSignInBlocks, TheSystemRandomSourceGivesDifferentValues) {
  RandomSource random = SystemRandomSource();
  // Both buffers start as zeros, so a source that reports success without writing anything fails
  // the comparison below.
  std::uint8_t a[32] = {}, b[32] = {};
  ASSERT_TRUE(random(a, sizeof a));
  ASSERT_TRUE(random(b, sizeof b));
  EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
}

}  // namespace
