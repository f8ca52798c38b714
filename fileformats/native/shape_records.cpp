// Records of the vector and text layers (shape part, stock shapes, paths, texts
// with their attribute table and paragraphs) and the fill, stroke and gradation
// records that other records embed.
#include <cmath>
#include <cstring>
#include <new>

#include "document/path.h"
#include "document/shape.h"
#include "document/text/text.h"
#include "fileformats/native/mv_file.h"
#include "raster/fill.h"
#include "raster/gradation.h"
#include "raster/stroke.h"

namespace Morlaven {

namespace {
// Each writer puts its number at the head of the record and knows only that one layout, while the
// readers branch on the number they find and so take older layouts too. Changing which fields a
// writer puts out, or their order, needs a higher number here and a new branch in the matching
// reader.
constexpr std::uint16_t kShapeVersion = 2;
constexpr std::uint16_t kFillVersion = 1;
constexpr std::uint16_t kStrokeVersion = 1;
constexpr std::uint16_t kStockShapeVersion = 3;
constexpr std::uint16_t kPathVersion = 2;
constexpr std::uint16_t kTextVersion = 2;
constexpr std::uint16_t kCharTableVersion = 0;
constexpr std::uint16_t kCharFormatVersion = 4;
constexpr std::uint16_t kParagraphVersion = 0;
constexpr std::uint16_t kGradationVersion = 0;
constexpr std::uint16_t kGradationFillVersion = 1;

// Geometry that a damaged file could make endless: outlines are flattened in
// steps of a few pixels, so coordinates are held to 2^20 pixels (thirty times
// the largest canvas) and corner counts to 65536.
constexpr float kMaxCoordinate = 1048576.0f;
constexpr std::int32_t kMaxCorners = 65536;
// NaN compares false and the infinities lie outside the range, so a value that passes is finite.
// Negative values within the range are accepted.
bool SaneCoordinate(float v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; }
}  // namespace

// --- shape part ---

bool cMvFile::WriteShape(cMvShape& shape) {
  // The order of the puts is the file layout, and ReadShape takes the fields back in the same
  // order. Stock shapes and paths embed this record ahead of their own fields, so a change here
  // alters their records as well.
  PutU16(kShapeVersion);
  if (!WriteGraphic(shape)) return false;
  PutF32(shape.size.x);
  PutF32(shape.size.y);
  PutU8(shape.fillEnabled);
  WriteFill(shape.fill);
  PutU8(shape.strokeEnabled);
  WriteShapeExtra(shape.stroke);
  return true;
}

// Version 0 holds a legacy graphic and a colour, version 1 a legacy graphic, a position and the
// current fields, version 2 the current graphic record and the current fields. A false return
// leaves the shape partly filled.
bool cMvFile::ReadShape(cMvShape& shape) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  if (!(version <= 1 ? ReadLegacyGraphic(shape) : ReadGraphic(shape))) return false;
  if (version == 1) {
    std::int32_t x = 0, y = 0;
    if (!Read(x) || !Read(y)) return false;
    shape.SetPosition(x, y);
  }
  // No size is stored in this layout, so it is taken from the picture size, which is asked for
  // only after the graphic has been read. fillEnabled is not touched here; ReadStockShape reads
  // that flag itself for its versions 0 and 1.
  if (version == 0) {
    std::uint32_t color = 0;
    if (!Read(color)) return false;
    shape.fill.color = color;
    const cPoint size = shape.GetPictureSize();
    shape.size = {float(size.x), float(size.y)};
    shape.strokeEnabled = 0;
    return true;
  }
  // The chain runs left to right and stops at the first failure, so its order must stay the byte
  // order of the record. The size is checked before the embedded fill and stroke are read.
  return Read(shape.size.x) && Read(shape.size.y) && SaneCoordinate(shape.size.x) &&
         SaneCoordinate(shape.size.y) && Read(shape.fillEnabled) && ReadFill(shape.fill) &&
         Read(shape.strokeEnabled) && ReadShapeExtra(shape.stroke);
}

// --- solid fill and stroke ---

