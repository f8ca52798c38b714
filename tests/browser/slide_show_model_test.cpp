// The viewer's and slide show's decisions apart from their windows (both builds):
// stepping through a folder's list, the start of a show, the zoom commands, the fade
// on an injected clock, the rendering of a frame, the quarter turn with its Exif
// record, the cache at the end of a show and the floating tool bar's arithmetic.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "browser/viewer/slide_show_model.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/picture_manager.h"

namespace {

using Container::cWideString;

// A folder list of n entries "0".."n-1", current at `at`; the factory double loads
// those not in `broken` and notes every try.
struct cFolderDouble {
  // The list handed to the code under test. Its position is the only part the stepping tests
  // expect to change, as unreadable files stay listed.
  cFolderFileList list;
  std::set<int> broken;
  std::vector<int> tried;

  // Each name is one character counted up from '0', so n must stay at 10 or below for the names to
  // remain digits. `at` is stored unchecked, which lets a test pass n itself to mean that no entry
  // is current.
  cFolderDouble(int n, std::size_t at, std::set<int> unreadable = {}) : broken(std::move(unreadable)) {
    for (int i = 0; i < n; ++i) list.paths.push_back(cWideString(std::u16string(1, char16_t(u'0' + i)).c_str()));
    list.position = at;
  }
  // The lambda captures `this`, so the double must outlive the loader and stay where it is. It
  // turns the path's first character back into the entry's number and notes the try before it
  // answers, so failed loads show up in `tried` as well.
  SlideShow::PathLoader Loader() {
    return [this](const cWideString& path) {
      const int i = path.View()[0] - u'0';
      tried.push_back(i);
      return broken.count(i) == 0;
    };
  }
};

// Each row builds a fresh folder and checks the result, the final position and the exact order of
// load attempts. The order matters: a step that reached the right file but tried others on the
// way, or tried the current one again, would still fail.
TEST(SlideShowStepping, MoveByFollowsTheListSkipsUnreadableFilesAndStopsAfterOneCircle) {
  struct cCase {
    const char* name;
    int count;
    std::size_t at;
    std::set<int> broken;
    bool backward, wrap;
    bool moved;
    std::size_t position;
    std::vector<int> tried;
  };
  // In the row that stops after one circle, four files with 1 current are tried as 2, 3, 0. The
  // search ends before it comes back to 1, so the current file is not loaded a second time and the
  // position stays at 1.
  const cCase cases[] = {
      {"one file stays", 1, 0, {}, false, false, false, 0, {}},
      {"one file stays with wrap", 1, 0, {}, false, true, false, 0, {}},
      {"one file stays backward with wrap", 1, 0, {}, true, true, false, 0, {}},
      {"forward over three unreadable shows the fourth", 6, 0, {1, 2, 3}, false, false, true, 4, {1, 2, 3, 4}},
      {"nothing else readable stays", 4, 1, {2, 3}, false, false, false, 1, {2, 3}},
      {"without wrap the last stays", 3, 2, {}, false, false, false, 2, {}},
      {"without wrap the first stays backward", 3, 0, {}, true, false, false, 0, {}},
      {"wrap goes from the last to the first", 3, 2, {}, false, true, true, 0, {0}},
      {"wrap goes from the first to the last", 3, 0, {}, true, true, true, 2, {2}},
      {"wrap stops after one circle", 4, 1, {0, 2, 3}, false, true, false, 1, {2, 3, 0}},
      {"backward skips unreadable", 5, 4, {3, 2}, true, false, true, 1, {3, 2, 1}},
  };
  for (const cCase& c : cases) {
    cFolderDouble folder(c.count, c.at, c.broken);
    EXPECT_EQ(SlideShow::MoveBy(folder.list, c.backward, c.wrap, folder.Loader()), c.moved) << c.name;
    EXPECT_EQ(folder.list.position, c.position) << c.name;
    EXPECT_EQ(folder.tried, c.tried) << c.name;
    EXPECT_EQ(folder.list.paths.size(), std::size_t(c.count)) << c.name << ": unreadable files stay listed";
  }
}

// The first list starts at 2 of 4, so both ends need a real move. Asking again for an end already
// reached returns false, which a caller can read as "nothing changed".
TEST(SlideShowStepping, FirstAndLastLoadTheEndsAndRefuseWhenAlreadyThere) {
  cFolderDouble folder(4, 2);
  EXPECT_TRUE(SlideShow::MoveToFirst(folder.list, folder.Loader()));
  EXPECT_EQ(folder.list.position, 0u);
  EXPECT_FALSE(SlideShow::MoveToFirst(folder.list, folder.Loader()));
  EXPECT_TRUE(SlideShow::MoveToLast(folder.list, folder.Loader()));
  EXPECT_EQ(folder.list.position, 3u);
  EXPECT_FALSE(SlideShow::MoveToLast(folder.list, folder.Loader()));
  // An end that does not load leaves the current entry.
  cFolderDouble broken(4, 1, {3});
  // Entry 3 is the unreadable last one. The position may only change after a successful load,
  // otherwise the list would point at a file that is not on screen.
  EXPECT_FALSE(SlideShow::MoveToLast(broken.list, broken.Loader()));
  EXPECT_EQ(broken.list.position, 1u);
  // No current entry: MoveToLast has nothing to step from.
  cFolderDouble none(3, 3);
  // A position equal to the number of entries, here 3 of 3, stands for no current entry.
  EXPECT_FALSE(SlideShow::MoveToLast(none.list, none.Loader()));
}

// The folder lister double: folders by name, each a list of file names; loadable
// files are those not named in `broken`.
struct cShowFolders {
  // Keyed by folder path without a trailing separator. Lister() looks folders up with operator[],
  // so a folder that no test registered simply lists as empty.
  std::map<std::u16string, std::vector<std::u16string>> folders;
  std::set<std::u16string> broken;
  std::vector<std::u16string> loaded;

