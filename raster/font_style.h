#pragma once
// The description of the font text is drawn with. The fields and their comparison
// are platform-free; making a Windows font from them, measuring and reading glyph
// outlines are Win32 only (font_style_win.cpp), always on an information context of
// the display, each call with its own font and context.
#include <cstdint>

#include "foundation/rect.h"
#include "foundation/wide_string.h"
#include "raster/glyph_metrics.h"

struct tagLOGFONTW;
struct tagTEXTMETRICW;

class cFontStyle {
 public:
  enum StyleFlags : std::int32_t {
    kBold = 1,
    kItalic = 2,
    kUnderline = 4,
    kStrikeOut = 8,
  };
  // Masks of AssignFields.
  enum FieldMask : std::uint32_t {
    kFieldTypeface = 0x1,
    kFieldWidth = 0x2,
    kFieldSize = 0x4,
    kFieldColor = 0x8,
    kFieldStyle = 0x10,
    kFieldLeading = 0x20,
    kFieldKerning = 0x40,
    kFieldTracking = 0x80,
    kFieldBold = 0x100,
    kFieldItalic = 0x200,
    kFieldUnderline = 0x400,
    kFieldStrikeOut = 0x800,
  };

  cFontStyle();

  // Every field but Name; the typeface compares by its characters (or both absent),
  // the floats as floats.
  bool operator==(const cFontStyle& other) const;
  // Copies the fields the mask selects, then always Name; never angle.
  void AssignFields(const cFontStyle& other, std::uint32_t mask);

  // --- Win32 ---
  void ToLogFont(tagLOGFONTW& out) const;
  // False when the font or the display context cannot be made, else GetTextMetricsW's result.
  // (<windows.h> renames it GetTextMetricsW wherever it is seen, consistently.)
  bool GetTextMetrics(tagTEXTMETRICW& out) const;
  // The box of a string relative to its origin on the baseline: left 0, top above the
  // baseline (negative), right the advance. All zero when no font or context can be made.
  cRect MeasureText(const char16_t* text) const;
  // One character's metrics and outline (x scaled by Width / |Size|, y downwards);
  // the outline buffer is the caller's to Free. False when the font cannot be made or
  // the glyph cannot be read. A blank glyph leaves the outline record as it was.
  bool GetGlyphOutlines(char16_t character, GDI::cGlyphMetrics& metrics, GDI::cGlyphOutline* outline) const;

  // The font description's escapement in whole degrees and height (platform-free).
  static std::int32_t EscapementDegrees(float angle);
  static std::int32_t LogFontHeight(float size);

  Container::cWideString Name;
  Container::cWideString Typeface;
  float Size = 20.0f;
  float Width = 20.0f;
  std::uint32_t Color = 0xFF000000u;
  std::int32_t Style = 0;
  std::int32_t Kerning = 0;
  std::int32_t Tracking = 0;
  std::int32_t Leading = 0;
  float angle = 0.0f;
};
