#include "browser/preview_loader.h"

#include <vector>

#include "browser/browse_list_model.h"
#include "browser/thumbnail_loader.h"
#include "fileformats/pictures/jpeg_file.h"
#include "fileformats/pictures/picture_file.h"

cPreviewImageLoadThread::cPreviewImageLoadThread() = default;

cPreviewImageLoadThread::~cPreviewImageLoadThread() { Stop(kDestroyStopMs); }

void cPreviewImageLoadThread::SetFactory(PictureFile::cPictureFileFactory* factory) {
  if (!factory) {
    m_loader = nullptr;
    return;
  }
  // A JPEG is decoded upright straight into 32 bits in one pass (the viewer's road),
  // reduced to the least size; other files load through the factory and are turned by
  // the step.
  m_loader = [this, factory](Painter::cPicture& picture, const char16_t* path) {
    std::unique_ptr<PictureFile::cPictureFile> file = factory->CreateFile(path);
    if (auto* jpeg = dynamic_cast<PictureFile::cJpegFile*>(file.get())) {
      const cPoint box{m_leastWidth.load(), m_leastHeight.load()};
      // A progressive frame keeps all its coefficients at any scale but 1/8 (its DC
      // values alone there): beside a thumbnail worker's decode of the same camera file
      // that would be twice, so the big ones take turns.
      std::unique_lock<std::mutex> token(BigDecodeToken(), std::defer_lock);
      jpeg->reduceTo = [this, box, jpeg, &token](std::int32_t w, std::int32_t h) {
        const cPoint least = box.x > 0 && box.y > 0 ? JpegLeastSize(box, w, h) : cPoint{w, h};
        m_loadScale = JpegDecodedScale(least, w, h);
        TakeBigDecodeTurn(token, JpegDecodedSize(least, w, h), jpeg->FrameBytesAt(JpegDecodedScale(least, w, h)));
        PictureFile::cPictureInfo info;
        info.width = least.x;
        info.height = least.y;
        return info;
      };
      return jpeg->LoadUpright(picture, path);
    }
    return factory->LoadPicture(picture, path);
  };
  m_loaderTurnsJpegs = true;
}

void cPreviewImageLoadThread::SetLoader(Loader loader) {
  m_loader = std::move(loader);
  m_loaderTurnsJpegs = false;
}

void cPreviewImageLoadThread::SetRequestedPath(const Container::cWideString& path) {
  std::lock_guard<std::mutex> lock(m_requestLock);
  m_requested = path;
}

Container::cWideString cPreviewImageLoadThread::GetRequestedPath() {
  std::lock_guard<std::mutex> lock(m_requestLock);
  return m_requested;
}

void cPreviewImageLoadThread::Request(const Container::cWideString& path) {
  if (!IsRunning()) Start();
  SetRequestedPath(path);
  Run();
}

const Painter::cPicture& cPreviewImageLoadThread::GetPicture() const {
  static const Painter::cPicture empty;
  return m_picture ? *m_picture : empty;
}

namespace {

// The whole-frame decode for the counts keeps no picture, only a band of rows, but a
// file of several scans keeps its coefficients: above this the counts are the shown
// picture's (a 16000 x 12000 progressive camera file would keep 576 MB).
constexpr std::uint64_t kCountDecodeMemory = std::uint64_t(256) << 20;

// Counts a JPEG's rows as they are decoded, each at its place in the upright picture.
class cUprightCountSink : public PictureFile::cJpegFile::cRowSink {
 public:
  cUprightCountSink(std::uint32_t orientation, std::function<bool()> keepOn)
      : m_orientation(orientation >= 1 && orientation <= 8 ? orientation : 1), m_keepOn(std::move(keepOn)) {}

  bool Begin(std::int32_t width, std::int32_t height) override {
    m_width = width;
    m_height = height;
    const bool swapped = m_orientation >= 5;
    try {
      m_tally = std::make_unique<Histogram::cHistogramTally>(swapped ? height : width, swapped ? width : height);
    } catch (...) {
      return false;
    }
    return m_keepOn();
  }

