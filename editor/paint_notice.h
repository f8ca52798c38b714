#pragma once
// The status text that says where a stroke went when painting had to make a new layer.
// The stroke's commit clears the status bar (the frame titles follow the modified flag),
// so the text waits here until the commit shows it again; any other history step drops it.
#include "foundation/wide_string.h"

class cMvDoc;

// Remembers the text for the document.
void SetPaintNotice(const cMvDoc& document, const char16_t* text);
// The waiting text of the document, or empty; it is forgotten.
Container::cWideString TakePaintNotice(const cMvDoc& document);
