#include "editor/doc.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <unordered_map>

#include "editor/actions/action_merge.h"
#include "editor/background_render.h"
#include "editor/doc_host.h"
#include "editor/paint_notice.h"
#include "foundation/parallel.h"
#include "foundation/text_table.h"
#include "raster/canvas.h"
#include "resources/resource_ids.h"

using Morlaven::cMvObject;
using Morlaven::cMvScene;

namespace {

bool IsEmptyRect(const cRect& r) { return r.left == r.right || r.top == r.bottom; }

}  // namespace

// --- drawing hook ---

bool cMvDoc::cEditingObjectDrawMethod::IsToolBusy() { return m_tool && m_tool->IsCaptured(); }

void cMvDoc::cEditingObjectDrawMethod::DrawObject(Painter::cCanvas& canvas, cMvObject& object) {
  if (m_tool)
    m_tool->DrawObject(canvas, object);
  else
    object.Draw(canvas, cMatrix3::Identity());
}

bool cMvDoc::cEditingObjectDrawMethod::DrawObjectOverZeros(Painter::cCanvas& canvas, cMvObject& object) {
  return m_tool && m_tool->DrawObjectOverZeros(canvas, object);
}

// --- lifetime ---

cMvDoc::cMvDoc() : m_scene(std::make_unique<cMvScene>()), m_history(this) {
  m_folderFiles.position = m_folderFiles.paths.size();
}

cMvDoc::~cMvDoc() {
  DropRenderAhead(*this, true);
  FinishBackgroundRender(*this, true);
  // The scene goes before the history: the actions keep pointers into it but
  // delete only the objects they own.
  m_scene.reset();
  m_history.ClearUndo();
}

void cMvDoc::SetModified(bool modified) {
  Pattern::cDocument::SetModified(modified);
  UpdateFrameTitles();
}

void cMvDoc::UpdateFrameTitles() {
  Container::cWideString text;
  if (IsModified()) {
    text.Assign(u"*");
    text.Append(GetTitle());
  } else {
    text.AssignCopy(GetTitle());
  }
  if (cMvDocHost* host = GetDocHost()) {
    host->SetDocumentFrameTitles(*this, text.c_str());
    host->UpdateStatusForActiveChild();
    if (!m_historyNotice.IsEmpty()) host->SetStatusText(m_historyNotice.c_str());
  }
}

void cMvDoc::Reset() {
  m_scene->Clear();
  m_history.ClearUndo();
  m_selection.clear();
  m_pathPoints.clear();
  m_region.Release();
  m_region.empty = true;
}

bool cMvDoc::NewBlank(cPoint size) {
  Reset();
  if (!m_scene->SetSize(size)) return false;
  const std::uint64_t limit = GetDocHost() ? GetDocHost()->GetMaxUndoLevel() : cMvDocHost::kDefaultMaxUndoLevel;
  m_history.SetLimits(limit, m_history.GetByteLimit());
  m_history.SetBaseLabel(GetUIText(IDS_NEW));
  return true;
}

bool cMvDoc::NewFromScene(const cMvDoc& other) {
  Reset();
  if (&other == this) return true;
  if (!m_scene->Assign(*other.m_scene)) return false;
  const std::uint64_t limit = GetDocHost() ? GetDocHost()->GetMaxUndoLevel() : cMvDocHost::kDefaultMaxUndoLevel;
  m_history.SetLimits(limit, m_history.GetByteLimit());
  m_history.SetBaseLabel(GetUIText(IDS_ACTION_DUPLICATE));
  return true;
}

// --- refresh ---

