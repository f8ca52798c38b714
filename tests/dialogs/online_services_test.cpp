/*
 * Runs the address parser, the update check, the notice list and the photo upload against a
 * scripted transport, without a network. A test fills in the reply chunks, and optionally a
 * refusal or a failure at the end, makes the call, and then reads hosts, requests and sent bytes
 * from the transport's log. The update check writes and reads its HTTP header as plain bytes,
 * while notices and uploads pass a request object and get just the body back. The background
 * classes are started and then waited for with a time limit before their results are read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "dialogs/online/online_protocol.h"
#include "dialogs/online/online_services.h"
#include "dialogs/online_transport_double.h"
#include "foundation/utf.h"

using namespace Online;

namespace {

// A setting that does not parse is reported without ending the test, and the address is returned
// as the parser left it.
cServiceAddress Address(const char16_t* setting) {
  cServiceAddress a;
  EXPECT_TRUE(ParseServiceAddress(setting, a)) << Utf16ToUtf8(setting);
  return a;
}

// Fills the file with A to Z over and over, so a test can work out the expected body without
// reading it back. The stream closes on return, so the file has its full size before the path is
// used. Removing it is left to the caller.
std::filesystem::path TempFile(const std::string& name, std::size_t size) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("mv_online_" + name);
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < size; ++i) out.put(char('A' + i % 26));
  return path;
}

}  // namespace

// The scheme and host are matched without regard to case, and the host is stored in lower case. A
// missing port becomes 80 or 443 and stays out of the origin; a written one is kept there even
// when it is the default, so 0080 gives ":80". A single slash may follow the host, but a longer
// path or a user name is refused.
TEST(OnlineAddress, SettingsNameAServerOrNothing) {
  struct Case {
    const char16_t* setting;
    bool ok;
    // The defaults let a refused row stop after its flag.
    bool secure = false;
    const char* host = "";
    int port = 0;
    const char* origin = "";
  } cases[] = {
      {u"http://updates.example.org", true, false, "updates.example.org", 80, "http://updates.example.org"},
      {u"HTTPS://Notes.Example.org/", true, true, "notes.example.org", 443, "https://notes.example.org"},
      {u"http://127.0.0.1:8080", true, false, "127.0.0.1", 8080, "http://127.0.0.1:8080"},
      {u"", false}, {u"ftp://a.org", false}, {u"http://", false}, {u"http://a.org/path", false},
      {u"http://user@a.org", false}, {u"http://a.org:0", false}, {u"http://a.org:70000", false},
      {u"http://a b.org", false}, {u"a.org", false},
      // The port as a number: leading zeros go, an empty or six-digit port is no port.
      {u"http://A.org:0080/", true, false, "a.org", 80, "http://a.org:80"},
      {u"http://a.org:", false}, {u"http://a.org:123456", false}, {u"http://-a.org", false},
      {u"http://a.org.", false}, {u"https://a.org:65535", true, true, "a.org", 65535, "https://a.org:65535"},
  };
  for (const Case& c : cases) {
    cServiceAddress a;
    ASSERT_EQ(ParseServiceAddress(c.setting, a), c.ok) << Utf16ToUtf8(c.setting);
    // Refused settings are judged by the return value alone; what the address then holds is not
    // checked.
    if (!c.ok) continue;
    EXPECT_EQ(a.secure, c.secure);
    EXPECT_EQ(a.host, c.host);
    EXPECT_EQ(a.port, c.port);
    EXPECT_EQ(a.origin, c.origin);
  }
}

TEST(UpdateCheck, RequestBytesAndReplies) {
  cScriptedTransport transport;
  // Header and body arrive as separate chunks.
  transport.reply = {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n", "Reply = { version = \"1.2.10.0\", url = \"http://x\" }"};
  cUpdateCheckResult reply;
  ASSERT_TRUE(CheckForUpdate(transport, Address(u"http://up.example.org"), reply, u"MorlavenPro", u"1.2.9.7"));
  // The request line carries the whole address, not just the path, and the empty From line is part
  // of the expected bytes.
  EXPECT_EQ(transport.log->sent,
            "GET http://up.example.org/checkupdate.php?app=MorlavenPro&version=1.2.9.7 HTTP/1.0\r\n"
            "From: \r\n"
            "Referer: Zelvik Application\r\n"
            "User-Agent: Zelvik Update Client Ver 0.1\r\n"
            "\r\n");
  // The request goes out in one send, not line by line.
  EXPECT_EQ(transport.log->sendSizes.size(), 1u);
  EXPECT_EQ(reply.version, u"1.2.10.0");
  EXPECT_EQ(reply.address, u"http://x");
  EXPECT_EQ(transport.log->hosts, std::vector<std::string>{"up.example.org:80"});
  EXPECT_TRUE(reply.newer) << "1.2.10.0 after 1.2.9.7: numbers, not text";
}

// Only a version above the program's own counts as newer, compared number by number.
TEST(UpdateCheck, NewerIsDecidedHere) {
  struct Case {
    const char* version;
    const char16_t* own;
    bool newer;
  } cases[] = {
      {"1.2.10.0", u"1.2.9.7", true},  {"1.2.9.7", u"1.2.9.7", false}, {"1.2.9.6", u"1.2.9.7", false},
      {"2.0.0.0", u"1.9.9.9", true},   {"1.3", u"1.2.9.7", false},     {"1.2.9.8b", u"1.2.9.7", true},
      {"", u"1.0.0.0", false},
  };
  for (const Case& c : cases) {
    cScriptedTransport transport;
    transport.reply = {"HTTP/1.0 200 OK\r\n\r\n", std::string("Reply = { version = \"") + c.version + "\" }"};
    cUpdateCheckResult reply;
    // The call succeeds even with an empty version; whether the exchange worked and whether the
    // version is newer are separate answers.
    ASSERT_TRUE(CheckForUpdate(transport, Address(u"http://u.org"), reply, u"A", c.own)) << c.version;
    EXPECT_EQ(reply.newer, c.newer) << c.version << " against " << Utf16ToUtf8(c.own);
  }
}

// Each row returns true, even when the reply is useless, because the connection itself worked.
// What tells the rows apart is whether the version was replaced.
TEST(UpdateCheck, ReplyShapes) {
  struct Case {
    const char* what;
    std::vector<std::string> chunks;
    // Makes the read fail after the last chunk. A body that had already arrived whole is still
    // used.
    bool failAtEnd;
    const char16_t* wantVersion;
  } cases[] = {
      // Bare LF lines never end the header: everything is header, nothing is read.
      {"LF only", {"HTTP/1.0 200 OK\nX: y\n\nReply = { version = \"9.0.0.0\" }"}, false, u"old"},
      {"no version key", {"HTTP/1.0 200 OK\r\n\r\nReply = { url = \"http://x\" }"}, false, u"old"},
      {"not data language", {"HTTP/1.0 200 OK\r\n\r\n<html>"}, false, u"old"},
      {"header line too long", {"HTTP/1.0 200 OK\r\nX: " + std::string(9000, 'a') + "\r\n\r\nReply = { version = \"9.0.0.0\" }"},
       false, u"old"},
      {"header too long",
       {"HTTP/1.0 200 OK\r\n" + [] {
          std::string h;
          // A hundred lines of 1005 bytes make about 100 KB. Each is far shorter than the
          // 9000-byte line of the row above, so here the sum is tested.
          for (int i = 0; i < 100; ++i) h += "X: " + std::string(1000, 'a') + "\r\n";
          return h;
        }() + "\r\nReply = { version = \"9.0.0.0\" }"},
       false, u"old"},
      {"body too long", {"HTTP/1.0 200 OK\r\n\r\nReply = { version = \"9.0.0.0\" }" + std::string(300 * 1024, ' ')}, false, u"old"},
      {"split anywhere", {"HTTP/1.0 20", "0 OK\r", "\n\r", "\nReply = { version", " = \"9.0.0.1\" }"}, false, u"9.0.0.1"},
      {"error after the body", {"HTTP/1.0 200 OK\r\n\r\nReply = { version = \"9.0.0.2\" }"}, true, u"9.0.0.2"},
  };
  for (const Case& c : cases) {
    cScriptedTransport transport;
    transport.reply = c.chunks;
    transport.failAtEnd = c.failAtEnd;
    cUpdateCheckResult reply;
    // Set beforehand, so a reply that is not read shows up as an untouched field.
    reply.version = u"old";
    EXPECT_TRUE(CheckForUpdate(transport, Address(u"http://u.org"), reply, u"A", u"1.0.0.0")) << c.what;
    EXPECT_EQ(reply.version, c.wantVersion) << c.what;
  }
}

TEST(UpdateCheck, FullChunksAppendInOrder) {
  // A body of three full 1024-byte chunks and a rest; "version" comes last, so it is
  // read only when every chunk arrived whole and in order.
  std::string body = "Reply = { ";
  for (int i = 0; i < 3; ++i) {
    std::string value;
    // Each value starts one letter later than the one before, so the three differ.
    for (int k = 0; k < 1000; ++k) value.push_back(char('a' + (k + i) % 26));
    body += "pad" + std::to_string(i) + " = \"" + value + "\", ";
  }
  body += "url = \"http://x\", version = \"2.0.0.0\" }";
  // The body is 10 + 3 x 1011 + 39 = 3082 bytes, which makes three full chunks and a rest of 10.
  // The rest begins exactly at the version number, so without it no version can be read.
  ASSERT_GT(body.size(), 3 * 1024u);
  cScriptedTransport transport;
  // The header travels alone, so the body's chunk borders fall on multiples of 1024.
  transport.reply = {"HTTP/1.0 200 OK\r\n\r\n"};
  for (std::size_t at = 0; at < body.size(); at += 1024) transport.reply.push_back(body.substr(at, 1024));
  cUpdateCheckResult reply;
  ASSERT_TRUE(CheckForUpdate(transport, Address(u"http://u.org"), reply, u"A", u"1.0.0.0"));
  EXPECT_EQ(reply.address, u"http://x");
  EXPECT_EQ(reply.version, u"2.0.0.0");
}

TEST(UpdateCheck, NoConnectionIsFalse) {
  cScriptedTransport transport;
  transport.refuse = true;
  cUpdateCheckResult reply;
  // False is kept for a connection that could not be made; the odd replies above still return
  // true.
  EXPECT_FALSE(CheckForUpdate(transport, Address(u"http://u.org"), reply, u"A", u"1.0.0.0"));
}

// A field that is missing or is not a string becomes empty and its notice stays in the list. Text
// that does not parse gives no notices at all, not those read up to the break.
TEST(Notices, ParseTheFirstList) {
  struct Case {
    const char* what;
    const char16_t* text;
    std::vector<cNotice> want;
  } cases[] = {
      {"two lists use the first",
       u"Notices = { list = { a = { title = \"T1\", content = \"C1\", link = \"https://a.org\" }, b = { title = \"T2\" } },\n"
       u"list = { c = { title = \"X\" } } }",
       {{u"T1", u"C1", u"https://a.org"}, {u"T2", u"", u""}}},
      {"empty list", u"Notices = { list = { } }", {}},
      {"no list", u"Notices = { other = { a = { title = \"T\" } } }", {}},
      {"missing link and a number title", u"Notices = { list = { n = { title = 5, content = \"c\" } } }", {{u"", u"c", u""}}},
      {"does not parse", u"Notices = { list = { a = { title = ", {}},
  };
  for (const Case& c : cases) {
    const std::vector<cNotice> got = ParseNoticeText(c.text);
    // Stops here on a different count, since the loop below indexes both lists.
    ASSERT_EQ(got.size(), c.want.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].title, c.want[i].title) << c.what;
      EXPECT_EQ(got[i].content, c.want[i].content) << c.what;
      EXPECT_EQ(got[i].link, c.want[i].link) << c.what;
    }
  }
}

TEST(Notices, GeometryFromTheLineHeight) {
  const cNoticeGeometry g = NoticeGeometry(16);
  EXPECT_EQ(g.margin, 5);
  EXPECT_EQ(g.titleHeight, 26);
  EXPECT_EQ(g.itemHeight, 93);
}

TEST(Notices, DownloadAsksThePathAndReadsUtf8) {
  cScriptedTransport transport;
  // The reply has no status line or header, unlike those of the update check. The escaped bytes
  // are UTF-8 for U+C0AC and U+C9C4, compared further down.
  transport.reply = {"Notices = { list = { a = { title = \"\xEC\x82\xAC\xEC\xA7\x84\" } } }"};
  const std::u16string text = DownloadNoticeText(transport, Address(u"https://n.org"), u"MorlavenPro");
  ASSERT_EQ(transport.log->requests.size(), 1u);
  EXPECT_EQ(transport.log->requests[0].method, "GET");
  EXPECT_EQ(transport.log->requests[0].path, "/notice/?app_id=MorlavenPro");
  EXPECT_EQ(transport.log->requests[0].userAgent, "Morlaven");
  EXPECT_EQ(transport.log->hosts[0], "n.org:443");
  const std::vector<cNotice> notices = ParseNoticeText(text);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, u"\uC0AC\uC9C4");
  // A failed read or an oversized reply gives nothing.
  cScriptedTransport failing;
  // The body is valid, so the failed read alone empties the result. The update check differs: it
  // keeps what came before the error.
  failing.reply = {"Notices = { list = { } }"};
  failing.failAtEnd = true;
  EXPECT_TRUE(DownloadNoticeText(failing, Address(u"http://n.org"), u"A").empty());
  cScriptedTransport big;
  // One byte above the limit drops the whole text; it is not cut to fit.
  big.reply = {std::string(kMaxBody + 1, ' ')};
  EXPECT_TRUE(DownloadNoticeText(big, Address(u"http://n.org"), u"A").empty());
}

TEST(Notices, CheckerHandsItsItemsOnceComplete) {
  // Ownership is shared with the checker, whose run uses the transport too.
  auto transport = std::make_shared<cScriptedTransport>();
  transport->reply = {"Notices = { list = { a = { title = \"T\", content = \"C\", link = \"https://a.org\" } } }"};
  // Atomic because the callback may come from the checker's own thread.
  std::atomic<int> told{0};
  cNoticeChecker checker(transport, Address(u"http://n.org"), u"MorlavenPro", [&] { ++told; });
  ASSERT_TRUE(checker.Start());
  // The items are taken after the run has ended, and the callback must have come exactly once by
  // then.
  ASSERT_TRUE(checker.WaitForEnd(5000));
  EXPECT_EQ(told.load(), 1);
  const std::vector<cNotice> items = checker.TakeItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].title, u"T");
}

TEST(Upload, BodyBytes) {
  const std::string b = "66DcbdwqZdquqltj62";
  // Without a caption there is no blank line and no "via"; the text starts with "From" instead.
  const std::u16string empty = BuildUploadMessage(u"", u"MorlavenPro", u"http://home.example.org");
  EXPECT_EQ(empty, u"From MorlavenPro(http://home.example.org)");
  const std::u16string captioned = BuildUploadMessage(u"\u00DCn\u00EFcode \uC0AC\uC9C4", u"MorlavenPro", u"http://h");
  EXPECT_EQ(captioned, u"\u00DCn\u00EFcode \uC0AC\uC9C4 \r\n\r\nvia MorlavenPro(http://h)");
  const std::string head = BuildUploadHead(2, captioned);
  // The parts come in the order privacy, message, file, and the head stops after the blank line
  // where the file's bytes follow. The literal is split before "code" because c is a hex digit and
  // would otherwise be read as part of the \xAF escape.
  EXPECT_EQ(head, "--" + b + "\r\n" +
                      "Content-Disposition: form-data; name=\"privacy\"\r\n\r\n"
                      "{\"value\":\"FRIENDS_OF_FRIENDS\"}\r\n" +
                      "--" + b + "\r\n" +
                      "Content-Disposition: form-data; name=\"message\"\r\n\r\n"
                      "\xC3\x9Cn\xC3\xAF" "code \xEC\x82\xAC\xEC\xA7\x84 \r\n\r\nvia MorlavenPro(http://h)\r\n" +
                      "--" + b + "\r\n" +
                      "Content-Disposition: form-data; name=\"userfile\"; filename=\"test.png\"\r\n"
                      "Content-Type: image/jpg\r\n\r\n");
  // The leading line break ends the file's bytes, and the two dashes after the boundary close the
  // multipart body.
  EXPECT_EQ(BuildUploadTail(), "\r\n--" + b + "--\r\n");
  const char* privacy[] = {"EVERYONE", "ALL_FRIENDS", "FRIENDS_OF_FRIENDS", "SELF", "EVERYONE", "EVERYONE"};
  // Indexes 4 and -1 lie outside the named choices and fall back to EVERYONE.
  const int index[] = {0, 1, 2, 3, 4, -1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(PrivacyValue(index[i]), privacy[i]) << index[i];
}

TEST(Upload, ExtensionsAndIds) {
  // Case does not matter and the last dot decides, so a.b.png passes. In the last path the dot
  // belongs to a folder and the file itself has no extension.
  struct Ext {
    const char16_t* path;
    bool ok;
  } exts[] = {{u"C:\\p\\PICTURE.JPG", true}, {u"picture.jpeg", false}, {u"picture.bmp", false},
              {u"a.b.png", true},             {u"x.Tif", true},         {u"C:\\a.jpg\\noext", false}};
  for (const Ext& e : exts) EXPECT_EQ(IsUploadExtension(e.path), e.ok) << Utf16ToUtf8(e.path);
  // An id counts only as a quoted, closed, non-empty string of digits. The row with 33 digits is
  // refused for its length. The id later becomes part of a page address, where other characters
  // could change the path.
  struct Id {
    const char* reply;
    const char* want;  // null: none
  } ids[] = {{"{\"id\":\"123\"}", "123"},
             {"{\"id\":\"123\",\"post_id\":\"9_9\"}", "123"},
             {"{\"id\":\"12a\"}", nullptr},
             {"{\"id\":\"\"}", nullptr},
             {"{\"id\":123}", nullptr},
             {"{\"id\":\"x/../../evil\"}", nullptr},
             {"{\"id\":\"123456789012345678901234567890123\"}", nullptr},
             {"{\"error\":\"no\"}", nullptr},
             {"{\"id\":\"12", nullptr}};
  for (const Id& c : ids) {
    const std::optional<std::string> got = ExtractPhotoId(c.reply);
    if (c.want) {
      // Ends the test before an empty optional is read.
      ASSERT_TRUE(got.has_value()) << c.reply;
      EXPECT_EQ(*got, c.want);
    } else {
      EXPECT_FALSE(got.has_value()) << c.reply;
    }
  }
  EXPECT_EQ(PhotoPageAddress(u"www.example.com", "123"), u"https://www.example.com/photo.php?fbid=123");
}

TEST(Upload, StreamsTheFileWithTheTokenInTheHeaderOnly) {
  const std::filesystem::path file = TempFile("five.jpg", 5000);
  cScriptedTransport transport;
  transport.reply = {"{\"id\":\"4711\"}"};
  cUploadRequest request;
  ASSERT_TRUE(ParseServiceAddress(u"https://graph.example.com", request.apiHost));
  request.filePath = file.u16string();
  request.appName = u"MorlavenPro";
  request.homePage = u"http://h";
  // The space and the slash must be percent-encoded, so the target stays one segment of the path:
  // album%201%2Fx.
  request.targetId = u"album 1/x";
  request.accessToken = "SECRET-TOKEN";
  std::vector<cUploadProgress> reports;
  // Never set in this test; the upload runs to its end.
  std::atomic<bool> cancelled{false};
  const cUploadProgress result =
      UploadPhoto(transport, request, [&](const cUploadProgress& p) { reports.push_back(p); }, cancelled);
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(result.photoId, "4711");
  // The request leaves its privacy choice at the default, and the bytes must match those of index
  // 0.
  const std::string head = BuildUploadHead(0, BuildUploadMessage(u"", u"MorlavenPro", u"http://h"));
  const std::string tail = BuildUploadTail();
  ASSERT_EQ(transport.log->requests.size(), 1u);
  const cHttpRequest& sent = transport.log->requests[0];
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.path, "/album%201%2Fx/photos");
  // The length is announced with the request, so it must equal head, file and tail together.
  EXPECT_EQ(sent.bodyLength, head.size() + tail.size() + 5000);
  EXPECT_EQ(transport.log->hosts[0], "graph.example.com:443");
  // Head, one 5000-byte chunk, tail.
  EXPECT_EQ(transport.log->sendSizes, (std::vector<std::size_t>{head.size(), 5000, tail.size()}));
  std::string body = head;
  // Repeats the pattern TempFile wrote.
  for (int i = 0; i < 5000; ++i) body.push_back(char('A' + i % 26));
  EXPECT_EQ(transport.log->sent, body + tail);
  // The token is in one header and nowhere else.
  int tokenHeaders = 0;
  for (const std::string& h : sent.headers)
    if (h.find("SECRET-TOKEN") != std::string::npos) {
      EXPECT_EQ(h, "Authorization: Bearer SECRET-TOKEN");
      ++tokenHeaders;
    }
  EXPECT_EQ(tokenHeaders, 1);
  EXPECT_EQ(sent.path.find("SECRET"), std::string::npos);
  EXPECT_EQ(transport.log->sent.find("SECRET"), std::string::npos);
  // Range 0 .. 4, one step to 4, "100%".
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports[0].kind, cUploadProgress::Started);
  // 5000 / 1024 is 4.88, and the range counts whole kilobytes, so it is 4.
  EXPECT_EQ(reports[0].rangeKb, 4);
  EXPECT_EQ(reports[1].kind, cUploadProgress::Sent);
  EXPECT_EQ(reports[1].positionKb, 4);
  EXPECT_EQ(reports[1].text, u"100%");
  std::filesystem::remove(file);
}

TEST(Upload, RefusalsAndCancel) {
  // Three full chunks and 10 bytes leave part of the file unsent when the cancel comes at the
  // second chunk.
  const std::filesystem::path big = TempFile("big.png", 3 * kUploadChunk + 10);
  const std::filesystem::path bmp = TempFile("pic.bmp", 100);
  cUploadRequest request;
  ASSERT_TRUE(ParseServiceAddress(u"https://graph.example.com", request.apiHost));
  request.accessToken = "T";
  std::atomic<bool> cancelled{false};

  // Another extension, or a missing file: nothing is opened.
  for (const std::filesystem::path& p : {bmp, std::filesystem::temp_directory_path() / "mv_online_missing.jpg"}) {
    cScriptedTransport transport;
    request.filePath = p.u16string();
    // The report function is empty here, so the upload has to manage without one.
    const cUploadProgress r = UploadPhoto(transport, request, {}, cancelled);
    EXPECT_TRUE(r.failed);
    // The refusal comes before a request is made, so the log stays empty.
    EXPECT_TRUE(transport.log->requests.empty());
  }

  // Cancel during the file: the tail is never sent.
  cScriptedTransport transport;
  transport.reply = {"{\"id\":\"1\"}"};
  transport.beforeSend = [&](std::size_t index) {
    // Sends are counted from 0: the head is 0, the first file chunk 1, and the flag is set as the
    // second chunk goes out.
    if (index == 2) cancelled = true;  // after the head and the first chunk
  };
  request.filePath = big.u16string();
  const cUploadProgress r = UploadPhoto(transport, request, {}, cancelled);
  EXPECT_TRUE(r.cancelled);
  // Without the closing boundary the body stays unfinished and shorter than its announced length.
  EXPECT_EQ(transport.log->sent.find(BuildUploadTail()), std::string::npos);

  // A reply without an id: failed, nothing to open.
  cScriptedTransport refused;
  refused.reply = {"{\"error\":{\"message\":\"no\"}}"};
  // The same flag is passed again; left set, it would cancel this upload as well.
  cancelled = false;
  const cUploadProgress r2 = UploadPhoto(refused, request, {}, cancelled);
  EXPECT_TRUE(r2.failed);
  EXPECT_TRUE(r2.photoId.empty());
  std::filesystem::remove(big);
  std::filesystem::remove(bmp);
}

TEST(Upload, UploaderRefusesASecondStartAndWithoutToken) {
  // Hands out whatever token it holds at the time of the call; it starts empty, so the first start
  // has none.
  struct Owner : cUploadTokenOwner {
    std::string token;
    std::string GetAccessToken() override { return token; }
  } owner;
  const std::filesystem::path file = TempFile("start.jpg", 20000);
  auto transport = std::make_shared<cScriptedTransport>();
  transport->reply = {"{\"id\":\"77\"}"};
  std::atomic<bool> release{false};
  // Blocks each send until release is set, which keeps the first upload running while the second
  // start is tried.
  transport->beforeSend = [&](std::size_t) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  cFacebookPhotoUploader uploader(transport, &owner);
  ASSERT_TRUE(ParseServiceAddress(u"https://graph.example.com", uploader.apiHost));
  uploader.filePath = file.u16string();
  // The refusal leaves filePath in place: the successful start below uses it without setting it
  // again.
  EXPECT_FALSE(uploader.Start());  // no token yet
  owner.token = "T";
  // Guards the reports, which may be added from the upload's thread while the test goes on.
  std::mutex lock;
  std::vector<cUploadProgress> reports;
  uploader.report = [&](const cUploadProgress& p) {
    std::lock_guard<std::mutex> hold(lock);
    reports.push_back(p);
  };
  ASSERT_TRUE(uploader.Start());
  EXPECT_TRUE(uploader.filePath.empty());  // the request was taken
  // Filled in again so the refusal below comes from the running upload and not from an empty path.
  uploader.filePath = file.u16string();
  EXPECT_FALSE(uploader.Start());  // refuses while running, without waiting
  // Has to come before the wait; otherwise the blocked send would use up its five seconds.
  release = true;
  ASSERT_TRUE(uploader.WaitForEnd(5000));
  std::lock_guard<std::mutex> hold(lock);
  ASSERT_FALSE(reports.empty());
  // Finished must be the last report, and it carries the photo id.
  EXPECT_EQ(reports.back().kind, cUploadProgress::Finished);
  EXPECT_EQ(reports.back().photoId, "77");
  std::filesystem::remove(file);
}

TEST(OnlineWorker, EndWaitsABoundedTimeForABlockedRun) {
  // The run outlives the test: its flag is shared with it, not on this stack.
  const auto release = std::make_shared<std::atomic<bool>>(false);
  // Created with new so that the destructor runs at a chosen point between two clock readings.
  auto* worker = new cOnlineWorker;
  // The run ignores the cancel flag it is given, so cancelling cannot end it; release alone does.
  // Its copy of the shared pointer keeps the flag alive after the test returns.
  ASSERT_TRUE(worker->Start([release](const std::atomic<bool>&) {
    while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }));
  // A second run is refused while the first is still going.
  EXPECT_FALSE(worker->Start([](const std::atomic<bool>&) {}));
  const auto start = std::chrono::steady_clock::now();
  delete worker;  // cancels, waits kEndWaitMs, leaves the run its own state
  // Release is set after this check, so a destructor that waited for the run to finish would never
  // get here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  *release = true;
}
