// The application's document list with doubles for the windows around it: frames,
// message boxes, the progress dialog and the open dialog are recorded; documents,
// files and the close question's state are the real ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/app_documents.h"
#include "document/group.h"
#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "fileformats/pictures/bmp_file.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/recent_files.h"
#include "foundation/text_table.h"
#include "resources/identifier_table.h"
#include "resources/resource_ids.h"
#include "settings/program_settings.h"

namespace {

// Units outside ASCII all become '?', so two different non-ASCII texts can compare equal; the
// expected texts in these tests are ASCII.
std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += static_cast<char>(c < 128 ? c : '?');
  return out;
}
std::string Narrow(const Container::cWideString& text) { return Narrow(text.View()); }

// Reads BMP data whatever the name, so a file without an extension opens.
class cAnyNameFactory : public PictureFile::cPictureFileFactory {
 public:
  // The base factory chooses first, and the BMP reader is used only when it returns null. The
  // reader then still has to accept the file's contents.
  std::unique_ptr<PictureFile::cPictureFile> CreateFile(const char16_t* path) override {
    if (std::unique_ptr<PictureFile::cPictureFile> file = cPictureFileFactory::CreateFile(path)) return file;
    return std::make_unique<PictureFile::cBitmapFile>();
  }
};

// A view in an editing frame whose end tells the application, as the real frame does.
class cFrameView : public Pattern::cView {
 public:
  // The reference to the application's list is kept because cHost::DestroyViewFrame needs it to
  // hand the document back when the frame ends.
  cFrameView(cAppDocuments& documents, cMvDoc& document) : documents(documents), document(&document) {}
  cAppDocuments& documents;
  cMvDoc* document;
};

class cHost : public cMvDocHost {
 public:
  cMvDoc* GetActiveDocument() override { return nullptr; }
  cMvDocTool* GetCurrentTool() override { return nullptr; }
  void OnDocumentUpdate(cMvDoc&, Pattern::cView*, std::uint32_t, void*) override {}
  void SetDocumentFrameTitles(const cMvDoc&, const char16_t*) override {}
  PictureFile::cPictureFileFactory& GetPictureFileFactory() override { return factory; }
  cMvCloseState& GetCloseState() override { return closeState; }
  // Records the question and the "all" buttons flag, then gives the scripted reply: the front of
  // answers, which is not removed, or 7 (No) when none is set. Yes to all is never chosen.
  std::int32_t AskCloseQuestion(const char16_t* text, bool showAll, bool& yesAll, bool& noAll) override {
    questions.push_back(Narrow(std::u16string_view(text)));
    showAllButtons.push_back(showAll);
    yesAll = false;
    noAll = answerNoToAll;
    return answers.empty() ? 7 /* IDNO */ : answers.front();
  }
  // Plays the end of a real frame. A view that is not a cFrameView is refused and stays alive. The
  // document is handed back before the delete, because both pointers for that call are read from
  // the frame.
  bool DestroyViewFrame(Pattern::cView& view) override {
    auto* frame = dynamic_cast<cFrameView*>(&view);
    if (!frame) return false;
    // The frame's final destruction hands its document back to the application.
    frame->documents.CloseDocument(frame->document);
    delete frame;
    ++framesDestroyed;
    return true;
  }

  // The documents get this factory through GetPictureFileFactory, which is how a file named README
  // can be read as a BMP.
  cAnyNameFactory factory;
  cMvCloseState closeState;
  std::vector<std::string> questions;
  std::vector<bool> showAllButtons;
  std::vector<std::int32_t> answers;  // the first one answers every question
  bool answerNoToAll = false;
  int framesDestroyed = 0;
};

class cProgress : public cAppOpenProgress {
 public:
  explicit cProgress(std::vector<std::string>& log, int cancelAfterPumps)
      : log(log), cancelAfterPumps(cancelAfterPumps) {}
  // Logging the destruction lets a test check that the dialog goes away after the last position
  // was set.
  ~cProgress() override { log.push_back("progress destroyed"); }
  void SetPosition(std::int32_t p) override { log.push_back("position " + std::to_string(p)); }
  void SetText(const char16_t* text) override { log.push_back("text " + Narrow(std::u16string_view(text))); }
  // Counts the call first and then decides. With cancelAfterPumps at 2 the results are false,
  // true, true; at 0 the second condition keeps it from ever cancelling.
  bool PumpAndCheckCancel() override { return ++pumps >= cancelAfterPumps && cancelAfterPumps > 0; }
  std::vector<std::string>& log;
  int cancelAfterPumps;
  int pumps = 0;
};

