// The make-clip, make-brush and make-frame dialogs on temporary library folders, with
// set dialogs that record what they are asked, and the Make Clip command through the
// real dialog and the clip writer.
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/shell_browser_fixture_win.h"
#include "dialogs/rename_confirm_dialog.h"
#include "document/scene.h"
#include "editor/doc.h"
#include "editor/doc_fixture.h"
#include "fileformats/native/mv_file.h"
#include "foundation/path.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "presets/make_preset.h"
#include "presets/make_preset_dialogs_win.h"
#include "resources/resource_ids.h"

namespace {

using BrowserTest::Exists;
using BrowserTest::MakeDir;
using BrowserTest::MakeFile;
using BrowserTest::U16;
using BrowserTest::W;

// Runs the dialogs against a library folder made for each test and checks what they select, log,
// report and write. Most tests open a dialog modeless and call its handlers directly; the
// document's Make Clip runs a real modal loop, in which a thread timer finds each dialog and
// presses OK. The brush and frame dialogs talk to link objects that note each request and keep
// what is appended. Hooks supply the library roots, record message boxes and answer the name
// question, so nothing waits for a user. Hooks and dialog steps are process-wide, and the fixture
// resets them after each test.
std::wstring Text(HWND dialog, int id) {
  wchar_t text[256] = {};
  GetDlgItemTextW(dialog, id, text, 256);
  return text;
}

// Runs each step on the next dialog this thread shows (a modal loop's timer finds it).
class cDialogSteps {
 public:
  // Static because a timer callback gets no pointer to an object: steps are used up from the
  // front, and seen gains one caption for each step run.
  static inline std::vector<std::function<void(HWND)>> steps;
  static inline std::vector<std::wstring> seen;
  // A timer without a window posts to the thread's queue, so whichever modal loop is running
  // dispatches it. It has to be started before the call that opens the dialog, since that call
  // returns only when the dialog is closed.
  static void Start() { SetTimer(nullptr, 0, 40, Tick); }

 private:
  static BOOL CALLBACK Find(HWND window, LPARAM found) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    // "#32770" is the window class of standard Windows dialogs. The enabled test passes over a
    // dialog that is blocked by a modal one of its own.
    if (IsWindowVisible(window) && IsWindowEnabled(window) && std::wstring(name) == L"#32770") {
      *reinterpret_cast<HWND*>(found) = window;
      // Returning FALSE ends the enumeration, so the first match is kept.
      return FALSE;
    }
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), Find, reinterpret_cast<LPARAM>(&dialog));
    // No dialog is up yet; the timer goes on and looks again at the next tick.
    if (!dialog) return;
    if (steps.empty()) {
      KillTimer(nullptr, id);
      return;
    }
    wchar_t caption[128] = {};
    GetWindowTextW(dialog, caption, 128);
    seen.push_back(caption);
    auto step = steps.front();
    // The step is copied out and removed before it runs: a step that opens another modal loop
    // would let Tick run again inside it, and the same step would be taken twice.
    steps.erase(steps.begin());
    step(dialog);
  }
};

// The common half of both link classes: it plays a set dialog with one current category. The
// derived classes forward the virtual calls here, so the two logs use the same words.
class cRecordingSetLink {
 public:
  Container::cWideString documents;
  Container::cWideString current;
  std::vector<std::string> log;
  // The names NewCategory answers in turn; empty strings cancel.
  std::vector<std::u16string> newNames;

  Container::cWideString Documents() { return documents; }
  bool New(Container::cWideString& created) {
    log.push_back("new category");
    // A missing answer and an empty one both cancel, but the empty one is also used up. With {u"",
    // u"Mine"} the first request is cancelled and the second gives "Mine".
    if (newNames.empty() || newNames.front().empty()) {
      if (!newNames.empty()) newNames.erase(newNames.begin());
      return false;
    }
    created = newNames.front().c_str();
    // A created category becomes the current one at once, so a following append is logged under
    // it.
    current = created;
    newNames.erase(newNames.begin());
    return true;
  }
  void Select(const Container::cWideString& name) {
    current = name;
    log.push_back("select " + EditorTest::Narrow(name.c_str()));
  }
};

