// Preset set files: the native header, a uint32 item count and the items, each
// in the record of its kind. Loads append only items whose record was read
// whole; the first record cut short ends the load with error 2.
#include <cstring>
#include <exception>

#include "document/image_brush.h"
#include "document/path.h"
#include "document/shape.h"
#include "fileformats/native/mv_file.h"
#include "raster/fill.h"
#include "raster/font_style.h"

namespace Morlaven {

namespace {

// Describes one type of set file: its signature, the version SaveSet puts in new headers and the
// highest version LoadSet passes to BeginFile. The signature is four raw bytes, not a string:
// kShapes fills all four and leaves no terminator.
struct cSetKind {
  char magic[4];
  std::uint32_t written;
  std::uint32_t highest;
};
constexpr cSetKind kBrushes{{'m', 'v', 'b', 0}, 1, 1};
// Differs from kShapes only in the fourth byte, so the zero there counts as part of the signature
// and HeaderOf copies it too.
constexpr cSetKind kStyles{{'m', 'v', 's', 0}, 1, 1};
constexpr cSetKind kGradations{{'m', 'v', 'g', 0}, 0, 0};
constexpr cSetKind kShapes{{'m', 'v', 's', 's'}, 0, 0};
constexpr cSetKind kFonts{{'m', 'v', 'p', 'f'}, 0, 0};
constexpr cSetKind kFrames{{'m', 'v', 's', 'f'}, 0, 0};

// Tag words in front of path and stock shape records. Saved sets hold these numbers: after a
// change here LoadShapeSet would take the old tags for an unknown kind and make no item from them.
constexpr std::uint32_t kShapeKindPath = 768;
constexpr std::uint32_t kShapeKindStock = 769;

cNativeHeader HeaderOf(const cSetKind& kind) {
  cNativeHeader header;
  std::memcpy(header.magic, kind.magic, 4);
  header.version = kind.written;
  return header;
}

// Writes the count and then the items inside the callback given to SaveAtomically. The count is
// already out when the items are visited, so a null entry can't be quietly dropped: it ends the
// callback with false, as does a write that answers false.
template <class T, class WriteItem>
bool SaveSet(cMvFile& file, const char16_t* path, const cSetKind& kind,
             const std::vector<std::unique_ptr<T>>& set, WriteItem write) {
  // The count field has 32 bits; without this test a set of 4294967296 items would be recorded as
  // 0.
  if (set.size() > 0xFFFFFFFFu) return false;
  return file.SaveAtomically(path, HeaderOf(kind), [&] {
    file.PutU32(std::uint32_t(set.size()));
    for (const auto& item : set)
      if (!item || !write(*item)) return false;
    return true;
  });
}

// readItem answers false for a record cut short or damaged, else true with the
// new item in its argument (null for an entry that makes no item).
template <class T, class ReadItem>
bool LoadSet(cMvFile& file, const char16_t* path, const cSetKind& kind,
             std::vector<std::unique_ptr<T>>& set, ReadItem readItem) {
  cNativeHeader header;
  // A refusal returns before the common exit below: set is untouched and error is not assigned
  // here.
  if (!file.BeginFile(path, kind.magic, kind.highest, header)) return false;
  bool ok = true;
  // Allocations for items or for the growing vector may throw. Catching here still lets the file
  // be closed, and gives std::bad_alloc the same result as a damaged record: false with
  // kErrorFormat.
  try {
    // Remaining() is halved because doubling a 32-bit count could wrap: 0x80000001 would become 2
    // and pass. With 100 bytes left, a count of 50 is accepted and 51 is refused before any item
    // is made.
    std::uint32_t count = 0;
    // Every record takes at least two bytes.
    if (!file.Read(count) || count > file.Remaining() / 2) {
      ok = false;
    } else {
      // Items go onto the end of set, behind what the caller already had there. If the third of
      // five records fails, the first two stay in set although the result is false.
      for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<T> item;
        if (!readItem(item)) {
          ok = false;
          break;
        }
        if (item) set.push_back(std::move(item));
      }
    }
  } catch (const std::exception&) {
    ok = false;
  }
  file.Close();
  if (!ok) file.error = cMvFile::kErrorFormat;
  return ok;
}

}  // namespace

