// Every text the program shows fits its control, in English and in Korean: the test
// program makes every dialog template with the language's texts, shows the home page,
// the editor with each tool's option page, and every window a "..." command of the
// main menu opens, the capture panel and the slide show's tool bar, and measures each
// static, button, check box, number box and column header with the font it is drawn
// in (a button showing a picture in place of its caption has no text to cut), and the
// lists and strips that draw their own texts: the window list's tabs overflowing their
// strip, the home page's recent files, the information panel's columns. A text wider than its
// control (or a wrapped text taller) is a cut a user sees ("eset Chann", "Batch Proc...").
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/jpeg_file.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"

namespace {

// The tools whose option pages the editor shows.
constexpr int kTools[] = {ID_TOOL_SELECT,        ID_TOOL_REGION,  ID_TOOL_BRUSH,   ID_TOOL_ERASER, ID_TOOL_CLONE_BRUSH,
                          ID_TOOL_ENHANCE,       ID_TOOL_RESTORE, ID_TOOL_SPRAY,   ID_TOOL_FLOOD_FILL,
                          ID_TOOL_GRADATION_FILL, ID_TOOL_SHAPE,  ID_TOOL_LINE,    ID_TOOL_PATH,   ID_TOOL_TEXT,
                          ID_TOOL_CROP,          ID_TOOL_STYLE,   ID_TOOL_MEASURE, ID_TOOL_DROPPER, ID_TOOL_ZOOM,
                          ID_TOOL_WARP,          ID_TOOL_TRANSFORM, ID_TOOL_BROWSE};

// A JPEG photo with an Exif record whose names and values are long: X and Y
// Resolution, Resolution Unit, YCbCr Positioning and an Orientation turned.
std::u16string SaveExifPhoto(const cScratchFolder& folder, const char* name) {
  Painter::cPicture p;
  if (!p.Create32(120, 80)) return {};
  p.Fill(0xFF4080C0u);
  auto record = std::make_unique<PictureFile::cExifInfo>();
  record->SetOrientation(6);
  record->SetXResolution(72);
  record->SetYResolution(72);
  for (const auto& [tag, value] : {std::pair<std::uint16_t, std::uint32_t>{296, 2}, {531, 1}}) {
    PictureFile::cExifTag entry;
    entry.tag = tag;
    entry.type = 3;
    entry.count = 1;
    entry.SetValue32(value);
    record->ifd0.tags.push_back(entry);
  }
  record->LayoutOffsets(false);
  p.SetInfo(std::move(record));
  PictureFile::cJpegFile jpeg;
  std::vector<std::uint8_t> bytes;
  if (!jpeg.Encode(p, bytes)) return {};
  std::filesystem::create_directories(folder.Path() / std::filesystem::path(name).parent_path());
  folder.Write(name, std::string(bytes.begin(), bytes.end()));
  return TestProgram::Windows(folder.File(name));
}

struct cFitRun {
  std::vector<std::string> log;
  bool finished = false;
};

cFitRun RunFit(const std::wstring& arguments) {
  cFitRun run;
  cScratchFolder folder;
  if (!TestProgram::CopyProgram(folder)) return run;
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 800, 600);
  std::ostringstream script;
  script << "idle\npump\ntextfit home\ntextfit templates\n";
  script << "reset " << Utf16ToUtf8(photo) << "\npump\ntextfit editor\n";
  for (int tool : kTools) script << "post " << tool << "\npump\ntextfit tool-" << tool << "\n";
  // Lists and strips that draw their own texts. Many pictures open: the window list's
  // tabs overflow their strip, the last opened one current (scrolled into view).
  for (int i = 1; i <= 18; ++i) {
    const std::string name = "holiday at the beach " + std::to_string(100 + i) + ".png";
    const std::u16string path = TestProgram::SavePhoto(folder, name.c_str(), 40, 30);
    script << "open " << Utf16ToUtf8(path) << "\npump\n";
  }
  script << "pump\nwait 300\ntextfit tabs\n";
  // The home page, its recent files those pictures.
  script << "post " << ID_WINDOW_HOME << "\npump\nwait 500\ntextfit home-recent\n";
  // The browser with a photo carrying Exif current: the information panel's list. Home
  // moves from the second file to it (a file made current by the hook alone shows nothing).
  const std::u16string exif = SaveExifPhoto(folder, "exif/a photo.jpg");
  const std::u16string second = TestProgram::SavePhoto(folder, "exif/z.png", 40, 30);
  if (exif.empty() || second.empty()) return run;
  script << "post " << ID_WINDOW_BROWSE << "\npump\nlistfocus " << Utf16ToUtf8(second) << "\nidle\ntap 36\npump\n"
         << "wait 1500\npump\ntextfit browse\n";
  script << "reset " << Utf16ToUtf8(photo) << "\npump\n";
  // The capture panel and the slide show's tool bar as the program shows them: their
  // flat buttons carry pictures, which the bare templates lack.
  script << "textfit menu\npost " << ID_WINDOW_SCREEN_CAPTURE << "\npump\ntextfit capture\n";
  script << "viewopen " << Utf16ToUtf8(photo) << "\npump\npost " << ID_VIEW_SLIDE_SHOW << "\npump\ntextfit slideshow\nquit\n";
  PROCESS_INFORMATION process;
  if (!TestProgram::Start(folder, script.str(), u"", process, false, arguments)) return run;
  run.log = TestProgram::RunUntil(
      process, TestProgram::LogOf(folder), 1,
      [](const std::string& bytes) {
        std::vector<std::string> lines = ScreenCheck::Lines(bytes);
        for (const std::string& line : lines)
          if (ScreenCheck::StartsWith(line, "fit slideshow ")) return lines;
        return std::vector<std::string>();
      },
      400, 2000);
  for (const std::string& line : run.log) run.finished = run.finished || ScreenCheck::StartsWith(line, "fit slideshow ");
  return run;
}

