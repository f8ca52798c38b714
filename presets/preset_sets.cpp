/*
 * Turns category files into lists of preset items and writes them back. Loading parses a file into
 * a document, finds the list under the set's key and has a reader fill one default-constructed
 * item per node; saving builds the whole document in memory with the matching writer and then
 * writes it out. Reader and writer of an item must agree on key names and value kinds, since a key
 * the reader does not find leaves the default. Brushes need more: their tip pictures are decoded
 * after the text is read, and on saving they are placed beside the category file while its nodes
 * are being filled.
 */
#include "presets/preset_sets.h"

#include <algorithm>

#include "fileformats/pictures/picture_file.h"
#include "foundation/asl.h"
#include "foundation/path.h"
#include "presets/asl_keys.h"

using Container::cWideString;
using Node = AS::cLanguage::cNode;

// ---------------------------------------------------------------- category files

namespace PresetFile {

bool Read(AS::cLanguage& document, const cWideString& path) { return document.Load(path.c_str()); }

// The pointer leads into the document's own tree, so it is good only while the document lives and
// is not changed.
const Node* List(const AS::cLanguage& document, const char16_t* key) {
  return cAslKeys(&document.GetRoot()).Find(key);
}

Node& Begin(AS::cLanguage& document, const cWideString& path, const char16_t* key) {
  Node& root = document.GetRoot();
  AslWrite::String(root, u"Name", PathGetTitle(path.c_str()));
  return AslWrite::Group(root, key);
}

// Each stop starts from its defaults, so a node with a missing key still adds a stop. Stops are
// added behind those already present; a caller that wants only the file's stops clears the
// gradation first, as ReadGradation does.
void ReadColorStops(const Node* group, Painter::cGradation& gradation) {
  if (!group) return;
  for (std::size_t i = 0; i < group->GetChildCount(); ++i) {
    const cAslKeys p(group->GetChild(i));
    Painter::cGradation::cColorStop stop;
    p.Byte(u"Position", stop.Position);
    p.UInt(u"Color", stop.Color);
    p.Int(u"PointType", stop.PointType);
    gradation.ColorPoints.push_back(stop);
  }
}

// Follows the same rules as the colour stops. The two lists are independent, so a gradation may
// read back with different numbers of colour and alpha stops.
void ReadAlphaStops(const Node* group, Painter::cGradation& gradation) {
  if (!group) return;
  for (std::size_t i = 0; i < group->GetChildCount(); ++i) {
    const cAslKeys a(group->GetChild(i));
    Painter::cGradation::cAlphaStop stop;
    a.Byte(u"Position", stop.Position);
    a.Byte(u"Alpha", stop.Alpha);
    gradation.AlphaPoints.push_back(stop);
  }
}

// One unnamed child per stop, in list order. No index or count is stored: the reader rebuilds the
// order from the order of the children.
void WriteColorStops(Node& group, const Painter::cGradation& gradation) {
  for (const auto& stop : gradation.ColorPoints) {
    Node& p = *group.AddChild();
    AslWrite::Int(p, u"Position", stop.Position);
    AslWrite::UInt(p, u"Color", stop.Color);
    AslWrite::Int(p, u"PointType", stop.PointType);
  }
}

void WriteAlphaStops(Node& group, const Painter::cGradation& gradation) {
  for (const auto& stop : gradation.AlphaPoints) {
    Node& a = *group.AddChild();
    AslWrite::Int(a, u"Position", stop.Position);
    AslWrite::Int(a, u"Alpha", stop.Alpha);
  }
}

}  // namespace PresetFile

