#pragma once
// The painting tools' values in the settings' Tool block: the sub-blocks
// "Spray", "Clone", "Restore", "Enhance" and "Shape". The tools hold the values;
// the block is read into them when they are made and written back from them
// when the settings are saved. A missing sub-block or key, or one of the wrong
// kind, keeps the tool's value; values outside the program's own ranges (the
// brush keys' 1-1000 sizes and 0-100 softness) are brought into them.
#include "foundation/asl.h"
#include "foundation/data_accessor.h"

class cSprayTool;
class cCloneBrushTool;
class cRestoreTool;
class cEnhanceTool;
class cShapeTool;

// Any pointer may be null: its sub-block is then neither read nor written.
struct cPaintToolSet {
  cSprayTool* spray = nullptr;
  cCloneBrushTool* clone = nullptr;
  cRestoreTool* restore = nullptr;
  cEnhanceTool* enhance = nullptr;
  cShapeTool* shape = nullptr;
};

// Both directions over the Tool block's node (the accessor's mode decides).
// The enhance brush's distance is 25 after the exchange either way; the three
// brushes rebuild their tips after a read.
void ExchangePaintToolSettings(cDataAccessor::cNode& toolBlock, const cPaintToolSet& tools);
// The kept Tool block as a document (its root is the block).
void ReadPaintToolSettings(const AS::cLanguage& toolBlock, const cPaintToolSet& tools);
// Writes the sub-blocks into the kept block: their keys replace the ones there,
// every other key of the block stays.
void WritePaintToolSettings(AS::cLanguage& toolBlock, const cPaintToolSet& tools);
