/*
 * These are the decisions behind stepping, zooming, turning, fading, drawing and tool bar
 * placement, computed from plain values and callbacks without touching a window handle. Stepping
 * asks the loader first and moves the list's position only once a file has loaded. While playing,
 * the player alternates between two timers: the static timer leads through Advance to a plain step
 * or to StartFade, and the fade timer leads through OnFadeTick to EndFade, which starts the static
 * timer again. A non-empty m_outgoing marks a fade in progress, so it has to be freed on every way
 * out. The tool bar functions only return rectangles and alpha steps, which the caller applies.
 */
#include "browser/viewer/slide_show_model.h"

#include <algorithm>

#include "fileformats/exif/exif_info.h"
#include "fileformats/pictures/picture_manager.h"
#include "raster/canvas.h"

namespace SlideShow {

// With three entries, going forward from 2 gives 0 with wrap and kNone without; going backward
// from 0 gives 2 or kNone. A single entry gives kNone even with wrap, so a picture is never its
// own successor.
std::size_t NextCandidate(const cFolderFileList& list, std::size_t from, bool backward, bool wrap) {
  const std::size_t n = list.paths.size();
  if (n < 2 || from >= n) return kNone;
  if (!backward) {
    if (from + 1 < n) return from + 1;
    return wrap ? 0 : kNone;
  }
  if (from > 0) return from - 1;
  return wrap ? n - 1 : kNone;
}

bool MoveBy(cFolderFileList& list, bool backward, bool wrap, const PathLoader& load) {
  // The position stays put until a load succeeds, so it marks the end of the circle: with three
  // entries, wrap and position 1, the candidates are 2 and 0, then 1 stops the loop. Without that
  // test a wrapped list of unloadable files would loop forever.
  for (std::size_t c = NextCandidate(list, list.position, backward, wrap); c != kNone && c != list.position;
       c = NextCandidate(list, c, backward, wrap)) {
    if (load(list.paths[c])) {
      list.position = c;
      return true;
    }
  }
  return false;
}

bool MoveToFirst(cFolderFileList& list, const PathLoader& load) {
  if (list.paths.empty() || list.position == 0) return false;
  if (!load(list.paths.front())) return false;
  list.position = 0;
  return true;
}

bool MoveToLast(cFolderFileList& list, const PathLoader& load) {
  const std::size_t n = list.paths.size();
  // An empty list is caught by the first test, since any position is >= 0; only then is n - 1 free
  // of unsigned wrap-around.
  if (list.position >= n || list.position == n - 1) return false;
  if (!load(list.paths.back())) return false;
  list.position = n - 1;
  return true;
}

namespace {

// "C:\pics\a.jpg" is cut to "C:\pics", but "C:\a.jpg" to "C:\", because "C:" alone means the
// current directory of that drive. A name without a separator gives an empty string.
Container::cWideString FolderOf(const Container::cWideString& path) {
  const std::u16string_view v = path.View();
  const std::size_t slash = v.find_last_of(u"\\/");
  if (slash == std::u16string_view::npos) return Container::cWideString();
  // A root keeps its separator ("C:\").
  const std::size_t keep = (slash == 2 && v.size() > 1 && v[1] == u':') ? slash + 1 : slash;
  return Container::cWideString(std::u16string(v.substr(0, keep)).c_str());
}

}  // namespace

bool StartFileList(cFolderFileList& list, const Container::cWideString& startPath,
                   const Container::cWideString& currentFolder, const PathLoader& load, const FolderLister& lister) {
  // The file is loaded before its folder is listed. The lister gets the path to find the current
  // entry, and a position outside the list afterwards counts as failure even though the file
  // itself loaded.
  if (!startPath.IsEmpty() && load(startPath)) {
    lister(list, FolderOf(startPath).c_str(), startPath.c_str());
    return list.position < list.paths.size();
  }
  const Container::cWideString& folder = startPath.IsEmpty() ? currentFolder : startPath;
  lister(list, folder.c_str(), nullptr);
  // Each failure removes the front entry, so the loop ends at the latest with an empty list, and
  // later stepping does not meet those files again. If the first of three files fails and the
  // second loads, two entries remain and the position is 0.
  while (!list.paths.empty()) {
    if (load(list.paths.front())) {
      list.position = 0;
      return true;
    }
    list.paths.erase(list.paths.begin());
  }
  list.position = 0;
  return false;
}

bool ApplyZoomCommand(Window::cPictureZoom& zoom, std::int32_t command, std::int32_t effectivePercent, bool shift) {
  // Other commands are sorted out before anything is written, so a false return leaves the zoom
  // untouched.
  switch (command) {
    case 1250: case 1248: case 1263: case 1262: case 1249: case 1264: case 1265: break;
    default: return false;
  }
  // The stored percentage may be stale while a fit mode is active. Taking over the one in effect
  // makes a zoom step start from what is on the screen: a picture fitted at 37 steps from 37.
  zoom.percent = effectivePercent;
  switch (command) {
    case 1250: zoom.mode = Window::ZoomFitWidth; break;
    case 1248: zoom.mode = Window::ZoomFitHeight; break;
    case 1263: zoom.mode = Window::ZoomFitPage; break;
    case 1262:
      zoom.mode = Window::ZoomFixed;
      zoom.percent = 100;
      break;
    case 1249: zoom.shrinkOnly = !zoom.shrinkOnly; break;
    case 1264:
      zoom.mode = Window::ZoomFixed;
      zoom.percent = Window::WheelZoomPercent(zoom.percent, 1, shift);
      break;
    case 1265:
      zoom.mode = Window::ZoomFixed;
      zoom.percent = Window::WheelZoomPercent(zoom.percent, -1, shift);
      break;
  }
  return true;
}

bool RotatePictureWithExif(Painter::cPicture& picture, bool right,
                           const std::function<void(PictureFile::cExifInfo&)>& stamp) {
  if (picture.IsEmpty()) return false;
  PictureFile::cPictureRotateOperation turn;
  turn.mode = right ? 1 : 0;
  Painter::cPicture turned;
  if (!turn.Apply(turned, picture) || turned.IsEmpty()) return false;
  // The record is taken only after the turn has succeeded, and before the assignment below
  // replaces the picture it belongs to.
  std::unique_ptr<PictureFile::cExifInfo> record = picture.TakeInfo();
  turned.SetInfo(nullptr);
  picture = std::move(turned);
  if (record) {
    if (stamp) stamp(*record);
    record->ResetOrientation();
    // The size is read after the move, so it is already the turned one: 4000 x 3000 is recorded as
    // 3000 x 4000.
    record->SetImageSize(std::uint32_t(picture.width), std::uint32_t(picture.height));
    picture.SetInfo(std::move(record));
  }
  return true;
}

void ForgetAppliedOrientation(Painter::cPicture& picture, std::uint32_t appliedOrientation) {
  // Orientation 1 means upright and values above 8 are undefined in Exif; neither stands for a
  // turn, so the record keeps them.
  if (picture.info && appliedOrientation >= 2 && appliedOrientation <= 8) picture.info->ResetOrientation();
}

void ClearUnheldEntries(PictureFile::cPictureManager& cache) {
  auto& entries = cache.entries;
  for (auto it = entries.begin(); it != entries.end();) {
    if ((*it)->uses > 0) {
      ++it;
      continue;
    }
    // The subtraction is capped at the total, so an entry that now measures more than was counted
    // cannot push the total below zero.
    cache.byteTotal -= std::min(cache.byteTotal, PictureFile::cPictureManager::EntryBytes(**it));
    it = entries.erase(it);
  }
}

// Inverts the placement on each axis: with x 100, width 400, logicalX 0 and logicalWidth 800, view
// x 150 becomes 50 * 800 / 400 = 100. The products are 64-bit against overflow, and a zero width
// divides by 1. Points beside the picture are clamped to its edge, so a rectangle wholly outside
// comes back empty.
cRect ViewRectToPicture(const Window::cPlacement& p, const cRect& v, std::int32_t w, std::int32_t h) {
  auto backX = [&](std::int32_t x) {
    return std::int64_t(p.logicalX) + (std::int64_t(x) - p.x) * p.logicalWidth / std::max(1, p.width);
  };
  auto backY = [&](std::int32_t y) {
    return std::int64_t(p.logicalY) + (std::int64_t(y) - p.y) * p.logicalHeight / std::max(1, p.height);
  };
  auto clamp = [](std::int64_t value, std::int32_t limit) {
    return std::int32_t(std::clamp<std::int64_t>(value, 0, limit));
  };
  return cRect(clamp(backX(v.left), w), clamp(backY(v.top), h), clamp(backX(v.right), w), clamp(backY(v.bottom), h));
}

// --- playing and fading ---

std::int64_t cSlideShowPlayer::FadeLength() const { return std::int64_t(settings().transitionDuration) * 10; }

// A setting of 300 gives 3000 ms; zero and negative settings give 10 ms.
std::uint32_t cSlideShowPlayer::StaticPeriod() const {
  const std::int64_t ms = std::int64_t(settings().staticDuration) * 10;
  return std::uint32_t(std::clamp<std::int64_t>(ms, 10, 0x7FFFFFFF));
}

void cSlideShowPlayer::Play() {
  m_playing = true;
  m_host.StartTimer(kStaticTimer, StaticPeriod());
  m_host.PlayStateChanged(true);
}

void cSlideShowPlayer::Stop() {
  // This has to be cleared before EndFade, which would otherwise start the static timer again. A
  // stop in the middle of a fade leaves the incoming picture fully shown.
  m_playing = false;
  m_host.KillTimer(kStaticTimer);
  m_host.KillTimer(kFadeTimer);
  if (!m_outgoing.IsEmpty()) EndFade();
  m_host.PlayStateChanged(false);
}

void cSlideShowPlayer::Advance() {
  // The static timer is left running, so the next tick tries again once the input is released.
  if (m_host.IsInputHeld()) return;
  if (settings().transition == 0) {
    if (!m_host.StepNext()) Stop();
    return;
  }
  StartFade();
}

void cSlideShowPlayer::StartFade() {
  // The outgoing picture shares the shown pixels until the next one is in, so a step
  // that finds nothing leaves the show as it was.
  m_outgoing = m_host.CurrentPicture();
  // Both the picture and its placement are taken before StepNext, after which the host reports
  // those of the next file.
  m_outgoingPlacement = m_host.CurrentPlacement();
  m_fadeElapsed = 0;
  m_fadeStart = m_host.Now();
  if (m_outgoing.IsEmpty() || !m_host.StepNext()) {
    // Freed before Stop, so that Stop finds no fade to end.
    m_outgoing.Free();
    Stop();
    return;
  }
  m_host.KillTimer(kStaticTimer);
  // The clock is read again after the step, so that the time spent loading does not use up part of
  // the fade.
  m_fadeStart = m_host.Now();
  m_host.StartTimer(kFadeTimer, kFadeTickMs);
}

void cSlideShowPlayer::OnFadeTick() {
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
  const std::uint32_t elapsed = m_host.Now() - m_fadeStart;
  m_fadeElapsed = std::int32_t(std::min<std::uint32_t>(elapsed, 0x7FFFFFFF));
  if (std::int64_t(elapsed) >= FadeLength()) {
    EndFade();
    return;
  }
  m_host.RepaintView();
}

void cSlideShowPlayer::EndFade() {
  m_host.KillTimer(kFadeTimer);
  // The static period begins only when the fade is over: 3000 ms static and a 2000 ms fade make
  // about 5 seconds per picture.
  if (m_playing) m_host.StartTimer(kStaticTimer, StaticPeriod());
  // Freed before the repaint, so that IsFading is already false when the final frame is drawn.
  m_outgoing.Free();
  m_host.RepaintView();
}

bool cSlideShowPlayer::IsFading() const { return !m_outgoing.IsEmpty() && m_fadeElapsed < FadeLength(); }

// 500 ms into a 2000 ms fade gives 500 * 255 / 2000 = 63. A length of zero counts as complete,
// which also avoids the division.
std::int32_t cSlideShowPlayer::FadeAlpha() const {
  const std::int64_t length = FadeLength();
  if (length <= 0) return 255;
  return std::int32_t(std::clamp<std::int64_t>(std::int64_t(m_fadeElapsed) * 255 / length, 0, 255));
}

// --- rendering ---

void RenderFrame(Painter::cPicture& buffer, const cRect& dirty, const cFrameInput& in) {
  if (buffer.IsEmpty()) return;
  const cRect whole(0, 0, buffer.width, buffer.height);
  if (!in.picture || in.picture->IsEmpty()) {
    buffer.Fill(in.background);
    return;
  }
  const cRect& d = in.display;
  cRect drawn;
  RectIntersect(dirty, drawn, whole);
  if (in.fading) {
    // Both pictures are blended in translucently during a fade, so each frame starts from plain
    // background; otherwise the previous frame would show through and build up.
    buffer.Fill(in.background);
  } else {
    // The four bands of the drawn area outside the picture.
    const cRect bands[4] = {{drawn.left, drawn.top, drawn.right, std::min(drawn.bottom, d.top)},
                            {drawn.left, std::max(drawn.top, d.bottom), drawn.right, drawn.bottom},
                            {drawn.left, std::max(drawn.top, d.top), std::min(drawn.right, d.left),
                             std::min(drawn.bottom, d.bottom)},
                            {std::max(drawn.left, d.right), std::max(drawn.top, d.top), drawn.right,
                             std::min(drawn.bottom, d.bottom)}};
    // Where the picture reaches past the drawn area, the band on that side is empty or inverted
    // and is skipped.
    for (const cRect& band : bands)
      if (!RectIsEmpty(band)) buffer.FillRect(band, in.background);
  }
  if (in.paused) {
    // The frame lies one pixel outside the picture. Right and bottom are exclusive, hence the - 1
    // below, and the vertical lines leave out the corners that the horizontal ones have drawn.
    const cRect f(d.left - 1, d.top - 1, d.right + 1, d.bottom + 1);
    buffer.DrawHorizontalLine(f.left, f.top, f.right, 0);
    buffer.DrawHorizontalLine(f.left, f.bottom - 1, f.right, 0);
    if (f.Height64() > 2) buffer.DrawVerticalLine(f.left, f.top + 1, f.bottom - 1, 0);
    if (f.Width64() > 1) buffer.DrawVerticalLine(f.right - 1, f.top + 1, f.bottom - 1, 0);
  }
  const Painter::cPicture& picture = *in.picture;
  // Smoothing applies when the picture is at least as tall as its display; an enlarged one is
  // smoothed only on request.
  const bool smooth = picture.height >= d.Height() || in.softScale;
  if (in.fading) {
    Painter::cCanvas canvas(buffer);
    auto draw = [&](const Painter::cPicture& source, const cRect& at, std::int32_t opacity) {
      if (source.IsEmpty() || at.Width() <= 0 || at.Height() <= 0) return;
      const cRect full(0, 0, source.width, source.height);
      if (at.Width() == source.width && at.Height() == source.height)
        canvas.Blend(cPoint{at.left, at.top}, source, full, 0, std::uint8_t(opacity));
      else
        canvas.BlendScaledNormal(at, source, full, smooth ? 1 : 0, std::uint8_t(opacity));
    };
    // The two opacities add up to 255, for example 192 and 63, with the incoming picture drawn on
    // top.
    if (in.outgoing) draw(*in.outgoing, in.outgoingDisplay, 255 - in.alpha);
    draw(picture, d, in.alpha);
  } else {
    buffer.StretchFrom(d, picture, cRect(0, 0, picture.width, picture.height), smooth ? 1 : 0);
  }
  cRect inside;
  RectIntersect(d, inside, drawn);
  if (!RectIsEmpty(inside)) {
    const std::int32_t cell = std::max(1, in.gridSize);
    buffer.BlendChecker(inside, cell, cell, in.checker1, in.checker2);
  }
}

// --- the floating tool bar ---

cRect PlaceToolBar(const cRect& show, cPoint size, cPoint stored) {
  // Touching the show's edges still counts as inside. Otherwise a bar 600 wide in a show from 0 to
  // 1920 starts at 960 - 300 = 660.
  const cRect there(stored.x, stored.y, stored.x + size.x, stored.y + size.y);
  if (there.left >= show.left && there.top >= show.top && there.right <= show.right && there.bottom <= show.bottom)
    return there;
  const std::int32_t x = std::int32_t((std::int64_t(show.left) + show.right) / 2 - size.x / 2);
  return cRect(x, show.bottom - size.y, x + size.x, show.bottom);
}

cRect PlaceNavigator(const cRect& toolBar, cPoint size, const cRect& show) {
  const std::int32_t right = toolBar.right;
  std::int32_t top = toolBar.top - size.y;
  if (top < show.top) top = toolBar.bottom;
  return cRect(right - size.x, top, right, top + size.y);
}

cPoint DragToolBar(const cRect& bar, cPoint pointer, cPoint grab, const cRect& owner) {
  cPoint at{bar.left, bar.top};
  const std::int32_t w = bar.Width(), h = bar.Height();
  const std::int32_t x = pointer.x - grab.x, y = pointer.y - grab.y;
  // The axes are tested separately, so a bar stopped at one side still slides along it. With an
  // owner from 0 to 1920 and a bar 600 wide, x 1319 is accepted, while 1320 keeps the previous x.
  if (x > owner.left && std::int64_t(x) + w < owner.right) at.x = x;
  if (y > owner.top && std::int64_t(y) + h < owner.bottom) at.y = y;
  return at;
}

cFadeStep ToolBarFadeStep(std::int32_t alpha, bool fadingOut, std::int32_t opacity) {
  if (fadingOut) {
    // Fading out ends one step after the alpha reaches 0: 3 gives 0 unfinished, and the next step
    // reports the end. Fading in ends on the step that reaches the opacity, so 196 with opacity
    // 200 gives 200, finished.
    if (alpha <= 0) return {0, true};
    return {std::max(0, alpha - 5), false};
  }
  if (alpha >= opacity) return {opacity, true};
  const std::int32_t next = alpha + 5;
  if (next >= opacity) return {opacity, true};
  return {next, false};
}

}  // namespace SlideShow