// Connects a real cAppDocuments to the doubles. Its hooks write to log, messages and the counters,
// while framesWork, cancelAfterPumps and active are read when a hook runs, so a test can change
// them at any point after SetUp.
class AppDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    language.LoadFallbackTable(kEnglishTexts, kEnglishTextCount);
    g_language = &language;
    SetDocHost(&host);
    // The seed and the test's name go into the path to keep one test's files apart from another's.
    dir = std::filesystem::temp_directory_path() /
          ("mv_app_documents_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    cAppDocumentHooks& h = documents.Hooks();
    // The call is logged before framesWork is looked at, so a refused frame leaves a "frame" entry
    // too. On success the new view is freed later by cHost::DestroyViewFrame.
    h.openEditingFrame = [this](cMvDoc& d) {
      log.push_back("frame " + Narrow(d.GetTitle()));
      if (!framesWork) return false;
      d.AddView(new cFrameView(documents, d));
      return true;
    };
    h.activateFrame = [this](cMvDoc& d) { log.push_back("activate " + Narrow(d.GetTitle())); };
    h.paintFrame = [this](cMvDoc& d) { log.push_back("paint " + Narrow(d.GetTitle())); };
    h.message = [this](const char16_t* text) { messages.push_back(Narrow(std::u16string_view(text))); };
    h.recentFilesChanged = [this] { ++recentRefills; };
    h.activeDocument = [this] { return active; };
    h.openProgress = [this](std::int32_t count) {
      log.push_back("progress 0.." + std::to_string(count));
      return std::make_unique<cProgress>(log, cancelAfterPumps);
    };
  }
  void TearDown() override {
    // Empties the list while the host and the language are still set. It also has to come before
    // the fixture's own destruction: log and messages are declared after documents and therefore
    // die before it, yet the hooks write to them.
    documents.DiscardAllDocuments();
    SetDocHost(nullptr);
    g_language = nullptr;
    std::error_code ec;
    // The error_code overload does not throw, so a directory that cannot be removed does not fail
    // the test.
    std::filesystem::remove_all(dir, ec);
  }
  Container::cWideString PathOf(const std::string& name) {
    return Container::cWideString((dir / name).u16string().c_str());
  }
  // A small BMP file.
  Container::cWideString Picture(const std::string& name, std::uint32_t color = 0xFF336699u) {
    Painter::cPicture picture;
    picture.Create32(3, 2);
    picture.Fill(color);
    PictureFile::cBitmapFile file;
    // Saved under a .bmp name and renamed afterwards, so the writer never sees the wanted name,
    // which may have no extension.
    std::filesystem::path tmp = dir / "tmp.bmp";
    EXPECT_TRUE(file.Save(picture, Container::cWideString(tmp.u16string().c_str()).c_str()));
    std::filesystem::rename(tmp, dir / name);
    return PathOf(name);
  }
  // Adds the view directly instead of through the openEditingFrame hook, so log gets no "frame"
  // entry. The modified flag decides whether closing this document asks a question.
  cMvDoc* Blank(const char16_t* title, bool modified) {
    cMvDoc* d = documents.CreateEmptyDocument({4, 3});
    EXPECT_NE(d, nullptr);
    d->SetTitle(title);
    d->AddView(new cFrameView(documents, *d));
    if (modified) d->SetModified(true);
    return d;
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < documents.GetCount(); ++i) titles.push_back(Narrow(documents.GetDocument(i)->GetTitle()));
    return titles;
  }

  cLanguage language;
  cHost host;
  cProgramSettings settings;
  cRecentFileList recent;
  // Handed to documents below and shared with it: tests set the number here and read back what the
  // list has used.
  std::int32_t counter = 0;
  // Members are initialised in the order of declaration, so settings, recent and counter have to
  // stay above this line.
  cAppDocuments documents{settings, recent, counter};
  std::filesystem::path dir;
  std::vector<std::string> log;
  std::vector<std::string> messages;
  int recentRefills = 0;
  bool framesWork = true;
  int cancelAfterPumps = 0;
  cMvDoc* active = nullptr;
};

