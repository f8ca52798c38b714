// Files dropped on an editing view of the built test program: a file-list data object
// handed to the view's drop target becomes one "Image Drop" in that document (the
// main window's own target would have opened it as a document of its own).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "raster/picture.h"
#include "app/test_program_win.h"

using TestProgram::Windows;

TEST(ViewDrop, APictureDroppedOnTheViewBecomesAnImageDropOfThatDocument) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(64, 48));
  picture.Fill(0xFF3366CCu);
  PictureFile::cPictureFileFactory factory;
  const std::u16string base = Windows(folder.File("base.bmp")), dropped = Windows(folder.File("dropped.bmp"));
  ASSERT_TRUE(factory.SavePicture(picture, base.c_str(), {}));
  ASSERT_TRUE(factory.SavePicture(picture, dropped.c_str(), {}));
  const std::string script = "idle\nreset " + Utf16ToUtf8(base) + "\nviewdrop " + Utf16ToUtf8(dropped) +
                             "\nsnapmove 3 2\ndump state\nreset\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  const bool ended = TestProgram::WaitForEnd(process);
  ASSERT_TRUE(ended);
  const std::string bytes = cScratchFolder::ReadBytes(TestProgram::LogOf(folder));
  std::string log;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) log += bytes[i];
  // One document, whose history ends with the drop (the modified document is
  // discarded unasked before the program is closed).
  EXPECT_NE(log.find("documents 1\r\n"), std::string::npos) << log;
  const std::size_t history = log.find("history 0 ");
  ASSERT_NE(history, std::string::npos) << log;
  const std::string line = log.substr(history, log.find('\r', history) - history);
  EXPECT_NE(line.find("| Image Drop"), std::string::npos) << line;
}
