// The document record: scene, guides, Exif, the object tree with its headers,
// groups, graphics, images and backgrounds.
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "document/path.h"
#include "document/scene.h"
#include "document/shape.h"
#include "document/text/text.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/native/mv_file.h"

namespace Morlaven {

namespace {

// Writers put these numbers at the head of their records, and the readers branch on lower ones to
// take older layouts. A change to a record's fields needs a higher number here and a branch in its
// reader.
constexpr std::uint16_t kSceneVersion = 5;
constexpr std::uint16_t kGuidesVersion = 1;
constexpr std::uint16_t kExifVersion = 0;
constexpr std::uint16_t kHeaderVersion = 8;
constexpr std::uint16_t kGroupVersion = 0;
constexpr std::uint16_t kPictureObjectVersion = 0;
constexpr std::uint16_t kGraphicVersion = 1;
constexpr std::uint16_t kImageVersion = 1;
constexpr std::uint16_t kBackgroundVersion = 0;

// Older files name an object's kind by a text tag instead of a number; ReadObjectType translates
// it through the table below.
struct cLegacyKind {
  const char* name;
  std::int32_t kind;
};
constexpr cLegacyKind kLegacyObjectKinds[] = {
    {"Group", kMvTypeGroup}, {"Image", kMvTypeImage}, {"Backgrnd", kMvTypeBackground},
    {"Text", kMvTypeText},   {"Path", kMvTypePath},   {"SShape", kMvTypeStockShape},
};

// Used for the whole-degree angles of older records: 90 becomes about 1.5708. The product is
// formed in double and narrowed only at the end.
float DegreesToRadians(std::int32_t degrees) {
  return static_cast<float>(static_cast<double>(degrees) * 3.14159265358979323846 / 180.0);
}

}  // namespace

// --- scene ---

bool cMvFile::WriteScene(cMvScene& scene) {
  // Name, size, resolution, Exif, guides, root group and style follow in the order ReadScene
  // expects for version 5. No composite picture is written; only version 0 has one.
  PutU16(kSceneVersion);
  PutString(scene.name);
  PutI32(scene.width);
  PutI32(scene.height);
  PutI32(scene.resolution);
  if (scene.exifInfo) {
    PutU8(1);
    WriteExif(*scene.exifInfo);
  } else {
    PutU8(0);
  }
  WriteGuides(scene.guides);
  const bool group = WriteGroup(scene.root);
  // The style is skipped when the group failed, since the record is already incomplete.
  const bool style = group && WriteStyle(scene.sceneStyle);
  return group && style;
}

// The layout grew by version: 0 holds a composite picture, 2 adds the guides, 3 the scene style, 4
// the resolution and 5 the Exif record. Fields are tested in file order, so the newer resolution
// and Exif come before the older guides. On false the scene may be partly filled, so the caller
// should read into one it can throw away.
bool cMvFile::ReadScene(cMvScene& scene) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  Container::cWideString name;
  // Files below version 4 carry no resolution and get 96.
  std::int32_t width = 0, height = 0, resolution = 96;
  if (!ReadString(name) || !Read(width) || !Read(height)) return false;
  // Set before the range check, so these hold the size as read even when the scene is refused.
  canvasWidth = width;
  canvasHeight = height;
  scene.name = name;
  if (version >= 4 && !Read(resolution)) return false;
  if (version >= 5) {
    std::uint8_t hasExif = 0;
    if (!Read(hasExif)) return false;
    // Only the value 1 announces an Exif record; any other byte is taken as none.
    if (hasExif == 1) {
      auto info = std::make_unique<PictureFile::cExifInfo>();
      if (!ReadExif(*info)) return false;
      scene.SetExifInfo(std::move(info));
    }
  }
  // A negative side or one past the picture limit is damage, never "keep the size".
  if (width < 0 || height < 0 || width > Painter::kMaxPictureSide || height > Painter::kMaxPictureSide) {
    cause = kCauseCanvas;
    return false;
  }
  // This branch takes the numbers without PixelsAllowed or SetSize. A size with a zero side, such
  // as 0 x 600, enters neither branch and leaves the scene's size as it was.
  if (width > 0 && height > 0 && (layerRead || noComposite)) {
    // Layer by layer: the reader of the layers composes them at its own size.
    scene.width = width;
    scene.height = height;
  } else if (width > 0 && height > 0) {
    if (!PixelsAllowed(width, height)) return false;
    if (!scene.SetSize({width, height})) {
      cause = kCauseMemory;
      return false;
    }
  }
  // The block stands between the size and the root group, so it has to be read to reach the group.
  if (version == 0 && !ReadPictureBlock(scene.composite)) return false;
  if (version >= 2 && !ReadGuides(scene.guides)) return false;
  if (!ReadGroup(scene.root)) return false;
  // No group adds the root: its matrix is rebuilt here, pivot included.
  scene.root.UpdateMatrix();
  if (version >= 3 && !ReadStyle(scene.sceneStyle)) return false;
  // The resolution is stored only after group and style have been read, so an earlier failure
  // leaves the scene's own value.
  scene.resolution = resolution;
  scene.root.UpdateBounds();
  return true;
}

