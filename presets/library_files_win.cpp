/*
 * Deletes a preset file with DeleteFileW; a missing file gives false.
 */
#include <windows.h>

#include "foundation/utf.h"
#include "presets/library.h"

bool DeletePresetFile(const Container::cWideString& path) { return DeleteFileW(AsWchar(path.c_str())) != FALSE; }
