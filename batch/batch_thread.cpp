// The batch worker and its output names.
#include "batch/batch_thread.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cwctype>

#include "document/scene.h"
#include "fileformats/exif/exif_info.h"
#include "fileformats/native/document_picture.h"
#include "fileformats/pictures/jpeg_file.h"
#include "foundation/atomic_file.h"
#include "foundation/parallel.h"
#include "foundation/path.h"
#include "raster/area_shrink_rows.h"
#include "raster/picture.h"
#include "resources/version.h"
#include "settings/app_commands_model.h"

namespace Morlaven {

namespace {

std::u16string Text(const Container::cWideString& s) {
  return s.IsEmpty() ? std::u16string() : std::u16string(s.c_str(), std::size_t(s.GetLength()));
}

void ReplaceAll(std::u16string& text, std::u16string_view token, const std::u16string& value) {
  for (std::size_t at = text.find(token); at != std::u16string::npos; at = text.find(token, at + value.size()))
    text.replace(at, token.size(), value);
}

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::u16string TwoDigits(std::int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, v < 10 ? "0%d" : "%d", v);
  return Ascii(buf);
}

void UpperAscii(std::u16string& s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i)
    if (s[i] >= u'a' && s[i] <= u'z') s[i] = char16_t(s[i] - u'a' + u'A');
}

// A file's extension: after the last dot of its name (a dot in a folder does not count).
std::u16string ExtensionOf(const std::u16string& path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  const std::size_t dot = path.rfind(u'.');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
  return path.substr(dot + 1);
}

// A JPEG resized while it is decoded: when the job only resizes and the resize
// shrinks, the rows go straight into the area average and no whole-size picture
// is made. Any other case is declined before the first row. Asked through the
// reader's reduceTo (Least, with the worker's reducedDecode), a job without a
// filter may have the rows come at a DCT scale whose sides are still at least
// the target's, so the area average does the last step from fewer pixels.
class cShrinkWhileDecoding : public PictureFile::cJpegFile::cRowSink {
 public:
  cShrinkWhileDecoding(const cBatchJob& job, Painter::cAreaShrinkRows& shrink, Painter::cPicture& target)
      : m_job(job), m_shrink(shrink), m_target(target) {}

  // The least size the rows may come at for a frame of this size: beyond any
  // frame (no reduction) unless the job takes this road (no crop, no turn) and
  // has no filter.
  PictureFile::cPictureInfo Least(std::int32_t width, std::int32_t height) {
    m_wholeWidth = width;
    m_wholeHeight = height;
    PictureFile::cPictureInfo least;
    least.width = least.height = INT32_MAX;
    std::int64_t tw = 0, th = 0;
    if (!HasFilter() && Target(width, height, tw, th)) {
      least.width = std::int32_t(tw);
      least.height = std::int32_t(th);
    }
    return least;
  }

  bool Begin(std::int32_t width, std::int32_t height) override {
    // The target's size comes from the whole frame's, whatever scale the rows come at.
    const std::int32_t sw = m_wholeWidth ? m_wholeWidth : width, sh = m_wholeHeight ? m_wholeHeight : height;
    std::int64_t tw = 0, th = 0;
    if (!Target(sw, sh, tw, th) || !Painter::cAreaShrinkRows::Handles(width, height, tw, th)) {
      declined = true;
      return false;
    }
    try {
      return m_target.Create32(std::int32_t(tw), std::int32_t(th)) && m_shrink.Begin(m_target, width, height);
    } catch (const std::exception&) {
      return false;  // the decode stops here; nothing may leave through the library
    }
  }
  bool Rows(const std::uint8_t* const* rows, std::int32_t, std::int32_t count) override {
    m_shrink.AddRows(rows, count, 3);
    return true;
  }

  bool declined = false;