TEST_F(AppDocuments, OpeningRecordsTheFileAndSelectsTheTopmostVisibleLayer) {
  const Container::cWideString path = Picture("photo.bmp");
  cMvDoc* d = documents.OpenDocument(path);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(documents.GetCount(), 1u);
  EXPECT_EQ(Narrow(settings.lastDocument), Narrow(path));
  ASSERT_EQ(recent.GetCount(), 1u);
  EXPECT_EQ(Narrow(recent.GetEntries().front()), Narrow(path));
  EXPECT_EQ(recentRefills, 1);
  // A newly opened document gets a frame and then a paint, in that order, and no separate
  // activation.
  EXPECT_EQ(log, (std::vector<std::string>{"frame photo.bmp", "paint photo.bmp"}));
  ASSERT_EQ(d->GetSelection().size(), 1u);
  // The last child of the root is the topmost layer, so it is the one expected in the selection.
  EXPECT_EQ(d->GetSelection()[0], d->GetScene().root.children.back().get());
  EXPECT_TRUE(messages.empty());
}

TEST_F(AppDocuments, ReopenDifferingInCaseActivatesWithoutTouchingTheLastDocument) {
  const Container::cWideString path = Picture("photo.bmp");
  cMvDoc* d = documents.OpenDocument(path);
  ASSERT_NE(d, nullptr);
  // These two values are markers: if reopening recorded the file again, lastDocument would change
  // and photo.bmp would move in front of newer.bmp.
  settings.lastDocument = u"elsewhere.bmp";
  recent.Add(u"newer.bmp");
  log.clear();
  // Only the spelling differs. The match is made against the open documents, so it also holds
  // where the file system tells the two names apart.
  Container::cWideString upper = PathOf("PHOTO.Bmp");
  EXPECT_EQ(documents.OpenDocument(upper), d);
  EXPECT_EQ(documents.GetCount(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"activate photo.bmp"}));
  EXPECT_EQ(Narrow(settings.lastDocument), "elsewhere.bmp");
  EXPECT_EQ(Narrow(recent.GetEntries().front()), "newer.bmp");
  EXPECT_EQ(recentRefills, 1);
  // The recent-file command still sets "LastDocument" for an open document.
  documents.OpenRecentFile(1);
  // Index 1 is photo.bmp because the list counts from 0 and newer.bmp was added in front of it.
  EXPECT_EQ(Narrow(settings.lastDocument), Narrow(path));
  EXPECT_EQ(documents.GetCount(), 1u);
  documents.OpenRecentFile(2);  // beyond the list: nothing
  EXPECT_EQ(documents.GetCount(), 1u);
}

TEST_F(AppDocuments, ThreeFilesWithTheSecondUnreadableShowOneMessageAndOpenTheThird) {
  const Container::cWideString a = Picture("a.bmp"), c = Picture("c.bmp");
  std::ofstream(dir / "b.bmp", std::ios::binary) << "not a picture";
  const Container::cWideString b = PathOf("b.bmp");
  // The result is true although the second file fails; that failure is reported through the
  // message hook instead.
  EXPECT_TRUE(documents.OpenDocuments({a, b, c}));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"a.bmp", "c.bmp"}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Failed to open the document.\r\n\"" + Narrow(b) + "\"\r\nUnknown file format.");
  EXPECT_EQ(Narrow(settings.lastDocument), Narrow(c));
  EXPECT_EQ(log.front(), "progress 0..3");
  EXPECT_EQ(log.back(), "progress destroyed");
  EXPECT_NE(std::find(log.begin(), log.end(), "text " + Narrow(b)), log.end());
  // The position reaches the full count of 3 because the failed file counts as a step too. The
  // entry after it is the dialog's destruction.
  EXPECT_EQ(log[log.size() - 2], "position 3");
}

