#pragma once
// The capture saver: a worker that writes one queue of captured pictures to files,
// names each file when it writes it, and tells its owner about every file, written
// or failed, in queue order.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "fileformats/pictures/picture_file.h"
#include "foundation/thread.h"
#include "raster/picture.h"
#include "settings/program_settings.h"

// What goes with the owner's message, laid out as COPYDATASTRUCT: data 0 for a
// written file, kSaveFailed for a picture that could not be written; the size in
// bytes of the path with its terminating NUL; the path.
struct cSavedFileRecord {
  static constexpr std::uintptr_t kSaved = 0, kSaveFailed = 1;
  std::uintptr_t data = kSaved;
  std::uint32_t bytes = 0;
  const char16_t* path = nullptr;
};

// The default save options of a picture saved without asking the user.
PictureFile::cPictureSaveOptions CaptureSaveOptions();
// A screen capture has no transparency: an opaque 32-bit picture is handed to the writers
// as 24 bits (a PNG without an alpha channel); anything else, and documents, as it is.
const Painter::cPicture& OpaqueAsRgb(const Painter::cPicture& picture, const char16_t* path,
                                     Painter::cPicture& scratch);
// Writes a capture through a writer with the given options; an opaque capture keeps no
// transparent colour.
bool SaveCaptureWith(PictureFile::cPictureFile& file, const PictureFile::cPictureSaveOptions& options,
                     const Painter::cPicture& picture, const char16_t* path);
// Writes a capture through the document factory with the default save options; false
// for an extension without a writer or a failed write.
bool SaveCapturePicture(const Painter::cPicture& picture, const char16_t* path);

class cSimplePictureSaveThread : public Thread::cRunThread {
 public:
  // Called on the worker for each picture and waited for (the program sends the
  // window message); the record is valid during the call only.
  using Sender = std::function<void(std::uint32_t message, const cSavedFileRecord& record)>;

  // The settings are copied: the worker never reads the program's record. Without a
  // factory the document factory (documents before every picture format) is used.
  explicit cSimplePictureSaveThread(const cCaptureSettings& settings,
                                    std::unique_ptr<PictureFile::cPictureFileFactory> factory = nullptr);
  ~cSimplePictureSaveThread() override;

  void SetOwner(Sender sender, std::uint32_t message);
  // Under the queue lock the queue becomes copies of the pictures (each with pixels
  // of its own); then the worker runs. Called once.
  void Fill(const std::vector<Painter::cPicture>& pictures);
  // Ran and went idle again: its queue is drained and it sends nothing more. One not
  // yet started, or started and not yet stepped, is not finished.
  bool IsFinished() const { return m_ran.load() && IsIdle(); }
  // Stops the worker; `pump` runs while it waits, so the owner's thread can answer a
  // message the worker is sending (null: a plain wait).
  void StopAndWait(const std::function<void()>& pump);

  const PictureFile::cPictureSaveOptions& GetSaveOptions() const { return m_options; }

 protected:
  bool WorkStep() override;

 private:
  cCaptureSettings m_settings;
  Sender m_sender;
  std::uint32_t m_message = 0;
  std::vector<Painter::cPicture> m_queue;
  PictureFile::cPictureSaveOptions m_options;
  std::unique_ptr<PictureFile::cPictureFileFactory> m_factory;
  std::mutex m_queueLock;
  std::atomic<bool> m_ran{false};
};
