// The save commands and the close question.
#include <string>

#include <new>

#include "document/group.h"
#include "document/picture_object.h"
#include "editor/clipboard_blocks.h"
#include "editor/doc.h"
#include "editor/doc_host.h"
#include "editor/doc_limits.h"
#include "editor/update_hints.h"
#include "editor/image_close_dialog.h"
#include "editor/save_settings.h"
#include "fileformats/native/mv_file.h"
#include "fileformats/pictures/picture_file.h"
#include "fileformats/pictures/picture_manager.h"
#include "foundation/atomic_file.h"
#include "foundation/path.h"
#include "foundation/text_table.h"
#include "resources/resource_ids.h"

namespace {

// Writes the document, a copy of it or a rendered part of it to a path, and settles unsaved
// changes before a close. The save commands share one course: fix the path, let
// ChooseSaveFormatOptions fill the encoder options, clear the thread's write error, then write
// under a wait cursor. The document's path, its modified flag and the remembered copy path change
// only after the write succeeded. A failed write goes to ReportSaveFailure, which words the write
// error left on the thread. Dialogs, settings and close state are reached through the document
// host, and a command that must ask something returns false when there is no host.
constexpr std::uint32_t kMessageOk = 0;
constexpr std::int32_t kIdCancel = 2;
constexpr std::int32_t kIdYes = 6;
constexpr std::int32_t kIdNo = 7;
constexpr std::uint32_t kMessageYesNoCancelExclamation = 0x33;

// Without a host the block in this function stands in, so callers get a valid reference either
// way. Changes made to it last until the program ends.
cMvSaveSettings& Settings() {
  static cMvSaveSettings own;
  cMvDocHost* host = GetDocHost();
  return host ? host->GetSaveSettings() : own;
}

// Only A to Z are folded; other letters, accented ones included, must match exactly.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

// The length test comes first, so the loop can index both texts with the same i.
bool SameText(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// The colour bits of a GIF palette of the count; 8 for counts that are not a
// power of two from 2 to 256.
std::int32_t GifColorBits(std::int32_t colors) {
  // 64 colours match at bits = 6, as 1 << 6 is 64; 100 colours match nothing and fall through to
  // 8.
  for (std::int32_t bits = 1; bits <= 8; ++bits)
    if (colors == (1 << bits)) return bits;
  return 8;
}

void ShowStatus(const char16_t* text) {
  if (cMvDocHost* host = GetDocHost()) host->SetStatusText(text);
}

// A plain file of that name does not count: the directory attribute must be set as well.
bool FolderExists(const Container::cWideString& folder) {
  FileInfo info;
  return GetFileInfo(folder.c_str(), info) && (info.attributes & kFileAttributeDirectory) != 0;
}

}  // namespace

// Finds the cause in two steps: a recorded write error decides at once, and only when none was
// recorded is the path itself examined. The result stays empty when neither step finds a cause,
// and SaveFailureMessage then leaves its reason line out.
Container::cWideString SaveFailureReason(const Storage::cWriteError& error, const char16_t* path) {
  Container::cWideString reason;
  switch (error.kind) {
    case Storage::WriteFailure::ReadOnlyFile: reason.Assign(GetUIText(IDS_FILE_IS_READ_ONLY)); return reason;
    case Storage::WriteFailure::ReadOnlyDrive: reason.Assign(GetUIText(IDS_SAVE_DRIVE_READ_ONLY)); return reason;
    case Storage::WriteFailure::DiskFull: reason.Assign(GetUIText(IDS_SAVE_DISK_FULL)); return reason;
    case Storage::WriteFailure::FolderMissing: reason.Assign(GetUIText(IDS_SAVE_FOLDER_MISSING)); return reason;
    case Storage::WriteFailure::AccessDenied: reason.Assign(GetUIText(IDS_SAVE_ACCESS_DENIED)); return reason;
    case Storage::WriteFailure::InUse: reason.Assign(GetUIText(IDS_SAVE_FILE_IN_USE)); return reason;
    // A failure with no text of its own shows the system's error number instead.
    case Storage::WriteFailure::Other: reason.Format(GetUIText(IDS_SAVE_SYSTEM_ERROR), error.systemCode); return reason;
    // No recorded error is no proof of success here, so this case goes on to the path checks
    // below.
    case Storage::WriteFailure::None: break;
  }
  if (!path || !*path) return reason;
  if (Storage::IsReadOnlyFile(path)) {
    reason.Assign(GetUIText(IDS_FILE_IS_READ_ONLY));
    return reason;
  }
  const Container::cWideString folder = PathGetDirectory(path);
  // A bare file name has an empty folder part, which must not be reported as a missing folder.
  if (!folder.IsEmpty() && !FolderExists(folder)) {
    reason.Assign(GetUIText(IDS_SAVE_FOLDER_MISSING));
    return reason;
  }
  cMvDocHost* host = GetDocHost();
  // The native extension is left out of this test because it is not written through the picture
  // factory. For other extensions a null result means there is no writer for the type.
  if (host && !PathHasExtension(path, u"tmv") && !host->GetPictureFileFactory().CreateFile(path)) {
    const Container::cWideString extension = PathGetExtension(path);
    reason.Format(GetUIText(IDS_SAVE_TYPE_NOT_WRITABLE), extension.IsEmpty() ? u"" : extension.c_str());
  }
  return reason;
}

namespace {

// Why this thread's last save failed.
Container::cWideString SaveFailureReason(const char16_t* path) {
  // The leading :: is needed: inside the unnamed namespace this one-argument function hides the
  // two-argument one outside it.
  return ::SaveFailureReason(Storage::LastWriteError(), path);
}

// The path in lines of at most kPathLineUnits, broken after a backslash where one falls
// in the line (a message box breaks lines only at spaces, and cut a long path off).
constexpr std::size_t kPathLineUnits = 40;

// Cuts the path into pieces without dropping a character. A path of 95 units with no separator
// becomes lines of 40, 40 and 15.
std::u16string WrappedPath(std::u16string_view path) {
  std::u16string out;
  while (path.size() > kPathLineUnits) {
    std::size_t cut = path.substr(0, kPathLineUnits).find_last_of(u"\\/");
    // A separator stays at the end of its line, hence cut + 1. One found only at position 0 would
    // leave a line holding nothing else, so the line is cut at full length instead.
    cut = cut == std::u16string_view::npos || cut == 0 ? kPathLineUnits : cut + 1;
    out.append(path.substr(0, cut));
    out.append(u"\r\n");
    // The cut is at least 2 here, so the path shrinks on each pass and the loop ends.
    path.remove_prefix(cut);
  }
  out.append(path);
  return out;
}

// Call this before another save starts on the thread: the message is built from the thread's last
// write error, which the next save clears.
void ReportSaveFailure(const char16_t* path) {
  ShowStatus(GetUIText(IDS_STATUS_SAVE_FAIL));
  if (cMvDocHost* host = GetDocHost()) host->ShowMessageBox(SaveFailureMessage(path).c_str(), kMessageOk);
}

void ShowSavedAs(const char16_t* path) {
  Container::cWideString text;
  text.Format(GetUIText(IDS_STATUS_SAVEAS_SUCCESS), path);
  ShowStatus(text.c_str());
}

// Shows the wait cursor for the length of a scope, early exits and exceptions included. The save
// commands give it a block of its own, so that it has ended before a failure message box opens.
struct cWaitCursor {
  cWaitCursor() {
    if (cMvDocHost* host = GetDocHost()) host->BeginWaitCursor();
  }
  ~cWaitCursor() {
    if (cMvDocHost* host = GetDocHost()) host->EndWaitCursor();
  }
};

}  // namespace

// Builds up to three lines: the general sentence, the wrapped path in quotes and the reason.
// Without a path only the first line is returned.
std::u16string SaveFailureMessage(const char16_t* path) {
  Container::cWideString text(GetUIText(IDS_FAILED_TO_SAVE_DOCUMENT));
  if (path && *path) {
    const Container::cWideString reason = SaveFailureReason(path);
    const std::u16string shown = WrappedPath(path);
    if (reason.IsEmpty())
      text.Format(u"%s\r\n\"%s\"", GetUIText(IDS_FAILED_TO_SAVE_DOCUMENT), shown.c_str());
    else
      text.Format(u"%s\r\n\"%s\"\r\n%s", GetUIText(IDS_FAILED_TO_SAVE_DOCUMENT), shown.c_str(), reason.c_str());
  }
  return std::u16string(text.c_str());
}

// 0 and unlisted numbers give the native extension, so the result is never null.
const char16_t* GetDocumentFileExtension(std::int32_t format) {
  switch (format) {
    case 1: return u"jpg";
    case 2: return u"gif";
    case 3: return u"png";
    case 4: return u"tif";
    case 5: return u"bmp";
    default: return u"tmv";
  }
}

// Returns the 1-based number of the filter entry that has the extension as one of its patterns, or
// 0 if none has. The filter is a row of label and pattern fields, separated by '|' or a null
// character. In "A|*.tmv|B|*.jpg;*.jpeg" the extension jpeg is found in field 3, which gives 3 / 2
// + 1 = 2.
std::int32_t FindFilterEntry(const std::u16string& filter, const char16_t* extension) {
  if (!extension) return 0;
  const std::u16string wanted = std::u16string(u"*.") + extension;
  std::int32_t field = 0;
  std::size_t start = 0;
  while (start < filter.size()) {
    std::size_t end = start;
    while (end < filter.size() && filter[end] != u'|' && filter[end] != u'\0') ++end;
    // Fields count from 0, so labels are even and patterns odd. A label that happens to read like
    // a pattern is thereby passed over.
    if (field % 2 == 1) {
      // A pattern field may hold several patterns separated by ';'.
      std::u16string_view patterns(filter.data() + start, end - start);
      std::size_t p = 0;
      // The test is <= because q is set to the size for the last pattern; p then becomes size + 1
      // and ends the loop.
      while (p <= patterns.size()) {
        std::size_t q = patterns.find(u';', p);
        if (q == std::u16string_view::npos) q = patterns.size();
        if (SameText(patterns.substr(p, q - p), wanted)) return field / 2 + 1;
        p = q + 1;
      }
    }
    ++field;
    // Two separators in a row give an empty field. It still counts, which keeps labels and
    // patterns in step, but it cannot match, since the wanted text has at least the two characters
    // "*.".
    start = end + 1;
  }
  return 0;
}

// A dialog gets a working copy of its block: what the user picks for this save stays in
// the copy, and only the dialog's own "Always confirm" and "Change the default options"
// reach the stored block.
void ApplyGifFormatSettings(const cMvGifFormatSettings& gif, PictureFile::cPictureSaveOptions& options) {
  options.colorCount = gif.colors;
  options.paletteMethod = gif.formatOption;
  options.errorDiffusion = gif.diffusion ? 1 : 0;
  options.keepTransparency = gif.transparency ? 1 : 0;
  // The match colour goes with transparency, asked or stored.
  options.transparentColor = gif.transparency ? gif.transparentColor : -1;
  // Replaces the 8 that ChooseSaveFormatOptions sets beforehand; a palette of 16 colours, for
  // example, is written with 4 bits.
  options.bitsPerPixel = GifColorBits(gif.colors);
}

// Fills the options that belong to the extension, asking the user where the stored block says so.
// False means the question was cancelled or could not be asked, and the caller must not write.
// Types without settings here, and a null extension, return true with the options as they came.
bool ChooseSaveFormatOptions(PictureFile::cPictureSaveOptions& options, const char16_t* extension) {
  if (!extension) return true;
  cMvSaveSettings& settings = Settings();
  cMvDocHost* host = GetDocHost();
  const std::u16string_view ext(extension);
  if (SameText(ext, u"jpg") || SameText(ext, u"jpe") || SameText(ext, u"jpeg")) {
    options.keepTransparency = 0;
    options.quality = settings.lastJpegQuality;
    cMvJpegFormatSettings work = settings.jpeg;
    if (work.alwaysConfirm) {
      if (!host || !host->AskJpegOptions(work)) return false;
      // Stored only after a confirmed dialog, so a save that does not ask leaves the last quality
      // alone. It is kept even if the write fails later.
      settings.lastJpegQuality = work.quality;
    }
    options.quality = work.quality;
    options.jpegMode = work.formatOption;
    options.chromaSubsampling = work.subsampling;
    return true;
  }
  if (SameText(ext, u"gif")) {
    options.bitsPerPixel = 8;
    cMvGifFormatSettings work = settings.gif;
    // The host is needed only when a question is due; with alwaysConfirm off the stored settings
    // are used without one.
    if (work.alwaysConfirm && (!host || !host->AskGifOptions(work))) return false;
    ApplyGifFormatSettings(work, options);
    return true;
  }
  if (SameText(ext, u"png")) {
    cMvPngFormatSettings work = settings.png;
    if (work.alwaysConfirm && (!host || !host->AskPngOptions(work))) return false;
    options.pngInterlace = work.formatOption;
    return true;
  }
  return true;
}

// Looks at the top level only. A single image has nothing to merge, while a single group counts as
// layers whatever it holds. An empty scene gives false.
bool cMvDoc::HasLayersToMerge() const {
  const auto& top = m_scene->root.children;
  return top.size() > 1 || (top.size() == 1 && top.front()->TypeNumber() == Morlaven::kMvTypeGroup);
}

// Returns true only once a file has been written, also when the work is handed to SaveAsCommand.
// ConfirmClose relies on this: a cancelled or failed save must keep the document open.
bool cMvDoc::SaveCommand() {
  if (GetPath().IsEmpty()) return SaveAsCommand(false);
  const std::u16string path(GetPath().c_str());
  // The layers are not lost without a word: Save As lets the user pick another format.
  if (!PathHasExtension(path.c_str(), u"tmv") && HasLayersToMerge()) {
    cMvDocHost* host = GetDocHost();
    if (!host) return false;
    Container::cWideString text;
    text.Format(GetUIText(IDS_SAVE_MERGES_LAYERS), GetTitle().c_str());
    const std::int32_t answer = host->ShowMessageBox(text.c_str(), kMessageYesNoCancelExclamation);
    // No means "not in this format" and leads to the save dialog; Cancel or any other answer ends
    // the command with nothing written.
    if (answer == kIdNo) return SaveAsCommand(false);
    if (answer != kIdYes) return false;
  }
  PictureFile::cPictureSaveOptions options;
  const Container::cWideString extension = PathGetExtension(path.c_str());
  // Asked before the write starts, so cancelling leaves the existing file as it was.
  if (!ChooseSaveFormatOptions(options, extension.c_str())) return false;
  bool saved;
  {
    cWaitCursor wait;
    // Without this, a failure that records no error of its own would be explained with the cause
    // of an earlier one.
    Storage::ClearLastWriteError();
    saved = Save(path.c_str(), options);
  }
  if (!saved) {
    ReportSaveFailure(path.c_str());
    return false;
  }
  // Reached only after a good write; a failed save leaves the flag set, and the close question
  // still appears.
  SetModified(false);
  if (cMvDocHost* host = GetDocHost()) host->SetLastDocument(path.c_str());
  UpdateFrameTitles();
  ShowStatus(GetUIText(IDS_STATUS_SAVE_SUCCESS));
  return true;
}

// The save dialog's start: the preferred format, else (for a copy) the last
// copy's path, else the document's own; an export takes the last copy's path
// whenever it is set.
static cMvSaveDialogRequest SaveRequest(const cMvDoc& document, bool copy, bool exporting) {
  cMvSaveSettings& settings = Settings();
  cMvSaveDialogRequest request;
  request.filter = GetUIText(IDS_FILE_SAVE_FILTER);
  request.fileName = PathGetTitle(document.GetTitle().c_str()).c_str();
  // Tied to copy, so a plain Save As never starts from the last copy's path.
  const bool lastCopy = copy && !settings.lastSaveACopyFilePath.empty();
  if (exporting && lastCopy) {
    const char16_t* last = settings.lastSaveACopyFilePath.c_str();
    request.extension = PathGetExtension(last).c_str();
    request.folder = PathGetDirectory(last).c_str();
    request.filterIndex = settings.lastSaveACopyFileFilterIndex;
  } else if (settings.preferredFormat != 0) {
    // The folder stays unset on this branch. The filter entry is searched by extension and is 0 if
    // the filter does not list it.
    request.extension = GetDocumentFileExtension(settings.preferredFormat);
    request.filterIndex = FindFilterEntry(request.filter, request.extension.c_str());
  } else if (lastCopy) {
    const char16_t* last = settings.lastSaveACopyFilePath.c_str();
    request.extension = PathGetExtension(last).c_str();
    request.folder = PathGetDirectory(last).c_str();
    request.filterIndex = settings.lastSaveACopyFileFilterIndex;
  } else {
    request.extension = PathGetExtension(document.GetPath().c_str()).c_str();
    request.folder = PathGetDirectory(document.GetPath().c_str()).c_str();
    request.filterIndex = 0;
    // A document that has no path yet has no extension either; it starts with the native one and
    // the first filter entry.
    if (request.extension.empty()) {
      request.extension = GetUIText(IDS_MORLAVEN_DOCUMENT_EXTENT);
      request.filterIndex = 1;
    }
  }
  return request;
}

// Saves under a path the user picks. With copy set, the document keeps its own path and modified
// flag, and only the path and filter entry for the next copy are remembered; otherwise the
// document takes over the new path.
bool cMvDoc::SaveAsCommand(bool copy) {
  cMvDocHost* host = GetDocHost();
  if (!host) return false;
  cMvSaveSettings& settings = Settings();
  const cMvSaveDialogRequest request = SaveRequest(*this, copy, false);
  std::u16string path;
  std::int32_t filterIndex = request.filterIndex;
  // filterIndex goes in as the request's entry and comes back as the user's choice. An empty path
  // is treated like a cancel.
  if (!host->AskSavePath(request, path, filterIndex) || path.empty()) return false;
  PictureFile::cPictureSaveOptions options;
  // The extension of the path that came back decides, since the user may have left the one the
  // request proposed.
  if (!ChooseSaveFormatOptions(options, PathGetExtension(path.c_str()).c_str())) return false;
  bool saved;
  {
    cWaitCursor wait;
    Storage::ClearLastWriteError();
    saved = Save(path.c_str(), options);
  }
  if (!saved) {
    ReportSaveFailure(path.c_str());
    return false;
  }
  if (copy) {
    settings.lastSaveACopyFilePath = path;
    settings.lastSaveACopyFileFilterIndex = filterIndex;
  } else {
    SetPath(path.c_str());
    SetModified(false);
    host->SetLastDocument(path.c_str());
    UpdateFrameTitles();
    // The panels that name the file (the hierarchy's picture row, the information) follow.
    UpdateAllViews(nullptr, MvHint::kPictureInfo, nullptr);
  }
  ShowSavedAs(path.c_str());
  return true;
}

// Saves the rendered selection as a file of its own and leaves the document's path and modified
// flag alone. The picture is rendered first, so that an empty one is refused before any dialog
// opens.
bool cMvDoc::ExportCommand() {
  cMvDocHost* host = GetDocHost();
  if (!host) return false;
  cMvCopyPicture copy;
  if (!RenderCopyPicture(copy) || copy.picture.IsEmpty()) {
    host->ShowMessageBox(GetUIText(IDS_SELECTION_IS_EMPTY), kMessageOk);
    return false;
  }
  cMvSaveSettings& settings = Settings();
  cMvSaveDialogRequest request = SaveRequest(*this, true, true);
  // Not the system's "Save As": this saves a part of the picture, not the document.
  request.titleCommand = ID_FILE_SAVE_SELECTION_AS;
  std::u16string path;
  std::int32_t filterIndex = request.filterIndex;
  if (!host->AskSavePath(request, path, filterIndex) || path.empty()) return false;
  PictureFile::cPictureSaveOptions options;
  if (!ChooseSaveFormatOptions(options, PathGetExtension(path.c_str()).c_str())) return false;
  bool saved = false;
  {
    cWaitCursor wait;
    Storage::ClearLastWriteError();
    // The entry for this path is dropped before the write, as it would no longer match the file
    // afterwards.
    if (PictureFile::cPictureManager* cache = host->GetPictureManager()) cache->Remove(path.c_str());
    if (PathHasExtension(path.c_str(), u"tmv")) {
      // A one-image document of the picture.
      try {
        Morlaven::cMvScene scene;
        // The size is read while copy.picture still owns its pixels; TransferFrom below hands them
        // to the image. If the size is refused, saved stays false and the failure is reported like
        // any other.
        if (scene.SetSize({copy.picture.width, copy.picture.height})) {
          auto image = std::make_unique<Morlaven::cMvImage>();
          image->name.Assign(GetUIText(IDS_BACKGROUND));
          image->picture.TransferFrom(copy.picture);
          scene.root.AddChild(std::move(image));
          scene.Render();
          Morlaven::cMvFile file;
          saved = file.SaveDocument(path.c_str(), scene);
        }
      } catch (const std::bad_alloc&) {
        // Running out of memory while building the scene becomes an ordinary failed save instead
        // of leaving the command as an exception.
        saved = false;
      }
    } else {
      saved = host->GetPictureFileFactory().SavePicture(copy.picture, path.c_str(), options);
    }
  }
  if (!saved) {
    ReportSaveFailure(path.c_str());
    return false;
  }
  settings.lastSaveACopyFilePath = path;
  settings.lastSaveACopyFileFilterIndex = filterIndex;
  ShowSavedAs(path.c_str());
  return true;
}

// True means the document may close. When there are changes and no host to ask through, the answer
// is false, so they are not dropped unasked.
bool cMvDoc::ConfirmClose() {
  if (!IsModified()) return true;
  cMvDocHost* host = GetDocHost();
  if (!host) return false;
  cMvCloseState& state = host->GetCloseState();
  // Set by the answer to an earlier question; from then on each changed document is saved without
  // asking.
  if (state.yesToAll) return SaveCommand();
  Container::cWideString text;
  // The path tells apart documents of the same name; the title stands in for one that was never
  // saved.
  text.Format(u"'%s'\r\n%s", GetPath().IsEmpty() ? GetTitle().c_str() : GetPath().c_str(),
              GetUIText(IDS_CONFIRM_SAVE));
  bool yesToAll = false;
  bool noToAll = false;
  const std::int32_t answer = host->AskCloseQuestion(text.c_str(), state.closingSeveral, yesToAll, noToAll);
  // Both flags are stored before the answer is acted on, so they hold for the next document even
  // if this one's save fails.
  state.noToAll = noToAll;
  state.yesToAll = yesToAll;
  if (answer == kIdYes) return SaveCommand();
  if (answer == kIdNo) return true;
  (void)kIdCancel;
  // Cancel and any unknown answer end up here and keep the document open.
  return false;
}

std::int32_t cMvDocHost::AskCloseQuestion(const char16_t* text, bool showAllButtons, bool& yesToAll,
                                          bool& noToAll) {
  return RunImageCloseDialog(text, showAllButtons, yesToAll, noToAll, &GetCloseState());
}

// The block is created on the first call and shared by all hosts that use this body.
cMvSaveSettings& cMvDocHost::GetSaveSettings() {
  static cMvSaveSettings settings;
  return settings;
}

// The state outlives a single close, which is how a yesToAll given for one document reaches the
// ConfirmClose of the next.
cMvCloseState& cMvDocHost::GetCloseState() {
  static cMvCloseState state;
  return state;
}