// --- guides ---

void cMvFile::WriteGuides(const cMvGuides& guides) {
  PutU16(kGuidesVersion);
  PutI32(guides.snapDistance.x);
  PutI32(guides.snapDistance.y);
  PutU8(guides.guideFlags[0]);
  PutU8(guides.guideFlags[1]);
  // The vertical guides come first, then the horizontal ones, each list behind its own count. Only
  // positions are stored; the second field of a guide comes back as 0.
  PutU32(std::uint32_t(guides.verticalGuides.size()));
  for (const cMvGuide& g : guides.verticalGuides) PutI32(g.position);
  PutU32(std::uint32_t(guides.horizontalGuides.size()));
  for (const cMvGuide& g : guides.horizontalGuides) PutI32(g.position);
}

// Guides are appended to the lists, so the caller must pass them empty if only those of the file
// are wanted.
bool cMvFile::ReadGuides(cMvGuides& guides) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  if (!Read(guides.snapDistance.x) || !Read(guides.snapDistance.y) || !Read(guides.guideFlags[0]) ||
      !Read(guides.guideFlags[1]))
    return false;
  std::uint32_t count = 0;
  // Version 0 keeps a single mixed list. An entry takes 5 bytes, one for the orientation and four
  // for the position; an orientation other than 0 means vertical.
  if (version == 0) {
    if (!Read(count) || !CountFits(count, 5)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint8_t orientation = 0;
      std::int32_t position = 0;
      if (!Read(orientation) || !Read(position)) return false;
      (orientation != 0 ? guides.verticalGuides : guides.horizontalGuides).push_back({position, 0});
    }
    return true;
  }
  // The order of the two lists must match WriteGuides, as nothing in the file tells them apart.
  for (auto* list : {&guides.verticalGuides, &guides.horizontalGuides}) {
    if (!Read(count) || !CountFits(count, 4)) return false;
    // CountFits has already passed the count, so a count it refuses never sizes the list.
    list->reserve(list->size() + count);
    for (std::uint32_t i = 0; i < count; ++i) {
      std::int32_t position = 0;
      if (!Read(position)) return false;
      list->push_back({position, 0});
    }
  }
  return true;
}

// --- Exif ---

void cMvFile::WriteExifTags(const PictureFile::cExifTagList& list) {
  PutU16(0);
  PutU32(std::uint32_t(list.tags.size()));
  for (const PictureFile::cExifTag& tag : list.tags) {
    PutU16(tag.tag);
    PutU16(tag.type);
    PutU32(tag.count);
    // The size decides where the value lives: two SHORTs are 4 bytes and stay inline, three are 6
    // bytes and come from data.
    const std::uint64_t size = tag.ValueSize();
    if (size > 4) {
      // The reader takes exactly the computed size, so shorter data is filled up with zeros and
      // longer data is cut. Otherwise all following tags would be read from the wrong place.
      const std::size_t have = std::min<std::uint64_t>(size, tag.data.size());
      Put(tag.data.data(), have);
      for (std::uint64_t i = have; i < size; ++i) PutU8(0);
    } else {
      // Four bytes are written even for a smaller value, or for a count of 0, because the reader
      // takes four for every inline tag.
      Put(tag.value, 4);
    }
  }
}