namespace {

// Reads every node of the list key through make; true when the file was read whole.
template <class List, class Make>
bool ReadList(List& list, const cWideString& path, const char16_t* key, Make make) {
  AS::cLanguage document;
  const bool whole = PresetFile::Read(document, path);
  // Two kinds of failure are told apart. Without a parse error the file could not be read at all
  // and the list stays as it was. After a parse error the nodes read before the damage are still
  // turned into items, so a false result does not mean that nothing was added.
  if (!whole && !document.HasError()) return false;
  if (const Node* items = PresetFile::List(document, key))
    for (std::size_t i = 0; i < items->GetChildCount(); ++i) make(list, *items->GetChild(i));
  return whole;
}

// ---------------------------------------------------------------- brushes

struct cBrushKey {
  // The key's name in the file. The row's kind says which one of the three member pointers below
  // is set; the others are null and must not be used. Kind 'c' sets none, because the brush's
  // colour is named directly in the reading and writing loops.
  const char16_t* name;
  char kind;  // 'c' colour, 'i' integer, 'b' boolean, 's' string
  std::int32_t Morlaven::cImageBrush::* integer;
  std::uint8_t Morlaven::cImageBrush::* flag;
  cWideString Morlaven::cImageBrush::* text;
};

using B = Morlaven::cImageBrush;
// I, F and S build a row with its kind and its pointer together, so the two cannot disagree. A
// string row holds its member although the reader does not use it: the writer needs it.
constexpr cBrushKey I(const char16_t* n, std::int32_t B::* m) { return {n, 'i', m, nullptr, nullptr}; }
constexpr cBrushKey F(const char16_t* n, std::uint8_t B::* m) { return {n, 'b', nullptr, m, nullptr}; }
constexpr cBrushKey S(const char16_t* n, cWideString B::* m) { return {n, 's', nullptr, nullptr, m}; }

// The 39 keys in written order.
const cBrushKey kBrushKeys[] = {
    {u"Color", 'c', nullptr, nullptr, nullptr},
    I(u"Diameter", &B::Diameter),
    I(u"SoftnessPercent", &B::SoftnessPercent),
    F(u"SoftEdge", &B::SoftEdge),
    S(u"BrushName", &B::BrushName),
    I(u"BrushType", &B::BrushType),
    I(u"DotSize", &B::DotSize),
    I(u"Distance", &B::Distance),
    S(u"BrushPath", &B::BrushPath),
    F(u"SizeEnable", &B::SizeEnable),
    I(u"SizeMethod", &B::SizeMethod),
    I(u"SizeMethodValueRandom", &B::SizeMethodValueRandom),
    I(u"SizeMethodValueFade", &B::SizeMethodValueFade),
    I(u"SizeMethodValueTabletPressure", &B::SizeMethodValueTabletPressure),
    F(u"RotationEnable", &B::RotationEnable),
    I(u"RotationMethod", &B::RotationMethod),
    I(u"RotationMethodValueRandom", &B::RotationMethodValueRandom),
    I(u"RotationMethodValueGradual", &B::RotationMethodValueGradual),
    I(u"RotationMethodValueDirection", &B::RotationMethodValueDirection),
    I(u"Scatter", &B::Scatter),
    I(u"Count", &B::Count),
    F(u"KeepColor", &B::KeepColor),
    I(u"Hue", &B::Hue),
    I(u"Saturation", &B::Saturation),
    I(u"Brightness", &B::Brightness),
    F(u"ColorEnable", &B::ColorEnable),
    F(u"OpacityEnable", &B::OpacityEnable),
    I(u"OpacityMethod", &B::OpacityMethod),
    I(u"OpacityMethodValueRandom", &B::OpacityMethodValueRandom),
    I(u"OpacityMethodValueGradual", &B::OpacityMethodValueGradual),
    I(u"OpacityMethodValueTabletPressure", &B::OpacityMethodValueTabletPressure),
    F(u"ScatteringEnable", &B::ScatteringEnable),
    I(u"ScatteringMethod", &B::ScatteringMethod),
    I(u"ScatteringMethodValueRandom", &B::ScatteringMethodValueRandom),
    I(u"ScatteringMethodValueTabletPressure", &B::ScatteringMethodValueTabletPressure),
    I(u"Flow", &B::Flow),
    I(u"Angle", &B::Angle),
    F(u"FlipX", &B::FlipX),
    F(u"FlipY", &B::FlipY),
};
// A row dropped or added by mistake stops the build here, before files with a different set of
// keys can be written.
static_assert(sizeof(kBrushKeys) / sizeof(kBrushKeys[0]) == 39);

// The ranges of the tool's own brush settings: a shared file asks for no tip
// larger than the tool itself could make.
constexpr std::int32_t kMinDiameter = 1, kMaxSoftness = 100;

// Numbers and flags go through the table, while the strings fall into the default case and are
// read by hand below it: the stored path must not reach the brush before it has been resolved
// against the category folder.
void ReadBrush(Morlaven::cImageBrush& brush, const Node& node, const cWideString& folder, std::int32_t maxDiameter) {
  const cAslKeys keys(&node);
  for (const cBrushKey& key : kBrushKeys) {
    switch (key.kind) {
      case 'c': keys.UInt(key.name, brush.Color); break;
      case 'i': keys.Int(key.name, brush.*key.integer); break;
      case 'b': keys.Bool(key.name, brush.*key.flag); break;
      default: break;
    }
  }
  // std::clamp needs a lower bound no greater than the upper one, so the limit itself is raised to
  // at least 1. With a limit of 1000 a stored 5000 becomes 1000 and a stored -3 becomes 1; with a
  // limit of 0 the range is 1..1 and each diameter becomes 1.
  brush.Diameter = std::clamp(brush.Diameter, kMinDiameter, std::max(kMinDiameter, maxDiameter));
  brush.SoftnessPercent = std::clamp(brush.SoftnessPercent, 0, kMaxSoftness);
  keys.String(u"BrushName", brush.BrushName);
  cWideString stored;
  keys.String(u"BrushPath", stored);
  // Only a picture inside the category folder is taken: a shared file cannot point at
  // another file of the user's.
  ResolveItemPath(brush.BrushPath, folder, stored);
}

// A picture brush's tip from its file (none when it cannot be read); every brush's
// tips are then fitted at its first use.
void LoadBrushTip(Morlaven::cImageBrush& brush, PictureFile::cPictureFileFactory& factory) {
  // A picture that cannot be loaded adds no tip record, but the brush stays in the list with its
  // path and its other settings.
  if (brush.BrushType == 1 && !brush.BrushPath.IsEmpty()) {
    Morlaven::cTipRecord tip;
    if (factory.LoadPicture(tip.picture, brush.BrushPath.c_str())) {
      tip.enabled = 1;
      brush.brushImages.push_back(std::move(tip));
    }
  }
  // Of a library's many brushes few are painted with: each is fitted when first used.
  brush.DeferTips();
}

// Places a picture brush's picture in the category folder; returns the stored name.
cWideString PlaceBrushPicture(Morlaven::cImageBrush& brush, const cWideString& categoryFolder) {
  // Decides whether a picture has to be put into the folder. A brush with a path keeps that file's
  // name; one without a path takes its name from the brush.
  bool place = true;
  cWideString name;
  const bool haveFile = !brush.BrushPath.IsEmpty() && FileExists(brush.BrushPath.c_str());
  if (!brush.BrushPath.IsEmpty()) {
    name = SafeFileName(PathGetFileName(brush.BrushPath.c_str()));
    const cWideString target = JoinPath(categoryFolder, name);
    // If the file exists, it is placed unless it already is the target. If it has vanished, it is
    // placed only when the folder has no file of that name; otherwise the brush is pointed at the
    // one found there. For example, "C:\Pics\leaf.png" saved into a folder "Leaves" is copied to
    // "Leaves\leaf.png"; on the next save the two paths are the same and just the name "leaf.png"
    // is returned.
    place = haveFile ? !SamePath(target, brush.BrushPath) : !FileExists(target.c_str());
    if (!place && !haveFile) brush.BrushPath = target;
  } else {
    // The brush has only a picture in memory, so a name is made for it: a brush "Chalk" gets
    // "Chalk.png" if SafeFileName leaves the name as it is.
    name = SafeFileName(brush.BrushName);
    name += u".png";
  }
  if (!place) return name;
  // Nothing to place: a picture brush without a picture stays one (an empty path
  // reads back as no picture), a vanished file keeps its name.
  if (!haveFile && brush.brushImages.empty()) return brush.BrushPath.IsEmpty() ? cWideString() : name;
  // The unique name may differ from the one asked for, which is why the result below is taken from
  // target and not from name.
  const cWideString target = cLibrary::MakeUniqueFileName(JoinPath(categoryFolder, name));
  bool placed = false;
  if (haveFile) {
    placed = CopyPresetFile(brush.BrushPath, target);
  } else if (!brush.brushImages.empty()) {
    // Only a picture of its own: the generated round tip of a picture brush
    // without one would come back as a bitmap tip, softened a second time.
    const Painter::cPicture& tip = brush.brushImages.front().picture;
    // The picture in memory stands in for a missing file. Only the first tip is written, the one
    // LoadBrushTip adds when the brush is read.
    PictureFile::cPictureFileFactory factory;
    placed = !tip.IsEmpty() && factory.SavePicture(tip, target.c_str(), PictureFile::cPictureSaveOptions{});
  }
  // The brush now uses the placed file, so the next save places nothing again.
  if (placed) brush.BrushPath = target;
  return PathGetFileName(target.c_str());
}

// The brush is not const because placing its picture can change BrushPath. That happens while the
// nodes are filled, before the category file itself is saved.
void WriteBrush(Node& node, Morlaven::cImageBrush& brush, const cWideString& categoryFolder) {
  for (const cBrushKey& key : kBrushKeys) {
    switch (key.kind) {
      case 'c': AslWrite::UInt(node, key.name, brush.Color); break;
      case 'i': AslWrite::Int(node, key.name, brush.*key.integer); break;
      case 'b': AslWrite::Bool(node, key.name, brush.*key.flag != 0); break;
      default:
        // The path row is recognised by its member pointer, not by its name. It is the one string
        // not written as it stands: the brush holds a full path, the file only a name, and a brush
        // that is not of type 1 gets an empty string whatever its path holds.
        if (key.text == &B::BrushPath)
          AslWrite::String(node, key.name,
                           brush.BrushType == 1 ? PlaceBrushPicture(brush, categoryFolder) : cWideString(u""));
        else
          AslWrite::String(node, key.name, brush.*key.text);
    }
  }
}

// ---------------------------------------------------------------- gradations

void ReadGradation(Painter::cGradationFill& fill, const Node& node) {
  const cAslKeys keys(&node);
  keys.String(u"Name", fill.Name);
  // The readers below only append, so the stops a new gradation starts with have to go first, or
  // the file's stops would follow them.
  fill.gradation.Clear();
  PresetFile::ReadColorStops(keys.Group(u"Points"), fill.gradation);
  PresetFile::ReadAlphaStops(keys.Group(u"Alphas"), fill.gradation);
}

// Type and geometry are not stored, so after a save and a load they are back at the defaults of a
// new fill.
void WriteGradation(Node& node, const Painter::cGradationFill& fill) {
  AslWrite::String(node, u"Name", fill.Name);
  PresetFile::WriteColorStops(AslWrite::Group(node, u"Points"), fill.gradation);
  PresetFile::WriteAlphaStops(AslWrite::Group(node, u"Alphas"), fill.gradation);
}

// ---------------------------------------------------------------- text formats

void ReadFont(cFontStyle& font, const Node& node) {
  const cAslKeys keys(&node);
  keys.String(u"Name", font.Name);
  keys.String(u"Typeface", font.Typeface);
  keys.Real(u"Size", font.Size);
  // Relies on Size having been read on the line above. A file with "Size" 24 and no "Width" gives
  // a width of 24; with neither key the width becomes the default size.
  if (!keys.Real(u"Width", font.Width)) font.Width = font.Size;
  keys.UInt(u"Color", font.Color);
  keys.Int(u"Style", font.Style);
  keys.Int(u"Kerning", font.Kerning);
  keys.Int(u"Tracking", font.Tracking);
  keys.Int(u"Leading", font.Leading);
}

// Width is written even when it equals the size, so the reader's fallback matters only for files
// without that key.
void WriteFont(Node& node, const cFontStyle& font) {
  AslWrite::String(node, u"Name", font.Name);
  AslWrite::String(node, u"Typeface", font.Typeface);
  AslWrite::Real(node, u"Size", font.Size);
  AslWrite::Real(node, u"Width", font.Width);
  AslWrite::UInt(node, u"Color", font.Color);
  AslWrite::Int(node, u"Style", font.Style);
  AslWrite::Int(node, u"Kerning", font.Kerning);
  AslWrite::Int(node, u"Tracking", font.Tracking);
  AslWrite::Int(node, u"Leading", font.Leading);
}

// ---------------------------------------------------------------- stock shapes

void ReadShape(Morlaven::cMvStockShape& shape, const Node& node) {
  const cAslKeys keys(&node);
  keys.String(u"Name", shape.name);
  keys.Int(u"Shape", shape.shapeKind);
  // The spelling "CorrnerCount" belongs to the file format and is the same in WriteShape. Changing
  // it would make files already saved lose their corner count to the default.
  keys.Int(u"CorrnerCount", shape.cornerCount);
  keys.Real(u"SpokeRate", shape.innerRatio);
  // A missing group is skipped whole and leaves its part of the shape at the defaults. Within a
  // group each key is optional too, so a lone "x" changes only that radius.
  if (const Node* round = keys.Group(u"RoundRate")) {
    const cAslKeys r(round);
    r.Real(u"x", shape.cornerRadius.x);
    r.Real(u"y", shape.cornerRadius.y);
  }
  keys.Bool(u"Filled", shape.fillEnabled);
  if (const Node* fill = keys.Group(u"Fill")) cAslKeys(fill).UInt(u"Color", shape.fill.color);
  keys.Bool(u"Stroked", shape.strokeEnabled);
  if (const Node* stroke = keys.Group(u"Stroke")) {
    const cAslKeys s(stroke);
    s.UInt(u"Color", shape.stroke.color);
    s.Real(u"Width", shape.stroke.width);
    s.Int(u"Join", shape.stroke.join);
    // One cap for both ends of the outline.
    if (s.Int(u"Cap", shape.stroke.startCap)) shape.stroke.endCap = shape.stroke.startCap;
  }
}

// Has to mirror ReadShape key by key. Fill and stroke values are written even when their flags are
// off, so switching one on later brings back the stored colour and width.
void WriteShape(Node& node, const Morlaven::cMvStockShape& shape) {
  AslWrite::String(node, u"Name", shape.name);
  AslWrite::Int(node, u"Shape", shape.shapeKind);
  AslWrite::Int(node, u"CorrnerCount", shape.cornerCount);
  AslWrite::Real(node, u"SpokeRate", shape.innerRatio);
  Node& round = AslWrite::Group(node, u"RoundRate");
  AslWrite::Real(round, u"x", shape.cornerRadius.x);
  AslWrite::Real(round, u"y", shape.cornerRadius.y);
  AslWrite::Bool(node, u"Filled", shape.fillEnabled != 0);
  AslWrite::UInt(AslWrite::Group(node, u"Fill"), u"Color", shape.fill.color);
  AslWrite::Bool(node, u"Stroked", shape.strokeEnabled != 0);
  Node& stroke = AslWrite::Group(node, u"Stroke");
  AslWrite::UInt(stroke, u"Color", shape.stroke.color);
  AslWrite::Real(stroke, u"Width", shape.stroke.width);
  AslWrite::Int(stroke, u"Join", shape.stroke.join);
  // The start cap speaks for both ends, as the reader sets both from this one key. A shape with
  // two different caps comes back with the start cap at both.
  AslWrite::Int(stroke, u"Cap", shape.stroke.startCap);
}

// Nothing reaches the disk until the last step, when the finished document is saved. Each list
// entry is dereferenced without a test, so the list must hold no null items. The items are passed
// on as non-const because the brush writer changes them.
template <class List, class Write>
bool WriteList(List& list, const cWideString& path, const char16_t* key, Write write) {
  AS::cLanguage document;
  Node& items = PresetFile::Begin(document, path, key);
  for (auto& item : list) write(*items.AddChild(), *item);
  return document.Save(path.c_str());
}

}  // namespace

