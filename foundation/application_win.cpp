#include <windows.h>

#include "foundation/application.h"
#include "foundation/path.h"

namespace Container {

cAsyncObject::~cAsyncObject() {
  Node* node = m_queueHead;
  while (node) {
    Node* next = node->next;
    delete node;
    node = next;
  }
  m_queueHead = nullptr;
  m_counter1 = 0;
  m_counter2 = 0;
}

}  // namespace Container

namespace Application {

cWinApp* g_app = nullptr;
ModuleHandle g_instance = nullptr;

cModule::~cModule() { Release(); }

void cModule::Attach(ModuleHandle handle, bool owns) {
  Release();
  m_handle = handle;
  m_ownsLibrary = owns;
}

void cModule::Release() {
  if (m_ownsLibrary && m_handle) FreeLibrary(reinterpret_cast<HMODULE>(m_handle));
  m_handle = nullptr;
  m_ownsLibrary = false;
}

cWinApp::cWinApp() = default;

// Members go in reverse order: the strings, then the resource and executable modules.
cWinApp::~cWinApp() = default;

int cWinApp::Start(ModuleHandle instance, const char16_t* commandLine, int showCommand) {
  m_instance = instance;
  m_executable.Attach(instance, false);

  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A truncated name is as useless as none: keep both strings empty then.
  if (length == 0 || length >= MAX_PATH) {
    m_executablePath.Empty();
    m_executableFolder.Empty();
  } else {
    m_executablePath.AssignChars(reinterpret_cast<const char16_t*>(path), length);
    PathSetDirectory(m_executableFolder, m_executablePath.c_str());
  }
  g_instance = instance;
  return Run(commandLine, showCommand);
}

int cWinApp::Run(const char16_t* commandLine, int showCommand) {
  int exitCode = -1;
  if (InitInstance(commandLine, showCommand)) exitCode = MessageLoop();
  ExitInstance();
  return exitCode;
}

bool cWinApp::PreTranslateMessage(tagMSG*) { return false; }

bool cWinApp::InitInstance(const char16_t*, int) { return false; }

int cWinApp::ExitInstance() { return 0; }

void cWinApp::HandleMessage(tagMSG* message) {
  if (PreTranslateMessage(message)) return;
  TranslateMessage(message);
  DispatchMessageW(message);
}

int cWinApp::MessageLoop() {
  MSG message;
  for (;;) {
    BOOL result = GetMessageW(&message, nullptr, 0, 0);
    if (result == 0) break;
    if (result == -1) continue;
    HandleMessage(&message);
  }
  return static_cast<int>(static_cast<std::uint32_t>(message.wParam));
}

bool cWinApp::PumpMessages(int* exitCode) {
  MSG message;
  // Taken in one call: a paint or timer that a peek without removal saw can be gone by
  // the time GetMessage looks, which would then wait for the next message.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      if (exitCode) *exitCode = static_cast<int>(static_cast<std::uint32_t>(message.wParam));
      return false;
    }
    HandleMessage(&message);
  }
  return true;
}

}  // namespace Application
