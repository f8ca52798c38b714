// Every enabled command of the main menu and the main tool bar, posted once to the
// built test program, with a JPEG open and again with no document: each must do
// something a user can see. A window appears (closed by its Cancel, the document
// left as it was), or the documents, their history or modified flags, the frames,
// the zoom, the bars, the tool, the clipboard or the settings change; a launch the
// program hands to the shell is noted by the test build instead of made. An enabled
// command that changes nothing fails the test by its id and menu text.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "app/test_program_win.h"

namespace {

using TestProgram::Windows;

// Commands whose effect lies outside the program, so the sweep does not post them.
const std::map<std::uint32_t, const char*>& OutsideTheProgram() {
  static const std::map<std::uint32_t, const char*> commands = {
      {1022, "Exit ends the program; the start and exit tests close it this way"},
  };
  return commands;
}

struct cMenuItem {
  std::uint32_t id = 0;
  std::string state;  // e or g, then c when checked, r when a radio item
  std::string text;
};

std::string ReadLog(const std::u16string& path) {
  const std::string bytes = cScratchFolder::ReadBytes(path);
  std::u16string text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
  return Utf16ToUtf8(text);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The items and buttons of each "menu" listing of the log.
std::vector<std::vector<cMenuItem>> ReadMenus(const std::string& log) {
  std::vector<std::vector<cMenuItem>> menus;
  bool inside = false;
  for (const std::string& line : Lines(log)) {
    if (line == "menu") {
      menus.emplace_back();
      inside = true;
    } else if (line == "end") {
      inside = false;
    } else if (inside) {
      std::istringstream words(line);
      std::string kind;
      cMenuItem item;
      words >> kind >> item.id >> item.state;
      std::getline(words, item.text);
      if (!item.text.empty() && item.text.front() == ' ') item.text.erase(0, 1);
      if (kind == "button") item.text = "(tool bar button)";
      if (kind == "item" || kind == "button") menus.back().push_back(item);
    }
  }
  return menus;
}

// The "state" blocks of the log, each a list of lines.
std::vector<std::vector<std::string>> ReadStates(const std::string& log) {
  std::vector<std::vector<std::string>> states;
  bool inside = false;
  for (const std::string& line : Lines(log)) {
    if (line == "state") {
      states.emplace_back();
      inside = true;
    } else if (line == "end") {
      inside = false;
    } else if (inside) {
      states.back().push_back(line);
    }
  }
  return states;
}

struct cRun {
  bool ended = false;
  DWORD exitCode = 99;
  std::string log;
  std::string windows;  // the program's windows when it was taken as stuck
};

// The shown top-level windows of a process, each by class and title, "disabled" when
// it takes no input (a modal window is up over it): a program that does not end shows
// here what it waits on. The hidden ones are only counted.
std::string WindowsOf(DWORD processId) {
  struct cFind {
    DWORD process;
    std::string list;
    int hidden = 0;
  } find{processId, {}};
  EnumWindows(
      [](HWND window, LPARAM data) {
        auto* f = reinterpret_cast<cFind*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != f->process) return TRUE;
        if (!IsWindowVisible(window)) {
          ++f->hidden;
          return TRUE;
        }
        wchar_t name[128] = {}, title[256] = {};
        GetClassNameW(window, name, 128);
        GetWindowTextW(window, title, 256);
        f->list += "\n    " + Utf16ToUtf8(reinterpret_cast<const char16_t*>(name)) + " \"" +
                   Utf16ToUtf8(reinterpret_cast<const char16_t*>(title)) + "\"" +
                   (IsWindowEnabled(window) ? "" : " disabled");
        return TRUE;
      },
      LPARAM(&find));
  return (find.list.empty() ? " none shown" : find.list) + "\n    and " + std::to_string(find.hidden) + " hidden";
}

// Runs the test program in the folder with the script; the command line may name a file.
cRun RunProgram(const cScratchFolder& folder, const std::string& script, const std::u16string& file = u"") {
  PROCESS_INFORMATION process;
  const bool started = TestProgram::Start(folder, script, file, process);
  cRun run;
  if (!started) return run;
  // A slow machine only slows the commands down: the program is given time while its
  // log grows (each command's state dump writes it), and is taken as stuck once it has
  // not grown for two minutes.
  const std::u16string log = TestProgram::LogOf(folder);
  std::size_t written = 0;
  for (int idle = 0; idle < 120 && !run.ended;) {
    run.ended = WaitForSingleObject(process.hProcess, 1000) == WAIT_OBJECT_0;
    const std::size_t now = cScratchFolder::ReadBytes(log).size();
    idle = now != written ? 0 : idle + 1;
    written = now;
  }
  if (!run.ended) {
    run.windows = WindowsOf(process.dwProcessId);
    TerminateProcess(process.hProcess, 99);
  }
  WaitForSingleObject(process.hProcess, 10000);
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.log = ReadLog(TestProgram::LogOf(folder));
  return run;
}

// A small picture on the system clipboard, so that Paste has something to paste.
bool PutBitmapOnClipboard() {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  const int side = 16;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + side * side * 4);
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(memory));
  *header = {};
  header->biSize = sizeof *header;
  header->biWidth = side;
  header->biHeight = side;
  header->biPlanes = 1;
  header->biBitCount = 32;
  auto* pixels = reinterpret_cast<std::uint32_t*>(header + 1);
  for (int i = 0; i < side * side; ++i) pixels[i] = 0xFF0080FFu ^ std::uint32_t(i * 2654435761u >> 8);
  GlobalUnlock(memory);
  const bool put = SetClipboardData(CF_DIB, memory) != nullptr;
  CloseClipboard();
  return put;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The lines about the documents alone: their list, pixels, modified flags and history
