#pragma once
// What the browser reaches of the program: the main window's panels, documents, frames,
// tools, settings and the seams of the slide show and the batch frame. The program fills
// these at start-up (app/browser_wiring_win.cpp); tests fill what they watch. An empty
// hook answers "none" and its command stays grey.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/rect.h"
#include "foundation/wide_string.h"
#include "frame/frame_states.h"

namespace Painter {
class cPicture;
}
namespace Histogram {
class cHistogramCounts;
}
namespace PictureFile {
class cExifInfo;
class cPictureFileFactory;
}
namespace Window {
class cIconInfoSet;
class cWindow;
}
struct cProgramSettings;
struct cLayoutSettings;

struct cBrowserHooks {
  // --- the main window ---
  std::function<void(const char16_t* text)> statusText;
  // The thumbnail and histogram panels show the picture (null clears them); it is shared,
  // never changed, so a panel may keep it instead of copying it. The counts, when given,
  // are the picture's histogram counts, made already.
  std::function<void(const std::shared_ptr<const Painter::cPicture>&, const Histogram::cHistogramCounts* counts)>
      showPicture;
  // The preview's picture (null: the thumbnail panel keeps the one it shows) and the
  // histogram counts the worker makes after it: without them yet the histogram panel shows
  // nothing, or, `histogramStays`, keeps what it shows (the same file's thumbnail). Unset:
  // showPicture.
  std::function<void(const std::shared_ptr<const Painter::cPicture>&, const Histogram::cHistogramCounts* counts,
                     bool histogramStays)>
      showPreview;
  // The image-information panel shows a size and record (null size: cleared).
  std::function<void(const cPoint* size, const PictureFile::cExifInfo*)> showInfo;
  std::function<ChildKind()> activeChildKind;
  std::function<Window::cIconInfoSet*()> icons;
  std::function<PictureFile::cPictureFileFactory*()> factory;
  std::function<cProgramSettings*()> settings;
  // The layout block of the current mode ("Layout7" or "TabletLayout").
  std::function<cLayoutSettings*()> layoutBlock;

  // --- documents and frames ---
  std::function<bool(const std::vector<Container::cWideString>& paths)> openDocuments;
  std::function<bool(const Container::cWideString& path)> openDocument;
  std::function<bool(const Container::cWideString& path)> showInViewFrame;
  // The active document's path (empty without one).
  std::function<Container::cWideString()> activeDocumentPath;
  // The batch frame made when missing, restored and activated; false when there is none.
  std::function<bool()> activateBatchFrame;
  std::function<bool(const Container::cWideString& path)> addPathToBatch;
  std::function<Container::cWideString(const Container::cWideString& startPath)> runSlideShow;
  // The view frame's document is offered for closing and the frame opens the file.
  std::function<void(const Container::cWideString& path)> openInActiveViewFrame;

  // --- tools ---
  std::function<std::int32_t()> currentTool;
  std::function<void(std::int32_t tool)> selectTool;
  // The clip tool drops the files at the centre of the current scene view; false when
  // the current view is not a scene view.
  std::function<bool(const std::vector<Container::cWideString>& paths)> dropFilesAtCentre;

  // --- the browse workspace ---
  // The browse frame became active (true) or another child did (false).
  std::function<void(bool browseFrameActive)> browseFrameActivated;
  // The browse tool's panel in the tool attribute bar is shown.
  std::function<bool()> browsePanelVisible;
  // The main window's address box shows a folder, without reacting to the change.
  std::function<void(const Container::cWideString& folder)> showAddress;

  // --- pictures ---
  std::function<void(PictureFile::cExifInfo&)> stampExif;
  // The desktop wallpaper from a file with a style (0 centre .. 4 crop to fit).
  std::function<bool(const char16_t* path, std::int32_t style)> setWallpaper;
  // The program's documents folder.
  std::function<Container::cWideString()> documentsFolder;
  // The user's Desktop, Documents or Pictures folder by the shell's number (CSIDL_*): false
  // when there is none. While empty, the shell's own folder.
  std::function<bool(std::int32_t csidl, Container::cWideString& folder)> userFolder;
  // The resize dialog from the picture's width and height: false when cancelled; the new
  // width, height and sampling filter out.
  std::function<bool(std::int32_t& width, std::int32_t& height, std::int32_t& sampling)> askResize;
  // The report of skipped and failed files (one message).
  std::function<void(const std::vector<Container::cWideString>& skipped,
                      const std::vector<Container::cWideString>& failed)>
      reportFiles;
  // The message that a path typed into the browse window's path box was not found; while
  // empty, a message box over the main window.
  std::function<void(const Container::cWideString& text)> reportMissingPath;
};
cBrowserHooks& BrowserHooks();

// Sends the command to the main window, then gives the focus to the main window's
// current view. True.
bool ForwardCommandToMainFrame(std::uint32_t command);
// A browse panel's own commands (delete, next, previous) go up to the main window, which
// routes them back down to its bars: a command already on its way up is left alone there.
// True when the command is one of them; `handled` is then the panel's answer.
bool ForwardPanelCommand(std::uint32_t id, std::uint32_t code, bool& handled);
// The main window refreshes its command states.
void RefreshMainCommandStates();
