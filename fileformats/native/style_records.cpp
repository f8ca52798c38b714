// Layer-style records: the style with its enabled flag and ordered items, each
// item as a typed record of one of thirteen kinds.
#include <cstring>
#include <typeinfo>

#include "fileformats/native/mv_file.h"

namespace Morlaven {

using Style::cStyle;

namespace {

// Version 1 put the enabled flag ahead of the item count. The items have their own versions,
// written as plain numbers in the functions below.
constexpr std::uint16_t kStyleVersion = 1;

// Pairs the name that marks an item in a legacy file with the kind number used everywhere else.
struct cLegacyStyleName {
  const char* name;
  std::int32_t kind;
};
// Two names, IShadow and InnerSha, lead to the same kind. The table serves reading only, as
// WriteStyleItem puts out the number.
constexpr cLegacyStyleName kLegacyStyleNames[] = {
    {"Outline", Style::kOutline},     {"DShadow", Style::kDropShadow},  {"IShadow", Style::kInnerShadow},
    {"InnerSha", Style::kInnerShadow}, {"OGlow", Style::kOuterGlow},     {"IGlow", Style::kInnerGlow},
    {"Bevel", Style::kBevelAndEmboss}, {"GShadow", Style::kGlassShadow}, {"Frame", Style::kFrame},
    {"CFill", Style::kColorFill},     {"GFill", Style::kGradationFill}, {"Texture", Style::kTexture},
    {"Round", Style::kRound},         {"Border", Style::kBorder},
};

}  // namespace

// --- the style ---

bool cMvFile::WriteStyle(const cStyle& style) {
  // An item of a type that WriteStyleItem does not know makes the whole call fail, though the
  // flag, the count and any earlier items have been put out by then. The output is not a complete
  // record in that case.
  PutU16(kStyleVersion);
  PutU8(style.enabled);
  PutU32(std::uint32_t(style.items.size()));
  for (const auto& item : style.items)
    if (!WriteStyleItem(*item)) return false;
  return true;
}

// Items keep their file order. Each is added only once it has been read in full, so after a
// failure the style holds the items before the damaged one.
bool cMvFile::ReadStyle(cStyle& style) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  if (version >= 1 && !Read(style.enabled)) return false;
  std::uint32_t count = 0;
  // The smallest item is taken as 6 bytes, a 4-byte kind and a 2-byte version, or in legacy files
  // as 17, a 16-byte name and one more.
  if (!Read(count) || !CountFits(count, legacy ? 16 + 1 : 4 + 2)) return false;
  style.items.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    std::unique_ptr<cStyle::cItem> item;
    if (!ReadStyleItem(item)) return false;
    style.items.push_back(std::move(item));
  }
  return true;
}

// Brings both ways of marking an item down to one kind number, so that ReadStyleItem need not know
// which sort of file it is reading.
bool cMvFile::ReadStyleTag(std::int32_t& kind) {
  if (!legacy) {
    std::uint32_t value = 0;
    if (!Read(value)) return false;
    kind = std::int32_t(value);
    return true;
  }
  char name[17];
  if (!ReadNamedTag(name)) return false;
  // A name that matches nothing is not a failure here: the kind stays 0 and ReadStyleItem leaves
  // the decision to Style::MakeItem.
  kind = 0;
  // The compared length includes the closing zero, so a name has to match as a whole: for Round
  // six bytes are compared, and a longer name that merely begins with Round is not taken for it.
  for (const cLegacyStyleName& n : kLegacyStyleNames)
    if (std::memcmp(name, n.name, std::strlen(n.name) + 1) == 0) kind = n.kind;
  return true;
}

