#pragma once
// The photo upload in the program: one sign-in and upload object for the run, behind
// the application's upload seam and the account page's Manage button. The command is
// grey until the web host, the programming-interface host and the client id are set.
#include <string>

#include "foundation/wide_string.h"

class cMainFrame;
class cMvApp;
struct cProgramSettings;

// The three settings name a service the program can sign in to.
bool PhotoUploadConfigured(const cProgramSettings& settings);
// Writes the active document's picture as the upload file; false when it cannot.
bool PreparePhotoUploadFile(cMvApp& app, std::u16string& path);
void InstallPhotoUpload(cMvApp& app, cMainFrame& frame);
// Ends a running upload and forgets the token.
void ClosePhotoUpload();