// The 12 is the smallest tag: number and type with 2 bytes each, the count with 4 and an inline
// value with 4. Tags are appended to the list.
bool cMvFile::ReadExifTags(PictureFile::cExifTagList& list) {
  std::uint16_t version = 0;
  std::uint32_t count = 0;
  if (!ReadRecordVersion(version) || !Read(count) || !CountFits(count, 12)) return false;
  list.tags.reserve(list.tags.size() + count);
  for (std::uint32_t i = 0; i < count; ++i) {
    PictureFile::cExifTag tag;
    if (!Read(tag.tag) || !Read(tag.type) || !Read(tag.count)) return false;
    // The size is not in the file but follows from type and count, so GetTagTypeUnit rules decide
    // how far this reads; a change to the unit of a type would make stored records unreadable.
    const std::uint64_t size = tag.ValueSize();
    if (size > 4) {
      // The 64-bit size is tested before the resize: the largest count, 4294967295, of an 8-byte
      // type asks for 34359738360 bytes.
      if (!CountFits(size, 1)) return false;
      tag.data.resize(std::size_t(size));
      if (!ReadBytes(tag.data.data(), std::size_t(size))) return false;
    } else if (!ReadBytes(tag.value, 4)) {
      return false;
    }
    list.tags.push_back(std::move(tag));
  }
  return true;
}

// The thumbnail directory and the nextOffset fields are not written, so after reading into a fresh
// record they hold their defaults.
void cMvFile::WriteExif(const PictureFile::cExifInfo& info) {
  PutU16(kExifVersion);
  PutU8(info.bigEndian ? 1 : 0);
  WriteExifTags(info.ifd0);
  WriteExifTags(info.exifIfd);
  PutU32(std::uint32_t(info.makerNoteHeader.size()));
  Put(info.makerNoteHeader.data(), info.makerNoteHeader.size());
  WriteExifTags(info.makerNoteIfd);
  WriteExifTags(info.gpsIfd);
  PutU32(std::uint32_t(info.comment.size()));
  Put(info.comment.data(), info.comment.size());
}

bool cMvFile::ReadExif(PictureFile::cExifInfo& info) {
  std::uint16_t version = 0;
  std::uint8_t bigEndian = 0;
  if (!ReadRecordVersion(version) || !Read(bigEndian)) return false;
  info.bigEndian = bigEndian != 0;
  if (!ReadExifTags(info.ifd0) || !ReadExifTags(info.exifIfd)) return false;
  std::uint32_t n = 0;
  if (!Read(n) || !CountFits(n, 1)) return false;
  // The length has passed CountFits before the buffer grows to it.
  info.makerNoteHeader.resize(n);
  if (!ReadBytes(info.makerNoteHeader.data(), n)) return false;
  if (!ReadExifTags(info.makerNoteIfd) || !ReadExifTags(info.gpsIfd)) return false;
  // The comment is optional at the end of the record.
  if (!Read(n)) return true;
  if (!CountFits(n, 1)) return false;
  // Read into a local string, so a comment that breaks off leaves the record's own untouched.
  std::string comment(n, '\0');
  if (!ReadBytes(comment.data(), n)) return false;
  info.comment = std::move(comment);
  return true;
}

// --- objects ---

