/*
 * Passes trace text unchanged to the debugger through the wide-character API.
 */
#include <windows.h>

#include "foundation/utf.h"
#include "foundation/wide_string.h"

void DebugTraceOutput(const char16_t* text) { OutputDebugStringW(AsWchar(text)); }
