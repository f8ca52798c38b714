#include <windows.h>

#include "browser/capture/capture_naming.h"

cCaptureTime CaptureClockNow() {
  SYSTEMTIME t{};
  GetLocalTime(&t);  // one reading: the stamp and its milliseconds agree
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}