// The exact run-time type picks the branch, so a class derived from one of these would match none
// of them and give false. The kind is put out only inside a matching branch, which means an
// unknown item adds nothing to the output.
bool cMvFile::WriteStyleItem(const cStyle::cItem& item) {
  const std::type_info& type = typeid(item);
  auto kind = [&](std::int32_t k) { PutU32(std::uint32_t(k)); };
  if (type == typeid(cStyle::cOutline)) {
    kind(Style::kOutline);
    WriteOutlineItem(static_cast<const cStyle::cOutline&>(item));
  } else if (type == typeid(cStyle::cDropShadow)) {
    kind(Style::kDropShadow);
    WriteDropShadowItem(static_cast<const cStyle::cDropShadow&>(item));
  } else if (type == typeid(cStyle::cInnerShadow)) {
    kind(Style::kInnerShadow);
    WriteInnerShadowItem(static_cast<const cStyle::cInnerShadow&>(item));
  } else if (type == typeid(cStyle::cOuterGlow)) {
    kind(Style::kOuterGlow);
    WriteOuterGlowItem(static_cast<const cStyle::cOuterGlow&>(item));
  } else if (type == typeid(cStyle::cInnerGlow)) {
    kind(Style::kInnerGlow);
    WriteInnerGlowItem(static_cast<const cStyle::cInnerGlow&>(item));
  } else if (type == typeid(cStyle::cBevelAndEmboss)) {
    kind(Style::kBevelAndEmboss);
    WriteBevelAndEmbossItem(static_cast<const cStyle::cBevelAndEmboss&>(item));
  } else if (type == typeid(cStyle::cGlassShadow)) {
    kind(Style::kGlassShadow);
    WriteGlassShadowItem(static_cast<const cStyle::cGlassShadow&>(item));
  } else if (type == typeid(cStyle::cFrame)) {
    kind(Style::kFrame);
    WriteFrameItem(static_cast<const cStyle::cFrame&>(item));
  } else if (type == typeid(cStyle::cColorFill)) {
    kind(Style::kColorFill);
    WriteColorFillItem(static_cast<const cStyle::cColorFill&>(item));
  } else if (type == typeid(cStyle::cGradationFillStyle)) {
    kind(Style::kGradationFill);
    WriteGradationFillItem(static_cast<const cStyle::cGradationFillStyle&>(item));
  } else if (type == typeid(cStyle::cTexture)) {
    kind(Style::kTexture);
    WriteTextureItem(static_cast<const cStyle::cTexture&>(item));
  } else if (type == typeid(cStyle::cRound)) {
    kind(Style::kRound);
    WriteRoundItem(static_cast<const cStyle::cRound&>(item));
  } else if (type == typeid(cStyle::cBorder)) {
    kind(Style::kBorder);
    WriteBorderItem(static_cast<const cStyle::cBorder&>(item));
  } else {
    return false;
  }
  return true;
}

// MakeItem builds the object and the switch then reads into it. The object keeps its initial
// values for fields that an older record lacks. When the read fails, item still holds the
// half-filled object, and ReadStyle drops it.
bool cMvFile::ReadStyleItem(std::unique_ptr<cStyle::cItem>& item) {
  std::int32_t kind = 0;
  if (!ReadStyleTag(kind)) return false;
  item = Style::MakeItem(kind);
  if (!item) {
    error = kErrorFormat;
    return false;
  }
  cStyle::cItem* p = item.get();
  // The casts are unchecked, so each kind here must name the same class that MakeItem builds and
  // that WriteStyleItem pairs with it. A new kind has to be added in all three places.
  switch (kind) {
    case Style::kOutline: return ReadOutlineItem(*static_cast<cStyle::cOutline*>(p));
    case Style::kDropShadow: return ReadDropShadowItem(*static_cast<cStyle::cDropShadow*>(p));
    case Style::kInnerShadow: return ReadInnerShadowItem(*static_cast<cStyle::cInnerShadow*>(p));
    case Style::kOuterGlow: return ReadOuterGlowItem(*static_cast<cStyle::cOuterGlow*>(p));
    case Style::kInnerGlow: return ReadInnerGlowItem(*static_cast<cStyle::cInnerGlow*>(p));
    case Style::kBevelAndEmboss: return ReadBevelAndEmbossItem(*static_cast<cStyle::cBevelAndEmboss*>(p));
    case Style::kGlassShadow: return ReadGlassShadowItem(*static_cast<cStyle::cGlassShadow*>(p));
    case Style::kFrame: return ReadFrameItem(*static_cast<cStyle::cFrame*>(p));
    case Style::kColorFill: return ReadColorFillItem(*static_cast<cStyle::cColorFill*>(p));
    case Style::kGradationFill: return ReadGradationFillItem(*static_cast<cStyle::cGradationFillStyle*>(p));
    case Style::kTexture: return ReadTextureItem(*static_cast<cStyle::cTexture*>(p));
    case Style::kRound: return ReadRoundItem(*static_cast<cStyle::cRound*>(p));
    case Style::kBorder: return ReadBorderItem(*static_cast<cStyle::cBorder*>(p));
    default: return false;
  }
}