void cMvFile::WriteFill(const Painter::cSolidFill& fill) {
  PutU16(kFillVersion);
  PutU8(fill.fillRule);
  PutU32(fill.color);
}

// Version 0 has no fill rule, and the object then keeps the rule it came with.
bool cMvFile::ReadFill(Painter::cSolidFill& fill) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  if (version >= 1 && !Read(fill.fillRule)) return false;
  return Read(fill.color);
}

void cMvFile::WriteShapeExtra(const Painter::cStrokeStyle& stroke) {
  // Eleven 32-bit values follow the version, 46 bytes in all. There is no length field, so a
  // reader that skips one value misreads everything after it.
  PutU16(kStrokeVersion);
  PutU32(stroke.color);
  PutF32(stroke.width);
  PutF32(stroke.offset);
  PutI32(stroke.dashStyle);
  PutI32(stroke.join);
  PutI32(stroke.startCap);
  PutI32(stroke.endCap);
  PutF32(stroke.anchorLength);
  PutF32(stroke.anchorWidth);
  PutI32(stroke.dashCap);
  // The further value travels as its 32 bits, so it comes back unchanged.
  PutF32(stroke.extra);
}

bool cMvFile::ReadShapeExtra(Painter::cStrokeStyle& stroke) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version) || !Read(stroke.color) || !Read(stroke.width)) return false;
  // The oldest layout has a single cap, which is used for both ends of the line. Offset, dash
  // style, anchor sizes, dash cap and the further value keep what the object already held.
  if (version == 0) {
    if (!Read(stroke.join) || !Read(stroke.startCap)) return false;
    stroke.endCap = stroke.startCap;
    return SaneCoordinate(stroke.width);
  }
  // The lengths are checked once the whole record has been read. The further value is left out of
  // the range check.
  return Read(stroke.offset) && Read(stroke.dashStyle) && Read(stroke.join) && Read(stroke.startCap) &&
         Read(stroke.endCap) && Read(stroke.anchorLength) && Read(stroke.anchorWidth) && Read(stroke.dashCap) &&
         Read(stroke.extra) && SaneCoordinate(stroke.width) && SaneCoordinate(stroke.offset) &&
         SaneCoordinate(stroke.anchorLength) && SaneCoordinate(stroke.anchorWidth);
}

// --- stock shapes ---

bool cMvFile::WriteStockShape(cMvStockShape& shape) {
  // This record's version is separate from that of the shape record inside it, so the two can be
  // raised independently.
  PutU16(kStockShapeVersion);
  if (!WriteShape(shape)) return false;
  PutI32(shape.shapeKind);
  PutI32(shape.cornerCount);
  PutF32(shape.innerRatio);
  PutF32(shape.cornerRadius.x);
  PutF32(shape.cornerRadius.y);
  PutU8(shape.relativeCorners);
  return true;
}

// Tests the area a shape would cover when drawn against the pixel limit; a limit of 0 switches the
// test off. The box is computed from the shape's own fields, so callers must have read all of them
// first.
bool cMvFile::RenderBoxAllowed(cMvShape& shape) {
  if (pixelByteLimit == 0) return true;
  const cRect box = shape.ComputeRenderBox();
  // Widening to 64 bits comes before the subtraction: a box from -2000000000 to 2000000000 is
  // 4000000000 wide, more than 32 bits can hold.
  return PixelsAllowed(std::int64_t(box.right) - box.left, std::int64_t(box.bottom) - box.top);
}

