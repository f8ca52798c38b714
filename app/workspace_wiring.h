#pragma once
// The main frame's workspace in the program: the home page, the tab, layout,
// full-screen and switcher commands, and the single-instance hand-off
// (app/workspace_wiring_win.cpp).
class cMvApp;
class cMainFrame;
void InstallWorkspace(cMvApp& app, cMainFrame& frame);

namespace Container {
class cWideString;
}
// Looks for another running instance of this program; with a path, hands it over by
// DDE and waits a bounded time for the answer. True when this instance must end.
bool FindOtherInstanceAndOpen(const Container::cWideString& path);
