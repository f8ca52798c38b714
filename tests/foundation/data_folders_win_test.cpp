/*
 * Checks where the program keeps its data, how it registers a file type, and what its message box
 * shows. Folder tests use a scratch folder in place of the program's own and compare against paths
 * asked of the shell. Registration tests write real keys under the per-user classes, which the
 * Association fixture removes before and after each test. The message box test opens a real box
 * and closes it from a second thread.
 */
#include "foundation/data_folders.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <atomic>
#include <string>
#include <thread>

#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "scratch_folder.h"

namespace {


// Asks the shell where the folder is now, so that the expected paths hold on a machine where the
// user's folders have been moved.
std::u16string ShellPath(int csidl) {
  wchar_t buffer[MAX_PATH] = {};
  EXPECT_EQ(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer), S_OK);
  return AsChar16(buffer);
}

// The default value of a key among the per-user classes (which Windows shows merged
// into HKEY_CLASSES_ROOT), or "<missing>".
std::u16string ClassesDefault(const std::wstring& subkey) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + subkey).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return u"<missing>";
  wchar_t data[512] = {};
  // One character short of the zeroed buffer, so the text stays terminated even if the registry
  // holds it without a terminator.
  DWORD size = sizeof data - sizeof(wchar_t);
  DWORD type = 0;
  const LONG result = RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  // A key that exists without a default text also counts as missing.
  if (result != ERROR_SUCCESS || type != REG_SZ) return u"<missing>";
  return AsChar16(data);
}

constexpr const char16_t* kProduct = u"MorlavenAssocTest";
// Must equal the product name followed by ".Document", the class name that registration makes from
// kProduct.
constexpr const wchar_t* kClass = L"MorlavenAssocTest.Document";
// Kept with its dot, as the key is named; the tests pass kExtension + 1 because registration takes
// the extension without it.
constexpr const wchar_t* kExtension = L".tmvassoctest";

class Association : public ::testing::Test {
protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  // Failures are ignored: the keys are usually absent before a test, and also after one that
  // registers nothing.
  static void Clean() {
    RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\Classes\\") + kClass).c_str());
    RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\Classes\\") + kExtension).c_str());
  }
};

}  // namespace

TEST(DataFolders, FormatsOfTheFolders) {
  cScratchFolder folder;
  const std::u16string exe = folder.Folder();
  const bool portable = Application::IsPortable(exe.c_str());
  // The scratch folder holds no marker. Were it taken as portable, every path below would be the
  // program's folder instead.
  ASSERT_FALSE(portable);
  EXPECT_EQ(Application::GetAppDataFolder(exe.c_str(), portable, u"Zelvik", u"MorlavenPro").View(),
            ShellPath(CSIDL_APPDATA) + u"\\Zelvik\\MorlavenPro");
  EXPECT_EQ(Application::GetDocumentsFolder(exe.c_str(), portable, u"Zelvik", u"MorlavenPro", false).View(),
            ShellPath(CSIDL_PERSONAL) + u"\\MorlavenPro");
  // The last argument puts the maker before the product in the folder's name; without it the
  // folder is just MorlavenPro.
  EXPECT_EQ(Application::GetDocumentsFolder(exe.c_str(), portable, u"Zelvik", u"MorlavenPro", true).View(),
            ShellPath(CSIDL_PERSONAL) + u"\\Zelvik MorlavenPro");
  const auto data = Application::GetAppDataFolder(exe.c_str(), portable, u"Zelvik", u"MorlavenPro");
  EXPECT_EQ(Application::GetConfigFilePath(data.c_str(), u"MorlavenPro").View(),
            ShellPath(CSIDL_APPDATA) + u"\\Zelvik\\MorlavenPro\\MorlavenProConfig.asl");
  EXPECT_EQ(Application::GetRecentFileListPath(u"D:\\Data", u"MorlavenPro").View(),
            u"D:\\Data\\MorlavenProRecentFileList.asl");
  // Nothing is created.
  EXPECT_FALSE(cScratchFolder::Exists(ShellPath(CSIDL_PERSONAL) + u"\\Zelvik MorlavenPro"));
}