// The number after "measured" on the first line starting with the head, -1 when none.
int Measured(const std::vector<std::string>& log, const std::string& head) {
  for (const std::string& line : log) {
    if (!ScreenCheck::StartsWith(line, head)) continue;
    const std::size_t at = line.find("measured ");
    if (at != std::string::npos) return std::atoi(line.c_str() + at + 9);
  }
  return -1;
}

void ExpectEveryTextFits(const cFitRun& run) {
  ASSERT_TRUE(run.finished) << "the program did not get through the script";
  // Each part was really measured: an empty walk would pass any layout.
  EXPECT_GT(Measured(run.log, "fit home "), 3) << "the home page's texts were not found";
  EXPECT_GT(Measured(run.log, "fit templates "), 100) << "the dialog templates were not made";
  EXPECT_GT(Measured(run.log, "fit editor "), 3) << "the editor's panels were not found";
  int opened = 0;
  for (const std::string& line : run.log) opened += ScreenCheck::StartsWith(line, "fit command ") ? 1 : 0;
  EXPECT_GT(opened, 20) << "few of the menu's windows were opened";
  EXPECT_GE(Measured(run.log, "fit capture "), 2) << "the capture panel was not measured";
  EXPECT_GE(Measured(run.log, "fit slideshow "), 1) << "the slide show's tool bar was not measured";
  EXPECT_GT(Measured(run.log, "fit tabs "), 8) << "the window list's tabs were not measured";
  EXPECT_GT(Measured(run.log, "fit home-recent "), 8) << "the home page's recent files were not measured";
  EXPECT_GT(Measured(run.log, "fit browse "), 8) << "the information panel's list was not measured";
  for (const std::string& line : run.log) {
    if (ScreenCheck::StartsWith(line, "template ") || ScreenCheck::StartsWith(line, "cut ")) ADD_FAILURE() << line;
    // What was measured where, for a reader of a failure.
    if (ScreenCheck::StartsWith(line, "fit")) std::printf("%s\n", line.c_str());
  }
}

TEST(TextFitProgram, EveryTextFitsItsControlInEnglish) { ExpectEveryTextFits(RunFit(L"/language:English")); }

TEST(TextFitProgram, EveryTextFitsItsControlInKorean) { ExpectEveryTextFits(RunFit(L"/language:Korean")); }

}  // namespace
