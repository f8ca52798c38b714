/*
 * Runs the application object from start to finish and deletes it before its exit code is returned
 * to Windows.
 */
#include <windows.h>

#include "app/mv_app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
  Application::cWinApp* app = new cMvApp;
  int exitCode = app->Start(reinterpret_cast<Application::ModuleHandle>(instance),
                            reinterpret_cast<const char16_t*>(commandLine), showCommand);
  delete app;
  return exitCode;
}