 private:
  bool Target(std::int32_t width, std::int32_t height, std::int64_t& tw, std::int64_t& th) const {
    return m_job.OnlyResizes(width, height) && m_job.ResizedSize(width, height, tw, th) &&
           Painter::cAreaShrinkRows::Handles(width, height, tw, th) && tw <= Painter::kMaxPictureSide &&
           th <= Painter::kMaxPictureSide;
  }
  bool HasFilter() const {
    for (const cBatchFilterEntry& entry : m_job.filters)
      if (entry.enabled && entry.filter) return true;
    return false;
  }

  const cBatchJob& m_job;
  Painter::cAreaShrinkRows& m_shrink;
  Painter::cPicture& m_target;
  std::int32_t m_wholeWidth = 0, m_wholeHeight = 0;  // known once Least was asked
};

// A JPEG decoded into a 32-bit picture kept from file to file: the bytes of a
// plain load made opaque 32-bit, without a fresh picture for every file.
class cRowsInto : public PictureFile::cJpegFile::cRowSink {
 public:
  explicit cRowsInto(Painter::cPicture& picture) : m_picture(picture) {}
  bool Begin(std::int32_t width, std::int32_t height) override {
    try {
      return m_picture.Create32(width, height);  // the same size again keeps its buffer
    } catch (const std::exception&) {
      return false;
    }
  }
  bool Rows(const std::uint8_t* const* rows, std::int32_t top, std::int32_t count) override {
    for (std::int32_t i = 0; i < count; ++i) {
      const std::uint8_t* from = rows[i];
      std::uint8_t* to = m_picture.Row(top + i);
      for (std::int32_t x = 0; x < m_picture.width; ++x, from += 3, to += 4)
        Painter::StorePixel(to, 0xFF000000u | std::uint32_t(from[2]) << 16 | std::uint32_t(from[1]) << 8 | from[0]);
    }
    return true;
  }

 private:
  Painter::cPicture& m_picture;
};

bool HasGifExtension(const char16_t* path) {
  const std::u16string_view p(path ? path : u"");
  if (p.size() < 4) return false;
  const std::u16string_view e = p.substr(p.size() - 4);
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
  return e[0] == u'.' && lower(e[1]) == u'g' && lower(e[2]) == u'i' && lower(e[3]) == u'f';
}

// Whether the job can take the decode-and-shrink road before the file's size is
// known: a resize and nothing that turns the picture first.
bool MayShrinkWhileDecoding(const cBatchJob& job, const cMvScene* insertScene) {
  return job.resizeMode >= 1 && job.resizeMode <= 5 && !job.exifAutoRotate && job.rotation == 0 &&
         !job.flipHorizontally && !job.flipVertically && !job.IsPlainCopy(insertScene);
}

// An opaque picture that goes to PNG while 24 bits are asked for is written as
// 24 bits: an alpha channel of 255 throughout tells nothing.
const Painter::cPicture& AsWritten(const Painter::cPicture& picture, const char16_t* output,
                                   const PictureFile::cPictureSaveOptions& options, Painter::cPicture& rgb) {
  if (options.bitsPerPixel != 24 || picture.IsEmpty() || picture.format != Painter::Argb32 ||
      PathGetExtension(output).CompareNoCase(u"png") != 0)
    return picture;
  for (std::int32_t y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.Row(y);
    for (std::int32_t x = 0; x < picture.width; ++x)
      if (row[std::size_t(x) * 4 + 3] != 255) return picture;
  }
  if (!rgb.Create(picture.width, picture.height, Painter::Rgb24)) return picture;
  for (std::int32_t y = 0; y < picture.height; ++y) {
    const std::uint8_t* from = picture.Row(y);
    std::uint8_t* to = rgb.Row(y);
    for (std::int32_t x = 0; x < picture.width; ++x, from += 4, to += 3) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  return rgb;
}

}  // namespace

cBatchDate BatchLocalDate() {
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  const std::time_t now = std::time(nullptr);
  const std::tm* t = std::localtime(&now);
  if (!t) return {};
  return {t->tm_year + 1900, t->tm_mon + 1, t->tm_mday};
}

