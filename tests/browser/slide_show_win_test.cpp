// The slide show's windows under Wine: a folder of small JPEGs (one broken), the keys
// stepping through it, Delete recycling, the turn and the saves with their Exif record,
// the tool bar's fades, drag and Play button, and the nested loop's ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <fstream>
#include <string>
#include <vector>

#include "browser/viewer/slide_show.h"
#include "browser/viewer/viewer_hooks.h"
#include "editor/doc_host.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/scratch_folder.h"
#include "foundation/utf.h"
#include "settings/program_settings.h"
#include "tests/toolkit/test_skin_win.h"

namespace {

// Notes what the show asks of the program: recycled files and message boxes.
class cRecordingHost : public cMvDocHost {
 public:
  cMvDoc* GetActiveDocument() override { return nullptr; }
  cMvDocTool* GetCurrentTool() override { return nullptr; }
  void OnDocumentUpdate(cMvDoc&, Pattern::cView*, std::uint32_t, void*) override {}
  void SetDocumentFrameTitles(const cMvDoc&, const char16_t*) override {}
  // The path is noted before the delete is tried, so a failed recycle is recorded too. The cached
  // picture goes first, then the file is deleted outright instead of moved to the bin; the result
  // tells the show whether the file is gone.
  bool RecycleFile(const char16_t* path) override {
    recycled.push_back(path);
    cache.Remove(path);
    return DeleteFileW(AsWchar(path)) != FALSE;
  }
  // Answers IDOK at once, since a real box would wait for a user and hang the run. A null text is
  // kept as an empty string, so the count of messages still grows.
  std::int32_t ShowMessageBox(const char16_t* text, std::uint32_t) override {
    messages.push_back(text ? text : u"");
    return IDOK;
  }
  // Counts the calls and leaves the record as it is, so the turn test can check that one turn
  // stamps once.
  void StampExifSoftwareTag(PictureFile::cExifInfo& record) override { ++stamped; }
  PictureFile::cPictureManager* GetPictureManager() override { return &cache; }
  std::vector<std::u16string> recycled, messages;
  int stamped = 0;
  PictureFile::cPictureManager cache;
};

// Empties the thread's queue without waiting. A WM_QUIT is posted again and ends the loop:
// TakeQuit or an outer loop must still find it, and carrying on here would fetch the same quit
// over and over.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(int(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Drops a WM_QUIT a test left in the queue; its exit code, or -1 for none.
int TakeQuit() {
  MSG message;
  // The filter leaves other posted messages in the queue. A quit posted with code -1 would look
  // the same as none, so tests use other codes.
  if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return int(message.wParam);
  return -1;
}

// Whether the window a lies in front of b among the top-level windows.
bool Above(HWND a, HWND b) {
  // GW_HWNDNEXT walks down the z-order, so b is found if it lies behind a. The walk starts below
  // a, which makes Above(a, a) false.
  for (HWND w = GetWindow(a, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
    if (w == b) return true;
  return false;
}

// The marker's red, through the JPEG's losses.
bool IsRed(Painter::Color c) { return ((c >> 16) & 0xFF) > (c & 0xFF) + 0x40; }

// Gives each test a fresh scratch folder, settings, host and owner window, joined to the show
// through the global hooks and document host. Tests change the settings member directly, and the
// show sees it because the hook returns its address. The show itself is created by the tests, as
// each needs its own start file.
class SlideShowWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Window::cWindow::RegisterClass();
    Window::cButton::RegisterClass();
    skin.SetColors(nullptr);
    skin.FontHeight = 16;
    settings.toolBarPos = cPoint{-1, -1};
    // The hooks are global, so they are reset before being filled; otherwise a lambda from an
    // earlier test could be called with a fixture that no longer exists.
    ViewerHooks() = cViewerHooks{};
    ViewerHooks().settings = [this] { return &settings; };
    // Reports success without touching the desktop of the machine that runs the tests.
    ViewerHooks().setWallpaper = [](const char16_t*, std::int32_t) { return true; };
    host.cache.SetUp(nullptr);
    SetDocHost(&host);
    // A fatal failure in SetUp makes the framework skip the test body, so no test goes on without
    // an owner window.
    ASSERT_TRUE(owner.Create(0, u"owner", WS_POPUP | WS_VISIBLE, cRect(0, 0, 300, 200), nullptr, 0, nullptr));
  }
  void TearDown() override {
    // The show goes before its owner. The handle is null in tests that never got a window, so it
    // is checked first.
    if (show.GetHandle()) DestroyWindow(show.GetHandle());
    owner.Destroy();
    // Messages left by the destroyed windows are handled while the host and hooks are still set. A
    // quit left over is then dropped, or it would end the message loop of the next test.
    Pump();
    TakeQuit();
    SetDocHost(nullptr);
    ViewerHooks() = cViewerHooks{};
  }

  // A w x h JPEG of one colour with a red top-left pixel, optionally with an Exif
  // Orientation; its path.
  std::u16string Jpeg(const char* name, std::int32_t w, std::int32_t h, std::uint16_t orientation = 0) {
    Painter::cPicture p;
    EXPECT_TRUE(p.Create32(w, h));
    // The fill has red 0x20 and blue 0xA0. IsRed asks for red above blue + 0x40, here 0xE0, so the
    // fill fails by a wide margin, while the marker's 0xFF against 0x40 passes even after JPEG
    // losses.
    p.Fill(0xFF2060A0u);
    // The marker is a block of 4 x 4 pixels, so that a probe one pixel in from the corner lies
    // inside it and not on its blurred edge.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) p.SetPixel(cPoint{x, y}, 0xFFFF0000u);
    // Orientation 0 means no record at all, which is not the same as 1: that attaches a record
    // saying the picture is upright. The pixels are stored unturned in either case.
    if (orientation) {
      auto record = std::make_unique<PictureFile::cExifInfo>();
      record->SetOrientation(orientation);
      p.SetInfo(std::move(record));
    }
    const std::u16string path = folder.File(name);
    PictureFile::cPictureFileFactory factory;
    EXPECT_TRUE(factory.SavePicture(p, path.c_str(), PictureFile::cPictureSaveOptions{}));
    return path;
  }
  // Five files: a, b, c (broken), d, e.
  void FiveFiles() {
    for (const char* name : {"a.jpg", "b.jpg", "d.jpg", "e.jpg"}) Jpeg(name, 40, 30);
    folder.Write("c.jpg", "not a picture");
  }
  std::u16string Name() const {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // returned.
    const std::u16string path(show.GetCurrentPath().View());
    return path.substr(path.find_last_of(u"\\/") + 1);
  }
  void Key(UINT key) {
    // The key is sent, so the step is done when the call returns; Pump then handles whatever the
    // step posted.
    SendMessageW(show.GetHandle(), WM_KEYDOWN, key, 1);
    Pump();
  }

  // Members are destroyed in reverse order: the show goes first, while the owner, host, settings
  // and folder it works with still exist, and the skin outlives the scope that points to it.
  TestSkin::cTestSkin skin;
  TestSkin::cSkinScope skinScope{&skin};
  cScratchFolder folder;
  cProgramSettings settings;
  cRecordingHost host;
  Window::cWindow owner;
  cSlideShowWindow show;
};

TEST_F(SlideShowWindowTest, KeysStepThroughTheFolderSkippingTheBrokenFileAndDeleteRecyclesAndSteps) {
  FiveFiles();
  ASSERT_TRUE(show.CreateShow(Container::cWideString(folder.File("b.jpg").c_str()), &owner));
  EXPECT_EQ(show.GetFileList().paths.size(), 5u);
  EXPECT_EQ(Name(), u"b.jpg");
  struct cStep {
    UINT key;
    const char16_t* shown;
  };
  // The steps are one chain, each starting where the last ended. From b, Right passes over the
  // broken c to d; at e and at a, a further step outwards stays put, because Loop is off.
  const cStep steps[] = {{VK_RIGHT, u"d.jpg"}, {VK_LEFT, u"b.jpg"}, {VK_SPACE, u"d.jpg"}, {VK_BACK, u"b.jpg"},
                         {VK_END, u"e.jpg"},   {VK_RIGHT, u"e.jpg"}, {VK_HOME, u"a.jpg"}, {VK_LEFT, u"a.jpg"},
                         {VK_NEXT, u"b.jpg"},  {VK_PRIOR, u"a.jpg"}};
  for (const cStep& s : steps) {
    Key(s.key);
    EXPECT_EQ(Name(), s.shown) << "after key " << s.key;
  }
  // With Loop the ends wrap.
  settings.loop = true;
  Key(VK_LEFT);
  EXPECT_EQ(Name(), u"e.jpg");
  settings.loop = false;
  // Home puts the show on a.jpg, the first file, so the deletion can only step forward, to b.
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(Name(), u"b.jpg");
  ASSERT_EQ(host.recycled.size(), 1u);
  EXPECT_EQ(host.recycled[0], folder.File("a.jpg"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.File("a.jpg"))));
  EXPECT_EQ(show.GetFileList().paths.size(), 5u) << "the recycled file stays listed";
  // Stepping back over it finds nothing to show.
  Key(VK_LEFT);
  EXPECT_EQ(Name(), u"b.jpg");
}