// Layouts grow by version: 0 and 1 repeat the fill flag, 0 adds a whole-number size, 2 and up
// carry the corner fields, and 3 adds the relative flag. Fields a version lacks keep the values
// the shape had before the call.
bool cMvFile::ReadStockShape(cMvStockShape& shape) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version) || !ReadShape(shape) || !Read(shape.shapeKind)) return false;
  // This flag comes after the shape record and replaces whatever ReadShape left in fillEnabled.
  if (version <= 1 && !Read(shape.fillEnabled)) return false;
  // Both the coordinate range and the pixel limit are tested before SetSize, so a refused size
  // never reaches the shape.
  if (version == 0) {
    std::int32_t w = 0, h = 0;
    if (!Read(w) || !Read(h) || !SaneCoordinate(float(w)) || !SaneCoordinate(float(h)) || !PixelsAllowed(w, h))
      return false;
    shape.SetSize(w, h);
  }
  if (version >= 2) {
    if (!Read(shape.cornerCount) || !Read(shape.innerRatio) || !Read(shape.cornerRadius.x) ||
        !Read(shape.cornerRadius.y))
      return false;
    // Version 2 radii are a hundredth of the current scale: a stored 0.25 becomes 25. The scaling
    // comes before the range check below, so a stored 20000 becomes 2000000 and is refused.
    if (version == 2) {
      shape.cornerRadius.x *= 100.0f;
      shape.cornerRadius.y *= 100.0f;
    }
    if (shape.cornerCount > kMaxCorners || !SaneCoordinate(shape.innerRatio) ||
        !SaneCoordinate(shape.cornerRadius.x) || !SaneCoordinate(shape.cornerRadius.y))
      return false;
  }
  if (version >= 3 && !Read(shape.relativeCorners)) return false;
  // The box depends on the size, stroke and corner values, so this test comes after the last field
  // and before the shape is invalidated.
  if (!RenderBoxAllowed(shape)) return false;
  shape.Invalidate();
  return true;
}

// --- paths ---

bool cMvFile::WritePath(cMvPath& path) {
  // After the shape come the number of sub-paths and, for each one, a closed flag, an anchor count
  // and the anchors. The counts let ReadPath find the end, as there are no end marks.
  PutU16(kPathVersion);
  if (!WriteShape(path)) return false;
  PutU32(std::uint32_t(path.subPaths.size()));
  for (const auto& sub : path.subPaths) {
    PutU8(sub->closed);
    PutU32(std::uint32_t(sub->anchors.size()));
    for (const Outline::cAnchor& a : sub->anchors) {
      PutF32(a.x);
      PutF32(a.y);
      PutF32(a.inHandle.x);
      PutF32(a.inHandle.y);
      PutF32(a.outHandle.x);
      PutF32(a.outHandle.y);
      PutU8(a.anchorType);
    }
  }
  return true;
}

// Sub-paths are appended to those already in the path, so the caller should pass one that has
// none. If reading fails midway, the sub-paths completed so far stay in it.
bool cMvFile::ReadPath(cMvPath& path) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version) || !ReadShape(path)) return false;
  // These versions store a position of their own after the shape record, and it replaces the one
  // ReadShape may have set.
  if (version <= 1) {
    std::int32_t x = 0, y = 0;
    if (!Read(x) || !Read(y)) return false;
    path.SetPosition(x, y);
  }
  std::uint32_t count = 0;
  // Five bytes is the least a sub-path can take: one for the closed flag and four for its anchor
  // count.
  if (!Read(count) || !CountFits(count, 5)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto sub = std::make_unique<Outline::cAnchorPath>();
    std::uint32_t anchors = 0;
    // An anchor takes 25 bytes, six 4-byte numbers and a type byte, in version 0 as well, where
    // the numbers are integers of the same width. The count is tested before the resize so that a
    // damaged one cannot ask for a huge array.
    if (!Read(sub->closed) || !Read(anchors) || !CountFits(anchors, 25)) return false;
    sub->anchors.resize(anchors);
    for (Outline::cAnchor& a : sub->anchors) {
      // The six numbers are gathered first because they share one conversion and one range check;
      // their order is the point, the incoming handle, then the outgoing handle.
      float v[6];
      for (float& f : v) {
        if (version == 0) {
          std::int32_t n = 0;
          if (!Read(n)) return false;
          f = float(n);
        } else if (!Read(f)) {
          return false;
        }
        if (!SaneCoordinate(f)) return false;
      }
      a.x = v[0];
      a.y = v[1];
      a.inHandle = {v[2], v[3]};
      a.outHandle = {v[4], v[5]};
      if (!Read(a.anchorType)) return false;
    }
    path.subPaths.push_back(std::move(sub));
  }
  if (!RenderBoxAllowed(path)) return false;
  path.Invalidate();
  return true;
}