bool cMvFile::ReadObjectType(std::int32_t& kind) {
  if (!legacy) {
    std::uint32_t value = 0;
    if (!Read(value)) return false;
    kind = std::int32_t(value);
    return true;
  }
  char name[17];
  if (!ReadNamedTag(name)) return false;
  // An unknown name still returns true with this kind; ReadObject then refuses it in its default
  // case.
  kind = kMvTypeNone;
  // The compared length includes the terminating zero, so "Text" matches only the whole name and
  // not a longer one that begins with it.
  for (const cLegacyKind& k : kLegacyObjectKinds)
    if (std::memcmp(name, k.name, std::strlen(k.name) + 1) == 0) kind = k.kind;
  return true;
}

// Writes the kind number that ReadObject needs to choose a class, then the record of that class.
// The type is compared exactly, so a background is not taken for an image although it is written
// through WriteImage, and the order of the tests does not matter.
bool cMvFile::WriteObject(cMvObject& object) {
  const std::type_info& type = typeid(object);
  if (type == typeid(cMvText)) {
    PutU32(kMvTypeText);
    return WriteText(static_cast<cMvText&>(object));
  }
  if (type == typeid(cMvStockShape)) {
    PutU32(kMvTypeStockShape);
    return WriteStockShape(static_cast<cMvStockShape&>(object));
  }
  if (type == typeid(cMvGroup)) {
    PutU32(kMvTypeGroup);
    return WriteGroup(static_cast<cMvGroup&>(object));
  }
  if (type == typeid(cMvBackground)) {
    PutU32(kMvTypeBackground);
    return WriteBackground(static_cast<cMvBackground&>(object));
  }
  if (type == typeid(cMvImage)) {
    PutU32(kMvTypeImage);
    return WriteImage(static_cast<cMvImage&>(object));
  }
  if (type == typeid(cMvPath)) {
    PutU32(kMvTypePath);
    return WritePath(static_cast<cMvPath&>(object));
  }
  // A class without a case above fails the save instead of being stored as its base class.
  return false;
}

// Creates the object for the stored kind and hands it to the caller's pointer before its content
// is read. After a failed read the pointer may therefore hold a partly filled object, which the
// caller owns and should drop.
bool cMvFile::ReadObject(std::unique_ptr<cMvObject>& object) {
  object.reset();
  std::int32_t kind = 0;
  if (!ReadObjectType(kind)) return false;
  switch (kind) {
    case kMvTypeGroup: {
      auto group = std::make_unique<cMvGroup>();
      // The reference is taken before the pointer is moved away; the object itself stays where it
      // is, so the reference remains valid. The other cases do the same.
      cMvGroup& g = *group;
      object = std::move(group);
      return ReadGroup(g);
    }
    case kMvTypeImage: {
      auto image = std::make_unique<cMvImage>();
      cMvImage& i = *image;
      object = std::move(image);
      return ReadImage(i);
    }
    case kMvTypeBackground: {
      auto background = std::make_unique<cMvBackground>();
      cMvBackground& b = *background;
      object = std::move(background);
      return ReadBackground(b);
    }
    case kMvTypeText: {
      auto text = std::make_unique<cMvText>();
      cMvText& t = *text;
      object = std::move(text);
      return ReadText(t);
    }
    case kMvTypePath: {
      auto path = std::make_unique<cMvPath>();
      cMvPath& p = *path;
      object = std::move(path);
      return ReadPath(p);
    }
    case kMvTypeStockShape: {
      auto shape = std::make_unique<cMvStockShape>();
      cMvStockShape& s = *shape;
      object = std::move(shape);
      return ReadStockShape(s);
    }
    default:
      // An object record carries no length, so an unknown kind cannot be stepped over and ends the
      // read.
      return false;
  }
}

// Writes the version 8 layout. Skew and pivot are the newest fields but stand right after the
// scale, so the order in the file is not the order in which the fields were added.
void cMvFile::WriteObjectHeader(const cMvObject& object) {
  const cMvTransform& t = object.transform;
  PutU16(kHeaderVersion);
  PutString(object.name);
  PutI32(t.position.x);
  PutI32(t.position.y);
  PutF32(t.angle);
  PutF32(t.scale.x);
  PutF32(t.scale.y);
  PutF32(t.skew.x);
  PutF32(t.skew.y);
  PutF32(t.pivot.x);
  PutF32(t.pivot.y);
  PutU8(object.visible);
  PutU8(object.locked);
  PutI32(object.rowColor);
  PutU16(std::uint16_t(object.tagHue));
  PutU8(object.boldName);
  PutU8(object.italicName);
}