  // Replaces the list's old content, joins folder and file name into full paths, and leaves
  // finding `current` to the real SeekFolderFileList, which has to run after the paths are in
  // place.
  SlideShow::FolderLister Lister() {
    return [this](cFolderFileList& list, const char16_t* folder, const char16_t* current) {
      list.paths.clear();
      for (const std::u16string& f : folders[folder ? folder : u""])
        list.paths.push_back(cWideString((std::u16string(folder) + u"\\" + f).c_str()));
      // Sets the list's position from `current`; the tests below read that position as the place
      // of the start file.
      SeekFolderFileList(list, current);
    };
  }
  // A path without a dot fails to load, and that is how a folder path is told from a file here.
  // The search covers the whole path, so the folder names used by these tests must not contain a
  // dot. Unlike `tried` above, `loaded` holds successes only.
  SlideShow::PathLoader Loader() {
    return [this](const cWideString& path) {
      const std::u16string p(path.View());
      if (broken.count(p) || p.find(u'.') == std::u16string::npos) return false;
      loaded.push_back(p);
      return true;
    };
  }
};

// The same call takes either a file or a folder. A file that loads brings in its folder with the
// position on that file; a path that does not load is listed as a folder, and its files are tried
// from the front until one loads.
TEST(SlideShowStart, AFileListsItsFolderAFolderLosesItsUnloadableLeadingFiles) {
  cShowFolders disk;
  disk.folders[u"C:\\p"] = {u"a.jpg", u"b.jpg", u"c.jpg"};
  disk.folders[u"C:\\q"] = {u"x.jpg", u"y.jpg", u"z.jpg", u"w.jpg"};
  disk.broken = {u"C:\\q\\x.jpg", u"C:\\q\\y.jpg", u"C:\\q\\w.jpg"};

  cFolderFileList list;
  ASSERT_TRUE(SlideShow::StartFileList(list, cWideString(u"C:\\p\\b.jpg"), cWideString(u"C:\\p"), disk.Loader(),
                                       disk.Lister()));
  EXPECT_EQ(list.paths.size(), 3u);
  EXPECT_EQ(list.position, 1u);

  // Two unloadable leading files leave the list; the one after the shown file stays.
  disk.loaded.clear();
  // x and y fail and are removed, z loads and becomes entry 0. w is broken too but comes after the
  // shown file, so it is kept, leaving two entries.
  ASSERT_TRUE(SlideShow::StartFileList(list, cWideString(u"C:\\q"), cWideString(), disk.Loader(), disk.Lister()));
  ASSERT_EQ(list.paths.size(), 2u);
  EXPECT_EQ(list.paths[0], cWideString(u"C:\\q\\z.jpg"));
  EXPECT_EQ(list.paths[1], cWideString(u"C:\\q\\w.jpg"));
  EXPECT_EQ(list.position, 0u);

  // An empty path lists the current folder.
  ASSERT_TRUE(SlideShow::StartFileList(list, cWideString(), cWideString(u"C:\\p"), disk.Loader(), disk.Lister()));
  // The list object still held the two files of C:\q before this call, so a count of 3 also shows
  // that the old entries were replaced and not added to.
  EXPECT_EQ(list.position, 0u);
  EXPECT_EQ(list.paths.size(), 3u);
}

// Three different ways to end without a picture: the start file is missing from its folder's list,
// the folder has no files, and the folder has files but none of them loads.
TEST(SlideShowStart, NothingToShowFails) {
  cShowFolders disk;
  disk.folders[u"C:\\p"] = {u"a.jpg", u"b.jpg"};
  disk.folders[u"C:\\bad"] = {u"a.jpg", u"b.jpg"};
  disk.broken = {u"C:\\bad\\a.jpg", u"C:\\bad\\b.jpg"};
  cFolderFileList list;
  // A start file that loads but that its folder does not list (an unrecognised name).
  EXPECT_FALSE(SlideShow::StartFileList(list, cWideString(u"C:\\p\\odd.xyz"), cWideString(), disk.Loader(),
                                        disk.Lister()));
  // This folder was not registered, so the lister double returns no paths for it.
  EXPECT_FALSE(SlideShow::StartFileList(list, cWideString(u"C:\\empty"), cWideString(), disk.Loader(), disk.Lister()));
  EXPECT_FALSE(SlideShow::StartFileList(list, cWideString(u"C:\\bad"), cWideString(), disk.Loader(), disk.Lister()));
  // Both files of C:\bad were dropped as unloadable leading files, which leaves nothing in the
  // list.
  EXPECT_TRUE(list.paths.empty());
}

// The expected values follow a factor of 1.1, or 1.3 with Shift, with the fraction dropped: 37 *
// 1.1 = 40.7 gives 40. Zooming out divides, so 110 returns to 100 and not to 99, and 110 / 1.3 =
// 84.6 gives 84. A step up moves by at least one, since 9 * 1.1 = 9.9 would otherwise stay at 9.
// The results are held between 1 and 3200.
TEST(SlideShowZoom, CommandsStepFromTheZoomInEffectWithinTheLimits) {
  struct cCase {
    std::int32_t command;
    std::int32_t effective;
    bool shift;
    std::int32_t percent;
  };
  const cCase cases[] = {
      {1264, 9, false, 10},     {1264, 10, false, 11},  {1264, 100, false, 110}, {1264, 100, true, 130},
      {1264, 3000, false, 3200}, {1264, 37, false, 40},  {1265, 11, false, 10},   {1265, 10, false, 9},
      {1265, 1, false, 1},      {1265, 110, false, 100}, {1265, 110, true, 84},   {1262, 37, false, 100},
  };
  for (const cCase& c : cases) {
    // The stored percent plays no part in the step: the effective zoom is passed in separately,
    // because a fitted picture is shown at a size that its own percent does not tell.
    Window::cPictureZoom zoom;  // fit window, as a fitted picture starts
    ASSERT_TRUE(SlideShow::ApplyZoomCommand(zoom, c.command, c.effective, c.shift));
    EXPECT_EQ(zoom.percent, c.percent) << c.command << " from " << c.effective << (c.shift ? " with Shift" : "");
    EXPECT_EQ(zoom.mode, Window::ZoomFixed);
  }
}

// Fit commands replace the mode, 1249 flips shrinkOnly, and a command that is not about zoom
// returns false with mode and percent as they were.
TEST(SlideShowZoom, FitCommandsSetTheirModesAndOtherCommandsChangeNothing) {
  const std::pair<std::int32_t, std::int32_t> fits[] = {{1250, Window::ZoomFitWidth},
                                                         {1248, Window::ZoomFitHeight},
                                                         {1263, Window::ZoomFitPage}};
  for (auto [command, mode] : fits) {
    // Starts from a fixed zoom, so each fit mode has to be set by the command and cannot be left
    // over from the defaults.
    Window::cPictureZoom zoom{Window::ZoomFixed, 250, true};
    ASSERT_TRUE(SlideShow::ApplyZoomCommand(zoom, command, 37, false));
    EXPECT_EQ(zoom.mode, mode) << command;
  }
  Window::cPictureZoom zoom;
  // shrinkOnly starts out true, so the first call turns it off and the second turns it on again.
  ASSERT_TRUE(SlideShow::ApplyZoomCommand(zoom, 1249, 50, false));
  EXPECT_FALSE(zoom.shrinkOnly);
  ASSERT_TRUE(SlideShow::ApplyZoomCommand(zoom, 1249, 50, false));
  EXPECT_TRUE(zoom.shrinkOnly);
  // Values other than the defaults, so that a command which wrongly reset the zoom would be
  // noticed.
  const Window::cPictureZoom before{Window::ZoomFitWidth, 77, true};
  Window::cPictureZoom other = before;
  EXPECT_FALSE(SlideShow::ApplyZoomCommand(other, 1254, 10, false));
  EXPECT_EQ(other.mode, before.mode);
  EXPECT_EQ(other.percent, before.percent);
}

// --- the player on an injected clock ---

Painter::cPicture Solid(std::int32_t w, std::int32_t h, Painter::Color c) {
  Painter::cPicture p;
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be used
  // in a function that returns a picture.
  EXPECT_TRUE(p.Create32(w, h));
  p.Fill(c);
  return p;
}

// Stands in for the window that the player drives. Timers are only recorded and do not fire: a
// test moves `now` and calls Advance or OnFadeTick itself, so the outcome does not depend on real
// time.
class cHostDouble : public SlideShow::cPlayerHost {
 public:
  // Picture i is filled with 0xFF000000 + i, so one pixel tells which picture is meant. At least
  // one file is required, since the first one is shown at once.
  explicit cHostDouble(int files) {
    for (int i = 0; i < files; ++i) pictures.push_back(Solid(2, 2, 0xFF000000u + std::uint32_t(i)));
    shown = pictures[0];
  }
  // Starting a timer that already runs overwrites its interval and start time, as a restart does.
  // An id missing from the map means the timer is not running.
  void StartTimer(std::uint32_t id, std::uint32_t ms) override {
    timers[id] = ms;
    timerStarted[id] = now;
  }
  void KillTimer(std::uint32_t id) override { timers.erase(id); }
  std::uint32_t Now() override { return now; }
  // At the end of the files without `loop` it returns false and leaves index and picture alone. On
  // success it overwrites `shown`, so the player has to secure the outgoing picture before it
  // calls this.
  bool StepNext() override {
    std::size_t next = index + 1;
    if (next >= pictures.size()) {
      if (!loop) return false;
      next = 0;
    }
    index = next;
    shown = pictures[index];
    return true;
  }
  bool IsInputHeld() override { return held; }
  void PlayStateChanged(bool p) override { playButtonStop = p; }
  void RepaintView() override { ++repaints; }
  // Returns a reference to the separate copy in `shown`, so whatever the player does to it leaves
  // `pictures` intact for later steps.
  Painter::cPicture& CurrentPicture() override { return shown; }
  Window::cPlacement CurrentPlacement() override { return {0, 0, 2, 2, 5, 6, 4, 4}; }

