#include "browser/thumbnail_loader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <thread>

#include "fileformats/native/document_picture.h"
#include "fileformats/pictures/jpeg_file.h"
#include "foundation/file.h"
#include "fileformats/pictures/kit/kit_image.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/path.h"
#include "raster/shrink_span.h"

namespace {

// Decodes above this many bytes of 32-bit pixels take the process-wide token.
constexpr std::uint64_t kBigDecodeBytes = std::uint64_t(256) << 20;
std::mutex g_bigDecodeToken;

}  // namespace

// The size libjpeg decodes w x h at for that least size (cJpegFile::reduceTo's rule).
cPoint JpegDecodedSize(cPoint least, std::int32_t w, std::int32_t h) {
  const std::int64_t d = JpegDecodedScale(least, w, h);
  return cPoint{std::int32_t((std::int64_t(w) + d - 1) / d), std::int32_t((std::int64_t(h) + d - 1) / d)};
}

std::uint32_t JpegDecodedScale(cPoint least, std::int32_t w, std::int32_t h) {
  for (std::uint32_t d = 8; d > 1; d /= 2) {
    const std::int64_t dw = (std::int64_t(w) + d - 1) / d, dh = (std::int64_t(h) + d - 1) / d;
    if (dw >= least.x && dh >= least.y) return d;
  }
  return 1;
}

std::mutex& BigDecodeToken() { return g_bigDecodeToken; }

void TakeBigDecodeTurn(std::unique_lock<std::mutex>& token, cPoint decoded, std::uint64_t wholeFrameBytes) {
  const std::uint64_t pixels = std::uint64_t(std::max(decoded.x, 0)) * std::uint64_t(std::max(decoded.y, 0)) * 4;
  if ((pixels > kBigDecodeBytes || wholeFrameBytes > kBigDecodeBytes) && !token.owns_lock()) token.lock();
}

namespace {

bool ContainsBmp(const Container::cWideString& path) { return path.Find(u"bmp") < path.GetLength(); }

PictureFile::cPictureInfo LeastInfo(cPoint least) {
  PictureFile::cPictureInfo info;
  info.width = least.x;
  info.height = least.y;
  return info;
}

// A decoded picture upright, 32-bit and fitted into the box.
std::unique_ptr<Painter::cPicture> FitLoadedPicture(Painter::cPicture& local, cPoint box, const cThumbnailGrid* grid) {
  if (local.IsEmpty()) return nullptr;
  // Upright as the viewer and the preview show it.
  if (local.info) Painter::cPicture::ApplyExifOrientation(local, local.info);
  cRect fitted;
  RectFitAspect(cRect(0, 0, box.x, box.y), fitted, cRect(0, 0, local.width, local.height), true);
  if (RectIsEmpty(fitted)) return nullptr;
  const bool wasArgb = local.format == Painter::Argb32;
  if (!wasArgb) {
    Painter::cPicture converted;
    if (!converted.CreateCopy(local)) return nullptr;
    local = std::move(converted);
  }
  return MakeFittedThumbnail(box, local, wasArgb, grid);
}

// A PNG's rows fitted into the box as they are decoded: the placed thumbnail is the
// area-average stretch of the whole picture, each of its rows made once the source rows
// under it have come, from a band of those rows (the same pixels as stretching the
// whole picture, MakeFittedThumbnail's). Refuses a picture whose band would pass
// `bandBudget` bytes.
class cFittingRows final : public PictureFile::Kit::cRowReceiver {
 public:
  cFittingRows(cPoint box, std::uint64_t bandBudget) : m_box(box), m_bandBudget(bandBudget) {}

