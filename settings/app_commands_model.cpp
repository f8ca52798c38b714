/*
 * Works out the texts behind several program commands: names for new pictures, frame titles, web
 * addresses and the EXIF software tag. For a link, WebAddress has SiteOrigin check the configured
 * site, then appends a path and parameters that went through PercentEncode, which encodes the
 * UTF-8 bytes from Utf8. An unusable site gives an empty string, not an error. The picture counter
 * belongs to the caller and is changed only by ResolvePictureName.
 */
#include "settings/app_commands_model.h"

#include <algorithm>

#include "fileformats/exif/exif_info.h"

namespace AppCommands {

namespace {

// Folds only A to Z; other letters, accented ones included, must match exactly.
char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

bool EqualsAsciiNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

std::u16string Number(std::int64_t n) {
  std::u16string out;
  const bool negative = n < 0;
  // Adding 1 before negating avoids overflow for the lowest value, which has no positive
  // counterpart in 64 bits.
  std::uint64_t v = negative ? std::uint64_t(-(n + 1)) + 1 : std::uint64_t(n);
  // Runs at least once, so that 0 gives "0" and not an empty text.
  do {
    out.insert(out.begin(), char16_t(u'0' + v % 10));
    v /= 10;
  } while (v);
  if (negative) out.insert(out.begin(), u'-');
  return out;
}

std::string Utf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    // A complete pair is joined into one code point and takes both units.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // Half a pair has no UTF-8 form, so the replacement character stands in for it.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool HostChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
}

}  // namespace

std::u16string ProposedPictureName(std::u16string_view untitled, std::int32_t counter) {
  // Widened before adding 1, so the highest 32-bit counter does not overflow. Counter 0 proposes
  // number 1.
  return std::u16string(untitled) + u" " + Number(std::int64_t(counter) + 1);
}

// The counter moves on only when its proposed name is used. With counter 2 the proposal ends in 3:
// a blank entry returns it and makes the counter 3, and typing it in another case does the same
// but keeps the typed form. Any other name leaves the counter alone.
std::u16string ResolvePictureName(std::u16string_view entered, std::u16string_view untitled, std::int32_t& counter) {
  const std::u16string proposed = ProposedPictureName(untitled, counter);
  // Also true for an empty entry.
  const bool blank = std::all_of(entered.begin(), entered.end(), [](char16_t c) { return c == u' ' || c == u'\t'; });
  if (blank) {
    ++counter;
    return proposed;
  }
  if (EqualsAsciiNoCase(entered, proposed)) ++counter;
  return std::u16string(entered);
}

std::u16string FrameTitle(std::u16string_view title) {
  return std::u16string(title.substr(0, std::min(title.size(), kFrameTitleLength)));
}

std::string PercentEncode(std::u16string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned so that c >> 4 stays within 0 to 15 for bytes from 0x80 up. A space becomes
  // %20, and U+00E9 becomes %C3%A9.
  for (unsigned char c : Utf8(text)) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (keep) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Accepts http or https in any letter case, a host, an optional port and one closing slash;
// anything else gives an empty string. The scheme comes back in lower case without the slash, so
// callers append paths that begin with one.
std::string SiteOrigin(std::u16string_view setting) {
  std::u16string_view rest;
  std::string scheme;
  auto startsNoCase = [&](std::u16string_view prefix) {
    return setting.size() >= prefix.size() && EqualsAsciiNoCase(setting.substr(0, prefix.size()), prefix);
  };
  if (startsNoCase(u"https://")) {
    scheme = "https://";
    rest = setting.substr(8);
  } else if (startsNoCase(u"http://")) {
    scheme = "http://";
    rest = setting.substr(7);
  } else {
    return {};
  }
  // One trailing slash is allowed; nothing else after the host.
  if (!rest.empty() && rest.back() == u'/') rest.remove_suffix(1);
  const std::size_t colon = rest.find(u':');
  // Without a colon this is the whole rest, since substr stops at the end.
  const std::u16string_view host = rest.substr(0, colon);
  if (host.empty() || host.front() == u'.' || host.front() == u'-' || host.back() == u'.' || host.back() == u'-')
    return {};
  // A slash is not a host character, so a setting that carries a path is refused here.
  if (!std::all_of(host.begin(), host.end(), HostChar)) return {};
  if (colon != std::u16string_view::npos) {
    const std::u16string_view port = rest.substr(colon + 1);
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
      return {};
  }
  return scheme + Utf8(rest);
}

std::string WebAddress(WebLink link, const cLinkValues& v) {
  const std::string origin = SiteOrigin(link == WebLink::SisterSite ? v.sisterSite : v.site);
  if (origin.empty()) return {};
  // Encoded before joining, so that "&" or "=" inside a value cannot start another parameter.
  const std::string name = PercentEncode(v.name), version = PercentEncode(v.version),
                    lang = PercentEncode(v.languageTag);
  switch (link) {
    case WebLink::OnlineManual:
      return origin + "/tutorial/?name=" + name + "&version=" + version + "&lang=" + lang;
    case WebLink::QuickStartGuide:
      return origin + "/docs/manual/quickstart/?name=" + name + "&version=" + version + "&lang=" + lang;
    case WebLink::Support:
      return origin + "/support/?name=" + name + "&version=" + version;
    case WebLink::DesignCenter:
      return origin + "/design/?name=" + name + "&version=" + version;
    case WebLink::SisterSite:
      return origin + "/?name=" + name + "&version=" + version;
    case WebLink::ProductHome: {
      // Only the path uses the lower-case name; the name parameter keeps its case.
      std::u16string lower = v.name;
      for (char16_t& c : lower) c = LowerAscii(c);
      return origin + "/products/" + PercentEncode(lower) + "/?name=" + name + "&version=" + version;
    }
    case WebLink::Updates:
      return origin + "/updates.php?locale=" + std::to_string(v.locale) + "&app=" + name + "&version=" + version +
             "&lang=" + lang;
  }
  // Reached only by a value outside the cases above.
  return {};
}

std::u16string LinkVersionText(std::u16string_view dotted) {
  std::u16string out(dotted);
  std::replace(out.begin(), out.end(), u'.', u'-');
  return out;
}

// `version` must point to four numbers, joined with dots after the product name; null gives the
// product name alone.
std::string ExifSoftwareText(const std::int32_t* version) {
  std::string text(kExifProduct);
  if (!version) return text;
  text += ' ';
  for (int i = 0; i < 4; ++i) {
    if (i) text += '.';
    text += std::to_string(version[i]);
  }
  return text;
}

// Replaces the text of an existing software tag, or adds one in front of the model tag, or at the
// start when there is no model tag. The offsets are laid out last, once the tag holds its new
// text, and that step's result is the answer.
bool StampExifSoftwareTag(PictureFile::cExifInfo& record, const std::int32_t* version) {
  auto& tags = record.ifd0.tags;
  auto found = std::find_if(tags.begin(), tags.end(), [](const PictureFile::cExifTag& t) { return t.tag == kTagSoftware; });
  if (found == tags.end()) {
    auto model = std::find_if(tags.begin(), tags.end(), [](const PictureFile::cExifTag& t) { return t.tag == kTagModel; });
    PictureFile::cExifTag tag;
    tag.tag = kTagSoftware;
    tag.type = 2;  // ASCII
    // Inserting can move the tags in memory, so `found` is taken anew from the result.
    found = tags.insert(model != tags.end() ? model : tags.begin(), tag);
  }
  PictureFile::cExifInfo::SetTagText(*found, ExifSoftwareText(version));
  return record.LayoutOffsets(false);
}

}  // namespace AppCommands