  std::vector<Painter::cPicture> pictures;
  Painter::cPicture shown;
  std::size_t index = 0;
  bool loop = false, held = false, playButtonStop = false;
  std::uint32_t now = 1000;
  std::map<std::uint32_t, std::uint32_t> timers, timerStarted;
  int repaints = 0;
};

// The first value, 300, leads to a static timer of 3000 ms, and a transition of 1 makes the step a
// fade, where 0 switches the pictures directly.
SlideShow::cPlayerSettings FadeSettings() { return {300, 1, 200}; }

// Timer 100 is the static time and timer 101 the fade tick. They take turns: Advance stops the
// first and starts the second, and the end of the fade does the reverse. If both ran together, the
// fade would use up part of the next picture's static time.
TEST(SlideShowPlayer, AFadeRunsTwoSecondsThenFreesTheOutgoingPictureAndRestartsTheStaticTimer) {
  cHostDouble host(3);
  SlideShow::cSlideShowPlayer player(host);
  player.settings = FadeSettings;
  player.Play();
  EXPECT_EQ(host.timers.at(100), 3000u);
  EXPECT_TRUE(host.playButtonStop);
  player.Advance();
  EXPECT_EQ(host.index, 1u);
  EXPECT_EQ(host.timers.count(100), 0u) << "the static timer waits for the fade";
  EXPECT_EQ(host.timers.at(101), 10u);
  ASSERT_FALSE(player.GetOutgoing().IsEmpty());
  EXPECT_EQ(player.GetOutgoing().GetPixel(0, 0), 0xFF000000u) << "the outgoing picture is the one shown before";
  EXPECT_EQ(player.GetOutgoingPlacement(), (Window::cPlacement{0, 0, 2, 2, 5, 6, 4, 4}));
  const std::uint32_t start = host.now;
  // Alpha follows the elapsed time out of 2000 ms, rounded down: 1000 * 255 / 2000 = 127.5 gives
  // 127, and 1999 ms gives 254. It is taken from the clock and not from the number of ticks, so
  // late or lost ticks do not make the fade longer.
  const std::pair<std::uint32_t, std::int32_t> ticks[] = {{0, 0}, {1000, 127}, {1999, 254}};
  for (auto [ms, alpha] : ticks) {
    host.now = start + ms;
    player.OnFadeTick();
    EXPECT_TRUE(player.IsFading()) << ms;
    EXPECT_EQ(player.FadeAlpha(), alpha) << ms;
  }
  // Exactly 2000 ms is already the end; the 1999 ms tick above was still fading.
  host.now = start + 2000;
  player.OnFadeTick();
  EXPECT_FALSE(player.IsFading());
  EXPECT_TRUE(player.GetOutgoing().IsEmpty());
  EXPECT_EQ(host.timers.count(101), 0u);
  EXPECT_EQ(host.timers.at(100), 3000u);
  EXPECT_EQ(host.timerStarted.at(100), start + 2000) << "the static time counts from the end of the fade";
}

// Stop has to clear both timers and the outgoing picture, otherwise a later tick or repaint would
// go on blending a show that has ended.
TEST(SlideShowPlayer, StoppingMidFadeShowsTheIncomingPictureAlone) {
  cHostDouble host(3);
  SlideShow::cSlideShowPlayer player(host);
  player.settings = FadeSettings;
  player.Play();
  player.Advance();
  host.now += 500;
  player.OnFadeTick();
  ASSERT_TRUE(player.IsFading());
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_FALSE(player.IsFading());
  EXPECT_TRUE(player.GetOutgoing().IsEmpty());
  EXPECT_TRUE(host.timers.empty());
  EXPECT_FALSE(host.playButtonStop);
  // The host moved to picture 1 when the fade began, so stopping only needs to drop the outgoing
  // picture; there is no step to complete or undo.
  EXPECT_EQ(host.shown.GetPixel(0, 0), 0xFF000001u);
}

// Runs both transitions because a fade secures the outgoing picture around the step. When that
// step fails at the end of the list, no outgoing picture and no timer may be left behind.
TEST(SlideShowPlayer, WithoutLoopPlayingStopsOnTheLastPictureWithOrWithoutAFade) {
  for (std::int32_t transition : {0, 1}) {
    cHostDouble host(2);
    SlideShow::cSlideShowPlayer player(host);
    player.settings = [transition] { return SlideShow::cPlayerSettings{300, transition, 200}; };
    player.Play();
    player.Advance();
    if (transition) {
      // Lets the fade finish first, so that the next Advance is an ordinary step from the last
      // picture and not one in the middle of a fade.
      host.now += 2000;
      player.OnFadeTick();
    }
    ASSERT_EQ(host.index, 1u) << transition;
    ASSERT_TRUE(player.IsPlaying());
    player.Advance();
    EXPECT_FALSE(player.IsPlaying()) << transition;
    EXPECT_EQ(host.index, 1u) << transition << ": the last picture stays";
    EXPECT_EQ(host.shown.GetPixel(0, 0), 0xFF000001u) << transition;
    EXPECT_TRUE(player.GetOutgoing().IsEmpty()) << transition;
    EXPECT_TRUE(host.timers.empty()) << transition;
  }
  // With Loop the show wraps to the first.
  cHostDouble host(2);
  host.loop = true;
  // Puts the host on the last of its two files, so the very next step has to wrap.
  host.index = 1;
  SlideShow::cSlideShowPlayer player(host);
  player.settings = [] { return SlideShow::cPlayerSettings{300, 0, 200}; };
  player.Play();
  player.Advance();
  EXPECT_EQ(host.index, 0u);
  EXPECT_TRUE(player.IsPlaying());
}

// While input is held, Advance does not step, but the static timer has to stay registered. Without
// it nothing would trigger another try, and the show would hang after the user lets go.
TEST(SlideShowPlayer, AHeldViewPostponesTheStep) {
  cHostDouble host(3);
  SlideShow::cSlideShowPlayer player(host);
  player.settings = [] { return SlideShow::cPlayerSettings{300, 0, 200}; };
  player.Play();
  host.held = true;
  player.Advance();
  EXPECT_EQ(host.index, 0u);
  EXPECT_EQ(host.timers.count(100), 1u);
  host.held = false;
  player.Advance();
  EXPECT_EQ(host.index, 1u);
}

// --- rendering ---

constexpr Painter::Color kBack = 0xFF2E2E2Eu, kC1 = 0xFFFFFFFFu, kC2 = 0xFFCCCCCCu;

// The input for an ordinary frame without a fade. It keeps only a pointer to the picture, which
// therefore must outlive the input; nullptr means there is no picture.
SlideShow::cFrameInput Frame(const Painter::cPicture* picture, cRect display, bool paused) {
  SlideShow::cFrameInput in;
  in.picture = picture;
  in.display = display;
  in.paused = paused;
  in.background = kBack;
  in.gridSize = 2;
  in.checker1 = kC1;
  in.checker2 = kC2;
  return in;
}

// The odd colour 0x12345678 marks pixels the renderer did not touch. The dirty area covers rows 0
// to 3, so rows 4 to 7 must keep that colour. The picture is shown at its own size of 4 x 2, so no
// scaling blurs the comparison.
TEST(SlideShowRender, BackgroundOutsideThePictureAndOnlyInTheDirtyArea) {
  Painter::cPicture buffer = Solid(10, 8, 0x12345678u);
  const Painter::cPicture picture = Solid(4, 2, 0xFF0000FFu);
  SlideShow::RenderFrame(buffer, cRect(0, 0, 10, 4), Frame(&picture, cRect(3, 2, 7, 4), false));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inPicture = x >= 3 && x < 7 && y >= 2 && y < 4;
      const Painter::Color expected = inPicture ? 0xFF0000FFu : (y < 4 ? kBack : 0x12345678u);
      EXPECT_EQ(buffer.GetPixel(x, y), expected) << x << "," << y;
    }
  // No picture: the whole buffer takes the background.
  SlideShow::RenderFrame(buffer, cRect(0, 0, 1, 1), Frame(nullptr, cRect(), true));
  // The far corner lies outside the 1 x 1 dirty area passed in, which shows that the dirty area
  // does not limit the fill in this case.
  EXPECT_EQ(buffer.GetPixel(9, 7), kBack);
}

