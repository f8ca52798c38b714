#include "filterui/filter_preview_thread.h"

#include <algorithm>
#include <cstring>

#include "document/picture_object.h"
#include "raster/canvas.h"
#include "raster/kept_buffers.h"

namespace {

cRect Clip(const cRect& a, const cRect& b) {
  cRect out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
  if (out.left >= out.right || out.top >= out.bottom) return {};
  return out;
}

bool Empty(const cRect& r) { return r.left >= r.right || r.top >= r.bottom; }

// Copies the rectangle (source coordinates) of one picture into the same place of
// another of the same size.
void CopyArea(Painter::cPicture& target, const Painter::cPicture& source, const cRect& r) {
  if (Empty(r)) return;
  const std::size_t bytes = std::size_t(r.right - r.left) * 4;
  for (std::int32_t y = r.top; y < r.bottom; ++y)
    std::memcpy(target.PixelAt(r.left, y), source.PixelAt(r.left, y), bytes);
}

// Copies the part of `r` outside `keep` (at most four bands).
void CopyAreaOutside(Painter::cPicture& target, const Painter::cPicture& source, const cRect& r, const cRect& keep) {
  const cRect inside = Clip(r, keep);
  if (Empty(inside)) {
    CopyArea(target, source, r);
    return;
  }
  CopyArea(target, source, {r.left, r.top, r.right, inside.top});
  CopyArea(target, source, {r.left, inside.bottom, r.right, r.bottom});
  CopyArea(target, source, {r.left, inside.top, inside.left, inside.bottom});
  CopyArea(target, source, {inside.right, inside.top, r.right, inside.bottom});
}

}  // namespace

cFilterPreviewThread::cFilterPreviewThread() = default;

cFilterPreviewThread::~cFilterPreviewThread() { Shutdown(); }

cRect cFilterPreviewThread::SourceRectFor(const cRect& bounds, cPoint canvas) {
  const cRect canvasRect{0, 0, canvas.x, canvas.y};
  if (Empty(bounds)) return canvasRect;
  if (canvas.x != 0 && canvas.y != 0)
    return {std::min(bounds.left, 0), std::min(bounds.top, 0), std::max(bounds.right, canvas.x),
            std::max(bounds.bottom, canvas.y)};
  return bounds;
}

bool cFilterPreviewThread::SetSource(cFilterPreviewOwner* owner, cPoint canvasSize, Morlaven::cMvGraphic& object,
                                     const cRect* visible) {
  // A run that did not stop still reads and writes the pictures: keep them.
  if (m_inRun.load()) return false;
  const cRect sourceRect = SourceRectFor(object.GetBounds(true), canvasSize);
  if (Empty(sourceRect)) return false;
  const std::int32_t w = sourceRect.right - sourceRect.left, h = sourceRect.bottom - sourceRect.top;
  Painter::cPicture source, result;
  if (!source.Create32(w, h)) return false;
  source.Fill(0);
  if (!object.picture.IsEmpty()) {
    Painter::cCanvas canvas(source);
    const cRect local = object.GetLocalRect();
    const cMatrix3& m = object.matrix;
    cMatrix3 placed = m;
    const float lx = float(local.left), ly = float(local.top);
    placed.m[6] = lx * m.m[0] + ly * m.m[3] + m.m[6] - float(sourceRect.left);
    placed.m[7] = lx * m.m[1] + ly * m.m[4] + m.m[7] - float(sourceRect.top);
    const cRect whole{0, 0, object.picture.width, object.picture.height};
    if (m.m[0] == 1.0f && m.m[1] == 0.0f && m.m[3] == 0.0f && m.m[4] == 1.0f)
      canvas.Blend({std::int32_t(placed.m[6]), std::int32_t(placed.m[7])}, object.picture, whole, 0, 255);
    else
      canvas.BlendTransformedNormal(placed, object.picture, whole, 255);
  }
  if (!result.CreateCopy(source)) return false;
  std::lock_guard<std::mutex> hold(m_lock);
  m_owner = owner;
  m_canvas = canvasSize;
  m_sourceRect = sourceRect;
  m_source = std::move(source);
  m_result = std::move(result);
  m_written = {};
  m_shownOfSource = false;
  m_resultShown = false;
  // An object without pixels (a new, empty layer) is worked on over the whole canvas: a
  // filter that draws (clouds, a checker board) needs an area to draw into.
  const cRect bounds = object.GetBounds(false);
  m_visible = Clip(visible ? *visible : (Empty(bounds) ? sourceRect : bounds), sourceRect);
  m_required = m_visible;
  if (m_filter) m_filter->baseFlag = true;
  return true;
}

void cFilterPreviewThread::ComputeRequiredArea() {
  if (!m_filter || Empty(m_visible)) {
    m_required = {};
    return;
  }
  cRect area;
  m_filter->RequiredArea(area, m_visible, Morlaven::cPictureSize{m_canvas.x, m_canvas.y});
  m_required = Clip(area, m_sourceRect);
}

