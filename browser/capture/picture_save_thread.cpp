/*
 * Writes captured pictures to files on a worker thread and tells the owner how each write went.
 * Fill copies the pictures into the queue and starts the worker; WorkStep then reserves a name,
 * gets a writer from the factory, saves through SaveCaptureWith and calls the sender. The queue is
 * guarded by m_queueLock, but the sender is set without it, so SetOwner belongs before Fill.
 */
#include "browser/capture/picture_save_thread.h"

#include "browser/capture/capture_naming.h"
#include "fileformats/native/document_picture.h"

PictureFile::cPictureSaveOptions CaptureSaveOptions() {
  return PictureFile::cPictureSaveOptions{24, 26, 0, 100, 1, -1, 2, 0, 1, 0};
}

// The result refers to either the picture or scratch, so both must outlive it. One pixel with an
// alpha other than 255 is enough to return the picture unchanged, and so is a failure to create
// scratch.
const Painter::cPicture& OpaqueAsRgb(const Painter::cPicture& picture, const char16_t* path,
                                     Painter::cPicture& scratch) {
  if (picture.IsEmpty() || picture.format != Painter::Argb32 || Morlaven::IsDocumentExtension(path)) return picture;
  for (std::int32_t y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.Row(y);
    for (std::int32_t x = 0; x < picture.width; ++x)
      if (row[std::size_t(x) * 4 + 3] != 255) return picture;
  }
  if (!scratch.Create(picture.width, picture.height, Painter::Rgb24)) return picture;
  for (std::int32_t y = 0; y < picture.height; ++y) {
    const std::uint8_t* from = picture.Row(y);
    std::uint8_t* to = scratch.Row(y);
    for (std::int32_t x = 0; x < picture.width; ++x, from += 4, to += 3) {
      // Blue, green, red: the 32-bit pixel's first three bytes.
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  return scratch;
}

bool SaveCaptureWith(PictureFile::cPictureFile& file, const PictureFile::cPictureSaveOptions& options,
                     const Painter::cPicture& picture, const char16_t* path) {
  if (picture.IsEmpty()) return false;
  Painter::cPicture scratch;
  const Painter::cPicture& saved = OpaqueAsRgb(picture, path, scratch);
  file.options = options;
  // An opaque capture has nothing to keep: a palette writer would otherwise mark the
  // colour nearest the transparent one (white) as see-through.
  if (&saved == &scratch) file.options.keepTransparency = 0;
  return file.Save(saved, path);
}

bool SaveCapturePicture(const Painter::cPicture& picture, const char16_t* path) {
  Morlaven::cMvPictureFileFactory factory;
  std::unique_ptr<PictureFile::cPictureFile> file = factory.CreateFile(path);
  return file && SaveCaptureWith(*file, CaptureSaveOptions(), picture, path);
}

cSimplePictureSaveThread::cSimplePictureSaveThread(const cCaptureSettings& settings,
                                                   std::unique_ptr<PictureFile::cPictureFileFactory> factory)
    : m_settings(settings), m_factory(std::move(factory)) {
  if (!m_factory) m_factory = std::make_unique<Morlaven::cMvPictureFileFactory>();
  m_options = CaptureSaveOptions();
}

// The worker must end here, while the queue, factory and lock it uses still exist; by the time the
// base destructor runs they are gone.
cSimplePictureSaveThread::~cSimplePictureSaveThread() { Stop(Thread::kInfinite); }

void cSimplePictureSaveThread::SetOwner(Sender sender, std::uint32_t message) {
  m_sender = std::move(sender);
  m_message = message;
}

void cSimplePictureSaveThread::Fill(const std::vector<Painter::cPicture>& pictures) {
  {
    std::lock_guard<std::mutex> guard(m_queueLock);
    m_queue.clear();
    m_queue.reserve(pictures.size());
    for (const Painter::cPicture& picture : pictures) {
      Painter::cPicture copy;
      // An empty picture is queued as it is: SaveCaptureWith refuses it, so the owner still gets a
      // failure record.
      if (!picture.IsEmpty() && !copy.CreateCopy(picture)) continue;
      m_queue.push_back(std::move(copy));
    }
  }
  m_ran = true;
  Run();
}

bool cSimplePictureSaveThread::WorkStep() {
  // Held until the queue is drained, the sender's calls included, so the sender must not wait for
  // anything that needs this lock.
  std::lock_guard<std::mutex> guard(m_queueLock);
  cCaptureNameRegistry& names = cCaptureNameRegistry::Instance();
  while (!m_queue.empty()) {
    // Named now, when written, so a later picture gets a later stamp.
    const Container::cWideString path = names.Reserve(m_settings);
    bool saved = false;
    if (std::unique_ptr<PictureFile::cPictureFile> file = m_factory->CreateFile(path.c_str())) {
      saved = SaveCaptureWith(*file, m_options, m_queue.front(), path.c_str());
    }
    names.Release(path);
    if (m_sender) {
      cSavedFileRecord record;
      record.data = saved ? cSavedFileRecord::kSaved : cSavedFileRecord::kSaveFailed;
      // Bytes, not characters: a path of 20 characters gives (20 + 1) * 2 = 42.
      record.bytes = std::uint32_t((path.GetLength() + 1) * sizeof(char16_t));
      record.path = path.c_str();
      m_sender(m_message, record);
    }
    m_queue.erase(m_queue.begin());
  }
  return false;
}

void cSimplePictureSaveThread::StopAndWait(const std::function<void()>& pump) {
  if (!HasThread()) return;
  // The worker may be inside the sender, waiting for this very thread to answer. Pumping between
  // short waits lets that call return; going straight to the endless Stop could leave both waiting
  // for each other.
  StopEvent().Set();
  if (pump)
    while (!WaitForEnd(20)) pump();
  Stop(Thread::kInfinite);
}