Container::cWideString BatchDateText(const Container::cWideString& pattern, const cBatchDate& date) {
  std::u16string text = pattern.IsEmpty() ? std::u16string(u"yyyymmdd") : Text(pattern);
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  char year[16];
  std::snprintf(year, sizeof year, "%4d", date.year);
  const std::u16string yearText = Ascii(year);
  ReplaceAll(text, u"yyyy", yearText);
  ReplaceAll(text, u"yy", yearText.substr(yearText.size() >= 2 ? yearText.size() - 2 : 0));
  ReplaceAll(text, u"mm", TwoDigits(date.month));
  ReplaceAll(text, u"dd", TwoDigits(date.day));
  return Container::cWideString(text.c_str());
}

Container::cWideString BuildBatchOutputName(const cBatchJob& job, const char16_t* path,
                                            std::uint64_t index, const cBatchDate& date) {
  const std::u16string source = path ? path : u"";
  const std::size_t slash = source.find_last_of(u"\\/");
  const std::u16string sourceFolder = slash == std::u16string::npos ? std::u16string() : source.substr(0, slash);
  // The source's own separator, so a name that gives the source back is equal
  // to it unit for unit (the skip rule compares exactly).
  const char16_t separator = slash == std::u16string::npos ? u'\\' : source[slash];
  std::u16string out;
  if (job.outputFolderMode == 1)
    out = sourceFolder + separator + Text(job.subFolder);
  else if (job.outputFolderMode == 2)
    out = Text(job.chosenFolder);
  else
    out = sourceFolder;
  out += job.outputFolderMode == 2 ? u'\\' : separator;

  const std::size_t nameStart = out.size();
  for (const cBatchJob::cNamePiece& piece : job.namePieces) {
    switch (piece.kind) {
      case 2: {
        const std::u16string name = source.substr(slash == std::u16string::npos ? 0 : slash + 1);
        const std::size_t dot = name.rfind(u'.');
        out += dot == std::u16string::npos ? name : name.substr(0, dot);
        break;
      }
      case 3: {
        const std::int64_t n = std::int64_t(job.serialStart) + std::int64_t(index);
        std::u16string digits = Ascii(std::to_string(n));
        // No name can be longer than a path: a damaged digit count stops there.
        const std::size_t want = std::size_t(std::clamp<std::int32_t>(job.serialDigits, 0, 259));
        if (digits.size() < want) digits.insert(0, want - digits.size(), u'0');
        out += digits;
        break;
      }
      case 5:
        out += Text(BatchDateText(job.datePattern, date));
        break;
      default:
        out += Text(piece.text);
        break;
    }
  }
  if (job.upperCaseName) UpperAscii(out, nameStart);

  std::u16string extension = ExtensionOf(source);
  if (job.changeFormat && !job.formatExtension.IsEmpty()) extension = Text(job.formatExtension);
  if (job.upperCaseExtension) UpperAscii(extension, 0);
  out += u'.';
  out += extension;
  return Container::cWideString(out.c_str());
}

// What a file's work keeps for the next file of the same place in a step: the
// source's bytes, the shrink's rows and the 24-bit copy of a result, so that a
// run does not take fresh memory (and its page faults) for every file.
struct cBatchThread::cFileScratch {
  std::vector<std::uint8_t> bytes;
  Painter::cAreaShrinkRows shrink;
  Painter::cPicture rgb;
  Painter::cPicture whole;  // a JPEG decoded whole, for the jobs that need all of it
};

struct cBatchThread::cPlanned {
  std::uint64_t index = 0;
  std::u16string path;
  Container::cWideString output;
  bool refused = false;  // the name would overwrite a source or an earlier result
  bool ok = false;
  cBatchFailure failure;
};

cBatchThread::cBatchThread() = default;

cBatchThread::~cBatchThread() { Stop(kDestroyStopMs); }

std::u16string cBatchThread::FoldPath(const char16_t* path) {
  std::u16string key = path ? path : u"";
  for (char16_t& c : key) {
    if (c == u'/') c = u'\\';
    else if (c < 0xD800) c = char16_t(std::towlower(wint_t(c)));
  }
  return key;
}

