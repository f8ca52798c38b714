/*
 * Turns layer styles and picture frames into ASL node trees and back, and moves the pictures they
 * need in and out of the category folder. Loading walks the list node, lets ReadStyleItem or
 * ReadFrameItem build an object from each child, and resolves stored file names against the folder
 * of the category file. Saving runs the same way in reverse: the item writers fill the nodes and
 * place pictures as they go, and the document is saved last, because its nodes hold the file names
 * that placing produced. Readers and writers are matched key by key, so a key changed on one side
 * must change on the other. Frames pass through the same two functions whether they sit inside a
 * style or in the frame library.
 */
#include "presets/style_sets.h"

#include "document/styles/bevel_item.h"
#include "document/styles/shadow_items.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/asl.h"
#include "foundation/path.h"
#include "presets/asl_keys.h"
#include "presets/preset_sets.h"

using Container::cWideString;
using Node = AS::cLanguage::cNode;
using Style::cStyle;

namespace {

// Loads into a local picture and takes a copy of it, moving the result into target only when both
// steps succeed. On an empty path or any failure the target keeps the picture it had, which
// ReloadTextures relies on.
bool LoadPicture32(Painter::cPicture& target, const cWideString& path) {
  if (path.IsEmpty()) return false;
  PictureFile::cPictureFileFactory factory;
  Painter::cPicture loaded;
  if (!factory.LoadPicture(loaded, path.c_str())) return false;
  Painter::cPicture copy;
  if (!copy.CreateCopy(loaded)) return false;
  target = std::move(copy);
  return true;
}

// An empty picture is refused before the factory is reached, so no file is written for it.
bool SavePng(const Painter::cPicture& picture, const cWideString& path) {
  if (picture.IsEmpty()) return false;
  PictureFile::cPictureFileFactory factory;
  return factory.SavePicture(picture, path.c_str(), PictureFile::cPictureSaveOptions{});
}

// Serves both a stand-alone "ColorFill" item and the "ColorFillStyle" group of an outline, which
// hold the same two keys.
void ReadColorFillBlock(const cAslKeys& keys, cStyle::cColorFill& item) {
  keys.UInt(u"Color", item.color);
  keys.Int(u"Blending", item.blendMode);
}

// Borders, shadows and glows keep their colour one level down, in a "Fill" group. Without that
// group the colour is left as it was.
void ReadFillColor(const cAslKeys& keys, std::uint32_t& color) {
  if (const Node* fill = keys.Group(u"Fill")) cAslKeys(fill).UInt(u"Color", color);
}

void WriteFillColor(Node& node, std::uint32_t color) { AslWrite::UInt(AslWrite::Group(node, u"Fill"), u"Color", color); }

// The array order is left, top, right, bottom, and WriteSide4 uses the same order. It serves the
// border widths as well as a frame's "CropRect" and "Padding". When the group is missing, the four
// values stay untouched.
void ReadSide4(const cAslKeys& keys, const char16_t* group, std::int32_t (&v)[4]) {
  if (const Node* g = keys.Group(group)) {
    const cAslKeys k(g);
    k.Int(u"Left", v[0]);
    k.Int(u"Top", v[1]);
    k.Int(u"Right", v[2]);
    k.Int(u"Bottom", v[3]);
  }
}

void WriteSide4(Node& node, const char16_t* group, const std::int32_t (&v)[4]) {
  Node& g = AslWrite::Group(node, group);
  AslWrite::Int(g, u"Left", v[0]);
  AslWrite::Int(g, u"Top", v[1]);
  AslWrite::Int(g, u"Right", v[2]);
  AslWrite::Int(g, u"Bottom", v[3]);
}

// The point keys are lower-case "x" and "y" here, unlike the upper-case pair inside "CenterPos".
void ReadPoint(const cAslKeys& keys, const char16_t* group, cPoint& p) {
  if (const Node* g = keys.Group(group)) {
    const cAslKeys k(g);
    k.Int(u"x", p.x);
    k.Int(u"y", p.y);
  }
}

// ---------------------------------------------------------------- reading one item

std::unique_ptr<cStyle::cItem> ReadStyleItem(const Node& node, const cWideString& folder) {
  // Picks the item class from the "Type" string, fills it from the keys of that kind, and reads
  // the shared "Enabled" flag once at the end. A node with no type or an unlisted one gives null,
  // and the caller then skips that node while the rest of the style still loads.
  const cAslKeys keys(&node);
  cWideString type;
  if (!keys.String(u"Type", type)) return nullptr;
  std::unique_ptr<cStyle::cItem> made;
  if (type == u"ColorFill") {
    auto item = std::make_unique<cStyle::cColorFill>();
    ReadColorFillBlock(keys, *item);
    made = std::move(item);
  } else if (type == u"Outline") {
    auto item = std::make_unique<cStyle::cOutline>();
    keys.Int(u"FillType", item->fillKind);
    keys.Int(u"Width", item->width);
    // Both fills are read whatever "FillType" says, so the fill that is not selected survives a
    // load and save as well.
    if (const Node* g = keys.Group(u"ColorFillStyle")) ReadColorFillBlock(cAslKeys(g), item->colorFill);
    if (const Node* g = keys.Group(u"GradationFillStyle")) cStyleSet::ReadGradationFill(*g, item->gradationFill, folder);
    made = std::move(item);
  } else if (type == u"Border") {
    auto item = std::make_unique<cStyle::cBorder>();
    ReadFillColor(keys, item->colorFill.color);
    // Seeded with the item's own values, because ReadSide4 changes nothing when the "Border" group
    // is absent and all four are copied back afterwards.
    std::int32_t sides[4] = {item->left, item->top, item->right, item->bottom};
    ReadSide4(keys, u"Border", sides);
    item->left = sides[0];
    item->top = sides[1];
    item->right = sides[2];
    item->bottom = sides[3];
    made = std::move(item);
  } else if (type == u"Round") {
    auto item = std::make_unique<cStyle::cRound>();
    // The corner radius is stored under the key "Width"; the writer uses the same key.
    keys.Int(u"Width", item->radius);
    made = std::move(item);
  } else if (type == u"Gradation") {
    auto item = std::make_unique<cStyle::cGradationFillStyle>();
    cStyleSet::ReadGradationFill(node, *item, folder);
    made = std::move(item);
  } else if (type == u"DropShadow" || type == u"InnerShadow") {
    // Both shadow kinds share the same keys, so only the construction differs and the rest goes
    // through the base class pointer.
    std::unique_ptr<cStyle::cShadow> item;
    if (type == u"DropShadow")
      item = std::make_unique<cStyle::cDropShadow>();
    else
      item = std::make_unique<cStyle::cInnerShadow>();
    ReadFillColor(keys, item->colorFill.color);
    keys.Int(u"Distance", item->distance);
    keys.Int(u"Angle", item->angle);
    keys.Int(u"Softness", item->softness);
    keys.Int(u"Blending", item->blendMode);
    made = std::move(item);
  } else if (type == u"OuterGlow" || type == u"InnerGlow") {
    std::unique_ptr<cStyle::cGlow> item;
    if (type == u"OuterGlow")
      item = std::make_unique<cStyle::cOuterGlow>();
    else
      item = std::make_unique<cStyle::cInnerGlow>();
    ReadFillColor(keys, item->colorFill.color);
    keys.Int(u"Width", item->width);
    keys.Int(u"Softness", item->softness);
    keys.Int(u"Blending", item->blendMode);
    made = std::move(item);
  } else if (type == u"BevelAndEmbos") {
    auto item = std::make_unique<cStyle::cBevelAndEmboss>();
    // The type "BevelAndEmbos" and the key "LightAttitude" are part of the file format as spelled.
    // Correcting the spelling here would make existing files lose the item or its altitude.
    keys.Int(u"Style", item->style);
    keys.Int(u"Size", item->size);
    keys.Int(u"Softness", item->softness);
    keys.Int(u"Depth", item->depth);
    keys.Bool(u"DirectionInverted", item->direction);
    keys.Int(u"LightAngle", item->lightAngle);
    keys.Int(u"LightAttitude", item->lightAltitude);
    keys.UInt(u"HighlightColor", item->highlightColor);
    keys.UInt(u"ShadowColor", item->shadowColor);
    made = std::move(item);
  } else if (type == u"GlassShadow") {
    auto item = std::make_unique<cStyle::cGlassShadow>();
    keys.UInt(u"Color", item->color);
    keys.Int(u"Distance", item->distance);
    keys.Int(u"Height", item->height);
    // The key "Radius" fills startOpacity, and WriteStyleItem stores startOpacity under "Radius"
    // again, so the pair must stay together.
    keys.Int(u"Radius", item->startOpacity);
    made = std::move(item);
  } else if (type == u"Frame") {
    auto item = std::make_unique<cStyle::cFrame>();
    // A frame that cannot be built stays in the style, as the user made it.
    ReadFrameItem(node, *item, folder);
    made = std::move(item);
  } else if (type == u"Texture") {
    auto item = std::make_unique<cStyle::cTexture>();
    keys.Int(u"Blending", item->blendMode);
    keys.Int(u"Filter", item->flags);
    keys.Int(u"Opacity", item->opacity);
    if (const Node* g = keys.Group(u"Scale")) {
      const cAslKeys s(g);
      s.Real(u"x", item->scaleX);
      s.Real(u"y", item->scaleY);
    }
    keys.Int(u"TextureType", item->fitMode);
    cWideString stored;
    keys.String(u"TexturePath", stored);
    // The full path has to be resolved before the picture can be loaded from it. The load result
    // is not checked: a texture whose picture is missing still becomes an item, with its other
    // settings intact.
    ResolveItemPath(item->textureName, folder, stored);
    LoadPicture32(item->texture, item->textureName);
    made = std::move(item);
  } else {
    return nullptr;
  }
  // Every kind keeps its enabled flag, so a switched-off effect stays off.
  keys.Bool(u"Enabled", made->enabled);
  return made;
}

// ---------------------------------------------------------------- writing one item

// Places a texture picture in the category folder; returns the file name stored.
cWideString PlaceTexture(cStyle::cTexture& item, const cWideString& styleName, const cWideString& folder,
                         cStyleSet& set, const cWideString& category, std::size_t styleIndex) {
  // Works on a copy of the path, since item.textureName is reassigned below while the old path is
  // still needed as the copy source.
  const cWideString path = item.textureName;
  const bool haveFile = !path.IsEmpty() && FileExists(path.c_str());
  cWideString name;
  bool place = true;
  if (!path.IsEmpty()) {
    name = SafeFileName(PathGetFileName(path.c_str()));
    const cWideString target = JoinPath(folder, name);
    // With a source file at hand, only a picture that already is the target needs no placing:
    // "A\wood.png" saved to folder "B" is placed, while "B\wood.png" saved to "B" is not. With the
    // source gone, a file of the same name in the folder is taken as the picture, and only if
    // there is none is one written from memory.
    place = haveFile ? !SamePath(target, path) : !FileExists(target.c_str());
    if (!place) {
      // The item is pointed at the file in the folder even when nothing was copied, which matters
      // when its old path no longer exists.
      item.textureName = target;
      return name;
    }
  } else {
    // A texture without a path takes its name from the style: a style "Gold" gives
    // "Gold_texture.png", provided SafeFileName leaves "Gold" as it is.
    name = SafeFileName(styleName);
    name += u"_texture.png";
  }
  const cWideString target = cLibrary::MakeUniqueFileName(JoinPath(folder, name));
  if (haveFile) {
    CopyPresetFile(path, target);
  } else {
    if (item.texture.IsEmpty()) set.ReloadTextures(category, styleIndex);
    SavePng(item.texture, target);
  }
  // From here on the item refers to the placed file, so the next save into the same folder meets
  // the SamePath case and makes no second copy.
  item.textureName = target;
  // The name is taken from target and not from the variable name, because the step that makes it
  // unique can have changed it.
  return PathGetFileName(target.c_str());
}

void WriteStyleItem(Node& parent, cStyle::cItem& base, const cWideString& styleName, const cWideString& folder,
                    cStyleSet& set, const cWideString& category, std::size_t styleIndex) {
  // The kind is tested before AddChild, as a child added first would stay in the document as a
  // node without a type. A new item class has to be added both to this list and to the chain
  // below, and to ReadStyleItem to be loaded again.
  const bool known = dynamic_cast<cStyle::cColorFill*>(&base) || dynamic_cast<cStyle::cOutline*>(&base) ||
                     dynamic_cast<cStyle::cBorder*>(&base) || dynamic_cast<cStyle::cRound*>(&base) ||
                     dynamic_cast<cStyle::cGradationFillStyle*>(&base) || dynamic_cast<cStyle::cShadow*>(&base) ||
                     dynamic_cast<cStyle::cGlow*>(&base) || dynamic_cast<cStyle::cBevelAndEmboss*>(&base) ||
                     dynamic_cast<cStyle::cGlassShadow*>(&base) || dynamic_cast<cStyle::cFrame*>(&base) ||
                     dynamic_cast<cStyle::cTexture*>(&base);
  // An item of no listed kind writes nothing.
  if (!known) return;
  Node& node = *parent.AddChild();
  // Writes the two keys that item nodes share, "Type" first. The colour and gradation branches do
  // not use it, since their block writers already store a type; they add "Enabled" themselves.
  auto kind = [&](const char16_t* type) {
    AslWrite::String(node, u"Type", type);
    AslWrite::Bool(node, u"Enabled", base.enabled != 0);
  };
  if (auto* item = dynamic_cast<cStyle::cColorFill*>(&base)) {
    // The block writes its own "Type".
    cStyleSet::WriteColorFill(node, *item, category, cWideString(u""));
    AslWrite::Bool(node, u"Enabled", item->enabled != 0);
  } else if (auto* item = dynamic_cast<cStyle::cOutline*>(&base)) {
    kind(u"Outline");
    AslWrite::Int(node, u"FillType", item->fillKind);
    AslWrite::Int(node, u"Width", item->width);
    // The shared writers put a "Type" into these nested groups too. The reader finds the groups by
    // name and does not look at that key.
    cStyleSet::WriteColorFill(AslWrite::Group(node, u"ColorFillStyle"), item->colorFill, category, cWideString(u""));
    cStyleSet::WriteGradationFill(AslWrite::Group(node, u"GradationFillStyle"), item->gradationFill, category,
                                  cWideString(u""));
  } else if (auto* item = dynamic_cast<cStyle::cBorder*>(&base)) {
    kind(u"Border");
    WriteFillColor(node, item->colorFill.color);
    const std::int32_t sides[4] = {item->left, item->top, item->right, item->bottom};
    WriteSide4(node, u"Border", sides);
  } else if (auto* item = dynamic_cast<cStyle::cRound*>(&base)) {
    kind(u"Round");
    AslWrite::Int(node, u"Width", item->radius);
  } else if (auto* item = dynamic_cast<cStyle::cGradationFillStyle*>(&base)) {
    // The block writes its own "Type".
    cStyleSet::WriteGradationFill(node, *item, category, cWideString(u""));
    AslWrite::Bool(node, u"Enabled", item->enabled != 0);
  } else if (auto* item = dynamic_cast<cStyle::cShadow*>(&base)) {
    // The base class cast above accepts both kinds, so this second cast settles the stored name.
    // Any shadow that is not a cDropShadow is stored as "InnerShadow".
    kind(dynamic_cast<cStyle::cDropShadow*>(&base) ? u"DropShadow" : u"InnerShadow");
    WriteFillColor(node, item->colorFill.color);
    AslWrite::Int(node, u"Distance", item->distance);
    AslWrite::Int(node, u"Angle", item->angle);
    AslWrite::Int(node, u"Softness", item->softness);
    AslWrite::Int(node, u"Blending", item->blendMode);
  } else if (auto* item = dynamic_cast<cStyle::cGlow*>(&base)) {
    // Same scheme as for shadows: a glow that is not a cOuterGlow is stored as "InnerGlow".
    kind(dynamic_cast<cStyle::cOuterGlow*>(&base) ? u"OuterGlow" : u"InnerGlow");
    WriteFillColor(node, item->colorFill.color);
    AslWrite::Int(node, u"Width", item->width);
    AslWrite::Int(node, u"Softness", item->softness);
    AslWrite::Int(node, u"Blending", item->blendMode);
  } else if (auto* item = dynamic_cast<cStyle::cBevelAndEmboss*>(&base)) {
    kind(u"BevelAndEmbos");
    AslWrite::Int(node, u"Style", item->style);
    AslWrite::Int(node, u"Size", item->size);
    AslWrite::Int(node, u"Softness", item->softness);
    AslWrite::Int(node, u"Depth", item->depth);
    AslWrite::Bool(node, u"DirectionInverted", item->direction != 0);
    AslWrite::Int(node, u"LightAngle", item->lightAngle);
    AslWrite::Int(node, u"LightAttitude", item->lightAltitude);
    AslWrite::UInt(node, u"HighlightColor", item->highlightColor);
    AslWrite::UInt(node, u"ShadowColor", item->shadowColor);
  } else if (auto* item = dynamic_cast<cStyle::cGlassShadow*>(&base)) {
    kind(u"GlassShadow");
    AslWrite::UInt(node, u"Color", item->color);
    AslWrite::Int(node, u"Distance", item->distance);
    AslWrite::Int(node, u"Height", item->height);
    AslWrite::Int(node, u"Radius", item->startOpacity);
  } else if (auto* item = dynamic_cast<cStyle::cFrame*>(&base)) {
    kind(u"Frame");
    // Goes through the writer the frame library uses, so a frame inside a style gets its picture
    // placed in the style's category folder.
    WriteFrameItem(node, *item, folder);
  } else if (auto* item = dynamic_cast<cStyle::cTexture*>(&base)) {
    kind(u"Texture");
    AslWrite::Int(node, u"Blending", item->blendMode);
    AslWrite::Int(node, u"Filter", item->flags);
    AslWrite::Int(node, u"Opacity", item->opacity);
    Node& scale = AslWrite::Group(node, u"Scale");
    AslWrite::Real(scale, u"x", item->scaleX);
    AslWrite::Real(scale, u"y", item->scaleY);
    AslWrite::Int(node, u"TextureType", item->fitMode);
    // The call does more than produce a string: it may copy or write the picture and it changes
    // the item's textureName. The node receives the bare file name, which ReadStyleItem later
    // joins with the folder again.
    AslWrite::String(node, u"TexturePath", PlaceTexture(*item, styleName, folder, set, category, styleIndex));
  }
}

// Load and Save both build the preview path here, so a preview is looked for under exactly the
// name it was written with.
cWideString PreviewPath(const cWideString& folder, const cWideString& styleName) {
  cWideString name = SafeFileName(styleName);
  name += u".png";
  return JoinPath(folder, name);
}

}  // namespace

