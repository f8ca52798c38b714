/*
 * Works out the frame's decisions on plain values: layout selection, bar and popup sizes, tab
 * menus, decoded requests, home page geometry and window switcher steps. No function here opens a
 * file, touches a window or keeps state between calls, so there is no required call order.
 * Requests arrive as a command string or a byte block and are decoded into structs; decoding does
 * not judge the contents, as the path and name rules are separate tests on the resulting strings.
 * Both decoding and those tests share one ASCII case folding.
 */
#include "app/mainframe/core/workspace_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "resources/resource_ids.h"

namespace WorkspaceModel {

// ---- named layouts ----

std::int64_t CurrentAfterDelete(std::int64_t current, std::size_t deleted) {
  // A negative index means no current layout and passes through; it must return before the
  // unsigned cast, which would make it a huge index.
  if (current < 0) return current;
  const std::uint64_t c = std::uint64_t(current);
  if (c == deleted) return -1;
  // The layouts after the deleted one move down by one; the current one with them.
  if (deleted < c) return current - 1;
  return current;
}

// Only a truly empty entry takes the fallback; a name of spaces is kept as typed.
std::u16string NewLayoutName(const std::u16string& entered, const std::u16string& fallback) {
  return entered.empty() ? fallback : entered;
}

cToolAttrSizes ResetToolAttrSizes(std::int32_t fontHeight) {
  // For a font height of 12 this gives 212, and the wide entry below becomes 318; multiplying by 3
  // before halving keeps the odd pixel.
  const std::int32_t w = 17 * fontHeight + 8;
  return {{w, w}, {w, w}, {3 * w / 2, w}};
}

cPoint ToolAttrSizeForPageKind(const cToolAttrSizes& sizes, std::int32_t pageKind) {
  if (pageKind == 1) return sizes.browseAndView;
  // Kinds 7 to 9 share one size; a kind not tested here, unknown ones included, falls through to
  // the editing size.
  if (pageKind >= 7 && pageKind <= 9) return sizes.batch;
  return sizes.edit;
}

// ---- tabs ----

cPoint TabPopupSize(cPoint picture) {
  // Each side is first raised to the square's side, so a 400 x 100 picture counts as 400 x 160 and
  // gives 160 x 64, while one smaller than the square on both sides gets the full square. This
  // also keeps the divisors above zero, and 64 bits keep the products from overflowing.
  const std::int64_t w = std::max<std::int64_t>(picture.x, kPopupSide);
  const std::int64_t h = std::max<std::int64_t>(picture.y, kPopupSide);
  // Fitted into the square: the longer side becomes 160.
  if (w >= h) return {kPopupSide, std::int32_t(std::max<std::int64_t>(1, h * kPopupSide / w))};
  return {std::int32_t(std::max<std::int64_t>(1, w * kPopupSide / h)), kPopupSide};
}

std::int32_t TabPopupLeft(std::int32_t tabCentreX, std::int32_t popupWidth) {
  return std::max<std::int32_t>(0, tabCentreX - popupWidth / 2);
}

// A 0 entry separates groups. An editing tab among three gives find, 0, close, close all, close
// all but this, 0, new; a home tab among three gives only close all but this, 0, new.
std::vector<std::int32_t> TabMenuItems(ChildKind kind, std::int32_t tabCount) {
  std::vector<std::int32_t> items;
  if (kind == ChildKind::Editing || kind == ChildKind::View) items.push_back(ID_BROWSE_FIND_CURRENT_FILE);
  bool closeAdded = false;
  if (kind != ChildKind::Home && kind != ChildKind::None) {
    if (!items.empty()) items.push_back(0);
    items.push_back(ID_WINDOW_CLOSE);
    closeAdded = true;
  }
  if (tabCount >= 3) {
    if (!items.empty() && !closeAdded) items.push_back(0);
    if (kind != ChildKind::Home) items.push_back(ID_WINDOW_CLOSE_ALL);
    items.push_back(ID_WINDOW_CLOSE_ALL_BUT_THIS);
  }
  if (!items.empty()) items.push_back(0);
  items.push_back(ID_FILE_NEW);
  return items;
}

// ---- DDE execute commands ----

namespace {

// Folds ASCII letters only; other letters must match exactly.
char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool EqualFolded(const char16_t* a, const char16_t* b, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
    // Both strings end here together. A shorter string already differs at its terminator, so
    // neither is read past its end.
    if (!a[i]) return true;
  }
  return true;
}

std::size_t Length(const char16_t* s) {
  std::size_t n = 0;
  while (s[n]) ++n;
  return n;
}

}  // namespace

