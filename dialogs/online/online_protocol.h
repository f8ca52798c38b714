#pragma once
// The texts the online services send and read: server addresses from the settings,
// the update request, capped HTTP replies, the update and notice replies, and the
// photo upload's multipart body. Platform-free; the sockets are the transport's.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Online {

// A server named by a setting: "http://host[:port]" or "https://host[:port]", with at
// most a trailing slash. Port 80 (443 for https) unless given.
struct cServiceAddress {
  bool secure = false;
  std::string host;
  std::uint16_t port = 80;
  // Scheme, host and the port as written ("http://example.org:8080"): the start of an
  // absolute address.
  std::string origin;
};
// False for an empty setting (the service is off) and for anything that is not such an
// address (a path, another scheme, blanks, a user name, a bad port).
bool ParseServiceAddress(std::u16string_view setting, cServiceAddress& out);

// Wide text as 8-bit text of the "C" locale: ASCII kept, everything else '?'.
std::string WideToNarrowText(std::u16string_view text);
// Bytes widened one by one (ISO 8859-1), as the update reply is read.
std::u16string WidenBytes(std::string_view bytes);

// The update request for an absolute address: GET with the whole address as target.
std::u16string BuildUpdateRequest(std::u16string_view absoluteAddress);

// Limits on what a server may send: a longer line, header or body fails the exchange.
inline constexpr std::size_t kMaxHeaderLine = 8 * 1024;
inline constexpr std::size_t kMaxHeader = 64 * 1024;
inline constexpr std::size_t kMaxBody = 256 * 1024;

// A raw HTTP reply read from a socket in any chunks. Header lines end at a line feed;
// only an exact CR LF line ends the header (a server sending bare LF lines never
// reaches a body). The header is never interpreted.
class cReplyReader {
 public:
  // False, and the reader failed, once a limit is passed.
  bool Feed(const char* data, std::size_t size);
  bool Failed() const { return m_failed; }
  bool InBody() const { return m_inBody; }
  const std::string& Header() const { return m_header; }
  const std::string& Body() const { return m_body; }

 private:
  std::string m_line, m_header, m_body;
  bool m_inBody = false;
  bool m_failed = false;
};

// The update server's answer: the root's "url" and "version" strings. A body that is
// no text of the data language, or lacks a key, leaves that field untouched.
struct cUpdateCheckResult {
  std::u16string address;
  std::u16string version;
  // The version read is newer than the program's own (CheckForUpdate sets it).
  bool newer = false;
};
void ReadUpdateReply(std::string_view body, cUpdateCheckResult& reply);

// One notice of the home page.
struct cNotice {
  std::u16string title, content, link;
};
// The children of the root's first "list" node, whatever their names; their "title",
// "content" and "link" strings (missing ones empty). Nothing for a text that does not parse.
std::vector<cNotice> ParseNoticeText(std::u16string_view text);
// The home page's geometry for a text line height H: margin, title and item heights.
struct cNoticeGeometry {
  std::int32_t margin, titleHeight, itemHeight;
};
cNoticeGeometry NoticeGeometry(std::int32_t lineHeight);

// The photo upload.
inline constexpr std::string_view kUploadBoundary = "66DcbdwqZdquqltj62";
inline constexpr std::size_t kUploadChunk = 9062;
// "EVERYONE", "ALL_FRIENDS", "FRIENDS_OF_FRIENDS", "SELF"; any other index "EVERYONE".
std::string_view PrivacyValue(std::int32_t index);
// "<caption> \r\n\r\nvia <app>(<home>)", or "From <app>(<home>)" for an empty caption.
std::u16string BuildUploadMessage(std::u16string_view caption, std::u16string_view appName,
                                  std::u16string_view homePage);
// The multipart parts before the file's bytes, and after them.
std::string BuildUploadHead(std::int32_t privacyIndex, std::u16string_view message);
std::string BuildUploadTail();
// Files the service takes: extension (after the last point) "jpg", "tif" or "png",
// ASCII case folded.
bool IsUploadExtension(std::u16string_view path);
// The photo's id from the reply: after the first `id":` a quoted run of 1 to 32 digits;
// nothing for anything else.
std::optional<std::string> ExtractPhotoId(std::string_view reply);

}  // namespace Online
