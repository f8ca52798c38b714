/*
 * Runs the current filter on a worker over the document's edit target, shows the result and
 * applies it on OK. RefreshPreview and OnOK start a run or, while the worker is busy, cancel it
 * and leave a restart flag; the worker's done and cancelled commands then come back to the two
 * handlers, which show the result, start the next run or end the waiting dialog. Each run carries
 * a mark with its object, index, request and source generations, and OK applies a result only
 * while that mark still matches the present state. The worker's pictures are replaced only between
 * runs, so a new source may have to wait as pending.
 */
#include "filterui/filter_preview.h"

#include <algorithm>
#include <cstring>

#include "document/picture_object.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/filter_progress.h"
#include "editor/update_hints.h"
#include "filters/blur_filters.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

namespace {

constexpr std::uint32_t kMessageYesNoQuestion = 0x24;
constexpr std::int32_t kIdYes = 6;

bool Empty(const cRect& r) { return r.left >= r.right || r.top >= r.bottom; }

// Disjoint inputs would give an inverted rectangle; the default one is returned instead, so
// callers can loop over or unite the result without checking its sign.
cRect Clip(const cRect& a, const cRect& b) {
  cRect out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
  if (Empty(out)) return {};
  return out;
}

// The union; an empty side gives the other.
cRect Unite(const cRect& a, const cRect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Packs the bytes B, G, R, A into one value with alpha on top: 10 20 30 FF in hex becomes
// 0xFF302010.
std::uint32_t PixelColor(const std::uint8_t* p) {
  return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// The parts of r outside keep, as at most four rectangles handed to f.
template <class F>
void ForEachOutside(const cRect& r, const cRect& keep, F f) {
  if (Empty(r)) return;
  const cRect inside = Clip(r, keep);
  if (Empty(inside)) {
    f(r);
    return;
  }
  // The top and bottom bands take the full width and the side parts only the height between them,
  // so no pixel is handed out twice. For r (0,0,10,10) and keep (2,3,8,12) the parts are
  // (0,0,10,3), (0,3,2,10) and (8,3,10,10); the bottom band is empty and skipped.
  const cRect parts[4] = {{r.left, r.top, r.right, inside.top},
                          {r.left, inside.bottom, r.right, r.bottom},
                          {r.left, inside.top, inside.left, inside.bottom},
                          {inside.right, inside.top, r.right, inside.bottom}};
  for (const cRect& part : parts)
    if (!Empty(part)) f(part);
}

void ResetStatusBar() {
  if (cMvFilterProgressDisplay* display = GetFilterProgressDisplay()) display->SetStatusPos(0);
}

}  // namespace

cFilterPreview::cFilterPreview(cFilterPreviewOwner& owner, cFilterPreviewSite& site) : m_owner(owner), m_site(site) {}

// The worker is stopped in the body, while every member is still alive; members declared after
// m_worker would otherwise be destroyed before it.
cFilterPreview::~cFilterPreview() { m_worker.Shutdown(); }

const cFilterEntry* cFilterPreview::CurrentEntry() const {
  cFilterTable* table = m_table ? m_table : GetFilterTable();
  // SetCurrentIndex checks against kFilterTableSize, but a table given to SetTable may have
  // another size, so the index is checked again here.
  if (!table || m_index < 0 || m_index >= std::int32_t(table->size())) return nullptr;
  return &(*table)[std::size_t(m_index)];
}

Morlaven::cFilter* cFilterPreview::RunFilter() const {
  const cFilterEntry* entry = CurrentEntry();
  return entry ? entry->filter.get() : nullptr;
}

void cFilterPreview::SetCurrentIndex(std::int32_t index) {
  m_index = index >= 0 && index < kFilterTableSize ? index : kNoFilterIndex;
  // The generation moves even when the index stays the same, so a result finished earlier no
  // longer counts as valid for OK.
  ++m_requestGeneration;
}

void cFilterPreview::SetDocument(cMvDoc* document) {
  if (document == m_document) return;
  m_worker.CancelNoWait();
  m_document = document;
  m_object = nullptr;
  m_pendingObject = nullptr;
  m_shown = {};
  m_previewShown = false;
  m_finished.valid = false;
  m_workValid = false;
  m_workZero = false;
  m_direct = false;
}

bool cFilterPreview::RegionBounds(cRect& rect) const {
  if (!m_document || m_document->GetRegion().empty) return false;
  rect = m_document->GetRegion().PlacedBounds();
  return true;
}

// An index not listed below counts as local and has its preview request clipped to the view. A new
// filter that reads or places things by the whole request must be added to the list, or its
// preview will differ from the applied result.
bool cFilterPreview::IsLocalFilter(std::int32_t index, const Morlaven::cFilter& filter) {
  if (filter.WholePicture()) return false;
  switch (index) {
    case 6:   // histogram equalisation and the automatic tones read the whole request
    case 16:
    case 17:
    case 18:
    // These read beyond the area they report, or place their cells, noise and
    // vignettes by the request: clipped to the view they would differ at its edge.
    case 9: case 12: case 13: case 26: case 27: case 28: case 29: case 30: case 31: case 32: case 33:
    case 35: case 36: case 41: case 43: case 45: case 47: case 50: case 51: case 58: case 59: case 61:
    case 65: case 66: case 67:
      return false;
    default:
      return true;
  }
}

std::int32_t cFilterPreview::ReachBeyondArea(const Morlaven::cFilter& filter) {
  // The Gaussian's area grows by 3 x its truncated radius, its kernel by 3 x the
  // radius rounded up: up to 3 pixels more.
  return dynamic_cast<const Morlaven::cGaussianBlurFilter*>(&filter) ? 3 : 0;
}

bool cFilterPreview::MakeSource(Morlaven::cMvGraphic* object) {
  if (!m_document || !object) return false;
  cRect visible;
  const bool hasVisible = RegionBounds(visible);
  const cPoint canvas{m_document->GetScene().width, m_document->GetScene().height};
  if (!m_worker.SetSource(&m_owner, canvas, *object, hasVisible ? &visible : nullptr)) return false;
  // StartRun narrows the worker's visible rectangle for a clipped run, so the full one is kept
  // here for the runs that follow.
  m_baseVisible = m_worker.GetVisibleRect();
  // The new source generation outdates the marks of earlier runs. When SetSource fails, neither it
  // nor the base rectangle changes.
  ++m_sourceGeneration;
  m_workValid = false;
  return true;
}

// Waits for the present run, because the source cannot be replaced under it. False means either
// that no source could be made or that the object is now pending; m_object is already the new one
// in both cases.
bool cFilterPreview::SetPreviewObject(Morlaven::cMvGraphic* object) {
  if (m_worker.InRun()) m_worker.CancelAndWait();
  m_object = object;
  if (MakeSource(object)) {
    m_pendingObject = nullptr;
    return true;
  }
  // A run that did not stop keeps the pictures; the new source follows its command.
  if (m_worker.InRun()) m_pendingObject = object;
  return false;
}

void cFilterPreview::TakePendingSource() {
  if (!m_pendingObject || m_worker.InRun()) return;
  Morlaven::cMvGraphic* object = m_pendingObject;
  // Cleared before the attempt, so a source that cannot be made is not tried again at each later
  // command.
  m_pendingObject = nullptr;
  MakeSource(object);
}

void cFilterPreview::StartRun(bool full) {
  Morlaven::cFilter* filter = RunFilter();
  if (!filter || !m_worker.HasSource()) return;
  cRect request = m_baseVisible;
  cRect view;
  if (!full && IsLocalFilter(m_index, *filter) && m_site.ViewRect(view)) {
    const std::int32_t m = ReachBeyondArea(*filter);
    // A view of (100,100,500,400) with a reach of 3 asks for (97,97,503,403), cut to the source's
    // visible rectangle.
    request = Clip(m_baseVisible, {view.left - m, view.top - m, view.right + m, view.bottom + m});
  }
  m_worker.SetVisibleRect(request);
  m_worker.SetFilter(*filter);
  // The mark is stored before the start, so the done handler knows what this run was asked for.
  // Its full flag compares the rectangles instead of copying the parameter: when the view already
  // covers everything, a preview run is good enough for OK and no second run is needed.
  m_running = {m_object, m_index, m_requestGeneration, m_sourceGeneration,
               request.left == m_baseVisible.left && request.top == m_baseVisible.top &&
                   request.right == m_baseVisible.right && request.bottom == m_baseVisible.bottom,
               false};
  ++m_runs;
  m_worker.Start();
}

void cFilterPreview::RefreshPreview() {
  if (!m_document || m_index == kNoFilterIndex || !RunFilter()) return;
  auto* target = dynamic_cast<Morlaven::cMvGraphic*>(m_document->GetEditTarget());
  if (!target) return;
  if (target != m_object) SetPreviewObject(target);
  ++m_requestGeneration;
  // A busy worker is only told to stop, and its closing command starts the next run. Several
  // refreshes during one run thus end in a single restart, which reads the newest parameters. A
  // pending source also has to wait, since a run started now would filter the old one.
  if (m_worker.IsBusy() || m_pendingObject) {
    m_worker.CancelNoWait();
    m_restart = true;
    return;
  }
  StartRun(m_wantFull);
}

void cFilterPreview::OnPreviewCancelled() {
  m_worker.CommandHandled();
  ResetStatusBar();
  TakePendingSource();
  if (m_worker.IsBusy()) return;  // a later command of a newer run ends this state
  // Without a restart nothing more will finish, so an open waiting dialog ends as cancelled. With
  // one, the dialog stays open for the new run.
  if (!m_restart) {
    if (m_waiting) m_site.EndWaitingDialog(2);
    return;
  }
  m_restart = false;
  StartRun(m_wantFull);
}

bool cFilterPreview::CurrentMarkValid(const cMark& mark, bool needFull) const {
  if (!mark.valid || !m_document || m_pendingObject) return false;
  // The edit target is asked for anew, because the selection may have moved since the run started.
  auto* target = dynamic_cast<Morlaven::cMvGraphic*>(m_document->GetEditTarget());
  return target && target == mark.object && mark.object == m_object && mark.index == m_index &&
         mark.request == m_requestGeneration && mark.source == m_sourceGeneration && (mark.full || !needFull);
}

bool cFilterPreview::ResultValid() const { return !m_worker.IsBusy() && CurrentMarkValid(m_finished, true); }

void cFilterPreview::OnPreviewDone() {
  m_worker.CommandHandled();
  ResetStatusBar();
  // Read before TakePendingSource clears it. If making the new source fails, the generation stays
  // the same and only this flag tells that the result belongs to the old object.
  const bool sourceChanged = m_pendingObject != nullptr;
  TakePendingSource();
  if (!m_document) return;
  if (m_worker.IsBusy()) return;
  auto* target = dynamic_cast<Morlaven::cMvGraphic*>(m_document->GetEditTarget());
  // The request generation is not compared here: a result for older parameters may still be shown,
  // but ResultValid refuses it for OK.
  if (!sourceChanged && !m_worker.GetProgress().IsCancelled() && target && m_running.source == m_sourceGeneration) {
    m_finished = m_running;
    m_finished.valid = true;
    // Under the waiting dialog the result is not displayed; ending the dialog with 1 lets OnOK go
    // on and apply it.
    if (m_waiting)
      m_site.EndWaitingDialog(1);
    else
      ShowResult();
  }
  if (m_restart) {
    m_restart = false;
    if (m_index != kNoFilterIndex) StartRun(m_wantFull);
  }
  m_site.AfterPreviewShown();
}

void cFilterPreview::ShowResult() {
  cMvDoc& doc = *m_document;
  Painter::cPicture& work = doc.GetStrokePicture();
  if (work.IsEmpty()) return;
  const cRect workRect{0, 0, work.width, work.height};
  // The areas are in canvas coordinates, while source and result start at the source rectangle's
  // corner. With that corner at (100,50), canvas pixel (120,80) is pixel (20,30) of the result.
  const cRect a = Clip(m_worker.GetRequiredArea(), workRect);
  const cRect& sourceRect = m_worker.GetSourceRect();
  const Painter::cPicture& source = m_worker.GetSource();
  const Painter::cRegionMask& region = doc.GetRegion();
  const bool mixed = !region.empty;
  const std::int32_t x0 = sourceRect.left, y0 = sourceRect.top;
  // Without a region the render lays the finished result itself inside the shown
  // area (the filter tool reads it there) over a work picture of zeros: no copy of
  // the area per run. The quick mask draws the work picture alone.
  const bool quickMask = doc.GetScene().quickMask.get() == static_cast<const Morlaven::cMvObject*>(m_object);
  // KeepResultShown comes last in the test, so it is called only when the direct road is allowed;
  // if it answers false, the result is copied into the work picture below.
  if (!mixed && !quickMask && m_worker.KeepResultShown()) {
    // The zero fill is skipped while the work picture is known to be zeros. Comparing the pixel
    // pointer as well catches a picture whose buffer was replaced.
    if (!m_workZero || m_workDocument != &doc || m_workPixels != work.pixels) {
      work.Fill(0);
      m_workZero = true;
      m_workDocument = &doc;
      m_workPixels = work.pixels;
    }
    m_direct = true;
    m_workValid = false;  // the road below writes the work picture whole again
    // Both the old and the new area are marked, or pixels of the last preview that this one does
    // not cover would stay on screen.
    doc.AddDirtyRect(m_shown);
    doc.AddDirtyRect(a);
    cRect update = Unite(m_shown, a);
    m_shown = a;
    m_previewShown = true;
    doc.UpdateAllViews(nullptr, MvHint::kRect, &update);
    return;
  }
  m_direct = false;
  // This road writes pixels into the work picture, so the direct road must clear it again before
  // its next use.
  m_workZero = false;
  const Painter::cPicture& result = m_worker.GetResult();
  // The work picture holds the Part's picture outside the shown area: zeros, or
  // the source with a region. Only a new source or mode writes it whole.
  if (!m_workValid || m_workMixed != mixed || m_workDocument != &doc || m_workSource != m_sourceGeneration) {
    work.Fill(0);
    if (mixed) CopyPictureAt(work, {x0, y0}, source);
    m_workValid = true;
    m_workMixed = mixed;
    m_workDocument = &doc;
    m_workSource = m_sourceGeneration;
  } else {
    // What the new area does not write again goes back to the picture outside it.
    ForEachOutside(Clip(m_shown, workRect), a, [&](const cRect& old) {
      if (mixed) {
        work.CopyRect({old.left, old.top}, source,
                      {old.left - x0, old.top - y0, old.right - x0, old.bottom - y0});
      } else {
        for (std::int32_t y = old.top; y < old.bottom; ++y)
          std::memset(work.PixelAt(old.left, y), 0, std::size_t(old.right - old.left) * 4);
      }
    });
  }
  if (!Empty(a)) {
    if (!mixed) {
      work.CopyRect({a.left, a.top}, result, {a.left - x0, a.top - y0, a.right - x0, a.bottom - y0});
    } else {
      const cRect channel{region.x, region.y, region.x + region.width, region.y + region.height};
      for (std::int32_t y = a.top; y < a.bottom; ++y)
        for (std::int32_t x = a.left; x < a.right; ++x) {
          std::uint8_t* out = work.PixelAt(x, y);
          // The source pixel is laid first, as the base LerpPixel blends the result into. Pixels
          // outside the region's rectangle keep it, and the check before ValueAt keeps the mask
          // from being read beyond its bounds.
          std::memcpy(out, source.PixelAt(x - x0, y - y0), 4);
          if (x < channel.left || x >= channel.right || y < channel.top || y >= channel.bottom) continue;
          LerpPixel(out, PixelColor(result.PixelAt(x - x0, y - y0)), region.ValueAt(x, y));
        }
    }
  }
  doc.AddDirtyRect(m_shown);
  doc.AddDirtyRect(a);
  cRect update = Unite(m_shown, a);
  m_shown = a;
  m_previewShown = true;
  doc.UpdateAllViews(nullptr, MvHint::kRect, &update);
}

const Painter::cPicture* cFilterPreview::ShownResult(cRect& area, cPoint& origin) const {
  // Null also while a preview is shown through the work picture, which then holds all of its
  // pixels.
  if (!m_previewShown || !m_direct) return nullptr;
  area = m_shown;
  origin = m_worker.GetShownOrigin();
  return &m_worker.GetShown();
}

const std::uint8_t* cFilterPreview::ShownPixelAt(std::int32_t x, std::int32_t y) const {
  cRect area;
  cPoint origin;
  if (const Painter::cPicture* shown = ShownResult(area, origin))
    if (x >= area.left && x < area.right && y >= area.top && y < area.bottom)
      return shown->PixelAt(x - origin.x, y - origin.y);
  if (!m_document) return nullptr;
  const Painter::cPicture& work = m_document->GetStrokePicture();
  if (x < 0 || y < 0 || x >= work.width || y >= work.height) return nullptr;
  return work.PixelAt(x, y);
}

// Applies at once when the last finished run is still valid and complete. Otherwise it gets such a
// run going, holds the caller in the modal dialog while the handlers do their work, and applies
// only if the dialog ends with 1.
void cFilterPreview::OnOK() {
  if (!m_document || m_index == kNoFilterIndex) return;
  auto* target = dynamic_cast<Morlaven::cMvGraphic*>(m_document->GetEditTarget());
  if (!target) return;
  if (!ResultValid()) {
    // Only a finished run of this object, source, parameters and full request is
    // applied; otherwise one is run now and waited for.
    m_wantFull = true;
    if (target != m_object) SetPreviewObject(target);
    if (m_worker.IsBusy() || m_pendingObject) {
      // A run that already computes exactly what OK needs is left to finish; anything else is
      // cancelled and followed by a full one.
      const bool useful = m_worker.InRun() && !m_pendingObject && m_running.object == target &&
                          m_running.index == m_index && m_running.request == m_requestGeneration &&
                          m_running.source == m_sourceGeneration && m_running.full;
      if (!useful) {
        m_worker.CancelNoWait();
        m_restart = true;
      }
    } else {
      StartRun(true);
    }
    const cFilterEntry* entry = CurrentEntry();
    const char16_t* text = entry ? GetUIText(entry->textId) : nullptr;
    // Set before the dialog opens, because the handlers run during it and look at this flag to
    // decide whether to end it.
    m_waiting = true;
    const std::int32_t ended = m_site.RunWaitingDialog(text ? std::u16string(text) : std::u16string(),
                                                       m_worker.GetProgress().GetRange());
    m_waiting = false;
    m_wantFull = false;
    // Checked again after the dialog, since the document, selection or parameters may have changed
    // while it was open.
    if (ended != 1 || !ResultValid()) return;
  }
  if (m_document) ApplyToObject(*m_document, m_document->GetEditTarget());
}

void cFilterPreview::CancelWaiting() {
  // Dropped before the cancel, or the cancelled command would start another run.
  m_restart = false;
  m_worker.CancelNoWait();
  // A busy worker still sends a command that ends the dialog; with an idle one none would come, so
  // it is ended here.
  if (m_waiting && !m_worker.IsBusy()) m_site.EndWaitingDialog(2);
}

// Takes the worker's result as it stands, without checking that it is valid, so callers make sure
// of that first. The changes go into the object that replaces the given one in the document.
bool cFilterPreview::ApplyToObject(cMvDoc& document, Morlaven::cMvObject* object) {
  const cFilterEntry* entry = CurrentEntry();
  if (!entry || !entry->filter || !object) return false;
  const char16_t* text = GetUIText(entry->textId);
  const char16_t* label = text ? text : u"";
  Morlaven::cMvImage* image = nullptr;
  if (dynamic_cast<Morlaven::cMvImage*>(object)) {
    image = dynamic_cast<Morlaven::cMvImage*>(document.ReplaceWithCopy(object, label));
  } else if (dynamic_cast<Morlaven::cMvGraphic*>(object)) {
    cMvDocHost* host = GetDocHost();
    const char16_t* question = GetUIText(IDS_RASTERIZE_QUESTION);
    // A graphic that is not an image must become one before it can take pixels. Any answer but
    // yes, or no host to ask, leaves the document as it is.
    if (!host || host->ShowMessageBox(question ? question : u"", kMessageYesNoQuestion) != kIdYes) {
      m_site.AfterApply();
      return false;
    }
    image = document.ReplaceWithImage(object, label);
  }
  if (!image) {
    m_site.AfterApply();
    return false;
  }
  if (image->IsTransformed()) BakeObjectTransform(document, image);

  const cRect r = m_worker.GetRequiredArea();
  const cRect& sourceRect = m_worker.GetSourceRect();
  const std::int32_t x0 = sourceRect.left, y0 = sourceRect.top;
  const Painter::cPicture& result = m_worker.GetResult();
  // Read after the transform is baked: the offsets below rely on the picture's first pixel lying
  // at the corner of these bounds.
  const cRect b = image->GetBounds(false);
  Painter::cPicture& p = image->picture;
  const std::int32_t px = b.left, py = b.top;
  const Painter::cRegionMask& region = document.GetRegion();
  if (region.empty) {
    const cRect rel{r.left - x0, r.top - y0, r.right - x0, r.bottom - y0};
    // When the area fits the picture it is overwritten in place and the object keeps its position.
    if (!Empty(r) && !p.IsEmpty() && rel.left >= 0 && rel.top >= 0 && rel.right <= p.width && rel.bottom <= p.height) {
      p.CopyRect({r.left - px, r.top - py}, result, rel);
    } else if (!Empty(r) || !Empty(b)) {
      // A result that reaches past the object needs a larger picture. With r (95,95,165,165) and b
      // (100,100,160,160) the new one is 70 by 70, the old picture goes in at (5,5), the result is
      // laid over it and the object moves to (95,95).
      const cRect u = Unite(r, b);
      Painter::cPicture grown;
      if (grown.Create32(u.right - u.left, u.bottom - u.top)) {
        grown.Fill(0);
        CopyPictureAt(grown, {px - u.left, py - u.top}, p);
        CopyPictureAt(grown, {x0 - u.left, y0 - u.top}, result);
        p = std::move(grown);
        image->SetPosition(u.left, u.top);
      }
    }
  } else {
    const cRect channel{region.x, region.y, region.x + region.width, region.y + region.height};
    // Only the part of the area inside the region changes, but the union with the object's bounds
    // keeps every old pixel. The old picture goes in first, since the blend starts from it, and
    // from zeros where the object had none.
    const cRect i = Clip(r, channel);
    const cRect u = Unite(i, b);
    Painter::cPicture grown;
    if (!Empty(u) && grown.Create32(u.right - u.left, u.bottom - u.top)) {
      grown.Fill(0);
      CopyPictureAt(grown, {px - u.left, py - u.top}, p);
      for (std::int32_t y = i.top; y < i.bottom; ++y)
        for (std::int32_t x = i.left; x < i.right; ++x)
          LerpPixel(grown.PixelAt(x - u.left, y - u.top), PixelColor(result.PixelAt(x - x0, y - y0)),
                    region.ValueAt(x, y));
      p = std::move(grown);
      image->SetPosition(u.left, u.top);
    }
  }
  image->Invalidate();

  // The styles widen the repaint by what they add around the picture.
  cRect update = r;
  if (!Empty(r)) {
    const cRect plain = image->GetBounds(false), styled = image->GetBounds(true);
    if (!Empty(plain) && !Empty(styled)) {
      // If the plain left edge is 100 and the styled one 92, the repaint grows by 8 to the left.
      // The maximum with 0 keeps styled bounds that are smaller from shrinking it.
      update.left -= std::max(0, plain.left - styled.left);
      update.top -= std::max(0, plain.top - styled.top);
      update.right += std::max(0, styled.right - plain.right);
      update.bottom += std::max(0, styled.bottom - plain.bottom);
    }
  }
  update = Clip(update, cRect{0, 0, document.GetScene().width, document.GetScene().height});
  document.AddDirtyRect(update);
  // The applied object shows itself now, not the preview of the old one.
  m_previewShown = false;
  // The result was made from the replaced object, so another OK has to run the filter again.
  m_finished.valid = false;
  document.SetModified(true);
  document.UpdateAllViews(nullptr, MvHint::kContent, &update);
  m_site.AfterApply();
  return true;
}

// The restart flag is dropped, so the late cancelled command starts nothing. m_object and the
// worker's source stay, and a later preview of the same target can use them again.
void cFilterPreview::Deselect() {
  m_worker.CancelNoWait();
  m_restart = false;
  m_index = kNoFilterIndex;
  m_finished.valid = false;
  m_previewShown = false;
  m_shown = {};
  m_workValid = false;
  m_workZero = false;
  m_direct = false;
  if (!m_document) return;
  cRect all{0, 0, m_document->GetScene().width, m_document->GetScene().height};
  m_document->AddDirtyRect(all);
  // As a rectangle too: the panels that showed the preview's pixels (the thumbnail)
  // follow rectangle changes only.
  m_document->UpdateAllViews(nullptr, MvHint::kContent | MvHint::kRect, &all);
}
