// The photo upload in the built test program, one run with the service configured: the
// command writes the picture as the upload file and opens the sign-in window (the
// platform's browser here has no network and shows nothing), which closes like any
// modal window; the program goes on and ends normally, and nothing of a sign-in is
// left in its settings.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/test_program_win.h"
#include "foundation/scratch_folder.h"

namespace {

struct cUploadDump {
  std::vector<std::string> windows;
  bool ended = false;
};

std::vector<cUploadDump> ReadDumps(const std::string& bytes) {
  return TestProgram::ReadDumps<cUploadDump>(bytes, [](cUploadDump& d, const std::string& line) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "window") d.windows.push_back(line.substr(7));
    if (word == "end") d.ended = true;
  });
}

TEST(PhotoUploadProgram, TheCommandWritesTheUploadFileAndTheSignInWindowClosesCleanly) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  folder.Write("MorlavenProConfig.asl",
               Utf16LeBytes(u"MorlavenPro = {\r\n\tServices = {\r\n\t\tPhotoWebHost = \"www.example.com\",\r\n"
                            u"\t\tPhotoApiHost = \"graph.example.com\",\r\n\t\tPhotoClientId = \"123456789012345\"\r\n"
                            u"\t}\r\n};\r\n"));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
  ASSERT_FALSE(photo.empty());
  const std::string script = "idle\ndump state\ncancel\npost 4004\npump\nidle\ndump state\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, photo, process));
  const std::vector<cUploadDump> dumps = TestProgram::RunUntil(process, TestProgram::LogOf(folder), 2, ReadDumps);
  ASSERT_EQ(dumps.size(), 2u);
  ASSERT_TRUE(dumps[1].ended);

  // The sign-in window came up over the program and was closed.
  bool signInShown = false;
  for (const std::string& window : dumps[1].windows) {
    EXPECT_EQ(window.rfind("up ", 0), std::string::npos) << "still up: " << window;
    signInShown = signInShown || window == "WebBrowser \"Facebook\"";
  }
  EXPECT_TRUE(signInShown);
  // The picture as it was when the command came, as the upload file (portable: beside
  // the program).
  EXPECT_TRUE(cScratchFolder::Exists(folder.File("Temp/Temp.jpg")));
  // Nothing of a sign-in is kept.
  const std::string settings = cScratchFolder::ReadBytes(folder.File("MorlavenProConfig.asl"));
  EXPECT_FALSE(settings.empty());
  for (const char* word : {"access_token", "code_verifier", "Token"}) {
    std::string wide;
    for (const char* c = word; *c; ++c) {
      wide += *c;
      wide += '\0';
    }
    EXPECT_EQ(settings.find(wide), std::string::npos) << word;
  }
}


// Without a document the command uploads the file selected in the browser as it is: the
// sign-in starts and no upload copy is written.
TEST(PhotoUploadProgram, WithoutADocumentTheBrowsedFileIsUploadedAsItIs) {
  cScratchFolder folder;
  ASSERT_TRUE(TestProgram::CopyProgram(folder)) << "no test program beside the tests";
  folder.Write("MorlavenProConfig.asl",
               Utf16LeBytes(u"MorlavenPro = {\r\n\tServices = {\r\n\t\tPhotoWebHost = \"www.example.com\",\r\n"
                            u"\t\tPhotoApiHost = \"graph.example.com\",\r\n\t\tPhotoClientId = \"123456789012345\"\r\n"
                            u"\t}\r\n};\r\n"));
  const std::u16string photo = TestProgram::SavePhoto(folder, "photo.png", 320, 240);
  ASSERT_FALSE(photo.empty());
  std::string narrow;
  for (char16_t c : photo) narrow += char(c);
  const std::string script = "idle\npost 1205\nidle\nlistfocus " + narrow +
                             "\nidle\ndump state\ncancel\npost 4004\npump\nidle\ndump state\nquit\n";
  PROCESS_INFORMATION process;
  ASSERT_TRUE(TestProgram::Start(folder, script, u"", process));
  const std::vector<cUploadDump> dumps = TestProgram::RunUntil(process, TestProgram::LogOf(folder), 2, ReadDumps);
  ASSERT_EQ(dumps.size(), 2u);
  bool signInShown = false;
  for (const std::string& window : dumps[1].windows) signInShown = signInShown || window == "WebBrowser \"Facebook\"";
  EXPECT_TRUE(signInShown) << "the command ran with the browsed file";
  EXPECT_FALSE(cScratchFolder::Exists(folder.File("Temp/Temp.jpg"))) << "the file goes as it is, not as a copy";
}

}  // namespace
