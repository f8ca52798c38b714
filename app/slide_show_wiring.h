#pragma once
// The slide show in the program (app/slide_show_wiring_win.cpp).
#include <functional>

#include "foundation/wide_string.h"

// The full-screen show from a picture file or a folder over the main window; the last
// shown file, or the start path when the show could not start.
Container::cWideString RunSlideShow(const Container::cWideString& startPath);

// At start-up: the viewer's classes, its hooks into the settings, icons, main window,
// option dialog and documents, and RunSlideShow in the application's, the view
// frame's and the documents' slide-show seams.
void InstallSlideShow();

// The test build: the running show's file, place in the list, play state and tool bar
// alpha, or "none", and the main window's enabled and focus state.
void DumpSlideShow(Container::cWideString& log);
// The test build's script keeps running inside the show's loop (the steps from the
// show's start on); a show the script leaves running is ended after them. The runner
// answers false when it left the show alone (a script that closes the windows it
// opens ends the show that way). IsSlideShowEnding is true while the running show is
// ending, so the script's remaining steps wait for its loop.
void SetSlideShowScript(std::function<bool()> runRemainingSteps);
bool IsSlideShowEnding();
bool IsSlideShowRunning();