// --- records ---

void cMvFile::WriteFontItem(const cFontStyle& font) {
  // The record's version word. The fields behind it carry no tags, so ReadFontItem has to take
  // them in this order and with these widths.
  PutU16(0);
  PutString(font.Name);
  PutString(font.Typeface);
  PutF32(font.Size);
  PutF32(font.Width);
  PutU32(font.Color);
  PutI32(font.Style);
  PutI32(font.Kerning);
  PutI32(font.Tracking);
  PutI32(font.Leading);
  PutF32(font.angle);
}

bool cMvFile::ReadFontItem(cFontStyle& font) {
  std::uint16_t version = 0;
  // The && chain runs left to right and stops at the first failed read, so it spells out the file
  // order, and fields after the failure keep their former values. The width of each Read follows
  // its argument's type: changing a member's type changes the layout.
  return Read(version) && ReadString(font.Name) && ReadString(font.Typeface) && Read(font.Size) &&
         Read(font.Width) && Read(font.Color) && Read(font.Style) && Read(font.Kerning) &&
         Read(font.Tracking) && Read(font.Leading) && Read(font.angle);
}

namespace {
void WriteTips(cMvFile& file, const std::vector<cTipRecord>& tips) {
  file.PutU32(std::uint32_t(tips.size()));
  for (const cTipRecord& tip : tips) {
    // A tip without pixels keeps its place in the list: WritePictureBlock gives it an empty block
    // of 15 bytes (2 + 4 + 4 + 4 + 1), which ReadPictureBlock accepts as an empty picture.
    file.PutI32(tip.enabled);
    file.WritePictureBlock(tip.picture);
  }
}

// A tip that cannot be read ends the list; the tips before it stay.
bool ReadTips(cMvFile& file, std::vector<cTipRecord>& tips) {
  tips.clear();
  std::uint32_t count = 0;
  if (!file.Read(count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Filled aside and moved into the list after both reads succeed, so the list holds no
    // half-read tip.
    cTipRecord tip;
    if (!file.Read(tip.enabled) || !file.ReadPictureBlock(tip.picture)) return false;
    tips.push_back(std::move(tip));
  }
  return true;
}
}  // namespace

// ReadBrush mirrors this sequence field for field. A field added on one side alone shifts
// everything after it, the following brushes of the set included.
void cMvFile::WriteBrush(const cImageBrush& b) {
  PutU16(0);
  PutI32(b.BrushType);
  PutString(b.BrushName);
  PutI32(b.Diameter);
  PutU8(b.SoftEdge);
  PutI32(b.SoftnessPercent);
  PutI32(b.Distance);
  PutU32(b.Color);
  PutI32(b.Flow);
  PutU8(b.dynamics);
  WriteTips(*this, b.brushImages);
  // A library brush not used yet holds its tips unmade; the file keeps them made.
  WriteTips(*this, b.PreparedTipsMade());
  PutI32(b.DotSize);
  PutU8(b.KeepColor);
  PutU8(b.smoothScaling);
  PutU8(b.FlipX);
  PutU8(b.FlipY);
  PutI32(b.Angle);
  PutU8(b.RotationEnable);
  // The order inside the braces is the file order, here and in the groups below.
  for (std::int32_t v : {b.RotationMethod, b.RotationMethodValueRandom, b.RotationMethodValueGradual,
                         b.RotationMethodValueDirection})
    PutI32(v);
  PutU8(b.SizeEnable);
  // Four values as for rotation, but the third is a fade and the fourth tablet pressure.
  for (std::int32_t v : {b.SizeMethod, b.SizeMethodValueRandom, b.SizeMethodValueFade,
                         b.SizeMethodValueTabletPressure})
    PutI32(v);
  PutU8(b.ScatteringEnable);
  // Three values, not four: scattering has neither a gradual nor a fade entry.
  for (std::int32_t v : {b.ScatteringMethod, b.ScatteringMethodValueRandom,
                         b.ScatteringMethodValueTabletPressure})
    PutI32(v);
  PutI32(b.Scatter);
  PutI32(b.Count);
  // The color group has no method word; its switch is followed directly by three plain values.
  PutU8(b.ColorEnable);
  PutI32(b.Hue);
  PutI32(b.Saturation);
  PutI32(b.Brightness);
  PutU8(b.OpacityEnable);
  for (std::int32_t v : {b.OpacityMethod, b.OpacityMethodValueRandom, b.OpacityMethodValueGradual,
                         b.OpacityMethodValueTabletPressure})
    PutI32(v);
}

bool cMvFile::ReadBrush(cImageBrush& b) {
  std::uint16_t version = 0;
  if (!Read(version) || !Read(b.BrushType) || !ReadString(b.BrushName) || !Read(b.Diameter) ||
      !Read(b.SoftEdge) || !Read(b.SoftnessPercent) || !Read(b.Distance) || !Read(b.Color) ||
      !Read(b.Flow) || !Read(b.dynamics))
    return false;
  // Each list starts with its own count. If the first fails, the second is not tried, since its
  // start is known only once the first has been read to its end.
  if (!ReadTips(*this, b.brushImages) || !ReadTips(*this, b.preparedTips)) return false;
  return Read(b.DotSize) && Read(b.KeepColor) && Read(b.smoothScaling) && Read(b.FlipX) &&
         Read(b.FlipY) && Read(b.Angle) && Read(b.RotationEnable) && Read(b.RotationMethod) &&
         Read(b.RotationMethodValueRandom) && Read(b.RotationMethodValueGradual) &&
         Read(b.RotationMethodValueDirection) && Read(b.SizeEnable) && Read(b.SizeMethod) &&
         Read(b.SizeMethodValueRandom) && Read(b.SizeMethodValueFade) &&
         Read(b.SizeMethodValueTabletPressure) && Read(b.ScatteringEnable) &&
         Read(b.ScatteringMethod) && Read(b.ScatteringMethodValueRandom) &&
         Read(b.ScatteringMethodValueTabletPressure) && Read(b.Scatter) && Read(b.Count) &&
         Read(b.ColorEnable) && Read(b.Hue) && Read(b.Saturation) && Read(b.Brightness) &&
         Read(b.OpacityEnable) && Read(b.OpacityMethod) && Read(b.OpacityMethodValueRandom) &&
         Read(b.OpacityMethodValueGradual) && Read(b.OpacityMethodValueTabletPressure);
}

// --- set files ---

bool cMvFile::SaveBrushSet(const std::vector<std::unique_ptr<cImageBrush>>& set, const char16_t* path) {
  // WriteBrush returns nothing, so the callback answers true and only a null entry makes the item
  // loop fail.
  return SaveSet(*this, path, kBrushes, set, [&](const cImageBrush& b) {
    WriteBrush(b);
    return true;
  });
}

bool cMvFile::LoadBrushSet(std::vector<std::unique_ptr<cImageBrush>>& set, const char16_t* path) {
  // The item is handed over once ReadBrush has taken the whole record. On failure the local
  // pointer frees the brush, together with any tips ReadTips had kept in it.
  return LoadSet(*this, path, kBrushes, set, [&](std::unique_ptr<cImageBrush>& item) {
    auto brush = std::make_unique<cImageBrush>();
    if (!ReadBrush(*brush)) return false;
    item = std::move(brush);
    return true;
  });
}

bool cMvFile::SaveStyleSet(const std::vector<std::unique_ptr<Style::cStyle>>& set, const char16_t* path) {
  // WriteStyle's own answer is passed on, so one style it refuses ends the item loop with false.
  return SaveSet(*this, path, kStyles, set, [&](const Style::cStyle& s) { return WriteStyle(s); });
}

bool cMvFile::LoadStyleSet(std::vector<std::unique_ptr<Style::cStyle>>& set, const char16_t* path) {
  return LoadSet(*this, path, kStyles, set, [&](std::unique_ptr<Style::cStyle>& item) {
    auto style = std::make_unique<Style::cStyle>();
    if (!ReadStyle(*style)) return false;
    item = std::move(style);
    return true;
  });
}

bool cMvFile::SaveGradationSet(const std::vector<std::unique_ptr<Painter::cGradationFill>>& set,
                               const char16_t* path) {
  return SaveSet(*this, path, kGradations, set, [&](const Painter::cGradationFill& g) {
    WriteGradationItem(g);
    return true;
  });
}

bool cMvFile::LoadGradationSet(std::vector<std::unique_ptr<Painter::cGradationFill>>& set,
                               const char16_t* path) {
  return LoadSet(*this, path, kGradations, set, [&](std::unique_ptr<Painter::cGradationFill>& item) {
    auto fill = std::make_unique<Painter::cGradationFill>();
    if (!ReadGradationItem(*fill)) return false;
    item = std::move(fill);
    return true;
  });
}

bool cMvFile::SaveShapeSet(const std::vector<std::unique_ptr<cMvShape>>& set, const char16_t* path) {
  // Takes a non-const shape, unlike the other sets: a const unique_ptr still gives access to a
  // mutable object, and the casts below yield non-const pointers.
  return SaveSet(*this, path, kShapes, set, [&](cMvShape& s) {
    if (auto* stock = dynamic_cast<cMvStockShape*>(&s)) {
      PutU32(kShapeKindStock);
      return WriteStockShape(*stock);
    }
    if (auto* p = dynamic_cast<cMvPath*>(&s)) {
      PutU32(kShapeKindPath);
      return WritePath(*p);
    }
    return true;  // counted, nothing written
  });
}

bool cMvFile::LoadShapeSet(std::vector<std::unique_ptr<cMvShape>>& set, const char16_t* path) {
  return LoadSet(*this, path, kShapes, set, [&](std::unique_ptr<cMvShape>& item) {
    // The tag decides which class is built before any of the record's own fields are read.
    std::uint32_t kind = 0;
    if (!Read(kind)) return false;
    if (kind == kShapeKindPath) {
      auto p = std::make_unique<cMvPath>();
      if (!ReadPath(*p)) return false;
      item = std::move(p);
    } else if (kind == kShapeKindStock) {
      auto s = std::make_unique<cMvStockShape>();
      if (!ReadStockShape(*s)) return false;
      item = std::move(s);
    }
    return true;  // another kind is skipped
  });
}

bool cMvFile::SaveFontSet(const std::vector<std::unique_ptr<cFontStyle>>& set, const char16_t* path) {
  return SaveSet(*this, path, kFonts, set, [&](const cFontStyle& f) {
    WriteFontItem(f);
    return true;
  });
}

bool cMvFile::LoadFontSet(std::vector<std::unique_ptr<cFontStyle>>& set, const char16_t* path) {
  // ReadFontItem may fail with some fields already filled; that font is dropped here and never
  // reaches the set.
  return LoadSet(*this, path, kFonts, set, [&](std::unique_ptr<cFontStyle>& item) {
    auto font = std::make_unique<cFontStyle>();
    if (!ReadFontItem(*font)) return false;
    item = std::move(font);
    return true;
  });
}

bool cMvFile::SaveFrameSet(const std::vector<std::unique_ptr<Style::cStyle::cFrame>>& set,
                           const char16_t* path) {
  return SaveSet(*this, path, kFrames, set, [&](const Style::cStyle::cFrame& f) {
    WriteFrameItem(f);
    return true;
  });
}

bool cMvFile::LoadFrameSet(std::vector<std::unique_ptr<Style::cStyle::cFrame>>& set,
                           const char16_t* path) {
  return LoadSet(*this, path, kFrames, set, [&](std::unique_ptr<Style::cStyle::cFrame>& item) {
    auto frame = std::make_unique<Style::cStyle::cFrame>();
    if (!ReadFrameItem(*frame)) return false;
    item = std::move(frame);
    return true;
  });
}

}  // namespace Morlaven