// (not their frames: a window command rearranges the frames of unchanged documents).
std::vector<std::string> DocumentLines(const std::vector<std::string>& state) {
  std::vector<std::string> lines;
  for (std::string line : state) {
    if (!StartsWith(line, "document") && !StartsWith(line, "history")) continue;
    const std::size_t active = line.find(" active "), modified = line.find(" modified ");
    if (StartsWith(line, "document ") && active != std::string::npos && modified != std::string::npos && active < modified)
      line.erase(active, modified - active);
    lines.push_back(line);
  }
  return lines;
}

// The state a command was posted from, in a line: the documents and frames, the bars,
// the tool and the windows up.
std::string StartState(const std::vector<std::string>& state) {
  std::string start;
  for (const std::string& line : state)
    if (StartsWith(line, "document ") || StartsWith(line, "child ") || StartsWith(line, "bars") ||
        StartsWith(line, "tool ") || StartsWith(line, "window up ") || StartsWith(line, "view zoom"))
      start += (start.empty() ? "" : "; ") + line;
  return start;
}

// What the command changed, in a word or two; empty when nothing changed.
std::string Effect(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  std::string effect;
  for (const std::string& line : after)
    if (StartsWith(line, "window ")) effect += "[" + line + "] ";
  for (const std::string& line : after)
    if (StartsWith(line, "launched ")) effect += "[" + line + "] ";
  std::vector<std::string> a = before, b = after;
  // Windows noted and launches belong to this command alone; they are counted above.
  auto drop = [](std::vector<std::string>& lines) {
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& l) {
                                 return (StartsWith(l, "window ") && !StartsWith(l, "window up ")) ||
                                        StartsWith(l, "launched ");
                               }),
                lines.end());
  };
  drop(a);
  drop(b);
  if (a != b) {
    for (const std::string& line : b)
      if (std::find(a.begin(), a.end(), line) == a.end()) {
        effect += "{" + line.substr(0, 100) + "} ";
        break;
      }
    if (effect.empty()) effect = "{lines went} ";
  }
  return effect;
}

struct cSweep {
  std::vector<std::string> idle;     // enabled and doing nothing
  std::vector<std::string> touched;  // a dialog cancelled, yet the document changed
  std::map<std::uint32_t, std::string> effects;
};

// A command to post and the start it is posted from: the photo open, or nothing open.
struct cSweepItem {
  cMenuItem command;
  bool withPhoto = false;
};

// Commands a program run: each takes about a second and a half under Wine at rest and
// up to eight on a loaded machine, so a run ends well inside its six-minute limit; both
// starts share the runs, as a program start costs more than a few commands.
constexpr std::size_t kCommandsPerRun = 20;

