#pragma once
// What the picture viewer and the slide show decide apart from their windows: the
// folder's file list and the stepping through it, the zoom commands, the quarter turn
// of the shown picture with its Exif record, the play / fade state with its timers
// and clock behind an interface, the rendering of a frame into the back buffer and the
// floating tool bar's placement, drag and fade steps. The windows (*_win.cpp) call
// these; tests drive them with doubles.
#include <cstdint>
#include <functional>

#include "editor/doc.h"
#include "foundation/rect.h"
#include "foundation/wide_string.h"
#include "raster/picture.h"
#include "toolkit/frames/picture_zoom.h"
#include "toolkit/frames/scroll_model.h"

struct cProgramSettings;

namespace PictureFile {
class cExifInfo;
class cPictureManager;
}  // namespace PictureFile

namespace SlideShow {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
using PathLoader = std::function<bool(const Container::cWideString& path)>;
using FolderLister =
    std::function<void(cFolderFileList& list, const char16_t* folder, const char16_t* currentPath)>;

// The entry tried after `from` when stepping (the first candidate when `from` is the
// current entry); kNone at the list's end without wrap, or with fewer than 2 entries.
std::size_t NextCandidate(const cFolderFileList& list, std::size_t from, bool backward, bool wrap);
// Tries the candidates in turn until one loads; it becomes current. False when none
// loads before the list's end (or, with wrap, before a full circle): nothing changes.
bool MoveBy(cFolderFileList& list, bool backward, bool wrap, const PathLoader& load);
// The first (last) entry loaded and made current; false when it already is current,
// there is none (no current entry for MoveToLast) or it does not load.
bool MoveToFirst(cFolderFileList& list, const PathLoader& load);
bool MoveToLast(cFolderFileList& list, const PathLoader& load);

// The show's list from its start path. A start file that loads lists its folder and
// must be among the listed pictures; otherwise the path (or the current folder when
// empty) is listed as a folder, unloadable leading entries leave the list and the
// first that loads is current. False when nothing can be shown.
bool StartFileList(cFolderFileList& list, const Container::cWideString& startPath,
                   const Container::cWideString& currentFolder, const PathLoader& load,
                   const FolderLister& lister = ListFolderPictures);

// A zoom or fit command applied from the zoom in effect; false (nothing changed) for
// another command. Shift makes zoom steps 130 / 100.
bool ApplyZoomCommand(Window::cPictureZoom& zoom, std::int32_t command, std::int32_t effectivePercent,
                      bool shift);

// The picture turned a quarter (right: clockwise) into a new 32-bit picture that takes
// its place. The Exif record follows: stamped, Orientation 0 when present, the turned
// size. False, nothing changed, when the turn fails.
bool RotatePictureWithExif(Painter::cPicture& picture, bool right,
                           const std::function<void(PictureFile::cExifInfo&)>& stamp);
// After the view turned its copy upright by the record's Orientation, the record must
// no longer ask for the turn (a saved copy would be turned twice).
void ForgetAppliedOrientation(Painter::cPicture& picture, std::uint32_t appliedOrientation);

// The cache's entries that nobody holds are deleted; entries in use stay.
void ClearUnheldEntries(PictureFile::cPictureManager& cache);

// The part of the picture (w x h) shown in the view rectangle through the mapping,
// clipped to the picture.
cRect ViewRectToPicture(const Window::cPlacement& placement, const cRect& viewRect, std::int32_t w, std::int32_t h);

// --- playing and fading ---

constexpr std::uint32_t kStaticTimer = 100;
constexpr std::uint32_t kFadeTimer = 101;
constexpr std::uint32_t kFadeTickMs = 10;

// What the player asks of its window.
class cPlayerHost {
 public:
  virtual ~cPlayerHost() = default;
  virtual void StartTimer(std::uint32_t id, std::uint32_t milliseconds) = 0;
  virtual void KillTimer(std::uint32_t id) = 0;
  virtual std::uint32_t Now() = 0;
  // The next file shown (with the settings' Loop); false when there is none.
  virtual bool StepNext() = 0;
  // A drag or the magnifier holds the view.
  virtual bool IsInputHeld() = 0;
  virtual void PlayStateChanged(bool playing) = 0;
  virtual void RepaintView() = 0;
  virtual Painter::cPicture& CurrentPicture() = 0;
  virtual Window::cPlacement CurrentPlacement() = 0;
};

struct cPlayerSettings {
  std::int32_t staticDuration = 300;      // 10 ms units
  std::int32_t transition = 0;            // 0 none, 1 fade
  std::int32_t transitionDuration = 200;  // 10 ms units
};

class cSlideShowPlayer {
 public:
  explicit cSlideShowPlayer(cPlayerHost& host) : m_host(host) {}

