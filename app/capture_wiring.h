#pragma once
// Screen capture in the program (app/capture_wiring_win.cpp): the main frame's maker
// of the capture tab and what the capture reaches of the program.
void InstallCaptureFrame();