namespace {

// Disjoint rectangles covering exactly the union of the parts: bands between
// the parts' top and bottom edges, each cut into the merged runs of the parts
// that cross it; a band continues the one above when its runs are the same.
std::vector<cRect> DisjointCover(const std::vector<cRect>& parts) {
  std::vector<std::int32_t> edges;
  for (const cRect& r : parts) edges.push_back(r.top), edges.push_back(r.bottom);
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<cRect> out, open;
  for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
    const std::int32_t top = edges[e], bottom = edges[e + 1];
    std::vector<std::pair<std::int32_t, std::int32_t>> runs;
    for (const cRect& r : parts)
      if (r.top <= top && r.bottom >= bottom) runs.emplace_back(r.left, r.right);
    std::sort(runs.begin(), runs.end());
    std::vector<cRect> band;
    for (const auto& [l, r] : runs) {
      if (!band.empty() && l <= band.back().right) band.back().right = std::max(band.back().right, r);
      else band.push_back({l, top, r, bottom});
    }
    const bool continues = band.size() == open.size() &&
                           std::equal(band.begin(), band.end(), open.begin(), [](const cRect& a, const cRect& b) {
                             return a.left == b.left && a.right == b.right;
                           }) && !open.empty() && open.front().bottom == top;
    if (continues) {
      for (cRect& r : open) r.bottom = bottom;
    } else {
      out.insert(out.end(), open.begin(), open.end());
      open = std::move(band);
    }
  }
  out.insert(out.end(), open.begin(), open.end());
  return out;
}

// Beyond this many parts the union is rendered whole.
constexpr std::size_t kMaxDirtyParts = 64;

}  // namespace

void cMvDoc::AddDirtyRect(const cRect& rect) {
  if (IsEmptyRect(rect)) return;
  if (!m_dirtyWhole) {
    const cRect part{std::clamp(rect.left, 0, std::max(m_scene->width, 0)),
                     std::clamp(rect.top, 0, std::max(m_scene->height, 0)),
                     std::clamp(rect.right, 0, std::max(m_scene->width, 0)),
                     std::clamp(rect.bottom, 0, std::max(m_scene->height, 0))};
    if (part.left < part.right && part.top < part.bottom) {
      if (m_dirtyParts.size() < kMaxDirtyParts) {
        m_dirtyParts.push_back(part);
      } else {
        m_dirtyParts.clear();
        m_dirtyWhole = true;
      }
    }
  }
  if (IsEmptyRect(m_dirty)) {
    m_dirty = rect;
  } else {
    m_dirty.left = std::min(m_dirty.left, rect.left);
    m_dirty.top = std::min(m_dirty.top, rect.top);
    m_dirty.right = std::max(m_dirty.right, rect.right);
    m_dirty.bottom = std::max(m_dirty.bottom, rect.bottom);
  }
  m_dirty.left = std::clamp(m_dirty.left, 0, std::max(m_scene->width, 0));
  m_dirty.top = std::clamp(m_dirty.top, 0, std::max(m_scene->height, 0));
  m_dirty.right = std::clamp(m_dirty.right, 0, std::max(m_scene->width, 0));
  m_dirty.bottom = std::clamp(m_dirty.bottom, 0, std::max(m_scene->height, 0));
  if (m_dirty.left >= m_dirty.right || m_dirty.top >= m_dirty.bottom) m_dirty = cRect();
}

void cMvDoc::UpdateAllViews(Pattern::cView* sender, std::uint32_t hints, void* detail) {
  cMvDocHost* host = GetDocHost();
  const bool active = host && host->GetActiveDocument() == this;
  if (!IsEmptyRect(m_dirty)) {
    cMvDocTool* tool = active ? host->GetCurrentTool() : nullptr;
    RenderDirtyRect(tool);
  }
  if (active) host->OnDocumentUpdate(*this, sender, hints, detail);
  Pattern::cDocument::UpdateAllViews(sender, hints, detail);
}