// ---------------------------------------------------------------- styles

cStyleSet::cStyleSet() {
  defaultFolder = u"Library\\Default\\Styles";
  userFolder = u"Library\\User\\Styles";
}
// Emptying the set here, and not in the base destructor, means that any virtual call made on the
// way still reaches this class.
cStyleSet::~cStyleSet() { RemoveAllCategories(); }

// Reads the settings of the fill and then its stops, for a "Gradation" item as well as for an
// outline's nested group. The folder argument is not used, and the result is true in every case,
// so it says nothing about which keys were found.
bool cStyleSet::ReadGradationFill(const Node& node, cStyle::cGradationFillStyle& item, const cWideString&) {
  const cAslKeys keys(&node);
  keys.Int(u"Blending", item.blendMode);
  keys.Int(u"Opacity", item.opacity);
  keys.Int(u"Scale", item.scale);
  keys.Int(u"Angle", item.angle);
  keys.Bool(u"Transparent", item.transparent);
  keys.Int(u"Criterion", item.shortAxis);
  if (const Node* c = keys.Group(u"CenterPos")) {
    const cAslKeys k(c);
    // These keys are upper-case "X" and "Y", so ReadPoint cannot be used for this group.
    k.Int(u"X", item.centerX);
    k.Int(u"Y", item.centerY);
  }
  Painter::cGradationFill& fill = item.gradationFill;
  // Old stops are dropped before any are read, so the stops from the file do not add to those the
  // item came with. A node without a "GradationFill" group therefore ends with no stops at all.
  fill.gradation.Clear();
  if (const Node* g = keys.Group(u"GradationFill")) {
    const cAslKeys k(g);
    k.Int(u"Type", fill.Type);
    ReadPoint(k, u"BeginPoint", fill.BeginPoint);
    ReadPoint(k, u"EndPoint", fill.EndPoint);
    PresetFile::ReadAlphaStops(k.Group(u"AlphaPoints"), fill.gradation);
    PresetFile::ReadColorStops(k.Group(u"ColorPoints"), fill.gradation);
  }
  return true;
}

