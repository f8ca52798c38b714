#pragma once
// Colour choosing reaches the main window: the modeless colour dialog and the tool
// colour pop-up (both offered the frame's pre-translation), the colour bar's page,
// the frame's handling of the dialog's notifications and the Image Size dialogs'
// "User Select". The frame's current colour model plugs into ColourHost().
class cMainFrame;
class cColorDialog;
class cToolColorDialog;
class cToolColorPopupDialog;

// Before the main window is made: the tool panel's colour page in its page table.
void RegisterColourPages();
// After it: the windows and the frame's hooks.
void InstallColourChoosing(cMainFrame& frame);
// The main window's instances (null before installation).
cColorDialog* GetMainColorDialog();
cToolColorPopupDialog* GetToolColorPopup();
cToolColorDialog* GetColourBarPage();