// --- the thirteen item records ---

void cMvFile::WriteOutlineItem(const cStyle::cOutline& item) {
  // Both fills are written whatever fillKind says, so the one not in use survives a save and the
  // record has the same parts in every case.
  PutU16(0);
  PutU8(item.enabled);
  PutI32(item.width);
  PutI32(item.fillKind);
  WriteColorFillItem(item.colorFill);
  WriteGradationFillItem(item.gradationFill);
}

// The two fills are complete item records, each with its own version and enabled flag, and not the
// bare solid fill that the shadows and glows embed.
bool cMvFile::ReadOutlineItem(cStyle::cOutline& item) {
  std::uint16_t version = 0;
  return ReadRecordVersion(version) && Read(item.enabled) && Read(item.width) && Read(item.fillKind) &&
         ReadColorFillItem(item.colorFill) && ReadGradationFillItem(item.gradationFill);
}

void cMvFile::WriteDropShadowItem(const cStyle::cDropShadow& item) {
  // The colour here is a solid fill record of 7 bytes: version, fill rule and colour. A colour
  // fill item takes 11, so the two cannot be swapped.
  PutU16(0);
  PutU8(item.enabled);
  WriteFill(item.colorFill);
  PutI32(item.distance);
  PutI32(item.angle);
  PutI32(item.softness);
}

// There is one layout, so the version is read to move past it and is not consulted.
bool cMvFile::ReadDropShadowItem(cStyle::cDropShadow& item) {
  std::uint16_t version = 0;
  return ReadRecordVersion(version) && Read(item.enabled) && ReadFill(item.colorFill) && Read(item.distance) &&
         Read(item.angle) && Read(item.softness);
}

void cMvFile::WriteInnerShadowItem(const cStyle::cInnerShadow& item) {
  PutU16(1);
  PutU8(item.enabled);
  WriteFill(item.colorFill);
  PutI32(item.distance);
  PutI32(item.angle);
  PutI32(item.softness);
  PutI32(item.blendMode);
}

// The blend mode was added at the end in version 1, so version 0 is the same record cut short and
// the mode keeps the value the item was built with.
bool cMvFile::ReadInnerShadowItem(cStyle::cInnerShadow& item) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version) || !Read(item.enabled) || !ReadFill(item.colorFill) || !Read(item.distance) ||
      !Read(item.angle) || !Read(item.softness))
    return false;
  return version == 0 || Read(item.blendMode);
}

void cMvFile::WriteOuterGlowItem(const cStyle::cOuterGlow& item) {
  PutU16(0);
  PutU8(item.enabled);
  WriteFill(item.colorFill);
  PutI32(item.width);
  PutI32(item.softness);
}

// Unlike the inner glow, this record has no blend mode and so no branch on the version.
bool cMvFile::ReadOuterGlowItem(cStyle::cOuterGlow& item) {
  std::uint16_t version = 0;
  return ReadRecordVersion(version) && Read(item.enabled) && ReadFill(item.colorFill) && Read(item.width) &&
         Read(item.softness);
}

