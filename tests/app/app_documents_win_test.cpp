// The application object's documents under Wine: the real open dialog filled and
// confirmed from a hook, the document commands through the application, and the
// recycle bin's refusal of a path its buffer cannot hold.
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>
// The picture factory's member, not the system call.
#undef CreateFile

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/mv_app.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "fileformats/pictures/bmp_file.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/text_table.h"
#include "foundation/utf.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"

namespace {

// Reads BMP data whatever the name, so a file without an extension opens.
class cAnyNameFactory : public PictureFile::cPictureFileFactory {
 public:
  // The base factory is asked first, so the names it knows keep their own reader. Only when it
  // returns null does a bitmap reader stand in, which is how "README" finds one.
  std::unique_ptr<PictureFile::cPictureFile> CreateFile(const char16_t* path) override {
    if (std::unique_ptr<PictureFile::cPictureFile> file = cPictureFileFactory::CreateFile(path)) return file;
    return std::make_unique<PictureFile::cBitmapFile>();
  }
};

// Answers IDNO to a close question without showing a box, so closing a document through this host
// cannot wait for a person.
class cHost : public cMvDocHost {
 public:
  cMvDoc* GetActiveDocument() override { return nullptr; }
  cMvDocTool* GetCurrentTool() override { return nullptr; }
  void OnDocumentUpdate(cMvDoc&, Pattern::cView*, std::uint32_t, void*) override {}
  void SetDocumentFrameTitles(const cMvDoc&, const char16_t*) override {}
  PictureFile::cPictureFileFactory& GetPictureFileFactory() override { return factory; }
  std::int32_t AskCloseQuestion(const char16_t*, bool, bool&, bool&) override { return IDNO; }
  cAnyNameFactory factory;
};

// For failure messages only: units from 128 up become '?', so the result must not be compared with
// a path.
std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += static_cast<char>(c < 128 ? c : '?');
  return out;
}

// A hook procedure gets no pointer of the caller's, so the test and ChooseOnInit share these
// globals. Set the text and reset the count before installing the hook.
std::u16string g_typed;
HHOOK g_hook = nullptr;
int g_dialogs = 0;