// The version tests follow the file order, not the order of the numbers: the version 8 fields are
// read before the flags of version 1. Fields an older record lacks keep the value the object
// already has.
bool cMvFile::ReadObjectHeader(cMvObject& object) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  Container::cWideString name;
  std::int32_t x = 0, y = 0;
  if (!ReadString(name) || !Read(x) || !Read(y)) return false;
  object.name = name;
  object.SetPosition(x, y);
  // Versions 2 to 4 hold eight bytes of size here, which are read only to get past them.
  if (version >= 2 && version <= 4) {
    std::uint8_t oldSize[8];
    if (!ReadBytes(oldSize, sizeof oldSize)) return false;
  }
  if (version >= 3) {
    // Versions 3 and 4 store whole degrees, later ones a float in radians.
    if (version <= 4) {
      std::int32_t degrees = 0;
      if (!Read(degrees)) return false;
      object.SetAngle(DegreesToRadians(degrees));
    } else {
      float angle = 0;
      if (!Read(angle)) return false;
      object.SetAngle(angle);
    }
  }
  if (version >= 5) {
    float sx = 1, sy = 1;
    if (!Read(sx) || !Read(sy)) return false;
    object.SetScale(sx, sy);
  }
  if (version >= 8) {
    float kx = 0, ky = 0, px = 0, py = 0;
    if (!Read(kx) || !Read(ky) || !Read(px) || !Read(py)) return false;
    object.SetSkew(kx, ky);
    // The pivot goes straight into the transform without a setter; for the root group ReadScene
    // rebuilds the matrix afterwards.
    object.transform.pivot = {px, py};
  }
  if (version >= 1 && (!Read(object.visible) || !Read(object.locked))) return false;
  // Records up to version 4 have two more bytes after the flags, which are read and dropped.
  if (version <= 4) {
    std::uint8_t legacyBytes[2];
    if (!ReadBytes(legacyBytes, 2)) return false;
  }
  // Only version 4 keeps a style in the header. It has to be parsed to find where the record goes
  // on, and is then discarded.
  if (version == 4) {
    Style::cStyle discarded;
    if (!ReadStyle(discarded)) return false;
  }
  if (version >= 6 && !Read(object.rowColor)) return false;
  if (version >= 7 && (!Read(object.tagHue) || !Read(object.boldName) || !Read(object.italicName)))
    return false;
  return true;
}

// --- groups ---

bool cMvFile::WriteGroup(cMvGroup& group) {
  // A tree nested deeper than the reader takes is not saved at all.
  if (mGroupDepth > kMaxGroupDepth) return false;
  // The destructor lowers the depth on every way out, including a child that fails. Without it one
  // failed save would leave the count raised for the next.
  struct cDepth {
    int& depth;
    explicit cDepth(int& d) : depth(d) { ++depth; }
    ~cDepth() { --depth; }
  } depth(mGroupDepth);
  PutU16(kGroupVersion);
  WriteObjectHeader(group);
  PutU8(group.expanded);
  PutU32(std::uint32_t(group.children.size()));
  // Children are written in list order, and ReadGroup adds them in the same order. The first one
  // that fails ends the save of the whole tree.
  for (auto& child : group.children)
    if (!WriteObject(*child)) return false;
  return true;
}

