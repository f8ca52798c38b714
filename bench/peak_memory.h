#pragma once
// The resident peak a run adds (Linux): the peak is reset to the resident size through
// /proc/self/clear_refs, and what it rose to above that is read after the run.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace Bench {

inline std::int64_t StatusKiB(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(key);
  while (std::getline(in, line))
    if (line.compare(0, n, key) == 0) return std::atoll(line.c_str() + n + 1);
  return 0;
}

struct cPeak {
  cPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    base = StatusKiB("VmRSS:");
  }
  double AddedMB() const { return double(StatusKiB("VmHWM:") - base) / 1024.0; }
  std::int64_t base;
};

}  // namespace Bench
