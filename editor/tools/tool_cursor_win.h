#pragma once
// Cursors by resource number for the tools and the panels: the language module's
// when it holds the cursor, else the program's; null when neither has it.
#include <windows.h>

#include <cstdint>

HCURSOR LoadResourceCursor(std::int32_t id);
