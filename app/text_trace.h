#pragma once
// The test build's keystroke trace of the text tool: a 2,000-character text of 40
// paragraphs in the active document, the text tool current with the caret in its
// middle, then count characters typed into the view, each timed from the message
// to the repainted view. The dump writes the first key (which starts the editing
// run) and the mean and the slowest of the others.
#include "foundation/wide_string.h"

void RunTextTrace(int count);
void DumpTextTrace(Container::cWideString& log);
