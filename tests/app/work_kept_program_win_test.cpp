// The built test program where a careless or unlucky user lost work: a large picture
// pasted or dropped into a small document, Exit cancelled with several windows open,
// groups nested past what the file reader takes, a document with a damaged canvas,
// and a save killed in the middle. Each run batches several checks.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_check_win.h"
#include "app/test_program_win.h"
#include "foundation/atomic_file.h"
#include "document/group.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "fileformats/native/mv_file.h"
#include "foundation/recent_files.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"

using TestProgram::Windows;

namespace {

// The lines of each "dump state" (from "state" to "end"), and the whole log.
struct cStates {
  std::vector<std::vector<std::string>> dumps;
  std::string log;
};

cStates ReadStates(const std::string& bytes) {
  cStates states;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) states.log += bytes[i];
  std::istringstream in(states.log);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "state") {
      states.dumps.emplace_back();
      inside = true;
    } else if (line == "end") {
      inside = false;
    } else if (inside) {
      states.dumps.back().push_back(line);
    }
  }
  return states;
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text); }

// An id no process has (above every Windows process id).
constexpr unsigned long kEndedProcess = 4294967280u;

// A failed save's message breaks a long path into lines, which the state dump shows as two
// spaces each: the text without them, to find the path in.
std::string WithoutLineBreaks(std::string text) {
  for (std::size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 2);
  return text;
}

}  // namespace

// An 8000 x 6000 JPEG copied whole and pasted into a 400 x 300 document, the view
// then zoomed in; a 16000 x 12000 JPEG dropped on an 800 x 600 document. Each time
// the new layer's handles lie thousands of pixels off the view, where Wine's GDI+
// ran the main thread's stack out drawing their circles: the program lives on,
// holds each picture as a layer and shows it. Then, with no allocation above 100 MB
// allowed, the same paste and drop are each refused with a message that says so,
// and the documents stay as they were.
TEST(WorkKeptProgram, ALargePicturePastedOrDroppedIntoASmallDocument) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::uint32_t copied = 0xFF4080C0u, dropped = 0xFFC08040u, page = 0xFF30A050u;
  const std::u16string large = TestProgram::SavePhoto(folder, "large.jpg", 8000, 6000, copied);
  const std::u16string huge = TestProgram::SavePhoto(folder, "huge.jpg", 16000, 12000, dropped);
  const std::u16string small = TestProgram::SavePhoto(folder, "small.bmp", 400, 300, page);
  const std::u16string middle = TestProgram::SavePhoto(folder, "middle.bmp", 800, 600, page);
  ASSERT_FALSE(large.empty());
  ASSERT_FALSE(huge.empty());
  ASSERT_FALSE(small.empty());
  ASSERT_FALSE(middle.empty());
  const std::string script = "idle\nreset " + Utf8(large) +
                             "\npost 1233\npump\npost 1169\npump\npost 1073\npump\n"  // Rectangle, Select All, Copy
                             "reset " + Utf8(small) +
                             "\npost 1079\npump\nidle\nwheel 120\npump\nidle\n"  // Paste, zoom in
                             "aim view\nshot pasted\ndump state\n"
                             "reset " + Utf8(middle) +
                             "\nviewdrop " + Utf8(huge) + "\npump\nidle\naim view\nshot dropped\ndump state\n"
                             "memory 100000000\ncancel\nreset " + Utf8(small) +
                             "\npost 1079\npump\nidle\nviewdrop " + Utf8(huge) +
                             "\npump\nidle\nmemory 0\ndump state\n"
                             "reset\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  DWORD code = 0;
  // A thread killed by its stack leaves the program hanging under Wine.
  const bool ended = TestProgram::WaitForEnd(process, 150000, &code);
  const std::string bytes = cScratchFolder::ReadBytes(TestProgram::LogOf(folder));
  const cStates states = ReadStates(bytes);
  EXPECT_TRUE(ended) << "the program hung";
  EXPECT_EQ(code, 0u) << "the program died";
  ASSERT_EQ(states.dumps.size(), 3u) << states.log;
  struct cCase {
    const char* document;
    const char* layer;
    const char* shot;
    std::uint32_t colour;
  };
  const cCase cases[] = {{"small.bmp size 400 300", "| Clip Paste", "pasted", copied},
                         {"middle.bmp size 800 600", "| Image Drop", "dropped", dropped}};
  const std::vector<std::string> lines = ScreenCheck::Lines(bytes);
  for (std::size_t i = 0; i < 2; ++i) {
    const std::vector<std::string>& dump = states.dumps[i];
    const auto documents = Starting(dump, "document 0 ");
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_NE(documents[0].find(cases[i].document), std::string::npos) << documents[0];
    const auto history = Starting(dump, "history 0 ");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_NE(history[0].find(cases[i].layer), std::string::npos) << history[0];
    // The view's middle (but for the box's centre mark) shows the new layer, not the
    // page under it.
    const ScreenCheck::cShot shot = ScreenCheck::LoadShot(lines, cases[i].shot);
    ASSERT_TRUE(shot.loaded) << cases[i].shot;
    const ScreenCheck::cArea middle{shot.Width() / 2 - 60, shot.Height() / 2 - 40, shot.Width() / 2 + 60,
                                    shot.Height() / 2 + 40};
    const std::uint32_t seen = ScreenCheck::Dominant(shot, middle);
    EXPECT_TRUE(ScreenCheck::Near(seen, cases[i].colour & 0xFFFFFFu, 8))
        << cases[i].shot << " shows " << std::hex << seen;
  }
  // Short of memory: one message each, and nothing added to the document.
  const std::vector<std::string>& refused = states.dumps[2];
  const auto shown = Starting(refused, "window ");
  ASSERT_EQ(shown.size(), 2u) << states.log;
  EXPECT_NE(shown[0].find("There is not enough memory to paste a picture of 8000 x 6000 pixels."), std::string::npos)
      << shown[0];
  EXPECT_NE(shown[1].find("huge.jpg"), std::string::npos) << shown[1];
  EXPECT_NE(shown[1].find("There is not enough memory to open the file."), std::string::npos) << shown[1];
  const auto documents = Starting(refused, "document ");
  ASSERT_EQ(documents.size(), 1u) << states.log;
  EXPECT_NE(documents[0].find("small.bmp size 400 300"), std::string::npos) << documents[0];
  EXPECT_NE(documents[0].find("modified 0"), std::string::npos) << documents[0];
  const auto history = Starting(refused, "history 0 ");
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].find("| Clip Paste"), std::string::npos) << history[0];
  EXPECT_EQ(history[0].find("| Image Drop"), std::string::npos) << history[0];
}