// ---------------------------------------------------------------- the sets

cBrushSet::cBrushSet() {
  defaultFolder = u"Library\\Default\\Brushes";
  userFolder = u"Library\\User\\Brushes";
}
// Done here and not left to the base class: virtual calls made from a destructor reach only the
// class being destroyed and its bases, so this is the last point where the set's own overrides can
// still be called. The other sets do the same.
cBrushSet::~cBrushSet() { RemoveAllCategories(); }

bool cBrushSet::Load(cItemList& list, const cWideString& path) {
  const cWideString folder = PathGetDirectory(path.c_str());
  // The list may already hold items. With 3 brushes present and 2 read, the loop at the end loads
  // the tips of indexes 3 and 4 only, so earlier brushes get no second tip.
  const std::size_t first = list.size();
  const bool whole = ReadList(list, path, u"Brushes", [&](cItemList& l, const Node& node) {
    auto brush = std::make_unique<Morlaven::cImageBrush>();
    ReadBrush(*brush, node, folder, maxDiameter);
    l.push_back(std::move(brush));
  });
  // The tips are decoded once the file's text is read and freed, so the document's many
  // small nodes are read and freed while still in the cache, not between the decodes.
  PictureFile::cPictureFileFactory factory;
  // Runs whether or not the file was whole, so brushes saved from a damaged file get their tips as
  // well.
  for (std::size_t i = first; i < list.size(); ++i) LoadBrushTip(*list[i], factory);
  return whole;
}

