#pragma once
// Start-up of the window toolkit (Win32 only).
#include "toolkit/core/skin/skin.h"
#include "toolkit/core/window.h"

namespace Window {

// Once, before any toolkit window: common controls, the current skin, the window
// classes, then the skin's colours (its defaults when null) and picture.
void InitWindowToolkit(Application::cWinApp& app, Skin::cSkin* skin, const Skin::cSkinColorSet* colors,
                       std::int32_t pictureId);

// Registers a class of the caller's description with the shared window procedure, for
// windows whose class is their own (the main frame); the atom or GetLastError's value.
std::uint32_t RegisterToolkitClass(WNDCLASSEXW& windowClass);

}  // namespace Window
