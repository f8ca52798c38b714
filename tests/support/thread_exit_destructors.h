#pragma once
// Counts the destructors that code asks to run as a thread ends (what a thread_local
// object with a destructor registers at its first use). With MinGW's run-time those
// ran after the thread's storage had been freed, so product code must register none.
// Include in exactly one source of a test executable: it replaces the C++ run-time's
// registration for the whole executable.
#include <atomic>

namespace ThreadExitDestructors {
inline std::atomic<int> g_registered{0};
inline int Registered() { return g_registered.load(); }
}  // namespace ThreadExitDestructors

#if defined(_WIN32)
// The registrations are counted and never run: a test executable's threads end with
// it, and running them would read freed storage as above.
extern "C" int __cxa_thread_atexit(void (*)(void*), void*, void*) {
  ThreadExitDestructors::g_registered.fetch_add(1);
  return 0;
}
#else
// The C library's own registration runs them as before.
extern "C" int __cxa_thread_atexit_impl(void (*)(void*), void*, void*);
extern "C" int __cxa_thread_atexit(void (*destructor)(void*), void* object, void* dso) {
  ThreadExitDestructors::g_registered.fetch_add(1);
  return __cxa_thread_atexit_impl(destructor, object, dso);
}
#endif