// Types the path into the dialog's file name box and presses Open.
LRESULT CALLBACK ChooseOnInit(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  // This hook type runs after the window procedure has handled the message, so the dialog's
  // controls already exist. The count rises only for WM_INITDIALOG, and only the first one is
  // filled in; a later dialog is counted but left alone.
  if (code == HC_ACTION && message->message == WM_INITDIALOG && g_dialogs++ == 0) {
    // The initialised window may be a dialog nested in the open dialog, so the root is taken.
    HWND top = GetAncestor(message->hwnd, GA_ROOT);
    // The name box may be a combo box or a plain edit; setting the text of an absent control
    // merely fails.
    for (int id : {cmb13, edt1}) SetDlgItemTextW(top, id, AsWchar(g_typed.c_str()));
    // Posted rather than sent, so that Open is pressed from the message loop once initialisation
    // has finished.
    PostMessageW(top, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

class AppDocumentsWin : public ::testing::Test {
 protected:
  void SetUp() override {
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    SetDocHost(&host);
    // Process id and test name keep runs side by side out of each other's folder.
    dir = std::filesystem::temp_directory_path() /
          ("mv_app_documents_win_" + std::to_string(GetCurrentProcessId()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    cAppDocumentHooks& h = app.GetDocuments().Hooks();
    h.openEditingFrame = [this](cMvDoc& d) {
      frames.push_back(d.GetTitle().c_str());
      return true;
    };
    h.message = [this](const char16_t* text) { messages.push_back(text); };
  }
  void TearDown() override {
    // Documents go first, while the host and the language table they may ask are still set.
    app.DiscardAllDocuments();
    SetDocHost(nullptr);
    g_language = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::u16string Picture(const std::string& name) {
    Painter::cPicture picture;
    picture.Create32(3, 2);
    picture.Fill(0xFF204060u);
    const std::u16string path = (dir / name).u16string();
    PictureFile::cBitmapFile file;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // a path.
    EXPECT_TRUE(file.Save(picture, path.c_str()));
    return path;
  }

  // The table and the host are declared before the application, so they are destroyed after it.
  cLanguage language;
  cHost host;
  cMvApp app;
  std::filesystem::path dir;
  std::vector<std::u16string> frames;
  std::vector<std::u16string> messages;
};

}  // namespace

TEST_F(AppDocumentsWin, OneExtensionlessFileChosenInTheRealOpenDialogOpens) {
  g_typed = Picture("README");
  g_dialogs = 0;
  g_hook = SetWindowsHookExW(WH_CALLWNDPROCRET, ChooseOnInit, nullptr, GetCurrentThreadId());
  ASSERT_NE(g_hook, nullptr);
  // The dialog is modal: the call returns after it has closed, so the hook can go and the results
  // be checked at once.
  app.OnCommand(ID_FILE_OPEN, 0);
  UnhookWindowsHookEx(g_hook);
  EXPECT_EQ(g_dialogs, 1);
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : Narrow(messages[0]));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], u"README");
  ASSERT_EQ(app.GetDocuments().GetCount(), 1u);
  EXPECT_EQ(std::u16string(app.GetSettings().lastDocument.c_str()), g_typed);
}

TEST_F(AppDocumentsWin, SeveralFilesChosenInTheRealOpenDialogOpenInOrder) {
  const std::u16string a = Picture("a.bmp"), c = Picture("c.bmp");
  // The active document's path starts the dialog in the pictures' folder.
  cMvDoc* active = app.CreateEmptyDocument({2, 2});
  ASSERT_NE(active, nullptr);
  // No such file is written; only its folder matters, since the names typed below carry none.
  active->SetPath((dir / "active.bmp").u16string().c_str());
  app.GetDocuments().Hooks().activeDocument = [active] { return active; };
  // The reverse of alphabetical order, so the checks show that the typed order is kept.
  g_typed = u"\"c.bmp\" \"a.bmp\"";
  g_dialogs = 0;
  g_hook = SetWindowsHookExW(WH_CALLWNDPROCRET, ChooseOnInit, nullptr, GetCurrentThreadId());
  ASSERT_NE(g_hook, nullptr);
  app.ShowOpenDialog();
  UnhookWindowsHookEx(g_hook);
  EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : Narrow(messages[0]));
  EXPECT_EQ(frames, (std::vector<std::u16string>{u"c.bmp", u"a.bmp"}));
  // The empty document holds index 0, so c.bmp is at 1 and a.bmp, opened last, becomes the last
  // document.
  ASSERT_EQ(app.GetDocuments().GetCount(), 3u);
  EXPECT_EQ(std::u16string(app.GetDocuments().GetDocument(1)->GetPath().c_str()), c);
  EXPECT_EQ(std::u16string(app.GetSettings().lastDocument.c_str()), a);
}

TEST_F(AppDocumentsWin, CommandsReachTheDocumentList) {
  ASSERT_NE(app.CreateEmptyDocument({4, 3}), nullptr);
  ASSERT_NE(app.CreateEmptyDocument({4, 3}), nullptr);
  bool enabled = false;
  EXPECT_TRUE(app.OnUpdateControl(ID_FILE_CLOSE_ALL, enabled));
  EXPECT_TRUE(enabled);
  EXPECT_FALSE(app.OnUpdateControl(ID_APP_ABOUT, enabled));
  int refreshes = 0;
  app.GetDocuments().Hooks().afterCloseAll = [&] { ++refreshes; };
  EXPECT_TRUE(app.OnCommand(ID_FILE_CLOSE_ALL, 0));
  EXPECT_EQ(app.GetDocuments().GetCount(), 0u);
  // Two documents were closed, yet the hook runs once for the whole command.
  EXPECT_EQ(refreshes, 1);
  EXPECT_FALSE(app.OnCommand(ID_APP_ABOUT, 0));
}

TEST_F(AppDocumentsWin, RecycleRefusesAPathItsBufferCannotHold) {
  // 259 units: one too many for the path and its two NULs; nothing is touched.
  const std::u16string name = Picture("keep.bmp");
  std::u16string longPath = name;
  // Lengthens the folder part and keeps the file name. With a name of 60 units, one backslash and
  // 198 x's are inserted: 60 + 199 = 259.
  longPath.insert(longPath.find_last_of(u'\\'), u"\\" + std::u16string(259 - name.size() - 1, u'x'));
  ASSERT_EQ(longPath.size(), 259u);
  EXPECT_FALSE(RecycleFile(longPath.c_str()));
  EXPECT_FALSE(RecycleFile(nullptr));
  EXPECT_TRUE(std::filesystem::exists(dir / "keep.bmp"));
}