TEST_F(AppDocuments, CancellingTheProgressStopsBeforeTheNextFile) {
  const Container::cWideString a = Picture("a.bmp"), b = Picture("b.bmp"), c = Picture("c.bmp");
  cancelAfterPumps = 2;  // the pump after the first file
  documents.OpenDocuments({a, b, c});
  // The first pump returns false and a.bmp opens; the second returns true, so b.bmp and c.bmp are
  // not tried. Cancelling is no error and shows no message.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"a.bmp"}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(AppDocuments, AFileThatCannotBeReadOrFramedLeavesNothingInTheList) {
  EXPECT_EQ(documents.OpenDocument(PathOf("missing.bmp")), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Failed to open the document.\r\n\"" + Narrow(PathOf("missing.bmp")) + "\"\r\nCannot open the file.");
  // From here the file reads well but the hook refuses the frame, so the document already made has
  // to be taken out of the list again.
  framesWork = false;
  EXPECT_EQ(documents.OpenDocument(Picture("a.bmp")), nullptr);
  EXPECT_EQ(documents.GetCount(), 0u);
  ASSERT_EQ(messages.size(), 2u);
  // A file read but not framed has no reason of the file's to give.
  EXPECT_EQ(messages[1], "Failed to open the document.\r\n\"" + Narrow(PathOf("a.bmp")) + "\"");
  // The last document and the recent files are recorded only for an opening that succeeds
  // completely; neither failure above left a trace.
  EXPECT_TRUE(settings.lastDocument.IsEmpty());
  EXPECT_EQ(recent.GetCount(), 0u);
}

TEST_F(AppDocuments, SceneCopiesAreTitledWithTheNextNumber) {
  struct Case {
    std::string sourcePath;  // empty: never saved
    std::int32_t counter;
    // The number goes before the extension, which starts at the last dot of the file name:
    // scan.final.jpg with counter 0 becomes "scan.final 1.jpg". Dots in the folder's name play no
    // part.
    std::string title;
  } cases[] = {
      {"", 2, "Untitled 3"},
      {"photo.png", 2, "photo 3.png"},
      {"my.pictures/scan.final.jpg", 0, "scan.final 1.jpg"},
  };
  for (const Case& c : cases) {
    cMvDoc source;
    ASSERT_TRUE(source.NewBlank({6, 5}));
    // Gives the scene a layer, so that the copy has something to select at the end of the loop.
    source.GetScene().root.AddChild(std::make_unique<Morlaven::cMvImage>());
    if (!c.sourcePath.empty()) source.SetPath(PathOf(c.sourcePath).c_str());
    counter = c.counter;
    ASSERT_TRUE(documents.CreateDocumentFromScene(source, nullptr));
    // The copies of earlier rows stay open, so the newest one is the last in the list.
    cMvDoc* copy = documents.GetDocument(documents.GetCount() - 1);
    EXPECT_EQ(Narrow(copy->GetTitle()), c.title);
    // The title comes from the source's path, but the copy itself has no path and counts as never
    // saved.
    EXPECT_TRUE(copy->GetPath().IsEmpty());
    EXPECT_EQ(counter, c.counter + 1);
    EXPECT_FALSE(copy->IsModified());
    ASSERT_EQ(copy->GetSelection().size(), 1u);
    EXPECT_EQ(copy->GetSelection()[0], copy->GetScene().root.children.back().get());
  }
}

TEST_F(AppDocuments, ASceneCopyCropsToAGivenRectangleAndGoesWhenItsFrameFails) {
  cMvDoc source;
  ASSERT_TRUE(source.NewBlank({10, 8}));
  // Left and right are both 3, so the width is 0. Such a rectangle is treated like none: the copy
  // keeps the full width of 10 and is not marked modified.
  const cRect empty{3, 2, 3, 6};
  ASSERT_TRUE(documents.CreateDocumentFromScene(source, &empty));
  EXPECT_EQ(documents.GetDocument(0)->GetScene().width, 10);
  EXPECT_FALSE(documents.GetDocument(0)->IsModified());
  const cRect crop{2, 1, 7, 4};
  ASSERT_TRUE(documents.CreateDocumentFromScene(source, &crop));
  cMvDoc* cropped = documents.GetDocument(1);
  // The size is right minus left and bottom minus top: 7 - 2 = 5 and 4 - 1 = 3. A real crop marks
  // the copy as modified, unlike a plain one.
  EXPECT_EQ(cropped->GetScene().width, 5);
  EXPECT_EQ(cropped->GetScene().height, 3);
  EXPECT_TRUE(cropped->IsModified());
  framesWork = false;
  EXPECT_FALSE(documents.CreateDocumentFromScene(source, nullptr));
  EXPECT_EQ(documents.GetCount(), 2u);
  // Two copies succeeded and the third failed for want of a frame, yet all three took a number.
  EXPECT_EQ(counter, 3);  // the number stays used
}