// --- fonts and paragraphs ---

void cMvFile::WriteCharFormat(const cTextAttributeEntry& entry) {
  const cFontStyle& s = entry.style;
  PutU16(kCharFormatVersion);
  PutString(s.Typeface);
  PutF32(s.Size);
  PutF32(s.Width);
  PutU32(s.Color);
  PutI32(s.Style);
  PutI32(s.Kerning);
  PutI32(s.Tracking);
  PutI32(s.Leading);
  PutU32(std::uint32_t(entry.useCount));
}

// Size and width have been stored in four ways, and each is turned into the same pair of floats
// here. Version 0 puts the width first, while the current layout puts the size first.
bool cMvFile::ReadCharFormat(cTextAttributeEntry& entry) {
  cFontStyle& s = entry.style;
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version) || !ReadString(s.Typeface)) return false;
  if (version == 0) {
    std::int32_t w = 0, h = 0;
    if (!Read(w) || !Read(h)) return false;
    s.Width = float(w);
    s.Size = float(h);
  } else if (version <= 3) {
    std::int32_t height = 0;
    if (!Read(height)) return false;
    s.Size = float(height);
    // Up to version 2 the width is a percentage of the height: 50 with a height of 24 gives 12.
    // Version 3 stores a factor instead, so 0.5 gives the same 12.
    if (version <= 2) {
      std::int32_t percent = 0;
      if (!Read(percent)) return false;
      s.Width = float(percent) * s.Size / 100.0f;
    } else {
      float factor = 0;
      if (!Read(factor)) return false;
      s.Width = factor * s.Size;
    }
  } else if (!Read(s.Size) || !Read(s.Width)) {
    return false;
  }
  // Attributes are found again by comparing styles: a NaN size equals nothing,
  // not even itself, so such a damaged entry could never be written back.
  if (!std::isfinite(s.Size) || !std::isfinite(s.Width)) return false;
  if (!Read(s.Color) || !Read(s.Style)) return false;
  // Version 1 and older have no spacing fields, so the style keeps the values it was built with.
  if (version >= 2 && (!Read(s.Kerning) || !Read(s.Tracking) || !Read(s.Leading))) return false;
  std::uint32_t uses = 0;
  if (!Read(uses)) return false;
  entry.useCount += uses;
  return true;
}

void cMvFile::WriteCharFormatTable(const cMvText& text) {
  // Paragraphs refer to entries by their place in this table, so the cache must not be reordered
  // or changed between this call and the last WriteParagraph.
  PutU16(kCharTableVersion);
  PutU32(std::uint32_t(text.attributeCache.size()));
  for (const cTextAttributeEntry& e : text.attributeCache) WriteCharFormat(e);
}

// Fills the text's cache and, alongside it, a list of pointers in file order through which
// paragraphs look up their attributes. The pointers are kept while the cache grows, so it must be
// a container whose entries stay in place on push_back.
bool cMvFile::ReadCharFormatTable(cMvText& text, std::vector<cTextAttributeEntry*>& table) {
  std::uint16_t version = 0;
  std::uint32_t count = 0;
  // The per-entry size is a low estimate: the version tag, 16 bytes in legacy files and 2
  // otherwise, plus 16. Even the oldest entry holds five 32-bit values besides its typeface.
  if (!ReadRecordVersion(version) || !Read(count) || !CountFits(count, legacy ? 16 + 16 : 2 + 16))
    return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    text.attributeCache.push_back(cTextAttributeEntry{cFontStyle(), 0});
    table.push_back(&text.attributeCache.back());
    if (!ReadCharFormat(text.attributeCache.back())) return false;
  }
  return true;
}

