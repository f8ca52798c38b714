#pragma once
// The option dialog reaches the program: the settings record, the language list and
// loading, the skin and view applies, the colour dialog, and Tools > Options.
class cMainFrame;
class cMvApp;

void InstallOptionDialog(cMvApp& app, cMainFrame& frame);
