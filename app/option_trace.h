#pragma once
// The test build's trace of the option dialog: Tools > Options opened over the main
// window and timed to its first painted frame (the start page's), then a switch to
// the View page and the "Gray" preset on the Skin page, each timed to the repainted
// page or preview; the dialog then closes with OK (apply 1, the skin applied) or Cancel.
#include "foundation/wide_string.h"

void RunOptionTrace(int apply);
void DumpOptionTrace(Container::cWideString& log);