// The frame is a ring one pixel wide around the display area, corners included. For height 1 the
// picture covers columns 2 to 4 of row 2, and the ring spans columns 1 to 5 and rows 1 to 3. Such
// low pictures would show a frame drawn over the picture or with a side missing.
TEST(SlideShowRender, APausedShowFramesThePictureInBlackAlsoWhenItIsOneOrTwoPixelsHigh) {
  for (std::int32_t h : {1, 2}) {
    Painter::cPicture buffer = Solid(8, 6, 0xFFABCDEFu);
    const Painter::cPicture picture = Solid(3, h, 0xFF00FF00u);
    const cRect d(2, 2, 5, 2 + h);
    SlideShow::RenderFrame(buffer, cRect(0, 0, 8, 6), Frame(&picture, d, true));
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool inside = x >= d.left && x < d.right && y >= d.top && y < d.bottom;
        // The right and bottom of the rectangle are exclusive, so d.right and d.bottom are
        // themselves the first column and row outside the picture. The ring's colour is compared
        // as plain 0, with its alpha byte zero as well.
        const bool ring = !inside && x >= d.left - 1 && x <= d.right && y >= d.top - 1 && y <= d.bottom;
        const Painter::Color expected = inside ? 0xFF00FF00u : ring ? 0u : kBack;
        EXPECT_EQ(buffer.GetPixel(x, y), expected) << "height " << h << " at " << x << "," << y;
      }
    // Playing: no frame.
    SlideShow::RenderFrame(buffer, cRect(0, 0, 8, 6), Frame(&picture, d, false));
    // The buffer still holds the frame from the paused drawing, so this corner also shows that the
    // redraw removes it.
    EXPECT_EQ(buffer.GetPixel(1, 1), kBack);
  }
}