// Next through photos of one size (one stored turned), with and without the next one read
// ahead, as the steps now reuse the pages of the picture before last: each step shows its
// file as the Part's road gives it (the reader's picture in 32 bits, turned as its record
// says), on the screen too, where a picture that fits shows at 100 %. The damaged file
// between them is passed over.
TEST_F(SlideShowWindowTest, NextShowsEachPhotoAsItsFileSaysWithAndWithoutReadAhead) {
  // Writes a patterned JPEG and returns what the viewer should show for it. The file is read back
  // before the turn, so the expected pixels already hold the JPEG losses and can be compared
  // exactly.
  auto photo = [&](const char* name, int w, int h, std::uint16_t orientation, int seed) {
    Painter::cPicture p;
    EXPECT_TRUE(p.Create32(w, h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        p.SetPixel(cPoint{x, y}, 0xFF000000u | std::uint32_t((x * 3 + seed * 70) % 256) << 16 |
                                     std::uint32_t((y * 2 + seed * 40) % 256) << 8 |
                                     std::uint32_t((x / 16 + y / 16 + seed) % 2 ? 210 : 40));
    auto record = std::make_unique<PictureFile::cExifInfo>();
    record->SetOrientation(orientation);
    p.SetInfo(std::move(record));
    const std::u16string path = folder.File(name);
    EXPECT_TRUE(PictureFile::cPictureFileFactory().SavePicture(p, path.c_str(), PictureFile::cPictureSaveOptions{}));
    Painter::cPicture loaded, shown;
    EXPECT_TRUE(PictureFile::cPictureFileFactory().LoadPicture(loaded, path.c_str()));
    EXPECT_TRUE(shown.CreateCopy(loaded));
    if (loaded.info) Painter::cPicture::ApplyExifOrientation(shown, loaded.info);
    return shown;
  };
  std::map<std::u16string, Painter::cPicture> expected;
  expected[u"a.jpg"] = photo("a.jpg", 400, 300, 1, 0);
  // Stored 300 x 400, Orientation 6 turns it to 400 x 300. All three photos are thus shown at one
  // size, which is what lets a step reuse another picture's pages.
  expected[u"b.jpg"] = photo("b.jpg", 300, 400, 6, 1);
  expected[u"d.jpg"] = photo("d.jpg", 400, 300, 3, 2);
  // The length is given because the text holds a zero byte; without it the string would end after
  // four bytes.
  folder.Write("c.jpg", std::string("\xFF\xD8\xFF\xDB\x00\x43", 6) + "cut short");
  settings.loop = true;
  for (const bool readAhead : {false, true}) {
    SCOPED_TRACE(readAhead ? "read ahead" : "nothing read ahead");
    cSlideShowWindow viewer;
    ASSERT_TRUE(viewer.CreateShow(Container::cWideString(folder.File("a.jpg").c_str()), &owner));
    Pump();
    // With Loop on, seven steps from a show b, d, a, b, d, a, b. Each photo comes up at least
    // twice, so reused pages are met as well as new ones.
    for (int step = 0; step < 7; ++step) {
      // Reading ahead is finished in both passes. It comes before the clearing, so that a read
      // still under way cannot put its picture back into the emptied cache.
      host.cache.FinishReadAhead();
      if (!readAhead) SlideShow::ClearUnheldEntries(host.cache);
      SendMessageW(viewer.GetHandle(), WM_KEYDOWN, VK_RIGHT, 1);
      Pump();
      const std::u16string path(viewer.GetCurrentPath().View());
      const std::u16string name = path.substr(path.find_last_of(u"\\/") + 1);
      SCOPED_TRACE(std::string(name.begin(), name.end()) + " at step " + std::to_string(step));
      // Looking up an unknown name with [] would add an empty picture to the map. This stops
      // first, and also fails if the damaged c.jpg is ever shown.
      ASSERT_TRUE(expected.count(name));
      const Painter::cPicture& want = expected[name];
      const Painter::cPicture& shown = viewer.CurrentPicture();
      ASSERT_EQ(shown.width, want.width);
      ASSERT_EQ(shown.height, want.height);
      // Mismatches are counted, so a wrong picture gives one failure with a number instead of
      // hundreds. Rows are compared at four bytes a pixel, alpha included.
      int differing = 0;
      for (int y = 0; y < want.height; ++y)
        differing += std::memcmp(shown.Row(y), want.Row(y), std::size_t(want.width) * 4) != 0;
      EXPECT_EQ(differing, 0) << "rows of the shown picture";
      const cRect at = Window::PlacementToClient(viewer.GetPlacement(), cRect(0, 0, want.width, want.height));
      // An equal width after mapping to the client area shows the zoom is 100 %, which the
      // pixel-for-pixel comparison below needs.
      ASSERT_EQ(at.Width(), want.width);
      TestSkin::cClientPixels screen(viewer.GetHandle());
      ASSERT_GE(screen.height, at.bottom);
      // The screen has no alpha to compare, so the expected pixel is masked to its 24 colour bits.
      differing = 0;
      for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
          differing += screen.At(at.left + x, at.top + y) != (want.GetPixel(x, y) & 0xFFFFFF);
      EXPECT_EQ(differing, 0) << "pixels on the screen";
    }
    // The viewer's window and any quit it posted are cleared away before the next pass opens its
    // own.
    DestroyWindow(viewer.GetHandle());
    Pump();
    TakeQuit();
  }
}

TEST_F(SlideShowWindowTest, NothingToShowCreatesNoWindow) {
  folder.Write("c.jpg", "not a picture");
  // The start path here is the folder itself, and its one file cannot be read, so no picture is
  // left to open with.
  EXPECT_FALSE(show.CreateShow(Container::cWideString(folder.Path().u16string().c_str()), &owner));
  EXPECT_EQ(show.GetHandle(), nullptr);
  // RunSlideShowWindow hands the start path back.
  ViewerHooks().mainWindow = [this]() -> Window::cWindow* { return &owner; };
  const Container::cWideString start(folder.File("c.jpg").c_str());
  EXPECT_EQ(RunSlideShowWindow(start), start);
  // The owner must be usable after a show that never opened, or the program would be left with a
  // disabled window.
  EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
}

TEST_F(SlideShowWindowTest, TurningChangesTheShownPictureAndItsRecordButNotTheFileUntilSave) {
  const std::u16string path = Jpeg("t.jpg", 40, 30);
  // The size serves as a quick sign that the turn has not rewritten the file; reading it back
  // below confirms that it is still 40 wide.
  const auto before = std::filesystem::file_size(std::filesystem::path(path));
  ASSERT_TRUE(show.CreateShow(Container::cWideString(path.c_str()), &owner));
  // A record to follow the turn: the JPEG reader attaches one only when the file has Exif.
  auto record = std::make_unique<PictureFile::cExifInfo>();
  record->SetOrientation(1);
  show.CurrentPicture().SetInfo(std::move(record));
  ASSERT_TRUE(show.OnCommand(1126, 0, nullptr));
  EXPECT_EQ(show.CurrentPicture().width, 30);
  EXPECT_EQ(show.CurrentPicture().height, 40);
  // A clockwise turn takes (x, y) of the 40 x 30 picture to (29 - y, x), so the marker's (1, 1)
  // lands on (28, 1) and the old corner becomes plain.
  EXPECT_TRUE(IsRed(show.CurrentPicture().GetPixel(28, 1))) << "turned clockwise";
  EXPECT_FALSE(IsRed(show.CurrentPicture().GetPixel(1, 1)));
  ASSERT_NE(show.CurrentPicture().info, nullptr);
  // The pixels themselves were turned, so the record must go on saying upright. Any other value
  // would make a reader turn the picture a second time.
  EXPECT_EQ(show.CurrentPicture().info->Orientation(), 1u);
  EXPECT_EQ(host.stamped, 1);
  EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(path)), before);
  Painter::cPicture onDisk;
  PictureFile::cPictureFileFactory factory;
  ASSERT_TRUE(factory.LoadPicture(onDisk, path.c_str()));
  EXPECT_EQ(onDisk.width, 40);
  // Save writes the turned picture over the file.
  ASSERT_TRUE(show.OnCommand(1190, 0, nullptr));
  ASSERT_TRUE(factory.LoadPicture(onDisk, path.c_str()));
  EXPECT_EQ(onDisk.width, 30);
  EXPECT_EQ(onDisk.height, 40);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(SlideShowWindowTest, APictureShownUprightByItsOrientationIsSavedSoThatItReopensUpright) {
  // Stored 40 x 30 with Orientation 6: shown upright as 30 x 40.
  const std::u16string path = Jpeg("o.jpg", 40, 30, 6);
  ASSERT_TRUE(show.CreateShow(Container::cWideString(path.c_str()), &owner));
  ASSERT_EQ(show.CurrentPicture().width, 30);
  const std::u16string copy = folder.File("copy.jpg");
  ASSERT_TRUE(show.SaveCurrentPicture(copy.c_str()));
  Painter::cPicture file, reopened;
  PictureFile::cPictureFileFactory factory;
  ASSERT_TRUE(factory.LoadPicture(file, copy.c_str()));
  ASSERT_TRUE(reopened.CreateCopy(file));
  // Goes the way a reader would: load, copy, then turn by the saved record. The test passes
  // whether the save stores turned pixels with an upright record or the stored pixels with their
  // orientation. The probes lie one pixel in from each corner of 30 x 40, and the marker belongs
  // at (28, 1).
  Painter::cPicture::ApplyExifOrientation(reopened, reopened.info);
  EXPECT_EQ(reopened.width, 30);
  EXPECT_EQ(reopened.height, 40);
  // The marker lands where the view showed it.
  for (int y : {1, 38})
    for (int x : {1, 28})
      EXPECT_EQ(IsRed(reopened.GetPixel(x, y)), IsRed(show.CurrentPicture().GetPixel(x, y)))
          << x << "," << y << std::hex << " " << reopened.GetPixel(x, y) << " " << show.CurrentPicture().GetPixel(x, y);
}

TEST_F(SlideShowWindowTest, AFailedSaveIsTold) {
  std::filesystem::create_directories(folder.Path() / "gone");
  const std::u16string path = (folder.Path() / "gone" / "g.jpg").u16string();
  {
    Painter::cPicture p;
    ASSERT_TRUE(p.Create32(8, 8));
    p.Fill(0xFF000000u);
    ASSERT_TRUE(PictureFile::cPictureFileFactory().SavePicture(p, path.c_str(), PictureFile::cPictureSaveOptions{}));
  }
  ASSERT_TRUE(show.CreateShow(Container::cWideString(path.c_str()), &owner));
  // The picture stays open in the show while its folder disappears, so the save has nowhere to
  // write.
  std::filesystem::remove_all(folder.Path() / "gone");
  // The command counts as handled although the save fails; the failure reaches the user through
  // the message box alone.
  ASSERT_TRUE(show.OnCommand(1190, 0, nullptr));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_FALSE(host.messages[0].empty());
}

TEST_F(SlideShowWindowTest, TheToolBarFadesInStepsOfFiveToTheOpacityAndTheNavigatorFollows) {
  Jpeg("a.jpg", 40, 30);
  struct cCase {
    std::uint64_t opacity;
    int ticks;
    BYTE alpha;
  };
  // At 5 a tick, 200 is reached in exactly 40 ticks. For 202 the 40th tick gives 200 and the 41st
  // is cut to 202 instead of 205; at 60 ticks the value must not have moved on.
  for (const cCase& c : {cCase{200, 40, 200}, cCase{202, 41, 202}, cCase{202, 60, 202}}) {
    settings.toolBarAlwaysShow = false;
    settings.toolBarOpacity = c.opacity;
    cSlideShowWindow local;
    ASSERT_TRUE(local.CreateShow(Container::cWideString(folder.File("a.jpg").c_str()), &owner));
    HWND bar = local.GetToolBar().GetHandle();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(local.GetToolBar().GetAlpha(), 0) << "present but transparent without Always Show";
    EXPECT_FALSE(local.GetToolBar().IsAlwaysShow());
    local.GetToolBar().StartFade(false);
    // The timer messages are sent by hand and the queue is not pumped meanwhile, so the bar gets
    // exactly this many ticks and the test does not wait for real time.
    for (int i = 0; i < c.ticks; ++i) SendMessageW(bar, WM_TIMER, cSlideShowToolBar::kFadeTimer, 0);
    BYTE alpha = 0;
    DWORD flags = 0;
    // Asks the window for its alpha, which proves the value was applied and not just kept in the
    // bar.
    ASSERT_TRUE(GetLayeredWindowAttributes(bar, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, c.alpha) << c.opacity << " after " << c.ticks;
    BYTE navigatorAlpha = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(local.GetNavigator().GetHandle(), nullptr, &navigatorAlpha, &flags));
    EXPECT_EQ(navigatorAlpha, c.alpha);
    // Fading out ends hidden.
    local.GetToolBar().StartFade(true);
    // From 202, 41 ticks reach zero; the rest check that it does not wrap below zero.
    for (int i = 0; i < 60; ++i) SendMessageW(bar, WM_TIMER, cSlideShowToolBar::kFadeTimer, 0);
    EXPECT_EQ(local.GetToolBar().GetAlpha(), 0);
    EXPECT_FALSE(IsWindowVisible(bar));
    DestroyWindow(local.GetHandle());
  }
  // Always Show: the stored opacity from the start, and the box checked.
  settings.toolBarAlwaysShow = true;
  settings.toolBarOpacity = 180;
  ASSERT_TRUE(show.CreateShow(Container::cWideString(folder.File("a.jpg").c_str()), &owner));
  EXPECT_EQ(show.GetToolBar().GetAlpha(), 180);
  EXPECT_TRUE(show.GetToolBar().IsAlwaysShow());
  // The box's state is stored when it is clicked.
  HWND box = GetDlgItem(show.GetToolBar().GetHandle(), cSlideShowToolBar::kAlwaysShow);
  // A press and a release inside the box make one click. Always Show was on, so this turns it off.
  SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  Pump();
  EXPECT_FALSE(settings.toolBarAlwaysShow);
  // A click hands the focus back to the show; the bar stays in front of it, whatever
  // the box says, so a bar the user keeps shown stays in sight.
  HWND bar = show.GetToolBar().GetHandle();
  // The box is off at this point, so the first of the three clicks turns it on again.
  for (bool on : {true, false, true}) {
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    Pump();
    EXPECT_EQ(settings.toolBarAlwaysShow, on);
    EXPECT_EQ(GetFocus(), show.GetHandle());
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_TRUE(Above(bar, show.GetHandle())) << "Always Show " << on;
  }
}

TEST_F(SlideShowWindowTest, TheToolBarSitsBottomCentreAndADragStaysInsideAndIsStored) {
  Jpeg("a.jpg", 40, 30);
  settings.toolBarPos = cPoint{-1, -1};
  ASSERT_TRUE(show.CreateShow(Container::cWideString(folder.File("a.jpg").c_str()), &owner));
  HWND bar = show.GetToolBar().GetHandle();
  RECT s = {}, b = {};
  GetWindowRect(show.GetHandle(), &s);
  GetWindowRect(bar, &b);
  EXPECT_EQ(b.bottom, s.bottom);
  EXPECT_EQ(b.left, (s.left + s.right) / 2 - (b.right - b.left) / 2);
  // Grab the bar's surface at (2, 2) and move 50 up and 20 left.
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  // The bar must hold the mouse capture, so that moves outside its own small area still reach it
  // during the drag.
  ASSERT_EQ(GetCapture(), bar);
  // Positions count from the bar's corner: 2 - 20 is -18 and 2 - 50 is -48. The casts fit them
  // into 16 bits, from which the sign is recovered. The bar moves until the grabbed point is under
  // the mouse again.
  SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(std::uint16_t(2 - 20), std::uint16_t(2 - 50)));
  RECT moved = {};
  GetWindowRect(bar, &moved);
  EXPECT_EQ(moved.left, b.left - 20);
  EXPECT_EQ(moved.top, b.top - 50);
  EXPECT_EQ(settings.toolBarPos, (cPoint{moved.left, moved.top}));
  // Past the show's top: only the horizontal move is kept.
  SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(std::uint16_t(2 - 10), std::uint16_t(-3000)));
  RECT clipped = {};
  GetWindowRect(bar, &clipped);
  EXPECT_EQ(clipped.top, moved.top);
  EXPECT_EQ(clipped.left, moved.left - 10);
  SendMessageW(bar, WM_LBUTTONUP, 0, 0);
  EXPECT_NE(GetCapture(), bar);
  // The next show opens where the bar was left.
  DestroyWindow(show.GetHandle());
  // A second show object shares nothing with the first but the settings, so the position must have
  // come from there.
  cSlideShowWindow next;
  ASSERT_TRUE(next.CreateShow(Container::cWideString(folder.File("a.jpg").c_str()), &owner));
  RECT again = {};
  GetWindowRect(next.GetToolBar().GetHandle(), &again);
  EXPECT_EQ(again.left, clipped.left);
  EXPECT_EQ(again.top, clipped.top);
  DestroyWindow(next.GetHandle());
}