bool cBatchThread::Init(const cBatchJob* job, const cMvScene* insertScene,
                        const std::vector<std::u16string>& paths, cBatchOwner* owner) {
  mSharedJob = job;
  {
    std::lock_guard<std::mutex> hold(mJobLock);
    mJob = job ? std::make_shared<const cBatchJob>(*job) : nullptr;
  }
  mPaths = paths;
  mSources.clear();
  for (const std::u16string& p : mPaths) mSources.insert(FoldPath(p.c_str()));
  mWritten.clear();
  {
    std::lock_guard<std::mutex> hold(mListedLock);
    mListedSet = false;
    mListed.clear();
  }
  mScene.reset();
  if (insertScene) {
    try {
      mScene = std::make_unique<cMvScene>(*insertScene);
    } catch (const std::exception&) {
      mScene.reset();
    }
  }
  mIndex = 0;
  mOwner = owner;
  if (mOwner) mOwner->BatchStarted(mPaths.size());
  return true;
}

bool cBatchThread::StartRun() {
  if (mSharedJob) {
    auto copy = std::make_shared<const cBatchJob>(*mSharedJob);
    std::lock_guard<std::mutex> hold(mJobLock);
    mJob = std::move(copy);
  }
  return Run();
}

void cBatchThread::KeepOnly(const std::vector<std::u16string>& listed) {
  std::unordered_set<std::u16string> paths(listed.begin(), listed.end());
  std::lock_guard<std::mutex> hold(mListedLock);
  mListed = std::move(paths);
  mListedSet = true;
}

bool cBatchThread::WorkStep() {
  if (mIndex >= mPaths.size()) {
    mIndex = 0;
    mWritten.clear();
    mScratch.clear();  // the run's pictures are not kept past its end
    if (mOwner) mOwner->BatchFinished();
    return false;
  }
  std::shared_ptr<const cBatchJob> job;
  {
    std::lock_guard<std::mutex> hold(mJobLock);
    job = mJob;
  }
  // A job whose names would leave the output folder, an output format no one
  // asked for, or mode 2 without a folder writes nothing.
  const bool runnable = job && job->NamesAreSafe() && job->FormatIsAllowed() &&
                        !(job->outputFolderMode == 2 && job->chosenFolder.IsEmpty());

  // The files of this step, each named once, in list order.
  const int k = std::max(threads, 1);
  std::vector<cPlanned> planned;
  std::uint64_t bytes = 0;
  cMvPictureFileFactory factory;
  std::uint64_t next = mIndex;
  while (next < mPaths.size() && int(planned.size()) < k) {
    cPlanned p;
    p.index = next;
    p.path = mPaths[p.index];
    {
      // A removed row is passed over without a report: no row is left to show one.
      std::lock_guard<std::mutex> hold(mListedLock);
      if (mListedSet && !mListed.count(p.path)) {
        ++next;
        continue;
      }
    }
    if (!planned.empty()) {
      // Several pictures at once only while their estimated memory fits.
      PictureFile::cPictureInfo info;
      auto file = factory.CreateFile(p.path.c_str());
      std::uint64_t estimate = 0;
      if (file && file->GetInfo(info, p.path.c_str())) {
        const std::uint64_t whole = std::uint64_t(info.width) * std::uint64_t(info.height);
        estimate = whole * 16;
        // A JPEG shrunk while it is decoded holds its bytes (at most about three a
        // pixel) and the small pictures, never the whole frame.
        std::int64_t tw = 0, th = 0;
        if (job && dynamic_cast<PictureFile::cJpegFile*>(file.get()) && MayShrinkWhileDecoding(*job, mScene.get()) &&
            job->OnlyResizes(info.width, info.height) && job->ResizedSize(info.width, info.height, tw, th) &&
            Painter::cAreaShrinkRows::Handles(info.width, info.height, tw, th))
          estimate = whole * 3 + std::uint64_t(tw) * std::uint64_t(th) * 16;
      }
      if (bytes + estimate > memoryBudget) break;
      bytes += estimate;
    }
    if (runnable) {
      p.output = BuildBatchOutputName(*job, p.path.c_str(), p.index, clock ? clock() : BatchLocalDate());
      const std::u16string key = FoldPath(p.output.c_str());
      // Another listed source, or a file an earlier one of this run wrote: no overwrite.
      const bool ownPath = key == FoldPath(p.path.c_str());
      if ((!ownPath && mSources.count(key)) || mWritten.count(key)) {
        p.refused = true;
        p.failure.stage = cBatchFailure::Stage::NameTaken;
      } else {
        mWritten.insert(key);
      }
    } else {
      p.refused = true;
      p.failure.stage = cBatchFailure::Stage::Process;
    }
    planned.push_back(std::move(p));
    ++next;
  }

  const cMvScene* scene = mScene.get();
  while (mScratch.size() < planned.size()) mScratch.push_back(std::make_unique<cFileScratch>());
  auto process = [&](std::int64_t i) {
    cPlanned& p = planned[std::size_t(i)];
    if (p.refused) return;
    cFileScratch& scratch = *mScratch[std::size_t(i)];
    // Filters are not shared between files at once: each file beyond the
    // first works on its own copy of the job.
    if (i == 0) {
      p.ok = ProcessFileWith(scratch, p.path.c_str(), p.output, *job, scene, p.failure);
    } else {
      const cBatchJob own(*job);
      p.ok = ProcessFileWith(scratch, p.path.c_str(), p.output, own, scene, p.failure);
    }
  };
  if (planned.size() == 1) process(0);
  else Parallel::For(0, std::int64_t(planned.size()), process, Parallel::cLoopOptions{int(planned.size()), {}});

  for (const cPlanned& p : planned) {
    Container::cWideString name;
    if (p.ok) name = PathGetFileName(p.output.c_str());
    mIndex = p.index + 1;
    if (mOwner) mOwner->BatchFileReported(p.index, Container::cWideString(p.path.c_str()), p.ok, name, p.failure);
  }
  mIndex = next;
  return true;
}