// Mirror of ReadGradationFill. The two string arguments are unused and the result is true in every
// case.
bool cStyleSet::WriteGradationFill(Node& node, const cStyle::cGradationFillStyle& item, const cWideString&,
                                   const cWideString&) {
  AslWrite::String(node, u"Type", u"Gradation");
  AslWrite::Int(node, u"Blending", item.blendMode);
  AslWrite::Int(node, u"Opacity", item.opacity);
  AslWrite::Int(node, u"Scale", item.scale);
  AslWrite::Int(node, u"Angle", item.angle);
  AslWrite::Bool(node, u"Transparent", item.transparent != 0);
  AslWrite::Int(node, u"Criterion", item.shortAxis);
  Node& center = AslWrite::Group(node, u"CenterPos");
  AslWrite::Int(center, u"X", item.centerX);
  AslWrite::Int(center, u"Y", item.centerY);
  const Painter::cGradationFill& fill = item.gradationFill;
  Node& g = AslWrite::Group(node, u"GradationFill");
  // This "Type" is a number inside the "GradationFill" group and does not clash with the string
  // "Type" of the item node one level up.
  AslWrite::Int(g, u"Type", fill.Type);
  Node& begin = AslWrite::Group(g, u"BeginPoint");
  AslWrite::Int(begin, u"x", fill.BeginPoint.x);
  AslWrite::Int(begin, u"y", fill.BeginPoint.y);
  Node& end = AslWrite::Group(g, u"EndPoint");
  AslWrite::Int(end, u"x", fill.EndPoint.x);
  AslWrite::Int(end, u"y", fill.EndPoint.y);
  PresetFile::WriteAlphaStops(AslWrite::Group(g, u"AlphaPoints"), fill.gradation);
  PresetFile::WriteColorStops(AslWrite::Group(g, u"ColorPoints"), fill.gradation);
  return true;
}