// Pure black and white survive nearest scaling, while smoothing mixes them into greys, so one grey
// pixel is enough to tell the two apart. The last case is 8 wide but 1 high, like the source: the
// width grows fourfold and it is still smoothed, so the height decides.
TEST(SlideShowRender, NearestOnlyWhenEnlargedWithoutSoftScale) {
  // Two columns, black and white, shown four times as wide.
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(2, 1));
  picture.SetPixel(cPoint{0, 0}, 0xFF000000u);
  picture.SetPixel(cPoint{1, 0}, 0xFFFFFFFFu);
  auto render = [&](bool softScale, cRect d) {
    Painter::cPicture buffer = Solid(8, 4, 0);
    SlideShow::cFrameInput in = Frame(&picture, d, false);
    in.softScale = softScale;
    SlideShow::RenderFrame(buffer, cRect(0, 0, 8, 4), in);
    return buffer;
  };
  auto isPure = [](Painter::Color c) { return (c & 0xFFFFFF) == 0 || (c & 0xFFFFFF) == 0xFFFFFF; };
  const Painter::cPicture nearest = render(false, cRect(0, 0, 8, 4));
  for (int x = 0; x < 8; ++x) EXPECT_TRUE(isPure(nearest.GetPixel(x, 0))) << x;
  const Painter::cPicture smooth = render(true, cRect(0, 0, 8, 4));
  bool blended = false;
  for (int x = 0; x < 8; ++x) blended = blended || !isPure(smooth.GetPixel(x, 0));
  EXPECT_TRUE(blended) << "SoftScale smooths an enlargement";
  // Shown at its height or smaller it is smoothed whatever SoftScale says.
  const Painter::cPicture wide = render(false, cRect(0, 0, 8, 1));
  blended = false;
  for (int x = 0; x < 8; ++x) blended = blended || !isPure(wide.GetPixel(x, 0));
  EXPECT_TRUE(blended);
}