  bool Begin(std::int32_t width, std::int32_t height, bool alpha) override {
    begun = true;
    sourceWidth = width;
    sourceHeight = height;
    m_alpha = alpha;
    try {
      const cRect placed = FitThumbnailRect(m_box.x, m_box.y, width, height);
      const std::int32_t dw = placed.Width(), dh = placed.Height();
      if (dw <= 0 || dh <= 0 || dw > width || dh > height) return false;
      std::int32_t most = 1;
      for (std::int32_t j = 0; j < dh; ++j) {
        m_down.push_back(Painter::MakeShrinkSpan(j, height, dh));
        most = std::max(most, m_down.back().last - m_down.back().first + 1);
      }
      if (std::uint64_t(width) * 4 * std::uint64_t(most) > m_bandBudget) return false;
      if (!m_band.Create32(width, most) || !m_picture.Create32(dw, dh)) return false;
      m_picture.Fill(0);
      m_top = m_down[0].first;
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  bool Row(const std::uint8_t* pixels) override {
    try {
      const std::int32_t y = m_next++;
      if (m_j >= m_picture.height) return true;
      std::memcpy(m_band.Row(y - m_top), pixels, std::size_t(sourceWidth) * 4);
      while (m_j < m_picture.height && y == m_down[std::size_t(m_j)].last) {
        // The band seen as the whole picture: only the rows under target row j are read.
        Painter::cPicture whole;
        whole.Attach(m_band.pixels - std::ptrdiff_t(m_top) * m_band.stride, sourceWidth, sourceHeight,
                     Painter::Argb32, m_band.stride);
        m_picture.rect = cRect(0, m_j, m_picture.width, m_j + 1);
        m_picture.StretchFrom(cRect(0, 0, m_picture.width, m_picture.height), whole,
                              cRect(0, 0, sourceWidth, sourceHeight), 2);
        m_picture.rect = cRect(0, 0, m_picture.width, m_picture.height);
        if (++m_j >= m_picture.height) break;
        // The next row's band keeps the rows it shares with this one.
        const std::int32_t top = m_down[std::size_t(m_j)].first;
        const std::int32_t kept = y + 1 - top;
        if (kept > 0 && top > m_top)
          std::memmove(m_band.Row(0), m_band.Row(top - m_top), std::size_t(kept) * std::size_t(m_band.stride));
        m_top = top;
      }
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  // The thumbnail once every row came; with the grid behind a picture with alpha.
  std::unique_ptr<Painter::cPicture> Finish(const cThumbnailGrid* grid) {
    if (m_j < m_picture.height) return nullptr;
    auto result = std::make_unique<Painter::cPicture>(std::move(m_picture));
    if (m_alpha && grid && grid->cell > 0)
      result->BlendChecker(cRect(0, 0, result->width, result->height), grid->cell, grid->cell, grid->color1,
                           grid->color2);
    return result;
  }

  bool begun = false;
  std::int32_t sourceWidth = 0, sourceHeight = 0;

 private:
  cPoint m_box;
  std::uint64_t m_bandBudget;
  bool m_alpha = false;
  std::vector<Painter::cShrinkSpan> m_down;
  Painter::cPicture m_band, m_picture;
  std::int32_t m_top = 0, m_next = 0, m_j = 0;
};

bool IsPngPath(const char16_t* path) { return PathGetExtension(path).CompareNoCase(u"png") == 0; }

}  // namespace

cPoint JpegLeastSize(cPoint box, std::int32_t w, std::int32_t h) {
  const cRect placed = FitThumbnailRect(box.x, box.y, w, h);
  const cRect turned = FitThumbnailRect(box.x, box.y, h, w);
  return cPoint{std::max(placed.Width(), turned.Height()), std::max(placed.Height(), turned.Width())};
}

cRect FitThumbnailRect(std::int32_t w, std::int32_t h, std::int32_t sw, std::int32_t sh) {
  const std::int64_t W = w, H = h, SW = sw, SH = sh;
  std::int64_t left = 0, top = 0, width = 0, height = 0;
  if (W * SH < H * SW) {
    if (SW < W) {
      width = SW;
      height = SH;
      left = (W - SW) / 2;
      top = (H - SH) / 2;
    } else {
      width = W;
      height = SW ? W * SH / SW : 0;
      if (height == 0) height = 1;
      top = H / 2 - height / 2;
    }
  } else {
    if (SH < H) {
      width = SW;
      height = SH;
      left = (W - SW) / 2;
      top = (H - SH) / 2;
    } else {
      height = H;
      width = SH ? H * SW / SH : 0;
      if (width == 0) width = 1;
      left = W / 2 - width / 2;
    }
  }
  if (width <= 0 || height <= 0) return cRect();
  return cRect(std::int32_t(left), std::int32_t(top), std::int32_t(left + width), std::int32_t(top + height));
}

std::unique_ptr<Painter::cPicture> MakeFittedThumbnail(cPoint box, const Painter::cPicture& source,
                                                       bool checkerboard, const cThumbnailGrid* grid) {
  if (source.IsEmpty()) return nullptr;
  const cRect placed = FitThumbnailRect(box.x, box.y, source.width, source.height);
  if (placed.Width() <= 0 || placed.Height() <= 0) return nullptr;
  auto result = std::make_unique<Painter::cPicture>();
  if (!result->Create32(placed.Width(), placed.Height()) || result->IsEmpty()) return nullptr;
  result->Fill(0);  // the area average may leave a pixel's colour as it was
  const cRect whole(0, 0, result->width, result->height);
  result->StretchFrom(whole, source, cRect(0, 0, source.width, source.height), 2);
  if (checkerboard && grid && grid->cell > 0)
    result->BlendChecker(whole, grid->cell, grid->cell, grid->color1, grid->color2);
  return result;
}

std::unique_ptr<Painter::cPicture> LoadThumbnailFromFile(PictureFile::cPictureFileFactory* factory,
                                                         const char16_t* path, cPoint box,
                                                         const cThumbnailGrid* grid) {
  if (!path || !path[0]) return nullptr;
  PictureFile::cPictureFileFactory plain;
  if (!factory) factory = &plain;
  std::unique_ptr<PictureFile::cPictureFile> reader = factory->CreateFile(path);
  if (!reader) return nullptr;

  std::unique_lock<std::mutex> token(g_bigDecodeToken, std::defer_lock);
  Painter::cPicture local;
  if (auto* jpeg = dynamic_cast<PictureFile::cJpegFile*>(reader.get())) {
    // Only the placed size is needed: libjpeg scales on the way, and the token is
    // asked for the size actually decoded.
    jpeg->reduceTo = [box, &token, jpeg](std::int32_t w, std::int32_t h) {
      const cPoint least = JpegLeastSize(box, w, h);
      TakeBigDecodeTurn(token, JpegDecodedSize(least, w, h), jpeg->FrameBytesAt(JpegDecodedScale(least, w, h)));
      return LeastInfo(least);
    };
  } else {
    PictureFile::cPictureInfo info;
    if (reader->GetInfo(info, path) &&
        std::uint64_t(std::max(info.width, 0)) * std::uint64_t(std::max(info.height, 0)) * 4 > kBigDecodeBytes)
      token.lock();
  }
  if (!reader->Load(local, path)) local.Free();
  reader.reset();
  if (token.owns_lock()) token.unlock();
  return FitLoadedPicture(local, box, grid);
}

std::unique_ptr<Painter::cPicture> MakeThumbnailPlaceholder(cPoint box, std::int32_t sw, std::int32_t sh) {
  const cRect placed = sw > 0 && sh > 0 ? FitThumbnailRect(box.x, box.y, sw, sh) : cRect(0, 0, box.x, box.y);
  if (placed.Width() <= 0 || placed.Height() <= 0) return nullptr;
  auto result = std::make_unique<Painter::cPicture>();
  if (!result->Create32(placed.Width(), placed.Height())) return nullptr;
  result->Fill(0xFFA0A0A0u);
  if (result->width > 2 && result->height > 2)
    result->FillRect(cRect(1, 1, result->width - 1, result->height - 1), 0xFFE4E4E4u);
  return result;
}

std::unique_ptr<Painter::cPicture> LoadThumbnailWithinBudget(PictureFile::cPictureFileFactory* factory,
                                                             const char16_t* path, cPoint box,
                                                             const cThumbnailGrid* grid, std::uint64_t budgetBytes,
                                                             std::uint64_t wholeFrameBudget) {
  if (!path || !path[0]) return nullptr;
  std::uint64_t fileBytes = 0;
  {
    Storage::cFile file;
    if (!file.Open(path, u"rb")) return nullptr;
    const std::int64_t size = file.GetSize();
    if (size < 0) return nullptr;
    fileBytes = std::uint64_t(size);
  }
  PictureFile::cPictureFileFactory plain;
  if (!factory) factory = &plain;
  std::unique_ptr<PictureFile::cPictureFile> reader = factory->CreateFile(path);
  if (!reader) return nullptr;
  auto* document = dynamic_cast<Morlaven::cTMvFile*>(reader.get());
  auto* jpeg = dynamic_cast<PictureFile::cJpegFile*>(reader.get());
  std::unique_lock<std::mutex> token(g_bigDecodeToken, std::defer_lock);
  if (auto* kit = dynamic_cast<PictureFile::cCxImageFile*>(reader.get()); kit && IsPngPath(path)) {
    // Rows fitted as they come from the file: its band and libpng's rows are all it holds.
    cFittingRows rows(box, budgetBytes / 2);
    if (kit->LoadRows(path, rows)) {
      std::unique_ptr<Painter::cPicture> result = rows.Finish(grid);
      return result ? std::move(result) : MakeThumbnailPlaceholder(box, rows.sourceWidth, rows.sourceHeight);
    }
    if (rows.begun) return MakeThumbnailPlaceholder(box, rows.sourceWidth, rows.sourceHeight);
    // An interlaced file or one with a key colour takes the whole decode below.
    if (kit->error != PictureFile::PictureError::Unsupported) return nullptr;
  }
  // A picture file's header is read from the whole file held in memory; a document's
  // and a JPEG's are read as they stream.
  if (!document && !jpeg && fileBytes > budgetBytes / 2) return MakeThumbnailPlaceholder(box, 0, 0);
  PictureFile::cPictureInfo info;
  if (!reader->GetInfo(info, path) || info.width <= 0 || info.height <= 0) return nullptr;
  const std::uint64_t pixels = std::uint64_t(info.width) * std::uint64_t(info.height);
  if (document) {
    // The canvas is counted by the reader with the pictures; its rendering and the
    // copy handed out come on top.
    if (pixels * 4 * 3 < budgetBytes) {
      document->pixelByteBudget = budgetBytes - pixels * 4 * 2;
      Painter::cPicture local;
      if (document->Load(local, path)) {
        std::unique_ptr<Painter::cPicture> result = FitLoadedPicture(local, box, grid);
        return result ? std::move(result) : MakeThumbnailPlaceholder(box, info.width, info.height);
      }
      if (document->error != PictureFile::PictureError::TooLarge)
        return MakeThumbnailPlaceholder(box, info.width, info.height);
    }
    // Too large whole: reduced layer by layer, each layer's pictures beside what it
    // is drawn into (its render, or the reader's planes) within what the tiles and
    // the reduced pictures leave.
    const cRect placed = FitThumbnailRect(box.x, box.y, info.width, info.height);
    const std::uint64_t reduced = std::uint64_t(placed.Width()) * std::uint64_t(placed.Height()) * 4 * 3;
    const std::uint64_t drawing = Morlaven::cTMvFile::kReducedTileBytes + reduced;
    if (placed.Width() <= 0 || drawing * 2 >= budgetBytes) return MakeThumbnailPlaceholder(box, info.width, info.height);
    document->pixelByteBudget = (budgetBytes - drawing) / 2;
    Painter::cPicture local;
    std::unique_ptr<Painter::cPicture> result;
    if (document->LoadReduced(local, path, cPoint{placed.Width(), placed.Height()}))
      result = FitLoadedPicture(local, box, grid);
    return result ? std::move(result) : MakeThumbnailPlaceholder(box, info.width, info.height);
  } else if (jpeg) {
    // The file streams in chunks into a reduced decode straight into its upright 32-bit
    // picture (a band of rows beside it when it turns); libjpeg's own memory beside that,
    // the whole frame's coefficients for several scans.
    const cPoint least = JpegLeastSize(box, info.width, info.height);
    const cPoint decoded = JpegDecodedSize(least, info.width, info.height);
    const std::uint64_t reduced = std::uint64_t(decoded.x) * std::uint64_t(decoded.y);
    const std::uint64_t need = reduced * 4 + std::uint64_t(std::max(decoded.x, decoded.y)) * 4 * 64 + (1u << 20);
    const std::uint64_t frame = jpeg->FrameBytesAt(JpegDecodedScale(least, info.width, info.height));
    const std::uint64_t bound = frame > 0 ? std::max(budgetBytes, wholeFrameBudget) : budgetBytes;
    if (need + frame >= bound) return MakeThumbnailPlaceholder(box, info.width, info.height);
    // Two such decodes never run at once, whoever asks. The reader asks again when a file
    // read from its DC coefficients goes the libjpeg road after all; libjpeg's limit
    // then refuses a frame over the bound.
    jpeg->reduceTo = [box, jpeg, &token, need, budgetBytes](std::int32_t w, std::int32_t h) {
      const cPoint least = JpegLeastSize(box, w, h);
      const std::uint64_t frame = jpeg->FrameBytesAt(JpegDecodedScale(least, w, h));
      if (need + frame >= budgetBytes && !token.owns_lock()) token.lock();
      TakeBigDecodeTurn(token, JpegDecodedSize(least, w, h), frame);
      return LeastInfo(least);
    };
    jpeg->workMemoryLimit = bound - need;
  } else {
    // The file, the reader's picture beside the one it hands out (4 bytes a pixel each,
    // alpha included), then that beside its 32-bit copy.
    const std::uint64_t need = fileBytes + pixels * 8 + pixels * 4;
    if (need >= budgetBytes) return MakeThumbnailPlaceholder(box, info.width, info.height);
  }
  Painter::cPicture local;
  const bool loaded = jpeg ? jpeg->LoadUpright(local, path) : reader->Load(local, path);
  // Upright already: the record's orientation is not applied again.
  if (jpeg) local.SetInfo(nullptr);
  reader.reset();
  if (token.owns_lock()) token.unlock();
  std::unique_ptr<Painter::cPicture> result =
      !loaded ? nullptr : jpeg ? MakeFittedThumbnail(box, local, false, grid) : FitLoadedPicture(local, box, grid);
  // A sound header whose pixels did not come within the budget.
  return result ? std::move(result) : MakeThumbnailPlaceholder(box, info.width, info.height);
}

// --- the loader ---

// A further worker: its steps are the loader's.
class cThumbnailLoadThread::cHelper : public Thread::cRunThread {
 public:
  explicit cHelper(cThumbnailLoadThread& owner) : m_owner(owner) {}
  ~cHelper() override { Stop(Thread::kInfinite); }

 protected:
  std::uint32_t ThreadProc() override {
    ThumbnailThreadEnter();
    const std::uint32_t result = RunLoop();
    ThumbnailThreadLeave();
    return result;
  }
  bool WorkStep() override { return m_owner.Step(); }

 private:
  cThumbnailLoadThread& m_owner;
};

cThumbnailLoadThread::cThumbnailLoadThread() {
  const std::uint32_t cores = std::max(1u, std::thread::hardware_concurrency());
  m_workerCount = std::min(8u, cores);
}

cThumbnailLoadThread::~cThumbnailLoadThread() {
  Clear();
  m_helpers.clear();
  Stop(Thread::kInfinite);
}

std::uint32_t cThumbnailLoadThread::ThreadProc() {
  ThumbnailThreadEnter();
  const std::uint32_t result = RunLoop();
  ThumbnailThreadLeave();
  return result;
}

void cThumbnailLoadThread::SetLoadSize(std::int32_t width, std::int32_t height) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_loadSize = {width, height};
}

void cThumbnailLoadThread::SetFactory(PictureFile::cPictureFileFactory* factory) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_factory = factory;
}

void cThumbnailLoadThread::SetFolder(std::shared_ptr<cThumbnailSource> folder) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_folder = std::move(folder);
}

void cThumbnailLoadThread::SetGrid(const cThumbnailGrid& grid) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_grid = grid;
}

