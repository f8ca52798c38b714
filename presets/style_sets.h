#pragma once
// The layer-style and frame libraries. Category files follow the layout of the other
// sets (root "Name", then the list key). Pictures lie beside the category file: a
// style's preview "<name>.png", its textures, and the frame pictures; names become
// file names through SafeFileName, and stored picture paths that leave the category
// folder load nothing.
//
// Item paths: a texture item keeps its picture's full path in `textureName`, a frame
// item in `frameName`; the files store only the file name.
#include "document/styles/fill_items.h"
#include "document/styles/frame_item.h"
#include "document/styles/style.h"
#include "foundation/asl.h"
#include "presets/library.h"


// Layer styles: "Library\Default\Styles", "Library\User\Styles", list key "Styles".
// Every effect item node starts with "Type" (one of "ColorFill", "Outline", "Border",
// "Round", "Gradation", "DropShadow", "InnerShadow", "OuterGlow", "InnerGlow",
// "BevelAndEmbos", "GlassShadow", "Frame", "Texture"; any other makes no item) and
// "Enabled".
class cStyleSet : public cItemLibrary<Style::cStyle> {
 public:
  cStyleSet();
  ~cStyleSet() override;
  // A style without a name is named "<category>_Style<index>"; textures and the preview
  // are loaded from the category folder.
  bool Load(cItemList& list, const Container::cWideString& path) override;
  // Writes every style; texture pictures not yet in the category folder are placed
  // there (copied, or written as PNG under "<style>_texture.png"), and the preview is
  // written as "<style>.png".
  bool Save(cItemList& list, const Container::cWideString& path) override;

  // The gradation fill block (the "Gradation" item and an outline's gradation).
  static bool ReadGradationFill(const AS::cLanguage::cNode& node, Style::cStyle::cGradationFillStyle& item,
                                const Container::cWideString& folder);
  static bool WriteGradationFill(AS::cLanguage::cNode& node, const Style::cStyle::cGradationFillStyle& item,
                                 const Container::cWideString& category, const Container::cWideString& userFolder);
  // The colour fill block: "Type" "ColorFill", "Color", "Blending".
  static bool WriteColorFill(AS::cLanguage::cNode& node, const Style::cStyle::cColorFill& item,
                             const Container::cWideString& category, const Container::cWideString& userFolder);
  // Loads every texture item of one style of a category from its full path, as a
  // 32-bit copy; an item whose picture does not load keeps its picture.
  void ReloadTextures(const Container::cWideString& category, std::size_t styleIndex);
};

// Picture frames: "Library\Default\Frames", "Library\User\Frames", list key "Frames".
// A frame whose picture does not load, or a sliced frame (type 1) without a crop
// rectangle, is left out of the set.
class cFrameSet : public cItemLibrary<Style::cStyle::cFrame> {
 public:
  cFrameSet();
  ~cFrameSet() override;
  bool Load(cItemList& list, const Container::cWideString& path) override;
  bool Save(cItemList& list, const Container::cWideString& path) override;
  // Deletes the frame's picture unless another frame of the list shares it or it lies
  // outside the category's folder.
  void DeleteItemFiles(const Container::cWideString& category, const cItemList& list,
                       const Style::cStyle::cFrame& item) override;
};

// Reads the frame item block; the picture is "Path" in the category folder. False
// (the item to be rejected) when the picture does not load or a type-1 frame has no
// crop rectangle.
bool ReadFrameItem(const AS::cLanguage::cNode& node, Style::cStyle::cFrame& item, const Container::cWideString& folder);
// Writes the frame item block, "Path" last; the picture is placed once in the category
// folder ("<documents>\<user folder>\<category>") when no file of its name is there.
// The item keeps its path. Always true.
bool WriteFrameItem(AS::cLanguage::cNode& node, const Style::cStyle::cFrame& item,
                    const Container::cWideString& categoryFolder);
