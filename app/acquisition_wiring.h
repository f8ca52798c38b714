#pragma once
// File > Open from Scanner or Camera reaches the acquisition service: the pages of one
// transfer become documents; a failure is told to the user.
namespace WiaWrap {
class cWiaSystem;
}
class cMainFrame;

void InstallAcquisition(cMainFrame& frame);
// The service the command uses: the platform's unless a test installs its own (null
// restores it).
void SetAcquisitionSystem(WiaWrap::cWiaSystem* system);