void cThumbnailLoadThread::SetMemoryBudget(std::uint64_t bytes, std::uint64_t wholeFrameBytes) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_budget = bytes;
  m_wholeFrameBudget = wholeFrameBytes;
}

void cThumbnailLoadThread::SetPoster(std::function<void()> poster) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_poster = std::move(poster);
}

void cThumbnailLoadThread::SetWorkerCount(std::uint32_t count) {
  if (HasThread()) return;
  m_workerCount = std::clamp(count, 1u, 8u);
}

void cThumbnailLoadThread::AddRequest(const char16_t* path, const ItemIdList* child) {
  if (!path) return;
  std::lock_guard<std::mutex> lock(m_requestLock);
  for (const auto& r : m_requests)
    if (r->path.CompareNoCase(path) == 0) return;
  auto request = std::make_unique<cRequest>();
  request->path = path;
  request->child.Reset(ShellPidlCopy(child));
  request->generation = m_generation.load();
  m_requests.push_back(std::move(request));
}

void cThumbnailLoadThread::RemoveRequest(const char16_t* path) {
  if (!path) return;
  std::lock_guard<std::mutex> lock(m_requestLock);
  m_requests.erase(std::remove_if(m_requests.begin(), m_requests.end(),
                                  [path](const std::unique_ptr<cRequest>& r) { return r->path.CompareNoCase(path) == 0; }),
                   m_requests.end());
}

