/*
 * Builds the path a capture is saved under from the settings and the clock, and finds the save
 * filter's entry for an extension. Reserve picks a path that is neither held nor on disk and holds
 * it until Release, unless the settings ask for a fixed file name. The clock and the set of held
 * names are shared between threads, each behind its own lock.
 */
#include "browser/capture/capture_naming.h"

#include <mutex>
#include <set>
#include <string>

#include "foundation/path.h"
#include "settings/program_settings.h"

namespace {

std::mutex& ClockLock() {
  static std::mutex lock;
  return lock;
}
CaptureClock& ClockSlot() {
  static CaptureClock clock;
  return clock;
}

cCaptureTime ReadClock() {
  CaptureClock clock;
  {
    std::lock_guard<std::mutex> guard(ClockLock());
    clock = ClockSlot();
  }
  // Called after the lock is released, so a replacement clock may itself call SetCaptureClock
  // without a deadlock.
  return clock ? clock() : CaptureClockNow();
}

// The zero goes only before a single digit, while width fills with spaces: month 3 gives "03", and
// year 987 at width 4 gives " 987".
void AppendNumber(std::u16string& out, std::int64_t n, bool padTwo, std::int32_t width = 0) {
  std::string digits = std::to_string(n);
  if (padTwo && n >= 0 && n < 10) digits.insert(0, "0");
  while (std::int32_t(digits.size()) < width) digits.insert(0, " ");
  for (char c : digits) out += char16_t(c);
}

std::u16string ToU16(const Container::cWideString& s) { return std::u16string(s.View()); }

}  // namespace

void SetCaptureClock(CaptureClock clock) {
  std::lock_guard<std::mutex> guard(ClockLock());
  ClockSlot() = std::move(clock);
}

Container::cWideString FormatCaptureStamp(const cCaptureTime& t) {
  std::u16string s;
  AppendNumber(s, t.year, false, 4);
  s += u'-';
  AppendNumber(s, t.month, true);
  s += u'-';
  AppendNumber(s, t.day, true);
  s += u'_';
  AppendNumber(s, t.hour, true);
  s += u'-';
  AppendNumber(s, t.minute, true);
  s += u'-';
  AppendNumber(s, t.second, true);
  return Container::cWideString(s.c_str());
}

Container::cWideString MakeCaptureFileName(const cCaptureSettings& settings, const cCaptureTime& time,
                                           const CaptureNameFree& isFree) {
  const std::u16string folder = ToU16(settings.saveFilePath) + u"\\";
  const std::u16string extension = u"." + ToU16(settings.saveFileFormat);
  // With a fixed name the path has no stamp, and isFree is not asked.
  if (settings.checkedSameFileName)
    return Container::cWideString((folder + ToU16(settings.fileName) + extension).c_str());
  std::u16string stem = folder + ToU16(settings.fileName) + u"_" + ToU16(FormatCaptureStamp(time)) + u"_";
  AppendNumber(stem, time.milliseconds, false);
  Container::cWideString path((stem + extension).c_str());
  // The first candidate carries no number, the next ends in _2, and the count stops at _99999. An
  // empty isFree accepts the first candidate.
  for (std::int64_t n = 2; isFree && !isFree(path) && n < 100000; ++n) {
    std::u16string numbered = stem + u"_";
    AppendNumber(numbered, n, false);
    path = Container::cWideString((numbered + extension).c_str());
  }
  return path;
}

namespace {
std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}
std::set<std::u16string>& HeldNames() {
  static std::set<std::u16string> names;
  return names;
}
}  // namespace

Container::cWideString MakeCaptureFileName(const cCaptureSettings& settings) {
  // The name is looked up but not held, so a second call may give the same one; Reserve is the
  // call that keeps it.
  std::lock_guard<std::mutex> guard(RegistryLock());
  return MakeCaptureFileName(settings, ReadClock(), [](const Container::cWideString& path) {
    return !HeldNames().count(ToU16(path)) && !FileExists(path.c_str());
  });
}

cCaptureNameRegistry& cCaptureNameRegistry::Instance() {
  static cCaptureNameRegistry registry;
  return registry;
}

Container::cWideString cCaptureNameRegistry::Reserve(const cCaptureSettings& settings) {
  const cCaptureTime time = ReadClock();
  std::lock_guard<std::mutex> guard(RegistryLock());
  // This overload takes no lock itself. The one-argument form would lock the same std::mutex again
  // on this thread. Test and insertion share one guard, so two threads cannot reserve the same
  // stamped path.
  Container::cWideString path = MakeCaptureFileName(settings, time, [](const Container::cWideString& p) {
    return !HeldNames().count(ToU16(p)) && !FileExists(p.c_str());
  });
  // A fixed name is not entered, so it can be reserved again at once.
  if (!settings.checkedSameFileName) HeldNames().insert(ToU16(path));
  return path;
}

void cCaptureNameRegistry::Release(const Container::cWideString& path) {
  std::lock_guard<std::mutex> guard(RegistryLock());
  HeldNames().erase(ToU16(path));
}

bool cCaptureNameRegistry::IsHeld(const Container::cWideString& path) const {
  std::lock_guard<std::mutex> guard(RegistryLock());
  return HeldNames().count(ToU16(path)) != 0;
}

const char16_t* const kCaptureSaveFilter =
    u"Portable Network Graphic(*.png)|*.png|Windows Os/2 Bitmap Graphics(*.bmp)|*.bmp|Graphic Interchange "
    u"Format(*.gif)|*.gif|Windows Icon(*.ico)|*.ico|Jpeg/Jiff Image(*.jpg;*.jpe;*.jpeg)|*.jpg;*.jpe;*.jpeg|Japan "
    u"Picture Format(*.jpc)|*.jpc|Jpeg-2000 Jp2 File(*.jp2)|*.jp2|Pc Paintbrush(*.pcx)|*.pcx|Portable Graphics "
    u"Format(*.pgx)|*.pgx|Portable Anymap Bitmap Graphic File(*.pnm)|*.Pnm|Sun Raster Format(*.ras)|*.ras|Ska Image "
    u"Format(*.ska)|*.ska|Truevision Targa Bitmap Image(*.tga)|*.tga|Morlaven File(*.tmv)|*.tmv||";

// The plain first occurrence, descriptions included: "pnm" is found in its description,
// since its pattern reads "*.Pnm". An absent pattern counts every field.
unsigned CaptureFilterIndex(const char16_t* extension) {
  const std::u16string filter(kCaptureSaveFilter);
  const std::size_t at = filter.find(u"*." + std::u16string(extension ? extension : u""));
  const std::size_t end = at == std::u16string::npos ? filter.size() : at;
  if (end == 0) return 0;
  // Each entry is a description and a pattern, so two bars make one step of the one-based index.
  // For "bmp" the match lies in the second description, after 2 bars, and 2 / 2 + 1 gives 2. An
  // absent extension gives 15, one past the fourteen entries.
  unsigned bars = 0;
  for (std::size_t i = 0; i + 1 < end; ++i)
    if (filter[i] == u'|') ++bars;
  return bars / 2 + 1;
}