  bool Rows(const std::uint8_t* const* rows, std::int32_t top, std::int32_t count) override {
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t y = top + i;
      // The upright column of the row's first pixel and the step along the row.
      std::int32_t first = 0, step = 1;
      switch (m_orientation) {
        case 2:
        case 3: first = m_width - 1, step = -1; break;
        case 5:
        case 8: first = y, step = 0; break;
        case 6:
        case 7: first = m_height - 1 - y, step = 0; break;
        default: break;
      }
      m_tally->AddRun(rows[i], 3, m_width, first, step);
    }
    return m_keepOn();
  }

  void Finish(Histogram::cHistogramCounts& out) const { m_tally->Finish(out); }

 private:
  std::uint32_t m_orientation;
  std::function<bool()> m_keepOn;
  std::int32_t m_width = 0, m_height = 0;
  std::unique_ptr<Histogram::cHistogramTally> m_tally;
};

}  // namespace

std::shared_ptr<const Histogram::cHistogramCounts> cPreviewImageLoadThread::CountWhole(
    const Container::cWideString& path, const Painter::cPicture& shown) {
  const auto keepOn = [this, &path] { return !StopEvent().IsSet() && !m_force && GetRequestedPath() == path; };
  if (!keepOn()) return nullptr;
  auto counts = std::make_shared<Histogram::cHistogramCounts>();
  if (m_loadScale > 1) {
    // The picture shown was decoded reduced: its averaged pixels would hide the extremes
    // (a clipped highlight, a thin dark line), so the whole frame is decoded again and
    // counted a band at a time, its rows placed as the upright picture's.
    PictureFile::cJpegFile jpeg;
    jpeg.workMemoryLimit = kCountDecodeMemory;
    cUprightCountSink sink(shown.info ? shown.info->Orientation() : 1, keepOn);
    std::vector<std::uint8_t> bytes;
    if (jpeg.LoadRows(path.c_str(), bytes, sink)) {
      sink.Finish(*counts);
      return counts;
    }
    if (!keepOn()) return nullptr;
  }
  counts->Count(&shown);
  return counts;
}

bool cPreviewImageLoadThread::Step() {
  const Container::cWideString path = GetRequestedPath();
  std::unique_lock<std::mutex> pictureLock(m_pictureLock);
  // The list is told only with the picture lock free: its side only tries the lock, so a
  // message that arrived while the lock was still held here would be lost, and with it
  // the picture or its counts.
  bool tell = false;
  if (!m_force && path.CompareNoCase(m_loadedPath) == 0 && m_picture && m_picture->width > 0) {
    tell = true;
  } else {
    m_force = false;
    m_picture.reset();
    m_counts.reset();
    m_loadScale = 1;
    Painter::cPicture loaded;
    if (!path.IsEmpty() && m_loader && m_loader(loaded, path.c_str()) && loaded.width > 0) {
      Painter::cPicture picture;
      if (loaded.format != Painter::Argb32) {
        if (picture.Create32(loaded.width, loaded.height) && !picture.CopyPixels(loaded)) picture.Free();
      } else {
        picture = std::move(loaded);
      }
      const bool upright = m_loaderTurnsJpegs && BrowseList::IsJpegExtension(path.c_str());
      if (picture.width > 0 && picture.info && !upright) Painter::cPicture::ApplyExifOrientation(picture, picture.info);
      if (picture.width > 0) m_picture = std::make_shared<const Painter::cPicture>(std::move(picture));
    }
    // A file that cannot be loaded counts as loaded with an empty picture, so the panels
    // are cleared rather than left showing the file before.
    m_loadedPath = path;
    // Only the newest request is told; a newer one runs its own step next.
    tell = GetRequestedPath() == path;
  }
  // The picture is shown first; its counts follow, made without the picture lock.
  const std::shared_ptr<const Painter::cPicture> shown = m_picture;
  const bool count = shown && !m_counts;
  pictureLock.unlock();
  if (tell && m_poster) m_poster();
  if (!count) return false;
  std::shared_ptr<const Histogram::cHistogramCounts> counts = CountWhole(path, *shown);
  if (!counts) return false;
  pictureLock.lock();
  if (m_picture != shown) return false;
  m_counts = std::move(counts);
  pictureLock.unlock();
  if (GetRequestedPath() == path && m_poster) m_poster();
  return false;
}