// Leaves "Enabled" to the caller, because the block is also used for an outline's nested fill,
// which carries no flag of its own.
bool cStyleSet::WriteColorFill(Node& node, const cStyle::cColorFill& item, const cWideString&, const cWideString&) {
  AslWrite::String(node, u"Type", u"ColorFill");
  AslWrite::UInt(node, u"Color", item.color);
  AslWrite::Int(node, u"Blending", item.blendMode);
  return true;
}

bool cStyleSet::Load(cItemList& list, const cWideString& path) {
  AS::cLanguage document;
  const bool whole = PresetFile::Read(document, path);
  // Separates two failures. If the read failed without a parse error, nothing is loaded. If the
  // document has an error, whatever was parsed before it is still turned into styles, and the
  // function returns false at the end. A false result therefore does not mean that the list stayed
  // empty.
  if (!whole && !document.HasError()) return false;
  const cWideString folder = PathGetDirectory(path.c_str());
  const cWideString title = PathGetTitle(path.c_str());
  if (const Node* styles = PresetFile::List(document, u"Styles"))
    for (std::size_t i = 0; i < styles->GetChildCount(); ++i) {
      const Node& node = *styles->GetChild(i);
      auto style = std::make_unique<cStyle>();
      // The index in a made-up name is the zero-based position in the file: the third style of
      // "Basic", if unnamed, becomes "Basic_Style2".
      if (!cAslKeys(&node).String(u"Name", style->name) || style->name.IsEmpty())
        style->name.Format(u"%s_Style%d", title.c_str(), int(i));
      for (std::size_t c = 0; c < node.GetChildCount(); ++c) {
        const Node& child = *node.GetChild(c);
        // Effect items are the unnamed children of a style node. Named children are keys such as
        // "Name" and must not be tried as items.
        if (!child.GetName().IsEmpty()) continue;
        if (auto item = ReadStyleItem(child, folder)) style->items.push_back(std::move(item));
      }
      // Runs after the name is settled, since the preview's file name is derived from it. A
      // missing preview leaves the picture empty and the style is kept.
      LoadPicture32(style->previewPicture, PreviewPath(folder, style->name));
      list.push_back(std::move(style));
    }
  return whole;
}