// Posts each command once, each from its own start. Fills the photo's sweep and the
// empty one.
void Sweep(const cScratchFolder& folder, const std::vector<cSweepItem>& items, const std::u16string& photo,
           cSweep& photoSweep, cSweep& emptySweep) {
  const std::size_t runs = (items.size() + kCommandsPerRun - 1) / kCommandsPerRun;
  for (std::size_t run = 0; run < runs; ++run) {
    // Even runs: the last is not left with a handful.
    const std::size_t first = items.size() * run / runs, last = items.size() * (run + 1) / runs;
    // Each command from a known start: the reset settles what the last one began,
    // puts the bars back, closes what it left up and reopens the photo; the command's
    // effect is read once what it posted has run.
    std::string script = "cancel\nidle\n";
    for (std::size_t i = first; i < last; ++i) {
      script += items[i].withPhoto ? "reset " + Utf16ToUtf8(photo) + "\n" : "reset\n";
      script += "dump state\npost " + std::to_string(items[i].command.id) + "\nsettle\ndump state\n";
    }
    // A state after the last reset: a run that does not end then shows whether it
    // stuck in the reset or in the quit, and what the quit met.
    script += "reset\ndump state\nquit\n";
    const cRun result = RunProgram(folder, script);
    const auto states = ReadStates(result.log);
    const bool resetDone = states.size() > 2 * (last - first);
    EXPECT_TRUE(result.ended) << "run " << run + 1 << " of " << runs << " (" << last - first
                              << " commands) stood still for two minutes and was ended; states read " << states.size()
                              << (resetDone ? "; after the last reset: " + StartState(states.back())
                                            : "; the last reset not done")
                              << "; its windows:" << result.windows;
    for (std::size_t i = first; i < last; ++i) {
      const cMenuItem& command = items[i].command;
      cSweep& sweep = items[i].withPhoto ? photoSweep : emptySweep;
      const std::size_t at = 2 * (i - first);
      const std::string name = std::to_string(command.id) + " " + command.text;
      if (at + 1 >= states.size()) {
        ADD_FAILURE() << "no state after " << name << (items[i].withPhoto ? " with the photo" : " with nothing open")
                      << " (the program stopped?)";
        break;
      }
      std::string effect = Effect(states[at], states[at + 1]);
      // Choosing the tool that is already current (checked) has nothing left to change.
      if (effect.empty() &&
          std::find(states[at].begin(), states[at].end(), "tool " + std::to_string(command.id)) != states[at].end())
        effect = "(the current tool)";
      sweep.effects[command.id] = effect;
      const std::string from = "\n      from: " + StartState(states[at]);
      if (effect.empty()) sweep.idle.push_back(name + from);
      bool cancelled = false;
      for (const std::string& line : states[at + 1]) cancelled |= StartsWith(line, "window ") && !StartsWith(line, "window up ");
      if (cancelled && DocumentLines(states[at]) != DocumentLines(states[at + 1])) {
        std::string change;
        const std::vector<std::string> before = DocumentLines(states[at]);
        for (const std::string& line : DocumentLines(states[at + 1]))
          if (std::find(before.begin(), before.end(), line) == before.end()) change += "\n      now: " + line;
        sweep.touched.push_back(name + " [" + effect + "]" + from + change);
      }
    }
  }
}

// The enabled commands of a listing, each id once, less those outside the program.
std::vector<cMenuItem> EnabledCommands(const std::vector<cMenuItem>& listing) {
  // The Window menu's frame kinds and its list of windows choose the active window.
  const std::set<std::uint32_t> windowChoices = {33102, 4009, 33129, 33100, 1269, 4010};
  std::vector<cMenuItem> commands;
  std::set<std::uint32_t> seen;
  for (const cMenuItem& item : listing) {
    const bool checked = item.state.find('c') != std::string::npos;
    // A choice already made stays made: the radio item or the window already marked.
    if (checked && (item.state.find('r') != std::string::npos || windowChoices.count(item.id) || item.id >= 0xFF00))
      seen.insert(item.id);
  }
  for (const cMenuItem& item : listing) {
    if (item.state.empty() || item.state[0] != 'e') continue;
    if (OutsideTheProgram().count(item.id) || !seen.insert(item.id).second) continue;
    // The list of windows names the frames open when the listing was made (the home
    // page among them); each run's reset closes all but the photo's.
    if (item.id >= 0xFF00) continue;
    // The recent entry of the photo that is open and active already is a choice made.
    if (item.id >= 0xD100 && item.id <= 0xD1FF && item.text.find("photo.jpg") != std::string::npos) continue;
    commands.push_back(item);
  }
  return commands;
}