namespace {

// The first table entry equal to the attribute; the table's count when none is.
std::uint16_t AttributePosition(const cMvText& text, const cTextAttributeEntry* attribute) {
  std::uint16_t i = 0;
  if (attribute)
    for (const cTextAttributeEntry& e : text.attributeCache) {
      // Styles are compared, not addresses, so entries with equal styles are all written as the
      // position of the first.
      if (e.style == attribute->style) return i;
      ++i;
    }
  return std::uint16_t(text.attributeCache.size());
}

// Positions run along the table with its end included: p mod (count + 1), the
// end meaning none.
cTextAttributeEntry* AttributeAt(const std::vector<cTextAttributeEntry*>& table, std::uint16_t p) {
  // The divisor is at least 1, so an empty table is no special case: the remainder is 0, which is
  // not below the size, and the result is null. With three entries, 2 gives the last one, 3 gives
  // none and 5 wraps round to entry 1.
  const std::size_t at = std::size_t(p) % (table.size() + 1);
  return at < table.size() ? table[at] : nullptr;
}

}  // namespace

void cMvFile::WriteParagraph(const cMvText& text, const cTextParagraph& paragraph) {
  PutU16(kParagraphVersion);
  PutU16(AttributePosition(text, paragraph.ownAttribute));
  PutU8(std::uint8_t(paragraph.alignment));
  const std::uint64_t n = paragraph.text.GetLength();
  PutU32(std::uint32_t(n));
  for (std::uint64_t i = 0; i < n; ++i) {
    PutU16(std::uint16_t(paragraph.text.c_str()[i]));
    // The attribute list may be shorter than the text; characters beyond its end are written with
    // the table's count, which reads back as no attribute.
    PutU16(AttributePosition(text, i < paragraph.attributes.size() ? paragraph.attributes[i] : nullptr));
  }
}

// The paragraph is filled without touching its owner, and its attribute pointers lead into the
// text's cache, so the text must outlive it.
bool cMvFile::ReadParagraph(cMvText&, cTextParagraph& paragraph, const std::vector<cTextAttributeEntry*>& table) {
  std::uint16_t version = 0, own = 0;
  std::uint8_t alignment = 0;
  std::uint32_t length = 0;
  if (!ReadRecordVersion(version) || !Read(own) || !Read(alignment) || !Read(length) || !CountFits(length, 4))
    return false;
  paragraph.ownAttribute = AttributeAt(table, own);
  paragraph.alignment = alignment;
  // Each character takes four bytes, two for the code unit and two for the attribute position.
  // CountFits has already passed this length, so the buffer is not sized from an unchecked number.
  std::vector<std::uint8_t> raw(std::size_t(length) * 4);
  if (!ReadBytes(raw.data(), raw.size())) return false;
  Container::cWideString text;
  // Running out of memory is thrown rather than returned, which keeps it apart from a damaged
  // record. An empty paragraph skips the call.
  if (length > 0 && !text.SetLength(length)) throw std::bad_alloc();
  paragraph.attributes.resize(length);
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t* r = raw.data() + 4 * i;
    // Low byte first, whatever the byte order of the machine: AC 20 gives 0x20AC.
    text[i] = char16_t(r[0] | r[1] << 8);
    paragraph.attributes[i] = AttributeAt(table, std::uint16_t(r[2] | r[3] << 8));
  }
  paragraph.text = std::move(text);
  return true;
}

bool cMvFile::WriteText(cMvText& text) {
  PutU16(kTextVersion);
  if (!WriteGraphic(text)) return false;
  PutU8(text.vertical);
  // The table goes ahead of the paragraphs because ReadParagraph needs it complete to turn
  // positions into entries.
  WriteCharFormatTable(text);
  PutU32(std::uint32_t(text.paragraphs.size()));
  for (const auto& p : text.paragraphs) WriteParagraph(text, *p);
  return true;
}

