// The history and hierarchy bars in the built test program: the action list bar
// holds the history panel, which ID_VIEW_ACTION shows and which lists the active
// document's entries; the hierarchy bar shows the layers for an editing frame; the
// interface's checkerboard takes the settings' "Background" colours at start-up.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "resources/resource_ids.h"

namespace {

using TestProgram::Windows;

struct cBarsDump {
  int mode = -1, page = -1;
  int inBar = -1, shown = -1, current = -2;
  std::vector<std::string> items;
  std::string checker1, checker2;
};

std::vector<cBarsDump> ReadDumps(const std::string& bytes) {
  return TestProgram::ReadDumps<cBarsDump>(bytes, [](cBarsDump& d, const std::string& line) {
    std::istringstream words(line);
    std::string word, skip;
    words >> word;
    if (word == "hierarchy-bar") {
      words >> skip >> d.mode >> skip >> d.page;
    } else if (word == "history-panel") {
      int count = 0;
      words >> skip >> d.inBar >> skip >> d.shown >> skip >> d.current >> skip >> count;
      const std::size_t bar = line.find(" |");
      for (std::size_t at = bar; at != std::string::npos;) {
        const std::size_t next = line.find(" |", at + 2);
        d.items.push_back(line.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
        at = next;
      }
      if (int(d.items.size()) != count) d.items.push_back("<count " + std::to_string(count) + ">");
    } else if (word == "skin-checker") {
      words >> d.checker1 >> d.checker2;
    }
  });
}

TEST(LayerAndHistoryBarsProgram, HistoryPanelFollowsTheActiveDocumentsEntries) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  // Checkerboard colours 0xFF112233 and 0xFF445566, kept as signed 32-bit numbers.
  folder.Write("MorlavenProConfig.asl",
               Utf16LeBytes(u"MorlavenPro = {\r\n\tBackground = {\r\n\t\tColor1 = -15654349,\r\n"
                            u"\t\tColor2 = -12298906\r\n\t}\r\n};\r\n"));
  Painter::cPicture photo;
  ASSERT_TRUE(photo.Create32(320, 240));
  photo.Fill(0xFF4080C0u);
  PictureFile::cPictureFileFactory factory;
  const std::u16string png = Windows(folder.File("photo.png"));
  const std::u16string second = Windows(folder.File("second.png"));
  ASSERT_TRUE(factory.SavePicture(photo, png.c_str(), PictureFile::cPictureSaveOptions()));
  ASSERT_TRUE(factory.SavePicture(photo, second.c_str(), PictureFile::cPictureSaveOptions()));

  std::ostringstream script;
  script << "idle\ndump state\n";
  script << "post " << ID_VIEW_ACTION << "\npump\n";
  script << "post 1137\npump\npost 1137\npump\ndump state\n";  // two duplicates
  script << "post " << ID_EDIT_UNDO << "\npump\ndump state\n";
  script << "open " << Utf16ToUtf8(second) << "\npump\ndump state\n";
  // The Window menu's list of windows: the home page first, then the first document.
  script << "post " << 0xFF01 << "\npump\ndump state\n";
  const std::u16string log = TestProgram::LogOf(folder);
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), png, process));
  std::vector<cBarsDump> dumps;
  dumps = TestProgram::RunUntil(process, log, 5, ReadDumps);
  ASSERT_EQ(dumps.size(), 5u);

  // An editing frame: the layers with their tab strip.
  EXPECT_EQ(dumps[0].mode, 0);
  EXPECT_EQ(dumps[0].page, 0);
  EXPECT_EQ(dumps[0].checker1, "FF112233");
  EXPECT_EQ(dumps[0].checker2, "FF445566");
  // Hidden in the editing workspace until ID_VIEW_ACTION; the opened state alone.
  EXPECT_EQ(dumps[0].inBar, 1);
  EXPECT_EQ(dumps[0].shown, 0);
  ASSERT_EQ(dumps[0].items.size(), 1u);
  const std::string opened = dumps[0].items[0];
  EXPECT_EQ(dumps[0].current, 0);

  EXPECT_EQ(dumps[1].shown, 1);
  EXPECT_EQ(dumps[1].items, (std::vector<std::string>{opened, "Duplicate", "Duplicate"}));
  EXPECT_EQ(dumps[1].current, -1);  // no redo entry: nothing current
  EXPECT_EQ(dumps[2].items, (std::vector<std::string>{opened, "Duplicate", "[Redo]Duplicate"}));
  EXPECT_EQ(dumps[2].current, 2);  // the first redo entry
  // Another document brings its own history, and coming back brings the first's.
  ASSERT_EQ(dumps[3].items.size(), 1u);
  EXPECT_EQ(dumps[3].current, 0);
  EXPECT_EQ(dumps[4].items, dumps[2].items);
}