// Calls itself through ReadObject for nested groups and hands the finished layers to layerRead,
// when that is set, in file order.
bool cMvFile::ReadGroup(cMvGroup& group) {
  // Each level is a recursion; files nesting deeper than any editor builds are damaged.
  if (mGroupDepth > kMaxGroupDepth) return false;
  struct cDepth {
    int& depth;
    explicit cDepth(int& d) : depth(d) { ++depth; }
    ~cDepth() { --depth; }
  } depth(mGroupDepth);
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version) || !ReadObjectHeader(group)) return false;
  std::uint8_t expanded = 1;
  std::uint32_t count = 0;
  // The last argument is the least a child can take: four bytes for its kind number, or 16 in a
  // legacy file, which stores a name tag instead.
  if (!Read(expanded) || !Read(count) || !CountFits(count, legacy ? 16 : 4)) return false;
  // The root's own flag hides nothing: the composite walks its children.
  const bool hidden = !group.visible && mGroupDepth > 1;
  // The count covers all hidden groups around the current object. With two nested ones it is 2,
  // and falls back to 1 after the inner group, so the siblings that follow it still count as
  // hidden.
  if (hidden) ++mHiddenGroups;
  // Undoes the increment on every return, but only for a group that made one.
  struct cHidden {
    int& count;
    bool counted;
    ~cHidden() {
      if (counted) --count;
    }
  } hiddenCount{mHiddenGroups, hidden};
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t before = mPixelBytesTaken;
    std::unique_ptr<cMvObject> child;
    if (!ReadObject(child)) return false;
    // Taken before the move, because child gives up the object in AddChild while the code below
    // still needs it.
    cMvObject& added = *child;
    group.AddChild(std::move(child));
    // Groups are not reported themselves: their layers have already been handed over by the nested
    // ReadGroup.
    if (layerRead && !dynamic_cast<cMvGroup*>(&added)) {
      // A layer is shown only when its own flag is set and no group around it is hidden.
      layerRead(added, added.visible && mHiddenGroups == 0);
      // The layer's pixels are gone: the next layer has the budget again.
      mPixelBytesTaken = before;
    }
  }
  group.expanded = expanded;
  return true;
}

// --- picture objects and graphics ---

void cMvFile::WritePictureObject(const cMvPicture& object, bool withPixels) {
  PutU16(kPictureObjectVersion);
  WriteObjectHeader(object);
  // Pixels are written here only for a layer mask. WriteGraphic passes false for the graphic
  // itself, whose pixels WriteImage puts after the graphic record.
  if (withPixels) WritePictureBlock(object.picture);
  PutU8(object.opacity);
}

// The caller has to pass the same withPixels as the writer did, because the record does not say
// whether a picture block is in it.
bool cMvFile::ReadPictureObject(cMvPicture& object, bool withPixels) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version) || !ReadObjectHeader(object)) return false;
  if (withPixels) {
    // The picture is moved into the object only when it has been read completely.
    Painter::cPicture picture;
    if (!ReadPictureBlock(picture)) return false;
    object.picture = std::move(picture);
  }
  return Read(object.opacity);
}

// Reads the extra version that WriteGraphic puts before a mask's picture object.
bool cMvFile::ReadGraphicPicture(cMvPicture& object) {
  std::uint16_t version = 0;
  return ReadRecordVersion(version) && ReadPictureObject(object, true);
}

bool cMvFile::WriteGraphic(cMvGraphic& graphic) {
  PutU16(kGraphicVersion);
  // Opacity is the last byte of this record and therefore comes before the blend mode.
  WritePictureObject(graphic, false);
  PutU8(std::uint8_t(graphic.blendMode));
  if (!WriteStyle(graphic.layerStyle)) return false;
  if (graphic.layerMask) {
    PutU8(1);
    // The version that ReadGraphicPicture expects ahead of the mask.
    PutU16(0);
    WritePictureObject(*graphic.layerMask, true);
    PutU8(graphic.layerMaskEnabled);
  } else {
    PutU8(0);
  }
  return true;
}