  // The settings are read each time they are used.
  std::function<cPlayerSettings()> settings = [] { return cPlayerSettings{}; };

  void Play();
  void Stop();
  void TogglePlay() { m_playing ? Stop() : Play(); }
  // Timer 100.
  void Advance();
  void StartFade();
  // Timer 101.
  void OnFadeTick();
  void EndFade();

  bool IsPlaying() const { return m_playing; }
  bool IsFading() const;
  // The incoming picture's opacity at the elapsed time.
  std::int32_t FadeAlpha() const;
  const Painter::cPicture& GetOutgoing() const { return m_outgoing; }
  const Window::cPlacement& GetOutgoingPlacement() const { return m_outgoingPlacement; }
  std::int32_t GetFadeElapsed() const { return m_fadeElapsed; }

 private:
  std::int64_t FadeLength() const;
  std::uint32_t StaticPeriod() const;

  cPlayerHost& m_host;
  bool m_playing = false;
  Painter::cPicture m_outgoing;
  Window::cPlacement m_outgoingPlacement{0, 0, 1, 1, 0, 0, 1, 1};
  std::uint32_t m_fadeStart = 0;
  std::int32_t m_fadeElapsed = 0;
};

// --- rendering ---

struct cFrameInput {
  const Painter::cPicture* picture = nullptr;  // null or empty: none
  cRect display;                               // the picture's rectangle in the buffer
  const Painter::cPicture* outgoing = nullptr;
  cRect outgoingDisplay;
  bool fading = false;
  std::int32_t alpha = 0;  // the incoming picture's opacity during a fade
  bool paused = true;
  Painter::Color background = 0xFF2E2E2E;
  bool softScale = false;
  std::int32_t gridSize = 8;
  Painter::Color checker1 = 0xFFFFFFFF, checker2 = 0xFFCCCCCC;
};

// Renders the dirty rectangle (buffer coordinates) of a frame into the buffer.
void RenderFrame(Painter::cPicture& buffer, const cRect& dirty, const cFrameInput& in);

// --- the floating tool bar ---

// The tool bar of the size at the stored top-left corner when it lies wholly inside
// the show, else centred at the show's bottom.
cRect PlaceToolBar(const cRect& show, cPoint size, cPoint stored);
// The navigator above the tool bar's right end, or below the tool bar when it would
// reach above the show.
cRect PlaceNavigator(const cRect& toolBar, cPoint size, const cRect& show);
// The tool bar's top-left while dragged: the grab point follows the pointer on each
// axis only while the bar stays strictly inside the owner on that axis.
cPoint DragToolBar(const cRect& bar, cPoint pointer, cPoint grab, const cRect& owner);

struct cFadeStep {
  std::int32_t alpha;
  bool finished;  // the timer stops; hidden when fading out, shown when fading in
};
// One 15 ms step of the tool bar's fade: steps of 5, a fade-in clamped to the opacity.
cFadeStep ToolBarFadeStep(std::int32_t alpha, bool fadingOut, std::int32_t opacity);

}  // namespace SlideShow
