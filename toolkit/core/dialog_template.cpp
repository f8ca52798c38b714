#include "toolkit/core/dialog_template.h"

#include <algorithm>
#include <cstring>

namespace Window {

namespace {

// A reader of the template's little-endian words that notes running past the end.
struct cReader {
  const std::uint8_t* bytes;
  std::size_t size;
  std::size_t at = 0;
  bool bad = false;

  std::uint16_t Word() {
    if (at + 2 > size) {
      bad = true;
      return 0;
    }
    const std::uint16_t w = std::uint16_t(bytes[at] | (bytes[at + 1] << 8));
    at += 2;
    return w;
  }
  std::uint32_t Dword() {
    const std::uint32_t low = Word();
    return low | (std::uint32_t(Word()) << 16);
  }
  void Align4() { at = (at + 3) & ~std::size_t(3); }
  // A NUL-ended UTF-16 string.
  std::u16string String() {
    std::u16string text;
    for (std::uint16_t c = Word(); c != 0 && !bad; c = Word()) text.push_back(char16_t(c));
    return text;
  }
  // Empty (0), an ordinal (0xFFFF then the number) or a string.
  void NameOrOrdinal(std::u16string& name, std::uint16_t& ordinal) {
    name.clear();
    ordinal = 0;
    const std::size_t start = at;
    const std::uint16_t first = Word();
    if (first == 0) return;
    if (first == 0xFFFF) {
      ordinal = Word();
      return;
    }
    at = start;
    name = String();
  }
};

constexpr std::uint32_t kSetFont = 0x40, kShellFont = 0x48;

// Reads the extended template's header; the offsets of the control count, of the title
// and its end (after its NUL) and of the first control (before its alignment). False for
// another form or a short template.
bool ReadHeader(cReader& r, std::size_t& countAt, std::uint16_t& count, std::size_t* titleAt = nullptr,
                std::size_t* titleEnd = nullptr) {
  const std::uint16_t version = r.Word(), signature = r.Word();
  if (r.bad || version != 1 || signature != 0xFFFF) return false;
  r.Dword();  // help id
  r.Dword();  // extended style
  const std::uint32_t style = r.Dword();
  countAt = r.at;
  count = r.Word();
  for (int i = 0; i < 4; ++i) r.Word();  // x, y, cx, cy
  std::u16string name;
  std::uint16_t ordinal = 0;
  r.NameOrOrdinal(name, ordinal);  // menu
  r.NameOrOrdinal(name, ordinal);  // class
  if (titleAt) *titleAt = r.at;
  r.String();  // title
  if (titleEnd) *titleEnd = r.at;
  if ((style & kShellFont) == kSetFont || (style & kShellFont) == kShellFont) {
    r.Word();  // point size
    r.Word();  // weight
    r.Word();  // italic and character set
    r.String();
  }
  return !r.bad;
}

// A NUL-ended UTF-16 string as a template holds it.
void AppendString(std::vector<std::uint8_t>& out, const std::u16string& text) {
  for (char16_t c : text) {
    out.push_back(std::uint8_t(c & 0xFF));
    out.push_back(std::uint8_t(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
}

// Where a control's record and its class and text fields lie in the template.
struct cControlSpan {
  std::size_t start = 0, classAt = 0, classEnd = 0, textAt = 0, textEnd = 0;
  std::uint16_t textOrdinal = 0;  // a picture's ordinal in place of a text; 0 for a text
};

// Reads the next control's record (after its alignment); false for a short template.
bool ReadControl(cReader& r, std::size_t size, cTemplateControl& c, cControlSpan& span) {
  r.Align4();
  span.start = r.at;
  c.helpId = r.Dword();
  c.exStyle = r.Dword();
  c.style = r.Dword();
  c.x = std::int16_t(r.Word());
  c.y = std::int16_t(r.Word());
  c.cx = std::int16_t(r.Word());
  c.cy = std::int16_t(r.Word());
  c.id = r.Dword();
  span.classAt = r.at;
  r.NameOrOrdinal(c.className, c.classOrdinal);
  span.classEnd = span.textAt = r.at;
  r.NameOrOrdinal(c.text, span.textOrdinal);
  span.textEnd = r.at;
  const std::uint16_t extra = r.Word();
  r.at += extra;
  return !r.bad && r.at <= size;
}

bool IsComboBoxClass(const std::u16string& name, std::uint16_t ordinal) {
  if (ordinal == 0x85) return true;
  static constexpr char16_t kName[] = u"combobox";
  if (name.size() != 8) return false;
  for (std::size_t i = 0; i < 8; ++i) {
    const char16_t c = name[i] >= u'A' && name[i] <= u'Z' ? char16_t(name[i] - u'A' + u'a') : name[i];
    if (c != kName[i]) return false;
  }
  return true;
}

}  // namespace

bool ReplaceDropListClass(const std::uint8_t* bytes, std::size_t size, const std::u16string& className,
                          std::vector<std::uint8_t>& out) {
  constexpr std::uint32_t kKindMask = 0x0F, kDropDown = 0x02, kDropList = 0x03, kOwnerDraw = 0x30;
  if (bytes == nullptr || className.empty()) return false;
  cReader r{bytes, size};
  std::size_t countAt = 0;
  std::uint16_t count = 0;
  if (!ReadHeader(r, countAt, count)) return false;
  std::vector<std::uint8_t> result(bytes, bytes + r.at);
  bool replaced = false;
  for (std::uint16_t i = 0; i < count; ++i) {
    cTemplateControl c;
    cControlSpan span;
    if (!ReadControl(r, size, c, span)) return false;
    result.resize((result.size() + 3) & ~std::size_t(3), 0);
    const std::uint32_t kind = c.style & kKindMask;
    const bool swap = IsComboBoxClass(c.className, c.classOrdinal) && (kind == kDropList || kind == kDropDown) &&
                      (c.style & kOwnerDraw) == 0;
    if (!swap) {
      result.insert(result.end(), bytes + span.start, bytes + r.at);
      continue;
    }
    // The class is the one field that changes; the text after it needs only word alignment.
    result.insert(result.end(), bytes + span.start, bytes + span.classAt);
    AppendString(result, className);
    result.insert(result.end(), bytes + span.classEnd, bytes + r.at);
    replaced = true;
  }
  if (!replaced) return false;
  out = std::move(result);
  return true;
}

bool LeaveControlsOut(const std::uint8_t* bytes, std::size_t size, const std::vector<std::uint32_t>& ids,
                      std::vector<std::uint8_t>& kept, std::vector<cTemplateControl>& leftOut) {
  if (bytes == nullptr) return false;
  cReader r{bytes, size};
  std::size_t countAt = 0;
  std::uint16_t count = 0;
  if (!ReadHeader(r, countAt, count)) return false;

  std::vector<std::uint8_t> out(bytes, bytes + r.at);
  std::vector<cTemplateControl> out_left;
  std::uint16_t keptCount = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    cTemplateControl c;
    cControlSpan span;
    if (!ReadControl(r, size, c, span)) return false;
    if (std::find(ids.begin(), ids.end(), c.id) != ids.end()) {
      out_left.push_back(std::move(c));
      continue;
    }
    // Each control starts on a four-byte boundary of the template.
    out.resize((out.size() + 3) & ~std::size_t(3), 0);
    out.insert(out.end(), bytes + span.start, bytes + r.at);
    ++keptCount;
  }
  out[countAt] = std::uint8_t(keptCount & 0xFF);
  out[countAt + 1] = std::uint8_t(keptCount >> 8);
  kept = std::move(out);
  leftOut = std::move(out_left);
  return true;
}

bool ReplaceTemplateTexts(const std::uint8_t* bytes, std::size_t size, const std::u16string* title,
                          const std::function<bool(const cTemplateControl&, std::u16string&)>& textOf,
                          std::vector<std::uint8_t>& out) {
  if (bytes == nullptr) return false;
  cReader r{bytes, size};
  std::size_t countAt = 0, titleAt = 0, titleEnd = 0;
  std::uint16_t count = 0;
  if (!ReadHeader(r, countAt, count, &titleAt, &titleEnd)) return false;
  std::vector<std::uint8_t> result;
  if (title != nullptr) {
    // The font after the title needs only word alignment.
    result.assign(bytes, bytes + titleAt);
    AppendString(result, *title);
    result.insert(result.end(), bytes + titleEnd, bytes + r.at);
  } else {
    result.assign(bytes, bytes + r.at);
  }
  for (std::uint16_t i = 0; i < count; ++i) {
    cTemplateControl c;
    cControlSpan span;
    if (!ReadControl(r, size, c, span)) return false;
    // Each control starts on a four-byte boundary of the template.
    result.resize((result.size() + 3) & ~std::size_t(3), 0);
    std::u16string text;
    if (span.textOrdinal != 0 || !textOf(c, text)) {
      result.insert(result.end(), bytes + span.start, bytes + r.at);
      continue;
    }
    // The count of extra bytes after the text needs only word alignment.
    result.insert(result.end(), bytes + span.start, bytes + span.textAt);
    AppendString(result, text);
    result.insert(result.end(), bytes + span.textEnd, bytes + r.at);
  }
  out = std::move(result);
  return true;
}

}  // namespace Window