bool cFilterPreviewThread::SetFilter(const Morlaven::cFilter& filter) {
  m_progress.SetCancelled(true);
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_filter = filter.Clone();
    ComputeRequiredArea();
  }
  m_progress.SetCancelled(true);
  return true;
}

void cFilterPreviewThread::SetVisibleRect(const cRect& visible) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_visible = Clip(visible, m_sourceRect);
  ComputeRequiredArea();
}

cRect cFilterPreviewThread::GetRequiredArea() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_required;
}

bool cFilterPreviewThread::StartThread() { return cRunThread::Start(); }

bool cFilterPreviewThread::KeepResultShown() {
  if (m_inRun.load()) return false;
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_result.IsEmpty()) return false;
  if (m_resultShown) return true;
  Painter::cPicture next;
  cRect nextWritten;
  if (m_shownOfSource && m_shown.width == m_result.width && m_shown.height == m_result.height) {
    next = std::move(m_shown);
    nextWritten = m_shownWritten;
  } else if (!next.CreateCopy(m_source)) {
    return false;
  }
  m_shown = std::move(m_result);
  m_shownWritten = m_written;
  m_shownOrigin = {m_sourceRect.left, m_sourceRect.top};
  m_result = std::move(next);
  m_written = nextWritten;
  m_shownOfSource = true;
  m_resultShown = true;
  return true;
}

bool cFilterPreviewThread::Start() {
  m_resultShown = false;
  m_progress.SetCancelled(false);
  m_progress.SetPos(0);
  m_inRun.store(true);
  return Run();
}

bool cFilterPreviewThread::CancelAndWait(std::uint32_t timeoutMs) {
  m_progress.SetCancelled(true);
  if (!m_inRun.load()) return true;
  // The step always ends (and posts) once the filter sees the flag; idle follows.
  if (IdleEvent().Wait(timeoutMs) && !m_inRun.load()) return true;
  return !m_inRun.load();
}

void cFilterPreviewThread::CancelNoWait() { m_progress.SetCancelled(true); }

void cFilterPreviewThread::Shutdown() {
  if (!HasThread()) return;
  m_progress.SetCancelled(true);
  Stop(kDestroyStopMs);
  // A run that never stepped posts nothing more.
  m_inRun.store(false);
  m_posted.store(0);
}

void cFilterPreviewThread::CommandHandled() {
  if (m_posted.load() > 0) m_posted.fetch_sub(1);
}

bool cFilterPreviewThread::WorkStep() {
  Step();
  m_keptSinceIdle = true;
  return false;
}

void cFilterPreviewThread::OnIdle() {
  if (!m_keptSinceIdle) return;
  m_keptSinceIdle = false;
  Painter::ReleaseKeptBuffers();
}

void cFilterPreviewThread::OnExit() {
  m_keptSinceIdle = false;
  Painter::ReleaseKeptBuffers();
}

bool cFilterPreviewThread::Step() {
  bool finished = false;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    const cRect r = m_required;
    if (!Empty(r) && m_filter && !m_source.IsEmpty() && !m_result.IsEmpty()) {
      // Outside the area the result is the source: put back what the last run
      // wrote there. Inside it a filter that writes its whole target overwrites
      // every pixel, so only a filter that may leave some gets the source first.
      const cRect local{r.left - m_sourceRect.left, r.top - m_sourceRect.top, r.right - m_sourceRect.left,
                        r.bottom - m_sourceRect.top};
      if (m_filter->WritesWholeTarget()) {
        CopyAreaOutside(m_result, m_source, m_written, local);
      } else {
        CopyArea(m_result, m_source, m_written);
      }
      m_written = local;
      Painter::cPicture sourceView, resultView;
      sourceView.AttachRect(m_source, &local);
      resultView.AttachRect(m_result, &local);
      const cRect whole{0, 0, m_canvas.x, m_canvas.y};
      // The filter's working pictures keep their memory for the next run (a
      // slider's runs follow each other) and a cancel unmaps nothing; the first
      // idle tick frees them.
      Painter::cKeepBuffers keep;
      finished = m_filter->Apply(resultView, sourceView, r, whole, m_progress);
      m_applies.fetch_add(1);
      m_progress.SetRange(0);
    }
  }
  const bool done = finished && !m_progress.IsCancelled();
  m_posted.fetch_add(1);
  m_inRun.store(false);
  if (m_owner) m_owner->PostPreviewCommand(done ? kPreviewDoneCommand : kPreviewCancelledCommand);
  return false;
}

void CopyPictureAt(Painter::cPicture& target, cPoint point, const Painter::cPicture& source) {
  if (target.IsEmpty() || source.IsEmpty()) return;
  target.CopyRect(point, source, cRect{0, 0, source.width, source.height});
}