// The list is not const because placing textures rewrites the textureName of the items being
// saved.
bool cStyleSet::Save(cItemList& list, const cWideString& path) {
  AS::cLanguage document;
  Node& styles = PresetFile::Begin(document, path, u"Styles");
  const cWideString folder = PathGetDirectory(path.c_str());
  // The file title doubles as the category name. Together with the index i it lets PlaceTexture
  // ask ReloadTextures for this very style, so i has to match the style's position in the
  // category.
  const cWideString category = PathGetTitle(path.c_str());
  for (std::size_t i = 0; i < list.size(); ++i) {
    cStyle& style = *list[i];
    Node& node = *styles.AddChild();
    AslWrite::String(node, u"Name", style.name);
    for (auto& item : style.items) WriteStyleItem(node, *item, style.name, folder, *this, category, i);
    // A style without a preview in memory writes none, and a preview file already in the folder is
    // left alone.
    if (!style.previewPicture.IsEmpty()) SavePng(style.previewPicture, PreviewPath(folder, style.name));
  }
  // Comes after the loop because "TexturePath" and the frames' "Path" are known only once the
  // pictures are placed. The result reports the saving of the document alone.
  return document.Save(path.c_str());
}

void cStyleSet::ReloadTextures(const cWideString& category, std::size_t styleIndex) {
  // An unknown category or an index past its end is ignored quietly.
  auto it = categories.find(category);
  if (it == categories.end() || styleIndex >= it->second.size()) return;
  for (auto& item : it->second[styleIndex]->items)
    if (auto* texture = dynamic_cast<cStyle::cTexture*>(item.get())) LoadPicture32(texture->texture, texture->textureName);
}

