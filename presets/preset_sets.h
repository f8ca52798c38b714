#pragma once
// The brush, gradation, text-format, path and shape libraries. Each category file is a
// text-data document whose root holds "Name" (the category name; read and not used)
// and the set's list key with one unnamed node per item. A key of the wrong type or a
// missing one leaves the item's default (presets/asl_keys.h).
//
// Brushes keep their tip pictures beside the category file: "BrushPath" is the file
// name, resolved against the category folder when read; a path that leaves the folder
// (a drive, a share, "..") loads no picture.
#include "document/image_brush.h"
#include "document/shape.h"
#include "foundation/asl.h"
#include "presets/library.h"
#include "raster/fill.h"
#include "raster/font_style.h"


// Category-file helpers shared by every set.
namespace PresetFile {
// Reads a category file; false when it cannot be read or does not parse (the nodes
// read before the damage stay in the document).
bool Read(AS::cLanguage& document, const Container::cWideString& path);
// The root's list of that key; null when missing.
const AS::cLanguage::cNode* List(const AS::cLanguage& document, const char16_t* key);
// A new document: root "Name" (the title of the path), then an empty list under the key,
// which is returned.
AS::cLanguage::cNode& Begin(AS::cLanguage& document, const Container::cWideString& path, const char16_t* key);
// A gradation's stops in the group a file keeps them in (its own key): colour stops
// ("Position", "Color", "PointType") and alpha stops ("Position", "Alpha"), appended in
// order; a null group adds none.
void ReadColorStops(const AS::cLanguage::cNode* group, Painter::cGradation& gradation);
void ReadAlphaStops(const AS::cLanguage::cNode* group, Painter::cGradation& gradation);
void WriteColorStops(AS::cLanguage::cNode& group, const Painter::cGradation& gradation);
void WriteAlphaStops(AS::cLanguage::cNode& group, const Painter::cGradation& gradation);
}  // namespace PresetFile

// Brushes: "Library\Default\Brushes", "Library\User\Brushes", list key "Brushes".
class cBrushSet : public cItemLibrary<Morlaven::cImageBrush> {
 public:
  cBrushSet();
  ~cBrushSet() override;
  // Every brush reads its 39 keys, "Diameter" held to 1..maxDiameter and
  // "SoftnessPercent" to 0..100 (the tool's own ranges); a picture brush
  // ("BrushType" 1) loads its tip from "BrushPath" (then the full path) and every
  // brush's tips are rebuilt at its first use (DeferTips).
  bool Load(cItemList& list, const Container::cWideString& path) override;
  // Writes the 39 keys in order. A picture brush's picture is placed in the category
  // folder when it is not there yet: copied from its path (never over a file) or, without
  // a file, its picture written as PNG under "<name>.png" made unique; the brush then
  // points at the placed file and "BrushPath" holds its file name. A picture brush
  // without a picture writes an empty "BrushPath" (never its generated round tip).
  bool Save(cItemList& list, const Container::cWideString& path) override;
  // Deletes the picture of a picture brush unless another brush of the list shares it
  // or it lies outside the category's folder.
  void DeleteItemFiles(const Container::cWideString& category, const cItemList& list,
                       const Morlaven::cImageBrush& item) override;

  // The largest diameter a read brush takes: the brush tool's own limit (lowered
  // where sets are read in bulk, as the fuzz target does).
  static constexpr std::int32_t kMaxDiameter = 1000;
  std::int32_t maxDiameter = kMaxDiameter;
};

// Gradations: list key "Gradations"; name and stops only (the stops read replace the
// gradation's default ones).
class cGradationSet : public cItemLibrary<Painter::cGradationFill> {
 public:
  cGradationSet();
  ~cGradationSet() override;
  bool Load(cItemList& list, const Container::cWideString& path) override;
  bool Save(cItemList& list, const Container::cWideString& path) override;
};

// Text formats: list key "Fonts"; "Width" missing takes the "Size" just read.
class cFontSet : public cItemLibrary<cFontStyle> {
 public:
  cFontSet();
  ~cFontSet() override;
  bool Load(cItemList& list, const Container::cWideString& path) override;
  bool Save(cItemList& list, const Container::cWideString& path) override;
};

// Stock shapes as paths ("Library\...\Paths"); both shape sets read each other's files
// and write the list key "Shapes".
class cPathSet : public cItemLibrary<Morlaven::cMvStockShape> {
 public:
  cPathSet();
  ~cPathSet() override;
  bool Load(cItemList& list, const Container::cWideString& path) override;
  bool Save(cItemList& list, const Container::cWideString& path) override;

 protected:
  cPathSet(const char16_t* defaultFolder, const char16_t* userFolder);
};

// Stock shapes ("Library\...\Shapes").
class cShapeSet : public cPathSet {
 public:
  cShapeSet();
};