// All of these pixels are in row 0 or 3 of a picture shown at its own size. Pixel (1,0) shares the
// grid cell of (0,0) but is opaque, so it must show the picture and not the checker colour.
TEST(SlideShowRender, TheGridShowsOnlyBehindTransparentPixels) {
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(4, 4));
  picture.Fill(0xFF102030u);
  picture.SetPixel(cPoint{0, 0}, 0x00000000u);  // transparent
  picture.SetPixel(cPoint{2, 0}, 0x00000000u);
  Painter::cPicture buffer = Solid(4, 4, 0);
  SlideShow::RenderFrame(buffer, cRect(0, 0, 4, 4), Frame(&picture, cRect(0, 0, 4, 4), false));
  // Cells of 2: (0,0) lies in an even cell, (2,0) in an odd one.
  EXPECT_EQ(buffer.GetPixel(0, 0), kC1);
  EXPECT_EQ(buffer.GetPixel(2, 0), kC2);
  EXPECT_EQ(buffer.GetPixel(1, 0), 0xFF102030u);
  EXPECT_EQ(buffer.GetPixel(3, 3), 0xFF102030u);
}

// The incoming picture covers columns 0 to 3 and the outgoing one columns 2 to 5, so one row holds
// all three mixtures: incoming alone, both, and outgoing alone. At alpha 127 the incoming picture
// weighs 127 and the outgoing one 128 of 255.
TEST(SlideShowRender, AFadeBlendsTheOutgoingAndIncomingPictures) {
  const Painter::cPicture out = Solid(4, 4, 0xFF000000u);
  const Painter::cPicture in = Solid(4, 4, 0xFFFFFFFFu);
  Painter::cPicture buffer = Solid(6, 4, 0x11111111u);
  SlideShow::cFrameInput f = Frame(&in, cRect(0, 0, 4, 4), false);
  f.fading = true;
  f.outgoing = &out;
  f.outgoingDisplay = cRect(2, 0, 6, 4);
  f.alpha = 127;
  SlideShow::RenderFrame(buffer, cRect(0, 0, 1, 1), f);
  // Only the outgoing picture at 255 - 127 over the background.
  const Painter::Color onlyOut = buffer.GetPixel(5, 0);
  // (46 * 127 + 127) / 255 gives 23 for black over the background, where the added 127 rounds to
  // nearest. The incoming white is then blended over that result: 150 over plain background and
  // 139 over the 23. The order of the two blends matters for the overlap.
  const int expectedOut = (0x2E * 127 + 0 * 128 + 127) / 255;
  EXPECT_NEAR(int(onlyOut & 0xFF), expectedOut, 1);
  // The whole buffer is redrawn: the background under nothing.
  const int both = int(buffer.GetPixel(2, 0) & 0xFF);
  const int onlyIn = int(buffer.GetPixel(0, 0) & 0xFF);
  EXPECT_NEAR(onlyIn, (0xFF * 127 + 0x2E * 128 + 127) / 255, 1);
  EXPECT_NEAR(both, (0xFF * 127 + expectedOut * 128 + 127) / 255, 1);
}

// --- the quarter turn ---

