#pragma once
// The batch worker: loads each listed file, runs the job's pipeline on it and
// saves the result under a name built from the job. It touches no window: it
// tells an owner of each file (in list order) and of the end of a run; a
// window-side owner hands those to the UI thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "editor/save_settings.h"
#include "fileformats/native/batch_job.h"
#include "fileformats/pictures/picture_file.h"
#include "foundation/write_error.h"
#include "foundation/thread.h"
#include "foundation/wide_string.h"

namespace Morlaven {

class cMvScene;

// A local calendar date; the clock that gives it is injected for tests.
struct cBatchDate {
  std::int32_t year = 1970;
  std::int32_t month = 1;
  std::int32_t day = 1;
};
cBatchDate BatchLocalDate();

// The date piece: the pattern ("yyyymmdd" when empty) in small letters with
// every yyyy, then yy, mm and dd replaced by the date.
Container::cWideString BatchDateText(const Container::cWideString& pattern, const cBatchDate& date);
// The output path of the file at `index` of the list. Pure: it touches no disk.
// Output mode 2 without a path gives a path starting with a backslash, which
// the worker refuses.
Container::cWideString BuildBatchOutputName(const cBatchJob& job, const char16_t* path,
                                            std::uint64_t index, const cBatchDate& date);

// Why a file of a run got "False": what its row says beside it. Kept as the reader's,
// writer's and system's answers, put in words on the window's side in the language
// shown then.
struct cBatchFailure {
  enum class Stage : std::uint8_t {
    None,
    Read,       // the file could not be identified or read: `picture` says why
    Process,    // the job could not be applied (memory)
    NameTaken,  // the output name is another listed source's or an earlier result's
    Write,      // the result could not be written: `write`, else `picture`, says why
    NoWriter,   // no writer for the output's extension
  };
  Stage stage = Stage::None;
  PictureFile::PictureError picture = PictureFile::PictureError::None;
  Storage::cWriteError write;
  std::u16string output;  // the path written to, for Write and NoWriter
};

// Told on the worker's thread.
class cBatchOwner {
 public:
  virtual ~cBatchOwner() = default;
  // Init: a run of `count` files begins (the progress range).
  virtual void BatchStarted(std::uint64_t count) {}
  // One file done: "True" (ok) with the written file's name, or "False" with
  // an empty name; `index` is its place in the list, `done` the files handled.
  virtual void BatchFileDone(std::uint64_t index, const Container::cWideString& path, bool ok,
                             const Container::cWideString& newName) = 0;
  // The same with why a failed file failed; owners that show no reason leave it.
  virtual void BatchFileReported(std::uint64_t index, const Container::cWideString& path, bool ok,
                                 const Container::cWideString& newName, const cBatchFailure&) {
    BatchFileDone(index, path, ok, newName);
  }
  // After the last file (the command 32780 of the batch dialog); once a run.
  virtual void BatchFinished() = 0;
};

class cBatchThread : public Thread::cRunThread {
 public:
  static constexpr std::uint32_t kDoneCommand = 32780;

  cBatchThread();
  ~cBatchThread() override;

  // Remembers the job (read again at each StartRun), copies the scene and the
  // paths, sets the index to 0 and tells the owner. Call while the worker is idle.
  bool Init(const cBatchJob* job, const cMvScene* insertScene, const std::vector<std::u16string>& paths,
            cBatchOwner* owner);
  // Copies the job as it stands now (filters cloned) and runs: a job edited
  // while the run was paused applies from here on.
  bool StartRun();
  // The paths the list holds now; a file of the run that is not among them is
  // passed over (its row was removed while the run went on). Any thread.
  void KeepOnly(const std::vector<std::u16string>& listed);

  // One step: the next files (as many as `threads`, fewer when their pictures
  // would pass the memory budget), processed side by side, told in list order.
  bool WorkStep() override;
  // Loads, processes and saves one file to `output`.
  bool ProcessFile(const char16_t* path, const Container::cWideString& output, const cBatchJob& job,
                   const cMvScene* insertScene);
  bool ProcessFile(const char16_t* path, const Container::cWideString& output, const cBatchJob& job,
                   const cMvScene* insertScene, cBatchFailure& failure);
  // Memory a file's work keeps for the next one.
  struct cFileScratch;

  std::uint64_t Index() const { return mIndex; }
  // Files a step may take at once (1: one at a time, in list order).
  int threads = 1;
  // Bytes the pictures of one step may take together (estimated from their sizes).
  std::uint64_t memoryBudget = std::uint64_t(1) << 30;
  std::function<cBatchDate()> clock = BatchLocalDate;
  // A JPEG that a job without filters only shrinks is decoded at the DCT scale
  // nearest the target's size from above (1/2, 1/4, 1/8) before the area
  // average: faster, but its pixels are no longer those of the whole decode.
  bool reducedDecode = false;
  // How GIF files are written (the program's GIF options); set while the worker is idle.
  cMvGifFormatSettings gif;

 private:
  struct cPlanned;
  bool ProcessFileWith(cFileScratch& scratch, const char16_t* path, const Container::cWideString& output,
                       const cBatchJob& job, const cMvScene* insertScene, cBatchFailure& failure);
  // Lower-case, '/' as '\': the key two paths are the same file by.
  static std::u16string FoldPath(const char16_t* path);

  const cBatchJob* mSharedJob = nullptr;
  std::mutex mJobLock;
  std::shared_ptr<const cBatchJob> mJob;
  std::unique_ptr<cMvScene> mScene;
  std::vector<std::u16string> mPaths;
  std::unordered_set<std::u16string> mSources;  // folded
  std::unordered_set<std::u16string> mWritten;  // folded outputs claimed this run
  std::mutex mListedLock;
  bool mListedSet = false;  // false: every path of the run is still listed
  std::unordered_set<std::u16string> mListed;
  cBatchOwner* mOwner = nullptr;
  std::uint64_t mIndex = 0;
  // One per file of a step (its place in the step), kept from step to step.
  std::vector<std::unique_ptr<cFileScratch>> mScratch;
};

}  // namespace Morlaven
