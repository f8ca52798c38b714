// The test build's allocation limit: after a "memory <bytes>" step every single
// allocation larger than the limit fails, as it does on a machine short of memory,
// so a road test can see what the program then says and keeps. Only the test build
// replaces the global allocation functions; the product keeps the library's own.
#ifdef MV_TEST_HOOK
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "app/test_hook_memory.h"
#include "foundation/wide_string.h"

namespace {

std::atomic<std::size_t> g_limit{0};  // 0: no limit

void* Allocate(std::size_t bytes) {
  const std::size_t limit = g_limit.load(std::memory_order_relaxed);
  if (limit != 0 && bytes > limit) return nullptr;
  return std::malloc(bytes ? bytes : 1);
}

}  // namespace

void SetTestAllocationLimit(std::size_t bytes) { g_limit.store(bytes, std::memory_order_relaxed); }

// The "clock" step: the time since the start and what the process holds, so that a
// script can time and weigh an open between two clocks.
void DumpTestClock(Container::cWideString& log, const LARGE_INTEGER& start, const std::u16string& label) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) counters = {};
  constexpr double kMB = 1024.0 * 1024.0;
  Container::cWideString line(u"clock ");
  if (!label.empty()) {
    line.Append(label.c_str());
    line.Append(u" ");
  }
  Container::cWideString figures;
  figures.Format(u"%d ws %d peak %d\r\n", int(double(now.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart)),
                 int(double(counters.WorkingSetSize) / kMB), int(double(counters.PeakWorkingSetSize) / kMB));
  line.Append(figures);
  log.Append(line);
}

void* operator new(std::size_t bytes) {
  if (void* p = Allocate(bytes)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) {
  if (void* p = Allocate(bytes)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

#endif  // MV_TEST_HOOK