// File > Exit with a modified document among several, the home page and the batch
// window: Cancel at the save question leaves every document and window in place.
TEST(WorkKeptProgram, ExitCancelledAtTheSaveQuestionKeepsEveryWindow) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  std::u16string files[3];
  const char* names[3] = {"first.bmp", "second.bmp", "third.bmp"};
  for (int i = 0; i < 3; ++i) {
    files[i] = TestProgram::SavePhoto(folder, names[i], 64 + i, 48);
    ASSERT_FALSE(files[i].empty());
  }
  // The first document opened is changed: the last ones come first in a close.
  const std::string script = "idle\nreset " + Utf8(files[0]) + "\npost 1120\npump\n" +  // Flip Horizontal
                             "drop " + Utf8(files[1]) + "\ndrop " + Utf8(files[2]) +
                             "\npost 33102\npump\npost 1269\npump\nidle\ndump state\n"  // Window > Home, Batch Process
                             "cancel\npost 1022\npump\nidle\npump\ndump state\nreset\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  EXPECT_TRUE(TestProgram::WaitForEnd(process));
  const cStates states = ReadStates(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_EQ(states.dumps.size(), 2u) << states.log;
  const std::vector<std::string>& before = states.dumps[0];
  const std::vector<std::string>& after = states.dumps[1];
  // The question was asked, and only that one.
  const auto shown = Starting(after, "window ");
  ASSERT_EQ(shown.size(), 1u) << states.log;
  EXPECT_NE(shown[0].find("Save changes now?"), std::string::npos) << shown[0];
  EXPECT_NE(shown[0].find("first.bmp"), std::string::npos) << shown[0];
  // The same documents, the first still modified, and the same child windows.
  const auto documentsBefore = Starting(before, "document ");
  ASSERT_EQ(documentsBefore.size(), 3u);
  EXPECT_NE(documentsBefore[0].find("modified 1"), std::string::npos) << documentsBefore[0];
  auto withoutActive = [](std::vector<std::string> lines) {
    for (std::string& line : lines) line = line.substr(0, line.find(" active "));
    return lines;
  };
  EXPECT_EQ(withoutActive(Starting(after, "document ")), withoutActive(documentsBefore));
  // The question brings its document to the front; the set of windows stays.
  auto sorted = [&](const std::vector<std::string>& lines) {
    std::vector<std::string> kept = withoutActive(lines);
    std::sort(kept.begin(), kept.end());
    return kept;
  };
  const auto childrenBefore = Starting(before, "child ");
  ASSERT_GE(childrenBefore.size(), 5u) << "three editing frames, the home page and the batch window";
  EXPECT_EQ(sorted(Starting(after, "child ")), sorted(childrenBefore));
}