bool cThumbnailLoadThread::IsQueued(const char16_t* path) {
  std::lock_guard<std::mutex> lock(m_requestLock);
  for (const auto& r : m_requests)
    if (r->path.CompareNoCase(path) == 0) return true;
  return false;
}

std::size_t cThumbnailLoadThread::GetRequestCount() {
  std::lock_guard<std::mutex> lock(m_requestLock);
  return m_requests.size();
}

void cThumbnailLoadThread::Clear() {
  std::deque<std::unique_ptr<cRequest>> requests, results;
  {
    std::lock_guard<std::mutex> lock(m_requestLock);
    requests.swap(m_requests);
    // Raised before the result lock is taken: a worker that checks its generation under
    // that lock either appended before the results go below, or sees the new number.
    ++m_generation;
  }
  {
    std::lock_guard<std::mutex> lock(m_resultLock);
    results.swap(m_results);
  }
}

std::unique_ptr<cThumbnailLoadThread::cRequest> cThumbnailLoadThread::PopResult() {
  std::lock_guard<std::mutex> lock(m_resultLock);
  if (m_results.empty()) return nullptr;
  std::unique_ptr<cRequest> r = std::move(m_results.front());
  m_results.pop_front();
  return r;
}

void cThumbnailLoadThread::Wake() {
  if (!HasThread()) {
    while (m_helpers.size() + 1 < m_workerCount) m_helpers.push_back(std::make_unique<cHelper>(*this));
    Start();
    for (auto& h : m_helpers) h->Start();
  }
  Run();
  for (auto& h : m_helpers) h->Run();
}