bool cMvFile::ReadGraphic(cMvGraphic& graphic) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  std::uint8_t blend = 0;
  // Version 0 has a bare object header, then blend mode and opacity, the reverse of the later
  // order. It ends with the style and has no mask.
  if (version == 0) {
    if (!ReadObjectHeader(graphic) || !Read(blend) || !Read(graphic.opacity)) return false;
    graphic.blendMode = blend;
    return ReadStyle(graphic.layerStyle);
  }
  if (!ReadPictureObject(graphic, false) || !Read(blend)) return false;
  graphic.blendMode = blend;
  std::uint8_t hasMask = 0;
  if (!ReadStyle(graphic.layerStyle) || !Read(hasMask)) return false;
  if (hasMask != 0) {
    // The mask object must exist before ReadGraphicPicture is given a reference to it.
    graphic.CreateLayerMask();
    std::uint8_t enabled = 1;
    if (!ReadGraphicPicture(*graphic.layerMask) || !Read(enabled)) return false;
    // The style cache is marked dirty only when the flag really changes.
    if (enabled != graphic.layerMaskEnabled) {
      graphic.layerMaskEnabled = enabled;
      graphic.styleCacheDirty = 1;
    }
  }
  return true;
}

// Reads the graphic record inside version 0 images. Header fields, blend mode and opacity lie flat
// in one record with one version, so ReadObjectHeader cannot be used for it.
bool cMvFile::ReadLegacyGraphic(cMvGraphic& graphic) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  Container::cWideString name;
  std::int32_t x = 0, y = 0;
  if (!ReadString(name) || !Read(x) || !Read(y)) return false;
  graphic.name = name;
  if (version >= 2 && version <= 4) {
    // Sides from -1048576 to 1048576 are accepted, so negative sizes within that range reach
    // SetSize.
    std::int32_t w = 0, h = 0;
    // Sizes far beyond any canvas would make shapes flatten without end.
    if (!Read(w) || !Read(h) || w < -(1 << 20) || w > (1 << 20) || h < -(1 << 20) || h > (1 << 20)) return false;
    graphic.SetSize(w, h);
  }
  if (version >= 3 && version <= 4) {
    std::int32_t degrees = 0;
    if (!Read(degrees)) return false;
    graphic.SetAngle(DegreesToRadians(degrees));
  }
  if (version >= 1 && (!Read(graphic.visible) || !Read(graphic.locked))) return false;
  std::uint8_t blend = 0;
  if (!Read(blend) || !Read(graphic.opacity)) return false;
  graphic.blendMode = blend;
  // Only version 4 has a style at the end; for the others the graphic keeps the one it has.
  if (version == 4 && !ReadStyle(graphic.layerStyle)) return false;
  graphic.SetPosition(x, y);
  return true;
}

// --- images and backgrounds ---

bool cMvFile::WriteImage(cMvImage& image) {
  // The graphic record comes first without pixels, and the picture block follows, so the pixels
  // are stored once.
  PutU16(kImageVersion);
  if (!WriteGraphic(image)) return false;
  WritePictureBlock(image.picture);
  return true;
}

bool cMvFile::ReadImage(cMvImage& image) {
  std::uint16_t version = 0;
  if (!ReadRecordVersion(version)) return false;
  // Version 0 images hold the flat legacy record, later ones the nested graphic record; both are
  // followed by the picture block.
  if (!(version == 0 ? ReadLegacyGraphic(image) : ReadGraphic(image))) return false;
  Painter::cPicture picture;
  // Names the image only while its own block is read. It is cleared before the result is tested,
  // so a failed read does not leave it pointing at an image that may soon be destroyed.
  mDeferFor = &image;
  const bool read = ReadPictureBlock(picture);
  mDeferFor = nullptr;
  if (!read) return false;
  image.picture = std::move(picture);
  return true;
}

bool cMvFile::WriteBackground(cMvBackground& background) {
  // A background is an image record behind a version of its own; the kind number written by
  // WriteObject tells the two apart.
  PutU16(kBackgroundVersion);
  return WriteImage(background);
}

// Takes the background's version first and leaves the rest, older image layouts included, to
// ReadImage.
bool cMvFile::ReadBackground(cMvBackground& background) {
  std::uint16_t version = 0;
  return ReadRecordVersion(version) && ReadImage(background);
}

}  // namespace Morlaven
