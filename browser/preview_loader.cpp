#include "browser/preview_loader.h"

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
      jpeg->reduceTo = [box, jpeg, &token](std::int32_t w, std::int32_t h) {
        const cPoint least = box.x > 0 && box.y > 0 ? JpegLeastSize(box, w, h) : cPoint{w, h};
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

bool cPreviewImageLoadThread::Step() {
  const Container::cWideString path = GetRequestedPath();
  std::lock_guard<std::mutex> pictureLock(m_pictureLock);
  if (!m_force && path.CompareNoCase(m_loadedPath) == 0 && m_picture && m_picture->width > 0) {
    if (m_poster) m_poster();
    return false;
  }
  m_force = false;
  m_picture.reset();
  m_counts.reset();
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
    if (picture.width > 0) {
      // The histogram panel's counts are made here too, not on the interface thread.
      auto counts = std::make_shared<Histogram::cHistogramCounts>();
      counts->Count(&picture);
      m_counts = std::move(counts);
      m_picture = std::make_shared<const Painter::cPicture>(std::move(picture));
    }
  }
  // A file that cannot be loaded counts as loaded with an empty picture, so the panels
  // are cleared rather than left showing the file before.
  m_loadedPath = path;
  // Only the newest request is told; a newer one runs its own step next.
  if (GetRequestedPath() == path && m_poster) m_poster();
  return false;
}
