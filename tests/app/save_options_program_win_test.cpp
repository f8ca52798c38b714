// A JPEG save of an editing frame through the program's document host: the stored
// save options reach the writer, "Always confirm" shows the JPEG dialog (found by a CBT
// hook and answered by messages), and its choices go to that save only.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/mainframe/main_frame.h"
#include "app/mv_app.h"
#include "document/picture_object.h"
#include "document/scene.h"
#include "editor/doc.h"
#include "foundation/scratch_folder.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"
#include "toolkit/core/skin/skin.h"

namespace {

void Pump(DWORD ms = 50) {
  const DWORD end = GetTickCount() + ms;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  } while (GetTickCount() < end);
}

// What a JPEG file says of its coding, read from its markers: the first quantisation
// table's first value, whether the frame is progressive (SOF2) and the first
// component's sampling byte (0x21 for 4:2:2).
struct cJpegFacts {
  int firstQuant = -1;
  bool progressive = false;
  int lumaSampling = -1;
};

cJpegFacts ReadJpegFacts(const std::string& bytes) {
  cJpegFacts facts;
  std::size_t i = 2;
  while (i + 4 <= bytes.size() && std::uint8_t(bytes[i]) == 0xFF) {
    const std::uint8_t marker = std::uint8_t(bytes[i + 1]);
    const std::size_t length = (std::uint8_t(bytes[i + 2]) << 8) | std::uint8_t(bytes[i + 3]);
    const std::size_t body = i + 4;
    if (marker == 0xDB && facts.firstQuant < 0 && body + 1 < bytes.size()) facts.firstQuant = std::uint8_t(bytes[body + 1]);
    if ((marker == 0xC0 || marker == 0xC1 || marker == 0xC2) && body + 7 < bytes.size()) {
      facts.progressive = marker == 0xC2;
      facts.lumaSampling = std::uint8_t(bytes[body + 7]);
    }
    if (marker == 0xDA) break;
    i += 2 + length;
  }
  return facts;
}

// The JPEG dialog's steps, run from a thread timer inside its modal loop once the CBT
// hook has seen it activated.
HHOOK g_hook = nullptr;
HWND g_dialog = nullptr;
int g_dialogs = 0;
bool g_uncheckConfirm = false;
bool g_cancel = false;

void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  HWND d = g_dialog;
  if (!d) return;
  SetWindowTextW(GetDlgItem(d, 1489), L"75");
  auto click = [d](int id) {
    HWND button = GetDlgItem(d, id);
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  };
  click(IDC_PROGRESSIVE);
  if (g_uncheckConfirm) click(IDC_CHECK_ALWAYS_CONFIRM);
  PostMessageW(d, WM_COMMAND, MAKEWPARAM(g_cancel ? IDCANCEL : IDOK, BN_CLICKED), 0);
}

LRESULT CALLBACK WatchDialogs(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND window = reinterpret_cast<HWND>(wParam);
    if (GetDlgItem(window, 1489) && GetDlgItem(window, IDC_CHECK_DEFAULT_OPTIONS)) {
      ++g_dialogs;
      g_dialog = window;
      SetTimer(nullptr, 0, 20, AnswerDialog);
    }
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

class SaveOptionsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    cMainFrame::Seams() = cMainFrame::cSeams{};
    cMainFrame::FrameFactories() = cMainFrame::cFrameFactories{};
    cMainFrame::DocumentPanels() = cMainFrame::cDocumentPanels{};
    app = std::make_unique<cMvApp>();
    app->GetExecutableModule().Attach(reinterpret_cast<Application::ModuleHandle>(GetModuleHandleW(nullptr)), false);
    app->InitSkinAndWindowClasses();
    app->LoadLanguage(false, u"English");
    app->GetSettings().mdiMaximize = false;
    frame = std::make_unique<cMainFrame>();
    g_mainFrame = frame.get();
    ASSERT_TRUE(frame->Create(u"Morlaven Pro", false));
    ShowWindow(frame->GetHandle(), SW_SHOW);
    frame->ConnectDocuments();
    g_hook = SetWindowsHookExW(WH_CBT, WatchDialogs, nullptr, GetCurrentThreadId());
    g_dialogs = 0;
    Pump();
  }
  void TearDown() override {
    UnhookWindowsHookEx(g_hook);
    app->DiscardAllDocuments();
    Pump();
    frame->DisconnectDocuments();
    frame->Destroy();
    Pump();
    frame.reset();
    g_mainFrame = nullptr;
    cMainFrame::Seams() = cMainFrame::cSeams{};
    cMainFrame::FrameFactories() = cMainFrame::cFrameFactories{};
    cMainFrame::DocumentPanels() = cMainFrame::cDocumentPanels{};
    app.reset();
  }

  std::unique_ptr<cMvApp> app;
  std::unique_ptr<cMainFrame> frame;
  cScratchFolder folder;
};

}  // namespace