cDdeRequest ParseDdeExecute(const char16_t* command) {
  cDdeRequest request;
  if (!command) return request;
  const std::size_t length = Length(command);
  static constexpr char16_t kClipboard[] = u"[open_from_clipboard()]";
  // The lengths must agree as well, so text after the closing bracket prevents a match.
  if (length == Length(kClipboard) && EqualFolded(command, kClipboard, length)) {
    request.command = DdeCommand::OpenFromClipboard;
    return request;
  }
  DdeCommand kind = DdeCommand::None;
  if (length >= 7 && EqualFolded(command, u"[open(\"", 7)) kind = DdeCommand::Open;
  else if (length >= 7 && EqualFolded(command, u"[edit(\"", 7)) kind = DdeCommand::Edit;
  // Seven units of prefix and three of closing leave at least one unit of path at length 11;
  // anything shorter returns the default request.
  if (kind == DdeCommand::None || length < 11) return request;
  request.command = kind;
  // For [open("C:\a.psd")] the length is 18, so 8 units from index 7 are the path. The closing
  // three are dropped by count.
  request.path.assign(command + 7, length - 10);
  return request;
}

// ---- the companion record ----

namespace {

// Reads little-endian units byte by byte, so the data needs no alignment. It stops at a zero or
// after the given units, so a field filled to the end needs no terminator; the caller guarantees
// the bytes exist.
std::u16string ReadText(const unsigned char* data, std::size_t offset, std::size_t units) {
  std::u16string text;
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t c = char16_t(data[offset + 2 * i] | (data[offset + 2 * i + 1] << 8));
    if (!c) break;
    text.push_back(c);
  }
  return text;
}

std::int32_t ReadInt(const unsigned char* data, std::size_t offset) {
  const std::uint32_t v = std::uint32_t(data[offset]) | (std::uint32_t(data[offset + 1]) << 8) |
                          (std::uint32_t(data[offset + 2]) << 16) | (std::uint32_t(data[offset + 3]) << 24);
  return std::int32_t(v);
}

bool IsDeviceName(std::u16string name) {
  // The base name before any extension, letters folded.
  const std::size_t dot = name.find(u'.');
  // The extension goes before the trailing spaces, so "con .txt" is also reduced to "con".
  if (dot != std::u16string::npos) name.resize(dot);
  while (!name.empty() && (name.back() == u' ')) name.pop_back();
  for (char16_t& c : name) c = Fold(c);
  static constexpr const char16_t* kNames[] = {u"con", u"prn", u"aux", u"nul", u"conin$", u"conout$"};
  for (const char16_t* device : kNames)
    if (name == device) return true;
  if (name.size() == 4 && (name.compare(0, 3, u"com") == 0 || name.compare(0, 3, u"lpt") == 0) &&
      name[3] >= u'0' && name[3] <= u'9')
    return true;
  return false;
}

}  // namespace

bool ReadCompanionRecord(const void* data, std::size_t size, cCompanionRecord& record) {
  // Reset first, so a refused block leaves no values from an earlier record.
  record = cCompanionRecord{};
  if (!data || size < kCompanionRecordSize) return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  // Offsets are in bytes but lengths in 16-bit units: 260 units take 520 bytes, 32 take 64. The
  // flags use one byte of a four-byte slot. The last read ends at byte 1780, which the size check
  // above must cover.
  record.documentPath = ReadText(bytes, 0, 260);
  record.capturePath = ReadText(bytes, 520, 260);
  record.reducedPath = ReadText(bytes, 1040, 260);
  record.language = ReadText(bytes, 1560, 32);
  record.toolName = ReadText(bytes, 1624, 32);
  record.objectName = ReadText(bytes, 1688, 32);
  record.quality = ReadInt(bytes, 1752);
  record.writeReduced = bytes[1756] != 0;
  record.reducedWidth = ReadInt(bytes, 1760);
  record.reducedHeight = ReadInt(bytes, 1764);
  record.resize = bytes[1768] != 0;
  record.width = ReadInt(bytes, 1772);
  record.height = ReadInt(bytes, 1776);
  return true;
}

bool IsPlainLanguageName(const std::u16string& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (c < 0x20 || c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
        c == u'>' || c == u'|')
      return false;
  // Two dots in a row are refused anywhere, so "a..b" fails too.
  return name.find(u"..") == std::u16string::npos && !IsDeviceName(name);
}

bool IsSafeCapturePath(const std::u16string& path) {
  // A drive letter, a colon and a separator: nothing relative, UNC or device-like.
  if (path.size() < 4) return false;
  const char16_t drive = Fold(path[0]);
  if (drive < u'a' || drive > u'z' || path[1] != u':' || (path[2] != u'\\' && path[2] != u'/')) return false;
  // The search starts at index 2 to pass over the drive's own colon.
  if (path.find(u':', 2) != std::u16string::npos) return false;  // no streams
  std::size_t start = 3;
  // Equality is allowed so that a trailing separator, as in "C:\a\", yields one last empty part,
  // which is refused below.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of(u"\\/", start);
    if (end == std::u16string::npos) end = path.size();
    const std::u16string part = path.substr(start, end - start);
    if (part == u".." || part == u"." || IsDeviceName(part)) return false;
    for (char16_t c : part)
      if (c < 0x20 || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|') return false;
    if (end == path.size()) return !part.empty();
    if (part.empty()) return false;  // doubled separators
    start = end + 1;
  }
  return false;
}