TEST(SlideShowTurn, TurningResetsOrientationTakesTheTurnedSizeAndStampsTheSoftware) {
  Painter::cPicture picture;
  ASSERT_TRUE(picture.Create32(40, 30));
  picture.Fill(0xFF000000u);
  picture.SetPixel(cPoint{0, 0}, 0xFFFF0000u);  // top-left marker
  auto record = std::make_unique<PictureFile::cExifInfo>();
  // 6 asks a viewer to turn the picture when showing it. Once the pixels themselves are turned,
  // the value has to become 1, or the picture would be turned twice.
  record->SetOrientation(6);
  PictureFile::cExifTag width, height;
  width.tag = 0xA002;  // PixelXDimension
  // Exif type 4 is a 32-bit unsigned value, which is why SetValue32 and Value32 are used with it.
  width.type = 4;
  width.count = 1;
  width.SetValue32(40);
  height = width;
  height.tag = 0xA003;
  height.SetValue32(30);
  record->exifIfd.tags.push_back(width);
  record->exifIfd.tags.push_back(height);
  // The picture takes over the record here, so `record` is null from now on and the checks read
  // picture.info.
  picture.SetInfo(std::move(record));
  int stamped = 0;
  ASSERT_TRUE(SlideShow::RotatePictureWithExif(picture, true, [&](PictureFile::cExifInfo&) { ++stamped; }));
  EXPECT_EQ(picture.width, 30);
  EXPECT_EQ(picture.height, 40);
  // Clockwise: the top-left corner goes to the top-right.
  EXPECT_EQ(picture.GetPixel(29, 0), 0xFFFF0000u);
  ASSERT_NE(picture.info, nullptr);
  EXPECT_EQ(picture.info->Orientation(), 1u);
  EXPECT_EQ(picture.info->exifIfd.Find(0xA002)->Value32(), 30u);
  EXPECT_EQ(picture.info->exifIfd.Find(0xA003)->Value32(), 40u);
  EXPECT_EQ(stamped, 1);
  // Left turns the other way, and a picture without a record turns without one.
  Painter::cPicture plain;
  ASSERT_TRUE(plain.Create32(3, 2));
  plain.Fill(0);
  plain.SetPixel(cPoint{0, 0}, 0xFFFFFFFFu);
  ASSERT_TRUE(SlideShow::RotatePictureWithExif(plain, false, [&](PictureFile::cExifInfo&) { ++stamped; }));
  EXPECT_EQ(plain.width, 2);
  // To the left, (x, y) goes to (y, width - 1 - x), which takes (0, 0) of a 3 x 2 picture to (0,
  // 2).
  EXPECT_EQ(plain.GetPixel(0, 2), 0xFFFFFFFFu);
  // Still 1 from the first picture: without a record there is nothing to stamp, so the callback is
  // not called.
  EXPECT_EQ(stamped, 1);
  Painter::cPicture empty;
  EXPECT_FALSE(SlideShow::RotatePictureWithExif(empty, true, nullptr));
}

// --- the cache at the end of a show ---

TEST(SlideShowCache, TheEndOfAShowKeepsEntriesHeldElsewhere) {
  PictureFile::cPictureManager cache;
  for (const char16_t* path : {u"a.jpg", u"b.jpg", u"c.jpg"}) {
    auto e = std::make_unique<PictureFile::cPictureManager::cEntry>();
    e->path = path;
    ASSERT_TRUE(e->picture.Create32(8, 8));
    e->picture.Fill(0xFF00FF00u);
    // byteTotal has to equal the sum of EntryBytes over the entries, and as the cache is filled by
    // hand the test keeps it up itself. This must come before the move below, which leaves `e`
    // null.
    cache.byteTotal += PictureFile::cPictureManager::EntryBytes(*e);
    cache.entries.push_back(std::move(e));
  }
  cache.entries[1]->uses = 1;  // an open document holds b
  // Each entry sits in its own heap block, so this pointer stays valid when the neighbours are
  // erased and the vector closes the gaps.
  Painter::cPicture* held = &cache.entries[1]->picture;
  SlideShow::ClearUnheldEntries(cache);
  ASSERT_EQ(cache.entries.size(), 1u);
  EXPECT_EQ(cache.entries[0]->path, u"b.jpg");
  // The total has to shrink along with the removed entries, or the cache would go on counting
  // memory it no longer holds.
  EXPECT_EQ(cache.byteTotal, PictureFile::cPictureManager::EntryBytes(*cache.entries[0]));
  // The holder still reads its pixels (ASan would catch a freed picture).
  EXPECT_EQ(held->GetPixel(7, 7), 0xFF00FF00u);
  cache.Release(held);
}

// --- the tool bar ---

TEST(SlideShowToolBar, AStoredPositionOutsideTheShowGivesTheBottomCentre) {
  const cRect show(0, 0, 1280, 800);
  const cPoint size{975, 42};
  const cRect centre((0 + 1280) / 2 - 975 / 2, 800 - 42, (0 + 1280) / 2 - 975 / 2 + 975, 800);
  EXPECT_EQ(SlideShow::PlaceToolBar(show, size, cPoint{-1, -1}), centre);
  EXPECT_EQ(SlideShow::PlaceToolBar(show, size, cPoint{400, 760}), centre) << "reaches past the right edge";
  EXPECT_EQ(SlideShow::PlaceToolBar(show, size, cPoint{2000, 10}), centre);
  EXPECT_EQ(SlideShow::PlaceToolBar(show, size, cPoint{10, 20}), cRect(10, 20, 985, 62));
  EXPECT_EQ(SlideShow::PlaceToolBar(cRect(1280, 0, 2560, 800), size, cPoint{10, 20}),
            cRect(1280 + 640 - 487, 758, 1280 + 640 - 487 + 975, 800))
      << "a position on another monitor";
}