bool cBatchThread::ProcessFile(const char16_t* path, const Container::cWideString& output,
                               const cBatchJob& job, const cMvScene* insertScene) {
  cBatchFailure failure;
  return ProcessFile(path, output, job, insertScene, failure);
}

bool cBatchThread::ProcessFile(const char16_t* path, const Container::cWideString& output, const cBatchJob& job,
                               const cMvScene* insertScene, cBatchFailure& failure) {
  try {
    cFileScratch scratch;
    return ProcessFileWith(scratch, path, output, job, insertScene, failure);
  } catch (const std::exception&) {
    failure.stage = cBatchFailure::Stage::Process;
    return false;
  }
}

bool cBatchThread::ProcessFileWith(cFileScratch& scratch, const char16_t* path, const Container::cWideString& output,
                                   const cBatchJob& job, const cMvScene* insertScene, cBatchFailure& failure) {
  failure = cBatchFailure();
  using Stage = cBatchFailure::Stage;
  // The reader's own answer, or "not a picture it knows" when it gave none.
  auto readFailed = [&failure](PictureFile::PictureError error) {
    failure.stage = Stage::Read;
    failure.picture = error == PictureFile::PictureError::None ? PictureFile::PictureError::BadFormat : error;
    return false;
  };
  try {
    cMvPictureFileFactory factory;
    // Every file starts from the insert scene as it was set, so its overlays
    // land where the anchor puts them whatever came before.
    std::unique_ptr<cMvScene> scene;
    Painter::cPicture result;
    bool done = false;
    auto file = factory.CreateFile(path);
    if (!file) return readFailed(PictureFile::PictureError::BadFormat);
    auto* jpeg = dynamic_cast<PictureFile::cJpegFile*>(file.get());
    if (jpeg && MayShrinkWhileDecoding(job, insertScene)) {
      // The decode reads the header as GetInfo would and fails where it fails;
      // no plain copy comes this way, so the skip rule cannot apply.
      Painter::cPicture resized;
      cShrinkWhileDecoding sink(job, scratch.shrink, resized);
      if (reducedDecode) jpeg->reduceTo = [&sink](std::int32_t w, std::int32_t h) { return sink.Least(w, h); };
      const bool decoded = jpeg->LoadRows(path, scratch.bytes, sink);
      jpeg->reduceTo = nullptr;  // a declined job decodes whole
      // A very large source's bytes are not kept for the next file.
      if (scratch.bytes.capacity() > (std::size_t(64) << 20)) std::vector<std::uint8_t>().swap(scratch.bytes);
      if (decoded) {
        if (!scratch.shrink.Done()) return readFailed(PictureFile::PictureError::CutShort);
        resized.SetInfo(std::move(jpeg->exifInfo));
        if (insertScene) scene = std::make_unique<cMvScene>(*insertScene);
        job.ApplyAfterResize(result, resized, scene.get());
        done = true;
      } else if (!sink.declined) {
        return readFailed(jpeg->error);
      }
    }
    if (!done) {
      PictureFile::cPictureInfo info;
      if (!file->GetInfo(info, path)) return readFailed(file->error);
      // A plain copy onto itself is already done.
      if (std::u16string_view(output.c_str()) == std::u16string_view(path) && job.IsPlainCopy(insertScene))
        return true;
      Painter::cPicture picture;
      const Painter::cPicture* source = &picture;
      if (jpeg) {
        // The file's pixels as Load gives them, made 32-bit as the pipeline's
        // first step makes them, in the picture the last file of this place used.
        cRowsInto sink(scratch.whole);
        const bool decoded = jpeg->LoadRows(path, scratch.bytes, sink);
        if (scratch.bytes.capacity() > (std::size_t(64) << 20)) std::vector<std::uint8_t>().swap(scratch.bytes);
        if (!decoded) return readFailed(jpeg->error);
        scratch.whole.SetInfo(std::move(jpeg->exifInfo));
        source = &scratch.whole;
      } else {
        auto reader = factory.CreateFile(path);
        if (!reader) return readFailed(PictureFile::PictureError::BadFormat);
        if (!reader->Load(picture, path)) return readFailed(reader->error);
      }
      if (insertScene) scene = std::make_unique<cMvScene>(*insertScene);
      if (!job.Apply(result, *source, scene.get())) {
        failure.stage = Stage::Process;
        return false;
      }
    }
    file.reset();
    if (result.info) {
      const std::int32_t version[4] = {MV_VERSION_MAJOR, MV_VERSION_MINOR, MV_VERSION_PATCH, MV_VERSION_BUILD};
      AppCommands::StampExifSoftwareTag(*result.info, version);
    }
    PictureFile::cPictureSaveOptions options;
    options.bitsPerPixel = 24;
    options.colorCount = 26;
    options.errorDiffusion = 0;
    options.quality = job.quality;
    options.keepTransparency = 1;
    options.transparentColor = -1;
    options.jpegMode = 2;
    options.chromaSubsampling = 0;
    options.paletteMethod = 1;
    // A GIF is written as the program's GIF options say, as a saved document is.
    if (HasGifExtension(output.c_str())) {
      options.bitsPerPixel = 8;
      ApplyGifFormatSettings(gif, options);
    }
    auto out = factory.CreateFile(output.c_str());
    if (!out) {
      failure.stage = Stage::NoWriter;
      failure.output = output.c_str();
      return false;
    }
    CreateDirectoryPath(output.c_str(), true);
    out->options = options;
    // The system's answer is this thread's, and only this save's.
    Storage::ClearLastWriteError();
    if (out->Save(AsWritten(result, output.c_str(), options, scratch.rgb), output.c_str())) return true;
    failure.stage = Stage::Write;
    failure.output = output.c_str();
    failure.write = Storage::LastWriteError();
    failure.picture = out->error;
    return false;
  } catch (const std::exception&) {
    failure.stage = Stage::Process;
    return false;  // out of memory for this file: the run goes on
  }
}

}  // namespace Morlaven
