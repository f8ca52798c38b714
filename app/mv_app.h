#pragma once
#include "foundation/application.h"

class cMainFrame;

// The program's application object.
class cMvApp : public Application::cWinApp {
 public:
  cMvApp();
  ~cMvApp() override;

  bool PreTranslateMessage(tagMSG* message) override;
  bool InitInstance(const char16_t* commandLine, int showCommand) override;
  int ExitInstance() override;

  static constexpr const char16_t* kMakerName = u"Zelvik";
  static constexpr const char16_t* kProductKeyName = u"MorlavenPro";

 private:
  cMainFrame* m_mainFrame = nullptr;
};

cMvApp* GetMvApp();
