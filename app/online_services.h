#pragma once
// The online services in the program: the transport they share, the update check's
// body and its found version, and the home page's notices. Each service stays off
// (no thread, no connection) while its server setting is empty.
#include <memory>
#include <string>

#include "dialogs/online/online_protocol.h"

namespace Online {
class cTransport;
}
class cMvApp;

// The transport every service uses; the system's unless a test put another.
std::shared_ptr<Online::cTransport> ProgramTransport();
void SetProgramTransport(std::shared_ptr<Online::cTransport> transport);

// Fills the update check's seam (before the application makes its thread).
void InstallOnlineServices();
// Readies the check for its thread: false (nothing to start) when the setting names
// no server.
bool PrepareUpdateCheck(cMvApp& app);
// The version the finished check found newer ("" for none); read once the thread ended.
std::u16string TakeFoundUpdateVersion();
// The notice server, when the setting names one.
bool NoticeServer(cMvApp& app, Online::cServiceAddress& out);
