/*
 * Turns settings, server replies and upload details into the texts and values of the online
 * exchanges, without touching a socket. A setting becomes a cServiceAddress, whose origin starts
 * the update request's address; the raw reply then passes through cReplyReader, and
 * ReadUpdateReply picks its keys from the body. An upload body is BuildUploadHead, the file's
 * bytes and BuildUploadTail in that order, joined by the shared kUploadBoundary. Bad input gives
 * false, an empty result or an untouched field. Only cReplyReader carries state from one call to
 * the next.
 */
#include "dialogs/online/online_protocol.h"

#include "foundation/asl.h"
#include "foundation/utf.h"
#include "settings/app_commands_model.h"

namespace Online {

namespace {

// Folds A to Z alone, independent of the locale: 'Q' (81) becomes 'q' (113), while an accented
// letter stays as it is.
char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// The string value of a node's child; empty when missing or not a string.
std::u16string ChildString(const AS::cLanguage::cNode& node, const char16_t* name) {
  const AS::cLanguage::cNode* child = node.FindChild(name);
  if (!child || child->GetType() != AS::cLanguage::cNode::String) return {};
  return std::u16string(child->GetString().View());
}

}  // namespace

bool ParseServiceAddress(std::u16string_view setting, cServiceAddress& out) {
  // The host and port rules are the web links' own; a service adds only the port's range.
  const std::string origin = AppCommands::SiteOrigin(setting);
  if (origin.empty()) return false;
  const bool secure = origin.compare(0, 8, "https://") == 0;
  const std::string_view rest = std::string_view(origin).substr(secure ? 8 : 7);
  const std::size_t colon = rest.find(':');
  std::uint32_t port = secure ? 443 : 80;
  if (colon != std::string_view::npos) {
    port = 0;
    for (char c : rest.substr(colon + 1)) port = port * 10 + std::uint32_t(c - '0');
    // Port 0 and anything above 65535 are refused here, before the cast to 16 bits could wrap
    // 65536 to 0.
    if (port == 0 || port > 65535) return false;
  }
  out.secure = secure;
  out.host.clear();
  for (char c : rest.substr(0, colon)) out.host.push_back(char(LowerAscii(char16_t(c))));
  out.port = static_cast<std::uint16_t>(port);
  out.origin = (secure ? "https://" : "http://") + out.host;
  // A port given in the setting stays in the origin even when it is the scheme's default; one left
  // out is not added.
  if (colon != std::string_view::npos) out.origin += ":" + std::to_string(port);
  return true;
}

std::string WideToNarrowText(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (char16_t c : text) narrow.push_back(c < 0x80 ? char(c) : '?');
  return narrow;
}

std::u16string WidenBytes(std::string_view bytes) {
  std::u16string wide;
  wide.reserve(bytes.size());
  // Without the step through unsigned char, a signed char 0xE9 would widen to 0xFFE9 instead of
  // 0x00E9.
  for (char b : bytes) wide.push_back(char16_t(static_cast<unsigned char>(b)));
  return wide;
}

// HTTP/1.0 lets the end of the connection mark the end of the reply, which is how CheckForUpdate
// reads it. The last bare CR LF ends the header.
std::u16string BuildUpdateRequest(std::u16string_view absoluteAddress) {
  std::u16string request = u"GET ";
  request += absoluteAddress;
  request += u" HTTP/1.0\r\n";
  request += u"From: \r\n";
  request += u"Referer: Zelvik Application\r\n";
  request += u"User-Agent: Zelvik Update Client Ver 0.1\r\n";
  request += u"\r\n";
  return request;
}

// Collects bytes in m_line until a line feed, then moves the line to m_header. As m_line survives
// between calls, a CR at the end of one chunk still pairs with the LF that starts the next. A
// failure is final: later calls return false at once.
bool cReplyReader::Feed(const char* data, std::size_t size) {
  if (m_failed) return false;
  std::size_t i = 0;
  while (!m_inBody && i < size) {
    const char c = data[i++];
    m_line.push_back(c);
    if (c == '\n') {
      if (m_header.size() + m_line.size() > kMaxHeader) {
        m_failed = true;
        return false;
      }
      m_header += m_line;
      // The blank line itself is kept in m_header; the bytes after it, even in this same chunk,
      // belong to the body.
      m_inBody = m_line == "\r\n";
      m_line.clear();
    } else if (m_line.size() > kMaxHeaderLine) {
      m_failed = true;
      return false;
    }
  }
  if (i < size) {
    // Checked before appending, so m_body never grows past kMaxBody; exactly kMaxBody bytes still
    // pass.
    if (m_body.size() + (size - i) > kMaxBody) {
      m_failed = true;
      return false;
    }
    m_body.append(data + i, size - i);
  }
  return true;
}

void ReadUpdateReply(std::string_view body, cUpdateCheckResult& reply) {
  AS::cLanguage document;
  const std::u16string text = WidenBytes(body);
  if (!document.Parse(text.data(), text.size())) return;
  const AS::cLanguage::cNode& root = document.GetRoot();
  if (const AS::cLanguage::cNode* url = root.FindChild(u"url"); url && url->GetType() == AS::cLanguage::cNode::String)
    reply.address = std::u16string(url->GetString().View());
  if (const AS::cLanguage::cNode* v = root.FindChild(u"version"); v && v->GetType() == AS::cLanguage::cNode::String)
    reply.version = std::u16string(v->GetString().View());
}

std::vector<cNotice> ParseNoticeText(std::u16string_view text) {
  std::vector<cNotice> notices;
  AS::cLanguage document;
  if (!document.Parse(text.data(), text.size())) return notices;
  const AS::cLanguage::cNode* list = document.GetRoot().FindChild(u"list");
  if (!list) return notices;
  // Each child yields a notice, even one without any of the three strings, so the result has as
  // many entries as the list.
  for (std::size_t i = 0; i < list->GetChildCount(); ++i) {
    const AS::cLanguage::cNode& item = *list->GetChild(i);
    notices.push_back({ChildString(item, u"title"), ChildString(item, u"content"), ChildString(item, u"link")});
  }
  return notices;
}

cNoticeGeometry NoticeGeometry(std::int32_t lineHeight) {
  // Integer division rounds down: a line height of 16 gives margin 5, title height 26 and item
  // height 15 + 48 + 30 = 93.
  const std::int32_t m = lineHeight / 3;
  return {m, lineHeight + 10, m * 3 + 3 * lineHeight + 30};
}

std::string_view PrivacyValue(std::int32_t index) {
  switch (index) {
    case 1:
      return "ALL_FRIENDS";
    case 2:
      return "FRIENDS_OF_FRIENDS";
    case 3:
      return "SELF";
    default:
      return "EVERYONE";
  }
}

std::u16string BuildUploadMessage(std::u16string_view caption, std::u16string_view appName,
                                  std::u16string_view homePage) {
  std::u16string message;
  if (caption.empty()) {
    message = u"From ";
  } else {
    message = caption;
    message += u" \r\n\r\nvia ";
  }
  message += appName;
  message += u"(";
  message += homePage;
  message += u")";
  return message;
}

// Ends with the blank line after the file part's headers, so the file's bytes must follow
// directly.
std::string BuildUploadHead(std::int32_t privacyIndex, std::u16string_view message) {
  const std::string boundary = "--" + std::string(kUploadBoundary) + "\r\n";
  std::string head;
  head += boundary;
  head += "Content-Disposition: form-data; name=\"privacy\"\r\n\r\n";
  head += "{\"value\":\"" + std::string(PrivacyValue(privacyIndex)) + "\"}\r\n";
  head += boundary;
  head += "Content-Disposition: form-data; name=\"message\"\r\n\r\n";
  head += Utf16ToUtf8(message) + "\r\n";
  head += boundary;
  head += "Content-Disposition: form-data; name=\"userfile\"; filename=\"test.png\"\r\n";
  head += "Content-Type: image/jpg\r\n\r\n";
  return head;
}

// The leading CR LF closes the file's bytes and is not part of the picture; the two dashes after
// the boundary mark the end of the whole body.
std::string BuildUploadTail() { return "\r\n--" + std::string(kUploadBoundary) + "--\r\n"; }

bool IsUploadExtension(std::u16string_view path) {
  const std::size_t dot = path.rfind(u'.');
  if (dot == std::u16string_view::npos) return false;
  const std::u16string_view ext = path.substr(dot + 1);
  // Four-letter forms such as "jpeg" are refused here.
  if (ext.size() != 3) return false;
  std::u16string lower;
  for (char16_t c : ext) lower.push_back(LowerAscii(c));
  return lower == u"jpg" || lower == u"tif" || lower == u"png";
}

std::optional<std::string> ExtractPhotoId(std::string_view reply) {
  const std::size_t k = reply.find("id\":");
  // k + 4 is the opening quote and k + 5 the first digit. In {"id":"123"} k is 2, the quotes stand
  // at 6 and 10, and the id is the 3 characters between them. A blank after the colon gives
  // nothing.
  if (k == std::string_view::npos || k + 4 >= reply.size() || reply[k + 4] != '"') return std::nullopt;
  const std::size_t end = reply.find('"', k + 5);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view id = reply.substr(k + 5, end - (k + 5));
  if (id.empty() || id.size() > 32) return std::nullopt;
  for (char c : id)
    if (c < '0' || c > '9') return std::nullopt;
  return std::string(id);
}

}  // namespace Online