// A side effect to know about: brushes in the list may leave with a new BrushPath, pointing into
// the folder of the file just written.
bool cBrushSet::Save(cItemList& list, const cWideString& path) {
  const cWideString folder = PathGetDirectory(path.c_str());
  return WriteList(list, path, u"Brushes",
                   [&](Node& node, Morlaven::cImageBrush& brush) { WriteBrush(node, brush, folder); });
}

void cBrushSet::DeleteItemFiles(const cWideString& category, const cItemList& list, const Morlaven::cImageBrush& item) {
  if (item.BrushType != 1 || item.BrushPath.IsEmpty()) return;
  // The brush is told from the others by its address, so the caller must pass the list's own
  // object. With a copy, the original would count as another brush using the picture and the file
  // would stay.
  for (const auto& other : list)
    if (other.get() != &item && SamePath(other->BrushPath, item.BrushPath)) return;
  // A brush may still point at a picture elsewhere on the disk, for example before its first save.
  // Such a file belongs to the user and is left alone.
  if (IsPathInsideFolder(item.BrushPath, GetCategoryFolder(category))) DeletePresetFile(item.BrushPath);
}

cGradationSet::cGradationSet() {
  defaultFolder = u"Library\\Default\\Gradations";
  userFolder = u"Library\\User\\Gradations";
}
cGradationSet::~cGradationSet() { RemoveAllCategories(); }

