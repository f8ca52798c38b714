#pragma once
// Names of capture files, the save dialog's filter and the one process-wide list of
// names that savers are writing, so two savers never share a name.
#include <cstdint>
#include <functional>

#include "foundation/wide_string.h"

struct cCaptureSettings;

// One clock reading: the local date and time with its milliseconds.
struct cCaptureTime {
  std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};
// The system clock now (local time).
cCaptureTime CaptureClockNow();

// The clock the names are made from; tests put their own in (null: the system clock).
using CaptureClock = std::function<cCaptureTime()>;
void SetCaptureClock(CaptureClock clock);

// "yyyy-MM-dd_hh-mm-ss" of the time.
Container::cWideString FormatCaptureStamp(const cCaptureTime& time);

// Whether a full path is free to take; a taken one gets "_2", "_3", ... before the
// extension (time-stamp names only).
using CaptureNameFree = std::function<bool(const Container::cWideString& path)>;

// The full path of the next capture file: "<folder>\<prefix>.<ext>" with the same-name
// option, else "<folder>\<prefix>_<stamp>_<ms>.<ext>" read from one clock reading, with
// a number added while `isFree` (when given) refuses the name.
Container::cWideString MakeCaptureFileName(const cCaptureSettings& settings, const cCaptureTime& time,
                                           const CaptureNameFree& isFree = nullptr);
// The same on the capture clock, checked against the disk and the names savers hold.
Container::cWideString MakeCaptureFileName(const cCaptureSettings& settings);

// Names a saver holds from the moment it picks them until its write has ended: the
// picked name is free on disk and not held by another saver.
class cCaptureNameRegistry {
 public:
  static cCaptureNameRegistry& Instance();
  // Picks the next name as MakeCaptureFileName does and holds it (same-name names are
  // not held: that mode overwrites on purpose).
  Container::cWideString Reserve(const cCaptureSettings& settings);
  void Release(const Container::cWideString& path);
  bool IsHeld(const Container::cWideString& path) const;
};

// The save dialog's filter (14 entries, '|' separated, ending in "||").
extern const char16_t* const kCaptureSaveFilter;
// The 1-based entry of the filter for the extension.
unsigned CaptureFilterIndex(const char16_t* extension);