namespace {

// The copy a worker renders. The scene's composite is held shared meanwhile: a
// write to it or a new one then has another buffer, and the result is not put in.
struct cBackgroundRender {
  Morlaven::cMvScene copy;
  const Morlaven::cMvScene* scene = nullptr;
  Painter::cPicture held;
  cMvDoc::cDirtyArea area;
  bool failed = false;  // read after the join
  std::atomic<bool> done{false};
  std::atomic<bool> cancelled{false};
  std::thread worker;
  // More copies of the scene, one for each other thread that renders bands; their
  // composites become views of the first copy's on the worker.
  std::vector<std::unique_ptr<Morlaven::cMvScene>> more;
  // A render ahead: what each object of the scene was drawn from when it began.
  std::vector<std::uint64_t> placements;
};

using tRenders = std::unordered_map<const cMvDoc*, std::unique_ptr<cBackgroundRender>>;

// The documents' pending renders; only the interface thread reaches these. They
// are never destroyed: a document kept until the process ends still finds them.
tRenders& BackgroundRenders() {
  static tRenders* renders = new tRenders;
  return *renders;
}

// Renders ahead of a release, and those dropped whose workers have not ended yet.
tRenders& AheadRenders() {
  static tRenders* renders = new tRenders;
  return *renders;
}
std::vector<std::pair<const cMvDoc*, std::unique_ptr<cBackgroundRender>>>& DroppedRenders() {
  static auto* dropped = new std::vector<std::pair<const cMvDoc*, std::unique_ptr<cBackgroundRender>>>;
  return *dropped;
}

// Joins the dropped renders that are done (of one document, all of them with wait).
void ReapDropped(const cMvDoc* document, bool wait) {
  auto& dropped = DroppedRenders();
  for (auto it = dropped.begin(); it != dropped.end();) {
    if ((document && it->first != document) || (!wait && !it->second->done.load(std::memory_order_acquire))) {
      ++it;
      continue;
    }
    it->second->worker.join();
    it = dropped.erase(it);
  }
}

// Each object in walk order: its address, matrix, visibility, mode, opacity and
// pixels' buffer, as words; equal lists draw the same composite.
std::vector<std::uint64_t> Placements(Morlaven::cMvScene& scene) {
  std::vector<std::uint64_t> out;
  for (Morlaven::cMvObjectWalker walker(scene.root); !walker.IsDone(); walker.Next()) {
    Morlaven::cMvObject* object = walker.Current();
    out.push_back(reinterpret_cast<std::uintptr_t>(object));
    for (float f : object->matrix.m) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &f, sizeof bits);
      out.push_back(bits);
    }
    std::uint64_t look = object->visible;
    if (auto* graphic = dynamic_cast<Morlaven::cMvGraphic*>(object))
      look |= std::uint64_t(graphic->opacity) << 8 | std::uint64_t(std::uint32_t(graphic->blendMode)) << 16;
    out.push_back(look);
    auto* picture = dynamic_cast<Morlaven::cMvPicture*>(object);
    out.push_back(picture ? reinterpret_cast<std::uintptr_t>(picture->picture.Buffer()) : 0);
  }
  return out;
}

// The render's first write would copy the composite it shares on one thread
// (some 50 MB for a 12 MP canvas): the rows are copied on the pool instead.
void UnshareOnThreads(Painter::cPicture& picture) {
  if (!picture.IsShared() || picture.format != Painter::Argb32) return;
  Painter::cPicture fresh;
  if (!fresh.Create32(picture.width, picture.height) || fresh.stride != picture.stride) return;
  const Painter::cPicture& from = picture;
  const std::size_t bytes = std::size_t(picture.width) * 4;
  Parallel::ForRanges(0, picture.height, 64, [&](std::int64_t a, std::int64_t b) {
    for (std::int64_t y = a; y < b; ++y) std::memcpy(fresh.Row(std::int32_t(y)), from.Row(std::int32_t(y)), bytes);
  });
  fresh.rect = picture.rect;
  picture = std::move(fresh);
}