// ---------------------------------------------------------------- frames

bool ReadFrameItem(const Node& node, cStyle::cFrame& item, const cWideString& folder) {
  // Fills the plain settings first, then the picture, then the two rectangles. A false result
  // still leaves the settings and the resolved path in the item, which is what ReadStyleItem keeps
  // for a frame that cannot be built.
  const cAslKeys keys(&node);
  keys.String(u"Name", item.name);
  keys.Int(u"FrameType", item.frameKind);
  keys.Bool(u"Stretch", item.stretchEdges);
  keys.Bool(u"InvertAlpha", item.useAsMask);
  keys.Int(u"Blending", item.blendMode);
  keys.Int(u"Opacity", item.opacity);
  keys.Int(u"FrameZoomPercent", item.scale);
  cWideString stored;
  keys.String(u"Path", stored);
  ResolveItemPath(item.frameName, folder, stored);
  // Any earlier picture is released first, so an item that is rejected for its path does not go on
  // showing the old one.
  item.source.Free();
  if (item.frameName.IsEmpty()) return false;
  PictureFile::cPictureFileFactory factory;
  if (!factory.LoadPicture(item.source, item.frameName.c_str())) return false;
  ReadSide4(keys, u"CropRect", item.margins);
  ReadSide4(keys, u"Padding", item.extents);
  // Only kind 1 depends on the crop margins. One margin other than zero is enough: {0, 0, 12, 0}
  // is accepted, {0, 0, 0, 0} is rejected. BuildParts comes last, when both the picture and the
  // margins are in place.
  if (item.frameKind == 1) {
    if (item.margins[0] == 0 && item.margins[1] == 0 && item.margins[2] == 0 && item.margins[3] == 0) return false;
    item.BuildParts();
  }
  return true;
}

