#pragma once
// Thumbnails made off the user-interface thread: the fitting of a picture into a box, the
// loading routines (the program's readers here, the shell's image extractor in
// thumbnail_shell_win.cpp) and the loader with its request and result queues.
//
// The loader is served by up to min(8, cores) workers, oldest request first. Clear never
// waits for a worker: it empties both queues and raises a generation number, and a result
// of an older generation that a worker finishes afterwards is dropped. The workers are
// joined only when the loader is destroyed, so no thread is ever cut off inside a codec.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "browser/shell_item.h"
#include "foundation/rect.h"
#include "foundation/thread.h"
#include "foundation/wide_string.h"
#include "raster/picture.h"

namespace PictureFile {
class cPictureFileFactory;
}

// The transparency grid put behind thumbnails of 32-bit pictures from our readers: the
// cell side (the settings' "GridSize") and the skin's two checker colours (27 and 28).
struct cThumbnailGrid {
  std::int32_t cell = 8;
  Painter::Color color1 = 0xFFFFFFFFu;
  Painter::Color color2 = 0xFFCCCCCCu;
};

// The placement of a sw x sh source in a w x h box: never enlarged, scaled to the box
// width or height in integer arithmetic and centred. Empty (zero width or height) when it
// cannot be placed.
cRect FitThumbnailRect(std::int32_t w, std::int32_t h, std::int32_t sw, std::int32_t sh);

// The least size a JPEG of w x h is decoded at for the box: large enough for the picture
// placed in the box as stored and turned a quarter (its Exif Orientation is not known
// before the decode).
cPoint JpegLeastSize(cPoint box, std::int32_t w, std::int32_t h);
// The size libjpeg decodes w x h at for that least size (cJpegFile::reduceTo's rule).
cPoint JpegDecodedSize(cPoint least, std::int32_t w, std::int32_t h);
// Its scale denominator: 1, 2, 4 or 8.
std::uint32_t JpegDecodedScale(cPoint least, std::int32_t w, std::int32_t h);

// A new 32-bit picture of the placed size (not the box size) with the whole source
// stretched into it by area average; with `checkerboard` and a grid the grid goes behind
// the pixels. Null when the placement is empty or the picture cannot be made.
std::unique_ptr<Painter::cPicture> MakeFittedThumbnail(cPoint box, const Painter::cPicture& source,
                                                       bool checkerboard, const cThumbnailGrid* grid);

// The reader the factory makes for the path (a plain factory when null) reads the file;
// JPEGs are decoded reduced (1/2 to 1/8, the smallest that still covers the placement).
// 32-bit pictures get the grid. Null when nothing can be read or placed. Decodes above
// 256 MiB take one process-wide token, so two huge files never decode at once.
std::unique_ptr<Painter::cPicture> LoadThumbnailFromFile(PictureFile::cPictureFileFactory* factory,
                                                         const char16_t* path, cPoint box,
                                                         const cThumbnailGrid* grid);

// The process-wide token of big decodes (the thumbnail workers' and the preview's): a JPEG
// whose decode keeps more than 256 MiB, its pixels or a progressive frame's coefficients
// (`cJpegFile::FrameBytesAt` the decode's scale), waits for the one running. Locks `token` (once) when it is such a decode.
void TakeBigDecodeTurn(std::unique_lock<std::mutex>& token, cPoint decoded, std::uint64_t wholeFrameBytes);
std::mutex& BigDecodeToken();

// A stand-in for a file too large to preview: the placement of a sw x sh picture in the
// box (the whole box when a side is not above 0), a light field in a darker frame.
std::unique_ptr<Painter::cPicture> MakeThumbnailPlaceholder(cPoint box, std::int32_t sw, std::int32_t sh);

// LoadThumbnailFromFile held to `budgetBytes` of memory. What the read would take is
// weighed from the file's size and header before any pixel is made: a JPEG is read whole
// and decoded reduced (libjpeg's own memory held to what is left), a document's canvas
// and pictures are counted by its reader as they come (a document too large for that is
// reduced layer by layer, each layer's pictures counted alone), any other picture is
// read whole and decoded at full size. Over the budget, or when a file with a sound
// header cannot be decoded within it, the placeholder of its shape. Null when the file
// cannot be read.
// A JPEG of several scans (a progressive one) keeps its whole frame's coefficients at any
// scale: weighed from its header, it may take up to `wholeFrameBudget` when that is the
// larger, holding the process-wide token while it takes more than `budgetBytes`.
std::unique_ptr<Painter::cPicture> LoadThumbnailWithinBudget(PictureFile::cPictureFileFactory* factory,
                                                             const char16_t* path, cPoint box,
                                                             const cThumbnailGrid* grid, std::uint64_t budgetBytes,
                                                             std::uint64_t wholeFrameBudget = 0);

