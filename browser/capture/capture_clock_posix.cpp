/*
 * Takes one reading of the system clock and splits it into local calendar fields and leftover
 * milliseconds, so both parts describe the same moment.
 */
#include <chrono>
#include <ctime>

#include "browser/capture/capture_naming.h"

cCaptureTime CaptureClockNow() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = std::time_t(ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
          std::int32_t(ms % 1000)};
}