bool cMvFile::ReadText(cMvText& text) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  if (!(version <= 1 ? ReadLegacyGraphic(text) : ReadGraphic(text))) return false;
  if (version == 1) {
    std::int32_t x = 0, y = 0;
    if (!Read(x) || !Read(y)) return false;
    text.SetPosition(x, y);
  }
  if (version >= 1) {
    if (!Read(text.vertical)) return false;
    text.MarkChanged();
  }
  // Paragraphs hold no uses until the whole record has been read: a record
  // that fails halfway leaves nothing that would release entries twice.
  std::vector<cTextAttributeEntry*> table;
  if (!ReadCharFormatTable(text, table)) return false;
  std::uint32_t count = 0;
  // A paragraph takes at least its version tag and 7 bytes: two for its own attribute, one for the
  // alignment and four for the length.
  if (!Read(count) || !CountFits(count, legacy ? 16 + 7 : 2 + 7)) return false;
  std::vector<std::unique_ptr<cTextParagraph>> read;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto paragraph = std::make_unique<cTextParagraph>(nullptr);
    if (!ReadParagraph(text, *paragraph, table)) return false;
    read.push_back(std::move(paragraph));
  }
  // Nothing below this point returns false, so either every paragraph is handed to the text or
  // none is.
  for (auto& p : read) {
    p->owner = &text;
    TextParagraphMeasure(*p);
    text.paragraphs.push_back(std::move(p));
  }
  // The stored use counts are only a hint; the uses are counted again.
  for (cTextAttributeEntry& e : text.attributeCache) e.useCount = -1;
  text.CompactAttributeCache();
  text.MarkChanged();
  text.Invalidate();
  return true;
}

// --- gradations ---

void cMvFile::WriteGradation(const Painter::cGradation& gradation) {
  PutU16(kGradationVersion);
  PutU32(std::uint32_t(gradation.AlphaPoints.size()));
  for (const auto& stop : gradation.AlphaPoints) {
    // Every stop carries a version of its own, here 0, ahead of its fields.
    PutU16(0);
    PutU8(stop.Position);
    PutU8(stop.Alpha);
  }
  PutU32(std::uint32_t(gradation.ColorPoints.size()));
  for (const auto& stop : gradation.ColorPoints) {
    PutU16(0);
    PutU8(stop.Position);
    PutU32(stop.Color);
    PutI32(stop.PointType);
  }
}

bool cMvFile::ReadGradation(Painter::cGradation& gradation) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  // Clearing first lets a gradation that already has stops be read into without mixing old and new
  // ones.
  gradation.AlphaPoints.clear();
  gradation.ColorPoints.clear();
  const std::uint64_t tag = legacy ? 16 : 2;
  std::uint32_t count = 0;
  // Beyond its tag an alpha stop takes 2 bytes, position and alpha. A colour stop takes 9:
  // position, a 4-byte colour and a 4-byte point type.
  if (!Read(count) || !CountFits(count, tag + 2)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    Painter::cGradation::cAlphaStop stop;
    // The stop's version lands in the variable that held the record's own; neither value is
    // consulted, as there is one layout for both.
    if (!ReadRecordVersion(version) || !Read(stop.Position) || !Read(stop.Alpha)) return false;
    gradation.AlphaPoints.push_back(stop);
  }
  if (!Read(count) || !CountFits(count, tag + 9)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    Painter::cGradation::cColorStop stop;
    if (!ReadRecordVersion(version) || !Read(stop.Position) || !Read(stop.Color) || !Read(stop.PointType))
      return false;
    gradation.ColorPoints.push_back(stop);
  }
  return true;
}

void cMvFile::WriteGradationItem(const Painter::cGradationFill& fill) {
  PutU16(kGradationFillVersion);
  PutU8(fill.fillRule);
  PutI32(fill.Type);
  PutString(fill.Name);
  PutI32(fill.BeginPoint.x);
  PutI32(fill.BeginPoint.y);
  PutI32(fill.EndPoint.x);
  PutI32(fill.EndPoint.y);
  WriteGradation(fill.gradation);
}

// Version 0 lacks the fill rule, which stands ahead of the type, so it has to be skipped before
// anything else is read. The stops come last as a nested record with its own version.
bool cMvFile::ReadGradationItem(Painter::cGradationFill& fill) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  if (version >= 1 && !Read(fill.fillRule)) return false;
  return Read(fill.Type) && ReadString(fill.Name) && Read(fill.BeginPoint.x) && Read(fill.BeginPoint.y) &&
         Read(fill.EndPoint.x) && Read(fill.EndPoint.y) && ReadGradation(fill.gradation);
}

}  // namespace Morlaven
