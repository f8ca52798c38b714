#pragma once
// The browser's preview worker: loads the one picture the list asks for last, turned
// upright, and tells the list through a poster (the list posts WM_USER+1 to itself).
// The interface thread never waits for a load: it only tries the picture lock.
#include <cstdint>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "foundation/rect.h"
#include "foundation/thread.h"
#include "dialogs/histogram.h"
#include "foundation/wide_string.h"
#include "raster/picture.h"

namespace PictureFile {
class cPictureFileFactory;
}

class cPreviewImageLoadThread : public Thread::cRunThread {
 public:
  // Loads the file into the picture; false when it cannot.
  using Loader = std::function<bool(Painter::cPicture&, const char16_t* path)>;

  cPreviewImageLoadThread();
  ~cPreviewImageLoadThread() override;

  // The loader of a factory (its LoadPicture); the seam tests fill with a slow fake.
  void SetFactory(PictureFile::cPictureFileFactory* factory);
  // The box a preview is ever shown in: the factory's loader decodes a JPEG reduced (the
  // smallest of 1/2, 1/4 and 1/8 that still covers the picture placed in the box either
  // way up), the rest whole. 0 x 0 (the default): every picture whole. A preview only:
  // the reduced pixels are never written to a file.
  void SetLeastSize(cPoint box) {
    m_leastWidth = box.x;
    m_leastHeight = box.y;
  }
  void SetLoader(Loader loader);
  // Called on the worker when a picture for the newest request is ready, and again when
  // its histogram counts are; never with the picture lock held.
  void SetPoster(std::function<void()> poster) { m_poster = std::move(poster); }

  // The path to load next (the run event is the caller's: Request sets it).
  void SetRequestedPath(const Container::cWideString& path);
  Container::cWideString GetRequestedPath();
  void SetForce(bool force) { m_force = force; }
  // Sets the path and wakes the worker, starting it on first use.
  void Request(const Container::cWideString& path);

  // One load, posted, then the picture's histogram counts, posted again; false (the
  // worker waits for the next request).
  bool Step();

  // The interface thread's side: true when the picture lock was free and is now held.
  bool TryLockPicture() { return m_pictureLock.try_lock(); }
  void UnlockPicture() { m_pictureLock.unlock(); }
  // Under the picture lock only. The picture is shared, never changed once loaded: the
  // list takes a reference instead of copying it (a next load makes a new one).
  const Painter::cPicture& GetPicture() const;
  std::shared_ptr<const Painter::cPicture> GetSharedPicture() const { return m_picture; }
  // The histogram counts of the whole picture the file holds (not of a reduced decode),
  // made on the worker after the picture is handed out: null until they are ready, and
  // without a picture.
  std::shared_ptr<const Histogram::cHistogramCounts> GetSharedCounts() const { return m_counts; }
  const Container::cWideString& GetLoadedPath() const { return m_loadedPath; }

 protected:
  bool WorkStep() override { return Step(); }

 private:
  // The counts of the loaded picture, or of the whole frame of a JPEG decoded reduced;
  // null when a newer request or a stop came first.
  std::shared_ptr<const Histogram::cHistogramCounts> CountWhole(const Container::cWideString& path,
                                                                const Painter::cPicture& shown);

  std::mutex m_requestLock;
  Container::cWideString m_requested;
  std::mutex m_pictureLock;
  std::shared_ptr<const Painter::cPicture> m_picture;
  std::shared_ptr<const Histogram::cHistogramCounts> m_counts;
  std::atomic<bool> m_force{false};
  std::atomic<std::int32_t> m_leastWidth{0}, m_leastHeight{0};
  Container::cWideString m_loadedPath;
  Loader m_loader;
  // The factory's loader gives JPEGs already upright (no second turn by the step).
  bool m_loaderTurnsJpegs = false;
  // The scale the last load decoded a JPEG at (1: whole); the worker's own.
  std::uint32_t m_loadScale = 1;
  std::function<void()> m_poster;
};
