/*
 * Deletes a preset file with unlink; a missing file gives false.
 */
#include <unistd.h>

#include "foundation/native_path.h"
#include "presets/library.h"

bool DeletePresetFile(const Container::cWideString& path) { return unlink(NativePath(path.c_str()).c_str()) == 0; }