void cMvFile::WriteInnerGlowItem(const cStyle::cInnerGlow& item) {
  PutU16(1);
  PutU8(item.enabled);
  WriteFill(item.colorFill);
  PutI32(item.width);
  PutI32(item.softness);
  PutI32(item.blendMode);
}

// Works as the inner shadow does: a version 0 record ends after the softness, and reading a blend
// mode there would eat into the next item.
bool cMvFile::ReadInnerGlowItem(cStyle::cInnerGlow& item) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version) || !Read(item.enabled) || !ReadFill(item.colorFill) || !Read(item.width) ||
      !Read(item.softness))
    return false;
  return version == 0 || Read(item.blendMode);
}

void cMvFile::WriteBevelAndEmbossItem(const cStyle::cBevelAndEmboss& item) {
  // The record is 36 bytes long. The direction is a single byte among 32-bit values, so its width
  // matters as much as its place.
  PutU16(0);
  PutU8(item.enabled);
  PutI32(item.style);
  PutI32(item.size);
  PutI32(item.softness);
  PutI32(item.depth);
  PutU8(item.direction);
  PutI32(item.lightAngle);
  PutI32(item.lightAltitude);
  PutU32(item.highlightColor);
  PutU32(item.shadowColor);
}

bool cMvFile::ReadBevelAndEmbossItem(cStyle::cBevelAndEmboss& item) {
  std::uint16_t version = 0;
  return ReadRecordVersion(version) && Read(item.enabled) && Read(item.style) && Read(item.size) &&
         Read(item.softness) && Read(item.depth) && Read(item.direction) && Read(item.lightAngle) &&
         Read(item.lightAltitude) && Read(item.highlightColor) && Read(item.shadowColor);
}

// Holds a bare 32-bit colour, where the other two shadows embed a solid fill record with a version
// and a rule.
void cMvFile::WriteGlassShadowItem(const cStyle::cGlassShadow& item) {
  PutU16(1);
  PutU8(item.enabled);
  PutU32(item.color);
  PutI32(item.distance);
  PutI32(item.height);
  PutI32(item.startOpacity);
}

bool cMvFile::ReadGlassShadowItem(cStyle::cGlassShadow& item) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version) || !Read(item.enabled) || !Read(item.color) || !Read(item.distance) ||
      !Read(item.height))
    return false;
  // The start opacity exists from version 1 on; for version 0 the record is already complete here.
  return version == 0 || Read(item.startOpacity);
}

void cMvFile::WriteFrameItem(const cStyle::cFrame& item) {
  PutU16(0);
  PutU8(item.enabled);
  PutI32(item.blendMode);
  // No count is stored for the margins, nor for the extents further down. The lengths of those
  // arrays are part of the format, and resizing either one changes the record.
  for (std::int32_t m : item.margins) PutI32(m);
  WritePictureBlock(item.source);
  PutI32(item.opacity);
  for (std::int32_t e : item.extents) PutI32(e);
  PutString(item.name);
  PutI32(item.frameKind);
  PutU8(item.stretchEdges);
  PutU8(item.useAsMask);
  PutI32(item.scale);
}

// The parts are not stored but built again from the picture and the numbers, so this has to be the
// last step, once every field is in.
bool cMvFile::ReadFrameItem(cStyle::cFrame& item) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version) || !Read(item.enabled) || !Read(item.blendMode)) return false;
  for (std::int32_t& m : item.margins)
    if (!Read(m)) return false;
  if (!ReadPictureBlock(item.source) || !Read(item.opacity)) return false;
  for (std::int32_t& e : item.extents)
    if (!Read(e)) return false;
  if (!ReadString(item.name) || !Read(item.frameKind) || !Read(item.stretchEdges) || !Read(item.useAsMask) ||
      !Read(item.scale))
    return false;
  // The bytes needed are compared with the limit before BuildParts runs, so a frame that asks for
  // too much fails without its parts being built. A limit of 0 switches the test off.
  if (pixelByteLimit != 0 && item.PartBytes() > pixelByteLimit) return false;
  item.BuildParts();
  return true;
}