class cBrushLink : public cBrushSetLink, public cRecordingSetLink {
 public:
  Container::cWideString GetDocumentsRoot() override { return Documents(); }
  Container::cWideString GetCurrentCategoryName() override { return current; }
  bool NewCategory(Container::cWideString& created) override { return New(created); }
  void SelectCategoryByName(const Container::cWideString& name) override { Select(name); }
  void RebuildList() override { log.push_back("rebuild"); }
  // Takes over the brush and logs the category that is current at that moment, which shows where
  // the dialog meant it to go.
  void AppendBrush(std::unique_ptr<Morlaven::cImageBrush> brush) override {
    log.push_back("append to " + EditorTest::Narrow(current.c_str()));
    brushes.push_back(std::move(brush));
  }
  std::vector<std::unique_ptr<Morlaven::cImageBrush>> brushes;
};

class cFrameLink : public cFrameSetLink, public cRecordingSetLink {
 public:
  Container::cWideString GetDocumentsRoot() override { return Documents(); }
  Container::cWideString GetCurrentCategoryName() override { return current; }
  bool NewCategory(Container::cWideString& created) override { return New(created); }
  void SelectCategoryByName(const Container::cWideString& name) override { Select(name); }
  void RebuildList() override { log.push_back("rebuild"); }
  // A test fills this list by hand; the make-frame dialog checks a typed name against it.
  std::vector<Container::cWideString> GetItemNames() override { return names; }
  void AppendFrame(std::unique_ptr<Style::cStyle::cFrame> frame) override {
    log.push_back("append to " + EditorTest::Narrow(current.c_str()));
    frames.push_back(std::move(frame));
  }
  std::vector<Container::cWideString> names;
  std::vector<std::unique_ptr<Style::cStyle::cFrame>> frames;
};

class MakePresetDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    OleInitialize(nullptr);
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    // Counts on through the tests of one process. Together with the process id it gives each test
    // a root of its own, even when several runs share the temporary folder.
    static int serial = 0;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    root = std::wstring(temp) + L"mvmake_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++serial);
    // Parents stand before their children, so each folder already has its parent when it is made.
    for (const wchar_t* folder : {L"", L"\\docs", L"\\docs\\Library", L"\\docs\\Library\\User",
                                  L"\\docs\\Library\\User\\Clips", L"\\docs\\Library\\User\\Clips\\Animals",
                                  L"\\docs\\Library\\User\\Clips\\Birds", L"\\docs\\Library\\User\\Brushes",
                                  L"\\docs\\Library\\User\\Frames"})
      MakeDir(root + folder);
    // The roots are built from the fixture's root on each call. The program folder named here is
    // not made by the fixture.
    ClipBrowseHooks().libraryRoots = [this] {
      cLibraryRoots roots;
      roots.documents = U16(root + L"\\docs").c_str();
      roots.program = U16(root + L"\\program").c_str();
      return roots;
    };
    // Stands in for the message boxes: the text id is recorded and the answer is OK.
    MakePresetMessages() = [this](Window::cWindow*, std::int32_t id) {
      messages.push_back(id);
      return IDOK;
    };
    brushes.documents = frames.documents = U16(root + L"\\docs").c_str();
    ASSERT_TRUE(parent.Create(0, u"", WS_POPUP | WS_VISIBLE, {0, 0, 200, 100}, nullptr, 0, nullptr));
  }
  // The hooks hold the fixture's address and must be emptied before it goes. The folder is deleted
  // last, when the parent window is gone.
  void TearDown() override {
    if (parent.GetHandle()) parent.Destroy();
    ClipBrowseHooks() = {};
    MakePresetMessages() = nullptr;
    cRenameConfirmDialog::Answer() = nullptr;
    cDialogSteps::steps.clear();
    cDialogSteps::seen.clear();
    g_language = nullptr;
    DeleteDirectoryTree(U16(root).c_str());
  }
  std::wstring Clips() const { return root + L"\\docs\\Library\\User\\Clips"; }
  void Open(Window::cDialog& dialog, std::int32_t templateId) {
    ASSERT_TRUE(dialog.CreateModeless(templateId, parent.GetHandle()));
  }
  void TypeName(Window::cDialog& dialog, int id, const wchar_t* name) { SetDlgItemTextW(dialog.GetHandle(), id, name); }
  HWND Item(Window::cDialog& dialog, int id) { return GetDlgItem(dialog.GetHandle(), id); }

  cLanguage language;
  std::wstring root;
  BrowserTest::cParent parent;
  std::vector<std::int32_t> messages;
  cBrushLink brushes;
  cFrameLink frames;
};

// ---- the make-clip dialog

