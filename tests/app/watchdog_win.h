#pragma once
// A step that must end: when it does not within the time, the test run stops with
// the step's name and exit code 3 instead of hanging until CI's limit.
#include <windows.h>

#include <cstdio>
#include <string>

class cWatchdog {
 public:
  cWatchdog(const char* step, DWORD ms) : m_step(step), m_ms(ms) {
    m_done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_thread = CreateThread(nullptr, 0, &cWatchdog::Watch, this, 0, nullptr);
  }
  ~cWatchdog() {
    SetEvent(m_done);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    CloseHandle(m_done);
  }
  cWatchdog(const cWatchdog&) = delete;
  cWatchdog& operator=(const cWatchdog&) = delete;

 private:
  static DWORD WINAPI Watch(void* self) {
    auto* dog = static_cast<cWatchdog*>(self);
    if (WaitForSingleObject(dog->m_done, dog->m_ms) == WAIT_OBJECT_0) return 0;
    std::fprintf(stderr, "FAILED: \"%s\" did not end within %lu ms (hang)\n", dog->m_step.c_str(),
                 static_cast<unsigned long>(dog->m_ms));
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return 0;
  }
  std::string m_step;
  DWORD m_ms;
  HANDLE m_done = nullptr;
  HANDLE m_thread = nullptr;
};
