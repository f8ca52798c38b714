#pragma once
// What the picture viewer and the slide show reach in the program around them. The
// program fills these at start-up; without them the viewer reads default settings,
// shows no icons and has no main window, options, editing or save dialog.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/wide_string.h"

struct cProgramSettings;
namespace PictureFile {
enum class PictureError;
}
namespace Window {
class cWindow;
class cIconInfoSet;
}  // namespace Window

struct cViewerHooks {
  // The application's settings record (the Slideshow, View and Background blocks).
  std::function<cProgramSettings*()> settings;
  // The main window's command icon set.
  std::function<Window::cIconInfoSet*()> icons;
  // The main window: the show's owner and monitor.
  std::function<Window::cWindow*()> mainWindow;
  // Opens the file for editing (cMvApp::OpenDocument).
  std::function<void(const Container::cWideString& path)> openDocument;
  // The option dialog on a page (its template id) with the owner; its result.
  std::function<std::intptr_t(Window::cWindow* owner, std::int32_t pageTemplateId)> runOptions;
  // The save dialog: the chosen path; false on Cancel. Empty: the system's dialog.
  std::function<bool(Window::cWindow* owner, const std::u16string& initialName, const std::u16string& extension,
                     std::u16string& path)>
      askSavePath;
  // Sets the desktop picture (Window::SetDesktopWallpaper when empty).
  std::function<bool(const char16_t* path, std::int32_t style)> setWallpaper;
  // Runs inside the show's message loop once it has started (the test build's script).
  std::function<void()> loopStarted;
  // Told the start path when the show could not start (no picture to show), and why its
  // file gave none (None when it was not tried: a folder, an empty path).
  std::function<void(const Container::cWideString& startPath, PictureFile::PictureError why)> startFailed;
};
cViewerHooks& ViewerHooks();

// The settings the viewer reads: the hook's record, else a record of defaults.
cProgramSettings& ViewerSettings();