TEST_F(SlideShowWindowTest, PlayTurnsThePlayButtonIntoStopAndBothIdsToggle) {
  Jpeg("a.jpg", 40, 30);
  Jpeg("b.jpg", 40, 30);
  ASSERT_TRUE(show.CreateShow(Container::cWideString(folder.File("a.jpg").c_str()), &owner));
  HWND bar = show.GetToolBar().GetHandle();
  ASSERT_NE(GetDlgItem(bar, 1188), nullptr);
  ASSERT_TRUE(show.OnCommand(1188, 0, nullptr));
  EXPECT_TRUE(show.GetPlayer().IsPlaying());
  // The same button changes its id, so looking up 1188 finds nothing while playing and 33225 finds
  // nothing to replace it with until then.
  EXPECT_EQ(GetDlgItem(bar, 1188), nullptr);
  HWND stop = GetDlgItem(bar, 33225);
  ASSERT_NE(stop, nullptr);
  EXPECT_TRUE(IsWindowEnabled(stop)) << "the Stop button stays live while playing";
  // The static timer steps to the next picture.
  SendMessageW(show.GetHandle(), WM_TIMER, SlideShow::kStaticTimer, 0);
  EXPECT_EQ(Name(), u"b.jpg");
  SendMessageW(stop, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(stop, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  Pump();
  EXPECT_FALSE(show.GetPlayer().IsPlaying());
  EXPECT_NE(GetDlgItem(bar, 1188), nullptr);
  Key(VK_F5);
  EXPECT_TRUE(show.GetPlayer().IsPlaying());
  Key(VK_F5);
  EXPECT_FALSE(show.GetPlayer().IsPlaying());
}

TEST_F(SlideShowWindowTest, TheLoopEndsOnEscCloseOrEditAndReenablesTheOwner) {
  Jpeg("a.jpg", 40, 30);
  // The ways to end the show post their message: they run before the nested loop has read
  // anything, and a posted message waits for it. The edit flag says whether the picture should
  // also be opened as a document.
  struct cEnd {
    const char* name;
    std::function<void(HWND)> end;
    bool edit;
  };
  const cEnd ends[] = {
      {"Esc", [](HWND w) { PostMessageW(w, WM_KEYDOWN, VK_ESCAPE, 1); }, false},
      {"Alt+F4", [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
      {"double click", [](HWND w) { PostMessageW(w, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(50, 50)); }, false},
      {"Enter", [](HWND w) { PostMessageW(w, WM_KEYDOWN, VK_RETURN, 1); }, true},
  };
  for (const cEnd& e : ends) {
    std::vector<Container::cWideString> opened;
    ViewerHooks().mainWindow = [this]() -> Window::cWindow* { return &owner; };
    ViewerHooks().openDocument = [&](const Container::cWideString& p) { opened.push_back(p); };
    bool ownerDisabledInside = false;
    ViewerHooks().loopStarted = [&] {
      // The owner's state is noted from inside the loop, because it is enabled again by the time
      // RunSlideShowWindow returns.
      ownerDisabledInside = !IsWindowEnabled(owner.GetHandle());
      if (cSlideShowWindow* running = RunningSlideShow()) e.end(running->GetHandle());
    };
    const Container::cWideString start(folder.File("a.jpg").c_str());
    // The folder has one picture, so the last path shown is the start path.
    const Container::cWideString last = RunSlideShowWindow(start);
    EXPECT_EQ(last, start) << e.name;
    EXPECT_TRUE(ownerDisabledInside) << e.name;
    EXPECT_TRUE(IsWindowEnabled(owner.GetHandle())) << e.name;
    EXPECT_EQ(RunningSlideShow(), nullptr) << e.name;
    EXPECT_EQ(TakeQuit(), -1) << e.name << ": the show's own quit stays inside";
    EXPECT_EQ(opened.size(), e.edit ? 1u : 0u) << e.name;
  }
  // A quit the show did not post is handed on to the loop outside.
  ViewerHooks().loopStarted = [] { PostQuitMessage(7); };
  RunSlideShowWindow(Container::cWideString(folder.File("a.jpg").c_str()));
  // The code 7 must arrive unchanged, since the outer loop uses it as the program's exit code.
  EXPECT_EQ(TakeQuit(), 7);
}

TEST_F(SlideShowWindowTest, ZoomCommandsShowTheirPercentageInTheToolBar) {
  Jpeg("big.jpg", 3000, 2000);
  ASSERT_TRUE(show.CreateShow(Container::cWideString(folder.File("big.jpg").c_str()), &owner));
  RECT client = {};
  GetClientRect(show.GetHandle(), &client);
  // Fitted to the window: the smaller of the two ratios.
  const int fitted = std::min(int(client.right) * 100 / 3000, int(client.bottom) * 100 / 2000);
  ASSERT_TRUE(show.OnCommand(1263, 0, nullptr));
  EXPECT_EQ(show.GetToolBar().GetZoomBox().intValue, fitted);
  ASSERT_TRUE(show.OnCommand(1264, 0, nullptr));
  // One step multiplies by 110 / 100 and drops the fraction: 54 becomes 59. It also leaves the
  // fitted mode for a fixed zoom.
  EXPECT_EQ(show.GetToolBar().GetZoomBox().intValue, fitted * 110 / 100);
  EXPECT_EQ(show.GetZoom().mode, Window::ZoomFixed);
  ASSERT_TRUE(show.OnCommand(1262, 0, nullptr));
  EXPECT_EQ(show.GetToolBar().GetZoomBox().intValue, 100);
  // Now larger than the view: Right scrolls instead of stepping.
  const cPoint before = show.GetScrollPosition();
  Key(VK_RIGHT);
  EXPECT_GT(show.GetScrollPosition().x, before.x);
  EXPECT_EQ(Name(), u"big.jpg");
}

}  // namespace