// Grouping stops where the file reader stops, so the saved document opens again; a
// document whose canvas reads -5 x 2147483647 is refused with one message that says
// so; the recent-file list is on disk while the program still runs; and a killed
// save's temporary files in the program's folder are gone once it has started.
TEST(WorkKeptProgram, NestedGroupsDamagedCanvasRecentFilesAndKilledSaves) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string grouped = Windows(folder.File("grouped.tmv"));
  {
    Morlaven::cMvScene scene;
    ASSERT_TRUE(scene.SetSize({64, 64}));
    auto background = std::make_unique<Morlaven::cMvBackground>();
    ASSERT_TRUE(background->picture.Create32(64, 64));
    background->picture.Fill(0xFFFFFFFFu);
    scene.root.AddChild(std::move(background));
    Morlaven::cMvFile file;
    ASSERT_TRUE(file.SaveDocument(grouped.c_str(), scene));
  }
  // The smallest document with its canvas fields patched.
  std::string damaged = cScratchFolder::ReadBytes(grouped);
  ASSERT_GT(damaged.size(), 26u);
  const std::int32_t sides[2] = {-5, 2147483647};
  // Header (8), scene version (2), empty name (4), then width and height.
  std::memcpy(&damaged[14], sides, 8);
  folder.Write("canvas.tmv", damaged);
  const std::u16string canvas = Windows(folder.File("canvas.tmv"));
  // What a save killed in this folder left, and what is not a save's.
  const std::string ended = std::to_string(kEndedProcess);
  const std::u16string killed[] = {Storage::cAtomicFile::TemporaryPath(grouped, kEndedProcess, 0),
                                   Storage::cAtomicFile::TemporaryPath(Windows(folder.File("other.tmv")), kEndedProcess, 3)};
  // The user's own, however like the program's temporary files of old they look.
  const std::u16string kept[] = {Windows(folder.File("notes." + ended + ".1.tmp")),
                                 Windows(folder.File("other.tmv.tmp")), Windows(folder.File("grouped.tmv.x.2.tmp")),
                                 Windows(folder.File("grouped.tmv." + ended + ".0.tmp"))};
  for (const std::u16string& name : killed) cScratchFolder::WriteBytes(name, std::string(1000, 'k'));
  for (const std::u16string& name : kept) cScratchFolder::WriteBytes(name, "mine");

  std::string script = "idle\npump\nreset " + Utf8(grouped) + "\npost 1143\n";  // New Layer
  for (int i = 0; i < 260; ++i) script += "post 1141\n";                         // Group
  script += "idle\nmenu\npost 1098\npump\nidle\n"                                // Save
            "reset\ncancel\ndrop " + Utf8(canvas) + "\npump\nidle\ndump state\n"
            "drop " + Utf8(grouped) + "\npump\nidle\ndump state\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  // No quit: the program is ended from outside once both dumps are written.
  TestProgram::RunUntil(process, TestProgram::LogOf(folder), 2,
                        [](const std::string& bytes) { return ReadStates(bytes).dumps; }, 400);
  const cStates states = ReadStates(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_EQ(states.dumps.size(), 2u) << states.log;

  // Group is grey once the layer is 256 groups deep.
  EXPECT_NE(states.log.find("item 1141 g "), std::string::npos);
  // The saved document reads back whole: the layer 256 groups down.
  {
    Morlaven::cMvScene back;
    Morlaven::cMvFile file;
    ASSERT_TRUE(file.LoadDocument(grouped.c_str(), back)) << "error " << file.error;
    int levels = 0;
    for (const Morlaven::cMvObject* o = &back.root; !o->children.empty(); o = o->children.back().get())
      if (dynamic_cast<const Morlaven::cMvGroup*>(o->children.back().get())) ++levels;
    EXPECT_EQ(levels, Morlaven::kMaxGroupNesting);
  }
  // The damaged canvas: nothing opened, one message naming the file and the fault.
  const auto canvasDocuments = Starting(states.dumps[0], "documents ");
  ASSERT_EQ(canvasDocuments.size(), 1u);
  EXPECT_EQ(canvasDocuments[0], "documents 0");
  const auto messages = Starting(states.dumps[0], "window ");
  ASSERT_EQ(messages.size(), 1u) << states.log;
  EXPECT_NE(messages[0].find("canvas.tmv"), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("The canvas size -5 x 2147483647 is outside 1 to 32767 pixels."), std::string::npos)
      << messages[0];
  // The grouped document opened again, without a word.
  const auto reopened = Starting(states.dumps[1], "document 0 ");
  ASSERT_EQ(reopened.size(), 1u) << states.log;
  EXPECT_NE(reopened[0].find("grouped.tmv size 64 64"), std::string::npos) << reopened[0];
  EXPECT_TRUE(Starting(states.dumps[1], "window ").empty()) << states.log;
  // The recent files were written as they came, though the program never closed.
  cRecentFileList recent;
  ASSERT_TRUE(recent.Load(folder.File("MorlavenProRecentFileList.asl").c_str()));
  ASSERT_FALSE(recent.GetEntries().empty());
  EXPECT_EQ(Utf8(std::u16string(recent.GetEntries().front().c_str())), Utf8(grouped));
  // The killed saves' files went at the start; nothing else did.
  for (const std::u16string& name : killed) EXPECT_FALSE(cScratchFolder::Exists(name)) << Utf8(name);
  for (const std::u16string& name : kept) EXPECT_TRUE(cScratchFolder::Exists(name)) << Utf8(name);
}

