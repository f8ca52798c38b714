#pragma once
// Checking what the test program drew: its "shot" steps copy areas of the screen to PNG
// files in the build folder (tests\road-shots\<suite>.<test>\, kept for a look after a
// failure) and write their screen rectangles and the tool tips on show to the log;
// these helpers read both back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "raster/picture.h"

namespace ScreenCheck {

// The folder the running test's shots go to (the program makes it with its first
// shot): named by the test, or by the suite while a suite sets up.
inline std::wstring ShotFolder() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder(self);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  folder += L"road-shots";
  std::string name;
  if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
    name = std::string(test->test_suite_name()) + "." + test->name();
  else if (const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite())
    name = suite->name();
  if (!name.empty()) folder += L"\\" + std::wstring(AsWchar(Utf8ToUtf16(name).c_str()));
  return folder;
}

// The log (UTF-16 with a byte-order mark) as UTF-8 lines.
inline std::vector<std::string> Lines(const std::string& bytes) {
  std::u16string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += char16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8));
  std::vector<std::string> lines;
  std::istringstream in(Utf16ToUtf8(text));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

inline bool StartsWith(const std::string& line, const std::string& head) { return line.compare(0, head.size(), head) == 0; }

// A shot as the log names it: its pixels and where it stood on the screen.
struct cShot {
  Painter::cPicture picture;
  int left = 0, top = 0;
  bool loaded = false;
  std::string name;
  int Width() const { return picture.width; }
  int Height() const { return picture.height; }
  // The pixel as 0xRRGGBB.
  std::uint32_t At(int x, int y) const {
    const std::uint8_t* p = picture.Row(y) + std::ptrdiff_t(x) * 4;
    return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
  }
};

// The last shot of that name the log reports saved, read from where it was saved.
inline cShot LoadShot(const std::vector<std::string>& log, const std::string& name) {
  cShot shot;
  shot.name = name;
  for (const std::string& line : log) {
    std::istringstream words(line);
    std::string head, shotName, state;
    words >> head >> shotName >> state;
    if (head != "shot" || shotName != name || state != "saved") continue;
    int width = 0, height = 0;
    std::string path;
    words >> shot.left >> shot.top >> width >> height;
    std::getline(words, path);
    while (!path.empty() && path.front() == ' ') path.erase(0, 1);
    PictureFile::cPictureFileFactory factory;
    Painter::cPicture picture;
    shot.loaded = factory.LoadPicture(picture, Utf8ToUtf16(path).c_str()) && picture.width > 0;
    // Whatever the reader gives, the checks read 32-bit rows (B, G, R, A).
    if (shot.loaded) shot.picture.Assign(picture);
  }
  return shot;
}

struct cArea {
  int left, top, right, bottom;
};
inline cArea Whole(const cShot& shot) { return {0, 0, shot.Width(), shot.Height()}; }

inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// The colour most pixels of the area have (its background).
inline std::uint32_t Dominant(const cShot& shot, cArea a) {
  std::vector<std::pair<std::uint32_t, int>> counts;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) {
      const std::uint32_t c = shot.At(x, y);
      bool found = false;
      for (auto& entry : counts)
        if (entry.first == c) ++entry.second, found = true;
      if (!found && counts.size() < 256) counts.emplace_back(c, 1);
    }
  std::pair<std::uint32_t, int> best{0, 0};
  for (const auto& entry : counts)
    if (entry.second > best.second) best = entry;
  return best.first;
}

// How many pixels of the area differ from the colour by more than the tolerance.
inline int CountUnlike(const cShot& shot, cArea a, std::uint32_t rgb, int tolerance = 8) {
  int count = 0;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) count += Near(shot.At(x, y), rgb, tolerance) ? 0 : 1;
  return count;
}

// How many pixels of the area differ between two shots of the same place.
inline int CountChanged(const cShot& before, const cShot& after, cArea a, int tolerance = 8) {
  int count = 0;
  for (int y = a.top; y < a.bottom && y < before.Height() && y < after.Height(); ++y)
    for (int x = a.left; x < a.right && x < before.Width() && x < after.Width(); ++x)
      count += Near(before.At(x, y), after.At(x, y), tolerance) ? 0 : 1;
  return count;
}

