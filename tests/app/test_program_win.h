#pragma once
// Driving the built test program (MorlavenProTestHook.exe) from a test: a copy of it in a
// scratch folder runs a script of hook steps and writes its log beside it.
#include <windows.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "app/screen_check_win.h"

namespace TestProgram {

// The test program as built, in app\ beside the tests' folder.
inline std::wstring Built() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self);
  path.resize(path.find_last_of(L"\\/"));
  path.resize(path.find_last_of(L"\\/") + 1);
  return path + L"app\\MorlavenProTestHook.exe";
}

inline std::u16string Windows(std::u16string path) {
  for (char16_t& c : path)
    if (c == u'/') c = u'\\';
  return path;
}

// Copies the built program into the folder as a portable install; false when it cannot. The
// copy keeps its settings and its Desktop, Documents and Pictures (in "TestHome") there too,
// never in the host's home.
inline bool CopyProgram(const cScratchFolder& folder) {
  const std::u16string program = Windows(folder.File("MorlavenProTestHook.exe"));
  if (!CopyFileW(Built().c_str(), AsWchar(program.c_str()), FALSE)) return false;
  folder.Write("IsPortable.asl", "");
  return true;
}

// Saves a picture of one colour (a blue unless given) into the folder for the program to open; its Windows path,
// or empty when it cannot be saved.
inline std::u16string SavePhoto(const cScratchFolder& folder, const char* name, std::int32_t width = 640,
                                std::int32_t height = 480, std::uint32_t colour = 0xFF4080C0u) {
  Painter::cPicture photo;
  if (!photo.Create32(width, height)) return {};
  photo.Fill(colour);
  PictureFile::cPictureFileFactory factory;
  const std::u16string path = Windows(folder.File(name));
  if (!factory.SavePicture(photo, path.c_str(), PictureFile::cPictureSaveOptions())) return {};
  return path;
}

// Where the folder's copy of the program writes its log.
inline std::u16string LogOf(const cScratchFolder& folder) { return folder.File("log.txt"); }

// Starts the folder's copy of the program with the script, after removing the log of an
// earlier run; the command line may name a file to open, for editing ("/e") unless
// view says to show it in the viewer; `arguments` follow "/nosplash". False when it
// cannot start.
inline bool Start(const cScratchFolder& folder, const std::string& script, const std::u16string& file,
                  PROCESS_INFORMATION& process, bool view = false, const std::wstring& arguments = L"") {
  const std::u16string program = Windows(folder.File("MorlavenProTestHook.exe"));
  folder.Write("script.txt", script);
  const std::u16string scriptPath = folder.File("script.txt"), log = LogOf(folder);
  DeleteFileW(AsWchar(log.c_str()));
  SetEnvironmentVariableW(L"MORLAVEN_TEST_SCRIPT", AsWchar(scriptPath.c_str()));
  SetEnvironmentVariableW(L"MORLAVEN_TEST_LOG", AsWchar(log.c_str()));
  SetEnvironmentVariableW(L"MORLAVEN_TEST_SHOTS", ScreenCheck::ShotFolder().c_str());
  std::wstring commandLine = L"\"" + std::wstring(AsWchar(program.c_str())) + L"\" /nosplash";
  if (!arguments.empty()) commandLine += L" " + arguments;
  if (!file.empty()) commandLine += std::wstring(view ? L"" : L" /e") + L" \"" + std::wstring(AsWchar(file.c_str())) + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  process = {};
  const BOOL started = CreateProcessW(AsWchar(program.c_str()), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      folder.Path().wstring().c_str(), &startup, &process);
  SetEnvironmentVariableW(L"MORLAVEN_TEST_SCRIPT", nullptr);
  SetEnvironmentVariableW(L"MORLAVEN_TEST_LOG", nullptr);
  SetEnvironmentVariableW(L"MORLAVEN_TEST_SHOTS", nullptr);
  return started != FALSE;
}

// Waits up to `ms` for the program to end by its script's "quit", else ends it; true when it
// ended by itself. Its exit code goes to `exitCode` when given.
inline bool WaitForEnd(PROCESS_INFORMATION& process, DWORD ms = 240000, DWORD* exitCode = nullptr) {
  const bool ended = WaitForSingleObject(process.hProcess, ms) == WAIT_OBJECT_0;
  if (!ended) {
    TerminateProcess(process.hProcess, 99);
    // Gone before the next start: a start that meets a running copy hands its work over.
    WaitForSingleObject(process.hProcess, 10000);
  }
  if (exitCode) GetExitCodeProcess(process.hProcess, exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended;
}

// Waits until the log holds `count` records as `read` parses its bytes, the program ends or
// `seconds` pass; then gives the program `settleMs` to finish writing, ends it and answers
// the records of the whole log.
template <class Read>
auto RunUntil(PROCESS_INFORMATION& process, const std::u16string& log, std::size_t count, Read read,
              int seconds = 120, DWORD settleMs = 300) {
  auto records = read(std::string());
  for (int wait = 0; wait < seconds * 2 && records.size() < count; ++wait) {
    if (WaitForSingleObject(process.hProcess, 500) == WAIT_OBJECT_0) break;
    records = read(cScratchFolder::ReadBytes(log));
  }
  WaitForSingleObject(process.hProcess, settleMs);
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);  // as in WaitForEnd
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return read(cScratchFolder::ReadBytes(log));
}