// The home page of a program whose recent files are a 16000 x 12000 JPEG, a 24-megapixel
// photo the program saved with its default options (progressive), a document whose
// canvas reads 32767 x 32767, a user's document of four layers of 3000 x 2000, one whose
// single layer takes 49 MB and a small PNG: the page shows at once, its thumbnails come
// from reduced reads on a worker (the JPEGs' pixels, the layered document's picture, a
// stand-in for the document whose layer is too large to read, the PNG's pixels), and the
// program never holds more than a few such thumbnails' worth of memory above its start.
TEST(WorkKeptProgram, TheHomePageShowsLargeRecentFilesWithinTheirBudget) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  // A camera's JPEG: baseline.
  const std::u16string photo = Windows(folder.File("photo.jpg"));
  {
    Painter::cPicture picture;
    ASSERT_TRUE(picture.Create32(16000, 12000));
    picture.Fill(0xFF4080C0u);
    PictureFile::cPictureSaveOptions options;
    options.quality = 90;
    options.jpegMode = 0;
    PictureFile::cPictureFileFactory factory;
    ASSERT_TRUE(factory.SavePicture(picture, photo.c_str(), options));
  }
  // The program's own default save is progressive: its decode keeps the whole frame's
  // coefficients (72 MB here) at any scale.
  const std::u16string saved = Windows(folder.File("saved.jpg"));
  {
    Painter::cPicture picture;
    ASSERT_TRUE(picture.Create32(6000, 4000));
    picture.Fill(0xFFC04080u);
    const PictureFile::cPictureSaveOptions options;
    ASSERT_EQ(options.jpegMode, 2);
    PictureFile::cPictureFileFactory factory;
    ASSERT_TRUE(factory.SavePicture(picture, saved.c_str(), options));
  }
  const std::u16string small = TestProgram::SavePhoto(folder, "small.png", 400, 200, 0xFF20A040u);
  ASSERT_FALSE(small.empty());
  const std::u16string huge = Windows(folder.File("huge.tmv"));
  {
    Morlaven::cMvScene scene;
    ASSERT_TRUE(scene.SetSize({16, 16}));
    auto image = std::make_unique<Morlaven::cMvImage>();
    ASSERT_TRUE(image->picture.Create32(16, 16));
    image->picture.Fill(0xFF3060C0u);
    scene.root.AddChild(std::move(image));
    Morlaven::cMvFile file;
    ASSERT_TRUE(file.SaveDocument(huge.c_str(), scene));
    // Header (8), scene version (2), empty name (4), then width and height.
    std::string bytes = cScratchFolder::ReadBytes(huge);
    ASSERT_GT(bytes.size(), 22u);
    const std::int32_t sides[2] = {32767, 32767};
    std::memcpy(&bytes[14], sides, 8);
    cScratchFolder::WriteBytes(huge, bytes);
  }
  // A user's document of four layers of 3000 x 2000 (92 MB of pixels), the top one
  // covering most of the canvas: read, reduced and composed a layer at a time.
  const std::u16string layered = Windows(folder.File("layers.tmv"));
  {
    Morlaven::cMvScene scene;
    ASSERT_TRUE(scene.SetSize({3000, 2000}));
    for (const std::uint32_t colour : {0xFF204060u, 0xFF40A060u, 0xFFE0E040u}) {
      auto image = std::make_unique<Morlaven::cMvImage>();
      ASSERT_TRUE(image->picture.Create32(3000, 2000));
      image->picture.Fill(colour);
      scene.root.AddChild(std::move(image));
    }
    auto top = std::make_unique<Morlaven::cMvImage>();
    ASSERT_TRUE(top->picture.Create32(2400, 1600));
    top->picture.Fill(0xFFB03070u);
    top->SetPosition(300, 200);
    scene.root.AddChild(std::move(top));
    Morlaven::cMvFile file;
    ASSERT_TRUE(file.SaveDocument(layered.c_str(), scene));
  }
  // One layer of 3500 x 3500 (49 MB): more than a thumbnail may hold at once.
  const std::u16string bigLayer = Windows(folder.File("big-layer.tmv"));
  {
    Morlaven::cMvScene scene;
    ASSERT_TRUE(scene.SetSize({3500, 3500}));
    auto image = std::make_unique<Morlaven::cMvImage>();
    ASSERT_TRUE(image->picture.Create32(3500, 3500));
    image->picture.Fill(0xFF3060C0u);
    scene.root.AddChild(std::move(image));
    Morlaven::cMvFile file;
    ASSERT_TRUE(file.SaveDocument(bigLayer.c_str(), scene));
  }
  {
    cRecentFileList recent;
    for (const std::u16string* path : {&small, &huge, &bigLayer, &layered, &saved, &photo}) recent.Add(path->c_str());
    ASSERT_TRUE(recent.Save(folder.File("MorlavenProRecentFileList.asl").c_str()));
  }
  // The worker's thumbnails come in while the page handles its messages.
  const std::string script = "idle\npump\nwait 8000\npump\naim id 33062\nshot recent\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  std::vector<std::string> log;
  bool shot = false;
  for (int wait = 0; wait < 480 && !shot; ++wait) {
    if (WaitForSingleObject(process.hProcess, 500) == WAIT_OBJECT_0) break;
    log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
    for (const std::string& line : log) shot = shot || ScreenCheck::StartsWith(line, "shot recent saved");
  }
  PROCESS_MEMORY_COUNTERS memory = {};
  memory.cb = sizeof memory;
  const bool measured = K32GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory) != FALSE;
  TerminateProcess(process.hProcess, 0);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  log = ScreenCheck::Lines(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  ASSERT_TRUE(shot) << "no shot of the recent files";
  ASSERT_TRUE(measured);
  // A full decode of the JPEG alone takes 576 MB, of the document 8.6 GB.
  RecordProperty("peak_working_set_kb", std::to_string(memory.PeakWorkingSetSize / 1024));
  EXPECT_LT(memory.PeakWorkingSetSize, std::size_t(400) << 20) << memory.PeakWorkingSetSize / 1024 << " kB";

  const ScreenCheck::cShot recent = ScreenCheck::LoadShot(log, "recent");
  ASSERT_TRUE(recent.loaded);
  // Each thumbnail's colour, in a block of at least 40 x 30 pixels.
  auto blocks = [&](std::uint32_t rgb) {
    int found = 0;
    for (int y = 0; y + 30 <= recent.Height(); y += 15)
      for (int x = 0; x + 40 <= recent.Width(); x += 20)
        if (ScreenCheck::CountUnlike(recent, {x, y, x + 40, y + 30}, rgb, 6) == 0) ++found;
    return found;
  };
  EXPECT_GT(blocks(0x4080C0u), 0) << "the JPEG's thumbnail";
  EXPECT_GT(blocks(0xC04080u), 0) << "the progressive JPEG's thumbnail";
  EXPECT_GT(blocks(0x20A040u), 0) << "the PNG's thumbnail";
  EXPECT_GT(blocks(0xB03070u), 0) << "the layered document's thumbnail";
  EXPECT_GT(blocks(0xE4E4E4u), 0) << "the stand-in of the document whose layer is too large";
}