void cMvFile::WriteColorFillItem(const cStyle::cColorFill& item) {
  // This layout is also used inside outline records, so a new field here changes those too and
  // needs a version that ReadColorFillItem can tell apart.
  PutU16(0);
  PutU8(item.enabled);
  PutU32(item.color);
  PutI32(item.blendMode);
}

bool cMvFile::ReadColorFillItem(cStyle::cColorFill& item) {
  std::uint16_t version = 0;
  return ReadRecordVersion(version) && Read(item.enabled) && Read(item.color) && Read(item.blendMode);
}

void cMvFile::WriteGradationFillItem(const cStyle::cGradationFillStyle& item) {
  PutU16(1);
  PutU8(item.enabled);
  PutI32(item.blendMode);
  PutI32(item.angle);
  PutI32(item.scale);
  PutI32(item.opacity);
  PutU8(item.transparent);
  // The nested gradation varies in length with its name and stops, so the three values after it
  // have no fixed offset and can be reached only by reading it through.
  WriteGradationItem(item.gradationFill);
  PutI32(item.centerX);
  PutI32(item.centerY);
  PutI32(item.shortAxis);
}

// Outline records embed this item as well. Version 0 ends with the nested gradation, and the
// centre and short axis then keep their initial values.
bool cMvFile::ReadGradationFillItem(cStyle::cGradationFillStyle& item) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version) || !Read(item.enabled) || !Read(item.blendMode) || !Read(item.angle) ||
      !Read(item.scale) || !Read(item.opacity) || !Read(item.transparent) || !ReadGradationItem(item.gradationFill))
    return false;
  return version == 0 || (Read(item.centerX) && Read(item.centerY) && Read(item.shortAxis));
}

void cMvFile::WriteTextureItem(const cStyle::cTexture& item) {
  PutU16(1);
  PutU8(item.enabled);
  PutI32(item.fitMode);
  PutI32(item.blendMode);
  PutF32(item.scaleX);
  PutF32(item.scaleY);
  PutI32(item.opacity);
  PutI32(item.flags);
  WritePictureBlock(item.texture);
}

// In version 1 the enabled flag was added at the front, not at the end, so the version has to be
// looked at before the first field. Without that test an old record would lose the first byte of
// its fit mode to the flag.
bool cMvFile::ReadTextureItem(cStyle::cTexture& item) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  if (version >= 1 && !Read(item.enabled)) return false;
  return Read(item.fitMode) && Read(item.blendMode) && Read(item.scaleX) && Read(item.scaleY) &&
         Read(item.opacity) && Read(item.flags) && ReadPictureBlock(item.texture);
}

void cMvFile::WriteRoundItem(const cStyle::cRound& item) {
  PutU16(1);
  PutU8(item.enabled);
  PutI32(item.radius);
}

// A version 0 record is the radius alone, 6 bytes with its version against 7 now, and the item
// stays enabled or not as it was built.
bool cMvFile::ReadRoundItem(cStyle::cRound& item) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  if (version >= 1 && !Read(item.enabled)) return false;
  return Read(item.radius);
}

void cMvFile::WriteBorderItem(const cStyle::cBorder& item) {
  PutU16(1);
  PutU8(item.enabled);
  WriteFill(item.colorFill);
  PutI32(item.left);
  PutI32(item.top);
  PutI32(item.right);
  PutI32(item.bottom);
}

// As with the texture and the round item, version 0 starts straight with the data. The flag has to
// be passed over there, or the fill record would be read one byte too late.
bool cMvFile::ReadBorderItem(cStyle::cBorder& item) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  if (version >= 1 && !Read(item.enabled)) return false;
  return ReadFill(item.colorFill) && Read(item.left) && Read(item.top) && Read(item.right) && Read(item.bottom);
}

}  // namespace Morlaven