TEST_F(MakePresetDialogs, EachOpeningProposesTheNextClipNameAndTheFirstSubFolder) {
  // The counter outlives the dialogs, so it is reset to make the numbers independent of the tests
  // that ran before. It moves on with each opening, although no clip is saved here.
  ResetClipCounter();
  for (const wchar_t* expected : {L"My Clip 1", L"My Clip 2", L"My Clip 3"}) {
    cClipMakeDialog dialog;
    Open(dialog, IDD_CLIP_MAKE);
    EXPECT_EQ(Text(dialog.GetHandle(), IDC_CLIP_NAME), expected);
    EXPECT_EQ(std::wstring(dialog.GetName().begin(), dialog.GetName().end()), expected);
    EXPECT_EQ(GetFocus(), Item(dialog, IDC_CLIP_NAME));
    // Of the two folders the fixture made, "Animals" and "Birds", the first is selected.
    EXPECT_EQ(W(dialog.GetSelectedFolder()), Clips() + L"\\Animals");
    // The template has no Cancel button.
    EXPECT_EQ(Item(dialog, IDCANCEL), nullptr);
    dialog.Destroy();
  }
}

TEST_F(MakePresetDialogs, NewFolderCreatesAndSelectsTheFolder) {
  cClipMakeDialog dialog;
  Open(dialog, IDD_CLIP_MAKE);
  cRenameConfirmDialog::Answer() = [](const cRenameConfirmDialog& asked, std::u16string& name) {
    EXPECT_EQ(asked.GetCaptionId(), IDS_NEW_FOLDER);
    EXPECT_EQ(asked.GetInitialName(), u"New Folder");
    name = u"Reptiles";
    return true;
  };
  // Sent as a button click, so the command's way to the handler is tested too; the cancelled round
  // below calls the handler directly.
  SendMessageW(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(IDC_NEW_FOLDER, BN_CLICKED),
               LPARAM(Item(dialog, IDC_NEW_FOLDER)));
  // The folder is made inside the selected one, "Animals", not at the top of the clip library.
  EXPECT_TRUE(Exists(Clips() + L"\\Animals\\Reptiles"));
  EXPECT_EQ(W(dialog.GetSelectedFolder()), Clips() + L"\\Animals\\Reptiles");
  // Cancelled: nothing made, the selection stays.
  cRenameConfirmDialog::Answer() = [](const cRenameConfirmDialog&, std::u16string&) { return false; };
  dialog.OnNewFolder();
  EXPECT_EQ(W(dialog.GetSelectedFolder()), Clips() + L"\\Animals\\Reptiles");
  dialog.Destroy();
}

TEST_F(MakePresetDialogs, NamesNoClipFileCanCarryKeepTheDialogOpen) {
  cClipMakeDialog dialog;
  Open(dialog, IDD_CLIP_MAKE);
  // In turn: nothing, only blanks, a path separator, a colon, and a device name that Windows
  // reserves whatever its case.
  for (const wchar_t* name : {L"", L"   ", L"a/b", L"x:y", L"con"}) {
    SCOPED_TRACE(std::string(name, name + wcslen(name)));
    messages.clear();
    TypeName(dialog, IDC_CLIP_NAME, name);
    // The focus is moved off the name box first, so finding it there afterwards shows that the
    // refusal put it back.
    SetFocus(Item(dialog, IDOK));
    dialog.OnOK();
    EXPECT_EQ(messages, (std::vector<std::int32_t>{IDS_CLIP_NAME_INVALID}));
    EXPECT_TRUE(IsWindow(dialog.GetHandle()));
    EXPECT_EQ(GetFocus(), Item(dialog, IDC_CLIP_NAME));
  }
  messages.clear();
  TypeName(dialog, IDC_CLIP_NAME, L"Leaf");
  EXPECT_EQ(dialog.GetName(), u"Leaf");
  dialog.OnOK();
  EXPECT_TRUE(messages.empty());
  // An accepted OK may already have closed the window.
  if (IsWindow(dialog.GetHandle())) dialog.Destroy();
}

// The document's Make Clip through the make-clip dialog and the clip writer, as the
// program's host does it; the replace question answers No.
class cClipHost : public EditorTest::cRecordingHost {
 public:
  bool AskMakeClip(std::u16string& folder, std::u16string& name) override {
    return AskClipFolderAndName(nullptr, folder, name);
  }
  bool MakeClipFromSelection(const char16_t* path, const std::vector<Morlaven::cMvObject*>& objects) override {
    return WriteClipReportingFailure(nullptr, path, objects);
  }
  void SelectClipFolder(const char16_t* folder) override { selected = folder; }
  // Answering No turns the replacement down, which makes the document ask for a name again.
  std::int32_t ShowMessageBox(const char16_t* text, std::uint32_t) override {
    questions.push_back(text);
    return IDNO;
  }
  std::u16string selected;
  std::vector<std::u16string> questions;
};