// The home page's start list, five icons at the top of a tall area, has the focus when
// the program starts: no frame is drawn round the whole area (its edges show the page
// behind them, as the rows just inside do); once a key moves to an item, the focus shows
// round that item alone.
TEST(HomePageRoad, TheStartListShowsItsFocusOnTheFocusedItemOnly) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::string script = "idle\npump\nwait 500\naim id 1902\nshot start\ntap " + std::to_string(VK_RIGHT) +
                             "\nidle\nwait 300\naim id 1902\nshot moved\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, u"", 240);
  const ScreenCheck::cShot start = ScreenCheck::LoadShot(log, "start"), moved = ScreenCheck::LoadShot(log, "moved");
  ASSERT_TRUE(start.loaded);
  ASSERT_TRUE(moved.loaded);
  ASSERT_EQ(start.Width(), moved.Width());
  ASSERT_EQ(start.Height(), moved.Height());
  const int w = start.Width(), h = start.Height();
  ASSERT_GT(h, 200) << "not the start list";
  // An edge drawn over the page differs from the page 3 pixels inside nearly all along;
  // the page's own art crosses it in a few places.
  auto edgeLines = [](const ScreenCheck::cShot& shot) {
    const int sw = shot.Width(), sh = shot.Height();
    int unlike = 0;
    for (int x = 0; x < sw; ++x) {
      unlike += ScreenCheck::Near(shot.At(x, 0), shot.At(x, 3), 6) ? 0 : 1;
      unlike += ScreenCheck::Near(shot.At(x, sh - 1), shot.At(x, sh - 4), 6) ? 0 : 1;
    }
    for (int y = 0; y < sh; ++y) {
      unlike += ScreenCheck::Near(shot.At(0, y), shot.At(3, y), 6) ? 0 : 1;
      unlike += ScreenCheck::Near(shot.At(sw - 1, y), shot.At(sw - 4, y), 6) ? 0 : 1;
    }
    return unlike;
  };
  EXPECT_LT(edgeLines(start), (w + h) / 4) << "a frame round the whole list";
  EXPECT_LT(edgeLines(moved), (w + h) / 4) << "a frame round the whole list";
  // What the key changed: the item it moved to, in the row of icons.
  int changed = 0, left = w, right = 0, bottom = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!ScreenCheck::Near(start.At(x, y), moved.At(x, y), 6)) {
        ++changed;
        left = std::min(left, x);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
  EXPECT_GT(changed, 100) << "the focused item does not show";
  EXPECT_LT(right - left, w / 4) << left << ".." << right;
  EXPECT_LT(bottom, h / 2);
}