// Appends to the list as the other sets do. An item is added only after its node is read, so the
// list never holds a half-read fill.
bool cGradationSet::Load(cItemList& list, const cWideString& path) {
  return ReadList(list, path, u"Gradations", [](cItemList& l, const Node& node) {
    auto fill = std::make_unique<Painter::cGradationFill>();
    ReadGradation(*fill, node);
    l.push_back(std::move(fill));
  });
}

bool cGradationSet::Save(cItemList& list, const cWideString& path) {
  return WriteList(list, path, u"Gradations", WriteGradation);
}

cFontSet::cFontSet() {
  defaultFolder = u"Library\\Default\\Fonts";
  userFolder = u"Library\\User\\Fonts";
}
cFontSet::~cFontSet() { RemoveAllCategories(); }

bool cFontSet::Load(cItemList& list, const cWideString& path) {
  return ReadList(list, path, u"Fonts", [](cItemList& l, const Node& node) {
    auto font = std::make_unique<cFontStyle>();
    ReadFont(*font, node);
    l.push_back(std::move(font));
  });
}

bool cFontSet::Save(cItemList& list, const cWideString& path) { return WriteList(list, path, u"Fonts", WriteFont); }

cPathSet::cPathSet() : cPathSet(u"Library\\Default\\Paths", u"Library\\User\\Paths") {}
// Lets a derived set use the same file format with other folders.
cPathSet::cPathSet(const char16_t* defaultFolderName, const char16_t* userFolderName) {
  defaultFolder = defaultFolderName;
  userFolder = userFolderName;
}
cPathSet::~cPathSet() { RemoveAllCategories(); }

bool cPathSet::Load(cItemList& list, const cWideString& path) {
  // The list key is "Shapes" for paths as well. This shared key is what lets the two shape sets
  // read each other's files, so it must not be split by class.
  return ReadList(list, path, u"Shapes", [](cItemList& l, const Node& node) {
    auto shape = std::make_unique<Morlaven::cMvStockShape>();
    ReadShape(*shape, node);
    l.push_back(std::move(shape));
  });
}

bool cPathSet::Save(cItemList& list, const cWideString& path) { return WriteList(list, path, u"Shapes", WriteShape); }

// Only the folders differ; loading and saving are inherited.
cShapeSet::cShapeSet() : cPathSet(u"Library\\Default\\Shapes", u"Library\\User\\Shapes") {}