bool WriteFrameItem(Node& node, const cStyle::cFrame& item, const cWideString& categoryFolder) {
  AslWrite::String(node, u"Name", item.name);
  AslWrite::Int(node, u"FrameType", item.frameKind);
  AslWrite::Bool(node, u"Stretch", item.stretchEdges != 0);
  AslWrite::Bool(node, u"InvertAlpha", item.useAsMask != 0);
  AslWrite::Int(node, u"Blending", item.blendMode);
  AslWrite::Int(node, u"Opacity", item.opacity);
  AslWrite::Int(node, u"FrameZoomPercent", item.scale);
  WriteSide4(node, u"CropRect", item.margins);
  WriteSide4(node, u"Padding", item.extents);
  const cWideString& path = item.frameName;
  const bool haveFile = !path.IsEmpty() && FileExists(path.c_str());
  cWideString name;
  bool place = true;
  if (!path.IsEmpty()) {
    name = SafeFileName(PathGetFileName(path.c_str()));
    // The test is by file name in the category folder, so a frame whose picture lies there already
    // finds it and nothing is copied.
    place = !FileExists(JoinPath(categoryFolder, name).c_str());
  } else {
    // A frame without a path takes its file name from its own name, and place stays true, so its
    // picture is written from memory under a unique name.
    name = SafeFileName(item.name);
    name += u".png";
  }
  if (place) {
    const cWideString target = cLibrary::MakeUniqueFileName(JoinPath(categoryFolder, name));
    if (haveFile)
      CopyPresetFile(path, target);
    else
      SavePng(item.source, target);
    // Picks up the name actually used, which can differ from the one asked for.
    name = PathGetFileName(target.c_str());
  }
  AslWrite::String(node, u"Path", name);
  return true;
}