// A view whose picture buffer cannot be had (no allocation above 1 MB allowed while
// a transparent picture opens; the view's buffer takes 1.09 MB) still shows the canvas
// as transparency on the outside colour, as it does with memory: never a black field.
// Once memory is back, the picture's own pixels are drawn again.
TEST(WorkKeptProgram, AViewShortOfMemoryShowsTheCanvasNotBlack) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  // 300 x 200 of nothing but a 60 x 40 red block in its middle.
  const std::u16string clear = Windows(folder.File("clear.png"));
  {
    Painter::cPicture picture;
    ASSERT_TRUE(picture.Create32(300, 200));
    picture.Fill(0);
    ASSERT_TRUE(picture.FillRect(cRect(120, 80, 180, 120), 0xFFFF0000u));
    PictureFile::cPictureFileFactory factory;
    ASSERT_TRUE(factory.SavePicture(picture, clear.c_str(), PictureFile::cPictureSaveOptions()));
  }
  // The view's buffer (464 x 585 pixels here) takes 1.09 MB; the limit is lifted before
  // the shot, whose copy of the screen needs as much, but nothing paints meanwhile.
  const std::string script = "idle\npump\nmemory 1000000\nreset " + Utf8(clear) +
                             "\nidle\npump\nmemory 0\naim view\nshot starved\n"
                             "wheel 120\nidle\npump\nwheel -120\nidle\npump\naim view\nshot fed\n";
  const std::vector<std::string> log = TestProgram::RunToFinalShot(folder, script, u"", 240);
  // The canvas lies centred at 100 %: 300 x 200 around the view's middle. Inside it,
  // away from the red block, only transparency; no pixel anywhere inside is black.
  auto noBlack = [](const ScreenCheck::cShot& shot, ScreenCheck::cArea a) {
    int black = 0;
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x) black += ScreenCheck::Near(shot.At(x, y), 0x000000u, 40) ? 1 : 0;
    return black;
  };
  const ScreenCheck::cShot starved = ScreenCheck::LoadShot(log, "starved"), fed = ScreenCheck::LoadShot(log, "fed");
  ASSERT_TRUE(starved.loaded) << ::testing::PrintToString(log);
  ASSERT_TRUE(fed.loaded);
  for (const ScreenCheck::cShot* shot : {&starved, &fed}) {
    SCOPED_TRACE(shot->name);
    const int cx = shot->Width() / 2, cy = shot->Height() / 2;
    EXPECT_EQ(noBlack(*shot, {cx - 140, cy - 90, cx + 140, cy + 90}), 0) << "black pixels on the canvas";
    // Transparency shows the checker's two colours.
    const ScreenCheck::cArea side{cx - 130, cy - 80, cx - 50, cy + 80};
    EXPECT_GT(ScreenCheck::CountUnlike(*shot, side, shot->At(cx - 130, cy - 80), 8), 100) << "no checker";
  }
  // Short of memory the red block is not drawn (else the buffer was had after all);
  // with memory the picture's own pixels come back (beside the centre mark).
  const int fx = fed.Width() / 2, fy = fed.Height() / 2;
  EXPECT_FALSE(ScreenCheck::CentreIs(starved, {fx + 10, fy + 6, fx + 20, fy + 12}, 0xFF0000u, 16))
      << "the view was not short of memory";
  EXPECT_TRUE(ScreenCheck::CentreIs(fed, {fx + 10, fy + 6, fx + 20, fy + 12}, 0xFF0000u, 16));
}

