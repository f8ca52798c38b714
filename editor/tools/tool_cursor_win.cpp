/*
 * Loads a cursor by resource id, letting the language module take precedence over the running
 * executable.
 */
#include "editor/tools/tool_cursor_win.h"

#include "foundation/application.h"
#include "toolkit/core/window.h"

HCURSOR LoadResourceCursor(std::int32_t id) {
  Application::cWinApp* app = Window::GetToolkitApp();
  HMODULE language = app ? reinterpret_cast<HMODULE>(app->GetResourceModule().GetHandle()) : nullptr;
  const wchar_t* name = MAKEINTRESOURCEW(id);
  // Looked up first, so an id absent from that module falls back to the executable.
  if (language && FindResourceW(language, name, reinterpret_cast<LPCWSTR>(RT_GROUP_CURSOR)))
    return LoadCursorW(language, name);
  return LoadCursorW(GetModuleHandleW(nullptr), name);
}
