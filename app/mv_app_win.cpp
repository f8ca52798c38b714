#include <windows.h>

#include "app/main_frame.h"
#include "app/mv_app.h"

cMvApp::cMvApp() { Application::g_app = this; }

cMvApp::~cMvApp() {
  delete m_mainFrame;
  g_mainFrame = nullptr;
  if (Application::g_app == this) Application::g_app = nullptr;
}

cMvApp* GetMvApp() { return static_cast<cMvApp*>(Application::g_app); }

bool cMvApp::PreTranslateMessage(tagMSG* message) {
  return m_mainFrame && m_mainFrame->PreTranslateMessage(message);
}

bool cMvApp::InitInstance(const char16_t* commandLine, int showCommand) {
  SetMakerName(kMakerName);
  SetProductKeyName(kProductKeyName);

  m_mainFrame = new cMainFrame;
  g_mainFrame = m_mainFrame;
  if (!m_mainFrame->Create(u"Morlaven Pro", showCommand)) return false;
  SetMainWindow(m_mainFrame);
  return true;
}

int cMvApp::ExitInstance() {
  // Runs after a failed start too, so every step copes with missing parts.
  if (m_mainFrame) m_mainFrame->Destroy();
  SetMainWindow(nullptr);
  return 0;
}
