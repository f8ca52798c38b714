#pragma once
// The brush pages reach the main window: the tool panel's brush, dynamics and picture
// tip pages with the preview panel above them, the frame's preview refresh, the
// region tool's information hook and the image picker's brush side.
class cMainFrame;

// Before the main window is made: the pages and the preview panel in the panel's table.
void RegisterBrushPanelPages();
// After it: the hooks the pages and the frame read.
void InstallBrushPages(cMainFrame& frame);
