#pragma once
#include <memory>

#include "foundation/application.h"
#include "foundation/asl.h"
#include "foundation/command_line.h"
#include "foundation/recent_files.h"

class cMainFrame;
namespace Skin {
class cSkin;
}
class cAppLanguage;

// The program's application object.
class cMvApp : public Application::cWinApp {
 public:
  cMvApp();
  ~cMvApp() override;

  bool PreTranslateMessage(tagMSG* message) override;
  bool InitInstance(const char16_t* commandLine, int showCommand) override;
  int ExitInstance() override;

  const CommandLineInfo& GetCommandLine() const { return m_commandLine; }
  const Container::cWideString& GetDataFolder() const { return m_dataFolder; }
  bool IsPortable() const { return m_portable; }
  AS::cLanguage& GetSettingsTree() { return m_settings; }
  cRecentFileList& GetRecentFiles() { return m_recentFiles; }

  static constexpr const char16_t* kMakerName = u"Zelvik";
  static constexpr const char16_t* kProductKeyName = u"MorlavenPro";

 private:
  void LoadSettings();
  void SaveSettings();
  void LoadLanguage();

  CommandLineInfo m_commandLine;
  Container::cWideString m_dataFolder;
  bool m_portable = false;
  // Set once the settings were read, so a failed start never writes over them.
  bool m_settingsLoaded = false;
  AS::cLanguage m_settings;
  cRecentFileList m_recentFiles;
  std::unique_ptr<cAppLanguage> m_language;
  cMainFrame* m_mainFrame = nullptr;
  std::unique_ptr<Skin::cSkin> m_skin;
};

cMvApp* GetMvApp();