// Whether two areas of the same size hold the same pixels.
inline bool SameArea(const cShot& a, cArea in, const cShot& b, cArea at) {
  for (int y = 0; y < in.bottom - in.top; ++y)
    for (int x = 0; x < in.right - in.left; ++x)
      if (a.At(in.left + x, in.top + y) != b.At(at.left + x, at.top + y)) return false;
  return true;
}

// The distinct colours of the area (at most 1000 counted).
inline int DistinctColours(const cShot& shot, cArea a) {
  std::vector<std::uint32_t> seen;
  for (int y = a.top; y < a.bottom && y < shot.Height(); ++y)
    for (int x = a.left; x < a.right && x < shot.Width(); ++x) {
      const std::uint32_t c = shot.At(x, y);
      if (seen.size() < 1000 && std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
  return int(seen.size());
}

// The area holds at least `minimum` pixels unlike its own background: something is drawn.
inline ::testing::AssertionResult HoldsInk(const cShot& shot, cArea a, int minimum = 20) {
  if (!shot.loaded) return ::testing::AssertionFailure() << "shot " << shot.name << " was not taken";
  const std::uint32_t background = Dominant(shot, a);
  const int ink = CountUnlike(shot, a, background, 24);
  if (ink >= minimum) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "shot " << shot.name << " area " << a.left << "," << a.top << "-" << a.right
                                       << "," << a.bottom << " holds " << ink << " pixels unlike its background "
                                       << std::hex << background << std::dec << ", wanted " << minimum;
}

// The pixel at the middle of the area is the colour (0xRRGGBB).
inline ::testing::AssertionResult CentreIs(const cShot& shot, cArea a, std::uint32_t rgb, int tolerance = 8) {
  if (!shot.loaded) return ::testing::AssertionFailure() << "shot " << shot.name << " was not taken";
  const std::uint32_t c = shot.At((a.left + a.right) / 2, (a.top + a.bottom) / 2);
  if (Near(c, rgb, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "shot " << shot.name << " centre is " << std::hex << c << ", wanted " << rgb
                                       << std::dec;
}

// Two shots of one button (idle and pressed) differ in at least `minimum` pixels.
inline ::testing::AssertionResult FacesDiffer(const cShot& idle, const cShot& pressed, int minimum = 10) {
  if (!idle.loaded || !pressed.loaded) return ::testing::AssertionFailure() << "a button shot was not taken";
  const int changed = CountChanged(idle, pressed, Whole(idle), 8);
  if (changed >= minimum) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "shots " << idle.name << " and " << pressed.name << " differ in " << changed
                                       << " pixels, wanted " << minimum;
}

// The texts of the tool tips the "tips" steps found on show, in order ("" for none).
inline std::vector<std::string> TipsShown(const std::vector<std::string>& log) {
  std::vector<std::string> tips;
  for (const std::string& line : log) {
    if (!StartsWith(line, "tip ")) continue;
    const std::size_t quote = line.find('"');
    if (quote != std::string::npos && line.size() > quote + 1) tips.push_back(line.substr(quote + 1, line.size() - quote - 2));
  }
  return tips;
}

// A tool tip with the text was on show at some "tips" step.
inline ::testing::AssertionResult TipShown(const std::vector<std::string>& log, const std::string& text) {
  const std::vector<std::string> tips = TipsShown(log);
  for (const std::string& tip : tips)
    if (tip.find(text) != std::string::npos) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << "no tooltips_class32 window showed \"" << text << "\"; shown:";
  for (const std::string& tip : tips) failure << " \"" << tip << "\"";
  return failure;
}

// The log lines that start with the head.
inline std::vector<std::string> LinesStarting(const std::vector<std::string>& log, const std::string& head) {
  std::vector<std::string> out;
  for (const std::string& line : log)
    if (StartsWith(line, head)) out.push_back(line);
  return out;
}

// The lines of the n-th "texts" block of the log (counted from 0), its shot lines left out.
inline std::vector<std::string> TextsBlock(const std::vector<std::string>& log, int n) {
  std::vector<std::string> block;
  int seen = -1;
  for (const std::string& line : log) {
    if (line == "texts") {
      if (seen == n) return block;
      ++seen;
      continue;
    }
    if (seen == n && !StartsWith(line, "shot ")) block.push_back(line);
  }
  return block;
}

}  // namespace ScreenCheck