std::string Join(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& name : names) all += "\n  " + name;
  return all;
}

// The sweep is cut into parts, each its own test, so that the suite's shards share it
// out; the menus are listed once per test process and every part takes its slice of them.
constexpr int kSweepParts = 8;

struct cSweepSetUp {
  cScratchFolder folder;
  std::u16string photo;
  std::vector<cSweepItem> items;
  std::string failure;  // why no items were listed
};

const cSweepSetUp& SweepSetUp() {
  // Kept to the end of the process; its folder goes then.
  static const std::unique_ptr<cSweepSetUp> setUp = [] {
    auto s = std::make_unique<cSweepSetUp>();
    if (!TestProgram::CopyProgram(s->folder)) {
      s->failure = "no test program beside the tests";
      return s;
    }
    Painter::cPicture picture;
    // Larger than the window, so that each zoom command has a zoom of its own to go to.
    picture.Create32(1000, 720);
    for (std::int32_t y = 0; y < 720; ++y)
      for (std::int32_t x = 0; x < 1000; ++x)
        picture.SetPixel(cPoint{x, y},
                         0xFF000000u | std::uint32_t(x * 255 / 1000) << 16 | std::uint32_t(y * 255 / 720) << 8 | 0x40);
    s->photo = Windows(s->folder.File("photo.jpg"));
    PictureFile::cPictureFileFactory factory;
    PictureFile::cPictureSaveOptions options;
    if (!factory.SavePicture(picture, s->photo.c_str(), options)) {
      s->failure = "the photo was not written";
      return s;
    }
    // The menus as the user finds them: with the photo, then with nothing open.
    const cRun listing = RunProgram(s->folder, "idle\ncancel\nmenu\nreset\nmenu\nquit\n", s->photo);
    const auto menus = ReadMenus(listing.log);
    if (!listing.ended || menus.size() != 2 || menus[0].size() <= 50 || menus[1].size() <= 50) {
      s->failure = "the menus were not listed" +
                   (listing.ended ? std::string() : " (the program did not end; its windows:" + listing.windows + ")") +
                   ": " + listing.log.substr(0, 2000);
      return s;
    }
    const auto withPhoto = EnabledCommands(menus[0]);
    const auto withNothing = EnabledCommands(menus[1]);
    std::printf("enabled commands: %zu with the photo, %zu with nothing open\n", withPhoto.size(), withNothing.size());
    for (const cMenuItem& command : withPhoto) s->items.push_back({command, true});
    for (const cMenuItem& command : withNothing) s->items.push_back({command, false});
    return s;
  }();
  return *setUp;
}

class CommandSweep : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(CommandSweep, EveryEnabledCommandDoesSomethingAUserCanSee) {
  const cSweepSetUp& setUp = SweepSetUp();
  ASSERT_TRUE(setUp.failure.empty()) << setUp.failure;
  const std::size_t n = setUp.items.size(), part = std::size_t(GetParam());
  const std::vector<cSweepItem> items(setUp.items.begin() + std::ptrdiff_t(n * part / kSweepParts),
                                      setUp.items.begin() + std::ptrdiff_t(n * (part + 1) / kSweepParts));
  // Paste has something to paste.
  ASSERT_TRUE(PutBitmapOnClipboard());
  cSweep photoSweep, emptySweep;
  Sweep(setUp.folder, items, setUp.photo, photoSweep, emptySweep);
  for (const auto* sweep : {&photoSweep, &emptySweep})
    for (const auto& [id, effect] : sweep->effects) std::printf("  %u: %s\n", unsigned(id), effect.c_str());
  EXPECT_TRUE(photoSweep.idle.empty()) << "enabled with a photo open, yet nothing happens:" << Join(photoSweep.idle);
  EXPECT_TRUE(emptySweep.idle.empty()) << "enabled with nothing open, yet nothing happens:" << Join(emptySweep.idle);
  EXPECT_TRUE(photoSweep.touched.empty()) << "a dialog closed by Cancel, yet the document changed:"
                                          << Join(photoSweep.touched);
  EXPECT_TRUE(emptySweep.touched.empty()) << "a dialog closed by Cancel, yet the document changed:"
                                          << Join(emptySweep.touched);
}

INSTANTIATE_TEST_SUITE_P(Parts, CommandSweep, ::testing::Range(0, kSweepParts));
