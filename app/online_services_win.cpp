/*
 * Carries the update check from the interface thread to a worker and back. PrepareUpdateCheck
 * fills a shared job record, RunUpdateCheck works from it and posts a command when a newer version
 * turns up, and TakeFoundUpdateVersion moves the result out. The record has no lock, so this order
 * must hold; the mutex covers just the shared transport pointer.
 */
#include <windows.h>

#include "app/online_services.h"

#include <mutex>

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "dialogs/online/online_services.h"
#include "dialogs/online/transport.h"
#include "dialogs/online/web_browser_win.h"

namespace {

std::mutex g_transportLock;
std::shared_ptr<Online::cTransport> g_transport;

// What the update thread works from: written on the interface thread before the thread
// starts, the found version read there after it ended.
struct cUpdateJob {
  Online::cServiceAddress server;
  std::u16string appName, ownVersion;
  HWND mainWindow = nullptr;
  std::shared_ptr<Online::cTransport> transport;
  std::u16string found;
} g_updateJob;

void RunUpdateCheck(const std::atomic<bool>& stop) {
  cUpdateJob& job = g_updateJob;
  if (!job.transport) return;
  Online::cUpdateCheckResult reply;
  if (!Online::CheckForUpdate(*job.transport, job.server, reply, job.appName, job.ownVersion, &stop)) return;
  // Stop may be raised after the reply arrived; then nothing is stored or posted.
  if (!reply.newer || stop) return;
  job.found = reply.version;
  // Posting queues the command without waiting for the interface thread; the version is stored
  // first.
  if (job.mainWindow) PostMessageW(job.mainWindow, WM_COMMAND, cMvApp::kUpdateAvailableCommand, 0);
}

}  // namespace

std::shared_ptr<Online::cTransport> ProgramTransport() {
  std::lock_guard<std::mutex> hold(g_transportLock);
  if (!g_transport) g_transport = Online::MakeSystemTransport();
  return g_transport;
}

void SetProgramTransport(std::shared_ptr<Online::cTransport> transport) {
  std::lock_guard<std::mutex> hold(g_transportLock);
  // Null makes the next ProgramTransport call build the system one; earlier holders keep theirs
  // alive.
  g_transport = std::move(transport);
}

void InstallOnlineServices() {
  cMvApp::Seams().updateCheck = RunUpdateCheck;
  // The photo service's sign-in window.
  Window::AddClassRegistration(u"WebBrowser", Online::RegisterWebBrowserClass);
}

bool PrepareUpdateCheck(cMvApp& app) {
  Online::cServiceAddress server;
  if (!Online::ParseServiceAddress(app.GetSettings().updateServer.View(), server)) return false;
  g_updateJob.server = server;
  g_updateJob.appName = std::u16string(app.GetProductKeyName().View());
  g_updateJob.ownVersion = std::u16string(app.GetVersionText().View());
  g_updateJob.mainWindow = g_mainFrame ? g_mainFrame->GetHandle() : nullptr;
  g_updateJob.transport = ProgramTransport();
  // Drops a version left from an earlier check.
  g_updateJob.found.clear();
  return g_updateJob.transport != nullptr;
}

std::u16string TakeFoundUpdateVersion() { return std::move(g_updateJob.found); }

bool NoticeServer(cMvApp& app, Online::cServiceAddress& out) {
  return Online::ParseServiceAddress(app.GetSettings().noticeServer.View(), out);
}