TEST_F(MakePresetDialogs, MakeClipAsksAgainForATakenNameAndWritesTheClip) {
  ResetClipCounter();
  cClipHost host;
  // The document code reaches the host through this global pointer. The host is a local, so the
  // pointer is cleared as soon as Make Clip is done.
  SetDocHost(&host);
  cMvDoc doc;
  ASSERT_TRUE(doc.NewBlank({200, 100}));
  doc.SelectionVector().push_back(
      EditorTest::Add(doc.GetScene().root, EditorTest::MakeImage(u"Fish", {20, 30, 60, 50})));
  // Takes the first name the dialog will propose, with five bytes that are checked again at the
  // end.
  MakeFile(Clips() + L"\\Animals\\My Clip 1.tmv", 5);

  // Posted, not sent: the timer callback returns first, and the dialog's own loop then handles the
  // click.
  auto ok = [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); };
  // The first OK accepts "My Clip 1", which is taken; after the No the dialog opens again with "My
  // Clip 2", and the second OK accepts that.
  cDialogSteps::steps = {ok, ok};
  cDialogSteps::Start();
  doc.MakeClip();
  SetDocHost(nullptr);

  EXPECT_EQ(cDialogSteps::seen, (std::vector<std::wstring>{L"Clip Make", L"Clip Make"}));
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(host.questions[0], u"'My Clip 1' " + std::u16string(GetUIText(IDS_FILE_ALREADY_EXIST_DO_YOU_REPLACE)));
  // The taken clip is untouched; the next name was written and its folder selected.
  EXPECT_EQ(cScratchFolder::ReadBytes(U16(Clips() + L"\\Animals\\My Clip 1.tmv")), std::string(5, 'x'));
  Morlaven::cMvScene scene;
  Morlaven::cMvFile file;
  ASSERT_TRUE(file.LoadDocument(U16(Clips() + L"\\Animals\\My Clip 2.tmv").c_str(), scene));
  // The clip has the size of the object, not of the 200 x 100 document: 60 - 20 = 40 wide and 50 -
  // 30 = 20 high.
  EXPECT_EQ(scene.width, 40);
  EXPECT_EQ(scene.height, 20);
  ASSERT_EQ(scene.root.children.size(), 1u);
  EXPECT_EQ(EditorTest::Narrow(scene.root.children[0]->name.c_str()), "Fish");
  EXPECT_EQ(host.selected, U16(Clips() + L"\\Animals"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(MakePresetDialogs, AClipThatCannotBeWrittenIsReportedAndTheOlderOneStays) {
  auto image = EditorTest::MakeImage(u"Fish", {0, 0, 10, 10});
  const std::wstring path = Clips() + L"\\Animals\\Old.tmv";
  // Writes the older clip through the same function, so its bytes are those of a real clip and the
  // path is known to be writable.
  ASSERT_TRUE(WriteClipReportingFailure(nullptr, U16(path).c_str(), {image.get()}));
  const std::string before = cScratchFolder::ReadBytes(U16(path));
  // Held open without sharing: it can be neither replaced nor moved aside.
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  // The handle shares reading only, so opening the file for writing, deleting it or renaming it
  // fails until the handle is closed.
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Another name and size, so the bytes would differ if the write had gone through.
  auto bigger = EditorTest::MakeImage(u"Whale", {0, 0, 30, 30});
  EXPECT_FALSE(WriteClipReportingFailure(nullptr, U16(path).c_str(), {bigger.get()}));
  CloseHandle(held);
  EXPECT_EQ(messages, (std::vector<std::int32_t>{IDS_CLIP_NOT_SAVED}));
  EXPECT_EQ(cScratchFolder::ReadBytes(U16(path)), before);
  // Nothing visible is no failure to report.
  messages.clear();
  auto empty = std::make_unique<Morlaven::cMvImage>();
  // A default image has nothing to draw: the call still returns false, but without a message.
  EXPECT_FALSE(WriteClipReportingFailure(nullptr, U16(Clips() + L"\\Animals\\None.tmv").c_str(), {empty.get()}));
  EXPECT_TRUE(messages.empty());
}

// ---- the make-brush dialog

Painter::cPicture BrushPicture() {
  // A 30 x 20 selection with the 5-pixel margin the document adds.
  Painter::cPicture picture;
  // 30 + 2 * 5 = 40 wide and 20 + 2 * 5 = 30 high.
  picture.Create32(40, 30);
  picture.Fill(0);
  // Rows 5 to 24 and columns 5 to 34 are painted, which is the 30 x 20 selection; the rest stays
  // 0.
  for (int y = 5; y < 25; ++y)
    for (int x = 5; x < 35; ++x) picture.SetPixel({x, y}, 0xFF3060C0u);
  return picture;
}

TEST_F(MakePresetDialogs, ABrushGoesIntoTheChosenCategory) {
  MakeFile(root + L"\\docs\\Library\\User\\Brushes\\Soft.mvb");
  MakeFile(root + L"\\docs\\Library\\User\\Brushes\\Hard.mvb");
  // A folder with the brush extension is no category. That leaves "Hard", "Soft" and the create
  // entry, the three counted below.
  MakeDir(root + L"\\docs\\Library\\User\\Brushes\\Folder.mvb");
  // Lower case on purpose: the current category is matched to the file "Soft" without regard to
  // case.
  brushes.current = u"soft";
  cBrushMakeDialog dialog(brushes);
  dialog.picture = BrushPicture();
  Open(dialog, IDD_TOOL_BRUSH_MAKE);
  const std::vector<Container::cWideString> entries = dialog.GetEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(W(entries.back()), L"Create a category");
  EXPECT_EQ(W(dialog.GetCategory()), L"Soft");
  EXPECT_EQ(GetFocus(), Item(dialog, IDC_IMAGE_NAME));
  EXPECT_EQ(dialog.GetPreview().GetCanvas().width, 40);

  TypeName(dialog, IDC_IMAGE_NAME, L"Leaf");
  dialog.OnOK();
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(brushes.brushes.size(), 1u);
  const Morlaven::cImageBrush& brush = *brushes.brushes[0];
  EXPECT_EQ(W(brush.BrushName), L"Leaf");
  EXPECT_EQ(brush.BrushType, 1);
  // The longer side of the 40 x 30 picture, margin included.
  EXPECT_EQ(brush.Diameter, 40);
  ASSERT_EQ(brush.brushImages.size(), 1u);
  EXPECT_EQ(brush.brushImages[0].picture.width, 40);
  EXPECT_EQ(brush.brushImages[0].picture.height, 30);
  // The append comes before the rebuild, so the rebuilt list can show the new brush. There is no
  // "select", as the set dialog was already on this category.
  EXPECT_EQ(brushes.log, (std::vector<std::string>{"append to soft", "rebuild"}));
  if (IsWindow(dialog.GetHandle())) dialog.Destroy();
}

TEST_F(MakePresetDialogs, WithoutACategoryOKAsksForOneFirst) {
  cBrushMakeDialog dialog(brushes);
  dialog.picture = BrushPicture();
  Open(dialog, IDD_TOOL_BRUSH_MAKE);
  // With no brush files in the folder, the create entry stands alone.
  ASSERT_EQ(dialog.GetEntries().size(), 1u);
  EXPECT_EQ(W(dialog.GetEntries()[0]), L"Create a category");
  TypeName(dialog, IDC_IMAGE_NAME, L"Leaf");

  // Cancelled: the dialog stays, nothing added.
  brushes.newNames = {u""};
  dialog.OnOK();
  // The request is logged before it is answered, so a cancelled one leaves its line too.
  EXPECT_EQ(brushes.log, (std::vector<std::string>{"new category"}));
  EXPECT_TRUE(brushes.brushes.empty());
  EXPECT_TRUE(IsWindow(dialog.GetHandle()));

  // Given: the category is made, chosen and takes the brush.
  brushes.newNames = {u"Mine"};
  dialog.OnOK();
  EXPECT_EQ(W(dialog.GetCategory()), L"Mine");
  ASSERT_EQ(brushes.brushes.size(), 1u);
  EXPECT_EQ(brushes.log.back(), "rebuild");
  // Read from the end of the log, because the earlier cancelled request and the new one stand
  // before these two lines.
  EXPECT_EQ(brushes.log[brushes.log.size() - 2], "append to Mine");
  if (IsWindow(dialog.GetHandle())) dialog.Destroy();
}

TEST_F(MakePresetDialogs, TheCategoryComboFollowsTheSetDialog) {
  MakeFile(root + L"\\docs\\Library\\User\\Brushes\\Soft.mvb");
  brushes.current = u"Shipped";  // a category without a user file
  cBrushMakeDialog dialog(brushes);
  Open(dialog, IDD_TOOL_BRUSH_MAKE);
  // The current category has no entry to match, so nothing is selected, rather than the first
  // entry.
  EXPECT_EQ(dialog.GetCombo().GetCurSel(), -1);
  EXPECT_TRUE(dialog.GetCategory().IsEmpty());

  // Choosing an entry shows that category in the set dialog.
  dialog.GetCombo().SetCurSel(0);
  dialog.OnCategoryChanged();
  // One change of the combo asks the set dialog exactly once.
  EXPECT_EQ(brushes.log, (std::vector<std::string>{"select Soft"}));

  // The create entry, cancelled: the combo shows what it showed.
  brushes.newNames = {u""};
  dialog.GetCombo().SetCurSel(1);
  dialog.OnCategoryChanged();
  // Index 1 is the create entry. It must not stay selected after a cancel, or the combo would show
  // an action as if it were a category.
  EXPECT_EQ(dialog.GetCombo().GetCurSel(), 0);
  EXPECT_EQ(W(dialog.GetCategory()), L"Soft");

  // Created, then the dialog cancelled: the category was made in the set dialog and stays.
  brushes.newNames = {u"Wet"};
  dialog.GetCombo().SetCurSel(1);
  dialog.OnCategoryChanged();
  EXPECT_EQ(W(dialog.GetCategory()), L"Wet");
  EXPECT_EQ(W(brushes.current), L"Wet");
  dialog.OnCancel();
  EXPECT_TRUE(brushes.brushes.empty());
  // Cancelling drops the brush only; it does not set the category back.
  EXPECT_EQ(W(brushes.current), L"Wet");

  // An empty name is refused with the focus in the name box.
  TypeName(dialog, IDC_IMAGE_NAME, L"  ");
  dialog.OnOK();
  // Two blanks count as an empty name.
  EXPECT_EQ(messages, (std::vector<std::int32_t>{IDS_PRESET_NAME_EMPTY}));
  EXPECT_TRUE(brushes.brushes.empty());
  if (IsWindow(dialog.GetHandle())) dialog.Destroy();
}

// ---- the make-frame dialog

TEST_F(MakePresetDialogs, AFrameNameTakenInTheCategoryIsRefused) {
  MakeFile(root + L"\\docs\\Library\\User\\Frames\\Wood.mvsf");
  MakeFile(root + L"\\docs\\Library\\User\\Frames\\Metal.mvsf");
  // The names already in the category, against which the typed one is compared.
  frames.names = {u"Oak", u"Pine"};
  Style::cStyle::cFrame built;
  built.margins[0] = 7;
  built.frameKind = 0;
  built.source.Create32(12, 8);
  built.source.Fill(0xFF808080u);
  // The dialog gets a pointer to a local frame, so that frame must outlive it.
  cFrameMakeDialog dialog(frames, &built);
  Open(dialog, IDD_TOOL_FRAME_MAKE);
  // Without a name the first entry is chosen.
  EXPECT_EQ(dialog.GetCombo().GetCurSel(), 0);
  EXPECT_FALSE(dialog.GetCategory().IsEmpty());
  EXPECT_EQ(dialog.GetPreview().GetCanvas().width, 12);

  // Differs from "Oak" in case only and is refused all the same.
  TypeName(dialog, IDC_IMAGE_NAME, L"oAK");
  // Moved off the name box, so the check below shows that the refusal brought the focus back.
  SetFocus(Item(dialog, IDOK));
  dialog.OnOK();
  EXPECT_EQ(messages, (std::vector<std::int32_t>{IDS_LIBRARY_NAME_DUPLICATED_MESSAGE}));
  EXPECT_EQ(GetFocus(), Item(dialog, IDC_IMAGE_NAME));
  EXPECT_TRUE(frames.frames.empty());
  EXPECT_TRUE(IsWindow(dialog.GetHandle()));

  messages.clear();
  TypeName(dialog, IDC_IMAGE_NAME, L"Birch");
  dialog.OnOK();
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(frames.frames.size(), 1u);
  EXPECT_EQ(W(frames.frames[0]->name), L"Birch");
  // The appended frame is owned by the link and is another object than the local one, yet it
  // carries the same margin and kind along with the typed name.
  EXPECT_EQ(frames.frames[0]->margins[0], 7);
  EXPECT_EQ(frames.frames[0]->frameKind, 0);
  EXPECT_EQ(frames.log.back(), "rebuild");
  if (IsWindow(dialog.GetHandle())) dialog.Destroy();
}

}  // namespace
