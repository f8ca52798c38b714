/*
 * Turns the command line and the settings into a cStartPlan, plain data for the caller to act on,
 * and answers three small start-up questions on the tool, the window rectangle and the show
 * command. A file argument takes precedence over the last document, and a DDE start suppresses the
 * splash, the initial frame, folder browsing and the last document.
 */
#include "app/core/start_plan.h"

#include "resources/resource_ids.h"

cStartPlan MakeStartPlan(const CommandLineInfo& commandLine, const cProgramSettings& settings,
                         const std::function<Container::cWideString(const Container::cWideString&)>& fullPath,
                         bool viewFrameExists) {
  cStartPlan plan;
  const bool dde = commandLine.IsDDE();
  plan.findOtherInstance = commandLine.HasSwitch(u"m");
  plan.showSplash = !dde && commandLine.ShowSplash() && !plan.findOtherInstance;
  plan.languageFromCommandLine = commandLine.HasLanguageSwitch();
  plan.reportLongToken = commandLine.TokenTooLong();
  const Container::cWideString& file = commandLine.GetFile();
  // Stored values other than 1 and 2 leave the plan at 0, the home frame only.
  if (file.GetLength() == 0 && !dde && (settings.initialScreen == 1 || settings.initialScreen == 2))
    plan.initialFrame = settings.initialScreen;
  plan.browseFolders = !dde;
  if (file.GetLength() != 0) {
    // Without a callback the argument is taken as typed. The last document below is used as
    // stored, with no such conversion.
    plan.openPath = fullPath ? fullPath(file) : file;
    plan.openForEditing = commandLine.HasSwitch(u"e") || !viewFrameExists;
  } else if (!dde && settings.openLastDocument && settings.lastDocument.GetLength() != 0) {
    plan.openPath = settings.lastDocument;
    plan.openForEditing = true;
  }
  return plan;
}

std::int32_t StartToolId(bool documentOpenedForEditing) {
  return documentOpenedForEditing ? ID_TOOL_SELECT : ID_TOOL_BROWSE;
}

bool RectFitsWorkArea(const cRect& rect, const cRect& workArea) {
  // Equal edges count as empty, but touching the work area's edge is allowed: with a work area
  // ending at 1920, a right edge of 1920 fits and 1921 does not.
  if (!(rect.right > rect.left && rect.bottom > rect.top)) return false;
  return rect.left >= workArea.left && rect.top >= workArea.top && rect.right <= workArea.right &&
         rect.bottom <= workArea.bottom;
}

std::int32_t StartShowCommand(std::int32_t stored) { return stored == 3 ? 3 : 1; }
