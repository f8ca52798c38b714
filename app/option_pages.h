#pragma once
class cMainFrame;
// Before the main window is made: the region, crop, frame and ruler pages and the
// hooks through which they reach the tools, and the tools them.
void InstallOptionPages(cMainFrame& frame);