TEST_F(SaveOptionsProgram, StoredOptionsReachTheWriterAndTheDialogChangesOnlyThisSave) {
  cMvDoc* document = app->CreateEmptyDocument({32, 24});
  ASSERT_NE(document, nullptr);
  ASSERT_NE(frame->OpenEditingFrame(*document), nullptr);
  Pump();
  const std::u16string path = folder.File("photo.jpg");
  document->SetPath(path.c_str());
  cMvSaveSettings& record = app->GetSettings().save;

  // Factory settings: no dialog; quality 90 (first luminance value 3), baseline, 4:2:2.
  ASSERT_TRUE(document->SaveCommand());
  cJpegFacts facts = ReadJpegFacts(cScratchFolder::ReadBytes(path));
  EXPECT_EQ(g_dialogs, 0);
  EXPECT_EQ(facts.firstQuant, 3);
  EXPECT_FALSE(facts.progressive);
  EXPECT_EQ(facts.lumaSampling, 0x21);

  // The user's stored quality reaches the save (quality 50: the table's own 16).
  record.jpeg.quality = 50;
  ASSERT_TRUE(document->SaveCommand());
  EXPECT_EQ(ReadJpegFacts(cScratchFolder::ReadBytes(path)).firstQuant, 16);
  record.jpeg.quality = 90;

  // "Always confirm": the dialog's 75 and Progressive go to this save, the record keeps 90/0.
  record.jpeg.alwaysConfirm = true;
  ASSERT_TRUE(document->SaveCommand());
  EXPECT_EQ(g_dialogs, 1);
  facts = ReadJpegFacts(cScratchFolder::ReadBytes(path));
  EXPECT_EQ(facts.firstQuant, 8);
  EXPECT_TRUE(facts.progressive);
  EXPECT_EQ(record.jpeg.quality, 90);
  EXPECT_EQ(record.jpeg.formatOption, 0);
  EXPECT_TRUE(record.jpeg.alwaysConfirm);

  // "Always confirm" cleared, then Cancel: nothing written, and no more questions.
  DeleteFileW(reinterpret_cast<const wchar_t*>(path.c_str()));
  g_uncheckConfirm = true;
  g_cancel = true;
  EXPECT_FALSE(document->SaveCommand());
  g_uncheckConfirm = false;
  g_cancel = false;
  EXPECT_EQ(g_dialogs, 2);
  EXPECT_EQ(GetFileAttributesW(reinterpret_cast<const wchar_t*>(path.c_str())), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(record.jpeg.alwaysConfirm);
  ASSERT_TRUE(document->SaveCommand());
  EXPECT_EQ(g_dialogs, 2);
  EXPECT_EQ(ReadJpegFacts(cScratchFolder::ReadBytes(path)).firstQuant, 3);
}

// The applies of the document, background and quick-mask pages in the program: every
// open document's history limits and quick mask, the recent list cut, the skin's
// checkerboard colours.
TEST_F(SaveOptionsProgram, AppliedOptionsReachEveryOpenDocumentTheRecentListAndTheSkin) {
  cMvDoc* first = app->CreateEmptyDocument({20, 10});
  cMvDoc* second = app->CreateEmptyDocument({30, 10});
  ASSERT_TRUE(first && second);
  ASSERT_NE(frame->OpenEditingFrame(*first), nullptr);
  ASSERT_NE(frame->OpenEditingFrame(*second), nullptr);
  Pump();
  cProgramSettings& s = app->GetSettings();

  int recentChanges = 0;
  auto& hooks = app->GetDocuments().Hooks();
  auto previous = hooks.recentFilesChanged;
  hooks.recentFilesChanged = [&] { ++recentChanges; };
  app->GetRecentFiles().SetMaxCount(40);
  for (int i = 0; i < 40; ++i) app->GetRecentFiles().Add(folder.File("f" + std::to_string(i) + ".png").c_str());
  s.maxUndoLevel = 3;
  s.maxRecentFile = 32;
  app->ApplyDocumentOptions();
  for (cMvDoc* document : {first, second}) {
    EXPECT_EQ(document->GetHistory().GetCountLimit(), 3u);
    EXPECT_EQ(document->GetHistory().GetByteLimit(), 0x10000000u);
  }
  EXPECT_EQ(app->GetRecentFiles().GetCount(), 32u);
  EXPECT_EQ(app->GetRecentFiles().GetEntries().front(), Container::cWideString(folder.File("f39.png").c_str()));
  EXPECT_EQ(recentChanges, 1);
  app->ClearRecentFiles();
  EXPECT_EQ(app->GetRecentFiles().GetCount(), 0u);
  EXPECT_EQ(recentChanges, 2);
  hooks.recentFilesChanged = previous;

  static_assert(Skin::CheckerColor1 == 27 && Skin::CheckerColor2 == 28);
  s.color1 = 0xFFAAAAAA;
  s.color2 = 0xFF444444;
  app->ApplyViewOptions();
  ASSERT_NE(Skin::GetCurrentSkin(), nullptr);
  EXPECT_EQ(Skin::GetCurrentSkin()->GetColor(Skin::CheckerColor1), 0xFFAAAAAAu);
  EXPECT_EQ(Skin::GetCurrentSkin()->GetColor(Skin::CheckerColor2), 0xFF444444u);

  // The first document edits its quick mask (no region: the whole canvas, white).
  ASSERT_TRUE(first->EnterQuickMask());
  Morlaven::cMvQuickMask* editing = first->GetScene().quickMask.get();
  ASSERT_NE(editing, nullptr);
  ASSERT_FALSE(editing->picture.IsEmpty());
  EXPECT_EQ(editing->picture.GetPixel(5, 5), 0xFFFFFFFFu);
  s.indicateSelectedAreas = true;
  s.indicateColor = 0x4000FF00;
  app->ApplyQuickMaskOptions();
  for (cMvDoc* document : {first, second}) {
    Morlaven::cMvQuickMask* mask = document->GetScene().quickMask.get();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->overlayColor, 0x4000FF00u);
    EXPECT_EQ(mask->inverted, 1);
  }
  // Shown the other way round, the mask in use keeps its meaning: leaving the quick
  // mask gives the whole canvas as region, as it does without the change.
  EXPECT_EQ(editing->picture.GetPixel(5, 5), 0xFF000000u);
  ASSERT_TRUE(first->ExitQuickMask());
  ASSERT_FALSE(first->GetRegion().empty);
  EXPECT_EQ(first->GetRegionMaskAt({5, 5}), 255);
  EXPECT_EQ(first->GetRegionMaskAt({19, 9}), 255);
}