// The new corner is the cursor minus the grab point: (210, 305) - (10, 5) = (200, 300). Each axis
// is accepted or refused separately, so a bar blocked on one side still slides along the other. A
// refused axis keeps the bar's present value, so it is not moved up to the edge.
TEST(SlideShowToolBar, ADragStaysStrictlyInsideTheOwnerAxisByAxis) {
  const cRect owner(0, 0, 1000, 800);
  const cRect bar(100, 700, 400, 740);
  const cPoint grab{10, 5};
  EXPECT_EQ(SlideShow::DragToolBar(bar, cPoint{210, 305}, grab, owner), (cPoint{200, 300}));
  // Past the left edge: x stays, y follows.
  EXPECT_EQ(SlideShow::DragToolBar(bar, cPoint{10, 305}, grab, owner), (cPoint{100, 300}));
  // Touching the bottom edge is not inside.
  EXPECT_EQ(SlideShow::DragToolBar(bar, cPoint{210, 765}, grab, owner), (cPoint{200, 700}));
  // 764 - 5 = 759 puts the bottom at 799, the last value still inside; one pixel lower would make
  // it 800, equal to the owner's edge.
  EXPECT_EQ(SlideShow::DragToolBar(bar, cPoint{210, 764}, grab, owner), (cPoint{200, 759}));
}

// The caller feeds each returned alpha back in until `finished` is set. Fading in, the step that
// reaches the opacity is also the finishing one, so 200 takes exactly 200 / 5 = 40 ticks.
TEST(SlideShowToolBar, FadeStepsOfFiveClampedToTheOpacity) {
  std::int32_t alpha = 0;
  int ticks = 0;
  for (SlideShow::cFadeStep s{0, false}; !s.finished; ++ticks) {
    s = SlideShow::ToolBarFadeStep(alpha, false, 200);
    alpha = s.alpha;
  }
  EXPECT_EQ(ticks, 40);
  EXPECT_EQ(alpha, 200);
  alpha = 0;
  for (SlideShow::cFadeStep s{0, false}; !s.finished;) {
    // 202 is not a multiple of 5: the 40th step reaches 200, and the next would give 205 but is
    // clamped to 202. A check for equality without the clamp would miss the end.
    s = SlideShow::ToolBarFadeStep(alpha, false, 202);
    alpha = s.alpha;
  }
  EXPECT_EQ(alpha, 202);
  // Fading out ends hidden at 0.
  EXPECT_EQ(SlideShow::ToolBarFadeStep(7, true, 200).alpha, 2);
  // Fading out differs from fading in: the step that brings alpha down from 5 does not yet count
  // as finished, only the following one that starts at 0.
  EXPECT_FALSE(SlideShow::ToolBarFadeStep(5, true, 200).finished);
  EXPECT_TRUE(SlideShow::ToolBarFadeStep(0, true, 200).finished);
}

TEST(SlideShowNavigator, TheViewMapsBackOntoThePictureClippedToIt) {
  // A 400 x 300 picture shown at 50 % at (100, 50).
  const Window::cPlacement half{0, 0, 400, 300, 100, 50, 200, 150};
  // The view is larger than the picture on all sides. Unclipped, its left edge would map to (0 -
  // 100) * 2 = -200, so the result is cut to the picture's 400 x 300.
  EXPECT_EQ(SlideShow::ViewRectToPicture(half, cRect(0, 0, 1000, 800), 400, 300), cRect(0, 0, 400, 300));
  // At 200 % scrolled: the view shows a part.
  const Window::cPlacement twice{0, 0, 400, 300, -100, -60, 800, 600};
  // Each view edge has the placement's offset taken off and is divided by the scale of 2: left (0
  // + 100) / 2 = 50, top (0 + 60) / 2 = 30, right (300 + 100) / 2 = 200, bottom (200 + 60) / 2 =
  // 130.
  EXPECT_EQ(SlideShow::ViewRectToPicture(twice, cRect(0, 0, 300, 200), 400, 300), cRect(50, 30, 200, 130));
  // Above the navigator: below the tool bar when it would leave the show.
  EXPECT_EQ(SlideShow::PlaceNavigator(cRect(100, 700, 500, 740), cPoint{200, 130}, cRect(0, 0, 1000, 800)),
            cRect(300, 570, 500, 700));
  // Above the bar the top would be 20 - 130 = -110, outside the show, so the navigator starts at
  // the bar's bottom, 60. In both cases its right edge lines up with the bar's: 500 - 200 = 300.
  EXPECT_EQ(SlideShow::PlaceNavigator(cRect(100, 20, 500, 60), cPoint{200, 130}, cRect(0, 0, 1000, 800)),
            cRect(300, 60, 500, 190));
}

}  // namespace