// A JPEG the user marked read-only, flipped and saved with Ctrl+S: the save is refused
// with a message that names the file and says why, the file keeps its bytes and its
// mark, no temporary file is left beside it, and the document stays modified. Wine
// replaced such a file without a word, where Windows refuses it without saying why.
TEST(WorkKeptProgram, SavingOverAReadOnlyFileKeepsItAndSaysWhy) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string kept = TestProgram::SavePhoto(folder, "kept.jpg", 64, 48);
  ASSERT_FALSE(kept.empty());
  const std::string before = cScratchFolder::ReadBytes(kept);
  ASSERT_TRUE(SetFileAttributesW(AsWchar(kept.c_str()), FILE_ATTRIBUTE_READONLY));

  const std::string script = "idle\npump\npost 1120\npump\ncancel\nctrlkey 83\npump\nidle\ndump state\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, kept, process));
  TestProgram::RunUntil(process, TestProgram::LogOf(folder), 1,
                        [](const std::string& bytes) { return ReadStates(bytes).dumps; }, 180);
  const cStates states = ReadStates(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
  const DWORD attributes = GetFileAttributesW(AsWchar(kept.c_str()));
  SetFileAttributesW(AsWchar(kept.c_str()), FILE_ATTRIBUTE_NORMAL);  // the scratch folder can go
  ASSERT_EQ(states.dumps.size(), 1u) << states.log;

  EXPECT_TRUE(cScratchFolder::ReadBytes(kept) == before) << "the read-only file was written over";
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
  WIN32_FIND_DATAW found;
  const std::u16string temporaries = Windows(folder.File("kept.jpg.*.tmp"));
  HANDLE find = FindFirstFileW(AsWchar(temporaries.c_str()), &found);
  EXPECT_EQ(find, INVALID_HANDLE_VALUE) << "left beside it: " << Utf8(std::u16string(AsChar16(found.cFileName)));
  if (find != INVALID_HANDLE_VALUE) FindClose(find);

  const auto messages = Starting(states.dumps[0], "window ");
  ASSERT_EQ(messages.size(), 1u) << states.log;
  EXPECT_NE(messages[0].find("Failed to save the document."), std::string::npos) << messages[0];
  EXPECT_NE(WithoutLineBreaks(messages[0]).find(Utf8(kept)), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("The file is read-only. Save it under another name with Save As."), std::string::npos)
      << messages[0];
  const auto documents = Starting(states.dumps[0], "document 0 ");
  ASSERT_EQ(documents.size(), 1u) << states.log;
  EXPECT_NE(documents[0].find("kept.jpg size 64 48"), std::string::npos) << documents[0];
  EXPECT_NE(documents[0].find("modified 1"), std::string::npos) << documents[0];
  const auto status = Starting(states.dumps[0], "status \"");
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0], "status \"Save failed\"");
}