TEST_F(AppDocuments, CloseAllKeepingOneThenCancelLeavesTheKeptOneForTheExit) {
  // The kept one is met first, before the question that is cancelled.
  Blank(u"second", true);
  Blank(u"clean", false);
  cMvDoc* kept = Blank(u"kept", true);
  // The frames' drawing is held only once every question is answered, and until the
  // last frame has gone: (questions asked, frames gone) at each call.
  std::vector<std::string> holds;
  documents.Hooks().holdDrawing = [&](bool hold) {
    holds.push_back(std::string(hold ? "hold " : "free ") + std::to_string(host.questions.size()) + " " +
                    std::to_string(host.framesDestroyed));
  };
  host.answers = {2};  // Cancel
  EXPECT_FALSE(documents.CloseAllDocuments(kept));
  EXPECT_TRUE(holds.empty()) << "a cancelled close held the frames' drawing";
  // The list is walked from its end: "kept" is passed over, "clean" has no changes to ask about,
  // and "second" gets the only question.
  EXPECT_EQ(host.questions, (std::vector<std::string>{"'second'\r\nSave changes now?"}));
  EXPECT_EQ(host.showAllButtons, (std::vector<bool>{true}));
  // A Cancel leaves every document open, the clean one too.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"second", "clean", "kept"}));
  EXPECT_FALSE(host.closeState.closingSeveral);
  EXPECT_FALSE(host.closeState.noToAll);
  // The exit asks about both, the kept one too, and frees them.
  host.questions.clear();
  // One entry is enough, because the host gives the front answer to every question.
  host.answers = {7};  // No
  EXPECT_TRUE(documents.CloseAllDocuments(nullptr));
  ASSERT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(host.questions[0].substr(0, 6), "'kept'");
  EXPECT_EQ(documents.GetCount(), 0u);
  EXPECT_EQ(host.framesDestroyed, 3);
  // Both questions were asked before drawing was held with no frame gone, and it was freed after
  // the third. The earlier cancelled close had destroyed none, so the frame count starts at 0.
  EXPECT_EQ(holds, (std::vector<std::string>{"hold 2 0", "free 2 3"}));
}

TEST_F(AppDocuments, CloseAllButThisAndNoToAll) {
  Blank(u"one", true);
  cMvDoc* keep = Blank(u"two", false);
  Blank(u"three", true);
  Blank(u"four", true);
  // The command takes the active document as the one to keep.
  active = keep;
  host.answerNoToAll = true;
  EXPECT_TRUE(documents.OnCommand(ID_FILE_CLOSE_ALL_BUT_THIS));
  // No to all at the first question closes the rest unasked and unsaved.
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"two"}));
  // The choice is cleared once the run ends; left set, it would let a later close drop changes
  // without asking.
  EXPECT_FALSE(host.closeState.noToAll);
  // The walk from the end asks about "four" only, yet "one" is still activated once although it
  // gets no question.
  EXPECT_EQ(std::count(log.begin(), log.end(), "activate one"), 1);
  bool enabled = true;
  // The return value says that the command is known here; the state comes back through enabled. It
  // is set to true beforehand so that the false has to be written by the call. With one document
  // left there is nothing else to close.
  EXPECT_TRUE(documents.OnUpdateCommand(ID_FILE_CLOSE_ALL_BUT_THIS, enabled));
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(documents.OnUpdateCommand(ID_FILE_CLOSE_ALL, enabled));
  EXPECT_TRUE(enabled);
}