// The shell's image extractor of one folder (Windows: IExtractImage through the folder's
// GetUIObjectOf). Shared by the loader's workers; must be callable from any thread.
class cThumbnailSource {
 public:
  virtual ~cThumbnailSource() = default;
  // Null when the shell offers no thumbnail for the child.
  virtual std::unique_ptr<Painter::cPicture> Extract(const ItemIdList* child, cPoint box,
                                                     const cThumbnailGrid* grid) = 0;
};

class cThumbnailLoadThread : public Thread::cRunThread {
 public:
  struct cRequest {
    Container::cWideString path;
    cPidl child;  // relative to the loader's folder; may be null
    std::unique_ptr<Painter::cPicture> picture;
    std::uint64_t generation = 0;
  };

  cThumbnailLoadThread();
  // Stops and joins every worker, then frees both queues.
  ~cThumbnailLoadThread() override;

  void SetLoadSize(std::int32_t width, std::int32_t height);
  cPoint GetLoadSize() {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_loadSize;
  }
  void SetFactory(PictureFile::cPictureFileFactory* factory);
  PictureFile::cPictureFileFactory* GetFactory() {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_factory;
  }
  // The folder whose children are requested (null: no shell thumbnails).
  void SetFolder(std::shared_ptr<cThumbnailSource> folder);
  void SetGrid(const cThumbnailGrid& grid);
  // Our readers' thumbnails within this many bytes each (LoadThumbnailWithinBudget); 0: none.
  // A progressive JPEG's up to `wholeFrameBytes` when that is the larger.
  void SetMemoryBudget(std::uint64_t bytes, std::uint64_t wholeFrameBytes = 0);
  // Called on a worker after each result (the list posts WM_USER+100 to itself).
  void SetPoster(std::function<void()> poster);
  // Workers to use (1 to 8); before the first start.
  void SetWorkerCount(std::uint32_t count);
  std::uint32_t GetWorkerCount() const { return m_workerCount; }

  // Queues the path once: nothing happens when a queued request has an equal path.
  void AddRequest(const char16_t* path, const ItemIdList* child);
  // Withdraws every queued request of the path.
  void RemoveRequest(const char16_t* path);
  // Empties both queues and raises the generation; never waits for a worker.
  void Clear();
  // The oldest finished request, or null; the caller owns it.
  std::unique_ptr<cRequest> PopResult();
  std::uint64_t GetGeneration() const { return m_generation.load(); }
  bool IsQueued(const char16_t* path);
  std::size_t GetRequestCount();

  // Starts the workers when they have no thread, then wakes the idle ones.
  void Wake();
  // Whether every worker is idle.
  bool AllIdle() const;

  // One request, oldest first: the shell's extractor (skipped for paths holding "bmp"),
  // else our readers; the result goes to the result queue and is posted. False when no
  // request waits.
  bool Step();

  // Test seam: runs inside Step after the request is taken, before it is decoded.
  std::function<void(const cRequest&)> stepHook;

 protected:
  std::uint32_t ThreadProc() override;
  bool WorkStep() override { return Step(); }

 private:
  class cHelper;

  cPoint m_loadSize{192, 192};
  PictureFile::cPictureFileFactory* m_factory = nullptr;
  std::uint32_t m_workerCount = 1;

  std::mutex m_settingsLock;  // load size, factory, folder, grid and poster, read by the workers
  std::shared_ptr<cThumbnailSource> m_folder;
  cThumbnailGrid m_grid;
  std::uint64_t m_budget = 0;
  std::uint64_t m_wholeFrameBudget = 0;
  std::function<void()> m_poster;

  std::mutex m_requestLock;
  std::deque<std::unique_ptr<cRequest>> m_requests;
  std::mutex m_resultLock;
  std::deque<std::unique_ptr<cRequest>> m_results;
  std::atomic<std::uint64_t> m_generation{1};

  std::vector<std::unique_ptr<cHelper>> m_helpers;
};

// Enters and leaves the worker threads' COM apartment (multithreaded); nothing natively.
void ThumbnailThreadEnter();
void ThumbnailThreadLeave();