// Save As under an extension no writer handles: the message names the file and says the
// type cannot be written, in English and in Korean; nothing is made, and the document
// keeps its own name.
TEST(WorkKeptProgram, SavingAsATypeThatCannotBeWrittenSaysWhy) {
  struct cCase {
    const wchar_t* language;
    const char* failed;
    const char* reason;
  };
  const cCase cases[] = {
      {L"/language:English", "Failed to save the document.", "Files of the type \"abc\" cannot be written."},
      // The state dump narrows text unit by unit, so Korean is matched by what stays ASCII:
      // the quoted type, with no English text in the box.
      {L"/language:Korean", nullptr, "  \"abc\" "},
  };
  for (const cCase& c : cases) {
    SCOPED_TRACE(c.reason);
    cScratchFolder folder;
    ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
    const std::u16string kept = TestProgram::SavePhoto(folder, "kept.png", 64, 48);
    ASSERT_FALSE(kept.empty());
    const std::u16string target = Windows(folder.File("kept.abc"));
    const std::string script = "idle\npump\ncancel\nsaveas " + Utf8(target) + "\npump\nidle\ndump state\n";
    PROCESS_INFORMATION process;
    ASSERT_TRUE(TestProgram::Start(folder, script, kept, process, false, c.language));
    TestProgram::RunUntil(process, TestProgram::LogOf(folder), 1,
                          [](const std::string& bytes) { return ReadStates(bytes).dumps; }, 180);
    const cStates states = ReadStates(cScratchFolder::ReadBytes(TestProgram::LogOf(folder)));
    ASSERT_EQ(states.dumps.size(), 1u) << states.log;

    EXPECT_EQ(GetFileAttributesW(AsWchar(target.c_str())), INVALID_FILE_ATTRIBUTES) << "a file was made";
    const auto messages = Starting(states.dumps[0], "window ");
    ASSERT_EQ(messages.size(), 1u) << states.log;
    if (c.failed) EXPECT_NE(messages[0].find(c.failed), std::string::npos) << messages[0];
    if (!c.failed) EXPECT_EQ(messages[0].find("Failed to save"), std::string::npos) << messages[0];
    EXPECT_NE(WithoutLineBreaks(messages[0]).find(Utf8(target)), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
    const auto documents = Starting(states.dumps[0], "document 0 ");
    ASSERT_EQ(documents.size(), 1u) << states.log;
    EXPECT_NE(documents[0].find("kept.png size 64 48"), std::string::npos) << documents[0];
  }
}
