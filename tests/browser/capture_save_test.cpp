// The capture saver and the after-capture actions with doubles for the clipboard, the
// save dialog, the editor and the owner window (both builds).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "browser/capture/capture_actions.h"
#include "browser/capture/capture_naming.h"
#include "browser/capture/picture_save_thread.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/path.h"
#include "settings/program_settings.h"
#include "tests/foundation/scratch_folder.h"

namespace {

// Checks how captured pictures reach the disk, the clipboard and other programs. The saver tests
// run real save threads on a scratch folder: owner set, thread started, pictures filled in, then
// polled until finished, with a clock of fixed date so that file names can be foretold. The action
// tests drive cCaptureActions through hooks that note their calls in place of a clipboard, a
// dialog or a program. Two tests join both halves to check reaping and closing while a save is
// held up. The last ones read the written PNG, PNM and GIF bytes to see whether transparency is
// kept.
Painter::cPicture Solid(std::int32_t w, std::int32_t h, std::uint32_t argb) {
  Painter::cPicture p;
  p.Create32(w, h);
  p.Fill(argb);
  return p;
}

// A clock that steps one millisecond per reading and notes each reading in the log.
struct cSteppingClock {
  std::mutex lock;
  std::int32_t ms = 0;
  std::vector<std::string>* log = nullptr;
  // False freezes the clock, so every file asks for the same stamp and only the number after it
  // can keep the names apart.
  bool step = true;
  cCaptureTime Read() {
    // Two savers may read the clock at once from their own threads; the lock keeps the log entry
    // and the step of ms together.
    std::lock_guard<std::mutex> guard(lock);
    if (log) log->push_back("clock");
    // The reading is taken before the step, so the first file gets millisecond 0, the second 1 and
    // so on.
    const cCaptureTime t{2024, 3, 7, 9, 5, 2, ms};
    if (step) ++ms;
    return t;
  }
};

// Gives each test its own folder, settings and clock. The capture clock is set for the whole
// program and its function holds this fixture's address, so TearDown must take it out again before
// the fixture is destroyed.
class CaptureSaver : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.fileName = u"Shot";
    settings.saveFileFormat = u"png";
    settings.saveFilePath = Container::cWideString(folder.Folder().c_str());
    SetCaptureClock([this] { return clock.Read(); });
  }
  void TearDown() override { SetCaptureClock(nullptr); }
  // The path expected for a picture named at this millisecond. It builds a single character from
  // u'0' + ms, so it holds for 0 to 9 only.
  std::u16string Name(std::int32_t ms) const {
    return folder.Folder() + u"\\Shot_2024-03-07_09-05-02_" + std::u16string(1, char16_t(u'0' + ms)) + u".png";
  }
  static bool Exists(const std::u16string& path) { return FileExists(path.c_str()); }
  static bool Load(const std::u16string& path, Painter::cPicture& picture) {
    PictureFile::cPictureFileFactory factory;
    return factory.LoadPicture(picture, path.c_str());
  }

  cScratchFolder folder;
  cCaptureSettings settings;
  cSteppingClock clock;
};

// A factory that has no writer for the calls it is told to refuse.
class cRefusingFactory : public PictureFile::cPictureFileFactory {
 public:
  explicit cRefusingFactory(std::set<int> refused) : m_refused(std::move(refused)) {}
  std::unique_ptr<PictureFile::cPictureFile> CreateFile(const char16_t* path) override {
    // Calls are counted from 0 and a refused call counts too: with {1} the first picture gets a
    // writer, the second gets null and the third gets a writer again.
    if (m_refused.count(m_calls++)) return nullptr;
    return PictureFile::cPictureFileFactory::CreateFile(path);
  }

 private:
  std::set<int> m_refused;
  int m_calls = 0;
};

