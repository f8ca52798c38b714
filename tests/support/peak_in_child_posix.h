// Memory peaks of one piece of work, measured in a forked child (Linux): the child's
// resident high-water mark is reset first (clear_refs 5), so the peak is the work's own.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

namespace PeakInChild {

// A field of /proc/self/status in kB; -1 when it is missing.
inline long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::stol(line.substr(n + 1));
  return -1;
}

// Runs work(out) in a child and answers its outcome, a plain struct with `ran` and `peakKb`
// (the resident high-water mark above the resident size at the start, -1 when the mark was
// not reset). A child that did not report back answers a default outcome (ran false).
template <class Outcome, class Work>
Outcome Run(Work work) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    Outcome out;
    {
      std::ofstream reset("/proc/self/clear_refs");
      reset << "5";
    }
    const long before = StatusKb("VmRSS"), resetPeak = StatusKb("VmHWM");
    work(out);
    const long after = StatusKb("VmHWM");
    // A high-water mark that did not come down to the resident size was not reset.
    out.peakKb = before < 0 || after < 0 || resetPeak > before + 1024 ? -1 : after - before;
    out.ran = true;
    if (write(pipeFds[1], &out, sizeof out) != ssize_t(sizeof out)) _exit(2);
    _exit(0);
  }
  close(pipeFds[1]);
  Outcome out;
  if (pid > 0) {
    if (read(pipeFds[0], &out, sizeof out) != ssize_t(sizeof out)) out = {};
    int status = 0;
    waitpid(pid, &status, 0);
  }
  close(pipeFds[0]);
  return out;
}

}  // namespace PeakInChild