// The action list shown in the editing frame is shown there again after a restart: the
// frame's bar state is written to the settings and read back.
TEST(LayerAndHistoryBarsProgram, TheActionListShownComesBackAfterARestart) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
  ASSERT_FALSE(photo.empty());
  const std::u16string log = TestProgram::LogOf(folder);
  std::ostringstream script;
  script << "idle\npost " << ID_VIEW_ACTION << "\npump\ndump state\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script.str(), photo, process));
  ASSERT_TRUE(TestProgram::WaitForEnd(process));
  std::vector<cBarsDump> first = ReadDumps(cScratchFolder::ReadBytes(log));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].shown, 1);

  ASSERT_TRUE(TestProgram::Start(folder, "idle\ndump state\nquit\n", photo, process));
  ASSERT_TRUE(TestProgram::WaitForEnd(process));
  std::vector<cBarsDump> again = ReadDumps(cScratchFolder::ReadBytes(log));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].shown, 1) << "the action list stayed hidden after the restart";
}

}  // namespace

// History steps taken while the action list is hidden, the list shown only after them,
// look as they do when the list was shown before them: the bar's pixels, with few entries
// (no scroll bar) and with many and undos between them (a bar, scrolled up to the entry
// Redo brings back).
TEST(LayerAndHistoryBarsProgram, StepsTakenWhileTheActionListIsHiddenShowAsWhenItWasShown) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
  ASSERT_FALSE(photo.empty());
  const struct {
    const char* name;
    int duplicates, undos;
  } cases[] = {{"few", 2, 0}, {"many", 12, 5}};
  for (const auto& c : cases) {
    std::string steps;
    for (int i = 0; i < c.duplicates; ++i) steps += "post 1137\npump\n";  // a duplicated layer
    for (int i = 0; i < c.undos; ++i) steps += "post " + std::to_string(ID_EDIT_UNDO) + "\npump\n";
    const std::string show = "post " + std::to_string(ID_VIEW_ACTION) + "\npump\n";
    const std::string shot = "wait 500\naim bar " + std::to_string(ID_VIEW_ACTION) + "\nshot ";
    const std::string before = std::string(c.name) + "-shown-before", after = std::string(c.name) + "-shown-after";
    const std::vector<std::string> first = TestProgram::RunToFinalShot(folder, "idle\n" + show + steps + shot + before + "\n", photo);
    const std::vector<std::string> second = TestProgram::RunToFinalShot(folder, "idle\n" + steps + show + shot + after + "\n", photo);
    const ScreenCheck::cShot a = ScreenCheck::LoadShot(first, before), b = ScreenCheck::LoadShot(second, after);
    ASSERT_TRUE(a.loaded && b.loaded) << c.name;
    ASSERT_EQ(a.Width(), b.Width()) << c.name;
    ASSERT_EQ(a.Height(), b.Height()) << c.name;
    EXPECT_EQ(ScreenCheck::CountChanged(a, b, ScreenCheck::Whole(a), 0), 0) << c.name;
  }
}