// Each saved file must be reported while it exists, and the clock must be read anew for each. Had
// the saver named all three at the start, the log would begin with three "clock" entries in place
// of clock and sent by turns.
TEST_F(CaptureSaver, WritesThePicturesInOrderNamingEachWhenWritten) {
  std::vector<std::string> events;
  clock.log = &events;
  std::vector<std::u16string> paths;
  std::vector<std::uintptr_t> kinds;
  {
    cSimplePictureSaveThread saver(settings);
    saver.SetOwner(
        [&](std::uint32_t message, const cSavedFileRecord& record) {
          EXPECT_EQ(message, 1025u);
          // The size is in bytes and counts the ending zero: a path of 4 characters gives (4 + 1)
          // * 2 = 10.
          EXPECT_EQ(record.bytes, (std::char_traits<char16_t>::length(record.path) + 1) * 2);
          paths.emplace_back(record.path);
          kinds.push_back(record.data);
          // The file is there while the owner reads the record.
          EXPECT_TRUE(Exists(record.path));
          events.push_back("sent");
        },
        1025);
    ASSERT_TRUE(saver.Start());
    EXPECT_FALSE(saver.IsFinished());  // started, never run: not finished
    saver.Fill({Solid(3, 2, 0xFF102030u), Solid(5, 4, 0xFF405060u), Solid(7, 6, 0xFF708090u)});
    // Polls for at most 500 * 10 ms, about five seconds, so a saver that hangs fails the check
    // below instead of spinning here for good.
    for (int i = 0; i < 500 && !saver.IsFinished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(saver.IsFinished());
  }
  // One clock reading per file, each just before its write: the second name was read
  // after the first file had been reported.
  EXPECT_EQ(events, (std::vector<std::string>{"clock", "sent", "clock", "sent", "clock", "sent"}));
  ASSERT_EQ(paths.size(), 3u);
  for (std::int32_t i = 0; i < 3; ++i) {
    // The pictures differ in size so that a swap shows: file 0 must be 3 x 2, file 1 must be 5 x 4
    // and file 2 must be 7 x 6, named with milliseconds 0, 1 and 2.
    EXPECT_EQ(paths[std::size_t(i)], Name(i));
    EXPECT_EQ(kinds[std::size_t(i)], cSavedFileRecord::kSaved);
    Painter::cPicture back;
    ASSERT_TRUE(Load(paths[std::size_t(i)], back));
    EXPECT_EQ(back.width, 3 + 2 * i);
    EXPECT_EQ(back.height, 2 + 2 * i);
  }
}

// One picture that cannot be written must not end the batch. Its record still comes in its turn,
// marked kSaveFailed and with the path that was meant for it, and no file may be left under that
// path.
TEST_F(CaptureSaver, AFormatWithoutWriterIsReportedAndTheRestIsWritten) {
  std::vector<std::pair<std::uintptr_t, std::u16string>> records;
  {
    cSimplePictureSaveThread saver(settings, std::make_unique<cRefusingFactory>(std::set<int>{1}));
    saver.SetOwner([&](std::uint32_t, const cSavedFileRecord& r) { records.emplace_back(r.data, r.path); }, 1025);
    ASSERT_TRUE(saver.Start());
    saver.Fill({Solid(2, 2, 0xFF000000u), Solid(2, 2, 0xFF00FF00u), Solid(2, 2, 0xFFFFFFFFu)});
    for (int i = 0; i < 500 && !saver.IsFinished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].first, cSavedFileRecord::kSaved);
  EXPECT_EQ(records[1].first, cSavedFileRecord::kSaveFailed);
  EXPECT_EQ(records[2].first, cSavedFileRecord::kSaved);
  EXPECT_TRUE(Exists(records[0].second));
  EXPECT_FALSE(Exists(records[1].second));
  EXPECT_TRUE(Exists(records[2].second));
}

// Two threads compete for names built from one frozen time, so looking for a free name and taking
// it must hold across savers, not just within one. If both could find the same name free, one
// picture would overwrite the other and the set of paths would be smaller than six.
TEST_F(CaptureSaver, TwoSaversInOneMillisecondAndAFileOnDiskNeverShareAName) {
  clock.step = false;  // every reading is the same millisecond
  // A file of an earlier capture holds the first name.
  folder.Write("Shot_2024-03-07_09-05-02_0.png", "old");
  std::mutex lock;
  std::vector<std::u16string> paths;
  {
    cSimplePictureSaveThread a(settings), b(settings);
    for (cSimplePictureSaveThread* s : {&a, &b}) {
      s->SetOwner(
          [&](std::uint32_t, const cSavedFileRecord& r) {
            // Both saver threads report into the same vector, so adding to it needs the lock.
            std::lock_guard<std::mutex> guard(lock);
            paths.emplace_back(r.path);
          },
          1025);
      ASSERT_TRUE(s->Start());
    }
    a.Fill({Solid(40, 40, 0xFF0000FFu), Solid(40, 40, 0xFF0000FFu), Solid(40, 40, 0xFF0000FFu)});
    b.Fill({Solid(40, 40, 0xFFFF0000u), Solid(40, 40, 0xFFFF0000u), Solid(40, 40, 0xFFFF0000u)});
    for (int i = 0; i < 500 && !(a.IsFinished() && b.IsFinished()); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(paths.size(), 6u);
  EXPECT_EQ(std::set<std::u16string>(paths.begin(), paths.end()).size(), 6u);
  const std::u16string stem = folder.Folder() + u"\\Shot_2024-03-07_09-05-02_0";
  for (const std::u16string& p : paths) {
    EXPECT_NE(p, stem + u".png");  // the old file is kept
    EXPECT_TRUE(Exists(p));
  }
  std::set<std::u16string> expected;
  // The old file holds the plain name and numbering starts at 2, so six pictures take _2 to _7.
  // Which saver gets which number depends on timing; that is why sets are compared and not
  // sequences.
  for (int n = 2; n <= 7; ++n) expected.insert(stem + u"_" + std::u16string(1, char16_t(u'0' + n)) + u".png");
  EXPECT_EQ(std::set<std::u16string>(paths.begin(), paths.end()), expected);
  // Still the three bytes of "old": the earlier capture was not written over.
  EXPECT_EQ(std::filesystem::file_size(folder.Path() / "Shot_2024-03-07_09-05-02_0.png"), 3u);
}

// ---------------------------------------------------------------- after-capture actions

TEST(CaptureClipboardPicture, HalfTransparentPixelsLieOnWhite) {
  Painter::cPicture p = Solid(2, 1, 0xFF204060u);
  // Alpha 128 of (200, 100, 0): each channel c*128/255 + 255*127/255.
  std::uint8_t* px = p.PixelAt(1, 0);
  px[0] = 0, px[1] = 100, px[2] = 200, px[3] = 128;  // B, G, R, A
  Painter::cPicture white;
  ASSERT_TRUE(MakePictureOnWhite(p, white));
  const std::uint8_t* w = white.PixelAt(1, 0);
  const double a = 128.0 / 255.0;
  // With a = 0.502 white adds 127 to each channel: blue 0 + 127 = 127, green 50.2 + 127 = 177.2,
  // red 100.4 + 127 = 227.4. The check allows a difference of 1 for rounding.
  const double expected[3] = {0 * a + 255 * (1 - a), 100 * a + 255 * (1 - a), 200 * a + 255 * (1 - a)};
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(w[c], expected[c], 1.0) << "channel " << c;
  EXPECT_EQ(w[3], 255);
  const std::uint8_t* opaque = white.PixelAt(0, 0);
  // An opaque pixel comes through unchanged. Bytes lie blue first, so 0xFF204060 has 0x60 at index
  // 0 and 0x20 at index 2.
  EXPECT_EQ(opaque[0], 0x60);
  EXPECT_EQ(opaque[2], 0x20);
  // The picture itself keeps its alpha for the 32-bit format.
  EXPECT_EQ(p.PixelAt(1, 0)[3], 128);
  Painter::cPicture none;
  // An empty picture is refused by the return value.
  EXPECT_FALSE(MakePictureOnWhite(Painter::cPicture(), none));
}

// Stands in for everything the actions reach outside themselves and keeps what they were asked to
// do. The hooks hold this object's address, so it must be declared before the cCaptureActions that
// uses them and thereby outlive it.
struct cActionsFixture {
  cCaptureSettings settings;
  std::vector<std::int32_t> statuses;
  std::vector<std::u16string> loaded, saved, asked;
  std::vector<std::pair<std::u16string, std::u16string>> run;
  std::vector<std::uint32_t> sleeps;
  bool clipboardOpens = true;
  int clipboardCopies = 0;

  cCaptureActionHooks Hooks() {
    cCaptureActionHooks h;
    // Hands out the address of the settings, so a test can change an option between two calls and
    // the same cCaptureActions sees it.
    h.settings = [this] { return &settings; };
    h.setStatusText = [this](std::int32_t id) { statuses.push_back(id); };
    h.copyToClipboard = [this](const Painter::cPicture&) {
      // A failed copy is counted as well, so clipboardCopies tells how often a copy was tried, not
      // how often it worked.
      ++clipboardCopies;
      return clipboardOpens;
    };
    h.loadDocument = [this](const Container::cWideString& p) {
      loaded.emplace_back(p.View());
      return true;
    };
    // Just one program exists in these tests; every other path counts as missing.
    h.programExists = [](const Container::cWideString& p) { return p == u"C:\\paint.exe"; };
    h.runProgram = [this](const Container::cWideString& p, const Container::cWideString& a) {
      run.emplace_back(std::u16string(p.View()), std::u16string(a.View()));
    };
    // Notes the wait without waiting, which keeps the tests quick and lets them compare the
    // lengths.
    h.sleep = [this](std::uint32_t ms) { sleeps.push_back(ms); };
    return h;
  }
};

TEST(CaptureActions, ClipboardStatusOnlyAfterACopy) {
  cActionsFixture f;
  f.settings.confirmSaving = true;  // save dialogs, none answered here
  cCaptureActions actions(f.Hooks());
  f.clipboardOpens = false;
  actions.ProcessCaptures({Solid(2, 2, 0xFF000000u)});
  EXPECT_EQ(f.clipboardCopies, 1);
  EXPECT_TRUE(f.statuses.empty());  // no 45745 for a clipboard held open elsewhere
  f.clipboardOpens = true;
  actions.ProcessCaptures({Solid(2, 2, 0xFF000000u), Solid(3, 3, 0xFF000000u)});
  // One copy and one message for the batch, though it holds two pictures.
  EXPECT_EQ(f.statuses, std::vector<std::int32_t>{45745});
  actions.ProcessCaptures({Solid(2, 2, 0xFF000000u)});
  EXPECT_EQ(f.statuses.size(), 1u);  // the same id is not set again
  // Without the clipboard option the shown message is cleared once.
  f.settings.checkedCopyClipboard = false;
  actions.ProcessCaptures({Solid(2, 2, 0xFF000000u)});
  actions.ProcessCaptures({Solid(2, 2, 0xFF000000u)});
  EXPECT_EQ(f.statuses, (std::vector<std::int32_t>{45745, 0}));
  // The three tries were the failed one, the batch of two and the single picture after it. Neither
  // the two calls with the option off nor the empty batch below adds another.
  EXPECT_EQ(f.clipboardCopies, 3);
  actions.ProcessCaptures({});
  EXPECT_EQ(f.clipboardCopies, 3);
}

// The same result again after another text took the status bar: shown again; the tab's
// return shows the last message again, and nothing before any.
TEST(CaptureActions, AReplacedStatusIsShownAgain) {
  cActionsFixture f;
  f.settings.confirmSaving = true;
  cCaptureActionHooks hooks = f.Hooks();
  bool replaced = false;
  // Answers whether the bar still shows the last message. While it says yes, a repeated id is held
  // back; once replaced is true, the same id must be set again.
  hooks.statusShown = [&](std::int32_t) { return !replaced; };
  cCaptureActions actions(hooks);
  actions.ShowLastStatusAgain();
  EXPECT_TRUE(f.statuses.empty());
  actions.ProcessCaptures({Solid(2, 2, 0xFF000000u)});
  actions.ProcessCaptures({Solid(2, 2, 0xFF000000u)});
  EXPECT_EQ(f.statuses, std::vector<std::int32_t>{45745});
  replaced = true;
  actions.ProcessCaptures({Solid(2, 2, 0xFF000000u)});
  EXPECT_EQ(f.statuses, (std::vector<std::int32_t>{45745, 45745}));
  actions.ShowLastStatusAgain();
  EXPECT_EQ(f.statuses, (std::vector<std::int32_t>{45745, 45745, 45745}));
}

TEST(CaptureActions, ConfirmedSavesSkipTheCancelledOneAndSendOnlyTheSaved) {
  cActionsFixture f;
  f.settings.confirmSaving = true;
  f.settings.saveFilePath = u"C:\\Caps";
  f.settings.saveFileFormat = u"jpg";
  cCaptureActions actions(f.Hooks());
  int dialogs = 0;
  std::vector<unsigned> indexes;
  // Hooks can be exchanged after construction because Hooks() gives access to the ones in use. The
  // path comes in with the suggested name and goes out with the user's choice; false means
  // cancelled.
  actions.Hooks().askSavePath = [&](Container::cWideString& path, unsigned index) {
    indexes.push_back(index);
    f.asked.emplace_back(path.View());
    if (++dialogs == 2) return false;  // the second is cancelled
    path = Container::cWideString((u"C:\\Chosen\\" + std::u16string(1, char16_t(u'0' + dialogs)) + u".jpg").c_str());
    return true;
  };
  actions.Hooks().savePicture = [&](const Painter::cPicture&, const Container::cWideString& p) {
    f.saved.emplace_back(p.View());
    return true;
  };
  actions.ProcessCaptures({Solid(2, 2, 0xFF000000u), Solid(2, 2, 0xFF000000u), Solid(2, 2, 0xFF000000u)});
  EXPECT_EQ(dialogs, 3);
  EXPECT_EQ(indexes, (std::vector<unsigned>{5, 5, 5}));
  // rfind from position 0 can match only at the start, so a result of 0 means that the suggested
  // path begins with the settings' folder and the default file name.
  for (const std::u16string& a : f.asked) EXPECT_EQ(a.rfind(u"C:\\Caps\\Tollivar_", 0), 0u);
  // The cancelled second dialog leaves a gap, not an end: pictures 1 and 3 are written and then
  // loaded.
  EXPECT_EQ(f.saved, (std::vector<std::u16string>{u"C:\\Chosen\\1.jpg", u"C:\\Chosen\\3.jpg"}));
  // Program 0: this editor opens both, in order.
  EXPECT_EQ(f.loaded, f.saved);
  EXPECT_EQ(f.statuses, (std::vector<std::int32_t>{45745, 45746}));
  // A failed write is reported.
  actions.Hooks().savePicture = [](const Painter::cPicture&, const Container::cWideString&) { return false; };
  dialogs = 0;
  actions.ProcessCaptures({Solid(2, 2, 0xFF000000u)});
  EXPECT_EQ(f.statuses.back(), kCaptureSaveFailedStatus);
}

// Programs 0 and 1 load the files in this editor, 2 runs the program of associatedProgramPath, 3
// that of associatedProgramPathForUser, and 4 does nothing. The rows for 2 and 3 put the existing
// program in one path and a missing one in the other, so taking the wrong path shows. A missing
// user program does not fall back to the other path.
TEST(CaptureActions, SendingGoesToTheEditorOrTheChosenProgram) {
  cActionsFixture f;
  cCaptureActions actions(f.Hooks());
  Container::cStringList two;
  two.Add(u"C:\\a.png");
  two.Add(u"C:\\b.png");
  struct {
    std::int32_t program;
    const char16_t* paintPath;
    const char16_t* userPath;
    std::size_t loaded, run;
    const char16_t* ranProgram;
  } cases[] = {
      {0, u"", u"", 2, 0, nullptr},
      {1, u"", u"", 2, 0, nullptr},
      {2, u"C:\\paint.exe", u"C:\\mine.exe", 0, 2, u"C:\\paint.exe"},
      {3, u"C:\\mine.exe", u"C:\\paint.exe", 0, 2, u"C:\\paint.exe"},
      {3, u"C:\\paint.exe", u"C:\\missing.exe", 0, 0, nullptr},  // no such program: nothing
      {4, u"C:\\paint.exe", u"C:\\paint.exe", 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    f.loaded.clear();
    f.run.clear();
    f.sleeps.clear();
    f.settings.associatedProgram = c.program;
    f.settings.associatedProgramPath = c.paintPath;
    f.settings.associatedProgramPathForUser = c.userPath;
    actions.SendToAssociatedProgram(two);
    EXPECT_EQ(f.loaded.size(), c.loaded) << "program " << c.program;
    // An assertion, since the lines below index f.run and would read past its end if too few
    // programs had been started.
    ASSERT_EQ(f.run.size(), c.run) << "program " << c.program;
    if (c.run) {
      EXPECT_EQ(f.run[0].first, std::u16string(c.ranProgram));
      // Each file gets a run of its own, with its path in quotes so that a space would not split
      // it, and a wait of 200 ms is asked for per run.
      EXPECT_EQ(f.run[0].second, u"\"C:\\a.png\"");
      EXPECT_EQ(f.run[1].second, u"\"C:\\b.png\"");
      EXPECT_EQ(f.sleeps, (std::vector<std::uint32_t>{200, 200}));
    }
  }
  // A saver's report of a written file goes alone to the editor; a failure shows.
  f.settings.associatedProgram = 0;
  f.loaded.clear();
  cSavedFileRecord record;
  record.path = u"C:\\c.png";
  // A record whose data was not set counts as saved. The answer is 1 for success, and further down
  // for a null record as well.
  EXPECT_EQ(actions.OnFileSaved(&record), 1);
  EXPECT_EQ(f.loaded, std::vector<std::u16string>{u"C:\\c.png"});
  record.data = cSavedFileRecord::kSaveFailed;
  actions.OnFileSaved(&record);
  EXPECT_EQ(f.loaded.size(), 1u);
  EXPECT_EQ(f.statuses.back(), kCaptureSaveFailedStatus);
  EXPECT_EQ(actions.OnFileSaved(nullptr), 1);
  f.settings.checkedAssociatedProgram = false;
  record.data = cSavedFileRecord::kSaved;
  actions.OnFileSaved(&record);
  // With the option off a saved file is no longer passed on, so the count stays at the one from
  // before.
  EXPECT_EQ(f.loaded.size(), 1u);
}

// A factory whose writes wait at a gate.
struct cGate {
  std::mutex lock;
  std::condition_variable changed;
  bool open = false;
  std::atomic<int> waiting{0};
  void Wait() {
    std::unique_lock<std::mutex> l(lock);
    ++waiting;
    // The condition is tested under the lock, so an Open that comes before the wait is not missed
    // and a spurious wake-up does not let a write through. The gate stays open, so later writes
    // pass at once.
    changed.wait(l, [this] { return open; });
  }
  void Open() {
    std::lock_guard<std::mutex> l(lock);
    open = true;
    changed.notify_all();
  }
};
class cGatedFactory : public PictureFile::cPictureFileFactory {
 public:
  explicit cGatedFactory(cGate& gate) : m_gate(gate) {}
  std::unique_ptr<PictureFile::cPictureFile> CreateFile(const char16_t* path) override {
    // Waits before the writer exists, so a held saver has neither written nor reported its
    // picture. The gate is kept by reference and must outlive the savers that use this factory.
    m_gate.Wait();
    return PictureFile::cPictureFileFactory::CreateFile(path);
  }

 private:
  cGate& m_gate;
};

// ProcessCaptures clears away finished savers before it starts a new one. The second call is made
// with the gate shut, and the gate is opened only after it returns, so a reap that waited for the
// first saver would hang the test here. Both pictures must still be written afterwards.
TEST_F(CaptureSaver, ReapingNeverWaitsForARunningSaverAndKeepsItsPictures) {
  cActionsFixture f;
  f.settings = settings;
  f.settings.checkedAssociatedProgram = false;
  cGate gate;
  std::atomic<int> written{0};
  cCaptureActions actions(f.Hooks());
  actions.Hooks().makeSaver = [&](const cCaptureSettings& s) {
    return std::make_unique<cSimplePictureSaveThread>(s, std::make_unique<cGatedFactory>(gate));
  };
  actions.Hooks().connectSaver = [&](cSimplePictureSaveThread& saver) {
    // Only records with data 0 add to the count, so a failed save cannot satisfy the wait for 2.
    // The counter is atomic because the savers' threads raise it.
    saver.SetOwner([&](std::uint32_t, const cSavedFileRecord& r) { written += r.data == 0; }, 1025);
  };
  actions.ProcessCaptures({Solid(4, 4, 0xFF000000u)});
  actions.ProcessCaptures({Solid(4, 4, 0xFF000000u)});  // reaps first: the first saver is still writing
  EXPECT_EQ(actions.GetSaverCount(), 2u);
  gate.Open();
  for (int i = 0; i < 500 && written < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(written.load(), 2);
  // The count rises inside the owner's call, before the saver's thread has ended. These 100 * 5 ms
  // give both threads time to finish, as otherwise the next call might still find one running and
  // keep it.
  for (int i = 0; i < 100; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  actions.Hooks().makeSaver = nullptr;
  actions.ProcessCaptures({Solid(4, 4, 0xFF000000u)});  // both finished ones go
  // Without the makeSaver hook a saver is still made; it is the only one left once the two
  // finished ones are gone.
  EXPECT_EQ(actions.GetSaverCount(), 1u);
}

// Each report blocks the saver until pump answers it. Closing must therefore keep pumping while it
// waits for the thread: a plain join would leave the saver waiting for an answer and the owner
// waiting for the saver.
TEST_F(CaptureSaver, ClosingDuringASlowSaveDoesNotDeadlock) {
  // The owner answers a saver's message only when its thread pumps, as a window does.
  std::mutex lock;
  std::condition_variable changed;
  std::deque<std::u16string> pending;
  std::vector<std::u16string> answered;
  cActionsFixture f;
  f.settings = settings;
  f.settings.checkedAssociatedProgram = false;
  {
    cCaptureActions actions(f.Hooks());
    actions.Hooks().connectSaver = [&](cSimplePictureSaveThread& saver) {
      saver.SetOwner(
          [&](std::uint32_t, const cSavedFileRecord& r) {
            std::unique_lock<std::mutex> l(lock);
            pending.emplace_back(r.path);
            // This report's place in the order of answers, counted with itself already queued: the
            // first has 0 answered + 1 pending = 1, the second 1 + 1 = 2. It goes on once that
            // many have been answered.
            const std::size_t mine = answered.size() + pending.size();
            changed.wait(l, [&] { return answered.size() >= mine; });
          },
          1025);
    };
    actions.Hooks().pump = [&] {
      std::lock_guard<std::mutex> l(lock);
      while (!pending.empty()) {
        answered.push_back(pending.front());
        pending.pop_front();
      }
      changed.notify_all();
    };
    actions.ProcessCaptures({Solid(300, 300, 0xFF112233u), Solid(300, 300, 0xFF445566u)});
    // The dialog goes while the saver waits for its answer.
    for (int i = 0; i < 200; ++i) {
      {
        std::lock_guard<std::mutex> l(lock);
        // Leaves with the first report queued, so the closing below starts while the saver is
        // blocked. After 200 * 5 ms it goes on regardless.
        if (!pending.empty()) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }  // StopSaveThreads
  // Both files were reported and answered, so closing finishes the pictures still to be written
  // instead of dropping them.
  EXPECT_EQ(answered.size(), 2u);
}

}  // namespace

namespace {

// The PNG's colour type (IHDR byte 25): 2 RGB, 6 RGBA.
int PngColorType(const std::u16string& path) {
  const std::string bytes = cScratchFolder::ReadBytes(path);
  // The 8 bytes of signature, 8 of chunk length and type, 4 each of width and height and 1 of bit
  // depth put the colour type at 25. A shorter file gives -1, which matches neither type.
  return bytes.size() > 25 ? int(std::uint8_t(bytes[25])) : -1;
}

TEST_F(CaptureSaver, OpaqueCapturesAreWrittenAsRgbAndKeepTheirPixels) {
  // Seven pixels a row: three bytes a pixel do not fill whole 4-byte rows, so a row
  // read at the wrong stride shifts every row after the first.
  Painter::cPicture opaque = Solid(7, 3, 0xFF336699u);
  opaque.SetPixel(cPoint{6, 2}, 0xFFC01020u);
  opaque.SetPixel(cPoint{0, 1}, 0xFF0A0B0Cu);
  const std::u16string flat = folder.File("opaque.png"), seeThrough = folder.File("alpha.png");
  ASSERT_TRUE(SaveCapturePicture(opaque, flat.c_str()));
  EXPECT_EQ(PngColorType(flat), 2);
  Painter::cPicture back;
  ASSERT_TRUE(Load(flat, back));
  ASSERT_EQ(back.format, Painter::Rgb24);
  auto backRgb = [&](int x, int y) {
    // Row finds the start of the row, so padding does not matter here: 7 * 3 = 21 bytes of pixels
    // do not end on a 4-byte boundary.
    const std::uint8_t* p = back.Row(y) + std::ptrdiff_t(x) * 3;  // blue, green, red
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
  };
  EXPECT_EQ(backRgb(0, 0), 0x336699u);
  EXPECT_EQ(backRgb(0, 1), 0x0A0B0Cu);
  EXPECT_EQ(backRgb(6, 2), 0xC01020u);
  // The portable pixmap holds red, green, blue bytes row by row after its header: the
  // file itself says whether the colours and rows came through.
  const std::u16string pnm = folder.File("opaque.pnm");
  ASSERT_TRUE(SaveCapturePicture(opaque, pnm.c_str()));
  const std::string bytes = cScratchFolder::ReadBytes(pnm);
  ASSERT_GE(bytes.size(), 7u * 3u * 3u);
  // Taking the last 63 bytes avoids parsing the header. Rows are not padded in this format, so
  // pixel (6, 2) starts at (2 * 7 + 6) * 3 = 60.
  const std::string pixels = bytes.substr(bytes.size() - 7 * 3 * 3);
  auto rgb = [&](int x, int y) {
    const std::size_t at = std::size_t(y * 7 + x) * 3;
    return std::uint32_t(std::uint8_t(pixels[at])) << 16 | std::uint32_t(std::uint8_t(pixels[at + 1])) << 8 |
           std::uint8_t(pixels[at + 2]);
  };
  EXPECT_EQ(rgb(0, 0), 0x336699u);
  EXPECT_EQ(rgb(0, 1), 0x0A0B0Cu);
  EXPECT_EQ(rgb(6, 2), 0xC01020u);
  EXPECT_EQ(rgb(5, 2), 0x336699u);
  // A pixel that is not opaque keeps the alpha channel; a name without a writer fails.
  Painter::cPicture half = Solid(7, 3, 0xFF336699u);
  // One pixel below 255 is enough to make the whole file RGBA.
  half.PixelAt(1, 1)[3] = 128;
  ASSERT_TRUE(SaveCapturePicture(half, seeThrough.c_str()));
  EXPECT_EQ(PngColorType(seeThrough), 6);
  EXPECT_FALSE(SaveCapturePicture(opaque, folder.File("no_writer.xyz").c_str()));
}

// Whether a GIF's graphic control extension (21 F9 04) marks a transparent index.
bool GifMarksTransparency(const std::u16string& path) {
  const std::string bytes = cScratchFolder::ReadBytes(path);
  const std::size_t at = bytes.find("\x21\xF9\x04");
  // The byte after the marker holds the flags, and its lowest bit says that a transparent index is
  // in use. A file without the extension gives false, the same as one with the bit clear.
  return at != std::string::npos && at + 3 < bytes.size() && (std::uint8_t(bytes[at + 3]) & 1) != 0;
}

TEST_F(CaptureSaver, OnlyCapturesWithSeeThroughPixelsKeepATransparentGifColour) {
  // White is the capture's transparent colour: an opaque screen with white on it must
  // not come out with holes.
  Painter::cPicture opaque = Solid(5, 4, 0xFFFFFFFFu);
  opaque.SetPixel(cPoint{2, 2}, 0xFF102030u);
  Painter::cPicture half = opaque;
  // The pixel stays white and loses only its alpha, so the two pictures have the same colours and
  // any difference in the files comes from the transparency.
  half.PixelAt(0, 0)[3] = 0;
  const std::u16string flat = folder.File("opaque.gif"), seeThrough = folder.File("alpha.gif");
  ASSERT_TRUE(SaveCapturePicture(opaque, flat.c_str()));
  ASSERT_TRUE(SaveCapturePicture(half, seeThrough.c_str()));
  EXPECT_FALSE(GifMarksTransparency(flat));
  EXPECT_TRUE(GifMarksTransparency(seeThrough));
}

}  // namespace
