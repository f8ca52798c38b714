// Make Clip and Make Brush from the program's own commands: a dropped picture becomes a
// clip in the first folder of the clip library (the documents root is the program
// folder, since the test program runs portable), and Make Brush opens its dialog.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/test_program_win.h"
#include "document/scene.h"
#include "fileformats/native/mv_file.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"

namespace {

TEST(MakePresetProgram, MakeClipWritesTheDroppedObjectAndMakeBrushOpensItsDialog) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(40, 20));
  picture.Fill(0xFF3366CCu);
  PictureFile::cPictureFileFactory factory;
  const std::u16string base = TestProgram::Windows(folder.File("base.bmp"));
  const std::u16string dropped = TestProgram::Windows(folder.File("dropped.bmp"));
  ASSERT_TRUE(factory.SavePicture(picture, dropped.c_str(), {}));
  ASSERT_TRUE(picture.Create32(200, 100));
  picture.Fill(0xFFFFFFFFu);
  ASSERT_TRUE(factory.SavePicture(picture, base.c_str(), {}));
  folder.Write("Library/User/Clips/Animals/keep.txt", "x");

  // OK on the clip dialog; Cancel on the brush dialog.
  const std::string script = "idle\nreset " + Utf16ToUtf8(base) + "\nviewdrop " + Utf16ToUtf8(dropped) +
                             "\nanswer 1\npost 1146\npump\nidle\ncancel\npost 1145\npump\nidle\ndump state\nreset\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  ASSERT_TRUE(TestProgram::WaitForEnd(process));
  const std::string bytes = cScratchFolder::ReadBytes(TestProgram::LogOf(folder));
  std::string log;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) log += bytes[i];

  Morlaven::cMvScene scene;
  Morlaven::cMvFile file;
  ASSERT_TRUE(file.LoadDocument(folder.File("Library/User/Clips/Animals/My Clip 1.tmv").c_str(), scene)) << log;
  EXPECT_EQ(scene.width, 40);
  EXPECT_EQ(scene.height, 20);
  ASSERT_EQ(scene.root.children.size(), 1u);
  const cRect bounds = scene.root.children[0]->GetBounds(true);
  EXPECT_EQ(bounds, (cRect{0, 0, 40, 20}));
  EXPECT_NE(log.find("\"Clip Make\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"Make a brush\""), std::string::npos) << log;
}

}  // namespace