// Names match exactly, case included; 0 means no such tool.
std::int32_t CompanionToolCommand(const std::u16string& name) {
  static const struct {
    const char16_t* name;
    std::int32_t command;
  } kTools[] = {{u"Select", ID_TOOL_SELECT}, {u"Browse", ID_TOOL_BROWSE}, {u"Gradation", ID_TOOL_GRADATION_FILL},
                {u"Style", ID_TOOL_STYLE},   {u"Text", ID_TOOL_TEXT},     {u"Brush", ID_TOOL_BRUSH}};
  for (const auto& tool : kTools)
    if (name == tool.name) return tool.command;
  return 0;
}

bool WritesReducedCapture(const cCompanionRecord& record, cPoint capture) {
  // Both sides must be strictly smaller: 400 x 600 from an 800 x 600 capture is not written.
  return record.writeReduced && record.reducedWidth > 0 && record.reducedHeight > 0 &&
         record.reducedWidth < capture.x && record.reducedHeight < capture.y;
}

// ---- home page ----

cHomeLayout LayoutHomePage(std::int32_t W, std::int32_t H, std::int32_t f, std::int32_t lh, bool withNotices) {
  cHomeLayout layout;
  layout.label = {12, H - lh - 150};
  layout.logo = {12, 4 * f - 5};
  layout.title = {54, 3 * f};
  const std::int32_t width = W - f / 4 - 8;
  // The bottom edge works out to H - lh - 150, the label's top, so the label sits between the two
  // lists.
  layout.startList = cRect(8, 7 * f, 8 + width, 7 * f + (H - lh - 150 - 7 * f));
  layout.recentList = cRect(8, H - 150, 8 + width, H - 150 + 142);
  if (withNotices) {
    // The notices take the right third of the start band, 8 pixels apart: at least 200
    // wide, but never more than half of it.
    const std::int32_t noticeWidth = std::max(std::min(200, width / 2), width / 3);
    // Copied before the start list is narrowed, so the notices keep its original right edge. With
    // a width of 989 they take 329; with 300 they take 150, the half limit.
    layout.noticeList = layout.startList;
    layout.noticeList.left = layout.startList.right - noticeWidth;
    layout.startList.right = layout.noticeList.left - 8;
  }
  return layout;
}

std::array<cQuad, 3> HomeEmblem(std::int32_t height, cPoint childOrigin) {
  static constexpr std::int32_t kUnits[3][4][2] = {
      {{1, -1}, {1, -9}, {9, -9}, {9, -1}},
      {{-1, -1}, {-9, -1}, {-9, -13}, {-1, -13}},
      {{-9, 1}, {13, 1}, {13, 9}, {-9, 9}},
  };
  const float theta = -3.14159265358979f / 4.0f;
  const float c = std::cos(theta), s = std::sin(theta);
  const float scale = float(height) / 6.0f;
  // The centre is half the height on both axes, then moved into the child's coordinates.
  const float cx = float(height) / 2.0f - float(childOrigin.x);
  const float cy = float(height) / 2.0f - float(childOrigin.y);
  std::array<cQuad, 3> quads{};
  for (int q = 0; q < 3; ++q)
    for (int p = 0; p < 4; ++p) {
      const float x = float(kUnits[q][p][0]), y = float(kUnits[q][p][1]);
      const float rx = x * c - y * s;
      const float ry = x * s + y * c;
      const float px = scale * rx + cx;
      const float py = scale * ry + cy;
      // The cast cuts toward zero: with height 60 and origin 0, the first corner's y of about
      // 15.86 becomes 15.
      quads[std::size_t(q)][std::size_t(p)] = {std::int32_t(px), std::int32_t(py)};
    }
  return quads;
}

// ---- window switcher ----

std::int32_t SwitcherRows(std::int64_t items, std::int32_t columns) {
  if (items <= 0) return 1;
  const std::int64_t c = std::max<std::int32_t>(1, columns);
  // Rounds up, then limits to three rows: 7 items in 3 columns need 3 rows, and 10 would need 4
  // but also get 3.
  return std::int32_t(std::clamp<std::int64_t>((items + c - 1) / c, 1, 3));
}

// Wraps at both ends: of 4 items, forward from 3 gives 0 and backward from 0 gives 3. With nothing
// current, forward starts at 0 but backward stays at -1.
std::int64_t SwitcherStep(std::int64_t current, std::int64_t count, bool backwards) {
  if (count <= 0) return -1;
  if (backwards) {
    if (current < 0) return -1;
    return current == 0 ? count - 1 : current - 1;
  }
  if (current < 0 || current + 1 >= count) return 0;
  return current + 1;
}

}  // namespace WorkspaceModel