TEST(DataFolders, MarkerBesideTheProgramMakesItPortable) {
  cScratchFolder folder;
  const std::u16string exe = folder.Folder();
  cScratchFolder::WriteBytes(folder.File("IsPortable.asl"), "");  // its content plays no part
  const bool portable = Application::IsPortable(exe.c_str());
  EXPECT_TRUE(portable);
  EXPECT_EQ(Application::GetAppDataFolder(exe.c_str(), portable, u"Zelvik", u"MorlavenPro").View(), exe);
  // Portable mode gives back the program's folder unchanged: maker, product and the last flag add
  // nothing to it.
  EXPECT_EQ(Application::GetDocumentsFolder(exe.c_str(), portable, u"Zelvik", u"MorlavenPro", true).View(), exe);
  const auto data = Application::GetAppDataFolder(exe.c_str(), portable, u"Zelvik", u"MorlavenPro");
  EXPECT_EQ(Application::GetConfigFilePath(data.c_str(), u"MorlavenPro").View(), exe + u"\\MorlavenProConfig.asl");

  // A folder of that name is no marker.
  std::filesystem::remove(folder.Path() / "IsPortable.asl");
  // The file has to go first, since a file and a folder cannot share one name.
  std::filesystem::create_directory(folder.Path() / "IsPortable.asl");
  EXPECT_FALSE(Application::IsPortable(exe.c_str()));
  // A network path has no drive letter to ask about.
  EXPECT_FALSE(Application::IsPortable(u"\\\\server\\share\\Morlaven"));
}

TEST_F(Association, KeysExistAfterRegistration) {
  const char16_t* exePath = u"C:\\Program Files\\Morlaven\\Morlaven.exe";
  // The first argument says whether the program is portable; false allows the keys to be written.
  EXPECT_TRUE(Application::RegisterFileAssociation(false, exePath, kProduct, u"Morlaven Pro",
                                                   AsChar16(kExtension + 1)));
  const std::wstring cls = kClass;
  struct Case {
    std::wstring key;
    std::u16string value;
  };
  // The command carries no file name, only /dde: the file reaches the program through the ddeexec
  // text, where the shell puts its path for %1. The program path is quoted because it contains
  // spaces, and the icon index stands outside the quotes.
  const Case cases[] = {
      {cls, u"Morlaven Pro Document"},
      {cls + L"\\shell\\open\\ddeexec", u"[open(\"%1\")]"},
      {cls + L"\\shell\\open\\command", u"\"C:\\Program Files\\Morlaven\\Morlaven.exe\" /dde"},
      {cls + L"\\DefaultIcon", u"\"C:\\Program Files\\Morlaven\\Morlaven.exe\",1"},
      {kExtension, AsChar16(kClass)},
      {std::wstring(kExtension) + L"\\UserChoice", AsChar16(kClass)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key.begin(), c.key.end()));
    EXPECT_EQ(ClassesDefault(c.key), c.value);
  }
}

TEST_F(Association, NothingIsWrittenWhenPortable) {
  // Refused with false, and neither the class nor the extension key may appear.
  EXPECT_FALSE(Application::RegisterFileAssociation(true, u"C:\\m.exe", kProduct,
                                                    u"Morlaven Pro", AsChar16(kExtension + 1)));
  EXPECT_EQ(ClassesDefault(kClass), u"<missing>");
  EXPECT_EQ(ClassesDefault(kExtension), u"<missing>");
}

TEST(MessageBoxText, ShowsTheTableTextWithTheCaption) {
  const cIdentifierName names[] = {{u"IDS_HELLO", 45000}};
  cLanguage table;
  // The text refers to IDS_HELLO by name, so the names and their numbers are set up before it is
  // loaded.
  table.BuildNameTable(names);
  table.LoadText(u"IDS_HELLO \"Hello from the table\"");
  // The message box finds its text through this global, which must not outlive the local table and
  // is therefore cleared at the end.
  g_language = &table;

  struct Case {
    std::int32_t number;
    std::u16string text;
  };
  // A number the table does not know still opens a box, with empty text.
  const Case cases[] = {{45000, u"Hello from the table"}, {12345, u""}};
  for (const Case& c : cases) {
    std::atomic<bool> seen{false};
    // Tells a box that showed an empty text from one that was never seen.
    std::u16string shown = u"<none>";
    // Closes the box once it appears, after reading its text.
    std::thread closer([&] {
      // Looks up to 500 times, 10 ms apart, so for about five seconds.
      for (int i = 0; i < 500 && !seen; ++i) {
        HWND box = FindWindowW(L"#32770", L"MorlavenBoxTest");
        if (box != nullptr) {
          wchar_t text[256] = {};
          GetDlgItemTextW(box, 0xFFFF, text, 256);
          shown = AsChar16(text);
          seen = true;
          // Acts as a press of OK, which is why the call below returns IDOK. Posting does not wait
          // for the box to handle it.
          PostMessageW(box, WM_COMMAND, IDOK, 0);
          break;
        }
        Sleep(10);
      }
    });
    // Blocks until the box is closed, so the closing thread has to be running already.
    const int result = Application::MessageBoxText(nullptr, nullptr, u"MorlavenBoxTest", c.number, MB_OK);
    // The thread must have ended before shown is read here, and before the locals it refers to go
    // away.
    closer.join();
    EXPECT_TRUE(seen);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, c.text);
  }
  g_language = nullptr;
}