TEST_F(AppDocuments, CloseAllButThisIsEnabledByTheActiveChildsKind) {
  bool editing = true;
  documents.Hooks().activeChildIsEditingFrame = [&] { return editing; };
  Blank(u"a", false);
  Blank(u"b", false);
  bool enabled = false;
  EXPECT_TRUE(documents.OnUpdateCommand(ID_FILE_CLOSE_ALL_BUT_THIS, enabled));
  EXPECT_TRUE(enabled);
  editing = false;  // the home or browse frame
  documents.OnUpdateCommand(ID_FILE_CLOSE_ALL_BUT_THIS, enabled);
  EXPECT_FALSE(enabled);
  // With two documents the kind of the active child decided: true for an editing frame, false
  // otherwise. With a third the command is enabled although editing is still false.
  Blank(u"c", false);
  documents.OnUpdateCommand(ID_FILE_CLOSE_ALL_BUT_THIS, enabled);
  EXPECT_TRUE(enabled);
}

TEST_F(AppDocuments, ClosingTheActiveDocumentAsksAndCancelKeepsIt) {
  cMvDoc* a = Blank(u"a", true);
  Blank(u"b", false);
  int refreshes = 0;
  documents.Hooks().afterCloseActive = [&] { ++refreshes; };
  active = a;
  host.answers = {2};
  documents.OnCommand(ID_FILE_CLOSE);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"a", "b"}));
  host.answers = {7};
  documents.OnCommand(ID_FILE_CLOSE);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"b"}));
  // The hook runs after each close command, so the cancelled one counts as well.
  EXPECT_EQ(refreshes, 2);
  // A document outside the list is left alone.
  cMvDoc stranger;
  // This document lives on the stack, so deleting it as if it were a listed one would be fatal.
  documents.CloseDocument(&stranger);
  EXPECT_EQ(documents.GetCount(), 1u);
}

// Close with the batch frame active destroys the frame, whether its view binds one of its
// own documents (outside the list) or none (its file list), and closes no listed document.
TEST_F(AppDocuments, ClosingWithTheBatchFrameActiveDestroysTheFrameOnly) {
  Blank(u"a", true);
  cMvDoc own;
  // The cast gives both elements the same pointer type; a bare nullptr would keep the list's type
  // from being deduced.
  for (cMvDoc* bound : {static_cast<cMvDoc*>(nullptr), &own}) {
    SCOPED_TRACE(bound ? "bound document" : "file list");
    int destroyed = 0;
    documents.Hooks().activeChildIsBatchFrame = [] { return true; };
    documents.Hooks().batchDocument = [bound] { return bound; };
    documents.Hooks().destroyBatchFrame = [&] { ++destroyed; };
    active = bound;
    documents.OnCommand(ID_FILE_CLOSE);
    EXPECT_EQ(destroyed, 1);
    // "a" is modified and still listed, so the command ended with the batch frame and did not go
    // on to close a document.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a"}));
  }
  // With another child active the frame stays.
  int destroyed = 0;
  documents.Hooks().activeChildIsBatchFrame = [] { return false; };
  documents.Hooks().destroyBatchFrame = [&] { ++destroyed; };
  active = nullptr;
  documents.OnCommand(ID_FILE_CLOSE);
  EXPECT_EQ(destroyed, 0);
}

TEST_F(AppDocuments, OneExtensionlessFileChosenInTheOpenDialogOpens) {
  const Container::cWideString readme = Picture("README");
  cAppOpenDialogRequest seen;
  std::size_t call = 0;
  std::u16string next;
  // Keeps the request for the checks below and answers with whatever next holds at the time of the
  // call.
  documents.Hooks().askOpenFiles = [&](const cAppOpenDialogRequest& r, std::u16string& buffer) {
    seen = r;
    buffer = next;
    ++call;
    return true;
  };
  // The two zeros are appended one by one, because the conversion from c_str() stops at the first
  // zero and would lose the end of the list.
  next = std::u16string(readme.c_str()) + u'\0' + u'\0';
  documents.ShowOpenDialog();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"README"}));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(seen.flags, 0x880206u);
  EXPECT_EQ(Narrow(seen.defaultExtension), "tmv");
  // No document is active yet, so the dialog has no file to start from.
  EXPECT_TRUE(seen.initialFile.empty());
  // The active document's path starts the next dialog.
  active = documents.GetDocument(0);
  next = std::u16string(u"/nowhere/x.bmp") + u'\0' + u'\0';
  documents.OnCommand(ID_HOME_FILE_OPEN);
  EXPECT_EQ(Narrow(seen.initialFile), Narrow(readme));
  // One failed file chosen alone: one message, with the path and the reason.
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Failed to open the document.\r\n\"/nowhere/x.bmp\"\r\nCannot open the file."}));
  EXPECT_EQ(call, 2u);
}