cFrameSet::cFrameSet() {
  defaultFolder = u"Library\\Default\\Frames";
  userFolder = u"Library\\User\\Frames";
}
cFrameSet::~cFrameSet() { RemoveAllCategories(); }

bool cFrameSet::Load(cItemList& list, const cWideString& path) {
  AS::cLanguage document;
  const bool whole = PresetFile::Read(document, path);
  if (!whole && !document.HasError()) return false;
  const cWideString folder = PathGetDirectory(path.c_str());
  if (const Node* frames = PresetFile::List(document, u"Frames"))
    for (std::size_t i = 0; i < frames->GetChildCount(); ++i) {
      auto frame = std::make_unique<cStyle::cFrame>();
      // Frames that ReadFrameItem rejects are dropped here, whereas a style keeps them. Dropping
      // one does not affect the result, which tells only whether the file was read whole.
      if (ReadFrameItem(*frames->GetChild(i), *frame, folder)) list.push_back(std::move(frame));
    }
  return whole;
}

bool cFrameSet::Save(cItemList& list, const cWideString& path) {
  AS::cLanguage document;
  Node& frames = PresetFile::Begin(document, path, u"Frames");
  const cWideString folder = PathGetDirectory(path.c_str());
  // Each frame gets its own child node, and its picture is placed during the loop, before the
  // document is saved.
  for (auto& frame : list) WriteFrameItem(*frames.AddChild(), *frame, folder);
  return document.Save(path.c_str());
}

void cFrameSet::DeleteItemFiles(const cWideString& category, const cItemList& list, const cStyle::cFrame& item) {
  if (item.frameName.IsEmpty()) return;
  // The item is told apart by its address, so it may still be in the list when this is called. Two
  // frames using one picture file keep that file until the last of them is deleted.
  for (const auto& other : list)
    if (other.get() != &item && SamePath(other->frameName, item.frameName)) return;
  // A frame can refer to a picture elsewhere on the disk, because WriteFrameItem leaves its path
  // unchanged when it copies the file. Such an outside picture must survive the deletion of the
  // frame.
  if (IsPathInsideFolder(item.frameName, GetCategoryFolder(category))) DeletePresetFile(item.frameName);
}
