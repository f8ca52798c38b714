#include <windows.h>

#include "app/app_language.h"
#include "app/main_frame.h"
#include "app/mv_app.h"
#include "foundation/data_accessor.h"
#include "foundation/data_folders.h"
#include "foundation/path.h"
#include "resources/resource_ids.h"
#include "toolkit/controls/control_links.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/core/skin/flat_skin.h"
#include "toolkit/core/window_toolkit_win.h"

cMvApp::cMvApp() { Application::g_app = this; }

cMvApp::~cMvApp() {
  delete m_mainFrame;
  g_mainFrame = nullptr;
  if (Skin::GetCurrentSkin() == m_skin.get()) Skin::SetCurrentSkin(nullptr);
  if (g_language == m_language.get()) g_language = nullptr;
  if (Application::g_app == this) Application::g_app = nullptr;
}

cMvApp* GetMvApp() { return static_cast<cMvApp*>(Application::g_app); }

bool cMvApp::PreTranslateMessage(tagMSG* message) {
  return m_mainFrame && m_mainFrame->PreTranslateMessage(message);
}

void cMvApp::LoadSettings() {
  m_portable = Application::IsPortable(GetExecutableFolder().c_str());
  m_dataFolder = Application::GetAppDataFolder(GetExecutableFolder().c_str(), m_portable, GetMakerName().c_str(),
                                               GetProductKeyName().c_str());
  Container::cWideString configPath =
      Application::GetConfigFilePath(m_dataFolder.c_str(), GetProductKeyName().c_str());
  // A damaged file is moved aside by the loader, so the save on exit cannot lose it.
  LoadSettingsDocument(m_settings, configPath.c_str());
  m_recentFiles.Load(
      Application::GetRecentFileListPath(m_dataFolder.c_str(), GetProductKeyName().c_str()).c_str());
  m_settingsLoaded = true;
}

void cMvApp::SaveSettings() {
  if (!m_settingsLoaded || m_dataFolder.GetLength() == 0) return;
  CreateDirectoryPath(m_dataFolder.c_str(), false);
  const char16_t* key = GetProductKeyName().c_str();
  if (!m_settings.Save(Application::GetConfigFilePath(m_dataFolder.c_str(), key).c_str()))
    DebugTrace(u"settings: %s\n", m_settings.GetError().c_str());
  if (!m_recentFiles.Save(Application::GetRecentFileListPath(m_dataFolder.c_str(), key).c_str()))
    DebugTrace(u"settings: the recent-file list was not saved\n");
}

void cMvApp::LoadLanguage() {
  m_language = std::make_unique<cAppLanguage>();
  g_language = m_language.get();
  const bool koreanLocale = IsKoreanLocale(GetUserDefaultLCID());
  // No settings record names a language yet, so the locale decides unless the switch does.
  Container::cWideString name =
      ChooseLanguageName(m_commandLine.GetLanguage().c_str(), nullptr, false, koreanLocale);
  if (!m_language->Load(GetExecutableFolder().c_str(), name.c_str()))
    DebugTrace(u"language: %s is not available, English is used\n", name.c_str());
}

bool cMvApp::InitInstance(const char16_t* commandLine, int showCommand) {
  SetMakerName(kMakerName);
  SetProductKeyName(kProductKeyName);
  m_commandLine.Parse(commandLine);

  m_mainFrame = new cMainFrame;
  g_mainFrame = m_mainFrame;

  LoadSettings();
  LoadLanguage();

  // Every toolkit window paints through the flat skin; the skin picture is bitmap 133.
  m_skin = std::make_unique<Skin::cFlatSkin>();
  Window::AddClassRegistration(u"VeltList", Window::cListBox::RegisterClass);
  Window::InstallControlLinks();
  Window::InitWindowToolkit(*this, m_skin.get(), nullptr, 133);

  if (!m_mainFrame->Create(GetUIText(IDS_MORLAVEN), showCommand)) return false;
  SetMainWindow(m_mainFrame);

  Application::RegisterFileAssociation(m_portable, GetExecutablePath().c_str(), GetProductKeyName().c_str(),
                                       GetUIText(IDS_MORLAVEN), GetUIText(IDS_MORLAVEN_DOCUMENT_EXTENT));
  return true;
}

int cMvApp::ExitInstance() {
  // Runs after a failed start too, so every step copes with missing parts.
  SaveSettings();
  if (m_mainFrame) m_mainFrame->Destroy();
  SetMainWindow(nullptr);
  return 0;
}