bool cThumbnailLoadThread::AllIdle() const {
  if (!IsIdle()) return false;
  for (const auto& h : m_helpers)
    if (!h->IsIdle()) return false;
  return true;
}

bool cThumbnailLoadThread::Step() {
  std::unique_ptr<cRequest> request;
  {
    std::lock_guard<std::mutex> lock(m_requestLock);
    if (m_requests.empty()) return false;
    request = std::move(m_requests.front());
    m_requests.pop_front();
  }
  std::shared_ptr<cThumbnailSource> folder;
  cThumbnailGrid grid;
  std::function<void()> poster;
  cPoint box;
  PictureFile::cPictureFileFactory* factory = nullptr;
  std::uint64_t budget = 0, wholeFrameBudget = 0;
  {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    budget = m_budget;
    wholeFrameBudget = m_wholeFrameBudget;
    box = m_loadSize;
    factory = m_factory;
    folder = m_folder;
    grid = m_grid;
    poster = m_poster;
  }
  if (stepHook) stepHook(*request);
  if (folder && request->child && !ContainsBmp(request->path))
    request->picture = folder->Extract(request->child.Get(), box, &grid);
  if (!request->picture) {
    // Short of memory the file goes without its thumbnail: a throw here would end the
    // worker and with it the program.
    try {
      request->picture = budget ? LoadThumbnailWithinBudget(factory, request->path.c_str(), box, &grid, budget,
                                                            wholeFrameBudget)
                                : LoadThumbnailFromFile(factory, request->path.c_str(), box, &grid);
    } catch (const std::bad_alloc&) {
      request->picture.reset();
    }
  }
  bool kept = false;
  {
    std::lock_guard<std::mutex> lock(m_resultLock);
    if (request->generation == m_generation.load()) {
      m_results.push_back(std::move(request));
      kept = true;
    }
  }
  // The stale request (a Clear came meanwhile) goes here, outside the locks.
  request.reset();
  if (kept && poster) poster();
  return true;
}
