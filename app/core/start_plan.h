#pragma once
// What start-up does with its command line and settings, decided apart from the
// windows that carry it out.
#include <cstdint>
#include <functional>

#include "foundation/command_line.h"
#include "foundation/rect.h"
#include "settings/program_settings.h"

// The 36 picture extensions whose "OpenWithProgids" name the document class.
inline constexpr const char16_t* kOpenWithExtensions[36] = {
    u"png", u"jpg", u"jpe", u"jpeg", u"bmp", u"gif", u"tif", u"tiff", u"tga", u"ico", u"jpc", u"jp2",
    u"pcx", u"pgx", u"pnm", u"ras",  u"ska", u"wbmp", u"wmf", u"emf", u"raw", u"crw", u"cr2", u"nef",
    u"dng", u"orf", u"arw", u"dcr",  u"mrw", u"raf", u"pef", u"erf", u"3fr", u"x3f", u"mef", u"sr2"};

struct cStartPlan {
  bool showSplash = true;
  // "/m": look for a running instance first (handing the file argument over).
  bool findOtherInstance = false;
  // The language: from the command line when "/language:" was given (an empty name
  // lets the locale decide), else from the settings.
  bool languageFromCommandLine = false;
  // 0 home only, 1 also the browse frame, 2 also the batch frame.
  std::int32_t initialFrame = 0;
  bool browseFolders = true;
  // The document to open, as a full path; empty for none.
  Container::cWideString openPath;
  // Opened for editing; otherwise shown in the view frame.
  bool openForEditing = false;
  // A command-line token was too long and was dropped: the user is told.
  bool reportLongToken = false;
};

// The view frame is not part of the program yet: until it is, a file argument without
// "/e" opens for editing as well (viewFrameExists false).
cStartPlan MakeStartPlan(const CommandLineInfo& commandLine, const cProgramSettings& settings,
                         const std::function<Container::cWideString(const Container::cWideString&)>& fullPath,
                         bool viewFrameExists = false);

// The tool start-up selects: select after a document was opened for editing, else browse.
std::int32_t StartToolId(bool documentOpenedForEditing);

// Whether a stored window rectangle may be restored inside a monitor's work area: not
// empty, positive width and height, and wholly inside.
bool RectFitsWorkArea(const cRect& rect, const cRect& workArea);

// The show command the window starts with: maximised (3) stays, anything else is normal.
std::int32_t StartShowCommand(std::int32_t stored);