// Runs the script with a last step added, a shot of the whole main window named "final",
// and answers the log's lines once that shot is in the log (or when `seconds` pass: the
// lines so far, empty when the program did not start). The file opens for editing, or in
// the viewer with `view`.
inline std::vector<std::string> RunToFinalShot(const cScratchFolder& folder, std::string script,
                                               const std::u16string& file, int seconds = 240, bool view = false) {
  script += "aim main\nshot final\n";
  PROCESS_INFORMATION process;
  if (!Start(folder, script, file, process, view)) return {};
  return RunUntil(
      process, LogOf(folder), 1,
      [](const std::string& bytes) {
        std::vector<std::string> lines = ScreenCheck::Lines(bytes);
        for (const std::string& line : lines)
          if (ScreenCheck::StartsWith(line, "shot final ")) return lines;
        return std::vector<std::string>();
      },
      seconds, 1000);
}

// The log's "clock" lines ("clock [label] <ms> ws <MB> peak <MB>"), in order; a label
// is a word that is not a number.
struct cClock {
  std::string label;
  int ms = 0, workingSetMB = 0, peakMB = 0;
};

inline std::vector<cClock> Clocks(const std::vector<std::string>& log) {
  std::vector<cClock> clocks;
  for (const std::string& line : log) {
    std::istringstream words(line);
    std::string head, first, ws, peak;
    cClock c;
    if (!(words >> head >> first) || head != "clock") continue;
    if (first.find_first_not_of("0123456789") != std::string::npos) {
      c.label = first;
      if (!(words >> c.ms)) continue;
    } else {
      c.ms = std::stoi(first);
    }
    if (words >> ws >> c.workingSetMB >> peak >> c.peakMB && ws == "ws" && peak == "peak") clocks.push_back(c);
  }
  return clocks;
}

// The log's state dumps ("dump state" steps), each read into a record: `take` sees every
// line of a dump after its "state" line.
template <class Record, class Take>
std::vector<Record> ReadDumps(const std::string& bytes, Take take) {
  std::vector<Record> records;
  for (const std::string& line : ScreenCheck::Lines(bytes)) {
    if (line == "state")
      records.emplace_back();
    else if (!records.empty())
      take(records.back(), line);
  }
  return records;
}

// The first line starting with the head in the n-th state dump (0 = first); empty when none.
inline std::string LineOfDump(const std::vector<std::string>& log, int n, const std::string& head) {
  int dump = -1;
  for (const std::string& line : log) {
    if (line == "state") ++dump;
    if (dump == n && ScreenCheck::StartsWith(line, head)) return line;
  }
  return {};
}

// The number after the word in the line ("... word N ..."); -1 when the word is missing.
inline int NumberAfter(const std::string& line, const std::string& word) {
  const std::size_t at = line.find(" " + word + " ");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + word.size() + 2);
}

// Keeps the line in `into` when it starts with the head.
inline void Keep(const std::string& line, const char* head, std::string& into) {
  if (ScreenCheck::StartsWith(line, head)) into = line;
}

// The lines of the n-th "where" report (each ends with "where-end").
inline std::vector<std::string> WhereBlock(const std::vector<std::string>& log, int n) {
  std::vector<std::string> block;
  int where = 0;
  for (const std::string& line : log) {
    if (line == "where-end") {
      if (where++ == n) return block;
      block.clear();
    } else {
      block.push_back(line);
    }
  }
  return {};
}

// A suite whose tests all read one run of the program: its SetUpTestSuite calls Prepare,
// writes its files and fills `log` from one run; every test then reads the same lines
// and shots. Each suite (the template's argument) keeps a run of its own.
template <class Suite>
class OneRunSuite : public ::testing::Test {
 protected:
  // A new scratch folder with a copy of the program, and an empty log; false when the
  // program cannot be copied (the tests then find no lines).
  static bool Prepare() {
    folder = new cScratchFolder;
    log = new std::vector<std::string>;
    return CopyProgram(*folder);
  }
  static void TearDownTestSuite() {
    delete log;
    delete folder;
    log = nullptr;
    folder = nullptr;
  }
  inline static cScratchFolder* folder = nullptr;
  inline static std::vector<std::string>* log = nullptr;
};

}  // namespace TestProgram