TEST(OpenDialogBuffer, SplitsByLayout) {
  using V = std::vector<std::string>;
  struct Case {
    // Lengths are given because a plain literal would end at its first zero: C:\pics\README is 14
    // units, plus two zeros makes 16. With several names the first part is the folder, joined to
    // each name without doubling the backslash of C:\.
    std::u16string buffer;
    V paths;
  } cases[] = {
      {std::u16string(u"C:\\pics\\README\0\0", 16), {"C:\\pics\\README"}},
      {std::u16string(u"C:\\pics\\a.jpg\0\0", 15), {"C:\\pics\\a.jpg"}},
      {std::u16string(u"C:\\pics\0a.jpg\0README\0\0", 22), {"C:\\pics\\a.jpg", "C:\\pics\\README"}},
      {std::u16string(u"C:\\\0a.jpg\0b\0\0", 13), {"C:\\a.jpg", "C:\\b"}},
      {std::u16string(u"\0\0", 2), {}},
      {u"", {}},
      {u"C:\\no\\final\\nul", {"C:\\no\\final\\nul"}},
  };
  for (const Case& c : cases) {
    V got;
    for (const Container::cWideString& p : SplitOpenDialogBuffer(c.buffer)) got.push_back(Narrow(p));
    EXPECT_EQ(got, c.paths) << Narrow(std::u16string_view(c.buffer));
  }
}

TEST(RecycleBuffer, HoldsAtMost258UnitsAndNeverCuts) {
  for (std::size_t length : {1u, 257u, 258u, 259u, 300u}) {
    const std::u16string path(length, u'p');
    char16_t buffer[260];
    // The filler shows which units were written: a refused path must leave the first one as it
    // was.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    const bool ok = MakeRecycleBuffer(path.c_str(), buffer);
    EXPECT_EQ(ok, length <= 258) << length;
    if (ok) {
      EXPECT_EQ(std::u16string(buffer), path);
      // The list needs a second zero after the one that ends the path, hence the limit: 258 units
      // plus two zeros fill all 260.
      EXPECT_EQ(buffer[length + 1], 0);
      // At length 258 there is no unit after the second zero, so the check would read past the
      // buffer.
      if (length + 2 < 260) {
        EXPECT_EQ(buffer[length + 2], u'#');
      }
    } else {
      EXPECT_EQ(buffer[0], u'#');
    }
  }
  char16_t buffer[260];
  EXPECT_FALSE(MakeRecycleBuffer(nullptr, buffer));
  EXPECT_FALSE(MakeRecycleBuffer(u"", buffer));
}

TEST_F(AppDocuments, RefreshRendersEveryDocumentThenRedrawsTheMainWindow) {
  int redraws = 0;
  documents.Hooks().redrawMainWindow = [&] { ++redraws; };
  // The main window is redrawn even when no document is open.
  documents.RefreshAllDocuments();
  EXPECT_EQ(redraws, 1);
  cMvDoc* d = Blank(u"a", false);
  d->GetScene().root.AddChild(std::make_unique<Morlaven::cMvBackground>());
  documents.RefreshAllDocuments();
  EXPECT_EQ(redraws, 2);
  // An empty dirty rectangle shows that the rendering really took place and left nothing waiting
  // to be drawn.
  EXPECT_EQ(d->GetDirtyRect(), cRect{});
  EXPECT_EQ(documents.FindOpenDocumentByTitle(u"a"), d);
  // Titles are compared with case, unlike the paths in OpenDocument.
  EXPECT_EQ(documents.FindOpenDocumentByTitle(u"A"), nullptr);
}

}  // namespace
