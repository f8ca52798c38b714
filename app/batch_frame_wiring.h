#pragma once
// The batch frame in the program: its maker, its panel in the tool attribute bar,
// the browser's add-to-batch seam, the batch project's Open command, and what the
// batch window asks of the main window.
class cMainFrame;

void InstallBatchFrame(cMainFrame& frame);