// The area cut into bands of rows some 2 MB of the composite each: every layer is
// laid over a band while it is in the cache, instead of each layer in turn over
// the whole area (most of a 48 MB composite, 20 times over). The bands go to the
// pool's threads whole, each over a copy of the scene of its own (a render sets
// the composite's clip and the layers' caches).
std::vector<cRect> Bands(const cMvDoc::cDirtyArea& area) {
  std::vector<cRect> rects;
  if (!area.whole) rects = DisjointCover(area.parts);
  if (rects.empty()) rects.push_back(area.rect);
  std::vector<cRect> bands;
  for (const cRect& r : rects) {
    if (r.right <= r.left || r.bottom <= r.top) continue;
    const std::int32_t rows = std::max<std::int32_t>(16, std::int32_t((std::int64_t(1) << 19) / (r.right - r.left)));
    for (std::int32_t y = r.top; y < r.bottom; y += rows) bands.push_back({r.left, y, r.right, std::min(r.bottom, y + rows)});
  }
  std::sort(bands.begin(), bands.end(), [](const cRect& a, const cRect& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  return bands;
}

// A worker rendering the document's area over a copy of its scene; null when
// there is nothing to render, the scene has a style or no composite, or the
// copy or the thread cannot be made.
std::unique_ptr<cBackgroundRender> StartRender(cMvDoc& document, cMvDoc::cDirtyArea area) {
  Morlaven::cMvScene& scene = document.GetScene();
  if (IsEmptyRect(area.rect) || scene.sceneStyle.HasItems() || scene.composite.IsEmpty()) return nullptr;
  auto job = std::make_unique<cBackgroundRender>();
  if (!job->copy.Assign(scene)) return nullptr;
  job->scene = &scene;
  job->held.Assign(scene.composite);
  std::vector<cRect> bands = Bands(area);
  job->area = std::move(area);
  const std::size_t threads = std::min<std::size_t>(std::size_t(std::max(1, Parallel::ThreadCount())), bands.size());
  while (job->more.size() + 1 < threads) {
    auto more = std::make_unique<Morlaven::cMvScene>();
    if (!more->Assign(scene)) break;
    job->more.push_back(std::move(more));
  }
  cBackgroundRender* run = job.get();
  try {
    job->worker = std::thread([run, bands = std::move(bands)] {
      try {
        UnshareOnThreads(run->copy.composite);
        std::vector<Morlaven::cMvScene*> free{&run->copy};
        for (auto& more : run->more) {
          more->composite.Free();
          more->composite.AttachRect(run->copy.composite, nullptr);
          free.push_back(more.get());
        }
        std::mutex taking;
        Parallel::cLoopOptions options;
        options.threads = int(free.size());
        Parallel::For(
            0, std::int64_t(bands.size()),
            [&](std::int64_t i) {
              if (run->cancelled.load(std::memory_order_relaxed)) return;
              Morlaven::cMvScene* copy = nullptr;
              {
                std::lock_guard<std::mutex> lock(taking);
                copy = free.back();
                free.pop_back();
              }
              try {
                copy->Render(&bands[std::size_t(i)], nullptr);
              } catch (...) {
                std::lock_guard<std::mutex> lock(taking);
                free.push_back(copy);
                throw;
              }
              std::lock_guard<std::mutex> lock(taking);
              free.push_back(copy);
            },
            options);
        if (run->cancelled.load(std::memory_order_relaxed)) run->failed = true;
      } catch (...) {
        run->failed = true;
      }
      run->done.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    return nullptr;
  }
  return job;
}

bool SameArea(const cMvDoc::cDirtyArea& a, const cMvDoc::cDirtyArea& b) {
  return a.rect == b.rect && a.whole == b.whole && a.parts.size() == b.parts.size() &&
         std::equal(a.parts.begin(), a.parts.end(), b.parts.begin(), [](const cRect& x, const cRect& y) { return x == y; });
}

}  // namespace

bool RenderAheadInBackground(cMvDoc& document, const cMvDoc::cDirtyArea& area) {
  DropRenderAhead(document);
  if (BackgroundRenderPending(document)) return false;
  std::unique_ptr<cBackgroundRender> job = StartRender(document, area);
  if (!job) return false;
  job->placements = Placements(document.GetScene());
  AheadRenders()[&document] = std::move(job);
  return true;
}

void DropRenderAhead(cMvDoc& document, bool wait) {
  auto& ahead = AheadRenders();
  const auto found = ahead.find(&document);
  if (found != ahead.end()) {
    found->second->cancelled = true;
    DroppedRenders().emplace_back(&document, std::move(found->second));
    ahead.erase(found);
  }
  ReapDropped(wait ? &document : nullptr, wait);
}

bool RenderAheadPending(const cMvDoc& document) { return AheadRenders().count(&document) != 0; }

bool RenderAheadDone(const cMvDoc& document) {
  const auto found = AheadRenders().find(&document);
  return found != AheadRenders().end() && found->second->done.load(std::memory_order_acquire);
}

std::uint64_t& AheadsTaken() {
  static std::uint64_t taken = 0;
  return taken;
}

std::uint64_t RenderAheadsTaken() { return AheadsTaken(); }

bool RenderDirtyRectInBackground(cMvDoc& document) {
  FinishBackgroundRender(document, true);
  cMvDoc::cDirtyArea area = document.GetDirtyArea();
  // A render ahead of this same area over this same scene is the release's own.
  auto& ahead = AheadRenders();
  const auto found = ahead.find(&document);
  if (found != ahead.end()) {
    Morlaven::cMvScene& scene = document.GetScene();
    cBackgroundRender& job = *found->second;
    if (!job.cancelled && job.scene == &scene && job.held.Buffer() == scene.composite.Buffer() &&
        scene.width == job.copy.width && scene.height == job.copy.height && SameArea(job.area, area) &&
        job.placements == Placements(scene)) {
      std::unique_ptr<cBackgroundRender> adopted = std::move(found->second);
      ahead.erase(found);
      adopted->placements.clear();
      ++AheadsTaken();
      document.ClearDirtyRect();
      BackgroundRenders()[&document] = std::move(adopted);
      return true;
    }
    DropRenderAhead(document);
  }
  std::unique_ptr<cBackgroundRender> job = StartRender(document, std::move(area));
  if (!job) return false;
  document.ClearDirtyRect();
  BackgroundRenders()[&document] = std::move(job);
  return true;
}

bool FinishBackgroundRender(cMvDoc& document, bool wait) {
  auto& renders = BackgroundRenders();
  const auto found = renders.find(&document);
  if (found == renders.end()) return true;
  if (!wait && !found->second->done.load(std::memory_order_acquire)) return false;
  std::unique_ptr<cBackgroundRender> job = std::move(found->second);
  renders.erase(found);
  job->worker.join();
  Morlaven::cMvScene& scene = document.GetScene();
  if (!job->failed && job->scene == &scene && scene.composite.Buffer() == job->held.Buffer() &&
      scene.width == job->copy.width && scene.height == job->copy.height && !job->copy.composite.IsEmpty()) {
    scene.composite.Assign(job->copy.composite);
    return true;
  }
  // The composite was made anew (or the render failed): what the worker rendered
  // is to be rendered again.
  for (const cRect& r : job->area.parts) document.AddDirtyRect(r);
  if (job->area.parts.empty()) document.AddDirtyRect(job->area.rect);
  if (job->area.whole) {
    cMvDoc::cDirtyArea now = document.GetDirtyArea();
    document.SetDirtyArea({now.rect, {}, true});
  }
  return true;
}

bool BackgroundRenderPending(const cMvDoc& document) { return BackgroundRenders().count(&document) != 0; }

void SettlePendingRender(cMvDoc& document) {
  if (!BackgroundRenderPending(document)) return;
  const cMvDoc::cDirtyArea before = document.GetDirtyArea();
  FinishBackgroundRender(document, true);
  // The worker's rectangles came back (its render failed or the composite was
  // made anew): rendered now, so that the reader gets the moved picture.
  const cMvDoc::cDirtyArea after = document.GetDirtyArea();
  if (after.rect == before.rect && after.parts.size() == before.parts.size() && after.whole == before.whole) return;
  cMvDocHost* host = GetDocHost();
  document.RenderDirtyRect(host && host->GetActiveDocument() == &document ? host->GetCurrentTool() : nullptr);
}

void cMvDoc::RenderDirtyRect(cMvDocTool* tool) {
  FinishBackgroundRender(*this, true);
  const cRect rect = m_dirty;
  std::vector<cRect> parts;
  if (!m_dirtyWhole) parts = DisjointCover(m_dirtyParts);
  ClearDirtyRect();
  if (IsEmptyRect(rect)) return;
  cEditingObjectDrawMethod hook(*this, tool);
  cEditingObjectDrawMethod* drawing = tool ? &hook : nullptr;
  try {
    if (parts.size() > 1)
      m_scene->RenderRects(parts, drawing);
    else
      m_scene->Render(&rect, drawing);
  } catch (const std::bad_alloc&) {
    // Short of memory part-way: the area stays to be rendered once memory is back.
    AddDirtyRect(rect);
    throw;
  }
}

void cMvDoc::ClearDirtyRect() {
  m_dirty = cRect();
  m_dirtyParts.clear();
  m_dirtyWhole = false;
}

// --- work pictures ---

Painter::cPicture& cMvDoc::CanvasPicture(Painter::cPicture& picture, bool clear) {
  const std::int32_t w = m_scene->width;
  const std::int32_t h = m_scene->height;
  if (!picture.IsEmpty() && picture.width == w && picture.height == h &&
      picture.format == Painter::Argb32)
    return picture;
  picture.Free();
  // A cleared picture comes zeroed from the system: its pages cost nothing
  // until a stroke writes them.
  if (!(w > 0 && h > 0 && (clear ? picture.CreateCleared32(w, h) : picture.Create32(w, h)))) picture.Free();
  return picture;
}

Painter::cPicture& cMvDoc::GetStrokePicture() { return CanvasPicture(m_stroke, true); }
Painter::cPicture& cMvDoc::GetScratchPicture() { return CanvasPicture(m_scratch, false); }
Painter::cPicture& cMvDoc::GetEnhanceWorkPicture() { return CanvasPicture(m_enhance, false); }

std::uint8_t cMvDoc::GetRegionMaskAt(cPoint p) const {
  if (!m_region.HasData()) return 0;
  // 64-bit so a region placed near the end of the int32 range cannot wrap.
  const std::int64_t dx = std::int64_t(p.x) - m_region.x;
  const std::int64_t dy = std::int64_t(p.y) - m_region.y;
  if (dx < 0 || dy < 0 || dx >= m_region.width || dy >= m_region.height) return 0;
  return m_region.At(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy));
}

// --- objects ---

bool cMvDoc::SwapObject(const cMvObject* old, std::unique_ptr<cMvObject>& replacement) {
  if (!old || !replacement) return false;
  cMvObject* incoming = replacement.get();
  // The quick-mask and layer-mask slots take only their own kind; an unfit
  // replacement is destroyed there, so the selection must not keep it.
  bool fits = true;
  if (Morlaven::cMvGroup* holder = m_scene->FindParentGroup(old)) {
    incoming->parent = holder;
  } else {
    if (m_scene->quickMask.get() == old)
      fits = dynamic_cast<Morlaven::cMvQuickMask*>(incoming) != nullptr;
    else if (m_scene->FindLayerMaskOwner(old))
      fits = dynamic_cast<Morlaven::cMvLayerMask*>(incoming) != nullptr;
  }
  if (!m_scene->ReplaceObject(old, replacement)) return false;
  if (fits) {
    ReplaceInSelection(old, incoming);
  } else {
    auto it = std::find(m_selection.begin(), m_selection.end(), old);
    if (it != m_selection.end()) m_selection.erase(it);
  }
  return true;
}

bool cMvDoc::IsSelected(const cMvObject* object) const {
  return std::find(m_selection.begin(), m_selection.end(), object) != m_selection.end();
}

void cMvDoc::ReplaceInSelection(const cMvObject* old, cMvObject* replacement) {
  auto it = std::find(m_selection.begin(), m_selection.end(), old);
  if (it != m_selection.end()) *it = replacement;
}

// --- history ---

std::uint32_t cMvDoc::AddAction(std::unique_ptr<Pattern::cAction> action, const char16_t* label) {
  if (!action) return 0;
  // A new layer's notice belongs to the stroke that follows it, not to later steps.
  TakePaintNotice(*this);
  m_historyNotice.Empty();
  const std::uint64_t dropped = m_history.GetDroppedForBytes();
  const std::uint32_t hints = m_history.Add(std::move(action), label);
  SetModified(true);
  TellDroppedHistory(dropped);
  return hints;
}

void cMvDoc::TellDroppedHistory(std::uint64_t droppedBefore) {
  if (m_history.GetDroppedForBytes() == droppedBefore) return;
  m_historyNotice.Format(GetUIText(IDS_HISTORY_TRIMMED), m_history.GetBaseLabel().c_str());
  if (cMvDocHost* host = GetDocHost()) host->SetStatusText(m_historyNotice.c_str());
}

std::uint32_t cMvDoc::AddActionMerged(std::unique_ptr<Pattern::cAction> action, const char16_t* label) {
  if (!action) return 0;
  if (m_history.CanUndo() &&
      ActionRepeats(m_history.GetUndoAction(m_history.GetUndoCount() - 1), *action)) {
    // The caller still makes its change: a repeat after Save must not leave
    // the document looking saved.
    SetModified(true);
    return 0;
  }
  return AddAction(std::move(action), label);
}

std::unique_ptr<cMvScene> cMvDoc::ExchangeScene(std::unique_ptr<cMvScene> scene) {
  if (!scene) return nullptr;
  m_scene.swap(scene);
  return scene;
}

void cMvDoc::SetDirtyToCanvas() {
  ClearDirtyRect();
  AddDirtyRect({0, 0, m_scene->width, m_scene->height});
}
